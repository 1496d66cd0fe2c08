/*
 * Runs the purchase-order list from which entry billing starts: it fills and colours the list and
 * opens the settlement form, the carcass window or the shortcuts for the current order. The search
 * and shortcuts dialogs are created with the list and freed with it, and each refresh goes through
 * the search dialog's own button. Moving to an order looks up its producer invoices, which decides
 * between the settlement form and the shortcut offered in its place. The chosen company drives the
 * parameter queries, which also give the shortcut key. Windows are reached through global
 * pointers, cleared when the window is deleted.
 */
#include "U_FaturamentoEntrada.h"

#include "U_ConsultaCarcacas.h"
#include "U_FaturamentoDetalhe.h"
#include "U_FaturamentoEntradaAtalhos.h"
#include "U_FaturamentoPesquisa.h"
#include "U_LoginFaturamento.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kNotas = u"SELECT /*3320*/ id_nota_fiscal_produtor\n"
                                          u"  FROM zorva_pec.nota_fiscal_produtor\n"
                                          u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
} // namespace

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::Query;
namespace ui = platform::ui;

TF_FaturamentoEntrada *F_FaturamentoEntrada = nullptr;

namespace {

// Money, distances and rates of the list, shown with thousands and two decimals.
const char *const kCamposFormatados[] = {"Distância Terra",    "Distância Asfalto",
                                         "Distância Total",    "Valor Total Compra",
                                         "Valor Total Acerto", "ALIQUOTA_ICMS",
                                         "REDUCAO_ICMS",       "VALOR_ICMS",
                                         "VALOR_FUNRURAL",     "ALIQUOTA_FUNRURAL",
                                         "KM_FRETE",           "VALOR_TOTAL_FRETE",
                                         "TOTAL_PAUTA",        "CABECA"};
constexpr platform::TextConstant kFormatoValor = u"##,###,##0.00";

} // namespace

// The first instance takes the global pointer; a later one leaves it alone.
TF_FaturamentoEntrada::TF_FaturamentoEntrada(QWidget *owner)
    : TCF_OrdemCompra(owner, QStringLiteral("F_FaturamentoEntrada"))
{
    setCaption(QStringLiteral("Faturamento de Entrada"));
    if (!F_FaturamentoEntrada)
        F_FaturamentoEntrada = this;
}

TF_FaturamentoEntrada::~TF_FaturamentoEntrada()
{
    // Only the instance that holds the pointer clears it, so destroying a second list does not cut
    // off the first.
    if (F_FaturamentoEntrada == this)
        F_FaturamentoEntrada = nullptr;
}

void TF_FaturamentoEntrada::FormCreate(QObject *Sender)
{
    TCF_OrdemCompra::FormCreate(Sender);
    // The search and the shortcuts dialog live as long as the list.
    F_FaturamentoPesquisa = ui::create<TF_FaturamentoPesquisa>(this);
    F_FaturamentoEntradaAtalhos = ui::create<TF_FaturamentoEntradaAtalhos>(this);
    SemAcaoNestaLista();
}

void TF_FaturamentoEntrada::FormDestroy(QObject *Sender)
{
    TCF_OrdemCompra::FormDestroy(Sender);
    // The parent test makes sure that this list deletes only a dialog it created itself, as the
    // global pointer may by then refer to another list's. Clearing the pointer lets the null tests
    // elsewhere in this unit work.
    if (F_FaturamentoPesquisa && F_FaturamentoPesquisa->parent() == this) {
        delete F_FaturamentoPesquisa;
        F_FaturamentoPesquisa = nullptr;
    }
    if (F_FaturamentoEntradaAtalhos && F_FaturamentoEntradaAtalhos->parent() == this) {
        delete F_FaturamentoEntradaAtalhos;
        F_FaturamentoEntradaAtalhos = nullptr;
    }
}

// The order matters: the company is settled first, then its parameters are read, then the search
// dialog is prepared and run, and the columns are arranged last, once the list has been filled.
void TF_FaturamentoEntrada::FormShow(QObject *Sender)
{
    TCF_OrdemCompra::FormShow(Sender);

    Q_Empresa->close();
    Q_Empresa->open();
    const QVariant empresa = EmpresaAtual();
    if (!empresa.isNull())
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    // The combo takes the company on which Q_Empresa now stands, or no key when there are no
    // companies.
    DBLookupComboBox1->setKeyValue(
        Q_Empresa->isEmpty() ? QVariant() : Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    AbreParametros();
    if (F_FaturamentoEntradaAtalhos)
        F_FaturamentoEntradaAtalhos->Habilita(true, true, false, false);

    if (F_FaturamentoPesquisa)
        F_FaturamentoPesquisa->Prepara();
    Pesquisa();

    // "Comprador" a little wider, and the slaughter date beside the purchase date.
    if (DBGridColumn *comprador = DBGrid1->columnByField(QStringLiteral("Comprador")))
        comprador->width = 165;
    // A missing column gives -1 and the move is skipped. Positions count from 0, so 2 is the third
    // column.
    const int abate = DBGrid1->columns().indexOf(DBGrid1->columnByField(QStringLiteral("Data Abate")));
    if (abate >= 0)
        DBGrid1->moveColumn(abate, 2);
    DBGrid1->columnsChanged();
    SemAcaoNestaLista();
}

// Reads both parameter queries for the company on which Q_Empresa stands, then renews the shortcut
// key, which can differ between companies.
void TF_FaturamentoEntrada::AbreParametros()
{
    const QVariant empresa = Q_Empresa->active() && !Q_Empresa->isEmpty()
                                 ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                                 : QVariant();
    for (Query *q : {Q_Parametros, Q_ParametrosMateriais}) {
        q->close();
        // The type is set explicitly because without a company the value is null and says nothing
        // about its type.
        platform::db::Param &p = q->paramByName(QStringLiteral("CODIGO_EMPRESA"));
        p.setDataType(platform::db::FieldType::Integer);
        p.setValue(empresa.isNull() ? QVariant() : QVariant(empresa.toLongLong()));
        q->open();
    }
    // The key of the hidden shortcuts item: a key text such as "Ctrl+Shift+F1"; an empty or
    // unknown text leaves it without one.
    const QString funcao =
        Q_Parametros->isEmpty() ? QString() : Q_Parametros->fieldByName(QStringLiteral("FUNCAO")).asString().trimmed();
    Atalhos1->setShortcut(platform::controls::settingShortcut(funcao));
}

// Clicking the dialog's button keeps the search in one place, with the criteria the dialog holds,
// whether or not it is visible.
void TF_FaturamentoEntrada::Pesquisa()
{
    if (F_FaturamentoPesquisa)
        F_FaturamentoPesquisa->SpeedButton1->performClick();
}

void TF_FaturamentoEntrada::MainTableAfterOpen(Dataset &DataSet)
{
    TCF_OrdemCompra::MainTableAfterOpen(DataSet);
    // Fields are looked up by name, and those absent from the opened result are skipped. The names
    // contain accents, hence the conversion from UTF-8.
    for (const char *nome : kCamposFormatados)
        if (platform::db::Field *f = DataSet.findField(QString::fromUtf8(nome)))
            f->setDisplayFormat(kFormatoValor);
    // The purchase date is a day.
    if (platform::db::Field *f = DataSet.findField(QStringLiteral("Data")))
        f->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    SemAcaoNestaLista();
}

// Called after creation, after showing and after each opening of the list, since the base class's
// handlers run before it and may have set these buttons.
void TF_FaturamentoEntrada::SemAcaoNestaLista()
{
    // "Novo" and "Exclui" are shown and have no action in this list: they are not usable.
    for (SpeedButton *b : {B_Novo, B_Exclui})
        b->setEnabled(false);
    Novo1->setEnabled(false);
    Exclui1->setEnabled(false);
}

// Sets the actions for the order just reached. This costs one query per move, so it should stay
// light.
void TF_FaturamentoEntrada::MainTableAfterScroll(Dataset &DataSet)
{
    if (!DataSet.active() || DataSet.isEmpty())
        return;
    Query notas(nullptr);
    notas.setSql(kNotas);
    platform::db::Param &oc = notas.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"));
    oc.setDataType(platform::db::FieldType::Integer);
    oc.setValue(DataSet.fieldByName(QStringLiteral("Número Ordem Compra")).value());
    notas.open();
    // Without producer invoices the order has no settlement form (a real settlement instead).
    const bool temNotas = !notas.isEmpty();
    // An order with two producer invoices enables the settlement form and disables SpeedButton5 of
    // the shortcuts; an order with none does the reverse.
    B_Altera->setEnabled(temNotas);
    Altera1->setEnabled(temNotas);
    // Printing depends on carcasses alone, not on invoices.
    B_Print->setEnabled(DataSet.fieldByName(QStringLiteral("QUANTIDADE_CARCACAS")).asInteger() > 0);
    Imprime1->setEnabled(B_Print->isEnabled());
    if (F_FaturamentoEntradaAtalhos)
        F_FaturamentoEntradaAtalhos->SpeedButton5->setEnabled(!temNotas);
}

void MostraAtalhosFaturamento(QWidget *owner)
{
    // The dialog is tested first, so no permission is asked for when there is nothing to show.
    if (!F_FaturamentoEntradaAtalhos || !TF_LoginFaturamento::Permite(owner))
        return;
    F_FaturamentoEntradaAtalhos->Habilita(true, true, false, false);
    F_FaturamentoEntradaAtalhos->show();
    F_FaturamentoEntradaAtalhos->raise();
}

// Derives a row's billing state from its counters and returns the state's colour; `legenda`, if
// given, receives its name. The tests overlap, so their order is part of the rule.
QColor TF_FaturamentoEntrada::CorDaLinha(int linha, QString *legenda) const
{
    // Values are read by row number, without moving the current record, because painting must not
    // trigger MainTableAfterScroll and its query. A missing field counts as 0.
    auto valor = [&](const char *campo) {
        const platform::db::Field *f = MainTable->findField(QString::fromUtf8(campo));
        return f ? MainTable->valueAt(linha, *f).toLongLong() : qint64(0);
    };
    const qint64 ordens = valor("ORDENS_COMPRA");
    // The net amount is compared exactly.
    const platform::db::Field *vl = MainTable->findField(QStringLiteral("VL_LIQUIDO"));
    const platform::Currency liquido =
        vl ? platform::db::variantToCurrency(MainTable->valueAt(linha, *vl)) : platform::Currency();
    const qint64 lotes = valor("QTD_LT_ABATE");
    const qint64 impressa = valor("IMPRESSA");
    const qint64 cancelada = valor("CANCELADA");
    auto resultado = [&](int cor, const char *nome) {
        if (legenda)
            *legenda = QString::fromUtf8(nome);
        return colorFromRef(cor);
    };
    // Pending means no orders at all, or neither a net amount nor a lot. With a zero net amount
    // but one lot the row goes on to the tests below.
    if (ordens == 0 || (liquido.isZero() && lotes == 0))
        return resultado(0, "Pendente");
    // Must come before the printed test: with 3 orders and 3 cancelled, 0 + 3 also equals 3 and
    // the row would pass as "Impressa".
    if (cancelada == ordens)
        return resultado(277905, "Cancelada/Denegada");
    // With 3 orders, 2 printed and 1 cancelled make 3 and count as printed. The second comparison
    // covers overlapping counters: 3 printed and 1 cancelled sum to 4, yet all 3 are printed. With
    // 1 printed and none cancelled the row stays "Faturada".
    if (impressa + cancelada == ordens || impressa == ordens)
        return resultado(32768, "Impressa");
    return resultado(16711680, "Faturada");
}

// The two total columns get their background before the row is tested, so they keep it even where
// there is no record to colour.
void TF_FaturamentoEntrada::DBGrid1DrawColumnCell(int Row, const DBGridColumn &Column, CellStyle &Style)
{
    if (Column.fieldName == QLatin1String("Valor Total Compra"))
        Style.background = colorFromRef(14286847);
    else if (Column.fieldName == QLatin1String("Valor Total Acerto"))
        Style.background = colorFromRef(14803455);
    // The grid may ask for a row beyond the records, which must not reach valueAt.
    if (!MainTable->active() || MainTable->isEmpty() || Row >= MainTable->recordCount())
        return;
    // White text is used only while the grid has the focus; a selected row without it keeps the
    // colour of its state.
    if (Style.selected && DBGrid1->hasFocus()) {
        Style.foreground = colorFromRef(16777215);
        return;
    }
    Style.foreground = CorDaLinha(Row);
}

void TF_FaturamentoEntrada::DBGrid1TitleClick(DBGridColumn *Column)
{
    CliqueTitulo(Column);
}

void TF_FaturamentoEntrada::AbreDetalhe()
{
    // The settlement form of the order, owned by the application; released however it ends.
    F_FaturamentoDetalhe = ui::create<TF_FaturamentoDetalhe>();
    // The form has no parent window, so the application holds it; the guard below still deletes it
    // as soon as the modal loop ends.
    ui::Application::instance().own(F_FaturamentoDetalhe);
    auto libera = qScopeGuard([] {
        delete F_FaturamentoDetalhe;
        F_FaturamentoDetalhe = nullptr;
    });
    F_FaturamentoDetalhe->showModal();
}

void TF_FaturamentoEntrada::B_AlteraClick(QObject *Sender)
{
    TCF_OrdemCompra::B_AlteraClick(Sender);
    // Only an order whose SITUACAO_OC is "C" goes on to the settlement form; for others the base
    // class's handling is all that happens.
    if (!MainTable->active() || MainTable->isEmpty() ||
        MainTable->fieldByName(QStringLiteral("SITUACAO_OC")).asString() != QLatin1String("C"))
        return;
    // The list and its totals are read again however the settlement form ends.
    auto pesquisa = qScopeGuard([this] {
        // This runs in a guard's destructor, possibly while an exception is already passing. An
        // error escaping from the search would end the program, so `guarded` must stay around it.
        if (F_FaturamentoPesquisa)
            ui::guarded([this] { Pesquisa(); });
    });
    AbreDetalhe();
}

void TF_FaturamentoEntrada::B_PrintClick(QObject *Sender)
{
    TCF_OrdemCompra::B_PrintClick(Sender);
    F_ConsultaCarcacas = ui::create<TF_ConsultaCarcacas>(this);
    auto libera = qScopeGuard([] {
        delete F_ConsultaCarcacas;
        F_ConsultaCarcacas = nullptr;
    });
    F_ConsultaCarcacas->showModal();
}

void TF_FaturamentoEntrada::B_Pesquisa_PrincipalClick(QObject *)
{
    if (F_FaturamentoPesquisa) {
        // The search dialog is not modal and may already be open behind the list, which is why it
        // is raised as well.
        F_FaturamentoPesquisa->show();
        F_FaturamentoPesquisa->raise();
    }
}

// Both the list and the parameters depend on the company, so both are read again when the combo
// closes.
void TF_FaturamentoEntrada::DBLookupComboBox1CloseUp(QObject *)
{
    Pesquisa();
    AbreParametros();
}

void TF_FaturamentoEntrada::Atalhos1Click(QObject *)
{
    MostraAtalhosFaturamento(this);
}

void TF_FaturamentoEntrada::Q_TotalOrdemCompraAfterOpen(Dataset &DataSet)
{
    if (platform::db::Field *f = DataSet.findField(QStringLiteral("TOTAL REAIS")))
        f->setDisplayFormat(kFormatoValor);
}

void TF_FaturamentoEntrada::Q_TotalGeralAfterOpen(Dataset &DataSet)
{
    // Either total may be absent from the result and is then left out.
    for (const char *nome : {"Valor_Total_Compra", "Valor_Total_Acerto"})
        if (platform::db::Field *f = DataSet.findField(QString::fromUtf8(nome)))
            f->setDisplayFormat(kFormatoValor);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kNotas", kNotas});
