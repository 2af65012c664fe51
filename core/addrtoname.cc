// Address and number-to-name caches.
//
// Every text is computed once and kept for the whole run in a hash table of
// 4096 chains; nothing is evicted or freed. Each chain ends in an empty node
// (nxt null): a miss fills that node in place and hangs a fresh empty node
// behind it.
#include "addrtoname.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/ether.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

// libpcap exports its ethertype list without declaring it in a header.
extern "C" {
struct eproto {
    const char *s;
    u_short p;
};
extern struct eproto eproto_db[];
}

#define HASHNAMESIZE 4096

// Longest name taken from the system's databases that we keep; longer ones
// are cut.
#define MAXNAMETEXT 255

struct hnamemem {
    u_int addr;
    const char *name;
    struct hnamemem *nxt;
};

static struct hnamemem hnametable[HASHNAMESIZE];
static struct hnamemem tporttable[HASHNAMESIZE];
static struct hnamemem uporttable[HASHNAMESIZE];
static struct hnamemem eprototable[HASHNAMESIZE];
static struct hnamemem dnaddrtable[HASHNAMESIZE];
static struct hnamemem ipxsaptable[HASHNAMESIZE];

struct h6namemem {
    u_char addr[16];
    char *name;
    struct h6namemem *nxt;
};

static struct h6namemem h6nametable[HASHNAMESIZE];

struct enamemem {
    u_short e_addr0;
    u_short e_addr1;
    u_short e_addr2;
    const char *e_name;
    u_char *e_nsap;  // private copy of the key bytes (byte strings, NSAPs)
    u_int e_len;     // and their number
    struct enamemem *e_nxt;
};

static struct enamemem enametable[HASHNAMESIZE];    // MAC addresses
static struct enamemem bytestringtable[HASHNAMESIZE];
static struct enamemem nsaptable[HASHNAMESIZE];
// EUI-64 and Frame Relay texts depend on how the bytes are read, so they keep
// tables of their own: the same bytes as a plain link address print
// differently.
static struct enamemem le64table[HASHNAMESIZE];
static struct enamemem frtable[HASHNAMESIZE];

struct protoidmem {
    u_int p_oui;
    u_short p_proto;
    const char *p_name;
    struct protoidmem *p_nxt;
};

static struct protoidmem protoidtable[HASHNAMESIZE];

static uint32_t f_localnet;
static uint32_t f_netmask;

static const char hex[] = "0123456789abcdef";

// ---------------------------------------------------------------------------
// Node allocation
// ---------------------------------------------------------------------------

struct hnamemem *newhnamemem(void)
{
    static struct hnamemem *ptr = nullptr;
    static u_int num = 0;

    if (num == 0) {
        num = 64;
        ptr = (struct hnamemem *)calloc(num, sizeof(*ptr));
        if (ptr == nullptr)
            error("newhnamemem: calloc");
    }
    --num;
    return ptr++;
}

struct h6namemem *newh6namemem(void)
{
    static struct h6namemem *ptr = nullptr;
    static u_int num = 0;

    if (num == 0) {
        num = 64;
        ptr = (struct h6namemem *)calloc(num, sizeof(*ptr));
        if (ptr == nullptr)
            error("newh6namemem: calloc");
    }
    --num;
    return ptr++;
}

// A copy of a name from the system's databases (hosts, ethers, services):
// outside text, so it is bounded to MAXNAMETEXT characters and its control
// and high-bit bytes are made visible as the fn_print functions show them.
// With cut_at_dot the name ends before its first ".".
static char *savename(const char *s, bool cut_at_dot, const char *what)
{
    char buf[MAXNAMETEXT + 1];
    size_t o = 0;

    for (const u_char *p = (const u_char *)s; *p != '\0'; p++) {
        u_char c = *p;
        char seq[4];
        size_t n = 0;

        if (cut_at_dot && c == '.')
            break;
        if (c & 0x80) {
            seq[n++] = 'M';
            seq[n++] = '-';
            c &= 0x7f;
        }
        if (c < 0x20 || c == 0x7f) {
            seq[n++] = '^';
            seq[n++] = (char)(c ^ 0x40);
        } else {
            seq[n++] = (char)c;
        }
        if (o + n > MAXNAMETEXT)
            break;
        memcpy(buf + o, seq, n);
        o += n;
    }
    buf[o] = '\0';

    char *r = strdup(buf);
    if (r == nullptr)
        error("%s: malloc", what);
    return r;
}

static char *savetext(const char *s, const char *what)
{
    char *r = strdup(s);
    if (r == nullptr)
        error("%s: malloc", what);
    return r;
}

// ---------------------------------------------------------------------------
// IPv4 and IPv6 hosts
// ---------------------------------------------------------------------------

const char *intoa(uint32_t addr)
{
    static char buf[sizeof(".xxx.xxx.xxx.xxx")];
    const u_char *b = (const u_char *)&addr;

    snprintf(buf, sizeof(buf), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return buf;
}

const char *getname(const u_char *ap)
{
    uint32_t addr = IPV4_NETORDER(ap);
    struct hnamemem *p = &hnametable[ntohl(addr) & (HASHNAMESIZE - 1)];

    for (; p->nxt != nullptr; p = p->nxt) {
        if (p->addr == addr)
            return p->name;
    }
    p->addr = addr;
    p->nxt = newhnamemem();

    if (!gndo->ndo_nflag && (addr & f_netmask) == f_localnet) {
        struct hostent *hp = gethostbyaddr(&addr, 4, AF_INET);
        if (hp != nullptr && hp->h_name != nullptr) {
            p->name = savename(hp->h_name, gndo->ndo_Nflag != 0, "getname");
            return p->name;
        }
    }
    p->name = savetext(intoa(addr), "getname");
    return p->name;
}

const char *getname6(const u_char *ap)
{
    u_char addr[16];
    memcpy(addr, ap, sizeof(addr));
    struct h6namemem *p = &h6nametable[((addr[14] << 8) | addr[15]) & (HASHNAMESIZE - 1)];

    for (; p->nxt != nullptr; p = p->nxt) {
        if (memcmp(p->addr, addr, sizeof(addr)) == 0)
            return p->name;
    }
    memcpy(p->addr, addr, sizeof(addr));
    p->nxt = newh6namemem();

    if (!gndo->ndo_nflag) {
        struct hostent *hp = gethostbyaddr(addr, sizeof(addr), AF_INET6);
        if (hp != nullptr && hp->h_name != nullptr) {
            p->name = savename(hp->h_name, gndo->ndo_Nflag != 0, "getname6");
            return p->name;
        }
    }
    char ntop[INET6_ADDRSTRLEN];
    if (inet_ntop(AF_INET6, addr, ntop, sizeof(ntop)) == nullptr)
        ntop[0] = '\0';
    p->name = savetext(ntop, "getname6");
    return p->name;
}

// ---------------------------------------------------------------------------
// MAC addresses, byte strings and NSAPs
// ---------------------------------------------------------------------------

static struct enamemem *new_enamemem(const char *what)
{
    struct enamemem *e = (struct enamemem *)calloc(1, sizeof(*e));
    if (e == nullptr)
        error("%s", what);
    return e;
}

static struct enamemem *lookup_emem(const u_char *ep)
{
    u_int k0 = (ep[0] << 8) | ep[1];
    u_int k1 = (ep[2] << 8) | ep[3];
    u_int k2 = (ep[4] << 8) | ep[5];
    u_int i = (((ep[2] ^ ep[4]) & 0x0f) << 8) | (ep[3] ^ ep[5]);
    struct enamemem *tp = &enametable[i];

    while (tp->e_nxt != nullptr) {
        if (tp->e_addr0 == k0 && tp->e_addr1 == k1 && tp->e_addr2 == k2)
            return tp;
        tp = tp->e_nxt;
    }
    tp->e_addr0 = (u_short)k0;
    tp->e_addr1 = (u_short)k1;
    tp->e_addr2 = (u_short)k2;
    tp->e_nxt = new_enamemem("lookup_emem: calloc");
    return tp;
}

// Byte strings in `table` (the plain link-address table or one of the tables
// kept apart for EUI-64 and Frame Relay texts).
static struct enamemem *lookup_bytestring(struct enamemem *table, const u_char *bs, u_int nlen)
{
    u_int k0 = 0, k1 = 0, k2 = 0;

    if (nlen >= 6) {
        k0 = (bs[0] << 8) | bs[1];
        k1 = (bs[2] << 8) | bs[3];
        k2 = (bs[4] << 8) | bs[5];
    } else if (nlen >= 4) {
        k0 = (bs[0] << 8) | bs[1];
        k1 = (bs[2] << 8) | bs[3];
    }
    struct enamemem *tp = &table[(k1 ^ k2) & (HASHNAMESIZE - 1)];

    while (tp->e_nxt != nullptr) {
        if (tp->e_addr0 == k0 && tp->e_addr1 == k1 && tp->e_addr2 == k2 && tp->e_len == nlen &&
            memcmp(tp->e_nsap, bs, nlen) == 0)
            return tp;
        tp = tp->e_nxt;
    }
    tp->e_addr0 = (u_short)k0;
    tp->e_addr1 = (u_short)k1;
    tp->e_addr2 = (u_short)k2;
    tp->e_nsap = (u_char *)calloc(nlen ? nlen : 1, 1);
    if (tp->e_nsap == nullptr)
        error("lookup_bytestring: calloc");
    memcpy(tp->e_nsap, bs, nlen);
    tp->e_len = nlen;
    tp->e_nxt = new_enamemem("lookup_bytestring: calloc");
    return tp;
}

static struct enamemem *lookup_nsap(const u_char *nsap, u_int nlen)
{
    u_int k0 = 0, k1 = 0, k2 = 0;

    if (nlen >= 7) {
        const u_char *k = nsap + nlen - 6;
        k0 = (k[0] << 8) | k[1];
        k1 = (k[2] << 8) | k[3];
        k2 = (k[4] << 8) | k[5];
    }
    struct enamemem *tp = &nsaptable[(k1 ^ k2) & (HASHNAMESIZE - 1)];

    while (tp->e_nxt != nullptr) {
        if (tp->e_addr0 == k0 && tp->e_addr1 == k1 && tp->e_addr2 == k2 && tp->e_len == nlen &&
            memcmp(tp->e_nsap, nsap, nlen) == 0)
            return tp;
        tp = tp->e_nxt;
    }
    tp->e_addr0 = (u_short)k0;
    tp->e_addr1 = (u_short)k1;
    tp->e_addr2 = (u_short)k2;
    tp->e_nsap = (u_char *)malloc(nlen);
    if (tp->e_nsap == nullptr)
        error("lookup_nsap: malloc");
    memcpy(tp->e_nsap, nsap, nlen);
    tp->e_len = nlen;
    tp->e_nxt = new_enamemem("lookup_nsap: calloc");
    return tp;
}

// The ethers database's name for a MAC address, bounded; null when it has none.
static char *ethers_name(const u_char *ep, const char *what)
{
    // ether_ntohost copies the name without a size; the C library takes it
    // from a line it reads into a buffer of 1024 bytes, so this one is ample.
    char buf[4096];
    struct ether_addr ea;

    memcpy(ea.ether_addr_octet, ep, sizeof(ea.ether_addr_octet));
    buf[0] = '\0';
    if (ether_ntohost(buf, &ea) != 0)
        return nullptr;
    buf[sizeof(buf) - 1] = '\0';
    return savename(buf, false, what);
}

const char *etheraddr_string(const u_char *ep)
{
    struct enamemem *tp = lookup_emem(ep);

    if (tp->e_name != nullptr)
        return tp->e_name;
    if (!gndo->ndo_nflag) {
        char *name = ethers_name(ep, "etheraddr_string");
        if (name != nullptr) {
            tp->e_name = name;
            return name;
        }
    }

    char buf[sizeof("00:00:00:00:00:00 (oui )") + MAXNAMETEXT];
    snprintf(buf, sizeof(buf), "%02x:%02x:%02x:%02x:%02x:%02x", ep[0], ep[1], ep[2], ep[3], ep[4], ep[5]);
    if (!gndo->ndo_nflag) {
        size_t o = strlen(buf);
        int oui = (ep[0] << 16) | (ep[1] << 8) | ep[2];
        snprintf(buf + o, sizeof(buf) - o, " (oui %s)", tok2str(oui_values, "Unknown", oui));
    }
    tp->e_name = savetext(buf, "etheraddr_string");
    return tp->e_name;
}

// Hex bytes joined by ":", in order or (reverse) from the last byte to the
// first, in a new allocation.
static char *hexbytes(const u_char *bp, u_int len, bool reverse, const char *what)
{
    char *cp = (char *)malloc(3 * (size_t)len);
    if (cp == nullptr)
        error("%s", what);
    char *o = cp;
    for (u_int i = 0; i < len; i++) {
        u_char c = reverse ? bp[len - 1 - i] : bp[i];
        if (i != 0)
            *o++ = ':';
        *o++ = hex[c >> 4];
        *o++ = hex[c & 0xf];
    }
    *o = '\0';
    return cp;
}

const char *le64addr_string(const u_char *ep)
{
    struct enamemem *tp = lookup_bytestring(le64table, ep, 8);

    if (tp->e_name == nullptr)
        tp->e_name = hexbytes(ep, 8, true, "le64addr_string: malloc");
    return tp->e_name;
}

const char *linkaddr_string(const u_char *ep, u_int type, u_int len)
{
    if (len == 0)
        return "<empty>";
    if (type == LINKADDR_ETHER && len == 6)
        return etheraddr_string(ep);
    if (type == LINKADDR_FRELAY) {
        // Kept like every other text, so two addresses in one line each
        // print as themselves; an address running past its field is invalid.
        struct enamemem *tp = lookup_bytestring(frtable, ep, len);
        if (tp->e_name == nullptr) {
            const char *s = q922_string(ep, len);
            tp->e_name = savetext(s, "linkaddr_string");
        }
        return tp->e_name;
    }

    struct enamemem *tp = lookup_bytestring(bytestringtable, ep, len);
    if (tp->e_name == nullptr)
        tp->e_name = hexbytes(ep, len, false, "linkaddr_string: malloc");
    return tp->e_name;
}

const char *isonsap_string(const u_char *nsap, int nsap_length)
{
    if (nsap_length < 1 || nsap_length > 20)
        return "isonsap_string: illegal length";

    struct enamemem *tp = lookup_nsap(nsap, (u_int)nsap_length);
    if (tp->e_name != nullptr)
        return tp->e_name;

    char *cp = (char *)malloc(sizeof("xx.xxxx.xxxx.xxxx.xxxx.xxxx.xxxx.xxxx.xxxx.xxxx.xx"));
    if (cp == nullptr)
        error("isonsap_string: malloc");
    tp->e_name = cp;
    for (int i = 0; i < nsap_length; i++) {
        *cp++ = hex[nsap[i] >> 4];
        *cp++ = hex[nsap[i] & 0xf];
        // a "." after the first byte and after each following pair
        if ((i & 1) == 0 && i + 1 < nsap_length)
            *cp++ = '.';
    }
    *cp = '\0';
    return tp->e_name;
}

// ---------------------------------------------------------------------------
// SNAP protocol ids
// ---------------------------------------------------------------------------

static struct protoidmem *lookup_protoid(const u_char *pi)
{
    u_int oui = (pi[0] << 16) | (pi[1] << 8) | pi[2];
    u_short proto = (u_short)((pi[3] << 8) | pi[4]);
    struct protoidmem *tp = &protoidtable[(proto ^ oui) & (HASHNAMESIZE - 1)];

    while (tp->p_nxt != nullptr) {
        if (tp->p_oui == oui && tp->p_proto == proto)
            return tp;
        tp = tp->p_nxt;
    }
    tp->p_oui = oui;
    tp->p_proto = proto;
    tp->p_nxt = (struct protoidmem *)calloc(1, sizeof(*tp));
    if (tp->p_nxt == nullptr)
        error("lookup_protoid: calloc");
    return tp;
}

const char *protoid_string(const u_char *pi)
{
    struct protoidmem *tp = lookup_protoid(pi);

    if (tp->p_name != nullptr)
        return tp->p_name;

    char buf[sizeof("00:00:00:00:00")];
    snprintf(buf, sizeof(buf), "%x:%x:%x:%x:%x", pi[0], pi[1], pi[2], pi[3], pi[4]);
    tp->p_name = savetext(buf, "protoid_string");
    return tp->p_name;
}

// ---------------------------------------------------------------------------
// Numbers: ethertypes, ports, IPX SAP types, DECnet addresses
// ---------------------------------------------------------------------------

// The node of `key` in a number table; on a miss the chain's empty end node,
// taken for `key`, with its name still null.
static struct hnamemem *lookup_num(struct hnamemem *table, u_int key)
{
    struct hnamemem *tp = &table[key & (HASHNAMESIZE - 1)];

    for (; tp->nxt != nullptr; tp = tp->nxt) {
        if (tp->addr == key)
            return tp;
    }
    tp->addr = key;
    tp->nxt = newhnamemem();
    return tp;
}

static const char *num_string(struct hnamemem *table, u_int key, const char *fmt, const char *what)
{
    struct hnamemem *tp = lookup_num(table, key);

    if (tp->name == nullptr) {
        char buf[sizeof("4294967295")];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        snprintf(buf, sizeof(buf), fmt, key);
#pragma GCC diagnostic pop
        tp->name = savetext(buf, what);
    }
    return tp->name;
}

const char *etherproto_string(u_short port)
{
    return num_string(eprototable, port, "%04x", "etherproto_string");
}

const char *tcpport_string(u_short port)
{
    return num_string(tporttable, port, "%u", "tcpport_string");
}

const char *udpport_string(u_short port)
{
    return num_string(uporttable, port, "%u", "udpport_string");
}

const char *ipxsap_string(u_short port)
{
    return num_string(ipxsaptable, port, "%04x", "ipxsap_string");
}

const char *dnaddr_string(u_short dnaddr)
{
    struct hnamemem *tp = lookup_num(dnaddrtable, dnaddr);

    if (tp->name == nullptr)
        tp->name = gndo->ndo_nflag ? dnnum_string(dnaddr) : dnname_string(dnaddr);
    return tp->name;
}

// Appends a name for `key` at the end of its chain, behind any that is
// already there (a later duplicate is never found).
static void append_num(struct hnamemem *table, u_int key, const char *name)
{
    struct hnamemem *tp = &table[key & (HASHNAMESIZE - 1)];

    while (tp->name != nullptr)
        tp = tp->nxt;
    tp->addr = key;
    tp->name = name;
    tp->nxt = newhnamemem();
}

// ---------------------------------------------------------------------------
// Built-in lists and start-up
// ---------------------------------------------------------------------------

struct etherlist_row {
    u_char addr[6];
    const char *name;
};

static const struct etherlist_row etherlist[] = {
    {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "Broadcast"},
};

struct protoidlist_row {
    u_char protoid[5];
    const char *name;
};

static const struct protoidlist_row protoidlist[] = {
    {{0x00, 0x00, 0x0c, 0x01, 0x07}, "CiscoMLS"},
    {{0x00, 0x00, 0x0c, 0x20, 0x00}, "CiscoCDP"},
    {{0x00, 0x00, 0x0c, 0x20, 0x01}, "CiscoCGMP"},
    {{0x00, 0x00, 0x0c, 0x20, 0x03}, "CiscoVTP"},
    {{0x00, 0xe0, 0x2b, 0x00, 0xbb}, "ExtremeEDP"},
};

static const struct tok ipxsap_db[] = {
    {0x0000, "Unknown"},
    {0x0001, "User"},
    {0x0002, "User Group"},
    {0x0003, "PrintQueue"},
    {0x0004, "FileServer"},
    {0x0005, "JobServer"},
    {0x0006, "Gateway"},
    {0x0007, "PrintServer"},
    {0x0008, "ArchiveQueue"},
    {0x0009, "ArchiveServer"},
    {0x000a, "JobQueue"},
    {0x000b, "Administration"},
    {0x000f, "Novell TI-RPC"},
    {0x0017, "Diagnostics"},
    {0x0020, "NetBIOS"},
    {0x0021, "NAS SNA Gateway"},
    {0x0023, "NACS AsyncGateway"},
    {0x0024, "RemoteBridge/RoutingService"},
    {0x0026, "BridgeServer"},
    {0x0027, "TCP/IP Gateway"},
    {0x0028, "Point-to-point X.25 BridgeServer"},
    {0x0029, "3270 Gateway"},
    {0x002a, "CHI Corp"},
    {0x002c, "PC Chalkboard"},
    {0x002d, "TimeSynchServer"},
    {0x002e, "ARCserve5.0/PalindromeBackup"},
    {0x0045, "DI3270 Gateway"},
    {0x0047, "AdvertisingPrintServer"},
    {0x004a, "NetBlazerModems"},
    {0x004b, "BtrieveVAP"},
    {0x004c, "NetwareSQL"},
    {0x004d, "XtreeNetwork"},
    {0x0050, "BtrieveVAP4.11"},
    {0x0052, "QuickLink"},
    {0x0053, "PrintQueueUser"},
    {0x0058, "Multipoint X.25 Router"},
    {0x0060, "STLB/NLM"},
    {0x0064, "ARCserve"},
    {0x0066, "ARCserve3.0"},
    {0x0072, "WAN CopyUtility"},
    {0x007a, "TES-NetwareVMS"},
    {0x0092, "WATCOM Debugger/EmeraldTapeBackupServer"},
    {0x0095, "DDA OBGYN"},
    {0x0098, "NetwareAccessServer"},
    {0x009a, "Netware for VMS II/NamedPipeServer"},
    {0x009b, "NetwareAccessServer"},
    {0x009e, "PortableNetwareServer/SunLinkNVT"},
    {0x00a1, "PowerchuteAPC UPS"},
    {0x00aa, "LAWserve"},
    {0x00ac, "CompaqIDA StatusMonitor"},
    {0x0100, "PIPE STAIL"},
    {0x0102, "LAN ProtectBindery"},
    {0x0103, "OracleDataBaseServer"},
    {0x0107, "Netware386/RSPX RemoteConsole"},
    {0x010f, "NovellSNA Gateway"},
    {0x0111, "TestServer"},
    {0x0112, "HP PrintServer"},
    {0x0114, "CSA MUX"},
    {0x0115, "CSA LCA"},
    {0x0116, "CSA CM"},
    {0x0117, "CSA SMA"},
    {0x0118, "CSA DBA"},
    {0x0119, "CSA NMA"},
    {0x011a, "CSA SSA"},
    {0x011b, "CSA STATUS"},
    {0x011e, "CSA APPC"},
    {0x0126, "SNA TEST SSA Profile"},
    {0x012a, "CSA TRACE"},
    {0x012b, "NetwareSAA"},
    {0x012e, "IKARUS VirusScan"},
    {0x0130, "CommunicationsExecutive"},
    {0x0133, "NNS DomainServer/NetwareNamingServicesDomain"},
    {0x0135, "NetwareNamingServicesProfile"},
    {0x0137, "Netware386 PrintQueue/NNS PrintQueue"},
    {0x0141, "LAN SpoolServer"},
    {0x0152, "IRMALAN Gateway"},
    {0x0154, "NamedPipeServer"},
    {0x0166, "NetWareManagement"},
    {0x0168, "Intel PICKIT CommServer/Intel CAS TalkServer"},
    {0x0173, "Compaq"},
    {0x0174, "Compaq SNMP Agent"},
    {0x0175, "Compaq"},
    {0x0180, "XTreeServer/XTreeTools"},
    {0x018a, "NASI ServicesBroadcastServer"},
    {0x01b0, "GARP Gateway"},
    {0x01b1, "Binfview"},
    {0x01bf, "IntelLanDeskManager"},
    {0x01ca, "AXTEC"},
    {0x01cb, "ShivaNetModem/E"},
    {0x01cc, "ShivaLanRover/E"},
    {0x01cd, "ShivaLanRover/T"},
    {0x01ce, "ShivaUniversal"},
    {0x01d8, "CastelleFAXPressServer"},
    {0x01da, "CastelleLANPressPrintServer"},
    {0x01dc, "CastelleFAX/Xerox7033 FaxServer/ExcelLanFax"},
    {0x01f0, "LEGATO"},
    {0x01f5, "LEGATO"},
    {0x0233, "NMS Agent/NetwareManagementAgent"},
    {0x0237, "NMS IPX Discovery/LANternReadWriteChannel"},
    {0x0238, "NMS IP Discovery/LANternTrapAlarmChannel"},
    {0x023a, "LANtern"},
    {0x023c, "MAVERICK"},
    {0x023f, "NovellSMDR"},
    {0x024e, "NetwareConnect"},
    {0x024f, "NASI ServerBroadcast Cisco"},
    {0x026a, "NMS ServiceConsole"},
    {0x026b, "TimeSynchronizationServer Netware 4.x"},
    {0x0278, "DirectoryServer Netware 4.x"},
    {0x027b, "NetwareManagementAgent"},
    {0x0280, "Novell File and Printer Sharing Service for PC"},
    {0x0304, "NovellSAA Gateway"},
    {0x0308, "COM/VERMED"},
    {0x030a, "GalacticommWorldgroupServer"},
    {0x030c, "IntelNetport2/HP JetDirect/HP Quicksilver"},
    {0x0320, "AttachmateGateway"},
    {0x0327, "MicrosoftDiagnostiocs"},
    {0x0328, "WATCOM SQL Server"},
    {0x0335, "MultiTechSystems MultisynchCommServer"},
    {0x0343, "Xylogics RemoteAccessServer/LANModem"},
    {0x0355, "ArcadaBackupExec"},
    {0x0358, "MSLCD1"},
    {0x0361, "NETINELO"},
    {0x037e, "Powerchute UPS Monitoring"},
    {0x037f, "ViruSafeNotify"},
    {0x0386, "HP Bridge"},
    {0x0387, "HP Hub"},
    {0x0394, "NetWare SAA Gateway"},
    {0x039b, "LotusNotes"},
    {0x03b7, "CertusAntiVirus"},
    {0x03c4, "ARCserve4.0"},
    {0x03c7, "LANspool3.5"},
    {0x03d7, "LexmarkPrinterServer"},
    {0x03d8, "LexmarkXLE PrinterServer"},
    {0x03dd, "BanyanENS NetwareClient"},
    {0x03de, "GuptaSequelBaseServer/NetWareSQL"},
    {0x03e1, "UnivelUnixware"},
    {0x03e4, "UnivelUnixware"},
    {0x03fc, "IntelNetport"},
    {0x03fd, "PrintServerQueue"},
    {0x040a, "ipnServer"},
    {0x040d, "LVERRMAN"},
    {0x040e, "LVLIC"},
    {0x0414, "NET Silicon (DPI)/Kyocera"},
    {0x0429, "SiteLockVirus"},
    {0x0432, "UFHELPR???"},
    {0x0433, "Synoptics281xAdvancedSNMPAgent"},
    {0x0444, "MicrosoftNT SNA Server"},
    {0x0448, "Oracle"},
    {0x044c, "ARCserve5.01"},
    {0x0457, "CanonGP55"},
    {0x045a, "QMS Printers"},
    {0x045b, "DellSCSI Array"},
    {0x0491, "NetBlazerModems"},
    {0x04ac, "OnTimeScheduler"},
    {0x04b0, "CD-Net"},
    {0x0513, "EmulexNQA"},
    {0x0520, "SiteLockChecks"},
    {0x0529, "SiteLockChecks"},
    {0x052d, "CitrixOS2 AppServer"},
    {0x0535, "Tektronix"},
    {0x0536, "Milan"},
    {0x055d, "Attachmate SNA gateway"},
    {0x056b, "IBM8235 ModemServer"},
    {0x056c, "ShivaLanRover/E PLUS"},
    {0x056d, "ShivaLanRover/T PLUS"},
    {0x0580, "McAfeeNetShield"},
    {0x05b8, "NLM to workstation communication (Revelation Software)"},
    {0x05ba, "CompatibleSystemsRouters"},
    {0x05be, "CheyenneHierarchicalStorageManager"},
    {0x0606, "JCWatermarkImaging"},
    {0x060c, "AXISNetworkPrinter"},
    {0x0610, "AdaptecSCSIManagement"},
    {0x0621, "IBM AntiVirus"},
    {0x0640, "Windows95 RemoteRegistryService"},
    {0x064e, "MicrosoftIIS"},
    {0x067b, "Microsoft Win95/98 File and Print Sharing for NetWare"},
    {0x067c, "Microsoft Win95/98 File and Print Sharing for NetWare"},
    {0x076c, "Xerox"},
    {0x079b, "ShivaLanRover/E 115"},
    {0x079c, "ShivaLanRover/T 115"},
    {0x07b4, "CubixWorldDesk"},
    {0x07c2, "Quarterdeck IWare Connect V2.x NLM"},
    {0x07c1, "Quarterdeck IWare Connect V3.x NLM"},
    {0x0810, "ELAN License Server Demo"},
    {0x0824, "ShivaLanRoverAccessSwitch/E"},
    {0x086a, "ISSC Collector"},
    {0x087f, "ISSC DAS AgentAIX"},
    {0x0880, "Intel Netport PRO"},
    {0x0881, "Intel Netport PRO"},
    {0x0b29, "SiteLock"},
    {0x0c29, "SiteLockApplications"},
    {0x0c2c, "LicensingServer"},
    {0x2101, "PerformanceTechnologyInstantInternet"},
    {0x2380, "LAI SiteLock"},
    {0x238c, "MeetingMaker"},
    {0x4808, "SiteLockServer/SiteLockMetering"},
    {0x5555, "SiteLockUser"},
    {0x6312, "Tapeware"},
    {0x6f00, "RabbitGateway"},
    {0x7703, "MODEM"},
    {0x8002, "NetPortPrinters"},
    {0x8008, "WordPerfectNetworkVersion"},
    {0x85be, "Cisco EIGRP"},
    {0x8888, "WordPerfectNetworkVersion/QuickNetworkManagement"},
    {0x9000, "McAfeeNetShield"},
    {0x9604, "CSA-NT_MON"},
    {0xb6a8, "OceanIsleReachoutRemoteControl"},
    {0xf11f, "SiteLockMetering"},
    {0xf1ff, "SiteLock"},
    {0xf503, "Microsoft SQL Server"},
    {0xf905, "IBM TimeAndPlace"},
    {0xfbfb, "TopCallIII FaxServer"},
    {0xffff, "AnyService/Wildcard"},
    {0, nullptr},
};

static void init_etherarray(void)
{
    for (const auto &row : etherlist) {
        struct enamemem *tp = lookup_emem(row.addr);
        if (tp->e_name != nullptr)
            continue;
        char *name = ethers_name(row.addr, "init_etherarray");
        tp->e_name = name != nullptr ? name : row.name;
    }
}

static void init_servarray(void)
{
    struct servent *sv;

    setservent(0);
    while ((sv = getservent()) != nullptr) {
        struct hnamemem *table;
        if (sv->s_proto == nullptr || sv->s_name == nullptr)
            continue;
        if (strcmp(sv->s_proto, "tcp") == 0)
            table = tporttable;
        else if (strcmp(sv->s_proto, "udp") == 0)
            table = uporttable;
        else
            continue;
        append_num(table, ntohs((uint16_t)sv->s_port), savename(sv->s_name, false, "init_servarray"));
    }
    endservent();
}

static void init_eprotoarray(void)
{
    for (int i = 0; eproto_db[i].s != nullptr; i++)
        append_num(eprototable, eproto_db[i].p, eproto_db[i].s);
}

static void init_protoidarray(void)
{
    // Every ethertype also names the SNAP id with the zero OUI.
    for (int i = 0; eproto_db[i].s != nullptr; i++) {
        u_char protoid[5] = {0, 0, 0, (u_char)(eproto_db[i].p >> 8), (u_char)(eproto_db[i].p & 0xff)};
        struct protoidmem *tp = lookup_protoid(protoid);
        if (tp->p_name == nullptr)
            tp->p_name = eproto_db[i].s;
    }
    for (const auto &row : protoidlist) {
        struct protoidmem *tp = lookup_protoid(row.protoid);
        if (tp->p_name == nullptr)
            tp->p_name = row.name;
    }
}

static void init_ipxsaparray(void)
{
    for (int i = 0; ipxsap_db[i].s != nullptr; i++)
        append_num(ipxsaptable, (u_int)ipxsap_db[i].v, ipxsap_db[i].s);
}

void init_addrtoname(uint32_t localnet, uint32_t mask)
{
    if (gndo->ndo_fflag) {
        f_localnet = localnet;
        f_netmask = mask;
    }
    if (gndo->ndo_nflag)
        return;  // numbers only: nothing to load

    init_etherarray();
    init_servarray();
    init_eprotoarray();
    init_protoidarray();
    init_ipxsaparray();
}
