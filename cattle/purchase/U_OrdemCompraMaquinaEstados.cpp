// The situations of a purchase order and the moves between them: close, cancel, calculate and
// approve with their undos (each a routine of the order package, chosen by the situation the row
// has), the situation read back into the list's row, the state tool bar of the detail with its
// extra steps, the modification of an approved order, and the buttons and editing controls each
// situation allows.
#include "EnvioEmSegundoPlano.h"
#include "MovimentoOrdemCompra.h"
#include "U_EdicaoRegistro.h"
#include "U_JustificativaOrdemCompraGado.h"
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_SituacaoServico.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Negocio.h"
#include "Webhooks.API.Conn.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "core/TextExcerpt.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kLote = u"SELECT /*PRG# 3362*/ l.data_liberacao_fat\n"
                                         u"  FROM zorva_pec.lote_abate l\n"
                                         u" WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
                                         u" ORDER BY l.numero_lote, l.id_lote_abate\n"
                                         u" LIMIT 1";
// Counts the price rows of the order's lots that have all five columns filled; one gap drops the
// row from the count. An aggregate without GROUP BY gives exactly one row, so AtivaBotoes reads
// COMPLETOS without testing for an empty result.
constexpr platform::TextConstant kPrecos = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS completos
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND p.valor_unitario IS NOT NULL
   AND p.id_especie_gado_nota IS NOT NULL
   AND p.especie_pauta IS NOT NULL
   AND p.desconto IS NOT NULL
   AND p.peso_liquido IS NOT NULL)SQL";
// The inner join leaves out a settlement without an invoice row, so an order with none gives an
// empty result. Otherwise there is one row for each value of ENCERRADO, and its SEQUENCIAL is null
// only when no invoice row of that group has a number. AtivaBotoes looks at the first row alone.
constexpr platform::TextConstant kAcertos =
    uR"SQL(SELECT /*PRG# 3362*/ a.encerrado, max(n.sequencial_nota_entrada) AS sequencial
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_nota_fiscal n ON n.id_acerto = a.id_acerto
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 GROUP BY a.encerrado
 ORDER BY max(n.sequencial_nota_entrada))SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The names are decoded as UTF-8 because several columns carry accents, such as "Situação"; read
// as Latin-1 they would not match the field.
QString campoTexto(Query &q, const char *nome)
{
    return q.fieldByName(QString::fromUtf8(nome)).asString();
}

// Callers turn the value into a number with toLongLong(), which gives 0 for a null;
// MostraSituacaoServico takes that 0 as "no order yet".
QVariant NumeroOrdem(Query &M_Table)
{
    return M_Table.fieldByName(QStringLiteral("Número Ordem Compra")).value();
}

// Glyph and hint are set together with the enabled state because one button serves a move and its
// undo: SpeedButton25 closes a PE order and reopens an FE one, and only these two tell the clerk
// which it will be.
void Estado(SpeedButton *b, bool on, QStyle::StandardPixmap glyph, const char *hint)
{
    b->setEnabled(on);
    b->setGlyph(glyph);
    b->setToolTip(QString::fromUtf8(hint));
}

} // namespace

// ---- the state tool bar -----------------------------------------------------------------------

void TF_OrdemCompraDetalhe::CriaBarraEstados()
{
    ToolBar2 = new ToolBar(ClientArea, QStringLiteral("ToolBar2"));
    ToolBar2->setButtonSize(QSize(86, 26));
    SpeedButton25 = ToolBar2->addButton(QStringLiteral("&Fechar"), QStringLiteral("SpeedButton25"));
    SpeedButton28 = ToolBar2->addButton(QStringLiteral("&Cancelar"), QStringLiteral("SpeedButton28"));
    SpeedButton38 = ToolBar2->addButton(QStringLiteral("A&provar"), QStringLiteral("SpeedButton38"));
    btnModificar = ToolBar2->addButton(QStringLiteral("&Modificar"), QStringLiteral("btnModificar"),
                                       QStringLiteral("Aprova Ordem de Compra"));
    btnCalcularAcerto_OLD =
        ToolBar2->addButton(QStringLiteral("C&alcular Acerto"), QStringLiteral("btnCalcularAcerto_OLD"));
    // The buttons stay off until AtivaBotoes has read the situation of a row; before that no move
    // can be chosen.
    for (SpeedButton *b : {SpeedButton25, SpeedButton28, SpeedButton38, btnModificar}) {
        b->setEnabled(false);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    btnCalcularAcerto_OLD->setEnabled(false);
    btnCalcularAcerto_OLD->setVisible(false);
    // A row of its own below the lower header, with what the webhook service answered of the
    // order's last approval move and the button that sends a document without an answer again.
    auto *linha = new QWidget(ClientArea);
    linha->setObjectName(QStringLiteral("Panel_Estados"));
    {
        using namespace platform::ui::layout;
        Row{noMargins(), spacing(8), ToolBar2,
            grow(make(Label_Integracao, "Label_Integracao", [](QLabel *l) { l->setWordWrap(true); })),
            make(btnReenviar, "btnReenviar", text(QStringLiteral("Reenviar")),
                 tooltip(QStringLiteral("Envia de novo ao serviço de integração o documento sem resposta")))}
            .attachTo(linha);
    }
    Label_Integracao->hide();
    btnReenviar->hide();
    if (auto *coluna = qobject_cast<QBoxLayout *>(ClientArea->layout()))
        coluna->addWidget(linha);
    // An exception must not escape from a slot into Qt's event loop, so the handler runs inside
    // ui::guarded.
    connect(btnReenviar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnReenviarClick(btnReenviar); }); });
    SpeedButton25->onClick = [this](QObject *s) { SpeedButton25Click(s); };
    SpeedButton28->onClick = [this](QObject *s) { SpeedButton28Click(s); };
    SpeedButton38->onClick = [this](QObject *s) { SpeedButton38Click(s); };
    btnModificar->onClick = [this](QObject *s) { btnModificarClick(s); };
}

// ---- the row's situation ----------------------------------------------------------------------

void TF_OrdemCompraDetalhe::GravaNaLinha(const std::function<void()> &altera)
{
    // Writes a change that comes from a move, not from the clerk's typing. The row is put in edit
    // if needed, altered and posted, then opened for edit again so that the clerk can go on
    // typing. Callers only set fields in altera; they do not post.
    Query &ordem = Ordem();
    if (!EmEdicao(&ordem))
        ordem.edit();
    // While this is true AntesDaTransacao leaves out the taxpayer preparation. It is a plain flag
    // and not a counter, so altera must not call GravaNaLinha itself: the inner call would clear
    // it before the outer post. The guard clears it also when the post throws.
    v_atualizando_situacao = true;
    auto limpa = qScopeGuard([this] { v_atualizando_situacao = false; });
    altera();
    AplicaEmTransacao(
        ordem, [&ordem] { ordem.post(); }, {}, false, [&ordem] { ordem.edit(); });
    ordem.edit();
}

void TF_OrdemCompraDetalhe::AtualizaSituacao()
{
    // Takes the stored situation, not the one the row holds, and changes that field alone; the
    // description stays as it is. Movimenta uses it to bring the row back after a move that
    // failed.
    GravaNaLinha([this] { Ordem().fieldByName(QStringLiteral("Situação")).setValue(situacao_ordem_compra()); });
}

// ---- the moves ---------------------------------------------------------------------------------

bool TF_OrdemCompraDetalhe::ValidaNumeroMonitoramentoTac()
{
    // A number made only of blanks counts as missing. When the company does not require the
    // number, the answer is true whatever was typed.
    if (!ExigeNumeroTac() || !NumeroTacDigitado().trimmed().isEmpty())
        return true;
    ui::messageDlg(movimento_ordem_compra::TextoRecusa(movimento_ordem_compra::NumeroTacObrigatorio{}),
                   ui::MsgType::Warning, ui::mbOK);
    FocaNumeroTac();
    return false;
}

bool TF_OrdemCompraDetalhe::ExigeNumeroTac() const
{
    // Both parameters must be 1: with the integration on (1) and the obligation off (0), an order
    // moves on without the number.
    return ParametroCompraInt("UTILIZA_INTEGRACAO_NICEPLANET") == 1 &&
           ParametroCompraInt("OBRIGAT_NUMERO_MONITORAMENTO") == 1;
}

DBEdit *TF_OrdemCompraDetalhe::EditNumeroTac() const
{
    // The control is found by the field it is bound to, ignoring case, through all the descendants
    // of the window. The result is null when no such control exists at the moment, and both
    // callers test for it.
    for (DBEdit *e : findChildren<DBEdit *>())
        if (e->dataField().compare(QStringLiteral("NUMERO_MONITORAMENTO_TAC"), Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

QString TF_OrdemCompraDetalhe::NumeroTacDigitado() const
{
    DBEdit *edit = EditNumeroTac();
    // What is on the screen goes before the field, because the control may hold text that has not
    // reached the row yet. Without the control, the row's value is used.
    return edit ? edit->text() : Ordem().fieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).asString();
}

void TF_OrdemCompraDetalhe::FocaNumeroTac()
{
    // The focus is only a help after a refusal, so a control that is absent or cannot take it is
    // passed over in silence.
    if (DBEdit *edit = EditNumeroTac(); edit && PodeReceberFoco(edit))
        edit->setFocus();
}

namespace {

// The clerk's part in a move: its question, and a cancellation's reason typed into the row.
struct PerguntasMovimento : movimento_ordem_compra::Perguntas {
    // Holds references to the window and its row, so an object of this type must not outlive the
    // call that made it; Movimenta keeps it on the stack.
    PerguntasMovimento(TF_OrdemCompraDetalhe &janela, Query &ordem) : janela(janela), ordem(ordem) {}
    bool confirma(const QString &pergunta) override
    {
        // Only an explicit Yes goes on; any other way out of the dialog counts as No.
        return ui::messageDlg(pergunta, ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes;
    }
    void justificaCancelamento() override
    {
        // The reason is part of the cancellation: its save does not run the order's checks.
        if (!EmEdicao(&ordem))
            ordem.edit();
        // The guard is set before the form is made, so the flag is cleared and the form deleted
        // also when the creation or the modal run throws.
        janela.v_atualizando_situacao = true;
        auto limpa = qScopeGuard([this] {
            janela.v_atualizando_situacao = false;
            delete F_JustificativaOrdemCompraGado;
            F_JustificativaOrdemCompraGado = nullptr;
        });
        // The form lives in a global pointer that this method owns: an instance left from before
        // is deleted first, and the guard deletes the new one and sets the pointer to null.
        // Nothing may keep the form after the method ends.
        delete F_JustificativaOrdemCompraGado;
        F_JustificativaOrdemCompraGado = ui::create<TF_JustificativaOrdemCompraGado>(&janela);
        F_JustificativaOrdemCompraGado->showModal();
    }
    TF_OrdemCompraDetalhe &janela;
    Query &ordem;
};

} // namespace

void TF_OrdemCompraDetalhe::MostraRecusa(const movimento_ordem_compra::Recusa &recusa)
{
    namespace mo = movimento_ordem_compra;
    // This method does not return: a DocumentoInvalido leaves as an Exception with the text, any
    // other refusal shows its dialog and leaves as an Abort. Movimenta counts on it, as it reads
    // the other alternative of the variant right after the call.
    const QString texto = mo::TextoRecusa(recusa);
    if (std::holds_alternative<mo::DocumentoInvalido>(recusa))
        throw platform::Exception(texto); // as the service's own refusal: the error dialog
    // Warning is the default; three refusals about payment forms are raised to an error, and
    // RecebimentoOuNotaProdutor is lowered to an information.
    ui::MsgType tipo = ui::MsgType::Warning;
    if (std::holds_alternative<mo::SemFormasPagamento>(recusa) ||
        std::holds_alternative<mo::PercentualIncompleto>(recusa) ||
        std::holds_alternative<mo::PercentualExcedido>(recusa))
        tipo = ui::MsgType::Error;
    else if (std::holds_alternative<mo::RecebimentoOuNotaProdutor>(recusa))
        tipo = ui::MsgType::Information;
    ui::messageDlg(texto, tipo, ui::mbOK);
    // Done after the dialog has closed, or the dialog would take the focus away from the field.
    if (std::holds_alternative<mo::NumeroTacObrigatorio>(recusa))
        FocaNumeroTac();
    // The message has been shown already. The exception is there to unwind the caller, which
    // leaves the transaction of Movimenta without a commit.
    throw platform::Abort();
}

bool TF_OrdemCompraDetalhe::Movimenta(movimento_ordem_compra::Movimento movimento, Query &M_Table)
{
    namespace mo = movimento_ordem_compra;
    // The common path of the four moves: the row is copied into a plain structure, the questions
    // are asked, the move and the row are written in one transaction, and the document for the
    // service is sent after the commit. M_Table must be the detail's own row, because the result
    // is written to Ordem(). False means the questions were not accepted; a refusal or a failure
    // leaves as an exception.
    mo::Ordem o;
    o.idOrdem = NumeroOrdem(M_Table).toLongLong();
    o.codigoEmpresa = M_Table.fieldByName(QStringLiteral("Empresa")).value().toLongLong();
    o.situacao = campoTexto(M_Table, "Situação");
    o.exigeNumeroTac = ExigeNumeroTac();
    // The number is read only when it is required; otherwise the move receives an empty text, even
    // if the clerk typed one.
    o.numeroMonitoramentoTac = o.exigeNumeroTac ? NumeroTacDigitado() : QString();
    o.usuario = UsuarioBanco();
    platform::db::Database &db = M_Table.database();

    PerguntasMovimento perguntas(*this, M_Table);
    // The questions come before the transaction opens, so that no transaction waits while the
    // clerk thinks or types a reason.
    const auto pergunta = mo::Pergunta(db, movimento, o, perguntas);
    if (const auto *recusa = std::get_if<mo::Recusa>(&pergunta))
        MostraRecusa(*recusa);
    if (!std::get<bool>(pergunta))
        return false;

    qint64 envio = 0;
    try {
        platform::db::Transaction t(db);
        // The order can have changed while the questions were open, so the execution can still
        // refuse; its answer is tested again just as the first one was.
        const auto r = mo::Executa(db, movimento, o);
        if (const auto *recusa = std::get_if<mo::Recusa>(&r))
            MostraRecusa(*recusa);
        const mo::Resultado &feito = std::get<mo::Resultado>(r);
        // The row is posted before the commit. If the post fails, the commit is not reached and
        // the move is not kept without its row.
        GravaNaLinha([&] { Ordem().fieldByName(QStringLiteral("Situação")).setValue(feito.situacao); });
        t.commit();
        // Carried out of the block because the sending must wait for the end of the transaction: a
        // document sent before the commit could belong to a move that is then undone. Zero means
        // the move has nothing to send.
        envio = feito.idEnvio;
    } catch (...) {
        // The move was undone: the row shows the situation stored again, not the one undone.
        try {
            // A failure of this refresh is swallowed on purpose, so that the throw below passes on
            // the first error, the one that explains why the move stopped.
            AtualizaSituacao();
        } catch (const std::exception &) {
        }
        throw;
    }
    if (envio)
        AcompanhaEnvio(envio);
    return true;
}

bool TF_OrdemCompraDetalhe::Fechar(Query &M_Table)
{
    // True says that a move was made, not which one: SpeedButton25Click reads the row's situation
    // afterwards, and PE means that a close was undone.
    return Movimenta(movimento_ordem_compra::Movimento::Fechar, M_Table);
}

bool TF_OrdemCompraDetalhe::Cancelar(Query &M_Table)
{
    // Here too the caller tells the direction from the row: CA after a cancellation, another
    // situation after its undo.
    return Movimenta(movimento_ordem_compra::Movimento::Cancelar, M_Table);
}

bool TF_OrdemCompraDetalhe::Calcular(Query &M_Table)
{
    return Movimenta(movimento_ordem_compra::Movimento::Calcular, M_Table);
}

bool TF_OrdemCompraDetalhe::Aprovar(Query &M_Table)
{
    // An accepted withdrawal may have to wait for the service, so SpeedButton38Click asks for the
    // stored situation after a true result instead of assuming that it changed.
    return Movimenta(movimento_ordem_compra::Movimento::Aprovar, M_Table);
}

// ---- the webhook service ------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::AcompanhaEnvio(qint64 idEnvio)
{
    // The list hands the answer to its row when this detail was made only for a click.
    QObject *dono = isVisible() || !Lista() ? static_cast<QObject *>(this) : static_cast<QObject *>(Lista());
    // The callback captures the owner and not this, since a detail made for one click may be gone
    // when the answer comes. That is also why RespostaDaAprovacao works from the object it is
    // given.
    envio_externo::EnviaEmSegundoPlano(
        dono, idEnvio, &TransporteWebhook, &movimento_ordem_compra::Desfecho,
        [dono](const envio_externo::Envio &e) { ui::guarded([&] { RespostaDaAprovacao(dono, e); }); });
    // Called after the sending has started, so the label shows the document on its way and not the
    // state before it.
    MostraSituacaoServico();
}

void TF_OrdemCompraDetalhe::RespostaDaAprovacao(QObject *dono, const envio_externo::Envio &e)
{
    // The owner is either the window or the list, as AcompanhaEnvio chose; the cast finds which,
    // and each shows the answer in its own way.
    if (auto *detalhe = qobject_cast<TF_OrdemCompraDetalhe *>(dono))
        detalhe->AoResponderServico(e);
    else if (auto *lista = qobject_cast<TF_OrdemCompra *>(dono))
        lista->AoResponderAprovacao(e);
}

void TF_OrdemCompraDetalhe::AoResponderServico(const envio_externo::Envio &e)
{
    QWidget *modal = QApplication::activeModalWidget();
    // With another modal window on top, a message now would interrupt it and the row could change
    // under it. The answer is kept in arrival order until FormActivate hands it back here.
    if (modal && modal != this) {
        m_respostasServico.append(e); // told when the clerk comes back to this window
        return;
    }
    // The clerk may have moved to another order since the sending. The key of the document is the
    // order number as text, and the row is touched only when both agree; the message is shown in
    // either case.
    if (QString::number(NumeroOrdem(Ordem()).toLongLong()) == e.chave)
        MostraSituacaoArmazenada();
    MostraSituacaoServico();
    MostraResposta(e);
}

void TF_OrdemCompraDetalhe::MostraResposta(const envio_externo::Envio &e)
{
    // Two outcomes speak: a refusal, as an error, and a document still pending with no sending in
    // progress, as a warning. A pending one still on its way, or an accepted one, gives no dialog.
    if (e.situacao == envio_externo::Situacao::Recusado)
        ui::messageDlg(movimento_ordem_compra::TextoErroWebhook(e.mensagem), ui::MsgType::Error, ui::mbOK);
    else if (e.situacao == envio_externo::Situacao::Pendente && !e.emAndamento)
        ui::messageDlg(
            QStringLiteral("O serviço de integração não respondeu: ") + e.mensagem +
                QStringLiteral("\rA Ordem de Compra fica pendente no serviço; use \"Reenviar\" para enviá-la de novo."),
            ui::MsgType::Warning, ui::mbOK);
}

void TF_OrdemCompraDetalhe::MostraSituacaoArmazenada()
{
    // The row shows what the answer left stored: the situation, and the closing of a withdrawn
    // approval.
    Query &ordem = Ordem();
    const QString situacao = situacao_ordem_compra();
    // Equal values mean that the answer changed nothing, and a post is spared. For a row with AP
    // and FE stored, the method goes on: the row gets "Fechada", the server's date and the user,
    // and then the buttons are set for a closed order.
    if (campoTexto(ordem, "Situação") == situacao)
        return;
    const bool fechada = situacao == QLatin1String("FE");
    GravaNaLinha([&] {
        ordem.fieldByName(QStringLiteral("Situação")).setValue(situacao);
        ordem.fieldByName(QStringLiteral("Descrição Situação"))
            .setValue(fechada ? QStringLiteral("Fechada") : QStringLiteral("Aprovada"));
        if (fechada) {
            // Only the date is kept from the server's clock; the time of day is dropped, as in the
            // other places that fill this field.
            ordem.fieldByName(QStringLiteral("DATA_FECHAMENTO"))
                .setValue(platform::makeDateTime(DataHoraServidor().date()));
            ordem.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(UsuarioBanco());
        }
    });
    // The shown situation and the buttons follow the row, so they come after the write;
    // AtivaBotoes reads the new value from it.
    SituacaoDaOrdem(fechada ? QStringLiteral("Fechada") : QStringLiteral("Aprovada"));
    AtivaBotoes();
}

void TF_OrdemCompraDetalhe::MostraSituacaoServico()
{
    // The label exists only after CriaBarraEstados has built its row; a call before that does
    // nothing.
    if (!Label_Integracao)
        return;
    std::optional<envio_externo::Envio> e;
    // Without an order number there is nothing to look up; the empty value goes on to the display,
    // which still has to refresh the label and the button.
    if (const qint64 ordem = NumeroOrdem(Ordem()).toLongLong())
        e = movimento_ordem_compra::SituacaoNoServico(Ordem().database(), ordem);
    // The leading :: is needed: this method has the same name as the free function and hides it.
    // The number returned is the document that btnReenviarClick will send, with 0 for none.
    m_envioAtual = ::MostraSituacaoServico(Label_Integracao, btnReenviar, e, &movimento_ordem_compra::TextoSituacao);
}

void TF_OrdemCompraDetalhe::btnReenviarClick(QObject *)
{
    // Tested again at the click, because the state may have changed since the button was shown; a
    // document on its way must not be sent a second time in parallel.
    if (m_envioAtual == 0 || envio_externo::EmAndamento(m_envioAtual))
        return;
    AcompanhaEnvio(m_envioAtual);
}

void TF_OrdemCompraDetalhe::FormActivate(QObject *Sender)
{
    // The read-only mode walks every component of the window: the deferred pages are made first.
    if (somenteLeituraPendente())
        ConstroiPaginas();
    TCF_OrdemCompraDetalhe::FormActivate(Sender);
    if (m_respostasServico.isEmpty())
        return;
    QWidget *modal = QApplication::activeModalWidget();
    // Another modal window is still on top, so the answers wait for the next activation.
    if (modal && modal != this)
        return;
    // The list is emptied before the loop. The dialogs shown inside can activate the window again
    // or let a new answer be appended, and a loop over the member itself would then show an answer
    // twice or walk a list that is changing.
    for (const envio_externo::Envio &e : std::exchange(m_respostasServico, {}))
        AoResponderServico(e);
}

// ---- the header and the buttons ----------------------------------------------------------------

void TF_OrdemCompraDetalhe::HabilitaCabecalho(bool habilita)
{
    // Without order approval the header is left as it is, for either value of habilita.
    if (ParametroInt("APROVACAO_ORDEM_COMPRA") == 1)
        ChavesDeLeitura(habilita);
}

QString TF_OrdemCompraDetalhe::SqlLoteLiberado()
{
    // Hands out the same text that LoteDaOrdemLiberado runs, so that both keep one definition of
    // the lot that decides.
    return kLote;
}

bool TF_OrdemCompraDetalhe::LoteDaOrdemLiberado(const QVariant &ordem)
{
    Query lote(this);
    lote.setSql(kLote);
    lote.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    lote.open();
    // The first lot by number decides alone. With lot 1 not released and lot 2 released, the
    // statement returns lot 1 and the answer is false. An order without lots is not released
    // either.
    return !lote.isEmpty() && !lote.fieldByName(QStringLiteral("DATA_LIBERACAO_FAT")).isNull();
}

void TF_OrdemCompraDetalhe::HabilitaTabelaDescontoPorDireito()
{
    const bool direito = Q_Funcionario->active() && !Q_Funcionario->isEmpty() &&
                         Q_Funcionario->fieldByName(QStringLiteral("ALTERA_TAB_DESCONTO_GADO")).asInteger() == 1;
    // The right is tested first, so the lot is not queried for an employee who could not change
    // the table anyway.
    const bool habilita =
        direito && !LoteDaOrdemLiberado(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    HabilitaBotoesDesconto(habilita);
}

void TF_OrdemCompraDetalhe::AtivaBotoes()
{
    AtivaBotoes(Ordem());
}

void TF_OrdemCompraDetalhe::AtivaBotoes(Query &M_Table)
{
    // Sets the controls from the situation in the row, so a caller writes the row first. The
    // blocks run in order and a later one overrides an earlier one. Block 4 leaves the method
    // early in several cases: a rule for other controls belongs before it.
    AtivaMonitoramento();
    const QString s = campoTexto(M_Table, "Situação");
    const QVariant ordem = M_Table.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    // Null and zero are different here: null is an order that was not opened for modification, and
    // only a number above zero is a modification in course.
    const platform::db::Field &modifica = M_Table.fieldByName(QStringLiteral("ID_MODIFICA_OC"));
    const bool funcionario = Q_Funcionario->active() && !Q_Funcionario->isEmpty();
    // Without an open employee row every right is refused, instead of reading a field of an empty
    // query.
    auto direito = [&](const char *coluna) {
        return funcionario && Q_Funcionario->fieldByName(QString::fromLatin1(coluna)).asInteger() == 1;
    };
    const bool cancela = direito("CANCELAR_ORDEM_COMPRA_GADO");
    const bool desconto = direito("ALTERA_TAB_DESCONTO_GADO");
    // Approval needs the company's parameter, a list behind this window and the permission that
    // the list knows; a detail without a list cannot approve.
    const bool aprova = ParametroInt("APROVACAO_ORDEM_COMPRA") == 1 && Lista() && Lista()->TemPermissaoAprovacao();
    constexpr auto fechar = TF_OrdemCompra::ImageFechar, cancelar = TF_OrdemCompra::ImageCancelar,
                   aprovar = TF_OrdemCompra::ImageAprovar, retorna = TF_OrdemCompra::ImageRetorna;
    const char *const hFecha = "Fecha Ordem Compra", *const hCancela = "Cancela Aprovação",
                      *const hAprova = "Aprova Ordem Compra";

    // Null pointers are skipped, so that a control not made yet does not stop the others from
    // being set.
    auto habilita = [](std::initializer_list<QWidget *> ws, bool on) {
        for (QWidget *w : ws)
            if (w)
                w->setEnabled(on);
    };
    auto descontos = [this](bool on) { HabilitaBotoesDesconto(on); };
    auto itens = [&](bool on) {
        habilita({btnIncluiItem, btnAlteraItem, btnExcluiItem, btnAlteraPrecoNegociado}, on);
        ColunaValorNegociado(on);
    };
    // The two arguments are opposite by design: the first turns the payment buttons on or off, the
    // second locks the grid. formas(true) gives buttons on and grid unlocked.
    auto formas = [this](bool on) { TravaFormasPagamento(on, !on); };

    // Block 1: by the situation (an FE order whose modification number is 0 keeps them).
    const bool emModificacao = !modifica.isNull() && modifica.asId() > 0;
    if (s == QLatin1String("PE")) {
        Estado(SpeedButton25, true, fechar, hFecha);
        Estado(SpeedButton28, true, cancelar, hCancela);
        Estado(SpeedButton38, false, aprovar, hAprova);
        descontos(true);
        CB_MercadoFuturo->setEnabled(true);
        formas(true);
        itens(true);
    } else if (s == QLatin1String("FE") && modifica.isNull()) {
        // The close button becomes its own undo, with the return glyph; it is the only situation
        // in which this button takes the order back.
        Estado(SpeedButton25, true, retorna, "Desfazer fechamento");
        Estado(SpeedButton28, cancela, cancelar, hCancela);
        Estado(SpeedButton38, aprova, aprovar, hAprova);
        btnModificar->setEnabled(false);
        descontos(desconto);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("CA")) {
        Estado(SpeedButton25, false, fechar, hFecha);
        // The undo of a cancellation does not ask for the cancelling right, unlike the
        // cancellation of a closed or approved order below and above.
        Estado(SpeedButton28, true, retorna, "Desfazer cancelamento");
        Estado(SpeedButton38, false, aprovar, hAprova);
        btnModificar->setEnabled(false);
        descontos(true);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("AC")) {
        Estado(SpeedButton25, false, fechar, hFecha);
        Estado(SpeedButton28, false, cancelar, hCancela);
        Estado(SpeedButton38, false, aprovar, hAprova);
        btnModificar->setEnabled(false);
        descontos(true);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("FE") && emModificacao) {
        // The undo of the close is off while a modification is open; approving or cancelling are
        // the ways on from here.
        Estado(SpeedButton25, false, fechar, "Desfazer fechamento");
        Estado(SpeedButton28, cancela, cancelar, hCancela);
        Estado(SpeedButton38, aprova, aprovar, hAprova);
        btnModificar->setEnabled(false);
        itens(true);
        // Only the payment buttons are set; the empty second argument gives no order about the
        // grid's lock.
        TravaFormasPagamento(true, std::nullopt);
        descontos(desconto);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("AP")) {
        Estado(SpeedButton25, false, fechar, hFecha);
        Estado(SpeedButton28, cancela, cancelar, hCancela);
        // The undo of an approval depends on the same condition as the approval itself.
        Estado(SpeedButton38, aprova, retorna, "Desfazer aprovação");
        btnModificar->setEnabled(true);
        descontos(desconto);
        CB_MercadoFuturo->setEnabled(false);
    } else if (s == QLatin1String("RE")) {
        Estado(SpeedButton25, false, fechar, hFecha);
        Estado(SpeedButton28, false, cancelar, hCancela);
        Estado(SpeedButton38, false, aprovar, hAprova);
        btnModificar->setEnabled(true);
        btnIncluiItem->setEnabled(habilitaBotaoInclui());
        ColunaValorNegociado(false);
        btnAlteraPrecoNegociado->setEnabled(false);
        habilita({btnAlteraItem, btnExcluiItem}, true);
        descontos(desconto);
        CB_MercadoFuturo->setEnabled(false);
    }

    // Block 2: an approved, received or closed order under order approval.
    if (ParametroInt("APROVACAO_ORDEM_COMPRA") == 1 &&
        (s == QLatin1String("AP") || s == QLatin1String("RE") || s == QLatin1String("FE"))) {
        // Overrides block 1: an FE order in modification had its item buttons turned on above, and
        // with order approval they go off again here, while including an item is left to
        // habilitaBotaoInclui.
        btnIncluiItem->setEnabled(habilitaBotaoInclui());
        ColunaValorNegociado(false);
        habilita({btnAlteraPrecoNegociado, btnAlteraItem, btnExcluiItem}, false);
        ChavesDeLeitura(false);
        if (s == QLatin1String("RE") || s == QLatin1String("AP"))
            formas(false);
        habilita({DBDateEdit_Embarque, DBDateEdit_Abate}, false);
        TravaFormasPagamento(std::nullopt, true);
        const bool bloqueia = ParametroInt("BLOQ_NEGOCIACAO_OC_APROVADA") == 1;
        habilita({RG_TipoAbate, CB_PesarBalanca, RG_Negociacao, DBEdit_Moeda, btnMoeda}, !bloqueia);
        if (bloqueia) {
            habilita({DBDateEdit_Embarque, DBDateEdit_Abate}, true);
            formas(false);
        } else {
            formas(true);
        }
    }

    // Block 3: a lot released to billing closes the discount table.
    AbreLotes();
    // This can only turn the table off, so it must stay after the blocks that turn it on; a
    // released lot wins over the employee's right and over the situation.
    if (LoteDaOrdemLiberado(ordem))
        descontos(false);

    // Block 4: the settlement button, when the company bills from its orders.
    QWidget *acerto = btnAcerto;
    // The settlement button is optional, hence the test of the pointer; without billing from
    // orders its state is not touched.
    if (gera_faturamento_ordem_compra != 1 || !acerto)
        return;
    Query precos(this);
    precos.setSql(kPrecos);
    precos.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    precos.open();
    // One complete row is enough: of three price rows with one complete the count is 1 and the
    // tests go on; only 0 turns the button off.
    if (precos.fieldByName(QStringLiteral("COMPLETOS")).asInteger() == 0) {
        acerto->setEnabled(false);
        return;
    }
    Query acertos(this);
    acertos.setSql(kAcertos);
    acertos.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    acertos.open();
    // No settlement with an invoice row: there is nothing for the button to work on.
    if (acertos.isEmpty()) {
        acerto->setEnabled(false);
        return;
    }
    // From here the button can only be turned on, and only for AC; in another situation it keeps
    // the state it had.
    if (s != QLatin1String("AC"))
        return;
    // A first row without a sequence number enables the button whatever ENCERRADO says. With
    // sequence 12 it depends on ENCERRADO: 1 enables the button, 0 leaves it as it was.
    const bool semNota = acertos.fieldByName(QStringLiteral("SEQUENCIAL")).isNull();
    if (semNota || acertos.fieldByName(QStringLiteral("ENCERRADO")).asInteger() == 1)
        acerto->setEnabled(true);
}

// ---- the tool bar's buttons --------------------------------------------------------------------

void TF_OrdemCompraDetalhe::SpeedButton25Click(QObject *)
{
    // One click closes the order or undoes the close, by the situation stored. Until Fechar the
    // steps only save and check; after it the row's new situation says which of the two happened.
    Query &ordem = Ordem();
    // 1. What is being typed is saved first (a payment row writes itself when posted).
    if (Q_FormaPagamento && Q_FormaPagamento->active() && EmEdicao(Q_FormaPagamento))
        Q_FormaPagamento->post();
    // The move works on stored data, so what is being edited is saved first. Altera then puts the
    // row back in edit, the state in which the window is used.
    if (OrdemEmEdicao() && !NO_Update) {
        Grava();
        Altera();
    }
    // The detail can be open without a list, so each use below tests the pointer.
    TF_OrdemCompra *lista = Lista();
    // 2.-4.
    if (campoTexto(ordem, "Situação") == QLatin1String("FE") && lista && !lista->ValidaPlanejamentos())
        return;
    // The result is not read here: this check can hold the close back only by throwing.
    if (lista)
        lista->validaFormaPagamento(NumeroOrdem(ordem).toLongLong());
    PostaPendentes();
    // 5.
    if (!Fechar(ordem)) {
        // Reached when the clerk answered No; a refusal leaves by exception and does not pass
        // here.
        AplicaAlcadaCompra();
        return;
    }
    // Read before the row is rewritten, since both the undo and the close below depend on it.
    const bool mercadoFuturo = ParametroCompraInt("ACEITE_NEGOCIACAO_FUTURA") == 1 &&
                               ordem.fieldByName(QStringLiteral("NEGOCIACAO_MERCADO_FUTURO")).asInteger() == 1;
    if (campoTexto(ordem, "Situação") == QLatin1String("PE")) {
        // 6. The close was undone.
        GravaNaLinha([&] {
            ordem.fieldByName(QStringLiteral("Situação")).setValue(QStringLiteral("PE"));
            ordem.fieldByName(QStringLiteral("Descrição Situação")).setValue(QStringLiteral("Pendente"));
            ordem.fieldByName(QStringLiteral("DATA_FECHAMENTO")).clear();
            ordem.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).clear();
            if (mercadoFuturo) {
                // The answer and the refusal reason belonged to the close now undone, so the
                // future-market negotiation goes back to pending with both cleared.
                ordem.fieldByName(QStringLiteral("SITUACAO_NEGOCIACAO_M_FUTURO")).setValue(QStringLiteral("P"));
                ordem.fieldByName(QStringLiteral("DESCR_SIT_NEGOCIACAO_M_FUTURO")).setValue(QStringLiteral("Pendente"));
                ordem.fieldByName(QStringLiteral("RESPOSTA_NEGOCIACAO_M_FUTURO")).clear();
                ordem.fieldByName(QStringLiteral("JUSTIFICA_RECUSA_NEGOCIACAO")).clear();
            }
        });
        SituacaoDaOrdem(QStringLiteral("Pendente"));
        AtivaBotoes();
        HabilitaCabecalho(true);
        // Comes after AtivaBotoes and the header, which set controls by situation alone; run
        // earlier, its effect on the same controls could be overwritten.
        AplicaAlcadaCompra();
        return;
    }
    // 7. Closed: the list's closing operations (the order stays closed when they refuse).
    if (lista && lista->validarParametrizacaoAprovacaoPrecoAcimaTabela()) {
        // The list's operations may save the order, and those saves are part of the close: the
        // flag keeps AntesDaTransacao from preparing the taxpayer query again.
        v_atualizando_situacao = true;
        auto limpa = qScopeGuard([this] { v_atualizando_situacao = false; });
        lista->fecharOrdemCompraGado();
        lista->gerarAnexoParaAprovacao();
        if (mercadoFuturo)
            lista->gravaPDFOrdemCompra(NumeroOrdem(ordem).toLongLong());
        SituacaoDaOrdem(campoTexto(ordem, "Descrição Situação"));
        AtivaBotoes();
        HabilitaCabecalho(false);
        AplicaAlcadaCompra();
    }
}

void TF_OrdemCompraDetalhe::SpeedButton28Click(QObject *)
{
    // Runs on every way out, also when a refusal inside Cancelar throws, so the purchase limits
    // are applied again whatever happened.
    auto alcada = qScopeGuard([this] { AplicaAlcadaCompra(); });
    if (OrdemEmEdicao() && !NO_Update) {
        Grava();
        Altera();
    }
    if (Cancelar(Ordem())) {
        // The row already has the new situation: CA means that the order was cancelled, anything
        // else that it went back to pending.
        SituacaoDaOrdem(campoTexto(Ordem(), "Situação") == QLatin1String("CA") ? QStringLiteral("Cancelado")
                                                                               : QStringLiteral("Pendente"));
        AtivaBotoes();
    }
}

bool TF_OrdemCompraDetalhe::ConfirmaLoginUsuarioSessao(QWidget *owner)
{
    QString usuario;
    const bool conectou = TF_LoginOrdemCompra::Confirma(owner, &usuario);
    // Another user's password proves nothing about the right of the user at this workstation.
    if (!conectou || usuario.trimmed().compare(UsuarioBanco().trimmed(), Qt::CaseInsensitive) != 0) {
        ui::messageDlg(QStringLiteral("Usuário e Senha não conferem!"), ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    return true;
}

void TF_OrdemCompraDetalhe::SpeedButton38Click(QObject *)
{
    TF_OrdemCompra *lista = Lista();
    // 1.-2.
    if (!ConfirmaLoginUsuarioSessao(this))
        return;
    // The permission is asked again at the click and not taken from the state of the button, which
    // was set when the row was last shown.
    if (!lista || !lista->TemPermissaoAprovacao()) {
        ui::messageDlg(QStringLiteral("Usuário sem permissão para esta operação!"), ui::MsgType::Warning, ui::mbOK);
        return;
    }
    // 3. The history of the approval is written with it; a withdrawal the webhook service must
    // accept first leaves the order approved meanwhile.
    Query &ordem = Ordem();
    if (Aprovar(ordem)) {
        // Asks for the stored situation, since approving and withdrawing come through the same
        // call. FE means the approval was withdrawn; otherwise the order is shown as approved,
        // which includes a withdrawal still waiting for the service.
        if (situacao_ordem_compra() != QLatin1String("FE")) {
            GravaNaLinha([&] {
                ordem.fieldByName(QStringLiteral("Situação")).setValue(QStringLiteral("AP"));
                ordem.fieldByName(QStringLiteral("Descrição Situação")).setValue(QStringLiteral("Aprovada"));
            });
            SituacaoDaOrdem(QStringLiteral("Aprovada"));
        } else {
            GravaNaLinha([&] {
                ordem.fieldByName(QStringLiteral("Situação")).setValue(QStringLiteral("FE"));
                ordem.fieldByName(QStringLiteral("Descrição Situação")).setValue(QStringLiteral("Fechada"));
                // A withdrawn approval closes the order anew, with the server's date and the
                // present user as its closing.
                ordem.fieldByName(QStringLiteral("DATA_FECHAMENTO"))
                    .setValue(platform::makeDateTime(DataHoraServidor().date()));
                ordem.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(UsuarioBanco());
            });
            SituacaoDaOrdem(QStringLiteral("Fechada"));
        }
        AtivaBotoes();
    }
    // 4.
    TravasAprovacao();
}

void TF_OrdemCompraDetalhe::TravasAprovacao()
{
    if (ParametroInt("APROVACAO_ORDEM_COMPRA") != 1)
        return;
    const QString s = campoTexto(Ordem(), "Situação");
    // AP, RE and FE lock the items, the header and the dates. For another situation the same lines
    // open them again, so the method works in both directions.
    const bool travada = s == QLatin1String("AP") || s == QLatin1String("RE") || s == QLatin1String("FE");
    btnIncluiItem->setEnabled(travada ? habilitaBotaoInclui() : true);
    ColunaValorNegociado(!travada);
    for (QWidget *w : std::initializer_list<QWidget *>{btnAlteraPrecoNegociado, btnAlteraItem, btnExcluiItem})
        w->setEnabled(!travada);
    ChavesDeLeitura(!travada);
    // (the payment grid is locked in any case)
    const bool travaBotoes =
        travada && ((LoteComAcertoEncerrado() && s == QLatin1String("RE")) || s == QLatin1String("AP"));
    // The payment buttons are turned off for AP, and for RE only when a lot has its settlement
    // closed. FE passes no value for them, which leaves what AtivaBotoes decided.
    TravaFormasPagamento(travaBotoes ? std::optional<bool>(false) : std::nullopt, true);
    DBDateEdit_Embarque->setEnabled(!travada);
    DBDateEdit_Abate->setEnabled(!travada);
}

void TF_OrdemCompraDetalhe::btnModificarClick(QObject *)
{
    namespace mo = movimento_ordem_compra;
    Query &ordem = Ordem();
    // Saved first, so that the checks below and the modification see what the clerk has just
    // typed.
    if (OrdemEmEdicao() && !NO_Update) {
        Grava();
        Altera();
    }
    // asked again under the order's lock by the modification itself
    const qint64 id = NumeroOrdem(ordem).toLongLong();
    // An early answer, before anything is written. It can be out of date by the time of the
    // modification, which therefore has its own refusal to handle in HabilitaModificacao.
    const auto pode = mo::PodeModificar(ordem.database(), id);
    if (const auto *recusa = std::get_if<mo::Recusa>(&pode)) {
        ui::messageBox(mo::TextoRecusa(*recusa), windowTitle(), ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // An order whose document the service still has to answer cannot be modified: the answer could
    // change the situation in the middle of the modification.
    if (mo::PendenteNoServicoAgora(ordem.database(), id)) {
        ui::messageDlg(mo::TextoRecusa(mo::PendenteNoServico{mo::SituacaoNoServico(ordem.database(), id)->operacao}),
                       ui::MsgType::Warning, ui::mbOK);
        return;
    }
    if (!ValidaAlteracaoValorNegociado())
        return;
    HabilitaModificacao();
}

void TF_OrdemCompraDetalhe::HabilitaModificacao()
{
    namespace mo = movimento_ordem_compra;
    Query &ordem = Ordem();
    mo::Ordem o;
    o.idOrdem = NumeroOrdem(ordem).toLongLong();
    o.codigoEmpresa = ordem.fieldByName(QStringLiteral("Empresa")).value().toLongLong();
    o.situacao = campoTexto(ordem, "Situação");
    o.usuario = UsuarioBanco();
    // Kept outside the block so that the dialog is shown after the transaction has ended; inside,
    // the transaction would stay open until the clerk closed the message.
    std::optional<mo::Recusa> recusa;
    try {
        platform::db::Transaction t(ordem.database());
        const auto r = mo::Modifica(ordem.database(), o);
        if (const auto *refused = std::get_if<mo::Recusa>(&r)) {
            recusa = *refused;
        } else {
            // the row shows what the modification stored
            const mo::Modificacao &feita = std::get<mo::Modificacao>(r);
            // The modification number is always written. The situation and the closing data change
            // only when the order was reopened; otherwise they stay as they were.
            GravaNaLinha([&] {
                ordem.fieldByName(QStringLiteral("ID_MODIFICA_OC")).setValue(feita.idModificaOc);
                if (!feita.reabriu)
                    return;
                ordem.fieldByName(QStringLiteral("Situação")).setValue(feita.situacao);
                ordem.fieldByName(QStringLiteral("Descrição Situação")).setValue(QStringLiteral("Fechada"));
                ordem.fieldByName(QStringLiteral("DATA_FECHAMENTO"))
                    .setValue(platform::makeDateTime(DataHoraServidor().date()));
                ordem.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(o.usuario);
            });
            // After the post of the row, as in Movimenta: if the row cannot be saved, the
            // modification is not kept either. A refusal does not come here and ends without a
            // commit.
            t.commit();
            if (feita.reabriu) {
                SituacaoDaOrdem(QStringLiteral("Fechada"));
                AtivaBotoes();
            }
        }
    } catch (const std::exception &) {
        // The failed post may have left the row out of edit, and the window expects it in edit.
        // This is done before the dialog, so the state is right when the clerk returns.
        if (!EmEdicao(&ordem))
            ordem.edit();
        ui::messageDlg(QStringLiteral("Operação Cancelada! Falha ao habilitar Ordem de Compra para modificação."),
                       ui::MsgType::Error, ui::mbOK);
        return;
    }
    if (recusa) {
        if (std::holds_alternative<mo::ComRecebimento>(*recusa))
            ui::messageBox(mo::TextoRecusa(*recusa), windowTitle(), ui::MB_OK | ui::MB_ICONERROR);
        else
            ui::messageDlg(mo::TextoRecusa(*recusa), ui::MsgType::Warning, ui::mbOK);
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kLote", kLote}, {"kPrecos", kPrecos}, {"kAcertos", kAcertos});

void TF_OrdemCompraDetalhe::AntesDaTransacao()
{
    // The preparation belongs to a save of what the clerk typed. It is left out for the saves that
    // only record a move, marked by v_atualizando_situacao, and when no list is behind the window.
    if (Lista() && !v_atualizando_situacao)
        Lista()->PreparaConsultaContribuinte();
}
