// Saving a settlement posts it into its entry invoice: the posting modes, the invoice it creates
// or brings up to date, the taxes of the invoice, the atomicity of the lot action that posts it (a
// failing statement or a lost connection leaves no part of an invoice), and two clerks posting one
// settlement at once. The services run on settlements made by the builders, with no window.
#include "../billing_detail/SettlementFixture.h"
#include "LotesAcerto.h"
#include "PostagemAcerto.h"
#include "PrecosLote.h"
#include "QStringPrinter.h"
#include "U_CalculoAcerto.h"
#include "U_DataModule_Library.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QScopeGuard>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::AcertoDados;
using testing_support::aguardaBloqueio;
using testing_support::CarcacaPesagem;
using testing_support::Empresa;
using testing_support::FormaPagamentoOrdem;
using testing_support::Ocorrencia;
using testing_support::OcorrenciaAcerto;
using testing_support::OrdemCompra;
using testing_support::OrdemCompraDados;
using testing_support::Pecuarista;
using testing_support::PecuaristaDados;
using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

platform::db::Database &db()
{
    return *DataModule_Library->Database1;
}

class SettlementPosting : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaSuite(); }
};

// An order of one rancher (a natural person unless told) with its producer invoice, received in
// pens, and a settlement of its property; the settlement form shown on the order with the
// category that prints invoices. `comLotes`: the settlement already holds the order's lots.
struct Pedido {
    explicit Pedido(bool comLotes = true, const PecuaristaDados &dados = {}, int lotes = 1)
        : pecuarista(dados), ordem(empresa, pecuarista, [lotes] {
              OrdemCompraDados o;
              o.lotes = QList<testing_support::LoteDados>(lotes, testing_support::LoteDados{});
              return o;
          }())
    {
        const QString o = QString::number(ordem.id());
        acerto = std::make_unique<Acerto>(ordem, comLotes ? AcertoDados{}
                                                          : AcertoDados{.aliquotaFunrural = QStringLiteral("0"),
                                                                        .data = QDate::currentDate(),
                                                                        .comLotes = false});
        idAcerto = acerto->id();
        const qint64 nota = notaProdutor(ordem);
        exec(QStringLiteral(
                 "update zorva_pec.nota_fiscal_produtor set id_acerto = %1, id_entidade = %2, aliquota_icms = 12, "
                 "  valor_icms = 120 where id_nota_fiscal_produtor = %3;"
                 "insert into zorva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor, "
                 "  id_nota_fiscal_produtor, id_especie_gado, quantidade, valor, base_calculo_icms, aliquota_icms, "
                 "  valor_icms) values (nextval('zorva_pec.sq_item_nota_fiscal_produtor'), %3, 1, 20, 1000, "
                 "  1000, 12, 120)")
                 .arg(idAcerto)
                 .arg(pecuarista.idEntidade())
                 .arg(nota));
        // received in pens, weighed
        const QString recebimento = sql(QStringLiteral("select nextval('zorva_pec.sq_recebimento_gado')"));
        exec(QStringLiteral("insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                            "  id_propriedade_rural) values (%1, %2, %3)")
                 .arg(recebimento, o)
                 .arg(pecuarista.idPropriedadeRural()));
        for (qint64 lote : ordem.lotes()) {
            exec(
                QStringLiteral(
                    "insert into zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, "
                    "  id_especie_gado, quantidade) values (nextval('zorva_pec.sq_item_recebimento_gado'), %1, 1, 20);"
                    "insert into zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, "
                    "  id_item_recebimento_gado, numero_curral, quantidade) values (nextval('zorva_pec.sq_lote_abate_curral'), "
                    "  %2, currval('zorva_pec.sq_item_recebimento_gado'), '1', 20)")
                    .arg(recebimento)
                    .arg(lote));
            pesadas.push_back(std::make_unique<CarcacaPesagem>(lote));
        }
    }
    ~Pedido()
    {
        exec(
            QStringLiteral(
                "select zorva_pec.pkg_acerto__exclui_nota_acerto(a.sequencial_nota_entrada, "
                "  a.sequencial_nota_complemento, a.id_ordem_compra_gado) from zorva_pec.acerto a "
                " where a.id_ordem_compra_gado = %1 and a.sequencial_nota_entrada is not null;"
                "delete from zorva_pec.carcaca_pesagem where id_lote_abate in (select id_lote_abate "
                "  from zorva_pec.lote_abate where id_ordem_compra_gado = %1);"
                "delete from zorva_pec.lote_abate_curral where id_lote_abate in (select id_lote_abate "
                "  from zorva_pec.lote_abate where id_ordem_compra_gado = %1);"
                "delete from zorva_pec.item_nota_fiscal_produtor where id_nota_fiscal_produtor in "
                "  (select id_nota_fiscal_produtor from zorva_pec.nota_fiscal_produtor where id_ordem_compra_gado = %1);"
                "delete from zorva_pec.acerto_lote where id_acerto in (select id_acerto from zorva_pec.acerto "
                "  where id_ordem_compra_gado = %1)")
                .arg(ordem.id()));
        acerto.reset();
    }
    // What the settlement form gives a posting: the category that prints invoices (9101), its
    // SEFAZ payment means and today's dates.
    static postagem_acerto::Entrada formulario()
    {
        postagem_acerto::Entrada e;
        e.categoriaEntrada = 9101;
        e.dataEmissao = e.dataEntrada = QDate::currentDate();
        e.codigoSefaz = QStringLiteral("18");
        e.descricaoSefaz = QStringLiteral("TRANSFERENCIA");
        return e;
    }

    // Posts the settlement in `situacao` as an action of one transaction does.
    postagem_acerto::Resultado posta(const char *situacao, bool gerando, qint64 lote = 0,
                                     platform::db::Database &banco = db())
    {
        postagem_acerto::Entrada e = formulario();
        e.idAcerto = idAcerto;
        e.modo = QString::fromLatin1(situacao);
        e.gerandoAcerto = gerando;
        e.numeroLote = lote;
        e.aliquotaFunrural = Currency::fromText(QStringLiteral("1.5"));
        e.notaLida = nota();
        platform::db::Transaction t(banco);
        const postagem_acerto::Resultado r = postagem_acerto::Posta(banco, e);
        t.commit();
        return r;
    }

    // What the items window gives when it adds the order's lot `indice` (the form's draw 0: a
    // natural person's Funrural of 2.25 %).
    lotes_acerto::Entrada entradaLote(int indice = 0) const
    {
        const postagem_acerto::Entrada f = formulario();
        lotes_acerto::Entrada e;
        e.idAcerto = idAcerto;
        e.lote = ordem.lotes().at(indice);
        e.notaLida = nota();
        e.modo = e.notaLida == 0 ? QStringLiteral("N") : QStringLiteral("A");
        e.categoriaEntrada = f.categoriaEntrada;
        e.dataEmissao = f.dataEmissao;
        e.dataEntrada = f.dataEntrada;
        e.codigoSefaz = f.codigoSefaz;
        e.descricaoSefaz = f.descricaoSefaz;
        return e;
    }

    // Adds the order's lot `indice` as one action; returns the message of a failure ("" when it
    // succeeded).
    QString adicionaLote(int indice = 0, platform::db::Database &banco = db())
    {
        const lotes_acerto::Entrada e = entradaLote(indice);
        try {
            platform::db::Transaction t(banco);
            lotes_acerto::AdicionaLote(banco, e);
            t.commit();
        } catch (const platform::Exception &x) {
            return x.message();
        }
        return {};
    }

    QString acertoSql(const char *colunas) const
    {
        return sql(QStringLiteral("select %1 from zorva_pec.acerto where id_acerto = %2")
                       .arg(QLatin1String(colunas))
                       .arg(idAcerto));
    }
    qint64 nota() const { return acertoSql("coalesce(sequencial_nota_entrada, 0)").toLongLong(); }

    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem;
    std::unique_ptr<Acerto> acerto;
    qint64 idAcerto = 0;
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas; // one registered carcass per lot
};

// Every table the lot action and its posting write, as one text per table.
QString retrato()
{
    static const char *const tabelas[] = {"zorva_mat.nota_entrada",
                                          "zorva_pec.item_especie_nota",
                                          "zorva_mat.tributacao_entrada",
                                          "zorva_pec.acerto_nota_fiscal",
                                          "zorva_nfe.nota_fiscal",
                                          "zorva_pec.acerto",
                                          "zorva_pec.acerto_lote",
                                          "zorva_pec.lote_abate",
                                          "zorva_pec.adiantamento_nota_entrada",
                                          "zorva_fin.titulo_pagar",
                                          "zorva_pec.acerto_forma_pagamento",
                                          "zorva.numeracao_serie"};
    QStringList partes;
    for (const char *t : tabelas)
        partes << QStringLiteral(
                      "select '%1:' || coalesce(md5(string_agg(t::text, '|' order by t::text)), '-') from %1 t")
                      .arg(QLatin1String(t));
    return sql(
        QStringLiteral("select string_agg(x, ' ') from (%1) s(x)").arg(partes.join(QStringLiteral(" union all "))));
}

// The entry invoices a settlement is linked to by its rows of kind "F".
QString notasDoAcerto(qint64 idAcerto)
{
    return sql(
        QStringLiteral("select count(*) from zorva_pec.acerto_nota_fiscal where id_acerto = %1 and tipo_nota = 'F'")
            .arg(idAcerto));
}

// The same tables as they would be after the settlement's invoice were removed whole.
QString retratoSemNota(qint64 idAcerto)
{
    PGconn *c = TestDatabase::instance().admin();
    PQclear(PQexec(c, "BEGIN"));
    exec(QStringLiteral(
             "select zorva_pec.pkg_acerto__exclui_nota_acerto(a.sequencial_nota_entrada, "
             "  a.sequencial_nota_complemento, a.id_ordem_compra_gado) from zorva_pec.acerto a where a.id_acerto = %1")
             .arg(idAcerto));
    const QString r = retrato();
    PQclear(PQexec(c, "ROLLBACK"));
    return r;
}

} // namespace

TEST_F(SettlementPosting, ModeNCreatesTheInvoiceWithItemsTaxesLinkAndDocument)
{
    Pedido p;
    const postagem_acerto::Resultado r = p.posta("N", true, p.ordem.lotes().first());
    const qint64 seq = p.nota();
    ASSERT_GT(seq, 0);
    // numbered by the invoice's own key (no NF-e, no numbering of its own), the cattle series
    EXPECT_EQ(
        sql(QStringLiteral(
                "select concat_ws('/', nota_entrada, serie, especie, origem, situacao, valor_total, total_produtos, "
                "  descontos, sequencial_categoria_entrada, aliquota_icms, codigo_fornecedor) "
                "  from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                .arg(seq)),
        QStringLiteral("%1/1/NF/F/F/108000.00/108000.00/0.00/9101/12.0000/%2")
            .arg(seq)
            .arg(p.pecuarista.codigoFornecedor()));
    EXPECT_EQ(sql(QStringLiteral("select id_especie_gado || ':' || quantidade::numeric(12,0) || ':' || valor_total "
                                 "  from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1")
                      .arg(seq)),
              QStringLiteral("1:20:106380.00")); // the Funrural of the item taken off (not shown on the invoice)
    // its kind "F" row and its e-document, not yet emitted
    EXPECT_EQ(sql(QStringLiteral(
                      "select f.tipo_nota || '/' || f.numero_nota || '/' || f.valor || '/' || nf.situacao || '/' || "
                      "  nf.sequencial_nota from zorva_pec.acerto_nota_fiscal f "
                      "  join zorva_mat.nota_entrada n on n.sequencial_nota_entrada = f.sequencial_nota_entrada "
                      "  join zorva_nfe.nota_fiscal nf on nf.id_nota_fiscal = n.id_nota_fiscal "
                      " where f.id_acerto = %1")
                      .arg(p.idAcerto)),
              QStringLiteral("F/%1/108000.00/D/%1").arg(seq));
    // ICMS, the settlement's Funrural and the SENAR of a natural person
    EXPECT_EQ(
        sql(QStringLiteral("select string_agg(tipo_imposto || ':' || imposto_creditado, ' ' order by tipo_imposto) "
                           "  from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1")
                .arg(seq)),
        QStringLiteral("1:0.00 6:212.76 7:1620.00"));
    // the window's state afterwards: mode "A", no lot being added or pending, the new invoice
    EXPECT_EQ(r.modo, QStringLiteral("A"));
    EXPECT_TRUE(r.concluida);
    EXPECT_TRUE(r.itensGravados);
    EXPECT_EQ(r.notaEntrada, seq);
    EXPECT_TRUE(r.avisos.isEmpty());
}

TEST_F(SettlementPosting, ModesThatWriteNoInvoice)
{
    struct Caso {
        const char *nome, *situacao;
        bool gerando, pendente, juridica;
        qint64 categoria;
        int gerandoDepois;
        const char *mensagem; // "" no message
    } casos[] = {
        {"invoiced by the supplier", "N", true, false, true, 9101, 1, ""},
        {"producer invoices with a pending change", "NFP", true, true, false, 9101, 1, ""},
        {"producer invoices without a change", "NFP", true, false, false, 9101, 0, ""},
        {"a date being edited", "D", true, false, false, 9101, 0, ""},
        {"a category that prints no invoice", "N", true, false, false, 9102, 0,
         "A opção Imprime Nota deve estar Marcada"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        Pedido p;
        exec(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = %1 where id_acerto = %2")
                 .arg(k.juridica ? 1 : 0)
                 .arg(p.idAcerto));
        const QString antes = retrato();
        postagem_acerto::Entrada e = Pedido::formulario();
        e.idAcerto = p.idAcerto;
        e.categoriaEntrada = k.categoria;
        e.modo = QString::fromLatin1(k.situacao);
        e.gerandoAcerto = k.gerando;
        postagem_acerto::Resultado r;
        {
            platform::db::Transaction t(db());
            if (k.pendente) // the action stores the record's change first
                platform::db::executeSql(db(), QStringLiteral("UPDATE zorva_pec.acerto SET valor_despesas = 12.5 "
                                                              "WHERE id_acerto = %1")
                                                   .arg(p.idAcerto));
            e.alteracaoGravada = k.pendente;
            r = postagem_acerto::Posta(db(), e);
            t.commit();
        }
        EXPECT_EQ(p.nota(), 0);
        EXPECT_EQ(r.concluida ? 0 : 1, k.gerandoDepois) << "a lot still being added";
        if (k.pendente) {
            EXPECT_EQ(p.acertoSql("valor_despesas"), QStringLiteral("12.50"));
        } else {
            EXPECT_EQ(retrato(), antes);
        }
        if (*k.mensagem) {
            ASSERT_EQ(r.avisos.size(), 1);
            EXPECT_TRUE(r.avisos.first().texto.contains(QString::fromUtf8(k.mensagem)))
                << r.avisos.first().texto.toStdString();
        } else {
            EXPECT_TRUE(r.avisos.isEmpty());
        }
    }
}

TEST_F(SettlementPosting, OperationParametersDecideG)
{
    Pedido p;
    const QString e = QString::number(p.empresa.codigo());
    EXPECT_EQ(p.posta("D", false).geraFinanceiro, 1) << "no row for the category";
    exec(QStringLiteral(
             "insert into zorva_pec.parametros_natureza_operacao (codigo_empresa, sequencial_categoria_entrada, "
             "  gera_financeiro) values (%1, 9101, 0)")
             .arg(e));
    EXPECT_EQ(p.posta("D", false).geraFinanceiro, 0);
    exec(QStringLiteral("delete from zorva_pec.parametros_natureza_operacao where codigo_empresa = %1").arg(e));
}

TEST_F(SettlementPosting, ModeABringsTheInvoiceUpToDateUnderItsNumber)
{
    Pedido p;
    p.posta("N", true, p.ordem.lotes().first());
    const qint64 seq = p.nota();
    const QString numero = sql(
        QStringLiteral("select nota_entrada from zorva_mat.nota_entrada where sequencial_nota_entrada = %1").arg(seq));
    // a complement debit of 100 on the settlement, and the settlement's net value changed
    Ocorrencia complemento(
        {.descricao = QStringLiteral("DEBITO COMPLEMENTO"), .tipo = QStringLiteral("D"), .geraNotaComplemento = true});
    OcorrenciaAcerto debito(*p.acerto, complemento, {.valor = QStringLiteral("100"), .origem = QString()});
    const postagem_acerto::Resultado r = p.posta("A", true, p.ordem.lotes().first());
    EXPECT_EQ(p.nota(), seq);
    EXPECT_EQ(sql(QStringLiteral("select nota_entrada || '/' || valor_total || '/' || total_produtos "
                                 "  from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                      .arg(seq)),
              numero + QStringLiteral("/107900.00/107900.00"));
    // the complement debit taken from the item, the taxes generated again on it
    EXPECT_EQ(
        sql(QStringLiteral("select valor_total from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1")
                .arg(seq)),
        QStringLiteral("106280.00"));
    EXPECT_EQ(
        sql(QStringLiteral("select base_calculo from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1 "
                           "   and tipo_imposto = 1")
                .arg(seq)),
        QStringLiteral("106280.00"));
    EXPECT_TRUE(r.concluida);
}

// The payment lines the posting makes fall due by the payment lines' rule: with the company's
// purchase-cash control on, a due date on a Sunday (the order's slaughter day here, a cash form of
// no days) moves to Monday, and past the company's holiday on that Monday to Tuesday; with the
// control off it stays.
TEST_F(SettlementPosting, PaymentLinesDueOnASundayOrAHolidayFallOnTheBusinessDayWithTheCashControlOn)
{
    const struct {
        int controle;
        bool feriado;
        const char *vencimento;
    } casos[] = {{0, false, "22/11/2026"}, {1, false, "23/11/2026"}, {1, true, "24/11/2026"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(std::to_string(k.controle) + (k.feriado ? " with the holiday" : ""));
        Pedido p;
        const QString e = QString::number(p.empresa.codigo()), o = QString::number(p.ordem.id());
        exec(QStringLiteral("update zorva_pec.parametros set forma_calculo_vencimento = 'A', ativa_alcada_compra = %3 "
                            " where codigo_empresa = %1;"
                            "update zorva_pec.ordem_compra_gado set data_abate = '2026-11-22' "
                            " where id_ordem_compra_gado = %2")
                 .arg(e, o)
                 .arg(k.controle));
        FormaPagamentoOrdem aVista(p.ordem, 1);
        if (k.feriado)
            exec(QStringLiteral("insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) values "
                                "(nextval('zorva.sq_feriado'), %1, date '2026-11-23', 'Feriado de teste')")
                     .arg(e));
        auto tira = qScopeGuard([&] {
            exec(QStringLiteral("delete from zorva.feriado where codigo_empresa = %1;"
                                "delete from zorva_pec.acerto_forma_pagamento where id_acerto = %2")
                     .arg(e)
                     .arg(p.idAcerto));
        });
        p.posta("N", true, p.ordem.lotes().first());
        EXPECT_EQ(sql(QStringLiteral("select string_agg(to_char(data, 'DD/MM/YYYY'), ',') "
                                     "  from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                          .arg(p.idAcerto)),
                  QString::fromLatin1(k.vencimento));
    }
}

// A posting sends each statement once: nothing it wrote is read or written again with the same
// values, the invoice's taxes are generated once after its items (of two species here).
TEST_F(SettlementPosting, EachStatementOfAPostingIsSentOnce)
{
    Pedido p;
    // the lot's prices for a second species
    exec(QStringLiteral(
             "insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, quantidade, "
             "  quantidade_acerto, peso, peso_liquido, valor_unitario_original, valor_unitario, id_especie_gado_nota) "
             "select nextval('zorva_pec.sq_lote_abate_preco'), id_lote_abate, tipo_peso, quantidade, "
             "  quantidade_acerto, peso, peso_liquido, valor_unitario_original, valor_unitario, 2 "
             "  from zorva_pec.lote_abate_preco where id_lote_abate = %1")
             .arg(p.ordem.lotes().first()));
    QStringList enviados;
    db().beforeExecute = [&](const QString &s, const QList<platform::db::BoundValue> &v) {
        QString k = s;
        for (const auto &b : v)
            k += QStringLiteral(" | ") + (b.isNull ? QStringLiteral("NULL") : QString::fromUtf8(b.text));
        enviados << k;
    };
    auto fim = qScopeGuard([] { db().beforeExecute = nullptr; });
    for (const char *modo : {"N", "A"}) {
        SCOPED_TRACE(modo);
        enviados.clear();
        p.posta(modo, true, p.ordem.lotes().first());
        QHash<QString, int> vezes;
        for (const QString &s : std::as_const(enviados))
            ++vezes[s];
        for (auto it = vezes.cbegin(); it != vezes.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().simplified().toStdString();
    }
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1")
                      .arg(p.nota())),
              QStringLiteral("2"));
    EXPECT_EQ(sql(QStringLiteral("select base_calculo from zorva_mat.tributacao_entrada "
                                 " where sequencial_nota_entrada = %1 and tipo_imposto = 1")
                      .arg(p.nota())),
              sql(QStringLiteral(
                      "select sum(valor_total) from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1")
                      .arg(p.nota())));
}

TEST_F(SettlementPosting, TaxesOfTheInvoiceAreGeneratedAgainAndUndoneExactly)
{
    PecuaristaDados juridica;
    juridica.tipoEntidade = QStringLiteral("J");
    Pedido p(true, juridica);
    p.posta("N", true, p.ordem.lotes().first());
    const qint64 seq = p.nota();
    const QString linhas =
        QStringLiteral("select string_agg(tipo_imposto || ':' || base_calculo || ':' || aliquota || ':' || "
                       "  imposto_creditado, ' ' order by tipo_imposto) from zorva_mat.tributacao_entrada "
                       " where sequencial_nota_entrada = %1")
            .arg(seq);
    // IRRF and CSLL withheld from a legal entity, no SENAR
    const QString gerados = sql(linhas);
    EXPECT_EQ(gerados, QStringLiteral("1:106380.00:0.0000:0.00 5:106380.00:1.5000:1595.70 7:106380.00:1.5000:1620.00 "
                                      "11:106380.00:1.0000:1063.80"));
    const QString gera = QStringLiteral("select zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(%1, %2)")
                             .arg(seq)
                             .arg(p.empresa.codigo());
    exec(gera);
    EXPECT_EQ(sql(linhas), gerados);
    exec(QStringLiteral("select zorva_mat.pkg_tributacao_entrada__desfaz_calculo_irrf_csll(%1)").arg(seq));
    EXPECT_EQ(sql(linhas), QStringLiteral("1:106380.00:0.0000:0.00 7:106380.00:1.5000:1620.00"));
    exec(gera);
    EXPECT_EQ(sql(linhas), gerados);
    // another company's invoice is refused
    EXPECT_THROW(
        exec(QStringLiteral("select zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(%1, 1)").arg(seq)),
        std::exception);
}

TEST_F(SettlementPosting, TheSecondSettlementOfTheWindowNeverTouchesTheFirstOnesInvoice)
{
    Pedido p;
    p.posta("N", true, p.ordem.lotes().first());
    const qint64 primeira = p.nota();
    const QString antes =
        sql(QStringLiteral("select n::text from zorva_mat.nota_entrada n where sequencial_nota_entrada = %1")
                .arg(primeira));
    // a second settlement of the same order, without invoice; the window still holds the first's
    const Acerto outro(p.ordem, {.aliquotaFunrural = QStringLiteral("0"), .data = QDate::currentDate(), .comLotes = false});
    const qint64 segunda = outro.id();
    p.idAcerto = segunda;
    p.posta("D", true);
    p.idAcerto = p.acerto->id();
    EXPECT_EQ(sql(QStringLiteral("select n::text from zorva_mat.nota_entrada n where sequencial_nota_entrada = %1")
                      .arg(primeira)),
              antes);
    EXPECT_EQ(
        sql(QStringLiteral("select coalesce(sequencial_nota_entrada, 0) from zorva_pec.acerto where id_acerto = %1")
                .arg(segunda)),
        QStringLiteral("0"));
}

TEST_F(SettlementPosting, AddingALotCreatesTheInvoice)
{
    Pedido p(false);
    EXPECT_EQ(p.adicionaLote(), QString());
    const qint64 seq = p.nota();
    ASSERT_GT(seq, 0);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1")
                      .arg(seq)),
              QStringLiteral("1"));
    EXPECT_EQ(p.acertoSql("valor_bruto") + u'/' +
                  sql(QStringLiteral("select valor_total from zorva_mat.nota_entrada "
                                     " where sequencial_nota_entrada = %1")
                          .arg(seq)),
              QStringLiteral("105570.00/105570.00"));
}

// Two clerks post the same settlement that has no invoice yet, each on a session of its own: at the
// same moment (the second waits for the first's lock on the settlement, then reads it), or the
// second from a window read before the first posted. The second is refused and told why; the
// settlement has one invoice.
TEST_F(SettlementPosting, TwoClerksPostingOneSettlementMakeOneInvoice)
{
    for (const bool aoMesmoTempo : {true, false}) {
        SCOPED_TRACE(aoMesmoTempo ? "at the same moment" : "from a window read before");
        Pedido p;
        PGconn *c = TestDatabase::instance().openHostSession();
        auto fecha = qScopeGuard([c] { PQfinish(c); });
        platform::db::Database outro(QStringLiteral("SegundoFaturista"));
        outro.attach(c);
        postagem_acerto::Entrada e = Pedido::formulario();
        e.idAcerto = p.idAcerto;
        e.modo = QStringLiteral("N");
        e.gerandoAcerto = true;
        e.numeroLote = p.ordem.lotes().first();
        e.notaLida = 0; // both windows read the settlement without an invoice
        QString mensagem;
        bool postou = false;
        const auto segundo = [&] {
            try {
                platform::db::Transaction t(outro);
                postagem_acerto::Posta(outro, e);
                t.commit();
                postou = true;
            } catch (const erros_postagem::AcertoAlterado &x) {
                mensagem = x.message();
            } catch (const std::exception &x) {
                mensagem = QString::fromUtf8(x.what());
            }
        };
        {
            platform::db::Transaction t(db());
            postagem_acerto::Posta(db(), e);
            if (aoMesmoTempo) {
                std::thread clerk(segundo);
                EXPECT_TRUE(aguardaBloqueio(PQbackendPID(c)));
                t.commit();
                clerk.join();
            } else {
                t.commit();
                segundo();
            }
        }
        EXPECT_FALSE(postou);
        EXPECT_TRUE(mensagem.startsWith(QStringLiteral("O acerto %1 foi alterado por outro usuário").arg(p.idAcerto)))
            << mensagem.toStdString();
        EXPECT_EQ(notasDoAcerto(p.idAcerto), QStringLiteral("1"));
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_mat.nota_entrada where codigo_empresa = %1")
                          .arg(p.empresa.codigo())),
                  QStringLiteral("1"));
    }
}

// The invoice number is the posting's last step: while the items of a new invoice are written, the
// series it is numbered in is free for the other clerks; the invoice then gets the next number.
TEST_F(SettlementPosting, TheInvoiceNumberIsTakenLastSoTheSeriesStaysFreeMeanwhile)
{
    Pedido p;
    const QString e = QString::number(p.empresa.codigo());
    const QString antes =
        sql(QStringLiteral("select coalesce(calculo_faturamento, '') from zorva.config_zorva limit 1"));
    auto restaura = qScopeGuard([&] {
        exec(QStringLiteral("update zorva.config_zorva set calculo_faturamento = nullif('%1', '')").arg(antes));
    });
    // billing by METODO_C without NF-e: the cattle series 5, numbered on; one number taken already
    exec(QStringLiteral("update zorva.config_zorva set calculo_faturamento = 'METODO_C';"
                        "update zorva_pec.parametros set serie = '5' where codigo_empresa = %1;"
                        "update zorva_ven.parametros set utiliza_nfe = 0 where codigo_empresa = %1;"
                        "select zorva_pec.pkg_acerto__proximo_numero_nf(%1, 0, 0)")
             .arg(e));
    const qint64 ultimo = sql(QStringLiteral("select ultimo from zorva.numeracao_serie where serie = 'NOTA_ENTRADA' "
                                             "   and chave = array['%1', 'NF', '5']")
                                  .arg(e))
                              .toLongLong();
    bool viuItens = false, serieLivre = false;
    db().beforeExecute = [&](const QString &texto, const QList<platform::db::BoundValue> &) {
        if (viuItens || !texto.contains(QLatin1String("INTO /*PRG# 3321*/ zorva_pec.item_especie_nota")))
            return;
        viuItens = true;
        try {
            exec(QStringLiteral("select 1 from zorva.numeracao_serie where serie = 'NOTA_ENTRADA' "
                                "   and chave = array['%1', 'NF', '5'] for update nowait")
                     .arg(e));
            serieLivre = true;
        } catch (const std::exception &) {
        }
    };
    p.posta("N", true, p.ordem.lotes().first());
    db().beforeExecute = nullptr;
    EXPECT_TRUE(viuItens);
    EXPECT_TRUE(serieLivre) << "the series was locked while the items were written";
    EXPECT_EQ(sql(QStringLiteral(
                      "select n.nota_entrada || '/' || f.numero_nota || '/' || n.serie from zorva_mat.nota_entrada n "
                      "  join zorva_pec.acerto_nota_fiscal f on f.sequencial_nota_entrada = n.sequencial_nota_entrada "
                      " where n.sequencial_nota_entrada = %1")
                      .arg(p.nota())),
              QStringLiteral("%1/%1/5").arg(ultimo + 1));
}

// A lot whose price rows never had their settled heads filled in is settled nowhere: the lot action
// refuses it with its own message, and with the column empty the settlement's computation and its
// invoice items both count no settled head.
TEST_F(SettlementPosting, ALotWithoutSettledHeadsIsRefusedAndCountsNoneSettled)
{
    Pedido p(false);
    const qint64 lote = p.ordem.lotes().first();
    exec(QStringLiteral("update zorva_pec.lote_abate_preco set quantidade_acerto = null where id_lote_abate = %1")
             .arg(lote));
    const QString antes = retrato();
    EXPECT_EQ(
        p.adicionaLote(),
        QString(precos_lote::kPrecosSemCabecasAcertadas)
            .arg(sql(
                QStringLiteral("select numero_lote from zorva_pec.lote_abate where id_lote_abate = %1").arg(lote))));
    EXPECT_EQ(retrato(), antes);

    calculo_acerto::Entrada s;
    s.idLoteAbate = lote;
    s.idAcerto = p.idAcerto;
    s.codigoEmpresa = p.empresa.codigo();
    s.aliquotaFunrural = Currency::fromText(QStringLiteral("1.5"));
    s.situacao = 1;
    s.uf = QStringLiteral("MS");
    s.quantidadeItem = 1;
    calculo_itens_nota::Entrada i;
    i.idAcerto = p.idAcerto;
    i.idLoteAbate = lote;
    i.codigoEmpresa = p.empresa.codigo();
    i.situacao = 1;
    i.destacaFunrural = 1;
    i.uf = QStringLiteral("MS");
    EXPECT_EQ(calculo_acerto::CalculaSubTotal(db(), s).subtotalNota, Currency());
    EXPECT_TRUE(calculo_itens_nota::CalculaItensNota(db(), i).isEmpty());
    // settled: both count them
    exec(QStringLiteral("update zorva_pec.lote_abate_preco set quantidade_acerto = quantidade where id_lote_abate = %1")
             .arg(lote));
    EXPECT_GT(calculo_acerto::CalculaSubTotal(db(), s).subtotalNota, Currency());
    EXPECT_FALSE(calculo_itens_nota::CalculaItensNota(db(), i).isEmpty());
}

namespace {

// The add-lot action with its posting, stopped at each of its statements in turn, in mode "N"
// (the first lot of a settlement) and in mode "A" (a second lot on its invoice). `interrompe`
// stops statement `n` of the action on connection `c`. Every run must leave the tables as before
// the action, or as before without the settlement's whole invoice; `mensagem` checks what the
// clerk reads.
//
// The statements are taken in strides (`primeiro`, `primeiro + passo`, ...), so that the runs of
// one mode spread over several tests, each on a database of its own.
void interrompeCadaComando(bool segundoLote, int primeiro, int passo,
                           const std::function<void(int n, PGconn *c, int &contador)> &interrompe, bool conexaoPropria,
                           const std::function<void(const QString &mensagem, int n)> &verificaMensagem)
{
    {
        SCOPED_TRACE(segundoLote ? "mode A" : "mode N");
        std::unique_ptr<Pedido> p;
        QString antes, semNota;
        const auto prepara = [&] {
            p.reset();
            p = std::make_unique<Pedido>(false, PecuaristaDados{}, 2);
            if (segundoLote) {
                ASSERT_EQ(p->adicionaLote(), QString());
            }
            antes = retrato();
            semNota = segundoLote ? retratoSemNota(p->idAcerto) : antes;
        };
        prepara();
        int comandos = 0;
        for (int n = primeiro;; n += passo) {
            // the action on a session of its own when that session is to be lost
            PGconn *c =
                conexaoPropria ? TestDatabase::instance().openHostSession() : TestDatabase::instance().hostSession();
            if (conexaoPropria)
                db().attach(c);
            int contador = 0;
            db().beforeExecute = [&](const QString &, const QList<platform::db::BoundValue> &) {
                interrompe(n, c, contador);
            };
            const QString mensagem = p->adicionaLote(segundoLote ? 1 : 0);
            db().beforeExecute = nullptr;
            if (conexaoPropria) {
                db().attach(TestDatabase::instance().hostSession());
                PQfinish(c);
            }
            if (contador < n) { // the action ran to its end
                comandos = contador;
                EXPECT_EQ(mensagem, QString());
                break;
            }
            const QString depois = retrato();
            if (depois == antes || depois == semNota) {
                verificaMensagem(mensagem, n);
                if (depois != antes)
                    prepara(); // the invoice is gone: the next run starts again from an invoice
                continue;
            }
            // Otherwise the action went through whole: a failure after it committed.
            EXPECT_EQ(
                sql(QStringLiteral(
                        "select (a.sequencial_nota_entrada is not null) "
                        "   and exists (select 1 from zorva_pec.item_especie_nota i where i.sequencial_nota_entrada = a.sequencial_nota_entrada) "
                        "   and exists (select 1 from zorva_mat.tributacao_entrada t where t.sequencial_nota_entrada = a.sequencial_nota_entrada) "
                        "   and exists (select 1 from zorva_pec.acerto_nota_fiscal f where f.sequencial_nota_entrada = a.sequencial_nota_entrada "
                        "                  and f.tipo_nota = 'F') "
                        "   and exists (select 1 from zorva_mat.nota_entrada n join zorva_nfe.nota_fiscal nf on nf.id_nota_fiscal = n.id_nota_fiscal "
                        "                where n.sequencial_nota_entrada = a.sequencial_nota_entrada) "
                        "   and (select count(*) from zorva_pec.acerto_lote l where l.id_acerto = a.id_acerto) = %2 "
                        "  from zorva_pec.acerto a where a.id_acerto = %1")
                        .arg(p->idAcerto)
                        .arg(segundoLote ? 2 : 1)),
                QStringLiteral("t"))
                << "statement " << n << ": " << mensagem.toStdString();
            prepara();
        }
        EXPECT_GT(comandos, 10);
    }
}

} // namespace

// Mode (N: the first lot, A: a second one) and the first statement of the stride.
class SettlementPostingInterrupted : public SettlementPosting,
                                     public testing::WithParamInterface<std::tuple<bool, int>> {
protected:
    static constexpr int kPasso = 6;
    bool segundoLote() const { return std::get<0>(GetParam()); }
    int primeiro() const { return std::get<1>(GetParam()); }
};

TEST_P(SettlementPostingInterrupted, AFailingStatementLeavesNoPartOfAnInvoice)
{
    interrompeCadaComando(
        segundoLote(), primeiro(), kPasso,
        [](int n, PGconn *, int &contador) {
            if (++contador == n)
                throw platform::DatabaseError(QStringLiteral("falha simulada"), QStringLiteral("XX000"));
        },
        false,
        [](const QString &mensagem, int n) {
            // a failure before the computation reaches the clerk as it is; from the computation on,
            // under the action's message
            EXPECT_TRUE(
                mensagem == QStringLiteral("falha simulada") ||
                mensagem.startsWith(QStringLiteral("Problemas ao gerar o Acerto, por favor exclua o acerto e refaça o "
                                                   "processo.\rErro: ")))
                << "statement " << n << ": " << mensagem.toStdString();
        });
}

TEST_P(SettlementPostingInterrupted, ALostConnectionLeavesNoPartOfAnInvoice)
{
    interrompeCadaComando(
        segundoLote(), primeiro(), kPasso,
        [](int n, PGconn *c, int &contador) {
            if (++contador == n)
                exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(PQbackendPID(c)));
        },
        true, [](const QString &mensagem, int n) { EXPECT_FALSE(mensagem.isEmpty()) << "statement " << n; });
}

INSTANTIATE_TEST_SUITE_P(EveryStatement, SettlementPostingInterrupted,
                         testing::Combine(testing::Bool(), testing::Range(1, 7)),
                         [](const testing::TestParamInfo<std::tuple<bool, int>> &info) {
                             return std::string(std::get<0>(info.param) ? "ModeA" : "ModeN") + "_From" +
                                    std::to_string(std::get<1>(info.param));
                         });
