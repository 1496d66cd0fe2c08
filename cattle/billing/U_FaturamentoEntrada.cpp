#include "U_FaturamentoEntrada.h"

TF_FaturamentoEntrada *F_FaturamentoEntrada = nullptr;

TF_FaturamentoEntrada::TF_FaturamentoEntrada(QWidget *owner) : Form(owner, QStringLiteral("F_FaturamentoEntrada"))
{
    setCaption(QStringLiteral("Faturamento de Entrada"));
    resize(1000, 600);
}
