/*
 * Checks, numbers, generates and deletes the invoices tied to a cattle settlement, and links
 * producer invoices to it, with the SQL held in constants at the top and the rules in free
 * functions below. Storing takes three steps in one transaction: VerificaGravacao locks the
 * settlement and refuses or passes the invoice, the caller writes the row, and GeraNota numbers it
 * if needed and calls the database functions that work from its id. Exclui takes the same
 * settlement lock and undoes this in reverse dependency order. No state is kept between calls, so
 * the caller's transaction is what holds the steps together.
 */
#include "NotasAcerto.h"

#include "U_FuncoesTexto.h"
#include "U_GeraNotaEntrada.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using platform::Currency;
using platform::Id;
using platform::db::Database;

namespace notas_acerto {

namespace {

// The settlement under its row lock, with what the storing rules weigh against: the gross value,
// the returned animals' value, the highlighted Funrural, the other live invoices (their sum and
// count, this row left out) and whether a rancher invoice exists.
constexpr platform::TextConstant kLeAcerto = uR"SQL(SELECT /*PRG# 3331*/ coalesce(a.valor_bruto, 0) AS valor_bruto,
       coalesce(zorva_pec.pkg_acerto__valor_devolucao_acerto(a.id_acerto), 0) AS valor_devolucao,
       CASE WHEN coalesce(p.destaca_funrural_nota, 0) = 2 AND v.quantidade > 0 THEN coalesce(a.valor_funrural, 0)
            ELSE 0 END AS funrural_destacado,
       o.outras, o.quantidade AS qtde_outras,
       EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal j
                WHERE j.id_acerto = a.id_acerto AND j.tipo_nota = 'J'
                  AND j.id_acerto_nota_fiscal <> :ID_ACERTO_NOTA_FISCAL) AS tem_terceiro
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = oc.codigo_empresa
 CROSS JOIN LATERAL (SELECT count(*) AS quantidade
                       FROM zorva_pec.acerto_nota_fiscal anf
                       JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                       JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
                      WHERE anf.id_acerto = a.id_acerto
                        AND nf.situacao NOT IN ('C', 'G')) v
 CROSS JOIN LATERAL (SELECT sum(anf.valor) AS outras, count(*) AS quantidade
                       FROM zorva_pec.acerto_nota_fiscal anf
                       JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                       JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
                      WHERE anf.id_acerto = a.id_acerto
                        AND anf.id_acerto_nota_fiscal <> :ID_ACERTO_NOTA_FISCAL
                        AND nf.situacao NOT IN ('C', 'G')) o
 WHERE a.id_acerto = :ID_ACERTO
   FOR UPDATE OF a)SQL";

// The taxpayer number of the property, the rancher or its entity, and the state's SEFAZ code.
constexpr platform::TextConstant kEmitente = uR"SQL(SELECT /*PRG# 3331*/ es.codigo_orgao_sefaz,
       coalesce(nullif(btrim(pr.cnpj_propriedade), ''),
                nullif(btrim(CASE WHEN coalesce(pe.utiliza_cnpj_sefaz, 0) = 0 THEN pe.cpf_cnpj ELSE pe.cnpj END), ''),
                zorva.so_numero(en.cpf_cnpj)) AS documento
  FROM zorva_pec.acerto a
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  LEFT JOIN zorva_fin.cep ce ON ce.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
  LEFT JOIN zorva_mat.estado es ON es.uf = ci.uf
  LEFT JOIN zorva_ven.entidade en ON en.id_entidade = pr.id_entidade
  LEFT JOIN zorva_pec.pecuarista pe ON pe.id_entidade = en.id_entidade
 WHERE a.id_acerto = :ID_ACERTO)SQL";

// All three conditions sit in the query, so an unknown category, an inactive one and one not meant
// for complements look alike to the caller: no row. The refusal text therefore names more than one
// possible cause.
constexpr platform::TextConstant kCategoriaComplemento = uR"SQL(SELECT /*PRG# 3331*/ 1
  FROM zorva_mat.categoria_nota_entrada c
 WHERE c.sequencial_categoria_entrada = :CATEGORIA
   AND c.nota_complemento = 1
   AND c.ativa = 1)SQL";

// The company drives the query and its parameters are joined on the left, so a company without a
// parameters row still gets a number, with null species and series.
constexpr platform::TextConstant kNumeroProposto = uR"SQL(SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__numero_nf_proposto(
         :CODIGO_EMPRESA, :UTILIZA_NFE, :TIPO_AMBIENTE) AS numero,
       v.especie_materia_prima, v.serie_materia_prima
  FROM zorva_fis.empresa e
  LEFT JOIN zorva_ven.parametros v ON v.codigo_empresa = e.codigo_empresa
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";

// A null switch or environment reads as 0, which is also what Numeracao holds by default, so a
// company without a parameters row and one with null columns give the same result.
constexpr platform::TextConstant kNumeracao = uR"SQL(SELECT /*PRG# 3331*/ coalesce(v.utiliza_nfe, 0) AS utiliza_nfe,
       coalesce(v.identificacao_ambiente_nfe, 0) AS tipo_ambiente
  FROM zorva_ven.parametros v
 WHERE v.codigo_empresa = :CODIGO_EMPRESA)SQL";

// Both ids must match: a row that belongs to another settlement yields no kind at all, and
// GeraNota then takes no number for it.
constexpr platform::TextConstant kTipoNota = uR"SQL(SELECT /*PRG# 3331*/ tipo_nota
  FROM zorva_pec.acerto_nota_fiscal
 WHERE id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL
   AND id_acerto = :ID_ACERTO)SQL";

// Number, series and species are replaced together because the three come from one numbering
// result. Whatever the row held in them before is lost.
constexpr platform::TextConstant kNumeraPropria = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto_nota_fiscal
   SET numero_nota = :NUMERO_NOTA, serie = :SERIE, especie = :ESPECIE
 WHERE id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL)SQL";

// The work is done by a database function that receives only the two ids, so the invoice row must
// already be written, with its final number, when this runs.
constexpr platform::TextConstant kGeraNota =
    uR"SQL(SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__gera_acerto_nota_fiscal(:P_ID_ACERTO, :P_ID_ACERTO_NOTA_FISCAL))SQL";

constexpr platform::TextConstant kRateioFunrural =
    uR"SQL(SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__rateio_funrural_tributacao(:P_ID_ACERTO))SQL";

// The invoice to delete, under the settlement's lock: its kind, its NF-e situation and whether a
// live complement or own invoice of the settlement remains.
constexpr platform::TextConstant kLeNotaExcluir = uR"SQL(SELECT /*PRG# 3331*/ anf.tipo_nota, nf.situacao,
       anf.sequencial_nota_entrada,
       EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal c
                 JOIN zorva_mat.nota_entrada cne ON cne.sequencial_nota_entrada = c.sequencial_nota_entrada
                 JOIN zorva_nfe.nota_fiscal cnf ON cnf.id_nota_fiscal = cne.id_nota_fiscal
                WHERE c.id_acerto = anf.id_acerto AND c.tipo_nota IN ('C', 'P')
                  AND cnf.situacao NOT IN ('C', 'G')) AS tem_complemento
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
  LEFT JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
  LEFT JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
 WHERE a.id_acerto = :ID_ACERTO
   AND anf.id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL
   FOR UPDATE OF a, anf)SQL";

// The function finds the generated invoice through the settlement invoice row, so it has to run
// before kExcluiLinha removes that row.
constexpr platform::TextConstant kExcluiNotaGerada =
    uR"SQL(SELECT /*PRG# 3331*/ zorva_pec.pkg_acerto__exclui_nota_gerada(:ID_ACERTO_NOTA_FISCAL))SQL";

constexpr platform::TextConstant kExcluiLinha = uR"SQL(DELETE /*PRG# 3331*/ FROM zorva_pec.acerto_nota_fiscal
 WHERE id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL)SQL";

// Used as an existence test only; the selected constant carries no meaning.
constexpr platform::TextConstant kExisteTitulo = uR"SQL(SELECT /*PRG# 3331*/ 1 FROM zorva_fin.titulo_pagar
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

// The payment lines tied to the invoice's payable titles, then the titles, in one statement.
constexpr platform::TextConstant kExcluiTitulos = uR"SQL(WITH linhas AS (
  DELETE /*PRG# 3331*/ FROM zorva_pec.acerto_forma_pagamento f
   USING zorva_fin.titulo_pagar t
   WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
     AND f.sequencial_titulo_pagar = t.sequencial_titulo_pagar
  RETURNING f.id_acerto_forma_pagamento)
DELETE FROM zorva_fin.titulo_pagar
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND (SELECT count(*) FROM linhas) >= 0)SQL";

// The filter must stay the same as the one in kVincula, otherwise the previous links handed back
// would not describe the rows the update changes. A producer invoice id of 0 switches the last
// condition off and takes every invoice of the order and property. The row locks keep the links as
// read until the update runs.
constexpr platform::TextConstant kNotasParaVincular = uR"SQL(SELECT /*PRG# 3331*/ id_nota_fiscal_produtor, id_acerto
  FROM zorva_pec.nota_fiscal_produtor
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND id_propriedade_rural = :ID_PROPRIEDADE_RURAL
   AND (:ID_NOTA_FISCAL_PRODUTOR = 0 OR id_nota_fiscal_produtor = :ID_NOTA_FISCAL_PRODUTOR)
   FOR UPDATE)SQL";

// Overwrites whatever link each row had, including one to another settlement, which is why
// kNotasParaVincular reads the old links first.
constexpr platform::TextConstant kVincula = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.nota_fiscal_produtor
   SET id_acerto = :ID_ACERTO
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND id_propriedade_rural = :ID_PROPRIEDADE_RURAL
   AND (:ID_NOTA_FISCAL_PRODUTOR = 0 OR id_nota_fiscal_produtor = :ID_NOTA_FISCAL_PRODUTOR))SQL";

// The settlement id in the condition protects a later link: if the producer invoice has since been
// linked to another settlement, no row matches and that link stays.
constexpr platform::TextConstant kDesvincula = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.nota_fiscal_produtor
   SET id_acerto = NULL
 WHERE id_nota_fiscal_produtor = :ID_NOTA_FISCAL_PRODUTOR
   AND id_acerto = :ID_ACERTO)SQL";

// Wraps an id for the named parameter lists, which take QVariant values.
QVariant id(Id v)
{
    return QVariant::fromValue(v);
}

// Halves go to the even cent: 10.125 becomes 10.12 and 10.135 becomes 10.14. Both sides of the
// ceiling comparison pass through here, so fractions below a cent cannot decide it.
Currency redonda(Currency v)
{
    return v.rounded(2, platform::Rounding::HalfEven);
}

// Null, blank and the text "0" all mean no choice was made, with surrounding spaces ignored. Only
// the exact text "0" counts as zero, so a value such as "00" goes on to the category lookup.
bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString().trimmed() == QLatin1String("0");
}

// Builds a refusal shown in the warning box; without a field name no control takes the focus.
Recusa atencao(const QString &texto, const QString &campo = {})
{
    return {texto, Caixa::Atencao, campo};
}

// Qt returns 0 for text that is not a number, so a caller that must tell a real 0 from a failure
// has to pass ok.
int inteiro(const QString &texto, bool *ok = nullptr)
{
    return texto.trimmed().toInt(ok);
}

} // namespace

// The constant is local to this unit, so this function is the way for other code to get the
// statement's text.
QString SqlLeAcerto()
{
    return kLeAcerto;
}

// Lists each SQL constant above under its own name. A statement added above has to be entered here
// as well to be part of the list.
ZORVA_SQL_UNIT({"kLeAcerto", kLeAcerto}, {"kEmitente", kEmitente}, {"kCategoriaComplemento", kCategoriaComplemento},
               {"kNumeroProposto", kNumeroProposto}, {"kNumeracao", kNumeracao}, {"kTipoNota", kTipoNota},
               {"kNumeraPropria", kNumeraPropria}, {"kGeraNota", kGeraNota}, {"kRateioFunrural", kRateioFunrural},
               {"kLeNotaExcluir", kLeNotaExcluir}, {"kExcluiNotaGerada", kExcluiNotaGerada},
               {"kExcluiLinha", kExcluiLinha}, {"kExisteTitulo", kExisteTitulo}, {"kExcluiTitulos", kExcluiTitulos},
               {"kNotasParaVincular", kNotasParaVincular}, {"kVincula", kVincula}, {"kDesvincula", kDesvincula});

// Left joins keep the settlement's row even when the property has no postal code, city or rancher,
// so a taxpayer number can come back without a state code. If no row is found, the document is
// fourteen zeros and the state code stays 0.
Emitente EmitenteEsperado(Database &db, Id idAcerto)
{
    Emitente e;
    if (const platform::db::Row r = platform::db::selectRow(db, kEmitente, {{"ID_ACERTO", id(idAcerto)}})) {
        e.codigoUF = r[QStringLiteral("CODIGO_ORGAO_SEFAZ")].asInteger();
        // Only the entity's number is reduced to digits by the query; the property's and the
        // rancher's arrive as stored, so punctuation has to go before the padding counts
        // characters.
        e.documento = SomenteNumeros(r[QStringLiteral("DOCUMENTO")].asString());
    }
    // An 11-digit CPF gets three leading zeros, so 12345678901 becomes 00012345678901 and can be
    // compared with the 14-character field of the access key. A number that is already longer is
    // not cut.
    e.documento = e.documento.rightJustified(14, QLatin1Char('0'));
    return e;
}

// Rules run in a fixed order and the first one broken is returned, so the clerk sees one message
// at a time. The invoice's own id is left out of the sums, which lets an invoice being edited be
// weighed with its new value instead of being counted twice.
std::optional<Recusa> VerificaGravacao(Database &db, const Nota &n, const ValidaChave &valida)
{
    const platform::db::Row a = platform::db::selectRow(
        db, kLeAcerto, {{"ID_ACERTO", id(n.idAcerto)}, {"ID_ACERTO_NOTA_FISCAL", id(n.idAcertoNotaFiscal)}});
    // The settlement is joined to its purchase order, so one without an order also ends here.
    if (!a)
        return atencao(QStringLiteral("Acerto não localizado, verifique!"));
    const bool complementoOuPropria = n.tipo == QLatin1String("C") || n.tipo == QLatin1String("P");
    // 1. The ceiling of a complement or own invoice, and the rancher invoice before it.
    if (complementoOuPropria) {
        // Without other live invoices the sum is null and there is nothing to add up, so the
        // ceiling is only weighed when the count is above zero.
        if (a[QStringLiteral("QTDE_OUTRAS")].asInteger() > 0) {
            // With a gross value of 10000.00, returns of 200.00 and highlighted Funrural of
            // 150.00, the ceiling is 10350.00. If the other invoices add up to 9000.00, a new one
            // of 1350.00 reaches the ceiling exactly and passes, while 1350.01 is refused.
            const Currency total = redonda(n.valor + a[QStringLiteral("OUTRAS")].asCurrency());
            const Currency teto = redonda(a[QStringLiteral("VALOR_BRUTO")].asCurrency() +
                                          a[QStringLiteral("VALOR_DEVOLUCAO")].asCurrency() +
                                          a[QStringLiteral("FUNRURAL_DESTACADO")].asCurrency());
            if (teto < total)
                return atencao(QStringLiteral("Atenção! Não existe valor para ser gerado Nota de Complemento ou Nota "
                                              "Própria! A somatória dos valores das notas lançadas já atingiu o valor "
                                              "bruto do acerto!"),
                               QStringLiteral("VALOR"));
        }
        // Tested after the ceiling, so an invoice that breaks both rules gets the ceiling message.
        if (!a[QStringLiteral("TEM_TERCEIRO")].asBoolean())
            return atencao(QStringLiteral("Atenção! Não é possível lançar uma Nota de Complemento ou Nota Própria sem "
                                          "antes cadastrar uma Nota de Terceiro! "));
    }
    // 2. A rancher invoice comes from a producer invoice.
    if (n.tipo == QLatin1String("J") && n.notaProdutor == 0)
        return atencao(QStringLiteral("Nota Fiscal do Produtor não informada!"), QStringLiteral("NUMERO_NOTA"));
    // 3 to 7. The fields every invoice holds.
    if (n.tipo.trimmed().isEmpty())
        return Recusa{QStringLiteral("Informar se a nota fiscal é PJ/NFe ou Nota Complementar !"), Caixa::Aviso,
                      QStringLiteral("TIPO_NOTA")};
    // This applies to kind "P" too, although GeraNota may replace its number later: the dialog's
    // proposal must already be filled in.
    if (n.numero == 0)
        return Recusa{QStringLiteral("Informar o número da Nota Fiscal!"), Caixa::Aviso, QStringLiteral("NUMERO_NOTA")};
    if (n.especie.trimmed().isEmpty())
        return Recusa{QStringLiteral("Informar a Espécie da Nota Fiscal!"), Caixa::Aviso, QStringLiteral("ESPECIE")};
    if (n.serie.trimmed().isEmpty())
        return Recusa{QStringLiteral("Informar a Série da Nota Fiscal!"), Caixa::Aviso, QStringLiteral("SERIE")};
    if (n.valor.isZero())
        return Recusa{QStringLiteral("Informar o valor total da Nota Fiscal!"), Caixa::Aviso, QStringLiteral("VALOR")};
    // 9. The access key of a rancher or complement NF-e carries the property's or the rancher's number.
    if ((n.tipo == QLatin1String("C") || n.tipo == QLatin1String("J")) && n.especie.trimmed() == QLatin1String("NFe")) {
        const QString chave = n.chave.trimmed();
        if (chave.isEmpty())
            return Recusa{QStringLiteral("A chave de acesso deve ser informada quando nota for complementar ou "
                                         "terceiro e espécie for NFe! "),
                          Caixa::Informacao, QStringLiteral("CHAVE_ACESSO")};
        const Emitente e = EmitenteEsperado(db, n.idAcerto);
        // In the NF-e access key the issuer's number follows two digits of state and four of year
        // and month, hence 14 characters from offset 6. A key too short to hold the whole field
        // gives a shorter piece and is refused here, before the fuller check.
        if (chave.mid(6, 14) != e.documento)
            return Recusa{QStringLiteral("O CNPJ: ") + chave.mid(6, 14) +
                              QStringLiteral(" informado na chave de acesso diverge do CNPJ/CPF cadastrado na "
                                             "Propriedade rural ou Entidade: ") +
                              e.documento + QStringLiteral(" !"),
                          Caixa::Erro, QStringLiteral("CHAVE_ACESSO")};
        // A series that is not a number is passed as -1, because the plain conversion result of 0
        // would pass for a genuine series 0.
        bool serieNumerica = false;
        const int serie = inteiro(n.serie, &serieNumerica);
        const QString falha =
            valida ? valida(chave, e.codigoUF, e.documento, n.numero, serieNumerica ? serie : -1, n.emissao)
                   : QString();
        if (!falha.trimmed().isEmpty())
            return Recusa{falha, Caixa::Erro, QStringLiteral("CHAVE_ACESSO")};
    }
    // 10. A complement invoice has an active complement category.
    if (n.tipo == QLatin1String("C")) {
        // Tested before the lookup so that a missing category and an unsuitable one get different
        // messages.
        if (vazio(n.categoriaComplemento))
            return Recusa{QStringLiteral("Operação não permitida! Para o Tipo de Nota \"Terceiro Complemento\" é "
                                         "obrigatório informar a Categoria Entrada. Por favor verifique."),
                          Caixa::Aviso, QStringLiteral("CATEGORIA_COMPLEMENTO")};
        if (!platform::db::rowExists(db, kCategoriaComplemento, {{"CATEGORIA", n.categoriaComplemento}}))
            return Recusa{
                QStringLiteral("Atenção! Categoria não localizada. Verifique se a categoria está ativa e se é "
                               "uma categoria de complemento!"),
                Caixa::Aviso, QStringLiteral("CATEGORIA_COMPLEMENTO")};
    }
    return std::nullopt;
}

// The company id is set before the read, so it is kept even when the company has no parameters;
// switch and environment are then 0.
Numeracao LeNumeracao(Database &db, Id codigoEmpresa)
{
    Numeracao n;
    n.codigoEmpresa = codigoEmpresa;
    if (const platform::db::Row r = platform::db::selectRow(db, kNumeracao, {{"CODIGO_EMPRESA", id(codigoEmpresa)}})) {
        n.utilizaNfe = r[QStringLiteral("UTILIZA_NFE")].asInteger();
        n.tipoAmbiente = r[QStringLiteral("TIPO_AMBIENTE")].asInteger();
    }
    return n;
}

// For a company that is not found, the number stays 0 and species and series stay empty, values
// VerificaGravacao refuses if they are stored unchanged. The number can be taken by someone else
// before the storing, so GeraNota asks for it again.
NumeroProposto ProponNumero(Database &db, const Numeracao &n)
{
    NumeroProposto p;
    if (const platform::db::Row r = platform::db::selectRow(db, kNumeroProposto,
                                                            {{"CODIGO_EMPRESA", id(n.codigoEmpresa)},
                                                             {"UTILIZA_NFE", n.utilizaNfe},
                                                             {"TIPO_AMBIENTE", n.tipoAmbiente}})) {
        p.numero = r[QStringLiteral("NUMERO")].value().toLongLong();
        p.especie = r[QStringLiteral("ESPECIE_MATERIA_PRIMA")].asString();
        p.serie = r[QStringLiteral("SERIE_MATERIA_PRIMA")].asString();
    }
    return p;
}

// The kind is read from the stored row rather than taken from the caller. The result is -1
// whenever no number was assigned here: for any kind other than "P", and for a "P" row without
// numbering data, which keeps the number it was written with.
qint64 GeraNota(Database &db, Id idAcerto, Id idAcertoNotaFiscal, const std::optional<Numeracao> &numeracaoPropria)
{
    const QString tipo =
        platform::db::selectValue(db, kTipoNota,
                                  {{"ID_ACERTO", id(idAcerto)}, {"ID_ACERTO_NOTA_FISCAL", id(idAcertoNotaFiscal)}})
            .toString();
    qint64 numero = -1;
    if (tipo == QLatin1String("P") && numeracaoPropria) {
        // Taken here, in the storing transaction: a proposal another clerk took meanwhile becomes the
        // next free number, and a rolled-back storing gives it back.
        const gera_nota_entrada::TNotaEntrada t = gera_nota_entrada::proximoNumeroNotaEntradaEspecieSerie(
            db, {numeracaoPropria->codigoEmpresa, numeracaoPropria->utilizaNfe, numeracaoPropria->tipoAmbiente});
        numero = t.numero_nota;
        // Written before the generating call below, which gets only ids and so depends on the row
        // for number, series and species. A numbering result without a species falls back to
        // "NFe".
        platform::db::executeSql(db, kNumeraPropria,
                                 {{"NUMERO_NOTA", numero},
                                  {"SERIE", t.serie},
                                  {"ESPECIE", t.especie.isEmpty() ? QStringLiteral("NFe") : t.especie},
                                  {"ID_ACERTO_NOTA_FISCAL", id(idAcertoNotaFiscal)}});
    }
    // The select is run for its effect; the value it returns is not used.
    platform::db::selectValue(db, kGeraNota,
                              {{"P_ID_ACERTO", id(idAcerto)}, {"P_ID_ACERTO_NOTA_FISCAL", id(idAcertoNotaFiscal)}});
    // Comes last so that the entry invoice just generated already exists when the Funrural is
    // spread over the settlement.
    platform::db::selectValue(db, kRateioFunrural, {{"P_ID_ACERTO", id(idAcerto)}});
    return numero;
}

bool ExisteTituloNotaEntrada(Database &db, Id sequencialNotaEntrada)
{
    return platform::db::rowExists(db, kExisteTitulo, {{"SEQUENCIAL_NOTA_ENTRADA", id(sequencialNotaEntrada)}});
}

// Payment lines and titles go in a single statement. The count in its last condition is true for
// any number of lines, even none; it makes the title deletion depend on the deletion of the
// payment lines, so the two stay tied together.
void ExcluiTitulosNotaEntrada(Database &db, Id sequencialNotaEntrada)
{
    platform::db::executeSql(db, kExcluiTitulos, {{"SEQUENCIAL_NOTA_ENTRADA", id(sequencialNotaEntrada)}});
}

// All refusals come before the first deletion, so a refused call changes nothing. The lock on the
// settlement is the one VerificaGravacao takes, so an invoice cannot pass its check there while
// this transaction is deleting another.
std::variant<Excluida, Recusa> Exclui(Database &db, Id idAcerto, Id idAcertoNotaFiscal)
{
    const platform::db::Row r = platform::db::selectRow(
        db, kLeNotaExcluir, {{"ID_ACERTO", id(idAcerto)}, {"ID_ACERTO_NOTA_FISCAL", id(idAcertoNotaFiscal)}});
    // Gone already (another clerk deleted it): nothing to do.
    if (!r)
        return Excluida{};
    const QString tipo = r[QStringLiteral("TIPO_NOTA")].asString();
    // Empty when the row has no entry invoice or NF-e yet, since those are joined on the left.
    // Such a row passes the two situation tests below and can be deleted.
    const QString situacao = r[QStringLiteral("SITUACAO")].asString();
    // The settlement's own invoice goes with the settlement or with its last lot.
    if (tipo == QLatin1String("F"))
        return Recusa{QStringLiteral("Atenção! Operação não permitida, a Nota de Entrada do próprio acerto é excluída "
                                     "com o acerto ou com o seu último lote!"),
                      Caixa::Aviso,
                      {}};
    if (situacao == QLatin1String("A"))
        return Recusa{
            QStringLiteral("Atenção! Operação não permitida a Nota Fiscal está Autorizada!"), Caixa::Aviso, {}};
    if (situacao == QLatin1String("C"))
        return Recusa{
            QStringLiteral("Atenção! Operação não permitida a Nota Fiscal está Cancelada!"), Caixa::Aviso, {}};
    // Mirrors the storing rule: complements and own invoices need a rancher invoice first, so it
    // can only leave once no live one remains. Those in situation "C" or "G" do not hold it back.
    if (tipo == QLatin1String("J") && r[QStringLiteral("TEM_COMPLEMENTO")].asBoolean())
        return atencao(QStringLiteral(
            "Atenção! Operação não permitida, primeiro exclua as Notas Terceiro Complemento ou Própria!"));
    // Kept before the deletions, because the row carrying this number is gone by the time the
    // result is built.
    const Id nota =
        r[QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")].isNull() ? 0 : r[QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")].asId();
    // Titles are found through the entry invoice's number, so they are removed while that invoice
    // still exists.
    if (nota != 0 && ExisteTituloNotaEntrada(db, nota))
        ExcluiTitulosNotaEntrada(db, nota);
    // Must precede the deletion of the row, as the function knows the invoice only by the row's
    // id.
    platform::db::selectValue(db, kExcluiNotaGerada, {{"ID_ACERTO_NOTA_FISCAL", id(idAcertoNotaFiscal)}});
    platform::db::executeSql(db, kExcluiLinha, {{"ID_ACERTO_NOTA_FISCAL", id(idAcertoNotaFiscal)}});
    // Carries 0 when there was no entry invoice, the same result as for a row already deleted.
    return Excluida{nota};
}

// Suppose invoice 71 has no link and 72 is linked to settlement 15. Called with producer invoice 0
// and settlement 40, this links both to 40 and returns 71 with null and 72 with 15, which is
// enough for a caller to put the old links back. An empty list means nothing matched.
QList<Vinculo> VinculaNotaProdutor(Database &db, Id idPropriedade, Id notaProdutor, Id idAcerto, Id idOrdem)
{
    QList<Vinculo> anteriores;
    auto notas = platform::db::selectRows(db, kNotasParaVincular,
                                          {{"ID_ORDEM_COMPRA_GADO", id(idOrdem)},
                                           {"ID_PROPRIEDADE_RURAL", id(idPropriedade)},
                                           {"ID_NOTA_FISCAL_PRODUTOR", id(notaProdutor)}});
    // The old links have to be collected before the update below overwrites them.
    for (platform::db::RecordWalk w(*notas); w.next();)
        anteriores.append({notas->fieldByName(QStringLiteral("ID_NOTA_FISCAL_PRODUTOR")).value(),
                           notas->fieldByName(QStringLiteral("ID_ACERTO")).value()});
    platform::db::executeSql(db, kVincula,
                             {{"ID_ACERTO", id(idAcerto)},
                              {"ID_ORDEM_COMPRA_GADO", id(idOrdem)},
                              {"ID_PROPRIEDADE_RURAL", id(idPropriedade)},
                              {"ID_NOTA_FISCAL_PRODUTOR", id(notaProdutor)}});
    return anteriores;
}

// Clears the link to null and does not restore the earlier one that VinculaNotaProdutor returned.
// If the producer invoice is not linked to this settlement, nothing changes.
void DesvinculaNotaProdutor(Database &db, Id notaProdutor, Id idAcerto)
{
    platform::db::executeSql(db, kDesvincula,
                             {{"ID_NOTA_FISCAL_PRODUTOR", id(notaProdutor)}, {"ID_ACERTO", id(idAcerto)}});
}

} // namespace notas_acerto
