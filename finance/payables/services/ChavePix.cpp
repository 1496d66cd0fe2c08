/*
 * Applies the rules of each PIX key type at two moments: TeclaDigitada filters a character before
 * it enters the text, and SaiDaChave checks the finished key. The second check does not rely on
 * the first, so text that came in another way is still tested. Neither function keeps state; the
 * caller passes the type and the current text each time.
 */
#include "ChavePix.h"

#include <QRegularExpression>

namespace chave_pix {

namespace {

// Compares with ASCII bounds because QChar::isDigit would also accept the digits of other scripts.
bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool letra(QChar c)
{
    const QChar u = c.toUpper();
    return u >= u'A' && u <= u'Z';
}

} // namespace

QString TipoDoIndice(int indice)
{
    switch (indice) {
    case 0: return QStringLiteral("01");
    case 1: return QStringLiteral("02");
    case 2: return QStringLiteral("03");
    case 3: return QStringLiteral("04");
    default: return {};
    }
}

std::optional<Tecla> TeclaDigitada(const QString &tipo, const QString &texto, QChar c)
{
    // Tested before the types, whose character filters would otherwise discard it.
    if (c == kBackspace)
        return Tecla{texto, c};
    if (tipo == QLatin1String("01")) {
        if (!digito(c))
            return std::nullopt;
        // A first digit followed by another key: "+55" and that digit first.
        if (texto.size() == 1 && digito(texto[0]))
            return Tecla{QStringLiteral("+55") + texto, c};
        // An empty text takes its first digit bare; the prefix comes with the second. Typing "1"
        // and then "1" turns the text into "+551", and inserting the character makes it "+5511".
        return Tecla{texto, c};
    }
    if (tipo == QLatin1String("03")) {
        if (digito(c))
            return Tecla{texto, c};
        // The letters of an alphanumeric CNPJ, upper-cased.
        if (letra(c))
            return Tecla{texto, c.toUpper()};
        return std::nullopt;
    }
    return Tecla{texto, c};
}

Saida SaiDaChave(const QString &tipo, const QString &chave)
{
    const QString t = chave.trimmed();
    if (tipo == QLatin1String("02") && !t.isEmpty() && !t.contains(QLatin1Char('@')))
        return {QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."), chave};
    if (tipo == QLatin1String("03") && !t.isEmpty()) {
        if (t.size() != 11 && t.size() != 14)
            return {QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."),
                    chave};
        static const QRegularExpression cpf(QStringLiteral("^[0-9]{11}$"));
        static const QRegularExpression cnpj(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
        const QString u = t.toUpper();
        // The length picks the pattern, so an 11-character key containing a letter fails as a CPF.
        // The comparison uses the upper-cased copy, which lets a CNPJ in lower case pass.
        if (!(t.size() == 11 ? cpf : cnpj).match(u).hasMatch())
            return {QStringLiteral("Tipo Chave CPF/CNPJ: o CPF tem 11 dígitos e o CNPJ 14 caracteres, os dois "
                                   "últimos dígitos!\r\nFavor verificar."),
                    chave};
    }
    // Upper-casing applies to every type, e-mail included, and an empty key is accepted.
    return {std::nullopt, chave.toUpper()};
}

} // namespace chave_pix
