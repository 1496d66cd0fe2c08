-- Orders 9101, 9102 and 9103 of company 1 for the posting benchmark, one settlement each, with
-- (lots, species, payment forms, advances) = (1, 2, 3, 0), (10, 4, 3, 5) and (40, 6, 4, 10), and
-- orders 9301 to 9380 of (3, 2, 3, 0) for the clerks posting at once. Every
-- lot is received in a pen of its own, weighed, priced per species (one carcass price row each)
-- and has a producer invoice linked to the settlement. The settlement holds every lot but the
-- last one, the lot the posting adds, and has no entry invoice yet. Half the advances (the odd
-- ones) were paid through a payable title. Category 9801 prints its invoices.

INSERT INTO zorva_pec.especie_gado (id_especie_gado, descricao, sexo, sigla, codigo_unidade_medida, ativo)
VALUES (6, 'Bezerro', 'M', 'BEZ', 'CB', 1) ON CONFLICT (id_especie_gado) DO NOTHING;
INSERT INTO zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo)
VALUES (4, '45 DIAS', 45, 'PR') ON CONFLICT (codigo_forma_pagamento) DO NOTHING;
INSERT INTO zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, visibilidade,
  imprime_nota_devolucao, contabilizar, forma_pgto_sefaz, desc_meio_pagamento_sefaz)
VALUES (9801, 'COMPRA DE GADO BANCADA', 'F', 1, 1, '18', 'TRANSFERENCIA')
ON CONFLICT (sequencial_categoria_entrada) DO NOTHING;

DO $$
DECLARE
  c record;
  g integer;
  lote numeric;
BEGIN
  FOR c IN SELECT * FROM (VALUES (9101, 1, 2, 3, 0), (9102, 10, 4, 3, 5), (9103, 40, 6, 4, 10)) AS v(oc, lotes, especies, formas, adiantamentos)
            UNION ALL
            SELECT 9300 + k, 3, 2, 3, 0 FROM generate_series(1, 80) k LOOP
    INSERT INTO zorva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao, data_compra, data_emissao,
      data_embarque, data_abate, data_liberacao_fat, usuario, id_entidade_proprietario, id_propriedade_rural,
      procedencia, aliquota_funrural, codigo_indice, tipo_frete, peso_morto, id_linha_producao)
    SELECT c.oc, 1, 'RE', current_date - 6, current_date - 6, current_date - 1, current_date,
           current_date + interval '13 hours', 'comprador', pr.id_entidade, pr.id_propriedade_rural,
           'Fazenda de bancada', 1.5, 1, 'C', 1, o.id_linha_producao
      FROM zorva_pec.ordem_compra_gado o
      JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
     WHERE o.id_ordem_compra_gado = 2;
    INSERT INTO zorva_pec.acerto (id_acerto, id_ordem_compra_gado, id_propriedade_rural, data, usuario, situacao_acerto,
      encerrado, cancelado, acerto_pessoa_juridica, sequencial_categoria_entrada, aliquota_funrural, valor_adiantamento,
      valor_despesas, valor_incentivo)
    SELECT c.oc, c.oc, o.id_propriedade_rural, current_date + interval '14 hours', 'faturista', 'C', 0, 0, 0, 9801, 1.5,
           0, 0, 0
      FROM zorva_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = c.oc;
    FOR g IN 1 .. c.lotes LOOP
      lote := c.oc * 100 + g;
      INSERT INTO zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural)
      SELECT lote, c.oc, o.id_propriedade_rural FROM zorva_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = c.oc;
      INSERT INTO zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado, quantidade)
      VALUES (lote, lote, 1, 20 * c.especies);
      INSERT INTO zorva_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data,
        data_liberacao_fat, situacao, situacao_lote, integral)
      VALUES (lote, c.oc, g, g, current_date, current_date + interval '13 hours', 'A', 'C', 1);
      INSERT INTO zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado,
        numero_curral, quantidade)
      VALUES (lote, lote, lote, g::text, 20 * c.especies);
      INSERT INTO zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, quantidade,
        quantidade_acerto, peso, peso_liquido, valor_unitario_original, valor_unitario, id_especie_gado_nota)
      SELECT lote * 10 + s, lote, 'M', 20, 20, 5400 + s, 5400 + s, 300 + s, 300 + s, s
        FROM generate_series(1, c.especies) s;
      INSERT INTO zorva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado)
      VALUES (nextval('zorva_pec.sq_carcaca_pesagem'), lote, 1);
      INSERT INTO zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, id_recebimento_gado,
        id_propriedade_rural, numero_nota_fiscal_produtor, serie, data_emissao, valor_total, base_calculo_icms,
        aliquota_icms, valor_icms, id_acerto)
      SELECT lote, c.oc, lote, o.id_propriedade_rural, lote, '1', current_date - 2, 160000, 160000, 12, 19200, c.oc
        FROM zorva_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = c.oc;
      IF g < c.lotes THEN
        INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate) VALUES (lote, c.oc, lote);
      END IF;
    END LOOP;
    -- The settlement's values over all its lots, the one being added included.
    UPDATE zorva_pec.acerto a
       SET valor_bruto = v.bruto, valor_funrural = round(v.bruto * 1.5 / 100, 2),
           valor_liquido = v.bruto - round(v.bruto * 1.5 / 100, 2)
      FROM (SELECT round(sum(p.peso_liquido * p.valor_unitario / 15), 2) AS bruto
              FROM zorva_pec.lote_abate_preco p
              JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
             WHERE l.id_ordem_compra_gado = c.oc) v
     WHERE a.id_acerto = c.oc;
    INSERT INTO zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, id_ordem_compra_gado,
      codigo_forma_pagamento, percentual, porcentagem, data, sequencial_especie_titulo, forma_pagamento)
    SELECT c.oc * 10 + f, c.oc, f,
           CASE WHEN f < c.formas THEN round(100.0 / c.formas, 2) ELSE 100 - round(100.0 / c.formas, 2) * (c.formas - 1) END,
           CASE WHEN f < c.formas THEN round(100.0 / c.formas, 2) ELSE 100 - round(100.0 / c.formas, 2) * (c.formas - 1) END,
           current_date + 15 * (f - 1), 1, CASE WHEN f = 1 THEN 'VI' ELSE 'PR' END
      FROM generate_series(1, c.formas) f;
    INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, data_emissao, data_vencimento, valor)
    SELECT c.oc * 100 + k, 1, current_date - 3, current_date - 2, 1000 FROM generate_series(1, c.adiantamentos) k
     WHERE k % 2 = 1;
    INSERT INTO zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado, data,
      data_pagamento, valor, tipo, sequencial_titulo_pagar, deduz_acerto_final)
    SELECT c.oc * 100 + k, c.oc, current_date - 3, current_date - 2, 1000, 'COMPRA',
           CASE WHEN k % 2 = 1 THEN c.oc * 100 + k END, 1
      FROM generate_series(1, c.adiantamentos) k;
  END LOOP;
END $$;
ANALYZE zorva_pec.lote_abate, zorva_pec.lote_abate_preco, zorva_pec.acerto, zorva_pec.acerto_lote, zorva_pec.nota_fiscal_produtor,
        zorva_pec.forma_pagamento_ordem_compra, zorva_pec.adiantamento_compra_gado;
