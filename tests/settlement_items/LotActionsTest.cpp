// "Detalhe do Acerto": adding and removing the slaughter lots of a settlement: the Funrural rate,
// the lot chosen, the settlement posted with the lot's link as one unit of work, and the removal.
#include "C_PesquisaGlobal5.h"
#include "Fixtures.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "controls/DBText.h"
#include "core/Errors.h"

#include <QDialog>
#include <memory>
#include <vector>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::AcertoDados;
using testing_support::CarcacaPesagem;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
namespace ui = platform::ui;

namespace {

// Amounts go in as decimal text, so an expected value such as 2.2899 is never rounded through a
// binary floating-point literal first.
Currency c(const char *texto)
{
    return Currency::fromText(QString::fromLatin1(texto));
}

// Fixture in which a test drives the window through abre() and then checks the database with
// acerto() and links(). Members are built in declaration order and destroyed in reverse, so ordem
// must follow empresa and pecuarista, and w, which holds a plain pointer to a, must follow a.
class LotActions : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements

    void SetUp() override
    {
        recebeLotes(ordem, pecuarista.idPropriedadeRural());
        novoAcerto();
    }
    // Selects by order, not by idAcerto, because a test may have replaced the settlement made in
    // SetUp. It runs before the fixture's members are destroyed, so the occurrences are gone by
    // the time salvo goes.
    void TearDown() override
    {
        sql(QStringLiteral(
                "delete from zorva_pec.ocorrencia_acerto where id_acerto in (select id_acerto from zorva_pec.acerto "
                "where id_ordem_compra_gado = %1)")
                .arg(ordem.id()));
    }

    // A settlement of the property saved without lots, its producer invoice linked.
    void novoAcerto()
    {
        // The new Acerto is constructed before the assignment destroys the previous one. A test
        // calling this again therefore has both objects alive for a moment.
        salvo = std::make_unique<Acerto>(ordem, AcertoDados{.aliquotaFunrural = QStringLiteral("0"),
                                                            .data = QDate::currentDate(),
                                                            .comLotes = false});
        idAcerto = salvo->id();
        const qint64 nota = notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
        // Without this link the add action stops at its check for a producer invoice, the first
        // case of GuardsStopTheActionsBeforeAnythingIsWritten.
        sql(QStringLiteral(
                "update zorva_pec.nota_fiscal_produtor set id_acerto = %1 where id_nota_fiscal_produtor = %2")
                .arg(idAcerto)
                .arg(nota));
        // A new form object also drops the draw, callbacks and state a test had set on the old
        // one. The window keeps only a plain pointer, so it has to be pointed at the new object
        // again at the end of this method.
        a = std::make_unique<TFormularioAcerto>();
        a->codigoEmpresa = empresa.codigo();
        a->idOrdemCompra = ordem.id();
        a->categoriaEntrada = 77;
        // Rereads the rows and returns to the same settlement. The key is copied before close(),
        // since the current record is lost with the result set. registro is looked up at call
        // time, so the callback works on whichever query abre() opened last.
        a->AtivaQueryAcerto = [this] {
            const QVariant chave = registro->fieldByName(QStringLiteral("ID_ACERTO")).value();
            registro->close();
            registro->open();
            registro->locate(QStringLiteral("ID_ACERTO"), chave);
        };
        // Stands in for the deletion: the request is counted and the row stays in the database.
        a->ExcluiAcerto = [this] { ++exclusoes; };
        w->Acerto = a.get();
    }

    // Opens the window on the settlement and runs `passo` while it is shown.
    void abre(const std::function<void(TF_ItemFaturamentoDetalhe &)> &passo)
    {
        // A new query for each call, so a window opened later starts from the rows as they are
        // then.
        registro = registroAcerto(ordem.id());
        // Registered before AlteraRegistro, which shows the window modally and returns only once
        // it is closed. Returning mrCancel is what ends the window after the step.
        ui.onModal([&](QDialog &) {
            EXPECT_TRUE(registro->locate(QStringLiteral("ID_ACERTO"), idAcerto));
            passo(*w);
            return int(ui::mrCancel);
        });
        registro->open();
        // The window is handed the query itself, so the cursor has to stand on the settlement
        // before the call.
        registro->locate(QStringLiteral("ID_ACERTO"), idAcerto);
        w->AlteraRegistro(*registro);
    }

    // colunas is an SQL expression, usually several columns joined with || into one text. One null
    // column makes the whole text null, which is why callers wrap columns that may still be empty
    // in coalesce.
    QString acerto(const char *colunas) const
    {
        // The two-argument form of arg() replaces both places in a single pass, so a percent sign
        // inside colunas cannot be taken for a placeholder. It needs strings, hence n().
        return scalar(QStringLiteral("select %1 from zorva_pec.acerto where id_acerto = %2")
                          .arg(QLatin1String(colunas), n(idAcerto)));
    }
    // Number of lots linked to the settlement, as text: "0" or "1" in these tests.
    QString links() const
    {
        return scalar(QStringLiteral("select count(*) from zorva_pec.acerto_lote where id_acerto = %1").arg(idAcerto));
    }

    ui::ScriptedUi ui;
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    std::unique_ptr<Acerto> salvo; // the settlement the window works on
    // Keeps the weighings alive until the fixture ends. Declared after ordem, so they are
    // destroyed before the order whose lots they belong to.
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas;
    qint64 idAcerto = 0;
    std::unique_ptr<TFormularioAcerto> a;
    std::unique_ptr<TF_ItemFaturamentoDetalhe> w = ui::make<TF_ItemFaturamentoDetalhe>();
    std::unique_ptr<platform::db::Query> registro;
    int exclusoes = 0;
};

} // namespace

// No lookup is scripted here: the settlement has no entry invoice and the order has one lot to
// offer, so the click has to take that lot without asking.
TEST_F(LotActions, AddingTheOnlyLotComputesAndPostsTheSettlement)
{
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        j.ValorCalculado = c("9"); // replaced by the rancher's rate
        // Draw 0 gives the lowest rate of a natural person, 2.25, which keeps the expected amounts
        // fixed.
        a->ValorRandomico = 0;
        j.SpeedButton4Click(j.SpeedButton4);
        // 20 heads, 5400 kg at 300 per arroba: 108000; Funrural 2.25% = 2430
        EXPECT_EQ(j.subtotal, c("105570.00"));
        EXPECT_EQ(j.desconto, c("2430.00"));
        // Subtotal and net total both stand after Funrural. 5400 kg at 15 kg per arroba are 360
        // arrobas, times 300 is 108000, less 2430 leaves 105570.
        EXPECT_EQ(j.total_liquido, c("105570.00"));
        EXPECT_EQ(j.Q_LotesAbatidos->recordCount(), 1);
        EXPECT_EQ(j.situacao_acerto, QStringLiteral("A"));
        EXPECT_EQ(j.conta_lotes, 1);
        EXPECT_EQ(j.exclusao, 0);
        // isHidden() reports only whether the label itself was hidden. isVisible() would also
        // depend on its parents, for instance on the tab being the current one.
        for (auto *t : j.TextosTotais)
            EXPECT_FALSE(t->isHidden()) << t->objectName().toStdString();
    });
    // Read back from the table, not from the window. valor_bruto holds the amount after Funrural
    // too, the rate comes with four decimals, and 77 is the categoriaEntrada set in novoAcerto.
    EXPECT_EQ(
        acerto("valor_bruto || '/' || valor_funrural || '/' || valor_liquido || '/' || aliquota_funrural || '/' || "
               "sequencial_categoria_entrada"),
        QStringLiteral("105570.00/2430.00/105570.00/2.2500/77"));
    EXPECT_EQ(links(), QStringLiteral("1"));
    // The lot was taken whole. AFailingStepLeavesNothingOfTheAction shows the partial one, which
    // ends with integral 0.
    EXPECT_EQ(scalar(QStringLiteral("select integral from zorva_pec.lote_abate where id_lote_abate = %1")
                         .arg(ordem.lotes().first())),
              QStringLiteral("1"));
}

// Runs the add action once per row of the table on the same settlement, putting the database back
// to a common base before each row.
TEST_F(LotActions, FunruralRateOfTheLots)
{
    // parametro and ordemSql are the "column = value" part of an update, and empty leaves the base
    // value. sorteio is the draw: it adds ten-thousandths to 2.25, so 399 gives 2.25 + 0.0399 =
    // 2.2899. The ticked box wins over that same draw with 2.3, and an order free of Funrural
    // gives 0 even with the company rates switched on.
    struct Caso {
        const char *nome;
        QString parametro, ordemSql, tipoEntidade;
        int sorteio;
        bool caixa23, existente;
        const char *esperada;
    } casos[] = {
        {"company rates",
         QStringLiteral("utiliza_aliquota_desconto = 1"),
         {},
         QStringLiteral("F"),
         0,
         false,
         false,
         "1.5"},
        {"natural person, draw 0", {}, {}, QStringLiteral("F"), 0, false, false, "2.25"},
        {"natural person, draw 399", {}, {}, QStringLiteral("F"), 399, false, false, "2.2899"},
        {"box of 2.3 ticked", {}, {}, QStringLiteral("F"), 399, true, false, "2.3"},
        {"existing settlement keeps its rate", {}, {}, QStringLiteral("F"), 0, false, true, "1.75"},
        {"legal entity", {}, {}, QStringLiteral("J"), 0, false, false, "0"},
        {"order free of Funrural", QStringLiteral("utiliza_aliquota_desconto = 1"),
         QStringLiteral("funrural_livre = 1"), QStringLiteral("F"), 0, false, false, "0"},
    };
    for (const Caso &k : casos) {
        // Rows changed by the previous case are still there, so the three switches go back to
        // company rates off, order not free and the entity type of this case.
        sql(QStringLiteral("update zorva_pec.parametros set utiliza_aliquota_desconto = 0 where codigo_empresa = %1;"
                           "update zorva_pec.ordem_compra_gado set funrural_livre = 0 where id_ordem_compra_gado = %2;"
                           "update zorva_ven.entidade set tipo_entidade = '%3' where id_entidade = %4")
                .arg(n(empresa.codigo()), n(ordem.id()), k.tipoEntidade, n(pecuarista.idEntidade())));
        if (!k.parametro.isEmpty())
            sql(QStringLiteral("update zorva_pec.parametros set %1 where codigo_empresa = %2")
                    .arg(k.parametro, n(empresa.codigo())));
        if (!k.ordemSql.isEmpty())
            sql(QStringLiteral("update zorva_pec.ordem_compra_gado set %1 where id_ordem_compra_gado = %2")
                    .arg(k.ordemSql, n(ordem.id())));
        // Unlinks the lot added by the previous case, so it is free to be added again, and clears
        // the entry invoice. The stored rate is not reset: the cases after the existing settlement
        // still have to arrive at 0.
        sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1;"
                           "update zorva_pec.acerto set sequencial_nota_entrada = null where id_acerto = %1")
                .arg(idAcerto));
        // The invoice number is what makes the settlement an existing one here. 1.75 matches none
        // of the other expected rates, so finding it proves that it was kept and not computed.
        if (k.existente)
            sql(QStringLiteral("update zorva_pec.acerto set aliquota_funrural = 1.75, sequencial_nota_entrada = 990001 "
                               " where id_acerto = %1")
                    .arg(idAcerto));
        a->ValorRandomico = k.sorteio;
        a->utiliza23 = [&k] { return k.caixa23; };
        a->situacao_acerto = k.existente ? QStringLiteral("A") : QString();
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            if (k.existente) { // an entry invoice exists: the lot comes from the lookup
                // Scripted before the click, because the click opens the lookup and waits in it.
                // The cast relies on the lookup being the next dialog shown.
                ui.onModal([&](QDialog &d) {
                    auto &pesquisa = static_cast<TF_PesquisaGlobal5 &>(d);
                    // Places the lookup's cursor on the wanted lot; mrOk then accepts the current
                    // row.
                    EXPECT_TRUE(pesquisa.Query->locate(QStringLiteral("Lote"), ordem.lotes().first())) << k.nome;
                    return int(ui::mrOk);
                });
            }
            // The lookup lists only lots with carcass weighings, so the lot must have one before
            // the click.
            pesadas.push_back(std::make_unique<CarcacaPesagem>(ordem.lotes().first()));
            j.SpeedButton4Click(j.SpeedButton4);
            // The rate is checked both as calculated and as taken over by the settlement, since
            // the two are separate fields.
            EXPECT_EQ(j.ValorCalculado, c(k.esperada)) << k.nome;
            EXPECT_EQ(j.aliquota_funrural, c(k.esperada)) << k.nome;
        });
        ui.clear();
    }
}

// The order has two released lots and one of them is weighed, so the lookup must offer a single
// row. Cancelling it must link nothing, yet the steps after the choice still have to run.
TEST_F(LotActions, CancelledLookupStillFinishesAndTheLookupOffersOnlyFreeWeighedLots)
{
    const QList<qint64> &lotes = ordem.lotes();
    // A second released lot of the order, not weighed.
    sql(QStringLiteral("insert into zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, data, "
                       "  data_liberacao_fat, situacao_lote, integral) "
                       "values (nextval('zorva_pec.sq_lote_abate'), %1, 99, current_date, current_date, 'C', 1)")
            .arg(ordem.id()));
    pesadas.push_back(std::make_unique<CarcacaPesagem>(lotes.first()));
    // A recognisable company default: finding 'OC' in the settlement later shows that the action
    // went on after the cancelled lookup.
    sql(QStringLiteral(
            "update zorva_mat.parametro_materiais set devolucao_financeira_default = 'OC' where codigo_empresa = %1")
            .arg(empresa.codigo()));
    // With an entry invoice present the action asks for the lot through the lookup instead of
    // taking it by itself.
    sql(QStringLiteral("update zorva_pec.acerto set sequencial_nota_entrada = 990002 where id_acerto = %1")
            .arg(idAcerto));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        ui.onModal([&](QDialog &d) {
            auto &pesquisa = static_cast<TF_PesquisaGlobal5 &>(d);
            EXPECT_EQ(pesquisa.Query->recordCount(), 1) << "only the lot with carcass weighings";
            return int(ui::mrCancel);
        });
        j.SpeedButton4Click(j.SpeedButton4);
        EXPECT_EQ(j.MainTable->fieldByName(QStringLiteral("DEVOLUCAO_FINANCEIRA")).asString(), QStringLiteral("OC"));
        EXPECT_FALSE(j.B_CalcularTFSA->isEnabled());
    });
    EXPECT_EQ(links(), QStringLiteral("0"));
}

// Adds and removes the lot within one opening of the window, so the removal has to undo the totals
// and labels that the adding has just set.
TEST_F(LotActions, RemovingTheOnlyLotClearsValuesOccurrencesAndTheSettlementOnClosing)
{
    a->ValorRandomico = 0;
    // The row is not deleted afterwards, so a later run may find it already there; the conflict
    // clause lets the insert pass.
    sql(QStringLiteral(
        "insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values (78, 'OUTRA', 'D') "
        "on conflict do nothing"));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        j.SpeedButton4Click(j.SpeedButton4);
        // Inside a lambda ASSERT_EQ leaves only the lambda. The window is then closed by abre()
        // and the test goes on after it.
        ASSERT_EQ(links(), QStringLiteral("1"));
        // An occurrence put in after the lot was added, so the count of 0 below can only come from
        // the removal deleting it. The object lives until the step ends.
        const testing_support::OcorrenciaAcerto frete(*salvo, 78, {.valor = QStringLiteral("10"), .origem = QString()});
        j.SpeedButton6Click(j.SpeedButton6);
        EXPECT_EQ(links(), QStringLiteral("0"));
        EXPECT_TRUE(j.Q_LotesAbatidos->isEmpty());
        for (Currency v : {j.subtotal, j.subtotal_nota, j.desconto, j.total_liquido, j.valor_bruto})
            EXPECT_EQ(v, Currency());
        EXPECT_EQ(j.exclusao, 0);
        EXPECT_EQ(
            scalar(
                QStringLiteral("select count(*) from zorva_pec.ocorrencia_acerto where id_acerto = %1").arg(idAcerto)),
            QStringLiteral("0"));
        for (auto *t : j.TextosTotais)
            EXPECT_TRUE(t->isHidden());
        ui::CloseAction acao = ui::CloseAction::Hide;
        // Called directly, so the effect can be checked while the window is still in the step. The
        // settlement has no lots by now, which is what makes the window ask for its deletion.
        j.FormClose(&j, acao);
        EXPECT_EQ(exclusoes, 1) << "closing the window deletes the settlement without lots";
    });
}

// Makes the action fail at a different table in each round and checks that earlier writes were
// rolled back as well. A last run without a failure proves that the prepared data does reach those
// steps.
TEST_F(LotActions, AFailingStepLeavesNothingOfTheAction)
{
    const qint64 lote = ordem.lotes().first();
    // a category that prints invoices: the settlement's first lot makes its entry invoice
    sql(QStringLiteral(
        "insert into zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, visibilidade, "
        "  imprime_nota_devolucao, contabilizar) values (9111, 'COMPRA DE GADO LOTES', 'F', 1, 0) "
        "on conflict (sequencial_categoria_entrada) do nothing"));
    // Replaces the 77 of novoAcerto before the window is opened.
    a->categoriaEntrada = 9111;
    // Prepares a lot that makes the action write to each table tried below: 5 of its 20 heads make
    // it partial, which changes its integral flag, and the incentive of 50 adds an item to the
    // entry invoice.
    sql(QStringLiteral(
            "update zorva_pec.parametros set utiliza_novilho_precoce = 1, id_especie_gado_novilho = 4 where codigo_empresa = %1;"
            "update zorva_pec.lote_abate set eh_novilho_precoce = 1, valor_incentivo = 50 where id_lote_abate = %2;"
            "update zorva_pec.lote_abate_preco set quantidade_acerto = 5 where id_lote_abate = %2")
            .arg(n(empresa.codigo()), n(lote)));
    // State to compare with after each failure. The columns may be null before the first posting,
    // and one null would make the whole text null and the comparison useless.
    const QString antes =
        acerto("coalesce(valor_bruto, 0) || '/' || coalesce(valor_liquido, 0) || '/' || "
               "coalesce(sequencial_categoria_entrada, 0) || '/' || coalesce(sequencial_nota_entrada, 0)");
    // Counts entry invoices through the settlement's link table, to show that the invoice made for
    // the first lot does not stay after a later step has failed.
    const QString notas =
        QStringLiteral("select count(*) from zorva_mat.nota_entrada n join zorva_pec.acerto_nota_fiscal f "
                       "  on f.sequencial_nota_entrada = n.sequencial_nota_entrada where f.id_acerto = %1")
            .arg(idAcerto);
    const char *tabelas[] = {"zorva_pec.acerto", "zorva_pec.lote_abate", "zorva_pec.acerto_lote",
                             "zorva_pec.item_especie_nota"};
    // The function lives in the session's temporary schema, so it disappears with the connection.
    // PostgreSQL does not search that schema for functions, hence the explicit pg_temp in the
    // trigger.
    sql(QStringLiteral("create or replace function pg_temp.falha() returns trigger language plpgsql as "
                       "$$begin raise exception 'passo recusado'; end$$"));
    for (const char *tabela : tabelas) {
        // Fires before the row is written, so the statement on this table fails while the steps
        // ahead of it have already run in the transaction.
        sql(QStringLiteral(
                "create trigger falha_passo before insert or update on %1 for each row execute function pg_temp.falha()")
                .arg(QLatin1String(tabela)));
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            // Caught inside the step: an exception leaving it would skip the removal of the
            // trigger, and the table would go on refusing writes.
            try {
                j.SpeedButton4Click(j.SpeedButton4);
                ADD_FAILURE() << tabela << ": no failure";
            } catch (const platform::Exception &e) {
                // The trigger's own text proves that the action failed at the intended step and
                // not for another reason.
                EXPECT_TRUE(e.message().contains(QStringLiteral("passo recusado"))) << tabela;
            }
            EXPECT_TRUE(j.Q_LotesAbatidos->isEmpty()) << tabela;
            // The settlement has no invoice of its own yet: the next try posts it as new.
            EXPECT_EQ(j.situacao_acerto, QStringLiteral("N")) << tabela;
        });
        // Dropped before the next round, so that one table at a time refuses, and the last run
        // meets none.
        sql(QStringLiteral("drop trigger falha_passo on %1").arg(QLatin1String(tabela)));
        EXPECT_EQ(acerto("coalesce(valor_bruto, 0) || '/' || coalesce(valor_liquido, 0) || '/' || "
                         "coalesce(sequencial_categoria_entrada, 0) || '/' || coalesce(sequencial_nota_entrada, 0)"),
                  antes)
            << tabela;
        EXPECT_EQ(links(), QStringLiteral("0")) << tabela;
        // 1/0 is the lot as prepared: whole, incentive unused. The successful run below turns it
        // into 0/1, so a half-kept action would show here.
        EXPECT_EQ(
            scalar(
                QStringLiteral(
                    "select integral || '/' || incentivo_utilizado from zorva_pec.lote_abate where id_lote_abate = %1")
                    .arg(lote)),
            QStringLiteral("1/0"))
            << tabela;
        EXPECT_EQ(scalar(notas), QStringLiteral("0")) << tabela;
    }
    // Without a failure the partial lot is flagged, linked and its incentive item written on the
    // invoice the posting made.
    abre([&](TF_ItemFaturamentoDetalhe &j) { j.SpeedButton4Click(j.SpeedButton4); });
    EXPECT_EQ(links(), QStringLiteral("1"));
    // 5 of 20 heads were taken, so the lot is no longer whole, and its incentive is now marked as
    // used.
    EXPECT_EQ(
        scalar(QStringLiteral(
                   "select integral || '/' || incentivo_utilizado from zorva_pec.lote_abate where id_lote_abate = %1")
                   .arg(lote)),
        QStringLiteral("0/1"));
    EXPECT_EQ(acerto("valor_incentivo"), QStringLiteral("50.00"));
    // Joined on the settlement's own entry invoice number, so an item written on another invoice
    // would not count.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.item_especie_nota i join zorva_pec.acerto a "
                                    "  on a.sequencial_nota_entrada = i.sequencial_nota_entrada "
                                    " where a.id_acerto = %1 and i.incentivo_precoce = 1")
                         .arg(idAcerto)),
              QStringLiteral("1"));
    // The successful run leaves an entry invoice that TearDown does not touch. The database
    // function takes it out, with the number read from the settlement's row.
    sql(QStringLiteral(
            "select zorva_pec.pkg_acerto__exclui_nota_acerto(sequencial_nota_entrada, null, id_ordem_compra_gado) "
            "  from zorva_pec.acerto where id_acerto = %1")
            .arg(idAcerto));
}

// Each case prepares one obstacle, clicks add or remove, and expects the exact message, the tab
// that deals with the obstacle where there is one, and an unchanged settlement.
TEST_F(LotActions, GuardsStopTheActionsBeforeAnythingIsWritten)
{
    // The messages are compared whole, so spelling and the \r line breaks must match what the
    // window shows.
    const QString semNota = QStringLiteral("Operação não permitida! \rInforme as notas ficais do produtor");
    const QString notasPj = QStringLiteral(
        "Atenção! Antes de remover/adicionar Lotes no Acerto é preciso excluir as Notas relacionadas no grupo NF PJ / NFe.");
    const QString adiantamentos =
        QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua os Adiantamentos Lançados neste Acerto.");
    const QString complemento = QStringLiteral("O número da nota fiscal de complemento precisa ser informado!");
    const QString devolucoes =
        QStringLiteral("Operação não Permitida!\rPara Prosseguir Exclua as Devoluções Lançadas neste Acerto.");
    // Filled by the cases that create an invoice and read again by the cleanup at the end of each
    // round. It keeps its value from one case to the next.
    qint64 nota = 0;
    // remove chooses the button: false adds, true removes. aba picks the page expected to be in
    // front and is a function because it needs the window; null means that no page is checked.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        bool remove;
        QString mensagem;
        std::function<QWidget *(TF_ItemFaturamentoDetalhe &)> aba;
    } casos[] = {
        {"no producer invoice",
         [&] {
             sql(QStringLiteral("delete from zorva_pec.nota_fiscal_produtor where id_ordem_compra_gado = %1")
                     .arg(ordem.id()));
         },
         false, semNota, [](TF_ItemFaturamentoDetalhe &j) -> QWidget * { return j.TS_DocumentosReferenciados; }},
        {"legal entity's invoices",
         [&] {
             // The flag sets this case apart from the next one, which creates the same kind of
             // invoice without it and is stopped by the advance instead.
             sql(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1 where id_acerto = %1")
                     .arg(idAcerto));
             notasAcerto.nova(idAcerto, QStringLiteral("1000"), QStringLiteral("A"), &nota);
         },
         false, notasPj, nullptr},
        {"advances on the invoice",
         [&] {
             notasAcerto.nova(idAcerto, QStringLiteral("1000"), QStringLiteral("A"), &nota);
             // an advance of the order without a title, held by the invoice
             sql(QStringLiteral(
                     "with a as (insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                     "  id_ordem_compra_gado, valor, tipo) values (nextval('zorva_pec.sq_adiantamento_compra_gado'), "
                     "  %2, 10, 'COMPRA') returning id_adiantamento_compra_gado) "
                     "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
                     "  sequencial_nota_entrada, valor, id_adiantamento_compra_gado) "
                     "select %1, %1, 10, a.id_adiantamento_compra_gado from a")
                     .arg(nota)
                     .arg(ordem.id()));
         },
         false, adiantamentos, [](TF_ItemFaturamentoDetalhe &j) -> QWidget * { return j.TS_Adiantamentos; }},
        {"complement number missing",
         [&] {
             sql(QStringLiteral("update zorva_pec.acerto set sequencial_nota_entrada = 990003 where id_acerto = %1")
                     .arg(idAcerto));
         },
         false, complemento, nullptr},
        {"returned animals",
         [&] {
             // The link gives the removal a lot to work on, and the returned animal is what must
             // stop it. links() is therefore already "1" before the click and has to stay so.
             sql(QStringLiteral(
                     "insert into zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate) "
                     "values (nextval('zorva_pec.sq_acerto_lote'), %1, %2);"
                     "insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, quantidade, valor_unitario) "
                     "values (nextval('zorva_pec.sq_acerto_devolucao'), %1, 1, 10)")
                     .arg(n(idAcerto), n(ordem.lotes().first())));
         },
         true, devolucoes, [](TF_ItemFaturamentoDetalhe &j) -> QWidget * { return j.TS_Devolucoes; }},
    };
    for (const Caso &k : casos) {
        // Each case starts from a new settlement, so an obstacle left by the previous one cannot
        // answer in its place.
        sql(QStringLiteral("delete from zorva_pec.acerto where id_ordem_compra_gado = %1").arg(ordem.id()));
        novoAcerto();
        // Must follow novoAcerto: the preparations read idAcerto when they run and have to hit the
        // new settlement.
        k.prepara();
        // Taken after the preparation, so the comparison covers the click and not the changes made
        // by the case itself.
        const QString antes = acerto("coalesce(valor_bruto, 0) || '/' || coalesce(sequencial_categoria_entrada, 0)");
        const QString lotes = links();
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            // The box exists only in the open window, so this part of the preparation cannot be
            // done in prepara.
            if (QLatin1String(k.nome) == QLatin1String("complement number missing")) {
                j.CheckBox2->setEnabled(true);
                j.CheckBox2->setChecked(true);
            }
            // Drops messages shown while the window opened; lastMessage() below must come from the
            // click.
            ui.clear();
            if (k.remove)
                j.SpeedButton6Click(j.SpeedButton6);
            else
                j.SpeedButton4Click(j.SpeedButton4);
            EXPECT_EQ(ui.lastMessage(), k.mensagem) << k.nome;
            if (k.aba) {
                // The expected page may belong to either of the two page controls, so being
                // current in one of them is enough.
                EXPECT_TRUE(j.PageControl1->currentWidget() == k.aba(j) || j.PageControl2->currentWidget() == k.aba(j))
                    << k.nome;
            }
        });
        EXPECT_EQ(acerto("coalesce(valor_bruto, 0) || '/' || coalesce(sequencial_categoria_entrada, 0)"), antes)
            << k.nome;
        EXPECT_EQ(links(), lotes) << k.nome;
        // The advance's use on the invoice goes first, since its row refers to the advance deleted
        // after it.
        sql(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1;"
                           "delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %2")
                .arg(nota)
                .arg(ordem.id()));
    }
}

// Another clerk posts the settlement while this window adds a lot (after the window read it, before
// the action reads it under its lock): the action is refused with its error dialog, nothing of it is written and
// the window reads the settlement again.
TEST_F(LotActions, ASettlementPostedMeanwhileIsRefusedAndReadAgain)
{
    const QString antes = acerto("coalesce(valor_bruto, 0) || '/' || coalesce(sequencial_categoria_entrada, 0)");
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        bool postado = false;
        // The hook sees the text of a statement before it is run. The other session has to write
        // at this point: once the lock is taken its update would wait for this thread, which would
        // itself be waiting for the update.
        db().beforeExecute = [&](const QString &texto, const QList<platform::db::BoundValue> &) {
            // just before the action reads the settlement under its lock
            if (postado || !texto.contains(QLatin1String("FOR UPDATE OF a")))
                return;
            // Set before the other session writes, so the hook acts once even if another matching
            // statement follows.
            postado = true;
            outraSessao(
                QStringLiteral("update zorva_pec.acerto set sequencial_nota_entrada = 990009 where id_acerto = %1")
                    .arg(idAcerto));
        };
        ui.clear();
        EXPECT_THROW(j.SpeedButton4Click(j.SpeedButton4), platform::Abort);
        // The hook refers to the local variable postado, so it must be gone before this step
        // returns.
        db().beforeExecute = nullptr;
        // Proves that the locking statement was recognised. If its text changed, the hook would
        // never fire and the checks below would say nothing about a concurrent posting.
        ASSERT_TRUE(postado);
        ASSERT_FALSE(ui.messages.isEmpty());
        EXPECT_TRUE(
            ui.lastMessage().startsWith(QStringLiteral("O acerto %1 foi alterado por outro usuário").arg(idAcerto)))
            << ui.lastMessage().toStdString();
        EXPECT_EQ(ui.messages.last().type, platform::ui::MsgType::Error);
        // The number written by the other session is now in the window, so it did read the
        // settlement again after refusing.
        EXPECT_EQ(j.MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asString(),
                  QStringLiteral("990009"));
        EXPECT_TRUE(j.Q_LotesAbatidos->isEmpty());
    });
    // The invoice number is left out of this comparison because the other session changed it; the
    // columns compared are ones the refused action would have written.
    EXPECT_EQ(acerto("coalesce(valor_bruto, 0) || '/' || coalesce(sequencial_categoria_entrada, 0)"), antes);
    EXPECT_EQ(links(), QStringLiteral("0"));
    // Takes back the other session's number, which belongs to no invoice made here, before the
    // fixture is torn down.
    sql(QStringLiteral("update zorva_pec.acerto set sequencial_nota_entrada = null where id_acerto = %1")
            .arg(idAcerto));
}
