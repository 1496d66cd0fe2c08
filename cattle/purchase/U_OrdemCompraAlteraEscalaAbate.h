#pragma once
// "Altera Escala de Abate" for the order of the purchase-order detail: the day's slaughter schedule
// of the order's production line, on the day of the detail's focused lot (the order's "Data
// Abate" when that lot has none). "&Novo" makes the order's first lot (when the order has neither
// received cattle nor a lot: TF_OrdemCompraDetalhe::LancarLoteAbatePreco), "&Exclui" deletes the
// selected lot when it has no pens, and the two arrows move it later or earlier in the sequence;
// each in one transaction of its own (services/EscalaAbate.h), after which the list is read again
// on the same lot. The moves stop once the day's first carcass is weighed where the company
// closes its schedules then (FECHAMENTO_ESCALA_ABATE), and nothing changes in a day exported to
// the meat institute (a database user "INAC" and the day in INAC.HISTORICO_EXPORTACAO_ESCALA).
#include "C_AlteraEscalaAbate.h"
#include "EscalaAbate.h"
#include "core/Id.h"

class TF_OrdemCompraDetalhe;

class TF_OrdemCompraAlteraEscalaAbate : public TCF_AlteraEscalaAbate {
    Q_OBJECT
public:
    ~TF_OrdemCompraAlteraEscalaAbate() override;

    // The order and the day, set by the caller before the showing.
    platform::Id IdOrdemCompra = 0;
    platform::Id IdLinhaProducao = 0;
    QDate DataAbate;
    // The detail the schedule belongs to (its owner), whose lots are read again after a deletion.
    TF_OrdemCompraDetalhe *Detalhe = nullptr;

    bool FechamentoEscalaAbate = false;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    void MainTableAfterOpen(platform::db::Dataset &DataSet) override;
    virtual void B_NovoClick(QObject *Sender);
    void B_ExcluiClick(QObject *Sender) override;
    void btnRetardaClick(QObject *Sender) override;
    void btnAdiantaClick(QObject *Sender) override;

    // The move rule (the list's rows and the schedule's closing) and the export rule.
    void RegraMovimento();
    void RegraExportacao();

protected:
    explicit TF_OrdemCompraAlteraEscalaAbate(QWidget *AOwner = nullptr);

private:
    void Movimenta(bool retarda);
};

// Shows the schedule of the detail's order modally over the detail and releases it.
void AbreAlteraEscalaAbate(TF_OrdemCompraDetalhe &detalhe, platform::Id idOrdemCompra, const QDate &dataLote,
                           const QDate &dataAbate);

// The message a refusal of the schedule's service shows.
QString TextoRecusaEscala(escala_abate::Recusa recusa);
