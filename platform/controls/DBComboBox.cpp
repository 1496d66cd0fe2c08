/*
 * Binds two kinds of combo box to a data field. The first offers fixed texts, each optionally
 * paired by position with the value to store; the second lists the rows of another dataset and
 * stores the key of the chosen one. In both, showField selects the entry matching the field and
 * writeField stores the choice. While code fills a list or moves its selection, m_showing is
 * raised so that the signal handlers do not take this for a user's edit. In the lookup box an
 * item's index is also the index of its key in m_keys and of its dataset row.
 */
#include "controls/DBComboBox.h"

#include "ui/Guard.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace platform::controls {

// ---- DBComboBox -----------------------------------------------------------------------------

DBComboBox::DBComboBox(QWidget *parent, const QString &name) : QComboBox(parent), DataControl(this)
{
    if (!name.isEmpty())
        setObjectName(name);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (!m_showing)
            changeAndWrite();
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &) {
        // Typing only begins the change and writes nothing yet. The focus test leaves out text
        // that changes while the user is elsewhere.
        if (!m_showing && isEditable() && lineEdit() && lineEdit()->hasFocus())
            beginChange();
    });
}

void DBComboBox::setItems(const QStringList &texts)
{
    m_items = texts;
    m_showing = true;
    clear();
    addItems(texts);
    m_showing = false;
    // Clearing the items lost the selection, so it is found again from the field.
    refresh();
}

void DBComboBox::setValues(const QStringList &values)
{
    m_values = values;
    refresh();
}

QString DBComboBox::value() const
{
    const int i = currentIndex();
    // Text typed into an editable box is returned as it stands when it differs from the current
    // item. With items "Open", "Closed" and values "A", "F", choosing "Closed" gives "F", while
    // typing "Other" gives "Other".
    if (isEditable() && (i < 0 || itemText(i) != currentText()))
        return currentText();
    if (i < 0)
        return {};
    // Items beyond the end of m_values stand for themselves.
    return i < m_values.size() ? m_values[i] : itemText(i);
}

void DBComboBox::showField(db::Field *field)
{
    m_showing = true;
    int index = -1;
    const QString v = field && !field->isNull() ? field->asString() : QString();
    if (!v.isEmpty())
        for (int i = 0; i < count(); ++i)
            if ((i < m_values.size() ? m_values[i] : itemText(i)) == v) {
                index = i;
                break;
            }
    setCurrentIndex(index);
    // Must follow setCurrentIndex, which empties the edit line for index -1; a value not in the
    // list thus stays visible.
    if (isEditable() && index < 0)
        setEditText(v);
    m_showing = false;
}

void DBComboBox::writeField(db::Field &field)
{
    field.setValue(value());
}

void DBComboBox::setEditable(bool)
{
    // A choice that cannot be written is undone when made (the box stays enabled).
}

void DBComboBox::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    handleFocusIn(e);
}

void DBComboBox::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    handleFocusOut(e);
}

// ---- DBLookupComboBox -------------------------------------------------------------------------

DBLookupComboBox::DBLookupComboBox(QWidget *parent, const QString &name) : QComboBox(parent), DataControl(this)
{
    if (!name.isEmpty())
        setObjectName(name);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_showing)
            picked(index);
    });
}

db::Dataset *DBLookupComboBox::listDataset() const
{
    return m_listSource ? m_listSource->dataSet() : nullptr;
}

void DBLookupComboBox::setListSource(db::DataSource *source)
{
    // Without this, the former source would go on reloading the list.
    if (m_listLink)
        disconnect(m_listLink);
    m_listSource = source;
    if (source)
        m_listLink = connect(source, &db::DataSource::changed, this, [this] {
            db::Dataset *ds = listDataset();
            // Rows come and go with opening, closing and refreshing; a scroll needs no reload.
            if (!ds || !ds->active() || ds->recordCount() != int(m_keys.size()))
                reloadList();
        });
    reloadList();
}

void DBLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    reloadList();
}

void DBLookupComboBox::setListField(const QString &names)
{
    m_listField = names;
    reloadList();
}

void DBLookupComboBox::reloadList()
{
    m_showing = true;
    clear();
    m_keys.clear();
    db::Dataset *ds = listDataset();
    // With no open dataset, no key name or an unknown field the list stays empty.
    db::Field *key = ds && ds->active() && !m_keyField.isEmpty() ? ds->findField(m_keyField) : nullptr;
    // Of several names only the first is shown: "nome;cidade" lists nome. Without a list field the
    // key itself is shown.
    const QString shownName = m_listField.isEmpty() ? m_keyField : m_listField.section(u';', 0, 0).trimmed();
    db::Field *shown = key ? ds->findField(shownName) : nullptr;
    if (key && shown) {
        for (int r = 0; r < ds->recordCount(); ++r) {
            m_keys << ds->valueAt(r, *key);
            addItem(ds->displayTextAt(r, *shown));
        }
    }
    m_showing = false;
    // The rebuilt list has to be positioned again: from the field when bound, else from the key
    // kept in m_key.
    if (isBound())
        refresh();
    else
        selectKey(m_key);
}

void DBLookupComboBox::selectKey(const QVariant &key)
{
    m_showing = true;
    int index = -1;
    // Keys are compared by their text, so the variants need not be of the same type. The first
    // match wins, and a null or unlisted key leaves nothing selected.
    if (!key.isNull())
        for (int i = 0; i < m_keys.size(); ++i)
            if (db::variantToText(m_keys[i]) == db::variantToText(key)) {
                index = i;
                break;
            }
    setCurrentIndex(index);
    m_showing = false;
}

QVariant DBLookupComboBox::keyValue() const
{
    if (isBound())
        if (db::Field *f = field())
            return f->value();
    return m_key;
}

void DBLookupComboBox::setKeyValue(const QVariant &key)
{
    if (isBound()) {
        if (db::Field *f = field())
            f->setValue(key);
        return;
    }
    m_key = key;
    selectKey(key);
}

// Selects an entry other than the field's own key without writing the field. The field's value is
// remembered beside it, and showField keeps the override while that value stands: with 5 in the
// field and 9 shown, a refresh keeps 9, but once the field holds 6, 6 is selected and the override
// ends. On an unbound box only the selection moves; m_key is untouched.
void DBLookupComboBox::showKey(const QVariant &key)
{
    db::Field *f = isBound() ? field() : nullptr;
    m_keyShown = f != nullptr;
    m_shownKey = key;
    m_fieldShown = f ? f->value() : QVariant();
    selectKey(key);
}

// The key of the selected entry, which during a showKey override differs from keyValue.
QVariant DBLookupComboBox::shownKey() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_keys.size() ? m_keys[i] : QVariant();
}

void DBLookupComboBox::picked(int index)
{
    if (index < 0 || index >= m_keys.size())
        return;
    // The user's choice ends an override; otherwise a refresh with the field unchanged would
    // select the overriding key again.
    m_keyShown = false;
    // The list dataset follows the choice before onChange or the write runs. Record numbers start
    // at 1 and indexes at 0, so item 0 is record 1.
    if (db::Dataset *ds = listDataset())
        if (ds->active() && index < ds->recordCount() && ds->currentIndex() != index)
            ds->setRecNo(index + 1);
    if (!isBound()) {
        m_key = m_keys[index];
        if (onChange)
            ui::guarded([this] { onChange(this); });
        return;
    }
    // Set before changeAndWrite because writeField takes the value from m_key.
    m_key = m_keys[index];
    changeAndWrite();
}

void DBLookupComboBox::showField(db::Field *field)
{
    const QVariant v = field ? field->value() : QVariant();
    if (m_keyShown && field && db::variantToText(v) == db::variantToText(m_fieldShown)) {
        selectKey(m_shownKey);
        return;
    }
    m_keyShown = false;
    selectKey(v);
}

void DBLookupComboBox::writeField(db::Field &field)
{
    field.setValue(m_key);
}

void DBLookupComboBox::setEditable(bool)
{
    // A choice that cannot be written is undone when made (the box stays enabled).
}

void DBLookupComboBox::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    handleFocusIn(e);
}

void DBLookupComboBox::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    handleFocusOut(e);
}

} // namespace platform::controls
