/*
 * Recomputes a settlement's money each time a slaughter lot joins or leaves it, and posts the
 * result to its invoice. AdicionaLote and RemoveLote both load the settlement into one `Acerto`
 * through LeAcerto and check the invoice the window read before they write anything. Then adiciona
 * reads one context row, calcula turns it into values, and grava stores them and copies them into
 * that same `Acerto`, which Posta and Numera use without reading it again. The order of the link
 * matters: a lot being added is linked after the computation, a removed one is unlinked before it.
 */
#include "LotesAcerto.h"

#include "ErrosPostagem.h"
#include "PrecosLote.h"
#include "U_CalculoAcerto.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;

namespace lotes_acerto {

namespace {

// The (species, lot) items of the price rows of the order's weight kind that share the ICMS advance.
constexpr platform::TextConstant kQuantidadeItens =
    uR"SQL(SELECT count(DISTINCT (coalesce(p.id_especie_gado_nota, cp.id_especie_gado), p.id_lote_abate))
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN zorva_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = p.id_classificacao_pesagem
 WHERE p.tipo_peso = CASE WHEN coalesce(o.peso_morto, 0) = 0 THEN 'V' ELSE 'M' END
   AND (p.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
        OR p.id_lote_abate IN (SELECT al.id_lote_abate FROM zorva_pec.acerto_lote al
                                WHERE al.id_acerto = CAST(:ID_ACERTO AS numeric))))SQL";

// The rancher's Funrural rate for the company (BuscaAliquotaFunrural).
constexpr platform::TextConstant kAliquotaFunrural = uR"SQL(SELECT /*PRG# 3321*/
       CASE WHEN coalesce(p.incidencia_funrural, 'R') = 'R' THEN
              CASE WHEN e.tipo_entidade = 'F' THEN pa.funrural_pessoa_fisica ELSE pa.funrural_pessoa_juridica END
            ELSE coalesce(p.aliquota_funrural, 0) END AS aliquota
  FROM zorva_ven.entidade e
  JOIN zorva_pec.pecuarista p ON p.id_entidade = e.id_entidade
  JOIN zorva_pec.parametros pa ON pa.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
 WHERE e.codigo_entidade = CAST(:CODIGO_ENTIDADE AS numeric))SQL";

// The early-slaughter incentive of the lot (of the settlement's lots when the lot is 0) not used
// yet, when the company uses the incentive (BuscaValorIncentivoPrecoce).
constexpr platform::TextConstant kIncentivoPrecoce =
    uR"SQL(SELECT /*PRG# 3331*/ coalesce(sum(l.valor_incentivo), 0) AS valor_incentivo
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.parametros p ON p.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
 WHERE coalesce(p.utiliza_novilho_precoce, 0) = 1
   AND coalesce(l.eh_novilho_precoce, 0) = 1
   AND coalesce(l.valor_incentivo, 0) > 0
   AND coalesce(l.incentivo_utilizado, 0) <> 1
   AND ((CAST(:ID_LOTE_ABATE AS numeric) <> 0 AND l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric))
        OR (CAST(:ID_LOTE_ABATE AS numeric) = 0 AND l.id_lote_abate IN (SELECT al.id_lote_abate
                                                                         FROM zorva_pec.acerto_lote al
                                                                        WHERE al.id_acerto = CAST(:ID_ACERTO AS numeric)))))SQL";

// What the lot computation reads beside the settlement (%1: the rancher's rate, %2: the lot's
// incentive, %3: the items sharing the ICMS advance, %4: a price row without settled heads).
constexpr platform::TextConstant kContextoLote = uR"SQL(SELECT /*PRG# 3331*/
       coalesce(pa.utiliza_aliquota_desconto, 0) AS utiliza_aliquota_desconto,
       (SELECT e.tipo_entidade FROM zorva_ven.entidade e WHERE e.codigo_entidade = CAST(:CODIGO_ENTIDADE AS numeric))
         AS tipo_entidade,
       (%1) AS aliquota_pecuarista,
       (%2) AS incentivo_lote,
       (%3) AS quantidade_item,
       (SELECT po.programa_bonus FROM zorva_pec.parametro_ordem_compra_gado po
         WHERE po.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)) AS programa_bonus,
       (SELECT coalesce(ad.deduz_acerto_final, 0) FROM zorva_pec.adiantamento_compra_gado ad
         WHERE ad.id_ordem_compra_gado = CAST(:ID_ORDEM_COMPRA_GADO AS numeric) ORDER BY ad.data LIMIT 1) AS deduz_acerto_final,
       (SELECT coalesce(sum(n.valor_icms), 0) FROM zorva_pec.nota_fiscal_produtor n
         WHERE n.id_acerto = CAST(:ID_ACERTO AS numeric)) AS icms_notas_produtor,
       (SELECT coalesce(sum(n.valor_icms_frete_rec_origem), 0) FROM zorva_pec.nota_fiscal_produtor n
         WHERE n.id_acerto = CAST(:ID_ACERTO AS numeric)) AS frete_notas_produtor,
       coalesce(pa.descontar_fundepec, 0) AS descontar_fundepec, pa.aliquota_fundepec,
       (SELECT l.numero_lote FROM zorva_pec.lote_abate l WHERE l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric))
         AS numero_lote,
       EXISTS (SELECT 1 FROM zorva_pec.lote_abate_preco p
                 JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
                 JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
                WHERE p.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
                  AND p.tipo_peso = CASE WHEN coalesce(o.peso_morto, 0) = 0 THEN 'V' ELSE 'M' END
                  AND %4) AS sem_cabecas_acertadas
  FROM (SELECT 1) x
  LEFT JOIN zorva_pec.parametros pa ON pa.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";

// The settlement's values worked out for the lot, and the entry category of the settlement form.
constexpr platform::TextConstant kGravaValores = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto
   SET valor_bruto = :VALOR_BRUTO, valor_liquido = :VALOR_LIQUIDO, icms_origem = :ICMS_ORIGEM,
       icms_origem_frete = :ICMS_ORIGEM_FRETE, aliquota_funrural = :ALIQUOTA_FUNRURAL,
       valor_funrural = :VALOR_FUNRURAL, valor_adiantamento = :VALOR_ADIANTAMENTO,
       adiantamento_compra = :ADIANTAMENTO_COMPRA, valor_despesas = :VALOR_DESPESAS,
       valor_bonus_fidelidade = :VALOR_BONUS_FIDELIDADE, valor_bonus_qualidade = :VALOR_BONUS_QUALIDADE,
       bonus_fidelidade = :BONUS_FIDELIDADE, bonus_qualidade = :BONUS_QUALIDADE, valor_incentivo = :VALOR_INCENTIVO,
       aliquota_fundepec = CASE WHEN CAST(:FUNDEPEC AS integer) = 1 THEN :ALIQUOTA_FUNDEPEC ELSE aliquota_fundepec END,
       sequencial_categoria_entrada = CAST(:CATEGORIA AS numeric)
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

// The whole-lot flag from the lot's first price row: whole when it has none or all its heads are
// settled.
constexpr platform::TextConstant kMarcaInteiro = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.lote_abate l
   SET integral = coalesce((SELECT CASE WHEN p.quantidade IS NOT DISTINCT FROM p.quantidade_acerto THEN 1 ELSE 0 END
                              FROM zorva_pec.lote_abate_preco p
                             WHERE p.id_lote_abate = l.id_lote_abate
                             ORDER BY p.id_lote_abate_preco LIMIT 1), 1)
 WHERE l.id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric))SQL";

// Runs after the computation, so until then the lot is missing from acerto_lote. That is why
// kQuantidadeItens accepts the lot by its own id as well as through the links.
constexpr platform::TextConstant kVinculaLote =
    uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
VALUES (nextval('zorva_pec.sq_acerto_lote'), CAST(:ID_ACERTO AS numeric), CAST(:ID_LOTE_ABATE AS numeric)))SQL";

// Run for the effect of its two functions: the item on the invoice, and the taxes of that invoice.
// GeraItemPrecoce discards the values returned.
constexpr platform::TextConstant kItemPrecoce =
    uR"SQL(SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__gera_item_precoce(CAST(:CODIGO_EMPRESA AS numeric),
         CAST(:ID_ACERTO AS numeric), CAST(:NOTA AS numeric), CAST(:ID_LOTE_ABATE AS numeric)),
       zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(CAST(:NOTA AS numeric)))SQL";

// A removed lot: whole again when it was partial, and its link gone.
constexpr platform::TextConstant kDesvinculaLote = uR"SQL(WITH inteiro AS (
  UPDATE /*PRG# 3331*/ zorva_pec.lote_abate SET integral = 1
   WHERE id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric) AND CAST(:PARCIAL AS integer) = 1)
DELETE /*PRG# 3331*/ FROM zorva_pec.acerto_lote
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric) AND id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric))SQL";

// The lot's incentive can be used again; its incentive.
constexpr platform::TextConstant kLiberaIncentivo =
    uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.lote_abate SET incentivo_utilizado = 0
 WHERE id_lote_abate = CAST(:ID_LOTE_ABATE AS numeric)
RETURNING CASE WHEN coalesce(valor_incentivo, 0) > 0 THEN valor_incentivo ELSE 0 END AS valor_incentivo)SQL";

// Needed when the last lot leaves, because no computation follows then. In the other cases the
// incentive is written by kGravaValores with the rest of the values.
constexpr platform::TextConstant kGravaIncentivo =
    uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto SET valor_incentivo = :VALOR_INCENTIVO
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

// The occurrences of a settlement left without lots.
constexpr platform::TextConstant kExcluiOcorrencias =
    u"DELETE /*PRG# 3331*/ FROM zorva_pec.ocorrencia_acerto WHERE id_acerto = CAST(:ID_ACERTO AS numeric)";

// Put before the message of a failed computation or posting, never before a refusal. The carriage
// return sets the cause on its own line.
constexpr platform::TextConstant kProblemas =
    u"Problemas ao gerar o Acerto, por favor exclua o acerto e refaça o processo.\rErro: ";

// Nests three complete sub-selects and one condition on the price rows. They use the parameter
// names of the outer statement, so one set of bound values serves them all; a new parameter in any
// of them must also be bound in leContextoLote. The four texts go through a single arg call, which
// replaces the markers in one pass and leaves alone a percent sign inside an inserted text.
QString sqlContextoLote()
{
    return QString(kContextoLote)
        .arg(QString(kAliquotaFunrural), QString(kIncentivoPrecoce), QString(kQuantidadeItens),
             QString(precos_lote::kSemCabecasAcertadas));
}

// A zero key is bound as the number 0 and not as null. kIncentivoPrecoce relies on this: it
// compares the lot with 0 to choose between one lot and all the lots of the settlement.
QVariant id(Id v)
{
    return QVariant::fromValue(v);
}
QVariant moeda(Currency c)
{
    return platform::toVariant(c);
}

// Facts read once per action, before anything is computed, so that the rate, the values and the
// refusal of a lot rest on the same row.
struct ContextoLote {
    int utilizaAliquotaDesconto = 0, programaBonus = 0, deduzAcertoFinal = 0, descontarFundepec = 0;
    QString tipoEntidade;
    // incentivoLote covers just the lot in hand, since adiciona is called with a lot other than 0.
    // It is zero when the company does not use the incentive or the lot's incentive is already
    // marked as used.
    Currency aliquotaPecuarista, incentivoLote, icmsNotasProdutor, freteNotasProdutor, aliquotaFundepec;
    // Counts distinct pairs of species and lot. A lot with species 1 and 2 beside another lot with
    // species 1 gives 3, while two price rows of one species in the same lot count once.
    int quantidadeItem = 0;
    QString numeroLote;
    bool semCabecasAcertadas = false;
};

// The statement starts from a one-row sub-select and joins the company's parameters on the left,
// so a company without parameters still yields a row, with its coalesced settings at 0.
ContextoLote leContextoLote(Database &db, const postagem_acerto::Acerto &a, Id lote)
{
    const platform::db::Row r = platform::db::selectRow(db, sqlContextoLote(),
                                                        {{"CODIGO_EMPRESA", id(a.codigoEmpresa)},
                                                         {"CODIGO_ENTIDADE", id(a.codigoEntidade)},
                                                         {"ID_ORDEM_COMPRA_GADO", id(a.idOrdemCompra)},
                                                         {"ID_ACERTO", id(a.idAcerto)},
                                                         {"ID_LOTE_ABATE", id(lote)}});
    ContextoLote c;
    // Returns a reference into `r`, so the row has to outlive each use of the lambda.
    auto f = [&r](const char *nome) -> const platform::db::Field & { return r[QString::fromLatin1(nome)]; };
    c.utilizaAliquotaDesconto = f("UTILIZA_ALIQUOTA_DESCONTO").asInteger();
    c.tipoEntidade = f("TIPO_ENTIDADE").asString();
    c.aliquotaPecuarista = f("ALIQUOTA_PECUARISTA").asCurrency();
    c.incentivoLote = f("INCENTIVO_LOTE").asCurrency();
    c.quantidadeItem = f("QUANTIDADE_ITEM").asInteger();
    c.programaBonus = f("PROGRAMA_BONUS").asInteger();
    c.deduzAcertoFinal = f("DEDUZ_ACERTO_FINAL").asInteger();
    c.icmsNotasProdutor = f("ICMS_NOTAS_PRODUTOR").asCurrency();
    c.freteNotasProdutor = f("FRETE_NOTAS_PRODUTOR").asCurrency();
    c.descontarFundepec = f("DESCONTAR_FUNDEPEC").asInteger();
    c.aliquotaFundepec = f("ALIQUOTA_FUNDEPEC").asCurrency();
    c.numeroLote = f("NUMERO_LOTE").asString();
    c.semCabecasAcertadas = f("SEM_CABECAS_ACERTADAS").asBoolean();
    return c;
}

// The rate of the lot (ValorCalculado): the company's rate of the rancher when it uses the rates of
// its parameters; for a natural person 2.25 plus the form's draw in ten-thousandths (2.3 with the
// shortcuts box) on a new settlement, else the stored rate; 0 for a legal entity and for an order
// free of Funrural.
Currency aliquotaDoLote(const postagem_acerto::Acerto &a, const ContextoLote &c, const Entrada &e)
{
    // Tested first, so an order free of Funrural gets 0 even when the company uses the rates of
    // its parameters.
    if (a.funruralLivre)
        return Currency();
    // Comes before the test of the entity type because this rate already depends on it:
    // kAliquotaFunrural picks the natural person's or the legal entity's rate, or the rancher's
    // own.
    if (c.utilizaAliquotaDesconto != 0)
        return c.aliquotaPecuarista;
    // An entity that was not found has no type and also ends here, with a rate of 0.
    if (c.tipoEntidade != QLatin1String("F"))
        return Currency();
    // Units are ten-thousandths: 22500 is 2.25 and 23000 is 2.3. A draw of 137 gives 22637, or
    // 2.2637, and the highest draw, 399, gives 2.2899, so a drawn rate stays below the 2.3 of the
    // box.
    if (e.modo == QLatin1String("N"))
        return e.utiliza23 ? Currency::fromUnits(23000) : Currency::fromUnits(22500 + e.valorRandomico);
    // Outside mode "N" the rate already stored is kept, so computing the settlement again does not
    // change it with a new draw.
    return a.aliquotaFunrural;
}

// Steps 2 to 7 of adding a lot: the settlement's values over its lots and the lot.
Valores calcula(Database &db, const postagem_acerto::Acerto &a, const ContextoLote &c, const Entrada &e,
                Currency incentivo)
{
    Valores v;
    const Currency aliquota = aliquotaDoLote(a, c, e);
    // `incentivo` is what the settlement holds without this lot's unused amount. With 300.00 on
    // the settlement and 120.00 unused on the lot, the new total is 420.00.
    v.incentivo = incentivo + c.incentivoLote;
    const bool foraEstado = a.uf != a.ufEmpresa;
    // Both keep their initial values when the settlement has no lot to compute. The totals further
    // down are still worked out, from those empty subtotals.
    calculo_acerto::SubTotal sub;
    calculo_acerto::Bonus bonus;
    if (a.existeLote) {
        calculo_acerto::Entrada ce;
        ce.idLoteAbate = e.lote;
        ce.idAcerto = a.idAcerto;
        ce.codigoEmpresa = a.codigoEmpresa;
        ce.aliquotaFunrural = aliquota;
        // Whatever is stored other than 1 is passed as 0.
        ce.situacao = a.integral == 1 ? 1 : 0;
        ce.despesa = e.despesa;
        ce.uf = a.uf;
        ce.quantidadeItem = c.quantidadeItem;
        ce.valorIncentivo = v.incentivo;
        ce.ratearItensValorUn = a.agrupar;
        ce.adiantamentoIcms = e.adiantamento;
        if (foraEstado) {
            // out of the company's state: the ICMS of the settlement's producer invoices
            v.despesasAcessorias = c.icmsNotasProdutor;
            v.icmsFrete = c.freteNotasProdutor;
            // Replaces the advance typed on the form as the amount to spread: with 1,000.00 of
            // ICMS and 50.00 of freight ICMS, 1,050.00 goes over the items. The form's advance is
            // still the one counted in the totals below.
            ce.adiantamentoIcms = v.despesasAcessorias + v.icmsFrete;
        }
        sub = calculo_acerto::CalculaSubTotal(db, ce);
        if (c.programaBonus == 1) {
            // Puts the form's advance back before the bonus subtotal, since the out-of-state
            // branch may have overwritten it. It has to stay after CalculaSubTotal, which needs
            // the producer invoices' amount.
            ce.adiantamentoIcms = e.adiantamento;
            bonus = calculo_acerto::CalculaBonus(db, e.lote, a.idAcerto, calculo_acerto::CalculaSubTotalBonus(db, ce));
        }
    }
    calculo_acerto::EntradaTotais t;
    t.idLoteAbate = e.lote;
    t.codigoEmpresa = a.codigoEmpresa;
    t.aliquotaFunrural = aliquota;
    t.funrural = sub.funrural;
    // Both advances travel as one sum from here on. The purchase advance is also stored on its own
    // by grava, taken straight from the form.
    t.adiantamento = e.adiantamento + e.adiantamentoCompra;
    t.bonusFidelidade = bonus.fidelidade;
    t.bonusQualidade = bonus.qualidade;
    calculo_acerto::Totais r;
    if (foraEstado) {
        // Out of state, the totals get the settlement's key just for a natural person's settlement
        // with geraIcmsNfp at 1; otherwise they get 0. Inside the state the key is passed in every
        // case.
        t.idAcerto = a.geraIcmsNfp == 1 && !a.pessoaJuridica ? a.idAcerto : 0;
        t.subtotalNota = sub.subtotalNota;
        r = calculo_acerto::CalculaTotais(db, t, true);
    } else {
        t.idAcerto = a.idAcerto;
        // Inside the state the totals start from the subtotal without the advance, and the origin
        // ICMS is what they return, with no freight part. Out of state both amounts were already
        // set from the producer invoices and are not touched here.
        t.subtotalNota = sub.subtotalSemAdianta;
        r = calculo_acerto::CalculaTotais(db, t, false);
        v.despesasAcessorias = r.icmsOrigem;
        v.icmsFrete = Currency();
    }
    v.valorBruto = r.valorBruto;
    v.subtotalNota = r.subtotalNota;
    v.subtotal = r.subtotal;
    v.desconto = r.desconto;
    v.adiantamento = r.adiantamentos;
    v.bonusFidelidade = r.bonusFidelidade;
    v.bonusQualidade = r.bonusQualidade;
    v.aliquotaFunrural = aliquota;
    v.totalLiquido = r.totalLiquido;
    // Either the order's first advance by date or the items window can ask for the deduction, and
    // it is made once even when both do. A net total of 10,000.00 with advances of 1,500.00
    // becomes 8,500.00.
    if (c.deduzAcertoFinal != 0 || e.deduzAdiantamento != 0)
        v.totalLiquido = v.totalLiquido - v.adiantamento;
    // Without a bonus record the percentages are written as zero, which clears those of an earlier
    // computation.
    v.percBonusFidelidade = bonus.existe ? bonus.percFidelidade : Currency();
    v.percBonusQualidade = bonus.existe ? bonus.percQualidade : Currency();
    return v;
}

// The settlement's values written (step 7 and the entry category of step 9), and the settlement
// read under its lock brought up to them.
void grava(Database &db, postagem_acerto::Acerto &a, const ContextoLote &c, const Entrada &e, const Valores &v)
{
    // When the company does not discount Fundepec, the statement keeps the rate stored on the
    // settlement. The parameter is bound all the same, because the statement names it.
    const bool fundepec = c.descontarFundepec == 1;
    // The column valor_bruto takes `subtotal`, not `valorBruto`, which goes back to the window in
    // the result alone. In the same way valor_funrural takes `desconto`. The copy into `a` below
    // has to follow the same pairing.
    platform::db::executeSql(db, kGravaValores,
                             {{"VALOR_BRUTO", moeda(v.subtotal)},
                              {"VALOR_LIQUIDO", moeda(v.totalLiquido)},
                              {"ICMS_ORIGEM", moeda(v.despesasAcessorias)},
                              {"ICMS_ORIGEM_FRETE", moeda(v.icmsFrete)},
                              {"ALIQUOTA_FUNRURAL", moeda(v.aliquotaFunrural)},
                              {"VALOR_FUNRURAL", moeda(v.desconto)},
                              {"VALOR_ADIANTAMENTO", moeda(v.adiantamento)},
                              {"ADIANTAMENTO_COMPRA", moeda(e.adiantamentoCompra)},
                              {"VALOR_DESPESAS", moeda(e.despesa)},
                              {"VALOR_BONUS_FIDELIDADE", moeda(v.bonusFidelidade)},
                              {"VALOR_BONUS_QUALIDADE", moeda(v.bonusQualidade)},
                              {"BONUS_FIDELIDADE", moeda(v.percBonusFidelidade)},
                              {"BONUS_QUALIDADE", moeda(v.percBonusQualidade)},
                              {"VALOR_INCENTIVO", moeda(v.incentivo)},
                              {"FUNDEPEC", fundepec ? 1 : 0},
                              {"ALIQUOTA_FUNDEPEC", moeda(c.aliquotaFundepec)},
                              {"CATEGORIA", id(e.categoriaEntrada)},
                              {"ID_ACERTO", id(a.idAcerto)}});
    // Posta and Numera work from `a`, so it must match the row just written; a value added to
    // kGravaValores that the posting uses has to be copied here too. Mind the bonuses:
    // bonusFidelidade and bonusQualidade of `a` hold amounts, while the columns bonus_fidelidade
    // and bonus_qualidade hold percentages.
    a.valorBruto = v.subtotal;
    a.valorLiquido = v.totalLiquido;
    a.icmsOrigem = v.despesasAcessorias;
    a.icmsOrigemFrete = v.icmsFrete;
    a.aliquotaFunrural = v.aliquotaFunrural;
    a.valorFunrural = v.desconto;
    a.valorAdiantamento = v.adiantamento;
    a.adiantamentoCompra = e.adiantamentoCompra;
    a.valorDespesas = e.despesa;
    a.bonusFidelidade = v.bonusFidelidade;
    a.bonusQualidade = v.bonusQualidade;
    a.valorIncentivo = v.incentivo;
}

// Builds the posting's input from the lot action's input, with the rate just computed instead of
// one from the form.
postagem_acerto::Entrada entradaDaPostagem(const Entrada &e, Currency aliquota)
{
    postagem_acerto::Entrada p;
    // Copies the shared form fields in one step through the common base. Fields declared in
    // Entrada itself are not part of it and are set one by one below.
    static_cast<postagem_acerto::Formulario &>(p) = e;
    p.idAcerto = e.idAcerto;
    p.modo = e.modo;
    p.gerandoAcerto = true;
    p.numeroLote = e.lote;
    p.aliquotaFunrural = aliquota;
    p.notaLida = e.notaLida;
    // Leaves the invoice number to the call of Numera that ends adiciona.
    p.numeraDepois = true;
    return p;
}

// Adding the lot `e.lote` on the settlement read under its lock; `removendo`: the lot is the one the
// list stands on after a removal (no link, no item).
Resultado adiciona(Database &db, postagem_acerto::Acerto &a, const Entrada &e, Currency incentivo, bool removendo)
{
    Resultado r;
    // Read before the first write of this function, so the incentive and the item count describe
    // the lots as they stand before the posting.
    const ContextoLote c = leContextoLote(db, a, e.lote);
    // Refuses before anything is computed or written. On a removal the lot was already part of the
    // settlement, so the check is skipped. The text shows the lot's number, or its key when it has
    // none.
    if (!removendo && c.semCabecasAcertadas)
        throw erros_postagem::RecusaPostagem(QString(precos_lote::kPrecosSemCabecasAcertadas)
                                                 .arg(c.numeroLote.isEmpty() ? QString::number(e.lote) : c.numeroLote));
    // 11. The computation and the posting, as one guarded block.
    try {
        // These three steps depend on each other: grava needs the values, and Posta needs the
        // `Acerto` that grava brought up to date. `calculado` turns true once all of them succeed.
        r.valores = calcula(db, a, c, e, incentivo);
        grava(db, a, c, e, r.valores);
        r.postagem = postagem_acerto::Posta(db, a, entradaDaPostagem(e, r.valores.aliquotaFunrural));
        r.calculado = true;
    } catch (const erros_postagem::RecusaPostagem &) {
        // Stands ahead of the general handler so that a refusal reaches the clerk with its own
        // text.
        throw;
    } catch (const platform::Exception &x) {
        // The message is kept but the type becomes plain platform::Exception, so callers cannot
        // tell the causes apart by type. Failures in the steps after this block are raised without
        // the prefix.
        throw platform::Exception(QString(kProblemas) + x.message());
    }
    // 12. The whole-lot flag.
    platform::db::executeSql(db, kMarcaInteiro, {{"ID_LOTE_ABATE", id(e.lote)}});
    // 13. The link and the early-slaughter item.
    if (!removendo) {
        platform::db::executeSql(db, kVinculaLote, {{"ID_ACERTO", id(a.idAcerto)}, {"ID_LOTE_ABATE", id(e.lote)}});
        // Third-party invoices get no early-slaughter item. The complement flag is passed as 0,
        // and a posting that returned no entry invoice is skipped inside GeraItemPrecoce.
        if (!e.nfTerceiros)
            GeraItemPrecoce(db, a.codigoEmpresa, a.idAcerto, e.lote, r.postagem.notaEntrada, 0);
    }
    // Runs on additions and removals alike, after the item and its taxes, so a failure in those
    // steps comes before the number is dealt with.
    postagem_acerto::Numera(db, a, r.postagem);
    return r;
}

} // namespace

// kContextoLote is listed by its function because its full text exists only after the
// substitutions; the constant alone still holds the markers.
ZORVA_SQL_UNIT({"kQuantidadeItens", kQuantidadeItens}, {"kAliquotaFunrural", kAliquotaFunrural},
               {"kIncentivoPrecoce", kIncentivoPrecoce}, {"kContextoLote", &sqlContextoLote},
               {"kGravaValores", kGravaValores}, {"kMarcaInteiro", kMarcaInteiro}, {"kVinculaLote", kVinculaLote},
               {"kItemPrecoce", kItemPrecoce}, {"kDesvinculaLote", kDesvinculaLote},
               {"kLiberaIncentivo", kLiberaIncentivo}, {"kGravaIncentivo", kGravaIncentivo},
               {"kExcluiOcorrencias", kExcluiOcorrencias});

// Hands out the same text that the context statement nests, so a count made with it agrees with
// `quantidadeItem`.
QString SqlQuantidadeItens()
{
    return kQuantidadeItens;
}

// Takes the entity's code, not its id. The joins need the entity, its rancher record and the
// company's parameters; if one is absent there is no row and the rate is 0.
Currency AliquotaFunruralPecuarista(Database &db, Id codigoEmpresa, Id codigoEntidade)
{
    return platform::db::variantToCurrency(platform::db::selectValue(
        db, kAliquotaFunrural, {{"CODIGO_EMPRESA", id(codigoEmpresa)}, {"CODIGO_ENTIDADE", id(codigoEntidade)}}));
}

// Sums over whatever lots match, so a lot that is not early-slaughter, or whose incentive is
// already used, adds nothing and the result can be 0.
Currency ValorIncentivoPrecoce(Database &db, Id codigoEmpresa, Id idAcerto, Id lote)
{
    return platform::db::variantToCurrency(platform::db::selectValue(
        db, kIncentivoPrecoce,
        {{"CODIGO_EMPRESA", id(codigoEmpresa)}, {"ID_ACERTO", id(idAcerto)}, {"ID_LOTE_ABATE", id(lote)}}));
}

void GeraItemPrecoce(Database &db, Id codigoEmpresa, Id idAcerto, Id lote, Id notaEntrada, int complemento)
{
    // A missing key ends the call quietly instead of raising an error, so callers need not test
    // for an invoice first.
    if (codigoEmpresa == 0 || idAcerto == 0 || lote == 0 || notaEntrada == 0 || complemento == 1)
        return;
    platform::db::selectValue(db, kItemPrecoce,
                              {{"CODIGO_EMPRESA", id(codigoEmpresa)},
                               {"ID_ACERTO", id(idAcerto)},
                               {"NOTA", id(notaEntrada)},
                               {"ID_LOTE_ABATE", id(lote)}});
}

// Clears the flag and reads the amount in one statement. The flag is cleared even when the lot has
// no incentive; a null or negative amount comes back as 0.
Currency LiberaIncentivoPrecoce(Database &db, Id lote)
{
    return platform::db::variantToCurrency(
        platform::db::selectValue(db, kLiberaIncentivo, {{"ID_LOTE_ABATE", id(lote)}}));
}

Resultado AdicionaLote(Database &db, const Entrada &e)
{
    // The lock is taken by this read, so the check of the invoice and all the later writes act on
    // a settlement no one else can change meanwhile.
    postagem_acerto::Acerto a = postagem_acerto::LeAcerto(db, e.idAcerto, e.categoriaEntrada, e.lote);
    postagem_acerto::VerificaNotaLida(a, e.notaLida);
    // 5. The incentive so far.
    const Currency incentivo = a.valorIncentivo.sign() > 0 ? a.valorIncentivo : Currency();
    return adiciona(db, a, e, incentivo, false);
}

// `removido` leaves the settlement, while `e.lote` is a different lot that stays and drives the
// new computation. Passing the removed lot as `e.lote` would compute it back into the values.
Resultado RemoveLote(Database &db, const Entrada &e, Id removido, bool parcial)
{
    postagem_acerto::Acerto a = postagem_acerto::LeAcerto(db, e.idAcerto, e.categoriaEntrada, e.lote);
    postagem_acerto::VerificaNotaLida(a, e.notaLida);
    // 6, 7. Whole again, its incentive back to the lot, unlinked.
    const Currency incentivoLote = LiberaIncentivoPrecoce(db, removido);
    Currency incentivo = a.valorIncentivo.sign() > 0 ? a.valorIncentivo : Currency();
    // Takes the lot's share off without going below zero: 500.00 less 120.00 leaves 380.00, while
    // a share of 600.00 leaves 0. A stored amount that is zero or negative counts as zero and
    // nothing is taken off it.
    if (incentivoLote.sign() > 0 && incentivo.sign() > 0)
        incentivo = incentivoLote > incentivo ? Currency() : incentivo - incentivoLote;
    // Must come before the new computation, which would otherwise still find the removed lot among
    // the links and count its items. The update of the whole flag inside the statement runs
    // although the delete does not refer to it, and changes nothing when PARCIAL is 0.
    platform::db::executeSql(
        db, kDesvinculaLote,
        {{"ID_ACERTO", id(a.idAcerto)}, {"ID_LOTE_ABATE", id(removido)}, {"PARCIAL", parcial ? 1 : 0}});
    // 8. The settlement computed again over the lots that remain.
    Resultado r;
    if (e.lote != 0) {
        // Passes the reduced incentive on; grava writes it, so no separate update is needed on
        // this path.
        r = adiciona(db, a, e, incentivo, true);
    } else {
        // Writes just when the removal lowered a positive amount. The other money values of the
        // settlement are left as stored, and the result goes back with `calculado` false, which
        // tells the window there are no new values to show.
        if (incentivo != a.valorIncentivo && a.valorIncentivo.sign() > 0)
            platform::db::executeSql(db, kGravaIncentivo,
                                     {{"VALOR_INCENTIVO", moeda(incentivo)}, {"ID_ACERTO", id(a.idAcerto)}});
        // 9. No lot left: no occurrences either.
        platform::db::executeSql(db, kExcluiOcorrencias, {{"ID_ACERTO", id(a.idAcerto)}});
    }
    return r;
}

} // namespace lotes_acerto
