#pragma once
// "Gera Pesagem das Carcaças": the parameters of the generation of a slaughter lot's carcass
// weighings (heads, species, average side weight, the slaughter start), its questions and
// messages. What it writes is the service's (services/GeraPesagemCarcaca.h): "&Executa" and
// "&Desfazer" each call it in one transaction and show its result.
//
// The execute button is `B_Executa`: the base's `B_Sair` ("&Sair", which Esc clicks) closes the
// window, so that Esc never runs a generation.
//
// The caller sets IdLoteAbate (the lot selected on the order detail) before showing it modally.
#include "C_Form5.h"
#include "core/Id.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;

namespace platform::controls {
class DBNumericEdit;
}
class TF_GeraPesagemCarcaca : public TF_Single_Form5 {
    Q_OBJECT
public:
    ~TF_GeraPesagemCarcaca() override;

    platform::controls::DBNumericEdit *NumEdit1; // "Quantidade Cabeças"
    platform::controls::DBNumericEdit *NumEdit3; // "Espécie"
    QLineEdit *Edit_Especie;                     // the species description
    platform::controls::SpeedButton *SpeedButton12;
    platform::controls::DBNumericEdit *NumEdit2;   // "Média" (kg of one side)
    QDateTimeEdit *RevizuDateTimeEdit1;            // "Data Abate"
    platform::controls::SpeedButton *B_Executa;    // "&Executa"
    platform::controls::SpeedButton *SpeedButton2; // "&Desfazer"
    QLabel *Label_OrdemCompra;
    QLabel *Label_DataAbate;
    QLabel *Label_Lote;

    // The slaughter lot the weighings are generated for (set by the caller).
    platform::Id IdLoteAbate = 0;

    void FormShow(QObject *Sender) override;
    virtual void B_ExecutaClick(QObject *Sender);
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton12Click(QObject *Sender);
    virtual void NumEdit1Exit(QObject *Sender);
    virtual void NumEdit3Exit(QObject *Sender);

protected:
    explicit TF_GeraPesagemCarcaca(QWidget *AOwner = nullptr);

private:
    void MostraLimiteExcedido();
};

extern TF_GeraPesagemCarcaca *F_GeraPesagemCarcaca;
