/*
 * Shows a field as a tick and writes the tick back as one of two texts. A user's toggle passes
 * through nextCheckState to changeAndWrite, and writeField picks the text; in the other direction
 * showField sets the tick from the field.
 */
#include "controls/DBCheckBox.h"

#include <QFocusEvent>

namespace platform::controls {

namespace {
// Entries are compared whole, ignoring case but not spaces: in "S;1" the value "s" is found and "
// S" is not.
bool listHas(const QString &list, const QString &value)
{
    for (const QString &v : list.split(u';'))
        if (v.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString firstOf(const QString &list)
{
    return list.section(u';', 0, 0);
}

// The field's value as the check box compares it ("1", "S", "True").
QString fieldText(const db::Field &f)
{
    if (f.dataType() == db::FieldType::Boolean)
        return f.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    return f.asString();
}
} // namespace

DBCheckBox::DBCheckBox(const QString &caption, QWidget *parent, const QString &name)
    : QCheckBox(caption, parent), DataControl(this)
{
    if (!name.isEmpty())
        setObjectName(name);
}

void DBCheckBox::setValueChecked(const QString &v)
{
    m_checked = v;
    refresh();
}

void DBCheckBox::setValueUnchecked(const QString &v)
{
    m_unchecked = v;
    refresh();
}

void DBCheckBox::nextCheckState()
{
    // Leaving before the base call, which flips the tick, keeps a box that is not editable as it
    // was.
    if (!m_editable)
        return;
    QCheckBox::nextCheckState();
    changeAndWrite();
}

void DBCheckBox::showField(db::Field *field)
{
    // Only the checked list is consulted, so null and a text found in neither list both show as
    // unticked.
    const bool on = field && !field->isNull() && listHas(m_checked, fieldText(*field));
    // Keeps listeners of the box's signals from taking a shown value for a user's toggle.
    const QSignalBlocker block(this);
    setChecked(on);
}

void DBCheckBox::writeField(db::Field &field)
{
    const QString v = firstOf(isChecked() ? m_checked : m_unchecked);
    // A Boolean field gets true for "True", "1" or "S" and false for any other text, such as "N".
    if (field.dataType() == db::FieldType::Boolean)
        field.setValue(v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1") ||
                       v.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
    else
        field.setValue(v);
}

void DBCheckBox::setEditable(bool editable)
{
    m_editable = editable;
}

void DBCheckBox::focusInEvent(QFocusEvent *e)
{
    QCheckBox::focusInEvent(e);
    handleFocusIn(e);
}

void DBCheckBox::focusOutEvent(QFocusEvent *e)
{
    QCheckBox::focusOutEvent(e);
    handleFocusOut(e);
}

} // namespace platform::controls
