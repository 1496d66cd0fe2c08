#pragma once
// A data-aware spin edit: a whole number between bounds, changed with the arrows, the arrow
// keys or typing; each change goes into the field at once. A null field shows an empty box.
#include "controls/DataControl.h"

#include <QSpinBox>

#include <optional>

namespace platform::controls {

class DBSpinEdit : public QSpinBox, public DataControl {
    Q_OBJECT
public:
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;
    explicit DBSpinEdit(QWidget *parent = nullptr, const QString &name = {});

    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    void setBounds(int minValue, int maxValue);
    // The value shown; nothing while the box is empty.
    std::optional<int> currentValue() const;

protected:
    void showField(db::Field *field) override;
    void writeField(db::Field &field) override;
    void setEditable(bool editable) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showValue(std::optional<int> v);
    int m_min = 0;
    int m_max = 100;
    bool m_empty = false;
    bool m_showing = false;
};

} // namespace platform::controls
