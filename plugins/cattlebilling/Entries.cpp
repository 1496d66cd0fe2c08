// Entry points of the cattle billing library: the form entry of the billing, and the stand-in
// entries of the windows that the ERP's own menus open (HostContexts.h).
#include "../Exports.h"
#include "../HostContexts.h"

#include "ContasReceber.h"
#include "MonitoramentoDaOrdem.h"
#include "NotasEntrada.h"
#include "NotasManuais.h"
#include "Transporte.h"
#include "U_CEP.h"
#include "U_DataModule_Library.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_FaturamentoEntrada.h"
#include "U_Frame.h"
#include "U_Instrucao_Titulo.h"
#include "U_MapeamentoDadosPlugBoleto.h"
#include "U_NotaEntrada.h"
#include "U_OrdemCompra.h"
#include "U_Preview.h"
#include "U_Recebimento_Titulo.h"
#include "U_SEFAZ.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_ZORVA.h"
#include "U_eDoc.h"
#include "WS_CEP.h"
#include "db/Query.h"
#include "report/Report.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

ZORVA_FRAME_EXPORTS

// The SOAP interfaces of the library's clients, registered when it loads.
__attribute__((constructor)) static void zorvaRegistraSoap()
{
    RegistraWS_CEP();
#ifndef ZORVA_SEM_REGISTROS_TRANSPORTE // the load benchmark's baseline library (bench/CMakeLists.txt)
    RegistraServicosTransporte();
#endif
}

// The mapping lists of the slip registration service live from the library's load to its unload.
__attribute__((constructor)) static void zorvaCriaListasBoleto()
{
    CriaListasPlugBoleto();
}
__attribute__((destructor)) static void zorvaLiberaListasBoleto()
{
    LiberaListasPlugBoleto();
}

namespace {

// A window kept in its unit's global form variable while it lives, shown as a form entry shows
// its window.
template <class T>
void exibe(T *&global, bool modal, const std::function<void(T &)> &exibeModal = {})
{
    global = platform::ui::create<T>();
    T *form = global;
    QObject::connect(form, &QObject::destroyed, [&global] { global = nullptr; });
    ExibeFormulario(form, modal,
                    exibeModal ? std::function<void()>([form, exibeModal] { exibeModal(*form); })
                               : std::function<void()>());
}

// The company of the host window becomes the session's, as the ERP's menus open their windows
// on the company the clerk works in.
void defineEmpresa(int empresa)
{
    if (empresa > 0 && EmpresaAtual().toInt() != empresa)
        DataModule_Library->SetEmpresa(empresa);
}

} // namespace

ZORVA_EXPORT void Ex_F_Faturamento(void *, long modal)
{
    exibe(F_FaturamentoEntrada, zorvaModal(modal));
}

ZORVA_EXPORT void ex_ordem_compra(const zorva::ContextoCompras *contexto, long modal)
{
    if (contexto)
        defineEmpresa(contexto->empresa);
    exibe(F_OrdemCompra, zorvaModal(modal));
}

ZORVA_EXPORT void ex_nota_entrada(const zorva::ContextoNotasEntrada *contexto, long modal)
{
    if (contexto)
        defineEmpresa(contexto->empresa);
    exibe(F_NotaEntrada, zorvaModal(modal));
}

ZORVA_EXPORT void ex_titulo_adiantamento_nota(const zorva::ContextoTituloAdiantamentoNota *contexto, long)
{
    if (!contexto)
        return;
    defineEmpresa(contexto->empresa);
    // The due dates' advance titles of one invoice.
    AbreTitulosAdiantamentoNota(nullptr, contexto->nota);
}

ZORVA_EXPORT void ex_boletos_titulos(const zorva::ContextoBoletos *contexto, long)
{
    if (!contexto)
        return;
    defineEmpresa(contexto->empresa);
    // The slip print dialog's view: the titles' stored slips, new ones for those without, in one
    // file opened for viewing; mailed where the company mails its slips.
    platform::ui::guarded([contexto] {
        LimpaClausulaIn(10);
        for (qint64 titulo : contexto->titulos)
            GravaClausulaIn(10, titulo);
        const auto motor = platform::ui::make<TF_eDocImpressaoBoleto>();
        motor->Boletos().Imprimir = 0;
        motor->GerarBoleto(QStringLiteral("M"), QStringLiteral("V"), 0, platform::ui::now().date(), QString(), false,
                           true, false);
    });
}

ZORVA_EXPORT void ex_duplicatas_notas(const zorva::ContextoDuplicatas *contexto, long)
{
    if (!contexto)
        return;
    defineEmpresa(contexto->empresa);
    // The console's "Documentos" with the standard trade-bill routine: the invoices' bills, when
    // there are any, in the report viewer.
    platform::ui::guarded([contexto] {
        LimpaClausulaIn(8);
        for (qint64 nota : contexto->notas)
            GravaClausulaIn(8, nota);
        const auto motor = platform::ui::make<TF_eDocImpressaoBoleto>();
        motor->Q_Duplicata->close();
        motor->Q_Duplicata->open();
        if (!motor->Q_Duplicata->isEmpty()) {
            motor->ppRpDuplicata->device = platform::report::DeviceType::Screen;
            const auto preview = platform::ui::make<TF_Preview>();
            preview->Execute(*motor->ppRpDuplicata);
        }
    });
}

// The editor's "Boleto" tab on the first title: its complementary slip title when it has receipts,
// its substitute otherwise.
ZORVA_EXPORT void ex_boleto_complementar(const zorva::ContextoBoletos *contexto, long)
{
    if (!contexto || contexto->titulos.isEmpty())
        return;
    defineEmpresa(contexto->empresa);
    const int empresa = contexto->empresa;
    const qint64 titulo = contexto->titulos.first();
    platform::ui::guarded(
        [empresa, titulo] { contas_receber::AbreBoletoComplementarTitulo(nullptr, empresa, titulo); });
}

ZORVA_EXPORT void ex_consultas(const zorva::ContextoConsultas *contexto, long modal)
{
    if (!contexto)
        return;
    defineEmpresa(contexto->empresa);
    if (contexto->consulta == zorva::ContextoConsultas::Consulta::Cep) {
        exibe<TF_CEP>(F_CEP, zorvaModal(modal), [](TF_CEP &f) { f.Pesquisa(); });
        return;
    }
    F_SEFAZ = platform::ui::create<TF_SEFAZ>();
    TF_SEFAZ *form = F_SEFAZ;
    QObject::connect(form, &QObject::destroyed, [] { F_SEFAZ = nullptr; });
    // The registry query of the document, as ConsultaNovoCNPJ opens it, a CPF named as such.
    form->_CodigoEmpresa = contexto->empresa;
    form->_TipoDocumento = contexto->documento.size() == 11 ? tdCPF : tdCNPJ;
    form->_Documento = contexto->documento;
    ExibeFormulario(form, zorvaModal(modal));
}

ZORVA_EXPORT void ex_titulo_pagar(const zorva::ContextoContasPagar *contexto, long modal)
{
    if (contexto)
        defineEmpresa(contexto->empresa);
    exibe(F_Titulo_Pagar, zorvaModal(modal));
}

ZORVA_EXPORT void ex_titulo_receber(const zorva::ContextoContasReceber *contexto, long modal)
{
    if (contexto)
        defineEmpresa(contexto->empresa);
    exibe(F_Titulo_Receber_Novo, zorvaModal(modal));
}

// "Liquidação de Títulos" on the company of the host window, in normal mode (the ERP's returns
// wizard opens it in return mode, contas_receber::AbreLiquidacaoDevolucao).
ZORVA_EXPORT void ex_liquidacao_titulos(const zorva::ContextoContasReceber *contexto, long modal)
{
    if (contexto)
        defineEmpresa(contexto->empresa);
    exibe(F_Recebimento_Titulo, zorvaModal(modal));
}

// "Instruções" on the company of the host window, standalone (the ERP's returns wizard opens it in
// return mode, contas_receber::AbreInstrucoesDevolucao).
ZORVA_EXPORT void ex_instrucao_titulo(const zorva::ContextoContasReceber *contexto, long modal)
{
    if (contexto)
        defineEmpresa(contexto->empresa);
    exibe(F_Instrucao_Titulo, zorvaModal(modal));
}

// The e-document manager console on the notes its caller hands over: one note, a purchase
// order's notes, or the notes of load lists, which the caller puts under key 14 of
// ZORVA.CLAUSULA_IN as the load invoicing list does (the console empties it when it closes).
// The console is always modal, as its callers show it.
ZORVA_EXPORT void ex_gerenciador_edoc(const zorva::ContextoDocumentosEletronicos *contexto, long)
{
    if (!contexto)
        return;
    defineEmpresa(contexto->empresa);
    using Documentos = zorva::ContextoDocumentosEletronicos::Documentos;
    const Documentos documentos = contexto->documentos;
    const platform::Id id = contexto->id;
    if (documentos == Documentos::Romaneios) {
        LimpaClausulaIn(14);
        for (const qint64 romaneio : contexto->romaneios)
            GravaClausulaIn(14, romaneio);
    }
    exibe<TF_eDoc>(F_eDoc, true, [documentos, id](TF_eDoc &f) {
        switch (documentos) {
        case Documentos::Nota: f.gerenciarNFe(id); break;
        case Documentos::OrdemCompra: f.gerenciarOrdemCompra(id); break;
        case Documentos::Romaneios: f.gerenciarRomaneio(); break;
        }
    });
}

ZORVA_EXPORT void ex_boletos_nota_faturada(const zorva::ContextoDocumentosEletronicos *contexto, long)
{
    if (!contexto)
        return;
    defineEmpresa(contexto->empresa);
    using Documentos = zorva::ContextoDocumentosEletronicos::Documentos;
    if (contexto->documentos == Documentos::Nota) {
        // The manual invoice's window stands on the note while the slips of its titles print.
        struct NotaAvulsaDoHost : notas_manuais::NotaAvulsa {
            qint64 nota = 0;
            qint64 sequencial_nota_saida() const override { return nota; }
        } notaAvulsa;
        notaAvulsa.nota = contexto->id;
        notas_manuais::NotaAvulsa *anterior = F_Nota_Avulsa;
        F_Nota_Avulsa = &notaAvulsa;
        const auto restaura = qScopeGuard([anterior] { F_Nota_Avulsa = anterior; });
        contas_receber::AbreBoletosNotaAvulsa(nullptr, contexto->empresa, contexto->id);
    } else if (contexto->documentos == Documentos::Romaneios && !contexto->romaneios.isEmpty()) {
        // The load row's distribution, as the invoiced notes of the load pass it.
        const qint64 romaneio = contexto->romaneios.first();
        const QString distribuir = BuscaValor(QStringLiteral("zorva_ven.romaneio"), QStringLiteral("distribuir"),
                                              QStringLiteral("sequencial_romaneio"), romaneio)
                                       .toString();
        contas_receber::AbreBoletosRomaneio(nullptr, contexto->empresa, romaneio, 0, distribuir);
    }
}

ZORVA_EXPORT void ex_monitoramento_propriedade(const zorva::ContextoMonitoramento *contexto, long)
{
    if (!contexto)
        return;
    defineEmpresa(contexto->empresa);
    // The order detail's request: the priority dialog, then the request and its outcome.
    SolicitaMonitoramentoDaOrdem(contexto->ordem);
}
