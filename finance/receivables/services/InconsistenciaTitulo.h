#pragma once
// Why a receivable title got no bank slip: one reason per row of
// ZORVA_FIN.TITULO_RECEB_INCONSISTENCIA, written by the slip runs of the title screens (the
// editor's batch, the print dialog driven by a screen, the list's mass run) and read by the
// list's "Gerado" cell ("Detalhes Inconsistência"). No window.
#include <QString>
#include <QtGlobal>

namespace platform::db {
class Database;
}

namespace inconsistencia_titulo {

// Writes one reason of the title, keyed by ZORVA_FIN.SQ_TITULO_RECEB_INCONSISTENCIA (so the rows
// of a title read in writing order), in the caller's transaction: it neither opens nor commits
// one. A failure raises platform::DatabaseError for the caller's own failure path.
void Insere(platform::db::Database &db, qint64 sequencialTituloReceber, const QString &mensagem);

// Removes every reason of the title (a new run gives its own), in the caller's transaction.
void Apaga(platform::db::Database &db, qint64 sequencialTituloReceber);

QString SqlInsere(); // for the statement check

} // namespace inconsistencia_titulo
