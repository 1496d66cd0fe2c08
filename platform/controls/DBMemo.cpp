#include "controls/DBMemo.h"

#include "core/Errors.h"

#include <QFocusEvent>

namespace platform::controls {

DBMemo::DBMemo(QWidget *parent, const QString &name) : QPlainTextEdit(parent), DataControl(this)
{
    if (!name.isEmpty())
        setObjectName(name);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { userEdited(); });
}

void DBMemo::userEdited()
{
    if (m_settingText)
        return;
    if (!beginChange())
        return;
    int limit = m_maxLength;
    if (limit <= 0)
        if (db::Field *f = field())
            if (f->dataType() == db::FieldType::String && f->size() > 0)
                limit = f->size();
    QString t = toPlainText();
    QString fixed = m_upper ? t.toUpper() : t;
    if (limit > 0 && fixed.size() > limit)
        fixed.truncate(limit);
    if (fixed != t) {
        const int pos = qMin(textCursor().position(), int(fixed.size()));
        m_settingText = true;
        setPlainText(fixed);
        QTextCursor c = textCursor();
        c.setPosition(pos);
        setTextCursor(c);
        m_settingText = false;
    }
}

void DBMemo::showField(db::Field *field)
{
    // A text already shown is not set again: setting it remakes the whole document and its layout.
    const QString text = field ? field->asString() : QString();
    if (text == toPlainText())
        return;
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

void DBMemo::writeField(db::Field &field)
{
    field.setValue(toPlainText());
}

void DBMemo::setEditable(bool editable)
{
    QPlainTextEdit::setReadOnly(!editable);
}

void DBMemo::focusInEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusInEvent(e);
    handleFocusIn(e);
}

void DBMemo::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    handleFocusOut(e);
}

} // namespace platform::controls
