#pragma once
// The copy of a bank's slip-code layout rows to another bank ("Cópia" of "Banco Detalhe"): the
// barcode rows, the typed-line rows or both, replacing the destination's rows of the same types
// once the clerk agrees. It runs in the caller's transaction (the destination bank locked), so a
// failure after the destination's rows were deleted leaves them as they were.
#include <QString>
#include <variant>

namespace platform::db {
class Database;
}

namespace copia_config_boleto {

struct Entrada {
    qint64 origem = 0;
    QString destino; // as typed
    bool codigoBarras = true;
    bool linhaDigitavel = true;
};

// The questions the copy asks on the way.
struct Perguntas {
    virtual ~Perguntas() = default;
    // The origin has no rows of the type (0 barcode, 1 typed line): go on without it?
    virtual bool continuaSemTipo(int tipo) = 0;
    // The destination has rows of the types copied: replace them?
    virtual bool regravaDestino() = 0;
};

enum class Recusa {
    MesmoBanco, // the destination is the origin
    Desistiu,   // a question answered No
};

struct Resultado {
    bool codigoBarras = false; // the types left checked (a Yes to a missing type clears its box)
    bool linhaDigitavel = false;
    int copiadas = 0;
};

std::variant<Resultado, Recusa> Copia(platform::db::Database &db, const Entrada &e, Perguntas &p);

QString SqlTemTipo();
QString SqlContaDestino();
QString SqlExcluiDestino();
QString SqlInsere();
QString SqlTravaDestino();

} // namespace copia_config_boleto
