/*
 * Builds and drives the window that shows, creates and changes one payable title and its cost
 * shares. The title row belongs to the list window: FormShow adopts the list's query as MainTable,
 * and titulo(), campo() and editando() work on that shared row. Leaving a field runs its check or
 * rule, writes the result to the row and usually ends in Calcula_Valor_Liquido. Shares refer to a
 * stored title, so their buttons may save it through Gravar first and then reread shares and
 * totals with ReabreCustos. Control states come from successive passes in FormShow, where a later
 * pass overrides an earlier one.
 */
#include "U_Titulo_Pagar_Detalhe.h"

#include "C_PesquisaGlobal5.h"
#include "CustoTituloPagar.h"
#include "NotasTituloPagar.h"
#include "PermissaoDistribuicao.h"
#include "PrazoVencimento.h"
#include "TabelaRateio.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_GerarParcelasContasPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe_Anexos.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "ValoresTituloPagar.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <utility>

using namespace platform::controls;
using platform::Currency;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
using namespace platform::ui::layout;

// The first window constructed claims this pointer and clears it again in its destructor; a
// further window leaves it alone.
TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe = nullptr;

namespace {

// The left joins keep a share that has no cost object or no history, while the inner join lists a
// share only when its empenho row exists. The descriptions carry the code in front, so object 12
// named Energia reads "(12) Energia"; without an object the description is null.
constexpr platform::TextConstant kCustoTituloPagar = uR"SQL(SELECT /*PRG #4044*/ c.id_custo_titulo_pagar,
       c.sequencial_titulo_pagar, c.codigo_empenho, c.codigo_objeto_custo, c.valor, c.origem, c.observacao,
       c.id_historico,
       CASE WHEN o.codigo_objeto_custo IS NOT NULL
            THEN '(' || trim(CAST(o.codigo_objeto_custo AS text)) || ') ' || trim(o.descricao) END AS descricao_objeto_custo,
       '(' || trim(CAST(e.codigo_empenho AS text)) || ') ' || trim(e.descricao) AS descricao_empenho,
       h.codigo_historico, h.descricao AS descricao_historico
  FROM zorva_fin.custo_titulo_pagar c
  JOIN zorva_ger.empenho e ON e.codigo_empenho = c.codigo_empenho
  LEFT JOIN zorva_ger.objeto_custo o ON o.codigo_objeto_custo = c.codigo_objeto_custo
  LEFT JOIN zorva_fis.historico h ON h.id_historico = c.id_historico
 WHERE c.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
 ORDER BY c.codigo_objeto_custo)SQL";
// An aggregate without GROUP BY yields one row even over nothing, so the HAVING clause is what
// makes a title without shares return no row, which ReabreCustos tests with isEmpty. The title's
// value repeats on each joined share, hence max: a title of 1000 with shares of 300 and 200 gives
// 500 distributed and 500 left.
constexpr platform::TextConstant kTotalCusto = uR"SQL(SELECT /*PRG #4044*/ sum(c.valor) AS valor_distribuido,
       max(t.valor) - sum(c.valor) AS a_distribuir
  FROM zorva_fin.custo_titulo_pagar c
  JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = c.sequencial_titulo_pagar
 WHERE c.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR
HAVING count(*) > 0)SQL";

// The parameters bear the field names of the share query, which is how a row's values reach them.
// A null amount is stored as 0, and the cast gives the parameter a type even when it is null. The
// key has already been drawn in Q_Custo_Titulo_PagarAfterInsert.
constexpr platform::TextConstant kInsereCusto = uR"SQL(INSERT INTO /*PRG #4044*/ zorva_fin.custo_titulo_pagar
  (sequencial_titulo_pagar, codigo_objeto_custo, codigo_empenho, valor, id_custo_titulo_pagar, observacao, id_historico)
VALUES (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO, coalesce(CAST(:VALOR AS numeric), 0),
        :ID_CUSTO_TITULO_PAGAR, :OBSERVACAO, :ID_HISTORICO))SQL";
constexpr platform::TextConstant kAlteraCusto = uR"SQL(UPDATE /*PRG #4044*/ zorva_fin.custo_titulo_pagar
   SET sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR,
       codigo_objeto_custo = :CODIGO_OBJETO_CUSTO,
       codigo_empenho = :CODIGO_EMPENHO,
       valor = coalesce(CAST(:VALOR AS numeric), 0),
       observacao = :OBSERVACAO,
       id_historico = :ID_HISTORICO
 WHERE id_custo_titulo_pagar = :ID_CUSTO_TITULO_PAGAR)SQL";
constexpr platform::TextConstant kExcluiCusto = uR"SQL(DELETE /*PRG #4044*/ FROM zorva_fin.custo_titulo_pagar
 WHERE id_custo_titulo_pagar = :OLD_ID_CUSTO_TITULO_PAGAR)SQL";

// Lookups: the values of the row go in bound.
constexpr platform::TextConstant kPesquisaEmpresa = uR"SQL(SELECT /*PRG #4043*/ e.codigo_empresa AS "Código Empresa",
       e.razao_social AS "Razão Social"
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa IN (SELECT p.codigo_empresa FROM zorva.empresas_permitidas p))SQL";
// Offers the species linked to the connected database user. The user name of the session is put in
// upper case and trimmed but u.usuario is compared as stored, so a link takes effect only when the
// table holds the name in upper case.
constexpr platform::TextConstant kPesquisaEspecie = uR"SQL(SELECT /*PRG #4043*/ e.descricao AS "Descrição",
       e.codigo_especie AS "Código"
  FROM zorva_fin.especie_titulo e
 WHERE e.sequencial_especie_titulo IN (SELECT u.id_especie_titulo FROM zorva_fin.especie_titulo_usuario u
                                        WHERE u.usuario = upper(trim(CAST(session_user AS text)))))SQL";
// The inner join leaves out a supplier without an entity. The exit check kFornecedor uses a left
// join, so such a supplier is not offered here but is still found when its code is typed.
constexpr platform::TextConstant kPesquisaFornecedor = uR"SQL(SELECT /*PRG #4043*/ f.razao_social AS "Nome",
       f.codigo_fornecedor AS "Código", f.cgc AS "CNPJ", f.nome_fantasia AS "Nome Fantasia"
  FROM zorva_mat.fornecedor f
  JOIN zorva_ven.entidade v ON v.id_entidade = f.id_entidade
 WHERE f.situacao = 'A')SQL";
// A contract that names no supplier is offered whatever supplier the title has. When the title has
// no supplier yet the parameter is null, the comparison is not true for any row, and these
// contracts without a supplier are the ones left. kContratoDoFornecedor repeats the conditions and
// has to change with them.
constexpr platform::TextConstant kPesquisaContrato = uR"SQL(SELECT /*PRG #4043*/ c.numero_contrato AS "Número",
       c.id_contrato AS "Contrato", t.descricao AS "Tipo"
  FROM zorva_fin.contrato c
  JOIN zorva_fin.tipo_contrato t ON t.codigo_tipo_contrato = c.codigo_tipo_contrato
 WHERE t.tipo IN ('FO', 'DP', 'CG')
   AND (c.codigo_fornecedor IS NULL OR c.codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric)))SQL";
// The company is reached through grade and course, so the enrolments listed belong to courses of
// the title's company and a title without a company lists none. An enrolment whose student row is
// missing is still listed, with an empty name.
constexpr platform::TextConstant kPesquisaMatricula = uR"SQL(SELECT /*PRG #4043*/ p.nome AS "Aluno",
       m.id_matricula AS "Matrícula", s.descricao AS "Série"
  FROM zorva_acad.matricula m
  JOIN zorva_acad.serie s ON s.id_serie = m.id_serie
  JOIN zorva_acad.curso c ON c.id_curso = s.id_curso
  LEFT JOIN zorva_acad.pessoa p ON p.id_pessoa = m.id_pessoa_aluno
 WHERE c.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";
constexpr platform::TextConstant kPesquisaBanco = uR"SQL(SELECT /*PRG #4043*/ b.nome AS "Nome",
       b.codigo_banco AS "Banco"
  FROM zorva_fin.banco b)SQL";
constexpr platform::TextConstant kPesquisaMoeda = uR"SQL(SELECT /*PRG #4043*/ i.descricao AS "Descrição",
       i.codigo_indice AS "Moeda"
  FROM zorva_fin.indice i)SQL";
// The favoured holders of the supplier entity's accounts.
constexpr platform::TextConstant kPesquisaFavorecido = uR"SQL(SELECT /*PRG #4043*/ fav.razao_social AS "Favorecido",
       fav.codigo_fornecedor AS "Código", cce.codigo_banco AS "Banco", cce.agencia AS "Agência", cce.conta AS "Conta"
  FROM zorva_fin.conta_corrente_entidade cce
  JOIN zorva_mat.fornecedor f ON f.id_entidade = cce.id_entidade
  JOIN zorva_mat.fornecedor fav ON fav.id_entidade = cce.id_entidade_favorecido
 WHERE f.codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric)
   AND coalesce(cce.ativa, 1) = 1)SQL";

// Exit checks.
constexpr platform::TextConstant kNomeEmpresa = uR"SQL(SELECT /*PRG #4043*/ e.razao_social
  FROM zorva_fis.empresa e
 WHERE e.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric))SQL";
// One code can belong to several species rows. The ordering makes the choice repeatable: with rows
// 7 and 12 linked to the user under the same code, row 7 is taken. No row means that the code is
// unknown or is not open to this user, and DBEdit15Exit treats both alike.
constexpr platform::TextConstant kEspecieDoUsuario =
    uR"SQL(SELECT /*PRG #4043*/ e.sequencial_especie_titulo, e.descricao
  FROM zorva_fin.especie_titulo e
  JOIN zorva_fin.especie_titulo_usuario u ON u.id_especie_titulo = e.sequencial_especie_titulo
 WHERE e.codigo_especie = :CODIGO_ESPECIE
   AND u.usuario = upper(trim(CAST(session_user AS text)))
 ORDER BY e.sequencial_especie_titulo
 LIMIT 1)SQL";
// razao_social has to stay the first column, because the returns branch of FormShow reads this
// statement as a single value to get the name. A missing entity also yields entidade_ativa 0, so
// id_entidade is returned with it to tell "no entity" from "inactive entity". A supplier without a
// registration status counts as 'L'.
constexpr platform::TextConstant kFornecedor = uR"SQL(SELECT /*PRG #4043*/ f.razao_social, f.cgc, f.tipo_pessoa,
       coalesce(v.ativa, 0) AS entidade_ativa, f.id_entidade, coalesce(s.situacao, 'L') AS situacao_cadastro
  FROM zorva_mat.fornecedor f
  LEFT JOIN zorva_ven.entidade v ON v.id_entidade = f.id_entidade
  LEFT JOIN zorva_mat.situacao_fornecedor s ON s.codigo_situacao_fornecedor = f.codigo_situacao_fornecedor
 WHERE f.codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric)
   AND f.situacao = 'A')SQL";
// Uses the same type and supplier conditions as the lookup, so a typed contract passes exactly
// when kPesquisaContrato would offer it. A count of 0 is the refusal.
constexpr platform::TextConstant kContratoDoFornecedor = uR"SQL(SELECT /*PRG #4043*/ count(*)
  FROM zorva_fin.contrato c
  JOIN zorva_fin.tipo_contrato t ON t.codigo_tipo_contrato = c.codigo_tipo_contrato
 WHERE c.id_contrato = CAST(:ID_CONTRATO AS numeric)
   AND t.tipo IN ('FO', 'DP', 'CG')
   AND (c.codigo_fornecedor IS NULL OR c.codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric)))SQL";
constexpr platform::TextConstant kNomeBanco = uR"SQL(SELECT /*PRG #4043*/ b.nome
  FROM zorva_fin.banco b
 WHERE b.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";
// Each account value falls back on its own to the favoured supplier's registration when the
// account row leaves it null, and an account with a null ativa counts as active.
// DBEdit_FavorecidoExit copies most columns by name into the title, so these aliases must equal
// the title's field names.
constexpr platform::TextConstant kFavorecido = uR"SQL(SELECT /*PRG #4043*/ fav.razao_social AS razao_favorecido,
       coalesce(cce.cgc, fav.cgc) AS cgc_favorecido,
       coalesce(cce.tipo_pessoa, fav.tipo_pessoa) AS tipo_pessoa_favorecido_cce,
       coalesce(cce.codigo_banco, fav.codigo_banco) AS codigo_banco_favorecido_cce,
       coalesce(cce.agencia, fav.codigo_agencia) AS agencia_favorecido_cce,
       coalesce(cce.digito_agencia, fav.digito_agencia) AS digito_agencia_cce,
       coalesce(cce.conta, fav.conta_corrente) AS conta_favorecido_cce,
       coalesce(cce.digito_conta, fav.digito_conta_corrente) AS digito_conta_favorecido_cce,
       (SELECT b.nome FROM zorva_fin.banco b
         WHERE b.codigo_banco = coalesce(cce.codigo_banco, fav.codigo_banco)) AS nome_banco
  FROM zorva_fin.conta_corrente_entidade cce
  JOIN zorva_mat.fornecedor f ON f.id_entidade = cce.id_entidade
  JOIN zorva_mat.fornecedor fav ON fav.id_entidade = cce.id_entidade_favorecido
 WHERE f.codigo_fornecedor = CAST(:CODIGO_FORNECEDOR AS numeric)
   AND fav.codigo_fornecedor = CAST(:CODIGO_FAVORECIDO AS numeric)
   AND coalesce(cce.ativa, 1) = 1
 ORDER BY cce.id_entidade_favorecido
 LIMIT 1)SQL";
// A user without a row here gives a null, and AplicaLocalCobranca then leaves the title's local
// company as it is.
constexpr platform::TextConstant kLocalCobranca = uR"SQL(SELECT /*PRG #4043*/ p.codigo_empresa_local
  FROM zorva_fin.parametro_local_cobranca p
 WHERE p.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)
   AND upper(trim(p.usuario)) = upper(trim(CAST(session_user AS text))))SQL";
constexpr platform::TextConstant kPedidoCheque = uR"SQL(SELECT /*PRG #4043*/ coalesce(t.pedido_cheque, 0)
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
// The stored title as the list reads it, for the refresh after an occurrence: every stored column,
// the species' code and the updated value at the server's day as both net and updated value.
constexpr platform::TextConstant kTituloGravado = uR"SQL(SELECT /*PRG #4043*/ t.*, e.codigo_especie,
       zorva_fin.pkg_titulo_pagar__valor_atualizado(t.sequencial_titulo_pagar, CAST(current_date AS timestamp))
         AS valor_liquido,
       zorva_fin.pkg_titulo_pagar__valor_atualizado(t.sequencial_titulo_pagar, CAST(current_date AS timestamp))
         AS valor_atualizado
  FROM zorva_fin.titulo_pagar t
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";
// The result is null both when the user has no employee row and when the flag was left empty.
// AplicaRegrasDeEdicao treats a null as no answer and does not touch the share buttons.
constexpr platform::TextConstant kAlteraDistribuicao = uR"SQL(SELECT /*PRG #4043*/ f.alterar_distribuicao
  FROM zorva_rh.funcionario f
 WHERE upper(trim(f.username)) = upper(trim(CAST(session_user AS text))))SQL";

// Pairs each statement above with its own name for the registry. A statement that is added,
// renamed or removed has to be followed here.
ZORVA_SQL_UNIT({"kInsereCusto", kInsereCusto}, {"kAlteraCusto", kAlteraCusto}, {"kExcluiCusto", kExcluiCusto},
               {"kCustoTituloPagar", kCustoTituloPagar}, {"kTotalCusto", kTotalCusto},
               {"kPesquisaEmpresa", kPesquisaEmpresa}, {"kPesquisaEspecie", kPesquisaEspecie},
               {"kPesquisaFornecedor", kPesquisaFornecedor}, {"kPesquisaContrato", kPesquisaContrato},
               {"kPesquisaMatricula", kPesquisaMatricula}, {"kPesquisaBanco", kPesquisaBanco},
               {"kPesquisaMoeda", kPesquisaMoeda}, {"kPesquisaFavorecido", kPesquisaFavorecido},
               {"kNomeEmpresa", kNomeEmpresa}, {"kEspecieDoUsuario", kEspecieDoUsuario}, {"kFornecedor", kFornecedor},
               {"kContratoDoFornecedor", kContratoDoFornecedor}, {"kNomeBanco", kNomeBanco},
               {"kFavorecido", kFavorecido}, {"kLocalCobranca", kLocalCobranca}, {"kPedidoCheque", kPedidoCheque},
               {"kAlteraDistribuicao", kAlteraDistribuicao}, {"kTituloGravado", kTituloGravado});

// A blank field becomes a null parameter and not an empty text, which a cast to numeric would
// reject. Anything else goes as trimmed text, so " 45 " is bound as "45" and the statement's cast
// makes the number.
QVariant numero(const Field &f)
{
    return f.isBlank() ? QVariant() : QVariant(f.asString().trimmed());
}

// The origin codes in the order of the options, without "C" when the academic option is off.
QStringList codigosDasOrigens()
{
    // The position in this list is the position of the option button, so the order must equal the
    // one FormCreate gives the radio group. With the academic option "O" stands at 6 and "L" at 7;
    // without it they move to 5 and 6, the positions OpcoesOrigem counts on.
    QStringList codigos{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("D"),
                        QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("O"), QStringLiteral("L")};
    if (LeConfiguracao(QStringLiteral("utiliza_academico")).toInt() != 1)
        codigos.removeAll(QStringLiteral("C"));
    return codigos;
}

} // namespace

// ---- statements -------------------------------------------------------------------------------

QString TF_Titulo_Pagar_Detalhe::SqlCustoTituloPagar()
{
    return kCustoTituloPagar;
}

QString TF_Titulo_Pagar_Detalhe::SqlTotalCusto()
{
    return kTotalCusto;
}

// 0 gives the insert and 1 the update; any other value, not just 2, gives the delete.
QString TF_Titulo_Pagar_Detalhe::SqlGravaCusto(int Acao)
{
    return Acao == 0 ? QString(kInsereCusto) : Acao == 1 ? QString(kAlteraCusto) : QString(kExcluiCusto);
}

// ---- construction -----------------------------------------------------------------------------

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Titulo_Pagar_Detalhe"))
{
    if (!F_Titulo_Pagar_Detalhe)
        F_Titulo_Pagar_Detalhe = this;
    setCaption(QStringLiteral("Título Pagar Detalhe"));
    auto *dono = qobject_cast<TF_Titulo_Pagar *>(AOwner);
    // The window's own owner comes first, then the global list window. Without either the source
    // is null, which is why the memos further down are bound under a check.
    DataSource *ds = dono ? dono->DS_TituloPagar : (F_Titulo_Pagar ? F_Titulo_Pagar->DS_TituloPagar : nullptr);

    // Creates a query and its data source as children of the window, so Qt releases them with it.
    // mid(2) drops the leading "Q_" of the name: "Q_Total_Custo" gets the source "DS_Total_Custo".
    // A name without a two-character prefix would lose its first letters.
    auto consulta = [this](Query *&q, DataSource *&d, const char *nome, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        d = new DataSource(this);
        d->setObjectName(QStringLiteral("DS_") + QString::fromLatin1(nome).mid(2));
        d->setDataSet(q);
    };
    consulta(Q_Custo_Titulo_Pagar, DS_Custo_Titulo_Pagar, "Q_Custo_Titulo_Pagar", kCustoTituloPagar);
    // Posting a share puts it in the cache; it reaches the table when the updates are applied,
    // through the insert, modify and delete statements of the update object.
    Q_Custo_Titulo_Pagar->setCachedUpdates(true);
    Upd_Custo_Titulo_Pagar = new platform::db::UpdateSQL(this);
    Upd_Custo_Titulo_Pagar->setObjectName(QStringLiteral("Upd_Custo_Titulo_Pagar"));
    Upd_Custo_Titulo_Pagar->insertSql = QStringList{SqlGravaCusto(0)};
    Upd_Custo_Titulo_Pagar->modifySql = QStringList{SqlGravaCusto(1)};
    Upd_Custo_Titulo_Pagar->deleteSql = QStringList{SqlGravaCusto(2)};
    Q_Custo_Titulo_Pagar->setUpdateObject(Upd_Custo_Titulo_Pagar);
    // The rules hang on the dataset and not on the buttons, so they also hold for rows that the
    // share dialog adds or changes, as it is handed this same query.
    Q_Custo_Titulo_Pagar->afterInsert = [this](platform::db::Dataset &d) { Q_Custo_Titulo_PagarAfterInsert(d); };
    Q_Custo_Titulo_Pagar->beforePost = [this](platform::db::Dataset &d) { Q_Custo_Titulo_PagarBeforePost(d); };
    Q_Custo_Titulo_Pagar->afterPost = [this](platform::db::Dataset &d) { Q_Custo_Titulo_PagarAfterPost(d); };
    Q_Custo_Titulo_Pagar->beforeDelete = [this](platform::db::Dataset &d) { Q_Custo_Titulo_PagarBeforeDelete(d); };
    Q_Custo_Titulo_Pagar->afterScroll = [this](platform::db::Dataset &d) { Q_Custo_Titulo_PagarAfterScroll(d); };
    consulta(Q_Total_Custo, DS_Total_Custo, "Q_Total_Custo", kTotalCusto);
    // Set on opening because ReabreCustos closes and reopens the query again and again, and each
    // opening has to end with the amount formatted.
    Q_Custo_Titulo_Pagar->afterOpen = [](platform::db::Dataset &d) {
        if (Field *f = d.findField(QStringLiteral("VALOR")))
            f->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };

    b_parcela = new SpeedButton(QStringLiteral("G&erar Parcelas"), ToolBar1, QStringLiteral("b_parcela"),
                                QStringLiteral("Gera as parcelas do Título"));
    b_parcela->setGlyph(QStyle::SP_FileDialogDetailedView);
    ToolBar1->addSeparator(QStringLiteral("ToolSeparator_Parcela"), true);
    ToolBar1->addItem(b_parcela);
    {
        // Its caption is longer than the base's buttons': the button takes the caption's width.
        QFont negrito = b_parcela->font();
        // The width is measured in bold with 16 pixels to spare, and qMax keeps the button at
        // least as wide as the other buttons of the bar.
        negrito.setBold(true);
        b_parcela->setFixedWidth(qMax(ToolBar1->buttonSize().width(),
                                      QFontMetrics(negrito).horizontalAdvance(QStringLiteral("Gerar Parcelas")) + 16));
    }

    auto liga = [ds](const char *campo) { return construcao_detalhe::Liga(ds, campo); };
    auto nome = [ds](DBText *&t, const char *objeto, const char *campo) {
        return construcao_detalhe::Nome(t, objeto, ds, campo);
    };
    // Holds liga by reference, like data below, so these helpers may be used only while the
    // constructor runs and must not be stored in a handler.
    auto edita = [&liga](DBEdit *&e, const char *objeto, const char *campo, int largura) {
        return make(e, QString::fromLatin1(objeto), liga(campo), fixedWidth(largura));
    };
    auto data = [&liga](DBDateEdit *&e, const char *objeto, const char *campo) {
        return make(e, QString::fromLatin1(objeto), liga(campo), fixedWidth(100));
    };
    constexpr int L = 80;  // caption column of the header
    constexpr int D = 132; // caption column of the document

    // The member pointers of the header controls and of PageControl1 are set while this statement
    // runs. Whatever uses them, such as the tabs, the rules and the handlers, therefore has to
    // come after it.
    Column{margins(6, 6, 6, 6), spacing(4),
           panel(make(Panel_Cabecalho, "Panel_Cabecalho"),
                 Row{noMargins(),
                     Column{noMargins(), spacing(3),
                            Row{construcao_detalhe::Rotulo("Label_Chave", "Chave", L),
                                edita(DBEdit1, "DBEdit1", "SEQUENCIAL_TITULO_PAGAR", 90), space(12),
                                make(Label_Emissao, "Label_Emissao", text(QStringLiteral("Emissão"))),
                                make(DBText_Emissao, "DBText_Emissao", liga("DATA_EMISSAO")), stretch()},
                            Row{construcao_detalhe::Rotulo("Label_Local", "Local", L),
                                edita(DBEdit19, "DBEdit19", "CODIGO_EMPRESA_LOCAL", 60),
                                construcao_detalhe::Busca(b_Local, "b_Local"),
                                nome(DBText_Local, "DBText_Local", "RAZAO_SOCIAL_LOCAL")},
                            Row{construcao_detalhe::Rotulo("Label_Empresa", "Empresa", L),
                                edita(DBEdit20, "DBEdit20", "CODIGO_EMPRESA", 60),
                                construcao_detalhe::Busca(b_Empresa, "b_Empresa"),
                                nome(DBText_Empresa, "DBText_Empresa", "RAZAO_SOCIAL_EMPRESA")},
                            Row{construcao_detalhe::Rotulo("Label_Especie", "Espécie", L),
                                edita(DBEdit15, "DBEdit15", "CODIGO_ESPECIE", 60),
                                construcao_detalhe::Busca(b_Especie, "b_Especie"),
                                nome(DBText_Especie, "DBText_Especie", "DESCRICAO_ESPECIE_TITULO")},
                            Row{construcao_detalhe::Rotulo("Label_Numero", "Número", L),
                                edita(DBEdit3, "DBEdit3", "NUMERO_TITULO", 160), space(12),
                                make(Label_Contrato, "Label_Contrato", text(QStringLiteral("Contrato"))),
                                edita(DBEdit_Contrato, "DBEdit_Contrato", "ID_CONTRATO", 80),
                                construcao_detalhe::Busca(b_Contrato, "b_Contrato"), space(12),
                                make(Label_Documento, "Label_Documento", text(QStringLiteral("Documento"))),
                                edita(DBEdit_Documento, "DBEdit_Documento", "DOCUMENTO", 90),
                                construcao_detalhe::Busca(b_Documento, "b_Documento"), stretch()},
                            Row{construcao_detalhe::Rotulo("Label_Fornecedor", "Fornecedor", L),
                                edita(DBEdit2, "DBEdit2", "CODIGO_FORNECEDOR", 80),
                                construcao_detalhe::Busca(b_Fornecedor, "b_Fornecedor"),
                                nome(DBText_Fornecedor, "DBText_Fornecedor", "RAZAO_SOCIAL_FORNECEDOR")},
                            Row{construcao_detalhe::Rotulo("Label_CNPJ", "CNPJ", L),
                                nome(DBText_CNPJ, "DBText_CNPJ", "CGC_FORNECEDOR")}},
                     space(8),
                     make(RG_Origem, "RG_Origem", title(QStringLiteral("Origem")), liga("ORIGEM"), fixedWidth(330))}),
           grow(make(PageControl1, "PageControl1"))}
        .attachTo(ClientArea);

    // The order of the calls is the order of the tabs on screen. The rest of the class finds a
    // main tab by its widget or through indexOf and not by a fixed number, so the tabs can be
    // reordered here without touching other code.
    auto aba = [this](QWidget *&w, const char *nome, const char *titulo) {
        w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(nome));
        PageControl1->addTab(w, QString::fromUtf8(titulo));
    };
    aba(TabDocumento, "TabDocumento", "Documento");
    aba(TabDistribuicao, "TabDistribuicao", "Distribuição Financeira");
    aba(TabFavorecido, "TabFavorecido", "Favorecido");
    aba(TabModalidade, "TabModalidade", "Modalidade Pagamento");
    aba(TabHistoricoPagamento, "TabHistoricoPagamento", "Histórico Pagamento");
    aba(TabOcorrencias, "TabOcorrencias", "Ocorrências");
    aba(TabAnexos, "TabAnexos", "Anexos");
    aba(TabNotaEntrada, "TabNotaEntrada", "Nota Entrada");
    aba(TabCancelamentoPagFor, "TabCancelamentoPagFor", "Histórico Cancelamento PagFor");
    aba(TabConversao, "TabConversao", "Conversão");
    aba(TabTitulosAdiantamento, "TabTitulosAdiantamento", "Títulos de Adiantamento");
    aba(TabCancelamentoBaixa, "TabCancelamentoBaixa", "Hist. Cancelamento Baixa");
    aba(TabHistoricoAprovacao, "TabHistoricoAprovacao", "Histórico Aprovação");
    PageControl1->setUsesScrollButtons(true);

    // "Documento".
    auto valor = [&edita](DBEdit *&e, const char *objeto, const char *campo) { return edita(e, objeto, campo, 100); };
    Column{
        margins(6, 6, 6, 6), spacing(3),
        Row{noMargins(),
            Column{noMargins(), spacing(3),
                   Row{make(Label_DataEmissao, "Label_DataEmissao", text(QStringLiteral("Emissão")), fixedWidth(D)),
                       data(DBDateEdit1, "DBDateEdit1", "DATA_EMISSAO"), stretch()},
                   Row{construcao_detalhe::Rotulo("Label_VenctoOriginal", "Vencimento Original", D),
                       data(DBDateEdit2, "DBDateEdit2", "DATA_VENCIMENTO_ORIGINAL"), stretch()},
                   Row{construcao_detalhe::Rotulo("Label_Vencimento", "Vencimento", D),
                       data(DBDateEdit3, "DBDateEdit3", "DATA_VENCIMENTO"), stretch()},
                   Row{construcao_detalhe::Rotulo("Label_Moeda", "Moeda", D),
                       edita(DBEdit_Moeda, "DBEdit_Moeda", "CODIGO_INDICE", 50),
                       construcao_detalhe::Busca(b_Moeda, "b_Moeda"),
                       nome(DBText_Moeda, "DBText_Moeda", "DESCRICAO_INDICE")},
                   Row{construcao_detalhe::Rotulo("Label_Valor", "Valor", D), valor(DBEdit7, "DBEdit7", "VALOR"),
                       stretch()},
                   Row{construcao_detalhe::Rotulo("Label_Multa", "Multa", D),
                       edita(DBEdit_JurosMulta, "DBEdit_JurosMulta", "JUROS_MULTA", 60),
                       construcao_detalhe::Rotulo("Label_MultaPerc", "%"), valor(DBEdit_Multa, "DBEdit_Multa", "MULTA"),
                       stretch()},
                   Row{construcao_detalhe::Rotulo("Label_Mora", "Mora Diária", D),
                       edita(DBEdit_JurosMora, "DBEdit_JurosMora", "JUROS_MORA", 60),
                       construcao_detalhe::Rotulo("Label_MoraPerc", "%"),
                       valor(DBEdit_MoraDiaria, "DBEdit_MoraDiaria", "MORA_DIARIA"), stretch()},
                   Row{construcao_detalhe::Rotulo("Label_ValorJuros", "Valor Juros", D),
                       valor(DBEdit_ValorJuros, "DBEdit_ValorJuros", "VALOR_JUROS"), stretch()},
                   Row{construcao_detalhe::Rotulo("Label_TaxaBoleto", "Taxa de Boleto", D),
                       valor(DBEdit_TaxaBoleto, "DBEdit_TaxaBoleto", "TAXA_BOLETO"), stretch()},
                   stretch()},
            space(12),
            Column{
                noMargins(), spacing(3),
                Row{construcao_detalhe::Rotulo("Label_Desconto", "Desconto", D),
                    valor(DBEdit_Desconto, "DBEdit_Desconto", "DESCONTO"),
                    make(DBComboBox_TipoDesconto, "DBComboBox_TipoDesconto", liga("DESC_TIPO_DESCONTO"),
                         fixedWidth(50)),
                    construcao_detalhe::Rotulo("Label_Ate", "Até"), data(DBDateEdit4, "DBDateEdit4", "DATA_DESCONTO"),
                    stretch()},
                Row{construcao_detalhe::Rotulo("Label_DescontoDiario", "Desconto Diário", D),
                    valor(DBEdit_DescontoDiario, "DBEdit_DescontoDiario", "DESCONTO_DIARIO"),
                    construcao_detalhe::Rotulo("Label_AteVencimento", "Até Vencimento"), stretch()},
                Row{construcao_detalhe::Rotulo("Label_Banco", "Banco Portador", D),
                    edita(DBEdit_Banco, "DBEdit_Banco", "CODIGO_BANCO", 50),
                    construcao_detalhe::Busca(b_Banco, "b_Banco"), nome(DBText_Banco, "DBText_Banco", "NOME_BANCO")},
                Row{construcao_detalhe::Rotulo("Label_NumeroBanco", "Nº Título Banco", D),
                    edita(DBEdit_NumeroTituloBanco, "DBEdit_NumeroTituloBanco", "NUMERO_TITULO_BANCO", 160), stretch()},
                Row{construcao_detalhe::Rotulo("Label_Despesas", "Despesas", D),
                    valor(DBEdit_Despesas, "DBEdit_Despesas", "DESPESAS"), stretch()},
                Row{construcao_detalhe::Rotulo("Label_Abatimento", "Abatimento", D),
                    make(DBText_Abatimento, "DBText_Abatimento", liga("ABATIMENTO"), fixedWidth(100)), stretch()},
                Row{construcao_detalhe::Rotulo("Label_ValorAtualizado", "Valor Atualizado", D),
                    make(DBText_ValorAtualizado, "DBText_ValorAtualizado", liga("VALOR_ATUALIZADO"), fixedWidth(100)),
                    construcao_detalhe::Rotulo("Label_ValorLiquido", "Valor Líquido"),
                    make(DBText_ValorLiquido, "DBText_ValorLiquido", liga("VALOR_LIQUIDO"), fixedWidth(100)),
                    stretch()},
                Row{make(Label_CotacaoDia, "Label_CotacaoDia", text(QStringLiteral("Cotação Dia")), fixedWidth(D)),
                    nome(DBText_CotacaoDia, "DBText_CotacaoDia", "COTACAO_DIA")},
                panel(
                    make(Panel_FechamentoCambio, "Panel_FechamentoCambio", title(QStringLiteral("Fechamento Câmbio"))),
                    Row{construcao_detalhe::Rotulo("Label_DataFechamento", "Data"),
                        data(DBDateEdit5, "DBDateEdit5", "DATA_FECHAMENTO_CAMBIO"), space(8),
                        construcao_detalhe::Rotulo("Label_ValorFechamento", "Valor"),
                        valor(DBEdit_ValorFechamento, "DBEdit_ValorFechamento", "VALOR_FECHAMENTO_CAMBIO"), stretch()}),
                stretch()},
            space(12),
            panel(
                make(GroupBox_Usuarios, "GroupBox_Usuarios", title(QStringLiteral("Usuários"))),
                Column{
                    spacing(2),
                    Row{construcao_detalhe::Rotulo("Label_Criacao", "Criação", 110),
                        make(DBText_UsuarioCriacao, "DBText_UsuarioCriacao", liga("USUARIO_CRIACAO"), fixedWidth(150))},
                    Row{space(110),
                        make(DBText_DataCriacao, "DBText_DataCriacao", liga("DATA_CRIACAO"), fixedWidth(150))},
                    Row{construcao_detalhe::Rotulo("Label_Visto", "Visto", 110),
                        make(DBText_UsuarioVisto, "DBText_UsuarioVisto", liga("USUARIO_VISTO"), fixedWidth(150))},
                    Row{space(110), make(DBText_DataVisto, "DBText_DataVisto", liga("DATA_VISTO"), fixedWidth(150))},
                    Row{construcao_detalhe::Rotulo("Label_Aprovacao", "Aprovação", 110),
                        make(DBText_UsuarioAprovacao, "DBText_UsuarioAprovacao", liga("USUARIO_APROVACAO"),
                             fixedWidth(150))},
                    Row{space(110),
                        make(DBText_DataAprovacao, "DBText_DataAprovacao", liga("DATA_APROVACAO"), fixedWidth(150))},
                    Row{construcao_detalhe::Rotulo("Label_Redirecionamento", "Redirecionamento", 110),
                        make(DBText_UsuarioRedirecionamento, "DBText_UsuarioRedirecionamento",
                             liga("USUARIO_REDIRECIONAMENTO"), fixedWidth(150))},
                    Row{space(110), make(DBText_DataRedirecionamento, "DBText_DataRedirecionamento",
                                         liga("DATA_HORA_REDIRECIONAMENTO"), fixedWidth(150))},
                    stretch()})},
        grow(make(PageControl2, "PageControl2"))}
        .attachTo(TabDocumento);
    DBMemo1 = new DBMemo(PageControl2);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMaxLength(1024);
    DBMemo2 = new DBMemo(PageControl2);
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    DBMemo2->setMaxLength(40);
    if (ds) {
        DBMemo1->bind(ds, QStringLiteral("OBSERVACAO"));
        DBMemo2->bind(ds, QStringLiteral("OBSERVACAO_PAGFOR"));
    }
    PageControl2->addTab(DBMemo1, QStringLiteral("Observação"));
    PageControl2->addTab(DBMemo2, QStringLiteral("Observação Pagamento Eletrônico"));
    PageControl2->setMinimumHeight(90);
    // What is shown and what is stored are the same sign. ValorLiquidoHoje compares the stored one
    // with "%" to tell a percentage from an amount, so the values may not change on their own.
    DBComboBox_TipoDesconto->setItems({QStringLiteral("%"), QStringLiteral("$")});
    DBComboBox_TipoDesconto->setValues({QStringLiteral("%"), QStringLiteral("$")});

    // "Distribuição Financeira".
    auto total = [](DBText *&t, const char *objeto, DataSource *fonte, const char *campo) {
        // Takes its data source as an argument because these labels read the totals query, while
        // the helpers above are tied to the title row.
        return make(
            t, QString::fromLatin1(objeto), [fonte, campo](DBText *w) { w->bind(fonte, QString::fromLatin1(campo)); },
            bold(), fixedWidth(110));
    };
    // The grid is read-only: shares change through the three buttons beside it, which ask
    // PermiteAlterarDistribuicao first and save the title when needed.
    Column{margins(6, 6, 6, 6), spacing(4),
           panel(make(Panel_Tabela, "Panel_Tabela"),
                 Row{noMargins(), construcao_detalhe::Rotulo("Label_TabelaRateio", "Tabela"),
                     make(Edit_Tabela, "Edit_Tabela", fixedWidth(70)), construcao_detalhe::Busca(b_Tabela, "b_Tabela"),
                     make(Label_Tabela, "Label_Tabela", fixedWidth(300)),
                     make(b_AplicaTabela, "b_AplicaTabela", text(QStringLiteral("Aplicar")), textOnly()), stretch()}),
           Row{noMargins(), grow(make(DBGrid2, "DBGrid2", dataSource(DS_Custo_Titulo_Pagar), readOnly())),
               Column{noMargins(),
                      make(b_adiciona, "b_adiciona", text(QStringLiteral("A&diciona")),
                           glyph(QStyle::SP_FileDialogNewFolder)),
                      make(b_modifica, "b_modifica", text(QStringLiteral("M&odifica")),
                           glyph(QStyle::SP_FileDialogDetailedView)),
                      make(b_exclui, "b_exclui", text(QStringLiteral("E&xclui")), glyph(QStyle::SP_TrashIcon)),
                      stretch()}},
           Row{noMargins(), construcao_detalhe::Rotulo("Label_ValorTitulo", "Valor Título"),
               make(DBText_ValorTitulo, "DBText_ValorTitulo", liga("VALOR"), bold(), fixedWidth(110)), space(16),
               construcao_detalhe::Rotulo("Label_Distribuido", "Distribuído"),
               total(DBText_Distribuido, "DBText_Distribuido", DS_Total_Custo, "VALOR_DISTRIBUIDO"), space(16),
               construcao_detalhe::Rotulo("Label_ADistribuir", "A Distribuir"),
               total(DBText12, "DBText12", DS_Total_Custo, "A_DISTRIBUIR"), stretch()}}
        .attachTo(TabDistribuicao);
    for (SpeedButton *b : {b_adiciona, b_modifica, b_exclui})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b_AplicaTabela->setToolButtonStyle(Qt::ToolButtonTextOnly);
    DBGrid2->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100);
    DBGrid2->addColumn(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), QStringLiteral("Objeto Custo"), 300);
    DBGrid2->addColumn(QStringLiteral("DESCRICAO_EMPENHO"), QStringLiteral("Empenho"), 360);

    // "Favorecido".
    Column{margins(6, 6, 6, 6),
           spacing(3),
           Row{construcao_detalhe::Rotulo("Label_Favorecido", "Favorecido", D),
               edita(DBEdit_Favorecido, "DBEdit_Favorecido", "CODIGO_FAVORECIDO", 80),
               construcao_detalhe::Busca(b_Favorecido, "b_Favorecido"),
               nome(DBText_RazaoFavorecido, "DBText_RazaoFavorecido", "RAZAO_FAVORECIDO")},
           Row{make(Label_CgcFavorecido, "Label_CgcFavorecido", text(QStringLiteral("CNPJ")), fixedWidth(D)),
               nome(DBText_CgcFavorecido, "DBText_CgcFavorecido", "CGC_FAVORECIDO")},
           Row{construcao_detalhe::Rotulo("Label_BancoFav", "Banco", D),
               nome(DBText_BancoFav, "DBText_BancoFav", "BANCO_FAV")},
           Row{construcao_detalhe::Rotulo("Label_AgenciaFav", "Agência", D),
               nome(DBText_AgenciaFav, "DBText_AgenciaFav", "CODIGO_AGENCIA_FAV")},
           Row{construcao_detalhe::Rotulo("Label_ContaFav", "Conta Corrente", D),
               nome(DBText_ContaFav, "DBText_ContaFav", "CONTA_CORRENTE_FAV")},
           stretch()}
        .attachTo(TabFavorecido);

    // The history tabs, the modality lines, the occurrences and the attachments.
    ConstroiHistorico();
    ConstroiModalidades();
    ConstroiOcorrencias();
    ConstroiAnexos();

    DBEdit1->setReadOnly(true);
    defineTamanhoCliente(1100, 640);

    // Wiring.
    using D_ = TF_Titulo_Pagar_Detalhe;
    // clique opens the lookup and saida checks what was typed. saida is null for a field that has
    // no check on exit, which in this table is the enrolment alone.
    struct Busca {
        DBEdit *edit;
        SpeedButton *botao;
        void (D_::*clique)(QObject *);
        void (D_::*saida)(QObject *);
    };
    for (const Busca &b :
         {Busca{DBEdit20, b_Empresa, &D_::b_EmpresaClick, &D_::DBEdit20Exit},
          Busca{DBEdit19, b_Local, &D_::b_LocalClick, &D_::DBEdit19Exit},
          Busca{DBEdit15, b_Especie, &D_::b_EspecieClick, &D_::DBEdit15Exit},
          Busca{DBEdit2, b_Fornecedor, &D_::b_FornecedorClick, &D_::DBEdit2Exit},
          Busca{DBEdit_Contrato, b_Contrato, &D_::b_ContratoClick, &D_::DBEdit_ContratoExit},
          Busca{DBEdit_Documento, b_Documento, &D_::b_DocumentoClick, nullptr},
          Busca{DBEdit_Banco, b_Banco, &D_::b_BancoClick, &D_::DBEdit_BancoExit},
          Busca{DBEdit_Moeda, b_Moeda, &D_::b_MoedaClick, &D_::DBEdit_MoedaExit},
          Busca{DBEdit_Favorecido, b_Favorecido, &D_::b_FavorecidoClick, &D_::DBEdit_FavorecidoExit}}) {
        // The handler copies the member pointer. The table is a temporary list that is gone once
        // the loop ends, so capturing b itself would leave the handler with a dangling reference.
        b.botao->onClick = [this, f = b.clique](QObject *s) { (this->*f)(s); };
        if (b.saida)
            b.edit->onExit = [this, f = b.saida](QObject *s) { (this->*f)(s); };
        // F3 clicks the lookup; the enrolment and the favoured party only while their button is enabled.
        const bool soHabilitado = b.botao == b_Documento || b.botao == b_Favorecido;
        AoPressionarTecla(b.edit, [botao = b.botao, soHabilitado](int &key) {
            if (key == Qt::Key_F3 && (!soHabilitado || botao->isEnabled())) {
                key = 0;
                botao->performClick();
            }
        });
    }
    DBEdit3->onExit = [this](QObject *s) { DBEdit3Exit(s); };
    // A null saida marks a field without a rule of its own, whose exit just recalculates the net
    // value. Daily late interest is the one entry of that kind.
    struct Saida {
        DataControl *controle;
        void (D_::*saida)(QObject *);
    };
    // The exchange-closing value shares the exit of the title's value, so leaving it can also
    // regenerate the shares and recompute the converted amounts of a new title.
    for (const Saida &s :
         {Saida{DBEdit_JurosMulta, &D_::DBEdit_JurosMultaExit}, Saida{DBEdit_JurosMora, &D_::DBEdit_JurosMoraExit},
          Saida{DBEdit_ValorJuros, &D_::DBEdit_ValorJurosExit}, Saida{DBEdit_Multa, &D_::DBEdit_MultaExit},
          Saida{DBEdit_MoraDiaria, nullptr}, Saida{DBEdit_Desconto, &D_::DBEdit_DescontoExit},
          Saida{DBComboBox_TipoDesconto, &D_::DBComboBox_TipoDescontoExit},
          Saida{DBEdit_DescontoDiario, &D_::DBEdit_DescontoDiarioExit},
          Saida{DBEdit_TaxaBoleto, &D_::DBEdit_TaxaBoletoExit}, Saida{DBEdit7, &D_::DBEdit7Exit},
          Saida{DBEdit_ValorFechamento, &D_::DBEdit7Exit}, Saida{DBDateEdit2, &D_::DBDateEdit2Exit},
          Saida{DBDateEdit3, &D_::DBDateEdit3Exit}, Saida{DBDateEdit4, &D_::DBDateEdit4Exit}}) {
        if (s.saida)
            s.controle->onExit = [this, f = s.saida](QObject *o) { (this->*f)(o); };
        else
            s.controle->onExit = [this](QObject *) { Calcula_Valor_Liquido(); };
    }
    RG_Origem->onEnter = [this](QObject *s) { RG_OrigemEnter(s); };
    // The click part goes first because it may ask about linked invoices and put the previous
    // option back; the change part then shows the fields and tabs that suit the origin in the row.
    RG_Origem->onChange = [this](QObject *s) {
        RG_OrigemClick(s);
        RG_OrigemChange(s);
    };
    RG_Origem->onExit = [this](QObject *s) { RG_OrigemExit(s); };
    b_parcela->onClick = [this](QObject *s) { b_parcelaClick(s); };
    b_adiciona->onClick = [this](QObject *s) { b_adicionaClick(s); };
    b_modifica->onClick = [this](QObject *s) { b_modificaClick(s); };
    b_exclui->onClick = [this](QObject *s) { b_excluiClick(s); };
    Adiciona1->onClick = [this](QObject *s) { b_adicionaClick(s); };
    Modifica1->onClick = [this](QObject *s) { b_modificaClick(s); };
    Exclui1->onClick = [this](QObject *s) { b_excluiClick(s); };
    DBGrid2->onDblClick = [this](QObject *s) {
        // A double click reaches the handler even when the button is disabled, so the button's
        // state is asked here.
        if (b_modifica->isEnabled())
            b_modificaClick(s);
    };
    b_Tabela->onClick = [this](QObject *s) { b_TabelaClick(s); };
    b_AplicaTabela->onClick = [this](QObject *s) { b_AplicaTabelaClick(s); };
    // Qt sends editingFinished on Enter as well as on loss of focus, so the description is read in
    // both cases. An exception must not escape from a slot into Qt's event loop, hence the guard.
    connect(Edit_Tabela, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { Edit_TabelaExit(Edit_Tabela); }); });
    AoPressionarTecla(Edit_Tabela, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            b_Tabela->performClick();
        }
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        ui::guarded([this, i] {
            // Until a title has been adopted and opened there is no row to read, and a tab change
            // does nothing.
            if (!MainTable || !MainTable->active())
                return;
            if (PageControl1->widget(i) == TabFavorecido)
                TabFavorecidoShow(TabFavorecido);
            if (PageControl1->widget(i) == TabHistoricoPagamento)
                TabHistoricoPagamentoShow(TabHistoricoPagamento);
            // Going to another tab is one of the moments at which a changed value is carried into
            // the shares. Tab changes made while the window is hidden are left out, since no user
            // made them.
            if (isVisible())
                GeraCustoTituloPagar();
        });
    });
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe()
{
    // The handlers call methods of this window, but the query is a child that QObject destroys
    // after this destructor has finished. Clearing them keeps a late event of the query from
    // calling into an object whose own part is already gone.
    Q_Custo_Titulo_Pagar->afterOpen = nullptr;
    Q_Custo_Titulo_Pagar->afterInsert = nullptr;
    Q_Custo_Titulo_Pagar->beforePost = nullptr;
    Q_Custo_Titulo_Pagar->afterPost = nullptr;
    Q_Custo_Titulo_Pagar->beforeDelete = nullptr;
    Q_Custo_Titulo_Pagar->afterScroll = nullptr;
    // Another window may hold the global pointer, so only the one it refers to clears it.
    if (F_Titulo_Pagar_Detalhe == this)
        F_Titulo_Pagar_Detalhe = nullptr;
}

// ---- helpers ----------------------------------------------------------------------------------

TF_Titulo_Pagar *TF_Titulo_Pagar_Detalhe::lista() const
{
    // The parent comes first so that a window opened by a particular list works with that list.
    // The result can be null when neither exists: FormShow, FormClose and ListaVisivel check for
    // that, while the buttons and titulo() count on a list being there.
    if (auto *l = qobject_cast<TF_Titulo_Pagar *>(parent()))
        return l;
    return F_Titulo_Pagar;
}

Query &TF_Titulo_Pagar_Detalhe::titulo() const
{
    // FormShow sets MainTable only after the inherited FormShow has run. Before that the row is
    // read through the list, which must then exist.
    if (MainTable)
        return *MainTable;
    return *lista()->Q_TituloPagar;
}

Field &TF_Titulo_Pagar_Detalhe::campo(const char *nome) const
{
    return titulo().fieldByName(QString::fromLatin1(nome));
}

bool TF_Titulo_Pagar_Detalhe::editando() const
{
    const DatasetState s = titulo().state();
    return s == DatasetState::Insert || s == DatasetState::Edit;
}

bool TF_Titulo_Pagar_Detalhe::inserindo() const
{
    return titulo().state() == DatasetState::Insert;
}

bool TF_Titulo_Pagar_Detalhe::ListaVisivel() const
{
    const TF_Titulo_Pagar *l = lista();
    return l && l->isVisible();
}

int TF_Titulo_Pagar_Detalhe::IndiceOrigem(const QString &Origem) const
{
    // Gives -1 for a blank or unknown code, and also for "C" while the academic option is off. "D"
    // is 3 in both settings.
    return codigosDasOrigens().indexOf(Origem.trimmed());
}

QString TF_Titulo_Pagar_Detalhe::OrigemDoIndice(int Indice) const
{
    // An index outside the list, such as -1 when no option is chosen, gives an empty text rather
    // than an error.
    return codigosDasOrigens().value(Indice);
}

QList<QWidget *> TF_Titulo_Pagar_Detalhe::CamposDoCabecalho() const
{
    // HabilitaTudo reopens what is listed here when the window closes, and FormShow closes the
    // same list for a payroll title. A header control that some rule disables has to be in this
    // list, or it can stay disabled for the next title.
    return {DBEdit19, b_Local,      DBEdit20,        b_Empresa,  DBEdit15,         b_Especie,   DBEdit3,
            DBEdit2,  b_Fornecedor, DBEdit_Contrato, b_Contrato, DBEdit_Documento, b_Documento, RG_Origem};
}

QList<QWidget *> TF_Titulo_Pagar_Detalhe::CamposDoDocumento() const
{
    // The counterpart of the header list for the document tab, with the same two uses. For a
    // payroll title FormShow spares DBMemo2, the observation for electronic payment.
    return {DBDateEdit1,
            DBDateEdit2,
            DBDateEdit3,
            DBDateEdit4,
            DBDateEdit5,
            DBEdit_Moeda,
            b_Moeda,
            DBEdit7,
            DBEdit_JurosMulta,
            DBEdit_Multa,
            DBEdit_JurosMora,
            DBEdit_MoraDiaria,
            DBEdit_ValorJuros,
            DBEdit_TaxaBoleto,
            DBEdit_Desconto,
            DBComboBox_TipoDesconto,
            DBEdit_DescontoDiario,
            DBEdit_Banco,
            b_Banco,
            DBEdit_NumeroTituloBanco,
            DBEdit_Despesas,
            DBEdit_ValorFechamento,
            DBMemo1,
            DBMemo2};
}

void TF_Titulo_Pagar_Detalhe::HabilitaTudo()
{
    // FormClose calls this because many passes in FormShow only ever disable. Without the reset,
    // the restrictions of one title would still be in force when the next one is shown.
    for (QWidget *w : CamposDoCabecalho())
        w->setEnabled(true);
    for (QWidget *w : CamposDoDocumento())
        w->setEnabled(true);
    for (DataControl *c : {static_cast<DataControl *>(DBEdit20), static_cast<DataControl *>(RG_Origem),
                           static_cast<DataControl *>(DBMemo1), static_cast<DataControl *>(DBMemo2),
                           static_cast<DataControl *>(DBEdit7)})
        c->setReadOnly(false);
    // Single options are disabled apart from the group, so enabling the group alone would not
    // bring them back. That includes the advance option, which FormShow disables again on each
    // showing.
    for (int i = 0; i < RG_Origem->items().size(); ++i)
        if (QRadioButton *b = RG_Origem->button(i))
            b->setEnabled(true);
}

void TF_Titulo_Pagar_Detalhe::ReabreCustos()
{
    // Both queries take the title's key as parameter and must be closed before they get a new one.
    // Opening the shares may already fire AfterScroll, which opens the totals too; they are still
    // reopened here, because that handler does nothing while MainTable is unset or the title is
    // empty.
    const qint64 chave = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    Q_Custo_Titulo_Pagar->close();
    Q_Custo_Titulo_Pagar->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
    Q_Custo_Titulo_Pagar->open();
    Q_Total_Custo->close();
    Q_Total_Custo->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
    Q_Total_Custo->open();
    // The row carries the mask of its currency, so the totals look like the title's own amounts;
    // an empty mask falls back to two decimals.
    const QString mascara = campo("MASCARA").asString();
    for (const char *c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
        if (Field *f = Q_Total_Custo->findField(QString::fromLatin1(c)))
            f->setDisplayFormat(mascara.isEmpty() ? QStringLiteral("##,###,##0.00") : mascara);
    // Without a stored share what is left is the whole value.
    if (Q_Total_Custo->isEmpty())
        DBText12->setText(platform::formatCurrency(QStringLiteral("##,###,##0.00"), campo("VALOR").asCurrency()));
}

bool TF_Titulo_Pagar_Detalhe::TemHistoricoPagamento()
{
    // Also false while the history has not been opened, so FormShow has to open it before asking
    // whether the currency may still be changed.
    return Q_Baixa->active() && !Q_Baixa->isEmpty();
}

void TF_Titulo_Pagar_Detalhe::FormatosDosValores()
{
    // The value's format is handed on to the other amounts so that they appear in the same
    // currency format. DBEdit_MoedaExit repeats this after a change of currency.
    const QString formato = campo("VALOR").displayFormat();
    for (const char *c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESCONTO",
                          "DESCONTO_DIARIO"})
        campo(c).setDisplayFormat(formato);
}

// ---- life cycle -------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    const bool academico = LeConfiguracao(QStringLiteral("utiliza_academico")).toInt() == 1;
    // Captions and codes pair up by position, and their order has to equal codigosDasOrigens(),
    // which turns an index into a code and back. The academic entry goes in after "Previsões" and
    // raises the count from 7 to 8, which OpcoesOrigem uses to recognise it.
    QStringList itens{QStringLiteral("Notas de Entradas"), QStringLiteral("Contratos"), QStringLiteral("Adiantamento"),
                      QStringLiteral("Outras Despesas"), QStringLiteral("Previsões")};
    QStringList valores{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("D"),
                        QStringLiteral("P")};
    if (academico) {
        itens << QStringLiteral("Acadêmico");
        valores << QStringLiteral("C");
    }
    itens << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
    valores << QStringLiteral("O") << QStringLiteral("L");
    RG_Origem->setItems(itens);
    RG_Origem->setValues(valores);
    RG_Origem->setColumns(2);
    // The cost-share, occurrence and attachment dialogs and the instalments window, owned by the
    // application, released with this window.
    if (!F_Titulo_Pagar_Detalhe_Custo)
        F_Titulo_Pagar_Detalhe_Custo = ui::create<TF_Titulo_Pagar_Detalhe_Custo>(nullptr);
    // Created only when missing, since the pointers are global. FormDestroy deletes these windows
    // and sets the pointers to null, so a later detail window makes new ones.
    if (!F_GerarParcelasContasPagar)
        F_GerarParcelasContasPagar = ui::create<TF_GerarParcelasContasPagar>(nullptr);
    if (!F_Titulo_Pagar_Detalhe_Ocorrencia)
        F_Titulo_Pagar_Detalhe_Ocorrencia = ui::create<TF_Titulo_Pagar_Detalhe_Ocorrencia>(nullptr);
    if (!F_Titulo_Pagar_Detalhe_Anexos)
        F_Titulo_Pagar_Detalhe_Anexos = ui::create<TF_Titulo_Pagar_Detalhe_Anexos>(nullptr);
    // The modality form, this window's own.
    if (!F_Titulo_Pagar_Detalhe_Modalidade)
        F_Titulo_Pagar_Detalhe_Modalidade = ui::create<TF_Titulo_Pagar_Detalhe_Modalidade>(this);
    // Position 2 is the advance, "A": the option can be displayed for a title that has this origin
    // but cannot be picked by hand.
    if (QRadioButton *b = RG_Origem->button(2))
        b->setEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::FormShow(QObject *Sender)
{
    // Without a list there is no title to show, so only the inherited part runs and MainTable
    // stays as it was.
    TF_Titulo_Pagar *l = lista();
    if (!l) {
        TF_DetailGrid2::FormShow(Sender);
        return;
    }
    // 1.-3.
    PageControl2->setCurrentIndex(0);
    const bool metodoC = LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_C");
    Label_DataEmissao->setText(metodoC ? QStringLiteral("Movimento") : QStringLiteral("Emissão"));
    // Takes the first enabled control of origin, local company and company, with the species as
    // the last resort. It is set ahead of the inherited FormShow so that it is in place when that
    // runs.
    FirstTabField = RG_Origem->isEnabled()  ? static_cast<QWidget *>(RG_Origem)
                    : DBEdit19->isEnabled() ? static_cast<QWidget *>(DBEdit19)
                    : DBEdit20->isEnabled() ? static_cast<QWidget *>(DBEdit20)
                                            : static_cast<QWidget *>(DBEdit15);
    TF_DetailGrid2::FormShow(Sender);
    // 4.
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // From here on the window edits the list's own query. Nothing is copied, so a change made here
    // is a change to the list's current row, and closing the window has to leave that query in a
    // sound state.
    MainTable = l->Q_TituloPagar;
    PageControl1->setCurrentWidget(TabDocumento);
    FormatosDosValores();
    // 5. The history, the cost shares, the modality lines, the occurrences and the attachments.
    AbreHistorico();
    ReabreCustos();
    AbreModalidades();
    AbreOcorrencias();
    AbreAnexos();
    // The amount against which later steps decide whether the value changed and must be saved or
    // distributed again. GeraCustoTituloPagar and b_parcelaClick move it forward after they have
    // done their work.
    m_valorAoEditar = campo("VALOR").asCurrency();
    // 6.
    if (editando() && campo("ORIGEM").isBlank())
        campo("ORIGEM").setValue(QStringLiteral("M"));
    // 7.
    if (!inserindo() &&
        platform::db::selectValue(BaseDados(), kPedidoCheque,
                                  {{"SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").asId()}})
                .toInt() == 1)
        ui::messageDlg(QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"),
                       ui::MsgType::Information, ui::mbOK);
    // 8.-10.
    AplicaRegrasDeEdicao();
    // Opened after the editing rules, which may have closed the group. AtivaDesativaControle below
    // does not undo it, as it locks the origin by making it read-only and leaves its enabled state
    // alone.
    if (!campo("DATA_INTEGRACAO").isNull() && campo("NUMERO_RECNO_DATAFLEX").asLargeInt() != 0)
        RG_Origem->setEnabled(true);
    // Set by b_parcelaClick, which narrows the list's query to one title; FormClose then has the
    // list repeat its search.
    gerou_parcela = false;
    // Runs after AplicaRegrasDeEdicao, so its decision stands for a control that both of them set,
    // such as the title number.
    AtivaDesativaControle();
    // 12. Returns mode.
    if (l->utiliza_devolucao == 1 && editando()) {
        // The list holds the company, supplier and value of the return, and they overwrite what
        // the row contains. The issue date comes from the server's clock, and the button for a
        // further title is disabled because the wizard works on this single one.
        campo("CODIGO_EMPRESA").setValue(l->v_EmpresaDevolucao);
        campo("CODIGO_FORNECEDOR").setValue(l->v_ClienteDevolucao);
        campo("RAZAO_SOCIAL_FORNECEDOR")
            .setValue(
                platform::db::selectValue(BaseDados(), kFornecedor, {{"CODIGO_FORNECEDOR", l->v_ClienteDevolucao}}));
        campo("VALOR").setAsCurrency(l->v_ValorDevolucao);
        campo("DATA_EMISSAO").setValue(DataHoraServidor());
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
        FocaControle(DBEdit3);
    }
    // 13. A title with payments keeps its currency.
    if (DBEdit_Moeda->isEnabled() && !inserindo() && TemHistoricoPagamento()) {
        DBEdit_Moeda->setEnabled(false);
        b_Moeda->setEnabled(false);
    }
    // 14.
    if (inserindo()) {
        // A new title needs a company, so the field opens even when data replication has just made
        // it read-only in AtivaDesativaControle.
        DBEdit20->setEnabled(true);
        DBEdit20->setReadOnly(false);
    }
    // 15.
    AplicaLocalCobranca();
    // 16.
    Panel_Tabela->setVisible(plano_contas_unificado == 1);
    if (DBGridColumn *c = DBGrid2->columnByField(QStringLiteral("DESCRICAO_EMPENHO")))
        c->title = plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho");
    // 17.
    OpcoesOrigem();
    const QString origem = campo("ORIGEM").asString().trimmed();
    // 18. Payroll titles: only the electronic-payment observation.
    if (origem == QLatin1String("L")) {
        for (QWidget *w : CamposDoCabecalho())
            w->setEnabled(false);
        for (QWidget *w : CamposDoDocumento())
            if (w != DBMemo2)
                w->setEnabled(false);
    }
    // 19.
    AjustaFechamentoCambio();
    MostraCotacaoDia();
    // 20. Advances.
    if (QRadioButton *b = RG_Origem->button(2))
        b->setEnabled(false);
    if (origem == QLatin1String("A")) {
        RG_Origem->setEnabled(false);
        DBEdit2->setEnabled(false);
        b_Fornecedor->setEnabled(false);
        b_parcela->setEnabled(false);
    }
    // 21.
    desabilita_origem_avulso();
    // 22. Changing a title from the list on screen.
    if (titulo().state() == DatasetState::Edit && ListaVisivel())
        for (QWidget *w :
             {static_cast<QWidget *>(DBEdit20), static_cast<QWidget *>(DBEdit15), static_cast<QWidget *>(DBEdit3),
              static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBDateEdit2), static_cast<QWidget *>(DBDateEdit3),
              static_cast<QWidget *>(DBEdit_Moeda), static_cast<QWidget *>(DBEdit7),
              static_cast<QWidget *>(DBEdit_NumeroTituloBanco), static_cast<QWidget *>(RG_Origem),
              static_cast<QWidget *>(DBEdit_Desconto), static_cast<QWidget *>(DBDateEdit4)})
            w->setEnabled(false);
    // 23. A closed invoice or an entry-tax title (the occurrences stay open to an entry-tax title
    // of an open invoice).
    TabOcorrencias->setEnabled(!v_nota_entrada_fechado);
    if (v_nota_entrada_fechado)
        for (QWidget *w : {b_add_ocorrencia, b_del_ocorrencia})
            w->setEnabled(false);
    if (v_nota_entrada_fechado || !campo("SEQUENCIAL_TRIBUTACAO_ENTRADA").isNull()) {
        // Closes the header and two tabs as a whole, after the narrower passes, so that nothing
        // those passes opened stays open. habilita_origem_previsao comes later still and may
        // reopen some fields of a forecast.
        HabilitaControles(Panel_Cabecalho, false);
        HabilitaControles(TabDocumento, false);
        HabilitaControles(TabFavorecido, false);
        for (QWidget *w :
             {static_cast<QWidget *>(b_adiciona), static_cast<QWidget *>(b_exclui), static_cast<QWidget *>(b_parcela)})
            w->setEnabled(false);
        // Existing shares may still be changed, though none added or removed. The click itself
        // still passes through PermiteAlterarDistribuicao.
        b_modifica->setEnabled(true);
        if (!v_nota_entrada_fechado) {
            DBMemo1->setEnabled(true);
            DBMemo2->setEnabled(true);
        }
    }
    // 24.
    habilita_origem_previsao();
    AbreHistoricoFinal();
    // 25. A contract title is not followed by a new one.
    if (origem == QLatin1String("T")) {
        B_Novo->setVisible(false);
        B_Novo->setEnabled(false);
        Novo1->setVisible(false);
        Novo1->setEnabled(false);
    }
    // 26.
    if (origem == QLatin1String("M"))
        for (QWidget *w : {static_cast<QWidget *>(DBEdit20), static_cast<QWidget *>(b_Empresa),
                           static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(b_Fornecedor)})
            w->setEnabled(false);
    // 27.-28.
    DBDateEdit1->setEnabled(l->habilitarDataEmissao(titulo()));
    // The colours are taken from the final enabled state, so this loop belongs after all passes
    // that enable or disable. A pass added below it would leave a field with the wrong background.
    for (QWidget *w :
         {static_cast<QWidget *>(DBEdit20), static_cast<QWidget *>(DBEdit15), static_cast<QWidget *>(DBEdit3),
          static_cast<QWidget *>(DBDateEdit1), static_cast<QWidget *>(DBDateEdit2), static_cast<QWidget *>(DBDateEdit3),
          static_cast<QWidget *>(DBEdit7), static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBEdit_Moeda)})
        PintaFundo(w, w->isEnabled() ? kCorJanela : kCorBotao);
    AtualizaPorOrigem();
    // Only a title in insert or edit state is recalculated. The method writes an amount back only
    // when it differs, so showing a title with current amounts does not alter the row.
    if (editando())
        Calcula_Valor_Liquido();
}

// Asks three questions in turn. A new title opens the header. A stored one is left untouched when
// payment approval is not configured. Otherwise the approval situation decides, and in situations
// A and V also the origin. Because of the early returns, the user's permission on shares is read
// just for titles in situation A or V.
void TF_Titulo_Pagar_Detalhe::AplicaRegrasDeEdicao()
{
    const bool replicacao = LeConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1;
    const bool aprovacao = LeConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() == 1;
    const QString situacao = campo("SITUACAO_APROVACAO").asString().trimmed();
    // The company is not in this list, because whether it opens depends on data replication and is
    // settled by the helper below.
    const QList<QWidget *> cabecalho{DBEdit15,     b_Especie, DBEdit3, DBDateEdit2, DBDateEdit3,
                                     DBEdit_Moeda, b_Moeda,   DBEdit7, DBEdit2,     b_Fornecedor};
    // With replication on, the company of a stored title is closed; without it, field and lookup
    // open. A new title does not get this far, as its branch opens the company directly and
    // returns.
    auto empresaPelaReplicacao = [&] {
        DBEdit20->setEnabled(!replicacao);
        DBEdit20->setReadOnly(replicacao);
        b_Empresa->setEnabled(!replicacao);
    };
    if (inserindo()) {
        RG_Origem->setEnabled(true);
        DBEdit20->setEnabled(true);
        b_Empresa->setEnabled(true);
        for (QWidget *w : cabecalho)
            w->setEnabled(true);
        return;
    }
    if (!aprovacao)
        return;
    // A title in neither situation A nor V is still freely editable, so the header and the
    // discount fields are opened again.
    if (situacao != QLatin1String("A") && situacao != QLatin1String("V")) {
        RG_Origem->setEnabled(true);
        for (QWidget *w : cabecalho)
            w->setEnabled(true);
        DBEdit_Desconto->setEnabled(true);
        DBComboBox_TipoDesconto->setEnabled(true);
        PintaFundo(DBComboBox_TipoDesconto, kCorJanela);
        DBDateEdit4->setEnabled(true);
        empresaPelaReplicacao();
        return;
    }
    // In situation A or V a title is closed except when it is a forecast, "P", which keeps origin,
    // species, number, due dates, currency and value open.
    if (campo("ORIGEM").asString().trimmed() != QLatin1String("P")) {
        for (QWidget *w :
             {static_cast<QWidget *>(DBEdit19), static_cast<QWidget *>(b_Local), static_cast<QWidget *>(RG_Origem),
              static_cast<QWidget *>(DBDateEdit1), static_cast<QWidget *>(DBEdit_Desconto),
              static_cast<QWidget *>(DBComboBox_TipoDesconto), static_cast<QWidget *>(DBDateEdit4)})
            w->setEnabled(false);
        // The number is passed over and keeps the state it had, and the two observations below are
        // made writable, so these remain the usable parts of such a title.
        for (QWidget *w : cabecalho)
            if (w != DBEdit3)
                w->setEnabled(false);
        PintaFundo(DBComboBox_TipoDesconto, kCorMenu);
        DBMemo1->setReadOnly(false);
        DBMemo2->setReadOnly(false);
    } else {
        RG_Origem->setEnabled(true);
        for (QWidget *w :
             {static_cast<QWidget *>(DBEdit15), static_cast<QWidget *>(b_Especie), static_cast<QWidget *>(DBEdit3),
              static_cast<QWidget *>(DBDateEdit2), static_cast<QWidget *>(DBDateEdit3),
              static_cast<QWidget *>(DBEdit_Moeda), static_cast<QWidget *>(b_Moeda), static_cast<QWidget *>(DBEdit7)})
            w->setEnabled(true);
    }
    empresaPelaReplicacao();
    const QVariant altera = platform::db::selectValue(BaseDados(), kAlteraDistribuicao);
    if (!altera.isNull()) {
        // Kept in the member as well, because AtivaDesativaControle runs next and uses it for the
        // same three buttons when the title is locked.
        altera_distribuicao = altera.toInt() != 0;
        for (QWidget *w : {b_adiciona, b_modifica, b_exclui})
            w->setEnabled(altera_distribuicao);
    }
}

void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle()
{
    const bool replicacao = LeConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1;
    const QList<QWidget *> valores{DBEdit_Moeda,      b_Moeda,      DBEdit_JurosMulta,        DBEdit_JurosMora,
                                   DBEdit_ValorJuros, DBEdit_Multa, DBEdit_MoraDiaria,        DBEdit_DescontoDiario,
                                   DBEdit_Banco,      b_Banco,      DBEdit_NumeroTituloBanco, DBEdit_Despesas};
    // Applies in both modes. FormShow lifts it again for a new title.
    DBEdit20->setReadOnly(replicacao);
    // The open mode. It leaves species, supplier, due dates, value and discount alone, since
    // AplicaRegrasDeEdicao has already decided those by the approval situation.
    if (AtivaOuDesativa) {
        DBEdit19->setEnabled(true);
        b_Local->setEnabled(true);
        RG_Origem->setReadOnly(false);
        B_Novo->setVisible(true);
        Novo1->setEnabled(true);
        b_parcela->setEnabled(true);
        for (QWidget *w : {b_adiciona, b_modifica, b_exclui})
            w->setEnabled(true);
        for (MenuItem *m : {Adiciona1, Modifica1, Exclui1})
            m->setEnabled(true);
        for (QWidget *w : valores)
            w->setEnabled(true);
        DBMemo1->setReadOnly(false);
        DBMemo2->setReadOnly(false);
        DBEdit3->setEnabled(true);
        b_Documento->setEnabled(true);
        DBEdit_TaxaBoleto->setEnabled(true);
        for (QWidget *w : {b_add_ocorrencia, b_del_ocorrencia})
            w->setEnabled(true);
        cxGridAnexos->setEnabled(true);
        return;
    }
    DBEdit19->setEnabled(false);
    b_Local->setEnabled(false);
    // Read-only rather than disabled, so the chosen origin stays legible and other passes may
    // still set the enabled state on their own.
    RG_Origem->setReadOnly(true);
    // Instalments can be opened from a locked title as well; b_parcelaClick then skips the saving
    // because AtivaOuDesativa is false.
    b_parcela->setEnabled(true);
    for (QWidget *w : {b_adiciona, b_modifica, b_exclui})
        w->setEnabled(altera_distribuicao);
    for (MenuItem *m : {Novo1, Adiciona1, Modifica1, Exclui1})
        m->setEnabled(false);
    B_Novo->setEnabled(false);
    for (QWidget *w : valores)
        w->setEnabled(false);
    DBEdit_TaxaBoleto->setEnabled(false);
    // True only if there is a list, its permission query returned a row and the flag in that row
    // is not zero. A user without a row therefore has no right to change a locked title.
    const bool alteraAprovado =
        lista() && !lista()->Q_BloqueiaAlteracaoTitulo->isEmpty() &&
        lista()->Q_BloqueiaAlteracaoTitulo->fieldByName(QStringLiteral("ALTERA_TITULO_PAGAR")).asInteger() != 0;
    const QList<QWidget *> titulo{DBEdit15,     b_Especie,       DBEdit2,
                                  b_Fornecedor, DBDateEdit2,     DBDateEdit3,
                                  DBEdit7,      DBEdit_Desconto, DBComboBox_TipoDesconto,
                                  DBDateEdit4,  DBEdit3,         b_Documento};
    for (QWidget *w : titulo)
        w->setEnabled(alteraAprovado);
    // The permission opens the header, the value and the general observation, but the observation
    // for electronic payment stays locked either way.
    if (alteraAprovado) {
        DBMemo1->setReadOnly(false);
        DBMemo2->setReadOnly(true);
    } else {
        DBDateEdit1->setEnabled(false);
        DBMemo1->setReadOnly(true);
        DBMemo2->setReadOnly(true);
    }
}

void TF_Titulo_Pagar_Detalhe::OpcoesOrigem()
{
    // Eight options mean that the academic one is present, which moves the two last options one
    // place on. With it conversion is 6 and payroll 7; without it they are 5 and 6.
    const bool academico = RG_Origem->items().size() == 8;
    const int conversao = academico ? 6 : 5;
    const int folha = academico ? 7 : 6;
    const QString origem = campo("ORIGEM").asString().trimmed();
    // A conversion title keeps its option visible with the whole group closed. For any other title
    // the group stays as it was and just the conversion option is taken away.
    if (origem == QLatin1String("O")) {
        RG_Origem->setEnabled(false);
    } else if (QRadioButton *b = RG_Origem->button(conversao)) {
        b->setEnabled(false);
    }
    // Payroll and advance, position 2, are not offered for choice, whatever the origin of the
    // title is.
    for (int i : {folha, 2})
        if (QRadioButton *b = RG_Origem->button(i))
            b->setEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso()
{
    // The restriction belongs to work started from the list on screen. A detail window opened
    // while the list is hidden keeps the options that the other passes left.
    if (!ListaVisivel())
        return;
    const QString origem = campo("ORIGEM").asString().trimmed();
    if (origem != QLatin1String("D") && origem != QLatin1String("P"))
        return;
    // Leaves position 3, "D", as the single choice. A forecast can thus be turned into another
    // expense, but not back, and neither can become an invoice or contract title. Payroll at
    // position 7, when there are eight options, has already been closed by OpcoesOrigem.
    for (int i = 0; i <= 6; ++i)
        if (QRadioButton *b = RG_Origem->button(i))
            b->setEnabled(i == 3);
}

void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao()
{
    // FormShow calls this after the passes that close controls. A stored forecast in situation N
    // or V therefore ends with its due dates, value, number, species and shares open even if one
    // of those passes had closed them.
    const QString situacao = campo("SITUACAO_APROVACAO").asString().trimmed();
    if (titulo().state() != DatasetState::Edit || campo("ORIGEM").asString().trimmed() != QLatin1String("P") ||
        (situacao != QLatin1String("N") && situacao != QLatin1String("V")))
        return;
    HabilitaEPinta({DBDateEdit2, DBDateEdit3, DBEdit7, DBEdit3, DBEdit15, b_Especie}, true);
    DBMemo1->setReadOnly(false);
    DBMemo2->setReadOnly(false);
    for (QWidget *w : {b_adiciona, b_modifica, b_exclui})
        w->setEnabled(true);
    RG_Origem->setEnabled(true);
    for (int i = 0; i <= 6; ++i)
        if (QRadioButton *b = RG_Origem->button(i))
            b->setEnabled(i == 3);
}

void TF_Titulo_Pagar_Detalhe::AtualizaPorOrigem()
{
    // Works from the code in the row and not from the selected button, so it serves for showing a
    // title as well as for a change of origin. The test for M, T and A is repeated in
    // RG_OrigemClick, and the two have to agree on when the invoice tab is visible.
    const QString origem = campo("ORIGEM").asString().trimmed();
    const bool nota = origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A");
    Label_Emissao->setVisible(nota);
    DBText_Emissao->setVisible(nota);
    PageControl1->setTabVisible(PageControl1->indexOf(TabNotaEntrada), nota);
    // An advance uses the same tab to show what it was set off against, hence the other caption.
    PageControl1->setTabText(PageControl1->indexOf(TabNotaEntrada), origem == QLatin1String("A")
                                                                        ? QStringLiteral("Compensação")
                                                                        : QStringLiteral("Nota Entrada"));
    // The contract field belongs to contract titles that are not exchange contracts. RG_OrigemExit
    // repeats this condition so that it does not send the focus to a hidden field.
    const bool contrato = origem == QLatin1String("T") && campo("CONTRATO_CAMBIO").asInteger() == 0;
    for (QWidget *w : {static_cast<QWidget *>(Label_Contrato), static_cast<QWidget *>(DBEdit_Contrato),
                       static_cast<QWidget *>(b_Contrato)})
        w->setVisible(contrato);
    const bool academico = origem == QLatin1String("C");
    for (QWidget *w : {static_cast<QWidget *>(Label_Documento), static_cast<QWidget *>(DBEdit_Documento),
                       static_cast<QWidget *>(b_Documento)})
        w->setVisible(academico);
}

void TF_Titulo_Pagar_Detalhe::AplicaLocalCobranca()
{
    // Applies to invoice titles being edited. It overwrites the local company already in the row,
    // and since it also runs when the company field is left or the origin changes, the user's own
    // setting replaces a local company typed before.
    if (!editando() || campo("ORIGEM").asString().trimmed() != QLatin1String("M"))
        return;
    const QVariant local =
        platform::db::selectValue(BaseDados(), kLocalCobranca, {{"CODIGO_EMPRESA", numero(campo("CODIGO_EMPRESA"))}});
    if (local.isNull())
        return;
    campo("CODIGO_EMPRESA_LOCAL").setValue(local);
    campo("RAZAO_SOCIAL_LOCAL")
        .setValue(platform::db::selectValue(BaseDados(), kNomeEmpresa, {{"CODIGO_EMPRESA", local}}));
}

// ---- origin -------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter(QObject *)
{
    // Remembered on entering the group so that RG_OrigemClick can go back to it when the user
    // declines to unlink the invoices.
    oldOrigem = RG_Origem->itemIndex();
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(QObject *)
{
    const int indice = RG_Origem->itemIndex();
    const QString origem = OrigemDoIndice(indice);
    const bool nota = origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A");
    PageControl1->setTabVisible(PageControl1->indexOf(TabNotaEntrada), nota);
    // For a title being inserted the company is closed with origins M, T and A and open with the
    // others. For one in edit state the replication setting decides instead, in the lines that
    // follow.
    DBEdit20->setEnabled(!nota);
    if (titulo().state() == DatasetState::Edit) {
        const bool replicacao = LeConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1;
        DBEdit20->setEnabled(!replicacao);
        DBEdit20->setReadOnly(replicacao);
    }
    PintaFundo(DBEdit2, DBEdit2->isEnabled() ? kCorJanela : kCorBotao);
    PintaFundo(DBEdit20, DBEdit20->isEnabled() ? kCorJanela : kCorBotao);
    AplicaLocalCobranca();
    // Positions 0 to 2 are M, T and A, the origins that may keep invoices linked. A new title has
    // no stored links yet. In both cases there is nothing to ask.
    if (indice <= 2 || inserindo())
        return;
    const qint64 chave = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    if (!Q_NotaEntrada->active() || Q_NotaEntrada->isEmpty())
        return;
    if (ui::messageDlg(QStringLiteral("As notas relacionadas ao título serão excluidas!") + QLatin1Char('\n') +
                           QStringLiteral("Confirma a exclusão?"),
                       ui::MsgType::Warning, ui::mbYesNo) == ui::mrYes) {
        // Both links go at once, as one action.
        platform::db::Transaction t(BaseDados());
        notas_titulo_pagar::Desvincula(BaseDados(), chave);
        t.commit();
        // The unlinking was done in the database, so the key in the loaded row has to be cleared
        // as well, or saving the title would write the link back. The invoice query is reopened to
        // show that nothing is linked any more.
        campo("SEQUENCIAL_NOTA_ENTRADA").clear();
        Q_NotaEntrada->close();
        Q_NotaEntrada->paramByName(QStringLiteral("SEQUENCIAL")).setValue(chave);
        Q_NotaEntrada->open();
        return;
    }
    // Reached when the user answers no: the option held on entering the group comes back and the
    // stored links stay as they are.
    RG_Origem->setItemIndex(oldOrigem);
    FocaControle(RG_Origem);
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemChange(QObject *)
{
    AtualizaPorOrigem();
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(QObject *)
{
    if (campo("ORIGEM").asString().trimmed() == QLatin1String("T") && campo("CONTRATO_CAMBIO").asInteger() == 0)
        FocaControle(DBEdit_Contrato);
}

// ---- header lookups and checks ------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::ValidaEmpresaPermitida(QWidget *Controle, const QVariant &Empresa)
{
    // The extra condition is appended to the lookup's text, so kPesquisaEmpresa has to go on
    // ending inside its WHERE clause. A null company matches no row and is refused like one that
    // is not permitted.
    const QVariant n = platform::db::selectValue(BaseDados(),
                                                 kPesquisaEmpresa.operator QString() +
                                                     QStringLiteral(" AND e.codigo_empresa = CAST(:C AS numeric)"),
                                                 {{"C", Empresa}});
    if (n.isNull()) {
        FocaControle(Controle);
        throw platform::Exception(QStringLiteral("Empresa não permitida!"));
    }
}

namespace {
// resultado is the column, counted from 1, whose value is returned: 1 for companies, where the
// code stands first, and 2 for species, suppliers or banks, where it stands second. Reordering a
// lookup's SELECT list means changing the numbers in its callers. The result is null when nothing
// was chosen.
QVariant pesquisa(const QString &sql, int resultado, int padrao, const std::function<void(Query &)> &parametros = {})
{
    return F_PesquisaGlobal5->Open(sql, resultado, padrao, 1, pgWordSearch, {}, parametros);
}
} // namespace

// The pattern of the lookup buttons: focus the field, search, put the chosen code in the row, then
// run the field's exit so that a chosen code gets the same check and description as a typed one.
// Outside insert and edit state the search can be used, but its result is dropped.
void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(QObject *)
{
    FocaControle(DBEdit20);
    const QVariant v = pesquisa(kPesquisaEmpresa, 1, 2);
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_EMPRESA").setValue(v);
    DBEdit20Exit(DBEdit20);
}

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(QObject *)
{
    if (DBEdit20->text().trimmed().isEmpty() || !editando())
        return;
    // Checked first because it throws: neither the local company nor the name is touched for a
    // company the user may not use. An empty field does not get here and is left without a
    // message.
    ValidaEmpresaPermitida(DBEdit20, numero(campo("CODIGO_EMPRESA")));
    AplicaLocalCobranca();
    campo("RAZAO_SOCIAL_EMPRESA")
        .setValue(platform::db::selectValue(BaseDados(), kNomeEmpresa,
                                            {{"CODIGO_EMPRESA", numero(campo("CODIGO_EMPRESA"))}}));
}

void TF_Titulo_Pagar_Detalhe::b_LocalClick(QObject *)
{
    FocaControle(DBEdit19);
    const QVariant v = pesquisa(kPesquisaEmpresa, 1, 2);
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_EMPRESA_LOCAL").setValue(v);
    DBEdit19Exit(DBEdit19);
}

void TF_Titulo_Pagar_Detalhe::DBEdit19Exit(QObject *)
{
    if (DBEdit19->text().trimmed().isEmpty() || !editando())
        return;
    ValidaEmpresaPermitida(DBEdit19, numero(campo("CODIGO_EMPRESA_LOCAL")));
    campo("RAZAO_SOCIAL_LOCAL")
        .setValue(platform::db::selectValue(BaseDados(), kNomeEmpresa,
                                            {{"CODIGO_EMPRESA", numero(campo("CODIGO_EMPRESA_LOCAL"))}}));
}

void TF_Titulo_Pagar_Detalhe::b_EspecieClick(QObject *)
{
    FocaControle(DBEdit15);
    const QVariant v = pesquisa(kPesquisaEspecie, 2, 1);
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_ESPECIE").setValue(v);
    DBEdit15Exit(DBEdit15);
}

void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(QObject *)
{
    if (DBEdit15->text().trimmed().isEmpty() || !editando())
        return;
    // The user types a code, but the title refers to the species by its sequential number. This
    // step finds that number and confirms the user's right to the species.
    const platform::db::Row r = platform::db::selectRow(
        BaseDados(), kEspecieDoUsuario, {{"CODIGO_ESPECIE", campo("CODIGO_ESPECIE").asString().trimmed()}});
    if (!r) {
        ui::messageDlg(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"),
                       ui::MsgType::Information, ui::mbOK);
        // Code and description are emptied before the abort, so a species that is not permitted
        // does not stay in the row; Grava would later refuse the blank code.
        DBEdit15->clear();
        campo("CODIGO_ESPECIE").clear();
        campo("DESCRICAO_ESPECIE_TITULO").clear();
        throw platform::Abort();
    }
    campo("SEQUENCIAL_ESPECIE_TITULO").setValue(r["SEQUENCIAL_ESPECIE_TITULO"].value());
    campo("DESCRICAO_ESPECIE_TITULO").setValue(r["DESCRICAO"].value());
}

QString TF_Titulo_Pagar_Detalhe::LimpaNumeroTitulo(const QString &Numero)
{
    // The signs a bank does not take and the ordinal indicators become a point; accented vowels
    // lose their accent; Ç, ç and every other character stay.
    static constexpr char16_t comAcento[] = u"ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜàáâãäèéêëìíîïòóôõöùúûü";
    // Holds, place by place, the plain letter for the accented one in comAcento: Ã has index 3
    // there and finds A at index 3 here. Both strings must keep the same length and order.
    static constexpr char16_t semAcento[] = u"AAAAAEEEEIIIIOOOOOUUUUaaaaaeeeeiiiiooooouuuu";
    static constexpr char16_t sinais[] = u"$@^`~´ªº";
    QString r;
    r.reserve(Numero.size());
    for (const QChar c : Numero) {
        // Each character gives exactly one, so the length does not change: "Nº 5/É" becomes "N.
        // 5/E". Subtracting 1 from the array sizes leaves out the closing null, so that a null
        // character in the input is not taken for a match.
        if (const char16_t *a = std::char_traits<char16_t>::find(comAcento, std::size(comAcento) - 1, c.unicode()))
            r += QChar(semAcento[a - comAcento]);
        else if (std::char_traits<char16_t>::find(sinais, std::size(sinais) - 1, c.unicode()))
            r += QLatin1Char('.');
        else
            r += c;
    }
    return r;
}

void TF_Titulo_Pagar_Detalhe::DBEdit3Exit(QObject *)
{
    const QString limpo = LimpaNumeroTitulo(campo("NUMERO_TITULO").asString());
    // Written only when something was replaced, so walking through the field does not mark an
    // unchanged title as altered.
    if (limpo != campo("NUMERO_TITULO").asString() && editando())
        campo("NUMERO_TITULO").setValue(limpo);
}

void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(QObject *)
{
    FocaControle(DBEdit2);
    const QVariant v = pesquisa(kPesquisaFornecedor, 2, 1);
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_FORNECEDOR").setValue(v);
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(QObject *)
{
    if (DBEdit2->text().trimmed().isEmpty() || !editando())
        return;
    const platform::db::Row r =
        platform::db::selectRow(BaseDados(), kFornecedor, {{"CODIGO_FORNECEDOR", numero(campo("CODIGO_FORNECEDOR"))}});
    if (!r) {
        campo("RAZAO_SOCIAL_FORNECEDOR").clear();
        return;
    }
    // The activity flag is also 0 for a supplier without an entity, so the entity's key is tested
    // first; such a supplier is let through.
    if (!r["ID_ENTIDADE"].isNull() && r["ENTIDADE_ATIVA"].asInteger() == 0)
        ui::refuse(
            QStringLiteral(
                "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
            ui::MsgType::Error);
    // Just status 'B' blocks. The focus goes back and the abort leaves before name, tax number and
    // person type are copied, so those three are not filled from a blocked supplier.
    if (r["SITUACAO_CADASTRO"].asString().trimmed() == QLatin1String("B")) {
        ui::seam().messageBox(QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"),
                              QStringLiteral("Fornecedor bloqueado"), ui::MB_OK | ui::MB_ICONWARNING);
        FocaControle(DBEdit2);
        throw platform::Abort();
    }
    campo("RAZAO_SOCIAL_FORNECEDOR").setValue(r["RAZAO_SOCIAL"].value());
    campo("CGC_FORNECEDOR").setValue(r["CGC"].value());
    campo("TIPO_PESSOA_FORNECEDOR").setValue(r["TIPO_PESSOA"].value());
}

void TF_Titulo_Pagar_Detalhe::b_ContratoClick(QObject *)
{
    FocaControle(DBEdit_Contrato);
    const QVariant v = pesquisa(kPesquisaContrato, 2, 1, [this](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(numero(campo("CODIGO_FORNECEDOR")));
    });
    if (v.isNull() || !editando())
        return;
    campo("ID_CONTRATO").setValue(v);
    DBEdit_ContratoExit(DBEdit_Contrato);
}

void TF_Titulo_Pagar_Detalhe::DBEdit_ContratoExit(QObject *)
{
    if (DBEdit_Contrato->text().trimmed().isEmpty() || !editando())
        return;
    if (platform::db::selectValue(
            BaseDados(), kContratoDoFornecedor,
            {{"ID_CONTRATO", numero(campo("ID_CONTRATO"))}, {"CODIGO_FORNECEDOR", numero(campo("CODIGO_FORNECEDOR"))}})
            .toInt() == 0) {
        ui::messageDlg(QStringLiteral("Este contrato não pertence a este fornecedor !"), ui::MsgType::Warning,
                       ui::mbOK);
        FocaControle(DBEdit_Contrato);
        throw platform::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe::b_DocumentoClick(QObject *)
{
    FocaControle(DBEdit_Documento);
    const QVariant v = pesquisa(kPesquisaMatricula, 2, 1, [this](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(numero(campo("CODIGO_EMPRESA")));
    });
    if (!v.isNull() && editando())
        campo("DOCUMENTO").setValue(v.toString());
}

void TF_Titulo_Pagar_Detalhe::b_BancoClick(QObject *)
{
    FocaControle(DBEdit_Banco);
    const QVariant v = pesquisa(kPesquisaBanco, 2, 1);
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_BANCO").setValue(v);
    DBEdit_BancoExit(DBEdit_Banco);
}

// Unlike most of the other exits this one also acts on an emptied field, clearing the bank's name
// with it. A code that is not found ends with a null name too, without a message.
void TF_Titulo_Pagar_Detalhe::DBEdit_BancoExit(QObject *)
{
    if (!editando())
        return;
    campo("NOME_BANCO")
        .setValue(DBEdit_Banco->text().trimmed().isEmpty()
                      ? QVariant()
                      : platform::db::selectValue(BaseDados(), kNomeBanco,
                                                  {{"CODIGO_BANCO", numero(campo("CODIGO_BANCO"))}}));
}

void TF_Titulo_Pagar_Detalhe::b_MoedaClick(QObject *)
{
    FocaControle(DBEdit_Moeda);
    const QVariant v = pesquisa(kPesquisaMoeda, 2, 1);
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_INDICE").setValue(v);
    DBEdit_MoedaExit(DBEdit_Moeda);
}

void TF_Titulo_Pagar_Detalhe::DBEdit_MoedaExit(QObject *)
{
    if (editando()) {
        const QVariant descricao = valores_titulo_pagar::DescricaoIndice(BaseDados(), numero(campo("CODIGO_INDICE")));
        // An unknown currency gives a message and returns the focus but does not abort, so the
        // display steps below still run.
        if (descricao.isNull()) {
            ui::messageDlg(QStringLiteral("Moeda Inválida"), ui::MsgType::Warning, ui::mbOK);
            FocaControle(DBEdit_Moeda);
        } else {
            campo("DESCRICAO_INDICE").setValue(descricao);
            campo("CIFRA").setValue(valores_titulo_pagar::CifraMoeda(BaseDados(), numero(campo("CODIGO_INDICE"))));
        }
        FormatosDosValores();
    }
    // These two depend only on the currency shown, so they run outside edit state as well.
    // AjustaFechamentoCambio goes last because it may itself put the title into edit state.
    MostraCotacaoDia();
    AjustaFechamentoCambio();
}

void TF_Titulo_Pagar_Detalhe::MostraCotacaoDia()
{
    const auto cotacao = valores_titulo_pagar::CotacaoDia(BaseDados(), numero(campo("CODIGO_INDICE")));
    // A currency without a quotation for the day hides both the caption and the value instead of
    // leaving an empty line.
    Label_CotacaoDia->setVisible(cotacao.has_value());
    DBText_CotacaoDia->setVisible(cotacao.has_value());
    // The quotation is stored in the row only during editing and only when it differs, so looking
    // at a title does not change it.
    if (cotacao && campo("COTACAO_DIA").asString() != *cotacao && editando())
        campo("COTACAO_DIA").setValue(*cotacao);
}

void TF_Titulo_Pagar_Detalhe::AjustaFechamentoCambio()
{
    const bool mostra = valores_titulo_pagar::MostraFechamentoCambio(BaseDados(), numero(campo("CODIGO_INDICE")));
    Panel_FechamentoCambio->setVisible(mostra);
    // With the panel visible its two values are the user's. Otherwise they are cleared below,
    // which needs a row to work on.
    if (mostra || titulo().isEmpty())
        return;
    // Kept as the clerks know it: a national-currency title shown is put into edit state here.
    if (!editando() && AtivaOuDesativa)
        titulo().edit();
    if (!editando())
        return;
    // Each of the two fields is reset only if it holds something, so a title that never had an
    // exchange closing is not marked as altered.
    if (!campo("DATA_FECHAMENTO_CAMBIO").isNull())
        campo("DATA_FECHAMENTO_CAMBIO").clear();
    if (campo("VALOR_FECHAMENTO_CAMBIO").asCurrency() != Currency())
        campo("VALOR_FECHAMENTO_CAMBIO").setAsCurrency(Currency());
}

// ---- favoured party -----------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::b_FavorecidoClick(QObject *)
{
    // The lookup lists the favoured holders of this supplier's accounts, so without a supplier
    // there is nothing to search.
    if (campo("CODIGO_FORNECEDOR").isBlank())
        ui::refuse(QStringLiteral("Informe o Fornecedor!"), ui::MsgType::Error);
    FocaControle(DBEdit_Favorecido);
    const QVariant v = pesquisa(kPesquisaFavorecido, 2, 1, [this](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(numero(campo("CODIGO_FORNECEDOR")));
    });
    if (v.isNull() || !editando())
        return;
    campo("CODIGO_FAVORECIDO").setValue(v);
    DBEdit_FavorecidoExit(DBEdit_Favorecido);
}

void TF_Titulo_Pagar_Detalhe::DBEdit_FavorecidoExit(QObject *)
{
    if (DBEdit_Favorecido->text().trimmed().isEmpty() || !editando())
        return;
    const platform::db::Row r = platform::db::selectRow(BaseDados(), kFavorecido,
                                                        {{"CODIGO_FORNECEDOR", numero(campo("CODIGO_FORNECEDOR"))},
                                                         {"CODIGO_FAVORECIDO", numero(campo("CODIGO_FAVORECIDO"))}});
    if (!r) {
        // Cleared ahead of the refusal, because refuse leaves the method by an exception and
        // nothing after it would run.
        for (const char *c : {"CODIGO_FAVORECIDO", "RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV",
                              "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            campo(c).clear();
        ui::refuse(QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"), ui::MsgType::Warning);
    }
    // These names are valid on both sides: as column aliases of kFavorecido and as fields of the
    // title. The shorter fields filled below are put together for display.
    for (const char *c :
         {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO_CCE", "CODIGO_BANCO_FAVORECIDO_CCE",
          "AGENCIA_FAVORECIDO_CCE", "DIGITO_AGENCIA_CCE", "CONTA_FAVORECIDO_CCE", "DIGITO_CONTA_FAVORECIDO_CCE"})
        campo(c).setValue(r[QString::fromLatin1(c)].value());
    // Joins a number and its check digit, or a bank's code and its name: "1234" and "5" give
    // "1234-5". When the second part is blank the dash is left out as well.
    auto junta = [](const QString &a, const QString &b) {
        return b.trimmed().isEmpty() ? a.trimmed() : a.trimmed() + QLatin1Char('-') + b.trimmed();
    };
    campo("BANCO_FAV").setValue(junta(r["CODIGO_BANCO_FAVORECIDO_CCE"].asString(), r["NOME_BANCO"].asString()));
    campo("CODIGO_AGENCIA_FAV")
        .setValue(junta(r["AGENCIA_FAVORECIDO_CCE"].asString(), r["DIGITO_AGENCIA_CCE"].asString()));
    campo("CONTA_CORRENTE_FAV")
        .setValue(junta(r["CONTA_FAVORECIDO_CCE"].asString(), r["DIGITO_CONTA_FAVORECIDO_CCE"].asString()));
    MascaraFavorecido();
}

void TF_Titulo_Pagar_Detalhe::MascaraFavorecido()
{
    // "J" shows CNPJ; any other person type, a blank one included, shows CPF. It is called on
    // showing the tab too, since the row may have changed since the last time.
    const bool juridica = campo("TIPO_PESSOA_FAVORECIDO_CCE").asString().trimmed() == QLatin1String("J");
    Label_CgcFavorecido->setText(juridica ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
}

void TF_Titulo_Pagar_Detalhe::TabFavorecidoShow(QObject *)
{
    MascaraFavorecido();
}

// ---- the document's rules -----------------------------------------------------------------------

namespace {
// Takes a snapshot of the amounts and dates that the exit rules work on. The accessor is passed in
// because this is a free function and cannot reach campo(). A null date leaves its member unset,
// so the rules can tell a missing date from a given one.
valores_titulo_pagar::Documento documento(const std::function<Field &(const char *)> &f)
{
    valores_titulo_pagar::Documento d;
    d.valor = f("VALOR").asCurrency();
    d.jurosMulta = f("JUROS_MULTA").asCurrency();
    d.multa = f("MULTA").asCurrency();
    d.jurosMora = f("JUROS_MORA").asCurrency();
    d.moraDiaria = f("MORA_DIARIA").asCurrency();
    d.valorJuros = f("VALOR_JUROS").asCurrency();
    d.desconto = f("DESCONTO").asCurrency();
    d.descontoDiario = f("DESCONTO_DIARIO").asCurrency();
    if (!f("DATA_DESCONTO").isNull())
        d.dataDesconto = f("DATA_DESCONTO").asDateTime().date();
    if (!f("DATA_VENCIMENTO").isNull())
        d.vencimento = f("DATA_VENCIMENTO").asDateTime().date();
    return d;
}

// Writes back only what a rule changed.
void devolve(const valores_titulo_pagar::Documento &antes, const valores_titulo_pagar::Documento &d,
             const std::function<Field &(const char *)> &f)
{
    // The list is also the limit of what a rule may change. A rule that altered the title's value,
    // the fine's rate or the due date would have that change dropped here unless the field were
    // added to both arrays.
    const std::pair<const char *, Currency> valores[] = {{"MULTA", d.multa},
                                                         {"JUROS_MORA", d.jurosMora},
                                                         {"MORA_DIARIA", d.moraDiaria},
                                                         {"VALOR_JUROS", d.valorJuros},
                                                         {"DESCONTO", d.desconto},
                                                         {"DESCONTO_DIARIO", d.descontoDiario}};
    // Matches the array above by position, so an entry added to one has to be added at the same
    // place in the other, and the loop's count raised.
    const Currency anteriores[] = {antes.multa,      antes.jurosMora, antes.moraDiaria,
                                   antes.valorJuros, antes.desconto,  antes.descontoDiario};
    for (int i = 0; i < 6; ++i)
        if (valores[i].second != anteriores[i])
            f(valores[i].first).setAsCurrency(valores[i].second);
    // A rule can take the discount date away but not set or move one.
    if (antes.dataDesconto && !d.dataDesconto)
        f("DATA_DESCONTO").clear();
}
} // namespace

// Copies the row's values, lets the rule alter the copy and writes back only the differences. It
// uses this, so it works only inside member functions, and the do/while form lets it stand as one
// statement after an if without braces, as DBEdit_JurosMultaExit uses it.
#define APLICA_REGRA(regra)                                                                                            \
    do {                                                                                                               \
        const auto f = [this](const char *n) -> Field & { return campo(n); };                                          \
        const valores_titulo_pagar::Documento antes = documento(f);                                                    \
        valores_titulo_pagar::Documento d = antes;                                                                     \
        regra(d);                                                                                                      \
        devolve(antes, d, f);                                                                                          \
    } while (false)

void TF_Titulo_Pagar_Detalhe::DBEdit_JurosMultaExit(QObject *)
{
    // With a rate of zero the rule is skipped, so a fine entered directly as an amount is kept.
    // The late-interest exit below has no such test and applies its rule for a zero rate too.
    if (editando() && campo("JUROS_MULTA").asCurrency() > 0)
        APLICA_REGRA(valores_titulo_pagar::SaiTaxaMulta);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit_JurosMoraExit(QObject *)
{
    if (!editando())
        return;
    APLICA_REGRA(valores_titulo_pagar::SaiTaxaMora);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit_ValorJurosExit(QObject *)
{
    if (!editando())
        return;
    APLICA_REGRA(valores_titulo_pagar::SaiValorJuros);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit_MultaExit(QObject *)
{
    // The fine has no rule of its own; it uses the exit of the discount date for the check against
    // the due date and for the new net value.
    DBDateEdit4Exit(DBEdit_Multa);
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit4Exit(QObject *)
{
    const valores_titulo_pagar::Documento d = documento([this](const char *n) -> Field & { return campo(n); });
    // Serves the due date's exit too, since moving the due date back can leave an existing
    // discount date behind it. The date is cleared without an abort, so the net value below is
    // already computed without it.
    if (editando() && valores_titulo_pagar::DescontoAposVencimento(d)) {
        ui::messageDlg(valores_titulo_pagar::MensagemDescontoAposVencimento(), ui::MsgType::Information, ui::mbOK);
        campo("DATA_DESCONTO").clear();
        FocaControle(DBDateEdit4);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit_DescontoExit(QObject *)
{
    if (!editando())
        return;
    APLICA_REGRA(valores_titulo_pagar::SaiDesconto);
    // Read after the rule, which may itself have changed the discount. Without a discount, its
    // type and date limit are closed and the focus skips to the daily discount; with one, the
    // focus goes to the type.
    const bool comDesconto = !campo("DESCONTO").asCurrency().isZero();
    DBDateEdit4->setEnabled(comDesconto);
    DBComboBox_TipoDesconto->setEnabled(comDesconto);
    PintaFundo(DBComboBox_TipoDesconto, comDesconto ? kCorJanela : kCorMenu);
    FocaControle(comDesconto ? static_cast<QWidget *>(DBComboBox_TipoDesconto) : DBEdit_DescontoDiario);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox_TipoDescontoExit(QObject *)
{
    if (!editando())
        return;
    APLICA_REGRA(valores_titulo_pagar::SaiDesconto);
    // The rule is applied again because the same number means something else once the sign changes
    // between "%" and "$". The focus then moves on to the date limit, or past it when no discount
    // is left.
    const bool comDesconto = !campo("DESCONTO").asCurrency().isZero();
    DBDateEdit4->setEnabled(comDesconto);
    FocaControle(comDesconto ? static_cast<QWidget *>(DBDateEdit4) : DBEdit_DescontoDiario);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit_DescontoDiarioExit(QObject *)
{
    if (!editando())
        return;
    APLICA_REGRA(valores_titulo_pagar::SaiDescontoDiario);
    Calcula_Valor_Liquido();
}

#undef APLICA_REGRA

void TF_Titulo_Pagar_Detalhe::DBEdit_TaxaBoletoExit(QObject *)
{
    if (editando() && !campo("TAXA_BOLETO").asCurrency().isZero())
        Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(QObject *)
{
    // The shares come first, then fine and late interest, which have rates of their own. Both
    // exits are called directly, so a new value updates them without the user visiting those
    // fields.
    GeraCustoTituloPagar();
    DBEdit_JurosMultaExit(DBEdit7);
    if (editando())
        DBEdit_JurosMoraExit(DBEdit7);
    // The converted amounts below are set only while a title is being created; for a stored title
    // this exit leaves them alone.
    if (!inserindo())
        return;
    const QVariant indice = numero(campo("CODIGO_INDICE"));
    const Currency cotacao = valores_titulo_pagar::CotacaoIndiceHoje(BaseDados(), indice);
    const auto v = valores_titulo_pagar::ValoresDoNovoTitulo(campo("VALOR").asCurrency(), indice, cotacao);
    campo("VALOR_TOTAL").setAsCurrency(v.valorTotal);
    campo("VALOR_TITULO").setAsCurrency(v.valorTitulo);
    // Comes after the two rate exits above, whose recalculation puts zero in the updated value of
    // a new title.
    campo("VALOR_ATUALIZADO").setAsCurrency(v.valorAtualizado);
    campo("VALOR_ABERTO").setAsCurrency(v.valorAberto);
    // A contract title that already carries an exchange rate keeps it; every other new title gets
    // today's quotation, which is stored in COTACAO_HOJE in both cases.
    campo("VALOR_CAMBIO")
        .setAsCurrency(campo("ORIGEM").asString().trimmed() == QLatin1String("T") && !campo("VALOR_CAMBIO").isNull()
                           ? campo("VALOR_CAMBIO").asCurrency()
                           : cotacao);
    campo("COTACAO_HOJE").setAsCurrency(cotacao);
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(QObject *)
{
    // The original due date is proposed as the due date only while the latter is empty and open
    // for input, so a due date that was agreed separately is not overwritten.
    if (!DBDateEdit3->isEnabled() || !campo("DATA_VENCIMENTO").isNull() || !editando())
        return;
    if (!campo("DATA_VENCIMENTO_ORIGINAL").isNull())
        campo("DATA_VENCIMENTO").setValue(campo("DATA_VENCIMENTO_ORIGINAL").value());
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(QObject *)
{
    if (!editando())
        return;
    // Unlike the original date, the due date is mandatory here: leaving the field empty stops with
    // an abort before the discount date is checked against it.
    if (campo("DATA_VENCIMENTO").isNull()) {
        ui::messageDlg(QStringLiteral("Atenção! Informe a data de vencimento! "), ui::MsgType::Information, ui::mbOK);
        throw platform::Abort();
    }
    DBDateEdit4Exit(DBDateEdit3);
}

platform::Currency TF_Titulo_Pagar_Detalhe::ValorLiquidoHoje()
{
    // Gathers the row's values for a calculation that needs no database, so amounts not yet saved
    // are counted. A date that is null in the row stays unset in the structure.
    valores_titulo_pagar::Titulo t;
    if (!campo("DATA_BAIXA").isNull())
        t.baixa = campo("DATA_BAIXA").asDateTime().date();
    t.valor = campo("VALOR").asCurrency();
    t.abatimento = campo("ABATIMENTO").asCurrency();
    t.multa = campo("MULTA").asCurrency();
    t.moraDiaria = campo("MORA_DIARIA").asCurrency();
    t.valorJuros = campo("VALOR_JUROS").asCurrency();
    t.desconto = campo("DESCONTO").asCurrency();
    t.descontoDiario = campo("DESCONTO_DIARIO").asCurrency();
    t.taxaBoleto = campo("TAXA_BOLETO").asCurrency();
    // Only "%" makes the discount a percentage; "$" and an empty type are both taken as an amount.
    t.descontoPercentual = campo("DESC_TIPO_DESCONTO").asString() == QLatin1String("%");
    // The original due date is what goes into the calculation, not the current one, so changing
    // DATA_VENCIMENTO alone does not change the net value computed here.
    if (!campo("DATA_VENCIMENTO_ORIGINAL").isNull())
        t.vencimentoOriginal = campo("DATA_VENCIMENTO_ORIGINAL").asDateTime().date();
    if (!campo("DATA_DESCONTO").isNull())
        t.dataDesconto = campo("DATA_DESCONTO").asDateTime().date();
    return valores_titulo_pagar::ValorLiquidoHoje(t, ui::seam().now().date());
}

void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido()
{
    if (!editando())
        return;
    // The database computes the updated value from the stored title by its key. A new title has no
    // stored row to compute from, so it gets zero.
    const Currency atualizado =
        inserindo() ? Currency()
                    : valores_titulo_pagar::ValorAtualizado(BaseDados(), campo("SEQUENCIAL_TITULO_PAGAR").asId());
    if (campo("VALOR_ATUALIZADO").asCurrency() != atualizado)
        campo("VALOR_ATUALIZADO").setAsCurrency(atualizado);
    // The net value comes from the fields on screen, while the updated value above comes from the
    // stored row. The two may differ until the title is saved.
    const Currency liquido = ValorLiquidoHoje();
    if (campo("VALOR_LIQUIDO").asCurrency() != liquido)
        campo("VALOR_LIQUIDO").setAsCurrency(liquido);
}

// ---- cost shares --------------------------------------------------------------------------------

bool TF_Titulo_Pagar_Detalhe::PermiteAlterarDistribuicao(int Tipo)
{
    static const permissao_distribuicao::Acao acoes[] = {permissao_distribuicao::Acao::Adicionar,
                                                         permissao_distribuicao::Acao::Alterar,
                                                         permissao_distribuicao::Acao::Excluir};
    // Tipo is 0 to add, 1 to change and 2 to delete, and qBound holds it in the table: -1 would
    // count as add and 5 as delete. The approval situation and the origin are judged together with
    // the action.
    const auto r = permissao_distribuicao::Verifica(
        BaseDados(), {acoes[qBound(0, Tipo, 2)], campo("SITUACAO_APROVACAO").asString(), campo("ORIGEM").asString()});
    if (r)
        ui::refuse(*r, ui::MsgType::Information);
    // The callers ignore this result. A refusal leaves through the exception of refuse, so a call
    // that returns at all is the permission.
    return true;
}

void TF_Titulo_Pagar_Detalhe::FormDestroy(QObject *Sender)
{
    // The windows are global, so their pointers are set to null right after deletion: FormCreate
    // tests them to decide whether to create new ones. The modality form is a child of this
    // window; deleting it here takes it off the parent, so Qt does not delete it a second time.
    delete F_Titulo_Pagar_Detalhe_Custo;
    F_Titulo_Pagar_Detalhe_Custo = nullptr;
    delete F_GerarParcelasContasPagar;
    F_GerarParcelasContasPagar = nullptr;
    delete F_Titulo_Pagar_Detalhe_Ocorrencia;
    F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
    delete F_Titulo_Pagar_Detalhe_Anexos;
    F_Titulo_Pagar_Detalhe_Anexos = nullptr;
    delete F_Titulo_Pagar_Detalhe_Modalidade;
    F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
    TF_DetailGrid2::FormDestroy(Sender);
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick(QObject *)
{
    PermiteAlterarDistribuicao(0);
    // The share refers to a stored title.
    if (inserindo() || campo("VALOR").asCurrency() != m_valorAoEditar || titulo().state() == DatasetState::Edit)
        Gravar(titulo());
    // In returns mode the new row is opened here and the dialog merely fills it in. Otherwise the
    // dialog is handed the query and deals with the new row itself.
    if (lista()->utiliza_devolucao == 1) {
        Q_Custo_Titulo_Pagar->insert();
        F_Titulo_Pagar_Detalhe_Custo->showModal();
    } else {
        if (!editando())
            titulo().edit();
        F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(*Q_Custo_Titulo_Pagar);
    }
    // The title is to stay in edit state after the dialog, whatever the dialog did, so that the
    // user can go on with it.
    if (!editando())
        titulo().edit();
    desabilita_origem_avulso();
    ReabreCustos();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick(QObject *)
{
    PermiteAlterarDistribuicao(1);
    if (Q_Custo_Titulo_Pagar->isEmpty())
        return;
    // Saves first only for a new title or a changed value, since the dialog and its checks work
    // with what is stored. Adding a share is stricter and also saves a title that is merely in
    // edit state.
    if (inserindo() || campo("VALOR").asCurrency() != m_valorAoEditar) {
        Gravar(titulo());
        if (!editando())
            titulo().edit();
    }
    if (lista()->utiliza_devolucao == 1) {
        Q_Custo_Titulo_Pagar->edit();
        F_Titulo_Pagar_Detalhe_Custo->showModal();
    } else {
        F_Titulo_Pagar_Detalhe_Custo->AlteraRegistro(*Q_Custo_Titulo_Pagar);
    }
    ReabreCustos();
}

void TF_Titulo_Pagar_Detalhe::b_excluiClick(QObject *)
{
    // Refusals come in two places: here by user, situation and origin, and then in BeforeDelete by
    // the title's own condition, once the row is actually being deleted.
    PermiteAlterarDistribuicao(2);
    if (Q_Custo_Titulo_Pagar->isEmpty())
        return;
    if (lista()->utiliza_devolucao == 1)
        Q_Custo_Titulo_Pagar->deleteRecord();
    else
        F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(*Q_Custo_Titulo_Pagar);
    ReabreCustos();
    // Deleting may leave the title partly undistributed. At this point that only brings a warning;
    // Verifica_Rateio is the check that can refuse when the user closes the window or starts a new
    // title.
    if (const auto aviso = custo_titulo_pagar::AvisoFaltaDistribuir(
            BaseDados(), campo("SEQUENCIAL_TITULO_PAGAR").asId(), campo("VALOR").asCurrency()))
        ui::messageDlg(*aviso, ui::MsgType::Warning, ui::mbOK);
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(platform::db::Dataset &d)
{
    const qint64 chave = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    // The key is drawn from the sequence on insertion, so the row is identified before it is
    // posted. A cancelled insertion leaves a gap in the numbers.
    d.fieldByName(QStringLiteral("ID_CUSTO_TITULO_PAGAR"))
        .setValue(qint64(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR"))));
    d.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
    Q_Total_Custo->close();
    Q_Total_Custo->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
    Q_Total_Custo->open();
    // The proposal gets the title's value from the loaded row, while the key leads to the shares
    // already stored.
    d.fieldByName(QStringLiteral("VALOR"))
        .setAsCurrency(custo_titulo_pagar::ValorProposto(BaseDados(), chave, campo("VALOR").asCurrency()));
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterScroll(platform::db::Dataset &)
{
    // Runs only while the shares are being browsed: during an insertion AfterInsert opens the
    // totals itself. Without an adopted title there is no key to open them with.
    if (!MainTable || titulo().isEmpty() || Q_Custo_Titulo_Pagar->state() != DatasetState::Browse)
        return;
    Q_Total_Custo->close();
    Q_Total_Custo->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .setValue(campo("SEQUENCIAL_TITULO_PAGAR").asId());
    Q_Total_Custo->open();
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(platform::db::Dataset &d)
{
    auto f = [&d](const char *n) -> Field & { return d.fieldByName(QString::fromLatin1(n)); };
    custo_titulo_pagar::Parcela p;
    p.sequencialTitulo = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    p.nova = d.state() == DatasetState::Insert;
    p.codigoEmpenho = numero(f("CODIGO_EMPENHO"));
    p.codigoObjetoCusto = numero(f("CODIGO_OBJETO_CUSTO"));
    p.codigoHistorico = numero(f("CODIGO_HISTORICO"));
    // The codes as they were before this change, so that the check can compare them with the new
    // ones.
    p.empenhoGravado = f("CODIGO_EMPENHO").oldValue();
    p.objetoGravado = f("CODIGO_OBJETO_CUSTO").oldValue();
    // Company, supplier, number and dates come from the title's row as it stands, and so include
    // values not yet saved.
    p.empresa = numero(campo("CODIGO_EMPRESA"));
    p.empresaLocal = numero(campo("CODIGO_EMPRESA_LOCAL"));
    p.fornecedor = numero(campo("CODIGO_FORNECEDOR"));
    p.numeroTitulo = campo("NUMERO_TITULO").asString();
    p.emissao = campo("DATA_EMISSAO").asDateTime().date();
    p.vencimento = campo("DATA_VENCIMENTO").asDateTime().date();
    p.unificado = plano_contas_unificado == 1;
    const auto r = custo_titulo_pagar::VerificaParcela(BaseDados(), p);
    // The refusal throws, and from a before-post handler that stops the post: the share stays open
    // in the dialog for correction. The kind of box comes with the reason.
    if (r.recusa) {
        const ui::MsgType tipo = r.recusa->caixa == custo_titulo_pagar::Caixa::Erro    ? ui::MsgType::Error
                                 : r.recusa->caixa == custo_titulo_pagar::Caixa::Aviso ? ui::MsgType::Warning
                                                                                       : ui::MsgType::Information;
        ui::refuse(r.recusa->mensagem, tipo);
    }
    // The check may settle on a cost object of its own, which then replaces the one entered. The
    // history is entered by its code but stored by its id, so the id found is written in any case,
    // null included.
    if (r.objeto)
        f("CODIGO_OBJETO_CUSTO").setValue(*r.objeto);
    f("ID_HISTORICO").setValue(r.idHistorico);
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterPost(platform::db::Dataset &)
{
    GeraCustoTituloPagar();
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(platform::db::Dataset &)
{
    // A refusal throws from the before-delete handler, so the row is kept.
    if (const auto r = custo_titulo_pagar::VerificaExclusao(BaseDados(), campo("SEQUENCIAL_TITULO_PAGAR").asId()))
        ui::refuse(r->mensagem, ui::MsgType::Error);
}

void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar()
{
    if (!MainTable || !titulo().active() || titulo().isEmpty())
        return;
    // The focus leaves the value field first, so that the field's exit has run and the amount just
    // typed is in the row before VALOR is read below.
    if (DBEdit7->hasFocus())
        FocaControle(DBEdit_Multa);
    custo_titulo_pagar::Geracao g;
    g.sequencialTitulo = campo("SEQUENCIAL_TITULO_PAGAR").asId();
    g.notaEntrada = numero(campo("SEQUENCIAL_NOTA_ENTRADA"));
    g.valor = campo("VALOR").asCurrency();
    g.valorAoEditar = m_valorAoEditar;
    g.edicao = titulo().state() == DatasetState::Edit;
    g.emissao = campo("DATA_EMISSAO").asDateTime().date();
    // Read from the control, unlike the other values, so the date on screen counts even if it has
    // not reached the row yet.
    g.vencimento = DBDateEdit3->date();
    // Most calls end here. The method is called freely, on tab changes, exits and saves, and
    // relies on this test to find out whether there is anything to generate.
    if (!custo_titulo_pagar::PrecisaGerar(BaseDados(), g))
        return;
    // One action: the value, the save and the generation (the caller's transaction when the
    // returns wizard holds one).
    platform::db::Transaction t(BaseDados());
    if (g.edicao)
        Gravar(titulo());
    // Comes after the save, so the shares are generated for the value the database now holds.
    custo_titulo_pagar::Gera(BaseDados(), g);
    t.commit();
    // Moved only after the commit. If the save or the generation fails, the difference remains and
    // the next call tries again.
    m_valorAoEditar = g.valor;
    ReabreCustos();
}

void TF_Titulo_Pagar_Detalhe::Verifica_Rateio()
{
    // A title opened in locked mode is not judged, so it can be closed even when its shares do not
    // add up.
    if (!AtivaOuDesativa || !MainTable || titulo().isEmpty())
        return;
    const auto r =
        custo_titulo_pagar::VerificaRateio(BaseDados(), campo("SEQUENCIAL_TITULO_PAGAR").asId(),
                                           campo("VALOR").asCurrency(), numero(campo("SEQUENCIAL_ESPECIE_TITULO")));
    if (!r)
        return;
    // Forgets the last instalment made, so that b_parcelaClick does not later jump to it instead
    // of staying on this title.
    if (F_GerarParcelasContasPagar)
        F_GerarParcelasContasPagar->v_new_sequencial = 0;
    // Back to edit state before the refusal, since the user has to correct the shares and nothing
    // after refuse runs. FormClose catches that exception to keep the window open.
    if (!editando())
        titulo().edit();
    ui::refuse(*r, ui::MsgType::Error);
}

// ---- apportionment table ------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::b_TabelaClick(QObject *)
{
    Edit_Tabela->setFocus();
    const QVariant v = pesquisa(tabela_rateio::SqlPesquisa(), 1, 2);
    if (v.isNull())
        return;
    Edit_Tabela->setText(v.toString());
    Edit_TabelaExit(Edit_Tabela);
}

void TF_Titulo_Pagar_Detalhe::Edit_TabelaExit(QObject *)
{
    // An unknown or empty table code gives an empty description, which simply blanks the label.
    Label_Tabela->setText(tabela_rateio::Descricao(BaseDados(), Edit_Tabela->text()).toString());
}

void TF_Titulo_Pagar_Detalhe::b_AplicaTabelaClick(QObject *)
{
    // Decided before anything is saved, as saving changes the state it looks at. A new title or a
    // changed value has to be stored first; one merely in edit state is stored too, unless it is
    // already paid.
    const bool guarda = inserindo() || campo("VALOR").asCurrency() != m_valorAoEditar ||
                        (titulo().state() == DatasetState::Edit && campo("DATA_BAIXA").isNull());
    const QVariant descricao = tabela_rateio::Descricao(BaseDados(), Edit_Tabela->text());
    platform::db::Transaction t(BaseDados());
    if (guarda)
        Gravar(titulo());
    // An unknown table asks no question and applies nothing. The commit below still takes place
    // then, as it does when the user answers no, and keeps the saved title.
    if (!descricao.isNull() &&
        ui::messageDlg(QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ") +
                           descricao.toString() + QStringLiteral("?"),
                       ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes)
        tabela_rateio::Aplica(BaseDados(), Edit_Tabela->text().toLongLong(), campo("SEQUENCIAL_TITULO_PAGAR").asId());
    t.commit();
    ReabreCustos();
}

// ---- saving and closing -------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::Gravar(Query &Tabela)
{
    // The order matters: post to the cache, send to the database, commit, and only then drop the
    // pending changes from the cache. If sending or committing fails, commitUpdates has not run
    // and the edits are still there for another attempt.
    platform::db::Transaction t(BaseDados());
    try {
        if (Tabela.state() == DatasetState::Insert || Tabela.state() == DatasetState::Edit)
            Tabela.post();
        Tabela.applyUpdates();
        t.commit();
        Tabela.commitUpdates();
    } catch (...) {
        // When the failure comes after the post, the row is already in browse state, so it is
        // reopened for the user to correct. The error itself goes on to the caller.
        if (Tabela.state() == DatasetState::Browse && !Tabela.isEmpty())
            Tabela.edit();
        throw;
    }
    // Leaves the row in edit state, which the callers build on: the share buttons and the
    // generation go on working with an open title.
    Tabela.edit();
}

void TF_Titulo_Pagar_Detalhe::Grava()
{
    // Number and species are checked before anything is stored. The species code is also blank
    // after DBEdit15Exit has rejected one, which is why the message speaks of a species that is
    // not permitted.
    if (campo("NUMERO_TITULO").isBlank())
        ui::refuse(QStringLiteral("Numero do Titulo Precisa Ser Preenchido !"), ui::MsgType::Error);
    if (campo("CODIGO_ESPECIE").isBlank())
        ui::refuse(QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"),
                   ui::MsgType::Error);
    if (!editando())
        titulo().edit();
    // In returns mode the title is stored directly and the window closes, so control goes back to
    // the wizard.
    if (lista()->utiliza_devolucao == 1) {
        Gravar(titulo());
        close();
        return;
    }
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe::B_NovoClick(QObject *Sender)
{
    // The current title has to be finished before a new one replaces it. Verifica_Rateio throws
    // when the distribution is not in order, and the new title is then not started.
    GeraCustoTituloPagar();
    Verifica_Rateio();
    if (!editando())
        titulo().edit();
    TF_DetailGrid2::B_NovoClick(Sender);
    // The previous title may have closed any of these controls, for instance the instalments
    // button for an advance. FormShow does not run for the new title, so they are reopened here.
    b_parcela->setEnabled(true);
    if (B_Novo->isEnabled())
        FocaControle(RG_Origem);
    DBEdit20->setEnabled(true);
    DBEdit20->setReadOnly(false);
    PintaFundo(DBEdit20, kCorJanela);
    b_Empresa->setEnabled(true);
    DBEdit_Desconto->setEnabled(true);
    DBDateEdit4->setEnabled(true);
    DBMemo1->setReadOnly(false);
    DBMemo2->setReadOnly(false);
}

void TF_Titulo_Pagar_Detalhe::b_parcelaClick(QObject *)
{
    // Instalments divide the value, so without one nothing is saved or opened.
    if (DBEdit7->text().trimmed().isEmpty()) {
        ui::messageDlg(QStringLiteral("Valor deve ser digitado !"), ui::MsgType::Error, ui::mbOK);
        FocaControle(DBEdit_Moeda);
        throw platform::Abort();
    }
    GeraCustoTituloPagar();
    // Only an open title that is not yet paid is saved; a locked or paid one goes to the
    // instalments as it is stored.
    if (AtivaOuDesativa && campo("DATA_BAIXA").isNull() && editando())
        GravaTitulo();
    // 4. The instalments window on the title, then the list on the last instalment made.
    TF_GerarParcelasContasPagar *parcelas = F_GerarParcelasContasPagar;
    parcelas->Edit1->setText(QStringLiteral("1"));
    parcelas->Label7->setText(platform::formatCurrency(QStringLiteral("##,###,##0.00"), campo("VALOR").asCurrency()));
    parcelas->cxDateEdit1->setDate(campo("DATA_VENCIMENTO_ORIGINAL").asDateTime().date());
    for (QWidget *w : {parcelas->Label5, parcelas->Label6, parcelas->Label8})
        w->setVisible(false);
    parcelas->RevizuRadioGroup1->setItemIndex(2);
    parcelas->showModal();
    // Zero means that no instalment was made, and the same title is loaded again; otherwise the
    // window moves to the last one created.
    const qint64 chave =
        parcelas->v_new_sequencial != 0 ? parcelas->v_new_sequencial : campo("SEQUENCIAL_TITULO_PAGAR").asId();
    TF_Titulo_Pagar *l = lista();
    Query &q = titulo();
    // This is the list's own query. Closing it and reading a single key leaves the list on one
    // title, which is why gerou_parcela is set at the end and FormClose has the list search again.
    q.close();
    if (!l->sql_titulo_pagar.isEmpty())
        q.setSql(l->sql_titulo_pagar);
    q.paramByName(QStringLiteral("EMPRESA")).setValue(0);
    q.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
    q.paramByName(QStringLiteral("CHAVE")).setValue(chave);
    // All three states are asked for, so the title is found whether it is open, settled or
    // overdue.
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("S"));
    q.open();
    if (!q.isEmpty())
        q.edit();
    // The row is another one now, or at least freshly read, so the baseline for detecting a
    // changed value starts again from it.
    m_valorAoEditar = campo("VALOR").asCurrency();
    ReabreCustos();
    PageControl1->setCurrentWidget(TabDocumento);
    if (DBDateEdit2->isEnabled())
        FocaControle(DBDateEdit2);
    gerou_parcela = true;
}

void TF_Titulo_Pagar_Detalhe::GravaTitulo()
{
    // Saves without the number and species checks of Grava and without closing the window in
    // returns mode, as the caller still has work to do on the title.
    if (lista()->utiliza_devolucao == 1)
        Gravar(titulo());
    else
        TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo()
{
    Query &q = titulo();
    if (!q.active() || q.isEmpty())
        return;
    const std::unique_ptr<Query> gravado = platform::db::selectRows(
        BaseDados(), kTituloGravado, {{"SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value()}});
    // The title is no longer stored, so the loaded row is left untouched.
    if (gravado->isEmpty())
        return;
    {
        // The stored values go into the cache only: the modify statement is set aside meanwhile,
        // and so are the checks and the cost regeneration of a clerk's save, which a refresh is not.
        platform::db::UpdateSQL *atualizacao = q.updateObject();
        QStringList modifica;
        if (atualizacao)
            modifica = std::exchange(atualizacao->modifySql, QStringList());
        auto antes = std::exchange(q.beforePost, nullptr);
        auto depois = std::exchange(q.afterPost, nullptr);
        // Set up before the row is touched, so the statement and both handlers come back even if
        // copying, posting or applying throws. Otherwise later saves of the list's query would
        // silently write nothing.
        auto devolve = qScopeGuard([&] {
            if (atualizacao)
                atualizacao->modifySql = modifica;
            q.beforePost = std::move(antes);
            q.afterPost = std::move(depois);
        });
        if (!editando())
            q.edit();
        for (int i = 0; i < gravado->fieldCount(); ++i) {
            const Field *origem = gravado->fields().at(i);
            // Matched by name: a stored column unknown to the list's query is passed over, and so
            // is a calculated field, which cannot be assigned.
            if (Field *destino = q.findField(origem->fieldName()); destino && !destino->isCalculated())
                destino->setValue(origem->value());
        }
        // With the modify statement emptied, applying sends no change to the table, and
        // commitUpdates clears the pending mark. The closing window therefore does not ask to save
        // values that came from the database.
        q.post();
        q.applyUpdates();
        q.commitUpdates();
    }
    ReabreCustos();
    // After a refresh the title's identity and main values are closed, since the stored title may
    // have moved on, and the origin's tabs are set for the code just read.
    for (QWidget *w :
         {static_cast<QWidget *>(RG_Origem), static_cast<QWidget *>(DBEdit20), static_cast<QWidget *>(b_Empresa),
          static_cast<QWidget *>(DBEdit15), static_cast<QWidget *>(b_Especie), static_cast<QWidget *>(DBEdit3),
          static_cast<QWidget *>(DBDateEdit2), static_cast<QWidget *>(DBDateEdit3),
          static_cast<QWidget *>(DBEdit_Moeda), static_cast<QWidget *>(b_Moeda), static_cast<QWidget *>(DBEdit7),
          static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(b_Fornecedor)})
        w->setEnabled(false);
    AtualizaPorOrigem();
}

void TF_Titulo_Pagar_Detalhe::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    TF_Titulo_Pagar *l = lista();
    // Without a list or an adopted title there is nothing to check or restore, so the inherited
    // closing suffices.
    if (!l || !MainTable) {
        TF_DetailGrid2::FormClose(Sender, Action);
        return;
    }
    Query &q = titulo();
    // Noted before anything is posted. It decides the question in returns mode; in normal mode the
    // inherited FormClose does the asking.
    const bool pendente = q.updatesPending() || RegistroAlterado(&q);
    // 1.
    if (l->utiliza_devolucao == 1) {
        // Answering no leaves the row in edit state, and the cancel at the end of the method
        // discards the changes.
        if (pendente && ui::messageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                       ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes) {
            if (editando())
                q.post();
            q.applyUpdates();
        }
    } else {
        TF_DetailGrid2::FormClose(Sender, Action);
        // The inherited part has decided to keep the window open, so none of the closing steps
        // below may run.
        if (Action == ui::CloseAction::None)
            return;
    }
    // 2.-3.
    if (AtivaOuDesativa && !q.isEmpty()) {
        // Verifica_Rateio reports by throwing, which alone would not keep the window open. The
        // action is set to None and the error goes on so that the user sees the reason.
        try {
            Verifica_Rateio();
        } catch (...) {
            Action = ui::CloseAction::None;
            throw;
        }
        if (gerou_parcela)
            l->ReiniciaPesquisa();
        // Asked anew, since the inherited close may have saved the title in the meantime. The
        // minimum term is tested only for changes that are still pending.
        if (q.updatesPending() || RegistroAlterado(&q)) {
            prazo_vencimento::Entrada e{campo("SEQUENCIAL_TITULO_PAGAR").asId(), numero(campo("CODIGO_EMPRESA")),
                                        numero(campo("CODIGO_EMPRESA_LOCAL")),
                                        campo("DATA_EMISSAO").asDateTime().date(),
                                        campo("DATA_VENCIMENTO").asDateTime().date()};
            if (const auto minimo = prazo_vencimento::PrazoInsuficiente(BaseDados(), e)) {
                ui::messageDlg(QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!").arg(*minimo),
                               ui::MsgType::Information, ui::mbOK);
                // The user is taken to the field to be corrected, and the early return leaves the
                // controls and the edit state as they are.
                PageControl1->setCurrentWidget(TabDocumento);
                FocaControle(DBDateEdit2);
                Action = ui::CloseAction::None;
                return;
            }
        }
    }
    // 4.
    RestauraMoedasHistorico();
    // Only now that closing is certain are the controls reset for the next title; on the early
    // returns above the restrictions stay in force.
    HabilitaTudo();
    B_Novo->setVisible(true);
    Novo1->setVisible(true);
    // The query stays with the list, so it may not be left in edit state. A title can be in that
    // state without any change by the user, as several steps put it there.
    if (editando())
        q.cancel();
}
