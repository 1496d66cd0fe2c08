#include "slip/Documento.h"

namespace platform::slip {

namespace {

int valor(QChar c)
{
    return c.unicode() - u'0';
}

// Check digit of the alphanumeric rule: weights 2 to 9 from the right over code - 48.
int digitoCnpj(QStringView base)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        soma += valor(base[i]) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

bool soDigitos(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString caracteresDocumento(const QString &texto)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        const QChar u = c.toUpper();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
            out += u;
    }
    return out;
}

QString DocumentoBoleto(const QString &texto)
{
    QString d = caracteresDocumento(texto);
    if (soDigitos(d)) {
        // as a number: leading zeros go, then the places are made up again
        qsizetype i = 0;
        while (i < d.size() - 1 && d[i] == u'0')
            ++i;
        d = d.mid(i);
        if (d.isEmpty())
            d = QStringLiteral("0");
    }
    return d.size() >= 15 ? d : QString(15 - d.size(), u'0') + d;
}

bool cnpjValido(const QString &texto)
{
    const QString d = caracteresDocumento(texto);
    if (d.size() != 14 || !soDigitos(QStringView(d).right(2)))
        return false;
    const int dv1 = digitoCnpj(QStringView(d).left(12));
    const int dv2 = digitoCnpj(QString(d.left(12) + QString::number(dv1)));
    return valor(d[12]) == dv1 && valor(d[13]) == dv2;
}

bool cpfValido(const QString &texto)
{
    const QString d = caracteresDocumento(texto);
    if (d.size() != 11 || !soDigitos(d))
        return false;
    auto dv = [&](int n) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += valor(d[i]) * (n + 1 - i);
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    return valor(d[9]) == dv(9) && valor(d[10]) == dv(10);
}

QString formataDocumento(const QString &texto, bool pessoaFisica)
{
    const QString d = caracteresDocumento(texto);
    if (d.isEmpty())
        return {};
    if (pessoaFisica || d.size() == 11) {
        const QString c = d.size() >= 11 ? d.right(11) : QString(11 - d.size(), u'0') + d;
        return c.mid(0, 3) + u'.' + c.mid(3, 3) + u'.' + c.mid(6, 3) + u'-' + c.mid(9, 2);
    }
    const QString c = d.size() >= 14 ? d.right(14) : QString(14 - d.size(), u'0') + d;
    return c.mid(0, 2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u'-' + c.mid(12, 2);
}

} // namespace platform::slip
