#pragma once
// Check digits of bank-slip barcodes and typed lines, modulo-10 and modulo-11 digits, SHA-1
// digests and their text forms, URL encoding and the reversible scrambler of short texts.
#include <QByteArray>
#include <QString>

#include "U_FuncoesTexto.h" // CodificaURL

// 44 digits: whether the general check digit (digit 5) is right. Any other length or a
// character that is not a digit gives false.
bool ValidaCodigoBarras(const QString &codigoBarras);
// 47 digits: whether the check digits of the three fields (positions 10, 21 and 32) are right.
// Any other length or a character that is not a digit gives false.
bool ValidaLinhaDigitavel(const QString &linha);

// Check digit of a number of up to 7 digits (weights 2 7 6 5 4 3 2). Raises for anything else.
QString DigitoModulo11Sete(const QString &numero);
// The public check digits of a CNPJ (14 characters, the first twelve digits or capital letters,
// the alphanumeric CNPJ issued from July 2026; lower case is upper-cased) and of a CPF (11
// digits); masks and punctuation are ignored. A blank text is no valid document.
bool ValidaCNPJ(const QString &cnpj);
bool ValidaCPF(const QString &cpf);
// Modulo-11 check digit with weights 2 up to `base` from the right; with `somenteResto` the
// remainder itself. Raises when a character is not a digit.
QString DigitoModulo11Base(const QString &digitos, int base, bool somenteResto);
// Modulo-10 or modulo-11 check digit; characters that are not digits are skipped.
int DigitoModulo(const QString &digitos, int modulo);

// SHA-1 of the text, one byte per character (the texts hashed are digits and ASCII letters).
QByteArray SHA1Texto(const QString &texto);
QString DigestHexa(const QByteArray &digest);
QString Codifica6Bits(const QString &texto);

// The reversible scrambler: "E" scrambles, "D" restores, any other mode gives an empty text.
// The working key is `chave` followed by the installation's scrambler key (setting
// ZORVA_CHAVE_CODIFICACAO, read once; every installation that must read stored values keeps
// the same one). Restoring a text that is not hexadecimal raises.
QString CodificaTexto(const QString &modo, const QString &texto, const QString &chave);
// The installation's scrambler key (never shown or logged).
QString ChaveCodificacao();
