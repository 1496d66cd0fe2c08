#pragma once
// "Consulta Classificação das Carcaças": the reclassified carcasses of the slaughter lots of the
// billing list's current purchase order, side by side (carcass 1 and carcass 2), read-only.
#include "C_Form5.h"
#include "core/Id.h"
#include "db/Query.h"

class QLabel;

namespace platform::controls {
class DBGrid;
}

class TF_ConsultaCarcacas : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TF_ConsultaCarcacas() override;

    platform::db::Query *Q_Carcacas;
    platform::db::DataSource *DS_Carcacas;
    QWidget *Panel_Cabecalho; // the strips "Carcaça 1" and "Carcaça 2" over their columns
    QLabel *Label_Carcaca1;
    QLabel *Label_Carcaca2;
    platform::controls::DBGrid *DBGrid1;

    // The purchase order shown (the list's current one when the window is shown).
    platform::Id NumeroOrdemCompra = 0;

    void FormShow(QObject *Sender) override;
    virtual void Q_CarcacasAfterOpen(platform::db::Dataset &DataSet);

protected:
    explicit TF_ConsultaCarcacas(QWidget *AOwner = nullptr);

private:
    // Lays the strips along the columns of their carcass, as the grid draws them.
    void PosicionaFaixas();
};

extern TF_ConsultaCarcacas *F_ConsultaCarcacas;
