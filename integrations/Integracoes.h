#pragma once
// The outside service integrations as the other subsystems see them: the taxpayer-registry query
// (a client object, and the rancher's active-CNPJ check that the saves of purchase orders and
// settlements make with it) and the farm socio-environmental monitoring (its client, a request
// asked after the commit and off the window's thread, and its priority dialog). Every other header
// of this folder and its subfolders is private to it.
#include "ConsultaCadastro.h"
#include "MonitoramentoPropriedade.h"
#include "core/Id.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The taxpayer registry's word on the legal entity `cnpj` in state `uf`, asked through the
// e-document manager service of the session's company (`codigoEmpresa` is not used): 0 when its
// registration is active, 1 when it is registered and not active, -1 when the query could not be
// completed (no answer, an unexpected one, a connection failure). Never raises.
int ConsultaSituacaoCNPJ(platform::Id codigoEmpresa, const QString &cnpj, const QString &uf);

// "Prioridade Solicitação Monitoramento" before a new monitoring request: the caller put the
// candidate properties under key 26 of ZORVA.CLAUSULA_IN (GravaClausulaIn) and gives the order's
// priority ("0" normal, "1" urgent); the dialog says whether the buyer confirmed and what was
// chosen. One dialog of the library, shown modally over `dono`.
struct EscolhaPrioridadeMonitoramento {
    bool confirmada = false;
    QString prioridade = QStringLiteral("0");
    QString observacao;
    platform::Id idPropriedadeRural = 0;
};
EscolhaPrioridadeMonitoramento EscolhePrioridadeMonitoramento(QWidget *dono, const QString &prioridade);
// The purchase-order detail makes its own instance of that dialog with itself and releases it
// when it goes (F_OrdemCompraDetalhePrioridadeMonitoramento); while it exists,
// EscolhePrioridadeMonitoramento shows that one instead of making one for the request.
void CriaPrioridadeMonitoramento(QWidget *dono);
void LiberaPrioridadeMonitoramento();

namespace solicitacao_monitoramento {

// The outcome on the window's thread: the row as it ended and its result (none while pending).
using Concluido =
    std::function<void(const envio_externo::Envio &envio, const std::optional<TMonitoramento> &resultado)>;

// The monitoring of a property asked from a window: the request is written and committed, then
// sent off the window's thread with "Aguarde" over `dono`; with `exibirMensagem` its outcome is
// shown through the UI seam ("Operação realizada com sucesso!", or the service's message as a
// warning) before `concluido` runs. A request still pending at the service (no reply came) is
// offered again with its own document instead of a second one. Returns at once, saying whether
// an attempt started (not when the clerk declined to send a pending one again, or it is being
// sent); `aoResponder` runs in the answer's transaction on the sender's connection (what the
// caller stores), and `concluido` later on the caller's thread while `dono` lives.
bool Solicita(QWidget *dono, const monitoramento_propriedade::Pedido &pedido, bool exibirMensagem,
              monitoramento_propriedade::AoResponder aoResponder, Concluido concluido);

// The client's outcome box, through the UI seam: information, or a warning
// (tNicePlanetAPI::exibeMensagem of a window's own client).
void MensagemNaTela(const QString &texto, bool aviso);

} // namespace solicitacao_monitoramento
