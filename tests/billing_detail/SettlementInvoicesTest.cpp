// The fiscal documents of a settlement in the settlement form: the invoice grid with its seven
// kinds of row and their colours, the removal of return invoices, the checks of the category and
// payment means, and what the form opens: the order's detail, the shortcuts, its work rows.
#include "PapelLogin.h"
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_FaturamentoEntradaAtalhos.h"
#include "U_LoginFaturamento.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace settlement_test;
using namespace testing_support;
using platform::controls::CellStyle;
namespace ui = platform::ui;

namespace {

// Login that the shortcuts test types into the login dialog. The suite setup creates it as a
// database role, so the name and the password must come from these two constants in both places.
const QString kUsuario = QStringLiteral("permissao_acerto");
const QString kSenha = QStringLiteral("Curral.Norte4");

// Shared base of the tests below. The setup runs once for the suite, not once per test: it first
// prepares the suite and then creates the login role, so tests must not alter that role.
// Everything else is built afresh inside each test.
class SettlementInvoicesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preparaSuite();
        testing_support::criaPapelLogin(kUsuario, kSenha);
    }
};

void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// Runs a statement that yields one value, such as a select of nextval or an insert with a
// returning clause, and reads it as a number. Text that is not a number, an empty result included,
// becomes 0, which these tests use for "no such record".
qint64 id(const QString &texto)
{
    return sql(texto).toLongLong();
}

// An outgoing invoice (and its NF-e record when `nfe` is not empty).
qint64 notaSaida(int empresa, const QString &situacao, const QString &nfe = {})
{
    // 0 stands for an invoice without NF-e and later becomes a null link. The offset of 900000
    // differs from the 700000 that the removal test adds for the NF-e of entry invoices.
    const qint64 idNfe = nfe.isEmpty() ? 0 : id(QStringLiteral("select nextval('zorva_mat.sq_nota_entrada') + 900000"));
    if (idNfe)
        exec(QStringLiteral("insert into zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao, emitente) "
                            "values (%1, '%2', 1, 0)")
                 .arg(idNfe)
                 .arg(nfe));
    // The aggregate select yields one row even on an empty table, so the insert always has a
    // source row. With no invoices the sequential is 0 + 1 = 1 and the number 300; with a highest
    // sequential of 4 they are 5 and 304. The number is therefore not the sequential, and tests
    // that need it must read it back.
    return id(QStringLiteral("insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, "
                             "  especie, data_emissao, data_saida, valor_total, situacao, id_nota_fiscal) "
                             "select coalesce(max(sequencial_nota_saida), 0) + 1, %1, 300 + coalesce(max(sequencial_nota_saida), 0), "
                             "  '2', 'NFe', date '2026-01-08', date '2026-01-08', 250, '%2', %3 "
                             "  from zorva_mat.nota_saida returning sequencial_nota_saida")
                  .arg(empresa)
                  .arg(situacao)
                  .arg(idNfe ? QString::number(idNfe) : QStringLiteral("null")));
}

// An entry invoice of the order outside the settlement's own, the complement of an invoice number
// of series 1 when one is given.
std::unique_ptr<NotaEntradaAvulsa> notaAvulsa(const Empresa &empresa, const Pecuarista &fornecedor,
                                              const OrdemCompra &ordem, const QString &situacao,
                                              const QString &usoInterno = {}, qint64 complementa = 0)
{
    // The amount, date and missing taxes are fixed because the callers vary only the situation,
    // the internal use and the complement. A complement number of 0 means the invoice complements
    // nothing, and then the series stays empty too. The caller owns the result and keeps it for as
    // long as it uses the invoice.
    return std::make_unique<NotaEntradaAvulsa>(
        empresa, fornecedor,
        NotaEntradaAvulsaDados{.situacao = situacao,
                               .valorTotal = QStringLiteral("120"),
                               .emissao = QDate(2026, 1, 9),
                               .comTributacao = false,
                               .ordemCompra = ordem.id(),
                               .usoInterno = usoInterno,
                               .notaComplemento = complementa,
                               .serieComplemento = complementa ? QStringLiteral("1") : QString()});
}

// Removes what the tests insert directly for an order. The rows listing cancelled invoices go
// before the outgoing invoices they name, and the taxes and service items go last, because they
// are found by no longer having an invoice. The invoices are selected by company, so a test needs
// a company of its own, and the order must still exist when this runs.
void limpa(const OrdemCompra &ordem)
{
    exec(QStringLiteral("delete from zorva_pec.acerto_nota_cancelada where id_acerto in "
                        "  (select id_acerto from zorva_pec.acerto where id_ordem_compra_gado = %1);"
                        "delete from zorva_mat.nota_saida where codigo_empresa = %2;"
                        "delete from zorva_fis.tributacao_saida where sequencial_nota_saida not in "
                        "  (select sequencial_nota_saida from zorva_mat.nota_saida);"
                        "delete from zorva_mat.item_nota_servico where sequencial_nota_saida not in "
                        "  (select sequencial_nota_saida from zorva_mat.nota_saida)")
             .arg(ordem.id())
             .arg(ordem.codigoEmpresa()));
}

// The grid's rows as "type/kind/situation".
QStringList linhas(platform::db::Query &q)
{
    // Joins three columns of each row in the query's own order, so a comparison with a fixed list
    // checks the kinds, the sorting and the number of rows at once. An empty query gives an empty
    // list.
    QStringList r;
    for (int i = 0; i < q.recordCount(); ++i) {
        auto v = [&](const char *c) { return q.valueAt(i, q.fieldByName(QString::fromLatin1(c))).toString(); };
        r << v("ENTRADASAIDA") + u'/' + v("TIPO_NOTA") + u'/' + v("SITUACAO");
    }
    return r;
}

// Uses two settlements of one order. The first gathers a linked invoice, two return invoices, two
// cancelled ones and a complement; the second has just an unlinked, cancelled invoice. Moving the
// settlement query from one to the other must change the rows of the invoice grid.
TEST_F(SettlementInvoicesTest, InvoiceGridListsEveryKindOfDocumentInItsColour)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    Acerto acerto(ordem), proprio(ordem);
    // Declared after the order and the settlements, so it runs before they are destroyed and can
    // still ask the order for its id and company.
    auto fim = qScopeGuard([&] { limpa(ordem); });
    const auto notaLigada = notaEntrada(acerto.id());
    const qint64 ligada = notaLigada->sequencial();
    const auto notaPropria = notaEntrada(proprio.id(), {.vinculada = false, .situacaoNfe = QStringLiteral("C")});
    const qint64 saida = notaSaida(empresa.codigo(), QStringLiteral("I"));
    const qint64 saidaCancelada = notaSaida(empresa.codigo(), QStringLiteral("C"));
    const auto devolucao = notaAvulsa(empresa, pecuarista, ordem, QStringLiteral("R"));
    const qint64 entradaDevolucao = devolucao->sequencial();
    const auto cancelada = notaAvulsa(empresa, pecuarista, ordem, QStringLiteral("C"));
    const qint64 entradaCancelada = cancelada->sequencial();
    // 7000 plus the settlement's id is the number of the settlement's own invoice, as the check of
    // the NOTA column below shows. Naming that number, with series 1, is what ties this separate
    // invoice to the settlement as its complement.
    const auto complemento = notaAvulsa(empresa, pecuarista, ordem, QStringLiteral("F"), {}, 7000 + acerto.id());
    // Links the four invoices to the first settlement: the two returns through its own columns,
    // the two cancelled ones through rows of their own. Those rows take their keys from the
    // settlement's id, the second with 1000000 added, so that they do not collide.
    exec(QStringLiteral("update zorva_pec.acerto set seq_nota_saida_devolucao = %2, seq_nota_entrada_devolucao = %3 "
                        " where id_acerto = %1;"
                        "insert into zorva_pec.acerto_nota_cancelada (id_acerto_nota_cancelada, id_acerto, seq_nota_saida) "
                        "  values (%1, %1, %4);"
                        "insert into zorva_pec.acerto_nota_cancelada (id_acerto_nota_cancelada, id_acerto, sequencial_nota_entrada) "
                        "  values (%1 + 1000000, %1, %5)")
             .arg(acerto.id())
             .arg(saida)
             .arg(entradaDevolucao)
             .arg(saidaCancelada)
             .arg(entradaCancelada));

    Detalhe d(empresa.codigo(), ordem.id());
    ASSERT_TRUE(d.w->Q_Acerto->locate(QStringLiteral("ID_ACERTO"), acerto.id()));
    platform::db::Query &q = *d.w->Q_ExibeNF;
    // The letters are the grid's, not the stored ones. The printed outgoing return, stored as I,
    // shows A, and the denied entry return, stored as R, shows G. The invoices in the cancelled
    // list show X although they are stored as C. The settlement's invoice is the fourth row, index
    // 3, and its complement comes last.
    EXPECT_EQ(linhas(q), (QStringList{"S/D/A", "S/D/X", "E/D/G", "E/F/A", "E/F/X", "E/C/A"}));
    // Own documents carry their situation text and emission form; the creation of the NF-e.
    const int nfe = 3;
    EXPECT_EQ(q.valueAt(0, q.fieldByName(QStringLiteral("EMITENTE"))).toString(), QStringLiteral("Próprio"));
    EXPECT_EQ(q.valueAt(0, q.fieldByName(QStringLiteral("DESC_SITUCAO"))).toString(), QStringLiteral("Impressa"));
    EXPECT_EQ(q.valueAt(nfe, q.fieldByName(QStringLiteral("DESC_SITUCAO"))).toString(), QStringLiteral("Autorizada"));
    EXPECT_EQ(q.valueAt(nfe, q.fieldByName(QStringLiteral("DESCRICAO_FORMA_EMISSAO"))).toString(), QStringLiteral("Normal"));
    EXPECT_EQ(q.valueAt(nfe, q.fieldByName(QStringLiteral("CRIACAO"))).toString(), QStringLiteral("faturista 06/01/2026 10:30"));
    EXPECT_EQ(q.valueAt(nfe, q.fieldByName(QStringLiteral("NOTA"))).toLongLong(), 7000 + acerto.id());
    EXPECT_EQ(q.valueAt(nfe, q.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))).toLongLong(), 9101);
    Q_UNUSED(ligada);

    // Colours by the legend: 'A' issued, 'C' cancelled, any other letter not issued.
    const platform::controls::DBGridColumn &coluna = *d.w->DBGridDevolucoes->columns().first();
    // Calls the drawing handler directly with a fresh style for each row, so no colour can carry
    // over from the row before. It reads the grid's current rows, and the same lambda therefore
    // serves for both settlements.
    auto cor = [&](int linha) {
        CellStyle s;
        d.w->DBGridDevolucoesDrawColumnCell(linha, coluna, s);
        return s.foreground;
    };
    EXPECT_EQ(d.w->lblEmitidas->text(), QStringLiteral("* Emitidas"));
    EXPECT_EQ(cor(0), QColor(0, 128, 0));
    EXPECT_EQ(cor(1), QColor(0, 0, 0));
    EXPECT_EQ(cor(2), QColor(0, 0, 0));

    // The settlement whose invoice has no link: its own invoice, cancelled.
    ASSERT_TRUE(d.w->Q_Acerto->locate(QStringLiteral("ID_ACERTO"), proprio.id()));
    // Here the cancelled NF-e of the settlement's own invoice gives C and so red, unlike the X of
    // the cancelled list, which is drawn in black.
    EXPECT_EQ(linhas(q), QStringList{"E/F/C"});
    EXPECT_EQ(cor(0), QColor(255, 0, 0));
}

TEST_F(SettlementInvoicesTest, DocumentNumbersTakeTheCompanysMaskInCountry5860)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    Acerto acerto(ordem);
    const auto notaAcerto = notaEntrada(acerto.id());
    // The mask is stored before either pass, so the company has one under both countries and only
    // the country code can decide whether it is used.
    exec(QStringLiteral("insert into zorva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento) "
                        "values (%1, '000-000000')")
             .arg(empresa.codigo()));
    // The country is set without a condition, in a configuration that does not belong to the
    // test's company. Left in place it would reach the tests that follow, so the guard restores
    // null even when the test ends early.
    auto fim = qScopeGuard([&] {
        exec(QStringLiteral("update zorva.config_zorva set codigo_pais_empresa = null;"
                            "delete from zorva_mat.nota_entrada_parametros where codigo_empresa = %1")
                 .arg(empresa.codigo()));
    });
    for (const int pais : {1058, 5860}) {
        SCOPED_TRACE(pais);
        exec(QStringLiteral("update zorva.config_zorva set codigo_pais_empresa = %1").arg(pais));
        // The form is built anew in each pass, after the country is stored, so that it opens under
        // that setting. With 1058 the number has no display format; with 5860 it takes the mask.
        // The format of the total is the same in both.
        Detalhe d(empresa.codigo(), ordem.id());
        const platform::db::Field &nota = d.w->Q_ExibeNF->fieldByName(QStringLiteral("NOTA"));
        EXPECT_EQ(nota.displayFormat(), pais == 5860 ? QStringLiteral("000-000000") : QString());
        EXPECT_EQ(d.w->Q_ExibeNF->fieldByName(QStringLiteral("VALOR_TOTAL")).displayFormat(), QStringLiteral("##,###,##0.00"));
    }
}

TEST_F(SettlementInvoicesTest, ReturnInvoicesAreRemovedUnlessPrinted)
{
    // One removal attempt. The letters in the last field are compared as text with a string built
    // in the order S, then E, so a case that keeps both invoices must say "SE".
    struct Caso {
        const char *nome;
        QString saida, saidaNfe, entrada, entradaNfe; // situations; empty: no such invoice
        QString mensagem;                             // the refusal, empty when removed
        QString fica;                                 // which invoices remain ("S", "E", "SE", "")
    };
    // This is the one refusal with a placeholder, which takes the number of the outgoing invoice;
    // the check of the message relies on that.
    const QString impressaGrade = QStringLiteral("A NF de Devolução (%1) já foi impressa, portanto não pode ser excluída.\r"
                                                 "Caso deseje excluí-la, por favor cancele-a primeiro");
    // The outgoing invoice is dealt with first. When it is printed, the removal stops and the
    // typed entry invoice stays as well, hence "SE". When only the entry invoice is printed, the
    // outgoing one is already gone by the time of the refusal, and it stays gone, hence "E".
    // Cancelled and denied invoices are kept and only lose their link to the settlement.
    const Caso casos[] = {
        {"authorised outgoing", "D", "A", "", "", impressaGrade, "S"},
        {"printed outgoing", "I", "D", "N", "", "Atenção! A Nota de Devolução (Saída) está impressa, portanto não poderá ser "
                                                 "excluída!.\rPara prosseguir, cancele e depois exclua a Nota de Devolução "
                                                 "(Saída) do Acerto.",
         "SE"},
        {"printed entry", "D", "", "F", "D", "Atenção! A Nota de Devolução (Entrada) está impressa, portanto não pode ser "
                                             "excluída!.\rPara prosseguir, cancele e depois exclua a Nota de Devolução "
                                             "(Entrada) do Acerto.",
         "E"},
        {"cancelled and denied: unlinked only", "C", "", "R", "", "", "SE"},
        {"typed ones: deleted", "D", "", "N", "", "", ""},
        {"none", "", "", "", "", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Empresa empresa;
        Pecuarista pecuarista;
        OrdemCompra ordem(empresa, pecuarista);
        auto fim = qScopeGuard([&] { limpa(ordem); });
        notaProdutor(ordem);
        Acerto acerto(ordem);
        const qint64 saida = c.saida.isEmpty() ? 0 : notaSaida(empresa.codigo(), c.saida, c.saidaNfe);
        qint64 entrada = 0;
        std::unique_ptr<NotaEntradaAvulsa> devolucao;
        if (!c.entrada.isEmpty()) {
            // printed when its internal use says so
            devolucao =
                notaAvulsa(empresa, pecuarista, ordem,
                           c.entrada == QLatin1String("F") && !c.entradaNfe.isEmpty() ? QStringLiteral("F") : c.entrada,
                           c.entradaNfe.isEmpty() ? QString() : QStringLiteral("I"));
            entrada = devolucao->sequencial();
            // The NF-e takes the entry invoice's sequential plus 700000 as its key, so sequential
            // 12 gets 700012. The record is inserted first and then linked, both in one call.
            if (!c.entradaNfe.isEmpty())
                exec(QStringLiteral("insert into zorva_nfe.nota_fiscal (id_nota_fiscal, situacao) values (%1 + 700000, '%2');"
                                    "update zorva_mat.nota_entrada set id_nota_fiscal = %1 + 700000 where sequencial_nota_entrada = %1")
                         .arg(entrada)
                         .arg(c.entradaNfe));
            // The entry invoice is created without taxes, so this row is what the later check
            // looks for once the invoice has been removed.
            exec(QStringLiteral("insert into zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao) "
                                "values (%1, 1, 1)")
                     .arg(entrada));
        }
        if (saida)
            exec(QStringLiteral("insert into zorva_fis.tributacao_saida (sequencial_nota_saida, tipo_imposto) values (%1, 1);"
                                "insert into zorva_mat.item_nota_servico (sequencial_item_nota_servico, sequencial_nota_saida) "
                                "values (%1, %1)")
                     .arg(saida));
        // A missing invoice is written as the bare word null, not as 0, which would be a link to
        // an invoice that does not exist. The links must be stored before the form opens on the
        // order.
        exec(QStringLiteral("update zorva_pec.acerto set seq_nota_saida_devolucao = %2, seq_nota_entrada_devolucao = %3 "
                            "where id_acerto = %1")
                 .arg(acerto.id())
                 .arg(saida ? QString::number(saida) : QStringLiteral("null"))
                 .arg(entrada ? QString::number(entrada) : QStringLiteral("null")));
        Detalhe d(empresa.codigo(), ordem.id());
        bool abortou = false;
        // A refusal shows its message and then leaves through Abort. Only that type is caught, so
        // any other exception still fails the test.
        try {
            d.w->ExcluiNotaDevolucao();
        } catch (const platform::Abort &) {
            abortou = true;
        }
        // The number is read after the attempt, when a removed invoice no longer has a row. That
        // does no harm, because the number is used only for the message with a placeholder, and
        // that case keeps its outgoing invoice.
        const QString numero = saida ? sql(QStringLiteral("select nota_saida from zorva_mat.nota_saida where sequencial_nota_saida = %1")
                                               .arg(saida))
                                     : QString();
        EXPECT_EQ(abortou, !c.mensagem.isEmpty());
        EXPECT_EQ(d.ui.lastMessage(), c.mensagem.contains(u'%') ? c.mensagem.arg(numero) : c.mensagem);
        QString fica;
        if (saida && sql(QStringLiteral("select count(*) from zorva_mat.nota_saida where sequencial_nota_saida = %1").arg(saida)) == "1")
            fica += u'S';
        if (entrada &&
            sql(QStringLiteral("select count(*) from zorva_mat.nota_entrada where sequencial_nota_entrada = %1").arg(entrada)) == "1")
            fica += u'E';
        EXPECT_EQ(fica, c.fica);
        // Removed invoices take their taxes and items along; a finished removal leaves no link.
        if (saida && !fica.contains(u'S')) {
            EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fis.tributacao_saida where sequencial_nota_saida = %1").arg(saida)),
                      "0");
        }
        if (entrada && !fica.contains(u'E')) {
            EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_mat.tributacao_entrada where sequencial_nota_entrada = %1")
                              .arg(entrada)),
                      "0");
        }
        if (!abortou) {
            // concat treats null as empty text, so a lone slash proves that both links are null.
            // With the || operator a single null would make the whole result null. Refused
            // removals are left out, since they may keep their links.
            EXPECT_EQ(sql(QStringLiteral("select concat(seq_nota_saida_devolucao, '/', seq_nota_entrada_devolucao) "
                                         "from zorva_pec.acerto where id_acerto = %1")
                              .arg(acerto.id())),
                      "/");
        }
        // Refused cases still have links here. They are cleared before the guard deletes the
        // outgoing invoices, so that no settlement points at an invoice being removed.
        exec(QStringLiteral("update zorva_pec.acerto set seq_nota_saida_devolucao = null, seq_nota_entrada_devolucao = null "
                            "where id_acerto = %1")
                 .arg(acerto.id()));
    }
}

TEST_F(SettlementInvoicesTest, CategoryAndPaymentMeansChecks)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    Detalhe d(empresa.codigo(), ordem.id());

    const QString vazia = QStringLiteral("Atenção! Quando selecionado o Meio de Pagamento Sefaz igual a 99 - Outros, é "
                                         "necessário informar a Descrição do Meio de Pagamento na aba NF-e! Por favor, verifique!");
    const QString curta = QStringLiteral("Atenção! A Descrição do Meio de Pagamento deverá ter no mínimo 2 posições e deverá "
                                         "ser diferente de \"OUTROS\"! Por favor, verifique!");
    const QString outros = QStringLiteral("Atenção! A Descrição do Meio de Pagamento deverá ser diferente de \"OUTROS\"! Por "
                                          "favor, verifique!");
    // Code 18 needs no description. With 99, one letter is too short, and "Outras" and "outros"
    // are both refused, so neither the ending nor the case of the letters gets round the rule. An
    // empty description breaks two rules and gives two messages, in this order, which is why the
    // whole list is compared and not just the last message.
    const struct {
        const char *codigo, *descricao;
        bool valido;
        QStringList avisos;
    } pagamentos[] = {
        {"18", "", true, {}},           {"99", "AB", true, {}},        {"99", "A", false, {curta}},
        {"99", "Outras", false, {outros}}, {"99", "outros", false, {outros}}, {"99", "", false, {vazia, curta}},
    };
    for (const auto &c : pagamentos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.descricao);
        d.ui.clear();
        EXPECT_EQ(d.w->ValidaCodFormaPgtoSefaz(QString::fromLatin1(c.codigo), QString::fromUtf8(c.descricao)), c.valido);
        QStringList avisos;
        for (const auto &m : d.ui.messages)
            avisos << m.text;
        EXPECT_EQ(avisos, c.avisos);
    }

    // 9101 is accepted. 9102 exists, as its description shows, but is refused for its print
    // option. 987654 finds no description, yet still sets payment code 99. With no category at
    // all, the payment code stays empty.
    const struct {
        std::optional<qint64> categoria;
        bool valida;
        QString aviso;
        QString descricao;
        QString pagamento;
    } categorias[] = {
        {9101, true, {}, QStringLiteral("COMPRA DE GADO TESTE"), QStringLiteral("18")},
        {9102, false, QStringLiteral("Atenção!\rPor Favor Informe uma Categoria de Entrada Válida! A opção Imprime Nota deve estar Marcada. "),
         QStringLiteral("GADO SEM NOTA TESTE"), QStringLiteral("99")},
        {987654, false, QStringLiteral("Atenção!\rPor Favor Informe uma Categoria de Entrada Válida! (Detalhes do Faturamento de Entrada)"),
         QString(), QStringLiteral("99")},
        {std::nullopt, false, QStringLiteral("Atenção!\rPor Favor Informe uma Categoria de Entrada! (Detalhes do Faturamento de Entrada)"),
         QString(), QString()},
    };
    for (const auto &c : categorias) {
        SCOPED_TRACE(c.categoria.value_or(0));
        d.ui.clear();
        d.w->edtCategoriaEntrada->setValue(c.categoria ? QVariant(*c.categoria) : QVariant());
        // Emptied before each pass, so the code checked below can only come from the exit handler
        // and not from the category before it.
        d.w->Q_CodSEFAZ->fieldByName(QStringLiteral("COD_SEFAZ")).setValue(QVariant());
        d.w->edtCategoriaEntradaExit(d.w->edtCategoriaEntrada);
        EXPECT_EQ(d.w->lblDescricaoCategoria->text(), c.descricao);
        EXPECT_EQ(d.w->Q_CodSEFAZ->fieldByName(QStringLiteral("COD_SEFAZ")).asString(), c.pagamento);
        EXPECT_EQ(d.w->ValidaCategoriaEntrada(), c.valida);
        EXPECT_EQ(d.ui.lastMessage(), c.aviso);
        // An accepted category leaves the message list empty, and taking the last entry of an
        // empty list is not allowed.
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(d.ui.messages.last().caption, QStringLiteral("Atenção"));
        }
    }
    // The description is typed only for "99 - Outros".
    EXPECT_TRUE(d.w->dbeDescricaoMeioPagamento->isEnabled() || !d.w->DBLKPgtoSEFAZ->isEnabled());
}

TEST_F(SettlementInvoicesTest, TheOrderDetailOpensOnExactlyTheOrder)
{
    Empresa empresa;
    Pecuarista pecuarista;
    // The second order shares the company and the supplier, so a list filtered by either of them
    // would show two rows. Only a filter on the order itself gives the single row expected.
    OrdemCompra outra(empresa, pecuarista), ordem(empresa, pecuarista);
    notaProdutor(ordem);
    exec(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = 1 where codigo_empresa = %1")
             .arg(empresa.codigo()));
    Detalhe d(empresa.codigo(), ordem.id());
    QList<qint64> naLista;
    QString janela;
    // Runs while the detail dialog is open, which is the only time its list can be read: both form
    // pointers are null again once the click returns. The results are therefore copied into local
    // variables. Returning mrCancel closes the dialog and lets the click finish.
    d.ui.onModal([&](QDialog &dialogo) {
        janela = dialogo.objectName();
        platform::db::Query &lista = *F_OrdemCompra->MainTable;
        for (int i = 0; i < lista.recordCount(); ++i)
            naLista << lista.valueAt(i, lista.fieldByName(QStringLiteral("Número Ordem Compra"))).toLongLong();
        EXPECT_TRUE(F_OrdemCompra->isHidden());
        EXPECT_EQ(F_OrdemCompra->parent(), d.w);
        return int(ui::mrCancel);
    });
    d.w->B_Grava->performClick();
    EXPECT_EQ(janela, QStringLiteral("F_OrdemCompraDetalhe"));
    EXPECT_EQ(naLista, QList<qint64>{ordem.id()});
    EXPECT_EQ(F_OrdemCompra, nullptr);
    EXPECT_EQ(F_OrdemCompraDetalhe, nullptr);
}

TEST_F(SettlementInvoicesTest, ShortcutsFromTheFormHaveEveryButtonDisabled)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    Detalhe d(empresa.codigo(), ordem.id());
    TF_FaturamentoEntradaAtalhos &a = *F_FaturamentoEntradaAtalhos;
    // Must be set before the shortcut is triggered, because the login dialog opens within that
    // call. The cast is unchecked and relies on the login being the dialog that appears. The
    // result handed back is the one the dialog's own OK action has set, so a rejected login would
    // not pass as accepted.
    d.ui.onModal([](QDialog &dialogo) {
        auto &login = static_cast<TF_LoginFaturamento &>(dialogo);
        login.Edit1->setText(kUsuario);
        login.Edit2->setText(kSenha);
        login.Ok1->trigger();
        return login.modalResult();
    });
    d.w->Atalhos1->trigger();
    ASSERT_TRUE(a.isVisible());
    // The negated "or" holds only if all four buttons are disabled.
    EXPECT_FALSE(a.SpeedButton3->isEnabled() || a.SpeedButton5->isEnabled() || a.SpeedButton2->isEnabled() ||
                 a.SpeedButton4->isEnabled());
    a.InsereAcertoReal1->trigger(); // Ctrl+R: nothing while its button is disabled
    EXPECT_TRUE(d.ui.messages.isEmpty());
    EXPECT_TRUE(a.CheckBox1->isEnabled());
    a.hide();
}

TEST_F(SettlementInvoicesTest, ClosingEmptiesOnlyThisConnectionsAdvanceChoices)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    // A second session, opened directly with libpq, plays another user who has the form open at
    // the same time. It has to stay connected until the counts are done, and the guard closes it.
    PGconn *outra = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([&] {
        PQfinish(outra);
        exec(QStringLiteral("delete from zorva_pec.temp_adiantamento_nota_entrada_dados"));
    });
    const char *insere = "insert into zorva_pec.temp_adiantamento_nota_entrada (id_adiantamento_compra_gado, valor) values (1, 10)";
    // The result of this insert is freed without being looked at. The count of 2 below is what
    // proves that both sessions stored their row.
    PQclear(PQexec(outra, insere));
    TestDatabase::instance().exec(QString::fromLatin1(insere), true);
    ASSERT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada_dados")), QStringLiteral("2"));
    {
        // The inner block closes and destroys the form before anything is counted.
        Detalhe d(empresa.codigo(), ordem.id());
        d.w->closeForm();
    }
    // The table ending in _dados holds the rows of both sessions, so the one left belongs to the
    // other session. The name without that ending, asked on the connection that stored the second
    // row, must find nothing. Checking only one of the two would miss either a deletion that goes
    // too far or one that never happened.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada_dados")), QStringLiteral("1"));
    EXPECT_EQ(TestDatabase::instance().scalar(QStringLiteral("select count(*) from zorva_pec.temp_adiantamento_nota_entrada"), true),
              QStringLiteral("0"));
}

} // namespace
