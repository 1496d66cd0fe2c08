/*
 * Builds and previews the listing of a grid. ImprimeListagem5 creates the report, lets one of the
 * three public builders fill it, titles it and frees it after the preview. The builders share
 * criaRelatorio, which turns grid columns into TColunaListagem entries according to the kind of
 * grid, and MontaColunasListagem then sets them out on the header and detail bands. The older
 * TF_Listagem uses that last step too, so a change to it affects both listings.
 */
#include "U_Listagem5.h"

#include "controls/DBGrid.h"
#include "db/Field.h"
#include "ui/Application.h"

#include <QScopeGuard>

using namespace platform::report;
using platform::controls::DBGrid;
using platform::controls::DBGridColumn;
using platform::db::FieldType;

TF_Listagem5 *F_Listagem5 = nullptr;

namespace {
// The grid's width of a column, in pixels (a column the view does not show: the default 64).
int larguraColuna(DBGrid *grid, DBGridColumn *col)
{
    if (col->width > 0)
        return col->width;
    // columnWidth expects a position among the visible columns, not among all of them. A hidden
    // column gives -1 here and falls through to 64.
    const int visivel = grid->visibleColumns().indexOf(col);
    if (visivel >= 0 && grid->columnWidth(visivel) > 0)
        return grid->columnWidth(visivel);
    return 64;
}

// The column's own title wins, then the field's label; the bare field name serves a column that
// has neither.
QString tituloColuna(DBGridColumn *col)
{
    if (!col->title.isEmpty())
        return col->title;
    if (const platform::db::Field *f = col->field())
        return f->displayLabel();
    return col->fieldName;
}
} // namespace

bool CampoAlinhadoDireita(const platform::db::Field *field)
{
    if (!field)
        return false;
    switch (field->dataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD: return true;
    default: return false;
    }
}

// Adds text and date-time to the types of CampoAlinhadoDireita: a String field is right-aligned
// here but left-aligned in a record grid.
bool CampoDeVisaoAlinhadoDireita(const platform::db::Field *field)
{
    if (!field)
        return false;
    switch (field->dataType()) {
    case FieldType::String:
    case FieldType::DateTime: return true;
    default: return CampoAlinhadoDireita(field);
    }
}

TF_Listagem5::TF_Listagem5(QObject *owner, const QString &name) : TF_Relatorio_Default5(owner, name)
{
    ColumnHeaderBand1 = addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), px(20));
    ColumnHeaderBand1->color = QColor(0xC0, 0xC0, 0xC0); // silver
    DetailBand1 = addBand(BandType::Detail, QStringLiteral("DetailBand1"), px(17));
    DetailBand1->color = Qt::white;
    QRShape2->visible = false;
    ShapeRodape->visible = false;
}

void TF_Listagem5::CriaRelatorio(DBGrid *Grid)
{
    criaRelatorio(Grid, Grade::Registros);
}

void TF_Listagem5::CriaRelatorioTV(DBGrid *cxGridTV)
{
    criaRelatorio(cxGridTV, Grade::Tabela);
}

void TF_Listagem5::CriaRelatorioBandTV(DBGrid *cxGridBDTV)
{
    criaRelatorio(cxGridBDTV, Grade::Bandas);
}

// A null grid or one without a dataset leaves the report without columns.
void TF_Listagem5::criaRelatorio(DBGrid *grid, Grade tipo)
{
    if (!grid || !grid->dataset())
        return;
    dataset = grid->dataset();
    // A banded view lists what it shows, while the other kinds also take hidden columns. A grid
    // with no columns in columns() falls back on its visible ones.
    QList<DBGridColumn *> cols = tipo == Grade::Bandas ? grid->visibleColumns() : grid->columns();
    if (cols.isEmpty())
        cols = grid->visibleColumns();
    QList<TColunaListagem> colunas;
    for (DBGridColumn *col : cols) {
        TColunaListagem c;
        c.titulo = tituloColuna(col);
        c.campo = col->fieldName;
        c.largura = larguraColuna(grid, col);
        const bool direita =
            tipo == Grade::Registros ? CampoAlinhadoDireita(col->field()) : CampoDeVisaoAlinhadoDireita(col->field());
        c.alinhamentoTitulo = c.alinhamentoDado = direita ? Qt::AlignRight : Qt::AlignLeft;
        colunas << c;
    }
    MontaColunasListagem(*this, ColumnHeaderBand1, DetailBand1, colunas);
}

// Appends to what the header band already holds, so the order of `colunas` is the printed order
// and a second call continues to the right.
void MontaColunasListagem(TF_Relatorio_Default5 &relatorio, Band *cabecalho, Band *detalhe,
                          const QList<TColunaListagem> &colunas)
{
    const auto px = &TF_Relatorio_Default5::px;
    const double eps = 0.001;
    for (const TColunaListagem &c : colunas) {
        double left = px(1);
        bool primeiro = true;
        // The first item replaces the starting 1 and later ones can only push further right. On an
        // empty header, widths 100 and 50 give a first column from 1 to 101 and a second from 111
        // to 161.
        for (ReportItem *it : cabecalho->items()) {
            left = primeiro ? it->right() + px(10) : qMax(left, it->right() + px(10));
            primeiro = false;
        }
        auto *label = cabecalho->add<Label>(QString(), c.titulo);
        label->setGeometry(left, px(3), px(c.largura), px(14));
        label->font.setBold(true);
        label->alignment = c.alinhamentoTitulo | Qt::AlignTop;
        auto *texto = detalhe->add<DBText>(QString(), c.campo);
        texto->setGeometry(left, px(1), px(c.largura), px(15));
        texto->alignment = c.alinhamentoDado | Qt::AlignTop;

        // `eps` absorbs rounding in the sums, so a column ending exactly at the edge still fits.
        // The test for Portrait makes the turn, and the footer's shift with it, happen once at
        // most.
        if (texto->right() > detalhe->width() + eps && relatorio.page.orientation == Orientation::Portrait) {
            relatorio.page.orientation = Orientation::Landscape;
            for (ReportItem *it : {static_cast<ReportItem *>(relatorio.QRLabel5), static_cast<ReportItem *>(relatorio.QRSysData1),
                                   static_cast<ReportItem *>(relatorio.QRLabel6), static_cast<ReportItem *>(relatorio.QRSysData2)})
                it->left += px(328);
        }
        // Measured again because the turn may have made room. Title and field go together so the
        // bands stay paired, and the loop goes on: a narrower column after a dropped one can still
        // find a place.
        if (texto->right() > detalhe->width() + eps) {
            delete label;
            delete texto;
        }
    }
}

void ImprimeListagem5(DBGrid *grade, void (TF_Listagem5::*cria)(DBGrid *), const QString &titulo)
{
    auto *listagem = new TF_Listagem5(nullptr, QStringLiteral("F_Listagem5"));
    platform::ui::Application::instance().own(listagem);
    F_Listagem5 = listagem;
    // Frees the listing even when building or previewing throws, and leaves the global alone if it
    // has come to point at another listing.
    auto libera = qScopeGuard([listagem] {
        if (F_Listagem5 == listagem)
            F_Listagem5 = nullptr;
        delete listagem;
    });
    (listagem->*cria)(grade);
    listagem->QRLabel1->text = titulo;
    listagem->Preview();
}
