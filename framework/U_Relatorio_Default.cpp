#include "U_Relatorio_Default.h"

using namespace platform::report;

TF_Relatorio_Default::TF_Relatorio_Default(QObject *owner, const QString &name) : TF_Relatorio_Default5(owner, name)
{
    QRShape1 = QRShape2;
    QRShape1->setObjectName(QStringLiteral("QRShape1"));
    QRShape2 = nullptr;
    QRBand2->beforePrint = nullptr;
    beforePrint = [this](Report &) { F_Relatorio_DefaultBeforePrint(); };
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint()
{
    carregaLogotipo(QRImage1);
}
