-- A week of receivable titles of company 1 whose slips the finance clerk makes in one run from
-- "Títulos a Receber" ("Numero Titulo" starting with 634, all marked, "&Boleto"; invented numbers
-- and values): 63401/1 to 63413/1 (8401 to 8413) in "COBRANÇA CERRADO" through the account of bank
-- 237 (8952) and 63414/1 to 63424/1 (8414 to 8424) in "COBRANÇA FEDERAL" through the account of
-- bank 001 (8971), both homologated; four of each bank already have a stored slip, which
-- the run prints again. And those that the run leaves with their reasons in the "Gerado" cell:
-- 63425/1 (8425), settled at the bank after its slip; 63426/1 (8426), collected in the plant's
-- wallet ("CARTEIRA"), with a slip from before it moved there; 63427/1 to 63429/1 (8427 to 8429),
-- new ones of both banks; and 63430/1 (8430), the last due, through the account of bank 341 (602),
-- whose slips are not homologated, which ends the run with the divergence report.

-- The plant's second collection account at bank 001, with its 6-digit agreement.
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito, sequencial_agencia,
                                      nome, codigo_empresa, ativa, codigo_cedente, digito_cedente, codigo_empresa_banco,
                                      numero_boleto, nosso_numero_ini, nosso_numero_fim, flag_mensagem,
                                      quantidade_resta_msg, aceite_cobranca, nome_beneficiario)
SELECT 8971, codigo_banco, '20452', '5', sequencial_agencia, 'Cobrança Federal Semanal', codigo_empresa, ativa,
       '20452', '5', '123456', 200, 1, 99999, 1, 100, aceite_cobranca, nome_beneficiario
  FROM zorva_fin.conta_corrente WHERE sequencial_conta_corrente = 631;

-- Both pairs homologated with the snapshot of their configuration the system stored while they
-- were in homologation (scrambled with the installation's default scrambler key).
UPDATE zorva_fin.homologacao_boleto SET chave_boleto =
       'BD4BA856FB55A597A0A1B296A989848A9A65B8B7996AA877B438698FDB6FB18E7882D322102C33CA6EA04760B973B0BC43D2'
       || '56DF25F87CDB074992A47E91899C2200010E4BC941E5024DDC242805010E12E06F93C9024D96A060AE90A8FE7281DD739BB0'
       || 'BD71DB47E654FA2F133736167AFD768EEA63B09278AB39DF21FB011659DB65FD4316253E39E531300B1D7E938AC5AE73E153'
       || 'DD73A5788D64A7A8B157D424F8001DE123EC0956F35EB70A02241DEB57EB3D30C395AD947FF438DB3A1D3A0055B083D26DBC'
       || 'C3CF3B8F9E7583C35EB16FCF2732DA65D54DA6856E866DFA17F0471569D43095E30F170C0D1E28CC5AD12531E8093DCD808B'
       || '96D97BBD4ED62C6D88C510499FA06E9C79D6102C330E4BA89A5EB55CB75FFF1C2C0255E63E5FB6DF63CE6CEC53ED057CDA3A'
       || 'D370CFBF73CB',
       data_chave_boleto = localtimestamp(0) - interval '30 days',
       usuario_chave_boleto = 'FATURISTA', versao_chave_boleto = 1
 WHERE id_homologacao_boleto = 8952;
INSERT INTO zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, sequencial_conta_corrente,
                                          versao_patch, homologado, chave_boleto, data_chave_boleto,
                                          usuario_chave_boleto, versao_chave_boleto)
VALUES (8971, 7, 8971, '1.0', 1,
        'BD63B095B8889B91D16BFE5A151831F10C1458F00507161BEF2E4AA419AD876C9ABC8B9889D3231623058694B66FE049F97E'
       || 'AE60C06395DB19524AD678B481B1F271AA1F5ADD92A8A59CB2948DBD6CA1936ECE6BADDD609CB340F11619A84BD6D1570326'
       || 'CB67A378B64E0133F905071A5AF74A4387839D73946BF71A55FB28213D332E3538EC353A095BEE7BF446448B92EE0DEF11F5'
       || '3F90BDB29760B04AFD39C440CE56BD8A6780D12273DE15A8E248133A1A2E89F946162E14FF74B886D567F7431EFB142D0961'
       || 'A32661A987D37785DB74B28B6BFA025C988093AEB18D66CF2A3809EA4746FB4EB8B289CC8865B9779CA07981924E82DA60FB'
       || '5CB797728D688B2666DB358998BE85C860FF390559EC1C22',
        localtimestamp(0) - interval '30 days', 'FATURISTA', 1);

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, id_especie_cobranca, codigo_banco, sequencial_conta_corrente,
   codigo_indice, data_emissao, data_vencimento_original, data_vencimento, valor, valor_recebido, origem, multa,
   mora_diaria, usuario_criacao, data_criacao, numero_titulo_banco, manual)
SELECT 8400 + g, 1, 1, '634' || lpad(g::text, 2, '0') || '/1', 5001 + g % 3, 6, 1001,
       CASE WHEN g IN (26) THEN 2 WHEN g IN (30) THEN 1 WHEN g <= 13 OR g IN (25, 28) THEN 8952 ELSE 7 END,
       CASE WHEN g = 26 THEN NULL WHEN g = 30 THEN 341 WHEN g <= 13 OR g IN (25, 28) THEN 237 ELSE 1 END,
       CASE WHEN g = 26 THEN NULL WHEN g = 30 THEN 602 WHEN g <= 13 OR g IN (25, 28) THEN 8952 ELSE 8971 END,
       1, current_date - 3 + g % 4, current_date + 12 + g, current_date + 12 + g,
       round(1850.00 + g * 437.35 + (g % 5) * 1210.40, 2), 0, 'F',
       round((1850.00 + g * 437.35 + (g % 5) * 1210.40) * 0.02, 2),
       round((1850.00 + g * 437.35 + (g % 5) * 1210.40) * 0.00033, 4), 'FATURISTA', current_date - 3 + g % 4,
       CASE WHEN g IN (10, 11, 12, 13, 25) THEN (15249100 + g)::text
            WHEN g IN (21, 22, 23, 24) THEN (60 + g)::text
            WHEN g = 26 THEN '4526'
            ELSE '.' END, 0
  FROM generate_series(1, 30) g;

-- 63425/1 settled at the bank two days ago.
UPDATE zorva_fin.titulo_receber
   SET data_baixa = current_date - 2, valor_recebido = valor, codigo_tipo_baixa = 1
 WHERE sequencial_titulo_receber = 8425;
INSERT INTO zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, data_recebimento, usuario,
                                          data_criacao, codigo_tipo_baixa, valor, valor_liquido)
SELECT nextval('zorva_fin.sq_recebimento_titulo'), 8425, current_date - 2, 'FATURISTA',
       localtimestamp(0) - interval '2 days', 1, valor, valor
  FROM zorva_fin.titulo_receber WHERE sequencial_titulo_receber = 8425;

-- The stored slips, made by the slip engine in the last days (a one-page file each).
INSERT INTO zorva_fin.titulo_receber_boleto
  (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo, usuario_criacao, data_criacao, origem,
   valor_boleto, boleto_impresso)
SELECT 3400 + t.sequencial_titulo_receber - 8400, t.sequencial_titulo_receber,
       'Tit' || t.sequencial_titulo_receber || to_char(current_date - 1, 'DDMMYYYY') || '091500.pdf', 'FATURISTA',
       localtimestamp(0) - interval '1 day', 'M', t.valor,
       decode('JVBERi0xLjQKMSAwIG9iajw8L1R5cGUvQ2F0YWxvZy9QYWdlcyAyIDAgUj4+ZW5kb2JqCjIgMCBvYmo8PC9UeXBlL1BhZ2VzL0tpZHNbMyAwIFJdL0NvdW50IDE+PmVuZG9iagozIDAgb2JqPDwvVHlwZS9QYWdlL1BhcmVudCAyIDAgUi9NZWRpYUJveFswIDAgNTk1IDg0Ml0+PmVuZG9iagp0cmFpbGVyPDwvUm9vdCAxIDAgUj4+CiUlRU9GCg==', 'base64')
  FROM zorva_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber IN (8410, 8411, 8412, 8413, 8421, 8422, 8423, 8424, 8425, 8426);
