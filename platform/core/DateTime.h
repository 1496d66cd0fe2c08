#pragma once
// Dates and times of the system are wall-clock values without a zone: a QDateTime marked as UTC
// whose date and time fields are exactly the stored ones. Nothing converts them to or from
// the local zone, so no date falls into a daylight-saving gap (a day that starts at 01:00 in the
// plant's zone is still that day at 00:00) and building one costs no look-up of the zone.
// Values that come from elsewhere (the local clock, a Qt widget) are brought to this form by
// `wallClock`, which keeps their date and time fields.
//
// Dates as the ERP's clients count them: days since 30/12/1899 with the time as fraction.
#include <QDateTime>

namespace platform {

inline QDateTime makeDateTime(QDate date, QTime time = QTime(0, 0))
{
    return QDateTime(date, time, Qt::UTC);
}
// The same date and time fields without a zone; an invalid value stays invalid.
inline QDateTime wallClock(const QDateTime &dt)
{
    if (dt.timeSpec() == Qt::UTC || !dt.isValid())
        return dt;
    return makeDateTime(dt.date(), dt.time());
}

double toDayCount(const QDateTime &dt);
QDateTime fromDayCount(double days);

// The ISO text the database reads and writes for timestamps ("yyyy-MM-dd HH:mm:ss").
QString toSqlTimestamp(const QDateTime &dt);
QDateTime fromSqlTimestamp(const char *text, int length);

} // namespace platform
