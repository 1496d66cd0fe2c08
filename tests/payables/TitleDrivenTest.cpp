// The payable titles as the ERP's payables menu opens them, through the stand-in entry in the
// library the host loads: the list of a company, a title's detail, and an observation saved; an
// occurrence that moves the due date and an attachment chosen in the file dialog.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

// The host opens the payables menu of company 1, finds title `title` by its key and opens its
// detail; the script goes on with `rest` there.
HostRun runTitleDetail(const char *title, const QString &rest)
{
    return runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_pagar",
                                              {QStringLiteral("--company"), QStringLiteral("1")}),
                   QStringLiteral("\nwindow \"Título a Pagar\"\nselect ComboBox1 Sequencial_Titulo_Pagar\n"
                                  "focus Word_Search\ntype \"%1\"\nclick B_Pesquisa\nclick B_Altera\n"
                                  "window \"Título Pagar Detalhe\"")
                           .arg(QString::fromLatin1(title)) +
                       rest);
}

TEST(PayableTitleDrivenTest, TheMenuOpensTheTitlesAndAChangedObservationIsStoredWhole)
{
    auto &db = TestDatabase::instance();
    // A pending manual title of the demo, the first the list shows by key.
    const QString chave = db.scalar(QStringLiteral(
        "select min(t.sequencial_titulo_pagar) from zorva_fin.titulo_pagar t where t.origem = 'D' and t.data_baixa is null "
        "and not exists (select 1 from zorva_fin.titulo_pagar_aprovacao a where a.sequencial_titulo_pagar = "
        "t.sequencial_titulo_pagar and a.tipo in ('A', 'V'))"));
    ASSERT_FALSE(chave.isEmpty());
    // Longer than the list's old 255-character read: it must reach the database whole.
    const QString observacao = QStringLiteral("Conferido pelo driver. ") + QString(300, QLatin1Char('x'));
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_pagar",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Título a Pagar"
cells DBGrid1
grab F_Titulo_Pagar %1/lista.png
select ComboBox1 Sequencial_Titulo_Pagar
focus Word_Search
type "%2"
click B_Pesquisa
cells DBGrid1
click B_Altera
window "Título Pagar Detalhe"
text DBEdit3
grab F_Titulo_Pagar_Detalhe %1/detalhe.png
focus DBMemo1
key Ctrl+A
type "%3"
click B_Grava
closed F_Titulo_Pagar_Detalhe
window "Título a Pagar"
close
)")
                                  .arg(dir.path(), chave, observacao));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_FALSE(rowsOf(r.result(2)).isEmpty()) << r.log();
    const QList<QStringList> achado = rowsOf(r.result(8));
    ASSERT_EQ(achado.size(), 1) << r.log();
    EXPECT_EQ(achado[0].value(1), chave);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select observacao from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(chave)),
        observacao);
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("lista.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
}

// The clerk splits the demo's feed title into three from its detail: two more instalments, each

// The clerk records a prorogation on the demo's first title, which moves its due date, and
// attaches a file chosen in the file dialog: both tabs show what was stored.
TEST(PayableTitleDrivenTest, AnOccurrenceMovesTheDueDateAndAChosenFileIsAttached)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("recibo_entrega.pdf"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 recibo de entrega");
    }
    const HostRun r = runTitleDetail("1", QStringLiteral(R"(
select PageControl1 Ocorrências
click b_add_ocorrencia
window "Detalhes Ocorrências"
focus DBEdit1
type "2"
key Tab
focus RevizuMaskEdit1
type "25012027"
focus DBMemo1
type "Prorrogado pelo driver"
click B_Grava
closed F_Titulo_Pagar_Detalhe_Ocorrencia
window "Título Pagar Detalhe"
shows DBGrid_Ocorrencia "25012027"
text DBDateEdit3
grab F_Titulo_Pagar_Detalhe %1/ocorrencias.png
select PageControl1 Anexos
click B_AdicionaAnexos
window "Título Pagar Detalhe Anexos"
click B_Anexo
window "Anexar arquivo"
type "%2"
key Return
window "Título Pagar Detalhe Anexos"
text edtArquivo
focus edtDescricao
type "Recibo de entrega da carga"
click B_Grava
closed F_Titulo_Pagar_Detalhe_Anexos
window "Título Pagar Detalhe"
shows cxGridAnexos "recibo_entrega.pdf"
enabled B_ModificaAnexos
grab F_Titulo_Pagar_Detalhe %1/anexos.png
close F_Titulo_Pagar_Detalhe
)")
                                              .arg(dir.path(), arquivo));
    auto limpa = qScopeGuard([&] {
        db.exec(QStringLiteral("delete from zorva_fin.historico_ocorrencia where sequencial_titulo_pagar = 1 and "
                               "observacao = 'Prorrogado pelo driver';"
                               "delete from zorva_fin.titulo_pagar_anexos where sequencial_titulo_pagar = 1 and "
                               "nome_arquivo = 'recibo_entrega.pdf'"));
    });
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(22).toString(), QStringLiteral("25/01/2027")) << r.log();
    EXPECT_EQ(r.result(32).toString(), QStringLiteral("recibo_entrega.pdf")) << r.log();
    EXPECT_TRUE(r.result(39).toBool()) << r.log();
    EXPECT_EQ(db.scalar(QStringLiteral("select to_char(data_vencimento, 'DD/MM/YYYY') from zorva_fin.titulo_pagar "
                                       "where sequencial_titulo_pagar = 1")),
              QStringLiteral("25/01/2027"));
    EXPECT_EQ(db.scalar(QStringLiteral("select descricao || '|' || convert_from(arquivo, 'UTF8') from "
                                       "zorva_fin.titulo_pagar_anexos where sequencial_titulo_pagar = 1 and "
                                       "nome_arquivo = 'recibo_entrega.pdf'")),
              QStringLiteral("Recibo de entrega da carga|%PDF-1.4 recibo de entrega"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("ocorrencias.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("anexos.png"))).isNull());
}

// The clerk prints the payment receipt of the demo's petrol-station title 2 in the installation's
// layout F: the preview shows it, without asking for a date.
TEST(PayableTitleDrivenTest, TheListPreviewsThePaymentReceiptOfASelectedTitle)
{
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_pagar",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Título a Pagar"
click CheckBox2
click CheckBox3
select ComboBox1 Sequencial_Titulo_Pagar
focus Word_Search
type "2"
click B_Pesquisa
click DBGrid1 60 8
click B_Recibo
window "Visualização"
text L_Status
grab F_Preview %1/recibo.png
close F_Preview
closed F_Preview
window "Título a Pagar"
close
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(11).toString(), QStringLiteral("Página 1 de 1")) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("recibo.png"))).isNull());
}

// with a copy of the title's two cost shares, and the detail then shows the last one.
TEST(PayableTitleDrivenTest, TheDetailMakesInstalmentsOfTheTitle)
{
    auto &db = TestDatabase::instance();
    const QString semParcelas = QStringLiteral(
        "delete from zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar in (select sequencial_titulo_pagar "
        "from zorva_fin.titulo_pagar where numero_titulo like '56510-%');"
        "delete from zorva_fin.titulo_pagar where numero_titulo like '56510-%'");
    db.exec(semParcelas);
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_pagar",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Título a Pagar"
select ComboBox2 Iniciado
focus Word_Search
type "56510"
click B_Pesquisa
click B_Altera
window "Título Pagar Detalhe"
click b_parcela
window "Gerar Parcelas Contas Pagar"
text Label7
focus Edit1
key Ctrl+A
type "2"
grab F_GerarParcelasContasPagar %1/parcelas.png
click B_OK
message
answer Sim
message
answer OK
window "Gerar Parcelas Contas Pagar"
click B_Sair
closed F_GerarParcelasContasPagar
text DBEdit3
grab F_Titulo_Pagar_Detalhe %1/detalhe.png
close F_Titulo_Pagar_Detalhe
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("2.400,00")) << r.log();
    EXPECT_EQ(r.result(23).toString(), QStringLiteral("56510-3")) << r.log();
    EXPECT_EQ(
        db.scalar(QStringLiteral(
            "select string_agg(t.numero_titulo || ' ' || t.valor || ' ' || (CAST(t.data_vencimento AS date) - "
            "CAST(o.data_vencimento AS date)) || ' ' || (select string_agg(c.valor::text, '+' order by c.id_custo_titulo_pagar) "
            "from zorva_fin.custo_titulo_pagar c where c.sequencial_titulo_pagar = t.sequencial_titulo_pagar), "
            "', ' order by t.numero_titulo) from zorva_fin.titulo_pagar t, zorva_fin.titulo_pagar o "
            "where o.sequencial_titulo_pagar = 41 and t.numero_titulo like '56510-%' "
            "and t.codigo_fornecedor = o.codigo_fornecedor")),
        QStringLiteral("56510-2 2400.00 30 1600.00+800.00, 56510-3 2400.00 60 1600.00+800.00"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("parcelas.png"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("detalhe.png"))).isNull());
    db.exec(semParcelas);
}

// The clerk looks at a title's payment history and enters a Banco do Brasil credit line for part
// of it in "Modalidade de Pagamento": the line is stored, the grid shows it and the wallet shows
// what is left.
TEST(PayableTitleDrivenTest, TheDetailShowsTheHistoryAndStoresAModalityLine)
{
    auto &db = TestDatabase::instance();
    // The demo's open title 14 (2.100,00) without lines.
    db.exec(QStringLiteral("delete from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = 14"));
    QTemporaryDir dir;
    const HostRun r = runTitleDetail("14", QStringLiteral(R"(
select PageControl1 "Histórico Pagamento"
grab F_Titulo_Pagar_Detalhe %1/historico.png
select PageControl1 "Modalidade Pagamento"
text DBText_ValorCarteira
click SpeedButton1
window "Modalidade de Pagamento"
focus DBEdit2
type "1"
key Tab
items pgBrasil
focus dbeValorBB
key Ctrl+A
type "500,00"
key Tab
grab F_Titulo_Pagar_Detalhe_Modalidade %1/modalidade.png
click B_Grava
closed F_Titulo_Pagar_Detalhe_Modalidade
window "Título Pagar Detalhe"
cells DBGrid3
text DBText_ValorCarteira
grab F_Titulo_Pagar_Detalhe %1/linhas.png
close F_Titulo_Pagar_Detalhe
)")
                                               .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(11).toString(), QStringLiteral("2.100,00")) << r.log();
    EXPECT_EQ(r.result(17).toVariant().toStringList(), QStringList{QStringLiteral("Crédito em Conta Corrente")})
        << r.log();
    const QList<QStringList> linhas = rowsOf(r.result(26));
    ASSERT_EQ(linhas.size(), 1) << r.log();
    EXPECT_EQ(linhas[0].value(0), QStringLiteral("1"));
    EXPECT_EQ(linhas[0].value(3), QStringLiteral("500,00"));
    EXPECT_EQ(r.result(27).toString(), QStringLiteral("1.600,00")) << r.log();
    EXPECT_EQ(db.scalar(QStringLiteral("select codigo_banco_modalidade || '|' || modalidade_pagamento || '|' || valor "
                                       "from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = 14")),
              QStringLiteral("1|01|500.00"));
    for (const char *f : {"historico.png", "modalidade.png", "linhas.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(f))).isNull()) << f;
    db.exec(
        QStringLiteral("delete from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = 14;"
                       "update zorva_fin.titulo_pagar set valor_carteira = null where sequencial_titulo_pagar = 14"));
}

// The demo's title 19 is paid by a cheque to be drawn at a branch of its paying bank: the grid
// shows every column of its line whole, and the line opens on its bank's credit page with the
// branch named beside its code.
TEST(PayableTitleDrivenTest, AModalityLineOpensOnItsBanksPageWithTheBranchNamed)
{
    QTemporaryDir dir;
    const HostRun r = runTitleDetail("19", QStringLiteral(R"(
select PageControl1 "Modalidade Pagamento"
cells DBGrid3
click SpeedButton2
window "Modalidade de Pagamento"
items PageControl1
items pgCitibank
text lblFilialCitiBank
grab F_Titulo_Pagar_Detalhe_Modalidade %1/citibank.png
close F_Titulo_Pagar_Detalhe_Modalidade
closed F_Titulo_Pagar_Detalhe_Modalidade
window "Título Pagar Detalhe"
close F_Titulo_Pagar_Detalhe
)")
                                               .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QJsonValue grade = r.result(9);
    EXPECT_EQ(rowsOf(grade).value(0).value(1), QStringLiteral("073")) << r.log();
    EXPECT_TRUE(grade[QStringLiteral("cut")].toArray().isEmpty()) << r.log();
    EXPECT_TRUE(grade[QStringLiteral("cutTitles")].toArray().isEmpty()) << r.log();
    EXPECT_EQ(r.result(12).toVariant().toStringList(), QStringList{QStringLiteral("CitiBank")}) << r.log();
    EXPECT_EQ(r.result(13).toVariant().toStringList(), QStringList{QStringLiteral("Crédito em Conta Corrente")})
        << r.log();
    EXPECT_EQ(r.result(14).toString(), QStringLiteral("BELO HORIZONTE")) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("citibank.png"))).isNull());
}

// The clerk enters a Banco do Brasil line paying a slip of bank 1 by its typed line: the slip's
// bank proposes its barcode type, the typed line is cut as it is left and the field grid shows its
// pieces; "Cadastrar Bancos" opens the bank registry with every bank.
TEST(PayableTitleDrivenTest, ASlipsTypedLineIsCutAndTheRegistryOpensFromTheModality)
{
    auto &db = TestDatabase::instance();
    db.exec(QStringLiteral("delete from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = 13"));
    QTemporaryDir dir;
    const HostRun r = runTitleDetail("13", QStringLiteral(R"(
select PageControl1 "Modalidade Pagamento"
click SpeedButton1
window "Modalidade de Pagamento"
focus DBEdit2
type "1"
key Tab
select dbFormaLancamento "Pagamento de Títulos de outros Bancos"
focus dbtCodBancoFornBB
key Ctrl+A
type "1"
key Tab
text lblTipoCodBarBB
click rgTipoLayoutBB_1
focus edtCodBarBB
type "00190500954014481606906809350314337370000000100"
key Tab
shows DBCtrlGrid3 "0500940144816060680935031"
cells DBCtrlGrid3
grab F_Titulo_Pagar_Detalhe_Modalidade %1/boleto.png
click SpeedButton7
window "Banco"
cells DBGrid1
grab F_Banco %1/bancos.png
close F_Banco
closed F_Banco
window "Modalidade de Pagamento"
close F_Titulo_Pagar_Detalhe_Modalidade
message
answer Não
closed F_Titulo_Pagar_Detalhe_Modalidade
window "Título Pagar Detalhe"
)")
                                               .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(19).toString(), QStringLiteral("BOLETO BANCÁRIO")) << r.log();
    const QList<QStringList> pecas = rowsOf(r.result(25));
    QStringList valores;
    for (const QStringList &p : pecas)
        valores << p.value(1);
    for (const char *v : {"1", "9", "3", "3737", "0500940144816060680935031"})
        EXPECT_TRUE(valores.contains(QString::fromLatin1(v))) << v << " " << r.log();
    const QJsonValue bancos = r.result(29);
    EXPECT_GE(rowsOf(bancos).size(), 13) << r.log();
    EXPECT_EQ(rowsOf(bancos).value(0).value(0), QStringLiteral("1")) << r.log();
    for (const char *f : {"boleto.png", "bancos.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(f))).isNull()) << f;
}

} // namespace

// The second group of bank tabs through the host: a new Itaú line paid by "PIX TRANSFERÊNCIA"
// takes the supplier's registered key and is stored with it; the demo's Santander credit of title
// 40 turned into a bill with barcode warns that the title's observation cannot go with it.
TEST(PayableTitleDrivenTest, AnItauPixTakesTheSuppliersKeyAndSantanderWarnsOfTheObservation)
{
    auto &db = TestDatabase::instance();
    db.exec(QStringLiteral("delete from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = 27;"
                           "update zorva_mat.fornecedor set tipo_chave = '02', chave_pix = 'FINANCEIRO@AGRO.COM.BR' "
                           "where codigo_fornecedor = 6104"));
    auto limpa = qScopeGuard([&db] {
        db.exec(QStringLiteral(
            "delete from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = 27;"
            "update zorva_fin.titulo_pagar set valor_carteira = null where sequencial_titulo_pagar = 27;"
            "update zorva_mat.fornecedor set tipo_chave = null, chave_pix = null where codigo_fornecedor = 6104"));
    });
    QTemporaryDir dir;
    const HostRun r = runTitleDetail("27", QStringLiteral(R"(
select PageControl1 "Modalidade Pagamento"
click SpeedButton1
window "Modalidade de Pagamento"
focus DBEdit2
type "341"
key Tab
select dbFormaLancamentoItau "PIX TRANSFERÊNCIA"
text pgItau
text memoChave
focus dbeValorItau
key Ctrl+A
type "320,00"
key Tab
grab F_Titulo_Pagar_Detalhe_Modalidade %1/itau.png
click B_Grava
closed F_Titulo_Pagar_Detalhe_Modalidade
window "Título Pagar Detalhe"
close F_Titulo_Pagar_Detalhe
)")
                                               .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(15).toString(), QStringLiteral("PIX")) << r.log();
    EXPECT_EQ(r.result(16).toString(), QStringLiteral("FINANCEIRO@AGRO.COM.BR")) << r.log();
    EXPECT_EQ(db.scalar(QStringLiteral("select modalidade_pagamento || '|' || tipo_chave || '|' || chave_pix || '|' || "
                                       "finalidade_doc || '|' || (codigo_banco_fornecedor is null) from "
                                       "zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = 27")),
              QStringLiteral("45|02|FINANCEIRO@AGRO.COM.BR|20|true"));
    // The title's grid lists its lines in no set order: its other line (the bill, 622) waits on
    // another title, so the one the script changes is the Santander credit.
    db.exec(QStringLiteral("update zorva_fin.titulo_pagar_modalidade set sequencial_titulo_pagar = 28 "
                           "where id_titulo_pagar_modalidade = 622"));
    auto volta = qScopeGuard([&db] {
        db.exec(QStringLiteral("update zorva_fin.titulo_pagar_modalidade set sequencial_titulo_pagar = 40 "
                               "where id_titulo_pagar_modalidade = 622"));
    });
    const HostRun s = runTitleDetail("40", QStringLiteral(R"(
select PageControl1 "Modalidade Pagamento"
click SpeedButton2
window "Modalidade de Pagamento"
text dbFormaLancamentoSantander
grab F_Titulo_Pagar_Detalhe_Modalidade %1/santander.png
select dbFormaLancamentoSantander "Pagamento de Contas e Tributos com Código de Barras"
message
answer OK
window "Modalidade de Pagamento"
text pgSantander
grab F_Titulo_Pagar_Detalhe_Modalidade %1/santander_contas.png
close F_Titulo_Pagar_Detalhe_Modalidade
message
answer Não
closed F_Titulo_Pagar_Detalhe_Modalidade
window "Título Pagar Detalhe"
close F_Titulo_Pagar_Detalhe
)")
                                               .arg(dir.path()));
    ASSERT_TRUE(s.ok()) << s.log();
    EXPECT_EQ(s.result(11).toString(), QStringLiteral("Crédito em Conta Corrente")) << s.log();
    EXPECT_EQ(s.result(14)[QStringLiteral("text")].toString(),
              QStringLiteral("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não "
                             "permite o envio.\r\nPor Favor verificar."))
        << s.log();
    EXPECT_EQ(s.result(17).toString(), QStringLiteral("Pagamento de Contas e Tributos com Código de Barras"))
        << s.log();
    EXPECT_EQ(db.scalar(QStringLiteral("select modalidade_pagamento from zorva_fin.titulo_pagar_modalidade where "
                                       "id_titulo_pagar_modalidade = 621")),
              QStringLiteral("01"));
    for (const char *f : {"itau.png", "santander.png", "santander_contas.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(f))).isNull()) << f;
}
