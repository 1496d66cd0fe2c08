#pragma once
// "Compra Referente": the text naming the goods a rural promissory note says were bought, at most
// 22 characters ("Lenha" proposed for the list's mode "Serviço", "Bovinos para Abate" for
// "Automática"); it goes into the detail window's compra_ref as the box is left, so OK and
// "&Cancela" alike take it.
#include "C_Filter5.h"

class QLineEdit;

class TF_NotaEntradaDetalheCompraReferente : public TFilter5 {
    Q_OBJECT
public:
    QLineEdit *Edit1;
    platform::controls::PopupMenu *PopupMenu1;
    // The list's mode the proposal follows.
    bool ModoServico = false, ModoAutomatica = false;
    // Where the text goes as the box is left.
    QString *CompraRef = nullptr;

    void FormShow(QObject *Sender) override;
    void SpeedButton2Click(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override;
    virtual void Edit1Exit(QObject *Sender);

protected:
    explicit TF_NotaEntradaDetalheCompraReferente(QWidget *AOwner = nullptr);
};

extern TF_NotaEntradaDetalheCompraReferente *F_NotaEntradaDetalheCompraReferente;
