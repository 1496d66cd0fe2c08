/*
 * Shows one cattle settlement in a window and controls how it may be edited and left. FormShow
 * takes the posting state from the form behind Acerto, reopens the lists by settlement, invoice or
 * order key and decides which controls work; for a new settlement it may fill in the owner and the
 * property and store the record on the way. Afterwards the current invoice drives the occurrences,
 * payment lines and advances, while a rancher or property picked in a search goes into the record
 * and then through the box's exit handler. vPossuiLotes and acertoCriado carry from the opening to
 * FormClose what it needs to delete a settlement left without lots. Acerto and MainTable must be
 * set before the window is shown.
 */
#include "U_ItemFaturamentoDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "NotasAcerto.h"
#include "U_FaturamentoEntrada.h"
#include "U_FaturamentoEntradaAtalhos.h"
#include "U_LoginFaturamento.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/DesignScale.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>

namespace {
// The unit's statements.
constexpr platform::TextConstant kFormaPagamentoDivergente =
    u"SELECT /*PRG# 3331*/ fp.tipo, count(*) AS qtde\n"
    u"  FROM zorva_pec.forma_pagamento_ordem_compra f\n"
    u"  JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = f.codigo_forma_pagamento\n"
    u" WHERE f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO\n"
    u"   AND fp.tipo IN ('PR', 'VI')\n"
    u" GROUP BY fp.tipo";
// FormCloseQuery reads the first column of its row, and runs it only when a legal entity's
// invoices add up to more than a positive gross value.
constexpr platform::TextConstant kFormCloseQuery =
    u"SELECT zorva_pec.pkg_acerto__valor_devolucao_acerto(:ID_ACERTO) AS valor";
} // namespace

using platform::Currency;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

// Not an owning pointer: the destructor resets it, and only while it still points to the window
// being destroyed, so a window registered later keeps its entry.
TF_ItemFaturamentoDetalhe *F_ItemFaturamentoDetalhe = nullptr;

namespace {

constexpr platform::TextConstant kAlias = platform::db::kBaseDaBiblioteca;
// The colours of a box: read-only (button face), editable (window), disabled (menu).
QColor corSomenteLeitura()
{
    return QColor(240, 240, 240);
}
QColor corJanela()
{
    return Qt::white;
}
QColor corMenu()
{
    return QColor(240, 240, 240);
}

// Changes only the Base role, the background of text boxes, on a copy of the widget's own palette;
// its other colours stay as they were.
void colore(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

// Two decimals with grouped thousands, shared by the invoice value boxes and the divergence
// message so that both show amounts alike.
QString texto(Currency c)
{
    return platform::formatCurrency(QStringLiteral("#,###,##0.00"), c);
}

} // namespace

TF_ItemFaturamentoDetalhe::TF_ItemFaturamentoDetalhe(QWidget *AOwner) : TCF_ItemFaturamentoDetalhe(AOwner)
{
    // Only the exit button of the base's toolbar is used here.
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    Template_Separator1->setVisible(false);
    // The FUNDEPEC recalculation is hidden until Ctrl+F12.
    btnFundepec->setVisible(false);
    btnFundepec->setEnabled(false);
    // The handlers set from here on capture this window, so one added to a dataset here has to be
    // cleared in the destructor as well.
    onKeyDown = [this](int &key, Qt::KeyboardModifiers mods) { FormKeyDown(key, mods); };
    // Selecting an invoice shows its occurrences, payment lines and advances.
    Q_AcertoNotaFiscal->afterScroll = [this](platform::db::Dataset &) { Q_AcertoNotaFiscalAfterScroll(); };
    Q_AdiantamentosNotaEntrada->afterOpen = [this](Dataset &d) { Q_AdiantamentosNotaEntradaAfterOpen(d); };
    Q_AdiantamentosNotaEntrada->afterDelete = [this](Dataset &d) { Q_AdiantamentosNotaEntradaAfterDelete(d); };
    LigaNotasEOcorrencias();
    LigaDevolucoes();
}

// The dataset events are cut before anything else goes: a close or a scroll later in the teardown
// would otherwise call a handler on a window already partly destroyed.
TF_ItemFaturamentoDetalhe::~TF_ItemFaturamentoDetalhe()
{
    Q_AcertoNotaFiscal->afterScroll = nullptr;
    Q_AdiantamentosNotaEntrada->afterOpen = nullptr;
    Q_AdiantamentosNotaEntrada->afterDelete = nullptr;
    DesligaNotasEOcorrencias();
    DesligaDevolucoes();
    if (F_ItemFaturamentoDetalhe == this)
        F_ItemFaturamentoDetalhe = nullptr;
}

// Reads the current record of MainTable, so it needs that dataset set; methods that can run before
// the showing test MainTable first.
platform::db::Field &TF_ItemFaturamentoDetalhe::campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

platform::Id TF_ItemFaturamentoDetalhe::id_acerto() const
{
    return campo("ID_ACERTO").asId();
}

// Goes by the dataset's state, not by the key. The answer can therefore change within one method:
// VinculaNotaFiscalProdutor stores a new settlement and puts it in edit, after which later steps
// treat it as one being changed.
bool TF_ItemFaturamentoDetalhe::inserindo() const
{
    return MainTable->state() == DatasetState::Insert;
}

// Parameters are bound between the close and the open, so the rows always belong to the new keys.
// `bind` runs before this returns, which is why the callers' lambdas may capture locals by
// reference.
void TF_ItemFaturamentoDetalhe::reabre(Query &q, const std::function<void(Query &)> &bind)
{
    q.close();
    bind(q);
    q.open();
}

void TF_ItemFaturamentoDetalhe::AtivaQuery()
{
    reabre(*Q_LotesAbatidos,
           [this](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto()); });
}

// The totals show only over an open list with at least one lot, so this has to run after
// AtivaQuery; FormShow calls it near its end for that reason.
void TF_ItemFaturamentoDetalhe::habilitaTxtTotais()
{
    const bool comLotes = Q_LotesAbatidos->active() && !Q_LotesAbatidos->isEmpty();
    for (platform::controls::DBText *t : TextosTotais)
        t->setVisible(comLotes);
}

// The order of the numbered steps matters. The data source is tied to MainTable before the base's
// own showing, the company parameters are open before the steps that read them, and the lists are
// filled before the buttons and tabs that depend on their being empty or not.
void TF_ItemFaturamentoDetalhe::FormShow(QObject *Sender)
{
    DS_Acerto->setDataSet(MainTable);
    TCF_ItemFaturamentoDetalhe::FormShow(Sender);
    TFormularioAcerto &a = *Acerto;
    // The posting state of the settlement the form opened the window on.
    situacao_acerto = a.situacao_acerto;
    // The removal of advances hands NumeroLote and ValorCalculado to its posting, so values left
    // from an earlier showing must not reach this settlement.
    gerando_acerto = 0;
    NumeroLote = 0;
    ValorCalculado = Currency();
    exclusao = 0;
    // Starting values from the settlement form. For a record in edit, step 16 replaces desconto_pf
    // and adiantamento_icms with the amounts the record holds; adiantamento_compra stays as taken
    // here.
    desconto_pf = a.desconto_pf;
    adiantamento_icms = a.adiantamento;
    adiantamento_compra = a.adiantamento_compra;
    const bool pj = campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1;
    // Opened this early because HabilitaEdicao reads it in step 9 to decide on the title buttons.
    reabre(*Q_Parametros,
           [&](Query &q) { q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(a.codigoEmpresa); });

    // 1, 2. Financial treatment of returns.
    vPossuiLotes = 0;
    // Key of the settlement this opening stores as new, 0 while it has stored none. It is cleared
    // before step 15, which may set it through VinculaNotaFiscalProdutor, and FormClose uses it to
    // find a settlement that never got a lot.
    acertoCriado = 0;
    // The lookup goes by the settlement's own code, or by "SD" when the record has none.
    reabre(*Q_DevolucaoFinanceiraDefault, [&](Query &q) {
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(a.codigoEmpresa);
        const QString codigo = campo("DEVOLUCAO_FINANCEIRA").asString();
        q.paramByName(QStringLiteral("CODIGO")).setAsString(codigo.isEmpty() ? QStringLiteral("SD") : codigo);
    });
    pnlDevolucaoFinanceira->setVisible(pj || parametro("SOMA_DEVOLUCAO_NOTA_ENTRADA") == 1);
    // 3. TFSA.
    if (parametro("TFSA_UTILIZA") != 1) {
        B_CalcularTFSA->setVisible(false);
    } else {
        B_CalcularTFSA->setVisible(true);
        reabre(*Q_NotaEntrada, [&](Query &q) {
            q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
                .setAsInteger(campo("SEQUENCIAL_NOTA_ENTRADA").asId());
        });
        // The button is a toggle and its caption follows the discount on the entry invoice: no
        // invoice or a discount of 0.00 offers the calculation, while 150.00 offers to undo it.
        const Currency tfsa = Q_NotaEntrada->isEmpty()
                                  ? Currency()
                                  : Q_NotaEntrada->fieldByName(QStringLiteral("DESCONTO_TFSA")).asCurrency();
        B_CalcularTFSA->setText(tfsa <= Currency() ? QStringLiteral("Calcular &TFSA")
                                                   : QStringLiteral("Desfazer &TFSA"));
    }
    // 4. Lots of the settlement.
    reabre(*Q_ContaLotesAbatidos,
           [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto()); });
    conta_lotes = Q_ContaLotesAbatidos->fieldByName(QStringLiteral("QTDE")).asInteger();
    // 5. The hidden shortcuts item's key.
    gravouJustificativa = false;
    // A blank key leaves the menu item's existing shortcut alone; assigning an empty sequence
    // would remove it.
    if (!a.funcao.trimmed().isEmpty())
        Atalhos1->setShortcut(QKeySequence(a.funcao.trimmed()));
    // 6. Invoices, producer invoices, advances, returns and lots.
    reabre(*Q_AcertoNotaFiscal,
           [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
    Q_AcertoNotaFiscal->first();
    reabre(*Q_NotaFiscalProdutor,
           [&](Query &q) { q.paramByName(QStringLiteral("id_acerto")).setAsInteger(id_acerto()); });
    // 0 stands for a settlement without invoices, the same convention as notaEntradaAtual.
    const platform::Id notaAtual =
        Q_AcertoNotaFiscal->isEmpty()
            ? 0
            : Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId();
    reabre(*Q_AdiantamentosNotaEntrada,
           [&](Query &q) { q.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsInteger(notaAtual); });
    reabre(*Q_Devolucao, [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto()); });
    AtivaQuery();
    // 7. Producer invoices only for a settlement not of a legal entity.
    PageControl2->setTabVisible(PageControl2->indexOf(TS_DocumentosReferenciados), !pj);
    // 8. Lot buttons.
    const bool comLotes = !Q_LotesAbatidos->isEmpty();
    SpeedButton4->setEnabled(comLotes);
    SpeedButton6->setEnabled(comLotes);
    // 9. The editing lock.
    if ((campo("ENCERRADO").asInteger() != 1 || inserindo()) && campo("SITUACAO").asString() != QLatin1String("C")) {
        // A record still being inserted is editable whatever its ENCERRADO says, but SITUACAO "C"
        // locks it in either case. With ENCERRADO 1 and the state Edit the window is locked; with
        // ENCERRADO 1 and the state Insert it is open unless SITUACAO is "C".
        HabilitaEdicao(true);
        // Has to follow HabilitaEdicao, which enables this button with all the others; the TFSA
        // calculation is offered only once there are lots.
        B_CalcularTFSA->setEnabled(comLotes);
    } else {
        HabilitaEdicao(false);
    }
    // 10. Payment tab; the shortcuts dialog's buttons.
    PageControl1->setCurrentWidget(TS_Pagamento);
    if (F_FaturamentoEntradaAtalhos)
        F_FaturamentoEntradaAtalhos->Habilita(false, false, true, true);
    // 11. Invoice boxes; the Funrural rate.
    HabilitaNotaPessoaJuridica(a.nfTerceiros);
    const Currency aliquota = BuscaAliquotaFunrural(a.codigoEmpresa, campo("CODIGO_ENTIDADE").asId());
    Label4->setText(platform::formatCurrency(QStringLiteral("0.00"), aliquota));
    // 12. Working values.
    if (inserindo()) {
        // A new settlement has nothing stored to start from, so the working values are zeroed,
        // which also drops those of an earlier showing.
        for (Currency *v : {&valor_bruto, &despesas_acessorias, &subtotal, &subtotal_nota, &desconto,
                            &aliquota_funrural, &adiantamento, &total_liquido, &bonus_fidelidade, &bonus_qualidade,
                            &perc_bonus_fidelidade, &perc_bonus_qualidade})
            *v = Currency();
        exclusao = 0;
    } else {
        subtotal = campo("VALOR_BRUTO").asCurrency();
        // The invoice subtotal is the gross value without the ICMS collected at origin: 10,000.00
        // gross with 700.00 of ICMS gives 9,300.00, while subtotal keeps the 10,000.00.
        subtotal_nota = campo("VALOR_BRUTO").asCurrency() - campo("ICMS_ORIGEM").asCurrency();
        aliquota_funrural = campo("ALIQUOTA_FUNRURAL").asCurrency();
        desconto = campo("VALOR_FUNRURAL").asCurrency();
        total_liquido = campo("VALOR_LIQUIDO").asCurrency();
    }
    // 13. The owner relationship type; the lots.
    reabre(*Q_TipoEntidade, [](Query &q) { q.paramByName(QStringLiteral("CODIGO_TIPO_POPRIETARIO")).setAsInteger(5); });
    AtivaQuery();
    // 14. Payment lines, occurrences, advances.
    AbreFormaPagamento();
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    reabre(*Q_Adiantamentos,
           [&](Query &q) { q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(a.idOrdemCompra); });
    reabre(*Q_TempAdiantamentoNotaEntrada,
           [&](Query &q) { q.paramByName(QStringLiteral("id_ordem_compra_gado")).setAsInteger(a.idOrdemCompra); });
    // Taken from the first row of the order's working set of advances; an empty set means no
    // deduction.
    deduz_adiantamento = Q_TempAdiantamentoNotaEntrada->isEmpty()
                             ? 0
                             : Q_TempAdiantamentoNotaEntrada->fieldByName(QStringLiteral("DEDUZ_ACERTO")).asInteger();
    // 15. A new settlement takes the order's only owner and only property.
    if (inserindo()) {
        // Only a count of exactly 1 fills the owner in. With two owners in the order the field
        // stays as it was and the user has to choose.
        reabre(*Q_ContaEntidade, [&](Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(a.idOrdemCompra);
            q.paramByName(QStringLiteral("ID_TIPO_ENTIDADE"))
                .setAsInteger(Q_TipoEntidade->fieldByName(QStringLiteral("Proprietario")).asId());
        });
        if (!Q_ContaEntidade->isEmpty() && Q_ContaEntidade->fieldByName(QStringLiteral("QTDE")).asInteger() == 1) {
            campo("CODIGO_ENTIDADE").setValue(Q_ContaEntidade->fieldByName(QStringLiteral("CODIGO_ENTIDADE")).value());
            // Assigning the field in code does not move the focus, so the exit handler is called
            // by hand to run what follows the choice of a rancher.
            DBEdit1Exit(DBEdit1);
        }
        // Tests the field again instead of the count, so a new settlement that already came with
        // an owner also gets the search for its only property.
        if (!campo("CODIGO_ENTIDADE").isNull()) {
            reabre(*Q_Entidade, [&](Query &q) {
                q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campo("CODIGO_ENTIDADE").value());
            });
            // The settlement stores the rancher's code while this count goes by ID_ENTIDADE, which
            // is why Q_Entidade is reopened first. A code that finds no entity gives the key 0.
            reabre(*Q_ContaPropriedade, [&](Query &q) {
                q.paramByName(QStringLiteral("ID_ENTIDADE"))
                    .setAsInteger(
                        Q_Entidade->isEmpty() ? 0 : Q_Entidade->fieldByName(QStringLiteral("ID_ENTIDADE")).asId());
                q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(a.idOrdemCompra);
            });
            if (!Q_ContaPropriedade->isEmpty() &&
                Q_ContaPropriedade->fieldByName(QStringLiteral("QTDE")).asInteger() == 1) {
                const platform::Id propriedade =
                    Q_ContaPropriedade->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asId();
                campo("ID_PROPRIEDADE_RURAL").setAsInteger(propriedade);
                // Covers the rancher with exactly one property in the order. DBEdit2Exit, called
                // below, links only when the count is above 1, so the two conditions do not
                // overlap. On a record still in insert this call also stores the settlement.
                if (campo("ACERTO_PESSOA_JURIDICA").asInteger() == 0)
                    VinculaNotaFiscalProdutor(propriedade, 0, id_acerto(), a.idOrdemCompra);
                PageControl2->setCurrentWidget(TS_LotesAbatidos);
                DBEdit2Exit(DBEdit2);
            }
        }
    }
    // 16. The rancher of a settlement being changed; the property's state.
    if (MainTable->state() == DatasetState::Edit)
        reabre(*Q_Entidade, [&](Query &q) {
            q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campo("CODIGO_ENTIDADE").value());
        });
    reabre(*Q_Estado, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsInteger(campo("ID_PROPRIEDADE_RURAL").asId());
    });
    // The state is read again here because step 15 may have stored the new settlement and left it
    // in edit; the deductions then come from the record too.
    if (MainTable->state() == DatasetState::Edit) {
        desconto_pf = campo("VALOR_DESPESAS").asCurrency();
        adiantamento_icms = campo("VALOR_ADIANTAMENTO").asCurrency();
    }
    // 17. The invoice group and the placement of the tabs.
    Label4->setText(platform::formatCurrency(QStringLiteral("0.00"), aliquota));
    Panel_NotaAntiga->setVisible(false);
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() != 0) {
        Panel5->setVisible(true);
        PageControl1->setFixedHeight(131);
    } else {
        Panel5->setVisible(false);
        PageControl1->setFixedHeight(247);
    }
    if (!Q_LotesAbatidos->isEmpty())
        vPossuiLotes = 1;
    // 18. Financial titles of the entry category.
    vGeraFinanceiro = GeraFinanceiroCategoria(a.codigoEmpresa, a.categoriaEntrada);
    // Only the value 1 opens the financial side. Any other value shows the covering panel and
    // disables the payment, advance, occurrence and return tabs together.
    pnlDesabilitaFinanceiro->setVisible(vGeraFinanceiro != 1);
    for (QWidget *aba : {TS_Pagamento, TS_Adiantamentos, TS_Ocorrencias, TS_Devolucoes})
        PageControl1->setTabEnabled(PageControl1->indexOf(aba), vGeraFinanceiro == 1);
    // 19. Totals, purchase cash, payment columns.
    habilitaTxtTotais();
    const bool alcada = parametro("ATIVA_ALCADA_COMPRA") == 1;
    btnDisponibilidadeCaixa->setVisible(alcada);
    for (const char *coluna : {"CAIXA_DISPONIVEL", "STATUS_CX"})
        if (auto *c = DBGrid2->columnByField(QString::fromLatin1(coluna)))
            c->visible = alcada;
    // Runs after the columns' visibility is settled, since AjustaColunasGrid shares the width
    // among the visible columns only.
    FormResize(DBGrid2);
}

// Closing always empties the three boxes. Opening works only while the settlement has no
// complement invoice; when it has one, the boxes keep their text, colour and enabled state,
// because they show what is stored.
void TF_ItemFaturamentoDetalhe::HabilitaNotaComplemento(bool Value)
{
    if (!Value) {
        for (QLineEdit *e : {Edit4, Edit5, Edit6}) {
            e->setEnabled(false);
            e->clear();
            colore(e, corMenu());
        }
    } else if (campo("SEQUENCIAL_NOTA_COMPLEMENTO").isNull()) {
        for (QLineEdit *e : {Edit4, Edit5, Edit6}) {
            e->setEnabled(true);
            colore(e, corJanela());
        }
    }
}

// Three outcomes. True with an entry invoice already on a legal entity's settlement shows the
// stored invoice in read-only colours; true otherwise opens the boxes for typing; false empties
// and disables them. The complement's boxes are reset first in every case, so nothing of an
// earlier settlement stays in them.
void TF_ItemFaturamentoDetalhe::HabilitaNotaPessoaJuridica(bool Value)
{
    HabilitaNotaComplemento(false);
    if (Value) {
        if (MainTable->active() && campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1 &&
            !campo("SEQUENCIAL_NOTA_ENTRADA").isNull()) {
            for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, NumEdit1, NumEdit2})
                colore(e, corSomenteLeitura());
            Edit1->setText(campo("NOTA_ENTRADA").asString());
            Edit2->setText(campo("ESPECIE_NOTA_ENTRADA").asString());
            Edit3->setText(campo("SERIE_NOTA_ENTRADA").asString());
            NumEdit1->setText(texto(TotalNotasPessoaJuridica(id_acerto())));
            if (!campo("SEQUENCIAL_NOTA_COMPLEMENTO").isNull()) {
                // Checking the box cannot wipe the texts set below, even if it runs
                // CheckBox2Click: with a complement stored, HabilitaNotaComplemento(true) changes
                // nothing.
                CheckBox2->setChecked(true);
                Edit4->setText(campo("NOTA_ENTRADA_COMPLEMENTO").asString());
                Edit5->setText(campo("ESPECIE_NOTA_COMPLEMENTO").asString());
                Edit6->setText(campo("SERIE_NOTA_COMPLEMENTO").asString());
                NumEdit2->setText(texto(campo("VALOR_TOTAL_NOTA_COMPLEMENTO").asCurrency()));
            }
        } else {
            for (QWidget *w : std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, CheckBox2, NumEdit1}) {
                w->setEnabled(true);
                colore(w, corJanela());
            }
            NumEdit2->setEnabled(false);
        }
    } else {
        for (QLineEdit *e : {Edit1, Edit2, Edit3, NumEdit1, NumEdit2}) {
            e->setEnabled(false);
            // The two value boxes fall back to "0" and the others to an empty text;
            // NotaPessoaJuridica passes on whatever they hold.
            e->setText(e == NumEdit1 || e == NumEdit2 ? QStringLiteral("0") : QString());
            colore(e, corMenu());
        }
        CheckBox2->setEnabled(false);
        CheckBox2->setChecked(false);
    }
}

// Hands over the texts as typed, neither trimmed nor converted. The values fill the structure by
// position, so this order must follow the order of its members: number, species, series, the two
// values, the complement's mark and then the complement's number, species and series.
TNotaPessoaJuridica TF_ItemFaturamentoDetalhe::NotaPessoaJuridica() const
{
    return {Edit1->text(),          Edit2->text(), Edit3->text(), NumEdit1->text(), NumEdit2->text(),
            CheckBox2->isChecked(), Edit4->text(), Edit5->text(), Edit6->text()};
}

void TF_ItemFaturamentoDetalhe::CheckBox2Click(QObject *)
{
    HabilitaNotaComplemento(CheckBox2->isChecked());
}

void TF_ItemFaturamentoDetalhe::habilitaCabecalho(bool Value)
{
    for (QWidget *w : std::initializer_list<QWidget *>{DBDateEdit1, DBEdit1, DBEdit2, SpeedButton12, SpeedButton9})
        w->setEnabled(Value);
}

// The date, the rancher and the property can change only while nothing hangs on them: one lot in
// the list, or an entry invoice key above 0, locks them along with their search buttons. Lots are
// offered by property, so the header must not move under lots already added.
void TF_ItemFaturamentoDetalhe::Q_LotesAbatidosAfterOpen(Dataset &DataSet)
{
    habilitaCabecalho(DataSet.isEmpty() && campo("SEQUENCIAL_NOTA_ENTRADA").asId() <= 0);
}

// Switches the editing buttons and the matching menu items together, so that a locked settlement
// cannot be changed through the menu either. It overrides earlier settings of these controls, so a
// finer condition on one of them has to be applied after this call.
void TF_ItemFaturamentoDetalhe::HabilitaEdicao(bool Value)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             SpeedButton12, SpeedButton9, SpeedButton4, SpeedButton6, SpeedButton18, SpeedButton20, SpeedButton3,
             SpeedButton8, SpeedButton17, SpeedButton19, SpeedButton7, SpeedButton11, SpeedButton10, SpeedButton13,
             SpeedButton15, SpeedButton14, B_CalcularTFSA})
        w->setEnabled(Value);
    for (QAction *m :
         std::initializer_list<QAction *>{Novo1, Grava1, Adiciona1, Modifica1, Exclui1, AdicionaLote1, ExcluiLote1})
        m->setEnabled(Value);
    // The title buttons need the company's permission besides the general lock. A company without
    // a parameter row counts as not permitted.
    const bool titulos = !Q_Parametros->isEmpty() &&
                         Q_Parametros->fieldByName(QStringLiteral("PERMITE_ALTERAR_TITULOS_FAT")).asInteger() != 0;
    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton1, SpeedButton5, SpeedButton2})
        w->setEnabled(Value && titulos);
}

// True means the caller must stop, with the warning already shown. It compares the stored flag
// with the one loaded in this window, which reveals a closing done elsewhere since: loaded 0 and
// stored 1 refuses. Loaded 1 and stored 1 returns false, as that settlement is already handled by
// the editing lock. A settlement not stored yet has no flag and passes.
bool TF_ItemFaturamentoDetalhe::VerificaAcertoEncerrado()
{
    const QVariant armazenado = BuscaValor(QStringLiteral("zorva_pec.acerto"), QStringLiteral("encerrado"),
                                           QStringLiteral("id_acerto"), id_acerto());
    if (armazenado.isNull())
        return false;
    if (campo("ENCERRADO").asInteger() != armazenado.toInt()) {
        ui::messageDlg(QStringLiteral("Atenção! Acerto já foi encerrado. Por favor, verifique!"), ui::MsgType::Warning,
                       ui::mbOK);
        return true;
    }
    return false;
}

// True means there are returns and the message was shown. A list that is closed or empty is read
// again, so a return entered meanwhile counts; a list that has rows is used as it is, without
// comparing their settlement with `id`. Callers must therefore pass the settlement this window
// shows.
bool TF_ItemFaturamentoDetalhe::ExisteDevolucao(platform::Id id)
{
    if (!Q_Devolucao->active() || Q_Devolucao->isEmpty())
        reabre(*Q_Devolucao, [&](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id); });
    if (Q_Devolucao->isEmpty())
        return false;
    ui::messageBox(
        QStringLiteral(
            "Atenção! Operação não permitida, existe devolução lançada neste acerto. \rPara continuar exclua a devolução!"),
        QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    return true;
}

// Compares how many payment forms of each type there are, not their values or dates. The order's
// counts are reduced by one for each payment line of the same type, and anything left above zero
// diverges. With 2 "PR" and 1 "VI" in the order and one line of each, "PR" ends at 1 and the
// answer is true. Extra lines take a count below zero and are accepted; other types are ignored on
// both sides.
bool TF_ItemFaturamentoDetalhe::FormaPagamentoDivergente()
{
    Query q(nullptr, kAlias);
    q.setSql(kFormaPagamentoDivergente);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Acerto->idOrdemCompra);
    q.open();
    int prazo = 0, vista = 0;
    // The conditional chooses which counter receives the value. The statement returns only "PR"
    // and "VI", one row for each, so whatever is not "PR" is "VI"; a type missing from the order
    // stays 0.
    for (platform::db::RecordWalk w(q); w.next();)
        (q.fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("PR") ? prazo : vista) =
            q.fieldByName(QStringLiteral("QTDE")).asInteger();
    for (platform::db::RecordWalk w(*Q_FormaPagamento); w.next();) {
        const QString tipo = Q_FormaPagamento->fieldByName(QStringLiteral("TIPO")).asString();
        if (tipo == QLatin1String("PR"))
            --prazo;
        else if (tipo == QLatin1String("VI"))
            --vista;
    }
    return prazo > 0 || vista > 0;
}

// Shared by the exit, save and new buttons, which call it before the base's action and give up on
// true. The error has been shown by then.
bool TF_ItemFaturamentoDetalhe::RecusaFormaPagamentoDivergente()
{
    // No payment line never diverges.
    if (!Q_FormaPagamento->active() || Q_FormaPagamento->isEmpty() || !FormaPagamentoDivergente())
        return false;
    ui::messageDlg(QStringLiteral("Atenção! A(s) Forma(s) de Pagamento divergem da negociada na Ordem de Compra."),
                   ui::MsgType::Error, ui::mbOK);
    return true;
}

void TF_ItemFaturamentoDetalhe::B_SairClick(QObject *Sender)
{
    if (RecusaFormaPagamentoDivergente())
        return;
    TCF_ItemFaturamentoDetalhe::B_SairClick(Sender);
}

void TF_ItemFaturamentoDetalhe::B_GravaClick(QObject *Sender)
{
    if (RecusaFormaPagamentoDivergente())
        return;
    TCF_ItemFaturamentoDetalhe::B_GravaClick(Sender);
}

void TF_ItemFaturamentoDetalhe::B_NovoClick(QObject *Sender)
{
    if (RecusaFormaPagamentoDivergente())
        return;
    TCF_ItemFaturamentoDetalhe::B_NovoClick(Sender);
}

bool TF_ItemFaturamentoDetalhe::ExisteTituloNotaEntrada(platform::Id sequencial_nota_entrada)
{
    return notas_acerto::ExisteTituloNotaEntrada(BaseDados(), platform::Id(sequencial_nota_entrada));
}

void TF_ItemFaturamentoDetalhe::ExcluiTitulosNotaEntrada(platform::Id sequencial_nota_entrada)
{
    notas_acerto::ExcluiTitulosNotaEntrada(BaseDados(), platform::Id(sequencial_nota_entrada));
}

// The Funrural that counts on top of the gross value when FormCloseQuery compares it with the
// invoices. It is zero unless the company's destaca_funrural_nota is 2 and NotasVivasAcerto counts
// something for the settlement. The amount is read from the stored settlement, so a change not yet
// posted in the window does not enter.
Currency TF_ItemFaturamentoDetalhe::ValorFunruralDestacado(platform::Id id)
{
    const QVariant destaca = BuscaValor(QStringLiteral("zorva_pec.parametros"), QStringLiteral("destaca_funrural_nota"),
                                        QStringLiteral("codigo_empresa"), Acerto->codigoEmpresa);
    if (destaca.isNull() || destaca.toInt() != 2 || NotasVivasAcerto(id) == 0)
        return Currency();
    const QVariant v = BuscaValor(QStringLiteral("zorva_pec.acerto"), QStringLiteral("valor_funrural"),
                                  QStringLiteral("id_acerto"), id);
    return platform::db::variantToCurrency(v);
}

// Gives each visible column the width of its title and then shares the rest of the grid in
// proportion to the field sizes. A column without a field, or with a field of size 0, weighs 1.
void TF_ItemFaturamentoDetalhe::AjustaColunasGrid(platform::controls::DBGrid *grid)
{
    const QList<platform::controls::DBGridColumn *> colunas = grid->visibleColumns();
    if (colunas.isEmpty())
        return;
    // Measured in pixels of the screen; the columns keep design pixels.
    const double escala = platform::controls::designScale(grid);
    const QFontMetrics fm(grid->horizontalHeader()->font());
    QList<int> larguras;
    int soma = 0, tamanhos = 0;
    for (platform::controls::DBGridColumn *c : colunas) {
        // The extra "A" leaves a margin of about one letter, so the title does not touch the next
        // column.
        larguras << fm.horizontalAdvance(c->title + QStringLiteral("A"));
        soma += larguras.last() + (grid->showGrid() ? 1 : 0);
        const platform::db::Field *f = c->field();
        tamanhos += f && f->size() > 0 ? f->size() : 1;
    }
    if (grid->verticalHeader()->isVisible())
        soma += 11;
    // Example: titles of 50 and 70 pixels plus two grid lines take 122, so a viewport of 422
    // leaves 300. With field sizes 10 and 20 the columns gain 100 and 200 and end at 150 and 270.
    // The value is negative when the titles alone do not fit, and the columns then shrink below
    // their titles.
    const int restante = grid->viewport()->width() - soma;
    for (int i = 0; i < colunas.size(); ++i) {
        const platform::db::Field *f = colunas[i]->field();
        int largura = larguras[i];
        if (tamanhos > 0)
            largura += restante * (f && f->size() > 0 ? f->size() : 1) / tamanhos;
        else
            largura = (grid->width() - fm.horizontalAdvance(QStringLiteral("AAAAAA"))) / int(colunas.size());
        // Converted back from screen to design pixels: 150 on the screen at a scale of 1.5 is kept
        // as 100. The minimum of 1 matters in a very narrow grid, where the share taken away can
        // exceed the title's width.
        colunas[i]->width = qMax(1, int(largura / escala));
    }
    grid->columnsChanged();
}

void TF_ItemFaturamentoDetalhe::Q_AcertoNotaFiscalAfterScroll()
{
    // Before the window shows its settlement there is nothing to show.
    if (!MainTable || !MainTable->active())
        return;
    // An insert counts like an edit here: in both cases the dataset holds entries that are not
    // stored yet.
    const auto emEdicao = [](const Query &q) {
        return q.active() && (q.state() == DatasetState::Edit || q.state() == DatasetState::Insert);
    };
    // Posted before the close below, so that an occurrence being typed is not lost when the list
    // is read again for the other invoice.
    if (emEdicao(*Q_OcorrenciaAcerto))
        Q_OcorrenciaAcerto->post();
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    // A payment line being entered keeps its dialog's record.
    if (!emEdicao(*Q_FormaPagamento))
        AbreFormaPagamento();
    const platform::Id nota = Q_AcertoNotaFiscal->isEmpty()
                                  ? 0
                                  : Q_AcertoNotaFiscal->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asId();
    reabre(*Q_AdiantamentosNotaEntrada,
           [&](Query &q) { q.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsInteger(nota); });
}

void TF_ItemFaturamentoDetalhe::FormResize(QObject *)
{
    // The columns fill the grid; the payment columns' own widths then hold (the fitting would give
    // the payment form's description, the longest field, most of the width).
    if (!DBGrid2)
        return;
    AjustaColunasGrid(DBGrid2);
    if (Q_FormaPagamento->active())
        AjustaColunasPagamento();
}

// Hides the technical ROWID column of the search dialog, whatever the case of its name; there is
// nothing to do while the dialog does not exist.
void TF_ItemFaturamentoDetalhe::QueryAfterOpenOriginal(Dataset &DataSet)
{
    if (!F_PesquisaGlobal5)
        return;
    for (platform::controls::DBGridColumn *c : F_PesquisaGlobal5->DBGrid1->columns())
        if (c->fieldName.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0)
            c->visible = false;
    Q_UNUSED(DataSet);
}

// Binding the keys here lets FormShow and the invoice scroll refresh the list with a plain close
// and open. Without an active settlement the key is 0. The cast requires that this handler be
// attached only to Query objects.
void TF_ItemFaturamentoDetalhe::Q_OcorrenciaAcertoBeforeOpen(Dataset &DataSet)
{
    auto &q = static_cast<Query &>(DataSet);
    q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(MainTable && MainTable->active() ? id_acerto() : 0);
    q.paramByName(QStringLiteral("ID_ACERTO_NOTA_FISCAL")).setAsInteger(notaFiscalAtual());
}

// An occurrence that carries ID_RETENCAO_IVA cannot be deleted when the configured country code is
// 5860; both conditions are needed. The abort is what stops the deletion, since returning after
// the message would let it go on.
void TF_ItemFaturamentoDetalhe::Q_OcorrenciaAcertoBeforeDelete(Dataset &DataSet)
{
    if (LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() == 5860 &&
        !DataSet.fieldByName(QStringLiteral("ID_RETENCAO_IVA")).isNull()) {
        ui::messageBox(
            QStringLiteral(
                "Esta Ocorrência não pode ser excluida pois foi gerada automaticamente pelo Cálculo de Retenção IVA!"),
            QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
        throw platform::Abort();
    }
}

// Stores the occurrence being typed when the focus really leaves the grid, so the user needs no
// separate save.
void TF_ItemFaturamentoDetalhe::DBGrid4Exit(QObject *)
{
    // A cell editor of the grid taking the focus is not leaving it.
    if (QWidget *foco = QApplication::focusWidget(); foco && (foco == DBGrid4 || DBGrid4->isAncestorOf(foco)))
        return;
    if (Q_OcorrenciaAcerto->state() == DatasetState::Edit || Q_OcorrenciaAcerto->state() == DatasetState::Insert)
        Q_OcorrenciaAcerto->post();
}

// Changes the posting mode that FormShow took from the settlement form; the removal of advances
// passes situacao_acerto on as its mode.
void TF_ItemFaturamentoDetalhe::DadosIcmsEnter(QObject *)
{
    if (Acerto)
        situacao_acerto = QStringLiteral("D");
}

// Ties producer invoices to the settlement and reloads their list; the calls in this unit pass 0
// as notaProdutor. Callers read idAcerto before the call, so a record still in insert must already
// carry its key, or the comparison with acertoCriado further down would not match.
void TF_ItemFaturamentoDetalhe::VinculaNotaFiscalProdutor(platform::Id propriedade, platform::Id notaProdutor,
                                                          platform::Id idAcerto, platform::Id ordem)
{
    // The links refer to the settlement's key, so a new one is stored first. It goes straight back
    // to edit so that the user can continue, and its key is kept for FormClose in case no lot
    // follows.
    if (inserindo()) {
        situacao_acerto = QStringLiteral("NFP");
        GravaAcerto();
        MainTable->edit();
        acertoCriado = id_acerto();
    }
    // Each returned entry tells which settlement held the invoice before. If settlement 50 was
    // created by this opening and takes invoice 12 from settlement 40, the pair 12 and 40 is
    // remembered. An invoice that was free, or already on 50, needs no giving back.
    const QList<notas_acerto::Vinculo> anteriores =
        notas_acerto::VinculaNotaProdutor(BaseDados(), platform::Id(propriedade), platform::Id(notaProdutor),
                                          platform::Id(idAcerto), platform::Id(ordem));
    // What the settlement created here takes from another one, to give it back if it is left
    // without a lot.
    for (const notas_acerto::Vinculo &v : anteriores)
        if (acertoCriado != 0 && idAcerto == acertoCriado && !v.acertoAnterior.isNull() &&
            v.acertoAnterior.toLongLong() != idAcerto)
            Acerto->vinculosProdutor.append({v.notaProdutor, v.acertoAnterior});
    reabre(*Q_NotaFiscalProdutor, [&](Query &n) { n.paramByName(QStringLiteral("id_acerto")).setAsInteger(idAcerto); });
}

// Header ----------------------------------------------------------------------------------

void TF_ItemFaturamentoDetalhe::SpeedButton12Click(QObject *)
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
    if (!Q_TipoEntidade->active())
        reabre(*Q_TipoEntidade,
               [](Query &q) { q.paramByName(QStringLiteral("CODIGO_TIPO_POPRIETARIO")).setAsInteger(5); });
    // Without a row for the owner type the search runs with type 0 instead of failing.
    const platform::Id tipo =
        Q_TipoEntidade->isEmpty() ? 0 : Q_TipoEntidade->fieldByName(QStringLiteral("Proprietario")).asId();
    const platform::Id ordem = Acerto->idOrdemCompra;
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaPecuarista(), 1, 2, 3, pgWordSearch, {}, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_TIPO_ENTIDADE")).setAsInteger(tipo);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem);
    });
    // A null value means nothing was chosen; leaving before the edit below keeps the record
    // untouched and in its current state.
    if (v.isNull())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("CODIGO_ENTIDADE").setValue(v);
    DBEdit1Exit(DBEdit1);
}

void TF_ItemFaturamentoDetalhe::SpeedButton9Click(QObject *)
{
    // The record may hold a rancher code that Q_Entidade has not loaded yet, and the property
    // search needs that rancher's ID_ENTIDADE, so the entity is read again first.
    if (!campo("CODIGO_ENTIDADE").isNull())
        reabre(*Q_Entidade, [&](Query &q) {
            q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(campo("CODIGO_ENTIDADE").value());
        });
    DBEdit2->setFocus(Qt::OtherFocusReason);
    const platform::Id entidade = Q_Entidade->active() && !Q_Entidade->isEmpty()
                                      ? Q_Entidade->fieldByName(QStringLiteral("ID_ENTIDADE")).asId()
                                      : 0;
    const platform::Id ordem = Acerto->idOrdemCompra;
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaPropriedade(), 1, 2, 1, pgWordSearch, {}, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ENTIDADE")).setAsInteger(entidade);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem);
    });
    if (v.isNull())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("ID_PROPRIEDADE_RURAL").setValue(v);
    // As with the rancher, the exit handler is called by hand because the assignment alone does
    // not run it. It brings the description, the state, the producer invoices and possibly the
    // only lot.
    DBEdit2Exit(DBEdit2);
}

// Runs when the focus leaves the box, and directly from FormShow and the property search. It does
// more than refresh the screen: it can store a new settlement through VinculaNotaFiscalProdutor
// and add a lot. An empty property ends it at once.
void TF_ItemFaturamentoDetalhe::DBEdit2Exit(QObject *)
{
    if (campo("ID_PROPRIEDADE_RURAL").isNull())
        return;
    const platform::Id propriedade = campo("ID_PROPRIEDADE_RURAL").asId();
    // 1. Its name; the lots can be added.
    campo("DESCRICAO")
        .setValue(BuscaValor(QStringLiteral("zorva_pec.propriedade_rural"), QStringLiteral("descricao"),
                             QStringLiteral("id_propriedade_rural"), propriedade));
    SpeedButton4->setEnabled(true);
    SpeedButton6->setEnabled(true);
    // 2. Its producer invoices, when the rancher has more than one property in the order.
    reabre(*Q_ContaPropriedade, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ENTIDADE"))
            .setAsInteger(Q_Entidade->active() && !Q_Entidade->isEmpty()
                              ? Q_Entidade->fieldByName(QStringLiteral("ID_ENTIDADE")).asId()
                              : 0);
        q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Acerto->idOrdemCompra);
    });
    // A rancher with a single property was linked by FormShow when the settlement was opened as
    // new. With several, the link has to wait until the property is known, which is here.
    // Settlements of a legal entity take no producer invoices.
    if (!Q_ContaPropriedade->isEmpty() && Q_ContaPropriedade->fieldByName(QStringLiteral("QTDE")).asInteger() > 1 &&
        campo("ACERTO_PESSOA_JURIDICA").asInteger() == 0)
        VinculaNotaFiscalProdutor(propriedade, 0, id_acerto(), Acerto->idOrdemCompra);
    // 3. Its state.
    reabre(*Q_Estado,
           [&](Query &q) { q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsInteger(propriedade); });
    // 4. The only available lot of a new settlement is added at once.
    if (acertoNovo()) {
        reabre(*Q_ContaLotes, [&](Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(Acerto->idOrdemCompra);
            q.paramByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).setAsInteger(propriedade);
        });
        // Calls the add-lot button's handler as if it had been pressed. With no lot or with two or
        // more available, the choice is left to the user.
        if (!Q_ContaLotes->isEmpty() && Q_ContaLotes->fieldByName(QStringLiteral("QTDE")).asInteger() == 1)
            SpeedButton4Click(SpeedButton4);
    }
}

// Shortcuts, cash availability and the actions of later versions ----------------------------

void TF_ItemFaturamentoDetalhe::Atalhos1Click(QObject *)
{
    // The destructor refreshes the settlement form's query on every way out, including a refused
    // login. It has to be declared before the first return. The dialog is shown without blocking,
    // so the refresh runs right after it appears and not when it closes.
    struct Atualiza {
        TFormularioAcerto *a;
        ~Atualiza()
        {
            if (a && a->AtivaQueryAcerto)
                a->AtivaQueryAcerto();
        }
    } atualiza{Acerto};
    if (!TF_LoginFaturamento::Permite(this) || !F_FaturamentoEntradaAtalhos)
        return;
    F_FaturamentoEntradaAtalhos->Habilita(false, false, true, true);
    F_FaturamentoEntradaAtalhos->show();
    F_FaturamentoEntradaAtalhos->raise();
}

// Leaving ---------------------------------------------------------------------------------

void TF_ItemFaturamentoDetalhe::FormCloseQuery(QObject *Sender, bool &CanClose)
{
    // The base decides first and its refusal is final. The checks after it run from a to c, and a
    // failure ends the sequence, so the user deals with one problem at a time and is asked about
    // pending advances only when the values agree.
    TCF_ItemFaturamentoDetalhe::FormCloseQuery(Sender, CanClose);
    if (!CanClose || !MainTable || !MainTable->active())
        return;
    const platform::Id id = id_acerto();
    // a. A legal entity's invoices against the gross value and the returns.
    if (campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1) {
        const Currency pj = TotalNotasPessoaJuridica(id);
        const Currency bruto = campo("VALOR_BRUTO").asCurrency();
        // Only a gross value above zero and below the invoices' total needs a return to explain
        // the difference. A gross value of 0, or one equal to the total, skips this check.
        if (Currency() < bruto && bruto < pj) {
            const Currency devolvido = platform::db::variantToCurrency([&] {
                Query q(nullptr, kAlias);
                q.setSql(kFormCloseQuery);
                q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id);
                q.open();
                return q.fields().first()->value();
            }());
            const Currency funrural = ValorFunruralDestacado(id);
            // What the invoices leave after the returns must equal the gross value plus the
            // Funrural. Invoices of 10,000.00, a gross value of 9,000.00 and Funrural of 135.00
            // need returns of 865.00. With only 800.00 returned, 9,200.00 stands against 9,135.00,
            // the message shows 65.00 and the window stays open. Both sides go through Redonda, so
            // the comparison is made on rounded amounts.
            const Currency esperado = ::Redonda(pj - devolvido);
            const Currency real = ::Redonda(bruto + funrural);
            if (esperado != real) {
                const QString r = QStringLiteral("\r");
                ui::messageBox(QStringLiteral("Atenção!") + r + QStringLiteral("Valor da Devolução Divergente!") + r +
                                   r + QStringLiteral("Valor NF Pessoa Jurídica(+): ") + texto(pj) + r +
                                   QStringLiteral("Valor Bruto do Acerto(-):") + texto(bruto + funrural) + r +
                                   QStringLiteral("Valor Devolvido(-): ") + texto(devolvido) + r +
                                   QStringLiteral("Valor Divergente:") + texto(pj - devolvido - bruto - funrural) + r +
                                   r + QStringLiteral("Por favor ajuste o valor da Devolução."),
                               QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
                CanClose = false;
                // The record is put in edit so that the user can correct the settlement in the
                // window that stays open; a record already in insert or edit keeps its state.
                if (MainTable->state() == DatasetState::Browse)
                    MainTable->edit();
                return;
            }
        }
    }
    // b. The payable titles against the net value.
    CanClose = ValidaValorTitulosPagar(id, true, campo("SITUACAO").asString(), Acerto->codigoEmpresa,
                                       Acerto->categoriaEntrada, campo("VALOR_LIQUIDO").asCurrency());
    // c. Advances paid to the rancher and left out need a justification.
    if (CanClose)
        CanClose = VerificaAdiantamentosPendentes();
}

void TF_ItemFaturamentoDetalhe::FormClose(QObject *, ui::CloseAction &)
{
    // The template's close is empty: closing never asks to save the settlement record. The
    // deductions' advances served this settlement (the form drops its own after the showing).
    adiantamento_icms = Currency();
    adiantamento_compra = Currency();
    // Occurrences and returns still being typed are stored without asking. This comes before the
    // deletion below, so no entry is left pending on a settlement that may be about to go.
    for (Query *q : {Q_OcorrenciaAcerto, Q_Devolucao})
        if (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert)
            q->post();
    // A settlement left without lots is deleted: one whose lots were all removed, and one this
    // opening stored as new and never gave a lot (what opening it took is given back).
    if ((vPossuiLotes == 1 || acertoCriado != 0) && Q_LotesAbatidos->active() && Q_LotesAbatidos->isEmpty() &&
        Acerto->ExcluiAcerto)
        Acerto->ExcluiAcerto();
    // Cleared only after the test above has used it, so that one stored settlement is not
    // considered for deletion at a later closing.
    acertoCriado = 0;
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kFormaPagamentoDivergente", kFormaPagamentoDivergente}, {"kFormCloseQuery", kFormCloseQuery});
