/*
 * Reads what must be known before an instruction is recorded on a title or deleted from it. Each
 * function runs one query and turns its row into a plain result, with every flag false when there
 * is no row. Nothing is locked or written, so an answer can be out of date by the time the caller
 * acts on it.
 */
#include "InstrucoesTituloReceber.h"

#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::db::Database;

namespace instrucoes_titulo_receber {

namespace {

constexpr platform::TextConstant kTipo = uR"SQL( SELECT ic.campo_modificacao, 
        ic.descricao,         
        zorva_fin.pkg_instrucao_cobranca__permissao_usuario(ic.codigo_instrucao_cobranca) permissao_usuario
   FROM zorva_fin.instrucao_cobranca ic 
  WHERE ic.codigo_instrucao_cobranca = :codigo_instrucao_cobranca )SQL";
// The permission is selected from the employee's row, so a user without one gets no answer about
// it either.
constexpr platform::TextConstant kDireitos = uR"SQL(SELECT  PERMITE_EXCLUIR_INSTRUCOES, 
        ZORVA_FIN.PKG_INSTRUCAO_COBRANCA__PERMISSAO_USUARIO(:CODIGO_INSTRUCAO_COBRANCA) PERMISSAO_USUARIO
   FROM ZORVA_RH.FUNCIONARIO 
  WHERE USERNAME = upper(btrim(session_user::text)) )SQL";
// The latest creation among the title's updating instructions, and whether another was created in
// the same second after this one.
constexpr platform::TextConstant kUltima = uR"SQL(SELECT /*PRG #4050*/ MAX(it.data_criacao) ult_data_criacao          ,
       MAX(it.data_criacao) = CAST(:DATA_CRIACAO AS timestamp)
       AND NOT bool_or(it.data_criacao = CAST(:DATA_CRIACAO AS timestamp)
                       AND it.sequencial_instrucao_receber > :SEQUENCIAL_INSTRUCAO_RECEBER) AS ultima
  FROM zorva_fin.instrucao_titulo it,
       zorva_fin.instrucao_cobranca ic
 WHERE it.codigo_instrucao_cobranca = ic.codigo_instrucao_cobranca
   AND ic.atualiza_titulo = 1
   AND it.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";

ZORVA_SQL_UNIT({"kTipo", kTipo}, {"kDireitos", kDireitos}, {"kUltima", kUltima});

} // namespace

Tipo LeTipo(Database &db, qint64 codigo)
{
    Tipo t;
    const platform::db::Row r = platform::db::selectRow(db, kTipo, {{"codigo_instrucao_cobranca", codigo}});
    if (!r)
        return t;
    t.existe = true;
    t.campoModificacao = r["CAMPO_MODIFICACAO"].asString().trimmed().toUpper();
    t.descricao = r["DESCRICAO"].asString();
    t.permitida = r["PERMISSAO_USUARIO"].asInteger() != 0;
    return t;
}

// With no employee row all three flags stay false. Otherwise the right to delete and the
// permission on this kind are reported separately, for the caller to combine.
DireitosExclusao LeDireitosExclusao(Database &db, qint64 codigo)
{
    DireitosExclusao d;
    const platform::db::Row r = platform::db::selectRow(db, kDireitos, {{"CODIGO_INSTRUCAO_COBRANCA", codigo}});
    if (!r)
        return d;
    d.funcionario = true;
    d.excluiInstrucoes = !r["PERMITE_EXCLUIR_INSTRUCOES"].isNull() && r["PERMITE_EXCLUIR_INSTRUCOES"].asInteger() != 0;
    d.permitida = r["PERMISSAO_USUARIO"].asInteger() != 0;
    return d;
}

// For instructions 7 and 9 created at the same time, 7 gives false and 9 gives true. A title with
// no updating instruction still yields a row, but ULTIMA is null there, so the result is false.
bool UltimaQueAtualiza(Database &db, qint64 titulo, const QDateTime &dataCriacao, qint64 sequencial)
{
    const platform::db::Row r = platform::db::selectRow(db, kUltima,
                                                        {{"DATA_CRIACAO", dataCriacao},
                                                         {"SEQUENCIAL_INSTRUCAO_RECEBER", sequencial},
                                                         {"SEQUENCIAL_TITULO_RECEBER", titulo}});
    return r && !r["ULTIMA"].isNull() && r["ULTIMA"].asBoolean();
}

} // namespace instrucoes_titulo_receber
