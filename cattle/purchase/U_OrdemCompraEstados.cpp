// The list's four state buttons: each runs the detail's state operation on the list's current
// order through a hidden detail window made for the click, mirrors the move in the list's row
// (by the situation the order had before it) and saves it with the detail's situation flag set
// (the save checks' concurrency test stands aside: the situation was just changed by the
// operation itself).
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "core/DateTime.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QScopeGuard>

using platform::db::Query;
namespace ui = platform::ui;

QString TF_OrdemCompra::SituacaoAtual() const
{
    return MainTable->fieldByName(QStringLiteral("Situação")).asString();
}

void TF_OrdemCompra::GravaSituacao(TF_OrdemCompraDetalhe &detalhe, const std::function<void()> &altera)
{
    detalhe.v_atualizando_situacao = true;
    auto limpa = qScopeGuard([&detalhe] { detalhe.v_atualizando_situacao = false; });
    if (!EmEdicao(MainTable))
        MainTable->edit();
    altera();
    AplicaEmTransacao(
        *MainTable, [this] { MainTable->post(); }, {}, false, [this] { MainTable->edit(); });
}

void TF_OrdemCompra::Conclui()
{
    // Everything the operation wrote is saved: the row the detail left in edit goes back to
    // browsing, so no later scroll posts it again.
    if (EmEdicao(MainTable))
        MainTable->cancel();
    AtivaBotoes(*MainTable);
}

void TF_OrdemCompra::DefineSituacao(const QString &situacao, const QString &descricao)
{
    MainTable->fieldByName(QStringLiteral("Situação")).setValue(situacao);
    MainTable->fieldByName(QStringLiteral("SITUACAO")).setValue(situacao);
    MainTable->fieldByName(QStringLiteral("Descrição Situação")).setValue(descricao);
}

void TF_OrdemCompra::SpeedButton1Click(QObject *)
{
    if (MainTable->isEmpty())
        return;
    auto ativa = qScopeGuard([this] { Conclui(); });
    if (SituacaoAtual() == QLatin1String("FE") && !ValidaPlanejamentos())
        return;
    const platform::Id numero = MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).asId();
    validaFormaPagamento(numero);
    auto detalhe = ui::make<TF_OrdemCompraDetalhe>(this);
    auto limpa = qScopeGuard([&detalhe] { detalhe->v_atualizando_situacao = false; });
    if (!detalhe->Fechar(*MainTable))
        return;
    const bool mercadoFuturo =
        Q_Parametro_Compra->fieldByName(QStringLiteral("ACEITE_NEGOCIACAO_FUTURA")).asInteger() == 1 &&
        MainTable->fieldByName(QStringLiteral("NEGOCIACAO_MERCADO_FUTURO")).asInteger() == 1;
    if (SituacaoAtual() != QLatin1String("PE")) {
        if (!validarParametrizacaoAprovacaoPrecoAcimaTabela())
            return;
        detalhe->v_atualizando_situacao = true;
        fecharOrdemCompraGado();
        gerarAnexoParaAprovacao();
        if (mercadoFuturo)
            gravaPDFOrdemCompra(numero);
    }
    if (SituacaoAtual() == QLatin1String("PE") && mercadoFuturo) {
        GravaSituacao(*detalhe, [this] {
            MainTable->fieldByName(QStringLiteral("SITUACAO_NEGOCIACAO_M_FUTURO")).setValue(QStringLiteral("P"));
            MainTable->fieldByName(QStringLiteral("DESCR_SIT_NEGOCIACAO_M_FUTURO"))
                .setValue(QStringLiteral("Pendente"));
            MainTable->fieldByName(QStringLiteral("RESPOSTA_NEGOCIACAO_M_FUTURO")).clear();
            MainTable->fieldByName(QStringLiteral("JUSTIFICA_RECUSA_NEGOCIACAO")).clear();
        });
    }
}

void TF_OrdemCompra::SpeedButton2Click(QObject *)
{
    if (MainTable->isEmpty())
        return;
    auto ativa = qScopeGuard([this] { Conclui(); });
    auto detalhe = ui::make<TF_OrdemCompraDetalhe>(this);
    const QString antes = SituacaoAtual();
    if (!detalhe->Cancelar(*MainTable))
        return;
    GravaSituacao(*detalhe, [this, antes] {
        if (antes != QLatin1String("CA"))
            DefineSituacao(QStringLiteral("CA"), QStringLiteral("Cancelada"));
        else
            DefineSituacao(QStringLiteral("PE"), QStringLiteral("Pendente"));
        MainTable->fieldByName(QStringLiteral("DATA_FECHAMENTO")).clear();
        MainTable->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).clear();
    });
}

void TF_OrdemCompra::SpeedButton3Click(QObject *)
{
    if (MainTable->isEmpty())
        return;
    auto ativa = qScopeGuard([this] { Conclui(); });
    auto detalhe = ui::make<TF_OrdemCompraDetalhe>(this);
    const QString antes = SituacaoAtual();
    if (!detalhe->Calcular(*MainTable))
        return;
    GravaSituacao(*detalhe, [this, antes] {
        if (antes != QLatin1String("AC"))
            DefineSituacao(QStringLiteral("AC"), QStringLiteral("Calculada"));
        else
            DefineSituacao(QStringLiteral("RE"), QStringLiteral("Recebida"));
    });
}

void TF_OrdemCompra::SpeedButton4Click(QObject *Sender)
{
    if (MainTable->isEmpty())
        return;
    auto ativa = qScopeGuard([this] { Conclui(); });
    if (!ConfirmaLoginAprovacao(Sender))
        return;
    if (!TemPermissaoAprovacao()) {
        ui::messageDlg(QStringLiteral("Usuário sem permissão para esta operação!"), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    auto detalhe = ui::make<TF_OrdemCompraDetalhe>(this);
    if (!detalhe->Aprovar(*MainTable))
        return;
    // The history of the approval is written with it; a withdrawal the webhook service must
    // accept first leaves the order approved meanwhile.
    EspelhaSituacaoAprovacao(*detalhe);
}

void TF_OrdemCompra::EspelhaSituacaoAprovacao(TF_OrdemCompraDetalhe &detalhe)
{
    if (detalhe.situacao_ordem_compra() != QLatin1String("FE")) {
        GravaSituacao(detalhe, [this] { DefineSituacao(QStringLiteral("AP"), QStringLiteral("Aprovada")); });
        return;
    }
    GravaSituacao(detalhe, [this] {
        DefineSituacao(QStringLiteral("FE"), QStringLiteral("Fechada"));
        MainTable->fieldByName(QStringLiteral("DATA_FECHAMENTO"))
            .setValue(platform::makeDateTime(DataHoraServidor().date()));
        MainTable->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(UsuarioBanco());
    });
}

void TF_OrdemCompra::AoResponderAprovacao(const envio_externo::Envio &e)
{
    // A detail shown over the list edits its row: the answer waits for the clerk to come back.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        m_respostasAprovacao.append(e);
        return;
    }
    // The list's row of the order shows what the answer left stored.
    if (MainTable->active() && !MainTable->isEmpty() &&
        QString::number(MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asId()) == e.chave) {
        auto detalhe = ui::make<TF_OrdemCompraDetalhe>(this);
        if (detalhe->situacao_ordem_compra() != SituacaoAtual())
            EspelhaSituacaoAprovacao(*detalhe);
        Conclui();
    }
    TF_OrdemCompraDetalhe::MostraResposta(e);
}

bool TF_OrdemCompra::ConfirmaLoginAprovacao(QObject *)
{
    return TF_OrdemCompraDetalhe::ConfirmaLoginUsuarioSessao(this);
}

void TF_OrdemCompra::FormActivate(QObject *Sender)
{
    TF_EntryGrid5::FormActivate(Sender);
    QWidget *modal = QApplication::activeModalWidget();
    if (m_respostasAprovacao.isEmpty() || (modal && modal != this))
        return;
    for (const envio_externo::Envio &e : std::exchange(m_respostasAprovacao, {}))
        AoResponderAprovacao(e);
}
