#pragma once
// Titles of the slip tests: the published slips each bank example stands on, due after the
// factor's turn of 22/02/2025 unless a test says otherwise.
#include "slip/Titulo.h"

#include <QList>
#include <QString>

namespace slip_tests {

// Bank 001, agreement of 6 places, wallet 31 (the free field of the FEBRABAN example slip).
platform::slip::Titulo tituloBancoDoBrasil();
// Bank 237, wallet 26 (the free field of a published slip of the bank).
platform::slip::Titulo tituloBradesco();
// Bank 104, unregistered, beneficiary of 6 places (the free field of a published slip of the bank).
platform::slip::Titulo tituloCaixa();
// Bank 748, registered, simple wallet (the free field of a published slip of the bank).
platform::slip::Titulo tituloSicredi();

// Runs a program and gives its standard output; empty when it could not run.
QByteArray executa(const QString &programa, const QStringList &argumentos, int *codigo = nullptr);

// The digits of an Interleaved 2 of 5 symbol read back from bars (x, width in mm), by the
// symbology's own rules: start and stop patterns, five bars and five spaces per pair of
// digits, wide to narrow from the narrowest element. Empty when the bars are not a symbol.
struct BarraLida {
    double x, largura;
};
QString decodificaItf(const QList<BarraLida> &barras, double *estreita = nullptr, double *razao = nullptr);

} // namespace slip_tests
