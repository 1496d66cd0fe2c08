// Closing and reopening the current settlement of the settlement form: the steps that ask the
// clerk (the outside ERP's withdrawal, the login, the confirmation) and the messages, around the
// service encerramento_acerto, which closes or reopens in the form's one transaction and writes
// the settlement's document to be sent after the commit; the form sends it off its thread and
// shows what the webhook service answered ("Label_Integracao", with "Reenviar" for a document
// whose answer never came); the state-fund fee after a closing committed with nothing to send.
// Also the bonus button, the other action an employee's right allows.
#include "Compra.h"
#include "DocumentosAcerto.h"
#include "EncerramentoAcerto.h"
#include "EnvioEmSegundoPlano.h"
#include "U_Bonus.h"
#include "U_EdicaoRegistro.h"
#include "U_FaturamentoDetalhe.h"
#include "U_SituacaoServico.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Negocio.h"
#include "Webhooks.API.Conn.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kTransacao = u"SELECT /*PRG# 3321*/ 1 AS um";
} // namespace

using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The query belongs to `dono` and is released with it, so callers keep the pointer without
// deleting it. It is handed back with its text set but not opened.
Query *consultaDaJanela(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    return q;
}

} // namespace

// Builds what closing and reopening need on the form: the query they reopen before each
// transaction, the release button's handler and the row with the service's answer.
void TF_FaturamentoDetalhe::CriaComponentesEncerramento()
{
    Q_Transacao = consultaDaJanela(this, "Q_Transacao", kTransacao);
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };

    // What the webhook service answered of the current settlement's last closing or reopening.
    using namespace platform::ui::layout;
    Column{noMargins(),
           Row{noMargins(), spacing(6),
               grow(make(Label_Integracao, "Label_Integracao",
                         [](QLabel *l) {
                             l->setWordWrap(true);
                             l->setTextInteractionFlags(Qt::TextSelectableByMouse);
                         })),
               make(B_Reenviar, "B_Reenviar", text(QStringLiteral("Reenviar")),
                    tooltip(QStringLiteral("Envia de novo ao serviço de integração o documento sem resposta")))}}
        .appendTo(GroupBox_Faturamentos);
    // Both start hidden; MostraSituacaoServico hands them to the shared routine that shows what is
    // known of the current settlement.
    Label_Integracao->hide();
    B_Reenviar->hide();
    connect(B_Reenviar, &QPushButton::clicked, this, [this] { ui::guarded([this] { B_ReenviarClick(B_Reenviar); }); });
}

// ---- the webhook service ------------------------------------------------------------------------

void TF_FaturamentoDetalhe::EnviaAoServico(qint64 idEnvio)
{
    // The send does not block the form: the answer arrives later in AoResponderServico, by which
    // time the clerk may have moved to another settlement or opened another window.
    envio_externo::EnviaEmSegundoPlano(
        this, idEnvio, &TransporteWebhook, &encerramento_acerto::Desfecho,
        [this](const envio_externo::Envio &e) { ui::guarded([&] { AoResponderServico(e); }); });
    // The state is shown at once, without waiting for the answer.
    MostraSituacaoServico();
}

// Busy means that the settlement record is being edited or that a modal window other than this
// form is open. The form is itself shown modally, hence the comparison with `this`; without it the
// form would count as busy all the time and no answer would ever be shown.
bool TF_FaturamentoDetalhe::OcupadaComOutraAcao() const
{
    QWidget *modal = QApplication::activeModalWidget();
    return EmEdicao(Q_Acerto) || (modal && modal != this);
}

// Takes one answer of the service, either straight from the send or replayed by FormActivate. It
// rereads the settlements and then tells the clerk, so it must not run in the middle of an edit.
void TF_FaturamentoDetalhe::AoResponderServico(const envio_externo::Envio &e)
{
    // A clerk busy with another action of the form is told when it comes back to it.
    if (OcupadaComOutraAcao()) {
        // The answer is kept whole for FormActivate. Only the label and the resend button change
        // now, as neither disturbs the edit or the open window.
        m_respostasServico.append(e);
        MostraSituacaoServico();
        return;
    }
    // The list is read again before any message, because the answer may have changed the
    // settlement's state.
    AtivaQueryAcerto();
    AtualizaBotaoEncerrar();
    // Refused shows the service's error, sent shows a message only for operation "D", and pending
    // warns only once the send is no longer under way. Any other outcome, such as a sent document
    // of another operation, is seen just in the refreshed list and label.
    if (e.situacao == envio_externo::Situacao::Recusado)
        ui::messageDlg(encerramento_acerto::TextoErroWebhook(e.mensagem), ui::MsgType::Error, ui::mbOK);
    else if (e.situacao == envio_externo::Situacao::Enviado && e.operacao == QLatin1String("D"))
        ui::messageDlg(QStringLiteral("Acerto Liberado! "), ui::MsgType::Information, ui::mbOK);
    else if (e.situacao == envio_externo::Situacao::Pendente && !e.emAndamento)
        ui::messageDlg(
            QStringLiteral("O serviço de integração não respondeu: ") + e.mensagem +
                QStringLiteral("\rO Acerto fica pendente no serviço; use \"Reenviar\" para enviá-lo de novo."),
            ui::MsgType::Warning, ui::mbOK);
}

// Replays the answers that came while the form was busy, in the order of arrival.
void TF_FaturamentoDetalhe::FormActivate(QObject *Sender)
{
    TCF_FaturamentoDetalhe::FormActivate(Sender);
    if (m_respostasServico.isEmpty() || OcupadaComOutraAcao())
        return;
    // The queue is emptied before the replay, not after it. A message shown by AoResponderServico
    // can activate the form again, and that nested call must find nothing to repeat; an answer
    // that meets a busy form again is appended to the new, empty queue and not lost.
    const QList<envio_externo::Envio> respostas = std::exchange(m_respostasServico, {});
    for (const envio_externo::Envio &e : respostas)
        AoResponderServico(e);
}

// Shows the service's state for the current settlement and remembers which document "Reenviar"
// would send.
void TF_FaturamentoDetalhe::MostraSituacaoServico()
{
    // The label exists only after CriaComponentesEncerramento, so an earlier call does nothing.
    if (!Label_Integracao)
        return;
    const platform::Id acerto = AcertoAtual();
    std::optional<envio_externo::Envio> e;
    if (acerto != 0)
        e = encerramento_acerto::SituacaoNoServico(BaseDados(), platform::Id(acerto));
    // The leading `::` picks the shared function; without it the name would resolve to this
    // method, which takes no arguments. The id it returns is what B_ReenviarClick sends, with 0
    // meaning that there is nothing to resend.
    m_envioAtual = ::MostraSituacaoServico(Label_Integracao, B_Reenviar, e, &encerramento_acerto::TextoSituacao);
}

void TF_FaturamentoDetalhe::B_ReenviarClick(QObject *)
{
    // A document whose send is still running is not sent a second time, however often the button
    // is pressed.
    if (m_envioAtual == 0 || envio_externo::EmAndamento(m_envioAtual))
        return;
    EnviaAoServico(m_envioAtual);
}

namespace {

// Never returns: it shows why the settlement is held and aborts the action. Callers inside a
// transaction roll back first, so that nothing stays locked while the clerk reads the message.
[[noreturn]] void recusaPendente(const encerramento_acerto::PendenteNoServico &p)
{
    ui::messageDlg(encerramento_acerto::Texto(p), ui::MsgType::Warning, ui::mbOK);
    throw platform::Abort();
}

} // namespace

// A parameter counts as active only with the value 1; without a parameter record every one is
// inactive.
bool TF_FaturamentoDetalhe::ParametroAtivo(const char *nome) const
{
    return !Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger() == 1;
}

// ---- closing --------------------------------------------------------------------------------------

int TF_FaturamentoDetalhe::VerificaCaixaDisponivel()
{
    // The only value returned is 0. A refusal shows its message and leaves through Abort, so
    // callers need not test the result.
    if (const auto recusa = encerramento_acerto::VerificaCaixaDisponivel(BaseDados(), platform::Id(AcertoAtual()),
                                                                         platform::Id(Empresa().toLongLong()),
                                                                         ParametroAtivo("ATIVA_ALCADA_COMPRA"))) {
        ui::messageDlg(encerramento_acerto::Texto(*recusa), ui::MsgType::Warning, ui::mbOK);
        throw platform::Abort();
    }
    return 0;
}

void TF_FaturamentoDetalhe::CalculaTFSA(platform::Id p_sequencial_nota_entrada, platform::Id p_codigo_empresa)
{
    // Committed on its own, after the closing's transaction ended.
    platform::db::Transaction bloco(BaseDados());
    // By now the closing is committed, so an error here leaves the settlement closed and only the
    // fee undone.
    encerramento_acerto::CalculaTFSA(BaseDados(), platform::Id(p_sequencial_nota_entrada),
                                     platform::Id(p_codigo_empresa), ParametroAtivo("TFSA_UTILIZA"));
    bloco.commit();
}

// Closes the current settlement. `final` is null when the closing comes from B_EncerrarClick;
// EncerraAcertoEDoc passes the settlement, order and company, and the document checks are then
// repeated inside the transaction. The order is fixed: checks, closing, commit, fee, list, send.
void TF_FaturamentoDetalhe::EncerraAcerto(const documentos_acerto::Fechamento *final)
{
    // Declared outside the block because the fee and the send need it after the transaction has
    // ended.
    encerramento_acerto::Encerrado encerrado;
    {
        Q_Transacao->close();
        Q_Transacao->open();
        // Declared before the transaction and therefore destroyed after it, so it is still there
        // when the transaction ends either way.
        encerramento_acerto::PublicacaoWebhook publicacao(BaseDados());
        platform::db::Transaction transacao(BaseDados());
        if (final) {
            std::variant<documentos_acerto::Prossegue, documentos_acerto::JaEncerrado, documentos_acerto::Recusa> v;
            try {
                // Runs in the same transaction as the closing, so nothing can slip in between what
                // was checked and what gets closed.
                v = documentos_acerto::VerificaSobTrava(BaseDados(), *final);
            } catch (const platform::DatabaseError &e) {
                // The database's validation refused the order.
                transacao.rollback();
                ui::messageDlg(e.message(), ui::MsgType::Error, ui::mbOK);
                throw platform::Abort();
            }
            // Someone else closed it in the meantime. This is no error: the method returns
            // normally, and the walk over the order's settlements in SpeedButton15Click goes on to
            // the next one, whereas an Abort would end it.
            if (std::holds_alternative<documentos_acerto::JaEncerrado>(v)) {
                transacao.rollback();
                AtivaQueryAcerto();
                return;
            }
            if (const auto *recusa = std::get_if<documentos_acerto::Recusa>(&v)) {
                // Rolled back before the message, since the dialog waits for the clerk and the
                // lock must not wait with it.
                transacao.rollback();
                ui::messageDlg(documentos_acerto::Texto(*recusa), ui::MsgType::Warning, ui::mbOK);
                throw platform::Abort();
            }
        }
        const auto r =
            encerramento_acerto::Encerra(BaseDados(),
                                         {platform::Id(AcertoAtual()), platform::Id(Empresa().toLongLong()),
                                          ParametroAtivo("ATIVA_ALCADA_COMPRA"), ParametroAtivo("TFSA_UTILIZA")},
                                         publicacao);
        if (const auto *recusa = std::get_if<encerramento_acerto::CaixaExcedido>(&r)) {
            transacao.rollback();
            ui::messageDlg(encerramento_acerto::Texto(*recusa), ui::MsgType::Warning, ui::mbOK);
            throw platform::Abort();
        }
        if (const auto *pendente = std::get_if<encerramento_acerto::PendenteNoServico>(&r)) {
            transacao.rollback();
            recusaPendente(*pendente);
        }
        // The other two outcomes have thrown above. A new outcome added to the service needs its
        // own branch before this line, or std::get throws here, ahead of the commit.
        encerrado = std::get<encerramento_acerto::Encerrado>(r);
        transacao.commit();
    }
    // With a document to send the fee follows the service's yes (encerramento_acerto::Desfecho).
    if (encerrado.idEnvio == 0)
        CalculaTFSA(platform::Id(encerrado.notaEntrada), Empresa().toLongLong());
    AtivaQueryAcerto();
    // Sent only after the commit: the service must not hear of a closing that could still be
    // undone.
    if (encerrado.idEnvio)
        EnviaAoServico(encerrado.idEnvio);
}

// ---- reopening ------------------------------------------------------------------------------------

bool TF_FaturamentoDetalhe::VerificarNotasAutorizadas(platform::Id id_acerto, bool mensagem)
{
    // The result is true when the release is refused, and the reason has then already been shown;
    // LiberaAcerto aborts on true.
    const auto recusa = encerramento_acerto::VerificaNotasAutorizadas(BaseDados(), platform::Id(id_acerto), mensagem);
    if (recusa)
        ui::messageBox(recusa->texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    return recusa.has_value();
}

// Reopens the current settlement; `verificaAbate` adds the check of the slaughter day. Refusals by
// a check leave through Abort, which also skips the caller's button update, while a cancelled
// login, a missing right or a "no" simply returns.
void TF_FaturamentoDetalhe::LiberaAcerto(bool verificaAbate)
{
    const platform::Id acerto = platform::Id(AcertoAtual());
    // A closing or reopening still waiting for the service: nothing is asked.
    if (const auto pendente = encerramento_acerto::Pendente(BaseDados(), acerto))
        recusaPendente(*pendente);
    // 1. The slaughter day closed in the federal-inspection reckoning.
    if (verificaAbate && encerramento_acerto::DataAbateFechada(BaseDados(), acerto)) {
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
    if (VerificarNotasAutorizadas(platform::Id(acerto), true))
        throw platform::Abort();
    // 4. Who is at the keyboard proves a password; the right is that user's.
    const LoginOrdemCompra login = PedeLoginOrdemCompra(this);
    if (!login.conectou)
        return;
    // 5.
    if (!encerramento_acerto::DireitosFuncionario(BaseDados(), login.usuario).liberarAcerto) {
        ui::messageDlg(QStringLiteral("Usuário sem permissão para esta operação!"), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    if (ui::messageDlg(QStringLiteral("Deseja liberar o Acerto selecionado? "), ui::MsgType::Confirmation,
                       ui::mbYesNo) != ui::mrYes)
        return;
    encerramento_acerto::Liberado liberado;
    {
        Q_Transacao->close();
        Q_Transacao->open();
        encerramento_acerto::PublicacaoWebhook publicacao(BaseDados());
        platform::db::Transaction transacao(BaseDados());
        // The service can still refuse here although the same conditions were tested above,
        // because time passed while the clerk typed the password and confirmed.
        const auto r = encerramento_acerto::Libera(BaseDados(), acerto, publicacao);
        if (const auto *recusa = std::get_if<encerramento_acerto::NotasTransmitidas>(&r)) {
            transacao.rollback();
            ui::messageBox(recusa->texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
            throw platform::Abort();
        }
        if (const auto *pendente = std::get_if<encerramento_acerto::PendenteNoServico>(&r)) {
            transacao.rollback();
            recusaPendente(*pendente);
        }
        liberado = std::get<encerramento_acerto::Liberado>(r);
        transacao.commit();
    }
    // With a document to send, the settlement is reopened when the service says yes.
    if (liberado.idEnvio == 0)
        ui::messageDlg(QStringLiteral("Acerto Liberado! "), ui::MsgType::Information, ui::mbOK);
    // Read again after the commit and before the send, so that the state shown with the send
    // belongs to the refreshed list.
    AtivaQueryAcerto();
    if (liberado.idEnvio)
        EnviaAoServico(liberado.idEnvio);
}

void TF_FaturamentoDetalhe::B_EncerrarClick(QObject *)
{
    if (!Q_Acerto->active() || Q_Acerto->isEmpty())
        return;
    // One button serves both directions: a settlement with ENCERRADO 1 is reopened, with the
    // slaughter day checked, and any other value is closed without the document checks.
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
    // Unlike B_EncerrarClick, this button reopens without testing the slaughter day; the remaining
    // steps of LiberaAcerto still apply.
    LiberaAcerto(false);
    AtualizaBotaoEncerrar();
}

// ---- the bonuses ----------------------------------------------------------------------------------

void TF_FaturamentoDetalhe::B_BonusClick(QObject *)
{
    // The right is that of the user connected to the database; no login is asked, unlike in
    // LiberaAcerto.
    if (!encerramento_acerto::DireitosFuncionario(BaseDados(), UsuarioBanco()).alterarProgramaBonus) {
        ui::messageDlg(QStringLiteral("Funcionário sem permissão para esta Operação!"), ui::MsgType::Error, ui::mbOK);
        return;
    }
    F_Bonus = ui::create<TF_Bonus>(this);
    // The guard frees the window and clears the global pointer even when showModal ends with an
    // exception.
    auto libera = qScopeGuard([] {
        delete F_Bonus;
        F_Bonus = nullptr;
    });
    F_Bonus->showModal();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kTransacao", kTransacao});
