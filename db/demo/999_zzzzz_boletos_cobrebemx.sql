-- Slips printed through the slip COM component (stand-in ex_boletos_titulos --titles N): two
-- collection accounts of company 1 flagged for it, one of bank 104, whose receipt template the
-- slips carry in place of the payer's receipt, and one of bank 237, without a template (the carnet
-- layout); a title of each. The company's image folder is db/demo/imagens (its banner
-- BannerCBX.gif), given without the final separator the slip adds.
UPDATE zorva_fin.parametros SET caminho_imagens_cobrebemx = :'dbdir' || '/demo/imagens' WHERE codigo_empresa = 1;

UPDATE zorva_fin.banco
   SET html_boleto_cobrebemx =
         '<p><b>Caixa Popular de Poupança - Recibo do Pagador</b></p>'
         || '<p>Pagador: {{NomeSacado}} - {{DocumentoSacado}}</p>'
         || '<p>{{EnderecoSacado}} - {{BairroSacado}} - {{CidadeSacado}}/{{EstadoSacado}} - CEP {{CepSacado}}</p>'
         || '<p>Documento {{NumeroDocumento}} de {{DataDocumento}} - Vencimento {{DataVencimento}} - Valor R$ {{ValorDocumento}}</p>'
         || '<p>Nosso número {{NossoNumero}} - Agência/Código do Beneficiário {{AgenciaCodigoCedente}}</p>'
         || '<p>{{LinhaDigitavel}}</p>'
 WHERE codigo_banco = 104;

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito, sequencial_agencia,
                                      nome, codigo_empresa, ativa)
VALUES (643, 104, '8843', '2', 632, 'Cobrança Poupança Carnê', 1, 'S'),
       (644, 237, '45121', '8', 611, 'Cobrança Cerrado Carnê', 1, 'S');
UPDATE zorva_fin.conta_corrente c
   SET codigo_cedente = v.cedente, digito_cedente = v.digito, prefixo_boleto = v.prefixo, nosso_numero_ini = 1,
       nosso_numero_fim = v.fim, numero_boleto = v.ultimo, quantidade_resta_msg = 100, flag_mensagem = 0,
       aceite_cobranca = 'N', boleto_responsabilidade = 'B', utiliza_cobrebemx = 1
  FROM (VALUES (643, '12345', '6', '1', 9999999, 4000120),
               (644, '0045121', '4', NULL, 99999999999, 5210)) v(conta, cedente, digito, prefixo, fim, ultimo)
 WHERE c.sequencial_conta_corrente = v.conta;

INSERT INTO zorva_fin.titulo_receber
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente, id_especie_cobranca,
   codigo_banco, sequencial_conta_corrente, codigo_indice, data_emissao, data_vencimento_original, data_vencimento,
   valor, valor_recebido, origem, multa, mora_diaria, usuario_criacao, data_criacao, numero_titulo_banco)
VALUES (8321, 1, 1, '61321/1', 5001, 8, 104, 643, 1, current_date - 1, current_date + 29, current_date + 29, 4380.00, 0,
        'F', 87.60, 1.4454, 'FATURISTA', current_date - 1, '.'),
       (8322, 1, 1, '61322/1', 5002, 1, 237, 644, 1, current_date, current_date + 30, current_date + 30, 1975.40, 0,
        'F', 39.51, 0.6519, 'FATURISTA', current_date, '.');
