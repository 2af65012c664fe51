// ONC RPC authentication head as it lies in the packet (byte arrays; every
// field an unsigned 32-bit integer in network byte order).
#ifndef WIRELENS_RPC_AUTH_H
#define WIRELENS_RPC_AUTH_H

#include "dissect.h"

struct sunrpc_opaque_auth {
    u_char oa_flavor[4];
    u_char oa_len[4];  // length of the body that follows, padded to 4 bytes
};

#endif
