#pragma once
// TF_Consult_Form5: the consult window of the newer generation. Adds, after a divider, the
// search, details, print and (hidden) chart buttons; the search button makes the focused box
// write its field before the window's own search; the title click sorts the grid's query.
#include "C_Form5.h"

namespace platform::controls {
class DBGridColumn;
}
namespace platform::report {
class PrintDialog;
}

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:

    platform::controls::ToolSeparator *ToolButton1;
    platform::controls::SpeedButton *B_Localiza;
    platform::controls::SpeedButton *b_detalhe;
    platform::controls::SpeedButton *b_imprime;
    platform::controls::SpeedButton *b_grafico;
    platform::report::PrintDialog *PrintDialog1;

    virtual void B_LocalizaClick(QObject *Sender);
    virtual void CliqueTitulo(platform::controls::DBGridColumn *Column);

protected:
    explicit TF_Consult_Form5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Consult_Form5"));
};
