#pragma once
// What the "Instruções" tab of one receivable title reads before an instruction is recorded or
// deleted: the instruction kind with the clerk's permission on it, the clerk's right to delete
// instructions, and whether an instruction that updates the title is the title's latest such one.
// The database keeps the same rules where they guard the data: an updating instruction changes
// the title as it is recorded, and only the latest may be deleted (schema 819).
#include <QDateTime>
#include <QString>

namespace platform::db {
class Database;
}

namespace instrucoes_titulo_receber {

struct Tipo {
    bool existe = false;
    QString campoModificacao; // "I" the collection kind, "T", "L", "V", "A"...
    QString descricao;
    bool permitida = false; // the connection's user may give it
};
Tipo LeTipo(platform::db::Database &db, qint64 codigo);

struct DireitosExclusao {
    bool funcionario = false;      // the connection's user has an employee row
    bool excluiInstrucoes = false; // PERMITE_EXCLUIR_INSTRUCOES = 1
    bool permitida = false;        // its permission on the instruction's kind
};
// Read for the connection's user (the database's, never a typed name).
DireitosExclusao LeDireitosExclusao(platform::db::Database &db, qint64 codigo);

// Whether no other instruction of the title that updates it was created after this one (by its
// creation time, then its key).
bool UltimaQueAtualiza(platform::db::Database &db, qint64 titulo, const QDateTime &dataCriacao, qint64 sequencial);

} // namespace instrucoes_titulo_receber
