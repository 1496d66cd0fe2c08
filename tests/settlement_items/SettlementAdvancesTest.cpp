// The advances of a settlement's entry invoice, through their service: the working set written onto
// a legal entity's invoice by title or by the order advance's key (all or nothing, refused without
// an entry invoice, kept for a natural person's posting), the settlement's advance counting only
// what payable titles carry; all of them taken out again with the settlement computed without
// them and their titles offered again; two clerks at once; the pending advances asked for at
// closing; and the justification log.
#include "AdiantamentosAcerto.h"
#include "Fixtures.h"
#include "QStringPrinter.h"
#include "U_FaturamentoDetalheDesconto.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
namespace aa = adiantamentos_acerto;

namespace {

// A statement on the library's own connection (the working set is that connection's).
void naSessao(const QString &texto)
{
    platform::db::Query q(nullptr, db());
    q.setSql(texto);
    q.execSQL();
}

QString naSessaoValor(const QString &texto)
{
    platform::db::Query q(nullptr, db());
    q.setSql(texto);
    q.open();
    return q.isEmpty() ? QString() : q.fields().first()->asString();
}

class SettlementAdvancesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        especieEEmpenhoDeTeste();
        nota = notasAcerto.nova(acerto.id(), QStringLiteral("50000.00"), QStringLiteral("D"), &entrada);
    }
    void TearDown() override
    {
        naSessao(QStringLiteral("delete from zorva_pec.temp_adiantamento_nota_entrada"));
        sql(QStringLiteral(
                "delete from zorva_pec.log_adiantamento where id_acerto = %1;"
                "delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %2;"
                "delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %3;"
                "delete from zorva_fin.adiantamento_fornecedor where sequencial_titulo_pagar in "
                "  (select sequencial_titulo_pagar from zorva_fin.titulo_pagar where codigo_fornecedor = %4);"
                "delete from zorva_fin.titulo_pagar where codigo_fornecedor = %4;"
                "delete from zorva_pec.acerto_nota_fiscal where id_acerto = %1;"
                "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %2")
                .arg(n(acerto.id()), n(entrada), n(ordem.id()), n(pecuarista.codigoFornecedor())));
    }

    void pessoaJuridica() const
    {
        sql(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1 where id_acerto = %1")
                .arg(n(acerto.id())));
    }
    // A payable title of the rancher, issued `dias` days from the slaughter; settled when `pago`.
    qint64 titulo(const QString &valor, bool pago = true, int dias = -5)
    {
        const QDate abate = QDate::fromString(
            scalar(QStringLiteral("select to_char(data_abate, 'YYYY-MM-DD') from zorva_pec.ordem_compra_gado "
                                  " where id_ordem_compra_gado = %1")
                       .arg(n(ordem.id()))),
            Qt::ISODate);
        titulos.push_back(std::make_unique<testing_support::TituloPagar>(
            empresa, testing_support::TituloPagarDados{.fornecedor = pecuarista.codigoFornecedor(),
                                                       .numero = QStringLiteral("AD"),
                                                       .emissao = abate.addDays(dias),
                                                       .vencimento = abate,
                                                       .baixa = pago ? std::optional<QDate>(abate) : std::nullopt,
                                                       .valor = valor,
                                                       .origem = QStringLiteral("A")}));
        return titulos.back()->sequencial();
    }
    // An advance of an order, by its payable title when `tit` is not 0.
    qint64 adiantamento(qint64 idOrdem, const QString &valor, qint64 tit = 0) const
    {
        return scalar(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                                     "  id_ordem_compra_gado, sequencial_titulo_pagar, data, valor, tipo) "
                                     "values (nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, %2, current_date, "
                                     "  %3, 'COMPRA') returning id_adiantamento_compra_gado")
                          .arg(n(idOrdem), tit ? n(tit) : QStringLiteral("null"), valor))
            .toLongLong();
    }
    // A financial advance title: a supplier advance of the company.
    qint64 financeiro(const QString &valor, bool pago = true)
    {
        const qint64 t = titulo(valor, pago);
        sql(QStringLiteral("insert into zorva_fin.adiantamento_fornecedor (sequencial_adiantamento_fornecedor, "
                           "  codigo_empresa, codigo_fornecedor, sequencial_titulo_pagar) "
                           "values (nextval('zorva_fin.sq_adiantamento_fornecedor'), %1, %2, %3)")
                .arg(n(empresa.codigo()), n(pecuarista.codigoFornecedor()), n(t)));
        return t;
    }
    // A row of the working set of this connection for the order.
    void escolhe(qint64 chave, const QString &valor, int tituloPagar, const QString &tipo = QStringLiteral("COMPRA"),
                 const QString &empenho = QStringLiteral("null"), qint64 idOrdem = 0) const
    {
        naSessao(
            QStringLiteral("insert into zorva_pec.temp_adiantamento_nota_entrada (codigo_empenho, valor, "
                           "  valor_maximo, tipo, id_ordem_compra_gado, id_adiantamento_compra_gado, titulo_pagar) "
                           "values (%1, %2, %2, '%3', %4, %5, %6)")
                .arg(empenho, valor, tipo, n(idOrdem ? idOrdem : ordem.id()), n(chave))
                .arg(tituloPagar));
    }
    QString conjunto() const
    {
        return naSessaoValor(QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada "
                                            "where id_ordem_compra_gado = %1")
                                 .arg(n(ordem.id())));
    }
    // The invoice's advance rows: title/key=value, in the order of their titles and keys.
    QString linhas() const
    {
        return scalar(QStringLiteral("select coalesce(string_agg(coalesce(sequencial_titulo_pagar::text, 'k' || "
                                     "  id_adiantamento_compra_gado) || '=' || valor || '/' || "
                                     "  coalesce(codigo_empenho::text, '-'), ',' order by valor), '') "
                                     "from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1")
                          .arg(n(entrada)));
    }
    std::variant<aa::Incluidos, aa::Recusa> inclui(qint64 idAcertoNotaFiscal)
    {
        platform::db::Transaction t(db());
        auto r = aa::Inclui(db(), {acerto.id(), idAcertoNotaFiscal});
        if (std::holds_alternative<aa::Incluidos>(r))
            t.commit();
        return r;
    }
    aa::Exclusao exclusao() const
    {
        aa::Exclusao e;
        e.idAcerto = acerto.id();
        e.notaEntrada = entrada;
        e.modo = QStringLiteral("A");
        e.notaLida =
            scalar(
                QStringLiteral("select coalesce(sequencial_nota_entrada, 0) from zorva_pec.acerto where id_acerto = %1")
                    .arg(n(acerto.id())))
                .toLongLong();
        return e;
    }
    // The lot's gross value as the computation reads it.
    QString brutoDoLote() const
    {
        return scalar(QStringLiteral("select round(sum(p.valor_unitario * p.peso_liquido / case when "
                                     "  zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(%2) = '@' then 15 else 1 "
                                     "  end), 2) from zorva_pec.lote_abate_preco p where p.id_lote_abate = %1 "
                                     "  and p.tipo_peso = 'M'")
                          .arg(n(ordem.lotes().first()), n(empresa.codigo())));
    }

    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
    qint64 nota = 0, entrada = 0;
    std::vector<std::unique_ptr<testing_support::TituloPagar>> titulos; // the rancher's advance titles
};

} // namespace

// A legal entity's working set goes onto the current invoice's entry invoice: a row by its payable
// title (the title tied to the invoice, its commitment when it has one), a row by the order
// advance's own key (no commitment is no commitment), a financial title; the working set is used
// up and the settlement's advance counts what titles carry only. The tab lists the three kinds.
TEST_F(SettlementAdvancesTest, IncludingWritesALegalEntitysWorkingSetOntoItsInvoice)
{
    pessoaJuridica();
    const qint64 t1 = titulo(QStringLiteral("1000.00"));
    adiantamento(ordem.id(), QStringLiteral("1000.00"), t1);
    const qint64 semTitulo = adiantamento(ordem.id(), QStringLiteral("300.00"));
    const qint64 fin = financeiro(QStringLiteral("250.00"));
    escolhe(t1, QStringLiteral("400.00"), 1, QStringLiteral("COMPRA"), n(kEmpenhoTeste));
    escolhe(semTitulo, QStringLiteral("300.00"), 0);
    escolhe(fin, QStringLiteral("250.00"), 1, QStringLiteral("FINANCEIRO"), n(kEmpenhoTeste));

    const auto r = inclui(nota);
    ASSERT_TRUE(std::holds_alternative<aa::Incluidos>(r));
    const auto &inc = std::get<aa::Incluidos>(r);
    EXPECT_EQ(inc.notaEntrada, entrada);
    EXPECT_EQ(inc.linhas, 3);
    EXPECT_EQ(inc.adiantamento, Currency::fromText(u"650"));
    EXPECT_EQ(
        linhas(),
        QStringLiteral("%1=250.00/%2,k%3=300.00/-,%4=400.00/%2").arg(n(fin), n(kEmpenhoTeste), n(semTitulo), n(t1)));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(sequencial_titulo_pagar || ':' || coalesce("
                                    "sequencial_nota_entrada::text, '-'), ',' order by sequencial_titulo_pagar) "
                                    "from zorva_fin.titulo_pagar where sequencial_titulo_pagar in (%1, %2)")
                         .arg(n(t1), n(fin))),
              QStringLiteral("%1:%2,%3:%2").arg(n(t1), n(entrada), n(fin)));
    EXPECT_EQ(conjunto(), QStringLiteral("0"));
    EXPECT_EQ(
        scalar(
            QStringLiteral("select valor_adiantamento from zorva_pec.acerto where id_acerto = %1").arg(n(acerto.id()))),
        QStringLiteral("650.00"));

    platform::db::Query lista(nullptr, db());
    lista.setSql(aa::SqlAdiantamentosNota());
    lista.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(entrada);
    lista.open();
    QStringList mostradas;
    for (platform::db::RecordWalk w(lista); w.next();)
        mostradas << lista.fieldByName(QStringLiteral("TIPO")).asString() + QLatin1Char('|') +
                         lista.fieldByName(QStringLiteral("EMPENHO")).asString() + QLatin1Char('|') +
                         lista.fieldByName(QStringLiteral("VALOR")).asString();
    mostradas.sort();
    EXPECT_EQ(mostradas,
              (QStringList{QStringLiteral("COMPRA|00990001 - EMPENHO DE TESTE|400"), QStringLiteral("COMPRA||300"),
                           QStringLiteral("FINANCEIRO|00990001-EMPENHO DE TESTE|250")}));
}

// What ends an inclusion stores nothing: a settlement closed meanwhile, an invoice without entry
// invoice (the working set stays for the clerk to mend it), an advance another clerk's invoice
// already holds to its value; a failing insert raises with its text and leaves nothing of the run.
TEST_F(SettlementAdvancesTest, AnInclusionThatEndsStoresNothing)
{
    pessoaJuridica();
    const qint64 t1 = titulo(QStringLiteral("1000.00"));
    adiantamento(ordem.id(), QStringLiteral("1000.00"), t1);
    escolhe(t1, QStringLiteral("1000.00"), 1);
    const auto recusa = [&](qint64 notaFiscal) {
        const auto r = inclui(notaFiscal);
        return std::holds_alternative<aa::Recusa>(r) ? int(std::get<aa::Recusa>(r).tipo) : -1;
    };
    EXPECT_EQ(recusa(0), int(aa::Recusa::Tipo::SemNotaEntrada));
    sql(QStringLiteral("update zorva_pec.acerto set encerrado = 1 where id_acerto = %1").arg(n(acerto.id())));
    EXPECT_EQ(recusa(nota), int(aa::Recusa::Tipo::Encerrado));
    sql(QStringLiteral("update zorva_pec.acerto set encerrado = 0 where id_acerto = %1").arg(n(acerto.id())));
    // Another invoice holds the title whole already.
    sql(QStringLiteral("insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
                       "  sequencial_nota_entrada, valor, sequencial_titulo_pagar) "
                       "values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), 990099, 1000, %1)")
            .arg(n(t1)));
    EXPECT_EQ(recusa(nota), int(aa::Recusa::Tipo::JaIncluido));
    sql(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = 990099"));
    EXPECT_EQ(linhas(), QString());
    EXPECT_EQ(conjunto(), QStringLiteral("1"));

    platform::db::Database &banco = db();
    auto desarma = qScopeGuard([&banco] { banco.beforeExecute = nullptr; });
    banco.beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
        if (texto.contains(QLatin1String("INTO /*PRG# 3321*/ zorva_pec.adiantamento_nota_entrada")))
            throw platform::DatabaseError(QStringLiteral("falha simulada"), QStringLiteral("XX000"));
    };
    try {
        inclui(nota);
        ADD_FAILURE() << "the insert did not fail";
    } catch (const platform::DatabaseError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Problemas ao Incluir Adiantamento Nota de Entrada (Acerto): \rfalha simulada"));
    }
    banco.beforeExecute = nullptr;
    EXPECT_EQ(linhas(), QString());
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(sequencial_nota_entrada::text, '-') from zorva_fin.titulo_pagar "
                                    "where sequencial_titulo_pagar = %1")
                         .arg(n(t1))),
              QStringLiteral("-"));
    EXPECT_EQ(conjunto(), QStringLiteral("1")) << "rolled back with the run; the window empties it";
    aa::EsvaziaConjunto(db(), ordem.id());
    EXPECT_EQ(conjunto(), QStringLiteral("0"));
}

// A natural person's working set stays for the posting of the settlement; the settlement's advance
// becomes what its invoice holds through payable titles.
TEST_F(SettlementAdvancesTest, ANaturalPersonsWorkingSetStaysForThePosting)
{
    const qint64 t1 = titulo(QStringLiteral("700.00"));
    adiantamento(ordem.id(), QStringLiteral("700.00"), t1);
    escolhe(t1, QStringLiteral("700.00"), 1);
    sql(QStringLiteral("insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
                       "  sequencial_nota_entrada, valor, id_adiantamento_compra_gado) "
                       "values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %1, 80, 1)")
            .arg(n(entrada)));
    const auto r = inclui(nota);
    ASSERT_TRUE(std::holds_alternative<aa::Incluidos>(r));
    EXPECT_EQ(std::get<aa::Incluidos>(r).linhas, 0);
    EXPECT_EQ(conjunto(), QStringLiteral("1"));
    EXPECT_EQ(linhas(), QStringLiteral("k1=80.00/-"));
    EXPECT_EQ(
        scalar(
            QStringLiteral("select valor_adiantamento from zorva_pec.acerto where id_acerto = %1").arg(n(acerto.id()))),
        QStringLiteral("0.00"));
}

// Taking 1,500.00 out of a settlement whose advance is 2,000.00 leaves 500.00: gross = ICMS of
// origin + the lot's gross, net = ICMS + gross - 500.00, no expenses, no purchase advance; the rows
// are gone and the title is free again, so the deductions dialog offers it again. With nothing on
// the invoice nothing changes.
TEST_F(SettlementAdvancesTest, RemovingComputesTheSettlementWithoutTheAdvances)
{
    pessoaJuridica();
    const qint64 t1 = titulo(QStringLiteral("1000.00"));
    adiantamento(ordem.id(), QStringLiteral("1000.00"), t1);
    const qint64 semTitulo = adiantamento(ordem.id(), QStringLiteral("500.00"));
    sql(QStringLiteral(
            "update zorva_pec.acerto set valor_adiantamento = 2000, icms_origem = 120, "
            "  valor_despesas = 30, adiantamento_compra = 1500, icms_origem_frete = 7 where id_acerto = %1;"
            "update zorva_fin.titulo_pagar set sequencial_nota_entrada = %2 where sequencial_titulo_pagar = %3;"
            "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
            "  sequencial_nota_entrada, valor, sequencial_titulo_pagar, id_adiantamento_compra_gado) "
            "values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %2, 1000, %3, null), "
            "  (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %2, 500, null, %4)")
            .arg(n(acerto.id()), n(entrada), n(t1), n(semTitulo)));
    const QString antes = scalar(QStringLiteral("select concat_ws('/', valor_bruto, valor_liquido) from "
                                                "zorva_pec.acerto where id_acerto = %1")
                                     .arg(n(acerto.id())));
    {
        // Nothing on another invoice: nothing changes.
        aa::Exclusao vazia = exclusao();
        vazia.notaEntrada = 990098;
        platform::db::Transaction t(db());
        EXPECT_EQ(aa::Exclui(db(), vazia).linhas, 0);
        t.commit();
    }
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('/', valor_bruto, valor_liquido, valor_adiantamento) from "
                                    "zorva_pec.acerto where id_acerto = %1")
                         .arg(n(acerto.id()))),
              antes + QStringLiteral("/2000.00"));

    aa::Excluidos r;
    {
        platform::db::Transaction t(db());
        r = aa::Exclui(db(), exclusao());
        t.commit();
    }
    EXPECT_EQ(r.linhas, 2);
    EXPECT_EQ(r.removido, Currency(1500));
    // Funrural of 1.5 % of the lot's value; the settlement's value net of it, with the ICMS of origin.
    const Currency lote = Currency::fromText(brutoDoLote());
    EXPECT_EQ(r.funrural,
              Currency::fromText(scalar(QStringLiteral("select round(%1 * 0.015, 2)").arg(lote.toString()))));
    const Currency bruto = lote - r.funrural + Currency(120);
    EXPECT_EQ(r.valorBruto, bruto);
    EXPECT_EQ(r.valorAdiantamento, Currency(500));
    EXPECT_EQ(r.valorLiquido, bruto - Currency(500));
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('/', valor_bruto - %2, valor_adiantamento, valor_liquido - %2, "
                                    "valor_despesas, adiantamento_compra, icms_origem_frete) from zorva_pec.acerto "
                                    "where id_acerto = %1")
                         .arg(n(acerto.id()), bruto.toString())),
              QStringLiteral("0.00/500.00/-500.00/0.00/0.00/0.00"));
    EXPECT_EQ(linhas(), QString());
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(sequencial_nota_entrada::text, '-') from zorva_fin.titulo_pagar "
                                    "where sequencial_titulo_pagar = %1")
                         .arg(n(t1))),
              QStringLiteral("-"));
    platform::db::Query oferta(nullptr, db());
    oferta.setSql(TF_FaturamentoDetalheDesconto::SqlAdiantamento());
    oferta.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem.id());
    oferta.paramByName(QStringLiteral("CODIGO_PECUARISTA")).setValue(pecuarista.codigoFornecedor());
    oferta.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa.codigo());
    oferta.open();
    EXPECT_TRUE(oferta.locate(QStringLiteral("CHAVE"), t1)) << "the title is offered again";
    EXPECT_TRUE(oferta.locate(QStringLiteral("CHAVE"), semTitulo)) << "so is the advance without a title";
}

// Two clerks removing the advances of one settlement at once: the second waits for the first,
// then finds nothing left and changes nothing, so the advances are subtracted once.
TEST_F(SettlementAdvancesTest, TwoClerksRemovingAtOnceSubtractTheAdvancesOnce)
{
    pessoaJuridica();
    const qint64 semTitulo = adiantamento(ordem.id(), QStringLiteral("1500.00"));
    sql(QStringLiteral("update zorva_pec.acerto set valor_adiantamento = 2000 where id_acerto = %1;"
                       "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, "
                       "  sequencial_nota_entrada, valor, id_adiantamento_compra_gado) "
                       "values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %2, 1500, %3)")
            .arg(n(acerto.id()), n(entrada), n(semTitulo)));
    PGconn *c = testing_support::TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([c] { PQfinish(c); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(c);
    const aa::Exclusao e = exclusao();
    aa::Excluidos primeiro, segundo;
    {
        platform::db::Transaction t(db());
        primeiro = aa::Exclui(db(), e);
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = aa::Exclui(outro, e);
            t2.commit();
        });
        EXPECT_TRUE(testing_support::aguardaBloqueio(PQbackendPID(c)));
        t.commit();
        clerk.join();
    }
    EXPECT_EQ(primeiro.linhas, 1);
    EXPECT_EQ(segundo.linhas, 0);
    EXPECT_EQ(
        scalar(
            QStringLiteral("select valor_adiantamento from zorva_pec.acerto where id_acerto = %1").arg(n(acerto.id()))),
        QStringLiteral("500.00"));
}

// Two clerks including the same advance into their settlements at once: the second waits for the
// title the first holds, then finds it held to its value and is refused, so it is deducted once.
TEST_F(SettlementAdvancesTest, TwoClerksIncludingOneAdvanceAtOnceDeductItOnce)
{
    pessoaJuridica();
    OrdemCompra outraOrdem{empresa, pecuarista};
    Acerto outroAcerto{outraOrdem};
    qint64 outraEntrada = 0;
    const qint64 outraNota =
        notasAcerto.nova(outroAcerto.id(), QStringLiteral("50000.00"), QStringLiteral("D"), &outraEntrada);
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1;"
                           "delete from zorva_pec.acerto_nota_fiscal where id_acerto = %2;"
                           "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                .arg(n(outraEntrada), n(outroAcerto.id())));
    });
    sql(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1 where id_acerto = %1")
            .arg(n(outroAcerto.id())));
    const qint64 t1 = titulo(QStringLiteral("1000.00"));
    adiantamento(ordem.id(), QStringLiteral("1000.00"), t1);
    escolhe(t1, QStringLiteral("1000.00"), 1);
    PGconn *c = testing_support::TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([c] { PQfinish(c); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(c);
    // The other clerk's working set, on its own connection, for its own order.
    {
        platform::db::Query q(nullptr, outro);
        q.setSql(QStringLiteral("insert into zorva_pec.temp_adiantamento_nota_entrada (valor, valor_maximo, tipo, "
                                "  id_ordem_compra_gado, id_adiantamento_compra_gado, titulo_pagar) "
                                "values (1000, 1000, 'COMPRA', %1, %2, 1)")
                     .arg(n(outraOrdem.id()), n(t1)));
        q.execSQL();
    }
    std::variant<aa::Incluidos, aa::Recusa> meu, dele;
    {
        platform::db::Transaction t(db());
        meu = aa::Inclui(db(), {acerto.id(), nota});
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            dele = aa::Inclui(outro, {outroAcerto.id(), outraNota});
            if (std::holds_alternative<aa::Incluidos>(dele))
                t2.commit();
        });
        EXPECT_TRUE(testing_support::aguardaBloqueio(PQbackendPID(c)));
        t.commit();
        clerk.join();
    }
    ASSERT_TRUE(std::holds_alternative<aa::Incluidos>(meu));
    ASSERT_TRUE(std::holds_alternative<aa::Recusa>(dele));
    EXPECT_EQ(std::get<aa::Recusa>(dele).tipo, aa::Recusa::Tipo::JaIncluido);
    EXPECT_EQ(std::get<aa::Recusa>(dele).chave, t1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) || '/' || sum(valor) from zorva_pec.adiantamento_nota_entrada "
                                    "where sequencial_titulo_pagar = %1")
                         .arg(n(t1))),
              QStringLiteral("1/1000.00"));
}

// The advances asked for when the window closes: issued up to the entry date, another order's
// advance without a title once that order has a settlement, a financial title once paid.
TEST_F(SettlementAdvancesTest, PendingAdvancesFollowTheEntryDateTheOtherOrdersAndPaidTitles)
{
    OrdemCompra outraOrdem{empresa, pecuarista};
    std::optional<Acerto> outroAcerto;
    const QDate entradaNota = QDate::fromString(
        scalar(QStringLiteral("select to_char(data_abate, 'YYYY-MM-DD') from zorva_pec.ordem_compra_gado "
                              "where id_ordem_compra_gado = %1")
                   .arg(n(ordem.id()))),
        Qt::ISODate);
    const auto pendente = [&] {
        return aa::ExistemPendentes(db(),
                                    {ordem.id(), pecuarista.codigoFornecedor(), qint64(empresa.codigo()), entradaNota});
    };
    const auto limpa = [&] {
        sql(QStringLiteral("delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado in (%1, %2);"
                           "delete from zorva_fin.adiantamento_fornecedor where codigo_fornecedor = %3;"
                           "delete from zorva_fin.titulo_pagar where codigo_fornecedor = %3")
                .arg(n(ordem.id()), n(outraOrdem.id()), n(pecuarista.codigoFornecedor())));
    };
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        bool pendente;
    } casos[] = {
        {"nothing", [] {}, false},
        {"title issued before the entry date",
         [&] { adiantamento(ordem.id(), QStringLiteral("900.00"), titulo(QStringLiteral("900.00"), true, -3)); }, true},
        {"title issued on the entry date",
         [&] { adiantamento(ordem.id(), QStringLiteral("900.00"), titulo(QStringLiteral("900.00"), true, 0)); }, true},
        {"title issued after the entry date",
         [&] { adiantamento(ordem.id(), QStringLiteral("900.00"), titulo(QStringLiteral("900.00"), true, 2)); }, false},
        {"the order's advance without a title", [&] { adiantamento(ordem.id(), QStringLiteral("900.00")); }, true},
        {"another order's advance without a title, that order without a settlement",
         [&] { adiantamento(outraOrdem.id(), QStringLiteral("900.00")); }, false},
        {"another order's advance without a title, that order with a settlement",
         [&] {
             adiantamento(outraOrdem.id(), QStringLiteral("900.00"));
             outroAcerto.emplace(outraOrdem);
         },
         true},
        {"an unpaid financial title", [&] { financeiro(QStringLiteral("900.00"), false); }, false},
        {"a paid financial title", [&] { financeiro(QStringLiteral("900.00"), true); }, true},
    };
    for (const Caso &caso : casos) {
        caso.prepara();
        EXPECT_EQ(pendente(), caso.pendente) << caso.nome;
        limpa();
        outroAcerto.reset();
    }
}

// A justification of fewer than three characters is refused (blanks count); a stored one stays
// whatever the settlement's own transaction does afterwards.
TEST_F(SettlementAdvancesTest, AJustificationNeedsThreeCharactersAndStaysStored)
{
    for (const auto &[texto, aceita] : {std::pair{QStringLiteral("ok"), false}, std::pair{QStringLiteral("abc"), true},
                                        std::pair{QStringLiteral("   "), true}}) {
        platform::db::Transaction t(db());
        const auto r = aa::GravaJustificativa(db(), acerto.id(), texto);
        t.commit();
        EXPECT_EQ(std::holds_alternative<platform::Id>(r), aceita) << texto.toStdString();
    }
    {
        platform::db::Transaction acao(db());
        naSessao(
            QStringLiteral("update zorva_pec.acerto set valor_despesas = 1 where id_acerto = %1").arg(n(acerto.id())));
        // rolled back
    }
    EXPECT_EQ(scalar(QStringLiteral("select string_agg('[' || justificativa || ']', ',' order by id_log_adiantamento) "
                                    "from zorva_pec.log_adiantamento where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("[abc],[   ]"));
    EXPECT_THROW(sql(QStringLiteral("insert into zorva_pec.log_adiantamento values (nextval("
                                    "'zorva_pec.sq_log_adiantamento'), %1, 'no')")
                         .arg(n(acerto.id()))),
                 std::exception)
        << "the database keeps the rule too";
}
