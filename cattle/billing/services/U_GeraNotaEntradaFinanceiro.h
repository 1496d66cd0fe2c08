#pragma once
// The money side of a posted settlement, after its entry invoice was created or brought up to
// date: the advances chosen for the invoice, the settlement's payment lines made again from the
// order's payment forms, the rounding difference of its payable titles and the invoice's ICMS
// collected at origin. Everything runs in the caller's transaction and never commits; each step is
// one statement whatever the number of advances or payment forms, and the steps work on the
// values the posting read of the settlement, never reading again what it just wrote. Amounts are
// exact: the shares of a percentage are worked out on the server and rounded once to the column.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace platform::db {
class Database;
}

namespace gera_nota_entrada_financeiro {

// What the money steps work on: the posted settlement with its order, the company's parameters and
// the configuration.
struct Postagem {
    platform::Id idAcerto = 0;
    platform::Id notaEntrada = 0;     // its own entry invoice, 0 when it has none
    platform::Id notaComplemento = 0; // its complementary invoice, 0 when none
    bool gerandoAcerto = false;       // a slaughter lot is being added
    int geraFinanceiro = 1;           // the operation nature's gera_financeiro (G)

    platform::Id idOrdemCompra = 0, idPropriedadeRural = 0;
    platform::Currency valorLiquido, valorAdiantamento;
    platform::Currency ocorrencias; // O, the settlement's occurrence balance
    QString notaFiscalProdutor;     // the producer-invoice numbers, separated by commas
    QString uf;                     // the state of the order's property (for the price list)
    int geraIcmsNfp = 0;
    bool compraTransferencia = false;
    QVariant especieTransferencia, empenhoTransferencia, empenhoAVista, empenhoAPrazo;
    QVariant dataFaturamento;       // the billing date the due dates count from
    platform::Id codigoEmpresa = 0; // the order's company, whose business days the due dates fall on
    bool ativaAlcadaCompra = false; // its purchase-cash control (due dates on business days)
};

// The values of Postagem read from the database, for a settlement whose invoice is `notaEntrada`:
// the billing date from the company's rule (the slaughter date, `dataEmissao` or the shipment date).
Postagem LePostagem(platform::db::Database &db, platform::Id idAcerto, platform::Id notaEntrada, bool gerandoAcerto,
                    int geraFinanceiro, const QDate &dataEmissao);

// The money steps of a posting: when a lot is being added and the settlement has an invoice, the
// working set's advances are attached to the invoice, the working set is emptied and the payment
// lines are made again from the order's payment forms; then, always, the rounding difference of
// the titles goes into the line of the lowest title and the invoice's ICMS collected at origin is
// written in replication mode. Returns the key of the last payment line inserted (0 when none was).
//
// Failures raise "Erro ao incluir Adiantamento Nota Entrada: \r", "Erro ao excluir ao Excluir o
// registro temporário Adiantamento Nota Entrada: \r" or (after the invoice was removed) "Erro ao
// Incluir A forma de pagamento do acerto: \r" followed by the database's message; the other
// statements raise the database's error as it comes. A transfer purchase without the transfer
// species or commitment in the company's cattle parameters is refused (RecusaPostagem).
platform::Id PostaFinanceiro(platform::db::Database &db, const Postagem &p);

// The advances of the order's working set (the connection's rows, SqlConjuntoAdiantamentos)
// attached to the entry invoice `notaEntrada`, and the payable titles among them tied to it, in one
// statement: a row with a title takes the title and its commitment when it has one, another row the
// order advance's key and its commitment, 0 without one when `empenhoZeroSemTitulo` (the posting's
// rule), none otherwise. The working set is left as it is.
void IncluiAdiantamentosConjunto(platform::db::Database &db, platform::Id idOrdemCompra, platform::Id notaEntrada,
                                 bool empenhoZeroSemTitulo);
// The order's working set as the settlement form reads it (:ID_ORDEM_COMPRA_GADO): codigo_empenho,
// valor, empenho, tipo, id_adiantamento_compra_gado (the payable title when titulo_pagar is 1, else
// the order advance's key) and titulo_pagar.
QString SqlConjuntoAdiantamentos();

// The invoice's ICMS collected at origin: the producer invoices' ICMS of each item's species (an
// item counts once per price-list row of its species in the property's state, once when there is
// none), plus the freight ICMS of the settlement's producer invoices.
platform::Currency IcmsRecolhidoOrigem(platform::db::Database &db, const Postagem &p);

// The occurrence balance O of the settlement `a` (credit occurrences minus debit ones, credits of
// kinds that become a complement invoice counting 0), as a sub-select of a statement over
// ZORVA_PEC.ACERTO a.
QString SqlValorOcorrencia();

// The producer-invoice numbers of a settlement's comma-separated list, as a numeric array text
// ("{12,40}"); entries that are not whole numbers match no invoice. Empty when the list is empty.
QString NumerosNotaProdutor(const QString &lista);

} // namespace gera_nota_entrada_financeiro
