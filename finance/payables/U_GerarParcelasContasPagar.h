#pragma once
// "Gerar Parcelas Contas Pagar": turns the payable title on the detail's screen into a series of
// instalments. The title stays as it is and counts as the first; "OK" creates as many further
// titles as "Parcelas" says, copies of the title with their own number (the title's instalment
// plus one, then plus two...), due date (a fixed date, the same day of the following months, or
// a number of days after the previous one) and value, each with a copy of the title's cost shares
// adjusted to the new value, and each stored on its own, so a run that stops halfway (a number
// already taken, the distribution the species requires incomplete) keeps what it made. With
// "Previsão" the instalments are forecasts of the local company and emission date given below.
// The window lives as long as the detail, which prepares and shows it (F_Titulo_Pagar_Detalhe,
// F_Titulo_Pagar: their current title is the one copied).
#include "C_Form.h"

#include <QLabel>

class QWidget;

namespace platform::controls {
class DBDateEdit;
class DBEdit;
class DBRadioGroup;
class SpeedButton;
} // namespace platform::controls

class TF_GerarParcelasContasPagar : public TF_Single_Form {
    Q_OBJECT
public:
    platform::controls::SpeedButton *B_OK;
    platform::controls::DBEdit *Edit1; // "Parcelas"
    platform::controls::DBRadioGroup *RevizuRadioGroup1;
    QLabel *Label_DataInicial;
    platform::controls::DBDateEdit *cxDateEdit1;
    QLabel *Label_Prazo;
    platform::controls::DBEdit *Edit2; // "Prazo"
    QLabel *Label_DiaFixo;
    platform::controls::DBEdit *edtDiaFixo;
    QLabel *Label3, *Label7;                         // "Valor Parcela"
    QLabel *Label5, *Label6, *Label8;                // "Valor Contrato", "Valor Total Parcela" and the total (hidden)
    platform::controls::DBRadioGroup *cxRadioGroup1; // "Origem"
    QWidget *Panel_Inferior;
    platform::controls::DBEdit *EditEmpresaLocal;
    platform::controls::SpeedButton *B_Local;
    QLabel *Label_EmpresaLocal;
    platform::controls::DBDateEdit *cxDateEdit2; // "Emissão"

    // The key of the last title created (0 when none was, or after a failure), and the number of
    // the instalment being created.
    qint64 v_new_sequencial = 0;
    QString v_numero_titulo;

    void FormShow(QObject *Sender) override;
    virtual void B_OKClick(QObject *Sender);
    virtual void Edit1Exit(QObject *Sender);
    virtual void RevizuRadioGroup1Click(QObject *Sender);
    virtual void cxRadioGroup1Click(QObject *Sender);
    virtual void B_LocalClick(QObject *Sender);
    virtual void EditEmpresaLocalExit(QObject *Sender);

    static QString SqlPesquisaLocal();

protected:
    explicit TF_GerarParcelasContasPagar(QWidget *AOwner = nullptr);
};

extern TF_GerarParcelasContasPagar *F_GerarParcelasContasPagar;
