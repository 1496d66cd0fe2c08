// The "RELATORIO DE PESAGENS" of layout G, composed on a real text printer as the lot page
// composes it (80 columns, the document opened by the caller) and read back as the text pages
// it writes: the two condensed columns and where each closes, the pages of a long lot, the
// groups by finish and condemnation and the two summaries; and its text file for the
// settlement e-mail.
#include "Builders.h"
#include "Paginas.h"
#include "Pesagem.h"
#include "RomaneioPesagem.h"
#include "TestDatabase.h"
#include "textprint/TextPrinter.h"
#include "ui/ScriptedUi.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace testing_support;
using platform::textprint::TextPrinter;

namespace {

// Runs the statement as it stands. The tests use it for the lot's start and end times, which they
// change directly in the table.
void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

QStringList linhas(const TextPrinter &p)
{
    return paginas(p);
}

// Finishes and condemnations of the template.
enum { Normal = 26, Regular = 27, Fraco = 28 };
// The condemnation goes in as the carcass's typification. Tf shows as "T" and Conserva as "CO"
// right before the first weight, while SemCondenacao leaves that place blank.
enum { SemCondenacao = 54, Tf = 58, Conserva = 59 };

// The company, the producer, the order and the lot are built anew for every test, in the order of
// declaration, as each needs the ones before it.
class LayoutGSlip : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }

    Empresa empresa;
    Pecuarista pecuarista{[] {
        PecuaristaDados d;
        d.nome = QStringLiteral("Joaquim Ribeiro");
        return d;
    }()};
    // The slaughter date is fixed to the day of the start time in `SetUp`, so the date in the
    // header does not depend on the day the tests run.
    OrdemCompra ordem{empresa, pecuarista, [] {
                          OrdemCompraDados d;
                          d.dataAbate = QDate(2026, 12, 16);
                          return d;
                      }()};
    qint64 lote = ordem.lotes().first();
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas; // the lot's weighed carcasses

    void SetUp() override
    {
        // Every test starts with a known start time and no end time. The line TERMINO appears only
        // when a test sets the end itself.
        sql(QStringLiteral("update zorva_pec.lote_abate set data_inicio = '2026-12-16 07:45', data_fim = null "
                           "where id_lote_abate = %1")
                .arg(lote));
    }

    // `n` carcasses of one finish and typification, the first weighing `p1` + `p2` kg and each
    // next one a kilogram less on side A.
    void carcacas(int n, int qualidade, int tipificacao, int p1 = 120, int p2 = 121)
    {
        // `carcacas(5, Normal, SemCondenacao)` gives 241, 240, 239, 238 and 237 kg, 1,195 in all.
        // Side numbers start at 1 in each call and so repeat between groups. `p1` must be larger
        // than `n` − 1 to keep the weights above zero, which is why the long lots pass 250.
        for (int g = 1; g <= n; ++g)
            pesadas.push_back(
                std::make_unique<CarcacaPesagem>(lote, CarcacaPesagemDados{.carcaca1 = 2 * g - 1,
                                                                           .carcaca2 = 2 * g,
                                                                           .peso1 = QString::number(p1 - g + 1),
                                                                           .peso2 = QString::number(p2),
                                                                           .classificacao = 111,
                                                                           .tipificacao = tipificacao,
                                                                           .qualidade = qualidade,
                                                                           .origem = QStringLiteral("M")}));
    }

    QStringList imprime()
    {
        TextPrinter p;
        // The same sequence as on the lot page: 80 columns set, then the document opened, then the
        // slip written. This layout takes the lot's id itself and needs no datasets from the
        // caller.
        TRomaneioPesagem::DefinePagina(p, 80);
        p.Abrir();
        ImprimeRomaneioLayoutG(p, double(lote));
        return linhas(p);
    }
};

QString iguais(int n)
{
    return QString(n, QLatin1Char('='));
}

// The texts of one page of the model, "line:column text", in the order they were placed.
QStringList textos(const TextPrinter &p, int pagina)
{
    QStringList out;
    // Reads the printer's own model instead of the text file, so the true line and column of each
    // text are known even where two texts overlap. The last entry is the one placed last.
    for (const auto &t : p.pages().at(pagina).texts)
        out << QStringLiteral("%1:%2 %3").arg(t.line).arg(t.column).arg(t.text);
    return out;
}

// Keeps the printer as a member, so that its pages can still be examined after `compoe` has
// returned.
class LayoutGPages : public LayoutGSlip {
protected:
    TextPrinter p;
    void compoe()
    {
        TRomaneioPesagem::DefinePagina(p, 80);
        p.Abrir();
        ImprimeRomaneioLayoutG(p, double(lote));
    }
    // The carcass lines of a page: "line:column number".
    QStringList carcacasDaPagina(int pagina) const
    {
        QStringList out;
        for (const auto &t : p.pages().at(pagina).texts)
            if (t.line >= 9 && t.text.size() == 46 && t.text.at(3) == u' ')
                out << QStringLiteral("%1:%2 %3").arg(t.line).arg(t.column).arg(t.text.left(3));
        return out;
    }
    static QStringList coluna(int primeiraLinha, int coluna, int primeiro, int n)
    {
        QStringList out;
        // `coluna(9, 41, 57, 56)` runs from "9:41 057" to "64:41 112": line and number go up
        // together and the column stays.
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("%1:%2 %3")
                       .arg(primeiraLinha + i)
                       .arg(coluna)
                       .arg(primeiro + i, 3, 10, QLatin1Char('0'));
        return out;
    }
    bool temTexto(int pagina, const QString &t) const { return textos(p, pagina).contains(t); }
};

TEST_F(LayoutGPages, ALongLotTakesFiftySixRowsAColumnAndSplitsTheLastPageInHalves)
{
    // The first page takes 2 × 56 = 112 carcasses and leaves 38. The weights on side A fall from
    // 250 to 101 kg.
    carcacas(150, Normal, SemCondenacao, 250);
    compoe();
    ASSERT_GE(p.pages().size(), 2);
    // Page 1: left rows 1 to 56 and right rows 57 to 112 on lines 9 to 64.
    EXPECT_EQ(carcacasDaPagina(0), coluna(9, 1, 1, 56) + coluna(9, 41, 57, 56));
    // Page 2: the page header again, then 19 and 19, and the closing rule under the last left row.
    EXPECT_TRUE(temTexto(1, QStringLiteral("1:20 RELATORIO DE PESAGENS")));
    EXPECT_TRUE(temTexto(1, QStringLiteral("3:1 DATA......:")));
    EXPECT_EQ(carcacasDaPagina(1), coluna(9, 1, 113, 19) + coluna(9, 41, 132, 19));
    EXPECT_TRUE(temTexto(1, QStringLiteral("28:1 ") + iguais(80)));
}

TEST_F(LayoutGPages, AFullLastPageLeavesTheClosingRuleAloneOnTheNextPageAndTheSummaryOnAThird)
{
    // Exactly the 112 carcasses of a full page, so no room is left under the columns for the
    // closing rule.
    carcacas(112, Normal, SemCondenacao, 250);
    compoe();
    ASSERT_EQ(p.pages().size(), 3);
    EXPECT_EQ(carcacasDaPagina(0), coluna(9, 1, 1, 56) + coluna(9, 41, 57, 56));
    const QStringList pagina2 = textos(p, 1);
    ASSERT_FALSE(pagina2.isEmpty());
    EXPECT_EQ(pagina2.last(), QStringLiteral("65:1 ") + iguais(80));
    EXPECT_TRUE(pagina2.filter(QStringLiteral("RESUMO")).isEmpty());
    EXPECT_EQ(carcacasDaPagina(1), QStringList());
    EXPECT_TRUE(temTexto(2, QStringLiteral("7:20 RESUMO DE PESAGENS")));
}

TEST_F(LayoutGPages, WithoutCondemnedCarcassesThereIsNoHeldBackSectionAndWithoutEndTimeNoTermino)
{
    // The regular ones are added first and both groups start at the same weight, so neither the
    // order of entry nor the weight can put the normal ones in front.
    carcacas(3, Regular, SemCondenacao);
    carcacas(2, Normal, SemCondenacao);
    compoe();
    const QString todas = textos(p, 0).join(u'\n');
    EXPECT_FALSE(todas.contains(QStringLiteral("SEQUESTRADOS")));
    EXPECT_FALSE(todas.contains(QStringLiteral("TERMINO:")));
    EXPECT_TRUE(todas.contains(QStringLiteral("4:70 07:45")));
    // 'NORMAL' before 'REGULAR', whatever their weights.
    EXPECT_LT(todas.indexOf(QStringLiteral("Boi Gordo Leve (at")), todas.indexOf(QStringLiteral("Boi Gordo REGULAR")));
}

TEST_F(LayoutGSlip, TheHeaderOfALotWithoutStartTimeShowsMidnightAndAnEndTimeShowsTermino)
{
    carcacas(1, Normal, SemCondenacao);
    // Both times are changed at once: the start goes to null and the end is filled in, the reverse
    // of what `SetUp` leaves.
    sql(QStringLiteral("update zorva_pec.lote_abate set data_inicio = null, data_fim = '2026-12-16 09:10' "
                       "where id_lote_abate = %1")
            .arg(lote));
    const QStringList s = imprime();
    ASSERT_GE(s.size(), 4);
    EXPECT_EQ(s[2],
              QStringLiteral("4|FORNECEDOR:") + QString(48, QLatin1Char(' ')) + QStringLiteral("INICIO.:  00:00"));
    // The end time shares the line of the producer. Its label starts at column 60, the same as
    // INICIO above: 28 characters of text and 31 blanks.
    EXPECT_EQ(s[3], QStringLiteral("5|PECUARISTA:  Joaquim Ribeiro") + QString(31, QLatin1Char(' ')) +
                        QStringLiteral("TERMINO:  09:10"));
}

TEST_F(LayoutGSlip, TenCarcassesFillTwoColumnsOfFiveAndTheSummariesFollowTheGroups)
{
    // The groups are added with the condemned Regular before the condemned Normal. The slip lists
    // the eight others first and then the two condemned, Tf as 009 and Conserva as 010.
    carcacas(5, Normal, SemCondenacao);
    carcacas(2, Regular, SemCondenacao, 110);
    carcacas(1, Fraco, SemCondenacao, 100);
    carcacas(1, Regular, Conserva, 90);
    carcacas(1, Normal, Tf, 95);
    const QStringList s = imprime();
    // Rows 1 to 5 on the left and 6 to 10 at column 41 of lines 9 to 13 (in the text file the
    // condensed columns stand at their character positions), the closing rule on line 14.
    const QStringList esperado{
        QStringLiteral("1|                   RELATORIO DE PESAGENS"),
        QStringLiteral("3|DATA......:  16/12/2026                                    LOTE...:  0001"),
        QStringLiteral("4|FORNECEDOR:                                                INICIO.:  07:45"),
        QStringLiteral("5|PECUARISTA:  Joaquim Ribeiro"),
        QStringLiteral("6|================================================================================"),
        QStringLiteral("7|SEQ  PRODUTO             PESO KGS       SEQ  PRODUTO             PESO KGS"),
        QStringLiteral("8|================================================================================"),
        QStringLiteral("9|001  Boi Gordo Leve (at  120,0 + 121,0 =006  Boi Gordo REGULAR   110,0 + 121,0 = 231,0"),
        QStringLiteral("10|002  Boi Gordo Leve (at  119,0 + 121,0 =007  Boi Gordo REGULAR   109,0 + 121,0 = 230,0"),
        QStringLiteral("11|003  Boi Gordo Leve (at  118,0 + 121,0 =008  Boi Gordo FRACO     100,0 + 121,0 = 221,0"),
        QStringLiteral("12|004  Boi Gordo Leve (at  117,0 + 121,0 =009  Boi Gordo Leve (at T095,0 + 121,0 = 216,0"),
        QStringLiteral("13|005  Boi Gordo Leve (at  116,0 + 121,0 =010  Boi Gordo REGULAR CO090,0 + 121,0 = 211,0"),
        QStringLiteral("14|================================================================================"),
        QStringLiteral("15|                   RESUMO DE PESAGENS"),
        QStringLiteral("16|================================================================================"),
        QStringLiteral("17|TIPO                QTD.ANIMAIS         PESO KGS            MEDIA"),
        QStringLiteral("18|================================================================================"),
        QStringLiteral("19|Boi Gordo Leve (at      0005,0          01195,0            0239,0"),
        QStringLiteral("20|Boi Gordo REGULAR       0002,0          00461,0            0230,5"),
        QStringLiteral("21|Boi Gordo FRACO         0001,0          00221,0            0221,0"),
        QStringLiteral("22|--------------------------------------------------------------------------------"),
        QStringLiteral("23|TOTAIS:                 0008,0          01877,0            0234,6"),
        QStringLiteral("24|================================================================================"),
        QStringLiteral("25|         RESUMO DE ANIMAIS SEQUESTRADOS"),
        QStringLiteral("26|================================================================================"),
        QStringLiteral("27|TIPO                QTD.ANIMAIS         PESO KGS            MEDIA"),
        QStringLiteral("28|================================================================================"),
        QStringLiteral("29|Boi Gordo Leve (at      0001,0          00216,0            0216,0"),
        QStringLiteral("30|Boi Gordo REGULAR-      0001,0          00211,0            0211,0"),
        QStringLiteral("31|--------------------------------------------------------------------------------"),
        QStringLiteral("32|TOTAIS:                 0002,0          00427,0            0213,5"),
        QStringLiteral("33|================================================================================"),
        QStringLiteral("34|TOTAL GERAL:            0010,0          02304,0            0230,4"),
        QStringLiteral("35|********************************************************************************"),
    };
    // A line of 46 characters is wider than the 40 columns of its half, so in the text file the
    // right column covers the last six of the left: " 241,0" is gone after the "=". The summaries
    // still count it: 1,877 kg for 8 heads, 427 kg for the 2 condemned, together 2,304 / 10 =
    // 230.4.
    EXPECT_EQ(s.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
}

} // namespace
