// BFD (bidirectional forwarding detection): control packets of versions 0
// and 1 on UDP port 3784, echo packets on 3785.
#include "interface.h"

#define BFD_CONTROL_PORT 3784
#define BFD_ECHO_PORT 3785
#define BFD_CONTROL_LEN 24
#define BFD_V1_AUTH_PRESENT 0x04

static const struct tok bfd_port_values[] = {
    {BFD_CONTROL_PORT, "Control"},
    {BFD_ECHO_PORT, "Echo"},
    {0, nullptr},
};

static const struct tok bfd_v0_flag_values[] = {
    {0x80, "I Hear You"},
    {0x40, "Demand"},
    {0x20, "Poll"},
    {0x10, "Final"},
    {0x08, "Reserved"},
    {0x04, "Reserved"},
    {0x02, "Reserved"},
    {0x01, "Reserved"},
    {0, nullptr},
};

static const struct tok bfd_v1_flag_values[] = {
    {0x20, "Poll"},
    {0x10, "Final"},
    {0x08, "Control Plane Independent"},
    {0x04, "Authentication Present"},
    {0x02, "Demand"},
    {0x01, "Reserved"},
    {0, nullptr},
};

static const struct tok bfd_v1_state_values[] = {
    {0, "AdminDown"},
    {1, "Down"},
    {2, "Init"},
    {3, "Up"},
    {0, nullptr},
};

static const struct tok bfd_diag_values[] = {
    {0, "No Diagnostic"},
    {1, "Control Detection Time Expired"},
    {2, "Echo Function Failed"},
    {3, "Neighbor Signaled Session Down"},
    {4, "Forwarding Plane Reset"},
    {5, "Path Down"},
    {6, "Concatenated Path Down"},
    {7, "Administratively Down"},
    {8, "Reverse Concatenated Path Down"},
    {0, nullptr},
};

static const struct tok bfd_v1_authentication_values[] = {
    {0, "Reserved"},
    {1, "Simple Password"},
    {2, "Keyed MD5"},
    {3, "Meticulous Keyed MD5"},
    {4, "Keyed SHA1"},
    {5, "Meticulous Keyed SHA1"},
    {0, nullptr},
};

static void bfd_timers_print(const u_char *pptr)
{
    u_int mult = U8(pptr + 2);
    uint32_t desired_tx = BE_U32(pptr + 12);
    PRINT("\n\tDetection Timer Multiplier: %u (%u ms Detection time), BFD Length: %u", mult,
          (uint32_t)(mult * desired_tx) / 1000, U8(pptr + 3));
    PRINT("\n\tMy Discriminator: 0x%08x", BE_U32(pptr + 4));
    PRINT(", Your Discriminator: 0x%08x", BE_U32(pptr + 8));
    PRINT("\n\t  Desired min Tx Interval:    %4u ms", desired_tx / 1000);
    PRINT("\n\t  Required min Rx Interval:   %4u ms", BE_U32(pptr + 16) / 1000);
    PRINT("\n\t  Required min Echo Interval: %4u ms", BE_U32(pptr + 20) / 1000);
}

void bfd_print(const u_char *pptr, u_int len, u_int port)
{
    u_int version;

    if (port == BFD_CONTROL_PORT) {
        NEED(pptr, BFD_CONTROL_LEN);
        version = U8(pptr) >> 5;
    } else if (port == BFD_ECHO_PORT) {
        version = 1;
    } else {
        version = 0;
    }

    if (port == BFD_CONTROL_PORT && version == 1) {
        u_int state = U8(pptr + 1) >> 6;
        u_int flags = U8(pptr + 1) & 0x3f;
        if (!gndo->ndo_vflag) {
            PRINT("BFDv%u, %s, State %s, Flags: [%s], length: %u", version,
                  tok2str(bfd_port_values, "unknown (%u)", (int)port),
                  tok2str(bfd_v1_state_values, "unknown (%u)", (int)state),
                  bittok2str(bfd_v1_flag_values, "none", (int)flags), len);
            return;
        }
        PRINT("BFDv%u, length: %u\n\t%s, State %s, Flags: [%s], Diagnostic: %s (0x%02x)", version,
              len, tok2str(bfd_port_values, "unknown (%u)", (int)port),
              tok2str(bfd_v1_state_values, "unknown (%u)", (int)state),
              bittok2str(bfd_v1_flag_values, "none", (int)flags),
              tok2str(bfd_diag_values, "unknown", U8(pptr) & 0x1f), U8(pptr) & 0x1f);
        bfd_timers_print(pptr);
        if (flags & BFD_V1_AUTH_PRESENT) {
            NEED(pptr + BFD_CONTROL_LEN, 3);
            PRINT("\n\t%s (%u) Authentication, length %u present",
                  tok2str(bfd_v1_authentication_values, "Unknown", U8(pptr + 24)), U8(pptr + 24),
                  U8(pptr + 25));
        }
        return;
    }
    if (port == BFD_CONTROL_PORT && version == 0) {
        if (!gndo->ndo_vflag) {
            PRINT("BFDv%u, %s, Flags: [%s], length: %u", version,
                  tok2str(bfd_port_values, "unknown (%u)", (int)port),
                  bittok2str(bfd_v0_flag_values, "none", U8(pptr + 1)), len);
            return;
        }
        PRINT("BFDv%u, length: %u\n\t%s, Flags: [%s], Diagnostic: %s (0x%02x)", version, len,
              tok2str(bfd_port_values, "unknown (%u)", (int)port),
              bittok2str(bfd_v0_flag_values, "none", U8(pptr + 1)),
              tok2str(bfd_diag_values, "unknown", U8(pptr) & 0x1f), U8(pptr) & 0x1f);
        bfd_timers_print(pptr);
        return;
    }
    PRINT("BFD, %s, length: %u", tok2str(bfd_port_values, "unknown (%u)", (int)port), len);
    if (gndo->ndo_vflag)
        print_unknown_data(pptr, "\n\t", (int)len);
    return;
trunc:
    PRINT("[|BFD]");
}
