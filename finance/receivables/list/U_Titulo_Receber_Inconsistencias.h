#pragma once
// "Detalhes Inconsistência": why the title on the current row of the title list got no slip in
// its last run, one reason per row in the order they were written, each shown whole (the row
// grows with its text). Read only; the list makes one at its creation and a new one for each
// click on the button of the title's "Gerado" cell.
#include "C_DetailGrid7.h"
#include "db/Query.h"

namespace platform::controls {
class DBGrid;
}

class TF_Titulo_Receber_Inconsistencias : public TCF_DetailGrid7 {
    Q_OBJECT
public:
    ~TF_Titulo_Receber_Inconsistencias() override;

    platform::db::Query *Q_Inconsistencias;
    platform::db::DataSource *DS_Inconsistencias;
    platform::controls::DBGrid *grdInconsistencias;

    void FormShow(QObject *Sender) override;

    static QString SqlInconsistencias();

protected:
    explicit TF_Titulo_Receber_Inconsistencias(QWidget *AOwner = nullptr);
};

extern TF_Titulo_Receber_Inconsistencias *F_Titulo_Receber_Inconsistencias;
