// The builders of business rows: a chain a window can work on, with the values its defaults
// promise, gone with everything hanging on it when the builders go.
#include "Builders.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QString valor(const QString &sql)
{
    return TestDatabase::instance().scalar(sql, true); // as the clerk sees it
}

TEST(Builders, BuildAChainAndTakeEverythingHangingOnItAway)
{
    QString ids;
    {
        Empresa empresa;
        Pecuarista pecuarista;
        OrdemCompra ordem(empresa, pecuarista);
        Acerto acerto(ordem);
        NotaEntrada nota(acerto);
        ids = QStringLiteral("empresa=%1 entidade=%2 ordem=%3 acerto=%4 nota=%5")
                  .arg(empresa.codigo())
                  .arg(pecuarista.idEntidade())
                  .arg(ordem.id())
                  .arg(acerto.id())
                  .arg(nota.sequencial());

        // A received order of 20 heads at 18.5 arrobas and 300.00 each, with one lot of
        // 5,400 kg of carcass at 300.00 the arroba: 108,000.00, less 1.5 % of Funrural.
        EXPECT_EQ(valor(QStringLiteral("select situacao || ' ' || cabeca || ' ' || valor_total || ' ' || "
                                       "(data_liberacao_fat is not null) from zorva_pec.ordem_compra_gado "
                                       "where id_ordem_compra_gado = %1")
                            .arg(ordem.id())),
                  "RE 20 111000.00 true");
        EXPECT_EQ(ordem.lotes().size(), 1);
        EXPECT_EQ(valor(QStringLiteral("select valor_bruto || ' ' || valor_funrural || ' ' || valor_liquido || ' ' || "
                                       "sequencial_nota_entrada from zorva_pec.acerto where id_acerto = %1")
                            .arg(acerto.id())),
                  QStringLiteral("108000.00 1620.00 106380.00 %1").arg(nota.sequencial()));
        EXPECT_EQ(valor(QStringLiteral("select f.id_entidade || ' ' || n.serie || ' ' || n.total_produtos "
                                       "from zorva_mat.nota_entrada n join zorva_mat.fornecedor f "
                                       "on f.codigo_fornecedor = n.codigo_fornecedor "
                                       "where n.sequencial_nota_entrada = %1")
                            .arg(nota.sequencial())),
                  QStringLiteral("%1 1 108000.00").arg(pecuarista.idEntidade()));

        // A row that a window under test adds to the order goes with it too.
        TestDatabase::instance().exec(
            QStringLiteral("insert into zorva_pec.acerto (id_acerto, id_ordem_compra_gado, id_propriedade_rural) "
                           "values (nextval('zorva_pec.sq_acerto'), %1, %2)")
                .arg(ordem.id())
                .arg(ordem.idPropriedadeRural()),
            true);
    }
    SCOPED_TRACE(ids.toStdString());
    const QStringList restos = {
        QStringLiteral("select count(*) from zorva_fis.empresa where codigo_empresa > 9000"),
        QStringLiteral("select count(*) from zorva_pec.parametros where codigo_empresa > 9000"),
        QStringLiteral("select count(*) from zorva_ven.entidade where nome = 'Pecuarista de Teste'"),
        QStringLiteral("select count(*) from zorva_pec.propriedade_rural where descricao = 'Fazenda de Teste'"),
        QStringLiteral("select count(*) from zorva_pec.ordem_compra_gado where codigo_empresa > 9000"),
        QStringLiteral(
            "select count(*) from zorva_pec.lote_abate l where not exists "
            "(select 1 from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = l.id_ordem_compra_gado)"),
        QStringLiteral("select count(*) from zorva_mat.nota_entrada where codigo_empresa > 9000"),
    };
    for (const QString &sql : restos)
        EXPECT_EQ(TestDatabase::instance().scalar(sql), "0") << sql.toStdString();
}

TEST(Builders, DefaultsGiveWayToTheTestsOwnValues)
{
    EmpresaDados dadosEmpresa;
    dadosEmpresa.razaoSocial = QStringLiteral("Outra Empresa");
    dadosEmpresa.serie = QStringLiteral("3");
    dadosEmpresa.unidadeCompra = QStringLiteral("K");
    Empresa empresa(dadosEmpresa);

    PecuaristaDados dadosPecuarista;
    dadosPecuarista.nome = QStringLiteral("Agropecuária Teste S.A.");
    dadosPecuarista.tipoEntidade = QStringLiteral("J");
    dadosPecuarista.cpfCnpj = QStringLiteral("11.222.333/0001-81");
    Pecuarista pecuarista(dadosPecuarista);

    OrdemCompraDados dadosOrdem;
    dadosOrdem.situacao = QStringLiteral("AC");
    dadosOrdem.liberadaFaturamento = false;
    dadosOrdem.itens = {ItemOrdemDados{1, 10}, ItemOrdemDados{2, 5}};
    dadosOrdem.lotes = {LoteDados{1, 10, QStringLiteral("1000.000"), QStringLiteral("20.000000")},
                        LoteDados{2, 5, QStringLiteral("500.000"), QStringLiteral("18.000000")}};
    OrdemCompra ordem(empresa, pecuarista, dadosOrdem);

    AcertoDados dadosAcerto;
    dadosAcerto.valorAdiantamento = QStringLiteral("1000.00");
    Acerto acerto(ordem, dadosAcerto);

    NotaEntradaDados dadosNota;
    dadosNota.numero = 4521;
    NotaEntrada nota(acerto, dadosNota);

    EXPECT_EQ(ordem.lotes().size(), 2);
    EXPECT_EQ(valor(QStringLiteral("select situacao || ' ' || cabeca || ' ' || (data_liberacao_fat is null) "
                                   "from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %1")
                        .arg(ordem.id())),
              "AC 15 true");
    // by the kilogram: 1,000 x 20.00 + 500 x 18.00 = 29,000.00; less 435.00 and the advance
    EXPECT_EQ(
        valor(QStringLiteral("select valor_bruto || ' ' || valor_liquido from zorva_pec.acerto where id_acerto = %1")
                  .arg(acerto.id())),
        "29000.00 27565.00");
    EXPECT_EQ(valor(QStringLiteral("select nota_entrada || ' ' || serie from zorva_mat.nota_entrada "
                                   "where sequencial_nota_entrada = %1")
                        .arg(nota.sequencial())),
              "4521 3");
}

} // namespace
