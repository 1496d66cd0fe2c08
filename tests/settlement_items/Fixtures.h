#pragma once
// What the settlement-rules and settlement-items tests share: SQL on the test database, the rows a
// settlement needs beyond the builders (receptions and pens of the lots, producer invoices), its
// legal entity's invoices and payment lines made through the builders, and a settlement record as
// the settlement form holds it (its columns, written back through its own statements).
#include "Builders.h"
#include "TestDatabase.h"
#include "db/Query.h"
#include "ui/ScriptedUi.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace settlement_test {

inline void sql(const QString &text)
{
    testing_support::TestDatabase::instance().exec(text);
}

inline QString scalar(const QString &text)
{
    return testing_support::TestDatabase::instance().scalar(text);
}

inline QString n(qint64 v)
{
    return QString::number(v);
}

// The library's connection, on which the services run.
platform::db::Database &db();

// Receives the order's lots from its property: one reception, one item and one pen per lot.
void recebeLotes(const testing_support::OrdemCompra &ordem, qint64 idPropriedade, int cabecas = 20);

// A producer invoice of the order from an owner's property; its items sum to its base and ICMS
// unless `divergente`. Returns its id.
qint64 notaProdutor(const testing_support::OrdemCompra &ordem, const testing_support::Pecuarista &dono,
                    qint64 idPropriedade, bool divergente = false);

// The invoices of settlements (a legal entity's, kind "J") a test makes, each with its entry invoice
// and e-invoice in the given situation; the entry invoices are removed when this goes.
struct NotasAcerto {
    std::vector<std::unique_ptr<testing_support::NotaEntrada>> entradas;
    // Returns the id of the settlement invoice; `sequencial` receives the entry invoice.
    qint64 nova(qint64 idAcerto, const QString &valor, const QString &situacaoNfe, qint64 *sequencial = nullptr);
};

// A title species and an active, financial accounting item of the tests (made when missing).
constexpr qint64 kEspecieTeste = 990001;
constexpr qint64 kEmpenhoTeste = 990001;
void especieEEmpenhoDeTeste();

// A payment line of the settlement for an entry invoice (the test species and item), removed with
// the builder returned.
[[nodiscard]] std::unique_ptr<testing_support::FormaPagamentoAcerto>
linhaPagamento(qint64 idAcerto, qint64 sequencialNota, int formaPagamento, const QString &valor,
               qint64 tituloPagar = 0);
// The same with a payable title of the entry invoice that the line points at.
struct LinhaComTitulo {
    std::unique_ptr<testing_support::TituloPagar> titulo;
    std::unique_ptr<testing_support::FormaPagamentoAcerto> linha;
};
[[nodiscard]] LinhaComTitulo linhaPagamentoComTitulo(qint64 idAcerto, qint64 sequencialNota, int codigoEmpresa,
                                                     const QString &valor);

// The settlement records of an order as the settlement form reads them, with the statements that
// write a new or changed record.
std::unique_ptr<platform::db::Query> registroAcerto(qint64 idOrdem);

// A second host session that changes a settlement row on its own.
void outraSessao(const QString &sql);

} // namespace settlement_test
