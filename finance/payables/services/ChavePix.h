#pragma once
// The PIX key of a modality line as the clerk types it beside its key type ("01" Telefone, "02"
// E-mail, "03" CPF/CNPJ, "04" Chave Aleatória): which keys a type takes, the "+55" a telephone key
// starts with, and the check when the key is left. One rule for every bank tab that takes a key.
//
// A CPF/CNPJ key is a CPF of 11 digits or a CNPJ of 14 characters whose first twelve may be
// capital letters (the alphanumeric CNPJ issued from July 2026) and whose last two are digits;
// letters typed in lower case are upper-cased as they come.
#include <QChar>
#include <QString>
#include <optional>

namespace chave_pix {

// The key type of a choice's index (0 Telefone, 1 E-mail, 2 CPF/CNPJ, 3 Chave Aleatória); empty
// for no choice.
QString TipoDoIndice(int indice);

// A key typed into the key's text: what the text becomes and where the caret goes, or none when
// the character is discarded. A telephone key takes digits only, and a first digit followed by
// another key becomes "+55" and that digit; a CPF/CNPJ key takes digits and letters (upper-cased).
// Backspace always passes (with the text as it is).
struct Tecla {
    QString texto;   // the text before the character goes in
    QChar caractere; // the character to insert (already upper-cased where the type says)
};
std::optional<Tecla> TeclaDigitada(const QString &tipo, const QString &texto, QChar c);
inline constexpr QChar kBackspace = QChar(0x08);

// The key left: the message refusing it ("\r\n" inside), or the key as stored (upper case).
struct Saida {
    std::optional<QString> recusa;
    QString chave;
};
Saida SaiDaChave(const QString &tipo, const QString &chave);

} // namespace chave_pix
