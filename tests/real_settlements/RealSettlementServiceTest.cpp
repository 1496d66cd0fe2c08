// The operations of a real settlement with no window: the save's payment lines, advances and
// rescaling, the release, the lot, advance and occurrence rules; two clerks at once on a session
// each, and a statement made to fail leaving the save as it was.
#include "AcertoReal.h"
#include "Builders.h"
#include "QStringPrinter.h"
#include "RealSettlementFixture.h"
#include "U_DataModule_Library.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

using namespace testing_support;
using namespace real_settlement_test;
using platform::Currency;

namespace {

class RealSettlementServiceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaSuite(); }
};

std::variant<acerto_real::ResultadoGravacao, acerto_real::Recusa> salva(platform::db::Database &d, qint64 acerto,
                                                                        bool novo)
{
    platform::db::Transaction t(d);
    auto r = acerto_real::AposGravacao(d, {acerto, novo, QDate(2026, 3, 10)});
    t.commit();
    return r;
}

} // namespace

// The first save makes one line "R" per payment form of the order: the species kept out of the
// accounts, the due date from today and the form's days (none without days), the term item for
// days, the cash item for none or 0; the value is the form's share of the net value. A later save
// only brings the values up to the net value as it now stands; a second first save makes nothing.
TEST_F(RealSettlementServiceTest, FirstSaveMakesALinePerOrderPaymentFormAndLaterSavesRescaleThem)
{
    Real r;
    sql(QStringLiteral("update zorva_pec.parametros set forma_calculo_vencimento = 'E' where codigo_empresa = %1")
            .arg(r.empresa.codigo()));
    FormaPagamento trinta({.dias = 30}), semDias({.dias = std::nullopt, .tipo = QStringLiteral("VI")}),
        zero({.dias = 0, .tipo = QStringLiteral("VI")});
    FormaPagamentoOrdem a(r.ordem, trinta, {.porcentagem = QStringLiteral("50")});
    FormaPagamentoOrdem b(r.ordem, semDias, {.porcentagem = QStringLiteral("30")});
    FormaPagamentoOrdem c(r.ordem, zero, {.porcentagem = QStringLiteral("20")});
    sql(QStringLiteral("update zorva_pec.acerto set valor_liquido = 1000.01 where id_acerto = %1").arg(r.acerto.id()));

    const auto primeiro = salva(db(), r.acerto.id(), true);
    ASSERT_TRUE(std::holds_alternative<acerto_real::ResultadoGravacao>(primeiro));
    EXPECT_EQ(std::get<acerto_real::ResultadoGravacao>(primeiro).linhasCriadas, 3);
    EXPECT_EQ(std::get<acerto_real::ResultadoGravacao>(primeiro).ultimaLinha,
              sql(QStringLiteral("select max(id_acerto_forma_pagamento) from zorva_pec.acerto_forma_pagamento "
                                 "where id_acerto = %1")
                      .arg(r.acerto.id()))
                  .toLongLong());
    const QString linhas =
        QStringLiteral("select string_agg(concat_ws('/', codigo_forma_pagamento - %2, sequencial_especie_titulo = %3, "
                       "  to_char(data, 'YYYY-MM-DD'), percentagem, valor, codigo_empenho, situacao_pagamento), ' ' "
                       "  order by codigo_forma_pagamento) from zorva_pec.acerto_forma_pagamento where id_acerto = %1");
    const auto textoLinhas = [&] {
        return sql(linhas.arg(r.acerto.id()).arg(trinta.codigo()).arg(r.especie.sequencial()));
    };
    // 50 % of 1000.01 is 500.005, stored at the column's two places.
    EXPECT_EQ(textoLinhas(), QStringLiteral("0/t/2026-04-09/50.00/500.01/1002/R %1/t/30.00/300.00/1001/R "
                                            "%2/t/2026-03-10/20.00/200.00/1001/R")
                                 .arg(semDias.codigo() - trinta.codigo())
                                 .arg(zero.codigo() - trinta.codigo()));

    sql(QStringLiteral("update zorva_pec.acerto set valor_liquido = 2000 where id_acerto = %1").arg(r.acerto.id()));
    ASSERT_TRUE(std::holds_alternative<acerto_real::ResultadoGravacao>(salva(db(), r.acerto.id(), true)));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("3"));
    salva(db(), r.acerto.id(), false);
    EXPECT_EQ(sql(QStringLiteral("select string_agg(valor::text, ' ' order by codigo_forma_pagamento) "
                                 "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("1000.00 600.00 400.00"));
}

// The due dates count from the slaughter day where the company says so.
TEST_F(RealSettlementServiceTest, DueDatesCountFromTheSlaughterDayWhenTheCompanySaysSo)
{
    Real r;
    sql(QStringLiteral("update zorva_pec.parametros set forma_calculo_vencimento = 'A' where codigo_empresa = %1")
            .arg(r.empresa.codigo()));
    FormaPagamento trinta({.dias = 30});
    FormaPagamentoOrdem a(r.ordem, trinta);
    salva(db(), r.acerto.id(), true);
    EXPECT_EQ(sql(QStringLiteral("select (data::date - o.data_abate::date) from zorva_pec.acerto_forma_pagamento f "
                                 "join zorva_pec.ordem_compra_gado o on o.id_ordem_compra_gado = %2 "
                                 "where f.id_acerto = %1")
                      .arg(r.acerto.id())
                      .arg(r.ordem.id())),
              QStringLiteral("30"));
}

// The advances chosen in the deductions dialog are tied to the settlement at the next save of a
// change, and the connection's working set is emptied; chosen again, they are tied again.
TEST_F(RealSettlementServiceTest, AdvancesOfTheWorkingSetAreTiedAtTheNextSaveAndTheSetEmptied)
{
    Real r;
    const qint64 adiantamento = r.adiantamentoOrdem(QStringLiteral("400.00"), 0);
    auto escolhe = [&] {
        executaComoFaturista(
            QStringLiteral("insert into zorva_pec.temp_adiantamento_nota_entrada (id_adiantamento_compra_gado, valor, "
                           "  valor_maximo, codigo_empenho, tipo, id_ordem_compra_gado, titulo_pagar) "
                           "values (%1, 150, 400, 1001, 'COMPRA', %2, 0), (777001, 80, 80, null, 'FINANCEIRO', %2, 1)")
                .arg(adiantamento)
                .arg(r.ordem.id()));
    };
    escolhe();
    const auto g = salva(db(), r.acerto.id(), false);
    ASSERT_TRUE(std::holds_alternative<acerto_real::ResultadoGravacao>(g));
    EXPECT_EQ(std::get<acerto_real::ResultadoGravacao>(g).adiantamentosVinculados, 2);
    const QString vinculos = QStringLiteral(
        "select string_agg(concat_ws('/', valor, coalesce(codigo_empenho::text, '-'), "
        "  coalesce(sequencial_titulo_pagar::text, '-'), coalesce(id_adiantamento_compra_gado::text, '-'), "
        "  coalesce(sequencial_nota_entrada::text, '-')), ' ' order by valor) "
        "from zorva_pec.adiantamento_nota_entrada where id_acerto = %1");
    EXPECT_EQ(sql(vinculos.arg(r.acerto.id())),
              QStringLiteral("80.00/-/777001/-/- 150.00/1001/-/%1/-").arg(adiantamento));
    EXPECT_EQ(sqlComoFaturista(QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada")),
              QStringLiteral("0"));
    escolhe();
    salva(db(), r.acerto.id(), false);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.adiantamento_nota_entrada where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("4"));
}

// Two clerks save the new settlement at once, each on a session of its own: the second waits for
// the first's lock, then finds the lines made and makes none.
TEST_F(RealSettlementServiceTest, TwoClerksSavingOneNewSettlementAtOnceMakeOneSetOfLines)
{
    Real r;
    FormaPagamento trinta({.dias = 30});
    FormaPagamentoOrdem a(r.ordem, trinta);
    PGconn *c = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([c] { PQfinish(c); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(c);
    std::variant<acerto_real::ResultadoGravacao, acerto_real::Recusa> segundo;
    {
        platform::db::Transaction t(db());
        const auto primeiro = acerto_real::AposGravacao(db(), {r.acerto.id(), true, QDate(2026, 3, 10)});
        ASSERT_EQ(std::get<acerto_real::ResultadoGravacao>(primeiro).linhasCriadas, 1);
        std::thread clerk([&] { segundo = salva(outro, r.acerto.id(), true); });
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(c)));
        t.commit();
        clerk.join();
    }
    ASSERT_TRUE(std::holds_alternative<acerto_real::ResultadoGravacao>(segundo));
    EXPECT_EQ(std::get<acerto_real::ResultadoGravacao>(segundo).linhasCriadas, 0);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("1"));
}

// A statement of the save made to fail leaves nothing of it: neither the advances tied nor the
// working set emptied.
TEST_F(RealSettlementServiceTest, AFailingStatementLeavesTheSaveAsItWas)
{
    Real r;
    const qint64 adiantamento = r.adiantamentoOrdem(QStringLiteral("400.00"), 0);
    executaComoFaturista(
        QStringLiteral("insert into zorva_pec.temp_adiantamento_nota_entrada (id_adiantamento_compra_gado, "
                       "  valor, valor_maximo, tipo, id_ordem_compra_gado, titulo_pagar) "
                       "values (%1, 150, 400, 'COMPRA', %2, 0)")
            .arg(adiantamento)
            .arg(r.ordem.id()));
    db().beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
        if (texto.contains(QStringLiteral("SET valor = f.percentagem")))
            throw platform::Exception(QStringLiteral("falha provocada"));
    };
    auto solta = qScopeGuard([] { db().beforeExecute = nullptr; });
    EXPECT_THROW(salva(db(), r.acerto.id(), false), platform::Exception);
    db().beforeExecute = nullptr;
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.adiantamento_nota_entrada where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("0"));
    EXPECT_EQ(sqlComoFaturista(QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada")),
              QStringLiteral("1"));
}

// A settlement deleted meanwhile is refused, not saved into.
TEST_F(RealSettlementServiceTest, ASettlementGoneOrNotRealIsRefused)
{
    Real r;
    sql(QStringLiteral("update zorva_pec.acerto set situacao_acerto = 'C' where id_acerto = %1").arg(r.acerto.id()));
    const auto g = salva(db(), r.acerto.id(), true);
    ASSERT_TRUE(std::holds_alternative<acerto_real::Recusa>(g));
    EXPECT_EQ(std::get<acerto_real::Recusa>(g), acerto_real::Recusa::AcertoInexistente);
}

// Releasing opens a closed real settlement; a clerk releasing it at the same time finds it open.
TEST_F(RealSettlementServiceTest, ReleaseOpensAClosedSettlementOnceWhenTwoClerksReleaseIt)
{
    Real r({.encerrado = true});
    PGconn *c = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([c] { PQfinish(c); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(c);
    acerto_real::Liberacao segundo{};
    {
        platform::db::Transaction t(db());
        EXPECT_EQ(acerto_real::Libera(db(), r.acerto.id()), acerto_real::Liberacao::Liberado);
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = acerto_real::Libera(outro, r.acerto.id());
            t2.commit();
        });
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(c)));
        t.commit();
        clerk.join();
    }
    EXPECT_EQ(segundo, acerto_real::Liberacao::NaoEncerrado);
    EXPECT_EQ(sql(QStringLiteral("select encerrado from zorva_pec.acerto where id_acerto = %1").arg(r.acerto.id())),
              QStringLiteral("0"));
}

// A lot's value adds to the window's running totals: cut to cents, per arroba or per kilogram;
// the gross value is the subtotal for a natural person and the net value otherwise; the advance
// comes off where the order's first advance is deducted at the end, the expenses when the
// settlement had no lot as its window opened.
TEST_F(RealSettlementServiceTest, ALotAddsItsValueToTheTotalsByUnitKindAndDeductions)
{
    struct Caso {
        const char *nome;
        QString unidade;
        QString tipoEntidade;
        bool deduz;
        bool semLotes;
        QString bruto, liquido;
    };
    // 5400.123 kg at 3.333333: 18000.406... a kilogram, 1200.027... an arroba.
    const Caso casos[] = {
        {"arroba, natural person", QStringLiteral("A"), QStringLiteral("F"), false, false, QStringLiteral("1300.02"),
         QStringLiteral("1250.02")},
        {"kilogram, legal entity", QStringLiteral("K"), QStringLiteral("J"), false, false, QStringLiteral("18050.40"),
         QStringLiteral("18050.40")},
        {"advance deducted at the end", QStringLiteral("A"), QStringLiteral("F"), true, false,
         QStringLiteral("1300.02"), QStringLiteral("1220.02")},
        {"no lot at the opening: expenses off", QStringLiteral("A"), QStringLiteral("J"), false, true,
         QStringLiteral("1235.02"), QStringLiteral("1235.02")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Empresa empresa({.unidadeCompra = c.unidade});
        Pecuarista pecuarista;
        OrdemCompra ordem(empresa, pecuarista,
                          {.lotes = {LoteDados{.pesoLiquido = QStringLiteral("5400.123"),
                                               .valorUnitario = QStringLiteral("3.333333")}},
                           .situacaoLote = QStringLiteral("R")});
        if (c.deduz)
            sql(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                               "  id_ordem_compra_gado, data, valor, deduz_acerto_final) "
                               "values (nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, now(), 30, 1)")
                    .arg(ordem.id()));
        acerto_real::EntradaLote e;
        e.lote = ordem.lotes().first();
        e.totais = {Currency::fromText(u"100"), Currency(), Currency::fromText(u"50")};
        e.adiantamento = Currency::fromText(u"30");
        e.descontoPf = Currency::fromText(u"15");
        e.semLotesNaAbertura = c.semLotes;
        e.tipoEntidade = c.tipoEntidade;
        const acerto_real::ValoresLote v = acerto_real::CalculaLote(db(), e);
        EXPECT_EQ(v.valorBruto.toString(), Currency::fromText(c.bruto).toString());
        EXPECT_EQ(v.valorLiquido.toString(), Currency::fromText(c.liquido).toString());
        EXPECT_EQ(v.valorAdiantamento, e.adiantamento);
        EXPECT_EQ(v.valorDespesas, e.descontoPf);
        sql(QStringLiteral("delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %1")
                .arg(ordem.id()));
    }
}

// The rate of a new lot: 2.3, or 0 with the order's Funrural on, where the company uses its
// discount rates; otherwise 2.25 plus the draw in ten-thousandths.
TEST_F(RealSettlementServiceTest, TheLotRateFollowsTheCompanyTheOrderAndTheDraw)
{
    struct Caso {
        int utiliza, funrural, sorteio;
        const char *taxa;
    } casos[] = {{1, 0, 0, "2.3"}, {1, 1, 399, "0"}, {0, 0, 0, "2.25"}, {0, 1, 399, "2.2899"}};
    for (const Caso &c : casos)
        EXPECT_EQ(acerto_real::AliquotaLote(c.utiliza, c.funrural, c.sorteio),
                  Currency::fromText(QString::fromLatin1(c.taxa)))
            << c.utiliza << ' ' << c.funrural << ' ' << c.sorteio;
}

// A lot is marked whole or partial by its first price row and linked once; a whole lot another
// settlement holds is refused; removing it makes it whole again and deletes the link.
TEST_F(RealSettlementServiceTest, LotsAreMarkedLinkedRefusedWhenTakenAndUnlinked)
{
    Real r({}, false);
    const qint64 lote = r.ordem.lotes().first();
    {
        platform::db::Transaction t(db());
        EXPECT_FALSE(acerto_real::VinculaLote(db(), r.acerto.id(), lote, false).has_value());
        EXPECT_FALSE(acerto_real::VinculaLote(db(), r.acerto.id(), lote, false).has_value());
        t.commit();
    }
    EXPECT_EQ(sql(QStringLiteral("select count(*) || '/' || min(l.integral) from zorva_pec.acerto_lote al "
                                 "join zorva_pec.lote_abate l on l.id_lote_abate = al.id_lote_abate "
                                 "where al.id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("1/1"));
    Acerto outro(r.ordem, {.situacao = QStringLiteral("R")});
    {
        platform::db::Transaction t(db());
        EXPECT_EQ(acerto_real::VinculaLote(db(), outro.id(), lote, false), acerto_real::RecusaLote::LoteEmOutroAcerto);
    }
    sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1").arg(outro.id()));
    sql(QStringLiteral("update zorva_pec.lote_abate_preco set quantidade_acerto = 5 where id_lote_abate = %1")
            .arg(lote));
    {
        platform::db::Transaction t(db());
        EXPECT_FALSE(acerto_real::VinculaLote(db(), r.acerto.id(), lote, true).has_value());
        t.commit();
    }
    EXPECT_EQ(sql(QStringLiteral("select integral from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote)),
              QStringLiteral("0"));
    {
        platform::db::Transaction t(db());
        acerto_real::DesvinculaLote(db(), r.acerto.id(), lote);
        t.commit();
    }
    EXPECT_EQ(sql(QStringLiteral("select integral || '/' || (select count(*) from zorva_pec.acerto_lote "
                                 "where id_acerto = %1) from zorva_pec.lote_abate where id_lote_abate = %2")
                      .arg(r.acerto.id())
                      .arg(lote)),
              QStringLiteral("1/0"));
}

// Deleting the advances works the settlement out again from its lots: the gross value rounded to
// cents, the Funrural at its rate rounded half to even (2.5 % of 1001.00 is 25.025: 25.02), the
// ICMS at origin kept; the advance rows go and the lines follow the new net value.
TEST_F(RealSettlementServiceTest, DeletingTheAdvancesWorksTheSettlementOutAgainWithTheFunruralHalfToEven)
{
    Real r({.aliquotaFunrural = QStringLiteral("2.5000")}, true,
           {LoteDados{.pesoLiquido = QStringLiteral("3003.000"), .valorUnitario = QStringLiteral("5.000000")}});
    sql(QStringLiteral("update zorva_pec.acerto set icms_origem = 10, valor_adiantamento = 300, valor_despesas = 5, "
                       "  adiantamento_compra = 300 where id_acerto = %1")
            .arg(r.acerto.id()));
    sql(QStringLiteral(
            "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, id_acerto, valor) "
            "values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %1, 300)")
            .arg(r.acerto.id()));
    FormaPagamento trinta({.dias = 30});
    FormaPagamentoAcerto linha(r.acerto, {.codigoFormaPagamento = trinta.codigo(),
                                          .percentagem = QStringLiteral("100"),
                                          .situacao = QStringLiteral("R")});
    acerto_real::ValoresSemAdiantamento v;
    {
        platform::db::Transaction t(db());
        v = acerto_real::ExcluiAdiantamentos(db(), r.acerto.id());
        t.commit();
    }
    EXPECT_EQ(v.funrural, Currency::fromText(u"25.02"));
    EXPECT_EQ(
        sql(QStringLiteral("select concat_ws('/', valor_bruto, valor_adiantamento, valor_liquido, valor_despesas, "
                           "  valor_funrural, adiantamento_compra) from zorva_pec.acerto where id_acerto = %1")
                .arg(r.acerto.id())),
        QStringLiteral("985.98/0.00/985.98/0.00/25.02/0.00"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.adiantamento_nota_entrada where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("0"));
    EXPECT_EQ(sql(QStringLiteral("select valor from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                      .arg(r.acerto.id())),
              QStringLiteral("985.98"));
}

// The occurrence balance: the settlement's other occurrences and a changed row counted once, at
// its new value.
TEST_F(RealSettlementServiceTest, TheOccurrenceBalanceCountsAChangedRowAtItsNewValueOnly)
{
    Real r;
    sql(QStringLiteral("update zorva_pec.acerto set valor_liquido = 100 where id_acerto = %1").arg(r.acerto.id()));
    Ocorrencia debito({.tipo = QStringLiteral("D")});
    OcorrenciaAcerto existente(r.acerto, debito, {.valor = QStringLiteral("60.00")});
    struct Caso {
        const char *nome;
        qint64 linha;
        const char *tipo;
        const char *valor;
        bool cabe;
    } casos[] = {
        {"a new debit within the net value", 0, "D", "40", true},
        {"a new debit past it", 0, "D", "40.01", false},
        {"the stored debit changed to the whole net value", existente.id(), "D", "100", true},
        {"the stored debit changed past it", existente.id(), "D", "100.01", false},
        {"a credit", 0, "C", "500", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        platform::db::Transaction t(db());
        EXPECT_EQ(acerto_real::OcorrenciaCabe(db(), {r.acerto.id(), c.linha, QString::fromLatin1(c.tipo),
                                                     Currency::fromText(QString::fromLatin1(c.valor))}),
                  c.cabe);
    }
}
