/*
 * Links a rancher's bank account to an order as a place to pay him, and removes such links. Grava
 * works in two halves: checks that read and return the first Recusa met, then, under the rancher's
 * lock, writes to the register, the supplier row and the link table. A refused save has therefore
 * written nothing, while an error in the second half leaves the earlier writes to the caller's
 * rollback. The refusal texts come from adiantamento_ordem_compra, so a change there shows here as
 * well.
 */
#include "ContaFavorecidoOrdem.h"

#include "AdiantamentoOrdemCompra.h"
#include "ContaCorrenteEntidade.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::db::Database;

namespace conta_favorecido_ordem {

namespace {

// A new account of the rancher: active, for no kind of advance in particular, of the type chosen.
constexpr platform::TextConstant kIncluiConta = uR"SQL(INSERT INTO /*PRG# 3362*/ zorva_fin.conta_corrente_entidade
  (id_conta_corrente_entidade, codigo_banco, id_entidade, conta, agencia, nome, ativa, cnpj_cpf_favorecido,
   tipo_pessoa_favorecido, digito_agencia, digito_conta, tipo, tipo_conta)
VALUES
  (nextval('zorva_fin.sq_conta_corrente_entidade'), :CODIGO_BANCO, :ID_ENTIDADE, :CONTA, :AGENCIA, :NOME, 1,
   :CNPJ_CPF_FAVORECIDO, :TIPO_PESSOA_FAVORECIDO, :DIGITO_AGENCIA, :DIGITO_CONTA, NULL, :TIPO_CONTA)
RETURNING id_conta_corrente_entidade)SQL";

// A plain insert with an id supplied by the caller: Grava adds a link and does not change one
// already stored.
constexpr platform::TextConstant kInsereVinculo = uR"SQL(INSERT INTO /*PRG# 3362*/ zorva_pec.acerto_conta_bancaria
  (id_acerto_conta_bancaria, id_ordem_compra_gado, id_conta_corrente_entidade)
VALUES (:ID_ACERTO_CONTA_BANCARIA, :ID_ORDEM_COMPRA_GADO, :ID_CONTA_CORRENTE_ENTIDADE))SQL";

constexpr platform::TextConstant kExcluiVinculo = uR"SQL(DELETE /*PRG# 3362*/ FROM zorva_pec.acerto_conta_bancaria
 WHERE id_acerto_conta_bancaria = :ID_ACERTO_CONTA_BANCARIA)SQL";

ZORVA_SQL_UNIT({"kIncluiConta", kIncluiConta}, {"kInsereVinculo", kInsereVinculo}, {"kExcluiVinculo", kExcluiVinculo});

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

QVariant texto(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

QString Texto(Recusa recusa)
{
    // With no default branch, a compiler can warn about a new Recusa value that has no text; a
    // value outside the enumeration falls through to the empty string.
    switch (recusa) {
    case Recusa::ContaInativa: return adiantamento_ordem_compra::Texto(adiantamento_ordem_compra::Recusa::ContaInativa);
    case Recusa::BancoInexistente:
        return adiantamento_ordem_compra::Texto(adiantamento_ordem_compra::Recusa::BancoInexistente);
    case Recusa::FavorecidoNaoInformado:
        return adiantamento_ordem_compra::Texto(adiantamento_ordem_compra::Recusa::FavorecidoNaoInformado);
    case Recusa::AgenciaNaoInformada:
        return adiantamento_ordem_compra::Texto(adiantamento_ordem_compra::Recusa::AgenciaNaoInformada);
    case Recusa::ContaNaoInformada:
        return adiantamento_ordem_compra::Texto(adiantamento_ordem_compra::Recusa::ContaNaoInformada);
    }
    return {};
}

std::variant<Resultado, Recusa> Grava(Database &db, const Vinculo &v)
{
    // A blank bank, branch or account gets past this test, because Ativa answers true for it; the
    // tests below refuse it.
    if (!conta_corrente_entidade::Ativa(db, v.pecuarista, v.banco, v.agencia, v.conta))
        return Recusa::ContaInativa;
    // A blank bank code is refused here too, since BancoExiste is false for it. If bank and payee
    // are both blank, the clerk is told about the bank first.
    if (!conta_corrente_entidade::BancoExiste(db, v.banco))
        return Recusa::BancoInexistente;
    if (vazio(v.favorecido))
        return Recusa::FavorecidoNaoInformado;
    if (vazio(v.agencia))
        return Recusa::AgenciaNaoInformada;
    if (vazio(v.conta))
        return Recusa::ContaNaoInformada;

    Resultado r;
    // The values are matched by position, so they must follow the field order of Conta. Swapping
    // two of the strings, such as branch and account, would still compile.
    const conta_corrente_entidade::Conta dados{v.banco, v.agencia,     v.digitoAgencia,
                                               v.conta, v.digitoConta, v.tipoConta};
    // Taken after the checks, so a refused save does not make others wait for this rancher.
    conta_corrente_entidade::Bloqueia(db, v.pecuarista);
    const QVariant conta = conta_corrente_entidade::Registrada(db, v.pecuarista, dados);
    // An account already registered keeps its name, check digits and account type; it takes the
    // tax number here and the payee type further down.
    if (!conta.isNull()) {
        r.conta = conta.toLongLong();
        conta_corrente_entidade::AtualizaCnpjCpf(db, conta, v.cnpjCpf);
    } else {
        // The insert runs through selectValue because its RETURNING clause hands back the new id.
        // Branch and account go in without texto, as blank ones were refused above.
        r.conta = platform::db::selectValue(db, kIncluiConta,
                                            {{"CODIGO_BANCO", v.banco},
                                             {"ID_ENTIDADE", v.pecuarista},
                                             {"CONTA", v.conta},
                                             {"AGENCIA", v.agencia},
                                             {"NOME", texto(v.favorecido)},
                                             {"CNPJ_CPF_FAVORECIDO", texto(v.cnpjCpf)},
                                             {"TIPO_PESSOA_FAVORECIDO", texto(v.tipoPessoa)},
                                             {"DIGITO_AGENCIA", texto(v.digitoAgencia)},
                                             {"DIGITO_CONTA", texto(v.digitoConta)},
                                             {"TIPO_CONTA", v.tipoConta}})
                      .toLongLong();
        r.contaIncluida = true;
    }
    // The result is not looked at: a rancher without a supplier row still gets his account linked.
    conta_corrente_entidade::AtualizaFornecedor(db, v.pecuarista, dados);
    // Placed after the insert, so it also covers an account registered a moment ago.
    conta_corrente_entidade::DefineTipoPessoa(db, v.pecuarista, v.tipoPessoa);
    // Needs r.conta, which either branch above has set by now.
    platform::db::executeSql(db, kInsereVinculo,
                             {{"ID_ACERTO_CONTA_BANCARIA", v.id},
                              {"ID_ORDEM_COMPRA_GADO", v.ordem},
                              {"ID_CONTA_CORRENTE_ENTIDADE", r.conta}});
    return r;
}

void Exclui(Database &db, platform::Id idVinculo)
{
    // An id that matches no link deletes nothing, and the caller is not told.
    platform::db::executeSql(db, kExcluiVinculo, {{"ID_ACERTO_CONTA_BANCARIA", idVinculo}});
}

} // namespace conta_favorecido_ordem
