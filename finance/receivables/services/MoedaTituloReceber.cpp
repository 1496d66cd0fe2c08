/*
 * Reads index quotations, symbols and calculation settings from the database, and separately works
 * out a title's converted values, daily interest, fine and foreign summary rows. The readers and
 * the calculators do not call each other: ConverteValor takes the quotation, and CalculaJurosMulta
 * the method names, as arguments, so a caller reads first and passes the results on. Products are
 * computed exactly and rounded half away from zero at the end. No state is kept between calls.
 */
#include "MoedaTituloReceber.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

namespace moeda_titulo_receber {

namespace {

constexpr platform::TextConstant kCotacaoIndice =
    u"SELECT /*PRG #4050*/ zorva_fin.valor_indice(:INDICE, :DATA) AS valor_indice";
constexpr platform::TextConstant kCifraMoeda =
    u"SELECT /*PRG #4050*/ cifra FROM zorva_fin.indice WHERE codigo_indice = :CODIGO_MOEDA";
// The format gives five decimals and replace turns a point into a comma, so 5.38 shows as 5,38000.
// A null quotation makes the whole concatenation null, which CotacaoDia returns as an empty
// string.
constexpr platform::TextConstant kCotacaoDia =
    uR"SQL(SELECT /*PRG #4050*/ to_char(current_date, 'DD/MM/YYYY') || ' - R$ ' ||
       replace(to_char(zorva_fin.valor_indice(:codigo_indice, CAST(current_date AS timestamp)), 'FM9990D00000'), '.', ',') AS cotacao_dia)SQL";
// The quotation is that of the title's due date, not of today. The product leaves the query
// unrounded; ValorLucroPerda rounds it to cents.
constexpr platform::TextConstant kLucroPerda =
    uR"SQL(SELECT /*PRG #4050*/ (zorva_fin.pkg_titulo_receber__valor_aberto(sequencial_titulo_receber) *
        zorva_fin.valor_indice(:codigo_indice, data_vencimento)) AS valor_convertido
  FROM zorva_fin.titulo_receber
 WHERE sequencial_titulo_receber = :sequencial)SQL";
constexpr platform::TextConstant kCalculoMora = u"SELECT /*PRG #4050*/ calculo_mora FROM zorva.config_zorva";
constexpr platform::TextConstant kCalculoMulta = u"SELECT /*PRG #4050*/ calculo_multa FROM zorva.config_zorva";
constexpr platform::TextConstant kDataServidor = u"SELECT /*PRG #4050*/ CAST(current_date AS timestamp) AS hoje";

const platform::Decimal kCem(100);

platform::Decimal centavos(const platform::Decimal &v)
{
    return v.rounded(2, platform::Rounding::HalfAwayFromZero);
}

} // namespace

ZORVA_SQL_UNIT({"kCotacaoIndice", kCotacaoIndice}, {"kCifraMoeda", kCifraMoeda}, {"kCotacaoDia", kCotacaoDia},
               {"kLucroPerda", kLucroPerda}, {"kCalculoMora", kCalculoMora}, {"kCalculoMulta", kCalculoMulta},
               {"kDataServidor", kDataServidor});

platform::Decimal CotacaoIndice(platform::db::Database &db, qint64 indice)
{
    using namespace platform::db;
    const QVariant hoje = selectValue(db, kDataServidor);
    const Row r = selectRow(db, kCotacaoIndice, {{"INDICE", indice}, {"DATA", hoje}});
    if (!r || r["VALOR_INDICE"].isNull())
        return platform::Decimal(1);
    return r["VALOR_INDICE"].asDecimal();
}

QString CifraMoeda(platform::db::Database &db, qint64 indice)
{
    return platform::db::selectValue(db, kCifraMoeda, {{"CODIGO_MOEDA", indice}}).toString();
}

QString CotacaoDia(platform::db::Database &db, qint64 indice)
{
    return platform::db::selectValue(db, kCotacaoDia, {{"codigo_indice", indice}}).toString();
}

// At a quotation of 5.38333 a value of 100.00 converts to 538.33. For index 1 the two optional
// fields stay empty, yet the quotation is still applied, so the value is unchanged only when the
// quotation is 1.
Conversao ConverteValor(const platform::Decimal &valor, qint64 indice, const platform::Decimal &cotacao)
{
    Conversao c;
    const platform::Decimal convertido = centavos(valor * cotacao);
    if (indice != 1) {
        c.valorAberto = convertido;
        c.valorTotalConvertido = valor;
    }
    c.valorConvertido = convertido;
    c.valorAtualizado = convertido;
    return c;
}

// With a value of 1000, an interest rate of 0.033 and a fine rate of 2, METODO_C gives 0.033 and
// 20.00; another method gives 0.3300 and 2.00. The comparison is exact, so the names must arrive
// trimmed and in upper case, as MetodoCalculo returns them.
JurosMulta CalculaJurosMulta(const platform::Decimal &valor, const platform::Decimal &mora,
                             const platform::Decimal &multa, const QString &calculoMora, const QString &calculoMulta)
{
    JurosMulta j;
    const QLatin1String metodoC("METODO_C");
    if (!mora.isZero())
        j.moraDiaria =
            calculoMora == metodoC ? mora : divide(valor * mora, kCem, 4, platform::Rounding::HalfAwayFromZero);
    if (!multa.isZero())
        j.multa = calculoMulta == metodoC ? divide(valor * multa, kCem, 2, platform::Rounding::HalfAwayFromZero)
                                          : multa.rounded(2, platform::Rounding::HalfAwayFromZero);
    return j;
}

QString MetodoCalculo(platform::db::Database &db, Metodo metodo)
{
    // Any failure reading the setting counts as no method.
    try {
        return platform::db::selectValue(db, metodo == Metodo::Mora ? kCalculoMora : kCalculoMulta)
            .toString()
            .trimmed()
            .toUpper();
    } catch (const std::exception &) {
        // An empty name differs from METODO_C, so CalculaJurosMulta then treats the setting as the
        // other method.
        return {};
    }
}

std::optional<platform::Decimal> ValorLucroPerda(platform::db::Database &db, qint64 sequencial, qint64 indice)
{
    const platform::db::Row r =
        platform::db::selectRow(db, kLucroPerda, {{"codigo_indice", indice}, {"sequencial", sequencial}});
    // There is no fallback to 1 here, unlike CotacaoIndice: a null product gives no value, just as
    // a missing title does.
    if (!r || r["VALOR_CONVERTIDO"].isNull())
        return std::nullopt;
    return centavos(r["VALOR_CONVERTIDO"].asDecimal());
}

LinhasResumo Linhas(const ConfiguracaoResumo &c)
{
    LinhasResumo l;
    const auto rotulo = [](const QString &cifra) {
        return QStringLiteral("Liquidado (") + cifra + QStringLiteral(") ");
    };
    const bool semRecebimentoEstrangeiro = !c.temInternacional1 && !c.temInternacional2;
    if (!c.existe)
        return l;
    if (!c.temEstrangeira1 && c.contaMoedaInternacional == 0 && semRecebimentoEstrangeiro)
        return l;
    // Without foreign receipts on the title, both rows show the configured currencies, even when
    // the second symbol is empty.
    if (c.contaMoedaInternacional != 1 && semRecebimentoEstrangeiro) {
        l.linha1 = l.linha2 = true;
        l.rotulo1 = rotulo(c.cifraEstrangeira1);
        l.rotulo2 = rotulo(c.cifraEstrangeira2);
        return l;
    }
    // Reached when the title has a foreign receipt, or when contaMoedaInternacional is 1. In the
    // latter case without receipts both rows stay hidden. A hidden row keeps its default label.
    l.linha1 = c.temInternacional1;
    l.linha2 = c.temInternacional2;
    if (l.linha1)
        l.rotulo1 = rotulo(c.cifraInternacional1);
    if (l.linha2)
        l.rotulo2 = rotulo(c.cifraInternacional2);
    return l;
}

QString SqlCotacaoIndice()
{
    return kCotacaoIndice;
}

QString SqlCifraMoeda()
{
    return kCifraMoeda;
}

QString SqlCotacaoDia()
{
    return kCotacaoDia;
}

QString SqlLucroPerda()
{
    return kLucroPerda;
}

} // namespace moeda_titulo_receber
