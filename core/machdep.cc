// Preparing the process for misaligned memory accesses: nothing to do on the
// platforms we run on (every field is read byte by byte anyway).
#include <stddef.h>
#include "machdep.h"

int abort_on_misalignment(char *ebuf, size_t ebufsiz)
{
    (void)ebuf;
    (void)ebufsiz;
    return 0;
}
