#include "core/Format.h"

#include "core/DateTime.h"

#include <QMetaType>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// A non-negative value as decimal digits: `digits` without leading zeros ("" for zero) before
// the point and exactly `decimals` digits after it.
struct Digits {
    QString integer;
    QString fraction;
    bool isZero() const
    {
        for (QChar c : integer)
            if (c != u'0')
                return false;
        for (QChar c : fraction)
            if (c != u'0')
                return false;
        return true;
    }
};

// |value| taken to 15 significant digits, then rounded half away from zero to `decimals`.
Digits toDigits(double value, int decimals)
{
    Digits out;
    value = std::fabs(value);
    if (value == 0.0) {
        out.fraction = QString(decimals, u'0');
        return out;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value); // d.dddddddddddddde+XX
    QString digits;
    int exp = 0;
    {
        const QString s = QString::fromLatin1(buf);
        const int e = int(s.indexOf(u'e'));
        digits = s.left(e).remove(u'.');
        exp = s.mid(e + 1).toInt();
    }
    // value = 0.digits * 10^(exp + 1): the point sits after `pointAt` digits.
    int pointAt = exp + 1;
    const int keep = pointAt + decimals; // digits kept after rounding
    if (keep < 0) {
        out.fraction = QString(decimals, u'0');
        return out;
    }
    if (keep < digits.size()) {
        const bool up = digits.at(keep) >= u'5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == u'9') {
                    digits[i] = u'0';
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0) {
                digits.prepend(u'1');
                ++pointAt;
            }
        }
    }
    // Place the point.
    if (pointAt <= 0) {
        digits = QString(-pointAt, u'0') + digits;
        pointAt = 0;
    }
    while (digits.size() < pointAt + decimals)
        digits.append(u'0');
    out.integer = digits.left(pointAt);
    out.fraction = digits.mid(pointAt, decimals);
    int lead = 0;
    while (lead < out.integer.size() && out.integer[lead] == u'0')
        ++lead;
    out.integer = out.integer.mid(lead);
    return out;
}

QStringList splitSections(const QString &format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

struct SectionInfo {
    int intSlots = 0;
    int forcedInt = 0; // integer digits always written
    int fracSlots = 0;
    int forcedFrac = 0; // fraction digits always written
    bool thousands = false;
    bool hasPlaceholder = false;
};

SectionInfo analyse(const QString &section)
{
    SectionInfo s;
    QChar quote;
    bool afterPoint = false;
    int firstZero = -1;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            s.hasPlaceholder = true;
            if (afterPoint) {
                ++s.fracSlots;
                if (c == u'0')
                    s.forcedFrac = s.fracSlots;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = s.intSlots;
                ++s.intSlots;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            s.thousands = true;
        }
    }
    s.forcedInt = firstZero < 0 ? 0 : s.intSlots - firstZero;
    return s;
}

QString applySection(const QString &section, const SectionInfo &info, const Digits &d, bool minus)
{
    QString out;
    // Written a character at a time: room for the mask, the digits and their separators at once.
    out.reserve(section.size() + d.integer.size() + d.fraction.size() + d.integer.size() / 3 + 2);
    if (minus)
        out += u'-';
    QString p = d.integer;
    if (p.size() < info.forcedInt)
        p = QString(info.forcedInt - p.size(), u'0') + p;
    int fracEmit = info.forcedFrac;
    for (int i = int(d.fraction.size()) - 1; i >= fracEmit; --i)
        if (d.fraction[i] != u'0') {
            fracEmit = i + 1;
            break;
        }
    const int len = int(p.size());
    auto emitDigit = [&](int j) {
        out += p[j];
        const int right = len - 1 - j;
        if (info.thousands && right > 0 && right % 3 == 0)
            out += kThousandSeparator;
    };
    QChar quote;
    bool afterPoint = false;
    bool integerDone = info.intSlots == 0 && len == 0;
    int intSlot = 0, fracSlot = 0;
    auto flushIntegerWithoutSlots = [&] {
        // A format without integer placeholders still shows the integer digits.
        if (!integerDone && info.intSlots == 0) {
            for (int j = 0; j < len; ++j)
                emitDigit(j);
            integerDone = true;
        }
    };
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if ((c == u'0' || c == u'#') && !afterPoint) {
            const int j = intSlot - (info.intSlots - len);
            if (intSlot == 0 && len > info.intSlots) {
                for (int k = 0; k <= len - info.intSlots; ++k)
                    emitDigit(k);
            } else if (j >= 0) {
                emitDigit(j);
            }
            ++intSlot;
        } else if (c == u'0' || c == u'#') {
            if (fracSlot < fracEmit)
                out += d.fraction[fracSlot];
            ++fracSlot;
        } else if (c == u'.') {
            if (!afterPoint) {
                flushIntegerWithoutSlots();
                afterPoint = true;
                if (fracEmit > 0)
                    out += kDecimalSeparator;
            }
        } else if (c == u',') {
            // grouping flag only
        } else {
            out += c;
        }
    }
    if (!afterPoint)
        flushIntegerWithoutSlots();
    return out;
}

// Digits of |value| rounded half away from zero to `decimals`, all of them exact.
Digits toDigits(const Decimal &value, int decimals)
{
    const Decimal r =
        decimals >= value.scale() ? value.abs() : value.abs().rounded(decimals, Rounding::HalfAwayFromZero);
    const QString text = r.toString();
    const qsizetype point = text.indexOf(u'.');
    Digits out;
    out.integer = point < 0 ? text : text.left(point);
    if (out.integer == QLatin1String("0"))
        out.integer.clear();
    out.fraction = point < 0 ? QString() : text.mid(point + 1);
    out.fraction += QString(decimals - out.fraction.size(), u'0');
    return out;
}

// Writes a number by its format sections; `digits(n)` gives its magnitude rounded to n decimals.
template <typename DigitsOf>
QString formatSections(const QStringList &sections, bool negative, DigitsOf digits)
{
    const SectionInfo first = analyse(sections.first());
    const Digits rounded = digits(first.fracSlots);
    if (rounded.isZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        const SectionInfo zero = analyse(sections[2]);
        return applySection(sections[2], zero, toDigits(0.0, zero.fracSlots), false);
    }
    if (negative && !rounded.isZero() && sections.size() >= 2 && !sections[1].isEmpty()) {
        const SectionInfo neg = analyse(sections[1]);
        return applySection(sections[1], neg, digits(neg.fracSlots), false);
    }
    return applySection(sections.first(), first, rounded, negative && !rounded.isZero());
}

const char *const kMonthShort[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
const char *const kMonthLong[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char *const kDayShort[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char *const kDayLong[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                "quinta-feira", "sexta-feira",   "sábado"};

QString two(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

QString floatToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString s = QString::number(value, 'g', 15);
    s.replace(u'.', kDecimalSeparator);
    s.replace(u'e', u'E');
    return s;
}

QString formatFloat(const QString &format, double value)
{
    if (std::isnan(value) || std::isinf(value))
        return floatToText(value);
    const QStringList sections = splitSections(format);
    if (sections.first().isEmpty())
        return floatToText(value);
    return formatSections(sections, value < 0, [value](int decimals) { return toDigits(value, decimals); });
}

QString formatDecimal(const QString &format, const Decimal &value)
{
    const QStringList sections = splitSections(format);
    if (sections.first().isEmpty())
        return decimalToText(value);
    return formatSections(sections, value.sign() < 0, [&value](int decimals) { return toDigits(value, decimals); });
}

QString formatCurrency(const QString &format, Currency value)
{
    return formatDecimal(format, Decimal(value));
}

QString formatNumber(const QString &format, const QVariant &number)
{
    if (isDecimal(number))
        return formatDecimal(format, number.value<Decimal>());
    switch (number.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort: return formatDecimal(format, Decimal(number.toLongLong()));
    default: return formatFloat(format, number.toDouble());
    }
}

QString decimalToText(const Decimal &value)
{
    QString s = value.toShortString();
    s.replace(u'.', kDecimalSeparator);
    return s;
}

QString currencyToText(Currency value)
{
    return decimalToText(Decimal(value));
}

QString formatDateTime(const QString &format, const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QString fmt = format.isEmpty() ? QStringLiteral("c") : format;
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool lastWasHour = false;
    const int n = int(fmt.size());
    int i = 0;
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && fmt[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = fmt[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            const int end = int(fmt.indexOf(c, i + 1));
            const int stop = end < 0 ? n : end;
            out += fmt.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        int len = 1;
        if (lc == u'c') {
            out += formatDateTime(shortDateFormat(), value);
            if (time != QTime(0, 0))
                out += u' ' + formatDateTime(QStringLiteral("hh:nn:ss"), value);
            lastWasHour = false;
        } else if (lc == u'd') {
            len = run(u'd');
            switch (len) {
            case 1: out += QString::number(date.day()); break;
            case 2: out += two(date.day()); break;
            case 3: out += QString::fromUtf8(kDayShort[date.dayOfWeek() % 7]); break;
            case 4: out += QString::fromUtf8(kDayLong[date.dayOfWeek() % 7]); break;
            case 5: out += formatDateTime(shortDateFormat(), value); break;
            default:
                len = qMin(len, 6);
                out += formatDateTime(QStringLiteral("dddd', 'd' de 'mmmm' de 'yyyy"), value);
                break;
            }
            lastWasHour = false;
        } else if (lc == u'm') {
            len = qMin(run(u'm'), 4);
            if (lastWasHour && len <= 2) {
                out += len == 1 ? QString::number(time.minute()) : two(time.minute());
            } else {
                switch (len) {
                case 1: out += QString::number(date.month()); break;
                case 2: out += two(date.month()); break;
                case 3: out += QString::fromUtf8(kMonthShort[date.month() - 1]); break;
                default: out += QString::fromUtf8(kMonthLong[date.month() - 1]); break;
                }
            }
            lastWasHour = false;
        } else if (lc == u'y') {
            len = run(u'y');
            out += len <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, u'0');
            lastWasHour = false;
        } else if (lc == u'h') {
            len = qMin(run(u'h'), 2);
            out += len == 1 ? QString::number(time.hour()) : two(time.hour());
            lastWasHour = true;
        } else if (lc == u'n') {
            len = qMin(run(u'n'), 2);
            out += len == 1 ? QString::number(time.minute()) : two(time.minute());
            lastWasHour = false;
        } else if (lc == u's') {
            len = qMin(run(u's'), 2);
            out += len == 1 ? QString::number(time.second()) : two(time.second());
            lastWasHour = false;
        } else if (lc == u'z') {
            len = run(u'z');
            out += len >= 3 ? QString::number(time.msec()).rightJustified(3, u'0') : QString::number(time.msec());
            lastWasHour = false;
        } else if (lc == u't') {
            len = qMin(run(u't'), 2);
            out += formatDateTime(len == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"), value);
            lastWasHour = false;
        } else {
            // separators and any other character stand as they are; an hour stays "last"
            // across them so that "hh:mm" reads minutes
            out += c;
        }
        i += len;
    }
    return out;
}

namespace {

// A number typed the plant's way in C form ("1.234,56" gives "1234.56"); empty when it is not one.
QString plainNumber(const QString &text)
{
    QString s = text.trimmed();
    s.remove(kThousandSeparator);
    if (s.count(kDecimalSeparator) > 1)
        return {};
    s.replace(kDecimalSeparator, u'.');
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(s).hasMatch() ? s : QString();
}

} // namespace

bool textToFloat(const QString &text, double &value)
{
    const QString s = plainNumber(text);
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (s.isEmpty() || !ok)
        return false;
    value = v;
    return true;
}

bool textToCurrency(const QString &text, Currency &value)
{
    const QString s = plainNumber(text);
    return !s.isEmpty() && Currency::parse(s, value);
}

bool textToDecimal(const QString &text, Decimal &value)
{
    const QString s = plainNumber(text);
    return !s.isEmpty() && Decimal::parse(s, value);
}

bool textToDateTime(const QString &text, QDateTime &value)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return false;
    QTime t(0, 0);
    if (!m.captured(4).isEmpty()) {
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!t.isValid())
            return false;
    }
    value = makeDateTime(d, t);
    return true;
}

} // namespace platform
