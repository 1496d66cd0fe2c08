// The buttons that act on the focused slaughter lot of the order detail: the weighing slip in
// the layout the installation configured, the generation of carcass weighings (hidden until the
// company's key "Visualizar Tudo" and a billing login show it), the reclassification of the
// weighings and the order's settlements.
#include "Acertos.h"
#include "Compra.h"
#include "OrdemCompraDetalheApoio.h"
#include "OrdemCompraRomaneioAbate.h"
#include "Pesagem.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "report/Report.h"
#include "textprint/TextPrinter.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

namespace ui = platform::ui;
using ordem_compra_detalhe::Ativo;

namespace {

// The weighing slips by the configured value, compared in this order: the first match decides.
// `colunas` is the page this window sets before it opens the document (0: the entry sets its
// own page, or shows no dot-matrix document at all).
struct LayoutRomaneio {
    const char *valor; // nullptr: any other value, the empty one included
    int colunas;
    void (*imprime)(TF_OrdemCompraDetalhe &w, int empresa, platform::Id lote);
};

void ImprimePadrao(TF_OrdemCompraDetalhe &w, int empresa, platform::Id)
{
    ImprimeRomaneioPesagem(*w.RDprint1, *w.DadosRomaneio, empresa, w.ultima_cabeca, w.primeira_cabeca);
}

void ImprimeLayoutL(TF_OrdemCompraDetalhe &w, int empresa, platform::Id)
{
    ImprimeRomaneioLayoutL(*w.RDprint1, *w.DadosRomaneio, empresa, w.ultima_cabeca, w.primeira_cabeca);
}

void ImprimeLayoutK(TF_OrdemCompraDetalhe &w, int empresa, platform::Id)
{
    ImprimeRomaneioPesagemSemDestino(*w.RDprint1, *w.DadosRomaneio, empresa, w.ultima_cabeca, w.primeira_cabeca);
}

// Layouts I and J open, print and close a document of their own; layout I's header takes the
// rancher, farm and city of the lot as this window shows them.
void ImprimeLayoutI(TF_OrdemCompraDetalhe &w, int, platform::Id lote)
{
    const CabecalhoLayoutI cabecalho = CabecalhoDoLote(*w.DadosRomaneio);
    ImprimeRomaneioLayoutI(*w.RDprint1, true, QString(), lote, &cabecalho);
}

void ImprimeLayoutJ(TF_OrdemCompraDetalhe &w, int, platform::Id lote)
{
    ImprimeRomaneioLayoutJ(*w.RDprint1, true, QString(), lote);
}

void ImprimeLayoutG(TF_OrdemCompraDetalhe &w, int, platform::Id lote)
{
    ImprimeRomaneioLayoutG(*w.RDprint1, lote);
}

// A report of the lot in the preview window, owned by the order detail and released afterwards
// (also when showing fails).
void Visualiza(TF_OrdemCompraDetalhe &w, platform::report::Report &relatorio)
{
    auto viewer = ui::make<TF_Preview>(&w);
    F_Preview = viewer.get();
    auto solta = qScopeGuard([] { F_Preview = nullptr; });
    viewer->Execute(relatorio);
}

void SemDados()
{
    ui::messageDlg(QStringLiteral("Não há dados para impressão do relatório!"), ui::MsgType::Information, ui::mbOK);
}

// Layout M decides on its own main dataset, as layout H does.
void ImprimeLayoutM(TF_OrdemCompraDetalhe &w, int, platform::Id lote)
{
    if (!w.RelatorioLayoutM)
        w.RelatorioLayoutM = new TRelatorioLayoutM(&w);
    if (!w.RelatorioLayoutM->Abre(lote))
        return SemDados();
    Visualiza(w, *w.RelatorioLayoutM->ppLayout_M);
}

void ImprimeLayoutN(TF_OrdemCompraDetalhe &w, int, platform::Id lote)
{
    VisualizaRomaneioAbateLayoutN(&w, lote);
}

const LayoutRomaneio kLayouts[] = {
    {"LAYOUT_I", 0, ImprimeLayoutI},  {"LAYOUT_J", 0, ImprimeLayoutJ}, {"LAYOUT_K", 90, ImprimeLayoutK},
    {"LAYOUT_L", 90, ImprimeLayoutL}, {"LAYOUT_M", 0, ImprimeLayoutM}, {"LAYOUT_N", 0, ImprimeLayoutN},
    {"LAYOUT_G", 80, ImprimeLayoutG}, {nullptr, 90, ImprimePadrao},
};

const LayoutRomaneio &Layout(const QString &valor)
{
    for (const LayoutRomaneio &l : kLayouts)
        if (!l.valor || valor == QLatin1String(l.valor))
            return l;
    Q_UNREACHABLE();
}

} // namespace

void TF_OrdemCompraDetalhe::LigaBotoesLote()
{
    RDprint1 = new platform::textprint::TextPrinter(this, QStringLiteral("RDprint1"));
    // The slip is spooled off the window's thread.
    RDprint1->window = this;
    DadosRomaneio = CriaDadosRomaneio(this);
    VisualizarTudo1 =
        new platform::controls::MenuItem(QStringLiteral("Visualizar Tudo"), this, QStringLiteral("VisualizarTudo1"));
    VisualizarTudo1->setShortcutContext(Qt::WindowShortcut);
    addAction(VisualizarTudo1);
    VisualizarTudo1->onClick = [this](QObject *s) { VisualizarTudo1Click(s); };
    btnImprimeRomaneio->setToolTip(QStringLiteral("Imprime Romaneio de Abate"));
    btnImprimeRomaneio->onClick = [this](QObject *s) { btnImprimeRomaneioClick(s); };
    btnGeraPesagem->setToolTip(QStringLiteral("Gera Pesagem das Carcaças"));
    btnGeraPesagem->setVisible(false);
    btnGeraPesagem->onClick = [this](QObject *s) { btnGeraPesagemClick(s); };
    btnReclassificacao->setToolTip(QStringLiteral("Alterar Classificação"));
    btnReclassificacao->onClick = [this](QObject *s) { btnReclassificacaoClick(s); };
    btnImprimeAcerto->setToolTip(QStringLiteral("Imprimir Acerto"));
    btnImprimeAcerto->onClick = [this](QObject *s) { btnImprimeAcertoClick(s); };
    btnAcerto->setToolTip(QStringLiteral("Acerto"));
    btnAcerto->setEnabled(false);
    btnAcerto->onClick = [this](QObject *s) { btnAcertoClick(s); };
}

void TF_OrdemCompraDetalhe::PostaEdicoesLote()
{
    // Each row's after-post writes it at once; a refused row raises and ends the action.
    if (Q_LoteAbate->active() && EmEdicao(Q_LoteAbate))
        Q_LoteAbate->post();
    PostaPrecoPendente();
}

void TF_OrdemCompraDetalhe::btnImprimeRomaneioClick(QObject *)
{
    PostaEdicoesLote();
    const QString valor = LeConfiguracao(QStringLiteral("LAYOUT_ROMANEIO_ORDEM_COMPRA")).toString().toUpper();
    if (valor == QLatin1String("LAYOUT_H")) {
        // A report of its own, which decides on its own rows.
        const platform::Id lote =
            Ativo(Q_LoteAbate) ? Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId() : 0;
        if (!RelatorioRomaneioAbate)
            RelatorioRomaneioAbate = CriaRelatorioRomaneioAbate(this);
        if (!AbreRomaneioAbate(*RelatorioRomaneioAbate, lote))
            return SemDados();
        Visualiza(*this, RelatorioDoRomaneioAbate(*RelatorioRomaneioAbate));
        return;
    }
    data_abate = Ordem().fieldByName(QStringLiteral("Data Abate")).asDateTime();
    const platform::Id lote = Ativo(Q_LoteAbate) ? Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId() : 0;
    const std::optional<platform::Id> ultima = AbreRomaneioLote(*DadosRomaneio, lote);
    if (!ultima)
        return SemDados();
    ultima_cabeca = *ultima;
    const LayoutRomaneio &layout = Layout(valor);
    const int empresa = Ordem().fieldByName(QStringLiteral("Empresa")).asInteger();
    if (layout.colunas == 0) {
        layout.imprime(*this, empresa, lote);
        return;
    }
    DefinePaginaRomaneio(*RDprint1, layout.colunas);
    RDprint1->Abrir();
    // The document is closed whatever happens; one that failed or whose set-up was cancelled is
    // dropped first, so that closing it prints nothing.
    bool impresso = false;
    auto fecha = qScopeGuard([this, &impresso] {
        if (!impresso)
            RDprint1->discard();
        RDprint1->Fechar();
    });
    layout.imprime(*this, empresa, lote);
    impresso = RDprint1->Setup();
}

void TF_OrdemCompraDetalhe::btnImprimeAcertoClick(QObject *)
{
    PostaEdicoesLote();
    const bool reciboUnico = CB_ReciboUnico->isChecked();
    // The lots considered: with a single receipt the rows selected (two or more) or every lot
    // of the order, otherwise the focused lot.
    QList<platform::Id> considerados;
    platform::Id clicado = 0;
    if (Ativo(Q_LoteAbate)) {
        const platform::db::Field &id = Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE"));
        clicado = id.asId();
        if (reciboUnico) {
            const QList<platform::db::Bookmark> marcados = DBGrid_Lotes->selectedRows();
            if (marcados.size() >= 2) {
                for (const platform::db::Bookmark &b : marcados)
                    considerados << Q_LoteAbate->valueAt(Q_LoteAbate->rowOfBookmark(b), id).toLongLong();
            } else {
                for (int linha = 0; linha < Q_LoteAbate->recordCount(); ++linha)
                    considerados << Q_LoteAbate->valueAt(linha, id).toLongLong();
            }
        } else {
            considerados << clicado;
        }
    }
    const QList<platform::Id> lotes = lotes_relatorio_acerto::LotesDoAcerto(BaseDados(), considerados);
    LimpaClausulaIn(1);
    for (platform::Id lote : lotes)
        GravaClausulaIn(1, lote);
    if (reciboUnico && clicado)
        Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), clicado);
    FunruralDetalheAberto funrural;
    funrural.aberto = true;
    funrural.aliquota = v_aliquota_funrural;
    funrural.textoRotulo = Label_AliquotaFunrural->text();
    AbreRelatorioAcertoLotes(this, Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).asId(), reciboUnico,
                             funrural);
}

void TF_OrdemCompraDetalhe::btnGeraPesagemClick(QObject *)
{
    PostaEdicoesLote();
    AbreGeracaoPesagem(this, Ativo(Q_LoteAbate) ? Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId() : 0);
    AbrePrecos();
    if (!Ativo(Q_LoteAbate)) {
        for (QWidget *w : std::initializer_list<QWidget *>{btnAlteraPrecos, btnGeraPesagem, btnImprimeRomaneio,
                                                           btnReclassificacao, btnLiberaFaturamento})
            w->setEnabled(false);
        HabilitaValorComissao(false);
        return;
    }
    EstadoBotoesLote(false);
    btnGeraPesagem->setEnabled(true);
    btnImprimeRomaneio->setEnabled(true);
}

void TF_OrdemCompraDetalhe::btnReclassificacaoClick(QObject *)
{
    PostaEdicoesLote();
    AbreReclassificacaoPesagens(
        this, Ativo(Q_LoteAbate) ? Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId() : 0,
        ParametroInt("INFORMAR_ANIMAIS_MORTOS") == 1);
}

void TF_OrdemCompraDetalhe::btnAcertoClick(QObject *)
{
    PostaEdicoesLote();
    // The settlements of the order on the list's current row, owned by this window so that the
    // list shows above it.
    AbreAcertosDaOrdem(this, Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).asId());
}

void TF_OrdemCompraDetalhe::VisualizarTudo1Click(QObject *)
{
    // The billing's login dialog, owned by this window and released also when it fails.
    if (PermissaoFaturamento(this))
        btnGeraPesagem->setVisible(btnGeraPesagem->isHidden());
}
