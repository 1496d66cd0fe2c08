#pragma once
// The older listing: the visible columns of a record grid, titles and values aligned as the
// grid's columns are, in framed bands on the older default layout.
#include "U_Listagem5.h"
#include "U_Relatorio_Default.h"

class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Listagem(QObject *owner = nullptr, const QString &name = QStringLiteral("F_Listagem"));

    platform::report::Band *ColumnHeaderBand1;
    platform::report::Band *DetailBand1;

    void CriaRelatorio(platform::controls::DBGrid *Grid);
};

extern TF_Listagem *F_Listagem;
