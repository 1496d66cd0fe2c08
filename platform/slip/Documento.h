#pragma once
// Tax documents of the payer, the beneficiary and the guarantor on a slip: a CPF of 11 digits
// or a CNPJ of 14 characters, whose first twelve may be capital letters as well as digits (the
// alphanumeric CNPJ issued from July 2026; its two check digits stay digits).
#include <QString>

namespace platform::slip {

// The document as the slip keeps it, 15 characters zero-padded on the left: separators (".",
// "/", "-", blanks) and anything else outside 0-9 and A-Z removed, letters upper-cased. A
// numeric document gives the digits of its number with at least 15 places, as the digits-only
// routine always gave; letters are kept, never dropped.
QString DocumentoBoleto(const QString &texto);

// The characters of a document that count: 0-9 and A-Z, letters upper-cased.
QString caracteresDocumento(const QString &texto);

// Whether a CNPJ (numeric or alphanumeric, with or without separators) has its two check digits
// right: modulo 11 over each character's code minus 48, weights 2 to 9 from the right.
bool cnpjValido(const QString &texto);
bool cpfValido(const QString &texto);

// The printed form: "000.000.000-00" for a CPF (a natural person, or 11 characters), else
// "AA.AAA.AAA/AAAA-DD" of the last 14 characters; empty for an empty document.
QString formataDocumento(const QString &texto, bool pessoaFisica);

} // namespace platform::slip
