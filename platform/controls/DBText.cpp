/*
 * Fills the caption from the bound field at each refresh, blank without a field; nothing is
 * written back.
 */
#include "controls/DBText.h"

namespace platform::controls {

DBText::DBText(QWidget *parent, const QString &name) : Caption(parent), DataControl(this)
{
    if (!name.isEmpty())
        setObjectName(name);
}

void DBText::showField(db::Field *field)
{
    setText(field ? field->displayText() : QString());
}

} // namespace platform::controls
