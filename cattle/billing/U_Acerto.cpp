/*
 * Lists the posted settlements of one purchase order in a modal window and passes the current row
 * to the detail form. Exibe creates the list, stores the order's id and shows it; the id enters
 * the query in the beforeOpen hook, so it must be set before the table opens. FormCreate makes the
 * detail form as a child of the list and FormDestroy frees it. FormShow loads the company's
 * parameters, which the detail form later takes from Q_Parametros for its payment dialog.
 */
#include "U_Acerto.h"

#include "Compra.h"
#include "U_AcertoDetalhe.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/Form.h"
#include "ui/LayoutBuilder.h"

#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

// Also the fallback for TF_AcertoDetalhe when its owner is not a TF_Acerto, so it must not be left
// pointing at a freed list.
TF_Acerto *F_Acerto = nullptr;

// The left joins keep a settlement that lacks a property, an entry invoice or a city, with nulls
// in those columns. devolucao is 1 when no lot is linked to the settlement. Each tax subquery may
// match one row at most, since a scalar subquery that returns two is an error. The select is
// wrapped as x so that the outer clauses can use its column aliases.
QString TF_Acerto::SqlMainTable()
{
    // One row per settlement. The producer invoices are those of the order (the same text for
    // every settlement of it); the withheld income tax and social contribution are the credited
    // tax of the entry invoice, 0 when it has none.
    return QStringLiteral(R"SQL(SELECT *
  FROM (
SELECT DISTINCT /*PRG# 7346*/
       a.id_acerto, a.id_ordem_compra_gado, a.data, a.usuario, a.id_propriedade_rural,
       a.sequencial_nota_entrada, a.valor_bruto, a.icms_origem, a.aliquota_funrural, a.valor_adiantamento,
       a.valor_funrural, a.valor_liquido, a.valor_liquido AS "Valor Total", a.valor_despesas, a.encerrado,
       a.situacao_acerto, a.cancelado, a.data_icms, a.cidade_icms, a.especie_icms, a.serie_icms,
       substr(a.documento_icms, 1, 400) AS documento_icms,
       e.codigo_entidade, e.nome AS proprietario,
       pr.inscricao_produtor, pr.descricao,
       n.nota_entrada, n.situacao,
       o.compra_transferencia, o.codigo_empresa AS "Empresa",
       substr(zorva_pec.pkg_lote_abate__notas_fiscais(o.id_ordem_compra_gado), 1, 70) AS "NFP",
       CASE WHEN EXISTS (SELECT 1 FROM zorva_pec.acerto_lote al WHERE al.id_acerto = a.id_acerto)
            THEN 0 ELSE 1 END AS devolucao,
       ci.uf,
       coalesce((SELECT t.imposto_creditado FROM zorva_mat.tributacao_entrada t
                  WHERE t.sequencial_nota_entrada = a.sequencial_nota_entrada
                    AND t.tipo_imposto = 5 AND t.tipo_tributacao = 1), 0) AS valor_irrf,
       coalesce((SELECT t.imposto_creditado FROM zorva_mat.tributacao_entrada t
                  WHERE t.sequencial_nota_entrada = a.sequencial_nota_entrada
                    AND t.tipo_imposto = 11 AND t.tipo_tributacao = 1), 0) AS valor_csll
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = a.id_propriedade_rural
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = pr.id_entidade
  LEFT JOIN zorva_mat.nota_entrada n ON n.sequencial_nota_entrada = a.sequencial_nota_entrada
  LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
  LEFT JOIN zorva_fin.cidade ci ON ci.id_cidade = cep.codigo_cidade
 WHERE a.situacao_acerto = 'C'
   AND a.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
       ) x
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY data, id_acerto)SQL");
}

QString TF_Acerto::SqlParametros()
{
    return QStringLiteral("SELECT /*PRG# 7346*/ p.*\n"
                          "  FROM zorva_pec.parametros p\n"
                          " WHERE p.codigo_empresa = :CODIGO_EMPRESA");
}

TF_Acerto::TF_Acerto(QWidget *AOwner) : TF_EntryGrid5(AOwner, QStringLiteral("F_Acerto"))
{
    // Exibe assigns the global only after create has returned, so code that runs before that finds
    // the form through this line. An instance already registered is kept.
    if (!F_Acerto)
        F_Acerto = this;
    setCaption(QStringLiteral("Acerto"));
    MainTable->setSql(SqlMainTable());

    Q_Parametros = new Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setSql(SqlParametros());
    DS_Parametros = new platform::db::DataSource(this);
    DS_Parametros->setObjectName(QStringLiteral("DS_Parametros"));
    DS_Parametros->setDataSet(Q_Parametros);

    using namespace platform::ui::layout;
    // The grid reads DS_MainTable and is read only, so a row can be viewed here but not typed
    // over.
    Column{noMargins(), grow(make(DBGrid1, "DBGrid1", dataSource(DS_MainTable), readOnly()))}.attachTo(ClientArea);
    // Lower-case field names: a title click sorts by the query's own column name.
    DBGrid1->addColumn(QStringLiteral("data"), QStringLiteral("Data"), 130);
    DBGrid1->addColumn(QStringLiteral("codigo_entidade"), QStringLiteral("Pecuarista"), 80);
    DBGrid1->addColumn(QStringLiteral("proprietario"), QStringLiteral("Nome"), 220);
    DBGrid1->addColumn(QStringLiteral("id_propriedade_rural"), QStringLiteral("Propriedade Rural"), 110);
    DBGrid1->addColumn(QStringLiteral("descricao"), QStringLiteral("Nome"), 220);
    Grid = DBGrid1;

    // Looking only: no new settlement and no deletion from here.
    B_Novo->setVisible(false);
    Novo1->setVisible(false);
    B_Exclui->setVisible(false);
    Exclui1->setVisible(false);
    defineTamanhoCliente(760, 340);

    MainTable->beforeOpen = [this](Dataset &d) { MainTableBeforeOpen(d); };
    DBGrid1->onDblClick = [this](QObject *s) { DBGrid1DblClick(s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { DBGrid1TitleClick(c); };
}

TF_Acerto::~TF_Acerto()
{
    // The handlers hold this form's pointer, while the table and the grid outlive this body.
    // Clearing them first keeps a late event from reaching a form that is already partly
    // destroyed.
    MainTable->beforeOpen = nullptr;
    DBGrid1->onDblClick = nullptr;
    DBGrid1->onTitleClick = nullptr;
    // Another instance may have taken the global meanwhile, and its pointer must survive.
    if (F_Acerto == this)
        F_Acerto = nullptr;
}

void TF_Acerto::Exibe(QWidget *AOwner, platform::Id IdOrdemCompraGado)
{
    F_Acerto = ui::create<TF_Acerto>(AOwner);
    // The guard runs when Exibe is left, by return or by exception. If the form has already been
    // destroyed, its destructor has cleared the global and the delete does nothing.
    const auto libera = qScopeGuard([] {
        delete F_Acerto;
        F_Acerto = nullptr;
    });
    F_Acerto->FIdOrdemCompraGado = IdOrdemCompraGado;
    F_Acerto->showModal();
}

void TF_Acerto::FormCreate(QObject *Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // Passing this as owner matters: the detail's constructor casts it to TF_Acerto and binds its
    // fields to this list's DS_MainTable.
    F_AcertoDetalhe = ui::create<TF_AcertoDetalhe>(this);
}

void TF_Acerto::FormDestroy(QObject *Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    // Frees the detail only when it belongs to this list. The global may by then point to the
    // detail of another one.
    if (F_AcertoDetalhe && F_AcertoDetalhe->parent() == this) {
        delete F_AcertoDetalhe;
        F_AcertoDetalhe = nullptr;
    }
}

void TF_Acerto::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    // Closed first so that the reopening runs with the new company. The base FormShow comes before
    // this, as the code is read from the current row of MainTable.
    Q_Parametros->close();
    // An empty list gives a null company. Comparing with null matches no row, so Q_Parametros then
    // opens empty.
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(MainTable->isEmpty() ? QVariant() : MainTable->fieldByName(QStringLiteral("Empresa")).value());
    Q_Parametros->open();
}

void TF_Acerto::MainTableBeforeOpen(Dataset &)
{
    // Set at every opening, so a refresh or a new sort that reopens the table stays on the same
    // order.
    MainTable->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(FIdOrdemCompraGado);
}

void TF_Acerto::MainTableAfterOpen(Dataset &DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // The formats touch the display only; the stored values keep their full precision.
    for (const char *campo : {"VALOR_BRUTO", "ICMS_ORIGEM", "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO", "VALOR_DESPESAS",
                              "VALOR_FUNRURAL", "VALOR_IRRF", "VALOR_CSLL"})
        DataSet.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    // Four decimals, so that a rate such as 1.2345 is not shown rounded to two.
    DataSet.fieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setDisplayFormat(QStringLiteral("##,###,##0.0000"));
}

void TF_Acerto::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // The detail needs a current row, so with a closed or empty list nothing is opened.
    if (MainTable->active() && !MainTable->isEmpty())
        F_AcertoDetalhe->AlteraRegistro(*MainTable);
}

void TF_Acerto::DBGrid1DblClick(QObject *Sender)
{
    B_AlteraClick(Sender);
}

void TF_Acerto::DBGrid1TitleClick(DBGridColumn *Column)
{
    CliqueTitulo(Column);
}

// The settlements of an order, as the purchase order's lot page opens them.
void AbreAcertosDaOrdem(QWidget *dono, platform::Id idOrdemCompra)
{
    // Returns only once the list has been closed, as Exibe shows it modally.
    TF_Acerto::Exibe(dono, idOrdemCompra);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlMainTable", &TF_Acerto::SqlMainTable}, {"SqlParametros", &TF_Acerto::SqlParametros});
