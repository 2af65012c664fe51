// The time-stamp forms that show a local date or time of day, in zones east
// and west of UTC, with summer time, and across the per-second text cache.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>
#include <time.h>

#include <string>
#include <vector>

#include "capture.h"
#include "dissect.h"
#include "interface.h"
#include "print.h"

namespace {

// Sets the zone for one test and puts the previous one back.
class LocalZone {
  public:
    explicit LocalZone(const char *tz)
    {
        const char *old = getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", tz, 1);
        tzset();
        dissect_options_defaults(gndo);
        ts_reset();
    }
    ~LocalZone()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ts_reset();
        gndo->ndo_tflag = 0;
    }

  private:
    bool had_ = false;
    std::string old_;
};

std::string ts(int tflag, int64_t sec, long usec)
{
    gndo->ndo_tflag = tflag;
    struct timeval tv;
    tv.tv_sec = (time_t)sec;
    tv.tv_usec = (suseconds_t)usec;
    return capture_stdout([&] { ts_print(&tv); });
}

struct Case {
    int64_t sec;
    long usec;
    const char *date_form;  // -tttt
    const char *tod_form;   // no -t
};

void check(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        EXPECT_EQ(ts(4, c.sec, c.usec), c.date_form) << c.sec;
        EXPECT_EQ(ts(0, c.sec, c.usec), c.tod_form) << c.sec;
    }
}

TEST(TimeStamps, WestOfUtc)
{
    LocalZone z("EST5");
    check({
        {0, 5, "1969-12-31 19:00:00.000005 ", "19:00:00.000005 "},
        {17999, 999999, "1969-12-31 23:59:59.999999 ", "23:59:59.999999 "},
        {18000, 1, "1970-01-01 00:00:00.000001 ", "00:00:00.000001 "},
        {1700000000, 0, "2023-11-14 17:13:20.000000 ", "17:13:20.000000 "},
    });
}

TEST(TimeStamps, HalfHourWestAndEast)
{
    {
        LocalZone z("NST3:30");
        check({{0, 0, "1969-12-31 20:30:00.000000 ", "20:30:00.000000 "}});
    }
    {
        LocalZone z("JST-9");
        check({{0, 0, "1970-01-01 09:00:00.000000 ", "09:00:00.000000 "},
               {53999, 0, "1970-01-01 23:59:59.000000 ", "23:59:59.000000 "},
               {54000, 0, "1970-01-02 00:00:00.000000 ", "00:00:00.000000 "}});
    }
}

// The offset is the one in force at each time stamp, not the one at start-up.
TEST(TimeStamps, SummerTimeOfEachStamp)
{
    LocalZone z("EST5EDT,M3.2.0,M11.1.0");
    check({
        {1690000000, 0, "2023-07-22 00:26:40.000000 ", "00:26:40.000000 "},
        {1700000000, 0, "2023-11-14 17:13:20.000000 ", "17:13:20.000000 "},
    });
}

TEST(TimeStamps, UtcUnchanged)
{
    LocalZone z("UTC0");
    check({
        {0, 5, "1970-01-01 00:00:00.000005 ", "00:00:00.000005 "},
        {86399, 999999, "1970-01-01 23:59:59.999999 ", "23:59:59.999999 "},
        {86400, 0, "1970-01-02 00:00:00.000000 ", "00:00:00.000000 "},
        {4294967295LL, 500000, "2106-02-07 06:28:15.500000 ", "06:28:15.500000 "},
    });
}

// The text of a second is cached: packets of one second share it, and a
// change of second (forwards or back), of form or of zone is never served
// the old text.
TEST(TimeStamps, PerSecondCache)
{
    LocalZone z("EST5");
    EXPECT_EQ(ts(4, 17999, 1), "1969-12-31 23:59:59.000001 ");
    EXPECT_EQ(ts(4, 17999, 999999), "1969-12-31 23:59:59.999999 ");
    EXPECT_EQ(ts(4, 18000, 0), "1970-01-01 00:00:00.000000 ");
    EXPECT_EQ(ts(4, 17999, 500000), "1969-12-31 23:59:59.500000 ");
    EXPECT_EQ(ts(0, 17999, 500000), "23:59:59.500000 ");
    EXPECT_EQ(ts(2, 17999, 500000), "17999.500000 ");
    EXPECT_EQ(ts(4, 17999, 500000), "1969-12-31 23:59:59.500000 ");
    {
        LocalZone utc("UTC0");
        EXPECT_EQ(ts(4, 17999, 500000), "1970-01-01 04:59:59.500000 ");
    }
}

// A time stamp the C library can't convert (a year past int's range).
TEST(TimeStamps, Unconvertible)
{
    LocalZone z("EST5");
    int32_t saved = thiszone;
    thiszone = -18000;
    EXPECT_EQ(ts(4, INT64_MAX, 0), "Date fail  ");
    // The time of day falls back on the start-up offset: INT64_MAX is
    // 15:30:07 UTC in its day.
    EXPECT_EQ(ts(0, INT64_MAX, 7), "10:30:07.000007 ");
    thiszone = saved;
}

// The delta forms take their base from the first time stamp, whatever its
// second, and a time carried inside a packet never becomes or moves it.
TEST(TimeStamps, DeltaBaseFromFirstStamp)
{
    LocalZone z("UTC0");
    struct Step {
        char kind;  // 'p' a packet's time, 'n' or 'c' an in-packet time
        int64_t sec;
        const char *ttt, *ttttt;
    };
    const Step steps[] = {
        {'n', 50, "00:00:00.000000 ", "00:00:00.000000 "},
        {'p', 0, "00:00:00.000000 ", "00:00:00.000000 "},
        {'n', 70, "00:01:10.000000 ", "00:01:10.000000 "},
        {'p', 1, "00:00:01.000000 ", "00:00:01.000000 "},
        {'c', 90, "00:01:29.000000 ", "00:01:30.000000 "},
        {'p', 2, "00:00:01.000000 ", "00:00:02.000000 "},
        {'p', 3, "00:00:01.000000 ", "00:00:03.000000 "},
    };
    for (int tflag : {3, 5}) {
        ts_reset();
        gndo->ndo_tflag = tflag;
        for (const Step &st : steps) {
            struct timeval tv;
            tv.tv_sec = (time_t)st.sec;
            tv.tv_usec = 0;
            std::string out = capture_stdout([&] {
                if (st.kind == 'p')
                    ts_print(&tv);
                else
                    ts_print_carried(&tv);
            });
            EXPECT_EQ(out, tflag == 3 ? st.ttt : st.ttttt) << "-t x" << tflag << " at " << st.sec;
        }
    }
}

// A link entry that takes no bytes, so that a packet prints its time stamp,
// nothing else and the newline.
u_int no_link_header(dissect_options *, const struct pcap_pkthdr *, const u_char *)
{
    return 0;
}

// A record's time stamp as libpcap hands it over: the two 32-bit fields of
// the file sign-extended.
std::string record(int tflag, int64_t sec, long usec)
{
    gndo->ndo_tflag = tflag;
    struct print_info pi;
    pi.ndo = gndo;
    pi.p.ndo_printer = no_link_header;
    pi.ndo_type = 1;
    struct pcap_pkthdr h = {};
    h.ts.tv_sec = (time_t)sec;
    h.ts.tv_usec = (suseconds_t)usec;
    static const u_char byte = 0;
    return capture_stdout([&] { pretty_print_packet(&pi, &h, &byte); });
}

// The seconds of a record are unsigned, the microseconds beyond a second are
// carried into them; a 64-bit second is taken as it is.
TEST(TimeStamps, RecordFields)
{
    LocalZone z("UTC0");
    struct Rec {
        int64_t sec;
        long usec;
        const char *tod, *tt, *date;
    };
    const Rec recs[] = {
        {INT32_MIN, 0, "03:14:08.000000 \n", "2147483648.000000 \n", "2038-01-19 03:14:08.000000 \n"},
        {-1, 500000, "06:28:15.500000 \n", "4294967295.500000 \n", "2106-02-07 06:28:15.500000 \n"},
        {1700000000, 999999, "22:13:20.999999 \n", "1700000000.999999 \n", "2023-11-14 22:13:20.999999 \n"},
        {1700000000, 1000000, "22:13:21.000000 \n", "1700000001.000000 \n", "2023-11-14 22:13:21.000000 \n"},
        {86399, 2000001, "00:00:01.000001 \n", "86401.000001 \n", "1970-01-02 00:00:01.000001 \n"},
        {-1, -1, "07:39:49.967295 \n", "4294971589.967295 \n", "2106-02-07 07:39:49.967295 \n"},
        {4294967296LL, 0, "06:28:16.000000 \n", "4294967296.000000 \n", "2106-02-07 06:28:16.000000 \n"},
    };
    for (const Rec &r : recs) {
        EXPECT_EQ(record(0, r.sec, r.usec), r.tod) << r.sec << " " << r.usec;
        EXPECT_EQ(record(2, r.sec, r.usec), r.tt) << r.sec << " " << r.usec;
        EXPECT_EQ(record(4, r.sec, r.usec), r.date) << r.sec << " " << r.usec;
    }
    // Below 32 bits' reach the second can only be a 64-bit one: it stays.
    EXPECT_EQ(record(0, INT64_C(-2147483649), 0), "20:45:51.000000 \n");
    EXPECT_EQ(record(4, INT64_C(-2147483649), 0), "1901-12-13 20:45:51.000000 \n");
}

// The delta forms see the carried instant: no seventh digit, no step back.
TEST(TimeStamps, RecordCarryInDeltas)
{
    LocalZone z("UTC0");
    EXPECT_EQ(record(3, 1700000000, 0), "00:00:00.000000 \n");
    EXPECT_EQ(record(3, 1700000000, 1500000), "00:00:01.500000 \n");
    EXPECT_EQ(record(3, 1700000002, 0), "00:00:00.500000 \n");
    ts_reset();
    EXPECT_EQ(record(5, 1700000000, 0), "00:00:00.000000 \n");
    EXPECT_EQ(record(5, 1700000000, -1), "01:11:34.967295 \n");
    EXPECT_EQ(record(5, 1700004295, 0), "01:11:35.000000 \n");
}

}  // namespace
