#pragma once
// TF_Global_Form: the root of the older windows: the white toolbar panel, and closing.
#include "U_FormBase.h"

class TF_Global_Form : public TF_FormBase {
    Q_OBJECT
public:

    using TF_FormBase::Bevel_Panel;
    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::Panel_TopToolBar;
    using TF_FormBase::ToolBar1;

    virtual void B_SairClick(QObject *Sender);

protected:
    explicit TF_Global_Form(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Global_Form"));
};
