#pragma once
// The socio-environmental monitoring requests of a purchase order's properties as the order
// detail keeps them: the order's requests (and those made outside an order for its properties),
// the checks before a new request, and what an answer of the monitoring service stores. The
// request itself goes to the service after the commit, off the window's thread
// (solicitacao_monitoramento::Solicita); its answer is stored here, in the answer's transaction on
// the sender's connection (the `aoResponder` of the request).
//
// An answer without a request id stores nothing. A new request stores its row with its key, the
// order, the property, the database user and the server's time; a consulted one takes the
// service's situation and message and, once answered, its result, and the order its TAC number.
// Two buyers asking for one property of one order at once: the outbox keeps one pending request
// per order and property (the database refuses a second), and the answer finds the row it updates
// by its key under the row's lock.
#include "Integracoes.h"
#include "core/Id.h"

#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace monitoramento_ordem {

// The order's requests newest first, the order's properties under key 25 of ZORVA.CLAUSULA_IN
// (:ID_ORDEM_COMPRA_GADO), with their descriptions, property, rancher and the flags
// PROPRIEDADE_PRINCIPAL and PROPRIEDADE_RECEBIMENTO (:ID_PROPRIEDADE_RURAL,
// :ID_PROPRIEDADE_RURAL_RECEB).
QString SqlSolicitacoes();
// The requests sharing one monitoring number (:ID_MONITORAMENTO), with every result detail.
QString SqlMonitoramento();

enum class Recusa {
    SemCar,   // the property has no CAR number
    Pendente, // the property has a request without a monitoring number
};

// The CAR number of a property (empty: none).
QString NumeroCar(platform::db::Database &db, platform::Id idPropriedadeRural);
// Whether a new request for the property may be asked (its CAR, no request still pending).
std::optional<Recusa> VerificaNova(platform::db::Database &db, platform::Id idOrdemCompra,
                                   platform::Id idPropriedadeRural);

// Where a consulted request's monitoring number goes in the order.
enum class NumeroTac { Principal, Recebimento };

// A new request's answer: its row, when the service gave it a request id.
void GravaNova(platform::db::Database &db, platform::Id idOrdemCompra, platform::Id idPropriedadeRural,
               const TMonitoramento &m);
// A consulted request's answer (row `idOrdemCompraMonitoramento`), and for an answered request
// its monitoring number into the order.
void GravaConsulta(platform::db::Database &db, platform::Id idOrdemCompraMonitoramento, platform::Id idOrdemCompra,
                   const TMonitoramento &m, NumeroTac numero);

} // namespace monitoramento_ordem
