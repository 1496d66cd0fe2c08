#pragma once
// The CMC-7 line of a Brazilian cheque as a reader hands it over or a clerk types it: the
// delimiters ("!", ":", "<", ">", "?", "Ç", "ç") removed, the 30 digits left are cut by position:
// bank 1-3, agency 4-7, cheque number 12-17, account 24-29. The check digits, clearing code and
// cheque type (8-11, 18-23, 30) are not used and no check digit is verified. The text is only
// cut, never interpreted beyond the bank's number.
#include <QString>
#include <optional>

namespace liquidacao_titulos {

struct LinhaCheque {
    int banco = 0;
    QString agencia, cheque, conta;
    QString codigoBarra; // the whole cleaned line
};

// None when the bank's part is not a number (the line cannot be cut).
std::optional<LinhaCheque> CortaLinhaCheque(const QString &texto);

} // namespace liquidacao_titulos
