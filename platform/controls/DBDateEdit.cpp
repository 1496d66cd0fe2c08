#include "controls/DBDateEdit.h"

#include "controls/StyleIcons.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Format.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

namespace platform::controls {

namespace {
const EditMask &dateMask()
{
    static const EditMask m = EditMask::parse(QStringLiteral("!99/99/9999;1;_"));
    return m;
}
} // namespace

DBDateEdit::DBDateEdit(QWidget *parent, const QString &name) : LineEditControl(parent, name)
{
    setInputMask(dateMask().inputMask);
    m_button = addAction(styleIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(m_button, &QAction::triggered, this, [this] { showCalendar(); });
}

QString DBDateEdit::textOf(const QDate &d) const
{
    return d.isValid() ? formatDateTime(shortDateFormat(), makeDateTime(d)) : QString();
}

QDate DBDateEdit::parse(const QString &t) const
{
    const QString v = dateMask().valueOf(t);
    if (v.isEmpty())
        return {};
    QDateTime dt;
    if (!textToDateTime(v, dt))
        throw Exception(QStringLiteral("'%1' não é uma data válida").arg(v));
    return dt.date();
}

QDate DBDateEdit::date() const
{
    return parse(displayText());
}

void DBDateEdit::setDate(const QDate &d)
{
    if (isBound()) {
        if (db::Field *f = field())
            f->setValue(d.isValid() ? QVariant(makeDateTime(d)) : QVariant());
        return;
    }
    setShownText(textOf(d));
}

QString DBDateEdit::fieldEditText(const db::Field &field) const
{
    return field.isNull() ? QString() : textOf(field.asDateTime().date());
}

QString DBDateEdit::fieldDisplayText(const db::Field &field) const
{
    return fieldEditText(field);
}

void DBDateEdit::writeField(db::Field &field)
{
    const QDate d = parse(QLineEdit::displayText());
    field.setValue(d.isValid() ? QVariant(makeDateTime(d)) : QVariant());
}

void DBDateEdit::showCalendar()
{
    if (QLineEdit::isReadOnly())
        return;
    // A popup, not a modal loop: it closes on a pick or a click elsewhere.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("CalendarPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *cal = new QCalendarWidget(menu);
    cal->setObjectName(QStringLiteral("Calendar"));
    QDate current;
    try {
        current = date();
    } catch (...) {
    }
    cal->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    auto *wa = new QWidgetAction(menu);
    wa->setDefaultWidget(cal);
    menu->addAction(wa);
    connect(cal, &QCalendarWidget::clicked, menu, [this, menu](const QDate &d) {
        if (beginChange())
            setShownText(textOf(d));
        menu->close();
    });
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void DBDateEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) {
        showCalendar();
        return;
    }
    LineEditControl::keyPressEvent(e);
}

} // namespace platform::controls
