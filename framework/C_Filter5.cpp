#include "C_Filter5.h"

#include "ui/UiSeam.h"

namespace ui = platform::ui;

namespace {
constexpr GeracaoDialogo kGeracao5{u"SpeedButton2", u"SpeedButton1", GeracaoDialogo::Conclusao::ComResultado,
                                   platform::controls::EnterKeyRules{false, true, true}};
} // namespace

TFilter5::TFilter5(QWidget *AOwner, const QString &name) : TF_DialogoOkCancela(AOwner, name, kGeracao5)
{
    setCaption(QStringLiteral("Filter5"));
    SpeedButton2 = m_ok;
    SpeedButton1 = m_cancela;
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
}

void TFilter5::SpeedButton2Click(QObject *)
{
    Conclui(ui::mrOk);
}

void TFilter5::SpeedButton1Click(QObject *)
{
    Conclui(ui::mrCancel);
}
