-- Cattle purchase orders and what hangs on them up to billing: the company's
-- cattle and purchase parameters, the order with its items, truck weighings,
-- cattle receptions, slaughter lots with their pens, prices and carcass
-- weighings, the rancher's producer invoices, and the package functions the
-- lists call (situation description, purchase unit).

------------------------------------------------------------------------------
-- Company parameters (ZORVA_PEC.PARAMETROS, ZORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO)
------------------------------------------------------------------------------

-- Cattle parameters, one row per company. FUNCAO is the key text of the
-- hidden billing shortcuts command (e.g. 'Ctrl+Shift+F1').
CREATE TABLE zorva_pec.parametros (
  codigo_empresa                 numeric(4) PRIMARY KEY REFERENCES zorva_fis.empresa,
  funcao                         varchar(30),
  -- purchase orders
  filtra_ordem_fechada           numeric(1) DEFAULT 0,
  aprovacao_ordem_compra         numeric(1) DEFAULT 0,
  bloq_negociacao_oc_aprovada    numeric(1) DEFAULT 0,
  imprime_despesas_acessorias_oc numeric(1) DEFAULT 0,
  validar_especie_negociada_oc   numeric(1) DEFAULT 0,
  digita_funrural_ordem_compra   numeric(1) DEFAULT 0,
  cota_abate_data_digitacao      numeric(1) DEFAULT 0,
  utiliza_motivo_reclassificacao numeric(1) DEFAULT 0,
  pesagem_item_recebimento       numeric(1) DEFAULT 0,
  informar_animais_mortos        numeric(1) DEFAULT 0,
  impr_frete_comiss_despesa_gta  numeric(1) DEFAULT 0,
  imprimir_etiqueta_couro_p1     numeric(1) DEFAULT 0,
  utiliza_validade_oc            numeric(1) DEFAULT 0,
  habilitado_ue                  numeric(1) DEFAULT 0,
  ativa_alcada_compra            numeric(1) DEFAULT 0,
  utiliza_workflow_preco_acerto  numeric(1) DEFAULT 0,
  forma_controle_workflow_acerto varchar(2),
  -- Funrural and state funds
  utiliza_aliquota_desconto      numeric(1) DEFAULT 0,
  imprime_inss                   numeric(1) DEFAULT 1,
  descricao_funrural             varchar(60),
  funrural_pessoa_fisica         numeric(7,4),
  funrural_pessoa_juridica       numeric(7,4),
  destaca_funrural_nota          numeric(1) DEFAULT 0,
  empenho_funrural               numeric(10),
  descontar_fundepec             numeric(1) DEFAULT 0,
  aliquota_fundepec              numeric(9,4),
  descricao_campo_fundepec       varchar(30),
  descontar_fundeinfra           numeric(1) DEFAULT 0,
  aliquota_fundeinfra            numeric(9,4),
  descricao_campo_fundeinfra     varchar(30),
  fundesa_calcular               numeric(1) DEFAULT 0,
  -- settlement and entry invoice
  serie                          varchar(5),
  unidade_medida_nota_entrada    varchar(6) DEFAULT 'CB',
  forma_calculo_vencimento       char(1) DEFAULT 'A',
  dias_minimo_vencimento         numeric(5),
  categoria_a_prazo              numeric(10),
  data_entrada_inferior_saida    numeric(1) DEFAULT 0,
  ratear_icms_itens              numeric(1) DEFAULT 0,
  agrupar_itens_valor_unitario   numeric(1) DEFAULT 0,
  gera_icms_nfp                  numeric(1) DEFAULT 0,
  empenho_adiantamento_icms      numeric(10),
  especie_transferencia          numeric(10),
  empenho_transferencia          numeric(10),
  especie_nao_contabilizar       numeric(10),
  obrigatorio_desc_adiantamento  numeric(1) DEFAULT 0,
  permite_alterar_titulos_fat    numeric(1) DEFAULT 0,
  sequencial_grupo_icms          numeric(10),
  natureza_dentro_estado         numeric(10),
  natureza_fora_estado           numeric(10),
  layout_acerto                  char(1) DEFAULT 'A',
  imprime_pauta_nota             numeric(1) DEFAULT 0,
  imprime_data_entrada_nota      numeric(1) DEFAULT 0,
  impressao_base_icms            numeric(1) DEFAULT 0,
  observacao_adicional           varchar(4000),
  -- returns of a settlement
  soma_devolucao_nota_entrada    numeric(1) DEFAULT 0,
  categoria_devolucao_entrada    numeric(10),
  categoria_devolucao_saida      numeric(10),
  natureza_dev_dentro_estado     numeric(10),
  natureza_dev_fora_estado       numeric(10),
  destinatario_nf_devolucao_pj   char(1),
  finalidade_emissao_dev_valor   numeric(1),
  -- early-slaughter incentive, rendering species
  utiliza_novilho_precoce        numeric(1) DEFAULT 0,
  id_especie_gado_novilho        numeric(10),
  id_especie_graxa_macho         numeric(10),
  id_especie_graxa_femea         numeric(10)
);

-- Purchase parameters, one row per company. UNIDADE_COMPRA: 'A' the orders
-- are priced per arroba (15 kg, shown as '@'), 'K' per kilogram.
CREATE TABLE zorva_pec.parametro_ordem_compra_gado (
  codigo_empresa                 numeric(4) PRIMARY KEY REFERENCES zorva_fis.empresa,
  unidade_compra                 varchar(1) NOT NULL DEFAULT 'A' CHECK (unidade_compra IN ('A', 'K')),
  categoria_entrada_ct           numeric(10),
  visualiza_compra_transferencia numeric(1) DEFAULT 0,
  utiliza_liberacao_preco        numeric(1) DEFAULT 0,
  programa_bonus                 numeric(1) DEFAULT 0,
  valida_cadast_ambiental_rural  numeric(1) DEFAULT 0,
  informar_comprador_oc          numeric(1) DEFAULT 0,
  controle_desconto              numeric(1) DEFAULT 0,
  conta_bancaria_favorecido      numeric(1) DEFAULT 0,
  utiliza_fechamento_previsao    numeric(1) DEFAULT 0,
  visualiza_negociacao_peso_vivo numeric(1) DEFAULT 0,
  negociacao_peso_vivo_lote      numeric(1) DEFAULT 0,
  validar_cota_oc                numeric(1) DEFAULT 0,
  validar_cota_metodo            char(1),
  cota_abate_data_digitacao      numeric(1) DEFAULT 0,
  aprovacao_preco_acima_wf       numeric(1) DEFAULT 0,
  segmentar_acerto_vivo_destino  numeric(1) DEFAULT 0,
  aceite_negociacao_futura       numeric(1) DEFAULT 0,
  informar_guia_recolhimento     numeric(1) DEFAULT 0,
  obrigat_numero_monitoramento   numeric(1) DEFAULT 0,
  informar_preco_tabela_oc       numeric(1) DEFAULT 0
);

-- PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA: '@' when the company buys by
-- arroba, 'K' when by kilogram (also for a company without parameters).
CREATE FUNCTION zorva_pec.pkg_param_ordem_compra_gado__unidade_compra(p_codigo_empresa numeric)
RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT CASE WHEN (SELECT p.unidade_compra FROM zorva_pec.parametro_ordem_compra_gado p
                     WHERE p.codigo_empresa = p_codigo_empresa) = 'A' THEN '@'
              ELSE 'K' END::varchar
$$;

------------------------------------------------------------------------------
-- Purchase order (ZORVA_PEC.ORDEM_COMPRA_GADO)
------------------------------------------------------------------------------

-- SITUACAO: PE pending, FE closed, AP approved, RE cattle received, AC
-- settlement calculated, CA cancelled. TIPO_REGISTRO: 'C' purchase order,
-- 'R' receiving order. PESO_MORTO: 1 negotiated on carcass weight, 0 on live
-- weight. TIPO_FRETE: 'C' paid by the buyer, 'P' by the producer.
-- DATA_LIBERACAO_FAT: the order was released for billing.
CREATE TABLE zorva_pec.ordem_compra_gado (
  id_ordem_compra_gado           numeric(10) PRIMARY KEY,
  codigo_empresa                 numeric(4) NOT NULL REFERENCES zorva_fis.empresa,
  id_linha_producao              numeric(10),
  tipo_registro                  char(1) NOT NULL DEFAULT 'C',
  situacao                       varchar(2) NOT NULL DEFAULT 'PE'
                                   CHECK (situacao IN ('PE', 'FE', 'AP', 'RE', 'AC', 'CA')),
  data_compra                    timestamp(0),
  usuario                        varchar(63),
  codigo_funcionario             numeric(10),
  id_entidade_acessor            numeric(10) REFERENCES zorva_ven.entidade,
  id_entidade_proprietario       numeric(10) REFERENCES zorva_ven.entidade,
  id_propriedade_rural           numeric(10) REFERENCES zorva_pec.propriedade_rural,
  id_destino_abate               numeric(10),
  procedencia                    varchar(200),
  rastreado                      numeric(1) DEFAULT 0,
  tipo_abate                     char(1) DEFAULT 'P',
  id_entidade_responsavel_abate  numeric(10),
  data_embarque                  timestamp(0),
  data_abate                     timestamp(0),
  data_emissao                   timestamp(0),
  data_validade                  timestamp(0),
  data_liberacao_fat             timestamp(0),
  pesar_balanca                  numeric(1) DEFAULT 1,
  peso_morto                     numeric(1) DEFAULT 1,
  funrural_livre                 numeric(1) DEFAULT 0,
  observacao                     varchar(4000),
  observacao_recebimento         varchar(4000),
  observacao_transporte          varchar(4000),
  aliquota_icms                  numeric(7,4) DEFAULT 0,
  reducao_icms                   numeric(7,4) DEFAULT 0,
  valor_icms                     numeric(15,2) DEFAULT 0,
  aliquota_funrural              numeric(7,4) DEFAULT 0,
  valor_funrural                 numeric(15,2) DEFAULT 0,
  usuario_fechamento             varchar(63),
  data_fechamento                timestamp(0),
  usuario_aprovacao              varchar(63),
  data_aprovacao                 timestamp(0),
  porcentagem_comissao           numeric(7,4),
  valor_comissao                 numeric(15,2),
  quantidade_caminhao            numeric(5),
  km_frete                       numeric(10,2) DEFAULT 0,
  valor_total_frete              numeric(15,2) DEFAULT 0,
  total_pauta                    numeric(15,2) DEFAULT 0,
  cabeca                         numeric(10) DEFAULT 0,
  valor_total                    numeric(15,2) DEFAULT 0,
  compra_transferencia           numeric(1) DEFAULT 0,
  codigo_indice                  numeric(5) DEFAULT 1,
  tipo_frete                     char(1) DEFAULT 'C',
  sequencial_transportadora      numeric(10),
  participa_programa_bonus       numeric(1) DEFAULT 0,
  desconsidera_despesa_acessoria numeric(1) DEFAULT 0,
  numero_monitoramento_tac       varchar(60),
  id_ordem_compra_integracao     varchar(60),
  peso_origem                    numeric(12,3),
  peso_liquido_balancao          numeric(12,3),
  rendimento_negociado           numeric(7,4),
  rendimento_real                numeric(7,4),
  quebra_peso_viagem_cb          numeric(12,3),
  quebra_sobra_cb                numeric(12,3),
  prejuizo_lucro_lote            numeric(15,2),
  aumento_diminuicao_custo       numeric(15,2),
  prioridade_solicitacao         numeric(1) DEFAULT 0,
  id_preco_originacao            numeric(10),
  dias_prazo_negociado           numeric(5),
  justificativa_acima_tabela     varchar(4000),
  justificativa_cancelamento     varchar(4000),
  id_propriedade_rural_receb     numeric(10),
  id_entidade_proprietario_receb numeric(10),
  numero_monit_tac_receb         varchar(60),
  negociacao_mercado_futuro      numeric(1) DEFAULT 0,
  situacao_negociacao_m_futuro   char(1),
  resposta_negociacao_m_futuro   timestamp(0),
  justifica_recusa_negociacao    varchar(4000),
  pdf_aceite_negociacao_m_futuro bytea,
  imprimir_etiqueta_couro        numeric(1) DEFAULT 0,
  id_ordem_recebimento           numeric(10),
  id_modifica_oc                 numeric(10)
);
-- The billing list searches a company's orders by situation and one of four dates.
CREATE INDEX ordem_compra_gado_abate
  ON zorva_pec.ordem_compra_gado (codigo_empresa, situacao, data_abate);
CREATE INDEX ordem_compra_gado_compra
  ON zorva_pec.ordem_compra_gado (codigo_empresa, data_compra);
CREATE INDEX ordem_compra_gado_fechamento
  ON zorva_pec.ordem_compra_gado (codigo_empresa, data_fechamento);
CREATE INDEX ordem_compra_gado_emissao
  ON zorva_pec.ordem_compra_gado (codigo_empresa, data_emissao);
CREATE INDEX ordem_compra_gado_proprietario ON zorva_pec.ordem_compra_gado (id_entidade_proprietario);
CREATE INDEX ordem_compra_gado_acessor ON zorva_pec.ordem_compra_gado (id_entidade_acessor);
CREATE INDEX ordem_compra_gado_propriedade ON zorva_pec.ordem_compra_gado (id_propriedade_rural);
CREATE SEQUENCE zorva_pec.sq_ordem_compra_gado;

-- PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO: the description of a situation code.
CREATE FUNCTION zorva_pec.pkg_ordem_compra_gado__descricao_situacao(p_situacao text)
RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
  SELECT (CASE upper(trim(p_situacao))
            WHEN 'PE' THEN 'Pendente'
            WHEN 'FE' THEN 'Fechada'
            WHEN 'AP' THEN 'Aprovada'
            WHEN 'RE' THEN 'Recebida'
            WHEN 'AC' THEN 'Calculada'
            WHEN 'CA' THEN 'Cancelada'
          END)::varchar
$$;

-- Items: one species per row. PESO_MEDIO is the average weight per head in
-- the company's purchase unit, VALOR_ARROBA the price per that unit.
-- FORMA_PAGAMENTO: 'VI' at sight, 'PR' on term. SITUACAO: price situation
-- (O, L, A, PO, DM, AM; null reads as 'O').
CREATE TABLE zorva_pec.item_ordem_compra_gado (
  id_item_ordem_compra_gado numeric(10) PRIMARY KEY,
  id_ordem_compra_gado      numeric(10) NOT NULL
                              REFERENCES zorva_pec.ordem_compra_gado ON DELETE CASCADE,
  id_especie_gado           numeric(10) NOT NULL REFERENCES zorva_pec.especie_gado,
  id_raca                   numeric(10) REFERENCES zorva_pec.raca,
  quantidade                numeric(10) NOT NULL DEFAULT 0,
  peso_medio                numeric(12,4) DEFAULT 0,
  valor_arroba              numeric(15,6) DEFAULT 0,
  valor_pauta               numeric(15,2) DEFAULT 0,
  forma_pagamento           varchar(2) DEFAULT 'PR',
  situacao                  varchar(2),
  aliquota_comissao         numeric(7,4),
  de_classificacao          numeric(10),
  para_classificacao        numeric(10),
  justificativa             varchar(4000),
  observacao                varchar(4000),
  usuario_criacao           varchar(63),
  data_criacao              timestamp(0)
);
CREATE INDEX item_ordem_compra_gado_ordem
  ON zorva_pec.item_ordem_compra_gado (id_ordem_compra_gado, id_especie_gado);
CREATE SEQUENCE zorva_pec.sq_item_ordem_compra_gado;

------------------------------------------------------------------------------
-- Truck-scale weighings and cattle receptions of an order
------------------------------------------------------------------------------

-- One row per truck weighed at the plant's scale for the order.
CREATE TABLE zorva_pec.pesagem_gado (
  id_pesagem_gado      numeric(10) PRIMARY KEY,
  id_ordem_compra_gado numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado,
  codigo_empresa       numeric(4),
  data_entrada         timestamp(0),
  data_saida           timestamp(0),
  placa                varchar(8),
  motorista            varchar(60),
  peso_entrada         numeric(12,3),
  peso_saida           numeric(12,3),
  peso_liquido         numeric(12,3),
  quantidade           numeric(10),
  usuario              varchar(63),
  observacao           varchar(4000)
);
CREATE INDEX pesagem_gado_ordem ON zorva_pec.pesagem_gado (id_ordem_compra_gado);
CREATE SEQUENCE zorva_pec.sq_pesagem_gado;

CREATE TABLE zorva_pec.recebimento_gado (
  id_recebimento_gado       numeric(10) PRIMARY KEY,
  id_ordem_compra_gado      numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado,
  id_propriedade_rural      numeric(10) REFERENCES zorva_pec.propriedade_rural,
  id_entidade               numeric(10) REFERENCES zorva_ven.entidade,
  data_emissao              timestamp(0),
  sequencial_transportadora numeric(10),
  placa_caminhao            varchar(8),
  conferente                varchar(60),
  numero_gta                varchar(20),
  serie_gta                 varchar(5),
  observacao                varchar(4000),
  usuario                   varchar(63)
);
CREATE INDEX recebimento_gado_ordem ON zorva_pec.recebimento_gado (id_ordem_compra_gado);
CREATE SEQUENCE zorva_pec.sq_recebimento_gado;

CREATE TABLE zorva_pec.item_recebimento_gado (
  id_item_recebimento_gado numeric(10) PRIMARY KEY,
  id_recebimento_gado      numeric(10) NOT NULL
                             REFERENCES zorva_pec.recebimento_gado ON DELETE CASCADE,
  id_especie_gado          numeric(10) NOT NULL REFERENCES zorva_pec.especie_gado,
  quantidade               numeric(10) NOT NULL DEFAULT 0
);
CREATE INDEX item_recebimento_gado_recebimento ON zorva_pec.item_recebimento_gado (id_recebimento_gado);
CREATE SEQUENCE zorva_pec.sq_item_recebimento_gado;

------------------------------------------------------------------------------
-- Slaughter lots, their pens, prices and carcass weighings
------------------------------------------------------------------------------

-- SITUACAO: 'A' active for billing (also null), 'C' cancelled. SITUACAO_LOTE:
-- kept by the slaughter floor, 'C' closed. INTEGRAL: 1 the lot is settled
-- whole (or untouched), 0 only part of its heads is settled. Released to
-- billing when DATA_LIBERACAO_FAT or DATA_LIBERACAO_FAT_WF is set.
CREATE TABLE zorva_pec.lote_abate (
  id_lote_abate         numeric(10) PRIMARY KEY,
  id_ordem_compra_gado  numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado,
  numero_lote           numeric(10),
  sequencia             numeric(5),
  data                  timestamp(0),
  data_inicio           timestamp(0),
  data_fim              timestamp(0),
  data_encerramento     timestamp(0),
  usuario_encerramento  varchar(63),
  data_fechamento       timestamp(0),
  data_liberacao_fat    timestamp(0),
  data_liberacao_fat_wf timestamp(0),
  situacao              char(1) DEFAULT 'A',
  situacao_lote         char(1),
  integral              numeric(1) DEFAULT 1,
  habilitado_ue         numeric(1) DEFAULT 0,
  rastreado             numeric(1) DEFAULT 0,
  id_destino_abate      numeric(10),
  peso_fazenda          numeric(12,3),
  rendimento_negociado  numeric(7,4),
  id_acerto             numeric(10),
  eh_novilho_precoce    numeric(1) DEFAULT 0,
  valor_incentivo       numeric(15,2),
  incentivo_utilizado   numeric(1) DEFAULT 0,
  observacoes           varchar(4000),
  observacoes_acerto    varchar(4000)
);
CREATE INDEX lote_abate_ordem ON zorva_pec.lote_abate (id_ordem_compra_gado);
CREATE INDEX lote_abate_data ON zorva_pec.lote_abate (data);
CREATE SEQUENCE zorva_pec.sq_lote_abate;

-- Heads of a received item put into a pen of the lot.
CREATE TABLE zorva_pec.lote_abate_curral (
  id_lote_abate_curral     numeric(10) PRIMARY KEY,
  id_lote_abate            numeric(10) NOT NULL REFERENCES zorva_pec.lote_abate ON DELETE CASCADE,
  id_item_recebimento_gado numeric(10) REFERENCES zorva_pec.item_recebimento_gado,
  numero_curral            varchar(10),
  quantidade               numeric(10) NOT NULL DEFAULT 0,
  quantidade_morto         numeric(10) DEFAULT 0,
  quantidade_emergencia    numeric(10) DEFAULT 0
);
CREATE INDEX lote_abate_curral_lote ON zorva_pec.lote_abate_curral (id_lote_abate);
CREATE INDEX lote_abate_curral_item ON zorva_pec.lote_abate_curral (id_item_recebimento_gado);
CREATE SEQUENCE zorva_pec.sq_lote_abate_curral;

-- Price rows of a lot, one per weighed class. TIPO_PESO: 'M' carcass (dead)
-- weight, 'V' live weight. Weights in kg; VALOR_UNITARIO per purchase unit
-- (the value of a row is PESO_LIQUIDO x VALOR_UNITARIO, divided by 15 when
-- the company buys by arroba). QUANTIDADE_ACERTO null reads as QUANTIDADE.
CREATE TABLE zorva_pec.lote_abate_preco (
  id_lote_abate_preco            numeric(10) PRIMARY KEY,
  id_lote_abate                  numeric(10) NOT NULL REFERENCES zorva_pec.lote_abate ON DELETE CASCADE,
  tipo_peso                      char(1) NOT NULL DEFAULT 'M' CHECK (tipo_peso IN ('M', 'V')),
  id_classificacao_pesagem       numeric(10) REFERENCES zorva_pec.classificacao_pesagem,
  id_tipificacao_gado            numeric(10) REFERENCES zorva_pec.tipificacao_gado,
  id_qualidade_carcaca           numeric(10) REFERENCES zorva_pec.qualidade_carcaca,
  id_idade                       numeric(10),
  quantidade                     numeric(10) DEFAULT 0,
  quantidade_acerto              numeric(10),
  peso                           numeric(12,3) DEFAULT 0,
  desconto                       numeric(9,4),
  desconto_peso                  numeric(12,3),
  percentual_aproveitamento      numeric(7,4),
  peso_liquido                   numeric(12,3),
  valor_unitario_original        numeric(15,6),
  valor_unitario                 numeric(15,6),
  tipo_bonus                     char(1),
  valor_bonus                    numeric(15,4),
  valor_desconto_funrural        numeric(15,2) DEFAULT 0,
  id_especie_gado_nota           numeric(10) REFERENCES zorva_pec.especie_gado,
  especie_pauta                  numeric(10),
  rastreado                      numeric(1) DEFAULT 0,
  situacao_aprovacao             char(1),
  justificativa_alteracao_valor  varchar(4000),
  id_motivo_reclassificacao      numeric(10),
  id_lote_abate_preco_condenacao numeric(10)
);
CREATE INDEX lote_abate_preco_lote ON zorva_pec.lote_abate_preco (id_lote_abate, tipo_peso);
CREATE SEQUENCE zorva_pec.sq_lote_abate_preco;

-- One row per carcass (head) of a lot: side A (CARCACA1, PESO1) and side B
-- (CARCACA2, PESO2), in kg. Typification and quality of side B are null when
-- they equal side A's. ORIGEM 'M' for rows generated by hand; MODIFICADO 1
-- once the carcass was reclassified.
CREATE TABLE zorva_pec.carcaca_pesagem (
  id_carcaca_pesagem       numeric(12) PRIMARY KEY,
  id_lote_abate            numeric(10) NOT NULL REFERENCES zorva_pec.lote_abate ON DELETE CASCADE,
  id_especie_gado          numeric(10) NOT NULL REFERENCES zorva_pec.especie_gado,
  carcaca1                 numeric(6),
  carcaca2                 numeric(6),
  peso1                    numeric(12,3),
  peso2                    numeric(12,3),
  id_classificacao_pesagem numeric(10) REFERENCES zorva_pec.classificacao_pesagem,
  id_tipificacao_gado      numeric(10) REFERENCES zorva_pec.tipificacao_gado,
  id_qualidade_carcaca     numeric(10) REFERENCES zorva_pec.qualidade_carcaca,
  id_tipificacao_gado_b    numeric(10) REFERENCES zorva_pec.tipificacao_gado,
  id_qualidade_carcaca_b   numeric(10) REFERENCES zorva_pec.qualidade_carcaca,
  percentual_desconto_peso numeric(7,4),
  origem                   varchar(2),
  modificado               numeric(1) NOT NULL DEFAULT 0,
  data_pesagem             timestamp(0),
  usuario                  varchar(63)
);
CREATE INDEX carcaca_pesagem_lote ON zorva_pec.carcaca_pesagem (id_lote_abate, id_especie_gado);
-- The billing list counts the reclassified carcasses of an order's lots.
CREATE INDEX carcaca_pesagem_modificada ON zorva_pec.carcaca_pesagem (id_lote_abate)
  WHERE modificado = 1;
CREATE SEQUENCE zorva_pec.sq_carcaca_pesagem;

------------------------------------------------------------------------------
-- The rancher's producer invoices of an order
------------------------------------------------------------------------------

-- MODELO_DOCUMENTO_FISCAL: 1 "1B - Nota Fiscal Avulsa", 4 "04 - Nota Fiscal de
-- Produtor", 5 "55 - Nota Fiscal Eletrônica", 6 "01 - Nota Fiscal Modelo 1".
-- ID_ACERTO: the settlement that references the invoice, if any.
CREATE TABLE zorva_pec.nota_fiscal_produtor (
  id_nota_fiscal_produtor     numeric(10) PRIMARY KEY,
  id_ordem_compra_gado        numeric(10) NOT NULL REFERENCES zorva_pec.ordem_compra_gado,
  id_recebimento_gado         numeric(10) REFERENCES zorva_pec.recebimento_gado,
  id_propriedade_rural        numeric(10) REFERENCES zorva_pec.propriedade_rural,
  id_entidade                 numeric(10) REFERENCES zorva_ven.entidade,
  id_acerto                   numeric(10),
  numero_nota_fiscal_produtor numeric(10) NOT NULL,
  serie                       varchar(5),
  especie                     varchar(5) DEFAULT 'NFP',
  modelo_documento_fiscal     numeric(2) DEFAULT 4,
  chave_acesso                varchar(44),
  data_emissao                timestamp(0),
  data_entrada                timestamp(0),
  valor_total                 numeric(15,2) DEFAULT 0,
  base_calculo_icms           numeric(15,2) DEFAULT 0,
  aliquota_icms               numeric(7,4) DEFAULT 0,
  valor_icms                  numeric(15,2) DEFAULT 0,
  valor_icms_frete_rec_origem numeric(15,2) DEFAULT 0,
  complemento                 numeric(1) NOT NULL DEFAULT 0,
  usuario                     varchar(63),
  data_cadastro               timestamp(0) DEFAULT localtimestamp(0)
);
CREATE INDEX nota_fiscal_produtor_ordem ON zorva_pec.nota_fiscal_produtor (id_ordem_compra_gado);
CREATE INDEX nota_fiscal_produtor_acerto ON zorva_pec.nota_fiscal_produtor (id_acerto);
CREATE INDEX nota_fiscal_produtor_propriedade
  ON zorva_pec.nota_fiscal_produtor (id_propriedade_rural, numero_nota_fiscal_produtor);
CREATE SEQUENCE zorva_pec.sq_nota_fiscal_produtor;

CREATE TABLE zorva_pec.item_nota_fiscal_produtor (
  id_item_nota_fiscal_produtor numeric(10) PRIMARY KEY,
  id_nota_fiscal_produtor      numeric(10) NOT NULL
                                 REFERENCES zorva_pec.nota_fiscal_produtor ON DELETE CASCADE,
  id_especie_gado              numeric(10) NOT NULL REFERENCES zorva_pec.especie_gado,
  quantidade                   numeric(10) DEFAULT 0,
  valor_unitario               numeric(15,6),
  valor                        numeric(15,2) DEFAULT 0,
  base_calculo_icms            numeric(15,2) DEFAULT 0,
  aliquota_icms                numeric(7,4) DEFAULT 0,
  valor_icms                   numeric(15,2) DEFAULT 0
);
CREATE INDEX item_nota_fiscal_produtor_nota ON zorva_pec.item_nota_fiscal_produtor (id_nota_fiscal_produtor);
CREATE SEQUENCE zorva_pec.sq_item_nota_fiscal_produtor;
