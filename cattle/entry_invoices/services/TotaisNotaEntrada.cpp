#include "TotaisNotaEntrada.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;

namespace totais_nota_entrada {

namespace {

constexpr platform::TextConstant kOutrosImpostos =
    uR"SQL(SELECT /*PRG# 3337*/ coalesce(sum(t.imposto_creditado), 0) AS total
  FROM zorva_mat.tributacao_entrada t
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND t.imposto_calculado = 1
   AND t.tipo_imposto IN (5, 11))SQL";
constexpr platform::TextConstant kModo =
    uR"SQL(SELECT /*PRG# 3337*/ coalesce(c.valor_liquido_total_nota, 0) AS valor_liquido,
       coalesce(c.integracao_inac, 0) AS inac
  FROM zorva.config_zorva c)SQL";

ZORVA_SQL_UNIT({"kOutrosImpostos", kOutrosImpostos}, {"kModo", kModo});

// The products less discounts and withheld taxes, plus freight, expenses and IPI; less the other
// taxes with the INAC integration.
Currency liquido(Currency produtos, const Cabecalho &c, Currency retidos, Currency outras, const Modo &modo)
{
    Currency v = produtos - c.descontos + c.frete + c.despesasAcessorias + c.valorIpi - retidos;
    return modo.inac ? v - outras : v;
}

} // namespace

bool PodeRecalcular(bool modoServico, bool modoAutomatica, std::optional<int> encerrado)
{
    return modoServico || (modoAutomatica && encerrado.value_or(0) == 0);
}

Totais Calcula(const Entrada &e)
{
    Currency produtos;
    for (Currency v : e.valoresItens)
        produtos += v;
    Currency bruto = produtos, icmsOrigem;
    platform::Decimal peso;
    if (e.digitada) {
        for (const platform::Decimal &p : e.pesosItens)
            peso += p;
    } else if (e.acertoBruto) {
        bruto = *e.acertoBruto;
        icmsOrigem = e.acertoIcmsOrigem.value_or(Currency());
    }

    Totais t;
    t.peso = peso;
    if (!e.modo.valorLiquido) {
        t.despesasAcessorias = icmsOrigem;
        t.totalProdutos = produtos - e.impostosRetidos;
        t.valorTotal = e.modo.inac ? bruto - e.outrasTributacoes : bruto;
    } else if (produtos > Currency()) {
        t.totalProdutos = produtos;
        t.valorTotal = liquido(produtos, e.cabecalho, e.impostosRetidos, e.outrasTributacoes, e.modo);
    }
    return t;
}

std::optional<Currency> ValorTotal(const Cabecalho &c, Currency impostosRetidos, Currency outrasTributacoes,
                                   const Modo &modo)
{
    if (!modo.valorLiquido)
        return std::nullopt;
    if (c.totalProdutos.isZero())
        return Currency();
    return liquido(c.totalProdutos, c, impostosRetidos, outrasTributacoes, modo);
}

Currency ImpostosRetidos(platform::db::Database &db, platform::Id sequencialNotaEntrada)
{
    return platform::db::variantToCurrency(platform::db::selectValue(
        db, kOutrosImpostos, {{"SEQUENCIAL_NOTA_ENTRADA", QVariant::fromValue(qint64(sequencialNotaEntrada))}}));
}

Modo LeModo(platform::db::Database &db)
{
    Modo m;
    if (const platform::db::Row r = platform::db::selectRow(db, kModo)) {
        m.valorLiquido = r[QStringLiteral("VALOR_LIQUIDO")].asInteger() == 1;
        m.inac = r[QStringLiteral("INAC")].asInteger() != 0;
    }
    return m;
}

} // namespace totais_nota_entrada
