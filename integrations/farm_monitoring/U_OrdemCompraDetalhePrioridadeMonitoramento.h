#pragma once
// TF_OrdemCompraDetalhePrioridadeMonitoramento ("Prioridade Solicitação Monitoramento"): before a
// new monitoring request the buyer picks the rural property (the panel shows only when the caller
// put more than one under key 26 of ZORVA.CLAUSULA_IN), the priority and an observation.
// "&Solicitar" confirms and closes; "&Cancelar" and Esc close without confirming. The caller sets
// rdgPrioridade before showing it (a show keeps it) and afterwards reads vConfirmaSolicitacao,
// the priority's value, the memo and the property of Q_Propriedade's current row.
#include "C_Form5.h"

class QLabel;
class QPlainTextEdit;

namespace platform::controls {
class DBLookupComboBox;
class DBRadioGroup;
} // namespace platform::controls
namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

class TF_OrdemCompraDetalhePrioridadeMonitoramento : public TF_Single_Form5 {
    Q_OBJECT
public:
    bool vConfirmaSolicitacao = false;
    bool vNovaSolicitacao = false;

    platform::db::Query *Q_Propriedade;
    platform::db::DataSource *DS_Propriedade;
    QWidget *pnlPropriedade;
    QLabel *lblPropriedade;
    platform::controls::DBLookupComboBox *cmbPropriedade;
    platform::controls::DBRadioGroup *rdgPrioridade;
    QLabel *lblObservacao;
    QPlainTextEdit *edtObservacao;
    platform::controls::SpeedButton *btnSolicitar;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    virtual void btnSolicitarClick(QObject *Sender);

    // The chosen priority's value ("0" normal, "1" urgent).
    QString Prioridade() const;
    // The property of Q_Propriedade's current row (0 when there is none).
    platform::Id PropriedadeEscolhida() const;

    static QString SqlPropriedade();

protected:
    explicit TF_OrdemCompraDetalhePrioridadeMonitoramento(QWidget *AOwner = nullptr);
};

extern TF_OrdemCompraDetalhePrioridadeMonitoramento *F_OrdemCompraDetalhePrioridadeMonitoramento;
