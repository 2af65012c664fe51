// IEEE 802.1X EAPOL frames and the EAP packets they carry.
#include "interface.h"

#define EAP_FRAME_HDR_LEN 4
#define EAP_HDR_LEN 4

#define EAP_FRAME_TYPE_PACKET 0x00

static const struct tok eap_frame_type_values[] = {
    {EAP_FRAME_TYPE_PACKET, "EAP packet"},
    {0x01, "EAPOL start"},
    {0x02, "EAPOL logoff"},
    {0x03, "EAPOL key"},
    {0x04, "Encapsulated ASF alert"},
    {0, nullptr},
};

#define EAP_REQUEST 1
#define EAP_RESPONSE 2

static const struct tok eap_code_values[] = {
    {EAP_REQUEST, "Request"},
    {EAP_RESPONSE, "Response"},
    {3, "Success"},
    {4, "Failure"},
    {0, nullptr},
};

#define EAP_TYPE_IDENTITY 1
#define EAP_TYPE_NOTIFICATION 2
#define EAP_TYPE_NAK 3
#define EAP_TYPE_TLS 13
#define EAP_TYPE_SIM 18
#define EAP_TYPE_TTLS 21
#define EAP_TYPE_AKA 23
#define EAP_TYPE_FAST 43

static const struct tok eap_type_values[] = {
    {0, "No proposed"},
    {EAP_TYPE_IDENTITY, "Identity"},
    {EAP_TYPE_NOTIFICATION, "Notification"},
    {EAP_TYPE_NAK, "Nak"},
    {4, "MD5-challenge"},
    {5, "OTP"},
    {6, "GTC"},
    {EAP_TYPE_TLS, "TLS"},
    {EAP_TYPE_SIM, "SIM"},
    {EAP_TYPE_TTLS, "TTLS"},
    {EAP_TYPE_AKA, "AKA"},
    {EAP_TYPE_FAST, "FAST"},
    {254, "Expanded types"},
    {255, "Experimental"},
    {0, nullptr},
};

#define EAP_TLS_FLAGS_LEN_INCLUDED 0x80
#define EAP_TLS_EXTRACT_VERSION(x) ((x) & 0x07)

static const struct tok eap_tls_flags_values[] = {
    {EAP_TLS_FLAGS_LEN_INCLUDED, "L bit"},
    {0x40, "More fragments bit"},
    {0x20, "Start bit"},
    {0, nullptr},
};

static const struct tok eap_aka_subtype_values[] = {
    {1, "Challenge"},
    {2, "Auth reject"},
    {4, "Sync failure"},
    {5, "Identity"},
    {10, "Start"},
    {11, "Challenge"},
    {12, "Notification"},
    {13, "Reauth"},
    {14, "Client error"},
    {0, nullptr},
};

// The TLS-style flags byte at `p` (the packet's sixth byte) and, with the L
// bit, the 32-bit message length after it, within the EAP length.
static void eap_tls_flags_print(const u_char *p, u_int left)
{
    if (left < 1)
        return;
    u_int flags = U8(p);
    PRINT(" flags [%s] 0x%02x,", bittok2str(eap_tls_flags_values, "none", (int)flags), flags);
    if ((flags & EAP_TLS_FLAGS_LEN_INCLUDED) && left >= 5)
        PRINT(" len %u", BE_U32(p + 1));
}

void eap_print(dissect_options *ndo, const u_char *cp, u_int length)
{
    const u_char *tptr = cp;

    if (!CAPTURED(tptr, EAP_FRAME_HDR_LEN)) {
        PRINT("[|EAP]");
        return;
    }
    {
        u_int type = U8(tptr + 1);
        PRINT("%s (%u) v%u, len %u", tok2str(eap_frame_type_values, "unknown", (int)type), type, U8(tptr),
              BE_U16(tptr + 2));
        (void)length;
        if (!ndo->ndo_vflag)
            return;
        if (type != EAP_FRAME_TYPE_PACKET)
            return;
        tptr += EAP_FRAME_HDR_LEN;

        NEED(tptr, EAP_HDR_LEN);
        u_int code = U8(tptr);
        u_int eap_len = BE_U16(tptr + 2);
        PRINT(", %s (%u), id %u, len %u", tok2str(eap_code_values, "unknown", (int)code), code, U8(tptr + 1),
              eap_len);
        NEED(tptr, eap_len);

        if ((code == EAP_REQUEST || code == EAP_RESPONSE) && eap_len >= 5) {
            u_int subtype = U8(tptr + 4);
            PRINT("\n\t\t Type %s (%u)", tok2str(eap_type_values, "unknown", (int)subtype), subtype);
            const u_char *data = tptr + 5;
            u_int left = eap_len - 5;
            switch (subtype) {
            case EAP_TYPE_IDENTITY:
                if (left > 0) {
                    PRINT(", Identity: ");
                    safeputs((const char *)data, (int)left);
                }
                break;
            case EAP_TYPE_NOTIFICATION:
                if (left > 0) {
                    PRINT(", Notification: ");
                    safeputs((const char *)data, (int)left);
                }
                break;
            case EAP_TYPE_NAK:
                for (u_int i = 0; i < left; i++)
                    PRINT(" %s (%u),", tok2str(eap_type_values, "unknown", U8(data + i)), U8(data + i));
                break;
            case EAP_TYPE_TTLS:
                if (left > 0)
                    PRINT(" TTLSv%u", EAP_TLS_EXTRACT_VERSION(U8(data)));
                eap_tls_flags_print(data, left);
                break;
            case EAP_TYPE_TLS:
                eap_tls_flags_print(data, left);
                break;
            case EAP_TYPE_FAST:
                if (left > 0)
                    PRINT(" FASTv%u", EAP_TLS_EXTRACT_VERSION(U8(data)));
                eap_tls_flags_print(data, left);
                break;
            case EAP_TYPE_SIM:
            case EAP_TYPE_AKA:
                if (left > 0)
                    PRINT(" subtype [%s] 0x%02x,", tok2str(eap_aka_subtype_values, "unknown", U8(data)), U8(data));
                break;
            default:
                break;
            }
        }
    }
    return;
trunc:
    PRINT("\n\t[|EAP]");
}
