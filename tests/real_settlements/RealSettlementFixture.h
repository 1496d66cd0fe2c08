#pragma once
// A real settlement of an order without producer invoices: a company whose cattle parameters name
// the title species kept out of the accounts, a rancher, an order whose lots are of real
// settlements, and the settlement (situation 'R'), with statements as the administrator or on the
// library's own session (the clerk's working set is that session's).
#include "Builders.h"
#include "TestDatabase.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace real_settlement_test {

// The library's session (the clerk's).
platform::db::Database &db();
// A statement as administrator: the first column of its first row (none for a statement that
// returns no row).
QString sql(const QString &texto);
// A statement on the library's session, and the first column of a query there.
void executaComoFaturista(const QString &texto);
QString sqlComoFaturista(const QString &texto);

// Every suite: the library attached, the demo week brought to today.
void preparaSuite();

struct Real {
    testing_support::Empresa empresa;
    testing_support::Pecuarista pecuarista;
    testing_support::EspecieTitulo especie{{.codigoEspecie = QStringLiteral("NP"),
                                            .descricao = QStringLiteral("NOTA PROMISSORIA"),
                                            .contabilizar = false}};
    testing_support::OrdemCompra ordem;
    testing_support::Acerto acerto;

    // `lotesNoAcerto`: the settlement covers the order's lots (false: none linked).
    explicit Real(const testing_support::AcertoDados &dados = {}, bool lotesNoAcerto = true,
                  const QList<testing_support::LoteDados> &lotes = {testing_support::LoteDados{}});
    ~Real();
    // An advance of the order (its payable title when `titulo` is not 0); its key.
    qint64 adiantamentoOrdem(const QString &valor, qint64 titulo);
};

} // namespace real_settlement_test
