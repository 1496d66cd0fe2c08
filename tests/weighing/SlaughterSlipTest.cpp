// The "ROMANEIO DE ABATE" of a lot in layouts I and J, composed on a real text printer and read
// back as the text pages it writes: the whole page of each layout, the weights after a
// carcass's discount, the carcasses without slaughter record last, a long lot over several
// pages, and the text file against the printed document.
#include "Builders.h"
#include "ConsultaComValores.h"
#include "Paginas.h"
#include "Pesagem.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "textprint/TextPrinter.h"
#include "ui/ScriptedUi.h"

#include <QDate>
#include <QDialog>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <vector>

using namespace testing_support;
using platform::textprint::TextPrinter;

namespace {

// For rows that no builder writes, such as slaughter records, and for removing the company's
// parameters.
void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// The printed pages as one list. An entry is the line's number on its page, a bar and its text;
// "--" stands between two pages. Blank lines are left out, which is why the expected pages go from
// 13 to 15.
QStringList linhas(const TextPrinter &p)
{
    return paginas(p);
}

// Fixture of one lot whose names and date are fixed, since they appear in the header the tests
// compare letter by letter. Company and rancher are declared before the order that is built from
// them, and the order before the lot read from it. The printer p is handed to the layout function,
// which opens and closes it; its pages can still be read afterwards.
class SlaughterSlip : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }

    Empresa empresa{[] {
        EmpresaDados d;
        d.razaoSocial = QStringLiteral("Frigorífico Vale do Rio Pardo Ltda");
        return d;
    }()};
    Pecuarista pecuarista{[] {
        PecuaristaDados d;
        // Longer than the 36 characters the header has room for, so that the pages show where the
        // name is cut.
        d.nome = QStringLiteral("Joaquim Ribeiro de Almeida Prado Neto Sobrinho");
        d.propriedade = QStringLiteral("Fazenda Santa Luzia");
        return d;
    }()};
    OrdemCompra ordem{empresa, pecuarista, [] {
                          OrdemCompraDados d;
                          d.dataAbate = QDate(2026, 12, 16);
                          return d;
                      }()};
    qint64 lote = ordem.lotes().first();
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas; // the lot's weighed carcasses
    TextPrinter p;

    // A carcass of the lot with its slaughter sequence (0: no slaughter record) and weight
    // discount (none when null).
    void carcaca(int sequencia, const char *p1, const char *p2, const char *desconto = nullptr, int classe = 111,
                 int tipificacao = 54)
    {
        // Class 111 and typification 54 are not created here and must already exist in the test
        // database. The pages show them as "Leve (até 255 kg)" and "Normal", and 112 and 55 as
        // "Médio" and "Contusão".
        pesadas.push_back(std::make_unique<CarcacaPesagem>(
            lote, CarcacaPesagemDados{.carcaca1 = 1,
                                      .carcaca2 = 2,
                                      .peso1 = QString::fromLatin1(p1),
                                      .peso2 = QString::fromLatin1(p2),
                                      .classificacao = classe,
                                      .tipificacao = tipificacao,
                                      .qualidade = 24,
                                      .percentualDesconto = desconto ? QString::fromLatin1(desconto) : QString(),
                                      .origem = QStringLiteral("M")}));
        // Without a record the slip has no sequence to show: it prints 000 and puts the carcass
        // after the numbered ones.
        if (sequencia > 0)
            sql(QStringLiteral("insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate, "
                               "id_carcaca_pesagem, sequencia_abate) values (nextval('zorva_pec.sq_registro_abate'), "
                               "%1, %2, %3)")
                    .arg(lote)
                    .arg(pesadas.back()->id())
                    .arg(sequencia));
    }

    // Three carcasses: the second slaughtered with a discount of 2.5 %, one without slaughter
    // record, of the same class as the discounted one but another destination.
    void loteDeTres()
    {
        // Weighed in the order 2, none, 1, so a slip that simply followed the weighing would not
        // match the expected 001, 002, 000.
        carcaca(2, "120", "121", "2.5");
        carcaca(0, "110", "112.5", nullptr, 111, 55);
        carcaca(1, "130.5", "129.5", nullptr, 112);
    }

    // Lines 1 to 7 as both layouts print them.
    QStringList cabecalho(const QString &pecuarista, const QString &fazenda) const
    {
        // User and date are asked of the database session, so the expected header does not depend
        // on the login name or the clock of the machine that runs the test.
        const auto u = AbreComValores(QStringLiteral("SELECT trim(current_user) AS u, current_date AS d"), {});
        const QString usuario = u->fieldByName(QStringLiteral("U")).asString();
        const QString hoje = u->fieldByName(QStringLiteral("D")).asDateTime().date().toString(u"dd/MM/yyyy");
        // The rancher's name is cut to 36 characters and padded to 37, which keeps a blank before
        // the next field. The farm is only padded, so the tests use names that fit.
        return {
            QStringLiteral("1| Frigorífico Vale do Rio Pardo Ltda"),
            QStringLiteral("2|                        ROMANEIO DE ABATE"),
            QStringLiteral("3|LOTE......: 00001  DATA:  16/12/2026             IMPRESSO EM: ") + hoje,
            QStringLiteral("4|PECUARISTA: %1USUARIO....: %2").arg(pecuarista.left(36).leftJustified(37), usuario),
            QStringLiteral("5|FAZENDA...: %1CIDADE.....:").arg(fazenda.leftJustified(37)),
            QStringLiteral("6|COMPRADOR.:                                      CONTRATO...: ") +
                QString::number(ordem.id()),
            QStringLiteral("7|") + QString(90, QLatin1Char('-')),
        };
    }
};

// Compares the whole page, so a shift of one column anywhere fails it. The discount of 2.5 %
// applies to one carcass only; for the others the gross and net columns must be equal.
TEST_F(SlaughterSlip, LayoutJPrintsBothWeightsOfEachCarcassInSlaughterOrderAndTheSummary)
{
    loteDeTres();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ROMANEIO.txt"));
    // The flag false prints without the set-up dialog. The function closes the printer itself, and
    // the pages remain in it for the comparison.
    ImprimeRomaneioLayoutJ(p, false, arquivo, double(lote));
    EXPECT_FALSE(p.isOpen());
    const QString r90 = QString(90, QLatin1Char('-'));
    // 120 and 121 kg less 2.5 %: 117.00 and 117.97 a side, 241 − 6.03 = 234.97 in all (halves
    // away from zero), 15.66 arrobas.
    QStringList esperado =
        cabecalho(QStringLiteral("Joaquim Ribeiro de Almeida Prado Net"), QStringLiteral("Fazenda Santa Luzia"));
    // The summary has one line per destination and class, so the two "Leve" carcasses stay apart.
    // The species is cut to eight characters and touches the destination, as in "Boi GordNormal".
    // The totals are 222.50 + 241.00 + 260.00 = 723.50 gross, less 6.03 = 717.47 net, and 717.47 /
    // 3 = 239.16 on average.
    esperado
        << QStringLiteral("8|SEQ DESCRICAO BANDA1 BANDA2 PESO   BANDA1 BANDA2 PESO   @/CAB DESTINO   CLASSIFICACAO")
        << QStringLiteral("9|") + r90
        << QStringLiteral("10|001 Boi Gordo 130,50 129,50 260,00 130,50 129,50 260,00 17,33 Normal    Médio (255 a 330")
        << QStringLiteral(
               "11|002 Boi Gordo 120,00 121,00 241,00 117,00 117,97 234,97 15,66 Normal    Leve (até 255 kg)")
        << QStringLiteral(
               "12|000 Boi Gordo 110,00 112,50 222,50 110,00 112,50 222,50 14,83 Contusão  Leve (até 255 kg)")
        << QStringLiteral("13|") + r90 << QStringLiteral("15|                                   RESUMO DO ROMANEIO")
        << QStringLiteral("16|ESPECIE DESTINO   CLASSIFICACAO     CBCS PESO BRUTO  QUEBRA  PESO LIQUIDO  MED. KG "
                          "MED. @")
        << QStringLiteral("17|Boi GordContusão  Leve (até 255 kg) 0001 0222,50     000,00  0222,50       222,50  "
                          "14,83")
        << QStringLiteral("18|Boi GordNormal    Leve (até 255 kg) 0001 0241,00     006,03  0234,97       234,97  "
                          "15,66")
        << QStringLiteral("19|Boi GordNormal    Médio (255 a 330  0001 0260,00     000,00  0260,00       260,00  "
                          "17,33")
        << QStringLiteral("20|") + r90
        << QStringLiteral("21|                  TOTAL:            0003 0723,50     006,03  0717,47       239,16");
    // Joined into one string per side, so that a failure shows the differing lines of the page
    // together.
    EXPECT_EQ(linhas(p).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());

    // The file holds the document's text as it stands.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), p.textFile());
}

TEST_F(SlaughterSlip, LayoutIPrintsGrossWeightsGroupsByDestinationAndTakesTheWindowsHeader)
{
    loteDeTres();
    QTemporaryDir pasta;
    // Names that differ from those of the order, so the header shows where it took them from. The
    // city is too long for its field and is cut after "da".
    const CabecalhoLayoutI janela{QStringLiteral("Pecuarista da Janela"), QStringLiteral("Fazenda da Janela"),
                                  QStringLiteral("Três Lagoas do Sul e da Lagoa Grande")};
    ImprimeRomaneioLayoutI(p, false, pasta.filePath(QStringLiteral("I.txt")), double(lote), &janela);
    const QString r90 = QString(90, QLatin1Char('-'));
    QStringList esperado = cabecalho(QStringLiteral("Pecuarista da Janela"), QStringLiteral("Fazenda da Janela"));
    esperado[4] += QStringLiteral(" Três Lagoas do Sul e da");
    // Carcass 002 prints its gross 241.00 kg, but its 15.66 arrobas come from the net weight,
    // 234.97 / 15. In the summary the arroba column follows the gross weight, 241 / 15 = 16.07,
    // and the two averages the net. The two "Leve" lines are not merged: the destination still
    // separates them although this layout has no column for it.
    esperado << QStringLiteral("8|SEQ DESCRICAO BANDA1 BANDA2 PESO   @/CAB   CLASSIFICACAO")
             << QStringLiteral("9|") + r90
             << QStringLiteral("10|001 Boi Gordo 130,50 129,50 260,00 17,33   Médio (255 a 330")
             << QStringLiteral("11|002 Boi Gordo 120,00 121,00 241,00 15,66   Leve (até 255 kg)")
             << QStringLiteral("12|000 Boi Gordo 110,00 112,50 222,50 14,83   Leve (até 255 kg)")
             << QStringLiteral("13|") + r90
             << QStringLiteral("15|                                   RESUMO DO ROMANEIO")
             << QStringLiteral("16|ESPECIE CLASSIFICACAO     CBCS PESO BRUTO    @       MED. KG MED. @")
             << QStringLiteral("17|Boi GordLeve (até 255 kg) 0001 0222,50       14,83   222,50  14,83")
             << QStringLiteral("18|Boi GordLeve (até 255 kg) 0001 0241,00       16,07   234,97  15,66")
             << QStringLiteral("19|Boi GordMédio (255 a 330  0001 0260,00       17,33   260,00  17,33")
             << QStringLiteral("20|") + r90
             << QStringLiteral("21|        TOTAL:            0003 0723,50       48,23   239,16  15,94");
    EXPECT_EQ(linhas(p).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());

    // Without the window, the lot's order gives rancher, farm and city, as in layout J.
    TextPrinter q;
    ImprimeRomaneioLayoutI(q, false, pasta.filePath(QStringLiteral("I.txt")), double(lote));
    const QStringList s = linhas(q);
    ASSERT_GE(s.size(), 5);
    EXPECT_TRUE(s[3].startsWith(QStringLiteral("4|PECUARISTA: Joaquim Ribeiro de Almeida Prado Net USUARIO")));
    EXPECT_TRUE(s[4].startsWith(QStringLiteral("5|FAZENDA...: Fazenda Santa Luzia")));
}

TEST_F(SlaughterSlip, ALongLotRepeatsTheHeaderBlockOnEveryPageButNotTheListHeadings)
{
    for (int i = 1; i <= 112; ++i)
        carcaca(i, "120", "121");
    QTemporaryDir pasta;
    ImprimeRomaneioLayoutJ(p, false, pasta.filePath(QStringLiteral("J.txt")), double(lote));
    ASSERT_EQ(p.pages().size(), 3);
    const QStringList s = linhas(p);
    const QStringList cab =
        cabecalho(QStringLiteral("Joaquim Ribeiro de Almeida Prado Net"), QStringLiteral("Fazenda Santa Luzia"));
    // Page 1: carcasses 1 to 54 on lines 10 to 63; page 2: the header block, then 55 to 110 on
    // lines 8 to 63; page 3: the header block, the last two carcasses and the summary.
    const auto pagina2 = s.indexOf(QStringLiteral("--")) + 1;
    const auto pagina3 = s.indexOf(QStringLiteral("--"), pagina2) + 1;
    EXPECT_TRUE(s[pagina2 - 2].startsWith(QStringLiteral("63|054 ")));
    EXPECT_EQ(s.mid(pagina2, 7).join(u'\n').toStdString(), cab.join(u'\n').toStdString());
    EXPECT_TRUE(s[pagina2 + 7].startsWith(QStringLiteral("8|055 ")));
    EXPECT_TRUE(s[pagina3 - 2].startsWith(QStringLiteral("63|110 ")));
    EXPECT_EQ(s.mid(pagina3, 7).join(u'\n').toStdString(), cab.join(u'\n').toStdString());
    EXPECT_TRUE(s[pagina3 + 7].startsWith(QStringLiteral("8|111 ")));
    EXPECT_TRUE(s[pagina3 + 8].startsWith(QStringLiteral("9|112 ")));
    EXPECT_EQ(s.filter(QStringLiteral("|SEQ DESCRICAO")).size(), 1);
    EXPECT_TRUE(s.last().startsWith(QStringLiteral("16|                  TOTAL:            0112 26992,00")))
        << s.last().toStdString();
}

// The cancelled dialog has to end the whole job, the text file as well as the printing.
TEST_F(SlaughterSlip, ThePrintFlagGoesThroughTheSetUpAndACancelledSetUpPrintsAndWritesNothing)
{
    loteDeTres();
    platform::ui::ScriptedUi ui;
    QDialog *visto = nullptr;
    // Answers the dialog in place of a user. The pointer kept here is only compared with null
    // later, to show that the dialog did open, and is not used to reach the dialog.
    ui.onModal([&](QDialog &d) {
        visto = &d;
        return platform::ui::mrCancel;
    });
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("J.txt"));
    ImprimeRomaneioLayoutJ(p, true, arquivo, double(lote));
    EXPECT_NE(visto, nullptr);
    EXPECT_EQ(ui.modalWindows, QStringList{QStringLiteral("TextPrintSetup")});
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_FALSE(p.isOpen());
    // Dropped before closing: the document holds nothing a later close could print.
    EXPECT_TRUE(linhas(p).isEmpty());
}

TEST_F(SlaughterSlip, AFailedQueryClosesTheDocumentAndWritesNoFile)
{
    // The lot has to be filled before the table is locked, as the inserts of slaughter records
    // would otherwise wait on the same lock.
    loteDeTres();
    auto &db = TestDatabase::instance();
    PGconn *outra = db.admin();
    // A second connection holds the table. Access exclusive is the PostgreSQL lock mode that also
    // blocks plain reads, so the slip's query on the slaughter records cannot proceed.
    PQclear(PQexec(outra, "begin; lock table zorva_pec.registro_abate in access exclusive mode"));
    // Turns the wait into an error after 200 ms; without it the query would hang until the other
    // connection let go.
    db.exec(QStringLiteral("set lock_timeout = '200ms'"), true);
    // Runs however the test ends. The rollback frees the table before the fixture is torn down,
    // and the reset keeps the short limit from reaching later tests.
    auto solta = qScopeGuard([&] {
        PQclear(PQexec(outra, "rollback"));
        db.exec(QStringLiteral("reset lock_timeout"), true);
    });
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("J.txt"));
    // The error must reach the caller and still leave the printer closed, without pages and
    // without a half-written file.
    EXPECT_THROW(ImprimeRomaneioLayoutJ(p, false, arquivo, double(lote)), platform::Exception);
    EXPECT_FALSE(p.isOpen());
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(linhas(p).isEmpty());
}

TEST_F(SlaughterSlip, ALotWhoseCompanyHasNoParametersListsNoCarcass)
{
    loteDeTres();
    // Removed after the lot is complete, so the carcasses exist but the company's parameter row
    // does not. The slip then comes out empty instead of failing.
    sql(QStringLiteral("delete from zorva_pec.parametros where codigo_empresa = %1").arg(empresa.codigo()));
    QTemporaryDir pasta;
    ImprimeRomaneioLayoutJ(p, false, pasta.filePath(QStringLiteral("J.txt")), double(lote));
    const QStringList s = linhas(p);
    ASSERT_GE(s.size(), 10);
    EXPECT_TRUE(s[8].startsWith(QStringLiteral("9|---")));
    EXPECT_TRUE(s[9].startsWith(QStringLiteral("10|---")));
    EXPECT_TRUE(s.last().startsWith(QStringLiteral("15|                  TOTAL:            0000 0000,00")))
        << s.last().toStdString();
}

} // namespace
