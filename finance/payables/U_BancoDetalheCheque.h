#pragma once
// "Cheque": the print positions of the bank's cheques, on a drawing of a cheque whose printed
// items open a dialog each with the line and the column of that item ("Linha", "Coluna", bound to
// F_Banco's row), and the form's lines and width beneath. Every value goes into the bank row,
// saved or discarded with the bank; "Sair" keeps a number still being typed.
#include "C_Filter.h"
#include "C_Form5.h"

class QPushButton;

namespace platform::controls {
class DBEdit;
class DBSpinEdit;
} // namespace platform::controls

// The dialog of one printed item: its line and column.
class TCF_BancoDetalheChequeValores : public TFilter {
    Q_OBJECT
public:
    platform::controls::DBSpinEdit *SpinLinha, *SpinColuna;

    void FormShow(QObject *Sender) override;

protected:
    TCF_BancoDetalheChequeValores(QWidget *AOwner, const QString &name, const QString &titulo, const char *linha,
                                  const char *coluna);
};

#define ZORVA_DIALOGO_CHEQUE(Classe)                                                                                   \
    class Classe : public TCF_BancoDetalheChequeValores {                                                              \
    protected:                                                                                                         \
        explicit Classe(QWidget *AOwner = nullptr);                                                                    \
    };

ZORVA_DIALOGO_CHEQUE(TF_BancoDetalheChequeValores)
ZORVA_DIALOGO_CHEQUE(TF_BancoDetalheChequeExtenso1)
ZORVA_DIALOGO_CHEQUE(TF_BancoDetalheChequeExtenso2)
ZORVA_DIALOGO_CHEQUE(TF_BancoDetalheChequeNominal)
ZORVA_DIALOGO_CHEQUE(TF_BancoDetalheChequeData)
ZORVA_DIALOGO_CHEQUE(TF_BancoDetalheChequeAno)

class TCF_BancoDetalheCheque : public TF_Single_Form5 {
    Q_OBJECT
public:
    QWidget *Panel_Cheque;
    QPushButton *B_Valor, *B_Extenso1, *B_Extenso2, *B_Nominal, *B_Data, *B_Ano;
    platform::controls::DBEdit *DBEdit_QuantidadeLinhas, *DBEdit_Largura;

protected:
    TCF_BancoDetalheCheque(QWidget *AOwner, const QString &name);
};

class TF_BancoDetalheCheque : public TCF_BancoDetalheCheque {
    Q_OBJECT
public:
    void B_SairClick(QObject *Sender) override;

protected:
    explicit TF_BancoDetalheCheque(QWidget *AOwner = nullptr);
};
