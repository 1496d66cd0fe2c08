#pragma once
// "Nota  Entrada Detalhe  Tributação": one ICMS or IPI row of the invoice open in the detail
// window (its Q_Tributacao). The tax type and the taxation type enable the rate, the value and
// the corresponding rate by their rule ("Substituição Tributária" only for ICMS); the value is
// base × rate. The detail creates it once, with itself, and drives it with the older record
// operations.
#include "C_DetailGrid2.h"

#include <QLabel>

class TF_NotaEntradaDetalhe;

namespace platform::controls {
class DBEdit;
class DBRadioGroup;
} // namespace platform::controls

class TF_NotaEntradaDetalheTributacao : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_NotaEntradaDetalheTributacao() override;

    platform::controls::DBRadioGroup *cx1, *cx2;
    platform::controls::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5;

    void FormShow(QObject *Sender) override;
    // The enabling rule, also on every click of either radio group.
    void AplicaRegra();
    void DBEdit2Exit(QObject *Sender);

protected:
    explicit TF_NotaEntradaDetalheTributacao(QWidget *AOwner = nullptr);

private:
    platform::db::Field &Campo(const char *nome) const;
};

extern TF_NotaEntradaDetalheTributacao *F_NotaEntradaDetalheTributacao;
