// The "Anexos" tab of "Título Pagar Detalhe": the title's attachments (without their bytes),
// "&Adiciona", "&Modifica" and "E&xclui   " through the attachment dialog, a click on "Arquivo"
// opening the file read from the database, and the attachments of the invoice tab's entry
// invoice. In returns mode the dialog's save and a deletion run inside the returns wizard's
// transaction, so they reach the database with the wizard's commit.
#include "AnexoTituloPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Anexos.h"
#include "U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Query;
namespace ui = platform::ui;
namespace anexo = anexo_titulo_pagar;
using namespace platform::ui::layout;

namespace {

constexpr platform::TextConstant kTituloPagarAnexos = uR"SQL(SELECT /*PRG #4046*/ a.id_titulo_pagar_anexos,
       a.sequencial_titulo_pagar, a.descricao, a.nome_arquivo
  FROM zorva_fin.titulo_pagar_anexos a
 WHERE a.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
constexpr platform::TextConstant kInsereAnexo = uR"SQL(INSERT INTO /*PRG #4046*/ zorva_fin.titulo_pagar_anexos
  (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo)
VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO))SQL";
// The row is found by the OLD_ parameter, kept apart from the key value in SET, so the statement
// still reaches its row if the key itself changes.
constexpr platform::TextConstant kAlteraAnexo = uR"SQL(UPDATE /*PRG #4046*/ zorva_fin.titulo_pagar_anexos
   SET id_titulo_pagar_anexos = :ID_TITULO_PAGAR_ANEXOS,
       sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR,
       descricao = :DESCRICAO,
       nome_arquivo = :NOME_ARQUIVO
 WHERE id_titulo_pagar_anexos = :OLD_ID_TITULO_PAGAR_ANEXOS)SQL";
constexpr platform::TextConstant kExcluiAnexo = uR"SQL(DELETE /*PRG #4046*/ FROM zorva_fin.titulo_pagar_anexos
 WHERE id_titulo_pagar_anexos = :OLD_ID_TITULO_PAGAR_ANEXOS)SQL";

ZORVA_SQL_UNIT({"kTituloPagarAnexos", kTituloPagarAnexos}, {"kInsereAnexo", kInsereAnexo},
               {"kAlteraAnexo", kAlteraAnexo}, {"kExcluiAnexo", kExcluiAnexo});

} // namespace

QString TF_Titulo_Pagar_Detalhe::SqlTituloPagarAnexos()
{
    return kTituloPagarAnexos;
}

QString TF_Titulo_Pagar_Detalhe::SqlGravaAnexo(int Acao)
{
    // 0 gives the insert and 1 the update; any other value falls through to the delete, so a
    // caller must not pass a code outside 0 to 2 expecting nothing to happen.
    return Acao == 0 ? QString(kInsereAnexo) : Acao == 1 ? QString(kAlteraAnexo) : QString(kExcluiAnexo);
}

// Builds the tab's dataset, buttons, grid and menu and wires them together. TabAnexos,
// PageControl1 and the invoice tab's two grids must already exist, since they serve here as
// parents or signal senders.
void TF_Titulo_Pagar_Detalhe::ConstroiAnexos()
{
    Q_TituloPagarAnexos = new Query(this);
    Q_TituloPagarAnexos->setObjectName(QStringLiteral("Q_TituloPagarAnexos"));
    Q_TituloPagarAnexos->setSql(kTituloPagarAnexos);
    // Posted changes stay in the client's cache until applyUpdates sends them through the three
    // statements set below; closing the query before that loses them.
    Q_TituloPagarAnexos->setCachedUpdates(true);
    UPD_TituloPagarAnexos = new platform::db::UpdateSQL(this);
    UPD_TituloPagarAnexos->setObjectName(QStringLiteral("UPD_TituloPagarAnexos"));
    UPD_TituloPagarAnexos->insertSql = QStringList{SqlGravaAnexo(0)};
    UPD_TituloPagarAnexos->modifySql = QStringList{SqlGravaAnexo(1)};
    UPD_TituloPagarAnexos->deleteSql = QStringList{SqlGravaAnexo(2)};
    Q_TituloPagarAnexos->setUpdateObject(UPD_TituloPagarAnexos);
    DS_TituloPagarAnexos = new DataSource(this);
    DS_TituloPagarAnexos->setObjectName(QStringLiteral("DS_TituloPagarAnexos"));
    DS_TituloPagarAnexos->setDataSet(Q_TituloPagarAnexos);

    // The button pointer is taken by reference because the lambda fills the form's own member,
    // which the layout and the handlers below then use.
    auto botao = [this](SpeedButton *&b, const char *nome, const char *texto, const char *dica,
                        QStyle::StandardPixmap g) {
        b = new SpeedButton(QString::fromUtf8(texto), TabAnexos, QString::fromLatin1(nome), QString::fromUtf8(dica));
        b->setGlyph(g);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedWidth(104);
    };
    botao(B_AdicionaAnexos, "B_AdicionaAnexos", "&Adiciona", "Adiciona Anexo", QStyle::SP_FileDialogNewFolder);
    botao(B_ModificaAnexos, "B_ModificaAnexos", "&Modifica", "Modifica Anexo", QStyle::SP_FileDialogDetailedView);
    botao(B_ExcluiAnexos, "B_ExcluiAnexos", "E&xclui   ", "Exclui Anexo", QStyle::SP_TrashIcon);
    Row{margins(4, 4, 4, 4), spacing(6),
        grow(make(cxGridAnexos, "cxGridAnexos", dataSource(DS_TituloPagarAnexos), readOnly())),
        Column{noMargins(), spacing(4), B_AdicionaAnexos, B_ModificaAnexos, B_ExcluiAnexos, stretch()}}
        .attachTo(TabAnexos);
    cxGridAnexos->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 470);
    cxGridAnexos->addColumn(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Arquivo"), 350);
    PopupMenu7 = new PopupMenu(this, QStringLiteral("PopupMenu7"));
    Adiciona7 = PopupMenu7->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona7"),
                                    QKeySequence(QStringLiteral("Ins")));
    Modifica7 = PopupMenu7->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica7"),
                                    QKeySequence(QStringLiteral("Alt+Return")));
    Exclui7 = PopupMenu7->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui7"),
                                  QKeySequence(QStringLiteral("Ctrl+Del")));
    PopupMenu7->attachTo(cxGridAnexos);

    B_AdicionaAnexos->onClick = [this](QObject *s) { B_AdicionaAnexosClick(s); };
    B_ModificaAnexos->onClick = [this](QObject *s) { B_ModificaAnexosClick(s); };
    B_ExcluiAnexos->onClick = [this](QObject *s) { B_ExcluiAnexosClick(s); };
    // The menu runs the buttons' handlers, which act only while their button is enabled.
    Adiciona7->onClick = [this](QObject *s) { B_AdicionaAnexosClick(s); };
    Modifica7->onClick = [this](QObject *s) { B_ModificaAnexosClick(s); };
    Exclui7->onClick = [this](QObject *s) { B_ExcluiAnexosClick(s); };
    // Each opening sets the buttons again, so AbreAnexos and its callers need not refresh them
    // after the list changes.
    Q_TituloPagarAnexos->afterOpen = [this](platform::db::Dataset &) { BotoesAnexos(); };
    Q_TituloPagarAnexos->afterInsert = [this](platform::db::Dataset &d) { Q_TituloPagarAnexosAfterInsert(d); };
    // Hooked to the dataset, not to a button, so the required fields are checked for a row posted
    // in returns mode as well as in the normal one.
    Q_TituloPagarAnexos->beforePost = [this](platform::db::Dataset &d) { Q_TituloPagarAnexosBeforePost(d); };
    connect(cxGridAnexos, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // Column 1 is NOME_ARQUIVO, the second one added above. Changing the order of the
        // addColumn calls means changing this number too.
        if (i.column() == 1)
            ui::guarded([this] { cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(cxGridAnexos); });
    });
    // A double click modifies the current attachment: on its grid, and on the invoice tab's grids.
    for (DBGrid *g : {cxGridAnexos, DBGrid_NotaEntrada, DBGrid_TipoBaixa})
        connect(g, &QAbstractItemView::doubleClicked, this,
                [this] { ui::guarded([this] { B_ModificaAnexosClick(B_ModificaAnexos); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // The page is compared by widget, so the tabs can be reordered. With no current tab Qt
        // passes -1, for which widget() gives null and nothing runs.
        if (PageControl1->widget(i) == TabAnexos)
            ui::guarded([this] { tabAnexosShow(TabAnexos); });
    });
}

void TF_Titulo_Pagar_Detalhe::AbreAnexos()
{
    // Closed first so that the reopening fetches the rows of the current title. The title must
    // have its key by now, as the key is the query's one filter.
    Q_TituloPagarAnexos->close();
    Q_TituloPagarAnexos->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    Q_TituloPagarAnexos->open();
}

void TF_Titulo_Pagar_Detalhe::BotoesAnexos()
{
    // The active test comes first, so isEmpty is asked of an open query. A list not yet opened
    // counts as empty and leaves both buttons disabled.
    const bool tem = Q_TituloPagarAnexos->active() && !Q_TituloPagarAnexos->isEmpty();
    B_ModificaAnexos->setEnabled(tem);
    B_ExcluiAnexos->setEnabled(tem);
}

void TF_Titulo_Pagar_Detalhe::tabAnexosShow(QObject *)
{
    B_AdicionaAnexos->setEnabled(true);
    BotoesAnexos();
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterInsert(platform::db::Dataset &d)
{
    // The key is taken when the row is created, not when it is posted, because the dialog needs it
    // to store the file's bytes under the same key.
    d.fieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS"))
        .setValue(qint64(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR_ANEXOS"))));
    // Copied from the title's current row, which is why B_AdicionaAnexosClick saves a new title
    // before inserting here.
    d.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosBeforePost(platform::db::Dataset &d)
{
    // The file is checked before the description, so a row missing both gets the message about the
    // file.
    if (d.fieldByName(QStringLiteral("NOME_ARQUIVO")).isBlank())
        ui::refuse(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."),
                   ui::MsgType::Error);
    if (d.fieldByName(QStringLiteral("DESCRICAO")).isBlank())
        ui::refuse(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor "
                                  "verifique."),
                   ui::MsgType::Error);
}

namespace {

// The dialog on the row the returns mode put into insert or edit state: its save nests in the
// wizard's transaction; a row left unsaved is cancelled.
void MostraDialogoDevolucao(Query &anexos)
{
    F_Titulo_Pagar_Detalhe_Anexos->MainTable = &anexos;
    // The guard also runs when showModal throws. A row that was saved has left the insert and edit
    // states, so the guard leaves it as it is.
    auto cancela = qScopeGuard([&anexos] {
        if (anexos.state() == DatasetState::Insert || anexos.state() == DatasetState::Edit)
            anexos.cancel();
    });
    F_Titulo_Pagar_Detalhe_Anexos->showModal();
}

} // namespace

void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick(QObject *)
{
    // The menu item stays active when the button is disabled, so the handler itself has to test
    // the button.
    if (!B_AdicionaAnexos->isEnabled())
        return;
    Query &t = titulo();
    const bool devolucao = lista()->utiliza_devolucao == 1;
    // 1.
    if (t.state() == DatasetState::Edit || t.state() == DatasetState::Insert) {
        // An attachment refers to its title by key, so a new title is stored before the row is
        // inserted. If the save takes the title out of editing, it is put back in edit so that the
        // user can go on: Insert, then saved, then Edit.
        if (t.state() == DatasetState::Insert) {
            GravaTitulo();
            if (!editando())
                t.edit();
        }
        // In returns mode the row is inserted here and the dialog opens on it; otherwise
        // NovoRegistro is handed the dataset and does both.
        if (devolucao) {
            Q_TituloPagarAnexos->insert();
            MostraDialogoDevolucao(*Q_TituloPagarAnexos);
        } else {
            F_Titulo_Pagar_Detalhe_Anexos->NovoRegistro(*Q_TituloPagarAnexos);
        }
    }
    // 2.-3.
    if (!v_nota_entrada_fechado && !editando())
        t.edit();
    // Runs whether or not the dialog was shown or its row saved, so the grid ends up with what the
    // database holds for the title.
    AbreAnexos();
}

void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick(QObject *)
{
    // A double click on the invoice tab's grids lands here too, possibly before the attachments
    // were opened, so the query's state is tested besides the button's.
    if (!B_ModificaAnexos->isEnabled() || !Q_TituloPagarAnexos->active() || Q_TituloPagarAnexos->isEmpty())
        return;
    Query &t = titulo();
    // A title still being inserted is saved first, as when adding. A title that is just being
    // browsed is not put in edit here.
    if (t.state() == DatasetState::Insert) {
        GravaTitulo();
        if (!editando())
            t.edit();
    }
    if (lista()->utiliza_devolucao == 1) {
        // The row enters edit before the dialog is shown because MostraDialogoDevolucao expects it
        // in that state and cancels it if it comes back unsaved.
        Q_TituloPagarAnexos->edit();
        MostraDialogoDevolucao(*Q_TituloPagarAnexos);
    } else {
        F_Titulo_Pagar_Detalhe_Anexos->AlteraRegistro(*Q_TituloPagarAnexos);
    }
    AbreAnexos();
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick(QObject *)
{
    // Without a current row there is nothing to delete; the test also covers the menu's shortcut,
    // which does not look at the button.
    if (!B_ExcluiAnexos->isEnabled() || !Q_TituloPagarAnexos->active() || Q_TituloPagarAnexos->isEmpty())
        return;
    if (lista()->utiliza_devolucao == 1) {
        // Applied in the wizard's transaction, so that reopening the list does not lose it.
        platform::db::Transaction transacao(BaseDados());
        // The deletion first goes to the cache, and applyUpdates then sends the DELETE. If that
        // throws, neither commit below is reached.
        Q_TituloPagarAnexos->deleteRecord();
        Q_TituloPagarAnexos->applyUpdates();
        transacao.commit();
        // The cache forgets its pending change last, once the transaction's commit has succeeded.
        Q_TituloPagarAnexos->commitUpdates();
    } else {
        F_Titulo_Pagar_Detalhe_Anexos->ExcluiRegistro(*Q_TituloPagarAnexos, true, 0);
    }
    AbreAnexos();
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject *)
{
    // A click can arrive with no current row, and the key read below needs one.
    if (!Q_TituloPagarAnexos->active() || Q_TituloPagarAnexos->isEmpty())
        return;
    // The database's row, not the cache's.
    const auto arquivo = anexo::LeAnexoTitulo(
        BaseDados(), Q_TituloPagarAnexos->fieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).asId());
    // No result means that the row was not found by its key, for example because it was deleted
    // after the list was opened; the click then does nothing.
    if (arquivo)
        AbreArquivoAnexo(arquivo->nome, arquivo->bytes);
}

void TF_Titulo_Pagar_Detalhe::b_AnexosClick(QObject *)
{
    // The dialog is opened for the invoice on the current row of Q_NotaEntrada, so an open query
    // with at least one row is required.
    if (!b_Anexos->isEnabled() || !Q_NotaEntrada->active() || Q_NotaEntrada->isEmpty())
        return;
    // Created without a parent, so the guard below is what frees it. The guard is set before the
    // query is opened and therefore also covers an error raised there.
    F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = ui::create<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(nullptr);
    auto libera = qScopeGuard([] {
        delete F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada;
        F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;
    });
    // The list is loaded before the form is shown: an invoice with no attachments brings up the
    // message alone, and the form is released unseen.
    if (F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->AbreAnexos(
            Q_NotaEntrada->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId()))
        F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->showModal();
    else
        ui::messageDlg(QStringLiteral("ATENÇÃO! A Nota Fiscal selecionada não possue anexos."), ui::MsgType::Warning,
                       ui::mbOK);
}
