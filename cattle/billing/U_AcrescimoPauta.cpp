/*
 * Shows one day's surcharges in a read-only grid and hands changes to a dialog that works on the
 * same MainTable. The date box drives the list: a change of it clicks B_Localiza, whose handler
 * reopens the query for that day, and a new row takes its day from the same box. Days travel as
 * day/month/year text between the box, the query and the write statements, so the Qt and SQL
 * formats must stay in step. The dialog is built anew for each action and freed when the handler
 * returns.
 */
#include "U_AcrescimoPauta.h"

#include "U_AcrescimoPautaDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QDateEdit>
#include <QLabel>

namespace {
// The unit's statements.
constexpr platform::TextConstant kInsereUPDMainTable =
    u"INSERT INTO zorva_pec.acrescimo_pauta (id_acrescimo_pauta, id_especie_gado, data, valor_acrescimo)\n"
    u"VALUES (:ID_ACRESCIMO_PAUTA, :ID_ESPECIE_GADO, to_timestamp(:DATA, 'DD/MM/YYYY'), :VALOR_ACRESCIMO)";
// The key is only used to find the row and is not rewritten. The description in the list belongs
// to especie_gado, so it is not saved here.
constexpr platform::TextConstant kAlteraUPDMainTable =
    u"UPDATE zorva_pec.acrescimo_pauta\n"
    u"   SET id_especie_gado = :ID_ESPECIE_GADO, data = to_timestamp(:DATA, 'DD/MM/YYYY'),\n"
    u"       valor_acrescimo = :VALOR_ACRESCIMO\n"
    u" WHERE id_acrescimo_pauta = :OLD_ID_ACRESCIMO_PAUTA";
constexpr platform::TextConstant kExcluiUPDMainTable =
    u"DELETE FROM zorva_pec.acrescimo_pauta WHERE id_acrescimo_pauta = :OLD_ID_ACRESCIMO_PAUTA";
} // namespace

using namespace platform::controls;
using platform::db::Dataset;
namespace ui = platform::ui;

TF_AcrescimoPauta *F_AcrescimoPauta = nullptr;

// DATA is returned as text, which the insert and update turn back into a timestamp with the same
// mask. The filter tests for equality, so it finds rows stored at midnight; that is what
// to_timestamp gives for a text without a time of day.
QString TF_AcrescimoPauta::SqlMainTable()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3315*/ a.id_acrescimo_pauta, a.id_especie_gado, e.descricao,
       to_char(a.data, 'DD/MM/YYYY') AS data, a.valor_acrescimo
  FROM zorva_pec.acrescimo_pauta a
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = a.id_especie_gado
 WHERE a.data = to_timestamp(:DATA, 'DD/MM/YYYY')
 ORDER BY e.descricao)SQL");
}

TF_AcrescimoPauta::TF_AcrescimoPauta(QWidget *AOwner) : TF_EntryGrid5(AOwner, QStringLiteral("F_AcrescimoPauta"))
{
    if (!F_AcrescimoPauta)
        F_AcrescimoPauta = this;
    setCaption(QStringLiteral("Acréscimo Pauta Gado"));
    MainTable->setSql(SqlMainTable());
    UPD_MainTable->insertSql = QStringList{kInsereUPDMainTable};
    UPD_MainTable->modifySql = QStringList{kAlteraUPDMainTable};
    UPD_MainTable->deleteSql = QStringList{kExcluiUPDMainTable};

    using namespace platform::ui::layout;
    Column{noMargins(),
           panel(make(Panel1, "Panel1"), Row{margins(6, 4, 6, 4), make(Label1, "Label1", text(QStringLiteral("Data"))),
                                             make(RevizuDateTimeEdit1, "RevizuDateTimeEdit1", fixedWidth(120),
                                                  [](QDateEdit *e) {
                                                      e->setCalendarPopup(true);
                                                      e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
                                                  }),
                                             stretch()}),
           grow(make(DBGrid1, "DBGrid1", dataSource(DS_MainTable), readOnly()))}
        .attachTo(ClientArea);
    DBGrid1->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 90);
    DBGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Espécie"), 240);
    DBGrid1->addColumn(QStringLiteral("VALOR_ACRESCIMO"), QStringLiteral("Valor Acréscimo"), 120);
    Grid = DBGrid1;
    B_Print->setVisible(false);
    defineTamanhoCliente(520, 320);

    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    DBGrid1->onDblClick = [this](QObject *s) { B_AlteraClick(s); };
    MainTable->afterInsert = [this](Dataset &d) { MainTableAfterInsert(d); };
    // Connected after the box is built and its format set. The reload queries the database and may
    // throw, and Qt does not support exceptions leaving a slot, so the call runs inside
    // ui::guarded.
    connect(RevizuDateTimeEdit1, &QDateEdit::dateChanged, this,
            [this] { ui::guarded([&] { RevizuDateTimeEdit1Change(RevizuDateTimeEdit1); }); });
}

TF_AcrescimoPauta::~TF_AcrescimoPauta()
{
    // These handlers capture this, while the table belongs to the base form and outlives this
    // destructor's body. Clearing them keeps a late event from calling into a half-destroyed form.
    MainTable->afterInsert = nullptr;
    DBGrid1->onDblClick = nullptr;
    if (F_AcrescimoPauta == this)
        F_AcrescimoPauta = nullptr;
}

void TF_AcrescimoPauta::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    // setDate emits dateChanged at once when the server's day differs from the one in the box,
    // which would load the list here and again below. The flag silences that first load.
    m_mostrando = true;
    RevizuDateTimeEdit1->setDate(DataHoraServidor().date());
    m_mostrando = false;
    // Loads explicitly because dateChanged is not emitted when the box already holds the server's
    // day; relying on the signal would then leave the list unloaded.
    B_Localiza->performClick();
}

void TF_AcrescimoPauta::RevizuDateTimeEdit1Change(QObject *)
{
    if (!m_mostrando)
        B_Localiza->performClick();
}

void TF_AcrescimoPauta::B_LocalizaClick(QObject *Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    // The query is closed first so that open runs it again with the new day instead of keeping the
    // rows of the previous one.
    MainTable->close();
    MainTable->paramByName(QStringLiteral("DATA"))
        .setAsString(RevizuDateTimeEdit1->date().toString(QStringLiteral("dd/MM/yyyy")));
    MainTable->open();
}

void TF_AcrescimoPauta::B_NovoClick(QObject *)
{
    auto detalhe = ui::make<TF_AcrescimoPautaDetalhe>(this);
    // Points the global at the dialog now in use. The dialog's destructor sets it back to null at
    // the end of this handler, so the pointer must not be kept beyond it.
    F_AcrescimoPautaDetalhe = detalhe.get();
    detalhe->NovoRegistro(*MainTable);
}

void TF_AcrescimoPauta::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // A double click or the button can arrive with no row to work on, so the dialog is not built
    // for a closed or empty list.
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    auto detalhe = ui::make<TF_AcrescimoPautaDetalhe>(this);
    F_AcrescimoPautaDetalhe = detalhe.get();
    detalhe->AlteraRegistro(*MainTable);
}

void TF_AcrescimoPauta::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    auto detalhe = ui::make<TF_AcrescimoPautaDetalhe>(this);
    F_AcrescimoPautaDetalhe = detalhe.get();
    detalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_AcrescimoPauta::MainTableAfterOpen(Dataset &DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // The format belongs to the opened result's field, so it is set after each opening. The zeros
    // in the mask keep two decimals and one leading digit: 0.5 shows as 0.50.
    DataSet.fieldByName(QStringLiteral("VALOR_ACRESCIMO")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_AcrescimoPauta::MainTableAfterInsert(Dataset &DataSet)
{
    // The key is drawn when the new row is created, not when it is saved. DATA must have the text
    // form the select returns, since the insert parses it with that mask.
    DataSet.fieldByName(QStringLiteral("ID_ACRESCIMO_PAUTA"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACRESCIMO_PAUTA")));
    DataSet.fieldByName(QStringLiteral("DATA"))
        .setAsString(RevizuDateTimeEdit1->date().toString(QStringLiteral("dd/MM/yyyy")));
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlMainTable", &TF_AcrescimoPauta::SqlMainTable}, {"kInsereUPDMainTable", kInsereUPDMainTable},
               {"kAlteraUPDMainTable", kAlteraUPDMainTable}, {"kExcluiUPDMainTable", kExcluiUPDMainTable});
