#include "core/DocumentoFiscal.h"

namespace platform {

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

std::optional<int> digitoModulo11Sete(const QString &numero)
{
    const QString t = numero.trimmed();
    if (t.size() > 7 || !soDigitos(t))
        return std::nullopt;
    const QString n = QString(7 - t.size(), u'0') + t;
    static const int pesos[7] = {2, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 7; ++i)
        soma += valor(n[i]) * pesos[i];
    const int r = soma % 11;
    return r <= 1 ? 0 : 11 - r;
}

} // namespace platform
