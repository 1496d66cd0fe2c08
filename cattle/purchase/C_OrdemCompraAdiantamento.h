#pragma once
// TCF_OrdemCompraAdiantamento ("Adiantamentos"): the controls of one advance of a purchase order
// (payment date, value, kind, title kind, deduction, accounting item, paying company, the payee
// with his bank account and tax number), bound to the order detail's advances. The behaviour
// lives in TF_OrdemCompraAdiantamento.
#include "C_DetailGrid5.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace platform::controls {
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
class DBText;
} // namespace platform::controls

class TCF_OrdemCompraAdiantamento : public TF_DetailGrid5 {
    Q_OBJECT
public:
    ~TCF_OrdemCompraAdiantamento() override;

    platform::controls::DBDateEdit *DBDateEdit1;
    platform::controls::DBEdit *DBEdit1; // "Valor"
    platform::controls::DBComboBox *DBComboBox1;
    platform::controls::DBLookupComboBox *DBLookupComboBox1;
    platform::controls::DBCheckBox *DBCheckBox1;
    QLabel *Label_Empenho;
    platform::controls::DBEdit *DBEdit6;
    platform::controls::SpeedButton *SpeedButton1;
    platform::controls::DBText *DBText_Empenho;
    platform::controls::DBEdit *DBEdit7;
    platform::controls::SpeedButton *SpeedButton2;
    platform::controls::DBText *DBText_Local;
    QGroupBox *GroupBox_Favorecido;
    platform::controls::DBEdit *DBEdit2; // "Nome"
    platform::controls::SpeedButton *SpeedButton3;
    platform::controls::DBEdit *DBEdit3;
    platform::controls::SpeedButton *SpeedButton12;
    platform::controls::DBText *DBText_Banco;
    platform::controls::DBEdit *DBEdit4, *DBEdit_DigitoAgencia; // branch and its digit
    platform::controls::DBEdit *DBEdit5, *DBEdit_DigitoConta;   // account and its digit
    platform::controls::DBRadioGroup *DBRadioGroup1;
    platform::controls::DBRadioGroup *rdgTipoFavorecido;
    QLabel *lblCnpjCpf;
    platform::controls::DBEdit *edtCnpjCpf;
    QCheckBox *ChkBxIncluirContaCorrenteEntidade;
    platform::controls::SpeedButton *B_Imprimir;

    // Binds every data control to the advances' data source.
    void LigaDados(platform::db::DataSource *ds);

protected:
    explicit TCF_OrdemCompraAdiantamento(QWidget *AOwner = nullptr,
                                         const QString &name = QStringLiteral("F_OrdemCompraAdiantamento"));
};
