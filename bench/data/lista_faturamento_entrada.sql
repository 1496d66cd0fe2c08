-- The list query of the incoming cattle billing ("Faturamento de Entrada",
-- program tag 3320) on the PostgreSQL database, with the parameters of the
-- window written as :NAME. Run from psql with the parameters as variables
-- (bench/data/lista_faturamento.sh does so); the window binds the same names.
--
--   :EMPRESA                  company
--   :SITUACAO1 .. :SITUACAO6  situations ('PE', 'FE', 'RE', 'AC', 'AP', 'CA'; null matches nothing)
--   :ORDEM_COMPRA, :ABATE, :FECHAMENTO, :EMISSAO
--                             date switches (1 = the date column between :DATA_INICIO and :DATA_FIM)
--   :PROPRIETARIO, :ASSESSOR, :ID_ORDEM_COMPRA_GADO, :ID_ESPECIE_GADO  (0 = all)
--
-- With the view-all switch off the window replaces /*FILTRO*/ by
--   AND EXISTS(SELECT * FROM ZORVA_PEC.NOTA_FISCAL_PRODUTOR WHERE NOTA_FISCAL_PRODUTOR.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO)
-- and /*FILTRO2*/ by
--   and a.situacao_acerto = 'C'
--
-- The items, truck weighings and slaughter lots of the order give no column
-- of their own: the order's rows are kept once (SELECT DISTINCT over the
-- joins) exactly when it has a slaughter lot and, when a species is asked,
-- an item of that species, which is what the two EXISTS say.
SELECT x.*,
       CASE WHEN x.quantia_notas > 0 THEN 'C' ELSE 'R' END AS situacao_oc
  FROM (
SELECT /*3320*/
       c.id_ordem_compra_gado AS "Número Ordem Compra",
       c.data_compra AS "Data",
       c.data_abate AS "Data Abate",
       a.codigo_entidade AS "Código Assessor",
       a.nome AS "Assessor Pecuário",
       p.codigo_entidade AS "Código Pecuarista",
       p.nome AS "Pecuarista",
       CASE pc.previdencia_contribuicao
         WHEN 'I' THEN 'Contribuinte Individual'
         WHEN 'S' THEN 'Segurado Especial'
         ELSE 'Não Informado' END AS previdencia,
       c.usuario AS "Comprador",
       pr.distancia_terra AS "Distância Terra",
       pr.distancia_asfalto AS "Distância Asfalto",
       pr.distancia_terra + pr.distancia_asfalto AS "Distância Total",
       (SELECT round(sum(i.peso_medio * i.valor_arroba * i.quantidade), 2)
          FROM zorva_pec.item_ordem_compra_gado i
         WHERE i.id_ordem_compra_gado = c.id_ordem_compra_gado) AS "Valor Total Compra",
       (SELECT sum(a.valor_bruto + coalesce(a.valor_funrural, 0) + coalesce(a.valor_fundepec, 0)
                   + coalesce(a.valor_fundeinfra, 0))
          FROM zorva_pec.acerto a
         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND a.cancelado = 0
           /*FILTRO2*/
           AND EXISTS (SELECT * FROM zorva_pec.acerto_lote al WHERE al.id_acerto = a.id_acerto)) AS "Valor Total Acerto",
       c.situacao AS "Situação",
       substr(zorva_pec.pkg_ordem_compra_gado__descricao_situacao(c.situacao), 1, 10) AS "Descrição Situação",
       c.codigo_empresa AS "Empresa",
       c.id_propriedade_rural,
       pr.descricao AS "Propriedade Rural",
       c.id_entidade_acessor,
       c.id_entidade_proprietario,
       c.quantidade_caminhao AS "Quantidade Caminhão",
       c.data_embarque AS "Data Embarque",
       c.pesar_balanca AS "Pesar Balança",
       c.peso_morto AS "Peso Morto",
       c.observacao AS "Observação",
       c.funrural_livre AS "Funrural",
       ci.descricao AS "Cidade",
       ci.uf AS "UF",
       c.aliquota_icms, c.usuario_fechamento, c.data_fechamento, c.reducao_icms, c.valor_icms,
       c.valor_funrural, c.aliquota_funrural, c.data_aprovacao, c.usuario_aprovacao, c.data_emissao,
       c.porcentagem_comissao, c.valor_comissao, c.km_frete, c.valor_total_frete, c.total_pauta,
       c.cabeca, c.id_linha_producao, c.participa_programa_bonus, c.codigo_indice,
       c.compra_transferencia,
       CASE c.tipo_frete WHEN 'C' THEN 'F' WHEN 'P' THEN 'C' END AS tipo_frete,
       (SELECT count(*) FROM zorva_pec.nota_fiscal_produtor nf
         WHERE nf.id_ordem_compra_gado = c.id_ordem_compra_gado) AS quantia_notas,
       (SELECT count(*) FROM zorva_pec.lote_abate l
          JOIN zorva_pec.carcaca_pesagem cp ON cp.id_lote_abate = l.id_lote_abate
         WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND cp.modificado = 1) AS quantidade_carcacas,
       (SELECT count(*) FROM zorva_pec.acerto a
         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado) AS ordens_compra,
       (SELECT coalesce(sum(a.valor_liquido), 0)
          FROM zorva_pec.lote_abate l
          JOIN zorva_pec.acerto_lote al ON al.id_lote_abate = l.id_lote_abate
          JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
         WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado) AS vl_liquido,
       (SELECT count(*) FROM zorva_pec.lote_abate l
         WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND l.data_liberacao_fat IS NOT NULL
           AND EXISTS (SELECT * FROM zorva_pec.acerto_lote al WHERE al.id_lote_abate = l.id_lote_abate)
           AND EXISTS (SELECT * FROM zorva_pec.lote_abate_curral lc WHERE lc.id_lote_abate = l.id_lote_abate)) AS qtd_lt_abate,
       (SELECT count(*) FROM zorva_pec.acerto a
          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND n.uso_interno = 'I') AS impressa,
       (SELECT count(*) FROM zorva_pec.acerto a
          JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
         WHERE a.id_ordem_compra_gado = c.id_ordem_compra_gado
           AND n.situacao = 'C') AS cancelada,
       p.id_entidade AS id_pecuarista
  FROM zorva_pec.ordem_compra_gado c
  LEFT JOIN zorva_ven.entidade a ON a.id_entidade = c.id_entidade_acessor
  LEFT JOIN zorva_ven.entidade p ON p.id_entidade = c.id_entidade_proprietario
  LEFT JOIN zorva_pec.pecuarista pc ON pc.id_entidade = p.id_entidade
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = c.id_propriedade_rural
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
 WHERE c.codigo_empresa = :EMPRESA
   AND c.situacao IN (:SITUACAO1, :SITUACAO2, :SITUACAO3, :SITUACAO4, :SITUACAO5, :SITUACAO6)
   AND (:ORDEM_COMPRA = 0 OR c.data_compra BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:ABATE = 0 OR c.data_abate BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:FECHAMENTO = 0 OR c.data_fechamento BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND (:EMISSAO = 0 OR c.data_emissao BETWEEN :DATA_INICIO AND :DATA_FIM)
   AND coalesce(c.id_entidade_proprietario, 0)
       = CASE WHEN :PROPRIETARIO = 0 THEN coalesce(c.id_entidade_proprietario, 0) ELSE :PROPRIETARIO END
   AND coalesce(c.id_entidade_acessor, 0)
       = CASE WHEN :ASSESSOR = 0 THEN coalesce(c.id_entidade_acessor, 0) ELSE :ASSESSOR END
   AND c.id_ordem_compra_gado
       = CASE WHEN :ID_ORDEM_COMPRA_GADO = 0 THEN c.id_ordem_compra_gado ELSE :ID_ORDEM_COMPRA_GADO END
   AND (:ID_ESPECIE_GADO = 0
        OR EXISTS (SELECT * FROM zorva_pec.item_ordem_compra_gado i
                    WHERE i.id_ordem_compra_gado = c.id_ordem_compra_gado
                      AND i.id_especie_gado = :ID_ESPECIE_GADO))
   AND EXISTS (SELECT * FROM zorva_pec.lote_abate l WHERE l.id_ordem_compra_gado = c.id_ordem_compra_gado)
   AND EXISTS (SELECT * FROM zorva_pec.carcaca_pesagem)
   AND c.data_liberacao_fat IS NOT NULL
   /*FILTRO*/
       ) x
 ORDER BY x."Número Ordem Compra"
