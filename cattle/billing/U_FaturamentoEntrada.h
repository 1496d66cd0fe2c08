#pragma once
// "Faturamento de Entrada": the purchase orders released for billing.
#include "ui/Form.h"

class TF_FaturamentoEntrada : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_FaturamentoEntrada(QWidget *owner = nullptr);
};

extern TF_FaturamentoEntrada *F_FaturamentoEntrada;
