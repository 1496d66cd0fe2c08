#pragma once
// The older base of the report-parameter windows: preview, print and exit on the toolbar, both
// protected against a second click while the first still runs, and enabled by the user's
// right to print in this window.
#include "U_FormBase.h"

#include <QChar>
#include <functional>

namespace platform::report {
class PrintDialog;
}

class TF_Print_Form : public TF_FormBase {
    Q_OBJECT
public:

    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::SpeedButton *B_Visualiza;
    platform::controls::SpeedButton *B_Imprime;
    platform::controls::SpeedButton *B_Sair;
    platform::report::PrintDialog *PrintDialog1;
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Visualiza1;
    platform::controls::MenuItem *Imprime1;
    platform::controls::MenuItem *Sair1;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    // Empty here; descendants override them.
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    bool B_ConfiguraClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);

    bool botaoClicado() const { return BotaoClicado; }

protected:
    void ExecutaVisualiza(QObject *Sender);
    void ExecutaImprime(QObject *Sender);

private:
    bool BotaoClicado = false;

protected:
    explicit TF_Print_Form(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Print_Form"));
};
