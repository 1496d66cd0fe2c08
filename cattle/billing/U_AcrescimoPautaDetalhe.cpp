/*
 * Edits the species and amount of the list's current row, writing straight into the fields of
 * MainTable. A species code can be typed or picked through the search button or F3; both ways end
 * in DBEdit1Exit, which looks up the description shown beside it. That description is for display,
 * as the list's write statements do not store it. The boxes get their data source from the owner
 * while the dialog is being built, so the owner has to be the list.
 */
#include "U_AcrescimoPautaDetalhe.h"

#include "C_EntryGrid5.h"
#include "C_PesquisaGlobal5.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>

using platform::db::DatasetState;

TF_AcrescimoPautaDetalhe *F_AcrescimoPautaDetalhe = nullptr;

QString TF_AcrescimoPautaDetalhe::SqlPesquisaEspecie()
{
    return QStringLiteral("SELECT /*PRG# 3315*/ id_especie_gado AS \"Código\", descricao AS \"Descrição\"\n"
                          "  FROM zorva_pec.especie_gado");
}

TF_AcrescimoPautaDetalhe::TF_AcrescimoPautaDetalhe(QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_AcrescimoPautaDetalhe"))
{
    if (!F_AcrescimoPautaDetalhe)
        F_AcrescimoPautaDetalhe = this;
    setCaption(QStringLiteral("Detalhes Acréscimo Pauta"));
    platform::db::DataSource *fonte = nullptr;
    // With an owner that is not an entry grid the cast gives null, and the boxes would be bound to
    // no data source.
    if (auto *lista = qobject_cast<TF_EntryGrid5 *>(AOwner))
        fonte = lista->DS_MainTable;

    using namespace platform::ui::layout;
    Column{margins(12, 12, 12, 12), spacing(6),
           Cells{noMargins(), spacing(6), columnStretch(3, 1), make(Label1, "Label1", text(QStringLiteral("Espécie"))),
                 make(DBEdit1, "DBEdit1", bind(fonte, QStringLiteral("ID_ESPECIE_GADO")), fixedWidth(70)),
                 make(SpeedButton1, "SpeedButton1", text(QStringLiteral("...")),
                      tooltip(QStringLiteral("Pesquisa Espécie"))),
                 make(DBText1, "DBText1", bind(fonte, QStringLiteral("DESCRICAO")), bold(),
                      textColor(QColor(0, 0, 128)), minWidth(220)),
                 br(), make(Label2, "Label2", text(QStringLiteral("Valor Acréscimo"))),
                 span(1, 2, make(DBEdit2, "DBEdit2", bind(fonte, QStringLiteral("VALOR_ACRESCIMO")), fixedWidth(100))),
                 empty()},
           stretch()}
        .attachTo(ClientArea);
    // Without focus of its own, the button does not pull the focus out of DBEdit1 when clicked, so
    // a click does not first run the exit lookup on a half-typed code.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    FirstTabField = DBEdit1;
    defineTamanhoCliente(440, 120);

    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    DBEdit1->onExit = [this](QObject *s) { DBEdit1Exit(s); };
    AoPressionarTecla(DBEdit1, [this](int &key) { DBEdit1KeyDown(DBEdit1, key); });
}

TF_AcrescimoPautaDetalhe::~TF_AcrescimoPautaDetalhe()
{
    // Destroying a focused box can make it lose focus; with the handler cleared, that no longer
    // runs a lookup on a dialog being taken down.
    DBEdit1->onExit = nullptr;
    if (F_AcrescimoPautaDetalhe == this)
        F_AcrescimoPautaDetalhe = nullptr;
}

void TF_AcrescimoPautaDetalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
}

void TF_AcrescimoPautaDetalhe::SpeedButton1Click(QObject *)
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaEspecie(), 1, 2, 1, pgSingle);
    // A search that returns nothing leaves the row, and the species already in it, untouched.
    if (v.isNull() || v.toString().isEmpty())
        return;
    // A row being browsed does not accept field changes until edit is called. A row already being
    // inserted or edited is left in its state.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(v);
    // Setting the field from code does not move the focus out of the box, so the description
    // lookup is called by hand.
    DBEdit1Exit(DBEdit1);
}

// The species' description; empty for a code that does not exist.
void TF_AcrescimoPautaDetalhe::DBEdit1Exit(QObject *)
{
    // While the row is only browsed nothing was typed, so its description still fits the code;
    // writing DESCRICAO would also need an edit state.
    if (MainTable->state() == DatasetState::Browse)
        return;
    const platform::db::Field &codigo = MainTable->fieldByName(QStringLiteral("ID_ESPECIE_GADO"));
    // A cleared code clears the description too, so the name of the previous species does not
    // remain beside an empty box.
    MainTable->fieldByName(QStringLiteral("DESCRICAO"))
        .setValue(codigo.isNull() ? QVariant()
                                  : BuscaValor(QStringLiteral("ZORVA_PEC.ESPECIE_GADO"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("ID_ESPECIE_GADO"), codigo.value()));
}

void TF_AcrescimoPautaDetalhe::DBEdit1KeyDown(QObject *, int &Key)
{
    if (Key == Qt::Key_F3) {
        // Key is passed by reference; zeroing it marks F3 as used up, and this happens before the
        // search opens.
        Key = 0;
        SpeedButton1->performClick();
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlPesquisaEspecie", &TF_AcrescimoPautaDetalhe::SqlPesquisaEspecie});
