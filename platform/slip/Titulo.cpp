#include "slip/Titulo.h"

#include "core/Errors.h"
#include "report/Output.h"
#include "report/PrintDialog.h"
#include "report/Report.h"
#include "slip/BankRules.h"
#include "slip/SlipFiles.h"
#include "slip/SlipLayout.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QBuffer>

namespace platform::slip {

QString CodigoBarraTitulo::Codigo() const
{
    return compoeBoleto(m_titulo).codigoBarras;
}

QString CodigoBarraTitulo::LinhaDigitavel() const
{
    return compoeBoleto(m_titulo).linhaDigitavelImpressa;
}

QString Titulo::GerarPDF(const QString &Operacao, const QString &OrigemGeracao, QStringList &MensagemInstrucao) const
{
    (void)OrigemGeracao; // the origin is the caller's record; the slip is the same
    const BoletoComposto boleto = compoeBoleto(*this);
    SlipPage pagina = layoutBoleto(*this, boleto);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report::writePdf(pagina.documento, buffer);
    const QString nome = QStringLiteral("Tit") + NossoNumero + NumeroDocumento +
                         ui::now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".pdf");
    const QString caminho = gravaArquivoExclusivo(PastaSaida, nome, buffer.data());
    MensagemInstrucao = pagina.instrucoes;
    if (Operacao == QLatin1String("V") || Operacao == QLatin1String("I")) {
        report::Report relatorio;
        relatorio.title = pagina.documento.title;
        relatorio.setLaidOut(pagina.documento);
        if (Operacao == QLatin1String("V")) {
            relatorio.device = report::DeviceType::Screen;
            relatorio.print();
        } else {
            relatorio.printToPrinter(true, QApplication::activeWindow());
        }
    }
    return caminho;
}

} // namespace platform::slip
