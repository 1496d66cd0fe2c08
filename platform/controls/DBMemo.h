#pragma once
// A multi-line data-aware text box. Enter makes a new line; Tab moves on.
#include "controls/DataControl.h"

#include <QPlainTextEdit>

namespace platform::controls {

class DBMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;
    explicit DBMemo(QWidget *parent = nullptr, const QString &name = {});

    // 0: no limit (the field's size for text fields).
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int n) { m_maxLength = n; }
    bool upperCase() const { return m_upper; }
    void setUpperCase(bool on) { m_upper = on; }

protected:
    void showField(db::Field *field) override;
    void writeField(db::Field &field) override;
    void setEditable(bool editable) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void userEdited();
    bool m_settingText = false;
    int m_maxLength = 0;
    bool m_upper = false;
};

} // namespace platform::controls
