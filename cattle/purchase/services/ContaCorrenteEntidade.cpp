/*
 * Reads and updates a rancher's bank accounts and the bank columns of his supplier row, with one
 * statement per function. The functions share no state; what ties them together is the row lock of
 * Bloqueia, under which a caller searches with Registrada and then updates the account found or
 * inserts a new one itself. Ativa and BancoExiste answer blank input without a query, while the
 * writing functions turn empty text into null, except for the tax number, which is then left
 * alone.
 */
#include "ContaCorrenteEntidade.h"

#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::db::Database;

namespace conta_corrente_entidade {

namespace {

constexpr platform::TextConstant kContaInativa = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS inativas
  FROM zorva_fin.conta_corrente_entidade c
  JOIN zorva_ven.entidade e ON e.id_entidade = c.id_entidade
 WHERE coalesce(c.ativa, 1) = 0
   AND c.codigo_banco = :CODIGO_BANCO
   AND c.agencia = :AGENCIA
   AND c.conta = :CONTA
   AND e.id_entidade = :ID_ENTIDADE)SQL";

constexpr platform::TextConstant kBancoExiste = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS bancos
  FROM zorva_fin.banco b
 WHERE b.codigo_banco = :CODIGO_BANCO)SQL";

// The lock is on the rancher's own row because an account that is not registered yet has no row
// that could be locked.
constexpr platform::TextConstant kBloqueiaEntidade = uR"SQL(SELECT /*PRG# 3362*/ e.id_entidade
  FROM zorva_ven.entidade e
 WHERE e.id_entidade = :ID_ENTIDADE
   FOR UPDATE OF e)SQL";

// When the same account is stored more than once, the lowest id wins, so repeated searches reach
// the same row. Check digits are not compared: account 123 with digit 4 and account 123 with digit
// 5 lead to one row.
constexpr platform::TextConstant kContaRegistrada = uR"SQL(SELECT /*PRG# 3362*/ c.id_conta_corrente_entidade
  FROM zorva_fin.conta_corrente_entidade c
 WHERE c.codigo_banco = :CODIGO_BANCO
   AND c.conta = :CONTA
   AND c.agencia = :AGENCIA
   AND c.id_entidade = :ID_ENTIDADE
 ORDER BY c.id_conta_corrente_entidade
 LIMIT 1)SQL";

constexpr platform::TextConstant kAtualizaCnpjConta = uR"SQL(UPDATE /*PRG# 3362*/ zorva_fin.conta_corrente_entidade
   SET cnpj_cpf_favorecido = :CNPJ_CPF_FAVORECIDO
 WHERE id_conta_corrente_entidade = :ID_CONTA_CORRENTE_ENTIDADE)SQL";

// Q_Fornecedor: the six bank columns of the rancher's supplier row.
constexpr platform::TextConstant kAtualizaFornecedor = uR"SQL(UPDATE /*PRG# 3362*/ zorva_mat.fornecedor
   SET codigo_banco = :CODIGO_BANCO, conta_corrente = :CONTA_CORRENTE, codigo_agencia = :CODIGO_AGENCIA,
       digito_conta_corrente = :DIGITO_CONTA_CORRENTE, digito_agencia = :DIGITO_AGENCIA, tipo_conta = :TIPO_CONTA
 WHERE id_entidade = :ID_ENTIDADE)SQL";

constexpr platform::TextConstant kTipoPessoaContas = uR"SQL(UPDATE /*PRG# 3362*/ zorva_fin.conta_corrente_entidade
   SET tipo_pessoa_favorecido = :TIPO_PESSOA_FAVORECIDO
 WHERE id_entidade = :ID_ENTIDADE)SQL";

ZORVA_SQL_UNIT({"kContaInativa", kContaInativa}, {"kBancoExiste", kBancoExiste},
               {"kBloqueiaEntidade", kBloqueiaEntidade}, {"kContaRegistrada", kContaRegistrada},
               {"kAtualizaCnpjConta", kAtualizaCnpjConta}, {"kAtualizaFornecedor", kAtualizaFornecedor},
               {"kTipoPessoaContas", kTipoPessoaContas});

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Less strict than vazio: an empty string becomes null, but text of spaces is passed on unchanged.
QVariant texto(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

bool Ativa(Database &db, platform::Id entidade, const QVariant &banco, const QString &agencia, const QString &conta)
{
    // An account that is not fully given cannot be looked up and passes as active, so a caller
    // that needs the three values filled in must test them itself.
    if (vazio(banco) || vazio(agencia) || vazio(conta))
        return true;
    return platform::db::selectValue(
               db, kContaInativa,
               {{"CODIGO_BANCO", banco}, {"AGENCIA", agencia}, {"CONTA", conta}, {"ID_ENTIDADE", entidade}})
               .toLongLong() == 0;
}

bool BancoExiste(Database &db, const QVariant &banco)
{
    // A blank code is answered false by the first operand, without a query.
    return !vazio(banco) && platform::db::selectValue(db, kBancoExiste, {{"CODIGO_BANCO", banco}}).toLongLong() > 0;
}

void Bloqueia(Database &db, platform::Id entidade)
{
    // The row read is discarded; the statement is run for its lock. An id without a row in
    // entidade locks nothing.
    platform::db::selectRows(db, kBloqueiaEntidade, {{"ID_ENTIDADE", entidade}});
}

QVariant Registrada(Database &db, platform::Id entidade, const Conta &conta)
{
    // An empty branch or number is bound as null, and since SQL equality with null is never true,
    // such a search finds no account.
    return platform::db::selectValue(db, kContaRegistrada,
                                     {{"CODIGO_BANCO", conta.banco},
                                      {"CONTA", texto(conta.conta)},
                                      {"AGENCIA", texto(conta.agencia)},
                                      {"ID_ENTIDADE", entidade}});
}

void AtualizaCnpjCpf(Database &db, const QVariant &idConta, const QString &cnpjCpf)
{
    // Without this return, a tax number left blank would overwrite the one already registered.
    if (vazio(cnpjCpf))
        return;
    platform::db::executeSql(db, kAtualizaCnpjConta,
                             {{"CNPJ_CPF_FAVORECIDO", cnpjCpf}, {"ID_CONTA_CORRENTE_ENTIDADE", idConta}});
}

bool AtualizaFornecedor(Database &db, platform::Id entidade, const Conta &conta)
{
    // The six columns are written together, so an empty check digit clears the one the supplier
    // row had. The number of rows updated tells whether the rancher has a supplier row at all.
    return platform::db::executeSql(db, kAtualizaFornecedor,
                                    {{"CODIGO_BANCO", conta.banco},
                                     {"CONTA_CORRENTE", texto(conta.conta)},
                                     {"CODIGO_AGENCIA", texto(conta.agencia)},
                                     {"DIGITO_CONTA_CORRENTE", texto(conta.digitoConta)},
                                     {"DIGITO_AGENCIA", texto(conta.digitoAgencia)},
                                     {"TIPO_CONTA", conta.tipoConta},
                                     {"ID_ENTIDADE", entidade}}) > 0;
}

void DefineTipoPessoa(Database &db, platform::Id entidade, const QString &tipoPessoa)
{
    // Unlike the tax number, an empty type is written, as null. The statement filters by rancher
    // alone, so inactive accounts change too.
    platform::db::executeSql(db, kTipoPessoaContas,
                             {{"TIPO_PESSOA_FAVORECIDO", texto(tipoPessoa)}, {"ID_ENTIDADE", entidade}});
}

} // namespace conta_corrente_entidade
