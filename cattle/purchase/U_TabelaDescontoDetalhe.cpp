/*
 * Builds and drives the window that edits the percentage of one discount row. The constructor lays
 * out the controls and binds them to one shared data source, which stays without a dataset until
 * the window is shown. From then on the state of that dataset steers everything: showing the
 * window and pressing the new-row button both end in the same routine, which opens or closes the
 * key fields and places the focus. MainTable therefore has to be set before the window is shown,
 * or the fields have no row to display.
 */
#include "U_TabelaDescontoDetalhe.h"

#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "db/Query.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;

// Null while no window is registered here; the destructor resets it so that it does not dangle.
TF_TabelaDescontoDetalhe *F_TabelaDescontoDetalhe = nullptr;

TF_TabelaDescontoDetalhe::TF_TabelaDescontoDetalhe(QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_TabelaDescontoDetalhe"))
{
    setCaption(QStringLiteral("Tabela Desconto Detalhe"));
    // Has to exist before the bind loop below, which hands it to each control; its dataset arrives
    // in FormShow.
    DS_MainTable = new platform::db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    using namespace platform::ui::layout;
    using construcao_detalhe::Rotulo;
    // The member pointer goes in by reference so that make can fill it; the bind loop later relies
    // on it. Bold dark blue sets these read-only texts apart from the edit fields.
    auto texto = [](DBText *&t, const char *nome) {
        return make(t, QString::fromLatin1(nome), bold(), [](DBText *w) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, QColor(0, 0, 128));
            w->setPalette(p);
        });
    };
    // The key lookups serve a new row only (the key-field switch enables them while inserting);
    // they are not part of this version.
    auto busca = [](SpeedButton *&b, const char *nome) {
        return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView), [](SpeedButton *w) {
            w->setToolButtonStyle(Qt::ToolButtonIconOnly);
            w->setToolTip(QStringLiteral("Pesquisa Acessores"));
            w->setEnabled(false);
            w->onClick = [](QObject *) { FuncaoIndisponivel(); };
        });
    };
    // A lookup row fills four cells: label, code, button and description. The company text spans
    // the last three of them, and the weight row fits two label and value pairs into the same
    // four. Spare width goes to the description column, and spare height to a row below the seven
    // in use.
    Cells{margins(8, 8, 8, 8),
          columnStretch(3, 1),
          Rotulo("Label_Empresa", "Empresa"),
          span(1, 3, texto(txtEmpresa, "txtEmpresa")),
          br(),
          Rotulo("Label_Especie", "Espécie"),
          make(edtEspecie, "edtEspecie", fixedWidth(80)),
          busca(btnEspecie, "btnEspecie"),
          texto(txtEspecie, "txtEspecie"),
          br(),
          Rotulo("Label_Classificacao", "Classificação"),
          make(edtClassificacao, "edtClassificacao", fixedWidth(80)),
          busca(btnClassificacao, "btnClassificacao"),
          texto(txtClassificacao, "txtClassificacao"),
          br(),
          Rotulo("Label_PesoInicial", "Peso Inicial"),
          texto(txtPesoInicial, "txtPesoInicial"),
          Rotulo("Label_PesoFinal", "Peso Final"),
          texto(txtPesoFinal, "txtPesoFinal"),
          br(),
          Rotulo("Label_Tipificacao", "Tipificação"),
          make(edtTipificacao, "edtTipificacao", fixedWidth(80)),
          busca(btnTipificacao, "btnTipificacao"),
          texto(txtTipificacao, "txtTipificacao"),
          br(),
          Rotulo("Label_Qualidade", "Qualidade"),
          make(edtQualidade, "edtQualidade", fixedWidth(80)),
          busca(btnQualidade, "btnQualidade"),
          texto(txtQualidade, "txtQualidade"),
          br(),
          Rotulo("Label_Desconto", "% Desconto"),
          make(edtDesconto, "edtDesconto", fixedWidth(80)),
          br(),
          rowStretch(8, 1)}
        .attachTo(ClientArea);
    // Codes go to the edit fields and descriptions to the texts, so MainTable has to supply both
    // sets of columns. A control added to the layout needs an entry here too, otherwise it stays
    // unbound.
    const std::pair<DataControl *, const char *> campos[] = {{txtEmpresa, "DESC_EMPRESA"},
                                                             {edtEspecie, "ID_ESPECIE_GADO"},
                                                             {txtEspecie, "DESC_ESPECIE_GADO"},
                                                             {edtClassificacao, "ID_CLASSIFICACAO_PESAGEM"},
                                                             {txtClassificacao, "DESC_CLASSIFICACAO_PESAGEM"},
                                                             {txtPesoInicial, "PESO_INICIAL"},
                                                             {txtPesoFinal, "PESO_FINAL"},
                                                             {edtTipificacao, "ID_TIPIFICACAO_GADO"},
                                                             {txtTipificacao, "DESC_TIPIFICACAO_GADO"},
                                                             {edtQualidade, "ID_QUALIDADE_CARCACA"},
                                                             {txtQualidade, "DESC_QUALIDADE_CARCACA"},
                                                             {edtDesconto, "PERCENTUAL_DESCONTO"}};
    for (const auto &[controle, campo] : campos)
        controle->bind(DS_MainTable, QString::fromLatin1(campo));
    // Qt places the second widget right after the first, so the calls have to follow the chain
    // from start to end.
    QWidget::setTabOrder(edtEspecie, edtClassificacao);
    QWidget::setTabOrder(edtClassificacao, edtTipificacao);
    QWidget::setTabOrder(edtTipificacao, edtQualidade);
    QWidget::setTabOrder(edtQualidade, edtDesconto);
    // The order's discount rows are only ever changed here: the window offers no new row.
    B_Novo->setVisible(false);
    Novo1->setEnabled(false);
    Novo1->setVisible(false);
    // When a row is only changed the key fields are disabled, which leaves the percentage as the
    // one field open to input.
    FirstTabField = edtDesconto;
    defineTamanhoCliente(480, 250);
}

// The comparison keeps the pointer intact when it already refers to another window than the one
// being destroyed.
TF_TabelaDescontoDetalhe::~TF_TabelaDescontoDetalhe()
{
    if (F_TabelaDescontoDetalhe == this)
        F_TabelaDescontoDetalhe = nullptr;
}

// Attaches the dataset and only then calls HabilitaChaves, which needs its state. Without a
// MainTable the company code becomes 0 and the key fields stay disabled.
void TF_TabelaDescontoDetalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    DS_MainTable->setDataSet(MainTable);
    vCodigoEmpresa = MainTable ? MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger() : 0;
    HabilitaChaves();
}

// The base handler goes first because HabilitaChaves reads the dataset state as that handler left
// it.
void TF_TabelaDescontoDetalhe::B_NovoClick(QObject *Sender)
{
    TF_DetailGrid5::B_NovoClick(Sender);
    HabilitaChaves();
}

// Opens the four key fields and their buttons only while a row is being inserted; in other states,
// or with no dataset, they are closed. It has to be called again after a state change, since
// nothing here listens for one.
void TF_TabelaDescontoDetalhe::HabilitaChaves()
{
    const bool inserindo = MainTable && MainTable->state() == platform::db::DatasetState::Insert;
    for (QWidget *w : std::initializer_list<QWidget *>{edtEspecie, edtClassificacao, edtTipificacao, edtQualidade,
                                                       btnEspecie, btnClassificacao, btnTipificacao, btnQualidade})
        w->setEnabled(inserindo);
    QWidget *foco = inserindo ? static_cast<QWidget *>(edtEspecie) : edtDesconto;
    // The fields were enabled just above, so edtEspecie can already qualify for the focus; a
    // control that cannot take it is left alone.
    if (PodeReceberFoco(foco))
        foco->setFocus();
}
