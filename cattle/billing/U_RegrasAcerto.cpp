/*
 * Holds the rules for saving and paying a cattle settlement and works out the amounts those rules
 * compare. The functions keep no state between calls: a check typically binds an id to one of the
 * SQL constants, runs it on a short-lived Query through abre, somaCurrency or conta, and judges
 * the result. The bool checks that fail tell the user and return a result the caller must test,
 * whereas VerificaGravacaoAcerto throws Abort, having filled fields of the dataset on the way.
 * Amounts are rounded half to even by Redonda and arredonda. GeraDevolucao opens a transaction of
 * its own inside the caller's.
 */
#include "U_RegrasAcerto.h"

#include "Integracoes.h"
#include "LotesAcerto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Application.h"
#include "ui/UiSeam.h"

#include <limits>

#include <cfenv>
#include <cmath>

namespace {
// The unit's statements.
// The legal entity's invoices are its own, their complements and the plant's NF-e ("J", "C", "P");
// the row of kind "F" only links the settlement to the entry invoice of its posting.
constexpr platform::TextConstant kTotalNotasPessoaJuridica =
    u"SELECT /*PRG# 3321*/ SUM(anf.valor) AS total\n"
    u"  FROM zorva_pec.acerto_nota_fiscal anf\n"
    u"  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada\n"
    u"  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal\n"
    u" WHERE anf.id_acerto = :ID_ACERTO\n"
    u"   AND anf.tipo_nota <> 'F'\n"
    u"   AND nf.situacao NOT IN ('C', 'G')";
// Unlike the total above, rows of kind 'F' count here too. The inner joins drop a settlement row
// whose entry invoice has no nota_fiscal.
constexpr platform::TextConstant kNotasVivasAcerto =
    u"SELECT /*PRG# 3321*/ COUNT(*)\n"
    u"  FROM zorva_pec.acerto_nota_fiscal anf\n"
    u"  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada\n"
    u"  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal\n"
    u" WHERE anf.id_acerto = :ID_ACERTO\n"
    u"   AND nf.situacao NOT IN ('C', 'G')";
constexpr platform::TextConstant kVerificaDestacaFunrural =
    u"SELECT /*PRG# 3321*/ COALESCE(p.destaca_funrural, 0) AS destaca_funrural\n"
    u"  FROM zorva_pec.pecuarista p\n"
    u"  JOIN zorva_ven.entidade e ON e.id_entidade = p.id_entidade\n"
    u" WHERE e.codigo_entidade = :CODIGO_ENTIDADE";
constexpr platform::TextConstant kValorOcorrencia =
    u"SELECT /*PRG# 3321*/ o.tipo, COALESCE(o.gera_nota_complemento, 0) AS gera_nota_complemento,\n"
    u"       SUM(oa.valor) AS valor\n"
    u"  FROM zorva_pec.ocorrencia_acerto oa\n"
    u"  JOIN zorva_pec.ocorrencia o ON o.codigo_ocorrencia = oa.codigo_ocorrencia\n"
    u" WHERE oa.id_acerto = :ID_ACERTO\n"
    u" GROUP BY o.tipo, COALESCE(o.gera_nota_complemento, 0)";
constexpr platform::TextConstant kGeraFinanceiroCategoria =
    u"SELECT /*PRG# 3321*/ gera_financeiro\n"
    u"  FROM zorva_pec.parametros_natureza_operacao\n"
    u" WHERE codigo_empresa = :p_codigo_empresa\n"
    u"   AND sequencial_categoria_entrada = :p_sequencial_categoria_entrada";
constexpr platform::TextConstant kContaLotesAcerto =
    u"SELECT /*PRG# 3321*/ COUNT(*) FROM zorva_pec.acerto_lote WHERE id_acerto = :ID_ACERTO";
constexpr platform::TextConstant kValidaValorTitulosPagar = u"SELECT /*PRG# 3321*/ SUM(valor)\n"
                                                            u"  FROM zorva_pec.acerto_forma_pagamento\n"
                                                            u" WHERE id_acerto = :ID_ACERTO\n"
                                                            u"   AND situacao_pagamento = 'C'";
constexpr platform::TextConstant kValidaValorTitulosPagar2 =
    u"SELECT /*PRG# 3321*/ SUM(oa.valor)\n"
    u"  FROM zorva_pec.ocorrencia_acerto oa\n"
    u"  JOIN zorva_pec.ocorrencia o ON o.codigo_ocorrencia = oa.codigo_ocorrencia\n"
    u" WHERE oa.id_acerto = :ID_ACERTO\n"
    u"   AND o.tipo = 'D'";
constexpr platform::TextConstant kValidaValorTitulosPagar3 = u"SELECT /*PRG# 3321*/ SUM(valor_total)\n"
                                                             u"  FROM zorva_pec.acerto_devolucao\n"
                                                             u" WHERE id_acerto = :ID_ACERTO";
// The inner join to the group means a commitment without one gives no row, just like an unknown
// code, and the caller reports both as not configured.
constexpr platform::TextConstant kValidaEmpenhoTransferencia =
    u"SELECT /*PRG# 3321*/ g.tipo\n"
    u"  FROM zorva_ger.empenho e\n"
    u"  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho\n"
    u" WHERE e.codigo_empenho = :CODIGO_EMPENHO";
// A lot counts when the sigsif record of its slaughter date also lists that lot, has a closing
// date and is not in status 'A'; the date alone is not enough.
constexpr platform::TextConstant kDataAbateFechadaSigsif =
    u"SELECT /*PRG# 3321*/ COUNT(*)\n"
    u"  FROM zorva_pec.acerto_lote al\n"
    u"  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al.id_lote_abate\n"
    u"  JOIN zorva_pcp.sigsif_apuracao_abate s ON s.data_abate = l.data\n"
    u"  JOIN zorva_pcp.sigsif_apuracao_abate_lote sl\n"
    u"    ON sl.id_sigsif_apuracao_abate = s.id_sigsif_apuracao_abate\n"
    u"   AND sl.id_lote_abate = l.id_lote_abate\n"
    u" WHERE al.id_acerto = :ID_ACERTO\n"
    u"   AND s.fechamento_data IS NOT NULL\n"
    u"   AND s.situacao <> 'A'";
constexpr platform::TextConstant kVerificaGravacaoAcerto =
    u"SELECT /*PRG# 3321*/ f.codigo_fornecedor\n"
    u"  FROM zorva_mat.fornecedor f\n"
    u"  JOIN zorva_ven.entidade e ON e.id_entidade = f.id_entidade\n"
    u" WHERE e.codigo_entidade = :CODIGO_ENTIDADE";
constexpr platform::TextConstant kVerificaGravacaoAcerto2 = u"SELECT /*PRG# 3321*/ COUNT(*)\n"
                                                            u"  FROM zorva_mat.nota_entrada\n"
                                                            u" WHERE codigo_empresa = :CODIGO_EMPRESA\n"
                                                            u"   AND data_emissao > :DATA_EMISSAO\n"
                                                            u"   AND origem = 'F'\n"
                                                            u"   AND situacao NOT IN ('C', 'R')";
// Lots of the order in status 'C' that no settlement has taken yet; the NOT EXISTS looks at
// acerto_lote as a whole, not at the current settlement.
constexpr platform::TextConstant kVerificaGravacaoAcerto3 =
    u"SELECT /*PRG# 3321*/ COUNT(*)\n"
    u"  FROM zorva_pec.lote_abate l\n"
    u" WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
    u"   AND l.situacao_lote = 'C'\n"
    u"   AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al\n"
    u"                    WHERE al.id_lote_abate = l.id_lote_abate)";
// Header and items are compared exactly, with null taken as 0. A header base of 100.00 over items
// of 60.00 and 39.99 counts as divergent, and so does a header with a value and no items.
constexpr platform::TextConstant kNotasProdutorDivergentes =
    u"SELECT /*PRG# 3321*/ COUNT(*)\n"
    u"  FROM zorva_pec.nota_fiscal_produtor n\n"
    u" WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
    u"   AND (COALESCE(n.base_calculo_icms, 0) <>\n"
    u"          (SELECT COALESCE(SUM(i.base_calculo_icms), 0) FROM zorva_pec.item_nota_fiscal_produtor i\n"
    u"            WHERE i.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor)\n"
    u"     OR COALESCE(n.valor_icms, 0) <>\n"
    u"          (SELECT COALESCE(SUM(i.valor_icms), 0) FROM zorva_pec.item_nota_fiscal_produtor i\n"
    u"            WHERE i.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor))";
constexpr platform::TextConstant kVerificaDescontoAdiantamento =
    u"SELECT /*PRG# 3321*/ SUM(valor) FROM zorva_pec.adiantamento_compra_gado\n"
    u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// Follows the discount from the entry invoice to its settlement and on to the order, so discounts
// made in another settlement of the same order are included.
constexpr platform::TextConstant kVerificaDescontoAdiantamento2 =
    u"SELECT /*PRG# 3321*/ SUM(ane.valor)\n"
    u"  FROM zorva_pec.adiantamento_nota_entrada ane\n"
    u"  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.sequencial_nota_entrada = ane.sequencial_nota_entrada\n"
    u"  JOIN zorva_pec.acerto a ON a.id_acerto = anf.id_acerto\n"
    u" WHERE a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
} // namespace

using platform::Currency;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

constexpr platform::TextConstant kAlias = platform::db::kBaseDaBiblioteca;
constexpr platform::TextConstant kFormatoValor = u"#,###,##0.00";

// The text is set before bind runs, since the parameters bind looks up by name come from it, and
// the query opens with the values in place.
void abre(Query &q, const QString &sql, const std::function<void(Query &)> &bind)
{
    q.setSql(sql);
    bind(q);
    q.open();
}

// Reads the first column of the first row, so a statement passed here must put its amount first. A
// SUM without GROUP BY gives one row even over nothing; the empty branch covers statements that
// can return none.
Currency somaCurrency(const QString &sql, const std::function<void(Query &)> &bind)
{
    Query q(nullptr, kAlias);
    abre(q, sql, bind);
    return q.isEmpty() ? Currency() : q.fields().first()->asCurrency();
}

qint64 conta(const QString &sql, const std::function<void(Query &)> &bind)
{
    Query q(nullptr, kAlias);
    abre(q, sql, bind);
    return q.isEmpty() ? 0 : q.fields().first()->asLargeInt();
}

void aviso(const QString &texto)
{
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
}

void erro(const QString &texto)
{
    ui::messageDlg(texto, ui::MsgType::Error, ui::mbOK);
}

QString valor(Currency c)
{
    return platform::formatCurrency(kFormatoValor, c);
}

int parametroInteiro(platform::Id codigoEmpresa, const QString &coluna)
{
    const QVariant v =
        BuscaValor(QStringLiteral("zorva_pec.parametros"), coluna, QStringLiteral("codigo_empresa"), codigoEmpresa);
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

// For values computed in floating point; an amount already in Currency takes the other overload.
// At two decimals 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375 becomes 37.5, then 38,
// and gives 0.38.
Currency Redonda(double VR, int casas)
{
    // 10^casas in single precision, the product in extended precision, rounded in the
    // processor's mode (to nearest, an exact half to the even neighbour).
    const float escala = std::pow(10.0f, float(casas));
    const long double produto = static_cast<long double>(VR) * static_cast<long double>(escala);
    // nearbyint follows the current rounding mode, so it is forced to nearest for this one call
    // and then put back, leaving the caller's arithmetic as it was.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double inteiro = std::nearbyint(produto);
    std::fesetround(modo);
    // A whole number of units of 10^-casas, taken exactly into an amount.
    if (casas < 0 || casas > Currency::kDecimals || !(std::fabs(inteiro) < 9.0e14L))
        throw platform::Exception(QStringLiteral("Valor fora do intervalo: %1").arg(VR));
    // The cast is valid only after the range test, which is written negated so that NaN, for which
    // the comparison is false, is refused too. If Currency keeps four decimals, 9.0e14 scaled by
    // 10000 is 9.0e18, still under the qint64 limit of about 9.22e18.
    qint64 unidades = static_cast<qint64>(inteiro);
    for (int i = casas; i < Currency::kDecimals; ++i)
        unidades *= 10;
    return Currency::fromUnits(unidades);
}

Currency Redonda(Currency VR, int casas)
{
    return VR.rounded(casas, platform::Rounding::HalfEven);
}

namespace {

qint64 potencia10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// num / den rounded to `casas` decimals, an exact half to the even neighbour, as an amount.
Currency arredonda(__int128 num, __int128 den, int casas)
{
    // The sign moves to the numerator so that the remainder test below can compare with a positive
    // den. den must not be zero.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Integer division cuts toward zero, so q is never past the true value in magnitude, and r
    // carries the sign of num.
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    // Doubling the remainder compares it with half of den without fractions. 25 over 10 gives q 2
    // and an exact half, and 2 is even and stays; 35 over 10 gives 3, which is odd and goes to 4.
    // The step takes its sign from num because q may be 0: -7 over 10 has to become -1.
    if (dobro > den || (dobro == den && q % 2 != 0))
        q += num < 0 ? -1 : 1;
    q *= potencia10(Currency::kDecimals - casas);
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw platform::Exception(QStringLiteral("Valor fora do intervalo"));
    return Currency::fromUnits(qint64(q));
}

} // namespace

Currency PorcentagemDe(Currency porcentagem, Currency base, int casas)
{
    // Both factors are scaled by 10^kDecimals and the percentage divides by 100, hence the
    // exponent 2 * kDecimals + 2, less the casas digits to keep. With four stored decimals, 1.5
    // percent of 1000.00 at two places is 15000 * 10000000 over 10^8, which is 1500, or 15.00.
    return arredonda(__int128(porcentagem.units()) * base.units(),
                     __int128(potencia10(2 * Currency::kDecimals + 2 - casas)), casas);
}

Currency PorcentagemEntre(Currency parte, Currency base, int casas)
{
    // The scales of parte and base cancel, leaving 100 for the percentage and 10^casas for the
    // digits kept. With four stored decimals, 25.00 of 200.00 at two places is 250000 * 100 * 100
    // over 2000000, which is 1250, or 12.50. base is the divisor and must not be zero.
    return arredonda(__int128(parte.units()) * 100 * potencia10(casas), __int128(base.units()), casas);
}

Currency TotalNotasPessoaJuridica(platform::Id p_id_acerto)
{
    const Currency total = somaCurrency(kTotalNotasPessoaJuridica, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(p_id_acerto);
    });
    return total > Currency() ? total : Currency();
}

int NotasVivasAcerto(platform::Id p_id_acerto)
{
    return int(conta(kNotasVivasAcerto,
                     [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(p_id_acerto); }));
}

// The company's setting wins when it is 1 or more and is returned as stored, so a caller may see
// values above 1. Below that the rancher's own flag decides: company 2 with rancher 0 gives 2,
// company 0 with rancher 1 gives 1.
int VerificaDestacaFunrural(platform::Id codigoEmpresa, platform::Id codigoEntidade)
{
    const int destacaNota = parametroInteiro(codigoEmpresa, QStringLiteral("destaca_funrural_nota"));
    if (destacaNota >= 1)
        return destacaNota;
    Query q(nullptr, kAlias);
    abre(q, kVerificaDestacaFunrural,
         [&](Query &q) { q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setAsInteger(codigoEntidade); });
    return q.isEmpty() ? destacaNota : q.fieldByName(QStringLiteral("DESTACA_FUNRURAL")).asInteger();
}

Currency BuscaAliquotaFunrural(platform::Id codigoEmpresa, platform::Id codigoEntidade)
{
    return lotes_acerto::AliquotaFunruralPecuarista(BaseDados(), platform::Id(codigoEmpresa),
                                                    platform::Id(codigoEntidade));
}

Currency ValorOcorrencia(platform::Id ID_Acerto)
{
    Query q(nullptr, kAlias);
    abre(q, kValorOcorrencia, [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(ID_Acerto); });
    Currency credito, debito;
    for (platform::db::RecordWalk w(q); w.next();) {
        const QString tipo = q.fieldByName(QStringLiteral("TIPO")).asString();
        const Currency v = q.fieldByName(QStringLiteral("VALOR")).asCurrency();
        if (tipo == QLatin1String("C") && q.fieldByName(QStringLiteral("GERA_NOTA_COMPLEMENTO")).asInteger() != 1)
            credito += v;
        else if (tipo == QLatin1String("D"))
            debito += v;
    }
    return credito - debito;
}

int GeraFinanceiroCategoria(platform::Id codigoEmpresa, platform::Id categoriaEntrada)
{
    Query q(nullptr, kAlias);
    abre(q, kGeraFinanceiroCategoria, [&](Query &q) {
        q.paramByName(QStringLiteral("p_codigo_empresa")).setAsInteger(codigoEmpresa);
        q.paramByName(QStringLiteral("p_sequencial_categoria_entrada")).setAsInteger(categoriaEntrada);
    });
    // A category with no parameter row counts as one that generates finance, so the title check in
    // ValidaValorTitulosPagar applies to it.
    if (q.isEmpty())
        return 1;
    return q.fieldByName(QStringLiteral("GERA_FINANCEIRO")).asInteger();
}

int ContaLotesAcerto(platform::Id id_acerto)
{
    return int(conta(kContaLotesAcerto,
                     [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto); }));
}

bool ValidaValorTitulosPagar(platform::Id ID_Acerto, bool Alertar, const QString &situacao, platform::Id codigoEmpresa,
                             platform::Id categoriaEntrada, Currency valorLiquido)
{
    if (situacao == QLatin1String("C"))
        return true;
    if (ContaLotesAcerto(ID_Acerto) == 0)
        return true;
    const int geraFinanceiro = GeraFinanceiroCategoria(codigoEmpresa, categoriaEntrada);
    const auto id = [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(ID_Acerto); };
    const Currency titulos = Redonda(somaCurrency(kValidaValorTitulosPagar, id));
    const Currency debitos = Redonda(somaCurrency(kValidaValorTitulosPagar2, id));
    const Currency devolucoes = Redonda(somaCurrency(kValidaValorTitulosPagar3, id));
    const Currency liquido = Redonda(valorLiquido);
    // Being equal is enough: titles of 900.00, debits of 60.00 and returns of 40.00 cover a net
    // value of 1000.00 but not 1000.01. A category whose gera_financeiro is not 1 passes whatever
    // the sums.
    if (Redonda(titulos + debitos + devolucoes) >= liquido || geraFinanceiro != 1)
        return true;
    // Alertar turns the shortfall into a question, and Yes lets the settlement through; without it
    // the user is told and the answer is false.
    if (Alertar)
        return ui::messageBox(
                   QStringLiteral(
                       "O Valor dos Títulos a Pagar está menor que o Valor Total da Nota!\rDeseja continuar?"),
                   QStringLiteral("Atenção"), ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::mrYes;
    aviso(QStringLiteral("O Valor dos Títulos a Pagar está menor que o Valor Total da Nota!"));
    return false;
}

bool ValidaEmpenhoTransferencia(platform::Id CodigoEmpenho)
{
    Query q(nullptr, kAlias);
    abre(q, kValidaEmpenhoTransferencia,
         [&](Query &q) { q.paramByName(QStringLiteral("CODIGO_EMPENHO")).setAsInteger(CodigoEmpenho); });
    if (q.isEmpty()) {
        aviso(QStringLiteral(
            "ATENÇÃO: O Empenho Transferência não Configurado.\rVerique o cadastro de Parâmetro Compra de Gado, Aba Geral."));
        return false;
    }
    if (q.fieldByName(QStringLiteral("TIPO")).asString() != QLatin1String("D")) {
        aviso(QStringLiteral(
            "ATENÇÃO: O Empenho Transferência não pertence a um Grupo do Tipo 'D'espesa.\rVerique o cadastro de Parâmetro Compra de Gado, Aba Geral."));
        return false;
    }
    return true;
}

bool DataAbateFechadaSigsif(platform::Id id_acerto)
{
    return conta(kDataAbateFechadaSigsif,
                 [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto); }) > 0;
}

// Writes into Q_Acerto, so the dataset must already be in insert or edit state. The steps run in
// order and the first failure stops the rest; fields set by earlier steps then keep their new
// values in the record being edited.
void VerificaGravacaoAcerto(Dataset &Q_Acerto, const TGravacaoAcerto &g)
{
    const auto campo = [&](const char *nome) -> platform::db::Field & {
        return Q_Acerto.fieldByName(QString::fromLatin1(nome));
    };
    // Abort carries no text, so a step that stops the save shows its message before calling this;
    // step 4 shows none here.
    const auto para = [] { throw platform::Abort(); };

    // 1. The supplier of a new settlement's rancher.
    if (Q_Acerto.state() == platform::db::DatasetState::Insert) {
        Query q(nullptr, kAlias);
        abre(q, kVerificaGravacaoAcerto, [&](Query &q) {
            q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campo("CODIGO_ENTIDADE").value());
        });
        // A rancher with no supplier record gets 0, not null. This happens on insert alone, so a
        // settlement being changed keeps the supplier it has.
        campo("CODIGO_FORNECEDOR").setValue(q.isEmpty() ? QVariant(0) : q.fields().first()->value());
    }
    // 2, 3. The commitments of cash and instalment purchases.
    for (const char *coluna : {"EMPENHO_A_VISTA", "EMPENHO_A_PRAZO"}) {
        // Only a null setting is refused, and the first one missing ends the save, so with both
        // unset the message names EMPENHO_A_VISTA.
        if (LeConfiguracao(QString::fromLatin1(coluna)).isNull()) {
            erro(QStringLiteral("Por favor parametrize no zorva.config_zorva o campo %1! Processo interrompido.")
                     .arg(coluna));
            para();
        }
    }
    // 4. Settled payable titles.
    if (g.tituloBaixadoAcerto && g.tituloBaixadoAcerto())
        para();
    const bool pessoaJuridica = campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1;
    // 5. The invoice a legal entity typed: only the boxes that are not blank.
    if (pessoaJuridica && g.notaPessoaJuridica) {
        const TNotaPessoaJuridica &n = *g.notaPessoaJuridica;
        // A blank box leaves the field as it was, so clearing a box does not erase a value stored
        // earlier.
        const auto copia = [&](const char *coluna, const QString &texto) {
            if (!texto.trimmed().isEmpty())
                campo(coluna).setValue(texto.trimmed());
        };
        const auto copiaValor = [&](const char *coluna, const QString &texto) {
            if (!texto.trimmed().isEmpty())
                campo(coluna).setAsCurrency(platform::db::variantToCurrency(texto.trimmed()));
        };
        copia("NOTA_ENTRADA", n.numero);
        copia("ESPECIE_NOTA_ENTRADA", n.especie);
        copia("SERIE_NOTA_ENTRADA", n.serie);
        copiaValor("VALOR_TOTAL_NOTA_ENTRADA", n.total);
        copiaValor("VALOR_TOTAL_NOTA_COMPLEMENTO", n.totalComplemento);
        if (n.complemento) {
            copia("NOTA_ENTRADA_COMPLEMENTO", n.numeroComplemento);
            copia("ESPECIE_NOTA_COMPLEMENTO", n.especieComplemento);
            copia("SERIE_NOTA_COMPLEMENTO", n.serieComplemento);
        }
    }
    // 6. Financial treatment of returns.
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() != 0 || g.somaDevolucaoNotaEntrada != 0) {
        // A choice already made is kept and the default fills only a null; in the other branch the
        // field is overwritten with "SD" even if it held something.
        if (campo("DEVOLUCAO_FINANCEIRA").isNull())
            campo("DEVOLUCAO_FINANCEIRA").setValue(g.devolucaoFinanceiraDefault);
    } else {
        campo("DEVOLUCAO_FINANCEIRA").setValue(QStringLiteral("SD"));
    }
    // 7. The entry invoice of a settlement being changed.
    if (g.situacao_acerto == QLatin1String("A") && g.nota_entrada && *g.nota_entrada == 0)
        *g.nota_entrada = campo("SEQUENCIAL_NOTA_ENTRADA").asId();
    // 8. Billing date: no later billed invoice of the company.
    if (DataHoraServidor().date() != g.dataEmissao && !pessoaJuridica) {
        // Reached only for a billing date other than the server's today. An invoice of the same
        // company dated the 12th stops billing on the 10th.
        const qint64 n = conta(kVerificaGravacaoAcerto2, [&](Query &q) {
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(g.codigoEmpresa);
            q.paramByName(QStringLiteral("DATA_EMISSAO")).setAsDate(g.dataEmissao);
        });
        if (n > 0) {
            erro(QStringLiteral("Data de Faturamento não permitida!  Já existem notas emitidas com data superior a ") +
                 g.textoDataEmissao + QStringLiteral("!"));
            para();
        }
    }
    // 9. An advance larger than the gross value.
    const Currency liquido = campo("VALOR_LIQUIDO").asCurrency();
    const Currency adiantamento = campo("VALOR_ADIANTAMENTO").asCurrency();
    const Currency despesas = campo("VALOR_DESPESAS").asCurrency();
    const Currency bruto = campo("VALOR_BRUTO").asCurrency();
    // The three conditions hold together: net not above zero, an advance, and a gross smaller than
    // advance plus expenses. A gross of 840.00 with an advance of 800.00 and expenses of 50.00 is
    // short of 850.00 and goes on to the lot count; a gross of 850.00 would pass.
    if (liquido <= Currency() && adiantamento > Currency() && bruto < adiantamento + despesas) {
        const qint64 lotes = conta(kVerificaGravacaoAcerto3, [&](Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(g.idOrdemCompra);
        });
        // The shortfall is refused only while the order still has lots in status 'C' outside any
        // settlement; with none left the save goes on.
        if (lotes >= 1) {
            QString texto = QStringLiteral("Operação não permitida! O Valor do Adiantamento (") + valor(adiantamento);
            if (despesas != Currency())
                texto += QStringLiteral(") mais o Valor das Despesas (") + valor(despesas);
            texto += QStringLiteral(") é maior que o Valor Bruto do Acerto (") + valor(bruto);
            texto +=
                lotes == 1
                    ? QStringLiteral(")!")
                    : QStringLiteral(
                          ")! Tente deduzir o Adiantamento somente na inclusão dos próximos lotes desta Ordem de Compra! ");
            erro(texto);
            para();
        }
    }
}

bool VerificaTransferencia(platform::Id codigoEmpresa)
{
    // The second button is the default, so pressing Enter by habit answers No.
    if (ui::messageBox(QStringLiteral("Esta Ordem de Compra está marcada como Transferência. Confirma esta Operação?"),
                       QStringLiteral("Atenção"), ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::mrYes)
        return false;
    const QVariant especie = BuscaValor(QStringLiteral("zorva_pec.parametros"), QStringLiteral("especie_transferencia"),
                                        QStringLiteral("codigo_empresa"), codigoEmpresa);
    if (especie.isNull() || especie.toLongLong() == 0) {
        erro(QStringLiteral(
            "ATENÇÃO: Informar a Espécie Transferência no cadastro de Parâmetro Compra de Gado, na aba geral "));
        return false;
    }
    const QVariant empenho = BuscaValor(QStringLiteral("zorva_pec.parametros"), QStringLiteral("empenho_transferencia"),
                                        QStringLiteral("codigo_empresa"), codigoEmpresa);
    // A null code is passed as 0. ValidaEmpenhoTransferencia has shown its own message when it
    // says no, so none is added.
    if (!ValidaEmpenhoTransferencia(empenho.isNull() ? 0 : empenho.toLongLong()))
        return false;
    if (empenho.isNull() || empenho.toLongLong() == 0) {
        erro(QStringLiteral(
            "ATENÇÃO: Informar o Empenho Transferência no cadastro de Parâmetro Compra de Gado, na aba geral "));
        return false;
    }
    return true;
}

bool NotasProdutorDivergentes(platform::Id idOrdemCompra)
{
    return conta(kNotasProdutorDivergentes, [&](Query &q) {
               q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(idOrdemCompra);
           }) > 0;
}

bool VerificaCNPJAtivo(platform::Id idPropriedadeRural, platform::Id idPecuarista, platform::Id)
{
    const cnpj_pecuarista::Situacao s =
        cnpj_pecuarista::Verifica(BaseDados(), platform::Id(idPropriedadeRural), platform::Id(idPecuarista));
    if (s == cnpj_pecuarista::Situacao::Aceito)
        return true;
    aviso(cnpj_pecuarista::Mensagem(s));
    return false;
}

// True lets the caller go on. The question comes up only when the order has an advance, the gross
// is above zero, no settlement has discounted any of it and the company demands the discount; a
// test that fails ends the check with true.
bool VerificaDescontoAdiantamento(platform::Id idOrdemCompra, platform::Id codigoEmpresa, Currency valorBruto,
                                  const std::function<void()> &excluiAcertos, const std::function<void()> &atualiza)
{
    const auto ordem = [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(idOrdemCompra);
    };
    if (somaCurrency(kVerificaDescontoAdiantamento, ordem) <= Currency())
        return true;
    if (valorBruto <= Currency())
        return true;
    if (somaCurrency(kVerificaDescontoAdiantamento2, ordem) > Currency())
        return true;
    if (parametroInteiro(codigoEmpresa, QStringLiteral("obrigatorio_desc_adiantamento")) != 1)
        return true;
    if (ui::messageBox(
            QStringLiteral(
                "ATENÇÃO: Esta Ordem de Compra possui Adiantamento e o(s) Acerto(s) não possui(em). Deseja Cancelar?"),
            QStringLiteral("Atenção"), ui::MB_YESNO | ui::MB_ICONWARNING) == ui::mrYes &&
        excluiAcertos)
        excluiAcertos();
    // Refreshes after either answer, and the result is false both ways; excluiAcertos has run only
    // on Yes. Both callbacks may be empty.
    if (atualiza)
        atualiza();
    return false;
}

void GeraDevolucao(platform::Id id_acerto, platform::Id codigoEmpresa, const std::function<void()> &removeNotas,
                   const devolucao_acerto::Entrada &entrada)
{
    // Works on a copy, so the ids passed as arguments replace whatever entrada held and the
    // caller's structure stays unchanged.
    devolucao_acerto::Entrada e = entrada;
    e.idAcerto = id_acerto;
    e.codigoEmpresa = codigoEmpresa;
    // Both invoices or nothing new (a savepoint inside the caller's action).
    platform::db::Transaction t(BaseDados());
    const devolucao_acerto::Resultado r = devolucao_acerto::Gera(BaseDados(), e);
    // Committed before removeNotas runs, so what that callback does is outside this savepoint. If
    // Gera throws, neither the commit nor the callback is reached.
    t.commit();
    // No return row, or none of value.
    if (r.semDevolucao && removeNotas)
        removeNotas();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT(
    {"kTotalNotasPessoaJuridica", kTotalNotasPessoaJuridica}, {"kNotasVivasAcerto", kNotasVivasAcerto},
    {"kVerificaDestacaFunrural", kVerificaDestacaFunrural}, {"kValorOcorrencia", kValorOcorrencia},
    {"kGeraFinanceiroCategoria", kGeraFinanceiroCategoria}, {"kContaLotesAcerto", kContaLotesAcerto},
    {"kValidaValorTitulosPagar", kValidaValorTitulosPagar}, {"kValidaValorTitulosPagar2", kValidaValorTitulosPagar2},
    {"kValidaValorTitulosPagar3", kValidaValorTitulosPagar3},
    {"kValidaEmpenhoTransferencia", kValidaEmpenhoTransferencia}, {"kDataAbateFechadaSigsif", kDataAbateFechadaSigsif},
    {"kVerificaGravacaoAcerto", kVerificaGravacaoAcerto}, {"kVerificaGravacaoAcerto2", kVerificaGravacaoAcerto2},
    {"kVerificaGravacaoAcerto3", kVerificaGravacaoAcerto3}, {"kNotasProdutorDivergentes", kNotasProdutorDivergentes},
    {"kVerificaDescontoAdiantamento", kVerificaDescontoAdiantamento},
    {"kVerificaDescontoAdiantamento2", kVerificaDescontoAdiantamento2});
