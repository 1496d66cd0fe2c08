#include "controls/DBNumericEdit.h"

#include "core/Errors.h"
#include "core/Format.h"

#include <QKeyEvent>

namespace platform::controls {

DBNumericEdit::DBNumericEdit(QWidget *parent, const QString &name) : LineEditControl(parent, name)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!isBound())
            m_value = parse(text());
    });
}

void DBNumericEdit::setDecimals(int d)
{
    m_decimals = qMax(0, d);
    refresh();
    reformatUnbound();
}

void DBNumericEdit::setDisplayFormat(const QString &f)
{
    m_displayFormat = f;
    refresh();
    reformatUnbound();
}

QString DBNumericEdit::effectiveFormat() const
{
    if (!m_displayFormat.isEmpty())
        return m_displayFormat;
    return m_decimals > 0 ? QStringLiteral("#,##0.") + QString(m_decimals, u'0') : QStringLiteral("#,##0");
}

double DBNumericEdit::rounded(double v) const
{
    double r = v;
    textToFloat(formatFloat(m_decimals > 0 ? QStringLiteral("0.") + QString(m_decimals, u'0') : QStringLiteral("0"), v),
                r);
    return r;
}

std::optional<double> DBNumericEdit::parse(const QString &t) const
{
    if (t.trimmed().isEmpty())
        return std::nullopt;
    double v = 0;
    if (!textToFloat(t, v))
        throw Exception(QStringLiteral("'%1' is not a valid floating point value").arg(t.trimmed()));
    return rounded(v);
}

std::optional<double> DBNumericEdit::value() const
{
    if (isBound()) {
        if (hasPendingChange())
            return parse(text());
        db::Field *f = field();
        if (!f || f->isNull())
            return std::nullopt;
        return f->asFloat();
    }
    return m_value;
}

void DBNumericEdit::setValue(std::optional<double> v)
{
    if (isBound()) {
        if (db::Field *f = field())
            f->setValue(v ? QVariant(rounded(*v)) : QVariant());
        return;
    }
    m_value = v ? std::optional<double>(rounded(*v)) : std::nullopt;
    reformatUnbound();
}

void DBNumericEdit::reformatUnbound()
{
    if (isBound())
        return;
    if (hasFocus())
        setShownText(m_value ? floatToText(*m_value) : QString());
    else
        setShownText(m_value ? formatFloat(effectiveFormat(), *m_value) : QString());
}

QString DBNumericEdit::fieldEditText(const db::Field &field) const
{
    return field.isNull() ? QString() : floatToText(field.asFloat());
}

QString DBNumericEdit::fieldDisplayText(const db::Field &field) const
{
    return field.isNull() ? QString() : formatFloat(effectiveFormat(), field.asFloat());
}

void DBNumericEdit::writeField(db::Field &field)
{
    const std::optional<double> v = parse(text());
    field.setValue(v ? QVariant(*v) : QVariant());
}

void DBNumericEdit::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    if (t.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = t.at(0);
        if (c == u'.' || c == u',') {
            // The keypad's point types the decimal comma.
            if (m_decimals > 0 && !text().contains(kDecimalSeparator) && !QLineEdit::isReadOnly()) {
                QKeyEvent comma(e->type(), Qt::Key_Comma, e->modifiers(), QString(kDecimalSeparator));
                QLineEdit::keyPressEvent(&comma);
            }
            return;
        }
        if (c.isPrint() && !c.isDigit() && c != u'-' && c != u'+')
            return; // only numbers
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace platform::controls
