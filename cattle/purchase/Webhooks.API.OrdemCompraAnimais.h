#pragma once
// TOrdemCompraAnimais: the approval document "OrdemCompraAnimais" of a purchase order (its
// header, payment forms and items) posted to the webhook service "MorlentaWebhooks" through the
// REST/JSON client, which logs every call. Made for one send and freed after it.
#include <QObject>
#include <QString>

namespace platform::db {
class Query;
}

class TOrdemCompraAnimais : public QObject {
    Q_OBJECT
public:
    explicit TOrdemCompraAnimais(QObject *AOwner = nullptr);
    ~TOrdemCompraAnimais() override;

    // The order, its payment forms and its items, each with the order id.
    platform::db::Query *TDadosOrdemCompraAnimais;
    platform::db::Query *TFormaPagamentoOrdemCompraAnimais;
    platform::db::Query *TItemOrdemCompraAnimal;

    // Sends the document of the order (its number as text) for the operation "I" (approved) or
    // "D" (approval withdrawn). "OK" when sent, or when the resource is switched off; otherwise
    // the error text. `AJsonRetorno` is the reply mode of the client ("N": status only).
    QString Post_OrdemCompraAnimais(const QString &AId_OrdemCompraAnimais, const QString &AOperacao,
                                    const QString &AJsonRetorno);

    static QString SqlDados();
    static QString SqlFormaPagamento();
    static QString SqlItens();
};

extern TOrdemCompraAnimais *OrdemCompraAnimais;
