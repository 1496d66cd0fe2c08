#pragma once
// "Detalhes Pagamento Eletrônico": one slip-code layout row of the bank in "Banco Detalhe" (its
// row of F_BancoDetalhe->Q_Config_Boleto): the order, the column receiving the piece (lookup of the
// payable title's columns from the database dictionary, F3), the caption, the position and length
// of the piece and whether it is of the barcode or of the typed line. A column name that is not
// one of them is pointed out as the field is left, without stopping the save. "Grava" saves the
// row by itself.
#include "C_DetailGrid5.h"

class QLabel;

namespace platform::controls {
class DBEdit;
class DBRadioGroup;
} // namespace platform::controls

class TF_BancoConfigBoleto : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TF_BancoConfigBoleto() override;

    platform::controls::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5; // ordem, campo, descrição,
                                                                                 // posição, tamanho
    platform::controls::SpeedButton *SpeedButton1;                               // the column lookup
    platform::controls::DBRadioGroup *DBRadioGroup1;                             // " Tipo "

    virtual void SpeedButton1Click(QObject *Sender);
    virtual void DBEdit2Exit(QObject *Sender);

    static QString SqlCampos();
    static QString SqlCampoExiste();

protected:
    explicit TF_BancoConfigBoleto(QWidget *AOwner = nullptr);
};

extern TF_BancoConfigBoleto *F_BancoConfigBoleto;
