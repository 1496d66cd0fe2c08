// The tab "Adiantamentos" of "Detalhe do Acerto" where the clerk meets it: "Inclui Adiantamento"
// stops at its guards in their order (no invoice before no lots) and brings the state-fund fee back
// whatever ends it; "Exclui Adiantamentos" asks nothing on an empty list, changes nothing on "Não",
// and after a failed recomputation shows the advances again with the fee computed; the
// justification dialog keeps its text and stays open when the log cannot be written.
#include "Fixtures.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_ItemFaturamentoDetalheJustificativaAdiantamento.h"
#include "controls/DBMemo.h"
#include "core/Errors.h"
#include "db/Database.h"

#include <QDialog>
#include <QScopeGuard>

using namespace settlement_test;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
namespace ui = platform::ui;

namespace {

// Each test gets a fresh fixture: SetUp prepares a settlement whose fee is zero, abre opens the
// dialog on it and runs the test's step while it is modal, and TearDown deletes the rows made on
// the way. Checks on the stored result stand after abre, once the dialog has closed.
class SettlementAdvancesWindow : public testing::Test {
protected:
    // Runs once, before the first fixture object exists, so the library is attached before any
    // member below is constructed.
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        recebeLotes(ordem, pecuarista.idPropriedadeRural());
        // A legal entity's settlement; the company takes a FUNDEPEC fee of 0.5 % of the gross value.
        sql(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1, valor_fundepec = 0 "
                           "where id_acerto = %1;"
                           "update zorva_pec.parametros set aliquota_fundepec = 0.5 where codigo_empresa = %2")
                .arg(n(acerto.id()), n(empresa.codigo())));
        // The dialog reads its surroundings from this form, so company, order and callback are
        // filled in before the form is handed to the window.
        formulario.codigoEmpresa = empresa.codigo();
        formulario.idOrdemCompra = ordem.id();
        formulario.categoriaEntrada = 77;
        // Closing and reopening the query makes the dialog see what was just written. The callback
        // reaches the query through this fixture, so it acts on the one the latest abre created.
        formulario.AtivaQueryAcerto = [this] {
            // The key has to be read before the close; it is what puts the cursor back on the same
            // settlement after the reopen.
            const QVariant chave = registro->fieldByName(QStringLiteral("ID_ACERTO")).value();
            registro->close();
            registro->open();
            registro->locate(QStringLiteral("ID_ACERTO"), chave);
        };
        w->Acerto = &formulario;
    }
    // Runs while the member objects still exist, so their ids are usable. The invoice advances go
    // before the order advances they refer to, and the link to the invoice before the invoice
    // itself.
    void TearDown() override
    {
        sql(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1;"
                           "delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %2;"
                           "delete from zorva_pec.log_adiantamento where id_acerto = %3;"
                           "delete from zorva_pec.acerto_nota_fiscal where id_acerto = %3;"
                           "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                .arg(n(entrada), n(ordem.id()), n(acerto.id())));
        // The working set belongs to the connection of db(), so it is emptied with a query on that
        // connection.
        platform::db::Query q(nullptr, db());
        q.setSql(QStringLiteral("delete from zorva_pec.temp_adiantamento_nota_entrada"));
        q.execSQL();
    }

    // The helper receives the address of entrada and fills in the invoice's number. Statements
    // that use entrada therefore have to come after this call; until then it is 0.
    void notaFiscal() { notasAcerto.nova(acerto.id(), QStringLiteral("90000"), QStringLiteral("D"), &entrada); }
    // An order advance without a title of 300.00, chosen whole in this connection's working set.
    qint64 escolhido()
    {
        // The key comes back from the insert itself, so the row of the working set below can point
        // at this very advance.
        const qint64 chave =
            scalar(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                                  "  id_ordem_compra_gado, valor, tipo) values (nextval("
                                  "  'zorva_pec.sq_adiantamento_compra_gado'), %1, 300, 'COMPRA') "
                                  "returning id_adiantamento_compra_gado")
                       .arg(n(ordem.id())))
                .toLongLong();
        // valor equals valor_maximo, which means the whole advance is taken, and titulo_pagar 0
        // marks it as having no title.
        platform::db::Query q(nullptr, db());
        q.setSql(QStringLiteral("insert into zorva_pec.temp_adiantamento_nota_entrada (valor, valor_maximo, tipo, "
                                "  id_ordem_compra_gado, id_adiantamento_compra_gado, titulo_pagar) "
                                "values (300, 300, 'COMPRA', %1, %2, 0)")
                     .arg(n(ordem.id()), n(chave)));
        q.execSQL();
        return chave;
    }
    // Opens the dialog for editing and runs passo inside it. The call returns only after the
    // dialog has closed, so a test can call it several times to go through successive states of
    // the same settlement.
    void abre(const std::function<void(TF_ItemFaturamentoDetalhe &)> &passo)
    {
        registro = registroAcerto(ordem.id());
        // The handler is registered before AlteraRegistro, because that call shows the dialog and
        // blocks until it ends. Returning mrCancel closes it without confirming, so what is stored
        // afterwards comes from the buttons clicked in the step.
        ui.onModal([&](QDialog &) {
            passo(*w);
            return int(ui::mrCancel);
        });
        // The query must be open and standing on the settlement, since AlteraRegistro edits the
        // current record.
        registro->open();
        registro->locate(QStringLiteral("ID_ACERTO"), acerto.id());
        w->AlteraRegistro(*registro);
    }
    // The text goes into the select as it stands, so a whole expression works as well as a column
    // name. The answer is the database's text, hence comparisons with strings such as 0.00.
    QString valor(const char *coluna) const
    {
        return scalar(QStringLiteral("select %1 from zorva_pec.acerto where id_acerto = %2")
                          .arg(QLatin1String(coluna), n(acerto.id())));
    }
    // The fee the company's rate gives on the stored gross value.
    QString fundepec() const { return valor("round(valor_bruto * 0.5 / 100, 2)"); }

    // Members are built from top to bottom and destroyed in reverse. The scripted answers
    // therefore exist before the window and outlast it, and each record is created after the ones
    // it depends on.
    ui::ScriptedUi ui;
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
    qint64 entrada = 0;
    // Declared before the window, which holds a pointer to it, so the form is destroyed after the
    // window.
    TFormularioAcerto formulario;
    std::unique_ptr<TF_ItemFaturamentoDetalhe> w = ui::make<TF_ItemFaturamentoDetalhe>();
    std::unique_ptr<platform::db::Query> registro;
};

} // namespace

// The stages build on one another: no invoice and no lots, then the invoice, then the lots again,
// then a failing insert, and at last a successful one. Moving a stage changes which guard the next
// one meets.
TEST_F(SettlementAdvancesWindow, IncludingStopsAtItsGuardsInOrderAndBringsTheFeeBack)
{
    // Neither invoice nor lots: the invoice is asked for first.
    sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1").arg(n(acerto.id())));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        j.SpeedButton3Click(j.SpeedButton3);
        EXPECT_EQ(ui.lastMessage(),
                  QStringLiteral("Necessário informar a nota fiscal do produtor antes de informar o adiantamento !"));
    });
    // An invoice but no lots.
    notaFiscal();
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        j.SpeedButton3Click(j.SpeedButton3);
        EXPECT_EQ(ui.lastMessage(),
                  QStringLiteral("Operação não Permitida!\rPara Prosseguir Inclua os Lotes neste Acerto."));
    });
    // SetUp stored 0, so a value still at 0.00 shows that neither of the two stopped clicks
    // computed the fee.
    EXPECT_EQ(valor("valor_fundepec"), QStringLiteral("0.00")) << "the guards come before the fees";
    // Links the order's lots to the settlement again, undoing the delete at the top, so that the
    // next click gets past both guards.
    sql(QStringLiteral("insert into zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate) "
                       "select nextval('zorva_pec.sq_acerto_lote'), %1, l.id_lote_abate "
                       "  from zorva_pec.lote_abate l where l.id_ordem_compra_gado = %2")
            .arg(n(acerto.id()), n(ordem.id())));
    // The insert fails: nothing stored, the working set emptied, the message, the fee back.
    escolhido();
    platform::db::Database &banco = db();
    // The hook sits on the connection and not on the dialog. The guard removes it however the test
    // ends, so TearDown and later tests do not run into the simulated failure.
    auto desarma = qScopeGuard([&banco] { banco.beforeExecute = nullptr; });
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        // Only the statement containing this fragment fails; all others run normally. Should the
        // text of the insert change, the hook would no longer fire and the ADD_FAILURE below would
        // report it.
        banco.beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QLatin1String("INTO /*PRG# 3321*/ zorva_pec.adiantamento_nota_entrada")))
                throw platform::DatabaseError(QStringLiteral("falha simulada"), QStringLiteral("XX000"));
        };
        // Caught by hand instead of with EXPECT_THROW, because the message matters: a prefix
        // naming the operation, a carriage return, then the database's own text.
        try {
            j.SpeedButton3Click(j.SpeedButton3);
            ADD_FAILURE() << "the inclusion did not fail";
        } catch (const platform::DatabaseError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Problemas ao Incluir Adiantamento Nota de Entrada (Acerto): \rfalha simulada"));
        }
        // Removed while the dialog is still open, so the statements that follow are no longer
        // watched.
        banco.beforeExecute = nullptr;
    });
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.adiantamento_nota_entrada "
                                    "where sequencial_nota_entrada = %1")
                         .arg(n(entrada))),
              QStringLiteral("0"));
    EXPECT_EQ(valor("valor_fundepec"), fundepec());
    // Without this the check above could pass as 0.00 against 0.00, which is also what SetUp
    // stored.
    EXPECT_NE(fundepec(), QStringLiteral("0.00"));
    // The working set has to be counted over the same connection that filled it.
    platform::db::Query conjunto(nullptr, db());
    conjunto.setSql(QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada"));
    conjunto.open();
    EXPECT_EQ(conjunto.fields().first()->asInteger(), 0);
    // Without the failure: the tab lists the advance, the fee computed again.
    escolhido();
    // Back to zero, so the fee the failed attempt left behind cannot satisfy the last check.
    sql(QStringLiteral("update zorva_pec.acerto set valor_fundepec = 0 where id_acerto = %1").arg(n(acerto.id())));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        j.SpeedButton3Click(j.SpeedButton3);
        // The order now has two advances, one from each call of escolhido. A single listed row
        // shows that only the one in the working set was included.
        EXPECT_EQ(j.Q_AdiantamentosNotaEntrada->recordCount(), 1);
        EXPECT_EQ(j.Q_AdiantamentosNotaEntrada->fieldByName(QStringLiteral("VALOR")).displayText(),
                  QStringLiteral("300,00"));
    });
    EXPECT_EQ(valor("valor_fundepec"), fundepec());
}

TEST_F(SettlementAdvancesWindow, RemovingAsksOnlyWithAdvancesAndShowsThemAgainAfterAFailure)
{
    notaFiscal();
    // A fee set by hand and different from zero, so the test does not start from the state SetUp
    // left.
    sql(QStringLiteral("update zorva_pec.acerto set valor_fundepec = 12.34 where id_acerto = %1").arg(n(acerto.id())));
    // An empty list asks nothing.
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        // Drops the messages recorded so far, so the emptiness checked below concerns this click
        // alone.
        ui.clear();
        j.SpeedButton8Click(j.SpeedButton8);
        EXPECT_TRUE(ui.messages.isEmpty());
    });
    // One statement creates the order advance and passes its key to the invoice advance. The
    // settlement stores 2000 although the advance is 1500, so the two figures can be told apart in
    // the checks below.
    sql(QStringLiteral(
            "with a as (insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
            "  id_ordem_compra_gado, valor, tipo) values (nextval('zorva_pec.sq_adiantamento_compra_gado'), "
            "  %2, 1500, 'COMPRA') returning id_adiantamento_compra_gado) "
            "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
            "  sequencial_nota_entrada, valor, id_adiantamento_compra_gado) "
            "select nextval('zorva_pec.sq_adiantamento_nota_entrada'), %1, 1500, a.id_adiantamento_compra_gado "
            "  from a;"
            "update zorva_pec.acerto set valor_adiantamento = 2000 where id_acerto = %3")
            .arg(n(entrada), n(ordem.id()), n(acerto.id())));
    // Joins four amounts into one text, so a single comparison notices a change in any of them. It
    // is read after the step with the empty list and thus holds whatever that step left.
    const QString antes = valor("concat_ws('/', valor_bruto, valor_adiantamento, valor_liquido, valor_fundepec)");
    // "Não": nothing changes, the fee untouched.
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        // The answer is queued before the click, because the question is put and answered inside
        // the handler.
        ui.answer(ui::mrNo);
        j.SpeedButton8Click(j.SpeedButton8);
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Confirma a Exclusão dos Adiantamentos deste Acerto?"));
    });
    EXPECT_EQ(valor("concat_ws('/', valor_bruto, valor_adiantamento, valor_liquido, valor_fundepec)"), antes);
    // The recomputation fails: rolled back, the advance shown again, the fee computed.
    platform::db::Database &banco = db();
    auto desarma = qScopeGuard([&banco] { banco.beforeExecute = nullptr; });
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        ui.answer(ui::mrYes);
        // Fails a statement of the recomputation rather than the deletion, so that the advance can
        // only still be there if the removal was undone.
        banco.beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QLatin1String("SET icms_origem_frete = 0")))
                throw platform::DatabaseError(QStringLiteral("falha simulada"), QStringLiteral("XX000"));
        };
        EXPECT_THROW(j.SpeedButton8Click(j.SpeedButton8), platform::DatabaseError);
        banco.beforeExecute = nullptr;
        EXPECT_EQ(j.Q_AdiantamentosNotaEntrada->recordCount(), 1);
        // The flag must be down again after the exception, and the window's advance must be the
        // stored 2000, not the 1500 of the listed row.
        EXPECT_EQ(j.gerando_acerto, 0);
        EXPECT_EQ(j.adiantamento_icms, platform::Currency(2000));
    });
    // The comparison inside concat_ws prints as t when the stored fee equals the computed one, so
    // amount and fee are checked in one text.
    EXPECT_EQ(valor("concat_ws('/', valor_adiantamento, valor_fundepec = round(valor_bruto * 0.5 / 100, 2))"),
              QStringLiteral("2000.00/t"));
    // The list above is the window's view; this counts the rows actually stored.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.adiantamento_nota_entrada "
                                    "where sequencial_nota_entrada = %1")
                         .arg(n(entrada))),
              QStringLiteral("1"));
}

// The dialog is opened with show, not modally, so the test keeps control and can ask after each
// click whether it is still visible.
TEST_F(SettlementAdvancesWindow, AJustificationThatCannotBeWrittenKeepsTheDialogOpen)
{
    auto d = ui::make<TF_ItemFaturamentoDetalheJustificativaAdiantamento>();
    d->idAcerto = acerto.id();
    d->show();
    d->edtJustificativa->setPlainText(QStringLiteral("abc"));
    platform::db::Database &banco = db();
    auto desarma = qScopeGuard([&banco] { banco.beforeExecute = nullptr; });
    // The marker in the statement's comment singles out the insert of the justification.
    banco.beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
        if (texto.contains(QLatin1String("/*PRG# 8831*/")))
            throw platform::DatabaseError(QStringLiteral("falha simulada"), QStringLiteral("XX000"));
    };
    try {
        d->b_ConfirmarClick(d->b_Confirmar);
        ADD_FAILURE() << "the insert did not fail";
    } catch (const platform::Exception &e) {
        // The catch takes the general exception type, so the test fixes the wording of the message
        // and not the exact class thrown.
        EXPECT_EQ(e.message(), QStringLiteral("Erro ao gravar justificativa no banco de dados: \rfalha simulada"));
    }
    // The second click below is to succeed, so the hook goes first.
    banco.beforeExecute = nullptr;
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->gravouJustificativa);
    // The next click types nothing and relies on this text still being there.
    EXPECT_EQ(d->edtJustificativa->toPlainText(), QStringLiteral("abc"));
    // Typed again, it is stored and the dialog closes.
    d->b_ConfirmarClick(d->b_Confirmar);
    EXPECT_TRUE(d->gravouJustificativa);
    EXPECT_FALSE(d->isVisible());
    // Two rows would read abc,abc; a plain abc proves that the failed attempt left none behind.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(justificativa, ',') from zorva_pec.log_adiantamento "
                                    "where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("abc"));
}
