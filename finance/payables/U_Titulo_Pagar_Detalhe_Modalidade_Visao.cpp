// The tabs of "Modalidade de Pagamento" whose forms of posting come from the database's list of
// the bank (Banrisul 41, Safra 422, Sofisa 637, Sicoob 756): the combo stores the chosen code,
// AjustaAba* shows the sub-tab and controls the code's group needs and PadraoInclusao* fills a new
// line's defaults and clears what the group does not use. A code's group is found by a text test:
// the code belongs to a list when it occurs in the list's text ("4" within "41, 43" counts), as
// the banks' lists have always been read. The controls of each tab are named in kAbas.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "U_Titulo_Pagar.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "db/Dataset.h"
#include "db/MemoryDataset.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::DatasetState;
using namespace platform::ui::layout;
using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

void EsticaAoFim(QWidget *pagina); // U_Titulo_Pagar_Detalhe_Modalidade_Bancos.cpp

namespace {

// A null pointer becomes an empty string, so the optional entries of kAbas can be passed on
// without a test at each call. Latin-1 is enough here because the control, column and code texts
// passed in are plain ASCII.
QString nome(const char *n)
{
    return QString::fromLatin1(n ? n : "");
}

// The bank's text test: a code occurs in the list's text.
bool em(const char *lista, const QString &codigo)
{
    // Both guards matter. Qt finds an empty string in any text, so a line with no code yet would
    // otherwise belong to every list; a null list stands for a group the bank does not have, and
    // no code matches it.
    return lista && !codigo.isEmpty() && QString::fromLatin1(lista).contains(codigo);
}

// The controls and lists of one tab.
struct Aba {
    qint64 banco;
    const char *sufixo; // of the names the tab was built with
    // A null name means the tab has no such sub-tab. Its list below is then null too, so em() is
    // false and the matching branch of AjustaAbaVisao is not entered: Safra, for example, has only
    // the credit and the slip branches.
    const char *combo, *paginas, *credito, *boleto, *contas, *tributo, *pix, *favorecido;
    // The groups of the arrangement.
    const char *listaCredito, *listaBoleto, *listaContas, *listaTributo, *listaPix;
    // The groups of the insert defaults, the credit codes whose chamber is fixed, and the credit
    // codes a line may come from without losing its barcode type (note 1).
    const char *padraoCredito, *padraoBoleto, *padraoTributo, *camaraFixa, *vindoDeCredito;
    // For Safra layoutContas is null, as its list of bills is; it is read only in the branch of
    // that list.
    const char *camara, *bancoCredito, *botaoBancoCredito, *layoutContas;
    // The slip sub-tab: bank edit, barcode edit, bank label, barcode-type label.
    const char *bancoBoleto, *codigoBoleto, *rotuloBanco, *rotuloTipo;
    // The tax sub-tab: reference number (label, edit), INSS code (label, edit, button, text),
    // exercise (label, edit).
    const char *lblReferencia, *edtReferencia, *lblInss, *edtInss, *btnInss, *txtInss, *lblExercicio, *edtExercicio;
};

// The entries are filled by position, so each nullptr holds a place and a field added to Aba has
// to be added at the same place in all four entries, or the later names shift without a compile
// error when the types agree. A new bank also needs its own case in the switch of ConstroiVisao,
// where the default goes to Sicoob.
constexpr Aba kAbas[] = {
    {41,
     "Banrisul",
     "cmbBanrisulModalidade",
     "pgcBanrisulTipoDocumentos",
     "tabBanrisulContaCorrente",
     "tabBanrisulTT",
     "tabBanrisulContasTributosComCodigoBarras",
     "tabBanrisulTributo",
     nullptr,
     "PnlBanrisulFavorecido",
     "01, 03, 05, 10, 41, 43, 45",
     "20, 30, 31",
     "11",
     "16, 17, 18",
     nullptr,
     "01, 03, 10, 41, 43, 45",
     "20, 30, 31",
     "16, 17, 18",
     "03, 41, 43, 10",
     "01, 10, 03, 41, 43, 45",
     "rgpBanrisulCamaraCompensacao",
     "edtBanrisulBancoFornecedor",
     "btnBanrisulBancoFornecedor",
     "RdGTipoLayoutTributosBanrisul",
     "edtBanrisulBancoFornecedorTT",
     "edtBanrisulCodBarraTT",
     "LblBancoFornBanrisul",
     "LblTipoCodigoBarraBanrisul",
     "lblBanrisulTributoNumeroReferencia",
     "edtBanrisulTributoNumeroReferencia",
     "lblBanrisulTributoCodPagamento",
     "edtBanrisulTributoCodPagamento",
     "btnBanrisulTributoCodPagamento",
     "ettBanrisulTributoCodPagamento",
     "LblExercicioBanrisul",
     "edtExercicioBanrisul"},
    {422,
     "Safra",
     "cmbSafraModalidade",
     "pgcSafraTipoDocumentos",
     "tabSafraContaCorrente",
     "tabSafraTitulo",
     nullptr,
     nullptr,
     nullptr,
     "PnlSafraFavorecido",
     "CC, DOC, TED, CHQ",
     "CAB, COB",
     nullptr,
     nullptr,
     nullptr,
     "CC, DOC, TED, CHQ",
     "CAB, COB",
     nullptr,
     nullptr,
     nullptr,
     "rgpSafraCamaraCompensacao",
     "edtSafraBancoFornecedor",
     "btnSafraBancoFornecedor",
     nullptr,
     "edtSafraBancoFornecedorTT",
     "edtSafraCodBarraTT",
     "LblBancoFornSafra",
     "LblTipoCodigoBarraSafra",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr},
    {637,
     "Sofisa",
     "cmbSofisaModalidade",
     "pgcSofisaTipoDocumentos",
     "tabSofisaContaCorrente",
     "tabSofisaTT",
     "tabSofisaContasTributosComCodigoBarras",
     "tabSofisaTributo",
     "tabSofisaPIX",
     "pnlSofisaFavorecido",
     "01, 03, 04, 05, 41, 43, 44, 50, 70",
     "30, 31",
     "11",
     "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27",
     "45, 47",
     "01, 03, 04, 05, 41, 43, 44, 50, 70",
     "30, 31",
     "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27",
     "03, 41, 43, 44",
     "01, 03, 05, 41, 43, 44",
     "rgpSofisaCamaraCompensacao",
     "edtSofisaBancoFornecedor",
     "btnSofisaBancoFornecedor",
     "RdGTipoLayoutTributosSofisa",
     "edtSofisaBancoFornecedorTT",
     "edtSofisaCodBarraTT",
     "LblBancoFornSofisa",
     "LblTipoCodigoBarraSofisa",
     "lblSofisaTributoNumeroReferencia",
     "edtSofisaTributoNumeroReferencia",
     "lblSofisaTributoCodPagamento",
     "edtSofisaTributoCodPagamento",
     "btnSofisaTributoCodPagamento",
     "ettSofisaTributoCodPagamento",
     "LblExercicioSofisa",
     "edtExercicioSofisa"},
    {756,
     "Sicoob",
     "DBLkC_ModalidadeSicoob",
     "PgCSicoob",
     "TbSCreditoCCSicoob",
     "TbSDupBancariaSicoob",
     "TbSContasTributosComCodigoBarrasSicoob",
     "TbSTributoSicoob",
     nullptr,
     "PnlFavorecidoCPF_CNPJSicoob",
     "01, 03, 05, 41, 43",
     "30, 31",
     "11",
     "16, 17, 18",
     nullptr,
     "01, 03, 05, 41, 43",
     "30, 31",
     "16, 17, 18",
     "03, 41, 43",
     "01, 03, 05, 41, 43",
     "cxDBRadioGroup28",
     "DBEdit156",
     "SpeedButton29",
     "RdGTipoLayoutTributosSicoob",
     "DBEdtCodBancoFornSicoob",
     "EdtCodBarraSicoob",
     "LblBancoFornSicoob",
     "LblTipoCodigoBarraSicoob",
     "Label310",
     "DBEdit189",
     "Label320",
     "Edt_CodigoPagamentoSicoob",
     "SpBCodigoPagamentoSicoob",
     "DBText25",
     "LblExercicioSicoob",
     "DBEditExercicioSicoob"},
};

// Returns a pointer into the constant table, which stays valid for the whole run, or null for a
// bank that has no entry; both callers leave at once on null.
const Aba *abaDoBanco(qint64 banco)
{
    for (const Aba &a : kAbas)
        if (a.banco == banco)
            return &a;
    return nullptr;
}

// The column groups the insert defaults clear.
const char *const kCodigosBoleto[] = {"CODIGO_BARRA_BOLETO",    "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                                      "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO",
                                      "DATA_PAGAMENTO_BOLETO"};
// TIPO_CONTRIBUINTE is among these columns, so clearing the group also removes the 2 that
// PadraoInclusaoVisao has just written. That value therefore stays only on lines outside the
// credit and slip groups.
const char *const kDadosTributo[] = {"ID_FGTS",
                                     "NUMERO_LACRE_CONECT_SOCIAL",
                                     "DIGITO_LACRE_CONECT_SOCIAL",
                                     "CODIGO_RECEITA_TRIBUTO",
                                     "NUMERO_REFERENCIA_TRIBUTO",
                                     "TIPO_CONTRIBUINTE",
                                     "ID_CONTRIBUINTE",
                                     "NOME_CONTRIBUINTE",
                                     "EXERCICIO",
                                     "VALOR_OUTRAS_ENTIDADES",
                                     "CODIGO_PARAMETRO_PAG_INSS",
                                     "DESCRICAO_PARAMETRO_PAG_INSS",
                                     "ID_PARAMETRO_PAGAMENTO_INSS"};
// INDICATIVO_FORMA_PAGAMENTO also holds Safra's occurrence code, to which its radio groups are
// bound. That is why Safra's branches clear their columns by name instead of using this group.
const char *const kServicoCredito[] = {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED",
                                       "INDICATIVO_FORMA_PAGAMENTO"};
const char *const kContaFavorecido[] = {"CODIGO_BANCO_FORNECEDOR",   "BANCO_CREDITO",
                                        "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                        "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};

// The payee account edits of Banrisul's credit sub-tab, which its PIX key type switches.
const char *const kContaBanrisul[] = {"edtBanrisulAgenciaFornecedor", "edtBanrisulBancoFornecedor",
                                      "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
                                      "edtBanrisulDigitoContaCorrenteFornecedor"};

// Takes a list written in braces at the call; the overload below takes the named column groups,
// whose length the compiler deduces from the array. Both set each column to null through the data
// set's fields, so the data set has to be in a state that accepts changes.
void limpa(platform::db::Dataset &d, std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas)
        d.fieldByName(nome(c)).clear();
}

template <size_t N>
void limpa(platform::db::Dataset &d, const char *const (&colunas)[N])
{
    for (const char *c : colunas)
        d.fieldByName(nome(c)).clear();
}

} // namespace

// ---- construction -------------------------------------------------------------------------------

void Janela::ConstroiVisao()
{
    // Gives a control the name that kAbas lists for it. A null target is skipped, as for Safra,
    // which has no tax controls, and so is a control that was not built.
    auto renomeia = [this](const QString &de, const char *para) {
        if (!para)
            return;
        if (QWidget *w = Controle(de))
            w->setObjectName(nome(para));
    };
    // The tabs were built with names made of a common stem and the bank's suffix, such as
    // "lblExercicio" + "Sicoob", while the arrangement looks them up by the names in kAbas. This
    // loop has to run before AjustaAbaVisao is first called, or the tax controls are not found
    // under their listed names.
    for (const Aba &a : kAbas) {
        const QString s = nome(a.sufixo);
        renomeia(QStringLiteral("lblReferenciaTributo") + s, a.lblReferencia);
        renomeia(QStringLiteral("dbeReferenciaTributo") + s, a.edtReferencia);
        renomeia(QStringLiteral("lblCodigoPagamentoINSS") + s, a.lblInss);
        renomeia(QStringLiteral("dbtCodigoPagamentoINSS") + s, a.txtInss);
        renomeia(QStringLiteral("lblExercicio") + s, a.lblExercicio);
        renomeia(QStringLiteral("dbeExercicio") + s, a.edtExercicio);
        if (auto *c = qobject_cast<DBLookupComboBox *>(Controle(nome(a.combo))))
            c->onChange = [this, banco = a.banco](QObject *sender) {
                switch (banco) {
                case 41: cmbBanrisulModalidadeChange(sender); break;
                case 422: cmbSafraModalidadeChange(sender); break;
                case 637: cmbSofisaModalidadeChange(sender); break;
                default: DBLkC_ModalidadeSicoobChange(sender); break;
                }
            };
    }
    // AjustaAbaVisao hides this panel under its new name when the Safra form is CHQ.
    renomeia(QStringLiteral("pnlCamaraCompensacaoSafra"), "pnlSafraCamaraCompensacao");
    // The key type's click comes after its key-length rule.
    if (auto *g = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("ckb_Banrisul_tipo_chave_pix")))) {
        // The earlier handler is copied before onChange is replaced and is held by value in the
        // new one; calling g->onChange from inside the new handler would call itself without end.
        NotifyEvent anterior = g->onChange;
        g->onChange = [this, anterior](QObject *s) {
            if (anterior)
                anterior(s);
            ckb_Banrisul_tipo_chave_pixClick(s);
        };
    }
    // Safra's document type and occurrence, on its credit and its slip sub-tab.
    auto grupo = [this](const char *n, const char *titulo, const char *coluna,
                        std::initializer_list<std::pair<const char *, const char16_t *>> itens, int colunas) {
        // Builds a radio group bound to a column of m_linha. The captured initializer_list is only
        // a view of the caller's array, so that array has to live until the callback has run: the
        // two Safra lists are locals of this method, and Sofisa's one-item list lasts until the
        // end of its own statement.
        return make<DBRadioGroup>(nome(n), title(QString::fromUtf8(titulo)), [=, this](DBRadioGroup *g) {
            QStringList textos, valores;
            for (const auto &[v, t] : itens) {
                // Values and captions are filled in step, so item i shows textos[i] and stores
                // valores[i]. AjustaAbaVisao picks items by index, which makes the order of the
                // lists part of the rule: in the list of document types index 5 is OUT.
                valores << nome(v);
                textos << QString::fromUtf16(t);
            }
            g->setItems(textos);
            g->setValues(valores);
            g->setColumns(colunas);
            g->bind(m_linha, nome(coluna));
        });
    };
    const std::initializer_list<std::pair<const char *, const char16_t *>> tipos = {
        {"DUP", u"Duplicata"},          {"NF", u"Nota Fiscal"}, {"FAT", u"Fatura"},
        {"NFF", u"Nota Fiscal Fatura"}, {"REC", u"Recibo"},     {"OUT", u"Outros"}};
    const std::initializer_list<std::pair<const char *, const char16_t *>> ocorrencias = {
        {"01", u"Inclusão"}, {"02", u"Alteração"}, {"03", u"Exclusão"},
        {"04", u"Consulta"}, {"05", u"Bloqueio"},  {"06", u"Desbloqueio"}};
    // The suffix separates the two copies: rgSafraTipoDocumento on the credit sub-tab and
    // rgSafraTipoDocumentoTT on the slip sub-tab. Both are bound to the same columns, so they are
    // two views of one stored value.
    for (const auto &[pagina, sufixo] : {std::pair{"tabSafraContaCorrente", ""}, std::pair{"tabSafraTitulo", "TT"}}) {
        QWidget *p = Controle(nome(pagina));
        if (!p)
            continue;
        // Side by side, so that the slip sub-tab keeps to the screen.
        Column{noMargins(), Row{noMargins(), spacing(4),
                                grupo((QStringLiteral("rgSafraTipoDocumento") + nome(sufixo)).toLatin1().constData(),
                                      "Tipo de Documento", "TIPO_DOCUMENTO", tipos, 6),
                                grupo((QStringLiteral("rgSafraCodigoOcorrencia") + nome(sufixo)).toLatin1().constData(),
                                      "Código de Ocorrência", "INDICATIVO_FORMA_PAGAMENTO", ocorrencias, 6),
                                stretch()}}
            .appendTo(p);
        EsticaAoFim(p);
    }
    // The slip sub-tab keeps to the screen with Safra's two choices: a shorter field grid.
    if (QWidget *g = Controle(QStringLiteral("grdSafraCodigoBarras")))
        g->setFixedHeight(112);
    // Sofisa's payment type of a PIX.
    if (QWidget *p = Controle(QStringLiteral("tabSofisaPIX"))) {
        Column{noMargins(), grupo("ckb_sofisa_tipo_do_pagamento", "Tipo do Pagamento", "FINALIDADE_DOC",
                                  {{"01", u" Crédito em Conta"}}, 1)}
            .appendTo(p);
        EsticaAoFim(p);
    }
}

// ---- the form-of-posting combos -----------------------------------------------------------------

namespace {

// Shared by the four combo handlers. In insert or edit state it stores the shown text beside the
// code, so the line keeps its own description; in any other state it writes nothing. The panels
// are arranged again in either case, so the sub-tabs also follow a line that is only being viewed.
void mudaForma(Janela &f, const char *combo)
{
    if (!f.MainTable || !f.MainTable->active())
        return;
    const DatasetState estado = f.MainTable->state();
    if (estado == DatasetState::Insert || estado == DatasetState::Edit)
        if (auto *c = qobject_cast<QComboBox *>(f.Controle(nome(combo))))
            f.MainTable->fieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).setValue(c->currentText());
    f.AjustaPaineisModalidade();
}

} // namespace

void Janela::cmbBanrisulModalidadeChange(QObject *)
{
    mudaForma(*this, "cmbBanrisulModalidade");
}

void Janela::cmbSafraModalidadeChange(QObject *)
{
    mudaForma(*this, "cmbSafraModalidade");
}

void Janela::cmbSofisaModalidadeChange(QObject *)
{
    mudaForma(*this, "cmbSofisaModalidade");
}

void Janela::DBLkC_ModalidadeSicoobChange(QObject *)
{
    mudaForma(*this, "DBLkC_ModalidadeSicoob");
}

void Janela::ckb_Banrisul_tipo_chave_pixClick(QObject *)
{
    auto *tipo = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("ckb_Banrisul_tipo_chave_pix")));
    // The account can be typed unless one of the first four key types is chosen in an enabled
    // group. With index 2 the edits and the bank button are locked; with index 4, no choice (-1),
    // or a group that is missing or disabled they are open. The disabled case covers the credit
    // codes other than the PIX transfer.
    const bool editavel = !tipo || !tipo->isEnabled() || tipo->itemIndex() > 3 || tipo->itemIndex() < 0;
    for (const char *e : kContaBanrisul)
        HabilitaCampoLogico(Controle(nome(e)), editavel);
    if (QWidget *b = Controle(QStringLiteral("btnBanrisulBancoFornecedor")))
        b->setEnabled(editavel);
}

// ---- the arrangement ----------------------------------------------------------------------------

void Janela::AjustaAbaBanrisul()
{
    AjustaAbaVisao(41);
}
void Janela::AjustaAbaSafra()
{
    AjustaAbaVisao(422);
}
void Janela::AjustaAbaSofisa()
{
    AjustaAbaVisao(637);
}
void Janela::AjustaAbaSicoob()
{
    AjustaAbaVisao(756);
}

// Arranges one bank's tab from nothing: it hides every sub-tab, then shows the one of the first
// list that holds the current code. The order of the tests decides when a short text occurs in
// more than one list. An unknown bank or a missing tab control changes nothing, and a code in no
// list leaves the sub-tabs hidden with the payee panel shown.
void Janela::AjustaAbaVisao(qint64 banco)
{
    const Aba *a = abaDoBanco(banco);
    auto *pg = a ? qobject_cast<QTabWidget *>(Controle(nome(a->paginas))) : nullptr;
    if (!pg)
        return;
    const QString codigo = modalidade();
    const DatasetState estado = linha().state();
    const bool editando = estado == DatasetState::Insert || estado == DatasetState::Edit;
    auto habilita = [this](const char *n, bool sim) {
        if (QWidget *w = Controle(nome(n)))
            w->setEnabled(sim);
    };
    auto mostra = [this](std::initializer_list<const char *> nomes, bool sim) {
        for (const char *n : nomes)
            if (QWidget *w = Controle(nome(n)))
                w->setVisible(sim);
    };
    // Shows the tab control again, reveals the one page and makes it current. When the page is
    // missing it returns before that, so the tab control stays hidden instead of appearing with no
    // page.
    auto mostraSubAba = [&](const char *subaba, const char16_t *titulo = nullptr) {
        QWidget *s = Controle(nome(subaba));
        if (!s)
            return;
        pg->setVisible(true);
        pg->setTabVisible(pg->indexOf(s), true);
        pg->setCurrentWidget(s);
        if (titulo)
            pg->setTabText(pg->indexOf(s), QString::fromUtf16(titulo));
    };
    // Selects an item and, in insert or edit state only, writes its value to the bound field so
    // that the stored line agrees with what is shown. On a line that is only viewed the selection
    // changes and the data does not.
    auto escolhe = [this, editando](const QString &grupo, int item) {
        auto *g = qobject_cast<DBRadioGroup *>(Controle(grupo));
        if (!g)
            return;
        g->setItemIndex(item);
        if (editando && g->field())
            g->field()->setValue(g->value());
    };
    // 1.-2.
    pg->setVisible(false);
    // All pages go first because the previous code may have shown another one; without this a
    // change from a transfer to a slip would leave both sub-tabs in view.
    for (int i = 0; i < pg->count(); ++i)
        pg->setTabVisible(i, false);
    mostra({a->favorecido}, true);
    // A PIX transfer to the payee's bank data keeps that choice, which the transfer's defaults read.
    if ((banco == 41 || banco == 422) && inserindo()) {
        campo("CODIGO_COMPENSACAO").clear();
        if (!(banco == 41 && codigo == QLatin1String("45") && campo("TIPO_CHAVE").asString() == QLatin1String("05")))
            campo("TIPO_CHAVE").clear();
    }
    // 3.
    if (em(a->listaCredito, codigo)) {
        mostraSubAba(a->credito);
        const bool comBanco = campo("CODIGO_BANCO_FORNECEDOR").asLargeInt() > 0;
        if (banco == 41) {
            habilita(a->camara, true);
            // The PIX controls start locked and the account edits open, whatever the previous code
            // left behind; only code 45 reverses this further down.
            for (const char *n : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"})
                habilita(n, false);
            HabilitaCampoLogico(Controle(QStringLiteral("edt_Banrisul_chave_pix")), false);
            for (const char *e : kContaBanrisul)
                HabilitaCampoLogico(Controle(nome(e)), true);
            habilita(a->botaoBancoCredito, true);
            if (comBanco)
                SaiDoBancoFornecedor(nome(a->bancoCredito));
            // The chamber can be chosen only where the code does not decide it: with 01 the group
            // is enabled, with 43 it is locked and the value comes from the lines below.
            habilita(a->camara, !em("03, 05, 41, 43, 45", codigo));
            // Code 01 passes this test but neither of the inner ones, so its chamber is left as it
            // is; 03 and 05 get 700, and 41 and 43 get 018.
            if (em("01, 03, 05, 41, 43", codigo) && editando) {
                if (em("03, 05", codigo))
                    campo("CODIGO_COMPENSACAO").setValue(QStringLiteral("700"));
                else if (em("41, 43", codigo))
                    campo("CODIGO_COMPENSACAO").setValue(QStringLiteral("018"));
            }
            if (em("45", codigo)) {
                for (const char *n : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"})
                    habilita(n, true);
                HabilitaCampoLogico(Controle(QStringLiteral("edt_Banrisul_chave_pix")), true);
                if (editando)
                    campo("CODIGO_COMPENSACAO").setValue(QStringLiteral("009"));
            }
            // This has to come last, because it reads whether the key type group is enabled and
            // that was settled just above. Called earlier, it would set the account edits from the
            // state of the previous code.
            ckb_Banrisul_tipo_chave_pixClick(nullptr);
        } else if (banco == 422) {
            // An administrative cheque shares the credit sub-tab with the transfers, so the
            // sub-tab gets another title and loses its chamber panel. The title is set on every
            // pass, since the previous code may have left the other one.
            const bool cheque = codigo == QLatin1String("CHQ");
            mostra({"pnlSafraCamaraCompensacao"}, !cheque);
            pg->setTabText(pg->indexOf(Controle(nome(a->credito))),
                           cheque ? QStringLiteral("Cheque Administrativo")
                                  : QStringLiteral("DOC / TED / Crédito em Conta"));
            if (!cheque) {
                // The form itself decides the chamber: DOC takes item 0, TED item 1 and CC item 2.
                // The group is then locked so that it cannot be set against the form.
                escolhe(nome(a->camara), codigo == QLatin1String("DOC") ? 0 : codigo == QLatin1String("TED") ? 1 : 2);
                habilita(a->camara, false);
            }
            for (const char *e :
                 {"edtSafraBancoFornecedor", "dbAgFornSafra", "dbDigAgFornSafra", "dbCcFornSafra", "dbDigCcFornSafra"})
                HabilitaCampoLogico(Controle(nome(e)), true);
            habilita(a->botaoBancoCredito, true);
            if (comBanco)
                SaiDoBancoFornecedor(nome(a->bancoCredito));
            // Item 5 is OUT and item 0 is 01 in the lists built by ConstroiVisao, the same values
            // that PadraoInclusaoVisao gives a new Safra line.
            escolhe(QStringLiteral("rgSafraTipoDocumento"), 5);
            escolhe(QStringLiteral("rgSafraCodigoOcorrencia"), 0);
        } else {
            habilita(a->camara, true);
            if (comBanco)
                SaiDoBancoFornecedor(nome(a->bancoCredito));
            // Sofisa and Sicoob. A fixed chamber is locked, and here it is written only on a line
            // under edit: 03 gives 700, 41 gives 018. On a new line PadraoInclusaoVisao writes it
            // by the same rule.
            if (em(a->camaraFixa, codigo)) {
                habilita(a->camara, false);
                if (estado == DatasetState::Edit)
                    campo("CODIGO_COMPENSACAO")
                        .setValue(codigo == QLatin1String("03") ? QStringLiteral("700") : QStringLiteral("018"));
            } else {
                campo("CODIGO_COMPENSACAO").clear();
            }
        }
    } else if (em(a->listaBoleto, codigo)) {
        mostraSubAba(a->boleto, banco == 422 ? u"Liquidação de cobrança" : nullptr);
        MontaGradeCamposBoleto();
        // A line that already has a bank goes through the same step as when the user leaves the
        // edit; with an empty edit there is nothing to look up.
        if (auto *e = qobject_cast<DBEdit *>(Controle(nome(a->bancoBoleto))); e && !e->text().trimmed().isEmpty())
            SaiDoBancoBoleto(nome(a->bancoBoleto));
        if (banco == 422) {
            // Fills a default only where nothing is selected, so a type or occurrence already
            // stored on the line is kept.
            for (const auto &[g, item] :
                 {std::pair{"rgSafraTipoDocumentoTT", 5}, std::pair{"rgSafraCodigoOcorrenciaTT", 0}})
                if (auto *r = qobject_cast<DBRadioGroup *>(Controle(nome(g))); r && r->itemIndex() < 0)
                    escolhe(nome(g), item);
        }
    } else if (em(a->listaContas, codigo)) {
        mostraSubAba(a->contas);
        auto *layout = qobject_cast<DBRadioGroup *>(Controle(nome(a->layoutContas)));
        // Only the second layout item gives mode "L"; the first item, no choice and a missing
        // group all give "B".
        AjustaModoCodBarraTributo(layout && layout->itemIndex() == 1 ? QStringLiteral("L") : QStringLiteral("B"));
    } else if (em(a->listaTributo, codigo)) {
        mostraSubAba(a->tributo);
        // The reference number and the INSS code belong to code 16 alone. The other tax codes hide
        // them, and PadraoInclusaoVisao clears their columns on a new line.
        const bool referencia = codigo == QLatin1String("16");
        mostra({a->lblReferencia, a->edtReferencia, a->lblInss, a->edtInss, a->btnInss, a->txtInss}, referencia);
        mostra({a->favorecido}, false);
        // The caption and the length limit go together: 16 and 18 take a full date of 8 digits,
        // such as 31012024, and the other tax codes take month and year in 6, such as 012024.
        const bool dia = em("16, 18", codigo);
        if (auto *l = qobject_cast<QLabel *>(Controle(nome(a->lblExercicio))))
            l->setText(dia ? QStringLiteral("Exercício (DDMMAAAA)") : QStringLiteral("Exercício (MMAAAA)"));
        if (auto *e = qobject_cast<DBEdit *>(Controle(nome(a->edtExercicio))))
            e->setMaxLengthSetting(dia ? 8 : 6);
    } else if (em(a->listaPix, codigo)) {
        mostraSubAba(a->pix);
        // Sofisa has two PIX forms on one sub-tab: 45 pays by key and opens the key type and the
        // key, 47 pays by QR code and opens only that edit.
        const bool chave = em("45", codigo);
        habilita("ckb_Sofisa_tipo_chave_pix", chave);
        HabilitaCampoLogico(Controle(QStringLiteral("edt_Sofisa_chave_pix")), chave);
        HabilitaCampoLogico(Controle(QStringLiteral("edt_sofisa_pix_qrcode")), em("47", codigo));
        escolhe(QStringLiteral("ckb_sofisa_tipo_do_pagamento"), 0);
    }
}

// ---- the defaults of a new line -------------------------------------------------------------------

void Janela::PadraoInclusaoBanrisul()
{
    PadraoInclusaoVisao(41);
}
void Janela::PadraoInclusaoSafra()
{
    PadraoInclusaoVisao(422);
}
void Janela::PadraoInclusaoSofisa()
{
    PadraoInclusaoVisao(637);
}
void Janela::PadraoInclusaoSicoob()
{
    PadraoInclusaoVisao(756);
}

// Works only while a line is being inserted, so an existing line is never reset. It first sets
// values common to all forms, then clears the columns of the other groups and writes the defaults
// of the code's own group. A code in none of the lists, such as 11 for bills, gets only the common
// part.
void Janela::PadraoInclusaoVisao(qint64 banco)
{
    const Aba *a = abaDoBanco(banco);
    if (!a || !inserindo())
        return;
    platform::db::Dataset &d = linha();
    const QString codigo = modalidade();
    auto poe = [this](const char *coluna, const char *valor) { campo(coluna).setValue(nome(valor)); };
    auto vazio = [this](const char *coluna) { return campo(coluna).asString().trimmed().isEmpty(); };
    auto rotulosBoleto = [this, a] {
        for (const char *r : {a->rotuloBanco, a->rotuloTipo})
            if (auto *l = qobject_cast<QLabel *>(Controle(nome(r))))
                l->clear();
    };
    auto codigoBoletoVazio = [this, a] {
        if (auto *e = qobject_cast<QLineEdit *>(Controle(nome(a->codigoBoleto))))
            e->clear();
    };
    // 1.-2.
    poe("TIPO_PESSOA_FAVORECIDO", "F");
    campo("TIPO_CONTRIBUINTE").setValue(2);
    // A zero is stored as null, so that the bank edit is empty instead of showing 0.
    if (campo("CODIGO_BANCO_FORNECEDOR").asLargeInt() == 0)
        campo("CODIGO_BANCO_FORNECEDOR").clear();
    if (banco == 422) {
        poe("INDICATIVO_FORMA_PAGAMENTO", "01");
        poe("TIPO_DOCUMENTO", "OUT");
    }
    // 3.
    if (em(a->padraoCredito, codigo)) {
        limpa(d, kCodigosBoleto);
        limpa(d, kDadosTributo);
        codigoBoletoVazio();
        Q_Grid->close();
        if (banco == 422) {
            // The occurrence code 01 and the type OUT were written just above, so
            // INDICATIVO_FORMA_PAGAMENTO must not be cleared here as it is for the other banks.
            limpa(d, {"VALOR_DOCUMENTO", "FINALIDADE_DOC"});
        } else {
            limpa(d, {"INDICATIVO_FORMA_PAGAMENTO", "VALOR_DOCUMENTO"});
            // Sofisa and Sicoob get these three values on every pass, while Banrisul gets each one
            // only where the column is blank, so a value already there is kept.
            const bool sempre = banco != 41;
            for (const auto &[coluna, valor] : {std::pair{"FINALIDADE_TED", "5"}, std::pair{"FINALIDADE_DOC", "20"},
                                                std::pair{"COMP_TIPO_SERVICO", "01"}})
                if (sempre || vazio(coluna))
                    poe(coluna, valor);
            poe("INDICATIVO_FORMA_PAGAMENTO", "01");
            QWidget *camara = Controle(nome(a->camara));
            if (camara)
                camara->setEnabled(true);
            if (em(a->camaraFixa, codigo)) {
                poe("CODIGO_COMPENSACAO", codigo == QLatin1String("03") ? "700" : "018");
                if (camara)
                    camara->setEnabled(false);
            } else {
                // A chamber that the code does not fix starts empty with its group enabled.
                // Banrisul's 45 also passes here and gets its 009 further down, so that step has
                // to stay after this one.
                campo("CODIGO_COMPENSACAO").clear();
            }
            // Note 1: a line that comes from another group loses its barcode type.
            if (!V_ModalidadePagamento.isEmpty() && !em(a->vindoDeCredito, V_ModalidadePagamento)) {
                // V_ModalidadePagamento still holds the code chosen before this one. Going from 30
                // to 01 clears the type, as 30 is not in the list; going from 03 to 01 keeps it,
                // and so does a first choice, when the variable is empty.
                campo("ID_TIPO_CODBAR").clear();
                rotulosBoleto();
            }
            // Note 2: Banrisul's PIX transfer.
            if (banco == 41 && codigo == QLatin1String("45")) {
                poe("CODIGO_COMPENSACAO", "009");
                auto *tipo = qobject_cast<DBRadioGroup *>(Controle(QStringLiteral("ckb_Banrisul_tipo_chave_pix")));
                // With one of the first four key types, or none chosen, the payee is found by the
                // key, so account, key and key type are emptied first. From index 4 on the payment
                // goes to the account, and what was typed there stays.
                if (!tipo || tipo->itemIndex() < 4) {
                    limpa(d, kContaFavorecido);
                    limpa(d, {"TIPO_CHAVE", "CHAVE_PIX"});
                }
                limpa(d, {"PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                          "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
                // The supplier comes from the title open in F_Titulo_Pagar; the form and its query
                // are used without a test, so both have to exist by now.
                const QVariant fornecedor =
                    F_Titulo_Pagar->Q_TituloPagar->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value();
                // Takes the key and its type from the supplier's record only where they are blank.
                // After the clearing above both are, so they are read anew; a type kept for an
                // account transfer is not overwritten.
                for (const char *c : {"CHAVE_PIX", "TIPO_CHAVE"})
                    if (vazio(c))
                        campo(c).setValue(BuscaValor(QStringLiteral("ZORVA_MAT.FORNECEDOR"), nome(c),
                                                     QStringLiteral("CODIGO_FORNECEDOR"), fornecedor));
                // The key type may just have been cleared or filled, so the locks on the account
                // edits are worked out once more.
                ckb_Banrisul_tipo_chave_pixClick(nullptr);
            }
        }
        // Stored only after the test of note 1, which needs the former code; set earlier, the
        // variable would hold the new code and the barcode type would not be cleared.
        V_ModalidadePagamento = codigo;
    } else if (em(a->padraoBoleto, codigo)) {
        limpa(d, kDadosTributo);
        limpa(d, kCodigosBoleto);
        if (banco == 422) {
            // Names its columns one by one so that the occurrence code 01 written above survives;
            // kServicoCredito would clear it.
            limpa(d, {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "FINALIDADE_DOC", "ID_TIPO_CODBAR"});
            rotulosBoleto();
        } else {
            limpa(d, kServicoCredito);
            // Comes after the clearing, and replaces the 20 that the credit group may have left in
            // this column.
            poe("FINALIDADE_DOC", "3");
        }
        V_ModalidadePagamento = codigo;
    } else if (em(a->padraoTributo, codigo)) {
        limpa(d, kServicoCredito);
        limpa(d, kCodigosBoleto);
        limpa(d, {"ID_TIPO_CODBAR", "VALOR_DOCUMENTO"});
        // Only code 16 uses the reference number and the INSS code. The other tax columns are left
        // alone, so changing from one tax code to another keeps what was already typed in them.
        if (codigo != QLatin1String("16"))
            limpa(d, {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS",
                      "DESCRICAO_PARAMETRO_PAG_INSS"});
        poe("FINALIDADE_DOC", "3");
        codigoBoletoVazio();
        rotulosBoleto();
        Q_Grid->close();
        V_ModalidadePagamento = codigo;
    } else if (banco == 637 && em(a->listaPix, codigo)) {
        limpa(d, kContaFavorecido);
        // Removes what another form left in the key, QR code and slip columns, so the new PIX line
        // starts with no payee account and no key.
        limpa(d,
              {"TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
               "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
    }
}
