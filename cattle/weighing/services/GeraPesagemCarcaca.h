#pragma once
// The generation of a slaughter lot's carcass weighings. From a head count, a species and the
// average weight of one side it writes one ZORVA_PEC.CARCACA_PESAGEM row per head: two side
// weights drawn around the average and rounded to the half kilogram, the two side numbers, the
// weight class of the carcass (the first active class of the species whose range holds the
// carcass weight; none: the class stays null, as the column references the class table),
// quality 24 and typification 54, origin "M". Then the lightest 30 % of the typed heads, by side B,
// among all the lot's carcasses, get the other qualities in the order the quality table returns
// them (the last one again when they run out). A lot with weighings is appended to, or its rows
// are overwritten in place; the undo deletes the newest rows of a species.
//
// Two clerks at once: after the questions the lot row is locked (SELECT ... FOR UPDATE) and
// every limit is checked on the counts read under that lock, so a second generation of the same
// lot waits for the first and then sees its rows (a fresh lot that meanwhile got weighings is
// appended to, within the planned heads, never overwritten unasked). Side numbers continue after
// the highest side stored in the lot, read under the same lock: an empty lot starts at 1 and 2
// again, also after an undo.
//
// Set-based: the weights are drawn here and the rows are written by a fixed number of statements
// whatever the heads (one INSERT ... SELECT FROM unnest(...) that numbers them, takes their keys
// and looks their class up; one UPDATE for an overwrite; one UPDATE of the lightest carcasses).
//
// Everything runs in the caller's transaction and never commits. The lot's start (DATA_INICIO,
// when the lot has none) is written whatever the clerk answers and also before a refusal of the
// limits: the caller commits then as well, and nothing else has been written.
#include "core/Decimal.h"
#include "core/Id.h"

#include <QDateTime>
#include <QString>
#include <variant>

namespace platform::db {
class Database;
}

namespace gera_pesagem_carcaca {

// The fixed ids of the reference tables that every generated carcass takes.
inline constexpr int kQualidadePadrao = 24;
inline constexpr int kTipificacaoPadrao = 54;

struct Entrada {
    platform::Id idLoteAbate = 0;
    platform::Decimal cabecas; // "Quantidade Cabeças" as typed
    platform::Id especie = 0;  // "Espécie"
    platform::Decimal media;   // "Média": kg of one side
    QDateTime dataAbate;       // "Data Abate": the lot's start when it has none (invalid: none)
};

// The questions of the generation and the draws of the side weights.
struct Perguntas {
    virtual ~Perguntas() = default;
    // "Deseja Gerar Pesagens para o Lote selecionado?"
    virtual bool geraPesagens() = 0;
    // Asked after a Yes when the lot has weighings: "Já existem Pesagens para o Lote
    // selecionado, deseja substituí-las?" (Yes: overwrite; No: append).
    virtual bool substituiPesagens() = 0;
    // A uniform pseudo-random whole number from 0 to limite - 1 (limite > 0).
    virtual int sorteia(int limite) = 0;
};

enum class Recusa {
    Parametros, // heads, average or species missing (or not positive): nothing written
    Limite,     // the heads would pass the lot's planned heads: only the lot's start written
};

struct Resultado {
    bool gerou = false;  // false: the clerk answered No (only the lot's start written)
    int inseridas = 0;   // rows added
    int sobrepostas = 0; // rows overwritten in place
    int qualidades = 0;  // carcasses given another quality
};

std::variant<Resultado, Recusa> Executa(platform::db::Database &db, const Entrada &entrada, Perguntas &perguntas);

// The undo: the `cabecas` (rounded to a whole number) newest rows of the species in the lot are
// deleted, under the lot's lock. Returns the rows deleted.
int Desfaz(platform::db::Database &db, platform::Id idLoteAbate, platform::Id especie,
           const platform::Decimal &cabecas);

// The lot's planned heads: the summed quantities of its order's items.
platform::Decimal QuantidadePrevista(platform::db::Database &db, platform::Id idLoteAbate);

// Half-kilogram rounding of a drawn side weight: a whole value stays; a fraction above 0.5, taken
// at four decimals, goes to the next whole kilogram; any other fraction to the half kilogram.
platform::Decimal ArredondaMeioQuilo(const platform::Decimal &valor);

} // namespace gera_pesagem_carcaca
