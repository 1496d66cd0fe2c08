#pragma once
// TF_ProcessarContabilizacaoInconsistencia ("Inconsistências Contábeis"): the accounting
// inconsistencies of the failed operation, listed by the error dialog and printed on request.
#include "C_Form5.h"
#include "controls/DBGrid.h"
#include "db/Query.h"
#include "report/Report.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    platform::db::Query *Q_Inconsistencia;
    platform::db::DataSource *DS_Inconsistencia;
    platform::controls::DBGrid *cxGrid1;
    platform::controls::SpeedButton *B_Imprime;
    platform::report::Report *Relatorio;

    // Company and period printed in the report header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void RelatorioBeforePrint(QObject *Sender);

protected:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *AOwner = nullptr);
};

extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
