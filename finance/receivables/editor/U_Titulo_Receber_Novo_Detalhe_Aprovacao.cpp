// The approval of a manual receivable title in "Detalhes do Título a Receber": the strip that shows
// its approval situation in the situation's colours, and "Enviar Aprovação" / "Retornar Edição",
// which sends the title for approval with its title sheet as the approval document, or brings an
// approved or reproved title back to editing. Both steps are stored in one transaction, checked
// on the title read under its row lock (aprovacao_titulo_receber); the row on screen is then read
// again from what was stored.
#include "AprovacaoTituloReceber.h"
#include "U_EdicaoRegistro.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QFrame>

namespace ui = platform::ui;
namespace aprovacao = aprovacao_titulo_receber;
using platform::db::DatasetState;

namespace {

constexpr platform::TextConstant kEnviar = u"Enviar Aprovação";
constexpr platform::TextConstant kRetornar = u"Retornar Edição";
constexpr platform::TextConstant kDicaEnviar = u"Enviar Título para Aprovação";
constexpr platform::TextConstant kDicaRetornar = u"Retornar Enviar Título Edição";
constexpr platform::TextConstant kFalha = u"Falha ao enviar o Título à Receber para Aprovação. Erro: ";

struct Cores {
    QColor fundo, texto;
};

Cores CoresDaSituacao(const QString &situacao)
{
    if (situacao == QLatin1String("N"))
        return {QColor(Qt::yellow), QColor(Qt::black)};
    if (situacao == QLatin1String("A"))
        return {QColor(0, 158, 15), QColor(Qt::white)};
    if (situacao == QLatin1String("R"))
        return {QColor(Qt::red), QColor(Qt::white)};
    return {QColor(43, 120, 228), QColor(Qt::white)};
}

void PoeBotao(platform::controls::SpeedButton *b, bool enviar)
{
    b->setText(enviar ? QString(kEnviar) : QString(kRetornar));
    b->setToolTip(enviar ? QString(kDicaEnviar) : QString(kDicaRetornar));
}

} // namespace

bool TF_Titulo_Receber_Novo_Detalhe::AprovacaoVisivel() const
{
    if (!MainTable || !MainTable->active() || MainTable->isEmpty() || Q_Parametros->isEmpty())
        return false;
    const platform::db::Field &obriga = Q_Parametros->fieldByName(QStringLiteral("OBRIG_APROV_RECEBER_MANUAIS"));
    const platform::db::Field &manual = MainTable->fieldByName(QStringLiteral("MANUAL"));
    return !obriga.isNull() && obriga.asInteger() == 1 && !manual.isNull() && manual.asInteger() == 1 &&
           RevizuDBRadioGroup1->itemIndex() == 0;
}

void TF_Titulo_Receber_Novo_Detalhe::ConfiguraAprovacao()
{
    if (!m_naTela)
        return;
    const bool visivel = AprovacaoVisivel();
    b_EnviarAprovacao->setVisible(visivel);
    Panel_SituacaoAprovacao->setVisible(visivel);
    if (!visivel)
        return;
    MostraSituacaoAprovacao();
    PoeBotao(b_EnviarAprovacao, aprovacao::Situacao(Campo("SITUACAO_APROVACAO").asString()) == QLatin1String("P"));
}

void TF_Titulo_Receber_Novo_Detalhe::MostraSituacaoAprovacao()
{
    const QString situacao =
        MainTable && MainTable->active() ? aprovacao::Situacao(Campo("SITUACAO_APROVACAO").asString()) : QString();
    Label_Aprovacao->setText(situacao == QLatin1String("R") ? QStringLiteral("Reprovação")
                                                            : QStringLiteral("Aprovação"));
    const Cores c = CoresDaSituacao(situacao);
    QPalette p = Panel_SituacaoAprovacao->palette();
    p.setColor(QPalette::Window, c.fundo);
    p.setColor(QPalette::WindowText, c.texto);
    Panel_SituacaoAprovacao->setAutoFillBackground(true);
    Panel_SituacaoAprovacao->setPalette(p);
    QPalette t = DBText_Situacao->palette();
    t.setColor(QPalette::WindowText, c.texto);
    DBText_Situacao->setPalette(t);
}

void TF_Titulo_Receber_Novo_Detalhe::b_EnviarAprovacaoClick(QObject *)
{
    platform::db::Query &t = *MainTable;
    // 1.
    if (EmEdicao(MainTable)) {
        if (!ModoDevolucao() && RegistroAlterado(MainTable))
            Grava();
        if (t.state() == DatasetState::Browse)
            t.edit();
    }
    // 2. and 3., on what the window shows; checked again under the title's lock below.
    if (!Campo("DATA_BAIXA").isNull()) {
        ui::messageDlg(aprovacao::TextoRecusa(aprovacao::Recusa::Baixado), ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    const QString situacao = aprovacao::Situacao(Campo("SITUACAO_APROVACAO").asString());
    if (situacao == QLatin1String("N")) {
        ui::messageDlg(aprovacao::TextoRecusa(aprovacao::Recusa::AguardandoAprovacao), ui::MsgType::Error, ui::mbOK);
        platform::abortSilently();
    }
    // 4. and 5.
    const bool enviar = b_EnviarAprovacao->text() == QString(kEnviar);
    const QString pergunta =
        situacao == QLatin1String("A")
            ? QStringLiteral("Título a Receber já Aprovado! Deseja Deseja remover a aprovação?")
            : QStringLiteral("Deseja ") +
                  (enviar ? QStringLiteral("Enviar para Aprovação") : QStringLiteral("Retornar para Edição")) +
                  QStringLiteral(" o Título à Receber?");
    if (ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    const platform::Id chave = Campo("CHAVE").asId();
    // 6. to 11.: the new situation and the approval document in one transaction (the caller's,
    // when one is open, is joined and left open).
    try {
        platform::db::Transaction tr(BaseDados());
        const auto r = aprovacao::MudaSituacao(
            BaseDados(), {chave, enviar ? aprovacao::Direcao::Enviar : aprovacao::Direcao::Retornar, situacao});
        if (const auto *recusa = std::get_if<aprovacao::Recusa>(&r)) {
            ui::messageDlg(aprovacao::TextoRecusa(*recusa), ui::MsgType::Error, ui::mbOK);
            return;
        }
        if (enviar) {
            TF_Titulo_Receber_Novo *l = Lista();
            if (!l)
                throw platform::Exception(QStringLiteral("A lista de títulos a receber não está aberta."));
            l->GeraRelatorio(chave, DataHoraServidor().date(), 1);
        }
        tr.commit();
    } catch (const platform::Abort &) {
        throw;
    } catch (const platform::Exception &e) {
        ui::messageDlg(QString(kFalha) + e.message(), ui::MsgType::Error, ui::mbOK);
        return;
    } catch (const std::exception &e) {
        ui::messageDlg(QString(kFalha) + QString::fromUtf8(e.what()), ui::MsgType::Error, ui::mbOK);
        return;
    }
    // 8. to 10.: what was stored, on screen.
    PoeBotao(b_EnviarAprovacao, !enviar);
    AtualizaTituloReceber();
    MostraSituacaoAprovacao();
    HabilitaEdicaoTitulo(!enviar);
}
