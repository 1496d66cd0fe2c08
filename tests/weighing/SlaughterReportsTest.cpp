// The slaughter-slip reports of a lot, laid out as the preview shows them and read back from their
// pages: layout H (bands, bounds, establishment, species order, the class summary), layout M
// (kilograms and arrobas, species tables, prices, rendering and sanitary heads, the logo read
// once) and layout N (farm and plant weights, yields, negotiation by unit, headings).
#include "Builders.h"
#include "OrdemCompraRomaneioAbate.h"
#include "RomaneioAbateLayoutH.h"
#include "TestDatabase.h"
#include "U_OrdemCompraDetalheRomaneioAbate.h"
#include "U_ZORVA.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/Report.h"
#include "ui/Form.h"

#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using namespace testing_support;
using platform::report::Document;
using platform::report::Page;

namespace {

// Sends the text in one call, so several statements may be joined with semicolons. Callers fill in
// the ids with QString::arg beforehand, and a marker such as %1 that occurs several times is
// replaced at each place.
void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// The texts of the items of one name, page after page (a framed text's box aside).
QStringList textos(const Document &d, const QString &nome)
{
    // Collects in page order, and within a page in the order itemsNamed gives. A name that printed
    // nothing yields an empty list, which is how the tests check that a band or label stayed out
    // of the report.
    QStringList out;
    for (const Page &p : d.pages)
        for (const auto *it : p.itemsNamed(nome))
            if (it->kind == platform::report::PageItem::Text)
                out << it->text();
    return out;
}

// Fixture of one company, rancher, order and lot per test, to which the test adds carcasses and
// prices before it opens a report. The order of the members matters: C++ builds them from top to
// bottom, so ordem finds empresa and pecuarista ready and lote can read the order's first lot.
// They are destroyed in reverse, the carcasses before the order they belong to.
class SlaughterReports : public testing::Test {
protected:
    // GoogleTest runs this once per test suite, and SlaughterReportN inherits it, so it can run
    // twice against the same database. The "on conflict do nothing" clauses make the second run
    // harmless. The species go in before the classes, which name them by id.
    static void SetUpTestSuite()
    {
        attachLibrary();
        // Species, classes, typifications and qualities of these tests (ids of their own).
        sql(QStringLiteral(
            "insert into zorva_pec.especie_gado (id_especie_gado, descricao, sexo) values (9101, 'VACAS', 'F'), "
            "(9102, 'TOROS', 'M'), (9103, 'Bufalos', 'M'), (9104, 'NOVILLOS', 'M') on conflict do nothing;"
            "insert into zorva_pec.classificacao_pesagem (id_classificacao_pesagem, codigo_empresa, id_especie_gado, "
            "descricao, peso_inicial, peso_final) values (9111, 1, 9101, 'Vaca aberta', 0, 1000), "
            "(9112, 1, 9102, 'Toro', 0, 999.98), (9113, 1, 9103, 'Bufalo', 0, 500), (9114, 1, 9104, 'Novillo', 0, 400) "
            "on conflict do nothing;"
            "insert into zorva_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, graxaria) values "
            "(9121, 'Normal T', 'NT', 0), (9122, 'Graxaria T', 'GT', 1) on conflict do nothing;"
            "insert into zorva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) values (9131, 'Boa T'), "
            "(9132, 'Fraca T') on conflict do nothing;"
            "insert into zorva_pec.tipificacao_carcaca (id_tipificacao_carcaca, descricao) values (9141, 'Convexa T') "
            "on conflict do nothing;"
            "insert into zorva_pec.idade (id_idade, descricao) values (9151, 'Jovem T') on conflict do nothing;"));
    }

    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    // Taken once, while the fixture is built; the rows the tests write and the reports they open
    // refer to this id.
    qint64 lote = ordem.lotes().first();
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas; // the lot's weighed carcasses

    // Prices are written by plain SQL and not by a builder object, so the lot is cleared of them
    // before the test. Otherwise leftover rows would add to the values and lines that layouts M
    // and N print.
    void SetUp() override
    {
        sql(QStringLiteral("delete from zorva_pec.lote_abate_preco where id_lote_abate = %1").arg(lote));
    }

    // A carcass of the lot; quality 0 leaves it without one.
    qint64 carcaca(int especie, const char *p1, const char *p2, int classe, int tipificacao = 9121,
                   int qualidade = 9131)
    {
        // Every carcass gets the same side numbers, 1 and 2. The running band numbers that layout
        // H prints can therefore not come from these columns. The weights are passed as text with
        // a decimal point, as the tests write them.
        pesadas.push_back(std::make_unique<CarcacaPesagem>(lote, CarcacaPesagemDados{.especie = especie,
                                                                                     .carcaca1 = 1,
                                                                                     .carcaca2 = 2,
                                                                                     .peso1 = QLatin1String(p1),
                                                                                     .peso2 = QLatin1String(p2),
                                                                                     .classificacao = classe,
                                                                                     .tipificacao = tipificacao,
                                                                                     .qualidade = qualidade,
                                                                                     .origem = QStringLiteral("M")}));
        // The id lets a test change the stored row afterwards or hang a slaughter record on it.
        return pesadas.back()->id();
    }
    // Adds one price row of the lot for a class and typification, with the quality fixed at 9131.
    // The weight fills both peso and peso_liquido, since %5 appears twice and the discount is 0.
    // Calling it twice for the same class gives the class two prices.
    void preco(int classe, int tipificacao, const char *quantidade, const char *peso, const char *valor,
               int especieNota)
    {
        sql(QStringLiteral("insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, "
                           "id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, quantidade, peso, "
                           "desconto_peso, peso_liquido, valor_unitario, id_especie_gado_nota) values "
                           "(nextval('zorva_pec.sq_lote_abate_preco'), %1, 'M', %2, %3, 9131, %4, %5, 0, %5, %6, %7)")
                .arg(lote)
                .arg(classe)
                .arg(tipificacao)
                .arg(QLatin1String(quantidade), QLatin1String(peso), QLatin1String(valor))
                .arg(especieNota));
    }
};

// ---- layout H -----------------------------------------------------------------------------------

TEST_F(SlaughterReports, LayoutHNumbersTheBandsBoundsTheClassesAndOrdersTheSpecies)
{
    carcaca(9103, "100", "101", 9113); // the other species: bounded by 500
    carcaca(9101, "200", "201", 9111); // VACAS: above 999.98, a dash
    for (int i = 0; i < 3; ++i)
        carcaca(9102, "150", "151.5", 9112);      // TOROS: exactly 999.98
    carcaca(9102, "150", "151.5", 9112, 9121, 0); // without quality: neither listed nor counted
    auto rel = std::make_unique<TRelatorioRomaneioAbate>(nullptr);
    // Abre has to succeed before the pages are generated; it returns false for a lot without
    // weighings. ASSERT stops the test here, so that the checks below do not run on an unopened
    // report.
    ASSERT_TRUE(rel->Abre(lote));
    const Document &d = rel->rbRelatorioRomaneioAbate->generate();
    // Carcass n of the list takes the numbers 2n − 1 and 2n: the first has 0001 and 0002, the
    // fifth starts at 0009. The sixth carcass, without quality, would have added 0011.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextBanda1")),
              (QStringList{QStringLiteral(" 0001"), QStringLiteral(" 0003"), QStringLiteral(" 0005"),
                           QStringLiteral(" 0007"), QStringLiteral(" 0009")}));
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextBanda2")).first(), QStringLiteral(" 0002"));
    // The lines stand in the order of weighing: Bufalo with its bound of 500, Vaca with a bound of
    // 1000 and so the dash, then three times Toro at 999.98. Only a bound above 999.98 turns into
    // the dash, which the Toro lines check at the limit itself.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextAte")),
              (QStringList{QStringLiteral("500,00"), QStringLiteral("  -    "), QStringLiteral("999,98"),
                           QStringLiteral("999,98"), QStringLiteral("999,98")}));
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextQUANTIDADE_CABECA")).first(), QStringLiteral("5"));
    // 100 + 101 is 201, 200 + 201 is 401, and three times 301.50 is 904.50, together 1,506.50.
    // With the carcass without quality it would be 1,808.00.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextTotalGeral")), QStringList{QStringLiteral("1.506,50")});
    // Both summaries: TOROS, VACAS, then the other species.
    const QStringList ordem{QStringLiteral("TOROS"), QStringLiteral("VACAS"), QStringLiteral("Bufalos")};
    // Neither the ids, which put VACAS first, nor the names, which put Bufalos first, lead to this
    // order, so a plain sort in the report would fail here.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextEspecieDescricao")), ordem);
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextClasseEspecie")), ordem);
    // The class row of three carcasses and the species figures.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextClasseQtd")).first(), QStringLiteral("3,0"));
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextClassePeso")).first(), QStringLiteral("904,50"));
    // 904.50 kg over three carcasses. The three weigh the same, so the average equals the weight
    // of one, 301.50.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextMediaEspecie")).first(), QStringLiteral("301,50"));
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextQuantidadeTotal")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(textos(d, QStringLiteral("ppSystemVariablePagina")).first(), QStringLiteral("Página 1 de 1"));
    EXPECT_TRUE(textos(d, QStringLiteral("ppLabelUsuario")).first().startsWith(QStringLiteral("Usuário: ")));
}

// Moves the same order from one company to the next and opens the report anew each time, which
// shows that the establishment follows the company code of the order and not anything stored with
// the lot.
TEST_F(SlaughterReports, LayoutHNamesTheEstablishmentOfTheCompaniesWithOne)
{
    carcaca(9102, "150", "151.5", 9112);
    // The comparison below is with a list of one entry, so the field has to print exactly once in
    // each case, also for the company that has no establishment name.
    const struct {
        int empresa;
        QString estabelecimento;
    } casos[] = {{55, QStringLiteral("PLANTA 5")}, {51, QString()}, {50, QStringLiteral("CENTRAL")}};
    for (const auto &c : casos) {
        // The company is inserted first, as it may not exist yet, and then the order is pointed at
        // it. The marker %1 stands for the code in all its places, %2 for the order.
        sql(QStringLiteral("insert into zorva_fis.empresa (codigo_empresa, razao_social) values (%1, 'Planta %1') "
                           "on conflict do nothing; update zorva_pec.ordem_compra_gado set codigo_empresa = %1 "
                           "where id_ordem_compra_gado = %2")
                .arg(c.empresa)
                .arg(ordem.id()));
        // A new report for each round, so that no data opened for the previous company can remain
        // in it.
        TRelatorioRomaneioAbate rel(nullptr);
        ASSERT_TRUE(rel.Abre(lote));
        EXPECT_EQ(textos(rel.rbRelatorioRomaneioAbate->generate(), QStringLiteral("ppDBTextESTABELECIMENTO")),
                  QStringList{c.estabelecimento})
            << c.empresa;
    }
    // The order returns to the fixture's own company, so that the builders are torn down with the
    // rows related as they were created.
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set codigo_empresa = %1 where id_ordem_compra_gado = %2")
            .arg(empresa.codigo())
            .arg(ordem.id()));
}

// With the company's side split, each side is half a head: side A with PESO1 under its own
// typification and quality, side B with PESO2 under side B's, and none for a side B without them;
// the species figures count the carcasses and both sides' kilograms.
TEST_F(SlaughterReports, LayoutHSplitsTheSidesOfACarcassInTheClassSummary)
{
    // The row is inserted before the update because an update of a missing row changes nothing and
    // the split would silently stay off. The flag is set for this test's company alone.
    sql(QStringLiteral("insert into zorva_pec.parametros (codigo_empresa) values (%1) on conflict do nothing;"
                       "update zorva_pec.parametros set utiliza_desclassificacao_banda = 1 where codigo_empresa = %1")
            .arg(empresa.codigo()));
    // This carcass has both sides typified: 150 kg go to Normal T and, after the update below,
    // 151.50 kg to Graxaria T, half a head each.
    const qint64 dividida = carcaca(9102, "150", "151.5", 9112);
    sql(QStringLiteral(
            "update zorva_pec.carcaca_pesagem set id_tipificacao_gado_b = 9122, id_qualidade_carcaca_b = 9132 "
            "where id_carcaca_pesagem = %1")
            .arg(dividida));
    // Of this one only the 140 kg of side A enter the class summary. The 141 kg of side B show up
    // in the species figures alone.
    carcaca(9102, "140", "141", 9112); // no side B typification: side A's half only
    TRelatorioRomaneioAbate rel(nullptr);
    ASSERT_TRUE(rel.Abre(lote));
    const Document &d = rel.rbRelatorioRomaneioAbate->generate();
    // The lines are put together as text and sorted, so the test checks which class lines exist
    // and what they hold, not their order.
    QStringList linhas;
    const QStringList cg = textos(d, QStringLiteral("ppDBTextClasseCG")),
                      qtd = textos(d, QStringLiteral("ppDBTextClasseQtd")),
                      peso = textos(d, QStringLiteral("ppDBTextClassePeso"));
    // The three lists run in parallel, one entry of each per summary line. value(i) gives an empty
    // string past the end, so a missing figure shows as a failed comparison and not as an access
    // out of range.
    for (int i = 0; i < cg.size(); ++i)
        linhas << cg[i] + u'|' + qtd.value(i) + u'|' + peso.value(i);
    linhas.sort();
    // Normal T has two A sides, 0.5 + 0.5 heads and 150 + 140 kg; Graxaria T has the one B side
    // with 151.50 kg.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Graxaria T|0,5|151,50"), QStringLiteral("Normal T|1,0|290,00")}));
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextQtdEspecie")), QStringList{QStringLiteral("2,0")});
    // 301.50 + 281.00 is 582.50 kg over two carcasses, an average of 291.25. The class lines add
    // up to 441.50 only; the difference of 141 kg is the side B without typification.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextPesoEspecie")), QStringList{QStringLiteral("582,50")});
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextMediaEspecie")), QStringList{QStringLiteral("291,25")});
}

// The fixture's lot has no carcass until a test adds one. Abre answers false for it, which tells
// the caller that there are no pages to show.
TEST_F(SlaughterReports, LayoutHWithoutWeighingsHasNothingToPreview)
{
    TRelatorioRomaneioAbate rel(nullptr);
    EXPECT_FALSE(rel.Abre(lote));
}

// ---- layout M -----------------------------------------------------------------------------------

TEST_F(SlaughterReports, LayoutMWeighsInKilogramsAndArrobasWithTablesPerSpecies)
{
    carcaca(9104, "212.5", "215.0", 9114);           // NOVILLOS
    carcaca(9102, "300", "272.5", 9112, 9122, 9132); // TOROS, to rendering
    // A sanitary head is a row of its own with an average weight and no weighed carcass behind it.
    // It takes typification Normal T and quality Boa T, so its 310 kg can be told apart from the
    // bull sent to rendering.
    sql(QStringLiteral("insert into zorva_pec.abate_sanitario (id_abate_sanitario, id_lote_abate, id_especie_gado, "
                       "id_qualidade_carcaca, id_tipificacao_gado, peso_medio) values "
                       "(nextval('zorva_pec.sq_abate_sanitario'), %1, 9102, 9131, 9121, 310)")
            .arg(lote));
    // The unit prices are per arroba of 15 kg. The lot's value checked at the end is 200 / 15 ×
    // 310 = 4,133.333, plus 227.5 / 15 × 295.5 = 4,481.750, plus 572.5 / 15 × 120 = 4,580.000,
    // together 13,195.083.
    preco(9114, 9121, "1", "200", "310", 9104);
    preco(9114, 9121, "1", "227.5", "295.5", 9104); // the class at a second price: a second line
    preco(9112, 9122, "1", "572.5", "120", 9102);   // the rendering row: in the lot's value, not the class table
    TRelatorioLayoutM rel(nullptr);
    ASSERT_TRUE(rel.Abre(lote));
    const Document &d = rel.ppLayout_M->generate();
    // The carcass lines and the lot: 427.50 kg, 28.500 @; 1000 kg, 66.667 @.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextTotal")),
              (QStringList{QStringLiteral("427,50"), QStringLiteral("572,50")}));
    // Kilograms divided by 15: 427.50 gives 28.500 and 572.50 gives 38.167, to three decimals.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextArroba")),
              (QStringList{QStringLiteral("28,500"), QStringLiteral("38,167")}));
    EXPECT_EQ(textos(d, QStringLiteral("ppLoteKg")), QStringList{QStringLiteral("1.000,00")});
    EXPECT_EQ(textos(d, QStringLiteral("ppLoteArroba")), QStringList{QStringLiteral("66,667")});
    // The two weighed carcasses. The sanitary head does not count here, as it is no carcass of the
    // lot.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBCalcQtdAnimais")), QStringList{QStringLiteral("2")});
    // Two species: two carcass groups, two species tables, one line of the lot's total.
    EXPECT_EQ(textos(d, QStringLiteral("ppLabelEspecieGrupo")),
              (QStringList{QStringLiteral("9104 - NOVILLOS"), QStringLiteral("9102 - TOROS")}));
    // The species tables run the other way round from the carcass groups above, so the two lists
    // are compared separately and in their own order.
    EXPECT_EQ(textos(d, QStringLiteral("ppLabelEspecieResumo")),
              (QStringList{QStringLiteral("9102 - TOROS"), QStringLiteral("9104 - NOVILLOS")}));
    EXPECT_EQ(textos(d, QStringLiteral("ppLabelTotalGeral")).size(), 1);
    // The class of two prices gives two lines; the rendering row none.
    QStringList valores = textos(d, QStringLiteral("ppDBTextClassificacao7"));
    valores.sort();
    // The two prices of class Toro's neighbour Novillo, 310 and 295.50. The 120 of the rendering
    // row must not appear, although it counts in the lot's value.
    EXPECT_EQ(valores, (QStringList{QStringLiteral("295,500"), QStringLiteral("310,000")}));
    // The rendering bull: condemned, out of the typification table, in the quality table; the
    // sanitary head in both tables (TOROS first in the species list).
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextCondenados1")), QStringList{QStringLiteral("Toro")});
    // This count is printed with leading zeros and a decimal point, unlike the other figures with
    // their comma.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextCondQtdEspecie")), QStringList{QStringLiteral("0001.0")});
    // The label for an empty section must stay away as soon as a condemned head is listed; the
    // next test checks the opposite case.
    EXPECT_TRUE(textos(d, QStringLiteral("ppLabelCondQtdVazio")).isEmpty());
    const QStringList tipificacao = textos(d, QStringLiteral("ppDBTextTipificacao3"));
    // TOROS shows only the 310 kg of the sanitary head, since the 572.50 kg to rendering are left
    // out. NOVILLOS shows the full 427.50 kg.
    EXPECT_EQ(tipificacao, (QStringList{QStringLiteral("310,00"), QStringLiteral("427,50")}));
    QStringList qualidades = textos(d, QStringLiteral("ppDBTextQualidade1"));
    qualidades.sort();
    // Boa T comes twice, once for the sanitary head under TOROS and once for the carcass under
    // NOVILLOS. Fraca T is the rendering bull, which this table keeps.
    EXPECT_EQ(qualidades, (QStringList{QStringLiteral("Boa T"), QStringLiteral("Boa T"), QStringLiteral("Fraca T")}));
    // One carcass of 212.5 + 215.0 kg of one quality: one head, 427.50 kg, the average 213.750.
    const QStringList medias = textos(d, QStringLiteral("ppDBTextQualidade4"));
    // 213.750 is the mean of the two sides, 212.5 and 215.0, not the weight per head. The column
    // also holds the averages of the other quality lines, so the value is only looked for among
    // them.
    EXPECT_TRUE(medias.contains(QStringLiteral("213,750"))) << medias.join(u'|').toStdString();
    // The lot's value per species and the total.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextTotalRomaneio")), QStringList{QStringLiteral("13.195,083")});
    // A second preview reads the logo no more.
    rel.ppLayout_M->generate();
    EXPECT_EQ(rel.leiturasLogotipo, 1);
}

// Uses one carcass of a normal typification and no sanitary head, so the condemned section has no
// line. The report then prints fixed zero labels in place of the totals field, which must not
// print at all.
TEST_F(SlaughterReports, LayoutMWithoutCondemnedPrintsTheZeroTotals)
{
    carcaca(9104, "212.5", "215.0", 9114);
    TRelatorioLayoutM rel(nullptr);
    ASSERT_TRUE(rel.Abre(lote));
    const Document &d = rel.ppLayout_M->generate();
    EXPECT_EQ(textos(d, QStringLiteral("ppLabelCondQtdVazio")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(textos(d, QStringLiteral("ppLabelCondPesoVazio")), QStringList{QStringLiteral("0,0")});
    EXPECT_TRUE(textos(d, QStringLiteral("ppDBTextCondQtdEspecie")).isEmpty());
}

// ---- layout N -----------------------------------------------------------------------------------

class SlaughterReportN : public SlaughterReports {
protected:
    // A slaughter record of the carcass, going to the destination typification.
    void registro(qint64 carcacaId, int sequencia, int destino)
    {
        // Sex, age, carcass typification and quality are the same for every record; only the
        // sequence and the destination vary. The destination is stored here separately from the
        // typification given at weighing, so a test passes both.
        sql(QStringLiteral(
                "insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, "
                "sequencia_abate, sexo, id_idade, id_tipificacao_carcaca, id_tipificacao, id_qualidade) "
                "values (nextval('zorva_pec.sq_registro_abate'), %1, %2, %3, 'F', 9151, 9141, %4, 9131)")
                .arg(lote)
                .arg(carcacaId)
                .arg(sequencia)
                .arg(destino));
    }
    // Builds the form, opens its queries for the lot and generates the pages, in that order. The
    // form goes into the caller's pointer because the returned document is a reference obtained
    // from the form's report: the caller has to keep w for as long as it reads the pages.
    const Document &romaneio(std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> &w)
    {
        w = platform::ui::make<TF_OrdemCompraDetalheRomaneioAbate>();
        w->AbreConsultas(lote);
        return w->ppReport->generate();
    }
};

// Covers a lot whose farm weight is null while its plant weight is known. Figures that need the
// farm weight print as zero, and the plant yield is still worked out, from the carcasses not sent
// to rendering.
TEST_F(SlaughterReportN, WithoutFarmWeightShrinkAndYieldsAreZeroAndRenderingLeavesThePlantYield)
{
    registro(carcaca(9104, "100", "100", 9114, 9121), 1, 9121); // 200 kg to the plant
    registro(carcaca(9104, "50", "50", 9114, 9122), 2, 9122);   // 100 kg to rendering
    // The gross and net scale weights differ, 420 and 400, so the yield shows which of them it is
    // based on.
    sql(QStringLiteral("update zorva_pec.lote_abate set peso_fazenda = null where id_lote_abate = %1;"
                       "insert into zorva_pec.balancao_lote (id_lote_abate, peso_bruto, peso_liquido, desconto_quilos) "
                       "values (%1, 420, 400, 0)")
            .arg(lote));
    std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> w;
    const Document &d = romaneio(w);
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextSEQUENCIA_ABATE")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The record says 'F' although species 9104 is stored as male, so the sex printed comes from
    // the slaughter record and not from the species.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextSEXO")).first(), QStringLiteral("FÊMEA"));
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextResumoQUEBRA")), QStringList{QStringLiteral("0,00")});
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextResumoRENDIMENTO_PROPRIEDADE")), QStringList{QStringLiteral("0 %")});
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextResumoPERCENTUAL_QUEBRA")), QStringList{QStringLiteral("0 %")});
    // 200 / 400 is 50 %. Counting the rendering carcass would give 75 %, and dividing by the gross
    // 420 kg would give 47.62 %.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextResumoRENDIMENTO_FRIGORIFICO")),
              QStringList{QStringLiteral("50,00 %")});
    // The carcass weight does include the carcass to rendering: 200 + 100 kg. Only the yield
    // leaves it out.
    EXPECT_EQ(textos(d, QStringLiteral("ppDBTextResumoPESO_CARCACAS_LIQUIDO")), QStringList{QStringLiteral("300,00")});
    EXPECT_EQ(textos(d, QStringLiteral("ppDBCalcPesoCarcaca")), QStringList{QStringLiteral("300,00")});
    // The scale row was inserted by hand and no builder object holds it, so the test removes it
    // itself.
    sql(QStringLiteral("delete from zorva_pec.balancao_lote where id_lote_abate = %1").arg(lote));
}

TEST_F(SlaughterReportN, TheNegotiationFollowsTheCompanysGroupingAndPurchaseUnit)
{
    registro(carcaca(9104, "100", "100", 9114, 9121), 1, 9121);
    // The price row has 300 kg while the carcass weighs 200, so the amounts below can only come
    // from the price row. Per kilogram it is 300 × 20 = 6,000; per arroba 300 / 15 = 20, times 20
    // = 400.
    preco(9114, 9121, "2", "300", "20", 9104);
    // Without grouping the negotiation lines and their heading are absent, hence the empty lists.
    // With it, the unit decides both the amount and the column title.
    const struct {
        int agrupar;
        const char *unidade;
        QStringList bruto, titulo;
    } casos[] = {{0, "K", {}, {}},
                 {1, "K", {QStringLiteral("6.000,00")}, {QStringLiteral("Valor (KG)")}},
                 {1, "A", {QStringLiteral("400,00")}, {QStringLiteral("Valor (@)")}}};
    for (const auto &c : casos) {
        // The row in parametros is created when missing. The one in parametro_ordem_compra_gado is
        // only updated, so it has to exist already for the unit to take effect.
        sql(QStringLiteral(
                "insert into zorva_pec.parametros (codigo_empresa) values (%1) on conflict do nothing;"
                "update zorva_pec.parametros set agrupar_itens_valor_unitario = %2 where codigo_empresa = %1;"
                "update zorva_pec.parametro_ordem_compra_gado set unidade_compra = '%3' where codigo_empresa = %1")
                .arg(empresa.codigo())
                .arg(c.agrupar)
                .arg(QLatin1String(c.unidade)));
        // The form is created after the parameters are written, and anew for each case, so it
        // opens its queries with the values of that case.
        std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> w;
        const Document &d = romaneio(w);
        EXPECT_EQ(textos(d, QStringLiteral("ppDBTextNegociacao8")), c.bruto) << c.agrupar << c.unidade;
        EXPECT_EQ(textos(d, QStringLiteral("ppLabelNegociacao7")), c.titulo) << c.agrupar << c.unidade;
        if (c.agrupar) {
            EXPECT_EQ(textos(d, QStringLiteral("ppLabelTituloNegociacao")),
                      QStringList{QStringLiteral("Negociação Peso de Carcaça (Morto)")});
        }
    }
}

TEST_F(SlaughterReportN, TheColumnHeadingsPrintOnTheFirstPageOnly)
{
    // 120 carcass lines are enough to run past the first page.
    for (int i = 1; i <= 120; ++i)
        registro(carcaca(9104, "100", "100", 9114), i, 9121);
    std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> w;
    const Document &d = romaneio(w);
    // The checks below read the second page by index, so the test must stop here if there is only
    // one.
    ASSERT_GE(d.pageCount(), 2);
    // The list gathers this heading over the whole document; a single entry means that it was not
    // repeated on a later page.
    EXPECT_EQ(textos(d, QStringLiteral("ppLabelColuna10")), QStringList{QStringLiteral("Câmara")});
    EXPECT_TRUE(d.pages.at(0).findName(QStringLiteral("ppLabelColuna1")));
    EXPECT_FALSE(d.pages.at(1).findName(QStringLiteral("ppLabelColuna1")));
    EXPECT_EQ(textos(d, QStringLiteral("ppSystemVariablePagina")).last(), QString::number(d.pageCount()));
}

// The statements a report sends do not grow with the carcasses or the pages: its datasets, the
// logo once and, in layout M, the three tables of each species. The layout times are printed for
// the record (not checked: the machine is shared).
TEST_F(SlaughterReportN, TheReportsSendAsManyStatementsForTenCarcassesAsForTwoHundred)
{
    platform::db::Database &db = BaseDados();
    // By layout name, the statement counts in the order of the lot sizes: first for 10 carcasses,
    // then for 200.
    std::map<QString, QList<quint64>> enviados;
    for (int carcacas : {10, 200}) {
        // Empties the lot so that the second round has 200 carcasses and not 210. The slaughter
        // records go first because they refer to the carcasses.
        sql(QStringLiteral("delete from zorva_pec.registro_abate where id_lote_abate = %1;"
                           "delete from zorva_pec.carcaca_pesagem where id_lote_abate = %1")
                .arg(lote));
        // Odd numbers are NOVILLOS and even ones TOROS. Both sizes therefore have two species, and
        // the tables layout M reads per species cost the same in each.
        for (int i = 1; i <= carcacas; ++i)
            registro(carcaca(i % 2 ? 9104 : 9102, "100", "101.5", i % 2 ? 9114 : 9112), i, 9121);
        // Counts the statements between two readings of the counter around the report alone, so
        // the inserts that fill the lot are left out.
        const auto mede = [&](const char *nome, const std::function<int()> &relatorio) {
            QElapsedTimer t;
            t.start();
            const quint64 antes = db.statementCount();
            const int paginas = relatorio();
            enviados[QLatin1String(nome)] << db.statementCount() - antes;
            std::printf("layout %s, %d carcasses: %d pages, %llu statements, %lld ms\n", nome, carcacas, paginas,
                        static_cast<unsigned long long>(db.statementCount() - antes), t.elapsed());
        };
        // The report is created and opened inside the measured function, so the statements of its
        // datasets are counted along with those of the layout.
        mede("H", [&] {
            TRelatorioRomaneioAbate rel(nullptr);
            rel.Abre(lote);
            return rel.rbRelatorioRomaneioAbate->generate().pageCount();
        });
        mede("M", [&] {
            TRelatorioLayoutM rel(nullptr);
            rel.Abre(lote);
            return rel.ppLayout_M->generate().pageCount();
        });
        mede("N", [&] {
            std::unique_ptr<TF_OrdemCompraDetalheRomaneioAbate> w;
            return romaneio(w).pageCount();
        });
    }
    // Compares the count for 10 carcasses with the one for 200. A single query per carcass would
    // already make a difference of 190.
    for (const auto &[nome, n] : enviados)
        EXPECT_EQ(n.first(), n.last()) << nome.toStdString();
}

} // namespace
