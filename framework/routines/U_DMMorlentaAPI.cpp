#include "U_DMMorlentaAPI.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"

namespace {

constexpr platform::TextConstant kInsereLog = uR"SQL(SELECT zorva_mat.pkg_integracao_log__inserir_log(
         CAST(:p_id_integracao_recurso AS numeric),
         CAST(:p_identificador AS text),
         CAST(:p_chave AS text),
         CAST(:p_situacao AS text),
         CAST(:p_jsonenvio AS text),
         CAST(:p_jsonretorno AS text),
         CAST(:p_mensagemretorno AS text),
         CAST(:p_resolve_pendencia AS numeric),
         CAST(:p_id_morlentaapi_contingencia AS numeric)))SQL";

} // namespace

ZORVA_SQL_UNIT({"kInsereLog", kInsereLog});

QString TDMMorlentaAPI::SqlInsereLog()
{
    return kInsereLog;
}

TDMMorlentaAPI::TDMMorlentaAPI(platform::db::Database &db)
    : Q_InsereLog(std::make_unique<platform::db::Query>(nullptr, db))
{
    Q_InsereLog->setObjectName(QStringLiteral("Q_InsereLog"));
    Q_InsereLog->setSql(QString(kInsereLog));
}

TDMMorlentaAPI::~TDMMorlentaAPI() = default;
