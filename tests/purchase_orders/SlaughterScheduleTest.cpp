// The day's slaughter schedule of a production line, through its service: the sequence of a new
// lot (the day's next on its line, two buyers at once getting two), the orders that cannot get a
// lot here, the deletion of a lot without pens, the moves, the closing of the schedule once a
// carcass is weighed and the export to the meat institute. Then the window on a day of the tests'
// own: its rows, totals, buttons and what it stores.
#include "Builders.h"
#include "EscalaAbate.h"
#include "OutraSessao.h"
#include "TestDatabase.h"
#include "U_OrdemCompraAlteraEscalaAbate.h"
#include "U_ZORVA.h"
#include "WindowFit.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

using namespace testing_support;
namespace ui = platform::ui;
namespace servico = escala_abate;

namespace {

void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

QString scalar(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

const QDate kDia(2031, 3, 10);

// A company with a slaughter line, and orders on a day of the tests' own (not yet received, no
// lot) to which lots are added.
class SlaughterSchedule : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }

    Empresa empresa;
    Pecuarista pecuarista;
    const qint64 linha = 97000 + empresa.codigo();
    ui::ScriptedUi u;

    void SetUp() override
    {
        sql(QStringLiteral("insert into zorva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, "
                           "tipo_processo) values (%1, %2, 'Linha de Teste', 1, 'M'), (%1 + 1, %2, 'Outra Linha', 1, "
                           "'M')")
                .arg(linha)
                .arg(empresa.codigo()));
    }
    void TearDown() override
    {
        sql(QStringLiteral("delete from zorva.numeracao_serie where serie = 'SEQUENCIA_LOTE_ABATE'; "
                           "update zorva_pec.ordem_compra_gado set id_linha_producao = null "
                           "where id_linha_producao in (%1, %1 + 1); "
                           "delete from zorva_pcp.linha_producao where id_linha_producao in (%1, %1 + 1)")
                .arg(linha));
    }

    // An order on the day and the line, not received, with `lotes` lots (sequences 1, 2, ...).
    std::unique_ptr<OrdemCompra> ordem(int lotes = 0, qint64 naLinha = 0)
    {
        OrdemCompraDados d;
        d.situacao = QStringLiteral("AP");
        d.dataAbate = kDia;
        d.liberadaFaturamento = false;
        d.lotes.clear();
        for (int i = 0; i < lotes; ++i)
            d.lotes << LoteDados{};
        auto o = std::make_unique<OrdemCompra>(empresa, pecuarista, d);
        sql(QStringLiteral(
                "update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
                .arg(naLinha ? naLinha : linha)
                .arg(o->id()));
        return o;
    }
    servico::Dia dia(qint64 l = 0) const { return {kDia, empresa.codigo(), l ? l : linha}; }

    std::variant<servico::NovoLote, servico::Recusa> lanca(const OrdemCompra &o,
                                                           platform::db::Database &db = BaseDados())
    {
        platform::db::Transaction t(db);
        auto r = servico::LancaLote(db, o.id(), dia());
        t.commit();
        return r;
    }
    QString sequencias()
    {
        return scalar(QStringLiteral("select string_agg(l.sequencia::text, ' ' order by l.sequencia, l.id_lote_abate) "
                                     "from zorva_pec.lote_abate l join zorva_pec.ordem_compra_gado o using "
                                     "(id_ordem_compra_gado) where o.codigo_empresa = %1")
                          .arg(empresa.codigo()));
    }
};

TEST_F(SlaughterSchedule, ANewLotTakesTheDaysNextSequenceOnItsLine)
{
    // The first lot of an empty day gets 1.
    auto primeira = ordem();
    const auto r1 = lanca(*primeira);
    ASSERT_TRUE(std::holds_alternative<servico::NovoLote>(r1));
    EXPECT_EQ(std::get<servico::NovoLote>(r1).sequencia, 1);
    EXPECT_EQ(scalar(QStringLiteral("select sequencia || ' ' || data::date || ' ' || id_ordem_compra_gado "
                                    "from zorva_pec.lote_abate where id_lote_abate = %1")
                         .arg(std::get<servico::NovoLote>(r1).idLoteAbate)),
              QStringLiteral("1 2031-03-10 %1").arg(primeira->id()));

    // Lots 2 to 4 of another order on the line, and a lot of 9 on another line that does not count.
    auto tres = ordem(4);
    sql(QStringLiteral("delete from zorva_pec.lote_abate where id_ordem_compra_gado = %1 and sequencia = 4")
            .arg(tres->id()));
    sql(QStringLiteral("update zorva_pec.lote_abate set sequencia = sequencia + 1 where id_ordem_compra_gado = %1")
            .arg(tres->id()));
    auto outraLinha = ordem(1, linha + 1);
    sql(QStringLiteral("update zorva_pec.lote_abate set sequencia = 9 where id_ordem_compra_gado = %1")
            .arg(outraLinha->id()));
    auto quinta = ordem();
    const auto r5 = lanca(*quinta);
    ASSERT_TRUE(std::holds_alternative<servico::NovoLote>(r5));
    EXPECT_EQ(std::get<servico::NovoLote>(r5).sequencia, 5);
}

TEST_F(SlaughterSchedule, AReceivedOrderOrOneWithALotGetsNoLotHere)
{
    auto comLote = ordem(1);
    auto recebida = ordem();
    sql(QStringLiteral("insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                       "data_emissao) values (nextval('zorva_pec.sq_recebimento_gado'), %1, '2031-03-09'); "
                       "insert into zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, "
                       "id_especie_gado, quantidade) select nextval('zorva_pec.sq_item_recebimento_gado'), "
                       "id_recebimento_gado, 1, 20 from zorva_pec.recebimento_gado where id_ordem_compra_gado = %1")
            .arg(recebida->id()));
    const auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_pec.recebimento_gado where id_ordem_compra_gado = %1")
                .arg(recebida->id()));
    });
    const struct {
        const OrdemCompra *o;
        servico::Recusa recusa;
    } casos[] = {{recebida.get(), servico::Recusa::OrdemRecebida}, {comLote.get(), servico::Recusa::LoteExistente}};
    for (const auto &c : casos) {
        EXPECT_EQ(servico::VerificaLancamento(BaseDados(), c.o->id()), c.recusa);
        const auto r = lanca(*c.o);
        ASSERT_TRUE(std::holds_alternative<servico::Recusa>(r));
        EXPECT_EQ(std::get<servico::Recusa>(r), c.recusa);
    }
    EXPECT_EQ(sequencias(), QStringLiteral("1"));
}

// Two buyers make the first lot of two orders on one day and line at once: the second waits for
// the first's sequence and takes the next one.
TEST_F(SlaughterSchedule, TwoBuyersAddingLotsToOneDayAtOnceGetTwoSequences)
{
    auto existentes = ordem(4);
    auto a = ordem(), b = ordem();
    OutraSessao sa, sb;
    platform::db::Transaction t(sa.db());
    const auto r1 = servico::LancaLote(sa.db(), a->id(), dia());
    auto r2 = std::async(std::launch::async, [&] { return lanca(*b, sb.db()); });
    ASSERT_TRUE(aguardaBloqueio(sb.pid()));
    t.commit();
    const auto segundo = r2.get();
    ASSERT_TRUE(std::holds_alternative<servico::NovoLote>(r1));
    ASSERT_TRUE(std::holds_alternative<servico::NovoLote>(segundo));
    EXPECT_EQ(std::get<servico::NovoLote>(r1).sequencia, 5);
    EXPECT_EQ(std::get<servico::NovoLote>(segundo).sequencia, 6);
}

// Two buyers make the first lot of one order at once: the second finds the first's lot.
TEST_F(SlaughterSchedule, TwoBuyersMakingTheFirstLotOfOneOrderGetOneLot)
{
    auto o = ordem();
    OutraSessao sa, sb;
    platform::db::Transaction t(sa.db());
    const auto r1 = servico::LancaLote(sa.db(), o->id(), dia());
    ASSERT_TRUE(std::holds_alternative<servico::NovoLote>(r1)) << int(std::get<servico::Recusa>(r1));
    auto r2 = std::async(std::launch::async, [&] { return lanca(*o, sb.db()); });
    EXPECT_TRUE(aguardaBloqueio(sb.pid()));
    t.commit();
    const auto segundo = r2.get();
    ASSERT_TRUE(std::holds_alternative<servico::Recusa>(segundo));
    EXPECT_EQ(std::get<servico::Recusa>(segundo), servico::Recusa::LoteExistente);
    EXPECT_EQ(sequencias(), QStringLiteral("1"));
}

TEST_F(SlaughterSchedule, ALotWithAPenIsKeptOneWithoutIsDeleted)
{
    auto o = ordem(2);
    const qint64 comCurral = o->lotes()[0], semCurral = o->lotes()[1];
    sql(QStringLiteral("insert into zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, numero_curral, "
                       "quantidade) values (nextval('zorva_pec.sq_lote_abate_curral'), %1, '7', 0)")
            .arg(comCurral));
    for (const auto &[lote, esperado] : {std::pair{comCurral, false}, std::pair{semCurral, true}}) {
        platform::db::Transaction t(BaseDados());
        const auto r = servico::ExcluiLote(BaseDados(), lote, dia());
        t.commit();
        if (esperado) {
            ASSERT_TRUE(std::holds_alternative<bool>(r));
        } else {
            ASSERT_TRUE(std::holds_alternative<servico::Recusa>(r));
            EXPECT_EQ(std::get<servico::Recusa>(r), servico::Recusa::LoteComCurrais);
        }
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote)),
            esperado ? QStringLiteral("0") : QStringLiteral("1"));
    }
}

TEST_F(SlaughterSchedule, DelayAndAdvanceTradePlacesWithTheNeighbour)
{
    auto o = ordem(3);
    const QList<qint64> l = o->lotes();
    auto move = [&](qint64 lote, servico::Movimento m) {
        platform::db::Transaction t(BaseDados());
        EXPECT_FALSE(servico::Movimenta(BaseDados(), lote, dia(), m));
        t.commit();
        return scalar(QStringLiteral("select string_agg(id_lote_abate::text, ' ' order by sequencia) from "
                                     "zorva_pec.lote_abate where id_ordem_compra_gado = %1")
                          .arg(o->id()));
    };
    const QString a = QString::number(l[0]), b = QString::number(l[1]), c = QString::number(l[2]);
    EXPECT_EQ(move(l[0], servico::Movimento::Retarda), QStringList({b, a, c}).join(u' '));
    EXPECT_EQ(move(l[2], servico::Movimento::Adianta), QStringList({b, c, a}).join(u' '));
    EXPECT_EQ(move(l[1], servico::Movimento::Adianta), QStringList({b, c, a}).join(u' ')); // the first stays
    EXPECT_EQ(sequencias(), QStringLiteral("1 2 3"));
}

// With the company closing its schedules, one carcass weighed that day on another line stops the
// moves; with the meat institute's user and the day exported nothing changes, and without that
// user the export table is not read at all.
TEST_F(SlaughterSchedule, TheClosingAndTheExportStopTheChanges)
{
    auto o = ordem(2);
    auto outra = ordem(1, linha + 1);
    sql(QStringLiteral("update zorva_pec.parametros set fechamento_escala_abate = 1 where codigo_empresa = %1")
            .arg(empresa.codigo()));
    EXPECT_TRUE(servico::LeEstado(BaseDados(), dia()).movimentaPeloFechamento());
    {
        CarcacaPesagem pesada(outra->lotes()[0]);
        const servico::Estado e = servico::LeEstado(BaseDados(), dia());
        EXPECT_EQ(e.abatidos, 1);
        EXPECT_FALSE(e.movimentaPeloFechamento());
        platform::db::Transaction t(BaseDados());
        EXPECT_EQ(servico::Movimenta(BaseDados(), o->lotes()[0], dia(), servico::Movimento::Retarda),
                  servico::Recusa::EscalaFechada);
    }

    // No user "INAC": the table is not read (the application role may not even read it here).
    sql(QStringLiteral("revoke select on inac.historico_exportacao_escala from zorva_user; "
                       "insert into inac.historico_exportacao_escala (id_historico_exportacao, codigo_empresa, "
                       "data_abate) values (%1, %2, '2031-03-10 00:00')")
            .arg(98000 + empresa.codigo())
            .arg(empresa.codigo()));
    const auto devolve = qScopeGuard([&] {
        sql(QStringLiteral("grant select on inac.historico_exportacao_escala to zorva_user; "
                           "delete from inac.historico_exportacao_escala where codigo_empresa = %1; "
                           "drop role if exists inac")
                .arg(empresa.codigo()));
    });
    EXPECT_FALSE(servico::LeEstado(BaseDados(), dia()).bloqueadaPelaExportacao());
    sql(QStringLiteral("grant select on inac.historico_exportacao_escala to zorva_user; "
                       "do $$ begin create role inac login; exception when duplicate_object then null; end $$"));
    EXPECT_TRUE(servico::LeEstado(BaseDados(), dia()).bloqueadaPelaExportacao());
    auto nova = ordem();
    platform::db::Transaction t(BaseDados());
    EXPECT_EQ(std::get<servico::Recusa>(servico::LancaLote(BaseDados(), nova->id(), dia())),
              servico::Recusa::EscalaExportada);
    EXPECT_EQ(std::get<servico::Recusa>(servico::ExcluiLote(BaseDados(), o->lotes()[1], dia())),
              servico::Recusa::EscalaExportada);
    EXPECT_EQ(servico::Movimenta(BaseDados(), o->lotes()[0], dia(), servico::Movimento::Adianta),
              servico::Recusa::EscalaExportada);
}

} // namespace

namespace {

// The window on the tests' day: the line's lots in sequence with their totals, a new lot and a
// deletion stored and shown at once, and a shape that fits the clerk's screen.
TEST_F(SlaughterSchedule, TheWindowShowsTheDayAndWhatANewLotAndADeletionStored)
{
    auto comLotes = ordem(2);
    auto semLote = ordem();
    auto w = ui::make<TF_OrdemCompraAlteraEscalaAbate>();
    w->IdOrdemCompra = semLote->id();
    w->IdLinhaProducao = linha;
    w->DataAbate = kDia;
    w->show();
    EXPECT_TRUE(fitProblems(*w).isEmpty()) << fitProblems(*w).join(u'\n').toStdString();
    EXPECT_EQ(w->MainTable->recordCount(), 2);
    EXPECT_EQ(w->Label_TotalPrevisto->text(), QStringLiteral("40")); // the order's 20 planned heads, twice
    EXPECT_FALSE(w->DBLookupComboBox_Linha->isEnabled());
    EXPECT_TRUE(w->btnRetarda->isEnabled());

    w->B_NovoClick(w->B_Novo);
    EXPECT_EQ(w->MainTable->recordCount(), 3);
    EXPECT_EQ(w->MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asLargeInt(), semLote->id());
    EXPECT_EQ(w->MainTable->fieldByName(QStringLiteral("SEQUENCIA")).asLargeInt(), 3);

    ASSERT_TRUE(w->MainTable->locate(QStringLiteral("ID_LOTE_ABATE"), comLotes->lotes()[1]));
    u.clear();
    w->B_ExcluiClick(w->B_Exclui);
    EXPECT_TRUE(u.messages.isEmpty()); // deleted without a question
    EXPECT_EQ(w->MainTable->recordCount(), 2);
    EXPECT_EQ(sequencias(), QStringLiteral("1 3"));
}

} // namespace
