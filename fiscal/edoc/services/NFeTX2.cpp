/*
 * Builds the TX2 text of one NF-e from queries whose column aliases are the field names, then
 * stores that text and the access key on the note. GeraTX2NFe drives it: it reads the header,
 * takes the key from it, runs the checks and appends block after block to a single list of lines,
 * so the order of its statements is the order of the text. The header and item queries have one
 * branch per layout version, joined by UNION ALL under opposite conditions, so both branches must
 * keep the same columns in the same positions. Item groups are matched to their items by column
 * position. A refusal is raised before the final update, which leaves the stored text as it was.
 */
#include "NFeTX2.h"

#include "Tx2.h"
#include "U_FuncoesTexto.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"

#include <QHash>

using namespace platform::db;

namespace tx2_nfe {

namespace {

// Whether the note's company emits on the layout 3.x (else 4.00). %1 the note's company column.
constexpr platform::TextConstant kLayout3 =
    u"(coalesce((SELECT pv.versao_xml FROM zorva_nfe.parametros pv WHERE pv.codigo_empresa = %1), '4.00') LIKE '3%')";

// The items' ICMS situations that decide the totals sent, the company's carrier switch and the
// technical notes in force on the note's day, for the header query's parameters.
constexpr platform::TextConstant kParametrosNota = uR"SQL(SELECT /*PRG# 4412*/
       CASE WHEN EXISTS (SELECT 1 FROM zorva_nfe.vw_item_nfe2 i
                          WHERE i.id_nota_fiscal = v.id_nota_fiscal AND right(i.cst_icms, 3) = '900')
            THEN 1 ELSE 0 END AS existe_cst900,
       CASE WHEN EXISTS (SELECT 1 FROM zorva_nfe.vw_item_nfe2 i
                          WHERE i.id_nota_fiscal = v.id_nota_fiscal AND right(i.cst_icms, 3) IN ('051', '151', '251'))
            THEN 1 ELSE 0 END AS existe_cst51,
       CASE WHEN EXISTS (SELECT 1 FROM zorva_nfe.vw_item_nfe2 i
                          WHERE i.id_nota_fiscal = v.id_nota_fiscal AND right(i.cst_icms, 3) IN ('002', '015', '053'))
            THEN 1 ELSE 0 END AS existe_cst_monofasica,
       coalesce((SELECT vp.nao_enviar_transp_op_intermun FROM zorva_ven.parametros vp
                  WHERE vp.codigo_empresa = v.codigo_empresa), 0) AS nao_envia_transp,
       v.tipo_documento, v.serie, e.tipo_pessoa, v.codigo_empresa
  FROM zorva_nfe.vw_nfe2 v
  JOIN zorva_fis.empresa e ON e.codigo_empresa = v.codigo_empresa
 WHERE v.id_nota_fiscal = :ID_NOTA)SQL";

// The header of one note (Q_TagsNFe). %1 the layout version, %2 indPag (layout 3 only), %3 the
// totals of layout 4 only, %4 the branch's condition. The key column stays last.
constexpr platform::TextConstant kTagsNFe = uR"SQL(SELECT /*PRG# 4412*/ %1 AS versao_A02,
       'NFe' || v.chave_acesso AS ID_A03,
       zorva_nfe.codigo_uf(e.uf) AS cUF_B02,
       substr(v.chave_acesso, 36, 8) AS cNF_B03,
       substr(upper(v.natureza_operacao), 1, 60) AS natOp_B04,
       %2 AS indPag_B05,
       v.modelo AS mod_B06,
       coalesce(nullif(ltrim(zorva.so_numero(v.serie), '0'), ''), '0') AS serie_B07,
       v.numero_documento::text AS nNF_B08,
       to_char(v.data_emissao, 'YYYY-MM-DD"T"HH24:MI:SS') || '-03:00' AS dhEmi_B09,
       to_char(coalesce(v.data_saida_entrada, v.data_emissao), 'YYYY-MM-DD"T"HH24:MI:SS') || '-03:00' AS dhSaiEnt_B10,
       v.tipo_documento::text AS tpNF_B11,
       CASE WHEN d.uf = 'EX' THEN '3' WHEN d.uf IS NULL OR d.uf = e.uf THEN '1' ELSE '2' END AS idDest_B11a,
       (SELECT c.codigo_municipio_ibge FROM zorva_fin.cidade c
         WHERE c.uf = e.uf AND upper(c.descricao) = upper(e.cidade) ORDER BY c.id_cidade LIMIT 1)::text AS cMunFG_B12,
       '1' AS tpImp_B21,
       coalesce(v.forma_emissao, 1)::text AS tpEmis_B22,
       substr(v.chave_acesso, 44, 1) AS cDV_B23,
       coalesce(p.identificacao_ambiente_nfe, 2)::text AS tpAmb_B24,
       v.finalidade::text AS finNFe_B25,
       CASE WHEN coalesce(v.consumidor_final, 0) = 1 OR coalesce(d.inscricao_estadual, '') = ''
                 OR upper(d.inscricao_estadual) = 'ISENTO' THEN '1' ELSE '0' END AS indFinal_B25a,
       CASE WHEN v.finalidade IN (2, 3) THEN '0' ELSE '9' END AS indPres_B25b,
       CASE WHEN zorva_pdv.datavigencianotatecnica('2020.006', :AMBIENTE) <= v.data_emissao
            THEN CASE WHEN v.cnpj_intermediador IS NULL THEN '0' ELSE '1' END END AS indIntermed_B25c,
       '0' AS procEmi_B26,
       'ZORVA 1.0' AS verProc_B27,
       CASE WHEN coalesce(v.forma_emissao, 1) <> 1
            THEN to_char(v.data_contingencia, 'YYYY-MM-DD"T"HH24:MI:SS') || '-03:00' END AS dhCont_B28,
       CASE WHEN coalesce(v.forma_emissao, 1) <> 1 THEN v.justificativa_contingencia END AS xJust_B29,
       CASE WHEN coalesce(e.tipo_pessoa, 'J') <> 'F' THEN lpad(zorva.so_numero(e.cgc), 14, '0') END AS CNPJ_C02,
       CASE WHEN e.tipo_pessoa = 'F' THEN lpad(zorva.so_numero(e.cgc), 11, '0') END AS CPF_C02a,
       e.razao_social AS xNome_C03,
       e.nome_fantasia AS xFant_C04,
       e.endereco AS xLgr_C06,
       coalesce(e.numero, 'S/N') AS nro_C07,
       e.complemento AS xCpl_C08,
       e.bairro AS xBairro_C09,
       (SELECT c.codigo_municipio_ibge FROM zorva_fin.cidade c
         WHERE c.uf = e.uf AND upper(c.descricao) = upper(e.cidade) ORDER BY c.id_cidade LIMIT 1)::text AS cMun_C10,
       e.cidade AS xMun_C11,
       e.uf AS UF_C12,
       zorva.so_numero(e.cep) AS CEP_C13,
       '1058' AS cPais_C14,
       'BRASIL' AS xPais_C15,
       nullif(zorva.so_numero(e.telefone), '') AS fone_C16,
       zorva.so_numero(e.inscricao_estadual) AS IE_C17,
       '3' AS CRT_C21,
       CASE WHEN d.uf = 'EX' THEN ' ' WHEN d.tipo_entidade = 'J' THEN lpad(zorva.so_numero(d.cpf_cnpj), 14, '0') END
         AS CNPJ_E02,
       CASE WHEN d.tipo_entidade = 'F' AND coalesce(d.uf, ' ') <> 'EX' THEN lpad(zorva.so_numero(d.cpf_cnpj), 11, '0') END
         AS CPF_E03,
       CASE WHEN d.uf = 'EX' THEN ' ' END AS idEstrangeiro_E03a,
       CASE WHEN coalesce(p.identificacao_ambiente_nfe, 2) = 2
            THEN 'NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' ELSE d.nome END AS xNome_E04,
       d.endereco AS xLgr_E06,
       coalesce(d.numero, 'S/N') AS nro_E07,
       d.complemento AS xCpl_E08,
       d.bairro AS xBairro_E09,
       CASE WHEN d.uf = 'EX' THEN '9999999' ELSE dc.codigo_municipio_ibge::text END AS cMun_E10,
       CASE WHEN d.uf = 'EX' THEN 'EXTERIOR' ELSE dc.descricao END AS xMun_E11,
       d.uf AS UF_E12,
       zorva.so_numero(d.cep) AS CEP_E13,
       '1058' AS cPais_E14,
       'BRASIL' AS xPais_E15,
       nullif(zorva.so_numero(d.telefone), '') AS fone_E16,
       CASE WHEN coalesce(d.inscricao_estadual, '') = '' THEN '9' WHEN upper(d.inscricao_estadual) = 'ISENTO' THEN '2'
            ELSE '1' END AS indIEDest_E16a,
       CASE WHEN coalesce(d.inscricao_estadual, '') <> '' AND upper(d.inscricao_estadual) <> 'ISENTO'
            THEN zorva.so_numero(d.inscricao_estadual) END AS IE_E17,
       d.email AS email_E19,
       to_char(v.base_icms, 'FM999999999999990.00') AS vBC_W03,
       to_char(v.valor_icms, 'FM999999999999990.00') AS vICMS_W04,
       '0.00' AS vICMSDeson_W04a,
       %3
       CASE WHEN :EXISTECST900 = 1 THEN '0.00' ELSE '0.00' END AS vBCST_W05,
       '0.00' AS vST_W06,
       CASE WHEN :EXISTECSTMONOFASICA = 1 THEN '0.00' END AS vICMSMono_W06c,
       to_char(v.total_produtos, 'FM999999999999990.00') AS vProd_W07,
       to_char(v.frete, 'FM999999999999990.00') AS vFrete_W08,
       '0.00' AS vSeg_W09,
       to_char(v.descontos, 'FM999999999999990.00') AS vDesc_W10,
       '0.00' AS vII_W11,
       to_char(v.valor_ipi, 'FM999999999999990.00') AS vIPI_W12,
       '0.00' AS vPIS_W13,
       '0.00' AS vCOFINS_W14,
       to_char(v.despesas, 'FM999999999999990.00') AS vOutro_W15,
       to_char(v.valor_total, 'FM999999999999990.00') AS vNF_W16,
       '0.00' AS vTotTrib_W16a,
       v.modalidade_frete::text AS modFrete_X02,
       CASE WHEN NOT transp_fora THEN zorva.so_numero(t.cnpj) END AS CNPJ_X04,
       CASE WHEN NOT transp_fora THEN t.razao_social END AS xNome_X06,
       CASE WHEN NOT transp_fora THEN nullif(zorva.so_numero(te.inscricao_estadual), '') END AS IE_X07,
       CASE WHEN NOT transp_fora THEN te.endereco END AS xEnder_X08,
       CASE WHEN NOT transp_fora THEN tc.descricao END AS xMun_X09,
       CASE WHEN NOT transp_fora THEN te.uf END AS UF_X10,
       to_char(v.peso_liquido, 'FM999999999990.000') AS pesoL_X32,
       to_char(v.peso_bruto, 'FM999999999990.000') AS pesoB_X33,
       CASE WHEN :EXISTECST51 = 1
            THEN coalesce(v.informacao_complementar || ' ', '') || 'ICMS DIFERIDO CONFORME LEGISLACAO ESTADUAL'
            ELSE v.informacao_complementar END AS infCpl_Z03,
       :IMPRESSORA_EDOC AS impressora,
       CASE WHEN tecnica THEN p.cnpj_resp_tecnico END AS CNPJ_ZD02,
       CASE WHEN tecnica THEN p.contato_resp_tecnico END AS xContato_ZD04,
       CASE WHEN tecnica THEN p.email_resp_tecnico END AS email_ZD05,
       CASE WHEN tecnica THEN p.fone_resp_tecnico END AS fone_ZD06,
       CASE WHEN tecnica AND coalesce(p.envia_hash_resp_tecnico, 0) = 1 THEN p.id_csrt_resp_tecnico END AS idCSRT_ZD08,
       CASE WHEN tecnica AND coalesce(p.envia_hash_resp_tecnico, 0) = 1
            THEN zorva_nfe.hash_csrt(v.codigo_empresa, v.chave_acesso) END AS hashCSRT_ZD09,
       v.id_nota_fiscal AS id_nota
  FROM zorva_nfe.vw_nfe2 v
  JOIN zorva_fis.empresa e ON e.codigo_empresa = v.codigo_empresa
  LEFT JOIN zorva_nfe.parametros p ON p.codigo_empresa = v.codigo_empresa
  LEFT JOIN zorva_ven.entidade d ON d.id_entidade = v.id_entidade_destinatario
  LEFT JOIN zorva_fin.cidade dc ON dc.id_cidade = d.id_cidade
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = v.codigo_transportadora
  LEFT JOIN zorva_ven.entidade te ON te.id_entidade = t.id_entidade
  LEFT JOIN zorva_fin.cidade tc ON tc.id_cidade = te.id_cidade
  CROSS JOIN LATERAL (SELECT
       -- no carrier in a note between two towns of the state, when the company asks so
       (:NAO_ENVIA_TRANSP = 1 AND d.uf = e.uf AND dc.descricao IS NOT NULL
        AND upper(dc.descricao) <> upper(e.cidade)) AS transp_fora,
       coalesce(zorva_pdv.datavigencianotatecnica('2020.005', :AMBIENTE) <= v.data_emissao, false) AS tecnica) x
 WHERE v.id_nota_fiscal = :ID_NOTA
   AND v.visualizar = 1
   AND %4)SQL";

// The documents the note refers to, each as a part "Nref": the fields of the older layout
// (B13 ...) and of the current one (BA02 ...), the other layout's null. %1 the note's layout.
// The complemented entry note of a complementary entry note.
constexpr platform::TextConstant kRefComplementoEntrada = uR"SQL(SELECT /*PRG# 4412*/
       CASE WHEN l.v3 THEN nfc.chave_acesso END AS refNFe_B13,
       CASE WHEN NOT l.v3 THEN nfc.chave_acesso END AS refNFe_BA02,
       nfc.id_nota_fiscal AS id_referencia
  FROM zorva_mat.nota_entrada ne
  JOIN zorva_mat.nota_entrada c ON c.codigo_empresa = ne.codigo_empresa AND c.nota_entrada = ne.nota_complemento
                               AND c.serie = ne.serie_complemento
  JOIN zorva_nfe.nota_fiscal nfc ON nfc.id_nota_fiscal = c.id_nota_fiscal
  CROSS JOIN LATERAL (SELECT %1 AS v3) l
 WHERE ne.id_nota_fiscal = :ID_NOTA AND nfc.chave_acesso IS NOT NULL
 ORDER BY nfc.id_nota_fiscal)SQL";

// Documents of the note's own list by kind (%2): entry notes of goods received for indirect
// export ("EXP"), the outgoing NF-e of an entry note ("ENT"), documents with a key of an outgoing
// note ("SAI"), consumer-receipt NF-e returned ("CUP"), notes of indirect export returned ("DEX").
constexpr platform::TextConstant kRefListaChave = uR"SQL(SELECT /*PRG# 4412*/
       CASE WHEN l.v3 THEN r.chave_acesso END AS refNFe_B13,
       CASE WHEN NOT l.v3 THEN r.chave_acesso END AS refNFe_BA02,
       r.sequencia AS id_referencia
  FROM zorva_nfe.nota_fiscal_referencia r
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = r.id_nota_fiscal
  CROSS JOIN LATERAL (SELECT %1 AS v3) l
 WHERE r.id_nota_fiscal = :ID_NOTA AND r.tipo = '%2' AND r.chave_acesso IS NOT NULL
 ORDER BY r.sequencia)SQL";

// The notes a return note returns, not cancelled and not of model "2D".
constexpr platform::TextConstant kRefDevolucao = uR"SQL(SELECT /*PRG# 4412*/
       CASE WHEN l.v3 THEN o.chave_acesso END AS refNFe_B13,
       CASE WHEN NOT l.v3 THEN o.chave_acesso END AS refNFe_BA02,
       o.id_nota_fiscal AS id_referencia
  FROM zorva_nfe.nota_fiscal_devolucao dv
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = dv.id_nota_fiscal
  JOIN zorva_nfe.vw_nfe2 o ON o.id_nota_fiscal = dv.id_nota_fiscal_devolvida
  CROSS JOIN LATERAL (SELECT %1 AS v3) l
 WHERE dv.id_nota_fiscal = :ID_NOTA AND coalesce(o.situacao, ' ') <> 'C' AND o.modelo <> '2D'
 ORDER BY o.id_nota_fiscal)SQL";

// Fiscal-printer receipts returned.
constexpr platform::TextConstant kRefECF = uR"SQL(SELECT /*PRG# 4412*/
       CASE WHEN l.v3 THEN r.modelo_ecf END AS mod_B20k,
       CASE WHEN l.v3 THEN lpad(r.numero_ecf::text, 3, '0') END AS nECF_B20l,
       CASE WHEN l.v3 THEN lpad(r.numero_coo::text, 6, '0') END AS nCOO_B20m,
       CASE WHEN NOT l.v3 THEN r.modelo_ecf END AS mod_BA21,
       CASE WHEN NOT l.v3 THEN lpad(r.numero_ecf::text, 3, '0') END AS nECF_BA22,
       CASE WHEN NOT l.v3 THEN lpad(r.numero_coo::text, 6, '0') END AS nCOO_BA23,
       r.sequencia AS id_referencia
  FROM zorva_nfe.nota_fiscal_referencia r
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = r.id_nota_fiscal
  CROSS JOIN LATERAL (SELECT %1 AS v3) l
 WHERE r.id_nota_fiscal = :ID_NOTA AND r.tipo = 'ECF'
 ORDER BY r.sequencia)SQL";

// The rancher's producer notes of the settlements of an entry note: by key when it has one, else
// as a producer note of model 04.
constexpr platform::TextConstant kRefNotasProdutor = uR"SQL(SELECT /*PRG# 4412*/
       CASE WHEN l.v3 AND p.chave_acesso IS NOT NULL THEN p.chave_acesso END AS refNFe_B13,
       CASE WHEN l.v3 AND p.chave_acesso IS NULL THEN zorva_nfe.codigo_uf(en.uf) END AS cUF_B20b,
       CASE WHEN l.v3 AND p.chave_acesso IS NULL THEN to_char(p.data_emissao, 'YYMM') END AS AAMM_B20c,
       CASE WHEN l.v3 AND p.chave_acesso IS NULL AND en.tipo_entidade = 'J' THEN zorva.so_numero(en.cpf_cnpj) END AS CNPJ_B20d,
       CASE WHEN l.v3 AND p.chave_acesso IS NULL AND en.tipo_entidade = 'F' THEN zorva.so_numero(en.cpf_cnpj) END AS CPF_B20e,
       CASE WHEN l.v3 AND p.chave_acesso IS NULL THEN coalesce(nullif(zorva.so_numero(pr.inscricao_produtor), ''), 'ISENTO') END AS IE_B20f,
       CASE WHEN l.v3 AND p.chave_acesso IS NULL THEN lpad(coalesce(p.modelo_documento_fiscal, 4)::text, 2, '0') END AS mod_B20f,
       CASE WHEN l.v3 AND p.chave_acesso IS NULL THEN coalesce(nullif(zorva.so_numero(p.serie), ''), '0') END AS serie_B20g,
       CASE WHEN l.v3 AND p.chave_acesso IS NULL THEN p.numero_nota_fiscal_produtor::text END AS nNF_B20h,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NOT NULL THEN p.chave_acesso END AS refNFe_BA02,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NULL THEN zorva_nfe.codigo_uf(en.uf) END AS cUF_BA11,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NULL THEN to_char(p.data_emissao, 'YYMM') END AS AAMM_BA12,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NULL AND en.tipo_entidade = 'J' THEN zorva.so_numero(en.cpf_cnpj) END AS CNPJ_BA13,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NULL AND en.tipo_entidade = 'F' THEN zorva.so_numero(en.cpf_cnpj) END AS CPF_BA14,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NULL THEN coalesce(nullif(zorva.so_numero(pr.inscricao_produtor), ''), 'ISENTO') END AS IE_BA15,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NULL THEN lpad(coalesce(p.modelo_documento_fiscal, 4)::text, 2, '0') END AS mod_BA16,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NULL THEN coalesce(nullif(zorva.so_numero(p.serie), ''), '0') END AS serie_BA17,
       CASE WHEN NOT l.v3 AND p.chave_acesso IS NULL THEN p.numero_nota_fiscal_produtor::text END AS nNF_BA18,
       p.id_nota_fiscal_produtor AS id_referencia
  FROM zorva_mat.nota_entrada ne
  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.sequencial_nota_entrada = ne.sequencial_nota_entrada
  JOIN zorva_pec.nota_fiscal_produtor p ON p.id_acerto = anf.id_acerto
  LEFT JOIN zorva_ven.entidade en ON en.id_entidade = p.id_entidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = p.id_propriedade_rural
  CROSS JOIN LATERAL (SELECT %1 AS v3) l
 WHERE ne.id_nota_fiscal = :ID_NOTA
 ORDER BY p.id_nota_fiscal_produtor)SQL";

// The invoice: sent with the discount ("0.00" when empty) in homologation, from 03/09/2018 on, or
// when it is not zero.
constexpr platform::TextConstant kTagsNFeFatura = uR"SQL(SELECT /*PRG# 4412*/ v.numero_documento::text AS nFat_Y03,
       to_char(v.valor_total + v.descontos, 'FM999999999999990.00') AS vOrig_Y04,
       CASE WHEN :AMBIENTE = 2 OR v.data_emissao >= TIMESTAMP '2018-09-03' OR coalesce(v.descontos, 0) <> 0
            THEN to_char(coalesce(v.descontos, 0), 'FM999999999999990.00') END AS vDesc_Y05,
       to_char(v.valor_total, 'FM999999999999990.00') AS vLiq_Y06,
       v.id_nota_fiscal AS id_nota
  FROM zorva_nfe.vw_nfe2 v
 WHERE v.id_nota_fiscal = :ID_NOTA
   AND EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota vn
                WHERE vn.sequencial_nota_entrada = v.sequencial_nota_entrada AND vn.valor > 0))SQL";

// The instalments, numbered from "001" in order of number, due date and value; those of value 0
// left out.
constexpr platform::TextConstant kTagsNFeDuplicatas = uR"SQL(SELECT /*PRG# 4412*/
       lpad((row_number() OVER (ORDER BY vn.parcela, vn.data_vencimento, vn.valor))::text, 3, '0') AS nDup_Y08,
       to_char(vn.data_vencimento, 'YYYY-MM-DD') AS dVenc_Y09,
       to_char(vn.valor, 'FM999999999999990.00') AS vDup_Y10,
       vn.parcela AS id_parcela
  FROM zorva_nfe.vw_nfe2 v
  JOIN zorva_mat.vencimentos_nota vn ON vn.sequencial_nota_entrada = v.sequencial_nota_entrada
 WHERE v.id_nota_fiscal = :ID_NOTA AND vn.valor > 0
 ORDER BY vn.parcela, vn.data_vencimento, vn.valor)SQL";

// The place of shipment of an export.
constexpr platform::TextConstant kTagsNFeExportacao = uR"SQL(SELECT /*PRG# 4412*/
       CASE WHEN l.v3 THEN x.uf_embarque END AS UFEmbarq_ZA02,
       CASE WHEN l.v3 THEN x.local_embarque END AS xLocEmbarq_ZA03,
       CASE WHEN NOT l.v3 THEN x.uf_embarque END AS UFSaidaPais_ZA02,
       CASE WHEN NOT l.v3 THEN x.local_embarque END AS xLocExporta_ZA03,
       CASE WHEN NOT l.v3 THEN x.local_despacho END AS xLocDespacho_ZA04,
       x.id_nota_fiscal AS id_nota
  FROM zorva_nfe.nota_fiscal_exportacao x
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = x.id_nota_fiscal
  CROSS JOIN LATERAL (SELECT %1 AS v3) l
 WHERE x.id_nota_fiscal = :ID_NOTA)SQL";

// The taxpayer observation, in order of preference: the order's own for a branch note, the map
// number of the early-slaughter incentive for an entry note with such items, the container value
// of an export when the company sends it.
constexpr platform::TextConstant kObsCont = uR"SQL(SELECT /*PRG# 4412*/ o.campo AS xCampo_Z05, o.texto AS xTexto_Z06,
       o.ordem AS id_observacao
  FROM (SELECT 1 AS ordem, 'Filial' AS campo, pd.obs_cont AS texto
          FROM zorva_nfe.vw_nfe2 v JOIN zorva_ven.pedido pd ON pd.sequencial_pedido = v.sequencial_pedido
         WHERE v.id_nota_fiscal = :ID_NOTA AND v.origem = 'F' AND pd.obs_cont IS NOT NULL
        UNION ALL
        SELECT 2, 'Precoce_MS', zorva_pec.pkg_acerto__numero_mapa_incentivo_precoce(anf.id_acerto)
          FROM zorva_mat.nota_entrada ne
          JOIN zorva_pec.acerto_nota_fiscal anf ON anf.sequencial_nota_entrada = ne.sequencial_nota_entrada
         WHERE ne.id_nota_fiscal = :ID_NOTA
           AND zorva_pec.pkg_acerto__numero_mapa_incentivo_precoce(anf.id_acerto) IS NOT NULL
           AND EXISTS (SELECT 1 FROM zorva_pec.item_especie_nota i
                        WHERE i.sequencial_nota_entrada = ne.sequencial_nota_entrada AND i.incentivo_precoce = 1)
        UNION ALL
        SELECT 3, 'ValorContainer', to_char(x.valor_container, 'FM999999999999990.00')
          FROM zorva_nfe.nota_fiscal_exportacao x
          JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = x.id_nota_fiscal
          JOIN zorva_ven.parametros vp ON vp.codigo_empresa = nf.codigo_empresa
         WHERE x.id_nota_fiscal = :ID_NOTA AND vp.envia_valor_container = 1 AND x.valor_container IS NOT NULL) o
 ORDER BY o.ordem
 LIMIT 1)SQL";

// Who else may read the note's authorised XML.
constexpr platform::TextConstant kTagsNFeAutorizaXML =
    uR"SQL(SELECT /*PRG# 4412*/ a.cnpj AS CNPJ_GA02, a.cpf AS CPF_GA03,
       a.sequencia AS id_autorizacao
  FROM zorva_nfe.autorizacao_xml a
  JOIN zorva_nfe.nota_fiscal nf ON nf.codigo_empresa = a.codigo_empresa
 WHERE nf.id_nota_fiscal = :ID_NOTA
 ORDER BY a.sequencia)SQL";

// The items (Q_TagsNFeItem), numbered in order; in boxes where the product is counted by a
// reader, its box holds more than one unit and this installation ships in boxes. %1 the fields of
// layout 4 only, %2 the branch's condition. The key column stays last.
constexpr platform::TextConstant kTagsNFeItem = uR"SQL(SELECT /*PRG# 4412*/
       (row_number() OVER (ORDER BY i.id_item_nota))::text AS nItem_H02,
       i.codigo_produto AS cProd_I02,
       CASE WHEN cx.caixa AND zorva_nfe.gtin_valido(i.gtin14) AND substr(i.gtin14, 1, 2) = '14' THEN i.gtin14
            WHEN zorva_nfe.gtin_valido(i.gtin) THEN i.gtin ELSE 'SEM GTIN' END AS cEAN_I03,
       %1
       substr(i.descricao, 1, 120) AS xProd_I04,
       coalesce(i.ncm, '00000000') AS NCM_I05,
       i.cfop AS CFOP_I08,
       CASE WHEN cx.caixa THEN 'CX' ELSE i.unidade END AS uCom_I09,
       CASE WHEN i.tipo_devolucao = 'V' THEN '0'
            WHEN cx.caixa THEN to_char(round(i.quantidade / i.quantidade_embalagem, 4), 'FM99999999990.0000')
            ELSE to_char(i.quantidade, 'FM99999999990.0000') END AS qCom_I10,
       CASE WHEN cx.caixa THEN to_char(round(i.valor_unitario * i.quantidade_embalagem, 10), 'FM9999999990.0000000000')
            ELSE to_char(i.valor_unitario, 'FM9999999990.0000000000') END AS vUnCom_I10a,
       to_char(CASE WHEN i.origem_desconto = 'A' THEN round(i.quantidade * i.valor_unitario, 2) ELSE i.valor_total END,
               'FM999999999999990.00') AS vProd_I11,
       CASE WHEN zorva_nfe.gtin_valido(i.gtin) THEN i.gtin ELSE 'SEM GTIN' END AS cEANTrib_I12,
       i.unidade AS uTrib_I13,
       CASE WHEN i.tipo_devolucao = 'V' THEN '0' ELSE to_char(i.quantidade, 'FM99999999990.0000') END AS qTrib_I14,
       to_char(i.valor_unitario, 'FM9999999990.0000000000') AS vUnTrib_I14a,
       CASE WHEN coalesce(i.valor_desconto, 0) > 0 THEN to_char(i.valor_desconto, 'FM999999999999990.00') END AS vDesc_I17,
       '1' AS indTot_I17b,
       i.pedido_cliente AS xPed_I60,
       CASE WHEN i.pedido_cliente IS NOT NULL
            THEN coalesce(i.item_pedido_cliente::text, lpad((row_number() OVER (ORDER BY i.id_item_nota))::text, 6, '0'))
       END AS nItemPed_I61,
       i.origem_mercadoria::text AS orig_N11,
       right(i.cst_icms, 2) AS CST_N12,
       CASE WHEN coalesce(i.base_icms, 0) > 0 THEN '3' END AS modBC_N13,
       CASE WHEN coalesce(i.base_icms, 0) > 0 THEN to_char(i.base_icms, 'FM999999999999990.00') END AS vBC_N15,
       CASE WHEN coalesce(i.base_icms, 0) > 0 THEN to_char(i.aliquota_icms, 'FM990.0000') END AS pICMS_N16,
       CASE WHEN coalesce(i.base_icms, 0) > 0 THEN to_char(i.valor_icms, 'FM999999999999990.00') END AS vICMS_N17,
       i.cst_pis AS CST_Q06,
       i.cst_cofins AS CST_S06,
       '0.00' AS vTotTrib_M02,
       i.informacao_adicional AS infAdProd_V01,
       i.id_item_nota AS id_item_nota
  FROM zorva_nfe.vw_item_nfe2 i
  JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = i.id_nota_fiscal
  CROSS JOIN LATERAL (SELECT
       coalesce(i.apuracao_quantidade_expedida, 0) > 0 AND coalesce(i.quantidade_embalagem, 1) > 1
       AND (SELECT pa.name FROM zorva.parameters pa LIMIT 1)
           = coalesce((SELECT nullif(vp.instalacao_unidade_caixa, '') FROM zorva_ven.parametros vp
                        WHERE vp.codigo_empresa = :EMPRESA), 'DRUSELO') AS caixa) cx
 WHERE i.id_nota_fiscal = :ID_NOTA_FISCAL
   AND %2
 ORDER BY i.id_item_nota)SQL";

// The item groups of the whole note, each row's item beside it (next to last) and its own key
// last: the import declarations, their additions, the export, the indirect export and the fuel
// origin.
constexpr platform::TextConstant kTagsNFeItemDI = uR"SQL(SELECT /*PRG# 4412*/ di.numero_di AS nDI_I19,
       to_char(di.data_di, 'YYYY-MM-DD') AS dDI_I20, di.local_desembaraco AS xLocDesemb_I21,
       di.uf_desembaraco AS UFDesemb_I22, to_char(di.data_desembaraco, 'YYYY-MM-DD') AS dDesemb_I23,
       di.via_transporte::text AS tpViaTransp_I23a, di.forma_importacao::text AS tpIntermedio_I23c,
       di.codigo_exportador AS cExportador_I24, i.id_item_nota AS item, di.id_item_nota AS id_di
  FROM zorva_nfe.vw_item_nfe2 i
  JOIN zorva_nfe.item_nota_di di ON di.id_item_nota = i.id_item_nota
 WHERE i.id_nota_fiscal = :ID_NOTA_FISCAL
 ORDER BY i.id_item_nota)SQL";
// One row per addition. The ORDER BY decides the order of the ADI parts inside an item, because
// porItem keeps the row order and nothing sorts the rows later. The item must stay next to last
// and the key last.
constexpr platform::TextConstant kTagsNFeItemDIAdicoes =
    uR"SQL(SELECT /*PRG# 4412*/ a.numero_adicao::text AS nAdicao_I26,
       a.sequencia::text AS nSeqAdic_I27, a.fabricante AS cFabricante_I28, i.id_item_nota AS item,
       a.sequencia AS id_adicao
  FROM zorva_nfe.vw_item_nfe2 i
  JOIN zorva_nfe.item_nota_di_adicao a ON a.id_item_nota = i.id_item_nota
 WHERE i.id_nota_fiscal = :ID_NOTA_FISCAL
 ORDER BY i.id_item_nota, a.numero_adicao, a.sequencia)SQL";
// Serves both kinds of export: indireta only steers GeraTX2NFe, which picks the columns to write
// from it, so it must never reach the text as a field. Renaming an alias here also means changing
// the column names listed in GeraTX2NFe's export branch.
constexpr platform::TextConstant kTagsNFeItemExportacao = uR"SQL(SELECT /*PRG# 4412*/ x.numero_drawback AS nDraw_I51,
       x.numero_registro AS nRE_I53, x.chave_nfe AS chNFe_I54, to_char(x.quantidade, 'FM99999999990.0000') AS qExport_I55,
       x.indireta, i.id_item_nota AS item, x.sequencia AS id_exportacao
  FROM zorva_nfe.vw_item_nfe2 i
  JOIN zorva_nfe.item_nota_exportacao x ON x.id_item_nota = i.id_item_nota
 WHERE i.id_nota_fiscal = :ID_NOTA_FISCAL
 ORDER BY i.id_item_nota, x.sequencia)SQL";
// One row per origin of an item's fuel. The percentage goes out with four decimals and a digit
// before the point, so 12.5 becomes "12.5000" and 0.5 becomes "0.5000".
constexpr platform::TextConstant kTagsNFeOrigemCombustivel =
    uR"SQL(SELECT /*PRG# 4412*/ o.importado::text AS indImport_LA19,
       zorva_nfe.codigo_uf(o.uf_origem) AS cUFOrig_LA20, to_char(o.percentual, 'FM990.0000') AS pOrig_LA21,
       i.id_item_nota AS item, o.sequencia AS id_origem
  FROM zorva_nfe.vw_item_nfe2 i
  JOIN zorva_nfe.item_nota_origem_combustivel o ON o.id_item_nota = i.id_item_nota
 WHERE i.id_nota_fiscal = :ID_NOTA_FISCAL
 ORDER BY i.id_item_nota, o.sequencia)SQL";

// The payments (YA): the outgoing note's own, else the entry note's payment means for its whole
// value; the intermediary (YB) of a sale through one. INICIO: the day the means may be used
// from (the means 16 to 19 came with technical note 2020.006).
constexpr platform::TextConstant kTagsNFePagamento = uR"SQL(SELECT /*PRG# 4412*/ g.meio AS tPag_YA02,
       CASE WHEN g.meio = '99' THEN coalesce(g.descricao, 'OUTROS') END AS xPag_YA02a,
       to_char(g.valor, 'FM999999999999990.00') AS vPag_YA03,
       CASE WHEN g.meio IN ('16', '17', '18', '19')
            THEN to_char(zorva_pdv.datavigencianotatecnica('2020.006', :AMBIENTE), 'DD/MM/YYYY') END AS inicio,
       CASE WHEN g.meio IN ('16', '17', '18', '19')
            THEN CASE WHEN coalesce(zorva_pdv.datavigencianotatecnica('2020.006', :AMBIENTE) <= v.data_emissao, false)
                      THEN 1 ELSE 0 END ELSE 1 END AS permitido,
       g.sequencia AS id_pagamento
  FROM zorva_nfe.vw_nfe2 v
  CROSS JOIN LATERAL (
        SELECT pg.sequencia, pg.meio, pg.valor, pg.descricao
          FROM zorva_nfe.nota_fiscal_pagamento pg WHERE pg.id_nota_fiscal = v.id_nota_fiscal
        UNION ALL
        SELECT 1, coalesce(v.forma_pgto_sefaz, '90'), CASE WHEN coalesce(v.forma_pgto_sefaz, '90') = '90' THEN 0
                                                            ELSE v.valor_total END, v.desc_meio_pagamento_sefaz
         WHERE NOT EXISTS (SELECT 1 FROM zorva_nfe.nota_fiscal_pagamento pg WHERE pg.id_nota_fiscal = v.id_nota_fiscal)) g
 WHERE v.id_nota_fiscal = :ID_NOTA
 ORDER BY g.sequencia)SQL";
// Gives no row when the note has no intermediary CNPJ, and then no YB part is written. The
// header's indIntermed_B25c tests the same column, so the flag '1' and this part depend on the
// same value.
constexpr platform::TextConstant kTagsNFeIntermediador = uR"SQL(SELECT /*PRG# 4412*/ v.cnpj_intermediador AS CNPJ_YB02,
       v.id_intermediador AS idCadIntTran_YB03, v.id_nota_fiscal AS id_nota
  FROM zorva_nfe.vw_nfe2 v
 WHERE v.id_nota_fiscal = :ID_NOTA AND v.cnpj_intermediador IS NOT NULL)SQL";

// The invoicing e-mails ("FA") of the addressee and of the carrier, each list comma-joined.
constexpr platform::TextConstant kEmailsNFe = uR"SQL(SELECT /*PRG# 4412*/
       (SELECT string_agg(m.email, ',' ORDER BY m.id_entidade_email) FROM zorva_ven.entidade_email m
         WHERE m.id_entidade = v.id_entidade_destinatario AND m.tipo_mail = 'FA') AS destinatario,
       (SELECT string_agg(m.email, ',' ORDER BY m.id_entidade_email)
          FROM zorva_ven.transportadora t JOIN zorva_ven.entidade_email m ON m.id_entidade = t.id_entidade
         WHERE t.sequencial_transportadora = v.codigo_transportadora AND m.tipo_mail = 'FA') AS transportadora,
       v.numero_documento::text AS numero
  FROM zorva_nfe.vw_nfe2 v
 WHERE v.id_nota_fiscal = :ID_NOTA)SQL";

// The entry category of an entry note of the entry-invoice list ("ES").
constexpr platform::TextConstant kCategoriaNotaEntrada = uR"SQL(SELECT /*PRG# 4412*/ c.sequencial_categoria_entrada,
       c.descricao, c.atualiza_estoque_entrada, c.tipo_movimentacao_cancelamento
  FROM zorva_nfe.nota_fiscal nf
  JOIN zorva_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
  JOIN zorva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
 WHERE nf.id_nota_fiscal = :ID_NOTA AND nf.origem = 'ES')SQL";

// The text and the key stored on the note (gravarTX2NFe).
constexpr platform::TextConstant kGravaTX2 = uR"SQL(UPDATE /*PRG# 4412*/ zorva_nfe.nota_fiscal
   SET arquivo_tx2 = :ARQUIVO_TX2, chave_acesso = :CHAVE_ACESSO
 WHERE id_nota_fiscal = :ID_NOTA)SQL";

// SQL condition that is true when the company's versao_xml starts with 3, such as '3.10'. A
// missing parameter row or a null version falls to '4.00' through the coalesce, so the condition
// is never null and its NOT is a true complement. The percent sign in LIKE '3%' is followed by a
// quote, not a digit, so QString::arg leaves it alone.
QString layout3(const QString &coluna)
{
    // `coluna` must name a column visible where the condition is pasted: the alias differs per
    // query (v, nf or ne), which is why each caller passes its own.
    return QString(kLayout3).arg(coluna);
}

// The same query serves five kinds of reference, told apart only by the code in r.tipo. The code
// is pasted between quotes into the SQL rather than bound, so pass only fixed codes such as "EXP",
// as the callers here do.
QString refLista(const char *tipo)
{
    // Both markers are filled by one arg call, so the text put in for %1 is not searched again for
    // %2.
    return QString(kRefListaChave).arg(layout3(QStringLiteral("nf.codigo_empresa")), QString::fromLatin1(tipo));
}

// Fits only templates whose sole marker is %1 and which join zorva_nfe.nota_fiscal under the alias
// nf, since the condition reads nf.codigo_empresa.
QString comLayout(const platform::TextConstant &sql)
{
    return QString(sql).arg(layout3(QStringLiteral("nf.codigo_empresa")));
}

// Takes the company from the entry note's alias ne: this query has no nf, and its other note, nfc,
// is the complemented one rather than the note being sent.
QString refComplemento()
{
    return QString(kRefComplementoEntrada).arg(layout3(QStringLiteral("ne.codigo_empresa")));
}

// The referenced-document queries in the order the text takes them.
QStringList consultasReferencia()
{
    // Each statement takes :ID_NOTA as its only parameter, so one loop can run them all. A kind
    // that does not apply gives no rows and adds no part. Nothing compares the results with each
    // other, so a document found by two of them gives two Nref parts. Moving an entry here changes
    // the order of the references in the text.
    return {refComplemento(),         refLista("EXP"),
            comLayout(kRefDevolucao), refLista("ENT"),
            refLista("SAI"),          comLayout(kRefECF),
            refLista("CUP"),          QString(kRefNotasProdutor).arg(layout3(QStringLiteral("ne.codigo_empresa"))),
            refLista("DEX")};
}

} // namespace

// One branch of the header query, for layout 3.10 when `v3` is true and 4.00 otherwise. A field
// that belongs to only one layout stays in the other branch as NULL under the same alias, because
// UNION ALL pairs columns by position. A field added to one side therefore has to be added to the
// other at the same place. For a note of the other layout the branch's condition gives no row.
QString SqlTagsNFe(bool v3)
{
    const QString ramo = [&] {
        // Evaluated on v.codigo_empresa, the note's own company, so two companies in one database
        // can emit on different layouts.
        const QString l3 = layout3(QStringLiteral("v.codigo_empresa"));
        // The four markers are filled at once. indPag exists only for layout 3: '1' when some
        // instalment has a number above 1, else '0', so instalments 1 and 2 give '1' and a single
        // instalment 1 gives '0'. The third fragment ends with its own comma because the template
        // has none after %3; dropping it breaks the statement.
        return QString(kTagsNFe).arg(
            v3 ? QStringLiteral("'3.10'") : QStringLiteral("'4.00'"),
            v3 ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM zorva_mat.vencimentos_nota vn "
                                "WHERE vn.sequencial_nota_entrada = v.sequencial_nota_entrada "
                                "AND vn.parcela > 1) THEN '1' ELSE '0' END")
               : QStringLiteral("NULL"),
            v3 ? QStringLiteral("NULL AS vFCP_W04h, NULL AS vFCPST_W06a, NULL AS vFCPSTRet_W06b, "
                                "NULL AS vIPIDevol_W12a,")
               : QStringLiteral("'0.00' AS vFCP_W04h, '0.00' AS vFCPST_W06a, "
                                "'0.00' AS vFCPSTRet_W06b, '0.00' AS vIPIDevol_W12a,"),
            v3 ? l3 : QStringLiteral("NOT ") + l3);
    }();
    return ramo;
}

// One branch of the item query. For an item sold in boxes the commercial fields are converted and
// the taxable ones are not: 120 units at 2.50 in boxes of 12 give qCom 10.0000 of 'CX' at
// 30.0000000000, while qTrib stays 120.0000 at 2.5000000000. An item whose tipo_devolucao is 'V'
// sends '0' in both quantities.
QString SqlTagsNFeItem(bool v3)
{
    // The items carry no company of their own in this query, so the layout is decided through the
    // joined note nf. It must be the same company the header uses, or header and items would come
    // from different layouts.
    const QString l3 = layout3(QStringLiteral("nf.codigo_empresa"));
    // cBarra_I03a is the box's GTIN-14, sent only in layout 4, for an item in boxes and from the
    // day technical note 2020.005 is in force; the coalesce turns an unknown date into "not in
    // force". :AMBIENTE occurs only in this fragment, so the layout 3 branch taken alone does not
    // have that parameter. The first fragment brings its own trailing comma.
    return QString(kTagsNFeItem)
        .arg(v3 ? QStringLiteral("NULL AS cBarra_I03a,")
                : QStringLiteral("CASE WHEN coalesce(zorva_pdv.datavigencianotatecnica('2020.005', :AMBIENTE) "
                                 "<= nf.data_emissao, false) AND cx.caixa THEN i.gtin14 END AS cBarra_I03a,"),
             v3 ? l3 : QStringLiteral("NOT ") + l3);
}

namespace {

// Both branches of the header and of the items as one statement each.
QString sqlCabecalho()
{
    // The conditions of the two branches exclude each other, so a note's row comes from one of
    // them only. In a UNION the column names come from the first SELECT, here the layout 3 branch,
    // so an alias changed only in the layout 4 branch has no effect on the field name.
    return SqlTagsNFe(true) + QStringLiteral("\nUNION ALL\n") + SqlTagsNFe(false);
}

// Each branch has an ORDER BY of its own, which SQL does not accept bare in the middle of a UNION,
// hence the two derived tables.
QString sqlItens()
{
    // The outer ORDER BY is what guarantees the order, as a UNION ALL promises none. It sorts by
    // the same id_item_nota that numbers nItem_H02 within the branch, so the items come out as 1,
    // 2, 3 and so on.
    return QStringLiteral("SELECT * FROM (\n") + SqlTagsNFeItem(true) +
           QStringLiteral("\n) a\nUNION ALL\nSELECT * FROM (\n") + SqlTagsNFeItem(false) +
           QStringLiteral("\n) b\nORDER BY id_item_nota");
}

} // namespace

// A template with markers is listed through a function that fills them, since the raw constant
// would not be valid SQL; statements without markers are listed as they are. refLista has one
// entry per kind it is called with, so a new kind in consultasReferencia needs its own line here,
// as does a new statement.
ZORVA_SQL_UNIT({"kParametrosNota", kParametrosNota}, {"sqlCabecalho", &sqlCabecalho}, {"sqlItens", &sqlItens},
               {"refComplemento", &refComplemento}, {"refLista(EXP)", [] { return refLista("EXP"); }},
               {"refLista(ENT)", [] { return refLista("ENT"); }}, {"refLista(SAI)", [] { return refLista("SAI"); }},
               {"refLista(CUP)", [] { return refLista("CUP"); }}, {"refLista(DEX)", [] { return refLista("DEX"); }},
               {"kRefDevolucao", [] { return comLayout(kRefDevolucao); }},
               {"kRefECF", [] { return comLayout(kRefECF); }},
               {"kRefNotasProdutor",
                [] { return QString(kRefNotasProdutor).arg(layout3(QStringLiteral("ne.codigo_empresa"))); }},
               {"kTagsNFeFatura", kTagsNFeFatura}, {"kTagsNFeDuplicatas", kTagsNFeDuplicatas},
               {"kTagsNFeExportacao", [] { return comLayout(kTagsNFeExportacao); }}, {"kObsCont", kObsCont},
               {"kTagsNFeAutorizaXML", kTagsNFeAutorizaXML}, {"kTagsNFeItemDI", kTagsNFeItemDI},
               {"kTagsNFeItemDIAdicoes", kTagsNFeItemDIAdicoes}, {"kTagsNFeItemExportacao", kTagsNFeItemExportacao},
               {"kTagsNFeOrigemCombustivel", kTagsNFeOrigemCombustivel}, {"kTagsNFePagamento", kTagsNFePagamento},
               {"kTagsNFeIntermediador", kTagsNFeIntermediador}, {"kEmailsNFe", kEmailsNFe},
               {"kCategoriaNotaEntrada", kCategoriaNotaEntrada}, {"kGravaTX2", kGravaTX2});

namespace {

// Each row of a query as a part "INCLUIRPARTE=<parte>" ... "SALVARPARTE=<parte>".
void partes(QStringList &l, Query &q, const QString &parte)
{
    // Rewinds first, so the caller need not care where the cursor is. An empty result writes
    // nothing at all, not even an empty part, which lets callers pass optional groups without a
    // test.
    for (q.first(); !q.eof(); q.next()) {
        // The opening and closing lines must carry the same part name, and the row's fields must
        // stand between them; that pairing is how the text delimits a part.
        l << QStringLiteral("INCLUIRPARTE=") + parte;
        tx2::writeTx2Fields(l, q);
        l << QStringLiteral("SALVARPARTE=") + parte;
    }
}

// The rows of a note's item-group query by item: the row numbers of each item, in order. The
// item is the next-to-last column, the group's own key the last.
QHash<qint64, QList<int>> porItem(const Query &q)
{
    // Holds row numbers instead of copies of the rows, so the result is usable only together with
    // the query it was built from, and only while that query is unchanged.
    QHash<qint64, QList<int>> out;
    // Found by position, not by name. kTagsNFeItemDIAdicoes, for example, has five columns, so the
    // item is at index 3. A column appended after the key in any of these queries would make this
    // read the wrong one.
    const int coluna = q.fieldCount() - 2;
    // Rows are visited from first to last, so each list keeps the query's ORDER BY. Rows of items
    // 10, 10 and 12 give 10 with rows 0 and 1, and 12 with row 2. An item without rows gets no
    // entry, and the lookups by value() then return an empty list.
    for (int r = 0; r < q.recordCount(); ++r)
        out[q.valueAt(r, *q.fields().at(coluna)).toLongLong()] << r;
    return out;
}

// The fields of row `r` of an item-group query (without its item and key columns, nor the named
// columns that only steer the text).
void camposDaLinha(QStringList &l, Query &q, int r, const QStringList &fora = {})
{
    // Stops before the last two columns. The fuel query has five, so only indexes 0 to 2 are
    // written. The column order is also the order of the fields in the part.
    for (int i = 0; i < q.fieldCount() - 2; ++i) {
        const platform::db::Field *f = q.fields().at(i);
        // The comparison ignores case because the aliases are unquoted, and PostgreSQL folds those
        // to lower case, while the callers give the names in upper case.
        if (fora.contains(f->fieldName(), Qt::CaseInsensitive))
            continue;
        const QVariant v = q.valueAt(r, *f);
        // A null is left out altogether instead of being written as an empty field, so a query can
        // switch a field off by returning NULL.
        if (v.isNull())
            continue;
        // Reads by row number and does not depend on the query's cursor, which is what allows rows
        // to be taken in the order of the items.
        l << f->fieldName().toUpper() + u'=' + JuntaLinhas(v.toString());
    }
}

} // namespace

// Raises unless a natural person's note has a series from 920 to 969, both ends included. Other
// issuers may use any series, so the text is not even parsed for them.
void ValidaSeriePessoaFisica(const QString &serie, bool pessoaFisica)
{
    if (!pessoaFisica)
        return;
    bool ok = false;
    // The whole trimmed text must be a number: " 920 " passes, while "920-1" or an empty series
    // fails the conversion and is refused just like a number out of range.
    const int n = serie.trimmed().toInt(&ok);
    if (!ok || n < 920 || n > 969)
        throw platform::Exception(
            QStringLiteral("Atenção! Série %1 não permitida para emitente Pessoa Física. Para este "
                           "tipo de emitente utilize série entre 920 e 969")
                .arg(serie));
}

// Refuses an entry note whose category does not update stock on entry ('N') and has no movement
// type for the cancellation. Both must hold: a category with any other value in the first field
// passes even without the movement type.
void ValidaCategoriaNotaEntrada(Database &db, platform::Id idNota, const Registro &registro)
{
    // The log is optional: `registro` may be an empty callable, and calling it without this test
    // would fail.
    if (registro)
        registro(QStringLiteral("Validando Categoria da Nota de Entrada"));
    // No row means nothing to refuse. That is the case for a note whose origin is not 'ES' and for
    // an entry note without a category, as the query uses inner joins.
    if (const Row c = selectRow(db, kCategoriaNotaEntrada, {{"ID_NOTA", idNota}})) {
        if (c["ATUALIZA_ESTOQUE_ENTRADA"].asString() == u"N" && c["TIPO_MOVIMENTACAO_CANCELAMENTO"].isNull())
            throw platform::Exception(
                QStringLiteral("Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
                               "Estorno(Saída) na Categoria da Nota!\rCategoria de Entrada: %1-%2")
                    .arg(c["SEQUENCIAL_CATEGORIA_ENTRADA"].asString(), c["DESCRICAO"].asString()));
    }
    // Reached only when the category was accepted, since a refusal has already left by exception.
    // It is also logged when the query found no category to check.
    if (registro)
        registro(QStringLiteral("Categoria da Nota de Entrada Validada!!"));
}

// Generates the text, stores it on the note and returns it with the key. It opens no transaction
// of its own, so the caller decides whether the reads and the final update belong together. Every
// refusal is an exception; the caller then gets no partial TNFe and the update has not run.
TNFe GeraTX2NFe(Database &db, platform::Id idNota, const Parametros &p, const Registro &registro)
{
    TNFe nfe;
    nfe.id_nota = idNota;
    // An alias for the list inside the result: all that is appended to `l` below is already in
    // nfe, and the same list gives the stored text at the end.
    QStringList &l = nfe.NFe;
    // 1.
    l << QStringLiteral("INCLUIR");
    // 2. The header's parameters.
    const Row nota = selectRow(db, kParametrosNota, {{"ID_NOTA", idNota}});
    // Without this row there is no company, series or situation flags for the queries below. The
    // inner join to the company means that a note whose company is not registered is also reported
    // as not found.
    if (!nota)
        throw platform::Exception(QStringLiteral("Atenção! A NFe %1 não foi encontrada!").arg(idNota));
    // Needed only by the item query, which looks up the company's box setting with it.
    const platform::Id empresa = nota["CODIGO_EMPRESA"].asId();
    // Reduced to one upper-case letter: an empty setting gives "P", and "homologacao" gives "H".
    // This letter is what the queries pass to datavigencianotatecnica; the invoice query takes a
    // number instead.
    const QString ambiente = p.ambiente.isEmpty() ? QStringLiteral("P") : p.ambiente.left(1).toUpper();
    // The flags read above shape the header: a deferred ICMS situation adds the deferral sentence
    // to infCpl, a single-phase one adds vICMSMono. NAO_ENVIA_TRANSP blanks the carrier when the
    // addressee is in the same state but another town. An empty printer name is bound as null, so
    // the column comes back null and not as an empty text.
    const auto cabecalho = selectRows(db, sqlCabecalho(),
                                {{"ID_NOTA", idNota},
                                 {"EXISTECST900", nota["EXISTE_CST900"].asId()},
                                 {"EXISTECST51", nota["EXISTE_CST51"].asId()},
                                 {"EXISTECSTMONOFASICA", nota["EXISTE_CST_MONOFASICA"].asId()},
                                 {"IMPRESSORA_EDOC", p.impressora.isEmpty() ? QVariant() : QVariant(p.impressora)},
                                 {"NAO_ENVIA_TRANSP", nota["NAO_ENVIA_TRANSP"].asId()},
                                 {"AMBIENTE", ambiente}});
    // 3. The access key.
    const QString id = cabecalho->isEmpty() ? QString() : cabecalho->fieldByName(QStringLiteral("ID_A03")).asString();
    // ID_A03 is 'NFe' followed by the key, so three characters are skipped and up to 44 taken. In
    // SQL, joining a null key to 'NFe' gives null, so a note without a key does not leave a bare
    // prefix behind.
    nfe.chave_acesso = id.mid(3, 44).trimmed();
    // Also stops a note with no header row, for example one whose visualizar is not 1: it passes
    // the parameter query but not the header's filter. Everything after this may count on the
    // header having a row.
    if (nfe.chave_acesso.isEmpty())
        throw platform::Exception(QStringLiteral("Atenção! A Chave de acesso não foi gerada corretamente!"));
    // 4. The header and its groups.
    if (cabecalho->fieldByName(QStringLiteral("TPNF_B11")).asString() == u"0")
        ValidaCategoriaNotaEntrada(db, idNota, registro);
    // Only 'F' counts as a natural person, the same test that makes the header send CPF_C02a
    // instead of CNPJ_C02. It has to run before any field is written and before the update.
    ValidaSeriePessoaFisica(nota["SERIE"].asString(), nota["TIPO_PESSOA"].asString() == u"F");
    tx2::writeTx2Fields(l, *cabecalho);
    // The references follow the header's fields directly. Each query's rows all become parts of
    // the same name, whatever kind of document they point to.
    for (const QString &sql : consultasReferencia())
        partes(l, *selectRows(db, sql, {{"ID_NOTA", idNota}}), QStringLiteral("Nref"));
    // Here the environment is a number, since the invoice query compares it with 2. It comes from
    // the header's tpAmb, not from the `ambiente` letter, and a company without the setting counts
    // as 2.
    const QVariant tipoAmbiente = cabecalho->fieldByName(QStringLiteral("TPAMB_B24")).asString().toInt();
    if (const auto fatura = selectRows(db, kTagsNFeFatura, {{"ID_NOTA", idNota}, {"AMBIENTE", tipoAmbiente}});
        !fatura->isEmpty()) {
        // The invoice and every instalment have a block of their own, all opened by the same
        // command. With a total of 950.00 and a discount of 50.00 the invoice sends vOrig 1000.00,
        // vDesc 50.00 and vLiq 950.00.
        l << QStringLiteral("INCLUIRCOBRANCA");
        tx2::writeTx2Fields(l, *fatura);
        l << QStringLiteral("SALVARCOBRANCA");
        // Run only when the invoice exists, and the invoice in turn requires an instalment above
        // zero, so an invoice without instalments is not written. Numbering happens after the
        // filter: values 500, 0 and 500 give "001" and "002", not "001" and "003".
        const auto duplicatas = selectRows(db, kTagsNFeDuplicatas, {{"ID_NOTA", idNota}});
        for (duplicatas->first(); !duplicatas->eof(); duplicatas->next()) {
            l << QStringLiteral("INCLUIRCOBRANCA");
            tx2::writeTx2Fields(l, *duplicatas);
            l << QStringLiteral("SALVARCOBRANCA");
        }
    }
    // These fields belong to the note itself and are therefore written without a part around them.
    // An empty result must be skipped, as there is no row to write from.
    if (const auto exportacao = selectRows(db, comLayout(kTagsNFeExportacao), {{"ID_NOTA", idNota}}); !exportacao->isEmpty())
        tx2::writeTx2Fields(l, *exportacao);
    // The query returns at most one row, the one with the lowest ordem. A branch note with its own
    // observation therefore never sends the container value, even if the company has that switched
    // on.
    if (const auto obs = selectRows(db, kObsCont, {{"ID_NOTA", idNota}}); !obs->isEmpty())
        tx2::writeTx2Fields(l, *obs);
    // The list belongs to the company, not to the note, so all notes of a company carry the same
    // readers of the XML.
    partes(l, *selectRows(db, kTagsNFeAutorizaXML, {{"ID_NOTA", idNota}}), QStringLiteral("AUTXML"));

    // 5. The items, their groups read once for the whole note.
    const auto itens = selectRows(db, sqlItens(), {{"ID_NOTA_FISCAL", idNota}, {"AMBIENTE", ambiente}, {"EMPRESA", empresa}});
    // Four queries for the whole note instead of four per item; a note of 200 items would
    // otherwise need 800.
    const auto di = selectRows(db, kTagsNFeItemDI, {{"ID_NOTA_FISCAL", idNota}});
    const auto adicoes = selectRows(db, kTagsNFeItemDIAdicoes, {{"ID_NOTA_FISCAL", idNota}});
    const auto exportacoes = selectRows(db, kTagsNFeItemExportacao, {{"ID_NOTA_FISCAL", idNota}});
    const auto combustivel = selectRows(db, kTagsNFeOrigemCombustivel, {{"ID_NOTA_FISCAL", idNota}});
    // Each index belongs to the query of the same group. Using the row numbers of one with another
    // would write the data of a different item without any error.
    const auto diItem = porItem(*di), adicaoItem = porItem(*adicoes), exportacaoItem = porItem(*exportacoes),
               combustivelItem = porItem(*combustivel);
    // Looked up once, before the loop. This field is read with an explicit row number, whereas
    // idItem below follows the cursor of `itens` and so gives the current item at each turn.
    const platform::db::Field &indireta = exportacoes->fieldByName(QStringLiteral("INDIRETA"));
    const platform::db::Field &idItem = itens->fieldByName(QStringLiteral("ID_ITEM_NOTA"));
    for (itens->first(); !itens->eof(); itens->next()) {
        // The item's own id_item_nota, not its printed number nItem_H02: the groups are indexed by
        // this id.
        const qint64 item = idItem.asId();
        l << QStringLiteral("INCLUIRITEM");
        tx2::writeTx2Fields(l, *itens);
        // value() returns an empty list for an item without rows and does not add an entry, so an
        // item with no import declaration simply writes no DI part.
        for (int r : diItem.value(item)) {
            l << QStringLiteral("INCLUIRPARTE=DI");
            camposDaLinha(l, *di, r);
            // The additions must lie inside the declaration's part, before it closes. They are
            // matched by the item alone, as their rows carry no declaration number.
            for (int a : adicaoItem.value(item)) {
                l << QStringLiteral("INCLUIRPARTE=ADI");
                camposDaLinha(l, *adicoes, a);
                l << QStringLiteral("SALVARPARTE=ADI");
            }
            l << QStringLiteral("SALVARPARTE=DI");
        }
        for (int r : exportacaoItem.value(item)) {
            // Only the value 1 means indirect; a null converts to 0 and takes the direct branch.
            if (exportacoes->valueAt(r, indireta).toInt() == 1) {
                // an indirect export: its drawback, then its registration group
                l << QStringLiteral("INCLUIRPARTE=detExport");
                // The drawback number has to come before the inner part opens, otherwise it would
                // belong to ExportInd. Written by hand, it also gives its line when the number is
                // null, unlike camposDaLinha, which leaves nulls out.
                l << QStringLiteral("NDRAW_I51=") +
                         JuntaLinhas(
                             exportacoes->valueAt(r, exportacoes->fieldByName(QStringLiteral("NDRAW_I51"))).toString());
                l << QStringLiteral("INCLUIRPARTE=ExportInd");
                // With the steering column and the drawback removed, what remains is the
                // registration number, the key and the exported quantity. Without the second
                // exclusion the drawback would appear twice.
                camposDaLinha(l, *exportacoes, r, {QStringLiteral("INDIRETA"), QStringLiteral("NDRAW_I51")});
                l << QStringLiteral("SALVARPARTE=ExportInd");
                l << QStringLiteral("SALVARPARTE=detExport");
            } else {
                // A direct export sends the drawback only. The three registration fields are
                // excluded by name, so values stored in them by chance do not reach the text, and
                // a null drawback leaves the part empty.
                l << QStringLiteral("INCLUIRPARTE=detExport");
                camposDaLinha(l, *exportacoes, r,
                              {QStringLiteral("INDIRETA"), QStringLiteral("NRE_I53"), QStringLiteral("CHNFE_I54"),
                               QStringLiteral("QEXPORT_I55")});
                l << QStringLiteral("SALVARPARTE=detExport");
            }
        }
        // An item may have several origins, each in a part of its own, in the order of
        // o.sequencia.
        for (int r : combustivelItem.value(item)) {
            l << QStringLiteral("INCLUIRPARTE=LA18");
            camposDaLinha(l, *combustivel, r);
            l << QStringLiteral("SALVARPARTE=LA18");
        }
        // Closes the item only after all its groups; a group written after this line would no
        // longer belong to it.
        l << QStringLiteral("SALVARITEM");
    }

    // 6. The payments.
    const auto pagamentos = selectRows(db, kTagsNFePagamento, {{"ID_NOTA", idNota}, {"AMBIENTE", ambiente}});
    // A pass of its own, so that all payments are checked before the first is written. Only the
    // means 16 to 19 can be refused, when the note was issued before the day technical note
    // 2020.006 takes effect or when that day is unknown. The message shows the offending means and
    // the starting date.
    for (pagamentos->first(); !pagamentos->eof(); pagamentos->next())
        if (pagamentos->fieldByName(QStringLiteral("PERMITIDO")).asId() != 1)
            throw platform::Exception(QStringLiteral("Atenção! O meio de pagamento %1 só é permitido a partir de %2!")
                                          .arg(pagamentos->fieldByName(QStringLiteral("TPAG_YA02")).asString(),
                                               pagamentos->fieldByName(QStringLiteral("INICIO")).asString()));
    // The cursor was left at the end by the check above, so first() is needed again. A note with
    // no payments of its own still gets one YA part from the query: means '90' with value 0 when
    // none is set, otherwise its means with the note's total.
    for (pagamentos->first(); !pagamentos->eof(); pagamentos->next()) {
        l << QStringLiteral("INCLUIRPARTE=YA");
        // The fields are named one by one because the query also returns INICIO and PERMITIDO,
        // which serve the check and must stay out of the text. XPAG_YA02A has a value only for
        // means '99', so for the others its line is skipped.
        for (const char *c : {"TPAG_YA02", "XPAG_YA02A", "VPAG_YA03"}) {
            const platform::db::Field &f = pagamentos->fieldByName(QString::fromLatin1(c));
            if (!f.isNull())
                l << QString::fromLatin1(c) + u'=' + JuntaLinhas(f.asString());
        }
        l << QStringLiteral("SALVARPARTE=YA");
    }
    // Follows the payments, so the YB part stands right after the last YA part.
    partes(l, *selectRows(db, kTagsNFeIntermediador, {{"ID_NOTA", idNota}}), QStringLiteral("YB"));

    // 7. The e-mails of the addressee and of the carrier.
    if (const Row m = selectRow(db, kEmailsNFe, {{"ID_NOTA", idNota}})) {
        // Either value may be a comma-joined list of several addresses. It is passed on whole, and
        // it is empty when no e-mail of type 'FA' is registered.
        const QString destinatario = m["DESTINATARIO"].asString(), transportadora = m["TRANSPORTADORA"].asString();
        // With both present the carrier goes in copy. With only one, joining the two texts yields
        // whichever is filled, so a carrier alone becomes the main recipient instead of being a
        // copy without one.
        if (!destinatario.isEmpty() && !transportadora.isEmpty())
            l << QStringLiteral("EmailDestinatario=") + destinatario << QStringLiteral("EmailCCo=") + transportadora;
        else if (!destinatario.isEmpty() || !transportadora.isEmpty())
            l << QStringLiteral("EmailDestinatario=") + destinatario + transportadora;
        // Subject, body and PDF attachment are sent only when there is someone to receive them;
        // with both lists empty the text has no e-mail lines at all.
        if (!destinatario.isEmpty() || !transportadora.isEmpty())
            l << QStringLiteral("Assunto=NOTA FISCAL ELETRÔNICA : ") + m["NUMERO"].asString()
              << QStringLiteral("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica ")
              << QStringLiteral("AnexaPDF=1");
    }
    // 8. and 9.
    l << QStringLiteral("SALVAR");
    // Comes last on purpose: the text is complete, closing line included, and all checks have
    // passed. The stored key is the trimmed one taken from the header, so the note, the text's
    // header and the returned value agree.
    executeSql(db, kGravaTX2,
               {{"ARQUIVO_TX2", tx2::Texto(l)}, {"CHAVE_ACESSO", nfe.chave_acesso}, {"ID_NOTA", idNota}});
    return nfe;
}

} // namespace tx2_nfe
