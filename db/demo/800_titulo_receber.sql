-- Accounts receivable of the demo plant (invented names and numbers; dates relative to the day the
-- database is made): clients' trade names and postal codes, agents, a bordereau, the containers of
-- two sales orders, and some twenty receivable titles of every state and currency, with stored
-- slips, slip inconsistencies and invoice references.

UPDATE zorva.config_zorva SET moeda_estrangeira2 = 3, controla_lucro_perda = 1, codigo_cooperativa = 0,
                              conta_corrente_titulo_receber = 1;
UPDATE zorva_rh.funcionario SET visualizar_titulo_receber = 1 WHERE username = 'FATURISTA';

UPDATE zorva_fin.cliente SET nome_fantazia = 'TRÊS VEREDAS', cep = '79108-600' WHERE codigo_cliente = 5001;
UPDATE zorva_fin.cliente SET nome_fantazia = 'CARNES PANTANAL', cep = '79002-120' WHERE codigo_cliente = 5002;
UPDATE zorva_fin.cliente SET nome_fantazia = 'AÇOUGUE BOA VISTA', cep = '79180-000' WHERE codigo_cliente = 5003;
INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, nome_fantazia, cep, uf)
VALUES (5011, 'Supermercados Rio Verde Ltda', '45.210.338/0001-91', 'J', 'RIO VERDE', '79108-600', 'MS'),
       (5012, 'Churrascaria Fogo de Chão do Cerrado Ltda', '17.604.552/0001-30', 'J', 'FOGO DO CERRADO',
        '79002-120', 'MS'),
       (5013, 'Pampas Meat Trading LLC', NULL, 'J', 'PAMPAS MEAT', NULL, NULL);

INSERT INTO zorva_fin.representante (codigo_representante, razao_social)
VALUES (81, 'Representações Campo Grande Ltda'), (82, 'Agência Comercial Fronteira Ltda')
ON CONFLICT DO NOTHING;

UPDATE zorva_fin.conta_corrente SET nome = 'Conta Movimento ' || numero_conta WHERE nome IS NULL;

INSERT INTO zorva_fin.bordero (sequencial_bordero, codigo_empresa, data_bordero)
VALUES (3101, 1, current_date - 20);

-- Two sales orders shipped in containers; order 610 on two containers of two invoices.
INSERT INTO zorva_ven.ordem_venda (id_ordem_venda, numero_referencia_frigorifico, numero_referencia_cliente)
VALUES (80501, 'FVC-2026-118', 'PO-44871'), (80502, 'FVC-2026-121', 'PO-45002')
ON CONFLICT DO NOTHING;
INSERT INTO zorva_ven.invoice (id_invoice, id_ordem_venda, numero_invoice)
VALUES (80601, 80501, 'INV-2611'), (80602, 80501, 'INV-2612'), (80603, 80502, 'INV-2640')
ON CONFLICT (id_invoice) DO UPDATE SET id_ordem_venda = excluded.id_ordem_venda, numero_invoice = excluded.numero_invoice;
INSERT INTO zorva_ven.container (id_container, sequencial_pedido, id_invoice)
VALUES (80701, 610, 80601), (80702, 610, 80602), (80703, 611, 80603);

-- The titles: company, number, client, species, ledger account, collection kind, bank, currency,
-- emission and due day (days from today), value, received, settled (days from today or null).
INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, codigo_indice, data_emissao,
   data_vencimento_original, data_vencimento, valor, valor_recebido, data_baixa, origem, multa, mora_diaria,
   codigo_representante, usuario_criacao, data_criacao, numero_titulo_banco, sequencial_bordero,
   valor_cambio_faturamento, observacao)
SELECT 7700 + n, e, e, numero, cli, esp, 1001, cob, banco, ind, current_date + emi, current_date + venc,
       current_date + venc, valor, recebido, CASE WHEN baixa IS NULL THEN NULL ELSE current_date + baixa END, origem,
       round(valor * 0.02, 2), round(valor * 0.00033, 4), rep, 'FATURISTA', current_date + emi, '.',
       bordero, cambio, obs
  FROM (VALUES
    (1, 1, '61201/1', 5001, 6, 1, 237, 1, -25, 5, 18450.00, 0, NULL::int, 'F', 81, NULL::int, NULL::numeric, NULL),
    (2, 1, '61201/2', 5001, 6, 1, 237, 1, -25, 35, 18450.00, 0, NULL, 'F', 81, NULL, NULL, NULL),
    (3, 1, '61202/1', 5002, 6, 1, 341, 1, -40, -10, 9730.55, 0, NULL, 'F', 82, 3101, NULL, 'Cliente pediu segunda via do boleto.'),
    (4, 1, '61203/1', 5003, 1, 2, NULL, 1, -30, -2, 2316.40, 1000.00, NULL, 'F', NULL, NULL, NULL, NULL),
    (5, 1, '61204/1', 5011, 6, 1, 237, 1, -15, 15, 42780.00, 0, NULL, 'F', 81, NULL, NULL, NULL),
    (6, 1, '61204/2', 5011, 6, 1, 237, 1, -15, 45, 42780.00, 0, NULL, 'F', 81, NULL, NULL, NULL),
    (7, 1, '61190/1', 5012, 4, 1, 399, 1, -60, -30, 7125.90, 7125.90, -28, 'F', 82, NULL, NULL, NULL),
    (8, 1, '61191/1', 5002, 6, 1, 341, 1, -50, -20, 15300.00, 15300.00, -19, 'F', 82, NULL, NULL, NULL),
    (9, 1, 'EXP-2611', 5013, 7, 3, NULL, 2, -20, 40, 86400.00, 0, NULL, 'F', NULL, NULL, 5.3512, 'Exportação: embarque em dois contêineres.'),
    (10, 1, 'EXP-2640', 5013, 7, 3, NULL, 4, -12, 48, 31250.00, 0, NULL, 'F', NULL, NULL, NULL, NULL),
    (11, 1, 'D-0412', 5003, 2, 2, NULL, 1, -3, 0, 850.00, 0, NULL, 'D', NULL, NULL, NULL, 'Venda de couro salgado ao balcão.'),
    (12, 1, 'D-0413', 5012, 3, 2, NULL, 1, -1, 27, 1980.00, 0, NULL, 'D', NULL, NULL, NULL, NULL),
    (13, 2, '3310/1', 5001, 6, 1, 237, 1, -10, 20, 12600.00, 0, NULL, 'F', 81, NULL, NULL, NULL),
    (14, 2, '3311/1', 5002, 6, 1, 341, 1, -35, -5, 5120.75, 0, NULL, 'F', 82, NULL, NULL, NULL),
    (15, 2, '3290/1', 5011, 4, 1, 399, 1, -70, -40, 23900.00, 23900.00, -38, 'F', 81, NULL, NULL, NULL),
    (16, 1, 'P-0077', 5011, 7, 2, NULL, 1, 0, 60, 5000.00, 0, NULL, 'P', NULL, NULL, NULL, NULL)
  ) v(n, e, numero, cli, esp, cob, banco, ind, emi, venc, valor, recebido, baixa, origem, rep, bordero, cambio, obs);
UPDATE zorva_fin.titulo_receber SET codigo_tipo_baixa = (SELECT min(codigo_tipo_baixa) FROM zorva_fin.tipo_baixa),
                                    usuario_baixa = 'FATURISTA'
 WHERE sequencial_titulo_receber BETWEEN 7701 AND 7716 AND data_baixa IS NOT NULL;
UPDATE zorva_fin.titulo_receber SET situacao_aprovacao = 'N' WHERE sequencial_titulo_receber = 7712;
UPDATE zorva_fin.titulo_receber SET situacao_aprovacao = 'P' WHERE sequencial_titulo_receber = 7716;

-- The titles of outgoing invoices, the export ones through the containers of their orders.
INSERT INTO zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida, sequencial_pedido)
VALUES (7709, 7601, 610), (7710, 7602, 611);

-- Stored slips of three titles; one title whose last batch found no account for its slip.
INSERT INTO zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, origem)
VALUES (3201, 7701, 'A'), (3202, 7702, 'A'), (3203, 7705, 'A');
INSERT INTO zorva_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, sequencial_titulo_receber, mensagem)
VALUES (3301, 7703, 'Conta corrente da espécie de cobrança não homologada para boletos.');

-- The titles other areas made get the local company, species and ledger account the list joins.
UPDATE zorva_fin.titulo_receber
   SET codigo_empresa_local = coalesce(codigo_empresa_local, codigo_empresa),
       sequencial_especie_titulo = coalesce(sequencial_especie_titulo, 6),
       codigo_empenho = coalesce(codigo_empenho, 1001),
       origem = coalesce(origem, 'P')
 WHERE sequencial_titulo_receber NOT BETWEEN 7701 AND 7716;
