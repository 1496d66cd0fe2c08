#include "U_GeraNotaEntrada.h"

#include "core/TextConstant.h"
#include "db/Query.h"

using platform::db::Query;

namespace gera_nota_entrada {

namespace {

constexpr platform::TextConstant kAlias = u"Data_Base";

struct Parametros {
    bool metodoC = false;
    int controlaNumeracao = 0;
    int contabilizar = 0;
    QString serieMateriaPrima, especieMateriaPrima, serieGado;
};

Parametros leParametros(double codigoEmpresa, double categoriaEntrada)
{
    Query q(nullptr, kAlias);
    q.setSql(SqlParametrosNumeracao());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
    q.paramByName(QStringLiteral("CATEGORIA")).setAsFloat(categoriaEntrada);
    q.open();
    Parametros p;
    if (q.isEmpty())
        return p;
    p.metodoC = q.fieldByName(QStringLiteral("CALCULO_FATURAMENTO")).asString() == QLatin1String("METODO_C");
    p.controlaNumeracao = q.fieldByName(QStringLiteral("CONTROLA_NUMERACAO_NOTA")).asInteger();
    p.contabilizar = q.fieldByName(QStringLiteral("CONTABILIZAR")).asInteger();
    p.serieMateriaPrima = q.fieldByName(QStringLiteral("SERIE_MATERIA_PRIMA")).asString();
    p.especieMateriaPrima = q.fieldByName(QStringLiteral("ESPECIE_MATERIA_PRIMA")).asString();
    p.serieGado = q.fieldByName(QStringLiteral("SERIE")).asString();
    return p;
}

} // namespace

QString SqlParametrosNumeracao()
{
    return QStringLiteral(R"SQL(SELECT (SELECT c.calculo_faturamento FROM zorva.config_zorva c LIMIT 1) AS calculo_faturamento,
       coalesce(v.controla_numeracao_nota, 0) AS controla_numeracao_nota,
       v.serie_materia_prima, v.especie_materia_prima, p.serie,
       (SELECT coalesce(ce.contabilizar, 0) FROM zorva_mat.categoria_nota_entrada ce
         WHERE ce.sequencial_categoria_entrada = CAST(:CATEGORIA AS numeric)) AS contabilizar
  FROM zorva_fis.empresa e
  LEFT JOIN zorva_ven.parametros v ON v.codigo_empresa = e.codigo_empresa
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = e.codigo_empresa
 WHERE e.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL");
}

QString SqlProximoNumeroNF()
{
    return QStringLiteral("SELECT zorva_pec.pkg_acerto__proximo_numero_nf(CAST(:CODIGO_EMPRESA AS numeric), "
                          "CAST(:UTILIZA_NFE AS numeric), CAST(:TIPO_AMBIENTE AS numeric)) AS numero_nota");
}

qint64 ProximoNumeroNF(const AmbienteNota &a)
{
    Query q(nullptr, kAlias);
    q.setSql(SqlProximoNumeroNF());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(a.codigoEmpresa);
    q.paramByName(QStringLiteral("UTILIZA_NFE")).setAsInteger(a.utilizaNfe);
    q.paramByName(QStringLiteral("TIPO_AMBIENTE")).setAsInteger(a.tipoAmbiente);
    q.open();
    return q.fieldByName(QStringLiteral("NUMERO_NOTA")).asLargeInt();
}

NumeroNota NumeroNotaNova(const AmbienteNota &a, double categoriaEntrada, qint64 sequencialNotaEntrada)
{
    const Parametros p = leParametros(a.codigoEmpresa, categoriaEntrada);
    const bool nfeHomologacao = a.utilizaNfe == 1 && a.tipoAmbiente == 2;
    const bool nfeProducao = a.utilizaNfe == 1 && a.tipoAmbiente == 1;
    NumeroNota n;
    if (p.metodoC && (a.utilizaNfe == 0 || nfeHomologacao)) {
        n.regra = RegraNumeroNota::MetodoC;
        n.serie = p.serieGado;
        n.especie = QStringLiteral("NF");
        n.notaEntrada = p.serieGado == QLatin1String("3") ? sequencialNotaEntrada : ProximoNumeroNF(a);
    } else if ((p.controlaNumeracao == 1 || nfeProducao) && p.contabilizar == 1) {
        n.regra = RegraNumeroNota::EspecieSerie;
        n.serie = p.serieMateriaPrima;
        n.especie = p.especieMateriaPrima;
        n.notaEntrada = ProximoNumeroNF(a);
    } else {
        n.regra = RegraNumeroNota::Sequencial;
        n.serie = p.serieGado;
        n.especie = QStringLiteral("NF");
        n.notaEntrada = sequencialNotaEntrada;
    }
    return n;
}

Cabecalho CalculaCabecalho(const DadosCabecalho &d, bool atualizacao)
{
    using platform::Currency;
    const bool mostraFunrural = d.destacaFunrural == 1 || d.destacaFunrural == 2;
    const Currency icmsDespesa =
        d.imprimeDespesas == 1 && d.ratearIcms == 0 ? d.icmsOrigem + d.icmsOrigemFrete : Currency();
    Cabecalho c;
    c.despesasAcessorias = icmsDespesa;
    c.valorTotal = d.valorBruto;
    if (d.bonusFidelidade.sign() > 0 || d.bonusQualidade.sign() > 0)
        c.valorTotal += d.bonusFidelidade + d.bonusQualidade;
    if (d.destacaFunrural == 2)
        c.valorTotal += d.valorFunrural;
    c.descontos = d.deduzAdiantamento == 0 && d.destacaFunrural == 1 ? d.valorFunrural : Currency();
    c.valorIcms = d.icmsOrigem;
    if (!atualizacao) {
        c.totalProdutos = d.deduzAdiantamento != 0
                              ? d.valorLiquido
                              : d.valorBruto + (mostraFunrural ? d.valorFunrural : Currency()) - icmsDespesa;
        return c;
    }
    c.valorTotal -= d.debitoComplemento;
    c.totalProdutos = (d.deduzAdiantamento != 0
                           ? d.valorLiquido - d.debitoComplemento
                           : d.valorBruto - d.debitoComplemento + (mostraFunrural ? d.valorFunrural : Currency())) -
                      icmsDespesa;
    return c;
}

void ExcluiNota(double notaEntrada, double notaComplemento, double idOrdemCompra)
{
    Query q(nullptr, kAlias);
    q.setSql(QStringLiteral("SELECT zorva_pec.pkg_acerto__exclui_nota_acerto(:NOTA, :COMPLEMENTO, :ORDEM)"));
    q.paramByName(QStringLiteral("NOTA")).setAsFloat(notaEntrada);
    q.paramByName(QStringLiteral("COMPLEMENTO")).setAsFloat(notaComplemento);
    q.paramByName(QStringLiteral("ORDEM")).setAsFloat(idOrdemCompra);
    q.open();
}

TNotaEntrada proximoNumeroNotaEntradaEspecieSerie(const AmbienteNota &a)
{
    TNotaEntrada n;
    n.numero_nota = ProximoNumeroNF(a);
    const Parametros p = leParametros(a.codigoEmpresa, 0);
    n.serie = p.serieMateriaPrima;
    n.especie = p.especieMateriaPrima;
    return n;
}

} // namespace gera_nota_entrada
