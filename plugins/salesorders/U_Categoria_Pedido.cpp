/*
 * Maintains the order categories: a list form shows them, a detail form edits them, and a row is
 * saved only after a long chain of checks. One table of column names builds both the insert and
 * the update statement, and three more tables give a new row its starting values. Showing the form
 * reads the company's settings into members, which the checks later consult, so the form has to be
 * shown before a row is posted. Inserting fills the defaults, and posting runs the numbered steps,
 * which may rewrite fields as well as refuse the row. The accounting query is shared between the
 * cost-object rule and the checks that follow it.
 */
#include "U_Categoria_Pedido.h"

#include "ObjetoCustoConta.h"
#include "U_Categoria_Pedido_Detalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

// Points at the open list form, or is null. The entry point assigns it after creating the form,
// the constructor fills it when it is still null, and the destructor clears it only when it points
// at the form being destroyed.
TF_Categoria_Pedido *F_Categoria_Pedido = nullptr;

namespace {

// The stored columns the save statements write, the key and the operation nature apart.
const char *const kColunasGravadas[] = {"DESCRICAO",
                                        "CODIGO_EMPENHO",
                                        "CODIGO_OBJETO_CUSTO",
                                        "ID_HISTORICO",
                                        "CODIGO_TIPO_MOVIMENTACAO",
                                        "ATIVA",
                                        "CONTABILIZAR",
                                        "BLOQUEIO_POR_LIMITE",
                                        "TOLERANCIA",
                                        "CALCULA_FRETE",
                                        "FRETE_VALOR_FIXO",
                                        "CALCULA_ICMS_SOBRE_FRETE",
                                        "OPERACAO",
                                        "SUB_OPERACAO",
                                        "PERMITE_PEDIDO_SEM_LEITOR",
                                        "GERA_DOC_SEM_VALIDADE_FISCAL",
                                        "SERIE",
                                        "ESPECIE",
                                        "SEQUENCIAL_ESPECIE_TITULO",
                                        "VENCIMENTO_NOTA",
                                        "UTILIZA_SERIE_ESPECIFICA",
                                        "SERIE_ESPECIFICA",
                                        "ESPECIE_ESPECIFICA",
                                        "PERMITE_NOTA_AVULSA",
                                        "LANCAR_ITEM_VALOR_TOTAL",
                                        "CONTROLE_PATRIMONIAL",
                                        "OPERACAO_CONTROLE_PATRIMONIAL",
                                        "NOTA_SERVICO_ELETRONICA",
                                        "INFORMAR_OS_TERCEIRO",
                                        "OBRIGATORIO_TITULO_RECEBER",
                                        "NFE_PRODUTOR_RURAL",
                                        "NFE_ESTORNO",
                                        "REFATURAMENTO",
                                        "ALMOXARIFADO_REFATURAMENTO",
                                        "GERAR_NOTA_REMESSA",
                                        "CATEGORIA_NOTA_REMESSA",
                                        "GERA_CONTA_CORRENTE_ENTIDADE",
                                        "ESPECIE_COMISSAO_DEBITO",
                                        "ESPECIE_COMISSAO_CREDITO",
                                        "NECESSITA_APROVACAO",
                                        "CATEGORIA_DEFAULT",
                                        "DESTACA_ICMS",
                                        "GERAR_CONTRATO",
                                        "LIVRO_FISCAL",
                                        "VENDA_DIRETA",
                                        "VENDA_CONSUMIDOR_FINAL",
                                        "VALIDA_SUFRAMA",
                                        "NOTA_COMPLEMENTO",
                                        "DEDUZ_DIFERENCA_BASE_ICMS",
                                        "NOTA_SERVICO",
                                        "CUPOM_FISCAL_REFERENCIADO",
                                        "INCLUIR_ESC_PIS_COFINS",
                                        "FATURAMENTO_ANTECIPADO",
                                        "CUPOM_FISCAL",
                                        "NFE_TRANSMITIDA_FORA_SISTEMA",
                                        "MANIFESTO_ELETRONICO",
                                        "DEVOLUCAO_GADO",
                                        "BENEFICIAMENTO_EXTERNO",
                                        "RETORNO_BENEF_TERCEIRO",
                                        "FATURAMENTO_PRODUTO_FALTA",
                                        "INFORMAR_QTDE_AUX_MOV_ESTOQUE",
                                        "OBRIGA_CONFERENCIA_PESAGEM",
                                        "VENDA_ORGAO_PUBLICO",
                                        "VENDA_EXPORTACAO_INDIRETA",
                                        "REMESSA_ARMAZENAGEM",
                                        "REMESSA_ARMAZENAGEM_RASTREAB",
                                        "CONSULTA_SIT_CLIENTE_SEFAZ",
                                        "INFORMAR_REF_NFE",
                                        "CAMPANHA_VENDA",
                                        "UTILIZA_COTA_ESTOQUE",
                                        "NOTA_TRANSFERENCIA_ICMS",
                                        "VENDA_EXPORTACAO_LOTE",
                                        "GERA_CONSISTENCIA_ENTRADA",
                                        "CONSISTENCIA_ENTRADA_PROD_NF",
                                        "ID_LAYOUT_NOTA_FISCAL",
                                        "UTILIZA_NUMERACAO_NF_RESERVADA",
                                        "CODIGO_ALMOXARIFADO",
                                        "CODIGO_ALMOXARIFADO_ARMAZEM",
                                        "ALMOXARIFADO_EXP_CARNE_OSSO",
                                        "ALMOXARIFADO_SEM_LEITOR",
                                        "REGISTRO_50",
                                        "REGISTRO_51",
                                        "REGISTRO_53",
                                        "REGISTRO_54",
                                        "TIPO_REGISTRO_54",
                                        "REGISTRO_55",
                                        "REGISTRO_60M",
                                        "REGISTRO_60A",
                                        "REGISTRO_60I",
                                        "REGISTRO_61",
                                        "REGISTRO_70",
                                        "REGISTRO_71",
                                        "REGISTRO_74",
                                        "REGISTRO_75",
                                        "TIPO_REGISTRO_75",
                                        "REGISTRO_76",
                                        "TIPO_REGISTRO_76",
                                        "REGISTRO_77",
                                        "TIPO_REGISTRO_77",
                                        "REGISTRO_85",
                                        "REGISTRO_86",
                                        "REGISTRO_88",
                                        "TIPO_REGISTRO_88",
                                        "ID_MODELO_DOCUMENTO_EFD",
                                        "EFD_REGISTROC114",
                                        "GERA_ESTORNO_DEB_IND_DEVOLUCAO",
                                        "MEIO_PAGAMENTO_SEFAZ",
                                        "DESC_MEIO_PAGAMENTO_SEFAZ",
                                        "UTILIZA_INTERMEDIADOR",
                                        "CNPJ_INTERMEDIADOR",
                                        "IDENTIFICACAO_PERFIL",
                                        "PERMISSAO_EMPRESA"};

// Columns a new category starts with: 1, 0 and the texts.
const char *const kPadraoUm[] = {"CONTABILIZAR",
                                 "LIVRO_FISCAL",
                                 "PERMITE_NOTA_AVULSA",
                                 "REGISTRO_50",
                                 "REGISTRO_51",
                                 "REGISTRO_53",
                                 "DEDUZ_DIFERENCA_BASE_ICMS",
                                 "INCLUIR_ESC_PIS_COFINS",
                                 "ATIVA",
                                 "OBRIGA_CONFERENCIA_PESAGEM",
                                 "CONSULTA_SIT_CLIENTE_SEFAZ"};
// Several rules in Q_Categoria_PedidoBeforePost compare these flags with exactly 0 or 1.
// GERA_CONTA_CORRENTE_ENTIDADE, for instance, must be 0 for step 15 to clear the commission
// species, so a flag added to the table belongs here or in kPadraoUm if a step tests it that way.
const char *const kPadraoZero[] = {"CATEGORIA_DEFAULT",
                                   "DESTACA_ICMS",
                                   "GERAR_CONTRATO",
                                   "BLOQUEIO_POR_LIMITE",
                                   "VENDA_DIRETA",
                                   "CALCULA_FRETE",
                                   "FRETE_VALOR_FIXO",
                                   "LANCAR_ITEM_VALOR_TOTAL",
                                   "GERA_CONSISTENCIA_ENTRADA",
                                   "VENDA_CONSUMIDOR_FINAL",
                                   "REGISTRO_54",
                                   "REGISTRO_55",
                                   "REGISTRO_60M",
                                   "REGISTRO_60A",
                                   "REGISTRO_60I",
                                   "REGISTRO_61",
                                   "REGISTRO_70",
                                   "REGISTRO_71",
                                   "REGISTRO_74",
                                   "REGISTRO_75",
                                   "REGISTRO_76",
                                   "REGISTRO_77",
                                   "REGISTRO_85",
                                   "REGISTRO_86",
                                   "REGISTRO_88",
                                   "TIPO_REGISTRO_76",
                                   "TIPO_REGISTRO_77",
                                   "VALIDA_SUFRAMA",
                                   "CONTROLE_PATRIMONIAL",
                                   "VENDA_ORGAO_PUBLICO",
                                   "NOTA_COMPLEMENTO",
                                   "CALCULA_ICMS_SOBRE_FRETE",
                                   "GERA_DOC_SEM_VALIDADE_FISCAL",
                                   "NOTA_SERVICO",
                                   "CUPOM_FISCAL_REFERENCIADO",
                                   "REMESSA_ARMAZENAGEM",
                                   "REMESSA_ARMAZENAGEM_RASTREAB",
                                   "PERMISSAO_EMPRESA",
                                   "FATURAMENTO_ANTECIPADO",
                                   "GERAR_NOTA_REMESSA",
                                   "REFATURAMENTO",
                                   "OBRIGATORIO_TITULO_RECEBER",
                                   "CUPOM_FISCAL",
                                   "NFE_TRANSMITIDA_FORA_SISTEMA",
                                   "NOTA_SERVICO_ELETRONICA",
                                   "MANIFESTO_ELETRONICO",
                                   "UTILIZA_SERIE_ESPECIFICA",
                                   "BENEFICIAMENTO_EXTERNO",
                                   "DEVOLUCAO_GADO",
                                   "EFD_REGISTROC114",
                                   "FATURAMENTO_PRODUTO_FALTA",
                                   "UTILIZA_NUMERACAO_NF_RESERVADA",
                                   "RETORNO_BENEF_TERCEIRO",
                                   "INFORMAR_QTDE_AUX_MOV_ESTOQUE",
                                   "CONSISTENCIA_ENTRADA_PROD_NF",
                                   "VENDA_EXPORTACAO_INDIRETA",
                                   "ALMOXARIFADO_EXP_CARNE_OSSO",
                                   "ALMOXARIFADO_SEM_LEITOR",
                                   "INFORMAR_REF_NFE",
                                   "INFORMAR_OS_TERCEIRO",
                                   "GERA_CONTA_CORRENTE_ENTIDADE",
                                   "CAMPANHA_VENDA",
                                   "UTILIZA_COTA_ESTOQUE",
                                   "NFE_PRODUTOR_RURAL",
                                   "UTILIZA_INTERMEDIADOR",
                                   "NOTA_TRANSFERENCIA_ICMS",
                                   "VENDA_EXPORTACAO_LOTE",
                                   "NFE_ESTORNO",
                                   "GERA_ESTORNO_DEB_IND_DEVOLUCAO"};
// Pairs of column and text. These starting values meet the checks on saving: OPERACAO starts as
// "V", so a new category marked DEVOLUCAO_GADO is refused until the operation is changed to "D",
// and ESPECIE starts as "NF", which step 3 refuses for a document without fiscal validity when the
// company issues NF-e in production.
const char *const kPadraoTexto[][2] = {{"NECESSITA_APROVACAO", "N"},
                                       {"OPERACAO", "V"},
                                       {"VENCIMENTO_NOTA", "V"},
                                       {"TIPO_REGISTRO_54", "I"},
                                       {"TIPO_REGISTRO_75", "I"},
                                       {"TIPO_REGISTRO_88", "I"},
                                       {"OPERACAO_CONTROLE_PATRIMONIAL", "B"},
                                       {"ESPECIE", "NF"},
                                       {"SERIE", "1"},
                                       {"PERMITE_PEDIDO_SEM_LEITOR", "S"},
                                       {"MEIO_PAGAMENTO_SEFAZ", "99"}};

// Texts of the refusals, as the clerks know them.
const char *const kRefaturamento1 =
    "Esta categoria está com a Opção \"Refaturamento\" ativada, portanto é necessário informar o Almoxarifado Saída.";
const char *const kRefaturamento2 = "Ao Faturar o pedido gerado através do refaturamento, se houver movimentação do "
                                    "estoque, esta será feira no Almoxaridado Saída.";
const char *const kRefaturamento3 = "Informe o Almoxarifado saída na aba \"Opções\" - Grupo \"Refaturamento\"";

// Refuses a save with a titled message box, then leaves by exception. The noreturn mark matters to
// the callers: the steps using it have no return or else after the call and rely on control not
// coming back.
[[noreturn]] void recusaCaixa(const QString &texto, const QString &titulo, int icone)
{
    ui::messageBox(texto, titulo, icone);
    // The user has already read the reason in the box, so the exception only has to stop the post
    // and carries no text.
    throw platform::Abort();
}

// Treats a null field and an empty text alike, for typed fields where an erased entry may be left
// as an empty string instead of null. A text made only of blanks does not count as empty.
bool vazio(const platform::db::Field &f)
{
    return f.isNull() || f.asString().isEmpty();
}

} // namespace

// Returns the NF-e settings of the current company as a pair: first whether it uses NF-e, second
// the environment it issues in. LeEstadoDoFormulario stores them as utiliza_nfe and tipo_ambiente,
// and step 3 of the save checks reacts to the pair 1 and 1.
QPair<int, int> ParametrosNFeEmpresa(QObject *dono)
{
    Query q(dono);
    q.setSql(TF_Categoria_Pedido::SqlParametrosEmpresa());
    // The current company may be null. It is then bound as a null parameter, and since an SQL
    // comparison with null is never true, no row is found and the result is the pair 0, 0.
    const QVariant empresa = EmpresaAtual();
    platform::db::Param &p = q.paramByName(QStringLiteral("CODIGO_EMPRESA"));
    // The type is given explicitly because the empty QVariant bound for a missing company carries
    // no type of its own.
    p.setDataType(platform::db::FieldType::Integer);
    p.setValue(empresa.isNull() ? QVariant() : QVariant(empresa.toLongLong()));
    q.open();
    // A company without a row in the parameters table counts as not using NF-e, so the
    // manual-document check does not apply to it.
    if (q.isEmpty())
        return {0, 0};
    return {q.fieldByName(QStringLiteral("UTILIZA_NFE")).asInteger(),
            q.fieldByName(QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE")).asInteger()};
}

// Feeds the list and also the row being edited. The joined columns are more than decoration: step
// 8 reads codigo_historico, step 10 codigo_modelo_documento and step 15 the two commission species
// codes, so renaming one of these aliases breaks the save.
QString TF_Categoria_Pedido::SqlCategorias()
{
    // Each lookup is a LEFT JOIN because the references are optional, and an inner join would drop
    // a category from the list as soon as one of them was null. The warehouse table is joined
    // three times, the commission species twice and the category table to itself, each under its
    // own alias. The joined descriptions are renamed so that they don't collide with the
    // category's own DESCRICAO from c.*. Categories with a code of zero or below are left out.
    return QStringLiteral(R"SQL(SELECT /*PRG# 4272*/ c.*,
       h.codigo_historico,
       h.descricao AS descricao_historico,
       CASE WHEN c.necessita_aprovacao = 'S' THEN 'Sim' ELSE 'Não' END AS necessita_aprovar,
       CASE WHEN c.categoria_default = 1 THEN 'Sim' ELSE 'Não' END AS descricao_categoria_default,
       n.nome AS nome_natureza,
       e.descricao AS descricao_empenho,
       tm.descricao AS descricao_movimentacao,
       oc.descricao AS descricao_objeto_custo,
       md.codigo AS codigo_modelo_documento,
       md.descricao AS descricao_modelo_documento,
       et.descricao AS descricao_especie_titulo,
       aa.nome AS nome_almoxarifado,
       ar.nome AS nome_almoxarifado_saida,
       cr.descricao AS descricao_categoria_remessa,
       l.descricao AS desc_layout_nota_fiscal,
       asl.nome AS nome_almoxarifado_sl,
       ed.codigo_especie AS codigo_especie_debito,
       ed.nome AS nome_especie_debito,
       ec.codigo_especie AS codigo_especie_credito,
       ec.nome AS nome_especie_credito
  FROM zorva_ven.categoria_pedido c
  LEFT JOIN zorva_fis.historico h ON h.id_historico = c.id_historico
  LEFT JOIN zorva_mat.natureza_operacao n ON n.codigo_natureza_operacao = c.codigo_natureza_operacao
  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = c.codigo_empenho
  LEFT JOIN zorva_mat.tipo_movimentacao tm ON tm.codigo_tipo_movimentacao = c.codigo_tipo_movimentacao
  LEFT JOIN zorva_ger.objeto_custo oc ON oc.codigo_objeto_custo = c.codigo_objeto_custo
  LEFT JOIN zorva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = c.id_modelo_documento_efd
  LEFT JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = c.sequencial_especie_titulo
  LEFT JOIN zorva_mat.almoxarifado aa ON aa.codigo_almoxarifado = c.codigo_almoxarifado_armazem
  LEFT JOIN zorva_mat.almoxarifado ar ON ar.codigo_almoxarifado = c.almoxarifado_refaturamento
  LEFT JOIN zorva_ven.categoria_pedido cr ON cr.sequencial_categoria_pedido = c.categoria_nota_remessa
  LEFT JOIN zorva_fis.layout_nota_fiscal l ON l.id_layout_nota_fiscal = c.id_layout_nota_fiscal
  LEFT JOIN zorva_mat.almoxarifado asl ON asl.codigo_almoxarifado = c.codigo_almoxarifado
  LEFT JOIN zorva_fin.especie_comissao ed ON ed.sequencial_especie_comissao = c.especie_comissao_debito
  LEFT JOIN zorva_fin.especie_comissao ec ON ec.sequencial_especie_comissao = c.especie_comissao_credito
 WHERE c.sequencial_categoria_pedido > 0
/* Clausula ORDER BY */
ORDER BY c.sequencial_categoria_pedido)SQL");
}

// Gives the column table as strings for both save statements, so a new stored column is added in
// one place and reaches the insert and the update together. A parameter carries the name of its
// column, which means the dataset must offer a field of that name too.
QStringList TF_Categoria_Pedido::ColunasGravadas()
{
    QStringList out;
    for (const char *c : kColunasGravadas)
        out << QString::fromLatin1(c);
    return out;
}

namespace {
// The value written for a column: the intermediary flag (and on update the reversal flag)
// are never stored null.
QString valorGravado(const QString &coluna, bool altera)
{
    // With UTILIZA_INTERMEDIADOR the result is COALESCE(:UTILIZA_INTERMEDIADOR, 0) in both
    // statements. GERA_ESTORNO_DEB_IND_DEVOLUCAO gets the same wrapping only when altera is true;
    // on insert it is a plain parameter and takes its 0 from kPadraoZero.
    if (coluna == QLatin1String("UTILIZA_INTERMEDIADOR") ||
        (altera && coluna == QLatin1String("GERA_ESTORNO_DEB_IND_DEVOLUCAO")))
        return QStringLiteral("COALESCE(:%1, 0)").arg(coluna);
    // Any other column is written as a plain parameter, SERIE becoming :SERIE, so a null in the
    // row is stored as null.
    return u':' + coluna;
}
} // namespace

// Builds the insert from two lists that grow in step, one of column names and one of values.
QString TF_Categoria_Pedido::SqlInsere()
{
    // The key opens both lists because ColunasGravadas leaves it out. SQL matches columns and
    // values by position, so anything added to one list must be added to the other at the same
    // place.
    QStringList colunas{QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")},
        valores{QStringLiteral(":SEQUENCIAL_CATEGORIA_PEDIDO")};
    const QStringList gravadas = ColunasGravadas();
    for (const QString &c : gravadas) {
        colunas << c;
        // Passing false selects the insert form of the value, which protects only the intermediary
        // flag against null.
        valores << valorGravado(c, false);
    }
    return QStringLiteral("INSERT INTO /*PRG# 4272*/ zorva_ven.categoria_pedido\n  (") +
           colunas.join(QStringLiteral(",\n   ")) + QStringLiteral(")\nVALUES\n  (") +
           valores.join(QStringLiteral(",\n   ")) + u')';
}

// Builds the update as one assignment per stored column. The key is not among the assignments, so
// saving an existing category cannot renumber it.
QString TF_Categoria_Pedido::SqlAltera()
{
    QStringList atribuicoes, colunas = ColunasGravadas();
    // ColunasGravadas holds the columns common to both statements. The operation nature is not
    // among them, so it is appended here to the local copy and takes part in the update alone.
    colunas << QStringLiteral("CODIGO_NATUREZA_OPERACAO");
    for (const QString &c : std::as_const(colunas))
        atribuicoes << c + QStringLiteral(" = ") + valorGravado(c, true);
    // The row is found through the OLD_ parameter and not through a parameter named after the key
    // column, which keeps the search apart from the values being written.
    return QStringLiteral("UPDATE /*PRG# 4272*/ zorva_ven.categoria_pedido\n   SET ") +
           atribuicoes.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n WHERE sequencial_categoria_pedido = :OLD_SEQUENCIAL_CATEGORIA_PEDIDO");
}

// Deletes by key alone, with the same OLD_ parameter as the update. No dependent rows are removed
// here, so what happens to orders still using the category is up to the database.
QString TF_Categoria_Pedido::SqlExclui()
{
    return QStringLiteral("DELETE /*PRG# 4272*/ FROM zorva_ven.categoria_pedido\n"
                          " WHERE sequencial_categoria_pedido = :OLD_SEQUENCIAL_CATEGORIA_PEDIDO");
}

// Finds the ledger account behind a commitment code and tells how it relates to cost objects:
// whether it takes a cost centre, how many objects are linked to it, and the object itself when
// there is exactly one.
QString TF_Categoria_Pedido::SqlContaContabil()
{
    // The CASE returns an object only for a count of 1, and min() merely turns that single row
    // into a scalar. An account linked to object 12 alone gives count 1 and code 12; one linked to
    // 12 and 15 gives count 2 and a null code, since there is no single object to propose. The
    // inner select is wrapped as x so that the computed code can be joined to its description. The
    // final ordering fixes which account comes first if several share the same conta, and the
    // callers read the first row.
    return QStringLiteral(R"SQL(SELECT /*PRG# 4272*/ x.*, o.descricao
  FROM (SELECT e.codigo_empenho,
               cc.possui_centro_custo,
               (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo co
                 WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil) AS possui_objeto_custo,
               CASE WHEN (SELECT count(*) FROM zorva_fis.conta_contabil_objeto_custo co
                           WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil) = 1
                    THEN (SELECT min(co.codigo_objeto_custo) FROM zorva_fis.conta_contabil_objeto_custo co
                           WHERE co.codigo_conta_contabil = cc.codigo_conta_contabil) END AS codigo_objeto_custo,
               cc.codigo_conta_contabil,
               cc.conta
          FROM zorva_fis.conta_contabil cc
          JOIN zorva_ger.empenho e ON e.codigo_empenho = cc.conta
         WHERE cc.conta = :codigo_empenho) x
  LEFT JOIN zorva_ger.objeto_custo o ON o.codigo_objeto_custo = x.codigo_objeto_custo
 ORDER BY x.codigo_conta_contabil)SQL");
}

// Selects the two NF-e settings of one company for ParametrosNFeEmpresa, which also copes with the
// company having no row.
QString TF_Categoria_Pedido::SqlParametrosEmpresa()
{
    return QStringLiteral("SELECT /*PRG#4273*/ utiliza_nfe, identificacao_ambiente_nfe\n"
                          "  FROM zorva_ven.parametros\n WHERE codigo_empresa = :CODIGO_EMPRESA");
}

// Tells whether a cost object may be used with an account: it has to be active and linked to that
// account. Being a bare count it returns one row even when nothing matches, so the caller reads
// the field without testing for an empty result.
QString TF_Categoria_Pedido::SqlObjetoCustoDaConta()
{
    return QStringLiteral(R"SQL(SELECT /*PRG# 4272*/ count(*) AS quantidade
  FROM zorva_ger.objeto_custo o
  JOIN zorva_fis.conta_contabil_objeto_custo co ON co.codigo_objeto_custo = o.codigo_objeto_custo
 WHERE o.codigo_objeto_custo = :CODIGO_OBJETO_CUSTO
   AND o.ativo = 1
   AND co.codigo_conta_contabil = :CODIGO_CONTA_CONTABIL)SQL");
}

// Counts the commitment only when it is active, marked as financial and backed by a ledger
// account. EXISTS keeps the count at one per commitment even if several accounts carry its code,
// and zero means that step 5 must refuse it.
QString TF_Categoria_Pedido::SqlEmpenhoFinanceiro()
{
    return QStringLiteral(R"SQL(SELECT /*PRG #4049*/ count(*) AS quantidade
  FROM zorva_ger.empenho e
 WHERE e.codigo_empenho = :CODIGO_EMPENHO
   AND e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND EXISTS (SELECT 1 FROM zorva_fis.conta_contabil cc WHERE cc.conta = e.codigo_empenho))SQL");
}

// Hands the base list its title, component names, statements and grid columns. The statement
// builders are static, which is what allows them to be called here before the object exists. The
// save statements go in the order insert, update, delete. The three members set at the end are
// this form's own names for the base's query, update and data source, not further objects.
TF_Categoria_Pedido::TF_Categoria_Pedido(QWidget *AOwner)
    : TF_ListaCategorias(AOwner, QStringLiteral("F_Categoria_Pedido"), QStringLiteral("Categorias Pedido"),
                         {"Q_Categoria_Pedido", "Upd_Categoria_Pedido", "DS_Categoria_Pedido"}, SqlCategorias(),
                         {SqlInsere(), SqlAltera(), SqlExclui()},
                         {{"SEQUENCIAL_CATEGORIA_PEDIDO", "Código", 60, true},
                          {"DESCRICAO", "Descrição", 380, true},
                          {"NECESSITA_APROVAR", "Necessita Aprovação", 130},
                          {"DESCRICAO_CATEGORIA_DEFAULT", "Default", 70, true}},
                         {700, 420}),
      Q_Categoria_Pedido(consulta), Upd_Categoria_Pedido(atualizacao), DS_Categoria_Pedido(fonte)
{
    // Only the first form registers itself, so a second instance made while one is open does not
    // take the pointer over from here.
    if (!F_Categoria_Pedido)
        F_Categoria_Pedido = this;
    // The query belongs to the form and is left closed. verifica_conta_contabil binds the
    // commitment code and opens it each time it is needed.
    Q_ContaContabil = new Query(this);
    Q_ContaContabil->setObjectName(QStringLiteral("Q_ContaContabil"));
    Q_ContaContabil->setSql(SqlContaContabil());
    // This list does without the permissions entry and the menu item N3. The item is looked up by
    // object name and may be absent, hence the test before hiding it.
    Permisses1->setVisible(false);
    if (auto *n3 = PopupMenu1->findChild<QAction *>(QStringLiteral("N3")))
        n3->setVisible(false);

    // The handlers capture this, so they are valid only while the form lives. The first fills a
    // new row, and the second can stop a post by throwing.
    Q_Categoria_Pedido->afterInsert = [this](Dataset &ds) { Q_Categoria_PedidoAfterInsert(ds); };
    Q_Categoria_Pedido->beforePost = [this](Dataset &ds) { Q_Categoria_PedidoBeforePost(ds); };
}

TF_Categoria_Pedido::~TF_Categoria_Pedido()
{
    // The pointer may already designate another form, in which case it must survive this one.
    if (F_Categoria_Pedido == this)
        F_Categoria_Pedido = nullptr;
}

// Runs the base creation first and then builds the detail form with this list as its parent, the
// relation FormDestroy checks before deleting it.
void TF_Categoria_Pedido::FormCreate(QObject *Sender)
{
    TF_ListaCategorias::FormCreate(Sender);
    F_Categoria_Pedido_Detalhe = ui::create<TF_Categoria_Pedido_Detalhe>(this);
}

void TF_Categoria_Pedido::FormDestroy(QObject *Sender)
{
    TF_ListaCategorias::FormDestroy(Sender);
    // The detail pointer is global, so it may belong to another list by now. Comparing the parent
    // makes sure that this form deletes only the detail it owns.
    if (F_Categoria_Pedido_Detalhe && F_Categoria_Pedido_Detalhe->parent() == this) {
        delete F_Categoria_Pedido_Detalhe;
        // Detalhe, verifica_conta_contabil and step 3 of the save checks test this pointer for
        // null, so it must not keep the address of the deleted form.
        F_Categoria_Pedido_Detalhe = nullptr;
    }
}

// Gives the base list the form that edits a row. The result is null before FormCreate has run and
// again once FormDestroy has deleted the detail.
TF_DetailGrid2 *TF_Categoria_Pedido::Detalhe() const
{
    return F_Categoria_Pedido_Detalhe;
}

// Reads the settings again at each showing, after the base has done its own work. A setting
// changed while the form stays open is not noticed until it is shown again.
void TF_Categoria_Pedido::FormShow(QObject *Sender)
{
    TF_ListaCategorias::FormShow(Sender);
    LeEstadoDoFormulario();
}

// Caches the settings that decide which checks apply on saving: utiliza_nfe and tipo_ambiente
// switch step 3 on, and plano_contas_unificado switches step 5 on. A post therefore costs no extra
// query for them.
void TF_Categoria_Pedido::LeEstadoDoFormulario()
{
    const QPair<int, int> nfe = ParametrosNFeEmpresa(this);
    utiliza_nfe = nfe.first;
    tipo_ambiente = nfe.second;
    plano_contas_unificado = LeConfiguracao(QStringLiteral("PLANO_CONTAS_UNIFICADO")).toInt();
    vCalculoFaturamento = LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString();
}

// Prepares a freshly inserted row by handing over the key column, its sequence and the three
// default tables. The defaults don't make the row ready to save: LIVRO_FISCAL starts at 1, so step
// 10 asks for a document model unless the user clears that option, and DESCRICAO has to be typed.
void TF_Categoria_Pedido::Q_Categoria_PedidoAfterInsert(Dataset &DataSet)
{
    // The tables go in the order zeros, ones, texts. Zeros and ones have the same element type, so
    // swapping them would still compile while inverting the starting flags.
    AplicaValoresIniciais(DataSet, QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"),
                          {QStringLiteral("zorva_ven.sq_categoria_pedido"), kPadraoZero, kPadraoUm, kPadraoTexto});
}

// Checks that a category marked for re-invoicing names its exit warehouse. It warns and returns
// false but does not throw, so the caller decides what follows; step 4 turns false into an Abort.
bool TF_Categoria_Pedido::ValidaAlmoxarifadoRefaturamento(Dataset &DataSet)
{
    if (DataSet.fieldByName(QStringLiteral("REFATURAMENTO")).asInteger() == 1 &&
        DataSet.fieldByName(QStringLiteral("ALMOXARIFADO_REFATURAMENTO")).isNull()) {
        // The three texts are joined with a line break after the first and a blank line before the
        // last. They are decoded as UTF-8 because they contain accented letters, unlike the plain
        // ASCII column names, for which fromLatin1 is enough.
        ui::messageBox(QString::fromUtf8(kRefaturamento1) + u'\r' + QString::fromUtf8(kRefaturamento2) +
                           QStringLiteral("\r\r") + QString::fromUtf8(kRefaturamento3),
                       QStringLiteral("..:: Alerta ::.."), ui::MB_ICONWARNING);
        return false;
    }
    return true;
}

// Looks up the account of a commitment and adjusts the row's cost object to it, both in the data
// and in the detail form. Q_ContaContabil stays open on the result afterwards, and step 5 of the
// save checks reads on from there.
void TF_Categoria_Pedido::verifica_conta_contabil(platform::Id codigo_empenho)
{
    // Closing first makes the following open run the statement again with the new code, and not
    // keep the rows of the previous commitment.
    Q_ContaContabil->close();
    platform::db::Param &p = Q_ContaContabil->paramByName(QStringLiteral("codigo_empenho"));
    p.setDataType(platform::db::FieldType::Float);
    p.setValue(codigo_empenho);
    Q_ContaContabil->open();
    // The cost object may be written below, which needs an editable row. During a post the row is
    // already being edited and this does nothing; called at another moment, it starts an edit.
    if (!EmEdicao(Q_Categoria_Pedido))
        Q_Categoria_Pedido->edit();

    // Reads a column of the account found, or an empty value when there is none. An empty QVariant
    // converts to 0, so a commitment without an account reaches the rule with both numbers at 0
    // and no cost object.
    const auto valor = [this](const char *c) {
        return Q_ContaContabil->isEmpty() ? QVariant() : Q_ContaContabil->fieldByName(QString::fromLatin1(c)).value();
    };
    objeto_custo_conta::Politica politica;
    politica.livreSemConta = true;
    // The rule receives plain values and its result is applied separately, so deciding does not
    // depend on the dataset. The first value says whether an account was found, which keeps a
    // missing account distinct from an account whose numbers are 0.
    const objeto_custo_conta::Resultado r = objeto_custo_conta::Aplica(
        {!Q_ContaContabil->isEmpty(), valor("possui_centro_custo").toLongLong(),
         valor("possui_objeto_custo").toLongLong(), valor("codigo_objeto_custo"), valor("descricao")},
        politica);
    // Tested again because the edit requested above may not have taken effect, and fields can't be
    // written outside an edit.
    if (EmEdicao(Q_Categoria_Pedido))
        objeto_custo_conta::AplicaNaLinha(*Q_Categoria_Pedido, r, QStringLiteral("CODIGO_OBJETO_CUSTO"),
                                          QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    // The same result decides whether the cost object can be typed, so the screen agrees with the
    // row. The detail may not exist, and the data part above works without it.
    if (F_Categoria_Pedido_Detalhe)
        F_Categoria_Pedido_Detalhe->HabilitaObjetoCusto(r.campoLivre);
}

// Checks and completes a category just before it is stored; an exception leaving here stops the
// post. The order counts, since some steps write fields that a later part reads, and step 5 may
// replace the cost object before testing it. Values written by an early step remain in the row
// when a later one refuses it, so each step has to give the same result when the user corrects the
// row and posts again.
void TF_Categoria_Pedido::Q_Categoria_PedidoBeforePost(Dataset &DataSet)
{
    // Returns a reference, so the same helper serves for reading a field and for setting or
    // clearing it.
    auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    auto flag = [&campo](const char *nome) { return campo(nome).asInteger(); };

    // 1. description
    if (campo("DESCRICAO").isNull())
        ui::refuse(QStringLiteral("Atenção! Preenche o campo Descrição para prosseguir."), ui::MsgType::Warning);

    // 2. SEFAZ payment means
    VerificaDescricaoMeioPagamento(campo("MEIO_PAGAMENTO_SEFAZ").asString(), campo("DESC_MEIO_PAGAMENTO_SEFAZ"));

    // 3. manual document of a company emitting NF-e in production
    if (utiliza_nfe == 1 && tipo_ambiente == 1 && flag("GERA_DOC_SEM_VALIDADE_FISCAL") == 1) {
        // Upper case lets "nfe" or "Nf" be caught like "NFE" and "NF". Other species pass.
        const QString especie = campo("ESPECIE").asString().toUpper();
        if (especie == QLatin1String("NF") || especie == QLatin1String("NFE")) {
            ui::messageDlg(QStringLiteral("Documento sem validade fiscal não pode ser da espécie NF nem NFe! "),
                           ui::MsgType::Error, ui::mbOK);
            // The focus has to move before the exception leaves the method, so the message, the
            // focus and the Abort are separate steps here. Without a detail form the post is still
            // refused.
            if (F_Categoria_Pedido_Detalhe)
                FocaControle(F_Categoria_Pedido_Detalhe->DBEdit_Especie);
            throw platform::Abort();
        }
    }

    // 4. re-invoicing warehouse
    if (!ValidaAlmoxarifadoRefaturamento(DataSet))
        throw platform::Abort();

    // 5. unified chart of accounts
    if (plano_contas_unificado == 1) {
        // Has to come first, because it opens the account query read below and may change
        // CODIGO_OBJETO_CUSTO. A category without a commitment is looked up with code 0, so the
        // method is called in that case too.
        verifica_conta_contabil(campo("CODIGO_EMPENHO").isNull() ? 0 : campo("CODIGO_EMPENHO").asId());
        // Without an account row there are no fields worth reading, so this guards both
        // cost-object rules. The commitment check further down does not depend on it.
        const bool temConta = !Q_ContaContabil->isEmpty();
        if (temConta && Q_ContaContabil->fieldByName(QStringLiteral("possui_objeto_custo")).asInteger() >= 1) {
            // An account with linked cost objects accepts only one of them. If it is linked to 12
            // and 15, an active 12 is counted once and passes, while 20 gives 0 and is refused. An
            // empty cost object also gives 0, since null matches nothing, so for such accounts the
            // field is in effect mandatory.
            Query q(this);
            q.setSql(SqlObjetoCustoDaConta());
            q.paramByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setValue(campo("CODIGO_OBJETO_CUSTO").value());
            q.paramByName(QStringLiteral("CODIGO_CONTA_CONTABIL"))
                .setValue(Q_ContaContabil->fieldByName(QStringLiteral("codigo_conta_contabil")).value());
            q.open();
            if (q.fieldByName(QStringLiteral("quantidade")).asInteger() == 0)
                ui::refuse(QStringLiteral(
                               "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
                           ui::MsgType::Error);
        }
        // An account that takes no cost centre must not keep a cost object, so a remaining one is
        // removed without asking the user.
        if (temConta && Q_ContaContabil->fieldByName(QStringLiteral("possui_centro_custo")).asInteger() == 0 &&
            !campo("CODIGO_OBJETO_CUSTO").isNull())
            campo("CODIGO_OBJETO_CUSTO").clear();
        // A category may have no commitment at all, and then there is nothing to check. A code for
        // which no account was found above is refused here, because the statement demands an
        // account for it.
        if (!campo("CODIGO_EMPENHO").isNull()) {
            Query q(this);
            q.setSql(SqlEmpenhoFinanceiro());
            q.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(campo("CODIGO_EMPENHO").value());
            q.open();
            if (q.fieldByName(QStringLiteral("quantidade")).asInteger() == 0)
                ui::refuse(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                          "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "),
                           ui::MsgType::Error);
        }
    }

    // 6. display columns of the list
    campo("NECESSITA_APROVAR")
        .setValue(campo("NECESSITA_APROVACAO").asString() != QLatin1String("N") ? QStringLiteral("Sim")
                                                                                : QStringLiteral("Não"));
    // This column and the one above are computed by the list's SELECT and are not stored. Setting
    // them here lets the grid show the new state of the row without running the query again.
    campo("DESCRICAO_CATEGORIA_DEFAULT")
        .setValue(flag("CATEGORIA_DEFAULT") != 0 ? QStringLiteral("Sim") : QStringLiteral("Não"));

    // 7. complementary note
    if (flag("NOTA_COMPLEMENTO") == 1 && flag("CUPOM_FISCAL_REFERENCIADO") == 1)
        ui::refuse(QStringLiteral("Na Guia Opções, se o a opção Nota Complementar estiver selecionado, não é permitido "
                                  "selecionar a opção Informar Cupom Fiscal Referenciado!"),
                   ui::MsgType::Information);

    // 8. accounting history from its typed code
    campo("ID_HISTORICO")
        .setValue(BuscaValor(
            QStringLiteral("ZORVA_FIS.HISTORICO"), QStringLiteral("ID_HISTORICO"), QStringLiteral("CODIGO_HISTORICO"),
            campo("CODIGO_HISTORICO").isNull() ? QVariant() : QVariant::fromValue(campo("CODIGO_HISTORICO").asId())));

    // 9. title species of a manual document
    if (flag("GERA_DOC_SEM_VALIDADE_FISCAL") == 1 &&
        (campo("SEQUENCIAL_ESPECIE_TITULO").isNull() || campo("SEQUENCIAL_ESPECIE_TITULO").asId() == 0))
        ui::refuse(
            QStringLiteral("Na guia Geral, o campo Espécie Título é obrigatório quando a opção 'Doc. sem validade "
                           "fiscal' estiver marcada!"),
            ui::MsgType::Error);

    // 10. fiscal books
    if (flag("LIVRO_FISCAL") == 1 && campo("CODIGO_MODELO_DOCUMENTO").isNull())
        ui::refuse(
            QStringLiteral("É necessário preencher o campo Modelo de Documento na aba EFD quando opção Incluir Livros "
                           "Fiscais estiver marcada!"),
            ui::MsgType::Error);

    // 11. cattle return
    if (flag("DEVOLUCAO_GADO") == 1) {
        // The two conditions are tested in turn, so the user sees one message per attempt. The
        // operation must be "D", and new categories start with "V".
        if (campo("OPERACAO").asString() != QLatin1String("D"))
            recusaCaixa(QStringLiteral("A Opção Devolução Gado é permitida somente para Categorias de Operação "
                                       "\"Devolução\" !"),
                        QStringLiteral("Categoria Pedido"), ui::MB_ICONERROR);
        // Here the commitment is mandatory whether or not the chart of accounts is unified,
        // whereas step 5 lets an empty one through.
        if (campo("CODIGO_EMPENHO").asString().isEmpty())
            recusaCaixa(QStringLiteral("Obrigatório informar o Empenho (Conta Contábil)!"),
                        QStringLiteral("Categoria Pedido"), ui::MB_ICONERROR);
    }

    // 12. lot-formation sale
    if (flag("VENDA_EXPORTACAO_LOTE") == 1 && !(campo("OPERACAO").asString() == QLatin1String("V") &&
                                                campo("SUB_OPERACAO").asString() == QLatin1String("EXP")))
        recusaCaixa(QStringLiteral("Operação permitida somente para Categorias de Operação \"Venda\" e Sub-Operação "
                                   "\"Receitas de Exportação\" !"),
                    QStringLiteral("Categoria Pedido"), ui::MB_ICONERROR);

    // 13. indirect export
    if (campo("SUB_OPERACAO").asString() != QLatin1String("EXP") && flag("VENDA_EXPORTACAO_INDIRETA") == 1)
        ui::refuse(
            QStringLiteral("Atenção! Somente é permitido marcar a opção Venda Exportação Indireta se a sub operação "
                           "for Receita de Exportação!"),
            ui::MsgType::Error);

    // 14. exit warehouse without a purpose serves the orders without reader
    if (campo("CODIGO_ALMOXARIFADO").asId() > 0 && flag("ALMOXARIFADO_EXP_CARNE_OSSO") == 0 &&
        flag("ALMOXARIFADO_SEM_LEITOR") == 0)
        campo("ALMOXARIFADO_EXP_CARNE_OSSO").setValue(1);

    // 15. customer current-account debit
    if (flag("GERA_CONTA_CORRENTE_ENTIDADE") == 1) {
        // The debit is tied to operation "B". A new category starts with "V", so marking the
        // option alone is refused.
        if (campo("OPERACAO").asString() != QLatin1String("B"))
            ui::refuse(QStringLiteral("Atenção! Não é possivel selecionar o parâmetro \"Gerar Débito Conta Corrente "
                                      "Entidade(Cliente)\" na aba \"Faturamento\" somente é permitida com a Operação "
                                      "\"Bonificação\""),
                       ui::MsgType::Warning);
        // These are the visible codes brought in by the joins, not the stored ESPECIE_COMISSAO_
        // columns. Both the debit and the credit species are required.
        if (campo("CODIGO_ESPECIE_DEBITO").isNull() || campo("CODIGO_ESPECIE_CREDITO").isNull())
            ui::refuse(
                QStringLiteral("Atenção! Verifique se os Códigos de Espécie Crédito ou Estorno estão parametrizados, "
                               "na aba \"Faturamento\""),
                ui::MsgType::Warning);
    } else if (flag("GERA_CONTA_CORRENTE_ENTIDADE") == 0) {
        // The stored identifiers are cleared together with the codes and names shown for them, so
        // the screen can't display a species that the saved row no longer has.
        for (const char *c : {"CODIGO_ESPECIE_DEBITO", "ESPECIE_COMISSAO_DEBITO", "NOME_ESPECIE_DEBITO",
                              "CODIGO_ESPECIE_CREDITO", "ESPECIE_COMISSAO_CREDITO", "NOME_ESPECIE_CREDITO"})
            campo(c).clear();
    }

    // 16. transaction intermediary
    if (flag("UTILIZA_INTERMEDIADOR") == 1) {
        // An erased entry can be an empty text as well as null, and vazio catches both. The
        // profile below is tested the same way.
        if (vazio(campo("CNPJ_INTERMEDIADOR")))
            ui::refuse(
                QStringLiteral("Atenção! É necessário preencher o campo CNPJ do Intermediário na aba NF-e, Verifique!"),
                ui::MsgType::Warning);
        if (vazio(campo("IDENTIFICACAO_PERFIL")))
            ui::refuse(
                QStringLiteral("Atenção! É necessário preencher o campo Identificação Perfil do Intermediário na aba "
                               "NF-e, Verifique!"),
                ui::MsgType::Warning);
    } else {
        // Both columns are stored, so without this a category that stops using an intermediary
        // would keep the old identification. Unlike step 15, the branch covers every flag value
        // other than 1.
        campo("CNPJ_INTERMEDIADOR").clear();
        campo("IDENTIFICACAO_PERFIL").clear();
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlCategorias", &TF_Categoria_Pedido::SqlCategorias}, {"SqlInsere", &TF_Categoria_Pedido::SqlInsere},
               {"SqlAltera", &TF_Categoria_Pedido::SqlAltera}, {"SqlExclui", &TF_Categoria_Pedido::SqlExclui},
               {"SqlContaContabil", &TF_Categoria_Pedido::SqlContaContabil},
               {"SqlParametrosEmpresa", &TF_Categoria_Pedido::SqlParametrosEmpresa},
               {"SqlObjetoCustoDaConta", &TF_Categoria_Pedido::SqlObjetoCustoDaConta},
               {"SqlEmpenhoFinanceiro", &TF_Categoria_Pedido::SqlEmpenhoFinanceiro});
