#pragma once
// TF_Consult_Form5: the consult window of the newer generation (JanelaConsulta over
// TF_Single_Form5): the search button after the divider makes the focused box write its field
// before the window's own search; the title click sorts the grid's query.
#include "C_Form5.h"

namespace platform::controls {
class DBGridColumn;
}

class TF_Consult_Form5 : public JanelaConsulta<TF_Single_Form5> {
    Q_OBJECT
public:
    platform::controls::SpeedButton *B_Localiza;

    virtual void B_LocalizaClick(QObject *Sender);
    virtual void CliqueTitulo(platform::controls::DBGridColumn *Column);

protected:
    explicit TF_Consult_Form5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Consult_Form5"));
};
