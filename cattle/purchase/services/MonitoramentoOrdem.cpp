/*
 * Reads and stores the monitoring requests of purchase orders in `ordem_compra_monitoramento`.
 * Before a request, `VerificaNova` checks the property's CAR number and its pending requests. The
 * service's answer then goes to `GravaNova`, which inserts a row, or to `GravaConsulta`, which
 * locks the existing row, updates its request columns and, once the request is answered, its
 * result columns and the order's TAC number. Both bind the result through `BindResultado`, so the
 * insert and the result update take the same parameter names. Nothing here commits, so the row
 * lock and the writes last as the caller's transaction does.
 */
#include "MonitoramentoOrdem.h"

#include "core/DateTime.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Id;
using platform::db::Database;

namespace monitoramento_ordem {

namespace {

// The caller fills key 25 of `clausula_in` with the order's properties before opening this query;
// with no rows there, only requests tied to the order itself come back. A request of another order
// for the same property stays out, because the second branch takes only rows without an order. The
// LEFT JOINs keep a request whose property or rancher is not found. A null property parameter
// makes its comparison fall to ELSE, so the flag is 0, not null.
constexpr platform::TextConstant kSolicitacoes = uR"SQL(SELECT /*PRG# 3362*/ m.id_ordem_compra_monitoramento,
       m.id_ordem_compra_gado, m.id_propriedade_rural, m.id_solicitacao, m.data_solicitacao, m.usuario_solicitacao,
       m.situacao_solicitacao,
       CASE m.situacao_solicitacao WHEN 0 THEN 'Em Aberto' WHEN 1 THEN 'Em Análise' WHEN 2 THEN 'Respondida'
                                   WHEN 3 THEN 'Dados Insuficientes' END AS descricao_situacao_solicitacao,
       m.mensagem, m.id_monitoramento, m.data_conclusao, m.situacao_monitoramento,
       CASE m.situacao_monitoramento WHEN 0 THEN 'Em Aberto' WHEN 1 THEN 'Liberado' WHEN 2 THEN 'Alerta'
                                     WHEN 3 THEN 'Bloqueado' END AS descricao_situacao_monitoramento,
       p.descricao AS propriedade_rural, e.nome AS pecuarista,
       CASE WHEN m.id_propriedade_rural = :ID_PROPRIEDADE_RURAL THEN 1 ELSE 0 END AS propriedade_principal,
       CASE WHEN m.id_propriedade_rural = :ID_PROPRIEDADE_RURAL_RECEB THEN 1 ELSE 0 END AS propriedade_recebimento
  FROM zorva_pec.ordem_compra_monitoramento m
  LEFT JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = m.id_propriedade_rural
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = p.id_entidade
 WHERE m.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
    OR (m.id_ordem_compra_gado IS NULL
        AND m.id_propriedade_rural IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 25))
 ORDER BY m.id_ordem_compra_monitoramento DESC)SQL";

// The filter is the monitoring number alone, so rows of different orders and properties come
// together when they share it, the highest key first. A situation outside 0 to 3 gives a null
// description.
constexpr platform::TextConstant kMonitoramento = uR"SQL(SELECT /*PRG# 3362*/ m.id_ordem_compra_monitoramento,
       m.id_monitoramento, m.data_conclusao,
       CASE m.situacao_monitoramento WHEN 0 THEN 'Em Aberto' WHEN 1 THEN 'Liberado' WHEN 2 THEN 'Alerta'
                                     WHEN 3 THEN 'Bloqueado' END AS descricao_situacao_monitoramento,
       m.bioma, m.latitude, m.longitude, m.coordenadas_alteradas, m.parecer, m.tipo_monitoramento,
       m.data_monitoramento, m.anotacoes, m.status, m.latitude_decimal, m.longitude_decimal, m.id_smba,
       m.comercializacao, m.data_cadastro_partida, m.usuario_alteracao_pertida, m.blockchainhash,
       m.analise_cartografica_compl, m.analise_cartografica_parecer, m.link_pdf_resultado
  FROM zorva_pec.ordem_compra_monitoramento m
 WHERE m.id_monitoramento = :ID_MONITORAMENTO
 ORDER BY m.id_ordem_compra_monitoramento DESC)SQL";

constexpr platform::TextConstant kNumeroCar =
    u"SELECT /*PRG# 3362*/ numero_car FROM zorva_pec.propriedade_rural WHERE id_propriedade_rural = :ID_PROPRIEDADE_RURAL";

// Pending means without a monitoring number; the request's situation is not looked at, so a row
// with situation 3 and no number counts as much as one with situation 0. Requests made outside an
// order count too, while those of another order do not.
constexpr platform::TextConstant kPendente = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS pendentes
  FROM zorva_pec.ordem_compra_monitoramento m
 WHERE m.id_propriedade_rural = :ID_PROPRIEDADE_RURAL
   AND (m.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO OR m.id_ordem_compra_gado IS NULL)
   AND m.id_monitoramento IS NULL)SQL";

// The result's details, as the service gave them (one list for the insert and the update).
#define ZORVA_DETALHES(X)                                                                                              \
    X(BIOMA, bioma)                                                                                                    \
    X(LATITUDE, latitude)                                                                                              \
    X(LONGITUDE, longitude) X(COORDENADAS_ALTERADAS, coordenadas_alteradas) X(PARECER, parecer)                        \
        X(TIPO_MONITORAMENTO, tipo_monitoramento) X(ANOTACOES, anotacoes) X(STATUS, status)                            \
            X(LATITUDE_DECIMAL, latitudeDecimal) X(LONGITUDE_DECIMAL, longitudeDecimal) X(ID_SMBA, id_smba)            \
                X(COMERCIALIZACAO, nao_teve_comercializacao) X(USUARIO_ALTERACAO_PERTIDA, user_alteracao_partida)      \
                    X(BLOCKCHAINHASH, blockChainHash) X(ANALISE_CARTOGRAFICA_COMPL, analise_cartografica_complemento)  \
                        X(ANALISE_CARTOGRAFICA_PARECER, analise_cartografica_parecer) X(LINK_PDF_RESULTADO, pdf)

// The key, the time and the user come from the database: `localtimestamp(0)` has no fraction of a
// second and `session_user` is the login user. The other values are parameters named as their
// columns. `BindResultado` binds by those names, so each column listed in `ZORVA_DETALHES` needs
// its parameter both here and in `kAlteraResultado`.
constexpr platform::TextConstant kInsere = uR"SQL(INSERT /*PRG# 3362*/ INTO zorva_pec.ordem_compra_monitoramento (
       id_ordem_compra_monitoramento, id_ordem_compra_gado, id_propriedade_rural, id_solicitacao, data_solicitacao,
       usuario_solicitacao, situacao_solicitacao, mensagem, id_monitoramento, data_conclusao, situacao_monitoramento,
       data_monitoramento, data_cadastro_partida, bioma, latitude, longitude, coordenadas_alteradas, parecer,
       tipo_monitoramento, anotacoes, status, latitude_decimal, longitude_decimal, id_smba, comercializacao,
       usuario_alteracao_pertida, blockchainhash, analise_cartografica_compl, analise_cartografica_parecer,
       link_pdf_resultado)
VALUES (nextval('zorva_pec.sq_ordem_compra_monitoramento'), :ID_ORDEM_COMPRA_GADO, :ID_PROPRIEDADE_RURAL,
        :ID_SOLICITACAO, localtimestamp(0), upper(session_user), :SITUACAO_SOLICITACAO, :MENSAGEM,
        :ID_MONITORAMENTO, :DATA_CONCLUSAO, :SITUACAO_MONITORAMENTO, :DATA_MONITORAMENTO, :DATA_CADASTRO_PARTIDA,
        :BIOMA, :LATITUDE, :LONGITUDE, :COORDENADAS_ALTERADAS, :PARECER, :TIPO_MONITORAMENTO, :ANOTACOES, :STATUS,
        :LATITUDE_DECIMAL, :LONGITUDE_DECIMAL, :ID_SMBA, :COMERCIALIZACAO, :USUARIO_ALTERACAO_PERTIDA,
        :BLOCKCHAINHASH, :ANALISE_CARTOGRAFICA_COMPL, :ANALISE_CARTOGRAFICA_PARECER, :LINK_PDF_RESULTADO))SQL";

// Locks the request's row until the transaction ends, so a second answer for the same row waits
// here instead of mixing its updates with the first one's.
constexpr platform::TextConstant kBloqueia = uR"SQL(SELECT /*PRG# 3362*/ m.id_ordem_compra_monitoramento
  FROM zorva_pec.ordem_compra_monitoramento m
 WHERE m.id_ordem_compra_monitoramento = :ID_ORDEM_COMPRA_MONITORAMENTO
   FOR UPDATE OF m)SQL";

// The request's situation and message (a request outside an order takes the order).
constexpr platform::TextConstant kAlteraSolicitacao = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.ordem_compra_monitoramento
   SET situacao_solicitacao = :SITUACAO_SOLICITACAO,
       id_solicitacao = :ID_SOLICITACAO,
       mensagem = :MENSAGEM,
       id_ordem_compra_gado = coalesce(id_ordem_compra_gado, :ID_ORDEM_COMPRA_GADO)
 WHERE id_ordem_compra_monitoramento = :ID_ORDEM_COMPRA_MONITORAMENTO)SQL";

// Replaces the whole result at once: a date or situation that the answer lacks becomes null, even
// where the row had a value. Only an answered request reaches this statement.
constexpr platform::TextConstant kAlteraResultado = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.ordem_compra_monitoramento
   SET data_conclusao = :DATA_CONCLUSAO, id_monitoramento = :ID_MONITORAMENTO,
       situacao_monitoramento = :SITUACAO_MONITORAMENTO, data_monitoramento = :DATA_MONITORAMENTO,
       data_cadastro_partida = :DATA_CADASTRO_PARTIDA, bioma = :BIOMA, latitude = :LATITUDE, longitude = :LONGITUDE,
       coordenadas_alteradas = :COORDENADAS_ALTERADAS, parecer = :PARECER, tipo_monitoramento = :TIPO_MONITORAMENTO,
       anotacoes = :ANOTACOES, status = :STATUS, latitude_decimal = :LATITUDE_DECIMAL,
       longitude_decimal = :LONGITUDE_DECIMAL, id_smba = :ID_SMBA, comercializacao = :COMERCIALIZACAO,
       usuario_alteracao_pertida = :USUARIO_ALTERACAO_PERTIDA, blockchainhash = :BLOCKCHAINHASH,
       analise_cartografica_compl = :ANALISE_CARTOGRAFICA_COMPL,
       analise_cartografica_parecer = :ANALISE_CARTOGRAFICA_PARECER, link_pdf_resultado = :LINK_PDF_RESULTADO
 WHERE id_ordem_compra_monitoramento = :ID_ORDEM_COMPRA_MONITORAMENTO)SQL";

// The order keeps two TAC numbers in separate columns; `GravaConsulta` picks this statement or the
// next by its `numero` argument, and the other column stays as it was.
constexpr platform::TextConstant kTacPrincipal = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.ordem_compra_gado
   SET numero_monitoramento_tac = :NUMERO
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
constexpr platform::TextConstant kTacRecebimento = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.ordem_compra_gado
   SET numero_monit_tac_receb = :NUMERO
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// A situation code of the service ("0" to "3"), or none.
QVariant Situacao(const QString &s)
{
    // Text that is not a number, or a number out of range, becomes null, so the column holds only
    // codes that the CASE lists of the queries describe. For example " 2 " gives 2, while "",
    // "abc" and "7" give null.
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 3 ? QVariant(v) : QVariant();
}

// An invalid date, as when the answer has none, is stored as null.
QVariant Data(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Binds the result's parameters, which have the same names in `kInsere` and `kAlteraResultado`.
// The query must have its SQL set before the call, and the parameters of the request itself are
// left to the caller.
void BindResultado(platform::db::Query &q, const TMonitoramento &m)
{
// Each pair of the list becomes one binding: `X(BIOMA, bioma)` turns into
// `q.paramByName("BIOMA").setValue(m.bioma)`. The members that need converting, the dates and the
// situation, are bound below instead.
#define ZORVA_BIND(coluna, membro) q.paramByName(QStringLiteral(#coluna)).setValue(m.membro);
    ZORVA_DETALHES(ZORVA_BIND)
#undef ZORVA_BIND
    q.paramByName(QStringLiteral("ID_MONITORAMENTO")).setValue(m.monitoramento);
    q.paramByName(QStringLiteral("DATA_CONCLUSAO")).setValue(Data(m.data_conclusao));
    q.paramByName(QStringLiteral("SITUACAO_MONITORAMENTO")).setValue(Situacao(m.status_monitoramento));
    q.paramByName(QStringLiteral("DATA_MONITORAMENTO")).setValue(Data(m.data_monitoramento));
    q.paramByName(QStringLiteral("DATA_CADASTRO_PARTIDA")).setValue(Data(m.data_cadastro_partida));
}

} // namespace

// All ten statements of the file are listed here, each under the name of its constant.
ZORVA_SQL_UNIT({"kSolicitacoes", kSolicitacoes}, {"kMonitoramento", kMonitoramento}, {"kNumeroCar", kNumeroCar},
               {"kPendente", kPendente}, {"kInsere", kInsere}, {"kBloqueia", kBloqueia},
               {"kAlteraSolicitacao", kAlteraSolicitacao}, {"kAlteraResultado", kAlteraResultado},
               {"kTacPrincipal", kTacPrincipal}, {"kTacRecebimento", kTacRecebimento});

QString SqlSolicitacoes()
{
    return kSolicitacoes;
}

QString SqlMonitoramento()
{
    return kMonitoramento;
}

// A number made only of spaces comes back empty after trimming, so `VerificaNova` treats it as no
// CAR number.
QString NumeroCar(Database &db, Id idPropriedadeRural)
{
    return platform::db::selectValue(db, kNumeroCar, {{"ID_PROPRIEDADE_RURAL", idPropriedadeRural}})
        .toString()
        .trimmed();
}

// The CAR is checked first, so a property that lacks it and also has a pending request gives
// `SemCar`. Both reads take no lock: the result holds for the moment of the question and does not
// reserve the property for the request that follows.
std::optional<Recusa> VerificaNova(Database &db, Id idOrdemCompra, Id idPropriedadeRural)
{
    if (NumeroCar(db, idPropriedadeRural).isEmpty())
        return Recusa::SemCar;
    if (platform::db::selectValue(
            db, kPendente, {{"ID_PROPRIEDADE_RURAL", idPropriedadeRural}, {"ID_ORDEM_COMPRA_GADO", idOrdemCompra}})
            .toLongLong() > 0)
        return Recusa::Pendente;
    return std::nullopt;
}

void GravaNova(Database &db, Id idOrdemCompra, Id idPropriedadeRural, const TMonitoramento &m)
{
    // A failed request comes back without an id (or "0"): nothing to keep.
    const QString id = m.idSolicitacao.trimmed();
    // The caller is not told that nothing was stored; it has to look at the answer itself to know.
    if (id.isEmpty() || id == QLatin1String("0"))
        return;
    platform::db::Query q(nullptr, db);
    q.setSql(kInsere);
    // The result is bound even for a request just made, since `kInsere` names all of its
    // parameters.
    BindResultado(q, m);
    // An order id of 0 is stored as null, which makes it a request outside an order:
    // `kSolicitacoes` then finds it by its property, and `kAlteraSolicitacao` can give it an order
    // later.
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(idOrdemCompra ? QVariant(idOrdemCompra) : QVariant());
    q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setValue(idPropriedadeRural);
    q.paramByName(QStringLiteral("ID_SOLICITACAO")).setValue(id);
    q.paramByName(QStringLiteral("SITUACAO_SOLICITACAO")).setValue(Situacao(m.status_solicitacao));
    q.paramByName(QStringLiteral("MENSAGEM")).setValue(m.smessage);
    q.execSQL();
}

void GravaConsulta(Database &db, Id idOrdemCompraMonitoramento, Id idOrdemCompra, const TMonitoramento &m,
                   NumeroTac numero)
{
    const QString id = m.idSolicitacao.trimmed();
    if (id.isEmpty() || id == QLatin1String("0"))
        return;
    // The lock comes before both updates. If the row is gone, nothing is written, neither in the
    // request nor in the order.
    if (!platform::db::rowExists(db, kBloqueia, {{"ID_ORDEM_COMPRA_MONITORAMENTO", idOrdemCompraMonitoramento}}))
        return;
    // The order is only filled in, never replaced: a row without an order consulted from order 70
    // takes 70, while a row of order 50 keeps 50.
    platform::db::executeSql(db, kAlteraSolicitacao,
                             {{"SITUACAO_SOLICITACAO", Situacao(m.status_solicitacao)},
                              {"ID_SOLICITACAO", id},
                              {"MENSAGEM", m.smessage},
                              {"ID_ORDEM_COMPRA_GADO", idOrdemCompra},
                              {"ID_ORDEM_COMPRA_MONITORAMENTO", idOrdemCompraMonitoramento}});
    // Only situation "2", answered, carries a result to store. With "0", "1" or "3" the row keeps
    // the result columns it already had, and the order its TAC number.
    if (m.status_solicitacao.trimmed() != QLatin1String("2"))
        return;
    platform::db::Query q(nullptr, db);
    q.setSql(kAlteraResultado);
    BindResultado(q, m);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO")).setValue(idOrdemCompraMonitoramento);
    q.execSQL();
    // An answer without a monitoring number leaves the order's number as it stands, instead of
    // clearing it.
    if (!m.monitoramento.trimmed().isEmpty())
        platform::db::executeSql(db, numero == NumeroTac::Principal ? kTacPrincipal : kTacRecebimento,
                                 {{"NUMERO", m.monitoramento.trimmed()}, {"ID_ORDEM_COMPRA_GADO", idOrdemCompra}});
}

} // namespace monitoramento_ordem
