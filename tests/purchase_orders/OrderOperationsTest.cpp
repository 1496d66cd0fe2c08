// Closing and approval operations of the order list, its two small dialogs, and the order
// printout with the approval attachment: what each check refuses and with which message, what
// the close writes, what is stored, and what the printed pages hold.
#include "Builders.h"
#include "TestDatabase.h"
#include "U_AutenticaSenha.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraJustificativaPreco.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "report/Report.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using testing_support::TestDatabase;
using namespace testing_support;
namespace ui = platform::ui;

namespace {

// The fixture holds no data of its own; each test builds its rows and window through Cenario or
// directly, so tests do not depend on each other's state. The library is attached once, before the
// first test of the suite runs.
class OrderOperations : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Values are spliced into the text with arg() rather than bound, and one call may carry several
// statements separated by semicolons. Where a marker such as %1 occurs twice, a single arg() fills
// both places.
void sql(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}
// Reads one value as text. The tests join several columns with || into one string, so a single
// comparison checks them together; an aggregate over no rows is compared with an empty QString.
QString valor(const QString &texto)
{
    return TestDatabase::instance().scalar(texto);
}

// A pending order of today on a line of its own company, and the list shown on that line with
// the order current.
struct Cenario {
    // Declaration order matters, because members are destroyed in reverse: window, scripted ui,
    // payment forms, order, and only then the cattle supplier and company the order was built
    // from. Moving a member changes which of them is torn down first.
    Empresa empresa;
    Pecuarista pecuarista;
    std::unique_ptr<OrdemCompra> ordem;
    std::vector<std::unique_ptr<FormaPagamentoOrdem>> formas;
    // Kept as a member because the constructor inserts the line, abre() selects it and the
    // destructor deletes it.
    qint64 linha = 0;
    ui::ScriptedUi ui;
    std::unique_ptr<TF_OrdemCompra> lista;

    explicit Cenario(const QString &situacao = QStringLiteral("PE"),
                     const QList<ItemOrdemDados> &itens = {ItemOrdemDados{}})
    {
        linha = 910000 + empresa.codigo();
        sql(QStringLiteral("insert into zorva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, "
                           "tipo_processo) values (%1, %2, 'Linha Teste', 1, 'M')")
                .arg(linha)
                .arg(empresa.codigo()));
        // The order starts without lots, and with one default item unless the test passes its own
        // list.
        OrdemCompraDados d;
        d.situacao = situacao;
        d.lotes = {};
        d.itens = itens;
        ordem = std::make_unique<OrdemCompra>(empresa, pecuarista, d);
        // The order is tied to the line in a separate update after it is built, when both ids are
        // known. abre() finds the order only through this line.
        sql(QStringLiteral(
                "update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
                .arg(linha)
                .arg(ordem->id()));
    }
    // The body runs before the members are destroyed, so the order row still exists here and its
    // id can be used for the cleanup.
    ~Cenario()
    {
        // The window goes first, so no open dataset is still showing the rows that are removed
        // next.
        lista.reset();
        // Attachments are found by the order id stored as text, hence the quotes around the first
        // marker. The order's reference to the line is cleared before the line itself is deleted.
        sql(QStringLiteral(
                "delete from zorva_ger.workflow_anexo where chave = '%1';"
                "update zorva_pec.ordem_compra_gado set id_linha_producao = null where id_ordem_compra_gado = %1;"
                "delete from zorva_pcp.linha_producao where id_linha_producao = %2")
                .arg(ordem->id())
                .arg(linha));
    }
    QString id() const { return QString::number(ordem->id()); }

    // Every call builds a new window and destroys the previous one, so a reference returned by an
    // earlier call must not be used afterwards; tests that reopen go through c.lista.
    TF_OrdemCompra &abre()
    {
        lista = ui::make<TF_OrdemCompra>();
        lista->show();
        // The key is set first and the close-up handler is then called by hand, which stands for a
        // user picking the line and closing the drop-down.
        lista->DBLookupComboBox1->setKeyValue(linha);
        lista->DBLookupComboBox1CloseUp(lista->DBLookupComboBox1);
        // The operations under test work on the current row, so the cursor must be on the
        // scenario's order. A failed locate marks the test as failed but still returns the window.
        EXPECT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem->id()));
        return *lista;
    }
    // Adds one payment form due the given number of days from today. The form stays in the vector
    // until the scenario ends, so repeated calls add up: 60 and 39.99 make 99.99 percent.
    void formaPagamento(const QString &porcentagem, const QString &dias = QStringLiteral("0"),
                        const QString &valorParcela = QStringLiteral("0"), const QString &caixa = QStringLiteral("0"))
    {
        formas.push_back(std::make_unique<FormaPagamentoOrdem>(
            *ordem, 1,
            FormaPagamentoOrdemDados{.porcentagem = porcentagem,
                                     .data = QDate::currentDate().addDays(dias.toInt()),
                                     .valorParcela = valorParcela,
                                     .caixaDisponivel = caixa}));
    }
    // Runs an operation; true when it stopped with the silent abort.
    template <class F>
    bool para(F &&operacao)
    {
        // Only the silent abort is turned into a result; other exceptions leave this method and
        // fail the test. The abort says nothing about its reason, so callers also look at the
        // messages recorded by the scripted ui.
        try {
            operacao();
        } catch (const platform::Abort &) {
            return true;
        }
        return false;
    }
};

// Writes the bytes to a temporary file and reads the text that pdftotext prints, with "-" sending
// it to standard output. The tool must be on the path; if it cannot start, the result is empty and
// the text checks fail.
QString textoPdf(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.pdf")));
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    // Closing flushes the buffered bytes, so the external tool reads the complete file.
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {f.fileName(), QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Joins the texts of the pages in page order. Because the result is a list, contains() needs an
// entry equal to the whole text, not a part of it, and indexOf() can compare the position of two
// sections.
QStringList textos(const platform::report::Document &doc)
{
    QStringList t;
    for (const auto &p : doc.pages)
        t << p.texts();
    return t;
}

} // namespace

TEST_F(OrderOperations, PaymentFormsMustReach100PercentAndFitTheDaysCash)
{
    // The total of the forms decides: none gives 0 and 60 + 39.99 gives 99.99, both refused, while
    // 40 + 60 passes. A total of 100.5 passes too, so going over 100 does not stop the close.
    const struct {
        QList<QString> porcentagens;
        bool para;
        QString mensagem;
    } casos[] = {
        {{}, true, QStringLiteral("Percentual informado na Ordem de Compra: 0%!")},
        {{QStringLiteral("60"), QStringLiteral("39.99")},
         true,
         QStringLiteral("Percentual informado na Ordem de Compra: 99,99%!")},
        {{QStringLiteral("40"), QStringLiteral("60")}, false, {}},
        {{QStringLiteral("100.5")}, false, {}},
    };
    for (const auto &caso : casos) {
        // A fresh scenario per case keeps the forms of one case out of the total of the next.
        Cenario c;
        for (const QString &p : caso.porcentagens)
            c.formaPagamento(p);
        TF_OrdemCompra &l = c.abre();
        // A refusal has two parts, the abort and the message, and both are checked; an accepted
        // total must leave no message at all.
        EXPECT_EQ(c.para([&] { l.validaFormaPagamento(c.ordem->id()); }), caso.para) << caso.mensagem.toStdString();
        if (caso.para) {
            ASSERT_EQ(c.ui.messages.size(), 1);
            EXPECT_TRUE(c.ui.lastMessage().startsWith(QStringLiteral(
                "Somente é permitido fazer o fechamento da ordem de compra caso o percentual de pagamento "
                "seja igual a 100%! \r")));
            EXPECT_TRUE(c.ui.lastMessage().endsWith(caso.mensagem)) << c.ui.lastMessage().toStdString();
        } else {
            EXPECT_TRUE(c.ui.messages.isEmpty());
        }
    }

    // An instalment over its day's cash is refused only with the daily limit on.
    for (int limite : {0, 1}) {
        Cenario c;
        // Two halves make 100 percent, so the percentage check passes and only the cash check can
        // refuse.
        c.formaPagamento(QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("100.00"), QStringLiteral("500"));
        c.formaPagamento(QStringLiteral("50"), QStringLiteral("2"), QStringLiteral("12345.60"),
                         QStringLiteral("10000"));
        // The cash row is dated two days ahead to match the due date of the second form. It holds
        // 9876.5 while the form itself carries 10000, so the amount in the message shows which of
        // the two was compared.
        sql(QStringLiteral(
                "update zorva_pec.parametros set ativa_alcada_compra = %1 where codigo_empresa = %2;"
                "insert into zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, "
                "caixa_disponivel) values (nextval('zorva_pec.sq_alcada_compra_diaria'), %2, current_date + 2, "
                "9876.5)")
                .arg(limite)
                .arg(c.empresa.codigo()));
        TF_OrdemCompra &l = c.abre();
        // 12345.60 exceeds 9876.50, yet with the limit off the same data passes without a message.
        // The first form, 100.00 due tomorrow, is not the one reported.
        EXPECT_EQ(c.para([&] { l.validaFormaPagamento(c.ordem->id()); }), limite == 1);
        if (limite == 1)
            EXPECT_EQ(c.ui.lastMessage(),
                      QStringLiteral("Não foi possível fechar a Ordem de Compra, porque o \"Valor da Parcela\" com "
                                     "vencimento %1 excedeu o \"Caixa Disponível\" para esta data na empresa %2!\r"
                                     "Valor Parcela: 12.345,60, Caixa Disponível: 9.876,50")
                          .arg(QDate::currentDate().addDays(2).toString(QStringLiteral("dd/MM/yyyy")))
                          .arg(c.empresa.codigo()));
        else
            EXPECT_TRUE(c.ui.messages.isEmpty());
    }
}

TEST_F(OrderOperations, ClosingAboveTheTableNeedsAJustificationTypedInTheDialog)
{
    ItemOrdemDados acima;
    Cenario c(QStringLiteral("PE"), {acima});
    // Item status AM is what makes this close ask for a justification; the same default item
    // without it closes with no dialog in the within-table test.
    sql(QStringLiteral("update zorva_pec.item_ordem_compra_gado set situacao = 'AM' where id_ordem_compra_gado = %1")
            .arg(c.id()));
    TF_OrdemCompra &l = c.abre();
    // The row is left in edit with an unsaved note, so the check after the refusal can tell
    // whether the close had already posted it.
    l.MainTable->edit();
    l.MainTable->fieldByName(QStringLiteral("OBSERVACAO")).setValue(QStringLiteral("gravada antes"));

    // closed empty with cancel: refused after the row was saved
    c.ui.onModal([](QDialog &d) {
        static_cast<TF_OrdemCompraJustificativaPreco &>(d).bCancelar->performClick();
        return ui::mrCancel;
    });
    EXPECT_TRUE(c.para([&] { l.fecharOrdemCompraGado(); }));
    EXPECT_EQ(c.ui.lastMessage(),
              QStringLiteral("Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços"));
    // The refusal leaves the order pending while the note is already in the database: the post
    // comes before the question and is not undone by the abort.
    EXPECT_EQ(valor(QStringLiteral("select situacao || '/' || observacao from zorva_pec.ordem_compra_gado "
                                   "where id_ordem_compra_gado = ") +
                    c.id()),
              QStringLiteral("PE/gravada antes"));

    // typed and closed with cancel: taken as typed
    c.ui.onModal([](QDialog &d) {
        auto &j = static_cast<TF_OrdemCompraJustificativaPreco &>(d);
        j.MemoJustificativa->setPlainText(QStringLiteral("  Boi de qualidade superior "));
        j.bCancelar->performClick();
        return ui::mrCancel;
    });
    // Called without para(), so an abort here would escape and fail the test.
    l.fecharOrdemCompraGado();
    EXPECT_EQ(l.MainTable->state(), platform::db::DatasetState::Edit);
    // The justification is stored with its outer spaces, two before and one after. PostgreSQL
    // writes a boolean joined to text as true or false, which lets the date check be part of the
    // same string.
    EXPECT_EQ(valor(QStringLiteral("select situacao || '|' || justificativa_acima_tabela || '|' || "
                                   "(data_fechamento = current_date) || '|' || usuario_fechamento "
                                   "from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = ") +
                    c.id()),
              QStringLiteral("FE|  Boi de qualidade superior |true|") + UsuarioBanco());
    // This close ends in FE and leaves no approval history, unlike the automatic approval, which
    // adds a row of type AP.
    EXPECT_EQ(valor(QStringLiteral(
                        "select count(*) from zorva_pec.historico_aprovacao_compra where id_ordem_compra_gado = ") +
                    c.id()),
              QStringLiteral("0"));
}

TEST_F(OrderOperations, ANegotiatedPriceAboveTableAndMarginAsksTheJustificationToo)
{
    Cenario c;
    // The table gives a base of 290 and a negotiation margin of 5, so the highest price that needs
    // no justification is 295.00. The ids come from the company code, as the line id does.
    sql(QStringLiteral(
            "insert into zorva_pec.preco_originacao (id_preco_originacao, codigo_empresa, descricao) values (%1, %3, 'T');"
            "insert into zorva_pec.preco_originacao_item (id_preco_originacao_item, id_preco_originacao, "
            "id_especie_gado, valor_base, valor_margem_negociacao) values (%1, %1, 1, 290, 5);"
            "update zorva_pec.ordem_compra_gado set id_preco_originacao = %1 where id_ordem_compra_gado = %2")
            .arg(800000 + c.empresa.codigo())
            .arg(c.id())
            .arg(c.empresa.codigo()));
    TF_OrdemCompra &l = c.abre();
    // Creates the order's own price row from the table, with the negotiated price starting at the
    // base value. The loop below then changes only that negotiated price.
    l.AtualizaPrecosNegociacao();
    EXPECT_EQ(
        valor(QStringLiteral("select valor_tabela || '/' || valor_negociado from zorva_pec.preco_originacao_item_oc "
                             "where id_ordem_compra_gado = ") +
              c.id()),
        QStringLiteral("290.00/290.00"));
    // The two prices sit on either side of the limit: 290 + 5 = 295.00 is still within it, and one
    // cent more opens the dialog.
    for (const char *negociado : {"295.00", "295.01"}) {
        // The first pass closes the order, so its status is set back to PE before each close.
        sql(QStringLiteral(
                "update zorva_pec.preco_originacao_item_oc set valor_negociado = %1 where id_ordem_compra_gado = %2;"
                "update zorva_pec.ordem_compra_gado set situacao = 'PE' where id_ordem_compra_gado = %2")
                .arg(QLatin1String(negociado), c.id()));
        // Reopening loads the changed rows and destroys the earlier window, so from here on the
        // list is reached through c.lista instead of the reference taken above.
        c.abre();
        // Clears what the previous pass recorded, so the window count below belongs to this price
        // alone.
        c.ui.clear();
        c.ui.onModal([](QDialog &d) {
            static_cast<TF_OrdemCompraJustificativaPreco &>(d).MemoJustificativa->setPlainText(QStringLiteral("x"));
            return ui::mrOk;
        });
        c.lista->fecharOrdemCompraGado();
        EXPECT_EQ(c.ui.modalWindows.size(), QLatin1String(negociado) == QLatin1String("295.01") ? 1 : 0) << negociado;
    }
    // The scenario's destructor does not know these price rows, so the test removes them itself
    // while the order still exists.
    sql(QStringLiteral("delete from zorva_pec.preco_originacao_item_oc where id_ordem_compra_gado = %2;"
                       "delete from zorva_pec.preco_originacao where id_preco_originacao = %1")
            .arg(800000 + c.empresa.codigo())
            .arg(c.id()));
}

TEST_F(OrderOperations, WithinTableTheCompanyMayApproveAtOnceWithAHistoryRow)
{
    for (bool automatica : {false, true}) {
        Cenario c;
        // Both settings are switched on together for the automatic case; without them the same
        // close stops at FE.
        if (automatica)
            sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set validar_cota_oc = 2, "
                               "aprovacao_preco_acima_wf = 1 where codigo_empresa = %1")
                    .arg(c.empresa.codigo()));
        TF_OrdemCompra &l = c.abre();
        l.fecharOrdemCompraGado();
        EXPECT_TRUE(c.ui.modalWindows.isEmpty());
        // Automatic approval goes straight to AP and leaves the closing date empty, whereas a
        // plain close writes FE with the date.
        EXPECT_EQ(valor(QStringLiteral("select situacao || '/' || (data_fechamento is not null) from "
                                       "zorva_pec.ordem_compra_gado where id_ordem_compra_gado = ") +
                        c.id()),
                  automatica ? QStringLiteral("AP/false") : QStringLiteral("FE/true"));
        // The description is read from the list that is already open, so the new status must show
        // there without the test reopening it.
        EXPECT_EQ(l.MainTable->fieldByName(QStringLiteral("Descrição Situação")).asString(),
                  automatica ? QStringLiteral("Aprovada") : QStringLiteral("Fechada"));
        EXPECT_EQ(valor(QStringLiteral("select string_agg(tipo, ',') from zorva_pec.historico_aprovacao_compra "
                                       "where id_ordem_compra_gado = ") +
                        c.id()),
                  automatica ? QStringLiteral("AP") : QString());
        // the contradiction of automatic approval without order approval
        EXPECT_EQ(l.validarParametrizacaoAprovacaoPrecoAcimaTabela(), !automatica);
    }
}

TEST_F(OrderOperations, MayTheOrderStillBeChanged)
{
    // An approved order is refused unless inclusion is enabled or a modification id such as 5 is
    // set. A received order is refused only when the receipt flag is passed and inclusion is off.
    // A cancelled order stays refused even with inclusion enabled.
    const struct {
        const char *situacao;
        int modificacao;
        bool inclui, recebimento, resultado;
        const char *mensagem;
    } casos[] = {
        {"PE", 0, false, true, true, nullptr},
        {"FE", 0, false, true, true, nullptr},
        {"AP", 0, false, false, false, "Esta Ordem de Compra está Aprovada!"},
        {"AP", 0, true, false, true, nullptr},
        {"AP", 5, false, false, true, nullptr},
        {"CA", 0, true, false, false, "Esta Ordem de Compra está Cancelada!"},
        {"AC", 0, false, false, false, "Esta Ordem de Compra está Calculada!"},
        {"RE", 0, false, true, false, "Esta Ordem de Compra não pode ser alterada pois já foi recebida!"},
        {"RE", 0, false, false, true, nullptr},
        {"RE", 0, true, true, true, nullptr},
    };
    Cenario c;
    TF_OrdemCompra &l = c.abre();
    for (const auto &caso : casos) {
        // The status changes behind the open list and the test does not refresh it, so the check
        // has to work from the stored row to give the expected answers.
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set situacao = '%1', id_modifica_oc = %2 "
                           "where id_ordem_compra_gado = %3")
                .arg(QLatin1String(caso.situacao))
                .arg(caso.modificacao)
                .arg(c.id()));
        const bool inclui = caso.inclui;
        // The flag is captured by value because the callback stays in the window after this loop
        // pass has ended.
        l.habilitaBotaoInclui = [inclui] { return inclui; };
        c.ui.clear();
        EXPECT_EQ(l.VerificaSituacao(caso.recebimento), caso.resultado) << caso.situacao;
        if (caso.mensagem) {
            ASSERT_EQ(c.ui.messages.size(), 1) << caso.situacao;
            EXPECT_EQ(c.ui.messages[0].text,
                      QStringLiteral("ATENÇÃO! Operação não permitida! ") + QString::fromUtf8(caso.mensagem));
            EXPECT_EQ(c.ui.messages[0].caption, QStringLiteral("Atenção"));
            // The mask 0xF0 keeps only the icon bits of the message box flags, so the choice of
            // buttons does not affect the comparison.
            EXPECT_EQ(c.ui.messages[0].flags & 0xF0, int(ui::MB_ICONWARNING));
        } else {
            EXPECT_TRUE(c.ui.messages.isEmpty()) << caso.situacao;
        }
    }
}

TEST_F(OrderOperations, AFinishedTransportPlanKeepsAClosedOrderClosed)
{
    Cenario c(QStringLiteral("FE"));
    TF_OrdemCompra &l = c.abre();
    // A transport plan without an end date does not block reopening; setting data_encerramento
    // below is the only change between the two answers.
    sql(QStringLiteral("insert into zorva_pec.transporte_animal (id_transporte_animal, id_ordem_compra_gado) "
                       "values (nextval('zorva_pec.sq_transporte_animal'), %1)")
            .arg(c.id()));
    EXPECT_TRUE(l.ValidaPlanejamentos());
    sql(QStringLiteral(
            "update zorva_pec.transporte_animal set data_encerramento = current_date where id_ordem_compra_gado = %1")
            .arg(c.id()));
    EXPECT_FALSE(l.ValidaPlanejamentos());
    EXPECT_TRUE(
        c.ui.lastMessage().startsWith(QStringLiteral("ATENÇÃO: Não será possível reabrir esta ordem de compra")));
}

TEST_F(OrderOperations, TheApprovalAttachmentAndTheNegotiationDocumentAreStoredAsReadablePdfs)
{
    Cenario c;
    TF_OrdemCompra &l = c.abre();
    // order approval off: nothing stored
    l.gerarAnexoParaAprovacao();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from zorva_ger.workflow_anexo where chave = '%1'").arg(c.id())),
              QStringLiteral("0"));
    sql(QStringLiteral("update zorva_pec.parametros set aprovacao_ordem_compra = 1 where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    // Called twice on purpose: the count of 1 below shows that a repeated call does not add a
    // second attachment for the order.
    l.gerarAnexoParaAprovacao();
    l.gerarAnexoParaAprovacao();
    // min() is needed because the columns stand next to count(*) without grouping; with a single
    // row it returns that row's own value.
    EXPECT_EQ(valor(QStringLiteral("select count(*) || '|' || min(nome_anexo) || '|' || min(id_tabela_base) || '|' || "
                                   "min(usuario_criacao) from zorva_ger.workflow_anexo where chave = '%1'")
                        .arg(c.id())),
              QStringLiteral("1|OC_MATERIA_PRIMA%1|8|").arg(c.id()) + UsuarioBanco());
    // The document is binary, so it is read as bytes through a query of its own instead of the
    // text helper.
    platform::db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select anexo from zorva_ger.workflow_anexo where chave = :C"));
    q.paramByName(QStringLiteral("C")).setValue(c.id());
    q.open();
    const QByteArray anexo = q.fieldByName(QStringLiteral("ANEXO")).asBytes();
    // A PDF begins with the signature %PDF; the extracted text then shows that the stored bytes
    // also open as a document.
    EXPECT_TRUE(anexo.startsWith("%PDF"));
    EXPECT_TRUE(textoPdf(anexo).contains(QStringLiteral("Ordem de Compra Nº ") + c.id()));

    l.gravaPDFOrdemCompra(c.ordem->id());
    // The query is closed before its text is replaced. The new text uses the same parameter name
    // and the value is not set again, so the test relies on the order id being kept.
    q.close();
    q.setSql(QStringLiteral("select pdf_aceite_negociacao_m_futuro from zorva_pec.ordem_compra_gado "
                            "where id_ordem_compra_gado = :C"));
    q.open();
    const QString texto = textoPdf(q.fieldByName(QStringLiteral("PDF_ACEITE_NEGOCIACAO_M_FUTURO")).asBytes());
    EXPECT_TRUE(texto.contains(QStringLiteral("Ordem de Compra ") + c.id())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Pecuarista de Teste")));
}

TEST_F(OrderOperations, ThePrintoutShowsTheOrderItsItemsTotalsAdvancesAndTheAcceptanceTerm)
{
    ItemOrdemDados boi, vaca;
    vaca.especie = 2;
    vaca.quantidade = 10;
    vaca.pesoMedio = QStringLiteral("15.0000");
    vaca.valorArroba = QStringLiteral("280.000000");
    Cenario c(QStringLiteral("PE"), {boi, vaca});
    sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set termo_de_aceite = 'Termo de aceite de teste' "
                       "where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    TF_OrdemCompra &l = c.abre();
    // Opens the report's queries for this order; the test does so before generating, because the
    // pages are filled from them.
    l.AbreConsultasRelatorio(c.ordem->id());
    QStringList t = textos(l.ppReport1->generate());
    EXPECT_TRUE(t.contains(QStringLiteral("Ordem de Compra ") + c.id()));
    EXPECT_TRUE(t.contains(QStringLiteral("Frigorífico de Teste Ltda")));
    EXPECT_TRUE(t.contains(QStringLiteral("11.222.333/0001-81"))) << t.join(u'|').toStdString();
    // The supplier's entity number is printed with leading zeros to eight digits, so 123 would
    // appear as 00000123.
    EXPECT_TRUE(t.contains(QStringLiteral("%1").arg(c.pecuarista.idEntidade(), 8, 10, QLatin1Char('0'))));
    EXPECT_TRUE(t.contains(QStringLiteral("111.000,00"))); // 20 x 18.5 x 300
    EXPECT_TRUE(t.contains(QStringLiteral("42.000,00")));  // 10 x 15 x 280
    // The sum of the two item amounts, 111,000.00 + 42,000.00, in Brazilian number format.
    EXPECT_TRUE(t.contains(QStringLiteral("153.000,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Totais")));
    EXPECT_TRUE(t.contains(QStringLiteral("Termo de aceite de teste")));
    EXPECT_TRUE(t.contains(QStringLiteral("MORLENTA Software")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página 1 de 1")));
    // Without advances the section title is left out altogether; the rows inserted next make it
    // appear.
    EXPECT_FALSE(t.contains(QStringLiteral("Adiantamentos")));

    // The bank may already exist from another run, so its insert gives way on conflict. The two
    // advances add up to 1500.25 + 499.75 = 2000.00, the total expected below.
    sql(QStringLiteral(
            "insert into zorva_fin.banco (codigo_banco, nome) values (9748, 'Banco de Teste') on conflict do nothing;"
            "insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado, "
            "data_pagamento, valor, tipo, favorecido, codigo_banco, agencia, conta_corrente) values "
            "(nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, current_date, 1500.25, 'FRETE', 'Favorecido A', "
            "9748, '0001', '123-4'), (nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, current_date, 499.75, "
            "'GTA', 'Favorecido B', 9748, '0001', '123-4')")
            .arg(c.id()));
    // The queries are not reopened by the test, so the new advances have to be picked up during
    // generation.
    t = textos(l.ppReport1->generate());
    EXPECT_TRUE(t.contains(QStringLiteral("Adiantamentos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Favorecido B")));
    EXPECT_TRUE(t.contains(QStringLiteral("2.000,00"))) << t.join(u'|').toStdString();
    // Advances are printed before the acceptance term. A missing title would give index -1 and
    // satisfy this comparison, so the check for its presence above is needed as well.
    EXPECT_LT(t.indexOf(QStringLiteral("Adiantamentos")), t.indexOf(QStringLiteral("Termo de aceite de teste")));

    // the approval attachment: justification only when there is one, payment forms with "0.00 %"
    c.formaPagamento(QStringLiteral("100"));
    // The queries are opened again after the payment form is added, so the attachment is generated
    // from the order's current rows.
    l.AbreConsultasRelatorio(c.ordem->id());
    t = textos(l.ppReportAnexo->generate());
    EXPECT_TRUE(t.contains(QStringLiteral("Ordem de Compra Nº ") + c.id()));
    EXPECT_FALSE(t.contains(QStringLiteral("Justificativa Negociação Acima da Tolerância da Tabela de Preços")));
    EXPECT_FALSE(t.contains(QStringLiteral("KM Total:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Formas de Pagamento")));
    EXPECT_TRUE(t.contains(QStringLiteral("100,00 %")));
    EXPECT_TRUE(t.contains(QStringLiteral("Morlenta SOFTWARE")));
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set justificativa_acima_tabela = 'Acima por qualidade' "
                       "where id_ordem_compra_gado = %1")
            .arg(c.id()));
    // Opened again for the same reason: the justification was written directly to the database
    // after the previous opening.
    l.AbreConsultasRelatorio(c.ordem->id());
    t = textos(l.ppReportAnexo->generate());
    EXPECT_TRUE(t.contains(QStringLiteral("Justificativa Negociação Acima da Tolerância da Tabela de Preços")));
    EXPECT_TRUE(t.contains(QStringLiteral("Acima por qualidade")));
    l.FechaConsultasRelatorio();
}

TEST_F(OrderOperations, PrintShowsTheCurrentOrderInTheViewerAndClosesTheQueries)
{
    Cenario c;
    TF_OrdemCompra &l = c.abre();
    // The viewer is modal, so a scripted answer must be ready before the button is clicked; this
    // one simply closes it.
    c.ui.onModal([](QDialog &) { return ui::mrCancel; });
    l.B_Print->performClick();
    EXPECT_EQ(c.ui.modalWindows, QStringList{QStringLiteral("F_Preview")});
    // Both queries must be closed once the viewer returns, so printing leaves no report data open
    // in the list window.
    EXPECT_FALSE(l.Q_Relatorio->active());
    EXPECT_FALSE(l.Q_RelatorioAdiantamento->active());
}

TEST_F(OrderOperations, PasswordDialogConfirmsOnlyATypedPasswordAndHandsItBackUntrimmed)
{
    // There is no scenario here, as the dialog needs no order; a scripted ui alone records the
    // messages, and it is created before the dialog.
    ui::ScriptedUi u;
    auto d = ui::make<TF_AutenticaSenha>();
    d->show();
    EXPECT_FALSE(d->edtEmail->isEnabled());
    EXPECT_EQ(d->edtSenha->echoMode(), QLineEdit::Password);
    // Fixes the order of the buttons on the toolbar: the exit button comes after the confirm
    // button.
    EXPECT_GT(d->ToolBar1->indexOf(d->B_Sair), d->ToolBar1->indexOf(d->B_Confirma));
    // Three spaces count as no password for the check, yet a real password keeps its outer spaces,
    // as the second attempt shows.
    d->edtSenha->setText(QStringLiteral("   "));
    d->B_Confirma->performClick();
    EXPECT_FALSE(d->Autenticou);
    EXPECT_EQ(u.lastMessage(), QStringLiteral("Informe a senha e confirme!"));
    d->edtSenha->setText(QStringLiteral(" s3nha "));
    d->B_Confirma->performClick();
    EXPECT_TRUE(d->Autenticou);
    EXPECT_EQ(d->edtSenha->text(), QStringLiteral(" s3nha "));

    auto cancelado = ui::make<TF_AutenticaSenha>();
    cancelado->show();
    // Set to true beforehand, so the final check shows that leaving resets the flag rather than
    // that it merely began as false. The typed password makes no difference to that.
    cancelado->Autenticou = true;
    cancelado->edtSenha->setText(QStringLiteral("digitada"));
    cancelado->B_Sair->performClick();
    EXPECT_FALSE(cancelado->Autenticou);
}
