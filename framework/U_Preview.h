#pragma once
// The report viewer "Visualização": the pages of a report with navigation, a page box, zoom
// choices, keyboard scrolling and print. Report windows call TF_Preview::Execute(Report); a
// report printed to the screen device opens here as well.
#include "U_FormBase.h"
#include "report/ReportViewer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

class TF_Preview : public TF_FormBase {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *AOwner = nullptr);
    ~TF_Preview() override;

    // Attaches the report to the viewer and shows the window modally.
    void Execute(platform::report::Report &Report);

    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::SpeedButton *B_Sair;
    platform::controls::SpeedButton *B_Imprime;
    platform::controls::SpeedButton *SpeedButton3; // first page
    platform::controls::SpeedButton *SpeedButton4; // prior page
    platform::controls::SpeedButton *SpeedButton5; // next page
    platform::controls::SpeedButton *SpeedButton6; // last page
    QLineEdit *NumEdit1;
    QComboBox *RevizuComboBox1;
    platform::report::ReportViewer *ppViewer1;
    QLabel *L_Status;
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Imprime1;
    platform::controls::MenuItem *Irparapgina1;
    platform::controls::MenuItem *Zoom1;
    platform::controls::MenuItem *Sair1;

    // Handlers.
    void FormShow();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift);
    void RevizuComboBox1Change();
    void ppViewer1StatusChange();
    void ppViewer1PageChange();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click() { B_ImprimeClick(); }
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click() { B_SairClick(); }
    // Print and close, bound to no control.
    void SpeedButton1Click() { B_ImprimeClick(); }
    void SpeedButton2Click() { B_SairClick(); }

    // The zoom choice the window opens with (an index of RevizuComboBox1; 0: page width).
    int zoomInicial = 0;

    bool executed() const { return Executed; }

private:
    bool numEdit1Event(QEvent *e);
    void geraRelatorio();
    bool Executed = false;
};

// The unit's window while a preview runs.
extern TF_Preview *F_Preview;
