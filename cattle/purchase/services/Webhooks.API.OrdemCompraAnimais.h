#pragma once
// TOrdemCompraAnimais: the approval document "OrdemCompraAnimais" of a purchase order (its
// header, payment forms and items) posted to the webhook service "MorlentaWebhooks" through the
// REST/JSON client, which logs every call. Made for one send and freed after it.
#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>

namespace platform::db {
class Database;
class Query;
} // namespace platform::db

// The names under which the document is configured.
inline constexpr const char *kRecursoOrdemCompraAnimais = "OrdemCompraAnimais";

class TOrdemCompraAnimais : public QObject {
    Q_OBJECT
public:
    // Its queries on the library's connection, or on the given one.
    explicit TOrdemCompraAnimais(QObject *AOwner = nullptr);
    explicit TOrdemCompraAnimais(platform::db::Database &db, QObject *AOwner = nullptr);
    ~TOrdemCompraAnimais() override;

    // The order, its payment forms and its items, each with the order id.
    platform::db::Query *TDadosOrdemCompraAnimais;
    platform::db::Query *TFormaPagamentoOrdemCompraAnimais;
    platform::db::Query *TItemOrdemCompraAnimal;

    // The document of the order (its number as text) for the operation "I" (approved) or "D"
    // (approval withdrawn), as it stands on the queries' connection; raises when the order is
    // not found or its queries fail.
    nlohmann::ordered_json Documento(const QString &AId_OrdemCompraAnimais, const QString &AOperacao);

    // Sends the document of the order (its number as text) for the operation "I" (approved) or
    // "D" (approval withdrawn). "OK" when the service accepted it, or when the resource is
    // switched off; otherwise the error text. `AJsonRetorno` is the reply mode of the client ("N":
    // status only).
    QString Post_OrdemCompraAnimais(const QString &AId_OrdemCompraAnimais, const QString &AOperacao,
                                    const QString &AJsonRetorno);

    static QString SqlDados();
    static QString SqlFormaPagamento();
    static QString SqlItens();
};

extern TOrdemCompraAnimais *OrdemCompraAnimais;
