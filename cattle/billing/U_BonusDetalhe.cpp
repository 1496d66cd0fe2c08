/*
 * Edits one bonus together with its rates per slaughter lot. The bonus fields are bound to the
 * data source of the list window F_Bonus, while the lot rows live in Q_BonusLote, which FormShow
 * opens for the bonus that is current. Entering the grid or adding a row first saves a bonus under
 * change, then puts a lot row into insert or edit. The dataset hooks give a new row its keys, hold
 * back a changed row without justification and pass each posted or deleted row on to be written at
 * once.
 */
#include "U_BonusDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "U_Bonus.h"
#include "U_LinhasFilhas.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

namespace {
// The unit's statements.
constexpr platform::TextConstant kInsereBonusLote =
    u"INSERT INTO zorva_pec.bonus_pecuarista_lote\n"
    u"  (id_bonus_pecuarista_lote, id_bonus_pecuarista, id_lote_abate, bonus_acabamento, bonus_peso, bonus_idade,\n"
    u"   bonus_ue, justificativa)\n"
    u"VALUES (:ID_BONUS_PECUARISTA_LOTE, :ID_BONUS_PECUARISTA, :ID_LOTE_ABATE, :BONUS_ACABAMENTO, :BONUS_PESO,\n"
    u"        :BONUS_IDADE, :BONUS_UE, :JUSTIFICATIVA)";
// The CASE compares the justification being posted with the one that was read; IS NOT DISTINCT
// FROM also treats two nulls as equal, where a plain = would give null and fall to ELSE. With 250
// characters stored, the row holds 100: a change to BONUS_PESO alone sends the same 100 twice and
// the column keeps its 250. Once the text is edited, the shorter new text replaces all 250.
constexpr platform::TextConstant kAlteraBonusLote =
    u"UPDATE zorva_pec.bonus_pecuarista_lote\n"
    u"   SET id_lote_abate = :ID_LOTE_ABATE, bonus_acabamento = :BONUS_ACABAMENTO, bonus_peso = :BONUS_PESO,\n"
    u"       bonus_idade = :BONUS_IDADE, bonus_ue = :BONUS_UE,\n"
    u"       justificativa = CASE WHEN CAST(:JUSTIFICATIVA AS varchar) IS NOT DISTINCT FROM CAST(:OLD_JUSTIFICATIVA AS varchar)\n"
    u"                            THEN justificativa ELSE :JUSTIFICATIVA END\n"
    u" WHERE id_bonus_pecuarista_lote = :OLD_ID_BONUS_PECUARISTA_LOTE";
constexpr platform::TextConstant kExcluiBonusLote =
    u"DELETE FROM zorva_pec.bonus_pecuarista_lote WHERE id_bonus_pecuarista_lote = :OLD_ID_BONUS_PECUARISTA_LOTE";
} // namespace

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

// Points to the first window created and not yet destroyed; null when there is none.
TF_BonusDetalhe *F_BonusDetalhe = nullptr;

// The shortened text keeps the alias justificativa, so the grid column, the check before post and
// the update parameters find it under the column's own name. A null :ID_BONUS_PECUARISTA matches
// nothing and gives an empty list.
QString TF_BonusDetalhe::SqlBonusLote()
{
    // Lot rows whose slaughter lot does not exist are not listed.
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3321*/ bl.id_bonus_pecuarista_lote, bl.id_bonus_pecuarista, bl.id_lote_abate,
       l.numero_lote, bl.bonus_acabamento, bl.bonus_peso, bl.bonus_idade, bl.bonus_ue,
       substr(bl.justificativa, 1, 100) AS justificativa,
       bl.bonus_peso_old, bl.bonus_acabamento_old, bl.bonus_idade_old, bl.bonus_ue_old,
       bl.usuario_alteracao, bl.data_alteracao
  FROM zorva_pec.bonus_pecuarista_lote bl
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = bl.id_lote_abate
 WHERE bl.id_bonus_pecuarista = :ID_BONUS_PECUARISTA
 ORDER BY bl.id_bonus_pecuarista_lote)SQL");
}

QString TF_BonusDetalhe::SqlPesquisaLote()
{
    // The order is a bound value, never part of the text.
    return QStringLiteral(
        "SELECT /*PRG# 3321*/ id_lote_abate AS \"Número\", id_ordem_compra_gado AS \"Ordem Compra\",\n"
        "       numero_lote AS \"Lote\", sequencia AS \"Sequencia\"\n"
        "  FROM zorva_pec.lote_abate\n"
        " WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO");
}

// The query, its update object and its data source come first because the grid is bound to
// DS_BonusLote while the layout is built. Columns and handlers follow, since they need the widgets
// that the layout creates.
TF_BonusDetalhe::TF_BonusDetalhe(QWidget *AOwner) : TF_DetailGrid5(AOwner, QStringLiteral("F_BonusDetalhe"))
{
    // A second window leaves the pointer to the first one alone; the destructor makes the matching
    // test.
    if (!F_BonusDetalhe)
        F_BonusDetalhe = this;
    setCaption(QStringLiteral("Detalhes Bônus"));
    B_Novo->setVisible(false);
    Novo1->setEnabled(false);

    Q_BonusLote = new Query(this);
    Q_BonusLote->setObjectName(QStringLiteral("Q_BonusLote"));
    Q_BonusLote->setSql(SqlBonusLote());
    // With cached updates a post or delete changes only the dataset, and the database sees it when
    // the cache is applied. That is why both after-hooks call GravaLinhaAgora: without it a row
    // would look saved in the grid and be lost on closing.
    Q_BonusLote->setCachedUpdates(true);
    Upd_BonusLote = new platform::db::UpdateSQL(this);
    Upd_BonusLote->setObjectName(QStringLiteral("Upd_BonusLote"));
    Upd_BonusLote->insertSql = QStringList{kInsereBonusLote};
    // The list shows the first 100 characters of a justification: the stored text is written
    // only when the clerk changed what was shown, so a longer one is kept whole.
    Upd_BonusLote->modifySql = QStringList{kAlteraBonusLote};
    Upd_BonusLote->deleteSql = QStringList{kExcluiBonusLote};
    Q_BonusLote->setUpdateObject(Upd_BonusLote);
    DS_BonusLote = new platform::db::DataSource(this);
    DS_BonusLote->setObjectName(QStringLiteral("DS_BonusLote"));
    DS_BonusLote->setDataSet(Q_BonusLote);

    // Without the list window the source is null and the three bonus controls are bound to
    // nothing; the lot grid does not depend on it.
    platform::db::DataSource *bonus = F_Bonus ? F_Bonus->DS_MainTable : nullptr;
    using namespace platform::ui::layout;
    // Object names are plain ASCII, but captions hold accented letters and have to be decoded as
    // UTF-8.
    auto rotulo = [](const char *nome, const char *texto) {
        return make<QLabel>(QString::fromLatin1(nome), text(QString::fromUtf8(texto)));
    };
    // Each make() that is given a member also fills that pointer, so FirstTabField and the grid
    // set-up below can only come after this expression.
    Column{margins(6, 6, 6, 6),
           spacing(4),
           Row{noMargins(), rotulo("Label1", "Ordem de Compra"),
               make(DBText_Ordem, "DBText_Ordem", bind(bonus, QStringLiteral("ID_ORDEM_COMPRA_GADO")), bold(),
                    textColor(QColor(0, 0, 128)), minWidth(100)),
               stretch()},
           Row{noMargins(), rotulo("Label2", "Bônus Fidelidade"),
               make(DBEdit_Fidelidade, "DBEdit_Fidelidade", bind(bonus, QStringLiteral("BONUS_FIDELIDADE")),
                    fixedWidth(100)),
               stretch()},
           rotulo("Label3", "Justificativa"),
           make(DBMemo_Justificativa, "DBMemo_Justificativa", bind(bonus, QStringLiteral("JUSTIFICATIVA")),
                fixedHeight(70), [](DBMemo *m) { m->setMaxLength(1024); }),
           grow(panel(make(GroupBox1, "GroupBox1", title(QStringLiteral("Bônus Lote"))),
                      Row{margins(6, 4, 6, 4), grow(make(cxGrid1, "cxGrid1", dataSource(DS_BonusLote))),
                          Column{noMargins(),
                                 make(SpeedButton1, "SpeedButton1", text(QStringLiteral("+")),
                                      tooltip(QStringLiteral("Inclui Item na Oferta"))),
                                 make(SpeedButton2, "SpeedButton2", text(QStringLiteral("-")),
                                      tooltip(QStringLiteral("Exclui Item da Oferta"))),
                                 stretch()}}))}
        .attachTo(ClientArea);
    FirstTabField = DBEdit_Fidelidade;

    DBGridColumn *lote = cxGrid1->addColumn(QStringLiteral("ID_LOTE_ABATE"), QStringLiteral("Lote"), 80);
    // The lot is picked through a search limited to the order's lots, and the button handler
    // writes the id found into the row.
    lote->editor = ColumnEditor::Button;
    lote->onButtonClick = [this](DBGridColumn &) { cxGrid1DBTableView1NUMERO_LOTEPropertiesButtonClick(cxGrid1); };
    for (const auto &[campo, titulo] :
         {std::pair{"BONUS_ACABAMENTO", "Bônus Acabamento"}, std::pair{"BONUS_PESO", "Bônus Peso"},
          std::pair{"BONUS_IDADE", "Bônus Idade"}, std::pair{"BONUS_UE", "Bônus U.E."}}) {
        DBGridColumn *c = cxGrid1->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), 110);
        c->editor = ColumnEditor::Numeric;
        c->decimals = 4;
    }
    cxGrid1->addColumn(QStringLiteral("JUSTIFICATIVA"), QStringLiteral("Justificativa"), 260);
    // F3 on the "Lote" cell presses its button also while no editor is open in it.
    cxGrid1->onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        // selectedColumn() may be null, so it is tested before its field name is read. Other keys
        // and other columns go on to the grid unchanged.
        DBGridColumn *coluna = cxGrid1->selectedColumn();
        if (key != Qt::Key_F3 || !coluna || coluna->fieldName != QLatin1String("ID_LOTE_ABATE"))
            return;
        // The key is taken by reference: zero tells the caller that it has been used up.
        key = 0;
        // An exception must not escape into Qt's event dispatch, hence the guarded call here and
        // in the focus handler.
        ui::guarded([this] { cxGrid1DBTableView1NUMERO_LOTEPropertiesButtonClick(cxGrid1); });
    };
    cxGrid1->cellNavigation = CellNavigation::ToNextRow;
    // Rows are added and removed through the two buttons, so that the bonus is saved before an
    // insert and a deletion is confirmed first.
    cxGrid1->allowInsert = false;
    cxGrid1->allowDelete = false;
    defineTamanhoCliente(780, 420);

    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    Q_BonusLote->afterOpen = [this](Dataset &d) { Q_BonusLoteAfterOpen(d); };
    Q_BonusLote->afterInsert = [this](Dataset &d) { Q_BonusLoteAfterInsert(d); };
    Q_BonusLote->beforePost = [this](Dataset &d) { Q_BonusLoteBeforePost(d); };
    Q_BonusLote->afterPost = [this](Dataset &d) { Q_BonusLoteAfterPost(d); };
    Q_BonusLote->afterDelete = [this](Dataset &d) { Q_BonusLoteAfterDelete(d); };
    // The grid receives the focus from outside it (not from one of its own cell editors).
    m_entradaGrade = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        auto dentro = [this](QWidget *w) { return w && (w == cxGrid1 || cxGrid1->isAncestorOf(w)); };
        if (dentro(agora) && !dentro(antes))
            ui::guarded([this] { cxGrid1Enter(cxGrid1); });
    });
}

TF_BonusDetalhe::~TF_BonusDetalhe()
{
    // Focus moves while the widgets go: the handler must not run on a window being destroyed.
    disconnect(m_entradaGrade);
    cxGrid1->onKeyDown = nullptr;
    // The query is a child of this window and is deleted by the QObject base, after this class's
    // part is gone. A hook still set by then would call methods of an object that no longer
    // exists.
    Q_BonusLote->afterOpen = nullptr;
    Q_BonusLote->afterInsert = nullptr;
    Q_BonusLote->beforePost = nullptr;
    Q_BonusLote->afterPost = nullptr;
    Q_BonusLote->afterDelete = nullptr;
    if (F_BonusDetalhe == this)
        F_BonusDetalhe = nullptr;
}

void TF_BonusDetalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    // A new bonus has its key already (given on insert): its lot list opens empty.
    Q_BonusLote->close();
    // The key is bound while the query is closed and takes effect on open(). Without a MainTable
    // it is null, and the list opens empty.
    Q_BonusLote->paramByName(QStringLiteral("ID_BONUS_PECUARISTA"))
        .setValue(MainTable ? MainTable->fieldByName(QStringLiteral("ID_BONUS_PECUARISTA")).value() : QVariant());
    Q_BonusLote->open();
}

// The lot row is settled before the base class handles the closing. If the changed row has no
// justification, Q_BonusLoteBeforePost throws out of post() and the rest of this method does not
// run.
void TF_BonusDetalhe::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // A changed lot row is kept; one still being entered is dropped.
    if (Q_BonusLote->state() == DatasetState::Edit)
        Q_BonusLote->post();
    else if (Q_BonusLote->state() == DatasetState::Insert)
        Q_BonusLote->cancel();
    // Takes the focus away from the grid or the memo before the base class goes on with the
    // closing.
    DBEdit_Fidelidade->setFocus(Qt::OtherFocusReason);
    TF_DetailGrid5::FormClose(Sender, Action);
}

void TF_BonusDetalhe::GravaBonusEmEdicao()
{
    // Insert is left out on purpose: a new bonus stays unsaved here, and its lot rows use the key
    // it was given on insert.
    if (!MainTable || MainTable->state() != DatasetState::Edit)
        return;
    // If saving throws, edit() is not reached and the caller stops too, so no lot row is started.
    Grava();
    MainTable->edit();
}

// Makes the grid ready for typing: the current row goes into edit, or a first row is started when
// the list is empty.
void TF_BonusDetalhe::cxGrid1Enter(QObject *)
{
    GravaBonusEmEdicao();
    // A row already in insert or edit is left as it is. This keeps typed values when the focus
    // returns from the lot search or a message.
    if (Q_BonusLote->state() != DatasetState::Browse)
        return;
    if (Q_BonusLote->isEmpty())
        Q_BonusLote->append();
    else
        Q_BonusLote->edit();
}

void TF_BonusDetalhe::SpeedButton1Click(QObject *)
{
    GravaBonusEmEdicao();
    // The append has to come before the focus. Focusing the grid runs cxGrid1Enter, which finds
    // the dataset in insert and does nothing more to it; the other way round it would first open
    // the current row for editing, or append a row of its own to an empty list.
    Q_BonusLote->append();
    // The new row's first cell.
    cxGrid1->setFocus(Qt::OtherFocusReason);
    cxGrid1->setSelectedIndex(0);
}

void TF_BonusDetalhe::SpeedButton2Click(QObject *)
{
    if (!Q_BonusLote->active() || Q_BonusLote->isEmpty())
        return;
    if (ui::messageDlg(QStringLiteral("Deseja excluir registro?"), ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    // A row still being entered has never reached the database, so cancelling removes it and no
    // DELETE is needed.
    if (Q_BonusLote->state() == DatasetState::Insert) {
        Q_BonusLote->cancel();
        return;
    }
    // Half-made changes are dropped first, so the delete starts from the row as it was read and
    // the justification check does not get in its way.
    if (Q_BonusLote->state() == DatasetState::Edit)
        Q_BonusLote->cancel();
    Q_BonusLote->deleteRecord();
}

// Shared by the column's button and F3. The search lists the lots of the order given by
// TF_Bonus::OrdemReferencia().
void TF_BonusDetalhe::cxGrid1DBTableView1NUMERO_LOTEPropertiesButtonClick(QObject *)
{
    if (!F_PesquisaGlobal5)
        return;
    const QVariant ordem = TF_Bonus::OrdemReferencia();
    const QVariant lote = F_PesquisaGlobal5->Open(SqlPesquisaLote(), 1, 3, 1, pgWordSearch, {}, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    });
    // Nothing chosen: the row keeps its lot, and its state too, because insert or edit starts only
    // below.
    if (lote.isNull() || lote.toString().isEmpty())
        return;
    // A field can be set only in insert or edit. A row already in one of these states takes the
    // lot directly.
    if (Q_BonusLote->state() == DatasetState::Browse)
        Q_BonusLote->isEmpty() ? Q_BonusLote->append() : Q_BonusLote->edit();
    Q_BonusLote->fieldByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
}

// Runs after each open, when the fields exist. The format touches the display only; the cell
// editors still take four decimals.
void TF_BonusDetalhe::Q_BonusLoteAfterOpen(Dataset &DataSet)
{
    for (const char *campo : {"BONUS_PESO", "BONUS_IDADE", "BONUS_UE"})
        DataSet.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

// The key is drawn when the row is started, not when it is posted, so a cancelled row leaves a gap
// in the sequence. The bonus key ties the row to its bonus, even one not saved yet.
void TF_BonusDetalhe::Q_BonusLoteAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("ID_BONUS_PECUARISTA_LOTE"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_BONUS_PECUARISTA_LOTE")));
    DataSet.fieldByName(QStringLiteral("ID_BONUS_PECUARISTA"))
        .setValue(MainTable ? MainTable->fieldByName(QStringLiteral("ID_BONUS_PECUARISTA")).value() : QVariant());
}

void TF_BonusDetalhe::Q_BonusLoteBeforePost(Dataset &DataSet)
{
    // A new lot row passes; a changed one needs its justification.
    if (DataSet.state() != DatasetState::Edit || !DataSet.fieldByName(QStringLiteral("JUSTIFICATIVA")).isNull())
        return;
    ui::messageDlg(QString::fromUtf8(kJustificativaObrigatoria), ui::MsgType::Error, ui::mbOK);
    // Stops the post after the clerk has been told why; Q_BonusLoteAfterPost is not reached and
    // nothing is written.
    throw platform::Abort();
}

void TF_BonusDetalhe::Q_BonusLoteAfterPost(Dataset &DataSet)
{
    // Applies the cached insert or update now instead of leaving it until the window closes.
    GravaLinhaAgora(DataSet);
}

void TF_BonusDetalhe::Q_BonusLoteAfterDelete(Dataset &DataSet)
{
    // Applies the cached DELETE in the same way.
    GravaLinhaAgora(DataSet);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlBonusLote", &TF_BonusDetalhe::SqlBonusLote}, {"SqlPesquisaLote", &TF_BonusDetalhe::SqlPesquisaLote},
               {"kInsereBonusLote", kInsereBonusLote}, {"kAlteraBonusLote", kAlteraBonusLote},
               {"kExcluiBonusLote", kExcluiBonusLote});
