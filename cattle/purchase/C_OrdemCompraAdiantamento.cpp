/*
 * Lays out the entry form for one advance and connects its controls to a dataset in two separate
 * steps. The constructor creates the controls and fixes which values the check box and radio
 * groups store, without attaching data. LigaDados then ties each data control to a field of the
 * source it is given, so it has to be called before the form can show or edit an advance. Search
 * and print buttons are only created here, with no click handler attached.
 */
#include "C_OrdemCompraAdiantamento.h"

#include "AdiantamentoOrdemCompra.h"
#include "U_ConstrucaoDetalhe.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;

namespace {

// Returns a setup step that the layout's make applies to the DBEdit it creates, so one definition
// serves all the fields typed in capitals. The bank, accounting item, company and CNPJ/CPF edits
// are built without it.
auto maiusculas()
{
    return [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); };
}

} // namespace

// The kinds offered in DBComboBox1 come from adiantamento_ordem_compra::Tipos(), so a change to
// them belongs there. DBLookupComboBox1 gets no list here, and LigaDados gives it only the field
// that stores its choice.
TCF_OrdemCompraAdiantamento::TCF_OrdemCompraAdiantamento(QWidget *AOwner, const QString &name)
    : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Adiantamentos"));
    using namespace platform::ui::layout;
    using construcao_detalhe::Rotulo;
    // Marks the read-only texts that show the description belonging to a typed code, setting them
    // apart from the editable fields.
    const QColor azul(0, 0, 128);
    // Label widths that line the fields up in a column: 110 for the outer rows and 70 inside the
    // payee box. The deduction check box has no label before it, so its row starts with a space of
    // the same 110 to stay under the fields above.
    constexpr int rotulo = 110, rotuloFavorecido = 70;
    Column{
        margins(8, 8, 8, 8),
        Row{noMargins(), Rotulo("Label_DataPagamento", "Data Pagamento", rotulo),
            make(DBDateEdit1, "DBDateEdit1", fixedWidth(110)), space(24), Rotulo("Label_Valor", "Valor"),
            make(DBEdit1, "DBEdit1", fixedWidth(120), maiusculas()), stretch()},
        Row{noMargins(), Rotulo("Label_Tipo", "Tipo", rotulo),
            make(DBComboBox1, "DBComboBox1", fixedWidth(150),
                 [](DBComboBox *c) { c->setItems(adiantamento_ordem_compra::Tipos()); }),
            space(24), Rotulo("Label_Especie", "Espécie do Título"),
            grow(make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(200)))},
        Row{noMargins(), space(rotulo),
            make(DBCheckBox1, "DBCheckBox1", text(QStringLiteral("Deduzir do Acerto Final")),
                 [](DBCheckBox *c) {
                     // These strings are what the check box exchanges with DEDUZ_ACERTO_FINAL:
                     // checked is "1", unchecked is "0". Changing them changes the stored data,
                     // not just the display.
                     c->setValueChecked(QStringLiteral("1"));
                     c->setValueUnchecked(QStringLiteral("0"));
                 }),
            stretch()},
        Row{noMargins(), make(Label_Empenho, "Label_Empenho", text(QStringLiteral("Empenho")), fixedWidth(rotulo)),
            make(DBEdit6, "DBEdit6", fixedWidth(110)),
            make(SpeedButton1, "SpeedButton1", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                 fixedHeight(22), tooltip(QStringLiteral("Pesquisa Empenho"))),
            grow(make(DBText_Empenho, "DBText_Empenho", bold(), textColor(azul)))},
        Row{noMargins(), Rotulo("Label_Local", "Local", rotulo), make(DBEdit7, "DBEdit7", fixedWidth(110)),
            make(SpeedButton2, "SpeedButton2", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                 fixedHeight(22), tooltip(QStringLiteral("Pesquisa Empresa"))),
            grow(make(DBText_Local, "DBText_Local", bold(), textColor(azul)))},
        panel(
            make(GroupBox_Favorecido, "GroupBox_Favorecido", title(QStringLiteral("Favorecido"))),
            Column{margins(8, 4, 8, 8),
                   Row{noMargins(), Rotulo("Label_Nome", "Nome", rotuloFavorecido),
                       grow(make(DBEdit2, "DBEdit2", maiusculas())),
                       make(SpeedButton3, "SpeedButton3", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                            fixedHeight(22), tooltip(QStringLiteral("Pesquisa Bancos")))},
                   Row{noMargins(), Rotulo("Label_Banco", "Banco", rotuloFavorecido),
                       make(DBEdit3, "DBEdit3", fixedWidth(70)),
                       make(SpeedButton12, "SpeedButton12", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                            fixedHeight(22), tooltip(QStringLiteral("Pesquisa Bancos"))),
                       grow(make(DBText_Banco, "DBText_Banco", bold(), textColor(azul)))},
                   Row{noMargins(), Rotulo("Label_Agencia", "Agência", rotuloFavorecido),
                       make(DBEdit4, "DBEdit4", fixedWidth(90), maiusculas()), space(16),
                       Rotulo("Label_DigitoAgencia", "Dígito"),
                       make(DBEdit_DigitoAgencia, "DBEdit_DigitoAgencia", fixedWidth(40), maiusculas()), stretch()},
                   Row{noMargins(), Rotulo("Label_Conta", "Conta", rotuloFavorecido),
                       make(DBEdit5, "DBEdit5", fixedWidth(130), maiusculas()), space(16),
                       Rotulo("Label_DigitoConta", "Dígito"),
                       make(DBEdit_DigitoConta, "DBEdit_DigitoConta", fixedWidth(40), maiusculas()), stretch()},
                   Row{noMargins(),
                       grow(make(DBRadioGroup1, "DBRadioGroup1", title(QStringLiteral("Tipo")),
                                 [](DBRadioGroup *g) {
                                     g->setItems({QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança")});
                                     // Values pair with the items by position, so both lists must
                                     // keep the same order and length: choosing "Conta Poupança",
                                     // the second item, stores "2" in TIPO_CONTA.
                                     g->setValues({QStringLiteral("1"), QStringLiteral("2")});
                                     g->setColumns(2);
                                 })),
                       grow(make(rdgTipoFavorecido, "rdgTipoFavorecido", title(QStringLiteral("Tipo Favorecido")),
                                 [](DBRadioGroup *g) {
                                     g->setItems({QStringLiteral("Pessoa Jurídica"), QStringLiteral("Pessoa Física")});
                                     // Paired by position as well: "Pessoa Jurídica" stores "J"
                                     // and "Pessoa Física" stores "F" in TIPO_PESSOA_FAVORECIDO.
                                     g->setValues({QStringLiteral("J"), QStringLiteral("F")});
                                     g->setColumns(2);
                                 }))},
                   Row{noMargins(),
                       make(lblCnpjCpf, "lblCnpjCpf", text(QStringLiteral("CNPJ/CPF")), fixedWidth(rotuloFavorecido)),
                       make(edtCnpjCpf, "edtCnpjCpf", fixedWidth(170)), stretch()}}),
        make(ChkBxIncluirContaCorrenteEntidade, "ChkBxIncluirContaCorrenteEntidade",
             text(QStringLiteral("Atualizar Conta no Cadastro do Fornecedor"))),
        stretch()}
        .attachTo(ClientArea);
    B_Imprimir = ToolBar1->addButton(QStringLiteral("&Imprimir"), QStringLiteral("B_Imprimir"),
                                     QStringLiteral("Imprimir o adiantamento"));
    B_Imprimir->setGlyph(QStyle::SP_FileDialogDetailedView);
    // Has to follow the layout, which is what creates DBDateEdit1; earlier the pointer would not
    // be set.
    FirstTabField = DBDateEdit1;
    defineTamanhoCliente(640, 470);
}

TCF_OrdemCompraAdiantamento::~TCF_OrdemCompraAdiantamento() = default;

// Field names are matched as text, so they must agree with the dataset's own names, including
// spaces and accents such as "Agência". ChkBxIncluirContaCorrenteEntidade is left out because it
// is a plain QCheckBox: its state is not a field of the advance and must be read from the control
// itself.
void TCF_OrdemCompraAdiantamento::LigaDados(platform::db::DataSource *ds)
{
    DBDateEdit1->bind(ds, QStringLiteral("Data Pagamento"));
    DBEdit1->bind(ds, QStringLiteral("Valor"));
    DBComboBox1->bind(ds, QStringLiteral("Tipo"));
    DBLookupComboBox1->bind(ds, QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"));
    DBCheckBox1->bind(ds, QStringLiteral("DEDUZ_ACERTO_FINAL"));
    // The code is edited in DBEdit6 while the text beside it shows a different field, the
    // description. The company and bank pairs below work the same way, so the dataset has to
    // supply both fields of each pair.
    DBEdit6->bind(ds, QStringLiteral("CODIGO_EMPENHO"));
    DBText_Empenho->bind(ds, QStringLiteral("DESCRICAO_EMPENHO"));
    DBEdit7->bind(ds, QStringLiteral("CODIGO_EMPRESA_LOCAL"));
    DBText_Local->bind(ds, QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    DBEdit2->bind(ds, QStringLiteral("Favorecido"));
    DBEdit3->bind(ds, QStringLiteral("Banco"));
    DBText_Banco->bind(ds, QStringLiteral("Nome Banco"));
    DBEdit4->bind(ds, QStringLiteral("Agência"));
    // Branch and account each keep their check digit in a field of its own, so the number and the
    // digit are edited and stored separately.
    DBEdit_DigitoAgencia->bind(ds, QStringLiteral("DIGITO_AGENCIA"));
    DBEdit5->bind(ds, QStringLiteral("Conta Corrente"));
    DBEdit_DigitoConta->bind(ds, QStringLiteral("DIGITO_CONTA_CORRENTE"));
    // The stored value must be one of those given to the group in the constructor, "1" or "2", for
    // an option to match; the payee type next to it expects "J" or "F".
    DBRadioGroup1->bind(ds, QStringLiteral("TIPO_CONTA"));
    rdgTipoFavorecido->bind(ds, QStringLiteral("TIPO_PESSOA_FAVORECIDO"));
    edtCnpjCpf->bind(ds, QStringLiteral("CNPJ_CPF_FAVORECIDO"));
}
