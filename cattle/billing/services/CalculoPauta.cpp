/*
 * Reads the price-list groups of a settlement's lots, folds them into one row per species and ICMS
 * rate, and derives invoice totals from those rows. LeGrupos runs the query and Agrupa builds the
 * Base that both computations share: CalculaPauta gives the price-list values, and CalculaEmbutido
 * spreads a percentage of the difference that CalculaPauta found. Pauta and Calculo compute
 * without writing. Atualiza locks the settlement, computes the same values again from fresh reads
 * and writes them out in a fixed order of steps. In lot mode the lots come from key 0 of
 * ZORVA.CLAUSULA_IN, so GravaLotes has to run first on the same connection.
 */
#include "CalculoPauta.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QHash>
#include <algorithm>

using platform::Rounding;
using platform::db::executeSql;
using platform::db::Query;
using platform::db::selectRow;
using platform::db::selectValue;

namespace calculo_pauta {

namespace {

// The groups of the price list: per species (and lot in the lot mode), its description, the
// order's Funrural exemption, the price-list value of its price species in the settlement's
// state, each distinct ICMS rate of the producer invoices whose property lies in that state and
// the plant's state; the heads by the head-count mode, the heads given to settlements, the day's
// surcharge of the species and the region of the settlement's state.
constexpr platform::TextConstant kGrupos = uR"SQL(SELECT /*PRG# 3316*/ p.id_especie_gado_nota, e.descricao,
       CASE WHEN CAST(:MODO AS varchar) = 'L' THEN p.id_lote_abate ELSE 0 END AS lote,
       coalesce(o.funrural_livre, 0) AS funrural_livre, pa.valor, al.aliquota_icms, emp.uf AS uf_empresa,
       sum(CASE WHEN CAST(:SITUACAO AS integer) = 1 THEN coalesce(p.quantidade_acerto, 0)
                ELSE coalesce(p.quantidade, 0) - coalesce(p.quantidade_acerto, 0) END) AS quantidade,
       sum(coalesce(p.quantidade_acerto, 0)) AS quantidade_acerto,
       coalesce((SELECT ac.valor_acrescimo
                   FROM zorva_pec.acrescimo_pauta ac
                  WHERE ac.id_especie_gado = p.id_especie_gado_nota
                    AND to_char(ac.data, 'DD/MM/YYYY') = CAST(:DATA AS varchar)), 0) AS acrescimo,
       (SELECT es.codigo_regiao_uf FROM zorva_mat.estado es WHERE es.uf = CAST(:UF AS varchar)) AS regiao
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate la ON la.id_lote_abate = p.id_lote_abate
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = p.id_especie_gado_nota
  JOIN zorva_pec.pauta_compra_gado pa ON pa.especie_pauta = p.especie_pauta
                                     AND pa.uf = CAST(:UF AS varchar)
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = la.id_ordem_compra_gado
  JOIN zorva_fis.empresa emp ON emp.codigo_empresa = o.codigo_empresa
  JOIN (SELECT DISTINCT n.id_ordem_compra_gado, i.aliquota_icms
          FROM zorva_pec.nota_fiscal_produtor n
          JOIN zorva_pec.item_nota_fiscal_produtor i ON i.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor
          JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = n.id_propriedade_rural
          JOIN zorva_fin.cep cep ON cep.cep = pr.cep
          JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
         WHERE cid.uf = CAST(:UF AS varchar)
           AND (CAST(:MODO AS varchar) = 'O' OR n.id_entidade = :ID_ENTIDADE)) al
    ON al.id_ordem_compra_gado = la.id_ordem_compra_gado
 WHERE (CAST(:MODO AS varchar) = 'O' AND la.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)
    OR (CAST(:MODO AS varchar) = 'L'
        AND la.id_lote_abate IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 0))
 GROUP BY p.id_especie_gado_nota, e.descricao, CASE WHEN CAST(:MODO AS varchar) = 'L' THEN p.id_lote_abate ELSE 0 END,
          coalesce(o.funrural_livre, 0), pa.valor, al.aliquota_icms, emp.uf
 ORDER BY e.descricao, p.id_especie_gado_nota, al.aliquota_icms)SQL";

// The weighing-slip value of the lots: each price row's value rounded to cents.
constexpr platform::TextConstant kValorRomaneio = uR"SQL(SELECT /*PRG# 3316*/
       coalesce(sum(round(p.peso_liquido * p.valor_unitario / 15, 2)), 0) AS valor_romaneio
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate la ON la.id_lote_abate = p.id_lote_abate
 WHERE (CAST(:MODO AS varchar) = 'O' AND la.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)
    OR (CAST(:MODO AS varchar) = 'L'
        AND la.id_lote_abate IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 0)))SQL";

// Runs before kGravaLotes, so the lots of an earlier settlement do not stay in the list and get
// counted with the new ones.
constexpr platform::TextConstant kLimpaLotes = u"DELETE FROM zorva.clausula_in WHERE chave = 0";
// The settlement's slaughtered lots: closed and with a carcass weighing.
constexpr platform::TextConstant kGravaLotes = uR"SQL(INSERT INTO zorva.clausula_in (chave, numero)
SELECT DISTINCT 0, la.id_lote_abate
  FROM zorva_pec.acerto_lote al
  JOIN zorva_pec.lote_abate la ON la.id_lote_abate = al.id_lote_abate
  JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
 WHERE al.id_acerto = :ID_ACERTO
   AND la.id_ordem_compra_gado = a.id_ordem_compra_gado
   AND la.situacao_lote = 'C'
   AND EXISTS (SELECT 1 FROM zorva_pec.carcaca_pesagem c WHERE c.id_lote_abate = la.id_lote_abate))SQL";

// The settlement under its row lock, then what the write-back reads of it.
constexpr platform::TextConstant kTravaAcerto =
    u"SELECT /*PRG# 3316*/ id_acerto FROM zorva_pec.acerto WHERE id_acerto = :ID_ACERTO FOR UPDATE";
// The nulls are read as 0, so a settlement without an invoice arrives as invoice 0, which Atualiza
// refuses, and absent amounts take part in the sums as nothing.
constexpr platform::TextConstant kLeAcerto = uR"SQL(SELECT /*PRG# 3316*/ coalesce(encerrado, 0) AS encerrado,
       coalesce(sequencial_nota_entrada, 0) AS sequencial_nota_entrada, coalesce(valor_adiantamento, 0) AS valor_adiantamento,
       coalesce(adiantamento_compra, 0) AS adiantamento_compra, coalesce(valor_despesas, 0) AS valor_despesas
  FROM zorva_pec.acerto
 WHERE id_acerto = :ID_ACERTO)SQL";

// The function works when the SELECT runs; Atualiza drops the value it returns.
constexpr platform::TextConstant kDesfazIrrf =
    u"SELECT zorva_mat.pkg_tributacao_entrada__desfaz_calculo_irrf_csll(:SEQUENCIAL_NOTA_ENTRADA)";
// valor_adiantamento gets back the amount Atualiza read from the same row under the lock, so its
// only possible change is from null to 0.
constexpr platform::TextConstant kAtualizaAcerto = uR"SQL(UPDATE zorva_pec.acerto
   SET valor_bruto = :SUBTOTAL, icms_origem = :VALOR_ICMS, aliquota_funrural = :ALIQUOTA_FUNRURAL,
       valor_funrural = :VALOR_FUNRURAL, valor_adiantamento = :ADIANTAMENTO, valor_liquido = :TOTAL_LIQUIDO
 WHERE id_acerto = :ID_ACERTO)SQL";
// Changes an existing advance line only: an invoice with no line for this EMPENHO_FUNRURAL is left
// as it is, and no line is inserted.
constexpr platform::TextConstant kAtualizaAdiantamentoFunrural = uR"SQL(UPDATE zorva_pec.adiantamento_nota_entrada
   SET valor = :VALOR_FUNRURAL
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND codigo_empenho = :EMPENHO_FUNRURAL)SQL";
// The two totals differ: valor_total takes the gross subtotal, ICMS included, while total_produtos
// takes the net value after the advance.
constexpr platform::TextConstant kAtualizaNota = uR"SQL(UPDATE zorva_mat.nota_entrada
   SET valor_total = :SUBTOTAL, valor_icms = :VALOR_ICMS, aliquota_icms = :ALIQUOTA_ICMS,
       total_produtos = :TOTAL_LIQUIDO
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
constexpr platform::TextConstant kGeraTributacao =
    u"SELECT zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(:SEQUENCIAL_NOTA_ENTRADA, :CODIGO_EMPRESA)";
// Every species row of the invoice at once, from the arrays of the computed rows.
constexpr platform::TextConstant kAtualizaItens = uR"SQL(UPDATE zorva_pec.item_especie_nota ie
   SET quantidade = v.quantidade, valor_unitario = v.valor_unitario, aliquota_icms = v.aliquota_icms,
       valor_total = v.valor_total
  FROM unnest(CAST(:ESPECIES AS numeric[]), CAST(:QUANTIDADES AS numeric[]), CAST(:UNITARIOS AS numeric[]),
              CAST(:ALIQUOTAS AS numeric[]), CAST(:TOTAIS AS numeric[]))
       AS v(id_especie_gado, quantidade, valor_unitario, aliquota_icms, valor_total)
 WHERE ie.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND ie.id_especie_gado = v.id_especie_gado)SQL";
// The expenses leave the net value before the percentage applies: net 10000, expenses 400 and 25 %
// give 2400. The statement does not round the result. The casts give the subtraction of two bound
// parameters a definite type.
constexpr platform::TextConstant kAtualizaLinhasC = uR"SQL(UPDATE zorva_pec.acerto_forma_pagamento
   SET valor = (CAST(:TOTAL_LIQUIDO AS numeric) - CAST(:VALOR_DESPESAS AS numeric)) * percentagem / 100
 WHERE id_acerto = :ID_ACERTO
   AND situacao_pagamento = 'C'
   AND sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// The lowest id_lote_abate_preco counts as the first row; the other price rows of the lot have no
// say in the mode Atualiza returns.
constexpr platform::TextConstant kPrimeiroPrecoLote = uR"SQL(SELECT /*PRG# 3316*/ coalesce(quantidade, 0) AS quantidade,
       coalesce(quantidade_acerto, 0) AS quantidade_acerto
  FROM zorva_pec.lote_abate_preco
 WHERE id_lote_abate = :ID_LOTE_ABATE
 ORDER BY id_lote_abate_preco
 LIMIT 1)SQL";
constexpr platform::TextConstant kAtualizaIntegral =
    u"UPDATE zorva_pec.lote_abate SET integral = :INTEGRAL WHERE id_lote_abate = :ID_LOTE_ABATE";
constexpr platform::TextConstant kOutrosImpostos =
    u"SELECT zorva_mat.pkg_tributacao_entrada__calcula_outros_impostos(:SEQUENCIAL_NOTA_ENTRADA)";

constexpr int kEscala = 12; // the quotients' decimals before a cut

// Cuts, never rounds up: 12.349 becomes 12.34, and a negative -1.239 becomes -1.23. Where the cut
// is applied is part of the rule, so moving it to an earlier or later step changes the cents.
Decimal trunc2(const Decimal &v)
{
    return v.rounded(2, Rounding::TowardZero);
}

// x × p / 100, exact.
Decimal pct(const Decimal &x, const Decimal &p)
{
    return x * p * Decimal::fromMantissa(1, 2);
}

// Keeps 12 decimals so that the cut to cents comes later and on its own: 500 / 30 stays
// 16.666666666667 here and becomes 16.66 only through trunc2. There is no test for a zero divisor,
// so callers must rule it out, as CalculaEmbutido does for the settled heads.
Decimal q(const Decimal &a, const Decimal &b)
{
    return divide(a, b, kEscala, Rounding::HalfEven);
}

// LeGrupos fills this by position, so the order of the fields must follow its initializer; two
// swapped Decimals would still compile.
struct Grupo {
    Id especie;
    QString descricao;
    int funruralLivre;
    Decimal valor, aliquota, quantidade, quantidadeAcerto, acrescimo;
    QString ufEmpresa, regiao;
};

// The letters are the ones the SQL compares :MODO with, so a change here needs the same change in
// kGrupos and kValorRomaneio.
QString textoModo(Modo m)
{
    return m == Modo::Ordem ? QStringLiteral("O") : QStringLiteral("L");
}

// Both modes bind the same parameters and the statement picks by MODO: the order id has no effect
// in lot mode, nor the rancher's id in order mode. A price row is repeated for each distinct ICMS
// rate of the order's producer invoices, and Agrupa relies on that. The joins are inner, so lots
// without a price-list value or a producer invoice in the state give no group, and the list may
// come back empty.
QList<Grupo> LeGrupos(platform::db::Database &db, const Entrada &e)
{
    // The date goes as text in the same day/month/year layout that the query's to_char produces.
    // Without a surcharge day it is null, which matches no surcharge row, so the query's coalesce
    // yields 0.
    std::unique_ptr<Query> r = platform::db::selectRows(
        db, kGrupos,
        {{"MODO", textoModo(e.modo)},
         {"SITUACAO", e.situacao},
         {"DATA", e.acrescimo ? QVariant(e.acrescimo->toString(QStringLiteral("dd/MM/yyyy"))) : QVariant()},
         {"UF", e.uf},
         {"ID_ENTIDADE", qlonglong(e.idEntidade)},
         {"ID_ORDEM_COMPRA_GADO", qlonglong(e.idOrdemCompra)}});
    QList<Grupo> g;
    for (; !r->eof(); r->next()) {
        // A null number counts as zero, so a missing ICMS rate is computed as a rate of 0.
        const auto d = [&](const char *c) {
            const platform::db::Field &f = r->fieldByName(QString::fromLatin1(c));
            return f.isNull() ? Decimal() : f.asDecimal();
        };
        g.push_back({r->fieldByName(QStringLiteral("ID_ESPECIE_GADO_NOTA")).asId(),
                     r->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                     r->fieldByName(QStringLiteral("FUNRURAL_LIVRE")).asInteger(), d("VALOR"), d("ALIQUOTA_ICMS"),
                     d("QUANTIDADE"), d("QUANTIDADE_ACERTO"), e.acrescimo ? d("ACRESCIMO") : Decimal(),
                     r->fieldByName(QStringLiteral("UF_EMPRESA")).asString(),
                     r->fieldByName(QStringLiteral("REGIAO")).asString()});
    }
    return g;
}

// A species row after the groups with no heads were dropped: Q, V (the mean price-list value of
// its groups) and t.
struct Especie {
    Id especie;
    QString descricao;
    Decimal quantidade, valor, aliquota, acrescimo;
};

// What both computations need from the groups. The exemption, the states and H hold for the whole
// settlement and not for a single species.
struct Base {
    QList<Especie> especies;
    int funruralLivre = 0;
    QString ufEmpresa, regiao;
    Decimal totalCabecas; // H
};

// Works in two passes, because the divisor k of a species must be complete before any of its rows
// gets its V. Rows keep the order in which their species and rate first appear, which is the
// query's order by description; Atualiza takes the invoice's ICMS rate from the first of them.
Base Agrupa(const QList<Grupo> &grupos)
{
    Base b;
    QHash<Id, int> contagem; // k: the groups of a species that have heads
    for (const Grupo &g : grupos) {
        // Runs for groups with no heads in the chosen mode too: a species settled in full has
        // nothing left to give but still counts in H. H also repeats by rate: 30 settled heads
        // under rates 7 and 12 add 60.
        b.totalCabecas += g.quantidadeAcerto;
        // One exempt group makes the whole settlement exempt.
        b.funruralLivre = std::max(b.funruralLivre, g.funruralLivre);
        // The last group's values stand for all: the region depends only on :UF, and the lots
        // belong to one order, hence to one plant.
        b.ufEmpresa = g.ufEmpresa;
        b.regiao = g.regiao;
        if (!g.quantidade.isZero())
            ++contagem[g.especie];
    }
    QList<Especie> &out = b.especies;
    QHash<QString, Decimal> somaValor;
    for (const Grupo &g : grupos) {
        if (g.quantidade.isZero())
            continue;
        // The same species under two ICMS rates stays as two rows, since each rate gives its own
        // ICMS; only the heads of equal rates are added together.
        const auto it = std::find_if(out.begin(), out.end(), [&](const Especie &s) {
            return s.especie == g.especie && s.aliquota == g.aliquota;
        });
        const QString chave = QString::number(g.especie) + u'|' + g.aliquota.toString();
        somaValor[chave] += g.valor;
        if (it == out.end())
            out.push_back({g.especie, g.descricao, g.quantidade, Decimal(), g.aliquota, g.acrescimo});
        else
            it->quantidade += g.quantidade;
    }
    // The sum is per species and rate, but the divisor counts the groups of the species over all
    // its rates. Two lots at 100 under one rate give 200 / 2 = 100. One lot at 100 under two rates
    // gives 100 / 2 = 50 on each row, and as both rows carry the full heads, they add up to 100
    // per head again.
    for (Especie &s : out)
        s.valor = q(somaValor.value(QString::number(s.especie) + u'|' + s.aliquota.toString()), contagem.value(s.especie));
    return b;
}

// The Funrural on the invoice: the value T of a row becomes T' (and its unit value U' = TRUNC(T' / Q))
// by the plant's state and the region of the settlement's state.
struct Ajuste {
    Decimal total, unitario;
};
// Leaves the row alone when the Funrural is deducted on the invoice, or for a plant in SP with a
// region other than DE. Otherwise the row itself bears it. With T = 1000, ICMS 120, two rows and a
// rate of 2, a plant in SP shares the ICMS among the rows: base 1060, T' = 978.80. Elsewhere each
// row takes the whole ICMS: base 1120, T' = 977.60, and for 3 heads U' = 325.86. T' is not cut,
// only U' is.
Ajuste AjustaFunrural(const Base &b, const Entrada &e, const Decimal &t, const Decimal &u, const Decimal &quantidade,
                      const Decimal &icms, int linhas)
{
    const bool sp = b.ufEmpresa == QLatin1String("SP");
    const bool de = b.regiao == QLatin1String("DE");
    if (e.destacaFunrural == 1 || (sp && !de))
        return {t, u};
    const Decimal base = sp ? t + q(icms, linhas) : t + icms;
    const Decimal ajustado = t - pct(base, e.aliquota);
    return {ajustado, trunc2(q(ajustado, quantidade))};
}

// X of the difference: the Funrural the invoice deducts.
Decimal Deduzido(const Base &b, const Entrada &e, const Decimal &subtotal)
{
    const bool spForaDE = b.ufEmpresa == QLatin1String("SP") && b.regiao != QLatin1String("DE");
    return spForaDE || e.destacaFunrural == 1 ? trunc2(pct(subtotal, e.aliquota)) : Decimal();
}

// The ICMS total and the number of rows are fixed before the main loop, because AjustaFunrural
// needs both for each row.
ValoresPauta CalculaPauta(const Base &b, const Entrada &e)
{
    ValoresPauta v;
    v.aliquota = e.aliquota;
    v.adiantamento = e.adiantamento;
    v.funruralLivre = b.funruralLivre;
    v.totalCabecas = b.totalCabecas;
    // Summed exactly and cut once at the end: three rows of 0.339 give 1.01, where cutting each
    // row would give 0.99.
    Decimal icms;
    for (const Especie &s : b.especies)
        icms += pct(s.valor, s.aliquota) * s.quantidade; // V x Q - (V - V x t / 100) x Q
    v.valorIcms = trunc2(icms);
    const int n = int(b.especies.size());
    Decimal somaT, somaAjustado;
    for (const Especie &s : b.especies) {
        LinhaPauta l;
        l.especie = s.especie;
        l.descricao = s.descricao;
        l.quantidade = s.quantidade;
        l.valor = s.valor;
        l.aliquotaIcms = s.aliquota;
        l.acrescimo = s.acrescimo;
        // Net price per head plus the surcharge, which bears no ICMS. V = 1500.55 at 7 % with a
        // surcharge of 10 gives 1405.5115, cut to 1405.51; 20 heads make T = 28110.20. Cutting
        // before the multiplication keeps T equal to unit times heads.
        const Decimal u = trunc2(s.valor - pct(s.valor, s.aliquota) + s.acrescimo);
        l.base = u * s.quantidade;
        const Ajuste a = AjustaFunrural(b, e, l.base, u, s.quantidade, v.valorIcms, n);
        l.valorTotal = a.total;
        l.valorApurado = a.unitario;
        somaT += l.base;
        somaAjustado += l.valorTotal;
        v.linhas.push_back(l);
    }
    v.subtotal = somaAjustado + v.valorIcms;
    // Taken on the rows' values before AjustaFunrural lowered them; using the subtotal would
    // charge the rate on an amount already reduced by it.
    v.valorFunrural = trunc2(pct(somaT + v.valorIcms, e.aliquota));
    const Decimal x = Deduzido(b, e, v.subtotal);
    // Here the Funrural is deducted only when destacaFunrural is 1. The difference uses X, which
    // also covers a plant in SP outside region DE, so there the two figures part by X.
    v.totalLiquido =
        v.subtotal - (e.destacaFunrural == 1 ? trunc2(pct(v.subtotal, e.aliquota)) : Decimal()) - e.adiantamento;
    // Without exemption the Funrural also lowers the weighing-slip side: a slip value of 50000, F
    // = 900, S = 40000, X = 0 and an advance of 1000 give 49100 - 39000 = 10100. With exemption
    // the slip value stays whole and is set against the rows before their Funrural.
    if (b.funruralLivre == 0) {
        v.totalRomaneio = e.valorRomaneio - v.valorFunrural;
        v.diferenca = (e.valorRomaneio - v.valorFunrural) - (v.subtotal - x - e.adiantamento);
    } else {
        v.totalRomaneio = e.valorRomaneio;
        v.diferenca = e.valorRomaneio - ((somaT + v.valorIcms) - x - e.adiantamento);
    }
    return v;
}

} // namespace

// When the company's rates are in use, every kind other than "F" gets the second rate. Otherwise
// the kind plays no part and the draw sets the last decimals exactly: a draw of 123 gives 2.25 +
// 0.0123 = 2.2623. The draw's range is not checked here.
Decimal Aliquota(int utilizaAliquotaDesconto, const Decimal &pessoaFisica, const Decimal &pessoaJuridica,
                 const QString &tipoEntidade, int sorteio)
{
    if (utilizaAliquotaDesconto != 0)
        return tipoEntidade == QLatin1String("F") ? pessoaFisica : pessoaJuridica;
    return Decimal::fromMantissa(225, 2) + Decimal::fromMantissa(sorteio, 4);
}

// Replaces the whole list under key 0, so it can be repeated. A settlement with no slaughtered lot
// leaves the list empty, and lot mode then finds no groups and a slip value of 0.
void GravaLotes(platform::db::Database &db, Id idAcerto)
{
    executeSql(db, kLimpaLotes);
    executeSql(db, kGravaLotes, {{"ID_ACERTO", qlonglong(idAcerto)}});
}

// Gives the plain sum. Entrada::valorRomaneio expects it less the purchase advance and the
// expenses, a subtraction left to the caller, as Atualiza shows.
Decimal ValorRomaneio(platform::db::Database &db, Modo modo, Id idOrdemCompra)
{
    const platform::db::Row r =
        selectRow(db, kValorRomaneio, {{"MODO", textoModo(modo)}, {"ID_ORDEM_COMPRA_GADO", qlonglong(idOrdemCompra)}});
    return r ? r[QStringLiteral("VALOR_ROMANEIO")].asDecimal() : Decimal();
}

// No groups is not a refusal here: the result has no rows, a subtotal of 0 and a difference equal
// to the slip value plus the advance.
ValoresPauta Pauta(platform::db::Database &db, const Entrada &e)
{
    return CalculaPauta(Agrupa(LeGrupos(db, e)), e);
}

namespace {

// Uses the unrounded share per head for valorProdutos and the Funrural, but the share cut to cents
// for the rows. With 50 % of a difference of 1000 over 30 heads, the share is 16.666666666667: the
// product value receives 500.00 of it, while the rows receive 16.66 x 30 = 499.80.
std::variant<ValoresCalculo, RecusaCalculo> CalculaEmbutido(const Base &b, const Entrada &e, const Decimal &percentual,
                                                            const Decimal &diferenca, const Decimal &valorIcms)
{
    if (percentual.isZero())
        return RecusaCalculo::SemPercentual;
    // Must come before the division by H below.
    if (b.totalCabecas.isZero())
        return RecusaCalculo::SemCabecasAcertadas;
    ValoresCalculo c;
    c.aliquota = e.aliquota;
    c.adiantamento = e.adiantamento;
    c.valorIcms = valorIcms;
    const Decimal embutir = pct(percentual, diferenca); // e x D / 100
    const Decimal porCabeca = q(embutir, b.totalCabecas);
    c.aEmbutir = trunc2(embutir);
    c.embutirPorCabeca = trunc2(porCabeca);
    Decimal produtos, icms;
    for (const Especie &s : b.especies) {
        const Decimal liquido = (s.valor - pct(s.valor, s.aliquota)) * s.quantidade;
        produtos += porCabeca * s.quantidade + liquido;
        icms += pct(s.valor, s.aliquota) * s.quantidade;
    }
    c.valorProdutos = trunc2(produtos);
    c.valorFunrural = trunc2(pct(produtos + icms, e.aliquota));
    const int n = int(b.especies.size());
    Decimal soma;
    for (const Especie &s : b.especies) {
        LinhaCalculo l;
        l.especie = s.especie;
        l.descricao = s.descricao;
        l.quantidade = s.quantidade;
        l.valorPauta = s.valor;
        l.aliquotaIcms = s.aliquota;
        // The surcharge has no part in a row's value here, unlike in CalculaPauta.
        const Decimal w = trunc2((s.valor - pct(s.valor, s.aliquota)) * s.quantidade);
        const Decimal embutido = c.embutirPorCabeca * s.quantidade + w;
        // Only the total is wanted, so the unit value is passed as zero and the returned one is
        // ignored.
        l.valorTotal = AjustaFunrural(b, e, w, Decimal(), s.quantidade, valorIcms, n).total;
        const Decimal ajustado = AjustaFunrural(b, e, embutido, Decimal(), s.quantidade, valorIcms, n).total;
        // The total is rebuilt from the cut unit value so that unit times heads agrees on the
        // item: 1000 over 3 heads gives 333.33 and a total of 999.99. The subtotal adds these
        // rebuilt totals.
        l.valorUnitarioEmbutido = trunc2(q(ajustado, s.quantidade));
        l.valorTotalEmbutido = l.valorUnitarioEmbutido * s.quantidade;
        soma += l.valorTotalEmbutido;
        c.linhas.push_back(l);
    }
    c.subtotal = soma + valorIcms;
    c.totalLiquido = c.subtotal - (e.destacaFunrural == 1 ? c.valorFunrural : Decimal()) - e.adiantamento;
    // What the slip value leaves over the invoice's net total; an exempt order does not have the
    // Funrural taken off first.
    c.np = b.funruralLivre == 0 ? (e.valorRomaneio - c.valorFunrural) - c.totalLiquido : e.valorRomaneio - c.totalLiquido;
    return c;
}

} // namespace

std::variant<ValoresCalculo, RecusaCalculo> Calculo(platform::db::Database &db, const Entrada &e,
                                                    const Decimal &percentual)
{
    // Read once and used by both computations, so the difference and its spreading rest on the
    // same groups.
    const Base b = Agrupa(LeGrupos(db, e));
    const ValoresPauta p = CalculaPauta(b, e);
    return CalculaEmbutido(b, e, percentual, p.diferenca, p.valorIcms);
}

// Every refusal is returned before the first write, so a refused call has changed nothing, though
// the row lock lasts until the caller ends the transaction. In lot mode the lots under key 0 must
// already be in place, since they are not rebuilt here.
std::variant<ResultadoAtualizacao, Recusa> Atualiza(platform::db::Database &db, const Atualizacao &a)
{
    // The settlement under its lock, and what the computation takes of it read after the lock.
    selectValue(db, kTravaAcerto, {{"ID_ACERTO", qlonglong(a.idAcerto)}});
    const platform::db::Row acerto = selectRow(db, kLeAcerto, {{"ID_ACERTO", qlonglong(a.idAcerto)}});
    if (!acerto)
        return Recusa::AcertoAlterado;
    if (acerto[QStringLiteral("ENCERRADO")].asInteger() == 1)
        return Recusa::AcertoEncerrado;
    const Id nota = acerto[QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")].asId();
    // Another invoice than the one the window read means the settlement changed in the meantime.
    // This test precedes the one for 0, so an invoice removed since then is reported as a change
    // and not as nothing to write.
    if (nota != a.notaEntrada)
        return Recusa::AcertoAlterado;
    if (nota == 0)
        return Recusa::NadaParaGravar;
    const Decimal despesas = acerto[QStringLiteral("VALOR_DESPESAS")].asDecimal();

    // The advance and the slip value that came with the request are replaced by what the locked
    // row gives; the Funrural rate, state and head-count mode are kept as passed.
    Entrada e = a.calculo;
    if (a.origem == Origem::Pauta)
        e.modo = Modo::Ordem; // the price list's write-back is order-wide whatever the mode
    // Only the surcharge variant keeps the day, so a day left in the inputs cannot alter the
    // difference that the spreading starts from.
    e.acrescimo = a.origem == Origem::PautaComAcrescimo ? a.calculo.acrescimo : std::nullopt;
    e.adiantamento = acerto[QStringLiteral("VALOR_ADIANTAMENTO")].asDecimal();
    // Takes the requested mode, not e.modo: a price-list write-back asked for in lot mode reads
    // the groups of the whole order but the slip value of the listed lots.
    e.valorRomaneio = ValorRomaneio(db, a.calculo.modo, e.idOrdemCompra) -
                      acerto[QStringLiteral("ADIANTAMENTO_COMPRA")].asDecimal() - despesas;

    const Base b = Agrupa(LeGrupos(db, e));
    // Also protects the first() calls below, which need at least one row.
    if (b.especies.isEmpty())
        return Recusa::NadaParaGravar;
    const ValoresPauta p = CalculaPauta(b, e);

    // One shape for the rows of both computations, so that a single statement can write them
    // whichever one ran.
    struct Item {
        Id especie;
        Decimal quantidade, unitario, aliquota, total;
    };
    QList<Item> itens;
    ResultadoAtualizacao r;
    Decimal aliquotaIcms;
    bool funruralNaLinha = true;
    if (a.origem == Origem::Calculo) {
        const auto c = CalculaEmbutido(b, e, a.percentual, p.diferenca, p.valorIcms);
        if (const auto *recusa = std::get_if<RecusaCalculo>(&c))
            return *recusa == RecusaCalculo::SemPercentual ? Recusa::SemPercentual : Recusa::SemCabecasAcertadas;
        const ValoresCalculo &v = std::get<ValoresCalculo>(c);
        r = {v.subtotal, v.valorIcms, v.valorFunrural, v.totalLiquido, v.np, 0};
        for (const LinhaCalculo &l : v.linhas)
            itens.push_back({l.especie, l.quantidade, l.valorUnitarioEmbutido, l.aliquotaIcms, l.valorTotalEmbutido});
        // The invoice header holds a single ICMS rate, that of the first row; the other rates go
        // only to the items.
        aliquotaIcms = v.linhas.first().aliquotaIcms;
    } else {
        // np is set against the net total rather than copied from diferenca, in line with what
        // CalculaEmbutido does for its own np.
        r = {p.subtotal, p.valorIcms, p.valorFunrural, p.totalLiquido, p.totalRomaneio - p.totalLiquido, 0};
        for (const LinhaPauta &l : p.linhas)
            itens.push_back({l.especie, l.quantidade, l.valorApurado, l.aliquotaIcms, l.valorTotal});
        aliquotaIcms = p.linhas.first().aliquotaIcms;
        funruralNaLinha = p.valorFunrural > Decimal();
    }

    const QVariant seqNota = qlonglong(nota);
    using platform::toVariant;
    // 1. The income-tax withholdings undone.
    selectValue(db, kDesfazIrrf, {{"SEQUENCIAL_NOTA_ENTRADA", seqNota}});
    // 2. The settlement.
    executeSql(db, kAtualizaAcerto,
               {{"SUBTOTAL", toVariant(r.subtotal)},
                {"VALOR_ICMS", toVariant(r.valorIcms)},
                {"ALIQUOTA_FUNRURAL", toVariant(e.aliquota)},
                {"VALOR_FUNRURAL", toVariant(r.valorFunrural)},
                {"ADIANTAMENTO", toVariant(e.adiantamento)},
                {"TOTAL_LIQUIDO", toVariant(r.totalLiquido)},
                {"ID_ACERTO", qlonglong(a.idAcerto)}});
    // 3. The invoice's Funrural advance line (from the price list only when there is a Funrural).
    if (funruralNaLinha && a.empenhoFunrural != 0)
        executeSql(db, kAtualizaAdiantamentoFunrural,
                   {{"VALOR_FUNRURAL", toVariant(r.valorFunrural)},
                    {"SEQUENCIAL_NOTA_ENTRADA", seqNota},
                    {"EMPENHO_FUNRURAL", qlonglong(a.empenhoFunrural)}});
    // 4. The invoice.
    executeSql(db, kAtualizaNota,
               {{"SUBTOTAL", toVariant(r.subtotal)},
                {"VALOR_ICMS", toVariant(r.valorIcms)},
                {"ALIQUOTA_ICMS", toVariant(aliquotaIcms)},
                {"TOTAL_LIQUIDO", toVariant(r.totalLiquido)},
                {"SEQUENCIAL_NOTA_ENTRADA", seqNota}});
    // 5. Its taxes from its new values.
    selectValue(db, kGeraTributacao, {{"SEQUENCIAL_NOTA_ENTRADA", seqNota}, {"CODIGO_EMPRESA", qlonglong(a.codigoEmpresa)}});
    // 6. Its species rows.
    const auto lista = [&](auto campo) {
        // Builds a PostgreSQL array literal, such as {3,8} for species 3 and 8 beside {20,15} for
        // their heads. The five arrays are matched by position in unnest, so all must come from
        // itens in the same order.
        QStringList s;
        for (const Item &i : itens)
            s << campo(i);
        return QStringLiteral("{") + s.join(u',') + QStringLiteral("}");
    };
    // Updates rows already on the invoice; a computed species without one is passed over and not
    // inserted.
    executeSql(db, kAtualizaItens,
               {{"ESPECIES", lista([](const Item &i) { return QString::number(i.especie); })},
                {"QUANTIDADES", lista([](const Item &i) { return i.quantidade.toString(); })},
                {"UNITARIOS", lista([](const Item &i) { return i.unitario.toString(); })},
                {"ALIQUOTAS", lista([](const Item &i) { return i.aliquota.toString(); })},
                {"TOTAIS", lista([](const Item &i) { return i.total.toString(); })},
                {"SEQUENCIAL_NOTA_ENTRADA", seqNota}});
    // 7. The "C" lines of the invoice the items window shows, their share of the net value.
    if (a.notaLinhas != 0)
        executeSql(db, kAtualizaLinhasC,
                   {{"TOTAL_LIQUIDO", toVariant(r.totalLiquido)},
                    {"VALOR_DESPESAS", toVariant(despesas)},
                    {"ID_ACERTO", qlonglong(a.idAcerto)},
                    {"SEQUENCIAL_NOTA_ENTRADA", qlonglong(a.notaLinhas)}});
    // 8. The head-count mode from the lot's first price row.
    r.situacao = a.calculo.situacao;
    // Equal counts, such as 40 of 40, mean nothing is left to give and select mode 1; 25 given of
    // 40 selects mode 0. With no price row, or more heads given than the row has, the requested
    // mode stands.
    if (const platform::db::Row preco = selectRow(db, kPrimeiroPrecoLote, {{"ID_LOTE_ABATE", qlonglong(a.lote)}})) {
        const Decimal quantidade = preco[QStringLiteral("QUANTIDADE")].asDecimal();
        const Decimal acertada = preco[QStringLiteral("QUANTIDADE_ACERTO")].asDecimal();
        if (quantidade == acertada)
            r.situacao = 1;
        else if (quantidade > acertada)
            r.situacao = 0;
    }
    // 9. The lot's whole-lot flag as it was read when the window opened.
    executeSql(db, kAtualizaIntegral, {{"INTEGRAL", a.situacaoAtual}, {"ID_LOTE_ABATE", qlonglong(a.lote)}});
    // 10. The other taxes.
    selectValue(db, kOutrosImpostos, {{"SEQUENCIAL_NOTA_ENTRADA", seqNota}});
    return r;
}

} // namespace calculo_pauta

// The statements sit in an unnamed namespace and cannot be named from another source file, so they
// are listed here. A new statement has to be added to this list by hand.
ZORVA_SQL_UNIT({"kGrupos", calculo_pauta::kGrupos}, {"kValorRomaneio", calculo_pauta::kValorRomaneio},
               {"kLimpaLotes", calculo_pauta::kLimpaLotes}, {"kGravaLotes", calculo_pauta::kGravaLotes},
               {"kTravaAcerto", calculo_pauta::kTravaAcerto}, {"kLeAcerto", calculo_pauta::kLeAcerto},
               {"kDesfazIrrf", calculo_pauta::kDesfazIrrf}, {"kAtualizaAcerto", calculo_pauta::kAtualizaAcerto},
               {"kAtualizaAdiantamentoFunrural", calculo_pauta::kAtualizaAdiantamentoFunrural},
               {"kAtualizaNota", calculo_pauta::kAtualizaNota}, {"kGeraTributacao", calculo_pauta::kGeraTributacao},
               {"kAtualizaItens", calculo_pauta::kAtualizaItens}, {"kAtualizaLinhasC", calculo_pauta::kAtualizaLinhasC},
               {"kPrimeiroPrecoLote", calculo_pauta::kPrimeiroPrecoLote},
               {"kAtualizaIntegral", calculo_pauta::kAtualizaIntegral},
               {"kOutrosImpostos", calculo_pauta::kOutrosImpostos});
