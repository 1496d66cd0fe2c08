// Why titles got no slip, as the title list writes and shows them ("Detalhes Inconsistência" from
// the button of a "Gerado" cell), and the divergence report of the workstation's last
// homologation check ("Divergências Homologação Boleto").
#include "Builders.h"
#include "TestDatabase.h"
#include "U_Rel_DivergenciaHomologacao.h"
#include "U_Titulo_Receber_Inconsistencias.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Transaction.h"
#include "report/Document.h"
#include "report/Report.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
namespace ui = platform::ui;

namespace {

QString sql(const QString &s, bool naSessao = false)
{
    return TestDatabase::instance().scalar(s, naSessao);
}
// Divergence rows are written with naSessao true: each connection sees only its own, so they must
// be inserted on the session whose rows the report reads.
void exec(const QString &s, bool naSessao = false)
{
    TestDatabase::instance().exec(s, naSessao);
}

class SlipInconsistencies : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Joins the title's reasons in id order into one string, so a single comparison checks their
// number, order and full text.
QString motivos(qint64 titulo)
{
    return sql(QStringLiteral("select string_agg(mensagem, '|' order by id_titulo_receb_inconsistencia) "
                              "from zorva_fin.titulo_receb_inconsistencia where sequencial_titulo_receber = %1")
                   .arg(titulo));
}

// The list shown on the titles of one company, as the receivables menu opens it.
struct Lista {
    // The scripted UI is declared before the window, so it exists before the window is made and is
    // destroyed after it.
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Titulo_Receber_Novo> w_ = ui::make<TF_Titulo_Receber_Novo>();
    TF_Titulo_Receber_Novo &w = *w_;
    // Showing the window comes first; the query is then closed, given its parameters and opened
    // again, so the rows are those of the company passed in, whatever was loaded before.
    explicit Lista(int empresa)
    {
        w.show();
        platform::db::Query &q = *w.Q_Titulo_Receber;
        q.close();
        q.paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
        for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
        q.open();
    }
    ~Lista()
    {
        // This body runs before w_ releases the window, so the global is cleared while it still
        // points at a live object. The comparison leaves the global alone if it names another
        // window.
        if (F_Titulo_Receber_Novo == &w)
            F_Titulo_Receber_Novo = nullptr;
    }
    // Finds the title's position in the query by its CHAVE, which the tests also use as the grid
    // row. A title not in the list gives -1.
    int linha(qint64 titulo)
    {
        platform::db::Query &q = *w.Q_Titulo_Receber;
        for (int i = 0; i < q.recordCount(); ++i)
            if (q.valueAt(i, q.fieldByName(QStringLiteral("CHAVE"))).toLongLong() == titulo)
                return i;
        return -1;
    }
    // An empty rectangle means the cell shows no button. The title should be known to be in the
    // list, since linha() may give -1.
    QRect botao(qint64 titulo) { return w.grd_TituloReceber->cellButtonRect(linha(titulo), QStringLiteral("GERADO")); }
};

// The list writes each reason in the caller's transaction, keyed in writing order; what the caller
// rolls back is gone, and a long reason is kept whole.
TEST_F(SlipInconsistencies, TheListWritesEachReasonInTheCallersTransactionInWritingOrder)
{
    Empresa e;
    TituloReceber t(e);
    auto lista = ui::make<TF_Titulo_Receber_Novo>();
    // The sentence has 23 characters with its trailing space, so the reason is 6900 characters
    // long, enough to show a cut by any ordinary length limit.
    const QString longo = QStringLiteral("Conta sem homologação. ").repeated(300);
    {
        platform::db::Transaction tr(BaseDados());
        lista->InsereInconsistencia(t.sequencial(),
                                    QStringLiteral("Não foi informado a Conta Corrente no Título a Receber!"));
        lista->InsereInconsistencia(t.sequencial(), longo);
        tr.commit();
    }
    {
        // This transaction ends without a commit, so leaving the block rolls it back and
        // "desfeita" must not appear among the reasons.
        platform::db::Transaction tr(BaseDados());
        lista->InsereInconsistencia(t.sequencial(), QStringLiteral("desfeita"));
    }
    EXPECT_EQ(motivos(t.sequencial()),
              QStringLiteral("Não foi informado a Conta Corrente no Título a Receber!|") + longo);
}

// A "Gerado" cell shows its button only while it reads "Não" and the title has reasons; the
// button opens "Detalhes Inconsistência" on that title, a new dialog each time, released after:
// the reasons in writing order, each whole in a row that grows with it, nothing else to do there.
TEST_F(SlipInconsistencies, TheGeradoButtonShowsTheReasonsOfItsTitleWhole)
{
    Empresa e;
    ClienteFinanceiro cliente{{QStringLiteral("Açougue Teste"), QStringLiteral("AÇOUGUE TESTE"),
                               QStringLiteral("45.210.338/0001-91"), QString()}};
    EspecieTitulo especie{{0, QStringLiteral("TRX")}};
    Empenho empenho;
    TituloReceberDados d;
    d.cliente = cliente.codigo();
    d.especieTitulo = especie.sequencial();
    d.empenho = empenho.codigo();
    // The three cases of the cell: semBoleto gets two reasons and no slip, semMotivo gets neither,
    // and gerado gets a slip row. Only the first may show a button.
    TituloReceber semBoleto(e, d), semMotivo(e, d), gerado(e, d);
    const QString primeiro = QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta \" 20451 "
                                            "\", espécie de cobrança 00007 e não será possível a emissão do boleto, "
                                            "por favor, contacte o administrador do sistema!");
    // The sentence has 95 characters, so six of them make 570, which cannot fit in three lines of
    // a dialog 640 pixels wide at an ordinary font size.
    const QString segundo = QStringLiteral("Chave inválida! Não é possível gerar o boleto porque a parametrização "
                                           "homologada foi alterada! ")
                                .repeated(6);
    // The statements run in order and each id comes from the sequence, so ordering by id gives
    // primeiro before segundo. The texts go straight between SQL quotes and therefore must hold no
    // apostrophe.
    exec(QStringLiteral(
             "insert into zorva_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, "
             "sequencial_titulo_receber, mensagem) values (nextval('zorva_fin.sq_titulo_receb_inconsistencia'), "
             "%1, '%2'); insert into zorva_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, "
             "sequencial_titulo_receber, mensagem) values (nextval('zorva_fin.sq_titulo_receb_inconsistencia'), "
             "%1, '%3'); insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
             "sequencial_titulo_receber, origem) values (nextval('zorva_fin.sq_titulo_receber_boleto'), %4, 'M')")
             .arg(semBoleto.sequencial())
             .arg(primeiro, segundo)
             .arg(gerado.sequencial()));
    // Opened only after the inserts, because the list reads the reasons and the slip when its
    // query opens.
    Lista l(e.codigo());
    // Checked first, since the button and cell lookups below use this row number and would
    // otherwise ask for row -1.
    ASSERT_GE(l.linha(semBoleto.sequencial()), 0);
    EXPECT_FALSE(l.botao(semBoleto.sequencial()).isEmpty());
    EXPECT_TRUE(l.botao(semMotivo.sequencial()).isEmpty());
    EXPECT_TRUE(l.botao(gerado.sequencial()).isEmpty());
    auto *grade = l.w.grd_TituloReceber;
    // The column is the field's place among the visible columns, not its place in the query.
    const QModelIndex celula =
        grade->model()->index(l.linha(semBoleto.sequencial()), grade->visibleIndexOf(QStringLiteral("GERADO")));
    EXPECT_EQ(grade->model()->data(celula, Qt::ToolTipRole).toString(),
              QStringLiteral("Visualizar as inconsistências"));

    QStringList mostrados;
    bool alturaDoTexto = false, soSair = false;
    TF_Titulo_Receber_Inconsistencias *aberto = nullptr;
    // The handler must be set before the click, because it runs while the click is still being
    // handled. It only records what it sees in locals; the expectations follow once the dialog has
    // closed.
    l.roteiro.onModal([&](QDialog &d) {
        auto &j = static_cast<TF_Titulo_Receber_Inconsistencias &>(d);
        aberto = &j;
        j.resize(640, 360);
        // The rows take their height from the wrapped text, so the resize has to be processed
        // before any height is measured.
        QCoreApplication::processEvents();
        platform::db::Query &q = *j.Q_Inconsistencias;
        for (q.first(); !q.eof(); q.next())
            mostrados << q.fieldByName(QStringLiteral("MENSAGEM")).asString();
        const auto *g = j.grdInconsistencias;
        // Row 1 is the second, long reason. More than three text lines of height shows that the
        // row grew with its text, where a fixed single-line row would fail.
        alturaDoTexto = g->visibleColumnCount() == 1 && g->rowHeight(1) > 3 * g->fontMetrics().height();
        soSair = !j.B_Novo->isVisible() && !j.B_Grava->isVisible() && j.B_Sair->isVisible();
        return int(ui::mrCancel);
    });
    const QRect b = l.botao(semBoleto.sequencial());
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // grid itself. The call returns only after the handler has closed the dialog.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, b.center());
    EXPECT_EQ(mostrados, QStringList({primeiro, segundo}));
    EXPECT_TRUE(alturaDoTexto);
    EXPECT_TRUE(soSair);
    // The pointer is only compared, never dereferenced: the dialog it named has been released by
    // now, which the cleared global confirms.
    EXPECT_NE(aberto, nullptr);
    EXPECT_EQ(F_Titulo_Receber_Inconsistencias, nullptr);
    EXPECT_EQ(l.roteiro.modalWindows, QStringList{QStringLiteral("F_Titulo_Receber_Inconsistencias")});
    // The slip row was inserted by hand, so it is deleted by hand while its title is still in
    // scope.
    exec(QStringLiteral("delete from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
             .arg(gerado.sequencial()));
}

// The divergence report: the workstation's divergences of two accounts in one list by field label,
// each page header naming the account of its row; a row whose account is gone is left out; with
// none, the headings alone.
TEST_F(SlipInconsistencies, TheDivergenceReportListsTheRowsByLabelUnderTheirAccount)
{
    Empresa e;
    ContaCorrente a{
        ContaCorrenteDados{237, QStringLiteral("45120"), QStringLiteral("3"), QStringLiteral("COBRANCA CERRADO")}};
    ContaCorrente b{
        ContaCorrenteDados{1, QStringLiteral("20451"), QStringLiteral("7"), QStringLiteral("COBRANCA FEDERAL")}};
    TituloReceberDados d;
    d.banco = 237;
    TituloReceber t(e, d);
    exec(QStringLiteral("insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) values "
                        "(97101, 'COBRANÇA TESTE', 'CO')"));
    // Declared after the accounts and the title, so it runs before they are destroyed, and it also
    // runs when an ASSERT leaves the test early. The divergences go first, on the session that
    // wrote them, then the collection kind they refer to.
    auto limpa = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_fin.divergencia_homologacao_boleto"), true);
        exec(QStringLiteral("delete from zorva_fin.especie_cobranca where id_especie_cobranca = 97101"));
    });
    auto relatorio = ui::make<TF_Rel_DivergenciaHomologacao>();
    // Closing and reopening the query makes each report read the rows present at that moment. The
    // result is a reference to the report's document, so the first one is examined in its own
    // block before a second is generated.
    auto gera = [&]() -> const platform::report::Document & {
        relatorio->Q_DivergenciaHomologacaoBoleto->close();
        relatorio->Q_DivergenciaHomologacaoBoleto->open();
        relatorio->ppLabelTitulo->text = QStringLiteral("Divergências Homologação Boleto");
        return relatorio->ppR_DivergenciaHomologacao->generate();
    };
    // none: the headings only
    {
        const auto &doc = gera();
        ASSERT_EQ(doc.pageCount(), 1);
        const platform::report::Page &p = doc.pages[0];
        EXPECT_NE(p.findText(QStringLiteral("Campo Alterado")), nullptr);
        EXPECT_NE(p.findText(QStringLiteral("Divergências Homologação Boleto")), nullptr);
        EXPECT_TRUE(p.itemsNamed(QStringLiteral("ppDBMemo_VALOR_NOVO")).isEmpty());
    }
    // Adds one divergence row on the session. A default QString for the old value goes in as an
    // empty text, not as null.
    const auto insere = [&](qint64 conta, const char *campo, const QString &antigo, const QString &novo) {
        exec(QStringLiteral("insert into zorva_fin.divergencia_homologacao_boleto (sequencial_conta_corrente, "
                            "id_especie_cobranca, sequencial_titulo_receber, campo_alterado, valor_antigo, valor_novo) "
                            "values (%1, 97101, %2, '%3', '%4', '%5')")
                 .arg(conta)
                 .arg(t.sequencial())
                 .arg(QString::fromUtf8(campo), antigo, novo),
             true);
    };
    // The two line breaks in a row leave an empty line between the sentences, which the memo must
    // preserve.
    const QString observacao = QStringLiteral("Não receber após 60 dias do vencimento.\n\nProtestar após 5 dias.");
    insere(a.sequencial(), "Nome Cedente", QStringLiteral("COBRANCA"), QStringLiteral("COBRANCA CERRADO"));
    insere(b.sequencial(), "Carteira Boleto", QStringLiteral("09"), QStringLiteral("17"));
    insere(a.sequencial(), "Observação", QString(), observacao);
    insere(99999991, "Aceite", QStringLiteral("N"), QStringLiteral("S")); // its account is gone
    const auto &doc = gera();
    ASSERT_EQ(doc.pageCount(), 1);
    const platform::report::Page &p = doc.pages[0];
    QStringList campos;
    for (const platform::report::PageItem *i : p.itemsNamed(QStringLiteral("ppDBText_CAMPO_ALTERADO")))
        campos << i->text();
    // The rows went in as Nome Cedente, Carteira Boleto, Observação and Aceite, for accounts a, b,
    // a and a missing one. Sorting by label alone mixes the accounts, and Aceite, which would come
    // first, is absent because its account has no row.
    EXPECT_EQ(campos, QStringList({QStringLiteral("Carteira Boleto"), QStringLiteral("Nome Cedente"),
                                   QStringLiteral("Observação")}));
    // the header reads the row current when the page header printed: the first one's account
    const platform::report::PageItem *conta = p.findName(QStringLiteral("ppDBText_CONTA_DESCRICAO"));
    ASSERT_NE(conta, nullptr);
    // Carteira Boleto is the first row and belongs to account b, so the header shows number 20451,
    // digit 7 and that account's description.
    EXPECT_EQ(conta->text(), QStringLiteral("20451-7 - COBRANCA FEDERAL"));
    const platform::report::PageItem *empresa = p.findName(QStringLiteral("ppDBText_RAZAO_SOCIAL"));
    ASSERT_NE(empresa, nullptr);
    // The code is padded with zeros to at least two digits: company 7 reads "(07)" and company 123
    // reads "(123)". Only the start is compared because the company's name follows it.
    EXPECT_TRUE(empresa->text().startsWith(QStringLiteral("(%1)").arg(e.codigo(), 2, 10, QLatin1Char('0'))))
        << empresa->text().toStdString();
    EXPECT_EQ(p.findName(QStringLiteral("ppDBText_ESPECIE_COBRANCA_DESCRICAO"))->text(),
              QStringLiteral("97101 - COBRANÇA TESTE"));
    // the memo keeps its empty line
    const QList<const platform::report::PageItem *> novos = p.itemsNamed(QStringLiteral("ppDBMemo_VALOR_NOVO"));
    // One memo for each row kept, in the same label order, so index 2 is the Observação row.
    ASSERT_EQ(novos.size(), 3);
    EXPECT_EQ(novos[2]->text(), observacao);
    EXPECT_NE(p.findText(QStringLiteral("MORLENTA Software")), nullptr);
    EXPECT_NE(p.findText(QStringLiteral("Página 1 de 1")), nullptr);
}

// The list previews the report of this workstation's divergences and releases it afterwards.
TEST_F(SlipInconsistencies, TheListPreviewsTheDivergencesAndReleasesTheReport)
{
    ui::ScriptedUi roteiro;
    QStringList janelas;
    // Cancelling at once closes the preview; without an answer from the script, the modal window
    // would have nobody to close it.
    roteiro.onModal([&](QDialog &d) {
        janelas << d.objectName();
        return int(ui::mrCancel);
    });
    auto lista = ui::make<TF_Titulo_Receber_Novo>();
    lista->ExibeDivergenciasHomologacao();
    // The call returns after the preview has closed, and the null global shows that the report was
    // released by then.
    EXPECT_EQ(F_Rel_DivergenciaHomologacao, nullptr);
    EXPECT_EQ(roteiro.modalWindows.size(), 1) << roteiro.modalWindows.join(u',').toStdString();
}

} // namespace
