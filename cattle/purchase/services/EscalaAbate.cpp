/*
 * Maintains the slaughter lots of a day: creates the lot of a purchase order, deletes a lot, or
 * moves one within its line. The three actions share LeEstado, which gathers the day's closing
 * setting, weighed carcasses and export history into an Estado whose own predicates say whether
 * the day is blocked. LancaLote and ExcluiLote lock the order or the lot, check in separate
 * statements and then write, so they need a transaction that stays open across these steps.
 * Refusals come back as Recusa values, whereas a purchase order that is not found raises an
 * exception.
 */
#include "EscalaAbate.h"

#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Id;
using platform::db::Database;

namespace escala_abate {

namespace {

// max over no rows still returns one row holding null, which coalesce turns into 0, so a company
// without parameters counts as having the setting off. Several rows reduce to the highest value.
constexpr platform::TextConstant kFechamentoEscala =
    uR"SQL(SELECT /*PRG# 3359*/ coalesce(max(fechamento_escala_abate), 0) AS fechamento
  FROM zorva_pec.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";

// "abatidos": the carcasses weighed on the lots of that day of the company's orders, any line.
constexpr platform::TextConstant kAbatidos = uR"SQL(SELECT /*PRG# 3359*/ count(*) AS abatidos
  FROM zorva_pec.carcaca_pesagem c
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE l.data >= :DATA AND l.data < :DATA + interval '1 day'
   AND o.codigo_empresa = :CODIGO_EMPRESA)SQL";

// Probed before kExportada because PostgreSQL rejects a statement that names a missing table, and
// that error would also abort the caller's transaction.
constexpr platform::TextConstant kUsuarioInac = uR"SQL(SELECT /*PRG# 3359*/ count(*) AS usuarios
  FROM zorva.all_users
 WHERE username = 'INAC')SQL";

// The range includes its start and excludes its end: with :DATA at midnight of day 10, an export
// stamped 23:59 on day 10 counts and one stamped 00:00 on day 11 does not. A plain equality would
// miss rows that carry a time of day.
constexpr platform::TextConstant kExportada = uR"SQL(SELECT /*PRG# 3359*/ count(*) AS exportacoes
  FROM inac.historico_exportacao_escala
 WHERE data_abate >= :DATA AND data_abate < :DATA + interval '1 day'
   AND codigo_empresa = :CODIGO_EMPRESA)SQL";

// The order, locked until the action ends: two buyers making its first lot take turns. What is
// checked is read by the next statement, which sees what a buyer the lock waited for wrote.
constexpr platform::TextConstant kBloqueiaOrdem = uR"SQL(SELECT /*PRG# 3359*/ o.id_ordem_compra_gado
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   FOR UPDATE OF o)SQL";

// Both answers come from one statement and so from one view of the data. The inner join makes a
// receipt count once it has an item; a receipt header alone does not mark the order as received.
constexpr platform::TextConstant kVerificaOrdem = uR"SQL(SELECT /*PRG# 3359*/
       EXISTS (SELECT FROM zorva_pec.recebimento_gado r
                 JOIN zorva_pec.item_recebimento_gado i ON i.id_recebimento_gado = r.id_recebimento_gado
                WHERE r.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO) AS recebida,
       EXISTS (SELECT FROM zorva_pec.lote_abate l
                WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO) AS tem_lote)SQL";

// The day's next sequence on the line: the highest stored + 1 through the one numbering routine,
// keyed by the day, the company and the line, so that two lots made at once get two numbers.
constexpr platform::TextConstant kProximaSequencia = uR"SQL(SELECT /*PRG# 3359*/ zorva.proximo_numero(
         'SEQUENCIA_LOTE_ABATE',
         (SELECT max(l.sequencia)
            FROM zorva_pec.lote_abate l
            JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
           WHERE l.data >= :DATA AND l.data < :DATA + interval '1 day'
             AND o.codigo_empresa = :CODIGO_EMPRESA
             AND o.id_linha_producao = :ID_LINHA_PRODUCAO)::bigint,
         1,
         VARIADIC ARRAY[to_char(:DATA, 'YYYY-MM-DD'), CAST(:CODIGO_EMPRESA AS text),
                        CAST(:ID_LINHA_PRODUCAO AS text)]) AS sequencia)SQL";

// No company or line is stored with the lot. The queries above reach them through the order, so
// changing an order's line also changes the line its lot is counted under.
constexpr platform::TextConstant kInsereLote = uR"SQL(INSERT /*PRG# 3359*/ INTO zorva_pec.lote_abate
       (id_lote_abate, sequencia, data, id_ordem_compra_gado)
VALUES (nextval('zorva_pec.sq_lote_abate'), :SEQUENCIA, :DATA, :ID_ORDEM_COMPRA_GADO)
RETURNING id_lote_abate)SQL";

// The lot, locked until the action ends (a pen allocated to it waits for the lock); its pens are
// counted by the next statement, which sees a pen committed while the lock waited.
constexpr platform::TextConstant kBloqueiaLote = uR"SQL(SELECT /*PRG# 3359*/ l.id_lote_abate
  FROM zorva_pec.lote_abate l
 WHERE l.id_lote_abate = :ID_LOTE_ABATE
   FOR UPDATE OF l)SQL";

constexpr platform::TextConstant kCurrais = uR"SQL(SELECT /*PRG# 3359*/ count(*) AS currais
  FROM zorva_pec.lote_abate_curral c
 WHERE c.id_lote_abate = :ID_LOTE_ABATE)SQL";

constexpr platform::TextConstant kExcluiLote =
    u"DELETE /*PRG# 3359*/ FROM zorva_pec.lote_abate WHERE id_lote_abate = :OLD_ID_LOTE_ABATE";

// Written as a SELECT, but run for what the database function does to the schedule and not for a
// value.
constexpr platform::TextConstant kRetardaAbate = uR"SQL(SELECT /*PRG# 3359*/ zorva_pec.pkg_lote_abate__retarda_abate(
         :ID_LOTE_ABATE, :DATA, :CODIGO_EMPRESA, :ID_LINHA_PRODUCAO))SQL";

constexpr platform::TextConstant kAdiantaAbate = uR"SQL(SELECT /*PRG# 3359*/ zorva_pec.pkg_lote_abate__adianta_abate(
         :ID_LOTE_ABATE, :DATA, :CODIGO_EMPRESA, :ID_LINHA_PRODUCAO))SQL";

} // namespace

ZORVA_SQL_UNIT({"kFechamentoEscala", kFechamentoEscala}, {"kAbatidos", kAbatidos}, {"kUsuarioInac", kUsuarioInac},
               {"kExportada", kExportada}, {"kBloqueiaOrdem", kBloqueiaOrdem}, {"kVerificaOrdem", kVerificaOrdem},
               {"kProximaSequencia", kProximaSequencia}, {"kInsereLote", kInsereLote}, {"kBloqueiaLote", kBloqueiaLote},
               {"kCurrais", kCurrais}, {"kExcluiLote", kExcluiLote}, {"kRetardaAbate", kRetardaAbate},
               {"kAdiantaAbate", kAdiantaAbate});

bool FechamentoEscala(Database &db, qint64 codigoEmpresa)
{
    // Just the value 1 turns the setting on; any other number reads as off.
    return platform::db::selectValue(db, kFechamentoEscala, {{"CODIGO_EMPRESA", codigoEmpresa}}).toInt() == 1;
}

// Takes no lock, so the values describe the moment they are read. Each action calls this again
// instead of accepting an Estado that its caller read earlier.
Estado LeEstado(Database &db, const Dia &dia)
{
    // exportada is assigned only when the INAC user exists; otherwise it keeps the default that
    // Estado gives it.
    Estado e;
    e.fechamentoEscala = FechamentoEscala(db, dia.codigoEmpresa);
    e.abatidos = platform::db::selectValue(
                     db, kAbatidos, {{"DATA", platform::makeDateTime(dia.data)}, {"CODIGO_EMPRESA", dia.codigoEmpresa}})
                     .toLongLong();
    e.usuarioInac = platform::db::selectValue(db, kUsuarioInac).toLongLong() > 0;
    // The export table is read only where the institute's user exists.
    if (e.usuarioInac)
        e.exportada =
            platform::db::selectValue(
                db, kExportada, {{"DATA", platform::makeDateTime(dia.data)}, {"CODIGO_EMPRESA", dia.codigoEmpresa}})
                .toLongLong() > 0;
    return e;
}

// It can be asked on its own, but the answer holds until the write only when the order is already
// locked, as LancaLote does. An order that is both received and has a lot reports OrdemRecebida,
// the first test.
std::optional<Recusa> VerificaLancamento(Database &db, Id idOrdemCompra)
{
    const platform::db::Row r = platform::db::selectRow(db, kVerificaOrdem, {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra}});
    if (r["RECEBIDA"].asBoolean())
        return Recusa::OrdemRecebida;
    if (r["TEM_LOTE"].asBoolean())
        return Recusa::LoteExistente;
    return std::nullopt;
}

std::variant<NovoLote, Recusa> LancaLote(Database &db, Id idOrdemCompra, const Dia &dia)
{
    // The lock must come before the check. If buyers A and B both plan the same order, B waits
    // here until A commits; B's check then finds A's lot and returns LoteExistente instead of
    // adding a second one.
    if (!platform::db::rowExists(db, kBloqueiaOrdem, {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra}}))
        throw platform::Exception(QStringLiteral("Ordem de compra %1 não encontrada.").arg(idOrdemCompra));
    if (const auto recusa = VerificaLancamento(db, idOrdemCompra))
        return *recusa;
    if (LeEstado(db, dia).bloqueadaPelaExportacao())
        return Recusa::EscalaExportada;
    NovoLote n;
    // The number is drawn after all the refusals, so a refused attempt does not use one up. If the
    // highest sequence stored for that day, company and line is 7, the new lot gets 8; on a day
    // without lots the subquery passes null.
    n.sequencia = platform::db::selectValue(db, kProximaSequencia,
                                            {{"DATA", platform::makeDateTime(dia.data)},
                                             {"CODIGO_EMPRESA", dia.codigoEmpresa},
                                             {"ID_LINHA_PRODUCAO", dia.linha}})
                      .toLongLong();
    // Uses the same day as the numbering above, so the next lot's max(sequencia) takes this one
    // into account.
    n.idLoteAbate = platform::db::selectValue(db, kInsereLote,
                                              {{"SEQUENCIA", n.sequencia},
                                               {"DATA", platform::makeDateTime(dia.data)},
                                               {"ID_ORDEM_COMPRA_GADO", idOrdemCompra}})
                        .toLongLong();
    return n;
}

// There are two negative answers: a Recusa gives the reason why the lot stays, while false means
// that the delete did not remove exactly one row.
std::variant<bool, Recusa> ExcluiLote(Database &db, Id idLoteAbate, const Dia &dia)
{
    // A lot that someone else has already deleted gives no row to lock, so the second of two
    // clerks deleting the same lot is told that it is no longer in the schedule.
    if (!platform::db::rowExists(db, kBloqueiaLote, {{"ID_LOTE_ABATE", idLoteAbate}}))
        return Recusa::LoteForaDaEscala;
    if (platform::db::selectValue(db, kCurrais, {{"ID_LOTE_ABATE", idLoteAbate}}).toLongLong() > 0)
        return Recusa::LoteComCurrais;
    // The day comes from the caller and is not compared with the lot's own date, so dia must be
    // the day the lot is planned for.
    if (LeEstado(db, dia).bloqueadaPelaExportacao())
        return Recusa::EscalaExportada;
    return platform::db::executeSql(db, kExcluiLote, {{"OLD_ID_LOTE_ABATE", idLoteAbate}}) == 1;
}

// A day that is both exported and closed reports EscalaExportada, as that test comes first. A
// movimento other than Retarda runs kAdiantaAbate, so a new value in the enumeration would need a
// case of its own.
std::optional<Recusa> Movimenta(Database &db, Id idLoteAbate, const Dia &dia, Movimento movimento)
{
    const Estado e = LeEstado(db, dia);
    if (e.bloqueadaPelaExportacao())
        return Recusa::EscalaExportada;
    if (!e.movimentaPeloFechamento())
        return Recusa::EscalaFechada;
    // The package locks the day's lots of the line and refuses a lot that is not among them.
    platform::db::selectValue(db, movimento == Movimento::Retarda ? kRetardaAbate : kAdiantaAbate,
                              {{"ID_LOTE_ABATE", idLoteAbate},
                               {"DATA", platform::makeDateTime(dia.data)},
                               {"CODIGO_EMPRESA", dia.codigoEmpresa},
                               {"ID_LINHA_PRODUCAO", dia.linha}});
    // Getting here means the call raised no error; the value it returned is not examined.
    return std::nullopt;
}

} // namespace escala_abate
