/*
 * Lists the entry-invoice categories and holds the SQL that reads, inserts, updates and deletes
 * them. One array of column names feeds the insert, the update and the starting zeros, so a name
 * added there reaches all three. The constructor hands the statements to the base list and hooks
 * two dataset events: a new row gets its defaults after the insert, and a post first passes a
 * chain of rules that correct fields or stop it. FormCreate makes the detail form, kept in a
 * global pointer, and FormDestroy frees it; the post rule uses that form for the freight-account
 * checks and for moving the focus.
 */
#include "U_Categoria_Nota_Entrada.h"

#include "U_Categoria_Nota_Entrada_Detalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

// Points at the first list built: the constructor fills it only while it is null, and the
// destructor clears it only if it still points at the list being destroyed. A second list built
// meanwhile therefore neither replaces nor clears it.
TF_Categoria_Nota_Entrada *F_Categoria_Nota_Entrada = nullptr;

namespace {

// The stored columns the save statements write, the key apart.
const char *const kColunasGravadas[] = {"CONTABILIZAR",
                                        "REGISTRO_50",
                                        "REGISTRO_51",
                                        "REGISTRO_53",
                                        "ATIVA",
                                        "PERMITIR_DIGITACAO_MANUAL",
                                        "OBRIGATORIO_TITULO_PAGAR",
                                        "SERVICOS",
                                        "FRETE",
                                        "LIVRO_FISCAL",
                                        "ISENTA_VALOR_CONTABIL",
                                        "ESTOQUE",
                                        "CONTA_DEBITO",
                                        "OBRIGATORIO_ORDEM_COMPRA",
                                        "DEVOLUCAO",
                                        "OBJETO_CUSTO_ITEM_NOTA_ENTRADA",
                                        "VALIDAR_EMISSAO_ORDEM_COMPRA",
                                        "IMPRIME_NOTA_DEVOLUCAO",
                                        "CREDITA_IPI",
                                        "CREDITA_ICMS",
                                        "UTILIZA_QUANTIDADE_CAIXA",
                                        "CALCULA_IRRF",
                                        "CALCULA_CSLL",
                                        "INFORMAR_EQUIPAMENTO_ITEM",
                                        "EMPRESTIMO",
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
                                        "REGISTRO_88",
                                        "REGISTRO_88ST",
                                        "TIPO_REGISTRO_76",
                                        "TIPO_REGISTRO_77",
                                        "CONTROLE_PATRIMONIAL",
                                        "NOTA_COMPLEMENTO",
                                        "UTILIZA_INVOICE",
                                        "UTILIZA_DESPESA_VIAGEM",
                                        "ENTREGA_FUTURA",
                                        "SOLICITAR_BOLETIM_OCORRENCIA",
                                        "INCLUIR_ESC_PIS_COFINS",
                                        "SOLICITA_NUMERO_RECEPCAO",
                                        "CREDITO_ICMS_ATIVO_PERMANENTE",
                                        "VALIDA_COMISSAO",
                                        "REGISTRO_88_GRF",
                                        "IMPORTACAO",
                                        "EXIGE_ORDEM_COMPRA_ANIMAIS",
                                        "RELACIONAR_DOCUMENTOS",
                                        "POSSUI_RECEPCAO_FISICA",
                                        "PERMITE_RELACIONAR_ROMANEIO",
                                        "VALIDA_CANHOTO_APROVACAO_PAGAR",
                                        "CREDITO_CIAP",
                                        "EXIGE_ORDEM_ABASTECIMENTO",
                                        "POSSUI_RECEPCAO_MATERIAL",
                                        "CREDITA_DIFERENCIAL_ALIQUOTA",
                                        "BENEFICIAMENTO_EXTERNO",
                                        "NOTA_COMPRA_GADO",
                                        "CONTRATO_DESPESA",
                                        "UTILIZA_PERMISSAO_USUARIO",
                                        "EXIGE_OS_MNT_APLICACAO_DIRETA",
                                        "VALIDA_COMISSAO_COMPRA",
                                        "INFORMAR_QTDE_AUX_MOV_ESTOQUE",
                                        "VALIDA_FECHAMENTO_FRETE_COMPRA",
                                        "PORTARIA_CAT108_2013",
                                        "REALIZAR_APONTAMENTO_RET_REM",
                                        "RESSARCIMENTO_ST",
                                        "NFE_PRODUTOR_RURAL",
                                        "NOTA_TRANSFERENCIA_ICMS",
                                        "NFE_ESTORNO",
                                        "POSSUI_REGIME_ESPECIAL",
                                        "PERMITIR_TRANSP_INTERESTADUAL",
                                        "OBTER_CONTA_DOC_REFERENCIADO",
                                        "CODIGO_MOTIVO_DESONERACAO_ICMS",
                                        "ATUALIZA_ESTOQUE_ENTRADA",
                                        "TIPO_REGISTRO_54",
                                        "TIPO_REGISTRO_75",
                                        "TIPO_REGISTRO_88",
                                        "OPERACAO_CONTROLE_PATRIMONIAL",
                                        "FORMA_PGTO_SEFAZ",
                                        "TIPO_DEVOLUCAO",
                                        "DESCRICAO",
                                        "CODIGO_TIPO_MOVIMENTACAO",
                                        "CODIGO_CONTA_CONTABIL",
                                        "EMPENHO_FRETE",
                                        "OBJETO_CUSTO_FRETE",
                                        "CODIGO_OBJETO_CUSTO",
                                        "ID_MODELO_DOCUMENTO_EFD",
                                        "TIPO_MOVIMENTACAO_CANCELAMENTO",
                                        "SEQUENCIAL_ESPECIE_TITULO",
                                        "ID_LAYOUT_NOTA_FISCAL",
                                        "TIPO_OS_APLICACAO_DIRETA",
                                        "CODIGO_AJUSTE_DIF_ALIQUOTA",
                                        "TIPO_FRETE",
                                        "ID_MODALIDADE_TRANSPORTE",
                                        "DESC_MEIO_PAGAMENTO_SEFAZ",
                                        "PREVIDENCIA_CONTRIBUICAO",
                                        "REGIME_ESPECIAL"};

// Columns a new category starts with.
const char *const kPadraoUm[] = {"CONTABILIZAR", "REGISTRO_50", "REGISTRO_51",
                                 "REGISTRO_53",  "ATIVA",       "PERMITIR_DIGITACAO_MANUAL"};
// Column and starting value, as plain field text without SQL quotes. These columns are not in
// kComecamNulos, so they also fall into the zero list of comecamEmZero; the text holds only if it
// is applied after the zeros. The same goes for the columns of kPadraoUm.
const char *const kPadraoTexto[][2] = {{"ATUALIZA_ESTOQUE_ENTRADA", "N"},
                                       {"TIPO_REGISTRO_54", "I"},
                                       {"TIPO_REGISTRO_75", "I"},
                                       {"TIPO_REGISTRO_88", "I"},
                                       {"OPERACAO_CONTROLE_PATRIMONIAL", "A"},
                                       {"FORMA_PGTO_SEFAZ", "99"},
                                       {"TIPO_DEVOLUCAO", "V"}};
// Switches, and columns, that start empty: everything else of the stored list starts at 0.
const char *const kComecamNulos[] = {"DESCRICAO",
                                     "CODIGO_TIPO_MOVIMENTACAO",
                                     "CODIGO_CONTA_CONTABIL",
                                     "EMPENHO_FRETE",
                                     "OBJETO_CUSTO_FRETE",
                                     "CODIGO_OBJETO_CUSTO",
                                     "ID_MODELO_DOCUMENTO_EFD",
                                     "TIPO_MOVIMENTACAO_CANCELAMENTO",
                                     "SEQUENCIAL_ESPECIE_TITULO",
                                     "ID_LAYOUT_NOTA_FISCAL",
                                     "TIPO_OS_APLICACAO_DIRETA",
                                     "CODIGO_AJUSTE_DIF_ALIQUOTA",
                                     "TIPO_FRETE",
                                     "ID_MODALIDADE_TRANSPORTE",
                                     "DESC_MEIO_PAGAMENTO_SEFAZ",
                                     "PREVIDENCIA_CONTRIBUICAO",
                                     "REGIME_ESPECIAL"};

// The Yes/No columns of the list and the switch each shows.
const char *const kSimNao[][2] = {{"DESCRICAO_SERVICO", "SERVICOS"},
                                  {"DESCRICAO_LIVRO_FISCAL", "LIVRO_FISCAL"},
                                  {"DESCRICAO_CONTA_DEBITO", "CONTA_DEBITO"},
                                  {"DESCRICAO_FRETE", "FRETE"},
                                  {"DESCRICAO_ESTOQUE", "ESTOQUE"},
                                  {"DESCRICAO_OBRIGATORIO_ORDEM", "OBRIGATORIO_ORDEM_COMPRA"},
                                  {"DESCRICAO_OBRIGATORIO_TITULO", "OBRIGATORIO_TITULO_PAGAR"},
                                  {"DESCRICAO_DEVOLUCAO", "DEVOLUCAO"},
                                  {"DESC_IMPRIME_NOTA_DEVOLUCAO", "IMPRIME_NOTA_DEVOLUCAO"},
                                  {"DESC_EMPRESTIMO", "EMPRESTIMO"}};

// Never stored null: on insert and update, and on update alone with the value written instead.
const char *const kZeroNaInclusao[] = {"SERVICOS", "LIVRO_FISCAL", "CONTA_DEBITO",
                                       "FRETE",    "ESTOQUE",      "OBRIGATORIO_ORDEM_COMPRA"};
// Column and replacement, the latter pasted as it stands into the UPDATE text by valorGravado. It
// must be a complete SQL literal, which is why the V carries its own quotes here and has none in
// kPadraoTexto.
const char *const kPadraoNaAlteracao[][2] = {{"POSSUI_REGIME_ESPECIAL", "0"},
                                             {"CODIGO_MOTIVO_DESONERACAO_ICMS", "0"},
                                             {"PERMITIR_TRANSP_INTERESTADUAL", "0"},
                                             {"OBTER_CONTA_DOC_REFERENCIADO", "0"},
                                             {"TIPO_DEVOLUCAO", "'V'"}};

// Linear search of the half-open range from inicio to fim. The comparison is exact and
// case-sensitive, so a name has to be spelled in capitals, just as in the column arrays, to be
// found.
bool umDe(const char *const *inicio, const char *const *fim, const QString &coluna)
{
    for (auto p = inicio; p != fim; ++p)
        if (coluna == QLatin1String(*p))
            return true;
    return false;
}

// Gives the value expression of one column for the save statements, usually the bare parameter.
// The two null-replacement lists do not mix: kZeroNaInclusao is looked at only for the insert,
// kPadraoNaAlteracao only for the update. SERVICOS becomes COALESCE(:SERVICOS, 0) in the insert
// and :SERVICOS in the update; TIPO_DEVOLUCAO becomes :TIPO_DEVOLUCAO in the insert and
// COALESCE(:TIPO_DEVOLUCAO, 'V') in the update.
QString valorGravado(const QString &coluna, bool altera)
{
    if (!altera && umDe(std::begin(kZeroNaInclusao), std::end(kZeroNaInclusao), coluna))
        return QStringLiteral("COALESCE(:%1, 0)").arg(coluna);
    // A column found in neither list falls through to the plain parameter, so a null in it is sent
    // to the database as null.
    if (altera)
        for (const auto &c : kPadraoNaAlteracao)
            if (coluna == QLatin1String(c[0]))
                return QStringLiteral("COALESCE(:%1, %2)").arg(coluna, QLatin1String(c[1]));
    return u':' + coluna;
}

// The count a statement of one parameter gives.
int contagem(const QString &sql, const QString &parametro, const QVariant &valor)
{
    // Local to the call and without an owner, so the query is gone on return, also when opening it
    // throws.
    Query q(nullptr);
    // The statement goes in first because the parameter looked up next is one named in its text;
    // the value must be set before the query is opened.
    q.setSql(sql);
    q.paramByName(parametro).setValue(valor);
    q.open();
    // The row can be read without an emptiness test: a count(*) without GROUP BY yields exactly
    // one row, holding 0 when nothing matches. The statement has to name its column "quantidade".
    return q.fieldByName(QStringLiteral("quantidade")).asInteger();
}

} // namespace

// Counts the links between an active freight cost object and the accounts in question. The
// accounts are no parameter: they are the numbers stored in zorva.clausula_in under chave 0, so
// those rows must be in place before this runs. A null cost object equals nothing in SQL and gives
// 0. The join may count one object several times, hence a caller should only compare the result
// with 0.
QString TF_Categoria_Nota_Entrada::SqlObjetoCustoFreteDaConta()
{
    return QStringLiteral(R"SQL(SELECT /*PRG #1497*/ count(*) AS quantidade
  FROM zorva_ger.objeto_custo o
  JOIN zorva_fis.conta_contabil_objeto_custo co ON co.codigo_objeto_custo = o.codigo_objeto_custo
 WHERE o.codigo_objeto_custo = :OBJETO_CUSTO_FRETE
   AND o.ativo = 1
   AND co.codigo_conta_contabil IN (SELECT numero FROM zorva.clausula_in WHERE chave = 0))SQL");
}

// Gives more than 0 only if the freight account is active, is marked as financial and has at least
// one matching conta_contabil for which possui_filhos returns 0. The EXISTS keeps several matching
// accounts from multiplying the count. Failing one condition or another looks the same to the
// caller: a plain 0.
QString TF_Categoria_Nota_Entrada::SqlContaFinanceira()
{
    return QStringLiteral(R"SQL(SELECT /*PRG #1497*/ count(*) AS quantidade
  FROM zorva_ger.empenho e
 WHERE e.codigo_empenho = :EMPENHO_FRETE
   AND e.ativo = 1
   AND e.tipo_empenho_financeiro = 1
   AND EXISTS (SELECT 1 FROM zorva_fis.conta_contabil cc
                WHERE cc.conta = e.codigo_empenho
                  AND zorva_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0))SQL");
}

// The left joins keep a category in the list even when it has no account, cost object, document
// model, species, layout or transport mode; the joined texts are then null. The CASE columns turn
// a null switch into 'Não' as well as a 0. Columns such as numero_conta_contabil, codigo_especie
// and codigo_modelo_documento are absent from the stored list, so they are never written, but
// Q_CategoriaBeforePost reads them by these aliases: renaming one here breaks the post.
QString TF_Categoria_Nota_Entrada::SqlCategorias()
{
    return QStringLiteral(R"SQL(SELECT /*PRG #1497*/ v.*,
       CASE WHEN v.servicos = 1 THEN 'Sim' ELSE 'Não' END AS descricao_servico,
       CASE WHEN v.livro_fiscal = 1 THEN 'Sim' ELSE 'Não' END AS descricao_livro_fiscal,
       CASE WHEN v.conta_debito = 1 THEN 'Sim' ELSE 'Não' END AS descricao_conta_debito,
       CASE WHEN v.frete = 1 THEN 'Sim' ELSE 'Não' END AS descricao_frete,
       CASE WHEN v.estoque = 1 THEN 'Sim' ELSE 'Não' END AS descricao_estoque,
       CASE WHEN v.obrigatorio_ordem_compra = 1 THEN 'Sim' ELSE 'Não' END AS descricao_obrigatorio_ordem,
       CASE WHEN v.obrigatorio_titulo_pagar = 1 THEN 'Sim' ELSE 'Não' END AS descricao_obrigatorio_titulo,
       CASE WHEN v.devolucao = 1 THEN 'Sim' ELSE 'Não' END AS descricao_devolucao,
       CASE WHEN v.imprime_nota_devolucao = 1 THEN 'Sim' ELSE 'Não' END AS desc_imprime_nota_devolucao,
       CASE WHEN v.emprestimo = 1 THEN 'Sim' ELSE 'Não' END AS desc_emprestimo,
       cc.conta AS numero_conta_contabil,
       cc.descricao AS descricao_conta_contabil,
       ef.descricao AS descricao_empenho_frete,
       of.descricao AS descricao_obj_custo_frete,
       oc.descricao AS descricao_objeto_custo,
       md.codigo AS codigo_modelo_documento,
       md.descricao AS descricao_modelo_documento,
       et.codigo_especie,
       et.descricao AS descricao_especie_titulo,
       l.descricao AS desc_layout_nota_fiscal,
       (SELECT c.ressarcimento_st FROM zorva_mat.categoria_nota_entrada c
         WHERE c.sequencial_categoria_entrada = v.sequencial_categoria_entrada) AS ressarcimento_st,
       mt.codigo_modalidade_transporte,
       mt.descricao_modalidade_transp
  FROM zorva_mat.v_categoria_nota_entrada v
  LEFT JOIN zorva_fis.conta_contabil cc ON cc.codigo_conta_contabil = v.codigo_conta_contabil
  LEFT JOIN zorva_ger.empenho ef ON ef.codigo_empenho = v.empenho_frete
  LEFT JOIN zorva_ger.objeto_custo of ON of.codigo_objeto_custo = v.objeto_custo_frete
  LEFT JOIN zorva_ger.objeto_custo oc ON oc.codigo_objeto_custo = v.codigo_objeto_custo
  LEFT JOIN zorva_fis.modelo_documento_efd md ON md.id_modelo_documento_efd = v.id_modelo_documento_efd
  LEFT JOIN zorva_fin.especie_titulo et ON et.sequencial_especie_titulo = v.sequencial_especie_titulo
  LEFT JOIN zorva_fis.layout_nota_fiscal l ON l.id_layout_nota_fiscal = v.id_layout_nota_fiscal
  LEFT JOIN zorva_mat.modalidade_transporte mt ON mt.id_modalidade_transporte = v.id_modalidade_transporte
/* Clausula ORDER BY */
ORDER BY v.sequencial_categoria_entrada)SQL");
}

// The order of the array becomes the column order of the save statements. Each name turns into a
// parameter of the same name, so a column added to the array also needs a field of that name in
// the result of SqlCategorias. The key is left out because both save statements add it themselves.
QStringList TF_Categoria_Nota_Entrada::ColunasGravadas()
{
    QStringList out;
    for (const char *c : kColunasGravadas)
        out << QString::fromLatin1(c);
    return out;
}

namespace {

// Every stored switch starts at 0, but those that start empty.
const std::vector<const char *> &comecamEmZero()
{
    // Built by the lambda on the first call and kept for the rest of the run, so the returned
    // reference stays valid. The pointers lead to string literals, which live just as long.
    static const std::vector<const char *> colunas = [] {
        std::vector<const char *> out;
        // Being absent from kComecamNulos is the only test. A new stored column therefore starts
        // at 0 unless it is also named there, which matters for a text or reference column that
        // should start empty.
        for (const char *c : kColunasGravadas)
            if (!umDe(std::begin(kComecamNulos), std::end(kComecamNulos), QString::fromLatin1(c)))
                out.push_back(c);
        return out;
    }();
    return colunas;
}

} // namespace

// Builds the column list and the value list side by side, the key first in both.
QString TF_Categoria_Nota_Entrada::SqlInsere()
{
    QStringList colunas{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")},
        valores{QStringLiteral(":SEQUENCIAL_CATEGORIA_ENTRADA")};
    // Held in a const local so that the range loop walks the list without detaching it, which Qt
    // containers may do when a non-const one is iterated.
    const QStringList gravadas = ColunasGravadas();
    for (const QString &c : gravadas) {
        // Both lists grow in the same pass, since SQL matches columns and values by position
        // alone: skipping or reordering one of the two would store values in the wrong columns.
        // FRETE, for instance, adds FRETE to the first and COALESCE(:FRETE, 0) to the second.
        colunas << c;
        valores << valorGravado(c, false);
    }
    return QStringLiteral("INSERT INTO /*PRG #1497*/ zorva_mat.categoria_nota_entrada\n  (") +
           colunas.join(QStringLiteral(",\n   ")) + QStringLiteral(")\nVALUES\n  (") +
           valores.join(QStringLiteral(",\n   ")) + u')';
}

// Writes all the stored columns on each update, whether or not they changed, so a field left null
// overwrites the stored value with null unless kPadraoNaAlteracao gives a replacement.
QString TF_Categoria_Nota_Entrada::SqlAltera()
{
    // The key takes part twice under different parameters: this one writes the key of the edited
    // row, while OLD_SEQUENCIAL_CATEGORIA_ENTRADA in the WHERE finds the row to change.
    QStringList atribuicoes{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA")};
    const QStringList gravadas = ColunasGravadas();
    for (const QString &c : gravadas)
        atribuicoes << c + QStringLiteral(" = ") + valorGravado(c, true);
    return QStringLiteral("UPDATE /*PRG #1497*/ zorva_mat.categoria_nota_entrada\n   SET ") +
           atribuicoes.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n WHERE sequencial_categoria_entrada = :OLD_SEQUENCIAL_CATEGORIA_ENTRADA");
}

// The row is found by the OLD_ key parameter, as in the update, and no other column is compared.
QString TF_Categoria_Nota_Entrada::SqlExclui()
{
    return QStringLiteral("DELETE /*PRG #1497*/ FROM zorva_mat.categoria_nota_entrada\n"
                          " WHERE sequencial_categoria_entrada = :OLD_SEQUENCIAL_CATEGORIA_ENTRADA");
}

// The SQL builders are static, so they can be called here while the object is still under
// construction. The column names must match fields of SqlCategorias; the "Sim"/"Não" columns shown
// are the ones that kSimNao refreshes on a post, so a switch added to the grid needs its pair
// there too. The three named members only give this class its own names for the query, update and
// source objects, and are set after the base part exists.
TF_Categoria_Nota_Entrada::TF_Categoria_Nota_Entrada(QWidget *AOwner)
    : TF_ListaCategorias(AOwner, QStringLiteral("F_Categoria_Nota_Entrada"), QStringLiteral("Categoria Nota Entrada"),
                         {"Q_Categoria", "Upd_Categoria", "DS_Categoria"}, SqlCategorias(),
                         {SqlInsere(), SqlAltera(), SqlExclui()},
                         {{"SEQUENCIAL_CATEGORIA_ENTRADA", "Código", 45},
                          {"DESCRICAO", "Descrição", 230},
                          {"DESCRICAO_SERVICO", "NF Serviços", 70},
                          {"DESCRICAO_LIVRO_FISCAL", "Livro Fiscal", 70},
                          {"DESCRICAO_CONTA_DEBITO", "Outras Trib.", 70},
                          {"DESCRICAO_FRETE", "Transporte", 70},
                          {"DESCRICAO_ESTOQUE", "NF Estoque", 70},
                          {"DESCRICAO_OBRIGATORIO_ORDEM", "Ordem Compra", 80},
                          {"DESCRICAO_OBRIGATORIO_TITULO", "Título", 45},
                          {"DESCRICAO_DEVOLUCAO", "NF Devolução", 80},
                          {"DESC_IMPRIME_NOTA_DEVOLUCAO", "Imprime NF Dev.", 95},
                          {"DESC_EMPRESTIMO", "Empréstimo", 70}},
                         {790, 420}),
      Q_Categoria(consulta), Upd_Categoria(atualizacao), DS_Categoria(fonte)
{
    if (!F_Categoria_Nota_Entrada)
        F_Categoria_Nota_Entrada = this;
    // Both handlers capture this, so they are valid only while the list lives. The insert handler
    // supplies the defaults that the post handler later judges.
    Q_Categoria->afterInsert = [this](Dataset &ds) { Q_CategoriaAfterInsert(ds); };
    Q_Categoria->beforePost = [this](Dataset &ds) { Q_CategoriaBeforePost(ds); };
}

TF_Categoria_Nota_Entrada::~TF_Categoria_Nota_Entrada()
{
    if (F_Categoria_Nota_Entrada == this)
        F_Categoria_Nota_Entrada = nullptr;
}

// The base part is set up first, then the detail is created with this list as its argument. The
// global is overwritten without a test, so it points at the detail of the list created last.
void TF_Categoria_Nota_Entrada::FormCreate(QObject *Sender)
{
    TF_ListaCategorias::FormCreate(Sender);
    F_Categoria_Nota_Entrada_Detalhe = ui::create<TF_Categoria_Nota_Entrada_Detalhe>(this);
}

void TF_Categoria_Nota_Entrada::FormDestroy(QObject *Sender)
{
    TF_ListaCategorias::FormDestroy(Sender);
    // The global may by now belong to another list, so the detail is deleted only if this list is
    // its parent. Deleting a QObject takes it off its parent's child list, which keeps the parent
    // from deleting it again; the pointer is then cleared so that Detalhe gives null and not a
    // dangling address.
    if (F_Categoria_Nota_Entrada_Detalhe && F_Categoria_Nota_Entrada_Detalhe->parent() == this) {
        delete F_Categoria_Nota_Entrada_Detalhe;
        F_Categoria_Nota_Entrada_Detalhe = nullptr;
    }
}

// Returns the shared global, so the result is null until FormCreate has run and again after
// FormDestroy has freed the form.
TF_DetailGrid2 *TF_Categoria_Nota_Entrada::Detalhe() const
{
    return F_Categoria_Nota_Entrada_Detalhe;
}

// Fills a freshly inserted row from the key's sequence name and the three default lists. Columns
// in kComecamNulos get no value from these lists and remain for the clerk to fill.
void TF_Categoria_Nota_Entrada::Q_CategoriaAfterInsert(Dataset &DataSet)
{
    AplicaValoresIniciais(
        DataSet, QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"),
        {QStringLiteral("Zorva_Mat.SQ_CATEGORIA_NOTA_ENTRADA"), comecamEmZero(), kPadraoUm, kPadraoTexto});
    // Has to come after the call above: this column is also in the zero list, so with the order
    // reversed the 9 would be overwritten by 0.
    DataSet.fieldByName(QStringLiteral("CODIGO_MOTIVO_DESONERACAO_ICMS")).setValue(9);
}

// Runs before each post, and the order of its steps counts. Some steps only check, others change
// the row, and a change made before a later step stops the post stays in the edited row. The
// "Sim"/"Não" texts are rewritten here because the CASE columns of the query are computed only
// when it is read; no later step alters the switches they show. The account code is always derived
// anew from the account number, so a code set directly on the row does not survive.
void TF_Categoria_Nota_Entrada::Q_CategoriaBeforePost(Dataset &DataSet)
{
    // Gives a reference to the live field, so a value set through it is seen by the steps that
    // follow.
    auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // Reads the field anew at each call and keeps nothing. The exclusive validations of step 10
    // depend on this, since each test must see the zeros written by the one before.
    auto flag = [&campo](const char *nome) { return campo(nome).asInteger(); };

    // 1. reversal NF-e
    if (flag("NFE_ESTORNO") == 1 && (flag("DEVOLUCAO") != 1 || flag("SOLICITAR_BOLETIM_OCORRENCIA") != 1))
        ui::refuse(
            QStringLiteral("ATENÇÃO! Para NFe de Estorno as opções \"Nota de Devolução\" e \"Solicitar Número de "
                           "Boletim de Ocorrência\", devem estar marcadas!"),
            ui::MsgType::Warning);

    // 2. the list's Yes/No columns follow their switches
    for (const auto &c : kSimNao)
        campo(c[0]).setValue(flag(c[1]) == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"));

    // 3. reversal movement type of printed notes that update stock
    if (flag("IMPRIME_NOTA_DEVOLUCAO") == 1 && campo("ATUALIZA_ESTOQUE_ENTRADA").asString() == QLatin1String("N") &&
        campo("TIPO_MOVIMENTACAO_CANCELAMENTO").isNull()) {
        // Reached when IMPRIME_NOTA_DEVOLUCAO is 1, ATUALIZA_ESTOQUE_ENTRADA holds the text "N"
        // and the reversal movement type is null. A new category starts with "N" and a null type,
        // so ticking the printing switch alone is enough to bring this message.
        ui::messageBox(QStringLiteral("Atenção! Tipo de Movimentação Estorno (Saída) não informado.\r"
                                      "Esse tipo de movimentação será utilizado para gerar o estorno do estoque, caso "
                                      "alguma Nota de Entrada com essa categoria seja cancelada.\r"
                                      "Aba Geral"),
                       QStringLiteral("Atenção"), ui::MB_ICONWARNING);
        // The message box only informs; it is the exception that leaves the handler before the row
        // can be posted.
        throw platform::Abort();
    }

    // 4. payment means of the NF-e
    VerificaDescricaoMeioPagamento(campo("FORMA_PGTO_SEFAZ").asString(), campo("DESC_MEIO_PAGAMENTO_SEFAZ"));

    // 5. account code from its number
    campo("CODIGO_CONTA_CONTABIL")
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"), QStringLiteral("CODIGO_CONTA_CONTABIL"),
                             QStringLiteral("CONTA"),
                             campo("NUMERO_CONTA_CONTABIL").isNull()
                                 ? QVariant()
                                 : QVariant::fromValue(campo("NUMERO_CONTA_CONTABIL").asId())));

    // 6. cost object of the category
    if (!campo("CODIGO_OBJETO_CUSTO").isNull() &&
        BuscaValor(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), QStringLiteral("CODIGO_OBJETO_CUSTO"),
                   QStringLiteral("CODIGO_OBJETO_CUSTO"), campo("CODIGO_OBJETO_CUSTO").value())
            .isNull())
        ui::refuse(QStringLiteral(
                       "Objeto de Custo da Categoria informado não existe, verifique se foi preenchido corretamente!"),
                   ui::MsgType::Error);

    // 7. the freight account of a unified chart of accounts
    TF_Categoria_Nota_Entrada_Detalhe *d =
        findChild<TF_Categoria_Nota_Entrada_Detalhe *>(QString(), Qt::FindDirectChildrenOnly);
    // The detail is looked up among the direct children, so it is this list's own form even if the
    // global points at another one. Without a detail, or with a chart of accounts that is not
    // unified, the whole freight block is skipped.
    if (d && d->plano_contas_unificado == 1) {
        // Must stay ahead of the reads from Q_ContaContabil below, which are meant to describe the
        // freight account of the row being posted.
        d->verifica_conta_contabil(campo("EMPENHO_FRETE").asId());
        platform::db::Query &conta = *d->Q_ContaContabil;
        // With possui_objeto_custo at 1 or more, the cost object must be linked to the account. An
        // empty one counts 0 as well and is refused too, so for such an account the field is in
        // effect mandatory.
        if (conta.fieldByName(QStringLiteral("possui_objeto_custo")).asInteger() >= 1 &&
            contagem(SqlObjetoCustoFreteDaConta(), QStringLiteral("OBJETO_CUSTO_FRETE"),
                     campo("OBJETO_CUSTO_FRETE").value()) == 0)
            ui::refuse(
                QStringLiteral("Objeto de Custo do Frete não permitido para esta Conta Contábil! Verificar Tabela "
                               "de Rateio! "),
                ui::MsgType::Error);
        // Comes after the link check, which thus judges the value the clerk entered. An account
        // with possui_centro_custo at 0 keeps no freight cost object, so the value is dropped
        // without a message.
        if (conta.fieldByName(QStringLiteral("possui_centro_custo")).asInteger() == 0 &&
            !campo("OBJETO_CUSTO_FRETE").isNull())
            campo("OBJETO_CUSTO_FRETE").clear();
        // The null test keeps the freight account optional: SqlContaFinanceira counts 0 for a
        // null, which would otherwise be refused like an invalid account.
        if (!campo("EMPENHO_FRETE").isNull() &&
            contagem(SqlContaFinanceira(), QStringLiteral("EMPENHO_FRETE"), campo("EMPENHO_FRETE").value()) == 0)
            ui::refuse(QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário "
                                      "configurá-la no cadastro de Plano de Contas! "),
                       ui::MsgType::Error);
    }

    // 8. document model of a new category in the fiscal books
    if (DataSet.state() == platform::db::DatasetState::Insert && flag("LIVRO_FISCAL") == 1 &&
        campo("CODIGO_MODELO_DOCUMENTO").isNull())
        ui::refuse(QStringLiteral("É necessário informar o Modelo do Documento na Guia EFD! "), ui::MsgType::Error);

    // 9. title species: its exit check has already spoken
    if (!campo("CODIGO_ESPECIE").asString().isEmpty() &&
        BuscaValor(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                   QStringLiteral("CODIGO_ESPECIE"), campo("CODIGO_ESPECIE").asString())
            .isNull()) {
        // The focus is moved only if the field does not have it already. Without a detail form
        // there is nothing to focus, yet the post is still stopped by the throw below.
        if (d && !d->EspecieTitulo.Codigo->hasFocus())
            FocaControle(d->EspecieTitulo.Codigo);
        throw platform::Abort();
    }

    // 10. the closing validations are exclusive, the purchase-commission one first
    if (flag("VALIDA_COMISSAO_COMPRA") == 1) {
        // Clearing the other two here makes the next two tests fail, which gives the order of
        // precedence. With all three at 1, only VALIDA_COMISSAO_COMPRA stays 1.
        campo("VALIDA_COMISSAO").setValue(0);
        campo("VALIDA_FECHAMENTO_FRETE_COMPRA").setValue(0);
    }
    // Can hold only if the purchase-commission switch was not 1. With VALIDA_COMISSAO and
    // VALIDA_FECHAMENTO_FRETE_COMPRA both at 1, the commission one wins and the freight one
    // becomes 0.
    if (flag("VALIDA_COMISSAO") == 1) {
        campo("VALIDA_COMISSAO_COMPRA").setValue(0);
        campo("VALIDA_FECHAMENTO_FRETE_COMPRA").setValue(0);
    }
    // Last in precedence: by now the other two are known not to be 1, so the zeros below merely
    // replace whatever else they held, such as a null.
    if (flag("VALIDA_FECHAMENTO_FRETE_COMPRA") == 1) {
        campo("VALIDA_COMISSAO_COMPRA").setValue(0);
        campo("VALIDA_COMISSAO").setValue(0);
    }

    // 11. and 12.
    if (flag("SOLICITAR_BOLETIM_OCORRENCIA") != 1)
        campo("INFORMAR_QTDE_AUX_MOV_ESTOQUE").setValue(0);
    // The dependent switch has no standing of its own: a 1 left in it after BENEFICIAMENTO_EXTERNO
    // was turned off is stored as 0.
    if (flag("BENEFICIAMENTO_EXTERNO") == 0)
        campo("REALIZAR_APONTAMENTO_RET_REM").setValue(0);

    // 13. special regime
    if (flag("POSSUI_REGIME_ESPECIAL") == 1) {
        // the refusal takes the clerk to the field on page "Opções", sub-page "Outras"
        auto recusaEmOutras = [d](const QString &texto, auto controle) {
            ui::messageDlg(texto, ui::MsgType::Error, ui::mbOK);
            if (d) {
                // Both tab levels are switched before the focus is requested, because a control on
                // a hidden page cannot show the focus to the clerk.
                d->PageControl1->setCurrentWidget(d->TabSheet2);
                // Tab indexes start at 0, so 2 is the third sub-page. Inserting or moving a
                // sub-page ahead of it means changing this number.
                d->PageControl_Opcoes->setCurrentIndex(2);
                // The control arrives as a pointer to member and is resolved only here, behind the
                // null test of d. The auto parameter lets one lambda serve the two fields,
                // whatever their control types.
                FocaControle(d->*controle);
            }
            // Thrown also when there is no detail form, so the post stops whether or not the field
            // could be shown.
            throw platform::Abort();
        };
        // Trimmed first, so a value made only of blanks counts as missing. The check applies just
        // while POSSUI_REGIME_ESPECIAL is 1; otherwise the text may stay empty.
        if (campo("REGIME_ESPECIAL").asString().trimmed().isEmpty())
            recusaEmOutras(QStringLiteral("É necessário informar o Regime Especial! "),
                           &TF_Categoria_Nota_Entrada_Detalhe::DBEdit_RegimeEspecial);
        // Only an empty value is refused; a "0" passes. When the special regime is off, a null
        // reason gets past this rule, and the update then stores it as 0 through
        // kPadraoNaAlteracao.
        if (campo("CODIGO_MOTIVO_DESONERACAO_ICMS").asString().trimmed().isEmpty())
            recusaEmOutras(QStringLiteral("É necessário informar o Motivo do Regime Especial! "),
                           &TF_Categoria_Nota_Entrada_Detalhe::DBLookupComboBox_Motivo);
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlCategorias", &TF_Categoria_Nota_Entrada::SqlCategorias},
               {"SqlInsere", &TF_Categoria_Nota_Entrada::SqlInsere},
               {"SqlAltera", &TF_Categoria_Nota_Entrada::SqlAltera},
               {"SqlExclui", &TF_Categoria_Nota_Entrada::SqlExclui},
               {"SqlObjetoCustoFreteDaConta", &TF_Categoria_Nota_Entrada::SqlObjetoCustoFreteDaConta},
               {"SqlContaFinanceira", &TF_Categoria_Nota_Entrada::SqlContaFinanceira});
