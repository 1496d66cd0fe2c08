#pragma once
// TF_OrdemCompraDetalheRomaneioAbate ("Romaneio Abate"), the slaughter slip of layout N: every
// slaughtered carcass of a lot with its slaughter data (A4, 6 pt lines, headings on the first
// page), then the weights of the farm, the plant's scale and the carcasses side by side with
// shrink, averages and yields, the occurrences that cost weight, the lot's priced rows and the
// negotiation values with Funrural and Fundesa (only for a company that groups items by unit
// price). The order detail creates it, calls visualizarRomaneio and releases it; the window
// itself is never shown, its report opens in the preview.
#include "C_Print_Form5.h"
#include "core/Id.h"

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
class Image;
} // namespace platform::report

class TF_OrdemCompraDetalheRomaneioAbate : public TF_Print_Form5 {
    Q_OBJECT
public:
    platform::db::Query *QRelatorio;    // id_lote_abate
    platform::db::Query *Q_Ocorrencias; // id_lote_abate
    platform::db::Query *Q_ResumoAbate; // id_lote_abate
    platform::db::Query *Q_Negociacao;  // id_lote_abate
    platform::report::Report *ppReport;

    // Opens the four queries for the lot and shows the report in the preview (released after).
    void visualizarRomaneio(platform::Id id_lote_abate);
    // Opens the four queries for the lot (what the preview then lays out).
    void AbreConsultas(platform::Id id_lote_abate);

    static QString SqlRelatorio();
    static QString SqlOcorrencias();
    static QString SqlResumoAbate();
    static QString SqlNegociacao();

protected:
    explicit TF_OrdemCompraDetalheRomaneioAbate(QWidget *AOwner = nullptr);
};

extern TF_OrdemCompraDetalheRomaneioAbate *F_OrdemCompraDetalheRomaneioAbate;
