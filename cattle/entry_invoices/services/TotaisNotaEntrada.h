#pragma once
// The totals of an entry invoice: the products value, the invoice value, the accessory expenses
// and the weights, rebuilt from its items (and, for a billed invoice, from its settlement) after
// items or taxes change, and the invoice value alone after the clerk changes an amount of the
// header. The switch "VALOR_LIQUIDO_TOTAL_NOTA" chooses how the invoice value is stated: the
// gross value (the products less the withheld taxes shown as products) or the net value (the
// products less discounts and withheld taxes, plus freight, expenses and IPI). With the INAC
// integration the invoice's other taxes are taken off the value as well.
//
// Amounts are exact: sums and differences of amounts at their columns' two places need no
// rounding, and each item's total comes in as its column stores it.
#include "core/Currency.h"
#include "core/Decimal.h"
#include "core/Id.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform::db {
class Database;
}

namespace totais_nota_entrada {

// The two switches of the installation.
struct Modo {
    bool valorLiquido = false; // "VALOR_LIQUIDO_TOTAL_NOTA" = 1
    bool inac = false;         // "integracao_INAC" not 0
};

// The header's amounts as the record holds them (empty ones as 0).
struct Cabecalho {
    platform::Currency totalProdutos, descontos, frete, despesasAcessorias, valorIpi;
};

struct Entrada {
    // A typed invoice (list mode "Serviço"): its description items; else a billed invoice: its
    // species items.
    bool digitada = false;
    QList<platform::Currency> valoresItens; // "Valor Total" of each typed item, VALOR_TOTAL of each species item
    QList<platform::Decimal> pesosItens;    // PESO of each typed item
    // The settlement list, when it is open and has rows: the sums of VALOR_BRUTO and ICMS_ORIGEM.
    std::optional<platform::Currency> acertoBruto, acertoIcmsOrigem;
    platform::Currency impostosRetidos;   // IRRF and CSLL calculated for the invoice
    platform::Currency outrasTributacoes; // the sum of the other-taxes list
    Cabecalho cabecalho;
    Modo modo;
};

// What to write into the record; an empty optional leaves the column as it is.
struct Totais {
    std::optional<platform::Currency> totalProdutos, valorTotal, despesasAcessorias;
    platform::Decimal peso; // PESO_BRUTO and PESO_LIQUIDO
};

// Whether the totals may change: in mode "Serviço", or in "Automática" with the invoice's
// settlement not closed (`encerrado` empty when it has none).
bool PodeRecalcular(bool modoServico, bool modoAutomatica, std::optional<int> encerrado);

// The totals from the items, the settlement and the taxes.
Totais Calcula(const Entrada &e);

// The invoice value after an amount of the header changed; empty when the invoice value is
// stated gross (the value is then left as it is).
std::optional<platform::Currency> ValorTotal(const Cabecalho &c, platform::Currency impostosRetidos,
                                             platform::Currency outrasTributacoes, const Modo &modo);

// The withheld taxes (IRRF and CSLL calculated) of an invoice, 0 when it has none.
platform::Currency ImpostosRetidos(platform::db::Database &db, platform::Id sequencialNotaEntrada);
// The two switches, read from the installation's configuration.
Modo LeModo(platform::db::Database &db);

} // namespace totais_nota_entrada
