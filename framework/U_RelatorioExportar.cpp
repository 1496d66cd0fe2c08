#include "U_RelatorioExportar.h"

#include "C_Print_Form5.h"
#include "ui/UiSeam.h"

#include <QFileInfo>
#include <QGridLayout>

using namespace platform::ui;

TF_RelatorioExportar *F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *AOwner, const QString &name) : TF_Consult_Form5(AOwner, name)
{
    setCaption(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    auto *grid = new QGridLayout(ClientArea);
    Label1 = new QLabel(QStringLiteral("Caminho"), ClientArea);
    Label1->setObjectName(QStringLiteral("Label1"));
    caminho = new QLineEdit(ClientArea);
    caminho->setObjectName(QStringLiteral("caminho"));
    b_arquivo = new platform::controls::SpeedButton(QString(), ClientArea, QStringLiteral("b_arquivo"));
    b_arquivo->setGlyph(QStyle::SP_DirOpenIcon);
    Label2 = new QLabel(QStringLiteral("Formato"), ClientArea);
    Label2->setObjectName(QStringLiteral("Label2"));
    cxComboFormaExportar = new QComboBox(ClientArea);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(caminho, 0, 1);
    grid->addWidget(b_arquivo, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cxComboFormaExportar, 1, 1);
    grid->setRowStretch(2, 1);
    defineTamanhoCliente(480, 150);

    B_Localiza->onClick = [this](QObject *s) { B_LocalizaClick(s); };
    b_arquivo->onClick = [this](QObject *s) { b_arquivoClick(s); };
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    if (F_RelatorioExportar == this)
        F_RelatorioExportar = nullptr;
}

void TF_RelatorioExportar::FormCreate(QObject *)
{
    // the exports run on a hidden print window
    F_Print_Form5 = platform::ui::create<TF_Print_Form5>(this);
    F_Print_Form5->hide();
}

void TF_RelatorioExportar::FormDestroy(QObject *)
{
    delete F_Print_Form5;
    F_Print_Form5 = nullptr;
}

void TF_RelatorioExportar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    cxComboFormaExportar->setCurrentIndex(cxComboFormaExportar->findText(QStringLiteral("Excel")));
}

void TF_RelatorioExportar::b_arquivoClick(QObject *)
{
    QString arquivo = seam().saveFileName(QStringLiteral("Salvar"), QString(),
                                          QStringLiteral("Excel (*.xlsx);;Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".xlsx");
    caminho->setText(arquivo);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject *Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        messageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                   MsgType::Information, mbOK);
        caminho->setFocus();
        return;
    }
    if (!F_Print_Form5)
        return;
    const QString forma = cxComboFormaExportar->currentText();
    if (forma == QLatin1String("PDF")) {
        if (ppRelatorio)
            F_Print_Form5->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else if (forma == QLatin1String("Excel")) {
        if (Q_Registro)
            F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    }
}
