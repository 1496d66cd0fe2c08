// "Detalhe do Acerto": the tab "Pagamento", the payment lines of the invoice selected in the
// invoice list. The clerk adds, changes and deletes them through the payment-line dialog; the
// rules that keep the percentages within 100 %, tie value and percentage together, move due
// dates to business days and check the accounting item run when a line is stored.
#include "U_ItemFaturamentoDetalhe.h"

#include "Compra.h"
#include "U_CalculoFaturamentoEntrada.h"
#include "U_DetalheAcertoFormaPagamento.h"
#include "U_RegrasAcerto.h"
#include "U_ZORVA.h"
#include "VencimentoAcerto.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Database.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

namespace {
// The unit's statements.
constexpr platform::TextConstant kSoma =
    u" select /*PRG# 3331*/ sum(percentagem) \"Porcentagem\" from zorva_pec.acerto_forma_pagamento \n"
    u" where id_acerto = :id_acerto \n"
    u"   and sequencial_nota_entrada = :sequencial_nota_entrada \n"
    u"   and situacao_pagamento = 'C' ";
} // namespace

using platform::Currency;
using platform::db::Dataset;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

constexpr platform::TextConstant kAlias = platform::db::kBaseDaBiblioteca;
constexpr platform::TextConstant kFormatoValor = u"##,###,##0.00";

Currency somaDe(Query &q)
{
    q.open();
    return q.isEmpty() ? Currency() : q.fields().first()->asCurrency();
}

} // namespace

int TF_ItemFaturamentoDetalhe::parametro(const char *nome) const
{
    return Q_Parametros->active() && !Q_Parametros->isEmpty()
               ? Q_Parametros->fieldByName(QString::fromLatin1(nome)).asInteger()
               : 0;
}

platform::Id TF_ItemFaturamentoDetalhe::notaFiscalAtual() const
{
    return Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
               ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).asId()
               : 0;
}

void TF_ItemFaturamentoDetalhe::AbreFormaPagamento()
{
    reabre(*Q_FormaPagamento, [this](Query &q) {
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
        q.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsInteger(notaFiscalAtual());
    });
}

// Add, change or delete a payment line: the buttons and the grid's menu items.
void TF_ItemFaturamentoDetalhe::SpeedButton1Click(QObject *Sender)
{
    // 1. Only while the payment buttons are enabled.
    if (!SpeedButton1->isEnabled())
        return;
    // 2. A settlement closed elsewhere, with settled payable titles or with returned animals.
    if (VerificaAcertoEncerrado())
        return;
    if (Acerto->TituloBaixadoAcerto && Acerto->TituloBaixadoAcerto(id_acerto()))
        return;
    if (ExisteDevolucao(id_acerto()))
        return;
    // 3. The lines belong to an invoice.
    if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty()) {
        ui::messageDlg(
            QStringLiteral("Necessário informar a nota fiscal do produtor antes de informar a forma de pagamento !"),
            ui::MsgType::Error, ui::mbOK);
        return;
    }
    // 4, 5.
    EditaLinhaPagamento(Sender);
    reabre(*Q_AcertoNotaFiscal,
           [this](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
    AbreFormaPagamento();
    MainTable->edit();
}

void TF_ItemFaturamentoDetalhe::Q_FormaPagamentoAfterOpen(Dataset &DataSet)
{
    for (const char *nome : {"PERCENTAGEM", "VALOR", "VALOR_BRUTO", "VALOR_ADIANTAMENTO", "VALOR_OCORRENCIA",
                             "VALOR_ABATIMENTO_DEV", "VALOR_LIQUIDO", "CAIXA_DISPONIVEL"})
        DataSet.fieldByName(QString::fromLatin1(nome)).setDisplayFormat(kFormatoValor);
    DataSet.fieldByName(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

void TF_ItemFaturamentoDetalhe::Q_FormaPagamentoAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO_FORMA_PAGAMENTO")));
    DataSet.fieldByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
    DataSet.fieldByName(QStringLiteral("SITUACAO_PAGAMENTO")).setAsString(QStringLiteral("C"));
    DataSet.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .setValue(Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
}

// Storing a line, in this order; a refusal shows its message and stops the save, which keeps the
// line in the dialog.
void TF_ItemFaturamentoDetalhe::Q_FormaPagamentoBeforePost(Dataset &DataSet)
{
    const TDialogoPagamento d = DialogoPagamento();
    // 0. What every line holds.
    RecusaLinhaIncompleta(DataSet, d.plano_contas_unificado == 1);
    const auto f = [&DataSet](const char *nome) -> Field & { return DataSet.fieldByName(QString::fromLatin1(nome)); };
    const QVariant acerto = f("ID_ACERTO").value();
    const QVariant nota = f("SEQUENCIAL_NOTA_ENTRADA").value();

    // 1. The percentages of the invoice's lines stay within 100 %.
    Query soma(nullptr, kAlias);
    soma.setSql(kSoma);
    soma.paramByName(QStringLiteral("id_acerto")).setValue(acerto);
    soma.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(nota);
    const Currency s = somaDe(soma);
    const Currency p = f("PERCENTAGEM").asCurrency();
    const Currency total = situacao_pagamento != QLatin1String("N") ? s - d.porcentagem_anterior + p : p + s;
    if (::Redonda(total, 2) > Currency(100)) {
        ui::messageDlg(QStringLiteral("Porcentagem não deve ultrapassar a 100% !"), ui::MsgType::Information, ui::mbOK);
        throw platform::Abort();
    }

    // 2. The due date by the payment lines' rule (the company's business day when its purchase-cash
    // control is on): a date the posting stored already follows it and stays.
    if (!f("DATA").isNull()) {
        const QDateTime vencimento =
            vencimento_acerto::Vencimento(Q_FormaPagamento->database(), Acerto->codigoEmpresa, f("DATA").asDateTime(),
                                          parametro("ATIVA_ALCADA_COMPRA") == 1);
        if (vencimento != f("DATA").asDateTime())
            f("DATA").setAsDateTime(vencimento);
    }

    // 3. What the invoice's lines hold, and the base: the settlement's net value, or the invoice's
    // value for a legal entity's settlement.
    Q_ValorTotal->close();
    Q_ValorTotal->paramByName(QStringLiteral("ID_ACERTO")).setValue(acerto);
    Q_ValorTotal->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(nota);
    const Currency t = somaDe(*Q_ValorTotal);
    const Currency base = campo("ACERTO_PESSOA_JURIDICA").asInteger() != 1
                              ? campo("VALOR_LIQUIDO").asCurrency()
                              : Q_AcertoNotaFiscal->fieldByName(QStringLiteral("VALOR")).asCurrency();
    const Currency adiantamentoAcerto = campo("VALOR_ADIANTAMENTO").asCurrency();
    const auto partes = [&] {
        const Currency percentagem = f("PERCENTAGEM").asCurrency();
        f("VALOR_ADIANTAMENTO").setAsCurrency(PorcentagemDe(percentagem, adiantamentoAcerto, Currency::kDecimals));
        f("VALOR_OCORRENCIA").setAsCurrency(PorcentagemDe(percentagem, d.VvalorOcorrencia, Currency::kDecimals));
    };

    if (d.New_Porcentagem != d.Old_Porcentagem) {
        // 4. The percentage was changed: the value follows it.
        partes();
        f("VALOR").setAsCurrency(PorcentagemDe(p, base + d.VvalorOcorrencia, 2));
    } else {
        // 5. The value, typed or kept, within the base; a typed value sets the percentage.
        const Currency valor = f("VALOR").asCurrency();
        const Currency dv = !f("VALOR_OCORRENCIA").asCurrency().isZero() ? PorcentagemDe(p, base, 2) : valor;
        if (base < ::Redonda(t - d.valor_anterior + dv, 2)) {
            ui::messageDlg(QStringLiteral("Valor ultrapassou o Valor Total da Nota Fiscal! "), ui::MsgType::Error,
                           ui::mbOK);
            throw platform::Abort();
        }
        if (valor != d.valor_anterior) {
            // A base of 0 holds no share of anything.
            f("PERCENTAGEM").setAsCurrency(base.isZero() ? Currency() : PorcentagemEntre(dv, base, 2));
            partes();
        }
    }

    // 6. The title species chosen in the dialog.
    if (d.aberto)
        f("SEQUENCIAL_ESPECIE_TITULO").setValue(d.especieTitulo);

    // 7. The accounting item as a ledger account of the company.
    VerificaContaPagamento(DataSet, d);
}

// The columns of the grid follow the line in focus.
void TF_ItemFaturamentoDetalhe::AjustaColunasPagamento()
{
    const QList<platform::controls::DBGridColumn *> colunas = DBGrid2->columns();
    const auto coluna = [&](const char *titulo) -> platform::controls::DBGridColumn * {
        for (platform::controls::DBGridColumn *c : colunas)
            if (c->title == QString::fromUtf8(titulo))
                return c;
        return nullptr;
    };
    const auto oitoLarguras = [&] {
        const int larguras[] = {74, 95, 80, 78, 70, 80, 82, 90};
        for (int i = 0; i < 8 && i < colunas.size(); ++i)
            colunas[i]->width = larguras[i];
    };
    const auto valor = [this](const char *nome) {
        return Q_FormaPagamento->active() && !Q_FormaPagamento->isEmpty()
                   ? Q_FormaPagamento->fieldByName(QString::fromLatin1(nome)).asCurrency()
                   : Currency();
    };
    const bool partes = !valor("VALOR_ADIANTAMENTO").isZero() || !valor("VALOR_OCORRENCIA").isZero();
    for (const char *titulo : {"Valor Bruto", "Adiantamento", "Ocorrências"})
        coluna(titulo)->visible = partes;
    if (partes) {
        oitoLarguras();
    } else {
        const std::pair<const char *, int> larguras[] = {
            {"Forma", 120}, {"Espécie", 200}, {"Porcentagem", 100}, {"Vencimento", 100}, {"Devolução", 130}};
        for (const auto &[titulo, largura] : larguras)
            coluna(titulo)->width = largura;
    }
    if (valor("VALOR_ABATIMENTO_DEV") <= Currency()) {
        coluna("Devolução")->visible = false;
    } else {
        coluna("Valor Bruto")->visible = true;
        oitoLarguras();
        coluna("Devolução")->visible = true;
        coluna("Valor Líquido")->width = 90;
    }
    DBGrid2->columnsChanged();
}

void TF_ItemFaturamentoDetalhe::Q_FormaPagamentoAfterScroll(Dataset &)
{
    AjustaColunasPagamento();
}

// Leaving the dialog without storing the line: the invoice list's pending changes are written.
void TF_ItemFaturamentoDetalhe::Q_FormaPagamentoAfterCancel(Dataset &)
{
    if (!Q_AcertoNotaFiscal->active())
        return;
    if (Q_AcertoNotaFiscal->updatesPending()) {
        platform::db::Transaction t(Q_AcertoNotaFiscal->database());
        Q_AcertoNotaFiscal->applyUpdates();
        t.commit();
    }
    Q_AcertoNotaFiscal->commitUpdates();
}

// The company's purchase cash of the days from the due date of the line in focus.
void TF_ItemFaturamentoDetalhe::btnDisponibilidadeCaixaClick(QObject *)
{
    std::optional<QDate> dataBase;
    if (Q_FormaPagamento->active() && !Q_FormaPagamento->isEmpty())
        dataBase = Q_FormaPagamento->fieldByName(QStringLiteral("DATA")).asDateTime().date();
    MostraDisponibilidadeCaixa(this, Acerto->codigoEmpresa, dataBase);
}

// A line beyond the purchase cash of its date is drawn in red while the cash limits are on.
void TF_ItemFaturamentoDetalhe::DBGrid2DrawColumnCell(int row, const platform::controls::DBGridColumn &,
                                                      platform::controls::CellStyle &style)
{
    if (!Q_FormaPagamento->active() || Q_FormaPagamento->isEmpty() || parametro("ATIVA_ALCADA_COMPRA") != 1)
        return;
    const Field *status = Q_FormaPagamento->findField(QStringLiteral("STATUS_CX"));
    if (status && Q_FormaPagamento->valueAt(row, *status).toString() == QLatin1String("Excedido"))
        style.foreground = Qt::red;
}

void TF_ItemFaturamentoDetalhe::EditaLinhaPagamento(QObject *Sender)
{
    // A dialog of its own for each action, freed afterwards (also after an error).
    const std::unique_ptr<TF_DetalheAcertoFormaPagamento> dialogo = ui::make<TF_DetalheAcertoFormaPagamento>(this);
    if (Sender == SpeedButton1 || Sender == Adiciona1) {
        situacao_pagamento = QStringLiteral("N");
        dialogo->NovoRegistro(*Q_FormaPagamento);
    } else if (Sender == SpeedButton5 || Sender == Modifica1) {
        situacao_pagamento = QStringLiteral("A");
        dialogo->AlteraRegistro(*Q_FormaPagamento);
    } else if ((Sender == SpeedButton2 || Sender == Exclui1) && !Q_FormaPagamento->isEmpty()) {
        dialogo->ExcluiRegistro(*Q_FormaPagamento, true, 0);
    }
}

TDialogoPagamento TF_ItemFaturamentoDetalhe::DialogoPagamento() const
{
    TDialogoPagamento d;
    const TF_DetalheAcertoFormaPagamento *j = F_DetalheAcertoFormaPagamento;
    if (!j)
        return d;
    d.aberto = true;
    d.porcentagem_anterior = j->porcentagem_anterior;
    d.valor_anterior = j->valor_anterior;
    d.Old_Porcentagem = j->Old_Porcentagem;
    d.New_Porcentagem = j->New_Porcentagem;
    d.VvalorOcorrencia = j->VvalorOcorrencia;
    d.plano_contas_unificado = j->plano_contas_unificado;
    const Query *especies = j->Q_EspecieTitulo;
    if (especies->active() && !especies->isEmpty())
        d.especieTitulo = especies->fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).value();
    return d;
}

void TF_ItemFaturamentoDetalhe::VerificaContaPagamento(Dataset &DataSet, const TDialogoPagamento &d)
{
    const Field &empenho = DataSet.fieldByName(QStringLiteral("CODIGO_EMPENHO"));
    if (d.plano_contas_unificado != 1 || empenho.isNull())
        return;
    if (!conta_contabil::Aceita(BaseDados(), {Acerto->codigoEmpresa, empenho.value()})) {
        ui::messageDlg(kContaContabilInvalida, ui::MsgType::Error, ui::mbOK);
        throw platform::Abort();
    }
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kSoma", kSoma});

void TF_ItemFaturamentoDetalhe::RecalculaSobrePauta()
{
    TContextoCalculoPauta c;
    c.idAcerto = id_acerto();
    c.idOrdemCompra = campo("ID_ORDEM_COMPRA_GADO").asId();
    c.codigoEmpresa = Acerto ? Acerto->codigoEmpresa : 0;
    c.notaEntrada = campo("SEQUENCIAL_NOTA_ENTRADA").asId();
    c.notaLinhas = notaEntradaAtual();
    c.lote = Q_LotesAbatidos->active() && !Q_LotesAbatidos->isEmpty()
                 ? Q_LotesAbatidos->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId()
                 : 0;
    c.aoFechar = [this] {
        AbreFormaPagamento();
        if (Acerto && Acerto->AtivaQueryAcerto)
            Acerto->AtivaQueryAcerto();
    };
    AbreCalculoFaturamentoEntrada(this, c);
}
