#pragma once
// "Informe a data": the payment date a receipt of layouts C and D is printed for, and the
// payment receipts of the titles selected in the payable title list (key list 0), one per
// payee, in the layout the installation chose (IMPRIME_RECIBO_PAGAR: "LAYOUT_B" to "LAYOUT_F",
// any other the per-title receipt): the paying company with its logo, the declaration with the
// amount in figures and in words, the titles, the payments or forms of payment of the layout,
// the closing sentence and the payee's signature block. Created with the list, released with it.
#include "C_Filter.h"
#include "ReciboPagamento.h"
#include "U_Extenso.h"

#include <QImage>
#include <QLabel>
#include <memory>

namespace platform::controls {
class DBDateEdit;
}
namespace platform::report {
class Report;
}

class TF_Titulo_Pagar_DataPagamento : public TFilter {
    Q_OBJECT
public:
    ~TF_Titulo_Pagar_DataPagamento() override;

    QLabel *Label1;
    platform::controls::DBDateEdit *data_pagamento;

    // The amount in words of every layout, in reais.
    TExtenso Extenso1;
    // The amount of the receipt being printed by layouts C and D.
    platform::Currency v_valor_titulo;
    // The list of settled values the receipts read ("N": every payment counts).
    QString v_lista_valor_liquidado = QStringLiteral("N");

    void FormCreate(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;

    // The company of the receipts (the list's current row's).
    void AbreEmpresa(const QVariant &codigoEmpresa);
    // The receipts' date: the one in the dialog when it lies from 1970 to ten years from today.
    std::optional<QDate> DataDoRecibo() const;
    // The receipts of the selected titles in the layout, laid out.
    std::unique_ptr<platform::report::Report> Relatorio(recibo_pagamento::Layout layout);

protected:
    explicit TF_Titulo_Pagar_DataPagamento(QWidget *AOwner = nullptr);

private:
    QImage Logotipo();
    recibo_pagamento::Empresa m_empresa;
    QImage m_logotipo;
    bool m_logotipoLido = false;
};

extern TF_Titulo_Pagar_DataPagamento *F_Titulo_Pagar_DataPagamento;
