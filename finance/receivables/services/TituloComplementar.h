#pragma once
// Complementary and substitute slip titles: a receivable title whose slip must be replaced gets a
// new title of its own for what is still due, which the database creates and links to it by a
// conversion of origin "B" (PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR, db/README.md says what
// it does to the source), and removes again while the new slip was not printed
// (EXCLUI_TITULO_COMPLEMENTAR). Here: the source's number split into its instalment parts, the
// search for a title that already has a proposed number, the two procedures, and what the print
// step asks of the new title. Each runs in the caller's transaction and never commits; the
// database refuses, under its locks, a number a title of the same company, client and species
// already has, a settled source, a source whose slip was already replaced, and an undo after the
// new slip was stored.
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::db {
class Database;
}

namespace titulo_complementar {

// Q_NumeroTitulo: the title's number split by its company's instalment separator (the number
// with "/" and "-" written as the separator): the prefix before the instalment, the suffix after
// the third separator (empty when there is none), the instalment read as a number (1 when it is
// empty, 0 when it holds no digit) and where it ends (-1 without a third separator).
struct NumeroDividido {
    QString prefixo;
    QString sufixo;
    qint64 parcela = 0;
    int fimParcela = -1;
};
NumeroDividido DivideNumero(platform::db::Database &db, platform::Id titulo);

// Q_LocalizaTitulo: a title of the company, client and title species whose number is `numero`
// (compared with LIKE, "%", "_" and "\" in the number matching themselves).
struct Chave {
    int empresa = 0;
    QVariant cliente;
    QVariant especieTitulo;
};
std::optional<platform::Id> LocalizaTitulo(platform::db::Database &db, const Chave &chave, const QString &numero);

struct Entrada {
    platform::Id titulo = 0; // the source title
    QString numero;
    QVariant contaContabil;
    QVariant especieCobranca;
    QVariant banco;
    QVariant contaCorrente;
    QDate vencimento;
    QChar origemProcesso; // 'C' complementary, 'S' substitute
    QString tipoValor;    // "VA" open value, "VT" updated value
};
// GERA_TITULO_COMPLEMENTAR; the database's refusal raises its error.
void Gera(platform::db::Database &db, const Entrada &e);
// EXCLUI_TITULO_COMPLEMENTAR of the source title.
void Exclui(platform::db::Database &db, platform::Id titulo);

// Q_VerificaBoleto: whether the title has a stored slip.
bool PossuiBoleto(platform::db::Database &db, platform::Id titulo);
// TipoParametrizacao: the remittance type of the title's bank account ("" without one).
QString TipoParametrizacao(platform::db::Database &db, platform::Id titulo);

} // namespace titulo_complementar
