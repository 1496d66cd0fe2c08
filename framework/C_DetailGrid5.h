#pragma once
// TF_DetailGrid5: the record-edit base of the newer windows (TF_DetalheRegistro with this
// generation's policies): the focused field's exit check runs in the save buttons and before the
// close question, a consult gives the save and new commands back their states, the first field
// is the one focused at creation unless the window sets one, its texts go through its
// translation component, and Novo and Grava are the base's own (a window cannot override them).
// Grid titles sort the grid's query (CliqueTitulo).
#include "U_DetalheRegistro.h"
#include "ui/Translation.h"

namespace platform::controls {
class DBGridColumn;
}

class TF_DetailGrid5 : public TF_DetalheRegistro {
    Q_OBJECT
public:
    ~TF_DetailGrid5() override;

    platform::controls::ToolSeparator *Template_Separator1;
    platform::controls::ToolSeparator *Template_Separator2;
    platform::ui::LangTexts *siLang_F_DetailGrid5;

    // The base handlers always run the base's own record operations.
    void Novo() final;
    void Grava() final;

    virtual void CliqueTitulo(platform::controls::DBGridColumn *Column);

    // The rights statement (also read by the browse windows).
    static QString sqlDireitos();

protected:
    explicit TF_DetailGrid5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_DetailGrid5"));
};
