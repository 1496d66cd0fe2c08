#pragma once
// TDMMorlentaAPI: the data module of the farm-monitoring client, with no behaviour of its own. It
// holds the query that writes one row of the integration log through the database's log package
// (zorva_mat.pkg_integracao_log__inserir_log), every value bound. Its client creates it with no
// owner on the connection it works on and frees it with itself; outside a transaction each row
// commits as it is written.
#include "core/Id.h"

#include <QString>
#include <memory>

namespace platform::db {
class Database;
class Query;
} // namespace platform::db

class TDMMorlentaAPI {
public:
    // On `db` (the library's Database1, or the connection of a sender of its own).
    explicit TDMMorlentaAPI(platform::db::Database &db);
    ~TDMMorlentaAPI();
    TDMMorlentaAPI(const TDMMorlentaAPI &) = delete;
    TDMMorlentaAPI &operator=(const TDMMorlentaAPI &) = delete;

    // The log package's call with its nine parameters in order: p_id_integracao_recurso,
    // p_identificador, p_chave, p_situacao, p_jsonenvio, p_jsonretorno, p_mensagemretorno,
    // p_resolve_pendencia, p_id_morlentaapi_contingencia.
    std::unique_ptr<platform::db::Query> Q_InsereLog;

    // The registered text of Q_InsereLog.
    static QString SqlInsereLog();
};
