#include "DescontoAcerto.h"

#include "AcertoReal.h"

#include "LotesAcerto.h"
#include "U_CalculoAcerto.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;

namespace desconto_acerto {

namespace {

// The advances the settlement's invoices already hold: of its order, by title or by their own key,
// and the financial advances of the rancher.
constexpr platform::TextConstant kJaRetido = uR"SQL(SELECT /*PRG# 3331*/ coalesce(sum(ane.valor), 0)
  FROM zorva_pec.adiantamento_nota_entrada ane
  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.sequencial_nota_entrada = ane.sequencial_nota_entrada
 WHERE anf.id_acerto = CAST(:ID_ACERTO AS numeric)
   AND (EXISTS (SELECT 1 FROM zorva_pec.adiantamento_compra_gado a WHERE a.sequencial_titulo_pagar = ane.sequencial_titulo_pagar)
        OR (ane.sequencial_titulo_pagar IS NULL
            AND EXISTS (SELECT 1 FROM zorva_pec.adiantamento_compra_gado a
                         WHERE a.id_adiantamento_compra_gado = ane.id_adiantamento_compra_gado))
        OR (EXISTS (SELECT 1 FROM zorva_fin.adiantamento_fornecedor af
                     WHERE af.sequencial_titulo_pagar = ane.sequencial_titulo_pagar)
            AND NOT EXISTS (SELECT 1 FROM zorva_pec.adiantamento_compra_gado a
                             WHERE a.sequencial_titulo_pagar = ane.sequencial_titulo_pagar))))SQL";

// What "&Ok" reads beside the settlement: the settlement's first lot (the items are counted with it
// while no lot is being added), and then the items sharing the ICMS advance (%1), the value of the
// current invoice group and what the settlement's invoices hold already.
constexpr platform::TextConstant kContexto = uR"SQL(SELECT /*PRG# 3331*/ l.lote,
       (SELECT (%1) FROM (SELECT l.lote AS id_lote_abate) x) AS quantidade_item,
       (SELECT coalesce(anf.valor, 0) FROM zorva_pec.acerto_nota_fiscal anf
         WHERE anf.id_acerto = CAST(:ID_ACERTO AS numeric) AND anf.sequencial_nota_entrada = CAST(:NOTA AS numeric)
         ORDER BY anf.id_acerto_nota_fiscal LIMIT 1) AS valor_nota,
       (%2) AS ja_retido,
       (%3) AS retido_notas
  FROM (SELECT CASE WHEN CAST(:NUMERO_LOTE AS numeric) <> 0 THEN CAST(:NUMERO_LOTE AS numeric)
                    ELSE (SELECT min(al.id_lote_abate) FROM zorva_pec.acerto_lote al
                           WHERE al.id_acerto = CAST(:ID_ACERTO AS numeric)) END AS lote) l)SQL";

// The advances of the settlement's invoices (of the invoice :NOTA only unless it is 0).
constexpr platform::TextConstant kAdiantamentoNotas = uR"SQL(SELECT /*PRG# 3331*/ coalesce(sum(ane.valor), 0)
  FROM zorva_pec.adiantamento_nota_entrada ane
  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.sequencial_nota_entrada = ane.sequencial_nota_entrada
 WHERE anf.id_acerto = CAST(:ID_ACERTO AS numeric)
   AND (CAST(:NOTA AS numeric) = 0 OR ane.sequencial_nota_entrada = CAST(:NOTA AS numeric)))SQL";

// The settlement's new values.
constexpr platform::TextConstant kGravaValores = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto
   SET valor_bruto = :VALOR_BRUTO, valor_adiantamento = :VALOR_ADIANTAMENTO, icms_origem_frete = :ICMS_ORIGEM_FRETE,
       valor_liquido = :VALOR_LIQUIDO, valor_despesas = :VALOR_DESPESAS, valor_funrural = :VALOR_FUNRURAL,
       adiantamento_compra = :ADIANTAMENTO_COMPRA,
       aliquota_funrural = CASE WHEN CAST(:FUNRURAL_LIVRE AS integer) = 1 THEN 0 ELSE aliquota_funrural END
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

// What "&Ok" of a real settlement reads of it, under its lock: its values, the company's switches,
// the property's state, the advances tied to it and the items sharing the ICMS advance (%1).
constexpr platform::TextConstant kContextoReal =
    uR"SQL(SELECT /*PRG# 3332*/ coalesce(a.valor_despesas, 0) AS valor_despesas,
       coalesce(a.adiantamento_compra, 0) AS adiantamento_compra, coalesce(a.icms_origem, 0) AS icms_origem,
       coalesce(a.aliquota_funrural, 0) AS aliquota_funrural, coalesce(a.valor_liquido, 0) AS valor_liquido,
       coalesce(a.acerto_pessoa_juridica, 0) AS pessoa_juridica, coalesce(a.valor_incentivo, 0) AS valor_incentivo,
       o.codigo_empresa,
       coalesce(zorva_pec.pkg_acerto__imprime_despesas_acessorias(o.id_ordem_compra_gado), 0) AS imprime_despesas,
       coalesce(p.agrupar_itens_valor_unitario, 0) AS agrupar,
       (SELECT ci.uf FROM zorva_pec.propriedade_rural pr
          JOIN zorva_fin.cep ce ON ce.cep = pr.cep
          JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
         WHERE pr.id_propriedade_rural = a.id_propriedade_rural) AS uf,
       (SELECT coalesce(sum(ane.valor), 0) FROM zorva_pec.adiantamento_nota_entrada ane
         WHERE ane.id_acerto = a.id_acerto) AS ja_retido,
       l.lote, (SELECT (%1) FROM (SELECT l.lote AS id_lote_abate) x) AS quantidade_item
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 CROSS JOIN (SELECT CASE WHEN CAST(:NUMERO_LOTE AS numeric) <> 0 THEN CAST(:NUMERO_LOTE AS numeric)
                         ELSE (SELECT min(al.id_lote_abate) FROM zorva_pec.acerto_lote al
                                WHERE al.id_acerto = CAST(:ID_ACERTO AS numeric)) END AS lote) l
 WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric))SQL";
constexpr platform::TextConstant kGravaValoresReal = uR"SQL(UPDATE /*PRG# 3332*/ zorva_pec.acerto
   SET valor_bruto = :VALOR_BRUTO, valor_adiantamento = :VALOR_ADIANTAMENTO, valor_liquido = :VALOR_LIQUIDO,
       valor_despesas = :VALOR_DESPESAS, valor_funrural = :VALOR_FUNRURAL, adiantamento_compra = :ADIANTAMENTO_COMPRA
 WHERE id_acerto = CAST(:ID_ACERTO AS numeric))SQL";

constexpr platform::TextConstant kFormatoMensagem = u"#,###,##0.00";
constexpr platform::TextConstant kAjuste = u"! Ajuste a coluna \"Valor\" em Adiantamentos - Nota Fiscal de Entrada";

QString sqlContexto()
{
    // the items of the settlement's lots and of the lot counted, by the lot counting rule of the lots
    QString itens = lotes_acerto::SqlQuantidadeItens();
    itens.replace(QStringLiteral("CAST(:ID_LOTE_ABATE AS numeric)"), QStringLiteral("x.id_lote_abate"));
    return QString(kContexto).arg(itens, QString(kJaRetido), QString(kAdiantamentoNotas));
}

QString sqlContextoReal()
{
    QString itens = lotes_acerto::SqlQuantidadeItens();
    itens.replace(QStringLiteral("CAST(:ID_LOTE_ABATE AS numeric)"), QStringLiteral("x.id_lote_abate"));
    return QString(kContextoReal).arg(itens);
}

QString valor(Currency v)
{
    return platform::formatCurrency(kFormatoMensagem, v);
}

Currency redonda(Currency v)
{
    return v.rounded(2, platform::Rounding::HalfEven);
}

// The gross-value check's refusal: the advances (and the expenses) above the gross value.
[[noreturn]] void RecusaBruto(Currency V, Currency E, Currency adiantamentos)
{
    if (!E.isZero())
        throw platform::Exception(QStringLiteral("Operação não permitida! O Valor do Adiantamento (") +
                                  valor(adiantamentos) + QStringLiteral(") mais o Valor das Despesas (") + valor(E) +
                                  QStringLiteral(") é maior que o Valor Bruto do Acerto (") + valor(V) +
                                  QStringLiteral(")") + kAjuste.toString());
    throw platform::Exception(QStringLiteral("Operação não permitida! O Valor do Adiantamento (") +
                              valor(adiantamentos) + QStringLiteral(") é maior que o Valor Bruto do Acerto (") +
                              valor(V) + QStringLiteral(")") + kAjuste.toString());
}

QVariant id(Id v)
{
    return QVariant::fromValue(v);
}

} // namespace

ZORVA_SQL_UNIT({"kJaRetido", kJaRetido}, {"kContexto", &sqlContexto}, {"kAdiantamentoNotas", kAdiantamentoNotas},
               {"kGravaValores", kGravaValores}, {"kContextoReal", &sqlContextoReal},
               {"kGravaValoresReal", kGravaValoresReal});

Currency AdiantamentoNotasAcerto(Database &db, Id notaEntrada, Id idAcerto)
{
    return platform::db::variantToCurrency(
        platform::db::selectValue(db, kAdiantamentoNotas, {{"ID_ACERTO", id(idAcerto)}, {"NOTA", id(notaEntrada)}}));
}

Resultado Aplica(Database &db, const Entrada &e)
{
    postagem_acerto::Acerto a = postagem_acerto::LeAcerto(db, e.idAcerto, e.categoriaEntrada, e.numeroLote);
    postagem_acerto::VerificaNotaLida(a, e.notaLida);
    const platform::db::Row c = platform::db::selectRow(
        db, sqlContexto(),
        {{"ID_ACERTO", id(a.idAcerto)}, {"NOTA", id(e.notaAtual)}, {"NUMERO_LOTE", id(e.numeroLote)}});
    // 2. The advances the settlement's invoices hold already.
    const Currency jaRetido = c[QStringLiteral("JA_RETIDO")].asCurrency();
    // 4.-6. Expenses, ICMS and purchase advances, the ICMS at origin of the freight.
    Resultado r;
    const Currency E = e.despesa + a.valorDespesas;
    const Currency AI = e.adiantamentoIcms + (jaRetido - a.adiantamentoCompra);
    const Currency AC = e.adiantamentoCompra + a.adiantamentoCompra;
    Currency IF = AI.sign() > 0 && a.icmsOrigem.sign() > 0 ? AI - a.icmsOrigem : Currency();
    if (IF.sign() < 0)
        IF = Currency();
    const Currency H =
        a.pessoaJuridica ? c[QStringLiteral("RETIDO_NOTAS")].asCurrency() + e.adiantamentoCompra : Currency();
    r.despesas = E;
    r.adiantamentoIcms = AI;
    r.adiantamentoCompra = AC;
    // 7. Nothing to apply.
    if ((E + AC + AI).sign() <= 0)
        return r;

    // 8.1, 8.2 The settlement's subtotal.
    calculo_acerto::Entrada s;
    s.idLoteAbate = c[QStringLiteral("LOTE")].isNull() ? 0 : c[QStringLiteral("LOTE")].asId();
    s.idAcerto = a.idAcerto;
    s.codigoEmpresa = a.codigoEmpresa;
    s.aliquotaFunrural = a.funruralLivre ? Currency() : a.aliquotaFunrural;
    s.situacao = 1;
    s.despesa = E;
    s.uf = a.uf;
    s.quantidadeItem = c[QStringLiteral("QUANTIDADE_ITEM")].asInteger();
    s.valorIncentivo = a.valorIncentivo;
    s.ratearItensValorUn = a.agrupar;
    s.adiantamentoIcms = a.icmsOrigem + IF;
    const calculo_acerto::SubTotal sub = calculo_acerto::CalculaSubTotal(db, s);
    const Currency V = sub.subtotalNota;
    const Currency F = sub.funrural;
    // 8.3 The net value.
    const Currency N = a.imprimeDespesas == 1 && AI.sign() > 0 ? V - AC - AI : V - AC;
    // 8.5 The checks.
    if (a.pessoaJuridica) {
        const Currency valorNota = c[QStringLiteral("VALOR_NOTA")].asCurrency();
        if (valorNota < H)
            throw platform::Exception(QStringLiteral("Operação não permitida! O Valor do Adiantamento (") + valor(H) +
                                      QStringLiteral(") é maior que o Valor da Nota Fiscal Pessoa Jurídica (") +
                                      valor(valorNota) + QStringLiteral(")") + kAjuste.toString());
        if (a.valorLiquido < H)
            throw platform::Exception(QStringLiteral("Operação não permitida! O Valor do Adiantamento (") + valor(H) +
                                      QStringLiteral(") é maior que o Valor da Nota Fiscal Pessoa Jurídica (") +
                                      valor(valorNota) +
                                      QStringLiteral(") e/ou maior que o valor liquido do Acerto (") +
                                      valor(a.valorLiquido) + QStringLiteral(")") + kAjuste.toString());
    } else if (redonda(V + E) < redonda(AC + AI + E)) {
        RecusaBruto(V, E, AC + AI);
    }
    // 8.6 The settlement's new values. The advances its invoice holds once the posting attached the
    // chosen ones: those it held already and the working set's two totals (AC and AI carry the ones
    // held already as well, so adding them would count those twice at every "&Ok" after the first).
    const Currency adiantamento = jaRetido + e.adiantamentoCompra + e.adiantamentoIcms;
    platform::db::executeSql(db, kGravaValores,
                             {{"VALOR_BRUTO", platform::toVariant(V)},
                              {"VALOR_ADIANTAMENTO", platform::toVariant(adiantamento)},
                              {"ICMS_ORIGEM_FRETE", platform::toVariant(IF)},
                              {"VALOR_LIQUIDO", platform::toVariant(N)},
                              {"VALOR_DESPESAS", platform::toVariant(E)},
                              {"VALOR_FUNRURAL", platform::toVariant(F)},
                              {"ADIANTAMENTO_COMPRA", platform::toVariant(AC)},
                              {"FUNRURAL_LIVRE", a.funruralLivre ? 1 : 0},
                              {"ID_ACERTO", id(a.idAcerto)}});
    a.valorBruto = V;
    a.valorAdiantamento = adiantamento;
    a.icmsOrigemFrete = IF;
    a.valorLiquido = N;
    a.valorDespesas = E;
    a.valorFunrural = F;
    a.adiantamentoCompra = AC;
    if (a.funruralLivre)
        a.aliquotaFunrural = Currency();
    r.valorBruto = V;
    r.valorLiquido = N;
    r.funrural = F;
    // 8.7 Posted with the chosen advances, as a lot being added to the settlement's invoice.
    postagem_acerto::Entrada p;
    static_cast<postagem_acerto::Formulario &>(p) = e;
    p.idAcerto = a.idAcerto;
    p.modo = QStringLiteral("A");
    p.gerandoAcerto = true;
    p.numeroLote = e.numeroLote;
    p.notaLida = e.notaLida;
    r.postagem = postagem_acerto::Posta(db, a, p);
    r.aplicado = true;
    return r;
}

Resultado AplicaReal(Database &db, const Entrada &e)
{
    Resultado r;
    // The real settlement under its lock, then what the rule reads of it.
    if (!acerto_real::Trava(db, e.idAcerto))
        return r;
    const platform::db::Row c = platform::db::selectRow(
        db, sqlContextoReal(), {{"ID_ACERTO", id(e.idAcerto)}, {"NUMERO_LOTE", id(e.numeroLote)}});
    if (!c)
        return r;
    auto m = [&c](const char *nome) { return c[QString::fromLatin1(nome)].asCurrency(); };
    // 2, 4. What the settlement holds already, its expenses and its advances.
    const Currency E = e.despesa + m("VALOR_DESPESAS");
    const Currency AI = e.adiantamentoIcms + (m("JA_RETIDO") - m("ADIANTAMENTO_COMPRA"));
    const Currency AC = e.adiantamentoCompra + m("ADIANTAMENTO_COMPRA");
    const bool pessoaJuridica = c[QStringLiteral("PESSOA_JURIDICA")].asInteger() == 1;
    const Currency H = pessoaJuridica ? e.adiantamentoCompra : Currency();
    r.despesas = E;
    r.adiantamentoIcms = AI;
    r.adiantamentoCompra = AC;
    if ((E + AC + AI).sign() <= 0)
        return r;
    // 8.2 The subtotal at the settlement's rate, the ICMS advance spread over the items.
    calculo_acerto::Entrada s;
    s.idLoteAbate = c[QStringLiteral("LOTE")].isNull() ? 0 : c[QStringLiteral("LOTE")].asId();
    s.idAcerto = e.idAcerto;
    s.codigoEmpresa = c[QStringLiteral("CODIGO_EMPRESA")].asId();
    s.aliquotaFunrural = m("ALIQUOTA_FUNRURAL");
    s.situacao = 1;
    s.despesa = E;
    s.uf = c[QStringLiteral("UF")].asString();
    s.quantidadeItem = c[QStringLiteral("QUANTIDADE_ITEM")].asInteger();
    s.valorIncentivo = m("VALOR_INCENTIVO");
    s.ratearItensValorUn = c[QStringLiteral("AGRUPAR")].asInteger();
    s.adiantamentoIcms = AI;
    const calculo_acerto::SubTotal sub = calculo_acerto::CalculaSubTotal(db, s);
    Currency V = sub.subtotalNota;
    if (AI.isZero())
        V += m("ICMS_ORIGEM");
    const Currency F = sub.funrural;
    const Currency N = c[QStringLiteral("IMPRIME_DESPESAS")].asInteger() == 1 ? V - AC - AI : V - AC;
    // 8.5 The checks, without rounding; a legal entity's first message only (a real settlement has
    // no invoice of its own: its value is 0).
    if (pessoaJuridica) {
        if (Currency() < H)
            throw platform::Exception(QStringLiteral("Operação não permitida! O Valor do Adiantamento (") + valor(H) +
                                      QStringLiteral(") é maior que o Valor da Nota Fiscal Pessoa Jurídica (") +
                                      valor(Currency()) + QStringLiteral(")") + kAjuste.toString());
    } else if (V + E < AC + AI + E) {
        RecusaBruto(V, E, AC + AI);
    }
    // 8.6 The values, then the settlement's save step: the chosen advances tied, the working set
    // emptied, its lines at the new net value.
    platform::db::executeSql(db, kGravaValoresReal,
                             {{"VALOR_BRUTO", platform::toVariant(V)},
                              {"VALOR_ADIANTAMENTO", platform::toVariant(AC + AI)},
                              {"VALOR_LIQUIDO", platform::toVariant(N)},
                              {"VALOR_DESPESAS", platform::toVariant(E)},
                              {"VALOR_FUNRURAL", platform::toVariant(F)},
                              {"ADIANTAMENTO_COMPRA", platform::toVariant(AC)},
                              {"ID_ACERTO", id(e.idAcerto)}});
    const auto g = acerto_real::AposGravacao(db, {e.idAcerto, false, QDate()});
    if (std::holds_alternative<acerto_real::Recusa>(g))
        throw platform::Exception(QStringLiteral("O Acerto foi excluído por outro usuário."));
    r.valorBruto = V;
    r.valorLiquido = N;
    r.funrural = F;
    r.aplicado = true;
    return r;
}

} // namespace desconto_acerto
