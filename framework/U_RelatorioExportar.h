#pragma once
// "Exportar": saves a query to a spreadsheet file or a report to a PDF file, at a path the user
// types or chooses.
#include "C_Consult_Form5.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
}

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    ~TF_RelatorioExportar() override;

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *caminho;
    QComboBox *cxComboFormaExportar;
    platform::controls::SpeedButton *b_arquivo;

    platform::db::Query *Q_Registro = nullptr;
    platform::report::Report *ppRelatorio = nullptr;
    qint32 NumeroTotalColunas = 0;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    virtual void b_arquivoClick(QObject *Sender);
    void B_LocalizaClick(QObject *Sender) override;

protected:
    explicit TF_RelatorioExportar(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_RelatorioExportar"));
};

extern TF_RelatorioExportar *F_RelatorioExportar;
