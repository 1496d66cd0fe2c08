/*
 * Writes the entry invoice of a settlement: decides its series, species and numbering, computes
 * its header amounts, inserts or updates it and its items, and deletes it. For a new invoice the
 * parameters read by LeParametrosNumeracao feed RegraNumero, and CriaNotaEntrada then inserts the
 * header, the settlement's link and the items. When the rule leaves the number pending, the
 * invoice is stored without one and NumeraNota fills it in later, so a caller of CriaNotaEntrada
 * has to look at the returned pendente. Changes to an existing invoice go through
 * AtualizaNotaEntrada, which keeps its number. No function here starts, commits or rolls back a
 * transaction, so that is left to the caller.
 */
#include "U_GeraNotaEntrada.h"

#include "ErrosPostagem.h"
#include "NotasEntrada.h"
#include "core/DateTime.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;
using platform::db::Query;

namespace gera_nota_entrada {

namespace {

// What the numbering rules read of the configuration, the company and the entry category.
constexpr platform::TextConstant kParametrosNumeracao = uR"SQL(SELECT /*PRG# 3321*/
       (SELECT c.calculo_faturamento FROM zorva.config_zorva c LIMIT 1) AS calculo_faturamento,
       coalesce(v.controla_numeracao_nota, 0) AS controla_numeracao_nota,
       v.serie_materia_prima, v.especie_materia_prima, p.serie,
       (SELECT coalesce(ce.contabilizar, 0) FROM zorva_mat.categoria_nota_entrada ce
         WHERE ce.sequencial_categoria_entrada = CAST(:CATEGORIA AS numeric)) AS contabilizar
  FROM zorva_fis.empresa e
  LEFT JOIN zorva_ven.parametros v ON v.codigo_empresa = e.codigo_empresa
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = e.codigo_empresa
 WHERE e.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";

// Only fetches a number and writes it nowhere. kNumeraNota calls the same database function but
// also stores the result in the invoice, so the two are not interchangeable.
constexpr platform::TextConstant kProximoNumeroNF = uR"SQL(SELECT /*PRG# 3321*/ zorva_pec.pkg_acerto__proximo_numero_nf(
         CAST(:CODIGO_EMPRESA AS numeric), CAST(:UTILIZA_NFE AS numeric), CAST(:TIPO_AMBIENTE AS numeric)) AS numero_nota)SQL";

// The invoice with its electronic-document record, not yet emitted (situation 'D'), the
// settlement's link and its invoice row of kind "F", in one statement; the invoice's key comes
// from its sequence here. Its number when the rule gives it without the numbering (the key when
// :NUMERO_PELO_SEQUENCIAL is 1), else none until NumeraNota.
constexpr platform::TextConstant kInsereNota = uR"SQL(WITH s AS (SELECT nextval('zorva_mat.sq_nota_entrada') AS seq),
nf AS (
  INSERT INTO zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao, emitente, sequencial_nota, usuario_criacao,
                                     data_criacao)
  SELECT nextval('zorva_nfe.sq_nota_fiscal'), 'D', 1, 0, s.seq, session_user, localtimestamp(0) FROM s
  RETURNING id_nota_fiscal),
nota AS (
  INSERT INTO /*PRG# 3321*/ zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_fornecedor, codigo_empresa,
    nota_entrada, serie, especie, data_emissao, data_entrada, despesas_acessorias, valor_total, descontos,
    total_produtos, senha, nota_saida, origem, conferida, base_icms, aliquota_icms, valor_icms, isentos_icms,
    outras_icms, base_ipi, aliquota_ipi, valor_ipi, outras_ipi, frete, situacao, tipo_frete, forma_pgto_sefaz,
    desc_meio_pagamento_sefaz, sequencial_categoria_entrada, data_livro, id_propriedade_rural, codigo_indice, uf,
    id_nota_fiscal)
  SELECT s.seq, :FORNECEDOR, :EMPRESA, CASE WHEN CAST(:NUMERO_PELO_SEQUENCIAL AS integer) = 1 THEN s.seq END,
         :SERIE, :ESPECIE, CAST(:EMISSAO AS date), CAST(:ENTRADA AS date), :DESPESAS, :TOTAL, :DESCONTOS,
         coalesce(:PRODUTOS, 0), nextval('zorva_mat.sq_senha_nota'), 0, 'F', 'N', 0, coalesce(:ALIQUOTA_ICMS, 0),
         coalesce(:VALOR_ICMS, 0), 0, 0, 0, 0, 0, 0, 0, 'F', :TIPO_FRETE, :FORMA_PGTO, :DESC_PGTO, :CATEGORIA,
         CAST(:EMISSAO AS date), :PROPRIEDADE, :INDICE,
         -- the state of the postal code of the property, written only under METODO_C and METODO_F
         (SELECT ci.uf FROM zorva_pec.propriedade_rural pr
            JOIN zorva_fin.cep ce ON ce.cep = pr.cep JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
           WHERE pr.id_propriedade_rural = :PROPRIEDADE
             AND (SELECT cz.calculo_faturamento FROM zorva.config_zorva cz LIMIT 1) IN ('METODO_C', 'METODO_F')),
         nf.id_nota_fiscal
    FROM s, nf
  RETURNING sequencial_nota_entrada, nota_entrada, serie, especie, valor_total, data_emissao, data_entrada),
vinculo AS (
  UPDATE /*PRG# 3321*/ zorva_pec.acerto a SET sequencial_nota_entrada = nota.sequencial_nota_entrada
    FROM nota
   WHERE a.id_acerto = CAST(:ID_ACERTO AS numeric)
  RETURNING a.id_acerto),
linha AS (
  INSERT INTO zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, numero_nota, serie, especie,
    valor, data_emissao, data_entrada, sequencial_nota_entrada)
  SELECT nextval('zorva_pec.sq_acerto_nota_fiscal'), vinculo.id_acerto, 'F', nota.nota_entrada, nota.serie,
         nota.especie, nota.valor_total, nota.data_emissao, nota.data_entrada, nota.sequencial_nota_entrada
    FROM vinculo, nota
  RETURNING id_acerto)
SELECT nota.sequencial_nota_entrada, (SELECT count(*) FROM linha) AS vinculados FROM nota)SQL";

// The number of a new invoice taken and written into it and into its row of kind "F".
constexpr platform::TextConstant kNumeraNota = uR"SQL(WITH n AS (
  SELECT zorva_pec.pkg_acerto__proximo_numero_nf(CAST(:CODIGO_EMPRESA AS numeric), CAST(:UTILIZA_NFE AS numeric),
                                                 CAST(:TIPO_AMBIENTE AS numeric)) AS numero),
nota AS (
  UPDATE /*PRG# 3321*/ zorva_mat.nota_entrada SET nota_entrada = n.numero
    FROM n
   WHERE sequencial_nota_entrada = CAST(:SEQ AS numeric)
  RETURNING sequencial_nota_entrada),
linha AS (
  UPDATE zorva_pec.acerto_nota_fiscal f SET numero_nota = n.numero
    FROM n
   WHERE f.sequencial_nota_entrada = CAST(:SEQ AS numeric) AND f.tipo_nota = 'F')
SELECT n.numero FROM n)SQL";

// Number, series, species, dates and the ICMS rate keep the values they were inserted with. A null
// total, product total or ICMS value is stored as 0, while expenses and discounts are written as
// given.
constexpr platform::TextConstant kAtualizaCabecalho = uR"SQL(UPDATE /*PRG# 3321*/ zorva_mat.nota_entrada
   SET codigo_fornecedor = :FORNECEDOR, despesas_acessorias = :DESPESAS, valor_total = coalesce(:TOTAL, 0),
       total_produtos = coalesce(:PRODUTOS, 0), valor_icms = coalesce(:VALOR_ICMS, 0), descontos = :DESCONTOS
 WHERE sequencial_nota_entrada = CAST(:SEQ AS numeric))SQL";

constexpr platform::TextConstant kDesfazIrrfCsll =
    u"SELECT /*PRG# 3321*/ zorva_mat.pkg_tributacao_entrada__desfaz_calculo_irrf_csll(CAST(:SEQ AS numeric))";
constexpr platform::TextConstant kCalculaOutrosImpostos =
    u"SELECT /*PRG# 3321*/ zorva_mat.pkg_tributacao_entrada__calcula_outros_impostos(CAST(:SEQ AS numeric))";
constexpr platform::TextConstant kExcluiNota = uR"SQL(SELECT /*PRG# 3321*/ zorva_pec.pkg_acerto__exclui_nota_acerto(
         CAST(:NOTA AS numeric), CAST(:COMPLEMENTO AS numeric), CAST(:ORDEM AS numeric)))SQL";

} // namespace

// Each SQL constant of the unit is listed here under its own name; a new one has to be added to be
// registered with the others.
ZORVA_SQL_UNIT({"kParametrosNumeracao", kParametrosNumeracao}, {"kProximoNumeroNF", kProximoNumeroNF},
               {"kInsereNota", kInsereNota}, {"kNumeraNota", kNumeraNota}, {"kAtualizaCabecalho", kAtualizaCabecalho},
               {"kDesfazIrrfCsll", kDesfazIrrfCsll}, {"kCalculaOutrosImpostos", kCalculaOutrosImpostos},
               {"kExcluiNota", kExcluiNota});

// The parameter tables are left joined, so a company without rows in them still returns a row,
// with null series and species. Only an unknown company returns none, and the caller then gets the
// defaults of ParametrosNumeracao rather than an error. For an unknown category CONTABILIZAR is
// null, because the coalesce sits inside the subselect and has no row to act on.
ParametrosNumeracao LeParametrosNumeracao(Database &db, Id codigoEmpresa, Id categoriaEntrada)
{
    using namespace platform::db;
    ParametrosNumeracao p;
    const Row r = selectRow(
        db, kParametrosNumeracao,
        {{"CODIGO_EMPRESA", QVariant::fromValue(codigoEmpresa)}, {"CATEGORIA", QVariant::fromValue(categoriaEntrada)}});
    if (!r)
        return p;
    p.metodoC = r[QStringLiteral("CALCULO_FATURAMENTO")].asString() == QLatin1String("METODO_C");
    p.controlaNumeracao = r[QStringLiteral("CONTROLA_NUMERACAO_NOTA")].asInteger();
    p.contabilizar = r[QStringLiteral("CONTABILIZAR")].asInteger();
    p.serieMateriaPrima = r[QStringLiteral("SERIE_MATERIA_PRIMA")].asString();
    p.especieMateriaPrima = r[QStringLiteral("ESPECIE_MATERIA_PRIMA")].asString();
    p.serieGado = r[QStringLiteral("SERIE")].asString();
    return p;
}

// A null result comes back as 0, the same value RegraNumero uses for a number not yet taken.
qint64 ProximoNumeroNF(Database &db, const AmbienteNota &a)
{
    return platform::db::selectValue(db, kProximoNumeroNF,
                                     {{"CODIGO_EMPRESA", QVariant::fromValue(a.codigoEmpresa)},
                                      {"UTILIZA_NFE", a.utilizaNfe},
                                      {"TIPO_AMBIENTE", a.tipoAmbiente}})
        .toLongLong();
}

// Pure decision without database access: the first matching rule wins and fixes series, species
// and whether a number still has to be fetched. With pendente false the number is the invoice's
// own key, passed as sequencialNotaEntrada.
NumeroNota RegraNumero(const AmbienteNota &a, const ParametrosNumeracao &p, qint64 sequencialNotaEntrada)
{
    // An NF-e company whose environment is neither 1 nor 2 sets neither flag, so its rule depends
    // on controlaNumeracao and contabilizar alone.
    const bool nfeHomologacao = a.utilizaNfe == 1 && a.tipoAmbiente == 2;
    const bool nfeProducao = a.utilizaNfe == 1 && a.tipoAmbiente == 1;
    NumeroNota n;
    // Tested first, so METODO_C without NF-e or in homologation keeps the cattle series even when
    // controlaNumeracao and contabilizar are both 1. METODO_C in production falls through to the
    // tests below.
    if (p.metodoC && (a.utilizaNfe == 0 || nfeHomologacao)) {
        n.regra = RegraNumeroNota::MetodoC;
        n.serie = p.serieGado;
        n.especie = QStringLiteral("NF");
        // Series "3" is numbered by the invoice key; another series, an empty one included, waits
        // for a fetched number.
        n.pendente = p.serieGado != QLatin1String("3");
    } else if ((p.controlaNumeracao == 1 || nfeProducao) && p.contabilizar == 1) {
        n.regra = RegraNumeroNota::EspecieSerie;
        n.serie = p.serieMateriaPrima;
        n.especie = p.especieMateriaPrima;
        n.pendente = true;
    } else {
        // Reached also by an NF-e company in production when the category has contabilizar other
        // than 1, since the rule above needs both.
        n.regra = RegraNumeroNota::Sequencial;
        n.serie = p.serieGado;
        n.especie = QStringLiteral("NF");
    }
    // With key 5012, series "3" under METODO_C gives 5012 at once, while series "1" gives 0 and
    // pendente true.
    n.notaEntrada = n.pendente ? 0 : sequencialNotaEntrada;
    return n;
}

// Settles the number in one call, unlike CriaNotaEntrada, which can return it pending. The fetched
// number is only returned, not written to an invoice, so storing it is up to the caller.
NumeroNota NumeroNotaNova(Database &db, const AmbienteNota &a, Id categoriaEntrada, qint64 sequencialNotaEntrada)
{
    NumeroNota n = RegraNumero(a, LeParametrosNumeracao(db, a.codigoEmpresa, categoriaEntrada), sequencialNotaEntrada);
    if (n.pendente) {
        n.notaEntrada = ProximoNumeroNF(db, a);
        n.pendente = false;
    }
    return n;
}

TNotaEntrada proximoNumeroNotaEntradaEspecieSerie(Database &db, const AmbienteNota &a)
{
    TNotaEntrada n;
    n.numero_nota = ProximoNumeroNF(db, a);
    // Category 0 will do here: it only affects contabilizar, which this function does not use.
    const ParametrosNumeracao p = LeParametrosNumeracao(db, a.codigoEmpresa, 0);
    n.serie = p.serieMateriaPrima;
    n.especie = p.especieMateriaPrima;
    return n;
}

// With no bonus and deduzAdiantamento 0, products plus expenses minus discounts equals the total.
// Take gross 1000, Funrural 15, ICMS 20 and freight ICMS 5, with expenses printed and ICMS not
// spread. For destacaFunrural 1 the total is 1000, expenses 25, discounts 15 and products 1000 +
// 15 - 25 = 990. For 2 the total is 1015 and discounts 0, with products still 990. A change to one
// amount has to keep the others in step.
Cabecalho CalculaCabecalho(const DadosCabecalho &d, bool atualizacao)
{
    const bool mostraFunrural = d.destacaFunrural == 1 || d.destacaFunrural == 2;
    // The ICMS counts as an accessory expense only when expenses are printed and it is not already
    // spread over the items (ratearIcms 0); otherwise this is zero and nothing is taken from the
    // products.
    const Currency icmsDespesa =
        d.imprimeDespesas == 1 && d.ratearIcms == 0 ? d.icmsOrigem + d.icmsOrigemFrete : Currency();
    Cabecalho c;
    c.despesasAcessorias = icmsDespesa;
    c.valorTotal = d.valorBruto;
    // One positive bonus is enough for both to be added. They raise the total but not
    // totalProdutos.
    if (d.bonusFidelidade.sign() > 0 || d.bonusQualidade.sign() > 0)
        c.valorTotal += d.bonusFidelidade + d.bonusQualidade;
    if (d.destacaFunrural == 2)
        c.valorTotal += d.valorFunrural;
    // Mode 2 adds the Funrural to the total and so shows no discount. When the advance is deducted
    // there is no discount either, as the products then start from valorLiquido.
    c.descontos = d.deduzAdiantamento == 0 && d.destacaFunrural == 1 ? d.valorFunrural : Currency();
    // The header's ICMS value is the origin ICMS alone; the freight part appears only within the
    // expenses.
    c.valorIcms = d.icmsOrigem;
    if (!atualizacao) {
        // With the advance deducted, a new invoice takes valorLiquido as it stands, without
        // subtracting icmsDespesa.
        c.totalProdutos = d.deduzAdiantamento != 0
                              ? d.valorLiquido
                              : d.valorBruto + (mostraFunrural ? d.valorFunrural : Currency()) - icmsDespesa;
        return c;
    }
    // From here on only updates: the complement's debit leaves both the total and the products. In
    // the example above a debit of 100 turns the total of 1000 into 900.
    c.valorTotal -= d.debitoComplemento;
    // Here icmsDespesa comes off both branches, unlike for a new invoice. Without deduction the
    // example gives 1000 - 100 + 15 - 25 = 890; with it, a net value of 950 gives 950 - 100 - 25 =
    // 825.
    c.totalProdutos = (d.deduzAdiantamento != 0
                           ? d.valorLiquido - d.debitoComplemento
                           : d.valorBruto - d.debitoComplemento + (mostraFunrural ? d.valorFunrural : Currency())) -
                      icmsDespesa;
    return c;
}

// The deletion is done wholly by the database function; its return value is dropped, and a failure
// reaches the caller without an added message.
void ExcluiNota(Database &db, Id notaEntrada, Id notaComplemento, Id idOrdemCompra)
{
    platform::db::selectValue(db, kExcluiNota,
                              {{"NOTA", QVariant::fromValue(notaEntrada)},
                               {"COMPLEMENTO", QVariant::fromValue(notaComplemento)},
                               {"ORDEM", QVariant::fromValue(idOrdemCompra)}});
}

// Order matters: lock, choose the rule, insert the header with its link, check the link, then
// write the items, which need the new key. The parameters in n.numeracao must already be loaded,
// as they are not read here.
NotaCriada CriaNotaEntrada(Database &db, const NovaNota &n)
{
    const QString erroInclusao = QStringLiteral("Problemas ao Incluir a Nota de Entrada (Acerto): \r");
    // The first lock of every road that numbers invoices, before any row of the invoice.
    numeracao_nota_entrada::TravaParaNumerar(db);
    NotaCriada criada;
    // Series and species; whether the number is the invoice's own key.
    criada.numero = RegraNumero(n.ambiente, n.numeracao, 0);
    const Cabecalho &c = n.cabecalho;
    Query q(nullptr, db);
    q.setSql(kInsereNota);
    auto p = [&q](const char *nome) -> platform::db::Param & { return q.paramByName(QString::fromLatin1(nome)); };
    // 1 makes the insert store its own new key as the number; 0 leaves the number null in the
    // invoice and in its row of kind "F".
    p("NUMERO_PELO_SEQUENCIAL").setAsInteger(criada.numero.pendente ? 0 : 1);
    p("FORNECEDOR").setAsInteger(n.codigoFornecedor);
    p("EMPRESA").setAsInteger(n.ambiente.codigoEmpresa);
    p("SERIE").setAsString(criada.numero.serie);
    p("ESPECIE").setAsString(criada.numero.especie);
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
    p("CATEGORIA").setAsInteger(n.categoriaEntrada);
    p("PROPRIEDADE").setAsInteger(n.idPropriedadeRural);
    p("INDICE").setAsInteger(n.codigoIndice);
    p("ID_ACERTO").setAsInteger(n.idAcerto);
    // Opened as a query although it inserts, because the statement ends in a SELECT that returns
    // the new key and the count of linked rows.
    erros_postagem::ComMensagem(erroInclusao, [&] {
        q.open();
        return 0;
    });
    criada.sequencial = q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId();
    // An unknown settlement does not stop the insert: the update matches no row, the count is 0
    // and the invoice already exists at this point. The exception must therefore lead the caller
    // to roll back, or an unlinked invoice remains.
    if (q.fieldByName(QStringLiteral("VINCULADOS")).asInteger() == 0)
        throw platform::DatabaseError(erroInclusao + QStringLiteral("Acerto %1 não encontrado").arg(n.idAcerto));
    // The rule ran with key 0 because the sequence had not been drawn yet, so the number is filled
    // in here to match what the insert stored.
    if (!criada.numero.pendente)
        criada.numero.notaEntrada = criada.sequencial;

    calculo_itens_nota::GravaItensNotaNova(db, criada.sequencial, n.agrupar, n.existeLote, n.itens,
                                           QStringLiteral("Erro ao gerar a Tributação Nota de Entrada: \r"));
    return criada;
}

// Follows CriaNotaEntrada when its result is pendente. The number is taken in a CTE that is
// evaluated once although read three times, so the invoice, its row of kind "F" and the returned
// value agree. It is returned even if no row has this key, so the key must belong to an existing
// invoice.
qint64 NumeraNota(Database &db, const AmbienteNota &a, Id sequencialNotaEntrada)
{
    return platform::db::selectValue(db, kNumeraNota,
                                     {{"CODIGO_EMPRESA", QVariant::fromValue(a.codigoEmpresa)},
                                      {"UTILIZA_NFE", a.utilizaNfe},
                                      {"TIPO_AMBIENTE", a.tipoAmbiente},
                                      {"SEQ", QVariant::fromValue(sequencialNotaEntrada)}})
        .toLongLong();
}

// Stores c as it stands. Only CalculaCabecalho with atualizacao true subtracts debitoComplemento,
// so a header computed for a new invoice would leave that debit in the total.
void AtualizaNotaEntrada(Database &db, Id notaEntrada, Id codigoFornecedor, const Cabecalho &c, int agrupar,
                         const calculo_itens_nota::Entrada &itens)
{
    erros_postagem::ComMensagem(QStringLiteral("Erro ao atualizar Nota Entrada: \r"), [&] {
        return platform::db::executeSql(db, kAtualizaCabecalho,
                                        {{"FORNECEDOR", QVariant::fromValue(codigoFornecedor)},
                                         {"DESPESAS", platform::toVariant(c.despesasAcessorias)},
                                         {"TOTAL", platform::toVariant(c.valorTotal)},
                                         {"PRODUTOS", platform::toVariant(c.totalProdutos)},
                                         {"VALOR_ICMS", platform::toVariant(c.valorIcms)},
                                         {"DESCONTOS", platform::toVariant(c.descontos)},
                                         {"SEQ", QVariant::fromValue(notaEntrada)}});
    });
    // Runs between the header update and the rewriting of the items, and outside ComMensagem, so
    // its errors carry no added message.
    platform::db::selectValue(db, kDesfazIrrfCsll, {{"SEQ", QVariant::fromValue(notaEntrada)}});
    calculo_itens_nota::GravaItensNotaExistente(
        db, notaEntrada, agrupar, itens, QStringLiteral("Erro ao gerar a Tributação Faturamento da Nota Entrada: \r"));
}

// Neither CriaNotaEntrada nor AtualizaNotaEntrada calls this; the caller runs it as a separate
// step on an invoice that already has its key.
void CalculaOutrosImpostos(Database &db, Id notaEntrada)
{
    platform::db::selectValue(db, kCalculaOutrosImpostos, {{"SEQ", QVariant::fromValue(notaEntrada)}});
}

} // namespace gera_nota_entrada
