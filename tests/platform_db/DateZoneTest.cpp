// Dates and times are kept as the wall clock the database stores, whatever the zone of the
// process: the days on which Brazil's daylight-saving time started (midnight did not exist in
// São Paulo) are read, shown, counted and written back unchanged.
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "db/Query.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace platform::db;
using platform::makeDateTime;

namespace {

// The first days of daylight-saving time in São Paulo, 2008 to 2018.
const QDate kStarts[] = {{2008, 10, 19}, {2009, 10, 18}, {2010, 10, 17}, {2011, 10, 16},
                         {2012, 10, 21}, {2013, 10, 20}, {2014, 10, 19}, {2015, 10, 18},
                         {2016, 10, 16}, {2017, 10, 15}, {2018, 11, 4}};

class SaoPauloDatesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (const char *tz = std::getenv("TZ"))
            s_savedZone = tz;
        setenv("TZ", "America/Sao_Paulo", 1);
        tzset();
        testing_support::attachLibrary();
        QString rows;
        for (int i = 0; i < int(std::size(kStarts)); ++i)
            rows += QStringLiteral("%1(%2, '%3', '%3 00:30:00')")
                        .arg(i ? QStringLiteral(",") : QString())
                        .arg(i)
                        .arg(kStarts[i].toString(Qt::ISODate));
        testing_support::TestDatabase::instance().exec(
            QStringLiteral("create table if not exists public.data_teste (id integer primary key, dia date, "
                           "momento timestamp, obs text);"
                           "grant all on public.data_teste to zorva_user;"
                           "delete from public.data_teste;"
                           "insert into public.data_teste (id, dia, momento) values ") +
            rows);
    }
    static void TearDownTestSuite()
    {
        if (s_savedZone)
            setenv("TZ", s_savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static inline std::optional<std::string> s_savedZone;
};

TEST_F(SaoPauloDatesTest, DaylightSavingStartDaysAreReadShownCountedAndBoundBackUnchanged)
{
    // the zone is in effect: a local midnight of those days does not exist
    ASSERT_FALSE(QDateTime(kStarts[10], QTime(0, 0)).isValid());

    Query q;
    q.setSql(QStringLiteral("select id, dia, momento, obs from public.data_teste order by id"));
    UpdateSQL u;
    u.modifySql << QStringLiteral("update public.data_teste set dia = :DIA, momento = :MOMENTO, obs = :OBS where id = :OLD_ID");
    q.setUpdateObject(&u);
    q.open();
    ASSERT_EQ(q.recordCount(), int(std::size(kStarts)));
    for (const QDate &day : kStarts) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        Field &dia = q.fieldByName(QStringLiteral("DIA"));
        Field &momento = q.fieldByName(QStringLiteral("MOMENTO"));
        ASSERT_TRUE(dia.asDateTime().isValid());
        EXPECT_EQ(dia.asDateTime(), makeDateTime(day));
        EXPECT_EQ(dia.value().toDateTime(), makeDateTime(day));
        EXPECT_EQ(momento.asDateTime(), makeDateTime(day, QTime(0, 30)));
        EXPECT_EQ(dia.asString(), day.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(dia.displayText(), day.toString(QStringLiteral("dd/MM/yyyy")));
        momento.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
        EXPECT_EQ(momento.displayText(), day.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:30"));
        const double days = platform::toDayCount(dia.asDateTime());
        EXPECT_EQ(days, double(QDate(1899, 12, 30).daysTo(day)));
        EXPECT_EQ(platform::fromDayCount(days), makeDateTime(day));
        EXPECT_EQ(platform::fromDayCount(platform::toDayCount(momento.asDateTime())), momento.asDateTime());

        // bound back as parameters, from the field, a date and a typed text
        Query check;
        check.setSql(QStringLiteral("select (:DIA = dia and :DATA = dia and :MOMENTO = momento) as igual "
                                    "from public.data_teste where dia = :DIA"));
        check.paramByName(QStringLiteral("DIA")).setValue(dia.value());
        check.paramByName(QStringLiteral("DATA")).setAsDate(day);
        check.paramByName(QStringLiteral("MOMENTO")).setAsDateTime(momento.asDateTime());
        check.open();
        ASSERT_EQ(check.recordCount(), 1);
        EXPECT_TRUE(check.fieldByName(QStringLiteral("IGUAL")).asBoolean());

        // an edit that posts the record writes the same day and time back; a typed day is kept too
        q.edit();
        q.fieldByName(QStringLiteral("OBS")).setAsString(QStringLiteral("editado"));
        q.post();
        QDateTime typed;
        ASSERT_TRUE(platform::textToDateTime(day.toString(QStringLiteral("dd/MM/yyyy")), typed));
        EXPECT_EQ(typed, makeDateTime(day));
        q.next();
    }
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select count(*) from public.data_teste where obs = 'editado' and momento = dia + time '00:30'")),
              QString::number(std::size(kStarts)));

    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("DIA")).setAsString(QStringLiteral("04/11/2018"));
    q.fieldByName(QStringLiteral("MOMENTO")).setAsString(QStringLiteral("2018-11-04 00:15:00"));
    q.post();
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(
                  QStringLiteral("select dia::text || ' ' || momento::text from public.data_teste where id = 0")),
              "2018-11-04 2018-11-04 00:15:00");
}

} // namespace
