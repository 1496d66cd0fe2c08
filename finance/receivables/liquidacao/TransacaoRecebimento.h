#pragma once
// The one transaction of the detail windows of "Liquidação de Títulos" that write rows of their own
// before "OK" (the cheques, the new titles of a conversion): opened as the window is shown unless a
// caller's transaction is open (return mode), committed by "OK", which then runs the search of
// "Liquidação de Títulos" again; rolled back by "Cancela", which then empties the prepared titles
// and deletes the rows the window wrote (in return mode, inside the caller's transaction).
#include <memory>

namespace platform::db {
class Query;
class Transaction;
} // namespace platform::db

namespace transacao_recebimento {

// The titles "Liquidação de Títulos" prepared (its Q_Recebimento_Titulo), or none.
platform::db::Query *TitulosPreparados();

// Opens the window's transaction unless it or a caller's transaction is open.
void Abre(std::unique_ptr<platform::db::Transaction> &transacao);

// Commits the window's transaction (if it opened one) and searches "Liquidação de Títulos" again.
void Conclui(std::unique_ptr<platform::db::Transaction> &transacao);

// Rolls the window's transaction back, empties the prepared titles and deletes the rows of
// `escritos` (none, or closed: nothing to delete).
void Desfaz(std::unique_ptr<platform::db::Transaction> &transacao, platform::db::Query *escritos);

} // namespace transacao_recebimento
