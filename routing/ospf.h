// Opaque LSA body printers shared by the OSPFv2 and OSPFv3 printers.
#ifndef WIRELENS_ROUTING_OSPF_H
#define WIRELENS_ROUTING_OSPF_H

#include "interface.h"

// Each walks the TLVs of an LSA body of `ls_length` bytes; 0 when the body
// was walked to its end, -1 when the caller is to end that LSA.
int ospf_print_te_lsa(const u_char *tptr, u_int ls_length);
int ospf_print_grace_lsa(const u_char *tptr, u_int ls_length);

#endif
