#pragma once
// The slaughter slip of layout H: a line per carcass with its two sides numbered as bands and
// its weight-class range, the weight totals, a summary by species, typification and class (kept
// together per species) and one by species; A4 in two passes (page n of m). Of one lot it is the
// "Romaneio de Abate" the order's lot page previews; over the lots of an order's settlement
// e-mail (every lot, or those of key list 1) it is the "Romaneo de Faena" the e-mail attaches,
// its summaries over the same lots. It reads the lots as stored, writes nothing and reopens its
// summaries with the main dataset.
#include "core/Id.h"

#include <QImage>
#include <QObject>

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
} // namespace platform::report

class TRelatorioRomaneioAbate : public QObject {
    Q_OBJECT
public:
    // The carcasses it covers: of one lot, or of the lots of an order.
    enum class Alcance { Lote, LotesDaOrdem };
    explicit TRelatorioRomaneioAbate(QObject *owner, Alcance alcance = Alcance::Lote);

    // ID_LOTE_ABATE, or ID_ORDEM_COMPRA_GADO and FILTRA_LOTE_ABATE (1: the lots of key list 1)
    platform::db::Query *Q_RomaneioAbate;
    platform::db::Query *Q_ResumoRomaneioAbate;
    platform::db::Query *Q_ResumoRomaneioAbate2;
    platform::report::Report *rbRelatorioRomaneioAbate;

    // Opens the lot's carcasses (and with them the summaries); false when there is none.
    bool Abre(platform::Id idLoteAbate);
    // Opens the carcasses of the order's lots (only those of key list 1 when `filtraLotes`).
    bool AbreOrdem(platform::Id idOrdemCompra, bool filtraLotes);

    static QString SqlRomaneioAbate();
    static QString SqlResumo();
    static QString SqlResumo2();
    static QString SqlRomaneioAbateOrdem();
    static QString SqlResumoOrdem();
    static QString SqlResumo2Ordem();

private:
    QImage m_logotipo; // read as the report is laid out, given to each page header
};
