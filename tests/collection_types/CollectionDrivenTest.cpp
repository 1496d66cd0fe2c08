// The collection types as a clerk meets them in the library the host loads.
#include "HostDriver.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;

namespace {

// The fixed arguments come first and the caller's are appended. ZORVA_SALESORDERS_PATH has to be
// defined by the build as a string literal, because QStringLiteral accepts nothing else.
QStringList argumentos(const QStringList &mais = {})
{
    return QStringList{QStringLiteral("--library"), QStringLiteral(ZORVA_SALESORDERS_PATH), QStringLiteral("--entry"),
                       QStringLiteral("ex_especie_cobranca"), QStringLiteral("--modal")} +
           mais;
}

// Where the list shows a collection type now (the list imposes no order).
int posicaoDoTipo(const QString &id)
{
    // Results are numbered from 1 by script line, so result 2 belongs to the "cells" step.
    const HostRun lista = runHost(argumentos(), QStringLiteral("window \"Espécie Cobrança\"\ncells DBGrid1\n"));
    const QList<QStringList> rows = rowsOf(lista.result(2));
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].value(0) == id)
            return i;
    // Zero is a valid row, so a type that is not listed is reported as -1.
    return -1;
}

TEST(CollectionDrivenTest, TheListShowsTheDemoTypesAndChangeOpensTheCardTypeWithItsGroupEnabled)
{
    const HostRun lista = runHost(argumentos(), QStringLiteral("window \"Espécie Cobrança\"\ncells DBGrid1\n"));
    // Fatal, because everything below reads rows out of this result.
    ASSERT_TRUE(lista.ok()) << lista.log();
    const QList<QStringList> rows = rowsOf(lista.result(2));
    ASSERT_EQ(rows.size(), 11) << lista.log();
    // Keyed by the type's code, the map compares equal whatever order the list used; column 2
    // holds the caption of the type.
    QMap<QString, QString> tipos;
    int cartao = -1;
    for (int i = 0; i < rows.size(); ++i) {
        tipos.insert(rows[i][0], rows[i][2]);
        if (rows[i][0] == QLatin1String("5"))
            cartao = i;
    }
    EXPECT_EQ(tipos,
              (QMap<QString, QString>{
                  {"1", "Cobrança"}, {"2", "Carteira"}, {"3", "Cheque-Pré"}, {"4", "À Vista"}, {"5", "Cartão"},
                  {"6", "Cobrança"}, {"7", "Cobrança"}, {"8", "Cobrança"}, {"9", "Cobrança"},
                  {"8951", "Cobrança"}, {"8952", "Cobrança"}}));
    EXPECT_EQ(lista.result(2)[QStringLiteral("columns")].toArray().size(), 5);
    EXPECT_TRUE(lista.result(2)[QStringLiteral("cut")].toArray().isEmpty()) << lista.log();
    ASSERT_GE(cartao, 0);

    // The directory and the picture in it are deleted with this object, so it must live until the
    // image has been loaded at the end of the test.
    QTemporaryDir dir;
    const QString aberturaDoDetalhe = QStringLiteral(R"(click B_Altera
window "Espécie Cobrança Detalhe"
text DBEdit2
enabled edtTipoAPI
enabled btnExcecao
text edtMaximoParcelas
text txtTipoAPI
visible PnlCobrancaSemRegistro
cells cxGridCCTitulo
grab F_Especie_Cobranca_Detalhe %1/detalhe.png
click B_Sair
closed "Espécie Cobrança Detalhe"
)")
                                          .arg(dir.path());
    // The list imposes no order, so the card type's row is looked up in the run that opens it.
    HostRun r;
    // Each attempt is a separate host run, and the order may differ from the run that found the
    // row. The description in the first edit tells whether the right type opened; if not, the row
    // is looked up again, at most three times.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        QString script = QStringLiteral("window \"Espécie Cobrança\"\nfocus DBGrid1\nkey Home\n");
        for (int i = 0; i < cartao; ++i)
            script += QStringLiteral("key Down\n");
        r = runHost(argumentos(), script + aberturaDoDetalhe);
        ASSERT_TRUE(r.ok()) << r.log();
        if (r.result(5 + cartao + 1).toString() == QString::fromUtf8("CARTÃO DE CRÉDITO"))
            break;
        cartao = posicaoDoTipo(QStringLiteral("5"));
        ASSERT_GE(cartao, 0);
    }
    // Steps before it: window, focus, Home, one Down per row, then the click. With the card in row
    // 4 the window step is 9 and DBEdit2 is step 10. A line added to the script ahead of these
    // shifts every index below.
    const int base = 5 + cartao; // the step "window ... Detalhe"
    EXPECT_EQ(r.result(base + 1).toString(), QString::fromUtf8("CARTÃO DE CRÉDITO")) << r.log();
    EXPECT_TRUE(r.result(base + 2).toBool());
    EXPECT_TRUE(r.result(base + 3).toBool());
    EXPECT_EQ(r.result(base + 4).toString(), "6");
    EXPECT_EQ(r.result(base + 5).toString(), "Pampa Pagamentos S.A.");
    // The registration panel belongs to wallets, so it must stay hidden for a card type.
    EXPECT_FALSE(r.result(base + 6).toBool());
    const QList<QStringList> contas = rowsOf(r.result(base + 7));
    ASSERT_EQ(contas.size(), 2) << r.log();
    EXPECT_EQ(contas[0],
              (QStringList{"1", "Frigorífico Vale do Capim Ltda", "1120101", "Cartões de crédito a receber"}));
    const QImage detalhe(dir.filePath(QStringLiteral("detalhe.png")));
    EXPECT_LE(detalhe.height(), 800);
}

// Runs `passos` in the detail of collection type `id` (its description `descricao`), opened from
// the type's row of the list. The list imposes no order: the row is taken where the list showed
// it just before, and the run that opens it checks that the detail shows that type before any
// step of `passos` runs (else it stops there and is tried again where the list shows it now).
HostRun noDetalheDoTipo(const QString &id, const QString &descricao, const QString &passos)
{
    HostRun r;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        const int posicao = posicaoDoTipo(id);
        // ADD_FAILURE with a plain return is needed here, since the fatal ASSERT macros only
        // compile in functions returning void.
        if (posicao < 0) {
            ADD_FAILURE() << "type " << id.toStdString() << " not listed";
            return r;
        }
        QString script = QStringLiteral("window \"Espécie Cobrança\"\nfocus DBGrid1\nkey Home\n");
        for (int i = 0; i < posicao; ++i)
            script += QStringLiteral("key Down\n");
        // The short timeout lets a wrongly opened type fail quickly; the longer one is then set
        // for the caller's own steps.
        script += QStringLiteral("click B_Altera\nwindow \"Espécie Cobrança Detalhe\"\ntimeout 2000\n"
                                 "shows DBEdit2 \"%1\"\ntimeout 10000\n")
                      .arg(descricao);
        r = runHost(argumentos(), script + passos);
        // Step of the "shows" guard. For row 2: window, focus, Home, two Downs, click, window,
        // timeout, then the guard as step 9.
        const QJsonValue guarda = r.result(posicao + 7);
        // If the guard saw the right description, a failure came from the caller's steps. Those
        // may already have written data, so the run is returned and not repeated.
        if (r.ok() || (guarda.isString() && guarda.toString().contains(descricao)))
            return r;
    }
    return r;
}

TEST(CollectionDrivenTest, AnAccountTypedIntoTheGridIsWrittenAtOnce)
{
    // Company 3 and then the account are typed into the grid. Waiting for the account's
    // description before leaving makes sure the code was resolved, and no save button is pressed
    // anywhere.
    const HostRun r = noDetalheDoTipo(QStringLiteral("3"), QStringLiteral("CHEQUE PRÉ-DATADO"), QStringLiteral(R"(
click B_Adiciona
focus cxGridCCTitulo
type 3
key Tab
focus cxGridCCTitulo
type 1120101
key Return
shows cxGridCCTitulo "Cartões de crédito a receber"
click B_Sair
closed "Espécie Cobrança Detalhe"
)"));
    ASSERT_TRUE(r.ok()) << r.log();
    // Rows are read as company:account and joined by commas, so a duplicate row would show up as a
    // second entry and fail the comparison.
    EXPECT_EQ(testing_support::TestDatabase::instance().scalar(QStringLiteral(
                  "select string_agg(ct.codigo_empresa || ':' || cc.conta, ',') "
                  "from zorva_fin.especie_cobranca_ct_cartao ct join zorva_fis.conta_contabil cc "
                  "on cc.codigo_conta_contabil = ct.codigo_conta_contabil where ct.id_especie_cobranca = 3")),
              "3:1120101")
        << r.log();
    // A row left behind would be found again by the next run, which expects exactly one account
    // for type 3.
    testing_support::TestDatabase::instance().exec(
        QStringLiteral("delete from zorva_fin.especie_cobranca_ct_cartao where id_especie_cobranca = 3"));
}

TEST(CollectionDrivenTest, TheReportShowsTheDemoTypes)
{
    // No script is given, so the run ends through --close-after.
    const HostRun r =
        runHost(argumentos({QStringLiteral("--close-after"), QStringLiteral("1500"), QStringLiteral("--report")}));
    ASSERT_TRUE(r.ok()) << r.log();
    // The window title and five of the demo descriptions must appear in the text the host printed.
    for (const char *t :
         {"Espécie Cobrança", "COBRANÇA BANCÁRIA", "CARTEIRA", "CHEQUE PRÉ-DATADO", "À VISTA", "CARTÃO DE CRÉDITO"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(t))) << t << r.log();
}

} // namespace
