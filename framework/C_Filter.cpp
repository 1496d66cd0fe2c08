#include "C_Filter.h"

#include "ui/UiSeam.h"

namespace ui = platform::ui;

namespace {
constexpr GeracaoDialogo kGeracao{u"B_OK", u"B_Cancela", GeracaoDialogo::Conclusao::Fecha,
                                  platform::controls::EnterKeyRules{true, true, true}};
} // namespace

TFilter::TFilter(QWidget *AOwner, const QString &name) : TF_DialogoOkCancela(AOwner, name, kGeracao)
{
    setCaption(QStringLiteral("Filter"));
    B_OK = m_ok;
    B_Cancela = m_cancela;
    defineBorda(Borda::Fixa, false, false);
    defineTamanhoCliente(356, 148);
    B_OK->onClick = [this](QObject *s) { B_OKClick(s); };
    B_Cancela->onClick = [this](QObject *s) { B_CancelaClick(s); };
}

void TFilter::B_OKClick(QObject *)
{
    Conclui(ui::mrOk);
}

void TFilter::B_CancelaClick(QObject *)
{
    Conclui(ui::mrCancel);
}
