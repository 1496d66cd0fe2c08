#pragma once
// "Detalhes do Acerto": the rancher settlement of a billed entry invoice, the current row of the
// detail window's Q_Acerto (whose storing writes the invoice's advance rows and ICMS to recover).
// The order and the producer invoices are looked up (the invoice numbers already in the field are
// bound as values and not offered again); an existing settlement keeps its advance and property;
// lots are linked and unlinked at once (a pending change of the settlement saved first); the real
// Funrural rate and expenses show or hide after the billing's login (Ctrl+Shift+F12).
#include "C_NotaEntradaAcerto.h"

class TF_NotaEntradaDetalhe;

class TF_NotaEntradaAcerto : public TCF_NotaEntradaAcerto {
    Q_OBJECT
public:
    ~TF_NotaEntradaAcerto() override;

    void FormShow(QObject *Sender) override;
    virtual void SpeedButton27Click(QObject *Sender);
    virtual void SpeedButton29Click(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
    virtual void SpeedButton31Click(QObject *Sender);
    virtual void SpeedButton30Click(QObject *Sender);
    virtual void VisualizadadosReais1Click(QObject *Sender);

    // The lookups' statements.
    static QString SqlPesquisaOrdem();
    static QString SqlPesquisaNotaProdutor();
    static QString SqlPesquisaLote();

protected:
    explicit TF_NotaEntradaAcerto(QWidget *AOwner = nullptr);

private:
    TF_NotaEntradaDetalhe *Detalhe() const;
    platform::db::Field &Campo(const char *nome) const;
    bool Editando() const;
    void ReabreLotes();
    // Saves a pending change of the settlement and keeps editing it.
    void GravaPendente();
};

extern TF_NotaEntradaAcerto *F_NotaEntradaAcerto;
