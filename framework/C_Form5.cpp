#include "C_Form5.h"

namespace {
constexpr GeracaoJanelaSimples kGeracao5{u"Fechar a tela", u"&Sair",
                                         platform::controls::EnterKeyRules{true, true, false}};
} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget *AOwner, const QString &name)
    : JanelaSimples<TF_Global_Form5>(AOwner, name, kGeracao5)
{
}

TF_Single_Form5::~TF_Single_Form5() = default;
