// The local offset from UTC, for the time-stamp forms that print local time.
#include <time.h>
#include "dissect.h"

int32_t gmt2local(time_t t)
{
    if (t == 0)
        t = time(nullptr);
    struct tm gmtbuf, locbuf;
    struct tm *gmt = gmtime_r(&t, &gmtbuf);
    struct tm *loc = localtime_r(&t, &locbuf);
    if (gmt == nullptr || loc == nullptr)
        return 0;
    int dt = (loc->tm_min - gmt->tm_min) * 60 + (loc->tm_hour - gmt->tm_hour) * 3600;
    // A different year means the days of the year wrapped: one day either way.
    int dir = loc->tm_year - gmt->tm_year;
    if (dir == 0)
        dir = loc->tm_yday - gmt->tm_yday;
    dt += dir * 24 * 60 * 60;
    return dt;
}
