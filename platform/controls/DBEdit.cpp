#include "controls/DBEdit.h"

#include "controls/Menu.h"
#include "core/Errors.h"
#include "core/Format.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace platform::controls {

using db::Field;
using db::FieldType;

// ---- LineEditControl ----------------------------------------------------------------------

LineEditControl::LineEditControl(QWidget *parent, const QString &name) : QLineEdit(parent), DataControl(this)
{
    if (!name.isEmpty())
        setObjectName(name);
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
}

void LineEditControl::userEdited()
{
    if (m_settingText)
        return;
    beginChange();
}

void LineEditControl::setShownText(const QString &text)
{
    if (text == QLineEdit::text() && !text.isEmpty())
        return; // the same text: keep the cursor and the selection
    m_settingText = true;
    setText(text);
    if (!inputMask().isEmpty() && text.isEmpty())
        setCursorPosition(0);
    m_settingText = false;
}

QString LineEditControl::fieldEditText(const Field &field) const
{
    const QVariant v = field.value();
    if (v.isNull())
        return {};
    if (field.dataType() == FieldType::Float || field.dataType() == FieldType::BCD)
        return formatNumber(QString(), v);
    return field.asString();
}

QString LineEditControl::fieldDisplayText(const Field &field) const
{
    return field.displayText();
}

void LineEditControl::showField(Field *field)
{
    if (!field) {
        setShownText(QString());
        return;
    }
    setShownText(hasFocusNow() && canModify() ? fieldEditText(*field) : fieldDisplayText(*field));
}

void LineEditControl::setEditable(bool editable)
{
    QLineEdit::setReadOnly(!editable);
}

void LineEditControl::focusChanged(bool focused)
{
    const QString before = QLineEdit::displayText();
    if (isBound()) {
        if (!hasPendingChange())
            showField(field());
    } else {
        reformatUnbound();
    }
    // Entering a box whose text changed to the edit text selects it, ready to be typed over.
    if (focused && QLineEdit::displayText() != before)
        selectAll();
}

void LineEditControl::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    handleFocusIn(e);
}

void LineEditControl::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    handleFocusOut(e);
}

bool LineEditControl::event(QEvent *e)
{
    // A menu shortcut of the window comes before the box's own use of the key.
    if (e->type() == QEvent::ShortcutOverride && menuShortcutFor(this, static_cast<QKeyEvent *>(e))) {
        e->ignore();
        return true;
    }
    return QLineEdit::event(e);
}

// ---- EditMask -----------------------------------------------------------------------------

EditMask EditMask::parse(const QString &mask)
{
    EditMask m;
    if (mask.isEmpty())
        return m;
    // "mask;save;blank": the last two fields are found from the end, the mask may hold ';' escaped.
    QString body = mask;
    const QStringList parts = mask.split(u';');
    if (parts.size() >= 3 && parts[parts.size() - 1].size() <= 1 &&
        (parts[parts.size() - 2] == QLatin1String("0") || parts[parts.size() - 2] == QLatin1String("1"))) {
        m.saveLiterals = parts[parts.size() - 2] == QLatin1String("1");
        if (!parts.last().isEmpty())
            m.blank = parts.last().at(0);
        else
            m.blank = u' ';
        body = parts.mid(0, parts.size() - 2).join(u';');
    } else if (parts.size() == 2 && (parts[1] == QLatin1String("0") || parts[1] == QLatin1String("1"))) {
        m.saveLiterals = parts[1] == QLatin1String("1");
        body = parts[0];
    }
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case '!': break; // blanks kept at the end: nothing to do here
        case '>':
            if (i + 1 < body.size() && body[i + 1] == u'<') {
                out += u'!';
                ++i;
            } else
                out += u'>';
            break;
        case '<': out += u'<'; break;
        case '\\':
            if (i + 1 < body.size()) {
                out += u'\\';
                out += body[++i];
            }
            break;
        case 'L': out += u'A'; break;
        case 'l': out += u'a'; break;
        case 'A': out += u'N'; break;
        case 'a': out += u'n'; break;
        case 'C': out += u'X'; break;
        case 'c': out += u'x'; break;
        case '0': out += u'9'; break;
        case '9': out += u'0'; break;
        case '#': out += u'#'; break;
        case '_': out += u' '; break;
        default:
            // Characters Qt reads as mask characters are escaped to stay literals.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!\\").contains(c))
                out += u'\\';
            out += c;
            break;
        }
    }
    m.inputMask = out + u';' + m.blank;
    return m;
}

QString EditMask::valueOf(const QString &displayText) const
{
    if (inputMask.isEmpty())
        return displayText;
    // Walk the Qt mask: which positions take input and which are literals.
    const QString mask = inputMask.left(inputMask.lastIndexOf(u';'));
    QString typed, whole;
    int pos = 0;
    for (int i = 0; i < mask.size() && pos < displayText.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'>' || c == u'<' || c == u'!')
            continue;
        bool literal = false;
        if (c == u'\\') {
            ++i;
            literal = true;
        } else if (!QStringLiteral("AaNnXx90Dd#HhBb").contains(c)) {
            literal = true;
        }
        const QChar shown = displayText[pos++];
        if (literal) {
            whole += shown;
        } else if (shown != blank) {
            typed += shown;
            whole += shown;
        } else {
            whole += u' ';
        }
    }
    if (typed.trimmed().isEmpty())
        return {};
    return saveLiterals ? whole.trimmed() : typed;
}

// ---- DBEdit ---------------------------------------------------------------------------------

DBEdit::DBEdit(QWidget *parent, const QString &name) : LineEditControl(parent, name)
{
    connect(this, &QLineEdit::textEdited, this, [this] { applyCase(); });
}

void DBEdit::setCharCase(CharCase c)
{
    m_charCase = c;
    applyCase();
}

void DBEdit::applyCase()
{
    if (m_charCase == CharCase::Normal)
        return;
    const QString t = text();
    const QString conv = m_charCase == CharCase::UpperCase ? t.toUpper() : t.toLower();
    if (conv != t) {
        const int pos = cursorPosition();
        setShownText(conv);
        setCursorPosition(pos);
    }
}

void DBEdit::setMaxLengthSetting(int n)
{
    m_maxLength = n;
    relink();
}

void DBEdit::setEditMask(const QString &mask)
{
    m_editMask = mask;
    relink();
}

EditMask DBEdit::currentMask() const
{
    if (!m_editMask.isEmpty())
        return EditMask::parse(m_editMask);
    if (Field *f = field())
        return EditMask::parse(f->editMask());
    return {};
}

void DBEdit::applyMask()
{
    const EditMask m = currentMask();
    if (m.inputMask != m_appliedMask) {
        m_appliedMask = m.inputMask;
        setInputMask(m.inputMask);
    }
    int len = m_maxLength;
    if (len <= 0)
        if (Field *f = field())
            if (f->dataType() == FieldType::String && f->size() > 0)
                len = f->size();
    setMaxLength(len > 0 && m.inputMask.isEmpty() ? len : 32767);
}

void DBEdit::showField(Field *field)
{
    applyMask();
    LineEditControl::showField(field);
}

QString DBEdit::fieldEditText(const Field &field) const
{
    // A masked box shows the value in its mask.
    return LineEditControl::fieldEditText(field);
}

QString DBEdit::value() const
{
    const EditMask m = currentMask();
    QString v = m.inputMask.isEmpty() ? text() : m.valueOf(displayText());
    if (m_charCase == CharCase::UpperCase)
        v = v.toUpper();
    else if (m_charCase == CharCase::LowerCase)
        v = v.toLower();
    return v;
}

void DBEdit::writeField(Field &field)
{
    const QString v = value();
    if (v.trimmed().isEmpty() && field.dataType() != FieldType::String && field.dataType() != FieldType::Memo) {
        field.clear();
        return;
    }
    if (field.dataType() == FieldType::BCD) {
        Decimal d;
        if (!textToDecimal(v, d))
            throw Exception(QStringLiteral("'%1' não é um número válido").arg(v));
        field.setAsDecimal(d);
        return;
    }
    if (field.dataType() == FieldType::Float) {
        double d = 0;
        if (!textToFloat(v, d))
            throw Exception(QStringLiteral("'%1' não é um número válido").arg(v));
        field.setValue(d);
        return;
    }
    field.setValue(v);
}

} // namespace platform::controls
