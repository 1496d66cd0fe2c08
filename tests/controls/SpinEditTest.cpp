// The data-aware spin edit: bounds, each change in the field at once, empty values, read-only.
#include "TestDatabase.h"
#include "controls/DBSpinEdit.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QLineEdit>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;
using platform::controls::DBSpinEdit;

namespace {

// Binds the spin edit to a query of two constant rows, the first holding 11 and the second null,
// then drives it with key events. Each test compares what the box shows with what the dataset
// holds, so a value that stays in the widget fails.
class SpinEdit : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    SpinEdit()
    {
        query.setSql(
            QStringLiteral("select * from (values (1, 11), (2, null::integer)) v(id, maximo_parcelas) order by id"));
        source.setDataSet(&query);
        query.open();
        spin.setBounds(1, 12);
        spin.bind(&source, QStringLiteral("maximo_parcelas"));
        spin.show();
        spin.setFocus();
    }

    // Reads the dataset, not the widget, and returns the QVariant whole because toInt() would turn
    // a null into 0.
    QVariant stored() const { return query.fieldByName(QStringLiteral("maximo_parcelas")).value(); }

    // Members are destroyed in reverse order: the spin edit goes before the source it is bound to,
    // and the source before its query.
    db::Query query;
    db::DataSource source;
    DBSpinEdit spin{nullptr, QStringLiteral("edtMaximoParcelas")};
};

TEST_F(SpinEdit, EachStepGoesIntoTheFieldAtOnceWithinTheBounds)
{
    EXPECT_EQ(spin.value(), 11);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(query.state(), db::DatasetState::Edit);
    EXPECT_EQ(stored().toInt(), 12);
    QTest::keyClick(&spin, Qt::Key_Up); // at the upper bound
    EXPECT_EQ(stored().toInt(), 12);
    // With the text selected, the typed 3 replaces the 12 instead of being added to its digits.
    spin.selectAll();
    QTest::keyClicks(&spin, QStringLiteral("3"));
    EXPECT_EQ(stored().toInt(), 3);
    // Three steps from 3 give 2, 1 and again 1.
    QTest::keyClick(&spin, Qt::Key_Down, Qt::NoModifier);
    QTest::keyClick(&spin, Qt::Key_Down, Qt::NoModifier);
    QTest::keyClick(&spin, Qt::Key_Down, Qt::NoModifier); // at the lower bound
    EXPECT_EQ(stored().toInt(), 1);
    query.post();

    // an empty field shows an empty box; the first step gives the lower bound
    query.next();
    EXPECT_FALSE(spin.currentValue().has_value());
    EXPECT_TRUE(spin.text().trimmed().isEmpty());
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(stored().toInt(), 1);
    EXPECT_EQ(spin.currentValue(), 1);
    // Cancelling drops the unposted 1, and the box must follow the field back to empty.
    query.cancel();
    EXPECT_TRUE(stored().isNull());
    EXPECT_FALSE(spin.currentValue().has_value());
}

TEST_F(SpinEdit, ReadOnlyShowsNoArrowsAndChangesNothing)
{
    // Called after the switch to read-only, so it passes on the button symbols of that state. If
    // the style then gives no valid rectangle, the test falls back to one near the right edge: for
    // a box 100 by 24, columns 84 to 95 and rows 2 to 11.
    auto arrows = [&] {
        QStyleOptionSpinBox opt;
        opt.initFrom(&spin);
        opt.buttonSymbols = spin.buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxUp;
        return spin.style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, &spin);
    };
    // Grabbed before setReadOnly, as the reference for the pixel comparison.
    const QImage editable = spin.grab().toImage();
    spin.setReadOnly(true);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(stored().toInt(), 11);
    EXPECT_EQ(query.state(), db::DatasetState::Browse);
    const QImage readOnly = spin.grab().toImage();
    // the arrow's area is drawn while editable and plain while read-only
    const QRect r = arrows().isValid() ? arrows() : QRect(spin.width() - 16, 2, 12, spin.height() / 2 - 2);
    int differing = 0;
    // QRect's bottom() and right() are the last pixels inside it, hence <=.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            differing += editable.pixel(x, y) != readOnly.pixel(x, y);
    EXPECT_GT(differing, 5);
}

} // namespace
