// The order detail's socio-environmental monitoring: the TAC panels of "Geral" and "Propriedade
// Recebimento", the page "Monitoramento" with the requests of the order's properties and the
// monitoring of the current one, and the request and consult buttons. A request is written and
// committed, then sent off the window's thread (solicitacao_monitoramento::Solicita); its answer is
// stored in the answer's own transaction (monitoramento_ordem) and the page reads it again.
#include "Integracoes.h"
#include "MonitoramentoOrdem.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

using platform::Id;
using platform::db::Query;
namespace ui = platform::ui;
namespace pedidos = monitoramento_ordem;

namespace {

// The highest monitoring number of the order's requests with one request id.
constexpr platform::TextConstant kMaiorMonitoramento = uR"SQL(SELECT /*PRG# 3362*/ max(m.id_monitoramento)
  FROM zorva_pec.ordem_compra_monitoramento m
 WHERE m.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND m.id_solicitacao = :ID_SOLICITACAO)SQL";

// The two captions of the request buttons, chosen in AtualizaBotoesMonitoramento. They only inform
// the clerk: PedeMonitoramento decides between consulting and requesting from the button clicked
// and the rows read, so changing a text here changes no behaviour.
constexpr platform::TextConstant kSolicitar = u"Solicitar Monitoramento";
constexpr platform::TextConstant kConsultar = u"Consultar Monitoramento";

// Field names go through Latin-1 here, so this helper suits plain ASCII names. A name with
// accents, such as "Situação" in AtivaMonitoramento, has to be passed as a QStringLiteral.
QString texto(const Query &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asString();
}

} // namespace

ZORVA_SQL_UNIT({"kMaiorMonitoramento", kMaiorMonitoramento});

// Has to run before the other monitoring methods, since they use the two queries made here without
// testing the pointers. It opens nothing; the first read comes from AtivaMonitoramento or from a
// click.
void TF_OrdemCompraDetalhe::LigaMonitoramento()
{
    Q_OrdemCompraMonitoramento =
        platform::db::novaConsulta(this, "Q_OrdemCompraMonitoramento", pedidos::SqlSolicitacoes());
    DS_OrdemCompraMonitoramento =
        platform::db::novaFonte(this, "DS_OrdemCompraMonitoramento", Q_OrdemCompraMonitoramento);
    Q_Monitoramento = platform::db::novaConsulta(this, "Q_Monitoramento", pedidos::SqlMonitoramento());
    DS_Monitoramento = platform::db::novaFonte(this, "DS_Monitoramento", Q_Monitoramento);
    btnIntegracaoNicePlanet->onClick = [this](QObject *s) { btnIntegracaoNicePlanetClick(s); };
    // The button of this page exists only once the page is built, so its handler is attached
    // through whenBuilt. It shares the click handler with the button of "Geral", and the handler
    // tells them apart by the sender.
    PaginaPropriedadeRecebimento.whenBuilt(
        [this] { btnSolicitacaoReceb->onClick = [this](QObject *s) { btnIntegracaoNicePlanetClick(s); }; });
    PaginaMonitoramento.whenBuilt([this] { MontaPaginaMonitoramento(); });

    // The lower grid follows the current request while the page is shown.
    Q_OrdemCompraMonitoramento->afterScroll = [this](platform::db::Dataset &) {
        // Moving through the requests while another page is in front costs no query. The
        // currentChanged connection below makes up for it by reading the monitoring when the page
        // comes forward.
        if (PageControl1->currentWidget() == TabMonitoramento)
            AbreMonitoramentoAtual();
    };
    // This runs inside a Qt signal, through which an exception must not travel, hence ui::guarded
    // around the query.
    QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == TabMonitoramento)
            ui::guarded([this] { AbreMonitoramentoAtual(); });
    });
}

// The page "Monitoramento", made when first shown or used.
void TF_OrdemCompraDetalhe::MontaPaginaMonitoramento()
{
    DBGrid_Solicitacao->setDataSource(DS_OrdemCompraMonitoramento);
    DBGrid_Solicitacao->setReadOnly(true);
    // The first entry spells out std::tuple and thereby fixes the element type for the bare braces
    // after it. Titles carry accents and are decoded as UTF-8; the field names are ASCII, so
    // Latin-1 is enough for them.
    for (auto [campo, titulo, largura] : {std::tuple{"ID_SOLICITACAO", "ID", 90},
                                          {"DATA_SOLICITACAO", "Data", 130},
                                          {"USUARIO_SOLICITACAO", "Usuário", 100},
                                          {"DESCRICAO_SITUACAO_SOLICITACAO", "Situação", 130},
                                          {"PECUARISTA", "Pecuarista", 200},
                                          {"PROPRIEDADE_RURAL", "Propriedade Rural", 180},
                                          {"MENSAGEM", "Mensagem", 420}})
        DBGrid_Solicitacao->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    DBGrid_Monitoramento->setDataSource(DS_Monitoramento);
    DBGrid_Monitoramento->setReadOnly(true);
    for (auto [campo, titulo, largura] : {std::tuple{"ID_MONITORAMENTO", "Nº Monitoramento TAC", 140},
                                          {"DATA_CONCLUSAO", "Conclusão", 130},
                                          {"DESCRICAO_SITUACAO_MONITORAMENTO", "Situação", 90},
                                          {"BIOMA", "Bioma", 90},
                                          {"PARECER", "Parecer", 360},
                                          {"TIPO_MONITORAMENTO", "Tipo", 90},
                                          {"DATA_MONITORAMENTO", "Data Monitoramento", 130},
                                          {"LATITUDE", "Latitude", 80},
                                          {"LONGITUDE", "Longitude", 80},
                                          {"COORDENADAS_ALTERADAS", "Coordenadas Alteradas", 140},
                                          {"ANOTACOES", "Anotações", 200},
                                          {"STATUS", "Status", 100},
                                          {"LATITUDE_DECIMAL", "Latitude Decimal", 110},
                                          {"LONGITUDE_DECIMAL", "Longitude Decimal", 110},
                                          {"ID_SMBA", "ID SMBA", 80},
                                          {"COMERCIALIZACAO", "Comercialização", 100},
                                          {"DATA_CADASTRO_PARTIDA", "Cadastro Partida", 130},
                                          {"USUARIO_ALTERACAO_PERTIDA", "Usuário Alteração Partida", 150},
                                          {"BLOCKCHAINHASH", "Hash Blockchain", 150},
                                          {"ANALISE_CARTOGRAFICA_COMPL", "Análise Cartográfica", 200},
                                          {"ANALISE_CARTOGRAFICA_PARECER", "Parecer Análise Cartográfica", 200},
                                          {"LINK_PDF_RESULTADO", "PDF do Resultado", 300}})
        DBGrid_Monitoramento->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);

    bNovaSolicitacao->setToolTip(QStringLiteral("Inserir Solicitação de Monitoramento"));
    btnAtualizaSolicitacao->setToolTip(QStringLiteral("Consultar Solicitação de Monitoramento"));
    // The same handler as the two property buttons. With this sender PedeMonitoramento skips the
    // consultation and offers both properties of the order in the dialog.
    bNovaSolicitacao->onClick = [this](QObject *s) { btnIntegracaoNicePlanetClick(s); };
    btnAtualizaSolicitacao->onClick = [this](QObject *s) { btnAtualizaSolicitacaoClick(s); };
}

// Rewrites list 25 with the properties of the current order. AbreSolicitacoes calls it before each
// opening of the requests, so the list doesn't keep ids of the order shown before.
void TF_OrdemCompraDetalhe::GravaClausulaPropriedades()
{
    const Id propriedade = Ordem().fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asId();
    const Id recebimento = Ordem().fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB")).asId();
    LimpaClausulaIn(25);
    // An id of 0 means the order has no such property and is left out. An order with property 7
    // and receiving property 0 leaves just 7 in the list.
    if (propriedade != 0)
        GravaClausulaIn(25, propriedade);
    if (recebimento != 0)
        GravaClausulaIn(25, recebimento);
}

// Fits the window to the purchase parameter and to the current order: shows or hides the panels
// and pages, enables the number fields, and opens or closes the requests. It can be called
// repeatedly, as the height changes only when the panel's visibility does and the requests have
// their own check below.
void TF_OrdemCompraDetalhe::AtivaMonitoramento()
{
    const bool usa = ParametroCompraInt("UTILIZA_INTEGRACAO_NICEPLANET") == 1;
    // The TAC panel is a line of its own under "Geral"'s controls: the pages grow by it.
    if (usa != pnlMonitoramentoTac->isVisibleTo(this)) {
        // isVisibleTo gives the panel's own state even before the window is on screen. The
        // comparison must come before setVisible below, or the change would go unnoticed and the
        // height would stay as it was.
        const int linha = pnlMonitoramentoTac->sizeHint().height() + 6;
        // setFixedHeight also sets the minimum height, so minimumHeight returns the last value set
        // here. With a height of 300 and a hint of 34, linha is 40: the pages go to 340 when the
        // panel appears and back to 300 when it goes.
        PageControl2->setFixedHeight(PageControl2->minimumHeight() + (usa ? linha : -linha));
    }
    pnlMonitoramentoTac->setVisible(usa);
    PageControl2->setTabVisible(PageControl2->indexOf(TabPropriedadeRecebimento), usa);
    // The TAC numbers can be typed only while the order's situation is "PE"; in the others the
    // fields are shown disabled.
    const bool pendente = Ordem().fieldByName(QStringLiteral("Situação")).asString() == QLatin1String("PE");
    edtNumeroMonitoramentoTac->setEnabled(pendente);
    PaginaPropriedadeRecebimento.whenBuilt([this, pendente] { edtNumeroMonitTacReceb->setEnabled(pendente); });
    // Without the integration both queries are closed and the key is cleared, so turning it on
    // again for the same order reads the requests anew.
    if (!usa) {
        PageControl1->setTabVisible(PageControl1->indexOf(TabMonitoramento), false);
        Q_Monitoramento->close();
        Q_OrdemCompraMonitoramento->close();
        m_solicitacoesLidas.clear();
        return;
    }
    PageControl1->setTabVisible(PageControl1->indexOf(TabMonitoramento), true);
    // The show calls this more than once for the same order: its requests are read once.
    const QString lidas = QStringLiteral("%1/%2/%3")
                              .arg(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asId())
                              .arg(Ordem().fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asId())
                              .arg(Ordem().fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB")).asId());
    // The key joins the order and its two properties, for instance "10/7/9", so changing a
    // property of the same order also causes a new read. Outside the show the list is always read
    // again.
    if (m_mostrando && Q_OrdemCompraMonitoramento->active() && lidas == m_solicitacoesLidas)
        return;
    AbreSolicitacoes();
    // Outside the show the key is left empty. It can't equal a real key, which contains two
    // slashes, so the next show reads the requests once more.
    m_solicitacoesLidas = m_mostrando ? lidas : QString();
}

// Reads the requests of the current order again, whatever m_solicitacoesLidas says. The cursor's
// former place is lost; FimSolicitacao restores it when asked to.
void TF_OrdemCompraDetalhe::AbreSolicitacoes()
{
    GravaClausulaPropriedades();
    Query &ordem = Ordem();
    Query &q = *Q_OrdemCompraMonitoramento;
    q.close();
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(ordem.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL"))
        .setValue(ordem.fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).value());
    q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB"))
        .setValue(ordem.fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB")).value());
    q.open();
    // The monitoring below belongs to the former list. It is read again if the page is in front
    // and closed otherwise, so no monitoring of another order stays in the grid.
    if (PageControl1->currentWidget() == TabMonitoramento)
        AbreMonitoramentoAtual();
    else
        Q_Monitoramento->close();
}

// Reads the monitoring of the request under the cursor. It closes before it opens, so a second
// call for the same row, from the scroll event and from AbreSolicitacoes, merely repeats the read.
void TF_OrdemCompraDetalhe::AbreMonitoramentoAtual()
{
    Query &q = *Q_OrdemCompraMonitoramento;
    Q_Monitoramento->close();
    if (!q.active())
        return;
    // With no requests there is no row to take the number from, so a null is bound in its place.
    Q_Monitoramento->paramByName(QStringLiteral("ID_MONITORAMENTO"))
        .setValue(q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("ID_MONITORAMENTO")).value());
    Q_Monitoramento->open();
}

// Sets the captions from the request under the cursor. A row without a monitoring number still
// awaits its result and gives "Consultar"; one with a number gives "Solicitar". With no rows the
// captions stay as they are.
void TF_OrdemCompraDetalhe::AtualizaBotoesMonitoramento()
{
    Query &q = *Q_OrdemCompraMonitoramento;
    if (!q.active() || q.isEmpty())
        return;
    const QString legenda =
        texto(q, "ID_MONITORAMENTO").trimmed().isEmpty() ? QString(kConsultar) : QString(kSolicitar);
    // The two flags are tested independently: a row marked for both properties changes both
    // buttons, and a row for one of them leaves the other's caption alone.
    if (q.fieldByName(QStringLiteral("PROPRIEDADE_PRINCIPAL")).asInteger() == 1)
        btnIntegracaoNicePlanet->setText(legenda);
    if (q.fieldByName(QStringLiteral("PROPRIEDADE_RECEBIMENTO")).asInteger() == 1)
        PaginaPropriedadeRecebimento.whenBuilt([this, legenda] { btnSolicitacaoReceb->setText(legenda); });
}

// The common end of a request or consultation, sent or not. It frees m_solicitacaoEmAndamento
// first, so the flag is cleared even if the reading below fails. manterSolicitacao is the row to
// return to, with 0 for none.
void TF_OrdemCompraDetalhe::FimSolicitacao(Id manterSolicitacao)
{
    m_solicitacaoEmAndamento = false;
    if (ParametroCompraInt("UTILIZA_INTEGRACAO_NICEPLANET") != 1)
        return;
    AbreSolicitacoes();
    Query &q = *Q_OrdemCompraMonitoramento;
    if (manterSolicitacao != 0)
        for (int i = 0; i < q.recordCount(); ++i)
            if (q.valueAt(i, q.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO"))).toLongLong() ==
                manterSolicitacao) {
                // valueAt counts rows from 0 and doesn't move the cursor, while setRecNo counts
                // from 1: a match at i = 2 becomes record 3. If the row is gone, the cursor stays
                // where the opening left it.
                q.setRecNo(i + 1);
                break;
            }
    AtualizaBotoesMonitoramento();
}

void TF_OrdemCompraDetalhe::NumeroTacNaOrdem(const char *campo, const QString &numero)
{
    // The answer stored the number with the request; the order's row shows and keeps it.
    Query &ordem = Ordem();
    // An empty number never erases the one in the order, and an equal number is not written again,
    // which spares the row a change without content.
    if (numero.isEmpty() || ordem.fieldByName(QString::fromLatin1(campo)).asString() == numero)
        return;
    GravaNaLinha([&] { ordem.fieldByName(QString::fromLatin1(campo)).setValue(numero); });
}

void TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick(QObject *Sender)
{
    // 1. What the clerk typed is saved first: the request is about the stored order.
    if (OrdemEmEdicao()) {
        // Saving ends the edit, so Altera takes the order back into it and the clerk can go on
        // typing. If Grava throws, nothing is requested.
        Grava();
        Altera();
    }
    // 6. The requests and captions are read again when the request ends: here when nothing was
    // sent, or when the service's answer came.
    bool enviado = false;
    try {
        enviado = PedeMonitoramento(Sender);
    } catch (...) {
        // The window is refreshed after a failure too. A second error from the refresh must not
        // replace the first, so it is guarded and the original exception goes on to the caller.
        ui::guarded([this] { FimSolicitacao(0); });
        throw;
    }
    // After a successful send the flag stays set until the answer's callback reaches
    // FimSolicitacao. The callback is expected after this line, since this assignment would set
    // again a flag it had already cleared.
    m_solicitacaoEmAndamento = enviado;
    if (!enviado)
        FimSolicitacao(0);
}

// Returns true only when Solicita has sent something, in which case the callback calls
// FimSolicitacao. Each false, whether for a missing car number, a cancelled dialog, a refusal or a
// failed send, leaves that call to btnIntegracaoNicePlanetClick.
bool TF_OrdemCompraDetalhe::PedeMonitoramento(QObject *Sender)
{
    Query &ordem = Ordem();
    const Id idOrdem = ordem.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asId();
    const Id propriedade = ordem.fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asId();
    const Id recebimento = ordem.fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB")).asId();
    // 2.
    AbreSolicitacoes();
    // 3. The properties the priority dialog offers, or the button's own.
    const bool nova = Sender == bNovaSolicitacao;
    // built() is tested first so that the receiving page's button is looked at only if it exists.
    // Any sender other than that button stands for the order's main property.
    const Id escolhida =
        PaginaPropriedadeRecebimento.built() && Sender == btnSolicitacaoReceb.get() ? recebimento : propriedade;
    // List 26 is separate from list 25 of the requests grid, so narrowing the choice to one
    // property here doesn't change which requests AbreSolicitacoes reads.
    LimpaClausulaIn(26);
    if (nova) {
        if (propriedade != 0)
            GravaClausulaIn(26, propriedade);
        if (recebimento != 0)
            GravaClausulaIn(26, recebimento);
    } else if (escolhida != 0) {
        GravaClausulaIn(26, escolhida);
    }
    monitoramento_propriedade::Pedido pedido;
    pedido.unidadeOrigem = ParametroCompraTexto("NICEPLANET_CODIGO_UNIDADE");
    pedido.idOrdemCompraGado = QString::number(idOrdem);

    // 4. The newest request of the property, still open or in analysis, is consulted.
    Query &q = *Q_OrdemCompraMonitoramento;
    // A null pointer stands for an empty list, so the conditions below read the situation only
    // when there is a row.
    const platform::db::Field *situacao =
        q.isEmpty() ? nullptr : &q.fieldByName(QStringLiteral("SITUACAO_SOLICITACAO"));
    if (!nova && situacao && !situacao->isNull() && (situacao->asInteger() == 0 || situacao->asInteger() == 1)) {
        const platform::db::Field &prop = q.fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL"));
        // The first match ends the search. For rows of properties 7, 9, 9 and a chosen 9, linha
        // becomes 1. A chosen id of 0 matches nothing, and linha stays at -1, which leads on to a
        // new request.
        int linha = -1;
        const platform::db::Field &id = q.fieldByName(QStringLiteral("ID_SOLICITACAO"));
        for (int i = 0; i < q.recordCount() && linha < 0; ++i)
            if (escolhida != 0 && q.valueAt(i, prop).toLongLong() == escolhida)
                linha = i;
        // an empty id would ask the service for a new request
        if (linha >= 0 && q.valueAt(linha, id).toString().trimmed().isEmpty())
            linha = -1;
        if (linha >= 0) {
            pedido.car = pedidos::NumeroCar(BaseDados(), escolhida);
            if (pedido.car.isEmpty()) {
                ui::messageDlg(
                    QStringLiteral("É Necessário informar o número do car, verifique o cadastro da propriedade rural!"),
                    ui::MsgType::Warning, ui::mbOK);
                return false;
            }
            // The row's key is copied now because the list may be closed and opened again before
            // the answer comes. The callbacks therefore carry ids and not the query or the row
            // index.
            const Id idLinha =
                q.valueAt(linha, q.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO"))).toLongLong();
            pedido.idSolicitacao = q.valueAt(linha, id).toString().trimmed();
            pedido.prioridade = ordem.fieldByName(QStringLiteral("PRIORIDADE_SOLICITACAO")).asString();
            pedido.observacao = QStringLiteral(" ");
            pedido.idPropriedadeRural = QString::number(escolhida);
            // The main property wins when both are the same: with 7 in both fields, a click on the
            // receiving button also puts the number in the main field.
            const bool principal = escolhida == propriedade;
            const pedidos::NumeroTac numero =
                principal ? pedidos::NumeroTac::Principal : pedidos::NumeroTac::Recebimento;
            const char *campo = principal ? "NUMERO_MONITORAMENTO_TAC" : "NUMERO_MONIT_TAC_RECEB";
            // The first callback stores an accepted answer through the database it is handed, and
            // captures only values, nothing of the window. The second one works on the window: it
            // updates the order's row and then refreshes the list.
            return solicitacao_monitoramento::Solicita(
                this, pedido, true,
                [idLinha, idOrdem, numero](platform::db::Database &db, const monitoramento_propriedade::Pedido &,
                                           const TMonitoramento &m, bool aceito) {
                    if (aceito)
                        pedidos::GravaConsulta(db, idLinha, idOrdem, m, numero);
                },
                [this, campo](const envio_externo::Envio &e, const std::optional<TMonitoramento> &m) {
                    // The number is taken over only if the request was sent, an answer exists and
                    // its status is "2". The write is guarded so that FimSolicitacao still runs
                    // after an error in it.
                    if (e.situacao == envio_externo::Situacao::Enviado && m &&
                        m->status_solicitacao.trimmed() == QLatin1String("2"))
                        ui::guarded([&] { NumeroTacNaOrdem(campo, m->monitoramento.trimmed()); });
                    FimSolicitacao(0);
                });
        }
    }

    // 5. A new request, with the priority and observation of the dialog (made at the first request
    // and kept for the next ones while this window lives).
    if (!m_prioridadeCriada) {
        CriaPrioridadeMonitoramento(this);
        // Set only after the creation succeeded, so an exception there lets the next request try
        // again.
        m_prioridadeCriada = true;
    }
    const EscolhaPrioridadeMonitoramento escolha =
        EscolhePrioridadeMonitoramento(this, ordem.fieldByName(QStringLiteral("PRIORIDADE_SOLICITACAO")).asString());
    if (!escolha.confirmada)
        return false;
    // The order may be out of edit if the clerk had typed nothing before the click. The priority
    // goes into the row here and is not saved by this method; it remains there even if the check
    // below refuses the request.
    if (!OrdemEmEdicao())
        ordem.edit();
    ordem.fieldByName(QStringLiteral("PRIORIDADE_SOLICITACAO")).setValue(escolha.prioridade.toInt());
    const Id alvo = escolha.idPropriedadeRural;
    // An empty result means the request may go on. The check uses the property picked in the
    // dialog, which for the new request button can be either of the two.
    if (const auto recusa = pedidos::VerificaNova(BaseDados(), idOrdem, alvo)) {
        ui::messageDlg(
            *recusa == pedidos::Recusa::SemCar
                ? QStringLiteral("É Necessário informar o número do car, verifique o cadastro da propriedade rural!")
                : QStringLiteral("Operação não permitida! Já existe uma Solicitação Pendente"),
            ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    pedido.car = pedidos::NumeroCar(BaseDados(), alvo);
    pedido.prioridade = escolha.prioridade;
    pedido.observacao = escolha.observacao;
    pedido.idPropriedadeRural = QString::number(alvo);
    // Unlike the consultation, a new request puts no TAC number into the order's row: an accepted
    // answer is stored by GravaNova, and the end only reads the requests and captions again.
    return solicitacao_monitoramento::Solicita(
        this, pedido, true,
        [idOrdem, alvo](platform::db::Database &db, const monitoramento_propriedade::Pedido &, const TMonitoramento &m,
                        bool aceito) {
            if (aceito)
                pedidos::GravaNova(db, idOrdem, alvo, m);
        },
        [this](const envio_externo::Envio &, const std::optional<TMonitoramento> &) { FimSolicitacao(0); });
}

// Consults the request under the cursor, whatever its situation, and never opens the dialog for a
// new one. With no request to consult it just reads the list again.
void TF_OrdemCompraDetalhe::btnAtualizaSolicitacaoClick(QObject *)
{
    Query &ordem = Ordem();
    Query &q = *Q_OrdemCompraMonitoramento;
    if (!q.active() || q.isEmpty()) {
        FimSolicitacao(0);
        return;
    }
    // Everything about the row is copied before sending, since FimSolicitacao closes and reopens
    // this query. campo can be kept by the callback because it points to a string literal, which
    // lives as long as the program.
    const Id idOrdem = ordem.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asId();
    const Id idLinha = q.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO")).asId();
    const QString idSolicitacao = texto(q, "ID_SOLICITACAO").trimmed();
    const bool principal = q.fieldByName(QStringLiteral("PROPRIEDADE_PRINCIPAL")).asInteger() == 1;
    const char *campo = principal ? "NUMERO_MONITORAMENTO_TAC" : "NUMERO_MONIT_TAC_RECEB";
    // 2. The request's highest monitoring number goes into the order, whatever the service said.
    auto numeroNaOrdem = [this, idOrdem, idSolicitacao, campo, idLinha] {
        if (!idSolicitacao.isEmpty())
            ui::guarded([&] {
                // max() over no rows gives null, which turns into an empty text here, and
                // NumeroTacNaOrdem then leaves the order's number as it is.
                NumeroTacNaOrdem(campo, platform::db::selectValue(
                                            BaseDados(), kMaiorMonitoramento,
                                            {{"ID_ORDEM_COMPRA_GADO", idOrdem}, {"ID_SOLICITACAO", idSolicitacao}})
                                            .toString()
                                            .trimmed());
            });
        // Outside the guarded block, so the list is refreshed even when reading or writing the
        // number failed. Passing idLinha puts the cursor back on the request the clerk consulted.
        FimSolicitacao(idLinha);
    };
    // Nothing is sent without a request id, as an empty one would ask the service for a new
    // request. The call then only refreshes the list and keeps the row.
    if (idSolicitacao.isEmpty()) {
        numeroNaOrdem();
        return;
    }
    // 1.
    monitoramento_propriedade::Pedido pedido;
    pedido.car = texto(ordem, "NUMERO_CAR");
    pedido.unidadeOrigem = ParametroCompraTexto("NICEPLANET_CODIGO_UNIDADE");
    pedido.idOrdemCompraGado = QString::number(idOrdem);
    pedido.idSolicitacao = idSolicitacao;
    pedido.prioridade = texto(ordem, "PRIORIDADE_SOLICITACAO");
    pedido.observacao = QStringLiteral(" ");
    pedido.idPropriedadeRural = QStringLiteral("0");
    const pedidos::NumeroTac numero = principal ? pedidos::NumeroTac::Principal : pedidos::NumeroTac::Recebimento;
    // The callback ignores the answer, because the number is read from the stored rows.
    // GravaConsulta writes those only if the answer was accepted; otherwise the highest number
    // already stored is used.
    m_solicitacaoEmAndamento = solicitacao_monitoramento::Solicita(
        this, pedido, true,
        [idLinha, idOrdem, numero](platform::db::Database &db, const monitoramento_propriedade::Pedido &,
                                   const TMonitoramento &m, bool aceito) {
            if (aceito)
                pedidos::GravaConsulta(db, idLinha, idOrdem, m, numero);
        },
        [numeroNaOrdem](const envio_externo::Envio &, const std::optional<TMonitoramento> &) { numeroNaOrdem(); });
    // When nothing was sent there is no answer to wait for, so the closing steps are run here.
    if (!m_solicitacaoEmAndamento)
        numeroNaOrdem();
}
