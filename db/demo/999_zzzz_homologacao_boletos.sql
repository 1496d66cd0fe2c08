-- The homologation of the demo's slip configurations (invented values): the collection type
-- "COBRANÇA POUPANÇA" (8) in the account of bank 104 (632) is homologated, with the snapshot of its
-- configuration the system stored (scrambled with the installation's default scrambler key) while
-- it was in homologation, so title 61302/1 gets its slip; "COBRANÇA BANCÁRIA" (1) collected through
-- that account as correspondent (title 3310/1 of company 2) is still in homologation: each slip of
-- the title screens stores a new snapshot and warns; the same type in the account of bank 237 (611)
-- and "COBRANÇA SERTANEJO" (9) in the account of bank 756 (613) have no row and are never checked.
-- And the reasons why a past slip run gave the two instalments of 61213 no slip (the account of the
-- first has no homologation row; the second is not approved).
INSERT INTO zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, sequencial_conta_corrente,
                                          versao_patch, homologado, chave_boleto, data_chave_boleto,
                                          usuario_chave_boleto, versao_chave_boleto)
VALUES (8311, 8, 632, '1.0', 1,
        '32F41F242B3D4EC49EB88DC98689A260BD430F39CC4CD95CAEEF0D59EC50DA39C781CEDD52EA0A3FE545CB58C567DA71D571'
        || 'DC4AEE5386FA2348B15E1126110565FA75AD99990D1F200C201C50FE359FDC4A057A8AEF0761DB48E346EE61E40F2FCE8B68'
        || 'EC7182A878B647CF5C20E06F9E3C88C11AD2D645B7862131CF5FAB55D172DA73A8BA87D262EF6CD62C6D90F813077D9FBC5C'
        || '1D42E933CB58B546F55DC95AD12AF201121818EB4647FA4F4799A650E805150557E779DB64A099A4BA81DA7F9CAD4AA74CA3'
        || 'E720A5E5471434C69631EF4EA6BF4FEF2B13E07DC29E75D02D3EDB3849F449434DDA61E46C899A54BF839A62B16DA1BC83DB'
        || '678CD835D22FC461A3266ED259E664E23F988BD43C08',
        localtimestamp(0) - interval '20 days', 'FATURISTA', 1),
       (8312, 1, 632, '1.0', NULL, NULL, NULL, NULL, NULL);
INSERT INTO zorva_fin.historico_homologacao (id_historico_homologacao, sequencial_conta_corrente, id_especie_cobranca,
                                             tipo, sequencial_titulo_receber, usuario, data)
VALUES (8311, 632, 8, 'B', 8302, 'FATURISTA', localtimestamp(0) - interval '20 days');

INSERT INTO zorva_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, sequencial_titulo_receber, mensagem)
VALUES (3321, 7721, 'ATENÇÃO: Não está homologada a impressão de boleto para a conta " 45120 ", espécie de cobrança '
                    || '00001 e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!'),
       (3322, 7722, 'Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não '
                    || 'autorizada!');
