#ifndef WIRELENS_SETSIGNAL_H
#define WIRELENS_SETSIGNAL_H
#include <signal.h>
typedef void (*sighandler_fn)(int);
sighandler_fn setsignal(int sig, sighandler_fn func);
#endif
