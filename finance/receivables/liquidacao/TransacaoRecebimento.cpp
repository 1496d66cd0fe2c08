/*
 * Manages the transaction of a window that writes rows before it is confirmed. The unique_ptr held
 * by the window tells who owns it: Abre fills it only when the connection has no transaction open,
 * so Conclui and Desfaz end just what the window began and leave a caller's transaction to the
 * caller.
 */
#include "TransacaoRecebimento.h"

#include "U_Recebimento_Titulo.h"
#include "U_ZORVA.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace transacao_recebimento {

platform::db::Query *TitulosPreparados()
{
    return F_Recebimento_Titulo ? F_Recebimento_Titulo->Q_Recebimento_Titulo : nullptr;
}

void Abre(std::unique_ptr<platform::db::Transaction> &transacao)
{
    if (!transacao && !BaseDados().inTransaction())
        transacao = std::make_unique<platform::db::Transaction>(BaseDados());
}

void Conclui(std::unique_ptr<platform::db::Transaction> &transacao)
{
    if (transacao) {
        transacao->commit();
        transacao.reset();
    }
    if (F_Recebimento_Titulo)
        F_Recebimento_Titulo->b_executaClick(F_Recebimento_Titulo->b_executa);
}

void Desfaz(std::unique_ptr<platform::db::Transaction> &transacao, platform::db::Query *escritos)
{
    if (transacao) {
        transacao->rollback();
        transacao.reset();
    }
    if (platform::db::Query *t = TitulosPreparados(); t && t->active()) {
        t->cancelUpdates();
        while (!t->isEmpty())
            t->deleteRecord();
    }
    if (!escritos || !escritos->active())
        return;
    try {
        // Cached edits go first, so the deletions start from the rows as read. A failure before
        // commitUpdates drops the pending deletions and passes the error on.
        escritos->cancelUpdates();
        while (!escritos->isEmpty())
            escritos->deleteRecord();
        platform::db::Transaction exclusao(BaseDados());
        escritos->applyUpdates();
        exclusao.commit();
        escritos->commitUpdates();
    } catch (...) {
        escritos->cancelUpdates();
        throw;
    }
}

} // namespace transacao_recebimento
