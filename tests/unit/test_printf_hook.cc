// The output hook's own formatting against the C library's.
#include <gtest/gtest.h>

#include <inttypes.h>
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

// PRINT's compiled formats against the C library, one literal format a row.
#define SAME_PRINT(...)                                                   \
    do {                                                                  \
        gndo->ndo_printf = wirelens_printf;                               \
        char want[8192];                                                  \
        int wn = snprintf(want, sizeof(want), __VA_ARGS__);               \
        std::string got = capture_stdout([&] { PRINT(__VA_ARGS__); });    \
        EXPECT_EQ(got, std::string(want, (size_t)wn)) << #__VA_ARGS__;    \
    } while (0)

TEST(PrintFast, TextsAndPercent)
{
    SAME_PRINT("plain text");
    SAME_PRINT("%%");
    SAME_PRINT("100%% sure, %%%s%%", "x");
    SAME_PRINT("a");
    SAME_PRINT("%s", "");
    SAME_PRINT("[%s]", std::string(3000, 'y').c_str());
}

TEST(PrintFast, SignedAndUnsignedLimits)
{
    SAME_PRINT("%d|%d|%d|%i", INT_MIN, INT_MAX, 0, -1);
    SAME_PRINT("%u|%u|%u", 0u, UINT_MAX, 1u);
    SAME_PRINT("%ld|%ld|%lu", LONG_MIN, LONG_MAX, ULONG_MAX);
    SAME_PRINT("%lld|%lld|%llu|%llx|%llX", LLONG_MIN, LLONG_MAX, ULLONG_MAX, ULLONG_MAX, 0xabcULL);
    SAME_PRINT("%" PRIu64 "|%" PRId64 "|%" PRIx64, UINT64_MAX, INT64_MIN, (uint64_t)0x123456789abcdefULL);
    SAME_PRINT("%zu|%zd|%jd|%td", (size_t)-1, (ssize_t)-5, (intmax_t)-7, (ptrdiff_t)9);
    SAME_PRINT("%hhu|%hhd|%hu|%hd|%hx", 300, 200, 70000, 40000, 0x12345);
    SAME_PRINT("%x|%X|%x|%X|%o|%o", 0u, 0xdeadbeefu, 10u, 0xabcdefu, 0u, 8u);
    SAME_PRINT("%u %d %x", (u_char)255, (short)-3, (uint16_t)0xffff);
}

TEST(PrintFast, WidthsPaddingAndJustification)
{
    SAME_PRINT("%5d|%-5d|%05d|%5d|%-5d|%05d", 42, 42, 42, -42, -42, -42);
    SAME_PRINT("%02x:%02x:%02x|%04X|%08x", 5u, 0xabu, 0u, 0xbeu, 0x1234u);
    SAME_PRINT("%1u|%2u|%10u|%-10u|%010u", 123u, 7u, 5u, 5u, 5u);
    SAME_PRINT("%20llu|%-22lld|%025lld", ULLONG_MAX, LLONG_MIN, LLONG_MIN);
    SAME_PRINT("%+d|%+d|% d|% d|%+5d|%-+5d|%+05d", 5, -5, 5, -5, 5, 5, 5);
    SAME_PRINT("%#x|%#X|%#x|%#o|%#o|%#08x|%#-8x|", 255u, 255u, 0u, 8u, 0u, 255u, 255u);
    SAME_PRINT("%.3d|%.0d|%.0u|%5.3d|%-5.3d|%.5x|%#.5x", 7, 0, 0u, -7, 7, 0xabu, 0xabu);
    SAME_PRINT("%*d|%-*d|%*d|%.*d", 6, 42, 6, 42, -6, 42, 4, 42);
    SAME_PRINT("%100d|", 1);
}

TEST(PrintFast, TextsWithPrecisionAndCharacters)
{
    SAME_PRINT("%-10s|%10s|%.3s|%.0s|%.10s", "left", "right", "abcdef", "abc", "ab");
    SAME_PRINT("%5.2s|%-5.2s|%*s|%-*s|%.*s|%.*s", "abc", "abc", 6, "ab", 6, "cd", 2, "xyz", -1, "xyz");
    SAME_PRINT("%c%c%c|%3c|%-3c|", 'a', ',', ' ', 'x', 'y');
    SAME_PRINT("%c", 0xe9);
    const u_char bytes[] = "unsigned";
    SAME_PRINT("%s|%.4s", (const char *)bytes, (const char *)bytes);
    const char *volatile none = nullptr;
    SAME_PRINT("%s|%.3s|%10s", none, none, none);
}

TEST(PrintFast, FallbacksToTheGeneralFormatter)
{
    SAME_PRINT("%f|%.3f|%5.1f|%e|%g", 1.5, 12.3456, 3.14159, 1e10, 0.0001);
    SAME_PRINT("%.3f Mbps, %u pkts, %s", 12.5, 7u, "done");
    SAME_PRINT("%lc|", (wint_t)'w');
    SAME_PRINT("%-5.1f|%+.2f|%08.3f", 2.25, 2.0, -1.5);
    SAME_PRINT("%'d|%Lf", 1234567, (long double)2.5);
}

// With another output hook installed, PRINT goes through it.
std::string hooked;
int record_hook(dissect_options *, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    char buf[256];
    int n = vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    hooked += "<" + std::string(buf) + ">";
    return n;
}

TEST(PrintFast, AnotherHookSeesEveryCall)
{
    hooked.clear();
    auto saved = gndo->ndo_printf;
    gndo->ndo_printf = record_hook;
    std::string out = capture_stdout([] {
        PRINT("text");
        PRINT("%u-%s", 5u, "x");
        PRINT("%.1f", 0.25);
    });
    gndo->ndo_printf = saved;
    EXPECT_EQ(out, "");
    EXPECT_EQ(hooked, "<text><5-x><0.2>");
}

}  // namespace
