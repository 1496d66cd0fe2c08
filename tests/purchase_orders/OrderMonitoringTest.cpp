// The order detail's monitoring of its properties against a scripted monitoring service on
// 127.0.0.1: the TAC panels and the page by the company's parameter, the request buttons (a
// consult of the newest open request, or a new request through the priority dialog), what each
// answer leaves stored and shown, and the refusals that send nothing.
#include "../farm_monitoring/Fixtures.h"
#include "Ordens.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using namespace purchase_test;

namespace {

// The scripted answer to a consult. Its status_solicitacao "2" is what the tests later find as
// situation 2, shown as "Respondida". It carries no monitoring number; that comes from the second
// call, answered with kMonitoramento.
const QByteArray kConsultaRespondida = R"([{"status":"Concluída","status_solicitacao":"2",)"
                                       R"("parecer":"Sem restrições","data_conclusao":"2026-12-18 16:40:00"}])";
// The verdict call's answer. Its id, TAC-88, ends up in the request and in a TAC field of the
// order, and its situacao "3" is shown as "Bloqueado". The \/ is JSON's escape for a plain slash,
// so the parsed link has no backslashes.
const QByteArray kMonitoramento = R"([{"situacao":"3","id":"TAC-88","biomas":"Cerrado","parecer":"Embargo parcial",)"
                                  R"("status":"Finalizado","PDF":"https:\/\/laudos.test\/7001.pdf"}])";

// Each test gets one pending order with two properties: the order's own, from the Calendario's
// producer, and the receiving one, from recebedor. Steps run inside the open detail window through
// naJanela(), while linhas() and tacs() read what was stored, so window and database are checked
// separately.
class OrderMonitoring : public monitoramento_teste::Monitoramento {
protected:
    void SetUp() override
    {
        // The base is set up first because everything below writes to the database; TearDown
        // undoes it in the opposite order.
        Monitoramento::SetUp();
        c = std::make_unique<Calendario>();
        ordem = c->ordem(QStringLiteral("PE"), 0);
        // Both properties get a CAR number and integration codes, with different values, so that a
        // request can be made for either one. Each arg() call fills every occurrence of the lowest
        // marker left: %3 and %5 appear twice but take one argument each, and the arguments must
        // stay in marker order.
        sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set utiliza_integracao_niceplanet = 1, "
                           "niceplanet_codigo_unidade = 'UN-77' where codigo_empresa = %1;"
                           "update zorva_pec.propriedade_rural set numero_car = 'MS-5000001-7A1B', "
                           "codigo_fazenda_integracao = 'FAZ-1', id_integracao_vinculo = 'VCL-1' "
                           "where id_propriedade_rural = %2;"
                           "update zorva_pec.propriedade_rural set numero_car = 'MS-5000002-RCB', "
                           "codigo_fazenda_integracao = 'FAZ-R', id_integracao_vinculo = 'VCL-R' "
                           "where id_propriedade_rural = %3;"
                           "update zorva_pec.pecuarista set id_integracao = 'PEC-' || id_entidade "
                           "where id_entidade in (%4, %5);"
                           "update zorva_pec.ordem_compra_gado set id_propriedade_rural_receb = %3, "
                           "id_entidade_proprietario_receb = %5 where id_ordem_compra_gado = %6")
                .arg(c->empresa.codigo())
                .arg(propriedade())
                .arg(recebimento())
                .arg(c->pecuarista.idEntidade())
                .arg(recebedor.idEntidade())
                .arg(ordem));
    }
    void TearDown() override
    {
        // Requests are deleted by property and not by order, because a test may leave one that
        // belongs to no order. The order also lets go of the receiving property and its owner
        // here, before c is reset and before recebedor is destroyed with the fixture. arg() leaves
        // %% as it stands, and LIKE matches the same with two wildcards as with one.
        sql(QStringLiteral("delete from zorva_pec.ordem_compra_monitoramento where id_propriedade_rural in (%1, %2);"
                           "delete from zorva.envio_externo where nome_recurso like 'solicitacao%%';"
                           "update zorva_pec.ordem_compra_gado set id_propriedade_rural_receb = null, "
                           "id_entidade_proprietario_receb = null where id_ordem_compra_gado = %3")
                .arg(propriedade())
                .arg(recebimento())
                .arg(ordem));
        // The Calendario has to go while the base fixture is still set up, so it is reset here and
        // not left to the destructor.
        c.reset();
        Monitoramento::TearDown();
    }
    // Reads through c, so it can be called only between SetUp and the reset in TearDown.
    qint64 propriedade() const { return c->pecuarista.idPropriedadeRural(); }
    qint64 recebimento() const { return recebedor.idPropriedadeRural(); }

    // A request already at the service: its row, of the order (or of none), and its key.
    qint64 solicitacao(qint64 prop, const char *id, int situacao, const char *tac = nullptr, bool daOrdem = true)
    {
        // The key comes from a sequence, so a later call makes a newer request, which the tests on
        // "newest" depend on. The tests use situation 0 or 1 without a tac for an open request,
        // and 2 with a tac for an answered one. The fifth marker has no quotes in the SQL because
        // its argument is either an already quoted text or the word null.
        return scalar(QStringLiteral("insert into zorva_pec.ordem_compra_monitoramento "
                                     "(id_ordem_compra_monitoramento, id_ordem_compra_gado, id_propriedade_rural, "
                                     "id_solicitacao, data_solicitacao, usuario_solicitacao, situacao_solicitacao, "
                                     "id_monitoramento) values (nextval('zorva_pec.sq_ordem_compra_monitoramento'), "
                                     "%1, %2, '%3', localtimestamp(0), 'FATURISTA', %4, %5) "
                                     "returning id_ordem_compra_monitoramento")
                          .arg(daOrdem ? QString::number(ordem) : QStringLiteral("null"))
                          .arg(prop)
                          .arg(QString::fromLatin1(id))
                          .arg(situacao)
                          .arg(tac ? QStringLiteral("'%1'").arg(QString::fromLatin1(tac)) : QStringLiteral("null")))
            .toLongLong();
    }
    QString linhas() const
    {
        // Gives the order's requests from oldest to newest, such as "7001 2 TAC-1, 7002 1 -".
        // Without the inner coalesce a missing monitoring number would make the whole entry null
        // and string_agg would drop it; the outer one turns "no rows" into an empty text. A
        // request of no order does not appear.
        return scalar(
            QStringLiteral("select coalesce(string_agg(id_solicitacao || ' ' || situacao_solicitacao || ' ' "
                           "|| coalesce(id_monitoramento, '-'), ', ' order by id_ordem_compra_monitoramento), "
                           "'') from zorva_pec.ordem_compra_monitoramento where id_ordem_compra_gado = %1")
                .arg(ordem));
    }
    QString tacs() const
    {
        // The order's own number comes first, then the receiving property's, with "-" for a null:
        // "- TAC-88" means that only the receiving one is filled.
        return colunaOrdem(QStringLiteral("coalesce(numero_monitoramento_tac, '-') || ' ' || "
                                          "coalesce(numero_monit_tac_receb, '-')"),
                           ordem);
    }

    // The order opened in its detail from the list; `passo` runs in it.
    void naJanela(const std::function<void(TF_OrdemCompraDetalhe &, Lista &)> &passo, qint64 linha = 0)
    {
        // A linha of 0 stands for the Calendario's own.
        Lista l(linha ? linha : c->linha);
        // A failed ASSERT returns from this helper only; the calling test goes on to its next
        // statement.
        ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), ordem));
        // The expectations of a test live inside passo, so without this flag a window that never
        // opened would let the test pass.
        bool visto = false;
        // The handler must be registered before the click, since performClick() returns only after
        // the modal window has been dealt with. It answers mrCancel, so what linhas() and tacs()
        // find afterwards was not stored by confirming the window.
        l.ui.onModal([&](QDialog &d) {
            visto = true;
            passo(static_cast<TF_OrdemCompraDetalhe &>(d), l);
            return ui::mrCancel;
        });
        l.w.B_Altera->performClick();
        EXPECT_TRUE(visto);
    }
    // Waits for the service's answer to reach the window.
    static void espera(TF_OrdemCompraDetalhe &w)
    {
        // The answer arrives through the event loop, which qWaitFor keeps running for up to 20
        // seconds. On a timeout the expectation fails and the step continues.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.SolicitacaoEmAndamento(); }, 20000));
    }
    // The priority dialog's answer for the next request; `visto` tells it was asked.
    void prioridade(Lista &l, bool &visto, int item = 1, const QString &observacao = {})
    {
        // Call this before the click that opens the dialog. The handler runs after this method has
        // returned, so item, observacao and the property's key are captured by value; visto is
        // captured by reference and must outlive the dialog.
        l.ui.onModal([&visto, item, observacao, escolhida = propriedade()](QDialog &d) {
            // In the loop below valueAt() counts rows from 0 and setRecNo() from 1, hence i + 1.
            // If no row matches, the dialog keeps the row it opened on.
            auto &f = static_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento &>(d);
            visto = true;
            // the order's own property, where the dialog offers more than one
            for (int i = 0; i < f.Q_Propriedade->recordCount(); ++i)
                if (f.Q_Propriedade->valueAt(i, f.Q_Propriedade->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")))
                        .toLongLong() == escolhida)
                    f.Q_Propriedade->setRecNo(i + 1);
            // The index itself is the priority that travels: item 1 is later found as "1" in the
            // order's field and in the request's body.
            f.rdgPrioridade->setItemIndex(item);
            f.edtObservacao->setPlainText(observacao);
            f.btnSolicitar->performClick();
            return 1;
        });
    }

    // Owner of the receiving property. It is built with the fixture, before SetUp runs, and
    // outlives c.
    Pecuarista recebedor;
    // Held by pointer so that it can be created after the base's SetUp and destroyed before the
    // base's TearDown.
    std::unique_ptr<Calendario> c;
    qint64 ordem = 0;
};

bool paginaVisivel(QTabWidget *t, QWidget *p)
{
    // Asks for the tab and not the page widget, because a page that is not the current one is
    // hidden even when its tab is offered. A page that is not in t has index -1, which reads as
    // not visible.
    return t->isTabVisible(t->indexOf(p));
}

// One order goes through the three cases. The table separates two rules: what is shown follows the
// integration parameter alone, and whether the TAC fields can be edited follows the order's
// situation alone.
TEST_F(OrderMonitoring, TheIntegrationShowsThePanelsAndThePageAndTheTacEditsOpenOnlyWhilePending)
{
    // The request exists in all three cases, so an inactive query with the integration off means
    // that it was not read, not that there was nothing to read.
    solicitacao(propriedade(), "6001", 1);
    struct Caso {
        const char *nome;
        int integracao;
        const char *situacao;
        bool mostra, edita;
    } casos[] = {
        {"integration off", 0, "PE", false, true},
        {"pending", 1, "PE", true, true},
        {"closed", 1, "FE", true, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both values are written on every pass, so no case inherits the parameter or situation of
        // the one before.
        sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set utiliza_integracao_niceplanet = %1 "
                           "where codigo_empresa = %2; update zorva_pec.ordem_compra_gado set situacao = '%3' "
                           "where id_ordem_compra_gado = %4")
                .arg(caso.integracao)
                .arg(c->empresa.codigo())
                .arg(QString::fromLatin1(caso.situacao))
                .arg(ordem));
        naJanela([&](TF_OrdemCompraDetalhe &w, Lista &) {
            EXPECT_EQ(w.pnlMonitoramentoTac->isVisibleTo(&w), caso.mostra);
            EXPECT_EQ(paginaVisivel(w.PageControl2, w.TabPropriedadeRecebimento), caso.mostra);
            EXPECT_EQ(paginaVisivel(w.PageControl1, w.TabMonitoramento), caso.mostra);
            EXPECT_EQ(w.Q_OrdemCompraMonitoramento->active(), caso.mostra) << "nothing is read with it off";
            EXPECT_EQ(w.edtNumeroMonitoramentoTac->isEnabled(), caso.edita);
            EXPECT_EQ(w.edtNumeroMonitTacReceb->isEnabled(), caso.edita);
            if (caso.mostra) {
                EXPECT_EQ(w.Q_OrdemCompraMonitoramento->recordCount(), 1);
                // the newest request of the order's property has no monitoring number yet
                EXPECT_EQ(w.btnIntegracaoNicePlanet->text(), QStringLiteral("Consultar Monitoramento"));
                // The receiving property has no request at all, so its button offers a new one
                // while the other offers a consult.
                EXPECT_EQ(w.btnSolicitacaoReceb->text(), QStringLiteral("Solicitar Monitoramento"));
                EXPECT_FALSE(w.Q_Monitoramento->active()) << "the lower grid is read when its page shows";
                w.PageControl1->setCurrentWidget(w.TabMonitoramento);
                EXPECT_TRUE(w.Q_Monitoramento->active());
            }
        });
    }
}

// "Geral" consults the newest open request without the dialog: its answer is stored with the
// verdict, the order takes the TAC number, and the page and caption show it.
TEST_F(OrderMonitoring, TheGeneralButtonConsultsTheOpenRequestAndTheOrderTakesItsTacNumber)
{
    solicitacao(propriedade(), "7001", 1);
    // The scripted paths leave out the /api prefix, which does appear in what caminhos() reports.
    servico.responde("/solicitacao/consulta/7001", 200, kConsultaRespondida);
    servico.responde("/monitoramento/7001", 200, kMonitoramento);
    naJanela([&](TF_OrdemCompraDetalhe &w, Lista &l) {
        w.PageControl1->setCurrentWidget(w.TabMonitoramento);
        w.btnIntegracaoNicePlanet->performClick();
        EXPECT_TRUE(l.ui.modalWindows.filter(QStringLiteral("Prioridade")).isEmpty()) << "a consult asks nothing";
        espera(w);
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Operação realizada com sucesso!"));
        EXPECT_EQ(linhas(), QStringLiteral("7001 2 TAC-88"));
        // The "-" shows that consulting the order's own property leaves the receiving property's
        // number alone.
        EXPECT_EQ(tacs(), QStringLiteral("TAC-88 -"));
        EXPECT_EQ(w.edtNumeroMonitoramentoTac->text(), QStringLiteral("TAC-88"));
        EXPECT_EQ(
            w.Q_OrdemCompraMonitoramento->fieldByName(QStringLiteral("DESCRICAO_SITUACAO_SOLICITACAO")).asString(),
            QStringLiteral("Respondida"));
        // The description follows the answer's situacao "3"; its status text, "Finalizado", is not
        // what is shown here.
        EXPECT_EQ(w.Q_Monitoramento->fieldByName(QStringLiteral("DESCRICAO_SITUACAO_MONITORAMENTO")).asString(),
                  QStringLiteral("Bloqueado"));
        // The newest request now has its monitoring number, so nothing is left to consult and the
        // caption turns back.
        EXPECT_EQ(w.btnIntegracaoNicePlanet->text(), QStringLiteral("Solicitar Monitoramento"));
    });
    // The verdict is fetched only after the consult, and each address is called once.
    EXPECT_EQ(caminhos(), (QStringList{"GET /api/solicitacao/consulta/7001", "GET /api/monitoramento/7001"}));
}

// The page's button always asks for the priority: here the open request refuses the new one, with
// nothing sent; with none pending the answer becomes the order's new request and its priority.
TEST_F(OrderMonitoring, TheNewRequestButtonAlwaysAsksThePriorityAndARequestPendingRefusesIt)
{
    // Situation 0 without a monitoring number already counts as pending.
    solicitacao(propriedade(), "7001", 0);
    naJanela([&](TF_OrdemCompraDetalhe &w, Lista &l) {
        bool perguntou = false;
        prioridade(l, perguntou);
        w.bNovaSolicitacao->performClick();
        EXPECT_TRUE(perguntou);
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Operação não permitida! Já existe uma Solicitação Pendente"));
        EXPECT_FALSE(w.SolicitacaoEmAndamento());
    });
    // The refusal comes after the dialog was answered but before anything is sent, and the pending
    // row stays as it was.
    EXPECT_TRUE(caminhos().isEmpty());
    EXPECT_EQ(linhas(), QStringLiteral("7001 0 -"));

    // Answering the request in the database removes the obstacle, so the same button can now go
    // through.
    sql(QStringLiteral("update zorva_pec.ordem_compra_monitoramento set id_monitoramento = 'TAC-1', "
                       "situacao_solicitacao = 2 where id_ordem_compra_gado = %1")
            .arg(ordem));
    // insert_id is a JSON number while status_solicitacao is a text; they become the new row's
    // "7002" and its situation 1.
    servico.responde("/solicitacao", 200,
                     R"({"insert_id":7002,"status":"Solicitação registrada","status_solicitacao":"1"})");
    naJanela([&](TF_OrdemCompraDetalhe &w, Lista &l) {
        bool perguntou = false;
        prioridade(l, perguntou, 1, QStringLiteral("Embarque na sexta"));
        w.bNovaSolicitacao->performClick();
        EXPECT_TRUE(perguntou);
        espera(w);
        // The list has been read again with 7001 and 7002, and the new request is the current row.
        EXPECT_EQ(w.Q_OrdemCompraMonitoramento->recordCount(), 2);
        EXPECT_EQ(w.Q_OrdemCompraMonitoramento->fieldByName(QStringLiteral("ID_SOLICITACAO")).asString(),
                  QStringLiteral("7002"));
        EXPECT_EQ(w.btnIntegracaoNicePlanet->text(), QStringLiteral("Consultar Monitoramento"));
        // the chosen priority is kept with the order when it is saved
        EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("PRIORIDADE_SOLICITACAO")).asString(), QStringLiteral("1"));
    });
    EXPECT_EQ(linhas(), QStringLiteral("7001 2 TAC-1, 7002 1 -"));
    // Exactly one, although the button was clicked twice: the refused click sent nothing.
    const QList<RecordedRequest> novas = servico.chamadas("/solicitacao");
    ASSERT_EQ(novas.size(), 1);
    // The match is on the raw body, so the priority must be sent as a JSON text and without a
    // space after the colon.
    EXPECT_TRUE(novas[0].body.contains(R"("prioridade":"1")")) << novas[0].body.toStdString();
    EXPECT_TRUE(novas[0].body.contains(R"("observacoes":"Embarque na sexta")")) << novas[0].body.toStdString();
}

// Covers a failure before sending and one after it. Neither may leave a row, and the window must
// not stay in its waiting state.
TEST_F(OrderMonitoring, APropertyWithoutCarOrAServiceDownStoresNothingAndLeavesTheWindowUsable)
{
    // Only the order's own property loses its CAR; the receiving one keeps it for the second half.
    sql(QStringLiteral("update zorva_pec.propriedade_rural set numero_car = null where id_propriedade_rural = %1")
            .arg(propriedade()));
    naJanela([&](TF_OrdemCompraDetalhe &w, Lista &l) {
        bool perguntou = false;
        prioridade(l, perguntou, 0);
        w.btnIntegracaoNicePlanet->performClick();
        EXPECT_TRUE(perguntou);
        EXPECT_EQ(l.ui.lastMessage(),
                  QStringLiteral("É Necessário informar o número do car, verifique o cadastro da propriedade rural!"));
        EXPECT_FALSE(w.SolicitacaoEmAndamento());
    });
    EXPECT_TRUE(caminhos().isEmpty());

    // The receiving property has its CAR; the service answers with its error.
    servico.responde("/solicitacao", 500, R"({"error":true,"message":"Serviço em manutenção"})");
    naJanela([&](TF_OrdemCompraDetalhe &w, Lista &l) {
        bool perguntou = false;
        prioridade(l, perguntou, 0);
        w.btnSolicitacaoReceb->performClick();
        espera(w);
        // Only the kind of message is checked here, not its text.
        EXPECT_EQ(l.ui.messages.last().type, ui::MsgType::Warning);
        EXPECT_TRUE(w.Q_OrdemCompraMonitoramento->active());
        EXPECT_TRUE(w.btnSolicitacaoReceb->isEnabled());
    });
    // One POST and no second try. It also shows that the request was for the receiving property,
    // since the own one still has no CAR and would have been refused unsent.
    EXPECT_EQ(caminhos(), QStringList{QStringLiteral("POST /api/solicitacao")});
    // An empty and a null QString compare equal, so this means that the order has no request row.
    EXPECT_EQ(linhas(), QString());
}

// The receiving property's button consults its own open request: the number goes into the
// receiving property's field, the order's own TAC number stays.
TEST_F(OrderMonitoring, TheReceivingPropertysButtonConsultsItsRequestAndKeepsTheOrdersOwnTacNumber)
{
    // The order starts with a number other than the service's TAC-88, so writing to the wrong
    // field would show.
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set numero_monitoramento_tac = 'TAC-70' "
                       "where id_ordem_compra_gado = %1")
            .arg(ordem));
    // The own property's request is already answered; the only open one is the receiving
    // property's.
    solicitacao(propriedade(), "7000", 2, "TAC-70");
    solicitacao(recebimento(), "7001", 0);
    servico.responde("/solicitacao/consulta/7001", 200, kConsultaRespondida);
    servico.responde("/monitoramento/7001", 200, kMonitoramento);
    naJanela([&](TF_OrdemCompraDetalhe &w, Lista &l) {
        w.btnSolicitacaoReceb->performClick();
        EXPECT_TRUE(l.ui.modalWindows.filter(QStringLiteral("Prioridade")).isEmpty());
        espera(w);
        EXPECT_EQ(w.edtNumeroMonitoramentoTac->text(), QStringLiteral("TAC-70"));
        EXPECT_EQ(w.edtNumeroMonitTacReceb->text(), QStringLiteral("TAC-88"));
    });
    EXPECT_EQ(tacs(), QStringLiteral("TAC-70 TAC-88"));
    EXPECT_EQ(linhas(), QStringLiteral("7000 2 TAC-70, 7001 2 TAC-88"));
}

// The page's consult button on a request of the receiving property made outside the order: the
// request takes the order, and its TAC number goes into the receiving property's field.
TEST_F(OrderMonitoring, TheConsultButtonFillsTheReceivingPropertysTacNumber)
{
    // The TAC-70 is only in the request row; the order's own field stays empty, which the last
    // expectation relies on.
    solicitacao(propriedade(), "7000", 2, "TAC-70");
    // Inserted second, so it is the newest, and it belongs to no order until the consult.
    const qint64 receb = solicitacao(recebimento(), "7001", 1, nullptr, false);
    servico.responde("/solicitacao/consulta/7001", 200, kConsultaRespondida);
    servico.responde("/monitoramento/7001", 200, kMonitoramento);
    naJanela([&](TF_OrdemCompraDetalhe &w, Lista &) {
        w.PageControl1->setCurrentWidget(w.TabMonitoramento);
        // A failure here leaves only this step and skips the click; the checks after naJanela()
        // still run.
        ASSERT_EQ(w.Q_OrdemCompraMonitoramento->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO")).asId(),
                  receb)
            << "newest first";
        // A request of no order still counts as the receiving property's open one.
        EXPECT_EQ(w.btnSolicitacaoReceb->text(), QStringLiteral("Consultar Monitoramento"));
        w.btnAtualizaSolicitacao->performClick();
        espera(w);
        EXPECT_EQ(w.Q_OrdemCompraMonitoramento->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO")).asId(),
                  receb)
            << "the current request is kept";
        EXPECT_EQ(w.edtNumeroMonitTacReceb->text(), QStringLiteral("TAC-88"));
        EXPECT_EQ(w.Q_Monitoramento->recordCount(), 1);
    });
    // 7001 is listed only because the consult wrote the order into it; linhas() filters by order.
    EXPECT_EQ(linhas(), QStringLiteral("7000 2 TAC-70, 7001 2 TAC-88"));
    EXPECT_EQ(tacs(), QStringLiteral("- TAC-88"));
}

} // namespace
