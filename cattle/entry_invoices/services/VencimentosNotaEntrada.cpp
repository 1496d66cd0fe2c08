#include "VencimentosNotaEntrada.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;

namespace vencimentos_nota_entrada {

namespace {

// The invoice's own titles not paid through a due date of another document, and the titles of
// other documents with the part of them that pays this invoice; only titles whose company and
// local company the user may see.
constexpr platform::TextConstant kVencimentos = uR"SQL(SELECT /*PRG# 3337*/ t.*, e.codigo_especie,
       e.descricao AS descricao_especie_titulo,
       substr(zorva_fin.descricao_titulo(t.sequencial_titulo_pagar), 1, 40) AS descricao_titulo,
       i.mascara, i.descricao AS descricao_indice,
       n.nota_entrada, n.data_emissao AS data_emissao_nota, n.situacao,
       zorva_fin.valor_liquido_pagar(t.sequencial_titulo_pagar) AS valor_liquido,
       CASE WHEN d.digitos = '' THEN NULL
            WHEN length(d.digitos) <= 11
            THEN substr(lpad(d.digitos, 11, '0'), 1, 3) || '.' || substr(lpad(d.digitos, 11, '0'), 4, 3) || '.'
                 || substr(lpad(d.digitos, 11, '0'), 7, 3) || '-' || substr(lpad(d.digitos, 11, '0'), 10, 2)
            ELSE zorva.formata_cnpj(d.digitos) END AS cgc_fornecedor,
       CASE WHEN t.codigo_cliente IS NOT NULL THEN c.razao_social ELSE f.razao_social END AS razao_social_fornecedor,
       CASE WHEN t.codigo_cliente IS NOT NULL THEN c.codigo_cliente
            ELSE f.codigo_fornecedor END AS codigo_cliente_fornecedor,
       f.cidade, f.codigo_banco AS codigo_banco_f, f.codigo_agencia AS codigo_agencia_f,
       f.digito_agencia AS digito_agencia_f, f.conta_corrente AS conta_corrente_f,
       f.digito_conta_corrente AS digito_conta_corrente_f,
       em.razao_social AS razao_social_empresa, lo.razao_social AS razao_social_local,
       b.nome AS nome_banco,
       zorva_fin.data_nota_promissoria(t.data_vencimento) AS "Vencimento NP",
       zorva_fin.data_nota_promissoria(t.data_emissao) AS "Emissão NP",
       to_char(t.data_vencimento, 'DD') AS "Dia",
       rpad(zorva_pec.mes_extenso(t.data_vencimento), 9) || ' de ' || to_char(t.data_vencimento, 'YYYY')
         AS "Mes Ano Vencimento"
  FROM (SELECT tp.*, tp.valor AS valor_titulo
          FROM zorva_fin.titulo_pagar tp
         WHERE tp.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
           AND NOT EXISTS (SELECT FROM zorva_mat.vencimentos_nota v
                            WHERE v.sequencial_titulo_pagar = tp.sequencial_titulo_pagar)
           AND (tp.codigo_empresa = :EMPRESA OR CAST(:EMPRESA AS numeric) = 0)
        UNION ALL
        SELECT tp.*, v.valor_pago AS valor_titulo
          FROM zorva_fin.titulo_pagar tp
          JOIN zorva_mat.vencimentos_nota v ON v.sequencial_titulo_pagar = tp.sequencial_titulo_pagar
         WHERE v.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA) t
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN zorva_fin.indice i ON i.codigo_indice = t.codigo_indice
  LEFT JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = t.sequencial_nota_entrada
  LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
  LEFT JOIN zorva_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN zorva_fis.empresa lo ON lo.codigo_empresa = t.codigo_empresa_local
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = t.codigo_banco
 CROSS JOIN LATERAL (SELECT regexp_replace(coalesce(CASE WHEN t.codigo_cliente IS NOT NULL THEN c.cgc ELSE f.cgc END,
                                                    ''), '[^0-9]', '', 'g') AS digitos) d
 WHERE zorva.permissao_empresa(t.codigo_empresa) = 1
   AND zorva.permissao_empresa(coalesce(t.codigo_empresa_local, t.codigo_empresa)) = 1
 ORDER BY t.data_vencimento, t.sequencial_titulo_pagar)SQL";

constexpr platform::TextConstant kExcluiTitulo = uR"SQL(DELETE /*PRG# 3337*/ FROM zorva_fin.titulo_pagar
 WHERE sequencial_titulo_pagar = :OLD_SEQUENCIAL_TITULO_PAGAR)SQL";

// The stored invoice with its supplier and the number of its next title.
constexpr platform::TextConstant kNota = uR"SQL(SELECT /*PRG# 3337*/ n.sequencial_nota_entrada, n.codigo_empresa,
       n.codigo_fornecedor, f.razao_social, f.cgc, n.data_entrada, coalesce(n.valor_total, 0) AS valor_total,
       n.situacao,
       zorva_fin.complemento_titulo(n.sequencial_nota_entrada,
                                    (SELECT p.complemento_titulo FROM zorva_mat.parametro_materiais p
                                      WHERE p.codigo_empresa = n.codigo_empresa),
                                    coalesce(n.numero_complemento, 0)) AS numero_titulo
  FROM zorva_mat.nota_entrada n
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = n.codigo_fornecedor
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

constexpr platform::TextConstant kPago = uR"SQL(SELECT /*PRG# 3337*/ coalesce(sum(v.valor_pago), 0)
  FROM zorva_mat.vencimentos_nota v
 WHERE v.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND (CAST(:SO_SEM_TRIBUTO AS numeric) = 0
        OR EXISTS (SELECT FROM zorva_fin.titulo_pagar t
                    WHERE t.sequencial_titulo_pagar = v.sequencial_titulo_pagar
                      AND t.sequencial_tributacao_entrada IS NULL)))SQL";

// The lock first, in a statement of its own; the title's link read after it.
constexpr platform::TextConstant kTravaTitulo = uR"SQL(SELECT /*PRG# 3337*/ 1
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   FOR UPDATE)SQL";
constexpr platform::TextConstant kTituloVinculado = uR"SQL(SELECT /*PRG# 3337*/ count(*)
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   AND t.origem IN ('A', 'T')
   AND (t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
        OR EXISTS (SELECT FROM zorva_mat.vencimentos_nota v
                    WHERE v.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                      AND v.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)))SQL";
constexpr platform::TextConstant kDesvinculaTitulo = uR"SQL(UPDATE /*PRG# 3337*/ zorva_fin.titulo_pagar
   SET sequencial_nota_entrada = NULL
 WHERE sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
   AND sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
constexpr platform::TextConstant kExcluiVencimentos = uR"SQL(DELETE /*PRG# 3337*/ FROM zorva_mat.vencimentos_nota
 WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND codigo_fornecedor = :CODIGO_FORNECEDOR
   AND sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

ZORVA_SQL_UNIT({"kVencimentos", kVencimentos}, {"kExcluiTitulo", kExcluiTitulo}, {"kNota", kNota}, {"kPago", kPago},
               {"kTravaTitulo", kTravaTitulo}, {"kTituloVinculado", kTituloVinculado},
               {"kDesvinculaTitulo", kDesvinculaTitulo}, {"kExcluiVencimentos", kExcluiVencimentos});

QVariant id(platform::Id v)
{
    return QVariant::fromValue(qint64(v));
}

} // namespace

QString SqlVencimentos()
{
    return kVencimentos;
}

QString SqlExcluiTitulo()
{
    return kExcluiTitulo;
}

std::variant<Nota, Recusa> LeNota(Database &db, platform::Id sequencialNotaEntrada)
{
    const Row r = selectRow(db, kNota, {{"SEQUENCIAL_NOTA_ENTRADA", id(sequencialNotaEntrada)}});
    Nota n;
    n.sequencial = sequencialNotaEntrada;
    if (r) {
        n.empresa = r[QStringLiteral("CODIGO_EMPRESA")].asInteger();
        n.fornecedor = r[QStringLiteral("CODIGO_FORNECEDOR")].value();
        n.razaoSocialFornecedor = r[QStringLiteral("RAZAO_SOCIAL")].asString();
        n.cgcFornecedor = r[QStringLiteral("CGC")].asString();
        if (!r[QStringLiteral("DATA_ENTRADA")].isNull())
            n.dataEntrada = r[QStringLiteral("DATA_ENTRADA")].asDateTime();
        n.valorTotal = r[QStringLiteral("VALOR_TOTAL")].asCurrency();
        n.situacao = r[QStringLiteral("SITUACAO")].asString();
        n.numeroTitulo = r[QStringLiteral("NUMERO_TITULO")].asString();
    }
    if (n.valorTotal == platform::Currency())
        return Recusa::SemValor;
    if (!n.dataEntrada.isValid())
        return Recusa::SemDataEntrada;
    return n;
}

QString Mensagem(Recusa r)
{
    switch (r) {
    case Recusa::SemValor: return QStringLiteral("É necessário informar o Valor da Nota!");
    case Recusa::SemDataEntrada: return QStringLiteral("A Data Entrada a Nota não pode ser Nulo!");
    }
    return {};
}

platform::Currency Pago(Database &db, platform::Id sequencialNotaEntrada, bool SoSemTributo)
{
    return variantToCurrency(selectValue(
        db, kPago, {{"SEQUENCIAL_NOTA_ENTRADA", id(sequencialNotaEntrada)}, {"SO_SEM_TRIBUTO", SoSemTributo ? 1 : 0}}));
}

bool NotaFechada(const QString &situacao)
{
    return situacao.startsWith(u'C') || situacao.startsWith(u'F') || situacao.startsWith(u'R');
}

std::optional<RecusaDesvinculo> Desvincula(Database &db, const Desvinculo &d)
{
    const QVariant titulo = id(d.sequencialTituloPagar), nota = id(d.sequencialNotaEntrada);
    selectValue(db, kTravaTitulo, {{"SEQUENCIAL_TITULO_PAGAR", titulo}});
    if (selectValue(db, kTituloVinculado, {{"SEQUENCIAL_TITULO_PAGAR", titulo}, {"SEQUENCIAL_NOTA_ENTRADA", nota}})
            .toInt() == 0)
        return RecusaDesvinculo::TituloAlterado;
    executeSql(db, kDesvinculaTitulo, {{"SEQUENCIAL_TITULO_PAGAR", titulo}, {"SEQUENCIAL_NOTA_ENTRADA", nota}});
    executeSql(
        db, kExcluiVencimentos,
        {{"SEQUENCIAL_NOTA_ENTRADA", nota}, {"CODIGO_FORNECEDOR", d.fornecedor}, {"SEQUENCIAL_TITULO_PAGAR", titulo}});
    return std::nullopt;
}

QString Mensagem(RecusaDesvinculo)
{
    return QStringLiteral("O vencimento foi alterado por outro usuário (desvinculado, vinculado a outra nota ou "
                          "com outra origem). Nada foi alterado; a lista foi atualizada.");
}

} // namespace vencimentos_nota_entrada
