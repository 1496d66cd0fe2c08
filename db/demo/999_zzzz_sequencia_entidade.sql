-- Entities written with their own ids and codes after the sequences were set (the slip demo's
-- customers) stay below what the entity sequence draws next, which new entities take as both.
SELECT setval('zorva_ven.sq_entidade', greatest((SELECT max(id_entidade) FROM zorva_ven.entidade),
                                                (SELECT max(codigo_entidade) FROM zorva_ven.entidade),
                                                (SELECT last_value FROM zorva_ven.sq_entidade))::bigint);
