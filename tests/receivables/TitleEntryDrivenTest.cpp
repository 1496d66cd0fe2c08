// A new receivable title as the clerk types it in the library the host loads: "&Novo" in the
// list, the fields typed, a save refused with its message (an expense account), the account
// mended, the title stored with its due date moved past the company's holiday, and the list
// showing it.
#include "HostDriver.h"
#include "TestDatabase.h"

#include <QDate>
#include <QImage>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;
using testing_support::TestDatabase;

namespace {

TEST(ReceivableTitleEntryDrivenTest, ANewTitleIsRefusedWithItsMessageThenStoredAndListed)
{
    auto &db = TestDatabase::instance();
    // A business day ten weeks ahead made a holiday of company 1: the title falls due the day after.
    QDate feriado = QDate::currentDate().addDays(70);
    while (feriado.dayOfWeek() > 4)
        feriado = feriado.addDays(1);
    db.exec(QStringLiteral("insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) "
                           "values (8590901, 1, '%1', 'FERIADO DO TESTE')")
                .arg(feriado.toString(Qt::ISODate)));
    auto limpa = qScopeGuard([&] {
        db.exec(QStringLiteral("delete from zorva.feriado where id_feriado = 8590901;"
                               "delete from zorva_fin.titulo_receber where numero_titulo = 'AV-7001'"));
    });
    QTemporaryDir dir;
    const HostRun r = runHost(testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_titulo_receber",
                                                         {QStringLiteral("--company"), QStringLiteral("1")}),
                              QStringLiteral(R"(
window "Títulos a Receber"
click B_Novo
window "Detalhes do Título a Receber"
text DBText_Local
text DBText_Situacao
focus DBEdit_Numero
type "AV-7001"
focus DBEdit_Cliente
type "5001"
focus DBEdit_Empenho
type "1001"
focus DBDateEdit_Vencimento
type "%2"
focus DBEdit_Valor
type "1850,00"
click B_Grava
message
answer OK
window "Detalhes do Título a Receber"
focus DBEdit_Empenho
key Ctrl+A
type "2001"
grab F_Titulo_Receber_Novo_Detalhe %1/novo.png
click B_Grava
closed F_Titulo_Receber_Novo_Detalhe
window "Títulos a Receber"
shows grd_TituloReceber AV-7001
cells grd_TituloReceber
close
)")
                                  .arg(dir.path(), feriado.toString(QStringLiteral("ddMMyyyy"))));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(4).toString(), QStringLiteral("Frigorífico Vale do Capim Ltda")) << r.log();
    EXPECT_EQ(r.result(5).toString(), QStringLiteral("Pendente")) << r.log();
    EXPECT_TRUE(r.result(17)
                    .toObject()
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral(
                        "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !")))
        << r.log();
    QDate prorrogado = feriado.addDays(1);
    EXPECT_EQ(db.scalar(QStringLiteral("select to_char(data_vencimento, 'YYYY-MM-DD') || ' ' || valor || ' ' || "
                                       "codigo_empenho || ' ' || origem || ' ' || manual "
                                       "from zorva_fin.titulo_receber where numero_titulo = 'AV-7001'")),
              prorrogado.toString(Qt::ISODate) + QStringLiteral(" 1850.00 2001 D 1"));
    bool listado = false;
    for (const QStringList &linha : rowsOf(r.result(28)))
        listado = listado || (linha.contains(QStringLiteral("AV-7001")) &&
                              linha.contains(prorrogado.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(listado) << r.log();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("novo.png"))).isNull());
}

} // namespace
