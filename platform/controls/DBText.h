#pragma once
// A label that shows a field's display text.
#include "controls/DataControl.h"

#include <QLabel>

namespace platform::controls {

class DBText : public QLabel, public DataControl {
    Q_OBJECT
public:
    using DataControl::isReadOnly;
    using DataControl::setReadOnly;
    explicit DBText(QWidget *parent = nullptr, const QString &name = {});

protected:
    void showField(db::Field *field) override;
    void writeField(db::Field &) override {}
    void setEditable(bool) override {}
};

} // namespace platform::controls
