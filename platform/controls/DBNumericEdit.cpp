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

Decimal DBNumericEdit::rounded(const Decimal &v) const
{
    return v.rounded(std::min(m_decimals, Decimal::kMaxScale), Rounding::HalfAwayFromZero);
}

std::optional<Decimal> DBNumericEdit::parse(const QString &t) const
{
    if (t.trimmed().isEmpty())
        return std::nullopt;
    Decimal v;
    if (!textToDecimal(t, v))
        throw Exception(QStringLiteral("'%1' não é um número válido").arg(t.trimmed()));
    return rounded(v);
}

std::optional<Decimal> DBNumericEdit::value() const
{
    if (isBound()) {
        if (hasPendingChange())
            return parse(text());
        db::Field *f = field();
        if (!f || f->isNull())
            return std::nullopt;
        return f->asDecimal();
    }
    return m_value;
}

Id DBNumericEdit::idValue() const
{
    const std::optional<Decimal> v = value();
    return v ? v->toInteger(Rounding::TowardZero) : 0;
}

void DBNumericEdit::setValue(std::optional<Decimal> v)
{
    if (isBound()) {
        if (db::Field *f = field())
            f->setValue(v ? toVariant(rounded(*v)) : QVariant());
        return;
    }
    m_value = v ? std::optional<Decimal>(rounded(*v)) : std::nullopt;
    reformatUnbound();
}

void DBNumericEdit::setValue(const QVariant &v)
{
    if (v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        setValue(std::optional<Decimal>());
    else
        setValue(std::optional<Decimal>(db::variantToDecimal(v)));
}

void DBNumericEdit::reformatUnbound()
{
    if (isBound())
        return;
    if (hasFocus())
        setShownText(m_value ? decimalToText(*m_value) : QString());
    else
        setShownText(m_value ? formatDecimal(effectiveFormat(), *m_value) : QString());
}

QString DBNumericEdit::fieldEditText(const db::Field &field) const
{
    if (field.isNull())
        return {};
    if (field.dataType() == db::FieldType::Float)
        return floatToText(field.asFloat());
    return decimalToText(field.asDecimal());
}

QString DBNumericEdit::fieldDisplayText(const db::Field &field) const
{
    if (field.isNull())
        return {};
    if (field.dataType() == db::FieldType::Float)
        return formatFloat(effectiveFormat(), field.asFloat());
    return formatDecimal(effectiveFormat(), field.asDecimal());
}

void DBNumericEdit::writeField(db::Field &field)
{
    const std::optional<Decimal> v = parse(text());
    field.setValue(v ? toVariant(*v) : QVariant());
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
