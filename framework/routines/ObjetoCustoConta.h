#pragma once
// The cost-object rule of an accounting item's ledger account, written once for every window that
// takes an accounting item with a cost object (entry invoices, the sales-order and entry-invoice
// categories, and the payable and receivable titles to come): from what the item's account says
// of cost centres and cost objects, whether the cost-object field and its lookup are open, and
// what becomes of the cost object the row holds. It reads nothing and shows nothing; the window
// reads the account, applies the answer to its row (AplicaNaLinha) and to its own controls.
//
//   - the account has cost centres and exactly one configured cost object: the row takes that
//     object and the field is locked (where the window takes the single object);
//   - otherwise, cost centres: the field is open and the row keeps its object;
//   - otherwise (no cost centre, or no account): the row's object is cleared and the field locked;
//     a window may leave the field open and the row untouched when the item is no account.
#include <QString>
#include <QVariant>

namespace platform::db {
class Dataset;
}

namespace objeto_custo_conta {

// What the window's account query read for the item.
struct Conta {
    bool encontrada = false;      // the item is an account number (the query has a row)
    qint64 possuiCentroCusto = 0; // POSSUI_CENTRO_CUSTO (summed over the rows where the query sums)
    qint64 possuiObjetoCusto = 0; // how many cost objects are configured for the account
    QVariant codigoObjetoCusto;   // the single configured object, when there is exactly one
    QVariant descricaoObjetoCusto;
};

// How a window takes the rule.
struct Politica {
    // The single configured object is written into the row and the field locked; otherwise an
    // account with one object is one with cost centres as any other.
    bool atribuiObjetoUnico = true;
    // An item that is no account leaves the field open and the row untouched; otherwise it is
    // one without cost centres.
    bool livreSemConta = false;
};

enum class ObjetoDaLinha { Mantem, Atribui, Limpa };

struct Resultado {
    bool campoLivre = false; // the cost-object field is writable and its lookup enabled
    ObjetoDaLinha objeto = ObjetoDaLinha::Mantem;
    QVariant codigo; // what Atribui writes
    QVariant descricao;
};

Resultado Aplica(const Conta &conta, const Politica &politica = {});

// Writes the answer's cost object into the row's code and description fields (Atribui), clears
// them (Limpa) or leaves them (Mantem).
void AplicaNaLinha(platform::db::Dataset &linha, const Resultado &resultado, const QString &campoCodigo,
                   const QString &campoDescricao);

} // namespace objeto_custo_conta
