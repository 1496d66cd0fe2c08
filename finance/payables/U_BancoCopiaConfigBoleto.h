#pragma once
// "Copiar Configuração do Boleto de um Banco para Outro": copies the slip-code layout rows of the
// bank of F_Banco's current row ("Banco Origem") to the bank typed in "Banco Destino" (lookup, F3),
// the barcode rows, the typed-line rows or both, in one transaction. The window stays open after
// a copy; "Cancela" closes it.
#include "C_Filter.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TF_BancoCopiaConfigBoleto : public TFilter {
    Q_OBJECT
public:
    QLabel *Label_Origem, *Label_NomeDestino;
    QCheckBox *CheckBox_CodigoBarras, *CheckBox_LinhaDigitavel;
    QLineEdit *Edit_Destino;
    platform::controls::SpeedButton *SpeedButton1;

    void FormShow(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void Edit_DestinoExit(QObject *Sender);

    qint64 Origem = 0;

    static QString SqlPesquisaBanco();

protected:
    explicit TF_BancoCopiaConfigBoleto(QWidget *AOwner = nullptr);
};
