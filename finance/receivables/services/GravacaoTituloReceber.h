#pragma once
// The check that guards the save of a stored receivable title: the title as it stands now, read
// under its row lock in the save's transaction, must still be the title the clerk opened. A title
// another clerk changed (or settled, or deleted) in the meantime is refused, so that the save
// never writes the values the clerk read over the ones another clerk stored.
//
// The values are compared as the title's update statement writes them: the columns it stores as 0
// when empty count so, and the dates it cuts to the day count by their day.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace platform::db {
class Database;
}

namespace gravacao_titulo_receber {

enum class Recusa {
    Excluido, // the title is no longer stored
    Alterado, // another clerk stored other values
};

struct Conferencia {
    std::optional<Recusa> recusa;
    QStringList colunasAlteradas; // the columns that differ (lower case), for the message
};

struct Lido {
    qint64 sequencial = 0;
    // The columns the save writes, by name, with the values the clerk's row was read with.
    std::vector<std::pair<QString, QVariant>> valores;
    // How the update statement writes them (names in any case).
    QStringList zeroQuandoVazias, cortadasAoDia;
};

// Runs in the caller's transaction and keeps the title's row lock until it ends.
Conferencia ConfereTituloGravado(platform::db::Database &db, const Lido &lido);

// The clerk's text of a refusal.
QString TextoRecusa(const Conferencia &c);

QString SqlTituloTravado();

} // namespace gravacao_titulo_receber
