-- The farm socio-environmental monitoring service of the demo: its API row "SMGEO" (an invented
-- login and domain, a plainly demo password, an address under ".invalid", so a demo request
-- fails at once with the service's error and never reaches a real service), its resources, the
-- purchase parameters that name it with each company's unit code, and the ranchers', properties'
-- and links' ids at the service. Fazenda Boa Vista (302) has its CAR but no id at the service;
-- Fazenda São Bento (305) and Sítio Água Limpa (306) are registered there, but their rancher is
-- not, so a request for them has no rancher link.

INSERT INTO zorva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, dominio)
VALUES (nextval('zorva_mat.sq_integracao_api'), 'SMGEO', 'https://monitoramento-socioambiental.invalid/api/v1',
        'integracao@frigorifico-capim.invalid', 'senha-demo', 'frigorifico-capim');

INSERT INTO zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
SELECT nextval('zorva_mat.sq_integracao_recurso'), a.id_integracao_api, r.nome, r.caminho
  FROM zorva_mat.integracao_api a
 CROSS JOIN (VALUES
   (1,  'autenticacao',             '/autenticacao'),
   (2,  'pecuarista',               '/pecuarista/consulta'),
   (3,  'propriedade',              '/propriedade/consulta'),
   (4,  'vinculos',                 '/vinculos'),
   (5,  'pecuarista_novo',          '/pecuarista/novo'),
   (6,  'pecuarista_editar',        '/pecuarista/editar'),
   (7,  'propriedade_nova',         '/propriedade/nova'),
   (8,  'propriedade_editar',       '/propriedade/editar'),
   (9,  'vinculo_novo',             '/vinculo/novo'),
   (10, 'vinculo_editar',           '/vinculo/editar'),
   (11, 'pecuarista_files_novo',    '/pecuarista/arquivos/novo'),
   (12, 'pecuarista_files_editar',  '/pecuarista/arquivos/editar'),
   (13, 'propriedade_files_novo',   '/propriedade/arquivos/novo'),
   (14, 'propriedade_files_editar', '/propriedade/arquivos/editar'),
   (15, 'nfe_nova',                 '/nfe/nova'),
   (16, 'nfe_editar',               '/nfe/editar'),
   (17, 'gta_nova',                 '/gta/nova'),
   (18, 'solicitacao',              '/solicitacao'),
   (19, 'solicitacao_consulta',     '/solicitacao/consulta'),
   (20, 'monitoramento',            '/monitoramento')) AS r (ordem, nome, caminho)
 WHERE a.nome = 'SMGEO'
 ORDER BY r.ordem;

UPDATE zorva_pec.parametro_ordem_compra_gado p
   SET niceplanet_id_api = (SELECT a.id_integracao_api FROM zorva_mat.integracao_api a WHERE a.nome = 'SMGEO'),
       niceplanet_codigo_unidade = CASE p.codigo_empresa WHEN 1 THEN 'UN-CAPIM-01' ELSE 'UN-SERRA-02' END;

UPDATE zorva_pec.pecuarista
   SET id_integracao = 'PEC-' || (70000 + id_entidade)::text
 WHERE id_entidade BETWEEN 101 AND 199
   AND id_entidade <> 105;

UPDATE zorva_pec.propriedade_rural
   SET codigo_fazenda_integracao = CASE WHEN id_propriedade_rural <> 302 THEN 'FAZ-' || (80000 + id_propriedade_rural)::text END,
       id_integracao_vinculo = CASE WHEN id_propriedade_rural <> 302 THEN 'VCL-' || (90000 + id_propriedade_rural)::text END,
       numero = CASE WHEN id_propriedade_rural % 3 = 0 THEN 's/n' ELSE (id_propriedade_rural % 97 + 3)::text END,
       telefone = '(67) 9' || (8100 + id_propriedade_rural)::text || '-' || lpad((id_propriedade_rural * 37 % 10000)::text, 4, '0');

-- Order 26 (Fazenda Barreirinho) receives part of its cattle at the rancher's Fazenda Paraíso:
-- a request of that order offers both properties.
UPDATE zorva_pec.ordem_compra_gado
   SET id_propriedade_rural_receb = 315, id_entidade_proprietario_receb = 111
 WHERE id_ordem_compra_gado = 26;
