#pragma once
// The search of the billing list: chooses the adviser, owner, species, order, period and
// situation of the purchase orders that "Faturamento de Entrada" lists, and runs the list and
// its totals for the list's current company. Shown without blocking the list; created and owned
// by it.
#include "C_OrdemCompraPesquisa.h"
#include "core/Id.h"

class TF_FaturamentoEntrada;

class TF_FaturamentoPesquisa : public TCF_OrdemCompraPesquisa {
    Q_OBJECT
public:
    ~TF_FaturamentoPesquisa() override;

    // Entity ids of the chosen adviser and owner (0: none).
    platform::Id IdAssessor = 0;
    platform::Id IdProprietario = 0;

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender) override; // the search
    void SpeedButton2Click(QObject *Sender) override; // adviser lookup
    void SpeedButton3Click(QObject *Sender) override; // owner lookup
    void NumEdit4Exit(QObject *Sender) override;
    void NumEdit5Exit(QObject *Sender) override;
    void TrazerTudo1Click(QObject *Sender) override;
    void Localizar1Click(QObject *Sender) override;
    void Sair1Click(QObject *Sender) override;

    // Puts into the markers of a list query the filter of orders with producer invoices and of
    // settlements entered in the settlement form (the search without "all").
    static void FiltraComNotasProdutor(platform::db::Query &q);

private:
    TF_FaturamentoEntrada *Lista() const;

protected:
    explicit TF_FaturamentoPesquisa(QWidget *AOwner = nullptr);
};

extern TF_FaturamentoPesquisa *F_FaturamentoPesquisa;
