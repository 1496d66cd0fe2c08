#pragma once
// The rancher settlements as the other subsystems see them: the settlement report of an order
// ("Relatório de Acerto") that the order's lot page and the billing open, and the lots it is
// printed for. Every other header of this folder is private to it.
#include "core/Currency.h"
#include "core/Decimal.h"
#include "core/Id.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

namespace platform::db {
class Database;
}

// The Funrural rate of the order detail open while the report is prepared: its rate (layout A)
// and the text of its rate label (layouts B and C, read as a number). None open: both empty.
struct FunruralDetalheAberto {
    bool aberto = false;
    platform::Decimal aliquota;
    QString textoRotulo;
};

// "Relatório de Acerto" of order `idOrdemCompra` for the lots of key list 1 (the lot page fills
// it first), one receipt over all of them when `reciboUnico`; shown modally over `dono` and
// released afterwards, also after an error.
void AbreRelatorioAcertoLotes(QWidget *dono, platform::Id idOrdemCompra, bool reciboUnico,
                              const FunruralDetalheAberto &funrural);

// The same window as the billing opens it to e-mail the settlement: every lot of the order, the
// print buttons and the advance hidden.
void AbreRelatorioAcertoEmail(QWidget *dono, platform::Id idOrdemCompra, int codigoEmpresa,
                              const FunruralDetalheAberto &funrural);

namespace acertos {

// What the receipt of an advance prints: the company (its name, address and tax numbers are read
// from its register), the value, and the rancher as the order shows him.
struct ReciboAdiantamento {
    int empresa = 0;
    platform::Currency valor;
    QString pecuarista, inscricao, uf, propriedade, cidade, cpfCnpj;
    QDate emissao;
};

} // namespace acertos

// The two-copy receipt the rancher signs for an advance, previewed over `dono` (printed from the
// preview) and released when the preview closes, also after an error.
void AbreReciboAdiantamento(QWidget *dono, const acertos::ReciboAdiantamento &recibo);

namespace lotes_relatorio_acerto {

// The lots a settlement report is printed for, from the lots the clerk considered (in their
// order): a lot of a live settlement (not cancelled) brings every lot of its settlements, by lot
// number; a lot without one comes alone. Each lot once, in the order found.
QList<platform::Id> LotesDoAcerto(platform::db::Database &db, const QList<platform::Id> &considerados);

QString SqlLotesDoAcerto();

} // namespace lotes_relatorio_acerto
