/*
 * Saves the advances of a purchase order, links them to payable titles and deletes them. Saving
 * and linking share one internal routine: it runs the checks, writes the whole advance row and
 * then brings the rancher's account register up to date. Linking leaves out the payee checks and
 * the supplier update, and afterwards ties the title to its supplier advance. Business refusals
 * come back as values for the caller to turn into text, not as exceptions. No state is kept
 * between calls; everything travels in the entry and the database handle.
 */
#include "AdiantamentoOrdemCompra.h"

#include "ContaContabil.h"
#include "ContaCorrenteEntidade.h"
#include "core/Decimal.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::db::Database;

namespace adiantamento_ordem_compra {

namespace {

// The order's active settlements, locked until the save ends; whether one carries advances is
// read by the statement after it, which sees what a clerk the lock waited for wrote.
constexpr platform::TextConstant kBloqueiaAcertos = uR"SQL(SELECT /*PRG# 3362*/ a.id_acerto
  FROM zorva_pec.acerto a
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND a.cancelado = 0
   FOR UPDATE OF a)SQL";

// Counting apart from the lock is also required by PostgreSQL, which does not allow FOR UPDATE
// together with an aggregate. A null or zero valor_adiantamento does not count: settlements with
// 0, null and 150.00 give 1.
constexpr platform::TextConstant kAcertoComAdiantamento = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS acertos
  FROM zorva_pec.acerto a
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND a.valor_adiantamento > 0
   AND a.cancelado = 0)SQL";

// The key comes from the caller and is not drawn from a sequence here. Parameter names match those
// of the update below, so Escreve can feed either statement from one list.
constexpr platform::TextConstant kInsereAdiantamento =
    uR"SQL(INSERT INTO /*PRG# 3362*/ zorva_pec.adiantamento_compra_gado
  (id_adiantamento_compra_gado, id_ordem_compra_gado, data_pagamento, valor, tipo, favorecido, cnpj_cpf_favorecido,
   tipo_pessoa_favorecido, codigo_banco, agencia, digito_agencia, conta_corrente, digito_conta_corrente, tipo_conta,
   deduz_acerto_final, sequencial_especie_titulo, codigo_empenho, codigo_empresa_local, sequencial_titulo_pagar)
VALUES
  (:ID_ADIANTAMENTO_COMPRA_GADO, :ID_ORDEM_COMPRA_GADO, :DATA_PAGAMENTO, :VALOR, :TIPO, :FAVORECIDO,
   :CNPJ_CPF_FAVORECIDO, :TIPO_PESSOA_FAVORECIDO, :CODIGO_BANCO, :AGENCIA, :DIGITO_AGENCIA, :CONTA_CORRENTE,
   :DIGITO_CONTA_CORRENTE, :TIPO_CONTA, :DEDUZ_ACERTO_FINAL, :SEQUENCIAL_ESPECIE_TITULO, :CODIGO_EMPENHO,
   :CODIGO_EMPRESA_LOCAL, :SEQUENCIAL_TITULO_PAGAR))SQL";

// The order is part of the condition, not of the changed columns: an advance never moves to
// another order, and a key paired with the wrong order matches no row.
constexpr platform::TextConstant kAlteraAdiantamento = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.adiantamento_compra_gado
   SET data_pagamento = :DATA_PAGAMENTO, valor = :VALOR, tipo = :TIPO, favorecido = :FAVORECIDO,
       cnpj_cpf_favorecido = :CNPJ_CPF_FAVORECIDO, tipo_pessoa_favorecido = :TIPO_PESSOA_FAVORECIDO,
       codigo_banco = :CODIGO_BANCO, agencia = :AGENCIA, digito_agencia = :DIGITO_AGENCIA,
       conta_corrente = :CONTA_CORRENTE, digito_conta_corrente = :DIGITO_CONTA_CORRENTE, tipo_conta = :TIPO_CONTA,
       deduz_acerto_final = :DEDUZ_ACERTO_FINAL, sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO,
       codigo_empenho = :CODIGO_EMPENHO, codigo_empresa_local = :CODIGO_EMPRESA_LOCAL,
       sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
 WHERE id_adiantamento_compra_gado = :ID_ADIANTAMENTO_COMPRA_GADO
   AND id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";

// Unlike the advance, the account draws its own key from the sequence. It is stored with ativa =
// 1, so it starts out active.
constexpr platform::TextConstant kIncluiConta = uR"SQL(INSERT INTO /*PRG# 3362*/ zorva_fin.conta_corrente_entidade
  (id_conta_corrente_entidade, codigo_banco, id_entidade, conta, agencia, nome, ativa, tipo, cnpj_cpf_favorecido,
   tipo_pessoa_favorecido, digito_agencia, digito_conta)
VALUES
  (nextval('zorva_fin.sq_conta_corrente_entidade'), :CODIGO_BANCO, :ID_ENTIDADE, :CONTA, :AGENCIA, :NOME, 1, :TIPO,
   :CNPJ_CPF_FAVORECIDO, :TIPO_PESSOA_FAVORECIDO, :DIGITO_AGENCIA, :DIGITO_CONTA))SQL";

// The advance's title, locked until the deletion ends: a payment settling it meanwhile is waited
// for and read as it ended.
constexpr platform::TextConstant kTituloBaixado = uR"SQL(SELECT /*PRG# 3362*/ t.sequencial_titulo_pagar,
       CASE WHEN t.data_baixa IS NULL THEN 0 ELSE 1 END AS baixado
  FROM zorva_pec.adiantamento_compra_gado a
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = a.sequencial_titulo_pagar
 WHERE a.id_adiantamento_compra_gado = :ID_ADIANTAMENTO_COMPRA_GADO
   FOR UPDATE OF a, t)SQL";

constexpr platform::TextConstant kExcluiAdiantamento = uR"SQL(DELETE /*PRG# 3362*/
  FROM zorva_pec.adiantamento_compra_gado
 WHERE id_adiantamento_compra_gado = :ID_ADIANTAMENTO_COMPRA_GADO)SQL";

// The subquery sits in FROM so that a title without a supplier advance matches nothing and keeps
// its present link; a scalar subquery in SET would overwrite it with null. With several supplier
// advances the lowest key wins: of 41 and 57, 41 is stored.
constexpr platform::TextConstant kAdiantamentoFornecedor = uR"SQL(UPDATE /*PRG# 3362*/ zorva_fin.titulo_pagar t
   SET id_adiantamento_fornecedor = f.sequencial_adiantamento_fornecedor
  FROM (SELECT a.sequencial_adiantamento_fornecedor
          FROM zorva_fin.adiantamento_fornecedor a
         WHERE a.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
         ORDER BY a.sequencial_adiantamento_fornecedor
         LIMIT 1) f
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

// An entity may have several supplier rows; ordering before LIMIT 1 makes the lowest code the
// steady choice.
constexpr platform::TextConstant kFornecedor = uR"SQL(SELECT /*PRG# 3362*/ f.codigo_fornecedor, f.razao_social
  FROM zorva_mat.fornecedor f
 WHERE f.id_entidade = :ID_ENTIDADE
 ORDER BY f.codigo_fornecedor
 LIMIT 1)SQL";

constexpr platform::TextConstant kEspeciePermitida = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS permitidas
  FROM zorva_fin.especie_titulo_usuario u
 WHERE u.id_especie_titulo = :ID_ESPECIE_TITULO
   AND u.usuario = :USUARIO)SQL";

// Registers each statement above under its own name; a new statement needs its entry here as well.
ZORVA_SQL_UNIT({"kBloqueiaAcertos", kBloqueiaAcertos}, {"kAcertoComAdiantamento", kAcertoComAdiantamento},
               {"kInsereAdiantamento", kInsereAdiantamento}, {"kAlteraAdiantamento", kAlteraAdiantamento},
               {"kIncluiConta", kIncluiConta}, {"kTituloBaixado", kTituloBaixado},
               {"kExcluiAdiantamento", kExcluiAdiantamento}, {"kAdiantamentoFornecedor", kAdiantamentoFornecedor},
               {"kFornecedor", kFornecedor}, {"kEspeciePermitida", kEspeciePermitida});

// A text made only of spaces counts as blank, so it does not satisfy a required field.
bool vazio(const QString &s)
{
    return s.trimmed().isEmpty();
}

// Judges the value by its text, so a numeric 0 is not blank: it reads as "0".
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A text as the database gets it: an empty one is NULL.
QVariant texto(const QString &s)
{
    // There is no trimming here, so the text is stored as typed. Blank payee names, branches and
    // accounts have already been refused by VerificaAdiantamento.
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Values are matched by position, so their order must follow that of Conta; two swapped texts
// would still compile.
conta_corrente_entidade::Conta ContaDo(const Adiantamento &a)
{
    return {a.banco, a.agencia, a.digitoAgencia, a.conta, a.digitoConta, a.tipoConta};
}

// Returns the first refusal found, so the order of the tests decides which message the clerk sees.
// An inactive account is refused with or without the supplier update. The four required fields are
// tested only with it, because they are about to be copied to the supplier's row.
std::optional<Recusa> VerificaFavorecido(Database &db, const Entrada &e)
{
    const Adiantamento &a = e.adiantamento;
    if (!ContaFavorecidoAtiva(db, e.pecuarista, a.banco, a.agencia, a.conta))
        return Recusa::ContaInativa;
    if (!e.atualizaFornecedor)
        return std::nullopt;
    if (vazio(a.favorecido))
        return Recusa::NomeFornecedorNaoInformado;
    if (vazio(a.banco))
        return Recusa::BancoFornecedorNaoInformado;
    if (vazio(a.agencia))
        return Recusa::AgenciaFornecedorNaoInformada;
    if (vazio(a.conta))
        return Recusa::ContaFornecedorNaoInformada;
    return std::nullopt;
}

// Runs on every save, title linking included. The lock and the settlement test come first, so an
// order whose active settlement carries advances is refused before any field is looked at.
std::optional<Recusa> VerificaAdiantamento(Database &db, const Entrada &e)
{
    const Adiantamento &a = e.adiantamento;
    // Called only for its row locks; the rows returned are not used.
    platform::db::selectRows(db, kBloqueiaAcertos, {{"ID_ORDEM_COMPRA_GADO", a.ordem}});
    if (platform::db::selectValue(db, kAcertoComAdiantamento, {{"ID_ORDEM_COMPRA_GADO", a.ordem}}).toLongLong() > 0)
        return Recusa::AcertoComAdiantamento;
    // Placed ahead of the single-field tests so that this kind gets its own message. A blank
    // branch on "ICMS COMPRA" gives IcmsSemFavorecido, while on "FRETE" it gives
    // AgenciaNaoInformada once the ledger account and bank have passed. The comparison is exact,
    // and "ICMS FRETE" is not covered by it.
    if (a.tipo == QLatin1String("ICMS COMPRA") &&
        (vazio(a.favorecido) || vazio(a.banco) || vazio(a.agencia) || vazio(a.conta)))
        return Recusa::IcmsSemFavorecido;
    if (!conta_contabil::Aceita(db, {e.empresa, a.empenho}))
        return Recusa::ContaContabilInvalida;
    // Also answers for a bank left empty, which is why no separate blank test for it follows.
    if (!conta_corrente_entidade::BancoExiste(db, a.banco))
        return Recusa::BancoInexistente;
    if (vazio(a.favorecido))
        return Recusa::FavorecidoNaoInformado;
    if (vazio(a.agencia))
        return Recusa::AgenciaNaoInformada;
    if (vazio(a.conta))
        return Recusa::ContaNaoInformada;
    return std::nullopt;
}

// Inserts or updates with the same parameter list, so a new column has to go into both statements
// and into this list. An update rewrites each stored column except the two keys: the entry must
// carry the complete advance, since a tituloPagar left null, for example, clears the stored title.
void Escreve(Database &db, const Entrada &e)
{
    const Adiantamento &a = e.adiantamento;
    // A missing amount is stored as NULL, which stays distinct from an advance of 0.
    const QVariant valor = a.valor ? platform::toVariant(*a.valor) : QVariant();
    // The date is sent as a timestamp at the start of that day; an invalid QDate, Qt's form of no
    // date, becomes NULL.
    const QVariant data = a.dataPagamento.isValid() ? QVariant(a.dataPagamento.startOfDay()) : QVariant();
    platform::db::executeSql(db, e.novo ? kInsereAdiantamento : kAlteraAdiantamento,
                             {{"ID_ADIANTAMENTO_COMPRA_GADO", a.id},
                              {"ID_ORDEM_COMPRA_GADO", a.ordem},
                              {"DATA_PAGAMENTO", data},
                              {"VALOR", valor},
                              {"TIPO", texto(a.tipo)},
                              {"FAVORECIDO", texto(a.favorecido)},
                              {"CNPJ_CPF_FAVORECIDO", texto(a.cnpjCpf)},
                              {"TIPO_PESSOA_FAVORECIDO", texto(a.tipoPessoa)},
                              {"CODIGO_BANCO", a.banco},
                              {"AGENCIA", texto(a.agencia)},
                              {"DIGITO_AGENCIA", texto(a.digitoAgencia)},
                              {"CONTA_CORRENTE", texto(a.conta)},
                              {"DIGITO_CONTA_CORRENTE", texto(a.digitoConta)},
                              {"TIPO_CONTA", a.tipoConta},
                              {"DEDUZ_ACERTO_FINAL", a.deduz ? 1 : 0},
                              {"SEQUENCIAL_ESPECIE_TITULO", a.especieTitulo},
                              {"CODIGO_EMPENHO", vazio(a.empenho) ? QVariant() : a.empenho},
                              {"CODIGO_EMPRESA_LOCAL", a.empresaLocal},
                              {"SEQUENCIAL_TITULO_PAGAR", a.tituloPagar}});
}

// The rancher's account register after the advance: the account found takes the payee's tax
// number; an account not registered is registered when the clerk wants it.
bool RegistraConta(Database &db, const Entrada &e, Perguntas &perguntas)
{
    const Adiantamento &a = e.adiantamento;
    conta_corrente_entidade::Bloqueia(db, e.pecuarista);
    const QVariant conta = conta_corrente_entidade::Registrada(db, e.pecuarista, ContaDo(a));
    // False means that no new account was registered, not that something failed. For an account
    // already known, only the payee's tax number is passed on for update.
    if (!conta.isNull()) {
        conta_corrente_entidade::AtualizaCnpjCpf(db, conta, a.cnpjCpf);
        return false;
    }
    // The advance is already written when this is asked, and row locks last until the transaction
    // ends, so other clerks may wait on the answer. A "no" keeps the advance and only skips the
    // registration.
    if (!perguntas.incluiContaCorrente())
        return false;
    platform::db::executeSql(db, kIncluiConta,
                             {{"CODIGO_BANCO", a.banco},
                              {"ID_ENTIDADE", e.pecuarista},
                              {"CONTA", texto(a.conta)},
                              {"AGENCIA", texto(a.agencia)},
                              {"NOME", texto(a.favorecido)},
                              {"TIPO", texto(a.tipo)},
                              {"CNPJ_CPF_FAVORECIDO", texto(a.cnpjCpf)},
                              {"TIPO_PESSOA_FAVORECIDO", texto(a.tipoPessoa)},
                              {"DIGITO_AGENCIA", texto(a.digitoAgencia)},
                              {"DIGITO_CONTA", texto(a.digitoConta)}});
    return true;
}

// Common path of Grava and VinculaTitulo; `dialogo` switches on the payee checks and the supplier
// update. The supplier's data is written before VerificaAdiantamento has had its say, so a caller
// must roll back on a returned refusal as well as on an exception.
std::variant<Resultado, Recusa> GravaAdiantamento(Database &db, const Entrada &e, Perguntas &perguntas, bool dialogo)
{
    Resultado r;
    r.id = e.adiantamento.id;
    if (dialogo) {
        if (const auto recusa = VerificaFavorecido(db, e))
            return *recusa;
        // The type set here comes from tipoFavorecido of the entry, whereas the advance row and a
        // newly registered account take tipoPessoa of the advance.
        if (e.atualizaFornecedor) {
            const Adiantamento &a = e.adiantamento;
            r.fornecedorAtualizado = conta_corrente_entidade::AtualizaFornecedor(db, e.pecuarista, ContaDo(a));
            conta_corrente_entidade::DefineTipoPessoa(db, e.pecuarista, e.tipoFavorecido);
        }
    }
    if (const auto recusa = VerificaAdiantamento(db, e))
        return *recusa;
    Escreve(db, e);
    r.contaIncluida = RegistraConta(db, e, perguntas);
    return r;
}

} // namespace

// There is no default label, so a compiler that checks enum switches can point out a new refusal
// without a text. The empty text at the end is reached only by a value outside the enum.
QString Texto(Recusa recusa)
{
    switch (recusa) {
    case Recusa::ContaInativa:
        return QStringLiteral("Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode "
                              "ser utilizada, por favor verifique.");
    case Recusa::NomeFornecedorNaoInformado: return QStringLiteral("Atenção! Nome do Favorecido não informado!");
    case Recusa::BancoFornecedorNaoInformado: return QStringLiteral("Atenção! Banco do Favorecido não informado!");
    case Recusa::AgenciaFornecedorNaoInformada: return QStringLiteral("Atenção! Agência do Favorecido não informado!");
    case Recusa::ContaFornecedorNaoInformada:
        return QStringLiteral("Atenção! Conta Corrente do Favorecido não informado!");
    case Recusa::AcertoComAdiantamento:
        return QStringLiteral(
            "ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de Compra para incluir "
            "ou modificar Adiantamento(s)! ");
    case Recusa::IcmsSemFavorecido:
        return QStringLiteral(
            "Para ICMS de COMPRA, é necessário que os dados do Favorecido estejam preenchidos corretamente! ");
    case Recusa::ContaContabilInvalida: return kContaContabilInvalidaEmpresa;
    case Recusa::BancoInexistente: return QStringLiteral("ATENÇÃO: Banco Inexistente ou não informado! ");
    case Recusa::FavorecidoNaoInformado: return QStringLiteral("ATENÇÃO: Nome do Favorecido não informado! ");
    case Recusa::AgenciaNaoInformada: return QStringLiteral("ATENÇÃO: Agência do Favorecido não informada! ");
    case Recusa::ContaNaoInformada: return QStringLiteral("ATENÇÃO: Conta Corrente do Favorecido não informada! ");
    }
    return {};
}

// The carriage return puts the title key on a line of its own; title 5120 ends the message with
// "Titulo a Pagar Chave: 5120".
QString Texto(const TituloBaixado &recusa)
{
    return QStringLiteral("Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar "
                          "Baixado(Liquidado).\rTitulo a Pagar Chave: ") +
           QString::number(recusa.titulo);
}

std::variant<Resultado, Recusa> Grava(Database &db, const Entrada &entrada, Perguntas &perguntas)
{
    return GravaAdiantamento(db, entrada, perguntas, true);
}

// The advance must already be stored, because the row is updated by its key. The entry is taken by
// value, so the changes below stay out of the caller's copy. The account question can come up
// again here if the clerk declined it on the first save.
std::variant<Resultado, Recusa> VinculaTitulo(Database &db, Entrada entrada, qint64 titulo, Perguntas &perguntas)
{
    entrada.novo = false;
    entrada.atualizaFornecedor = false;
    entrada.adiantamento.tituloPagar = titulo;
    auto r = GravaAdiantamento(db, entrada, perguntas, false);
    // A refusal skips this step, so the title is not linked for an advance that was not saved.
    if (std::holds_alternative<Resultado>(r))
        platform::db::executeSql(db, kAdiantamentoFornecedor, {{"SEQUENCIAL_TITULO_PAGAR", titulo}});
    return r;
}

// Returns nothing on success and the title's key on refusal. The title is read and locked before
// the delete, so its state cannot change between the test and the deletion as long as both run in
// one transaction.
std::optional<TituloBaixado> Exclui(Database &db, platform::Id adiantamento)
{
    // The statement joins the title, so an advance without one yields no row and goes straight on
    // to the delete.
    if (const platform::db::Row t =
            platform::db::selectRow(db, kTituloBaixado, {{"ID_ADIANTAMENTO_COMPRA_GADO", adiantamento}});
        t && t[QStringLiteral("BAIXADO")].asInteger() == 1)
        return TituloBaixado{t[QStringLiteral("SEQUENCIAL_TITULO_PAGAR")].asLargeInt()};
    platform::db::executeSql(db, kExcluiAdiantamento, {{"ID_ADIANTAMENTO_COMPRA_GADO", adiantamento}});
    return std::nullopt;
}

// Public form of the test that VerificaFavorecido applies, so a caller asking beforehand gets the
// same rule as the save.
bool ContaFavorecidoAtiva(Database &db, platform::Id entidade, const QVariant &banco, const QString &agencia,
                          const QString &conta)
{
    return conta_corrente_entidade::Ativa(db, entidade, banco, agencia, conta);
}

// With no supplier row the default value comes back, so callers have to test the code for 0 before
// using the name.
Fornecedor FornecedorDaEntidade(Database &db, platform::Id entidade)
{
    if (const platform::db::Row f = platform::db::selectRow(db, kFornecedor, {{"ID_ENTIDADE", entidade}}))
        return {f[QStringLiteral("CODIGO_FORNECEDOR")].asLargeInt(), f[QStringLiteral("RAZAO_SOCIAL")].asString()};
    return {};
}

// A blank title kind is refused without a query. The user name is trimmed and put in upper case,
// so " clerk1 " is looked up as "CLERK1" and the table has to hold names in that form. Duplicate
// permission rows do no harm, as one or more is enough.
bool EspeciePermitida(Database &db, const QVariant &especie, const QString &usuario)
{
    if (vazio(especie))
        return false;
    return platform::db::selectValue(db, kEspeciePermitida,
                                     {{"ID_ESPECIE_TITULO", especie}, {"USUARIO", usuario.trimmed().toUpper()}})
               .toLongLong() > 0;
}

} // namespace adiantamento_ordem_compra
