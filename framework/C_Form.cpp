#include "C_Form.h"

namespace {
constexpr GeracaoJanelaSimples kGeracao{u"Cerra la pantalla", u"&Salir",
                                        platform::controls::EnterKeyRules{false, true, false}};
} // namespace

TF_Single_Form::TF_Single_Form(QWidget *AOwner, const QString &name)
    : JanelaSimples<TF_Global_Form>(AOwner, name, kGeracao)
{
}

TF_Single_Form::~TF_Single_Form() = default;

void TF_Single_Form::B_SairClick(QObject *Sender)
{
    TF_Global_Form::B_SairClick(Sender);
    // Closed once: a window that is already closed is not asked again.
    if (isVisible())
        closeForm();
}
