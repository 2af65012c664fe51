#ifndef WIRELENS_MACHDEP_H
#define WIRELENS_MACHDEP_H
#include <stddef.h>
int abort_on_misalignment(char *ebuf, size_t ebufsiz);
#endif
