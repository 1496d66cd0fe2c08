// Reclassifying a slaughter lot's carcass weighings and closing the lot's weighing: every listed
// row rewritten with its class and slaughter record and marked reclassified, side B emptied where
// the company does not classify it, a row without a class stopping the run with the rows before
// it kept, the weighings that are not listed left alone, the cells' required values; the
// dead-animal checks as a table, the close, two clerks closing at once and a reclassification
// holding the lot while a close waits for it; and the dead-animal dialog left without saving.
#include "Builders.h"
#include "EncerramentoPesagem.h"
#include "OutraSessao.h"
#include "ReclassificacaoPesagens.h"
#include "TestDatabase.h"
#include "U_LoteAbateQuantidadeMortos.h"
#include "U_ReclassificacaoPesagens.h"
#include "U_ZORVA.h"
#include "WindowFit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace testing_support;
namespace ui = platform::ui;
namespace encerramento = encerramento_pesagem;
namespace reclassificacao = reclassificacao_pesagens;

namespace {

// Runs on the test database's own session, apart from the transactions the tests open on
// BaseDados(). The statements that must run in the clerk's session call TestDatabase directly with
// true as the second argument.
void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// Reads through the same session as sql(), so it sees what a clerk's transaction wrote once that
// is committed. A null comes back equal to an empty QString, which the tests use to recognise a
// lot still open.
QString scalar(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

// A lot of three "Boi Gordo" carcasses (245, 260 and 200 kg) with slaughter records, the weight
// classes of the tests' company (species 1: up to 250 kg and above; species 2: any weight), and the
// template's dead-animal typifications (60 in transit, 61 in quarantine) in its parameters.
class Reclassification : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the carcasses go before the classes they point to, and the classes before the
    // order and the company.
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    const qint64 lote = ordem.lotes().first();
    // Each company code gets its own block of ten ids, so fixtures of different companies do not
    // collide: code 7 gives 96070, with its classes at 96071 to 96073.
    const qint64 classe = 96000 + 10 * qint64(empresa.codigo()); // +1 light, +2 heavy, +3 cows
    // Ties the class rows to the fixture's lifetime: inserted when the member is built, deleted
    // when it is destroyed. It is declared before the carcasses because their initial classes are
    // these rows.
    struct Classes {
        Classes(qint64 c, int e) : classe(c)
        {
            // The two ranges of species 1 meet without overlapping, so a weight fits one class at
            // most: 245 falls in "Leve", 260 in "Pesado". Species 3 gets no row on purpose, for
            // the test of a carcass without a class.
            sql(QStringLiteral("insert into zorva_pec.classificacao_pesagem (id_classificacao_pesagem, codigo_empresa, "
                               "id_especie_gado, descricao, peso_inicial, peso_final, ativo) values "
                               "(%1 + 1, %2, 1, 'Leve', 0, 250, 1), (%1 + 2, %2, 1, 'Pesado', 250.001, 900, 1), "
                               "(%1 + 3, %2, 2, 'Vaca', 0, 900, 1)")
                    .arg(c)
                    .arg(e));
        }
        ~Classes()
        {
            // Clears the company's whole block of ten, not just the three ids inserted, so a class
            // added to the block later needs no change here.
            sql(QStringLiteral("delete from zorva_pec.classificacao_pesagem where id_classificacao_pesagem between %1 "
                               "and %1 + 9")
                    .arg(classe));
        }
        qint64 classe;
    } classes{classe, empresa.codigo()};
    // Species, the two carcass numbers, the weights of the two sides and the class. 120 + 125
    // gives 245 kg, hence the light class; c2 has 260 kg and the heavy class, c3 200 kg and the
    // light one.
    CarcacaPesagem c1{lote, {1, 1, 2, QStringLiteral("120"), QStringLiteral("125"), classe + 1}};
    CarcacaPesagem c2{lote, {1, 3, 4, QStringLiteral("130"), QStringLiteral("130"), classe + 2}};
    CarcacaPesagem c3{lote, {1, 5, 6, QStringLiteral("100"), QStringLiteral("100"), classe + 1}};
    ui::ScriptedUi u;

    void SetUp() override
    {
        // Both sides start with known values, A with 54/24 and B with 55/22. The slaughter records
        // start without species, typification or quality, so whatever appears in them later was
        // written by the reclassification. The pen holds 3 received and 0 dead, which agrees with
        // the three carcasses and lets a close with zero dead pass.
        sql(QStringLiteral(
                "update zorva_pec.carcaca_pesagem set id_tipificacao_gado = 54, id_qualidade_carcaca = 24, "
                "id_tipificacao_gado_b = 55, id_qualidade_carcaca_b = 22 where id_lote_abate = %2; "
                "insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, "
                "sequencia_abate) select nextval('zorva_pec.sq_registro_abate'), id_lote_abate, id_carcaca_pesagem, "
                "carcaca1 from zorva_pec.carcaca_pesagem where id_lote_abate = %2; "
                "insert into zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, numero_curral, "
                "quantidade, quantidade_morto) values (nextval('zorva_pec.sq_lote_abate_curral'), %2, '4', 3, 0); "
                "update zorva_pec.parametros set tipificacao_mortos = 60, tipificacao_sequestro = 61 "
                "where codigo_empresa = %1")
                .arg(empresa.codigo())
                .arg(lote));
        // Side B by the current company's parameter (the host's company 1).
        antesBandaB = scalar(QStringLiteral(
            "select coalesce(utiliza_desclassificacao_banda, 0) from zorva_pec.parametros where codigo_empresa = 1"));
    }
    // Runs before the members are destroyed, so the pen's row is gone by the time the order and
    // its lot are removed. Company 1 is not the fixture's own, so its parameter has to be put back
    // for the tests that follow.
    void TearDown() override
    {
        sql(QStringLiteral(
                "update zorva_pec.parametros set utiliza_desclassificacao_banda = %1 where codigo_empresa = 1; "
                "delete from zorva_pec.lote_abate_curral where id_lote_abate = %2")
                .arg(antesBandaB)
                .arg(lote));
    }
    // Kept as text and already coalesced to 0, so TearDown can place it straight into its update
    // even where the parameter was null.
    QString antesBandaB;

    // Changes company 1, not the company of the lot. The tests call it before janela(), so that
    // the window opens with the setting in place.
    void bandaB(bool usa)
    {
        sql(QStringLiteral(
                "update zorva_pec.parametros set utiliza_desclassificacao_banda = %1 where codigo_empresa = 1")
                .arg(usa ? 1 : 0));
    }
    // The lot and the dead-animal flag are set before show(), so the window already has them when
    // it opens. The caller owns the window, which can therefore still be questioned after it has
    // closed itself.
    std::unique_ptr<TF_ReclassificacaoPesagens> janela(bool informaMortos = false)
    {
        auto w = ui::make<TF_ReclassificacaoPesagens>();
        w->IdLoteAbate = lote;
        w->InformarAnimaisMortos = informaMortos;
        w->show();
        return w;
    }
    // The carcass's row: "species class typification/quality typificationB/qualityB modified"
    // and its slaughter record's "species typification/quality typificationB/qualityB".
    QString pesagem(const CarcacaPesagem &c)
    {
        return scalar(
            QStringLiteral(
                "select c.id_especie_gado || ' ' || coalesce((c.id_classificacao_pesagem - %2)::text, '-') "
                "|| ' ' || c.id_tipificacao_gado || '/' || c.id_qualidade_carcaca || ' ' || "
                "coalesce(c.id_tipificacao_gado_b::text, '-') || '/' || coalesce(c.id_qualidade_carcaca_b::text, "
                "'-') || ' ' || c.modificado || ' | ' || coalesce(r.id_especie::text, '-') || ' ' || "
                "coalesce(r.id_tipificacao::text, '-') || '/' || coalesce(r.id_qualidade::text, '-') || ' ' "
                "|| coalesce(r.id_tipificacao_b::text, '-') || '/' || coalesce(r.id_qualidade_b::text, '-') "
                "from zorva_pec.carcaca_pesagem c left join zorva_pec.registro_abate r using "
                "(id_carcaca_pesagem) where c.id_carcaca_pesagem = %1")
                .arg(c.id())
                .arg(classe));
    }
    // Leaves the change in the dataset without posting or confirming it. Moving to another row for
    // a second edit must not lose the first, which the confirming test relies on. A failed ASSERT
    // here ends this helper but not the test that called it.
    void edita(TF_ReclassificacaoPesagens &w, const CarcacaPesagem &c, const char *campo, int valor)
    {
        ASSERT_TRUE(w.Q_Pesagens->locate(QStringLiteral("ID_CARCACA_PESAGEM"), c.id()));
        w.Q_Pesagens->edit();
        w.Q_Pesagens->fieldByName(QString::fromLatin1(campo)).setValue(valor);
    }
};

TEST_F(Reclassification, ConfirmingRewritesEveryRowWithItsClassAndSlaughterRecord)
{
    for (const bool usaBandaB : {true, false}) {
        SCOPED_TRACE(usaBandaB ? "side B classified" : "side B hidden");
        // Set before the window is opened, since the next lines expect the side B columns to
        // follow it at once.
        bandaB(usaBandaB);
        auto w = janela();
        EXPECT_TRUE(fitProblems(*w).isEmpty()) << fitProblems(*w).join(u'\n').toStdString();
        EXPECT_EQ(w->CXG_Pesagens->columnByField(QStringLiteral("QUALIDADE_B"))->visible, usaBandaB);
        ASSERT_EQ(w->Q_Pesagens->recordCount(), 3);
        // The second carcass becomes a cow (the cows' class for the same weight), the first's
        // quality changes; the third is rewritten as it was.
        edita(*w, c2, "ESPECIE_A", 2);
        edita(*w, c1, "QUALIDADE_A", 22);
        w->B_ConfirmaClick(w->B_Confirma);
        // With side B hidden, its typification and quality must become null in both the weighing
        // and the slaughter record, not merely stay as they were.
        const QString b = usaBandaB ? QStringLiteral("55/22") : QStringLiteral("-/-");
        EXPECT_EQ(pesagem(c1), QStringLiteral("1 1 54/22 %1 1 | 1 54/22 %1").arg(b));
        EXPECT_EQ(pesagem(c2), QStringLiteral("2 3 54/24 %1 1 | 2 54/24 %1").arg(b));
        EXPECT_EQ(pesagem(c3), QStringLiteral("1 1 54/24 %1 1 | 1 54/24 %1").arg(b));
        // The list reopened shows what was stored, ready for the next corrections.
        EXPECT_EQ(w->Q_Pesagens->state(), platform::db::DatasetState::Edit);
        ASSERT_TRUE(w->Q_Pesagens->locate(QStringLiteral("ID_CARCACA_PESAGEM"), c2.id()));
        EXPECT_EQ(w->Q_Pesagens->fieldByName(QStringLiteral("CLASSIFICACAO")).asLargeInt(), classe + 3);
        // Puts the weighings back for the second pass. The typification of side A is left out
        // because no edit changes it. The slaughter records keep the first pass's 55/22, so the
        // dashes expected of them next time show that side B was really emptied.
        sql(QStringLiteral("update zorva_pec.carcaca_pesagem set id_especie_gado = 1, id_qualidade_carcaca = 24, "
                           "id_tipificacao_gado_b = 55, id_qualidade_carcaca_b = 22, modificado = 0, "
                           "id_classificacao_pesagem = case when id_carcaca_pesagem = %1 then %2 + 2 else %2 + 1 end "
                           "where id_lote_abate = %3")
                .arg(c2.id())
                .arg(classe)
                .arg(lote));
    }
}

TEST_F(Reclassification, ARowWithoutAClassStopsTheRunAndKeepsTheRowsBeforeIt)
{
    bandaB(true);
    auto w = janela();
    // Species 3 has no class in the tests' company.
    edita(*w, c2, "ESPECIE_A", 3);
    try {
        // Called directly, so that the exception arrives here and its text can be examined.
        w->ConfirmaReclassificacao();
        ADD_FAILURE() << "no error for a carcass without a class";
    } catch (const platform::Exception &e) {
        // The text is checked from both ends, leaving out the species' name between "3-" and "
        // Peso". The weight is both sides together, 130 + 130 = 260, and the company is the lot's,
        // not company 1.
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Atenção! Classificação Pesagem não localizada! Espécie: 3-")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" Peso: 260 Empresa: %1").arg(empresa.codigo())))
            << e.message().toStdString();
    }
    // Each carcass is stored in its own transaction: c1 was already committed and stays, c2 failed
    // and keeps its old values, and c3 was never reached. The dashes show that the last two
    // slaughter records were not touched.
    EXPECT_EQ(pesagem(c1), QStringLiteral("1 1 54/24 55/22 1 | 1 54/24 55/22"));
    EXPECT_EQ(pesagem(c2), QStringLiteral("1 2 54/24 55/22 0 | - -/- -/-"));
    EXPECT_EQ(pesagem(c3), QStringLiteral("1 1 54/24 55/22 0 | - -/- -/-"));
    // The failing row's transaction ended, the replication mode with it; the list was read again.
    EXPECT_FALSE(BaseDados().inTransaction());
    // The first true lets PostgreSQL answer null, not an error, when the setting was never made.
    // The second one asks in the clerk's session, where the setting would have been left.
    EXPECT_NE(
        TestDatabase::instance().scalar(QStringLiteral("select current_setting('zorva.modo_replicacao', true)"), true),
        QStringLiteral("S"));
    // The 3 typed for c2 is gone after the list is read again. Every stored row has species 1, so
    // the check holds whichever row is current.
    EXPECT_EQ(w->Q_Pesagens->fieldByName(QStringLiteral("ESPECIE_A")).asLargeInt(), 1);
}

TEST_F(Reclassification, WeighingsWithoutAListedClassAreLeftAlone)
{
    // A fourth weighing in the same lot, given 0 where the others have a class id. Being local to
    // the test, it is removed before the fixture's own rows.
    CarcacaPesagem gerada(lote, {1, 7, 8, QStringLiteral("100"), QStringLiteral("100"), 0});
    // SetUp ran before this weighing existed, so its typification and quality have to be filled in
    // here.
    sql(QStringLiteral("update zorva_pec.carcaca_pesagem set id_tipificacao_gado = 54, id_qualidade_carcaca = 24 "
                       "where id_carcaca_pesagem = %1")
            .arg(gerada.id()));
    auto w = janela();
    EXPECT_EQ(w->Q_Pesagens->recordCount(), 3);
    w->B_ConfirmaClick(w->B_Confirma);
    EXPECT_EQ(scalar(QStringLiteral("select modificado from zorva_pec.carcaca_pesagem where id_carcaca_pesagem = %1")
                         .arg(gerada.id())),
              QStringLiteral("0"));
    // Complements the check above: the three listed rows were all rewritten, so the fourth was not
    // spared just because the run did nothing.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.carcaca_pesagem where id_lote_abate = %1 and "
                                    "modificado = 1")
                         .arg(lote)),
              QStringLiteral("3"));
}

TEST_F(Reclassification, AnEmptyCellIsRefusedWithItsColumnsMessage)
{
    bandaB(true);
    auto w = janela();
    // The messages are compared whole, so each column needs its exact wording; that of
    // TIPIFICACAO_B differs slightly from that of TIPIFICACAO_A.
    const struct {
        const char *campo, *mensagem;
    } casos[] = {
        {"ESPECIE_A", "Espécie é um campo obrigatório. Por favor, verifique!"},
        {"TIPIFICACAO_A", "Tipificação é um campo obrigatório. Por favor, verifique!"},
        {"QUALIDADE_A", "Qualidade é um campo obrigatório. Por favor, verifique!"},
        {"TIPIFICACAO_B", "Tipificação é campo obrigatório. Por favor, verifique!"},
        {"QUALIDADE_B", "Qualidade é um campo obrigatório. Por favor, verifique!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        platform::controls::DBGridColumn *col = w->CXG_Pesagens->columnByField(QString::fromLatin1(c.campo));
        ASSERT_TRUE(col->onValidate);
        EXPECT_FALSE(col->readOnly);
        // Drops the previous column's message, so that lastMessage() below cannot pass on an old
        // one.
        u.clear();
        // A default QVariant stands for a cell the clerk emptied. The validator must show its
        // message and then throw Abort, which keeps the value from being accepted.
        QVariant vazio;
        EXPECT_THROW(col->onValidate(*col, vazio), platform::Abort);
        EXPECT_EQ(u.lastMessage(), QString::fromUtf8(c.mensagem));
        // Any filled value would do here: the validator refuses emptiness and does not stop a
        // number.
        QVariant valor(24);
        EXPECT_NO_THROW(col->onValidate(*col, valor));
    }
    // These columns are not typed by the clerk. The class in particular follows from species and
    // weight when the list is confirmed.
    for (const char *fixa : {"SEQ", "PESO_A", "PESO_B", "PESO_TOTAL", "CLASSIFICACAO"})
        EXPECT_TRUE(w->CXG_Pesagens->columnByField(QString::fromLatin1(fixa))->readOnly) << fixa;
}

// The checks of the dead-animal counts, in their order, and the close they let through.
TEST_F(Reclassification, TheDeadAnimalCountsMustMatchTheWeighingsAndThePens)
{
    // Each refusal case breaks one thing and leaves the rest valid. A missing typification is
    // tried both as null and as 0. In "weighed above received" the three weighings stand against a
    // pen of 1. In "all matching" carcass 1 becomes dead in transit and carcass 3 dead in
    // quarantine, which agrees with the counts {1, 1}.
    const struct {
        const char *caso;
        const char *fixture; // SQL on the lot (%1) and the company (%2)
        encerramento::Mortos mortos;
        // Empty means that the counts are accepted and the case goes on to close the lot.
        std::optional<encerramento::Motivo> recusa;
    } casos[] = {
        {"no typifications",
         "update zorva_pec.parametros set tipificacao_mortos = null where codigo_empresa = %2",
         {0, 0},
         encerramento::Motivo::SemTipificacaoMortos},
        {"no quarantine typification",
         "update zorva_pec.parametros set tipificacao_sequestro = 0 where codigo_empresa = %2",
         {0, 0},
         encerramento::Motivo::SemTipificacaoSequestro},
        {"quarantine differs",
         "update zorva_pec.carcaca_pesagem set id_tipificacao_gado = 61 where id_carcaca_pesagem "
         "= (select min(id_carcaca_pesagem) from zorva_pec.carcaca_pesagem where id_lote_abate = %1)",
         {0, 0},
         encerramento::Motivo::SequestroNaoConfere},
        {"transit differs",
         "update zorva_pec.carcaca_pesagem set id_tipificacao_gado = 60 where id_carcaca_pesagem "
         "= (select min(id_carcaca_pesagem) from zorva_pec.carcaca_pesagem where id_lote_abate = %1)",
         {0, 0},
         encerramento::Motivo::ViagemNaoConfere},
        {"weighed above received",
         "update zorva_pec.lote_abate_curral set quantidade = 1 where id_lote_abate = %1",
         {0, 0},
         encerramento::Motivo::PesadasAcimaDaRecebida},
        {"all matching",
         "update zorva_pec.carcaca_pesagem set id_tipificacao_gado = case carcaca1 when 1 then 60 "
         "else 61 end where id_lote_abate = %1 and carcaca1 in (1, 3); "
         "update zorva_pec.lote_abate_curral set quantidade = 2, quantidade_morto = 1 "
         "where id_lote_abate = %1",
         {1, 1},
         std::nullopt},
        {"zero dead, none typified", "select 1", {0, 0}, std::nullopt},
    };
    // Returns everything the fixtures and the close may have changed to the state SetUp made, so
    // that the cases do not depend on their order.
    auto restaura = [&] {
        sql(QStringLiteral("update zorva_pec.lote_abate set data_encerramento = null, usuario_encerramento = null, "
                           "qtde_mortos_viagem = null, qtde_mortos_sequestro = null where id_lote_abate = %1; "
                           "update zorva_pec.parametros set tipificacao_mortos = 60, tipificacao_sequestro = 61 "
                           "where codigo_empresa = %2; "
                           "update zorva_pec.carcaca_pesagem set id_tipificacao_gado = 54 where id_lote_abate = %1; "
                           "update zorva_pec.lote_abate_curral set quantidade = 3, quantidade_morto = 0 "
                           "where id_lote_abate = %1")
                .arg(lote)
                .arg(empresa.codigo()));
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Declared before the transaction t, so it runs after t has ended, also on "continue" or a
        // failed ASSERT. The restore uses another session and would otherwise wait for locks that
        // t still held.
        const auto depois = qScopeGuard(restaura);
        // replace() is used because some fixtures lack one or both markers, where arg() would have
        // nothing to fill. The begin and commit make a fixture of two updates take effect
        // together, before the check starts.
        sql(QStringLiteral("begin; ") +
            QString::fromUtf8(c.fixture)
                .replace(QStringLiteral("%1"), QString::number(lote))
                .replace(QStringLiteral("%2"), QString::number(empresa.codigo())) +
            QStringLiteral("; commit"));
        platform::db::Transaction t(BaseDados());
        const auto r = encerramento::ConfereMortos(BaseDados(), lote, empresa.codigo(), c.mortos);
        // An ASSERT, because the lines below read both values and may do so only when the two
        // agree.
        ASSERT_EQ(r.has_value(), c.recusa.has_value());
        if (r) {
            EXPECT_EQ(r->motivo, *c.recusa);
            if (r->motivo == encerramento::Motivo::PesadasAcimaDaRecebida) {
                // The figures come from the case itself: three carcasses weighed, one animal
                // received after the fixture's update.
                EXPECT_EQ(TextoRecusaMortos(*r), QStringLiteral("\"Operação não permitida! Quantidade de animais "
                                                                "Pesadas(3) ultrapassou a quantidade Recebida(1)!"));
            }
            continue;
        }
        // Stored counts that match let the close through: the lot closed by the clerk (the counts
        // written in the clerk's transaction, which holds the lot).
        TestDatabase::instance().exec(QStringLiteral("update zorva_pec.lote_abate set qtde_mortos_viagem = %2, "
                                                     "qtde_mortos_sequestro = %3 where id_lote_abate = %1")
                                          .arg(lote)
                                          .arg(c.mortos.viagem)
                                          .arg(c.mortos.sequestro),
                                      true);
        // Encerra returns the reason for a refusal, so an empty result means that the lot was
        // closed.
        EXPECT_FALSE(encerramento::Encerra(BaseDados(), {lote, empresa.codigo(), true}));
        t.commit();
        // Read from the other session, which sees the closing only because t was committed just
        // above.
        EXPECT_EQ(scalar(QStringLiteral("select (data_encerramento is not null) || ' ' || usuario_encerramento from "
                                        "zorva_pec.lote_abate where id_lote_abate = %1")
                             .arg(lote)),
                  QStringLiteral("true FATURISTA"));
    }
}

// Two clerks close the lot at once: the second, waiting for the lot, finds it closed.
TEST_F(Reclassification, TwoClerksClosingOneLotCloseItOnce)
{
    // Two separate connections, because a session never waits for its own locks. From here a
    // belongs to this thread and b to the second one.
    OutraSessao a, b;
    platform::db::Transaction t(a.db());
    // The first close succeeds but is not committed yet, so it keeps holding the lot.
    EXPECT_FALSE(encerramento::Encerra(a.db(), {lote, empresa.codigo(), true}));
    auto segundo = std::async(std::launch::async, [&] {
        platform::db::Transaction tb(b.db());
        auto r = encerramento::Encerra(b.db(), {lote, empresa.codigo(), true});
        // Commits only if this clerk closed the lot; a refusal leaves nothing to store.
        if (!r)
            tb.commit();
        return r;
    });
    // Waits until b's session is really blocked. Committing sooner could let the second clerk
    // start after the lot was closed, and the test would pass without any waiting.
    ASSERT_TRUE(aguardaBloqueio(b.pid()));
    t.commit();
    const auto r = segundo.get();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->motivo, encerramento::Motivo::JaEncerrado);
}

// A reclassification that makes a carcass dead in transit holds the lot; the close waits for it
// and checks the counts on the weighings as the reclassification left them.
TEST_F(Reclassification, ACloseWaitsForAReclassificationOfTheLotAndChecksWhatItWrote)
{
    OutraSessao a, b;
    platform::db::Transaction t(a.db());
    // Species 1, typification 60, which the company's parameters name as dead in transit, quality
    // 24 and nothing for side B. No dead-animal counts have been stored on the lot.
    const auto r = reclassificacao::Reclassifica(a.db(), {lote, c1.id(), 1, 60, 24, std::nullopt, std::nullopt});
    // The result is either the Id of a stored row or a refusal; without a stored row the rest
    // would prove nothing.
    ASSERT_TRUE(std::holds_alternative<platform::Id>(r));
    auto fecha = std::async(std::launch::async, [&] {
        platform::db::Transaction tb(b.db());
        return encerramento::Encerra(b.db(), {lote, empresa.codigo(), true});
    });
    // The close has to be waiting before the commit, otherwise it might read the weighings without
    // having met the other transaction.
    ASSERT_TRUE(aguardaBloqueio(b.pid()));
    t.commit();
    const auto recusa = fecha.get();
    ASSERT_TRUE(recusa.has_value());
    // One carcass is now dead in transit and the lot's count does not say so. Had the close judged
    // the weighings as they were before its wait, it would have found no dead animal and no
    // difference.
    EXPECT_EQ(recusa->motivo, encerramento::Motivo::ViagemNaoConfere);
    EXPECT_EQ(
        scalar(QStringLiteral("select data_encerramento from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote)),
        QString());
}

// "&Encerrar Lote": disabled on a closed lot; with the dead animals asked for, leaving their
// dialog with "&Sair" leaves the lot open; saving matching counts closes it and the window.
TEST_F(Reclassification, TheCloseAsksForTheDeadAnimalsAndALeftDialogKeepsTheLotOpen)
{
    {
        // The lot is closed before the window opens, and the button is expected to be disabled
        // from the start.
        sql(QStringLiteral(
                "update zorva_pec.lote_abate set data_encerramento = localtimestamp(0) where id_lote_abate = %1")
                .arg(lote));
        auto w = janela(true);
        EXPECT_FALSE(w->B_EncerrarLote->isEnabled());
        // Opens the lot again for the rest of the test. The block then destroys this window, and a
        // new one is opened on the open lot.
        sql(QStringLiteral("update zorva_pec.lote_abate set data_encerramento = null where id_lote_abate = %1")
                .arg(lote));
    }
    auto w = janela(true);
    ASSERT_TRUE(w->B_EncerrarLote->isEnabled());
    // Proves that the dialog appeared. Without it, the expectations inside the handler would be
    // skipped unnoticed if the dialog never opened.
    bool mostrado = false;
    // The answer and the handler must be ready before the click, because the question and the
    // dialog run inside B_EncerrarLoteClick. This yes goes to the question whether to close the
    // lot.
    u.answer(ui::mrYes);
    u.onModal([&](QDialog &d) {
        // The cast to a reference throws if some other dialog was opened, so a wrong dialog cannot
        // pass unnoticed.
        auto &m = dynamic_cast<TF_LoteAbateQuantidadeMortos &>(d);
        mostrado = true;
        EXPECT_TRUE(fitProblems(m).isEmpty()) << fitProblems(m).join(u'\n').toStdString();
        EXPECT_EQ(m.Tabela->fieldByName(QStringLiteral("QTDE_PESADAS")).asLargeInt(), 3);
        u.answer(ui::mrNo); // the framework's question whether to save the changes
        m.B_SairClick(m.B_Sair);
        // The flag stays false when the dialog is left without saving, and the lot must then stay
        // open, as the query after the click confirms.
        EXPECT_FALSE(m.vConfirmado);
        return ui::mrCancel;
    });
    w->B_EncerrarLoteClick(w->B_EncerrarLote);
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(
        scalar(QStringLiteral("select data_encerramento from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote)),
        QString());

    // Second attempt in the same window, which the abandoned one left open. The answer and the
    // handler are given again for this click.
    u.answer(ui::mrYes);
    u.onModal([&](QDialog &d) {
        auto &m = dynamic_cast<TF_LoteAbateQuantidadeMortos &>(d);
        // Saves the counts as the dialog offers them. They are zero, and no carcass has
        // typification 60 or 61, so the checks pass.
        m.B_GravaClick(m.B_Grava);
        EXPECT_TRUE(m.vConfirmado);
        return ui::mrOk;
    });
    w->B_EncerrarLoteClick(w->B_EncerrarLote);
    EXPECT_EQ(scalar(QStringLiteral("select (data_encerramento is not null) || ' ' || qtde_mortos_viagem || ' ' || "
                                    "qtde_mortos_sequestro from zorva_pec.lote_abate where id_lote_abate = %1")
                         .arg(lote)),
              QStringLiteral("true 0 0"));
    // After a successful close the window hides itself; the object still exists because w owns it.
    EXPECT_FALSE(w->isVisible());
}

} // namespace
