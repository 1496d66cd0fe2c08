#pragma once
// A data-aware radio group: one caption per button and the value each stores (the captions
// themselves when no values are given). Used unbound, itemIndex() is the choice.
#include "controls/DataControl.h"

#include <QGroupBox>
#include <QSet>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace platform::controls {

class DBRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;
    explicit DBRadioGroup(const QString &caption = {}, QWidget *parent = nullptr, const QString &name = {});

    QStringList items() const { return m_items; }
    void setItems(const QStringList &captions);
    QStringList values() const { return m_values; }
    void setValues(const QStringList &values);
    int columns() const { return m_columns; }
    void setColumns(int n);

    int itemIndex() const;
    void setItemIndex(int index);
    // The stored value of the chosen button ("" when none is chosen).
    QString value() const;
    QRadioButton *button(int index) const;
    // One choice offered or not; the group's own enabling (read-only, the dataset's state)
    // keeps a choice turned off.
    void setItemEnabled(int index, bool on);
    bool isItemEnabled(int index) const { return !m_itemsOff.contains(index); }

protected:
    void showField(db::Field *field) override;
    void writeField(db::Field &field) override;
    void setEditable(bool editable) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void rebuild();
    QString valueAt(int index) const;
    QStringList m_items, m_values;
    int m_columns = 1;
    bool m_editable = true;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QList<QRadioButton *> m_buttons;
    QSet<int> m_itemsOff;
};

} // namespace platform::controls
