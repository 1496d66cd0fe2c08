#pragma once
// Closing and reopening a settlement. Closing sets its ENCERRADO from 0 to 1 after the purchase-cash
// check of its payment lines and publishes it ("I"); reopening sets it back to 0, clears the
// internal-use mark of its entry invoice and tells the service to withdraw it ("D"), unless one of
// its invoices was transmitted. Both read the settlement under its row lock first, in the caller's
// transaction, and never commit: the publication is made by the caller's `Publicacao` inside that
// transaction, so a failed delivery rolls everything back. The state-fund fee of the invoice
// follows a closing, in a transaction of its own once the closing committed.
//
// The window runs the steps that ask the clerk (the outside ERP's withdrawal, the login, the
// confirmation) and shows the refusals' texts.
#include "core/Currency.h"
#include "core/Id.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

namespace platform::db {
class Database;
}

namespace encerramento_acerto {

// Publishes the settlement to the webhook service with an operation ("I" closed, "D" reopened);
// raises when the delivery fails, which ends the caller's transaction.
struct Publicacao {
    virtual ~Publicacao() = default;
    virtual void publica(platform::Id idAcerto, const QString &operacao) = 0;
};

// A payment line due on `data` exceeds the purchase cash of the company for that date.
struct CaixaExcedido {
    QDate data;
    platform::Id codigoEmpresa = 0;
    platform::Currency valor, caixa;
};
QString Texto(const CaixaExcedido &recusa);

// The settlement's invoices were transmitted: the warning, titled "Atenção", that the clerk reads.
struct NotasTransmitidas {
    QString texto;
};

struct Encerramento {
    platform::Id idAcerto = 0, codigoEmpresa = 0;
    bool ativaAlcadaCompra = false; // the company checks the purchase cash of the due dates
};

struct Encerrado {
    platform::Id notaEntrada = 0; // the settlement's entry invoice, for the state-fund fee (0: none)
    bool jaEncerrado = false;     // another clerk had closed it meanwhile: unchanged, published all the same
};

// The first payment line in situation "C" of the settlement whose value exceeds the purchase cash of
// its due date (the company's daily cash and the order's own instalments of that form and date);
// none when all pass or when the company does not check the cash.
std::optional<CaixaExcedido> VerificaCaixaDisponivel(platform::db::Database &db, platform::Id idAcerto,
                                                     platform::Id codigoEmpresa, bool ativaAlcadaCompra);

// Closes the settlement (unchanged when another clerk closed it meanwhile) and publishes it with "I".
// Raises when there is no such settlement.
std::variant<Encerrado, CaixaExcedido> Encerra(platform::db::Database &db, const Encerramento &e,
                                               Publicacao &publicacao);

// The state-fund fee of the entry invoice, once: the package's calculation when the company uses the
// fee and the invoice has no fee discounted yet. Runs in the caller's transaction.
void CalculaTFSA(platform::db::Database &db, platform::Id notaEntrada, platform::Id codigoEmpresa, bool tfsaUtiliza);

// Whether a slaughter day of the settlement's lots is closed in the federal-inspection reckoning.
bool DataAbateFechada(platform::db::Database &db, platform::Id idAcerto);

// The warning when the settlement may not be reopened because of its invoices' situations (none when
// it may): the walk stops at the first invoice typed and not transmitted ("D"); an authorised,
// denied or cancelled one refuses, the last of them choosing the header; with `lista` and every
// invoice of those three situations, one line per invoice follows.
std::optional<NotasTransmitidas> VerificaNotasAutorizadas(platform::db::Database &db, platform::Id idAcerto,
                                                          bool lista = true);

// The employee rights of a database user (the exact name, trimmed, case aside).
struct Direitos {
    bool liberarAcerto = false, alterarProgramaBonus = false;
};
Direitos DireitosFuncionario(platform::db::Database &db, const QString &usuario);

struct Liberado {
    platform::Id notaEntrada = 0;
};

// Reopens the settlement and tells the service to withdraw it ("D"), unless, read again under the
// settlement's lock, one of its invoices was transmitted meanwhile. Raises when there is no such
// settlement.
std::variant<Liberado, NotasTransmitidas> Libera(platform::db::Database &db, platform::Id idAcerto,
                                                 Publicacao &publicacao);

// Its statements, for the statement check.
QString SqlCaixaDisponivel();
QString SqlNotasAutorizadas();
QString SqlDataAbateFechada();

} // namespace encerramento_acerto
