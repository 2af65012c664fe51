// NetBIOS: the session service (TCP 139), SMB directly over TCP 445, the
// name service (UDP 137), the datagram service (UDP 138), NetBEUI frames
// (LLC SAP 0xF0) and NetBIOS over IPX. Each hands SMB messages to print_smb.
#include <stdio.h>
#include <string.h>

#include "interface.h"
#include "rpc/smb.h"

static const u_char smb_marker[4] = {0xFF, 'S', 'M', 'B'};

static bool is_smb(const u_char *p) { return CAPTURED(p, 4) && memcmp(p, smb_marker, 4) == 0; }

// Bytes captured from p on, as an int.
static int caplen_of(const u_char *p)
{
    u_int n = BYTES_LEFT(p);
    return n > 0x7fffffff ? 0x7fffffff : (int)n;
}

static const char *reject_reason(int ecode)
{
    switch (ecode) {
    case 0x80: return "Not listening on called name";
    case 0x81: return "Not listening for calling name";
    case 0x82: return "Called name not present";
    case 0x83: return "Called name present, but insufficient resources";
    default: return nullptr;
    }
}

// Two warnings for a length beyond what was captured (caplen) or sent.
static void length_warnings(u_int len, int caplen, int length)
{
    if ((int)len > caplen) {
        if ((int)len > length)
            PRINT("WARNING: Packet is continued in later TCP segments\n");
        else
            PRINT("WARNING: Short packet. Try increasing the snap length by %d\n", (int)len - caplen);
    }
}

void nbt_tcp_print(const u_char *data, int length)
{
    int caplen;
    int type;
    u_int nbt_len;
    const u_char *maxbuf;

    if (length < 4)
        goto trunc;
    caplen = caplen_of(data);
    if (caplen < 4)
        goto trunc;
    maxbuf = data + caplen;
    type = data[0];
    nbt_len = BE_U16(data + 2);
    length -= 4;
    caplen -= 4;

    startbuf = data;
    smb_reset_stringlen();

    if (gndo->ndo_vflag < 2) {
        PRINT(" NBT Session Packet: ");
        switch (type) {
        case 0x00:
            PRINT("Session Message");
            break;
        case 0x81:
            PRINT("Session Request");
            break;
        case 0x82:
            PRINT("Session Granted");
            break;
        case 0x83: {
            if (nbt_len < 1 || caplen < 1)
                goto trunc;
            int ecode = data[4];
            PRINT("Session Reject, ");
            const char *r = reject_reason(ecode);
            if (r)
                PRINT("%s", r);
            else
                PRINT("Unspecified error 0x%X", ecode);
            break;
        }
        case 0x85:
            PRINT("Session Keepalive");
            break;
        default:
            smb_fdata(data, "Unknown packet type [rB]", maxbuf, 0);
            break;
        }
        return;
    }

    PRINT("\n>>> NBT Session Packet\n");
    switch (type) {
    case 0x00: {
        const u_char *p = smb_fdata(data, "[P1]NBT Session Message\nFlags=[B]\nLength=[rd]\n", data + 4, 0);
        if (p == nullptr)
            break;
        if (nbt_len >= 4 && caplen >= 4 && is_smb(p)) {
            length_warnings(nbt_len, caplen, length);
            print_smb(p, (u_int)caplen > nbt_len ? p + nbt_len : maxbuf);
        } else
            PRINT("Session packet:(raw data or continuation?)\n");
        break;
    }
    case 0x81:
        smb_fdata(data, "[P1]NBT Session Request\nFlags=[B]\nLength=[rd]\nDestination=[n1]\nSource=[n1]\n", maxbuf, 0);
        break;
    case 0x82:
        smb_fdata(data, "[P1]NBT Session Granted\nFlags=[B]\nLength=[rd]\n", maxbuf, 0);
        break;
    case 0x83: {
        const u_char *p = smb_fdata(data, "[P1]NBT SessionReject\nFlags=[B]\nLength=[rd]\nReason=[B]\n", maxbuf, 0);
        if (p == nullptr)
            break;
        if (nbt_len >= 1 && caplen >= 1) {
            int ecode = data[4];
            const char *r = reject_reason(ecode);
            if (r)
                PRINT("%s\n", r);
            else
                PRINT("Unspecified error 0x%X\n", ecode);
        }
        break;
    }
    case 0x85:
        smb_fdata(data, "[P1]NBT Session Keepalive\nFlags=[B]\nLength=[rd]\n", maxbuf, 0);
        break;
    default:
        smb_fdata(data, "NBT - Unknown packet type\nType=[B]\n", maxbuf, 0);
        break;
    }
    PRINT("\n");
    return;
trunc:
    PRINT("[|SMB]");
}

void smb_tcp_print(const u_char *data, int length)
{
    int caplen;
    u_int smb_len;
    const u_char *maxbuf;

    if (length < 4)
        goto trunc;
    caplen = caplen_of(data);
    if (caplen < 4)
        goto trunc;
    maxbuf = data + caplen;
    smb_len = BE_U24(data + 1);
    length -= 4;
    caplen -= 4;

    startbuf = data;
    smb_reset_stringlen();
    data += 4;

    if (smb_len >= 4 && caplen >= 4 && is_smb(data)) {
        length_warnings(smb_len, caplen, length);
        print_smb(data, (u_int)caplen > smb_len ? data + smb_len : maxbuf);
    } else
        PRINT("SMB-over-TCP packet:(raw data or continuation?)\n");
    return;
trunc:
    PRINT("[|SMB]");
}

void nbt_udp137_print(const u_char *data, int length)
{
    const u_char *maxbuf;
    int name_trn_id, response, opcode, nm_flags, rcode;
    int qdcount, ancount, nscount, arcount, total;
    const char *opcodestr;
    const u_char *p;

    NEED(data, 12);
    if (length <= 0)
        return;
    maxbuf = data + length;
    name_trn_id = BE_U16(data);
    response = data[2] >> 7;
    opcode = (data[2] >> 3) & 0xF;
    nm_flags = ((data[2] & 0x7) << 4) + (data[3] >> 4);
    rcode = data[3] & 0xF;
    qdcount = BE_U16(data + 4);
    ancount = BE_U16(data + 6);
    nscount = BE_U16(data + 8);
    arcount = BE_U16(data + 10);
    startbuf = data;
    smb_reset_stringlen();

    if (gndo->ndo_vflag > 1)
        PRINT("\n>>> ");
    PRINT("NBT UDP PACKET(137): ");
    switch (opcode) {
    case 0: opcodestr = "QUERY"; break;
    case 5: opcodestr = "REGISTRATION"; break;
    case 6: opcodestr = "RELEASE"; break;
    case 7: opcodestr = "WACK"; break;
    case 8: opcodestr = "REFRESH(8)"; break;
    case 9: opcodestr = "REFRESH"; break;
    case 15: opcodestr = "MULTIHOMED REGISTRATION"; break;
    default: opcodestr = "OPUNKNOWN"; break;
    }
    PRINT("%s", opcodestr);
    if (response) {
        PRINT("%s", rcode ? "; NEGATIVE" : "; POSITIVE");
        PRINT("; RESPONSE");
    } else
        PRINT("; REQUEST");
    PRINT("%s", (nm_flags & 1) ? "; BROADCAST" : "; UNICAST");

    if (gndo->ndo_vflag < 2)
        return;

    PRINT("\nTrnID=0x%X\nOpCode=%d\nNmFlags=0x%X\nRcode=%d\nQueryCount=%d\nAnswerCount=%d\nAuthorityCount=%d\nAddressRecCount=%d\n",
          name_trn_id, opcode, nm_flags, rcode, qdcount, ancount, nscount, arcount);

    p = data + 12;
    total = ancount + nscount + arcount;
    if (qdcount > 100 || total > 100) {
        PRINT("Corrupt packet??\n");
        return;
    }

    if (qdcount) {
        PRINT("QuestionRecords:\n");
        for (int i = 0; i < qdcount; i++) {
            p = smb_fdata(p, "|Name=[n1]\nQuestionType=[rw]\nQuestionClass=[rw]\n#", maxbuf, 0);
            if (p == nullptr)
                goto out;
        }
    }

    if (total) {
        PRINT("\nResourceRecords:\n");
        for (int i = 0; i < total; i++) {
            p = smb_fdata(p, "Name=[n1]\n#", maxbuf, 0);
            if (p == nullptr)
                goto out;
            NEED(p, 2);
            int restype = BE_U16(p);
            p = smb_fdata(p, "ResType=[rw]\nResClass=[rw]\nTTL=[rD]\n", p + 8, 0);
            if (p == nullptr)
                goto out;
            NEED(p, 2);
            int rdlen = BE_U16(p);
            PRINT("ResourceLength=%d\nResourceData=\n", rdlen);
            p += 2;
            if (rdlen == 6) {
                p = smb_fdata(p, "AddrType=[rw]\nAddress=[b.b.b.b]\n", p + rdlen, 0);
                if (p == nullptr)
                    goto out;
            } else if (restype == 0x21) {
                NEED(p, 1);
                int numnames = p[0];
                p = smb_fdata(p, "NumNames=[B]\n", p + 1, 0);
                if (p == nullptr)
                    goto out;
                while (numnames--) {
                    p = smb_fdata(p, "Name=[n2]\t#", maxbuf, 0);
                    if (p == nullptr)
                        goto out;
                    NEED(p, 2);
                    if (p[0] & 0x80)
                        PRINT("<GROUP> ");
                    switch (p[0] & 0x60) {
                    case 0x00: PRINT("B "); break;
                    case 0x20: PRINT("P "); break;
                    case 0x40: PRINT("M "); break;
                    case 0x60: PRINT("_ "); break;
                    }
                    if (p[0] & 0x10)
                        PRINT("<DEREGISTERING> ");
                    if (p[0] & 0x08)
                        PRINT("<CONFLICT> ");
                    if (p[0] & 0x04)
                        PRINT("<ACTIVE> ");
                    if (p[0] & 0x02)
                        PRINT("<PERMANENT> ");
                    PRINT("\n");
                    p += 2;
                }
            } else {
                int left = (uintptr_t)maxbuf > (uintptr_t)p ? (int)((uintptr_t)maxbuf - (uintptr_t)p) : 0;
                print_data(p, rdlen < left ? rdlen : left);
                // a record claiming more than the message ends the walk
                p = rdlen < left ? p + rdlen : maxbuf;
            }
        }
    }

    if ((uintptr_t)p < (uintptr_t)maxbuf)
        smb_fdata(p, "AdditionalData:\n", maxbuf, 0);
out:
    PRINT("\n");
    return;
trunc:
    PRINT("[|SMB]");
}

void nbt_udp138_print(const u_char *data, int length)
{
    if (length <= 0)
        return;
    const u_char *maxbuf = data + CAPTURED_LEN(data, length);
    if ((uintptr_t)maxbuf <= (uintptr_t)data)
        return;
    startbuf = data;
    smb_reset_stringlen();

    if (gndo->ndo_vflag < 2) {
        PRINT("NBT UDP PACKET(138)");
        return;
    }

    const u_char *p = smb_fdata(data,
                                "\n>>> NBT UDP PACKET(138) Res=[rw] ID=[rw] IP=[b.b.b.b] Port=[rd] Length=[rd] Res2=[rw]\nSourceName=[n1]\nDestName=[n1]\n#",
                                maxbuf, 0);
    if (p != nullptr && (uintptr_t)p < (uintptr_t)maxbuf && maxbuf - p >= 4 && is_smb(p))
        print_smb(p, maxbuf);
    PRINT("\n");
}

// ---------------------------------------------------------------------------
// NetBEUI
// ---------------------------------------------------------------------------

struct nbf_string {
    const char *name;
    const char *nonverbose;
    const char *verbose;
};

static const nbf_string nbf_strings[0x20] = {
    {"Add Group Name Query", ", [P23]Name to add=[n2]#", "[P5]ResponseCorrelator=[w]\n[P16]Name to add=[n2]\n"},
    {"Add Name Query", ", [P23]Name to add=[n2]#", "[P5]ResponseCorrelator=[w]\n[P16]Name to add=[n2]\n"},
    {"Name In Conflict", nullptr, nullptr},
    {"Status Query", nullptr, nullptr},
    {nullptr, nullptr, nullptr},  // not used
    {nullptr, nullptr, nullptr},  // not used
    {nullptr, nullptr, nullptr},  // not used
    {"Terminate Trace", nullptr, nullptr},
    {"Datagram", nullptr, "[P7]Destination=[n2]\nSource=[n2]\n"},
    {"Broadcast Datagram", nullptr, "[P7]Destination=[n2]\nSource=[n2]\n"},
    {"Name Query", ", [P7]Name=[n2]#",
     "[P1]SessionNumber=[B]\nNameType=[B][P2]\nResponseCorrelator=[w]\nName=[n2]\nName of sender=[n2]\n"},
    {nullptr, nullptr, nullptr},  // not used
    {nullptr, nullptr, nullptr},  // not used
    {"Add Name Response", ", [P1]GroupName=[w] [P4]Destination=[n2] Source=[n2]#",
     "AddNameInProcess=[B]\nGroupName=[w]\nTransmitCorrelator=[w][P2]\nDestination=[n2]\nSource=[n2]\n"},
    {"Name Recognized", nullptr,
     "[P1]Data2=[w]\nTransmitCorrelator=[w]\nResponseCorelator=[w]\nDestination=[n2]\nSource=[n2]\n"},
    {"Status Response", nullptr, nullptr},
    {nullptr, nullptr, nullptr},  // not used
    {nullptr, nullptr, nullptr},  // not used
    {nullptr, nullptr, nullptr},  // not used
    {"Terminate Trace", nullptr, nullptr},
    {"Data Ack", nullptr, "[P3]TransmitCorrelator=[w][P2]\nRemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {"Data First/Middle", nullptr,
     "Flags=[{RECEIVE_CONTINUE|NO_ACK||PIGGYBACK_ACK_INCLUDED|}]\nResyncIndicator=[w][P2]\nResponseCorelator=[w]\nRemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {"Data Only/Last", nullptr,
     "Flags=[{|NO_ACK|PIGGYBACK_ACK_ALLOWED|PIGGYBACK_ACK_INCLUDED|}]\nResyncIndicator=[w][P2]\nResponseCorelator=[w]\nRemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {"Session Confirm", nullptr,
     "Data1=[B]\nData2=[w]\nTransmitCorrelator=[w]\nResponseCorelator=[w]\nRemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {"Session End", nullptr, "[P1]Data2=[w][P4]\nRemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {"Session Initialize", nullptr,
     "Data1=[B]\nData2=[w]\nTransmitCorrelator=[w]\nResponseCorelator=[w]\nRemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {"No Receive", nullptr, "Flags=[{|SEND_NO_ACK|}]\nDataBytesAccepted=[b][P4]\nRemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {"Receive Outstanding", nullptr, "[P1]DataBytesAccepted=[b][P4]\nRemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {"Receive Continue", nullptr, "[P2]TransmitCorrelator=[w]\n[P2]RemoteSessionNumber=[B]\nLocalSessionNumber=[B]\n"},
    {nullptr, nullptr, nullptr},  // not used
    {nullptr, nullptr, nullptr},  // not used
    {"Session Alive", nullptr, nullptr},
};

void netbeui_print(u_short control, const u_char *data, int length)
{
    const u_char *maxbuf, *data2, *p;
    int command;
    bool is_truncated = false;

    NEED(data, 5);
    maxbuf = data + CAPTURED_LEN(data, length < 0 ? 0 : length);
    {
        u_int len = LE_U16(data);
        command = data[4];
        u_int room = (u_int)((uintptr_t)maxbuf > (uintptr_t)data ? (uintptr_t)maxbuf - (uintptr_t)data : 0);
        if (len >= room) {
            data2 = maxbuf;
            is_truncated = true;
        } else
            data2 = data + len;
    }
    startbuf = data;
    smb_reset_stringlen();

    if (gndo->ndo_vflag < 2) {
        PRINT("NBF Packet: ");
        p = smb_fdata(data, "[P5]#", maxbuf, 0);
    } else {
        PRINT("\n>>> NBF Packet\nType=0x%X ", control);
        p = smb_fdata(data, "Length=[d] Signature=[w] Command=[B]\n#", maxbuf, 0);
    }
    if (p == nullptr)
        goto out;

    if (command > 0x1f || nbf_strings[command].name == nullptr) {
        if (gndo->ndo_vflag < 2)
            p = smb_fdata(p, "Unknown NBF Command#", data2, 0);
        else
            p = smb_fdata(p, "Unknown NBF Command\n", data2, 0);
    } else if (gndo->ndo_vflag < 2) {
        PRINT("%s", nbf_strings[command].name);
        if (nbf_strings[command].nonverbose != nullptr)
            p = smb_fdata(p, nbf_strings[command].nonverbose, data2, 0);
    } else {
        PRINT("%s:\n", nbf_strings[command].name);
        if (nbf_strings[command].verbose != nullptr)
            p = smb_fdata(p, nbf_strings[command].verbose, data2, 0);
        else
            PRINT("\n");
    }

    if (gndo->ndo_vflag < 2)
        return;
    if (p == nullptr || is_truncated)
        goto out;
    if (command != 0x08 && command != 0x09 && command != 0x15 && command != 0x16)
        goto out;
    if ((uintptr_t)maxbuf - (uintptr_t)data2 < 4)
        goto out;
    if (is_smb(data2))
        print_smb(data2, maxbuf);
    else {
        for (int i = 0; i < 128; i++) {
            if ((uintptr_t)maxbuf - (uintptr_t)data2 < (uintptr_t)i + 4)
                break;
            if (is_smb(data2 + i)) {
                PRINT("found SMB packet at %d\n", i);
                print_smb(data2 + i, maxbuf);
                break;
            }
        }
    }
out:
    PRINT("\n");
    return;
trunc:
    PRINT("[|SMB]");
}

// ---------------------------------------------------------------------------
// NetBIOS over IPX: the SMB message starts at an offset that varies.
// ---------------------------------------------------------------------------
void ipx_netbios_print(const u_char *data, u_int length)
{
    const u_char *maxbuf = data + CAPTURED_LEN(data, length);
    int i;

    startbuf = data;
    smb_reset_stringlen();
    for (i = 0; i < 128; i++) {
        if ((uintptr_t)maxbuf - (uintptr_t)data < (uintptr_t)i + 4)
            break;
        if (is_smb(data + i)) {
            smb_fdata(data, "\n>>> IPX transport ", data + i, 0);
            print_smb(data + i, maxbuf);
            PRINT("\n");
            break;
        }
    }
    if (i == 128)
        smb_fdata(data, "\n>>> Unknown IPX ", maxbuf, 0);
}
