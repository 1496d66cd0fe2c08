#pragma once
// The collection barcode of bills and taxes (the published layout of product identifier 8: 44
// digits, the value identifier in position 3 choosing modulo 10 for 6 and 7, modulo 11 otherwise)
// decoded into its typed line's four blocks with their check digits, its value and the due date
// its free field carries (year, month and day from the free field's start: position 20, or 24 for
// segment 6), kept only when not before the title's issue date.
#include "core/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace codigo_barra_tributo {

struct CodBarFEBRABAN {
    QString codigoBarra;
    QString linhaDigitavelBloco1, linhaDigitavelBloco2, linhaDigitavelBloco3, linhaDigitavelBloco4;
    QDate dataVencimento;    // null when the code carries none
    platform::Decimal valor; // in reais, exact
    QString linhaDigitavel() const
    {
        return linhaDigitavelBloco1 + linhaDigitavelBloco2 + linhaDigitavelBloco3 + linhaDigitavelBloco4;
    }
};

enum class Recusa {
    TamanhoIncorreto, // more than 44 characters
    DigitoIncorreto,  // the general check digit does not match
};
QString TextoRecusa(Recusa r);

// The modulus of the code's digits by its value identifier (the third character).
int Modulo(const QString &codigo);

// The check digit of a text by a modulus (10 or 11): the framework's DigitoModulo, the system's one
// implementation of the standard's digits, which the caller hands in.
using DigitoModulo = std::function<int(const QString &digitos, int modulo)>;

std::variant<CodBarFEBRABAN, Recusa> Decodifica(const QString &codigo, const QDate &emissaoTitulo,
                                                const DigitoModulo &digitoModulo);

// Whether a code of exactly 44 characters carries a readable due date not before the issue date.
bool VencimentoNoCodBarra(const QString &codigo, const QDate &emissaoTitulo);

} // namespace codigo_barra_tributo
