// "Detalhes Categoria Pedido": the child rows of a category, the ICMS adjustments per purpose
// and UF and the companies allowed to use it. Each row is written at once, in a transaction of
// its own, when it is posted or deleted; a category that exists only in the window is saved
// before a row is added to it.
#include "U_Categoria_Pedido_Detalhe.h"

#include "C_PesquisaGlobal5.h"
#include "U_Categoria_Pedido.h"
#include "U_EdicaoRegistro.h"
#include "U_LinhasFilhas.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

// ---- statements -----------------------------------------------------------------------------------

QString TF_Categoria_Pedido_Detalhe::SqlAjustes()
{
    // The inner joins drop an adjustment whose UF or purpose has no match in estado or
    // v_finalidade. The history is a left join because it is mandatory for SP and PA only, so
    // other rows may have none and must still be listed. The id closes the sort so that rows with
    // equal UF and purpose keep a fixed order.
    return QStringLiteral(R"SQL(SELECT a.id_categoria_ajustes_efd,
       a.sequencial_categoria_pedido,
       a.finalidade,
       a.uf,
       a.codigo_ajuste_doc_fiscal,
       a.codigo_ajuste_apuracao,
       a.id_historico_icms,
       e.nome,
       f.descricao_finalidade,
       h.descricao AS descricao_icms
  FROM zorva_ven.categoria_ajustes_efd a
  JOIN zorva_ven.categoria_pedido c ON c.sequencial_categoria_pedido = a.sequencial_categoria_pedido
  JOIN zorva_mat.estado e ON e.uf = a.uf
  JOIN zorva_ven.v_finalidade f ON f.codigo_finalidade = a.finalidade
  LEFT JOIN zorva_fis.historico_icms h ON h.id_historico_icms = a.id_historico_icms
 WHERE a.sequencial_categoria_pedido = :sequencial_categoria_pedido
 ORDER BY a.uf, a.finalidade, a.id_categoria_ajustes_efd)SQL");
}

QString TF_Categoria_Pedido_Detalhe::SqlFinalidade()
{
    return QStringLiteral("SELECT codigo_finalidade, descricao_finalidade\n  FROM zorva_ven.v_finalidade\n"
                          " ORDER BY descricao_finalidade");
}

QString TF_Categoria_Pedido_Detalhe::SqlEmpresas()
{
    // RAZAO_SOCIAL comes from the join, not from the link table, so the handlers that change a
    // row's company fill that field themselves.
    return QStringLiteral(R"SQL(SELECT ce.*, e.razao_social
  FROM zorva_ven.categoria_pedido_empresa ce
  JOIN zorva_fis.empresa e ON e.codigo_empresa = ce.codigo_empresa
 WHERE ce.sequencial_categoria_pedido = :SEQUENCIAL_CATEGORIA_PEDIDO
 ORDER BY ce.id_categoria_pedido_empresa)SQL");
}

QString TF_Categoria_Pedido_Detalhe::SqlAjusteDuplicado()
{
    // The row's own id is excluded so that a stored adjustment can be edited and posted again
    // without counting itself as a duplicate. The id must be filled: compared with null, the last
    // condition holds for no row and the count would be 0.
    return QStringLiteral(R"SQL(SELECT count(*) AS quantidade
  FROM zorva_ven.categoria_ajustes_efd
 WHERE sequencial_categoria_pedido = :SEQUENCIAL_CATEGORIA_PEDIDO
   AND finalidade = :FINALIDADE
   AND uf = :UF
   AND id_categoria_ajustes_efd <> :ID_CATEGORIA_AJUSTES_EFD)SQL");
}

QString TF_Categoria_Pedido_Detalhe::SqlBuscaEstado()
{
    return QStringLiteral("SELECT nome AS \"Estado\", uf AS \"UF      \"\n  FROM zorva_mat.estado\n ORDER BY uf");
}

QString TF_Categoria_Pedido_Detalhe::SqlBuscaHistoricoIcms()
{
    return SqlPesquisaHistoricoIcms();
}

QString TF_Categoria_Pedido_Detalhe::SqlBuscaEmpresa()
{
    // Companies already linked to this category are left out, so the search cannot offer one
    // twice. Typed codes do not pass through here and get the same test in
    // cxGridEmpresasCodigoValidate.
    return QStringLiteral(R"SQL(SELECT /*PRG# 4273*/ e.codigo_empresa AS "Código", e.razao_social AS "Razão Social"
  FROM zorva_fis.empresa e
 WHERE NOT EXISTS (SELECT 1
                     FROM zorva_ven.categoria_pedido_empresa ce
                    WHERE ce.codigo_empresa = e.codigo_empresa
                      AND ce.sequencial_categoria_pedido = :SEQUENCIAL_CATEGORIA_PEDIDO)
 ORDER BY e.codigo_empresa)SQL");
}

// ---- shared -------------------------------------------------------------------------------------------

QVariant TF_Categoria_Pedido_Detalhe::ChaveCategoria() const
{
    // Null when there is no category query or it is closed; callers that need a key must test for
    // it.
    Query *q = Categoria();
    return q && q->active() ? q->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).value() : QVariant();
}

// A child row refers to the category's key, so a category still in insert state has to be stored
// first. With tambemAlterada a category in edit state is stored too; adding an adjustment asks for
// this, the company handlers do not. In other states nothing happens. Altera follows Grava so that
// the user can go on changing the category.
void TF_Categoria_Pedido_Detalhe::GravaCategoriaAntes(bool tambemAlterada)
{
    Query *q = Categoria();
    if (!q || !(q->state() == DatasetState::Insert || (tambemAlterada && q->state() == DatasetState::Edit)))
        return;
    Grava();
    Altera();
}

// ---- adjustments per UF -------------------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::AtualizaExcluiAjuste()
{
    // The emptiness test runs only on an open query. The button depends on the row count, so this
    // is called after each event that can change it: open, post and delete.
    B_ExcluiAjuste->setEnabled(Qr_Categoria_Ajustes_efd->active() && !Qr_Categoria_Ajustes_efd->isEmpty());
}

void TF_Categoria_Pedido_Detalhe::B_IncluiAjusteClick(QObject *)
{
    GravaCategoriaAntes(true);
    // The state is chosen before the insert, so a cancelled search leaves no unfinished row in the
    // grid. The category has already been saved by then.
    const QVariant uf = F_PesquisaGlobal5->Open(SqlBuscaEstado(), 2, 2, 1, pgWordSearch);
    if (uf.isNull())
        return;
    Qr_Categoria_Ajustes_efd->insert();
    Qr_Categoria_Ajustes_efd->fieldByName(QStringLiteral("UF")).setValue(platform::db::variantToText(uf).trimmed());
    // The purpose has a default and the UF is set, so the user goes straight to the first
    // adjustment code.
    FocaColunaGrade(cxGridAjustes, "CODIGO_AJUSTE_DOC_FISCAL");
}

void TF_Categoria_Pedido_Detalhe::B_ExcluiAjusteClick(QObject *)
{
    if (!Qr_Categoria_Ajustes_efd->active() || Qr_Categoria_Ajustes_efd->isEmpty())
        return;
    if (ui::messageDlg(QStringLiteral("Deseja excluir o registro?"), ui::MsgType::Confirmation, ui::mbYesNo) !=
        ui::mrYes)
        return;
    // Qr_Categoria_Ajustes_efdAfterDelete then writes the deletion and refreshes the button.
    Qr_Categoria_Ajustes_efd->deleteRecord();
}

void TF_Categoria_Pedido_Detalhe::cxGridAjustesHistoricoButtonClick()
{
    EscolheHistoricoIcms(*Qr_Categoria_Ajustes_efd,
                         F_PesquisaGlobal5->Open(SqlBuscaHistoricoIcms(), 1, 2, 1, pgWordSearch));
}

void TF_Categoria_Pedido_Detalhe::cxGridAjustesHistoricoValidate(QVariant &Value)
{
    ValidaHistoricoIcms(*Qr_Categoria_Ajustes_efd, Value,
                        [this] { FocaColunaGrade(cxGridAjustes, "ID_HISTORICO_ICMS"); });
}

void TF_Categoria_Pedido_Detalhe::Qr_Categoria_Ajustes_efdBeforeOpen(Dataset &)
{
    // The key is read at each open, so reopening the query is what makes the grid follow another
    // category.
    Qr_Categoria_Ajustes_efd->paramByName(QStringLiteral("sequencial_categoria_pedido")).setValue(ChaveCategoria());
}

void TF_Categoria_Pedido_Detalhe::Qr_Categoria_Ajustes_efdAfterOpen(Dataset &)
{
    AtualizaExcluiAjuste();
}

void TF_Categoria_Pedido_Detalhe::Qr_Categoria_Ajustes_efdAfterInsert(Dataset &DataSet)
{
    // The id is taken from the sequence at insert, not at post, because ExisteAjusteEfdDuplicado
    // compares against it while the row is still unposted.
    DataSet.fieldByName(QStringLiteral("ID_CATEGORIA_AJUSTES_EFD"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_CATEGORIA_AJUSTES_EFD")));
    DataSet.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setValue(ChaveCategoria());
    DataSet.fieldByName(QStringLiteral("FINALIDADE")).setValue(QStringLiteral("ED"));
}

// Tells the user why the row is refused, brings the grid into view, puts the cursor on the
// offending column and throws Abort. It never returns normally, and
// Qr_Categoria_Ajustes_efdBeforePost relies on that: its checks have no return of their own and a
// refused row must not reach the next one.
void TF_Categoria_Pedido_Detalhe::RecusaAjuste(const QString &texto, int tipo, const char *coluna)
{
    ui::messageDlg(texto, static_cast<ui::MsgType>(tipo), ui::mbOK);
    // The pages are found by what they contain, not by a fixed index, so reordering the tabs does
    // no harm. The outer page comes first, then the inner one, and only then can the focus go to a
    // visible grid.
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(PageControl_Fiscal))
            PageControl1->setCurrentIndex(i);
    for (int i = 0; i < PageControl_Fiscal->count(); ++i)
        if (PageControl_Fiscal->widget(i)->isAncestorOf(cxGridAjustes))
            PageControl_Fiscal->setCurrentIndex(i);
    FocaColunaGrade(cxGridAjustes, coluna);
    throw platform::Abort();
}

// The checks run in order and the first failure ends the post through the exception in
// RecusaAjuste. The duplicate check is last because it needs a purpose already known to be valid.
void TF_Categoria_Pedido_Detalhe::Qr_Categoria_Ajustes_efdBeforePost(Dataset &DataSet)
{
    auto campo = [&DataSet](const char *nome) -> Field & { return DataSet.fieldByName(QString::fromLatin1(nome)); };
    const int informacao = int(ui::MsgType::Information), alerta = int(ui::MsgType::Warning);
    // 1, 2: the purpose
    if (campo("FINALIDADE").isBlank())
        RecusaAjuste(QStringLiteral("O campo Finalidade deve ser informado!"), informacao, "FINALIDADE");
    // The code is looked up by itself, so a null result means that the view does not have it.
    if (BuscaValor(QStringLiteral("ZORVA_VEN.V_FINALIDADE"), QStringLiteral("CODIGO_FINALIDADE"),
                   QStringLiteral("CODIGO_FINALIDADE"), campo("FINALIDADE").asString())
            .isNull()) {
        // Otherwise the description of the former purpose would stay beside the unknown code.
        campo("DESCRICAO_FINALIDADE").clear();
        RecusaAjuste(QStringLiteral("Finalidade não cadastrada."), alerta, "FINALIDADE");
    }
    // 3: SP and PA need an adjustment code and the history
    const QString uf = campo("UF").asString().trimmed();
    // For these two states one of the two codes is enough, but the history is always required. SP
    // with only the assessment code and a history passes; PA with both codes and no history is
    // refused; MG passes with all three empty.
    if (uf == QLatin1String("SP") || uf == QLatin1String("PA")) {
        if (campo("CODIGO_AJUSTE_DOC_FISCAL").isBlank() && campo("CODIGO_AJUSTE_APURACAO").isBlank())
            RecusaAjuste(
                QStringLiteral("Atenção! Para a UF \"") + uf +
                    QStringLiteral("\".\rO campo \"Código Ajuste Doc. Fiscal\" ou \"Código Ajuste Apuração ICMS\" deve "
                                   "ser informado."),
                alerta, "CODIGO_AJUSTE_DOC_FISCAL");
        if (campo("ID_HISTORICO_ICMS").isNull())
            RecusaAjuste(QStringLiteral("O campo Histórico ICMS deve ser informado!"), informacao, "ID_HISTORICO_ICMS");
    }
    // 4: one row per purpose and UF
    if (ExisteAjusteEfdDuplicado())
        RecusaAjusteDuplicado();
}

// Shared by the check before the post and by the unique key violation after it, so both give the
// same message and lead to the same column.
void TF_Categoria_Pedido_Detalhe::RecusaAjusteDuplicado()
{
    RecusaAjuste(QStringLiteral("Atenção! já existe Ajustes cadastrado para a Finalidade e UF informada."),
                 int(ui::MsgType::Warning), "FINALIDADE");
}

bool TF_Categoria_Pedido_Detalhe::ExisteAjusteEfdDuplicado()
{
    Query *a = Qr_Categoria_Ajustes_efd;
    Query q(this);
    q.setSql(SqlAjusteDuplicado());
    // The parameters carry the names of the dataset's fields, so one loop binds them all. A
    // renamed field or parameter must be changed on both sides.
    for (const char *c : {"SEQUENCIAL_CATEGORIA_PEDIDO", "FINALIDADE", "UF", "ID_CATEGORIA_AJUSTES_EFD"})
        q.paramByName(QString::fromLatin1(c)).setValue(a->fieldByName(QString::fromLatin1(c)).value());
    q.open();
    // An aggregate without grouping returns exactly one row, so the count can be read without
    // testing for an empty result.
    return q.fieldByName(QStringLiteral("quantidade")).asInteger() > 0;
}

void TF_Categoria_Pedido_Detalhe::Qr_Categoria_Ajustes_efdAfterPost(Dataset &DataSet)
{
    // Another clerk may have stored the same purpose and UF since the check.
    GravaLinhaUnica(DataSet, "categoria_ajustes_efd_finalidade_uf", [this] { RecusaAjusteDuplicado(); });
    // The first row posted makes the grid non-empty, so the delete button has to be enabled here.
    AtualizaExcluiAjuste();
}

void TF_Categoria_Pedido_Detalhe::Qr_Categoria_Ajustes_efdAfterDelete(Dataset &DataSet)
{
    GravaLinhaAgora(DataSet);
    AtualizaExcluiAjuste();
}

// ---- allowed companies -------------------------------------------------------------------------------

void TF_Categoria_Pedido_Detalhe::B_IncluiEmpresaClick(QObject *)
{
    // This must come before the insert, because the new row takes the category's key in
    // Q_CategoriaPedidoEmpresaAfterInsert.
    GravaCategoriaAntes(false);
    Q_CategoriaPedidoEmpresa->insert();
    cxGridEmpresas->setFocus(Qt::OtherFocusReason);
    cxGridEmpresas->setSelectedIndex(0);
    // Unlike the adjustments, the row is inserted first and the company chosen afterwards; the
    // search fills and posts this same row.
    cxGridEmpresasCodigoButtonClick();
}

void TF_Categoria_Pedido_Detalhe::Adiciona1Click(QObject *Sender)
{
    B_IncluiEmpresaClick(Sender);
}

void TF_Categoria_Pedido_Detalhe::B_ExcluiEmpresaClick(QObject *)
{
    GravaCategoriaAntes(false);
    if (!Q_CategoriaPedidoEmpresa->active() || Q_CategoriaPedidoEmpresa->isEmpty())
        return;
    if (ui::messageDlg(QStringLiteral("Deseja excluir registro?"), ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    Q_CategoriaPedidoEmpresa->deleteRecord();
}

void TF_Categoria_Pedido_Detalhe::Exclui1Click(QObject *Sender)
{
    B_ExcluiEmpresaClick(Sender);
}

// Lets the user pick a company for the current row. It also serves rows that already exist, so it
// saves a new category itself and does not count on B_IncluiEmpresaClick having done so.
void TF_Categoria_Pedido_Detalhe::cxGridEmpresasCodigoButtonClick()
{
    GravaCategoriaAntes(false);
    const QVariant chave = ChaveCategoria();
    if (chave.isNull())
        return;
    // the category's key is bound, never written into the text
    const QVariant codigo = F_PesquisaGlobal5->Open(SqlBuscaEmpresa(), 1, 1, 1, pgWordSearch, {}, [&chave](Query &q) {
        q.paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setValue(chave);
    });
    if (codigo.isNull())
        return;
    Query *q = Q_CategoriaPedidoEmpresa;
    // A row just inserted is already being edited; a stored one must be put into edit state before
    // its fields can be set.
    if (!EmEdicao(q))
        q->edit();
    q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigo);
    // The joined name is not read again for a row changed in memory, so it is looked up here. A
    // missing name is shown as empty text.
    const QVariant razao = BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                      QStringLiteral("CODIGO_EMPRESA"), codigo);
    q->fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(razao.isNull() ? QVariant(QString()) : razao);
    // The post fires Q_CategoriaPedidoEmpresaAfterPost, which writes the row to the database.
    q->post();
}

// Checks a company code typed into the grid: it must be a number, be registered and not yet be
// linked to this category. A valid code is posted with its name; any other ends in a message and
// Abort.
void TF_Categoria_Pedido_Detalhe::cxGridEmpresasCodigoValidate(QVariant &Value)
{
    Query *q = Q_CategoriaPedidoEmpresa;
    const QString texto = platform::db::variantToText(Value).trimmed();
    Field &codigo = q->fieldByName(QStringLiteral("CODIGO_EMPRESA"));
    // Leaving the cell unchanged must end here: for a row that holds 12, the lookup below would
    // find the row's own link and refuse 12 as already allowed.
    if (!codigo.isNull() && texto == codigo.asString())
        return;
    bool numero = false;
    // Empty text is no number either, so clearing the cell is refused like an unknown company.
    const qint64 empresa = texto.toLongLong(&numero);
    QString recusa;
    QVariant razao;
    if (numero) {
        razao = BuscaValor(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("CODIGO_EMPRESA"), empresa);
        // Registration is tested first, so the second message only appears for a company that
        // exists. The extra condition is passed as text; the key goes through toLongLong, so only
        // a number can enter it, and a null key becomes 0.
        if (razao.isNull())
            recusa = QStringLiteral("Empresa ") + texto + QStringLiteral(" não cadastrada.");
        else if (!BuscaValor(QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO_EMPRESA"),
                             QStringLiteral("ID_CATEGORIA_PEDIDO_EMPRESA"), QStringLiteral("CODIGO_EMPRESA"), empresa,
                             QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO = ") +
                                 QString::number(ChaveCategoria().toLongLong()))
                      .isNull())
            recusa = QStringLiteral("Empresa ") + texto + QStringLiteral(" já permitida para esta categoria.");
    } else {
        recusa = QStringLiteral("Empresa ") + texto + QStringLiteral(" não cadastrada.");
    }
    if (!recusa.isEmpty()) {
        ui::messageDlg(recusa, ui::MsgType::Warning, ui::mbOK);
        // The exception keeps the refused value from going on to the edit and post below.
        throw platform::Abort();
    }
    // The valid company is stored and posted here; the grid then finds its value in place.
    if (!EmEdicao(q))
        q->edit();
    codigo.setValue(empresa);
    q->fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(razao);
    q->post();
    // The grid gets the stored value back instead of the typed text, so " 12 " ends as 12.
    Value = codigo.value();
}

void TF_Categoria_Pedido_Detalhe::Q_CategoriaPedidoEmpresaAfterInsert(Dataset &DataSet)
{
    // The id and the category's key are set at insert, so the row is complete as soon as the
    // company is chosen.
    DataSet.fieldByName(QStringLiteral("ID_CATEGORIA_PEDIDO_EMPRESA"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_CATEGORIA_PEDIDO_EMPRESA")));
    DataSet.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).setValue(ChaveCategoria());
}

void TF_Categoria_Pedido_Detalhe::Q_CategoriaPedidoEmpresaAfterPost(Dataset &DataSet)
{
    GravaLinhaAgora(DataSet);
}

void TF_Categoria_Pedido_Detalhe::Q_CategoriaPedidoEmpresaAfterDelete(Dataset &DataSet)
{
    GravaLinhaAgora(DataSet);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlAjustes", &TF_Categoria_Pedido_Detalhe::SqlAjustes},
               {"SqlFinalidade", &TF_Categoria_Pedido_Detalhe::SqlFinalidade},
               {"SqlEmpresas", &TF_Categoria_Pedido_Detalhe::SqlEmpresas},
               {"SqlAjusteDuplicado", &TF_Categoria_Pedido_Detalhe::SqlAjusteDuplicado},
               {"SqlBuscaEstado", &TF_Categoria_Pedido_Detalhe::SqlBuscaEstado},
               {"SqlBuscaHistoricoIcms", &TF_Categoria_Pedido_Detalhe::SqlBuscaHistoricoIcms},
               {"SqlBuscaEmpresa", &TF_Categoria_Pedido_Detalhe::SqlBuscaEmpresa});
