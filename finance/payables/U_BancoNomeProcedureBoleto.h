#pragma once
// "Impressão de Boletos": the name of the routine that prints the bank's slips on the dot-matrix
// printer (PROCEDURE_IMPRIME_BOLETO of F_Banco's row). "Ok" keeps it in the bank row, which the
// detail saves; the slip printing looks the name up only among the library's own routines.
#include "C_Filter.h"

namespace platform::controls {
class DBEdit;
}

class TF_BancoNomeProcedureBoleto : public TFilter {
    Q_OBJECT
public:
    platform::controls::DBEdit *DBEdit1;

    void B_OKClick(QObject *Sender) override;

protected:
    explicit TF_BancoNomeProcedureBoleto(QWidget *AOwner = nullptr);
};
