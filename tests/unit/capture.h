// Standard output of a piece of code, for tests of the printers.
#ifndef WIRELENS_TEST_CAPTURE_H
#define WIRELENS_TEST_CAPTURE_H

#include <stdio.h>
#include <unistd.h>
#include <functional>
#include <string>

// Runs f with standard output redirected into a temporary file and returns
// what it wrote.
inline std::string capture_stdout(const std::function<void()> &f)
{
    fflush(stdout);
    FILE *tmp = tmpfile();
    if (tmp == nullptr)
        return "<tmpfile failed>";
    int saved = dup(1);
    dup2(fileno(tmp), 1);
    f();
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string out;
    rewind(tmp);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), tmp)) > 0)
        out.append(buf, n);
    fclose(tmp);
    return out;
}

#endif
