// The return invoices of a settlement's returned animals, through their service: both invoices of a
// natural person (only the outgoing one for a legal entity or a company that sums its returns),
// their items by unit and kind with the tax data of the settlement's own entry items, their
// regeneration under the same numbers, the outgoing numbering's branches, and a failing step that
// leaves nothing.
#include "DevolucaoAcerto.h"
#include "Fixtures.h"
#include "QStringPrinter.h"
#include "db/Database.h"
#include "db/Transaction.h"

using namespace settlement_test;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
using testing_support::PecuaristaDados;

namespace {

constexpr qint64 kEspecie = 990201, kGrupo = 990201;

class ReturnInvoicesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        sql(QStringLiteral(
                "insert into zorva_pec.grupo_especie (id_grupo_especie, descricao, id_classificacao_fiscal) values "
                "(%1, 'BOVINOS TESTE', 77) on conflict do nothing;"
                "insert into zorva_pec.especie_gado (id_especie_gado, descricao, sexo, ativo, id_grupo_especie) "
                "values "
                "(%2, 'NOVILHA TESTE', 'F', 1, %1) on conflict do nothing;"
                "update zorva_pec.parametros set categoria_devolucao_entrada = 6, categoria_devolucao_saida = 1, "
                "  natureza_dev_dentro_estado = 1202, natureza_dev_fora_estado = 2202, "
                "  unidade_medida_nota_entrada = 'CB', soma_devolucao_nota_entrada = 0, "
                "  finalidade_emissao_dev_valor = 4 where codigo_empresa = %3;"
                "insert into zorva_ven.parametros (codigo_empresa) values (%3) on conflict do nothing;"
                "update zorva_ven.parametros set especie_dev_materia_prima = 'NFe', serie_dev_materia_prima = '7', "
                "  serie_materia_prima = '1', especie_materia_prima = 'NFe', controla_numeracao_nota = 1, "
                "  utiliza_nfe = 0 where codigo_empresa = %3")
                .arg(n(kGrupo), n(kEspecie), n(empresa.codigo())));
    }

    void linha(const char *tipo, const char *quantidade, const char *unitario, const char *total = "0") const
    {
        sql(QStringLiteral("insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, id_especie_gado, "
                           "tipo, quantidade, valor_unitario, valor_total) values "
                           "(nextval('zorva_pec.sq_acerto_devolucao'), %1, %2, '%3', %4, %5, %6)")
                .arg(n(acerto.id()), n(kEspecie), QLatin1String(tipo), QLatin1String(quantidade),
                     QLatin1String(unitario), QLatin1String(total)));
    }

    devolucao_acerto::Resultado gera(const QString &numeroProdutor = {}, const QString &serieProdutor = {})
    {
        devolucao_acerto::Entrada e;
        e.idAcerto = acerto.id();
        e.codigoEmpresa = empresa.codigo();
        e.dataEmissao = QDate(2026, 5, 10);
        e.dataEntrada = QDate(2026, 5, 9);
        e.numeroNotaProdutor = numeroProdutor;
        e.serieNotaProdutor = serieProdutor;
        platform::db::Transaction t(db());
        const devolucao_acerto::Resultado r = devolucao_acerto::Gera(db(), e);
        t.commit();
        return r;
    }

    QString saida(const char *colunas) const
    {
        return scalar(QStringLiteral("select concat_ws('/', %1) from zorva_mat.nota_saida ns join zorva_pec.acerto a "
                                     "on a.seq_nota_saida_devolucao = ns.sequencial_nota_saida where a.id_acerto = %2")
                          .arg(QLatin1String(colunas), n(acerto.id())));
    }

    QString itensSaida(const char *colunas) const
    {
        return scalar(
            QStringLiteral("select string_agg(concat_ws('/', %1), ',' order by i.sequencial_item_nota_servico) "
                           "from zorva_mat.item_nota_servico i join zorva_pec.acerto a "
                           "on a.seq_nota_saida_devolucao = i.sequencial_nota_saida where a.id_acerto = %2")
                .arg(QLatin1String(colunas), n(acerto.id())));
    }

    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
};

} // namespace

// A natural person's 3 + 2 heads: an entry return and an outgoing return of 5 volumes, each with
// two items carrying the tax data of the settlement's own entry item (PIS/COFINS under METODO_B,
// unrounded), the abatement on the payment lines; a changed line regenerates both under the same
// numbers with new totals and items.
TEST_F(ReturnInvoicesTest, ANaturalPersonsReturnGetsBothInvoicesAndKeepsTheirNumbers)
{
    qint64 seq = 0;
    notasAcerto.nova(acerto.id(), QStringLiteral("5000.00"), QStringLiteral("D"), &seq);
    sql(QStringLiteral("update zorva_pec.acerto_nota_fiscal set tipo_nota = 'F' where sequencial_nota_entrada = %1;"
                       "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
                       "id_especie_gado, codigo_situacao_tributaria, situacao_tributaria_icms, aliquota_icms, "
                       "situacao_tributaria_pis, aliquota_percentual_pis, aliquota_percentual_cofins) values "
                       "(nextval('zorva_pec.sq_item_especie_nota'), %1, %2, '090', '90', 12, '50', 1.65, 7.6)")
            .arg(n(seq), n(kEspecie)));
    const auto linhaAPagar = linhaPagamento(acerto.id(), seq, 9901, QStringLiteral("5000.00"));
    testing_support::Configuracao metodo("metodo_pis_cofins", QStringLiteral("'METODO_B'"));
    linha("C", "3", "100.333333");
    linha("C", "2", "100");
    const devolucao_acerto::Resultado r = gera();
    ASSERT_NE(r.notaEntrada, 0);
    ASSERT_NE(r.notaSaida, 0);
    EXPECT_EQ(r.total, platform::Currency::fromText(QStringLiteral("501.00")));
    const QString numero = saida("ns.especie, ns.serie, ns.nota_saida");
    EXPECT_EQ(saida("ns.valor_total, ns.quantidade_volumes, ns.situacao, ns.especie_volumes, ns.origem"),
              QStringLiteral("501.00/5/G/BOVINOS TESTE/M"));
    EXPECT_EQ(itensSaida("i.quantidade, i.peso, i.valor_total, i.codigo_unidade_medida, i.icms, "
                         "i.situacao_tributaria_pis, i.tipo, i.tipo_devolucao"),
              QStringLiteral("3.000/0.000/301.00/CB/12.0000/49/P/C,2.000/0.000/200.00/CB/12.0000/49/P/C"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(concat_ws('/', valor_total_item, codigo_unidade_medida, "
                                    "codigo_situacao_tributaria, valor_pis_nfe, id_classificacao_fiscal), ',' "
                                    "order by id_item_descricao_nota) from zorva_pec.item_descricao_nota "
                                    "where sequencial_nota_entrada = %1")
                         .arg(n(r.notaEntrada))),
              QStringLiteral("301.00/CB/090/4.96650000/77,200.00/CB/090/3.30000000/77"));
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('/', tipo, origem, valor_total) from zorva_mat.nota_entrada "
                                    "where sequencial_nota_entrada = %1")
                         .arg(n(r.notaEntrada))),
              QStringLiteral("D/F/501.00"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(valor_abatimento_dev::text, ',') from "
                                    "zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("501.00"));

    sql(QStringLiteral("update zorva_pec.acerto_devolucao set quantidade = 4 where id_acerto = %1 and quantidade = 2")
            .arg(n(acerto.id())));
    const devolucao_acerto::Resultado outra = gera();
    EXPECT_EQ(outra.notaSaida, r.notaSaida);
    EXPECT_EQ(outra.notaEntrada, r.notaEntrada);
    EXPECT_EQ(saida("ns.especie, ns.serie, ns.nota_saida"), numero) << "same number and series";
    EXPECT_EQ(saida("ns.valor_total, ns.quantidade_volumes"), QStringLiteral("701.00/7"));
    EXPECT_EQ(itensSaida("i.quantidade"), QStringLiteral("3.000,4.000")) << "the items made again";
}

// The edge cases of the outgoing invoice: a legal entity's value returned (only the outgoing
// invoice, no property with recipient 'P', 0 volumes, unit "UN", the value as total, the purpose
// and the body text naming the producer invoice), a unit "KG" (weights, volumes left empty) and a
// company that sums the returns (no entry return, the abatement still).
TEST_F(ReturnInvoicesTest, OutgoingInvoiceByKindOfSettlementAndUnit)
{
    {
        SCOPED_TRACE("legal entity, value returned");
        sql(QStringLiteral(
                "update zorva_pec.acerto set acerto_pessoa_juridica = 1 where id_acerto = %1;"
                "update zorva_pec.parametros set destinatario_nf_devolucao_pj = 'P' where codigo_empresa = %2;"
                "insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
                "id_propriedade_rural, numero_nota_fiscal_produtor, serie, data_emissao, complemento) values "
                "(nextval('zorva_pec.sq_nota_fiscal_produtor'), %3, %4, 123, '1', '2024-03-05', 0)")
                .arg(n(acerto.id()), n(empresa.codigo()), n(ordem.id()), n(pecuarista.idPropriedadeRural())));
        linha("V", "0", "0", "500.00");
        const devolucao_acerto::Resultado r = gera(QStringLiteral("123"), QStringLiteral("1"));
        EXPECT_EQ(r.notaEntrada, 0);
        EXPECT_EQ(saida("coalesce(ns.id_propriedade_rural::text, '-'), ns.quantidade_volumes, ns.finalidade_emissao, "
                        "ns.observacoes_corpo, ns.valor_total"),
                  QStringLiteral("-/0/4/DEVOLUCAO DE VALOR REF. NF. 123 DO DIA 05/03/24/500.00"));
        EXPECT_EQ(itensSaida("i.codigo_unidade_medida, i.valor_total, i.tipo_devolucao"),
                  QStringLiteral("UN/500.00/V"));
        sql(QStringLiteral("delete from zorva_pec.acerto_devolucao where id_acerto = %1;"
                           "delete from zorva_mat.item_nota_servico where sequencial_nota_saida = %2;"
                           "update zorva_pec.acerto set acerto_pessoa_juridica = 0, seq_nota_saida_devolucao = null "
                           "where id_acerto = %1")
                .arg(n(acerto.id()), n(r.notaSaida)));
    }
    {
        SCOPED_TRACE("unit KG, a company that sums its returns");
        sql(QStringLiteral("update zorva_pec.parametros set unidade_medida_nota_entrada = 'KG', "
                           "soma_devolucao_nota_entrada = 1 where codigo_empresa = %1")
                .arg(n(empresa.codigo())));
        const auto linhaAPagar = linhaPagamento(acerto.id(), 0, 9901, QStringLiteral("100.00"));
        linha("C", "450", "10");
        const devolucao_acerto::Resultado r = gera();
        EXPECT_EQ(r.notaEntrada, 0) << "the returns go into the settlement's own invoice";
        EXPECT_EQ(saida("coalesce(ns.quantidade_volumes::text, '-'), coalesce(ns.especie_volumes, '-')"),
                  QStringLiteral("-/-"));
        EXPECT_EQ(itensSaida("i.quantidade, i.peso, i.codigo_unidade_medida, coalesce(i.icms, 0)"),
                  QStringLiteral("0.000/450.000/KG/0.0000"))
            << "no entry item: empty codes, zero rates";
        EXPECT_EQ(scalar(QStringLiteral("select valor_abatimento_dev from zorva_pec.acerto_forma_pagamento "
                                        "where id_acerto = %1")
                             .arg(n(acerto.id()))),
                  QStringLiteral("4500.00"));
    }
}

// The outgoing number: by its own species and series after the greatest stored (999999 is followed
// by 1000001, numbers ending in six zeros skipped), the invoice's key under METODO_A, and the NF-e
// number only in NF-e production (asking for it elsewhere would take a number of the series).
TEST_F(ReturnInvoicesTest, OutgoingNumbersFollowTheirBranch)
{
    sql(QStringLiteral("insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, especie, serie, "
                       "nota_saida) values (nextval('zorva_mat.sq_nota_saida'), %1, 'NFe', '7', 999999)")
            .arg(n(empresa.codigo())));
    testing_support::Configuracao calculo("calculo_faturamento", QStringLiteral("'METODO_C'"));
    devolucao_acerto::Entrada e;
    e.idAcerto = acerto.id();
    e.codigoEmpresa = empresa.codigo();
    const auto numero = [&](qint64 chave) {
        platform::db::Transaction t(db());
        return devolucao_acerto::ProximoNumeroNFSaida(db(), e, chave).numero; // rolled back
    };
    EXPECT_EQ(numero(5), 1000001);
    {
        platform::db::Transaction t(db());
        {
            testing_support::Configuracao metodo("calculo_faturamento", QStringLiteral("'METODO_A'"));
            EXPECT_EQ(devolucao_acerto::ProximoNumeroNFSaida(db(), e, 5).numero, 5);
        }
        EXPECT_EQ(devolucao_acerto::ProximoNumeroNFSaida(db(), e, 6).numero, 1000001)
            << "the key's number took nothing of the series";
    }
    sql(QStringLiteral("update zorva_ven.parametros set utiliza_nfe = 1, identificacao_ambiente_nfe = 2 "
                       "where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    EXPECT_EQ(numero(5), 1000001) << "homologation: the own numbering";
    sql(QStringLiteral("update zorva_ven.parametros set identificacao_ambiente_nfe = 1 where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    EXPECT_EQ(numero(5), 1000001) << "production: the NF-e number of returns";
    sql(QStringLiteral("update zorva_ven.parametros set utiliza_nfe = 0, controla_numeracao_nota = 0 "
                       "where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    const testing_support::NotaEntradaAvulsa faturada(
        empresa, pecuarista,
        {.numero = 41, .especie = QStringLiteral("NF"), .serie = QStringLiteral("3"), .comTributacao = false});
    EXPECT_EQ(numero(5), 42) << "no control: after the greatest 'NF' outgoing or billed entry invoice of the company";
}

// A failing step of the outgoing invoice: its message, and nothing of either invoice is left.
TEST_F(ReturnInvoicesTest, AFailingStepLeavesNoReturnInvoice)
{
    linha("C", "2", "100");
    db().beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
        if (texto.contains(QLatin1String("gera_tributacao_devolucao_gado")))
            throw platform::DatabaseError(QStringLiteral("falha provocada"));
    };
    try {
        gera();
        ADD_FAILURE() << "no failure";
    } catch (const platform::DatabaseError &erro) {
        EXPECT_EQ(erro.message(), QStringLiteral("Erro ao gerar a Nota de Saída: \rfalha provocada"));
    }
    db().beforeExecute = nullptr;
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('/', coalesce(seq_nota_entrada_devolucao::text, '-'), "
                                    "coalesce(seq_nota_saida_devolucao::text, '-')) from zorva_pec.acerto "
                                    "where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("-/-"));
}

// The demo settlements' return invoices, as the demo scripts write them, are what a generation
// makes of their returned lines: regenerated, they keep their numbers, totals, volumes, body text
// and items. Settlement 14 is a natural person's returned heads (both return invoices); the
// legal entity "Agropecuária Vale do Taboco Ltda" returns a value (only the outgoing invoice).
TEST(ReturnInvoicesDemoTest, TheDemoReturnInvoicesAreWhatTheGenerationMakes)
{
    testing_support::attachLibrary();
    struct Caso {
        const char *nome;
        QString acerto; // how the settlement is found
        bool entradaDevolucao;
    };
    const Caso casos[] = {
        {"natural person, heads returned", QStringLiteral("14"), true},
        {"legal entity, value returned",
         QStringLiteral("(select a.id_acerto from zorva_pec.acerto a "
                        "join zorva_pec.propriedade_rural p on p.id_propriedade_rural = a.id_propriedade_rural "
                        "join zorva_ven.entidade e on e.id_entidade = p.id_entidade "
                        "where e.cpf_cnpj = '62.417.338/0001-09')"),
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString consulta =
            QStringLiteral(
                "select concat_ws('|', ns.especie, ns.serie, ns.nota_saida, ns.valor_total, ns.quantidade_volumes, "
                "  ns.especie_volumes, ns.situacao, ns.codigo_cliente, coalesce(ns.id_propriedade_rural::text, '-'), "
                "  ns.finalidade_emissao, ns.observacoes_corpo, "
                "  (select string_agg(concat_ws('/', i.descricao, i.quantidade, i.peso, i.valor_unitario, "
                "     i.valor_total, i.codigo_unidade_medida, i.codigo_natureza_operacao, "
                "     i.codigo_situacao_tributaria, i.icms, i.tipo_devolucao), ',') from zorva_mat.item_nota_servico i "
                "    where i.sequencial_nota_saida = ns.sequencial_nota_saida), "
                "  coalesce(ne.especie, '-'), ne.serie, ne.nota_entrada, ne.valor_total, ne.tipo, ne.situacao, "
                "  (select string_agg(concat_ws('/', d.descricao, d.quantidade, d.valor_total_item, "
                "     d.codigo_unidade_medida, d.codigo_situacao_tributaria, d.id_classificacao_fiscal), ',') "
                "    from zorva_pec.item_descricao_nota d where d.sequencial_nota_entrada = ne.sequencial_nota_entrada), "
                "  (select string_agg(valor_abatimento_dev::text, ',') from zorva_pec.acerto_forma_pagamento "
                "    where id_acerto = a.id_acerto)) "
                "from zorva_pec.acerto a "
                "join zorva_mat.nota_saida ns on ns.sequencial_nota_saida = a.seq_nota_saida_devolucao "
                "left join zorva_mat.nota_entrada ne on ne.sequencial_nota_entrada = a.seq_nota_entrada_devolucao "
                "where a.id_acerto = %1")
                .arg(c.acerto);
        const QString antes = scalar(consulta);
        ASSERT_FALSE(antes.isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("select seq_nota_entrada_devolucao is not null from zorva_pec.acerto "
                                        "where id_acerto = %1")
                             .arg(c.acerto)),
                  c.entradaDevolucao ? QStringLiteral("t") : QStringLiteral("f"));
        devolucao_acerto::Entrada e;
        e.idAcerto = scalar(QStringLiteral("select %1").arg(c.acerto)).toLongLong();
        e.codigoEmpresa = scalar(QStringLiteral("select o.codigo_empresa from zorva_pec.acerto a "
                                                "join zorva_pec.ordem_compra_gado o "
                                                "on o.id_ordem_compra_gado = a.id_ordem_compra_gado "
                                                "where a.id_acerto = %1")
                                     .arg(c.acerto))
                              .toLongLong();
        e.numeroNotaProdutor = scalar(QStringLiteral("select nota_fiscal_produtor from zorva_pec.acerto "
                                                     "where id_acerto = %1")
                                          .arg(c.acerto));
        e.serieNotaProdutor = QStringLiteral("1");
        platform::db::Transaction t(db());
        const devolucao_acerto::Resultado r = devolucao_acerto::Gera(db(), e);
        t.commit();
        EXPECT_FALSE(r.semDevolucao);
        EXPECT_EQ(scalar(consulta), antes);
    }
}
