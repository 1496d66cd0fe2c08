/*
 * Shows one day's slaughter schedule for an order's production line and lets the user add a lot,
 * delete one or move one in the sequence. AbreAlteraEscalaAbate sets order, line and day before
 * the window opens, because FormShow copies them into locked controls and then runs the search.
 * Adding, deleting and moving go through the escala_abate service in a transaction: a refusal
 * shows its message and returns without a commit, while success commits, reads the list again and
 * applies the export rule anew. The two rules decide which buttons are enabled, and the export
 * rule must run after the list has opened.
 */
#include "U_OrdemCompraAlteraEscalaAbate.h"

#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QDateEdit>
#include <QScopeGuard>

namespace ui = platform::ui;
namespace servico = escala_abate;
using platform::Id;

// Turns a refusal of the service into the text shown to the user. The switch has no default, so a
// refusal added to the enum gives an empty message until it has a case here.
QString TextoRecusaEscala(servico::Recusa recusa)
{
    const QString programa = QStringLiteral("\"Altera Escala do Abate\"");
    switch (recusa) {
    case servico::Recusa::OrdemRecebida:
        return QStringLiteral("Esta Ordem de Compra já foi recebida.\nCaso deseje incluir um novo lote, faça através "
                              "do programa ") +
               programa;
    case servico::Recusa::LoteExistente:
        return QStringLiteral("Já existe um Lote Abate lançado para esta Ordem de Compra\nCaso deseje incluir um novo "
                              "lote, somente será possível após o Recebimento do Gado, através do programa ") +
               programa;
    case servico::Recusa::LoteComCurrais:
        return QStringLiteral("O Lote não pode ser excluído.\nVerifique na Escala do Abate a Alocação de Currais");
    case servico::Recusa::EscalaExportada:
        return QStringLiteral("A Escala de Abate deste dia já foi exportada e não pode ser alterada.");
    case servico::Recusa::EscalaFechada:
        return QStringLiteral("A Escala de Abate deste dia está fechada: já há carcaças pesadas no dia.");
    case servico::Recusa::LoteForaDaEscala: return QStringLiteral("O Lote não está mais na Escala de Abate deste dia.");
    }
    return {};
}

namespace {

void MostraRecusa(servico::Recusa recusa)
{
    ui::messageBox(TextoRecusaEscala(recusa), QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
}

} // namespace

TF_OrdemCompraAlteraEscalaAbate::TF_OrdemCompraAlteraEscalaAbate(QWidget *AOwner)
    : TCF_AlteraEscalaAbate(AOwner, QStringLiteral("F_OrdemCompraAlteraEscalaAbate"))
{
    // B_NovoClick is declared by this class and not as an override, so its button is connected
    // here.
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
}

TF_OrdemCompraAlteraEscalaAbate::~TF_OrdemCompraAlteraEscalaAbate() = default;

void TF_OrdemCompraAlteraEscalaAbate::FormCreate(QObject *Sender)
{
    TCF_AlteraEscalaAbate::FormCreate(Sender);
    Q_LinhaProducao->open();
    // The schedule's closing of the company of the first line, read once.
    FechamentoEscalaAbate =
        !Q_LinhaProducao->isEmpty() &&
        servico::FechamentoEscala(BaseDados(),
                                  Q_LinhaProducao->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt());
}

void TF_OrdemCompraAlteraEscalaAbate::FormShow(QObject *Sender)
{
    TCF_AlteraEscalaAbate::FormShow(Sender);
    // Read again at each showing, so the combo is reloaded from fresh rows before the order's line
    // is located and selected in it.
    Q_LinhaProducao->close();
    Q_LinhaProducao->open();
    DBLookupComboBox_Linha->reloadList();
    Q_LinhaProducao->locate(QStringLiteral("ID_LINHA_PRODUCAO"), IdLinhaProducao);
    DBLookupComboBox_Linha->setKeyValue(IdLinhaProducao);
    DateEdit_Data->setDate(DataAbate);
    DBLookupComboBox_Linha->setEnabled(false);
    DateEdit_Data->setEnabled(false);
    // The search comes last because the line and the day must already be in their controls.
    B_LocalizaClick(B_Localiza);
}

void TF_OrdemCompraAlteraEscalaAbate::B_LocalizaClick(QObject *Sender)
{
    TCF_AlteraEscalaAbate::B_LocalizaClick(Sender);
    AbreEscala();
    // Must follow the opening of the list: MainTableAfterOpen sets the arrows through
    // RegraMovimento, which does not look at the export.
    RegraExportacao();
}

void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterOpen(platform::db::Dataset &DataSet)
{
    TCF_AlteraEscalaAbate::MainTableAfterOpen(DataSet);
    RegraMovimento();
}

// Enables both arrows when the list has rows and the day is still open. The state is read from the
// database only where the company closes its schedules: with closing on, one slaughtered head
// (abatidos = 1) turns both arrows off; with closing off the count is not consulted.
void TF_OrdemCompraAlteraEscalaAbate::RegraMovimento()
{
    bool move = MainTable->active() && !MainTable->isEmpty();
    if (move && FechamentoEscalaAbate)
        move = servico::LeEstado(BaseDados(), {Data(), Empresa(), Linha()}).abatidos == 0;
    btnRetarda->setEnabled(move);
    btnAdianta->setEnabled(move);
}

void TF_OrdemCompraAlteraEscalaAbate::RegraExportacao()
{
    // A failure of the rule leaves the controls as they were.
    try {
        const servico::Estado e = servico::LeEstado(BaseDados(), {Data(), Empresa(), Linha()});
        // Without the INAC user there is no export to respect, so the state left by RegraMovimento
        // stands.
        if (!e.usuarioInac)
            return;
        const bool livre = !e.exportada;
        for (QWidget *w : std::initializer_list<QWidget *>{B_Novo, B_Exclui})
            w->setEnabled(livre);
        for (QAction *a : std::initializer_list<QAction *>{Novo1, Altera1, Exclui1})
            a->setEnabled(livre);
        // Repeats the closing condition of RegraMovimento, since this assignment overwrites the
        // arrows: a day not exported but with abatidos = 3 keeps them off where the company closes
        // its schedules.
        const bool move = livre && (!FechamentoEscalaAbate || e.abatidos == 0);
        btnRetarda->setEnabled(move);
        btnAdianta->setEnabled(move);
    } catch (const platform::DatabaseError &) {
    }
}

void TF_OrdemCompraAlteraEscalaAbate::B_NovoClick(QObject *)
{
    // The detail's own check runs before the transaction starts, so a false answer ends here with
    // nothing begun. Without a detail the service alone decides.
    if (Detalhe && !Detalhe->LancarLoteAbatePreco(IdOrdemCompra))
        return;
    platform::db::Transaction t(BaseDados());
    const auto r = servico::LancaLote(BaseDados(), IdOrdemCompra, {Data(), Empresa(), Linha()});
    if (const auto *recusa = std::get_if<servico::Recusa>(&r)) {
        MostraRecusa(*recusa);
        return;
    }
    t.commit();
    AbreEscala();
    RegraExportacao();
    // The reread loses the position, so the list is moved to the lot just created, by the id the
    // service returned.
    MainTable->locate(QStringLiteral("ID_LOTE_ABATE"), std::get<servico::NovoLote>(r).idLoteAbate);
}

void TF_OrdemCompraAlteraEscalaAbate::B_ExcluiClick(QObject *Sender)
{
    TCF_AlteraEscalaAbate::B_ExcluiClick(Sender);
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    // The id is taken before the service call and the reread, while the current row is still the
    // lot the user selected.
    const Id lote = MainTable->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    platform::db::Transaction t(BaseDados());
    const auto r = servico::ExcluiLote(BaseDados(), lote, {Data(), Empresa(), Linha()});
    if (const auto *recusa = std::get_if<servico::Recusa>(&r)) {
        MostraRecusa(*recusa);
        return;
    }
    t.commit();
    AbreEscala();
    RegraExportacao();
    // Done after the commit, so the detail reads its lots without the deleted one.
    if (Detalhe)
        Detalhe->ReabreLotes();
}

// Shared by both arrows: true delays the lot, false brings it forward. The lot's id is kept so
// that the same lot can be selected again after the reread, wherever it now stands in the
// sequence.
void TF_OrdemCompraAlteraEscalaAbate::Movimenta(bool retarda)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    const Id lote = MainTable->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    platform::db::Transaction t(BaseDados());
    const auto recusa = servico::Movimenta(BaseDados(), lote, {Data(), Empresa(), IdLinhaProducao},
                                           retarda ? servico::Movimento::Retarda : servico::Movimento::Adianta);
    // Here the result holds a value just when the service refused; an empty result means the move
    // was made.
    if (recusa) {
        MostraRecusa(*recusa);
        return;
    }
    t.commit();
    AbreEscala();
    RegraExportacao();
    MainTable->locate(QStringLiteral("ID_LOTE_ABATE"), lote);
}

void TF_OrdemCompraAlteraEscalaAbate::btnRetardaClick(QObject *)
{
    Movimenta(true);
}

void TF_OrdemCompraAlteraEscalaAbate::btnAdiantaClick(QObject *)
{
    Movimenta(false);
}

void AbreAlteraEscalaAbate(TF_OrdemCompraDetalhe &detalhe, Id idOrdemCompra, const QDate &dataLote,
                           const QDate &dataAbate)
{
    auto janela = platform::ui::make<TF_OrdemCompraAlteraEscalaAbate>(&detalhe);
    janela->Detalhe = &detalhe;
    janela->IdOrdemCompra = idOrdemCompra;
    janela->IdLinhaProducao = detalhe.LinhaProducaoOrdem(idOrdemCompra);
    // The lot's day wins over the order's: a lot on 12 March in an order for 10 March opens 12
    // March, and a lot without a valid date opens 10 March.
    janela->DataAbate = dataLote.isValid() ? dataLote : dataAbate;
    janela->showModal();
}
