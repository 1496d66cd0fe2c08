/*
 * Shows the stored messages of one receivable title in a read-only, single-column grid. The
 * constructor wires query, data source and grid and switches off the inherited ways to add or
 * save; no data is read there. FormShow then takes the key from the current row of the title list,
 * through the global F_Titulo_Receber_Novo, and opens the query with it, so the list has to be on
 * the wanted row before this window is shown.
 */
#include "U_Titulo_Receber_Inconsistencias.h"

#include "U_Titulo_Receber_Novo.h"
#include "controls/DBGrid.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

#include <QHeaderView>

using namespace platform::controls;

TF_Titulo_Receber_Inconsistencias *F_Titulo_Receber_Inconsistencias = nullptr;

namespace {

constexpr platform::TextConstant kInconsistencias = uR"SQL(SELECT /*PRG #4049*/ i.id_titulo_receb_inconsistencia,
       i.sequencial_titulo_receber, i.mensagem
  FROM zorva_fin.titulo_receb_inconsistencia i
 WHERE i.sequencial_titulo_receber = :sequencial_titulo_receber
 ORDER BY i.id_titulo_receb_inconsistencia)SQL";

} // namespace

ZORVA_SQL_UNIT({"kInconsistencias", kInconsistencias});

QString TF_Titulo_Receber_Inconsistencias::SqlInconsistencias()
{
    return kInconsistencias;
}

TF_Titulo_Receber_Inconsistencias::TF_Titulo_Receber_Inconsistencias(QWidget *AOwner)
    : TCF_DetailGrid7(AOwner, QStringLiteral("F_Titulo_Receber_Inconsistencias"))
{
    setCaption(QStringLiteral("Detalhes Inconsistência"));
    Q_Inconsistencias = new platform::db::Query(this);
    Q_Inconsistencias->setObjectName(QStringLiteral("Q_Inconsistencias"));
    Q_Inconsistencias->setSql(SqlInconsistencias());
    DS_Inconsistencias = new platform::db::DataSource(this);
    DS_Inconsistencias->setObjectName(QStringLiteral("DS_Inconsistencias"));
    DS_Inconsistencias->setDataSet(Q_Inconsistencias);

    using namespace platform::ui::layout;
    Row{margins(6, 6, 6, 6),
        grow(make(grdInconsistencias, "grdInconsistencias", dataSource(DS_Inconsistencias), readOnly()))}
        .attachTo(ClientArea);
    // Only the message is a column: the keys are neither shown nor offered.
    DBGridColumn *c = grdInconsistencias->addColumn(QStringLiteral("MENSAGEM"), QStringLiteral("Inconsistência"));
    // The columns stretch to the window while rows grow to their contents; with wrapping on and
    // eliding off, a long message is read whole without a horizontal scroll bar.
    c->titleAlignment = Qt::AlignCenter;
    c->readOnly = true;
    grdInconsistencias->allowInsert = false;
    grdInconsistencias->allowDelete = false;
    grdInconsistencias->setAlternatingRowColors(true);
    grdInconsistencias->setWordWrap(true);
    grdInconsistencias->setTextElideMode(Qt::ElideNone);
    grdInconsistencias->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdInconsistencias->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The inherited buttons are hidden and their menu items disabled as well, so that neither path
    // starts a new row or a save.
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    defineTamanhoCliente(640, 360);
}

TF_Titulo_Receber_Inconsistencias::~TF_Titulo_Receber_Inconsistencias()
{
    // Cleared only when it points here, as the list may already have put a newer window in the
    // global.
    if (F_Titulo_Receber_Inconsistencias == this)
        F_Titulo_Receber_Inconsistencias = nullptr;
}

void TF_Titulo_Receber_Inconsistencias::FormShow(QObject *Sender)
{
    TCF_DetailGrid7::FormShow(Sender);
    // A parameter change needs a fresh opening, so the query is closed before the new key is set.
    Q_Inconsistencias->close();
    // Stays empty when there is no list or its query is closed; no title has a null key, so the
    // grid then has no messages to show.
    QVariant titulo;
    if (F_Titulo_Receber_Novo && F_Titulo_Receber_Novo->Q_Titulo_Receber->active())
        titulo =
            F_Titulo_Receber_Novo->Q_Titulo_Receber->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).value();
    Q_Inconsistencias->paramByName(QStringLiteral("sequencial_titulo_receber")).setValue(titulo);
    Q_Inconsistencias->open();
}
