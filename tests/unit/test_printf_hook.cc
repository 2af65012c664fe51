// The output hook's own formatting against the C library's.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <string>

#include "capture.h"
#include "dissect.h"

namespace {

#define SAME(...)                                                                       \
    do {                                                                                \
        char want[8192];                                                                \
        int wn = snprintf(want, sizeof(want), __VA_ARGS__);                             \
        int got_n = 0;                                                                  \
        std::string got = capture_stdout([&] { got_n = wirelens_printf(gndo, __VA_ARGS__); }); \
        EXPECT_EQ(got, std::string(want, (size_t)wn));                                  \
        EXPECT_EQ(got_n, wn);                                                           \
    } while (0)

TEST(PrintfHook, PlainConversions)
{
    SAME("plain text");
    SAME("100%% sure");
    SAME("%s.%s > %s.%s: ", "192.0.2.1", "80", "192.0.2.2", "40000");
    SAME(", seq %u:%u, ack %u, win %d", 0u, 4294967295u, 1u, -1);
    SAME("%d %d %d", INT_MIN, INT_MAX, 0);
    SAME("%x %x %x", 0u, 0xdeadbeefu, 10u);
    SAME("%c%c%c", 'a', ',', ' ');
}

TEST(PrintfHook, ZeroPaddedAndWidths)
{
    SAME("%02x:%02x", 5u, 0xabu);
    SAME("0x%04x, %08x", 0x1u, 0x1234u);
    SAME("%2u|%5d|%5d|%05d|%05d", 7u, 42, -42, 42, -42);
    SAME("%4x|%1u|%9u", 0xau, 123u, 12u);
}

TEST(PrintfHook, OthersAsTheCLibraryDoes)
{
    SAME("%-10s|%10s|%.3s", "left", "right", "abcdef");
    SAME("%lu %llu %hhu %ld", 5ul, 6ull, 300u & 0xff, -7l);
    SAME("%.3f Mbps", 12.5);
    SAME("%#x %+d % d %-5d|", 255u, 5, 5, 5);
    SAME("%10u|%012x", 5u, 0xffu);
    SAME("%*s|%-*s|", 6, "ab", 6, "cd");
    std::string longtext(3000, 'x');
    SAME("[%s]", longtext.c_str());
}

}  // namespace
