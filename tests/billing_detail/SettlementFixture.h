#pragma once
// The settlement form as the billing list opens it: the list stands on one order, the form is
// made and shown over it with a scripted UI. Rows of an order beyond the builders' are added
// with plain statements and removed by the fixture.
#include "Builders.h"
#include "TestDatabase.h"
#include "U_FaturamentoDetalhe.h"
#include "U_FaturamentoEntrada.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <memory>

namespace settlement_test {

// Runs a statement as administrator and returns the first column of its first row.
QString sql(const QString &texto);

// Puts the billing list on one order of a company, as its search would find it.
void posicionaLista(TF_FaturamentoEntrada &lista, int empresa, qint64 ordem);

// A producer invoice of the order (the settlement form lists orders that have one).
qint64 notaProdutor(const testing_support::OrdemCompra &ordem, int numero = 501);

// An entry invoice of a settlement (number 7000 + the settlement's id, issued on 2026-01-06 and
// entered the day after), linked by a kind "F" row when `vinculada`, with its category and NF-e
// record (situation `situacaoNfe`, none when empty); removed with the builder returned.
struct NotaDados {
    bool vinculada = true;
    QString situacao = QStringLiteral("F");
    QString situacaoNfe = QStringLiteral("A");
    qint64 categoria = 9101;
};
[[nodiscard]] std::unique_ptr<testing_support::NotaEntrada> notaEntrada(qint64 acerto, const NotaDados &dados = {});

// The list and the form shown on the order.
struct Detalhe {
    platform::ui::ScriptedUi ui;
    std::unique_ptr<TF_FaturamentoEntrada> lista_;
    std::unique_ptr<TF_FaturamentoDetalhe> w_;
    TF_FaturamentoDetalhe *w = nullptr;

    // `sorteio`: the value of the form's random draw, when not negative.
    Detalhe(int empresa, qint64 ordem, int sorteio = -1);
    ~Detalhe();
    // The row values of Q_Acerto by its settlement id.
    QVariant valor(qint64 acerto, const char *campo) const;
};

// Every suite: the library attached, the demo week brought to today, the test categories.
void preparaSuite();

} // namespace settlement_test
