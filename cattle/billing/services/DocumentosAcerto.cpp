/*
 * Answers, by querying the database, whether a settlement may have its documents issued and be
 * closed. The small functions each take one question and can be called on their own;
 * VerificaSobTrava chains most of them on a locked settlement row and stops at the first refusal.
 * Nothing is cached between calls: every answer is read again from the tables. No transaction is
 * begun or ended here, so the row lock lasts as long as the caller's transaction. Refusals with a
 * fixed text come back as values, while a missing settlement and the database's own refusal travel
 * as exceptions.
 */
#include "DocumentosAcerto.h"

#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;

namespace documentos_acerto {

namespace {

// The value of the linked invoices still alive, less gross value, returned animals and the
// Funrural highlighted apart; 0 without a live linked invoice.
constexpr platform::TextConstant kValorSugerido = uR"SQL(SELECT /*PRG# 3321*/ CASE WHEN v.quantidade = 0 THEN 0
            ELSE abs(v.total - coalesce(a.valor_bruto, 0)
                     - coalesce(zorva_pec.pkg_acerto__valor_devolucao_acerto(a.id_acerto), 0)
                     - CASE WHEN coalesce(p.destaca_funrural_nota, 0) = 2 THEN coalesce(a.valor_funrural, 0)
                            ELSE 0 END) END AS valor
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 CROSS JOIN LATERAL (SELECT coalesce(sum(anf.valor), 0) AS total, count(*) AS quantidade
                       FROM zorva_pec.acerto_nota_fiscal anf
                       JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                       LEFT JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
                      WHERE anf.id_acerto = a.id_acerto
                        AND coalesce(nf.situacao, ' ') NOT IN ('C', 'G')) v
 WHERE a.id_acerto = :ID_ACERTO)SQL";

// A null ACERTO_PESSOA_JURIDICA counts as 0, so such a settlement is left out of the check. The
// ORDER BY fixes the order in which AcertosPessoaJuridicaDivergentes reports them.
constexpr platform::TextConstant kAcertosPessoaJuridica = uR"SQL(SELECT /*PRG# 3321*/ a.id_acerto
  FROM zorva_pec.acerto a
 WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND coalesce(a.acerto_pessoa_juridica, 0) = 1
 ORDER BY a.id_acerto)SQL";

// Q_ValidacaoAdiantamentos: what each advance of the order still holds, and what the settled
// invoices of the order used (the Funrural commitment aside). A discount row is counted once
// however many links its invoice has.
constexpr platform::TextConstant kValidacaoAdiantamentos =
    uR"SQL(SELECT /*PRG# 3321*/ count(*) AS linhas, sum(x.valor) AS valor, sum(x.valor_utilizado) AS valor_utilizado
  FROM (SELECT coalesce(ad.valor, 0)
               - coalesce((SELECT sum(t.valor)
                             FROM zorva_pec.temp_adiantamento_nota_entrada t
                            WHERE t.codigo_empenho = ad.codigo_empenho
                              AND t.id_ordem_compra_gado = ad.id_ordem_compra_gado
                              AND t.id_adiantamento_compra_gado = coalesce(ad.sequencial_titulo_pagar,
                                                                           ad.id_adiantamento_compra_gado)), 0)
               - coalesce((SELECT sum(ane.valor)
                             FROM zorva_pec.adiantamento_nota_entrada ane
                            WHERE ane.codigo_empenho = ad.codigo_empenho
                              AND EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal anf
                                           WHERE anf.sequencial_nota_entrada = ane.sequencial_nota_entrada)
                              AND CASE WHEN ane.id_adiantamento_compra_gado IS NOT NULL
                                       THEN ane.id_adiantamento_compra_gado = ad.id_adiantamento_compra_gado
                                       ELSE ane.sequencial_titulo_pagar = ad.sequencial_titulo_pagar END), 0) AS valor,
               0 AS valor_utilizado
          FROM zorva_pec.adiantamento_compra_gado ad
         WHERE ad.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
        UNION ALL
        SELECT 0, ane.valor
          FROM zorva_pec.adiantamento_nota_entrada ane
          JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
          LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
         WHERE EXISTS (SELECT 1
                         FROM zorva_pec.acerto_nota_fiscal anf
                         JOIN zorva_pec.acerto a ON a.id_acerto = anf.id_acerto
                        WHERE anf.sequencial_nota_entrada = ane.sequencial_nota_entrada
                          AND a.id_ordem_compra_gado = o.id_ordem_compra_gado)
           AND ane.codigo_empenho IS DISTINCT FROM p.empenho_funrural) x)SQL";

// A company whose column is null reads as 0, that is, deduction not demanded.
constexpr platform::TextConstant kObrigaDesconto =
    uR"SQL(SELECT /*PRG# 3321*/ coalesce(obrigatorio_desc_adiantamento, 0)
  FROM zorva_pec.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";

// The row's content does not matter, just its existence, so LIMIT 1 lets the database stop at the
// first link.
constexpr platform::TextConstant kTemLote =
    u"SELECT /*PRG# 3321*/ 1 FROM zorva_pec.acerto_lote WHERE id_acerto = :ID_ACERTO LIMIT 1";
constexpr platform::TextConstant kTemDevolucoes =
    u"SELECT /*PRG# 3321*/ 1 FROM zorva_pec.acerto_devolucao WHERE id_acerto = :ID_ACERTO LIMIT 1";

// Selected for the error it may raise; ValidaAcerto drops the value it returns.
constexpr platform::TextConstant kValidaAcerto =
    u"SELECT /*PRG# 3321*/ zorva_pec.pkg_acerto__valida_acerto(:P_ID_ORDEM_COMPRA_GADO)";

// Entry invoices without an electronic invoice are left out. There is no DISTINCT, so an invoice
// linked twice to the settlement comes twice.
constexpr platform::TextConstant kNotasFiscaisAcerto = uR"SQL(SELECT /*PRG# 3321*/ ne.id_nota_fiscal
  FROM zorva_pec.acerto_nota_fiscal anf
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
 WHERE anf.id_acerto = :ID_ACERTO
   AND ne.id_nota_fiscal IS NOT NULL
 ORDER BY anf.id_acerto_nota_fiscal)SQL";

// The settlement under its row lock: the lock in a statement of its own, what the checks read
// in the statements after it.
constexpr platform::TextConstant kTravaAcerto = uR"SQL(SELECT /*PRG# 3321*/ a.id_acerto
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = :ID_ACERTO
   FOR UPDATE)SQL";
// Run after kTravaAcerto has obtained the lock. At read-committed isolation a statement sees what
// was committed before it started, so after waiting for another clerk's transaction this one reads
// that clerk's result, not the state from before the wait.
constexpr platform::TextConstant kLeAcerto = uR"SQL(SELECT /*PRG# 3321*/ coalesce(a.encerrado, 0) AS encerrado,
       coalesce(a.valor_liquido, 0) AS valor_liquido, coalesce(a.acerto_pessoa_juridica, 0) AS acerto_pessoa_juridica
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = :ID_ACERTO)SQL";

// Wraps an Id in the QVariant that the statement parameters take.
QVariant id(Id v)
{
    return QVariant::fromValue(v);
}

// Rounds to cents with ties going to the even digit: 10.125 becomes 10.12 and 10.135 becomes
// 10.14. AdiantamentosDescontados passes its amounts through it so that fractions of a cent do not
// decide the outcome.
Currency centavos(Currency v)
{
    return v.rounded(2, platform::Rounding::HalfEven);
}

} // namespace

// With live invoices of 1000.00, a gross value of 900.00, returns of 50.00 and a Funrural of
// 15.00, the result is 35.00 when the company highlights the Funrural apart and 50.00 otherwise.
// The SQL takes the absolute value, so invoices short of the gross value also give a positive
// amount: 800.00 against 900.00, with nothing else to subtract, gives 100.00.
Currency ValorSugeridoComplemento(Database &db, Id idAcerto)
{
    return platform::db::variantToCurrency(
        platform::db::selectValue(db, kValorSugerido, {{"ID_ACERTO", id(idAcerto)}}));
}

// Runs one query for the list and then one per settlement. The difference is tested without
// rounding to cents, unlike the amounts in AdiantamentosDescontados.
QList<Id> AcertosPessoaJuridicaDivergentes(Database &db, Id idOrdemCompra)
{
    QList<Id> divergentes;
    auto acertos = platform::db::selectRows(db, kAcertosPessoaJuridica, {{"ID_ORDEM_COMPRA_GADO", id(idOrdemCompra)}});
    for (platform::db::RecordWalk w(*acertos); w.next();) {
        const Id acerto = acertos->fieldByName(QStringLiteral("ID_ACERTO")).asId();
        if (!ValorSugeridoComplemento(db, acerto).isZero())
            divergentes << acerto;
    }
    return divergentes;
}

// An advance of 500.00, with 100.00 reserved by the clerk and 400.00 discounted by a settled
// invoice of the same order, gives valor 0.00 and valorUtilizado 400.00, as long as its commitment
// is not the Funrural one.
std::optional<SaldoAdiantamentos> LeSaldoAdiantamentos(Database &db, Id idOrdemCompra)
{
    const platform::db::Row r =
        platform::db::selectRow(db, kValidacaoAdiantamentos, {{"ID_ORDEM_COMPRA_GADO", id(idOrdemCompra)}});
    // An aggregate without GROUP BY gives a row even when it has nothing to sum, with null totals.
    // LINHAS is what tells "no advance and no discount" from a balance that happens to be zero.
    if (!r || r[QStringLiteral("LINHAS")].asInteger() == 0)
        return std::nullopt;
    return SaldoAdiantamentos{r[QStringLiteral("VALOR")].asCurrency(),
                              r[QStringLiteral("VALOR_UTILIZADO")].asCurrency()};
}

bool ObrigaDescontoAdiantamentos(Database &db, Id codigoEmpresa)
{
    return platform::db::selectValue(db, kObrigaDesconto, {{"CODIGO_EMPRESA", id(codigoEmpresa)}}).toInt() == 1;
}

bool AdiantamentosDescontados(const SaldoAdiantamentos &saldo, Currency valorLiquido)
{
    // Rounded once and used in both comparisons below: a leftover of 0.004 becomes 0.00 and counts
    // as deducted.
    const Currency valor = centavos(saldo.valor);
    if (centavos(saldo.valorUtilizado) >= valor && valor <= Currency())
        return true;
    // Reached when the advances still hold something. A balance of 50.00 passes if the net value
    // is 0.00 or negative, since there is nothing left to deduct it from, and is refused if the
    // net value is 120.00.
    return centavos(valorLiquido) <= Currency();
}

bool TemLoteAbatido(Database &db, Id idAcerto)
{
    return platform::db::rowExists(db, kTemLote, {{"ID_ACERTO", id(idAcerto)}});
}

// VerificaSobTrava does not ask this; having returns is no reason for refusal there.
bool TemDevolucoes(Database &db, Id idAcerto)
{
    return platform::db::rowExists(db, kTemDevolucoes, {{"ID_ACERTO", id(idAcerto)}});
}

// Gives the message for the two refused situations, compared case-sensitively; every other value,
// an empty one included, yields no refusal. `entradaSaida` goes into the parentheses exactly as
// received.
std::optional<QString> RecusaNotaDevolucao(const QString &situacao, const QString &entradaSaida)
{
    if (situacao == QLatin1String("C"))
        return QStringLiteral("A NF de Devolução (") + entradaSaida +
               QStringLiteral(") está cancelada, portanto o Acerto não pode ser encerrado");
    if (situacao == QLatin1String("R"))
        return QStringLiteral("A NF de Devolução (") + entradaSaida +
               QStringLiteral(") está denegada, portanto o Acerto não pode ser encerrado");
    return std::nullopt;
}

// A refusal leaves as an exception, not as a Recusa, so callers of VerificaSobTrava have to handle
// both ways.
void ValidaAcerto(Database &db, Id idOrdemCompra)
{
    platform::db::selectValue(db, kValidaAcerto, {{"P_ID_ORDEM_COMPRA_GADO", id(idOrdemCompra)}});
}

QList<QVariant> NotasFiscaisAcerto(Database &db, Id idAcerto)
{
    QList<QVariant> notas;
    auto q = platform::db::selectRows(db, kNotasFiscaisAcerto, {{"ID_ACERTO", id(idAcerto)}});
    for (platform::db::RecordWalk w(*q); w.next();)
        notas << q->fieldByName(QStringLiteral("ID_NOTA_FISCAL")).value();
    return notas;
}

QString Texto(Recusa recusa)
{
    // There is no default label, so a compiler that warns about switches can point out a Recusa
    // added without a text.
    switch (recusa) {
    case Recusa::SemLoteAbatido: return QString::fromUtf16(kSemLoteAbatido);
    case Recusa::AdiantamentosNaoDescontados: return QString::fromUtf16(kAdiantamentosNaoDescontados);
    case Recusa::ValoresPessoaJuridica: return QString::fromUtf16(kValoresPessoaJuridica);
    }
    return {};
}

// Call it inside an open transaction: outside one, the lock would end with its own statement and
// the later checks would read unprotected data. A settlement already closed is reported as such
// before any check, even if it would now fail one.
std::variant<Prossegue, JaEncerrado, Recusa> VerificaSobTrava(Database &db, const Fechamento &f)
{
    if (!platform::db::rowExists(db, kTravaAcerto, {{"ID_ACERTO", id(f.idAcerto)}}))
        throw platform::Exception(QStringLiteral("Acerto não localizado, verifique!"));
    // The row is locked by now, so it cannot be deleted between the two statements, and its
    // columns are read without testing for an empty row.
    const platform::db::Row a = platform::db::selectRow(db, kLeAcerto, {{"ID_ACERTO", id(f.idAcerto)}});
    if (a[QStringLiteral("ENCERRADO")].asInteger() == 1)
        return JaEncerrado{};
    if (!TemLoteAbatido(db, f.idAcerto))
        return Recusa::SemLoteAbatido;
    // The balance is queried just for companies that demand the deduction. An order with neither
    // advances nor discounts has no balance and passes.
    if (ObrigaDescontoAdiantamentos(db, f.codigoEmpresa))
        if (const auto saldo = LeSaldoAdiantamentos(db, f.idOrdemCompra);
            saldo && !AdiantamentosDescontados(*saldo, a[QStringLiteral("VALOR_LIQUIDO")].asCurrency()))
            return Recusa::AdiantamentosNaoDescontados;
    // Looks at this settlement alone, while the advance check above and the validation below cover
    // the whole order.
    if (a[QStringLiteral("ACERTO_PESSOA_JURIDICA")].asInteger() == 1 &&
        !ValorSugeridoComplemento(db, f.idAcerto).isZero())
        return Recusa::ValoresPessoaJuridica;
    // Prossegue is reached only if this call returns without raising.
    ValidaAcerto(db, f.idOrdemCompra);
    return Prossegue{};
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kValorSugerido", kValorSugerido}, {"kAcertosPessoaJuridica", kAcertosPessoaJuridica},
               {"kValidacaoAdiantamentos", kValidacaoAdiantamentos}, {"kObrigaDesconto", kObrigaDesconto},
               {"kTemLote", kTemLote}, {"kTemDevolucoes", kTemDevolucoes}, {"kValidaAcerto", kValidaAcerto},
               {"kNotasFiscaisAcerto", kNotasFiscaisAcerto}, {"kTravaAcerto", kTravaAcerto}, {"kLeAcerto", kLeAcerto});

} // namespace documentos_acerto
