/*
 * Turns the rows already read for one title into the slip object and the texts stored beside it,
 * keeping no state between calls. Preenche works in one pass: bank, account and agency first, then
 * wallet, amounts and observation, then instructions, payer and the eight lines. The order
 * matters, because later steps read what earlier ones left in the result, such as the
 * correspondent bank, the registration value and the observation flags.
 * SubstituiVariaveisObservacao expands the template and OitoLinhas cuts it into lines, while the
 * small readers at the top settle how an absent value reads as text, number or date.
 */
#include "RegrasBoleto.h"

#include "U_FuncoesTexto.h"
#include "core/Decimal.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "slip/Documento.h"

namespace regras_boleto {

using platform::Currency;
using platform::Decimal;
using namespace platform::slip;

namespace {

// An absent column gives an invalid QVariant, for which isNull() is true, so the readers below
// treat it just like a null one.
QVariant valor(const Registro &r, const char *coluna)
{
    return r.value(QString::fromLatin1(coluna));
}

QString texto(const Registro &r, const char *coluna)
{
    const QVariant v = valor(r, coluna);
    return v.isNull() ? QString() : v.toString();
}

// An empty string counts as null, so the defaults in Preenche also apply to a column stored as ''.
// A string of blanks or a numeric zero is a value.
bool nulo(const Registro &r, const char *coluna)
{
    const QVariant v = valor(r, coluna);
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

Decimal decimal(const Registro &r, const char *coluna)
{
    const QVariant v = valor(r, coluna);
    if (v.isNull())
        return Decimal();
    if (platform::isDecimal(v))
        return v.value<Decimal>();
    // Other types go through their text, with a comma taken as the decimal point: "12,5" is read
    // as 12.5.
    return Decimal::fromText(v.toString().replace(u',', u'.'));
}

// Null and unreadable text give 0, so an absent flag counts as off. Where null has to mean
// something else, the caller tests nulo first.
qint64 inteiro(const Registro &r, const char *coluna)
{
    return valor(r, coluna).toLongLong();
}

QDate data(const Registro &r, const char *coluna)
{
    const QVariant v = valor(r, coluna);
    return v.isNull() ? QDate() : v.toDateTime().date();
}

// Ties round away from zero, so an amount and its negative always round to the same size.
Currency reais(const Decimal &d)
{
    return d.toCurrency(platform::Rounding::HalfAwayFromZero);
}

// A code zero-padded on the left to `casas` digits ("000000000"), as a number is formatted.
QString zeros(const QString &codigo, int casas)
{
    // Leading zeros go before the padding, so a code stored too wide shrinks to fit: with 7 places
    // "000012345" becomes "12345" and then "0012345". A code with more significant digits than
    // casas is returned whole, not cut.
    QString digitos = SomenteNumeros(codigo);
    while (digitos.size() > 1 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    // A code without digits counts as zero, so 9 places give "000000000".
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    return digitos.size() >= casas ? digitos : QString(casas - digitos.size(), u'0') + digitos;
}

// The guarantor's document: its characters with at least 14 places, or 15 zeros without any;
// the letters of an alphanumeric CNPJ are kept.
QString documentoAvalista(const QString &cnpj)
{
    if (caracteresDocumento(cnpj).isEmpty())
        return QStringLiteral("000000000000000");
    QString d = DocumentoBoleto(cnpj);
    // Only zeros beyond 14 places are removed: a 15-character value that begins with 0 loses that
    // zero, while one of 14 stays as it is even when it begins with 0.
    while (d.size() > 14 && d.startsWith(u'0'))
        d.remove(0, 1);
    return d;
}

QString geral(const Decimal &d)
{
    return platform::formatDecimal(QString(), d);
}

// A spacer instruction. OitoLinhas does not skip it, so it uses up one of the eight lines.
constexpr platform::TextConstant kDoisBrancos = u"  ";

} // namespace

// Works on one running string, so a value inserted early is itself searched by the later
// replacements. Variable names match in any letter case. The two flags are raised but not reset
// here, so the caller has to start them at false.
QString SubstituiVariaveisObservacao(const Entrada &e, const QString &modelo, int gerarObsPadrao, bool &valorAbatimento,
                                     bool &diasProtesto)
{
    const Registro &t = e.titulo;
    QString s = modelo;
    auto troca = [&s](const char *variavel, const QString &novo) {
        s.replace(QString::fromLatin1(variavel), novo, Qt::CaseInsensitive);
    };
    auto tem = [&s](const char *variavel) { return s.contains(QString::fromLatin1(variavel), Qt::CaseInsensitive); };
    // This mask has no thousands grouping, unlike the ",0.00" used for the abatement.
    auto f2 = [&t](const char *coluna) {
        return platform::formatDecimal(QStringLiteral("####0.00"), decimal(t, coluna));
    };

    troca("<numero nota>", e.numeroNota);
    troca("<numero pedido>", e.numeroPedido);
    troca("<codigo cliente>", texto(t, "CODIGO_CLIENTE"));
    troca("<codigo agente>", texto(t, "CODIGO_AGENTE"));
    if (tem("<valor abatimento>")) {
        // Raised by the variable's presence, not by the amount. Preenche then leaves
        // ValorDescontoAbatimento unset, even when the text chosen below is empty.
        valorAbatimento = true;
        const Decimal abatimento = decimal(t, "DESCONTO_ABATIMENTO");
        QString novo;
        // Unless gerarObsPadrao is 1 the template brings its own words and gets just the number.
        // With 1 it gets a whole sentence, or nothing when the abatement is not positive or
        // opcaoValor is not 0.
        if (gerarObsPadrao != 1)
            novo = platform::formatDecimal(QStringLiteral(",0.00"), abatimento);
        else if (abatimento > Decimal() && e.opcaoValor == 0)
            novo = QStringLiteral(" Conceder Abatimento de R$") +
                   platform::formatDecimal(QStringLiteral(",0.00"), abatimento) +
                   QStringLiteral(" sobre o Valor do Título");
        troca("<valor abatimento>", novo);
    }
    troca("<valor_multa>", f2("VALOR_MULTA"));
    if (tem("<dias protesto>")) {
        diasProtesto = true;
        const qint64 dias = inteiro(t, "DIAS_PROTESTO");
        QString novo;
        // The same choice for the days: in the plain form 0 or null prints "0", while in the
        // sentence form it prints nothing and 5 gives "Sujeito a Protesto após 5 dias do
        // Vencimento".
        if (gerarObsPadrao != 1)
            novo = QString::number(dias);
        else if (dias > 0)
            novo = QStringLiteral("Sujeito a Protesto após %1 dias do Vencimento").arg(dias);
        troca("<dias protesto>", novo);
    }
    troca("<valor multa>", f2("VALOR_MULTA"));
    troca("<multa>", f2("MULTA"));
    troca("<percentual multa>", f2("MULTA"));
    troca("<valor mora diaria>", f2("MORA_DIARIA"));
    troca("<percentual mora diaria>", f2("PERCENTUAL_MORA_DIARIA"));
    troca("<valor desconto>", f2("VALOR_DESCONTO"));
    troca("<percentual desconto>", f2("DESCONTO"));
    const QDate desconto = data(t, "DATA_DESCONTO");
    // Qt reads MM as the month and mm as minutes, so the capitals matter. Without a discount date
    // the variable vanishes from the text.
    troca("<data desconto>", desconto.isValid() ? desconto.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    troca("<data protesto>", texto(t, "DATA_PROTESTO"));
    return s;
}

QStringList OitoLinhas(const QString &observacao, const QStringList &instrucoes)
{
    QStringList linhas;
    // An observation of blanks alone counts as none, and the instructions are used.
    if (!TrimBrancos(observacao).isEmpty()) {
        QString resto = observacao;
        // Line breaks are dropped first, so that only points divide the text.
        resto.remove(u'\r');
        resto.remove(u'\n');
        for (int i = 0; i < 8; ++i) {
            // Every point ends a line, one inside a number too. Text after the eighth point is not
            // used.
            const qsizetype ponto = resto.indexOf(u'.');
            if (ponto < 0) {
                // The remaining places are filled with empty lines, so the list always has eight:
                // "Pagar no banco. Obrigado" gives "Pagar no banco." and seven empty lines.
                linhas << QString();
                continue;
            }
            // Trimmed before the cut, so that the blank after the previous point does not use one
            // of the 70 places.
            linhas << TrimBrancos(resto.left(ponto + 1)).left(70);
            resto.remove(0, ponto + 1);
        }
        return linhas;
    }
    // value(i) gives an empty string past the end of the list, so a short list is padded to eight;
    // a ninth instruction and later ones are left out.
    for (int i = 0; i < 8; ++i)
        linhas << instrucoes.value(i).left(70);
    return linhas;
}

// Refuses nothing: a missing column ends as empty text, zero or no date, or as the default written
// at its step.
Resultado Preenche(const Entrada &e)
{
    const Registro &t = e.titulo;
    Resultado r;
    // A reference into r, so whatever is set through b is already in the result.
    Titulo &b = r.boleto;
    const qint64 banco = inteiro(t, "CODIGO_BANCO");
    const int opcao = e.opcaoValor;
    const QString &metodo = e.metodoFaturamento;

    // 1-2
    if (!nulo(t, "LOCAL_PAGAMENTO"))
        b.LocalPagamento = texto(t, "LOCAL_PAGAMENTO");
    else if (banco == 341)
        b.LocalPagamento = QStringLiteral("APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ");
    else
        b.LocalPagamento = texto(t, "CIDADE");
    b.Cedente.LinhaDigitavelRecibPagador = int(inteiro(t, "LINHA_DIGITAVEL_RECIB_PAGADOR"));
    b.DataVencimento = data(t, "DATA_VENCIMENTO");
    b.DataJuliana = texto(t, "VENCIMENTO_JULIANO");
    b.Parcela = texto(t, "PARCELA");
    // Null needs its own default here, since inteiro would turn it into 0: type 4, and 1
    // (registered) for the next field. A stored 0 stays 0.
    b.TipoIdentificadorBoleto = nulo(t, "TIPO_IDENTIFICADOR_BOLETO") ? 4 : int(inteiro(t, "TIPO_IDENTIFICADOR_BOLETO"));
    b.CobrancaRegistrada = nulo(t, "COBRANCA_REGISTRADA") ? 1 : int(inteiro(t, "COBRANCA_REGISTRADA"));

    // 3-6
    TContaBancaria &conta = b.Cedente.ContaBancaria;
    // Banks 107 and 741 go out under code 237. The variable banco keeps the row's own code, which
    // the later choices for 107 and 741 depend on.
    conta.Banco.Codigo = (banco == 107 || banco == 741) ? QStringLiteral("237") : QString::number(banco);
    b.Cedente.Nome = !texto(t, "NOME_CEDENTE").isEmpty() ? texto(t, "NOME_CEDENTE") : texto(e.cedente, "CEDENTE");
    // Replaces the name chosen above in every case, even with an empty one.
    if (banco == 604)
        b.Cedente.Nome = texto(t, "NOME_BENEFICIARIO");
    if (inteiro(t, "IMPRIME_ENDERECO_CEDENTE") == 1)
        b.Cedente.EnderecoCedente = texto(t, "ENDERECO_CEDENTE");
    b.Cedente.IdentificacaoEmpresa = texto(t, "IDENTIFICACAO_EMPRESA_COBRANCA");
    b.Cedente.CodigoEmpresaBanco = texto(t, "CODIGO_EMPRESA_BANCO");

    // 7-8: beneficiary code, digit and agreement
    const QString codigoCedente = texto(t, "CODIGO_CEDENTE");
    if (banco == 707) {
        b.Cedente.CodigoCedente = zeros(texto(t, "CODIGO_CEDENTE_DAYCOVAL"), 9);
        b.Cedente.DigitoCodigoCedente = texto(t, "DIGITO_CEDENTE_DAYCOVAL");
        b.Cedente.CodigoConvenio = texto(t, "OPERACAO_DAYCOVAL");
    } else {
        // Bank 33 pads codes of up to 7 characters to 7 places, and everything else goes to 9:
        // "12345" becomes "0012345" for bank 33 and "000012345" for another bank.
        const int casas = (banco == 33 && codigoCedente.size() <= 7) ? 7 : 9;
        b.Cedente.CodigoCedente = zeros(codigoCedente, casas);
        b.Cedente.DigitoCodigoCedente = texto(t, "DIGITO_CEDENTE");
        if (banco == 224)
            b.Cedente.CodigoConvenio = texto(t, "OPERACAO_DAYCOVAL");
        else if (banco == 246 || banco == 643)
            b.Cedente.CodigoConvenio = texto(t, "CODIGO_CONVENIO_PAGAMENTO");
        else
            b.Cedente.CodigoConvenio = texto(t, "CODIGO_EMPRESA_BANCO");
    }
    // Measured on the column as read, because CodigoCedente is already padded to 9 places and no
    // longer shows the original length.
    b.Cedente.Cedente7posicoes = banco == 104 && codigoCedente.size() == 7;

    // 9-11: the account
    conta.NumeroConta = texto(t, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = texto(t, "DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = texto(t, "TIPO_CONTA");
    conta.BancoCorrespondente = texto(t, "BANCO_CORRESPONDENTE");
    conta.UsoBanco = texto(t, "USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = int(inteiro(t, "IMPRIME_DIGITO_VERIFICADOR"));
    conta.CIP = texto(t, "CIP");
    conta.NossoNumeroRegraPadrao = int(inteiro(t, "NOSSO_NUMERO_REGRA_PADRAO"));
    conta.BoletoResponsabilidade =
        nulo(t, "BOLETO_RESPONSABILIDADE") ? QStringLiteral("B") : texto(t, "BOLETO_RESPONSABILIDADE");
    b.AceiteDocumento = texto(t, "ACEITE_COBRANCA") == QStringLiteral("S") ? adSim : adNao;
    // The contract is cut out of the company identification by position, counted from 0:
    // "0000AA1234567X" gives type "AA", number "1234567" and digit "X". A shorter text gives
    // partial or empty pieces.
    if (banco == 453) {
        const QString id = texto(t, "IDENTIFICACAO_EMPRESA_COBRANCA");
        conta.TipoContrato = id.mid(4, 2);
        conta.NumeroContrato = id.mid(6, 7);
        conta.DigitoContrato = id.mid(13, 1);
    }

    // 12-13: the correspondent "320" beneficiary; an unregistered "399" slip's address
    if (conta.BancoCorrespondente == QStringLiteral("320")) {
        b.Cedente.RazaoSocial = texto(e.cedente, "CEDENTE");
        b.Cedente.NumeroCPFCGC = DocumentoBoleto(texto(e.cedente, "CGC"));
        b.Cedente.Endereco.Rua = texto(e.cedente, "ENDERECO");
        b.Cedente.Endereco.CEP = texto(e.cedente, "CEP");
        b.Cedente.Endereco.Bairro = texto(e.cedente, "BAIRRO");
        b.Cedente.Endereco.Cidade = texto(e.cedente, "CIDADE");
        b.Cedente.Endereco.Estado = texto(e.cedente, "UF");
    }
    // Runs after the "320" block, so a slip that meets both conditions takes its street from the
    // title row and keeps the city, state and CEP set above.
    if (conta.Banco.Codigo == QStringLiteral("399") && b.CobrancaRegistrada == 0) {
        b.Cedente.Endereco.Rua = texto(t, "ENDERECO_CEDENTE");
        b.Cedente.Endereco.Complemento = texto(t, "COMPLEMENTO_CEDENTE");
    }

    // 14: the agency row
    conta.CodigoAgencia = texto(e.agencia, "CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = texto(e.agencia, "DIGITO_AGENCIA_DEFAULT");
    conta.CodigoAgenciaCorrespondente = texto(e.agencia, "CODIGO_AGENCIA_CORRESPONDENTE");
    conta.DigitoAgenciaCorrespondente = texto(e.agencia, "DIGITO_AGENCIA_CORRESPONDENTE");
    conta.NumeroContaCorrespondente = texto(e.agencia, "NUMERO_CONTA_CORRESPONDENTE");
    conta.DigitoContaCorrespondente = texto(e.agencia, "DIGITO_CONTA_CORRESPONDENTE");
    conta.PostoAgencia = texto(e.agencia, "POSTO_AGENCIA");
    r.postoAgencia = conta.PostoAgencia;
    // This string goes into the homologation key as it stands, so another order, count or
    // separator would no longer match the snapshots already stored. An empty value keeps its place
    // between the bars.
    r.dadosAgenciaBoleto = QStringList{conta.CodigoAgencia,
                                       conta.DigitoAgencia,
                                       conta.CodigoAgenciaCorrespondente,
                                       conta.DigitoAgenciaCorrespondente,
                                       conta.NumeroContaCorrespondente,
                                       conta.DigitoContaCorrespondente}
                               .join(u'|');

    // 15-17
    b.DataDocumento = data(t, "DATA_EMISSAO");
    b.NumeroDocumento = NomeArquivoValido(texto(t, "NUMERO_TITULO"));
    b.DataProcessamento = e.agora;
    b.NossoNumero = e.nossoNumero;
    const bool impressao = !nulo(t, "CARTEIRA_IMPRESSAO");
    const qint64 tipoCarteira = inteiro(t, "TIPO_COBRANCA_CARTEIRA");
    // The title's print wallet wins, with two exceptions: bank 741 uses "19", and bank 399 with a
    // zero or null TIPO_COBRANCA_CARTEIRA goes by registration, 1 giving "CSB" and 0 giving "CNR".
    if (impressao) {
        if (banco == 741)
            b.Carteira = QStringLiteral("19");
        else if (banco == 399 && b.CobrancaRegistrada == 1 && tipoCarteira == 0)
            b.Carteira = QStringLiteral("CSB");
        else if (banco == 399 && b.CobrancaRegistrada == 0 && tipoCarteira == 0)
            b.Carteira = QStringLiteral("CNR");
        else
            b.Carteira = texto(t, "CARTEIRA_IMPRESSAO");
    } else if (banco == 453) {
        b.Carteira = QStringLiteral("CS-46");
    } else if (banco == 422 && metodo == QStringLiteral("METODO_H")) {
        b.Carteira = QStringLiteral("02");
    } else if (banco == 399) {
        // Without a print wallet TIPO_COBRANCA_CARTEIRA plays no part, and any registration value
        // other than 1 gives "CNR".
        b.Carteira = b.CobrancaRegistrada == 1 ? QStringLiteral("CSB") : QStringLiteral("CNR");
    } else if (banco == 741) {
        b.Carteira = QStringLiteral("19");
    } else {
        b.Carteira = texto(t, "CARTEIRA");
    }
    // Kept unrounded for the interest and the 300 limit below; only the slip's copy is rounded.
    const Decimal valorTitulo = decimal(t, "VALOR");
    b.ValorDocumento = reais(valorTitulo);

    // 18-19: discount and interest, not on an updated value
    if (opcao != 2) {
        // These three methods pass VALOR_DESCONTO on as an abatement, dated only for METODO_E; the
        // others pass it on as a discount with its date.
        if (metodo == QStringLiteral("METODO_C") || metodo == QStringLiteral("METODO_H") ||
            metodo == QStringLiteral("METODO_E")) {
            b.ValorAbatimento = reais(decimal(t, "VALOR_DESCONTO"));
            if (metodo == QStringLiteral("METODO_E"))
                b.DataAbatimento = data(t, "DATA_DESCONTO");
        } else {
            b.DataDesconto = data(t, "DATA_DESCONTO");
            b.ValorDesconto = reais(decimal(t, "VALOR_DESCONTO"));
        }
        // Under this interest method MORA_DIARIA is a percentage of the title: 1500.00 at 0.033 is
        // 49.5 / 100 = 0.495, rounded to 0.50. Otherwise it is already an amount. calculoMora is
        // separate from metodoFaturamento, though both can hold "METODO_C".
        if (e.calculoMora == QStringLiteral("METODO_C"))
            b.ValorMoraJuros = reais(divide(valorTitulo * decimal(t, "MORA_DIARIA"), Decimal::fromText(u"100"), 2,
                                            platform::Rounding::HalfAwayFromZero));
        else
            b.ValorMoraJuros = reais(decimal(t, "MORA_DIARIA"));
    }

    // 20-21: the observation
    b.GeraObsevacaoPadraoVariaveis = 0;
    b.Instrucoes.clear();
    if (!nulo(e.observacao, "OBSERVACAO_BOLETO")) {
        if (conta.BancoCorrespondente != QStringLiteral("320"))
            b.Instrucoes << QString(kDoisBrancos);
        const int gerar = int(inteiro(e.observacao, "GERAR_OBS_PADRAO_VARIAVEIS"));
        b.GeraObsevacaoPadraoVariaveis = gerar;
        r.observacaoExpandida = SubstituiVariaveisObservacao(e, texto(e.observacao, "OBSERVACAO_BOLETO"), gerar,
                                                             r.observacaoValorAbatimento, r.observacaoDiasProtesto);
        b.Instrucoes << r.observacaoExpandida;
        r.temObservacao = true;
    }
    // The key gets the template unexpanded, because the expanded text carries the title's own
    // numbers and dates and would differ from one title to the next.
    r.observacaoBoleto = texto(e.observacao, "OBSERVACAO_BOLETO");

    // 22-24: the document kind and the fixed instructions
    const QString especie = texto(t, "ESPECIE_BOLETO").trimmed();
    // Any other kind leaves the slip component's default. The METODO_E and METODO_H branches below
    // may still replace the kind with edFatura.
    if (especie == QStringLiteral("DM"))
        b.EspecieDocumento = edDuplicataMercantil;
    else if (especie == QStringLiteral("DMI"))
        b.EspecieDocumento = edDuplicataMercantialIndicacao;
    const QString multa = geral(decimal(t, "MULTA"));
    if (metodo == QStringLiteral("METODO_B") && inteiro(t, "EMPRESA_LOCAL") == 1) {
        // The limit itself belongs to the longer term: 300.00 gives 20 days, 300.01 gives 5.
        b.Instrucoes << QString(kDoisBrancos)
                     << (valorTitulo > Decimal::fromText(u"300")
                             ? QStringLiteral("PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO")
                             : QStringLiteral("PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO"))
                     << QString(kDoisBrancos) << QStringLiteral("C.N.P.J./CEDENTE - ") + texto(e.cedente, "CGC")
                     << QString(kDoisBrancos);
        // Stands in for the spacer and text that an observation would have put in front. The list
        // comes to 5 + 2 + 1 = 8 entries, so the customer and invoice line is the last one that
        // OitoLinhas keeps.
        if (!r.temObservacao)
            b.Instrucoes << QString(kDoisBrancos) << QString(kDoisBrancos);
        b.Instrucoes << QStringLiteral("(") + texto(t, "CODIGO_CLIENTE_REPRESENTANTE") + QStringLiteral(") (NF: ") +
                            QString::number(inteiro(t, "NOTA_SAIDA")) + QStringLiteral(")");
    } else if (metodo == QStringLiteral("METODO_E") && !r.temObservacao && banco == 453) {
        // Tested before the general METODO_E branch, which could match bank 453 too and would
        // print 3 days instead of 5.
        b.EspecieDocumento = edFatura;
        if (opcao != 2)
            b.Instrucoes << QStringLiteral("Apos o vencimento cobrar ") + multa + QStringLiteral("%");
        b.Instrucoes << QStringLiteral("Sujeito a protesto apos 05 dias do vencimento");
    } else if (metodo == QStringLiteral("METODO_E") && !r.temObservacao &&
               conta.BancoCorrespondente != QStringLiteral("320")) {
        b.EspecieDocumento = edFatura;
        // Bank 1 gets the document kind but none of the fixed texts.
        if (banco != 1) {
            if (opcao != 2)
                b.Instrucoes << QStringLiteral("Apos o vencimento cobrar ") + multa + QStringLiteral("%");
            b.Instrucoes << QStringLiteral("***Ordem de pagamento nao quita o boleto***")
                         << QStringLiteral("Sujeito a protesto apos 03 dias do vencimento");
        }
    } else if (metodo == QStringLiteral("METODO_H") && banco == 107) {
        // Unlike the METODO_E branches, this one also applies when there is an observation.
        b.EspecieDocumento = edFatura;
        if (opcao != 2)
            b.Instrucoes << QStringLiteral("Após o vencimento cobrar R$") +
                                platform::formatDecimal(QStringLiteral(",0.00"), valorTitulo * decimal(t, "MULTA")) +
                                QStringLiteral(" diários, referentes a mora.");
        b.Instrucoes << QStringLiteral(
            "Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
    }
    // Appended last, so these two sentences reach the eight stored lines only when no observation
    // text replaces the instructions and fewer than eight entries come before them.
    if (opcao == 2)
        b.Instrucoes << QStringLiteral(
                            "ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.")
                     << QStringLiteral("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");

    // 25-28: payer, abatement, guarantor, delivery receipt
    b.Sacado.Nome = texto(t, "NOME_CLIENTE");
    // For a person CNPJ_CLIENTE is passed on as read; any other type, null included, is treated as
    // a company and goes through DocumentoBoleto.
    if (texto(t, "TIPO_INSCRICAO") == QStringLiteral("F")) {
        b.Sacado.TipoInscricao = tiPessoaFisica;
        b.Sacado.NumeroCPFCGC = texto(t, "CNPJ_CLIENTE");
    } else {
        b.Sacado.TipoInscricao = tiPessoaJuridica;
        b.Sacado.NumeroCPFCGC = DocumentoBoleto(texto(t, "CNPJ_CLIENTE"));
    }
    b.Sacado.Endereco.Rua = texto(t, "ENDERECO");
    b.Sacado.Endereco.CEP = texto(t, "CEP");
    b.Sacado.Endereco.Bairro = texto(t, "BAIRRO");
    b.Sacado.Endereco.Cidade = texto(t, "CIDADE");
    b.Sacado.Endereco.Estado = texto(t, "UF");
    if (inteiro(e.parametros, "DESCONTO_ABATIMENTO_BOLETO") == 1 && !r.observacaoValorAbatimento)
        b.ValorDescontoAbatimento = reais(decimal(t, "DESCONTO_ABATIMENTO"));
    // A correspondent bank brings the guarantor in by itself, whatever the print flag says.
    if (!nulo(t, "BANCO_CORRESPONDENTE") || inteiro(t, "IMPRIME_SACADOR_AVALISTA") == 1) {
        b.SacadoAvalista.Nome = texto(t, "SACADOR_AVALISTA");
        b.SacadoAvalista.NumeroCPFCGC = documentoAvalista(texto(t, "SACADOR_AVALISTA_CNPJ"));
    }
    // Without the parameter row the component's own default stands, which is not the same as
    // answering aNao.
    if (!e.financeiro.isEmpty())
        b.ImprimeComprovanteEntrega = inteiro(e.financeiro, "IMPRIME_COMPROVANTE_ENTREGA") == 1 ? aSim : aNao;

    // 29-30
    r.localPagamento70 = b.LocalPagamento.left(70);
    // Has to follow every change to Instrucoes. When the expanded observation has text, the fixed
    // instructions stay in the slip object and do not enter these lines.
    r.linhas = OitoLinhas(r.observacaoExpandida, b.Instrucoes);
    return r;
}

} // namespace regras_boleto
