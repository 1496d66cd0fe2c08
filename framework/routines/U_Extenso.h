#pragma once
// The amount-in-words component of the printouts (promissory notes, receipts, cheques): an amount
// written in Portuguese words in the currency words it is set to, or, with no unit words, a plain
// whole number (the day and the year of a date in words). The words are the database's
// (zorva.extenso_palavras, which zorva.extenso also writes through): the client composes none.
#include "core/Decimal.h"

#include <QString>

namespace platform::db {
class Database;
}

class TExtenso {
public:
    // The unit and its fraction, singular and plural. With no unit words the amount is a plain
    // whole number; with no fraction words it is written in whole units (rounded half away from
    // zero), as a currency without cents.
    QString Singular;
    QString Plural;
    QString FracaoSingular;
    QString FracaoPlural;

    // The national currency: "real", "reais", "centavo", "centavos".
    static TExtenso Real();
    // No unit words: "vinte e um", "dois mil e vinte e sete".
    static TExtenso Numero();

    void DefineMoeda(const QString &singular, const QString &plural, const QString &fracaoSingular,
                     const QString &fracaoPlural);

    // The value in words, on the library's connection or on the one given.
    QString Extenso(const platform::Decimal &valor) const;
    QString Extenso(platform::db::Database &db, const platform::Decimal &valor) const;
};
