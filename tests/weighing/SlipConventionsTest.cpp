// What the weighing slips share, composed on a real text printer: the page check at line 64,
// the rules, masks with a null value, the running numbers of single-weighed species and the
// header's date, time and observation lines.
#include "QStringPrinter.h"
#include "RomaneioPesagem.h"
#include "textprint/TextPrinter.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace platform::textprint;

namespace {

struct Documento {
    TextPrinter impressora;
    TRomaneioPesagem r{impressora};
    Documento()
    {
        TRomaneioPesagem::DefinePagina(impressora);
        impressora.Abrir();
        r.Reinicia();
    }
};

TEST(SlipConventions, TheSlipPageIsSixtySixLinesOfNinetyOrEightyColumnsThroughThePrintManager)
{
    TextPrinter p;
    TRomaneioPesagem::DefinePagina(p);
    EXPECT_EQ(p.TamanhoQteLinhas, 66);
    EXPECT_EQ(p.TamanhoQteColunas, 90);
    EXPECT_TRUE(p.UsaGerenciadorImpr);
    EXPECT_EQ(p.TamanhoQteLPP, TamanhoLPP::Seis);
    TRomaneioPesagem::DefinePagina(p, 80);
    EXPECT_EQ(p.TamanhoQteColunas, 80);
}

TEST(SlipConventions, APageBreaksOnlyAtACheckFromLineSixtyFourAndGoesOnAtLineTwo)
{
    Documento d;
    d.r.Linha = 63;
    d.r.VerificaFimPagina();
    d.r.Avanca();
    d.r.Imp(1, QStringLiteral("linha 64 sem verificação"));
    EXPECT_EQ(d.impressora.pages().size(), 1);
    d.r.VerificaFimPagina();
    EXPECT_EQ(d.r.Linha, 2);
    d.r.Regua();
    d.r.Avanca();
    d.r.Regua(80);
    ASSERT_EQ(d.impressora.pages().size(), 2);
    EXPECT_EQ(d.impressora.pages()[0].texts.last().line, 64);
    const auto &pagina = d.impressora.pages()[1].texts;
    ASSERT_GE(pagina.size(), 2);
    EXPECT_EQ(pagina.at(pagina.size() - 2).text, QString(74, QLatin1Char('-')));
    EXPECT_EQ(pagina.at(pagina.size() - 2).line, 2);
    EXPECT_EQ(pagina.last().text, QString(80, QLatin1Char('-')));
    EXPECT_EQ(pagina.last().line, 3);
}

TEST(SlipConventions, ASecondColumnIsPlacedByTheOffsetAndSingleWeighedCarcassesAreNumberedInTurn)
{
    Documento d;
    d.r.Imp(1, d.r.ProximoNumeroUnico());
    d.r.Deslocamento = 39;
    d.r.Imp(1, d.r.ProximoNumeroUnico());
    const auto &t = d.impressora.pages()[0].texts;
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].text, QStringLiteral("0001"));
    EXPECT_EQ(t[1].text, QStringLiteral("0002"));
    EXPECT_EQ(t[1].column, 40);
    d.r.Reinicia();
    EXPECT_EQ(d.r.ProximoNumeroUnico(), QStringLiteral("0001"));
    EXPECT_EQ(d.r.Deslocamento, 0);
}

// The plant writes a decimal comma and a thousands dot.
TEST(SlipConventions, MasksPrintANullAsZero)
{
    const struct {
        const char *mascara;
        QVariant valor;
        const char *esperado;
    } casos[] = {{"0000", QVariant(), "0000"},         {"0000", 7, "0007"},
                 {"000.00", 85.5, "085,50"},           {"00000.0", 10.5, "00010,5"},
                 {"########0.00", QVariant(), "0,00"}, {"#,##0.00", 1234.5, "1.234,50"}};
    for (const auto &c : casos)
        EXPECT_EQ(TRomaneioPesagem::Mascara(QString::fromLatin1(c.mascara), c.valor), QString::fromLatin1(c.esperado))
            << c.mascara;
}

TEST(SlipConventions, HeaderDateTimeAndObservationsOfSeventyFiveAndSeventySixCharacters)
{
    const QDateTime abate(QDate(2026, 12, 17), QTime(0, 0));
    EXPECT_EQ(TRomaneioPesagem::DataCabecalho(QStringLiteral("16/12/2026"), abate), QStringLiteral("16/12/2026"));
    EXPECT_EQ(TRomaneioPesagem::DataCabecalho(QStringLiteral("  "), abate), QStringLiteral("17/12/2026"));
    EXPECT_EQ(TRomaneioPesagem::HoraCabecalho(QStringLiteral("07:45")), QStringLiteral("07:45"));
    EXPECT_EQ(TRomaneioPesagem::HoraCabecalho(QString()), QStringLiteral("00:00"));

    const QString obs75(75, QLatin1Char('a'));
    Documento d;
    d.r.Linha = 8;
    d.r.Observacoes(obs75);
    EXPECT_EQ(d.r.Linha, 8);
    d.r.Avanca();
    d.r.Observacoes(obs75 + QStringLiteral("b"));
    EXPECT_EQ(d.r.Linha, 10);
    const auto &t = d.impressora.pages()[0].texts;
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].line, 8);
    EXPECT_EQ(t[0].column, 14);
    EXPECT_EQ(t[0].text, obs75);
    EXPECT_EQ(t[1].line, 9);
    EXPECT_EQ(t[1].text, obs75);
    EXPECT_EQ(t[2].line, 10);
    EXPECT_EQ(t[2].column, 14);
    EXPECT_EQ(t[2].text, QStringLiteral("b"));
}

} // namespace
