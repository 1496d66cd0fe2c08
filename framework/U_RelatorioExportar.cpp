#include "U_RelatorioExportar.h"

#include "C_Print_Form5.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QFileInfo>

using namespace platform::ui;

TF_RelatorioExportar *F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *AOwner, const QString &name) : TF_Consult_Form5(AOwner, name)
{
    setCaption(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    using namespace platform::ui::layout;
    Cells{rowStretch(2, 1),
          make(Label1, "Label1", text("Caminho")), make(caminho, "caminho"),
          make(b_arquivo, "b_arquivo", glyph(QStyle::SP_DirOpenIcon)), br(),
          make(Label2, "Label2", text("Formato")),
          make(cxComboFormaExportar, "cxComboFormaExportar",
               [](QComboBox *c) { c->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")}); })}
        .attachTo(ClientArea);
    defineTamanhoCliente(480, 150);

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
