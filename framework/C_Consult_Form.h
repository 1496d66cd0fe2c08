#pragma once
// TF_Consult_Form: the consult window of the older generation: after a divider the legend
// (hidden), chart (hidden), details and print buttons, for the window's own handlers.
#include "C_Form.h"

namespace platform::report {
class PrintDialog;
}

class TF_Consult_Form : public TF_Single_Form {
    Q_OBJECT
public:

    platform::controls::ToolSeparator *ToolButton1;
    platform::controls::SpeedButton *b_legenda;
    platform::controls::SpeedButton *b_grafico;
    platform::report::PrintDialog *PrintDialog1;
    platform::controls::SpeedButton *b_detalhe;
    platform::controls::SpeedButton *b_imprime;

protected:
    explicit TF_Consult_Form(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Consult_Form"));
};
