#pragma once
// The monitoring of a rural property asked of the farm-monitoring service after the commit: an
// action writes the request as a row of ZORVA.ENVIO_EXTERNO (Enfileira) in its own transaction;
// once it committed, the row is sent off the window's thread on a connection of its own
// (envio_externo::EnviaEmSegundoPlano with `Transporte`), where tNicePlanetAPI files the request or
// reads it back and logs its calls; the result (TMonitoramento) is kept in the row's RESPOSTA and
// handed to the action's outcome handler (`Desfecho`) in the answer's transaction, then to the
// window. Any window may ask: the purchase-order detail, the stand-in of the queries menu.
//
// A new request is the resource "solicitacao" of the order and property (one pending row each);
// a refresh is "solicitacao_consulta" of the request id. The service's answer: accepted when the
// client ended well; pending when a new request's call got no reply within the time-out or lost
// its connection (the service may have filed it); refused otherwise (the message says why).
#include "EnvioExterno.h"
#include "U_NicePlanetAPI.h"
#include "core/Id.h"

#include <QString>
#include <functional>
#include <optional>

namespace platform::db {
class Database;
}

namespace monitoramento_propriedade {

inline constexpr const char *kApi = "SMGEO";
inline constexpr const char *kRecursoSolicitacao = "solicitacao";
inline constexpr const char *kRecursoConsulta = "solicitacao_consulta";

// The arguments of tNicePlanetAPI::obterMonitoramento (all texts, as the client takes them).
struct Pedido {
    QString car;
    QString unidadeOrigem;
    QString idOrdemCompraGado;
    QString idSolicitacao; // empty: a new request
    QString prioridade = QStringLiteral("0");
    QString observacao;
    QString idPropriedadeRural;
};

// The record the row is about: "OC <order> PR <property>" for a new request, the request id for
// a refresh.
QString ChaveDe(const Pedido &p);

// Writes the request in the caller's open transaction; its row's id. A record with a pending
// request is refused by the database (one pending row per resource and record): look first with
// `Pendente`.
qint64 Enfileira(platform::db::Database &db, const Pedido &p, platform::Id empresa);
// The pending row of that request, if any.
std::optional<envio_externo::Envio> Pendente(platform::db::Database &db, const Pedido &p);

// Delivers a row through tNicePlanetAPI on the sender's connection (no transaction open).
envio_externo::Entrega Transporte(platform::db::Database &db, const envio_externo::Envio &envio);

// What the action does with the result, in the answer's transaction (`aceito`: the client ended
// well; a refused row's result carries the failure's codes and message).
using AoResponder =
    std::function<void(platform::db::Database &db, const Pedido &pedido, const TMonitoramento &resultado, bool aceito)>;
envio_externo::Desfecho Desfecho(AoResponder aoResponder);

// The request a row carries, and the result it was answered with (none while pending).
Pedido PedidoDe(const envio_externo::Envio &envio);
std::optional<TMonitoramento> ResultadoDe(const envio_externo::Envio &envio);

// A result as the JSON document kept in the row, and back.
QString ParaJson(const TMonitoramento &m);
TMonitoramento DeJson(const QString &texto);

} // namespace monitoramento_propriedade
