#include "U_Codificacao.h"

#include "core/DocumentoFiscal.h"

#include "U_FuncoesTexto.h"
#include "core/Errors.h"
#include "slip/CheckDigits.h"
#include "ui/UiSeam.h"

#include <QCryptographicHash>

using platform::Exception;

namespace {

bool somenteDigitos(const QString &s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// The slips' arithmetic has one implementation, the slip component's; these keep their names.
bool ValidaCodigoBarras(const QString &codigoBarras)
{
    return platform::slip::isValidBarcode(codigoBarras);
}

bool ValidaLinhaDigitavel(const QString &linha)
{
    return platform::slip::isValidTypedLine(linha);
}

QString DigitoModulo11Sete(const QString &numero)
{
    const std::optional<int> d = platform::digitoModulo11Sete(numero);
    if (!d)
        throw Exception(QStringLiteral("'%1' não é um número de até 7 dígitos").arg(numero));
    return QString::number(*d);
}

bool ValidaCNPJ(const QString &cnpj)
{
    return platform::cnpjValido(cnpj);
}

bool ValidaCPF(const QString &cpf)
{
    return platform::cpfValido(cpf);
}

QString DigitoModulo11Base(const QString &digitos, int base, bool somenteResto)
{
    if (!somenteDigitos(digitos))
        throw Exception(QStringLiteral("'%1' não é um valor numérico válido").arg(digitos));
    // 11 minus the remainder (11 for a remainder of 0, 10 for a remainder of 1)
    const int v = platform::slip::mod11Value(digitos, base);
    const int r = v == 11 ? 0 : 11 - v;
    if (somenteResto)
        return QString::number(r);
    return QString::number(r > 1 ? 11 - r : 0);
}

int DigitoModulo(const QString &digitos, int modulo)
{
    if (modulo != 10 && modulo != 11)
        return 0;
    int soma = 0;
    const int v = modulo == 10 ? platform::slip::mod10Digit(digitos) : platform::slip::mod11Value(digitos, 9, &soma);
    if (modulo == 10)
        return v;
    if (soma <= 0)
        return 0;
    const int r = soma % 11;
    return r <= 1 ? 0 : 11 - r;
}

QByteArray SHA1Texto(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto)
        bytes.append(char(c.unicode() & 0xFF));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QString DigestHexa(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex());
}

QString Codifica6Bits(const QString &texto)
{
    static const char alfabeto[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
    QString out;
    quint32 acumulador = 0;
    int bits = 0;
    for (QChar c : texto) {
        acumulador = (acumulador << 8) | (c.unicode() & 0xFF);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += QLatin1Char(alfabeto[(acumulador >> bits) & 0x3F]);
        }
        acumulador &= (1u << bits) - 1;
    }
    if (bits > 0)
        out += QLatin1Char(alfabeto[(acumulador << (6 - bits)) & 0x3F]);
    return out;
}

QString ChaveCodificacao()
{
    static const QString chave = [] {
        const QByteArray v = qgetenv("ZORVA_CHAVE_CODIFICACAO");
        return v.isNull() ? QStringLiteral("Zorva#Boleto@Homologacao!1998") : QString::fromUtf8(v);
    }();
    return chave;
}

QString CodificaTexto(const QString &modo, const QString &texto, const QString &chave)
{
    const QString chaveTrabalho = chave + ChaveCodificacao();
    int posChave = 0;
    // Each character is added to the value written before it and mixed with the next key
    // character; restoring undoes both with the same key.
    auto proximaChave = [&]() -> int {
        if (chaveTrabalho.isEmpty())
            return 0;
        const int k = chaveTrabalho[posChave].unicode() & 0xFF;
        posChave = (posChave + 1) % int(chaveTrabalho.size());
        return k;
    };
    auto hexa2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };

    if (modo == QLatin1String("E")) {
        int anterior = platform::ui::random(256);
        QString out = hexa2(anterior);
        for (QChar c : texto) {
            const int v = ((int(c.unicode() & 0xFF) + anterior) & 0xFF) ^ proximaChave();
            out += hexa2(v);
            anterior = v;
        }
        return out;
    }
    if (modo == QLatin1String("D")) {
        auto leHexa = [&](qsizetype pos) {
            const QString par = texto.mid(pos, 2);
            bool ok = false;
            const int v = par.toInt(&ok, 16);
            if (!ok || par.startsWith(u'-') || par.startsWith(u'+'))
                throw Exception(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(par));
            return v;
        };
        if (texto.isEmpty())
            return {};
        int anterior = leHexa(0);
        QString out;
        for (qsizetype pos = 2; pos < texto.size(); pos += 2) {
            const int v = leHexa(pos);
            out += QChar(char16_t(((v ^ proximaChave()) - anterior) & 0xFF));
            anterior = v;
        }
        return out;
    }
    return {};
}
