// The handler families of the credit and tax sub-tabs of "Modalidade de Pagamento" as tables over
// their members: the payee's bank left (strict members refuse an unknown bank, silent ones empty
// its name), the social security payment code, the blocks of a bill's typed line (a published
// collection line), the PIX keys of the view-driven tabs, the favoured party's name, the FGTS box,
// the combos that take no keys, and "&Atualizar Fornecedor".
#include "ContasPagar.h"
#include "PayablesFixture.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

class ModalityFamilies : public PayablesTest {};

struct Cenario : TituloDeFornecedor {
    Cenario() : TituloDeFornecedor("FM-1", "900.00", QDate::currentDate().addDays(-10)) {}
    // Runs `passo` on the modality form of a new line of the paying bank; nothing is stored.
    void novaLinha(ui::ScriptedUi &roteiro, int banco, const std::function<void(Form &)> &passo)
    {
        roteiro.onModal([&roteiro](QDialog &d) {
            auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
            ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
            roteiro.answer(ui::mrNo);
            return ui::mrCancel;
        });
        roteiro.onModal([passo, banco](QDialog &d) {
            auto *f = qobject_cast<Form *>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return ui::mrCancel;
            f->MainTable->fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(banco);
            ui::guarded([&] { f->DBEdit2Exit(f->DBEdit2); });
            passo(*f);
            return ui::mrCancel;
        });
        ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, titulo.sequencial(), false));
    }
};

platform::db::Field &campo(Form &f, const char *c)
{
    return f.MainTable->fieldByName(QString::fromLatin1(c));
}

bool recusa(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const platform::Abort &) {
        return true;
    }
    return false;
}

void paraBancosComRemessa()
{
    exec(QStringLiteral("update zorva_fin.banco set remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = "
                        "coalesce(leiaute_pagfor, 'CNAB 240') where codigo_banco in (1, 33, 41, 237, 341, 356, 399, "
                        "409, 422, 637, 745, 756)"));
}

// The payee's bank of each credit sub-tab left with an unknown bank, and with a known one.
TEST_F(ModalityFamilies, ThePayeeBankOfACreditIsNamedOrRefusedByItsTab)
{
    paraBancosComRemessa();
    const struct {
        int banco;
        const char *edit;
        bool recusa;
        const char *mensagem;
    } casos[] = {
        {41, "edtBanrisulBancoFornecedor", true, "Banco do Fornecedor não Localizado! Por favor, verifique!"},
        {422, "edtSafraBancoFornecedor", true, "Banco do Fornecedor não Localizado! Por favor, verifique!"},
        {637, "edtSofisaBancoFornecedor", true, "Banco do Fornecedor não Localizado! Por favor, verifique!"},
        {756, "DBEdit156", true, "Banco do Fornecedor não Localizado! Por favor, verifique!"},
        {399, "DBEdit6", false, ""},
        {1, "dbeCodBancoForn", false, ""},
        {356, "dbeCodBancoFornReal", false, ""},
        {409, "dbeCodBancoFornUnb", false, ""},
        {341, "dbeCodBancoFornItau", false, ""},
        {237, "dbeCodBancoFornBradesco", false, "Banco não encontrado. Verifique!"},
    };
    Cenario c;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.edit);
        ui::ScriptedUi roteiro;
        c.novaLinha(roteiro, k.banco, [&](Form &f) {
            if (k.banco == 237)
                f.leiaute_pagfor = QStringLiteral("CNAB 240");
            const QString edit = QString::fromLatin1(k.edit);
            ASSERT_NE(f.Controle(edit), nullptr);
            roteiro.clear();
            campo(f, "BANCO_CREDITO").setValue(QStringLiteral("ANTERIOR"));
            campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(99999);
            EXPECT_EQ(recusa([&] { f.SaiDoBancoFornecedor(edit); }), k.recusa);
            EXPECT_EQ(roteiro.lastMessage(), QString::fromUtf8(k.mensagem));
            EXPECT_TRUE(campo(f, "BANCO_CREDITO").isBlank());
            campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(1);
            campo(f, "CODIGO_COMPENSACAO").setValue(QStringLiteral("018"));
            EXPECT_FALSE(recusa([&] { f.SaiDoBancoFornecedor(edit); }));
            EXPECT_EQ(campo(f, "BANCO_CREDITO").asString(),
                      sql(QStringLiteral("select nome from zorva_fin.banco where codigo_banco = 1")));
            // Banco do Brasil paying itself has no clearing chamber.
            EXPECT_EQ(campo(f, "CODIGO_COMPENSACAO").isBlank(), k.banco == 1);
        });
    }
}

// The social security payment code: unknown, both columns cleared and told (HSBC's keeps the
// stored row and says nothing); known, its row and description.
TEST_F(ModalityFamilies, TheSocialSecurityPaymentCodeTakesItsRow)
{
    paraBancosComRemessa();
    exec(QStringLiteral("insert into zorva_rh.parametro_pagamento_inss (id_parametro_pagamento_inss, codigo, "
                        "descricao) values (990001, '9901', 'CONTRIBUINTE DE TESTE')"));
    auto limpa = qScopeGuard([] {
        exec(
            QStringLiteral("delete from zorva_rh.parametro_pagamento_inss where id_parametro_pagamento_inss = 990001"));
    });
    Cenario c;
    for (const auto &[banco, edit, hsbc] :
         {std::tuple{41, "edtBanrisulTributoCodPagamento", false}, std::tuple{756, "Edt_CodigoPagamentoSicoob", false},
          std::tuple{399, "DBEdit11", true}, std::tuple{341, "dbtCodigoPagamentoItau", false},
          std::tuple{237, "dbtCodigoPagamentoBradesco", false}}) {
        SCOPED_TRACE(edit);
        ui::ScriptedUi roteiro;
        c.novaLinha(roteiro, banco, [&, edit = QString::fromLatin1(edit), hsbc = hsbc](Form &f) {
            ASSERT_NE(f.Controle(edit), nullptr);
            campo(f, "CODIGO_PARAMETRO_PAG_INSS").setValue(QStringLiteral("9901"));
            f.SaiDoCodigoPagamentoInss(edit);
            EXPECT_EQ(campo(f, "ID_PARAMETRO_PAGAMENTO_INSS").asLargeInt(), 990001);
            EXPECT_EQ(campo(f, "DESCRICAO_PARAMETRO_PAG_INSS").asString(), QStringLiteral("CONTRIBUINTE DE TESTE"));
            roteiro.clear();
            campo(f, "CODIGO_PARAMETRO_PAG_INSS").setValue(QStringLiteral("1234"));
            f.SaiDoCodigoPagamentoInss(edit);
            EXPECT_TRUE(campo(f, "DESCRICAO_PARAMETRO_PAG_INSS").isBlank());
            EXPECT_EQ(campo(f, "ID_PARAMETRO_PAGAMENTO_INSS").isBlank(), !hsbc);
            EXPECT_EQ(roteiro.lastMessage(),
                      hsbc ? QString() : QStringLiteral("Atenção! \rCódigo de Pagamento não localizado!"));
        });
    }
}

// The blocks of a bill's typed line on Banrisul: a published collection line (value identifier 6,
// modulo 10) writes its 44 digits; a short block, a block before block 1 is whole and a wrong
// digit are refused; a value identifier 8 checks its blocks by modulo 11.
TEST_F(ModalityFamilies, TheBlocksOfABillsTypedLineAreCheckedAndJoined)
{
    paraBancosComRemessa();
    Cenario c;
    ui::ScriptedUi roteiro;
    c.novaLinha(roteiro, 41, [&](Form &f) {
        auto nomeBloco = [](int i) {
            return (i == 1 ? QStringLiteral("EdtLinDig%1BanrisulCtaTriComCodigoBarra")
                           : QStringLiteral("edtLinDig%1BanrisulCtaTriComCodigoBarra"))
                .arg(i);
        };
        auto bloco = [&](int i) { return qobject_cast<QLineEdit *>(f.Controle(nomeBloco(i))); };
        auto sai = [&](int i) { return recusa([&] { f.SaiDoBlocoLinhaDigitavel(nomeBloco(i)); }); };
        auto *escolha = qobject_cast<platform::controls::DBRadioGroup *>(
            f.Controle(QStringLiteral("RdGTipoLayoutTributosBanrisul")));
        ASSERT_TRUE(escolha && bloco(1) && bloco(4));
        // On "Código de Barra" the blocks are not checked.
        escolha->setItemIndex(0);
        bloco(1)->setText(QStringLiteral("123"));
        EXPECT_FALSE(sai(1));
        escolha->setItemIndex(1);
        EXPECT_TRUE(sai(1));
        EXPECT_EQ(roteiro.lastMessage(),
                  QStringLiteral("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique."));
        bloco(1)->clear();
        bloco(2)->setText(QStringLiteral("331201380002"));
        EXPECT_TRUE(sai(2));
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os "
                                                        "demais blocos. Por favor verifique."));
        // Published: 83640000001-1 33120138000-2 81288462711-6 08013618155-1.
        const QStringList blocos{QStringLiteral("836400000011"), QStringLiteral("331201380002"),
                                 QStringLiteral("812884627116"), QStringLiteral("080136181551")};
        bloco(1)->setText(QStringLiteral("836400000012"));
        EXPECT_TRUE(sai(1));
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Atenção! Dígito Verificardo não confere!"));
        for (int i = 1; i <= 4; ++i) {
            bloco(i)->setText(blocos[i - 1]);
            EXPECT_FALSE(sai(i)) << i << roteiro.lastMessage().toStdString();
        }
        EXPECT_EQ(campo(f, "CODIGO_BARRA_BOLETO").asString(),
                  QStringLiteral("83640000001331201380008128846271108013618155"));
        // Value identifier 8: modulo 11, weights 2 to 9 (the standard's rule, digits by hand); the
        // other blocks emptied, so no barcode is joined yet.
        for (int i = 2; i <= 4; ++i) {
            campo(f, QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i).toLatin1().constData()).clear();
            bloco(i)->clear();
        }
        bloco(1)->setText(QStringLiteral("848000000014"));
        EXPECT_FALSE(sai(1)) << roteiro.lastMessage().toStdString();
        bloco(2)->setText(QStringLiteral("150000000003"));
        EXPECT_FALSE(sai(2));
        bloco(2)->setText(QStringLiteral("150000000004"));
        EXPECT_TRUE(sai(2));
    });
}

// The PIX keys of Sofisa and Banrisul follow the one key rule: the key type sets the key's length
// (Banrisul's fifth item 40), a CPF/CNPJ key of 11 or 14 characters (an alphanumeric CNPJ too).
TEST_F(ModalityFamilies, ThePixKeysOfTheViewDrivenTabsFollowTheKeyRule)
{
    paraBancosComRemessa();
    Cenario c;
    for (const auto &[banco, memo, tipo] : {std::tuple{637, "edt_Sofisa_chave_pix", "ckb_Sofisa_tipo_chave_pix"},
                                            std::tuple{41, "edt_Banrisul_chave_pix", "ckb_Banrisul_tipo_chave_pix"}}) {
        SCOPED_TRACE(memo);
        ui::ScriptedUi roteiro;
        c.novaLinha(roteiro, banco, [&, memo = QString::fromLatin1(memo), tipo = QString::fromLatin1(tipo)](Form &f) {
            auto *m = qobject_cast<platform::controls::DBMemo *>(f.Controle(memo));
            auto *g = qobject_cast<platform::controls::DBRadioGroup *>(f.Controle(tipo));
            ASSERT_TRUE(m && g);
            // The key is typed on a PIX transfer, the one form that opens the key memo.
            campo(f, "MODALIDADE_PAGAMENTO").setValue(QStringLiteral("45"));
            f.AjustaPaineisModalidade();
            const int comprimentos[] = {14, 77, 14, 40, 40};
            for (int i = 0; i < g->items().size(); ++i) {
                g->setItemIndex(i);
                f.MudaTipoChavePix(tipo);
                EXPECT_EQ(m->maxLength(), comprimentos[i]) << i;
            }
            g->setItemIndex(2);
            campo(f, "TIPO_CHAVE").setValue(QStringLiteral("03"));
            m->setPlainText(QStringLiteral("12abc34501de35"));
            EXPECT_FALSE(recusa([&] { m->exitControl(); }));
            EXPECT_EQ(m->toPlainText(), QStringLiteral("12ABC34501DE35"));
            m->setPlainText(QStringLiteral("1234567890A"));
            EXPECT_TRUE(recusa([&] { m->exitControl(); }));
        });
    }
}

// A favoured name makes the party a person; the FGTS box of a new line sets the taxpayer type; the
// fixed-list combos take no keys.
TEST_F(ModalityFamilies, TheFavouredNameFgtsAndLockedCombosBehaveAsTheirFamilies)
{
    paraBancosComRemessa();
    Cenario c;
    ui::ScriptedUi roteiro;
    c.novaLinha(roteiro, 399, [&](Form &f) {
        campo(f, "TIPO_PESSOA_FAVORECIDO").setValue(QStringLiteral("J"));
        campo(f, "RAZAO_SOCIAL_FAVORECIDO").setValue(QStringLiteral("Fulano de Tal"));
        f.SaiDoNomeFavorecido(f.Controle(QStringLiteral("DBEdit4")));
        EXPECT_EQ(campo(f, "TIPO_PESSOA_FAVORECIDO").asString(), QStringLiteral("F"));
        campo(f, "PAGAMENTO_FGTS").setValue(1);
        f.MarcaPagamentoFgts(nullptr);
        EXPECT_EQ(campo(f, "TIPO_CONTRIBUINTE").asInteger(), 2);
        auto *combo = qobject_cast<QComboBox *>(f.Controle(QStringLiteral("DBComboBox2")));
        ASSERT_NE(combo, nullptr);
        const int antes = combo->currentIndex();
        for (const int k : {int(Qt::Key_Down), int(Qt::Key_A), int(Qt::Key_End)}) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_A ? QStringLiteral("a") : QString());
            QCoreApplication::sendEvent(combo, &e);
        }
        EXPECT_EQ(combo->currentIndex(), antes);
    });
}

// "&Atualizar Fornecedor": No changes nothing; an account line writes the supplier's account; a PIX
// line of Sofisa only its key; a refused key tells both messages and writes nothing.
TEST_F(ModalityFamilies, TheSupplierRegistryTakesTheLinesAccountOrPixKey)
{
    paraBancosComRemessa();
    Cenario c;
    const qint64 fornecedor = c.fornecedor.codigoFornecedor();
    auto registro = [fornecedor] {
        return sql(QStringLiteral("select coalesce(codigo_banco::text, '') || '|' || coalesce(codigo_agencia, '') || "
                                  "'|' || coalesce(conta_corrente_fornecedor, '') || '|' || coalesce(tipo_chave, '') "
                                  "|| '|' || coalesce(chave_pix, '') from zorva_mat.fornecedor where "
                                  "codigo_fornecedor = %1")
                       .arg(fornecedor));
    };
    exec(QStringLiteral("update zorva_mat.fornecedor set codigo_banco = null, codigo_agencia = null, "
                        "conta_corrente_fornecedor = null, tipo_chave = null, chave_pix = null where "
                        "codigo_fornecedor = %1")
             .arg(fornecedor));
    ui::ScriptedUi roteiro;
    c.novaLinha(roteiro, 1, [&](Form &f) {
        campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(341);
        campo(f, "CODIGO_AGENCIA_FORNECEDOR").setValue(QStringLiteral("0331"));
        campo(f, "CONTA_CORRENTE_FORNECEDOR").setValue(QStringLiteral("01044"));
        roteiro.answer(ui::mrNo);
        f.B_AtualizaCadFornClick(f.B_AtualizaCadForn);
        EXPECT_EQ(registro(), QStringLiteral("||||"));
        roteiro.answer(ui::mrYes);
        f.B_AtualizaCadFornClick(f.B_AtualizaCadForn);
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Dados atualizados!"));
        EXPECT_EQ(registro(), QStringLiteral("341|0331|01044||"));
        // A Sofisa PIX line: the key type and key only.
        campo(f, "CODIGO_BANCO_MODALIDADE").setValue(637);
        campo(f, "MODALIDADE_PAGAMENTO").setValue(QStringLiteral("45"));
        campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(1);
        campo(f, "TIPO_CHAVE").setValue(QStringLiteral("02"));
        campo(f, "CHAVE_PIX").setValue(QStringLiteral("PAGAR@FORNECEDOR.COM.BR"));
        if (auto *g =
                qobject_cast<platform::controls::DBRadioGroup *>(f.Controle(QStringLiteral("cxDBRG_tipo_chave_pix"))))
            g->setItemIndex(1);
        if (auto *m = qobject_cast<platform::controls::DBMemo *>(f.Controle(QStringLiteral("DBM_chave_pix"))))
            m->setPlainText(QStringLiteral("PAGAR@FORNECEDOR.COM.BR"));
        roteiro.answer(ui::mrYes);
        f.B_AtualizaCadFornClick(f.B_AtualizaCadForn);
        EXPECT_EQ(registro(), QStringLiteral("341|0331|01044|02|PAGAR@FORNECEDOR.COM.BR"));
        // A key refused by its check: its message, then the update's, and nothing written.
        if (auto *m = qobject_cast<platform::controls::DBMemo *>(f.Controle(QStringLiteral("DBM_chave_pix"))))
            m->setPlainText(QStringLiteral("SEM-ARROBA"));
        roteiro.clear();
        roteiro.answer(ui::mrYes);
        f.B_AtualizaCadFornClick(f.B_AtualizaCadForn);
        ASSERT_GE(roteiro.messages.size(), 3);
        EXPECT_TRUE(
            roteiro.messages[1].text.startsWith(QStringLiteral("O padrão do Tipo Chave E-mail está incorreto")));
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Não foi possível atualizar os dados no cad. do forncedor!"));
        EXPECT_EQ(registro(), QStringLiteral("341|0331|01044|02|PAGAR@FORNECEDOR.COM.BR"));
    });
}

} // namespace
