// What clerks write beside a receivable title and what the credit bureau groups with it, as the
// clerk meets it in the library the host loads: the demo's title 61202/1 with its cooperative's
// observation rows, one more typed into the grid and saved with the title, and its follow-up
// comments, a comment added in "Acompanhamento de Cobrança" with
// its next follow-up; the demo's title 61203/1, grouped by the closed remittance 12, whose slip is
// made, stored on the item and shown with its number.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

// The editor on a title of company 1 found by its key, then `passos`, then both windows closed.
HostRun Editor(const QString &chave, const QString &passos)
{
    return runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                              {QStringLiteral("--company"), QStringLiteral("1")}),
                   QStringLiteral(R"(
window "Títulos a Receber"
click CheckBox_Liquidados
click CheckBox_Vencidos
select ComboBox1 Chave
focus Word_Search
type "%1"
click B_Pesquisa
click B_Altera
window "Detalhes do Título a Receber"
%2
window "Detalhes do Título a Receber"
close
window "Títulos a Receber"
close
)")
                       .arg(chave, passos));
}

} // namespace

TEST(TitleAnnotationsDrivenTest, TheEditorShowsTheObservationsAndAddsAFollowUpComment)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r =
        Editor(QStringLiteral("7703"),
               QStringLiteral(R"(
select PageControl1 "Observações"
cells grd_Observacao
grab F_Titulo_Receber_Novo_Detalhe %1/observacoes.png
click b_add_observacao
focus grd_Observacao
type "15122026"
key Tab
type "61230"
key Tab
type "2"
key Tab
type "1234,5"
key Return
click B_Grava
closed F_Titulo_Receber_Novo_Detalhe
window "Títulos a Receber"
click B_Altera
window "Detalhes do Título a Receber"
select PageControl1 "Observações"
cells grd_Observacao
select PageControl1 "Comentários"
cells grd_Comentario
click b_add_comentario
window "Acompanhamento de Cobrança"
enabled DBEDATA_PROX_OCORRENCIA
focus DBRichEdit1
type "Cliente confirmou o deposito para amanha cedo."
click cbProxAcompanhamento
enabled DBEDATA_PROX_OCORRENCIA
focus DBEDATA_PROX_OCORRENCIA
type "%2"
grab F_Acompanhamento_Titulo_Receber %1/acompanhamento.png
click B_Grava
closed F_Acompanhamento_Titulo_Receber
window "Detalhes do Título a Receber"
shows grd_Comentario "Cliente confirmou o deposito"
cells grd_Comentario
grab F_Titulo_Receber_Novo_Detalhe %1/comentarios.png
)")
                   .arg(dir.path(), QDate::currentDate().addDays(3).toString(QStringLiteral("ddMMyyyy"))));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> observacoes = rowsOf(r.result(11));
    ASSERT_EQ(observacoes.size(), 3) << r.log();
    EXPECT_TRUE(observacoes[0].contains(QStringLiteral("4.210,30"))) << r.log();
    EXPECT_EQ(rowsOf(r.result(31)).size(), 2) << r.log();
    EXPECT_FALSE(r.result(34).toBool()) << "a new comment opens with the date disabled";
    EXPECT_TRUE(r.result(38).toBool()) << r.log();
    const QList<QStringList> comentarios = rowsOf(r.result(46));
    ASSERT_EQ(comentarios.size(), 3) << r.log();
    EXPECT_TRUE(comentarios[0].contains(QStringLiteral("Cliente confirmou o deposito para amanha cedo.")))
        << "newest first: " << r.log();
    // The row typed into the grid, stored by the title's save and shown when the title is opened again.
    EXPECT_EQ(rowsOf(r.result(29)).size(), 4) << r.log();
    EXPECT_EQ(db.scalar(QStringLiteral("select concat_ws('|', to_char(observacao1, 'DD/MM/YYYY'), observacao2, "
                                       "observacao3, observacao4) from zorva_fin.titulo_receber_observacao "
                                       "where sequencial_titulo_receber = 7703 and observacao2 = '61230'")),
              QStringLiteral("15/12/2026|61230|2|1234.50"));
    EXPECT_EQ(db.scalar(QStringLiteral("select concat_ws('|', usuario, data_prox_ocorrencia::date - current_date) "
                                       "from zorva_fin.comentario_titulo_receber where sequencial_titulo_receber = "
                                       "7703 and comentario like 'Cliente confirmou%'")),
              QStringLiteral("FATURISTA|3"));
    for (const char *png : {"observacoes.png", "acompanhamento.png", "comentarios.png"})
        EXPECT_FALSE(QImage(dir.filePath(QLatin1String(png))).isNull()) << png;
}

TEST(TitleAnnotationsDrivenTest, TheCreditBureauTabMakesTheItemsSlip)
{
    auto &db = TestDatabase::instance();
    QTemporaryDir dir;
    const HostRun r = Editor(QStringLiteral("7704"), QStringLiteral(R"(
select PageControl1 "Serasa/PEFIN"
cells grd_OrigemSerasa
enabled btnVisualizaBoletoSerasa
click btnVisualizaBoletoSerasa
shows grd_BoletoSerasa "PEFIN-12/1"
cells grd_BoletoSerasa
grab F_Titulo_Receber_Novo_Detalhe %1/serasa.png
)")
                                                         .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(rowsOf(r.result(11)).size(), 3) << r.log();
    EXPECT_TRUE(r.result(12).toBool()) << r.log();
    const QString numero = db.scalar(
        QStringLiteral("select numero_titulo_banco from zorva_fin.serasa_pefin_item where id_serasa_pefin_item = 1"));
    ASSERT_FALSE(numero.isEmpty());
    const QList<QStringList> boleto = rowsOf(r.result(15));
    ASSERT_EQ(boleto.size(), 1) << r.log();
    EXPECT_TRUE(boleto[0].contains(numero)) << r.log();
    EXPECT_EQ(db.scalar(QStringLiteral("select concat_ws('|', substr(encode(boleto_impresso, 'escape'), 1, 4), "
                                       "coalesce(sequencial_titulo_gerado::text, '-'), (select count(*) from "
                                       "zorva_fin.titulo_receber where numero_titulo = 'PEFIN-12/1')) from "
                                       "zorva_fin.serasa_pefin_item where id_serasa_pefin_item = 1")),
              QStringLiteral("%PDF|-|0"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("serasa.png"))).isNull());
}
