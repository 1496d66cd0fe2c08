// "Detalhes do Faturamento de Entrada" of real settlements: its list, its release and its screen.
#include "../billing_detail/SettlementFixture.h"
#include "QStringPrinter.h"
#include "RealSettlementFixture.h"
#include "U_FaturamentoDetalheSituacao.h"
#include "U_FaturamentoEntrada.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Statements.h"
#include "ui/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace testing_support;
using real_settlement_test::Real;
using real_settlement_test::sql;
namespace ui = platform::ui;

namespace {

// Runs the settlement window and its list query over rows built by fixtures, then reads the result
// from the grid, the controls and the tables. The query is tested on its own first. The window
// tests then show the billing list and position it on an order before they open the window, which
// works on that order. Questions asked on the way are answered by a scripted user interface, and
// the window is destroyed before the list.
class RealSettlementListTest : public testing::Test {
protected:
    static void SetUpTestSuite() { real_settlement_test::preparaSuite(); }
};

// A producer invoice of its own for each lot of the order, through a reception of the lot's pens.
void notaPorLote(const OrdemCompra &ordem, int primeiro)
{
    // Each lot takes the next number, so two lots starting at 701 get invoices 701 and 702 and
    // their producer-invoice texts differ.
    int numero = primeiro;
    for (qint64 lote : ordem.lotes()) {
        // One statement chains the rows by their returned ids: reception, reception item, the pen
        // row that ties the lot to that item, and the invoice of the same reception. Nothing reads
        // from the pen insert "c", but PostgreSQL runs a data-modifying "with" part to its end
        // even so.
        TestDatabase::instance().exec(
            QStringLiteral(
                "with r as (insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                "  id_propriedade_rural) values (nextval('zorva_pec.sq_recebimento_gado'), %1, %2) "
                "  returning id_recebimento_gado), "
                "i as (insert into zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, "
                "  id_especie_gado, quantidade) select nextval('zorva_pec.sq_item_recebimento_gado'), "
                "  id_recebimento_gado, 1, 10 from r returning id_item_recebimento_gado, id_recebimento_gado), "
                "c as (insert into zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, "
                "  id_item_recebimento_gado, numero_curral, quantidade) "
                "  select nextval('zorva_pec.sq_lote_abate_curral'), %3, id_item_recebimento_gado, '1', 10 from i) "
                "insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
                "  id_recebimento_gado, id_propriedade_rural, numero_nota_fiscal_produtor, serie, data_emissao, "
                "  valor_total) select nextval('zorva_pec.sq_nota_fiscal_produtor'), %1, id_recebimento_gado, %2, "
                "  %4, '1', current_date, 1000 from i")
                .arg(ordem.id())
                .arg(ordem.idPropriedadeRural())
                .arg(lote)
                .arg(numero++));
    }
}

int linhasDoAcerto(qint64 ordem, qint64 acerto)
{
    // Runs the window's own SQL for the order and counts by settlement id, so other settlements of
    // the same order do not disturb the number.
    auto q = platform::db::selectRows(real_settlement_test::db(), TF_FaturamentoDetalheSituacao::SqlOutroAcerto(),
                                      {{"ID_ORDEM_COMPRA_GADO", ordem}});
    int n = 0;
    for (; !q->eof(); q->next())
        n += q->fieldByName(QStringLiteral("ID_ACERTO")).asId() == acerto ? 1 : 0;
    return n;
}

} // namespace

// A settlement is listed once per lot whose producer-invoice texts differ from the others', once
// when its lots carry the same texts; settlements of the settlement form are not listed.
TEST_F(RealSettlementListTest, ASettlementIsListedOncePerLotWithItsOwnProducerInvoices)
{
    {
        // Two lots with the same default data and no invoices yet: nothing tells them apart, so
        // one row is expected.
        Real r({}, true, {LoteDados{}, LoteDados{}});
        EXPECT_EQ(linhasDoAcerto(r.ordem.id(), r.acerto.id()), 1);
        notaPorLote(r.ordem, 701);
        EXPECT_EQ(linhasDoAcerto(r.ordem.id(), r.acerto.id()), 2);
        // On the same order but built without the situation "R" that the next test gives its
        // second settlement, so it must bring no row.
        Acerto comum(r.ordem);
        EXPECT_EQ(linhasDoAcerto(r.ordem.id(), comum.id()), 0);
    }
}

// The window on the billing list's order: the settlements with their values, "Liberar Acerto" only
// on a closed one; released, it is open in the database and on the screen, in black.
TEST_F(RealSettlementListTest, TheListShowsTheSettlementsAndReleasesAClosedOne)
{
    Real aberto;
    // Shares the order with the open settlement, so the list holds one row of each state and the
    // button can be compared between them.
    Acerto fechado(aberto.ordem, {.encerrado = true, .situacao = QStringLiteral("R")});
    ui::ScriptedUi scripted;
    auto lista = ui::make<TF_FaturamentoEntrada>();
    lista->show();
    settlement_test::posicionaLista(*lista, aberto.empresa.codigo(), aberto.ordem.id());
    auto w = ui::make<TF_FaturamentoDetalheSituacao>();
    w->show();
    platform::db::Query &q = *w->Q_OutroAcerto;
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(w->DBGrid1->dataSource()->dataSet(), &q);
    EXPECT_FALSE(w->B_Encerrar->isVisible());
    EXPECT_FALSE(w->GroupBox_Notas->isVisible());
    EXPECT_TRUE(w->SpeedButton3->isVisible());
    EXPECT_EQ(w->SpeedButton4->text(), QStringLiteral("Inclui Acerto"));
    EXPECT_EQ(w->Label_Devolvidos->text(), QStringLiteral("Devolvidos"));

    // Moving the query's cursor is enough to switch the button; no click on the grid is needed.
    ASSERT_TRUE(q.locate(QStringLiteral("ID_ACERTO"), aberto.acerto.id()));
    EXPECT_FALSE(w->SpeedButton3->isEnabled());
    ASSERT_TRUE(q.locate(QStringLiteral("ID_ACERTO"), fechado.id()));
    EXPECT_TRUE(w->SpeedButton3->isEnabled());
    platform::controls::CellStyle estilo;
    // The draw handler is called directly for the current row. It takes a row index counted from
    // zero while recNo counts from one, hence the subtraction. A closed settlement comes out in
    // red.
    w->DBGrid1DrawColumnCell(q.recNo() - 1, *w->DBGrid1->columns().first(), estilo);
    EXPECT_EQ(estilo.foreground, QColor(255, 0, 0));

    // The answer has to be queued before the click, because the question is asked while the click
    // is still being handled.
    scripted.answer(ui::mrYes);
    w->SpeedButton3->performClick();
    EXPECT_EQ(scripted.messages.first().text, QStringLiteral("Deseja liberar o Acerto selecionado? "));
    EXPECT_EQ(scripted.lastMessage(), QStringLiteral("Acerto Liberado! "));
    // The release is checked in the table first, then through the window's query, which must show
    // the new value with the cursor still on the released settlement. The button is disabled again
    // because that row is now open.
    EXPECT_EQ(sql(QStringLiteral("select encerrado from zorva_pec.acerto where id_acerto = %1").arg(fechado.id())),
              QStringLiteral("0"));
    EXPECT_EQ(w->AcertoAtual(), fechado.id());
    EXPECT_EQ(q.fieldByName(QStringLiteral("ENCERRADO")).asInteger(), 0);
    EXPECT_FALSE(w->SpeedButton3->isEnabled());
    w.reset();
    lista.reset();
}

// Closing the window empties this connection's working set of advances.
TEST_F(RealSettlementListTest, ClosingTheWindowEmptiesTheConnectionsWorkingSet)
{
    Real r;
    ui::ScriptedUi scripted;
    auto lista = ui::make<TF_FaturamentoEntrada>();
    lista->show();
    settlement_test::posicionaLista(*lista, r.empresa.codigo(), r.ordem.id());
    auto w = ui::make<TF_FaturamentoDetalheSituacao>();
    w->show();
    // Puts one advance into the working set while the window is open, so the count of 0 below can
    // only come from the closing. Insert and count both go through the clerk helpers, to look at
    // the same set.
    real_settlement_test::executaComoFaturista(
        QStringLiteral(
            "insert into zorva_pec.temp_adiantamento_nota_entrada (id_adiantamento_compra_gado, valor, "
            "  valor_maximo, tipo, id_ordem_compra_gado, titulo_pagar) values (777002, 10, 10, 'FINANCEIRO', %1, 1)")
            .arg(r.ordem.id()));
    // The window is closed but not yet destroyed when the rows are counted, so the emptying must
    // belong to the closing and not to the destructor.
    w->closeForm();
    EXPECT_EQ(real_settlement_test::sqlComoFaturista(
                  QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada")),
              QStringLiteral("0"));
    w.reset();
    lista.reset();
}
