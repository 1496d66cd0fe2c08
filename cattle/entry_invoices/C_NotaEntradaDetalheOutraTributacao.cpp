/*
 * Lays out the tax detail dialog and ties its fields to data in two separate steps. The
 * constructor builds the controls with no data source, so the edits and the name text stay unbound
 * until LigaDados is given one. LigaDados dereferences the controls directly, so it can run only
 * once construction is complete.
 */
#include "C_NotaEntradaDetalheOutraTributacao.h"

#include "U_ConstrucaoDetalhe.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;

TCF_NotaEntradaDetalheOutraTributacao::TCF_NotaEntradaDetalheOutraTributacao(QWidget *AOwner, const QString &name)
    : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Detalhes do Imposto"));
    using namespace platform::ui::layout;
    using construcao_detalhe::Busca;
    using construcao_detalhe::Nome;
    using construcao_detalhe::Rotulo;
    // Each row fills four columns: label, edit, lookup button and name. Rows without a lookup pad
    // with two empty cells, and the stretch on row 4, after rows 0 to 3, takes the spare height.
    Cells{margins(8, 8, 8, 8),
          columnStretch(3, 1),
          Rotulo("Label_Imposto", "Imposto"),
          make(DBEdit4, "DBEdit4", fixedWidth(70)),
          Busca(b_imposto, "b_imposto", "Consulta Imposto"),
          Nome(DBText3, "DBText3", nullptr, ""),
          br(),
          Rotulo("Label_Base", "Base Cálculo"),
          make(DBEdit1, "DBEdit1", fixedWidth(120)),
          empty(),
          empty(),
          br(),
          Rotulo("Label_Aliquota", "Alíquota"),
          make(DBEdit2, "DBEdit2", fixedWidth(90)),
          empty(),
          empty(),
          br(),
          Rotulo("Label_Valor", "Valor"),
          make(DBEdit3, "DBEdit3", fixedWidth(120)),
          empty(),
          empty(),
          br(),
          rowStretch(4, 1)}
        .attachTo(ClientArea);
    for (DBEdit *e : {DBEdit1, DBEdit2, DBEdit3})
        e->setAlignment(Qt::AlignRight);
    FirstTabField = DBEdit4;
    defineTamanhoCliente(440, 170);
}

TCF_NotaEntradaDetalheOutraTributacao::~TCF_NotaEntradaDetalheOutraTributacao() = default;

void TCF_NotaEntradaDetalheOutraTributacao::LigaDados(platform::db::DataSource *ds)
{
    DBEdit4->bind(ds, QStringLiteral("TIPO_IMPOSTO"));
    DBText3->bind(ds, QStringLiteral("NOME_IMPOSTO"));
    DBEdit1->bind(ds, QStringLiteral("BASE_CALCULO"));
    DBEdit2->bind(ds, QStringLiteral("ALIQUOTA"));
    DBEdit3->bind(ds, QStringLiteral("IMPOSTO_CREDITADO"));
}
