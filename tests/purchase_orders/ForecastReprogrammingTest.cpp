// The slaughter forecast of a line and day closed and reopened, and an order moved to a new
// slaughter date with its payment due dates and the daily purchase cash of the old and new dates:
// the rules through their services (two buyers at once included), then the two dialogs as the
// list opens them, with their messages and what they store.
#include "Ordens.h"
#include "OutraSessao.h"
#include "PrevisaoEscala.h"
#include "ReprogramacaoOrdem.h"
#include "U_DataModule_Library.h"
#include "U_OrdemCompraFecharPrevisaoEscala.h"
#include "U_OrdemCompraReprogramar.h"
#include "U_ZORVA.h"
#include "WindowFit.h"
#include "controls/DBDateEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <future>
#include <libpq-fe.h>

using namespace purchase_test;

namespace {

class ForecastReprogramming : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

QString previsao(const Calendario &c, int dia)
{
    return scalar(QStringLiteral("select coalesce((select situacao from zorva_pec.escala_abate_previsao "
                                 "where id_linha_producao = %1 and data_abate = current_date + %2), '-')")
                      .arg(c.linha)
                      .arg(dia));
}

previsao_escala::Dia diaDa(const Calendario &c, int dia)
{
    return {c.linha, QDate::currentDate().addDays(dia)};
}

template <class F>
std::optional<previsao_escala::Recusa> emTransacao(F f)
{
    platform::db::Transaction t(BaseDados());
    const auto r = f();
    t.commit();
    return r;
}

// A trigger of the test's that makes every write to `tabela` fail, for the scope of the object.
struct FalhaAoGravar {
    QString tabela;
    explicit FalhaAoGravar(const QString &t) : tabela(t)
    {
        sql(QStringLiteral("create or replace function zorva.falha_de_teste() returns trigger language plpgsql as "
                           "$$ begin raise exception 'gravação recusada pelo teste'; end $$;"
                           "create trigger falha_de_teste before insert or update on %1 "
                           "for each row execute function zorva.falha_de_teste()")
                .arg(tabela));
    }
    ~FalhaAoGravar() { sql(QStringLiteral("drop trigger falha_de_teste on %1").arg(tabela)); }
};

TEST_F(ForecastReprogramming, ClosingNeedsOrdersAllClosedApprovedReceivedOrCancelled)
{
    Calendario c;
    for (const char *s : {"FE", "AP", "RE", "CA"})
        c.ordem(QString::fromLatin1(s), 1);
    for (const auto &[situacao, dia] : {std::pair{"PE", 2}, std::pair{"FE", 2}, std::pair{"AC", 3}, std::pair{"FE", 3}})
        c.ordem(QString::fromLatin1(situacao), dia);
    using previsao_escala::Recusa;
    const struct {
        int dia;
        std::optional<Recusa> recusa;
        const char *situacao;
    } casos[] = {{1, std::nullopt, "F"},
                 {2, Recusa::OrdemEmAberto, "-"},
                 {3, Recusa::OrdemEmAberto, "-"},
                 {4, Recusa::SemOrdens, "-"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.dia);
        EXPECT_EQ(emTransacao([&] { return previsao_escala::Fecha(BaseDados(), diaDa(c, k.dia)); }), k.recusa);
        EXPECT_EQ(previsao(c, k.dia), QString::fromLatin1(k.situacao));
    }
    // An order of another line on the day does not count.
    c.ordem(QStringLiteral("PE"), 1, c.outraLinha);
    EXPECT_EQ(emTransacao([&] { return previsao_escala::Reabre(BaseDados(), diaDa(c, 1)); }), std::nullopt);
    EXPECT_EQ(previsao(c, 1), QStringLiteral("P"));
    EXPECT_EQ(emTransacao([&] { return previsao_escala::Reabre(BaseDados(), diaDa(c, 4)); }), Recusa::SemOrdens);
    EXPECT_EQ(previsao(c, 4), QStringLiteral("-"));
}

TEST_F(ForecastReprogramming, ReopeningIsRefusedOnceALotOfTheDayHasItsScheduleClosed)
{
    Calendario c;
    OrdemCompraDados d;
    d.situacao = QStringLiteral("FE");
    d.dataAbate = QDate::currentDate().addDays(1);
    OrdemCompra o(c.empresa, c.pecuarista, d);
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
            .arg(c.linha)
            .arg(o.id()));
    ASSERT_EQ(emTransacao([&] { return previsao_escala::Fecha(BaseDados(), diaDa(c, 1)); }), std::nullopt);
    sql(QStringLiteral("update zorva_pec.lote_abate set data_fechamento = localtimestamp where id_lote_abate = %1")
            .arg(o.lotes()[0]));
    EXPECT_EQ(emTransacao([&] { return previsao_escala::Reabre(BaseDados(), diaDa(c, 1)); }),
              previsao_escala::Recusa::EscalaFechada);
    EXPECT_EQ(previsao(c, 1), QStringLiteral("F"));
}

// One buyer closes the day's forecast while another reopens an order of that day: the close waits
// for the order and reads it as the other buyer left it.
TEST_F(ForecastReprogramming, ClosingWaitsForAnOrderBeingReopenedAndRefuses)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("FE"), 1);
    OutraSessao outro, eu;
    platform::db::Transaction t(outro.db());
    platform::db::executeSql(
        outro.db(),
        QStringLiteral("update zorva_pec.ordem_compra_gado set situacao = 'PE' where id_ordem_compra_gado = :ID"),
        {{"ID", id}});
    auto fecha = std::async(std::launch::async, [&] {
        platform::db::Transaction minha(eu.db());
        const auto r = previsao_escala::Fecha(eu.db(), diaDa(c, 1));
        minha.commit();
        return r;
    });
    ASSERT_TRUE(aguardaBloqueio(eu.pid()));
    t.commit();
    EXPECT_EQ(fecha.get(), previsao_escala::Recusa::OrdemEmAberto);
    EXPECT_EQ(previsao(c, 1), QStringLiteral("-"));
}

TEST_F(ForecastReprogramming, ForecastDialogAsksClosesAndKeepsItselfOpenOnRefusalsAndErrors)
{
    Calendario c;
    c.ordem(QStringLiteral("FE"), 0);
    sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set utiliza_fechamento_previsao = 1 "
                       "where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    Lista l(c.linha);
    ASSERT_TRUE(l.w.btnFecharPrevisao->isVisibleTo(&l.w));
    ASSERT_EQ(l.w.btnFecharPrevisao->text(), QStringLiteral("&Fechar Previsão Abate"));

    // the date emptied, then a database error: both keep the dialog open
    std::optional<FalhaAoGravar> falha;
    l.ui.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_OrdemCompraFecharPrevisaoEscala &>(d);
        EXPECT_EQ(f.edtDataAbate->date(), QDate::currentDate());
        EXPECT_EQ(f.btnFechar->text(), QStringLiteral("&Fechar Previsão Abate"));
        EXPECT_EQ(fitProblems(f).join(u'\n').toStdString(), "");
        f.edtDataAbate->clearDate();
        f.btnFechar->performClick();
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("É Necessário informar a Data do Abate!"));
        f.edtDataAbate->setDate(QDate::currentDate());
        falha.emplace(QStringLiteral("zorva_pec.escala_abate_previsao"));
        l.ui.answer(ui::mrYes);
        f.btnFechar->performClick();
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Erro ao Fechar Escala: gravação recusada pelo teste"));
        EXPECT_TRUE(f.isVisible());
        falha.reset();
        l.ui.answer(ui::mrYes);
        f.btnFechar->performClick();
        EXPECT_FALSE(f.isVisible());
        return ui::mrCancel;
    });
    l.w.btnFecharPrevisao->performClick();
    EXPECT_EQ(previsao(c, 0), QStringLiteral("F"));
    // the list refreshed: the card greyed and the button now reopens
    EXPECT_EQ(l.w.btnFecharPrevisao->text(), QStringLiteral("&Reabrir Previsão Abate"));

    l.ui.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_OrdemCompraFecharPrevisaoEscala &>(d);
        EXPECT_EQ(f.btnFechar->text(), QStringLiteral("&Reabrir Previsão Abate"));
        l.ui.answer(ui::mrNo);
        f.btnFechar->performClick();
        EXPECT_EQ(previsao(c, 0), QStringLiteral("F"));
        l.ui.answer(ui::mrYes);
        f.btnFechar->performClick();
        return ui::mrCancel;
    });
    l.w.btnFecharPrevisao->performClick();
    EXPECT_EQ(previsao(c, 0), QStringLiteral("P"));
    EXPECT_EQ(l.w.btnFecharPrevisao->text(), QStringLiteral("&Fechar Previsão Abate"));
}

// ---- reprogramming ---------------------------------------------------------------------------------------

struct Reprogramacao {
    Calendario c;
    std::unique_ptr<OrdemCompra> ordem;
    std::unique_ptr<FormaPagamento> prazo;
    std::unique_ptr<FormaPagamentoOrdem> parcela;
    qint64 codigoForma = 0;

    // An order closed for today, with one priced lot, dead weight, and one instalment of
    // 1000.00 at `dias` days.
    explicit Reprogramacao(int dias = 0)
    {
        OrdemCompraDados d;
        d.situacao = QStringLiteral("FE");
        ordem = std::make_unique<OrdemCompra>(c.empresa, c.pecuarista, d);
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set peso_morto = 1, id_linha_producao = %1 "
                           "where id_ordem_compra_gado = %2")
                .arg(c.linha)
                .arg(ordem->id()));
        prazo = std::make_unique<FormaPagamento>(FormaPagamentoDados{
            .codigo = 960000 + c.empresa.codigo(), .descricao = QStringLiteral("Prazo de teste"), .dias = dias,
            .tipo = QString()});
        codigoForma = prazo->codigo();
        parcela = std::make_unique<FormaPagamentoOrdem>(*ordem, *prazo,
                                                        FormaPagamentoOrdemDados{.data = QDate::currentDate(),
                                                                                 .formaPagamento = QStringLiteral("PR"),
                                                                                 .especieTitulo = 0,
                                                                                 .valorParcela = QStringLiteral("1000")});
    }
    void alcada(bool ativa)
    {
        sql(QStringLiteral("update zorva_pec.parametros set ativa_alcada_compra = %1 where codigo_empresa = %2")
                .arg(ativa ? 1 : 0)
                .arg(c.empresa.codigo()));
    }
    void caixa(const QDate &dia, const char *previsto)
    {
        sql(QStringLiteral("insert into zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, "
                           "caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) values "
                           "(nextval('zorva_pec.sq_alcada_compra_diaria'), %1, '%2', %3, 0, 0, %3)")
                .arg(c.empresa.codigo())
                .arg(dia.toString(Qt::ISODate), QString::fromLatin1(previsto)));
    }
    // Cash rows of today (200000) and of the first working day from the day after tomorrow
    // (150000): that day.
    QDate comCaixaHojeENoDiaUtil()
    {
        const QDate dia = QDate::fromString(
            scalar(QStringLiteral("select zorva_fin.pkg_financeiro__dia_util(%1, current_date + 2)::date")
                       .arg(c.empresa.codigo())),
            Qt::ISODate);
        caixa(QDate::currentDate(), "200000");
        caixa(dia, "150000");
        return dia;
    }
    // "comprado/disponível" of the company's day.
    QString saldo(const QDate &dia) const
    {
        return scalar(QStringLiteral("select coalesce(string_agg(valor_comprado || '/' || caixa_disponivel, ' '), '-') "
                                     "from zorva_pec.alcada_compra_diaria where codigo_empresa = %1 and data = '%2'")
                          .arg(c.empresa.codigo())
                          .arg(dia.toString(Qt::ISODate)));
    }
    // "slaughter shipping due" of the order, as dates.
    QString datas() const
    {
        return scalar(QStringLiteral("select o.data_abate::date || ' ' || o.data_embarque::date || ' ' || "
                                     "(select string_agg(f.data::date::text, ',') "
                                     "   from zorva_pec.forma_pagamento_ordem_compra f "
                                     "  where f.id_ordem_compra_gado = o.id_ordem_compra_gado) "
                                     "from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = %1")
                          .arg(ordem->id()));
    }
    reprogramacao_ordem::Entrada entrada(const QDate &abate, const QDate &embarque) const
    {
        return {ordem->id(), abate, embarque, QDate::currentDate()};
    }
    std::variant<reprogramacao_ordem::Resultado, reprogramacao_ordem::Recusa, reprogramacao_ordem::SemCaixa>
    reprograma(const QDate &abate, const QDate &embarque)
    {
        platform::db::Transaction t(BaseDados());
        auto r = reprogramacao_ordem::Reprograma(BaseDados(), entrada(abate, embarque));
        t.commit();
        return r;
    }
};

QString iso(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

QDate proximo(Qt::DayOfWeek dia, int depoisDe = 1)
{
    QDate d = QDate::currentDate().addDays(depoisDe);
    while (d.dayOfWeek() != dia)
        d = d.addDays(1);
    return d;
}

TEST_F(ForecastReprogramming, ReprogrammingChecksDatesSlaughterAndAcceptedFuturesFirst)
{
    Reprogramacao r;
    const QDate hoje = QDate::currentDate(), ontem = hoje.addDays(-1), amanha = hoje.addDays(1);
    using reprogramacao_ordem::Recusa;
    const struct {
        const char *caso;
        QDate abate, embarque;
        std::optional<Recusa> recusa;
    } datas[] = {{"hoje", hoje, hoje, std::nullopt},
                 {"sem abate", QDate(), hoje, Recusa::DataAbateVazia},
                 {"abate ontem", ontem, hoje, Recusa::DataAbateAnterior},
                 {"sem embarque", amanha, QDate(), Recusa::DataEmbarqueVazia},
                 {"embarque ontem", amanha, ontem, Recusa::DataEmbarqueAnterior}};
    for (const auto &k : datas) {
        SCOPED_TRACE(k.caso);
        EXPECT_EQ(reprogramacao_ordem::Verifica(BaseDados(), r.entrada(k.abate, k.embarque)), k.recusa);
    }

    const struct {
        const char *caso, *prepara, *desfaz;
        Recusa recusa;
    } ordem[] = {
        {"abate iniciado",
         "insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate) "
         "values (nextval('zorva_pec.sq_registro_abate'), %2)",
         "delete from zorva_pec.registro_abate where id_lote_abate = %2", Recusa::AbateIniciado},
        {"mercado futuro aceito",
         "update zorva_pec.parametro_ordem_compra_gado set aceite_negociacao_futura = 1 where codigo_empresa = %3;"
         "update zorva_pec.ordem_compra_gado set negociacao_mercado_futuro = 1, situacao_negociacao_m_futuro = 'A' "
         "where id_ordem_compra_gado = %1",
         "update zorva_pec.ordem_compra_gado set situacao_negociacao_m_futuro = 'R' where id_ordem_compra_gado = %1",
         Recusa::NegociacaoFuturaAceita}};
    const QString antes = r.datas();
    for (const auto &k : ordem) {
        SCOPED_TRACE(k.caso);
        auto texto = [&](const char *s) {
            return QString::fromLatin1(s)
                .replace(QStringLiteral("%1"), QString::number(r.ordem->id()))
                .replace(QStringLiteral("%2"), QString::number(r.ordem->lotes()[0]))
                .replace(QStringLiteral("%3"), QString::number(r.c.empresa.codigo()));
        };
        sql(texto(k.prepara));
        EXPECT_EQ(reprogramacao_ordem::Verifica(BaseDados(), r.entrada(amanha, amanha)), k.recusa);
        const auto m = r.reprograma(amanha, amanha);
        ASSERT_TRUE(std::holds_alternative<Recusa>(m));
        EXPECT_EQ(std::get<Recusa>(m), k.recusa);
        EXPECT_EQ(r.datas(), antes);
        sql(texto(k.desfaz));
    }
    // a futures negotiation refused by the rancher does not stop the move
    EXPECT_TRUE(std::holds_alternative<reprogramacao_ordem::Resultado>(r.reprograma(hoje, hoje)));
}

TEST_F(ForecastReprogramming, WithoutTheCashLimitDueDatesMayFallOnAWeekend)
{
    Reprogramacao r(1);
    const QDate sexta = proximo(Qt::Friday), sabado = sexta.addDays(1);
    r.alcada(false);
    ASSERT_TRUE(std::holds_alternative<reprogramacao_ordem::Resultado>(r.reprograma(sexta, sexta.addDays(-1))));
    EXPECT_EQ(r.datas(), iso(sexta) + u' ' + iso(sexta.addDays(-1)) + u' ' + iso(sabado));
}

TEST_F(ForecastReprogramming, WithTheCashLimitDueDatesMoveToWorkingDaysCoveredByCash)
{
    Reprogramacao r(1);
    r.alcada(true);
    const QDate sexta = proximo(Qt::Friday), segunda = sexta.addDays(3);
    const QString antes = r.datas();
    // no cash row on the Monday the instalment would fall on
    auto m = r.reprograma(sexta, sexta);
    ASSERT_TRUE(std::holds_alternative<reprogramacao_ordem::SemCaixa>(m));
    EXPECT_EQ(std::get<reprogramacao_ordem::SemCaixa>(m).dia, segunda);
    // less cash than the instalment
    r.caixa(segunda, "999.99");
    m = r.reprograma(sexta, sexta);
    ASSERT_TRUE(std::holds_alternative<reprogramacao_ordem::SemCaixa>(m));
    EXPECT_EQ(r.datas(), antes);
    sql(QStringLiteral("update zorva_pec.alcada_compra_diaria set caixa_previsto = 1000, caixa_disponivel = 1000 "
                       "where codigo_empresa = %1")
            .arg(r.c.empresa.codigo()));
    ASSERT_TRUE(std::holds_alternative<reprogramacao_ordem::Resultado>(r.reprograma(sexta, sexta)));
    EXPECT_EQ(r.datas(), iso(sexta) + u' ' + iso(sexta) + u' ' + iso(segunda));
}

TEST_F(ForecastReprogramming, WithTheCashLimitTheOldAndNewDaysAreAdjusted)
{
    Reprogramacao r(0);
    r.alcada(true);
    const QDate hoje = QDate::currentDate();
    const QDate novo = r.comCaixaHojeENoDiaUtil();
    sql(QStringLiteral("select zorva_pec.pkg_alcada_compra_diaria__reprocessa_saldo_pela_oc(%1, %2)")
            .arg(r.c.empresa.codigo())
            .arg(r.ordem->id()));
    const QString comprado = scalar(
        QStringLiteral("select valor_comprado from zorva_pec.alcada_compra_diaria where codigo_empresa = %1 and data = "
                       "current_date")
            .arg(r.c.empresa.codigo()));
    ASSERT_NE(comprado, QStringLiteral("0.00"));
    const auto m = r.reprograma(novo, novo);
    ASSERT_TRUE(std::holds_alternative<reprogramacao_ordem::Resultado>(m));
    EXPECT_EQ(std::get<reprogramacao_ordem::Resultado>(m).datasAntigas, QList<QDate>{hoje});
    EXPECT_EQ(std::get<reprogramacao_ordem::Resultado>(m).datasNovas, QList<QDate>{novo});
    EXPECT_EQ(r.saldo(hoje), QStringLiteral("0.00/200000.00"));
    EXPECT_EQ(r.saldo(novo), comprado + u'/' + scalar(QStringLiteral("select 150000 - %1::numeric").arg(comprado)));
}

TEST_F(ForecastReprogramming, ReprogrammingDialogMovesTheOrderOrKeepsEverythingOnAFailure)
{
    Reprogramacao r(0);
    r.alcada(true);
    const QDate hoje = QDate::currentDate();
    const QDate novo = r.comCaixaHojeENoDiaUtil();
    const QString antes = r.datas(), saldoAntes = r.saldo(hoje) + u' ' + r.saldo(novo);
    Lista l(r.c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), r.ordem->id()));

    int resultado = -1;
    l.ui.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_OrdemCompraReprogramar &>(d);
        EXPECT_EQ(f.FIDOrdemCompraGado, r.ordem->id());
        EXPECT_FALSE(f.edtDataAbate->date().isValid());
        EXPECT_EQ(fitProblems(f).join(u'\n').toStdString(), "");
        f.btnReprogramar->performClick();
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("É obrigatório informar a Nova Data de Abate!"));
        f.edtDataAbate->setDate(novo);
        f.edtDataEmbarque->setDate(novo);
        {
            // the cash adjustment fails: the move is undone with it
            FalhaAoGravar falha(QStringLiteral("zorva_pec.alcada_compra_diaria"));
            l.ui.answer(ui::mrYes);
            f.btnReprogramar->performClick();
        }
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Falha ao Reprogramar a Ordem de Compra!\rErro: gravação "
                                                     "recusada pelo teste"));
        EXPECT_EQ(r.datas(), antes);
        EXPECT_EQ(r.saldo(hoje) + u' ' + r.saldo(novo), saldoAntes);
        EXPECT_EQ(f.modalResult(), 0);
        l.ui.answer(ui::mrYes);
        f.btnReprogramar->performClick();
        resultado = f.modalResult();
        return resultado;
    });
    l.w.btnReprogramar->performClick();
    EXPECT_EQ(resultado, ui::mrOk);
    EXPECT_EQ(r.datas(), iso(novo) + u' ' + iso(novo) + u' ' + iso(novo));
    // the list refreshed: the card stands on its new day
    ASSERT_NE(l.item(r.ordem->id()), nullptr);
    EXPECT_EQ(l.item(r.ordem->id())->start, novo);
}

} // namespace
