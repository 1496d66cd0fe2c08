// "Detalhe do Acerto": the tab "Adiantamentos" (the advances the selected invoice's entry invoice
// holds, "Inclui Adiantamento" and "Exclui Adiantamentos", with the state-fund fees undone before
// and computed again after each) and the pending advances asked for when the window closes.
#include "U_ItemFaturamentoDetalhe.h"

#include "AdiantamentosAcerto.h"
#include "U_ItemFaturamentoDetalheJustificativaAdiantamento.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

using platform::Currency;
using platform::db::DatasetState;
namespace ui = platform::ui;

platform::Id TF_ItemFaturamentoDetalhe::notaEntradaAtual() const
{
    return Q_AcertoNotaFiscal->active() && !Q_AcertoNotaFiscal->isEmpty()
               ? Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId()
               : 0;
}

void TF_ItemFaturamentoDetalhe::CalculaTaxas()
{
    CalculaFundepec();
    CalculaFundeinfra();
    CalculaFundesa();
}

void TF_ItemFaturamentoDetalhe::Q_AdiantamentosNotaEntradaAfterOpen(platform::db::Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_ItemFaturamentoDetalhe::Q_AdiantamentosNotaEntradaAfterDelete(platform::db::Dataset &DataSet)
{
    // The stored rows are the advance actions' and the posting's: a row taken out of the list is
    // only taken out of the list.
    DataSet.commitUpdates();
}

bool TF_ItemFaturamentoDetalhe::RecusaAcaoAdiantamento()
{
    const platform::Id acerto = id_acerto();
    return VerificaAcertoEncerrado() || (Acerto->TituloBaixadoAcerto && Acerto->TituloBaixadoAcerto(acerto)) ||
           ExisteDevolucao(acerto);
}

void TF_ItemFaturamentoDetalhe::SpeedButton3Click(QObject *)
{
    if (!SpeedButton3->isEnabled())
        return;
    TFormularioAcerto &a = *Acerto;
    const platform::Id acerto = id_acerto();
    // 1 to 3.
    if (RecusaAcaoAdiantamento())
        return;
    // 4, 5. An invoice, then lots.
    if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty()) {
        ui::messageDlg(
            QStringLiteral("Necessário informar a nota fiscal do produtor antes de informar o adiantamento !"),
            ui::MsgType::Error, ui::mbOK);
        return;
    }
    AtivaQuery();
    if (Q_LotesAbatidos->isEmpty()) {
        ui::messageBox(QStringLiteral("Operação não Permitida!\rPara Prosseguir Inclua os Lotes neste Acerto."),
                       QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // 6. The fees, computed again whatever happens from here on (9).
    DesfazFundepec();
    DesfazFundesa();
    DesfazFundeinfra();
    const platform::Id notaFiscal = notaFiscalAtual();
    std::variant<adiantamentos_acerto::Incluidos, adiantamentos_acerto::Recusa> r;
    try {
        // 7. The advances chosen in the deductions dialog; whatever it returns, the action goes on.
        if (a.Parametros)
            a.Parametros(this);
        // 8, 11. Written onto a legal entity's invoice and the settlement's advance, all or nothing.
        try {
            platform::db::Transaction t(BaseDados());
            r = adiantamentos_acerto::Inclui(BaseDados(), {acerto, notaFiscal});
            if (std::holds_alternative<adiantamentos_acerto::Incluidos>(r))
                t.commit();
        } catch (const platform::DatabaseError &) {
            // Nothing of the run is stored; the order's working set goes.
            adiantamentos_acerto::EsvaziaConjunto(BaseDados(), a.idOrdemCompra);
            throw;
        }
        if (const auto *recusa = std::get_if<adiantamentos_acerto::Recusa>(&r)) {
            if (recusa->tipo == adiantamentos_acerto::Recusa::Tipo::SemNotaEntrada)
                ui::messageBox(adiantamentos_acerto::Texto(*recusa), QStringLiteral("Atenção!"),
                               ui::MB_OK | ui::MB_ICONERROR);
            else
                ui::messageDlg(adiantamentos_acerto::Texto(*recusa), ui::MsgType::Warning, ui::mbOK);
        }
    } catch (...) {
        CalculaTaxas();
        throw;
    }
    CalculaTaxas();
    // 10. The lists of the current invoice.
    AbreAdiantamentosNota(notaEntradaAtual());
    AbreFormaPagamento();
    if (MainTable->active() && MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

void TF_ItemFaturamentoDetalhe::SpeedButton8Click(QObject *)
{
    if (!SpeedButton8->isEnabled())
        return;
    TFormularioAcerto &a = *Acerto;
    const platform::Id acerto = id_acerto();
    // 1 to 3. The guards; an empty list asks nothing.
    if (RecusaAcaoAdiantamento())
        return;
    if (!Q_AdiantamentosNotaEntrada->active() || Q_AdiantamentosNotaEntrada->isEmpty())
        return;
    if (ui::messageBox(QStringLiteral("Confirma a Exclusão dos Adiantamentos deste Acerto?"), QStringLiteral("Atenção"),
                       ui::MB_YESNO | ui::MB_ICONWARNING) != ui::mrYes)
        return;
    // 4.
    DesfazFundepec();
    DesfazFundesa();
    DesfazFundeinfra();
    gerando_acerto = 1;
    // 5 to 8 in one transaction, on the settlement and its advances as stored.
    const platform::Id nota = notaEntradaAtual();
    adiantamentos_acerto::Exclusao e;
    static_cast<postagem_acerto::Formulario &>(e) = a.postagem;
    e.categoriaEntrada = a.categoriaEntrada;
    e.idAcerto = acerto;
    e.notaEntrada = nota;
    e.numeroLote = NumeroLote;
    e.valorCalculado = ValorCalculado;
    e.modo = situacao_acerto;
    e.notaLida = notaLida();
    const QVariant linha = linhaPagamento();
    adiantamentos_acerto::Excluidos r;
    try {
        platform::db::Transaction t(BaseDados());
        r = adiantamentos_acerto::Exclui(BaseDados(), e);
        t.commit();
    } catch (...) {
        // 9, 10. Rolled back: the deductions as the settlement holds them, its advances shown again.
        gerando_acerto = 0;
        CalculaTaxas();
        desconto_pf = campo("VALOR_DESPESAS").asCurrency();
        adiantamento_icms = campo("VALOR_ADIANTAMENTO").asCurrency();
        AbreAdiantamentosNota(nota);
        throw;
    }
    // 8, 10, 11.
    gerando_acerto = 0;
    desconto_pf = Currency();
    adiantamento_icms = Currency();
    CalculaTaxas();
    if (r.postagem.concluida)
        AposPostagem(r.postagem, linha);
    else
        AbreFormaPagamento();
    AbreAdiantamentosNota(nota);
    if (MainTable->active() && MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

bool TF_ItemFaturamentoDetalhe::VerificaAdiantamentosPendentes()
{
    // Only a settlement that still pays the rancher and is not closed.
    if (campo("VALOR_LIQUIDO").asCurrency() <= Currency() || campo("ENCERRADO").asInteger() != 0)
        return true;
    const TFormularioAcerto &a = *Acerto;
    // The entry date of the settlement's invoice as the settlement form reads it (its date without one).
    const platform::db::Field *entrada = MainTable->findField(QStringLiteral("DATA_ENTRADA"));
    const QDate dataEntrada = (entrada && !entrada->isNull() ? *entrada : campo("DATA")).asDateTime().date();
    if (!adiantamentos_acerto::ExistemPendentes(BaseDados(),
                                                {a.idOrdemCompra, a.codigoPecuarista, a.codigoEmpresa, dataEntrada}))
        return true;
    if (ui::messageBox(QStringLiteral("Atenção!\r\nExistem adiantamentos pendentes que não foram incluídos no acerto. "
                                      "Deseja continuar?"),
                       QStringLiteral("Atenção!"), ui::MB_YESNO | ui::MB_ICONWARNING) != ui::mrYes) {
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
        return false;
    }
    gravouJustificativa = false;
    F_ItemFaturamentoDetalheJustificativaAdiantamento =
        ui::create<TF_ItemFaturamentoDetalheJustificativaAdiantamento>(this);
    auto libera = qScopeGuard([] {
        delete F_ItemFaturamentoDetalheJustificativaAdiantamento;
        F_ItemFaturamentoDetalheJustificativaAdiantamento = nullptr;
    });
    F_ItemFaturamentoDetalheJustificativaAdiantamento->idAcerto = id_acerto();
    F_ItemFaturamentoDetalheJustificativaAdiantamento->showModal();
    gravouJustificativa = F_ItemFaturamentoDetalheJustificativaAdiantamento->gravouJustificativa;
    return gravouJustificativa;
}
