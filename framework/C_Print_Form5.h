#pragma once
// TF_Print_Form5: the report-parameter base of the newer windows (TF_JanelaImpressao with this
// generation's design: the hidden export and mail buttons, translated captions, Enter kept by a
// memo), with the report viewer and the exports of a query to a spreadsheet file or of a report
// to a PDF file.
#include "U_JanelaImpressao.h"

namespace platform::db {
class Query;
}
namespace platform::ui {
class LangTexts;
}
namespace platform::report {
class Report;
} // namespace platform::report

class TF_Print_Form5 : public TF_JanelaImpressao {
    Q_OBJECT
public:
    ~TF_Print_Form5() override;

    platform::controls::SpeedButton *B_Exportar;
    platform::controls::SpeedButton *B_Envia;
    platform::controls::ToolSeparator *ToolButton6;
    platform::ui::LangTexts *siLang_F_Print_Form5;

    // Offered to descendants; the base form does not use them.
    platform::db::Query *MainTable = nullptr;
    platform::report::Report *ppRelatorio = nullptr;
    qint32 QuantidadeColunas = 0;
    qint32 forma_exportar = 0;
    QString caminho;

    void FormShow(QObject *) override {}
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

protected:
    explicit TF_Print_Form5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_Print_Form5"));
};

// The unit's window (the hidden instance the export window runs the exports on).
extern TF_Print_Form5 *F_Print_Form5;

// Opens a spreadsheet file in the desktop's spreadsheet program; a warning when there is none.
void AbrePlanilha(QWidget *form, const QString &arquivo);
