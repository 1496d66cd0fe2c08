/*
 * Reads what a payment receipt prints, along two paths. By payee, LeRecibos gives the receipts,
 * and the payee code found there is the key that LeHistorico, LeFormasPagamento and ValorPago
 * take; Redacao then words the history without touching the database. By title, LeRecibosPorTitulo
 * returns rows with the charges already worked out in SQL. Both paths take the selected titles
 * from zorva.clausula_in under key 0 and the companies from zorva.empresas_permitidas, so these
 * must be filled before the reading starts.
 */
#include "ReciboPagamento.h"

#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

using namespace platform::db;
using platform::Currency;

namespace recibo_pagamento {

namespace {

// The aliases do not match the columns of the same name: FILIAL is street and number, ENDERECO is
// city and postal code. Street "Rua A", number "10", city "X" and code "01000" give "Rua A 10" and
// "X-01000". The coalesces keep one missing part from making the whole text null, though the
// separator stays. FAX takes the telephone when there is no fax number.
constexpr platform::TextConstant kEmpresaReport = uR"SQL(SELECT /*PRG #4047*/ e.razao_social,
       trim(coalesce(e.endereco, '') || ' ' || coalesce(e.numero, '')) AS filial,
       coalesce(e.cidade, '') || '-' || coalesce(e.cep, '') AS endereco, e.cidade,
       coalesce(e.cidade, '') || '/' || coalesce(e.uf, '') AS cidade_uf, coalesce(e.fax, e.telefone) AS fax, e.cgc,
       zorva.formata_documento(e.cgc) AS cgc_formatado, e.inscricao_estadual,
       zorva.formata_rg_inscricao(e.inscricao_estadual) AS inscricao_estadual_formatado
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";
// The firm that paid, as the declaration and the place of the signature name it.
constexpr platform::TextConstant kFirma = uR"SQL(SELECT /*PRG #4047*/ e.razao_social, e.cidade,
       coalesce(e.cidade, '') || '/' || coalesce(e.uf, '') AS cidade_uf, e.endereco, e.numero
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";
// The selected titles of the permitted companies by payee (the customer of a customer's title),
// company and settlement; on layouts C and D only the titles paid on the date.
constexpr platform::TextConstant kRecibo = uR"SQL(SELECT /*PRG #4047*/ r.codigo_fornecedor,
       r.razao_social_fornecedor, r.endereco_fornecedor, r.cidade_fornecedor, r.cgc,
       zorva.data_extenso(coalesce(CAST(:DATA AS timestamp), localtimestamp(0))) AS atual_emissao,
       zorva_fin.pkg_titulo_pagar__concatena_numero_titulo(r.codigo_fornecedor, CAST(:DATA AS timestamp)) AS numero_titulo,
       zorva_fin.pkg_titulo_pagar__concatena_data_emissao(r.codigo_fornecedor, CAST(:DATA AS timestamp)) AS emissao,
       zorva_fin.pkg_titulo_pagar__concatena_data_vencimento(r.codigo_fornecedor, CAST(:DATA AS timestamp))
         AS vencimento,
       zorva_fin.pkg_titulo_pagar__concatena_obs_titulo_recibo(r.codigo_fornecedor, CAST(:DATA AS timestamp))
         AS observacao,
       (SELECT coalesce(sum(x.valor), 0)
          FROM zorva_fin.titulos_do_recibo(r.codigo_fornecedor, CAST(:DATA AS timestamp)) x
         WHERE CAST(:LISTA_VALOR_LIQUIDADO AS text) = 'N' OR x.data_baixa IS NOT NULL) AS valor_titulo,
       r.baixa_liquidada
  FROM (SELECT coalesce(t.codigo_cliente, t.codigo_fornecedor) AS codigo_fornecedor, t.codigo_empresa,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN c.razao_social ELSE f.razao_social END
                 AS razao_social_fornecedor,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN trim(coalesce(c.endereco, '') || ' ' || coalesce(c.numero, ''))
                    ELSE trim(coalesce(f.endereco, '') || ' ' || coalesce(f.numero, '')) END AS endereco_fornecedor,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN c.cidade ELSE f.cidade END AS cidade_fornecedor,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN zorva.formata_documento(c.cgc, c.tipo_pessoa)
                    ELSE zorva.formata_documento(f.cgc, f.tipo_pessoa) END AS cgc,
               CASE WHEN t.data_baixa IS NOT NULL THEN 1 ELSE 0 END AS baixa_liquidada
          FROM zorva_fin.titulo_pagar t
         CROSS JOIN zorva.config_zorva z
          JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
          LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
          LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
         WHERE t.sequencial_titulo_pagar IN (SELECT k.numero FROM zorva.clausula_in k WHERE k.chave = 0)
           AND t.codigo_empresa IN (SELECT p.codigo_empresa FROM zorva.empresas_permitidas p)
           AND (coalesce(z.imprime_recibo_pagar, '') NOT IN ('LAYOUT_C', 'LAYOUT_D')
                OR EXISTS (SELECT 1 FROM zorva_fin.pagamento_titulo pt
                            WHERE pt.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                              AND CAST(pt.data_pagamento AS date) = CAST(:DATA AS date)))) r
 GROUP BY r.codigo_fornecedor, r.codigo_empresa, r.razao_social_fornecedor, r.endereco_fornecedor,
          r.cidade_fornecedor, r.cgc, r.baixa_liquidada
 ORDER BY r.razao_social_fornecedor, r.codigo_fornecedor, r.baixa_liquidada DESC)SQL";
// The payments of a payee's selected titles on a date, of the settlement types that count, with
// the invoice payments; a title's payment of a kind it has more than once (an invoice payment
// always) says its amount.
constexpr platform::TextConstant kHistoricoPagamento = uR"SQL(SELECT /*PRG #4047*/ x.data_pagamento, x.data_baixa,
       x.valor_liquido, sum(x.valor_liquido) OVER () AS total_valor_liquido,
       (SELECT count(*) FROM zorva_fin.pagamento_titulo p2
          JOIN zorva_fin.tipo_baixa b2 ON b2.codigo_tipo_baixa = p2.codigo_tipo_baixa
         WHERE p2.sequencial_titulo_pagar = x.sequencial_titulo_pagar AND b2.pagar = 1 AND b2.tipo IN ('B', 'C', 'D'))
       + (SELECT count(*) FROM zorva_fin.pagamento_fatura f2
            JOIN zorva_fin.tipo_baixa b2 ON b2.codigo_tipo_baixa = f2.codigo_tipo_baixa
           WHERE f2.sequencial_titulo_pagar = x.sequencial_titulo_pagar AND b2.pagar = 1 AND b2.tipo IN ('B', 'C', 'D'))
         AS qtd_baixas,
       x.descricao_base
       || CASE WHEN x.fatura = 1 OR count(*) OVER (PARTITION BY x.sequencial_titulo_pagar, x.fatura) > 1
               THEN ' no valor de ' || coalesce(x.cifra, '') || zorva.formata_moeda_local(x.valor_liquido) ELSE '' END
         AS descricao,
       'Título No. ' || coalesce(x.numero, '') || ': ' AS numero_titulo, x.observacao, x.sequencial_titulo_pagar
  FROM (SELECT 0 AS fatura, p.id_pagamento_titulo AS id, CAST(p.data_pagamento AS date) AS data_pagamento,
               CAST(t.data_baixa AS date) AS data_baixa, coalesce(p.valor_liquido, p.valor) AS valor_liquido,
               CASE WHEN b.codigo_tipo_baixa = 29
                    THEN b.descricao || ' do Banco ' || coalesce(cc.codigo_banco, 0) || ' - ' || coalesce(bc.nome, '')
                    ELSE b.descricao || ' Nº ' || coalesce(nullif(trim(mb.documento), ''), '0') || ' do Banco '
                         || coalesce(cc.codigo_banco, 0) || ' - ' || coalesce(bc.nome, '') END AS descricao_base,
               t.numero_titulo AS numero, p.observacao, t.sequencial_titulo_pagar,
               (SELECT i.cifra FROM zorva_fin.indice i
                 WHERE i.codigo_indice = coalesce(p.moeda_pagamento, t.codigo_indice)) AS cifra
          FROM zorva_fin.titulos_do_recibo(CAST(:CODIGO_FORNECEDOR AS numeric), NULL) t
          JOIN zorva_fin.pagamento_titulo p ON p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
          JOIN zorva_fin.tipo_baixa b ON b.codigo_tipo_baixa = p.codigo_tipo_baixa
          LEFT JOIN zorva_fin.movimento_bancario mb ON mb.id_movimento_bancario = p.id_movimento_bancario
          LEFT JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = mb.sequencial_conta_corrente
          LEFT JOIN zorva_fin.banco bc ON bc.codigo_banco = cc.codigo_banco
         WHERE CAST(p.data_pagamento AS date) = CAST(:DATA AS date)
           AND b.pagar = 1 AND b.tipo IN ('B', 'C', 'D')
        UNION ALL
        SELECT 1, f.id_pagamento_fatura, CAST(f.data_pagamento AS date), CAST(t.data_baixa AS date),
               coalesce(f.valor_liquido, f.valor),
               CASE WHEN b.codigo_tipo_baixa = 29 THEN b.descricao || ' do Banco 0 - '
                    ELSE b.descricao || ' Nº ' || coalesce(t.numero_titulo, '') || ' do Banco 0 - ' END,
               t.numero_titulo, f.observacao, t.sequencial_titulo_pagar,
               (SELECT i.cifra FROM zorva_fin.indice i, zorva.config_zorva c
                 WHERE i.codigo_indice = CASE WHEN t.codigo_indice = c.moeda_estrangeira1 THEN t.codigo_indice
                                              ELSE c.moeda_nacional END)
          FROM zorva_fin.titulos_do_recibo(CAST(:CODIGO_FORNECEDOR AS numeric), NULL) t
          JOIN zorva_fin.pagamento_fatura f ON f.sequencial_titulo_pagar = t.sequencial_titulo_pagar
          JOIN zorva_fin.tipo_baixa b ON b.codigo_tipo_baixa = f.codigo_tipo_baixa
         WHERE CAST(f.data_pagamento AS date) = CAST(:DATA AS date)
           AND b.pagar = 1 AND b.tipo IN ('B', 'C', 'D')) x
 ORDER BY x.data_pagamento, x.sequencial_titulo_pagar, x.fatura, x.id)SQL";
// The payment events of a payee's selected titles: payments, invoice payments, reversals (the
// reversed movement counts, the reversal takes it back) and the value occurrences.
constexpr platform::TextConstant kEventos = uR"SQL(SELECT y.* FROM (
SELECT b.descricao, '(' || coalesce(nullif(trim(mb.tipo_movimento), ''), '0') || ') '
         || coalesce(nullif(trim(mb.documento), ''), '0') AS documento,
       CAST(p.data_pagamento AS date) AS data, coalesce(p.valor_liquido, p.valor) AS valor, p.id_pagamento_titulo AS id
  FROM zorva_fin.titulos_do_recibo(CAST(:CODIGO_FORNECEDOR AS numeric), NULL) t
  JOIN zorva_fin.pagamento_titulo p ON p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
  LEFT JOIN zorva_fin.tipo_baixa b ON b.codigo_tipo_baixa = p.codigo_tipo_baixa
  LEFT JOIN zorva_fin.movimento_bancario mb ON mb.id_movimento_bancario = p.id_movimento_bancario
 WHERE CAST(:LISTA_VALOR_LIQUIDADO AS text) = 'N' OR t.data_baixa IS NOT NULL
UNION ALL
SELECT b.descricao, '(' || coalesce(e.codigo_especie, '0') || ') ' || coalesce(t.numero_titulo, ''),
       CAST(f.data_pagamento AS date), coalesce(f.valor_liquido, f.valor), f.id_pagamento_fatura
  FROM zorva_fin.titulos_do_recibo(CAST(:CODIGO_FORNECEDOR AS numeric), NULL) t
  JOIN zorva_fin.pagamento_fatura f ON f.sequencial_titulo_pagar = t.sequencial_titulo_pagar
  LEFT JOIN zorva_fin.tipo_baixa b ON b.codigo_tipo_baixa = f.codigo_tipo_baixa
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 WHERE CAST(:LISTA_VALOR_LIQUIDADO AS text) = 'N' OR t.data_baixa IS NOT NULL
UNION ALL
SELECT b.descricao, '(' || coalesce(nullif(trim(mb.tipo_movimento), ''), '0') || ') '
         || coalesce(nullif(trim(mb.documento), ''), '0'),
       CAST(r.data AS date), r.sinal * coalesce(et.valor_liquido, et.valor), ep.id_estorno_pagamento
  FROM zorva_fin.titulos_do_recibo(CAST(:CODIGO_FORNECEDOR AS numeric), NULL) t
  JOIN zorva_fin.estorno_pagamento_titulo et ON et.sequencial_titulo_pagar = t.sequencial_titulo_pagar
  JOIN zorva_fin.estorno_pagamento ep ON ep.id_estorno_pagamento = et.id_estorno_pagamento
  CROSS JOIN LATERAL (SELECT 1 AS sinal, ep.id_movimento_estornado AS movimento, m.data_movimento AS data
                        FROM zorva_fin.movimento_bancario m
                       WHERE m.id_movimento_bancario = ep.id_movimento_estornado
                      UNION ALL
                      SELECT -1, ep.id_movimento_gerado, ep.data_estorno) r
  LEFT JOIN zorva_fin.movimento_bancario mb ON mb.id_movimento_bancario = r.movimento
  LEFT JOIN zorva_fin.tipo_baixa b ON b.codigo_tipo_baixa = et.codigo_tipo_baixa
 WHERE CAST(:LISTA_VALOR_LIQUIDADO AS text) = 'N' OR t.data_baixa IS NOT NULL
UNION ALL
SELECT o.descricao, '(OCOR.)', CAST(h.data AS date), zorva.valor_do_texto(h.complemento), h.id_historico_ocorrencia
  FROM zorva_fin.titulos_do_recibo(CAST(:CODIGO_FORNECEDOR AS numeric), NULL) t
  JOIN zorva_fin.historico_ocorrencia h ON h.sequencial_titulo_pagar = t.sequencial_titulo_pagar
  JOIN zorva_fin.ocorrencia_pagar o ON o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
 WHERE o.complemento = 1 AND o.tipo_complemento = 'N' AND o.atualiza_titulo = 1 AND o.campo_modificacao = 'A'
   AND (CAST(:LISTA_VALOR_LIQUIDADO AS text) = 'N' OR t.data_baixa IS NOT NULL)) y)SQL";
// "Através das formas de Pagamento:", by date.
constexpr platform::TextConstant kFormaPagamentoCampos = uR"SQL(SELECT /*PRG #4047*/
       'Tipo: ' || rpad(coalesce(e.descricao, ''), 30) AS tipo, 'Documento: ' || rpad(e.documento, 35) AS documento,
       'Data: ' || to_char(e.data, 'DD/MM/YYYY') AS data, 'Valor : ' || zorva.formata_moeda_local(e.valor) AS valor
  FROM (%1) e
 ORDER BY e.data, e.id)SQL";
// An aggregate without GROUP BY gives one row even when there are no events, and the coalesce
// turns the null sum of that case into 0.
constexpr platform::TextConstant kPagamentoCampos = uR"SQL(SELECT /*PRG #4047*/ coalesce(sum(e.valor), 0) AS valor_pago
  FROM (%1) e)SQL";

// Puts the event query into the outer statement as a subquery. QString::arg looks for a percent
// sign followed by a digit, so a new pattern of that shape in the outer text, in a LIKE for
// instance, could be taken for the placeholder.
QString formaPagamento()
{
    return QString(kFormaPagamentoCampos).arg(QString(kEventos));
}
// Wraps the same event query as the list of payment forms, so that the total and the listed lines
// rest on the same rows. A change to the events reaches both; a filter added to only one of the
// wrappers would make them disagree.
QString pagamento()
{
    return QString(kPagamentoCampos).arg(QString(kEventos));
}

// The per-title receipt: the fine and the discount over the days from the due date to the
// settlement (to now while open, with its fraction) when the title's value is not its net
// amount, the late interest over the whole days past the first due date, the daily discount
// over the whole days left to it.
constexpr platform::TextConstant kReciboLayoutA = uR"SQL(SELECT /*PRG #4047*/ x.valor, x.numero_titulo,
       x.valor_liquido, x.razao_social, x.endereco, x.cidade, x.uf, x.cgc, x.fone, x.codigo_banco, x.agencia, x.conta,
       round(CASE WHEN x.valor <> x.valor_liquido THEN coalesce(x.multa, 0) * x.dias ELSE 0 END
             + CASE WHEN x.dias_original > 0 THEN floor(x.dias_original) * coalesce(x.mora_diaria, 0) ELSE 0 END
             + coalesce(x.valor_juros, 0), 2) AS acrescimos,
       round(CASE WHEN x.valor <> x.valor_liquido THEN coalesce(x.desconto, 0) * x.dias ELSE 0 END
             + coalesce(x.abatimento, 0)
             + CASE WHEN x.dias_original < 0 THEN floor(-x.dias_original) * coalesce(x.desconto_diario, 0) ELSE 0 END, 2)
         AS descontos,
       'Recebemos de ' || upper(x.empresa) AS recebemos_de,
       upper(coalesce(x.cidade_empresa, '')) || ', ' || zorva.data_extenso(x.data_vencimento, true)
         AS data_vencimento_desc
  FROM (SELECT t.valor, t.numero_titulo, t.valor_liquido, t.multa, t.mora_diaria, t.valor_juros, t.desconto,
               t.abatimento, t.desconto_diario, t.data_vencimento,
               extract(epoch FROM coalesce(t.data_baixa, localtimestamp) - t.data_vencimento) / 86400 AS dias,
               extract(epoch FROM localtimestamp - t.data_vencimento_original) / 86400 AS dias_original,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN c.razao_social ELSE f.razao_social END AS razao_social,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN trim(coalesce(c.endereco, '') || ' ' || coalesce(c.numero, ''))
                    ELSE trim(coalesce(f.endereco, '') || ' ' || coalesce(f.numero, '')) END AS endereco,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN c.cidade ELSE f.cidade END AS cidade,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN c.uf ELSE f.uf END AS uf,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN zorva.formata_documento(c.cgc, c.tipo_pessoa)
                    ELSE zorva.formata_documento(f.cgc, f.tipo_pessoa) END AS cgc,
               CASE WHEN t.codigo_cliente IS NOT NULL THEN c.telefone ELSE f.telefone END AS fone,
               CASE WHEN t.codigo_cliente IS NULL THEN CAST(f.codigo_banco AS text) END AS codigo_banco,
               CASE WHEN t.codigo_cliente IS NULL AND f.codigo_agencia IS NOT NULL
                    THEN f.codigo_agencia || coalesce('-' || nullif(trim(f.digito_agencia), ''), '') END AS agencia,
               CASE WHEN t.codigo_cliente IS NULL AND f.conta_corrente IS NOT NULL
                    THEN f.conta_corrente || coalesce('-' || nullif(trim(f.digito_conta_corrente), ''), '') END AS conta,
               e.razao_social AS empresa, e.cidade AS cidade_empresa
          FROM zorva_fin.v_titulo_pagar t
          JOIN zorva_fis.empresa e ON e.codigo_empresa = t.codigo_empresa
          LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
          LEFT JOIN zorva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
         WHERE t.sequencial_titulo_pagar IN (SELECT k.numero FROM zorva.clausula_in k WHERE k.chave = 0)
           AND t.codigo_empresa IN (SELECT p.codigo_empresa FROM zorva.empresas_permitidas p)) x
 ORDER BY x.numero_titulo)SQL";
// The latest payment date of the title.
constexpr platform::TextConstant kUltimoPagamento = uR"SQL(SELECT /*PRG #4047*/ max(x.data)
  FROM (SELECT CAST(p.data_pagamento AS date) AS data
          FROM zorva_fin.pagamento_titulo p
          JOIN zorva_fin.tipo_baixa b ON b.codigo_tipo_baixa = p.codigo_tipo_baixa
         WHERE p.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR AND b.pagar = 1 AND b.tipo IN ('B', 'C', 'D')
        UNION ALL
        SELECT CAST(f.data_pagamento AS date)
          FROM zorva_fin.pagamento_fatura f
          JOIN zorva_fin.tipo_baixa b ON b.codigo_tipo_baixa = f.codigo_tipo_baixa
         WHERE f.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR AND b.pagar = 1 AND b.tipo IN ('B', 'C', 'D')) x)SQL";

// The two composed statements are given as the functions that the readers themselves call, so the
// registered text and the executed text have one source. kEventos has no entry of its own because
// it is registered inside both of them.
ZORVA_SQL_UNIT({"kEmpresaReport", kEmpresaReport}, {"kFirma", kFirma}, {"kRecibo", kRecibo},
               {"kHistoricoPagamento", kHistoricoPagamento}, {"kFormaPagamento", &formaPagamento},
               {"kPagamento", &pagamento}, {"kReciboLayoutA", kReciboLayoutA}, {"kUltimoPagamento", kUltimoPagamento});

// Turns an SQL null into an empty string before asString is reached, so the readers below need no
// null test of their own for text columns.
QString texto(const Field &f)
{
    return f.isNull() ? QString() : f.asString();
}

// Without a date the result is an invalid QVariant, which stands for a null :DATA. The receipt
// statement provides for that: its coalesce then writes out the current date. On layouts C and D,
// however, a null date equals no payment date, so no title is selected.
QVariant data(const std::optional<QDate> &d)
{
    return d ? QVariant(*d) : QVariant();
}

} // namespace

// Surrounding blanks and letter case do not matter: " layout_b " gives B. A has no test of its
// own; it is the answer for an empty setting and for a text not listed here, so a new layout needs
// its own branch or it will be taken for A.
Layout LayoutDaConfiguracao(const QString &imprimeReciboPagar)
{
    const QString s = imprimeReciboPagar.trimmed().toUpper();
    if (s == QLatin1String("LAYOUT_B"))
        return Layout::B;
    if (s == QLatin1String("LAYOUT_C"))
        return Layout::C;
    if (s == QLatin1String("LAYOUT_D"))
        return Layout::D;
    if (s == QLatin1String("LAYOUT_E"))
        return Layout::E;
    if (s == QLatin1String("LAYOUT_F"))
        return Layout::F;
    return Layout::A;
}

// Fills one Empresa from two statements with the same key. The first gives the address, fax and
// registration numbers, the second the firm's name and its city with the state. A company that is
// not found leaves the fields at their defaults and raises no error here, so the caller gets an
// Empresa with empty texts.
Empresa LeEmpresa(Database &db, const QVariant &codigoEmpresa)
{
    Empresa e;
    if (const Row r = selectRow(db, kEmpresaReport, {{"CODIGO_EMPRESA", codigoEmpresa}})) {
        e.filial = texto(r["FILIAL"]);
        e.endereco = texto(r["ENDERECO"]);
        e.cidade = texto(r["CIDADE"]);
        e.fax = texto(r["FAX"]);
        e.cgc = texto(r["CGC"]);
        e.cgcFormatado = texto(r["CGC_FORMATADO"]);
        e.inscricaoEstadual = texto(r["INSCRICAO_ESTADUAL"]);
        e.inscricaoEstadualFormatada = texto(r["INSCRICAO_ESTADUAL_FORMATADO"]);
    }
    // This block is independent of the one above: it runs even when the first statement found no
    // row, and it writes only fields that the first did not set.
    if (const Row r = selectRow(db, kFirma, {{"CODIGO_EMPRESA", codigoEmpresa}})) {
        e.razaoSocial = texto(r["RAZAO_SOCIAL"]);
        e.cidadeUf = texto(r["CIDADE_UF"]);
    }
    return e;
}

// Accepts a day from the start of 1970 up to 3650 days after `hoje`, both ends included: 3650 days
// ahead passes, 3651 gives none. The current day is a parameter, so the function reads no clock
// and the caller decides which day counts as today.
std::optional<QDate> DataDoRecibo(const QDate &data, const QDate &hoje)
{
    if (!data.isValid() || data < QDate(1970, 1, 1) || data > hoje.addDays(3650))
        return std::nullopt;
    return data;
}

// A row stands for a payee, a company and a settlement state, so a payee with settled and open
// titles in one company gives two receipts, the settled one first. The amount and the joined title
// texts are worked out from the payee and the date alone. Both receipts of that payee therefore
// carry the same amount, and adding up valorTitulo over the list would count it twice.
QList<Recibo> LeRecibos(Database &db, const std::optional<QDate> &dia, const QString &lista)
{
    QList<Recibo> out;
    // `lista` decides which titles enter the amount, not which receipts appear. With one settled
    // title of 100 and one open title of 50, "N" gives 150 and another value gives 100. A payee
    // with only open titles still gets a receipt in the second case, with the amount 0.
    const std::unique_ptr<Query> q = selectRows(db, kRecibo, {{"DATA", data(dia)}, {"LISTA_VALOR_LIQUIDADO", lista}});
    for (q->first(); !q->eof(); q->next()) {
        Recibo r;
        // This is the customer's code when the title has a customer, otherwise the supplier's. The
        // other readers by payee expect this same code in their CODIGO_FORNECEDOR parameter.
        r.codigoFornecedor = q->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asLargeInt();
        r.razaoSocial = texto(q->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")));
        r.endereco = texto(q->fieldByName(QStringLiteral("ENDERECO_FORNECEDOR")));
        r.cidade = texto(q->fieldByName(QStringLiteral("CIDADE_FORNECEDOR")));
        r.cgc = texto(q->fieldByName(QStringLiteral("CGC")));
        r.atualEmissao = texto(q->fieldByName(QStringLiteral("ATUAL_EMISSAO")));
        r.numeroTitulo = texto(q->fieldByName(QStringLiteral("NUMERO_TITULO")));
        r.emissao = texto(q->fieldByName(QStringLiteral("EMISSAO")));
        r.vencimento = texto(q->fieldByName(QStringLiteral("VENCIMENTO")));
        r.observacao = texto(q->fieldByName(QStringLiteral("OBSERVACAO")));
        r.valorTitulo = q->fieldByName(QStringLiteral("VALOR_TITULO")).asCurrency();
        // The flag comes from the presence of a settlement date on the titles, as 1 or 0, and is
        // part of the grouping, so it holds for the whole receipt.
        r.baixaLiquidada = q->fieldByName(QStringLiteral("BAIXA_LIQUIDADA")).asInteger() != 0;
        out << r;
    }
    return out;
}

// Reads the payments of one day only, so `dia` must be a real date: a null would match no payment.
// Rows come by title, with title payments ahead of invoice payments, and Redacao relies on this
// order because it looks at the first row. Settlement types outside B, C and D, or not marked for
// payables, are left out.
Historico LeHistorico(Database &db, qint64 codigoFornecedor, const QDate &dia)
{
    Historico h;
    const std::unique_ptr<Query> q =
        selectRows(db, kHistoricoPagamento, {{"CODIGO_FORNECEDOR", codigoFornecedor}, {"DATA", dia}});
    for (q->first(); !q->eof(); q->next()) {
        Pagamento p;
        p.dataPagamento = q->fieldByName(QStringLiteral("DATA_PAGAMENTO")).asDateTime().date();
        p.dataBaixa = q->fieldByName(QStringLiteral("DATA_BAIXA")).asDateTime().date();
        p.valorLiquido = q->fieldByName(QStringLiteral("VALOR_LIQUIDO")).asCurrency();
        // Counts the title's payments of the accepted types on whatever day they were made,
        // invoice payments included, so it can be higher than the number of rows read here.
        p.qtdBaixas = q->fieldByName(QStringLiteral("QTD_BAIXAS")).asInteger();
        // The amount is added to a title payment's text only when the title has several such
        // payments among this day's rows. Earlier payments do not count for that, although they do
        // count in qtdBaixas.
        p.descricao = texto(q->fieldByName(QStringLiteral("DESCRICAO")));
        p.numeroTitulo = texto(q->fieldByName(QStringLiteral("NUMERO_TITULO")));
        p.observacao = texto(q->fieldByName(QStringLiteral("OBSERVACAO")));
        p.sequencialTituloPagar = q->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asLargeInt();
        // The total is a window sum over the whole result and is the same on every row, so
        // assigning it on each pass is harmless. With no rows it keeps its default.
        h.total = q->fieldByName(QStringLiteral("TOTAL_VALOR_LIQUIDO")).asCurrency();
        h.pagamentos << p;
    }
    return h;
}

// Words the receipt as a partial, final or total payment. Take a title settled on the 10th with
// payments on the 3rd and the 10th: the history of the 3rd gives "parcial", that of the 10th gives
// "final". Had the payment of the 10th been the only one, the text would be "total". An empty
// history gives an empty text.
QString Redacao(const Historico &h)
{
    if (h.pagamentos.isEmpty())
        return {};
    // The first payment speaks for the whole history. As the rows share one day, it belongs to the
    // title with the lowest sequence number, and the state of the other titles does not change the
    // wording.
    const Pagamento &p = h.pagamentos.first();
    // Two invalid QDate values compare equal, so the validity test is needed to keep a missing
    // settlement date from ever counting as a match.
    const bool quitou = p.dataBaixa.isValid() && p.dataBaixa == p.dataPagamento;
    if (!quitou)
        return QStringLiteral("referente ao pagamento parcial do(s):");
    // Reached only when the title was settled on the day of this payment. More than one payment
    // means that earlier or same-day ones share the title, hence "final"; a single one paid it
    // whole.
    return p.qtdBaixas > 1 ? QStringLiteral("referente ao pagamento final do(s):")
                           : QStringLiteral("referente ao pagamento total do(s):");
}

// Lists the payment events as ready texts, label included, by date and then by id. Type and
// document are padded or cut to 30 and 35 characters, which keeps the columns aligned in a
// fixed-width font. A reversed payment of 100 appears twice through its reversal: as 100 on the
// date of the original movement and as -100 on the date of the reversal.
QList<FormaPagamento> LeFormasPagamento(Database &db, qint64 codigoFornecedor, const QString &lista)
{
    QList<FormaPagamento> out;
    // No date is passed: the events of the payee's titles come from any day and with any
    // settlement type, so this list can hold lines that LeHistorico leaves out. A `lista` other
    // than "N" keeps only events of settled titles.
    const std::unique_ptr<Query> q =
        selectRows(db, formaPagamento(), {{"CODIGO_FORNECEDOR", codigoFornecedor}, {"LISTA_VALOR_LIQUIDADO", lista}});
    // The braces fill FormaPagamento by position, so these four must stay in the order in which
    // its fields are declared. They are all strings, and a swap would compile without complaint.
    for (q->first(); !q->eof(); q->next())
        out << FormaPagamento{
            texto(q->fieldByName(QStringLiteral("TIPO"))), texto(q->fieldByName(QStringLiteral("DOCUMENTO"))),
            texto(q->fieldByName(QStringLiteral("DATA"))), texto(q->fieldByName(QStringLiteral("VALOR")))};
    return out;
}

// Adds up the events that LeFormasPagamento lists for the same arguments. A payment of 60, a
// reversed movement of 40 with its reversal of -40, and a value occurrence of 5 give 65. Pass the
// same `lista` to both, or the total will not match the lines.
Currency ValorPago(Database &db, qint64 codigoFornecedor, const QString &lista)
{
    const Row r =
        selectRow(db, pagamento(), {{"CODIGO_FORNECEDOR", codigoFornecedor}, {"LISTA_VALOR_LIQUIDADO", lista}});
    // The statement gives a row even without events, so the zero Currency serves only the case of
    // no row at all.
    return r ? r["VALOR_PAGO"].asCurrency() : Currency();
}

// Gives one entry per selected title, ordered by title number, with neither a date nor a `lista`
// to narrow it. For open titles the charges depend on the moment of the query, so two runs on the
// same title can give different amounts.
QList<ReciboTitulo> LeRecibosPorTitulo(Database &db)
{
    QList<ReciboTitulo> out;
    const std::unique_ptr<Query> q = selectRows(db, kReciboLayoutA);
    for (q->first(); !q->eof(); q->next()) {
        // Reads from the row on which the query stands, so `r` must be complete before next() is
        // called. The explicit return type hands on a reference; a deduced one would copy the
        // field.
        auto f = [&q](const char *c) -> const Field & { return q->fieldByName(QString::fromLatin1(c)); };
        ReciboTitulo r;
        r.valor = f("VALOR").asCurrency();
        // For an open title with both due dates 3.5 days ago, value 100, net amount 110, fine 2,
        // daily interest 0.50 and other interest 1, the fine counts 3.5 days and the interest 3: 7
        // + 1.50 + 1 = 9.50.
        r.acrescimos = f("ACRESCIMOS").asCurrency();
        // Take a title whose value equals its net amount, due in 2.5 days, with an abatement of 4
        // and a daily discount of 0.30. The discount per day of term drops out, two whole days
        // count, and the result is 4 + 0.60 = 4.60.
        r.descontos = f("DESCONTOS").asCurrency();
        r.valorLiquido = f("VALOR_LIQUIDO").asCurrency();
        r.numeroTitulo = texto(f("NUMERO_TITULO"));
        r.razaoSocial = texto(f("RAZAO_SOCIAL"));
        r.endereco = texto(f("ENDERECO"));
        r.cidade = texto(f("CIDADE"));
        r.uf = texto(f("UF"));
        r.cgc = texto(f("CGC"));
        r.fone = texto(f("FONE"));
        // The three bank fields are filled only for a supplier; a title with a customer leaves
        // them empty. Branch and account carry their check digit after a hyphen when there is one:
        // 1234 with digit 5 gives "1234-5", with a blank digit "1234".
        r.banco = texto(f("CODIGO_BANCO"));
        r.agencia = texto(f("AGENCIA"));
        r.conta = texto(f("CONTA"));
        r.recebemosDe = texto(f("RECEBEMOS_DE"));
        // The place in this text is the city of the company that pays, in capitals, and the date
        // is the title's current due date, not the original one.
        r.dataVencimentoDesc = texto(f("DATA_VENCIMENTO_DESC"));
        out << r;
    }
    return out;
}

// Looks at title payments and invoice payments together, with the same type filter as LeHistorico,
// so both agree on which payments count.
std::optional<QDate> UltimoPagamento(Database &db, qint64 sequencialTituloPagar)
{
    const QVariant v = selectValue(db, kUltimoPagamento, {{"SEQUENCIAL_TITULO_PAGAR", sequencialTituloPagar}});
    // max() over no rows still gives one row holding null, so this is the answer for a title
    // without a counted payment.
    if (v.isNull())
        return std::nullopt;
    return v.toDate();
}

} // namespace recibo_pagamento
