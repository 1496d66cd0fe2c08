// The fixed-list forms of posting of "Modalidade de Pagamento" (Bradesco PAGFOR, HSBC, Banco Real,
// Unibanco), picked in their combos as the clerk does on a new and on a stored line: every item's
// code and text, the defaults only a new line takes, the columns cleared, the only sub-tab shown
// with its caption and the controls made editable or read-only; then the exits of Bradesco's
// DOC/TED page and HSBC's credit page, and a stored text that is no longer in the list.
#include "ModalityFixture.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QTabWidget>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

class ModalityFixedLists : public PayablesTest {};

void paraBancosComRemessa()
{
    exec(QStringLiteral("update zorva_fin.banco set remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = "
                        "case when codigo_banco = 237 then 'PAGFOR' else coalesce(leiaute_pagfor, 'CNAB 240') end "
                        "where codigo_banco in (237, 356, 399, 409)"));
}

struct Cenario : TituloDeFornecedor {
    Cenario() : TituloDeFornecedor("FL-1", "800.00", QDate::currentDate().addDays(-5)) {}

    void abre(bool novo, int banco, const std::function<void(Form &)> &passo)
    {
        AbreLinhaModalidade(titulo, novo, banco, passo);
    }
};

// Picks item `i` of a combo as the mouse does: the text reaches the line, then its change runs.
void escolhe(Form &f, const char *combo, int i)
{
    auto *c = qobject_cast<platform::controls::DBComboBox *>(f.Controle(QString::fromLatin1(combo)));
    ASSERT_NE(c, nullptr) << combo;
    ASSERT_LT(i, c->count()) << combo;
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// The visible pages of a page control, by object name, and its active page with its caption.
QString paginas(Form &f, const char *pagecontrol)
{
    auto *pg = qobject_cast<QTabWidget *>(f.Controle(QString::fromLatin1(pagecontrol)));
    if (!pg)
        return QStringLiteral("?");
    QStringList v;
    for (int i = 0; i < pg->count(); ++i)
        if (pg->isTabVisible(i))
            v << pg->widget(i)->objectName();
    return v.join(QLatin1Char(',')) + QStringLiteral(" > ") + pg->tabText(pg->currentIndex());
}

bool somenteLeitura(Form &f, const char *edit)
{
    auto *e = qobject_cast<platform::controls::DBEdit *>(f.Controle(QString::fromLatin1(edit)));
    return e && e->isReadOnly();
}

} // namespace

// Bradesco PAGFOR's eight items: code, stored text, the only page with its caption, the amount's
// state, and the defaults of a new line (the credit's document type, TED CIP's holder).
TEST_F(ModalityFixedLists, BradescoPagforItemsShowTheirOnlyPageAndDefaults)
{
    paraBancosComRemessa();
    struct Caso {
        const char *codigo, *texto, *paginas;
        bool valorSomenteLeitura;
        const char *tipoDocumentoNovo, *campoLivreNovo;
    };
    const Caso casos[] = {
        {"01", "Crédito Conta Corrente", "TabSheet_cc > Crédito em Conta Corrente", false, "05", "D"},
        {"02", "Cheque OP - Ordem Pagamento", "TabSheet_ChequeOp > Cheque OP", true, "", "D"},
        {"03", "DOC - Documento Ordem de Crédito", "TabSheet_doc > DOC - Documento de Ordem de Crédito", false, "",
         "D"},
        {"05", "Crédito Conta Corrente Real Time", "TabSheet_cc > Crédito em Conta Corrente Real Time", false, "", "D"},
        {"07", "TED CIP", "TabSheet_doc > TED CIP", true, "", "C"},
        {"08", "TED STR", "TabSheet_doc > TED STR", false, "", "D"},
        {"31", "Título de Terceiro (Boleto Bancário)", "TabSheet_terceiro > Título de Terceiro", true, "", "D"},
        {"30", "Rastreamento de Titulo (DDA)", "TabDDA > Rastreamento de Titulos (DDA)", true, "", "D"},
    };
    Cenario c;
    for (const bool novo : {true, false})
        c.abre(novo, 237, [&](Form &f) {
            ASSERT_EQ(f.leiaute_pagfor, QStringLiteral("PAGFOR"));
            for (int i = 0; i < int(std::size(casos)); ++i) {
                const Caso &k = casos[i];
                SCOPED_TRACE(
                    QStringLiteral("%1 %2").arg(QLatin1String(k.codigo), novo ? "novo" : "gravado").toStdString());
                campo(f, "TIPO_DOCUMENTO").clear();
                campo(f, "CAMPO_LIVRE").setValue(QStringLiteral("D"));
                campo(f, "INSTRUCAO").setValue(QStringLiteral("INSTRUÇÃO"));
                // The amount read-only before, so that an item leaving it shows as read-only.
                if (k.codigo == QLatin1String("30"))
                    f.DBEdit1->setReadOnly(true);
                escolhe(f, "DBComboBox1", i);
                EXPECT_EQ(texto(f, "MODALIDADE_PAGAMENTO"), QLatin1String(k.codigo));
                EXPECT_EQ(texto(f, "DESCRICAO_MODALIDADE"), QString::fromUtf8(k.texto));
                EXPECT_EQ(paginas(f, "PageControl2"), QString::fromUtf8(k.paginas));
                EXPECT_EQ(f.DBEdit1->isReadOnly(), k.valorSomenteLeitura);
                EXPECT_EQ(texto(f, "TIPO_DOCUMENTO"), novo ? QLatin1String(k.tipoDocumentoNovo) : QString());
                EXPECT_EQ(texto(f, "CAMPO_LIVRE"), QLatin1String(novo ? k.campoLivreNovo : "D"));
                EXPECT_EQ(texto(f, "INSTRUCAO").isEmpty(), k.codigo == QLatin1String("01"));
            }
            // The credit pages' document type and balance-check time, the DOC page's time.
            escolhe(f, "DBComboBox1", 0);
            EXPECT_FALSE(f.Controle(QStringLiteral("RevizuRadioGroup5"))->isHidden());
            EXPECT_TRUE(f.Controle(QStringLiteral("RevizuDBDateTimeEdit1"))->isHidden());
            escolhe(f, "DBComboBox1", 3);
            EXPECT_TRUE(f.Controle(QStringLiteral("RevizuRadioGroup5"))->isHidden());
            EXPECT_FALSE(f.Controle(QStringLiteral("RevizuDBDateTimeEdit1"))->isHidden());
            escolhe(f, "DBComboBox1", 2);
            EXPECT_TRUE(f.Controle(QStringLiteral("RevizuDBDateTimeEdit4"))->isHidden());
            escolhe(f, "DBComboBox1", 5);
            EXPECT_FALSE(f.Controle(QStringLiteral("RevizuDBDateTimeEdit4"))->isHidden());
        });
}

// The tracked slip's barcode pieces show only for another bank's slip.
TEST_F(ModalityFixedLists, BradescoTrackingShowsTheSlipPiecesOnlyForAnotherBank)
{
    paraBancosComRemessa();
    Cenario c;
    c.abre(true, 237, [&](Form &f) {
        for (const auto &[banco, visivel] :
             {std::pair{QVariant(237), false}, std::pair{QVariant(), false}, std::pair{QVariant(341), true}}) {
            SCOPED_TRACE(banco.toString().toStdString());
            campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(banco);
            escolhe(f, "DBComboBox1", 7);
            EXPECT_EQ(!f.Controle(QStringLiteral("Panel14"))->isHidden(), visivel);
        }
    });
}

// HSBC's nine items: the code, the page and its caption, the account fields, the payee bank (399
// only when empty, kept on DOC, a 399 cleared for other banks' slips), the account type and the
// service type; the blank item changes nothing.
TEST_F(ModalityFixedLists, HsbcItemsSetTheirPageAccountFieldsAndBank)
{
    paraBancosComRemessa();
    struct Caso {
        const char *codigo, *paginas;
        bool agenciaLeitura, contaLeitura;
        const char *bancoVazio; // the payee bank after the item on a line without one
        const char *banco341;   // ... and on a line with bank 341
        const char *banco399;   // ... and on a line with bank 399
        const char *tipoConta;  // new line / stored line (from "9")
        const char *tipoContaGravado;
        const char *finalidade; // from "20"
        bool inss;
    };
    const Caso casos[] = {
        {"01", "TabSheet1 > Crédito em Conta Corrente", false, false, "399", "341", "399", "1", "9", "20", false},
        {"02", "TabSheet1 > Crédito Administrativo", false, true, "399", "341", "399", "9", "9", "20", false},
        {"03", "TabSheet1 > DOC - Documento de Ordem de Crédito", false, false, "", "341", "399", "9", "9", "20",
         false},
        {"05", "TabSheet1 > Crédito em Conta Poupança", true, false, "399", "341", "399", "2", "2", "20", false},
        {"07", "TabSheet1 > Emissão de Cheque Salário", true, true, "399", "341", "399", "9", "9", "20", false},
        {"34", "TabSheet1 > Arrecadação de Tributos Federeais", true, true, "399", "341", "399", "9", "9", "95", true},
        {"30", "TabSheet2 > Liquidação de Títulos em Carteira de Cobrança no HSBC", true, true, "399", "341", "399",
         "1", "1", "1", true},
        {"31", "TabSheet2 > Liquidação de Títulos em Carteira de Cobrança em outros Bancos", true, true, "", "341", "",
         "1", "1", "1", true},
    };
    Cenario c;
    for (const bool novo : {true, false})
        c.abre(novo, 399, [&](Form &f) {
            for (int i = 0; i < int(std::size(casos)); ++i) {
                const Caso &k = casos[i];
                SCOPED_TRACE(
                    QStringLiteral("%1 %2").arg(QLatin1String(k.codigo), novo ? "novo" : "gravado").toStdString());
                for (const auto &[antes, depois] :
                     {std::pair{QVariant(), k.bancoVazio}, std::pair{QVariant(341), k.banco341},
                      std::pair{QVariant(399), k.banco399}}) {
                    // The edits read-only before, the slip items leave them so.
                    for (const char *e : {"DBEdit7", "DBEdit8"})
                        qobject_cast<platform::controls::DBEdit *>(f.Controle(QString::fromLatin1(e)))
                            ->setReadOnly(true);
                    campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(antes);
                    campo(f, "TIPO_CONTA").setValue(QStringLiteral("9"));
                    campo(f, "FINALIDADE_DOC").setValue(QStringLiteral("20"));
                    campo(f, "CODIGO_PARAMETRO_PAG_INSS").setValue(QStringLiteral("2100"));
                    escolhe(f, "DBComboBox2", i);
                    EXPECT_EQ(texto(f, "CODIGO_BANCO_FORNECEDOR"), QLatin1String(depois))
                        << antes.toString().toStdString();
                }
                EXPECT_EQ(texto(f, "MODALIDADE_PAGAMENTO"), QLatin1String(k.codigo));
                EXPECT_EQ(paginas(f, "PageControl3"), QString::fromUtf8(k.paginas));
                EXPECT_EQ(somenteLeitura(f, "DBEdit7"), k.agenciaLeitura);
                EXPECT_EQ(somenteLeitura(f, "DBEdit8"), k.contaLeitura);
                EXPECT_EQ(texto(f, "TIPO_CONTA"), QLatin1String(novo ? k.tipoConta : k.tipoContaGravado));
                EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QLatin1String(k.finalidade));
                EXPECT_EQ(texto(f, "CODIGO_PARAMETRO_PAG_INSS").isEmpty(), !k.inss);
                if (i < 6) {
                    EXPECT_EQ(f.Controle(QStringLiteral("DBEdit11"))->isHidden(), !k.inss);
                }
            }
            // The blank item: nothing changes.
            escolhe(f, "DBComboBox2", 1);
            campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(341);
            const QString antes = paginas(f, "PageControl3");
            escolhe(f, "DBComboBox2", 8);
            EXPECT_EQ(texto(f, "MODALIDADE_PAGAMENTO"), QStringLiteral("02"));
            EXPECT_EQ(texto(f, "CODIGO_BANCO_FORNECEDOR"), QStringLiteral("341"));
            EXPECT_EQ(paginas(f, "PageControl3"), antes);
        });
}

// Banco Real's nineteen items: the code; the payee bank 356 and the emptied account where the item
// says; the purpose of a new line (bills by the FGTS box); the favoured party emptied only by the
// taxes; the taxpayer cleared by the credit and slip items.
TEST_F(ModalityFixedLists, RealItemsWriteTheirCodeDefaultsAndFavouredParty)
{
    paraBancosComRemessa();
    struct Caso {
        const char *codigo;
        const char *banco; // from 341
        bool contaVazia, contribuinteLimpo, semFavorecido;
        const char *finalidadeNovo, *finalidadeGravado; // from "X"
    };
    const Caso casos[] = {
        {"01", "356", false, true, false, "20", "X"},  {"02", "341", true, true, false, "20", "X"},
        {"03", "341", false, true, false, "20", "X"},  {"10", "356", true, true, false, "20", "X"},
        {"11", "341", false, false, false, "98", "X"}, {"16", "341", false, false, true, "22", "X"},
        {"17", "341", false, false, true, "22", "X"},  {"18", "341", false, false, true, "22", "X"},
        {"20", "341", false, false, true, "20", "X"},  {"22", "341", false, false, true, "22", "X"},
        {"23", "341", false, false, true, "22", "X"},  {"24", "341", false, false, true, "22", "X"},
        {"25", "341", false, false, true, "22", "X"},  {"26", "341", false, false, true, "22", "22"},
        {"27", "341", false, false, true, "22", "22"}, {"30", "341", false, false, false, "98", "98"},
        {"31", "341", false, true, false, "98", "98"}, {"41", "341", false, true, false, "20", "X"},
        {"43", "341", false, true, false, "20", "X"},
    };
    Cenario c;
    for (const bool novo : {true, false})
        c.abre(novo, 356, [&](Form &f) {
            for (int i = 0; i < int(std::size(casos)); ++i) {
                const Caso &k = casos[i];
                SCOPED_TRACE(
                    QStringLiteral("%1 %2").arg(QLatin1String(k.codigo), novo ? "novo" : "gravado").toStdString());
                campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(341);
                campo(f, "CONTA_CORRENTE_FORNECEDOR").setValue(QStringLiteral("1234"));
                campo(f, "TIPO_CONTRIBUINTE").setValue(1);
                campo(f, "ID_CONTRIBUINTE").setValue(QStringLiteral("111"));
                campo(f, "RAZAO_SOCIAL_FAVORECIDO").setValue(QStringLiteral("FAVORECIDO"));
                campo(f, "FINALIDADE_DOC").setValue(QStringLiteral("X"));
                campo(f, "CODIGO_PARAMETRO_PAG_INSS").setValue(QStringLiteral("2100"));
                campo(f, "PAGAMENTO_FGTS").clear();
                escolhe(f, "dbFormaLancamentoReal", i);
                EXPECT_EQ(texto(f, "MODALIDADE_PAGAMENTO"), QLatin1String(k.codigo));
                EXPECT_EQ(texto(f, "CODIGO_BANCO_FORNECEDOR"), QLatin1String(k.banco));
                EXPECT_EQ(texto(f, "CONTA_CORRENTE_FORNECEDOR").isEmpty(), k.contaVazia);
                EXPECT_EQ(texto(f, "ID_CONTRIBUINTE").isEmpty(), k.contribuinteLimpo);
                // "Pagamento com Autenticação" empties it too, and a new line's arrangement, which shows
                // its name panel, proposes the supplier's name again.
                const bool autenticacao = k.codigo == QLatin1String("20");
                EXPECT_EQ(texto(f, "RAZAO_SOCIAL_FAVORECIDO").isEmpty(), k.semFavorecido && !(novo && autenticacao));
                EXPECT_TRUE(texto(f, "CODIGO_PARAMETRO_PAG_INSS").isEmpty());
                // Bills of an existing line keep the purpose; the arrangement writes "98" without FGTS.
                if (k.codigo != QLatin1String("11")) {
                    EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QLatin1String(novo ? k.finalidadeNovo : k.finalidadeGravado));
                }
            }
            // DARF Simples on a new line: its revenue code.
            escolhe(f, "dbFormaLancamentoReal", 7);
            EXPECT_EQ(texto(f, "CODIGO_RECEITA_TRIBUTO"), novo ? QStringLiteral("6106") : QString());
            // Bills on a new line: "22" with the FGTS box ticked.
            campo(f, "PAGAMENTO_FGTS").setValue(1);
            escolhe(f, "dbFormaLancamentoReal", 4);
            if (novo) {
                EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("22"));
            }
        });
}

// Unibanco's nine items: the code, the payee bank forced to 409 by items 1 to 3, the taxes'
// taxpayer type and purpose, and the new line's chamber.
TEST_F(ModalityFixedLists, UnibancoItemsForceTheirBankAndTaxpayer)
{
    paraBancosComRemessa();
    struct Caso {
        const char *codigo, *banco, *finalidadeNovo, *finalidadeGravado, *contribuinte;
    };
    const Caso casos[] = {
        {"01", "341", "2", "X", ""},  {"02", "409", "2", "X", ""},  {"03", "409", "", "", ""},
        {"04", "409", "7", "X", ""},  {"30", "341", "X", "X", ""},  {"31", "341", "9", "9", ""},
        {"05", "341", "6", "6", "1"}, {"06", "341", "6", "6", "1"}, {"07", "341", "6", "6", "1"},
    };
    Cenario c;
    for (const bool novo : {true, false})
        c.abre(novo, 409, [&](Form &f) {
            for (int i = 0; i < int(std::size(casos)); ++i) {
                const Caso &k = casos[i];
                SCOPED_TRACE(
                    QStringLiteral("%1 %2").arg(QLatin1String(k.codigo), novo ? "novo" : "gravado").toStdString());
                campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(341);
                campo(f, "FINALIDADE_DOC").setValue(QStringLiteral("X"));
                campo(f, "TIPO_CONTRIBUINTE").setValue(2);
                campo(f, "CODIGO_COMPENSACAO").setValue(QStringLiteral("7"));
                escolhe(f, "dbFormaLancamentoUnb", i);
                EXPECT_EQ(texto(f, "MODALIDADE_PAGAMENTO"), QLatin1String(k.codigo));
                EXPECT_EQ(texto(f, "CODIGO_BANCO_FORNECEDOR"), QLatin1String(k.banco));
                EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QLatin1String(novo ? k.finalidadeNovo : k.finalidadeGravado));
                EXPECT_EQ(texto(f, "TIPO_CONTRIBUINTE"), QLatin1String(k.contribuinte));
                EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QLatin1String(novo ? "5" : "7"));
            }
        });
}

// The exits of Bradesco's DOC/TED page and HSBC's credit page fill only what is empty.
TEST_F(ModalityFixedLists, TheDocAndCreditExitsFillOnlyWhatIsMissing)
{
    paraBancosComRemessa();
    Cenario c;
    c.abre(true, 237, [&](Form &f) {
        for (const auto &[antes, depois] :
             {std::pair{"", "C"}, std::pair{"D", "D"}, std::pair{"C", "C"}, std::pair{"X", "C"}}) {
            campo(f, "CAMPO_LIVRE").setValue(QString::fromLatin1(antes));
            f.RevizuDBDateTimeEdit4Exit(nullptr);
            EXPECT_EQ(texto(f, "CAMPO_LIVRE"), QLatin1String(depois)) << antes;
        }
        for (const auto &[antes, depois] : {std::pair{"", "01"}, std::pair{"1", "01"}, std::pair{"2", "01"},
                                            std::pair{"11", "11"}, std::pair{"03", "03"}}) {
            campo(f, "TIPO_CONTA").setValue(QString::fromLatin1(antes));
            f.RevizuRadioGroup3Exit(nullptr);
            EXPECT_EQ(texto(f, "TIPO_CONTA"), QLatin1String(depois)) << antes;
        }
        campo(f, "FINALIDADE_DOC").clear();
        f.RevizuRadioGroup2Exit(nullptr);
        EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("1"));
        campo(f, "FINALIDADE_DOC").setValue(QStringLiteral("7"));
        f.RevizuRadioGroup2Exit(nullptr);
        EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("7"));
    });
    c.abre(true, 399, [&](Form &f) {
        for (auto exit : {&Form::RevizuDBRadioGroup6Exit, &Form::DBEdit5Exit}) {
            campo(f, "FINALIDADE_DOC").clear();
            (f.*exit)(nullptr);
            EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("20"));
            campo(f, "FINALIDADE_DOC").setValue(QStringLiteral("30"));
            (f.*exit)(nullptr);
            EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("30"));
        }
        ASSERT_NE(qobject_cast<platform::controls::DBEdit *>(f.Controle(QStringLiteral("DBEdit5"))), nullptr);
    });
}

// A stored text that is no longer in the list shows with no item chosen and stays; showing the
// line runs no change handler, so its code stays too.
TEST_F(ModalityFixedLists, AStoredTextOutsideTheListIsShownUnchosenAndKept)
{
    paraBancosComRemessa();
    Cenario c;
    c.abre(false, 356, [](Form &) {});
    exec(QStringLiteral("update zorva_fin.titulo_pagar_modalidade set modalidade_pagamento = '99', "
                        "descricao_modalidade = 'Forma Antiga' where sequencial_titulo_pagar = %1")
             .arg(c.titulo.sequencial()));
    ui::ScriptedUi roteiro;
    roteiro.onModal([](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        ui::guarded([&] { detalhe.SpeedButton2Click(detalhe.SpeedButton2); });
        return ui::mrCancel;
    });
    roteiro.onModal([](QDialog &d) {
        auto &f = static_cast<Form &>(d);
        auto *combo = qobject_cast<QComboBox *>(f.Controle(QStringLiteral("dbFormaLancamentoReal")));
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(texto(f, "DESCRICAO_MODALIDADE"), QStringLiteral("Forma Antiga"));
        EXPECT_EQ(texto(f, "MODALIDADE_PAGAMENTO"), QStringLiteral("99"));
        // The line is stored as it came.
        ui::guarded([&] { f.B_GravaClick(f.B_Grava); });
        return ui::mrCancel;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.titulo.sequencial(), false));
    EXPECT_EQ(sql(QStringLiteral("select modalidade_pagamento || '|' || descricao_modalidade from "
                                 "zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = %1")
                      .arg(c.titulo.sequencial())),
              QStringLiteral("99|Forma Antiga"));
}
