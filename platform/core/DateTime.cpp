#include "core/DateTime.h"

#include <cmath>

namespace platform {

namespace {
constexpr QDate kEpoch = QDate::fromJulianDay(2415019); // 30/12/1899
constexpr qint64 kMsPerDay = 86400000;
}

double toDayCount(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    const qint64 days = kEpoch.daysTo(dt.date());
    const qint64 ms = dt.time().msecsSinceStartOfDay();
    return double(days) + double(ms) / double(kMsPerDay);
}

QDateTime fromDayCount(double days)
{
    const double whole = std::floor(days);
    qint64 ms = qint64(std::llround((days - whole) * double(kMsPerDay)));
    qint64 d = qint64(whole);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++d;
    }
    return makeDateTime(kEpoch.addDays(d), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString toSqlTimestamp(const QDateTime &dt)
{
    if (dt.time().msec() != 0)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

static int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

QDateTime fromSqlTimestamp(const char *s, int len)
{
    // yyyy-mm-dd[ hh:mi:ss[.ffffff]]; time zones are not used by the ERP's columns.
    if (len < 10)
        return {};
    QDate date(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2));
    if (len < 19)
        return makeDateTime(date);
    int msec = 0;
    if (len > 20 && s[19] == '.') {
        int n = 0;
        int frac = 0;
        for (int i = 20; i < len && n < 3 && s[i] >= '0' && s[i] <= '9'; ++i, ++n)
            frac = frac * 10 + (s[i] - '0');
        while (n++ < 3)
            frac *= 10;
        msec = frac;
    }
    return makeDateTime(date, QTime(digits(s + 11, 2), digits(s + 14, 2), digits(s + 17, 2), msec));
}

} // namespace platform
