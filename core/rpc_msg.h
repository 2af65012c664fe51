// ONC RPC message head as it lies in the packet (byte arrays; every field an
// unsigned 32-bit integer in network byte order, offsets from the first byte
// of the message, after the record mark on TCP).
#ifndef WIRELENS_RPC_MSG_H
#define WIRELENS_RPC_MSG_H

#include "dissect.h"
#include "rpc_auth.h"

enum sunrpc_msg_type { SUNRPC_CALL = 0, SUNRPC_REPLY = 1 };

enum sunrpc_accept_stat {
    SUNRPC_SUCCESS = 0, SUNRPC_PROG_UNAVAIL = 1, SUNRPC_PROG_MISMATCH = 2,
    SUNRPC_PROC_UNAVAIL = 3, SUNRPC_GARBAGE_ARGS = 4, SUNRPC_SYSTEM_ERR = 5
};

enum sunrpc_auth_stat {
    SUNRPC_AUTH_OK = 0, SUNRPC_AUTH_BADCRED = 1, SUNRPC_AUTH_REJECTEDCRED = 2,
    SUNRPC_AUTH_BADVERF = 3, SUNRPC_AUTH_REJECTEDVERF = 4, SUNRPC_AUTH_TOOWEAK = 5,
    SUNRPC_AUTH_INVALIDRESP = 6, SUNRPC_AUTH_FAILED = 7
};

enum sunrpc_reject_stat { SUNRPC_RPC_MISMATCH = 0, SUNRPC_AUTH_ERROR = 1 };

struct sunrpc_call_body {
    u_char cb_rpcvers[4];  // 2
    u_char cb_prog[4];
    u_char cb_vers[4];
    u_char cb_proc[4];
    struct sunrpc_opaque_auth cb_cred;
    // credential body, then the verifier
};

struct sunrpc_rejected_reply {
    u_char rj_stat[4];  // sunrpc_reject_stat
    union {
        struct {
            u_char low[4];
            u_char high[4];
        } RJ_versions;
        u_char RJ_why[4];  // sunrpc_auth_stat
    } ru;
};

struct sunrpc_reply_body {
    u_char rp_stat[4];  // 0 accepted, 1 denied
    union {
        struct sunrpc_rejected_reply RP_dr;
    } ru;
};
#define rp_reject ru.RP_dr

struct sunrpc_msg {
    u_char rm_xid[4];
    u_char rm_direction[4];  // sunrpc_msg_type
    union {
        struct sunrpc_call_body RM_cmb;
        struct sunrpc_reply_body RM_rmb;
    } ru;
};
#define rm_call ru.RM_cmb
#define rm_reply ru.RM_rmb

#endif
