#pragma once
// The settlement e-mail to the rancher as the ERP's notification queue holds it: the process-8
// template filled with the report's values (subject and body), the sender (the process's default,
// else the company's purchasing address) and the rancher's addresses checked, and the
// notification written with all its attachments in the caller's transaction, so the outside
// sender never finds a notification without its files. Nothing is sent from here.
#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace platform::db {
class Database;
}

namespace notificacao_acerto {

// The process's template (Q_ParametrosEmail).
struct Modelo {
    qint64 idProcesso = 0;
    QString remetente; // the process's default sender
    QString assunto, nome, mensagem;
};
std::optional<Modelo> LeModelo(platform::db::Database &db);

// What the first row of the report's main query gives the e-mail.
struct ValoresRelatorio {
    QString dataAbate, nomeFantasiaEmpresa, cidadeEmpresa, ufEmpresa, pecuarista, emailComprador, emailPecuarista;
};

struct Composta {
    QString remetente, destinatario, assunto, mensagem;
};
enum class Recusa { SemRemetente, SemDestinatario };
// Subject and body with their placeholders replaced, sender and recipients; a refusal when one
// of the two is missing.
std::variant<Composta, Recusa> Compoe(const Modelo &modelo, const ValoresRelatorio &valores);

struct Anexo {
    QString nomeArquivo; // as written, without folder
    QByteArray conteudo;
};
struct Notificacao {
    qint64 idProcesso = 0;
    qint64 codigoEmpresa = 0;
    Composta texto;
    std::vector<Anexo> anexos;
};
// Writes the notification (table "ZORVA_PEC.LOTE_ABATE", key 0, not sent) and its attachments in
// the caller's transaction and never commits; the notification's id.
qint64 Enfileira(platform::db::Database &db, const Notificacao &n);

QString SqlParametrosEmail();

} // namespace notificacao_acerto
