#pragma once
// TF_Global_Form5: the root of the newer windows. The white toolbar panel with its strip, the
// toolbar (buttons 70 x 26) with the spacer panel, and the bottom line; no code of its own.
#include "U_FormBase.h"

class TF_Global_Form5 : public TF_FormBase {
    Q_OBJECT
public:

    using TF_FormBase::Bevel_Panel;
    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::Panel_TopToolBar;
    using TF_FormBase::ToolBar1;
    QWidget *Panel_Separator_1;

protected:
    explicit TF_Global_Form5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Global_Form5"));
};
