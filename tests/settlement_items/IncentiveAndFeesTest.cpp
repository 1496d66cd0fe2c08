// "Detalhe do Acerto": the early-slaughter incentive of the lots, the state-fund fees with the
// refresh of the settlement after each, the TFSA discount and the hidden FUNDEPEC button.
#include "Fixtures.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "core/Errors.h"

#include <QDialog>
#include <QKeyEvent>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::OrdemCompraDados;
using testing_support::Pecuarista;

namespace {

// Joins the window to a settlement of two received lots. Tests that need the record work inside
// abre; the others call the window's methods directly, without showing it.
class IncentiveAndFees : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        w->Acerto = &a;
        a.codigoEmpresa = empresa.codigo();
        a.idOrdemCompra = ordem.id();
        // Stands in for the settlement form's refresh: it counts the call and reads the record
        // again. registro is null until abre opens it, so a routine that refreshes may only run
        // within abre.
        a.AtivaQueryAcerto = [this] {
            ++atualizacoes;
            registro->close();
            registro->open();
        };
        recebeLotes(ordem, pecuarista.idPropriedadeRural());
        parametros(QStringLiteral("utiliza_novilho_precoce = 1, id_especie_gado_novilho = 1"));
    }

    void parametros(const QString &atribuicoes)
    {
        sql(QStringLiteral("update zorva_pec.parametros set %1 where codigo_empresa = %2").arg(atribuicoes, n(empresa.codigo())));
    }
    void lote(qint64 id, const QString &atribuicoes)
    {
        sql(QStringLiteral("update zorva_pec.lote_abate set %1 where id_lote_abate = %2").arg(atribuicoes, n(id)));
    }
    // The text is placed in the select as it stands, so an expression such as two columns joined
    // with || works as well as a name. It reads the table, not the record held by the window.
    QString coluna(const char *c) const
    {
        return scalar(QStringLiteral("select %1 from zorva_pec.acerto where id_acerto = %2").arg(QLatin1String(c), n(acerto.id())));
    }

    // Opens the window on the settlement and runs `passo` while it is shown.
    void abre(const std::function<void(TF_ItemFaturamentoDetalhe &)> &passo)
    {
        // The query is opened anew on each call, so whatever a test stored before abre is in the
        // record. The handler has to be registered before AlteraRegistro, which shows the window;
        // it runs the step and then closes the window with mrCancel.
        registro = registroAcerto(ordem.id());
        ui.onModal([&](QDialog &) {
            passo(*w);
            return int(platform::ui::mrCancel);
        });
        w->AlteraRegistro(*registro);
    }

    platform::ui::ScriptedUi ui;
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista, OrdemCompraDados{.lotes = {{}, {}}}};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
    TFormularioAcerto a;
    // The window holds a pointer to a, which is declared earlier and therefore outlives it.
    std::unique_ptr<TF_ItemFaturamentoDetalhe> w = platform::ui::make<TF_ItemFaturamentoDetalhe>();
    std::unique_ptr<platform::db::Query> registro;
    int atualizacoes = 0;
};

} // namespace

TEST_F(IncentiveAndFees, IncentiveCountsOnlyUnusedEarlySlaughterLotsOfACompanyThatPaysIt)
{
    const qint64 l1 = ordem.lotes()[0], l2 = ordem.lotes()[1];
    lote(l1, QStringLiteral("eh_novilho_precoce = 1, valor_incentivo = 300"));
    lote(l2, QStringLiteral("eh_novilho_precoce = 1, valor_incentivo = 125.5"));
    struct Caso {
        const char *nome;
        QString parametro, loteUm;
        qint64 lote;
        const char *esperado;
    } casos[] = {
        {"one lot", QStringLiteral("utiliza_novilho_precoce = 1"), {}, l1, "300.00"},
        {"every lot of the settlement", QStringLiteral("utiliza_novilho_precoce = 1"), {}, 0, "425.50"},
        {"incentive already used", QStringLiteral("utiliza_novilho_precoce = 1"), QStringLiteral("incentivo_utilizado = 1"), l1, "0.00"},
        {"not an early-slaughter lot", QStringLiteral("utiliza_novilho_precoce = 1"), QStringLiteral("eh_novilho_precoce = 0"), l1, "0.00"},
        {"company without the incentive", QStringLiteral("utiliza_novilho_precoce = 0"), {}, 0, "0.00"},
    };
    // Lot 1 is put back to an unused early-slaughter lot in each round, since the case before may
    // have changed it; the case's own change comes after that. Lot 0 asks for the whole
    // settlement: 300 + 125.50 = 425.50.
    for (const Caso &c : casos) {
        parametros(c.parametro);
        lote(l1, QStringLiteral("eh_novilho_precoce = 1, incentivo_utilizado = 0"));
        if (!c.loteUm.isEmpty())
            lote(l1, c.loteUm);
        EXPECT_EQ(w->BuscaValorIncentivoPrecoce(empresa.codigo(), acerto.id(), c.lote), Currency::fromText(QString::fromLatin1(c.esperado)))
            << c.nome;
    }
}

TEST_F(IncentiveAndFees, RemovingALotTakesItsIncentiveOffTheSettlementNeverBelowZero)
{
    const qint64 l1 = ordem.lotes()[0];
    // From 200, taking off 300 would leave -100 and stops at 0.00, while taking off 150 leaves
    // 50.00.
    for (auto [doLote, esperado] : {std::pair{"300.00", "0.00"}, std::pair{"150.00", "50.00"}}) {
        lote(l1, QStringLiteral("valor_incentivo = %1, incentivo_utilizado = 1").arg(QLatin1String(doLote)));
        // The amount must be in the table before abre, which reads the record from there. The
        // result is checked in the open record, while the lot's used mark is checked in the table.
        sql(QStringLiteral("update zorva_pec.acerto set valor_incentivo = 200 where id_acerto = %1").arg(acerto.id()));
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            j.RetiraIncentivoPrecoce(l1);
            EXPECT_EQ(j.MainTable->fieldByName(QStringLiteral("VALOR_INCENTIVO")).asCurrency(), Currency::fromText(QString::fromLatin1(esperado)))
                << doLote;
        });
        EXPECT_EQ(scalar(QStringLiteral("select incentivo_utilizado from zorva_pec.lote_abate where id_lote_abate = %1").arg(l1)),
                  QStringLiteral("0"));
    }
}

TEST_F(IncentiveAndFees, IncentiveItemIsWrittenOnlyWithEveryKeyAndNotForAComplement)
{
    const qint64 l1 = ordem.lotes()[0];
    lote(l1, QStringLiteral("eh_novilho_precoce = 1, valor_incentivo = 300"));
    qint64 nota = 0;
    notasAcerto.nova(acerto.id(), QStringLiteral("1000"), QStringLiteral("A"), &nota);
    const auto itens = [&] {
        // The coalesce is needed because a sum over no rows is null, and null would turn the whole
        // joined text into null instead of 0/0.
        return scalar(QStringLiteral("select count(*) || '/' || coalesce(sum(valor_total), 0) from zorva_pec.item_especie_nota "
                                     "where sequencial_nota_entrada = %1 and incentivo_precoce = 1")
                          .arg(nota));
    };
    const double e = empresa.codigo(), ac = double(acerto.id()), lo = double(l1), no = double(nota);
    // Four calls leave out one key each and the fifth has them all but is for a complement. They
    // run before the valid call, so one count of 0/0 covers the five.
    for (auto [emp, acer, lot, nf, comp] : {std::tuple{0.0, ac, lo, no, 0}, std::tuple{e, 0.0, lo, no, 0},
                                            std::tuple{e, ac, 0.0, no, 0}, std::tuple{e, ac, lo, 0.0, 0},
                                            std::tuple{e, ac, lo, no, 1}})
        w->GeraItemPrecoce(emp, acer, lot, nf, comp);
    EXPECT_EQ(itens(), QStringLiteral("0/0"));
    w->GeraItemPrecoce(e, ac, lo, no, 0);
    EXPECT_EQ(itens(), QStringLiteral("1/300.00"));
    EXPECT_EQ(scalar(QStringLiteral("select incentivo_utilizado from zorva_pec.lote_abate where id_lote_abate = %1").arg(l1)),
              QStringLiteral("1"));
    EXPECT_NE(scalar(QStringLiteral("select count(*) from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1").arg(nota)),
              QStringLiteral("0"))
        << "the invoice's taxes are written with the item";
    // The item was written by the window and not by a builder, so the test deletes it itself
    // before notasAcerto removes the invoice.
    sql(QStringLiteral("delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1").arg(nota));
}

TEST_F(IncentiveAndFees, FundesaNeedsItsParameterOwnInvoicesAndLots)
{
    parametros(QStringLiteral("aliquota_fundesa = 0.5"));
    sql(QStringLiteral("update zorva_pec.acerto set valor_bruto = 1000 where id_acerto = %1").arg(acerto.id()));
    struct Caso {
        // The first three cases each break one condition: the parameter is off, the invoices are a
        // third party's, or no lot counts. The last meets them all, and 0.5 % of 1000 is 5.00.
        int calcular;
        bool terceiros, semLotes;
        const char *esperado;
    } casos[] = {{0, false, false, "0.00"}, {1, true, false, "0.00"}, {1, false, true, "0.00"}, {1, false, false, "5.00"}};
    for (const Caso &c : casos) {
        parametros(QStringLiteral("fundesa_calcular = %1").arg(c.calcular));
        // The fee is cleared in each round so that a value from an earlier case cannot pass for a
        // new one.
        sql(QStringLiteral("update zorva_pec.acerto set valor_fundesa = 0 where id_acerto = %1").arg(acerto.id()));
        if (c.semLotes)
            sql(QStringLiteral("update zorva_pec.lote_abate set situacao_lote = 'A' where id_ordem_compra_gado = %1").arg(ordem.id()));
        a.nfTerceiros = c.terceiros;
        abre([&](TF_ItemFaturamentoDetalhe &j) { j.CalculaFundesa(); });
        EXPECT_EQ(coluna("valor_fundesa"), QLatin1String(c.esperado)) << c.calcular << c.terceiros << c.semLotes;
        // Puts the lots back to C; without this the last case would inherit the state without lots
        // and get no fee.
        sql(QStringLiteral("update zorva_pec.lote_abate set situacao_lote = 'C' where id_ordem_compra_gado = %1").arg(ordem.id()));
    }
}

TEST_F(IncentiveAndFees, FeeRoutinesRefreshTheSettlementAlsoWhenTheyFail)
{
    parametros(QStringLiteral("aliquota_fundepec = 0.2, aliquota_fundeinfra = 1.65"));
    sql(QStringLiteral("update zorva_pec.acerto set valor_bruto = 1000 where id_acerto = %1").arg(acerto.id()));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        // The count is taken inside the window, so refreshes made while opening it are not
        // included. 0.2 % of 1000 is 2.00 and 1.65 % is 16.50, with one refresh for each of the
        // two routines.
        const int antes = atualizacoes;
        j.CalculaFundepec();
        j.CalculaFundeinfra();
        EXPECT_EQ(coluna("valor_fundepec || '/' || valor_fundeinfra || '/' || aliquota_fundeinfra"),
                  QStringLiteral("2.00/16.50/1.6500"));
        EXPECT_EQ(atualizacoes - antes, 2);
        // The refresh closes and reopens the query, which ends any edit, so the window has to put
        // the record back into edit state. The same is expected further down after a failure.
        EXPECT_EQ(j.MainTable->state(), platform::db::DatasetState::Edit);
        j.DesfazFundepec();
        j.DesfazFundeinfra();
        EXPECT_EQ(coluna("valor_fundepec || '/' || valor_fundeinfra"), QStringLiteral("0.00/0.00"));
        // A routine that fails: the settlement is refreshed, then the failure passes on.
        sql(QStringLiteral("create function pg_temp.falha() returns trigger language plpgsql as "
                           "$$begin raise exception 'fundo indisponivel'; end$$;"
                           "create trigger falha_fundo before update on zorva_pec.acerto for each row "
                           "execute function pg_temp.falha()"));
        const int antesFalha = atualizacoes;
        EXPECT_THROW(j.CalculaFundepec(), platform::DatabaseError);
        EXPECT_EQ(atualizacoes - antesFalha, 1);
        EXPECT_EQ(j.MainTable->state(), platform::db::DatasetState::Edit);
        // While the trigger exists, updates of settlement rows raise an error, so it must go
        // before later steps touch the table.
        sql(QStringLiteral("drop trigger falha_fundo on zorva_pec.acerto"));
    });
}

TEST_F(IncentiveAndFees, TfsaCycleLocksEditingAndKeepsTheClosedFlagInMemory)
{
    parametros(QStringLiteral("tfsa_utiliza = 1, aliquota_tfsa = 1, ocorrencia_tfsa = 77"));
    sql(QStringLiteral("insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values (77, 'TFSA', 'D') "
                       "on conflict do nothing"));
    qint64 nota = 0;
    notasAcerto.nova(acerto.id(), QStringLiteral("1000"), QStringLiteral("A"), &nota);
    // The discount is 1 % of the entry invoice's total, 10.00 on 1000. The settlement must point
    // at that invoice before abre reads the record.
    sql(QStringLiteral("update zorva_mat.nota_entrada set valor_total = 1000 where sequencial_nota_entrada = %1;"
                       "update zorva_pec.acerto set sequencial_nota_entrada = %1 where id_acerto = %2")
            .arg(nota)
            .arg(acerto.id()));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        // The caption tells whether the next click calculates or undoes, so the test stops here if
        // the starting state is wrong. The answers are scripted before each click because the
        // click asks for confirmation.
        ASSERT_EQ(j.B_CalcularTFSA->text(), QStringLiteral("Calcular &TFSA"));
        ui.answer(platform::ui::mrNo);
        j.B_CalcularTFSAClick(j.B_CalcularTFSA);
        EXPECT_EQ(j.B_CalcularTFSA->text(), QStringLiteral("Calcular &TFSA")) << "No changes nothing";
        ui.answer(platform::ui::mrYes);
        j.B_CalcularTFSAClick(j.B_CalcularTFSA);
        EXPECT_EQ(j.B_CalcularTFSA->text(), QStringLiteral("Desfazer &TFSA"));
        EXPECT_FALSE(j.SpeedButton4->isEnabled());
        // The button itself stays enabled while editing is locked; otherwise the discount could
        // not be undone.
        EXPECT_TRUE(j.B_CalcularTFSA->isEnabled());
        EXPECT_EQ(j.MainTable->fieldByName(QStringLiteral("ENCERRADO")).asInteger(), 1);
        EXPECT_EQ(j.Q_OcorrenciaAcerto->recordCount(), 1);
        EXPECT_EQ(scalar(QStringLiteral("select desconto_tfsa from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                             .arg(nota)),
                  QStringLiteral("10.00"));
        EXPECT_EQ(coluna("encerrado"), QStringLiteral("0")) << "the closed flag stays in memory";
        ui.answer(platform::ui::mrYes);
        j.B_CalcularTFSAClick(j.B_CalcularTFSA);
        EXPECT_EQ(j.B_CalcularTFSA->text(), QStringLiteral("Calcular &TFSA"));
        EXPECT_TRUE(j.SpeedButton4->isEnabled());
        EXPECT_EQ(j.Q_OcorrenciaAcerto->recordCount(), 0);
    });
    EXPECT_EQ(scalar(QStringLiteral("select desconto_tfsa from zorva_mat.nota_entrada where sequencial_nota_entrada = %1").arg(nota)),
              QStringLiteral("0.00"));
}

TEST_F(IncentiveAndFees, CtrlF12AloneTogglesTheFundepecButton)
{
    ASSERT_TRUE(w->btnFundepec->isHidden());
    ASSERT_FALSE(w->btnFundepec->isEnabled());
    // The rounds build on one another: Ctrl+Shift leaves the button hidden, Ctrl shows it and Ctrl
    // again hides it. Plain ControlModifier is wrapped because the bare enum would give a pair of
    // another type than the combined flags, and the list would not compile.
    for (auto [mods, visivel] : {std::pair{Qt::ControlModifier | Qt::ShiftModifier, false},
                                 std::pair{Qt::KeyboardModifiers(Qt::ControlModifier), true},
                                 std::pair{Qt::KeyboardModifiers(Qt::ControlModifier), false}}) {
        int key = Qt::Key_F12;
        w->FormKeyDown(key, mods);
        // isHidden is used because the window is not shown in this test, and Qt reports a child of
        // an unshown window as not visible whatever its own setting.
        EXPECT_EQ(!w->btnFundepec->isHidden(), visivel);
        EXPECT_EQ(w->btnFundepec->isEnabled(), visivel);
    }
}
