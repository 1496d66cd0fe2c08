/*
 * Sends a monitoring request without blocking the window's thread. Solicita first settles which
 * queued row to send, either one still pending for the same request or a new one committed here,
 * then hands its id to the background sender with a transport, an outcome handler and a closing
 * callback. That callback ends the waiting window, shows the message and passes the result on to
 * the caller.
 */
#include "Integracoes.h"

#include "EnvioEmSegundoPlano.h"
#include "U_ZORVA.h"
#include "db/Transaction.h"
#include "ui/Andamento.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace ui = platform::ui;

namespace solicitacao_monitoramento {

void MensagemNaTela(const QString &texto, bool aviso)
{
    ui::messageDlg(texto, aviso ? ui::MsgType::Warning : ui::MsgType::Information, ui::mbOK);
}

bool Solicita(QWidget *dono, const monitoramento_propriedade::Pedido &pedido, bool exibirMensagem,
              monitoramento_propriedade::AoResponder aoResponder, Concluido concluido)
{
    platform::db::Database &db = BaseDados();
    qint64 envio = 0;
    // At most one branch yields an id: a pending row is refused while in transit or resent after a
    // yes, and only when none is pending is a new row queued.
    if (const auto anterior = monitoramento_propriedade::Pendente(db, pedido)) {
        if (anterior->emAndamento || envio_externo::EmAndamento(anterior->id)) {
            ui::messageDlg(QStringLiteral("A solicitação de monitoramento desta propriedade ainda está sendo enviada."),
                           ui::MsgType::Information, ui::mbOK);
            return false;
        }
        if (ui::messageDlg(QStringLiteral("O serviço de monitoramento não respondeu à solicitação anterior desta "
                                          "propriedade") +
                               (anterior->mensagem.isEmpty() ? QString() : QStringLiteral(": ") + anterior->mensagem) +
                               QStringLiteral("\rDeseja enviá-la de novo? O serviço pode tê-la recebido."),
                           ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
            return false;
        // Reusing the id resends the stored row; the contents of `pedido` are not queued again.
        envio = anterior->id;
    } else {
        const QVariant empresa = EmpresaAtual();
        // The commit must come before the send starts, because the sender works on its own
        // connection and could not see an uncommitted row.
        platform::db::Transaction t(db);
        // A session without a company queues the request under company 1.
        envio = monitoramento_propriedade::Enfileira(db, pedido, empresa.isNull() ? 1 : empresa.toLongLong());
        t.commit();
    }

    auto *andamento = new ui::Andamento(dono, QStringLiteral("Aguarde: consultando o serviço de monitoramento..."));
    andamento->B_Cancelar->hide();
    andamento->show();
    // The waiting window may be destroyed before the answer arrives; the guarded pointer then
    // turns null and the callback skips it.
    QPointer<ui::Andamento> janela = andamento;
    envio_externo::EnviaEmSegundoPlano(
        dono, envio, &monitoramento_propriedade::Transporte,
        monitoramento_propriedade::Desfecho(std::move(aoResponder)),
        [janela, exibirMensagem, concluido](const envio_externo::Envio &e) {
            if (janela)
                janela->termina();
            ui::guarded([&] {
                if (exibirMensagem) {
                    // Sent and refused are final answers. Every other state is reported as still
                    // pending, with a generic text when the row carries no message.
                    if (e.situacao == envio_externo::Situacao::Enviado)
                        MensagemNaTela(QStringLiteral("Operação realizada com sucesso!"), false);
                    else if (e.situacao == envio_externo::Situacao::Recusado)
                        MensagemNaTela(e.mensagem, true);
                    else
                        MensagemNaTela(
                            (e.mensagem.isEmpty() ? QStringLiteral("O serviço de monitoramento não respondeu.")
                                                  : e.mensagem) +
                                QStringLiteral("\rA solicitação fica pendente: o serviço pode tê-la recebido."),
                            true);
                }
                if (concluido)
                    concluido(e, monitoramento_propriedade::ResultadoDe(e));
            });
        });
    return true;
}

} // namespace solicitacao_monitoramento
