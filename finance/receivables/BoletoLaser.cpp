/*
 * Turns one row of the slip query and a Contexto into the data of a bank slip, for either of two
 * outputs. PreencheTitulo fills a Titulo and ends by calling InstrucoesTitulo for its lines;
 * PreencheCobreBemX fills a ContaCorrente and appends one document to it. Both routes take the
 * portfolio from Carteira and replace the observation's markers through SubstituiMarcadores.
 * Nothing here opens or moves a query or keeps state between calls, so the query must already
 * stand on the title's row.
 */
#include "BoletoLaser.h"

#include "core/Decimal.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Field.h"
#include "db/Query.h"
#include "slip/ContaCorrente.h"
#include "slip/Documento.h"
#include "slip/Titulo.h"

namespace boleto_laser {

using platform::slip::Titulo;

namespace {

const platform::db::Field &campo(const platform::db::Query &q, const char *nome)
{
    return q.fieldByName(QString::fromLatin1(nome));
}

// Trimmed, so that comparisons such as the one with "320" and the tests for empty text are not
// upset by padding blanks in a column.
QString texto(const platform::db::Query &q, const char *nome)
{
    return campo(q, nome).asString().trimmed();
}

// padrao replaces only a blank field. A stored 0 stays 0, which matters where the default is not
// zero: COBRANCA_REGISTRADA counts as 1 when blank but as 0 when 0 is stored.
int inteiro(const platform::db::Query &q, const char *nome, int padrao = 0)
{
    const platform::db::Field &f = campo(q, nome);
    return f.isBlank() ? padrao : f.asInteger();
}

// A null amount becomes a default Decimal, so callers compare and multiply without testing for
// null themselves.
platform::Decimal decimal(const platform::db::Query &q, const char *nome)
{
    const platform::db::Field &f = campo(q, nome);
    return f.isNull() ? platform::Decimal() : f.asDecimal();
}

QString moeda(const platform::Decimal &d)
{
    return platform::formatDecimal(QStringLiteral(",0.00"), d);
}

// The value of a field of the payer's or cedent's address: at most `n` characters.
QString corta(const QString &s, int n)
{
    return s.left(n);
}

// A blank line of the instructions.
QString linhaEmBranco()
{
    return QStringLiteral("  ");
}

} // namespace

int EmpresaCedente(const QString &metodoFaturamento, int empresaLocal)
{
    // Under METODO_E a company other than 1 or 2 falls through to the last return, so 5 stays 5.
    if (metodoFaturamento == QLatin1String("METODO_E")) {
        if (empresaLocal == 1)
            return 3;
        if (empresaLocal == 2)
            return 4;
    }
    return empresaLocal;
}

// Two rule sets, chosen by whether carteiraImpressao holds text. With text, bank 399 overrides it
// only for tipoCobrancaCarteira 0; without text, bank 399 ignores that type. Example: bank 399,
// type 1, registered 1 gives the configured text in the first case and "CSB" in the second.
QString Carteira(const QString &carteiraImpressao, int banco, int tipoCobrancaCarteira, int cobrancaRegistrada,
                 const QString &metodoFaturamento, const QString &carteira)
{
    if (!carteiraImpressao.trimmed().isEmpty()) {
        if (banco == 741)
            return QStringLiteral("19");
        if (banco == 399 && tipoCobrancaCarteira == 0 && cobrancaRegistrada == 1)
            return QStringLiteral("CSB");
        if (banco == 399 && tipoCobrancaCarteira == 0 && cobrancaRegistrada == 0)
            return QStringLiteral("CNR");
        // Reached by bank 399 too, when its type is not 0 or its registration flag is neither 0
        // nor 1.
        return carteiraImpressao.trimmed();
    }
    if (banco == 453)
        return QStringLiteral("CS-46");
    if (banco == 422 && metodoFaturamento == QLatin1String("METODO_H"))
        return QStringLiteral("02");
    // Here each flag value other than 1 gives "CNR", unlike the exact 0 and 1 tests above.
    if (banco == 399)
        return cobrancaRegistrada == 1 ? QStringLiteral("CSB") : QStringLiteral("CNR");
    if (banco == 741)
        return QStringLiteral("19");
    return carteira.trimmed();
}

QString BancoDoCedente(int banco)
{
    // Padded with zeros to three digits: bank 1 gives "001", bank 341 stays "341".
    return banco == 107 || banco == 741 ? QStringLiteral("237")
                                        : QStringLiteral("%1").arg(banco, 3, 10, QLatin1Char('0'));
}

// The observation is taken by value, so the stored text in the Contexto keeps its markers for the
// next title. The replacements run one after the other over the whole text, so a marker inside an
// inserted value would be replaced by a later step.
QString SubstituiMarcadores(QString observacao, const platform::db::Query &linha)
{
    observacao.replace(QStringLiteral("<numero nota>"), texto(linha, "NOTA_SAIDA"));
    observacao.replace(QStringLiteral("<numero pedido>"), texto(linha, "NUMERO_PEDIDO"));
    observacao.replace(QStringLiteral("<codigo cliente>"), texto(linha, "CODIGO_CLIENTE"));
    observacao.replace(QStringLiteral("<codigo agente>"), texto(linha, "CODIGO_REPRESENTANTE"));
    // The whole phrase, not just the amount, depends on a positive abatement. With zero or null
    // the marker is simply removed, so the text around it must read well without it.
    const platform::Decimal abatimento = decimal(linha, "DESCONTO_ABATIMENTO");
    observacao.replace(QStringLiteral("<valor abatimento>"), abatimento > platform::Decimal()
                                                                 ? QStringLiteral(" Conceder Abatimento de R$") +
                                                                       moeda(abatimento) +
                                                                       QStringLiteral(" sobre o Valor do Título")
                                                                 : QString());
    // This marker is spelled with an underscore where the others have a space, and its amount is
    // inserted as plain decimal text, not through moeda.
    observacao.replace(QStringLiteral("<valor_multa>"), decimal(linha, "VALOR_MULTA").toString());
    return observacao;
}

// Step 1 can be followed by at most one of steps 2 to 4, since those form a single if/else chain
// on the billing method. Steps 3 and 4 also overwrite the title's document kind, so the caller
// must have set the kind from the row before calling.
QStringList InstrucoesTitulo(Titulo &titulo, const platform::db::Query &linha, const Contexto &c)
{
    QStringList linhas;
    const QString correspondente = texto(linha, "BANCO_CORRESPONDENTE");
    const bool correspondente320 = correspondente == QLatin1String("320");
    const int banco = inteiro(linha, "CODIGO_BANCO");
    // 1. The observation of the bank (or of the account).
    const bool observacao = !c.observacao.trimmed().isEmpty();
    // Correspondent 320 gets the observation without the blank line before it. The observation is
    // one list entry even if its text has line breaks.
    if (observacao) {
        if (!correspondente320)
            linhas << linhaEmBranco();
        linhas << SubstituiMarcadores(c.observacao, linha);
    }
    const QString multa = decimal(linha, "MULTA").toString();
    if (c.metodoFaturamento == QLatin1String("METODO_B") && inteiro(linha, "EMPRESA_LOCAL") == 1) {
        // 2.
        linhas << linhaEmBranco();
        // The limit is strict: a title of 300.00 gets 20 days, one of 300.01 gets 5.
        linhas << (decimal(linha, "VALOR") > platform::Decimal(300)
                       ? QStringLiteral("PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO")
                       : QStringLiteral("PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO"));
        linhas << linhaEmBranco();
        linhas << QStringLiteral("C.N.P.J./CEDENTE - ") + c.cedente.cgc;
        linhas << linhaEmBranco();
        // These two blanks stand in for the blank and the observation of step 1, so the client and
        // note line is the eighth entry with or without an observation. With correspondent 320 and
        // an observation it is the seventh, as step 1 then adds one entry only.
        if (!observacao)
            linhas << linhaEmBranco() << linhaEmBranco();
        linhas << u'(' + texto(linha, "CODIGO_CLIENTE_REPRESENTANTE") + QStringLiteral(") (NF: ") +
                      texto(linha, "NOTA_SAIDA") + u')';
    } else if (c.metodoFaturamento == QLatin1String("METODO_E") && !observacao) {
        // 3.
        if (banco == 453) {
            // Bank 453 is tested before the correspondent, so it gets these lines even with
            // correspondent 320. Another bank with that correspondent gets no line and keeps the
            // kind taken from ESPECIE_BOLETO.
            titulo.EspecieDocumento = platform::slip::edFatura;
            linhas << QStringLiteral("Apos o vencimento cobrar ") + multa + u'%'
                   << QStringLiteral("Sujeito a protesto apos 05 dias do vencimento");
        } else if (!correspondente320) {
            titulo.EspecieDocumento = platform::slip::edFatura;
            linhas << QStringLiteral("Apos o vencimento cobrar ") + multa + u'%'
                   << QStringLiteral("Sujeito a protesto apos 03 dias do vencimento")
                   << QStringLiteral("***Ordem de pagamento nao quita o boleto***");
        }
    } else if (c.metodoFaturamento == QLatin1String("METODO_H") && banco == 107) {
        // 4.
        titulo.EspecieDocumento = platform::slip::edFatura;
        // Unlike step 3, this one does not depend on the observation, so both can appear on the
        // same slip.
        linhas << QStringLiteral("Após o vencimento cobrar R$") +
                      moeda(decimal(linha, "VALOR") * decimal(linha, "MULTA")) +
                      QStringLiteral(" diários, referentes a mora.")
               << QStringLiteral("Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
    }
    return linhas;
}

// The order of the steps matters: the reset comes first, CobrancaRegistrada is set before the
// portfolio and the bank 399 address need it, and the document kind is set before the instruction
// lines, which may replace it.
void PreencheTitulo(Titulo &t, const platform::db::Query &linha, const Contexto &c)
{
    t.reset();
    const int banco = inteiro(linha, "CODIGO_BANCO");
    const QString correspondente = texto(linha, "BANCO_CORRESPONDENTE");
    auto &conta = t.Cedente.ContaBancaria;

    t.LocalPagamento = texto(linha, "LOCAL_PAGAMENTO");
    // A blank payment place falls back to a fixed sentence for bank 341, and otherwise to CIDADE,
    // the column that also fills the payer's city.
    if (t.LocalPagamento.isEmpty())
        t.LocalPagamento =
            banco == 341 ? QStringLiteral("APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ") : texto(linha, "CIDADE");
    t.DataVencimento = campo(linha, "DATA_VENCIMENTO").asDateTime().date();
    t.DataJuliana = texto(linha, "VENCIMENTO_JULIANO");
    t.Parcela = texto(linha, "PARCELA");
    t.TipoIdentificadorBoleto = inteiro(linha, "TIPO_IDENTIFICADOR_BOLETO", 4);
    // A blank flag counts as registered, so bank 399 then gets no special address below.
    t.CobrancaRegistrada = inteiro(linha, "COBRANCA_REGISTRADA", 1);
    // Only the code stored in the title is converted. The tests below go on with the row's bank,
    // so for bank 741 the account carries "237" while Carteira still sees 741 and answers "19".
    conta.Banco.Codigo = BancoDoCedente(banco);

    t.Cedente.Nome = texto(linha, "NOME_CEDENTE");
    if (t.Cedente.Nome.isEmpty())
        t.Cedente.Nome = c.cedente.cedente;
    if (inteiro(linha, "IMPRIME_ENDERECO_CEDENTE") == 1)
        t.Cedente.EnderecoCedente = texto(linha, "ENDERECO_CEDENTE");
    const QString codigoCedente = texto(linha, "CODIGO_CEDENTE");
    bool numerico = false;
    // A numeric code is rewritten with at least nine digits: "12345" becomes "000012345". Longer
    // numbers are not cut. A code with letters or a separator, or a blank one, fails the
    // conversion and is kept as it is.
    const qint64 codigo = codigoCedente.toLongLong(&numerico);
    t.Cedente.CodigoCedente = numerico ? QStringLiteral("%1").arg(codigo, 9, 10, QLatin1Char('0')) : codigoCedente;
    t.Cedente.DigitoCodigoCedente = texto(linha, "DIGITO_CEDENTE");
    t.Cedente.IdentificacaoEmpresa = texto(linha, "IDENTIFICACAO_EMPRESA_COBRANCA");
    t.Cedente.CodigoConvenio = texto(linha, "CODIGO_EMPRESA_BANCO");
    t.Cedente.TipoInscricao = platform::slip::tiPessoaJuridica;

    conta.NumeroConta = texto(linha, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = texto(linha, "DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = texto(linha, "TIPO_CONTA");
    conta.BancoCorrespondente = correspondente;
    conta.UsoBanco = texto(linha, "USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = inteiro(linha, "IMPRIME_DIGITO_VERIFICADOR");
    conta.CIP = texto(linha, "CIP");
    // The field is not left empty: a blank CIP becomes three zeros.
    if (conta.CIP.isEmpty())
        conta.CIP = QStringLiteral("000");
    t.AceiteDocumento =
        texto(linha, "ACEITE_COBRANCA") == QLatin1String("S") ? platform::slip::adSim : platform::slip::adNao;
    if (banco == 453) {
        // The contract is cut out of the company identification by position, counted from 0.
        // "12345678901234" gives type "56", number "7890123" and digit "4"; a shorter text leaves
        // the later parts short or empty.
        const QString id = texto(linha, "IDENTIFICACAO_EMPRESA_COBRANCA");
        conta.TipoContrato = id.mid(4, 2);
        conta.NumeroContrato = id.mid(6, 7);
        conta.DigitoContrato = id.mid(13, 1);
    }
    // Correspondent 320 takes the cedent's full name, document and address from the Contexto, not
    // from the row.
    if (correspondente == QLatin1String("320")) {
        t.Cedente.RazaoSocial = c.cedente.cedente;
        t.Cedente.NumeroCPFCGC = platform::slip::DocumentoBoleto(c.cedente.cgc);
        t.Cedente.Endereco.Rua = c.cedente.endereco;
        t.Cedente.Endereco.CEP = corta(c.cedente.cep, 8);
        t.Cedente.Endereco.Bairro = c.cedente.bairro;
        t.Cedente.Endereco.Cidade = c.cedente.cidade;
        t.Cedente.Endereco.Estado = corta(c.cedente.uf, 2);
    }
    // Placed after the block for 320 because it overwrites the street: when both apply, the row's
    // street wins and the rest of the Contexto address stays.
    if (banco == 399 && t.CobrancaRegistrada == 0) {
        t.Cedente.Endereco.Rua = texto(linha, "ENDERECO_CEDENTE");
        t.Cedente.Endereco.Complemento = texto(linha, "COMPLEMENTO_CEDENTE");
    }
    conta.CodigoAgencia = c.agencia.agencia;
    conta.DigitoAgencia = c.agencia.digitoAgencia;
    conta.CodigoAgenciaCorrespondente = c.agencia.agenciaCorrespondente;
    conta.DigitoAgenciaCorrespondente = c.agencia.digitoAgenciaCorrespondente;
    conta.NumeroContaCorrespondente = c.agencia.contaCorrespondente;
    conta.DigitoContaCorrespondente = c.agencia.digitoContaCorrespondente;

    t.DataDocumento = campo(linha, "DATA_EMISSAO").asDateTime().date();
    t.NumeroDocumento = texto(linha, "NUMERO_TITULO");
    t.DataProcessamento = c.agora;
    t.NossoNumero = c.nossoNumero;
    // Passes the flag already stored in the title, so the default of 1 for a blank column holds
    // for the portfolio as well.
    t.Carteira = Carteira(texto(linha, "CARTEIRA_IMPRESSAO"), banco, inteiro(linha, "TIPO_COBRANCA_CARTEIRA"),
                          t.CobrancaRegistrada, c.metodoFaturamento, texto(linha, "CARTEIRA"));
    const platform::Decimal valor = decimal(linha, "VALOR");
    t.ValorDocumento = valor.toCurrency();
    const bool abatimento = c.metodoFaturamento == QLatin1String("METODO_C") ||
                            c.metodoFaturamento == QLatin1String("METODO_H") ||
                            c.metodoFaturamento == QLatin1String("METODO_E");
    // VALOR_DESCONTO goes to the abatement or to the discount, depending on the billing method.
    // The other one keeps what the reset left, and the abatement's date is filled for METODO_E
    // only.
    if (abatimento) {
        t.ValorAbatimento = decimal(linha, "VALOR_DESCONTO").toCurrency();
        if (c.metodoFaturamento == QLatin1String("METODO_E"))
            t.DataAbatimento = campo(linha, "DATA_DESCONTO").asDateTime().date();
    } else {
        t.DataDesconto = campo(linha, "DATA_DESCONTO").asDateTime().date();
        t.ValorDesconto = decimal(linha, "VALOR_DESCONTO").toCurrency();
    }
    // With calculoMora METODO_C, MORA_DIARIA is a percentage of the title's value, otherwise it is
    // already an amount. Example: 0.01 on 1234.50 is 12.345, divided by 100 is 0.12345, and the
    // tie rounds to the even digit, 0.1234.
    const platform::Decimal mora = decimal(linha, "MORA_DIARIA");
    t.ValorMoraJuros = c.calculoMora == QLatin1String("METODO_C")
                           ? divide(mora * valor, platform::Decimal(100), 4, platform::Rounding::HalfEven).toCurrency()
                           : mora.toCurrency();
    // Other codes, and a blank one, leave the kind as the reset set it.
    const QString especie = texto(linha, "ESPECIE_BOLETO");
    if (especie == QLatin1String("DM"))
        t.EspecieDocumento = platform::slip::edDuplicataMercantil;
    else if (especie == QLatin1String("DMI"))
        t.EspecieDocumento = platform::slip::edDuplicataMercantialIndicacao;

    t.Sacado.Nome = texto(linha, "NOME_CLIENTE");
    // The payer's document with its letters (an alphanumeric CNPJ stays the document it is).
    t.Sacado.NumeroCPFCGC = platform::slip::DocumentoBoleto(texto(linha, "CNPJ_CLIENTE"));
    // "F" alone marks a person; a blank or unknown type counts as a company.
    t.Sacado.TipoInscricao = texto(linha, "TIPO_INSCRICAO") == QLatin1String("F") ? platform::slip::tiPessoaFisica
                                                                                  : platform::slip::tiPessoaJuridica;
    t.Sacado.Endereco.Rua = texto(linha, "ENDERECO");
    t.Sacado.Endereco.CEP = corta(texto(linha, "CEP"), 8);
    t.Sacado.Endereco.Bairro = texto(linha, "BAIRRO");
    t.Sacado.Endereco.Cidade = texto(linha, "CIDADE");
    t.Sacado.Endereco.Estado = corta(texto(linha, "UF"), 2);
    t.ValorDescontoAbatimento =
        c.descontoAbatimentoBoleto == 1 ? decimal(linha, "DESCONTO_ABATIMENTO").toCurrency() : platform::Currency();
    // A guarantor is filled when the row has a correspondent bank, even if the print flag is 0.
    if (!correspondente.isEmpty() || inteiro(linha, "IMPRIME_SACADOR_AVALISTA") == 1) {
        t.SacadoAvalista.Nome = texto(linha, "SACADOR_AVALISTA");
        t.SacadoAvalista.NumeroCPFCGC = platform::slip::DocumentoBoleto(texto(linha, "CNPJ"));
        t.SacadoAvalista.TipoInscricao = platform::slip::tiPessoaJuridica;
    }
    t.ImprimeComprovanteEntrega = c.imprimeComprovanteEntrega == 1 ? platform::slip::aSim : platform::slip::aNao;
    // Must stay after the document kind is set: InstrucoesTitulo may change it to an invoice, and
    // the ESPECIE_BOLETO assignment would undo that if it ran later.
    t.Instrucoes = InstrucoesTitulo(t, linha, c);
}

QString PastaComSeparador(const QString &pasta)
{
    if (pasta.endsWith(u'\\') || pasta.endsWith(u'/'))
        return pasta;
    // A colon in second place marks a drive, so "C:" becomes "C:\" and "C:/img" also gets a
    // backslash. The size test keeps at(1) off a one-character path. An empty folder would come
    // back as "/", hence the caller's duty to pass one.
    const bool windows = pasta.contains(u'\\') || (pasta.size() >= 2 && pasta.at(1) == u':');
    return pasta + (windows ? u'\\' : u'/');
}

// Account data is written straight into com and the document is built apart, then appended at the
// end. Unlike PreencheTitulo, it writes the row's own bank code, so 741 stays "741".
void PreencheCobreBemX(platform::slip::ContaCorrente &com, const platform::db::Query &linha, const Contexto &c,
                       const QString &imagens, const QString &nomeEmpresa, const QString &emailFinanceiro)
{
    using namespace platform::slip;
    // 2. Account data.
    com.CodigoBanco = QStringLiteral("%1").arg(inteiro(linha, "CODIGO_BANCO"), 3, 10, QLatin1Char('0'));
    com.Carteira = Carteira(texto(linha, "CARTEIRA_IMPRESSAO"), inteiro(linha, "CODIGO_BANCO"),
                            inteiro(linha, "TIPO_COBRANCA_CARTEIRA"), inteiro(linha, "COBRANCA_REGISTRADA", 1),
                            c.metodoFaturamento, texto(linha, "CARTEIRA"));
    com.CodigoAgencia = c.agencia.agencia;
    // The dash comes only with a digit: "1234" and "5" give "1234-5", a blank digit leaves "1234".
    if (!c.agencia.digitoAgencia.trimmed().isEmpty())
        com.CodigoAgencia += u'-' + c.agencia.digitoAgencia.trimmed();
    com.NumeroContaCorrente =
        texto(linha, "CONTA_CORRENTE_DEFAULT") + u'-' + texto(linha, "DIGITO_CONTA_CORRENTE_DEFAULT");
    com.CodigoCedente = texto(linha, "CODIGO_CEDENTE_FORMATADO");
    com.InicioNossoNumero = QStringLiteral("1");
    com.FimNossoNumero = QStringLiteral("4");
    com.ProximoNossoNumero = QStringLiteral("2");
    // E-mail defaults: nothing is sent, and no user or password is built in.
    auto &email = com.PadroesBoleto.PadroesBoletoEmail;
    email.SMTP.Servidor = QStringLiteral("localhost");
    email.SMTP.Porta = 25;
    email.SMTP.Usuario.clear();
    email.SMTP.Senha.clear();
    email.PadroesEmail.Assunto = QStringLiteral("Boleto de Cobrança");
    email.PadroesEmail.EmailFrom.Endereco = emailFinanceiro;
    email.PadroesEmail.EmailFrom.Nome = nomeEmpresa;
    email.PadroesEmail.FormaEnvio = 0;
    // Print defaults.
    auto &impresso = com.PadroesBoleto.PadroesBoletoImpresso;
    impresso.CaminhoImagensCodigoBarras = PastaComSeparador(imagens);
    // Builds on the folder set just above, which already ends with its separator.
    impresso.ArquivoLogotipo = impresso.CaminhoImagensCodigoBarras + QStringLiteral("BannerCBX.gif");
    impresso.MargemSuperior = 3;
    // 3. Document data.
    com.DocumentosCobranca.clear();
    // The custom HTML is tested trimmed but stored untrimmed; it also decides which layout is
    // used.
    const QString html = campo(linha, "HTML_BOLETO_COBREBEMX").asString();
    if (!html.trimmed().isEmpty()) {
        impresso.LayoutBoleto = QStringLiteral("PadraoReciboPersonalizado");
        impresso.HTMLReciboPersonalizado = html;
    } else {
        impresso.LayoutBoleto = QStringLiteral("CarnetReciboTopo");
    }
    DocumentoCobranca d;
    d.NumeroDocumento = texto(linha, "NUMERO_DOCUMENTO");
    d.NomeSacado = texto(linha, "NOME_CLIENTE");
    // Just one of the two document fields is filled, by the same "F" test as in PreencheTitulo.
    if (texto(linha, "TIPO_INSCRICAO") == QLatin1String("F"))
        d.CPFSacado = texto(linha, "CNPJ_CLIENTE");
    else
        d.CNPJSacado = texto(linha, "CNPJ_CLIENTE");
    d.EnderecoSacado = texto(linha, "ENDERECO");
    d.BairroSacado = texto(linha, "BAIRRO");
    d.CidadeSacado = texto(linha, "CIDADE");
    d.EstadoSacado = texto(linha, "UF");
    d.CepSacado = texto(linha, "CEP");
    // Both dates come from the Contexto's moment, whereas PreencheTitulo dates the document by
    // DATA_EMISSAO.
    const QString hoje = c.agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    d.DataDocumento = hoje;
    d.DataProcessamento = hoje;
    // A null due date leaves the text unset, so no date is formatted from an empty value.
    if (!campo(linha, "DATA_VENCIMENTO").isNull())
        d.DataVencimento = campo(linha, "DATA_VENCIMENTO").asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    d.ValorDocumento = decimal(linha, "VALOR").toCurrency();
    const platform::Currency mora = decimal(linha, "MORA_DIARIA").toCurrency();
    const platform::Currency multa = decimal(linha, "MULTA").toCurrency();
    // The daily interest under "METODO_C" is a percentage; the document carries it as such (the
    // later reset of the percentage to 0 would drop the interest the clerk's method asks for).
    if (c.calculoMora == QLatin1String("METODO_C"))
        d.PercentualJurosDiaAtraso = mora;
    else
        d.ValorJurosDiaAtraso = mora;
    // The fine has its own method, separate from the interest's: METODO_A makes MULTA a
    // percentage, any other value an amount.
    if (c.calculoMulta == QLatin1String("METODO_A"))
        d.PercentualMultaAtraso = multa;
    else
        d.valorMultaAtraso = multa;
    d.ValorDesconto =
        c.descontoAbatimentoBoleto == 1 ? decimal(linha, "DESCONTO_ABATIMENTO").toCurrency() : platform::Currency();
    d.ValorOutrosAcrescimos = platform::Currency();
    d.PadroesBoleto.Demonstrativo.clear();
    d.PadroesBoleto.InstrucoesCaixa =
        c.observacao.trimmed().isEmpty() ? QString() : SubstituiMarcadores(c.observacao, linha);
    d.EnderecosEmailSacado.append({d.NomeSacado, QString()});
    d.ControleProcessamentoDocumento.Imprime = false;
    d.ControleProcessamentoDocumento.EnviaEmail = false;
    d.ControleProcessamentoDocumento.GravaRemessa = false;
    d.NossoNumero = c.nossoNumero;
    // True for a slip number no longer than the mask's value: with 11, eleven characters set the
    // flag and twelve do not.
    if (!d.NossoNumero.isEmpty() && d.NossoNumero.size() < com.MascaraNossoNumero() + 1)
        d.CalculaDacNossoNumero = true;
    // Only the digits are kept, so that a number such as "000-0" is recognised as zero despite its
    // dash.
    QString digitos;
    for (const QChar ch : d.NossoNumero)
        if (ch.isDigit())
            digitos += ch;
    // toLongLong gives 0 when it cannot convert, so a number without digits, or with too many for
    // 64 bits, is refused as well. By now com has its account data and an emptied document list,
    // so a caller that catches the exception finds no document in it.
    if (d.NossoNumero.trimmed().isEmpty() || digitos.toLongLong() == 0)
        throw platform::Exception(QStringLiteral("Nosso Número em branco ou Inválido (") + d.NossoNumero + u')');
    com.DocumentosCobranca.append(d);
}

} // namespace boleto_laser
