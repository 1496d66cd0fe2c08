#pragma once
// TCF_OrdemCompraTituloAdiantamento: the template of "Título Adiantamento": the supplier's open
// advance and contract payable titles (Q_Titulo_Adiantamento) in a grid of several selected rows,
// and the button that takes the chosen ones. No behaviour.
#include "C_Form5.h"
#include "db/Query.h"

namespace platform::controls {
class DBGrid;
}

class TCF_OrdemCompraTituloAdiantamento : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TCF_OrdemCompraTituloAdiantamento() override;

    platform::db::Query *Q_Titulo_Adiantamento;
    platform::db::DataSource *DS_Titulo_Adiantamento;
    platform::controls::DBGrid *DBGrid1;
    platform::controls::SpeedButton *SpeedButton1;

protected:
    explicit TCF_OrdemCompraTituloAdiantamento(QWidget *AOwner, const QString &name);
};
