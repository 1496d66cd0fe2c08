#include "C_Print_Form5.h"

#include "U_Preview.h"
#include "U_RelatorioExportar.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Query.h"
#include "export/Spreadsheet.h"
#include "report/Report.h"
#include "ui/Translation.h"
#include "ui/UiSeam.h"

#include "core/TextConstant.h"
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

using platform::controls::SpeedButton;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;
using platform::exports::XlsxWorkbook;
using namespace platform::ui;

TF_Print_Form5 *F_Print_Form5 = nullptr;

namespace {

constexpr platform::TextConstant kSobrescrever =
    u"O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
constexpr platform::TextConstant kExportado = u"Relatório exportado com sucesso";

// The hourglass while rows are written.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Asks before an existing file is replaced; false when the user said no.
bool podeGravar(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return true;
    return messageDlg(kSobrescrever, MsgType::Warning, mbYesNo) == mrYes;
}

// The value as the user reads it: numbers with the decimal comma, dates as "dd/mm/yyyy".
QString textoDoCampo(const Field &f)
{
    if (f.isNull())
        return {};
    switch (f.dataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint: return QString::number(f.asLargeInt());
    case FieldType::Float: return platform::floatToText(f.asFloat());
    case FieldType::BCD: return platform::formatNumber(QString(), f.value()); // an amount exactly
    case FieldType::Date: return platform::formatDateTime(platform::shortDateFormat(), f.asDateTime());
    case FieldType::DateTime:
    case FieldType::Time: return platform::formatDateTime(QString(), f.asDateTime());
    default: return f.asString();
    }
}

// A number written the plant's way, with no thousands dots ("12,5", "-7", "1,5E3").
bool leNumero(const QString &texto, double &valor)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?\\d+(,\\d+)?([eE][+-]?\\d+)?\\s*$"));
    if (!numero.match(texto).hasMatch())
        return false;
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    valor = t.toDouble(&ok);
    return ok;
}

} // namespace

namespace {
constexpr GeracaoImpressao kGeracao5{u"Exibir o relatório em vídeo", u"Imprimir o relatório", u"Fechar a janela",
                                     platform::controls::EnterKeyRules{true, true, false}};
} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *AOwner, const QString &name) : TF_JanelaImpressao(AOwner, name, kGeracao5)
{
    B_Exportar =
        ToolBar1->addButton(QStringLiteral("E&xportar"), QStringLiteral("B_Exportar"), QStringLiteral("Exportar"));
    B_Envia = ToolBar1->addButton(QStringLiteral("&Envia"), QStringLiteral("B_Envia"), QStringLiteral("Enviar E-mail"));
    ToolBar1->insertItemAfter(B_Imprime, B_Exportar);
    ToolBar1->insertItemAfter(B_Exportar, B_Envia);
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);
    ToolButton6 = ToolBar1->addSeparator(QStringLiteral("ToolButton6"), true);

    siLang_F_Print_Form5 = new LangTexts(this, QStringLiteral("siLang_F_Print_Form5"));
    siLang_F_Print_Form5->add(QStringLiteral("B_Visualiza"),
                              {QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View")});
    siLang_F_Print_Form5->add(QStringLiteral("B_Imprime"),
                              {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
    siLang_F_Print_Form5->add(QStringLiteral("B_Envia"),
                              {QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send")});
    siLang_F_Print_Form5->add(QStringLiteral("B_Sair"),
                              {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    for (SpeedButton *b : {B_Visualiza, B_Imprime, B_Envia, B_Sair})
        siLang_F_Print_Form5->bindCaption(b->objectName(), b);
}

TF_Print_Form5::~TF_Print_Form5()
{
    if (F_Print_Form5 == this)
        F_Print_Form5 = nullptr;
}

void TF_Print_Form5::Preview(QObject *, platform::report::Report &Report)
{
    auto viewer = platform::ui::make<TF_Preview>();
    F_Preview = viewer.get();
    viewer->Execute(Report);
}

void TF_Print_Form5::exportar_excel(Query &Q_Registro, const QString &caminho, qint32 NumeroTotalColunas)
{
    if (!podeGravar(caminho))
        return;
    XlsxWorkbook xls(caminho);
    const int planilha = xls.addSheet(QString());
    const int total = Q_Registro.fieldCount();
    const int colunas = NumeroTotalColunas <= 0 ? total : qMin(NumeroTotalColunas, total);
    {
        WaitCursor espera;
        if (!Q_Registro.active())
            Q_Registro.open();
        int r = 1;
        for (platform::db::RecordWalk w(Q_Registro); w.next(); ++r) {
            for (int c = 0; c < colunas; ++c) {
                const Field &f = *Q_Registro.fields().at(c);
                if (r == 1) {
                    const QString nome = f.displayLabel();
                    xls.writeText(planilha, 0, c, nome);
                    if (xls.columnWidth(planilha, c) < nome.size())
                        xls.setColumnWidth(planilha, c, nome.size() + 3);
                }
                if (f.isNull())
                    continue;
                const QString texto = textoDoCampo(f);
                if (xls.columnWidth(planilha, c) < texto.size())
                    xls.setColumnWidth(planilha, c, texto.size() + 10);
                double numero = 0;
                QDateTime data;
                if (leNumero(texto, numero))
                    xls.writeNumber(planilha, r, c, numero);
                else if (platform::textToDateTime(texto, data))
                    xls.writeDateTime(planilha, r, c, data);
                else
                    xls.writeText(planilha, r, c, texto);
            }
        }
    }
    xls.close();
    messageDlg(kExportado, MsgType::Information, mbOK);
}

void TF_Print_Form5::exportar_excel2(Query &Q_Registro, const QString &caminho)
{
    try {
        XlsxWorkbook xls(caminho);
        const int planilha = xls.addSheet(QStringLiteral("Relatório"));
        if (!Q_Registro.active())
            Q_Registro.open();
        const QList<Field *> campos = Q_Registro.fields();
        for (int c = 0; c < campos.size(); ++c)
            xls.writeText(planilha, 0, c, campos[c]->displayLabel());
        int r = 1;
        for (platform::db::RecordWalk w(Q_Registro); w.next(); ++r) {
            for (int c = 0; c < campos.size(); ++c) {
                const Field &f = *campos[c];
                if (f.isNull())
                    continue;
                switch (f.dataType()) {
                case FieldType::Float:
                case FieldType::BCD: xls.writeNumber(planilha, r, c, f.asFloat()); break;
                case FieldType::Smallint:
                case FieldType::Integer:
                case FieldType::Largeint: xls.writeNumber(planilha, r, c, double(f.asLargeInt())); break;
                case FieldType::Date:
                case FieldType::DateTime: xls.writeDateTime(planilha, r, c, f.asDateTime()); break;
                default: xls.writeText(planilha, r, c, f.displayText()); break;
                }
            }
        }
        xls.close();
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &) {
        messageDlg(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                  "Office ou OpenOffice."),
                   MsgType::Information, mbOK);
        return;
    }
    if (messageBox(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                   QStringLiteral(".:: Processo Concluído ::."), MB_YESNO | MB_ICONQUESTION) == mrYes)
        AbrePlanilha(this, caminho);
}

void TF_Print_Form5::exportar_pdf(platform::report::Report &ppRelatorio, const QString &caminho)
{
    if (!podeGravar(caminho))
        return;
    ppRelatorio.device = platform::report::DeviceType::PdfFile;
    ppRelatorio.outputFileName = caminho;
    ppRelatorio.showPrintDialog = false;
    ppRelatorio.print();
    messageDlg(kExportado, MsgType::Information, mbOK);
}

void TF_Print_Form5::exportar_relatorio(Query *Q_Registro, platform::report::Report *ppRelatorio,
                                        qint32 NumeroTotalColunas)
{
    auto janela = platform::ui::make<TF_RelatorioExportar>();
    F_RelatorioExportar = janela.get();
    janela->Q_Registro = Q_Registro;
    janela->ppRelatorio = ppRelatorio;
    janela->NumeroTotalColunas = NumeroTotalColunas;
    janela->showModal();
}

void AbrePlanilha(QWidget *, const QString &arquivo)
{
    // the desktop's program for spreadsheets opens it
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath())))
        return;
    messageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                              "Verifique se algum destes softwares estão instalado!"),
               QStringLiteral(".:: Advertência ::."), MB_ICONWARNING);
}
