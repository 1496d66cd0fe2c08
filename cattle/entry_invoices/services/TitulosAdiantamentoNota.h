#pragma once
// The supplier's open advance and contract payable titles an entry invoice may take into its due
// dates: the list of the supplier's family (same CNPJ, same head office) in the company's family
// (the company, those it is a branch of and their branches), each with its open value, and the
// link of the chosen titles to the invoice. Every title is read under its row lock before it is
// linked, and all are linked in the caller's one transaction or none.
#include "core/Id.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <variant>

namespace platform::db {
class Database;
}

namespace titulos_adiantamento_nota {

// The list (program tag 3341), with the parameters CGC and CODIGO_EMPRESA.
QString SqlTitulos();

// A chosen title and the invoice it had when the list was read (Null for none).
struct Titulo {
    platform::Id sequencialTituloPagar = 0;
    QVariant notaLida;
};
struct Entrada {
    platform::Id sequencialNotaEntrada = 0;
    QList<Titulo> titulos;
};
struct Recusa {
    enum class Motivo {
        SemSelecao,     // nothing chosen
        TituloAlterado, // linked elsewhere, settled or gone since the list was read
    } motivo;
    QString numeroTitulo;
};
// The number of titles linked, or why none was.
std::variant<int, Recusa> Vincula(platform::db::Database &db, const Entrada &e);
QString Mensagem(const Recusa &r);

} // namespace titulos_adiantamento_nota
