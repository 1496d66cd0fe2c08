#pragma once
// The attachments of a payable title and of an entry invoice: a file's bytes read within the
// installation's size limit before anything is stored, written into the attachment's row by a
// statement of its own, and read back by the attachment's key; and the name under which an
// attachment is written on the workstation to be opened (its name part only, never a folder, a
// hidden name or a control character).
#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace anexo_titulo_pagar {

// The largest file stored (the installation's TAMANHO_MAXIMO_ANEXO, in megabytes; 50 without one).
qint64 LimiteBytes(platform::db::Database &db);

// A file that cannot be stored, with its message.
struct Recusa {
    QString mensagem;
};
// The whole file at `caminho`, or the refusal when it is larger than `limite` bytes or cannot be
// read.
std::variant<QByteArray, Recusa> LeArquivo(const QString &caminho, qint64 limite);

// The name without its folder, as NOME_ARQUIVO keeps it.
QString NomeSemPasta(const QString &caminho);

// Writes the bytes of the title's attachment (in the caller's transaction).
void GravaArquivo(platform::db::Database &db, qint64 idTituloPagarAnexos, const QByteArray &bytes);

struct Arquivo {
    QString nome;
    QByteArray bytes;
};
// A title's attachment ('T') or an entry invoice's ('N'), read from the database; none when the
// row is gone.
std::optional<Arquivo> LeAnexoTitulo(platform::db::Database &db, qint64 idTituloPagarAnexos);
std::optional<Arquivo> LeAnexoNotaEntrada(platform::db::Database &db, qint64 idNotaEntradaAnexos);

// The stored name made safe to write into the user's own folder: its last part after any "/" or
// "\\", without control characters, leading dots or blanks; "anexo" when nothing is left.
QString NomeSeguro(const QString &nomeGravado);

} // namespace anexo_titulo_pagar
