#include "slip/CheckDigits.h"

#include "core/Errors.h"

namespace platform::slip {

namespace {

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int digitAt(QStringView s, qsizetype i)
{
    return s[i].unicode() - u'0';
}

// The first day of the factor's count (factor 0) and the first due date of its first cycle.
QDate factorBase()
{
    return QDate(1997, 10, 7);
}
QDate firstFactorDate()
{
    return QDate(2000, 7, 3);
}

} // namespace

QString onlyDigits(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

int mod10Digit(QStringView digits)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits[i];
        if (c < u'0' || c > u'9')
            continue;
        const int p = (c.unicode() - u'0') * weight;
        sum += p / 10 + p % 10;
        weight = weight == 2 ? 1 : 2;
    }
    const int r = sum % 10;
    return r == 0 ? 0 : 10 - r;
}

int mod11Value(QStringView digits, int maxWeight, int *sumOut)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits[i];
        if (c < u'0' || c > u'9')
            continue;
        sum += (c.unicode() - u'0') * weight;
        weight = weight >= maxWeight ? 2 : weight + 1;
    }
    if (sumOut)
        *sumOut = sum;
    return 11 - sum % 11;
}

int barcodeCheckDigit(QStringView barcodeWithoutDigit)
{
    const int v = mod11Value(barcodeWithoutDigit, 9);
    return v >= 10 ? 1 : v;
}

bool isValidBarcode(QStringView barcode)
{
    if (barcode.size() != 44 || !allDigits(barcode))
        return false;
    const QString without = barcode.left(4).toString() + barcode.mid(5).toString();
    return digitAt(barcode, 4) == barcodeCheckDigit(without);
}

bool isValidTypedLine(QStringView line)
{
    if (line.size() != 47 || !allDigits(line))
        return false;
    return digitAt(line, 9) == mod10Digit(line.mid(0, 9)) && digitAt(line, 20) == mod10Digit(line.mid(10, 10)) &&
           digitAt(line, 31) == mod10Digit(line.mid(21, 10));
}

bool isValidTypedLineWithGeneralDigit(QStringView line)
{
    if (!isValidTypedLine(line))
        return false;
    return isValidBarcode(barcodeFromTypedLine(line));
}

QString typedLineFromBarcode(QStringView barcode)
{
    const QString b = barcode.toString();
    if (b.size() != 44 || !allDigits(b))
        throw Exception(QStringLiteral("Código de barras inválido: \"%1\" não tem 44 dígitos").arg(b));
    const QString f1 = b.mid(0, 4) + b.mid(19, 5);
    const QString f2 = b.mid(24, 10);
    const QString f3 = b.mid(34, 10);
    return f1 + QString::number(mod10Digit(f1)) + f2 + QString::number(mod10Digit(f2)) + f3 +
           QString::number(mod10Digit(f3)) + b.mid(4, 1) + b.mid(5, 14);
}

QString barcodeFromTypedLine(QStringView line)
{
    for (QChar c : line)
        if ((c < u'0' || c > u'9') && c != u'.' && c != u' ')
            throw Exception(QStringLiteral("Linha digitável inválida: \"%1\"").arg(line.toString()));
    const QString l = onlyDigits(line);
    if (l.size() != 47)
        throw Exception(QStringLiteral("Linha digitável inválida: \"%1\" não tem 47 dígitos").arg(line.toString()));
    return l.mid(0, 4) + l.mid(32, 1) + l.mid(33, 14) + l.mid(4, 5) + l.mid(10, 10) + l.mid(21, 10);
}

QString formatTypedLine(QStringView line)
{
    const QString l = line.toString();
    if (l.size() != 47 || !allDigits(l))
        throw Exception(QStringLiteral("Linha digitável inválida: \"%1\" não tem 47 dígitos").arg(l));
    return l.mid(0, 5) + u'.' + l.mid(5, 5) + u' ' + l.mid(10, 5) + u'.' + l.mid(15, 6) + u' ' + l.mid(21, 5) + u'.' +
           l.mid(26, 6) + u' ' + l.mid(32, 1) + u' ' + l.mid(33, 14);
}

int dueDateFactor(const QDate &dueDate)
{
    if (!dueDate.isValid())
        throw Exception(QStringLiteral("Data de vencimento inválida"));
    if (dueDate < firstFactorDate())
        throw Exception(QStringLiteral("Data de vencimento %1 anterior a 03/07/2000: não há fator de vencimento para ela")
                            .arg(dueDate.toString(QStringLiteral("dd/MM/yyyy"))));
    const qint64 days = factorBase().daysTo(dueDate);
    return int((days - 1000) % 9000) + 1000;
}

QString valueField(qint64 cents)
{
    if (cents < 1 || cents > 9999999999LL)
        throw Exception(QStringLiteral("Valor do documento fora do que o código de barras comporta (de 0,01 a "
                                       "99.999.999,99)"));
    return QStringLiteral("%1").arg(cents, 10, 10, QChar(u'0'));
}

} // namespace platform::slip
