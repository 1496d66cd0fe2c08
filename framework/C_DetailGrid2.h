#pragma once
// TF_DetailGrid2: the record-edit base of the older windows (TF_DetalheRegistro with this
// generation's policies): deleting always asks, saving makes the focused field count by itself
// (Grava runs the exit check, so the close question is asked before it), Novo and Grava may be
// overridden and the base's buttons run the overrides, a consult enables the save and new
// commands again afterwards, the window sets its first field itself, and its messages are fixed
// Portuguese texts.
#include "U_DetalheRegistro.h"

class TF_DetailGrid2 : public TF_DetalheRegistro {
    Q_OBJECT
public:
    ~TF_DetailGrid2() override;

    // Always asks before deleting.
    void ExcluiRegistro(platform::db::Query &MTable);

protected:
    explicit TF_DetailGrid2(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_DetailGrid2"));
};
