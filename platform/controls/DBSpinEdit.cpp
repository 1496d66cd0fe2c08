#include "controls/DBSpinEdit.h"

#include "db/Field.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace platform::controls {

DBSpinEdit::DBSpinEdit(QWidget *parent, const QString &name) : QSpinBox(parent), DataControl(this)
{
    if (!name.isEmpty())
        setObjectName(name);
    setRange(m_min, m_max);
    // the arrows and the keys step, typing changes the value: both reach the field at once
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (m_showing)
            return;
        if (m_empty) {
            // the first step out of an empty box lands on a bound
            m_empty = false;
            const QSignalBlocker block(this);
            setSpecialValueText({});
            setRange(m_min, m_max);
        }
        changeAndWrite();
    });
}

void DBSpinEdit::setBounds(int minValue, int maxValue)
{
    m_min = minValue;
    m_max = std::max(minValue, maxValue);
    refresh();
    if (!isBound())
        showValue(m_empty ? std::nullopt : std::optional<int>(value()));
}

std::optional<int> DBSpinEdit::currentValue() const
{
    if (m_empty)
        return std::nullopt;
    return value();
}

void DBSpinEdit::showValue(std::optional<int> v)
{
    m_showing = true;
    m_empty = !v.has_value();
    if (m_empty) {
        // one step below the range stands for "no value"
        setRange(m_min - 1, m_max);
        setSpecialValueText(QStringLiteral(" "));
        setValue(m_min - 1);
    } else {
        setSpecialValueText({});
        setRange(m_min, m_max);
        setValue(*v);
    }
    m_showing = false;
}

void DBSpinEdit::showField(db::Field *field)
{
    if (!field || field->isNull())
        showValue(std::nullopt);
    else
        showValue(int(field->asLargeInt())); // out of bounds: shown at the nearest bound
}

void DBSpinEdit::writeField(db::Field &field)
{
    if (m_empty)
        field.clear();
    else
        field.setValue(value());
}

void DBSpinEdit::setEditable(bool editable)
{
    QSpinBox::setReadOnly(!editable);
    setButtonSymbols(editable ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
}

void DBSpinEdit::focusInEvent(QFocusEvent *e)
{
    QSpinBox::focusInEvent(e);
    handleFocusIn(e);
}

void DBSpinEdit::focusOutEvent(QFocusEvent *e)
{
    QSpinBox::focusOutEvent(e);
    handleFocusOut(e);
}

} // namespace platform::controls
