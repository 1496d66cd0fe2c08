#pragma once
// TF_JanelaImpressao: the report-parameter window, one implementation for every generation: the
// toolbar with preview, print and exit, both protected against a second click while the first
// still runs (the focused box writes its value first), the print dialog, and the generation's
// Enter rule. A descendant puts its criteria on the window and overrides B_VisualizaClick and
// B_ImprimeClick; the base runs them when the buttons are clicked, one at a time.
//
// TF_Print_Form5 and TF_Print_Form are this window with their generation's design and policies
// (GeracaoImpressao below) and what each adds (the exports, the print right).
#include "U_FormBase.h"
#include "controls/Navigation.h"
#include "core/TextConstant.h"

namespace platform::report {
class PrintDialog;
}

// How a generation of the report-parameter window differs.
struct GeracaoImpressao {
    platform::TextConstant dicaVisualiza;
    platform::TextConstant dicaImprime;
    platform::TextConstant dicaSair;
    platform::controls::EnterKeyRules enter;
};

class TF_JanelaImpressao : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_JanelaImpressao() override;

    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::SpeedButton *B_Visualiza;
    platform::controls::SpeedButton *B_Imprime;
    platform::controls::SpeedButton *B_Sair;
    platform::report::PrintDialog *PrintDialog1;

    void FormCreate(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    // Do nothing here; descendants override them and call them through inheritance.
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    // Runs the print dialog; true when confirmed.
    bool B_ConfiguraClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);

    bool botaoClicado() const { return BotaoClicado; }

protected:
    TF_JanelaImpressao(QWidget *AOwner, const QString &name, const GeracaoImpressao &geracao);
    // The protected runners the buttons' clicks are bound to.
    void ExecutaVisualiza(QObject *Sender);
    void ExecutaImprime(QObject *Sender);

private:
    const GeracaoImpressao m_geracao;
    bool BotaoClicado = false;
};
