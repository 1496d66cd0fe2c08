// "Títulos Liquidados" of "Liquidação de Títulos": the recorded settlements of a period in their
// four forms (titulos_liquidados), the titles of the current one, the change of their accounts
// in the item detail, the cancellation of a whole settlement or of one title of a bank movement,
// and the promissory notes of a conversion.
#include "C_EntryGrid2.h"
#include "TitulosLiquidados.h"
#include "U_PesquisaBase.h"
#include "U_RRelatorioNotaPromissoria.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Format.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QComboBox>
#include <QTabWidget>

using namespace platform::controls;
namespace ui = platform::ui;
namespace tl = titulos_liquidados;
using tl::Forma;

namespace {

// The settlement types of the kinds the settlement knows, with RECEBER = 1 and permitted to the
// user, and "<Todos>".
constexpr platform::TextConstant kQ_Tipo_Baixa = uR"SQL(SELECT 0 AS codigo_tipo_baixa, '<Todos>' AS nome
UNION ALL
SELECT tb.codigo_tipo_baixa, tb.descricao || ' - ' || tb.codigo_tipo_baixa
  FROM zorva_fin.tipo_baixa tb
 WHERE tb.tipo IN ('C', 'B', 'N', 'D', 'F', 'V')
   AND tb.receber = 1
   AND zorva_fin.pkg_tipo_baixa__permissao_usuario(tb.codigo_tipo_baixa) = 1
 ORDER BY 1)SQL";

ZORVA_SQL_UNIT({"kQ_Tipo_Baixa", kQ_Tipo_Baixa});

QString moedaLista()
{
    return QStringLiteral("##,###,##0.00");
}

// The column of the settled list that holds the key of a settlement of the form.
QLatin1String colunaChave(Forma f)
{
    // A direct settlement and a conversion share one key column. Forma::Nenhuma would get it too,
    // so callers rule that form out first.
    switch (f) {
    case Forma::Movimento: return QLatin1String("MOVIMENTO_BANCARIO");
    case Forma::Cheque: return QLatin1String("CHEQUE_PRE");
    default: return QLatin1String("SEQUENCIAL_RECEBIMENTO_FATURA");
    }
}

} // namespace

// Creates the queries, data sources and update objects of the settled list, with the form as their
// parent, and ties them together: each move in Q_Baixa leads to Q_BaixaAfterScroll, which reloads
// the titles. Nothing is opened here; the controls are wired in LigaLiquidados.
void TF_Recebimento_Titulo::MontaLiquidados()
{
    using platform::db::DataSource;
    using platform::db::Query;
    auto consulta = [this](Query *&q, const char *nome, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
    };
    auto fonte = [this](DataSource *&d, const char *nome, Query *q) {
        d = new DataSource(this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDataSet(q);
    };
    consulta(Q_Baixa, "Q_Baixa", tl::SqlBaixa());
    consulta(Q_Tipo_Baixa, "Q_Tipo_Baixa", kQ_Tipo_Baixa);
    // One titles query for each form of settlement. They bring the same columns to the grid but
    // find their titles by different keys; TitulosDaForma picks the one that fits the current row.
    consulta(Q_Recebimento_Fatura, "Q_Recebimento_Fatura", tl::SqlTitulos(Forma::Direta));
    consulta(Q_Recebimento, "Q_Recebimento", tl::SqlTitulos(Forma::Movimento));
    consulta(Q_Recebimento_Titulo_Cheque, "Q_Recebimento_Titulo_Cheque", tl::SqlTitulos(Forma::Cheque));
    consulta(Q_Recebimento_Conversao, "Q_Recebimento_Conversao", tl::SqlTitulos(Forma::Conversao));
    fonte(DS_Baixa, "DS_Baixa", Q_Baixa);
    fonte(DS_Tipo_Baixa, "DS_Tipo_Baixa", Q_Tipo_Baixa);
    // Only a starting point: AbreTitulosBaixa points this source to the query of the current form.
    fonte(DS_Titulos_Baixa, "DS_Titulos_Baixa", Q_Recebimento_Fatura);
    // An update object for each form whose accounts can be changed, holding just the statement
    // that modifies a row. The conversion has none, which is why b_modificaClick turns it away.
    auto atualizacao = [this](platform::db::UpdateSQL *&u, const char *nome, Forma f) {
        u = new platform::db::UpdateSQL(this);
        u->setObjectName(QString::fromLatin1(nome));
        u->modifySql = QStringList{tl::SqlContasGravadas(f)};
    };
    atualizacao(Upd_Recebimento_Titulo4, "Upd_Recebimento_Titulo4", Forma::Direta);
    atualizacao(Upd_Recebimento_Titulo2, "Upd_Recebimento_Titulo2", Forma::Movimento);
    atualizacao(Upd_Recebimento_Titulo3, "Upd_Recebimento_Titulo3", Forma::Cheque);
    // Set in afterOpen, so the formats are applied again each time the list is run.
    Q_Baixa->afterOpen = [this](platform::db::Dataset &d) {
        d.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(moedaLista());
        d.fieldByName(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
    Q_Baixa->afterScroll = [this](platform::db::Dataset &) { Q_BaixaAfterScroll(); };
    // The four title lists carry the same four amount columns, so one formatter does for all of
    // them; a list that lacked one of these columns would need its own.
    for (Query *q : {Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Conversao})
        q->afterOpen = [](platform::db::Dataset &d) {
            for (const char *c : {"VALOR_BRUTO", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
                d.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral(",0.00"));
        };
}

void TF_Recebimento_Titulo::LigaLiquidados()
{
    DBGrid1->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80);
    DBGrid1->addColumn(QStringLiteral("CODIGO_TIPO_BAIXA"), QStringLiteral("Tipo"), 45);
    DBGrid1->addColumn(QStringLiteral("ESPECIE"), QStringLiteral("Esp."), 55);
    DBGrid1->addColumn(QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 120);
    DBGrid1->addColumn(QStringLiteral("DESCRICAO_HISTORICO"), QStringLiteral("Histórico"), 330);
    DBGrid1->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110);
    DBGrid2->addColumn(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Espécie"), 55);
    DBGrid2->addColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Título"), 100);
    DBGrid2->addColumn(QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Cliente"), 60);
    DBGrid2->addColumn(QStringLiteral("SACADO"), QStringLiteral("Sacado"), 290);
    DBGrid2->addColumn(QStringLiteral("VALOR_BRUTO"), QStringLiteral("Bruto"), 95);
    DBGrid2->addColumn(QStringLiteral("ACRESCIMOS"), QStringLiteral("Acrésc."), 80);
    DBGrid2->addColumn(QStringLiteral("DESCONTOS"), QStringLiteral("Desc."), 80);
    DBGrid2->addColumn(QStringLiteral("VALOR_LIQUIDO"), QStringLiteral("Líquido"), 95);
    Label_Quantidade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_ValorTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Off until a settlement is current; from then on Q_BaixaAfterScroll decides for each row.
    for (QWidget *w : std::initializer_list<QWidget *>{b_cancelar, SpeedButton2, b_modifica})
        w->setEnabled(false);
    B_Imprime->setVisible(false);
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    b_cancelar->onClick = [this](QObject *s) { b_cancelarClick(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    b_modifica->onClick = [this](QObject *s) { b_modificaClick(s); };
    B_Imprime->onClick = [this](QObject *s) { B_ImprimeClick(s); };
    // The double click goes through the button, so it changes nothing where the button is disabled
    // or hidden, as on a conversion.
    DBGrid2->onDblClick = [this](QObject *) {
        if (b_modifica->isEnabled() && b_modifica->isVisible())
            b_modifica->performClick();
    };
    DBGrid1->onTitleClick = [](DBGridColumn *c) { OrdenaPorColuna(c); };
    DBGrid2->onTitleClick = [](DBGridColumn *c) { OrdenaPorColuna(c); };
    AoPressionarTecla(TabSheet2, [this](int &key) {
        // F9 on this tab runs the list as its button does; the key is zeroed so that it counts as
        // used.
        if (key == Qt::Key_F9 && SpeedButton1->isVisible()) {
            key = 0;
            SpeedButton1->performClick();
        }
    });
}

// The tab shown: the pending period proposed, the type list opened once, the list run once.
void TF_Recebimento_Titulo::AtivaLiquidados()
{
    // The type list opens once, on "<Todos>".
    if (!Q_Tipo_Baixa->active()) {
        Q_Tipo_Baixa->open();
        DBLookupComboBox2->setListSource(DS_Tipo_Baixa);
        DBLookupComboBox2->setKeyField(QStringLiteral("CODIGO_TIPO_BAIXA"));
        DBLookupComboBox2->setListField(QStringLiteral("NOME"));
        DBLookupComboBox2->reloadList();
        DBLookupComboBox2->setKeyValue(0);
    }
    // Proposes the dates of the pending list only if both dates here are empty and that list is
    // filtered by period; a single date already typed is enough to leave both alone.
    if (RevizuDateTimeEdit1->date().isNull() && RevizuDateTimeEdit2->date().isNull() &&
        ComboBox1->currentIndex() == Periodo) {
        RevizuDateTimeEdit1->setDate(DateEdit1->date());
        RevizuDateTimeEdit2->setDate(DateEdit2->date());
    }
    // Runs the list by itself only once and only with both dates present. Coming back to the tab
    // later shows the list as it was until the clerk runs it again.
    if (!m_baixaAberta && !RevizuDateTimeEdit1->date().isNull() && !RevizuDateTimeEdit2->date().isNull())
        SpeedButton1Click(SpeedButton1);
}

// Runs the settled list with the filters on screen, shows its totals and returns to the settlement
// that was current. The cancellations also call it to refresh the list, so it must not depend on
// its sender.
void TF_Recebimento_Titulo::SpeedButton1Click(QObject *)
{
    // Species and document are read before close(), after which the row is gone. Both are needed,
    // as they are the pair the locate below searches by.
    const bool havia = Q_Baixa->active() && !Q_Baixa->isEmpty();
    const QVariantList antes = havia ? QVariantList{Q_Baixa->fieldByName(QStringLiteral("ESPECIE")).value(),
                                                    Q_Baixa->fieldByName(QStringLiteral("DOCUMENTO")).value()}
                                     : QVariantList{};
    Q_Baixa->close();
    Q_Baixa->paramByName(QStringLiteral("DATA_INICIAL")).setValue(RevizuDateTimeEdit1->date());
    Q_Baixa->paramByName(QStringLiteral("DATA_FINAL")).setValue(RevizuDateTimeEdit2->date());
    Q_Baixa->paramByName(QStringLiteral("EMPRESA")).setValue(DBLookupComboBox3->keyValue().toInt());
    Q_Baixa->paramByName(QStringLiteral("LOCAL")).setValue(EmpresaDaLiquidacao());
    Q_Baixa->paramByName(QStringLiteral("TIPO_BAIXA"))
        .setValue(DBLookupComboBox2->keyValue().isNull() ? 0 : DBLookupComboBox2->keyValue().toInt());
    Q_Baixa->open();
    // Set only after open() has returned, so if opening throws, the next showing of the tab tries
    // again.
    m_baixaAberta = true;
    // The totals are columns of the rows themselves and can be read from whichever row is current,
    // but only if there is one; an empty list shows "0" and a zero amount.
    const bool linhas = !Q_Baixa->isEmpty();
    Label_Quantidade->setText(linhas ? Q_Baixa->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asString()
                                     : QStringLiteral("0"));
    Label_ValorTotal->setText(
        platform::formatCurrency(moedaLista(), linhas ? Q_Baixa->fieldByName(QStringLiteral("VALOR_TOTAL")).asCurrency()
                                                      : platform::Currency()));
    // Back on the settlement the clerk was on, when it is still listed.
    if (havia)
        Q_Baixa->locate(QStringLiteral("ESPECIE;DOCUMENTO"), antes);
    // Called outright, so that buttons and titles are also brought up to date when the list comes
    // back empty and there is no row to move to.
    Q_BaixaAfterScroll();
}

// Derives the form of the current settlement from which of its four keys are filled, as decided by
// FormaDaLinha. A closed or empty list gives Forma::Nenhuma, so callers need no test of their own
// before asking.
int TF_Recebimento_Titulo::FormaAtual() const
{
    if (!Q_Baixa->active() || Q_Baixa->isEmpty())
        return int(Forma::Nenhuma);
    auto chave = [this](const char *c) { return Q_Baixa->fieldByName(QLatin1String(c)).asId(); };
    return int(tl::FormaDaLinha(chave("TITULO"), chave("MOVIMENTO_BANCARIO"), chave("CHEQUE_PRE"),
                                chave("SEQUENCIAL_RECEBIMENTO_FATURA")));
}

// The titles query of a form, or null for Forma::Nenhuma; the callers test for that.
platform::db::Query *TF_Recebimento_Titulo::TitulosDaForma(int forma) const
{
    switch (Forma(forma)) {
    case Forma::Direta: return Q_Recebimento_Fatura;
    case Forma::Movimento: return Q_Recebimento;
    case Forma::Cheque: return Q_Recebimento_Titulo_Cheque;
    case Forma::Conversao: return Q_Recebimento_Conversao;
    case Forma::Nenhuma: break;
    }
    return nullptr;
}

// Loads the titles of the current settlement and keeps just the query of its form open, so that
// titles of a settlement left behind do not remain loaded.
void TF_Recebimento_Titulo::AbreTitulosBaixa()
{
    const Forma f = Forma(FormaAtual());
    platform::db::Query *lista = TitulosDaForma(int(f));
    for (platform::db::Query *q :
         {Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Conversao})
        if (q != lista)
            q->close();
    // No settlement is current, and all four lists have just been closed.
    if (!lista)
        return;
    // Closed even if it is the same query as before, since the next settlement of the same form
    // brings another key.
    lista->close();
    lista->paramByName(QStringLiteral("CHAVE")).setValue(Q_Baixa->fieldByName(colunaChave(f)).value());
    lista->open();
    // Switched only when the form changes; between two settlements of one form the grid stays on
    // its query.
    if (DS_Titulos_Baixa->dataSet() != lista)
        DS_Titulos_Baixa->setDataSet(lista);
}

// Sets the buttons for the current settlement and loads its titles. On a bank movement without
// permission to cancel, for example, only the change of accounts is enabled; with it, both
// cancellations are as well. A conversion can be cancelled whole and printed, but its accounts
// cannot be changed.
void TF_Recebimento_Titulo::Q_BaixaAfterScroll()
{
    const Forma f = Forma(FormaAtual());
    const bool linhas = f != Forma::Nenhuma;
    const bool cancela = permite_cancelar == 1;
    b_cancelar->setEnabled(linhas && cancela);
    b_modifica->setEnabled(linhas && f != Forma::Conversao);
    SpeedButton2->setEnabled(f == Forma::Movimento && cancela);
    B_Imprime->setVisible(f == Forma::Conversao);
    AbreTitulosBaixa();
}

// Cancels the whole current settlement after a confirmation, then refreshes the lists. The form
// and the key are read anew from the current row, not kept from the last scroll.
void TF_Recebimento_Titulo::b_cancelarClick(QObject *)
{
    const Forma f = Forma(FormaAtual());
    if (f == Forma::Nenhuma)
        return;
    // 1.
    if (ui::messageDlg(QStringLiteral("Deseja Realmente Cancelar a Baixa ?"), ui::MsgType::Confirmation, ui::mbYesNo) !=
        ui::mrYes)
        return;
    // The key column depends on the form, which is known here not to be Forma::Nenhuma.
    const platform::Id chave = Q_Baixa->fieldByName(colunaChave(f)).asId();
    {
        // 2.-4. One transaction (in return mode a step of the caller's, which it commits or not).
        platform::db::Transaction t(BaseDados());
        const tl::Resultado r = tl::Cancela(BaseDados(), f, chave);
        // A refusal comes back as a value of the result: its text is shown and the block is left
        // without commit(), so this cancellation is not committed.
        if (const auto *recusa = std::get_if<tl::Recusa>(&r)) {
            ui::messageDlg(tl::TextoRecusa(*recusa), ui::MsgType::Warning, ui::mbOK);
            return;
        }
        t.commit();
    }
    // 5.
    Reativa_Sql(b_cancelar);
    // Runs after the block, when t has already ended, so the list reads the outcome of the
    // cancellation.
    SpeedButton1Click(b_cancelar);
}

// Takes one title out of a bank movement and leaves the rest of the settlement to
// CancelaTituloMovimento. It needs two keys, the movement from the upper list and the title from
// the lower one, so both must have a current row.
void TF_Recebimento_Titulo::SpeedButton2Click(QObject *)
{
    if (Forma(FormaAtual()) != Forma::Movimento || !Q_Recebimento->active() || Q_Recebimento->isEmpty())
        return;
    const platform::Id movimento = Q_Baixa->fieldByName(QStringLiteral("MOVIMENTO_BANCARIO")).asId();
    const platform::Id titulo = Q_Recebimento->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId();
    {
        platform::db::Transaction t(BaseDados());
        const tl::Resultado r = tl::CancelaTituloMovimento(BaseDados(), movimento, titulo);
        // Handled as in b_cancelarClick: the reason is shown and nothing is committed.
        if (const auto *recusa = std::get_if<tl::Recusa>(&r)) {
            ui::messageDlg(tl::TextoRecusa(*recusa), ui::MsgType::Warning, ui::mbOK);
            return;
        }
        t.commit();
    }
    // The list shows the movement's value as it is now, or no movement.
    SpeedButton1Click(SpeedButton2);
    Reativa_Sql(SpeedButton2);
}

// Opens the recorded row of the current title in the item detail to change its accounts, then
// reloads the titles.
void TF_Recebimento_Titulo::b_modificaClick(QObject *)
{
    const Forma f = Forma(FormaAtual());
    platform::db::Query *lista = TitulosDaForma(int(f));
    // Repeats the conditions of the button and adds that a title is loaded. A conversion must not
    // get past here, since the choice of the update object below would treat it as a cheque.
    if (f == Forma::Nenhuma || f == Forma::Conversao || !lista || !lista->active() || lista->isEmpty())
        return;
    // The work query on the recorded row of the current title, with the update object of its form.
    Q_Recebimento_Titulo->close();
    Q_Recebimento_Titulo->setSql(tl::SqlRecebimentoGravado(f));
    // Has to match the statement set above: both depend on the form, and the update object writes
    // back the row that the statement read.
    Q_Recebimento_Titulo->setUpdateObject(f == Forma::Direta      ? Upd_Recebimento_Titulo4
                                          : f == Forma::Movimento ? Upd_Recebimento_Titulo2
                                                                  : Upd_Recebimento_Titulo3);
    // A bank movement can hold several titles, so its recorded row is found by movement and title
    // together; in the other two forms CHAVE_RECEBIMENTO alone is enough.
    if (f == Forma::Movimento) {
        Q_Recebimento_Titulo->paramByName(QStringLiteral("CHAVE"))
            .setValue(lista->fieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).value());
        Q_Recebimento_Titulo->paramByName(QStringLiteral("TITULO"))
            .setValue(lista->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).value());
    } else
        Q_Recebimento_Titulo->paramByName(QStringLiteral("CHAVE"))
            .setValue(lista->fieldByName(QStringLiteral("CHAVE_RECEBIMENTO")).value());
    Q_Recebimento_Titulo->open();
    // The recorded row may be gone since the titles were listed; there is then nothing to edit.
    if (Q_Recebimento_Titulo->isEmpty())
        return;
    // Emptied first, so that nothing kept from a title edited earlier gets into this one.
    m_contas.clear();
    F_Recebimento_Titulo_Banco_Detalhe = ui::create<TF_Recebimento_Titulo_Banco_Detalhe>(this);
    TF_Recebimento_Titulo_Banco_Detalhe *detalhe = F_Recebimento_Titulo_Banco_Detalhe;
    // Set before AlteraRegistro, which takes over the row, so that the restriction to the accounts
    // is already in force by then.
    detalhe->somenteContas = true;
    detalhe->AlteraRegistro(*Q_Recebimento_Titulo);
    // The detail is created for this one edit. The global pointer is reset right after the delete,
    // so it does not go on pointing to a destroyed form.
    delete detalhe;
    F_Recebimento_Titulo_Banco_Detalhe = nullptr;
    // Only the titles are read again; Q_Baixa is not run, and the same settlement stays current.
    AbreTitulosBaixa();
}

void TF_Recebimento_Titulo::B_ImprimeClick(QObject *)
{
    // The button is shown only for a conversion; the test keeps the handler from reading the key
    // of another form as that of a conversion.
    if (Forma(FormaAtual()) != Forma::Conversao)
        return;
    // Uses the column that colunaChave gives for a conversion, and hands the result of
    // DestinosDaConversao straight on to the printing.
    ImprimeNotasPromissorias(tl::DestinosDaConversao(
        BaseDados(), Q_Baixa->fieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).asId()));
}
