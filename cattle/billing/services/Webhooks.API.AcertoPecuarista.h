#pragma once
// TAcertoPecuarista: the rancher settlement as the JSON document "AcertoPecuarista" of the
// webhook service ("MorlentaWebhooks"): the settlement's header, its payment lines and its
// fiscal documents with their items, read through the connection it is given (the closing's
// own, so a closing not yet committed is seen) and posted through TConexao. Lives for one call.
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform::db {
class Database;
class Dataset;
class Query;
} // namespace platform::db

class TAcertoPecuarista {
public:
    // On the library's connection, or on the given one.
    TAcertoPecuarista();
    explicit TAcertoPecuarista(platform::db::Database &db);
    ~TAcertoPecuarista();
    TAcertoPecuarista(const TAcertoPecuarista &) = delete;
    TAcertoPecuarista &operator=(const TAcertoPecuarista &) = delete;

    // The settlement's header, its payment lines, its documents and one document's items.
    std::unique_ptr<platform::db::Query> TDadosAcerto;
    std::unique_ptr<platform::db::Query> TFormaPagamentoAcerto;
    std::unique_ptr<platform::db::Query> TDocumentoAcerto;
    std::unique_ptr<platform::db::Query> TItemDocumentoAcerto;

    // Builds the document of the settlement and posts it; "OK" when the service accepted it,
    // otherwise the reason (never raises). With the resource not enabled nothing is read or sent
    // and the result is "OK".
    QString Post_AcertoPecuarista(const QString &AId_Acerto, const QString &AOperacao, const QString &AJsonRetorno);

    // The document of the settlement, as it is posted (raises what goes wrong).
    nlohmann::ordered_json Documento(const QString &AId_Acerto, const QString &AOperacao);

    // The current record of a dataset as a JSON object: keys are the column names in lower case,
    // in column order; numbers (0 for null), texts ("" for null), dates "yyyy-mm-dd hh:nn:ss"
    // (null for null).
    static nlohmann::ordered_json ObjetoDoRegistro(const platform::db::Dataset &registro);

    static QString SqlDadosAcerto();
    static QString SqlFormaPagamentoAcerto();
    static QString SqlDocumentoAcerto();
    static QString SqlItemDocumentoAcerto();
};

// The names under which the document is configured.
inline constexpr const char *kApiWebhooks = "MorlentaWebhooks";
inline constexpr const char *kRecursoAcertoPecuarista = "AcertoPecuarista";
