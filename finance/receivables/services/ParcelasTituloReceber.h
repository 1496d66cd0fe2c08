#pragma once
// The instalments of a receivable title ("Gerar Parcelas Contas Receber"): further titles copied
// from a stored title, with the same value, the next instalment numbers and their own due dates.
// The title itself is not changed. Each instalment is one action of its own: a run that stops
// halfway keeps the instalments already made.
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace parcelas_titulo_receber {

// How the title's number splits into its instalment, as the company writes it: "/" counts as "-",
// which counts as the company's separator ("-" when it has none). "12345/1" is prefix "12345" and
// instalment "1"; "A-3-10" prefix "A", instalment "3" and suffix "10"; "4567" no prefix and
// instalment "4567".
struct Numeracao {
    int empresa = 0;
    QString prefixo;
    QString sufixo;
    QString parcela; // "1" when the number holds none
    QString separador, formato;
};
std::optional<Numeracao> LeNumeracao(platform::db::Database &db, platform::Id titulo);

// The counter of the first new instalment: the title's instalment plus one, or 1 when it is no
// whole number.
qint64 PrimeiraParcela(const Numeracao &n);

// The number of instalment `parcela`: the package's formatting of the prefix with the company's
// separator and format (ZORVA_FIN.PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER).
QString NumeroDaParcela(platform::db::Database &db, const Numeracao &n, qint64 parcela);

// The due date of instalment i (1 for the first): "Fixo" the title's due date, "Projeção Dias"
// the title's due date plus i times `prazo` days.
QDate Vencimento(const QDate &vencimentoTitulo, bool projecaoDias, int prazo, int i);

struct Parcela {
    platform::Id titulo = 0; // the stored title copied
    QString numero;
    QDate vencimento;
};
struct Criada {
    platform::Id sequencial = 0;
};
// A title of that number, company, species, emission date and client already exists.
struct NumeroExistente {};

// Creates one instalment in the caller's transaction (it never commits): a new key of
// zorva_fin.sq_titulo_receber, the key under 33 of ZORVA.CLAUSULA_IN (the titles the list made
// while it was open) and the copy of the title with its number and due dates. The number is
// checked before the insert, not serialised against another clerk.
std::variant<Criada, NumeroExistente> Cria(platform::db::Database &db, const Parcela &parcela);

} // namespace parcelas_titulo_receber
