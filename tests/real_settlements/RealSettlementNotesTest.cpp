// The promissory notes of a real settlement: one per line "R", the payee the order's owner, the
// place of issue the installation's, the default issuer taken, refused without an issuer or a place,
// the documents not to be switched.
#include "QStringPrinter.h"
#include "RealSettlementFixture.h"
#include "U_RFaturamentoEntradaSituacao.h"
#include "db/Query.h"
#include "report/Document.h"
#include "ui/ScriptedUi.h"

#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::report::Document;
using platform::report::PageItem;
using real_settlement_test::Real;
using real_settlement_test::sql;
namespace ui = platform::ui;

namespace {

// Opens the notes window on a fixture settlement, presses its preview button and reads the printed
// texts back from the report document by item name. The issuer comes from the configuration table
// and the place of issue from an environment variable; both are set before each test and cleared
// after it. A test that needs one missing removes it before opening the window. The scripted
// interface stands in for the user at messages and at the modal preview.
QStringList textos(const Document &d, const QString &nome)
{
    // Texts are gathered page by page, a text of several lines joined by spaces. An unknown name
    // gives an empty list, on which first() must not be called.
    QStringList out;
    for (const auto &p : d.pages)
        for (const auto *it : p.itemsNamed(nome))
            if (it->kind == PageItem::Text)
                out << it->lines.join(u' ');
    return out;
}

// The members are built in the order declared and before SetUp, which can therefore use the
// issuer's id. TearDown runs before they are destroyed, so the configuration no longer names the
// issuer by then.
class RealSettlementNotesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { real_settlement_test::preparaSuite(); }
    void SetUp() override
    {
        qputenv("ZORVA_CIDADE_EMISSAO_PROMISSORIA", "Três Lagoas");
        sql(QStringLiteral("insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
                           "id_tipo_entidade) select nextval('zorva_ven.sq_relacionamento_entidade'), %1, "
                           "id_tipo_entidade from zorva_ven.tipo_entidade where codigo_tipo_entidade = 7")
                .arg(emissor.idEntidade()));
        // There is no "where", so every configuration row gets this issuer.
        sql(QStringLiteral("update zorva.config_zorva set emitente_default = %1").arg(emissor.idEntidade()));
    }
    void TearDown() override
    {
        // The variable belongs to the whole process and the default issuer to the database, so
        // either would carry over into later tests.
        qunsetenv("ZORVA_CIDADE_EMISSAO_PROMISSORIA");
        sql(QStringLiteral("update zorva.config_zorva set emitente_default = null"));
    }
    // Named differently from the order's owner, so a note that swapped issuer and payee would be
    // noticed.
    Pecuarista emissor{{.nome = QStringLiteral("Emitente Padrão"), .cpfCnpj = QStringLiteral("987.654.321-00")}};
    Real r;
    ui::ScriptedUi scripted;

    std::unique_ptr<TF_RFaturamentoEntradaSituacao> janela()
    {
        auto j = ui::make<TF_RFaturamentoEntradaSituacao>();
        // The settlement id must be set before FormShow, which is called by hand here instead of
        // showing the window.
        j->IdAcerto = r.acerto.id();
        j->FormShow(j.get());
        return j;
    }
};

} // namespace

TEST_F(RealSettlementNotesTest, OneNotePerLineToTheOrdersOwnerIssuedAtTheInstallationsPlace)
{
    FormaPagamento trinta({.dias = 30});
    FormaPagamentoAcerto a(r.acerto, {.codigoFormaPagamento = trinta.codigo(),
                                      .data = QDate(2027, 3, 1),
                                      .valor = QStringLiteral("600.00"),
                                      .situacao = QStringLiteral("R")});
    FormaPagamentoAcerto b(r.acerto, {.codigoFormaPagamento = trinta.codigo(),
                                      .data = QDate(2027, 4, 1),
                                      .valor = QStringLiteral("400.00"),
                                      .situacao = QStringLiteral("R")});
    // Has no situation "R", so it must not become a note: the count stays at 2 and no 9,00 is
    // printed.
    FormaPagamentoAcerto c(r.acerto, {.codigoFormaPagamento = trinta.codigo(), .valor = QStringLiteral("9.00")});
    auto j = janela();
    for (QRadioButton *rb : {j->RadioButton1, j->RadioButton2, j->RadioButton3})
        EXPECT_FALSE(rb->isEnabled());
    EXPECT_TRUE(j->RadioButton1->isChecked());
    EXPECT_FALSE(j->GroupBox1->isVisible());
    EXPECT_EQ(j->Q_Parcelas->fieldByName(QStringLiteral("PARCELAS")).asInteger(), 2);
    ASSERT_TRUE(j->TemEmitente()) << "the configured default issuer";
    const Document *impresso = nullptr;
    // Runs while the preview is open, keeps the document's address and closes the preview with a
    // cancel. The report belongs to the window, so the pointer holds as long as "j" does. If the
    // notes are refused, no preview opens, the pointer stays null and the assertion prints the
    // refusal message.
    scripted.onModal([&](QDialog &) {
        impresso = &j->ppNotaPromissoria->document();
        return int(ui::mrCancel);
    });
    j->B_Visualiza->performClick();
    ASSERT_NE(impresso, nullptr) << scripted.lastMessage().toStdString();
    // Page order puts April's 400 before March's 600, the reverse of the order in which the lines
    // were made.
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextValorVia1")), (QStringList{"400,00", "600,00"}));
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextNomeVia1")).first(), QStringLiteral("Pecuarista de Teste"));
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextEmitenteVia1")).first(), QStringLiteral("Emitente Padrão"));
    EXPECT_TRUE(
        textos(*impresso, QStringLiteral("ppTextLocalDataVia1")).first().startsWith(QStringLiteral("Três Lagoas, ")));
    EXPECT_EQ(textos(*impresso, QStringLiteral("ppTextPagavelVia1")).first(), QStringLiteral("Três Lagoas"));
}

TEST_F(RealSettlementNotesTest, NotesAreRefusedWithoutAnIssuerOrAPlaceOfIssue)
{
    // A line "R" exists, so there is a note to print and a refusal can only come from the missing
    // setting.
    FormaPagamentoAcerto a(r.acerto, {.valor = QStringLiteral("600.00"), .situacao = QStringLiteral("R")});
    {
        // Only the place is missing here; the issuer set up for the test is still configured.
        qunsetenv("ZORVA_CIDADE_EMISSAO_PROMISSORIA");
        auto j = janela();
        j->B_Visualiza->performClick();
        EXPECT_EQ(scripted.lastMessage(), QString(TF_RFaturamentoEntradaSituacao::kSemPraca));
        EXPECT_TRUE(scripted.modalWindows.isEmpty());
    }
    {
        // The place is still unset from the block above, so both are missing now, and the message
        // expected shows that the issuer is checked first.
        sql(QStringLiteral("update zorva.config_zorva set emitente_default = null"));
        // Drops the first refusal, so the message and the empty list of modal windows below belong
        // to this attempt.
        scripted.clear();
        auto j = janela();
        j->B_Visualiza->performClick();
        EXPECT_EQ(scripted.lastMessage(), QString(TF_RFaturamentoEntradaSituacao::kSemEmitente));
        EXPECT_TRUE(scripted.modalWindows.isEmpty());
    }
}
