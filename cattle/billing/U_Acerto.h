#pragma once
// "Acerto": the posted settlements (situation 'C') of one purchase order, opened from the
// order's detail. The list is for looking: it has no new or delete, and "Altera" (or a double
// click) opens the settlement's detail TF_AcertoDetalhe on the current row, where only the
// payment lines can be changed. The list query has no update statements, so nothing of the
// settlement itself is ever written from here.
#include "C_EntryGrid5.h"
#include "core/Id.h"

class QWidget;

namespace platform::controls {
class DBGrid;
class DBGridColumn;
} // namespace platform::controls

class TF_Acerto : public TF_EntryGrid5 {
    Q_OBJECT
public:
    ~TF_Acerto() override;

    platform::controls::DBGrid *DBGrid1;
    // All the cattle parameters of the company of the first listed settlement.
    platform::db::Query *Q_Parametros;
    platform::db::DataSource *DS_Parametros;

    // The purchase order whose settlements are listed; set by the caller before showing.
    platform::Id FIdOrdemCompraGado = 0;

    // Creates the list for an order, shows it modally and frees it (also after an error).
    static void Exibe(QWidget *AOwner, platform::Id IdOrdemCompraGado);

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override;
    virtual void MainTableBeforeOpen(platform::db::Dataset &DataSet);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(platform::controls::DBGridColumn *Column);

    static QString SqlMainTable();
    static QString SqlParametros();

protected:
    explicit TF_Acerto(QWidget *AOwner = nullptr);
};

extern TF_Acerto *F_Acerto;
