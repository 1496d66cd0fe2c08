// The receivable-title editor on the list's row: its preparation when shown in its order (the
// document, the company's settings, the receipts, the updated value), saving in one transaction
// checked under the title's row lock against a second clerk, the return mode of the returns
// wizard, the refresh that writes nothing, a new title and the closing after instalments.
#include "Builders.h"
#include "Logistica.h"
#include "TestDatabase.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// The library is attached once, before the suite's first test, and shared by them all. Rows and
// windows are built afresh inside each test, so no title is carried from one test to the next.
class ReceivableTitleEditor : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// An open title of a company with a client, and the company's receivable settings.
struct Cenario {
    // The order of these members matters. C++ initialises them as declared, and titulo calls
    // dados(), which reads the client, the title kind, the empenho and hoje; moving titulo above
    // any of these would make it read an object not yet built.
    Empresa empresa;
    ClienteFinanceiro cliente{{QStringLiteral("Frigorífico Cliente Ltda"), QStringLiteral("CLIENTE"),
                               QStringLiteral("12.345.678/0001-95"), QString()}};
    EspecieTitulo especie{{0, QStringLiteral("TRE")}};
    Empenho empenho;
    const QDate hoje = QDate::currentDate();
    TituloReceber titulo{empresa, dados()};
    TituloReceberDados dados() const
    {
        // Issued ten days ago and due in ten, with 1000.00 owed and nothing received, so the title
        // starts open and not overdue whatever day the test runs. The number "E-1" is the base to
        // which the tests append letters.
        TituloReceberDados d;
        d.numero = QStringLiteral("E-1");
        d.cliente = cliente.codigo();
        d.especieTitulo = especie.sequencial();
        d.empenho = empenho.codigo();
        d.emissao = hoje.addDays(-10);
        d.vencimento = hoje.addDays(10);
        d.valor = QStringLiteral("1000.00");
        d.valorRecebido = QStringLiteral("0");
        return d;
    }
    // Queries the database on each call, so it shows what is stored and not what the list's row
    // holds. The column name is pasted into the statement as text, which is why xmin can be asked
    // for as well as ordinary columns.
    QString coluna(const char *c) const
    {
        return sql(QStringLiteral("select %1 from zorva_fin.titulo_receber where sequencial_titulo_receber = %2")
                       .arg(QLatin1String(c))
                       .arg(titulo.sequencial()));
    }
};

// The list, hidden, on the one title, as the windows of other subsystems open it.
struct Lista {
    // Declared first so that it is destroyed last: the window below goes away while the script is
    // still there to serve it. The references w and q also depend on this order, each being bound
    // through the member before it.
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Titulo_Receber_Novo> w_ = ui::make<TF_Titulo_Receber_Novo>();
    TF_Titulo_Receber_Novo &w = *w_;
    platform::db::Query &q = *w.Q_Titulo_Receber;
    Lista(const Cenario &c)
    {
        // The list is published through the global pointer before its query is opened. The query
        // is closed first because new parameter values take effect at the next open.
        F_Titulo_Receber_Novo = &w;
        q.close();
        q.paramByName(QStringLiteral("EMPRESA")).setValue(c.empresa.codigo());
        q.paramByName(QStringLiteral("CHAVE")).setValue(c.titulo.sequencial());
        for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
            q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
        // With all three flags at "S" and the key given, the query is narrowed to this title by
        // its company and key, not by its state.
        q.open();
    }
    // Reads the global pointer at each call, so it follows whichever editor is current at that
    // moment.
    TF_Titulo_Receber_Novo_Detalhe &editor() { return *F_Titulo_Receber_Novo_Detalhe; }
    // Opens the title in the editor, the step run while it is shown.
    bool altera(std::function<void(TF_Titulo_Receber_Novo_Detalhe &)> passo)
    {
        // The handler is registered before the editor is opened, because AlteraRegistro runs the
        // modal window and the step executes inside that call. viu stays false if no window was
        // shown; callers check it, as otherwise the expectations inside the step would be skipped
        // without a failure.
        bool viu = false;
        roteiro.onModal([&](QDialog &) {
            viu = true;
            passo(editor());
            return 2;
        });
        ui::guarded([this] { editor().AlteraRegistro(q); });
        return viu;
    }
};

void digita(platform::controls::DBEdit *e, const QString &texto)
{
    // end(false) puts the cursor after the existing text without selecting it, so the typing
    // appends: "X" on "E-1" gives "E-1X". Key clicks go through the control's own event handling,
    // as a clerk's typing would, which setting the text directly would bypass.
    e->setFocus();
    e->end(false);
    QTest::keyClicks(e, texto);
}

// The editor with the steps other work fills, each noting that it ran.
class EditorRegistrado : public TF_Titulo_Receber_Novo_Detalhe {
public:
    // Filled in call order by the overrides below. None of them calls the base method, so in the
    // test that uses this class the effects of those steps are absent and only their order is
    // observed.
    QStringList passos;
    QString valorAtualizadoNoPasso16;

protected:
    using TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe;
    void VerificaContaContabil() override { passos << QStringLiteral("7"); }
    void AbreInstrucoesEObservacoes() override { passos << QStringLiteral("10"); }
    void AbreResumoRecebido() override { passos << QStringLiteral("11"); }
    void SaidasDosCamposDoCabecalho() override { passos << QStringLiteral("13"); }
    void AplicaAcessoDosCampos() override
    {
        passos << QStringLiteral("16");
        // Copied at this moment because a look at the row after the window is shown could not tell
        // whether the value arrived before or after this step.
        valorAtualizadoNoPasso16 = MainTable->fieldByName(QStringLiteral("VALOR_ATUALIZADO")).asString();
    }
    void BancoPelaEspecieCobranca() override { passos << QStringLiteral("17"); }
    void NumeroEditavelIntegrado() override { passos << QStringLiteral("19"); }
    void EmitentePelaConfiguracao() override { passos << QStringLiteral("20"); }
    void ApresentaMoeda() override { passos << QStringLiteral("22"); }
    void SaidaDaEmpresa() override { passos << QStringLiteral("23"); }
    void OrigensPermitidas() override { passos << QStringLiteral("26"); }
    void FocaPrimeiroCampoLivre() override { passos << QStringLiteral("27"); }
    void AbreBoletosEParametrosVenda() override { passos << QStringLiteral("28"); }
    void CriaAcompanhamento() override { passos << QStringLiteral("29"); }
    void AcessoEmissaoEAprovacao() override { passos << QStringLiteral("31"); }
    bool RestringeTituloManual() override
    {
        passos << QStringLiteral("32");
        return false;
    }
    void RestricaoBoletoAutorizacao() override { passos << QStringLiteral("33"); }
};

// Uses the recording editor in place of the usual one. The rows are prepared first, the checks run
// inside the modal handler while the editor is shown, and the last part reopens the receipts query
// by hand on a title settled without receipts.
TEST_F(ReceivableTitleEditor, ShowingATitleRunsItsStepsInOrderWithItsDocumentSettingsAndReceipts)
{
    Cenario c;
    Configuracao unificado("plano_contas_unificado", QStringLiteral("1"));
    const qint64 t = c.titulo.sequencial();
    // This link to order 7701 is what the document text "PEDIDO 7701" is expected to come from.
    exec(QStringLiteral("insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                        "sequencial_pedido) values (%1, 7701)")
             .arg(t));
    exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, codigo_especie_cobranca) "
                        "values (nextval('zorva_fin.sq_parametros'), %1, 0)")
             .arg(c.empresa.codigo()));
    // One receipt from each source, dated two days ago and yesterday so that their order is fixed.
    // The bank receipt is consistent: 300 plus 10 of additions less 5 of deductions gives the net
    // 305. arg() replaces both occurrences of %1 with the title's key.
    exec(QStringLiteral("insert into zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, "
                        "data_recebimento, valor, valor_liquido, acrescimo1, desconto2) "
                        "values (nextval('zorva_fin.sq_recebimento_titulo'), %1, current_date - 2, 300, 305, 10, 5);"
                        "insert into zorva_ger.recebimento_fatura_wf (id_recebimento_fatura_wf, "
                        "sequencial_titulo_receber, data_recebimento, valor, valor_liquido, numero_fatura) "
                        "values (1, %1, current_date - 1, 100, 100, 'FT-9')")
             .arg(t));
    // Runs on every way out of the test, a failed ASSERT included. Being declared after c and
    // before the list, it fires once the list is gone and while the company's code can still be
    // read.
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1").arg(c.empresa.codigo()));
    });
    Lista l(c);
    auto *editor = ui::create<EditorRegistrado>(&l.w);
    // The global must point to the recording editor before the title is opened, so that code
    // reaching the editor through it finds the same object as the test does.
    F_Titulo_Receber_Novo_Detalhe = editor;
    bool viu = false;
    l.roteiro.onModal([&](QDialog &) {
        viu = true;
        // Comparing the whole list catches a step that is missing, repeated or out of place, not
        // just a wrong pair.
        EXPECT_EQ(editor->passos, QString("7,10,11,13,16,17,19,20,22,23,26,27,28,29,31,32,33").split(u','));
        // The stored title's updated value is in the row before the field rules run.
        EXPECT_EQ(editor->valorAtualizadoNoPasso16,
                  sql(QStringLiteral("select trim_scale(zorva_fin.pkg_titulo_receber__valor_atualizado(%1))").arg(t)));
        EXPECT_EQ(editor->DBText_Documento->text(), QStringLiteral("PEDIDO 7701"));
        EXPECT_EQ(editor->Label_Emissao->text(), QStringLiteral("Movimento")) << "no default collection kind";
        EXPECT_EQ(editor->Label_Empenho->text(), QStringLiteral("Conta Contábil"));
        // The receipts in date order: by bank (gross, additions, deductions), then the invoice
        // receipt awaiting approval; no "BAI" row while the title has receipts.
        platform::db::Query &b = *editor->Q_Baixa;
        EXPECT_EQ(b.recordCount(), 2);
        b.first();
        EXPECT_EQ(b.fieldByName(QStringLiteral("SITUACAO")).asString(), QStringLiteral("Aprovação"));
        EXPECT_EQ(b.fieldByName(QStringLiteral("ACRESCIMOS")).asString(), QStringLiteral("10"));
        EXPECT_EQ(b.fieldByName(QStringLiteral("DESCONTOS")).asString(), QStringLiteral("5"));
        b.next();
        EXPECT_EQ(b.fieldByName(QStringLiteral("SITUACAO")).asString(), QStringLiteral("Aguardando Aprovação"));
        EXPECT_EQ(b.fieldByName(QStringLiteral("ESPECIE")).asString(), QStringLiteral("FAT"));
        EXPECT_EQ(b.fieldByName(QStringLiteral("NUMERO_FATURA")).asString(), QStringLiteral("FT-9"));
        // The dataset's count was checked above; this checks that the grid presents the same two
        // rows.
        EXPECT_EQ(editor->grd_Baixa->gridModel()->rowCount(), 2);
        EXPECT_FALSE(editor->Panel_ComissaoTransferida->isVisible());
        return 2;
    });
    ui::guarded([&] { editor->AlteraRegistro(l.q); });
    // Without this, an editor that was never shown would leave all the expectations in the handler
    // unrun and the test green.
    EXPECT_TRUE(viu);

    // Settled without any receipt row: the title itself is its one receipt.
    exec(QStringLiteral("delete from zorva_fin.recebimento_titulo where sequencial_titulo_receber = %1;"
                        "delete from zorva_ger.recebimento_fatura_wf where sequencial_titulo_receber = %1;"
                        "update zorva_fin.titulo_receber set data_baixa = current_date, valor_recebido = 1000 "
                        "where sequencial_titulo_receber = %1")
             .arg(t));
    // The dataset still holds the two receipts read earlier, so it is closed, given the key and
    // opened again to see the rows as they now are.
    editor->Q_Baixa->close();
    editor->Q_Baixa->paramByName(QStringLiteral("sequencial")).setValue(t);
    editor->Q_Baixa->open();
    ASSERT_EQ(editor->Q_Baixa->recordCount(), 1);
    EXPECT_EQ(editor->Q_Baixa->fieldByName(QStringLiteral("ESPECIE")).asString(), QStringLiteral("BAI"));
    EXPECT_EQ(editor->Q_Baixa->fieldByName(QStringLiteral("VALOR_LIQUIDO")).asString(), QStringLiteral("1000"));
}

// All cases act on one title in one list, in pairs: a case that closes controls is followed by one
// that removes its cause. The empty expectation then proves that the controls are enabled again
// and that nothing lingers from the previous opening.
TEST_F(ReceivableTitleEditor, ATitleOfALoadOrOfAnAdvanceReimbursementKeepsItsPartiesAndTheNextTitleDoesNot)
{
    Cenario c;
    Lista l(c);
    const qint64 t = c.titulo.sequencial();
    // Lists the names of the disabled controls in the order of the array, separated by spaces. The
    // expected strings in the cases must keep that order. A control inside a disabled parent
    // counts as disabled too.
    auto fechados = [](TF_Titulo_Receber_Novo_Detalhe &e) {
        QStringList out;
        QWidget *const controles[] = {e.RevizuDBRadioGroup1, e.DBEdit_Cliente, e.b_Cliente, e.DBEdit_Local, e.b_Local,
                                      e.DBEdit_Empresa,      e.b_Empresa};
        for (QWidget *w : controles)
            if (!w->isEnabled())
                out << w->objectName();
        return out.join(u' ');
    };
    struct Caso {
        const char *titulo; // what the title is
        const char *fechados;
    };
    const Caso casos[] = {
        {"update zorva_fin.titulo_receber set sequencial_romaneio = 4401 where sequencial_titulo_receber = %1",
         "RevizuDBRadioGroup1 DBEdit_Cliente b_Cliente DBEdit_Local b_Local DBEdit_Empresa b_Empresa"},
        {"update zorva_fin.titulo_receber set sequencial_romaneio = null where sequencial_titulo_receber = %1", ""},
        {"insert into zorva_fin.adiantamento_resarcimento (sequencial_adiantamento_fornecedor, "
         "sequencial_titulo_receber) values (1, %1)",
         "DBEdit_Cliente b_Cliente"},
        {"delete from zorva_fin.adiantamento_resarcimento where sequencial_titulo_receber = %1", ""},
    };
    for (const Caso &k : casos) {
        exec(QString::fromLatin1(k.titulo).arg(t));
        // The list read its row before the case changed the title, so the query is reopened for
        // the editor to start from the new state.
        l.q.close();
        l.q.open();
        EXPECT_TRUE(l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
            EXPECT_EQ(fechados(e), QString::fromLatin1(k.fechados)) << k.titulo;
        }));
    }
}

// Each case types a change, lets a second transaction touch the same title and only then saves.
// Three cases must be refused with the typed text kept; the fourth rewrites valor with itself and
// must let the save through, since values are compared and not the mere fact of an update.
TEST_F(ReceivableTitleEditor, ASaveIsCheckedUnderTheTitlesLockAgainstASecondClerk)
{
    struct Caso {
        const char *outro; // what the second clerk does to the title at the same time
        const char *texto; // the refusal, or none
    };
    const Caso casos[] = {
        {"update zorva_fin.titulo_receber set valor = 999 where sequencial_titulo_receber = %1",
         "alterado por outro usuário depois de aberto (valor)"},
        {"update zorva_fin.titulo_receber set data_baixa = current_date where sequencial_titulo_receber = %1",
         "(data_baixa)"},
        {"delete from zorva_fin.titulo_receber where sequencial_titulo_receber = %1", "excluído por outro usuário"},
        // A change that writes the same values is no change.
        {"update zorva_fin.titulo_receber set valor = valor where sequencial_titulo_receber = %1", nullptr},
    };
    for (const Caso &k : casos) {
        // A new title and list for each case, because the second clerk's statement may have
        // settled, altered or deleted the previous one.
        Cenario c;
        Lista l(c);
        l.roteiro.answer(ui::mrNo); // closing afterwards: the change is not kept
        const bool viu = l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
            digita(e.DBEdit_Numero, QStringLiteral("X"));
            // Created after the typing and before the save, so the title was already open with its
            // old values. The object lives to the end of the handler and thus spans the save.
            TransacaoConcorrente outro(QString::fromLatin1(k.outro).arg(c.titulo.sequencial()));
            if (!k.texto) {
                e.B_GravaClick(e.B_Grava);
                return;
            }
            // The click method is called directly so that the refusal reaches this test as an
            // exception. Returning normally is the failure here, hence ADD_FAILURE after the call.
            try {
                e.B_GravaClick(e.B_Grava);
                ADD_FAILURE() << "stored over the second clerk: " << k.outro;
            } catch (const platform::Exception &x) {
                // The expected texts carry accented letters, so they are converted from UTF-8; the
                // SQL strings are plain ASCII, for which fromLatin1 is enough.
                EXPECT_TRUE(x.message().contains(QString::fromUtf8(k.texto))) << x.message().toStdString();
            }
            EXPECT_EQ(l.q.state(), DatasetState::Edit) << "the row is back in edit";
            // The clerk's own typing survives the refusal: the row still holds "E-1X" although the
            // database does not.
            EXPECT_EQ(l.q.fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("E-1X"));
        });
        EXPECT_TRUE(viu);
        if (!k.texto) {
            EXPECT_EQ(c.coluna("numero_titulo"), QStringLiteral("E-1X"));
            continue;
        }
        EXPECT_NE(c.coluna("numero_titulo"), QStringLiteral("E-1X")) << k.outro;
        if (QString::fromLatin1(k.outro).startsWith(QLatin1String("delete"))) {
            EXPECT_EQ(c.coluna("numero_titulo"), QStringLiteral("<none>"));
        }
    }
}

// Two saves within one opening. The first turns the null multa into 0.00, so the second must be
// compared with what the first one stored; compared with the values first read, the clerk's own
// save would look like another user's change. The issue date also carries a time of five hours,
// which must not count as a change either.
TEST_F(ReceivableTitleEditor, TheSameClerkSavesAgainAfterTheStoredEmptyAmountsBecameZero)
{
    Cenario c;
    exec(QStringLiteral("update zorva_fin.titulo_receber set multa = null, despesas = null, "
                        "data_emissao = data_emissao + interval '5 hours' where sequencial_titulo_receber = %1")
             .arg(c.titulo.sequencial()));
    Lista l(c);
    EXPECT_TRUE(l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        digita(e.DBEdit_Numero, QStringLiteral("A"));
        // Stores "E-1A" and leaves the row in edit, so the next letter can be typed without
        // reopening the title and the second save gives "E-1AB".
        e.GravaEVoltaAEdicao();
        EXPECT_EQ(l.q.state(), DatasetState::Edit);
        digita(e.DBEdit_Numero, QStringLiteral("B"));
        e.B_GravaClick(e.B_Grava);
    }));
    EXPECT_EQ(c.coluna("numero_titulo"), QStringLiteral("E-1AB"));
    EXPECT_EQ(c.coluna("multa"), QStringLiteral("0.00"));
}

// The returns wizard in its title step, as a window of its own.
class AssistenteDeTeste : public QDialog, public logistica::DevolucaoMercadoriaAssistente {
public:
    // Lets the test move the wizard in and out of its title step without running the wizard
    // itself.
    bool etapaTitulo = true;
    bool titulo_devolucao() const override { return etapaTitulo; }
};

// The wizard owns the transaction: the editor's save must apply the row within it and leave the
// commit to the wizard. The number is therefore read twice before the commit, once from outside
// and once from inside the transaction.
TEST_F(ReceivableTitleEditor, InReturnModeSavingAppliesIntoTheWizardsTransactionAndClosing)
{
    Cenario c;
    AssistenteDeTeste assistente;
    Lista l(c);
    // The list's pointer to the wizard is what the editor's return mode is reached through. The
    // wizard is declared before the list, so it outlives the window that points to it.
    l.w.AssistenteDevolucao = &assistente;
    {
        // Opened on the list's own database before the editor saves, so that the save takes part
        // in it.
        platform::db::Transaction devolucao(l.q.database());
        EXPECT_TRUE(l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
            EXPECT_TRUE(e.ModoDevolucao());
            digita(e.DBEdit_Numero, QStringLiteral("D"));
            e.B_GravaClick(e.B_Grava);
        }));
        EXPECT_EQ(c.coluna("numero_titulo"), QStringLiteral("E-1")) << "not committed by the editor";
        // The second argument makes this read see the uncommitted row, "E-1D", while the plain
        // read above still gives "E-1".
        EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select numero_titulo from zorva_fin.titulo_receber "
                                                                 "where sequencial_titulo_receber = %1")
                                                      .arg(c.titulo.sequencial()),
                                                  true),
                  QStringLiteral("E-1D"))
            << "applied in the wizard's transaction";
        // From here on the plain read finds "E-1D" as well, with no further action by the editor.
        devolucao.commit();
    }
    EXPECT_EQ(c.coluna("numero_titulo"), QStringLiteral("E-1D"));

    // "Sair" closes at once, with no question, whatever was typed.
    l.q.commitUpdates();
    // Forgets the messages so far, so that the empty list checked below speaks for this closing
    // alone.
    l.roteiro.clear();
    EXPECT_TRUE(l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        digita(e.DBEdit_Numero, QStringLiteral("Z"));
        e.B_SairClick(e.B_Sair);
    }));
    EXPECT_TRUE(l.roteiro.messages.isEmpty());
    // The typed "Z" was dropped: the stored number is neither "E-1DZ" nor changed in any other
    // way.
    EXPECT_EQ(c.coluna("numero_titulo"), QStringLiteral("E-1D"));

    // Out of the title step there is no return mode.
    assistente.etapaTitulo = false;
    // The wizard is still attached here; its answer about the step is enough to turn the mode off.
    EXPECT_FALSE(l.editor().ModoDevolucao());
}

TEST_F(ReceivableTitleEditor, TheRefreshPutsTheStoredTitleIntoTheRowAndWritesNothing)
{
    Cenario c;
    Lista l(c);
    // Written straight to the database after the list was opened, so the row still holds 1000 and
    // "E-1" until the refresh.
    exec(QStringLiteral("update zorva_fin.titulo_receber set valor = 1234.56, numero_titulo = 'E-2' "
                        "where sequencial_titulo_receber = %1")
             .arg(c.titulo.sequencial()));
    // xmin is PostgreSQL's system column with the transaction that wrote the row version. An
    // update gives the row a new one even when it writes the same values, so an equal xmin later
    // proves that none took place. It must be read after the change above, which alters it too.
    const QString versao = c.coluna("xmin");
    l.editor().AtualizaTituloReceber();
    EXPECT_EQ(l.q.fieldByName(QStringLiteral("VALOR")).asString(), QStringLiteral("1234.56"));
    EXPECT_EQ(l.q.fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("E-2"));
    // The row is left ready for editing, yet with nothing pending, because the values read count
    // as stored and not as the clerk's changes.
    EXPECT_EQ(l.q.state(), DatasetState::Edit);
    EXPECT_FALSE(l.q.updatesPending());
    EXPECT_EQ(c.coluna("xmin"), versao) << "no update of the title";
    // After the refresh the list's update object must still hold its single UPDATE statement, as
    // later saves of the row depend on it.
    ASSERT_EQ(l.w.Upd_Titulo_Receber->modifySql.size(), 1);
    EXPECT_TRUE(l.w.Upd_Titulo_Receber->modifySql.first().startsWith(QStringLiteral("UPDATE")));
    // What was read is the row's stored state: saving it again writes the same title.
    l.q.post();
    EXPECT_FALSE(l.q.updatesPending());
}

TEST_F(ReceivableTitleEditor, NewStoresTheTitleFirstAndClosingAfterInstalmentsSearchesTheOpenTitles)
{
    Cenario c;
    Lista l(c);
    // The search text and the settled box are set to values that the closing has to undo; left at
    // their defaults, the last expectations could pass without any reset.
    l.w.Word_Search->setText(QStringLiteral("E-"));
    l.w.CheckBox_Liquidados->setChecked(true);
    l.roteiro.answer(ui::mrNo);
    EXPECT_TRUE(l.altera([&](TF_Titulo_Receber_Novo_Detalhe &e) {
        // Checked as filled first, so that finding it empty after the new row means it was
        // cleared.
        EXPECT_FALSE(e.Label_Cnpj->text().isEmpty());
        digita(e.DBEdit_Numero, QStringLiteral("N"));
        // Disabled by hand, so that the later check shows B_NovoClick enabling it again.
        e.b_parcela->setEnabled(false);
        e.B_NovoClick(e.B_Novo);
        EXPECT_EQ(l.q.state(), DatasetState::Insert);
        EXPECT_TRUE(e.Label_Cnpj->text().isEmpty());
        EXPECT_TRUE(e.b_parcela->isEnabled());
        // Stands in for having generated instalments, without running that work. B_SairClick is
        // then expected to end in a new search of the list.
        e.gerou_parcela = 1;
        e.B_SairClick(e.B_Sair);
    }));
    EXPECT_EQ(c.coluna("numero_titulo"), QStringLiteral("E-1N")) << "stored before the new row";
    EXPECT_TRUE(l.q.active());
    // The search after closing is for open titles with no text: open ticked, settled cleared, the
    // box emptied of "E-" and the comparison set to "Contendo".
    EXPECT_TRUE(l.w.CheckBox_Abertos->isChecked());
    EXPECT_FALSE(l.w.CheckBox_Liquidados->isChecked());
    EXPECT_TRUE(l.w.Word_Search->text().isEmpty());
    EXPECT_EQ(l.w.ComboBox2->currentText(), QStringLiteral("Contendo"));
}

} // namespace
