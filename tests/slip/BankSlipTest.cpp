// The slip component: each defined bank against a published slip, refusals, the page in each
// layout, the PDF read back by a scanner program, the files it writes and the COM stand-in.
#include "QStringPrinter.h"
#include "SlipFixtures.h"
#include "core/Errors.h"
#include "report/DirectPrint.h"
#include "report/Output.h"
#include "report/TextMeasure.h"
#include "slip/BankRules.h"
#include "slip/Barcode.h"
#include "slip/CheckDigits.h"
#include "slip/ContaCorrente.h"
#include "slip/SlipLayout.h"
#include "slip/Titulo.h"
#include "ui/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace platform::slip;
using platform::report::Page;
using platform::report::PageItem;
using slip_tests::BarraLida;

QList<BarraLida> barrasDaPagina(const Page &p)
{
    QList<BarraLida> out;
    for (const PageItem *it : p.itemsNamed(QStringLiteral("CodigoBarras")))
        out << BarraLida{it->rect.x(), it->rect.width()};
    return out;
}

const PageItem *item(const Page &p, const QString &nome, PageItem::Kind kind)
{
    for (const PageItem *it : p.itemsNamed(nome))
        if (it->kind == kind)
            return it;
    return nullptr;
}

// A folder of this user only, as the callers pass.
struct PastaPropria {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
};

bool temPrograma(const char *nome)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(nome)).isEmpty();
}

// Print jobs sent without a dialog, each kept as a PDF file, for one test.
struct TrabalhosImpressos {
    struct Trabalho {
        QString name, pdf;
    };
    QTemporaryDir dir;
    QList<Trabalho> printJobs;
    TrabalhosImpressos()
    {
        platform::report::setDirectPrintHook([this](const platform::report::Document &d, const QString &nome) {
            const QString pdf = QDir(dir.path()).filePath(QStringLiteral("job%1.pdf").arg(printJobs.size() + 1));
            platform::report::writePdf(d, pdf);
            printJobs.append({nome, pdf});
        });
    }
    ~TrabalhosImpressos() { platform::report::setDirectPrintHook({}); }
};

// ---------------------------------------------------------------------------------------------
// Each defined bank against a published slip.

TEST(BankSlips, Bank001ComposesThePublishedSlipAndItsNewCycleDueDate)
{
    // Source: the FEBRABAN documentation's example slip of bank 001 (barcode
    // 00193373700000001000500940144816060680935031, typed line 00190.50095 40144.816069
    // 06809.350314 3 37370000000100, due 31/12/2007, R$ 1,00). Its free field is the bank's
    // layout for agreements of 6 places (agreement 050094, nosso-número 01448, agency 1606,
    // account 06809350, wallet 31) and equally of 4 places (agreement 0500, 9401448), by the
    // bank's "Especificações Técnicas para Confecção de Boleto de Cobrança". The printed
    // nosso-número's digit by that manual (weights 9 to 2 from the right, the remainder; 10 is
    // "X"), worked by hand over 05009401448: 1.
    Titulo t = slip_tests::tituloBancoDoBrasil();
    t.DataVencimento = QDate(2007, 12, 31);
    t.ValorDocumento = platform::Currency(1);
    BoletoComposto b = compoeBoleto(t);
    EXPECT_EQ(b.campoLivre, "0500940144816060680935031");
    EXPECT_EQ(b.codigoBarras, "00193373700000001000500940144816060680935031");
    EXPECT_EQ(b.linhaDigitavelImpressa, "00190.50095 40144.816069 06809.350314 3 37370000000100");
    EXPECT_EQ(b.nossoNumeroImpresso, "05009401448-1");
    EXPECT_EQ(b.bancoImpresso, "001-9");
    EXPECT_EQ(b.agenciaCodigoImpresso, "1606-3 / 6809350-1");

    Titulo quatro = t;
    quatro.Cedente.CodigoConvenio = QStringLiteral("0500");
    quatro.NossoNumero = QStringLiteral("9401448");
    EXPECT_EQ(compoeBoleto(quatro).codigoBarras, b.codigoBarras);
    EXPECT_EQ(compoeBoleto(quatro).nossoNumeroImpresso, "05009401448-1");

    // Due 10/03/2026, R$ 1.234,56: only the factor (1381), the value, the general digit and the
    // typed line's fields 4 and 5 change; recomputed by hand by the standard's rules.
    b = compoeBoleto(slip_tests::tituloBancoDoBrasil());
    EXPECT_EQ(b.codigoBarras, "00199138100001234560500940144816060680935031");
    EXPECT_EQ(b.linhaDigitavelImpressa, "00190.50095 40144.816069 06809.350314 9 13810000123456");
    EXPECT_EQ(t.CodigoBarra().LinhaDigitavel(), "00190.50095 40144.816069 06809.350314 3 37370000000100");
}

TEST(BankSlips, Bank237ComposesAPublishedSlipAndItsNewCycleDueDate)
{
    // Source: a published slip of bank 237, typed line 23793.38128 60001.524978 60000.063309 4
    // 77060000002000 (due 12/11/2018, R$ 20,00). By the bank's layout (agency 4, wallet 2,
    // nosso-número 11, account 7, zero) its free field is agency 3381, wallet 26, nosso-número
    // 00015249760, account 0000633. The printed nosso-número's digit by the bank's rule
    // (modulo 11, weights 2 to 7, remainder 1 is "P"), worked by hand over 2600015249760: P.
    Titulo t = slip_tests::tituloBradesco();
    t.DataVencimento = QDate(2018, 11, 12);
    t.NossoNumero = QStringLiteral("15249760");
    BoletoComposto b = compoeBoleto(t);
    EXPECT_EQ(b.campoLivre, "3381260001524976000006330");
    EXPECT_EQ(b.linhaDigitavelImpressa, "23793.38128 60001.524978 60000.063309 4 77060000002000");
    EXPECT_EQ(b.codigoBarras, barcodeFromTypedLine(u"23793.38128 60001.524978 60000.063309 4 77060000002000"));
    EXPECT_EQ(b.nossoNumeroImpresso, "26/00015249760-P");
    EXPECT_EQ(b.agenciaCodigoImpresso, "3381-2 / 0000633-5");

    // Due 10/03/2026: factor 1381 and general digit 2, recomputed by hand.
    b = compoeBoleto(slip_tests::tituloBradesco());
    EXPECT_EQ(b.codigoBarras, "23792138100000020003381260001524976000006330");
    EXPECT_EQ(b.linhaDigitavelImpressa, "23793.38128 60001.524978 60000.063309 2 13810000002000");
}

TEST(BankSlips, Bank104ComposesAPublishedSlipInEachRegistration)
{
    // Source: a slip issued by bank 104 published in a public question (CobreGratis/boletophp,
    // issue 87): typed line 10496.21632 90000.200049 00008.912479 1 68820000015000 (due
    // 10/08/2016, R$ 150,00). By the bank's barcode layout (its manual 67.119, SIGCB) its free field
    // is beneficiary 621639 with its digit 0, the nosso-número 24 000000000089124 in its three
    // sequences with the constants 2 (unregistered) and 4 (issued by the beneficiary), and the
    // free field's digit 7 (modulo 11, results above 9 written as 0). The printed nosso-número's
    // digit by the same rule over its 17 places, worked by hand: 3.
    Titulo t = slip_tests::tituloCaixa();
    t.DataVencimento = QDate(2016, 8, 10);
    t.ValorDocumento = platform::Currency(150);
    BoletoComposto b = compoeBoleto(t);
    EXPECT_EQ(b.campoLivre, "6216390000200040000891247");
    EXPECT_EQ(b.linhaDigitavelImpressa, "10496.21632 90000.200049 00008.912479 1 68820000015000");
    EXPECT_EQ(b.codigoBarras, barcodeFromTypedLine(u"10496.21632 90000.200049 00008.912479 1 68820000015000"));
    EXPECT_EQ(b.nossoNumeroImpresso, "24000000000089124-3");
    EXPECT_EQ(b.agenciaCodigoImpresso, "0621 / 621639-0");
    EXPECT_EQ(b.bancoImpresso, "104-0");
    EXPECT_EQ(b.layout, LayoutBoleto::Banco104);

    // Due 10/03/2026, R$ 1.234,56, registered: the constant 1 and the digits it touches (free
    // field 3, nosso-número 5), the factor 1381 and the general digit 2, recomputed by hand.
    t = slip_tests::tituloCaixa();
    t.CobrancaRegistrada = 1;
    b = compoeBoleto(t);
    EXPECT_EQ(b.campoLivre, "6216390000100040000891243");
    EXPECT_EQ(b.codigoBarras, "10492138100001234566216390000100040000891243");
    EXPECT_EQ(b.linhaDigitavelImpressa, "10496.21632 90000.100041 00008.912438 2 13810000123456");
    EXPECT_EQ(b.nossoNumeroImpresso, "14000000000089124-5");

    // a beneficiary code of 7 places has no published slip here: refused
    t.Cedente.Cedente7posicoes = true;
    t.Cedente.CodigoCedente = QStringLiteral("1100001");
    EXPECT_THROW(compoeBoleto(t), platform::Exception);
}

TEST(BankSlips, Bank748ComposesAPublishedSlipAndItsNewCycleDueDate)
{
    // Source: a slip issued by bank 748 published in a public question (openboleto, issue 173):
    // typed line 74891.12222 00008.807182 62013.091004 1 89460000100000 (due 05/04/2022,
    // R$ 1.000,00), nosso-número 22/200008-8. By the bank's barcode layout its free field is
    // registered (1), simple wallet (1), nosso-número 22200008 with its digit 8 (modulo 11 over
    // cooperative 0718, post 62, beneficiary 01309 and the number; remainders 0 and 1 give 0),
    // cooperative, post, beneficiary, "10" for a slip with a value, and the free field's digit 0.
    Titulo t = slip_tests::tituloSicredi();
    t.DataVencimento = QDate(2022, 4, 5);
    t.ValorDocumento = platform::Currency(1000);
    BoletoComposto b = compoeBoleto(t);
    EXPECT_EQ(b.campoLivre, "1122200008807186201309100");
    EXPECT_EQ(b.linhaDigitavelImpressa, "74891.12222 00008.807182 62013.091004 1 89460000100000");
    EXPECT_EQ(b.codigoBarras, barcodeFromTypedLine(u"74891.12222 00008.807182 62013.091004 1 89460000100000"));
    EXPECT_EQ(b.nossoNumeroImpresso, "22/200008-8");
    EXPECT_EQ(b.agenciaCodigoImpresso, "0718.62.01309");
    EXPECT_EQ(b.bancoImpresso, "748-X");

    // Due 10/03/2026, R$ 1.234,56: factor 1381 and general digit 8, recomputed by hand.
    b = compoeBoleto(slip_tests::tituloSicredi());
    EXPECT_EQ(b.codigoBarras, "74898138100001234561122200008807186201309100");
    EXPECT_EQ(b.linhaDigitavelImpressa, "74891.12222 00008.807182 62013.091004 8 13810000123456");

    // unregistered slips and other wallets have no published slip here: refused
    t = slip_tests::tituloSicredi();
    t.CobrancaRegistrada = 0;
    EXPECT_THROW(compoeBoleto(t), platform::Exception);
    t = slip_tests::tituloSicredi();
    t.Carteira = QStringLiteral("3");
    EXPECT_THROW(compoeBoleto(t), platform::Exception);
}

TEST(BankSlips, ABankOrWalletWithoutADefinitionAndAValueThatDoesNotFitAreRefused)
{
    Titulo t = slip_tests::tituloBradesco();
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("341");
    try {
        compoeBoleto(t);
        FAIL() << "bank 341 has no definition";
    } catch (const platform::Exception &e) {
        EXPECT_TRUE(e.message().contains("\"341\"")) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains("\"26\"")) << qPrintable(e.message());
    }
    t = slip_tests::tituloBradesco();
    t.Carteira = QStringLiteral("99");
    try {
        compoeBoleto(t);
        FAIL() << "wallet 99 has no definition";
    } catch (const platform::Exception &e) {
        EXPECT_TRUE(e.message().contains("\"237\"") && e.message().contains("\"99\"")) << qPrintable(e.message());
    }
    t = slip_tests::tituloBradesco();
    t.NossoNumero = QStringLiteral("123456789012");
    EXPECT_THROW(compoeBoleto(t), platform::Exception);
    t = slip_tests::tituloBradesco();
    t.ValorDocumento = platform::Currency::fromText(u"100000000.00");
    EXPECT_THROW(compoeBoleto(t), platform::Exception);
    t.ValorDocumento = platform::Currency::fromText(u"99999999.99");
    EXPECT_EQ(compoeBoleto(t).codigoBarras.mid(9, 10), "9999999999");
    t.ValorDocumento = platform::Currency::fromText(u"0.01");
    EXPECT_EQ(compoeBoleto(t).codigoBarras.mid(9, 10), "0000000001");
    t.ValorDocumento = platform::Currency();
    EXPECT_THROW(compoeBoleto(t), platform::Exception);
    t = slip_tests::tituloBradesco();
    t.DataVencimento = QDate(2000, 7, 2);
    EXPECT_THROW(compoeBoleto(t), platform::Exception);

    EXPECT_EQ(bancosDefinidos(), (QStringList{"001", "104", "237", "748"}));
    EXPECT_EQ(tamanhoNossoNumero("104"), 15);
    EXPECT_EQ(tamanhoNossoNumero("748"), 8);
    EXPECT_EQ(tamanhoNossoNumero("1"), 10);
    EXPECT_EQ(tamanhoNossoNumero("237"), 11);
    EXPECT_EQ(tamanhoNossoNumero("341"), -1);
}

TEST(BankSlips, ResetLeavesNothingOfThePreviousSlip)
{
    Titulo t = slip_tests::tituloBradesco();
    t.SacadoAvalista.Nome = QStringLiteral("Avalista S.A.");
    t.ValorAbatimento = platform::Currency(5);
    t.Instrucoes << QStringLiteral("linha");
    t.Cedente.Cedente7posicoes = true;
    t.reset();
    EXPECT_TRUE(t.SacadoAvalista.Nome.isEmpty());
    EXPECT_TRUE(t.ValorAbatimento.isZero());
    EXPECT_TRUE(t.Instrucoes.isEmpty());
    EXPECT_FALSE(t.Cedente.Cedente7posicoes);
    // the design values
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.SacadoAvalista.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Cedente.ContaBancaria.ImprimirDigitoBoleto, 0);
    EXPECT_EQ(t.Cedente.ContaBancaria.NossoNumeroRegraPadrao, 0);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.ImprimeComprovanteEntrega, aNao);
    EXPECT_EQ(t.ImprimeFichaRegistro, tNao);
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
}

// ---------------------------------------------------------------------------------------------
// The page.

TEST(BankSlips, EachLayoutPutsTheNamedFieldsInTheirBoxes)
{
    const LayoutBoleto layouts[] = {LayoutBoleto::Padrao, LayoutBoleto::Banco021, LayoutBoleto::Banco104,
                                    LayoutBoleto::Banco399SemRegistro};
    for (LayoutBoleto layout : layouts) {
        Titulo t = slip_tests::tituloBancoDoBrasil();
        t.Sacado.Nome = QString(200, u'M');
        t.Instrucoes << QStringLiteral("Sujeito a protesto após 5 dias do vencimento. Não receber após 30 dias do "
                                       "vencimento. Em caso de dúvida procure o beneficiário no endereço acima.");
        t.ValorMoraJuros = platform::Currency::fromText(u"0.41");
        t.Cedente.Endereco.Rua = QStringLiteral("Rua do Cedente, 10");
        t.Cedente.Endereco.Complemento = QStringLiteral("74000-000 Goiânia GO");
        t.Cedente.EnderecoCedente.clear();
        BoletoComposto b = compoeBoleto(t);
        b.layout = layout;
        const SlipPage sp = layoutBoleto(t, b);
        ASSERT_EQ(sp.documento.pageCount(), 1);
        const Page &p = sp.documento.pages.first();
        EXPECT_EQ(p.size, QSizeF(210, 297));
        for (const char *campo :
             {"LocalPagamento", "Vencimento", "Beneficiario", "AgenciaCodigo", "DataDocumento", "NumeroDocumento",
              "EspecieDoc", "Aceite", "DataProcessamento", "NossoNumero", "Carteira", "Especie", "ValorDocumento",
              "Desconto", "MoraMulta", "ValorCobrado", "Instrucoes", "Pagador", "SacadorAvalista"}) {
            const QString nome = QStringLiteral("Ficha.") + QLatin1String(campo);
            const PageItem *caixa = item(p, nome, PageItem::Box);
            const PageItem *rotulo = item(p, nome + ".Rotulo", PageItem::Text);
            ASSERT_TRUE(caixa && rotulo) << campo;
            EXPECT_TRUE(caixa->rect.contains(rotulo->rect)) << campo;
            if (const PageItem *valor = item(p, nome, PageItem::Text)) {
                EXPECT_TRUE(caixa->rect.contains(valor->rect)) << campo;
                // every line fits its box's width, and the box its lines
                for (const QString &l : valor->lines)
                    EXPECT_LE(platform::report::TextMeasure::width(valor->font, l), valor->rect.width() + 1e-6)
                        << campo;
                EXPECT_LE(valor->lines.size() * valor->lineHeight, valor->rect.height() + 1e-6) << campo;
            }
        }
        // the typed line at the top right of the form, the bank's code at its left
        const PageItem *linha = item(p, "Ficha.LinhaDigitavel", PageItem::Text);
        ASSERT_TRUE(linha);
        EXPECT_EQ(linha->text(), b.linhaDigitavelImpressa);
        EXPECT_TRUE(linha->alignment & Qt::AlignRight);
        EXPECT_LT(linha->rect.top(), item(p, "Ficha.LocalPagamento", PageItem::Box)->rect.top());
        EXPECT_EQ(item(p, "Ficha.Banco", PageItem::Text)->text(), "001-9");
        // the 200-character payer's name is cut to its box
        const QString pagador = item(p, "Ficha.Pagador", PageItem::Text)->lines.first();
        EXPECT_TRUE(pagador.startsWith("MMMM"));
        EXPECT_LT(pagador.size(), 200);
        // the instructions wrapped in their box and returned as laid out
        EXPECT_GT(sp.instrucoes.size(), 2);
        EXPECT_EQ(sp.instrucoes, item(p, "Ficha.Instrucoes", PageItem::Text)->lines);
        EXPECT_TRUE(sp.instrucoes.join(' ').contains("Após o vencimento cobrar juros de R$ 0,41 por dia de atraso."));
        // the layout's own marks
        const QString nossoRotulo = item(p, "Ficha.NossoNumero.Rotulo", PageItem::Text)->text();
        const QString beneficiario = item(p, "Ficha.Beneficiario", PageItem::Text)->text();
        const bool linhaNoRecibo = item(p, "Recibo.LinhaDigitavel", PageItem::Text) != nullptr;
        switch (layout) {
        case LayoutBoleto::Padrao:
            EXPECT_EQ(nossoRotulo, "Nosso número");
            EXPECT_FALSE(linhaNoRecibo);
            break;
        case LayoutBoleto::Banco021:
            EXPECT_EQ(item(p, "Ficha.AgenciaCodigo.Rotulo", PageItem::Text)->text(), "Agência / Código do Cedente");
            EXPECT_TRUE(linhaNoRecibo);
            break;
        case LayoutBoleto::Banco104:
            EXPECT_TRUE(linhaNoRecibo);
            EXPECT_TRUE(beneficiario.contains("Rua do Cedente, 10"));
            break;
        case LayoutBoleto::Banco399SemRegistro:
            EXPECT_EQ(nossoRotulo, "Nosso número / Código do Documento");
            EXPECT_TRUE(beneficiario.contains("74000-000 Goiânia GO"));
            break;
        }
    }
}

TEST(BankSlips, BarsOnThePageDecodeToTheBarcodeWithinTheStandardsSizes)
{
    const Titulo t = slip_tests::tituloBancoDoBrasil();
    const BoletoComposto b = compoeBoleto(t);
    const Page p = layoutBoleto(t, b).documento.pages.first();
    double estreita = 0, razao = 0;
    EXPECT_EQ(slip_tests::decodificaItf(barrasDaPagina(p), &estreita, &razao), b.codigoBarras);
    EXPECT_NEAR(estreita, 0.254, 1e-9);
    EXPECT_GE(razao, 2.25);
    EXPECT_LE(razao, 3.0 + 1e-9);
    const QList<const PageItem *> barras = p.itemsNamed("CodigoBarras");
    double inicio = 1e9, fim = 0;
    for (const PageItem *it : barras) {
        EXPECT_DOUBLE_EQ(it->rect.height(), 13.0);
        EXPECT_TRUE(it->fill.isValid());
        inicio = std::min(inicio, it->rect.left());
        fim = std::max(fim, it->rect.right());
    }
    EXPECT_NEAR(fim - inicio, 103.0, 1.0); // about 103 mm
    EXPECT_GE(inicio - 10.0, 5.0);         // quiet zone inside the form's left edge
    EXPECT_LE(fim, 200.0 - 5.0);
}

TEST(BankSlips, DeliveryStubOnlyWhenAsked)
{
    Titulo t = slip_tests::tituloBradesco();
    const BoletoComposto b = compoeBoleto(t);
    EXPECT_EQ(layoutBoleto(t, b).documento.pages.first().findName("Comprovante.Pagador"), nullptr);
    t.ImprimeComprovanteEntrega = aSim;
    EXPECT_NE(layoutBoleto(t, b).documento.pages.first().findName("Comprovante.Pagador"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The PDF and its file.

TEST(BankSlips, PdfReadBackByAScannerGivesTheBarcodeAndTheTextHasTheTypedLineAndThePayer)
{
    if (!temPrograma("pdftoppm") || !temPrograma("zbarimg") || !temPrograma("pdftotext"))
        GTEST_SKIP() << "poppler-utils and zbar-tools are needed";
    platform::ui::ScriptedUi ui;
    ui.clock = QDateTime(QDate(2026, 2, 20), QTime(14, 5, 9), Qt::UTC);
    PastaPropria pasta;
    Titulo t = slip_tests::tituloBancoDoBrasil();
    t.PastaSaida = pasta.path();
    t.NumeroDocumento = QStringLiteral("NF/12:3");
    QStringList mensagem;
    TrabalhosImpressos impressos;
    const QString pdf = t.GerarPDF("X", "A", mensagem);
    EXPECT_EQ(QFileInfo(pdf).fileName(), "Tit01448NF-12-320260220140509.pdf");
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), QFileInfo(pasta.path()).absoluteFilePath());
    EXPECT_TRUE(impressos.printJobs.isEmpty());

    const QString png = QDir(pasta.path()).filePath("pagina");
    int rc = -1;
    slip_tests::executa("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, png}, &rc);
    ASSERT_EQ(rc, 0);
    const QString lido =
        QString::fromLatin1(
            slip_tests::executa("zbarimg", {"--raw", "-q", "-Sdisable", "-Si25.enable", png + ".png"}, &rc))
            .trimmed();
    EXPECT_EQ(lido, compoeBoleto(t).codigoBarras);

    const QString texto = QString::fromUtf8(slip_tests::executa("pdftotext", {"-layout", pdf, "-"}));
    EXPECT_TRUE(texto.contains("00190.50095 40144.816069 06809.350314 9 13810000123456")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Açougue Boa Carne Ltda"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("12.ABC.345/01DE-35")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Ficha de Compensação"))) << qPrintable(texto);
}

TEST(BankSlips, FilesAreCreatedExclusivelyInAFolderOfTheUserOnly)
{
    platform::ui::ScriptedUi ui;
    ui.clock = QDateTime(QDate(2026, 2, 20), QTime(14, 5, 9), Qt::UTC);
    PastaPropria pasta;
    Titulo t = slip_tests::tituloBradesco();
    t.PastaSaida = pasta.path();
    QStringList m;
    const QString nome = QDir(pasta.path()).filePath("Tit15249760NF-123420260220140509.pdf");

    // a link planted at the name is not written through: the slip takes another name
    QTemporaryDir outra;
    const QString alvo = QDir(outra.path()).filePath("alvo");
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("intocado");
    f.close();
    ASSERT_EQ(symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(nome).constData()), 0);
    const QString gravado = t.GerarPDF("X", "M", m);
    EXPECT_EQ(QFileInfo(gravado).fileName(), "Tit15249760NF-123420260220140509-1.pdf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "intocado");
    f.close();
    // a name already taken gets the next suffix
    EXPECT_EQ(QFileInfo(t.GerarPDF("X", "M", m)).fileName(), "Tit15249760NF-123420260220140509-2.pdf");

    // a folder others may enter, a link to a folder, one of another user: refused
    QTemporaryDir aberta;
    chmod(QFile::encodeName(aberta.path()).constData(), 0755);
    t.PastaSaida = aberta.path();
    EXPECT_THROW(t.GerarPDF("X", "M", m), platform::Exception);
    const QString link = QDir(outra.path()).filePath("link");
    ASSERT_EQ(symlink(QFile::encodeName(pasta.path()).constData(), QFile::encodeName(link).constData()), 0);
    t.PastaSaida = link;
    EXPECT_THROW(t.GerarPDF("X", "M", m), platform::Exception);
    if (geteuid() == 0) {
        QTemporaryDir alheia;
        ASSERT_EQ(chown(QFile::encodeName(alheia.path()).constData(), 65534, 65534), 0);
        t.PastaSaida = alheia.path();
        EXPECT_THROW(t.GerarPDF("X", "M", m), platform::Exception);
    }
    t.PastaSaida.clear();
    EXPECT_THROW(t.GerarPDF("X", "M", m), platform::Exception);
}

TEST(BankSlips, PrintOperationGoesThroughThePrintDialogOfTheSeam)
{
    platform::ui::ScriptedUi ui;
    PastaPropria pasta;
    Titulo t = slip_tests::tituloBradesco();
    t.PastaSaida = pasta.path();
    QStringList m;
    int dialogos = 0;
    ui.onModal([&](QDialog &) {
        ++dialogos;
        return platform::ui::mrCancel;
    });
    EXPECT_TRUE(QFileInfo::exists(t.GerarPDF("I", "M", m)));
    EXPECT_EQ(dialogos, 1);
}

// ---------------------------------------------------------------------------------------------
// The COM stand-in.

std::unique_ptr<ContaCorrente> contaBradesco(const QString &pastaImagens)
{
    std::unique_ptr<ObjetoCom> obj = CreateOleObject("CobreBemX.ContaCorrente");
    std::unique_ptr<ContaCorrente> conta(dynamic_cast<ContaCorrente *>(obj.release()));
    conta->CodigoBanco = "237";
    conta->Carteira = "26";
    conta->CodigoAgencia = "3381-2";
    conta->NumeroContaCorrente = "633-5";
    conta->CodigoCedente = "633-5";
    conta->InicioNossoNumero = "1";
    conta->FimNossoNumero = "4";
    conta->ProximoNossoNumero = "2";
    conta->PadroesBoleto.PadroesBoletoImpresso.CaminhoImagensCodigoBarras = pastaImagens + "/";
    conta->PadroesBoleto.PadroesBoletoImpresso.ArquivoLogotipo = pastaImagens + "/BannerCBX.gif";
    conta->PadroesBoleto.PadroesBoletoImpresso.MargemSuperior = 3;
    conta->PadroesBoleto.PadroesBoletoEmail.PadroesEmail.Assunto = "Boleto de Cobrança";
    conta->PadroesBoleto.PadroesBoletoEmail.PadroesEmail.EmailFrom.Nome = "Frigorífico Serra Azul Ltda";
    DocumentoCobranca d;
    d.NumeroDocumento = "NF-77";
    d.NomeSacado = "Açougue Boa Carne Ltda";
    d.CNPJSacado = "12.ABC.345/01DE-35";
    d.EnderecoSacado = "Rua das Palmeiras, 45";
    d.CidadeSacado = "Goiânia";
    d.EstadoSacado = "GO";
    d.CepSacado = "74000-100";
    d.DataDocumento = d.DataProcessamento = "20/02/2026";
    d.DataVencimento = "10/03/2026";
    d.ValorDocumento = platform::Currency(20);
    d.PadroesBoleto.InstrucoesCaixa = "Não receber após 30 dias.";
    d.EnderecosEmailSacado << EmailSacado{d.NomeSacado, {}};
    d.NossoNumero = "15249760";
    conta->DocumentosCobranca << d;
    return conta;
}

TEST(SlipComComponent, CreatedByItsProgIdAndAnUnknownOneRefused)
{
    EXPECT_EQ(CreateOleObject("cobrebemx.contacorrente")->progId(), "CobreBemX.ContaCorrente");
    EXPECT_THROW(CreateOleObject("Scripting.FileSystemObject"), platform::Exception);
    EXPECT_THROW(CreateOleObject(""), platform::Exception);
    QTemporaryDir imagens;
    auto conta = contaBradesco(imagens.path());
    EXPECT_EQ(conta->MascaraNossoNumero(), tamanhoNossoNumero("237"));
    // the component keeps no mail user or password of its own
    EXPECT_TRUE(conta->PadroesBoleto.PadroesBoletoEmail.SMTP.Usuario.isEmpty());
    EXPECT_TRUE(conta->PadroesBoleto.PadroesBoletoEmail.SMTP.Senha.isEmpty());
    conta->CodigoBanco = "341";
    EXPECT_THROW(conta->MascaraNossoNumero(), platform::Exception);
}

TEST(SlipComComponent, PrintsEachLayoutWithoutPreviewAndTheScannerReadsTheRenderersBarcode)
{
    platform::ui::ScriptedUi ui;
    TrabalhosImpressos impressos;
    QTemporaryDir imagens;
    auto conta = contaBradesco(imagens.path());
    conta->DocumentosCobranca.first().ControleProcessamentoDocumento.EnviaEmail = true; // still no mail

    // no template: the standard slip with its receipt on top; the banner missing: no banner
    conta->PadroesBoleto.PadroesBoletoImpresso.LayoutBoleto = "CarnetReciboTopo";
    Page p = conta->paginaDocumento(conta->DocumentosCobranca.first()).pages.first();
    EXPECT_NE(p.findName("Recibo.Pagador"), nullptr);
    EXPECT_EQ(p.findName("Logotipo"), nullptr);
    // a banner that is no image: none either; a real one: drawn
    QFile nao(imagens.path() + "/BannerCBX.gif");
    ASSERT_TRUE(nao.open(QIODevice::WriteOnly));
    nao.write("GIF? no");
    nao.close();
    EXPECT_EQ(conta->paginaDocumento(conta->DocumentosCobranca.first()).pages.first().findName("Logotipo"), nullptr);
    QImage banner(60, 12, QImage::Format_RGB32);
    banner.fill(Qt::darkBlue);
    ASSERT_TRUE(banner.save(imagens.path() + "/BannerCBX.gif", "PNG"));
    EXPECT_NE(conta->paginaDocumento(conta->DocumentosCobranca.first()).pages.first().findName("Logotipo"), nullptr);

    // a template: the custom receipt with its placeholders filled, markup in a value kept as text
    conta->DocumentosCobranca.first().NomeSacado = "Açougue <b>Boa</b> Carne Ltda";
    conta->PadroesBoleto.PadroesBoletoImpresso.LayoutBoleto = "PadraoReciboPersonalizado";
    conta->PadroesBoleto.PadroesBoletoImpresso.HTMLReciboPersonalizado =
        "<p>Recibo de {{NomeSacado}}</p><p>Documento {{NumeroDocumento}} vence em {{DataVencimento}}: R$ "
        "{{ValorDocumento}}</p><p>{{LinhaDigitavel}} {{Desconhecido}}</p>";
    p = conta->paginaDocumento(conta->DocumentosCobranca.first()).pages.first();
    const PageItem *recibo = item(p, "Recibo.Personalizado", PageItem::Text);
    ASSERT_TRUE(recibo);
    EXPECT_TRUE(recibo->text().contains("Recibo de Açougue <b>Boa</b> Carne Ltda")) << qPrintable(recibo->text());
    EXPECT_TRUE(recibo->text().contains("Documento NF-77 vence em 10/03/2026: R$ 20,00")) << qPrintable(recibo->text());
    EXPECT_TRUE(recibo->text().contains("23793.38128 60001.524978 60000.063309 2 13810000002000 {{Desconhecido}}"));
    EXPECT_EQ(p.findName("Recibo.Pagador"), nullptr);

    conta->DocumentosCobranca.first().NomeSacado = "Açougue Boa Carne Ltda";
    conta->ImprimeBoletosSemPreview();
    ASSERT_EQ(impressos.printJobs.size(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.modalWindows.isEmpty()); // no preview, no dialog
    if (!temPrograma("pdftoppm") || !temPrograma("zbarimg"))
        GTEST_SKIP() << "poppler-utils and zbar-tools are needed";
    const QString png = impressos.printJobs.first().pdf + ".pagina";
    int rc = -1;
    slip_tests::executa("pdftoppm", {"-r", "300", "-png", "-singlefile", impressos.printJobs.first().pdf, png}, &rc);
    ASSERT_EQ(rc, 0);
    const QString lido =
        QString::fromLatin1(
            slip_tests::executa("zbarimg", {"--raw", "-q", "-Sdisable", "-Si25.enable", png + ".png"}, &rc))
            .trimmed();
    Titulo t = slip_tests::tituloBradesco();
    EXPECT_EQ(lido, compoeBoleto(t).codigoBarras);
}

TEST(SlipComComponent, AnEmptyOrZeroNossoNumeroOrAnUndefinedBankPrintsNothing)
{
    platform::ui::ScriptedUi ui;
    TrabalhosImpressos impressos;
    QTemporaryDir imagens;
    auto conta = contaBradesco(imagens.path());
    // a second document that is refused: nothing of the batch prints
    DocumentoCobranca d = conta->DocumentosCobranca.first();
    d.NossoNumero = "000";
    conta->DocumentosCobranca << d;
    try {
        conta->ImprimeBoletosSemPreview();
        FAIL();
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), "Nosso Número em branco ou Inválido (000)");
    }
    conta->DocumentosCobranca.removeLast();
    conta->CodigoBanco = "341";
    EXPECT_THROW(conta->ImprimeBoletosSemPreview(), platform::Exception);
    EXPECT_TRUE(impressos.printJobs.isEmpty());
    // a nosso-número carrying its digit (one place more than the bank's) prints the same slip
    conta->CodigoBanco = "237";
    conta->DocumentosCobranca.first().NossoNumero = "00015249760P";
    conta->DocumentosCobranca.first().CalculaDacNossoNumero = false;
    const Page p = conta->paginaDocumento(conta->DocumentosCobranca.first()).pages.first();
    EXPECT_EQ(item(p, "Ficha.NossoNumero", PageItem::Text)->text(), "26/00015249760-P");
}

} // namespace
