// Novell IPX, with the Service Advertising Protocol and IPX RIP; NetBIOS
// and EIGRP sockets go to their own printers.
#include "interface.h"

#define IPX_HDRLEN 30

#define IPX_SKT_NCP 0x0451
#define IPX_SKT_SAP 0x0452
#define IPX_SKT_RIP 0x0453
#define IPX_SKT_NETBIOS 0x0455
#define IPX_SKT_DIAGNOSTICS 0x0456
#define IPX_SKT_NWLINK_DGM 0x0553
#define IPX_SKT_EIGRP 0x85be

#define IPX_SAP_ENTRIES 8
#define IPX_SAP_ENTRY_LEN 64
#define IPX_SAP_NAME_LEN 48
#define IPX_RIP_ENTRIES 50
#define IPX_RIP_ENTRY_LEN 8

// Network and node of an IPX address. One static buffer: print each result
// before asking for the next.
static const char *ipxaddr_string(uint32_t net, const u_char *node)
{
    static char line[256];

    snprintf(line, sizeof(line), "%08x.%02x:%02x:%02x:%02x:%02x:%02x", net, U8(node), U8(node + 1),
             U8(node + 2), U8(node + 3), U8(node + 4), U8(node + 5));
    return line;
}

static inline u_int less(u_int length, u_int n)
{
    return length > n ? length - n : 0;
}

static void ipx_sap_print(const u_char *ipx, u_int length)
{
    NEED(ipx, 2);
    {
        u_int command = BE_U16(ipx);
        ipx += 2;
        length = less(length, 2);

        switch (command) {
        case 1:
        case 3:
            PRINT("%s", command == 1 ? "ipx-sap-req" : "ipx-sap-nearest-req");
            NEED(ipx, 2);
            PRINT(" %s", ipxsap_string(BE_U16(ipx)));
            break;
        case 2:
        case 4:
            PRINT("%s", command == 2 ? "ipx-sap-resp" : "ipx-sap-nearest-resp");
            for (int i = 0; i < IPX_SAP_ENTRIES && length > 0; i++) {
                NEED(ipx, 2);
                PRINT(" %s '", ipxsap_string(BE_U16(ipx)));
                if (fn_printzp(ipx + 2, IPX_SAP_NAME_LEN, gndo->ndo_snapend)) {
                    PRINT("'");
                    goto trunc;
                }
                NEED(ipx + 50, 10);
                PRINT("' addr %s", ipxaddr_string(BE_U32(ipx + 50), ipx + 54));
                ipx += IPX_SAP_ENTRY_LEN;
                length = less(length, IPX_SAP_ENTRY_LEN);
            }
            break;
        default:
            PRINT("ipx-sap-?%x", command);
            break;
        }
    }
    return;
trunc:
    PRINT("[|ipx %d]", (int)length);
}

static void ipx_rip_print(const u_char *ipx, u_int length)
{
    NEED(ipx, 2);
    {
        u_int command = BE_U16(ipx);
        ipx += 2;
        length = less(length, 2);

        switch (command) {
        case 1:
            PRINT("ipx-rip-req");
            if (length > 0) {
                NEED(ipx, IPX_RIP_ENTRY_LEN);
                PRINT(" %08x/%d.%d", BE_U32(ipx), BE_U16(ipx + 4), BE_U16(ipx + 6));
            }
            break;
        case 2:
            PRINT("ipx-rip-resp");
            for (int i = 0; i < IPX_RIP_ENTRIES && length > 0; i++) {
                NEED(ipx, IPX_RIP_ENTRY_LEN);
                PRINT(" %08x/%d.%d", BE_U32(ipx), BE_U16(ipx + 4), BE_U16(ipx + 6));
                ipx += IPX_RIP_ENTRY_LEN;
                length = less(length, IPX_RIP_ENTRY_LEN);
            }
            break;
        default:
            PRINT("ipx-rip-?%x", command);
            break;
        }
    }
    return;
trunc:
    PRINT("[|ipx %d]", (int)length);
}

static void ipx_decode(const u_char *ipx, const u_char *datap, u_int length)
{
    u_int dst_skt = BE_U16(ipx + 16);

    switch (dst_skt) {
    case IPX_SKT_NCP:
        PRINT("ipx-ncp %d", (int)length);
        break;
    case IPX_SKT_SAP:
        ipx_sap_print(datap, length);
        break;
    case IPX_SKT_RIP:
        ipx_rip_print(datap, length);
        break;
    case IPX_SKT_NETBIOS:
        PRINT("ipx-netbios %d", (int)length);
        ipx_netbios_print(datap, length);
        break;
    case IPX_SKT_DIAGNOSTICS:
        PRINT("ipx-diags %d", (int)length);
        break;
    case IPX_SKT_NWLINK_DGM:
        PRINT("ipx-nwlink-dgm %d", (int)length);
        ipx_netbios_print(datap, length);
        break;
    case IPX_SKT_EIGRP:
        eigrp_print(datap, length);
        break;
    default:
        PRINT("ipx-#%x %d", dst_skt, (int)length);
        break;
    }
}

void ipx_print(const u_char *p, u_int length)
{
    if (!gndo->ndo_eflag)
        PRINT("IPX ");
    if (!CAPTURED(p, IPX_HDRLEN)) {
        PRINT("[|ipx %d]", (int)length);
        return;
    }
    PRINT("%s.%04x > ", ipxaddr_string(BE_U32(p + 18), p + 22), BE_U16(p + 28));
    PRINT("%s.%04x: ", ipxaddr_string(BE_U32(p + 6), p + 10), BE_U16(p + 16));

    // The header's own length counts the header: a smaller one is
    // malformed and is not taken apart.
    u_int hdr_length = BE_U16(p + 2);
    if (hdr_length < IPX_HDRLEN) {
        PRINT("[|ipx %d]", (int)hdr_length);
        return;
    }
    ipx_decode(p, p + IPX_HDRLEN, hdr_length - IPX_HDRLEN);
}
