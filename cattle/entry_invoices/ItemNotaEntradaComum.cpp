#include "ItemNotaEntradaComum.h"

#include "db/SqlRegistry.h"

namespace item_nota_entrada {

QString SqlPesquisaUnidade()
{
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3338*/ u.codigo_unidade_medida AS "Código", u.descricao AS "Unidade de Medida"
  FROM zorva_mat.unidade_medida u)SQL");
}

QString SqlPesquisaSituacaoIcms()
{
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 3338*/ s.codigo_situacao_tributaria AS "Código", s.descricao AS "Descrição"
  FROM zorva_fis.situacao_tributaria s)SQL");
}

QString SqlPesquisaSituacaoIpi()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3338*/ s.codigo_situacao_ipi AS "Código", s.descricao AS "Descrição"
  FROM zorva_fis.situacao_tributaria_ipi s)SQL");
}

QString SqlPesquisaClassificacao()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3338*/ c.codigo_classificacao AS "Código",
       substr(c.descricao, 1, 254) AS "Descrição"
  FROM zorva_fis.classificacao_fiscal c)SQL");
}

QString SqlPesquisaBaseCredito()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 1757*/ b.codigo_credito AS "Código", b.descricao AS "Descrição"
  FROM zorva_fis.base_credito_pis_cofins b
 ORDER BY b.codigo_credito)SQL");
}

QString SqlPesquisaTipoCredito()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 1757*/ t.codigo_credito AS "Código", t.descricao AS "Descrição"
  FROM zorva_fis.tipo_credito_pis_cofins t
 ORDER BY t.codigo_credito)SQL");
}

QString SqlPesquisaSituacaoPisCofins()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 4489*/ s.codigo_situacao_pis_cofins AS "Código",
       substr(s.descricao, 1, 254) AS "Descrição"
  FROM zorva_fis.situacao_tributaria_pis_cofins s
 WHERE s.operacao = 'E'
 ORDER BY s.codigo_situacao_pis_cofins)SQL");
}

QString SqlPesquisaEspecie()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 3339*/ e.id_especie_gado AS "Código", e.descricao AS "Espécie Gado",
       e.sexo AS "Sexo"
  FROM zorva_pec.especie_gado e)SQL");
}

ZORVA_SQL_UNIT({"SqlPesquisaUnidade", &SqlPesquisaUnidade}, {"SqlPesquisaSituacaoIcms", &SqlPesquisaSituacaoIcms},
               {"SqlPesquisaSituacaoIpi", &SqlPesquisaSituacaoIpi},
               {"SqlPesquisaClassificacao", &SqlPesquisaClassificacao},
               {"SqlPesquisaBaseCredito", &SqlPesquisaBaseCredito}, {"SqlPesquisaTipoCredito", &SqlPesquisaTipoCredito},
               {"SqlPesquisaSituacaoPisCofins", &SqlPesquisaSituacaoPisCofins},
               {"SqlPesquisaEspecie", &SqlPesquisaEspecie});

} // namespace item_nota_entrada
