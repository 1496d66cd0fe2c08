#include "DescontoAcerto.h"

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

constexpr platform::TextConstant kFormatoMensagem = u"#,###,##0.00";
constexpr platform::TextConstant kAjuste = u"! Ajuste a coluna \"Valor\" em Adiantamentos - Nota Fiscal de Entrada";

QString sqlContexto()
{
    // the items of the settlement's lots and of the lot counted, by the lot counting rule of the lots
    QString itens = lotes_acerto::SqlQuantidadeItens();
    itens.replace(QStringLiteral("CAST(:ID_LOTE_ABATE AS numeric)"), QStringLiteral("x.id_lote_abate"));
    return QString(kContexto).arg(itens, QString(kJaRetido), QString(kAdiantamentoNotas));
}

QString valor(Currency v)
{
    return platform::formatCurrency(kFormatoMensagem, v);
}

Currency redonda(Currency v)
{
    return v.rounded(2, platform::Rounding::HalfEven);
}

QVariant id(Id v)
{
    return QVariant::fromValue(v);
}

} // namespace

ZORVA_SQL_UNIT({"kJaRetido", kJaRetido}, {"kContexto", &sqlContexto}, {"kAdiantamentoNotas", kAdiantamentoNotas},
               {"kGravaValores", kGravaValores});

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
        if (!E.isZero())
            throw platform::Exception(QStringLiteral("Operação não permitida! O Valor do Adiantamento (") +
                                      valor(AC + AI) + QStringLiteral(") mais o Valor das Despesas (") + valor(E) +
                                      QStringLiteral(") é maior que o Valor Bruto do Acerto (") + valor(V) +
                                      QStringLiteral(")") + kAjuste.toString());
        throw platform::Exception(QStringLiteral("Operação não permitida! O Valor do Adiantamento (") + valor(AC + AI) +
                                  QStringLiteral(") é maior que o Valor Bruto do Acerto (") + valor(V) +
                                  QStringLiteral(")") + kAjuste.toString());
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

} // namespace desconto_acerto
