/*
 * Settles the prepared titles against a list of cheques, keeping the work of the whole window in
 * one transaction held in m_transacao. FormCreate makes the two detail windows the buttons use,
 * and FormShow opens the transaction and loads the settlement type's account. Each change to a
 * title or a cheque goes through a detail window and is followed by a refresh of the total and,
 * where the number of rows matters, of RegraAdiciona. OK demands equal totals, registers the
 * cheques in an inner step and then concludes the transaction; cancelling undoes it, and
 * destroying the window drops it.
 */
#include "U_Recebimento_Titulo_Cheque.h"

#include "ContaRecebimento.h"
#include "LiquidacaoTitulos.h"
#include "TransacaoRecebimento.h"
#include "U_PesquisaBase.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_Recebimento_Titulo_Cheque_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QKeyEvent>

using namespace platform::controls;
using platform::Currency;
namespace ui = platform::ui;
namespace lt = liquidacao_titulos;
namespace tr = transacao_recebimento;

TF_Recebimento_Titulo_Cheque *F_Recebimento_Titulo_Cheque = nullptr;

namespace {

// There is no filter, so the total covers all the work rows the session sees. Over no rows SUM
// gives null, which AbreTotal shows as 0.
constexpr platform::TextConstant kQ_Total =
    uR"SQL(SELECT SUM(VALOR_LIQUIDO) VALOR_LIQUIDO FROM ZORVA_FIN.WORK_RECEBIMENTO)SQL";
// The left join keeps the type's row when it has no default account, so permite_alterar_conta is
// still read and only the number comes back null.
constexpr platform::TextConstant kTipoBaixaConta = uR"SQL(SELECT c.numero_conta, b.permite_alterar_conta
  FROM zorva_fin.tipo_baixa b
  LEFT JOIN zorva_fin.conta_corrente c ON c.sequencial_conta_corrente = b.sequencial_conta_corrente
 WHERE b.codigo_tipo_baixa = :CODIGO_TIPO_BAIXA)SQL";
// The active accounts of the company or its branches when the installation limits accounts to the
// local company (company 0: any), permitted for the type.
constexpr platform::TextConstant kPesquisaConta = uR"SQL(Select c.numero_conta "Conta", c.nome "Nome",
       a.nome "Agência", b.nome "Banco"
  FROM zorva_fin.conta_corrente c
  LEFT JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
  LEFT JOIN zorva_fin.banco b ON b.codigo_banco = a.codigo_banco
 WHERE c.ativa = 'S'
   AND upper(c.nome) LIKE :WordSearch
   AND (:CODIGO_EMPRESA = 0 OR c.codigo_empresa = :CODIGO_EMPRESA
        OR c.codigo_empresa IN (SELECT f.codigo_empresa_filial FROM zorva_fis.filial f
                                 WHERE f.codigo_empresa = :CODIGO_EMPRESA))
   AND zorva_fin.pkg_tipo_baixa__permissao_conta_corrente(:CODIGO_TIPO_BAIXA, c.sequencial_conta_corrente) = 1)SQL";

ZORVA_SQL_UNIT({"kQ_Total", kQ_Total}, {"kTipoBaixaConta", kTipoBaixaConta}, {"kPesquisaConta", kPesquisaConta});

// The cheque list belongs to the settlement window; null while that window does not exist, which
// the callers test.
platform::db::Query *cheques()
{
    return F_Recebimento_Titulo ? F_Recebimento_Titulo->Q_Cheque_Pre : nullptr;
}

// The sum of a column over a list, each value rounded to cents as the list shows it.
Currency soma(platform::db::Query *q, const char *coluna)
{
    Currency total;
    // A missing or closed list adds up to 0 instead of failing, so the label can be refreshed at
    // any moment.
    if (!q || !q->active())
        return total;
    for (platform::db::RecordWalk w(*q); w.next();) {
        const platform::db::Field &f = q->fieldByName(QString::fromLatin1(coluna));
        // Rounding comes before adding. Two values of 10.005 count as 10.01 each and give 20.02,
        // where rounding their sum would give 20.01. Null values are skipped.
        if (!f.isNull())
            total += f.asDecimal().rounded(2, platform::Rounding::HalfAwayFromZero).toCurrency();
    }
    return total;
}

// Read-only instead of disabled, with the background colour telling the user which of the two
// states the edit is in.
void editavel(DBEdit *e, bool sim)
{
    e->setReadOnly(!sim);
    PintaFundo(e, sim ? kCorJanela : kCorBotao);
}

SpeedButton *comTexto(SpeedButton *b)
{
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

TF_Recebimento_Titulo_Cheque::TF_Recebimento_Titulo_Cheque(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Recebimento_Titulo_Cheque"))
{
    setCaption(QStringLiteral("Detalhes Recebimento"));
    B_OK->setText(QStringLiteral("&OK"));
    B_Cancela->setText(QStringLiteral("&Cancela"));
    Q_Total = new platform::db::Query(this);
    Q_Total->setObjectName(QStringLiteral("Q_Total"));
    Q_Total->setSql(kQ_Total);
    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    auto botao = [](SpeedButton *&b, const char *nome, const char *texto, QStyle::StandardPixmap g) {
        return make(b, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), glyph(g),
                    [](SpeedButton *s) { comTexto(s); });
    };
    Column{
        margins(8, 8, 8, 8),
        grow(make(DBGrid1, "DBGrid1", readOnly())),
        Row{botao(b_modifica_titulo, "b_modifica_titulo", "Modifica", QStyle::SP_FileDialogDetailedView),
            botao(b_exclui_titulo, "b_exclui_titulo", "Exclui", QStyle::SP_TrashIcon), stretch(),
            legenda(QStringLiteral("Total Líquido")), make(Label_Total, "Label_Total", bold(), minWidth(110))},
        Cells{columnStretch(3, 1), legenda(QStringLiteral("Conta")), make(Edit3, "Edit3", fixedWidth(110)),
              make(b_conta, "b_conta", tooltip(QStringLiteral("Pesquisa")), glyph(QStyle::SP_FileDialogContentsView),
                   [](SpeedButton *s) { s->setToolButtonStyle(Qt::ToolButtonIconOnly); }),
              make(Label12, "Label12", minWidth(260)), br(), legenda(QStringLiteral("Banco")), make(Label6, "Label6"),
              empty(), make(Label22, "Label22"), br(), legenda(QStringLiteral("Agência")), make(Label16, "Label16"),
              empty(), make(Label11, "Label11")},
        grow(panel(make(GroupBox_Cheques, "GroupBox_Cheques", title(QStringLiteral("Cheques"))),
                   Column{grow(make(DBGrid2, "DBGrid2", readOnly())),
                          Row{botao(b_adiciona, "b_adiciona", "Adiciona", QStyle::SP_FileDialogNewFolder),
                              botao(b_modifica, "b_modifica", "Modifica", QStyle::SP_FileDialogDetailedView),
                              botao(b_exclui, "b_exclui", "Exclui", QStyle::SP_TrashIcon), stretch(),
                              legenda(QStringLiteral("Total Cheques")),
                              make(lbTotalCheque, "lbTotalCheque", bold(), minWidth(110))}})),
    }
        .attachTo(ClientArea);
    Label_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTotalCheque->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both lists show the settlement window's own data sources, so the rows seen here are the very
    // rows that window prepared, not copies.
    if (F_Recebimento_Titulo) {
        DBGrid1->setDataSource(F_Recebimento_Titulo->DS_Recebimento_Titulo);
        DBGrid2->setDataSource(F_Recebimento_Titulo->DS_Cheque_Pre);
    }
    DBGrid1->addColumn(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Espécie"), 60);
    DBGrid1->addColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Título"), 110);
    DBGrid1->addColumn(QStringLiteral("VALOR_BRUTO"), QStringLiteral("Valor"), 100);
    DBGrid1->addColumn(QStringLiteral("ACRESCIMOS"), QStringLiteral("Acréscimos"), 90);
    DBGrid1->addColumn(QStringLiteral("DESCONTOS"), QStringLiteral("Descontos"), 90);
    DBGrid1->addColumn(QStringLiteral("VALOR_LIQUIDO"), QStringLiteral("Líquido"), 100);
    DBGrid2->addColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Banco"), 60);
    DBGrid2->addColumn(QStringLiteral("CODIGO_AGENCIA"), QStringLiteral("Agência"), 70);
    DBGrid2->addColumn(QStringLiteral("NUMERO_CONTA"), QStringLiteral("Conta"), 90);
    DBGrid2->addColumn(QStringLiteral("NUMERO_CHEQUE"), QStringLiteral("Cheque"), 80);
    DBGrid2->addColumn(QStringLiteral("CLIENTE"), QStringLiteral("Sacado"), 230);
    DBGrid2->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100);
    // Closed until FormShow knows the operation; only a new settlement opens them.
    for (QWidget *w : std::initializer_list<QWidget *>{b_adiciona, b_exclui, b_exclui_titulo})
        w->setEnabled(false);

    PopupMenu_Titulo = new PopupMenu(this, QStringLiteral("PopupMenu_Titulo"));
    Modifica_Titulo1 = PopupMenu_Titulo->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica_Titulo1"),
                                                 shortcutKeys(QStringLiteral("Enter")));
    Exclui_Titulo1 = PopupMenu_Titulo->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui_Titulo1"),
                                               QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu_Titulo->attachTo(DBGrid1);
    PopupMenu_Cheque = new PopupMenu(this, QStringLiteral("PopupMenu_Cheque"));
    Adiciona1 = PopupMenu_Cheque->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona1"),
                                          QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu_Cheque->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica1"),
                                          shortcutKeys(QStringLiteral("Enter")));
    Exclui1 = PopupMenu_Cheque->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"),
                                        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu_Cheque->attachTo(DBGrid2);
    defineTamanhoCliente(720, 640);
    // No border icons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    Edit3->onExit = [this](QObject *s) { Edit3Exit(s); };
    b_conta->onClick = [this](QObject *s) { b_contaClick(s); };
    b_adiciona->onClick = [this](QObject *s) { b_adicionaClick(s); };
    b_modifica->onClick = [this](QObject *s) { b_modificaClick(s); };
    b_exclui->onClick = [this](QObject *s) { b_excluiClick(s); };
    b_modifica_titulo->onClick = [this](QObject *s) { b_modifica_tituloClick(s); };
    b_exclui_titulo->onClick = [this](QObject *s) { b_exclui_tituloClick(s); };
    DBGrid1->onDblClick = [this](QObject *s) { b_modifica_tituloClick(s); };
    DBGrid2->onDblClick = [this](QObject *s) { b_modificaClick(s); };
    Modifica_Titulo1->onClick = [this](QObject *s) { b_modifica_tituloClick(s); };
    // The menu item is not disabled along with the button, so it checks the button's state itself.
    // Without this test the menu or its shortcut could remove a title when the operation does not
    // allow it. The items for adding and removing a cheque do the same.
    Exclui_Titulo1->onClick = [this](QObject *s) {
        if (b_exclui_titulo->isEnabled())
            b_exclui_tituloClick(s);
    };
    Adiciona1->onClick = [this](QObject *s) {
        if (b_adiciona->isEnabled())
            b_adicionaClick(s);
    };
    // No such test is needed here: changing is not tied to the operation, and the handler returns
    // by itself when the list is empty.
    Modifica1->onClick = [this](QObject *s) { b_modificaClick(s); };
    Exclui1->onClick = [this](QObject *s) {
        if (b_exclui->isEnabled())
            b_excluiClick(s);
    };
    AoPressionarTecla(Edit3, [this](int &key) {
        // F3 searches only when the type lets the account be changed, since FormShow disables the
        // button otherwise.
        if (key == Qt::Key_F3 && b_conta->isEnabled()) {
            key = 0;
            b_conta->performClick();
        }
    });
}

TF_Recebimento_Titulo_Cheque::~TF_Recebimento_Titulo_Cheque() = default;

void TF_Recebimento_Titulo_Cheque::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    // 1.
    F_Recebimento_Titulo_Banco_Detalhe = ui::create<TF_Recebimento_Titulo_Banco_Detalhe>(this);
    F_Recebimento_Titulo_Cheque_Detalhe = ui::create<TF_Recebimento_Titulo_Cheque_Detalhe>(this);
    if (F_Recebimento_Titulo)
        F_Recebimento_Titulo->janelaCheque = this;
}

void TF_Recebimento_Titulo_Cheque::FormDestroy(QObject *Sender)
{
    // Cleared only if it still points here, so a newer cheque window registered in the meantime is
    // kept.
    if (F_Recebimento_Titulo && F_Recebimento_Titulo->janelaCheque == this)
        F_Recebimento_Titulo->janelaCheque = nullptr;
    delete F_Recebimento_Titulo_Cheque_Detalhe;
    F_Recebimento_Titulo_Cheque_Detalhe = nullptr;
    delete F_Recebimento_Titulo_Banco_Detalhe;
    F_Recebimento_Titulo_Banco_Detalhe = nullptr;
    // A settlement neither confirmed nor cancelled writes nothing.
    m_transacao.reset();
    TFilter::FormDestroy(Sender);
}

void TF_Recebimento_Titulo_Cheque::keyPressEvent(QKeyEvent *e)
{
    // F4 is swallowed before the base class sees it. Modifiers are not looked at, so Alt+F4
    // arriving as a key press is swallowed as well.
    if (e->key() == Qt::Key_F4) {
        e->accept();
        return;
    }
    TFilter::keyPressEvent(e);
}

// The text as it stands in the edit, neither trimmed nor checked against the accounts.
QString TF_Recebimento_Titulo_Cheque::numeroConta() const
{
    return Edit3->text();
}

void TF_Recebimento_Titulo_Cheque::focaConta()
{
    FocaControle(Edit3);
}

int TF_Recebimento_Titulo_Cheque::TipoBaixa() const
{
    // This is the Edit3 of the settlement window, which holds the type; the Edit3 of this window
    // holds the account number. Blank or non-numeric text gives 0, as does a missing settlement
    // window.
    return F_Recebimento_Titulo ? F_Recebimento_Titulo->Edit3->text().trimmed().toInt() : 0;
}

void TF_Recebimento_Titulo_Cheque::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // 1.
    const bool nova = operacao_cheque == QLatin1String("N");
    for (QWidget *w : std::initializer_list<QWidget *>{b_adiciona, b_exclui, b_exclui_titulo})
        w->setEnabled(nova);
    // 2.
    tr::Abre(m_transacao);
    // 3.
    AbreTotal();
    // 4.-5.
    Label12->clear();
    // When the type is not found, the account edit and its button keep the state they had.
    if (const platform::db::Row r =
            platform::db::selectRow(BaseDados(), kTipoBaixaConta, {{"CODIGO_TIPO_BAIXA", TipoBaixa()}})) {
        Edit3->setText(r[QStringLiteral("NUMERO_CONTA")].asString());
        const bool altera = r[QStringLiteral("PERMITE_ALTERAR_CONTA")].asInteger() != 0;
        editavel(Edit3, altera);
        b_conta->setEnabled(altera);
    }
    // The null sender fills the account labels silently: a type without a valid default account
    // must not stop the window from opening.
    Edit3Exit(nullptr);
    // Has to follow the enabling by operation above, because it sets b_adiciona again from the row
    // counts.
    RegraAdiciona();
    AtualizaTotalCheque();
}

void TF_Recebimento_Titulo_Cheque::AbreTotal()
{
    // Closing and opening runs the sum again; a query left open would go on showing the total from
    // before the change.
    Q_Total->close();
    Q_Total->open();
    const platform::db::Field &f = Q_Total->fieldByName(QStringLiteral("VALOR_LIQUIDO"));
    Label_Total->setText(platform::formatCurrency(QStringLiteral(",0.00"), f.isNull() ? Currency() : f.asCurrency()));
}

void TF_Recebimento_Titulo_Cheque::Edit3Exit(QObject *Sender)
{
    // The number has to be valid for the settlement type and the company as well, not just exist.
    const auto conta = lt::LeConta(BaseDados(), Edit3->text(), TipoBaixa(), conta_recebimento::EmpresaDasContas());
    conta_recebimento::MostraConta({Label12, Label6, Label22, Label16, Label11}, conta);
    // With a sender, an unknown number is refused, the focus returns to the edit and the abort
    // stops whatever came after the exit.
    if (!conta && Sender) {
        ui::messageDlg(QStringLiteral("Número de Conta Corrente Inválido !"), ui::MsgType::Error, ui::mbOK);
        FocaControle(Edit3);
        throw platform::Abort();
    }
}

void TF_Recebimento_Titulo_Cheque::b_contaClick(QObject *)
{
    FocaControle(Edit3);
    const QVariant v = conta_recebimento::PesquisaConta(kPesquisaConta, TipoBaixa());
    if (v.isNull())
        return;
    Edit3->setText(v.toString());
    // Passing the edit as sender makes a picked account go through the same check, with its
    // message, as a typed one.
    Edit3Exit(Edit3);
}

// Several titles may be paid by one cheque, or one title by several cheques, but not several by
// several. With 3 titles the first cheque can be added and then adding closes; with 1 title it
// stays open however many cheques there are. Run it after whatever changes either count.
void TF_Recebimento_Titulo_Cheque::RegraAdiciona()
{
    platform::db::Query *t = tr::TitulosPreparados();
    platform::db::Query *c = cheques();
    const bool variosTitulos = t && t->active() && t->recordCount() > 1;
    const bool temCheque = c && c->active() && c->recordCount() >= 1;
    b_adiciona->setEnabled(operacao_cheque == QLatin1String("N") && !(variosTitulos && temCheque));
}

void TF_Recebimento_Titulo_Cheque::AtualizaTotalCheque()
{
    // Uses the same rounded sum that B_OKClick compares, so the cheque total on screen is the one
    // that is checked.
    lbTotalCheque->setText(platform::formatCurrency(QStringLiteral(",0.00"), soma(cheques(), "VALOR")));
}

void TF_Recebimento_Titulo_Cheque::b_adicionaClick(QObject *)
{
    platform::db::Query *c = cheques();
    if (!c || !F_Recebimento_Titulo_Cheque_Detalhe)
        return;
    // 5.
    tr::Abre(m_transacao);
    // This is the operation on the current cheque, "N" to add and "A" to change; operacao_cheque,
    // which RegraAdiciona tests, is that of the whole settlement.
    operacao = QStringLiteral("N");
    // Read before the new record starts, so it is true only for the first cheque of the list.
    F_Recebimento_Titulo_Cheque_Detalhe->mostra_valor = c->isEmpty();
    F_Recebimento_Titulo_Cheque_Detalhe->NovoRegistro(*c);
    RegraAdiciona();
    AtualizaTotalCheque();
}

void TF_Recebimento_Titulo_Cheque::b_modificaClick(QObject *)
{
    platform::db::Query *c = cheques();
    if (!c || c->isEmpty() || !F_Recebimento_Titulo_Cheque_Detalhe)
        return;
    // 6.
    tr::Abre(m_transacao);
    operacao = QStringLiteral("A");
    F_Recebimento_Titulo_Cheque_Detalhe->mostra_valor = false;
    F_Recebimento_Titulo_Cheque_Detalhe->B_Novo->setEnabled(true);
    F_Recebimento_Titulo_Cheque_Detalhe->AlteraRegistro(*c);
    RegraAdiciona();
    AtualizaTotalCheque();
}

void TF_Recebimento_Titulo_Cheque::b_excluiClick(QObject *)
{
    platform::db::Query *c = cheques();
    if (!c || c->isEmpty() || !F_Recebimento_Titulo_Cheque_Detalhe)
        return;
    // 7.
    tr::Abre(m_transacao);
    F_Recebimento_Titulo_Cheque_Detalhe->ExcluiRegistro(*c);
    // Removing a cheque can open adding again: with 3 titles and 1 cheque it was closed, and with
    // none left it is allowed.
    RegraAdiciona();
    AtualizaTotalCheque();
}

void TF_Recebimento_Titulo_Cheque::b_modifica_tituloClick(QObject *)
{
    platform::db::Query *t = tr::TitulosPreparados();
    if (!t || t->isEmpty() || !F_Recebimento_Titulo_Banco_Detalhe)
        return;
    // 8.
    tr::Abre(m_transacao);
    F_Recebimento_Titulo_Banco_Detalhe->AlteraRegistro(*t);
    // Only the net total can have moved. The number of titles is the same, so RegraAdiciona is not
    // needed here.
    AbreTotal();
}

void TF_Recebimento_Titulo_Cheque::b_exclui_tituloClick(QObject *)
{
    platform::db::Query *t = tr::TitulosPreparados();
    if (!t || t->isEmpty() || !F_Recebimento_Titulo_Banco_Detalhe)
        return;
    tr::Abre(m_transacao);
    F_Recebimento_Titulo_Banco_Detalhe->ExcluiRegistro(*t);
    AbreTotal();
    // Going from 2 titles to 1 lifts the limit of one cheque.
    RegraAdiciona();
}

void TF_Recebimento_Titulo_Cheque::B_OKClick(QObject *)
{
    platform::db::Query *t = tr::TitulosPreparados();
    platform::db::Query *c = cheques();
    if (!t || !c)
        return;
    // 1. Compared as the two totals show, to the cent.
    if (soma(t, "VALOR_LIQUIDO") != soma(c, "VALOR")) {
        ui::messageDlg(lt::TextoRecusa(lt::Recusa{lt::RecusaMovimento::ChequesDiferentes}), ui::MsgType::Warning,
                       ui::mbOK);
        return;
    }
    // 2.
    tr::Abre(m_transacao);
    // 3. The receipts and links in a step of their own: a refusal or a failure undoes them alone and
    // the window stays open with its cheques.
    std::vector<platform::Id> chaves;
    // The keys are collected first, because RegistraCheques works from the keys and not from the
    // list shown on screen.
    for (platform::db::RecordWalk w(*c); w.next();)
        chaves.push_back(c->fieldByName(QStringLiteral("SEQUENCIAL_CHEQUE_PRE")).asId());
    {
        // Leaving this block without the commit, by the return below or by an exception, is what
        // undoes the step; m_transacao stays open around it.
        platform::db::Transaction passo(BaseDados());
        // Drops the changes still pending in the title list before the receipts are written. It
        // has to come after the comparison of totals, which reads this same list.
        t->cancelUpdates();
        const auto r = lt::RegistraCheques(BaseDados(), chaves);
        // The result holds either a refusal or a success; get_if gives null for a success, and the
        // code goes on to the commit.
        if (const auto *recusa = std::get_if<lt::Recusa>(&r)) {
            ui::messageDlg(lt::TextoRecusa(*recusa), ui::MsgType::Warning, ui::mbOK);
            return;
        }
        passo.commit();
    }
    // 4.
    tr::Conclui(m_transacao);
    TFilter::B_OKClick(this);
}

void TF_Recebimento_Titulo_Cheque::B_CancelaClick(QObject *Sender)
{
    // 11.
    TFilter::B_CancelaClick(Sender);
    // The cheque list goes along with the transaction, since the cheques changed in this window
    // were written under it.
    tr::Desfaz(m_transacao, cheques());
}
