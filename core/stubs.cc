// Fallbacks for printers not built yet: each prints nothing and consumes
// nothing, so dumps still cover the whole packet. Building a printer deletes
// its entry here.
#include "interface.h"

// clang-format off
void netbeui_print(u_short, const u_char *, int) {}
void nbt_tcp_print(const u_char *, int) {}
void smb_tcp_print(const u_char *, int) {}
void nbt_udp137_print(const u_char *, int) {}
void nbt_udp138_print(const u_char *, int) {}
void ipx_netbios_print(const u_char *, u_int) {}
