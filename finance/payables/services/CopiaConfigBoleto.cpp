/*
 * Copies slip layout rows from one bank to another, for the barcode, the typed line or both. Copia
 * settles which types have rows at the origin, locks the destination bank, asks before replacing
 * its rows, then deletes and inserts. The answers come through Perguntas, so the database work
 * stays apart from how the clerk is asked. The statements share the convention that type 99 covers
 * every type, and the lock and the deletion need the caller's transaction to hold until the insert
 * is done.
 */
#include "CopiaConfigBoleto.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace copia_config_boleto {

namespace {

// 99 stands for every type.
constexpr platform::TextConstant kTemTipo = uR"SQL(SELECT /*PRG #6019 */ 1
  FROM zorva_fin.config_boleto c
 WHERE c.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
   AND c.tipo = CAST(:TIPO AS numeric))SQL";
// Locks the bank's row rather than its layout rows, since a destination with no layout yet would
// have nothing to lock.
constexpr platform::TextConstant kTravaDestino = uR"SQL(SELECT /*PRG #6019 */ b.codigo_banco
  FROM zorva_fin.banco b
 WHERE b.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
   FOR UPDATE)SQL";
constexpr platform::TextConstant kContaDestino = uR"SQL(SELECT /*PRG #6019 */ count(*)
  FROM zorva_fin.config_boleto c
 WHERE c.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
   AND (CAST(:TIPO AS numeric) = 99 OR c.tipo = CAST(:TIPO AS numeric)))SQL";
// The filter must stay the same as in kContaDestino, so that the rows the clerk was asked about
// are exactly the rows deleted.
constexpr platform::TextConstant kExcluiDestino = uR"SQL(DELETE FROM zorva_fin.config_boleto c
 WHERE c.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
   AND (CAST(:TIPO AS numeric) = 99 OR c.tipo = CAST(:TIPO AS numeric)))SQL";
// The origin's rows of the types (Q_Config) under the destination's code; the key is the table's own.
constexpr platform::TextConstant kInsere = uR"SQL(INSERT INTO zorva_fin.config_boleto (codigo_banco, ordem, nome_campo,
       posicao, tamanho, descricao, tipo)
SELECT /*PRG #6019 */ CAST(:DESTINO AS numeric), c.ordem, c.nome_campo, c.posicao, c.tamanho, c.descricao, c.tipo
  FROM zorva_fin.config_boleto c
 WHERE c.codigo_banco = CAST(:ORIGEM AS numeric)
   AND (CAST(:TIPO AS numeric) = 99 OR c.tipo = CAST(:TIPO AS numeric))
 ORDER BY c.tipo, c.ordem)SQL";

} // namespace

QString SqlTemTipo()
{
    return kTemTipo;
}
QString SqlContaDestino()
{
    return kContaDestino;
}
QString SqlExcluiDestino()
{
    return kExcluiDestino;
}
QString SqlInsere()
{
    return kInsere;
}
QString SqlTravaDestino()
{
    return kTravaDestino;
}

std::variant<Resultado, Recusa> Copia(platform::db::Database &db, const Entrada &e, Perguntas &p)
{
    using namespace platform::db;
    // 1.
    if (e.destino.trimmed() == QString::number(e.origem))
        return Recusa::MesmoBanco;
    Resultado r{e.codigoBarras, e.linhaDigitavel, 0};
    // 2.-3.
    for (const int tipo : {0, 1}) {
        // A reference into the result, so clearing it below both drops the type from the copy and
        // reports its box as unchecked.
        bool &marcado = tipo == 0 ? r.codigoBarras : r.linhaDigitavel;
        // An unchecked type is skipped without a query or a question.
        if (!marcado || rowExists(db, kTemTipo, {{"CODIGO_BANCO", e.origem}, {"TIPO", tipo}}))
            continue;
        // A No here ends the copy before anything is locked or written.
        if (!p.continuaSemTipo(tipo))
            return Recusa::Desistiu;
        marcado = false;
    }
    // Nothing left to copy.
    if (!r.codigoBarras && !r.linhaDigitavel)
        return r;
    // At least one type is left at this point: both give 99, the barcode alone 0 and the typed
    // line alone 1.
    const int tipo = r.codigoBarras && r.linhaDigitavel ? 99 : r.codigoBarras ? 0 : 1;
    const qint64 destino = e.destino.trimmed().toLongLong();
    // 4. The destination locked, then its rows of the types counted.
    selectValue(db, kTravaDestino, {{"CODIGO_BANCO", destino}});
    // Counting after the lock makes a second copy to the same bank wait, so it then sees the rows
    // the first one committed.
    if (selectValue(db, kContaDestino, {{"CODIGO_BANCO", destino}, {"TIPO", tipo}}).toLongLong() > 0) {
        // A No leaves the destination's rows untouched, though the bank stays locked until the
        // caller's transaction ends.
        if (!p.regravaDestino())
            return Recusa::Desistiu;
        // Must run before the insert: its filter would otherwise remove the new rows too.
        executeSql(db, kExcluiDestino, {{"CODIGO_BANCO", destino}, {"TIPO", tipo}});
    }
    // 5.
    r.copiadas = executeSql(db, kInsere, {{"DESTINO", destino}, {"ORIGEM", e.origem}, {"TIPO", tipo}});
    return r;
}

} // namespace copia_config_boleto

ZORVA_SQL_UNIT({"kTemTipo", copia_config_boleto::SqlTemTipo}, {"kContaDestino", copia_config_boleto::SqlContaDestino},
               {"kExcluiDestino", copia_config_boleto::SqlExcluiDestino}, {"kInsere", copia_config_boleto::SqlInsere},
               {"kTravaDestino", copia_config_boleto::SqlTravaDestino});
