#pragma once
// The older default report layout: the same page, header and footer as the newer one, its
// header line named QRShape1 and the logo loaded before the report prints.
#include "U_Relatorio_Default5.h"

class TF_Relatorio_Default : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject *owner = nullptr, const QString &name = QStringLiteral("F_Relatorio_Default"));

    platform::report::Shape *QRShape1; // the header line

    void F_Relatorio_DefaultBeforePrint();
};
