// Generating the carcass weighings of a slaughter lot, through its service: the drawn and rounded
// side weights, the side numbering of a fresh lot, an append, an overwrite and an undo, the weight
// class, the other qualities of the lightest carcasses, the head-count limits read under the
// lot's lock with a second clerk generating the same lot at once, and a number of statements
// that does not grow with the heads. Then the window's wiring: what it passes, shows and enables.
#include "Builders.h"
#include "GeraPesagemCarcaca.h"
#include "OutraSessao.h"
#include "TestDatabase.h"
#include "U_GeraPesagemCarcaca.h"
#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <array>
#include <deque>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <thread>
#include <vector>

using namespace testing_support;
using platform::Decimal;
namespace ui = platform::ui;
namespace servico = gera_pesagem_carcaca;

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

Decimal d(QStringView texto)
{
    return Decimal::fromText(texto);
}

// The clerk's answers and the draws, as a case needs them; a draw beyond the scripted ones takes
// the middle of its range.
struct Respostas : servico::Perguntas {
    bool gera = true, substitui = false;
    std::deque<int> sorteios;
    QStringList perguntas;

    bool geraPesagens() override
    {
        perguntas << QStringLiteral("gera");
        return gera;
    }
    bool substituiPesagens() override
    {
        perguntas << QStringLiteral("substitui");
        return substitui;
    }
    int sorteia(int limite) override
    {
        if (sorteios.empty())
            return limite / 2;
        const int v = sorteios.front();
        sorteios.pop_front();
        return std::min(v, limite - 1);
    }
};

// Waits until the session's statement waits for a lock another session holds.
void esperaBloqueio(int pid)
{
    QElapsedTimer t;
    t.start();
    const QString espera =
        QStringLiteral("select coalesce(wait_event_type, '') from pg_stat_activity where pid = %1").arg(pid);
    while (scalar(espera) != QStringLiteral("Lock")) {
        ASSERT_LT(t.elapsed(), 30000) << "the second session never waited for the lot";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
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

    servico::Entrada entrada(QStringView cabecas, QStringView media) const
    {
        return {lote, d(cabecas), 990, d(media), QDateTime(QDate(2026, 3, 4), QTime(5, 6))};
    }

    // The generation in a transaction of its own on `db` (the library's connection by default).
    std::variant<servico::Resultado, servico::Recusa> gera(const servico::Entrada &e, Respostas &r,
                                                           platform::db::Database &db = BaseDados())
    {
        platform::db::Transaction t(db);
        auto resultado = servico::Executa(db, e, r);
        t.commit();
        return resultado;
    }
    std::variant<servico::Resultado, servico::Recusa> gera(QStringView cabecas, QStringView media = u"100")
    {
        Respostas r;
        r.substitui = false;
        return gera(entrada(cabecas, media), r);
    }
    void desfaz(QStringView cabecas)
    {
        platform::db::Transaction t(BaseDados());
        servico::Desfaz(BaseDados(), lote, 990, d(cabecas));
        t.commit();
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
    QString inicio()
    {
        return scalar(
            QStringLiteral("select data_inicio from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote));
    }
};

TEST(HalfKilogramRounding, WholeStaysFractionsGoToTheHalfOrTheNextKilogram)
{
    const struct {
        const char16_t *valor, *esperado;
    } casos[] = {{u"200", u"200"},       {u"200.2", u"200.5"}, {u"200.5", u"200.5"},
                 {u"200.6", u"201"},     {u"85.92", u"86"},    {u"80.00001", u"80.5"},
                 {u"80.50004", u"80.5"}, {u"80.50005", u"81"}, {u"81.7000", u"82"}};
    for (const auto &c : casos)
        EXPECT_EQ(servico::ArredondaMeioQuilo(d(c.valor)), d(c.esperado))
            << QStringView(c.valor).toString().toStdString();
}

TEST_F(CarcassGeneration, AFreshLotGetsDrawnSidesNumberedInPairsWithTheFixedQualityAndTypification)
{
    // Average 100: side A from 80 + draw/10 (draw below 360), side B adds draw/100 (draw below
    // the unrounded side A).
    Respostas r;
    r.sorteios = {55, 42, 0, 0, 12, 50};
    const auto resultado = gera(entrada(u"3", u"100"), r);
    ASSERT_TRUE(std::holds_alternative<servico::Resultado>(resultado));
    EXPECT_EQ(std::get<servico::Resultado>(resultado).inseridas, 3);
    EXPECT_EQ(r.perguntas, QStringList{QStringLiteral("gera")});
    EXPECT_EQ(pesagens(),
              QStringLiteral("1/2 85.5+86 - 24/54 M0, 3/4 80+80 99001 24/54 M0, 5/6 81.5+82 99001 24/54 M0"));
    EXPECT_EQ(inicio(), QStringLiteral("2026-03-04 05:06:00"));
}

TEST_F(CarcassGeneration, OneHeadTakesTheTypedAverageOnBothSidesAndTheClassOfItsWeight)
{
    gera(u"1", u"80");
    EXPECT_EQ(pesagens(), QStringLiteral("1/2 80+80 99001 24/54 M0"));
    // Only an inactive class covers 140.5 kg: the carcass has none. (Appended.)
    gera(u"1", u"70.25");
    EXPECT_EQ(pesagens(), QStringLiteral("1/2 80+80 99001 24/54 M0, 3/4 70.25+70.25 - 24/54 M0"));
}

TEST_F(CarcassGeneration, TheLightestThirtyPercentBySideBGetTheOtherQualities)
{
    const QStringList outras = scalar(QStringLiteral("select string_agg(id_qualidade_carcaca::text, ' ') from "
                                                     "zorva_pec.qualidade_carcaca where id_qualidade_carcaca <> 24"))
                                   .split(u' ');
    ASSERT_GE(outras.size(), 3);
    const QString porPeso =
        QStringLiteral("select string_agg(id_qualidade_carcaca::text, ' ' order by peso2, "
                       "id_carcaca_pesagem) from zorva_pec.carcaca_pesagem where id_lote_abate = %1")
            .arg(lote);
    // 10 heads, of 10.9 typed: Trunc(10.9 × 30 / 100) = 3 carcasses.
    const auto resultado = gera(u"10.9", u"120");
    EXPECT_EQ(std::get<servico::Resultado>(resultado).qualidades, 3);
    const QStringList qualidades = scalar(porPeso).split(u' ');
    ASSERT_EQ(qualidades.size(), 10);
    EXPECT_EQ(qualidades.mid(0, 3), outras.mid(0, 3));
    EXPECT_EQ(qualidades.mid(3), QStringList(7, QStringLiteral("24")));

    // 30 % of 3 heads is no carcass: the three rows keep 24.
    sql(QStringLiteral("delete from zorva_pec.carcaca_pesagem where id_lote_abate = %1").arg(lote));
    gera(u"3", u"120");
    EXPECT_EQ(scalar(porPeso), QStringLiteral("24 24 24"));

    // More carcasses than other qualities: the last one is given again.
    sql(QStringLiteral("delete from zorva_pec.carcaca_pesagem where id_lote_abate = %1;"
                       "update zorva_pec.item_ordem_compra_gado set quantidade = 100 where id_ordem_compra_gado = %2")
            .arg(lote)
            .arg(ordem.id()));
    const int n = int(outras.size()) + 2;
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas;
    for (int g = 1; g <= n; ++g)
        pesadas.push_back(std::make_unique<CarcacaPesagem>(lote, CarcacaPesagemDados{.especie = 990,
                                                                                     .carcaca1 = 2 * g - 1,
                                                                                     .carcaca2 = 2 * g,
                                                                                     .peso1 = QStringLiteral("100"),
                                                                                     .peso2 = QString::number(g),
                                                                                     .origem = QStringLiteral("B")}));
    gera(QString::number(n * 10 / 3 + 1), u"150");
    EXPECT_EQ(scalar(porPeso).split(u' ').mid(0, n), outras + QStringList(2, outras.last()));
}

TEST_F(CarcassGeneration, AppendContinuesAfterTheLotsHighestSidesAndOverwriteRenumbersInPlace)
{
    CarcacaPesagem balanca(lote, {.especie = 990,
                                  .carcaca1 = 7,
                                  .carcaca2 = 8,
                                  .peso1 = QStringLiteral("100"),
                                  .peso2 = QStringLiteral("100"),
                                  .origem = QStringLiteral("B")});
    Respostas acrescenta;
    gera(entrada(u"2", u"100"), acrescenta);
    EXPECT_EQ(acrescenta.perguntas, (QStringList{QStringLiteral("gera"), QStringLiteral("substitui")}));
    EXPECT_EQ(numeros(), QStringLiteral("7/8 9/10 11/12"));

    // Overwrite of two heads: the first two rows again from the first row's side A, the third kept.
    Respostas sobrepoe;
    sobrepoe.substitui = true;
    const auto r = gera(entrada(u"2", u"100"), sobrepoe);
    EXPECT_EQ(std::get<servico::Resultado>(r).sobrepostas, 2);
    EXPECT_EQ(numeros(), QStringLiteral("7/8 9/10 11/12"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(origem || modificado, ' ' order by id_carcaca_pesagem) from "
                                    "zorva_pec.carcaca_pesagem where id_lote_abate = %1")
                         .arg(lote)),
              QStringLiteral("B0 M0 M0"));

    // Overwriting more heads than there are rows adds the surplus after the highest sides.
    const auto mais = gera(entrada(u"4", u"100"), sobrepoe);
    EXPECT_EQ(std::get<servico::Resultado>(mais).sobrepostas, 3);
    EXPECT_EQ(std::get<servico::Resultado>(mais).inseridas, 1);
    EXPECT_EQ(numeros(), QStringLiteral("7/8 9/10 11/12 13/14"));

    // Undo of one head deletes the newest row, not an overwritten one; other species stay.
    CarcacaPesagem outraEspecie(lote, {.carcaca1 = 15,
                                       .carcaca2 = 16,
                                       .peso1 = QStringLiteral("100"),
                                       .peso2 = QStringLiteral("100"),
                                       .origem = QStringLiteral("B")});
    desfaz(u"1");
    EXPECT_EQ(numeros(), QStringLiteral("7/8 9/10 11/12 15/16"));
}

// The sides of a lot continue after the highest one stored, so an undo gives its numbers back.
TEST_F(CarcassGeneration, AfterAnUndoTheLotNumbersItsSidesFromOneAgain)
{
    gera(u"3");
    desfaz(u"3");
    EXPECT_EQ(linhas(), 0);
    gera(u"3");
    EXPECT_EQ(numeros(), QStringLiteral("1/2 3/4 5/6"));
    desfaz(u"2");
    gera(u"1");
    EXPECT_EQ(numeros(), QStringLiteral("1/2 3/4"));
}

TEST_F(CarcassGeneration, HeadCountsBeyondThePlannedHeadsAndMissingParametersWriteNothing)
{
    // 20 planned heads. Each case: rows already there, heads, average, overwrite, refusal.
    const struct {
        int existentes;
        const char16_t *cabecas, *media;
        bool substitui;
        servico::Recusa recusa;
    } casos[] = {
        {0, u"21", u"100", false, servico::Recusa::Limite},     // first generation
        {5, u"16", u"100", false, servico::Recusa::Limite},     // append: 16 + 5
        {5, u"13", u"100", true, servico::Recusa::Limite},      // overwrite: 13 + (13 - 5)
        {0, u"0", u"100", false, servico::Recusa::Parametros},  // no heads
        {0, u"-2", u"100", false, servico::Recusa::Parametros}, // negative heads
        {0, u"2", u"0", false, servico::Recusa::Parametros},    // no average
    };
    for (const auto &c : casos) {
        sql(QStringLiteral("delete from zorva_pec.carcaca_pesagem where id_lote_abate = %1;"
                           "update zorva_pec.lote_abate set data_inicio = null where id_lote_abate = %1")
                .arg(lote));
        if (c.existentes)
            gera(QString::number(c.existentes));
        sql(QStringLiteral("update zorva_pec.lote_abate set data_inicio = null where id_lote_abate = %1").arg(lote));
        const QString antes = pesagens();
        Respostas r;
        r.substitui = c.substitui;
        const auto resultado = gera(entrada(c.cabecas, c.media), r);
        const QString caso = QStringLiteral("%1 rows, %2 heads").arg(c.existentes).arg(QStringView(c.cabecas));
        ASSERT_TRUE(std::holds_alternative<servico::Recusa>(resultado)) << caso.toStdString();
        EXPECT_EQ(std::get<servico::Recusa>(resultado), c.recusa) << caso.toStdString();
        EXPECT_EQ(pesagens(), antes) << caso.toStdString();
        // The lot's start stays after a refusal of the limits; missing parameters write nothing.
        EXPECT_EQ(inicio().isEmpty(), c.recusa == servico::Recusa::Parametros) << caso.toStdString();
    }
    // The same limit for the window's field, from the planned heads.
    EXPECT_EQ(servico::QuantidadePrevista(BaseDados(), lote), Decimal(20));
}

TEST_F(CarcassGeneration, TheLotStartIsWrittenEvenWhenTheClerkDeclinesAndAStartStays)
{
    Respostas nao;
    nao.gera = false;
    const auto r = gera(entrada(u"2", u"100"), nao);
    EXPECT_FALSE(std::get<servico::Resultado>(r).gerou);
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(inicio(), QStringLiteral("2026-03-04 05:06:00"));
    // A lot that has its start keeps it.
    servico::Entrada outra = entrada(u"2", u"100");
    outra.dataAbate = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    gera(outra, nao);
    EXPECT_EQ(inicio(), QStringLiteral("2026-03-04 05:06:00"));
}

// The rows are written set-based: a first generation, an append and an overwrite each send as
// many statements for 4 heads as for 10.
TEST_F(CarcassGeneration, TheStatementsOfAGenerationDoNotGrowWithTheHeads)
{
    auto comandos = [&](int cabecas, bool substitui) {
        Respostas r;
        r.substitui = substitui;
        const quint64 antes = BaseDados().statementCount();
        const auto resultado = gera(entrada(QString::number(cabecas), u"100"), r);
        EXPECT_TRUE(std::holds_alternative<servico::Resultado>(resultado)) << cabecas;
        return BaseDados().statementCount() - antes;
    };
    auto serie = [&](int cabecas) {
        sql(QStringLiteral("delete from zorva_pec.carcaca_pesagem where id_lote_abate = %1;"
                           "update zorva_pec.lote_abate set data_inicio = null where id_lote_abate = %1")
                .arg(lote));
        const quint64 novo = comandos(cabecas, false), acrescenta = comandos(cabecas, false);
        return std::array{novo, acrescenta, comandos(2 * cabecas, true)};
    };
    const auto quatro = serie(4);
    const auto dez = serie(10);
    EXPECT_EQ(quatro, dez);
    EXPECT_EQ(linhas(), 20);
}

// Two clerks generate the same fresh lot at once. The second one was asked only whether to
// generate (the lot had no rows when it asked) and waits for the lot; under its lock it finds the
// first one's rows and counts them.
class TwoClerks : public CarcassGeneration {
protected:
    std::pair<std::variant<servico::Resultado, servico::Recusa>, std::variant<servico::Resultado, servico::Recusa>>
    aoMesmoTempo(const char16_t *cabecas, Respostas &segunda)
    {
        OutraSessao a, b;
        Respostas primeira;
        platform::db::Transaction t(a.db());
        const auto r1 = servico::Executa(a.db(), entrada(cabecas, u"100"), primeira);
        auto r2 = std::async(std::launch::async, [&] { return gera(entrada(cabecas, u"100"), segunda, b.db()); });
        esperaBloqueio(b.pid());
        t.commit();
        return {r1, r2.get()};
    }
};

TEST_F(TwoClerks, TheSecondGenerationOfAFreshLotIsHeldToThePlannedHeads)
{
    Respostas segunda;
    const auto [r1, r2] = aoMesmoTempo(u"20", segunda);
    EXPECT_EQ(std::get<servico::Resultado>(r1).inseridas, 20);
    ASSERT_TRUE(std::holds_alternative<servico::Recusa>(r2));
    EXPECT_EQ(std::get<servico::Recusa>(r2), servico::Recusa::Limite);
    EXPECT_EQ(segunda.perguntas, QStringList{QStringLiteral("gera")});
    EXPECT_EQ(linhas(), 20);
}

TEST_F(TwoClerks, TheSecondGenerationAppendsAfterTheFirstsSides)
{
    Respostas segunda;
    const auto [r1, r2] = aoMesmoTempo(u"3", segunda);
    EXPECT_EQ(std::get<servico::Resultado>(r1).inseridas, 3);
    EXPECT_EQ(std::get<servico::Resultado>(r2).inseridas, 3);
    EXPECT_EQ(numeros(), QStringLiteral("1/2 3/4 5/6 7/8 9/10 11/12"));
}

// The window: what it passes to the service, what it shows and when undo is available.
class CarcassGenerationWindow : public CarcassGeneration {
protected:
    std::unique_ptr<TF_GeraPesagemCarcaca> janela(qint64 cabecas, const char16_t *media)
    {
        auto w = ui::make<TF_GeraPesagemCarcaca>();
        w->IdLoteAbate = double(lote);
        w->show();
        w->NumEdit1->setValue(cabecas);
        w->NumEdit2->setValue(std::optional<Decimal>(d(media)));
        w->NumEdit3->setValue(qint64(990));
        w->RevizuDateTimeEdit1->setDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
        return w;
    }
};

TEST_F(CarcassGenerationWindow, FieldCaptionsAreShownWholeAndTheLotHeaderAndPlannedHeadsFillThem)
{
    auto w = ui::make<TF_GeraPesagemCarcaca>();
    w->IdLoteAbate = double(lote);
    w->show();
    for (const QLabel *l : w->findChildren<QLabel *>()) {
        if (l->isVisible() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        }
    }
    EXPECT_EQ(w->Label_Lote->text(), QString::number(lote));
    EXPECT_EQ(w->Label_OrdemCompra->text(), QString::number(ordem.id()));
    EXPECT_EQ(w->NumEdit1->value(), std::optional<Decimal>(Decimal(20)));
}

TEST_F(CarcassGenerationWindow, ShowsTheRefusalsAndTheResultAndEnablesTheUndoAfterAnExecution)
{
    auto w = janela(0, u"100");
    w->SpeedButton2->setEnabled(false);
    w->B_ExecutaClick(w->B_Executa);
    EXPECT_EQ(u.lastMessage(), MsgParametros);
    EXPECT_FALSE(w->SpeedButton2->isEnabled());

    // The clerk declines: the lot's start is written and undo is available.
    w->NumEdit1->setValue(qint64(3));
    u.answer(ui::mrNo);
    w->B_ExecutaClick(w->B_Executa);
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(inicio(), QStringLiteral("2026-03-04 05:06:00"));
    EXPECT_TRUE(w->SpeedButton2->isEnabled());

    u.answer(ui::mrYes);
    w->B_ExecutaClick(w->B_Executa);
    EXPECT_EQ(u.lastMessage(), MsgConcluido);
    EXPECT_EQ(numeros(), QStringLiteral("1/2 3/4 5/6"));

    // An append past the planned heads: the limit's message, nothing more written.
    w->NumEdit1->setValue(qint64(18));
    u.answer(ui::mrYes);
    u.answer(ui::mrNo);
    w->B_ExecutaClick(w->B_Executa);
    EXPECT_EQ(u.lastMessage(), MsgLimite);
    EXPECT_EQ(linhas(), 3);
    u.clear();
    w->NumEdit1Exit(w->NumEdit1);
    EXPECT_TRUE(u.messages.isEmpty()); // 18 of 20 planned
    w->NumEdit1->setValue(qint64(21));
    w->NumEdit1Exit(w->NumEdit1);
    EXPECT_EQ(u.lastMessage(), MsgLimite);

    // Undo of two heads after its question, then disabled.
    w->NumEdit1->setValue(qint64(2));
    u.answer(ui::mrYes);
    w->SpeedButton2Click(w->SpeedButton2);
    EXPECT_EQ(u.lastMessage(), MsgConcluido);
    EXPECT_EQ(numeros(), QStringLiteral("1/2"));
    EXPECT_FALSE(w->SpeedButton2->isEnabled());
}

} // namespace
