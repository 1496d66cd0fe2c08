/*
 * Looks up occurrence types and decides whether a credit or debit still fits within the invoice it
 * belongs to. LeCatalogo turns a typed code into its description and kind; CabeNoSaldo sums the
 * invoice's other occurrences in the database, applies the new one and weighs the result against
 * the invoice's value. TextoSaldo supplies the message for a refusal.
 */
#include "OcorrenciasAcerto.h"

#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::db::Database;

namespace ocorrencias_acerto {

namespace {

// The cast fails on text that is not a number, so LeCatalogo tests the code before running this.
constexpr platform::TextConstant kCatalogo = uR"SQL( SELECT /*PRG# 3331*/ DESCRICAO, TIPO,
        CASE TIPO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' ELSE 'Demonstrativo' END AS DESCRICAO_TIPO
   FROM ZORVA_PEC.OCORRENCIA
  WHERE CODIGO_OCORRENCIA = CAST(:CODIGO_OCORRENCIA AS numeric))SQL";

// The settlement under its row lock.
constexpr platform::TextConstant kTravaAcerto = uR"SQL(SELECT /*PRG# 3331*/ id_acerto FROM zorva_pec.acerto
 WHERE id_acerto = :ID_ACERTO
   FOR UPDATE)SQL";

// Credits less debits of the invoice's other occurrences (statement lines in neither), and the
// invoice's value.
constexpr platform::TextConstant kSaldo = uR"SQL(SELECT /*PRG# 3331*/
       coalesce((SELECT sum(CASE o.tipo WHEN 'C' THEN oa.valor WHEN 'D' THEN -oa.valor ELSE 0 END)
                   FROM zorva_pec.ocorrencia_acerto oa
                   JOIN zorva_pec.ocorrencia o ON o.codigo_ocorrencia = oa.codigo_ocorrencia
                  WHERE oa.id_acerto = :ID_ACERTO
                    AND oa.id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL
                    AND oa.id_ocorrencia_acerto <> :ID_OCORRENCIA_ACERTO), 0) AS saldo,
       coalesce((SELECT anf.valor FROM zorva_pec.acerto_nota_fiscal anf
                  WHERE anf.id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL), 0) AS valor_nota)SQL";

QVariant id(platform::Id v)
{
    return QVariant::fromValue(v);
}

} // namespace

ZORVA_SQL_UNIT({"kCatalogo", kCatalogo}, {"kTravaAcerto", kTravaAcerto}, {"kSaldo", kSaldo});

// Blank text, letters and unknown codes all give an empty result, so the caller cannot tell them
// apart.
std::optional<Catalogo> LeCatalogo(Database &db, const QString &codigo)
{
    bool numero = false;
    codigo.trimmed().toLongLong(&numero);
    if (!numero)
        return std::nullopt;
    const platform::db::Row r = platform::db::selectRow(db, kCatalogo, {{"CODIGO_OCORRENCIA", codigo.trimmed()}});
    if (!r)
        return std::nullopt;
    return Catalogo{r[QStringLiteral("DESCRICAO")].asString(), r[QStringLiteral("TIPO")].asString(),
                    r[QStringLiteral("DESCRICAO_TIPO")].asString()};
}

// The occurrence's own id is left out of the sum, so an edited one replaces its old value. Without
// trava no lock is taken and the answer may be outdated by the time of storing.
bool CabeNoSaldo(Database &db, const Ocorrencia &o, bool trava)
{
    // The lock is taken in its own statement before the sums are read, so two storings on one
    // settlement take turns.
    if (trava)
        platform::db::selectValue(db, kTravaAcerto, {{"ID_ACERTO", id(o.idAcerto)}});
    // The query has no FROM and both columns turn null into 0, so there is a row even without
    // occurrences.
    const platform::db::Row r = platform::db::selectRow(db, kSaldo,
                                                        {{"ID_ACERTO", id(o.idAcerto)},
                                                         {"ID_ACERTO_NOTA_FISCAL", id(o.idAcertoNotaFiscal)},
                                                         {"ID_OCORRENCIA_ACERTO", id(o.idOcorrenciaAcerto)}});
    const Currency saldo = r[QStringLiteral("SALDO")].asCurrency();
    const Currency novo = o.tipo == QLatin1String("D") ? saldo - o.valor : saldo + o.valor;
    // For an invoice of 1000.00 with a balance of -900.00, a debit of 100.00 leaves exactly zero
    // and fits; 100.01 does not. A balance of zero or more fits whatever the invoice's value.
    return !(novo < Currency() && r[QStringLiteral("VALOR_NOTA")].asCurrency() + novo < Currency());
}

QString TextoSaldo(bool pessoaJuridica)
{
    return pessoaJuridica ? QStringLiteral("O Valor da Nota menos a Soma (Créditos menos Débitos) das Ocorrências não "
                                           "pode ser menor que zero!")
                          : QStringLiteral("O Valor Líquido do Acerto menos a Soma (Créditos menos Débitos) das "
                                           "Ocorrências não pode ser menor que zero!");
}

} // namespace ocorrencias_acerto
