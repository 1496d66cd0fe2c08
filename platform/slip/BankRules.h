#pragma once
// Each bank's slip rules as data: one table of bank definitions (bancos.json, compiled into the
// library and read once) and one engine that composes a title's free field, barcode, typed line,
// printed nosso-número and printed agency/beneficiary code from it. A bank or wallet without a
// definition is refused: a slip the bank cannot read never prints.
#include <QString>
#include <QStringList>

namespace platform::slip {

class Titulo;

// The layouts a slip is drawn in.
enum class LayoutBoleto { Padrao, Banco021, Banco104, Banco399SemRegistro };

struct BoletoComposto {
    QString banco;                // "001"
    QString bancoImpresso;        // "001-9"
    QString campoLivre;           // 25 digits
    QString codigoBarras;         // 44 digits
    QString linhaDigitavel;       // 47 digits
    QString linhaDigitavelImpressa;
    QString nossoNumeroImpresso;
    QString agenciaCodigoImpresso;
    QString carteiraImpressa;
    LayoutBoleto layout = LayoutBoleto::Padrao;
};

// Composes the slip of a title by its bank's rules. Raises with a message naming the bank (and
// the wallet) when there is no definition, and when a value does not fit its place.
BoletoComposto compoeBoleto(const Titulo &titulo);

// The banks the table defines, in code order ("001", "237", ...).
QStringList bancosDefinidos();
// The length of a bank's nosso-número in the table; -1 for a bank without a definition.
int tamanhoNossoNumero(const QString &banco);
// The bank code as the table keys it: three digits ("1" and "001" are the same bank).
QString codigoBanco(const QString &banco);

} // namespace platform::slip
