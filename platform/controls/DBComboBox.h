#pragma once
// Data-aware combo boxes. `DBComboBox` offers fixed items and stores the chosen item's value
// (the item's text when no values are given, or the typed text in an editable box).
// `DBLookupComboBox` offers the rows of a list dataset and stores the key of the chosen row;
// the list dataset's cursor follows the choice.
#include "controls/DataControl.h"

#include <QComboBox>
#include <QStringList>

namespace platform::controls {

class DBComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;
    explicit DBComboBox(QWidget *parent = nullptr, const QString &name = {});

    QStringList items() const { return m_items; }
    void setItems(const QStringList &texts);
    QStringList values() const { return m_values; }
    void setValues(const QStringList &values);
    QString value() const;

protected:
    void showField(db::Field *field) override;
    void writeField(db::Field &field) override;
    void setEditable(bool editable) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    QStringList m_items, m_values;
    bool m_showing = false;
};

class DBLookupComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;
    explicit DBLookupComboBox(QWidget *parent = nullptr, const QString &name = {});

    db::DataSource *listSource() const { return m_listSource; }
    void setListSource(db::DataSource *source);
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &name);
    // One or more field names separated by ';'; the first is the text shown.
    QString listField() const { return m_listField; }
    void setListField(const QString &names);

    // The key of the chosen row (Null when none).
    QVariant keyValue() const;
    void setKeyValue(const QVariant &key);
    // Re-reads the rows of the list dataset.
    void reloadList();
    // Shows the row of `key` without writing it to the field; the field's own value shows again
    // when it changes or the user picks a row.
    void showKey(const QVariant &key);
    // The key of the row shown (Null when none).
    QVariant shownKey() const;

protected:
    void showField(db::Field *field) override;
    void writeField(db::Field &field) override;
    void setEditable(bool editable) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void picked(int index);
    void selectKey(const QVariant &key);
    db::Dataset *listDataset() const;
    QPointer<db::DataSource> m_listSource;
    QString m_keyField, m_listField;
    QList<QVariant> m_keys;
    QVariant m_key;
    bool m_showing = false;
    // A key shown in place of the field's value while the field keeps `m_fieldShown`.
    bool m_keyShown = false;
    QVariant m_shownKey, m_fieldShown;
    QMetaObject::Connection m_listLink;
};

} // namespace platform::controls
