// The slip of a title whose account prints through the slip COM component (UTILIZA_COBREBEMX = 1):
// the engine has drawn and committed its nosso-número; the component is created by its ProgID,
// given the account (branch, account, beneficiary code, print and e-mail settings, the layout of
// the bank's receipt template or the carnet layout) and the title's one document, and prints it
// without preview. The e-mail settings carry no server user or password, and the component sends
// nothing.
#include "BoletoLaser.h"
#include "GeracaoBoleto.h"
#include "RegrasBoleto.h"
#include "U_FuncoesTexto.h"
#include "core/Decimal.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "slip/ContaCorrente.h"

namespace {

// The bank's receipt template; a row without one does not count.
constexpr platform::TextConstant kHtmlBoletoCobreBemX = uR"SQL(SELECT /*PRG# 4405*/ html_boleto_cobrebemx
  FROM zorva_fin.banco
 WHERE codigo_banco = :CODIGO_BANCO
   AND html_boleto_cobrebemx IS NOT NULL)SQL";

QString texto(const regras_boleto::Registro &r, const char *coluna)
{
    const QVariant v = r.value(QString::fromLatin1(coluna));
    return v.isNull() ? QString() : v.toString();
}

platform::Currency moeda(const regras_boleto::Registro &r, const char *coluna)
{
    const QVariant v = r.value(QString::fromLatin1(coluna));
    if (v.isNull())
        return {};
    const platform::Decimal d = platform::isDecimal(v) ? v.value<platform::Decimal>()
                                                       : platform::Decimal::fromText(v.toString().replace(u',', u'.'));
    return d.toCurrency(platform::Rounding::HalfAwayFromZero);
}

// What the slip rules make of the title for the component: its bank and wallet, the observation
// expanded (the title's value as it is, value option 0) and the discount.
regras_boleto::Resultado regrasDoTitulo(const regras_boleto::Entrada &titulo, const QString &nossoNumero)
{
    regras_boleto::Entrada e = titulo;
    e.opcaoValor = 0;
    e.nossoNumero = nossoNumero;
    return regras_boleto::Preenche(e);
}

// A number the component can print: digits, not all of them zero.
bool nossoNumeroValido(const QString &n)
{
    bool algum = false;
    for (const QChar c : n) {
        if (!c.isDigit())
            return false;
        algum = algum || c != u'0';
    }
    return algum;
}

} // namespace

ZORVA_SQL_UNIT({"kHtmlBoletoCobreBemX", kHtmlBoletoCobreBemX});

namespace geracao_boleto {

QString Motor::HTMLBoletoCobreBemX(const QVariant &banco)
{
    return platform::db::selectValue(m_db, kHtmlBoletoCobreBemX, {{"CODIGO_BANCO", banco}}).toString();
}

void Motor::ImprimeBoletoCobreBemX(const regras_boleto::Entrada &titulo)
{
    std::unique_ptr<platform::slip::ObjetoCom> objeto =
        platform::slip::CreateOleObject(QString::fromLatin1(platform::slip::ContaCorrente::kProgId));
    auto *conta = dynamic_cast<platform::slip::ContaCorrente *>(objeto.get());
    if (!conta)
        throw platform::Exception(QStringLiteral("Classe não registrada: \"%1\"")
                                      .arg(QString::fromLatin1(platform::slip::ContaCorrente::kProgId)));
    objeto.release();
    CobreBemX.reset(conta);
    ConfiguraContaCobreBemX(titulo);
    PreencheDocumentoCobreBemX(titulo);
    CobreBemX->ImprimeBoletosSemPreview();
}

void Motor::ConfiguraContaCobreBemX(const regras_boleto::Entrada &titulo)
{
    const regras_boleto::Registro &t = titulo.titulo;
    // 1. The folder of the component's images (and of the banner).
    CaminhoExe = TrimBrancos(texto(titulo.financeiro, "CAMINHO_IMAGENS_COBREBEMX"));
    if (CaminhoExe.isEmpty()) {
        const QString recusa = QStringLiteral("É necessário informar o caminho das imagens nos Parâmetros Financeiro!");
        if (ImpressaoBoletoPelaTelaTituloReceber)
            throw platform::Exception(recusa);
        m_interacao.erro(recusa + u' ');
        platform::abortSilently();
    }
    CaminhoExe = boleto_laser::PastaComSeparador(CaminhoExe);
    // 2. The branches of the title's accounts (Q_AgenciaBoleto, read for the title by the engine).
    const regras_boleto::Registro &agencia = titulo.agencia;
    // 3. The account, in the component's order. Its bank and wallet are the slip's (the real
    // component takes them from its own set-up of the account).
    platform::slip::ContaCorrente &com = *CobreBemX;
    const regras_boleto::Resultado regras = regrasDoTitulo(titulo, NumeroBoletoTitulo);
    com.CodigoBanco = regras.boleto.Cedente.ContaBancaria.Banco.Codigo.rightJustified(3, u'0');
    com.Carteira = regras.boleto.Carteira;
    com.CodigoAgencia = texto(agencia, "CODIGO_AGENCIA_DEFAULT");
    const QString digitoAgencia = TrimBrancos(texto(agencia, "DIGITO_AGENCIA_DEFAULT"));
    if (!digitoAgencia.isEmpty())
        com.CodigoAgencia += u'-' + digitoAgencia;
    com.NumeroContaCorrente = texto(t, "CONTA_CORRENTE_DEFAULT") + u'-' + texto(t, "DIGITO_CONTA_CORRENTE_DEFAULT");
    com.CodigoCedente = TrimBrancos(texto(t, "CODIGO_CEDENTE_FORMATADO"));
    com.InicioNossoNumero = QStringLiteral("1");
    com.FimNossoNumero = QStringLiteral("4");
    com.ProximoNossoNumero = QStringLiteral("2");
    auto &email = com.PadroesBoleto.PadroesBoletoEmail;
    email.SMTP.Servidor = QStringLiteral("localhost");
    email.SMTP.Porta = 25;
    email.SMTP.Usuario.clear();
    email.SMTP.Senha.clear();
    email.URLImagensCodigoBarras.clear();
    email.URLLogotipo.clear();
    email.PadroesEmail.Assunto = QStringLiteral("Boleto de Cobrança");
    email.PadroesEmail.EmailFrom.Endereco = texto(t, "EMAIL_FINANCEIRO");
    email.PadroesEmail.EmailFrom.Nome = texto(t, "NOME_EMPRESA");
    email.PadroesEmail.FormaEnvio = 0;
    auto &impresso = com.PadroesBoleto.PadroesBoletoImpresso;
    impresso.CaminhoImagensCodigoBarras = CaminhoExe;
    impresso.ArquivoLogotipo = CaminhoExe + QStringLiteral("BannerCBX.gif");
    impresso.MargemSuperior = 3;
    const QString html = HTMLBoletoCobreBemX(t.value(QStringLiteral("CODIGO_BANCO")));
    if (!html.isEmpty()) {
        impresso.LayoutBoleto = QStringLiteral("PadraoReciboPersonalizado");
        impresso.HTMLReciboPersonalizado = html;
    } else {
        impresso.LayoutBoleto = QStringLiteral("CarnetReciboTopo");
        impresso.HTMLReciboPersonalizado.clear();
    }
}

void Motor::PreencheDocumentoCobreBemX(const regras_boleto::Entrada &titulo)
{
    const regras_boleto::Registro &t = titulo.titulo;
    platform::slip::ContaCorrente &com = *CobreBemX;
    const regras_boleto::Resultado regras = regrasDoTitulo(titulo, NumeroBoletoTitulo);
    // 1-2. One document, in the component's order.
    com.DocumentosCobranca.clear();
    platform::slip::DocumentoCobranca d;
    d.NumeroDocumento = NomeArquivoValido(texto(t, "NUMERO_DOCUMENTO"));
    d.NomeSacado = texto(t, "NOME_CLIENTE");
    // the payer's document as stored, the letters of an alphanumeric CNPJ kept
    if (texto(t, "TIPO_INSCRICAO") == QLatin1String("F"))
        d.CPFSacado = texto(t, "CNPJ_CLIENTE");
    else
        d.CNPJSacado = texto(t, "CNPJ_CLIENTE");
    d.EnderecoSacado = texto(t, "ENDERECO");
    d.BairroSacado = texto(t, "BAIRRO");
    d.CidadeSacado = texto(t, "CIDADE");
    d.EstadoSacado = texto(t, "UF");
    d.CepSacado = texto(t, "CEP");
    const QString hoje = titulo.agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    d.DataDocumento = hoje;
    d.DataProcessamento = hoje;
    const QVariant vencimento = t.value(QStringLiteral("DATA_VENCIMENTO"));
    if (!vencimento.isNull())
        d.DataVencimento = vencimento.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    d.ValorDocumento = moeda(t, "VALOR");
    // The daily interest is a percentage under "METODO_C", the fine under "METODO_A"; each is set
    // once, from the title's own value.
    if (Calculo_Mora == QLatin1String("METODO_C"))
        d.PercentualJurosDiaAtraso = moeda(t, "MORA_DIARIA");
    else
        d.ValorJurosDiaAtraso = moeda(t, "MORA_DIARIA");
    if (Calculo_Multa == QLatin1String("METODO_A"))
        d.PercentualMultaAtraso = moeda(t, "MULTA");
    else
        d.valorMultaAtraso = moeda(t, "MULTA");
    // the abatement of the instructions, unless the observation already tells it
    d.ValorDesconto = regras.boleto.ValorDescontoAbatimento;
    d.ValorOutrosAcrescimos = platform::Currency();
    d.PadroesBoleto.Demonstrativo.clear();
    d.PadroesBoleto.InstrucoesCaixa = regras.observacaoExpandida;
    d.EnderecosEmailSacado.append({d.NomeSacado, QString()});
    d.ControleProcessamentoDocumento.Imprime = false;
    d.ControleProcessamentoDocumento.EnviaEmail = false;
    d.ControleProcessamentoDocumento.GravaRemessa = false;
    com.DocumentosCobranca.append(d);
    // 3. The number drawn; the component adds its check digit when it lacks one.
    platform::slip::DocumentoCobranca &documento = com.DocumentosCobranca.last();
    documento.NossoNumero = NumeroBoletoTitulo;
    if (!documento.NossoNumero.isEmpty())
        documento.CalculaDacNossoNumero = documento.NossoNumero.size() < com.MascaraNossoNumero() + 1;
    // 4.
    if (!nossoNumeroValido(documento.NossoNumero))
        Recusa(QStringLiteral("Nosso Número em branco ou Inválido (") + documento.NossoNumero + u')');
}

} // namespace geracao_boleto
