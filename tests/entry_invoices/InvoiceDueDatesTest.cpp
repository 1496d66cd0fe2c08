// The due dates of an entry invoice in its detail window: the list of its payable titles with
// the promissory notes' columns, a new title for the value still open (after the supplier's
// advance titles are offered) entered in the payables' detail, a change through the payables
// windows with the fields closed for a closed invoice, the delete of a title made here and the
// unlink of an advance or contract title (checked on the title under its lock), and the entry
// date locked while a due date exists.
#include "EntryInvoiceFixture.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_NotaEntradaDetalheTituloAdiantamento.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "VencimentosNotaEntrada.h"
#include "controls/DBDateEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "db/Transaction.h"

#include <QTabWidget>
#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;
namespace ui = platform::ui;
namespace vn = vencimentos_nota_entrada;

namespace {

// Nothing is kept in the fixture between cases: each case builds its rows in local objects, so it
// can run alone or in another order. Only the library is shared, attached once before the first
// case.
class InvoiceDueDates : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A typed invoice of the scenario's supplier, of `valor`, entered today.
struct Nota {
    // The order of these three members matters: C++ builds them as declared, `nota` needs the
    // company and supplier of `c`, and `seq` needs the number `nota` receives. Reordering them
    // would read members not yet built.
    Cenario c;
    NotaEntradaAvulsa nota;
    QString seq;
    // The default "F" is a situation that vn::NotaFechada counts as closed, so a case that needs
    // an open invoice must pass another one, such as "A".
    explicit Nota(const char *valor, const char *situacao = "F")
        : nota(c.empresa, c.fornecedor,
               [&] {
                   // 810 is the invoice number that the cases pass to `abre`, and it also begins
                   // the number of a proposed title, "810/1".
                   NotaEntradaAvulsaDados d = c.nota(810);
                   d.valorTotal = QString::fromLatin1(valor);
                   d.situacao = QString::fromLatin1(situacao);
                   return d;
               }()),
          seq(QString::number(nota.sequencial()))
    {
    }
    // Read back from the row rather than taken from the clock, so a comparison holds against what
    // was stored.
    QDate entrada() const
    {
        return QDate::fromString(sql(QStringLiteral("select to_char(data_entrada, 'YYYY-MM-DD') from "
                                                    "zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                                         .arg(seq)),
                                 Qt::ISODate);
    }
    // With `daNota` the title row itself names the invoice; without it the field is 0, and the
    // invoice reaches the title only through a row made from `pagamento`. The cases use this to
    // set apart the invoice's own titles from an advance that merely pays part of it.
    TituloPagarDados titulo(const char *origem, const char *numero, const char *valor, bool daNota) const
    {
        TituloPagarDados d;
        d.fornecedor = c.fornecedor.codigoFornecedor();
        d.origem = QString::fromLatin1(origem);
        d.numero = QString::fromLatin1(numero);
        d.valor = QString::fromLatin1(valor);
        // Fixed dates, because the promissory note texts are compared word for word: this one
        // becomes "15 de MARÇO     de 2026".
        d.vencimento = QDate(2026, 3, 15);
        d.emissao = QDate(2026, 3, 1);
        d.notaEntrada = daNota ? nota.sequencial() : 0;
        return d;
    }
    // A due date by which a title of another document pays `pago` of the invoice.
    VencimentoNotaDados pagamento(int parcela, const TituloPagar &t, const char *pago) const
    {
        VencimentoNotaDados d;
        d.parcela = parcela;
        d.tituloPagar = t.sequencial();
        // This may be less than the title's own value: an advance of 900.00 can pay 300.00 of the
        // invoice, and the list then shows 300,00.
        d.valorPago = QString::fromLatin1(pago);
        d.fornecedor = c.fornecedor.codigoFornecedor();
        return d;
    }
    // Counts only titles whose own row names the invoice. An advance that pays through
    // vencimentos_nota is not counted, so the result can be 0 while the window still lists a due
    // date.
    int titulosDaNota() const
    {
        return sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1")
                       .arg(seq))
            .toInt();
    }
};

// A title species the clerk may use, for the scope.
struct EspecieDoFaturista {
    // As a member it exists before the constructor body grants it to the user, and it is destroyed
    // after the destructor body has removed that grant, so the grant row never outlives the
    // species it points to.
    EspecieTitulo especie;
    EspecieDoFaturista()
    {
        exec(QStringLiteral("insert into zorva_fin.especie_titulo_usuario (id_especie_titulo, usuario) values (%1, "
                            "'FATURISTA')")
                 .arg(especie.sequencial()));
    }
    ~EspecieDoFaturista()
    {
        exec(QStringLiteral("delete from zorva_fin.especie_titulo_usuario where id_especie_titulo = %1")
                 .arg(especie.sequencial()));
    }
    qint64 sequencial() const { return especie.sequencial(); }
};

// The invoice's detail shown from the list; `passo` works in it while it is shown.
void abre(Lista &l, qint64 numero, const std::function<void(TF_NotaEntradaDetalhe &)> &passo)
{
    // A failed ASSERT leaves only this helper, not the calling case: `passo` is then not run and
    // the case goes on after the call.
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), numero));
    // The handler is registered before the click, because the click does not return while the
    // modal window is open. `passo` has therefore finished when `abre` returns, and it may capture
    // the caller's locals by reference.
    l.ui.onModal([&](QDialog &d) {
        // The cast is unchecked, so the first modal window after B_Altera has to be the invoice
        // detail.
        passo(static_cast<TF_NotaEntradaDetalhe &>(d));
        return ui::mrCancel;
    });
    Lista::clica(l.w.B_Altera);
}

// A click of the detail's own button as the clerk's; the `janelas` modal windows it opens are
// answered by `modal`.
void clica(Lista &l, platform::controls::SpeedButton *b, int janelas = 0,
           const std::function<int(QDialog &)> &modal = {})
{
    // One registration for each expected window, all made before the click. `janelas` must match
    // what the button opens: 2 when the advance dialog is followed by the title detail, 0 when the
    // click is refused or only asks a question.
    for (int i = 0; i < janelas; ++i)
        l.ui.onModal(modal);
    ui::guarded([b] { b->performClick(); });
}

// Gives the text as the grid shows it, in row order, so 600.00 comes out as "600,00". Rows are
// read by index and the loop does not step the current record, which the detail's buttons work on.
QStringList coluna(platform::db::Query &q, const char *campo)
{
    QStringList out;
    const platform::db::Field &f = q.fieldByName(QString::fromLatin1(campo));
    for (int i = 0; i < q.recordCount(); ++i)
        out << q.displayTextAt(i, f);
    return out;
}

} // namespace

TEST_F(InvoiceDueDates, TheListShowsTheInvoicesTitlesAndThePartOfOtherTitlesThatPaysIt)
{
    Nota n("1000.00");
    TituloPagar proprio(n.c.empresa, n.titulo("M", "810/1", "600.00", true));
    TituloPagar adiantamento(n.c.empresa, n.titulo("A", "AD-1", "900.00", false));
    // Declared after the title it refers to, so it is destroyed first. The advance is worth 900.00
    // but pays only 300.00 here, and the second row must show that part.
    VencimentoNota pago(n.nota.sequencial(), n.pagamento(1, adiantamento, "300.00"));
    Lista l(n.c);
    abre(l, 810, [&](TF_NotaEntradaDetalhe &d) {
        platform::db::Query &q = *d.Q_Titulo_Pagar;
        ASSERT_EQ(q.recordCount(), 2);
        EXPECT_EQ(coluna(q, "VALOR_TITULO"), (QStringList{QStringLiteral("600,00"), QStringLiteral("300,00")}));
        // Both listed titles have the same dates and supplier, so these checks do not depend on
        // which row is current. The run of spaces after the month is part of the expected text.
        EXPECT_EQ(q.fieldByName(QStringLiteral("Vencimento NP")).asString(), QStringLiteral("15 de MARÇO     de 2026"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("Emissão NP")).asString(), QStringLiteral("01 de MARÇO     de 2026"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("Dia")).asString(), QStringLiteral("15"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("Mes Ano Vencimento")).asString(), QStringLiteral("MARÇO     de 2026"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("CGC_FORNECEDOR")).asString(), QStringLiteral("123.456.789-09"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString(),
                  QStringLiteral("Pecuarista de Teste"));
        // a due date exists: the entry date is locked, the promissory notes can print
        EXPECT_FALSE(d.DBDateEdit_Entrada->isEnabled());
        EXPECT_TRUE(d.B_NotaPromissoria->isEnabled());
        EXPECT_TRUE(d.B_PromissoriaRural->isEnabled());
    });
}

TEST_F(InvoiceDueDates, ANewDueDateIsProposedForWhatOtherTitlesLeaveOpen)
{
    EspecieDoFaturista especie;
    // The offer and the proposal follow different sums. The offer depends on the total less every
    // payment, the proposal on the total less payments by titles that are not taxes. 1000.00 with
    // 300.00 from an advance proposes 700,00; with 400.00 from a tax title it still proposes
    // 1000,00; 300.00 fully covered opens no window at all.
    const struct {
        // A null payment means that no payment row is created for the case, which is not the same
        // as a payment of zero.
        const char *nome, *total, *pagoAdiantamento, *pagoTributo;
        bool ofereceAdiantamentos;
        const char *proposto; // null: no title detail
    } casos[] = {
        {"1000.00 with 300.00 paid by an advance", "1000.00", "300.00", nullptr, true, "700,00"},
        {"covered by advances", "300.00", "300.00", nullptr, false, nullptr},
        {"a tax title counts for the offer, not for the open value", "1000.00", nullptr, "400.00", true, "1000,00"},
        {"a negative total", "-50.00", nullptr, nullptr, false, nullptr},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Nota n(caso.total);
        // an advance of the supplier still open, which the advance dialog offers
        TituloPagar aberto(n.c.empresa, n.titulo("A", "AD-9", "50.00", false));
        TituloPagar adiantamento(n.c.empresa, n.titulo("A", "AD-1", "900.00", false));
        TituloPagar tributo(n.c.empresa, n.titulo("D", "TR-1", "1000.00", false));
        // The tax entry's number is what makes this a tax title; TituloPagarDados is not given it
        // in `titulo`, so it is set on the stored row before the window is opened.
        exec(QStringLiteral("update zorva_fin.titulo_pagar set sequencial_tributacao_entrada = 1 where "
                            "sequencial_titulo_pagar = %1")
                 .arg(tributo.sequencial()));
        // Optional, so that a payment row exists only in the cases that name one. Both are
        // declared after the titles and are destroyed before them.
        std::optional<VencimentoNota> v1, v2;
        if (caso.pagoAdiantamento)
            v1.emplace(n.nota.sequencial(), n.pagamento(1, adiantamento, caso.pagoAdiantamento));
        if (caso.pagoTributo)
            v2.emplace(n.nota.sequencial(), n.pagamento(2, tributo, caso.pagoTributo));
        Lista l(n.c);
        abre(l, 810, [&](TF_NotaEntradaDetalhe &d) {
            bool ofereceu = false;
            QString proposto;
            // Each flag adds one window: the first case expects 2, the advance dialog and then the
            // title detail, while the covered and negative cases expect 0.
            clica(l, d.SpeedButton10, int(caso.ofereceAdiantamentos) + int(caso.proposto != nullptr), [&](QDialog &m) {
                if (qobject_cast<TF_NotaEntradaDetalheTituloAdiantamento *>(&m)) {
                    ofereceu = true;
                    // Cancelling the advance dialog declines the advances but does not stop the
                    // new title: the title detail still follows.
                    return int(ui::mrCancel);
                }
                // A cast to a reference throws when the window is of another type, so an
                // unexpected dialog cannot pass as the title detail.
                auto &detalhe = dynamic_cast<TF_Titulo_Pagar_Detalhe &>(m);
                platform::db::Query &t = *detalhe.MainTable;
                // The format has no thousands separator, which is why the table expects "1000,00"
                // and not "1.000,00".
                proposto = platform::formatCurrency(QStringLiteral("0.00"),
                                                    t.fieldByName(QStringLiteral("VALOR")).asCurrency());
                EXPECT_EQ(t.fieldByName(QStringLiteral("ORIGEM")).asString(), QStringLiteral("M"));
                EXPECT_EQ(t.fieldByName(QStringLiteral("CODIGO_INDICE")).asInteger(), 1);
                EXPECT_EQ(t.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime().date(), n.entrada());
                EXPECT_EQ(t.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asString(), n.seq);
                // The suffix stays 1 even where a payment row already holds instalment 1, so
                // payments by other titles do not advance the number of the invoice's own title.
                EXPECT_EQ(t.fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("810/1"));
                // Queued before the handler returns, because the question is asked while the
                // window closes.
                l.ui.answer(ui::mrNo); // closed without saving: "Deseja gravar o registro?"
                return int(ui::mrCancel);
            });
            EXPECT_EQ(ofereceu, caso.ofereceAdiantamentos);
            // When no detail opens, `proposto` stays empty and equals the empty string built for a
            // null expectation.
            EXPECT_EQ(proposto, caso.proposto ? QString::fromLatin1(caso.proposto) : QString())
                << l.ui.lastMessage().toStdString();
            EXPECT_EQ(n.titulosDaNota(), 0) << "a title detail closed without saving adds no due date";
        });
    }

    // Nothing to pay, or no entry date: refused after the header was saved.
    Nota zero("0");
    Lista l(zero.c);
    abre(l, 810, [&](TF_NotaEntradaDetalhe &d) {
        // No window is registered here: the refusal has to come before the advance dialog or the
        // title detail.
        clica(l, d.SpeedButton10);
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("É necessário informar o Valor da Nota!"));
    });
    // The total becomes 10 so that the value check passes and the missing entry date is what stops
    // the click.
    exec(QStringLiteral("update zorva_mat.nota_entrada set valor_total = 10, data_entrada = null where "
                        "sequencial_nota_entrada = %1")
             .arg(zero.seq));
    // A new list is built after the update, so that the detail is opened on the changed row.
    Lista l2(zero.c);
    abre(l2, 810, [&](TF_NotaEntradaDetalhe &d) {
        clica(l2, d.SpeedButton10);
        EXPECT_EQ(l2.ui.lastMessage(), QStringLiteral("A Data Entrada a Nota não pode ser Nulo!"));
    });
}

TEST_F(InvoiceDueDates, AnAdvanceIsUnlinkedWithoutAQuestionAndATitleMadeHereIsDeletedAfterOne)
{
    Nota n("1000.00");
    TituloPagar proprio(n.c.empresa, n.titulo("M", "810/1", "600.00", true));
    TituloPagar adiantamento(n.c.empresa, n.titulo("A", "AD-1", "900.00", false));
    // The three titles cover the two kinds of link: the advance is tied by this payment row, while
    // the invoice's own title and the contract name the invoice in their own rows.
    VencimentoNota pago(n.nota.sequencial(), n.pagamento(1, adiantamento, "300.00"));
    TituloPagar contrato(n.c.empresa, n.titulo("T", "CT-1", "100.00", true));
    Lista l(n.c);
    abre(l, 810, [&](TF_NotaEntradaDetalhe &d) {
        platform::db::Query &q = *d.Q_Titulo_Pagar;
        ASSERT_EQ(q.recordCount(), 3);
        for (const TituloPagar *t : {&adiantamento, &contrato}) {
            // The button acts on the current record, so the title has to be located before each
            // click.
            ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), t->sequencial()));
            // Clears earlier messages, so that an empty last message proves that this click asked
            // nothing.
            l.ui.clear();
            clica(l, d.SpeedButton12);
            EXPECT_TRUE(l.ui.lastMessage().isEmpty()) << "no question: " << l.ui.lastMessage().toStdString();
            EXPECT_EQ(sql(QStringLiteral("select coalesce(sequencial_nota_entrada::text, 'livre') from "
                                         "zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                              .arg(t->sequencial())),
                      QStringLiteral("livre"))
                << "the title stays in the payables, free of the invoice";
        }
        // The advance was linked through this table and not through its own row, so its unlink is
        // proved here rather than by the query in the loop.
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_mat.vencimentos_nota where "
                                     "sequencial_nota_entrada = %1")
                          .arg(n.seq)),
                  QStringLiteral("0"));
        // Only the invoice's own title is left, which makes it the current record for the deletes
        // that follow. One remaining due date is enough to keep the entry date locked.
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_FALSE(d.DBDateEdit_Entrada->isEnabled());

        // The same click is made twice with different answers: No must leave the title in place,
        // Yes must remove it.
        l.ui.answer(ui::mrNo); // "Deseja excluir registro?"
        clica(l, d.SpeedButton12);
        EXPECT_EQ(n.titulosDaNota(), 1) << "not confirmed";
        l.ui.answer(ui::mrYes);
        clica(l, d.SpeedButton12);
        EXPECT_EQ(n.titulosDaNota(), 0);
        EXPECT_EQ(q.recordCount(), 0);
        EXPECT_TRUE(d.DBDateEdit_Entrada->isEnabled()) << "free again after the last due date";
        EXPECT_FALSE(d.B_NotaPromissoria->isEnabled());
        EXPECT_FALSE(d.B_PromissoriaRural->isEnabled());
    });
}

// Another clerk moves the advance title to another invoice while this one unlinks it: the unlink
// waits for the title's lock, sees the other invoice and leaves the title as the other clerk left it.
TEST_F(InvoiceDueDates, AnUnlinkDoesNotUndoAnotherClerksLinkOfTheTitle)
{
    Nota n("1000.00");
    NotaEntradaAvulsa outra(n.c.empresa, n.c.fornecedor, n.c.nota(811));
    TituloPagar adiantamento(n.c.empresa, n.titulo("A", "AD-1", "900.00", true));
    platform::db::Database &db = BaseDados();
    // The link as this clerk saw it: invoice, supplier and title. It stays unchanged for both
    // attempts, so only the stored title decides whether the unlink is refused.
    const vn::Desvinculo d{n.nota.sequencial(), n.c.fornecedor.codigoFornecedor(), adiantamento.sequencial()};
    {
        // The block ends this transaction and the other clerk's before the title is updated again
        // below, since both work on the same row.
        platform::db::Transaction t(db);
        TransacaoConcorrente outro(QStringLiteral("select 1 from zorva_fin.titulo_pagar where "
                                                  "sequencial_titulo_pagar = %1 for update;"
                                                  "update zorva_fin.titulo_pagar set sequencial_nota_entrada = %2 "
                                                  "where sequencial_titulo_pagar = %1")
                                       .arg(adiantamento.sequencial())
                                       .arg(outra.sequencial()));
        EXPECT_EQ(vn::Desvincula(db, d), vn::RecusaDesvinculo::TituloAlterado);
        // Committed in spite of the refusal, so that anything the refused unlink had written would
        // reach the table and be caught by the next query.
        t.commit();
    }
    EXPECT_EQ(sql(QStringLiteral("select sequencial_nota_entrada from zorva_fin.titulo_pagar where "
                                 "sequencial_titulo_pagar = %1")
                      .arg(adiantamento.sequencial())),
              QString::number(outra.sequencial()));
    // Puts the title back on this invoice, so that `d` is true again and the same request must now
    // succeed.
    exec(QStringLiteral("update zorva_fin.titulo_pagar set sequencial_nota_entrada = %1 where "
                        "sequencial_titulo_pagar = %2")
             .arg(n.seq)
             .arg(adiantamento.sequencial()));
    platform::db::Transaction t(db);
    // An empty result means no refusal.
    EXPECT_EQ(vn::Desvincula(db, d), std::nullopt);
    t.commit();
    EXPECT_EQ(n.titulosDaNota(), 0);
}

TEST_F(InvoiceDueDates, AChangeOpensTheTitleInThePayablesClosedForAClosedInvoice)
{
    // The rule is checked directly first: C, R and F are closed, while A and an empty situation
    // are open. The windows are then tried with one of each, F and A.
    for (const auto &[situacao, fechada] : {std::pair{"C", true}, std::pair{"R", true}, std::pair{"F", true},
                                            std::pair{"", false}, std::pair{"A", false}})
        EXPECT_EQ(vn::NotaFechada(QString::fromLatin1(situacao)), fechada) << situacao;

    for (const auto &[situacao, fechada] : {std::pair{"F", true}, std::pair{"A", false}}) {
        SCOPED_TRACE(situacao);
        Nota n("1000.00", situacao);
        TituloPagar proprio(n.c.empresa, n.titulo("M", "810/1", "600.00", true));
        Lista l(n.c);
        abre(l, 810, [&](TF_NotaEntradaDetalhe &d) {
            // Optional, so that a window that never opened is told apart from one that opened with
            // the flag false.
            std::optional<bool> visto;
            clica(l, d.SpeedButton11, 1, [&](QDialog &m) {
                auto &detalhe = dynamic_cast<TF_Titulo_Pagar_Detalhe &>(m);
                visto = detalhe.v_nota_entrada_fechado;
                // Expected for the open invoice as well as for the closed one: a change started
                // from the invoice must not turn into a new title.
                EXPECT_FALSE(detalhe.B_Novo->isEnabled());
                return int(ui::mrCancel);
            });
            EXPECT_EQ(visto, std::optional<bool>(fechada));
        });
    }
}

// The clerk completes the proposed title in the payables' detail and saves it: one due date of
// the invoice, with its cost rows from the invoice's distribution, and the entry date locked.
TEST_F(InvoiceDueDates, ATitleSavedInThePayablesDetailIsADueDateWithItsCostRows)
{
    EspecieDoFaturista especie;
    // The date lies well before the invoice's entry, which is today.
    Configuracao custos("data_sistema_custo_ne", QStringLiteral("date '2000-01-01'"));
    Empenho empenho;
    Nota n("1000.00");
    // The whole 1000 goes to one commitment, so the cost rows of a title for the full value must
    // add up to 1000.00.
    exec(QStringLiteral("insert into zorva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, "
                        "codigo_empenho, valor) values (nextval('zorva_mat.sq_nota_entrada_custo'), %1, %2, 1000)")
             .arg(n.seq)
             .arg(empenho.codigo()));
    // The title is saved by the window, so no local object removes it. The guard also runs when
    // the case stops early, and before `n` and `empenho` are destroyed. Cost rows go first,
    // because their delete finds them through the titles.
    auto semCustos = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar in (select "
                            "sequencial_titulo_pagar from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1);"
                            "delete from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1;"
                            "delete from zorva_mat.nota_entrada_custo where sequencial_nota_entrada = %1")
                 .arg(n.seq));
    });
    Lista l(n.c);
    abre(l, 810, [&](TF_NotaEntradaDetalhe &d) {
        EXPECT_TRUE(d.DBDateEdit_Entrada->isEnabled());
        // One window only: the supplier has no advance title in this scenario, so no advance
        // dialog comes before the title detail.
        clica(l, d.SpeedButton10, 1, [&](QDialog &m) {
            auto &detalhe = dynamic_cast<TF_Titulo_Pagar_Detalhe &>(m);
            platform::db::Query &t = *detalhe.MainTable;
            const QDateTime vencimento = platform::makeDateTime(QDate::currentDate().addDays(30));
            // Both due dates and the species are what the clerk adds; value, number and origin are
            // kept as proposed and checked after the save.
            t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setValue(vencimento);
            t.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).setValue(vencimento);
            t.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).setValue(especie.sequencial());
            ui::guarded([&] { detalhe.B_Grava->performClick(); });
            return int(ui::mrOk);
        });
        EXPECT_EQ(sql(QStringLiteral("select origem || '|' || valor || '|' || numero_titulo || '|' || codigo_empresa "
                                     "from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1")
                          .arg(n.seq)),
                  QStringLiteral("M|1000.00|810/1|%1").arg(n.c.empresa.codigo()))
            << l.ui.lastMessage().toStdString();
        // With no cost rows the sum would be null rather than 1000.00, so this also proves that
        // rows were written.
        EXPECT_EQ(sql(QStringLiteral("select sum(c.valor) from zorva_fin.custo_titulo_pagar c join "
                                     "zorva_fin.titulo_pagar t using (sequencial_titulo_pagar) where "
                                     "t.sequencial_nota_entrada = %1")
                          .arg(n.seq)),
                  QStringLiteral("1000.00"));
        // The detail is still open: its list and buttons have to follow the save without the
        // invoice being opened again.
        EXPECT_EQ(d.Q_Titulo_Pagar->recordCount(), 1);
        EXPECT_FALSE(d.DBDateEdit_Entrada->isEnabled());
        EXPECT_TRUE(d.B_NotaPromissoria->isEnabled());
    });
}
