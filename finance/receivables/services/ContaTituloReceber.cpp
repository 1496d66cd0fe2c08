/*
 * Decides which bank account a receivable title ends up with, returning new values or a refusal.
 * Valida leaves early for a settled title and otherwise takes at most one of two paths. A filled
 * number with a changed account or bank is read through kConta and may be swapped for its
 * correspondent; a changed account that misses that path gets an active check when a correspondent
 * bank is given. TextoRecusa turns a refusal into its message.
 */
#include "ContaTituloReceber.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace conta_titulo_receber {

namespace {

// The account with its bank's correspondent flag and its correspondent account.
constexpr platform::TextConstant kConta = uR"SQL(select /*PRG #4049*/ c.nome,
       c.sequencial_conta_corrente,
       c.numero_conta,
       a.codigo_banco,
       b.banco_correspondente correspondente,
       c.seq_conta_correspondente,
       cc.numero_conta nro_correspondente,
       aa.codigo_banco banco_correspondente,
       c.codigo_empresa
  from zorva_fin.conta_corrente c
  join zorva_fin.agencia a on a.sequencial_agencia = c.sequencial_agencia
  join zorva_fin.banco b on b.codigo_banco = a.codigo_banco
  left join zorva_fin.conta_corrente cc on cc.sequencial_conta_corrente = c.seq_conta_correspondente
  left join zorva_fin.agencia aa on aa.sequencial_agencia = cc.sequencial_agencia
 where c.sequencial_conta_corrente = :sequencial_conta_corrente
   and a.codigo_banco = :codigo_banco)SQL";
constexpr platform::TextConstant kNomeConta = uR"SQL(SELECT /*PRG #4049*/ c.nome
  FROM zorva_fin.conta_corrente c
 WHERE c.sequencial_conta_corrente = :sequencial_conta_corrente)SQL";
constexpr platform::TextConstant kNomeBanco = uR"SQL(SELECT /*PRG #4049*/ b.nome
  FROM zorva_fin.banco b
 WHERE b.codigo_banco = :codigo_banco)SQL";
constexpr platform::TextConstant kAtiva = uR"SQL(Select /*PRG #4049*/ ativa from zorva_fin.conta_corrente 
 where sequencial_conta_corrente = :sequencial_conta_corrente)SQL";

ZORVA_SQL_UNIT({"kConta", kConta}, {"kNomeConta", kNomeConta}, {"kNomeBanco", kNomeBanco}, {"kAtiva", kAtiva});

} // namespace

QString TextoRecusa(Recusa r)
{
    switch (r) {
    case Recusa::NaoPertenceAoBanco:
        return QStringLiteral("Conta corrente inválida ou não pertence ao banco informado!");
    case Recusa::OutraEmpresa:
        return QStringLiteral("A Conta Corrente informada pertence a outra empresa. Por favor verifique!");
    case Recusa::Inativa: return QStringLiteral("Número da conta inválido! Verifique!");
    }
    return {};
}

std::variant<Resultado, Recusa> Valida(platform::db::Database &db, const Entrada &e)
{
    using platform::db::selectRow;
    using platform::db::selectValue;
    Resultado r;
    // 2. A settled title keeps its account.
    if (e.baixado)
        return r;
    // A number made only of spaces counts as empty, so it skips the account lookup.
    const bool numero = !e.numeroConta.trimmed().isEmpty();
    const bool contaMudou = e.contaAnterior != e.conta;
    // 3.
    if (numero && (contaMudou || e.bancoAnterior != e.banco)) {
        // The query filters by account and bank together, so a missing account and one held at
        // another bank both give no row and share one refusal.
        const platform::db::Row c =
            selectRow(db, kConta, {{"sequencial_conta_corrente", e.conta}, {"codigo_banco", e.banco}});
        if (!c)
            return Recusa::NaoPertenceAoBanco;
        if (e.utilizaEmpresaLocal && c["CODIGO_EMPRESA"].value().toLongLong() != e.empresaLocal)
            return Recusa::OutraEmpresa;
        Conta x;
        x.nomeConta = c["NOME"].asString();
        x.conta = c["SEQUENCIAL_CONTA_CORRENTE"].asId();
        x.banco = e.banco;
        x.numeroConta = c["NUMERO_CONTA"].asString();
        // The flag alone does not move the title: without a correspondent key the typed account
        // stays and the correspondent fields keep their zeros and blanks. With typed account 10 at
        // bank 1 and correspondent 20 at bank 2, the result is conta 20, banco 2,
        // seqCorrespondente 10 and bancoCorrespondente 1.
        if (c["CORRESPONDENTE"].asInteger() == 1 && !c["SEQ_CONTA_CORRESPONDENTE"].isNull()) {
            // The title moves to the correspondent; the typed account becomes its correspondent data.
            x.conta = c["SEQ_CONTA_CORRESPONDENTE"].asId();
            x.banco = c["BANCO_CORRESPONDENTE"].asId();
            x.numeroConta = c["NRO_CORRESPONDENTE"].asString();
            // This lookup must follow the change of x.conta, or it would fetch the typed account's
            // name.
            x.nomeConta = selectValue(db, kNomeConta, {{"sequencial_conta_corrente", x.conta}}).toString();
            x.seqCorrespondente = e.conta;
            x.bancoCorrespondente = e.banco;
            x.numeroCorrespondente = c["NUMERO_CONTA"].asString();
            x.nomeBancoCorrespondente = selectValue(db, kNomeBanco, {{"codigo_banco", e.banco}}).toString();
            x.nomeContaCorrespondente = c["NOME"].asString();
        }
        r.conta = x;
    } else if (contaMudou && e.bancoCorrespondente) {
        // 4. Only an account marked active ("S") stays.
        const QVariant ativa = selectValue(db, kAtiva, {{"sequencial_conta_corrente", e.conta}});
        // A null mark becomes empty text and is refused, while a padded lower-case s passes.
        if (ativa.toString().trimmed().toUpper() != QLatin1String("S"))
            return Recusa::Inativa;
    }
    // 5.
    r.vazia = !numero;
    // conta and vazia are never both set, since conta needs a filled number.
    return r;
}

} // namespace conta_titulo_receber
