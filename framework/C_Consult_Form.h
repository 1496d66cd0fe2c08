#pragma once
// TF_Consult_Form: the consult window of the older generation (JanelaConsulta over
// TF_Single_Form): after the divider the legend (hidden) and chart (hidden) buttons come before
// details and print, all for the window's own handlers.
#include "C_Form.h"

class TF_Consult_Form : public JanelaConsulta<TF_Single_Form> {
    Q_OBJECT
public:
    platform::controls::SpeedButton *b_legenda;

protected:
    explicit TF_Consult_Form(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Consult_Form"));
};
