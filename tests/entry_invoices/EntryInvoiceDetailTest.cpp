// The entry-invoice detail window as the list opens it: read-only showings, the tabs and number
// edits by the company's settings, saving with the invoice's taxes in one transaction, the
// header's exit checks and number proposals, and the billing's way to one invoice.
#include "C_PesquisaGlobal5.h"
#include "EntryInvoiceFixture.h"
#include "QStringPrinter.h"
#include "U_NotaEntradaDetalhe.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;
namespace ui = platform::ui;

namespace {

// Opens the entry-invoice detail window from a real list, with modal windows answered by a
// scripted user interface, and checks both its controls and the stored rows. Most tests build a
// Cenario and its invoices, create a Lista over them, and pass abre a step that runs while the
// window is shown. Inside that step the tests set fields of MainTable and call the window's
// handlers, as a clerk's typing and clicks would. What was saved is read back by SQL after the
// window has closed. Rows and settings come before the Lista, so that the list finds them.
class EntryInvoiceDetail : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Opens the current row of the list in the detail window; `passo` looks at it while it is shown.
void abre(Lista &l, const std::function<void(TF_NotaEntradaDetalhe &)> &passo, bool nova = false)
{
    // The step is registered before the click, because the click opens the window modally and
    // returns only when it has closed. The cast relies on the detail being the window that opens.
    l.ui.onModal([&](QDialog &d) {
        passo(static_cast<TF_NotaEntradaDetalhe &>(d));
        // Closing with mrCancel does not undo a save the step has already made; the tests below
        // count on that.
        return ui::mrCancel;
    });
    Lista::clica(nova ? l.w.B_Novo : l.w.B_Altera);
}

// True only for platform::Abort, the way a handler stops after telling the user why. Other
// exceptions pass through and fail the test instead of counting as a refusal.
bool abortaCom(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const platform::Abort &) {
        return true;
    }
    return false;
}

} // namespace

TEST_F(EntryInvoiceDetail, ClosedCancelledDeniedAndLockedInvoicesAreShownReadOnly)
{
    Cenario c;
    OrdemCompra ordem(c.empresa, c.fornecedor);
    AcertoDados ad;
    ad.encerrado = true;
    Acerto acerto(ordem, ad);
    NotaEntradaDados nd;
    nd.numero = 300;
    nd.categoria = 1;
    nd.valorItemEspecie = QStringLiteral("1");
    // Hangs on the closed settlement, which is what locks invoice 300; the invoice itself is
    // neither cancelled nor denied.
    NotaEntrada faturada(acerto, nd);
    NotaEntradaAvulsaDados cancelada = c.nota(301), denegada = c.nota(302);
    cancelada.situacao = QStringLiteral("C");
    denegada.situacao = QStringLiteral("R");
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, cancelada), n2(c.empresa, c.fornecedor, denegada),
        interna(c.empresa, c.fornecedor, c.nota(303)), livre(c.empresa, c.fornecedor, c.nota(304));
    // The mark for internal use is set directly in the row, before the list is created.
    exec(QStringLiteral("update zorva_mat.nota_entrada set uso_interno = 'I' where sequencial_nota_entrada = %1")
             .arg(interna.sequencial()));
    // A title of 50 due today for invoice 303, the one case in which the promissory-note button is
    // expected to be enabled.
    TituloPagarDados td;
    td.notaEntrada = interna.sequencial();
    td.vencimento = QDate::currentDate();
    td.valor = QStringLiteral("50");
    TituloPagar daInterna(c.empresa, td);
    Lista l(c);
    // The mode picks which invoices the list holds, so each case names the radio button under
    // which its number can be found. 303 and 304 share a mode and differ only in the internal-use
    // mark and the title.
    const struct {
        const char *nome;
        QRadioButton *modo;
        qint64 numero;
        bool somenteLeitura, promissorias;
    } casos[] = {{"closed settlement", l.w.RadioButton2, 300, true, false},
                 {"cancelled", l.w.RadioButton3, 301, true, false},
                 {"denied", l.w.RbDenegadas, 302, true, false},
                 {"for internal use", l.w.RadioButton1, 303, true, true},
                 {"open", l.w.RadioButton1, 304, false, false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        l.modo(caso.modo);
        // Without the right current row, abre would open another invoice and the checks would
        // speak of the wrong one.
        ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), caso.numero));
        // Set inside the step, so that a window that never opened fails the test instead of
        // skipping its checks.
        bool visto = false;
        abre(l, [&](TF_NotaEntradaDetalhe &d) {
            visto = true;
            EXPECT_EQ(d.DBEdit1->isReadOnly(), caso.somenteLeitura);
            EXPECT_EQ(d.B_Grava->isEnabled(), !caso.somenteLeitura);
            EXPECT_EQ(d.SpeedButton8->isEnabled(), !caso.somenteLeitura);
            EXPECT_TRUE(d.B_Sair->isEnabled());
            EXPECT_EQ(d.B_NotaPromissoria->isEnabled(), caso.promissorias);
            // Expected true for 301, 302 and 303. Invoice 300 is read-only as well but leaves it
            // false, so the flag does not simply follow the read-only state.
            EXPECT_EQ(d.servico_impressa, caso.numero != 300 && caso.numero != 304);
        });
        EXPECT_TRUE(visto);
    }
}

TEST_F(EntryInvoiceDetail, TabsAndNumberEditsFollowTheCompanysSettings)
{
    // The cases vary two things: the company's country decides the ICMS tab, and the invoice's
    // legal-person mark decides whether number, species and series can be typed.
    const struct {
        const char *nome;
        bool uruguai;
        int pessoaJuridica;
        bool impostosIcms, numeroLivre;
    } casos[] = {{"Brazil, number controlled", false, 0, true, false},
                 {"Brazil, legal person's own invoice", false, 1, true, true},
                 {"another country", true, 0, false, false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new company for each case, so the country set for one does not reach the next.
        Cenario c;
        if (caso.uruguai)
            exec(QStringLiteral("update zorva_fis.empresa set id_pais = 5860 where codigo_empresa = %1")
                     .arg(c.empresa.codigo()));
        NotaEntradaAvulsaDados d = c.nota(10);
        d.acertoPessoaJuridica = caso.pessoaJuridica;
        NotaEntradaAvulsa n(c.empresa, c.fornecedor, d);
        Lista l(c);
        abre(l, [&](TF_NotaEntradaDetalhe &det) {
            // isTabVisible takes a position, hence the indexOf. Only TabSheet3 depends on the
            // case; TabSheet2 is shown and TabSheet6 hidden in all three.
            EXPECT_EQ(det.PageControl1->isTabVisible(det.PageControl1->indexOf(det.TabSheet3)), caso.impostosIcms);
            EXPECT_TRUE(det.PageControl1->isTabVisible(det.PageControl1->indexOf(det.TabSheet2)));
            EXPECT_FALSE(det.PageControl1->isTabVisible(det.PageControl1->indexOf(det.TabSheet6)));
            for (auto *e : {det.DBEdit3, det.DBEdit4, det.DBEdit25})
                EXPECT_EQ(e->isEnabled(), caso.numeroLivre);
            // category and currency are chosen only for a new invoice
            EXPECT_FALSE(det.DBEdit2->isEnabled());
            EXPECT_EQ(det.Label_Empenho->text(), QStringLiteral("Empenho"));
        });
    }
}

TEST_F(EntryInvoiceDetail, SaveRegeneratesTheTaxesNewDoesNotAndExitDropsTheHeader)
{
    Cenario c;
    NotaEntradaAvulsaDados d = c.nota(20);
    // Both invoices start without tax rows, so a count of 1 later can only come from the save
    // under test.
    d.comTributacao = false;
    // The second invoice's data needs one field changed first, so a lambda called on the spot
    // prepares it within the same declaration.
    NotaEntradaAvulsa n(c.empresa, c.fornecedor, d), outra(c.empresa, c.fornecedor, [&] {
        NotaEntradaAvulsaDados o = c.nota(21);
        o.comTributacao = false;
        return o;
    }());
    // Gives observations and number of tax rows in one string: "-/0" means no observations and no
    // taxes. The %1 stays open and is filled with the key of the invoice being checked.
    const QString estado =
        QStringLiteral("select coalesce(observacoes, '-') || '/' || (select count(*) from "
                       "zorva_mat.tributacao_entrada t where t.sequencial_nota_entrada = n.sequencial_nota_entrada) "
                       "from zorva_mat.nota_entrada n where n.sequencial_nota_entrada = %1");
    Lista l(c);

    // "Sair" after changing the header: the change is lost
    l.q.locate(QStringLiteral("NOTA_ENTRADA"), 20);
    abre(l, [&](TF_NotaEntradaDetalhe &det) {
        det.MainTable->fieldByName(QStringLiteral("OBSERVACOES")).setValue(QStringLiteral("mudou"));
        det.B_Sair->performClick();
    });
    // Neither the text "mudou" nor any tax row reached the database.
    EXPECT_EQ(sql(estado.arg(n.sequencial())), QStringLiteral("-/0"));

    // "Grava": saved with its taxes
    abre(l, [&](TF_NotaEntradaDetalhe &det) {
        // Invoice 20 is still the current row of the list, so the same invoice is opened again
        // after the lost change.
        det.MainTable->fieldByName(QStringLiteral("OBSERVACOES")).setValue(QStringLiteral("gravou"));
        det.B_GravaClick(det.B_Grava);
    });
    // The one tax row was generated by the save itself.
    EXPECT_EQ(sql(estado.arg(n.sequencial())), QStringLiteral("gravou/1"));

    // "Novo": the current invoice is saved without generating its taxes
    l.q.locate(QStringLiteral("NOTA_ENTRADA"), 21);
    abre(l, [&](TF_NotaEntradaDetalhe &det) {
        det.MainTable->fieldByName(QStringLiteral("OBSERVACOES")).setValue(QStringLiteral("novo"));
        det.B_NovoClick(det.B_Novo);
        // After saving invoice 21 the same window goes on to a new record, where the emission date
        // can be typed.
        EXPECT_EQ(det.MainTable->state(), platform::db::DatasetState::Insert);
        EXPECT_TRUE(det.DBDateEdit_Emissao->isEnabled());
    });
    // The text was saved, yet the tax count stays 0, unlike after "Grava".
    EXPECT_EQ(sql(estado.arg(outra.sequencial())), QStringLiteral("novo/0"));
}

TEST_F(EntryInvoiceDetail, AFailingTaxRoutineRollsTheWholeSaveBack)
{
    Cenario c;
    // Makes the database itself refuse the tax rows, and only for invoices of this test's company.
    // The trigger fires on the insert into tributacao_entrada, when the header row already exists,
    // so the failure comes in the middle of the save.
    exec(
        QStringLiteral(
            "create function pg_temp.recusa_tributo() returns trigger language plpgsql as $$ begin "
            "if exists (select 1 from zorva_mat.nota_entrada n where n.sequencial_nota_entrada = new.sequencial_nota_entrada "
            "and n.codigo_empresa = %1) then raise exception 'tributo recusado'; end if; return new; end $$;"
            "create trigger recusa_tributo before insert on zorva_mat.tributacao_entrada for each row "
            "execute function pg_temp.recusa_tributo()")
            .arg(c.empresa.codigo()));
    // Drops the trigger however the test ends, an exception included, so later tests can insert
    // taxes again.
    auto solta =
        qScopeGuard([] { exec(QStringLiteral("drop trigger recusa_tributo on zorva_mat.tributacao_entrada")); });
    Lista l(c);
    abre(
        l,
        [&](TF_NotaEntradaDetalhe &det) {
            // Supplier and category are filled in so that the save gets as far as the taxes.
            det.MainTable->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(c.fornecedor.codigoFornecedor());
            det.MainTable->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(1);
            try {
                det.B_GravaClick(det.B_Grava);
                // Reached only when no exception came, that is, when the save wrongly went
                // through.
                ADD_FAILURE() << "saved";
            } catch (const platform::Exception &e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("tributo recusado")));
            }
            // The record stays open for editing after the failure, so the clerk's typing is still
            // there.
            EXPECT_EQ(det.MainTable->state(), platform::db::DatasetState::Edit);
            // The header had been inserted before the trigger raised its error; a count of 0 shows
            // that it was undone together with the taxes.
            EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_mat.nota_entrada where codigo_empresa = %1")
                              .arg(c.empresa.codigo())),
                      QStringLiteral("0"));
            // leaving drops the record: the list neither shows it nor writes it with a later save
            det.B_Sair->performClick();
        },
        true);
    // The list was empty before the window opened and must be empty again: the dropped record
    // leaves neither a row nor a pending write.
    EXPECT_EQ(l.q.recordCount(), 0);
    EXPECT_FALSE(l.q.updatesPending());
}

TEST_F(EntryInvoiceDetail, HeaderExitsRefuseWithTheirMessages)
{
    Cenario c;
    // Number 40 is taken, for the case that types it again.
    NotaEntradaAvulsa existente(c.empresa, c.fornecedor, c.nota(40));
    Pecuarista inativo;
    exec(QStringLiteral("update zorva_ven.entidade set ativa = 0 where id_entidade = %1").arg(inativo.idEntidade()));
    // Derived from the company's code so that companies do not share codes; for company 7 it would
    // be 880007. The same k serves in different tables, and k + 1 is the commitment that is active
    // but not financial.
    const int k = 880000 + c.empresa.codigo();
    Empenho desativado({.codigo = k, .descricao = QStringLiteral("Inativo"), .ativo = false});
    Empenho naoFinanceiro({.codigo = k + 1, .descricao = QStringLiteral("Não financeiro"), .financeiro = false});
    ObjetoCusto parado({.codigo = k, .descricao = QStringLiteral("Parado"), .ativo = false, .doUsuario = false});
    // The carrier's own row says nothing about being inactive; only the entity it points to does.
    exec(QStringLiteral("insert into zorva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade) "
                        "values (%1, 'Parada', %2)")
             .arg(k)
             .arg(inativo.idEntidade()));
    // Declared after inativo, so it runs first on leaving: the carrier goes before the entity it
    // points to.
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_ven.transportadora where sequencial_transportadora = %1").arg(k));
    });
    using D = TF_NotaEntradaDetalhe;
    // Each case puts a value in a field, calls the exit handler of that field's edit through a
    // member pointer, and expects one message. An unknown commitment, 999999999, gets the same
    // message as an inactive one. The commitment k + 1 gets a different message depending on the
    // list's plano_contas_unificado, 0 or 2.
    const struct {
        const char *campo;
        QVariant valor;
        void (D::*saida)(QObject *);
        int plano;
        QString mensagem;
    } casos[] = {
        {"CODIGO_FORNECEDOR", inativo.codigoFornecedor(), &D::DBEdit1Exit, 0,
         QStringLiteral(
             "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
        {"NOTA_ENTRADA", 40, &D::DBEdit25Exit, 0,
         QStringLiteral("ATENÇÃO: Esta nota já esta cadastrada no sistema, verifique !!")},
        {"CODIGO_EMPENHO", 999999999, &D::DBEdit11Exit, 0, QStringLiteral("Empenho Desativado!!")},
        {"CODIGO_EMPENHO", k, &D::DBEdit11Exit, 0, QStringLiteral("Empenho Desativado!!")},
        {"CODIGO_EMPENHO", k + 1, &D::DBEdit11Exit, 0, QStringLiteral("Empenho não ativado para Financeiro!!")},
        {"CODIGO_EMPENHO", k + 1, &D::DBEdit11Exit, 2, QStringLiteral("Conta Contábil Desativada!!")},
        {"CODIGO_OBJETO_CUSTO", k, &D::DBEdit12Exit, 0, QStringLiteral("Objeto de Custo não esta Ativo!!")},
        {"SEQUENCIAL_TRANSPORTADORA", k, &D::DBEdit27Exit, 0,
         QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
                        "Entidades! ")},
    };
    Lista l(c);
    abre(
        l,
        [&](TF_NotaEntradaDetalhe &det) {
            // The supplier of invoice 40, so that typing 40 again meets an invoice of the same
            // supplier.
            det.MainTable->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(c.fornecedor.codigoFornecedor());
            for (const auto &caso : casos) {
                SCOPED_TRACE(caso.mensagem.toStdString());
                // Set on every pass, because the list keeps the value: the case with 2 is followed
                // by cases that need 0.
                l.w.plano_contas_unificado = caso.plano;
                platform::db::Field &f = det.MainTable->fieldByName(QString::fromLatin1(caso.campo));
                // Kept to be put back after the check, so a refused value does not spoil the next
                // case.
                const QVariant antes = f.value();
                f.setValue(caso.valor);
                // Empties what was recorded, so that lastMessage can only be the message of this
                // exit.
                l.ui.clear();
                EXPECT_TRUE(abortaCom([&] { (det.*caso.saida)(nullptr); }));
                EXPECT_EQ(l.ui.lastMessage(), caso.mensagem);
                f.setValue(antes);
                // The entity goes with the supplier code, so it is cleared as well and none is
                // carried from one case to the next.
                det.MainTable->fieldByName(QStringLiteral("ID_ENTIDADE")).setValue(QVariant());
            }
            // an empty commitment is not checked; the supplier's name follows its code
            det.MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(QVariant());
            // The same handler that refused three codes above lets an empty field pass.
            EXPECT_FALSE(abortaCom([&] { det.DBEdit11Exit(nullptr); }));
            det.MainTable->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(c.fornecedor.codigoFornecedor());
            det.DBEdit1Exit(nullptr);
            EXPECT_EQ(det.MainTable->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString(),
                      QStringLiteral("Pecuarista de Teste"));
        },
        true);
}

TEST_F(EntryInvoiceDetail, ChangingSpeciesOrSeriesProposesTheNumberOfThatSeries)
{
    Cenario c;
    // One invoice for each series, with numbers far apart, so a proposal shows which series it was
    // taken from. 70 and 80 both have origin "E", but their series are treated differently below.
    NotaEntradaAvulsaDados alta = c.nota(1999999), seis = c.nota(70), outraOrigem = c.nota(80);
    alta.serie = QStringLiteral("5");
    seis.serie = QStringLiteral("6");
    seis.origem = QStringLiteral("E");
    outraOrigem.serie = QStringLiteral("7");
    outraOrigem.origem = QStringLiteral("E");
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, alta), n2(c.empresa, c.fornecedor, seis),
        n3(c.empresa, c.fornecedor, outraOrigem), n4(c.empresa, c.fornecedor, c.nota(12));
    Lista l(c);
    abre(
        l,
        [&](TF_NotaEntradaDetalhe &det) {
            platform::db::Field &numero = det.MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA"));
            // The first proposal is 12 + 1, from series "1"; the higher numbers of the other
            // series do not count. A failed ASSERT leaves only this step, and the window still
            // closes.
            ASSERT_EQ(numero.asLargeInt(), 13);
            // Series "5" goes from 1999999 to 2000001, leaving out 2000000. Series "6" continues
            // 70 with 71, while in series "7" the 80 is not counted and numbering starts at 1.
            // Going back to "1" gives 13 again.
            const std::pair<const char *, qint64> casos[] = {{"5", 2000001}, {"6", 71}, {"7", 1}, {"1", 13}};
            for (const auto &[serie, esperado] : casos) {
                SCOPED_TRACE(serie);
                det.MainTable->fieldByName(QStringLiteral("SERIE")).setValue(QString::fromLatin1(serie));
                // Setting the field does not leave the edit, so the exit handler is called by
                // hand.
                det.DBEdit3Exit(det.DBEdit4);
                EXPECT_EQ(numero.asLargeInt(), esperado);
            }
            // the proposal of series "5", saved: the number the series hands out
            det.MainTable->fieldByName(QStringLiteral("SERIE")).setValue(QStringLiteral("5"));
            det.DBEdit3Exit(det.DBEdit4);
            det.MainTable->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(c.fornecedor.codigoFornecedor());
            det.B_GravaClick(det.B_Grava);
        },
        true);
    // The greatest number in the series is now the proposed one, so the save neither changed it
    // nor drew a further number.
    EXPECT_EQ(sql(QStringLiteral("select max(nota_entrada) from zorva_mat.nota_entrada where codigo_empresa = %1 and "
                                 "serie = '5'")
                      .arg(c.empresa.codigo())),
              QStringLiteral("2000001"));
}

TEST_F(EntryInvoiceDetail, TheBillingOpensOneInvoiceThroughAHiddenList)
{
    Cenario c;
    NotaEntradaAvulsa n(c.empresa, c.fornecedor, c.nota(55)), outra(c.empresa, c.fornecedor, c.nota(56));
    // There is no Lista here to bring a scripted interface, so the test has its own and registers
    // the step itself instead of using abre.
    ui::ScriptedUi roteiro;
    QString mostrada;
    roteiro.onModal([&](QDialog &d) {
        auto &det = static_cast<TF_NotaEntradaDetalhe &>(d);
        // Number and record count in one string. The company has two invoices, so a count of 1
        // shows that the window was given only the one asked for.
        mostrada = det.MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).asString() + u'/' +
                   QString::number(det.MainTable->recordCount());
        return ui::mrCancel;
    });
    // The key is passed as a double, which holds whole numbers exactly up to 2^53.
    AbreNotaEntrada(nullptr, c.empresa.codigo(), double(outra.sequencial()));
    // The detail is the only modal window recorded; the list behind it never shows as one.
    EXPECT_EQ(roteiro.modalWindows, QStringList{QStringLiteral("F_NotaEntradaDetalhe")});
    EXPECT_EQ(mostrada, QStringLiteral("56/1"));
}

TEST_F(EntryInvoiceDetail, ThePropertyLookupOffersTheSuppliersPropertiesWithItsEntityBound)
{
    Cenario c;
    Pecuarista outro; // another rancher's property is not offered
    NotaEntradaAvulsa n(c.empresa, c.fornecedor, c.nota(5));
    Lista l(c);
    QStringList oferecidas;
    QString texto;
    abre(l, [&](TF_NotaEntradaDetalhe &det) {
        // Both the code and the name are emptied, so the values checked afterwards must come from
        // the lookup.
        det.MainTable->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(QVariant());
        det.MainTable->fieldByName(QStringLiteral("Propriedade Rural")).setValue(QVariant());
        // Registered once the detail is already open, so it answers the next modal window, the
        // lookup. The query is read in here, while the lookup still exists.
        l.ui.onModal([&](QDialog &) {
            platform::db::Query &q = *F_PesquisaGlobal5->Query;
            texto = q.sqlText();
            for (int i = 0; i < q.recordCount(); ++i)
                oferecidas << QString::number(q.valueAt(i, *q.fields().first()).toLongLong());
            // Accepts the current row, which here is the only one offered.
            return ui::mrOk;
        });
        det.SpeedButton5Click(det.SpeedButton5);
        EXPECT_EQ(det.MainTable->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asLargeInt(),
                  c.fornecedor.idPropriedadeRural());
        EXPECT_EQ(det.MainTable->fieldByName(QStringLiteral("Propriedade Rural")).asString(),
                  QStringLiteral("Fazenda de Teste"));
    });
    EXPECT_EQ(oferecidas, QStringList{QString::number(c.fornecedor.idPropriedadeRural())});
    EXPECT_TRUE(texto.contains(QStringLiteral(":ID_ENTIDADE")));
    // The entity must be bound as a parameter and not written into the text. The word boundaries
    // keep an id such as 12 from being found inside 112.
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c.fornecedor.idEntidade()))));
}

TEST_F(EntryInvoiceDetail, TheHeaderInterlocksReturnAndCondemnationLegalPersonKeysAndMemos)
{
    Cenario c;
    NotaEntradaAvulsa n(c.empresa, c.fornecedor, c.nota(15));
    Lista l(c);
    abre(l, [&](TF_NotaEntradaDetalhe &det) {
        platform::db::Field &tipo = det.MainTable->fieldByName(QStringLiteral("TIPO"));
        // "Devolução" and "Condenação" exclude each other
        det.DBCheckBox2->click();
        // Both boxes write the single field TIPO, so checking the second replaces "D" by "C" and
        // the first loses its check.
        EXPECT_EQ(tipo.asString(), QStringLiteral("D"));
        det.DBCheckBox3->click();
        EXPECT_EQ(tipo.asString(), QStringLiteral("C"));
        EXPECT_FALSE(det.DBCheckBox2->isChecked());
        EXPECT_TRUE(det.DBCheckBox3->isChecked());

        // the legal person's own invoice: number, species and series are typed; unchecked again,
        // the company's numbering comes back
        det.MainTable->fieldByName(QStringLiteral("ACERTO_PESSOA_JURIDICA")).setValue(1);
        // The field is set directly, which is no click, so the handler is called by hand to react
        // to the new value.
        det.DBCheckBox5Click(det.DBCheckBox5);
        EXPECT_TRUE(det.MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).isNull());
        EXPECT_TRUE(det.DBEdit25->isEnabled());
        det.MainTable->fieldByName(QStringLiteral("ACERTO_PESSOA_JURIDICA")).setValue(0);
        det.DBCheckBox5Click(det.DBCheckBox5);
        // The invoice under edit is itself stored as 15 and counts, so the proposal is 16 and not
        // its old number.
        EXPECT_EQ(det.MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).asLargeInt(), 16);
        EXPECT_EQ(det.MainTable->fieldByName(QStringLiteral("SERIE")).asString(), QStringLiteral("1"));
        EXPECT_FALSE(det.DBEdit25->isEnabled());

        // F3 in the currency edit does nothing while its lookup is off (the invoice is not new)
        ASSERT_FALSE(det.b_moeda->isEnabled());
        const int janelas = int(l.ui.modalWindows.size());
        // sendEvent delivers at once and does not take ownership, so an event on the stack is
        // enough. A lookup would already be recorded when the windows are counted.
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QCoreApplication::sendEvent(det.DBEdit35, &f3);
        EXPECT_EQ(int(l.ui.modalWindows.size()), janelas);

        // Enter types no line break in the observations
        det.DBMemo1->setFocus();
        det.DBMemo1->setPlainText(QStringLiteral("linha"));
        // Carries "\r" as its text, like a real Enter key, so the memo would insert a line break
        // if it did not hold the key back.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(det.DBMemo1, &enter);
        EXPECT_FALSE(det.DBMemo1->toPlainText().contains(u'\n'));
    });
}

TEST_F(EntryInvoiceDetail, UnderMetodoCANewInvoiceTakesTheListsNumberWhenShown)
{
    Cenario c;
    // 90 is the greater number but was issued a day earlier than 30. This sets the two rules
    // apart: by number the proposal would be 91, by latest date it is 31.
    NotaEntradaAvulsaDados ontem = c.nota(90);
    ontem.emissao = QDate::currentDate().addDays(-1);
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, ontem), n2(c.empresa, c.fornecedor, c.nota(30));
    // The value carries its own quotes, while the numeric setting below has none. Both are in
    // place before the list is created.
    Configuracao calculo("calculo_faturamento", QStringLiteral("'METODO_C'"));
    Configuracao inac("integracao_INAC", QStringLiteral("1"));
    Lista l(c);
    abre(
        l,
        [&](TF_NotaEntradaDetalhe &det) {
            // the greatest number of the latest emission date, plus one
            EXPECT_EQ(det.MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).asLargeInt(), 31);
            // the INAC group shows in "Serviço", with its tax button
            EXPECT_FALSE(det.GroupBox_INAC->isHidden());
            // isHidden tells whether the widget itself was hidden. isVisible would also be false
            // merely because its tab is not the current one.
            EXPECT_FALSE(det.B_GeraTributacaoINAC->isHidden());
        },
        true);
}
