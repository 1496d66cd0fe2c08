/*
 * Turns the visible columns of a record grid into a framed listing. CriaRelatorio gathers title,
 * field, width and alignment per column, and MontaColunasListagem, shared with the newer listing,
 * places them on the two bands the constructor made.
 */
#include "U_Listagem.h"

#include "controls/DBGrid.h"
#include "db/Field.h"

using namespace platform::report;
using platform::controls::DBGrid;
using platform::controls::DBGridColumn;

TF_Listagem *F_Listagem = nullptr;

TF_Listagem::TF_Listagem(QObject *owner, const QString &name) : TF_Relatorio_Default(owner, name)
{
    ColumnHeaderBand1 = addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), px(20));
    ColumnHeaderBand1->frame.setAll(true);
    DetailBand1 = addBand(BandType::Detail, QStringLiteral("DetailBand1"), px(17));
    DetailBand1->frame.setAll(true);
}

// Without a grid or dataset the report stays without columns. Call it once per listing, since a
// second call would add its columns after the first ones.
void TF_Listagem::CriaRelatorio(DBGrid *Grid)
{
    if (!Grid || !Grid->dataset())
        return;
    dataset = Grid->dataset();
    QList<TColunaListagem> colunas;
    const QList<DBGridColumn *> cols = Grid->visibleColumns();
    for (int i = 0; i < cols.size(); ++i) {
        DBGridColumn *col = cols[i];
        const platform::db::Field *f = col->field();
        TColunaListagem c;
        c.titulo = !col->title.isEmpty() ? col->title : (f ? f->displayLabel() : col->fieldName);
        c.campo = col->fieldName;
        // columnWidth takes the position among the visible columns, which is why the loop counts
        // by index.
        c.largura = col->width > 0 ? col->width : (Grid->columnWidth(i) > 0 ? Grid->columnWidth(i) : 64);
        c.alinhamentoTitulo = col->titleAlignment & Qt::AlignHorizontal_Mask;
        Qt::Alignment a = col->alignment & Qt::AlignHorizontal_Mask;
        // The field's alignment counts only when the column sets no horizontal one; left is the
        // last resort.
        if (!a && f)
            a = f->alignment() & Qt::AlignHorizontal_Mask;
        c.alinhamentoDado = a ? a : Qt::AlignLeft;
        colunas << c;
    }
    MontaColunasListagem(*this, ColumnHeaderBand1, DetailBand1, colunas);
}
