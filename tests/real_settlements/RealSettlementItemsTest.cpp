// "Detalhes do Acerto" of a real settlement, its payment-line dialog and the deductions dialog in
// mode "R", as the list opens them.
#include "../billing_detail/SettlementFixture.h"
#include "QStringPrinter.h"
#include "RealSettlementFixture.h"
#include "U_DetalheAcertoFormaPagamentoSituacao.h"
#include "U_FaturamentoDetalheDesconto.h"
#include "U_FaturamentoDetalheSituacao.h"
#include "U_FaturamentoEntrada.h"
#include "U_ItemFaturamentoDetalheSituacao.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Decimal.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "ui/ScriptedUi.h"

#include "core/DateTime.h"
#include "core/Errors.h"
#include "db/Database.h"
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::Currency;
using real_settlement_test::Real;
using real_settlement_test::sql;
namespace ui = platform::ui;

namespace {

// Holds no state between tests: each test builds its own Real, and the suite setup runs once,
// before the first of them, to attach the library whose forms and session they use.
class RealSettlementItemsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { real_settlement_test::preparaSuite(); }
};

// The order's lots received from its property.
void recebe(const OrdemCompra &ordem)
{
    // One statement per lot: the receipt's new key feeds the item of 20 head, and the item's key
    // feeds the pen row that ties it to the lot. The chained "returning" clauses carry the keys,
    // so nothing has to be read back between the inserts.
    for (qint64 lote : ordem.lotes())
        TestDatabase::instance().exec(
            QStringLiteral(
                "with r as (insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                "  id_propriedade_rural) values (nextval('zorva_pec.sq_recebimento_gado'), %1, %2) "
                "  returning id_recebimento_gado), "
                "i as (insert into zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, "
                "  id_especie_gado, quantidade) select nextval('zorva_pec.sq_item_recebimento_gado'), "
                "  id_recebimento_gado, 1, 20 from r returning id_item_recebimento_gado) "
                "insert into zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
                "  numero_curral, quantidade) select nextval('zorva_pec.sq_lote_abate_curral'), %3, "
                "  id_item_recebimento_gado, '1', 20 from i")
                .arg(ordem.id())
                .arg(ordem.idPropriedadeRural())
                .arg(lote));
}

// The list of real settlements on the order.
struct Lista {
    // Declared first and so destroyed last: the scripted answers outlive both windows, including
    // anything these show while closing.
    ui::ScriptedUi scripted;
    std::unique_ptr<TF_FaturamentoEntrada> faturamento = ui::make<TF_FaturamentoEntrada>();
    std::unique_ptr<TF_FaturamentoDetalheSituacao> w;
    Lista(const Real &r)
    {
        faturamento->show();
        // The billing list is placed on the company's order before the settlements window is made,
        // so that the window opens for this order and not for the row the list happened to start
        // on.
        settlement_test::posicionaLista(*faturamento, r.empresa.codigo(), r.ordem.id());
        w = ui::make<TF_FaturamentoDetalheSituacao>();
        w->show();
    }
    ~Lista()
    {
        // Torn down in the reverse order of creation: the settlements window was opened over the
        // billing list and goes before it.
        w.reset();
        faturamento.reset();
    }
};

} // namespace

// "Inclui Acerto": the new settlement takes the property's only lot by itself, which stores it with
// its values and its lines "R" from the order's payment forms; the list shows it.
TEST_F(RealSettlementItemsTest, ANewSettlementTakesItsOnlyLotAndIsStoredWithItsLines)
{
    // Built without lot links, since the order's lot must be free for the new settlement to take
    // it.
    Real r({}, false);
    recebe(r.ordem);
    sql(QStringLiteral("update zorva_pec.parametros set forma_calculo_vencimento = 'E' where codigo_empresa = %1")
            .arg(r.empresa.codigo()));
    // Two forms sharing the order 60 to 40, one at 30 days and one at sight, give the new
    // settlement two lines with different values to tell apart.
    FormaPagamento trinta({.dias = 30}), vista({.dias = 0, .tipo = QStringLiteral("VI")});
    FormaPagamentoOrdem a(r.ordem, trinta, {.porcentagem = QStringLiteral("60")});
    FormaPagamentoOrdem b(r.ordem, vista, {.porcentagem = QStringLiteral("40")});
    Lista l(r);
    // The settlement that Real itself stored is already in the list, so the test compares with
    // this count instead of expecting one row.
    const int antes = l.w->Q_OutroAcerto->recordCount();
    qint64 novo = 0;
    // The handler has to be in place before the click further down: it runs while the details
    // dialog is open, and its return value is the result the dialog closes with.
    l.scripted.onModal([&](QDialog &) {
        TF_ItemFaturamentoDetalheSituacao *itens = F_ItemFaturamentoDetalheSituacao;
        EXPECT_EQ(itens->Q_LotesAbatidos->recordCount(), 1);
        novo = itens->MainTable->fieldByName(QStringLiteral("ID_ACERTO")).asId();
        // 5400 kg at 300.00 an arroba
        EXPECT_EQ(itens->MainTable->fieldByName(QStringLiteral("VALOR_BRUTO")).asCurrency(),
                  Currency::fromText(u"108000"));
        EXPECT_EQ(itens->Q_FormaPagamento->recordCount(), 2);
        return int(ui::mrCancel);
    });
    l.w->SpeedButton4->performClick();
    // The key is set only inside the handler, so 0 here means that the dialog did not open; the
    // last message shown then tells why.
    ASSERT_NE(novo, 0) << l.scripted.lastMessage().toStdString();
    // 5400 kg are 360 arrobas of 15 kg, and 360 x 300.00 is 108000.00. The lines are 40 % of it,
    // 43200.00, and 60 %, 64800.00, sorted by value so that the order in which they were inserted
    // doesn't matter. The dialog was cancelled, yet the settlement is expected in the table: it is
    // stored as soon as the lot is taken.
    EXPECT_EQ(sql(QStringLiteral("select situacao_acerto || '/' || valor_liquido || '/' || "
                                 "(select count(*) from zorva_pec.acerto_lote where id_acerto = %1) || '/' || "
                                 "(select string_agg(valor::text, ' ' order by valor) from "
                                 "zorva_pec.acerto_forma_pagamento where id_acerto = %1 and situacao_pagamento = 'R') "
                                 "from zorva_pec.acerto where id_acerto = %1")
                      .arg(novo)),
              QStringLiteral("R/108000.00/1/43200.00 64800.00"));
    EXPECT_EQ(l.w->Q_OutroAcerto->recordCount(), antes + 1);
    // No fixture object owns the settlement the form created, so the test deletes it, its lot
    // links first. Both statements go in one call, which sql() runs as a change because the text
    // starts with "delete".
    sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1; "
                       "delete from zorva_pec.acerto where id_acerto = %1")
            .arg(novo));
}

// With advances tied to the settlement its lots can be neither added nor removed; the deductions
// are refused without lots; the last lot removed leaves the settlement at 0 without links.
TEST_F(RealSettlementItemsTest, LotsWaitForTheAdvancesAndTheLastOneRemovedLeavesZero)
{
    // The defaults link the order's single lot to the settlement, so removing one lot is also
    // removing the last one.
    Real r;
    recebe(r.ordem);
    // Names no purchase advance: a row that carries just the settlement's key is enough to hold
    // the lots.
    sql(QStringLiteral("insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, id_acerto, "
                       "  valor) values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %1, 50)")
            .arg(r.acerto.id()));
    Lista l(r);
    ASSERT_TRUE(l.w->Q_OutroAcerto->locate(QStringLiteral("ID_ACERTO"), r.acerto.id()));
    l.scripted.onModal([&](QDialog &) {
        TF_ItemFaturamentoDetalheSituacao *itens = F_ItemFaturamentoDetalheSituacao;
        // The first attempt must be refused, and the dialog turns to the advances page, where the
        // user has to act.
        itens->SpeedButton6Click(itens->SpeedButton6);
        EXPECT_TRUE(l.scripted.lastMessage().contains(QStringLiteral("Exclua os Adiantamentos")))
            << l.scripted.lastMessage().toStdString();
        EXPECT_EQ(itens->PageControl1->currentWidget(), itens->TS_Adiantamentos);
        // This delete goes past the form, on the administrator's connection, so the form's
        // advances are opened again before the second attempt; otherwise it would still hold the
        // row that is gone.
        sql(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where id_acerto = %1").arg(r.acerto.id()));
        itens->AbreAdiantamentos();
        itens->SpeedButton6Click(itens->SpeedButton6);
        EXPECT_EQ(itens->Q_LotesAbatidos->recordCount(), 0);
        EXPECT_EQ(itens->MainTable->fieldByName(QStringLiteral("VALOR_BRUTO")).asCurrency(), Currency());
        // Drops the earlier messages, so the check below can only be met by what the deductions
        // button says.
        l.scripted.clear();
        itens->SpeedButton3Click(itens->SpeedButton3);
        EXPECT_TRUE(l.scripted.lastMessage().contains(QStringLiteral("Inclua os Lotes")))
            << l.scripted.lastMessage().toStdString();
        return int(ui::mrCancel);
    });
    l.w->SpeedButton5->performClick();
    // Read from the table after the dialog was cancelled, so the zero value and the missing link
    // are shown to be stored and not just displayed.
    EXPECT_EQ(sql(QStringLiteral("select valor_bruto || '/' || (select count(*) from zorva_pec.acerto_lote "
                                 "where id_acerto = %1) from zorva_pec.acerto where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("0.00/0"));
}

// The percentage box of a line "R": past 100 % of the settlement's stored lines it informs, keeps
// the typed value and puts the focus back; otherwise an empty value takes the percentage of the net
// value, unrounded; the value box of a changed line sets the percentage, left alone on a net value
// of 0.
TEST_F(RealSettlementItemsTest, ThePaymentLineDialogWatchesTheHundredPercentAndDerivesValueAndPercentage)
{
    // One stored line of 60 % with no value is the base that the cases add to or change.
    Real r;
    FormaPagamento trinta({.dias = 30});
    FormaPagamentoAcerto sessenta(r.acerto, {.codigoFormaPagamento = trinta.codigo(),
                                             .percentagem = QStringLiteral("60"),
                                             .valor = QString(),
                                             .situacao = QStringLiteral("R")});
    // Sums behind the cases: 60 stored plus 50 is 110, so it informs; 60 plus 30 is 90, and 30 %
    // of 1000.01 is 300.003, kept with its third decimal; 100 stored less the earlier 60 plus 70
    // is 110, so it informs again. In the informing cases the value must stay null.
    struct Caso {
        const char *nome;
        const char *situacao;
        const char *anterior;
        const char *porcentagem;
        const char *liquido;
        bool informa;
        const char *valor; // "" null
    } casos[] = {
        {"a new line of 50 % beside 60 %", "N", "0", "50", "1000", true, ""},
        {"a new line of 30 %", "N", "0", "30", "1000.01", false, "300.003"},
        {"60 % changed to 70 % with 100 % stored", "A", "60", "70", "1000", true, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Raises the stored line to 100 % for the last case. The change is not undone, so a case
        // added after it would start from 100 and not from 60; the value box checks below count on
        // it too.
        if (std::string(c.situacao) == "A")
            sql(QStringLiteral(
                    "update zorva_pec.acerto_forma_pagamento set percentagem = 100 where id_acerto_forma_pagamento = %1")
                    .arg(sessenta.id()));
        ui::ScriptedUi scripted;
        auto linhas =
            platform::db::selectRows(real_settlement_test::db(), TF_ItemFaturamentoDetalheSituacao::SqlFormaPagamento(),
                                     {{"ID_ACERTO", r.acerto.id()}});
        // Edits stay in this query and the table keeps its percentage, so one pass doesn't alter
        // the starting point of the next.
        linhas->setCachedUpdates(true);
        auto d = ui::make<TF_DetalheAcertoFormaPagamentoSituacao>();
        d->idAcerto = r.acerto.id();
        d->situacao_pagamento = QString::fromLatin1(c.situacao);
        // The net value comes from the dialog's context and not from the stored settlement, so
        // each case can choose its own without touching the row.
        d->Contexto.valorLiquido = Currency::fromText(QString::fromLatin1(c.liquido));
        scripted.onModal([&](QDialog &) {
            auto &p = linhas->fieldByName(QStringLiteral("PERCENTAGEM"));
            // Set once the dialog is open, together with the typed percentage, because the exit
            // handler is called directly and needs both. It is the share the line had before the
            // edit: 0 for a new line, 60 for the changed one.
            d->valor_anterior = Currency::fromText(QString::fromLatin1(c.anterior));
            p.setValue(QString::fromLatin1(c.porcentagem));
            d->DBEdit3Exit(d->DBEdit3);
            // Compares both ways: the message must appear in the informing cases and must be
            // absent in the other. The typed percentage has to survive in both.
            EXPECT_EQ(scripted.lastMessage() == QStringLiteral("Porcentagem não deve ultrapassar a 100% !"), c.informa);
            EXPECT_EQ(p.asCurrency(), Currency::fromText(QString::fromLatin1(c.porcentagem)));
            const auto &v = linhas->fieldByName(QStringLiteral("VALOR"));
            if (*c.valor == 0)
                EXPECT_TRUE(v.isNull());
            else
                EXPECT_EQ(v.asDecimal(), platform::Decimal::fromText(QString::fromLatin1(c.valor)));
            return int(ui::mrCancel);
        });
        // "N" appends a line beside the stored one, while "A" edits the stored line itself.
        if (std::string(c.situacao) == "N")
            d->NovoRegistro(*linhas);
        else
            d->AlteraRegistro(*linhas);
    }
    // The value box: 250 of 1000 is 25 %; with a net value of 0 the percentage stays.
    for (const char *liquido : {"1000", "0"}) {
        ui::ScriptedUi scripted;
        auto linhas =
            platform::db::selectRows(real_settlement_test::db(), TF_ItemFaturamentoDetalheSituacao::SqlFormaPagamento(),
                                     {{"ID_ACERTO", r.acerto.id()}});
        linhas->setCachedUpdates(true);
        auto d = ui::make<TF_DetalheAcertoFormaPagamentoSituacao>();
        d->idAcerto = r.acerto.id();
        d->situacao_pagamento = QStringLiteral("A");
        d->Contexto.valorLiquido = Currency::fromText(QString::fromLatin1(liquido));
        scripted.onModal([&](QDialog &) {
            linhas->fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("250"));
            d->DBEdit4Exit(d->DBEdit4);
            // The 100 expected for a net value of 0 is what the last case above stored in the
            // line, left as it was because no share of 0 can be worked out.
            EXPECT_EQ(linhas->fieldByName(QStringLiteral("PERCENTAGEM")).asCurrency(),
                      Currency::fromText(std::string(liquido) == "0" ? u"100" : u"25"))
                << liquido;
            return int(ui::mrCancel);
        });
        d->AlteraRegistro(*linhas);
    }
}

// "&Ok" of the deductions in mode "R": the purchase advance chosen goes into the real settlement
// (its advance and purchase advance, its net value the gross less it), the advance is tied to it,
// the working set emptied and its lines follow the net value; nothing chosen leaves it open.
TEST_F(RealSettlementItemsTest, TheDeductionsOfARealSettlementGoIntoItAndTieTheChosenAdvance)
{
    Real r;
    FormaPagamento trinta({.dias = 30});
    // A single line of 100 % must equal the whole net value, which makes the recalculation at the
    // end easy to check.
    FormaPagamentoAcerto linha(r.acerto, {.codigoFormaPagamento = trinta.codigo(),
                                          .percentagem = QStringLiteral("100"),
                                          .situacao = QStringLiteral("R")});
    const qint64 adiantamento = r.adiantamentoOrdem(QStringLiteral("1000.00"), 0);
    Lista l(r);
    ASSERT_TRUE(l.w->Q_OutroAcerto->locate(QStringLiteral("ID_ACERTO"), r.acerto.id()));
    // The working set belongs to the library's session, so this row is inserted there; put in
    // through sql() it would be on the administrator's connection instead. It stands for an
    // advance the clerk has already chosen, with its full 1000 in use.
    real_settlement_test::executaComoFaturista(
        QStringLiteral("insert into zorva_pec.temp_adiantamento_nota_entrada (id_adiantamento_compra_gado, valor, "
                       "  valor_maximo, codigo_empenho, tipo, id_ordem_compra_gado, titulo_pagar) "
                       "values (%1, 1000, 1000, 1001, 'COMPRA', %2, 0)")
            .arg(adiantamento)
            .arg(r.ordem.id()));
    // Checks that the dialog picked up mode "R" and the 1000 of the working set before "&Ok" is
    // pressed, so a failure after it points at the saving and not at the loading.
    l.scripted.onModal([&](QDialog &) {
        TF_FaturamentoDetalheDesconto *d = F_FaturamentoDetalheDesconto;
        EXPECT_EQ(d->situacao_lote, QStringLiteral("R"));
        EXPECT_EQ(d->adiantamentoCompra(), Currency::fromText(u"1000"));
        d->B_Ok->performClick();
        return int(ui::mrOk);
    });
    // The handler is called with Parametros1 as its sender, not with the button, and opens the
    // deductions dialog that the script above answers.
    l.w->SpeedButton1Click(l.w->Parametros1);
    // The third figure is gross less net, so the test needs no knowledge of the gross value: the
    // net must have dropped by exactly the 1000.00 of the advance.
    EXPECT_EQ(sql(QStringLiteral("select valor_adiantamento || '/' || adiantamento_compra || '/' || "
                                 "(valor_bruto - valor_liquido) from zorva_pec.acerto where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("1000.00/1000.00/1000.00"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.adiantamento_nota_entrada where id_acerto = %1 and "
                                 "id_adiantamento_compra_gado = %2")
                      .arg(r.acerto.id())
                      .arg(adiantamento)),
              QStringLiteral("1"));
    // Counted on the library's session, the one where the row was put in.
    EXPECT_EQ(real_settlement_test::sqlComoFaturista(
                  QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada")),
              QStringLiteral("0"));
    // The comparison is made in the database, and PostgreSQL gives a true boolean back as "t".
    EXPECT_EQ(sql(QStringLiteral("select f.valor = a.valor_liquido from zorva_pec.acerto_forma_pagamento f "
                                 "join zorva_pec.acerto a on a.id_acerto = f.id_acerto where f.id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("t"));
}

// The occurrences of a real settlement: a row left empty goes without a word; a debit typed is
// stored with the settlement; a deletion that fails is shown and the list shows what is stored.
TEST_F(RealSettlementItemsTest, OccurrencesEmptyRowsGoTypedOnesAreStoredAFailedDeletionIsShown)
{
    Real r;
    Ocorrencia debito({.tipo = QStringLiteral("D")});
    Lista l(r);
    ASSERT_TRUE(l.w->Q_OutroAcerto->locate(QStringLiteral("ID_ACERTO"), r.acerto.id()));
    l.scripted.onModal([&](QDialog &) {
        TF_ItemFaturamentoDetalheSituacao *itens = F_ItemFaturamentoDetalheSituacao;
        platform::db::Query &o = *itens->Q_OcorrenciaAcerto;
        // Nothing is typed in the new row, so posting it ends in the silent Abort: the row is gone
        // and no message was shown.
        itens->SpeedButton7Click(itens->SpeedButton7);
        EXPECT_THROW(o.post(), platform::Abort);
        EXPECT_EQ(o.recordCount(), 0);
        EXPECT_TRUE(l.scripted.messages.isEmpty());

        itens->SpeedButton7Click(itens->SpeedButton7);
        o.fieldByName(QStringLiteral("DATA")).setValue(platform::makeDateTime(QDate(2026, 12, 1)));
        o.fieldByName(QStringLiteral("CODIGO_OCORRENCIA")).setValue(debito.codigo());
        o.fieldByName(QStringLiteral("OBSERVACAO")).setValue(QStringLiteral("Frete descontado"));
        o.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("50"));
        o.post();
        // Asked on the administrator's connection, so the row counted has left the form and can be
        // seen outside the library's session.
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.ocorrencia_acerto where id_acerto = %1")
                          .arg(r.acerto.id())),
                  QStringLiteral("1"));

        // Makes just one kind of statement fail, a DELETE on the occurrences table; the others on
        // the session still run, so the form can read its list again after the failure.
        real_settlement_test::db().beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QStringLiteral("FROM zorva_pec.ocorrencia_acerto")) &&
                texto.startsWith(QStringLiteral("DELETE")))
                throw platform::Exception(QStringLiteral("falha provocada"));
        };
        // The answer is queued before the click, because the deletion asks for confirmation while
        // the handler is running.
        l.scripted.answer(ui::mrYes);
        EXPECT_THROW(itens->SpeedButton10Click(itens->SpeedButton10), platform::Exception);
        // The hook sits on the session that the library's forms share, so it is taken off as soon
        // as the failure has been seen.
        real_settlement_test::db().beforeExecute = nullptr;
        // The row is back in the list because the failed deletion left it in the table.
        EXPECT_EQ(o.recordCount(), 1);
        return int(ui::mrCancel);
    });
    l.w->SpeedButton5->performClick();
    // Cleared once more outside the dialog: if the handler ended before its own reset, the hook
    // would go on failing deletions in later tests.
    real_settlement_test::db().beforeExecute = nullptr;
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_pec.ocorrencia_acerto where id_acerto = %1").arg(r.acerto.id())),
        QStringLiteral("1"));
    // The stored occurrence refers to the settlement and to the code of debito, and no fixture
    // object owns it, so it is deleted before those two go out of scope.
    sql(QStringLiteral("delete from zorva_pec.ocorrencia_acerto where id_acerto = %1").arg(r.acerto.id()));
}

// A closed settlement opens with its lookups, lot and payment buttons and the menu's commands
// disabled; "Aliquota Funrural" (Ctrl+A) tells its rate.
TEST_F(RealSettlementItemsTest, AClosedSettlementOpensLockedAndTellsItsRate)
{
    // Closed from the start, so the lock is checked as the dialog opens and not after a change of
    // state.
    Real r({.aliquotaFunrural = QStringLiteral("2.3000"), .encerrado = true});
    Lista l(r);
    ASSERT_TRUE(l.w->Q_OutroAcerto->locate(QStringLiteral("ID_ACERTO"), r.acerto.id()));
    l.scripted.onModal([&](QDialog &) {
        TF_ItemFaturamentoDetalheSituacao *itens = F_ItemFaturamentoDetalheSituacao;
        for (QWidget *w : std::initializer_list<QWidget *>{
                 itens->SpeedButton12, itens->SpeedButton9, itens->SpeedButton4, itens->SpeedButton6,
                 itens->SpeedButton1, itens->SpeedButton5, itens->SpeedButton2, itens->B_Grava})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        for (auto *m : {itens->Novo1, itens->Grava1, itens->Adiciona1, itens->Modifica1, itens->Exclui1})
            EXPECT_FALSE(m->isEnabled());
        // A disabled QAction ignores trigger(), so the message also shows that this command stays
        // available on a closed settlement.
        itens->AliquotaFunrural1->trigger();
        // Only the start is compared, with a decimal comma: 2.3000 may be shown with or without
        // its trailing zeros.
        EXPECT_TRUE(l.scripted.lastMessage().startsWith(QStringLiteral("Alíquota Funrural: 2,3")))
            << l.scripted.lastMessage().toStdString();
        return int(ui::mrCancel);
    });
    l.w->SpeedButton5->performClick();
}
