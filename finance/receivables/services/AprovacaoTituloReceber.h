#pragma once
// A manual receivable title sent for approval ("Enviar Aprovação") or brought back to editing
// ("Retornar Edição"), and the title sheet stored as its approval document. The approval itself
// (from "N" to "A" or "R") is decided outside this system.
//
// The change is checked on the title read under its row lock, so two clerks sending or bringing
// back one title at once, or a clerk acting on a title that was settled or sent meanwhile, never
// pass on what their windows read earlier. Everything runs in the caller's transaction, which
// stores the new situation and the approval document together; nothing here commits.
#include "core/Id.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace platform::db {
class Database;
}

namespace aprovacao_titulo_receber {

// "P" (also an empty situation) being edited, "N" waiting for approval, "A" approved,
// "R" reproved.
QString Situacao(const QString &gravada);

enum class Direcao {
    Enviar,  // "P" to "N"
    Retornar // "A" or "R" to "P"
};

struct Entrada {
    platform::Id titulo = 0;
    Direcao direcao = Direcao::Enviar;
    // The situation the clerk's window shows: the change is made only from it.
    QString situacaoVista;
};

enum class Recusa {
    Baixado,             // the title is settled
    AguardandoAprovacao, // situation "N": nothing may change it here
    SituacaoAlterada,    // another clerk changed the situation since the window read it
    Excluido,            // the title is no longer stored
};

struct Resultado {
    QString situacao; // the stored situation
};

// Locks the title, checks it and stores the new situation ("N" forward, "P" backward) with its
// approver and approval date emptied.
std::variant<Resultado, Recusa> MudaSituacao(platform::db::Database &db, const Entrada &e);

// The approval document of a title: its attachment rows take the file's name and bytes, or a row
// is inserted (key from ZORVA_FIN.SQ_TITULO_RECEBER_ANEXO) when it has none.
void GravaDocumento(platform::db::Database &db, platform::Id titulo, const QString &nome, const QByteArray &pdf);

QString TextoRecusa(Recusa r);

} // namespace aprovacao_titulo_receber
