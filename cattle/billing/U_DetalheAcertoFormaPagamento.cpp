/*
 * Supplies the payment line dialog with its settlement data and its percentage rule.
 * ContextoDoAcerto gathers company, dates, values and parameters from the three open billing
 * windows, and the constructor keeps that copy in Contexto. FormShow and the percentage box
 * handlers record the line's values before and after editing, and leaving the box may recompute
 * VALOR. The two due-date overrides give the base class its starting date and its adjustment rule.
 */
#include "U_DetalheAcertoFormaPagamento.h"

#include "U_FaturamentoDetalhe.h"
#include "U_FaturamentoEntrada.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_RegrasAcerto.h"
#include "U_ZORVA.h"
#include "VencimentoAcerto.h"
#include "core/DateTime.h"
#include "db/Field.h"
#include "db/Query.h"

using platform::Currency;
using platform::db::Dataset;
using platform::db::Query;

TF_DetalheAcertoFormaPagamento *F_DetalheAcertoFormaPagamento = nullptr;

namespace {

// DBEdit4Exit puts this format back after DBEdit4Enter has cleared it for typing.
constexpr char kFormatoValor[] = "##,###,##0.00";

// A column of the current row of an open data set (Null otherwise).
QVariant coluna(const Dataset *d, const char *nome)
{
    if (!d || !d->active() || d->isEmpty())
        return {};
    return d->fieldByName(QString::fromUtf8(nome)).value();
}

// Gives zero for a missing, closed or empty data set, so callers need no test of their own.
Currency valor(const Dataset *d, const char *nome)
{
    if (!d || !d->active() || d->isEmpty())
        return {};
    return d->fieldByName(QString::fromUtf8(nome)).asCurrency();
}

// Gives an invalid QDate, not today's date, when there is no current row to read.
QDate dataDe(const Dataset *d, const char *nome)
{
    if (!d || !d->active() || d->isEmpty())
        return {};
    return d->fieldByName(QString::fromUtf8(nome)).asDateTime().date();
}

} // namespace

// Each of the three windows may be absent; the fields it would fill then keep their defaults. The
// windows are only read here.
TContextoFormaPagamento TF_DetalheAcertoFormaPagamento::ContextoDoAcerto()
{
    TContextoFormaPagamento c;
    if (F_FaturamentoEntrada) {
        const QVariant empresa = coluna(F_FaturamentoEntrada->Q_Empresa, "CODIGO_EMPRESA");
        // The company comes first from the list's open company query, then from the list's current
        // order. If both leave 0, the settlement form is asked further down.
        c.codigoEmpresa =
            empresa.isNull() ? coluna(F_FaturamentoEntrada->MainTable, "Empresa").toLongLong() : empresa.toLongLong();
        c.dataAbate = dataDe(F_FaturamentoEntrada->MainTable, "Data Abate");
        c.compraTransferencia = coluna(F_FaturamentoEntrada->MainTable, "COMPRA_TRANSFERENCIA").toInt();
    }
    if (F_FaturamentoDetalhe) {
        if (c.codigoEmpresa == 0)
            c.codigoEmpresa = F_FaturamentoDetalhe->Empresa().toLongLong();
        const Dataset *acerto = F_FaturamentoDetalhe->Q_Acerto;
        c.dataAcerto = dataDe(acerto, "DATA");
        c.acertoPessoaJuridica = coluna(acerto, "ACERTO_PESSOA_JURIDICA").toInt();
        c.valorLiquido = valor(acerto, "VALOR_LIQUIDO");
        const Dataset *parametros = F_FaturamentoDetalhe->Q_Parametros;
        c.formaCalculoVencimento = coluna(parametros, "FORMA_CALCULO_VENCIMENTO").toString();
        c.ativaAlcadaCompra = coluna(parametros, "ATIVA_ALCADA_COMPRA").toInt();
        c.empenhoTransferencia = coluna(parametros, "EMPENHO_TRANSFERENCIA");
    }
    if (F_ItemFaturamentoDetalhe)
        c.valorNotaFiscal = valor(F_ItemFaturamentoDetalhe->Q_AcertoNotaFiscal, "VALOR");
    return c;
}

TF_DetalheAcertoFormaPagamento::TF_DetalheAcertoFormaPagamento(QWidget *AOwner)
    : TCF_DetalheAcertoFormaPagamento(AOwner, QStringLiteral("F_DetalheAcertoFormaPagamento"))
{
    // Only the first instance registers itself in the global, and the destructor clears the global
    // only for that instance, so freeing a second dialog does not unregister the first.
    if (!F_DetalheAcertoFormaPagamento)
        F_DetalheAcertoFormaPagamento = this;
    setCaption(QStringLiteral("Detalhes da Forma de Pagamento"));
    Programa = QStringLiteral("/*PRG# 3312*/");
    // This is a copy made at construction: a host that needs other values must change Contexto
    // itself, as later changes in the windows do not reach it.
    Contexto = ContextoDoAcerto();
}

TF_DetalheAcertoFormaPagamento::~TF_DetalheAcertoFormaPagamento()
{
    if (F_DetalheAcertoFormaPagamento == this)
        F_DetalheAcertoFormaPagamento = nullptr;
}

QDate TF_DetalheAcertoFormaPagamento::BaseVencimento()
{
    // The code "A" counts from the slaughter date; any other code, an empty one included, counts
    // from the settlement date.
    return Contexto.formaCalculoVencimento == QLatin1String("A") ? Contexto.dataAbate : Contexto.dataAcerto;
}

QDate TF_DetalheAcertoFormaPagamento::AjustaVencimento(const QDate &vencimento)
{
    return vencimento_acerto::Vencimento(BaseDados(), Contexto.codigoEmpresa, platform::makeDateTime(vencimento),
                                         Contexto.ativaAlcadaCompra == 1)
        .date();
}

void TF_DetalheAcertoFormaPagamento::FormShow(QObject *Sender)
{
    // The base class runs first, and then the line's values are recorded, before the clerk can
    // edit them.
    TCF_DetalheAcertoFormaPagamento::FormShow(Sender);
    porcentagem_anterior = campo("PERCENTAGEM").asCurrency();
    valor_anterior = campo("VALOR").asCurrency();
    Old_Porcentagem = campo("PERCENTAGEM").asString();
}

void TF_DetalheAcertoFormaPagamento::DBEdit3Enter(QObject *)
{
    Old_Porcentagem = campo("PERCENTAGEM").asString();
}

// Works out VALOR from the percentage. With a base of 10,000.00 and net occurrences of -200.00, a
// line of 50 percent is computed on 9,800.00.
void TF_DetalheAcertoFormaPagamento::DBEdit3Exit(QObject *)
{
    New_Porcentagem = campo("PERCENTAGEM").asString();
    VvalorOcorrencia = ValorOcorrencia(campo("ID_ACERTO").asId());
    const Currency base = Contexto.acertoPessoaJuridica == 1 ? Contexto.valorNotaFiscal : Contexto.valorLiquido;
    const platform::db::Field &linha = campo("VALOR");
    // A line that already has a non-zero value keeps it while the percentage text is the same as
    // on entry, so tabbing through the box does not overwrite a value typed by hand.
    if (!linha.isNull() && !linha.asCurrency().isZero() && New_Porcentagem == Old_Porcentagem)
        return;
    campo("VALOR").setAsCurrency(PorcentagemDe(campo("PERCENTAGEM").asCurrency(), base + VvalorOcorrencia));
}

// The raw number is edited; the format comes back when the box is left.
void TF_DetalheAcertoFormaPagamento::DBEdit4Enter(QObject *)
{
    campo("VALOR").setDisplayFormat(QString());
}

void TF_DetalheAcertoFormaPagamento::DBEdit4Exit(QObject *)
{
    campo("VALOR").setDisplayFormat(QString::fromLatin1(kFormatoValor));
}
