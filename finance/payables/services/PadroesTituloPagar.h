#pragma once
// The defaults of a new payable title, read in one statement: its key from the titles' sequence,
// its company (the one chosen in the list, else the session's), its collection place (the one
// the session company's payables settings name, else the session's company), the user who
// creates it, the first species granted to that user (preferring "DUP", then "TIT") and the
// currency index of its company. Every road that inserts a title gets them, with the list shown
// or not.
#include <QString>
#include <QVariant>

namespace platform::db {
class Database;
}

namespace padroes_titulo_pagar {

struct Padroes {
    qint64 sequencial = 0;
    int empresa = 0;
    QString razaoSocialEmpresa;
    int empresaLocal = 0;
    QString razaoSocialLocal;
    qint64 codigoUsuario = 0;
    QString usuario;
    // 0 and empty when the user has no species.
    qint64 sequencialEspecie = 0;
    QString codigoEspecie;
    QString descricaoEspecie;
    QVariant codigoIndice;
    QString descricaoIndice;
};

// `empresaEscolhida`: the company chosen in the list (0: none, "<Todas>").
Padroes Le(platform::db::Database &db, int empresaEscolhida);

QString SqlPadroes();

} // namespace padroes_titulo_pagar
