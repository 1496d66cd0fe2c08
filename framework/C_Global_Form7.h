#pragma once
// TCF_Global_Form7: the root of the generation-7 windows: the white toolbar with its separator
// and spacer panel, key preview with Enter moving to the next control (no memo exception; a
// grid moves its column), and the provider flags of a dataset's fields.
#include "U_FormBase.h"
#include "db/Dataset.h"

#include <QStringList>

class TCF_Global_Form7 : public TF_FormBase {
    Q_OBJECT
public:

    using TF_FormBase::Bevel_Panel;
    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::Panel_TopToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::ToolSeparator *Template_Separator1;
    QWidget *Panel_Separator_1;

    void FormKeyPress(QObject *Sender, QChar &Key) override;
    // The named fields become the key: in update, in where and in key (exactly these); every
    // other field leaves the where clause and keeps its other flags.
    void SetFlagKey(platform::db::Dataset &DataSet, const QStringList &Keys);
    // The named fields get exactly `Flags` and stop being required.
    void SetFlagField(platform::db::Dataset &DataSet, const QStringList &Field, platform::db::ProviderFlags Flags);

protected:
    explicit TCF_Global_Form7(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("CF_Global_Form7"));
};
