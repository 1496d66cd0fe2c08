/*
 * Requests farm monitoring for one purchase order from start to finish. The order row supplies the
 * candidate properties, the starting priority and the company's unit code; the priority dialog
 * narrows these to one property, whose CAR completes the request. Solicita then sends it, while a
 * local event loop holds this function until the outcome has been shown.
 */
#include "MonitoramentoDaOrdem.h"

#include "Integracoes.h"
#include "U_ZORVA.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/UiSeam.h"

#include <QEventLoop>
#include <QWidget>

namespace {

// The LEFT JOIN keeps an order whose company has no parameter row; its unit code then comes back
// null.
constexpr platform::TextConstant kOrdem = uR"SQL(SELECT o.id_propriedade_rural, o.id_propriedade_rural_receb,
       o.prioridade_solicitacao, p.niceplanet_codigo_unidade
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN zorva_pec.parametro_ordem_compra_gado p ON p.codigo_empresa = o.codigo_empresa
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

constexpr platform::TextConstant kCar =
    u"SELECT numero_car FROM zorva_pec.propriedade_rural WHERE id_propriedade_rural = :ID_PROPRIEDADE_RURAL";

} // namespace

ZORVA_SQL_UNIT({"kOrdem", kOrdem}, {"kCar", kCar});

void SolicitaMonitoramentoDaOrdem(platform::Id idOrdemCompraGado)
{
    namespace ui = platform::ui;
    platform::db::Database &db = BaseDados();
    const platform::db::Row ordem = platform::db::selectRow(db, kOrdem, {{"ID_ORDEM_COMPRA_GADO", idOrdemCompraGado}});
    if (!ordem) {
        ui::messageDlg(QStringLiteral("Ordem de Compra %1 não encontrada.").arg(idOrdemCompraGado),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    // Key 26 is emptied first, otherwise ids left from an earlier request would appear as
    // candidates in the dialog.
    LimpaClausulaIn(26);
    if (ordem["ID_PROPRIEDADE_RURAL"].asId() != 0)
        GravaClausulaIn(26, ordem["ID_PROPRIEDADE_RURAL"].asId());
    if (ordem["ID_PROPRIEDADE_RURAL_RECEB"].asId() != 0)
        GravaClausulaIn(26, ordem["ID_PROPRIEDADE_RURAL_RECEB"].asId());

    const EscolhaPrioridadeMonitoramento escolha =
        EscolhePrioridadeMonitoramento(nullptr, ordem["PRIORIDADE_SOLICITACAO"].asString());
    if (!escolha.confirmada)
        return;

    monitoramento_propriedade::Pedido pedido;
    pedido.car = platform::db::selectValue(db, kCar, {{"ID_PROPRIEDADE_RURAL", escolha.idPropriedadeRural}}).toString();
    pedido.unidadeOrigem = ordem["NICEPLANET_CODIGO_UNIDADE"].asString();
    pedido.idOrdemCompraGado = QString::number(idOrdemCompraGado);
    pedido.prioridade = escolha.prioridade;
    pedido.observacao = escolha.observacao;
    pedido.idPropriedadeRural = QString::number(escolha.idPropriedadeRural);

    // Owner for the waiting window and for the callback, which runs only while it lives; it must
    // therefore outlast the loop.
    QWidget dono;
    QEventLoop espera;
    // The loop starts only when an attempt did: on false the callback never comes and nothing
    // would call quit.
    if (solicitacao_monitoramento::Solicita(
            &dono, pedido, true, nullptr,
            [&espera](const envio_externo::Envio &, const std::optional<TMonitoramento> &) { espera.quit(); }))
        espera.exec();
}
