/*
 * Prints the financial documents of a cattle purchase settlement: a promissory note, a rural
 * promissory note in two layouts, or a receipt. FormShow reads the company's settings and the
 * settlement, the radio buttons choose the document and which options are shown, and both print
 * buttons end in Imprime, which fills the chosen report and hands it to Executa. Imprime relies on
 * what FormShow loaded, such as Q_Parametros, m_pais and Q_ContaFormaPagamento, and does not read
 * it again. The class also keeps a registry of named invoice print routines, used by ImprimeNota,
 * and a few text and number helpers.
 */
#include "U_RFaturamentoEntrada.h"

#include "C_PesquisaGlobal5.h"
#include "DocumentosFinanceiros.h"
#include "U_FuncoesTexto.h"
#include "U_Preview.h"
#include "U_RegrasAcerto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Componentes.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <cmath>

using platform::Currency;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

// Points to the first live instance. ImprimeNota passes the address of this pointer to the
// registered routine.
TF_RFaturamentoEntrada *F_RFaturamentoEntrada = nullptr;

namespace {

// The country code for which Espanhol() answers true. SqlAcertoFormaPagamento and SqlEmpresa
// repeat the number inside their text, so a change here has to be made there too.
constexpr int kPaisEspanhol = 5860;

// The month of a date in the printout's language (:CODIGO_PAIS_EMPRESA), and a date written out
// like "10 de FEVEREIRO de 2026".
QString porExtenso(const QString &data)
{
    // arg() replaces all three %1 marks with the same text, which lands in the statement as SQL
    // and not as a bound value. It must therefore be a column expression written in the code, and
    // the statement around it must have config_zorva in scope as cfg.
    return QStringLiteral("to_char(%1, 'DD') || ' de ' || zorva_pec.mes_extenso_pais(%1, cfg.codigo_pais_empresa) "
                          "|| ' de ' || to_char(%1, 'YYYY')")
        .arg(data);
}

// The payable titles of an invoice as due dates and amounts: "10/FEV/2026 - 1.500,50 / ...".
constexpr platform::TextConstant kVencimentosNota =
    uR"SQL((SELECT string_agg(to_char(t.data_vencimento, 'DD') || '/' || upper(substr(zorva_pec.mes_extenso(t.data_vencimento), 1, 3))
                         || '/' || to_char(t.data_vencimento, 'YYYY') || ' - ' || zorva.formata_moeda_local(t.valor),
                         ' / ' ORDER BY t.data_vencimento, t.sequencial_titulo_pagar)
          FROM zorva_fin.titulo_pagar t
         WHERE t.sequencial_nota_entrada = ne.sequencial_nota_entrada))SQL";

// Kept for an invoice print routine; the window opens none of them.
constexpr platform::TextConstant kFatura = uR"SQL(SELECT /*PRG# 3416*/ t.sequencial_titulo_pagar, t.data_emissao,
       t.data_vencimento, t.valor
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
 ORDER BY t.data_vencimento, t.sequencial_titulo_pagar)SQL";
// The inner join leaves out an item whose species row is missing; the order by id keeps the order
// in which the ids were given.
constexpr platform::TextConstant kItemNota =
    uR"SQL(SELECT /*PRG# 3416*/ ie.id_item_especie_nota, ie.id_especie_gado, eg.descricao, ie.quantidade,
       ie.codigo_unidade_medida, ie.valor_unitario, ie.valor_total
  FROM zorva_pec.item_especie_nota ie
  JOIN zorva_pec.especie_gado eg ON eg.id_especie_gado = ie.id_especie_gado
 WHERE ie.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
 ORDER BY ie.id_item_especie_nota)SQL";
// kIpi, kIcm and kImpostoRenda read the same table and columns and differ only in the filter: tax
// type 2 here, type 1 with taxation type 1 for kIcm, type 5 for kImpostoRenda.
constexpr platform::TextConstant kIpi = uR"SQL(SELECT /*PRG# 3416*/ t.base_calculo, t.aliquota, t.imposto_creditado
  FROM zorva_mat.tributacao_entrada t
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND t.tipo_imposto = 2)SQL";
// The extra test on tipo_tributacao leaves out the type 1 rows with another kind of taxation.
constexpr platform::TextConstant kIcm = uR"SQL(SELECT /*PRG# 3416*/ t.base_calculo, t.aliquota, t.imposto_creditado
  FROM zorva_mat.tributacao_entrada t
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND t.tipo_imposto = 1
   AND t.tipo_tributacao = 1)SQL";
// A sum without GROUP BY yields one row even for an invoice without items; both columns are then
// null, so an emptiness test on the query does not detect that case.
constexpr platform::TextConstant kTotal =
    uR"SQL(SELECT /*PRG# 3416*/ sum(ie.quantidade) AS quantidade, sum(ie.valor_total) AS valor_total
  FROM zorva_pec.item_especie_nota ie
 WHERE ie.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// IN is used instead of a join so that each price row comes once, even when several items of the
// order have a species of the same sex.
constexpr platform::TextConstant kPautaGado =
    uR"SQL(SELECT /*PRG# 3416*/ p.id_pauta_compra_gado, p.especie_pauta, p.uf, p.sexo, p.descricao, p.valor,
       p.desconto_icms
  FROM zorva_pec.pauta_compra_gado p
 WHERE p.uf = :UF
   AND p.sexo IN (SELECT eg.sexo
                    FROM zorva_pec.item_ordem_compra_gado i
                    JOIN zorva_pec.especie_gado eg ON eg.id_especie_gado = i.id_especie_gado
                   WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)
 ORDER BY p.descricao)SQL";
// Finds the carrier by its own key; kTranspOC returns the same columns but reaches the carrier
// through the purchase order.
constexpr platform::TextConstant kTransportadora =
    uR"SQL(SELECT /*PRG# 3416*/ t.sequencial_transportadora, t.razao_social, t.cnpj
  FROM zorva_ven.transportadora t
 WHERE t.sequencial_transportadora = :SEQUENCIAL_TRANSPORTADORA)SQL";
// No row comes back when the order has no carrier, because of the inner join.
constexpr platform::TextConstant kTranspOC =
    uR"SQL(SELECT /*PRG# 3416*/ t.sequencial_transportadora, t.razao_social, t.cnpj
  FROM zorva_pec.ordem_compra_gado o
  JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = o.sequencial_transportadora
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
// Covers all producer invoices of the order, whatever their property or entity; kNotasProdutor is
// the narrower list that Concatena_NFP uses.
constexpr platform::TextConstant kNotaFiscalProdutor =
    uR"SQL(SELECT /*PRG# 3416*/ n.id_nota_fiscal_produtor, n.numero_nota_fiscal_produtor, n.serie, n.especie,
       n.data_emissao
  FROM zorva_pec.nota_fiscal_produtor n
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY n.numero_nota_fiscal_produtor)SQL";
// One total per producer invoice. An invoice without items has no row here, although
// kNotaFiscalProdutor lists it.
constexpr platform::TextConstant kNotaFiscalProdutorEspecie =
    uR"SQL(SELECT /*PRG# 3416*/ i.id_nota_fiscal_produtor, sum(i.quantidade) AS quantidade
  FROM zorva_pec.item_nota_fiscal_produtor i
  JOIN zorva_pec.nota_fiscal_produtor n ON n.id_nota_fiscal_produtor = i.id_nota_fiscal_produtor
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 GROUP BY i.id_nota_fiscal_produtor)SQL";
// Both keys are needed, since the observation belongs to the pair of ICMS group and nature of
// operation.
constexpr platform::TextConstant kGrupoICMS =
    uR"SQL(SELECT /*PRG# 3416*/ g.sequencial_grupo_icms, g.codigo_natureza_operacao, g.observacao
  FROM zorva_ven.item_grupo_icms g
 WHERE g.sequencial_grupo_icms = :SEQUENCIAL_GRUPO_ICMS
   AND g.codigo_natureza_operacao = :CODIGO_NATUREZA_OPERACAO)SQL";
// Goes through acerto_lote, so only the slaughter lots linked to the settlement are listed.
constexpr platform::TextConstant kLoteAbate =
    uR"SQL(SELECT /*PRG# 3416*/ l.id_lote_abate, l.numero_lote, l.sequencia, l.data
  FROM zorva_pec.acerto_lote al
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al.id_lote_abate
 WHERE al.id_acerto = :ID_ACERTO
 ORDER BY l.numero_lote)SQL";
// Takes one lot at a time, with the id that kLoteAbate returns.
constexpr platform::TextConstant kLoteAbatePreco =
    uR"SQL(SELECT /*PRG# 3416*/ p.id_lote_abate_preco, p.tipo_peso, p.quantidade, p.peso
  FROM zorva_pec.lote_abate_preco p
 WHERE p.id_lote_abate = :ID_LOTE_ABATE
 ORDER BY p.id_lote_abate_preco)SQL";
// Despite its name this only reads the titles of the invoice; nothing is updated.
constexpr platform::TextConstant kUpdateTitulo =
    uR"SQL(SELECT /*PRG# 3416*/ t.sequencial_titulo_pagar, t.data_vencimento, t.valor
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// The greatest number printed of a company's series (the numbers themselves come from the one
// numbering routine).
constexpr platform::TextConstant kUltimaNota = uR"SQL(SELECT /*PRG# 3416*/ max(n.nota_entrada) AS nota_entrada
  FROM zorva_mat.nota_entrada n
 WHERE n.codigo_empresa = :CODIGO_EMPRESA
   AND n.serie = :SERIE)SQL";
// Returns the very key it is given, so the result only tells whether the invoice exists.
constexpr platform::TextConstant kSequencia =
    u"SELECT /*PRG# 3416*/ n.sequencial_nota_entrada FROM zorva_mat.nota_entrada n "
    u"WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA";
// The ids of the invoice's items, in no guaranteed order.
constexpr platform::TextConstant kSequencia3 =
    u"SELECT /*PRG# 3416*/ ie.id_item_especie_nota FROM zorva_pec.item_especie_nota ie "
    u"WHERE ie.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA";
// Same shape as kIpi, for tax type 5.
constexpr platform::TextConstant kImpostoRenda =
    uR"SQL(SELECT /*PRG# 3416*/ t.base_calculo, t.aliquota, t.imposto_creditado
  FROM zorva_mat.tributacao_entrada t
 WHERE t.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA
   AND t.tipo_imposto = 5)SQL";
// Each row ties an advance to the invoice and names a payable title along with the amount.
constexpr platform::TextConstant kAdiantamento =
    uR"SQL(SELECT /*PRG# 3416*/ a.id_adiantamento_nota_entrada, a.sequencial_titulo_pagar, a.valor
  FROM zorva_pec.adiantamento_nota_entrada a
 WHERE a.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

// The queries the window opens.
constexpr platform::TextConstant kParametros =
    uR"SQL(SELECT /*PRG# 3416*/ p.imprime_pauta_nota, p.natureza_dentro_estado, p.natureza_fora_estado,
       p.natureza_transf_fora_uf, p.utiliza_aliquota_desconto, rpad(upper(coalesce(p.descricao_funrural, '')), 8) AS descricao_funrural,
       p.destaca_funrural_nota, p.funrural_pessoa_fisica, p.imprime_data_entrada_nota, p.data_entrada_inferior_saida,
       p.sequencial_grupo_icms, p.observacao_adicional, coalesce(p.modelo_npr, 0) AS modelo_npr
  FROM zorva_pec.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
// The coalesce covers null columns only. A company without a row in this table gives an empty
// result, which FormShow turns into zeros itself.
constexpr platform::TextConstant kParametroVendas =
    uR"SQL(SELECT /*PRG# 3416*/ coalesce(v.utiliza_nfe, 0) AS utiliza_nfe,
       coalesce(v.identificacao_ambiente_nfe, 0) AS identificacao_ambiente_nfe
  FROM zorva_ven.parametros v
 WHERE v.codigo_empresa = :CODIGO_EMPRESA)SQL";
// The LEFT JOIN on the invoice keeps a settlement that has none yet, with NOTA_ENTRADA null.
// Property and owner are inner joins, so a settlement lacking either is not found at all. The list
// of producer invoices is cut at 70 characters.
constexpr platform::TextConstant kAcerto =
    uR"SQL(SELECT /*PRG# 3416*/ a.id_acerto, a.id_ordem_compra_gado, e.codigo_entidade, e.nome AS proprietario,
       a.id_propriedade_rural, pr.descricao AS propriedade, ne.nota_entrada, a.sequencial_nota_entrada,
       a.valor_bruto, a.icms_origem, a.aliquota_funrural, a.valor_adiantamento, a.valor_funrural, a.valor_liquido,
       a.valor_despesas, a.encerrado, a.cancelado,
       substr(zorva_pec.pkg_lote_abate__notas_fiscais(a.id_ordem_compra_gado), 1, 70) AS nfp,
       a.data_icms, a.cidade_icms, a.especie_icms, a.documento_icms, a.serie_icms,
       a.valor_bonus_fidelidade, a.valor_bonus_qualidade, a.bonus_fidelidade, a.bonus_qualidade
  FROM zorva_pec.acerto a
  JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
  LEFT JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = a.sequencial_nota_entrada
 WHERE a.id_acerto = :ID_ACERTO)SQL";
// Each join is a LEFT JOIN, so the invoice row comes back even when supplier, property or city is
// missing. UF_PR is found through the property's postal code and decides the nature of operation
// in FormShow.
constexpr platform::TextConstant kImpressaoNota =
    uR"SQL(SELECT /*PRG# 3416*/ ne.sequencial_nota_entrada, ne.nota_entrada, ne.serie, ne.especie, ne.data_emissao,
       ne.data_entrada, ne.codigo_fornecedor, ent.nome, pr.descricao AS endereco_pr, cid.descricao AS cidade_pr,
       cid.uf AS uf_pr, ne.sequencial_categoria_entrada, ne.valor_total, ne.total_produtos
  FROM zorva_mat.nota_entrada ne
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
  LEFT JOIN zorva_ven.entidade ent ON ent.id_entidade = f.id_entidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = ne.id_propriedade_rural
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
 WHERE ne.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";
// Counts the payment lines of the settlement of any kind, not only those of kind "C" that the
// receipts list. The result is the instalment count given to the receipt.
constexpr platform::TextConstant kContaFormaPagamento = uR"SQL(SELECT /*PRG# 3416*/ count(*) AS quantidade
  FROM zorva_pec.acerto_forma_pagamento
 WHERE id_acerto = :ID_ACERTO)SQL";
// The company's state, which FormShow compares with the state of the property.
constexpr platform::TextConstant kUFEmpresa =
    u"SELECT /*PRG# 3416*/ e.uf FROM zorva_fis.empresa e WHERE e.codigo_empresa = :CODIGO_EMPRESA";
// max() brings an order with several species groups down to a single row: with the groups BOI and
// VACA the caption gets VACA, the last in sort order. An order without items still gives a row,
// with a null description.
constexpr platform::TextConstant kGrupoEspecieOC = uR"SQL(SELECT /*PRG# 3416*/ max(g.descricao) AS descricao
  FROM zorva_pec.item_ordem_compra_gado i
  JOIN zorva_pec.especie_gado eg ON eg.id_especie_gado = i.id_especie_gado
  JOIN zorva_pec.grupo_especie g ON g.id_grupo_especie = eg.id_grupo_especie
 WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
// The quoted aliases are the columns of the search window that SpeedButton1Click opens.
constexpr platform::TextConstant kNaturezas =
    uR"SQL(SELECT DISTINCT /*PRG# 3416*/ n.codigo_natureza_operacao AS "Código", n.nome AS "Nome"
  FROM zorva_mat.natureza_operacao n)SQL";
// The ascending order matters: ConcatenaNumeros compares neighbours only, so unsorted numbers
// would not be joined into ranges.
constexpr platform::TextConstant kNotasProdutor = uR"SQL(SELECT /*PRG# 3416*/ n.numero_nota_fiscal_produtor
  FROM zorva_pec.nota_fiscal_produtor n
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND n.id_propriedade_rural = :ID_PROPRIEDADE_RURAL
   AND n.id_entidade = :ID_ENTIDADE
 ORDER BY n.numero_nota_fiscal_produtor)SQL";
// Supplies the property and the entity by which Concatena_NFP narrows the producer invoices. The
// entity is null when the invoice's supplier is not found.
constexpr platform::TextConstant kPropriedadeNota = uR"SQL(SELECT /*PRG# 3416*/ ne.id_propriedade_rural, f.id_entidade
  FROM zorva_mat.nota_entrada ne
  LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
 WHERE ne.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

// The registry of print routines, shared by all instances. The keys are trimmed and upper-cased by
// the callers, so any new access has to normalise the name in the same way.
QHash<QString, TF_RFaturamentoEntrada::RotinaImpressaoNotaGado> &rotinasImpressao()
{
    // A local static is built on the first call, so a routine can be registered while other units
    // are still initialising their globals.
    static QHash<QString, TF_RFaturamentoEntrada::RotinaImpressaoNotaGado> rotinas;
    return rotinas;
}

// Closes, binds and opens in that order, so a query that is already open is read again with the
// new values and does not keep its old rows.
void abre(Query *q, std::initializer_list<std::pair<const char *, QVariant>> valores)
{
    q->close();
    platform::db::bindValues(*q, valores);
    q->open();
}

} // namespace

// The link to the invoice goes through the title, so an instalment is paired with the invoice its
// title belongs to and not with the other invoices of the settlement. The head count falls back to
// the sum over all invoices of the settlement when the invoice has no items of its own. A company
// without a row in zorva_pec.parametros gets no rows, as that join is an inner one. All three
// marks are filled by one arg() call, so inserted text is not scanned for marks again.
QString TF_RFaturamentoEntrada::SqlAcertoFormaPagamento()
{
    // One row per instalment with a payable title, newest first.
    return QStringLiteral(
               R"SQL(SELECT /*PRG# 3416*/ afp.id_acerto_forma_pagamento, afp.id_acerto,
       to_char(afp.data, 'DD/MM/YYYY') AS data,
       %1 AS "Vencimento",
       zorva_pec.mes_extenso_pais(afp.data, cfg.codigo_pais_empresa) || ' de ' || to_char(afp.data, 'YYYY')
         AS "Mes Ano Vencimento",
       CAST(extract(day FROM afp.data) AS integer) AS "Dia",
       afp.valor, afp.sequencial_titulo_pagar,
       ent.nome, pr.inscricao_produtor AS rg_inscricao, cid.uf, cid.descricao AS cidade, pr.descricao AS endereco,
       CASE WHEN cfg.codigo_pais_empresa = 5860 THEN ent.cpf_cnpj
            ELSE coalesce(pr.cnpj_propriedade, zorva_pec.formata_cpf_cnpj(ent.cpf_cnpj)) END AS cpf_cnpj,
       ne.sequencial_nota_entrada, ne.nota_entrada,
       %2 AS "Emissão",
       ne.total_produtos AS "VALOR NOTA ENTRADA", ne.data_emissao AS "EMISSAO NOTA ENTRADA",
       cab.cabecas AS "CABECAS",
       a.valor_liquido,
       zorva.extenso_espanhol(afp.valor, coalesce(ind.codigo_indice, 1)) AS valor_total_extenso,
       coalesce(ind.cifra, 'R$') AS sifrao,
       par.observacao_npr,
       (SELECT string_agg(n2.nota_entrada || ' emitida em: ' || to_char(n2.data_emissao, 'DD/MM/YYYY'), ', '
                          ORDER BY x.id_acerto_nota_fiscal)
          FROM zorva_pec.acerto_nota_fiscal x
          JOIN zorva_mat.nota_entrada n2 ON n2.sequencial_nota_entrada = x.sequencial_nota_entrada
         WHERE x.id_acerto = a.id_acerto) AS nota_entrada_contrato,
       %3 AS vencimento_contrato,
       cab.palavras AS cabecas_extenso,
       to_char(cab.cabecas, 'FM999999990') || ' (' || cab.palavras || ') ' AS cabecas_extenso_npr
  FROM zorva_pec.acerto_forma_pagamento afp
  JOIN zorva_fin.titulo_pagar tp ON tp.sequencial_titulo_pagar = afp.sequencial_titulo_pagar
  JOIN zorva_pec.acerto a ON a.id_acerto = afp.id_acerto
  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto
                                       AND anf.sequencial_nota_entrada = tp.sequencial_nota_entrada
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
  JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
  JOIN zorva_ven.entidade ent ON ent.id_entidade = f.id_entidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = ne.id_propriedade_rural
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
  LEFT JOIN zorva_fin.indice ind ON ind.codigo_indice = ne.codigo_indice
 CROSS JOIN zorva.config_zorva cfg
  JOIN zorva_pec.parametros par ON par.codigo_empresa = ne.codigo_empresa
 CROSS JOIN LATERAL (SELECT c.cabecas,
                            lower(trim(replace(replace(zorva.extenso(c.cabecas, 1), 'reais', ''), 'real', ''))) AS palavras
                       FROM (SELECT coalesce((SELECT sum(ie.quantidade) FROM zorva_pec.item_especie_nota ie
                                               WHERE ie.sequencial_nota_entrada = ne.sequencial_nota_entrada),
                                             (SELECT sum(ie.quantidade)
                                                FROM zorva_pec.acerto_nota_fiscal y
                                                JOIN zorva_pec.item_especie_nota ie
                                                  ON ie.sequencial_nota_entrada = y.sequencial_nota_entrada
                                               WHERE y.id_acerto = a.id_acerto)) AS cabecas) c) cab
 WHERE afp.id_acerto = :ID_ACERTO
   AND afp.situacao_pagamento = 'C'
 ORDER BY afp.id_acerto_forma_pagamento DESC, anf.id_acerto_nota_fiscal)SQL")
        .arg(porExtenso(QStringLiteral("afp.data")), porExtenso(QStringLiteral("tp.data_emissao")),
             QString(kVencimentosNota));
}

// With country 5860, a company 12 registered as a branch of both 3 and 7 prints the data of
// company 3, the lowest code; if it is nobody's branch, coalesce falls back to 12 itself. For
// other countries the company prints its own data. The fax column carries the telephone number.
QString TF_RFaturamentoEntrada::SqlEmpresa()
{
    // Country 5860: the head company of which the company is a branch.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3416*/ e.codigo_empresa, e.razao_social, e.uf,
       concat_ws(', ', e.endereco, e.numero) AS "Filial",
       concat_ws(' - ', e.cidade, e.cep) AS "Endereço",
       e.cidade, e.telefone AS fax, e.cgc, e.inscricao_estadual,
       e.cidade || ' - ' || e.uf AS cidade_uf
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = CASE WHEN CAST(:CODIGO_PAIS_EMPRESA AS numeric) = 5860
                               THEN coalesce((SELECT min(f.codigo_empresa) FROM zorva_fis.filial f
                                               WHERE f.codigo_empresa_filial = CAST(:CODIGO_EMPRESA AS numeric)),
                                             CAST(:CODIGO_EMPRESA AS numeric))
                               ELSE CAST(:CODIGO_EMPRESA AS numeric) END)SQL");
}

// t.valor is the amount of the one title asked for, while valor_vencimentos adds up all titles of
// its invoice: with titles of 1000 and 500, the first gives 1000 and the total is 1500. Blank or
// missing bank details come out as "NÃO INFORMADO", since nullif turns an empty text into null
// before coalesce. The parameters are a LEFT JOIN here, so a company without them still gets its
// row.
QString TF_RFaturamentoEntrada::SqlRecibo()
{
    // The payable title of the rural promissory note, model 2, with its company, supplier, bank
    // and the invoice's titles.
    return QStringLiteral(
               R"SQL(SELECT /*PRG# 3416*/ e.razao_social, e.uf AS uf_empresa,
       concat_ws(', ', e.endereco, e.numero) AS endereco_empresa, e.cidade AS cidade_empresa,
       e.cidade || ' - ' || e.uf AS "CIDADE_UF_EMPRESA", e.telefone, e.cgc, e.inscricao_estadual,
       t.sequencial_titulo_pagar, %1 AS "Emissão", %2 AS "Vencimento", t.data_vencimento,
       zorva_pec.dia_extenso(CAST(extract(day FROM t.data_vencimento) AS integer)) || ' dia(s) do mês de '
         || zorva_pec.mes_extenso(t.data_vencimento) || ' de ' || to_char(t.data_vencimento, 'YYYY') AS vencimento_extenso,
       t.valor, zorva.extenso(t.valor, coalesce(t.codigo_indice, 1)) AS valor_extenso,
       ent.nome AS nome_fornecedor, zorva_pec.formata_cpf_cnpj(ent.cpf_cnpj) AS cpf_cnpj_fornecedor,
       pr.inscricao_produtor AS rg_inscricao,
       coalesce(b.nome, 'NÃO INFORMADO') AS descricao_banco,
       coalesce(nullif(trim(f.codigo_agencia), ''), 'NÃO INFORMADO') AS codigo_agencia,
       coalesce(nullif(trim(f.conta_corrente_fornecedor), ''), 'NÃO INFORMADO') AS conta_corrente_fornecedor,
       par.observacao_npr,
       %3 AS vencimento_contrato,
       v.total AS valor_vencimentos,
       zorva.extenso(v.total, coalesce(t.codigo_indice, 1)) AS valor_contrato_extenso
  FROM zorva_fin.titulo_pagar t
  JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = t.sequencial_nota_entrada
  JOIN zorva_fis.empresa e ON e.codigo_empresa = ne.codigo_empresa
  JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
  JOIN zorva_ven.entidade ent ON ent.id_entidade = f.id_entidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = ne.id_propriedade_rural
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = f.codigo_banco
  LEFT JOIN zorva_pec.parametros par ON par.codigo_empresa = ne.codigo_empresa
 CROSS JOIN zorva.config_zorva cfg
 CROSS JOIN LATERAL (SELECT coalesce(sum(x.valor), 0) AS total
                       FROM zorva_fin.titulo_pagar x
                      WHERE x.sequencial_nota_entrada = ne.sequencial_nota_entrada) v
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL")
        .arg(porExtenso(QStringLiteral("t.data_emissao")), porExtenso(QStringLiteral("t.data_vencimento")),
             QString(kVencimentosNota));
}

// One text for both places that need it: FormShow only warns with it, while Imprime shows it and
// then aborts.
QString TF_RFaturamentoEntrada::TextoGrupoIcms(platform::Id codigoEmpresa)
{
    return QStringLiteral("Grupo de Icms não configurado nos parâmetros de Compra de Gado (Aba Faturamento) para a "
                          "Empresa") +
           QString::number(codigoEmpresa) + QStringLiteral(".\nPara continuar faça a parametrização necessária.");
}

TF_RFaturamentoEntrada::TF_RFaturamentoEntrada(QWidget *AOwner)
    : TCF_RFaturamentoEntrada(AOwner, QStringLiteral("F_RFaturamentoEntrada"))
{
    // A second window does not take over the global pointer while the first is alive.
    if (!F_RFaturamentoEntrada)
        F_RFaturamentoEntrada = this;
    setCaption(QStringLiteral("Imprime Documentos Financeiros"));
    // The names are plain ASCII literals, so fromLatin1 converts them without loss.
    const auto consulta = [this](const char *nome, const QString &sql) {
        return platform::db::novaConsulta(this, QString::fromLatin1(nome), sql);
    };
    Q_AcertoFormaPagamento = consulta("Q_AcertoFormaPagamento", SqlAcertoFormaPagamento());
    Q_Empresa = consulta("Q_Empresa", SqlEmpresa());
    Q_Parametros = consulta("Q_Parametros", kParametros);
    Q_ParametroVendas = consulta("Q_ParametroVendas", kParametroVendas);
    Q_Acerto = consulta("Q_Acerto", kAcerto);
    Q_Impressao_Nota = consulta("Q_Impressao_Nota", kImpressaoNota);
    Q_ContaFormaPagamento = consulta("Q_ContaFormaPagamento", kContaFormaPagamento);
    Q_UFEmpresa = consulta("Q_UFEmpresa", kUFEmpresa);
    Q_GrupoEspecieOC = consulta("Q_GrupoEspecieOC", kGrupoEspecieOC);
    Q_Recibo = consulta("Q_Recibo", SqlRecibo());
    Q_Fatura = consulta("Q_Fatura", kFatura);
    Q_ItemNota = consulta("Q_ItemNota", kItemNota);
    Q_Ipi = consulta("Q_Ipi", kIpi);
    Q_Icm = consulta("Q_Icm", kIcm);
    Q_Total = consulta("Q_Total", kTotal);
    Q_PautaGado = consulta("Q_PautaGado", kPautaGado);
    Q_Transportadora = consulta("Q_Transportadora", kTransportadora);
    Q_TranspOC = consulta("Q_TranspOC", kTranspOC);
    Q_NotaFiscalProdutor = consulta("Q_NotaFiscalProdutor", kNotaFiscalProdutor);
    Q_NotaFiscalProdutorEspecie = consulta("Q_NotaFiscalProdutorEspecie", kNotaFiscalProdutorEspecie);
    Q_GrupoICMS = consulta("Q_GrupoICMS", kGrupoICMS);
    Q_LoteAbate = consulta("Q_LoteAbate", kLoteAbate);
    Q_LoteAbatePreco = consulta("Q_LoteAbatePreco", kLoteAbatePreco);
    Q_UpdateTitulo = consulta("Q_UpdateTitulo", kUpdateTitulo);
    Q_UltimaNota = consulta("Q_UltimaNota", kUltimaNota);
    Q_Sequencia = consulta("Q_Sequencia", kSequencia);
    Q_Sequencia3 = consulta("Q_Sequencia3", kSequencia3);
    Q_ImpostoRenda = consulta("Q_ImpostoRenda", kImpostoRenda);
    Q_Adiantamento = consulta("Q_Adiantamento", kAdiantamento);

    // The reports keep working with the queries passed here, so the queries have to be created
    // first.
    ppNotaPromissoria = new TNotaPromissoria(this, Q_AcertoFormaPagamento, Q_Empresa);
    ppRecibo = new TReciboAcerto(this, Q_AcertoFormaPagamento, Q_Empresa);
    ppNotaPromissoriaRural = new TNotaPromissoriaRural1(this, Q_AcertoFormaPagamento, Q_Empresa);
    // Model 2 also receives Q_Recibo, which Imprime opens for a single title.
    ppNotaPromissoriaRural2 = new TNotaPromissoriaRural2(this, Q_Recibo, Q_AcertoFormaPagamento, Q_Empresa);
    // The receipt works on this form's own field through a pointer, so Imprime has to reset valor
    // before each run or the total would carry over from the previous one.
    ppRecibo->acumulado = &valor;

    using namespace platform::ui::layout;
    // make() creates the widgets and assigns the members, so nothing may use NumEdit3,
    // SpeedButton1, Label_Natureza or CheckBoxContrato before this statement.
    Column{noMargins(), spacing(4),
           make(CheckBoxContrato, "CheckBoxContrato", text(QStringLiteral("Gerar N.P.R. com Contrato"))),
           // The nature of operation: hidden, read by an invoice print routine.
           Row{noMargins(), spacing(6), make(NumEdit3, "NumEdit3", fixedWidth(90)),
               make(SpeedButton1, "SpeedButton1", text(QStringLiteral("...")),
                    tooltip(QStringLiteral("Pesquisa Natureza"))),
               make(Label_Natureza, "Label_Natureza")}}
        .appendTo(GroupBox2);
    NumEdit3->setDecimals(0);
    // All four start hidden. Of these only CheckBoxContrato is shown later, by HabilitaBotao.
    for (QWidget *w : std::initializer_list<QWidget *>{NumEdit3, SpeedButton1, Label_Natureza, CheckBoxContrato})
        w->setVisible(false);
    defineTamanhoCliente(460, 250);

    // setChecked does not emit clicked, so this does not run HabilitaBotao; FormShow calls
    // RadioButton1Click itself to bring the window into line.
    RadioButton1->setChecked(true);
    // Qt does not support exceptions that leave a slot, so each click handler runs inside
    // ui::guarded.
    connect(RadioButton1, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { RadioButton1Click(RadioButton1); }); });
    connect(RadioButton2, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { RadioButton2Click(RadioButton2); }); });
    connect(RadioButton3, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { RadioButton3Click(RadioButton3); }); });
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    NumEdit3->onExit = [this](QObject *s) { NumEdit3Exit(s); };
    // The key is passed on by reference, which lets NumEdit3KeyDown swallow it by setting it to
    // zero.
    AoPressionarTecla(NumEdit3, [this](int &key) { NumEdit3KeyDown(NumEdit3, key); });
}

TF_RFaturamentoEntrada::~TF_RFaturamentoEntrada()
{
    // The callback captures this form. Clearing it keeps a focus change during teardown from
    // calling NumEdit3Exit on a half-destroyed object.
    NumEdit3->onExit = nullptr;
    if (F_RFaturamentoEntrada == this)
        F_RFaturamentoEntrada = nullptr;
}

// Depends on m_pais, which FormShow reads; the answer has no meaning before the window has been
// shown.
bool TF_RFaturamentoEntrada::Espanhol() const
{
    return m_pais == kPaisEspanhol;
}

// A company without a parameter row and one whose group is zero both count as not configured. The
// emptiness test comes first so that no field is read from an empty result.
bool TF_RFaturamentoEntrada::GrupoIcmsConfigurado() const
{
    return !Q_Parametros->isEmpty() &&
           Q_Parametros->fieldByName(QStringLiteral("SEQUENCIAL_GRUPO_ICMS")).asInteger() != 0;
}

// The order counts here: the settings come first, then the settlement, then the invoice found
// through the settlement, and only then the nature of operation, which compares values from both
// sides.
void TF_RFaturamentoEntrada::FormShow(QObject *Sender)
{
    TCF_RFaturamentoEntrada::FormShow(Sender);
    // A setting that is missing or not a number becomes 0, so the documents then come out in
    // Portuguese.
    m_pais = LeConfiguracao(QStringLiteral("codigo_pais_empresa")).toInt();
    const QVariant empresa = QVariant::fromValue(CodigoEmpresa);
    // The company's settings.
    abre(Q_Parametros, {{"CODIGO_EMPRESA", empresa}});
    // Only model 1 offers the contract option. Imprime uses the second layout for any model other
    // than 0, so model 2, for example, gets that layout without the option.
    v_utiliza_npr_contrato =
        !Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QStringLiteral("MODELO_NPR")).asInteger() == 1;
    abre(Q_ParametroVendas, {{"CODIGO_EMPRESA", empresa}});
    // Zero stands in for a company without sales parameters; Imprime then labels the invoice
    // "NFF".
    utiliza_nfe =
        Q_ParametroVendas->isEmpty() ? 0 : Q_ParametroVendas->fieldByName(QStringLiteral("UTILIZA_NFE")).asInteger();
    tipo_ambiente = Q_ParametroVendas->isEmpty()
                        ? 0
                        : Q_ParametroVendas->fieldByName(QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE")).asInteger();
    // Only a warning at this point: the window still opens, and the refusal comes when printing is
    // tried.
    if (!GrupoIcmsConfigurado())
        ui::messageBox(TextoGrupoIcms(CodigoEmpresa), QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    valor = Currency();
    // The settlement form's settlements read again, on the same settlement.
    if (ReabreAcertos)
        ReabreAcertos();
    // Read after ReabreAcertos, so this window and the opener's list show the same state of the
    // settlement.
    abre(Q_Acerto, {{"ID_ACERTO", QVariant::fromValue(IdAcerto)}});
    // Stays null without a settlement or an invoice. A comparison with null matches no row, so
    // Q_Impressao_Nota then simply opens empty.
    const QVariant nota =
        Q_Acerto->isEmpty() ? QVariant() : Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
    numero_nota = Q_Acerto->isEmpty() ? 0 : Q_Acerto->fieldByName(QStringLiteral("NOTA_ENTRADA")).asLargeInt();
    abre(Q_Impressao_Nota, {{"SEQUENCIAL_NOTA_ENTRADA", nota}});
    abre(Q_ContaFormaPagamento, {{"ID_ACERTO", QVariant::fromValue(IdAcerto)}});
    // Hidden until RadioButton1Click at the end of this method decides whether the issuer box
    // belongs on screen.
    GroupBox1->hide();
    abre(Q_UFEmpresa, {{"CODIGO_EMPRESA", empresa}});
    // The nature of operation.
    QVariant natureza;
    // The value 1 marks a transfer, which has a nature of operation of its own and skips the
    // comparison of states.
    if (CompraTransferencia != 1) {
        const QString ufEmpresa =
            Q_UFEmpresa->isEmpty() ? QString() : Q_UFEmpresa->fieldByName(QStringLiteral("UF")).asString();
        const QString ufPropriedade =
            Q_Impressao_Nota->isEmpty() ? QString() : Q_Impressao_Nota->fieldByName(QStringLiteral("UF_PR")).asString();
        // A company in SP buying from a property in MS takes NATUREZA_FORA_ESTADO; with both in SP
        // it takes NATUREZA_DENTRO_ESTADO. Without an invoice row the property's state is empty,
        // so a company that has a state gets the first of the two.
        if (!Q_Parametros->isEmpty())
            natureza = Q_Parametros
                           ->fieldByName(ufEmpresa != ufPropriedade ? QStringLiteral("NATUREZA_FORA_ESTADO")
                                                                    : QStringLiteral("NATUREZA_DENTRO_ESTADO"))
                           .value();
    } else if (!Q_Parametros->isEmpty() &&
               !Q_Parametros->fieldByName(QStringLiteral("NATUREZA_TRANSF_FORA_UF")).isNull()) {
        natureza = Q_Parametros->fieldByName(QStringLiteral("NATUREZA_TRANSF_FORA_UF")).value();
    } else {
        // Reached by a transfer when the parameter is null or the company has no parameter row.
        // The nature stays null and the window goes on opening.
        ui::messageDlg(QString(kNaturezaTransferencia), ui::MsgType::Information, ui::mbOK);
    }
    // The value is set by code and not typed, so the exit handler is called by hand to refresh the
    // name beside it.
    NumEdit3->setValue(natureza);
    NumEdit3Exit(NumEdit3);
    // Applies the visibility rules for whichever radio button is checked, since HabilitaBotao
    // reads the buttons and not the sender.
    RadioButton1Click(RadioButton1);
}

// Matches the options to the checked document: the issuer box for the promissory note, the
// contract box for the rural note, neither for the receipt.
void TF_RFaturamentoEntrada::HabilitaBotao()
{
    if (RadioButton1->isChecked()) {
        GroupBox1->show();
        CheckBoxContrato->hide();
        // The default issuer, as the template takes it.
        const QVariant padrao = LeConfiguracao(QStringLiteral("emitente_default"));
        // Only an empty box is filled, so an issuer the user has typed survives a switch between
        // documents. A setting that is null, blank or "0" means there is no default.
        if (NumEdit1->idValue() == 0 && !padrao.isNull() && padrao.toString().trimmed() != QLatin1String("0") &&
            !padrao.toString().trimmed().isEmpty()) {
            NumEdit1->setValue(padrao);
            // Runs the same check as a typed code, so a default issuer that is not accepted is
            // cleared from the box as well.
            NumEdit1Exit(NumEdit1);
        }
    } else if (RadioButton2->isChecked()) {
        GroupBox1->hide();
        // The tick is dropped each time the rural note is chosen, so a contract has to be asked
        // for again after switching documents.
        CheckBoxContrato->setChecked(false);
        CheckBoxContrato->setVisible(v_utiliza_npr_contrato);
    } else {
        GroupBox1->hide();
        CheckBoxContrato->hide();
    }
}

// The three radio handlers do the same thing, because HabilitaBotao looks at which button is
// checked.
void TF_RFaturamentoEntrada::RadioButton1Click(QObject *)
{
    HabilitaBotao();
}

void TF_RFaturamentoEntrada::RadioButton2Click(QObject *)
{
    HabilitaBotao();
}

void TF_RFaturamentoEntrada::RadioButton3Click(QObject *)
{
    HabilitaBotao();
}

void TF_RFaturamentoEntrada::NumEdit1Exit(QObject *Sender)
{
    // The inherited handler has to run first, since the test below asks whether it ended up with
    // an issuer for the typed code.
    TCF_RFaturamentoEntrada::NumEdit1Exit(Sender);
    // A refused code does not stay in the box.
    if (NumEdit1->idValue() != 0 && !TemEmitente())
        NumEdit1->setValue(QVariant());
}

void TF_RFaturamentoEntrada::SpeedButton1Click(QObject *)
{
    // A null or empty answer means nothing was picked; the nature already in the box is then kept.
    const QVariant v = F_PesquisaGlobal5->Open(kNaturezas, 1, 2, 1, pgSingle);
    if (v.isNull() || v.toString().isEmpty())
        return;
    NumEdit3->setValue(v);
    NumEdit3Exit(NumEdit3);
}

void TF_RFaturamentoEntrada::NumEdit3KeyDown(QObject *, int &Key)
{
    if (Key == Qt::Key_F3) {
        // Zero tells the caller that the key has been dealt with, so F3 goes no further.
        Key = 0;
        SpeedButton1->performClick();
    }
}

void TF_RFaturamentoEntrada::NumEdit3Exit(QObject *)
{
    const platform::Id codigo = NumEdit3->idValue();
    // Code 0 stands for an empty box and clears the label without a query to the database.
    Label_Natureza->setText(codigo == 0
                                ? QString()
                                : BuscaValor(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), QStringLiteral("NOME"),
                                             QStringLiteral("CODIGO_NATUREZA_OPERACAO"), QVariant::fromValue(codigo))
                                      .toString());
}

void TF_RFaturamentoEntrada::B_VisualizaClick(QObject *Sender)
{
    TCF_RFaturamentoEntrada::B_VisualizaClick(Sender);
    // False means preview: Imprime then skips the printer dialog.
    Imprime(false);
}

void TF_RFaturamentoEntrada::B_ImprimeClick(QObject *Sender)
{
    TCF_RFaturamentoEntrada::B_ImprimeClick(Sender);
    Imprime(true);
}

void TF_RFaturamentoEntrada::CarregaLogotipo()
{
    // The flag records that a read was tried, not that it worked, so the logo is fetched at most
    // once for each window.
    if (m_logotipoLido)
        return;
    // Set before the read on purpose: after a failure the next print does not try again and simply
    // goes out without a picture.
    m_logotipoLido = true;
    try {
        m_logotipo = LogotipoEmpresa();
    } catch (const platform::Exception &) {
        // A logo that cannot be read leaves the pictures empty.
    }
}

// The checks come first and the queries after them, so a refused or cancelled print opens nothing.
// Then one report is filled according to the checked radio button and run. The report objects live
// as long as the form, which is why their fields are set again on each run.
void TF_RFaturamentoEntrada::Imprime(bool impressora)
{
    // Applies to all documents, unlike the issuer check below, which concerns only the promissory
    // note.
    if (!GrupoIcmsConfigurado()) {
        ui::messageBox(TextoGrupoIcms(CodigoEmpresa), QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
        // Abort unwinds out of the button's handler as well, so nothing placed after the call to
        // Imprime would run.
        throw platform::Abort();
    }
    // The promissory note prints its issuer's name, document and address.
    if (RadioButton1->isChecked() && !TemEmitente()) {
        ui::messageDlg(QStringLiteral("Informe o Emitente: a Nota Promissória precisa do nome, do CPF/CNPJ e do "
                                      "endereço do emitente!"),
                       ui::MsgType::Warning, ui::mbOK);
        NumEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The && keeps the preview away from the printer dialog, which is asked for only when
    // printing. A false answer ends the run before any query is opened.
    if (impressora && !B_ConfiguraClick(B_Imprime))
        return;
    // The country goes along because SqlEmpresa uses it to decide between the company and its head
    // company.
    abre(Q_Empresa, {{"CODIGO_EMPRESA", QVariant::fromValue(CodigoEmpresa)}, {"CODIGO_PAIS_EMPRESA", m_pais}});
    abre(Q_GrupoEspecieOC, {{"ID_ORDEM_COMPRA_GADO", QVariant::fromValue(IdOrdemCompra)}});
    const QString grupo =
        Q_GrupoEspecieOC->isEmpty() ? QString() : Q_GrupoEspecieOC->fieldByName(QStringLiteral("DESCRICAO")).asString();
    // With the group BOI the caption reads "BOI para abate conforme Nota(s) Fiscal(is)" in the
    // first layout and "BOI para abate" in the second.
    ppNotaPromissoriaRural->legendaEspecie = grupo + QStringLiteral(" para abate conforme Nota(s) Fiscal(is)");
    ppNotaPromissoriaRural2->legendaEspecie = grupo + QStringLiteral(" para abate");
    // Opened before the branches below, because they read the title, the currency symbol and the
    // amount in words from it.
    abre(Q_AcertoFormaPagamento, {{"ID_ACERTO", QVariant::fromValue(IdAcerto)}});
    // Each run counts its receipts from nothing.
    valor = Currency();
    const bool espanhol = Espanhol();
    const auto dia = [this](int d) { return DiaExtenso(d); };
    // The Spanish amount in words of the instalment the band prints.
    const auto extensoEspanhol = [this](const platform::Decimal &) {
        // Ignores the amount passed in and reads the current row of the query, so it is right only
        // while the report walks Q_AcertoFormaPagamento row by row.
        return Q_AcertoFormaPagamento->fieldByName(QStringLiteral("VALOR_TOTAL_EXTENSO")).asString();
    };
    platform::report::Report *relatorio = nullptr;
    if (RadioButton2->isChecked()) {
        CarregaLogotipo();
        // Model 0 or no parameter row selects the first layout; any other number selects the
        // second.
        if (!Q_Parametros->isEmpty() && Q_Parametros->fieldByName(QStringLiteral("MODELO_NPR")).asInteger() != 0) {
            // The query has just been opened, so this is the title of its first row, the newest
            // instalment. Without instalments the key is null and Q_Recibo stays empty.
            abre(Q_Recibo,
                 {{"SEQUENCIAL_TITULO_PAGAR",
                   Q_AcertoFormaPagamento->isEmpty()
                       ? QVariant()
                       : Q_AcertoFormaPagamento->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()}});
            Q_AcertoFormaPagamento->first();
            // isHidden looks at the box's own state and not at its parents, so the tick counts
            // only when HabilitaBotao has offered the option for this document.
            ppNotaPromissoriaRural2->contrato = !CheckBoxContrato->isHidden() && CheckBoxContrato->isChecked();
            ppNotaPromissoriaRural2->logotipo = m_logotipo;
            relatorio = ppNotaPromissoriaRural2;
        } else {
            ppNotaPromissoriaRural->espanhol = espanhol;
            ppNotaPromissoriaRural->diaExtenso = dia;
            ppNotaPromissoriaRural->logotipo = m_logotipo;
            ppNotaPromissoriaRural->ajustaPais();
            relatorio = ppNotaPromissoriaRural;
        }
    } else if (RadioButton3->isChecked()) {
        CarregaLogotipo();
        ppRecibo->espanhol = espanhol;
        ppRecibo->logotipo = m_logotipo;
        // Comes from the count made in FormShow, so payment lines added while the window is open
        // are not included until it is shown again.
        ppRecibo->parcelas = Q_ContaFormaPagamento->isEmpty()
                                 ? 0
                                 : Q_ContaFormaPagamento->fieldByName(QStringLiteral("QUANTIDADE")).asInteger();
        // Usage 0 gives "NFF", and so does usage 1 with environment 2; usage 1 with environment 1
        // gives "NFe".
        ppRecibo->tipoNota = utiliza_nfe == 0 || (utiliza_nfe == 1 && tipo_ambiente == 2) ? QStringLiteral("NFF")
                                                                                          : QStringLiteral("NFe");
        // Set only for the Spanish country; otherwise the report is left with the amount in words
        // it already has.
        if (espanhol)
            ppRecibo->valorExtenso = extensoEspanhol;
        relatorio = ppRecibo;
    } else {
        ppNotaPromissoria->emitente = Emitente();
        // SIFRAO comes from the invoice's currency index, with "R$" as the query's own fallback.
        // The same symbol is used here when there is no row to read.
        ppNotaPromissoria->simboloMoeda =
            Q_AcertoFormaPagamento->isEmpty()
                ? QStringLiteral("R$")
                : Q_AcertoFormaPagamento->fieldByName(QStringLiteral("SIFRAO")).asString();
        ppNotaPromissoria->diaExtenso = dia;
        if (espanhol)
            ppNotaPromissoria->valorExtenso = extensoEspanhol;
        relatorio = ppNotaPromissoria;
    }
    // The one place that runs a report, whichever branch chose it; the flag still tells printing
    // from preview.
    Executa(*relatorio, impressora);
}

// ---- the published methods ------------------------------------------------------------------------

void TF_RFaturamentoEntrada::RegistraRotinaImpressaoNotaGado(const QString &Nome, RotinaImpressaoNotaGado Rotina)
{
    // Registering a name again replaces the earlier routine. Because of the normalised key, " abc
    // " and "ABC" are the same entry.
    rotinasImpressao().insert(Nome.trimmed().toUpper(), Rotina);
}

void TF_RFaturamentoEntrada::RemoveRotinaImpressaoNotaGado(const QString &Nome)
{
    // Removing a name that was never registered does nothing.
    rotinasImpressao().remove(Nome.trimmed().toUpper());
}

TF_RFaturamentoEntrada::RotinaImpressaoNotaGado
TF_RFaturamentoEntrada::RotinaImpressaoNotaGadoRegistrada(const QString &Nome)
{
    // The name is normalised as in the registration, so the case and outer spaces of the
    // configured value do not matter.
    const QString chave = Nome.trimmed().toUpper();
    // A blank name and an unknown one both give a null routine, which ImprimeNota tests for before
    // calling.
    return chave.isEmpty() ? nullptr : rotinasImpressao().value(chave, nullptr);
}

void TF_RFaturamentoEntrada::ImprimeNota(double nf)
{
    // The exception doubles as a jump: a missing routine and a routine that throws
    // ErroCarregandoDll itself end in the same message. Other exceptions pass through to the
    // caller.
    try {
        // The configured name only chooses one of the routines the library carries.
        const RotinaImpressaoNotaGado rotina =
            RotinaImpressaoNotaGadoRegistrada(LeConfiguracao(QStringLiteral("imprime_nota_entrada_gado")).toString());
        if (!rotina)
            throw ErroCarregandoDll();
        // Hands over the address of the global pointer, so the routine works on the window
        // registered there, which need not be this instance.
        rotina(&F_RFaturamentoEntrada, nf);
    } catch (const ErroCarregandoDll &) {
        ui::messageDlg(QString(kErroImpressaoNota), ui::MsgType::Error, ui::mbOK);
    }
}

// Turns numbers into ranges: 10, 11, 12, 15, 15, 20 gives "10 a 12 e 15 e 20". The input has to be
// in ascending order, as only neighbours are compared; an empty list gives an empty text.
QString TF_RFaturamentoEntrada::ConcatenaNumeros(const QList<qint64> &numeros)
{
    QStringList corridas;
    // The loop has no step of its own; i jumps past the whole run at the end of the body.
    for (qsizetype i = 0; i < numeros.size();) {
        // i and j are the first and last positions of the run. The test on j + 1 keeps the
        // look-ahead inside the list.
        qsizetype j = i;
        // Equal or consecutive neighbours make one run.
        while (j + 1 < numeros.size() && (numeros[j + 1] == numeros[j] || numeros[j + 1] == numeros[j] + 1))
            ++j;
        // Compares the values and not the positions, so a run made only of repeats, such as 15 and
        // 15, prints as "15" and not as "15 a 15".
        corridas << (numeros[j] == numeros[i]
                         ? QString::number(numeros[i])
                         : QString::number(numeros[i]) + QStringLiteral(" a ") + QString::number(numeros[j]));
        i = j + 1;
    }
    return corridas.join(QStringLiteral(" e "));
}

// Lists the producer invoices of an order, limited to the property and the entity of the invoice
// of the settlement now open in Q_Acerto.
QString TF_RFaturamentoEntrada::Concatena_NFP(platform::Id OC)
{
    // active() is asked first because the method can be called before FormShow has opened the
    // query.
    const QVariant nota = Q_Acerto->active() && !Q_Acerto->isEmpty()
                              ? Q_Acerto->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()
                              : QVariant();
    const platform::db::Row n =
        platform::db::selectRow(BaseDados(), kPropriedadeNota, {{"SEQUENCIAL_NOTA_ENTRADA", nota}});
    // A settlement without an invoice leaves the key null, no row is found, and the text is empty.
    if (!n)
        return {};
    auto q = platform::db::selectRows(BaseDados(), kNotasProdutor,
                                      {{"ID_ORDEM_COMPRA_GADO", QVariant::fromValue(OC)},
                                       {"ID_PROPRIEDADE_RURAL", n[QStringLiteral("ID_PROPRIEDADE_RURAL")].value()},
                                       {"ID_ENTIDADE", n[QStringLiteral("ID_ENTIDADE")].value()}});
    QList<qint64> numeros;
    // The rows arrive sorted by number, as ConcatenaNumeros needs them.
    for (platform::db::RecordWalk w(*q); w.next();)
        numeros << q->fieldByName(QStringLiteral("NUMERO_NOTA_FISCAL_PRODUTOR")).asLargeInt();
    return ConcatenaNumeros(numeros);
}

int TF_RFaturamentoEntrada::VerificaDestacaFunrural()
{
    // Entity 0 is passed on when no settlement is open.
    const platform::Id entidade = Q_Acerto->active() && !Q_Acerto->isEmpty()
                                      ? Q_Acerto->fieldByName(QStringLiteral("CODIGO_ENTIDADE")).asId()
                                      : 0;
    // The leading :: is needed: inside the class the plain name finds this method and hides the
    // free function.
    return ::VerificaDestacaFunrural(CodigoEmpresa, entidade);
}

Currency TF_RFaturamentoEntrada::Truncar(Currency Valor)
{
    // The integer part and the cents the fraction holds (a hundredth of a cent of slack).
    const Currency inteiro = Valor.rounded(0, platform::Rounding::TowardZero);
    // For 12.3456 the integer part is 12 and the fraction times 100 is 34.56; with the slack it is
    // 34.5601, cut to 34, and the result is 12.34. Amounts are cut and not rounded, so 12.349 also
    // gives 12.34.
    const Currency centavos = ((Valor - inteiro) * Currency::fromText(u"100") + Currency::fromText(u"0.0001"))
                                  .rounded(0, platform::Rounding::TowardZero);
    return inteiro + centavos / Currency::fromText(u"100");
}

// Closes the preview windows of the whole application, not only those opened from this form.
void TF_RFaturamentoEntrada::QRDestroi()
{
    const QWidgetList janelas = QApplication::topLevelWidgets();
    // qobject_cast gives null for other windows, which are passed over. deleteLater leaves the
    // destruction to the event loop, so a preview that is still handling an event is not destroyed
    // under its own code.
    for (qsizetype i = janelas.size() - 1; i >= 0; --i)
        if (auto *p = qobject_cast<TF_Preview *>(janelas[i]))
            p->deleteLater();
}

QString TF_RFaturamentoEntrada::DiaExtensoEspanhol(int dia)
{
    // The position is the day minus one, so the order of the 31 names must not change. The
    // accented names are why the lookup uses fromUtf8.
    static const char *const dias[] = {
        "Uno",         "Dos",        "Tres",         "Cuatro",      "Cinco",      "Seis",        "Siete",
        "Ocho",        "Nueve",      "Diez",         "Once",        "Doce",       "Trece",       "Catorce",
        "Quince",      "Dieciséis",  "Diecisiete",   "Dieciocho",   "Diecinueve", "Veinte",      "Veintiuno",
        "Veintidós",   "Veintitrés", "Veinticuatro", "Veinticinco", "Veintiséis", "Veintisiete", "Veintiocho",
        "Veintinueve", "Treinta",    "Treinta y uno"};
    // Day 1 gives "Uno" and day 31 "Treinta y uno". A number outside that range gives an empty
    // text and never reaches the table.
    return dia >= 1 && dia <= 31 ? QString::fromUtf8(dias[dia - 1]) : QString();
}

// Imprime gives this to the reports as a callback, so the language follows the country without the
// reports knowing about it. The :: reaches the free function that this method's name hides.
QString TF_RFaturamentoEntrada::DiaExtenso(int Dia) const
{
    return Espanhol() ? DiaExtensoEspanhol(Dia) : ::DiaExtenso(Dia);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlAcertoFormaPagamento", &TF_RFaturamentoEntrada::SqlAcertoFormaPagamento},
               {"SqlEmpresa", &TF_RFaturamentoEntrada::SqlEmpresa}, {"SqlRecibo", &TF_RFaturamentoEntrada::SqlRecibo},
               {"kFatura", kFatura}, {"kItemNota", kItemNota}, {"kIpi", kIpi}, {"kIcm", kIcm}, {"kTotal", kTotal},
               {"kPautaGado", kPautaGado}, {"kTransportadora", kTransportadora}, {"kTranspOC", kTranspOC},
               {"kNotaFiscalProdutor", kNotaFiscalProdutor}, {"kNotaFiscalProdutorEspecie", kNotaFiscalProdutorEspecie},
               {"kGrupoICMS", kGrupoICMS}, {"kLoteAbate", kLoteAbate}, {"kLoteAbatePreco", kLoteAbatePreco},
               {"kUpdateTitulo", kUpdateTitulo}, {"kUltimaNota", kUltimaNota}, {"kSequencia", kSequencia},
               {"kSequencia3", kSequencia3}, {"kImpostoRenda", kImpostoRenda}, {"kAdiantamento", kAdiantamento},
               {"kParametros", kParametros}, {"kParametroVendas", kParametroVendas}, {"kAcerto", kAcerto},
               {"kImpressaoNota", kImpressaoNota}, {"kContaFormaPagamento", kContaFormaPagamento},
               {"kUFEmpresa", kUFEmpresa}, {"kGrupoEspecieOC", kGrupoEspecieOC}, {"kNaturezas", kNaturezas},
               {"kNotasProdutor", kNotasProdutor}, {"kPropriedadeNota", kPropriedadeNota});
