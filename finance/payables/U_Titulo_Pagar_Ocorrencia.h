#pragma once
// "Observação": the observation of an occurrence of a payable title, read only (the first 250
// characters, as the occurrence grid shows them). Created for one showing.
#include "C_Form5.h"

#include <QPlainTextEdit>

class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    QPlainTextEdit *mObservacao;

protected:
    explicit TF_Titulo_Pagar_Ocorrencia(QWidget *AOwner = nullptr);
};
