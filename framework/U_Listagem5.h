#pragma once
// The listing the browse windows print: one column per grid column under a bold title row,
// one line per record of the grid's dataset, on the default layout. A grid too wide for a
// portrait page turns the page to landscape once; columns that still do not fit are left out.
#include "U_Relatorio_Default5.h"

namespace platform::controls {
class DBGrid;
}

class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject *owner = nullptr, const QString &name = QStringLiteral("F_Listagem5"));

    platform::report::Band *ColumnHeaderBand1;
    platform::report::Band *DetailBand1;

    // A record grid: every column; integer and decimal fields to the right.
    void CriaRelatorio(platform::controls::DBGrid *Grid);
    // A table view of the grid pack: every column; text, number and date fields to the right.
    void CriaRelatorioTV(platform::controls::DBGrid *cxGridTV);
    // A banded table view: its visible columns, aligned as a table view's.
    void CriaRelatorioBandTV(platform::controls::DBGrid *cxGridBDTV);

private:
    enum class Grade { Registros, Tabela, Bandas };
    void criaRelatorio(platform::controls::DBGrid *grid, Grade tipo);
};

// One column of a listing as its grid gives it.
struct TColunaListagem {
    QString titulo;
    QString campo;
    int largura = 0; // pixels
    Qt::Alignment alinhamentoTitulo = Qt::AlignLeft;
    Qt::Alignment alinhamentoDado = Qt::AlignLeft;
};

// Places the columns of a listing in order: a bold title on the header band 10 pixels right of
// its rightmost control (the first at 1) and the field below it on the detail band. A column
// that ends beyond the band turns a portrait page to landscape (the footer's date and page
// move along); a column that still does not fit is left out.
void MontaColunasListagem(TF_Relatorio_Default5 &relatorio, platform::report::Band *cabecalho,
                          platform::report::Band *detalhe, const QList<TColunaListagem> &colunas);

// The listing while a browse window prints it.
extern TF_Listagem5 *F_Listagem5;

// Prints a browse window's listing of a grid: creates the listing (kept in F_Listagem5 while it
// runs), builds it with `cria`, titles it and shows its preview; the listing is freed after.
void ImprimeListagem5(platform::controls::DBGrid *grade, void (TF_Listagem5::*cria)(platform::controls::DBGrid *),
                      const QString &titulo);

// Fields printed right-aligned: in a record grid integers, floats, currencies and decimals; in a
// table view also texts and date-times.
bool CampoAlinhadoDireita(const platform::db::Field *field);
bool CampoDeVisaoAlinhadoDireita(const platform::db::Field *field);
