// Generating the carcass weighings of a slaughter lot: the drawn and rounded side weights, the
// side numbering of a fresh lot, an append and an overwrite, the weight class, the other
// qualities of the lightest carcasses, the head-count limits, the undo and a second session
// generating for the same lot at the same time.
#include "Builders.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_GeraPesagemCarcaca.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "ui/ScriptedUi.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

using namespace testing_support;
namespace ui = platform::ui;

namespace {

const QString MsgLimite = QStringLiteral("Valor ultrapassa a Quantidade de Cabeças existente no Lote!");
const QString MsgParametros = QStringLiteral("É necessário informar os parâmetros!");
const QString MsgConcluido = QStringLiteral("Processamento Concluído com Sucesso! ");

void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

QString scalar(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

class CarcassGeneration : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        attachLibrary();
        // A species of the tests' own: one active class from 150 to 170 kg, an inactive one below.
        sql(QStringLiteral(
            "insert into zorva_pec.especie_gado (id_especie_gado, descricao, sexo) values (990, 'Espécie de Teste', 'M') "
            "on conflict do nothing;"
            "insert into zorva_pec.classificacao_pesagem (id_classificacao_pesagem, codigo_empresa, id_especie_gado, "
            "descricao, peso_inicial, peso_final, ativo) values (99001, 1, 990, 'Faixa', 150, 170, 1), "
            "(99002, 1, 990, 'Inativa', 0, 149.999, 0) on conflict do nothing"));
    }

    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista}; // one item of 20 heads: 20 planned for its lot
    qint64 lote = ordem.lotes().first();
    ui::ScriptedUi u;

    std::unique_ptr<TF_GeraPesagemCarcaca> janela(double cabecas, double media, int especie = 990)
    {
        auto w = ui::make<TF_GeraPesagemCarcaca>();
        w->IdLoteAbate = double(lote);
        w->show();
        w->NumEdit1->setValue(QVariant(cabecas));
        w->NumEdit2->setValue(QVariant(media));
        w->NumEdit3->setValue(QVariant(especie));
        return w;
    }

    // The lot's weighings by id: "carcaca1/carcaca2 peso1+peso2 class quality/typification".
    QString pesagens()
    {
        return scalar(
            QStringLiteral("select string_agg(carcaca1 || '/' || carcaca2 || ' ' || peso1::float8 || '+' || "
                           "peso2::float8 || ' ' || coalesce(id_classificacao_pesagem::text, '-') || ' ' || "
                           "id_qualidade_carcaca || '/' || id_tipificacao_gado || ' ' || origem || modificado, ', ' "
                           "order by id_carcaca_pesagem) from zorva_pec.carcaca_pesagem where id_lote_abate = %1")
                .arg(lote));
    }
    QString numeros()
    {
        return scalar(QStringLiteral("select string_agg(carcaca1 || '/' || carcaca2, ' ' order by id_carcaca_pesagem) "
                                     "from zorva_pec.carcaca_pesagem where id_lote_abate = %1")
                          .arg(lote));
    }
    int linhas()
    {
        return scalar(
                   QStringLiteral("select count(*) from zorva_pec.carcaca_pesagem where id_lote_abate = %1").arg(lote))
            .toInt();
    }
    void gera(double cabecas, double media)
    {
        auto w = janela(cabecas, media);
        w->B_ExecutaClick(w->B_Executa);
    }
};

TEST(HalfKilogramRounding, WholeStaysFractionsGoToTheHalfOrTheNextKilogram)
{
    const struct {
        double valor, esperado;
    } casos[] = {{200.0, 200.0}, {200.2, 200.5},   {200.5, 200.5},  {200.6, 201.0},
                 {85.92, 86.0},  {80.00001, 80.5}, {80.50004, 80.5}};
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(ArredondaMeioQuilo(c.valor), c.esperado) << c.valor;
}

TEST_F(CarcassGeneration, FieldCaptionsAreShownWhole)
{
    auto w = janela(1, 100);
    for (const QLabel *l : w->findChildren<QLabel *>()) {
        if (l->isVisible() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        }
    }
}

TEST_F(CarcassGeneration, AFreshLotGetsDrawnSidesNumberedInPairsWithTheFixedQualityAndTypification)
{
    // Average 100: side A from 80 + draw/10 (draw below 360), side B adds draw/100 (draw below
    // the unrounded side A).
    for (int r : {55, 42, 0, 0, 12, 50})
        u.answerRandom(r);
    gera(3, 100);
    EXPECT_EQ(pesagens(),
              QStringLiteral("1/2 85.5+86 - 24/54 M0, 3/4 80+80 99001 24/54 M0, 5/6 81.5+82 99001 24/54 M0"));
    EXPECT_EQ(u.lastMessage(), MsgConcluido);
    EXPECT_NE(scalar(QStringLiteral("select data_inicio from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote)),
              QString());
}

TEST_F(CarcassGeneration, OneHeadTakesTheTypedAverageOnBothSidesAndTheClassOfItsWeight)
{
    gera(1, 80);
    EXPECT_EQ(pesagens(), QStringLiteral("1/2 80+80 99001 24/54 M0"));
    // Only an inactive class covers 140.5 kg: the carcass has none. (Appended.)
    u.answer(ui::mrYes);
    u.answer(ui::mrNo);
    gera(1, 70.25);
    EXPECT_EQ(pesagens(), QStringLiteral("1/2 80+80 99001 24/54 M0, 3/4 70.25+70.25 - 24/54 M0"));
}

TEST_F(CarcassGeneration, TheLightestThirtyPercentBySideBGetTheOtherQualities)
{
    const QStringList outras = scalar(QStringLiteral("select string_agg(id_qualidade_carcaca::text, ' ') from "
                                                     "zorva_pec.qualidade_carcaca where id_qualidade_carcaca <> 24"))
                                   .split(u' ');
    ASSERT_GE(outras.size(), 3);
    gera(10, 120);
    const QString porPeso =
        QStringLiteral("select string_agg(id_qualidade_carcaca::text, ' ' order by peso2, "
                       "id_carcaca_pesagem) from zorva_pec.carcaca_pesagem where id_lote_abate = %1")
            .arg(lote);
    const QStringList qualidades = scalar(porPeso).split(u' ');
    ASSERT_EQ(qualidades.size(), 10);
    EXPECT_EQ(qualidades.mid(0, 3), outras.mid(0, 3));
    EXPECT_EQ(qualidades.mid(3), QStringList(7, QStringLiteral("24")));

    // 30 % of 3 heads is no carcass: the three new rows keep 24, the earlier ones stay.
    sql(QStringLiteral("delete from zorva_pec.carcaca_pesagem where id_lote_abate = %1").arg(lote));
    gera(3, 120);
    EXPECT_EQ(scalar(porPeso), QStringLiteral("24 24 24"));
}

TEST_F(CarcassGeneration, AppendContinuesAfterTheLotsHighestSidesAndOverwriteRenumbersInPlace)
{
    sql(QStringLiteral("insert into zorva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado, "
                       "carcaca1, carcaca2, peso1, peso2, origem) values (nextval('zorva_pec.sq_carcaca_pesagem'), %1, "
                       "990, 7, 8, 100, 100, 'B')")
            .arg(lote));
    {
        auto w = janela(2, 100);
        u.answer(ui::mrYes);
        u.answer(ui::mrNo); // append
        w->B_ExecutaClick(w->B_Executa);
    }
    EXPECT_EQ(numeros(), QStringLiteral("7/8 9/10 11/12"));

    // Overwrite of two heads: the first two rows again from the first row's side A, the third kept.
    {
        auto w = janela(2, 100);
        u.answer(ui::mrYes);
        u.answer(ui::mrYes);
        w->B_ExecutaClick(w->B_Executa);
    }
    EXPECT_EQ(numeros(), QStringLiteral("7/8 9/10 11/12"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(origem || modificado, ' ' order by id_carcaca_pesagem) from "
                                    "zorva_pec.carcaca_pesagem where id_lote_abate = %1")
                         .arg(lote)),
              QStringLiteral("B0 M0 M0"));

    // Overwriting more heads than there are rows adds the surplus after the highest sides.
    {
        auto w = janela(4, 100);
        u.answer(ui::mrYes);
        u.answer(ui::mrYes);
        w->B_ExecutaClick(w->B_Executa);
    }
    EXPECT_EQ(numeros(), QStringLiteral("7/8 9/10 11/12 13/14"));

    // Undo of one head deletes the newest row, not an overwritten one, and disables itself.
    auto w = janela(1, 100);
    u.answer(ui::mrYes);
    w->SpeedButton2Click(w->SpeedButton2);
    EXPECT_EQ(numeros(), QStringLiteral("7/8 9/10 11/12"));
    EXPECT_EQ(u.lastMessage(), MsgConcluido);
    EXPECT_FALSE(w->SpeedButton2->isEnabled());
}

TEST_F(CarcassGeneration, HeadCountsBeyondThePlannedHeadsAndMissingParametersWriteNothing)
{
    // 20 planned heads. Each case: rows already there, heads, answers, message expected.
    const struct {
        int existentes, cabecas;
        QList<int> respostas;
        QString mensagem;
    } casos[] = {
        {0, 21, {ui::mrYes}, MsgLimite},            // first generation
        {5, 16, {ui::mrYes, ui::mrNo}, MsgLimite},  // append: 16 + 5
        {5, 13, {ui::mrYes, ui::mrYes}, MsgLimite}, // overwrite: 13 + (13 - 5)
        {0, 0, {}, MsgParametros},
        {0, -2, {}, MsgParametros},
    };
    for (const auto &c : casos) {
        sql(QStringLiteral("delete from zorva_pec.carcaca_pesagem where id_lote_abate = %1").arg(lote));
        if (c.existentes)
            gera(c.existentes, 100);
        const QString antes = pesagens();
        u.clear();
        auto w = janela(c.cabecas, 100);
        for (int r : c.respostas)
            u.answer(r);
        w->B_ExecutaClick(w->B_Executa);
        EXPECT_EQ(u.lastMessage(), c.mensagem) << c.existentes << " " << c.cabecas;
        EXPECT_EQ(pesagens(), antes) << c.existentes << " " << c.cabecas;
    }
    // The same limit when the head count is left.
    auto w = janela(21, 100);
    u.clear();
    w->NumEdit1Exit(w->NumEdit1);
    EXPECT_EQ(u.lastMessage(), MsgLimite);
}

TEST_F(CarcassGeneration, TheLotStartIsWrittenEvenWhenTheClerkDeclines)
{
    auto w = janela(2, 100);
    w->RevizuDateTimeEdit1->setDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
    w->SpeedButton2->setEnabled(false);
    u.answer(ui::mrNo);
    w->B_ExecutaClick(w->B_Executa);
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select data_inicio from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote)),
              QStringLiteral("2026-03-04 05:06:00"));
    EXPECT_TRUE(w->SpeedButton2->isEnabled());
}

// A second clerk generates for the lot while this one answers: the lot waits for the other
// session's rows and numbers continue after them.
TEST_F(CarcassGeneration, ASecondSessionGeneratingForTheLotNeverSharesSideNumbers)
{
    // The lot has started: this execution does not wait on the lot before its question.
    sql(QStringLiteral("update zorva_pec.lote_abate set data_inicio = now() where id_lote_abate = %1").arg(lote));
    auto w = janela(2, 100);
    std::promise<void> travou;
    std::thread outra([&] {
        PGconn *c = TestDatabase::instance().openHostSession();
        auto exec = [c](const QString &s) { PQclear(PQexec(c, s.toUtf8().constData())); };
        exec(QStringLiteral("begin"));
        exec(QStringLiteral("select 1 from zorva_pec.lote_abate where id_lote_abate = %1 for update").arg(lote));
        travou.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        exec(QStringLiteral("insert into zorva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, "
                            "id_especie_gado, carcaca1, carcaca2, peso1, peso2, origem) select "
                            "nextval('zorva_pec.sq_carcaca_pesagem'), %1, 990, n, n + 1, 100, 100, 'M' from "
                            "zorva.proximo_numero('CARCACA_PESAGEM', null, 2, '%1') n")
                 .arg(lote));
        exec(QStringLiteral("commit"));
        PQfinish(c);
    });
    travou.get_future().wait();
    w->B_ExecutaClick(w->B_Executa);
    outra.join();
    EXPECT_EQ(numeros(), QStringLiteral("1/2 3/4 5/6"));
}

} // namespace
