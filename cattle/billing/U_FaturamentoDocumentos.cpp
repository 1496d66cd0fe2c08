// The documents of the settlement form's order: "e&Doc" closes every open settlement after its last
// checks and opens the e-document manager on the order; "Documentos Financeiros" (and the hidden
// "&Imprime") prints the current settlement's promissory notes, rural notes or receipts after the
// same checks; "Enviar Acerto Pecuarista por e-mail" opens the settlement report to e-mail it to the
// rancher. The checks are the service documentos_acerto; the closing is the form's own
// (U_FaturamentoEncerramento.cpp), with the checks made again under the settlement's lock.
#include "Acertos.h"
#include "DocumentosAcerto.h"
#include "DocumentosEletronicos.h"
#include "U_FaturamentoDetalhe.h"
#include "U_RFaturamentoEntrada.h"
#include "U_RegrasAcerto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "U_ZORVA_Negocio.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

#include <QPushButton>
#include <QScopeGuard>

using platform::Currency;
namespace ui = platform::ui;

namespace {

// The outside ERP refused a settlement's announcement: the walk ends there, silently.
struct FalhaIntegracaoERP {};

[[noreturn]] void recusa(const QString &texto, ui::MsgType tipo = ui::MsgType::Warning)
{
    ui::messageDlg(texto, tipo, ui::mbOK);
    throw platform::Abort();
}

} // namespace

Currency TF_FaturamentoDetalhe::vValorsugeridoNFComplemento(platform::Id id_acerto)
{
    return documentos_acerto::ValorSugeridoComplemento(BaseDados(), id_acerto);
}

bool TF_FaturamentoDetalhe::VerificarAcertoPessoaJuridica()
{
    bool resultado = true;
    for (const platform::Id acerto :
         documentos_acerto::AcertosPessoaJuridicaDivergentes(BaseDados(), OrdemCompra().toLongLong())) {
        resultado = false;
        if (!Q_Acerto->locate(QStringLiteral("ID_ACERTO"), acerto))
            continue;
        AbreNotasAcerto();
        ui::messageBox(QString::fromUtf16(documentos_acerto::kValoresPessoaJuridica), QStringLiteral("Atenção"),
                       ui::MB_OK | ui::MB_ICONWARNING);
        ExecutaAcaoAcerto(SpeedButton5);
    }
    return resultado;
}

void TF_FaturamentoDetalhe::validaDocumentos()
{
    if (!Q_Acerto->active() || Q_Acerto->isEmpty())
        return;
    if (Q_Acerto->fieldByName(QStringLiteral("SITUACAO")).asString() == QLatin1String("C"))
        return;
    const platform::Id ordem = OrdemCompra().toLongLong();
    const platform::Id empresa = Empresa().toLongLong();
    const Currency liquido = Q_Acerto->fieldByName(QStringLiteral("VALOR_LIQUIDO")).asCurrency();
    // 1. The order's advances.
    if (documentos_acerto::ObrigaDescontoAdiantamentos(BaseDados(), empresa))
        if (const auto saldo = documentos_acerto::LeSaldoAdiantamentos(BaseDados(), ordem);
            saldo && !documentos_acerto::AdiantamentosDescontados(*saldo, liquido))
            recusa(QString::fromUtf16(documentos_acerto::kAdiantamentosNaoDescontados), ui::MsgType::Error);
    // 2. The payable titles (the rule shows its own warning).
    if (!ValidaValorTitulosPagar(AcertoAtual(), false, Q_Acerto->fieldByName(QStringLiteral("SITUACAO")).asString(),
                                 empresa, edtCategoriaEntrada->idValue(), liquido))
        throw platform::Abort();
    // 3. The legal entities' invoices.
    if (!VerificarAcertoPessoaJuridica())
        throw platform::Abort();
    // 4. The database's own validation.
    try {
        documentos_acerto::ValidaAcerto(BaseDados(), ordem);
    } catch (const platform::DatabaseError &e) {
        recusa(e.message(), ui::MsgType::Error);
    }
}

void TF_FaturamentoDetalhe::EncerraAcertoEDoc()
{
    const platform::Id acerto = AcertoAtual();
    // 1.
    if (!documentos_acerto::TemLoteAbatido(BaseDados(), acerto)) {
        ui::messageBox(QString::fromUtf16(documentos_acerto::kSemLoteAbatido), QStringLiteral("Atenção"),
                       ui::MB_OK | ui::MB_ICONWARNING);
        throw platform::Abort();
    }
    // 2. The return invoices, generated when the settlement has none at all yet.
    if (documentos_acerto::TemDevolucoes(BaseDados(), acerto)) {
        AbreNotasAcerto();
        if (Q_ExibeNF->isEmpty())
            GeraDevolucao();
        for (platform::db::RecordWalk w(*Q_ExibeNF); w.next();)
            if (const auto texto = documentos_acerto::RecusaNotaDevolucao(
                    Q_ExibeNF->fieldByName(QStringLiteral("SITUACAO")).asString(),
                    Q_ExibeNF->fieldByName(QStringLiteral("ENTRADASAIDA")).asString()))
                recusa(*texto);
    }
    // 3.
    validaDocumentos();
    // 4. Work list key 2: the settlement's entry invoices, for the e-document screens.
    {
        const QList<QVariant> notas = documentos_acerto::NotasFiscaisAcerto(BaseDados(), acerto);
        platform::db::Transaction lista(BaseDados());
        LimpaClausulaIn(2);
        for (const QVariant &nota : notas)
            GravaClausulaIn(2, nota);
        lista.commit();
    }
    // 5. The outside ERP first; a failure has shown its own message and ends the whole walk.
    if (IntegracaoERPAtiva() &&
        !ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riACERTOPECUARISTA, QString::number(acerto), 0))
        throw FalhaIntegracaoERP();
    // 6. The closing, its checks made again under the settlement's lock.
    const documentos_acerto::Fechamento fechamento{acerto, platform::Id(OrdemCompra().toLongLong()),
                                                   platform::Id(Empresa().toLongLong())};
    EncerraAcerto(&fechamento);
}

void TF_FaturamentoDetalhe::SpeedButton15Click(QObject *)
{
    if (!Q_Acerto->active())
        return;
    // The settlements in list order, as they are now (each closing reads the list again).
    QList<platform::Id> acertos;
    for (platform::db::RecordWalk w(*Q_Acerto); w.next();)
        acertos << Q_Acerto->fieldByName(QStringLiteral("ID_ACERTO")).asId();
    try {
        for (const platform::Id acerto : acertos) {
            if (!Q_Acerto->locate(QStringLiteral("ID_ACERTO"), acerto) ||
                Q_Acerto->fieldByName(QStringLiteral("ENCERRADO")).asInteger() != 0)
                continue;
            AbreNotasAcerto();
            EncerraAcertoEDoc();
        }
    } catch (const FalhaIntegracaoERP &) {
        return;
    } catch (const platform::Abort &) {
        // The settlements closed before stay closed; the list shows them so.
        AtivaQueryAcerto();
        AbreNotasAcerto();
        AtualizaBotaoEncerrar();
        throw;
    }
    // The e-document manager on the order, owned by no window of ours.
    GerenciaOrdemCompra(nullptr, platform::Id(OrdemCompra().toLongLong()));
    AtivaQueryAcerto();
    Q_Acerto->first();
    AbreNotasAcerto();
    AtualizaBotaoEncerrar();
}

void TF_FaturamentoDetalhe::SpeedButton8Click(QObject *)
{
    if (!Q_Acerto->active() || Q_Acerto->isEmpty())
        return;
    validaDocumentos();
    // The invoice grid follows the settlement again, also after an error.
    auto reabre = qScopeGuard([this] { AbreNotasAcerto(); });
    F_RFaturamentoEntrada = ui::create<TF_RFaturamentoEntrada>(this);
    auto libera = qScopeGuard([] {
        delete F_RFaturamentoEntrada;
        F_RFaturamentoEntrada = nullptr;
    });
    F_RFaturamentoEntrada->IdAcerto = AcertoAtual();
    F_RFaturamentoEntrada->IdOrdemCompra = OrdemCompra().toLongLong();
    F_RFaturamentoEntrada->CodigoEmpresa = Empresa().toLongLong();
    F_RFaturamentoEntrada->CompraTransferencia = CompraTransferencia();
    F_RFaturamentoEntrada->ReabreAcertos = [this] { AtivaQueryAcerto(); };
    F_RFaturamentoEntrada->showModal();
}

void TF_FaturamentoDetalhe::btnEnviaEmailPecuaristaClick(QObject *)
{
    if (!btnEnviaEmailPecuarista->isEnabled())
        return;
    AbreRelatorioAcertoEmail(this, platform::Id(OrdemCompra().toLongLong()), Empresa().toInt(), {});
}
