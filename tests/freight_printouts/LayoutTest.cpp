// The two pre-printed layouts, text by text, for a demo freight bill printed through the host's
// freight-bill list onto the dot-matrix printer, and the exports as the host calls them.
#include "FreightBills.h"
#include "HostDriver.h"
#include "TestDatabase.h"
#include "U_Impressao_Frete_CTRC.h"

#include <gtest/gtest.h>

using platform::textprint::Fontes;
using platform::textprint::PlacedText;
using testing_support::TestDatabase;
namespace pt = platform::textprint;

namespace {

// Checks where two printouts place their texts on a pre-printed form, then runs the same printouts
// through the host program. The fixture builds a freight-bill list for the period found in the
// database, filters it, selects a bill and hands the list to a printout; the pages kept by the
// list's printer are compared with a table of expected texts. The filter has to run before a bill
// is selected, because the selection works on the rows it read and is lost when they are read
// again. The remaining tests cover the list itself, the flattening of line breaks, and the exit
// code and output of the host.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

// The demo week of the freight bills, as yyyy-mm-dd.
QString semana(const char *qual)
{
    // `qual` is the name of the aggregate, min or max, and goes into the text because a function
    // name cannot be bound. The ISO form suits both QDate::fromString and the --period argument.
    return sql(QStringLiteral("select to_char(%1(data_emissao), 'YYYY-MM-DD') from zorva_pec.frete_ctrc "
                              "where codigo_empresa = 1")
                   .arg(QLatin1String(qual)));
}

// One expected text: where the form wants it. For a right-aligned text `coluna` is the column it
// ends before, and `inicio` the first column it takes on the page.
struct Esperado {
    // `inicio` is what gets compared; `coluna` just appears in the trace of a failure. For example
    // 8450,50 has seven characters and ends before column 11, so it starts in column 4.
    int linha, coluna, inicio;
    const char *texto;
    Fontes fontes;
};

// Texts are compared in the order the printout placed them, not in page order, so moving a call
// inside a layout means moving its row in the table.
void confere(const QList<PlacedText> &textos, const std::vector<Esperado> &esperados)
{
    // A different count stops the comparison here, since the loop would otherwise read past the
    // end of the shorter list.
    ASSERT_EQ(textos.size(), qsizetype(esperados.size()));
    for (size_t i = 0; i < esperados.size(); ++i) {
        const Esperado &e = esperados[i];
        SCOPED_TRACE(testing::Message() << "text " << i << " at line " << e.linha << ", column " << e.coluna);
        EXPECT_EQ(textos[i].line, e.linha);
        EXPECT_EQ(textos[i].column, e.inicio);
        EXPECT_EQ(textos[i].text, QString::fromUtf8(e.texto));
        EXPECT_EQ(textos[i].fonts, e.fontes);
    }
}

// `imprime` returns the texts of the page and leaves the page length in `m_linhas`, because the
// two forms differ in length and each test checks its own.
class LayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    // The demo week's list with one bill selected, printed by a layout into the model.
    QList<PlacedText> imprime(void (*printout)(zorva::FreightBillList **), qint64 numero)
    {
        host::FreightBills lista(TestDatabase::instance().hostSession());
        lista.dataInicial = QDate::fromString(semana("min"), Qt::ISODate);
        lista.dataFinal = QDate::fromString(semana("max"), Qt::ISODate);
        lista.impressora().entrega = false;
        // Reads the rows for the dates set above. Selecting a bill before this would find nothing
        // to select.
        lista.FiltrarTipo();
        EXPECT_TRUE(lista.seleciona(numero));
        // The printouts take the address of a variable that points to the list, so a named pointer
        // is needed here.
        zorva::FreightBillList *variavel = &lista;
        printout(&variavel);
        const pt::TextPrinter &p = lista.impressora().impressora;
        // One selected bill must give exactly one page. The settings checked next are the same for
        // both forms; the number of lines is not, so it is kept for the caller.
        EXPECT_EQ(p.pages().size(), 1);
        EXPECT_EQ(p.FonteTamanhoPadrao, pt::TamanhoFonte::S17cpp);
        EXPECT_EQ(p.TamanhoQteLPP, pt::TamanhoLPP::Seis);
        EXPECT_EQ(p.TamanhoQteColunas, 140);
        m_linhas = p.TamanhoQteLinhas;
        // the list was re-read: nothing selected any more
        EXPECT_EQ(lista.selecionados(), 0);
        // Returns a copy, since the list and its printer end with this function. If there is no
        // page, value(0) gives an empty one, and the count check in `confere` reports it instead
        // of a crash.
        return p.pages().value(0).texts;
    }
    int m_linhas = 0;
};

TEST_F(LayoutTest, QuessaFormOfADemoBill)
{
    // The bill is looked up here by its id 7601 but printed by its number 123, and both must mean
    // the same bill. The bytes are held in a variable because the table below keeps a bare pointer
    // to them.
    const QByteArray emissao = sql("select to_char(data_emissao, 'DD/MM/YYYY') from zorva_pec.frete_ctrc "
                                   "where id_frete_ctrc = 7601")
                                   .toUtf8();
    // The number 123 is printed with leading zeros to six digits, as 000123.
    const QList<PlacedText> textos = imprime(&ImpressaoFreteCTRC_Quessa, 123);
    EXPECT_EQ(m_linhas, 36);
    // Empty braces mean no font change, so a character takes one column and right-aligned amounts
    // start at their end column less their length: 96540,00 has eight characters and ends before
    // 84, so it starts at 76.
    confere(textos, {
                        {3, 120, 120, "000123", {}},
                        {2, 120, 120, "5352", {}},
                        {4, 120, 120, emissao.constData(), {}},
                        {8, 12, 12, "Agropecuária Três Veredas Ltda", {}},
                        {9, 12, 12, "Rua Treze de Junho 2210", {}},
                        {10, 12, 12, "Campo Grande", {}},
                        {10, 60, 60, "MS", {}},
                        {11, 41, 41, "90.845.205/0001-60", {}},
                        {11, 12, 12, "28.417.552-0", {}},
                        {8, 81, 81, "Casa de Carnes Pantanal Ltda", {}},
                        {9, 81, 81, "Avenida Afonso Pena 3120", {}},
                        {10, 81, 81, "Campo Grande", {}},
                        {10, 130, 130, "MS", {}},
                        {11, 110, 110, "07.412.336/0001-08", {}},
                        {11, 81, 81, "28.331.904-7", {}},
                        {13, 12, 12, "Supermercados Vale do Rio Verde S.A.", {}},
                        {14, 12, 12, "Avenida dos Tropeiros, 955", {}},
                        {15, 12, 12, "Rio Verde", {}},
                        {15, 60, 60, "GO", {}},
                        {17, 50, 50, "X", {}}, // bank slip titles, paid
                        {20, 11, 4, "8450,50", {}},
                        {20, 29, 22, "1850,46", {}},
                        {20, 43, 39, "0,00", {}},
                        {20, 56, 52, "0,00", {}},
                        {20, 66, 61, "45,00", {}},
                        {20, 76, 71, "12,00", {}},
                        {20, 94, 87, "1945,86", {}},
                        {20, 110, 103, "1945,86", {}},
                        {20, 119, 115, "12,0", {}},
                        {20, 132, 126, "233,50", {}},
                        {23, 3, 3, "CARNE RESFRIADA", {}},
                        {23, 25, 25, "320", {}},
                        {23, 37, 37, "CAIXAS", {}},
                        {23, 63, 56, "8450,50", {}},
                        {23, 84, 76, "96540,00", {}},
                        {25, 3, 3, "004211", {}},
                        {28, 6, 6, "CARGA REFRIGERADA  MANTER A -18 GRAUS NAO EMPILHAR ENTREGA PELA MANHA", {}},
                    });
}

TEST_F(LayoutTest, VelmaroFormOfADemoBill)
{
    const QString emissao = sql("select to_char(data_emissao, 'DD/MM/YYYY') from zorva_pec.frete_ctrc "
                                "where id_frete_ctrc = 7601");
    // Cuts DD/MM/YYYY into the three boxes of the form: two characters from 0, two from 3 and the
    // rest from 6. The three arrays must live until `confere` returns, since the table points into
    // them.
    const QByteArray dia = emissao.mid(0, 2).toUtf8(), mes = emissao.mid(3, 2).toUtf8(), ano = emissao.mid(6).toUtf8();
    // The amounts of this bill agree with each other: 1850,46 + 45,00 + 38,40 + 12,00 is 1945,86,
    // and 12 percent of that is 233,50. Changing one of them in the demo data affects both tables.
    const QList<PlacedText> textos = imprime(&ImpressaoFreteCTRC_Velmaro, 123);
    EXPECT_EQ(m_linhas, 48);
    // Worked example for the rule below: 8450,50 in the normal font takes 7 x 1.7 = 11.9 columns,
    // so ending before 71 it starts at 59.1, rounded to 59. In `c17` the same text takes 7 columns
    // and, ending before 16, starts at 9.
    const Fontes n = pt::normal, c17 = pt::comp17;
    // A right-aligned text in the normal font (10 cpi) takes 1.7 columns of 17 cpi a character.
    confere(textos, {
                        {6, 86, 86, "5352", n},
                        {8, 83, 83, dia.constData(), n},
                        {8, 90, 90, mes.constData(), n},
                        {8, 97, 97, ano.constData(), n},
                        {10, 11, 11, "Agropecuária Três Veredas Ltda", n},
                        {12, 11, 11, "Rua Treze de Junho 2210", n},
                        {13, 11, 11, "Campo Grande", n},
                        {13, 76, 76, "MS", n},
                        {14, 11, 11, "90.845.205/0001-60", n},
                        {15, 11, 11, "28.417.552-0", n},
                        {17, 11, 11, "Casa de Carnes Pantanal Ltda", n},
                        {19, 11, 11, "Avenida Afonso Pena 3120", n},
                        {20, 11, 11, "Campo Grande", n},
                        {20, 76, 76, "MS", n},
                        {21, 11, 11, "07.412.336/0001-08", n},
                        {22, 11, 11, "28.331.904-7", n},
                        {24, 12, 12, "X", n},
                        {24, 63, 63, "Campo Grande", n},
                        {28, 1, 1, "CARNE RESFRIADA", c17},
                        {28, 29, 29, "320", n},
                        {28, 42, 42, "CAIXAS", n},
                        {28, 71, 59, "8450,50", n},
                        {28, 83, 76, "12,5", n},
                        {28, 86, 86, "004211", n},
                        {28, 130, 116, "96540,00", n},
                        {32, 16, 9, "8450,50", c17},
                        {32, 35, 23, "1850,46", n},
                        {32, 47, 43, "0,00", c17},
                        {32, 58, 53, "45,00", c17},
                        {32, 67, 62, "38,40", c17},
                        {32, 76, 71, "12,00", c17},
                        {32, 94, 82, "1945,86", n},
                        {32, 110, 98, "1945,86", n},
                        {32, 119, 112, "12,0", n},
                        {32, 130, 120, "233,50", n},
                        {36, 10, 10, "Transportes Boiadeiro Pantaneiro Ltda", n},
                        {36, 78, 78, "Reinaldo Batista Queiroz", n},
                        {37, 10, 10, "Rodovia BR-163, Km 12", n},
                        {37, 78, 78, "04518832219", n},
                        {37, 105, 105, "1.774.093 SSP/MS", n},
                        {38, 10, 10, "Campo Grande", n},
                        {38, 78, 78, "HQX-4J21", n},
                        {38, 112, 112, "HQX-7C05", n},
                        {39, 10, 10, "61.284.903/0001-47", n},
                        {39, 47, 47, "(67) 3361-4400", n},
                        {39, 78, 78, "Campo Grande", n},
                        {40, 78, 78, "(67) 99702-3318", n},
                        {40, 105, 105, "431.662.108-25", n},
                        // cut at the right edge: 59 columns of 17 cpi from column 82
                        {34, 82, 82, "CARGA REFRIGERADA  MANTER A -18 GRAUS NAO EMPILHAR ENTREGA ", c17},
                    });
}

// The list reads the demo rows in the documented forms.
TEST_F(LayoutTest, HostListReadsTheBillsOfTheFilterInTheirForms)
{
    host::FreightBills lista(TestDatabase::instance().hostSession());
    lista.dataInicial = QDate::fromString(semana("min"), Qt::ISODate);
    lista.dataFinal = QDate::fromString(semana("max"), Qt::ISODate);
    lista.FiltrarTipo();
    EXPECT_EQ(lista.linhas(), 4); // pending only
    // Setting the two flags changes nothing by itself; the filter has to run again to add the
    // printed and cancelled bills, which raises the count from 4 to 6.
    lista.cbImpressos = lista.cbCancelados = true;
    lista.FiltrarTipo();
    ASSERT_EQ(lista.linhas(), 6);
    ASSERT_TRUE(lista.seleciona(4522));
    ASSERT_TRUE(lista.seleciona(123));
    // A number that is not among the rows is refused with false and leaves the selection as it
    // was.
    EXPECT_FALSE(lista.seleciona(999));
    // Positions in the selection count from 0 in the order of selecting, so 1 is bill 123 although
    // 4522 has the higher number.
    lista.vaiParaSelecionado(1);
    EXPECT_EQ(lista.Q_Fretes("numero_ctrc").toString(), "123");
    EXPECT_EQ(lista.Q_Fretes("DATA_EMISSAO").typeId(), QMetaType::QDate);
    // The list hands out amounts with a decimal point; the comma seen on the forms is put in by
    // the printouts.
    EXPECT_EQ(lista.Q_Fretes("BASE_CALCULO").toString(), "1945.86");
    EXPECT_EQ(lista.Q_Fretes("PROPRIEDADE_RURAL_REMETENTE").toString(), "0");
    // A column the query does not have ends in an exception, so a misspelt name cannot pass for an
    // empty field.
    EXPECT_THROW(lista.Q_Fretes("NAO_EXISTE"), std::exception);
    // Q_Fretes reads the current bill, so the list must be back on 4522 before its recipient's
    // property is looked up.
    lista.vaiParaSelecionado(0);
    lista.abrePropriedadeRural(lista.Q_Fretes("ID_PROPRIEDADE_DESTINATARIO"));
    EXPECT_EQ(lista.Q_PropriedadeRural("Propriedade").toString(), "Fazenda Boa Vista");
    EXPECT_EQ(lista.Q_PropriedadeRural("CPF").toString(), "698.797.309-17");
    // Narrows the period to its first day. The flags are still set, yet one bill is left, and
    // reading the rows again has dropped both selected bills.
    lista.dataFinal = lista.dataInicial;
    lista.FiltrarTipo();
    EXPECT_EQ(lista.linhas(), 1);
    EXPECT_EQ(lista.selecionados(), 0);
}

// Line breaks become blanks only within the length of the trimmed text, counted from the start.
TEST(FreightBillsRemoveChar, FlattensLineBreaksWithinTheTrimmedLength)
{
    // The function works on text alone, so the list can do without a database session here.
    const host::FreightBills lista(nullptr);
    // A break of two characters becomes two blanks, so the text keeps its length. In the last case
    // the trimmed text has 3 characters, which from the start covers the tab, the A and the line
    // feed: the break is replaced, while the tab stays because it is not a line break.
    const struct {
        const char *texto, *esperado;
    } casos[] = {
        {"A\rB\nC\r\nD", "A B C  D"},
        {"SEM QUEBRA", "SEM QUEBRA"},
        {"", ""},
        {"A\r\n", "A\r\n"},          // trimmed length 1: the trailing break stays
        {"  A\rB\r\n", "  A\rB\r\n"}, // trimmed length 3 covers "  A" only
        {"\tA\nB", "\tA B"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(lista.RemoveChar(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(FreightPrintoutHostTest, BadFreightArgumentsEndWithOneLineError)
{
    const QStringList base{"--library", ZORVA_SALESORDERS_PATH, "--entry", "ex_Impressao_Frete_CTRC_Quessa"};
    // `mensagem` is just the start of the expected error. The cases are a list with a non-number,
    // an empty list, a period that runs backwards, one with a single date, a period without any
    // bills, and bills combined with --close-after.
    const struct {
        QStringList args;
        const char *mensagem;
    } casos[] = {
        {{"--freight-bills", "12,x"}, "--freight-bills must be"},
        {{"--freight-bills", ""}, "--freight-bills must be"},
        {{"--freight-bills", "12", "--period", "2026-12-20,2026-12-14"}, "--period must be"},
        {{"--freight-bills", "12", "--period", "2026-12-14"}, "--period must be"},
        {{"--period", "2026-12-14,2026-12-20"}, "--period must be"},
        {{"--freight-bills", "12", "--close-after", "10"}, "--freight-bills excludes"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const testing_support::HostRun r = testing_support::runHost(base + c.args);
        // The exit code means something only once the process has ended, so a host that hangs
        // stops the test here.
        ASSERT_TRUE(r.finished);
        EXPECT_FALSE(r.crashed);
        // Code 1 without a crash shows that the host itself refused the arguments.
        EXPECT_EQ(r.exitCode, 1) << r.log();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mensagem))) << r.log();
    }
}

// zorvahost loads the library, reads its list of the demo week, selects three bills and calls
// each export; --report shows the pages. The bills keep their situation.
TEST(FreightPrintoutHostTest, HostPrintsTheSelectedBillsThroughEachExport)
{
    // Joins the situations of all bills into one text, ordered by id so that the same data gives
    // the same text when it is read again at the end.
    const QString antes = sql("select string_agg(situacao, '' order by id_frete_ctrc) from zorva_pec.frete_ctrc");
    for (const char *entrada : {"ex_Impressao_Frete_CTRC_Quessa", "ex_impressao_frete_ctrc_velmaro"}) {
        SCOPED_TRACE(entrada);
        // Decides which page length, line and column the checks below use.
        const bool quessa = QByteArray(entrada).contains("Quessa");
        const testing_support::HostRun r = testing_support::runHost(
            {"--library", ZORVA_SALESORDERS_PATH, "--entry", entrada, "--freight-bills", "4522,123,1234567",
             "--period", semana("min") + u',' + semana("max"), "--report"});
        ASSERT_TRUE(r.ok()) << r.log();
        const QStringList linhas = r.out.split(u'\n');
        const int inicio = int(linhas.indexOf(QStringLiteral("page 1 of 3")));
        // indexOf gives -1 when the report has no such heading, and the positions worked out from
        // it below would then be meaningless.
        ASSERT_GE(inicio, 0) << r.log();
        const int porPagina = quessa ? 36 : 48;
        // A page takes its heading plus its lines, so the headings are 37 lines apart for Quessa
        // and 49 for Velmaro; the third one is at 74 or 98 after the first.
        ASSERT_EQ(linhas.value(inicio + porPagina + 1), QStringLiteral("page 2 of 3")) << r.log();
        ASSERT_EQ(linhas.value(inicio + 2 * (porPagina + 1)), QStringLiteral("page 3 of 3")) << r.log();
        // the number (Quessa) or the recipient (Velmaro) of each page, in the selection's order
        QStringList marcas;
        for (int p = 0; p < 3; ++p) {
            // The heading is at offset 0, so line n of the form is at offset n: 3 holds the
            // number, 17 the recipient. Columns count from 1 but `mid` from 0, hence 119 for
            // column 120 and 10 for column 11.
            const QString linha = linhas.value(inicio + p * (porPagina + 1) + (quessa ? 3 : 17));
            marcas << linha.mid(quessa ? 119 : 10).trimmed();
        }
        // The bills were passed neither in rising nor in falling order, so sorted pages would
        // fail. The seven digits of 1234567 also show that padding to six does not cut a longer
        // number.
        const QStringList esperadas = quessa ? QStringList{"004522", "000123", "1234567"}
                                             : QStringList{"Benedita Lacerda Fonseca", "Casa de Carnes Pantanal Ltda",
                                                           "Supermercados Vale do Rio Verde S.A."};
        EXPECT_EQ(marcas, esperadas) << r.log();
    }
    // Printing through both exports must leave the situation of all bills untouched.
    EXPECT_EQ(sql("select string_agg(situacao, '' order by id_frete_ctrc) from zorva_pec.frete_ctrc"), antes);

    // A bill the list does not show ends the host with a clear error.
    const testing_support::HostRun r = testing_support::runHost(
        {"--library", ZORVA_SALESORDERS_PATH, "--entry", "ex_Impressao_Frete_CTRC_Quessa", "--freight-bills", "4524",
         "--period", semana("min") + u',' + semana("max"), "--report"});
    ASSERT_TRUE(r.finished);
    // An unlisted number is an error of its own, reported by that number and with exit code 1,
    // instead of a report without pages.
    EXPECT_EQ(r.exitCode, 1) << r.log();
    EXPECT_TRUE(r.err.contains(QStringLiteral("freight bill 4524 is not in the list"))) << r.log();
}

} // namespace
