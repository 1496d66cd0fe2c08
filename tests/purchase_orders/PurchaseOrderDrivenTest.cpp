// The order detail as a clerk meets it in the library the host loads: from the billing list's
// "Detalhe" and the settlement form's "Detalhes" on a demo order, its header, the signature card
// of the rancher and the company's key that asks for the billing login.
#include "../billing_list/DemoWeek.h"
#include "DadosRomaneioPesagem.h"
#include "HostDriver.h"
#include "PapelLogin.h"
#include "Pesagem.h"
#include "PrintQueue.h"
#include "TestDatabase.h"
#include "textprint/TextPrinter.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::driveBillingList;
using testing_support::HostRun;

namespace {

const QString kDetalhe = QStringLiteral("\"Detalhe das Ordens de Compra de Matéria Prima\"");

// From the billing list (on a company, when given) the first order's settlement form, its
// "Detalhes" and the order detail; `depois` follows.
QString abreDetalhe(const QString &empresa, const QString &depois)
{
    QString script = QStringLiteral("window \"Faturamento de Entrada\"\n");
    if (!empresa.isEmpty())
        script += QStringLiteral("select DBLookupComboBox1 \"%1\"\n").arg(empresa);
    script += QStringLiteral("focus DBGrid1\nkey Ctrl+Home\nclick B_Altera\nwindow \"Detalhes do Faturamento de "
                             "Entrada\"\nclick B_Grava\nwindow %1\n")
                  .arg(kDetalhe);
    return script + QString(depois).replace(QStringLiteral("%DETALHE"), kDetalhe) +
           QStringLiteral("closed F_OrdemCompraDetalhe\nwindow \"Detalhes do Faturamento de Entrada\"\nclose\n"
                          "window \"Faturamento de Entrada\"\n");
}

TEST(PurchaseOrderDrivenTest, SettlementFormOpensTheReceivedOrderWithItsHeader)
{
    demoWeekToToday();
    QTemporaryDir dir;
    // Order 20 of the second company: received, its lots closed (rancher and property locked).
    const QString script = abreDetalhe(QStringLiteral("( 02) Carnes Serra Azul S.A."), QStringLiteral(R"(
text DBText_Numero
text DBText_Situacao
text DBText_Pecuarista
text DBText_Propriedade
text DBText_Cidade
text DBText_UF
text DBText_DistanciaTerra
text DBText_DistanciaAsfalto
text DBText_DistanciaTotal
enabled DBEdit_CodigoPecuarista
visible pnlCartaoAssinatura
grab F_OrdemCompraDetalhe %1/detalhe.png
click B_Sair
)")
                                                                                           .arg(dir.path()));
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    auto texto = [&](int passo) { return r.result(passo).toString(); };
    // The header of the order.
    EXPECT_EQ(texto(9), QStringLiteral("20"));
    EXPECT_EQ(texto(10), QStringLiteral("Recebida"));
    EXPECT_EQ(texto(11), QStringLiteral("Genésio Pimentel Arruda"));
    EXPECT_EQ(texto(12), QStringLiteral("Fazenda Cachoeirinha"));
    EXPECT_EQ(texto(13) + u'/' + texto(14),
              testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select c.descricao || '/' || c.uf from zorva_pec.propriedade_rural p "
                  "join zorva_fin.cep e on e.cep = p.cep join zorva_fin.cidade c on c.id_cidade = e.codigo_cidade "
                  "where p.id_propriedade_rural = 308")));
    EXPECT_EQ(texto(15), QStringLiteral("28,00"));
    EXPECT_EQ(texto(16), QStringLiteral("40,00"));
    EXPECT_EQ(texto(17), QStringLiteral("68,00"));
    EXPECT_FALSE(r.result(18).toBool()); // the lots are closed: the rancher stays
    EXPECT_FALSE(r.result(19).toBool()); // the domestic origin asks for no signature card
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select id_destino_abate || '/' || id_entidade_acessor from zorva_pec.ordem_compra_gado "
                  "where id_ordem_compra_gado = 20")),
              QStringLiteral("1/203"));
}

TEST(PurchaseOrderDrivenTest, SignatureCardInForceAndTheViewAllKeyOfTheCompany)
{
    demoWeekToToday();
    // Order 1 of the first company: a European origin and a rancher whose card is in force.
    const QString script = abreDetalhe(QString(), QStringLiteral(R"(
text DBText_Pecuarista
text lblCartaoAssinatura
buttons ToolBar1
key Ctrl+Shift+F1
window F_LoginFaturamento
close
window %DETALHE
visible btnGeraPesagem
click B_Sair
)"));
    const HostRun r = driveBillingList(script);
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(8).toString(), QStringLiteral("Aurelino Vasconcelos Prado"));
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("Cartão de Assinatura Anexado"));
    QStringList botoes;
    for (const QJsonValue &b : r.result(10).toArray())
        botoes << b.toString();
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("Novo"), QStringLiteral("Grava"), QStringLiteral("Cartão Assinatura"),
                                   QStringLiteral("Sair")}));
    // The key opened the billing login owned by the order; cancelled, nothing shows.
    EXPECT_EQ(r.result(12)[QStringLiteral("owner")].toString(), QStringLiteral("F_OrdemCompraDetalhe"));
    EXPECT_FALSE(r.result(15).toBool());
}

// The lot page of a received order without settlements (order 1, the first row): its buttons, the weighing slip of the demo's default layout up to the printer set-up,
// the reclassification window, and the company's key that shows the weighing generation.
TEST(PurchaseOrderDrivenTest, LotPageButtonsPrintTheSlipAndOpenTheWeighingGeneration)
{
    demoWeekToToday();
    // The billing login takes the clerk's own password (any, where the cluster trusts its socket).
    const QString senha = testing_support::servidorPedeSenha(QStringLiteral("faturista"))
                              ? qEnvironmentVariable("ZORVA_CLERK_PASSWORD")
                              : QStringLiteral("qualquer");
    QTemporaryDir dir;
    const HostRun r = driveBillingList(QStringLiteral(R"(
window "Faturamento de Entrada"
focus DBGrid1
key Ctrl+Home
click B_Altera
window "Detalhes do Faturamento de Entrada"
click B_Grava
window %DETALHE
text DBText_Numero
select PageControl1 "Lotes Abate"
enabled btnImprimeRomaneio
visible btnGeraPesagem
enabled btnReclassificacao
enabled btnAcerto
grab F_OrdemCompraDetalhe %1/lotes.png
click btnImprimeRomaneio
window TextPrintSetup
grab TextPrintSetup %1/impressora.png
close
window %DETALHE
click btnReclassificacao
window F_ReclassificacaoPesagens
close
window %DETALHE
focus DBGrid_Lotes
key Ctrl+Shift+F1
window F_LoginFaturamento
type "%2"
key Return
closed F_LoginFaturamento
window %DETALHE
visible btnGeraPesagem
click btnGeraPesagem
window F_GeraPesagemCarcaca
text Label_Lote
grab F_GeraPesagemCarcaca %1/gera.png
close
window %DETALHE
close
window "Detalhes do Faturamento de Entrada"
close
window "Faturamento de Entrada"
)")
                                           .arg(dir.path(), senha)
                                           .replace(QStringLiteral("%DETALHE"), kDetalhe));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(8).toString(), QStringLiteral("1"));
    EXPECT_TRUE(r.result(10).toBool());  // slip
    EXPECT_FALSE(r.result(11).toBool()); // generation hidden
    EXPECT_TRUE(r.result(12).toBool());  // reclassification
    EXPECT_FALSE(r.result(13).toBool()); // settlements: a received order has none to open yet
    EXPECT_EQ(r.result(16)[QStringLiteral("owner")].toString(), QStringLiteral("F_OrdemCompraDetalhe"));
    EXPECT_EQ(r.result(21)[QStringLiteral("owner")].toString(), QStringLiteral("F_OrdemCompraDetalhe"));
    EXPECT_EQ(r.result(21)[QStringLiteral("title")].toString(), QStringLiteral("Reclassificação Pesagens"));
    EXPECT_TRUE(r.result(31).toBool()); // generation shown after the login
    EXPECT_EQ(r.result(33)[QStringLiteral("owner")].toString(), QStringLiteral("F_OrdemCompraDetalhe"));
    for (const char *png : {"lotes.png", "impressora.png", "gera.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(png))).isNull()) << png;
}

// The dot-matrix slip of each layout the installation may name, printed from the lot page of the
// first order: the set-up chooses the test queue (a dot-matrix printer without a driver) and the
// queue receives the layout's raw job for the focused lot, byte for byte the job the layout
// composes for it here.
TEST(PurchaseOrderDrivenTest, TheLotPagePrintsTheSlipOfEachLayoutToTheQueueTheSetUpChooses)
{
    testing_support::PrintQueue fila;
    if (!fila.skipReason.isEmpty())
        GTEST_SKIP() << fila.skipReason.toStdString();
    demoWeekToToday();
    testing_support::attachLibrary();
    auto &db = testing_support::TestDatabase::instance();
    ASSERT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_pec.lote_abate where id_ordem_compra_gado = 1")),
              QStringLiteral("1"));
    const platform::Id lote =
        db.scalar(QStringLiteral("select id_lote_abate from zorva_pec.lote_abate where id_ordem_compra_gado = 1"))
            .toLongLong();
    // Every carcass of the lot but its last has its slaughter record (layout I lists only those,
    // layout J lists the last one at the end).
    db.exec(
        QStringLiteral("insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, "
                       "sequencia_abate, data) select nextval('zorva_pec.sq_registro_abate'), x.id_lote_abate, "
                       "x.id_carcaca_pesagem, x.n, x.data_pesagem from (select c.id_lote_abate, "
                       "c.id_carcaca_pesagem, c.data_pesagem, row_number() over (order by c.id_carcaca_pesagem "
                       "desc) as n, count(*) over () as todas from zorva_pec.carcaca_pesagem c where "
                       "c.id_lote_abate = %1) x where x.n > 1")
            .arg(lote));
    // The clerk's name in the slip's header is the session's own: the host's, not this program's.
    const auto semUsuario = [](QStringList linhas) {
        linhas.replaceInStrings(QRegularExpression(QStringLiteral("(USUARIO\\.\\.\\.\\.:\\[\\d+\\])\\S*")),
                                QStringLiteral("\\1<usuario>"));
        return linhas;
    };
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("romaneio.txt"));
    // A slip the lot page writes from its own datasets, on a page of 90 columns, for the order's
    // company.
    using Janela =
        void (*)(platform::textprint::TextPrinter &, TDadosRomaneioPesagem &, int, platform::Id &, platform::Id &);
    const auto janela = [&](platform::textprint::TextPrinter &p, Janela imprime) {
        TDadosRomaneioPesagem dados;
        platform::Id ultima = AbreRomaneioLote(dados, lote).value_or(0), primeira = 0;
        DefinePaginaRomaneio(p, 90);
        p.Abrir();
        imprime(p, dados, 1, ultima, primeira);
    };
    const struct {
        const char *valor;
        std::function<void(platform::textprint::TextPrinter &)> compoe;
        QStringList inicio; // the job's first line
    } casos[] = {
        {"LAYOUT_G",
         [&](platform::textprint::TextPrinter &p) {
             DefinePaginaRomaneio(p, 80);
             p.Abrir();
             ImprimeRomaneioLayoutG(p, lote);
         },
         {QStringLiteral("<ESC @><ESC C 66><12><ESC P><ESC 2>[114]<ESC W 1>RELATORIO DE PESAGENS<ESC W 0>")}},
        {"LAYOUT_I",
         [&](platform::textprint::TextPrinter &p) {
             TDadosRomaneioPesagem dados;
             AbreRomaneioLote(dados, lote);
             const CabecalhoLayoutI cabecalho = CabecalhoDoLote(dados);
             ImprimeRomaneioLayoutI(p, false, arquivo, lote, &cabecalho);
         },
         {QStringLiteral("<ESC @><ESC C 66><12><ESC M><ESC 2>")}},
        {"LAYOUT_J",
         [&](platform::textprint::TextPrinter &p) { ImprimeRomaneioLayoutJ(p, false, arquivo, lote); },
         {QStringLiteral("<ESC @><ESC C 66><12><ESC M><ESC 2>")}},
        {"LAYOUT_K",
         [&](platform::textprint::TextPrinter &p) { janela(p, ImprimeRomaneioPesagemSemDestino); },
         {QStringLiteral("<ESC @><ESC C 66><12><ESC P><ESC 2>")}},
        {"LAYOUT_L",
         [&](platform::textprint::TextPrinter &p) { janela(p, ImprimeRomaneioLayoutL); },
         {QStringLiteral("<ESC @><ESC C 66><12><ESC P><ESC 2>[0]")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        db.exec(QStringLiteral("update zorva.config_zorva set layout_romaneio_ordem_compra = '%1'")
                    .arg(QLatin1String(c.valor)));
        fila.clear();
        const int antes = fila.jobsTaken();
        const HostRun r = driveBillingList(abreDetalhe(QString(), QStringLiteral(R"(
select PageControl1 "Lotes Abate"
click btnImprimeRomaneio
window TextPrintSetup
select CB_Impressora "%1"
key Return
closed TextPrintSetup
window %DETALHE
click B_Sair
)")
                                                                      .arg(testing_support::PrintQueue::name())));
        ASSERT_TRUE(r.ok()) << r.log();
        const QStringList recebido = semUsuario(testing_support::PrintQueue::readable(fila.printed()));
        platform::textprint::TextPrinter p;
        c.compoe(p);
        const QStringList esperado = semUsuario(testing_support::PrintQueue::readable(p.rawStream()));
        ASSERT_GT(esperado.size(), 10); // the header and the carcasses at least
        EXPECT_EQ(recebido.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
        EXPECT_TRUE(recebido.first().startsWith(c.inicio.first())) << recebido.first().toStdString();
        EXPECT_EQ(recebido.last(), QStringLiteral("<0c>")); // the last page's form feed
        EXPECT_EQ(fila.jobsTaken(), antes + 1);             // one copy: closing the printed slip sends nothing
    }
}

} // namespace

namespace {

// The slaughter-slip reports of layouts H, M and N from the lot page of the first order: the
// preview shows the report of the focused lot, and its print button sends the pages, through the
// print dialog, to the queue with a driver, off the window's thread: the queue receives the PDF of
// the report, whose text carries the report's title and the lot's order.
TEST(PurchaseOrderDrivenTest, TheLotPagePreviewsAndPrintsTheSlaughterReportOfEachReportLayout)
{
    testing_support::PrintQueue fila;
    if (!fila.skipReason.isEmpty())
        GTEST_SKIP() << fila.skipReason.toStdString();
    demoWeekToToday();
    testing_support::attachLibrary();
    auto &db = testing_support::TestDatabase::instance();
    // The host prints on the queue with a driver unless the dialog chooses another.
    const QByteArray antes = qgetenv("PRINTER");
    qputenv("PRINTER", testing_support::PrintQueue::pagesName().toUtf8());
    auto restaura = qScopeGuard([&] {
        if (antes.isEmpty())
            qunsetenv("PRINTER");
        else
            qputenv("PRINTER", antes);
    });
    QTemporaryDir dir;
    const struct {
        const char *valor, *titulo;
    } casos[] = {{"LAYOUT_H", "Romaneio de Abate"}, {"LAYOUT_M", "Romaneio de Abate"}, {"LAYOUT_N", "Romaneio Abate"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        db.exec(QStringLiteral("update zorva.config_zorva set layout_romaneio_ordem_compra = '%1'")
                    .arg(QLatin1String(c.valor)));
        fila.clear();
        const QString png = dir.filePath(QLatin1String(c.valor) + QStringLiteral(".png"));
        const HostRun r = driveBillingList(abreDetalhe(QString(), QStringLiteral(R"(
select PageControl1 "Lotes Abate"
click btnImprimeRomaneio
window F_Preview
text L_Status
grab F_Preview %1
click B_Imprime
window PrintDialog
key Return
closed PrintDialog
window F_Preview
close
window %DETALHE
click B_Sair
)")
                                                                      .arg(png)));
        ASSERT_TRUE(r.ok()) << r.log();
        EXPECT_EQ(r.result(10)[QStringLiteral("owner")].toString(), QStringLiteral("F_OrdemCompraDetalhe"));
        EXPECT_TRUE(r.result(11).toString().startsWith(QStringLiteral("Página 1 de "))) << r.result(11).toString().toStdString();
        EXPECT_FALSE(QImage(png).isNull());
        const QByteArray pdf = fila.printed();
        ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
        const QString arquivo = dir.filePath(QLatin1String(c.valor) + QStringLiteral(".pdf"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        ASSERT_TRUE(texto.waitForFinished(30000));
        const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
        EXPECT_TRUE(impresso.contains(QLatin1String(c.titulo))) << impresso.left(400).toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("MORLENTA Software")) ||
                    impresso.contains(QStringLiteral("Morlenta - Sistemas Corporativos")));
    }
}

} // namespace
