// The weighing slips written as text files for the settlement e-mail: the default slip against
// the window's slip of the same lot, a lot of sanitary heads only, the print flag, a file run
// while the window's own slip is open, and the layout-G file.
#include "Builders.h"
#include "DadosRomaneioPesagem.h"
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

void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

QStringList linhas(const QByteArray &arquivo, int porPagina)
{
    return paginas(arquivo, porPagina);
}

class SlipFiles : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }

    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    qint64 lote = ordem.lotes().first();
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas; // the lot's weighed carcasses
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC1LOTE_1.txt"));

    // `n` carcasses whose side A is bruised (typification 55, "CT") and side B is not.
    void carcacas(int n, int qualidade = 24)
    {
        for (int g = 1; g <= n; ++g)
            pesadas.push_back(
                std::make_unique<CarcacaPesagem>(lote, CarcacaPesagemDados{.carcaca1 = 2 * g - 1,
                                                                           .carcaca2 = 2 * g,
                                                                           .peso1 = QStringLiteral("120"),
                                                                           .peso2 = QStringLiteral("121"),
                                                                           .classificacao = 111,
                                                                           .tipificacao = 55,
                                                                           .qualidade = qualidade,
                                                                           .tipificacaoB = 54,
                                                                           .origem = QStringLiteral("M")}));
    }

    // The window's default slip of the lot, as the lot page composes it.
    QStringList janela()
    {
        TextPrinter p;
        TRomaneioPesagem::DefinePagina(p);
        p.Abrir();
        TDadosRomaneioPesagem dados;
        dados.AbreLote(double(lote));
        platform::Id ultima = 0, primeira = 0;
        ImprimeRomaneioPesagem(p, dados, empresa.codigo(), ultima, primeira);
        return linhas(p.textFile(), 66);
    }

    QStringList arquivoEscrito() const
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? linhas(f.readAll(), 66) : QStringList{QStringLiteral("(sem arquivo)")};
    }
};

TEST_F(SlipFiles, TheDefaultSlipFileMovesHeaderFieldsCountsWholeCarcassesAndPrintsPlainerMasks)
{
    carcacas(10);
    const QStringList j = janela();
    TextPrinter p;
    GeraRomaneioPesagemEmail(p, false, arquivo, double(lote), empresa.codigo());
    EXPECT_FALSE(p.isOpen());
    const QStringList f = arquivoEscrito();
    const QString oc = QString::number(ordem.id());
    const auto linha = [](const QStringList &s, const char *inicio) {
        const QStringList l = s.filter(QRegularExpression(QStringLiteral("^\\d+\\|") + QString::fromLatin1(inicio)));
        return l.isEmpty() ? QString() : l.first();
    };
    // Header: the order beside the property, the state beside the city, date and time beside
    // the head count.
    EXPECT_TRUE(linha(j, "PROPRIEDADE:").contains(QStringLiteral("SEQUENCIA:1")));
    EXPECT_EQ(linha(f, "PROPRIEDADE:"),
              QStringLiteral("3|PROPRIEDADE:") + QString(52, QLatin1Char(' ')) + QStringLiteral("OC:  ") + oc);
    EXPECT_TRUE(linha(f, "CIDADE:").endsWith(QStringLiteral("UF:")));
    EXPECT_TRUE(
        linha(f, "QUANTIDADE:").contains(QRegularExpression(QStringLiteral(" DATA: \\d\\d/\\d\\d/\\d{4} .* HORA:"))))
        << linha(f, "QUANTIDADE:").toStdString();
    EXPECT_FALSE(f.join(u'\n').contains(QStringLiteral("SEQUENCIA:")));
    // A carcass line: the sigla one column further right, no slaughter sequence.
    EXPECT_TRUE(
        j.contains(QStringLiteral("10|0001    120,00                 0002    121,00 = 241,00   Boi Gordo CT 0000")))
        << j.join(u'\n').toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral("10|0001    120,00                 0002    121,00 = 241,00   Boi Gordo  CT")))
        << f.join(u'\n').toStdString();
    // Head counts: whole carcasses by side A, in masks without decimals.
    EXPECT_TRUE(j.join(u'\n').contains(QStringLiteral("|Contusão         0005,0")));
    EXPECT_TRUE(j.join(u'\n').contains(QStringLiteral("|Normal           0005,0")));
    EXPECT_TRUE(f.join(u'\n').contains(QStringLiteral("|Contusão           0010        2410,00")))
        << f.join(u'\n').toStdString();
    EXPECT_FALSE(f.join(u'\n').contains(QStringLiteral("|Normal  ")));
    EXPECT_TRUE(
        linha(f, "QUANT. DE ANIMAIS:").contains(QStringLiteral("QUANT. DE ANIMAIS:   00010  TOTAL:   2410,00  Kg")))
        << linha(f, "QUANT. DE ANIMAIS:").toStdString();
    EXPECT_TRUE(linha(j, "QUANT. DE ANIMAIS:").contains(QStringLiteral("00010,0  TOTAL:  2.410,00")))
        << linha(j, "QUANT. DE ANIMAIS:").toStdString();
}

TEST_F(SlipFiles, ALotOfSanitaryHeadsOnlyListsNoCarcassKeepsItsSpeciesBlockAndLeavesOutTheSummary)
{
    sql(QStringLiteral("insert into zorva_pec.abate_sanitario (id_abate_sanitario, id_lote_abate, id_especie_gado, "
                       "id_qualidade_carcaca, id_tipificacao_gado, peso_medio) values "
                       "(nextval('zorva_pec.sq_abate_sanitario'), %1, 1, 24, 54, 250)")
            .arg(lote));
    TextPrinter p;
    GeraRomaneioPesagemEmail(p, false, arquivo, double(lote), empresa.codigo());
    const QStringList f = arquivoEscrito();
    const QString regua = QString(74, QLatin1Char('-'));
    // The rule after the header and the one closing the empty list on the next line.
    EXPECT_TRUE(f.contains(QStringLiteral("9|") + regua)) << f.join(u'\n').toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral("10|") + regua)) << f.join(u'\n').toStdString();
    EXPECT_TRUE(f.join(u'\n').contains(QStringLiteral("|Boi Gordo")));
    EXPECT_TRUE(f.join(u'\n').contains(QStringLiteral("|QUANT. DE ANIMAIS:   00001  TOTAL:    250,00")))
        << f.join(u'\n').toStdString();
    EXPECT_FALSE(f.join(u'\n').contains(QStringLiteral("|RESUMO")));
}

TEST_F(SlipFiles, ThePrintFlagGoesThroughTheSetUpInsteadOfTheFile)
{
    carcacas(2);
    platform::ui::ScriptedUi ui;
    ui.onModal([](QDialog &) { return platform::ui::mrCancel; });
    TextPrinter p;
    GeraRomaneioPesagemEmail(p, true, arquivo, double(lote), empresa.codigo());
    ui.onModal([](QDialog &) { return platform::ui::mrCancel; });
    TextPrinter g;
    GeraRomaneioEmailLayoutG(g, true, arquivo, double(lote));
    EXPECT_EQ(ui.modalWindows, (QStringList{QStringLiteral("TextPrintSetup"), QStringLiteral("TextPrintSetup")}));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_FALSE(p.isOpen());
    EXPECT_FALSE(g.isOpen());
    EXPECT_EQ(g.TamanhoQteColunas, 80);
}

TEST_F(SlipFiles, AFileWrittenWhileTheWindowsSlipIsOpenLeavesThatDocumentAsItWas)
{
    carcacas(3);
    TextPrinter janela;
    TRomaneioPesagem::DefinePagina(janela);
    janela.Abrir();
    TDadosRomaneioPesagem dados;
    dados.AbreLote(double(lote));
    platform::Id ultima = 0, primeira = 0;
    ImprimeRomaneioPesagem(janela, dados, empresa.codigo(), ultima, primeira);
    const QByteArray antes = janela.textFile();

    TextPrinter email;
    GeraRomaneioPesagemEmail(email, false, arquivo, double(lote), empresa.codigo());
    GeraRomaneioEmailLayoutG(email, false, arquivo, double(lote));
    EXPECT_TRUE(janela.isOpen());
    EXPECT_EQ(janela.textFile(), antes);
    EXPECT_GT(primeira, 0);
    janela.discard();
}

TEST_F(SlipFiles, TheLayoutGFileCountsWholeHeadsKeepsBothCarcassRowsWholeAndClosesAnEmptyListUnderTheHeader)
{
    carcacas(10, 26);
    TextPrinter w;
    TRomaneioPesagem::DefinePagina(w, 80);
    w.Abrir();
    ImprimeRomaneioLayoutG(w, double(lote));
    const QStringList janela = linhas(w.textFile(), 66);
    w.discard();
    TextPrinter p;
    GeraRomaneioEmailLayoutG(p, false, arquivo, double(lote));
    const QStringList f = arquivoEscrito();
    EXPECT_TRUE(janela.join(u'\n').contains(
        QStringLiteral("|Boi Gordo Leve (at      0010,0          02410,0            0241,0")))
        << janela.join(u'\n').toStdString();
    EXPECT_TRUE(
        f.join(u'\n').contains(QStringLiteral("|Boi Gordo Leve (at      0010            02410,0            0241,0")))
        << f.join(u'\n').toStdString();
    // In the file each character takes a column: the condensed rows of 46 characters stand whole
    // side by side, the right column (its rules and headings too) a blank after the left rows,
    // where on paper it starts at column 41.
    const QString regua = QString(40, QLatin1Char('='));
    const QString titulo = QStringLiteral("SEQ  PRODUTO             PESO KGS");
    const auto carcaca = [](int n) {
        return QStringLiteral("%1  Boi Gordo Leve (at  120,0 + 121,0 = 241,0").arg(n, 3, 10, QLatin1Char('0'));
    };
    QStringList lista{QStringLiteral("6|") + regua + QString(7, u' ') + regua,
                      QStringLiteral("7|") + titulo.leftJustified(47) + titulo,
                      QStringLiteral("8|") + regua + QString(7, u' ') + regua};
    for (int i = 1; i <= 5; ++i)
        lista << QStringLiteral("%1|%2 %3").arg(8 + i).arg(carcaca(i), carcaca(i + 5));
    ASSERT_GE(f.size(), 13);
    EXPECT_EQ(f.mid(4, 8), lista) << f.join(u'\n').toStdString();
    EXPECT_TRUE(janela.contains(QStringLiteral("9|") + carcaca(1).left(40) + carcaca(6)))
        << janela.join(u'\n').toStdString();
    // Apart from the list and the counts, the same pages.
    QStringList semContagens = janela;
    semContagens.replaceInStrings(QStringLiteral("0010,0 "), QStringLiteral("0010   "));
    EXPECT_EQ(f.mid(0, 4), semContagens.mid(0, 4));
    EXPECT_EQ(f.mid(12).join(u'\n').toStdString(), semContagens.mid(12).join(u'\n').toStdString());

    sql(QStringLiteral("delete from zorva_pec.carcaca_pesagem where id_lote_abate = %1").arg(lote));
    TextPrinter vazio;
    GeraRomaneioEmailLayoutG(vazio, false, arquivo, double(lote));
    const QStringList v = arquivoEscrito();
    ASSERT_GE(v.size(), 5);
    EXPECT_EQ(v[4], QStringLiteral("6|") + QString(80, QLatin1Char('='))) << v.join(u'\n').toStdString();
}

} // namespace
