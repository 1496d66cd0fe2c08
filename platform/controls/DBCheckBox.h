#pragma once
// A data-aware check box storing one text for checked and one for unchecked ("1"/"0", "S"/"N").
// Several texts separated by ';' all read as that state; the first one is written.
#include "controls/DataControl.h"

#include <QCheckBox>

namespace platform::controls {

class DBCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;
    explicit DBCheckBox(const QString &caption = {}, QWidget *parent = nullptr, const QString &name = {});

    QString valueChecked() const { return m_checked; }
    void setValueChecked(const QString &v);
    QString valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &v);

protected:
    void showField(db::Field *field) override;
    void writeField(db::Field &field) override;
    void setEditable(bool editable) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void nextCheckState() override;

private:
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
    bool m_editable = true;
};

} // namespace platform::controls
