#pragma once
// "Detalhes Ocorrências": one occurrence recorded against the payable title of the detail, bound
// to the detail's DS_HistoricoOcorrencia (whose checks run as the occurrence is stored): the
// server's date, the type ("Ocorrência", its lookup with F3, only the types the clerk may use),
// the complement the type asks for (a date DD/MM/YYYY stored as its digits, the title's number,
// its bank number, a text or number, or "." for a type without one) and an observation. Created
// with the detail, released with it.
#include "C_DetailGrid2.h"
#include "controls/DBEdit.h"

#include <QLineEdit>

namespace platform::controls {
class DBDateEdit;
class DBMemo;
class DBText;
} // namespace platform::controls

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2 {
    Q_OBJECT
public:
    ~TF_Titulo_Pagar_Detalhe_Ocorrencia() override;

    platform::controls::DBDateEdit *RevizuDBDateTimeEdit1; // "Data"
    platform::controls::DBEdit *DBEdit1;                   // "Ocorrência"
    platform::controls::SpeedButton *b_ocorrencia;
    platform::controls::DBText *DBText3;
    QLineEdit *RevizuMaskEdit1;          // "Complemento", not bound: each change is written to COMPLEMENTO
    platform::controls::DBMemo *DBMemo1; // "Observação"

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    virtual void DBEdit1Exit(QObject *Sender);
    virtual void b_ocorrenciaClick(QObject *Sender);
    virtual void RevizuMaskEdit1Change(QObject *Sender);

    // The complement edit's mask in the ERP's notation ("" for none).
    void DefineMascara(const QString &mascara);

protected:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *AOwner = nullptr);

private:
    platform::controls::EditMask m_mascara;
    bool m_escrevendo = false;
};

extern TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Titulo_Pagar_Detalhe_Ocorrencia;
