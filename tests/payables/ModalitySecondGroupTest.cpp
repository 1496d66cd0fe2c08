// The fixed forms of posting of Citibank, Itaú, Santander and Bradesco CNAB 240 on "Modalidade de
// Pagamento", every item on a new and on a stored line: the code and text stored, the defaults of
// a new line, the columns each form clears and the social security code kept only for "16"; the
// PIX forms taking the supplier's key; Santander's payee bank given back, its Santander-account box
// and its observation warning; the bank's default barcode type with its code bound; a slip's typed
// line turned into its barcode by the published relation; the tracking sub-tab, the Banrisul
// clearing chamber (bound to Safra's too), the Banrisul and Itaú key types.
#include "ContasPagar.h"
#include "CorteCodigoBarra.h"
#include "ModalityFixture.h"
#include "PayablesFixture.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
using platform::controls::DBComboBox;
using platform::controls::DBRadioGroup;
using platform::db::DatasetState;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

class ModalitySecondGroup : public PayablesTest {};

void paraBancosComRemessa()
{
    exec(QStringLiteral("update zorva_fin.banco set remessa_pagamento_eletronico = 'PAGFOR' where codigo_banco in (33, "
                        "41, 237, 341, 422, 745);"
                        "update zorva_fin.banco set leiaute_pagfor = 'CNAB 240' where codigo_banco = 237"));
}

struct Cenario : TituloDeFornecedor {
    Cenario() : TituloDeFornecedor("SG-1", "700.00", QDate::currentDate().addDays(-5)) {}
    // The rows the cases add beside the builders' go before the builders clean up.
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.titulo_pagar_modalidade where sequencial_titulo_pagar = %1;"
                            "delete from zorva_fin.conta_corrente_entidade where id_entidade = %2")
                 .arg(titulo.sequencial())
                 .arg(fornecedor.idEntidade()));
    }
    // Runs `passo` on the modality form of the paying bank: a new line, or (`guardada`) a line
    // already stored for the title, opened for change. Nothing is stored.
    void abre(ui::ScriptedUi &roteiro, int banco, bool guardada, const std::function<void(Form &)> &passo)
    {
        if (guardada)
            exec(QStringLiteral("insert into zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
                                "sequencial_titulo_pagar, valor, codigo_banco_modalidade, tipo_pessoa_favorecido, "
                                "tipo_contribuinte, finalidade_doc) values (nextval('zorva_fin.sq_titulo_pagar_"
                                "modalidade'), %1, 100, %2, 'J', 1, '77')")
                     .arg(titulo.sequencial())
                     .arg(banco));
        roteiro.onModal([&roteiro, guardada](QDialog &d) {
            auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
            if (guardada) {
                detalhe.Q_Titulo_Modalidade->last();
                ui::guarded([&] { detalhe.SpeedButton2Click(detalhe.SpeedButton2); });
            } else {
                ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
            }
            roteiro.answer(ui::mrNo);
            return ui::mrCancel;
        });
        roteiro.onModal([passo, banco, guardada](QDialog &d) {
            auto *f = qobject_cast<Form *>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return ui::mrCancel;
            EXPECT_EQ(f->MainTable->state(), guardada ? DatasetState::Edit : DatasetState::Insert);
            if (!guardada) {
                f->MainTable->fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(banco);
                ui::guarded([&] { f->DBEdit2Exit(f->DBEdit2); });
            }
            passo(*f);
            return ui::mrCancel;
        });
        ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, titulo.sequencial(), false));
    }
};

void escolhe(Form &f, const char *combo, int item)
{
    auto *c = qobject_cast<DBComboBox *>(f.Controle(QString::fromLatin1(combo)));
    ASSERT_NE(c, nullptr);
    c->setCurrentIndex(item);
    emit c->activated(item);
}

QString abaAtual(Form &f, const char *paginas)
{
    auto *pg = qobject_cast<QTabWidget *>(f.Controle(QString::fromLatin1(paginas)));
    return pg && pg->currentWidget() ? pg->currentWidget()->objectName() : QString();
}

// What an item does besides writing its code.
enum : unsigned { Filial = 1, Conta = 2, C000 = 4, C700 = 8 };
struct Item {
    const char *texto; // as stored
    const char *codigo;
    unsigned limpa = 0;
};
struct Lista {
    int banco;
    const char *combo;
    bool gpsSempre; // the GPS payment code cleared even for "16"
    std::vector<std::pair<const char *, const char *>> padroes;
    std::vector<Item> itens;
};

const std::vector<Lista> &Listas()
{
    static const std::vector<Lista> listas{
        {745,
         "dbFormaLancamentoCtb",
         true,
         {{"TIPO_PESSOA_FAVORECIDO", "F"}},
         {{"DOC COMPE", "071", Filial},
          {"Transf. de fundos de uma conta Citibank para outra conta Citibank", "072", Filial},
          {"Cheque administrativo", "073"},
          {"Pagamento de título bancário (Ficha de Compensação)", "081", Filial},
          {"TED (novo)", "083", Filial}}},
        {341,
         "dbFormaLancamentoItau",
         false,
         {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}},
         {{"CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01"},
          {"CHEQUE PAGAMENTO/ADMINISTRATIVO", "02", Conta},
          {"DOC \"C\"", "03"},
          {"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", "05"},
          {"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", "06"},
          {"DOC \"D\"", "07"},
          {"ORDEM DE PAGAMENTO À DISPOSIÇÃO", "10", Conta},
          {"PAGAMENTO DE CONCESSIONÁRIAS", "13"},
          {"DARF NORMAL", "16"},
          {"GPS - GUIA DA PREVIDÊNCIA SOCIAL", "17"},
          {"DARF SIMPLES", "18"},
          {"IPTU", "19"},
          {"GARE - SP ICMS", "22"},
          {"IPVA", "25"},
          {"DPVAT", "27"},
          {"GR-PR - COM CÓDIGO DE BARRAS", "28"},
          {"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", "30"},
          {"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", "31"},
          {"TED - OUTRO TITULAR", "41"},
          {"TED - MESMO TITULAR", "43"},
          {"CARTÃO SALÁRIO", "60"},
          {"PIX TRANSFERÊNCIA", "45", Conta},
          {"PIX QR-CODE", "47", Conta}}},
        {33,
         "dbFormaLancamentoSantander",
         true,
         {},
         {{"Crédito em Conta Corrente", "01", C000},
          {"Transferências para outros bancos (DOC, TED CIP e TED STR)", "03", C700},
          {"Crédito em Conta Poupança", "05"},
          {"Ordem de Pagamento/Recibo", "10", Conta},
          {"Pagamento de Contas e Tributos com Código de Barras", "11"},
          {"Tributo - DARF Normal", "16"},
          {"Tributo - GPS (Guia da Previdência Social)", "17"},
          {"Tributo - DARF Simples", "18"},
          {"Caixa \"Autenticação\"", "20"},
          {"Tributo - GARE SP ICMS", "22"},
          {"Tributo - GARE SP DR", "23"},
          {"Tributo - GARE SP ITCMD", "24"},
          {"Tributo - IPVA SP, RS e MG", "25"},
          {"Tributo - LICENCIAMENTO SP, RS e MG", "26"},
          {"Tributo - DPVAT SP, RS e MG", "27"},
          {"Liquidação de Títulos do Próprio Banco", "30"},
          {"Liquidação de Títulos outros Bancos", "31"},
          {"Ordem de Crédito por Teleprocessamento - OCT", "35"}}},
        {237,
         "DBCBFormaLancamentoBradesco",
         false,
         {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}, {"FINALIDADE_DOC", "01"}},
         {{"Cadastro de favorecidos \t", "99"},
          {"Cartão Salário\t", "04"},
          {"Cheque Pagamento / Administrativo\t", "02", Conta},
          {"Crédito em Conta Corrente\t", "01"},
          {"Crédito em Conta Poupança\t", "05"},
          {"Débito em Conta Corrente\t", "50"},
          {"Depósito Judicial em Conta Corrente\t", "71"},
          {"Depósito Judicial em Poupança\t", "72"},
          {"DOC/TED\t", "03"},
          {"Extrato de Conta Corrente\t", "40"},
          {"Extrato de Conta Investimento\t", "73"},
          {"Extrato para Gestão de Caixa\t", "70"},
          {"Liquidação de Títulos do Próprio Banco", "30"},
          {"OP à Disposição\t", "10"},
          {"Pagamento com Autenticação\t", "20"},
          {"Pagamento de Contas e Tributos com Código de Barras\t", "11"},
          {"Pagamento de Títulos de Outros Bancos", "31"},
          {"Pix QR-CODE", "47", Conta},
          {"Pix Transferência", "45", Conta},
          {"TED - Mesma Titularidade \t", "43"},
          {"TED - Outra Titularidade \t", "41"},
          {"TED para Transferência de Conta Investimento\t", "44"},
          {"Tributo - DARF Normal\t", "16"},
          {"Tributo - DARF Simples\t", "18"},
          {"Tributo - DARJ\t", "21"},
          {"Tributo - DPVAT\t", "27"},
          {"Tributo - GARE-SP DR\t", "23"},
          {"Tributo - GARE-SP ICMS\t", "22"},
          {"Tributo - GARE-SP ITCMD\t", "24"},
          {"Tributo - GPS (Guia da Previdência Social)\t", "17"},
          {"Tributo - IPTU - Prefeituras\t", "19"},
          {"Tributo - IPVA\t", "25"},
          {"Tributo - Licenciamento\t", "26"}}},
    };
    return listas;
}

// Every item of every list, on a new line and on a stored one: its code and text stored, the
// bank's defaults only on the new line, the columns the item clears and those it keeps, the GPS
// payment code kept only for "16" on Itaú and Bradesco.
TEST_F(ModalitySecondGroup, EveryItemOfTheFixedListsWritesItsCodeAndEffects)
{
    paraBancosComRemessa();
    for (const Lista &l : Listas())
        for (const bool guardada : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(l.banco).arg(guardada ? "guardada" : "nova").toStdString());
            Cenario c;
            ui::ScriptedUi roteiro;
            c.abre(roteiro, l.banco, guardada, [&](Form &f) {
                auto *combo = qobject_cast<DBComboBox *>(f.Controle(QString::fromLatin1(l.combo)));
                ASSERT_NE(combo, nullptr);
                ASSERT_EQ(combo->count(), int(l.itens.size()));
                for (int i = 0; i < int(l.itens.size()); ++i) {
                    const Item &it = l.itens[size_t(i)];
                    SCOPED_TRACE(it.codigo);
                    for (const auto &[coluna, valor] :
                         {std::pair{"CODIGO_FILIAL", "0042"}, std::pair{"CODIGO_AGENCIA_FORNECEDOR", "1234"},
                          std::pair{"CONTA_CORRENTE_FORNECEDOR", "98765"}, std::pair{"CODIGO_COMPENSACAO", "018"},
                          std::pair{"CODIGO_PARAMETRO_PAG_INSS", "2100"}, std::pair{"TIPO_PESSOA_FAVORECIDO", "J"}})
                        campo(f, coluna).setValue(QString::fromLatin1(valor));
                    roteiro.clear();
                    escolhe(f, l.combo, i);
                    EXPECT_EQ(campo(f, "MODALIDADE_PAGAMENTO").asString(), QLatin1String(it.codigo));
                    EXPECT_EQ(campo(f, "DESCRICAO_MODALIDADE").asString(), QString::fromUtf8(it.texto));
                    EXPECT_EQ(campo(f, "CODIGO_FILIAL").isBlank(), bool(it.limpa & Filial));
                    EXPECT_EQ(campo(f, "CODIGO_AGENCIA_FORNECEDOR").isBlank(), bool(it.limpa & Conta));
                    EXPECT_EQ(campo(f, "CONTA_CORRENTE_FORNECEDOR").isBlank(), bool(it.limpa & Conta));
                    const QString camara = campo(f, "CODIGO_COMPENSACAO").asString();
                    EXPECT_EQ(camara, (it.limpa & C000)   ? QStringLiteral("000")
                                      : (it.limpa & C700) ? QStringLiteral("700")
                                      : l.banco == 745    ? QString()
                                                          : QStringLiteral("018"));
                    const bool mantemGps = !l.gpsSempre && QLatin1String(it.codigo) == QLatin1String("16");
                    EXPECT_EQ(campo(f, "CODIGO_PARAMETRO_PAG_INSS").isBlank(), !mantemGps);
                    // The favoured party's person type: the bank's default on a new line (cleared again
                    // where the form shows no favoured data), the stored one kept.
                    const QString pessoa = campo(f, "TIPO_PESSOA_FAVORECIDO").asString();
                    if (guardada) {
                        EXPECT_EQ(pessoa, QStringLiteral("J"));
                    } else if (l.banco != 33) {
                        EXPECT_NE(pessoa, QStringLiteral("J"));
                    }
                    for (const auto &[coluna, valor] : l.padroes) {
                        if (QLatin1String(coluna) == QLatin1String("TIPO_CONTRIBUINTE")) {
                            EXPECT_EQ(campo(f, coluna).asString(),
                                      guardada ? QStringLiteral("1") : QString::fromLatin1(valor));
                        }
                    }
                    if (!guardada && l.banco == 237) {
                        EXPECT_EQ(campo(f, "FINALIDADE_DOC").asString(), QStringLiteral("01"));
                    }
                }
            });
        }
}

// The sub-tab a form brings, with its caption: Citibank's branch panel only for "Cheque
// administrativo", the PIX sub-tabs, Bradesco's tax sub-tab.
TEST_F(ModalitySecondGroup, TheFormsBringTheirSubTabsAndPanels)
{
    paraBancosComRemessa();
    Cenario c;
    for (const auto &[banco, combo, item, paginas, aba] :
         {std::tuple{745, "dbFormaLancamentoCtb", 2, "pgCitibank", "TabCreditoCCCtb"},
          std::tuple{745, "dbFormaLancamentoCtb", 3, "pgCitibank", "TabDupBancariaCtb"},
          std::tuple{341, "dbFormaLancamentoItau", 21, "pgItau", "tbPIX"},
          std::tuple{341, "dbFormaLancamentoItau", 22, "pgItau", "tbPIX"},
          std::tuple{237, "DBCBFormaLancamentoBradesco", 18, "pgFormaLancBradesco", "TabPix"},
          std::tuple{237, "DBCBFormaLancamentoBradesco", 31, "pgFormaLancBradesco", "TabIpvaBradeco"},
          std::tuple{33, "dbFormaLancamentoSantander", 4, "pgSantander",
                     "TabContasTributosComCodigoBarrasSantander"}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(banco).arg(item).toStdString());
        ui::ScriptedUi roteiro;
        c.abre(roteiro, banco, false, [&](Form &f) {
            escolhe(f, combo, item);
            EXPECT_EQ(abaAtual(f, paginas), QLatin1String(aba));
            if (banco == 745) {
                EXPECT_EQ(!f.Controle(QStringLiteral("pnlFilialCCCtb"))->isHidden(), item == 2);
            }
        });
    }
}

// PIX on Itaú and Bradesco CNAB 240: a transfer takes the supplier's registered key where the line
// has none and keeps the line's own; both forms clear the payee's account; the QR code form clears
// the key; Itaú pays suppliers.
TEST_F(ModalitySecondGroup, PixFormsTakeTheSuppliersKeyAndCarryNoAccount)
{
    paraBancosComRemessa();
    Cenario c;
    exec(QStringLiteral("update zorva_mat.fornecedor set tipo_chave = '03', chave_pix = '12ABC34501DE35' where "
                        "codigo_fornecedor = %1")
             .arg(c.fornecedor.codigoFornecedor()));
    for (const auto &[banco, combo, transferencia, qrcode] :
         {std::tuple{341, "dbFormaLancamentoItau", 21, 22}, std::tuple{237, "DBCBFormaLancamentoBradesco", 18, 17}}) {
        SCOPED_TRACE(banco);
        ui::ScriptedUi roteiro;
        c.abre(roteiro, banco, false, [&](Form &f) {
            auto conta = [&] {
                campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(1);
                campo(f, "BANCO_CREDITO").setValue(QStringLiteral("BANCO"));
                campo(f, "CODIGO_AGENCIA_FORNECEDOR").setValue(QStringLiteral("1234"));
                campo(f, "DIGITO_CONTA_FORNECEDOR").setValue(QStringLiteral("9"));
                campo(f, "PIX_QRCODE").setValue(QStringLiteral("QR"));
            };
            auto semConta = [&] {
                for (const char *col : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                                        "DIGITO_CONTA_FORNECEDOR"})
                    EXPECT_TRUE(campo(f, col).isBlank()) << col;
            };
            // A line without a key: the supplier's.
            conta();
            campo(f, "CHAVE_PIX").clear();
            campo(f, "TIPO_CHAVE").clear();
            campo(f, "FINALIDADE_DOC").setValue(QStringLiteral("98"));
            escolhe(f, combo, transferencia);
            EXPECT_EQ(campo(f, "CHAVE_PIX").asString(), QStringLiteral("12ABC34501DE35"));
            EXPECT_EQ(campo(f, "TIPO_CHAVE").asString(), QStringLiteral("03"));
            // The key memo left goes through the one key rule: an alphanumeric CNPJ passes, a
            // short one is refused.
            auto saiDaChave = [&] {
                return recusa([&] { banco == 341 ? f.memoChaveExit(nullptr) : f.DBM_chave_pixExit(nullptr); });
            };
            EXPECT_FALSE(saiDaChave());
            campo(f, "CHAVE_PIX").setValue(QStringLiteral("12ABC345"));
            EXPECT_TRUE(saiDaChave());
            campo(f, "CHAVE_PIX").setValue(QStringLiteral("12ABC34501DE35"));
            semConta();
            EXPECT_TRUE(campo(f, "PIX_QRCODE").isBlank());
            if (banco == 341) {
                EXPECT_EQ(campo(f, "FINALIDADE_DOC").asString(), QStringLiteral("20"));
                EXPECT_EQ(qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("cxDBRG_itau_pix")))->itemIndex(), 2);
            }
            // A line with its own key keeps it.
            campo(f, "CHAVE_PIX").setValue(QStringLiteral("pagamentos@fornecedor.com.br"));
            campo(f, "TIPO_CHAVE").setValue(QStringLiteral("02"));
            escolhe(f, combo, transferencia);
            EXPECT_EQ(campo(f, "CHAVE_PIX").asString(), QStringLiteral("pagamentos@fornecedor.com.br"));
            EXPECT_EQ(campo(f, "TIPO_CHAVE").asString(), QStringLiteral("02"));
            // The QR code: no key, no account.
            conta();
            escolhe(f, combo, qrcode);
            semConta();
            EXPECT_TRUE(campo(f, "CHAVE_PIX").isBlank());
            EXPECT_TRUE(campo(f, "TIPO_CHAVE").isBlank());
            EXPECT_EQ(campo(f, "PIX_QRCODE").asString(), QStringLiteral("QR"));
        });
    }
}

// Santander: the credit in account needs a Santander account (told, then 33); another form gives
// back the payee bank of the line, else the supplier's, else the first active account of its
// entity, else 0; the observation for the electronic payment warns for a form that cannot send
// it, and the choice stands.
TEST_F(ModalitySecondGroup, SantanderGivesThePayeeBankBackAndWarnsOfTheObservation)
{
    paraBancosComRemessa();
    const QString caixa = QStringLiteral("Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco "
                                         "Santander para efetuar o pagamento!!");
    const QString aviso = QStringLiteral("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade "
                                         "selecionada não permite o envio.\r\nPor Favor verificar.");
    Cenario c;
    const qint64 fornecedor = c.fornecedor.codigoFornecedor();
    exec(QStringLiteral("update zorva_mat.fornecedor set codigo_banco = 341 where codigo_fornecedor = %1;"
                        "update zorva_fin.titulo_pagar set observacao_pagfor = 'PAGAR ATE AS 10H' where "
                        "sequencial_titulo_pagar = %2")
             .arg(fornecedor)
             .arg(c.titulo.sequencial()));
    const QString nome341 = sql(QStringLiteral("select nome from zorva_fin.banco where codigo_banco = 341"));
    ui::ScriptedUi roteiro;
    c.abre(roteiro, 33, false, [&](Form &f) {
        roteiro.clear();
        escolhe(f, "dbFormaLancamentoSantander", 0);
        ASSERT_FALSE(roteiro.messages.isEmpty());
        EXPECT_EQ(roteiro.messages.first().text, caixa);
        EXPECT_EQ(roteiro.messages.first().caption, QStringLiteral(".:: Somente Transferência Bancária ::."));
        EXPECT_EQ(campo(f, "CODIGO_BANCO_FORNECEDOR").asInteger(), 33);
        // Already 33: no box.
        roteiro.clear();
        escolhe(f, "dbFormaLancamentoSantander", 0);
        EXPECT_TRUE(roteiro.messages.isEmpty());
        // Another form: the supplier's bank and its name; no warning for "Caixa" authentication.
        escolhe(f, "dbFormaLancamentoSantander", 8);
        EXPECT_EQ(campo(f, "CODIGO_BANCO_FORNECEDOR").asInteger(), 341);
        EXPECT_EQ(campo(f, "BANCO_CREDITO").asString(), nome341);
        EXPECT_TRUE(roteiro.messages.isEmpty());
        // Bills with barcode cannot send the observation: warned, the choice stands.
        escolhe(f, "dbFormaLancamentoSantander", 4);
        EXPECT_EQ(roteiro.lastMessage(), aviso);
        EXPECT_EQ(roteiro.messages.last().type, ui::MsgType::Warning);
        EXPECT_EQ(campo(f, "MODALIDADE_PAGAMENTO").asString(), QStringLiteral("11"));
    });
    // Without a supplier bank: the entity's first active account; without any: 0.
    exec(QStringLiteral("update zorva_mat.fornecedor set codigo_banco = null where codigo_fornecedor = %1;"
                        "insert into zorva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
                        "codigo_banco, ativa) values (nextval('zorva_fin.sq_conta_corrente_entidade'), %2, 1, 0), "
                        "(nextval('zorva_fin.sq_conta_corrente_entidade'), %2, 237, 1)")
             .arg(fornecedor)
             .arg(c.fornecedor.idEntidade()));
    for (const bool comConta : {true, false}) {
        SCOPED_TRACE(comConta);
        if (!comConta)
            exec(QStringLiteral("update zorva_fin.conta_corrente_entidade set ativa = 0 where id_entidade = %1")
                     .arg(c.fornecedor.idEntidade()));
        ui::ScriptedUi outro;
        c.abre(outro, 33, false, [&](Form &f) {
            escolhe(f, "dbFormaLancamentoSantander", 0);
            escolhe(f, "dbFormaLancamentoSantander", 1);
            EXPECT_EQ(campo(f, "CODIGO_BANCO_FORNECEDOR").asInteger(), comConta ? 237 : 0);
        });
    }
}

// The slip bank's default barcode type: found by the bank code bound as a value; a code that is
// no whole number finds nothing and changes nothing.
TEST_F(ModalitySecondGroup, TheDefaultBarcodeTypeBindsTheBankCode)
{
    exec(QStringLiteral("insert into zorva_fin.banco (codigo_banco, nome) values (902, 'Banco 902');"
                        "insert into zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, "
                        "codigo_barra_padrao) values (9021, 902, 'OUTRO', 0), (9022, 902, 'PADRÃO', 1), "
                        "(9023, 902, 'PADRÃO 2', 1)"));
    auto limpa = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_fin.tipo_codbar where codigo_banco = 902;"
                            "delete from zorva_fin.banco where codigo_banco = 902"));
    });
    auto &db = BaseDados();
    EXPECT_EQ(corte_codigo_barra::TipoCodBarPadrao(db, 902), 9022);
    EXPECT_EQ(corte_codigo_barra::TipoCodBarPadrao(db, QStringLiteral(" 902 ")), 9022);
    EXPECT_EQ(corte_codigo_barra::TipoCodBarPadrao(db, 33333), 0);
    for (const char *hostil : {"902 OR 1=1", "0; DELETE FROM zorva_fin.tipo_codbar", "", "9.02e2"}) {
        SCOPED_TRACE(hostil);
        EXPECT_EQ(corte_codigo_barra::TipoCodBarPadrao(db, QString::fromLatin1(hostil)), 0);
    }
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.tipo_codbar where codigo_banco = 902")),
              QStringLiteral("3"));
}

// A slip's typed line into its barcode, against published slips (the FEBRABAN documentation's
// example slip of bank 001, a slip of bank 077 and a Banco do Brasil slip of the factor cycle begun
// again in 2025, as the slip entry's tests take them); a shorter text gives what its positions hold.
TEST_F(ModalitySecondGroup, ATypedLineBecomesItsBarcode)
{
    const std::pair<const char *, const char *> publicados[] = {
        {"00190500954014481606906809350314337370000000100", "00193373700000001000500940144816060680935031"},
        {"07790001161206444990808159365561790020000015130", "07797900200000151300001112064449900815936556"},
        {"00190500954014481606906809350314913810000123456", "00199138100001234560500940144816060680935031"},
    };
    for (const auto &[linha, codigo] : publicados) {
        SCOPED_TRACE(linha);
        const QString c = corte_codigo_barra::LinhaDigitavelParaCodBarra(QString::fromLatin1(linha));
        EXPECT_EQ(c, QLatin1String(codigo));
        EXPECT_EQ(c.size(), 44);
        EXPECT_EQ(c[4], QLatin1Char(linha[32]));
        EXPECT_EQ(corte_codigo_barra::LinhaDigitavelParaCodBarra(QString::fromLatin1(linha) + QStringLiteral("999")),
                  c);
    }
    EXPECT_EQ(corte_codigo_barra::LinhaDigitavelParaCodBarra(QStringLiteral("0019050095401")),
              QStringLiteral("001905009401"));
    EXPECT_EQ(corte_codigo_barra::LinhaDigitavelParaCodBarra(QString()), QString());
}

// On the Santander slip sub-tab the line keeps the slip's barcode: converted from a typed line,
// as typed for a barcode; a refused line writes nothing.
TEST_F(ModalitySecondGroup, TheSantanderSlipExitKeepsTheBarcode)
{
    paraBancosComRemessa();
    Cenario c;
    ui::ScriptedUi roteiro;
    c.abre(roteiro, 33, false, [&](Form &f) {
        escolhe(f, "dbFormaLancamentoSantander", 16); // "31"
        auto *edit = qobject_cast<QLineEdit *>(f.Controle(QStringLiteral("edtCodBarSantander")));
        auto *layout = qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("rgTipoLayoutSantander")));
        ASSERT_TRUE(edit && layout);
        layout->setItemIndex(1);
        edit->setText(QStringLiteral("01190500954014481606906809350314337370000000100"));
        EXPECT_TRUE(recusa([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarSantander")); }));
        EXPECT_TRUE(campo(f, "CODIGO_BARRA_BOLETO").isBlank());
        edit->setText(QStringLiteral("00190500954014481606906809350314337370000000100"));
        ui::guarded([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarSantander")); });
        EXPECT_EQ(campo(f, "CODIGO_BARRA_BOLETO").asString(),
                  QStringLiteral("00193373700000001000500940144816060680935031"));
        layout->setItemIndex(0);
        edit->setText(QStringLiteral("07797900200000151300001112064449900815936556"));
        ui::guarded([&] { f.SaiDoCodigoBarra(QStringLiteral("edtCodBarSantander")); });
        EXPECT_EQ(campo(f, "CODIGO_BARRA_BOLETO").asString(),
                  QStringLiteral("07797900200000151300001112064449900815936556"));
    });
}

// The Banrisul clearing chamber: "PIX" enables the PIX panel and is refused without the PIX
// transfer form (the choice stays); a form that is no PIX transfer loses the key, a code contained
// in "45" keeps it; Safra's chamber, bound to the same handler, only clears the key. Itaú's key type
// empties the key.
TEST_F(ModalitySecondGroup, TheBanrisulChamberAndItausKeyTypeFollowTheirRules)
{
    paraBancosComRemessa();
    Cenario c;
    const QString opcao = QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = "
                                         "\"Transferências via PIX\"");
    ui::ScriptedUi roteiro;
    c.abre(roteiro, 41, false, [&](Form &f) {
        auto *camara = qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("rgpBanrisulCamaraCompensacao")));
        ASSERT_NE(camara, nullptr);
        camara->setEnabled(true);
        const struct {
            const char *forma, *camara;
            int item;
            bool recusa, limpa;
        } casos[] = {
            {"01", "009", 2, true, true},  {"45", "009", 2, false, false}, {"4", "009", 2, false, false},
            {"01", "700", 0, false, true}, {"", "018", 1, false, true},
        };
        for (const auto &k : casos) {
            SCOPED_TRACE(k.forma);
            campo(f, "MODALIDADE_PAGAMENTO").setValue(QString::fromLatin1(k.forma));
            campo(f, "CHAVE_PIX").setValue(QStringLiteral("12345678909"));
            campo(f, "TIPO_CHAVE").setValue(QStringLiteral("03"));
            campo(f, "CODIGO_COMPENSACAO").setValue(QString::fromLatin1(k.camara));
            ASSERT_EQ(camara->itemIndex(), k.item);
            roteiro.clear();
            EXPECT_EQ(recusa([&] { f.rgpBanrisulCamaraCompensacaoClick(camara); }), k.recusa);
            EXPECT_EQ(roteiro.lastMessage(), k.recusa ? opcao : QString());
            if (k.recusa) {
                EXPECT_EQ(roteiro.messages.last().caption, QStringLiteral(".:: Opção Não Disponível ::."));
            }
            EXPECT_EQ(camara->itemIndex(), k.item);
            EXPECT_EQ(campo(f, "CHAVE_PIX").isBlank(), k.limpa);
            EXPECT_EQ(campo(f, "TIPO_CHAVE").isBlank(), k.limpa);
            EXPECT_EQ(f.Controle(QStringLiteral("pnlBanrisulPix"))->isEnabled(), k.item == 2);
        }
    });
    ui::ScriptedUi safra;
    c.abre(safra, 422, false, [&](Form &f) {
        auto *camara = qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("rgpSafraCamaraCompensacao")));
        ASSERT_NE(camara, nullptr);
        campo(f, "MODALIDADE_PAGAMENTO").setValue(QStringLiteral("CC"));
        campo(f, "CHAVE_PIX").setValue(QStringLiteral("12345678909"));
        campo(f, "TIPO_CHAVE").setValue(QStringLiteral("03"));
        safra.clear();
        campo(f, "CODIGO_COMPENSACAO").setValue(QStringLiteral("02"));
        camara->onChange(camara);
        EXPECT_TRUE(campo(f, "CHAVE_PIX").isBlank());
        EXPECT_TRUE(campo(f, "TIPO_CHAVE").isBlank());
        EXPECT_TRUE(safra.messages.isEmpty());
    });
    ui::ScriptedUi itau;
    c.abre(itau, 341, false, [&](Form &f) {
        auto *tipo = qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("cxTipoChave")));
        ASSERT_NE(tipo, nullptr);
        campo(f, "CHAVE_PIX").setValue(QStringLiteral("pagamentos@fornecedor.com.br"));
        tipo->setItemIndex(2);
        tipo->onChange(tipo);
        EXPECT_TRUE(campo(f, "CHAVE_PIX").isBlank());
    });
}

// Bradesco PAGFOR's tracking sub-tab: leaving the account type defaults the document type; the
// slip's bank left shows the currency and free field only for a bank other than 237.
TEST_F(ModalitySecondGroup, TheTrackingAccountTypeDefaultsTheDocumentType)
{
    exec(QStringLiteral("update zorva_fin.banco set remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = "
                        "'PAGFOR' where codigo_banco = 237"));
    Cenario c;
    ui::ScriptedUi roteiro;
    c.abre(roteiro, 237, false, [&](Form &f) {
        auto *pg = qobject_cast<QTabWidget *>(f.Controle(QStringLiteral("PageControl2")));
        QWidget *dda = f.Controle(QStringLiteral("TabDDA"));
        ASSERT_TRUE(pg && dda);
        f.PageControl1->setCurrentWidget(f.Controle(QStringLiteral("TabBradesco")));
        pg->setTabVisible(pg->indexOf(dda), true);
        pg->setCurrentWidget(dda);
        campo(f, "TIPO_DOCUMENTO").clear();
        f.cxDBRadioGroup10Exit(nullptr);
        EXPECT_EQ(campo(f, "TIPO_DOCUMENTO").asString(), QStringLiteral("01"));
        campo(f, "TIPO_DOCUMENTO").setValue(QStringLiteral("04"));
        f.cxDBRadioGroup10Exit(nullptr);
        EXPECT_EQ(campo(f, "TIPO_DOCUMENTO").asString(), QStringLiteral("04"));
        // The slip's bank: its name, and the currency and free field for a bank but Bradesco.
        QWidget *painel = f.Controle(QStringLiteral("Panel14"));
        ASSERT_NE(painel, nullptr);
        for (const auto &[banco, mostra] : {std::pair{"341", true}, std::pair{"237", false}, std::pair{"", false}}) {
            SCOPED_TRACE(banco);
            if (*banco)
                campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(QString::fromLatin1(banco));
            else
                campo(f, "CODIGO_BANCO_FORNECEDOR").clear();
            f.SaiDoBancoFornecedor(QStringLiteral("DBEdit115"));
            EXPECT_EQ(!painel->isHidden(), mostra);
            EXPECT_EQ(campo(f, "BANCO_CREDITO").isBlank(), !*banco);
        }
    });
}

} // namespace
