#pragma once
// Collection instructions given to receivable titles ("Instruções"): the instruction rows the
// clerk gathered for many titles confirmed at once, with the fine and daily interest of a change
// of collection type recomputed, and the rules the window's amounts follow. No window.
#include "core/Decimal.h"
#include "core/Id.h"

#include <QDate>
#include <QList>
#include <QString>
#include <variant>

namespace platform::db {
class Database;
}

namespace instrucao_titulo {

// One pending instruction of the window's list.
struct Pendente {
    platform::Id titulo = 0;          // ZORVA_FIN.TITULO_RECEBER
    int instrucao = 0;                // ZORVA_FIN.INSTRUCAO_COBRANCA
    QDate data;                       // stored as the date only
    QString complemento, observacao;  // at most 30 and 1024 characters
    platform::Id especieCobranca = 0; // a change of collection type: the new type (0: none)
    platform::Id contaCorrente = 0;   // its receiving account (0: none, stored empty)
};

struct Confirmacao {
    QList<platform::Id> instrucoes; // the keys written, in the order of the list
    int titulosRecalculados = 0;    // titles whose fine and daily interest were recomputed
};

// What was read under the titles' locks and refuses the whole confirmation (nothing is written).
struct Recusa {
    enum class Motivo {
        SemPendentes,       // an empty list
        TitulosFechados,    // settled, deleted or out of the clerk's companies since they were listed
        InstrucaoInvalida,  // an instruction type that does not exist
        SemPermissao,       // the clerk may not give that type
        SemEspecieCobranca, // a change of collection type without the type
    } motivo;
    QString detalhe; // the titles' numbers, or the type's description
};
QString TextoRecusa(const Recusa &r, const QString &usuario);

// Confirms the pending instructions in the caller's transaction (it never commits): locks the
// titles in key order, checks on what it read under the locks that each is still open and that
// each type exists and is permitted to the clerk, writes the rows in the list's order with keys
// of ZORVA_FIN.SQ_INSTRUCAO_TITULO and, for a change of collection type on a title of origin "D"
// whose bank differs from the new type's bank (type "CO"), recomputes the title's fine and daily
// interest by the configuration's "CALCULO_MULTA" and "CALCULO_MORA".
std::variant<Confirmacao, Recusa> Confirma(platform::db::Database &db, const QList<Pendente> &pendentes);

// The instruction amount of an agent's discount in a return: the value cut to cents, plus one cent
// when the third decimal (after a nudge of 0.0001, as the amounts were always cut) is 5 or more.
// 12.345 gives 12.35, 12.344 gives 12.34, 7.9999 gives 8.00. Exact decimals throughout.
platform::Decimal Truncar(const platform::Decimal &v);

} // namespace instrucao_titulo
