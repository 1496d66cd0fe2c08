/*
 * Builds the PIS/COFINS page for both item dialogs and supplies the SQL of their code lookups.
 * MontaPaginaPisCofins creates the controls through the references held in PaginaPisCofins, so the
 * pointers land in the calling dialog's own members, and it binds the edits and names to the data
 * source it is given. The lookup functions keep no state: each returns a fixed SELECT whose quoted
 * aliases name the result columns, and all of them are registered at the end under their own
 * names.
 */
#include "ItemNotaEntradaComum.h"

#include "U_ConstrucaoDetalhe.h"
#include "controls/DBEdit.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

namespace item_nota_entrada {

// The struct holds references to pointers, so the caller's members must be alive during the call,
// and nomes must follow the order of the edits: entry 0 names the credit base and entry 8 the
// COFINS value.
void MontaPaginaPisCofins(QWidget *pagina, platform::db::DataSource *ds, const PaginaPisCofins &p)
{
    using namespace platform::ui::layout;
    using construcao_detalhe::Busca;
    using construcao_detalhe::Liga;
    using construcao_detalhe::Nome;
    using construcao_detalhe::Rotulo;
    // Builds one bound edit and stores it in e. The width is 90 unless given; the three code
    // fields ask for 70.
    auto edit = [ds](platform::controls::DBEdit *&e, const char *nome, const char *campo, int largura = 90) {
        return make(e, QString::fromLatin1(nome), Liga(ds, campo), fixedWidth(largura));
    };
    // The grid has six columns. Amount rows hold two groups of label, edit and empty cell; code
    // rows use label, edit and button, then a name spanning the other three. Six rows, 0 to 5,
    // leave row 6 to absorb the spare height.
    Cells{margins(6, 6, 6, 6),
          columnStretch(3, 1),
          Rotulo("Label_BaseCredito", "Base de Crédito"),
          edit(p.baseCredito, p.nomes[0], "CODIGO_BASE_CREDITO_PISCOFINS", 70),
          Busca(p.bBaseCredito, "b_base_credito", "Consulta Base de Crédito"),
          span(1, 3, Nome(p.nomeBaseCredito, "DBText14", ds, "DESCRICAO_BASE_CREDITO")),
          br(),
          Rotulo("Label_TipoCredito", "Tipo de Crédito"),
          edit(p.tipoCredito, p.nomes[1], "CODIGO_TIPO_CREDITO_PISCOFINS", 70),
          Busca(p.bTipoCredito, "b_tipo_credito", "Consulta Tipo de Crédito"),
          span(1, 3, Nome(p.nomeTipoCredito, "DBText15", ds, "DESCRICAO_TIPO_CREDITO")),
          br(),
          Rotulo("Label_SituacaoPis", "Situação Tributária"),
          edit(p.situacao, p.nomes[2], "SITUACAO_TRIBUTARIA_PIS", 70),
          Busca(p.bSituacao, "b_sit_pis_cofins", "Consulta Situação Tributária PIS/COFINS"),
          span(1, 3, Nome(p.nomeSituacao, "DBText16", ds, "DESCRICAO_SITUACAO_PIS_COFINS")),
          br(),
          Rotulo("Label_BasePis", "Base Cálculo"),
          edit(p.base, p.nomes[3], "BASE_CALCULO_PIS"),
          empty(),
          Rotulo("Label_CreditoPresumido", "Crédito Presumido"),
          edit(p.creditoPresumido, p.nomes[4], "CRED_PRESUMIDO_PISCOFINS"),
          empty(),
          br(),
          Rotulo("Label_AliquotaPis", "Alíquota PIS"),
          edit(p.aliquotaPis, p.nomes[5], "ALIQUOTA_PERCENTUAL_PIS"),
          empty(),
          Rotulo("Label_AliquotaCofins", "Alíquota COFINS"),
          edit(p.aliquotaCofins, p.nomes[6], "ALIQUOTA_PERCENTUAL_COFINS"),
          empty(),
          br(),
          Rotulo("Label_ValorPis", "Valor PIS"),
          edit(p.valorPis, p.nomes[7], "VALOR_PIS_NFE"),
          empty(),
          Rotulo("Label_ValorCofins", "Valor COFINS"),
          edit(p.valorCofins, p.nomes[8], "VALOR_COFINS_NFE"),
          empty(),
          br(),
          rowStretch(6, 1)}
        .attachTo(pagina);
    // Runs after the build, because the pointers it reads are filled there. The three code edits
    // are left out and keep their default alignment.
    for (platform::controls::DBEdit *e :
         {p.base, p.creditoPresumido, p.aliquotaPis, p.aliquotaCofins, p.valorPis, p.valorCofins})
        e->setAlignment(Qt::AlignRight);
}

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
    // The description is cut to its first 254 characters, so a longer one shows shortened in the
    // lookup.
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
    // Lists just the situations whose operacao is 'E', so codes of other operations are not
    // offered here, and cuts descriptions at 254 characters.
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

// A new lookup function needs its own entry here to be registered with the others.
ZORVA_SQL_UNIT({"SqlPesquisaUnidade", &SqlPesquisaUnidade}, {"SqlPesquisaSituacaoIcms", &SqlPesquisaSituacaoIcms},
               {"SqlPesquisaSituacaoIpi", &SqlPesquisaSituacaoIpi},
               {"SqlPesquisaClassificacao", &SqlPesquisaClassificacao},
               {"SqlPesquisaBaseCredito", &SqlPesquisaBaseCredito}, {"SqlPesquisaTipoCredito", &SqlPesquisaTipoCredito},
               {"SqlPesquisaSituacaoPisCofins", &SqlPesquisaSituacaoPisCofins},
               {"SqlPesquisaEspecie", &SqlPesquisaEspecie});

} // namespace item_nota_entrada
