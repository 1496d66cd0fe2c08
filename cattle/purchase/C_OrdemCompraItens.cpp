/*
 * Builds the item window's grid of labels, edits, lookup buttons and description texts, and ties
 * the data controls to the items' fields in a separate step. The constructor creates the controls
 * without any data source; LigaDados binds them afterwards, so it needs a fully constructed window
 * and can be given whichever source holds the items. The lookup buttons get no click action here,
 * and Label7 gets neither text nor binding.
 */
#include "C_OrdemCompraItens.h"

#include "U_ConstrucaoDetalhe.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;

TCF_OrdemCompraItens::TCF_OrdemCompraItens(QWidget *AOwner, const QString &name) : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Itens da Compra de Gado"));
    using namespace platform::ui::layout;
    using construcao_detalhe::Busca;
    using construcao_detalhe::Rotulo;
    // Four columns: caption, edit, lookup button, description, with the spare width going to the
    // fourth. A row without a button or description still places empty() cells so that its later
    // controls land in the right column. Controls fill rows 0 to 6; the row stretch is set on row
    // 8, below them, so spare height does not pull the rows apart.
    Cells{margins(8, 8, 8, 8),
          columnStretch(3, 1),
          Rotulo("Label_Raca", "Raça"),
          make(DBEdit5, "DBEdit5", fixedWidth(70)),
          Busca(b_raca, "b_raca", "Pesquisa Raça"),
          make(DBText_Raca, "DBText_Raca"),
          br(),
          Rotulo("Label_Especie", "Espécie"),
          make(DBEdit1, "DBEdit1", fixedWidth(70)),
          Busca(SpeedButton12, "SpeedButton12", "Pesquisa Espécie"),
          make(DBText_Especie, "DBText_Especie"),
          br(),
          Rotulo("Label_Quantidade", "Quantidade"),
          make(DBEdit2, "DBEdit2", fixedWidth(70)),
          empty(),
          empty(),
          br(),
          make(Label_MediaPeso, "Label_MediaPeso", text(QStringLiteral("Média de Peso"))),
          make(DBEdit3, "DBEdit3", fixedWidth(90)),
          empty(),
          make(Label7, "Label7"),
          br(),
          Rotulo("Label_ValorUnitario", "Valor Unitário"),
          make(DBEditValorUnitario, "DBEditValorUnitario", fixedWidth(90)),
          empty(),
          span(1, 1,
               make(rdgFormaPagamento, "rdgFormaPagamento", title(QStringLiteral("Forma de Pagamento")),
                    [](DBRadioGroup *g) {
                        // Captions and stored values pair up by position: "A vista" stores VI and
                        // "A prazo" stores PR. Change both lists together.
                        g->setItems({QStringLiteral("A vista"), QStringLiteral("A prazo")});
                        g->setValues({QStringLiteral("VI"), QStringLiteral("PR")});
                        g->setColumns(2);
                    })),
          br(),
          make(Label_Comissao, "Label_Comissao", text(QStringLiteral("Comissáo (%)"))),
          make(DBEdit6, "DBEdit6", fixedWidth(70)),
          empty(),
          empty(),
          br(),
          make(Label_Justificativa, "Label_Justificativa", text(QStringLiteral("Justificativa"))),
          span(1, 3, make(mmJustificativa, "mmJustificativa", fixedHeight(70))),
          br(),
          rowStretch(8, 1)}
        .attachTo(ClientArea);
    FirstTabField = DBEdit5;
    defineTamanhoCliente(460, 256);
}

TCF_OrdemCompraItens::~TCF_OrdemCompraItens() = default;

// The names must match the field names of the items' query exactly, accents and spaces included,
// since some are aliases such as "Média de Peso" and others plain columns.
void TCF_OrdemCompraItens::LigaDados(platform::db::DataSource *ds)
{
    DBEdit5->bind(ds, QStringLiteral("CODIGO_RACA"));
    DBText_Raca->bind(ds, QStringLiteral("DESCRICAO_RACA"));
    DBEdit1->bind(ds, QStringLiteral("Código"));
    DBText_Especie->bind(ds, QStringLiteral("Espécie do Gado"));
    DBEdit2->bind(ds, QStringLiteral("Quantidade"));
    DBEdit3->bind(ds, QStringLiteral("Média de Peso"));
    DBEditValorUnitario->bind(ds, QStringLiteral("Valor Arroba"));
    rdgFormaPagamento->bind(ds, QStringLiteral("FORMA_PAGAMENTO"));
    DBEdit6->bind(ds, QStringLiteral("ALIQUOTA_COMISSAO"));
    mmJustificativa->bind(ds, QStringLiteral("JUSTIFICATIVA"));
}
