#include "slip/ContaCorrente.h"

#include "core/Errors.h"
#include "core/Format.h"
#include "report/Output.h"
#include "report/DirectPrint.h"
#include "slip/BankRules.h"
#include "slip/CheckDigits.h"
#include "slip/Documento.h"
#include "slip/SlipLayout.h"
#include "slip/Titulo.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextDocument>

#include <functional>

namespace platform::slip {

namespace {

using Fabrica = std::unique_ptr<ObjetoCom> (*)();

struct Registro {
    const char *progId;
    Fabrica fabrica;
};

std::unique_ptr<ObjetoCom> novaContaCorrente()
{
    return std::make_unique<ContaCorrente>();
}

// The objects this library provides, by ProgID.
constexpr Registro kRegistro[] = {
    {ContaCorrente::kProgId, &novaContaCorrente},
};

// "1606-2" -> {"1606", "2"}
std::pair<QString, QString> numeroDigito(const QString &texto)
{
    const QString t = texto.trimmed();
    const qsizetype traco = t.lastIndexOf(u'-');
    if (traco < 0)
        return {t, {}};
    return {t.left(traco).trimmed(), t.mid(traco + 1).trimmed()};
}

QDate dataDe(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString valor(const Currency &c)
{
    return formatCurrency(QStringLiteral("#,##0.00"), c);
}

QString soDigitos(const QString &s)
{
    return onlyDigits(s);
}

} // namespace

std::unique_ptr<ObjetoCom> CreateOleObject(const QString &progId)
{
    for (const Registro &r : kRegistro)
        if (progId.trimmed().compare(QLatin1String(r.progId), Qt::CaseInsensitive) == 0)
            return r.fabrica();
    throw Exception(QStringLiteral("Classe não registrada: \"%1\"").arg(progId));
}

int ContaCorrente::MascaraNossoNumero() const
{
    const int n = tamanhoNossoNumero(CodigoBanco);
    if (n < 0)
        throw Exception(QStringLiteral("Boleto não gerado: o banco \"%1\" não tem definição de boleto")
                            .arg(codigoBanco(CodigoBanco)));
    return n;
}

report::Document ContaCorrente::paginaDocumento(const DocumentoCobranca &d) const
{
    QString nosso = d.NossoNumero.trimmed();
    if (nosso.isEmpty() || soDigitos(nosso).toLongLong() == 0)
        throw Exception(QStringLiteral("Nosso Número em branco ou Inválido (%1)").arg(nosso));
    // a number that already carries its check digit (one place more than the bank's): the
    // component computes the digit itself
    if (!d.CalculaDacNossoNumero && nosso.size() == MascaraNossoNumero() + 1)
        nosso.chop(1);

    Titulo t;
    t.Cedente.ContaBancaria.Banco.Codigo = CodigoBanco;
    const auto [agencia, digitoAgencia] = numeroDigito(CodigoAgencia);
    const auto [conta, digitoConta] = numeroDigito(NumeroContaCorrente);
    t.Cedente.ContaBancaria.CodigoAgencia = agencia;
    t.Cedente.ContaBancaria.DigitoAgencia = digitoAgencia;
    t.Cedente.ContaBancaria.NumeroConta = conta;
    t.Cedente.ContaBancaria.DigitoConta = digitoConta;
    const auto [cedente, digitoCedente] = numeroDigito(CodigoCedente);
    t.Cedente.CodigoCedente = cedente;
    t.Cedente.DigitoCodigoCedente = digitoCedente;
    t.Cedente.CodigoConvenio = cedente;
    t.Cedente.Nome = PadroesBoleto.PadroesBoletoEmail.PadroesEmail.EmailFrom.Nome;
    t.Carteira = Carteira;
    t.NossoNumero = nosso;
    t.NumeroDocumento = d.NumeroDocumento;
    t.DataDocumento = dataDe(d.DataDocumento);
    t.DataProcessamento = QDateTime(dataDe(d.DataProcessamento), QTime(0, 0), Qt::UTC);
    t.DataVencimento = dataDe(d.DataVencimento);
    t.ValorDocumento = d.ValorDocumento;
    t.ValorDesconto = d.ValorDesconto;
    const bool fisica = !d.CPFSacado.trimmed().isEmpty();
    t.Sacado.TipoInscricao = fisica ? tiPessoaFisica : tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = fisica ? d.CPFSacado : d.CNPJSacado;
    t.Sacado.Nome = d.NomeSacado;
    t.Sacado.Endereco.Rua = d.EnderecoSacado;
    t.Sacado.Endereco.Bairro = d.BairroSacado;
    t.Sacado.Endereco.Cidade = d.CidadeSacado;
    t.Sacado.Endereco.Estado = d.EstadoSacado;
    t.Sacado.Endereco.CEP = soDigitos(d.CepSacado);
    QString caixa = d.PadroesBoleto.InstrucoesCaixa;
    caixa.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &l : caixa.split(u'\n'))
        if (!l.trimmed().isEmpty())
            t.Instrucoes << l.trimmed();
    if (!d.ValorJurosDiaAtraso.isZero())
        t.ValorMoraJuros = d.ValorJurosDiaAtraso;
    if (!d.PercentualJurosDiaAtraso.isZero())
        t.Instrucoes << QStringLiteral("Após o vencimento cobrar juros de %1% ao dia.").arg(valor(d.PercentualJurosDiaAtraso));
    if (!d.valorMultaAtraso.isZero())
        t.Instrucoes << QStringLiteral("Após o vencimento cobrar multa de R$ %1.").arg(valor(d.valorMultaAtraso));
    if (!d.PercentualMultaAtraso.isZero())
        t.Instrucoes << QStringLiteral("Após o vencimento cobrar multa de %1%.").arg(valor(d.PercentualMultaAtraso));

    const BoletoComposto boleto = compoeBoleto(t);
    OpcoesLayout opcoes;
    const TPadroesBoletoImpresso &impresso = PadroesBoleto.PadroesBoletoImpresso;
    opcoes.margemSuperior = impresso.MargemSuperior;
    const QFileInfo logo(impresso.ArquivoLogotipo);
    if (!impresso.ArquivoLogotipo.isEmpty() && logo.isFile()) {
        QImageReader leitor(logo.filePath());
        leitor.setDecideFormatFromContent(true);
        opcoes.logotipo = leitor.read(); // not an image: no banner
    }
    if (impresso.LayoutBoleto.compare(QLatin1String("PadraoReciboPersonalizado"), Qt::CaseInsensitive) == 0 &&
        !impresso.HTMLReciboPersonalizado.trimmed().isEmpty()) {
        const QMap<QString, QString> valores = {
            {QStringLiteral("Banco"), boleto.bancoImpresso},
            {QStringLiteral("LinhaDigitavel"), boleto.linhaDigitavelImpressa},
            {QStringLiteral("NossoNumero"), boleto.nossoNumeroImpresso},
            {QStringLiteral("AgenciaCodigoCedente"), boleto.agenciaCodigoImpresso},
            {QStringLiteral("NumeroDocumento"), d.NumeroDocumento},
            {QStringLiteral("NomeSacado"), d.NomeSacado},
            {QStringLiteral("DocumentoSacado"), formataDocumento(t.Sacado.NumeroCPFCGC, fisica)},
            {QStringLiteral("EnderecoSacado"), d.EnderecoSacado},
            {QStringLiteral("BairroSacado"), d.BairroSacado},
            {QStringLiteral("CidadeSacado"), d.CidadeSacado},
            {QStringLiteral("EstadoSacado"), d.EstadoSacado},
            {QStringLiteral("CepSacado"), d.CepSacado},
            {QStringLiteral("DataDocumento"), d.DataDocumento},
            {QStringLiteral("DataProcessamento"), d.DataProcessamento},
            {QStringLiteral("DataVencimento"), d.DataVencimento},
            {QStringLiteral("ValorDocumento"), valor(d.ValorDocumento)},
            {QStringLiteral("Demonstrativo"), d.PadroesBoleto.Demonstrativo},
            {QStringLiteral("InstrucoesCaixa"), d.PadroesBoleto.InstrucoesCaixa},
            {QStringLiteral("CodigoCedente"), CodigoCedente},
            {QStringLiteral("CodigoAgencia"), CodigoAgencia},
            {QStringLiteral("NumeroContaCorrente"), NumeroContaCorrente},
        };
        static const QRegularExpression marcador(QStringLiteral("\\{\\{\\s*([A-Za-z]+)\\s*\\}\\}"));
        QString html;
        qsizetype ultimo = 0;
        const QString modelo = impresso.HTMLReciboPersonalizado;
        for (auto it = marcador.globalMatch(modelo); it.hasNext();) {
            const auto m = it.next();
            html += modelo.mid(ultimo, m.capturedStart() - ultimo);
            const auto v = valores.constFind(m.captured(1));
            // a value is text, never markup; an unknown placeholder stays as it was written
            html += v != valores.constEnd() ? v->toHtmlEscaped() : m.captured(0).toHtmlEscaped();
            ultimo = m.capturedEnd();
        }
        html += modelo.mid(ultimo);
        QTextDocument texto;
        texto.setHtml(html);
        opcoes.reciboPersonalizado = texto.toPlainText().split(u'\n');
        if (opcoes.reciboPersonalizado.isEmpty())
            opcoes.reciboPersonalizado << QString();
    }
    return layoutBoleto(t, boleto, opcoes).documento;
}

void ContaCorrente::ImprimeBoletosSemPreview()
{
    // every page is drawn first: a refusal prints nothing of the batch
    QList<report::Document> paginas;
    for (const DocumentoCobranca &d : DocumentosCobranca)
        paginas << paginaDocumento(d);
    for (int i = 0; i < paginas.size(); ++i) {
        const report::Document &doc = paginas.at(i);
        report::printWithoutDialog(doc, QStringLiteral("Boleto %1").arg(DocumentosCobranca.at(i).NumeroDocumento));
    }
}

} // namespace platform::slip
