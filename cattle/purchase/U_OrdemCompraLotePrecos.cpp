// The price rows of the focused lot ("Preços do Lote"): the two-band grid, the weight tabs, the
// lot's totals with Funrural and bonuses, the price-edit mode behind the order login with its
// column rules, the net-weight and value arithmetic, the checks before a row is written and the
// justification of a changed unit price. Amounts and weights are exact decimals (Currency);
// "r2" rounds to two decimals with halves to even.
#include "OrdemCompraDetalheApoio.h"
#include "OrdemCompraLoteCalculo.h"
#include "U_OrdemCompraDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "U_EdicaoRegistro.h"
#include "U_LinhasFilhas.h"
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalheJustificativa.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Dataset.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>

namespace {
// The unit's statements.
constexpr platform::TextConstant kAlteraLoteAbatePreco = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.lote_abate_preco
   SET quantidade = :QUANTIDADE, desconto = :DESCONTO_EFETUADO, peso_liquido = :PESO_LIQUIDO,
       id_especie_gado_nota = :ID_ESPECIE_GADO_NOTA, especie_pauta = :ESPECIE_PAUTA, valor_unitario = :VALOR_UNITARIO,
       quantidade_acerto = :QUANTIDADE_ACERTO, peso = :PESO,
       valor_desconto_funrural = coalesce(:VALOR_DESCONTO_FUNRURAL, 0),
       percentual_aproveitamento = :PERCENTUAL_APROVEITAMENTO, id_classificacao_pesagem = :ID_CLASSIFICACAO_PESAGEM,
       id_tipificacao_gado = :ID_TIPIFICACAO_GADO, id_qualidade_carcaca = :ID_QUALIDADE_CARCACA,
       valor_unitario_original = :VALOR_UNITARIO_ORIGINAL,
       justificativa_alteracao_valor = :JUSTIFICATIVA_ALTERACAO_VALOR
 WHERE id_lote_abate_preco = :OLD_ID_LOTE_ABATE_PRECO)SQL";
// Sums the lot's price rows whose weight is neither zero nor null and whose weight kind matches
// the order's. QUANTIDADE takes the settled head count and falls back to the weighed one, while
// QUANTIDADE_TOTAL takes the weighed one alone: rows of 10 settled as 8 and 20 not yet settled
// give 28 and 30. The quantity check in Q_LoteAbatePrecoBeforePost works on the first figure, and
// quantidade_inicial is filled from the second. The coalesces turn a lot without rows into zeros.
constexpr platform::TextConstant kTotalLoteAbatePreco = uR"SQL(SELECT /*PRG# 3362*/
       coalesce(sum(coalesce(p.quantidade_acerto, p.quantidade)), 0) AS quantidade, coalesce(sum(p.peso), 0) AS peso,
       coalesce(sum(p.quantidade), 0) AS quantidade_total
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
 WHERE p.id_lote_abate = :ID_LOTE_ABATE
   AND p.peso <> 0
   AND p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END)SQL";
// Works from the inside out: totals per invoice species, then the lot's sums, then the bonus
// percentages that apply, then the bonus amounts. Each species total is rounded before the sum and
// Funrural is rounded row by row. A non-zero Funrural from settlements that are not cancelled wins
// over the calculated one, and a settlement covering several lots is split evenly, so 100.00 over
// three lots counts 33.33 here. Bonuses are taken on total less Funrural: 10,000.00 less 230.00 at
// 2 % gives 195.40. The left join on true keeps one row of zeros for a lot without prices.
constexpr platform::TextConstant kTotalLAPreco = uR"SQL(SELECT /*PRG# 3362*/ z.*,
       round((z.total_geral - z.valor_funrural) * z.perc_fidelidade / 100, 2) AS bonus_fidelidade,
       round((z.total_geral - z.valor_funrural) * z.perc_ue / 100, 2) AS bonus_ue,
       round((z.total_geral - z.valor_funrural) * z.perc_qualidade / 100, 2) AS bonus_qualidade
  FROM (
SELECT y.total_geral, y.total_cabecas,
       CASE WHEN y.funrural_acerto <> 0 THEN y.funrural_acerto ELSE y.funrural_calculado END AS valor_funrural,
       CASE WHEN :PROGRAMA_BONUS = 1 AND :PARTICIPA_PROGRAMA_BONUS = 1 THEN y.fidelidade ELSE 0 END
         AS perc_fidelidade,
       CASE WHEN :PROGRAMA_BONUS = 1 AND :PARTICIPA_PROGRAMA_BONUS = 1 AND :PROPRIEDADE_HABILITADO_UE = 1
            THEN y.ue ELSE 0 END AS perc_ue,
       CASE WHEN :PROGRAMA_BONUS = 1 AND :PARTICIPA_PROGRAMA_BONUS = 1 THEN y.qualidade ELSE 0 END AS perc_qualidade
  FROM (
SELECT coalesce(sum(e.total), 0) AS total_geral, coalesce(sum(e.cabecas), 0) AS total_cabecas,
       coalesce(sum(e.funrural), 0) AS funrural_calculado,
       coalesce((SELECT sum(round(a.valor_funrural / (SELECT count(*) FROM zorva_pec.acerto_lote x
                                                          WHERE x.id_acerto = a.id_acerto), 2))
                   FROM zorva_pec.acerto a
                   JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
                   JOIN zorva_pec.parametros pa ON pa.codigo_empresa = :CODIGO_EMPRESA
                  WHERE al.id_lote_abate = :ID_LOTE_ABATE AND a.cancelado = 0 AND pa.imprime_inss = 1
                    AND coalesce(o.funrural_livre, 0) = 0), 0) AS funrural_acerto,
       coalesce((SELECT max(b.bonus_fidelidade) FROM zorva_pec.bonus_pecuarista b
                  WHERE b.id_ordem_compra_gado = o.id_ordem_compra_gado), 0) AS fidelidade,
       coalesce((SELECT max(bl.bonus_ue) FROM zorva_pec.bonus_pecuarista_lote bl
                  WHERE bl.id_lote_abate = :ID_LOTE_ABATE), 0) AS ue,
       coalesce((SELECT max(coalesce(bl.bonus_peso, 0) + coalesce(bl.bonus_acabamento, 0) + coalesce(bl.bonus_idade, 0))
                   FROM zorva_pec.bonus_pecuarista_lote bl
                  WHERE bl.id_lote_abate = :ID_LOTE_ABATE), 0) AS qualidade
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN (
       SELECT coalesce(p.id_especie_gado_nota, 0) AS especie,
              round(sum(coalesce(p.peso_liquido, 0) * coalesce(p.valor_unitario, 0)
                        / CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(:CODIGO_EMPRESA) = '@'
                               THEN 15 ELSE 1 END), 2) AS total,
              sum(coalesce(p.quantidade_acerto, p.quantidade)) AS cabecas,
              sum(CASE WHEN coalesce(oo.funrural_livre, 0) = 1 THEN 0
                       ELSE round(coalesce(p.peso_liquido, 0) * coalesce(p.valor_unitario, 0)
                                  / CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(:CODIGO_EMPRESA) = '@'
                                         THEN 15 ELSE 1 END * :ALIQUOTA_FUNRURAL / 100, 2) END) AS funrural
         FROM zorva_pec.lote_abate_preco p
         JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
         JOIN zorva_pec.ordem_compra_gado oo ON oo.id_ordem_compra_gado = l.id_ordem_compra_gado
        WHERE p.id_lote_abate = :ID_LOTE_ABATE
          AND p.tipo_peso = CASE WHEN oo.peso_morto = 1 THEN 'M' ELSE 'V' END
        GROUP BY coalesce(p.id_especie_gado_nota, 0)) e ON true
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 GROUP BY o.id_ordem_compra_gado, o.funrural_livre
) y
) z)SQL";
// Offers the species found on the order's producer invoices, as the choices for "Espécie Nota".
// DISTINCT is needed because several invoice items can carry the same species.
constexpr platform::TextConstant kEspecieGado = uR"SQL(SELECT /*PRG# 3362*/ DISTINCT e.id_especie_gado,
       e.descricao
  FROM zorva_pec.nota_fiscal_produtor n
  JOIN zorva_pec.item_nota_fiscal_produtor i ON i.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY e.descricao)SQL";
// Offers the species behind the weighing classes of the order's price rows, as the choices for
// "Espécie Pauta". It looks at every lot of the order, not just the focused one, so the list stays
// the same while moving between lots.
constexpr platform::TextConstant kEspeciePauta = uR"SQL(SELECT /*PRG# 3362*/ DISTINCT e.id_especie_gado,
       e.descricao
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  JOIN zorva_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = p.id_classificacao_pesagem
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY e.descricao)SQL";
// The class search is limited to the row's current species and the order's company, so a class of
// another species cannot be picked from this list.
constexpr platform::TextConstant kMontaPrecos =
    uR"SQL(SELECT /*PRG# 3362*/ id_classificacao_pesagem AS "Código", descricao AS "Descrição"
  FROM zorva_pec.classificacao_pesagem
 WHERE id_especie_gado = :ID_ESPECIE_GADO
   AND codigo_empresa = :CODIGO_EMPRESA)SQL";
// Reads what follows from a picked class. The species comes along because a row takes its weighing
// species from its class and has no column of its own for it.
constexpr platform::TextConstant kMontaPrecos2 =
    uR"SQL(SELECT /*PRG# 3362*/ c.descricao, c.id_especie_gado, e.descricao AS especie
  FROM zorva_pec.classificacao_pesagem c
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
 WHERE c.id_classificacao_pesagem = :ID)SQL";
constexpr platform::TextConstant kMontaPrecos3 =
    u"SELECT /*PRG# 3362*/ id_tipificacao_gado AS \"Código\", descricao AS \"Descrição\"\n"
    u"  FROM zorva_pec.tipificacao_gado";
// The discount percentage is read with the description because the row's DESCONTO follows the
// typification.
constexpr platform::TextConstant kMontaPrecos4 =
    u"SELECT /*PRG# 3362*/ descricao, desconto FROM zorva_pec.tipificacao_gado\n"
    u" WHERE id_tipificacao_gado = :ID";
constexpr platform::TextConstant kMontaPrecos5 =
    u"SELECT /*PRG# 3362*/ id_qualidade_carcaca AS \"Código\", descricao AS \"Descrição\"\n"
    u"  FROM zorva_pec.qualidade_carcaca";
// Adds up the weights of the first QUANTIDADE_ACERTO carcasses, in id order, that match the row's
// class, typification, species and quality. With carcasses of 250, 260 and 240 kg and a settled
// count of 2 the result is 510. The limit sits in the inner query because it must cut carcasses,
// not the single row of the sum. IS NOT DISTINCT FROM lets a row without, say, a quality match
// carcasses without one. When nothing matches, the sum is null rather than zero, which
// AtualizaPesoLiquido tests for.
constexpr platform::TextConstant kAtualizaPesoLiquido = uR"SQL(SELECT /*PRG# 3362*/ sum(x.peso) AS peso
  FROM (SELECT coalesce(c.peso1, 0) + coalesce(c.peso2, 0) AS peso
          FROM zorva_pec.carcaca_pesagem c
         WHERE c.id_lote_abate = :ID_LOTE_ABATE
           AND c.id_classificacao_pesagem IS NOT DISTINCT FROM CAST(:ID_CLASSIFICACAO_PESAGEM AS numeric)
           AND c.id_tipificacao_gado IS NOT DISTINCT FROM CAST(:ID_TIPIFICACAO_GADO AS numeric)
           AND c.id_especie_gado IS NOT DISTINCT FROM CAST(:ID_ESPECIE_GADO AS numeric)
           AND c.id_qualidade_carcaca IS NOT DISTINCT FROM CAST(:ID_QUALIDADE_CARCACA AS numeric)
         ORDER BY c.id_carcaca_pesagem
         LIMIT CAST(:QUANTIDADE_ACERTO AS integer)) x)SQL";
// Either of the two dates counts as a release; the coalesce is null only when both are missing.
constexpr platform::TextConstant kLoteLiberado =
    u"SELECT /*PRG# 3362*/ coalesce(data_liberacao_fat, data_liberacao_fat_wf) AS liberacao\n"
    u"  FROM zorva_pec.lote_abate\n"
    u" WHERE id_lote_abate = :ID_LOTE_ABATE";
// The negotiated price of a species on the order. If the order has several items of that species,
// the one with the lowest id decides, so the answer is the same at each run.
constexpr platform::TextConstant kLoteAbatePrecoBeforePost = uR"SQL(SELECT /*PRG# 3362*/ valor_arroba
  FROM zorva_pec.item_ordem_compra_gado
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND id_especie_gado = :ID_ESPECIE_GADO
 ORDER BY id_item_ordem_compra_gado
 LIMIT 1)SQL";
// A count returns one row even when nothing is found, so the caller can read LIBERADOS without
// testing for an empty result.
constexpr platform::TextConstant kLiberado = u"SELECT /*PRG# 3362*/ count(*) AS liberados\n"
                                             u"  FROM zorva_pec.lote_abate_preco_liberado\n"
                                             u" WHERE id_lote_abate_preco = :ID_LOTE_ABATE_PRECO";
} // namespace

using namespace platform::controls;
using platform::Currency;
using platform::Decimal;
using platform::Rounding;
using platform::db::Query;
namespace ui = platform::ui;
using ordem_compra_detalhe::Ativo;
using ordem_compra_detalhe::Consulta;
using ordem_compra_detalhe::ExecutaRotina;

namespace {

// Rounded once to two decimals, halves to even.
Decimal r2(const Decimal &v)
{
    // With halves to even, 2.345 becomes 2.34 and 2.355 becomes 2.36.
    return v.rounded(2, Rounding::HalfEven);
}

// v / 100, exact (a percentage of something).
Decimal porCento(const Decimal &v)
{
    // Dividing by 100 moves the decimal point two places, so two more digits of scale hold the
    // whole result: 12.34 becomes 0.1234. The rounding mode matters only when the scale is already
    // near Decimal::kMaxScale and the two digits no longer fit.
    return divide(v, Decimal(100), std::min(v.scale() + 2, Decimal::kMaxScale), Rounding::HalfEven);
}

// The kilograms of an arroba.
constexpr qint64 kArroba = 15;

const char *const kFormato2 = "##,###,##0.00";

} // namespace

// The field holds the value it was read with (numbers compared as exact decimals).
bool MesmoValor(const platform::db::Field &f)
{
    const QVariant velho = f.oldValue();
    // Null has to be settled before any comparison of numbers: two nulls are the same value, and
    // null against a number, even zero, is a change.
    if (f.isNull() || velho.isNull())
        return f.isNull() == velho.isNull();
    Decimal antes;
    // A value that does not read as a number is compared as it stands, so the function also serves
    // text fields.
    if (!Decimal::parse(velho.toString(), antes))
        return f.value() == velho;
    return f.asDecimal() == antes;
}

namespace {

} // namespace

namespace {

// The weighing columns (the first sixteen of the grid) under "Pesagem", the invoice columns under
// "Nota Fiscal de Entrada", counting the columns the weight tab shows.
void BandasPrecos(DBGrid *g)
{
    // Bands are given by position among the visible columns, so they must be counted again
    // whenever a column is shown or hidden. As the grid is built, with just DESCONTO_PESO hidden,
    // the bands are 15 and 10 columns wide; on the live-weight tab they are 8 and 10.
    int pesagem = 0, total = 0;
    const QList<DBGridColumn *> colunas = g->columns();
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i]->visible) {
            ++total;
            // The limit refers to the order of the column table in MontaGradePrecos, where
            // RASTREADO is the sixteenth. A column added before the invoice columns means changing
            // this number too.
            if (i < 16)
                ++pesagem;
        }
    g->clearBands();
    g->addBand(QStringLiteral("Pesagem"), 0, pesagem);
    g->addBand(QStringLiteral("Nota Fiscal de Entrada"), pesagem, total - pesagem);
}

} // namespace

// The price applies to 15 kg when buying by the arroba and to one kilogram otherwise: 100 kg at
// 310.00 is 2,066.67 by the arroba and 31,000.00 by the kilogram. The result has two decimals,
// whereas the TOTAL column read from SqlLoteAbatePreco has four until the row is edited or posted.
Currency TotalPrecoLote(const Decimal &pesoLiquido, const Decimal &valorUnitario, bool porArroba)
{
    // The exact product, divided and rounded once.
    return divide(pesoLiquido * valorUnitario, Decimal(porArroba ? kArroba : 1), 2, Rounding::HalfEven).toCurrency();
}

// Takes the typification discount off the negotiated price and adds the bonus, both figured on the
// original price and rounded separately. For 300.00 with a 2 % discount, a bonus of type "V" of 5
// gives 300 - 6 + 5 = 299.00, and a percentage bonus of 1.5 gives 300 - 6 + 4.50 = 298.50.
// SqlLoteAbatePreco builds unitario_calculado from the same terms, so a change to the formula
// belongs in both places.
Decimal UnitarioCalculado(const Decimal &original, const Decimal &desconto, const QString &tipoBonus,
                          const Decimal &bonus)
{
    const Decimal valorBonus = tipoBonus == QLatin1String("V") ? bonus : porCento(original * bonus);
    return original - r2(porCento(original * desconto)) + r2(valorBonus);
}

// The order of the steps matters: the percentage discount first, then the yield, then the discount
// in kilograms. 500 kg less 2 % is 490, at a yield of 50 % it is 245, and less 3 kg it is 242. The
// yield multiplies the whole weight, so a yield of zero leaves no weight at all before the
// kilograms are taken off.
Decimal PesoLiquidoVivo(const Decimal &peso, const Decimal &descontoEfetuado, const Decimal &aproveitamento,
                        const Decimal &descontoPeso)
{
    return porCento((peso - porCento(peso * descontoEfetuado)) * aproveitamento) - descontoPeso;
}

// Returns the value already in the row when digita is off or the order is exempt; otherwise it
// charges a rate on the total.
Decimal FunruralPreco(const Decimal &total, const Decimal &aliquotaOrdem, bool digita, bool isento,
                      const Decimal &atual)
{
    if (!digita || isento)
        return atual;
    // The order's rate is a percentage, while the fallback is already a fraction. On a total of
    // 2,000.00 an order rate of 1.5 gives 30.00; a rate of zero or less falls back to 0.023 and
    // gives 46.00. The product is returned without rounding.
    const Decimal taxa = aliquotaOrdem > 0 ? porCento(aliquotaOrdem) : Decimal::fromText(u"0.023");
    return total * taxa;
}

// The statement of the price rows, kept as a function so that MontaPrecos and the statement check
// take the same text. The TIPO_PESO it returns is the word "Vivo" or "Morto", not the stored
// letter, and RegrasColunasPreco compares against that word.
QString SqlLoteAbatePreco()
{
    // The innermost level computes each row, the middle one adds window sums over the lot, and the
    // outer one derives the lot's net value. With rows of 3,000 and 1,000 in one species and 6,000
    // in another, the first row has 30 % of the total and its species 40 %; a lot total of zero
    // yields zero instead of a division error. Funrural comes from the settlements unless that sum
    // is zero, when the rows' own values are added up. A live-weight order may show rows of both
    // kinds, a carcass order just carcass rows.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ y.*,
       round(y.total_geral - y.despesas - y.valor_adiantamento - y.valor_funrural - y.valor_irrf - y.valor_csll, 2)
         AS valor_total_geral
  FROM (
SELECT x.*,
       round(sum(x.total) OVER (), 2) AS total_geral,
       CASE WHEN x.funrural = 0 THEN coalesce(sum(x.valor_desconto_funrural) OVER (), 0) ELSE x.funrural END
         AS valor_funrural,
       CASE WHEN coalesce(sum(x.total) OVER (), 0) = 0 THEN 0
            ELSE round(sum(x.total) OVER (PARTITION BY x.id_especie_gado) / sum(x.total) OVER () * 100, 2) END
         AS percentual_especie,
       CASE WHEN coalesce(sum(x.total) OVER (), 0) = 0 THEN 0
            ELSE round(x.total / sum(x.total) OVER () * 100, 2) END AS percentual_total,
       sum(x.quantidade) OVER () AS quantidade_total
  FROM (
SELECT p.id_lote_abate_preco, p.id_lote_abate, p.id_classificacao_pesagem, p.id_tipificacao_gado,
       p.id_qualidade_carcaca, p.id_idade, p.quantidade, coalesce(p.quantidade_acerto, p.quantidade) AS quantidade_acerto,
       p.peso, p.desconto_peso, p.percentual_aproveitamento, p.peso_liquido, p.valor_unitario_original,
       p.valor_unitario, p.tipo_bonus, p.valor_bonus, p.valor_desconto_funrural, p.id_especie_gado_nota,
       p.especie_pauta, CASE WHEN p.rastreado = 1 THEN 'S' ELSE 'N' END AS rastreado, p.situacao_aprovacao,
       p.justificativa_alteracao_valor, p.id_lote_abate_preco_condenacao,
       c.descricao AS classificacao, substr(t.descricao, 1, 3) AS tipificacao, t.descricao AS tipificacao_normal,
       q.descricao, i.descricao AS desc_idade, ep.descricao AS especie_pesagem, en.descricao AS especie_nota,
       epa.descricao AS desc_especie_pauta, c.id_especie_gado,
       CASE WHEN coalesce(c.tipo_desconto, 'P') = 'P' THEN '%'
            ELSE substr(zorva_fin.pkg_indice__cifra_moeda(o.codigo_indice), 1, 5) END AS unidade_desconto,
       CASE WHEN p.tipo_bonus = 'V' THEN substr(zorva_fin.pkg_indice__cifra_moeda(o.codigo_indice), 1, 5)
            ELSE '%' END AS unidade_bonus,
       CASE WHEN coalesce(c.tipo_desconto, 'P') = 'P' THEN c.percentual_desconto
            ELSE zorva_pec.pkg_classificacao_pesagem__valor_desconto_por_indice(c.id_classificacao_pesagem,
                                                                               o.codigo_indice) END
         AS desconto_classificacao,
       CASE WHEN p.tipo_peso = 'V' THEN 0 ELSE coalesce(t.desconto, 0) END AS desconto,
       coalesce(p.desconto, 0) AS desconto_efetuado,
       p.valor_unitario_original
         - round(coalesce(p.valor_unitario_original, 0)
                 * CASE WHEN p.tipo_peso = 'V' THEN 0 ELSE coalesce(t.desconto, 0) END / 100, 2)
         + round(CASE WHEN p.tipo_bonus = 'V' THEN coalesce(p.valor_bonus, 0)
                      ELSE coalesce(p.valor_unitario_original, 0) * coalesce(p.valor_bonus, 0) / 100 END, 2)
         AS unitario_calculado,
       round(coalesce(p.peso_liquido, 0) * coalesce(p.valor_unitario, 0)
             / CASE WHEN zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(:CODIGO_EMPRESA) = '@'
                    THEN 15 ELSE 1 END, 4) AS total,
       coalesce((SELECT sum(a.valor_despesas) FROM zorva_pec.acerto a
                   JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
                  WHERE al.id_lote_abate = p.id_lote_abate AND a.cancelado = 0), 0) AS despesas,
       CAST(:ADIANTAMENTO AS numeric) AS valor_adiantamento,
       coalesce((SELECT sum(a.valor_funrural) FROM zorva_pec.acerto a
                   JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
                  WHERE al.id_lote_abate = p.id_lote_abate AND a.cancelado = 0
                    AND coalesce(o.funrural_livre, 0) = 0), 0) AS funrural,
       coalesce((SELECT sum(te.imposto_creditado) FROM zorva_pec.acerto_lote al
                   JOIN zorva_pec.acerto_nota_fiscal an ON an.id_acerto = al.id_acerto
                   JOIN zorva_mat.tributacao_entrada te ON te.sequencial_nota_entrada = an.sequencial_nota_entrada
                  WHERE al.id_lote_abate = p.id_lote_abate AND an.tipo_nota <> 'C'
                    AND te.tipo_imposto = 5 AND te.tipo_tributacao = 1), 0) AS valor_irrf,
       coalesce((SELECT sum(te.imposto_creditado) FROM zorva_pec.acerto_lote al
                   JOIN zorva_pec.acerto_nota_fiscal an ON an.id_acerto = al.id_acerto
                   JOIN zorva_mat.tributacao_entrada te ON te.sequencial_nota_entrada = an.sequencial_nota_entrada
                  WHERE al.id_lote_abate = p.id_lote_abate AND an.tipo_nota <> 'C'
                    AND te.tipo_imposto = 11 AND te.tipo_tributacao = 1), 0) AS valor_csll,
       CASE WHEN p.tipo_peso = 'V' THEN 'Vivo' ELSE 'Morto' END AS tipo_peso
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN zorva_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = p.id_classificacao_pesagem
  LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
  LEFT JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
  LEFT JOIN zorva_pec.idade i ON i.id_idade = p.id_idade
  LEFT JOIN zorva_pec.especie_gado ep ON ep.id_especie_gado = c.id_especie_gado
  LEFT JOIN zorva_pec.especie_gado en ON en.id_especie_gado = p.id_especie_gado_nota
  LEFT JOIN zorva_pec.especie_gado epa ON epa.id_especie_gado = p.especie_pauta
 WHERE p.id_lote_abate = :ID_LOTE_ABATE
   AND l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND p.quantidade > 0
   AND p.tipo_peso = :TIPO_PESO
   AND (p.tipo_peso = CASE WHEN o.peso_morto = 1 THEN 'M' ELSE 'V' END OR (o.peso_morto = 0 AND p.tipo_peso = 'M'))
) x
) y
 ORDER BY y.tipo_peso, y.especie_pesagem, y.id_lote_abate_preco)SQL");
}

// Creates the queries and data sources first and leaves the grid to whenBuilt, because
// MontaGradePrecos binds the grid and its two lookup columns to the data sources made here.
// Nothing is opened yet; AbrePrecos does that once a lot is focused.
void TF_OrdemCompraDetalhe::MontaPrecos()
{
    Q_LoteAbatePreco = Consulta(this, "Q_LoteAbatePreco", SqlLoteAbatePreco());
    // The rows come from a join with computed columns, so an edited row is written through the
    // update object: kAlteraLoteAbatePreco saves just the columns stored in lote_abate_preco and
    // finds the row by its old id. Post puts the change in the cache, and
    // Q_LoteAbatePrecoAfterPost takes it from there.
    Q_LoteAbatePreco->setCachedUpdates(true);
    Upd_LoteAbatePreco = new platform::db::UpdateSQL(this);
    Upd_LoteAbatePreco->setObjectName(QStringLiteral("Upd_LoteAbatePreco"));
    Upd_LoteAbatePreco->modifySql = QStringList{kAlteraLoteAbatePreco};
    Q_LoteAbatePreco->setUpdateObject(Upd_LoteAbatePreco);
    DS_LoteAbatePreco = new platform::db::DataSource(this);
    DS_LoteAbatePreco->setObjectName(QStringLiteral("DS_LoteAbatePreco"));
    DS_LoteAbatePreco->setDataSet(Q_LoteAbatePreco);

    Q_TotalLoteAbatePreco = Consulta(this, "Q_TotalLoteAbatePreco", kTotalLoteAbatePreco);

    Q_TotalLAPreco = Consulta(this, "Q_TotalLAPreco", kTotalLAPreco);

    Q_EspecieGado = Consulta(this, "Q_EspecieGado", kEspecieGado);
    DS_EspecieGado = new platform::db::DataSource(this);
    DS_EspecieGado->setDataSet(Q_EspecieGado);
    Q_EspeciePauta = Consulta(this, "Q_EspeciePauta", kEspeciePauta);
    DS_EspeciePauta = new platform::db::DataSource(this);
    DS_EspeciePauta->setDataSet(Q_EspeciePauta);

    PaginaGradePrecos.whenBuilt([this] { MontaGradePrecos(); });

    Q_LoteAbatePreco->afterOpen = [this](platform::db::Dataset &) {
        // The running total starts again at each opening; Q_LoteAbatePrecoBeforePost adds the
        // total of each row it lets through step 3.
        total_lote_abate_preco = 0;
        const QString f2 = QString::fromLatin1(kFormato2);
        Q_LoteAbatePreco->fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(QStringLiteral("##,###,##0.0"));
        Q_LoteAbatePreco->fieldByName(QStringLiteral("VALOR_UNITARIO"))
            .setDisplayFormat(QStringLiteral("##,########,##0.00######"));
        Q_LoteAbatePreco->fieldByName(QStringLiteral("TOTAL")).setDisplayFormat(QStringLiteral("##,###,##0.0000"));
        for (const char *c :
             {"PESO", "TOTAL_GERAL", "DESPESAS", "VALOR_TOTAL_GERAL", "DESCONTO", "DESCONTO_CLASSIFICACAO",
              "PERCENTUAL_APROVEITAMENTO", "PESO_LIQUIDO", "DESCONTO_EFETUADO", "VALOR_DESCONTO_FUNRURAL",
              "VALOR_BONUS", "VALOR_UNITARIO_ORIGINAL", "UNITARIO_CALCULADO", "DESCONTO_PESO"})
            Q_LoteAbatePreco->fieldByName(QString::fromLatin1(c)).setDisplayFormat(f2);
    };
    // The update object has a statement for changes alone, so inserting and deleting are refused
    // at the dataset as well as in the grid's own settings.
    Q_LoteAbatePreco->beforeInsert = [](platform::db::Dataset &) { throw platform::Abort(); };
    Q_LoteAbatePreco->beforeDelete = [](platform::db::Dataset &) { throw platform::Abort(); };
    Q_LoteAbatePreco->beforePost = [this](platform::db::Dataset &) { Q_LoteAbatePrecoBeforePost(); };
    Q_LoteAbatePreco->afterPost = [this](platform::db::Dataset &) { Q_LoteAbatePrecoAfterPost(); };
    // quantidade_anterior holds the settled count of the current row as it stood when the cursor
    // moved. The quantity check before a post takes it out of the lot's sum and puts the typed
    // count in its place.
    Q_LoteAbatePreco->beforeScroll = [this](platform::db::Dataset &) {
        if (Ativo(Q_LoteAbatePreco))
            quantidade_anterior = Q_LoteAbatePreco->fieldByName(QStringLiteral("QUANTIDADE_ACERTO")).asInteger();
    };
    Q_LoteAbatePreco->afterScroll = [this](platform::db::Dataset &) {
        if (Ativo(Q_LoteAbatePreco))
            quantidade_anterior = Q_LoteAbatePreco->fieldByName(QStringLiteral("QUANTIDADE_ACERTO")).asInteger();
        // Which columns are open depends on the row (live or carcass, with or without a
        // condemnation), so in price-edit mode the rules are applied again at each move. The
        // argument false marks a later pass, in which some permissions given right after the login
        // no longer hold.
        if (login_alteracao_LoteAbatePreco)
            RegrasColunasPreco(false);
    };

    btnAlteraPrecos->onClick = [this](QObject *s) { btnAlteraPrecosClick(s); };
    QObject::connect(PageControl4, &QTabWidget::currentChanged, this,
                     [this](int i) { ui::guarded([this, i] { PageControl4Change(i); }); });
}

// The price grid, made when the page is first shown or used: its columns and their checks.
void TF_OrdemCompraDetalhe::MontaGradePrecos()
{
    // The grid: "Pesagem" and "Nota Fiscal de Entrada".
    DBGrid_Precos->setDataSource(DS_LoteAbatePreco);
    DBGrid_Precos->allowInsert = false;
    DBGrid_Precos->allowDelete = false;
    DBGrid_Precos->cellNavigation = CellNavigation::ToNextRow;
    // The order of this table is part of the layout: BandasPrecos counts the first sixteen entries
    // as "Pesagem" and the rest as "Nota Fiscal de Entrada".
    const struct {
        const char *campo, *titulo;
        int largura;
        ColumnEditor editor;
    } colunas[] = {
        {"ESPECIE_PESAGEM", "Espécie", 80, ColumnEditor::Text},
        {"CLASSIFICACAO", "Clas.", 70, ColumnEditor::Button},
        {"DESCONTO_CLASSIFICACAO", "Desc", 45, ColumnEditor::Numeric},
        {"UNIDADE_DESCONTO", "Un.", 25, ColumnEditor::Text},
        {"TIPIFICACAO", "Tipif.", 45, ColumnEditor::Button},
        {"DESCONTO", "Desc(%)", 50, ColumnEditor::Numeric},
        {"DESCRICAO", "Qualid", 60, ColumnEditor::Button},
        {"DESC_IDADE", "Idade", 50, ColumnEditor::Text},
        {"QUANTIDADE", "Qtde", 45, ColumnEditor::Numeric},
        {"PESO", "Peso Bruto", 75, ColumnEditor::Numeric},
        {"DESCONTO_PESO", "Desc(Kg)", 60, ColumnEditor::Numeric},
        {"DESCONTO_EFETUADO", "Desc(%)", 50, ColumnEditor::Numeric},
        {"VALOR_BONUS", "Bônus", 50, ColumnEditor::Numeric},
        {"UNIDADE_BONUS", "Un.", 25, ColumnEditor::Text},
        {"PESO_LIQUIDO", "Peso Líq.(Kg)", 80, ColumnEditor::Numeric},
        {"RASTREADO", "Ras.", 30, ColumnEditor::Text},
        {"QUANTIDADE_ACERTO", "Qtde", 45, ColumnEditor::Numeric},
        {"ESPECIE_PAUTA", "Espécie Pauta", 90, ColumnEditor::Lookup},
        {"ID_ESPECIE_GADO_NOTA", "Espécie Nota", 90, ColumnEditor::Lookup},
        {"VALOR_UNITARIO_ORIGINAL", "Unit. Negociado", 88, ColumnEditor::Numeric},
        {"UNITARIO_CALCULADO", "Unit. Calculado", 80, ColumnEditor::Numeric},
        {"VALOR_UNITARIO", "Unit. Ajustado", 85, ColumnEditor::Numeric},
        {"TOTAL", "Total", 85, ColumnEditor::Numeric},
        {"VALOR_DESCONTO_FUNRURAL", "Vlr.Funrural", 70, ColumnEditor::Numeric},
        {"PERCENTUAL_ESPECIE", "% Esp.", 50, ColumnEditor::Numeric},
        {"PERCENTUAL_TOTAL", "% Total", 50, ColumnEditor::Numeric},
    };
    for (const auto &c : colunas) {
        DBGridColumn *col =
            DBGrid_Precos->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        col->editor = c.editor;
        // Each column starts closed to typing and to focus. Editing is opened column by column
        // through Liga, after the order login.
        col->readOnly = true;
        col->focusable = false;
    }
    // The class, typification, quality and age descriptions are shown whole.
    for (const char *campo : {"CLASSIFICACAO", "TIPIFICACAO", "DESCRICAO", "DESC_IDADE"})
        DBGrid_Precos->columnByField(QString::fromLatin1(campo))->fitContents = true;
    DBGrid_Precos->columnByField(QStringLiteral("VALOR_UNITARIO"))->decimals = 6;
    DBGrid_Precos->columnByField(QStringLiteral("QUANTIDADE"))->decimals = 0;
    DBGrid_Precos->columnByField(QStringLiteral("QUANTIDADE_ACERTO"))->decimals = 0;
    // Both columns store a species id and show its description. The lists differ: one holds the
    // species of the weighing classes, the other those of the producer invoices.
    for (auto [campo, fonte] :
         {std::pair{"ESPECIE_PAUTA", DS_EspeciePauta}, {"ID_ESPECIE_GADO_NOTA", DS_EspecieGado}}) {
        DBGridColumn *col = DBGrid_Precos->columnByField(QString::fromLatin1(campo));
        col->lookupSource = fonte;
        col->lookupKeyField = QStringLiteral("ID_ESPECIE_GADO");
        col->lookupListField = QStringLiteral("DESCRICAO");
    }
    // The carcass tab opens first: its columns without the weight discount.
    DBGrid_Precos->columnByField(QStringLiteral("DESCONTO_PESO"))->visible = false;
    // The bands are counted after the weight discount is hidden, otherwise "Pesagem" would reach
    // one column too far.
    BandasPrecos(DBGrid_Precos);
    DBGrid_Precos->addSummary(QStringLiteral("PESO"), SummaryKind::Sum, QString::fromLatin1(kFormato2));
    DBGrid_Precos->addSummary(QStringLiteral("PESO_LIQUIDO"), SummaryKind::Sum, QString::fromLatin1(kFormato2));
    DBGrid_Precos->columnsChanged();
    DBGrid_Precos->onDrawCell = [this](int, const DBGridColumn &, CellStyle &style) {
        // The cell's record is the row drawn: the grid reads it in place.
        if (style.selected) {
            style.background = colorFromRef(0x6A240A);
            style.foreground = Qt::white;
        } else if (Q_LoteAbatePreco->fieldByName(QStringLiteral("SITUACAO_APROVACAO")).asString() ==
                   QLatin1String("R")) {
            // The selection colours take precedence, so a row whose SITUACAO_APROVACAO is "R"
            // shows red text only while it is not selected.
            style.foreground = Qt::red;
        }
    };

    // Column checks: each sets the row as typed and recomputes what follows from it.
    auto emEdicao = [this] { return EmEdicao(Q_LoteAbatePreco); };
    auto campo = [this](const char *n) -> platform::db::Field & {
        return Q_LoteAbatePreco->fieldByName(QString::fromLatin1(n));
    };
    // Closing and opening runs the sums again with the lot parameter AbrePrecos left in place. The
    // sums come from the stored rows, so a quantity just typed is not part of quantidade_inicial
    // until its row has been written.
    auto reabreSomas = [this] {
        Q_TotalLoteAbatePreco->close();
        Q_TotalLoteAbatePreco->open();
        quantidade_inicial = Q_TotalLoteAbatePreco->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asInteger();
    };
    // TOTAL has to be set first, because CalculaFunruralPreco reads it back from the row and not
    // from an argument.
    auto totalEFunrural = [this, campo] {
        campo("TOTAL").setAsCurrency(
            TotalPrecoLote(campo("PESO_LIQUIDO").asDecimal(), campo("VALOR_UNITARIO").asDecimal(), PorArroba()));
        campo("VALOR_DESCONTO_FUNRURAL").setAsDecimal(CalculaFunruralPreco());
    };
    auto valida = [this](const char *coluna, std::function<void(QVariant &)> f) {
        DBGrid_Precos->columnByField(QString::fromLatin1(coluna))->onValidate = [f](DBGridColumn &, QVariant &v) {
            f(v);
        };
    };
    valida("QUANTIDADE", [=, this](QVariant &v) {
        if (!emEdicao())
            return;
        campo("QUANTIDADE").setValue(v);
        reabreSomas();
        // The settled count follows the weighed one before the net weight is updated, since on a
        // carcass order that count decides how many carcasses are added up.
        campo("QUANTIDADE_ACERTO").setValue(v);
        AtualizaPesoLiquido();
    });
    for (const char *coluna : {"PESO", "DESCONTO_EFETUADO"}) {
        valida(coluna, [=, this](QVariant &v) {
            if (!emEdicao())
                return;
            // The comparison must come before the field is set. Leaving the cell with the same
            // value therefore keeps a settled count the user has adjusted; a real change of weight
            // or discount sets that count back to the weighed quantity and works out the net
            // weight again. Total and Funrural are refreshed in both cases.
            if (campo(coluna).asDecimal() != platform::db::variantToDecimal(v)) {
                campo(coluna).setValue(v);
                reabreSomas();
                campo("QUANTIDADE_ACERTO").setValue(campo("QUANTIDADE").value());
                AtualizaPesoLiquido();
            }
            totalEFunrural();
        });
    }
    valida("QUANTIDADE_ACERTO", [=, this](QVariant &v) {
        if (!emEdicao())
            return;
        campo("QUANTIDADE_ACERTO").setValue(v);
        AtualizaPesoLiquido();
        // Runs after the net weight, since the total is net weight times unit price.
        totalEFunrural();
    });
    valida("VALOR_UNITARIO", [=, this](QVariant &v) {
        if (!emEdicao())
            return;
        campo("VALOR_UNITARIO").setValue(v);
        // The price does not enter the net weight, so the total and Funrural are enough here.
        totalEFunrural();
    });
    for (const char *coluna : {"ESPECIE_PESAGEM", "CLASSIFICACAO", "TIPIFICACAO", "DESCRICAO"})
        valida(coluna, [this](QVariant &) { AtualizaPesoLiquido(); });

    // The lookups of a live-weight order's rows.
    auto pesquisa = [this](const char *coluna, const QString &sql, std::function<void(const QVariant &)> escolhe,
                           const std::function<void(Query &)> &parametros = {}) {
        // One handler serves the three search columns: it runs the statement in the search dialog
        // and hands the id to the column's own callback. It does nothing on a carcass order or
        // when the dialog does not exist.
        DBGrid_Precos->columnByField(QString::fromLatin1(coluna))->onButtonClick = [=, this](DBGridColumn &) {
            if (PesoMorto() || !F_PesquisaGlobal5)
                return;
            const QVariant id = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgSingle, {}, parametros);
            // The row is put in edit before the callback because the callback writes fields. This
            // happens even when no id was chosen, so each callback has to deal with a null id
            // itself.
            if (!EmEdicao(Q_LoteAbatePreco))
                Q_LoteAbatePreco->edit();
            escolhe(id);
        };
    };
    pesquisa(
        "CLASSIFICACAO", kMontaPrecos,
        [this, campo](const QVariant &id) {
            if (id.isNull())
                return;
            Query q(this);
            q.setSql(kMontaPrecos2);
            q.paramByName(QStringLiteral("ID")).setValue(id);
            q.open();
            // These four fields change together. The update statement saves just the class id; the
            // class description and the species are joined columns that must match it, both for
            // the display and because ID_ESPECIE_GADO is a parameter of the next class search and
            // of the carcass sum.
            campo("ID_CLASSIFICACAO_PESAGEM").setValue(id);
            campo("CLASSIFICACAO").setValue(q.fieldByName(QStringLiteral("DESCRICAO")).value());
            campo("ID_ESPECIE_GADO").setValue(q.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value());
            campo("ESPECIE_PESAGEM").setValue(q.fieldByName(QStringLiteral("ESPECIE")).value());
        },
        [this](Query &q) {
            q.paramByName(QStringLiteral("ID_ESPECIE_GADO"))
                .setValue(Q_LoteAbatePreco->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value());
            q.paramByName(QStringLiteral("CODIGO_EMPRESA"))
                .setValue(Ordem().fieldByName(QStringLiteral("Empresa")).value());
        });
    pesquisa("TIPIFICACAO", kMontaPrecos3, [this, campo](const QVariant &id) {
        if (!id.isNull()) {
            Query q(this);
            q.setSql(kMontaPrecos4);
            q.paramByName(QStringLiteral("ID")).setValue(id);
            q.open();
            campo("ID_TIPIFICACAO_GADO").setValue(id);
            // Cut to three characters like the TIPIFICACAO column of SqlLoteAbatePreco, so that a
            // picked value looks the same as one read from the database.
            campo("TIPIFICACAO").setValue(q.fieldByName(QStringLiteral("DESCRICAO")).asString().left(3));
            campo("DESCONTO").setValue(q.fieldByName(QStringLiteral("DESCONTO")).value());
        }
        // The net weight is updated after DESCONTO has been copied, since AtualizaPesoLiquido uses
        // that percentage on live-weight orders when no DESCONTO_EFETUADO is set.
        AtualizaPesoLiquido();
    });
    pesquisa("DESCRICAO", kMontaPrecos5, [this, campo](const QVariant &id) {
        if (id.isNull())
            return;
        campo("ID_QUALIDADE_CARCACA").setValue(id);
        campo("DESCRICAO")
            .setValue(BuscaValor(QStringLiteral("ZORVA_PEC.QUALIDADE_CARCACA"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("ID_QUALIDADE_CARCACA"), id.toString()));
    });
}

// ---- opening -------------------------------------------------------------------------------------

bool TF_OrdemCompraDetalhe::PorArroba() const
{
    // Without an open purchase parameter row the answer is false, which makes prices count per
    // kilogram. The SQL statements take the same decision in the database by comparing the
    // company's purchase unit with "@".
    if (Query *pc = ParametroCompra(); pc && pc->active() && !pc->isEmpty())
        return pc->fieldByName(QStringLiteral("UNIDADE_COMPRA")).asString() == QLatin1String("@");
    return false;
}

QString TF_OrdemCompraDetalhe::TipoPesoPrecos() const
{
    return tipo_peso_precos;
}

// Reads the focused lot's rows for the weight tab in use, then its sums and the two species lists.
// It closes the rows before looking for a lot, so that with no lot the grid is left empty instead
// of showing the previous lot.
void TF_OrdemCompraDetalhe::AbrePrecos()
{
    Q_LoteAbatePreco->close();
    if (!Ativo(Q_LoteAbate))
        return;
    const QVariant lote = Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    Q_LoteAbatePreco->paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
    Q_LoteAbatePreco->paramByName(QStringLiteral("TIPO_PESO")).setValue(tipo_peso_precos);
    Q_LoteAbatePreco->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    Q_LoteAbatePreco->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Ordem().fieldByName(QStringLiteral("Empresa")).value());
    // The advance is passed in as a parameter because the row statement subtracts it in the lot's
    // net value. When the advance query is not open it counts as zero, since a null would turn the
    // whole net value into null.
    Q_LoteAbatePreco->paramByName(QStringLiteral("ADIANTAMENTO"))
        .setValue(Ativo(Q_AdiantamentoAcerto)
                      ? Q_AdiantamentoAcerto->fieldByName(QStringLiteral("ADIANTAMENTO")).value()
                      : QVariant(0));
    Q_LoteAbatePreco->open();
    Q_TotalLoteAbatePreco->close();
    // The parameter stays set after this, which lets the column checks refresh the sums by just
    // closing and opening the query.
    Q_TotalLoteAbatePreco->paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
    Q_TotalLoteAbatePreco->open();
    // The columns shown may have changed since the grid was built (the age group, the Funrural).
    PaginaGradePrecos.whenBuilt([this] { BandasPrecos(DBGrid_Precos); });
    for (Query *q : {Q_EspecieGado, Q_EspeciePauta}) {
        q->close();
        q->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
        q->open();
    }
}

// Fills the lot's total labels from kTotalLAPreco. The sums are taken from the stored rows, so a
// changed price appears here only after its row has been written; Q_LoteAbatePrecoAfterPost calls
// this for that reason.
void TF_OrdemCompraDetalhe::AbreTotaisLote()
{
    Q_TotalLAPreco->close();
    const QString f2 = QString::fromLatin1(kFormato2);
    const QList<QLabel *> rotulos{lblValorBrutoLote,      lblCabecasLote,     lblDescontoLote, lblBonusFidelidade,
                                  lblPercBonusFidelidade, lblBonusUE,         lblPercBonusUE,  lblBonusQualidade,
                                  lblPercBonusQualidade,  lblValorLiquidoLote};
    if (!Ativo(Q_LoteAbate)) {
        // With no lot open the labels are cleared, so figures of another lot are not left
        // standing.
        for (QLabel *l : rotulos)
            l->clear();
        return;
    }
    Query &o = Ordem();
    Q_TotalLAPreco->paramByName(QStringLiteral("ID_LOTE_ABATE"))
        .setValue(Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value());
    Q_TotalLAPreco->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(o.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    // The order's participation, the lot's HABILITADO_UE and the company's PROGRAMA_BONUS decide
    // which percentages count. Without the programme or the participation the three bonuses are
    // zero; the UE bonus needs HABILITADO_UE as well.
    Q_TotalLAPreco->paramByName(QStringLiteral("PARTICIPA_PROGRAMA_BONUS"))
        .setValue(o.fieldByName(QStringLiteral("PARTICIPA_PROGRAMA_BONUS")).asInteger());
    Q_TotalLAPreco->paramByName(QStringLiteral("PROPRIEDADE_HABILITADO_UE"))
        .setValue(Q_LoteAbate->fieldByName(QStringLiteral("HABILITADO_UE")).asInteger());
    Q_TotalLAPreco->paramByName(QStringLiteral("PROGRAMA_BONUS")).setValue(ParametroCompraInt("PROGRAMA_BONUS"));
    Q_TotalLAPreco->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(o.fieldByName(QStringLiteral("Empresa")).value());
    Q_TotalLAPreco->paramByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setAsDecimal(v_aliquota_funrural);
    Q_TotalLAPreco->open();
    auto texto = [this, &f2](const char *c) {
        return platform::formatCurrency(f2, Q_TotalLAPreco->fieldByName(QString::fromLatin1(c)).asCurrency());
    };
    lblValorBrutoLote->setText(texto("TOTAL_GERAL"));
    lblCabecasLote->setText(Q_TotalLAPreco->fieldByName(QStringLiteral("TOTAL_CABECAS")).asString());
    lblDescontoLote->setText(texto("VALOR_FUNRURAL"));
    lblBonusFidelidade->setText(texto("BONUS_FIDELIDADE"));
    lblPercBonusFidelidade->setText(texto("PERC_FIDELIDADE") + QStringLiteral(" %"));
    lblBonusUE->setText(texto("BONUS_UE"));
    lblPercBonusUE->setText(texto("PERC_UE") + QStringLiteral(" %"));
    lblBonusQualidade->setText(texto("BONUS_QUALIDADE"));
    lblPercBonusQualidade->setText(texto("PERC_QUALIDADE") + QStringLiteral(" %"));
    auto valor = [this](const char *c) { return Q_TotalLAPreco->fieldByName(QString::fromLatin1(c)).asCurrency(); };
    // The bonuses are added to the net after Funrural. A total of 10,000.00 with 230.00 of
    // Funrural and a loyalty bonus of 195.40 shows 9,965.40.
    lblValorLiquidoLote->setText(platform::formatCurrency(f2, valor("TOTAL_GERAL") - valor("VALOR_FUNRURAL") +
                                                                  valor("BONUS_FIDELIDADE") + valor("BONUS_UE") +
                                                                  valor("BONUS_QUALIDADE")));
}

void TF_OrdemCompraDetalhe::PageControl4Change(int index)
{
    const bool vivo = PageControl4->widget(index) == TabPrecoPesoVivo;
    // The letter is set before the rows are opened, because AbrePrecos passes it on as the
    // TIPO_PESO parameter.
    tipo_peso_precos = vivo ? QStringLiteral("V") : QStringLiteral("M");
    AbrePrecos();
    const bool idade = !vivo && AgruparPorIdade();
    // The page may not be built yet, so the tab and the age choice are captured by value and
    // applied when the grid exists.
    PaginaGradePrecos.whenBuilt([this, vivo, idade] {
        for (const char *c : {"CLASSIFICACAO", "DESCONTO_CLASSIFICACAO", "UNIDADE_DESCONTO", "DESCRICAO", "DESC_IDADE",
                              "RASTREADO", "VALOR_BONUS", "UNIDADE_BONUS"})
            DBGrid_Precos->columnByField(QString::fromLatin1(c))->visible = !vivo;
        // Must follow the loop, which has just shown DESC_IDADE for the carcass tab: the age
        // column stays visible only if the lot is also grouped by age.
        DBGrid_Precos->columnByField(QStringLiteral("DESC_IDADE"))->visible = idade;
        DBGrid_Precos->columnByField(QStringLiteral("DESCONTO_PESO"))->visible = vivo;
        DBGrid_Precos->columnsChanged();
        // AbrePrecos has already set the bands, but with the columns of the previous tab. On the
        // carcass tab without the age column they become 14 and 10 wide.
        BandasPrecos(DBGrid_Precos);
    });
}

// ---- price-edit mode and the column rules -----------------------------------------------------------

namespace {

// Read-only and focusable move together, so that a closed column is also skipped by the keyboard.
// A field without a column is ignored. The caller must call columnsChanged once its changes are
// done.
void Liga(DBGrid *g, const char *campo, bool on)
{
    if (DBGridColumn *c = g->columnByField(QString::fromLatin1(campo))) {
        c->readOnly = !on;
        c->focusable = on;
    }
}

} // namespace

// Applies the rules in layers: a general setting first, then the order's weight kind, then the
// row, then the segmentation by destination. A later layer overrides an earlier one, so the order
// of the blocks is part of the rules. The flag inicio is true for the pass right after the login
// and false when the cursor moves.
void TF_OrdemCompraDetalhe::RegrasColunasPreco(bool inicio)
{
    if (!Q_LoteAbatePreco->active())
        return;
    DBGrid *g = DBGrid_Precos;
    const int validar = ParametroCompraInt("VALIDAR_COTA_OC");
    const int liberacao = ParametroCompraInt("UTILIZA_LIBERACAO_PRECO");
    const int controle = ParametroCompraInt("CONTROLE_DESCONTO");
    auto permiteFuncionario = [this] {
        return Ativo(Q_Funcionario) &&
               Q_Funcionario->fieldByName(QStringLiteral("PERMITE_ALTERAR_PRECOS_LOTE")).asInteger() == 1;
    };
    // Decides the unit price from the company's parameters. VALIDAR_COTA_OC 1 without price
    // release closes it. Any value other than 2 opens it as long as CONTROLE_DESCONTO is 0. With 2
    // it also takes the employee's permission, and only in the first pass. On carcass orders block
    // 4 sets the column again, so this result lasts only on live-weight orders.
    auto regraUnitario = [&] {
        if (validar == 1 && liberacao == 0)
            return false;
        if (validar != 2)
            return controle == 0;
        return inicio && permiteFuncionario() && controle == 0;
    };
    // 1.
    for (const char *c : {"ESPECIE_PESAGEM", "DESCONTO", "PESO_LIQUIDO", "TOTAL"})
        Liga(g, c, false);
    Liga(g, "QUANTIDADE_ACERTO", true);
    Liga(g, "VALOR_DESCONTO_FUNRURAL", true);
    Liga(g, "DESCONTO_EFETUADO", controle == 0);
    // Right after the login the species columns are open in any case; on later moves they stay
    // open only while the lot has no DATA_LIBERACAO_FAT.
    const bool especies = inicio || Q_LoteAbate->fieldByName(QStringLiteral("DATA_LIBERACAO_FAT")).isNull();
    Liga(g, "ID_ESPECIE_GADO_NOTA", especies);
    Liga(g, "ESPECIE_PAUTA", especies);
    // 2.
    Liga(g, "VALOR_UNITARIO", regraUnitario());
    const bool vivoOrdem = !PesoMorto();
    if (vivoOrdem) {
        // 3.
        const bool linhaVivo =
            Q_LoteAbatePreco->fieldByName(QStringLiteral("TIPO_PESO")).asString() == QLatin1String("Vivo");
        if (!linhaVivo) {
            // A carcass row of a live-weight order keeps its weighing data closed; the invoice
            // species stays open whatever the release date says.
            for (const char *c : {"PESO", "CLASSIFICACAO", "TIPIFICACAO", "DESCRICAO", "QUANTIDADE"})
                Liga(g, c, false);
            Liga(g, "ID_ESPECIE_GADO_NOTA", true);
        } else {
            for (const char *c :
                 {"CLASSIFICACAO", "TIPIFICACAO", "DESCRICAO", "QUANTIDADE", "ID_ESPECIE_GADO_NOTA", "ESPECIE_PAUTA"})
                Liga(g, c, true);
            const bool porItem =
                Lista() && Ativo(Lista()->Q_Empresa) &&
                Lista()->Q_Empresa->fieldByName(QStringLiteral("PESAGEM_ITEM_RECEBIMENTO")).asInteger() != 0;
            // When the company weighs by item at receiving, weight and quantity are closed again,
            // although the loop above has just opened the quantity.
            Liga(g, "PESO", !porItem);
            Liga(g, "QUANTIDADE", !porItem);
            // A row tied to a condemnation has its class, quantities and discount fixed. This test
            // must come last in the block, because it closes columns opened by the steps before
            // it.
            if (!Q_LoteAbatePreco->fieldByName(QStringLiteral("ID_LOTE_ABATE_PRECO_CONDENACAO")).isNull())
                for (const char *c : {"CLASSIFICACAO", "TIPIFICACAO", "DESCRICAO", "QUANTIDADE", "DESCONTO_EFETUADO",
                                      "QUANTIDADE_ACERTO"})
                    Liga(g, c, false);
        }
    } else {
        // 4.
        for (const char *c : {"CLASSIFICACAO", "TIPIFICACAO", "DESCRICAO", "QUANTIDADE", "PESO"})
            Liga(g, c, false);
        if (inicio) {
            // The permission is read for the database user at the login pass and kept in
            // permite_alterar_precos_lote, so that later moves between rows do not query it again.
            Q_Funcionario->close();
            Q_Funcionario->paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
            Q_Funcionario->open();
            if (permiteFuncionario() && controle == 0) {
                Liga(g, "VALOR_UNITARIO", !(validar == 1 && liberacao == 0));
                permite_alterar_precos_lote = 1;
            } else {
                Liga(g, "VALOR_UNITARIO", false);
                permite_alterar_precos_lote = 0;
            }
        } else if (permite_alterar_precos_lote) {
            // Unlike the first pass, this one also refuses VALIDAR_COTA_OC 2. With that value, a
            // permitted employee and CONTROLE_DESCONTO 0, the price is open on the row focused at
            // login and closes once the cursor moves.
            Liga(g, "VALOR_UNITARIO", !(validar == 1 && liberacao == 0) && validar != 2);
        } else {
            Liga(g, "VALOR_UNITARIO", false);
        }
    }
    // 5.
    if (vivoOrdem && ParametroCompraInt("SEGMENTAR_ACERTO_VIVO_DESTINO") == 1)
        for (const char *c : {"TIPIFICACAO", "QUANTIDADE", "PESO"})
            Liga(g, c, false);
    Liga(g, "TOTAL", false);
    g->columnsChanged();
}

// Enters price-edit mode: shows the live-weight tab when the order has one, asks for the order
// login, then puts the current row in edit and opens its columns. A refused login turns the mode
// off, so the scroll handler stops applying the rules.
void TF_OrdemCompraDetalhe::btnAlteraPrecosClick(QObject *)
{
    if (!btnAlteraPrecos->isEnabled())
        return;
    if (PageControl4->isTabVisible(PageControl4->indexOf(TabPrecoPesoVivo))) {
        PageControl4->setCurrentWidget(TabPrecoPesoVivo);
        // Pending edits are posted before the rows are closed and opened again just below.
        PostaPendentes();
        AbrePrecos();
        // QTabWidget signals a change only when the current tab really changes, so the handler is
        // called directly for the case where the live-weight tab was already in front.
        PageControl4Change(PageControl4->currentIndex());
    }
    const bool conectou = TF_LoginOrdemCompra::Confirma(this);
    if (!conectou) {
        login_alteracao_LoteAbatePreco = 0;
    } else {
        login_alteracao_LoteAbatePreco = 1;
        if (Ativo(Q_LoteAbatePreco)) {
            Q_LoteAbatePreco->edit();
            // The value true marks the first pass, in which the employee's permission is read and
            // the species columns are open regardless of the release.
            RegrasColunasPreco(true);
            Q_LoteAbatePreco->edit();
        }
        if (PodeReceberFoco(DBGrid_Precos))
            DBGrid_Precos->setFocus();
    }
    // Applies whether or not the login was confirmed: on a live-weight order segmented by
    // destination these three columns stay closed.
    if (!PesoMorto() && ParametroCompraInt("SEGMENTAR_ACERTO_VIVO_DESTINO") == 1) {
        for (const char *c : {"TIPIFICACAO", "QUANTIDADE", "PESO"})
            Liga(DBGrid_Precos, c, false);
        DBGrid_Precos->columnsChanged();
    }
}

// ---- net weight, Funrural, post --------------------------------------------------------------------

void TF_OrdemCompraDetalhe::AtualizaPesoLiquido()
{
    if (!EmEdicao(Q_LoteAbatePreco))
        return;
    auto campo = [this](const char *n) -> platform::db::Field & {
        return Q_LoteAbatePreco->fieldByName(QString::fromLatin1(n));
    };
    if (!PesoMorto()) {
        const Decimal peso = campo("PESO").asDecimal();
        Decimal d;
        // The discount applied by the user comes first, the typification's comes second, and with
        // neither nothing is taken off. 500 kg with DESCONTO_EFETUADO 0 and DESCONTO 2 gives 490.
        // The yield is not part of this figure; Q_LoteAbatePrecoBeforePost brings it in when it
        // computes the weight of live orders again.
        if (campo("DESCONTO_EFETUADO").asDecimal() > 0)
            d = campo("DESCONTO_EFETUADO").asDecimal();
        else if (campo("DESCONTO").asDecimal() > 0)
            d = campo("DESCONTO").asDecimal();
        campo("PESO_LIQUIDO").setAsDecimal(peso - porCento(peso * d));
    } else {
        Query q(this);
        q.setSql(kAtualizaPesoLiquido);
        // The query's parameters bear the names of the row's fields, so one loop fills them. The
        // values are those of the row as edited, including a settled count typed a moment ago.
        for (const char *c : {"ID_LOTE_ABATE", "ID_CLASSIFICACAO_PESAGEM", "ID_TIPIFICACAO_GADO", "ID_ESPECIE_GADO",
                              "ID_QUALIDADE_CARCACA", "QUANTIDADE_ACERTO"})
            q.paramByName(QString::fromLatin1(c)).setValue(campo(c).value());
        q.open();
        if (!q.fieldByName(QStringLiteral("PESO")).isNull()) {
            const Decimal peso = q.fieldByName(QStringLiteral("PESO")).asDecimal();
            const Decimal d = campo("DESCONTO_EFETUADO").asDecimal();
            // The carcass branch looks at DESCONTO_EFETUADO alone: 510 kg with 1 % gives 504.90.
            campo("PESO_LIQUIDO").setAsDecimal(d != 0 ? peso - porCento(peso * d) : peso);
        }
    }
    // The discount in kilograms comes off after the percentage, for live and carcass weight alike:
    // 504.90 less 4 kg leaves 500.90.
    campo("PESO_LIQUIDO").setAsDecimal(campo("PESO_LIQUIDO").asDecimal() - campo("DESCONTO_PESO").asDecimal());
}

Decimal TF_OrdemCompraDetalhe::CalculaFunruralPreco()
{
    // Uses the TOTAL held in the row, so callers set that field first. An order with a non-zero
    // Funrural field counts as exempt and keeps the row's present value, as does a company that
    // does not use digita_funrural_ordem_compra.
    return FunruralPreco(Q_LoteAbatePreco->fieldByName(QStringLiteral("TOTAL")).asDecimal(), v_aliquota_funrural,
                         digita_funrural_ordem_compra == 1,
                         Ordem().fieldByName(QStringLiteral("Funrural")).asInteger() != 0,
                         Q_LoteAbatePreco->fieldByName(QStringLiteral("VALOR_DESCONTO_FUNRURAL")).asDecimal());
}

// Asks the database at each call instead of trusting the lot already loaded, so a release made
// since the lot was opened is noticed. With no lot open the answer is false.
bool TF_OrdemCompraDetalhe::LoteLiberado()
{
    if (!Ativo(Q_LoteAbate))
        return false;
    Query q(this);
    q.setSql(kLoteLiberado);
    q.paramByName(QStringLiteral("ID_LOTE_ABATE"))
        .setValue(Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value());
    q.open();
    return !q.isEmpty() && !q.fieldByName(QStringLiteral("LIBERACAO")).isNull();
}

// Runs before each row is accepted. It refuses a released lot, fixes net weight and total,
// refreshes the lot's sums, and then, for a row that was really changed, updates the negotiated
// price and checks price, quantity and justification. Anything thrown here stops the post.
void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoBeforePost()
{
    Query *p = Q_LoteAbatePreco;
    auto campo = [p](const char *n) -> platform::db::Field & { return p->fieldByName(QString::fromLatin1(n)); };
    // Taken before anything is written, because steps 2 and 3 set PESO_LIQUIDO and TOTAL
    // themselves and would make an untouched row look changed.
    const bool alterado = p->modified();
    // 1.
    if (LoteLiberado()) {
        ui::messageDlg(
            QStringLiteral("Atenção! Não é possivel alterar as informações pois o lote ja foi liberado para o "
                           "Faturamento. Por favor, verifique."),
            ui::MsgType::Error, ui::mbOK);
        // The edit is given up, not just the post: the row returns to its former values, since
        // nothing in a released lot may change.
        p->cancel();
        throw platform::Abort();
    }
    // 2.
    if (!PesoMorto())
        campo("PESO_LIQUIDO")
            .setAsDecimal(PesoLiquidoVivo(campo("PESO").asDecimal(), campo("DESCONTO_EFETUADO").asDecimal(),
                                          campo("PERCENTUAL_APROVEITAMENTO").asDecimal(),
                                          campo("DESCONTO_PESO").asDecimal()));
    // 3.
    const Currency total =
        TotalPrecoLote(campo("PESO_LIQUIDO").asDecimal(), campo("VALOR_UNITARIO").asDecimal(), PorArroba());
    // The total uses the net weight fixed in the step before, so the two steps cannot change
    // places.
    campo("TOTAL").setAsCurrency(total);
    total_lote_abate_preco += total;
    // 4.
    Q_TotalLoteAbatePreco->close();
    Q_TotalLoteAbatePreco->paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(campo("ID_LOTE_ABATE").value());
    Q_TotalLoteAbatePreco->open();
    // 5.
    if (!alterado || ParametroCompraInt("VALIDAR_COTA_OC") == 2)
        return;
    // a.
    auto inteiro = [](const QVariant &v) { return v.isNull() ? 0 : v.toLongLong(); };
    // A missing species counts as 0 on both sides, so going from null to 0 is not a change of
    // species.
    const qint64 notaNova = inteiro(campo("ID_ESPECIE_GADO_NOTA").value()),
                 notaVelha = inteiro(campo("ID_ESPECIE_GADO_NOTA").oldValue());
    const qint64 pautaNova = inteiro(campo("ESPECIE_PAUTA").value()),
                 pautaVelha = inteiro(campo("ESPECIE_PAUTA").oldValue());
    const bool notaMudou = notaNova != notaVelha;
    if (notaMudou || pautaNova != pautaVelha) {
        Query q(this);
        q.setSql(kLoteAbatePrecoBeforePost);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
        // The invoice species decides the price when there is one; the other species is used only
        // when the invoice species is empty.
        q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(notaNova != 0 ? notaNova : pautaNova);
        q.open();
        // If the order has no item for the species, the negotiated and calculated prices stay as
        // they are.
        if (!q.isEmpty()) {
            campo("VALOR_UNITARIO_ORIGINAL").setValue(q.fieldByName(QStringLiteral("VALOR_ARROBA")).value());
            campo("UNITARIO_CALCULADO")
                .setAsDecimal(UnitarioCalculado(campo("VALOR_UNITARIO_ORIGINAL").asDecimal(),
                                                campo("DESCONTO").asDecimal(), campo("TIPO_BONUS").asString(),
                                                campo("VALOR_BONUS").asDecimal()));
        }
        // The adjusted price is filled in only when the invoice species changed and no price was
        // set, so an agreed price is not overwritten. With a VALOR_ARROBA of 300.00, a 2 %
        // discount and no bonus, the calculated price is 294.00 and an empty VALOR_UNITARIO
        // becomes 294.00.
        if (notaMudou && campo("VALOR_UNITARIO").asDecimal() == 0)
            campo("VALOR_UNITARIO").setValue(campo("UNITARIO_CALCULADO").value());
    }
    // b.
    const QString metodo = ParametroCompra() && Ativo(ParametroCompra())
                               ? ParametroCompra()->fieldByName(QStringLiteral("VALIDAR_COTA_METODO")).asString()
                               : QString();
    // Concerns an adjusted price above the calculated one, for example 296.00 against 294.00; an
    // equal or lower price passes. It applies with VALIDAR_COTA_OC 1 when price release is in use
    // or the method is "F". If the row has no release on record, the order's items are given
    // situation "A". This block does not itself abort the post.
    if (ParametroCompraInt("VALIDAR_COTA_OC") == 1 &&
        (ParametroCompraInt("UTILIZA_LIBERACAO_PRECO") == 1 || metodo == QLatin1String("F")) &&
        campo("UNITARIO_CALCULADO").asDecimal() < campo("VALOR_UNITARIO").asDecimal()) {
        Query liberado(this);
        liberado.setSql(kLiberado);
        liberado.paramByName(QStringLiteral("ID_LOTE_ABATE_PRECO")).setValue(campo("ID_LOTE_ABATE_PRECO").value());
        liberado.open();
        if (liberado.fieldByName(QStringLiteral("LIBERADOS")).asInteger() == 0) {
            ordem_compra_detalhe::SituacaoItens(
                this, Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value(), QStringLiteral("A"));
        }
    }
    // c.
    if ((Q_TotalLoteAbatePreco->fieldByName(QStringLiteral("QUANTIDADE")).asInteger() - quantidade_anterior) +
            campo("QUANTIDADE_ACERTO").asInteger() >
        quantidade_inicial) {
        // The stored sum minus the row's former count plus the typed one may not exceed
        // quantidade_inicial. With rows of 10 and 20 and a limit of 30, changing 10 to 12 gives 30
        // - 10 + 12 = 32 and is refused, while 8 gives 28 and passes. Unlike the released lot, the
        // row is not cancelled, so the user is taken back to the count to correct it.
        ui::messageDlg(QStringLiteral("Quantidade maior que a permitida! "), ui::MsgType::Warning, ui::mbOK);
        FocaColunaGrade(DBGrid_Precos, "QUANTIDADE_ACERTO");
        throw platform::Abort();
    }
    // d.
    if (PesoMorto() && ParametroInt("UTILIZA_MOTIVO_RECLASSIFICACAO") == 1 && !MesmoValor(campo("VALOR_UNITARIO"))) {
        // Reached only on carcass orders, when the company asks for a reason and the unit price
        // differs from the value read. Typing the old price back therefore needs no justification.
        auto dialogo = ui::make<TF_OrdemCompraDetalheJustificativa>(this);
        // Closing the dialog in any way other than OK raises an exception, so the new price is not
        // posted without a reason.
        if (dialogo->showModal() != ui::mrOk)
            throw platform::Exception(
                QStringLiteral("Para alterar o Valor unitário, é necessário informar a Justificativa! "));
    }
}

void TF_OrdemCompraDetalhe::Q_LoteAbatePrecoAfterPost()
{
    // The row has to be written before the labels are refreshed, because the totals statement adds
    // up the stored rows.
    GravaLinhaAgora(*Q_LoteAbatePreco);
    AbreTotaisLote();
}

// Lets the form finish an open edit before it moves on. The pointer test covers a call made before
// MontaPrecos created the query. Posting runs the checks of Q_LoteAbatePrecoBeforePost, so this
// call can throw, and the caller must not go on as if the row had been saved.
void TF_OrdemCompraDetalhe::PostaPrecoPendente()
{
    if (Q_LoteAbatePreco && Q_LoteAbatePreco->active() && EmEdicao(Q_LoteAbatePreco))
        Q_LoteAbatePreco->post();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlLoteAbatePreco", &SqlLoteAbatePreco}, {"kAlteraLoteAbatePreco", kAlteraLoteAbatePreco},
               {"kTotalLoteAbatePreco", kTotalLoteAbatePreco}, {"kTotalLAPreco", kTotalLAPreco},
               {"kEspecieGado", kEspecieGado}, {"kEspeciePauta", kEspeciePauta}, {"kMontaPrecos", kMontaPrecos},
               {"kMontaPrecos2", kMontaPrecos2}, {"kMontaPrecos3", kMontaPrecos3}, {"kMontaPrecos4", kMontaPrecos4},
               {"kMontaPrecos5", kMontaPrecos5}, {"kAtualizaPesoLiquido", kAtualizaPesoLiquido},
               {"kLoteLiberado", kLoteLiberado}, {"kLoteAbatePrecoBeforePost", kLoteAbatePrecoBeforePost},
               {"kLiberado", kLiberado});
