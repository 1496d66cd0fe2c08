// The promissory notes of an entry invoice's due date, printed from its detail: the rural note
// with the goods bought ("Compra Referente": proposed by the list's mode, at most 22 characters,
// taken with OK or cancel), the quantity from the typed items or the heads, the day and the
// amount written out and the company's town; the promissory note of an issuer of type 7, nothing
// printed when its lookup is cancelled. Both copies on one page.
#include "C_PesquisaGlobal5.h"
#include "EntryInvoiceFixture.h"
#include "U_FuncoesTexto.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_NotaEntradaDetalheCompraReferente.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "controls/ToolBar.h"
#include "report/Document.h"
#include "report/Report.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;
namespace ui = platform::ui;
using platform::report::Document;
using platform::report::PageItem;

namespace {

class PromissoryNotes : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The texts of an item in both copies of every page.
QStringList textos(const Document &d, const QString &nome)
{
    QStringList out;
    for (const auto &p : d.pages)
        for (const char *via : {"Via1", "Via2"})
            for (const auto *it : p.itemsNamed(nome + QString::fromLatin1(via)))
                if (it->kind == PageItem::Text)
                    out << it->lines.join(u' ');
    return out;
}

// What a print showed: the purchase dialog's proposal and the report's pages (none when no
// preview opened).
struct Impressao {
    QString proposta;
    int paginas = -1;
    std::map<QString, QStringList> itens;
};

// Clicks a print button of the detail; the purchase dialog (when one opens) gets `compra` typed
// (null: left as proposed) and closes with `resultado`.
Impressao imprime(Lista &l, TF_NotaEntradaDetalhe &d, platform::controls::SpeedButton *b, const char *compra,
                  int resultado, const QStringList &itens)
{
    Impressao out;
    auto leRelatorio = [&](QDialog &m) {
        auto &v = dynamic_cast<TF_Preview &>(m);
        const Document &doc = v.ppViewer1->report()->generate();
        out.paginas = int(doc.pages.size());
        for (const QString &i : itens)
            out.itens[i] = textos(doc, i);
        return int(ui::mrOk);
    };
    if (b == d.B_PromissoriaRural)
        l.ui.onModal([&](QDialog &m) {
            auto &c = dynamic_cast<TF_NotaEntradaDetalheCompraReferente &>(m);
            out.proposta = c.Edit1->text();
            if (compra) {
                c.Edit1->clear();
                c.Edit1->insert(QString::fromUtf8(compra));
            }
            (resultado == ui::mrOk ? c.SpeedButton2 : c.SpeedButton1)->performClick();
            return resultado;
        });
    l.ui.onModal(leRelatorio);
    ui::guarded([b] { b->performClick(); });
    return out;
}

// A due date of origin "M" of the invoice.
TituloPagarDados vencimento(const Cenario &c, qint64 nota, const char *numero, const char *valor, QDate data,
                            QDate emissao)
{
    TituloPagarDados t;
    t.fornecedor = c.fornecedor.codigoFornecedor();
    t.notaEntrada = nota;
    t.origem = QStringLiteral("M");
    t.numero = QString::fromLatin1(numero);
    t.valor = QString::fromLatin1(valor);
    t.vencimento = data;
    t.emissao = emissao;
    return t;
}

} // namespace

TEST(DayNames, AreTheNotesThirtyOneWords)
{
    const std::pair<int, const char *> casos[] = {{1, "Um"}, {15, "Quinze"}, {21, "Vinte e Um"}, {31, "Trinta e Um"}};
    for (const auto &[dia, nome] : casos)
        EXPECT_EQ(DiaExtenso(dia), QString::fromUtf8(nome)) << dia;
    EXPECT_EQ(DiaExtenso(0), QString());
    EXPECT_EQ(DiaExtenso(32), QString());
}

TEST_F(PromissoryNotes, TheRuralNoteOfABilledInvoiceBuysItsHeadsOfCattle)
{
    Cenario c;
    exec(QStringLiteral("update zorva_fis.empresa set cidade = 'Campo Grande', uf = 'MS' where codigo_empresa = %1")
             .arg(c.empresa.codigo()));
    OrdemCompra ordem(c.empresa, c.fornecedor);
    Acerto acerto(ordem);
    NotaEntrada nota(acerto, [] {
        NotaEntradaDados d;
        d.numero = 930;
        return d;
    }());
    exec(QStringLiteral("update zorva_mat.nota_entrada set sequencial_categoria_entrada = 1 where "
                        "sequencial_nota_entrada = %1;"
                        "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
                        "id_especie_gado, quantidade, valor_total) values (nextval('zorva_pec.sq_item_especie_nota'), "
                        "%1, 1, 15, 1), (nextval('zorva_pec.sq_item_especie_nota'), %1, 2, 10, 1)")
             .arg(nota.sequencial()));
    const TituloPagarDados t =
        vencimento(c, nota.sequencial(), "930/1", "1234.56", QDate(2027, 3, 15), QDate(2027, 2, 1));
    TituloPagar titulo(c.empresa, t);
    Lista l(c);
    l.modo(l.w.RadioButton2);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 930));
    l.ui.onModal([&](QDialog &m) {
        auto &d = static_cast<TF_NotaEntradaDetalhe &>(m);
        const QStringList itens{QStringLiteral("ppTextDia"),    QStringLiteral("ppTextQuantidade"),
                                QStringLiteral("ppTextCompra"), QStringLiteral("ppTextExtenso"),
                                QStringLiteral("ppTextPraca"),  QStringLiteral("ppTextLocalData"),
                                QStringLiteral("ppTextValor"),  QStringLiteral("ppLabelVia"),
                                QStringLiteral("ppLabelCopia"), QStringLiteral("ppTextFatura")};
        Impressao p = imprime(l, d, d.B_PromissoriaRural, nullptr, ui::mrOk, itens);
        EXPECT_EQ(p.proposta, QStringLiteral("Bovinos para Abate"));
        EXPECT_EQ(p.paginas, 1) << "both copies on one page";
        EXPECT_EQ(p.itens[QStringLiteral("ppTextDia")],
                  QStringList(2, QStringLiteral("Quinze dia(s) do mes de MARÇO     de 2027")));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextQuantidade")], QStringList(2, QStringLiteral("25 Cabeça(s)")));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextCompra")],
                  QStringList(2, QStringLiteral("de Bovinos para Abate conforme Nota(s) Fiscal(is)")));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextExtenso")].value(0),
                  QStringLiteral("(") +
                      ValorPorExtenso(platform::Decimal::fromText(QStringLiteral("1234.56")), 1).toUpper() +
                      QStringLiteral(")"));
        EXPECT_TRUE(p.itens[QStringLiteral("ppTextExtenso")].value(0).endsWith(QStringLiteral("CENTAVOS)")))
            << p.itens[QStringLiteral("ppTextExtenso")].value(0).toStdString();
        EXPECT_EQ(p.itens[QStringLiteral("ppTextPraca")].value(1), QStringLiteral("Campo Grande - MS, "));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextLocalData")].value(0),
                  QStringLiteral("Campo Grande, 01 de FEVEREIRO de 2027"));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextValor")].value(0), QStringLiteral("1.234,56"));
        EXPECT_EQ(p.itens[QStringLiteral("ppLabelVia")],
                  (QStringList{QStringLiteral("1º Via"), QStringLiteral("2º Via")}));
        EXPECT_EQ(p.itens[QStringLiteral("ppLabelCopia")], QStringList{QStringLiteral("Cópia")});
        EXPECT_EQ(p.itens[QStringLiteral("ppTextFatura")].value(0), QStringLiteral("930"));

        // a text typed longer than the box takes is cut at 22; cancel takes it as well
        p = imprime(l, d, d.B_PromissoriaRural, "Novilhas e bois gordos para abate", ui::mrCancel,
                    {QStringLiteral("ppTextCompra")});
        EXPECT_EQ(p.itens[QStringLiteral("ppTextCompra")].value(0),
                  QStringLiteral("de Novilhas e bois gordos conforme Nota(s) Fiscal(is)"));
        return int(ui::mrCancel);
    });
    Lista::clica(l.w.B_Altera);
}

TEST_F(PromissoryNotes, TheRuralNoteOfATypedInvoiceBuysItsItemsAndThePromissoryNoteNamesItsIssuer)
{
    Cenario c;
    exec(QStringLiteral("update zorva_fis.empresa set cidade = 'Dourados', uf = 'MS' where codigo_empresa = %1")
             .arg(c.empresa.codigo()));
    NotaEntradaAvulsa nota(c.empresa, c.fornecedor, c.nota(931));
    exec(QStringLiteral("delete from zorva_pec.item_descricao_nota where sequencial_nota_entrada = %1;"
                        "insert into zorva_pec.item_descricao_nota (id_item_descricao_nota, sequencial_nota_entrada, "
                        "descricao, codigo_unidade_medida, quantidade, valor_unitario) values "
                        "(nextval('zorva_pec.sq_item_descricao_nota'), %1, 'Lenha de eucalipto', 'M3', 3, 10), "
                        "(nextval('zorva_pec.sq_item_descricao_nota'), %1, 'Lenha de eucalipto', 'M3', 2, 10)")
             .arg(nota.sequencial()));
    const TituloPagarDados t =
        vencimento(c, nota.sequencial(), "931/1", "50.00", QDate(2027, 1, 31), QDate(2027, 1, 1));
    TituloPagar titulo(c.empresa, t);
    // an advance of 80,00 that pays 20,00 of the invoice
    TituloPagarDados a = t;
    a.notaEntrada = 0;
    a.origem = QStringLiteral("A");
    a.numero = QStringLiteral("AD-931");
    a.valor = QStringLiteral("80.00");
    TituloPagar adiantamento(c.empresa, a);
    VencimentoNota pago(nota.sequencial(), [&] {
        VencimentoNotaDados v;
        v.tituloPagar = adiantamento.sequencial();
        v.valorPago = QStringLiteral("20.00");
        v.fornecedor = c.fornecedor.codigoFornecedor();
        return v;
    }());
    Pecuarista emitente{[] {
        PecuaristaDados d;
        d.nome = QStringLiteral("Emitente de Teste");
        d.cpfCnpj = QStringLiteral("987.654.321-00");
        return d;
    }()};
    exec(QStringLiteral(
             "insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
             "id_tipo_entidade) select nextval('zorva_ven.sq_relacionamento_entidade'), %1, id_tipo_entidade "
             "from zorva_ven.tipo_entidade where codigo_tipo_entidade = 7;"
             "update zorva_ven.entidade set endereco = 'Rua das Flores', numero = '12' where id_entidade = %1")
             .arg(emitente.idEntidade()));
    Lista l(c);
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 931));
    l.ui.onModal([&](QDialog &m) {
        auto &d = static_cast<TF_NotaEntradaDetalhe &>(m);
        EXPECT_TRUE(d.Q_Titulo_Pagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), titulo.sequencial()));
        Impressao p = imprime(l, d, d.B_PromissoriaRural, nullptr, ui::mrOk,
                              {QStringLiteral("ppTextQuantidade"), QStringLiteral("ppTextCompra"),
                               QStringLiteral("ppTextDia"), QStringLiteral("ppTextValor")});
        EXPECT_EQ(p.itens[QStringLiteral("ppTextValor")].value(0), QStringLiteral("50,00"));
        EXPECT_EQ(p.proposta, QStringLiteral("Lenha"));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextQuantidade")].value(0), QStringLiteral("5 M3"));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextDia")].value(0),
                  QStringLiteral("Trinta e Um dia(s) do mes de JANEIRO   de 2027"));

        // the advance's due date promises what it pays of the invoice, not the advance's value
        EXPECT_TRUE(d.Q_Titulo_Pagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), adiantamento.sequencial()));
        p = imprime(l, d, d.B_PromissoriaRural, nullptr, ui::mrOk, {QStringLiteral("ppTextValor")});
        EXPECT_EQ(p.itens[QStringLiteral("ppTextValor")], QStringList(2, QStringLiteral("20,00")));
        EXPECT_TRUE(d.Q_Titulo_Pagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), titulo.sequencial()));

        // the issuer's lookup cancelled: nothing printed
        const qsizetype antes = l.ui.modalWindows.size();
        l.ui.onModal([](QDialog &) { return int(ui::mrCancel); });
        ui::guarded([&] { d.B_NotaPromissoria->performClick(); });
        EXPECT_EQ(l.ui.modalWindows.size(), antes + 1)
            << "the lookup only: " << l.ui.modalWindows.join(u' ').toStdString();

        // the issuer chosen: its name, document and address, and the company's town
        l.ui.onModal([&](QDialog &q) {
            auto &pesquisa = static_cast<TF_PesquisaGlobal5 &>(q);
            EXPECT_TRUE(pesquisa.Query->locate(QStringLiteral("Nome"), QStringLiteral("Emitente de Teste")));
            return int(ui::mrOk);
        });
        p = imprime(l, d, d.B_NotaPromissoria, nullptr, ui::mrOk,
                    {QStringLiteral("ppTextEmitente"), QStringLiteral("ppTextCpfEmitente"),
                     QStringLiteral("ppTextEnderecoEmitente"), QStringLiteral("ppTextPagavel"),
                     QStringLiteral("ppTextNumero"), QStringLiteral("ppTextDia")});
        EXPECT_EQ(p.paginas, 1);
        EXPECT_EQ(p.itens[QStringLiteral("ppTextEmitente")], QStringList(2, QStringLiteral("Emitente de Teste")));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextCpfEmitente")].value(0), QStringLiteral("987.654.321-00"));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextEnderecoEmitente")].value(0), QStringLiteral("Rua das Flores 12"));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextPagavel")].value(0), QStringLiteral("Dourados"));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextNumero")].value(0), QStringLiteral("Não Negociável"));
        EXPECT_EQ(p.itens[QStringLiteral("ppTextDia")].value(1),
                  QStringLiteral("Trinta e Um dia(s) do mes de JANEIRO   de 2027"));
        return int(ui::mrCancel);
    });
    Lista::clica(l.w.B_Altera);
    exec(QStringLiteral("delete from zorva_ven.relacionamento_entidade where id_entidade = %1")
             .arg(emitente.idEntidade()));
}
