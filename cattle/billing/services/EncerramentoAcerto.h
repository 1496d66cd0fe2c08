#pragma once
// Closing and reopening a settlement. Closing sets its ENCERRADO from 0 to 1 after the purchase-cash
// check of its payment lines and publishes it ("I"); reopening sets it back to 0, clears the
// internal-use mark of its entry invoice and tells the service to withdraw it ("D"), unless one of
// its invoices was transmitted. Both read the settlement under its row lock first, in the caller's
// transaction, and never commit.
//
// The publication is the caller's `Publicacao`, inside that transaction: the window's writes the
// settlement's document to be sent after the commit (`PublicacaoWebhook`, a row of
// ZORVA.ENVIO_EXTERNO), and the service's answer then decides, as when the call was made inside the
// action (`Desfecho`): a closing the service refuses is undone, and a reopening takes effect only
// when the service accepts it. Until the answer comes the settlement stays closed, shown as
// "closing pending" or "reopening pending" at the service, and no other closing or reopening of it
// is taken. The state-fund fee of the invoice follows a closing once it is final: after the commit
// when nothing is sent, when the service accepts it otherwise.
//
// The window runs the steps that ask the clerk (the outside ERP's withdrawal, the login, the
// confirmation) and shows the refusals' texts.
#include "EnvioExterno.h"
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

// The webhook resource of the settlement's document.
inline constexpr const char *kRecurso = "AcertoPecuarista";

// Publishes the settlement with an operation ("I" closed, "D" reopened) in the caller's
// transaction, with what the answer's outcome needs (`contexto`, JSON, never sent). The document to send after
// the commit, or 0 when there is no service to tell (the change is then made in full now). Raises
// when the document cannot be made, which ends the caller's transaction.
struct Documento {
    platform::Id idAcerto = 0;
    platform::Id empresa = 0; // the order's company, the row's
    QString operacao;
    QString contexto;
};
struct Publicacao {
    virtual ~Publicacao() = default;
    virtual qint64 publica(const Documento &documento) = 0;
};

// The window's publication: when the webhook resource is configured, the settlement's document as
// it stands in the transaction, written to be sent after the commit.
class PublicacaoWebhook : public Publicacao {
public:
    explicit PublicacaoWebhook(platform::db::Database &db) : m_db(db) {}
    qint64 publica(const Documento &documento) override;

private:
    platform::db::Database &m_db;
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

// The settlement's last closing or reopening still waits for the service's answer.
struct PendenteNoServico {
    QString operacao; // "I" closing, "D" reopening
};
QString Texto(const PendenteNoServico &recusa);

struct Encerramento {
    platform::Id idAcerto = 0, codigoEmpresa = 0;
    bool ativaAlcadaCompra = false; // the company checks the purchase cash of the due dates
    bool tfsaUtiliza = false;       // the company uses the state-fund fee
};

struct Encerrado {
    platform::Id notaEntrada = 0; // the settlement's entry invoice, for the state-fund fee (0: none)
    bool jaEncerrado = false;     // another clerk had closed it meanwhile: unchanged, published all the same
    qint64 idEnvio = 0;           // the document to send after the commit (0: none)
};

// The first payment line in situation "C" of the settlement whose value exceeds the purchase cash of
// its due date (the company's daily cash and the order's own instalments of that form and date);
// none when all pass or when the company does not check the cash.
std::optional<CaixaExcedido> VerificaCaixaDisponivel(platform::db::Database &db, platform::Id idAcerto,
                                                     platform::Id codigoEmpresa, bool ativaAlcadaCompra);

// Closes the settlement (unchanged when another clerk closed it meanwhile) and publishes it with "I".
// Raises when there is no such settlement.
std::variant<Encerrado, CaixaExcedido, PendenteNoServico> Encerra(platform::db::Database &db, const Encerramento &e,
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
    qint64 idEnvio = 0; // the withdrawal to send after the commit; the settlement stays closed until the yes
};

// Reopens the settlement and tells the service to withdraw it ("D"), unless, read again under the
// settlement's lock, one of its invoices was transmitted meanwhile or its last document still waits
// for an answer. Raises when there is no such settlement.
std::variant<Liberado, NotasTransmitidas, PendenteNoServico> Libera(platform::db::Database &db, platform::Id idAcerto,
                                                                    Publicacao &publicacao);

// The settlement's last closing or reopening when it still waits for the service (the window asks
// before its questions; the service asks again under the lock).
std::optional<PendenteNoServico> Pendente(platform::db::Database &db, platform::Id idAcerto);

// What the settlement does when the service answers its document (run by the sender in the
// answer's transaction): a refused closing is undone, an accepted one gets its state-fund fee, an
// accepted reopening is made.
void Desfecho(platform::db::Database &db, const envio_externo::Envio &envio, bool aceito);

// The settlement's last document and its situation at the service.
std::optional<envio_externo::Envio> SituacaoNoServico(platform::db::Database &db, platform::Id idAcerto);
// The words the clerk reads for it ("Encerramento pendente no serviço de integração", ...).
QString TextoSituacao(const envio_externo::Envio &envio);
// The refusal of the service, or of the document, as the clerk reads it.
QString TextoErroWebhook(const QString &motivo);

// Its statements, for the statement check.
QString SqlCaixaDisponivel();
QString SqlNotasAutorizadas();
QString SqlDataAbateFechada();

} // namespace encerramento_acerto
