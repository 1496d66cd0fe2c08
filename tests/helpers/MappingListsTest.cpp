// The traceability mapping lists: built when the library loads, looked up by dataset column,
// freed with their items at unload.
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_MapeamentoECOTRACE.h"

#include <gtest/gtest.h>

namespace {

QString resumo(const TListaMapeamento &l, int i)
{
    const TDeDadosParaJSON *item = l.Objects(i);
    return l.Strings(i) + u'>' + item->NomeColunaAPI() + u'>' + QString::number(int(item->TipoDoCampoJSON()));
}

TEST(MappingLists, BuiltAtLoadInOrder)
{
    testing_support::attachLibrary(); // the load block runs the unit initializations
    struct {
        const TListaMapeamento *lista;
        int itens;
        QString primeiro, ultimo;
    } casos[] = {
        {ListaEscalaAbateECOTRACE, 36, "NUMERO_ORDEM_PRODUCAO>nr_op>0", "NUMERO_MONITORAMENTO_TAC>id_monitoramento>0"},
        {ListaNotasProdutorECOTRACE, 3, "CHAVE_ACESSO>chave>0", "SERIE>serie>0"},
        {ListaClassificacaoCarcacaECOTRACE, 23, "id_acabamento>in_id_acabamento>2", "cod_barra_ind>in_cod_barra_ind>0"},
        {ListaPesagemLoteECOTRACE, 5, "DATA_ABATE>in_dt_abate>4", "ID_LOTE_ECOTRACE>in_nr_lote_abate>0"},
        {ListaPesagemECOTRACE, 4, "DATA_ABATE>in_dt_abate>4", "PESO>in_peso>1"},
        {ListaCarcacaLoteECOTRACE, 4, "DATA_ABATE>in_dt_abate>4", "ID_LOTE_ECOTRACE>in_nr_lote_abate>0"},
        {ListaFornecedorLoteECOTRACE, 8, "data_abate>v_dt_abate>4", "id_escala_abate>v_nr_escala_abate>2"},
        {ListaLadoCarcacaECOTRACE, 4, "dt_abate>in_dt_abate>4", "nr_lado>in_nr_lado>2"},
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(c.lista);
        ASSERT_EQ(c.lista->Count(), c.itens) << qPrintable(c.primeiro);
        EXPECT_EQ(resumo(*c.lista, 0), c.primeiro);
        EXPECT_EQ(resumo(*c.lista, c.itens - 1), c.ultimo);
    }

    // the blank column marks service fields no column feeds: the first one wins
    const TDeDadosParaJSON *branco = ListaEscalaAbateECOTRACE->Busca(QStringLiteral(" "));
    ASSERT_TRUE(branco);
    EXPECT_EQ(branco->NomeColunaAPI(), "faz_num_lar_lau");
    EXPECT_EQ(ListaEscalaAbateECOTRACE->Busca(QStringLiteral("DATA_NASCIMENTO_FORNECEDOR"))->NomeColunaAPI(),
              "prod_dt_nascimento");
    EXPECT_EQ(ListaClassificacaoCarcacaECOTRACE->Busca(QStringLiteral("id_destino_mercado"))->TipoDoCampoJSON(),
              TJSONTipoCampo::tpNumeric);
    EXPECT_EQ(ListaEscalaAbateECOTRACE->Busca(QStringLiteral("NAO_EXISTE")), nullptr);
    EXPECT_EQ(ListaEscalaAbateECOTRACE->Busca(QString()), nullptr);
}

TEST(MappingLists, FreedAtUnloadAndBuiltAgain)
{
    LiberaListasECOTRACE();
    EXPECT_EQ(ListaEscalaAbateECOTRACE, nullptr);
    EXPECT_EQ(ListaLadoCarcacaECOTRACE, nullptr);
    LiberaListasECOTRACE(); // nothing left to free
    CriaListasECOTRACE();
    ASSERT_TRUE(ListaNotasProdutorECOTRACE);
    EXPECT_EQ(ListaNotasProdutorECOTRACE->Count(), 3);
}

TEST(MappingLists, ItemKeepsWhatItWasGivenAndItsSetters)
{
    TDeDadosParaJSON item(QStringLiteral("VALOR"), QStringLiteral("TituloValor"), TJSONTipoCampo::tpMoney);
    EXPECT_EQ(item.NomeColunaDataSet(), "VALOR");
    item.SetNomeColunaDataSet(QString());
    item.SetNomeColunaAPI(QStringLiteral("x"));
    item.SetTipoDoCampoJSON(TJSONTipoCampo::tpDateTime);
    EXPECT_EQ(item.NomeColunaDataSet(), "");
    EXPECT_EQ(item.NomeColunaAPI(), "x");
    EXPECT_EQ(int(item.TipoDoCampoJSON()), 5);
}

} // namespace
