// Fallbacks for printers not built yet: each prints nothing and consumes
// nothing, so dumps still cover the whole packet. Building a printer deletes
// its entry here.
#include "interface.h"

// clang-format off
void ipx_netbios_print(const u_char *, u_int) {}
