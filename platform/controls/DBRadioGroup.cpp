/*
 * Keeps a grid of radio buttons in step with one dataset field, or serves as a plain choice when
 * unbound. A click goes through changeAndWrite to writeField, which stores the checked button's
 * value; a field shown again comes back through showField, which checks the button whose value
 * equals the field's text. A button's id in the group is its index in the captions, so values,
 * turned-off choices and buttons share one numbering.
 */
#include "controls/DBRadioGroup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRadioButton>

namespace platform::controls {

DBRadioGroup::DBRadioGroup(const QString &caption, QWidget *parent, const QString &name)
    : QGroupBox(caption, parent), DataControl(this)
{
    if (!name.isEmpty())
        setObjectName(name);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QGridLayout(this);
    // idClicked follows clicks, not setChecked, so showing a field's value does not come back as a
    // user change.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) { changeAndWrite(); });
}

void DBRadioGroup::setItems(const QStringList &captions)
{
    m_items = captions;
    rebuild();
}

void DBRadioGroup::setValues(const QStringList &values)
{
    m_values = values;
    refresh();
}

void DBRadioGroup::setColumns(int n)
{
    m_columns = qMax(1, n);
    rebuild();
}

void DBRadioGroup::rebuild()
{
    const int current = itemIndex();
    for (QRadioButton *b : m_buttons) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    // Rounded up, and filled column by column: 5 captions in 2 columns give 3 rows, so index 3
    // lands in row 0 of column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_") + QString::number(i));
        b->installEventFilter(this);
        b->setEnabled((m_editable || !isBound()) && !m_itemsOff.contains(i));
        m_group->addButton(b, i);
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        m_buttons << b;
    }
    setFocusProxy(m_buttons.isEmpty() ? nullptr : m_buttons.first());
    // A bound group takes its choice from the field again; an unbound one gets its old index back,
    // or no choice when the new captions are fewer.
    if (isBound())
        refresh();
    else
        setItemIndex(current);
}

QRadioButton *DBRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

int DBRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void DBRadioGroup::setItemIndex(int index)
{
    const QSignalBlocker block(m_group);
    if (QRadioButton *b = button(index)) {
        b->setChecked(true);
        setFocusProxy(b);
    } else if (QAbstractButton *c = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that one step.
        m_group->setExclusive(false);
        c->setChecked(false);
        m_group->setExclusive(true);
    }
}

QString DBRadioGroup::valueAt(int index) const
{
    if (index < 0)
        return {};
    // A values list shorter than the captions is completed by them: with captions A, B, C and
    // values 1, 2, index 2 gives "C".
    if (index < m_values.size())
        return m_values[index];
    return index < m_items.size() ? m_items[index] : QString();
}

QString DBRadioGroup::value() const
{
    return valueAt(itemIndex());
}

void DBRadioGroup::showField(db::Field *field)
{
    int index = -1;
    if (field && !field->isNull()) {
        const QString v = field->asString();
        for (int i = 0; i < m_items.size(); ++i)
            if (valueAt(i) == v) {
                // With duplicate values the first one wins; a null or unmatched value leaves no
                // button checked.
                index = i;
                break;
            }
    }
    setItemIndex(index);
}

void DBRadioGroup::writeField(db::Field &field)
{
    field.setValue(value());
}

void DBRadioGroup::setEditable(bool editable)
{
    m_editable = editable;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled((editable || !isBound()) && !m_itemsOff.contains(i));
}

void DBRadioGroup::setItemEnabled(int index, bool on)
{
    if (on)
        m_itemsOff.remove(index);
    else
        m_itemsOff.insert(index);
    if (QRadioButton *b = button(index))
        b->setEnabled((m_editable || !isBound()) && on);
}

bool DBRadioGroup::eventFilter(QObject *watched, QEvent *e)
{
    // The group is entered and left as one control, whichever button has the focus.
    if (e->type() == QEvent::FocusIn) {
        handleFocusIn(static_cast<QFocusEvent *>(e));
    } else if (e->type() == QEvent::FocusOut) {
        QWidget *to = QApplication::focusWidget();
        // Moving between two buttons of the group is not leaving it, so neither the write nor the
        // exit handler runs.
        if (!(to && isAncestorOf(to)))
            handleFocusOut(static_cast<QFocusEvent *>(e));
    }
    return QGroupBox::eventFilter(watched, e);
}

} // namespace platform::controls
