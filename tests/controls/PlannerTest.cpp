// The day-period planner: items from records in their day columns, selection by click,
// double-click, dragging to another day, and how it looks.
#include "TestDatabase.h"
#include "controls/DBPlanner.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;
using platform::controls::DBPlanner;
using platform::controls::PlannerItem;

namespace {

void mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class Planner : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    Planner()
    {
        query.setSql(QStringLiteral(
            "select numero, data_abate, campo_resource, notas from (values "
            " (101, timestamp '2026-12-15 00:00', 0, '<b>O.C: N&ordm; 101</b><br>Pec: JOAO DA SILVA<br>Cabe&ccedil;as: 18'),"
            " (102, timestamp '2026-12-15 00:00', 1, '<b>O.C: N&ordm; 102</b><br>Pec: ANTONIO PEREIRA<br>Cabe&ccedil;as: 40'),"
            " (103, timestamp '2026-12-17 00:00', 0, '<b>O.C: N&ordm; 103</b><br>Pec: MARIA SOUZA<br>Cabe&ccedil;as: 25'),"
            " (104, null, 0, 'sem data')"
            ") v(numero, data_abate, campo_resource, notas) order by numero"));
        query.afterScroll = [this](db::Dataset &) { ++scrolls; };
        source.setDataSet(&query);
        planner.itemSource = {QStringLiteral("data_abate"), QStringLiteral("data_abate"), QStringLiteral("numero"),
                              QStringLiteral("campo_resource"), QStringLiteral("notas")};
        planner.onFieldsToItem = [this](PlannerItem &item, int row) {
            if (query.valueAt(row, query.fieldByName(QStringLiteral("numero"))).toInt() == 102)
                item.fontColor = Qt::red;
        };
        planner.setDataSource(&source);
        planner.setPeriod(QDate(2026, 12, 1), QDate(2026, 12, 29));
        planner.resize(900, 400);
        query.open();
        scrolls = 0;
        planner.show();
        planner.setFirstVisibleDay(14);
    }

    int numero() const { return query.fieldByName(QStringLiteral("numero")).asInteger(); }
    QWidget *vp() { return planner.viewport(); }

    db::Query query;
    db::DataSource source;
    DBPlanner planner{nullptr, QStringLiteral("DBPlanner2")};
    int scrolls = 0;
};

TEST_F(Planner, DrawsEachItemInItsDayColumnUnderItsDate)
{
    ASSERT_EQ(planner.items().size(), 3); // the record without a date makes no item
    EXPECT_EQ(planner.firstVisibleDay(), 14);
    EXPECT_EQ(planner.dayHeaderRect(14).left(), 0);
    for (int i = 0; i < 3; ++i) {
        const PlannerItem &item = planner.items()[i];
        const QRect day = planner.dayHeaderRect(int(QDate(2026, 12, 1).daysTo(item.start)));
        EXPECT_GE(planner.itemRect(i).left(), day.left()) << i;
        EXPECT_LE(planner.itemRect(i).right(), day.right()) << i;
    }
    EXPECT_GT(planner.itemRect(1).top(), planner.itemRect(0).bottom()); // position 1 under position 0
    EXPECT_EQ(scrolls, 0) << "building the items moved the cursor";

    const QImage image = vp()->grab().toImage();
    // the date over the base day's column, the light-yellow item below it, red text in item 102
    auto count = [&](const QRect &r, auto pred) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pred(QColor(image.pixel(x, y)));
        return n;
    };
    const QRect header = planner.dayHeaderRect(14).intersected(image.rect());
    EXPECT_GT(count(header, [](QColor c) { return c.lightness() < 100; }), 20);
    EXPECT_GT(count(planner.itemRect(0).adjusted(2, 2, -2, -2), [](QColor c) { return c == QColor(255, 255, 128); }),
              100);
    EXPECT_GT(count(planner.itemRect(1), [](QColor c) { return c.red() > 150 && c.green() < 100; }), 5);
    EXPECT_EQ(count(planner.itemRect(0), [](QColor c) { return c.red() > 150 && c.green() < 100; }), 0);
    // the header carries the date as "DD/MM/YYYY"
    EXPECT_LE(planner.fontMetrics().horizontalAdvance(QStringLiteral("15/12/2026")), header.width());

    // a larger desktop font widens the days
    const int before = planner.dayHeaderRect(14).width();
    QFont big = planner.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    planner.setFont(big);
    EXPECT_GT(planner.dayHeaderRect(0).width(), before);
}

TEST_F(Planner, ClickSelectsTheRecordAndDoubleClickRunsItsHandler)
{
    QList<int> selected, opened;
    planner.onItemSelect = [&](const PlannerItem &item) { selected << item.key.toInt(); };
    planner.onItemDblClick = [&](const PlannerItem &item) { opened << item.key.toInt(); };

    QTest::mouseClick(vp(), Qt::LeftButton, {}, planner.itemRect(1).center());
    EXPECT_EQ(numero(), 102);
    EXPECT_EQ(planner.selectedItem()->key.toInt(), 102);
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, planner.itemRect(2).center());
    EXPECT_EQ(numero(), 103);
    EXPECT_EQ(opened, QList<int>{103});
    EXPECT_EQ(selected.first(), 102);
    // a click on an empty cell changes nothing
    QTest::mouseClick(vp(), Qt::LeftButton, {}, planner.itemRect(2).center() + QPoint(0, 300));
    EXPECT_EQ(numero(), 103);
}

TEST_F(Planner, DraggingToAnotherDayRunsTheMoveHandlerAndFollowsTheRecord)
{
    QDate from, to;
    planner.onItemMove = [&](const PlannerItem &item, const QDate &f, const QDate &t) {
        from = f;
        to = t;
        EXPECT_EQ(numero(), item.key.toInt()); // the record of the item is current
        query.edit();
        query.fieldByName(QStringLiteral("data_abate")).setValue(QDateTime(t, QTime()));
        query.post();
    };
    const QPoint start = planner.itemRect(0).center();
    const QPoint target(planner.dayHeaderRect(19).center().x(), start.y());
    mouse(vp(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(vp(), QEvent::MouseMove, (start + target) / 2, Qt::LeftButton);
    mouse(vp(), QEvent::MouseButtonRelease, target, Qt::NoButton);
    EXPECT_EQ(from, QDate(2026, 12, 15));
    EXPECT_EQ(to, QDate(2026, 12, 20));
    EXPECT_EQ(planner.items()[0].start, QDate(2026, 12, 20));

    // a refused move leaves the item where it was dropped, and the record as it was
    planner.onItemMove = [](const PlannerItem &, const QDate &, const QDate &) { throw Abort(); };
    const QPoint second = planner.itemRect(2).center();
    mouse(vp(), QEvent::MouseButtonPress, second, Qt::LeftButton);
    mouse(vp(), QEvent::MouseMove, second + QPoint(planner.dayHeaderRect(0).width(), 0), Qt::LeftButton);
    mouse(vp(), QEvent::MouseButtonRelease, second + QPoint(planner.dayHeaderRect(0).width(), 0), Qt::NoButton);
    EXPECT_EQ(planner.items()[2].start, QDate(2026, 12, 18));
    EXPECT_EQ(query.fieldByName(QStringLiteral("data_abate")).asDateTime().date(), QDate(2026, 12, 17));

    query.close();
    EXPECT_TRUE(planner.items().isEmpty());
}

// The calendar keeps each item's drawing for the next paints: a repaint shows the same pixels, and
// an item whose text, colour or size changes is drawn anew, never from what was kept for the old one.
TEST_F(Planner, ARepaintDrawsTheSameItemsAndAChangedItemShowsItsNewLook)
{
    const QImage first = vp()->grab().toImage();
    EXPECT_EQ(vp()->grab().toImage(), first);

    auto count = [](const QImage &image, const QRect &r, QColor wanted) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(image.pixel(x, y)) == wanted;
        return n;
    };
    const QColor amarelo(255, 255, 128), verde(0, 160, 0);
    ASSERT_GT(count(first, planner.itemRect(2).adjusted(2, 2, -2, -2), amarelo), 100);

    // the record's colour and text change: its item is drawn green with the new text
    planner.onFieldsToItem = [&](PlannerItem &item, int) {
        if (item.key.toInt() == 103)
            item.color = verde;
    };
    query.locate(QStringLiteral("numero"), 103);
    query.edit();
    query.fieldByName(QStringLiteral("notas")).setAsString(QStringLiteral("<b>O.C: N&ordm; 103</b>"));
    query.post();
    const QRect r = planner.itemRect(2).adjusted(2, 2, -2, -2);
    const QImage changed = vp()->grab().toImage();
    EXPECT_EQ(count(changed, r, amarelo), 0);
    EXPECT_GT(count(changed, r, verde), 100);
    EXPECT_NE(changed.copy(r), first.copy(r));
    // an item neither changed nor selected looks as it did
    const QRect other = planner.itemRect(1);
    EXPECT_EQ(changed.copy(other), first.copy(other));

    // back to its first text and colour, the item looks as it first did
    planner.onFieldsToItem = nullptr;
    query.edit();
    query.fieldByName(QStringLiteral("notas"))
        .setAsString(QStringLiteral("<b>O.C: N&ordm; 103</b><br>Pec: MARIA SOUZA<br>Cabe&ccedil;as: 25"));
    query.post();
    EXPECT_EQ(vp()->grab().toImage().copy(r), first.copy(r));
}

// A record that changes remakes its own item only; the rows are as tall as the tallest text in
// view, and grow when a taller text is scrolled into view, so that no text is cut.
TEST_F(Planner, ARecordChangeRemakesItsOwnItemAndRowsGrowToATallerTextScrolledIntoView)
{
    int feitos = 0;
    planner.onFieldsToItem = [&](PlannerItem &, int) { ++feitos; };
    query.locate(QStringLiteral("numero"), 103);
    query.edit();
    query.fieldByName(QStringLiteral("notas"))
        .setAsString(QStringLiteral("<b>O.C: N&ordm; 103</b><br>Cabe&ccedil;as: 26"));
    query.post();
    EXPECT_EQ(feitos, 1);
    EXPECT_EQ(planner.items()[2].text, "<b>O.C: N&ordm; 103</b><br>Cabe&ccedil;as: 26");
    EXPECT_EQ(planner.items().size(), 3);

    query.close();
    query.setSql(QStringLiteral("select numero, data_abate, campo_resource, notas from (values "
                                " (201, timestamp '2026-12-15 00:00', 0, 'uma linha'),"
                                " (202, timestamp '2026-12-02 00:00', 0, 'a<br>b<br>c<br>d<br>e<br>f<br>g<br>h')"
                                ") v(numero, data_abate, campo_resource, notas) order by numero"));
    query.open();
    planner.setFirstVisibleDay(14);
    vp()->grab();
    const int antes = planner.itemRect(0).height();
    planner.setFirstVisibleDay(0);
    vp()->grab();
    QFontMetrics fm(planner.font());
    EXPECT_GE(planner.itemRect(1).height(), 8 * fm.lineSpacing());
    EXPECT_GT(planner.itemRect(0).height(), antes);
}

} // namespace
