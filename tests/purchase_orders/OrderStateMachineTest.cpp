// An order moved through its situations: what closing, cancelling, calculating and approving
// check and leave in the database, the approver's login, the modification of an approved
// order, and the buttons each situation allows in the detail.
#include "Ordens.h"
#include "PapelLogin.h"
#include "U_EdicaoRegistro.h"
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QLineEdit>

using namespace purchase_test;

namespace {

// Only the library is shared between the tests. Each one builds its own orders and settings, and
// the rights it needs are held by local objects or taken back by scope guards.
class OrderStateMachine : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

void parametro(const Empresa &e, const QString &atribuicao)
{
    // The assignment goes into the SQL text as it stands, so callers pass a whole "column = value"
    // with its own placeholders already filled. It touches this company's row only.
    sql(QStringLiteral("update zorva_pec.parametros set %1 where codigo_empresa = %2").arg(atribuicao).arg(e.codigo()));
}

// The next login dialog: each attempt typed in turn until one connects; then Esc when asked.
void login(ui::ScriptedUi &u, const QList<std::pair<QString, QString>> &tentativas, bool cancelaNoFim = false)
{
    // The attempts are captured by value because the dialog opens later, when the click under test
    // runs and login() has long returned.
    u.onModal([tentativas, cancelaNoFim](QDialog &d) {
        // The cast isn't checked, so login() must be queued right before the action whose next
        // dialog is the login.
        auto &l = static_cast<TF_LoginOrdemCompra &>(d);
        l.FormActivate(&l);
        for (const auto &[usuario, senha] : tentativas) {
            l.Edit1->setText(usuario);
            l.Edit2->setText(senha);
            l.Ok1->trigger();
            // The first attempt that connects ends the dialog; the ones after it are not typed.
            if (l.conectou == 1)
                return l.modalResult();
        }
        // Reached only when no attempt connected. Without the cancel, the dialog's result is
        // returned as the failed attempts left it.
        if (cancelaNoFim)
            l.Cancel1->trigger();
        return l.modalResult();
    });
}

QString senhaDoCaixa()
{
    // Gives an empty string when the variable isn't set. The approval tests type this as the
    // password of the user faturista, so they need it in the environment.
    return qEnvironmentVariable("PGPASSWORD");
}

TF_OrdemCompraDetalhe &detalhe(QDialog &d)
{
    // An unchecked cast: it holds only while the dialog handed over is the order detail.
    return static_cast<TF_OrdemCompraDetalhe &>(d);
}

// Opens the list's order in the detail (mode "O") and runs `passo` in it.
void naJanela(Lista &l, qint64 id, const std::function<void(TF_OrdemCompraDetalhe &)> &passo)
{
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without
    // the step having run.
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    // Set inside the dialog's step. Without it, a detail that never opened would skip every check
    // in `passo` and the test would still pass.
    bool visto = false;
    // Capturing by reference works because the click below runs the dialog, and with it this step,
    // before naJanela returns.
    l.ui.onModal([&](QDialog &d) {
        visto = true;
        passo(detalhe(d));
        return ui::mrCancel;
    });
    l.w.B_Altera->performClick();
    EXPECT_TRUE(visto);
}

// Returns true only for platform::Abort, the exception by which an operation stops after its
// message. Another exception passes through and fails the test, so it can't be taken for a
// refusal.
template <class F>
bool aborta(F &&f)
{
    try {
        f();
    } catch (const platform::Abort &) {
        return true;
    }
    return false;
}

TEST_F(OrderStateMachine, ButtonsOfEachSituationFollowTheModificationAndTheRights)
{
    Calendario c;
    parametro(c.empresa, QStringLiteral("aprovacao_ordem_compra = 1"));
    // One order for each case, each on its own day. The three FE orders are told apart by their
    // modification number, set below.
    const qint64 pe = c.ordem(QStringLiteral("PE"), 0), fe = c.ordem(QStringLiteral("FE"), 1),
                 ca = c.ordem(QStringLiteral("CA"), 2), ac = c.ordem(QStringLiteral("AC"), 3),
                 feMod = c.ordem(QStringLiteral("FE"), 4), ap = c.ordem(QStringLiteral("AP"), 5),
                 re = c.ordem(QStringLiteral("RE"), 6), feZero = c.ordem(QStringLiteral("FE"), 7);
    // feMod gets a modification and feZero the number 0, while `fe` keeps what the builder gave
    // it. The three expect different buttons although their situation is the same.
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_modifica_oc = 5 where id_ordem_compra_gado = %1;"
                       "update zorva_pec.ordem_compra_gado set id_modifica_oc = 0 where id_ordem_compra_gado = %2")
            .arg(feMod)
            .arg(feZero));
    // The expected state of one order's detail. `descontos` is the state of the two discount
    // buttons after AtivaBotoes, when they start out disabled.
    struct Caso {
        qint64 id;
        bool fecha, cancela, aprova, modifica;
        const char *hintFecha, *hintCancela, *hintAprova;
        bool descontos;
    };
    for (const bool direitos : {true, false}) {
        SCOPED_TRACE(direitos ? "with every right" : "without rights");
        // The approval right is held by this object for one pass of the loop. In the second pass
        // the pointer is null and the same orders are opened without it.
        std::unique_ptr<DireitoAprovacao> aprovacao = direitos ? std::make_unique<DireitoAprovacao>(c.empresa) : nullptr;
        DireitosFuncionario funcionario(direitos ? 1 : 0, direitos ? 1 : 0);
        const bool d = direitos;
        // A cell with `d` follows the rights; a literal is the same in both passes. For example
        // `fe` may have its closing undone with or without rights, while `feMod` may not even with
        // them, because it carries a modification.
        const Caso casos[] = {
            {pe, true, true, false, false, "Fecha Ordem Compra", "Cancela Aprovação", "Aprova Ordem Compra", true},
            {fe, true, d, d, false, "Desfazer fechamento", "Cancela Aprovação", "Aprova Ordem Compra", d},
            {ca, false, true, false, false, "Fecha Ordem Compra", "Desfazer cancelamento", "Aprova Ordem Compra", true},
            {ac, false, false, false, false, "Fecha Ordem Compra", "Cancela Aprovação", "Aprova Ordem Compra", true},
            {feMod, false, d, d, false, "Desfazer fechamento", "Cancela Aprovação", "Aprova Ordem Compra", d},
            {ap, false, d, d, true, "Fecha Ordem Compra", "Cancela Aprovação", "Desfazer aprovação", d},
            {re, false, false, false, true, "Fecha Ordem Compra", "Cancela Aprovação", "Aprova Ordem Compra", d},
            // FE with modification 0: the buttons stay as the window made them
            {feZero, false, false, false, false, "", "", "", false},
        };
        // Opened after the rights are set, so the list and the details opened from it work with
        // those of this pass.
        Lista l(c.linha);
        for (const Caso &k : casos) {
            SCOPED_TRACE(colunaOrdem(QStringLiteral("situacao"), k.id).toStdString());
            naJanela(l, k.id, [&](TF_OrdemCompraDetalhe &w) {
                EXPECT_EQ(w.SpeedButton25->isEnabled(), k.fecha);
                EXPECT_EQ(w.SpeedButton28->isEnabled(), k.cancela);
                EXPECT_EQ(w.SpeedButton38->isEnabled(), k.aprova);
                EXPECT_EQ(w.btnModificar->isEnabled(), k.modifica);
                EXPECT_EQ(w.SpeedButton25->toolTip(), QString::fromUtf8(k.hintFecha));
                EXPECT_EQ(w.SpeedButton28->toolTip(), QString::fromUtf8(k.hintCancela));
                EXPECT_EQ(w.SpeedButton38->toolTip(), QString::fromUtf8(k.hintAprova));
                EXPECT_FALSE(w.btnCalcularAcerto_OLD->isVisibleTo(&w));
                // the discount table's buttons
                SpeedButton *inclui = w.btnIncluirTabelaDesconto;
                SpeedButton *altera = w.btnAlterarTabelaDesconto;
                // Both buttons start disabled, so an enabled one can only come from AtivaBotoes.
                // An expected false says that the call didn't enable them, not that it switched
                // them off.
                inclui->setEnabled(false);
                altera->setEnabled(false);
                w.AtivaBotoes();
                EXPECT_EQ(inclui->isEnabled(), k.descontos);
                EXPECT_EQ(altera->isEnabled(), k.descontos);
            });
        }
    }
}

TEST_F(OrderStateMachine, ApprovedOrderLocksByTheNegotiationSwitch)
{
    Calendario c;
    parametro(c.empresa, QStringLiteral("aprovacao_ordem_compra = 1"));
    const qint64 ap = c.ordem(QStringLiteral("AP"), 0);
    // The same approved order is opened twice, and only the company's switch differs. It is
    // written before the list is built so that the detail opens under the new value.
    for (const int bloqueia : {0, 1}) {
        SCOPED_TRACE(bloqueia);
        parametro(c.empresa, QStringLiteral("bloq_negociacao_oc_aprovada = %1").arg(bloqueia));
        Lista l(c.linha);
        naJanela(l, ap, [&](TF_OrdemCompraDetalhe &w) {
            w.AtivaBotoes();
            // The negotiation controls are open at 0 and locked at 1. The object name in the
            // message tells which of the five failed.
            for (QWidget *x : std::initializer_list<QWidget *>{w.RG_TipoAbate, w.CB_PesarBalanca, w.RG_Negociacao,
                                                               w.DBEdit_Moeda, w.btnMoeda})
                EXPECT_EQ(x->isEnabled(), bloqueia == 0) << x->objectName().toStdString();
            // The shipping and slaughter dates go the other way: they can be edited while the
            // negotiation is locked and not while it is open.
            EXPECT_EQ(w.DBDateEdit_Embarque->isEnabled(), bloqueia == 1);
            EXPECT_EQ(w.DBDateEdit_Abate->isEnabled(), bloqueia == 1);
            EXPECT_EQ(w.btnIncluiFormaPagamento->isEnabled(), bloqueia == 0);
            EXPECT_EQ(w.DBGrid_FormaPagamento->isReadOnly(), bloqueia == 1);
            // These two stay disabled under either value of the switch: the approval alone locks
            // them.
            EXPECT_FALSE(w.btnAlteraItem->isEnabled());
            EXPECT_FALSE(w.DBEdit_CodigoPecuarista->isEnabled());
        });
    }
}

TEST_F(OrderStateMachine, SettlementButtonOfACalculatedOrderFollowsItsSettlements)
{
    Calendario c;
    OrdemCompraDados dados;
    dados.situacao = QStringLiteral("AC");
    OrdemCompra ordem(c.empresa, c.pecuarista, dados);
    // The order is put on the calendar's line so that the list shows it, and its lots get species,
    // discount, price and weight. The prices are reached through lote_abate because the price rows
    // carry no order number in this query.
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2;"
                       "update zorva_pec.lote_abate_preco p set id_especie_gado_nota = 1, especie_pauta = 1, "
                       "desconto = 0, valor_unitario = 300, peso_liquido = 100 from zorva_pec.lote_abate l "
                       "where l.id_lote_abate = p.id_lote_abate and l.id_ordem_compra_gado = %2")
            .arg(c.linha)
            .arg(ordem.id()));
    Acerto acerto(ordem);
    // Leaves the settlement with exactly one invoice link, whatever the previous case left behind.
    // `sequencial` is pasted in as SQL text, so "123" becomes a number and "null" a real NULL.
    auto nota = [&](const QString &sequencial, int encerrado) {
        sql(QStringLiteral("delete from zorva_pec.acerto_nota_fiscal where id_acerto = %1;"
                           "update zorva_pec.acerto set encerrado = %3 where id_acerto = %1;"
                           "insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, "
                           "sequencial_nota_entrada) values (nextval('zorva_pec.sq_acerto_nota_fiscal'), %1, 'F', %2)")
                .arg(acerto.id())
                .arg(sequencial)
                .arg(encerrado));
    };
    // `antes` is the button's state forced before AtivaBotoes and `depois` the one expected after
    // it. The last two cases have the same data and differ only in `antes`: false stays false and
    // true stays true, so an open settlement with its invoice leaves the button alone.
    const struct {
        const char *caso;
        QString sequencial;
        int encerrado;
        bool antes, depois;
    } casos[] = {{"closed with its entry invoice", QStringLiteral("123"), 1, false, true},
                 {"without entry invoice", QStringLiteral("null"), 0, false, true},
                 {"open with its entry invoice", QStringLiteral("123"), 0, false, false},
                 {"open with its entry invoice, left as it was", QStringLiteral("123"), 0, true, true}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        nota(k.sequencial, k.encerrado);
        Lista l(c.linha);
        naJanela(l, ordem.id(), [&](TF_OrdemCompraDetalhe &w) {
            SpeedButton *b = w.btnAcerto;
            // Forced before the call because the result can depend on the earlier state, as the
            // last two cases show.
            b->setEnabled(k.antes);
            // The flag is set on the window by hand, so the check doesn't depend on how the
            // company is configured.
            w.gera_faturamento_ordem_compra = 1;
            w.AtivaBotoes();
            EXPECT_EQ(b->isEnabled(), k.depois);
        });
    }
    // no settlement with an invoice link: off
    sql(QStringLiteral("delete from zorva_pec.acerto_nota_fiscal where id_acerto = %1").arg(acerto.id()));
    Lista l(c.linha);
    naJanela(l, ordem.id(), [&](TF_OrdemCompraDetalhe &w) {
        SpeedButton *b = w.btnAcerto;
        // Starts enabled, so the disabled state below must come from AtivaBotoes. The settlement
        // itself still exists; only its invoice link is gone.
        b->setEnabled(true);
        w.gera_faturamento_ordem_compra = 1;
        w.AtivaBotoes();
        EXPECT_FALSE(b->isEnabled());
    });
}

TEST_F(OrderStateMachine, ClosingNeedsPaymentFormsOfExactly100Percent)
{
    Calendario c;
    // There is no tolerance: 99.99 and 100.01 are refused, each with its own message, while 33.33
    // + 33.33 + 33.34 makes exactly 100 and closes. The empty list has a message of its own, not
    // the one for a sum below 100.
    const struct {
        QStringList porcentagens;
        const char *mensagem; // empty: closed
    } casos[] = {{{}, "É necessário cadastrar as Formas de Pagamento! "},
                 {{QStringLiteral("99.99")}, "A soma dos Percentuais das Formas de Pagamento não atingiu 100%! "},
                 {{QStringLiteral("100.01")}, "A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! "},
                 {{QStringLiteral("33.33"), QStringLiteral("33.33"), QStringLiteral("33.34")}, ""},
                 {{QStringLiteral("100")}, ""}};
    // Gives each order its own slaughter day. After the five cases it stands at 5, which the last
    // order below uses.
    int dia = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.porcentagens.join(QLatin1Char('+')).toStdString());
        const qint64 id = c.ordem(QStringLiteral("PE"), dia++);
        for (const QString &p : k.porcentagens)
            formaPagamento(id, p);
        Lista l(c.linha);
        ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
        // The detail is made but not opened, and Fechar is called directly on the list's table,
        // which must already stand on the order.
        auto w = ui::make<TF_OrdemCompraDetalhe>(&l.w);
        const QString esperada = QString::fromUtf8(k.mensagem);
        if (esperada.isEmpty()) {
            EXPECT_TRUE(w->Fechar(*l.w.MainTable));
            EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("FE"));
            // The list's current row must show the new situation too, not only the database.
            EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Situação")).asString(), QStringLiteral("FE"));
            // The question is looked up as the first message because others may follow it.
            EXPECT_EQ(l.ui.messages.first().text, QStringLiteral("Deseja fechar a ordem selecionada?"));
        } else {
            // A refusal comes as an Abort after the message, not as a false result. False is what
            // the No answer gives, further down.
            EXPECT_TRUE(aborta([&] { w->Fechar(*l.w.MainTable); }));
            EXPECT_EQ(l.ui.lastMessage(), esperada);
            EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("PE"));
        }
    }
    // No to the question: nothing moves
    const qint64 id = c.ordem(QStringLiteral("FE"), dia);
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    auto w = ui::make<TF_OrdemCompraDetalhe>(&l.w);
    // The No serves one question. The second call to Fechar below gets the scripted Yes again and
    // reopens the order.
    l.ui.answer(ui::mrNo);
    EXPECT_FALSE(w->Fechar(*l.w.MainTable));
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Deseja desfazer o fechamento?"));
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("FE"));
    EXPECT_TRUE(w->Fechar(*l.w.MainTable));
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("PE"));
}

TEST_F(OrderStateMachine, ARequiredTacNumberStopsTheClose)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // The payment forms are complete, so the missing monitoring number is the only thing left to
    // stop the closing.
    formaPagamento(id, QStringLiteral("100"));
    sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set utiliza_integracao_niceplanet = 1, "
                       "obrigat_numero_monitoramento = 1 where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    auto w = ui::make<TF_OrdemCompraDetalhe>(&l.w);
    EXPECT_TRUE(aborta([&] { w->Fechar(*l.w.MainTable); }));
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" "));
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("PE"));
    // The refused closing may have left the table in edit or not, and a field can only be set
    // while it is being edited.
    if (!EmEdicao(l.w.MainTable))
        l.w.MainTable->edit();
    // Blanks count as not filled in, so the second attempt is refused like the first.
    l.w.MainTable->fieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).setValue(QStringLiteral("   "));
    EXPECT_TRUE(aborta([&] { w->Fechar(*l.w.MainTable); }));
    l.w.MainTable->fieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).setValue(QStringLiteral("TAC-1"));
    EXPECT_TRUE(w->Fechar(*l.w.MainTable));
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("FE"));
}

TEST_F(OrderStateMachine, UndoingACloseWithAFinishedTransportPlanDoesNothing)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("FE"), 0);
    formaPagamento(id, QStringLiteral("100"));
    // The filled data_encerramento is what makes the plan a finished one.
    sql(QStringLiteral("insert into zorva_pec.transporte_animal (id_transporte_animal, id_ordem_compra_gado, "
                       "data_planejamento, data_encerramento) values (nextval('zorva_pec.sq_transporte_animal'), %1, "
                       "current_date, current_date)")
            .arg(id));
    Lista l(c.linha);
    naJanela(l, id, [&](TF_OrdemCompraDetalhe &w) {
        // The button stays enabled in spite of the plan: the obstacle is found on the click, not
        // when the buttons are set.
        ASSERT_TRUE(w.SpeedButton25->isEnabled());
        // Cleared so that the count below covers this click alone. Exactly one message means the
        // warning came without the usual question about undoing the closing.
        l.ui.clear();
        w.SpeedButton25->performClick();
        ASSERT_EQ(l.ui.messages.size(), 1);
        EXPECT_TRUE(l.ui.lastMessage().startsWith(QStringLiteral("ATENÇÃO: Não será possível reabrir")));
    });
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("FE"));
}

TEST_F(OrderStateMachine, CloseButtonClosesAndItsUndoReopensThePendingOrder)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    formaPagamento(id, QStringLiteral("100"));
    // a futures negotiation the rancher answered
    sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set aceite_negociacao_futura = 1 "
                       "where codigo_empresa = %1;"
                       "update zorva_pec.ordem_compra_gado set negociacao_mercado_futuro = 1, "
                       "situacao_negociacao_m_futuro = 'A', resposta_negociacao_m_futuro = current_date "
                       "where id_ordem_compra_gado = %2")
            .arg(c.empresa.codigo())
            .arg(id));
    Lista l(c.linha);
    naJanela(l, id, [&](TF_OrdemCompraDetalhe &w) {
        // The same button closes and undoes. Both directions run in one open window, so the
        // tooltip and the situation text must follow without reopening the detail.
        w.SpeedButton25->performClick();
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("FE"));
        EXPECT_NE(colunaOrdem(QStringLiteral("data_fechamento"), id), QStringLiteral("-"));
        EXPECT_EQ(w.SpeedButton25->toolTip(), QStringLiteral("Desfazer fechamento"));
        w.SpeedButton25->performClick();
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), id), QStringLiteral("PE"));
        EXPECT_EQ(colunaOrdem(QStringLiteral("data_fechamento"), id), QStringLiteral("-"));
        EXPECT_EQ(colunaOrdem(QStringLiteral("usuario_fechamento"), id), QStringLiteral("-"));
        // Reopening takes the rancher's answer back as well: the state returns to 'P' and the
        // answer date is emptied, so the earlier acceptance doesn't carry over to the reopened
        // order.
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao_negociacao_m_futuro"), id), QStringLiteral("P"));
        EXPECT_EQ(colunaOrdem(QStringLiteral("resposta_negociacao_m_futuro"), id), QStringLiteral("-"));
        EXPECT_EQ(w.DBText_Situacao->text(), QStringLiteral("Pendente"));
        EXPECT_EQ(w.SpeedButton25->toolTip(), QStringLiteral("Fecha Ordem Compra"));
    });
}

TEST_F(OrderStateMachine, CancellingAsksTheReasonAfterTheQuestionAndRefusesReceivedCattle)
{
    Calendario c;
    const qint64 comNota = c.ordem(QStringLiteral("PE"), 0), livre = c.ordem(QStringLiteral("FE"), 1);
    // A producer's invoice for the order is enough for the refusal; the test creates no cattle
    // receipt.
    sql(QStringLiteral("insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
                       "numero_nota_fiscal_produtor) values (nextval('zorva_pec.sq_nota_fiscal_produtor'), %1, 77)")
            .arg(comNota));
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), comNota));
    {
        auto w = ui::make<TF_OrdemCompraDetalhe>(&l.w);
        EXPECT_TRUE(aborta([&] { w->Cancelar(*l.w.MainTable); }));
        EXPECT_TRUE(l.ui.lastMessage().startsWith(QStringLiteral("Atenção! Existe Recebimento Gado e/ou Nota Fiscal")));
        // The refusal comes before the reason is asked for, so no window may have opened.
        EXPECT_TRUE(l.ui.modalWindows.isEmpty());
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), comNota), QStringLiteral("PE"));
    }
    // the reason left empty: cancelled all the same, through the list's button
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), livre));
    l.ui.clear();
    // Only the reason window is answered with Ok. Another dialog would be cancelled, and its name
    // would show up in the list of windows checked below.
    l.ui.onModal([](QDialog &d) { return d.objectName() == QLatin1String("F_JustificativaOrdemCompraGado") ? ui::mrOk : ui::mrCancel; });
    l.w.SpeedButton2->performClick();
    EXPECT_EQ(l.ui.messages.first().text, QStringLiteral("Deseja cancelar a ordem selecionada?"));
    EXPECT_EQ(l.ui.modalWindows, QStringList{QStringLiteral("F_JustificativaOrdemCompraGado")});
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), livre), QStringLiteral("CA"));
    // The empty reason is stored as no value: "-" is how the tests expect a column without content
    // to read.
    EXPECT_EQ(colunaOrdem(QStringLiteral("justificativa_cancelamento"), livre), QStringLiteral("-"));
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Descrição Situação")).asString(), QStringLiteral("Cancelada"));
    EXPECT_TRUE(l.w.SpeedButton2->isEnabled());
    EXPECT_EQ(l.w.SpeedButton2->toolTip(), QStringLiteral("Desfazer cancelamento"));
    // and back
    l.w.SpeedButton2->performClick();
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Deseja desfazer o cancelamento?"));
    // The order was closed when it was cancelled, yet the undo brings it back as pending, not as
    // closed.
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), livre), QStringLiteral("PE"));
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Descrição Situação")).asString(), QStringLiteral("Pendente"));
    // Cancelling and undoing both write to the row; neither may leave the table in edit.
    EXPECT_EQ(l.w.MainTable->state(), platform::db::DatasetState::Browse);
}

TEST_F(OrderStateMachine, CalculatingAReceivedOrderAndUndoingIt)
{
    Calendario c;
    const qint64 re = c.ordem(QStringLiteral("RE"), 0);
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), re));
    // One button goes both ways: from RE it calculates to AC, and from AC it takes the order back
    // to RE. The question asked tells which way it is going.
    l.w.SpeedButton3->performClick();
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Deseja calcular a ordem selecionada?"));
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), re), QStringLiteral("AC"));
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Descrição Situação")).asString(), QStringLiteral("Calculada"));
    // Refuses only the next question, so the order stays at AC and the click after that can undo
    // the calculation.
    l.ui.answer(ui::mrNo);
    l.w.SpeedButton3->performClick();
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Deseja desfazer o calculo de acerto?"));
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), re), QStringLiteral("AC"));
    l.w.SpeedButton3->performClick();
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), re), QStringLiteral("RE"));
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Descrição Situação")).asString(), QStringLiteral("Recebida"));
}

TEST_F(OrderStateMachine, ApprovalNeedsTheSessionUsersOwnPasswordAndRight)
{
    Calendario c;
    parametro(c.empresa, QStringLiteral("aprovacao_ordem_compra = 1"));
    const qint64 fe = c.ordem(QStringLiteral("FE"), 0);
    const QString naoConferem = QStringLiteral("Usuário e Senha não conferem!");
    const QString outro = QStringLiteral("aprovador_outro"), senhaOutro = QStringLiteral("Outro.Aprova7");
    // A real database login is created, so the dialog can connect with it. A made-up name would
    // fail at the password already and never reach the check on the session's user.
    testing_support::criaPapelLogin(outro, senhaOutro);
    // The other user gets the approval right too, which leaves only one reason for the later
    // refusal: he isn't the user of this session.
    sql(QStringLiteral("insert into zorva_pec.permissao_aprovacao (codigo_empresa, usuario) values (%1, 'APROVADOR_OUTRO')")
            .arg(c.empresa.codigo()));
    // Removes the company's approval rights even when an ASSERT ends the test early.
    auto tira = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_pec.permissao_aprovacao where codigo_empresa = %1").arg(c.empresa.codigo()));
    });
    {
        // a session user without the right is refused, whoever typed the credentials
        Lista l(c.linha);
        ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), fe));
        // The name and password are right here; what is missing is the approval right, which this
        // block tests before `direito` is created below.
        login(l.ui, {{QStringLiteral("faturista"), senhaDoCaixa()}});
        l.w.SpeedButton4->performClick();
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Usuário sem permissão para esta operação!"));
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), fe), QStringLiteral("FE"));
    }
    DireitoAprovacao direito(c.empresa);
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), fe));
    // a wrong password, then Esc
    if (testing_support::servidorPedeSenha(QStringLiteral("faturista"))) {
        login(l.ui, {{QStringLiteral("faturista"), QStringLiteral("errada")}}, true);
        l.w.SpeedButton4->performClick();
        // Two messages follow each other: the dialog's own on the failed connection, then the
        // list's once the dialog was left without a login. Hence the second to last is read first.
        EXPECT_EQ(l.ui.messages.at(l.ui.messages.size() - 2).text, QStringLiteral("Senha e usuário não combinam !"));
        EXPECT_EQ(l.ui.lastMessage(), naoConferem);
    }
    // another user's valid credentials do not approve in this session
    l.ui.clear();
    login(l.ui, {{outro, senhaOutro}});
    l.w.SpeedButton4->performClick();
    EXPECT_EQ(l.ui.lastMessage(), naoConferem);
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), fe), QStringLiteral("FE"));
    // None of the refused attempts may leave a trace in the approval history.
    EXPECT_EQ(historico(fe), QString());
    // the clerk's own: approved, and withdrawn again
    login(l.ui, {{QStringLiteral("FATURISTA"), senhaDoCaixa()}});
    l.w.SpeedButton4->performClick();
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Deseja aprovar a ordem selecionada?"));
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), fe), QStringLiteral("AP"));
    EXPECT_NE(colunaOrdem(QStringLiteral("data_aprovacao"), fe), QStringLiteral("-"));
    EXPECT_EQ(historico(fe), QStringLiteral("AP"));
    EXPECT_EQ(l.w.SpeedButton4->toolTip(), QStringLiteral("Desfazer aprovação"));
    login(l.ui, {{QStringLiteral("faturista"), senhaDoCaixa()}});
    l.w.SpeedButton4->performClick();
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Deseja desfazer aprovação?"));
    EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), fe), QStringLiteral("FE"));
    // The order is back at FE, so it must again have a user recorded for the closing.
    EXPECT_EQ(colunaOrdem(QStringLiteral("usuario_fechamento"), fe), QStringLiteral("FATURISTA"));
    // The history only grows: the withdrawal adds CA after the AP and doesn't remove it.
    EXPECT_EQ(historico(fe), QStringLiteral("AP,CA"));
    // The global pointer to the login window must be empty again, so no closed dialog is left
    // behind for the next approval.
    EXPECT_EQ(F_LoginOrdemCompra, nullptr);
}

TEST_F(OrderStateMachine, DetailApprovesWithItsOwnButtonAndMirrorsTheRow)
{
    Calendario c;
    parametro(c.empresa, QStringLiteral("aprovacao_ordem_compra = 1"));
    DireitoAprovacao direito(c.empresa);
    const qint64 fe = c.ordem(QStringLiteral("FE"), 0);
    Lista l(c.linha);
    naJanela(l, fe, [&](TF_OrdemCompraDetalhe &w) {
        ASSERT_TRUE(w.SpeedButton38->isEnabled());
        // Queued inside the detail's own step: the login opens on top of the detail, which is
        // still running.
        login(l.ui, {{QStringLiteral("faturista"), senhaDoCaixa()}});
        w.SpeedButton38->performClick();
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), fe), QStringLiteral("AP"));
        EXPECT_EQ(w.DBText_Situacao->text(), QStringLiteral("Aprovada"));
        EXPECT_EQ(w.SpeedButton38->toolTip(), QStringLiteral("Desfazer aprovação"));
        EXPECT_TRUE(w.btnModificar->isEnabled());
        EXPECT_FALSE(w.btnAlteraItem->isEnabled()); // the approval's locks
        EXPECT_FALSE(w.btnIncluiFormaPagamento->isEnabled());
    });
    // Read after the detail has closed: the approval is recorded once, and mirroring it into the
    // list's row adds no second entry.
    EXPECT_EQ(historico(fe), QStringLiteral("AP"));
}

TEST_F(OrderStateMachine, ModifyingAnApprovedOrderReopensItOnceAndRefusesReceivedOnes)
{
    Calendario c;
    parametro(c.empresa, QStringLiteral("aprovacao_ordem_compra = 1"));
    DireitoAprovacao direito(c.empresa);
    // Both orders are approved. Only the receipt inserted below sets the second one apart and
    // makes its modification refused.
    const qint64 ap = c.ordem(QStringLiteral("AP"), 0), recebida = c.ordem(QStringLiteral("AP"), 1);
    sql(QStringLiteral("insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) "
                       "values (nextval('zorva_pec.sq_recebimento_gado'), %1)")
            .arg(recebida));
    // Deletes the modification rows made during the test. It is declared after the calendar and so
    // runs before it, while the orders still exist.
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_pec.modifica_oc where id_ordem_compra_gado in (%1, %2)").arg(ap).arg(recebida));
    });
    Lista l(c.linha);
    naJanela(l, recebida, [&](TF_OrdemCompraDetalhe &w) {
        l.ui.clear();
        w.btnModificar->performClick();
        // One message and nothing else: the receipt is checked before a login is asked for.
        ASSERT_EQ(l.ui.messages.size(), 1);
        EXPECT_EQ(l.ui.messages.first().text,
                  QStringLiteral("Operação não permitida. A ordem de compra já possui recebimento, exclua o "
                                 "recebimento para modificar!"));
        EXPECT_EQ(l.ui.messages.first().caption, w.windowTitle());
    });
    EXPECT_EQ(colunaOrdem(QStringLiteral("id_modifica_oc"), recebida), QStringLiteral("-"));
    naJanela(l, ap, [&](TF_OrdemCompraDetalhe &w) {
        // the negotiated-value right asks the session user's login: a cancelled login stops there silently
        l.ui.clear();
        w.btnModificar->performClick();
        EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
        EXPECT_EQ(colunaOrdem(QStringLiteral("id_modifica_oc"), ap), QStringLiteral("-"));
        // Called directly to get past the login the button asks for. It takes the approved order
        // back to FE and gives it a modification number.
        w.HabilitaModificacao();
        EXPECT_EQ(colunaOrdem(QStringLiteral("situacao"), ap), QStringLiteral("FE"));
        EXPECT_NE(colunaOrdem(QStringLiteral("id_modifica_oc"), ap), QStringLiteral("-"));
        // The builder's approval left no entry, so the history starts with the CA that the
        // modification writes on withdrawing it.
        EXPECT_EQ(historico(ap), QStringLiteral("CA"));
        EXPECT_EQ(w.DBText_Situacao->text(), QStringLiteral("Fechada"));
        EXPECT_FALSE(w.SpeedButton25->isEnabled()); // closed until approved again
        EXPECT_TRUE(w.SpeedButton38->isEnabled());
        // The detail is left through its own exit button, and the submitted rows are counted only
        // afterwards.
        w.B_Sair->performClick();
    });
    // The join also matches the modification number, so this counts the submission of the order's
    // current modification and not just any row of the order.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.ordem_compra_aprov_modificacao m join "
                                    "zorva_pec.ordem_compra_gado o using (id_ordem_compra_gado, id_modifica_oc) "
                                    "where o.id_ordem_compra_gado = %1")
                         .arg(ap)),
              QStringLiteral("1"));
    // a second opening and closing without a new modification submits nothing more
    naJanela(l, ap, [&](TF_OrdemCompraDetalhe &w) { w.B_Sair->performClick(); });
    // Without the join this time: a further submission would be counted even under another
    // modification number.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.ordem_compra_aprov_modificacao "
                                    "where id_ordem_compra_gado = %1")
                         .arg(ap)),
              QStringLiteral("1"));
    // a modification the package refuses is reported and swallowed
    const qint64 pe = c.ordem(QStringLiteral("PE"), 2);
    // A second list is opened because this order was created after the first one had loaded.
    Lista outra(c.linha);
    naJanela(outra, pe, [&](TF_OrdemCompraDetalhe &w) {
        // A pending order has no approval to withdraw. The failure must stay inside the method as
        // a message; an exception escaping here would fail the test.
        w.HabilitaModificacao();
        EXPECT_EQ(outra.ui.lastMessage(),
                  QStringLiteral("Operação Cancelada! Falha ao habilitar Ordem de Compra para modificação."));
    });
    EXPECT_EQ(colunaOrdem(QStringLiteral("id_modifica_oc"), pe), QStringLiteral("-"));
}

} // namespace
