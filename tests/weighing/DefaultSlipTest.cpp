// The default weighing slip of a lot, composed on a real text printer from the lot's datasets,
// read back as the text pages the printer writes: the plain variant in full, the company
// variants by what sets them apart, the range of the totals and a page break.
#include "Builders.h"
#include "DadosRomaneioPesagem.h"
#include "ImprimeRomaneioPesagem.h"
#include "PrintQueue.h"
#include "QStringPrinter.h"
#include "RomaneioPesagem.h"
#include "TestDatabase.h"
#include "U_FuncoesTexto.h"
#include "db/Query.h"
#include "textprint/TextPrinter.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace testing_support;
using platform::textprint::TextPrinter;

namespace {

// Takes a whole script as well as a single statement: `TearDown` passes two updates joined by a
// semicolon in one string.
void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// Each test gets a fresh fixture, so a new company, producer, order and lot. The settings in
// `config_zorva` and `especie_gado` are the exception: they live in rows that every test shares,
// and `TearDown` has to put them back.
class DefaultSlip : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
    void TearDown() override
    {
        // Both columns go back to null, not to a remembered value, so null is the state each test
        // may count on at its start. Without this a test that leaves `LAYOUT_D` set would change
        // the pages of the tests after it. It also runs when an ASSERT has ended the test early.
        sql(QStringLiteral("update zorva.config_zorva set layout_pesagem_carcaca = null;"
                           "update zorva_pec.especie_gado set pesagem = null where id_especie_gado = 5"));
    }

    // The name is 34 characters long on purpose. The variants that print it keep the first 30, up
    // to the blank after "Pardo", so "Ltda" must not appear on the slip.
    Empresa empresa{[] {
        EmpresaDados d;
        d.razaoSocial = QStringLiteral("Frigorífico Vale do Rio Pardo Ltda");
        return d;
    }()};
    Pecuarista pecuarista;
    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top. The order needs the company and the producer, the lot is read from the order,
    // and the carcasses are let go before any of them.
    OrdemCompra ordem{empresa, pecuarista};
    qint64 lote = ordem.lotes().first();
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas; // the lot's weighed carcasses

    // A carcass of the lot: side numbers, weights, class, typification (side B's when given),
    // quality.
    void carcaca(int especie, int c1, const char *p1, const char *p2, int classe, int tipificacao, int qualidade,
                 int tipificacaoB = 0)
    {
        // Side B always takes the number after side A. `carcaca(1, 1, "120.5", "121", 111, 54, 24,
        // 55)` gives sides 1 and 2 of 241.5 kg together, side A with typification 54 and side B
        // with 55. The weights travel as text with a decimal point, and the slip prints them with
        // a comma.
        pesadas.push_back(std::make_unique<CarcacaPesagem>(lote, CarcacaPesagemDados{.especie = especie,
                                                                                     .carcaca1 = c1,
                                                                                     .carcaca2 = c1 + 1,
                                                                                     .peso1 = QString::fromLatin1(p1),
                                                                                     .peso2 = QString::fromLatin1(p2),
                                                                                     .classificacao = classe,
                                                                                     .tipificacao = tipificacao,
                                                                                     .qualidade = qualidade,
                                                                                     .tipificacaoB = tipificacaoB,
                                                                                     .origem = QStringLiteral("M")}));
    }

    void layout(const char *v)
    {
        // A null pointer stores SQL null, which selects the plain slip; any other text is stored
        // in its exact case, which matters because the slip tells `LAYOUT_A` from `layout_a`.
        sql(QStringLiteral("update zorva.config_zorva set layout_pesagem_carcaca = %1")
                .arg(v ? QStringLiteral("'%1'").arg(QString::fromLatin1(v)) : QStringLiteral("null")));
    }

    // The slip the lot page prints: the default one, or layout K or L, which share its datasets.
    using Entrada = void (*)(TextPrinter &, TDadosRomaneioPesagem &, int, platform::Id &, platform::Id &);
    // The composers share one signature, so `compoe` can call whichever is set here. A test that
    // wants layout K or L must assign it before it calls `imprime`; the next test starts with the
    // default again.
    Entrada entrada = ImprimeRomaneioPesagem;

    // The slip composed as the lot page composes it: the page set, the document opened, the slip
    // written.
    void compoe(TextPrinter &p, platform::Id ultima = 0, platform::Id *primeira = nullptr)
    {
        // The page measures are set before the document is opened, in the order the lot page uses,
        // so the tests see the same line and column positions as a real slip.
        TRomaneioPesagem::DefinePagina(p);
        p.Abrir();
        TDadosRomaneioPesagem dados;
        // The datasets take the lot's id as a double. They live only in this call, which is enough
        // because the slip is fully written to the printer's pages before it returns.
        dados.AbreLote(double(lote));
        // The composer takes both ids by reference, so it needs a variable here even when the
        // caller asks for no first id. It starts at 0, which lets a test see whether the composer
        // set it.
        platform::Id primeiraCabeca = 0;
        // `ultima` is this function's own copy, so whatever the composer does to it does not reach
        // the caller. With 0 the totals cover the whole lot; any other id limits them to the
        // carcasses up to that one.
        entrada(p, dados, empresa.codigo(), ultima, primeiraCabeca);
        if (primeira)
            *primeira = primeiraCabeca;
    }

    // The slip's pages as the printer writes them: "line|text" for every line that holds text,
    // a "--" between pages.
    QStringList imprime(platform::Id ultima = 0, platform::Id *primeira = nullptr)
    {
        TextPrinter p;
        compoe(p, ultima, primeira);
        QStringList out;
        // The text file holds one byte for each character, so reading it as Latin-1 brings "é" and
        // "ã" back as single characters and leaves the columns in place.
        const QStringList linhas = QString::fromLatin1(p.textFile()).split(QStringLiteral("\r\n"));
        for (int i = 0; i < linhas.size(); ++i) {
            // The file has no page marks, only 66 lines for every page. Index 66 is therefore the
            // first line of page 2: the separator goes in before it, and its number starts again
            // at 1.
            if (i > 0 && i % 66 == 0)
                out << QStringLiteral("--");
            if (!linhas[i].isEmpty())
                out << QStringLiteral("%1|%2").arg(i % 66 + 1).arg(linhas[i]);
        }
        // The file ends in CR LF, so the split yields one more empty piece. For a single page that
        // is index 66, which adds a separator with nothing after it. Removing it makes `last()`
        // the last printed line, which several tests rely on.
        while (!out.isEmpty() && out.last() == u"--")
            out.removeLast();
        return out;
    }

    // A small lot: two "Boi Gordo" carcasses (one with a contusion on side B), a "Touro"
    // carcass and a sanitary head.
    void lotePequenoComSanitario()
    {
        // With 'U' the species counts as weighed in one piece. Its carcass prints as "0001 160,00
        // = 322,00": a running number instead of side number 5 and no side B, though the total is
        // still 160 + 162.
        sql(QStringLiteral("update zorva_pec.especie_gado set pesagem = 'U' where id_especie_gado = 5"));
        // The start time supplies both DATA and HORA of the header, and the observation fills the
        // OBS line.
        sql(QStringLiteral("update zorva_pec.lote_abate set data_inicio = '2026-12-16 07:45', observacoes = "
                           "'Chegada com atraso' where id_lote_abate = %1")
                .arg(lote));
        // Side A is normal and side B has the contusion, so this carcass counts half a head in
        // each typification: 120.5 kg under Normal and 121 kg under Contusão.
        carcaca(1, 1, "120.5", "121", 111, 54, 24, 55);
        // A whole contused carcass, the only one of class 112 and of quality 23. With the half
        // above, Contusão comes to 1.5 heads and 121 + 271.5 = 392.5 kg.
        carcaca(1, 3, "135", "136.5", 112, 55, 23);
        carcaca(5, 5, "160", "162", 151, 54, 24);
        // The sanitary head has no class and is not in the carcass list, but it counts in its
        // species: 241.5 + 271.5 + 250 = 763 kg for 3 heads. That is why the classification table
        // adds up to 2 heads only, while typification and quality add up to 3.
        sql(QStringLiteral("insert into zorva_pec.abate_sanitario (id_abate_sanitario, id_lote_abate, id_especie_gado, "
                           "id_qualidade_carcaca, id_tipificacao_gado, peso_medio) values "
                           "(nextval('zorva_pec.sq_abate_sanitario'), %1, 1, 24, 54, 250)")
                .arg(lote));
    }

    // The plain slip of lotePequenoComSanitario(), "line|text".
    QStringList paginaSimples() const
    {
        // The order's id comes from the database, so it is the one value put in at run time. The
        // summary adds both species: 763 + 322 = 1,085 kg over 4 heads, 271.25 on average. Layout
        // K and the printer tests derive their expected pages from this list, so a change here
        // reaches them too.
        return {
            QStringLiteral("2|PECUARISTA:                                                     LOTE:1"),
            QStringLiteral("3|PROPRIEDADE:                                               SEQUENCIA:1"),
            QStringLiteral("4|CIDADE:                                                         OC:  ") +
                QString::number(ordem.id()),
            QStringLiteral("5|QUANTIDADE:                                                     UF:"),
            QStringLiteral("6|ESPECIE:                                                        DATA:16/12/2026"),
            QStringLiteral("7|DESTINO:                                                        HORA:07:45"),
            QStringLiteral("8|OBS:         Chegada com atraso"),
            QStringLiteral("9|--------------------------------------------------------------------------"),
            QStringLiteral("10|0001    120,50                 0002    121,00 = 241,50   Boi Gordo    0000"),
            QStringLiteral("11|0003    135,00                 0004    136,50 = 271,50   Boi Gordo CT 0000"),
            QStringLiteral("12|0001    160,00                                = 322,00   Touro        0000"),
            QStringLiteral("13|--------------------------------------------------------------------------"),
            QStringLiteral("15|                                  TOTAL GERAL"),
            QStringLiteral("18|Boi Gordo"),
            QStringLiteral("19|--------------------------------------------------------------------------"),
            QStringLiteral("20|QUANT. DE ANIMAIS: 00003,0  TOTAL:    763,00  Kg  MEDIA:    254,33  Kg"),
            QStringLiteral("22|CLASSIFICACAO      QTD.           PESO          MEDIA"),
            QStringLiteral("23|--------------------------------------------------------------------------"),
            QStringLiteral("24|Médio (255 a 33  0001,0         271,50         271,50"),
            QStringLiteral("25|Leve (até 255 k  0001,0         241,50         241,50"),
            QStringLiteral("27|TIPIFICACAO        QTD.           PESO"),
            QStringLiteral("28|--------------------------------------------------------------------------"),
            QStringLiteral("29|Contusão         0001,5         392,50"),
            QStringLiteral("30|Normal           0001,5         370,50"),
            QStringLiteral("32|QUALIDADE          QTD.           PESO          MEDIA"),
            QStringLiteral("33|--------------------------------------------------------------------------"),
            QStringLiteral("34|Gordura mediana  0001,0         271,50         271,50"),
            QStringLiteral("35|Gordura uniform  0002,0         491,50         245,75"),
            QStringLiteral("39|Touro"),
            QStringLiteral("40|--------------------------------------------------------------------------"),
            QStringLiteral("41|QUANT. DE ANIMAIS: 00001,0  TOTAL:    322,00  Kg  MEDIA:    322,00  Kg"),
            QStringLiteral("43|CLASSIFICACAO      QTD.           PESO          MEDIA"),
            QStringLiteral("44|--------------------------------------------------------------------------"),
            QStringLiteral("45|Leve (até 300 k  0001,0         322,00         322,00"),
            QStringLiteral("47|TIPIFICACAO        QTD.           PESO"),
            QStringLiteral("48|--------------------------------------------------------------------------"),
            QStringLiteral("49|Normal           0001,0         322,00"),
            QStringLiteral("51|QUALIDADE          QTD.           PESO          MEDIA"),
            QStringLiteral("52|--------------------------------------------------------------------------"),
            QStringLiteral("53|Gordura uniform  0001,0         322,00         322,00"),
            QStringLiteral("57|RESUMO"),
            QStringLiteral("58|--------------------------------------------------------------------------"),
            QStringLiteral("59|QUANT. DE ANIMAIS: 00004,0  TOTAL:  1.085,00  Kg  MEDIA:    271,25  Kg"),
        };
    }
};

TEST_F(DefaultSlip, PlainVariantPrintsHeaderCarcassLinesSpeciesBlocksAndSummary)
{
    lotePequenoComSanitario();
    const QStringList esperado = paginaSimples();
    platform::Id primeira = 0;
    // The first carcass's id is asked for in this call only. It began at 0, so a positive value
    // afterwards shows that the composer wrote it back.
    EXPECT_EQ(imprime(0, &primeira), esperado);
    EXPECT_GT(primeira, 0);
    // A lower-case variant name is not variant A: the same slip.
    layout("layout_a");
    // A second composition of the same lot must give the same page, so composing leaves nothing
    // behind that changes the next slip.
    EXPECT_EQ(imprime(), esperado);
}

// Layout K: the default slip with the shorter header (no sequence, no destination: the rest one
// line higher), the typification a column further without slaughter order, and kilograms without
// thousands separator; a lot without start date and time prints the slaughter date and "00:00".
TEST_F(DefaultSlip, LayoutKShortensTheHeaderDropsTheSlaughterOrderAndPrintsPlainKilograms)
{
    lotePequenoComSanitario();
    // Set after the lot is filled and before the first `imprime`, which calls whatever is set at
    // that moment.
    entrada = ImprimeRomaneioPesagemSemDestino;
    const QString oc = QString::number(ordem.id());
    QStringList esperado{
        QStringLiteral("2|PECUARISTA:                                                     LOTE:1"),
        QStringLiteral("3|PROPRIEDADE:                                                    OC:  ") + oc,
        QStringLiteral("4|CIDADE:                                                         UF:"),
        QStringLiteral("5|QUANTIDADE:                       DATA: 16/12/2026              HORA:07:45"),
        QStringLiteral("6|ESPECIE:"),
        QStringLiteral("7|OBS:         Chegada com atraso"),
        QStringLiteral("8|") + QString(74, QLatin1Char('-')),
        QStringLiteral("9|0001    120,50                 0002    121,00 = 241,50   Boi Gordo"),
        QStringLiteral("10|0003    135,00                 0004    136,50 = 271,50   Boi Gordo  CT"),
        QStringLiteral("11|0001    160,00                                = 322,00   Touro"),
    };
    // From the rule under the carcasses on, the default slip one line higher.
    for (const QString &l : paginaSimples()) {
        // Each expected entry is cut at its first bar into line number and text, so the part that
        // both slips share is not written out twice.
        const auto barra = l.indexOf(u'|');
        const int linha = l.left(barra).toInt();
        if (linha >= 13)
            esperado << QStringLiteral("%1|%2").arg(linha - 1).arg(l.mid(barra + 1));
    }
    // The summary is the only figure here that reaches a thousand. An extra blank takes the place
    // of the separator, so the number keeps its width and the columns after it do not move.
    esperado.last().replace(QStringLiteral("TOTAL:  1.085,00"), QStringLiteral("TOTAL:   1085,00"));
    // Both lists are joined into one plain string so that a failure shows the differing lines as
    // text.
    EXPECT_EQ(imprime().join(u'\n').toStdString(), esperado.join(u'\n').toStdString());

    sql(QStringLiteral("update zorva_pec.lote_abate set data_inicio = null where id_lote_abate = %1").arg(lote));
    // No date is given when this fixture builds the order, so the expected one is read from the
    // database in the form the slip prints.
    const QString abate = TestDatabase::instance().scalar(
        QStringLiteral("select to_char(data_abate, 'DD/MM/YYYY') from zorva_pec.ordem_compra_gado "
                       "where id_ordem_compra_gado = %1")
            .arg(ordem.id()));
    EXPECT_EQ(imprime().at(3),
              QStringLiteral("5|QUANTIDADE:                       DATA: %1              HORA:00:00").arg(abate));
}

// Layout L: the company's name always, the header from line 3, a carcass a line with its place in
// the list, both sides and their arrobas, and for each species the arroba totals and the lot's
// prices by classification (a class without price left out, one with two prices twice).
TEST_F(DefaultSlip, LayoutLPrintsArrobasAndTheLotsPricesByClassification)
{
    lotePequenoComSanitario();
    entrada = ImprimeRomaneioLayoutL;
    // Class 111 gets 310.5 once and 305 twice, class 151 gets 290, and class 112 gets nothing.
    // That covers a class with two prices, a repeated row and a class without a price in one lot.
    sql(QStringLiteral("insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, "
                       "id_classificacao_pesagem, valor_unitario) values "
                       "(nextval('zorva_pec.sq_lote_abate_preco'), %1, 111, 310.5), "
                       "(nextval('zorva_pec.sq_lote_abate_preco'), %1, 111, 305), "
                       "(nextval('zorva_pec.sq_lote_abate_preco'), %1, 111, 305), "
                       "(nextval('zorva_pec.sq_lote_abate_preco'), %1, 151, 290)")
            .arg(lote));
    const QStringList s = imprime();
    const QString regua = QString(74, QLatin1Char('-'));
    const QString oc = QString::number(ordem.id());
    // An arroba is 15 kg here: 241.5 / 15 = 16.10 and 271.5 / 15 = 18.10. The figures of a carcass
    // are rounded, as 322 / 15 = 21.466 shows by printing 21,47. The name has 30 characters in 80
    // columns, hence 25 blanks before it.
    EXPECT_EQ(s.mid(0, 14).join(u'\n').toStdString(),
              (QStringList{
                   QStringLiteral("1|") + Centraliza(QStringLiteral("Frigorífico Vale do Rio Pardo "), 80)
                                              .trimmed()
                                              .prepend(QString(25, QLatin1Char(' '))),
                   QStringLiteral("3|PECUARISTA:                                                     LOTE:1"),
                   QStringLiteral("4|PROPRIEDADE:                                                    OC:  ") + oc,
                   QStringLiteral("5|CIDADE:                                                         UF:"),
                   QStringLiteral("6|QUANTIDADE:                       DATA: 16/12/2026              HORA:07:45"),
                   QStringLiteral("7|ESPECIE:"),
                   QStringLiteral("8|DESTINO:"),
                   QStringLiteral("9|OBS:         Chegada com atraso"),
                   QStringLiteral("10|") + regua,
                   QStringLiteral("11|Seq.  Especie      Banda A  Peso A   Banda B Peso B =  Total(KG)   Peso @"),
                   QStringLiteral("12|") + regua,
                   QStringLiteral("13|1     Boi Gordo    0001     120,50   0002    121,00 =  241,50      16,10 @"),
                   QStringLiteral("14|2     Boi Gordo    0003     135,00   0004    136,50 =  271,50      18,10 @"),
                   // A single-weighed carcass: its running number and weight, no species.
                   QStringLiteral("15|0001 160,00                                         =  322,00      21,47 @"),
               })
                  .join(u'\n')
                  .toStdString());
    // Joined with line breaks, the text lets a check pin both ends of a line: the bar in front
    // marks its start and the "\n" its end.
    const QString texto = s.join(u'\n');
    // Boi Gordo: 763 kg are 50.86 @ (truncated), 254.33 kg a head 16.96 @; each figure's leading
    // blanks leave the label under them. Its light class at two prices (one of them in two
    // rows) is two lines, each with its one carcass; the medium class has no price.
    EXPECT_TRUE(
        texto.contains(QStringLiteral("|                            TOTAL@:    50,86  @   MÉDIA POR CAB.: 16,96@")))
        << texto.toStdString();
    EXPECT_TRUE(
        texto.contains(QStringLiteral("|CLASSIFICACAO      QTD.        PESO       MEDIA      MEDIA@      VALOR@\n")));
    // The price 305 was inserted twice but gives one line, which still counts one carcass and not
    // two.
    EXPECT_TRUE(
        texto.contains(QStringLiteral("|Leve (até 255 k    0001      241,50      241,50       16,10      305,00\n")));
    // The second price repeats the same carcass and the same kilograms, so the lines of this table
    // must not be added up to get the heads of the species.
    EXPECT_TRUE(
        texto.contains(QStringLiteral("|Leve (até 255 k    0001      241,50      241,50       16,10      310,50\n")));
    // The medium carcass is in the list and in the species totals all the same; it is missing from
    // this table only.
    EXPECT_FALSE(texto.contains(QStringLiteral("|Médio (255 a 33    0001")));
    // The typification and quality tables count half heads; the summary has plain kilograms.
    EXPECT_TRUE(texto.contains(QStringLiteral("|Contusão         0001,5         392,50\n")));
    // Just the end of the line is compared, because its line number depends on how many price
    // lines came before it.
    EXPECT_TRUE(
        s.last().endsWith(QStringLiteral("QUANT. DE ANIMAIS: 00004,0  TOTAL:   1085,00  Kg  MEDIA:    271,25  Kg")))
        << s.last().toStdString();
}

TEST_F(DefaultSlip, VariantATakesTheCompanyNameAndTwoCarcassesALine)
{
    // Three carcasses make an odd count, so the last one stands alone on its line and the right
    // half stays empty.
    carcaca(1, 1, "120.5", "121", 111, 55, 24);
    carcaca(1, 3, "135", "136.5", 112, 54, 24);
    carcaca(1, 5, "130", "130", 112, 54, 24);
    layout("LAYOUT_A");
    const QStringList impar = imprime();
    ASSERT_GE(impar.size(), 14);
    EXPECT_EQ(impar[0], QStringLiteral("1|") + Centraliza(QStringLiteral("Frigorífico Vale do Rio Pardo "), 80)
                                                   .trimmed()
                                                   .prepend(QString(25, QLatin1Char(' '))));
    EXPECT_TRUE(impar[1].startsWith(QStringLiteral("3|PECUARISTA:")));
    EXPECT_EQ(
        impar.mid(9, 4),
        (QStringList{QStringLiteral("11|0001 120,50 0002 121,00 = 241,50 Bo CT 0003 135,00 0004 136,50 = 271,50 Bo"),
                     QStringLiteral("12|0005 130,00 0006 130,00 = 260,00 Bo"),
                     QStringLiteral("13|") + QString(74, QLatin1Char('-')),
                     QStringLiteral("15|") + QString(34, QLatin1Char(' ')) + QStringLiteral("TOTAL GERAL")}));
    // An even count: the rule follows directly on the line after the last pair.
    sql(QStringLiteral("delete from zorva_pec.carcaca_pesagem where carcaca1 = 5 and id_lote_abate = %1").arg(lote));
    const QStringList par = imprime();
    // `mid` gives an empty list when the slip is shorter than expected, so the test fails with a
    // message instead of reading past the end.
    EXPECT_EQ(par.mid(10, 1), QStringList{QStringLiteral("12|") + QString(74, QLatin1Char('-'))});
}

TEST_F(DefaultSlip, VariantsBCAndDPrintTheWeighedPiecesAndTheirOwnTotals)
{
    lotePequenoComSanitario();
    // Total Pecas: twice the weighed carcasses, their kilograms and average arrobas (sanitary
    // heads left out). The kilograms start on the last column of the count, whose figure their
    // leading blanks leave on the paper.
    const QString pecas = QStringLiteral("14|Total Pecas: 00006,0        835,00  Kg   Media Arroba:    18,56");
    layout("LAYOUT_B");
    const QStringList b = imprime();
    // Three weighed carcasses make 6 pieces, and 241.5 + 271.5 + 322 = 835 kg. The average is 835
    // / 15 / 3 = 18.56 arrobas, per carcass and not per piece.
    EXPECT_TRUE(b.contains(pecas)) << b.join(u'\n').toStdString();
    EXPECT_TRUE(
        b.contains(QStringLiteral("21|QUANT. DE ANIMAIS: 00003,0  TOTAL:    763,00  Kg  MEDIA:    254,33  Kg")));
    EXPECT_TRUE(b.contains(QStringLiteral("23|CLASSIFICACAO          QTD.              PESO                MEDIA")));
    // Variant B leaves out the quality table for every species, so the word must not turn up
    // anywhere on the slip.
    EXPECT_FALSE(b.join(u'\n').contains(QStringLiteral("QUALIDADE")));

    layout("LAYOUT_C");
    const QStringList c = imprime();
    EXPECT_TRUE(c.contains(pecas));
    // Variant C has the same line of pieces as B but keeps the quality table, with the columns of
    // the plain slip.
    EXPECT_TRUE(c.join(u'\n').contains(QStringLiteral("|QUALIDADE          QTD.")));

    layout("LAYOUT_D");
    const QStringList d = imprime();
    const QString regua80 = QString(80, QLatin1Char('-'));
    EXPECT_TRUE(d.contains(QStringLiteral("9|") + regua80));
    EXPECT_TRUE(d.contains(QStringLiteral("13|") + regua80));
    EXPECT_TRUE(d.contains(pecas));
    // Variant D has no block for each species. It prints a row for each combination of species,
    // class, typification and quality, so the species total of 3 heads must be missing.
    EXPECT_FALSE(d.join(u'\n').contains(QStringLiteral("QUANT. DE ANIMAIS: 00003,0")));
    // Half a head alone divides by 1; a sanitary head has no class.
    EXPECT_TRUE(d.contains(
        QStringLiteral("20|Boi Gordo      Leve (até 255 kContusão    Gordura un0000,5    121,00    121,00")));
    // The sanitary head is a full head, so its row shows 1 head and its own 250 kg, with the class
    // column left blank between the species and the typification.
    EXPECT_TRUE(d.contains(
        QStringLiteral("23|Boi Gordo                     Normal      Gordura un0001,0    250,00    250,00")));
}

TEST_F(DefaultSlip, TheLastCarcassSetByTheCallerLimitsTheTotals)
{
    carcaca(1, 1, "120.5", "121", 111, 54, 24);
    carcaca(1, 3, "135", "136.5", 112, 54, 24);
    // The smallest id of the lot belongs to the carcass added first, the one of 241.5 kg. The
    // second has a higher id and so lies past the limit.
    const platform::Id ultima =
        TestDatabase::instance()
            .scalar(
                QStringLiteral("select min(id_carcaca_pesagem) from zorva_pec.carcaca_pesagem where id_lote_abate = %1")
                    .arg(lote))
            .toLongLong();
    const QStringList s = imprime(ultima);
    // Both carcasses are listed, one is totalled.
    EXPECT_TRUE(s.join(u'\n').contains(QStringLiteral("0003    135,00")));
    // One head and 120.5 + 121 = 241.5 kg. Without the limit it would be 2 heads and 513 kg.
    EXPECT_TRUE(s.join(u'\n').contains(QStringLiteral("QUANT. DE ANIMAIS: 00001,0  TOTAL:    241,50")));
}

TEST_F(DefaultSlip, ALongListBreaksThePageAtACheckAndGoesOnAtLineTwo)
{
    // The sides run from 1 and 2 up to 119 and 120, so the n-th carcass starts with side number 2n
    // − 1 and can be told by it on the page.
    for (int i = 0; i < 60; ++i)
        carcaca(1, 2 * i + 1, "120", "121", 111, 54, 24);
    const QStringList s = imprime();
    // `indexOf` compares whole entries, so the dashed rules, which begin with their line number,
    // cannot be taken for the page separator.
    const int quebra = int(s.indexOf(QStringLiteral("--")));
    // The entries on both sides of the break are read next, and a missing break would give index
    // −1.
    ASSERT_GT(quebra, 0);
    // Header from line 2, list from line 10: carcasses on lines 10 to 63, the 55th on line 2 of
    // the next page after an empty text at its line 1.
    EXPECT_EQ(s[quebra - 1],
              QStringLiteral("63|0107    120,00                 0108    121,00 = 241,00   Boi Gordo    0000"));
    EXPECT_EQ(s[quebra + 1],
              QStringLiteral("2|0109    120,00                 0110    121,00 = 241,00   Boi Gordo    0000"));
}

TEST_F(DefaultSlip, TheSlaughterSequencePrintsBesideACarcassAndTheLayoutIListHoldsOnlyRegisteredOnes)
{
    carcaca(1, 1, "120.5", "121", 111, 54, 24);
    carcaca(1, 3, "135", "136.5", 112, 54, 24);
    // The largest id picks the second carcass. It alone gets a slaughter sequence, 7; the first
    // has no row in this table.
    sql(QStringLiteral("insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, "
                       "sequencia_abate) select nextval('zorva_pec.sq_registro_abate'), %1, max(id_carcaca_pesagem), 7 "
                       "from zorva_pec.carcaca_pesagem where id_lote_abate = %1")
            .arg(lote));
    // The sequence is padded to four digits; a carcass without one prints "0000" in the same
    // place.
    EXPECT_TRUE(imprime().contains(
        QStringLiteral("11|0003    135,00                 0004    136,50 = 271,50   Boi Gordo    0007")));

    // `TearDown` does not restore this column, so the test keeps the old value itself. `coalesce`
    // turns null into an empty text for the way out, and `nullif` turns it back into null
    // afterwards.
    const QString antes = TestDatabase::instance().scalar(
        QStringLiteral("select coalesce(layout_romaneio_ordem_compra, '') from zorva.config_zorva"));
    // The setting has to be in place before `AbreLote`, which opens the datasets under the layout
    // then in force.
    sql(QStringLiteral("update zorva.config_zorva set layout_romaneio_ordem_compra = 'layout_i'"));
    TDadosRomaneioPesagem dados;
    dados.AbreLote(double(lote));
    // Put back right after the datasets are opened and before the first check, so a failing ASSERT
    // cannot leave the layout set for other tests.
    sql(QStringLiteral("update zorva.config_zorva set layout_romaneio_ordem_compra = nullif('%1', '')").arg(antes));
    // Two carcasses were weighed, but under this layout only the one with a slaughter record is in
    // the list.
    ASSERT_EQ(dados.Q_Principal->recordCount(), 1);
    EXPECT_EQ(dados.Q_Principal->fieldByName(QStringLiteral("Sequência Abate")).asFloat(), 7);
    // The slaughter sequence must arrive in the field checked above; this second field stays 0
    // even though the carcass has a record.
    EXPECT_EQ(dados.Q_Principal->fieldByName(QStringLiteral("SEQUENCIA_ABATE_REGISTRO")).asFloat(), 0);
}

TEST_F(DefaultSlip, ASpeciesWithOnlySanitaryHeadsGetsABlockWithoutClassificationTable)
{
    carcaca(1, 1, "120.5", "121", 111, 54, 24);
    // Species 5 gets no weighed carcass at all, only this head of 310 kg. With the carcass of
    // 241.5 kg the summary comes to 551.5 kg over 2 heads, 275.75 on average.
    sql(QStringLiteral("insert into zorva_pec.abate_sanitario (id_abate_sanitario, id_lote_abate, id_especie_gado, "
                       "id_qualidade_carcaca, id_tipificacao_gado, peso_medio) values "
                       "(nextval('zorva_pec.sq_abate_sanitario'), %1, 5, 24, 54, 310)")
            .arg(lote));
    const QStringList s = imprime();
    const auto touro = s.indexOf(QStringLiteral("34|Touro"));
    // Stops here when the block is not where it is expected, and prints the whole slip, since the
    // nine entries after this position are compared next.
    ASSERT_GT(touro, 0) << s.join(u'\n').toStdString();
    // The typification table follows the species totals after two empty lines, with no
    // classification heading in between, because a sanitary head has no class to list.
    EXPECT_EQ(s.mid(touro, 9),
              (QStringList{
                  QStringLiteral("34|Touro"),
                  QStringLiteral("35|") + QString(74, QLatin1Char('-')),
                  QStringLiteral("36|QUANT. DE ANIMAIS: 00001,0  TOTAL:    310,00  Kg  MEDIA:    310,00  Kg"),
                  QStringLiteral("39|TIPIFICACAO        QTD.           PESO"),
                  QStringLiteral("40|") + QString(74, QLatin1Char('-')),
                  QStringLiteral("41|Normal           0001,0         310,00"),
                  QStringLiteral("43|QUALIDADE          QTD.           PESO          MEDIA"),
                  QStringLiteral("44|") + QString(74, QLatin1Char('-')),
                  QStringLiteral("45|Gordura uniform  0001,0         310,00         310,00"),
              }))
        << s.join(u'\n').toStdString();
    // The summary counts the weighed carcass and the sanitary head.
    EXPECT_EQ(s.last(), QStringLiteral("51|QUANT. DE ANIMAIS: 00002,0  TOTAL:    551,50  Kg  MEDIA:    275,75  Kg"));
}

TEST_F(DefaultSlip, AnObservationPastSeventyFiveCharactersTakesASecondLineAndMovesTheRestDown)
{
    carcaca(1, 1, "120.5", "121", 111, 54, 24);
    const QString regua = QString(74, QLatin1Char('-'));
    // Exactly at the limit: 70 + 5 characters. The ending "fim.." is unlike the filling, so a
    // character lost at the edge would show.
    const QString obs75 = QString(70, QLatin1Char('x')) + QStringLiteral("fim.."); // 75 characters
    struct Caso {
        QString observacao;
        QStringList linhas; // lines 8 on, up to the first carcass
    } casos[] = {
        {obs75, {QStringLiteral("8|OBS:         ") + obs75, QStringLiteral("9|") + regua}},
        {obs75 + QStringLiteral("Z"),
         {QStringLiteral("8|OBS:         ") + obs75, QStringLiteral("9|             Z"),
          QStringLiteral("10|") + regua}},
    };
    for (const Caso &c : casos) {
        // Both cases write to the same lot, each replacing the observation of the one before, and
        // the slip is composed anew each time.
        sql(QStringLiteral("update zorva_pec.lote_abate set observacoes = '%1' where id_lote_abate = %2")
                .arg(c.observacao)
                .arg(lote));
        const QStringList s = imprime();
        ASSERT_GE(s.size(), 10);
        EXPECT_EQ(s.mid(6, c.linhas.size()), c.linhas) << c.observacao.size();
        EXPECT_TRUE(s.at(6 + c.linhas.size()).startsWith(QStringLiteral("%1|0001").arg(8 + c.linhas.size())))
            << s.at(6 + c.linhas.size()).toStdString();
    }
}

// The slip as the printer delivers it, composed as the lot page composes it: the text file that
// `gerarTXT` writes, and the job that the queue chosen in the set-up dialog receives from a
// printer driven raw.
class DefaultSlipOnThePrinter : public DefaultSlip {
protected:
    // This hides the base's function of the same name, and the test framework calls only this one.
    // The base's has to be called by hand, or the library would not be attached for this suite.
    static void SetUpTestSuite()
    {
        DefaultSlip::SetUpTestSuite();
        fila = new PrintQueue;
    }
    static void TearDownTestSuite()
    {
        delete fila;
        fila = nullptr;
    }
    // One queue serves the whole suite: it is made before the first test and deleted after the
    // last. Jobs of earlier tests may still be in it, so a test that reads it clears it first.
    static PrintQueue *fila;
    // Answers the modal dialogs in place of a person and records which ones were opened. Each test
    // gets its own, so no answer carries over to the next.
    platform::ui::ScriptedUi ui;
};

PrintQueue *DefaultSlipOnThePrinter::fila = nullptr;

TEST_F(DefaultSlipOnThePrinter, TheTextFileHoldsTheWholePageInWindows1252)
{
    lotePequenoComSanitario();
    TextPrinter p;
    compoe(p);
    QTemporaryDir pasta;
    // The folder and the file in it go away at the end of the test. `QFile` is declared after the
    // folder and is therefore closed before the folder is removed.
    const QString arquivo = pasta.filePath(QStringLiteral("ROMANEIO.txt"));
    // The name is given while the document is still open. The file is read only after `Fechar`,
    // when its content is complete.
    p.gerarTXT(arquivo);
    p.Fechar(); // written: nothing goes to a printer
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    // The page as its 66 lines, each ending in CR LF; the accents in their single bytes.
    QList<QByteArray> esperado(66);
    // Lines that the slip leaves empty have no entry in the list and stay as empty byte arrays, so
    // the gaps of the page are compared as well.
    for (const QString &l : paginaSimples()) {
        const auto barra = l.indexOf(u'|');
        esperado[l.left(barra).toInt() - 1] = l.mid(barra + 1).toLatin1();
    }
    // `join` puts a CR LF between the 66 lines and the last one is added here. Comparing all the
    // bytes also shows that no control code or form feed gets into the file.
    EXPECT_EQ(bytes, esperado.join("\r\n") + "\r\n");
    // The literal is split after the accent because a hex escape takes in every hex digit that
    // follows: in one piece, the "d" of "dio" would become part of the number. The "o" of
    // "Contusão" is no hex digit and needs no split.
    EXPECT_TRUE(bytes.contains("\r\nM\xe9"
                               "dio (255 a 33  0001,0"));
    EXPECT_TRUE(bytes.contains("\r\nContus\xe3o         0001,5"));
}

TEST_F(DefaultSlipOnThePrinter, TheRawJobCarriesThePageWithItsControlCodes)
{
    // A machine without a usable queue skips the test and says why, instead of reporting a failure
    // of the slip.
    if (!fila->skipReason.isEmpty())
        GTEST_SKIP() << fila->skipReason.toStdString();
    fila->clear();
    lotePequenoComSanitario();
    TextPrinter p;
    compoe(p);
    p.UsaGerenciadorImpr = false;
    // The answer has to be registered before `Setup`, which opens the dialog and waits for it. It
    // picks the test queue by name and confirms.
    ui.onModal([](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("CB_Impressora"))->setCurrentText(PrintQueue::name());
        return platform::ui::mrOk;
    });
    // Confirming the dialog is what sends the job, so the page must be fully composed before this
    // call.
    ASSERT_TRUE(p.Setup());
    p.Fechar(); // printed already: no second job
    const QString oc = QString::number(ordem.id());
    const QString r74 = QString(74, QLatin1Char('-'));
    // Reset, 66 lines a page, 10 characters and 6 lines per inch; column c at 6 × (c − 1) sixtieths.
    const QStringList esperado{
        QStringLiteral("<ESC @><ESC C 66><12><ESC P><ESC 2>"),
        QStringLiteral("[0]PECUARISTA:[384]LOTE:[414]1"),
        QStringLiteral("[0]PROPRIEDADE:[354]SEQUENCIA:[414]1"),
        QStringLiteral("[0]CIDADE:[384]OC:[414]") + oc,
        QStringLiteral("[0]QUANTIDADE:[384]UF:"),
        QStringLiteral("[0]ESPECIE:[384]DATA:[414]16/12/2026"),
        QStringLiteral("[0]DESTINO:[384]HORA:[414]07:45"),
        QStringLiteral("[0]OBS:[78]Chegada com atraso"),
        QStringLiteral("[0]") + r74,
        QStringLiteral("[0]0001[48]120,50[186]0002[234]121,00[276]=[288]241,50[342]Boi Gordo[420]0000"),
        QStringLiteral("[0]0003[48]135,00[186]0004[234]136,50[276]=[288]271,50[342]Boi Gordo[402]CT[420]0000"),
        QStringLiteral("[0]0001[48]160,00[276]=[288]322,00[342]Touro[420]0000"),
        QStringLiteral("[0]") + r74,
        QString(),
        QStringLiteral("[0]                                  TOTAL GERAL"),
        QString(),
        QString(),
        QStringLiteral("[0]Boi Gordo"),
        QStringLiteral("[0]") + r74,
        QStringLiteral(
            "[0]QUANT. DE ANIMAIS:[114]00003,0[168]TOTAL:[204]    763,00[276]Kg[300]MEDIA:[336]    254,33[408]Kg"),
        QString(),
        QStringLiteral("[0]CLASSIFICACAO      QTD.           PESO          MEDIA"),
        QStringLiteral("[0]") + r74,
        QStringLiteral("[0]Medio (255 a 33[90]  0001,0[138]         271,50[228]         271,50"),
        QStringLiteral("[0]Leve (ate 255 k[90]  0001,0[138]         241,50[228]         241,50"),
    };
    const QStringList job = PrintQueue::readable(fila->printed());
    // Makes sure there are enough entries for the comparisons by position below.
    ASSERT_GE(job.size(), esperado.size() + 2);
    EXPECT_EQ(job.mid(0, esperado.size()), esperado);
    EXPECT_EQ(job.mid(25, 4), (QStringList{QString(), QStringLiteral("[0]TIPIFICACAO        QTD.           PESO"),
                                           QStringLiteral("[0]") + r74,
                                           QStringLiteral("[0]Contusao       [90]  0001,5[138]         392,50")}));
    // The page's last line of text, then its form feed; nothing after.
    EXPECT_EQ(
        job.mid(job.size() - 2),
        (QStringList{QStringLiteral("[0]QUANT. DE ANIMAIS:[114]00004,0[168]TOTAL:[204]  1.085,00[276]Kg[300]MEDIA:[336]"
                                    "    271,25[408]Kg"),
                     QStringLiteral("<0c>")}));
    // 59 lines of text and the form feed. The page is ended by the form feed and not filled up
    // with empty lines to 66.
    EXPECT_EQ(job.size(), 60);
    // Exactly one dialog was opened, so closing the document did not ask for the printer a second
    // time.
    EXPECT_EQ(ui.modalWindows, QStringList{QStringLiteral("TextPrintSetup")});
}

} // namespace
