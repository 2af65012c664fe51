// DECnet.
#include "dissect.h"

#include <stdlib.h>

// Area and node of a DECnet address, "%d.%d", in a new allocation the caller
// keeps (the name cache holds it for the run).
char *dnnum_string(u_short dnaddr)
{
    const size_t size = sizeof("63.1023");
    char *str = (char *)malloc(size);
    if (str == nullptr)
        error("dnnum_string: malloc");
    snprintf(str, size, "%d.%d", dnaddr >> 10, dnaddr & 0x3ff);
    return str;
}

// There is no DECnet name service: names are the numbers.
char *dnname_string(u_short dnaddr)
{
    return dnnum_string(dnaddr);
}
