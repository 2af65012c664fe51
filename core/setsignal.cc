// Signal installation.
#include <signal.h>
#include <string.h>
#include "setsignal.h"

sighandler_fn setsignal(int sig, sighandler_fn func)
{
    struct sigaction old, nw;
    memset(&nw, 0, sizeof(nw));
    nw.sa_handler = func;
    sigemptyset(&nw.sa_mask);
    // Interrupted reads and writes restart, so a statistics signal or the
    // one-second alarm never ends a read from a pipe or loses output.
    if (sig == SIGCHLD || sig == SIGALRM || sig == SIGUSR1)
        nw.sa_flags = SA_RESTART;
    if (sigaction(sig, &nw, &old) < 0)
        return SIG_ERR;
    return old.sa_handler;
}
