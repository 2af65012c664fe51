// ATM LAN Emulation: control frames by opcode, and data frames that carry
// an Ethernet frame behind the LE client id.
#include "interface.h"
#include "atm.h"

enum { LANE_HDRLEN = 2, LANE_CTRL_HDRLEN = 6 };
#define LANE_CONTROL_MARKER 0xff00

static const struct tok lecop2str[] = {
    {0x0001, "configure request"},  {0x0101, "configure response"},
    {0x0002, "join request"},       {0x0102, "join response"},
    {0x0003, "ready query"},        {0x0103, "ready indication"},
    {0x0004, "register request"},   {0x0104, "register response"},
    {0x0005, "unregister request"}, {0x0105, "unregister response"},
    {0x0006, "ARP request"},        {0x0106, "ARP response"},
    {0x0007, "flush request"},      {0x0107, "flush response"},
    {0x0008, "NARP request"},       {0x0009, "topology request"},
    {0, nullptr},
};

// The LE client id in front of the Ethernet header line; bp is the 2-byte
// LE header, captured before the Ethernet printer is called.
static void lane_hdr_print(dissect_options *ndo, const u_char *bp)
{
    (*ndo->ndo_printf)(ndo, "lecid:%x ", BE_U16(bp));
}

void lane_print(const u_char *p, u_int length, u_int caplen)
{
    caplen = CAPTURED_LEN(p, caplen);
    if (caplen < LANE_CTRL_HDRLEN) {
        PRINT("[|lane]");
        return;
    }
    if (BE_U16(p) == LANE_CONTROL_MARKER) {
        PRINT("lec: proto %x vers %x %s", U8(p + 2), U8(p + 3),
              tok2str(lecop2str, "opcode-#%u", BE_U16(p + 4)));
        return;
    }
    ether_print(gndo, p + LANE_HDRLEN, length > LANE_HDRLEN ? length - LANE_HDRLEN : 0,
                caplen - LANE_HDRLEN, lane_hdr_print, p);
}

u_int lane_if_print(const struct pcap_pkthdr *h, const u_char *p)
{
    lane_print(p, h->len, h->caplen);
    return 16;  // the LE header and the Ethernet addresses
}
