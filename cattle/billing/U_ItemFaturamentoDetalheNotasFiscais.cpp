/*
 * Edits one invoice row of a settlement and, for the kinds C and P, the lines whose values must
 * add up to its value. TIPO_NOTA drives the form: RegraTipoNota sets panels and defaults, and
 * RegraModelo fits access key and species to the document model. Handlers write to the current row
 * of MainTable through campo, and Grava stores it. The row must be stored before its first line,
 * because lines refer to it by id. FormShow has to run before the handlers, since it attaches
 * MainTable and resets the flags that closing relies on.
 */
#include "U_ItemFaturamentoDetalheNotasFiscais.h"

#include "C_PesquisaGlobal5.h"
#include "NotasAcerto.h"
#include "U_FuncoesTexto.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_ItemFaturamentoDetalheNotasFiscaisLinhasComplemento.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using platform::Currency;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

TF_ItemFaturamentoDetalheNotasFiscais *F_ItemFaturamentoDetalheNotasFiscais = nullptr;

namespace {

// Read by b_NumeroNotaClick to copy a chosen producer invoice into the row. An invoice without a
// model comes back as 4, the same default that RegraModelo uses for a null model.
constexpr platform::TextConstant kQ_NotaFiscal = uR"SQL(SELECT /*PRG# 3331*/ n.numero_nota_fiscal_produtor, n.serie,
       n.base_calculo_icms, n.aliquota_icms, n.valor_total, n.especie,
       coalesce(n.modelo_documento_fiscal, 4) AS modelo_documento_fiscal, n.chave_acesso, n.data_emissao,
       n.data_entrada
  FROM zorva_pec.nota_fiscal_produtor n
 WHERE n.id_nota_fiscal_produtor = :ID_NOTA_FISCAL_PRODUTOR)SQL";

// The list is fixed in the statement and not read from a table. RegraModelo tests the codes 5 and
// 6 by value, so a code changed or added here has to be checked against that method too.
constexpr platform::TextConstant kQ_documentoFiscal = uR"SQL(SELECT /*PRG# 3331*/ m.codigo, m.descricao
  FROM (VALUES (1, '1B - Nota Fiscal Avulsa'), (4, '04 - Nota Fiscal de Produtor'),
               (5, '55 - Nota Fiscal Eletrônica'), (6, '01 - Nota Fiscal Modelo 1')) AS m (codigo, descricao)
 ORDER BY m.codigo)SQL";

// The left join keeps a line in the grid even when its species has no match in especie_gado; just
// the description is then empty. Ordering by the line id keeps the order stable each time
// AbreEspecies reopens the query.
constexpr platform::TextConstant kQ_AcertoEspecieComplemento =
    uR"SQL(SELECT /*PRG# 3331*/ l.id_acerto_especie_complemento,
       l.id_acerto, l.id_acerto_nota_fiscal, l.id_especie_gado, e.descricao, l.quantidade, l.valor_unitario,
       l.valor_total
  FROM zorva_pec.acerto_especie_complemento l
  LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = l.id_especie_gado
 WHERE l.id_acerto = :ID_ACERTO
   AND l.id_acerto_nota_fiscal = :ID_ACERTO_NOTA_FISCAL
 ORDER BY l.id_acerto_especie_complemento)SQL";

constexpr platform::TextConstant kInsereEspecie = uR"SQL(INSERT INTO /*PRG# 3331*/ zorva_pec.acerto_especie_complemento
  (id_acerto_especie_complemento, id_acerto, id_acerto_nota_fiscal, id_especie_gado, quantidade, valor_unitario,
   valor_total)
VALUES (:ID_ACERTO_ESPECIE_COMPLEMENTO, :ID_ACERTO, :ID_ACERTO_NOTA_FISCAL, :ID_ESPECIE_GADO, :QUANTIDADE,
        :VALOR_UNITARIO, :VALOR_TOTAL))SQL";
// The settlement and invoice row ids are not in the SET list, so changing a line cannot move it to
// another invoice.
constexpr platform::TextConstant kAlteraEspecie = uR"SQL(UPDATE /*PRG# 3331*/ zorva_pec.acerto_especie_complemento
   SET id_especie_gado = :ID_ESPECIE_GADO, quantidade = :QUANTIDADE, valor_unitario = :VALOR_UNITARIO,
       valor_total = :VALOR_TOTAL
 WHERE id_acerto_especie_complemento = :OLD_ID_ACERTO_ESPECIE_COMPLEMENTO)SQL";
constexpr platform::TextConstant kExcluiEspecie = uR"SQL(DELETE /*PRG# 3331*/ FROM zorva_pec.acerto_especie_complemento
 WHERE id_acerto_especie_complemento = :OLD_ID_ACERTO_ESPECIE_COMPLEMENTO)SQL";

// Run by B_GravaClick. Three columns are written back to the producer invoice; its number, series,
// values and dates stay as they were.
constexpr platform::TextConstant kAtualizaNotaProdutor = uR"SQL(UPDATE /*PRG# 3331*/ ZORVA_PEC.nota_fiscal_produtor
   SET modelo_documento_fiscal = :MODELO_DOCUMENTO, chave_acesso = :CHAVE_ACESSO, especie = :ESPECIE
 WHERE id_nota_fiscal_produtor = :ID_NOTA_FISCAL_PRODUTOR)SQL";

// Has no filter on active or visible categories, unlike the search statements below. FormShow can
// therefore describe the settlement's category even when the search would not list it.
constexpr platform::TextConstant kDescricaoCategoria = uR"SQL(SELECT /*PRG# 3331*/ descricao
  FROM zorva_mat.categoria_nota_entrada
 WHERE sequencial_categoria_entrada = :CODIGO)SQL";

// The suggested value of a complement: the live invoices less the gross value, the returned
// animals' value and the highlighted Funrural, as a positive amount.
constexpr platform::TextConstant kValorSugerido =
    uR"SQL(SELECT /*PRG# 3331*/ abs(coalesce(v.total, 0) - coalesce(a.valor_bruto, 0)
           - coalesce(zorva_pec.pkg_acerto__valor_devolucao_acerto(a.id_acerto), 0)
           - CASE WHEN coalesce(p.destaca_funrural_nota, 0) = 2 AND v.quantidade > 0 THEN coalesce(a.valor_funrural, 0)
                  ELSE 0 END) AS valor
  FROM zorva_pec.acerto a
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = a.id_ordem_compra_gado
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = o.codigo_empresa
 CROSS JOIN LATERAL (SELECT sum(anf.valor) AS total, count(*) AS quantidade
                       FROM zorva_pec.acerto_nota_fiscal anf
                       JOIN zorva_mat.nota_entrada ne ON ne.sequencial_nota_entrada = anf.sequencial_nota_entrada
                       JOIN zorva_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ne.id_nota_fiscal
                      WHERE anf.id_acerto = a.id_acerto
                        AND nf.situacao NOT IN ('C', 'G')) v
 WHERE a.id_acerto = :ID_ACERTO)SQL";

// Gives the company's default complement category. RegraTipoNota leaves the field empty when this
// yields null.
constexpr platform::TextConstant kCategoriaComplementoEmpresa = uR"SQL(SELECT /*PRG# 3331*/ categoria_complemento
  FROM zorva_pec.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)SQL";

} // namespace

// Lists the producer invoices of one purchase order that no settlement row uses yet, leaving out
// complements and the species GTA. The coalesce on especie matters: without it a null species
// would make the comparison null and drop the invoice from the list.
QString TF_ItemFaturamentoDetalheNotasFiscais::SqlPesquisaNotaProdutor()
{
    // The nested replace calls swap the separators by way of '#', so that neither overwrites the
    // other: 1,234.56 becomes 1#234.56, then 1#234,56 and at last 1.234,56. The blanks at the end
    // of the "Nota Fiscal" alias are also in the column name that b_NumeroNotaClick passes, so
    // both texts must change together.
    return QStringLiteral(
        "SELECT /*PRG# 3331*/ n.especie AS \"Espécie\", n.serie AS \"Série\",\n"
        "       n.numero_nota_fiscal_produtor AS \"Nota Fiscal      \",\n"
        "       to_char(n.data_emissao, 'DD/MM/YYYY') AS \"Data Emissão\",\n"
        "       to_char(n.data_entrada, 'DD/MM/YYYY') AS \"Data Entrada\",\n"
        "       replace(replace(replace(to_char(n.valor_total, 'FM999G999G990D00'), ',', '#'), '.', ','), '#', '.')\n"
        "         AS \"Valor Total\",\n"
        "       coalesce(n.modelo_documento_fiscal, 4) AS \"Modelo Documento\", n.id_nota_fiscal_produtor AS \"ID\"\n"
        "  FROM zorva_pec.nota_fiscal_produtor n\n"
        " WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
        "   AND n.complemento = 0\n"
        "   AND coalesce(n.especie, ' ') <> 'GTA'\n"
        "   AND NOT EXISTS (SELECT 1 FROM zorva_pec.acerto_nota_fiscal anf\n"
        "                    WHERE anf.id_nota_fiscal_produtor = n.id_nota_fiscal_produtor)");
}

// Builds the category search for two uses. With 0 it lists the active categories for the picker;
// with another value it is limited to one category, for DescricaoCategoria.
QString TF_ItemFaturamentoDetalheNotasFiscais::qPesquisaCategoriaEntrada(platform::Id sequencial_categoria)
{
    QString sql =
        QStringLiteral("SELECT /*PRG# 3331*/ c.sequencial_categoria_entrada AS \"Código\",\n"
                       "       c.descricao AS \"Descrição\", c.nota_complemento AS \"Categoria NF Complemento\"\n"
                       "  FROM zorva_mat.categoria_nota_entrada c\n"
                       " WHERE c.visibilidade = 'F'\n"
                       "   AND c.ativa = 1");
    // The argument just decides whether the filter is added; its value does not go into the text.
    // The caller must still bind CODIGO.
    if (sequencial_categoria != 0)
        sql += QStringLiteral("\n   AND c.sequencial_categoria_entrada = :CODIGO");
    return sql;
}

// The counterpart for complement categories, selecting by nota_complemento and not by
// visibilidade. It must keep the alias "Descrição", because DescricaoCategoria reads the result of
// either statement by that name.
QString TF_ItemFaturamentoDetalheNotasFiscais::qPesquisaCategoriaComplemento(platform::Id sequencial_categoria)
{
    QString sql = QStringLiteral("SELECT /*PRG# 3331*/ c.sequencial_categoria_entrada AS \"Código\",\n"
                                 "       c.descricao AS \"Descrição\"\n"
                                 "  FROM zorva_mat.categoria_nota_entrada c\n"
                                 " WHERE c.nota_complemento = 1\n"
                                 "   AND c.ativa = 1");
    if (sequencial_categoria != 0)
        sql += QStringLiteral("\n   AND c.sequencial_categoria_entrada = :CODIGO");
    return sql;
}

// Registers the statements of this unit by name. Those with an optional filter are entered twice,
// with 0 and with 1, so that both texts are covered; any non-zero id would give the same text as
// 1. A new statement or a new branch needs its own entry here.
ZORVA_SQL_UNIT({"kQ_NotaFiscal", kQ_NotaFiscal}, {"kQ_documentoFiscal", kQ_documentoFiscal},
               {"kQ_AcertoEspecieComplemento", kQ_AcertoEspecieComplemento}, {"kInsereEspecie", kInsereEspecie},
               {"kAlteraEspecie", kAlteraEspecie}, {"kExcluiEspecie", kExcluiEspecie},
               {"kAtualizaNotaProdutor", kAtualizaNotaProdutor}, {"kDescricaoCategoria", kDescricaoCategoria},
               {"kValorSugerido", kValorSugerido}, {"kCategoriaComplementoEmpresa", kCategoriaComplementoEmpresa},
               {"SqlPesquisaNotaProdutor", &TF_ItemFaturamentoDetalheNotasFiscais::SqlPesquisaNotaProdutor},
               {"qPesquisaCategoriaEntrada(0)",
                [] { return TF_ItemFaturamentoDetalheNotasFiscais::qPesquisaCategoriaEntrada(0); }},
               {"qPesquisaCategoriaEntrada(1)",
                [] { return TF_ItemFaturamentoDetalheNotasFiscais::qPesquisaCategoriaEntrada(1); }},
               {"qPesquisaCategoriaComplemento(0)",
                [] { return TF_ItemFaturamentoDetalheNotasFiscais::qPesquisaCategoriaComplemento(0); }},
               {"qPesquisaCategoriaComplemento(1)",
                [] { return TF_ItemFaturamentoDetalheNotasFiscais::qPesquisaCategoriaComplemento(1); }});

// Builds the form in three steps: data sets and sources, then the layout, then the event handlers.
// The sources come first because the controls are bound to them while the layout is made.
TF_ItemFaturamentoDetalheNotasFiscais::TF_ItemFaturamentoDetalheNotasFiscais(QWidget *AOwner)
    : TF_DetailGrid5(AOwner, QStringLiteral("F_ItemFaturamentoDetalheNotasFiscais"))
{
    setCaption(QStringLiteral("Detalhes do Acerto - Notas Fiscais"));
    // Has no data set yet. FormShow connects it to MainTable, so the bound controls have no row
    // behind them until then.
    DS_Nota = new platform::db::DataSource(this);
    DS_Nota->setObjectName(QStringLiteral("DS_Nota"));
    Q_NotaFiscal = new Query(this, BaseDados());
    Q_NotaFiscal->setObjectName(QStringLiteral("Q_NotaFiscal"));
    Q_NotaFiscal->setSql(kQ_NotaFiscal);
    Q_documentoFiscal = new Query(this, BaseDados());
    Q_documentoFiscal->setObjectName(QStringLiteral("Q_documentoFiscal"));
    Q_documentoFiscal->setSql(kQ_documentoFiscal);
    DS_documentoFiscal = new platform::db::DataSource(this);
    DS_documentoFiscal->setDataSet(Q_documentoFiscal);
    Q_AcertoEspecieComplemento = new Query(this, BaseDados());
    Q_AcertoEspecieComplemento->setObjectName(QStringLiteral("Q_AcertoEspecieComplemento"));
    Q_AcertoEspecieComplemento->setSql(kQ_AcertoEspecieComplemento);
    // Changes to the lines are held in the data set and written through the three statements of
    // the update object below, since the query itself joins two tables.
    Q_AcertoEspecieComplemento->setCachedUpdates(true);
    auto *upd = new platform::db::UpdateSQL(this);
    upd->setObjectName(QStringLiteral("UPD_AcertoEspecieComplemento"));
    upd->insertSql = {QString(kInsereEspecie)};
    upd->modifySql = {QString(kAlteraEspecie)};
    upd->deleteSql = {QString(kExcluiEspecie)};
    Q_AcertoEspecieComplemento->setUpdateObject(upd);
    DS_AcertoEspecieComplemento = new platform::db::DataSource(this);
    DS_AcertoEspecieComplemento->setObjectName(QStringLiteral("DS_AcertoEspecieComplemento"));
    DS_AcertoEspecieComplemento->setDataSet(Q_AcertoEspecieComplemento);

    using namespace platform::ui::layout;
    using namespace platform::controls;
    const QColor marinho(0, 0, 128);
    auto rotulo = [](const char *t) { return make<QLabel>(QString(), text(QString::fromUtf8(t))); };
    // Takes the button pointer by reference, so that make fills in the form's member and the
    // handlers can be attached to it further down.
    auto botao = [](SpeedButton *&b, const char *nome, const char *dica) {
        return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView),
                    tooltip(QString::fromUtf8(dica)));
    };
    // Rows that come and go with the kind or the model sit in a panel of their own, so
    // RegraTipoNota and RegraModelo can hide labels, fields and buttons in one call. Rows without
    // a panel stay in place for every kind.
    Column{margins(10, 8, 10, 8),
           spacing(6),
           make(cxDBRadioTipoNota, "cxDBRadioTipoNota", title(QStringLiteral("Tipo Nota")), bind(DS_Nota, "TIPO_NOTA"),
                fixedHeight(60)),
           panel(make(Panel_Categoria, "Panel_Categoria"),
                 Row{noMargins(), rotulo("Categoria Entrada"),
                     make(DBEditCategoria, "DBEditCategoria", bind(DS_Nota, "CATEGORIA_NOTA_PROPRIA"), fixedWidth(80)),
                     botao(b_CategoriaEntrada, "b_CategoriaEntrada", "Consulta Categoria Entrada"),
                     grow(make(DBTextCategoria, "DBTextCategoria", bind(DS_Nota, "DESCRICAO_CATEGORIA"), bold(),
                               textColor(marinho)))}),
           Row{noMargins(), rotulo("Nr. Nota Fiscal"),
               make(DBEditNotaFiscal, "DBEditNotaFiscal", bind(DS_Nota, "NUMERO_NOTA"), fixedWidth(110)),
               botao(b_NumeroNota, "b_NumeroNota", "Pesquisa nota fiscal de produtor"), space(12), rotulo("Espécie"),
               make(DBEditEspecie, "DBEditEspecie", bind(DS_Nota, "ESPECIE"), fixedWidth(60)), space(12),
               rotulo("Série"), make(DBEditSerie, "DBEditSerie", bind(DS_Nota, "SERIE"), fixedWidth(60)), stretch()},
           panel(make(Panel_Chave, "Panel_Chave"),
                 Row{noMargins(), rotulo("Chave de Acesso"),
                     grow(make(DBEdit10ChaveAcesso, "DBEdit10ChaveAcesso", bind(DS_Nota, "CHAVE_ACESSO")))}),
           panel(make(Panel_Datas, "Panel_Datas"),
                 Row{noMargins(), rotulo("Data Emissão"),
                     make(DataEmissao, "DataEmissao", bind(DS_Nota, "DATA_EMISSAO"), fixedWidth(110)), space(12),
                     rotulo("Data Entrada"),
                     make(DataEntrada, "DataEntrada", bind(DS_Nota, "DATA_ENTRADA"), fixedWidth(110)), stretch()}),
           Row{noMargins(), rotulo("Valor Total"),
               make(DBEditValor, "DBEditValor", bind(DS_Nota, "VALOR"), fixedWidth(120)), space(12),
               rotulo("Modelo Documento"), make(DBLookupComboBox1, "DBLookupComboBox1", fixedWidth(230)), stretch()},
           panel(make(Panel_Icms, "Panel_Icms"),
                 Row{noMargins(), rotulo("Base de Cálculo"),
                     make(DBEditBaseCalculo, "DBEditBaseCalculo", bind(DS_Nota, "BASE_ICMS"), fixedWidth(120)),
                     space(12), rotulo("Aliquota ICMS"),
                     make(DBEditAliquotaIcms, "DBEditAliquotaIcms", bind(DS_Nota, "ALIQUOTA_ICMS"), fixedWidth(70)),
                     rotulo("%"), stretch()}),
           Row{noMargins(), rotulo("Observação"),
               grow(make(DBObservacao_NFe, "DBObservacao_NFe", bind(DS_Nota, "OBSERVACAO_NFE"), fixedHeight(44)))},
           panel(make(Panel_CategoriaComplemento, "Panel_CategoriaComplemento"),
                 Row{noMargins(), rotulo("Categoria Complemento"),
                     make(DBEditCategoriaComplemento, "DBEditCategoriaComplemento",
                          bind(DS_Nota, "CATEGORIA_COMPLEMENTO"), fixedWidth(80)),
                     botao(btnCategoriaComplemento, "btnCategoriaComplemento", "Consulta Categoria Entrada"),
                     grow(make(DBTextCategoriaComplemento, "DBTextCategoriaComplemento",
                               bind(DS_Nota, "DESC_CATEGORIA_COMPLEMENTO"), bold(), textColor(marinho)))}),
           grow(panel(make(Panel_Especies, "Panel_Especies"),
                      Column{noMargins(), spacing(4),
                             Row{noMargins(),
                                 make(lblDescricaoGrid, "lblDescricaoGrid",
                                      text(QStringLiteral("Espécies que serão complementadas")), bold()),
                                 stretch(),
                                 make(b_adicionaEspecie, "b_adicionaEspecie", text(QStringLiteral("Novo Acerto")),
                                      tooltip(QStringLiteral("Novo Acerto"))),
                                 make(b_alteraEspecie, "b_alteraEspecie", text(QStringLiteral("Altera Acerto")),
                                      tooltip(QStringLiteral("Altera Acerto"))),
                                 make(b_excluiEspecie, "b_excluiEspecie", text(QStringLiteral("Exclui Acerto")),
                                      tooltip(QStringLiteral("Exclui Acerto")))},
                             grow(make(DBGridEspecies, "DBGridEspecies", dataSource(DS_AcertoEspecieComplemento),
                                       readOnly()))})),
           stretch(0)}
        .attachTo(ClientArea);
    cxDBRadioTipoNota->setItems(
        {QStringLiteral("Terceiro       "), QStringLiteral("Terceiro Complemento"), QStringLiteral("Própria")});
    // The values pair with the captions above by position: J is "Terceiro", C is "Terceiro
    // Complemento" and P is "Própria". The rules in this form compare these letters, so reordering
    // one list without the other would change what a choice means.
    cxDBRadioTipoNota->setValues({QStringLiteral("J"), QStringLiteral("C"), QStringLiteral("P")});
    cxDBRadioTipoNota->setColumns(3);
    // The combo reads its choices from one source and writes to another: it shows DESCRICAO from
    // the model list and stores the matching CODIGO in MODELO_DOCUMENTO_FISCAL of the invoice row.
    DBLookupComboBox1->setListSource(DS_documentoFiscal);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO"));
    DBLookupComboBox1->setListField(QStringLiteral("DESCRICAO"));
    DBLookupComboBox1->setDataSource(DS_Nota);
    DBLookupComboBox1->setDataField(QStringLiteral("MODELO_DOCUMENTO_FISCAL"));
    DBGridEspecies->addColumn(QStringLiteral("ID_ESPECIE_GADO"), QStringLiteral("Espécie"), 70);
    DBGridEspecies->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 220);
    DBGridEspecies->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 90);
    DBGridEspecies->addColumn(QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Valor Unitário"), 110)->displayFormat =
        QStringLiteral("##,###,##0.00");
    DBGridEspecies->addColumn(QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"), 110)->displayFormat =
        QStringLiteral("##,###,##0.00");
    DBGridEspecies->addSummary(QStringLiteral("QUANTIDADE"), platform::controls::SummaryKind::Sum);
    // This total is the figure that ValidaValorNota compares with the invoice value, so the user
    // can see a difference before saving.
    DBGridEspecies->addSummary(QStringLiteral("VALOR_TOTAL"), platform::controls::SummaryKind::Sum,
                               QStringLiteral("##,###,##0.00"));
    FirstTabField = DBEditNotaFiscal;
    defineTamanhoCliente(720, 560);

    cxDBRadioTipoNota->onChange = [this](QObject *s) { cxDBRadioTipoNotaClick(s); };
    DBLookupComboBox1->onExit = [this](QObject *s) { DBLookupComboBox1Exit(s); };
    // Change and exit share one handler, so key and species follow the model as soon as it is
    // picked and not just when the combo loses focus.
    DBLookupComboBox1->onChange = [this](QObject *s) { DBLookupComboBox1Exit(s); };
    b_NumeroNota->onClick = [this](QObject *s) { b_NumeroNotaClick(s); };
    // F3 follows the visibility of the search button, which RegraTipoNota shows just for J or an
    // empty kind. For the other kinds the key does nothing here.
    AoPressionarTecla(DBEditNotaFiscal, [this](int &key) {
        if (key == Qt::Key_F3 && b_NumeroNota->isVisible())
            b_NumeroNotaClick(b_NumeroNota);
    });
    DBEdit10ChaveAcesso->onExit = [this](QObject *s) { DBEdit10ChaveAcessoExit(s); };
    // Value and calculation base share ValorEnter, which tells them apart by the sender.
    DBEditValor->onEnter = [this](QObject *s) { ValorEnter(s); };
    DBEditBaseCalculo->onEnter = [this](QObject *s) { ValorEnter(s); };
    b_CategoriaEntrada->onClick = [this](QObject *s) { b_CategoriaEntradaClick(s); };
    btnCategoriaComplemento->onClick = [this](QObject *s) { btnCategoriaComplementoClick(s); };
    // Enter and F3 both open the search, while leaving the field by other means just looks up the
    // description of the typed code in the exit handler.
    AoPressionarTecla(DBEditCategoria, [this](int &key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3)
            b_CategoriaEntradaClick(b_CategoriaEntrada);
    });
    AoPressionarTecla(DBEditCategoriaComplemento, [this](int &key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3)
            btnCategoriaComplementoClick(btnCategoriaComplemento);
    });
    DBEditCategoria->onExit = [this](QObject *s) { DBEditCategoriaExit(s); };
    DBEditCategoriaComplemento->onExit = [this](QObject *s) { DBEditCategoriaComplementoExit(s); };
    b_adicionaEspecie->onClick = [this](QObject *s) { b_adicionaEspecieClick(s); };
    b_alteraEspecie->onClick = [this](QObject *s) { b_alteraEspecieClick(s); };
    b_excluiEspecie->onClick = [this](QObject *s) { b_excluiEspecieClick(s); };
}

// The controls are children of the form and are destroyed after this body has run. The enter, exit
// and change handlers set in the constructor are removed first, because a focus change during
// destruction would otherwise call into a form that is already partly gone.
TF_ItemFaturamentoDetalheNotasFiscais::~TF_ItemFaturamentoDetalheNotasFiscais()
{
    for (platform::controls::DataControl *c : std::initializer_list<platform::controls::DataControl *>{
             DBEdit10ChaveAcesso, DBEditValor, DBEditBaseCalculo, DBEditCategoria, DBEditCategoriaComplemento,
             DBLookupComboBox1, cxDBRadioTipoNota}) {
        c->onEnter = nullptr;
        c->onExit = nullptr;
        c->onChange = nullptr;
    }
    // The global is cleared only if it points to this instance, so destroying one form cannot
    // blank the pointer to another.
    if (F_ItemFaturamentoDetalheNotasFiscais == this)
        F_ItemFaturamentoDetalheNotasFiscais = nullptr;
}

// Creates the line editor once, owned by this form, and gives it a pointer back. The three line
// buttons use F_Especie without a check, so this must have run before any of them is clicked.
void TF_ItemFaturamentoDetalheNotasFiscais::FormCreate(QObject *Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    F_Especie = ui::create<TF_ItemFaturamentoDetalheNotasFiscaisEspecieComplemento>(this);
    F_Especie->Nota = this;
}

// Gives access to a field of the current row of MainTable, so a write changes the row being
// edited. MainTable must be set; the two rule methods test for that before they call this.
platform::db::Field &TF_ItemFaturamentoDetalheNotasFiscais::campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

// Trimmed so that a value padded with blanks still equals the one-letter codes. An empty result
// means that no kind is chosen, which RegraTipoNota treats like J.
QString TF_ItemFaturamentoDetalheNotasFiscais::tipoNota() const
{
    return campo("TIPO_NOTA").asString().trimmed();
}

// Prepares the form for one showing. The order matters: MainTable is attached before the inherited
// method runs, and the kind rule comes after the general enabling and after the model list is
// loaded.
void TF_ItemFaturamentoDetalheNotasFiscais::FormShow(QObject *Sender)
{
    DS_Nota->setDataSet(MainTable);
    TF_DetailGrid5::FormShow(Sender);
    // 1. The flags; every control enabled.
    notaGravada = false;
    saiuPeloSair = false;
    gravou = false;
    numeroProposto = 0;
    // Undoes what an earlier showing disabled. It has to come before RegraTipoNota, or it would
    // enable again the fields which that rule locks.
    HabilitaControles(this, true);
    // 2. The settlement form's entry category.
    if (Acerto && MainTable->state() != DatasetState::Browse) {
        campo("CATEGORIA_NOTA_PROPRIA").setValue(QVariant::fromValue(Acerto->postagem.categoriaEntrada));
        campo("DESCRICAO_CATEGORIA")
            .setValue(platform::db::selectValue(BaseDados(), kDescricaoCategoria,
                                                {{"CODIGO", QVariant::fromValue(Acerto->postagem.categoriaEntrada)}}));
    }
    // 3. The models, the kind rule, the lines.
    Q_documentoFiscal->close();
    Q_documentoFiscal->open();
    DBLookupComboBox1->reloadList();
    RegraTipoNota();
    AbreEspecies();
}

// Reloads the lines of the current invoice row. The parameters are taken from MainTable at this
// moment, so it has to be called again when the row gets its id or when the line editor may have
// changed something.
void TF_ItemFaturamentoDetalheNotasFiscais::AbreEspecies()
{
    Q_AcertoEspecieComplemento->close();
    Q_AcertoEspecieComplemento->paramByName(QStringLiteral("ID_ACERTO")).setValue(campo("ID_ACERTO").value());
    Q_AcertoEspecieComplemento->paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL"))
        .setValue(campo("ID_ACERTO_NOTA_FISCAL").value());
    Q_AcertoEspecieComplemento->open();
}

void TF_ItemFaturamentoDetalheNotasFiscais::cxDBRadioTipoNotaClick(QObject *)
{
    RegraTipoNota();
}

// Applies the chosen kind to the whole form: it restores a common starting state, then takes the J
// path, which returns early, or the path shared by C and P. Field values are changed only while
// the row is being inserted or edited; visibility and locks are set in either case.
void TF_ItemFaturamentoDetalheNotasFiscais::RegraTipoNota()
{
    // The change handler of the kind control may run when no open data set is there; campo could
    // not be used then.
    if (!MainTable || !MainTable->active())
        return;
    const QString tipo = tipoNota();
    // A row without a kind is handled as J, so a new row starts with locked number and values and
    // with the producer invoice search on offer.
    const bool terceiro = tipo == QLatin1String("J") || tipo.isEmpty();
    const bool editando = MainTable->state() != DatasetState::Browse;
    // 1.
    for (platform::controls::DBEdit *e :
         {DBEditNotaFiscal, DBEditSerie, DBEditBaseCalculo, DBEditAliquotaIcms, DBEditValor})
        e->setReadOnly(terceiro);
    b_NumeroNota->setVisible(terceiro);
    // 2.
    Panel_Especies->setVisible(false);
    Panel_Categoria->setVisible(false);
    Panel_CategoriaComplemento->setVisible(false);
    lblDescricaoGrid->setText(QStringLiteral("Espécies que serão complementadas"));
    Panel_Icms->setVisible(true);
    DBEditNotaFiscal->setEnabled(true);
    DBEditSerie->setEnabled(true);
    DBEdit10ChaveAcesso->setEnabled(true);
    // Drops number, series and amounts left over from another kind. The zeros also matter to
    // ValorEnter, which suggests an amount only where the field is zero.
    auto limpa = [&] {
        if (!editando)
            return;
        campo("SERIE").clear();
        campo("NUMERO_NOTA").setValue(0);
        for (const char *c : {"VALOR", "BASE_ICMS", "ALIQUOTA_ICMS"})
            campo(c).setValue(0);
    };
    // Third-party invoices have no lines, so the line panel stays hidden and the method ends here.
    // The dates are hidden as well, since they are copied from the producer invoice.
    if (terceiro) {
        // 3.
        if (editando)
            campo("COMPLEMENTO").setValue(0);
        DBEditEspecie->setEnabled(false);
        Panel_Datas->setVisible(false);
        limpa();
        Panel_Chave->setVisible(false);
        DBLookupComboBox1->setEnabled(true);
        return;
    }
    // 4a.
    if (editando) {
        // Set for both C and P, in contrast to the 0 stored for J.
        campo("COMPLEMENTO").setValue(1);
        if (Acerto) {
            campo("DATA_EMISSAO").setAsDateTime(platform::makeDateTime(Acerto->postagem.dataEmissao));
            campo("DATA_ENTRADA").setAsDateTime(platform::makeDateTime(Acerto->postagem.dataEntrada));
        }
        // Must be set before RegraModelo is called, which reads it: for C, model 4 clears the
        // access key and sets the species to NFP. For P that method returns at once, and step 4e
        // sets model and species instead.
        campo("MODELO_DOCUMENTO_FISCAL").setValue(4);
    }
    RegraModelo();
    if (tipo == QLatin1String("C")) {
        // 4b.
        DBEditEspecie->setEnabled(true);
        Panel_CategoriaComplemento->setVisible(true);
        // The company default is proposed only while the field is null, so a category the user has
        // already chosen survives another pass through this rule.
        if (editando && campo("CATEGORIA_COMPLEMENTO").isNull() && Acerto) {
            const QVariant c = platform::db::selectValue(BaseDados(), kCategoriaComplementoEmpresa,
                                                         {{"CODIGO_EMPRESA", Acerto->codigoEmpresa}});
            if (!c.isNull()) {
                campo("CATEGORIA_COMPLEMENTO").setValue(c);
                DescricaoCategoria("CATEGORIA_COMPLEMENTO", "DESC_CATEGORIA_COMPLEMENTO", true);
            }
        }
    } else {
        // 4c.
        DBEditEspecie->setEnabled(false);
    }
    // 4d.
    Panel_Datas->setVisible(true);
    // Has to come before step 4e, which writes the proposed number and series; the other way round
    // they would be wiped again.
    limpa();
    // Overrides what RegraModelo has just set: the key panel is visible but its field locked. For
    // C the field opens when model 5 is picked in the combo, because then RegraModelo runs alone.
    Panel_Chave->setVisible(true);
    DBEdit10ChaveAcesso->setEnabled(false);
    DBLookupComboBox1->setEnabled(true);
    Panel_Especies->setVisible(true);
    if (tipo == QLatin1String("P")) {
        // 4e. The number the invoice would take now, taken for real when the row is stored.
        if (editando && Acerto) {
            const notas_acerto::NumeroProposto p = notas_acerto::ProponNumero(
                BaseDados(), notas_acerto::LeNumeracao(BaseDados(), platform::Id(Acerto->codigoEmpresa)));
            // Kept beside the field so that GravaAntesDaEspecie can compare the two after the row
            // has been stored.
            numeroProposto = p.numero;
            campo("NUMERO_NOTA").setValue(p.numero);
            campo("SERIE").setValue(p.serie);
            // Replaces the 4 set in step 4a. For P, RegraModelo leaves model, key and species
            // untouched, so these values hold even when the combo is left or changed.
            campo("MODELO_DOCUMENTO_FISCAL").setValue(5);
            campo("ESPECIE").setValue(QStringLiteral("NFe"));
        }
        lblDescricaoGrid->setText(QStringLiteral("Itens"));
        Panel_Categoria->setVisible(true);
        // The number and series come from the company's numbering, so the user may see them but
        // not change them.
        DBEditNotaFiscal->setEnabled(false);
        DBEditSerie->setEnabled(false);
        DBEdit10ChaveAcesso->setEnabled(false);
        Panel_Icms->setVisible(false);
    }
    // 4f.
    if (DBEditCategoria->isVisibleTo(this) && DBEditCategoria->isEnabled())
        DBEditCategoria->setFocus(Qt::OtherFocusReason);
    else
        DBEditNotaFiscal->setFocus(Qt::OtherFocusReason);
}

void TF_ItemFaturamentoDetalheNotasFiscais::DBLookupComboBox1Exit(QObject *)
{
    RegraModelo();
}

// Fits access key and species to the document model: 5 gives NFe with an open key field, 6 gives
// NF, and any other model gives NFP, the last two with the key cleared and hidden. Own invoices
// are skipped because RegraTipoNota fixes their model and species.
void TF_ItemFaturamentoDetalheNotasFiscais::RegraModelo()
{
    if (!MainTable || !MainTable->active() || tipoNota() == QLatin1String("P"))
        return;
    const bool editando = MainTable->state() != DatasetState::Browse;
    // A row without a model counts as 4, so it gets the species NFP and no key.
    const int modelo = campo("MODELO_DOCUMENTO_FISCAL").isNull() ? 4 : campo("MODELO_DOCUMENTO_FISCAL").asInteger();
    if (modelo == 5) {
        Panel_Chave->setVisible(true);
        DBEdit10ChaveAcesso->setEnabled(true);
        if (editando) {
            // For J the key comes from the producer invoice picked last, kept in
            // chaveNotaProdutor. For C the key already in the row is left as it is.
            if (tipoNota() == QLatin1String("J"))
                campo("CHAVE_ACESSO").setValue(chaveNotaProdutor);
            campo("ESPECIE").setValue(QStringLiteral("NFe"));
        }
        DBEdit10ChaveAcesso->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (editando) {
        campo("CHAVE_ACESSO").clear();
        campo("ESPECIE").setValue(modelo == 6 ? QStringLiteral("NF") : QStringLiteral("NFP"));
    }
    DBEdit10ChaveAcesso->setEnabled(false);
    Panel_Chave->setVisible(false);
}

// Lets the user pick a producer invoice of the settlement's purchase order and copies it into the
// row. It works for the stored kind J only; an empty kind, though shown like J, does not open the
// search.
void TF_ItemFaturamentoDetalheNotasFiscais::b_NumeroNotaClick(QObject *)
{
    if (tipoNota() != QLatin1String("J") || !Acerto)
        return;
    const platform::Id ordem = Acerto->idOrdemCompra;
    // The result is used below as ID_NOTA_FISCAL_PRODUTOR, which is the eighth column of the
    // search statement, and the third is the invoice number. Adding or moving a column there means
    // adapting these positions.
    const QVariant v = TF_ItemFaturamentoDetalhe::PesquisaNotasProdutor(
        Acerto->codigoEmpresa, QStringLiteral("Nota Fiscal      "), SqlPesquisaNotaProdutor(), 8, 3,
        QStringLiteral("Espécie"),
        [&](Query &q) { q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem); });
    // The row must be in edit state before any field is written, and both outcomes below write to
    // it.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    // Closing the search without a choice empties number, species and series and sets the amounts
    // to zero, so it does not keep the invoice shown before.
    if (v.isNull()) {
        // 3. None chosen.
        campo("NUMERO_NOTA").clear();
        campo("ESPECIE").clear();
        campo("SERIE").clear();
        for (const char *c : {"BASE_ICMS", "ALIQUOTA_ICMS", "VALOR"})
            campo(c).setValue(0);
        return;
    }
    // 2. Copied from the producer invoice.
    Q_NotaFiscal->close();
    Q_NotaFiscal->paramByName(QStringLiteral("ID_NOTA_FISCAL_PRODUTOR")).setValue(v);
    Q_NotaFiscal->open();
    auto f = [this](const char *nome) -> platform::db::Field & {
        return Q_NotaFiscal->fieldByName(QString::fromLatin1(nome));
    };
    campo("ID_NOTA_FISCAL_PRODUTOR").setValue(v);
    campo("NUMERO_NOTA").setValue(f("NUMERO_NOTA_FISCAL_PRODUTOR").value());
    campo("SERIE").setValue(f("SERIE").value());
    campo("BASE_ICMS").setValue(f("BASE_CALCULO_ICMS").value());
    campo("ALIQUOTA_ICMS").setValue(f("ALIQUOTA_ICMS").value());
    campo("VALOR").setValue(f("VALOR_TOTAL").value());
    campo("ESPECIE").setValue(f("ESPECIE").value());
    // Copied before RegraModelo is called at the end, because that method decides by this field.
    // It then replaces the species copied above: an invoice of model 6, for example, ends up with
    // NF whatever its own species was.
    campo("MODELO_DOCUMENTO_FISCAL").setValue(f("MODELO_DOCUMENTO_FISCAL").value());
    campo("DATA_EMISSAO").setValue(f("DATA_EMISSAO").value());
    campo("DATA_ENTRADA").setValue(f("DATA_ENTRADA").value());
    // Must be stored before RegraModelo runs, which copies it into CHAVE_ACESSO when the model is
    // 5.
    chaveNotaProdutor = f("CHAVE_ACESSO").asString();
    DBLookupComboBox1->setEnabled(true);
    RegraModelo();
}

// Checks the typed access key and takes series and number from it, so they need not be typed. An
// empty key is accepted without a message, and nothing is filled in.
void TF_ItemFaturamentoDetalheNotasFiscais::DBEdit10ChaveAcessoExit(QObject *)
{
    const QString chave = SomenteNumeros(campo("CHAVE_ACESSO").asString());
    if (chave.isEmpty())
        return;
    QString mensagens;
    // The 55 here is the fiscal model number of the electronic invoice, which this form's own list
    // stores under the code 5.
    const QString falha = ValidaChaveAcesso(chave, 0, {}, {}, 0, 0, 55, DataEmissao->date(), mensagens);
    if (!falha.trimmed().isEmpty()) {
        ui::messageDlg(falha, ui::MsgType::Error, ui::mbOK);
        DBEdit10ChaveAcesso->setFocus(Qt::OtherFocusReason);
        // Abort stops whatever led to leaving the field, and the focus is already back on the key,
        // so the user corrects it in place.
        throw platform::Abort();
    }
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("MODELO_DOCUMENTO_FISCAL").setValue(5);
    // In the 44-digit NF-e key, counted from zero, positions 22 to 24 hold the series and 25 to 33
    // the number.
    const QString serie = chave.mid(22, 3);
    bool numerica = false;
    const int s = serie.toInt(&numerica);
    // Going through an integer removes the leading zeros: 001 becomes 1. The number below is
    // treated alike, so 000012345 is stored as 12345.
    campo("SERIE").setValue(numerica ? QString::number(s) : serie);
    campo("NUMERO_NOTA").setValue(chave.mid(25, 9).toLongLong());
    campo("ESPECIE").setValue(QStringLiteral("NFe"));
}

// Suggests an amount on entering the value or calculation base of a C or P row. An amount that is
// not zero is kept, so entering the field again does not overwrite what was typed.
void TF_ItemFaturamentoDetalheNotasFiscais::ValorEnter(QObject *Sender)
{
    const QString tipo = tipoNota();
    if (tipo != QLatin1String("C") && tipo != QLatin1String("P"))
        return;
    const char *nome = Sender == DBEditBaseCalculo ? "BASE_ICMS" : "VALOR";
    if (!campo(nome).asCurrency().isZero())
        return;
    // Example: live invoices of 950.00 against a gross value of 1,000.00, with no returned animals
    // and no highlighted Funrural, suggest 50.00. With a highlighted Funrural of 15.00 the
    // difference is -65.00, and 65.00 is suggested.
    const QVariant v =
        platform::db::selectValue(BaseDados(), kValorSugerido, {{"ID_ACERTO", campo("ID_ACERTO").value()}});
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo(nome).setValue(v);
}

// Looks up the category code in one field and writes its description to another. The flag selects
// the statement and with it the rule for which categories count.
void TF_ItemFaturamentoDetalheNotasFiscais::DescricaoCategoria(const char *codigo, const char *descricao,
                                                               bool complemento)
{
    const platform::Id c = campo(codigo).isNull() ? 0 : campo(codigo).asId();
    // Without a code there is nothing to look up, and the description field is left as it is.
    if (c == 0)
        return;
    const QString sql = complemento ? qPesquisaCategoriaComplemento(c) : qPesquisaCategoriaEntrada(c);
    Query q(nullptr, BaseDados());
    q.setSql(sql);
    q.paramByName(QStringLiteral("CODIGO")).setAsInteger(c);
    q.open();
    // A code that does not exist, is inactive or is of the wrong sort gives no row. The
    // description then becomes null, which shows the user that the code was not accepted; the code
    // itself stays in the row.
    campo(descricao).setValue(q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("Descrição")).value());
}

// Passes 0 to get the full list. The result is stored as the category code, so the code has to
// remain the first column of the statement. Closing the search without a choice changes nothing.
void TF_ItemFaturamentoDetalheNotasFiscais::b_CategoriaEntradaClick(QObject *)
{
    const QVariant v = F_PesquisaGlobal5->Open(qPesquisaCategoriaEntrada(0), 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("CATEGORIA_NOTA_PROPRIA").setValue(v);
    DescricaoCategoria("CATEGORIA_NOTA_PROPRIA", "DESCRICAO_CATEGORIA", false);
}

// Works like the entry category search, but with the complement list and its own pair of fields.
void TF_ItemFaturamentoDetalheNotasFiscais::btnCategoriaComplementoClick(QObject *)
{
    const QVariant v = F_PesquisaGlobal5->Open(qPesquisaCategoriaComplemento(0), 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("CATEGORIA_COMPLEMENTO").setValue(v);
    DescricaoCategoria("CATEGORIA_COMPLEMENTO", "DESC_CATEGORIA_COMPLEMENTO", true);
}

// Covers a code typed by hand: the description is refreshed when the field is left, without
// opening the search.
void TF_ItemFaturamentoDetalheNotasFiscais::DBEditCategoriaExit(QObject *)
{
    DescricaoCategoria("CATEGORIA_NOTA_PROPRIA", "DESCRICAO_CATEGORIA", false);
}

void TF_ItemFaturamentoDetalheNotasFiscais::DBEditCategoriaComplementoExit(QObject *)
{
    DescricaoCategoria("CATEGORIA_COMPLEMENTO", "DESC_CATEGORIA_COMPLEMENTO", true);
}

// Returns true when the row may be saved or left. Only C and P rows with a value above zero are
// checked; for them the lines must add up to the invoice value, and a row without lines fails.
bool TF_ItemFaturamentoDetalheNotasFiscais::ValidaValorNota()
{
    const QString tipo = tipoNota();
    if ((tipo != QLatin1String("C") && tipo != QLatin1String("P")) || !(Currency() < campo("VALOR").asCurrency()))
        return true;
    Currency soma;
    bool vazia = true;
    if (Q_AcertoEspecieComplemento->active())
        for (platform::db::RecordWalk w(*Q_AcertoEspecieComplemento); w.next();) {
            vazia = false;
            soma += Q_AcertoEspecieComplemento->fieldByName(QStringLiteral("VALOR_TOTAL")).asCurrency();
        }
    // The sum is rounded after adding, not line by line. Three lines of 33.334 give 100.002 and
    // match an invoice of 100.00, whereas rounding each line first would give 99.99.
    const auto r2 = [](Currency c) { return c.rounded(2, platform::Rounding::HalfAwayFromZero); };
    if (!vazia && r2(soma) == r2(campo("VALOR").asCurrency()))
        return true;
    // The message quotes the grid caption, which RegraTipoNota sets to "Itens" for P, so it names
    // the list the user sees.
    ui::messageBox(QStringLiteral("Atenção! O Valor Total da Nota não confere com a soma do valor total lançado em ") +
                       lblDescricaoGrid->text() + QStringLiteral("\rVerifique!"),
                   QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

// Checks the row, stores it and closes the form. A failed check throws Abort, so neither the flag
// nor the closing at the end is reached and the user stays on the row.
void TF_ItemFaturamentoDetalheNotasFiscais::B_GravaClick(QObject *Sender)
{
    // Comes first so that the checks below work on the field values as the exit handling leaves
    // them.
    ExecutaOnExit();
    // 1, 2.
    if (!ValidaValorNota())
        throw platform::Abort();
    // Applies to C only, where the user can type both dates. Times are ignored and equal dates
    // pass: issued on the 10th and entered on the 9th is refused, both on the 10th is accepted.
    if (tipoNota() == QLatin1String("C") && !campo("DATA_EMISSAO").isNull() && !campo("DATA_ENTRADA").isNull() &&
        campo("DATA_ENTRADA").asDateTime().date() < campo("DATA_EMISSAO").asDateTime().date()) {
        ui::messageDlg(QStringLiteral("Data da Emissão é maior do que a data de Entrada! "), ui::MsgType::Error,
                       ui::mbOK);
        throw platform::Abort();
    }
    // 3. The producer invoice takes the model, key and species typed here (in the save's transaction).
    if (!campo("ID_NOTA_FISCAL_PRODUTOR").isNull()) {
        // Encloses both writes, so the producer invoice and the settlement row change together. If
        // Grava throws, the commit is not reached.
        platform::db::Transaction t(BaseDados());
        platform::db::executeSql(
            BaseDados(), kAtualizaNotaProdutor,
            {{"MODELO_DOCUMENTO", campo("MODELO_DOCUMENTO_FISCAL").value()},
             {"CHAVE_ACESSO",
              Panel_Chave->isVisibleTo(this) ? SomenteNumeros(campo("CHAVE_ACESSO").asString()) : QString()},
             {"ESPECIE", campo("ESPECIE").value()},
             {"ID_NOTA_FISCAL_PRODUTOR", campo("ID_NOTA_FISCAL_PRODUTOR").value()}});
        Grava();
        t.commit();
    } else {
        Grava();
    }
    // Set after Grava has returned, so a failed save leaves it false. FormCloseQuery reads it and
    // must find it set before the form closes.
    gravou = true;
    closeForm();
    Q_UNUSED(Sender);
}

// The current row has to balance before another is started. The rule is then applied again,
// because the new row needs its own kind defaults and panel layout.
void TF_ItemFaturamentoDetalheNotasFiscais::B_NovoClick(QObject *Sender)
{
    if (!ValidaValorNota())
        throw platform::Abort();
    TF_DetailGrid5::B_NovoClick(Sender);
    RegraTipoNota();
}

void TF_ItemFaturamentoDetalheNotasFiscais::B_SairClick(QObject *Sender)
{
    // The pending changes are dropped and the flag is set before the inherited exit runs, because
    // FormCloseQuery looks at the flag to decide whether the totals still matter.
    MainTable->cancel();
    saiuPeloSair = true;
    TF_DetailGrid5::B_SairClick(Sender);
}

// Decides whether the form may close. Leaving through the exit button skips the total check, as
// the edit has been cancelled; any other way of closing has to pass it.
void TF_ItemFaturamentoDetalheNotasFiscais::FormCloseQuery(QObject *Sender, bool &CanClose)
{
    if (!saiuPeloSair && !ValidaValorNota()) {
        CanClose = false;
        return;
    }
    TF_DetailGrid5::FormCloseQuery(Sender, CanClose);
    if (!CanClose)
        return;
    // A complement or own row stored for its lines is stored once more with its final values.
    const QString tipo = tipoNota();
    // The inherited check has agreed by now. Leaving without a save keeps gravou false, so nothing
    // is written, and J rows are left out because they have no lines.
    if (gravou && (tipo == QLatin1String("C") || tipo == QLatin1String("P")) && MainTable->active() &&
        MainTable->state() == DatasetState::Browse) {
        MainTable->edit();
        Grava();
    }
}

// Stores the invoice row ahead of its first line, since a line carries the row's id. It acts once
// per showing, guarded by notaGravada, and not at all in Browse state, where nothing is pending.
void TF_ItemFaturamentoDetalheNotasFiscais::GravaAntesDaEspecie()
{
    if (notaGravada || MainTable->state() == DatasetState::Browse)
        return;
    Grava();
    // Storing ends the edit, so it is opened again and the user can go on changing the invoice
    // after adding lines. The flag is set last and stays false if Grava throws.
    MainTable->edit();
    notaGravada = true;
    // An own invoice shows the number it took.
    if (tipoNota() == QLatin1String("P") && numeroProposto > 0 && campo("NUMERO_NOTA").asLargeInt() != numeroProposto)
        campo("NUMERO_NOTA").setValue(numeroProposto);
}

// The order counts: the row is stored, then the query is reopened with the row's id before the new
// line is entered. The second reopening shows the result with its description and updates the
// totals.
void TF_ItemFaturamentoDetalheNotasFiscais::b_adicionaEspecieClick(QObject *)
{
    GravaAntesDaEspecie();
    AbreEspecies();
    F_Especie->NovoRegistro(*Q_AcertoEspecieComplemento);
    AbreEspecies();
}

// Needs no store beforehand, because a line in the grid was found by the id of its invoice row.
// With an empty grid there is no line to change and the click does nothing.
void TF_ItemFaturamentoDetalheNotasFiscais::b_alteraEspecieClick(QObject *)
{
    if (Q_AcertoEspecieComplemento->isEmpty())
        return;
    F_Especie->AlteraRegistro(*Q_AcertoEspecieComplemento);
    AbreEspecies();
}

void TF_ItemFaturamentoDetalheNotasFiscais::b_excluiEspecieClick(QObject *)
{
    if (Q_AcertoEspecieComplemento->isEmpty())
        return;
    F_Especie->ExcluiRegistro(*Q_AcertoEspecieComplemento, true, 0);
    // Reloaded after the deletion so that the grid and ValidaValorNota work on the remaining
    // lines; removing the last one makes a C or P row with a value fail that check.
    AbreEspecies();
}
