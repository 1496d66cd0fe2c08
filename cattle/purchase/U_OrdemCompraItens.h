#pragma once
// TF_OrdemCompraItens ("Itens da Compra de Gado"): adds or changes one item of the purchase order
// shown in F_OrdemCompraDetalhe. The detail creates it for one add, change or delete (kept in
// F_OrdemCompraItens while it exists) and releases it afterwards; the item's checks run when the
// detail's items query posts it.
#include "C_OrdemCompraItens.h"
#include "U_OrdemCompraDetalhe.h"

class TF_OrdemCompraItens : public TCF_OrdemCompraItens {
    Q_OBJECT
public:
    ~TF_OrdemCompraItens() override;

    // The adviser's commission setting, read when the dialog shows.
    TComissaoEspecie comissao;

    // The action the item's save belongs to: the detail runs the save inside it, with the order's
    // pending change and what the item moves in the order (one transaction, one commit).
    std::function<void(const std::function<void()> &gravaItem)> AcaoDaOrdem;

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    virtual void SpeedButton12Click(QObject *Sender);
    virtual void DBEdit1Exit(QObject *Sender);
    virtual void b_racaClick(QObject *Sender);
    virtual void DBEdit5Exit(QObject *Sender);
    // The justification memo is shown (an item added to an approved or received order).
    bool MostraJustificativa() const;

protected:
    explicit TF_OrdemCompraItens(QWidget *AOwner = nullptr);

private:
    TF_OrdemCompraDetalhe *Detalhe() const;
    platform::db::Query &Itens() const;
    void AplicaTravas();
};

extern TF_OrdemCompraItens *F_OrdemCompraItens;
