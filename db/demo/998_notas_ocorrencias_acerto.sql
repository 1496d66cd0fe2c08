-- The invoices behind the legal entity's settlement 7 (order 9, "Fazenda Três Veredas") and the
-- occurrences of its invoices: the rancher's NF-e with an entry invoice of its own, a complement
-- with its species lines and an own NF-e; two producer invoices of the order still free to be
-- taken (an NF-e whose key carries the property's CNPJ, and a producer's note of model 4); an
-- occurrence catalogue with a freight debit, a quality credit, a statement line and a credit that
-- makes a complement invoice; one occurrence of each kind and an automatic TFSA one.

-- SEFAZ codes of the states (the first two digits of an access key).
UPDATE zorva_mat.estado e
   SET codigo_orgao_sefaz = v.codigo
  FROM (VALUES ('MS', 50), ('GO', 52), ('SP', 35), ('MT', 51), ('MG', 31), ('PR', 41)) AS v (uf, codigo)
 WHERE e.uf = v.uf;
INSERT INTO zorva_mat.estado (uf, codigo_orgao_sefaz)
SELECT v.uf, v.codigo
  FROM (VALUES ('MS', 50), ('GO', 52)) AS v (uf, codigo)
 WHERE NOT EXISTS (SELECT 1 FROM zorva_mat.estado e WHERE e.uf = v.uf);

-- The complement category (8) and the cattle category (6) offered to the settlement invoices.
UPDATE zorva_mat.categoria_nota_entrada SET visibilidade = 'F' WHERE sequencial_categoria_entrada IN (6, 8);
UPDATE zorva_pec.parametros SET categoria_complemento = 8;

-- The legal entity's taxpayer numbers as the rancher's register holds them.
UPDATE zorva_pec.pecuarista p
   SET cpf_cnpj = e.cpf_cnpj
  FROM zorva_ven.entidade e
 WHERE e.id_entidade = p.id_entidade AND p.cpf_cnpj IS NULL;

-- Occurrence codes.
INSERT INTO zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo, gera_nota_complemento) VALUES
  (804, 'FRETE DO GADO', 'D', 0),
  (805, 'CRÉDITO QUALIDADE DE CARCAÇA', 'C', 0),
  (806, 'DEMONSTRATIVO DE PESO', 'M', 0),
  (807, 'CRÉDITO NF COMPLEMENTAR', 'C', 1)
ON CONFLICT (codigo_ocorrencia) DO NOTHING;

-- An access key: the 43 digits and their check digit (modulus 11, weights 2 to 9 from the right).
CREATE FUNCTION pg_temp.chave_nfe(p_corpo text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_soma int := 0;
  v_peso int := 2;
  v_resto int;
BEGIN
  FOR i IN REVERSE length(p_corpo)..1 LOOP
    v_soma := v_soma + substr(p_corpo, i, 1)::int * v_peso;
    v_peso := CASE WHEN v_peso = 9 THEN 2 ELSE v_peso + 1 END;
  END LOOP;
  v_resto := v_soma % 11;
  RETURN p_corpo || CASE WHEN v_resto < 2 THEN 0 ELSE 11 - v_resto END;
END
$$;

-- Two producer invoices of order 9 that no settlement invoice uses yet.
INSERT INTO zorva_pec.nota_fiscal_produtor (
  id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado, id_propriedade_rural, id_entidade,
  numero_nota_fiscal_produtor, serie, especie, modelo_documento_fiscal, chave_acesso, data_emissao, data_entrada,
  valor_total, base_calculo_icms, aliquota_icms, valor_icms, complemento, usuario, data_cadastro)
SELECT nextval('zorva_pec.sq_nota_fiscal_produtor'), n.id_ordem_compra_gado, n.id_recebimento_gado,
       n.id_propriedade_rural, n.id_entidade, v.numero, '1', v.especie, v.modelo,
       CASE WHEN v.modelo = 5 THEN pg_temp.chave_nfe('50' || to_char(n.data_emissao, 'YYMM') || '90845205000241' ||
                                                     '55001' || lpad(v.numero::text, 9, '0') || '148213975') END,
       n.data_emissao, n.data_entrada, v.valor, v.valor, 12, round(v.valor * 12 / 100, 2), 0, 'recepcao', n.data_cadastro
  FROM zorva_pec.nota_fiscal_produtor n
 CROSS JOIN (VALUES (3190, 'NFe', 5, 18500.00), (3191, 'NFP', 4, 9250.00)) AS v (numero, especie, modelo, valor)
 WHERE n.id_ordem_compra_gado = 9 AND n.numero_nota_fiscal_produtor = 3127;

INSERT INTO zorva_pec.item_nota_fiscal_produtor (
  id_item_nota_fiscal_produtor, id_nota_fiscal_produtor, id_especie_gado, quantidade, valor_unitario, valor)
SELECT nextval('zorva_pec.sq_item_nota_fiscal_produtor'), n.id_nota_fiscal_produtor, i.id_especie_gado,
       CASE n.numero_nota_fiscal_produtor WHEN 3190 THEN 4 ELSE 2 END,
       round(n.valor_total / CASE n.numero_nota_fiscal_produtor WHEN 3190 THEN 4 ELSE 2 END, 6), n.valor_total
  FROM zorva_pec.nota_fiscal_produtor n
 CROSS JOIN LATERAL (SELECT min(i.id_especie_gado) AS id_especie_gado
                       FROM zorva_pec.item_nota_fiscal_produtor i
                       JOIN zorva_pec.nota_fiscal_produtor o ON o.id_nota_fiscal_produtor = i.id_nota_fiscal_produtor
                      WHERE o.id_ordem_compra_gado = 9 AND o.numero_nota_fiscal_produtor = 3127) i
 WHERE n.id_ordem_compra_gado = 9 AND n.numero_nota_fiscal_produtor IN (3190, 3191) AND i.id_especie_gado IS NOT NULL;

-- The rancher invoice of settlement 7 carries the property's CNPJ in its key and is the legal
-- entity's invoice of the settlement (its payment lines hang on it); the link of kind "F" the
-- posting of a natural person's settlement writes is not one of a legal entity's, so its
-- invoices are not counted twice. Its value leaves room for the complement and the own NF-e below,
-- and for the producer's note 3191 of 9,250.00 still to be taken.
DELETE FROM zorva_pec.acerto_nota_fiscal WHERE id_acerto = 7 AND tipo_nota = 'F';
UPDATE zorva_pec.acerto_nota_fiscal anf
   SET chave_acesso = pg_temp.chave_nfe('50' || to_char(anf.data_emissao, 'YYMM') || '90845205000241' || '55001' ||
                                        lpad(anf.numero_nota::text, 9, '0') || '148213975'),
       categoria_nota_propria = coalesce(anf.categoria_nota_propria, 6),
       valor = a.valor_bruto - 11050.00, base_icms = a.valor_bruto - 11050.00
  FROM zorva_pec.acerto a
 WHERE a.id_acerto = anf.id_acerto AND anf.id_acerto = 7 AND anf.tipo_nota = 'J';
UPDATE zorva_pec.nota_fiscal_produtor n
   SET chave_acesso = anf.chave_acesso
  FROM zorva_pec.acerto_nota_fiscal anf
 WHERE anf.id_acerto = 7 AND anf.tipo_nota = 'J' AND n.id_nota_fiscal_produtor = anf.id_nota_fiscal_produtor;

-- Its complement (two species lines) and an own NF-e of the plant (one item line).
INSERT INTO zorva_pec.acerto_nota_fiscal (
  id_acerto_nota_fiscal, id_acerto, tipo_nota, numero_nota, serie, especie, modelo_documento_fiscal, valor, base_icms,
  aliquota_icms, data_emissao, data_entrada, chave_acesso, categoria_nota_propria, categoria_complemento)
SELECT nextval('zorva_pec.sq_acerto_nota_fiscal'), 7, v.tipo, v.numero, '1', 'NFe', 5, v.valor, v.valor, 12,
       a.data, a.data,
       CASE WHEN v.tipo = 'C' THEN pg_temp.chave_nfe('50' || to_char(a.data, 'YYMM') || '90845205000241' || '55001' ||
                                                     lpad(v.numero::text, 9, '0') || '148213975') END,
       6, CASE WHEN v.tipo = 'C' THEN 8 END
  FROM zorva_pec.acerto a
 CROSS JOIN (VALUES ('C', 3140, 1200.00), ('P', 4601, 600.00)) AS v (tipo, numero, valor)
 WHERE a.id_acerto = 7;

INSERT INTO zorva_pec.acerto_especie_complemento (
  id_acerto_especie_complemento, id_acerto, id_acerto_nota_fiscal, id_especie_gado, quantidade, valor_unitario,
  valor_total)
SELECT nextval('zorva_pec.sq_acerto_especie_complemento'), 7, anf.id_acerto_nota_fiscal, e.id_especie_gado_nota,
       e.quantidade, e.unitario, e.total
  FROM zorva_pec.acerto_nota_fiscal anf
 CROSS JOIN LATERAL (
   SELECT p.id_especie_gado_nota,
          CASE WHEN anf.tipo_nota = 'C' THEN 0 ELSE 1 END AS quantidade,
          CASE WHEN anf.tipo_nota = 'C' THEN 0 ELSE anf.valor END AS unitario,
          CASE WHEN anf.tipo_nota = 'P' OR count(*) OVER () = 1 THEN anf.valor
               WHEN row_number() OVER (ORDER BY p.id_especie_gado_nota) = 1 THEN 700.00 ELSE 500.00 END AS total
     FROM (SELECT DISTINCT lp.id_especie_gado_nota
             FROM zorva_pec.acerto_lote al
             JOIN zorva_pec.lote_abate_preco lp ON lp.id_lote_abate = al.id_lote_abate
            WHERE al.id_acerto = 7 AND lp.id_especie_gado_nota IS NOT NULL
            ORDER BY 1 LIMIT CASE WHEN anf.tipo_nota = 'C' THEN 2 ELSE 1 END) p) e
 WHERE anf.id_acerto = 7 AND anf.tipo_nota IN ('C', 'P');

SELECT zorva_pec.pkg_acerto__gera_acerto_nota_fiscal(anf.id_acerto, anf.id_acerto_nota_fiscal)
  FROM zorva_pec.acerto_nota_fiscal anf
 WHERE anf.id_acerto = 7 AND anf.tipo_nota IN ('C', 'P')
 ORDER BY anf.id_acerto_nota_fiscal;
SELECT zorva_pec.pkg_acerto__rateio_funrural_tributacao(7);

-- The payment lines of settlement 7 name a payment form, a title species and an accounting item, so
-- the tab "Pagamento" lists them (as those of orders 2 and 5).
UPDATE zorva_pec.acerto_forma_pagamento p
   SET codigo_forma_pagamento = f.codigo_forma_pagamento,
       sequencial_especie_titulo = 1,
       codigo_empenho = CASE WHEN f.dias > 10 THEN 1002 ELSE 1001 END
  FROM zorva_mat.forma_pagamento f
 WHERE p.id_acerto = 7
   AND p.situacao_pagamento = 'C'
   AND f.codigo_forma_pagamento = (SELECT min(x.codigo_forma_pagamento) FROM zorva_mat.forma_pagamento x
                                    WHERE x.dias = p.codigo_forma_pagamento);

-- One occurrence of each kind on the rancher invoice of settlement 7, and an automatic TFSA one.
INSERT INTO zorva_pec.ocorrencia_acerto (
  id_ocorrencia_acerto, id_acerto, id_acerto_nota_fiscal, data, codigo_ocorrencia, observacao, valor, origem)
SELECT nextval('zorva_pec.sq_ocorrencia_acerto'), 7, anf.id_acerto_nota_fiscal, a.data, v.codigo, v.observacao,
       v.valor, v.origem
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_nota_fiscal anf ON anf.id_acerto = a.id_acerto AND anf.tipo_nota = 'J'
 CROSS JOIN (VALUES (804, 'Frete da Fazenda Três Veredas até a planta', 420.00, 'M'),
                    (805, 'Acabamento acima do padrão', 180.00, 'M'),
                    (806, 'Diferença de peso no embarque', 95.00, 'M'),
                    (801, 'TFSA calculada no acerto', 37.50, 'A')) AS v (codigo, observacao, valor, origem)
 WHERE a.id_acerto = 7;
