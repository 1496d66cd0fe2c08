// "Detalhes Categoria Nota Entrada": the rows a category keeps beside itself. The freight natures
// of the transport complement, the EFD adjustments per state, the states of interstate transport,
// the allowed users and the four FROM-TO lists of the XML import are each written at once, in a
// transaction of their own, when a row is posted or deleted. A category that is being edited is
// saved before a row is added to it, so that the row has a category to point at.
#include "U_Categoria_Nota_Entrada_Detalhe.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "U_AdicionaDEPARA.h"
#include "U_EdicaoRegistro.h"
#include "U_LinhasFilhas.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// True only for an explicit Yes. Other ways of leaving the box count as a refusal, so callers can
// simply return.
bool confirmaExclusao()
{
    return ui::messageDlg(QStringLiteral("Deseja excluir o registro?"), ui::MsgType::Confirmation, ui::mbYesNo) ==
           ui::mrYes;
}

// Rereads a list from the database. Where the query has a beforeOpen handler, the category's key
// is bound again on the way, so the rows follow the category that is current at this moment.
void reabre(Query *q)
{
    q->close();
    q->open();
}

// One kind of FROM-TO list.
struct TipoDePara {
    const char *modo;   // the dialog's mode
    // Joined to fixed prefixes to find the buttons and name the menu: "CFOP" gives B_AdicionaCFOP,
    // B_ModificaCFOP, B_ExcluiCFOP and PopupMenu_DeParaCFOP. It has to match the object names on
    // the form.
    const char *sufixo; // of its grid and buttons
    const char *nome;   // of its query
    const char *tabela; // its table
    const char *chave;  // key column
    // The database sequence from which a new row's key is drawn.
    const char *sequencia;
    // Used both as column names in the write statements and as field names in the list, so
    // SqlDePara must select columns of the same names.
    const char *de, *para;  // FROM and TO columns
    bool atualizaCategoria; // the update also writes the category
    // How beforePost stores a code: converted to a number, kept as typed, or with the blanks at
    // both ends removed.
    enum { Numero, Texto, TextoAparado } grava;
    const char *exclui; // caption of the pop-up menu's delete entry
};

// The position in this table is the `tipo` passed around below: 0 CFOP, 1 CST ICMS, 2 CST IPI, 3
// CST PIS/COFINS. SqlDePara, QueryDePara and the arrays of queries and grids in CriaListas follow
// the same order, so a new or moved entry has to be carried through to each of them.
const TipoDePara kTiposDePara[] = {
    {"CFOP", "CFOP", "q_NatOperacao", "zorva_mat.depara_natureza_operacao", "ID_DEPARA_NATUREZA_OPERACAO",
     "ZORVA_MAT.SQ_DEPARA_NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO_DE", "CODIGO_NATUREZA_OPERACAO_PARA", true,
     TipoDePara::Numero, "Esclui"},
    {"CST ICMS", "CSTICMS", "q_CSTICMS", "zorva_mat.depara_situacao_tributaria", "ID_DEPARA_ST",
     "ZORVA_MAT.SQ_DEPARA_SITUACAO_TRIBUTARIA", "CODIGO_ST_DE", "CODIGO_ST_PARA", true, TipoDePara::Texto, "Exclui"},
    {"CST IPI", "CSTIPI", "q_CSTIPI", "zorva_mat.depara_situacao_tributaria_ipi", "ID_DEPARA_ST_IPI",
     "ZORVA_MAT.SQ_DEPARA_ST_IPI", "CODIGO_SITUACAO_IPI_DE", "CODIGO_SITUACAO_IPI_PARA", false,
     TipoDePara::TextoAparado, "Exclui"},
    {"CST PIS/COFINS", "CSTPisCofins", "q_CstPisCofins", "zorva_mat.depara_st_pis_cofins", "ID_DEPARA_ST_PIS_COFINS",
     "ZORVA_MAT.SQ_DEPARA_ST_PIS_COFINS", "CODIGO_ST_PIS_COFINS_DE", "CODIGO_ST_PIS_COFINS_PARA", true,
     TipoDePara::TextoAparado, "Exclui"},
};

// The freight-nature indicator's codes and texts.
const char *const kNaturezasFrete[][2] = {
    {"0", "0 - Operações de Vendas, com ônus suportado pelo estabelecimento vendedor"},
    {"1", "1 - Operações de Vendas, com ônus suportado pelo adquirente"},
    {"2", "2 - Operações de Compras, (bens para revenda, matérias-prima e outros produtos, geradores de crédito)"},
    {"3", "3 - Operações de Compras, (bens para revenda, matérias-prima e outros produtos, não geradores de crédito)"},
    {"4", "4 - Transferências de produtos acabados entre estabelecimentos da pessoa jurídica"},
    {"5", "5 - Transferências de produtos em eleaboração entre estabelecimentos da pessoa jurídica"},
    {"9", "9 - outros"},
};

} // namespace

// ---- statements ---------------------------------------------------------------------------------

QString TF_Categoria_Nota_Entrada_Detalhe::SqlNaturezaFrete()
{
    // This list has no beforeOpen handler. AbreListas binds its category, so opening it by another
    // route needs the parameter set first.
    return QStringLiteral(R"SQL(SELECT A.ID_CATEGORIA_ENTRADA_NAT_FRETE,
       A.SEQUENCIAL_CATEGORIA_ENTRADA,
       A.CODIGO_CREDITO,
       A.CODIGO_SITUACAO_PIS_COFINS,
       A.NATUREZA_FRETE
  FROM ZORVA_MAT.CATEGORIA_ENTRADA_NAT_FRETE A
 WHERE A.SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA
 ORDER BY A.ID_CATEGORIA_ENTRADA_NAT_FRETE)SQL");
}

// Turns the constant table above into a small SQL result set, so that the grid's lookup column can
// read it like a database table.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlNaturezasFrete()
{
    QStringList linhas;
    // Code and text go straight into the statement: the code as a bare number, the text between
    // single quotes. An apostrophe in a text of kNaturezasFrete would end the literal early and
    // would have to be doubled there.
    for (const auto &n : kNaturezasFrete)
        linhas << QStringLiteral("(%1, '%2')").arg(QString::fromLatin1(n[0]), QString::fromUtf8(n[1]));
    // The captions are cut to 50 characters. Codes 2 and 3 both end up as "Operações de Compras,
    // (bens para revenda, maté" after their number, so the leading digit is what tells them apart
    // in the drop-down list.
    return QStringLiteral("SELECT codigo AS id_natureza_frete, substr(descricao, 1, 50) AS descricao\n"
                          "  FROM (VALUES %1) v(codigo, descricao)\n ORDER BY codigo")
        .arg(linhas.join(QStringLiteral(",\n               ")));
}

// The description is compared in upper case, so the bound word must be in upper case too, with its
// own % signs for a partial match. The code stays the first column because the search is asked for
// its result by position.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlBaseCredito()
{
    return QStringLiteral("SELECT codigo_credito \"Código\", descricao \"Descrição\"\n"
                          "  FROM zorva_fis.base_credito_pis_cofins\n WHERE upper(descricao) LIKE :wordsearch\n"
                          " ORDER BY codigo_credito");
}

// Same shape as SqlBaseCredito, since DBGrid1EditButtonClick runs either of them through the same
// search with the same result position.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlSituacaoPisCofins()
{
    return QStringLiteral("SELECT codigo_situacao_pis_cofins \"Código\", descricao \"Descrição\"\n"
                          "  FROM zorva_fis.situacao_tributaria_pis_cofins\n WHERE upper(descricao) LIKE :wordsearch\n"
                          " ORDER BY codigo_situacao_pis_cofins");
}

// The inner joins leave out an adjustment whose state or purpose is not registered, while a row
// without a history still appears, with an empty description. The name and description columns are
// for display and are absent from the write statements.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlAjustes()
{
    return QStringLiteral(R"SQL(SELECT a.id_categoria_ajustes_efd,
       a.sequencial_categoria_entrada,
       a.finalidade,
       a.uf,
       a.codigo_ajuste,
       a.codigo_ajuste_apuracao,
       a.id_historico_icms,
       e.nome,
       f.descricao_finalidade,
       h.descricao AS descricao_icms
  FROM zorva_mat.categoria_ajustes_efd a
  JOIN zorva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = a.sequencial_categoria_entrada
  JOIN zorva_mat.estado e ON e.uf = a.uf
  JOIN zorva_mat.v_finalidade f ON f.codigo_finalidade = a.finalidade
  LEFT JOIN zorva_fis.historico_icms h ON h.id_historico_icms = a.id_historico_icms
 WHERE a.sequencial_categoria_entrada = :sequencial_categoria_entrada
 ORDER BY a.id_categoria_ajustes_efd)SQL");
}

// The alias "Descrição" is the name the purpose column in CriaListas uses as its lookup list
// field. Renaming one requires renaming the other.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlFinalidade()
{
    return QStringLiteral("SELECT codigo_finalidade, descricao_finalidade AS \"Descrição\"\n"
                          "  FROM zorva_mat.v_finalidade\n ORDER BY descricao_finalidade");
}

// Counts the other rows that clash with the one being posted; its own id is excluded, so editing a
// row does not collide with itself. For a purpose such as "CP", the same category, purpose and
// state are enough. For "D" the two histories must also agree in tipo, estorno and extra_apuracao,
// where two nulls count as equal because of IS NOT DISTINCT FROM.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlAjusteDuplicado()
{
    // Purpose "D" may repeat a state when the histories differ in kind, reversal or
    // extra-assessment flag.
    return QStringLiteral(R"SQL(SELECT count(*) AS quantidade
  FROM zorva_mat.categoria_ajustes_efd a
 WHERE a.sequencial_categoria_entrada = :SEQUENCIAL_CATEGORIA_ENTRADA
   AND a.finalidade = :FINALIDADE
   AND a.uf = :UF
   AND a.id_categoria_ajustes_efd <> :ID_CATEGORIA_AJUSTES_EFD
   AND (a.finalidade <> 'D'
        OR EXISTS (SELECT 1
                     FROM zorva_fis.historico_icms h, zorva_fis.historico_icms r
                    WHERE h.id_historico_icms = a.id_historico_icms
                      AND r.id_historico_icms = :ID_HISTORICO_ICMS
                      AND h.tipo IS NOT DISTINCT FROM r.tipo
                      AND h.estorno IS NOT DISTINCT FROM r.estorno
                      AND h.extra_apuracao IS NOT DISTINCT FROM r.extra_apuracao)))SQL");
}

// The name comes first and the abbreviation second: B_IncluiAjusteClick asks for column 2 and
// stores it as the row's UF.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlBuscaEstado()
{
    return QStringLiteral("SELECT nome AS \"Estado\", uf AS \"UF\"\n  FROM zorva_mat.estado\n ORDER BY uf");
}

QString TF_Categoria_Nota_Entrada_Detalhe::SqlBuscaHistoricoIcms()
{
    return SqlPesquisaHistoricoIcms();
}

// The left join keeps a stored state visible, without its name, even if the state table does not
// have it.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlEstados()
{
    return QStringLiteral(R"SQL(SELECT x.id_categoria_excecao_uf_cfop,
       x.sequencial_categoria_entrada,
       x.uf,
       e.nome AS nome_uf
  FROM zorva_mat.categoria_excecao_uf_cfop x
  LEFT JOIN zorva_mat.estado e ON e.uf = x.uf
 WHERE x.sequencial_categoria_entrada = :sequencial_categoria_entrada
 ORDER BY x.uf)SQL");
}

// The subquery compares the state alone, not the category, so a state already held by one category
// is not offered to another. As in SqlBuscaEstado, the abbreviation must remain the second column.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlBuscaEstadoLivre()
{
    return QStringLiteral(R"SQL(SELECT e.nome AS "Estado", e.uf AS "UF"
  FROM zorva_mat.estado e
 WHERE NOT EXISTS (SELECT 1 FROM zorva_mat.categoria_excecao_uf_cfop x WHERE x.uf = e.uf)
 ORDER BY e.uf)SQL");
}

// The row id is not shown in the grid, but btnExcluiClick needs it to delete the selected user.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlUsuarios()
{
    return QStringLiteral(R"SQL(SELECT u.id_categoria_entrada_usuario, u.usuario, u.sequencial_categoria_entrada
  FROM zorva_mat.categoria_entrada_usuario u
 WHERE u.sequencial_categoria_entrada = :SEQUENCIAL_CATEGORIA_ENTRADA
 ORDER BY u.usuario)SQL");
}

// Users already on this category are left out, though they may belong to other categories. The
// name must stay the first column, because it is the result btnAdicionaClick stores.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlBuscaUsuario()
{
    // The members of the application role, read from the catalogue; the typed word and the
    // category are bound.
    return QStringLiteral(R"SQL(SELECT u.name AS "Usuário", u.codigo AS "Código"
  FROM zorva.v_usuario_aplicacao u
 WHERE NOT EXISTS (SELECT 1
                     FROM zorva_mat.categoria_entrada_usuario c
                    WHERE c.usuario = u.name
                      AND c.sequencial_categoria_entrada = :SEQUENCIAL_CATEGORIA_ENTRADA)
   AND upper(u.name) LIKE :WordSearch
 ORDER BY u.name)SQL");
}

// Each variant joins its code table twice, once to describe the FROM code and once for the TO
// code. These are inner joins: a pair with either code missing from the code table does not appear
// in the grid, although its row exists.
QString TF_Categoria_Nota_Entrada_Detalhe::SqlDePara(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral(R"SQL(SELECT d.id_depara_natureza_operacao,
       d.sequencial_categoria_entrada,
       d.codigo_natureza_operacao_de,
       n1.nome AS descricao_de,
       d.codigo_natureza_operacao_para,
       n2.nome AS descricao_para
  FROM zorva_mat.depara_natureza_operacao d
  JOIN zorva_mat.natureza_operacao n1 ON n1.codigo_natureza_operacao = d.codigo_natureza_operacao_de
  JOIN zorva_mat.natureza_operacao n2 ON n2.codigo_natureza_operacao = d.codigo_natureza_operacao_para
 WHERE d.sequencial_categoria_entrada = :SEQUENCIAL_CATEGORIA_ENTRADA
 ORDER BY d.id_depara_natureza_operacao)SQL");
    case 1:
        return QStringLiteral(R"SQL(SELECT d.id_depara_st,
       d.sequencial_categoria_entrada,
       d.codigo_st_de,
       s1.descricao AS descricao_de,
       d.codigo_st_para,
       s2.descricao AS descricao_para
  FROM zorva_mat.depara_situacao_tributaria d
  JOIN zorva_fis.situacao_tributaria s1 ON s1.codigo_situacao_tributaria = d.codigo_st_de
  JOIN zorva_fis.situacao_tributaria s2 ON s2.codigo_situacao_tributaria = d.codigo_st_para
 WHERE d.sequencial_categoria_entrada = :SEQUENCIAL_CATEGORIA_ENTRADA
 ORDER BY d.id_depara_st)SQL");
    case 2:
        return QStringLiteral(R"SQL(SELECT d.id_depara_st_ipi,
       d.sequencial_categoria_entrada,
       d.codigo_situacao_ipi_de,
       s1.descricao AS descricao_de,
       d.codigo_situacao_ipi_para,
       s2.descricao AS descricao_para
  FROM zorva_mat.depara_situacao_tributaria_ipi d
  JOIN zorva_fis.situacao_tributaria_ipi s1 ON s1.codigo_situacao_ipi = d.codigo_situacao_ipi_de
  JOIN zorva_fis.situacao_tributaria_ipi s2 ON s2.codigo_situacao_ipi = d.codigo_situacao_ipi_para
 WHERE d.sequencial_categoria_entrada = :SEQUENCIAL_CATEGORIA_ENTRADA
 ORDER BY d.id_depara_st_ipi)SQL");
    // Serves type 3 and any number outside 0 to 2. The CASE makes the cast depend on the digit
    // test: ' 01 ' is trimmed and becomes 1, while 'AB' becomes NULL instead of stopping the whole
    // query with a conversion error.
    default:
        // the code of the table is a number; a stored text that is none matches nothing
        return QStringLiteral(R"SQL(SELECT d.id_depara_st_pis_cofins,
       d.sequencial_categoria_entrada,
       d.codigo_st_pis_cofins_de,
       s1.descricao AS descricao_de,
       d.codigo_st_pis_cofins_para,
       s2.descricao AS descricao_para
  FROM zorva_mat.depara_st_pis_cofins d
  JOIN zorva_fis.situacao_tributaria_pis_cofins s1
    ON s1.codigo_situacao_pis_cofins = CASE WHEN trim(d.codigo_st_pis_cofins_de) ~ '^[0-9]+$'
                                            THEN trim(d.codigo_st_pis_cofins_de)::numeric END
  JOIN zorva_fis.situacao_tributaria_pis_cofins s2
    ON s2.codigo_situacao_pis_cofins = CASE WHEN trim(d.codigo_st_pis_cofins_para) ~ '^[0-9]+$'
                                            THEN trim(d.codigo_st_pis_cofins_para)::numeric END
 WHERE d.sequencial_categoria_entrada = :SEQUENCIAL_CATEGORIA_ENTRADA
 ORDER BY d.id_depara_st_pis_cofins)SQL");
    }
}

namespace {

// The statements that write a list row by row: insert of `colunas`, update of `alteradas` where
// `onde` equal the values read, delete where they equal them.
constexpr platform::TextConstant kInsereLinha = u"INSERT INTO %1\n  (%2)\nVALUES\n  (%3)";
constexpr platform::TextConstant kAlteraLinha = u"UPDATE %1\n   SET %2\n WHERE %3";
constexpr platform::TextConstant kExcluiLinha = u"DELETE FROM %1\n WHERE %2";

// The three statements for one table, as built by textosGravacao.
struct TextosGravacao {
    QString insere, altera, exclui;
};

// Builds the write statements from column names. With columns ID and UF, UF changeable and ID as
// the condition, it gives "(ID, UF) VALUES (:ID, :UF)", "SET UF = :UF" and "WHERE ID = :OLD_ID".
// The OLD_ prefix stands for the value as read, which lets a column be both changed and used to
// find its row. A null old value finds no row, since SQL equality is not true for nulls.
TextosGravacao textosGravacao(const QString &tabela, const QStringList &colunas, const QStringList &alteradas,
                              const QStringList &onde)
{
    QStringList valores, atribuicoes, condicoes;
    for (const QString &c : colunas)
        valores << u':' + c;
    for (const QString &c : alteradas)
        atribuicoes << c + QStringLiteral(" = :") + c;
    for (const QString &c : onde)
        condicoes << c + QStringLiteral(" = :OLD_") + c;
    // Update and delete share one condition, so both aim at the same row.
    const QString where = condicoes.join(QStringLiteral("\n   AND "));
    return {QString(kInsereLinha).arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
            QString(kAlteraLinha).arg(tabela, atribuicoes.join(QStringLiteral(",\n       ")), where),
            QString(kExcluiLinha).arg(tabela, where)};
}

// The freight natures' list, whose statements the registry holds as the example of the others
// (every list's statements are prepared with its window).
constexpr platform::TextConstant kTabelaNaturezaFrete = u"zorva_mat.categoria_entrada_nat_frete";
// One list of names for both the window and the statement registry. Its order fixes the order of
// the insert's columns and of their values, which textosGravacao derives from it together.
QStringList colunasNaturezaFrete()
{
    return {QStringLiteral("ID_CATEGORIA_ENTRADA_NAT_FRETE"), QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"),
            QStringLiteral("CODIGO_CREDITO"), QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"),
            QStringLiteral("NATUREZA_FRETE")};
}
// Must be given the same arguments as the freight list in CriaListas; otherwise the statements
// checked would differ from the ones the window runs.
TextosGravacao gravacaoNaturezaFrete()
{
    return textosGravacao(QString(kTabelaNaturezaFrete), colunasNaturezaFrete(), colunasNaturezaFrete(),
                          {QStringLiteral("ID_CATEGORIA_ENTRADA_NAT_FRETE")});
}

// The allowed users, written by their own statements.
constexpr platform::TextConstant kInsereUsuario =
    u"INSERT INTO zorva_mat.categoria_entrada_usuario\n"
    u"  (id_categoria_entrada_usuario, usuario, sequencial_categoria_entrada)\n"
    u"VALUES\n  (:ID_CATEGORIA_ENTRADA_USUARIO, :USUARIO, :SEQUENCIAL_CATEGORIA_ENTRADA)";
// Finds the row by its key alone, so user and category need not be bound.
constexpr platform::TextConstant kExcluiUsuario =
    u"DELETE FROM zorva_mat.categoria_entrada_usuario\n"
    u" WHERE id_categoria_entrada_usuario = :ID_CATEGORIA_ENTRADA_USUARIO";

} // namespace

// ---- set-up ---------------------------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::CriaListas()
{
    // Creates a query and a data source tied to it, both with the form as parent, and stores the
    // query in the member passed by reference. It does not open anything: AbreListas does that
    // once the handlers are in place. The source is returned for the grid or lookup column that
    // shows the list.
    auto consulta = [this](Query *&q, const char *nome, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        auto *ds = new DataSource(this);
        ds->setDataSet(q);
        return ds;
    };
    // A list written row by row: insert of `colunas`, update of `alteradas` where `onde` equal
    // the values read, delete where they equal them.
    auto gravavel = [this](Query *q, const QString &tabela, const QStringList &colunas, const QStringList &alteradas,
                           const QStringList &onde) {
        // With cached updates a post or delete stays in memory until it is applied, using the
        // three statements of the update object. Applying it is the job of the afterPost and
        // afterDelete handlers set below.
        q->setCachedUpdates(true);
        auto *upd = new platform::db::UpdateSQL(this);
        upd->setObjectName(QStringLiteral("Upd_") + q->objectName());
        const TextosGravacao t = textosGravacao(tabela, colunas, alteradas, onde);
        upd->insertSql = QStringList{t.insere};
        upd->modifySql = QStringList{t.altera};
        upd->deleteSql = QStringList{t.exclui};
        q->setUpdateObject(upd);
        // These are defaults. The adjustments, the states and the FROM-TO lists assign their own
        // handlers over them afterwards, so gravavel has to be called before those assignments.
        q->afterPost = [](Dataset &d) { GravaLinhaAgora(d); };
        q->afterDelete = [](Dataset &d) { GravaLinhaAgora(d); };
    };
    // Handlers that need this name capture it by value, because they run long after this method
    // has returned.
    const QString categoria = QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA");

    // Freight natures.
    DataSource *dsNatFrete = consulta(Q_CAT_ENTRADA_NAT_FRETE, "Q_CAT_ENTRADA_NAT_FRETE", SqlNaturezaFrete());
    // The choices for the nature column. This list is only read, so it gets no write statements.
    DataSource *dsNaturezas = consulta(Q_NaturezaFrete, "Q_NaturezaFrete", SqlNaturezasFrete());
    {
        // The key is both among the changed columns and the condition: the update sets it from the
        // new value and finds the row by the old one.
        const QStringList colunas = colunasNaturezaFrete();
        gravavel(Q_CAT_ENTRADA_NAT_FRETE, QString(kTabelaNaturezaFrete), colunas, colunas,
                 {QStringLiteral("ID_CATEGORIA_ENTRADA_NAT_FRETE")});
    }
    // Runs on append, before the clerk types anything: the new row receives its key from the
    // sequence and the key of the current category.
    Q_CAT_ENTRADA_NAT_FRETE->afterInsert = [this](Dataset &d) {
        d.fieldByName(QStringLiteral("ID_CATEGORIA_ENTRADA_NAT_FRETE"))
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_MAT.SQ_CATEGORIA_ENTRADA_NAT_FRETE")));
        d.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(ChaveCategoria());
    };
    DBGrid_NatFrete->setDataSource(dsNatFrete);
    // Rows come and go through the two buttons, which check that the category is being edited; the
    // grid must not offer a way around them.
    DBGrid_NatFrete->allowInsert = false;
    DBGrid_NatFrete->allowDelete = false;
    for (const char *c : {"CODIGO_CREDITO", "CODIGO_SITUACAO_PIS_COFINS"}) {
        // The eighth character tells the two columns apart: it is 'C' in CODIGO_CREDITO and 'S' in
        // CODIGO_SITUACAO_PIS_COFINS. Adding a third name to the loop would break this choice of
        // caption.
        DBGridColumn *col = DBGrid_NatFrete->addColumn(
            QString::fromLatin1(c),
            c[7] == 'C' ? QStringLiteral("Base de Crédito") : QStringLiteral("Situação Tributária"), 120);
        col->editor = ColumnEditor::Button;
        // Both columns share one handler, which looks at the name of the column it receives. The
        // parameter hides the outer `col` on purpose of that.
        col->onButtonClick = [this](DBGridColumn &col) { DBGrid1EditButtonClick(col); };
    }
    DBGridColumn *natureza =
        DBGrid_NatFrete->addColumn(QStringLiteral("NATUREZA_FRETE"), QStringLiteral("Natureza Frete"), 420);
    // The row stores the code; the cell shows the DESCRICAO whose ID_NATUREZA_FRETE equals it.
    natureza->editor = ColumnEditor::Lookup;
    natureza->lookupSource = dsNaturezas;
    natureza->lookupKeyField = QStringLiteral("ID_NATUREZA_FRETE");
    natureza->lookupListField = QStringLiteral("DESCRICAO");
    // Stays locked until btn_AddComplementoClick unlocks it for a new row; AbreListas locks it
    // again.
    DBGrid_NatFrete->setReadOnly(true);
    btn_AddComplemento->onClick = [this](QObject *s) { btn_AddComplementoClick(s); };
    btn_ExcluirComplemento->onClick = [this](QObject *s) { btn_ExcluirComplementoClick(s); };

    // EFD adjustments per state.
    DataSource *dsAjustes = consulta(Qr_Categoria_Ajustes_efd, "Qr_Categoria_Ajustes_efd", SqlAjustes());
    DataSource *dsFinalidade = consulta(Qr_Finalidade, "Qr_Finalidade", SqlFinalidade());
    // The insert writes seven columns; the update leaves out the key, which also serves as the
    // condition. Columns that SqlAjustes takes from joined tables are not named, so they are not
    // written.
    gravavel(Qr_Categoria_Ajustes_efd, QStringLiteral("zorva_mat.categoria_ajustes_efd"),
             {"ID_CATEGORIA_AJUSTES_EFD", "SEQUENCIAL_CATEGORIA_ENTRADA", "FINALIDADE", "UF", "CODIGO_AJUSTE",
              "CODIGO_AJUSTE_APURACAO", "ID_HISTORICO_ICMS"},
             {"SEQUENCIAL_CATEGORIA_ENTRADA", "FINALIDADE", "UF", "CODIGO_AJUSTE", "CODIGO_AJUSTE_APURACAO",
              "ID_HISTORICO_ICMS"},
             {QStringLiteral("ID_CATEGORIA_AJUSTES_EFD")});
    // Bound at each opening rather than once, because the form can move to another category
    // between two openings.
    Qr_Categoria_Ajustes_efd->beforeOpen = [this](Dataset &) {
        Qr_Categoria_Ajustes_efd->paramByName(QStringLiteral("sequencial_categoria_entrada"))
            .setValue(ChaveCategoria());
    };
    Qr_Categoria_Ajustes_efd->afterOpen = [this](Dataset &) { AtualizaExcluiAjuste(); };
    Qr_Categoria_Ajustes_efd->afterInsert = [this](Dataset &d) {
        d.fieldByName(QStringLiteral("ID_CATEGORIA_AJUSTES_EFD"))
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_MAT.SQ_CATEGORIA_AJUSTES_EFD")));
        d.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(ChaveCategoria());
        // A new adjustment starts with purpose "CP", which the clerk can change in the grid before
        // posting.
        d.fieldByName(QStringLiteral("FINALIDADE")).setValue(QStringLiteral("CP"));
    };
    Qr_Categoria_Ajustes_efd->beforePost = [this](Dataset &d) { Qr_Categoria_Ajustes_efdBeforePost(d); };
    Qr_Categoria_Ajustes_efd->afterPost = [this](Dataset &d) {
        // Another clerk may have stored the same adjustment since the check.
        const QString finalidade = d.fieldByName(QStringLiteral("FINALIDADE")).asString();
        // The purpose is copied before the write because the refusal chooses its message by it. If
        // the refusal throws, the button is not updated, as the line after this one is not
        // reached.
        GravaLinhaUnica(d, "categoria_ajustes_efd_finalidade_uf", [&] { RecusaAjusteDuplicado(finalidade); });
        AtualizaExcluiAjuste();
    };
    // Replaces the default handler: the deletion is written first, then the button follows what is
    // left in the list.
    Qr_Categoria_Ajustes_efd->afterDelete = [this](Dataset &d) {
        GravaLinhaAgora(d);
        AtualizaExcluiAjuste();
    };
    DBGrid_Ajustes->setDataSource(dsAjustes);
    DBGrid_Ajustes->cellNavigation = CellNavigation::ToNextRow;
    DBGrid_Ajustes->allowInsert = false;
    DBGrid_Ajustes->allowDelete = false;
    DBGridColumn *finalidade =
        DBGrid_Ajustes->addColumn(QStringLiteral("FINALIDADE"), QStringLiteral("Finalidade"), 150);
    finalidade->editor = ColumnEditor::Lookup;
    finalidade->lookupSource = dsFinalidade;
    finalidade->lookupKeyField = QStringLiteral("CODIGO_FINALIDADE");
    finalidade->lookupListField = QStringLiteral("Descrição");
    DBGridColumn *uf = DBGrid_Ajustes->addColumn(QStringLiteral("UF"), QStringLiteral("UF"), 40);
    // The state comes from the search in B_IncluiAjusteClick and cannot be typed here, which is
    // why the checks before posting do not test it for blank.
    uf->readOnly = true;
    uf->focusable = false;
    DBGrid_Ajustes->addColumn(QStringLiteral("CODIGO_AJUSTE"), QStringLiteral("Código Ajuste Doc. Fiscal"), 150);
    DBGrid_Ajustes->addColumn(QStringLiteral("CODIGO_AJUSTE_APURACAO"), QStringLiteral("Código Ajuste Apuração ICMS"),
                              170);
    DBGridColumn *historico =
        DBGrid_Ajustes->addColumn(QStringLiteral("ID_HISTORICO_ICMS"), QStringLiteral("Código"), 70);
    historico->editor = ColumnEditor::Button;
    // A history can be chosen through the button's search or typed in the cell; the typed code
    // goes through the validation set on the next line.
    historico->onButtonClick = [this](DBGridColumn &) { HistoricoIcmsButtonClick(); };
    historico->onValidate = [this](DBGridColumn &, QVariant &v) { HistoricoIcmsValidate(v); };
    DBGrid_Ajustes->addColumn(QStringLiteral("DESCRICAO_ICMS"), QStringLiteral("Histórico ICMS"), 260)->readOnly = true;
    DBGrid_Ajustes->addBand(QStringLiteral("Ajustes"), 0, 6);
    B_IncluiAjuste->onClick = [this](QObject *s) { B_IncluiAjusteClick(s); };
    B_ExcluiAjuste->onClick = [this](QObject *s) { B_ExcluiAjusteClick(s); };

    // States of interstate transport.
    DataSource *dsEstados = consulta(Q_CategoriaExcecaoUfCfop, "Q_CategoriaExcecaoUfCfop", SqlEstados());
    {
        const QStringList colunas{"ID_CATEGORIA_EXCECAO_UF_CFOP", "SEQUENCIAL_CATEGORIA_ENTRADA", "UF"};
        gravavel(Q_CategoriaExcecaoUfCfop, QStringLiteral("zorva_mat.categoria_excecao_uf_cfop"), colunas, colunas,
                 {QStringLiteral("ID_CATEGORIA_EXCECAO_UF_CFOP")});
    }
    Q_CategoriaExcecaoUfCfop->beforeOpen = [this](Dataset &) {
        Q_CategoriaExcecaoUfCfop->paramByName(QStringLiteral("sequencial_categoria_entrada"))
            .setValue(ChaveCategoria());
    };
    // Run after opening as well as after each stored change, so that it sees the list as it stands
    // now.
    Q_CategoriaExcecaoUfCfop->afterOpen = [this](Dataset &) { TranspInterestadualClick(); };
    Q_CategoriaExcecaoUfCfop->afterInsert = [this](Dataset &d) {
        d.fieldByName(QStringLiteral("ID_CATEGORIA_EXCECAO_UF_CFOP"))
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_MAT.SQ_CATEGORIA_EXCECAO_UF_CFOP")));
        d.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(ChaveCategoria());
    };
    // The loop goes over pointers so that the query's own handlers are replaced, not copies of
    // them. The change is written before TranspInterestadualClick runs; if the write throws, that
    // call is skipped.
    for (auto *evento : {&Q_CategoriaExcecaoUfCfop->afterPost, &Q_CategoriaExcecaoUfCfop->afterDelete})
        *evento = [this](Dataset &d) {
            GravaLinhaAgora(d);
            TranspInterestadualClick();
        };
    DBGrid_Estados->setDataSource(dsEstados);
    DBGrid_Estados->setReadOnly(true);
    DBGrid_Estados->addColumn(QStringLiteral("UF"), QStringLiteral("UF"), 40);
    DBGrid_Estados->addColumn(QStringLiteral("NOME_UF"), QStringLiteral("Nome"), 200);
    B_IncluiEstado->onClick = [this](QObject *s) { B_IncluiEstadoClick(s); };
    B_ExcluiEstado->onClick = [this](QObject *s) { B_ExcluiEstadoClick(s); };

    // Allowed users: written by their own statements, the list reread.
    DataSource *dsUsuarios = consulta(qryCategoriaEntradaUsuario, "qryCategoriaEntradaUsuario", SqlUsuarios());
    // The users' list needs no update object: btnAdicionaClick and btnExcluiClick write with their
    // own statements, and this handler binds the category when they reopen the list.
    qryCategoriaEntradaUsuario->beforeOpen = [this, categoria](Dataset &) {
        qryCategoriaEntradaUsuario->paramByName(categoria).setValue(ChaveCategoria());
    };
    DBGrid_Usuarios->setDataSource(dsUsuarios);
    DBGrid_Usuarios->setReadOnly(true);
    DBGrid_Usuarios->addColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 200);
    btnAdiciona->onClick = [this](QObject *s) { btnAdicionaClick(s); };
    btnExclui->onClick = [this](QObject *s) { btnExcluiClick(s); };

    // FROM-TO lists.
    Query **consultas[] = {&q_NatOperacao, &q_CSTICMS, &q_CSTIPI, &q_CstPisCofins};
    // Both arrays are indexed by `tipo` and must keep the order of kTiposDePara, or a list would
    // appear in another list's grid.
    DBGrid *grades[] = {DBGrid_DeParaCFOP, DBGrid_DeParaCSTICMS, DBGrid_DeParaCSTIPI, DBGrid_DeParaCSTPisCofins};
    for (int tipo = 0; tipo < 4; ++tipo) {
        const TipoDePara &t = kTiposDePara[tipo];
        // A reference to the form's own member, so `consulta` fills in that member. The handlers
        // below capture the pointer's value, which is correct because they are created after the
        // query.
        Query *&q = *consultas[tipo];
        DataSource *ds = consulta(q, t.nome, SqlDePara(tipo));
        const QString chave = QString::fromLatin1(t.chave), de = QString::fromLatin1(t.de),
                      para = QString::fromLatin1(t.para);
        QStringList alteradas{de, para};
        // The category then leads the SET list. For CST IPI it is left out of the update but still
        // takes part in the condition.
        if (t.atualizaCategoria)
            alteradas.prepend(categoria);
        // Here the condition covers category, both codes and key. If another session has changed
        // the pair since it was read, the update or delete matches no row instead of overwriting
        // that change.
        gravavel(q, QString::fromLatin1(t.tabela), {categoria, de, para, chave}, alteradas,
                 {categoria, de, para, chave});
        // saved by the dialog's own save, not at each post
        q->afterPost = nullptr;
        // Both defaults set by gravavel must be removed, otherwise a row would be written at once
        // and the dialog's own save would find it already applied.
        q->afterDelete = nullptr;
        q->beforeOpen = [q, categoria, this](Dataset &) { q->paramByName(categoria).setValue(ChaveCategoria()); };
        q->afterInsert = [this, chave, sequencia = QString::fromLatin1(t.sequencia), categoria](Dataset &d) {
            d.fieldByName(categoria).setValue(ChaveCategoria());
            d.fieldByName(chave).setValue(ProximoSequencial(sequencia));
        };
        // The codes come from vCodigo_De and vCodigo_Para, not from the row, so whatever posts a
        // row here must have filled both first. They are copied into the fields after the checks.
        q->beforePost = [this, de, para, grava = t.grava](Dataset &d) {
            // FROM is tested first; with both empty, the clerk sees just the message about FROM.
            for (const QString *codigo : {&vCodigo_De, &vCodigo_Para})
                if (codigo->isEmpty()) {
                    ui::messageBox(codigo == &vCodigo_De ? QStringLiteral("Código DE deve ser informado.")
                                                         : QStringLiteral("Código PARA deve ser informado."),
                                   QStringLiteral(".:: Informação ::."), ui::MB_ICONINFORMATION);
                    // The message has been shown already; Abort stops the post before the fields
                    // are touched.
                    throw platform::Abort();
                }
            auto valor = [grava](const QString &codigo) -> QVariant {
                // For CFOP, "5102" is stored as the number 5102, while "51A2" raises an error and
                // stops the post. For the text types, " 50 " becomes "50" where blanks are removed
                // and stays " 50 " for CST ICMS.
                if (grava == TipoDePara::Numero) {
                    bool ok = false;
                    const double n = codigo.toDouble(&ok);
                    if (!ok)
                        throw platform::Exception(QStringLiteral("'%1' não é um número válido").arg(codigo));
                    return n;
                }
                return grava == TipoDePara::TextoAparado ? codigo.trimmed() : codigo;
            };
            d.fieldByName(de).setValue(valor(vCodigo_De));
            d.fieldByName(para).setValue(valor(vCodigo_Para));
        };

        DBGrid *g = grades[tipo];
        g->setDataSource(ds);
        // Pairs are changed through the dialog, so the cells themselves are locked.
        g->setReadOnly(true);
        g->addColumn(de, QStringLiteral("DE"), 70);
        g->addColumn(QStringLiteral("DESCRICAO_DE"), QStringLiteral("Descrição"), 340);
        g->addColumn(para, QStringLiteral("PARA"), 70);
        g->addColumn(QStringLiteral("DESCRICAO_PARA"), QStringLiteral("Descrição"), 340);

        const QString s = QString::fromLatin1(t.sufixo);
        // The three buttons must exist on the form under these names, such as B_AdicionaCSTICMS;
        // findChild gives null for a name it does not find, and the pointers are used just below.
        auto *adiciona = findChild<SpeedButton *>(QStringLiteral("B_Adiciona") + s);
        auto *modifica = findChild<SpeedButton *>(QStringLiteral("B_Modifica") + s);
        auto *exclui = findChild<SpeedButton *>(QStringLiteral("B_Exclui") + s);
        adiciona->onClick = [this, tipo](QObject *) { AdicionaDePara(tipo); };
        modifica->onClick = [this, tipo](QObject *) { ModificaDePara(tipo); };
        exclui->onClick = [this, tipo](QObject *) { ExcluiDePara(tipo); };
        // Double click and the menu entries press the button instead of calling the method, so
        // there is one route for each action.
        g->onDblClick = [modifica](QObject *) { modifica->performClick(); };
        auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu_DePara") + s);
        menu->addItem(QStringLiteral("Adiciona"), QStringLiteral("Adiciona_") + s, QKeySequence(Qt::Key_Insert))
            ->onClick = [adiciona](QObject *) { adiciona->performClick(); };
        menu->addItem(QStringLiteral("Modifica"), QStringLiteral("Modifica_") + s,
                      shortcutKeys(QStringLiteral("Enter")))
            ->onClick = [modifica](QObject *) { modifica->performClick(); };
        menu->addItem(QString::fromLatin1(t.exclui), QStringLiteral("Exclui_") + s,
                      shortcutKeys(QStringLiteral("Ctrl+Del")))
            ->onClick = [exclui](QObject *) { exclui->performClick(); };
        menu->attachTo(g);
        // The PIS/COFINS menu also answers on the page control that holds the import pages, not
        // just on its own grid.
        if (tipo == 3)
            menu->attachTo(PageControl_Importacao);
    }
}

// Loads the lists for the current category. CriaListas must have run before, as it creates the
// queries. A locked freight grid is part of this starting state.
void TF_Categoria_Nota_Entrada_Detalhe::AbreListas()
{
    Q_CAT_ENTRADA_NAT_FRETE->close();
    Q_CAT_ENTRADA_NAT_FRETE->setSql(SqlNaturezaFrete());
    // Set before opening, and after the statement text, because the parameter belongs to that
    // text.
    Q_CAT_ENTRADA_NAT_FRETE->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(ChaveCategoria());
    Q_CAT_ENTRADA_NAT_FRETE->open();
    DBGrid_NatFrete->setReadOnly(true);
    // The first two are lookup lists without parameters; the others get their category from
    // beforeOpen.
    for (Query *q : {Q_NaturezaFrete, Qr_Finalidade, Qr_Categoria_Ajustes_efd, Q_CategoriaExcecaoUfCfop,
                     qryCategoriaEntradaUsuario, q_NatOperacao, q_CSTICMS, q_CSTIPI, q_CstPisCofins})
        reabre(q);
}

// Null when there is no category query or it is closed. Bound to a list, a null key matches no
// row, so the list opens empty; methods that need a real category test for null themselves.
QVariant TF_Categoria_Nota_Entrada_Detalhe::ChaveCategoria() const
{
    Query *q = Categoria();
    return q && q->active() ? q->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value() : QVariant();
}

void TF_Categoria_Nota_Entrada_Detalhe::GravaCategoriaAntes()
{
    if (!Editando())
        return;
    // Saving ends the edit, so Altera puts the category back into it and the clerk can carry on.
    // If Grava throws, the caller stops too and no row is added.
    Grava();
    Altera();
}

// ---- save and pages -----------------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::B_GravaClick(QObject *Sender)
{
    // The pending adjustment is posted before the category is saved. Its checks run in beforePost,
    // and a refusal throws, so the category save below is not reached while the adjustment is
    // incomplete.
    if (EmEdicao(Qr_Categoria_Ajustes_efd))
        Qr_Categoria_Ajustes_efd->post();
    TF_DetailGrid2::B_GravaClick(Sender);
    // The freight row comes after the inherited save, so a failure there leaves it unposted and
    // still in edit.
    if (EmEdicao(Q_CAT_ENTRADA_NAT_FRETE))
        Q_CAT_ENTRADA_NAT_FRETE->post();
}

void TF_Categoria_Nota_Entrada_Detalhe::PageControl1Change()
{
    // FocaAjuste changes pages in order to show a refused row. Posting here at that moment would
    // run the same checks again, be refused again and change the page once more.
    if (m_focandoAjuste)
        return;
    // Leaving the page counts as finishing the row, so it is checked and written now.
    if (EmEdicao(Qr_Categoria_Ajustes_efd))
        Qr_Categoria_Ajustes_efd->post();
    // The adjustments are reread when the page shown is the one that contains the fiscal pages.
    if (PageControl1->currentWidget() && PageControl1->currentWidget()->isAncestorOf(PageControl_Fiscal))
        reabre(Qr_Categoria_Ajustes_efd);
}

// ---- freight natures ----------------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::btn_AddComplementoClick(QObject *)
{
    if (!Editando())
        return;
    // The row carries the category's key, so the category has to be stored before the append below
    // asks for it.
    GravaCategoriaAntes();
    DBGrid_NatFrete->setReadOnly(false);
    Q_CAT_ENTRADA_NAT_FRETE->append();
}

void TF_Categoria_Nota_Entrada_Detalhe::btn_ExcluirComplementoClick(QObject *)
{
    if (!Editando() || !Q_CAT_ENTRADA_NAT_FRETE->active() || Q_CAT_ENTRADA_NAT_FRETE->isEmpty())
        return;
    // The afterDelete handler writes the deletion at once; it does not wait for the category to be
    // saved.
    Q_CAT_ENTRADA_NAT_FRETE->deleteRecord();
}

void TF_Categoria_Nota_Entrada_Detalhe::DBGrid1EditButtonClick(DBGridColumn &Column)
{
    Query *q = Q_CAT_ENTRADA_NAT_FRETE;
    // Outside an edit there is no row to receive the chosen code, so the search is not even
    // opened.
    if (!EmEdicao(q))
        return;
    const bool credito = Column.fieldName.compare(QLatin1String("CODIGO_CREDITO"), Qt::CaseInsensitive) == 0;
    const QVariant v = PesquisaPalavra(credito ? SqlBaseCredito() : SqlSituacaoPisCofins(), 1);
    if (v.isNull())
        return;
    // The credit code is stored with the type the search returned, while the PIS/COFINS situation
    // is turned into text first.
    if (credito)
        q->fieldByName(QStringLiteral("CODIGO_CREDITO")).setValue(v);
    else
        q->fieldByName(QStringLiteral("CODIGO_SITUACAO_PIS_COFINS")).setValue(platform::db::variantToText(v));
}

// ---- EFD adjustments per state ------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::AtualizaExcluiAjuste()
{
    // An inactive query is tested first, so the count is looked at only on an open list.
    B_ExcluiAjuste->setEnabled(Qr_Categoria_Ajustes_efd->active() && !Qr_Categoria_Ajustes_efd->isEmpty());
}

void TF_Categoria_Nota_Entrada_Detalhe::B_IncluiAjusteClick(QObject *)
{
    // This happens before the state is chosen: if the clerk then cancels the search, the category
    // has been saved all the same.
    GravaCategoriaAntes();
    // The first 2 asks for the second column, the abbreviation. A null result means no state was
    // chosen.
    const QVariant uf = F_PesquisaGlobal2->Open(SqlBuscaEstado(), 2, 2, 1, pgWordSearch);
    if (uf.isNull())
        return;
    if (!Qr_Categoria_Ajustes_efd->active())
        Qr_Categoria_Ajustes_efd->open();
    // The append fires afterInsert, so key, category and purpose "CP" are already in place when
    // the state is set.
    Qr_Categoria_Ajustes_efd->append();
    Qr_Categoria_Ajustes_efd->fieldByName(QStringLiteral("UF")).setValue(platform::db::variantToText(uf).trimmed());
    // The row is left in edit at the first column the clerk has to fill. It is posted later, by
    // the grid, by saving or by changing the page, and is checked then.
    FocaColunaGrade(DBGrid_Ajustes, "CODIGO_AJUSTE");
}

void TF_Categoria_Nota_Entrada_Detalhe::B_ExcluiAjusteClick(QObject *)
{
    if (!Qr_Categoria_Ajustes_efd->active() || Qr_Categoria_Ajustes_efd->isEmpty())
        return;
    if (!confirmaExclusao())
        return;
    Qr_Categoria_Ajustes_efd->deleteRecord();
    // The deletion has been written by afterDelete; reading again shows the list as the database
    // now holds it.
    reabre(Qr_Categoria_Ajustes_efd);
}

void TF_Categoria_Nota_Entrada_Detalhe::HistoricoIcmsButtonClick()
{
    // Fills the row from the search's result, which may be null if nothing was chosen.
    EscolheHistoricoIcms(*Qr_Categoria_Ajustes_efd,
                         F_PesquisaGlobal2->Open(SqlBuscaHistoricoIcms(), 1, 2, 1, pgWordSearch));
}

void TF_Categoria_Nota_Entrada_Detalhe::HistoricoIcmsValidate(QVariant &Value)
{
    // retyping the row's own history leaves the row as it is
    ValidaHistoricoIcms(*Qr_Categoria_Ajustes_efd, Value, [this] { FocaAjuste("ID_HISTORICO_ICMS"); });
}

// Does not return: it throws after the message. The checks in beforePost rely on this, each
// assuming that the earlier ones have passed. `tipo` is a ui::MsgType carried as an int, and
// `coluna` is the cell to return to.
void TF_Categoria_Nota_Entrada_Detalhe::RecusaAjuste(const QString &texto, int tipo, const char *coluna)
{
    ui::messageDlg(texto, static_cast<ui::MsgType>(tipo), ui::mbOK);
    // The cell is focused before the exception, which cancels the post and leaves the row in edit
    // for correction.
    FocaAjuste(coluna);
    throw platform::Abort();
}

void TF_Categoria_Nota_Entrada_Detalhe::FocaAjuste(const char *coluna)
{
    // The row being corrected stays in edit: bringing its page forward posts nothing.
    const bool antes = m_focandoAjuste;
    m_focandoAjuste = true;
    // Restores the earlier value, not simply false, so a nested call does not clear the flag of
    // the outer one. The guard also works if changing the page throws.
    auto devolve = qScopeGuard([this, antes] { m_focandoAjuste = antes; });
    // The outer page is brought forward first, then the inner one, so the grid is visible when its
    // cell takes the focus.
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(PageControl_Fiscal))
            PageControl1->setCurrentIndex(i);
    for (int i = 0; i < PageControl_Fiscal->count(); ++i)
        if (PageControl_Fiscal->widget(i)->isAncestorOf(DBGrid_Ajustes))
            PageControl_Fiscal->setCurrentIndex(i);
    FocaColunaGrade(DBGrid_Ajustes, coluna);
}

// The checks run in order and the first failure ends the post, so the clerk gets one message at a
// time. The search for duplicates comes last because it needs purpose, state and history to be
// filled in.
void TF_Categoria_Nota_Entrada_Detalhe::Qr_Categoria_Ajustes_efdBeforePost(Dataset &DataSet)
{
    auto campo = [&DataSet](const char *nome) -> Field & { return DataSet.fieldByName(QString::fromLatin1(nome)); };
    const int informacao = int(ui::MsgType::Information), alerta = int(ui::MsgType::Warning);
    if (campo("FINALIDADE").isBlank())
        RecusaAjuste(QStringLiteral("O campo Finalidade deve ser informado!"), informacao, "FINALIDADE");
    // A purpose can be filled in and still not exist; no match in the view gives null.
    if (BuscaValor(QStringLiteral("ZORVA_MAT.V_FINALIDADE"), QStringLiteral("CODIGO_FINALIDADE"),
                   QStringLiteral("CODIGO_FINALIDADE"), campo("FINALIDADE").asString())
            .isNull()) {
        // Otherwise the row would keep the description of the purpose it had before.
        campo("DESCRICAO_FINALIDADE").clear();
        RecusaAjuste(QStringLiteral("Finalidade não cadastrada."), alerta, "FINALIDADE");
    }
    if (campo("CODIGO_AJUSTE").isBlank())
        RecusaAjuste(QStringLiteral("O campo Código Ajuste Doc. Fiscal deve ser informado!"), informacao,
                     "CODIGO_AJUSTE");
    if (campo("CODIGO_AJUSTE_APURACAO").isBlank())
        RecusaAjuste(QStringLiteral("O campo Código Ajuste Apuração ICMS deve ser informado!"), informacao,
                     "CODIGO_AJUSTE_APURACAO");
    if (campo("ID_HISTORICO_ICMS").isNull())
        RecusaAjuste(QStringLiteral("O campo Histórico ICMS deve ser informado!"), informacao, "ID_HISTORICO_ICMS");
    const QVariant finalidade = campo("FINALIDADE").value();
    // The row's own id goes along so that it is not counted as its own duplicate.
    if (ExisteAjusteEfdDuplicado(finalidade, campo("UF").value(), campo("ID_HISTORICO_ICMS").value(),
                                 campo("ID_CATEGORIA_AJUSTES_EFD").value(),
                                 campo("SEQUENCIAL_CATEGORIA_ENTRADA").value()))
        RecusaAjusteDuplicado(finalidade.toString());
}

// Reached from the check before posting and from the write itself, so both give the same message.
// For "D" the text also names the history's attributes, because there they decide what a duplicate
// is.
void TF_Categoria_Nota_Entrada_Detalhe::RecusaAjusteDuplicado(const QString &finalidade)
{
    RecusaAjuste(
        finalidade != QLatin1String("D")
            ? QStringLiteral("Atenção! já existe Ajustes cadastrado para a Finalidade e UF informada.")
            : QStringLiteral("Atenção! já existe Ajustes cadastrado para a Finalidade, UF com Histórico ICMS para o "
                             "mesmo \"Tipo\", \"Extorno\" e \"Extra-Apuração\" informada."),
        int(ui::MsgType::Warning), "FINALIDADE");
}

bool TF_Categoria_Nota_Entrada_Detalhe::ExisteAjusteEfdDuplicado(const QVariant &finalidade, const QVariant &uf,
                                                                 const QVariant &historico, const QVariant &id,
                                                                 const QVariant &categoria)
{
    Query q(this);
    q.setSql(SqlAjusteDuplicado());
    q.paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(categoria);
    q.paramByName(QStringLiteral("FINALIDADE")).setValue(finalidade);
    q.paramByName(QStringLiteral("UF")).setValue(uf);
    q.paramByName(QStringLiteral("ID_CATEGORIA_AJUSTES_EFD")).setValue(id);
    q.paramByName(QStringLiteral("ID_HISTORICO_ICMS")).setValue(historico);
    q.open();
    // A count returns one row even when nothing matches, so the field can be read without testing
    // for an empty result.
    return q.fieldByName(QStringLiteral("quantidade")).asInteger() > 0;
}

// ---- states of interstate transport -------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::B_IncluiEstadoClick(QObject *)
{
    GravaCategoriaAntes();
    const QVariant uf = F_PesquisaGlobal2->Open(SqlBuscaEstadoLivre(), 2, 2, 1, pgWordSearch);
    if (uf.isNull())
        return;
    Query *q = Q_CategoriaExcecaoUfCfop;
    if (!q->active())
        q->open();
    const QString estado = platform::db::variantToText(uf).trimmed();
    q->append();
    // The grid is read-only, so the row is completed here and posted at once.
    q->fieldByName(QStringLiteral("UF")).setValue(estado);
    // The list is not reread after the post, so the name that SqlEstados would have joined is
    // looked up now. It is for display and not part of the insert.
    q->fieldByName(QStringLiteral("NOME_UF"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_MAT.ESTADO"), QStringLiteral("NOME"), QStringLiteral("UF"), estado));
    q->post();
    FocaColunaGrade(DBGrid_Estados, "UF");
}

void TF_Categoria_Nota_Entrada_Detalhe::B_ExcluiEstadoClick(QObject *)
{
    Query *q = Q_CategoriaExcecaoUfCfop;
    // The question comes last, so the clerk is not asked to confirm when there is nothing to
    // delete.
    if (!q->active() || q->isEmpty() || !confirmaExclusao())
        return;
    q->deleteRecord();
}

// ---- allowed users ------------------------------------------------------------------------------

void TF_Categoria_Nota_Entrada_Detalhe::btnAdicionaClick(QObject *)
{
    GravaCategoriaAntes();
    // Read after the save above, and kept for both the search and the insert, so the user is added
    // to the same category that the search filtered by.
    const QVariant chave = ChaveCategoria();
    if (chave.isNull())
        return;
    TF_PesquisaGlobal &d = *F_PesquisaGlobal;
    // The search dialog is a shared object, so what its previous use left in the query is cleared
    // before this statement goes in.
    d.Query->close();
    d.Query->clearSql();
    d.Query->addSql(SqlBuscaUsuario());
    // "%" matches any name, so the dialog starts with the full list of users not yet on the
    // category.
    d.Query->paramByName(QStringLiteral("WordSearch")).setAsString(QStringLiteral("%"));
    d.Query->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(chave);
    d.ResultField = 1;
    d.WordSearch = true;
    const QVariant usuario = d.Open();
    if (usuario.isNull())
        return;
    Query ins(this);
    ins.setSql(kInsereUsuario);
    ins.paramByName(QStringLiteral("ID_CATEGORIA_ENTRADA_USUARIO"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_MAT.SQ_CATEGORIA_ENTRADA_USUARIO")));
    ins.paramByName(QStringLiteral("USUARIO")).setValue(platform::db::variantToText(usuario));
    ins.paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(chave);
    {
        // The transaction covers this one insert; if execSQL throws, the commit is not reached.
        platform::db::Transaction t(ins.database());
        ins.execSQL();
        t.commit();
    }
    // The insert went past the list's own query, so the new user shows up only after rereading.
    reabre(qryCategoriaEntradaUsuario);
}

void TF_Categoria_Nota_Entrada_Detalhe::btnExcluiClick(QObject *)
{
    Query *q = qryCategoriaEntradaUsuario;
    if (!q->active() || q->isEmpty() || !confirmaExclusao())
        return;
    Query del(this);
    del.setSql(kExcluiUsuario);
    // The key is taken from the row selected in the grid, before the list is closed by the
    // rereading below.
    del.paramByName(QStringLiteral("ID_CATEGORIA_ENTRADA_USUARIO"))
        .setValue(q->fieldByName(QStringLiteral("ID_CATEGORIA_ENTRADA_USUARIO")).value());
    {
        platform::db::Transaction t(del.database());
        del.execSQL();
        t.commit();
    }
    reabre(q);
}

// ---- FROM-TO lists ------------------------------------------------------------------------------

Query *TF_Categoria_Nota_Entrada_Detalhe::QueryDePara(int tipo) const
{
    Query *const consultas[] = {q_NatOperacao, q_CSTICMS, q_CSTIPI, q_CstPisCofins};
    // A type out of range is clamped: -1 gives the CFOP list and 7 the PIS/COFINS list.
    return consultas[qBound(0, tipo, 3)];
}

// Creates the dialog on first use and returns the same one until m_dePara is reset. `tipo` matters
// only at creation, so each operation must release the dialog at its end, or the next would get
// one in the wrong mode. It must lie between 0 and 3, and the reference is invalid after the
// reset.
TF_AdicionaDEPARA &TF_Categoria_Nota_Entrada_Detalhe::DialogoDePara(int tipo)
{
    if (!m_dePara)
        m_dePara = ui::make<TF_AdicionaDEPARA>(this, QString::fromLatin1(kTiposDePara[tipo].modo), this);
    return *m_dePara;
}

void TF_Categoria_Nota_Entrada_Detalhe::AdicionaDePara(int tipo)
{
    if (!Editando() || ChaveCategoria().isNull())
        return;
    GravaCategoriaAntes();
    // Releases the dialog on every way out, including an exception thrown from within it.
    auto libera = qScopeGuard([this] { m_dePara.reset(); });
    DialogoDePara(tipo).NovoRegistro(*QueryDePara(tipo));
}

void TF_Categoria_Nota_Entrada_Detalhe::ModificaDePara(int tipo)
{
    if (!Editando() || ChaveCategoria().isNull())
        return;
    // No save of the category is needed here: an existing pair already points at a stored one.
    Query *q = QueryDePara(tipo);
    if (!q->active() || q->isEmpty())
        return;
    auto libera = qScopeGuard([this] { m_dePara.reset(); });
    TF_AdicionaDEPARA &d = DialogoDePara(tipo);
    const TipoDePara &t = kTiposDePara[tipo];
    d.edt_CodigoDE->setText(q->fieldByName(QString::fromLatin1(t.de)).asString());
    d.edt_CodigoPara->setText(q->fieldByName(QString::fromLatin1(t.para)).asString());
    // Setting the text does not make the fields lose focus, so their exit handlers are called by
    // hand, after both texts are in. For PIS/COFINS the TO code goes first, for the others the
    // FROM code.
    if (tipo == 3) {
        d.edt_CodigoParaExit(d.edt_CodigoPara);
        d.edt_CodigoDEExit(d.edt_CodigoDE);
    } else {
        d.edt_CodigoDEExit(d.edt_CodigoDE);
        d.edt_CodigoParaExit(d.edt_CodigoPara);
    }
    d.AlteraRegistro(*q);
}

void TF_Categoria_Nota_Entrada_Detalhe::ExcluiDePara(int tipo)
{
    Query *q = QueryDePara(tipo);
    if (!q->active() || q->isEmpty())
        return;
    auto libera = qScopeGuard([this] { m_dePara.reset(); });
    // The list has no afterDelete handler, so writing the deletion is left to the dialog.
    DialogoDePara(tipo).ExcluiRegistro(*q, true, 0);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlNaturezaFrete", &TF_Categoria_Nota_Entrada_Detalhe::SqlNaturezaFrete},
               {"SqlNaturezasFrete", &TF_Categoria_Nota_Entrada_Detalhe::SqlNaturezasFrete},
               {"SqlBaseCredito", &TF_Categoria_Nota_Entrada_Detalhe::SqlBaseCredito},
               {"SqlSituacaoPisCofins", &TF_Categoria_Nota_Entrada_Detalhe::SqlSituacaoPisCofins},
               {"SqlAjustes", &TF_Categoria_Nota_Entrada_Detalhe::SqlAjustes},
               {"SqlFinalidade", &TF_Categoria_Nota_Entrada_Detalhe::SqlFinalidade},
               {"SqlAjusteDuplicado", &TF_Categoria_Nota_Entrada_Detalhe::SqlAjusteDuplicado},
               {"SqlBuscaEstado", &TF_Categoria_Nota_Entrada_Detalhe::SqlBuscaEstado},
               {"SqlBuscaHistoricoIcms", &TF_Categoria_Nota_Entrada_Detalhe::SqlBuscaHistoricoIcms},
               {"SqlEstados", &TF_Categoria_Nota_Entrada_Detalhe::SqlEstados},
               {"SqlBuscaEstadoLivre", &TF_Categoria_Nota_Entrada_Detalhe::SqlBuscaEstadoLivre},
               {"SqlUsuarios", &TF_Categoria_Nota_Entrada_Detalhe::SqlUsuarios},
               {"SqlBuscaUsuario", &TF_Categoria_Nota_Entrada_Detalhe::SqlBuscaUsuario},
               {"SqlDePara CFOP", [] { return TF_Categoria_Nota_Entrada_Detalhe::SqlDePara(0); }},
               {"SqlDePara CST ICMS", [] { return TF_Categoria_Nota_Entrada_Detalhe::SqlDePara(1); }},
               {"SqlDePara CST IPI", [] { return TF_Categoria_Nota_Entrada_Detalhe::SqlDePara(2); }},
               {"SqlDePara CST PIS/COFINS", [] { return TF_Categoria_Nota_Entrada_Detalhe::SqlDePara(3); }},
               {"kInsereLinha", [] { return gravacaoNaturezaFrete().insere; }},
               {"kAlteraLinha", [] { return gravacaoNaturezaFrete().altera; }},
               {"kExcluiLinha", [] { return gravacaoNaturezaFrete().exclui; }}, {"kInsereUsuario", kInsereUsuario},
               {"kExcluiUsuario", kExcluiUsuario});
