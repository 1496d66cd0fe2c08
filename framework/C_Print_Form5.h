#pragma once
// Base of the report-parameter windows: the toolbar with preview, print and exit, protection of
// preview and print against a second click while the first still runs, the report viewer, and
// the exports of a query to a spreadsheet file or of a report to a PDF file.
//
// A descendant puts its criteria on the window and overrides B_VisualizaClick and
// B_ImprimeClick; the base runs them when the buttons are clicked, one at a time.
#include "U_FormBase.h"

#include <QChar>
#include <functional>

namespace platform::db {
class Query;
}
namespace platform::ui {
class LangTexts;
}
namespace platform::report {
class PrintDialog;
class Report;
} // namespace platform::report

class TF_Print_Form5 : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_Print_Form5() override;

    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::SpeedButton *B_Visualiza;
    platform::controls::SpeedButton *B_Imprime;
    platform::controls::SpeedButton *B_Exportar;
    platform::controls::SpeedButton *B_Envia;
    platform::controls::SpeedButton *B_Sair;
    platform::controls::ToolSeparator *ToolButton6;
    platform::report::PrintDialog *PrintDialog1;
    platform::ui::LangTexts *siLang_F_Print_Form5;

    // Offered to descendants; the base form does not use them.
    platform::db::Query *MainTable = nullptr;
    platform::report::Report *ppRelatorio = nullptr;
    qint32 QuantidadeColunas = 0;
    qint32 forma_exportar = 0;
    QString caminho;

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *) override {}
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    // Do nothing here; descendants override them and call them through inheritance.
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    // Runs the print dialog; true when confirmed.
    bool B_ConfiguraClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void ToolButton6Click(QObject *Sender) { B_SairClick(Sender); }

    // Shows a report in the viewer.
    void Preview(QObject *Sender, platform::report::Report &Report);

    // Spreadsheet of the first NumeroTotalColunas columns of a query (all when 0): names in the
    // first row, every value as a number, a date or a text as it reads.
    void exportar_excel(platform::db::Query &Q_Registro, const QString &caminho, qint32 NumeroTotalColunas);
    // Spreadsheet of every column of a query on the sheet "Relatório", values by field type.
    void exportar_excel2(platform::db::Query &Q_Registro, const QString &caminho);
    void exportar_pdf(platform::report::Report &ppRelatorio, const QString &caminho);
    // The export window for a query and a report.
    void exportar_relatorio(platform::db::Query *Q_Registro, platform::report::Report *ppRelatorio,
                            qint32 NumeroTotalColunas);

    bool botaoClicado() const { return BotaoClicado; }

protected:
    // The protected runners the buttons' clicks are bound to.
    void ExecutaVisualiza(QObject *Sender);
    void ExecutaImprime(QObject *Sender);

private:
    bool BotaoClicado = false;

protected:
    explicit TF_Print_Form5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Print_Form5"));
};

// The unit's window (the hidden instance the export window runs the exports on).
extern TF_Print_Form5 *F_Print_Form5;

// Opens a spreadsheet file in the desktop's spreadsheet program; a warning when there is none.
void AbrePlanilha(QWidget *form, const QString &arquivo);
