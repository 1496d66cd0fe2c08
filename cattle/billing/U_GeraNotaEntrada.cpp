#include "U_GeraNotaEntrada.h"

#include "NotasEntrada.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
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

int ExecutaComMensagem(Query &q, const QString &mensagem)
{
    try {
        return q.execSQL();
    } catch (const platform::DatabaseError &e) {
        if (mensagem.isEmpty())
            throw;
        throw platform::DatabaseError(mensagem + e.message(), e.sqlState(), e.detail(), e.hint(), e.constraint());
    }
}

namespace {

// The invoice's taxes generated again; a failure carries `mensagem` before the database's own.
void geraTributacao(double notaEntrada, const QString &mensagem)
{
    Query t(nullptr, kAlias);
    t.setSql(QStringLiteral("SELECT zorva_mat.pkg_tributacao_entrada__gera_tributacao_faturamento(:SEQ)"));
    t.paramByName(QStringLiteral("SEQ")).setAsFloat(notaEntrada);
    ExecutaComMensagem(t, mensagem);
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

double CriaNotaEntrada(const NovaNota &n)
{
    const QString erroInclusao = QStringLiteral("Problemas ao Incluir a Nota de Entrada (Acerto): \r");
    // The first lock of every road that numbers invoices, before the number and the invoice's rows.
    numeracao_nota_entrada::TravaParaNumerar(BaseDados());
    const double sequencial = ProximoSequencial(QStringLiteral("zorva_mat.sq_nota_entrada"));
    const NumeroNota numero = NumeroNotaNova(n.ambiente, n.categoriaEntrada, qint64(sequencial));
    const Cabecalho &c = n.cabecalho;

    Query q(nullptr, kAlias);
    // The invoice with its electronic-document record, not yet emitted (situation 'D').
    q.setSql(QStringLiteral(
        "WITH nf AS (INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao, emitente, sequencial_nota, "
        "              usuario_criacao, data_criacao) "
        "            VALUES (nextval('zorva_nfe.sq_nota_fiscal'), 'D', 1, 0, :SEQ, session_user, localtimestamp(0)) "
        "            RETURNING id_nota_fiscal) "
        "INSERT /*PRG# 3321*/ INTO zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_fornecedor, codigo_empresa, "
        "  nota_entrada, serie, especie, data_emissao, data_entrada, despesas_acessorias, valor_total, descontos, "
        "  total_produtos, senha, nota_saida, origem, conferida, base_icms, aliquota_icms, valor_icms, isentos_icms, "
        "  outras_icms, base_ipi, aliquota_ipi, valor_ipi, outras_ipi, frete, situacao, tipo_frete, forma_pgto_sefaz, "
        "  desc_meio_pagamento_sefaz, sequencial_categoria_entrada, data_livro, id_propriedade_rural, codigo_indice, uf, "
        "  id_nota_fiscal) "
        "VALUES (:SEQ, :FORNECEDOR, :EMPRESA, :NUMERO, :SERIE, :ESPECIE, CAST(:EMISSAO AS date), CAST(:ENTRADA AS date), "
        "  :DESPESAS, :TOTAL, :DESCONTOS, coalesce(:PRODUTOS, 0), nextval('zorva_mat.sq_senha_nota'), 0, 'F', 'N', 0, "
        "  coalesce(:ALIQUOTA_ICMS, 0), coalesce(:VALOR_ICMS, 0), 0, 0, 0, 0, 0, 0, 0, 'F', :TIPO_FRETE, :FORMA_PGTO, "
        "  :DESC_PGTO, :CATEGORIA, CAST(:EMISSAO AS date), :PROPRIEDADE, :INDICE, "
        // the state of the property's postal code, written only under METODO_C and METODO_F
        "  (SELECT ci.uf FROM zorva_pec.propriedade_rural pr "
        "     JOIN zorva_fin.cep ce ON ce.cep = pr.cep JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade "
        "    WHERE pr.id_propriedade_rural = :PROPRIEDADE "
        "      AND (SELECT cz.calculo_faturamento FROM zorva.config_zorva cz LIMIT 1) IN ('METODO_C', 'METODO_F')), "
        "  (SELECT id_nota_fiscal FROM nf))"));
    auto p = [&q](const char *nome) -> platform::db::Param & { return q.paramByName(QString::fromLatin1(nome)); };
    p("SEQ").setAsFloat(sequencial);
    p("FORNECEDOR").setAsFloat(n.codigoFornecedor);
    p("EMPRESA").setAsFloat(n.ambiente.codigoEmpresa);
    p("NUMERO").setAsFloat(double(numero.notaEntrada));
    p("SERIE").setAsString(numero.serie);
    p("ESPECIE").setAsString(numero.especie);
    p("EMISSAO").setAsDate(n.dataEmissao);
    p("ENTRADA").setAsDate(n.dataEntrada);
    p("DESPESAS").setAsCurrency(c.despesasAcessorias);
    p("TOTAL").setAsCurrency(c.valorTotal);
    p("DESCONTOS").setAsCurrency(c.descontos);
    p("PRODUTOS").setAsCurrency(c.totalProdutos);
    p("ALIQUOTA_ICMS").setAsCurrency(n.aliquotaIcms);
    p("VALOR_ICMS").setAsCurrency(c.valorIcms);
    p("TIPO_FRETE").setAsString(n.tipoFrete);
    p("FORMA_PGTO").setAsString(n.formaPgtoSefaz);
    p("DESC_PGTO").setAsString(n.descMeioPagamentoSefaz);
    p("CATEGORIA").setAsFloat(n.categoriaEntrada);
    p("PROPRIEDADE").setAsFloat(n.idPropriedadeRural);
    p("INDICE").setAsFloat(n.codigoIndice);
    ExecutaComMensagem(q, erroInclusao);

    // The settlement's link and its invoice row of kind "F", which the settlement list shows.
    Query v(nullptr, kAlias);
    v.setSql(QStringLiteral(
        "WITH vinculo AS (UPDATE /*PRG# 3321*/ zorva_pec.acerto SET sequencial_nota_entrada = :SEQ "
        "                  WHERE id_acerto = :ID_ACERTO RETURNING id_acerto) "
        "INSERT INTO zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, numero_nota, serie, "
        "  especie, valor, data_emissao, data_entrada, sequencial_nota_entrada) "
        "SELECT nextval('zorva_pec.sq_acerto_nota_fiscal'), vinculo.id_acerto, 'F', n.nota_entrada, n.serie, n.especie, "
        "       n.valor_total, n.data_emissao, n.data_entrada, n.sequencial_nota_entrada "
        "  FROM vinculo, zorva_mat.nota_entrada n WHERE n.sequencial_nota_entrada = :SEQ"));
    v.paramByName(QStringLiteral("SEQ")).setAsFloat(sequencial);
    v.paramByName(QStringLiteral("ID_ACERTO")).setAsFloat(n.idAcerto);
    if (ExecutaComMensagem(v, erroInclusao) == 0)
        throw platform::DatabaseError(erroInclusao + QStringLiteral("Acerto %1 não encontrado").arg(n.idAcerto, 0, 'f', 0));

    calculo_itens_nota::GravaItensNotaNova(sequencial, n.agrupar, n.existeLote, n.itens);

    geraTributacao(sequencial, QStringLiteral("Erro ao gerar a Tributação Nota de Entrada: \r"));
    return sequencial;
}

void AtualizaNotaEntrada(double notaEntrada, double codigoFornecedor, const Cabecalho &c, int agrupar,
                         const calculo_itens_nota::Entrada &itens)
{
    Query q(nullptr, kAlias);
    q.setSql(QStringLiteral("UPDATE /*PRG# 3321*/ zorva_mat.nota_entrada SET codigo_fornecedor = :FORNECEDOR, "
                            "  despesas_acessorias = :DESPESAS, valor_total = coalesce(:TOTAL, 0), "
                            "  total_produtos = coalesce(:PRODUTOS, 0), valor_icms = coalesce(:VALOR_ICMS, 0), "
                            "  descontos = :DESCONTOS "
                            "WHERE sequencial_nota_entrada = :SEQ"));
    q.paramByName(QStringLiteral("FORNECEDOR")).setAsFloat(codigoFornecedor);
    q.paramByName(QStringLiteral("DESPESAS")).setAsCurrency(c.despesasAcessorias);
    q.paramByName(QStringLiteral("TOTAL")).setAsCurrency(c.valorTotal);
    q.paramByName(QStringLiteral("PRODUTOS")).setAsCurrency(c.totalProdutos);
    q.paramByName(QStringLiteral("VALOR_ICMS")).setAsCurrency(c.valorIcms);
    q.paramByName(QStringLiteral("DESCONTOS")).setAsCurrency(c.descontos);
    q.paramByName(QStringLiteral("SEQ")).setAsFloat(notaEntrada);
    ExecutaComMensagem(q, QStringLiteral("Erro ao atualizar Nota Entrada: \r"));

    Query d(nullptr, kAlias);
    d.setSql(QStringLiteral("SELECT zorva_mat.pkg_tributacao_entrada__desfaz_calculo_irrf_csll(:SEQ)"));
    d.paramByName(QStringLiteral("SEQ")).setAsFloat(notaEntrada);
    d.open();

    calculo_itens_nota::GravaItensNotaExistente(notaEntrada, agrupar, itens);

    if (notaEntrada <= 0)
        return;
    geraTributacao(notaEntrada, QStringLiteral("Erro ao gerar a Tributação Faturamento da Nota Entrada: \r"));
}

} // namespace gera_nota_entrada
