/*
 * Shows the reclassified carcass weighings of one purchase order in a read-only grid, two
 * carcasses to a row. The constructor builds the query, the grid and two caption strips above it.
 * FormShow finds the billing list, binds its current order number and reopens the query, whose
 * afterOpen handler sets the number formats. The strips belong to no layout, so PosicionaFaixas
 * recomputes their place each time the grid reports a change in its column geometry. The
 * destructor unhooks both handlers before the members they use go away.
 */
#include "U_ConsultaCarcacas.h"

#include "U_FaturamentoEntrada.h"
#include "controls/DBGrid.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>

namespace {
// The unit's statements.
constexpr platform::TextConstant kCarcacas = uR"SQL(SELECT /*3320*/
       e.descricao AS "Espécie",
       c.carcaca1 AS "Número Carcaça1",
       c.peso1 AS "Peso",
       c.carcaca2 AS "Número Carcaça2",
       c.peso2 AS "Peso2",
       c.peso1 + c.peso2 AS "Total",
       t.sigla AS "SIGLA",
       t.descricao AS "Tipificação",
       q.descricao AS "Qualidade",
       cl.descricao AS "Classificação",
       c.id_carcaca_pesagem, c.id_lote_abate, c.id_especie_gado, c.id_classificacao_pesagem,
       c.id_tipificacao_gado, c.id_qualidade_carcaca
  FROM zorva_pec.carcaca_pesagem c
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
  JOIN zorva_pec.classificacao_pesagem cl ON cl.id_classificacao_pesagem = c.id_classificacao_pesagem
  JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = c.id_qualidade_carcaca
  JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = c.id_tipificacao_gado
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
 WHERE c.modificado = 1
   AND l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY c.id_carcaca_pesagem)SQL";
} // namespace

using namespace platform::controls;
using platform::db::Query;

TF_ConsultaCarcacas *F_ConsultaCarcacas = nullptr;

TF_ConsultaCarcacas::TF_ConsultaCarcacas(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_ConsultaCarcacas"))
{
    setCaption(QStringLiteral("Consulta Classificação das Carcaças"));
    Q_Carcacas = new Query(this);
    Q_Carcacas->setObjectName(QStringLiteral("Q_Carcacas"));
    Q_Carcacas->setSql(kCarcacas);
    DS_Carcacas = new platform::db::DataSource(this);
    DS_Carcacas->setObjectName(QStringLiteral("DS_Carcacas"));
    DS_Carcacas->setDataSet(Q_Carcacas);

    using namespace platform::ui::layout;
    Column{margins(4, 4, 4, 4), spacing(0), make(Panel_Cabecalho, "Panel_Cabecalho"),
           grow(make(DBGrid1, "DBGrid1", dataSource(DS_Carcacas), readOnly()))}
        .attachTo(ClientArea);
    // Two strips over the titles, each spanning the number and weight columns of its carcass:
    // placed over the grid's columns by PosicionaFaixas, not by a layout.
    auto faixa = [this](const QString &nome, const QString &texto) {
        // The label is a child of Panel_Cabecalho, so the geometry that PosicionaFaixas gives it
        // is in that panel's coordinates and Qt deletes it with the panel.
        auto *l = new QLabel(texto, Panel_Cabecalho);
        l->setObjectName(nome);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    Label_Carcaca1 = faixa(QStringLiteral("Label_Carcaca1"), QStringLiteral("Carcaça 1"));
    Label_Carcaca2 = faixa(QStringLiteral("Label_Carcaca2"), QStringLiteral("Carcaça 2"));
    // The height is taken after faixa has set the frame and the bold font, so the panel fits the
    // caption as it is really drawn. PosicionaFaixas later stretches both strips to this height.
    Panel_Cabecalho->setFixedHeight(Label_Carcaca1->sizeHint().height());

    DBGrid1->addColumn(QStringLiteral("Espécie"), QString(), 120);
    DBGrid1->addColumn(QStringLiteral("Número Carcaça1"), QStringLiteral("Número"), 60);
    DBGrid1->addColumn(QStringLiteral("Peso"), QStringLiteral("Peso 1"), 70);
    DBGrid1->addColumn(QStringLiteral("Número Carcaça2"), QStringLiteral("Número"), 60);
    DBGrid1->addColumn(QStringLiteral("Peso2"), QString(), 70);
    DBGrid1->addColumn(QStringLiteral("Total"), QString(), 70);
    DBGrid1->addColumn(QStringLiteral("SIGLA"), QStringLiteral("Tipificacao"), 70);
    DBGrid1->addColumn(QStringLiteral("Qualidade"), QString(), 150);
    DBGrid1->addColumn(QStringLiteral("Classificação"), QString(), 170);
    // Only the background of this one column is changed; the other cells keep the style the grid
    // passed in.
    DBGrid1->onDrawCell = [](int, const DBGridColumn &c, CellStyle &s) {
        if (c.fieldName == u"Classificação")
            s.background = colorFromRef(15983273);
    };
    // A resized, moved or scrolled column would leave its strip behind without this connection,
    // since nothing else calls PosicionaFaixas.
    connect(DBGrid1, &DBGrid::columnGeometryChanged, this, [this] { PosicionaFaixas(); });
    Q_Carcacas->afterOpen = [this](platform::db::Dataset &ds) { Q_CarcacasAfterOpen(ds); };
    defineTamanhoCliente(860, 420);
}

TF_ConsultaCarcacas::~TF_ConsultaCarcacas()
{
    // The grid and the query outlive this part of the window: their handlers go with it (a grid
    // still on screen reports its columns moving while it is taken down).
    disconnect(DBGrid1, nullptr, this, nullptr);
    Q_Carcacas->afterOpen = nullptr;
}

// Places each strip from the left edge of its number column to the right edge of its weight
// column. If the grid and the panel start at the same x and columnsRect gives x 120 and width 130,
// the strip gets x 120 and width 130 in the panel.
void TF_ConsultaCarcacas::PosicionaFaixas()
{
    // The grid and the panel are siblings, so both origins are mapped to ClientArea and
    // subtracted; the result turns a grid x into a panel x.
    const QPoint grade = DBGrid1->mapTo(ClientArea, QPoint()) - Panel_Cabecalho->mapTo(ClientArea, QPoint());
    const auto posiciona = [&](QLabel *faixa, const char *numero, const char *peso) {
        const QRect r = DBGrid1->columnsRect(DBGrid1->visibleIndexOf(QString::fromUtf8(numero)),
                                             DBGrid1->visibleIndexOf(QString::fromUtf8(peso)));
        // When the grid gives no valid rectangle for the pair of columns, the strip is hidden
        // instead of being drawn at a meaningless place.
        faixa->setVisible(r.isValid());
        faixa->setGeometry(grade.x() + r.x(), 0, r.width(), Panel_Cabecalho->height());
    };
    posiciona(Label_Carcaca1, "Número Carcaça1", "Peso");
    posiciona(Label_Carcaca2, "Número Carcaça2", "Peso2");
}

void TF_ConsultaCarcacas::FormShow(QObject *Sender)
{
    // The nearest billing list among the window's parents wins over the global one, so a window
    // opened from a second list follows that list and not the first.
    TF_Single_Form5::FormShow(Sender);
    TF_FaturamentoEntrada *lista = nullptr;
    for (QObject *o = parent(); o && !lista; o = o->parent())
        lista = qobject_cast<TF_FaturamentoEntrada *>(o);
    if (!lista)
        lista = F_FaturamentoEntrada;
    Q_Carcacas->close();
    platform::db::Param &oc = Q_Carcacas->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"));
    // The type is set explicitly because the value below may be an empty QVariant, which carries
    // no type of its own.
    oc.setDataType(platform::db::FieldType::Integer);
    // Without a list, or with a closed or empty one, the parameter is null. In SQL a comparison
    // with null matches no row, so the window opens with an empty grid instead of failing.
    oc.setValue(lista && lista->MainTable->active() && !lista->MainTable->isEmpty()
                    ? lista->MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value()
                    : QVariant());
    Q_Carcacas->open();
}

void TF_ConsultaCarcacas::Q_CarcacasAfterOpen(platform::db::Dataset &DataSet)
{
    // The formats are set here and not in the constructor because they belong to the fields of the
    // opened query. Weights show one decimal, and carcass numbers are padded to four digits, 37 as
    // 0037; the stored values do not change.
    for (const char *campo : {"Peso", "Peso2", "Total"})
        DataSet.fieldByName(QString::fromUtf8(campo)).setDisplayFormat(QStringLiteral("##,###,##0.0"));
    for (const char *campo : {"Número Carcaça1", "Número Carcaça2"})
        DataSet.fieldByName(QString::fromUtf8(campo)).setDisplayFormat(QStringLiteral("0000"));
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kCarcacas", kCarcacas});
