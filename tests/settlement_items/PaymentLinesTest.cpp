// The tab "Pagamento" of the settlement items window: the payment lines of the selected invoice
// with their computed columns, the guards of adding, changing and deleting a line, the rules that
// run when a line is stored, and the invoice list's pending changes written when a line is left.
#include "Fixtures.h"
#include "QStringPrinter.h"
#include "ContaContabil.h"
#include "U_DetalheAcertoFormaPagamento.h"
#include "U_DisponibilidadeCaixaDetalhe.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "controls/DBDateEdit.h"
#include "core/Errors.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "db/Database.h"

#include <QDialog>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;

namespace {

// Tests write payment lines as SQL rows with linha and open the window on them with abre. To store
// a line as a clerk would, grava goes one level deeper and opens the payment-line dialog inside
// that window. Results are then read from the datasets, the grid or, through coluna and scalar,
// from the table itself. GoogleTest builds a new fixture object for each test, so the flag, the
// counter and the generated keys below start afresh every time.
class PaymentLines : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        especieEEmpenhoDeTeste();
        // The insert tolerates a payment form 9911 that is already there, so it can run before
        // each test. The net value of 1,000.00 is the base most expectations are computed from: 40
        // % of it gives 400.00. Both limit-related switches start at 0 and changing titles is
        // allowed; a test that needs another setting updates it after this.
        sql(QStringLiteral("insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo) values "
                           "(9911, 'PRAZO 30 TESTE', 30, 'PR') on conflict do nothing;"
                           "update zorva_pec.parametros set permite_alterar_titulos_fat = 1, ativa_alcada_compra = 0, "
                           "  soma_devolucao_nota_entrada = 0 where codigo_empresa = %1;"
                           "update zorva_pec.acerto set valor_liquido = 1000 where id_acerto = %2")
                .arg(n(empresa.codigo()), n(acerto.id())));
        // The invoice is worth 800.00, deliberately different from the settlement's 1,000.00, so a
        // stored value shows which of the two served as base. The call also fills seqNota, which
        // linha uses to tie its lines to this invoice.
        idNota = notasAcerto.nova(acerto.id(), QStringLiteral("800"), QStringLiteral("A"), &seqNota);
        w->Acerto = &a;
        a.codigoEmpresa = empresa.codigo();
        a.idOrdemCompra = ordem.id();
        a.codigoPecuarista = pecuarista.idEntidade();
        // The callback captures the fixture and reads tituloBaixado when it is called, so a test
        // can change the answer after SetUp. Counting the calls lets a test tell whether a guard
        // stopped the action before or after this question.
        a.TituloBaixadoAcerto = [this](double) {
            ++consultasTitulos;
            return tituloBaixado;
        };
    }

    // GoogleTest calls this before the fixture's members are destroyed, so the company, order and
    // settlement keys used in the deletes are still available.
    void TearDown() override
    {
        sql(QStringLiteral("delete from zorva_pec.alcada_compra_diaria where codigo_empresa = %1;"
                           "delete from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = %2;"
                           "delete from zorva_pec.acerto_devolucao where id_acerto = %3")
                .arg(n(empresa.codigo()), n(ordem.id()), n(acerto.id())));
    }

    // Opens the window on the settlement for change and runs `passo` while it is shown.
    void abre(const std::function<void(TF_ItemFaturamentoDetalhe &)> &passo)
    {
        // The record is kept in a member because the window works on it by reference and it has to
        // outlive the lambda and the modal run. Each call replaces the record of the previous
        // opening, so changes made in the database between two calls are read again.
        registro = registroAcerto(ordem.id());
        // The handler has to be registered before AlteraRegistro, which shows the window and
        // returns when it is closed. Inside passo a failed ASSERT leaves just that lambda; the
        // window is still closed with mrCancel and the test goes on after abre.
        ui.onModal([&](QDialog &) {
            passo(*w);
            return int(platform::ui::mrCancel);
        });
        w->AlteraRegistro(*registro);
    }

    // A stored payment line of the settlement's invoice; returns its key.
    qint64 linha(const QString &valores, const QString &data = QStringLiteral("current_date"), qint64 seq = 0)
    {
        // Drawing the key from the sequence first lets the method return it without having to look
        // for the inserted row.
        const qint64 id = scalar(QStringLiteral("select nextval('zorva_pec.sq_acerto_forma_pagamento')")).toLongLong();
        // Both valores and data are pasted in as SQL text. valores must supply six items in column
        // order: situation, percentage, value, advance, occurrences and return deduction, as in
        // "'C', 60, 600, 50, 20, 30". data must be an SQL expression, hence the callers' "date
        // '...'" form. A seq of 0 stands for the fixture's own invoice.
        sql(QStringLiteral("insert into zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, "
                           "  sequencial_nota_entrada, codigo_forma_pagamento, sequencial_especie_titulo, codigo_empenho, "
                           "  data, situacao_pagamento, percentagem, valor, valor_adiantamento, valor_ocorrencia, "
                           "  valor_abatimento_dev) "
                           "values (%1, %2, %3, 9911, %4, %5, %6, %7)")
                .arg(n(id), n(acerto.id()), n(seq ? seq : seqNota), n(kEspecieTeste), n(kEmpenhoTeste), data, valores));
        return id;
    }

    // What the clerk leaves in the dialog before saving.
    using Preenche = std::function<void(TF_DetalheAcertoFormaPagamento &, platform::db::Query &)>;

    // Opens the payment-line dialog from `botao` (on line `alterar` when not 0), fills the line
    // and saves it as its save button does; true when the line was stored.
    bool grava(const char *botao, qint64 alterar, const Preenche &preenche,
               const std::function<void(TF_ItemFaturamentoDetalhe &)> &depois = {})
    {
        // Set to true after Grava returns normally, so it stays false when the line is refused and
        // also when the dialog is never reached.
        bool gravada = false;
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            // The change button works on the line in focus, so the list is moved to the wanted
            // line before the click. If the line is not listed, the ASSERT leaves the lambda and
            // grava returns false.
            if (alterar) {
                ASSERT_TRUE(j.Q_FormaPagamento->locate(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"), alterar));
            }
            // This second handler is registered while the window's own handler is still running,
            // because the dialog opens modally on top of the window during the click further down.
            ui.onModal([&](QDialog &janela) {
                // The cast is unchecked and relies on the payment-line dialog being the next modal
                // window. The comparison with the global pointer verifies that before the dialog
                // is filled.
                auto &dlg = static_cast<TF_DetalheAcertoFormaPagamento &>(janela);
                EXPECT_EQ(F_DetalheAcertoFormaPagamento, &dlg);
                // The fillers never set the species of the title. A new line takes it from the row
                // in focus in this list, so the list is placed on the test species before saving.
                dlg.Q_EspecieTitulo->locate(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), kEspecieTeste);
                preenche(dlg, *dlg.MainTable);
                // A refusal arrives as Abort, and the dataset must then still be in Insert or Edit
                // so that the clerk can correct the line. Other exceptions are not caught here.
                try {
                    dlg.Grava();
                    gravada = true;
                } catch (const platform::Abort &) {
                    EXPECT_TRUE(dlg.MainTable->state() == platform::db::DatasetState::Insert ||
                                dlg.MainTable->state() == platform::db::DatasetState::Edit)
                        << "a refused line stays in the dialog";
                }
                // The dialog ends with mrOk after a refusal too, so its result says nothing about
                // storing; gravada carries that.
                return int(platform::ui::mrOk);
            });
            // Clears what was recorded while the window opened, so that a later check of the last
            // message sees what the click itself caused.
            ui.clear();
            // botao must be the object name of a speed button or a menu item of the window. Speed
            // buttons are searched first and a name not found there is taken as a menu item, which
            // lets the same helper test both ways into the dialog.
            if (auto *b = j.findChild<platform::controls::SpeedButton *>(QString::fromLatin1(botao)))
                b->performClick();
            else
                j.findChild<platform::controls::MenuItem *>(QString::fromLatin1(botao))->trigger();
            EXPECT_EQ(F_DetalheAcertoFormaPagamento, nullptr) << "the dialog is freed";
            EXPECT_EQ(j.MainTable->state(), platform::db::DatasetState::Edit);
            // Runs with the dialog already freed but the window still open, so the caller can look
            // at the refreshed list and the window's fields.
            if (depois)
                depois(j);
        });
        return gravada;
    }

    // A column of a stored line, as text.
    QString coluna(qint64 id, const char *nome)
    {
        // nome is pasted in as a select expression, not just a column name. Callers use this to
        // join several columns with '/' or to ask for count(*), which answers "0" for a deleted
        // line where a plain column would find no row.
        return scalar(QStringLiteral("select %1 from zorva_pec.acerto_forma_pagamento where id_acerto_forma_pagamento = %2")
                          .arg(QString::fromLatin1(nome), n(id)));
    }

    platform::ui::ScriptedUi ui;
    Empresa empresa;
    Pecuarista pecuarista;
    // The order of these declarations matters: the order is built from the company and the cattle
    // farmer, and the settlement from the order, so each must be declared after what it refers to.
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
    qint64 seqNota = 0, idNota = 0;
    TFormularioAcerto a;
    // The window keeps a pointer to the form object declared above it. Members are destroyed in
    // reverse order, so the window goes first and never holds a pointer to a destroyed form.
    std::unique_ptr<TF_ItemFaturamentoDetalhe> w = platform::ui::make<TF_ItemFaturamentoDetalhe>();
    std::unique_ptr<platform::db::Query> registro;
    bool tituloBaixado = false;
    int consultasTitulos = 0;
};

// Returns the text as the grid shows it, with the decimal comma and the display date format, where
// asString is used in the tests for plain text fields.
QString texto(const platform::db::Dataset &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).displayText();
}

} // namespace

TEST_F(PaymentLines, ListsTheInvoiceLinesWithCashAndDeductionColumns)
{
    const QDate hoje = QDate::currentDate();
    // The dates are built as SQL literals because linha pastes them into its insert. Two different
    // days let one line have purchase cash and the other none.
    const QString d1 = QStringLiteral("date '%1'").arg(hoje.addDays(3).toString(Qt::ISODate));
    const QString d2 = QStringLiteral("date '%1'").arg(hoje.addDays(9).toString(Qt::ISODate));
    linha(QStringLiteral("'C', 60, 600, 50, 20, 30"), d1);
    linha(QStringLiteral("'C', 40, 400, null, null, null"), d2);
    // Not listed: a promissory-note line, a line of another invoice, a line without accounting item.
    linha(QStringLiteral("'R', 10, 100, 0, 0, 0"), d1);
    linha(QStringLiteral("'C', 10, 100, 0, 0, 0"), d1, seqNota + 1);
    // linha writes the test accounting item on every line, so the line without one has to be made
    // by an update afterwards.
    const qint64 semEmpenho = linha(QStringLiteral("'C', 10, 100, 0, 0, 0"), d1);
    sql(QStringLiteral("update zorva_pec.acerto_forma_pagamento set codigo_empenho = null where id_acerto_forma_pagamento = %1")
            .arg(n(semEmpenho)));
    // The purchase cash of the first day: 500.00 of the company and the order's instalment of the
    // same form and day (10 % of 2,000.00, its own value being 0).
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set valor_total = 2000 where id_ordem_compra_gado = %1;"
                       "insert into zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, "
                       "  caixa_disponivel) values (990101, %2, %3, 500);"
                       "insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
                       "  id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, valor_parcela, data) "
                       "values (990101, %1, 9911, 10, 0, %3)")
                .arg(n(ordem.id()), n(empresa.codigo()), d1));

    // Both switches take the same value in each round, and the window is opened again so that it
    // reads them anew. With 0 the return deduction and the cash columns must be absent; with 1
    // they must be there.
    for (const int soma : {0, 1}) {
        sql(QStringLiteral("update zorva_pec.parametros set soma_devolucao_nota_entrada = %1, ativa_alcada_compra = %1 "
                           "where codigo_empresa = %2")
                .arg(soma)
                .arg(n(empresa.codigo())));
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            platform::db::Query &q = *j.Q_FormaPagamento;
            // Five lines were inserted and two may be listed. The ASSERT stops this round early,
            // because the checks below rely on the first and last rows being those two.
            ASSERT_EQ(q.recordCount(), 2) << soma;
            // Within this lambda the name hides the fixture's coluna. It finds a grid column by
            // its visible title, read as UTF-8 because of the accents, and gives nullptr when no
            // title matches.
            const auto coluna = [&](const char *titulo) {
                for (platform::controls::DBGridColumn *c : j.DBGrid2->columns())
                    if (c->title == QString::fromUtf8(titulo))
                        return c;
                return static_cast<platform::controls::DBGridColumn *>(nullptr);
            };
            // The visible columns and their widths depend on the line in focus, so the test visits
            // both lines. The later one has null advance, occurrences and deduction: the null
            // advance shows as 0,00, the four share columns are hidden and the remaining ones are
            // wider.
            q.last();
            EXPECT_EQ(texto(q, "VALOR_ADIANTAMENTO"), QStringLiteral("0,00"));
            EXPECT_EQ(texto(q, "CAIXA_DISPONIVEL"), QStringLiteral("0,00"));
            // No cash was entered for the second day, so 0.00 faces a line of 400.00 and the
            // status is exceeded. On the first day 500.00 plus 10 % of 2,000.00 makes 700.00,
            // which covers the line of 600.00.
            EXPECT_EQ(q.fieldByName(QStringLiteral("STATUS_CX")).asString(), QStringLiteral("Excedido"));
            for (const char *titulo : {"Valor Bruto", "Adiantamento", "Ocorrências", "Devolução"})
                EXPECT_FALSE(coluna(titulo)->visible) << titulo;
            EXPECT_EQ(coluna("Forma")->width, 120);
            EXPECT_EQ(coluna("Espécie")->width, 200);
            EXPECT_EQ(coluna("Vencimento")->width, 100);

            q.first();
            EXPECT_EQ(texto(q, "DATA"), hoje.addDays(3).toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(q.fieldByName(QStringLiteral("Forma Pagamento")).asString(), QStringLiteral("PRAZO 30 TESTE"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("Especie Titulo")).asString(), QStringLiteral("TST"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("Empenho")).asString(), QStringLiteral("EMPENHO DE TESTE"));
            EXPECT_EQ(texto(q, "VALOR_BRUTO"), QStringLiteral("630,00")) << "600 + 50 of advance - 20 of occurrences";
            // The stored deduction of 30.00 counts only when the company's switch is on. Then the
            // net value is 600.00 - 30.00 = 570.00; otherwise the deduction reads as 0,00 and the
            // net value stays at 600.00.
            EXPECT_EQ(texto(q, "VALOR_ABATIMENTO_DEV"), soma ? QStringLiteral("30,00") : QStringLiteral("0,00"));
            EXPECT_EQ(texto(q, "VALOR_LIQUIDO"), soma ? QStringLiteral("570,00") : QStringLiteral("600,00"));
            EXPECT_EQ(texto(q, "CAIXA_DISPONIVEL"), QStringLiteral("700,00"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("STATUS_CX")).asString(), QStringLiteral("OK"));
            // The line with shares shows them, and its return deduction when the company counts it.
            EXPECT_TRUE(coluna("Adiantamento")->visible);
            EXPECT_TRUE(coluna("Ocorrências")->visible);
            EXPECT_EQ(coluna("Devolução")->visible, soma == 1);
            // With the share columns visible the others give up room: this one goes from 120 to 74
            // and the due date from 100 to 78.
            EXPECT_EQ(coluna("Forma")->width, 74);
            EXPECT_EQ(coluna("Vencimento")->width, 78);

            // Red only for the exceeded line, and only with the purchase-cash limits on.
            QAbstractItemModel *m = j.DBGrid2->gridModel();
            // The index counts visible columns and is negative for a hidden one, which is how the
            // test sees whether the cash columns are shown. It is taken after the focus has moved,
            // since that changes which columns are visible.
            const int status = j.DBGrid2->visibleIndexOf(QStringLiteral("STATUS_CX"));
            const int forma = j.DBGrid2->visibleIndexOf(QStringLiteral("Forma Pagamento"));
            EXPECT_EQ(status >= 0, soma == 1) << "the cash columns follow the limits";
            // Model row 1 is the later, exceeded line and row 0 the covered one. A cell without a
            // colour of its own gives an invalid variant, so validity is tested before the brush
            // is read.
            const QVariant cor = m->data(m->index(1, forma), Qt::ForegroundRole);
            EXPECT_EQ(cor.isValid() && cor.value<QBrush>().color() == QColor(Qt::red), soma == 1) << soma;
            const QVariant corOk = m->data(m->index(0, forma), Qt::ForegroundRole);
            EXPECT_FALSE(corOk.isValid() && corOk.value<QBrush>().color() == QColor(Qt::red));
        });
    }
}

TEST_F(PaymentLines, LeavingALineWritesTheInvoiceListsPendingChanges)
{
    linha(QStringLiteral("'C', 100, 800, 0, 0, 0"));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        // A change the invoice list keeps in its cache is written then (the list's own storing,
        // which writes an invoice at once, is set aside here).
        platform::db::Query &notas = *j.Q_AcertoNotaFiscal;
        // The handlers are kept so they can be put back. Without them post leaves the change in
        // the cache, which is the state this test needs to start from.
        const auto antesDeGravar = notas.beforePost, depoisDeGravar = notas.afterPost;
        notas.beforePost = nullptr;
        notas.afterPost = nullptr;
        platform::db::UpdateSQL upd;
        // The key parameter has the OLD_ prefix, so the row is found by the value it had before
        // the edit. The statement writes just the value, the one field changed here.
        upd.modifySql = {QStringLiteral("UPDATE zorva_pec.acerto_nota_fiscal SET valor = :VALOR "
                                        " WHERE id_acerto_nota_fiscal = :OLD_ID_ACERTO_NOTA_FISCAL")};
        notas.setUpdateObject(&upd);
        notas.edit();
        notas.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("750"));
        notas.post();
        EXPECT_TRUE(notas.updatesPending());
        // The table must still hold 800.00 at this point; otherwise the later 750.00 would not
        // prove that leaving the payment line did the writing.
        EXPECT_EQ(scalar(QStringLiteral("select valor from zorva_pec.acerto_nota_fiscal where id_acerto_nota_fiscal = %1")
                             .arg(n(idNota))),
                  QStringLiteral("800.00"));
        // Editing and cancelling leaves the line without changing it. That alone must write the
        // invoice list's pending change, and the transaction used for it must be closed
        // afterwards.
        j.Q_FormaPagamento->edit();
        j.Q_FormaPagamento->cancel();
        EXPECT_FALSE(notas.updatesPending());
        EXPECT_FALSE(j.Q_FormaPagamento->database().inTransaction());
        EXPECT_EQ(scalar(QStringLiteral("select valor from zorva_pec.acerto_nota_fiscal where id_acerto_nota_fiscal = %1")
                             .arg(n(idNota))),
                  QStringLiteral("750.00"));
        // upd is local to this lambda while the invoice list lives on with the window, so the list
        // must get its own update object back before the lambda ends. The handlers follow for the
        // same reason of leaving the window as it was.
        notas.setUpdateObject(j.UPD_AcertoNotaFiscal);
        notas.beforePost = antesDeGravar;
        notas.afterPost = depoisDeGravar;
    });
}

TEST_F(PaymentLines, GuardsStopTheButtonsBeforeTheDialog)
{
    const QString naoInformada =
        QStringLiteral("Necessário informar a nota fiscal do produtor antes de informar a forma de pagamento !");
    // The rows follow the order in which the guards act. A count of 0 shows that the action
    // stopped before the settled titles were asked for; a count of 1 shows that it got past the
    // earlier guards.
    const struct {
        const char *nome;
        std::function<void()> prepara; // before the window opens
        // Needed for the settlement closed by another session: the change must come after the
        // window has loaded its record, so the guard can notice it only by asking the database
        // again.
        std::function<void()> durante; // while it is open, before the click
        QString mensagem;              // the last message ("" none)
        int consultasTitulos;          // whether the settled titles were asked for
        bool abreDialogo;
    } casos[] = {
        {"buttons disabled without the right to change titles",
         [&] { sql(QStringLiteral("update zorva_pec.parametros set permite_alterar_titulos_fat = 0 where codigo_empresa = %1")
                       .arg(n(empresa.codigo()))); },
         {}, {}, 0, false},
        {"closed by someone else", {},
         [&] { outraSessao(QStringLiteral("update zorva_pec.acerto set encerrado = 1 where id_acerto = %1").arg(n(acerto.id()))); },
         QStringLiteral("Atenção! Acerto já foi encerrado. Por favor, verifique!"), 0, false},
        {"settled payable titles", [&] { tituloBaixado = true; }, {}, {}, 1, false},
        {"returned animals",
         [&] { sql(QStringLiteral("insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, tipo, valor_total) "
                                  "values (nextval('zorva_pec.sq_acerto_devolucao'), %1, 'V', 10)").arg(n(acerto.id()))); },
         {}, QStringLiteral("Atenção! Operação não permitida, existe devolução lançada neste acerto. \rPara continuar exclua a devolução!"),
         1, false},
        {"no invoice",
         [&] { sql(QStringLiteral("delete from zorva_pec.acerto_nota_fiscal where id_acerto = %1").arg(n(acerto.id()))); },
         {}, naoInformada, 1, false},
        {"nothing in the way", {}, {}, {}, 1, true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        // The cases share one fixture and one set of rows, so each round first undoes what an
        // earlier case may have left: the flag, the count, the right to change titles, the closed
        // mark and the returns.
        tituloBaixado = false;
        consultasTitulos = 0;
        sql(QStringLiteral("update zorva_pec.parametros set permite_alterar_titulos_fat = 1 where codigo_empresa = %1;"
                           "update zorva_pec.acerto set encerrado = 0 where id_acerto = %2;"
                           "delete from zorva_pec.acerto_devolucao where id_acerto = %2")
                .arg(n(empresa.codigo()), n(acerto.id())));
        // The case without an invoice deletes the fixture's own, so the following case gets a new
        // one, with a new key and sequence number.
        if (scalar(QStringLiteral("select count(*) from zorva_pec.acerto_nota_fiscal where id_acerto = %1").arg(n(acerto.id())))
            == QStringLiteral("0"))
            idNota = notasAcerto.nova(acerto.id(), QStringLiteral("800"), QStringLiteral("A"), &seqNota);
        if (k.prepara)
            k.prepara();
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            if (k.durante)
                k.durante();
            ui.clear();
            // A dialog that opens is shown and left at once.
            j.SpeedButton1->click();
            j.Adiciona1->trigger();
            EXPECT_EQ(ui.lastMessage(), k.mensagem);
            // The button and the menu item both add a line and must pass the same guards, so the
            // expected count per action is doubled. The same holds for the number of dialogs
            // opened.
            EXPECT_EQ(consultasTitulos, k.consultasTitulos * 2);
            EXPECT_EQ(ui.modalWindows.count(QStringLiteral("F_DetalheAcertoFormaPagamento")), k.abreDialogo ? 2 : 0);
        });
    }
}

// The rules of storing a line, as a table: a base of 1,000.00 (the settlement's net value), or
// the invoice's 800.00 for a legal entity's settlement.
TEST_F(PaymentLines, StoringRules)
{
    const QString limite = QStringLiteral("Porcentagem não deve ultrapassar a 100% !");
    const QString excede = QStringLiteral("Valor ultrapassou o Valor Total da Nota Fiscal! ");
    struct Caso {
        const char *nome;
        QStringList guardadas; // stored lines "percentage,value"; the first is the one altered when `altera`
        bool altera;
        const char *porcentagem;
        const char *valor;
        // Tells which field drives the other. If true, the percentage was changed and the value is
        // computed from it: 33.33 % of 1,000.00 gives 333.30. If false, the typed value stays and
        // the percentage follows: 333.33 gives 33.33 %.
        bool porcentagemMudou;
        const char *ocorrencias; // the dialog's net occurrences
        int pessoaJuridica;
        const char *adiantamento; // the settlement's advance
        QString mensagem;         // "" : stored
        // A null share appears as nothing between the slashes and a stored zero as 0.00. New lines
        // therefore end in "//", while altered ones, which linha created with zeros, show
        // "0.00/0.00".
        const char *esperado;     // "percentage/value/advance share/occurrence share" as stored
    };
    // The limit on the sum tolerates less than half a hundredth: 60.004 + 40 = 100.004 passes and
    // stores 600.04, while 60.006 + 40 = 100.006 is refused. A typed value is measured together
    // with the other lines: 700 + 400 = 1,100 exceeds the base of 1,000, but 700 + 300 reaches it
    // exactly and is stored as 70 %. For the legal entity, 50 % of the invoice's 800.00 gives
    // 400.00.
    const Caso casos[] = {
        {"40 % of nothing stored", {}, false, "40", "0", true, "0", 0, "0", {}, "40.00/400.00//"},
        {"60 % beside 40 %", {"40,400"}, false, "60", "0", true, "0", 0, "0", {}, "60.00/600.00//"},
        {"0.01 % beside 100 %", {"40,400", "60,600"}, false, "0.01", "0", true, "0", 0, "0", limite, ""},
        {"60 % altered to 60.004 %", {"60,600", "40,400"}, true, "60.004", "600", true, "0", 0, "0", {}, "60.00/600.04/0.00/0.00"},
        {"60 % altered to 60.006 %", {"60,600", "40,400"}, true, "60.006", "600", true, "0", 0, "0", limite, "60.00/600.00/0.00/0.00"},
        {"333.33 typed", {}, false, "0", "333.33", false, "0", 0, "0", {}, "33.33/333.33//"},
        {"33.33 % typed", {}, false, "33.33", "0", true, "0", 0, "0", {}, "33.33/333.30//"},
        {"50 % with a net credit of 100.00", {"40,440"}, true, "50", "440", true, "100", 0, "200", {}, "50.00/550.00/100.00/50.00"},
        {"a new line stores no occurrence share", {}, false, "50", "0", true, "100", 0, "0", {}, "50.00/550.00//"},
        {"a value beyond the base", {"60,600", "40,400"}, true, "60", "700", false, "0", 0, "0", excede, "60.00/600.00/0.00/0.00"},
        {"a value up to the base", {"60,600", "30,300"}, true, "60", "700", false, "0", 0, "0", {}, "70.00/700.00/0.00/0.00"},
        {"a legal entity's invoice as base", {}, false, "50", "0", true, "0", 1, "0", {}, "50.00/400.00//"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        sql(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1;"
                           "update zorva_pec.acerto set acerto_pessoa_juridica = %2, valor_adiantamento = %3 "
                           " where id_acerto = %1")
                .arg(n(acerto.id()))
                .arg(k.pessoaJuridica)
                .arg(QString::fromLatin1(k.adiantamento)));
        qint64 alterada = 0;
        QList<qint64> ids;
        for (const QString &g : k.guardadas) {
            // Each entry such as "60,600" fills two columns at once, percentage and value, which
            // completes the six items linha expects.
            ids << linha(QStringLiteral("'C', %1, 0, 0, 0").arg(g));
            alterada = ids.first();
        }
        const bool gravada = grava(k.altera ? "SpeedButton5" : "SpeedButton1", k.altera ? alterada : 0,
                                   [&](TF_DetalheAcertoFormaPagamento &dlg, platform::db::Query &q) {
                                       // A new line needs its payment form, accounting item and
                                       // due date; an altered one already has them from linha.
                                       if (!k.altera) {
                                           q.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(9911);
                                           q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(kEmpenhoTeste);
                                           q.fieldByName(QStringLiteral("DATA")).setAsDateTime(
                                               platform::makeDateTime(QDate::currentDate()));
                                       }
                                       q.fieldByName(QStringLiteral("PERCENTAGEM")).setValue(QString::fromLatin1(k.porcentagem));
                                       q.fieldByName(QStringLiteral("VALOR")).setValue(QString::fromLatin1(k.valor));
                                       // Giving the new percentage the same text as the old one
                                       // tells the dialog that the percentage was not touched, so
                                       // the value field is the one that counts.
                                       dlg.New_Porcentagem = k.porcentagemMudou ? QString::fromLatin1(k.porcentagem)
                                                                                : dlg.Old_Porcentagem;
                                       // Net occurrences are spread by percentage on top of the
                                       // base: 50 % of 1,000.00 plus 50 % of 100.00 gives 550.00.
                                       // On an altered line the shares are stored as well, 50.00
                                       // of the occurrences and 100.00 of an advance of 200.00.
                                       dlg.VvalorOcorrencia = Currency::fromText(QString::fromLatin1(k.ocorrencias));
                                   });
        EXPECT_EQ(gravada, k.mensagem.isEmpty());
        EXPECT_EQ(ui.lastMessage(), k.mensagem);
        // Collects the keys of all lines except the one under test, so the query below finds
        // either the altered line or the newly stored one. The closing "0" keeps the list from
        // being empty, which "not in ()" would not allow.
        QStringList outras;
        for (const qint64 id : ids)
            if (id != alterada || !k.altera)
                outras << n(id);
        outras << QStringLiteral("0");
        EXPECT_EQ(scalar(QStringLiteral("select percentagem || '/' || valor || '/' || coalesce(valor_adiantamento::text, '') "
                                        "  || '/' || coalesce(valor_ocorrencia::text, '') "
                                        "  from zorva_pec.acerto_forma_pagamento "
                                        " where id_acerto = %1 and id_acerto_forma_pagamento not in (%2)")
                             .arg(n(acerto.id()), outras.join(u','))),
                  *k.esperado ? QString::fromLatin1(k.esperado) : QStringLiteral("<none>"))
            << "a refused new line is not stored";
    }
}

TEST_F(PaymentLines, DueDateOnASundayMovesToTheBusinessDayWithTheCashLimitsOn)
{
    // A fixed date keeps the weekday and the holiday independent of the day the test runs. Qt
    // numbers Sunday as 7, and the assertion checks that before the rest relies on it.
    const QDate domingo(2027, 8, 15);
    ASSERT_EQ(domingo.dayOfWeek(), 7);
    sql(QStringLiteral("insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) "
                       "values (990101, %1, date '2027-08-16', 'Feriado de teste')")
            .arg(n(empresa.codigo())));
    // With the limits on, Sunday the 15th passes over the Monday holiday to Tuesday the 17th; with
    // them off, the typed date is kept. The lines are deleted in each round so that the query
    // reads the line just stored.
    for (const int limites : {1, 0}) {
        sql(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1;"
                           "update zorva_pec.parametros set ativa_alcada_compra = %2 where codigo_empresa = %3")
                .arg(n(acerto.id()))
                .arg(limites)
                .arg(n(empresa.codigo())));
        EXPECT_TRUE(grava("SpeedButton1", 0, [&](TF_DetalheAcertoFormaPagamento &dlg, platform::db::Query &q) {
            q.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(9911);
            q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(kEmpenhoTeste);
            q.fieldByName(QStringLiteral("DATA")).setAsDateTime(platform::makeDateTime(domingo));
            q.fieldByName(QStringLiteral("PERCENTAGEM")).setValue(10);
            dlg.New_Porcentagem = QStringLiteral("10");
        }));
        EXPECT_EQ(scalar(QStringLiteral("select to_char(data, 'YYYY-MM-DD') from zorva_pec.acerto_forma_pagamento "
                                        " where id_acerto = %1")
                             .arg(n(acerto.id()))),
                  limites ? QStringLiteral("2027-08-17") : QStringLiteral("2027-08-15"))
            << "the company's holiday on Monday is passed over too";
    }
    // TearDown does not cover this holiday, so the test removes it itself.
    sql(QStringLiteral("delete from zorva.feriado where id_feriado = 990101"));
}

TEST_F(PaymentLines, TheGridsMenuAddsChangesAndDeletesALine)
{
    const auto preenche = [&](const char *porcentagem) {
        // Captures by copy because the returned filler runs after the call that made it has ended
        // and its parameter is gone.
        return [=](TF_DetalheAcertoFormaPagamento &dlg, platform::db::Query &q) {
            // The dataset's state tells a new line from a changed one, so the same filler serves
            // both menu items and leaves the other fields of an existing line alone.
            if (q.state() == platform::db::DatasetState::Insert) {
                q.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(9911);
                q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(kEmpenhoTeste);
                q.fieldByName(QStringLiteral("DATA")).setAsDateTime(platform::makeDateTime(QDate::currentDate()));
            }
            q.fieldByName(QStringLiteral("PERCENTAGEM")).setValue(QString::fromLatin1(porcentagem));
            dlg.New_Porcentagem = QString::fromLatin1(porcentagem);
        };
    };
    // A new line: its defaults, the species of the dialog's list, the list shown again.
    EXPECT_TRUE(grava("Adiciona1", 0, preenche("100"), [&](TF_ItemFaturamentoDetalhe &j) {
        // This is the window's own field, "N" after adding and "A" after changing. The column of
        // the same name in the stored line is something else and holds "C", as checked further
        // down.
        EXPECT_EQ(j.situacao_pagamento, QStringLiteral("N"));
        ASSERT_EQ(j.Q_FormaPagamento->recordCount(), 1);
        EXPECT_EQ(j.Q_FormaPagamento->fieldByName(QStringLiteral("Especie Titulo")).asString(), QStringLiteral("TST"));
    }));
    // The settlement has a single line here, so the highest key is the one just added. With no
    // line the result converts to 0 and the assertion stops the test before the key is used.
    const qint64 id = scalar(QStringLiteral("select max(id_acerto_forma_pagamento) from zorva_pec.acerto_forma_pagamento "
                                            " where id_acerto = %1")
                                 .arg(n(acerto.id())))
                          .toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(coluna(id, "situacao_pagamento || '/' || sequencial_nota_entrada || '/' || sequencial_especie_titulo"),
              QStringLiteral("C/%1/%2").arg(n(seqNota), n(kEspecieTeste)));
    // Changed: the menu's "Modifica" alters the line in focus.
    EXPECT_TRUE(grava("Modifica1", id, preenche("50"), [&](TF_ItemFaturamentoDetalhe &j) {
        EXPECT_EQ(j.situacao_pagamento, QStringLiteral("A"));
    }));
    EXPECT_EQ(coluna(id, "percentagem || '/' || valor"), QStringLiteral("50.00/500.00"));
    // Deleted after the question: "No" keeps it, "Yes" deletes it.
    for (const int resposta : {int(platform::ui::mrNo), int(platform::ui::mrYes)}) {
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            ui.clear();
            // The answer is set before the menu item is triggered, because the question is asked
            // while trigger is still running.
            ui.answer(resposta);
            j.Exclui1->trigger();
            EXPECT_EQ(ui.lastMessage(), QStringLiteral("Deseja excluir registro?"));
            EXPECT_EQ(j.Q_FormaPagamento->recordCount(), resposta == platform::ui::mrYes ? 0 : 1);
        });
        EXPECT_EQ(coluna(id, "count(*)"), resposta == platform::ui::mrYes ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // With no line left, deleting asks nothing.
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        ui.clear();
        j.SpeedButton2->click();
        EXPECT_TRUE(ui.messages.isEmpty());
    });
}

TEST_F(PaymentLines, AccountingItemMustBeALedgerAccountOfTheCompanyWithTheUnifiedChart)
{
    // Accounts of the company, of its head office (9901), of another company (9902), and one with
    // a child account.
    sql(QStringLiteral(
            "insert into zorva_fis.filial (codigo_empresa, codigo_empresa_filial) values (9901, %1);"
            "insert into zorva_fis.conta_contabil (codigo_conta_contabil, conta, codigo_empresa, codigo_conta_contabil_pai) "
            "values (990011, 990011, %1, null), (990012, 990012, 9901, null), (990013, 990013, 9902, null), "
            "       (990014, 990014, %1, null), (990019, 990019, %1, 990014), (990015, 990015, %1, null), "
            "       (990016, 990016, %1, null);"
            "insert into zorva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) "
            "values (990011, 'DA EMPRESA', 1, 1), (990012, 'DA MATRIZ', 1, 1), (990013, 'DE OUTRA EMPRESA', 1, 1), "
            "       (990014, 'COM FILHAS', 1, 1), (990015, 'INATIVA', 0, 1), (990016, 'NAO FINANCEIRA', 1, 0);"
            "update zorva.config_zorva set plano_contas_unificado = 1")
            .arg(n(empresa.codigo())));
    const QString recusa = QString(kContaContabilInvalida);
    // Item 990013 appears twice: refused with the unified chart because its account belongs to
    // another company, and accepted without it. This shows that the ledger check depends on the
    // setting and not on the item alone.
    const struct {
        qint64 empenho;
        int unificado;
        bool aceita;
    } casos[] = {
        {990011, 1, true}, {990012, 1, true}, {990013, 1, false}, {990014, 1, false},
        {990015, 1, false}, {990016, 1, false}, {990013, 0, true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.empenho);
        sql(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1;"
                           "update zorva.config_zorva set plano_contas_unificado = %2")
                .arg(n(acerto.id()))
                .arg(k.unificado));
        const bool gravada = grava("SpeedButton1", 0, [&](TF_DetalheAcertoFormaPagamento &dlg, platform::db::Query &q) {
            // Confirms that the dialog took up the setting written just before it opened;
            // otherwise the outcome of the case would say nothing about the rule.
            EXPECT_EQ(dlg.plano_contas_unificado, k.unificado);
            q.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(9911);
            q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(k.empenho);
            q.fieldByName(QStringLiteral("PERCENTAGEM")).setValue(10);
            dlg.New_Porcentagem = QStringLiteral("10");
        });
        EXPECT_EQ(gravada, k.aceita);
        EXPECT_EQ(ui.lastMessage(), k.aceita ? QString() : recusa);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                             .arg(n(acerto.id()))),
                  k.aceita ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The chart setting is updated without a company filter, so it has to go back to 0 or it would
    // affect whatever runs later on this database. The range of accounts up to 990019 includes the
    // child account.
    sql(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = 0;"
                       "delete from zorva_fis.filial where codigo_empresa = 9901;"
                       "delete from zorva_fis.conta_contabil where codigo_conta_contabil between 990011 and 990019;"
                       "delete from zorva_ger.empenho where codigo_empenho between 990011 and 990016"));
}

// A typed value sets the percentage from the base; a base of 0 (a settlement not computed yet)
// gives no percentage instead of a failing division.
TEST_F(PaymentLines, AValueClearedOnABaseOfZeroLeavesNoPercentage)
{
    sql(QStringLiteral("update zorva_pec.acerto set valor_liquido = 0 where id_acerto = %1").arg(n(acerto.id())));
    const qint64 id = linha(QStringLiteral("'C', 10, 5, 0, 0, 0"));
    // Equal old and new percentages make the dialog derive the percentage from the value, here 0
    // over a base of 0. The line started at 10 % and 5.00, so the expected 0.00/0.00 shows that
    // both fields were really rewritten.
    EXPECT_TRUE(grava("SpeedButton5", id, [&](TF_DetalheAcertoFormaPagamento &dlg, platform::db::Query &q) {
        q.fieldByName(QStringLiteral("VALOR")).setValue(0);
        dlg.New_Porcentagem = dlg.Old_Porcentagem;
    }));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.lastMessage().toStdString();
    EXPECT_EQ(coluna(id, "percentagem || '/' || valor"), QStringLiteral("0.00/0.00"));
}

TEST_F(PaymentLines, CashAvailabilityOpensFromTheDueDateOfTheLineInFocus)
{
    // Five days ahead, so that the date shown by the cash window cannot be mistaken for today's
    // date as a default.
    const QDate vencimento = QDate::currentDate().addDays(5);
    linha(QStringLiteral("'C', 100, 800, 0, 0, 0"), QStringLiteral("date '%1'").arg(vencimento.toString(Qt::ISODate)));
    sql(QStringLiteral("update zorva_pec.parametros set ativa_alcada_compra = 1 where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        // The button belongs to the purchase-cash limits, which were switched on above.
        // isVisibleTo asks whether it would show within the window, whatever the state of the
        // window itself.
        ASSERT_TRUE(j.btnDisponibilidadeCaixa->isVisibleTo(&j));
        // The checks run inside the modal handler because the cash window is released once it
        // closes, as the null global pointer confirms after the click.
        ui.onModal([&](QDialog &janela) {
            auto &caixa = static_cast<TF_DisponibilidadeCaixaDetalhe &>(janela);
            EXPECT_EQ(caixa.vCodigoEmpresa, empresa.codigo());
            EXPECT_EQ(caixa.cxDatalInicioVigencia->date(), vencimento);
            EXPECT_TRUE(caixa.Q_AlcadaCompraDiaria->active()) << "searched before it shows";
            return int(platform::ui::mrCancel);
        });
        j.btnDisponibilidadeCaixa->click();
        EXPECT_EQ(ui.modalWindows.last(), QStringLiteral("F_DisponibilidadeCaixaDetalhe"));
        EXPECT_EQ(F_DisponibilidadeCaixaDetalhe, nullptr) << "released";
    });
}
