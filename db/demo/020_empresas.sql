-- Two demo companies (invented names and numbers); company 1 has a logo.

INSERT INTO zorva_fis.empresa (
  codigo_empresa, razao_social, nome_fantasia, ramo_atividade, cgc, inscricao_estadual,
  endereco, numero, complemento, bairro, cidade, uf, cep, telefone, fax, email, id_pais, logotipo)
VALUES
  (1, 'Frigorífico Vale do Capim Ltda', 'Frigocapim', 'Abate de bovinos e preparação de carnes',
   '47.381.592/0001-00', '28.471.936-5',
   'Rodovia BR-163, Km 412', 's/n', 'Zona Rural', 'Distrito Industrial', 'Campo Grande', 'MS',
   '79108-600', '(67) 3321-4780', '(67) 3321-4781', 'contato@frigocapim.example', 1058,
   decode('iVBORw0KGgoAAAANSUhEUgAAADAAAAAYCAIAAAAzn+mLAAAAaklEQVR42u3XsQkAIRBEUYswts6r5AqzDWNzKzjBnT8gx8LP92XDlqfWqyqXgt7WNs3RkfZXEvRn0GlHDjsopnGBwhoLSNHwIFEDg3QNBkIoGAjUACBWo4JwjQRyaOIgkybXPkE0KL+Ozxaz8FSsa8AXLgAAAABJRU5ErkJggg==', 'base64')),
  (2, 'Carnes Serra Azul S.A.', 'Serra Azul', 'Abate de bovinos',
   '58.204.617/0001-09', '10.582.447-3',
   'Avenida dos Tropeiros', '1840', NULL, 'Setor Industrial', 'Rio Verde', 'GO',
   '75905-220', '(64) 3612-9050', NULL, 'faturamento@serraazul.example', 1058,
   NULL);
