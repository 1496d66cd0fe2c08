#pragma once
// Check digits of the Brazilian tax documents and bank numbers, with no widget, for the services
// and the slip component alike: a CPF of 11 digits; a CNPJ of 14 characters whose first twelve may
// be capital letters as well as digits (the alphanumeric CNPJ issued from July 2026; its two check
// digits stay digits); the branch or account digit of weights 2 7 6 5 4 3 2.
#include <QString>
#include <optional>

namespace platform {

// The characters of a document that count: 0-9 and A-Z, letters upper-cased; separators and
// anything else dropped.
QString caracteresDocumento(const QString &texto);

// Whether a CNPJ (numeric or alphanumeric, with or without separators) has its two check digits
// right: modulo 11 over each character's code minus 48, weights 2 to 9 from the right.
bool cnpjValido(const QString &texto);
// Whether a CPF (11 digits, with or without separators) has its two check digits right.
bool cpfValido(const QString &texto);

// The check digit of a number of up to 7 digits, zero-padded on the left, weights 2 7 6 5 4 3 2
// (a remainder of 0 or 1 gives 0); none for a longer number or a character that is no digit.
std::optional<int> digitoModulo11Sete(const QString &numero);

} // namespace platform
