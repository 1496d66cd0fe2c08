#pragma once
// The minimum term from a payable title's emission to its due date: the collection place's
// payables setting, replaced by the smallest setting of the title's expense items (under the
// title company's settings) when one is given (0 or more). A title that a conversion created is
// free of it.
#include <QDate>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace prazo_vencimento {

struct Entrada {
    qint64 sequencial = 0;
    QVariant empresa, empresaLocal;
    QDate emissao, vencimento;
};

// The minimum the title falls short of, or none when its term is long enough (or it is the
// destination of a conversion). The expense items are those of its stored cost shares.
std::optional<int> PrazoInsuficiente(platform::db::Database &db, const Entrada &entrada);

} // namespace prazo_vencimento
