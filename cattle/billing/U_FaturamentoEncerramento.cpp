// Closing and reopening the current settlement of the settlement form: the steps that ask the
// clerk (the outside ERP's withdrawal, the login, the confirmation) and the messages, around the
// service encerramento_acerto, which closes or reopens in the form's one transaction and
// publishes through the form's webhook sender; the state-fund fee after a closing committed.
// Also the bonus button, the other action an employee's right allows.
#include "Compra.h"
#include "EncerramentoAcerto.h"
#include "U_Bonus.h"
#include "U_FaturamentoDetalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Negocio.h"
#include "Webhooks.API.AcertoPecuarista.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "core/TextExcerpt.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kTransacao = u"SELECT /*PRG# 3321*/ 1 AS um";
} // namespace

using platform::db::Query;
namespace ui = platform::ui;

namespace {

Query *consultaDaJanela(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    return q;
}

platform::db::Database &baseDados()
{
    return BaseDados();
}

} // namespace

void TF_FaturamentoDetalhe::CriaComponentesEncerramento()
{
    Q_Transacao = consultaDaJanela(this, "Q_Transacao", kTransacao);
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
}

// ---- the webhook ------------------------------------------------------------------------------

void TF_FaturamentoDetalhe::EnviaWebhookAcertoPecuarista(const QString &id_acerto, const QString &operacao)
{
    if (!RecursoIntegracaoAtivo(QString::fromLatin1(kApiWebhooks), QString::fromLatin1(kRecursoAcertoPecuarista)))
        return;
    QString resultado;
    try {
        TAcertoPecuarista acerto;
        resultado = acerto.Post_AcertoPecuarista(id_acerto, operacao, QStringLiteral("N"));
    } catch (const platform::Exception &e) {
        resultado = e.message();
    } catch (const std::exception &e) {
        resultado = QString::fromUtf8(e.what());
    }
    // the whole reply is in the integration log; the clerk reads its beginning
    if (resultado != QLatin1String("OK"))
        throw platform::Exception(QStringLiteral("Erro ao comunicar com o WebHooks \r") +
                                  platform::excerptForMessage(resultado));
}

namespace {

// The settlement form publishes through its webhook sender.
class PublicacaoJanela : public encerramento_acerto::Publicacao {
public:
    explicit PublicacaoJanela(TF_FaturamentoDetalhe &janela) : m_janela(janela) {}
    void publica(platform::Id idAcerto, const QString &operacao) override
    {
        m_janela.EnviaWebhookAcertoPecuarista(QString::number(idAcerto), operacao);
    }

private:
    TF_FaturamentoDetalhe &m_janela;
};

} // namespace

bool TF_FaturamentoDetalhe::ParametroAtivo(const char *nome) const
{
    return !Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger() == 1;
}

// ---- closing --------------------------------------------------------------------------------------

int TF_FaturamentoDetalhe::VerificaCaixaDisponivel()
{
    if (const auto recusa = encerramento_acerto::VerificaCaixaDisponivel(baseDados(), platform::Id(AcertoAtual()),
                                                                         platform::Id(Empresa().toDouble()),
                                                                         ParametroAtivo("ATIVA_ALCADA_COMPRA"))) {
        ui::messageDlg(encerramento_acerto::Texto(*recusa), ui::MsgType::Warning, ui::mbOK);
        throw platform::Abort();
    }
    return 0;
}

void TF_FaturamentoDetalhe::CalculaTFSA(double p_sequencial_nota_entrada, double p_codigo_empresa)
{
    // Committed on its own, after the closing's transaction ended.
    platform::db::Transaction bloco(baseDados());
    encerramento_acerto::CalculaTFSA(baseDados(), platform::Id(p_sequencial_nota_entrada),
                                     platform::Id(p_codigo_empresa), ParametroAtivo("TFSA_UTILIZA"));
    bloco.commit();
}

void TF_FaturamentoDetalhe::EncerraAcerto()
{
    encerramento_acerto::Encerrado encerrado;
    {
        Q_Transacao->close();
        Q_Transacao->open();
        PublicacaoJanela publicacao(*this);
        platform::db::Transaction transacao(baseDados());
        const auto r = encerramento_acerto::Encerra(
            baseDados(),
            {platform::Id(AcertoAtual()), platform::Id(Empresa().toDouble()), ParametroAtivo("ATIVA_ALCADA_COMPRA")},
            publicacao);
        if (const auto *recusa = std::get_if<encerramento_acerto::CaixaExcedido>(&r)) {
            transacao.rollback();
            ui::messageDlg(encerramento_acerto::Texto(*recusa), ui::MsgType::Warning, ui::mbOK);
            throw platform::Abort();
        }
        encerrado = std::get<encerramento_acerto::Encerrado>(r);
        transacao.commit();
    }
    CalculaTFSA(double(encerrado.notaEntrada), Empresa().toDouble());
    AtivaQueryAcerto();
}

// ---- reopening ------------------------------------------------------------------------------------

bool TF_FaturamentoDetalhe::VerificarNotasAutorizadas(double id_acerto, bool mensagem)
{
    const auto recusa = encerramento_acerto::VerificaNotasAutorizadas(baseDados(), platform::Id(id_acerto), mensagem);
    if (recusa)
        ui::messageBox(recusa->texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    return recusa.has_value();
}

void TF_FaturamentoDetalhe::LiberaAcerto(bool verificaAbate)
{
    const platform::Id acerto = platform::Id(AcertoAtual());
    // 1. The slaughter day closed in the federal-inspection reckoning.
    if (verificaAbate && encerramento_acerto::DataAbateFechada(baseDados(), acerto)) {
        ui::messageDlg(QStringLiteral("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa "
                                      "de Abate SIGSIF. Caso seja necessário reabra a apuração.!"),
                       ui::MsgType::Warning, ui::mbOK);
        throw platform::Abort();
    }
    // 2. The outside ERP withdraws it first; a failure has shown its own message.
    if (IntegracaoERPAtiva() &&
        !ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riACERTOPECUARISTA, QString::number(acerto), 2))
        throw platform::Abort();
    // 3.
    if (VerificarNotasAutorizadas(double(acerto), true))
        throw platform::Abort();
    // 4. Who is at the keyboard proves a password; the right is that user's.
    const LoginOrdemCompra login = PedeLoginOrdemCompra(this);
    if (!login.conectou)
        return;
    // 5.
    if (!encerramento_acerto::DireitosFuncionario(baseDados(), login.usuario).liberarAcerto) {
        ui::messageDlg(QStringLiteral("Usuário sem permissão para esta operação!"), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    if (ui::messageDlg(QStringLiteral("Deseja liberar o Acerto selecionado? "), ui::MsgType::Confirmation,
                       ui::mbYesNo) != ui::mrYes)
        return;
    {
        Q_Transacao->close();
        Q_Transacao->open();
        PublicacaoJanela publicacao(*this);
        platform::db::Transaction transacao(baseDados());
        const auto r = encerramento_acerto::Libera(baseDados(), acerto, publicacao);
        if (const auto *recusa = std::get_if<encerramento_acerto::NotasTransmitidas>(&r)) {
            transacao.rollback();
            ui::messageBox(recusa->texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
            throw platform::Abort();
        }
        transacao.commit();
    }
    ui::messageDlg(QStringLiteral("Acerto Liberado! "), ui::MsgType::Information, ui::mbOK);
    AtivaQueryAcerto();
}

void TF_FaturamentoDetalhe::B_EncerrarClick(QObject *)
{
    if (!Q_Acerto->active() || Q_Acerto->isEmpty())
        return;
    if (Q_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() != 1)
        EncerraAcerto();
    else
        LiberaAcerto(true);
    AtualizaBotaoEncerrar();
}

void TF_FaturamentoDetalhe::SpeedButton3Click(QObject *)
{
    if (!Q_Acerto->active() || Q_Acerto->isEmpty())
        return;
    LiberaAcerto(false);
    AtualizaBotaoEncerrar();
}

// ---- the bonuses ----------------------------------------------------------------------------------

void TF_FaturamentoDetalhe::B_BonusClick(QObject *)
{
    if (!encerramento_acerto::DireitosFuncionario(baseDados(), UsuarioBanco()).alterarProgramaBonus) {
        ui::messageDlg(QStringLiteral("Funcionário sem permissão para esta Operação!"), ui::MsgType::Error, ui::mbOK);
        return;
    }
    F_Bonus = ui::create<TF_Bonus>(this);
    auto libera = qScopeGuard([] {
        delete F_Bonus;
        F_Bonus = nullptr;
    });
    F_Bonus->showModal();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kTransacao", kTransacao});
