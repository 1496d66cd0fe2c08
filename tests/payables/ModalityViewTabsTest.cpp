// The tabs of "Modalidade de Pagamento" whose forms of posting come from the bank's list in the
// database (Banrisul, Safra, Sofisa, Sicoob): the code's group found by the banks' text test, the
// sub-tab and clearing chamber each group arranges on a new and on a stored line, the defaults a
// new line takes again at each arrangement, the barcode type a line keeps or loses, Banrisul's
// PIX transfer with the supplier's key, and the taxes' exercise and reference number.
#include "ModalityFixture.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QLabel>
#include <QTabWidget>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
using Form = TF_Titulo_Pagar_Detalhe_Modalidade;
using platform::controls::DBRadioGroup;

namespace {

class ModalityViewTabs : public PayablesTest {};

struct Cenario : TituloDeFornecedor {
    Cenario() : TituloDeFornecedor("VT-1", "700.00", QDate::currentDate().addDays(-3))
    {
        exec(QStringLiteral("update zorva_fin.banco set remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = "
                            "'CNAB 240' where codigo_banco in (41, 422, 637, 756)"));
    }
    void abre(bool novo, int banco, const std::function<void(Form &)> &passo)
    {
        AbreLinhaModalidade(titulo, novo, banco, passo);
    }
};

// The form of posting written, then the panels arranged, as the combo's change does.
void forma(Form &f, const char *codigo)
{
    campo(f, "MODALIDADE_PAGAMENTO").setValue(QString::fromLatin1(codigo));
    f.AjustaPaineisModalidade();
}

// The only visible sub-tab of the bank's page control ("" when the control is hidden).
QString subAba(Form &f, const char *paginas)
{
    auto *pg = qobject_cast<QTabWidget *>(f.Controle(QString::fromLatin1(paginas)));
    if (!pg || pg->isHidden())
        return {};
    QStringList v;
    for (int i = 0; i < pg->count(); ++i)
        if (pg->isTabVisible(i))
            v << pg->widget(i)->objectName();
    return v.join(QLatin1Char(','));
}

bool habilitado(Form &f, const char *c)
{
    QWidget *w = f.Controle(QString::fromLatin1(c));
    return w && w->isEnabled();
}

} // namespace

// Each bank's codes by group; a code that is part of another code's text counts as a member.
TEST_F(ModalityViewTabs, TheGroupOfACodeIsFoundByTheListsText)
{
    struct Caso {
        int banco;
        const char *codigo, *paginas, *subAba;
    };
    const Caso casos[] = {
        {41, "01", "pgcBanrisulTipoDocumentos", "tabBanrisulContaCorrente"},
        {41, "45", "pgcBanrisulTipoDocumentos", "tabBanrisulContaCorrente"},
        {41, "20", "pgcBanrisulTipoDocumentos", "tabBanrisulTT"},
        {41, "11", "pgcBanrisulTipoDocumentos", "tabBanrisulContasTributosComCodigoBarras"},
        {41, "17", "pgcBanrisulTipoDocumentos", "tabBanrisulTributo"},
        {41, "1", "pgcBanrisulTipoDocumentos", "tabBanrisulContaCorrente"}, // within "01"
        {41, "99", "pgcBanrisulTipoDocumentos", ""},
        {422, "CHQ", "pgcSafraTipoDocumentos", "tabSafraContaCorrente"},
        {422, "COB", "pgcSafraTipoDocumentos", "tabSafraTitulo"},
        {422, "C", "pgcSafraTipoDocumentos", "tabSafraContaCorrente"},   // within "CC"
        {637, "4", "pgcSofisaTipoDocumentos", "tabSofisaContaCorrente"}, // within "04"
        {637, "70", "pgcSofisaTipoDocumentos", "tabSofisaContaCorrente"},
        {637, "31", "pgcSofisaTipoDocumentos", "tabSofisaTT"},
        {637, "26", "pgcSofisaTipoDocumentos", "tabSofisaTributo"},
        {637, "47", "pgcSofisaTipoDocumentos", "tabSofisaPIX"},
        {756, "43", "PgCSicoob", "TbSCreditoCCSicoob"},
        {756, "11", "PgCSicoob", "TbSContasTributosComCodigoBarrasSicoob"},
        {756, "45", "PgCSicoob", ""},
    };
    Cenario c;
    for (const int banco : {41, 422, 637, 756})
        c.abre(false, banco, [&](Form &f) {
            for (const Caso &k : casos) {
                if (k.banco != banco)
                    continue;
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(banco).arg(QLatin1String(k.codigo)).toStdString());
                forma(f, k.codigo);
                EXPECT_EQ(subAba(f, k.paginas), QLatin1String(k.subAba));
            }
        });
}

// The lookup combo stores the code; its change writes the shown text and rearranges.
TEST_F(ModalityViewTabs, TheComboStoresTheCodeAndItsText)
{
    Cenario c;
    c.abre(true, 756, [&](Form &f) {
        auto *combo =
            qobject_cast<platform::controls::DBLookupComboBox *>(f.Controle(QStringLiteral("DBLkC_ModalidadeSicoob")));
        ASSERT_NE(combo, nullptr);
        const int i = combo->findText(QStringLiteral("Tributo - DARF Normal"));
        ASSERT_GE(i, 0);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        EXPECT_EQ(texto(f, "MODALIDADE_PAGAMENTO"), QStringLiteral("16"));
        EXPECT_EQ(texto(f, "DESCRICAO_MODALIDADE"), QStringLiteral("Tributo - DARF Normal"));
        EXPECT_EQ(subAba(f, "PgCSicoob"), QStringLiteral("TbSTributoSicoob"));
    });
}

// The clearing chamber: Banrisul "05" a credit without insert defaults, "10" untouched on a stored
// line and "018" with the chamber locked on a new one; Sofisa and Sicoob fix it on a stored line
// only in edit state and a new line gets it from the defaults; Safra's by its code.
TEST_F(ModalityViewTabs, TheClearingChamberFollowsTheCodeAndTheLinesState)
{
    Cenario c;
    c.abre(true, 41, [&](Form &f) {
        campo(f, "FINALIDADE_DOC").clear();
        f.V_ModalidadePagamento.clear();
        forma(f, "05");
        EXPECT_EQ(subAba(f, "pgcBanrisulTipoDocumentos"), QStringLiteral("tabBanrisulContaCorrente"));
        EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QStringLiteral("700"));
        EXPECT_TRUE(texto(f, "FINALIDADE_DOC").isEmpty()); // no insert defaults for "05"
        EXPECT_TRUE(f.V_ModalidadePagamento.isEmpty());
        forma(f, "10");
        EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QStringLiteral("018"));
        EXPECT_FALSE(habilitado(f, "rgpBanrisulCamaraCompensacao"));
        EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("20"));
        EXPECT_EQ(texto(f, "INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
        EXPECT_EQ(f.V_ModalidadePagamento, QStringLiteral("10"));
        // Banrisul fills only empty purposes; Sofisa and Sicoob overwrite them.
        campo(f, "FINALIDADE_DOC").setValue(QStringLiteral("98"));
        forma(f, "01");
        EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("98"));
        EXPECT_TRUE(texto(f, "CODIGO_COMPENSACAO").isEmpty());
    });
    c.abre(false, 41, [&](Form &f) {
        campo(f, "CODIGO_COMPENSACAO").setValue(QStringLiteral("700"));
        forma(f, "10");
        EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QStringLiteral("700"));
        EXPECT_TRUE(habilitado(f, "rgpBanrisulCamaraCompensacao"));
        forma(f, "41");
        EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QStringLiteral("018"));
        EXPECT_FALSE(habilitado(f, "rgpBanrisulCamaraCompensacao"));
    });
    for (const int banco : {637, 756}) {
        SCOPED_TRACE(banco);
        const char *camara = banco == 637 ? "rgpSofisaCamaraCompensacao" : "cxDBRadioGroup28";
        c.abre(false, banco, [&](Form &f) {
            forma(f, "03");
            EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QStringLiteral("700"));
            EXPECT_FALSE(habilitado(f, camara));
            forma(f, "41");
            EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QStringLiteral("018"));
            forma(f, "01");
            EXPECT_TRUE(texto(f, "CODIGO_COMPENSACAO").isEmpty());
            EXPECT_TRUE(habilitado(f, camara));
        });
        c.abre(true, banco, [&](Form &f) {
            campo(f, "FINALIDADE_DOC").setValue(QStringLiteral("98"));
            forma(f, "43");
            EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QStringLiteral("018"));
            EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("20"));
            EXPECT_EQ(texto(f, "FINALIDADE_TED"), QStringLiteral("5"));
            EXPECT_EQ(texto(f, "COMP_TIPO_SERVICO"), QStringLiteral("01"));
        });
    }
    c.abre(false, 422, [&](Form &f) {
        for (const auto &[codigo, valor] : {std::pair{"DOC", "01"}, std::pair{"TED", "02"}, std::pair{"CC", "03"}}) {
            forma(f, codigo);
            EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QLatin1String(valor)) << codigo;
            EXPECT_FALSE(f.Controle(QStringLiteral("pnlSafraCamaraCompensacao"))->isHidden());
            EXPECT_FALSE(habilitado(f, "rgpSafraCamaraCompensacao"));
        }
        forma(f, "CHQ");
        EXPECT_TRUE(f.Controle(QStringLiteral("pnlSafraCamaraCompensacao"))->isHidden());
        auto *pg = qobject_cast<QTabWidget *>(f.Controle(QStringLiteral("pgcSafraTipoDocumentos")));
        EXPECT_EQ(pg->tabText(pg->currentIndex()), QStringLiteral("Cheque Administrativo"));
        EXPECT_EQ(texto(f, "TIPO_DOCUMENTO"), QStringLiteral("OUT"));
        EXPECT_EQ(texto(f, "INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
    });
}

// The barcode type: a new Safra slip loses it at each arrangement and the slip bank proposes it
// again; a new Sicoob line switched from a slip to a credit loses it, between credits keeps it.
TEST_F(ModalityViewTabs, ANewLineKeepsOrLosesItsBarcodeTypeByWhereItComesFrom)
{
    Cenario c;
    exec(QStringLiteral("insert into zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, "
                        "codigo_barra_padrao) values (nextval('zorva_fin.sq_tipo_codbar'), 422, 'Cobrança Safra', 1)"));
    // The type the slip bank proposes: the bank's first default one.
    const QString tipo = sql(QStringLiteral("select min(id_tipo_codbar) from zorva_fin.tipo_codbar where "
                                            "codigo_banco = 422 and codigo_barra_padrao = 1"));
    c.abre(true, 422, [&](Form &f) {
        campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(422);
        forma(f, "CAB");
        EXPECT_TRUE(texto(f, "ID_TIPO_CODBAR").isEmpty());
        f.SaiDoBancoBoleto(QStringLiteral("edtSafraBancoFornecedorTT"));
        EXPECT_EQ(texto(f, "ID_TIPO_CODBAR"), tipo);
        forma(f, "COB");
        EXPECT_TRUE(texto(f, "ID_TIPO_CODBAR").isEmpty());
        EXPECT_EQ(qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("rgSafraTipoDocumentoTT")))->itemIndex(), 5);
    });
    c.abre(true, 756, [&](Form &f) {
        forma(f, "30");
        EXPECT_EQ(f.V_ModalidadePagamento, QStringLiteral("30"));
        campo(f, "ID_TIPO_CODBAR").setValue(tipo);
        forma(f, "01");
        EXPECT_TRUE(texto(f, "ID_TIPO_CODBAR").isEmpty());
        campo(f, "ID_TIPO_CODBAR").setValue(tipo);
        forma(f, "41");
        EXPECT_EQ(texto(f, "ID_TIPO_CODBAR"), tipo);
        EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("20"));
    });
}

// Banrisul's PIX transfer on a new line: "Dados Bancários" keeps the payee account; another key
// type clears it and the supplier's registered key and type are proposed.
TEST_F(ModalityViewTabs, BanrisulPixTakesTheSuppliersKeyUnlessItPaysToAnAccount)
{
    Cenario c;
    exec(QStringLiteral("update zorva_mat.fornecedor set tipo_chave = '02', chave_pix = 'financeiro@fornecedor.com.br' "
                        "where codigo_fornecedor = %1")
             .arg(c.fornecedor.codigoFornecedor()));
    c.abre(true, 41, [&](Form &f) {
        auto *tipo = qobject_cast<DBRadioGroup *>(f.Controle(QStringLiteral("ckb_Banrisul_tipo_chave_pix")));
        ASSERT_NE(tipo, nullptr);
        campo(f, "TIPO_CHAVE").setValue(QStringLiteral("05"));
        campo(f, "CODIGO_BANCO_FORNECEDOR").setValue(41);
        campo(f, "CONTA_CORRENTE_FORNECEDOR").setValue(QStringLiteral("12345"));
        forma(f, "45");
        EXPECT_EQ(tipo->itemIndex(), 4);
        EXPECT_EQ(texto(f, "CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("12345"));
        EXPECT_EQ(texto(f, "CODIGO_COMPENSACAO"), QStringLiteral("009"));
        EXPECT_EQ(texto(f, "CHAVE_PIX"), QStringLiteral("financeiro@fornecedor.com.br"));
        EXPECT_TRUE(habilitado(f, "ckb_Banrisul_tipo_chave_pix"));
        EXPECT_FALSE(
            qobject_cast<platform::controls::DBEdit *>(f.Controle(QStringLiteral("edtBanrisulContaCorrenteFornecedor")))
                ->isReadOnly());
        campo(f, "TIPO_CHAVE").setValue(QStringLiteral("03"));
        campo(f, "CHAVE_PIX").setValue(QStringLiteral("11122233396"));
        forma(f, "45");
        EXPECT_TRUE(texto(f, "CONTA_CORRENTE_FORNECEDOR").isEmpty());
        EXPECT_EQ(texto(f, "TIPO_CHAVE"), QStringLiteral("02"));
        EXPECT_EQ(texto(f, "CHAVE_PIX"), QStringLiteral("financeiro@fornecedor.com.br"));
        EXPECT_TRUE(
            qobject_cast<platform::controls::DBEdit *>(f.Controle(QStringLiteral("edtBanrisulContaCorrenteFornecedor")))
                ->isReadOnly());
    });
}

// The taxes: "16" shows the reference number and the INSS code, "17" and "18" hide them; "16" and
// "18" take an eight-digit exercise, "17" a six-digit one; a new line loses the reference of "17".
TEST_F(ModalityViewTabs, TaxesShowTheirReferenceAndExerciseByCode)
{
    struct Caso {
        int banco;
        const char *referencia, *exercicio, *rotulo;
    };
    const Caso abas[] = {
        {41, "edtBanrisulTributoNumeroReferencia", "edtExercicioBanrisul", "LblExercicioBanrisul"},
        {637, "edtSofisaTributoNumeroReferencia", "edtExercicioSofisa", "LblExercicioSofisa"},
        {756, "DBEdit189", "DBEditExercicioSicoob", "LblExercicioSicoob"},
    };
    Cenario c;
    for (const Caso &a : abas)
        c.abre(true, a.banco, [&](Form &f) {
            SCOPED_TRACE(a.banco);
            for (const auto &[codigo, referencia, digitos] :
                 {std::tuple{"16", true, 8}, std::tuple{"17", false, 6}, std::tuple{"18", false, 8}}) {
                campo(f, "NUMERO_REFERENCIA_TRIBUTO").setValue(QStringLiteral("REF-1"));
                forma(f, codigo);
                QWidget *r = f.Controle(QString::fromLatin1(a.referencia));
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(!r->isHidden(), referencia) << codigo;
                auto *e = qobject_cast<platform::controls::DBEdit *>(f.Controle(QString::fromLatin1(a.exercicio)));
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->maxLengthSetting(), digitos) << codigo;
                EXPECT_EQ(qobject_cast<QLabel *>(f.Controle(QString::fromLatin1(a.rotulo)))->text(),
                          digitos == 8 ? QStringLiteral("Exercício (DDMMAAAA)") : QStringLiteral("Exercício (MMAAAA)"));
                EXPECT_EQ(texto(f, "NUMERO_REFERENCIA_TRIBUTO").isEmpty(), !referencia) << codigo;
                EXPECT_EQ(texto(f, "FINALIDADE_DOC"), QStringLiteral("3"));
            }
        });
}

// Showing a stored line changes none of its columns, so that closing it asks nothing.
TEST_F(ModalityViewTabs, ShowingAStoredLineChangesNothing)
{
    Cenario c;
    const struct {
        int banco;
        const char *colunas;
    } casos[] = {
        {637, "modalidade_pagamento = '45', descricao_modalidade = 'PIX Transferência', finalidade_doc = '01', "
              "tipo_chave = '02', chave_pix = 'financeiro@fornecedor.com.br', tipo_pessoa_favorecido = 'F', "
              "tipo_contribuinte = NULL, codigo_indice = 1, valor_receita_bruta_acumulada = 0, pagamento_fgts = 0, "
              "valor_outras_entidades = 0, valor = 2100"},
        {756, "modalidade_pagamento = '16', finalidade_doc = '3', codigo_receita_tributo = '0561', "
              "exercicio = '30112026', tipo_contribuinte = 2"},
        {41, "modalidade_pagamento = '41', finalidade_doc = '20', finalidade_ted = '5', comp_tipo_servico = '01', "
             "codigo_compensacao = '018', indicativo_forma_pagamento = '01'"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.banco);
        c.abre(false, k.banco, [](Form &) {});
        exec(QStringLiteral("update zorva_fin.titulo_pagar_modalidade set %1 where sequencial_titulo_pagar = %2")
                 .arg(QLatin1String(k.colunas))
                 .arg(c.titulo.sequencial()));
        ui::ScriptedUi roteiro;
        roteiro.onModal([](QDialog &d) {
            auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
            ui::guarded([&] { detalhe.SpeedButton2Click(detalhe.SpeedButton2); });
            return ui::mrCancel;
        });
        roteiro.onModal([](QDialog &d) {
            auto &f = static_cast<Form &>(d);
            QStringList mudados;
            for (const platform::db::Field *x : f.MainTable->fields())
                if (!x->isCalculated() && !x->isBlob() &&
                    platform::db::variantToText(x->value()) != platform::db::variantToText(x->oldValue()))
                    mudados << x->fieldName();
            EXPECT_EQ(mudados, QStringList());
            return ui::mrCancel;
        });
        ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.titulo.sequencial(), false));
    }
}
