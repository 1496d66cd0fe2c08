// The purchase-order list on its slaughter calendar: which orders become cards, where and how
// they look, the state buttons by situation, dragging a card to another day and deleting.
#include "Ordens.h"
#include "U_DataModule_Library.h"
#include "U_OrdemCompraDetalhe.h"
#include "controls/DBDateEdit.h"
#include "core/Errors.h"
#include "db/Database.h"

#include <algorithm>
#include <libpq-fe.h>

using namespace purchase_test;

namespace {

// The library connection is attached once for the whole suite and shared by its tests, so a test
// that attaches a different connection has to put the usual one back before it ends.
class PurchaseOrderList : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

TEST_F(PurchaseOrderList, CalendarShowsTheLinesOrdersWithin14DaysAsColouredCards)
{
    // Each order is given by its situation and its offset in days from today. The offsets 14 and
    // -14 sit on the edges of the window and must appear, while 15 falls just outside it; the last
    // order is within range but on another line.
    Calendario c;
    const qint64 pe = c.ordem(QStringLiteral("PE"), 0), fe = c.ordem(QStringLiteral("FE"), 0),
                 ca = c.ordem(QStringLiteral("CA"), 14), ap = c.ordem(QStringLiteral("AP"), -14),
                 fora = c.ordem(QStringLiteral("PE"), 15), outra = c.ordem(QStringLiteral("RE"), 1, c.outraLinha);
    // Only fe gets a future market negotiation and only pe gets a monitoring request, answered
    // with verdict 3. The text checks at the end rely on each order lacking what the other has.
    TestDatabase::instance().exec(
        QStringLiteral("update zorva_pec.ordem_compra_gado set negociacao_mercado_futuro = 1, "
                       "situacao_negociacao_m_futuro = 'A' where id_ordem_compra_gado = %1;"
                       "insert into zorva_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, "
                       "id_ordem_compra_gado, situacao_solicitacao, situacao_monitoramento) "
                       "values (nextval('zorva_pec.sq_ordem_compra_monitoramento'), %2, 2, 3)")
            .arg(fe)
            .arg(pe));
    // The list is opened after all the rows are in place, because the checks look at the cards it
    // loads on opening.
    Lista l(c.linha);
    auto *p = l.w.DBPlanner2;
    EXPECT_EQ(p->periodStart(), QDate::currentDate().addDays(-14));
    // 14 days before today, today itself and 14 days after make 29 columns. Day indexes count from
    // the period start, so index 14, the first visible one, is today.
    EXPECT_EQ(p->dayCount(), 29);
    EXPECT_EQ(p->firstVisibleDay(), 14);
    ASSERT_EQ(p->items().size(), 4);
    EXPECT_EQ(l.item(fora), nullptr);
    EXPECT_EQ(l.item(outra), nullptr);

    // The position is the card's row within its day: pe and fe share today and take 0 and 1, while
    // an order alone on its day takes 0. The letter colour depends on the situation, but the
    // yellow background is common to all four.
    const struct {
        qint64 id;
        int dia, posicao;
        QColor letra;
    } esperado[] = {
        {pe, 0, 0, Qt::black}, {fe, 0, 1, Qt::red}, {ca, 14, 0, QColor(255, 0, 255)}, {ap, -14, 0, Qt::blue}};
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.id);
        const PlannerItem *i = l.item(e.id);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->start, QDate::currentDate().addDays(e.dia));
        EXPECT_EQ(i->resource, e.posicao);
        EXPECT_EQ(i->fontColor, e.letra);
        EXPECT_EQ(i->color, QColor(0xFF, 0xFF, 0x80));
        EXPECT_TRUE(i->text.contains(QStringLiteral("O.C: Nº %1").arg(e.id)));
    }
    EXPECT_TRUE(l.item(pe)->text.contains(QStringLiteral("Bloqueado")));
    EXPECT_FALSE(l.item(pe)->text.contains(QStringLiteral("Mercado Futuro")));
    // No monitoring request was inserted for fe, and its banner says so. The colour checked next
    // is expected on the order whose future market negotiation was set to 'A'.
    EXPECT_TRUE(l.item(fe)->text.contains(QStringLiteral("Não Solicitado")));
    EXPECT_TRUE(l.item(fe)->text.contains(QStringLiteral("#9EBD79")));
    EXPECT_TRUE(l.item(fe)->text.contains(QStringLiteral("Pec: Pecuarista de Teste")));
}

// The banner of a card follows the order's newest monitoring request: its verdict once answered.
TEST_F(PurchaseOrderList, CardBannerFollowsTheNewestRequestAndItsVerdict)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // Request states 0 and 1 read as under analysis even when a verdict is stored, as in the
    // second case. Only state 2 lets the verdict choose the text. The values are pasted unquoted
    // into the SQL, so "null" becomes a real null.
    const struct {
        const char *solicitacao, *verdito, *banner;
    } casos[] = {
        {"0", "null", "Em Análise"},    {"1", "0", "Em Análise"},     {"2", "1", "Liberado"},
        {"2", "3", "Bloqueado"},        {"2", "2", "Não Solicitado"}, // "Alerta": not one of the banner's own texts
        {"3", "null", "Não Solicitado"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.banner);
        // Requests pile up on the same order from one pass to the next, so the sequence of the
        // cases matters. In the fourth pass three older requests remain, the latest of them
        // "Liberado", and the card must still show "Bloqueado".
        sql(QStringLiteral("insert into zorva_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, "
                           "id_ordem_compra_gado, data_solicitacao, situacao_solicitacao, situacao_monitoramento) "
                           "values (nextval('zorva_pec.sq_ordem_compra_monitoramento'), %1, localtimestamp, %2, %3)")
                .arg(id)
                .arg(QString::fromLatin1(k.solicitacao), QString::fromLatin1(k.verdito)));
        // A new list is opened in each pass so that the card is built from the request just
        // inserted.
        Lista l(c.linha);
        ASSERT_NE(l.item(id), nullptr);
        EXPECT_TRUE(l.item(id)->text.contains(QString::fromUtf8(k.banner)));
        if (QString::fromUtf8(k.banner) == QStringLiteral("Em Análise")) {
            EXPECT_TRUE(l.item(id)->text.contains(QStringLiteral("#0000FF"))); // in blue
        }
    }
    // For the same last request, state 3 without a verdict, the database function answers with a
    // different text from the card's "Não Solicitado". The two wordings are separate and should
    // not be taken for one another.
    EXPECT_EQ(
        scalar(QStringLiteral("select zorva_pec.pkg_ordem_compra_monitoramento__status_monitoramento(%1)").arg(id)),
        QStringLiteral("Dados Insuficientes"));
}

TEST_F(PurchaseOrderList, ItemTextCutsNamesAndPicksBannerColours)
{
    const QString t = TextoItemOrdem(QStringLiteral("Liberado"), QStringLiteral("7"),
                                     QStringLiteral("Nome muito comprido de um pecuarista"), QString(),
                                     QStringLiteral("20"), true, QString());
    // The name is cut to 20 characters: "Nome muito comprido " is exactly 20 with its trailing
    // space, so the "d" that follows is the first character to go.
    EXPECT_TRUE(t.contains(QStringLiteral("Pec: Nome muito comprido ")));
    EXPECT_FALSE(t.contains(QStringLiteral("Nome muito comprido d")));
    EXPECT_TRUE(t.contains(QStringLiteral("#FFF493")));
    EXPECT_TRUE(t.contains(QStringLiteral("#008000")));
    // With the flag still true and the other texts empty, "R" as the last argument must bring its
    // own colour, so that colour does not depend on a banner status or a name.
    EXPECT_TRUE(TextoItemOrdem({}, {}, {}, {}, {}, true, QStringLiteral("R")).contains(QStringLiteral("#BD7176")));
}

TEST_F(PurchaseOrderList, ClosedForecastGreysTheCardWhenTheCompanyUsesIt)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 2);
    // The grey card needs both halves of this setup: the company parameter switched on, and a
    // forecast in situation 'F' for the same line and the same day as the order, two days from
    // today.
    TestDatabase::instance().exec(
        QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set utiliza_fechamento_previsao = 1 "
                       "where codigo_empresa = %1;"
                       "insert into zorva_pec.escala_abate_previsao (id_linha_producao, data_abate, situacao) "
                       "values (%2, current_date + 2, 'F')")
            .arg(c.empresa.codigo())
            .arg(c.linha));
    Lista l(c.linha);
    EXPECT_EQ(l.item(id)->color, QApplication::palette().color(QPalette::Button));
    // isVisibleTo asks whether the button would show if the window did, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(l.w.btnFecharPrevisao->isVisibleTo(&l.w));
    EXPECT_EQ(l.w.btnFecharPrevisao->text(), QStringLiteral("&Reabrir Previsão Abate"));
}

TEST_F(PurchaseOrderList, StateButtonsFollowTheSituationAndTheApprovalRight)
{
    Calendario c;
    const qint64 pe = c.ordem(QStringLiteral("PE"), 0), fe = c.ordem(QStringLiteral("FE"), 1),
                 ca = c.ordem(QStringLiteral("CA"), 2), ap = c.ordem(QStringLiteral("AP"), 3),
                 re = c.ordem(QStringLiteral("RE"), 4), ac = c.ordem(QStringLiteral("AC"), 5);
    auto &db = TestDatabase::instance();
    // Approval is switched on for the company here, but no user has the right yet. That is why the
    // fourth button is expected disabled in every row of the table below.
    db.exec(QStringLiteral("update zorva_pec.parametros set aprovacao_ordem_compra = 1 where codigo_empresa = %1")
                .arg(c.empresa.codigo()));
    const struct {
        qint64 id;
        bool b1, b2, b3, b4;
    } casos[] = {{pe, true, true, false, false},   {fe, true, false, false, false}, {ca, false, true, false, false},
                 {ap, false, false, false, false}, {re, false, false, true, false}, {ac, false, false, true, false}};
    {
        // The inner block destroys this list before the right is granted, and the second half
        // opens a new one that loads with the right already in the database.
        Lista l(c.linha);
        for (const auto &k : casos) {
            SCOPED_TRACE(k.id);
            // The buttons follow the current row of the table, so moving to an order is enough to
            // refresh them; no card has to be clicked.
            ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), k.id));
            EXPECT_EQ(l.w.SpeedButton1->isEnabled(), k.b1);
            EXPECT_EQ(l.w.SpeedButton2->isEnabled(), k.b2);
            EXPECT_EQ(l.w.SpeedButton3->isEnabled(), k.b3);
            EXPECT_EQ(l.w.SpeedButton4->isEnabled(), k.b4);
        }
        // The loop ended on the AC order, so this reads the tooltip while that row is current.
        EXPECT_EQ(l.w.SpeedButton1->toolTip(), QStringLiteral("Fecha Ordem Compra")); // AC leaves it as own
    }
    // with the approval right, approving (and undoing it) opens up
    db.exec(
        QStringLiteral("insert into zorva_pec.permissao_aprovacao (codigo_empresa, usuario) values (%1, 'FATURISTA')")
            .arg(c.empresa.codigo()));
    // An ASSERT that fails returns from the test at once, so the cleanup hangs on a scope guard.
    // Being declared after the calendar, the guard runs before the calendar's company is torn
    // down.
    auto tira = qScopeGuard([&] {
        db.exec(QStringLiteral("delete from zorva_pec.permissao_aprovacao where codigo_empresa = %1")
                    .arg(c.empresa.codigo()));
    });
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), fe));
    // One button serves both directions: on a closed order it approves, and on an approved one it
    // undoes the approval, as the tooltip checked below shows.
    EXPECT_TRUE(l.w.SpeedButton4->isEnabled());
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), ap));
    EXPECT_TRUE(l.w.SpeedButton4->isEnabled());
    EXPECT_EQ(l.w.SpeedButton4->toolTip(), QStringLiteral("Desfazer aprovação"));
}

// A clerk whose login holds "_" has the right of that name only: another user the name would
// match as a pattern, listed before it, does not take the clerk's right away.
TEST_F(PurchaseOrderList, ApprovalRightIsTheUsersOwnNameExactly)
{
    Calendario c;
    const qint64 fe = c.ordem(QStringLiteral("FE"), 0);
    auto &db = TestDatabase::instance();
    // In an SQL pattern "_" matches any single character, so AUXILIAR_FATURAMENTO used as a
    // pattern would also match AUXILIARAFATURAMENTO, with the "A" in its place. The lookalike is
    // inserted first so that a lookup taking the first match would pick the wrong user.
    db.exec(QStringLiteral("update zorva_pec.parametros set aprovacao_ordem_compra = 1 where codigo_empresa = %1;"
                           "insert into zorva_pec.permissao_aprovacao (codigo_empresa, usuario) "
                           "values (%1, 'AUXILIARAFATURAMENTO');"
                           "insert into zorva_pec.permissao_aprovacao (codigo_empresa, usuario) "
                           "values (%1, 'AUXILIAR_FATURAMENTO')")
                .arg(c.empresa.codigo()));
    platform::db::Database &biblioteca = *DataModule_Library->Database1;
    // The session is opened with the name in lower case while the permission row holds it in upper
    // case, so the exact match must still disregard case.
    PGconn *auxiliar = db.openHostSession(QStringLiteral("auxiliar_faturamento"));
    // The order matters: the library lets go of the clerk's connection before PQfinish closes it,
    // and only then is the usual one attached for the tests that follow. The list below is
    // declared later, so it is destroyed before any of this happens.
    auto volta = qScopeGuard([&] {
        biblioteca.detach();
        PQfinish(auxiliar);
        attachLibrary();
        db.exec(QStringLiteral("delete from zorva_pec.permissao_aprovacao where codigo_empresa = %1")
                    .arg(c.empresa.codigo()));
    });
    biblioteca.detach();
    biblioteca.attach(auxiliar);
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), fe));
    EXPECT_TRUE(l.w.SpeedButton4->isEnabled());
}

TEST_F(PurchaseOrderList, DraggingACardMovesTheSlaughterDayInTheDatabase)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // "Aurelino Vasconcelos" has exactly 20 characters, so a card where the line break follows it
    // directly proves that the rest of the name was cut.
    sql(QStringLiteral("update zorva_ven.entidade set nome = 'Aurelino Vasconcelos Prado Filho' where id_entidade = %1")
            .arg(c.pecuarista.idEntidade()));
    Lista l(c.linha);
    auto *p = l.w.DBPlanner2;
    p->resize(1200, 500);
    QWidget *vp = p->viewport();
    // -1 stands for a card not found; the assertion after the loop stops the test before that
    // value is used as an index.
    int indice = -1;
    for (int i = 0; i < p->items().size(); ++i)
        if (p->items()[i].key.toLongLong() == id)
            indice = i;
    ASSERT_GE(indice, 0);
    const QPoint inicio = p->itemRect(indice).center();
    // Index 16 counts from 14 days before today, so the target is today plus 2, the date expected
    // in the database. Keeping the starting height makes the drag change the day only.
    const QPoint alvo(p->dayHeaderRect(16).center().x(), inicio.y());
    mouse(vp, QEvent::MouseButtonPress, inicio, Qt::LeftButton);
    // The stop halfway gives the planner a real movement with the button held, so the release ends
    // a drag and not a plain click.
    mouse(vp, QEvent::MouseMove, (inicio + alvo) / 2, Qt::LeftButton);
    mouse(vp, QEvent::MouseButtonRelease, alvo, Qt::NoButton);
    // The time is read along with the date: a dropped card must be stored at midnight of its new
    // day.
    EXPECT_EQ(TestDatabase::instance().scalar(
                  QStringLiteral("select to_char(data_abate, 'YYYY-MM-DD HH24:MI') from zorva_pec.ordem_compra_gado "
                                 "where id_ordem_compra_gado = %1")
                      .arg(id)),
              QDate::currentDate().addDays(2).toString(Qt::ISODate) + QStringLiteral(" 00:00"));
    // The drop itself has to save the row, with no pending change left for a later command to
    // write.
    EXPECT_FALSE(l.w.MainTable->updatesPending());
    // Until the list is read again the card shows the plain text the save wrote (names cut to 20),
    // then the list's own card with its banner.
    ASSERT_NE(l.item(id), nullptr);
    const QString salvo = l.item(id)->text;
    EXPECT_TRUE(
        salvo.startsWith(QStringLiteral("O.C: Nº %1<br>Pec: Aurelino Vasconcelos<br>Ass: <br>Cabeças: ").arg(id)))
        << salvo.toStdString();
    l.w.B_LocalizaClick(l.w.B_Localiza);
    ASSERT_NE(l.item(id), nullptr);
    EXPECT_TRUE(l.item(id)->text.contains(QStringLiteral("Pec: Aurelino Vasconcelos<br>")));
    EXPECT_TRUE(l.item(id)->text.contains(QStringLiteral("Não Solicitado")));
}

TEST_F(PurchaseOrderList, DeleteAsksAndRemovesTheOrder)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    // The answer is queued before the click because the question is asked and answered while
    // performClick is still running. After "No" the card must still be there.
    l.ui.answer(ui::mrNo);
    l.w.B_Exclui->performClick();
    EXPECT_EQ(l.w.DBPlanner2->items().size(), 1);
    l.ui.answer(ui::mrYes);
    l.w.B_Exclui->performClick();
    EXPECT_TRUE(l.w.DBPlanner2->items().isEmpty());
    EXPECT_EQ(
        TestDatabase::instance().scalar(
            QStringLiteral("select count(*) from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %1").arg(id)),
        QStringLiteral("0"));
    c.ordens.back().release(); // already gone
}

} // namespace

namespace {

TEST_F(PurchaseOrderList, MoveIsRefusedWhenAnotherProcessChangedTheSituation)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    auto &db = TestDatabase::instance();
    // The situation changes behind the list's back: the loaded row still says PE while the
    // database says FE, and that difference is what the move has to notice.
    db.exec(QStringLiteral("update zorva_pec.ordem_compra_gado set situacao = 'FE' where id_ordem_compra_gado = %1")
                .arg(id));
    // The item is copied by value because it is passed to two moves, and the copy stays valid
    // whatever the planner does to its own items in between.
    const PlannerItem item = *l.w.DBPlanner2->selectedItem();
    EXPECT_ANY_THROW(l.w.DBPlanner2ItemMove(item, QDate::currentDate(), QDate::currentDate().addDays(3)));
    EXPECT_EQ(l.ui.lastMessage(),
              QStringLiteral(
                  "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!"));
    EXPECT_EQ(l.w.MainTable->state(), platform::db::DatasetState::Edit); // the row stays in edit
    // The refused move leaves the row in edit, so it is cancelled here before the second move
    // starts from a settled row.
    l.w.MainTable->cancel();
    EXPECT_EQ(db.scalar(QStringLiteral("select data_abate::date = current_date from zorva_pec.ordem_compra_gado "
                                       "where id_ordem_compra_gado = %1")
                            .arg(id)),
              QStringLiteral("t"));
    // while a state operation updates the situation itself, the check stands aside
    l.w.v_atualizando_situacao = true;
    // The database still says FE and the list was not read again, so the same mismatch exists as
    // before. Only the flag lets this move go through.
    l.w.DBPlanner2ItemMove(item, QDate::currentDate(), QDate::currentDate().addDays(3));
    EXPECT_EQ(db.scalar(QStringLiteral("select data_abate::date - current_date from zorva_pec.ordem_compra_gado "
                                       "where id_ordem_compra_gado = %1")
                            .arg(id)),
              QStringLiteral("3"));
}

} // namespace

namespace {

TEST_F(PurchaseOrderList, ReprogrammingAndForecastRefreshTheCalendarAfterwards)
{
    Calendario c;
    c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    ASSERT_EQ(l.w.DBPlanner2->items().size(), 1);
    const struct {
        SpeedButton *botao;
        const char *janela;
    } casos[] = {{l.w.btnReprogramar, "F_OrdemCompraReprogramar"},
                 {l.w.btnFecharPrevisao, "F_OrdemCompraFecharPrevisaoEscala"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.janela);
        // The order is created after the list was loaded, so its card can appear only if the list
        // is read again after the click.
        const qint64 nova = c.ordem(QStringLiteral("PE"), 1);
        l.ui.clear();
        // The dialog fails instead of closing normally. The error must reach the caller and the
        // calendar must still be refreshed, so the refresh cannot depend on the dialog returning.
        l.ui.onModal([](QDialog &) -> int { throw platform::DatabaseError(QStringLiteral("queda da conexão")); });
        l.w.MainTable->first();
        EXPECT_THROW(k.botao->performClick(), platform::DatabaseError);
        EXPECT_EQ(l.ui.modalWindows, QStringList{QString::fromLatin1(k.janela)});
        EXPECT_NE(l.item(nova), nullptr);
    }
}

} // namespace

namespace {

TEST_F(PurchaseOrderList, OrderValueIsTheExactRoundedSumOfItsItems)
{
    Calendario c;
    OrdemCompraDados dados;
    dados.situacao = QStringLiteral("PE");
    dados.lotes = {};
    ItemOrdemDados a, b;
    a.pesoMedio = QStringLiteral("18.3333");
    a.valorArroba = QStringLiteral("301.170000");
    a.quantidade = 7;
    b.especie = 2;
    b.pesoMedio = QStringLiteral("0.1000");
    b.valorArroba = QStringLiteral("0.200000");
    b.quantidade = 3;
    dados.itens = {a, b};
    OrdemCompra ordem(c.empresa, c.pecuarista, dados);
    // The order is created without the calendar's line, so the line is set afterwards; otherwise
    // the list opened on that line would not contain it.
    TestDatabase::instance().exec(
        QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
            .arg(c.linha)
            .arg(ordem.id()));
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), ordem.id()));
    const auto &valor = l.w.MainTable->fieldByName(QStringLiteral("Valor Total"));
    // The total must arrive as a decimal, not as a binary floating-point number, so that the cents
    // compared below are exact.
    EXPECT_TRUE(platform::isDecimal(valor.value()));
    // 18.3333 x 301.17 x 7 = 38650.0797... and 0.1 x 0.2 x 3 = 0.06: 38650.14 after rounding
    EXPECT_EQ(valor.asCurrency().toString(), QStringLiteral("38650.14"));
    EXPECT_EQ(valor.displayText(), QStringLiteral("38.650,14"));
}

} // namespace

namespace {

TEST_F(PurchaseOrderList, StateButtonsCheckThePaymentFormsBeforeTheCloseAndLeaveTheRowSaved)
{
    Calendario c;
    const qint64 pe = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    // closing asks for the payment forms first
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), pe));
    // Without a payment form the click ends in Abort after its message, and the order stays in PE.
    // Once a form exists, the same button closes it.
    EXPECT_THROW(l.w.SpeedButton1->performClick(), platform::Abort);
    EXPECT_TRUE(l.ui.lastMessage().startsWith(QStringLiteral("Somente é permitido fazer o fechamento")));
    EXPECT_EQ(naOrdemDaLista(pe), QStringLiteral("PE-"));
    const FormaPagamentoOrdem aVista(pe, 1, {.data = QDate::currentDate(), .especieTitulo = 0});
    l.w.SpeedButton1->performClick();
    // Only the first two characters are compared, because the helper returns the situation
    // followed by a dash and possibly more.
    EXPECT_EQ(naOrdemDaLista(pe).left(2), QStringLiteral("FE"));
    EXPECT_EQ(l.w.MainTable->state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(F_OrdemCompraDetalhe, nullptr); // the hidden detail went with the click
}

// Opening the list reads the line's orders once and the company's parameters once, the login
// once per connection, and opening an order's detail from it sends a fixed number of statements,
// most of them together, whatever the orders on the calendar; an order opened and left unchanged
// is not written.
TEST_F(PurchaseOrderList, OpeningsSendAFixedNumberOfStatementsAndAnUnchangedOrderIsNotWritten)
{
    Calendario c;
    platform::db::Database &db = *DataModule_Library->Database1;
    // the company of the session is the calendar's, so that the list opens on its line
    TestDatabase::instance().exec(QStringLiteral("select zorva.pkg_zorva__set_empresa(%1)").arg(c.empresa.codigo()),
                                  true);
    // The company is set on the session and would outlive this test, so the guard puts company 1
    // back.
    auto volta = qScopeGuard(
        [] { TestDatabase::instance().exec(QStringLiteral("select zorva.pkg_zorva__set_empresa(1)"), true); });
    QStringList enviados;
    // The hook holds a reference to the local list of statements. The guard that clears it is
    // declared after that list and so runs first, leaving no hook that points at a destroyed
    // object.
    db.beforeExecute = [&](const QString &s, const QList<platform::db::BoundValue> &) { enviados << s; };
    auto fim = qScopeGuard([&] { db.beforeExecute = nullptr; });
    auto vezes = [&](const QString &trecho) {
        return int(
            std::count_if(enviados.cbegin(), enviados.cend(), [&](const QString &s) { return s.contains(trecho); }));
    };
    struct Abertura {
        int lista = 0, detalhe = 0, usuario = 0;
        quint64 idasDetalhe = 0;
    };
    auto abre = [&](qint64 ordem) {
        Abertura a;
        ui::ScriptedUi ui;
        enviados.clear();
        auto w = ui::make<TF_OrdemCompra>();
        w->show();
        EXPECT_EQ(vezes(QStringLiteral("campo_resource")), 1) << enviados.join(u'\n').toStdString();
        EXPECT_EQ(vezes(QStringLiteral("FROM zorva_pec.parametro_ordem_compra_gado")), 1);
        EXPECT_EQ(w->DBLookupComboBox1->keyValue().toLongLong(), c.linha);
        a.usuario = vezes(QStringLiteral("session_user"));
        // The login lookup is counted apart because it belongs to the connection: left in, it
        // would make the first opening look costlier than the second.
        a.lista = int(enviados.size()) - a.usuario;
        EXPECT_TRUE(w->MainTable->locate(QStringLiteral("Número Ordem Compra"), ordem));
        enviados.clear();
        bool aberto = false;
        const quint64 idas = db.roundTripCount();
        // The counts are taken when the detail is about to run as a modal window, so they cover
        // its opening but not its closing. Cancelling then closes it with nothing changed.
        ui.onModal([&](QDialog &) {
            aberto = true;
            a.detalhe = int(enviados.size()) - vezes(QStringLiteral("session_user"));
            a.idasDetalhe = db.roundTripCount() - idas;
            return ui::mrCancel;
        });
        w->B_Altera->performClick();
        // If the detail never opened, its counts would stay at zero in both runs and the
        // comparisons between them would pass without proving anything.
        EXPECT_TRUE(aberto);
        EXPECT_EQ(vezes(QStringLiteral("UPDATE zorva_pec.ordem_compra_gado")), 0) << enviados.join(u'\n').toStdString();
        a.usuario += vezes(QStringLiteral("session_user"));
        return a;
    };
    const qint64 primeira = c.ordem(QStringLiteral("PE"), 0);
    const Abertura umaOrdem = abre(primeira);
    // Seven more orders, one for each day from -3 to 3, bring the calendar to eight. Odd days,
    // negative ones included, get FE because their remainder is not zero; even days get PE.
    for (int dia = -3; dia <= 3; ++dia)
        c.ordem(dia % 2 ? QStringLiteral("FE") : QStringLiteral("PE"), dia);
    const Abertura oitoOrdens = abre(primeira);
    // An earlier test may already have asked for the login on this shared connection, so the first
    // opening may send one lookup or none. The second must send none.
    EXPECT_LE(umaOrdem.usuario, 1);
    EXPECT_EQ(oitoOrdens.usuario, 0);
    EXPECT_EQ(oitoOrdens.lista, umaOrdem.lista);
    EXPECT_EQ(oitoOrdens.detalhe, umaOrdem.detalhe);
    // the detail's reads go to the server together: far fewer round trips than statements
    EXPECT_LT(umaOrdem.idasDetalhe * 2, quint64(umaOrdem.detalhe)) << umaOrdem.idasDetalhe << " / " << umaOrdem.detalhe;
}

} // namespace
