// The settlements of a purchase order as its detail lists them, and one settlement's detail with
// its payment lines.
#include "Builders.h"
#include "ContaContabil.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_Acerto.h"
#include "U_AcertoDetalhe.h"
#include "U_AcertoDetalheItem.h"
#include "U_DataModule_Library.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "ui/ScriptedUi.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

QString sql(const QString &texto)
{
    return TestDatabase::instance().scalar(texto);
}

void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// The library is attached once for the suite, before any case builds a window. The cases build
// their own rows, open the order's list through Lista, and reach the detail and the payment-line
// dialog from there, as nested modal windows.
class SettlementListTest : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The reference rows the payment lines name: a payment form, a title species and an item.
struct Referencias {
    // Compile-time constants, so LinhaDigitada can use them as defaults without an object. The
    // rows themselves exist only while a Referencias object lives.
    static constexpr int kForma = 9730, kEspecie = 9730, kEmpenho = 973001;
    FormaPagamento forma{
        {.codigo = kForma, .descricao = QStringLiteral("30 DIAS TESTE"), .dias = 30, .tipo = QStringLiteral("PR")}};
    EspecieTitulo especie{{.sequencial = kEspecie,
                           .codigoEspecie = QStringLiteral("DT"),
                           .descricao = QStringLiteral("Duplicata de teste")}};
    Empenho empenho{{.codigo = kEmpenho, .descricao = QStringLiteral("COMPRA DE GADO TESTE")}};
    // the payment lines that name them go first
    ~Referencias()
    {
        // A destructor's body runs before the members are destroyed, so lines that name the
        // payment form are deleted while the form, species and item rows still exist. It also
        // covers lines that were typed into the dialog and have no builder.
        exec(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where codigo_forma_pagamento = %1")
                 .arg(kForma));
    }
};

// Payment lines of a settlement on 17/01/2027 at 50 %, kept while the case runs; zero keys
// leave the column null.
struct Linhas {
    // Only a reference is held, so the settlement must outlive this object; declare it first.
    const Acerto &acerto;
    std::vector<std::unique_ptr<FormaPagamentoAcerto>> linhas;

    // Stores one line and returns its id, so a case can recognise the line later. The default
    // status "C" is the kind the settlement's detail lists; "R" is a promissory note.
    qint64 operator()(qint64 forma, qint64 especie, qint64 empenho, const QString &valor = QStringLiteral("1000.00"),
                      const QString &situacao = QStringLiteral("C"))
    {
        linhas.push_back(std::make_unique<FormaPagamentoAcerto>(
            acerto, FormaPagamentoAcertoDados{.codigoFormaPagamento = forma,
                                              .especieTitulo = especie,
                                              .empenho = empenho,
                                              .data = QDate(2027, 1, 17),
                                              .percentagem = QStringLiteral("50"),
                                              .valor = valor,
                                              .situacao = situacao}));
        return linhas.back()->id();
    }
};

// The list of an order, shown as the order's detail shows it.
struct Lista {
    // Comes before the window, so the scripted UI is ready when the window is built and is still
    // there when it is destroyed.
    ui::ScriptedUi ui;
    std::unique_ptr<TF_Acerto> w_;
    TF_Acerto *w = nullptr;

    explicit Lista(qint64 ordem)
    {
        w_ = ui::make<TF_Acerto>();
        w = w_.get();
        // Must be set before show(), since the list is loaded for this order when the window is
        // shown.
        w->FIdOrdemCompraGado = double(ordem);
        w->show();
    }
    QStringList coluna(const char *campo) const
    {
        QStringList out;
        // One column over all rows, read by row index, so the dataset's current row does not move
        // and valor(), which reads the current row, still gives the same record afterwards.
        const auto &f = w->MainTable->fieldByName(QString::fromLatin1(campo));
        for (int i = 0; i < w->MainTable->recordCount(); ++i)
            out << w->MainTable->valueAt(i, f).toString();
        return out;
    }
    QString valor(const char *campo) const { return w->MainTable->fieldByName(QString::fromLatin1(campo)).asString(); }
    // The detail on the current row, running `passo` while it is shown.
    void detalhe(const std::function<void(TF_AcertoDetalhe &)> &passo)
    {
        // Reports a click that opened nothing, for instance on a disabled button; otherwise the
        // checks in `passo` would be skipped unnoticed.
        bool mostrado = false;
        // `passo` is copied into the handler, while `mostrado` is captured by reference and must
        // therefore stay alive until the click below returns.
        ui.onModal([&mostrado, passo](QDialog &d) {
            mostrado = true;
            passo(static_cast<TF_AcertoDetalhe &>(d));
            return int(ui::mrCancel);
        });
        w->B_Altera->performClick();
        EXPECT_TRUE(mostrado) << "the detail was shown";
    }
};

TEST_F(SettlementListTest, OrderWithoutPostedSettlementsListsNothing)
{
    Empresa e;
    Pecuarista p;
    OrdemCompra o(e, p);
    // A real settlement is not one of the list's.
    const Acerto real(o, {.aliquotaFunrural = QStringLiteral("0"), .situacao = QStringLiteral("R"), .comLotes = false});
    Lista l(o.id());
    EXPECT_TRUE(l.w->MainTable->isEmpty());
    EXPECT_FALSE(l.w->B_Altera->isEnabled());
    EXPECT_TRUE(l.w->B_Novo->isHidden());
    EXPECT_TRUE(l.w->B_Exclui->isHidden());
    // The parameters are opened even when the list is empty, but no row supplies a company, so
    // there is nothing in them.
    EXPECT_TRUE(l.w->Q_Parametros->active());
    EXPECT_TRUE(l.w->Q_Parametros->isEmpty());
}

TEST_F(SettlementListTest, ListsTheOrdersSettlementsWithTheirInvoiceTaxesAndParameters)
{
    Empresa e;
    Pecuarista p(PecuaristaDados{.cep = QStringLiteral("79200-000")});
    OrdemCompra o(e, p);
    OrdemCompra outra(e, p);
    Acerto comLotes(o);
    // Belongs to a second order of the same company and rancher, so only the filter on the order
    // can keep it off the list.
    Acerto deOutraOrdem(outra);
    NotaEntrada nota(comLotes);
    // A settlement without lots: a return.
    const Acerto devolucao(o, {.aliquotaFunrural = QStringLiteral("0"),
                               .data = QDate(2099, 1, 1),
                               .comLotes = false,
                               .valorLiquido = QStringLiteral("10")});
    const qint64 semLotes = devolucao.id();
    // Each value serves one check below: invoice number 4711, parameter 4242, a document text of
    // 500 characters, and two tax rows of which only the one of kind 1 may count.
    exec(QStringLiteral(
             "insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
             "  id_propriedade_rural, numero_nota_fiscal_produtor, serie, data_emissao, valor_total) "
             "values (nextval('zorva_pec.sq_nota_fiscal_produtor'), %1, %2, 4711, '1', date '2026-01-05', 1000);"
             "update zorva_pec.parametros set empenho_transferencia = 4242 where codigo_empresa = %3;"
             "update zorva_pec.acerto set documento_icms = repeat('x', 500) where id_acerto = %4;"
             // Income tax withheld; the social contribution only as another kind of taxation.
             "insert into zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, "
             "  imposto_creditado) values (%5, 5, 1, 123.45), (%5, 11, 2, 99.99)")
             .arg(o.id())
             .arg(o.idPropriedadeRural())
             .arg(e.codigo())
             .arg(comLotes.id())
             .arg(nota.sequencial()));

    Lista l(o.id());
    EXPECT_EQ(l.coluna("ID_ACERTO"), (QStringList{QString::number(comLotes.id()), QString::number(semLotes)}));
    // The settlement built without lots is the one marked as a return.
    EXPECT_EQ(l.coluna("DEVOLUCAO"), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    // The stored 99.99 is of taxation kind 2 and is not counted, so the first row shows 0 and not
    // an empty value. The return has no entry invoice and gets 0 for both taxes.
    EXPECT_EQ(l.coluna("VALOR_CSLL"), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(l.coluna("VALOR_IRRF"), (QStringList{QStringLiteral("123.45"), QStringLiteral("0")}));
    // The producer's invoice is tied to the order and not to a settlement, so both rows show the
    // same number.
    EXPECT_EQ(l.coluna("NFP"), (QStringList{QStringLiteral("4711"), QStringLiteral("4711")}));
    // valor() reads the current row, which after opening is the first one: the settlement with
    // lots and an entry invoice.
    EXPECT_EQ(l.valor("Empresa"), QString::number(e.codigo()));
    EXPECT_EQ(l.valor("NOTA_ENTRADA"), QString::number(nota.sequencial()));
    EXPECT_EQ(l.valor("PROPRIETARIO"), QStringLiteral("Pecuarista de Teste"));
    EXPECT_EQ(l.valor("DESCRICAO"), QStringLiteral("Fazenda de Teste"));
    EXPECT_EQ(l.valor("UF"), QStringLiteral("MS"));
    // The column holds 500 characters and the list delivers the first 400 of them.
    EXPECT_EQ(l.valor("DOCUMENTO_ICMS").size(), 400);
    EXPECT_EQ(l.valor("Valor Total"), l.valor("VALOR_LIQUIDO"));
    // The money as the list shows it, the Funrural rate to four decimals.
    EXPECT_EQ(l.w->MainTable->fieldByName(QStringLiteral("VALOR_IRRF")).displayText(), QStringLiteral("123,45"));
    EXPECT_EQ(l.w->MainTable->fieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).displayText(), QStringLiteral("1,5000"));
    // The parameters of the first row's company.
    ASSERT_FALSE(l.w->Q_Parametros->isEmpty());
    EXPECT_EQ(l.w->Q_Parametros->fieldByName(QStringLiteral("EMPENHO_TRANSFERENCIA")).asString(),
              QStringLiteral("4242"));
    EXPECT_TRUE(l.w->B_Altera->isEnabled());

    // These rows were inserted by plain SQL, so no builder removes them. They go while the entry
    // invoice they refer to still exists.
    exec(QStringLiteral("delete from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1")
             .arg(nota.sequencial()));
}

TEST_F(SettlementListTest, DetailShowsTheRowReadOnlyAndOnlyCompletePostedPaymentLines)
{
    // Declared first so that it is destroyed last, after the settlement and the line builders that
    // use its rows.
    Referencias r;
    Empresa e;
    Pecuarista p;
    OrdemCompra o(e, p);
    Acerto a(o);
    const qint64 forma = r.kForma, especie = r.kEspecie, empenho = r.kEmpenho;
    Linhas linha{a};
    // The only one of the five lines that has a payment form, a species and an item and is of
    // status "C". Each line below fails just one of these conditions, so each condition is tested
    // on its own.
    const qint64 completa = linha(forma, especie, empenho, QStringLiteral("1234.5"));
    linha(forma, especie, 0);                                                  // no accounting item
    linha(forma, 0, empenho);                                                  // no species
    linha(0, especie, empenho);                                                // no payment form
    linha(forma, especie, empenho, QStringLiteral("10"), QStringLiteral("R")); // a promissory note

    Lista l(o.id());
    l.detalhe([&](TF_AcertoDetalhe &d) {
        ASSERT_EQ(d.Q_FormaPagamento->recordCount(), 1);
        EXPECT_EQ(d.Q_FormaPagamento->fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO")).asString(),
                  QString::number(completa));
        EXPECT_EQ(d.Q_FormaPagamento->fieldByName(QStringLiteral("DATA")).asString(), QStringLiteral("17/01/2027"));
        // displayText() gives the formatted amount: the 1234.5 stored above appears as 1.234,50.
        EXPECT_EQ(d.Q_FormaPagamento->fieldByName(QStringLiteral("VALOR")).displayText(), QStringLiteral("1.234,50"));
        EXPECT_EQ(d.Q_FormaPagamento->fieldByName(QStringLiteral("Forma Pagamento")).asString(),
                  QStringLiteral("30 DIAS TESTE"));
        EXPECT_EQ(d.Q_FormaPagamento->fieldByName(QStringLiteral("Especie Titulo")).asString(), QStringLiteral("DT"));
        // The header is the list's row, for reading.
        EXPECT_EQ(d.MainTable, l.w->MainTable);
        EXPECT_EQ(d.DBText_Proprietario->text(), QStringLiteral("Pecuarista de Teste"));
        for (platform::controls::DBEdit *c : {d.DBEdit_Data, d.DBEdit_ValorBruto, d.DBEdit_SerieIcms, d.DBEdit_Csll})
            EXPECT_TRUE(c->isReadOnly()) << c->objectName().toStdString();
        EXPECT_TRUE(d.DBMemo_DocumentoIcms->isReadOnly());
        EXPECT_EQ(d.Label_Aliquota->text(), QStringLiteral("2.3"));
        EXPECT_TRUE(d.B_Novo->isHidden());
        // Saving the row stores nothing and asks nothing.
        d.B_Grava->performClick();
        EXPECT_TRUE(l.ui.messages.isEmpty());
    });
}

// A payment line typed into the dialog.
struct LinhaDigitada {
    // The defaults name the rows of Referencias, so a case that saves this line must keep such an
    // object alive. A case overrides just the fields it changes.
    QString forma = QString::number(Referencias::kForma);
    QString especie = QString::number(Referencias::kEspecie);
    QString vencimento = QStringLiteral("17/02/2027");
    QString porcentagem = QStringLiteral("40");
    QString valor = QStringLiteral("4000.00");
    QString empenho = QString::number(Referencias::kEmpenho);
};

// Presses a payment-line button of the detail; `passo` runs while the dialog is shown.
void botao(Lista &l, TF_AcertoDetalhe &, platform::controls::SpeedButton *b,
           const std::function<void(TF_AcertoDetalheItem &)> &passo = {})
{
    // Without `passo` no handler is registered, which suits buttons that only ask a question or
    // are expected to do nothing.
    if (passo)
        l.ui.onModal([passo](QDialog &dlg) {
            passo(static_cast<TF_AcertoDetalheItem &>(dlg));
            return int(ui::mrCancel);
        });
    b->performClick();
}

// Types the line into the dialog and saves it; false when the save was refused.
bool grava(TF_AcertoDetalheItem &dlg, const LinhaDigitada &linha)
{
    // Fills the fields directly and leaves the dialog open, so the caller decides how it closes.
    // The due date is set after the payment form, so the typed date is the one that is saved.
    platform::db::Dataset &q = *dlg.MainTable;
    q.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(linha.forma);
    q.fieldByName(QStringLiteral("DATA")).setValue(linha.vencimento);
    q.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).setValue(linha.especie);
    q.fieldByName(QStringLiteral("PERCENTAGEM")).setValue(linha.porcentagem);
    q.fieldByName(QStringLiteral("VALOR")).setValue(linha.valor);
    q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(linha.empenho);
    try {
        dlg.Grava();
        // Only Abort, raised after the user was shown a message, counts as a refusal. Any other
        // exception leaves this function and fails the case.
        return true;
    } catch (const platform::Abort &) {
        return false;
    }
}

TEST_F(SettlementListTest, PaymentLinesAreAddedChangedAndDeletedThroughTheDialog)
{
    Referencias r;
    Empresa e;
    Pecuarista p;
    OrdemCompra o(e, p);
    Acerto a(o);
    // Puts all stored lines into one text in id order, such as 17/02/2027|40.00|4000.00|973001|C,
    // with a semicolon between lines. coalesce turns the null of an empty set into an empty
    // string.
    auto linhas = [&] {
        return sql(
            QStringLiteral("select coalesce(string_agg(concat_ws('|', to_char(data, 'DD/MM/YYYY'), percentagem, valor, "
                           "  codigo_empenho, situacao_pagamento), ';' order by id_acerto_forma_pagamento), '') "
                           "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                .arg(a.id()));
    };

    Lista l(o.id());
    l.detalhe([&](TF_AcertoDetalhe &d) {
        // The empty braces are the default line. It carries no status, so the C expected in the
        // stored row is set by the dialog.
        botao(l, d, d.SpeedButton1, [](TF_AcertoDetalheItem &dlg) { EXPECT_TRUE(grava(dlg, {})); });
        EXPECT_EQ(linhas(), QStringLiteral("17/02/2027|40.00|4000.00|973001|C"));
        EXPECT_EQ(d.Q_FormaPagamento->recordCount(), 1);
        EXPECT_EQ(d.MainTable->state(), DatasetState::Edit) << "the list's row is back in edit";

        // Only the due date and the amount differ from the first line. The comparison after it
        // sees all lines, so it also shows that the line was changed and not added again.
        botao(l, d, d.SpeedButton5, [](TF_AcertoDetalheItem &dlg) {
            EXPECT_TRUE(grava(dlg, {.vencimento = QStringLiteral("20/02/2027"), .valor = QStringLiteral("4100.50")}));
        });
        EXPECT_EQ(linhas(), QStringLiteral("20/02/2027|40.00|4100.50|973001|C"));

        // A line left without saving is not stored.
        botao(l, d, d.SpeedButton1, [](TF_AcertoDetalheItem &dlg) {
            dlg.MainTable->fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("1"));
        });
        EXPECT_EQ(d.Q_FormaPagamento->recordCount(), 1);

        // Queued before the button is pressed, since the deletion asks its question during the
        // click.
        l.ui.answer(ui::mrYes);
        botao(l, d, d.SpeedButton2);
        EXPECT_EQ(linhas(), QString());
        EXPECT_TRUE(d.Q_FormaPagamento->isEmpty());
        // Nothing left to change: the button and the grid's double click do nothing.
        botao(l, d, d.SpeedButton5);
        d.DBGrid1->onDblClick(d.DBGrid1);
        // Three openings in all: the first new line, the change, and the new line that was
        // abandoned. Neither the deletion nor the two attempts on the empty grid opens the dialog.
        EXPECT_EQ(l.ui.modalWindows.count(QStringLiteral("F_AcertoDetalheItem")), 3);
    });
}

// The item of a ledger account of the settlement's company passes; one of another company only
// without the unified chart of accounts.
TEST_F(SettlementListTest, LedgerAccountOfAnotherCompanyIsRefusedOnlyWithTheUnifiedChart)
{
    Referencias r;
    Empresa e;
    // Owns the ledger account in the cases where it does not belong to the settlement's own
    // company.
    Empresa outra;
    Pecuarista p;
    OrdemCompra o(e, p);
    Acerto a(o);
    // The setting is global, so its value is kept for the end of the case. A null is kept as an
    // empty string, because scalar() returns text.
    const QString antes =
        sql(QStringLiteral("select coalesce(plano_contas_unificado::text, '') from zorva.config_zorva"));
    // Only the first combination is refused: the chart is unified and the account belongs to the
    // other company. Changing either condition alone, as the other two do, lets the line through.
    struct Caso {
        int unificado;
        bool daEmpresa;
        bool gravada;
    } casos[] = {{1, false, false}, {0, false, true}, {1, true, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "unified " << c.unificado << ", own company " << c.daEmpresa);
        // The account number is the item's code, 973001, which ties the typed item to this
        // account; the company it is stored under is what varies between the cases.
        exec(
            QStringLiteral(
                "update zorva.config_zorva set plano_contas_unificado = %1;"
                "insert into zorva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, ativa) "
                "values (97301, %2, %3, 'Compra de gado', 1)")
                .arg(c.unificado)
                .arg(c.daEmpresa ? e.codigo() : outra.codigo())
                .arg(r.kEmpenho));
        // A new list for each case, so its record of messages starts empty and lastMessage()
        // cannot return the refusal of the case before.
        Lista l(o.id());
        l.detalhe([&](TF_AcertoDetalhe &d) {
            botao(l, d, d.SpeedButton1, [&](TF_AcertoDetalheItem &dlg) {
                EXPECT_EQ(grava(dlg, {}), c.gravada);
                EXPECT_EQ(l.ui.lastMessage(), c.gravada ? QString() : QString(kContaContabilInvalidaEmpresa));
                // Guarded because last() needs at least one message, and an accepted line shows
                // none.
                if (!c.gravada) {
                    EXPECT_EQ(l.ui.messages.last().type, platform::ui::MsgType::Error);
                }
            });
        });
        // The database is asked as well, so a refusal that still stored the line would be noticed.
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                          .arg(a.id())),
                  c.gravada ? QStringLiteral("1") : QStringLiteral("0"));
        // Runs at the end of every pass: the next one inserts account 97301 again and expects its
        // own count of lines to start from zero.
        exec(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1;"
                            "delete from zorva_fis.conta_contabil where codigo_conta_contabil = 97301")
                 .arg(a.id()));
    }
    // Puts the kept value back: nullif turns the empty string into null again, and any other text,
    // such as 0, is cast to a number.
    exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = nullif('%1', '')::numeric").arg(antes));
}

} // namespace
