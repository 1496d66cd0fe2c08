// "Detalhe do Acerto": the tab "Devoluções", the animals sent back to the rancher per species (or
// a value returned to a legal entity) and the choice "Financeiro" of how the return is settled.
// A line is typed in the grid and stored when it is posted (leaving the grid, or its unit value
// with a complete line); storing or deleting it runs linhas_devolucao in one transaction with the
// settlement record: the line, the settlement's values and posting and its return invoices go
// together or not at all. The state-fund fees are undone before and computed again after it,
// also when it fails.
#include "U_ItemFaturamentoDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QApplication>

using platform::Currency;
using platform::Decimal;
using platform::Id;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The grid's columns, by field.
constexpr const char *kTipo = "descricao_tipo";
constexpr const char *kEspecie = "id_especie_gado";
constexpr const char *kDescricao = "descricao_especie";
constexpr const char *kUnidade = "descricao_unidade_medida";
constexpr const char *kQuantidade = "quantidade";
constexpr const char *kUnitario = "valor_unitario";
constexpr const char *kTotal = "valor_total";

// A closed query counts as not being edited, so callers may post or cancel on a true result
// without testing that it is open. Edit and Insert count alike.
bool emEdicao(const Query &q)
{
    return q.active() && (q.state() == DatasetState::Edit || q.state() == DatasetState::Insert);
}

// A null column gives false, so the grid's selected column can be passed without a test. Case is
// ignored because the constants above are in lower case while the code below names the fields in
// upper case.
bool coluna(const platform::controls::DBGridColumn *c, const char *campo)
{
    return c && c->fieldName.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0;
}

void atencao(const QString &texto)
{
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
}

// An empty text shows nothing: the refusal still stops the action in the caller, but without a
// box.
void mostra(const linhas_devolucao::Recusa &r)
{
    if (r.texto.isEmpty())
        return;
    switch (r.caixa) {
    case linhas_devolucao::Recusa::Caixa::Atencao: atencao(r.texto); break;
    case linhas_devolucao::Recusa::Caixa::Erro:
        ui::messageBox(r.texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONERROR);
        break;
    case linhas_devolucao::Recusa::Caixa::Informacao:
        ui::messageDlg(r.texto, ui::MsgType::Information, ui::mbOK);
        break;
    }
}

// Null reads as zero, so an empty cell and a typed 0 are treated the same in the products and in
// the tests for a complete line.
Decimal decimal(const platform::db::Field &f)
{
    return f.isNull() ? Decimal() : f.asDecimal();
}

// A refusal met under the settlement's lock: the action rolls back, then the window shows it.
class RecusaNaGravacao : public platform::Exception {
public:
    // The base class is initialised before the member, so the text is taken from `r` before `r` is
    // moved into `recusa`. Swapping the two roles would pass on an emptied text.
    explicit RecusaNaGravacao(linhas_devolucao::Recusa r) : platform::Exception(r.texto), recusa(std::move(r)) {}
    // The whole refusal travels with the exception, not just its text, because mostra picks the
    // kind of box from it.
    linhas_devolucao::Recusa recusa;
};

} // namespace

// Inactive species are left out of the search, but a code typed straight into the cell does not
// pass through this list. DBGrid5ColExit therefore tests the species again.
QString TF_ItemFaturamentoDetalhe::SqlPesquisaEspecieDevolucao()
{
    return QStringLiteral("SELECT /*PRG# 3331*/ id_especie_gado AS \"Código\", descricao AS \"Espécie\"\n"
                          "  FROM zorva_pec.especie_gado\n"
                          " WHERE ativo = 1");
}

ZORVA_SQL_UNIT({"SqlPesquisaEspecieDevolucao", &TF_ItemFaturamentoDetalhe::SqlPesquisaEspecieDevolucao});

// Connects the dataset and grid events to the handlers below. Posting works in two steps:
// BeforePost can still refuse the line by throwing Abort, and AfterPost then stores it in the
// database. An error in the second step finds the line already posted in the dataset, which is why
// the failure paths there read the list again. DesligaDevolucoes takes the hooks off, so a dataset
// event added here needs its line there too.
void TF_ItemFaturamentoDetalhe::LigaDevolucoes()
{
    Q_Devolucao->afterOpen = [this](Dataset &d) { Q_DevolucaoAfterOpen(d); };
    Q_Devolucao->afterScroll = [this](Dataset &) { HabilitaDevolucaoFinanceira(); };
    Q_Devolucao->afterInsert = [this](Dataset &d) { Q_DevolucaoAfterInsert(d); };
    Q_Devolucao->beforePost = [this](Dataset &d) { Q_DevolucaoBeforePost(d); };
    Q_Devolucao->afterPost = [this](Dataset &d) { Q_DevolucaoAfterPost(d); };
    // The grid: a new line is typed in it; the type from its pick list, the species with its
    // lookup (the button or F3); the unit and the total are shown.
    DBGrid5->setReadOnly(false);
    // The grid may not add or remove lines by itself: that would go round the checks that
    // SpeedButton13Click and SpeedButton14Click make first.
    DBGrid5->allowInsert = false;
    DBGrid5->allowDelete = false;
    DBGrid5->cellNavigation = platform::controls::CellNavigation::WithinRow;
    if (auto *c = DBGrid5->columnByField(QString::fromLatin1(kTipo))) {
        c->editor = platform::controls::ColumnEditor::Lookup;
        c->lookupSource = DS_TipoDevolucao;
        // Key and list field are the same, so the cell holds the description itself and not a
        // code. LetraTipo turns that text into the letter kept in TIPO.
        c->lookupKeyField = QStringLiteral("DESCRICAO");
        c->lookupListField = QStringLiteral("DESCRICAO");
    }
    if (auto *c = DBGrid5->columnByField(QString::fromLatin1(kEspecie))) {
        c->editor = platform::controls::ColumnEditor::Button;
        c->onButtonClick = [this](platform::controls::DBGridColumn &) { PesquisaEspecieDevolucao(); };
    }
    for (const char *f : {kQuantidade, kUnitario, kTotal})
        if (auto *c = DBGrid5->columnByField(QString::fromLatin1(f))) {
            c->editor = platform::controls::ColumnEditor::Numeric;
            // These comparisons are between pointers, not texts. They work because the loop runs
            // over the very same constants; a literal written in the list would not be matched
            // reliably. Heads are whole numbers, the unit value takes six decimals and the total
            // two.
            c->decimals = f == kQuantidade ? 0 : (f == kUnitario ? 6 : 2);
        }
    ColunasDevolucao(false);
    // The first argument is the column being left, and it is null when there was none. The handler
    // runs guarded because it throws Abort to refuse a value.
    DBGrid5->onFocusedColumnChanged = [this](platform::controls::DBGridColumn *anterior,
                                             platform::controls::DBGridColumn *) {
        if (anterior)
            ui::guarded([&] { DBGrid5ColExit(anterior); });
    };
    DBGrid5->onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && coluna(DBGrid5->selectedColumn(), kEspecie)) {
            key = 0;
            ui::guarded([this] { PesquisaEspecieDevolucao(); });
        }
    };
    // Title clicks are ignored while a line is being typed, so CliqueTitulo does not run in the
    // middle of an edit.
    DBGrid5->onTitleClick = [this](platform::controls::DBGridColumn *c) {
        if (!emEdicao(*Q_Devolucao))
            CliqueTitulo(c);
    };
    // Leaving the grid posts the line being typed (a cell editor of its own is not leaving it).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *depois) {
        // Leaving means that the old widget was the grid or inside it and the new one is not. A
        // null new widget, which Qt reports when the application loses the focus, counts as
        // leaving as well.
        if (antes && (antes == DBGrid5 || DBGrid5->isAncestorOf(antes)) &&
            !(depois && (depois == DBGrid5 || DBGrid5->isAncestorOf(depois))))
            // after the cell editor that lost the focus wrote its value
            QMetaObject::invokeMethod(
                this, [this] { ui::guarded([this] { DBGrid5Exit(); }); }, Qt::QueuedConnection);
    });
}

// Counterpart of LigaDevolucoes. The handlers capture `this`, and qApp lives longer than the
// window. The null slot in the disconnect is a wildcard: it removes every focusChanged connection
// from qApp to this object, including any added elsewhere.
void TF_ItemFaturamentoDetalhe::DesligaDevolucoes()
{
    Q_Devolucao->afterOpen = nullptr;
    Q_Devolucao->afterScroll = nullptr;
    Q_Devolucao->afterInsert = nullptr;
    Q_Devolucao->beforePost = nullptr;
    Q_Devolucao->afterPost = nullptr;
    DBGrid5->onFocusedColumnChanged = nullptr;
    DBGrid5->onKeyDown = nullptr;
    DBGrid5->onTitleClick = nullptr;
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TF_ItemFaturamentoDetalhe::AbreDevolucoes()
{
    // Changes still held in the dataset are dropped before the list is read again. The failure
    // paths of Q_DevolucaoAfterPost rely on this to get rid of a line that was posted in the
    // dataset but not stored.
    Q_Devolucao->cancelUpdates();
    reabre(*Q_Devolucao, [this](Query &q) { q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto()); });
}

void TF_ItemFaturamentoDetalhe::Q_DevolucaoAfterOpen(Dataset &DataSet)
{
    // This changes the text shown, not the value: a unit value of 12.345678 is formatted with two
    // decimals while the field keeps all six. The products below use the field.
    for (const char *f : {"VALOR_UNITARIO", "VALOR_TOTAL"})
        DataSet.fieldByName(QString::fromLatin1(f)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    HabilitaDevolucaoFinanceira();
}

// Runs after the list is opened and on each move in it, so the box follows the first line stored
// and the last one deleted. A closed query counts as having no lines and leaves the box open.
void TF_ItemFaturamentoDetalhe::HabilitaDevolucaoFinanceira()
{
    // The choice changes only while the settlement has no line.
    const bool comLinhas = Q_Devolucao->active() && !Q_Devolucao->isEmpty();
    // grey as a closed box is
    cmbDevolucaoFinanceiraDefault->setReadOnly(comLinhas);
    cmbDevolucaoFinanceiraDefault->setEnabled(!comLinhas);
}

// Switches the grid between the two kinds of line. With `valor` true the species, quantity and
// unit value are locked and the total is typed; with false it is the other way round and the total
// is calculated.
void TF_ItemFaturamentoDetalhe::ColunasDevolucao(bool valor)
{
    const auto somenteLeitura = [this](const char *f, bool on) {
        if (auto *c = DBGrid5->columnByField(QString::fromLatin1(f))) {
            c->readOnly = on;
            c->focusable = !on;
        }
    };
    somenteLeitura(kEspecie, valor);
    somenteLeitura(kQuantidade, valor);
    somenteLeitura(kUnitario, valor);
    // The description stays focusable in both kinds of line, since DBGrid5ColExit moves the
    // selection to it once a species has been accepted.
    somenteLeitura(kDescricao, false);
    somenteLeitura(kUnidade, true);
    somenteLeitura(kTotal, !valor);
    DBGrid5->columnsChanged();
}

// Built afresh on each call, so the check before the post and the storing after it both take the
// invoice number and series as they stand in the edits at that moment.
linhas_devolucao::Contexto TF_ItemFaturamentoDetalhe::ContextoDevolucao() const
{
    linhas_devolucao::Contexto c;
    c.codigoEmpresa = Acerto->codigoEmpresa;
    c.idOrdemCompra = Acerto->idOrdemCompra;
    c.notas.dataEmissao = Acerto->postagem.dataEmissao;
    c.notas.dataEntrada = Acerto->postagem.dataEntrada;
    // the producer invoice of the group "NF PJ / NFe"
    c.notas.numeroNotaProdutor = Edit1->text().trimmed();
    c.notas.serieNotaProdutor = Edit3->text().trimmed();
    c.postagem = EntradaPostagem();
    return c;
}

// A copy of the current line that no longer depends on the dataset, so it outlives the reopening
// of the list. Empty cells become zero. `tipo` holds the description, such as "Unidade", and not
// the letter of TIPO. The settlement's id comes from the window, not from the line.
linhas_devolucao::Linha TF_ItemFaturamentoDetalhe::LinhaDevolucao() const
{
    const auto f = [this](const char *nome) -> platform::db::Field & {
        return Q_Devolucao->fieldByName(QString::fromLatin1(nome));
    };
    linhas_devolucao::Linha l;
    l.id = f("ID_ACERTO_DEVOLUCAO").asId();
    l.idAcerto = id_acerto();
    l.tipo = f("DESCRICAO_TIPO").asString();
    l.especie = f("ID_ESPECIE_GADO").isNull() ? 0 : f("ID_ESPECIE_GADO").asId();
    l.quantidade = decimal(f("QUANTIDADE"));
    l.valorUnitario = decimal(f("VALOR_UNITARIO"));
    l.valorTotal = f("VALOR_TOTAL").isNull() ? Currency() : f("VALOR_TOTAL").asCurrency();
    return l;
}

// DBGrid5ColExit also calls this directly after storing a complete line, so the button's enabled
// state is tested here; a direct call would not be stopped by a grey button. A pending line is
// posted through its whole store action first, and an Abort raised there leaves this method before
// a second line is begun.
void TF_ItemFaturamentoDetalhe::SpeedButton13Click(QObject *)
{
    if (!SpeedButton13->isEnabled() || VerificaAcertoEncerrado())
        return;
    if (Acerto->TituloBaixadoAcerto && Acerto->TituloBaixadoAcerto(id_acerto()))
        return;
    if (!Q_AcertoNotaFiscal->active() || Q_AcertoNotaFiscal->isEmpty()) {
        ui::messageDlg(QStringLiteral("Necessário informar a nota fiscal do produtor antes de informar a devolução !"),
                       ui::MsgType::Error, ui::mbOK);
        return;
    }
    PageControl1->setCurrentWidget(TS_Devolucoes);
    // A line being typed is stored first.
    if (emEdicao(*Q_Devolucao))
        Q_Devolucao->post();
    // Before the line is inserted: the return settings, the rancher as a customer, the lots.
    if (const auto recusa =
            linhas_devolucao::VerificaInclusao(BaseDados(), Acerto->codigoEmpresa, Acerto->idOrdemCompra)) {
        mostra(*recusa);
        return;
    }
    // The lots are read again so that the test for an empty list works on the current ones.
    AtivaQuery();
    if (Q_LotesAbatidos->isEmpty()) {
        atencao(QStringLiteral("Operação não Permitida!\rPara Prosseguir Inclua os Lotes neste Acerto."));
        return;
    }
    if (!Q_Devolucao->active())
        AbreDevolucoes();
    Q_Devolucao->append();
    DBGrid5->setFocus(Qt::OtherFocusReason);
    DBGrid5->setSelectedIndex(0);
}

void TF_ItemFaturamentoDetalhe::Q_DevolucaoAfterInsert(Dataset &DataSet)
{
    // The key is set as soon as the line is inserted, because LinhaDevolucao reads it for storing
    // and Q_DevolucaoAfterPost uses it to find the line again.
    DataSet.fieldByName(QStringLiteral("ID_ACERTO_DEVOLUCAO"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO_DEVOLUCAO")));
    DataSet.fieldByName(QStringLiteral("ID_ACERTO")).setAsInteger(id_acerto());
    // A new line counts heads until the clerk chooses "Valor".
    DataSet.fieldByName(QStringLiteral("DESCRICAO_TIPO")).setValue(QStringLiteral("Unidade"));
    // TIPO is set together with the description because values set by code do not pass through
    // DBGrid5ColExit, which keeps the two in step when the clerk changes the type.
    DataSet.fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("C"));
    const QString unidade = linhas_devolucao::DescricaoUnidade(BaseDados(), Acerto->codigoEmpresa);
    if (!unidade.isEmpty())
        DataSet.fieldByName(QStringLiteral("DESCRICAO_UNIDADE_MEDIDA")).setValue(unidade);
    // The line before may have been of type "Valor" and have left its columns locked.
    ColunasDevolucao(false);
}

// Reacts to the column just left: the type sets up the columns and the total, the quantity and
// unit value give the total, and the species is looked up. Outside an edit it does nothing, so
// moving through stored lines changes nothing. It throws Abort to refuse a value, which also ends
// PesquisaEspecieDevolucao when that is the caller.
void TF_ItemFaturamentoDetalhe::DBGrid5ColExit(platform::controls::DBGridColumn *Column)
{
    if (!emEdicao(*Q_Devolucao) || !Column)
        return;
    const auto f = [this](const char *nome) -> platform::db::Field & {
        return Q_Devolucao->fieldByName(QString::fromLatin1(nome));
    };
    const bool pj = campo("ACERTO_PESSOA_JURIDICA").asInteger() == 1;
    const bool valor = linhas_devolucao::LetraTipo(f("DESCRICAO_TIPO").asString()) == QLatin1String("V");
    if (coluna(Column, kTipo)) {
        if (valor && !pj) {
            atencao(
                QStringLiteral("Atenção! Devolução do Tipo \"Valor\" só é permitida para Acerto de Pessoa Jurídica!"));
            DBGrid5->setSelectedIndex(0);
            throw platform::Abort();
        }
        ColunasDevolucao(valor);
        f("TIPO").setValue(linhas_devolucao::LetraTipo(f("DESCRICAO_TIPO").asString()));
        if (valor) {
            // A return by value starts from the amount proposed for the settlement, which the
            // clerk may change because the total is open in this kind of line. With nothing to
            // return, the whole line is cancelled rather than left with a zero total.
            const linhas_devolucao::Valores v = linhas_devolucao::LeValores(BaseDados(), id_acerto());
            if (v.semValor()) {
                atencao(QStringLiteral("Atenção! Não existe valor para ser devolvido!"));
                Q_Devolucao->cancel();
                throw platform::Abort();
            }
            f("VALOR_TOTAL").setAsCurrency(v.proposto());
        }
        return;
    }
    if (!valor && (coluna(Column, kQuantidade) || coluna(Column, kUnitario))) {
        const Decimal quantidade = decimal(f("QUANTIDADE")), unitario = decimal(f("VALOR_UNITARIO"));
        // Rounded to cents with halves going away from zero: 3 heads at 10.115 make 30.345, stored
        // as 30.35. While one factor is still empty the total is 0.
        f("VALOR_TOTAL").setAsDecimal((quantidade * unitario).rounded(2, platform::Rounding::HalfAwayFromZero));
        // A complete line is stored and the next one begins.
        if (coluna(Column, kUnitario) && !f("ID_ESPECIE_GADO").isNull() && f("ID_ESPECIE_GADO").asId() != 0 &&
            quantidade != Decimal() && unitario != Decimal()) {
            // Posting runs BeforePost and AfterPost in full, including the database work. If it
            // throws, the next line is not begun.
            Q_Devolucao->post();
            SpeedButton13Click(SpeedButton13);
        }
        return;
    }
    if (coluna(Column, kEspecie) && !f("ID_ESPECIE_GADO").isNull() && f("ID_ESPECIE_GADO").asId() != 0) {
        const auto especie = linhas_devolucao::LeEspecie(BaseDados(), f("ID_ESPECIE_GADO").asId());
        if (!especie) {
            atencao(QStringLiteral("Espécie não Cadastrada!"));
            throw platform::Abort();
        }
        // Needed for a code typed by hand, since the search list offers active species alone.
        if (!especie->ativa) {
            ui::messageDlg(QStringLiteral("Atenção! Esta espécie ") + especie->descricao +
                               QStringLiteral(" está inativado no sistema!"),
                           ui::MsgType::Information, ui::mbOK);
            f("DESCRICAO_ESPECIE").clear();
            throw platform::Abort();
        }
        f("DESCRICAO_ESPECIE").setValue(especie->descricao);
        DBGrid5->setSelectedIndex(DBGrid5->visibleIndexOf(QString::fromLatin1(kDescricao)));
    }
}

void TF_ItemFaturamentoDetalhe::PesquisaEspecieDevolucao()
{
    // The F3 key and the cell button both end here, so the edit state and the column are tested
    // once for the two.
    if (!emEdicao(*Q_Devolucao) || !coluna(DBGrid5->selectedColumn(), kEspecie))
        return;
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaEspecieDevolucao(), 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    Q_Devolucao->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(v);
    // Setting the field by code does not leave the column, so the check is called by hand to
    // validate the species and fill in its description. An Abort there skips the move to the
    // quantity.
    DBGrid5ColExit(DBGrid5->columnByField(QString::fromLatin1(kEspecie)));
    DBGrid5->setSelectedIndex(DBGrid5->visibleIndexOf(QString::fromLatin1(kQuantidade)));
}

// This call arrives through the event queue, after the focus has changed. The line may have been
// posted or cancelled in the meantime, so the state is tested now.
void TF_ItemFaturamentoDetalhe::DBGrid5Exit()
{
    if (emEdicao(*Q_Devolucao))
        Q_Devolucao->post();
}

// Last point at which a line can be refused before it is posted. Both kinds of refusal end in
// Abort: one cancels the line, the other (Mantem) keeps it in edit to be corrected, going back to
// the first column when the refusal asks for it.
void TF_ItemFaturamentoDetalhe::Q_DevolucaoBeforePost(Dataset &DataSet)
{
    linhas_devolucao::Linha l = LinhaDevolucao();
    if (const auto recusa = linhas_devolucao::VerificaGravacao(BaseDados(), l, ContextoDevolucao(),
                                                               campo("DEVOLUCAO_FINANCEIRA").asString())) {
        mostra(*recusa);
        if (recusa->linha != linhas_devolucao::Recusa::Linha::Mantem)
            DataSet.cancel();
        else if (recusa->primeiraColuna)
            DBGrid5->setSelectedIndex(0);
        throw platform::Abort();
    }
    // The line as it is stored.
    DataSet.fieldByName(QStringLiteral("TIPO")).setValue(l.tipo);
    DataSet.fieldByName(QStringLiteral("QUANTIDADE")).setAsDecimal(l.quantidade);
    DataSet.fieldByName(QStringLiteral("VALOR_UNITARIO")).setAsDecimal(l.valorUnitario);
    DataSet.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsCurrency(l.valorTotal);
}

void TF_ItemFaturamentoDetalhe::RecalculaTaxas()
{
    // One guard covers the three routines, so an exception in the first skips the other two.
    // Because it is caught here, the caller can finish its own clean-up or throw its earlier error
    // again.
    ui::guarded([this] {
        CalculaFundepec();
        CalculaFundeinfra();
        CalculaFundesa();
    });
}

// Stores the posted line. Each of the four ways out (stored, refused, failed, posting refused)
// puts back gerando_acerto and situacao_acerto, reads the list again and recalculates the fees; a
// new way out has to do the same.
void TF_ItemFaturamentoDetalhe::Q_DevolucaoAfterPost(Dataset &)
{
    // Copied first, because the list is read again further down while the id is still needed to
    // return to this line.
    const linhas_devolucao::Linha l = LinhaDevolucao();
    vValorDevolucao = l.valorTotal;
    // The fee routines read the settlement again: the choice of the box is kept.
    const QVariant financeiro = campo("DEVOLUCAO_FINANCEIRA").value();
    const QString situacao = situacao_acerto;
    const QVariant linhaPagto = linhaPagamento();
    linhas_devolucao::Resultado r;
    bool gravou = false;
    try {
        // The fees are undone before GravaComAcao opens its transaction, so its rollback does not
        // put them back. That is why RecalculaTaxas follows on the failure paths too.
        DesfazFundepec();
        DesfazFundesa();
        DesfazFundeinfra();
        // The fee routines may leave the record in browse, and the field below can be set only in
        // an edit.
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
        campo("DEVOLUCAO_FINANCEIRA").setValue(financeiro);
        situacao_acerto = QStringLiteral("A");
        gerando_acerto = 1;
        // The record, the line, the settlement's values and posting and its return invoices.
        GravaComAcao([&] {
            auto x = linhas_devolucao::Grava(BaseDados(), l, ContextoDevolucao());
            // Grava returns a refusal as a value. It is turned into an exception so that
            // GravaComAcao rolls back what was already written instead of committing it.
            if (auto *recusa = std::get_if<linhas_devolucao::Recusa>(&x))
                throw RecusaNaGravacao(*recusa);
            r = std::get<linhas_devolucao::Resultado>(x);
            // Set last, so it stays false when GravaComAcao returns without having run this
            // action. That case is handled after the catch blocks.
            gravou = true;
        });
    } catch (const RecusaNaGravacao &e) {
        gerando_acerto = 0;
        situacao_acerto = situacao;
        AbreDevolucoes();
        AtualizaAcerto();
        RecalculaTaxas();
        // Shown last, when the window already displays the state after the rollback.
        mostra(e.recusa);
        return;
    } catch (...) {
        // Nothing of the action stays: the list, the settlement and its fees as they were.
        gerando_acerto = 0;
        situacao_acerto = situacao;
        AbreDevolucoes();
        // Guarded so that a second error while reading the settlement does not take the place of
        // the one thrown again below.
        ui::guarded([this] { AtualizaAcerto(); });
        RecalculaTaxas();
        throw;
    }
    if (!gravou) {
        // the posting refused (its message was shown) and rolled back
        gerando_acerto = 0;
        situacao_acerto = situacao;
        AbreDevolucoes();
        RecalculaTaxas();
        return;
    }
    // Grava has already written the line, so the dataset's held change is marked as done and not
    // sent again.
    Q_Devolucao->commitUpdates();
    // Runs while gerando_acerto is still 1, with the payment line remembered from before the save;
    // SpeedButton14Click keeps the same order.
    AposPostagem(r.postagem, linhaPagto);
    gerando_acerto = 0;
    situacao_acerto = situacao;
    RecalculaTaxas();
    AbreDevolucoes();
    // Reading the list again loses the position, so the stored line is found by its key.
    Q_Devolucao->locate(QStringLiteral("ID_ACERTO_DEVOLUCAO"), l.id);
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    AbreFormaPagamento();
    if (Acerto->AtualizaNotas)
        Acerto->AtualizaNotas();
}

// Deletes the current line in the database through Exclui and not through the dataset, so none of
// the post events run. The list catches up when it is read again at the end.
void TF_ItemFaturamentoDetalhe::SpeedButton14Click(QObject *)
{
    if (!SpeedButton14->isEnabled() || VerificaAcertoEncerrado())
        return;
    if (Acerto->TituloBaixadoAcerto && Acerto->TituloBaixadoAcerto(id_acerto()))
        return;
    // Typing in progress is dropped, not posted: posting would run the whole store action just
    // before a deletion.
    if (emEdicao(*Q_Devolucao))
        Q_Devolucao->cancel();
    if (!Q_Devolucao->active() || Q_Devolucao->isEmpty())
        return;
    // Before the line is deleted: the return invoices printed, cancelled or denied.
    if (const auto recusa = linhas_devolucao::VerificaExclusao(BaseDados(), id_acerto())) {
        mostra(*recusa);
        return;
    }
    // Key and value are read before the fees and the save, which may read the data again and move
    // the position.
    const Id linha = Q_Devolucao->fieldByName(QStringLiteral("ID_ACERTO_DEVOLUCAO")).asId();
    vValorDevolucao = Q_Devolucao->fieldByName(QStringLiteral("VALOR_TOTAL")).asCurrency();
    const QString situacao = situacao_acerto;
    const QVariant linhaPagto = linhaPagamento();
    linhas_devolucao::Resultado r;
    bool excluiu = false;
    std::optional<linhas_devolucao::Recusa> recusa;
    try {
        DesfazFundepec();
        DesfazFundesa();
        DesfazFundeinfra();
        situacao_acerto = QStringLiteral("A");
        gerando_acerto = 1;
        if (MainTable->state() == DatasetState::Browse)
            MainTable->edit();
        GravaComAcao([&] {
            auto x = linhas_devolucao::Exclui(BaseDados(), linha, ContextoDevolucao());
            if (auto *y = std::get_if<linhas_devolucao::Recusa>(&x))
                throw RecusaNaGravacao(*y);
            r = std::get<linhas_devolucao::Resultado>(x);
            excluiu = true;
        });
    } catch (const RecusaNaGravacao &e) {
        // The refusal is kept for later so that it shares the clean-up below with the successful
        // path; its message comes after the lists have been read again.
        recusa = e.recusa;
    } catch (...) {
        // The failure is shown; nothing of the deletion stays.
        gerando_acerto = 0;
        situacao_acerto = situacao;
        AbreDevolucoes();
        ui::guarded([this] { AtualizaAcerto(); });
        RecalculaTaxas();
        AbreFormaPagamento();
        throw;
    }
    // Without a deletion, whether refused by Exclui or stopped earlier in the save, there is no
    // posting result to follow up; the restoring and rereading below still run.
    if (excluiu)
        AposPostagem(r.postagem, linhaPagto);
    gerando_acerto = 0;
    situacao_acerto = situacao;
    RecalculaTaxas();
    AbreDevolucoes();
    Q_OcorrenciaAcerto->close();
    Q_OcorrenciaAcerto->open();
    AbreFormaPagamento();
    if (excluiu && Acerto->AtualizaNotas)
        Acerto->AtualizaNotas();
    if (recusa)
        mostra(*recusa);
}
