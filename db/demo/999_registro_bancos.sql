-- The bank registry of the demo plant (invented names): the thirteen paying banks and the savings
-- bank without a tab, their web pages and remittance layouts, a default account, the cheque
-- positions of the first bank, each bank's barcode types with one default, the slip-code layout
-- rows of three banks by the standard's positions (the typed line's free field in three pieces)
-- and the scanner row of the finance workstation, which has no reader attached.

INSERT INTO zorva_fin.banco (codigo_banco, nome) VALUES
  (237, 'Banco Bandeirante de Crédito S.A.'), (341, 'Banco Planalto Unido S.A.'), (356, 'Banco Real do Oeste S.A.'),
  (399, 'Banco Anglo-Paulista S.A.'), (422, 'Banco Sul-Mineiro S.A.'), (637, 'Banco Sorocabano de Investimentos S.A.')
ON CONFLICT (codigo_banco) DO NOTHING;
UPDATE zorva_fin.banco SET remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = 'CNAB 240'
 WHERE codigo_banco IN (356, 422, 637) AND leiaute_pagfor IS NULL;
UPDATE zorva_fin.banco b
   SET home_page = p.pagina
  FROM (VALUES (1, 'www.bancofederalagricola.com.br'), (33, 'www.meridionalpaulista.com.br'),
               (41, 'www.bancodopampa.com.br'), (104, 'www.caixapopular.com.br'), (237, 'www.bancocerrado.com.br'),
               (341, 'www.bancohorizonte.com.br'), (356, 'www.realdooeste.com.br'), (399, 'www.bancoplanalto.com.br'),
               (409, 'www.uniaodocomercio.com.br'), (422, 'www.sulmineiro.com.br'), (637, 'www.sorocabano.com.br'),
               (745, 'www.metropoleinternacional.com.br'), (756, 'www.sertanejo.coop.br')) AS p (banco, pagina)
 WHERE b.codigo_banco = p.banco AND b.home_page IS NULL;

-- The default account of bank 341 and its name; the cheque positions of bank 1.
UPDATE zorva_fin.conta_corrente SET nome = 'Movimento Afonso Pena' WHERE sequencial_conta_corrente = 602;
UPDATE zorva_fin.conta_corrente SET nome = 'Cobrança Campo Grande' WHERE sequencial_conta_corrente = 601;
UPDATE zorva_fin.banco SET sequencial_conta_corrente = 602 WHERE codigo_banco = 341;
UPDATE zorva_fin.banco
   SET quantidade_linhas = 24, largura = 80, linha_valor = 2, coluna_valor = 60, linha_extenso1 = 5,
       coluna_extenso1 = 14, linha_extenso2 = 7, coluna_extenso2 = 4, linha_nominal = 9, coluna_nominal = 8,
       linha_data = 11, coluna_data = 34, linha_ano = 11, coluna_ano = 70, quantidade_cheques = 1, impressao_oitavos = 0
 WHERE codigo_banco = 1;
UPDATE zorva_fin.banco
   SET quantidade_linhas = 0, largura = 0, linha_valor = 0, coluna_valor = 0, linha_extenso1 = 0, coluna_extenso1 = 0,
       linha_extenso2 = 0, coluna_extenso2 = 0, linha_nominal = 0, coluna_nominal = 0, linha_data = 0, coluna_data = 0,
       linha_ano = 0, coluna_ano = 0, quantidade_cheques = 1
 WHERE quantidade_cheques IS NULL;

-- Barcode types: the bank slip of each paying bank (its default), and a second type of bank 1.
INSERT INTO zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao)
SELECT 100 + row_number() OVER (ORDER BY b.codigo_banco), b.codigo_banco, 'BOLETO BANCÁRIO', 1
  FROM zorva_fin.banco b
 WHERE b.codigo_banco IN (1, 33, 41, 237, 341, 356, 399, 409, 422, 637, 745, 756);
INSERT INTO zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao)
VALUES (150, 1, 'BOLETO DE CONVÊNIO', 0);

-- The slip-code layout rows of banks 1, 237 and 341: the barcode (bank 1-3, currency 4, general
-- check digit 5, due-date factor 6-9, value 10-19, free field 20-44) and the typed line (bank
-- 1-3, currency 4, the free field from 5-9, 11-20 and 22-31, general check digit 33, factor 34-37,
-- value 38-47). The order runs over the whole table.
INSERT INTO zorva_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, descricao, tipo)
SELECT (row_number() OVER (ORDER BY b.banco, p.tipo, p.n)) - 1, b.banco, p.campo, p.posicao, p.tamanho,
       p.descricao, p.tipo
  FROM (VALUES (1), (237), (341)) AS b (banco)
 CROSS JOIN (VALUES (0, 1, 'CODIGO_BANCO', 1, 3, 'BANCO'), (0, 2, 'MOEDA', 4, 1, 'MOEDA'),
                    (0, 3, 'DIGITO_CODIGO_BARRA', 5, 1, 'DÍGITO GERAL'),
                    (0, 4, 'FATOR_VENCIMENTO', 6, 4, 'FATOR DE VENCIMENTO'),
                    (0, 5, 'VALOR_DOCUMENTO', 10, 10, 'VALOR DO DOCUMENTO'),
                    (0, 6, 'CAMPO_LIVRE', 20, 25, 'CAMPO LIVRE'),
                    (1, 1, 'CODIGO_BANCO', 1, 3, 'BANCO'), (1, 2, 'MOEDA', 4, 1, 'MOEDA'),
                    (1, 3, 'CAMPO_LIVRE', 5, 5, 'CAMPO LIVRE'), (1, 4, 'CAMPO_LIVRE', 11, 10, 'CAMPO LIVRE'),
                    (1, 5, 'CAMPO_LIVRE', 22, 10, 'CAMPO LIVRE'),
                    (1, 6, 'DIGITO_CODIGO_BARRA', 33, 1, 'DÍGITO GERAL'),
                    (1, 7, 'FATOR_VENCIMENTO', 34, 4, 'FATOR DE VENCIMENTO'),
                    (1, 8, 'VALOR_DOCUMENTO', 38, 10, 'VALOR DO DOCUMENTO')) AS p (tipo, n, campo, posicao, tamanho,
                                                                                    descricao);

-- The finance workstation: no scanner attached (no port), so the modality window opens at once.
INSERT INTO zorva_pcp.parametro_balanca (codigo_empresa, estacao, porta_leitor, bits_segundos_leitor,
                                         bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor)
VALUES (1, 'FINANCEIRO-01', NULL, 9600, 8, 1, 'Nenhum', 'Hardware')
ON CONFLICT DO NOTHING;
