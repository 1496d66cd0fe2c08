#include "slip/Documento.h"

#include "core/DocumentoFiscal.h"

namespace platform::slip {

namespace {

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
    return platform::caracteresDocumento(texto);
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
    return platform::cnpjValido(texto);
}

bool cpfValido(const QString &texto)
{
    return platform::cpfValido(texto);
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
