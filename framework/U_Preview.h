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
    void FormShow(QObject *Sender) override;
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void SpeedButton4Click(QObject *Sender);
    virtual void SpeedButton5Click(QObject *Sender);
    virtual void SpeedButton6Click(QObject *Sender);
    virtual void NumEdit1Enter(QObject *Sender);
    virtual void NumEdit1Exit(QObject *Sender);
    virtual void NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void RevizuComboBox1Change(QObject *Sender);
    virtual void ppViewer1StatusChange(QObject *Sender);
    virtual void ppViewer1PageChange(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void Imprime1Click(QObject *Sender) { B_ImprimeClick(Sender); }
    virtual void Irparapgina1Click(QObject *Sender);
    virtual void Zoom1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender) { B_SairClick(Sender); }
    // Print and close, bound to no control.
    virtual void SpeedButton1Click(QObject *Sender) { B_ImprimeClick(Sender); }
    virtual void SpeedButton2Click(QObject *Sender) { B_SairClick(Sender); }

    // The zoom choice the window opens with (an index of RevizuComboBox1; 0: page width).
    int zoomInicial = 0;

    bool executed() const { return Executed; }

private:
    bool numEdit1Event(QEvent *e);
    void geraRelatorio();
    bool Executed = false;

protected:
    explicit TF_Preview(QWidget *AOwner = nullptr);
};

// The unit's window while a preview runs.
extern TF_Preview *F_Preview;

// Makes the reports printed to the screen open in the viewer (a unit initialisation of the load).
void InstalaVisualizador();
