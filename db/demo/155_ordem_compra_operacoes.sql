-- Closing, approving, printing and e-mailing the demo orders: the companies' mail settings
-- (a mail server on this machine, no authentication), the acceptance term, payment terms and
-- the orders' payment forms (most summing to 100 %, order 30 to 60 %), the daily purchase cash
-- of the next weeks, advances on order 31, a price table with order 33 negotiated above it,
-- and a finished transport plan on the closed order 41.

UPDATE zorva_fis.empresa
   SET smtp = '127.0.0.1', porta = 2525, pop3 = 110, porta_internet = 80,
       possui_conexao_segura_ssl = 0, utiliza_autenticacao_servidor = 0,
       e_mail_comprador = 'compras.gado@frigorifico.example', gravar_senha_autenticacao = 0
 WHERE codigo_empresa IN (1, 2);

UPDATE zorva_pec.parametro_ordem_compra_gado
   SET termo_de_aceite = 'Declaro estar de acordo com as condições de compra, preços, prazos e formas de '
                         'pagamento desta Ordem de Compra.';

UPDATE zorva_mat.forma_pagamento SET tipo = CASE WHEN dias = 0 THEN 'VI' ELSE 'PR' END;

INSERT INTO zorva_pec.forma_pagamento_ordem_compra (
  id_forma_pagamento_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento, percentual, porcentagem,
  data, sequencial_especie_titulo, forma_pagamento, valor_parcela, caixa_disponivel)
SELECT 500 + row_number() OVER (ORDER BY o.id_ordem_compra_gado, p.codigo),
       o.id_ordem_compra_gado, p.codigo, p.porcentagem, p.porcentagem,
       o.data_abate + make_interval(days => f.dias::int), 1,
       CASE WHEN f.dias = 0 THEN 'VI' ELSE 'PR' END,
       round(o.valor_total * p.porcentagem / 100, 2), 1500000
  FROM zorva_pec.ordem_compra_gado o
  JOIN (VALUES (30, 1, 60), (31, 1, 50), (31, 3, 50), (32, 3, 100), (33, 1, 100), (40, 2, 100),
               (41, 1, 30), (41, 2, 70), (42, 3, 100)) AS p(ordem, codigo, porcentagem)
    ON p.ordem = o.id_ordem_compra_gado
  JOIN zorva_mat.forma_pagamento f ON f.codigo_forma_pagamento = p.codigo;

-- The purchase cash of both companies for the working days around today that have none yet.
INSERT INTO zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, caixa_previsto,
                                            valor_comprado, valor_faturado, caixa_disponivel)
SELECT (SELECT coalesce(max(id_alcada_compra_diaria), 0) FROM zorva_pec.alcada_compra_diaria)
       + row_number() OVER (ORDER BY e.codigo, d.dia), e.codigo, d.dia, 2000000, 350000, 150000, 1500000
  FROM (VALUES (1), (2)) AS e(codigo)
  CROSS JOIN generate_series(current_date - 14, current_date + 35, interval '1 day') AS d(dia)
 WHERE extract(isodow FROM d.dia) < 6
   AND NOT EXISTS (SELECT FROM zorva_pec.alcada_compra_diaria a
                    WHERE a.codigo_empresa = e.codigo AND a.data = d.dia);

INSERT INTO zorva_pec.adiantamento_compra_gado (
  id_adiantamento_compra_gado, id_ordem_compra_gado, data, data_pagamento, valor, tipo, favorecido,
  codigo_banco, agencia, conta_corrente, deduz_acerto_final)
SELECT 900 + a.n, 31, current_date - 3 + a.n, current_date - 3 + a.n, a.valor, a.tipo, e.nome, 748, '1234', '56789-0', a.deduz
  FROM (VALUES (1, 25000.00, 'COMPRA', 1), (2, 1200.50, 'FRETE', 0)) AS a(n, valor, tipo, deduz)
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = 31
  JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario;

INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES (748, 'Banco Cooperativo do Cerrado S.A.')
ON CONFLICT (codigo_banco) DO UPDATE SET nome = excluded.nome;

-- The price table of the demo plant, with order 33 negotiated above it.
INSERT INTO zorva_pec.preco_originacao (id_preco_originacao, codigo_empresa, descricao, vigencia_inicial, vigencia_final)
VALUES (1, 1, 'Tabela Boi Gordo Regional', current_date - 30, current_date + 60);
INSERT INTO zorva_pec.preco_originacao_item (id_preco_originacao_item, id_preco_originacao, id_especie_gado,
                                             unidade_compra, valor_base, valor_margem_negociacao)
SELECT row_number() OVER (ORDER BY id_especie_gado), 1, id_especie_gado, '@', 290.00, 5.00
  FROM zorva_pec.especie_gado;
UPDATE zorva_pec.ordem_compra_gado SET id_preco_originacao = 1, dias_prazo_negociado = 30
 WHERE id_ordem_compra_gado IN (32, 33);
DO $$
BEGIN
  PERFORM zorva_pec.pkg_preco_originacao__carregar_precos_negociacao(32);
  PERFORM zorva_pec.pkg_preco_originacao__carregar_precos_negociacao(33);
END $$;
UPDATE zorva_pec.preco_originacao_item_oc SET valor_negociado = valor_tabela + 12.00
 WHERE id_ordem_compra_gado = 33;

INSERT INTO zorva_pec.transporte_animal (id_transporte_animal, id_ordem_compra_gado, data_planejamento,
                                         data_encerramento)
VALUES (1, 41, current_date - 2, current_date - 1);

DO $$
BEGIN
  PERFORM setval('zorva_pec.sq_forma_pagamento_compra',
                 (SELECT max(id_forma_pagamento_ordem_compra) FROM zorva_pec.forma_pagamento_ordem_compra)::bigint);
  PERFORM setval('zorva_pec.sq_alcada_compra_diaria',
                 (SELECT max(id_alcada_compra_diaria) FROM zorva_pec.alcada_compra_diaria)::bigint);
  PERFORM setval('zorva_pec.sq_adiantamento_compra_gado', 902);
  PERFORM setval('zorva_pec.sq_preco_originacao', 1);
  PERFORM setval('zorva_pec.sq_preco_originacao_item',
                 (SELECT max(id_preco_originacao_item) FROM zorva_pec.preco_originacao_item)::bigint);
  PERFORM setval('zorva_pec.sq_transporte_animal', 1);
END $$;
