/*
 * Lists the bonuses of one purchase order and sends new, change and delete to a single dialog that
 * is created in FormCreate and kept until FormDestroy. FormShow settles the two filters, company
 * and order, and then opens MainTable. OrdemReferencia supplies the order both for that filter and
 * for the rows inserted later, reading the billing list's current row each time it is called.
 * Whatever window starts a post on MainTable, MainTableBeforePost has the last word and stops a
 * row without a justification.
 */
#include "U_Bonus.h"

#include "U_BonusDetalhe.h"
#include "U_FaturamentoEntrada.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

namespace {
// The unit's statements.
constexpr platform::TextConstant kInsereUPDMainTable =
    u"INSERT INTO zorva_pec.bonus_pecuarista\n"
    u"  (id_bonus_pecuarista, id_ordem_compra_gado, bonus_fidelidade, justificativa)\n"
    u"VALUES (:ID_BONUS_PECUARISTA, :ID_ORDEM_COMPRA_GADO, :BONUS_FIDELIDADE, :JUSTIFICATIVA)";
// The order is written by the insert alone, so a change to an existing bonus cannot move it to
// another order.
constexpr platform::TextConstant kAlteraUPDMainTable =
    u"UPDATE zorva_pec.bonus_pecuarista\n"
    u"   SET bonus_fidelidade = :BONUS_FIDELIDADE, justificativa = :JUSTIFICATIVA\n"
    u" WHERE id_bonus_pecuarista = :OLD_ID_BONUS_PECUARISTA";
constexpr platform::TextConstant kExcluiUPDMainTable =
    u"DELETE FROM zorva_pec.bonus_pecuarista WHERE id_bonus_pecuarista = :OLD_ID_BONUS_PECUARISTA";
} // namespace

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

TF_Bonus *F_Bonus = nullptr;

// The order parameter appears twice: order 15 keeps the bonuses of order 15, while 0 makes the
// second test true for each row and leaves the company as the only filter. A null company matches
// nothing, because a comparison with null is not true in SQL.
QString TF_Bonus::SqlMainTable()
{
    // Order 0: every order of the company.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/ b.*
  FROM zorva_pec.bonus_pecuarista b
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = b.id_ordem_compra_gado
 WHERE o.codigo_empresa = :CODIGO_EMPRESA
   AND (b.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO OR CAST(:ID_ORDEM_COMPRA_GADO AS numeric) = 0)
 ORDER BY b.id_bonus_pecuarista)SQL");
}

// Padding to the greater of 2 and the code's length matters because lpad also cuts longer texts: 7
// becomes (07) and 123 stays (123), where a fixed width of 2 would give (12). The list is limited
// to companies the user has permission for, and ORDER BY 3 sorts by the composed text, code first.
QString TF_Bonus::SqlEmpresa()
{
    // The code with at least two digits (a mask of two digits would show a longer one as "##").
    return QStringLiteral(R"SQL(SELECT /*PRG# 3321*/ e.codigo_empresa, e.uf,
       '(' || lpad(CAST(e.codigo_empresa AS varchar), greatest(2, length(CAST(e.codigo_empresa AS varchar))), '0') || ') ' || e.razao_social AS razao_social
  FROM zorva_fis.empresa e
 WHERE zorva.permissao_empresa(e.codigo_empresa) = 1
 ORDER BY 3)SQL");
}

TF_Bonus::TF_Bonus(QWidget *AOwner) : TF_EntryGrid5(AOwner, QStringLiteral("F_Bonus"))
{
    if (!F_Bonus)
        F_Bonus = this;
    setCaption(QStringLiteral("Bônus"));

    MainTable->setSql(SqlMainTable());
    UPD_MainTable->insertSql = QStringList{kInsereUPDMainTable};
    UPD_MainTable->modifySql = QStringList{kAlteraUPDMainTable};
    UPD_MainTable->deleteSql = QStringList{kExcluiUPDMainTable};

    Q_Empresa = new Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setSql(SqlEmpresa());
    DS_Empresa = new platform::db::DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);

    using namespace platform::ui::layout;
    Column{
        noMargins(),
        panel(make(Panel1, "Panel1"), Row{margins(6, 4, 6, 4), make(Label1, "Label1", text(QStringLiteral("Empresa"))),
                                          make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(320)), stretch()}),
        grow(make(cxGrid1DBTableView1, "cxGrid1DBTableView1", dataSource(DS_MainTable), readOnly()))}
        .attachTo(ClientArea);
    // KeyField is what the box holds as its value and ListField what it shows; both must be column
    // names of SqlEmpresa.
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    cxGrid1DBTableView1->addColumn(QStringLiteral("ID_ORDEM_COMPRA_GADO"), QStringLiteral("Ordem Compra"), 110);
    cxGrid1DBTableView1->addColumn(QStringLiteral("BONUS_FIDELIDADE"), QStringLiteral("Bônus Fidelidade"), 130);
    Grid = cxGrid1DBTableView1;
    // The search button is hidden because the list is loaded by FormShow.
    B_Localiza->setVisible(false);
    B_Print->setVisible(false);
    defineTamanhoCliente(520, 320);

    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    cxGrid1DBTableView1->onDblClick = [this](QObject *s) { B_AlteraClick(s); };
    // The two table hooks are set here, so they also apply to rows that the dialog inserts and
    // posts through this MainTable.
    MainTable->afterInsert = [this](Dataset &d) { MainTableAfterInsert(d); };
    MainTable->beforePost = [this](Dataset &d) { MainTableBeforePost(d); };
}

TF_Bonus::~TF_Bonus()
{
    // The handlers capture this and the table belongs to the base form, so they are cleared before
    // the base is taken down.
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    cxGrid1DBTableView1->onDblClick = nullptr;
    if (F_Bonus == this)
        F_Bonus = nullptr;
}

QVariant TF_Bonus::OrdemReferencia()
{
    // The result is 0 when the billing form does not exist or its list is closed or empty. In
    // SqlMainTable that 0 stands for no restriction by order.
    Dataset *lista = F_FaturamentoEntrada ? F_FaturamentoEntrada->MainTable : nullptr;
    if (!lista || !lista->active() || lista->isEmpty())
        return 0;
    return lista->fieldByName(QStringLiteral("Número Ordem Compra")).value();
}

void TF_Bonus::FormCreate(QObject *Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // The dialog is parented to this list, which is what FormDestroy checks before deleting it.
    // The click handlers use the pointer without a test, so it must exist before the first click.
    F_BonusDetalhe = ui::create<TF_BonusDetalhe>(this);
}

void TF_Bonus::FormDestroy(QObject *Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    // Only a dialog owned by this list is deleted; the global may point at one that belongs to
    // another instance. Resetting it to null afterwards keeps others from following a freed
    // pointer.
    if (F_BonusDetalhe && F_BonusDetalhe->parent() == this) {
        delete F_BonusDetalhe;
        F_BonusDetalhe = nullptr;
    }
}

void TF_Bonus::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    // Reopened at each showing so that changed permissions take effect. The box's list is reloaded
    // before a key is set, so the key is looked for among the current companies.
    Q_Empresa->close();
    Q_Empresa->open();
    DBLookupComboBox1->reloadList();
    // The current company when the user may use it, otherwise the first one of the list.
    if (!Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), EmpresaAtual()))
        Q_Empresa->first();
    // Both the box and the query below take the company from the current row of Q_Empresa, so that
    // row must be settled first. With no permitted company the value is null, and the list then
    // opens empty.
    DBLookupComboBox1->setKeyValue(
        Q_Empresa->isEmpty() ? QVariant() : Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    MainTable->close();
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Q_Empresa->isEmpty() ? QVariant() : Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    MainTable->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(OrdemReferencia());
    MainTable->open();
}

void TF_Bonus::B_NovoClick(QObject *)
{
    F_BonusDetalhe->NovoRegistro(*MainTable);
}

void TF_Bonus::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // Without a current row there is nothing to change, and the dialog stays closed.
    if (MainTable->active() && !MainTable->isEmpty())
        F_BonusDetalhe->AlteraRegistro(*MainTable);
}

void TF_Bonus::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (MainTable->active() && !MainTable->isEmpty())
        F_BonusDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_Bonus::MainTableAfterOpen(Dataset &DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // Set after each opening, when the result's fields exist. The mask gives two decimals, so 12.5
    // shows as 12.50.
    DataSet.fieldByName(QStringLiteral("BONUS_FIDELIDADE")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_Bonus::MainTableAfterInsert(Dataset &DataSet)
{
    // The key and the order are filled in as soon as the row is created, since the grid's dialog
    // does not have to ask for them. The order is read again here, so it follows the billing
    // list's row at this moment, not the one at the time of FormShow.
    DataSet.fieldByName(QStringLiteral("ID_BONUS_PECUARISTA"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_BONUS_PECUARISTA")));
    DataSet.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(OrdemReferencia());
}

void TF_Bonus::MainTableBeforePost(Dataset &DataSet)
{
    // A row with a justification passes untouched.
    if (!DataSet.fieldByName(QStringLiteral("JUSTIFICATIVA")).isNull())
        return;
    ui::messageDlg(QString::fromUtf8(kJustificativaObrigatoria), ui::MsgType::Error, ui::mbOK);
    // Returning normally would let the post go on, so an exception is needed to stop it. The
    // message comes first because Abort carries no text of its own.
    throw platform::Abort();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlMainTable", &TF_Bonus::SqlMainTable}, {"SqlEmpresa", &TF_Bonus::SqlEmpresa},
               {"kInsereUPDMainTable", kInsereUPDMainTable}, {"kAlteraUPDMainTable", kAlteraUPDMainTable},
               {"kExcluiUPDMainTable", kExcluiUPDMainTable});
