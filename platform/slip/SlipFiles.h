#pragma once
// Files of the slip component: written only into a real folder of the user alone, created
// exclusively (never through a link planted at the name), a taken name getting a suffix.
#include <QByteArray>
#include <QString>

namespace platform::slip {

// Raises unless `pasta` is a folder (not a link) owned by this user that no one else may enter.
void verificaPastaPropria(const QString &pasta);

// A file name with only characters valid in one: path separators, the characters the desktop
// refuses ("*:<>?|) and control characters become "-".
QString nomeArquivoValido(const QString &nome);

// Creates `nome` in `pasta` (checked as above) exclusively and writes the bytes; when the name
// is taken, "nome-1", "nome-2", ... before its extension. Returns the full path.
QString gravaArquivoExclusivo(const QString &pasta, const QString &nome, const QByteArray &conteudo);

} // namespace platform::slip
