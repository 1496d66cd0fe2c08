// The promissory notes of a settlement's "R" payment lines ("Imprime Documentos Financeiros"):
// the notes' page model (one band per line and invoice link that is not a complement, newest line
// first, both copies, the day and the amount in words), the issuer's check and refusal, and the
// printer dialog that must be confirmed.
#include "Builders.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "TextosImpressos.h"
#include "U_FuncoesTexto.h"
#include "U_RCalculoFaturamentoEntrada.h"
#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "report/Document.h"
#include "ui/ScriptedUi.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::report::Document;
using platform::report::PageItem;
namespace ui = platform::ui;

namespace {

void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

using billing_test::textos;

// The settlement belongs to one entity, the rancher, and a second entity acts as issuer of the
// notes. The cases add invoice links and payment lines with vinculo() and linha(), open the window
// with janela() and read the laid-out document by the names of its text items.
class PromissoryNoteTest : public testing::Test {
protected:
    Empresa empresa;
    // Static because the member initializers below call it while the fixture is still being built.
    // The name is read as UTF-8 for its accents.
    static PecuaristaDados pessoa(const char *nome, const char *cpf)
    {
        PecuaristaDados d;
        d.nome = QString::fromUtf8(nome);
        d.cpfCnpj = QString::fromLatin1(cpf);
        return d;
    }
    Pecuarista pecuarista{pessoa("João da Silva Teste", "123.456.789-09")};
    // Becomes an issuer only through the relationship row that SetUp inserts; the rancher above
    // never gets one.
    Pecuarista emissor{pessoa("Emitente de Teste", "987.654.321-00")};
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotaEntrada nota{acerto};
    ui::ScriptedUi ui;

    void SetUp() override
    {
        // The issuer is an entity of the issuer type (code 7).
        exec(QStringLiteral("insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
                            "id_tipo_entidade) select nextval('zorva_ven.sq_relacionamento_entidade'), %1, "
                            "id_tipo_entidade from zorva_ven.tipo_entidade where codigo_tipo_entidade = 7;"
                            "update zorva_ven.entidade set endereco = 'Rua das Flores', numero = '12' "
                            "where id_entidade = %1;"
                            "update zorva.config_zorva set emitente_default = null")
                 .arg(emissor.idEntidade()));
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the rows that refer to the issuer and the
        // settlement are gone before the builders go.
        exec(QStringLiteral("delete from zorva_ven.relacionamento_entidade where id_entidade = %1;"
                            "delete from zorva_pec.acerto_nota_fiscal where id_acerto = %2;"
                            "delete from zorva_pec.acerto_forma_pagamento where id_acerto = %2")
                 .arg(emissor.idEntidade())
                 .arg(acerto.id()));
    }

    // An invoice link of the settlement of the kind given, on the settlement's entry invoice.
    void vinculo(const char *tipo)
    {
        exec(QStringLiteral("insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, "
                            "sequencial_nota_entrada, valor) values (nextval('zorva_pec.sq_acerto_nota_fiscal'), "
                            "%1, '%2', %3, 100)")
                 .arg(acerto.id())
                 .arg(QLatin1String(tipo))
                 .arg(nota.sequencial()));
    }
    // Holds the line builders until the case ends. It is declared after the settlement, so the
    // lines are destroyed before the settlement they belong to.
    std::vector<std::unique_ptr<FormaPagamentoAcerto>> linhas;
    // "R" marks a line that gives promissory notes, so it is the default; another code is passed
    // only for a line that must not be printed.
    void linha(const char *valor, QDate vencimento, const char *situacao = "R")
    {
        FormaPagamentoAcertoDados d;
        d.data = vencimento;
        d.valor = QString::fromLatin1(valor);
        d.situacao = QString::fromLatin1(situacao);
        linhas.push_back(std::make_unique<FormaPagamentoAcerto>(acerto, d));
    }

    std::unique_ptr<TF_RCalculoFaturamentoEntrada> janela()
    {
        auto j = ui::make<TF_RCalculoFaturamentoEntrada>();
        // Set before FormShow, which loads the window for this settlement. FormShow also takes
        // over a default issuer, so that setting has to be stored before janela() is called.
        j->IdAcerto = acerto.id();
        j->FormShow(j.get());
        return j;
    }
    void emitente(TF_RCalculoFaturamentoEntrada &j, qint64 codigo)
    {
        // Setting the value does not leave the box, so the exit handler, which looks the issuer
        // up, is called by hand.
        j.NumEdit1->setValue(codigo);
        j.NumEdit1Exit(j.NumEdit1);
    }
};

TEST(DayInWords, TheThirtyOneDaysOfTheNotes)
{
    EXPECT_EQ(DiaExtenso(1), "Um");
    EXPECT_EQ(DiaExtenso(3), "Três");
    EXPECT_EQ(DiaExtenso(14), "Quatorze");
    EXPECT_EQ(DiaExtenso(21), "Vinte e Um");
    EXPECT_EQ(DiaExtenso(29), "Vinte e Nove");
    EXPECT_EQ(DiaExtenso(31), "Trinta e Um");
    // Days outside 1 to 31 give an empty text and no error; 0 and 32 are the first values beyond
    // each end.
    EXPECT_EQ(DiaExtenso(0), "");
    EXPECT_EQ(DiaExtenso(32), "");
}

TEST_F(PromissoryNoteTest, OneNotePerLineAndInvoiceLinkNewestFirstWithTheAmountInWords)
{
    vinculo("J");
    vinculo("P");
    vinculo("C"); // a complement's link prints nothing
    // The lines are stored oldest first, so a list that simply kept the order of entry would fail.
    // The amounts cover the singular "UM REAL", cents, a thousand written without "UM", and a
    // round million, which takes "DE REAIS".
    linha("1.00", QDate(2027, 3, 1));
    linha("21.50", QDate(2027, 3, 15));
    linha("1234.56", QDate(2027, 4, 21));
    linha("1000000.00", QDate(2027, 5, 31));
    linha("500.00", QDate(2027, 5, 31), "C"); // a line of the invoice, not a note

    auto j = janela();
    emitente(*j, emissor.idEntidade());
    ASSERT_TRUE(j->TemEmitente());
    EXPECT_EQ(j->Label_Emitente->text(), "Emitente de Teste");
    // Points into the report owned by `j`, so it stays valid after the preview closes, for as long
    // as `j` lives.
    const Document *impresso = nullptr;
    ui.onModal([&](QDialog &) {
        impresso = &j->ppNotaPromissoria->document();
        return int(ui::mrCancel);
    });
    j->B_Visualiza->performClick();
    ASSERT_NE(impresso, nullptr) << "the preview opens without asking for a printer";
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.lastMessage().toStdString();

    // Four "R" lines times two links, "J" and "P", make eight notes. Each text therefore comes
    // twice in a row, from 31/05/2027 down to 01/03/2027.
    const QStringList extenso = textos(*impresso, QStringLiteral("ppTextExtensoVia1"));
    EXPECT_EQ(extenso,
              (QStringList{QStringLiteral("(UM MILHÃO DE REAIS)"), QStringLiteral("(UM MILHÃO DE REAIS)"),
                           QStringLiteral("(MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS)"),
                           QStringLiteral("(MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS)"),
                           QStringLiteral("(VINTE E UM REAIS E CINQUENTA CENTAVOS)"),
                           QStringLiteral("(VINTE E UM REAIS E CINQUENTA CENTAVOS)"), QStringLiteral("(UM REAL)"),
                           QStringLiteral("(UM REAL)")}));
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextExtensoVia2")), extenso) << "both copies";
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextValorVia1")).first(), "1.000.000,00");
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextValorVia1")).last(), "1,00");
    // Follows the order of the amounts: the 31st, 21st, 15th and 1st, each twice for the two
    // links.
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextDiaExtensoVia1")),
              (QStringList{"Trinta e Um", "Trinta e Um", "Vinte e Um", "Vinte e Um", "Quinze", "Quinze", "Um", "Um"}));
    // The last note is the line due on 01/03/2027. Here the day is printed as two digits, while
    // the words for it are a separate text.
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextVencimentoVia2")).last(), "01 de MARÇO de 2027");
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextMesAnoVia1")).last(), "MARÇO de 2027");
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextNomeVia1")).first(), "João da Silva Teste");
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextEmitenteVia2")).first(), "Emitente de Teste");
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextCpfEmitenteVia1")).first(), "987.654.321-00");
    // Street and number come from two columns that SetUp fills, joined by a comma.
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextEnderecoEmitenteVia1")).first(), "Rua das Flores, 12");
    // The fixed wording is looked for on the first page only. Some of these strings end in a
    // space, which is part of what is searched.
    for (const char *fixo : {"1ª Via", "2ª Via", "Cópia", "Não Negociável", "NOTA PROMISSÓRIA ", "Nota Promissória ",
                             "em moeda corrente deste País.", "ou à sua ordem, a quantia de "})
        EXPECT_NE(impresso->pages.first().findText(QString::fromUtf8(fixo)), nullptr) << fixo;
}

TEST_F(PromissoryNoteTest, TheIssuerIsCheckedAndNotesWithoutOneAreRefused)
{
    vinculo("J");
    linha("10.00", QDate(2027, 3, 1));
    auto j = janela();

    // The rancher is no issuer.
    emitente(*j, pecuarista.idEntidade());
    EXPECT_EQ(ui.lastMessage(), "O Código selecionado não é um funcionário válido! ");
    // SetUp cleared the default issuer, so after the refusal no other issuer can take the place of
    // the rejected one.
    EXPECT_FALSE(j->TemEmitente());
    EXPECT_TRUE(j->Label_Emitente->text().isEmpty());

    // Removes the message of the refused code, so the next one can only come from the preview
    // button.
    ui.clear();
    j->B_Visualiza->performClick();
    EXPECT_EQ(ui.lastMessage(), QString(TF_RCalculoFaturamentoEntrada::kSemEmitente));
    EXPECT_TRUE(ui.modalWindows.isEmpty()) << "nothing previewed";
    // The missing issuer is noticed before any page is laid out, so the document stays empty as
    // well.
    EXPECT_TRUE(j->ppNotaPromissoria->document().isEmpty());
}

TEST_F(PromissoryNoteTest, TheDefaultIssuerIsTakenAndACancelledPrinterDialogPrintsNothing)
{
    // Stored before janela(), because the window reads the default when it is shown. emitente() is
    // not called, so the name can only come from this setting.
    exec(QStringLiteral("update zorva.config_zorva set emitente_default = %1").arg(emissor.idEntidade()));
    vinculo("J");
    linha("10.00", QDate(2027, 3, 1));
    auto j = janela();
    EXPECT_TRUE(j->TemEmitente());
    EXPECT_EQ(j->Label_Emitente->text(), "Emitente de Teste");

    ui.onModal([](QDialog &) { return int(ui::mrCancel); }); // the printer dialog
    j->B_Imprime->performClick();
    // Exactly one window opened, the printer dialog. The notes are laid out only after it is
    // confirmed, which the empty document below shows.
    EXPECT_EQ(ui.modalWindows.size(), 1) << ui.modalWindows.join(u',').toStdString();
    EXPECT_TRUE(j->ppNotaPromissoria->document().isEmpty()) << "nothing laid out, nothing printed";
}

} // namespace
