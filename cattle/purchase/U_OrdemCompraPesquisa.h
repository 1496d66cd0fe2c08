#pragma once
// TF_OrdemCompraPesquisa ("Pesquisa Ordem de Compra"): the search of the purchase-order list, a
// tool window on top of it shown without waiting, created and freed with the list. It filters the
// list's orders by order number, adviser, species, the rancher of the order or of its entry
// invoices (one of the two at a time), one of four dates in a period, and the situations ticked;
// "&Localizar" (F9) writes every parameter of the list's MainTable and reopens it, and the
// search stays open.
#include "C_OrdemCompraPesquisa.h"
#include "core/Id.h"

class TF_OrdemCompra;

class TF_OrdemCompraPesquisa : public TCF_OrdemCompraPesquisa {
    Q_OBJECT
public:
    ~TF_OrdemCompraPesquisa() override;

    // Entity ids of the last valid adviser and rancher typed (the rancher of either field).
    platform::Id assessor = 0;
    platform::Id proprietario = 0;

    // "Pecuarista Nota": the rancher as supplier of the order's entry invoices.
    QLabel *Label_PecuaristaNota;
    platform::controls::DBNumericEdit *NumEdit7;
    platform::controls::SpeedButton *SpeedButton4;
    QLineEdit *Edit_PecuaristaNota;

    void FormShow(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override; // the search
    void SpeedButton2Click(QObject *Sender) override; // adviser lookup
    void SpeedButton3Click(QObject *Sender) override; // rancher-of-order lookup
    virtual void SpeedButton4Click(QObject *Sender);  // rancher-of-invoice lookup
    void NumEdit4Exit(QObject *Sender) override;
    void NumEdit5Exit(QObject *Sender) override;
    virtual void NumEdit7Exit(QObject *Sender);
    void Localizar1Click(QObject *Sender) override;
    void Sair1Click(QObject *Sender) override;

protected:
    explicit TF_OrdemCompraPesquisa(QWidget *AOwner = nullptr);

private:
    TF_OrdemCompra *Lista() const;
    // A rancher field left: the other field and its lookup enabled again for no code, disabled
    // (greyed) for one.
    void SaiPecuarista(platform::controls::DBNumericEdit *caixa, QLineEdit *nome,
                       platform::controls::DBNumericEdit *outra, platform::controls::SpeedButton *outraPesquisa);
};

extern TF_OrdemCompraPesquisa *F_OrdemCompraPesquisa;
