/*
 * Decodes a bill or tax collection barcode into its value, due date and typed-line blocks.
 * Decodifica first rejects a code that is too long, then reads the value and date, and hands back
 * the result only once the general check digit matches. Modulo picks the modulus used both for
 * that digit and for the digit of each block, with the arithmetic done by the function the caller
 * supplies. VencimentoNoCodBarra reuses the same date reading without decoding the rest.
 */
#include "CodigoBarraTributo.h"

namespace codigo_barra_tributo {

namespace {

// Positions count from 1. A position past the end, or a character that is not a digit, counts as
// 0.
int digito(const QString &codigo, int posicao)
{
    const QChar c = posicao <= codigo.size() ? codigo.at(posicao - 1) : QChar();
    return c.isDigit() ? c.digitValue() : 0;
}

// The due date of the free field, or none (unreadable, or before the title's issue date).
QDate Vencimento(const QString &codigo, const QDate &emissao)
{
    const bool segmento6 = codigo.size() >= 2 && codigo.at(1) == QLatin1Char('6');
    const QString livre = codigo.mid(segmento6 ? 23 : 19, segmento6 ? 21 : 25);
    if (livre.size() < 8)
        return {};
    bool okAno = false, okMes = false, okDia = false;
    const int ano = livre.left(4).toInt(&okAno), mes = livre.mid(4, 2).toInt(&okMes),
              dia = livre.mid(6, 2).toInt(&okDia);
    const QDate d = okAno && okMes && okDia ? QDate(ano, mes, dia) : QDate();
    // A date equal to the issue date is kept, and a null issue date skips the comparison. A free
    // field starting "20250310" gives 10 March 2025.
    if (!d.isValid() || (emissao.isValid() && emissao > d))
        return {};
    return d;
}

} // namespace

QString TextoRecusa(Recusa r)
{
    return r == Recusa::TamanhoIncorreto
               ? QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!")
               : QStringLiteral("Atenção! Dígito Verificador não confere!");
}

int Modulo(const QString &codigo)
{
    const int identificador = digito(codigo, 3);
    return identificador == 6 || identificador == 7 ? 10 : 11;
}

std::variant<CodBarFEBRABAN, Recusa> Decodifica(const QString &codigo, const QDate &emissaoTitulo,
                                                const DigitoModulo &digitoModulo)
{
    // 1.-2.
    if (codigo.size() > 44)
        return Recusa::TamanhoIncorreto;
    CodBarFEBRABAN r;
    r.codigoBarra = codigo;
    // 4.
    const QString blocos[] = {codigo.mid(0, 11), codigo.mid(11, 11), codigo.mid(22, 11), codigo.mid(33, 11)};
    // 5. The value in cents, exactly; 0 when not a number.
    platform::Decimal centavos;
    // The eleven digits from position 5 hold the value: "00000012345" parses as 12345 cents and
    // becomes 123.45.
    if (platform::Decimal::parse(QStringView(codigo.mid(4, 11)), centavos))
        r.valor = divide(centavos, platform::Decimal(100), 2, platform::Rounding::HalfAwayFromZero);
    // 6.-7.
    r.dataVencimento = Vencimento(codigo, emissaoTitulo);
    // 8.
    const int modulo = Modulo(codigo);
    // The digit at position 4 is left out of its own calculation, so a full code is checked over
    // its other 43 digits.
    if (digitoModulo(codigo.left(3) + codigo.mid(4), modulo) != digito(codigo, 4))
        return Recusa::DigitoIncorreto;
    // 9.
    QString *saida[] = {&r.linhaDigitavelBloco1, &r.linhaDigitavelBloco2, &r.linhaDigitavelBloco3,
                        &r.linhaDigitavelBloco4};
    // Each block of 11 gains its own digit, so a 44-digit code yields a typed line of 48.
    for (int i = 0; i < 4; ++i)
        *saida[i] = blocos[i] + QString::number(digitoModulo(blocos[i], modulo));
    return r;
}

bool VencimentoNoCodBarra(const QString &codigo, const QDate &emissaoTitulo)
{
    return codigo.size() == 44 && Vencimento(codigo, emissaoTitulo).isValid();
}

} // namespace codigo_barra_tributo
