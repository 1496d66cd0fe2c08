/*
 * Supplies the data of the weighing slip of one slaughter lot: header, carcass list and totals by
 * species, classification, typification and quality, held as queries of one object. AbreLote opens
 * the header and the carcass list; the totals are set up in the constructor and still need their
 * parameters, such as the lot and the first and last weighing id of the range. AbreRomaneioLote
 * opens a lot and returns its last listed weighing id. ParaArquivo gives a variant for the text
 * file, in which typification and quality totals count whole carcasses instead of sides.
 */
#include "DadosRomaneioPesagem.h"

#include "Pesagem.h"
#include "U_ZORVA.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"

namespace {

// The unit's statements.
constexpr platform::TextConstant kPesagemCarcaca = uR"SQL(SELECT DISTINCT /*PRG# 3362*/
       l.id_lote_abate AS "Lote",
       (SELECT substr(string_agg(DISTINCT lc2.numero_curral, ', '), 1, 40)
          FROM zorva_pec.lote_abate_curral lc2 WHERE lc2.id_lote_abate = l.id_lote_abate) AS "Curral",
       l.id_ordem_compra_gado AS "Ordem Compra", l.observacoes,
       d.sigla || ' - ' || d.descricao AS descricao_destino,
       en.codigo_entidade AS "Código Pecuarista", p.id_propriedade_rural, p.descricao AS "Propriedade Rural",
       ci.descricao AS "Cidade", ci.uf, en.nome AS "Pecuarista",
       to_char(l.data_inicio, 'HH24:MI') AS hora_inicio, to_char(l.data_fim, 'HH24:MI') AS hora_fim,
       to_char(l.data_inicio, 'DD/MM/YYYY') AS data_inicio, to_char(l.data_fim, 'DD/MM/YYYY') AS data_fim,
       substr(zorva_pec.pkg_especie_gado__especie_gado(l.id_ordem_compra_gado, p.id_propriedade_rural,
                                                       l.id_lote_abate), 1, 200) AS "Espécie",
       (SELECT sum(ir2.quantidade)
          FROM zorva_pec.recebimento_gado r2
          JOIN zorva_pec.item_recebimento_gado ir2 ON ir2.id_recebimento_gado = r2.id_recebimento_gado
         WHERE r2.id_ordem_compra_gado = l.id_ordem_compra_gado
           AND r2.id_propriedade_rural = p.id_propriedade_rural
           AND EXISTS (SELECT 1 FROM zorva_pec.lote_abate_curral lc3
                        WHERE lc3.id_lote_abate = l.id_lote_abate
                          AND lc3.id_item_recebimento_gado = ir2.id_item_recebimento_gado)) AS "Cabeças",
       l.sequencia AS "Sequência", l.sequencia, o.data_abate,
       (SELECT count(*) FROM zorva_pec.carcaca_pesagem cp WHERE cp.id_lote_abate = l.id_lote_abate) AS "Pesadas",
       l.numero_lote
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN zorva_pec.destino_abate d ON d.id_destino_abate = l.id_destino_abate
  LEFT JOIN zorva_pec.lote_abate_curral lc ON lc.id_lote_abate = l.id_lote_abate
  LEFT JOIN zorva_pec.item_recebimento_gado ir ON ir.id_item_recebimento_gado = lc.id_item_recebimento_gado
  LEFT JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = ir.id_recebimento_gado
  LEFT JOIN zorva_pec.acerto_lote al ON al.id_lote_abate = l.id_lote_abate
  LEFT JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
  LEFT JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
  LEFT JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
  LEFT JOIN zorva_ven.entidade en ON en.id_entidade = coalesce(f.id_entidade, r.id_entidade)
  LEFT JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = coalesce(a.id_propriedade_rural, r.id_propriedade_rural)
  LEFT JOIN zorva_fin.cep ce ON ce.cep = p.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = ce.codigo_cidade
 WHERE l.id_lote_abate = :ID_LOTE_ABATE
   AND coalesce(anf.tipo_nota, ' ') <> 'C'
   AND coalesce(ne.situacao, ' ') <> 'C'
 ORDER BY l.id_ordem_compra_gado)SQL";
// Species found among the weighings of the range or among the lot's sanitary heads, which no range
// limits. UNION drops duplicates, so a species found in both parts comes once; ORDER BY 2 sorts by
// description.
constexpr platform::TextConstant kTotalEspecie = uR"SQL(SELECT /*PRG# 3362*/ DISTINCT c.id_especie_gado, e.descricao
  FROM zorva_pec.carcaca_pesagem c
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
 WHERE c.id_lote_abate = :ID_LOTE_ABATE
   AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA
UNION
SELECT DISTINCT s.id_especie_gado, e.descricao
  FROM zorva_pec.abate_sanitario s
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = s.id_especie_gado
 WHERE s.id_lote_abate = :ID_LOTE_ABATE
 ORDER BY 2)SQL";
// Column pesada is 1 for a weighed carcass and 0 for a sanitary head, so one pass gives totals
// with and without the sanitary ones. Carcasses of 240 and 260 and a sanitary head of 220 give 720
// over 3 heads, mean 240.00 or 16.00 arrobas (15 to the arroba); the _itens columns give 500 over
// 2, mean 250.00 or 16.67. TOTAL@ is truncated, not rounded. The CASE avoids a division by zero
// when the lot has only sanitary heads.
constexpr platform::TextConstant kTDadosRomaneioPesagem = uR"SQL(SELECT /*PRG# 3362*/
       sum(x.peso) AS "Total Final", count(*) AS "Qtde Cabeças",
       round(sum(x.peso) / count(*), 2) AS "Média", round((sum(x.peso) / count(*)) / 15, 2) AS "Média Arroba",
       sum(x.pesada) AS qtde_cabecas_itens, sum(x.peso * x.pesada) AS total_final_itens,
       round(sum(x.peso * x.pesada) / CASE WHEN sum(x.pesada) = 0 THEN 1 ELSE sum(x.pesada) END, 2) AS media_itens,
       round((sum(x.peso * x.pesada) / CASE WHEN sum(x.pesada) = 0 THEN 1 ELSE sum(x.pesada) END) / 15, 2)
         AS media_arroba_item,
       trunc(sum(x.peso) / 15, 2) AS "TOTAL@"
  FROM (SELECT c.peso1 + c.peso2 AS peso, 1 AS pesada
          FROM zorva_pec.carcaca_pesagem c
         WHERE /*PESAGENS*/
        UNION ALL
        SELECT s.peso_medio, 0
          FROM zorva_pec.abate_sanitario s
         WHERE /*SANITARIO*/) x)SQL";
// Covers weighed carcasses only; sanitary heads are not part of it, so its quantities can add up
// to less than the head count of Q_Totalizacao. The inner join also leaves out a weighing without
// classification. A group has at least one row, so count(*) is never zero here.
constexpr platform::TextConstant kTDadosRomaneioPesagem2 = uR"SQL(SELECT /*PRG# 3362*/ cl.descricao,
       count(*) AS "Quantidade", sum(c.peso1 + c.peso2) AS "Peso",
       round(sum(c.peso1 + c.peso2) / count(*), 2) AS "Média"
  FROM zorva_pec.carcaca_pesagem c
  JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
 WHERE /*PESAGENS*/
 GROUP BY cl.descricao
 ORDER BY cl.descricao DESC)SQL";
// Each carcass enters as two rows of 0.5, one per side; side B falls back on side A's typification
// when it has none of its own. Sides of 120 and 118 with the same typification make one group of
// quantity 1, weight 238 and mean 238.00; with different ones they make two groups of 0.5.
// Sanitary heads count 1, are not limited by the range and have a null classification, so they
// form groups of their own, sorted after the classified ones of the species.
constexpr platform::TextConstant kTotalLayoutD = uR"SQL(SELECT /*PRG# 3362*/
       x.especie AS "Espécie", x.classificacao AS "Classificação", x.tipificacao AS "Tipificação",
       x.qualidade AS "Qualidade", sum(x.quantidade) AS "Quantidade", sum(x.peso) AS "Peso",
       round(sum(x.peso) / CASE WHEN sum(x.quantidade) = 0.5 THEN 1 ELSE sum(x.quantidade) END, 2) AS "Média"
  FROM (SELECT e.descricao AS especie, cl.descricao AS classificacao, t.descricao AS tipificacao,
               q.descricao AS qualidade, 0.5 AS quantidade, c.peso1 AS peso
          FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
          JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
          JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
          JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
         WHERE c.id_lote_abate = :ID_LOTE_ABATE
           AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA
        UNION ALL
        SELECT e.descricao, cl.descricao, t.descricao, q.descricao, 0.5, c.peso2
          FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
          JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
          JOIN zorva_pec.tipificacao_gado t
            ON t.id_tipificacao_gado = coalesce(c.id_tipificacao_gado_b, c.id_tipificacao_gado)
          JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
         WHERE c.id_lote_abate = :ID_LOTE_ABATE
           AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA
        UNION ALL
        SELECT e.descricao, NULL, t.descricao, q.descricao, 1, s.peso_medio
          FROM zorva_pec.abate_sanitario s
          JOIN zorva_pec.especie_gado e ON e.id_especie_gado = s.id_especie_gado
          JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = s.id_tipificacao_gado
          JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = s.id_qualidade_carcaca
         WHERE s.id_lote_abate = :ID_LOTE_ABATE) x
 GROUP BY x.especie, x.classificacao, x.tipificacao, x.qualidade
 ORDER BY x.especie, x.classificacao, x.tipificacao, x.qualidade)SQL";
} // namespace

using platform::db::Query;

namespace {
// The weighings of the lot in the printed range, of one species or (0) all.
const char *const FiltroPesagens = R"SQL(c.id_lote_abate = :ID_LOTE_ABATE
   AND (:ID_ESPECIE_GADO = 0 OR c.id_especie_gado = :ID_ESPECIE_GADO)
   AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA)SQL";
// Has no id range, unlike the filter of the weighings: a slip printed for part of the lot still
// counts all its sanitary heads of the chosen species.
const char *const FiltroSanitario = R"SQL(s.id_lote_abate = :ID_LOTE_ABATE
   AND (:ID_ESPECIE_GADO = 0 OR s.id_especie_gado = :ID_ESPECIE_GADO))SQL";

// Puts the shared filters in place of the markers in a copy of the statement. A marker that occurs
// twice, as in kPorLado, is replaced both times, and a statement without one of them is left as it
// is there. The filters hold no % signs, so the %1 to %3 of a template can still be filled
// afterwards with arg().
QString comFiltros(const QString &sql)
{
    return QString(sql)
        .replace(QStringLiteral("/*PESAGENS*/"), QString::fromLatin1(FiltroPesagens))
        .replace(QStringLiteral("/*SANITARIO*/"), QString::fromLatin1(FiltroSanitario));
}

// The totals by side: each side is half a head with its own typification (quality); a sanitary
// head is one. %1 is the key column, %2 its table, %3 more columns.
constexpr platform::TextConstant kPorLado = uR"SQL(SELECT /*PRG# 3362*/ r.%1, r.descricao, sum(x.peso) AS "Peso",
       sum(x.quantidade) AS "Quantidade"%3
  FROM (SELECT c.%1 AS id, c.peso1 AS peso, 0.5 AS quantidade
          FROM zorva_pec.carcaca_pesagem c
         WHERE /*PESAGENS*/
        UNION ALL
        SELECT coalesce(c.%1_b, c.%1), c.peso2, 0.5
          FROM zorva_pec.carcaca_pesagem c
         WHERE /*PESAGENS*/
        UNION ALL
        SELECT s.%1, s.peso_medio, 1
          FROM zorva_pec.abate_sanitario s
         WHERE /*SANITARIO*/) x
  JOIN zorva_pec.%2 r ON r.%1 = x.id
 GROUP BY r.%1, r.descricao
 ORDER BY r.descricao)SQL";

// The carcass list: every weighing with the sequence of its slaughter record, or (the
// "LAYOUT_I" slips) only the weighings that have a slaughter record.
QString sqlPrincipal(bool somenteRegistradas)
{
    // Both forms give the same column names, so readers of the list need not know which one ran;
    // only the column that carries the slaughter sequence changes, and the other is 0. The rows
    // are numbered outside the DISTINCT subquery, because a row number inside it would make every
    // row different and keep the duplicates. Without the LEFT the join drops weighings that have
    // no slaughter record, and Item then numbers only those left.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ row_number() OVER (ORDER BY t.id_carcaca_pesagem) AS "Item", t.*
  FROM (SELECT DISTINCT e.descricao AS "Espécie", c.carcaca1 AS "Número Carcaça1", c.peso1 AS "Peso",
               c.carcaca2 AS "Número Carcaça2", c.peso2 AS "Peso2", c.peso1 + c.peso2 AS "Total",
               round((c.peso1 + c.peso2) / 15, 2) AS "Peso@", t.sigla, t.descricao AS "Tipificação",
               q.descricao AS "Qualidade", cl.descricao AS "Classificação", c.id_carcaca_pesagem,
               c.id_classificacao_pesagem, c.id_qualidade_carcaca, c.id_tipificacao_gado, c.id_lote_abate,
               c.id_especie_gado, e.pesagem AS pesagem_unica, %1
          FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
          JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
          JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
          JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
          %2 JOIN zorva_pec.registro_abate ra ON ra.id_carcaca_pesagem = c.id_carcaca_pesagem
         WHERE c.id_lote_abate = :ID_LOTE_ABATE) t
 ORDER BY t.id_carcaca_pesagem)SQL")
        .arg(somenteRegistradas
                 ? QStringLiteral("ra.sequencia_abate AS \"Sequência Abate\", 0 AS sequencia_abate_registro")
                 : QStringLiteral("0 AS \"Sequência Abate\", ra.sequencia_abate AS sequencia_abate_registro"),
             somenteRegistradas ? QString() : QStringLiteral("LEFT"));
}
// The carcass list of the text-file slip: every weighing of the lot, without slaughter records.
constexpr platform::TextConstant kPrincipalArquivo = uR"SQL(SELECT /*PRG# 3362*/ DISTINCT e.descricao AS "Espécie",
       c.carcaca1 AS "Número Carcaça1", c.peso1 AS "Peso", c.carcaca2 AS "Número Carcaça2", c.peso2 AS "Peso2",
       c.peso1 + c.peso2 AS "Total", t.sigla, t.descricao AS "Tipificação", q.descricao AS "Qualidade",
       cl.descricao AS "Classificação", c.id_carcaca_pesagem, c.id_classificacao_pesagem, c.id_qualidade_carcaca,
       c.id_tipificacao_gado, c.id_lote_abate, c.id_especie_gado, e.pesagem AS pesagem_unica,
       0 AS "Sequência Abate"
  FROM zorva_pec.carcaca_pesagem c
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
  JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
  JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
 WHERE c.id_lote_abate = :ID_LOTE_ABATE
 ORDER BY c.id_carcaca_pesagem)SQL";

// Typification or quality of the text-file slip: each weighing one row by its side-A value, each
// sanitary head one.
constexpr platform::TextConstant kPorCarcacaArquivo =
    uR"SQL(SELECT /*PRG# 3362*/ r.%1, r.descricao, sum(x.peso) AS "Peso",
       count(*) AS "Quantidade"%3
  FROM (SELECT c.%1 AS id, c.peso1 + c.peso2 AS peso
          FROM zorva_pec.carcaca_pesagem c
         WHERE /*PESAGENS*/
        UNION ALL
        SELECT s.%1, s.peso_medio
          FROM zorva_pec.abate_sanitario s
         WHERE /*SANITARIO*/) x
  JOIN zorva_pec.%2 r ON r.%1 = x.id
 GROUP BY r.%1, r.descricao
 ORDER BY r.descricao)SQL";

// Counts whole carcasses: one row each, with the summed weight of both sides under side A's
// typification. Sides of 120 and 118 give quantity 1 and weight 238 in a single group even when
// side B has another typification. Every row counts as one head, so the mean can divide by
// count(*) without a guard.
constexpr platform::TextConstant kLayoutDArquivo = uR"SQL(SELECT /*PRG# 3362*/
       x.especie AS "Espécie", x.classificacao AS "Classificação", x.tipificacao AS "Tipificação",
       x.qualidade AS "Qualidade", count(*) AS "Quantidade", sum(x.peso) AS "Peso",
       round(sum(x.peso) / count(*), 2) AS "Média"
  FROM (SELECT e.descricao AS especie, cl.descricao AS classificacao, t.descricao AS tipificacao,
               q.descricao AS qualidade, c.peso1 + c.peso2 AS peso
          FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
          JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
          JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
          JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
         WHERE c.id_lote_abate = :ID_LOTE_ABATE
           AND c.id_carcaca_pesagem BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA
        UNION ALL
        SELECT e.descricao, NULL, t.descricao, q.descricao, s.peso_medio
          FROM zorva_pec.abate_sanitario s
          JOIN zorva_pec.especie_gado e ON e.id_especie_gado = s.id_especie_gado
          JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = s.id_tipificacao_gado
          JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = s.id_qualidade_carcaca
         WHERE s.id_lote_abate = :ID_LOTE_ABATE) x
 GROUP BY x.especie, x.classificacao, x.tipificacao, x.qualidade
 ORDER BY x.especie, x.classificacao, x.tipificacao, x.qualidade)SQL";
} // namespace

// Builds the usual object and then swaps four of its statements, so the swap must come after the
// constructor and before the queries are opened. The header, species, overall and classification
// queries stay the same. The parent given here owns the object, as with the constructor.
TDadosRomaneioPesagem *TDadosRomaneioPesagem::ParaArquivo(QObject *parent)
{
    auto *d = new TDadosRomaneioPesagem(parent);
    // Tells AbreLote to keep the carcass list set below; otherwise it would put the usual
    // statement back on the first lot opened.
    d->Arquivo = true;
    // This list has neither Item nor sequencia_abate_registro, and its "Sequência Abate" is 0 on
    // every row.
    d->Q_Principal->setSql(kPrincipalArquivo);
    d->Q_TotalTipificacao->setSql(
        comFiltros(kPorCarcacaArquivo)
            .arg(QStringLiteral("id_tipificacao_gado"), QStringLiteral("tipificacao_gado"), QString()));
    // The third argument starts with a comma because it continues the select list right after
    // "Quantidade"; the typification total passes an empty string and so has no mean.
    d->Q_TotalQualidade->setSql(comFiltros(kPorCarcacaArquivo)
                                    .arg(QStringLiteral("id_qualidade_carcaca"), QStringLiteral("qualidade_carcaca"),
                                         QStringLiteral(",\n       round(sum(x.peso) / count(*), 2) AS \"Média\"")));
    d->Q_TotalLayout_D->setSql(kLayoutDArquivo);
    return d;
}

// Creates the queries as children of this object, so they live as long as it does. AbreLote binds
// and opens only Q_PesagemCarcaca and Q_Principal; whoever needs a total has to bind its
// parameters and open it.
TDadosRomaneioPesagem::TDadosRomaneioPesagem(QObject *parent) : QObject(parent)
{
    // Rancher and property: those of the lot's settlement invoice when there is one, else those
    // of the receiving whose items are penned in the lot.
    Q_PesagemCarcaca = platform::db::novaConsulta(this, "Q_PesagemCarcaca", kPesagemCarcaca);

    // Only a starting statement: AbreLote chooses again between the two forms each time a lot is
    // opened.
    Q_Principal = platform::db::novaConsulta(this, "Q_Principal", sqlPrincipal(false));

    // Takes the lot and the id range but no species, so it can serve to find the species ids that
    // the other totals accept in ID_ESPECIE_GADO.
    Q_TotalEspecie = platform::db::novaConsulta(this, "Q_TotalEspecie", kTotalEspecie);

    // This query alone takes the lot as LOTE_ABATE; the others use ID_LOTE_ABATE. The rename has
    // to follow comFiltros, since the parameter comes in with the filters, and it then reaches
    // both the weighings and the sanitary heads.
    Q_Totalizacao = platform::db::novaConsulta(
        this, "Q_Totalizacao",
        comFiltros(kTDadosRomaneioPesagem).replace(QStringLiteral(":ID_LOTE_ABATE"), QStringLiteral(":LOTE_ABATE")));

    // The statement has only the marker for weighings, so its parameters are the lot, the species
    // and the id range.
    Q_CalcTotalClassif = platform::db::novaConsulta(this, "Q_CalcTotalClassif", comFiltros(kTDadosRomaneioPesagem2));

    // Each side is half a head with its own typification (quality); a sanitary head is one.
    Q_TotalTipificacao = platform::db::novaConsulta(
        this, "Q_TotalTipificacao",
        comFiltros(kPorLado).arg(QStringLiteral("id_tipificacao_gado"), QStringLiteral("tipificacao_gado"), QString()));
    // The mean is per whole head: a single side of 120 gives 120 / 0.5 = 240.00, and both sides of
    // a carcass of 120 and 118 give 238 / 1 = 238.00. Each row adds 0.5 or 1, so the divisor is
    // never zero.
    Q_TotalQualidade = platform::db::novaConsulta(
        this, "Q_TotalQualidade",
        comFiltros(kPorLado).arg(QStringLiteral("id_qualidade_carcaca"), QStringLiteral("qualidade_carcaca"),
                                 QStringLiteral(",\n       round(sum(x.peso) / sum(x.quantidade), 2) AS \"Média\"")));

    // Both sides take the quality of side A; a total of exactly half a head divides by 1.
    Q_TotalLayout_D = platform::db::novaConsulta(this, "Q_TotalLayout_D", kTotalLayoutD);
}

// Loads the header and the carcass list of a lot, and can be called again for another lot because
// each query is closed before it is bound and reopened. The totals are not touched: those opened
// for an earlier lot keep its figures until they are bound and opened again.
void TDadosRomaneioPesagem::AbreLote(platform::Id idLoteAbate)
{
    Q_PesagemCarcaca->close();
    Q_PesagemCarcaca->paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(idLoteAbate);
    // The statement can give more than one row, for instance when the pens of the lot hold cattle
    // received from different ranchers; CabecalhoDoLote reads the row the query stands on.
    Q_PesagemCarcaca->open();
    Q_Principal->close();
    // The setting is read at each opening, so a changed layout takes effect with the next lot. Its
    // value is put in upper case first, so "layout_i" also selects the registered weighings only;
    // other values give the full list.
    if (!Arquivo)
        Q_Principal->setSql(sqlPrincipal(
            LeConfiguracao(QStringLiteral("LAYOUT_ROMANEIO_ORDEM_COMPRA")).toString().toUpper() == u"LAYOUT_I"));
    // Bound after the statement is chosen, because the parameter belongs to the text that is about
    // to run.
    Q_Principal->paramByName(QStringLiteral("ID_LOTE_ABATE")).setAsInteger(idLoteAbate);
    Q_Principal->open();
}

// The slip data belong to dono and are deleted with it; with a null dono the caller has to delete
// them.
TDadosRomaneioPesagem *CriaDadosRomaneio(QObject *dono)
{
    return new TDadosRomaneioPesagem(dono);
}

// Opens the lot and returns the highest weighing id in its list, a natural upper end for the range
// of the totals. The result is nullopt when the list is empty, which under LAYOUT_I also happens
// to a lot whose weighings have no slaughter record yet. The header query is open in either case.
std::optional<platform::Id> AbreRomaneioLote(TDadosRomaneioPesagem &dados, platform::Id idLoteAbate)
{
    dados.AbreLote(idLoteAbate);
    Query &principal = *dados.Q_Principal;
    if (principal.isEmpty())
        return std::nullopt;
    // The list is sorted by id_carcaca_pesagem, so the last row holds the highest id. The cursor
    // stays there: code that walks the list afterwards has to go back to the first row.
    principal.last();
    return principal.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asId();
}

// Needs AbreLote to have run, since it reads the open header query and runs nothing itself. The
// values fill CabecalhoLayoutI by position, so their order must follow that of its fields.
CabecalhoLayoutI CabecalhoDoLote(const TDadosRomaneioPesagem &dados)
{
    const Query &q = *dados.Q_PesagemCarcaca;
    return {q.fieldByName(QStringLiteral("Pecuarista")).asString(),
            q.fieldByName(QStringLiteral("Propriedade Rural")).asString(),
            q.fieldByName(QStringLiteral("Cidade")).asString()};
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"sqlPrincipal", [] { return sqlPrincipal(false); }},
               {"sqlPrincipal registered only", [] { return sqlPrincipal(true); }},
               {"kPorLado typification",
                [] {
                    // The template cannot be prepared as it stands, with %1 and %2 in place of
                    // names, so it is filled here with the same column and table as in the
                    // constructor.
                    return comFiltros(kPorLado).arg(QStringLiteral("id_tipificacao_gado"),
                                                    QStringLiteral("tipificacao_gado"), QString());
                }},
               {"kPorLado quality",
                [] {
                    return comFiltros(kPorLado).arg(QStringLiteral("id_qualidade_carcaca"),
                                                    QStringLiteral("qualidade_carcaca"), QString());
                }},
               {"kPesagemCarcaca", kPesagemCarcaca}, {"kTotalEspecie", kTotalEspecie},
               {"kTDadosRomaneioPesagem", [] { return comFiltros(kTDadosRomaneioPesagem); }},
               {"kTDadosRomaneioPesagem2", [] { return comFiltros(kTDadosRomaneioPesagem2); }},
               {"kTotalLayoutD", kTotalLayoutD}, {"kPrincipalArquivo", kPrincipalArquivo},
               {"kPorCarcacaArquivo typification",
                [] {
                    // Filled with the same arguments as in ParaArquivo; a change to them there has
                    // to be repeated here, or the check prepares a different statement from the
                    // one that runs.
                    return comFiltros(kPorCarcacaArquivo)
                        .arg(QStringLiteral("id_tipificacao_gado"), QStringLiteral("tipificacao_gado"), QString());
                }},
               {"kPorCarcacaArquivo quality",
                [] {
                    // Includes the mean column that ParaArquivo adds, so that the expression is
                    // checked too.
                    return comFiltros(kPorCarcacaArquivo)
                        .arg(QStringLiteral("id_qualidade_carcaca"), QStringLiteral("qualidade_carcaca"),
                             QStringLiteral(",\n       round(sum(x.peso) / count(*), 2) AS \"Média\""));
                }},
               {"kLayoutDArquivo", kLayoutDArquivo});
