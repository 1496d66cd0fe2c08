#pragma once
// Dates as the ERP's clients count them: days since 30/12/1899 with the time as fraction.
#include <QDateTime>

namespace platform {

double toDayCount(const QDateTime &dt);
QDateTime fromDayCount(double days);

// The ISO text the database reads and writes for timestamps ("yyyy-MM-dd HH:mm:ss").
QString toSqlTimestamp(const QDateTime &dt);
QDateTime fromSqlTimestamp(const char *text, int length);

} // namespace platform
