#pragma once
// A caption that shows a field's display text (measured as `Caption` measures its texts).
#include "controls/Caption.h"
#include "controls/DataControl.h"

namespace platform::controls {

class DBText : public Caption, public DataControl {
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
