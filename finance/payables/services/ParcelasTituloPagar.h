#pragma once
// The instalments of a payable title: further titles copied from a stored title, each with its
// own number, due date and value, and with a copy of the title's cost shares that adds up to the
// new value. The title itself is not changed and counts as the first instalment. Each instalment
// is one action of its own (the title and its shares together): a run that stops halfway keeps
// the instalments already made.
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <variant>

namespace platform::db {
class Database;
}

namespace parcelas_titulo_pagar {

// How the due dates follow each other.
enum class Modo { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };

// A title number split at its separators ("/" counts as "-"): "123-1/3" is prefix "123",
// instalment "1" and suffix "3"; "4567" has no prefix and instalment "4567".
struct Numero {
    QString prefixo;
    QString sufixo; // up to 100 characters
    bool comSufixo = false;
    qint64 parcela = 1; // the instalment the number holds (1 when it is no whole number)
    bool parcelaNumerica = true;
};
Numero DecompoeNumero(const QString &numeroTitulo);

// The number of the i-th new instalment (1 for the first): the title's instalment plus i, or i
// when the title's holds no whole number. "123/1" gives "123-2", "123-1/3" "123-2/3", "4567" "-4568".
QString NumeroDaParcela(const Numero &numero, int i);

// The due date of the i-th new instalment: "Data Fixa" the start date itself, "Dia Fixo" the start
// date plus i months (a day the month lacks is its last day; the last day of a month gives the
// last day of the target month), "Projeção Dias" the running date plus `prazo` days.
QDate Vencimento(Modo modo, const QDate &inicio, const QDate &corrente, int prazo, int i);

struct Parcela {
    qint64 titulo = 0; // the stored title copied
    QString numero;    // the new instalment's number
    QDate vencimento;
    platform::Currency valor; // the title's value
    bool ultima = false;      // the last instalment of the run
    bool previsao = false;    // a forecast instalment: origin "P", the local and emission below
    QVariant empresaLocal;
    QDate emissao;
};

struct Criada {
    qint64 sequencial = 0;
    platform::Currency valor; // the value stored
    bool restoDaNota = false; // the value is what the entry invoice still lacks
};

// A title of that number, company, species and supplier already exists.
struct NumeroExistente {};

// Creates one instalment in the caller's transaction (it never commits): the number check is
// made under a lock of that number, so two clerks never store the same number twice; the key
// comes from the title sequence; the last instalment of an entry-invoice title not made a
// forecast takes what the invoice still lacks, when that is above zero.
std::variant<Criada, NumeroExistente> Cria(platform::db::Database &db, const Parcela &parcela);

// The statements, for the statement check.
QString SqlInsereTitulo();
QString SqlCopiaCustos();

} // namespace parcelas_titulo_pagar
