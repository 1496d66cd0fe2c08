/*
 * Computes the net amount of a payable title, keeps the document's rates, amounts and dates
 * consistent, derives a new title's value columns and answers questions about its currency. The
 * money rules work only on the structs and values passed in, while the currency and updated-value
 * functions query the database. The exit rules change the Documento in place: where two fields
 * exclude each other, the one left last wins and the other is cleared. An index without a
 * quotation counts as 1, so multiplying by it leaves a value unchanged.
 */
#include "ValoresTituloPagar.h"

#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;
using platform::Currency;
using platform::Rounding;

namespace valores_titulo_pagar {

namespace {

constexpr platform::TextConstant kCotacaoHoje =
    uR"SQL(SELECT /*PRG #4043*/ zorva_fin.valor_indice(CAST(:INDICE AS numeric), CAST(current_date AS timestamp)) AS valor)SQL";
constexpr platform::TextConstant kCifra = uR"SQL(SELECT /*PRG #4043*/ i.cifra
  FROM zorva_fin.indice i
 WHERE i.codigo_indice = :INDICE)SQL";
constexpr platform::TextConstant kDescricaoIndice = uR"SQL(SELECT /*PRG #4043*/ i.descricao
  FROM zorva_fin.indice i
 WHERE i.codigo_indice = :INDICE)SQL";
// The installation's national and first foreign currency and today's quotation of an index.
constexpr platform::TextConstant kMoedas = uR"SQL(SELECT /*PRG #4043*/ c.moeda_nacional, c.moeda_estrangeira1,
       to_char(current_date, 'DD/MM/YYYY') AS hoje,
       zorva_fin.valor_indice(CAST(:INDICE AS numeric), CAST(current_date AS timestamp)) AS cotacao
  FROM zorva.config_zorva c)SQL";
constexpr platform::TextConstant kValorAtualizado = uR"SQL(SELECT /*PRG #4043*/
       zorva_fin.pkg_titulo_pagar__valor_atualizado(:SEQUENCIAL_TITULO_PAGAR, CAST(current_date AS timestamp)) AS valor_atualizado)SQL";

ZORVA_SQL_UNIT({"kCotacaoHoje", kCotacaoHoje}, {"kCifra", kCifra}, {"kDescricaoIndice", kDescricaoIndice},
               {"kMoedas", kMoedas}, {"kValorAtualizado", kValorAtualizado});

Currency centavos(const Currency &c)
{
    return c.rounded(2, Rounding::HalfAwayFromZero);
}

// A percentage of an amount, stored in cents.
Currency percentual(const Currency &taxa, const Currency &valor)
{
    // Rounding comes last: 2 percent of 150.25 is 3.005, stored as 3.01.
    return centavos(taxa * valor / Currency(100));
}

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// The date the clerks' "zero date" stands for.
QDate dataZero()
{
    return QDate(1899, 12, 30);
}

} // namespace

Currency ValorLiquidoHoje(const Titulo &t, const QDate &hoje)
{
    // 1. Settled.
    if (t.baixa)
        return Currency();
    // 2. The base.
    Currency base = t.valor;
    if (t.abatimento > 0)
        base -= t.abatimento;
    // 3. The reference date: on a Monday a Saturday or Sunday due date moves to that Monday.
    QDate referencia = t.vencimentoOriginal.value_or(dataZero());
    // Due on Saturday the 7th and paid on Monday the 9th, the title is not overdue. On Tuesday the
    // 10th the date is no longer moved, so three days of interest count. The zero date is itself a
    // Saturday; testing that a due date exists keeps it from being moved.
    if (hoje.dayOfWeek() == Qt::Monday && t.vencimentoOriginal) {
        if (referencia.dayOfWeek() == Qt::Saturday)
            referencia = referencia.addDays(2);
        else if (referencia.dayOfWeek() == Qt::Sunday)
            referencia = referencia.addDays(1);
    }
    const bool vencido = hoje > referencia;
    // 4.-7. Fine, daily interest, fixed interest.
    const Currency multa = vencido && t.multa > 0 ? t.multa : Currency();
    const Currency mora = vencido && t.moraDiaria > 0 ? t.moraDiaria * referencia.daysTo(hoje) : Currency();
    const Currency juros = t.valorJuros > 0 ? t.valorJuros : Currency();
    const Currency bruto = base + multa + mora + juros;
    // 8. The discount up to and including its date.
    Currency r;
    // Without a discount date there is no discount. A percentage is taken of the full value, not
    // of the base less the abatement: 5 percent of 200 is 10 with or without an abatement. The
    // result is not rounded here.
    if (t.dataDesconto && hoje <= *t.dataDesconto && t.desconto > 0)
        r = t.descontoPercentual ? t.desconto / Currency(100) * t.valor : t.desconto;
    // 9. The daily discount before the stored original due date.
    Currency d;
    // This reads the stored date, not the one moved to Monday: four days early at 1.50 a day gives
    // 6.00.
    if (t.vencimentoOriginal && *t.vencimentoOriginal > hoje && t.descontoDiario > 0)
        d = t.descontoDiario * hoje.daysTo(*t.vencimentoOriginal);
    // 10. With an abatement only one of them.
    Currency liquido;
    // Take a value of 100 with r = 5 and d = 3 and nothing else. Without an abatement both come
    // off, leaving 92. With an abatement of 10 the base is 90 and only r comes off, leaving 85; d
    // would count only if r were 0.
    if (t.abatimento <= 0)
        liquido = bruto - r - d;
    else
        liquido = r > 0 ? bruto - r : bruto - d;
    // 11. The slip fee.
    return liquido + t.taxaBoleto;
}

void SaiTaxaMulta(Documento &d)
{
    // A rate of 0 leaves a fine typed as an amount untouched.
    if (d.jurosMulta > 0)
        d.multa = percentual(d.jurosMulta, d.valor);
}

void SaiTaxaMora(Documento &d)
{
    if (d.jurosMora > 0)
        d.moraDiaria = percentual(d.jurosMora, d.valor);
    // This must follow the rate's calculation, so that a daily interest just computed clears the
    // fixed one just as a typed amount does.
    if (!d.moraDiaria.isZero() && !d.valorJuros.isZero())
        d.valorJuros = Currency();
}

void SaiValorJuros(Documento &d)
{
    if (!d.valorJuros.isZero() && !d.moraDiaria.isZero()) {
        d.moraDiaria = Currency();
        // The rate has to go with the amount; if it stayed, the next SaiTaxaMora would compute the
        // daily interest again and clear the fixed one.
        d.jurosMora = Currency();
    }
}

void SaiDesconto(Documento &d)
{
    if (!d.desconto.isZero()) {
        if (!d.descontoDiario.isZero())
            d.descontoDiario = Currency();
    } else {
        d.dataDesconto.reset();
    }
}

void SaiDescontoDiario(Documento &d)
{
    // Without a daily discount nothing changes, so the discount and its date stay.
    if (d.descontoDiario > 0 && d.desconto > 0) {
        d.desconto = Currency();
        d.dataDesconto.reset();
    }
}

bool DescontoAposVencimento(const Documento &d)
{
    // Equal dates are allowed, and a missing date never counts as a conflict. The function only
    // tells; the document is left as it is.
    return d.dataDesconto && d.vencimento && *d.vencimento < *d.dataDesconto;
}

QString MensagemDescontoAposVencimento()
{
    return QStringLiteral(
        "ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!");
}

ValoresNovoTitulo ValoresDoNovoTitulo(const Currency &valor, const QVariant &indice, const Currency &cotacaoHoje)
{
    ValoresNovoTitulo v;
    // For a value of 100 and a quotation of 5, index 1 gives a total of 500 and a title value of
    // 100; another index gives 100 and 500. The updated value is 500 and the open value 100 in
    // both cases.
    if (indice.toString().trimmed() == QLatin1String("1")) {
        v.valorTotal = valor * cotacaoHoje;
        v.valorTitulo = valor;
    } else {
        v.valorTotal = valor;
        v.valorTitulo = valor * cotacaoHoje;
    }
    v.valorAtualizado = valor * cotacaoHoje;
    v.valorAberto = valor;
    return v;
}

Currency CotacaoIndiceHoje(Database &db, const QVariant &indice)
{
    const QVariant v =
        vazio(indice) ? QVariant() : selectValue(db, kCotacaoHoje, {{"INDICE", indice.toString().trimmed()}});
    if (v.isNull())
        return 1;
    Currency c;
    // A quotation that cannot be read as an amount counts as 1, like a missing one.
    return Currency::parse(v.toString(), c) ? c : Currency(1);
}

QString CifraMoeda(Database &db, const QVariant &indice)
{
    if (vazio(indice))
        return {};
    return selectValue(db, kCifra, {{"INDICE", indice.toString().trimmed()}}).toString();
}

QVariant DescricaoIndice(Database &db, const QVariant &indice)
{
    if (vazio(indice))
        return {};
    bool ok = false;
    indice.toString().trimmed().toLongLong(&ok);
    // Text that is no whole number is answered as unknown before it reaches the query.
    if (!ok)
        return {};
    return selectValue(db, kDescricaoIndice, {{"INDICE", indice.toString().trimmed()}});
}

std::optional<QString> CotacaoDia(Database &db, const QVariant &indice)
{
    if (vazio(indice))
        return std::nullopt;
    const Row r = selectRow(db, kMoedas, {{"INDICE", indice.toString().trimmed()}});
    if (!r)
        return std::nullopt;
    const QString i = indice.toString().trimmed();
    // The codes are compared as text, so "01" would not match a currency stored as 1.
    if (i == r["MOEDA_NACIONAL"].asString() || i == r["MOEDA_ESTRANGEIRA1"].asString())
        return std::nullopt;
    // "FM9990D000": at least one whole digit, three decimals, the decimal comma.
    const QString cotacao =
        r["COTACAO"].isNull() ? QString() : platform::formatDecimal(QStringLiteral("0.000"), r["COTACAO"].asDecimal());
    // If the index has no quotation today, the text ends after the dash.
    return r["HOJE"].asString() + QStringLiteral(" - ") + cotacao;
}

bool MostraFechamentoCambio(Database &db, const QVariant &indice)
{
    // Without the installation's row the panel stays hidden.
    const Row r = selectRow(db, kMoedas, {{"INDICE", QVariant()}});
    // The statement is shared with CotacaoDia; here the index is bound as null because only the
    // national currency is read from the row.
    return r && indice.toString().trimmed() != r["MOEDA_NACIONAL"].asString();
}

Currency ValorAtualizado(Database &db, qint64 sequencial)
{
    const QVariant v = selectValue(db, kValorAtualizado, {{"SEQUENCIAL_TITULO_PAGAR", sequencial}});
    Currency c;
    // A null result and one that cannot be read as an amount both give 0.
    return !v.isNull() && Currency::parse(v.toString(), c) ? c : Currency();
}

} // namespace valores_titulo_pagar
