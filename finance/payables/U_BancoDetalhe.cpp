/*
 * Builds and runs the window for one bank: its own fields edit the current row of F_Banco, while a
 * second query holds the layout rows of that bank. The TCF_ class creates the datasets and
 * controls, and the TF_ class attaches the handlers. Adding, changing and deleting a layout row
 * share one path: GravaBanco stores the bank, the shared Editor works on Q_Config_Boleto, and
 * AbreConfiguracoes reads the rows again. The query's insert and post hooks fill the key, the bank
 * and the order. FormCreate must have run before a layout button is used, because it creates
 * Editor.
 */
#include "U_BancoDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "OrdemConfigBoleto.h"
#include "U_Banco.h"
#include "U_BancoConfigBoleto.h"
#include "U_BancoCopiaConfigBoleto.h"
#include "U_BancoDetalheCheque.h"
#include "U_BancoNomeProcedureBoleto.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using platform::db::Dataset;
using platform::db::DatasetState;
namespace ui = platform::ui;

// Points to the first live instance: the constructor sets it only when it is null, and the
// destructor clears it only when it still points to the object being destroyed.
TF_BancoDetalhe *F_BancoDetalhe = nullptr;

namespace {

// Reads through the view v_config_boleto, while the three statements below write to the table
// config_boleto. A null CODIGO_BANCO matches nothing, since a comparison with NULL is never true
// in SQL, so the grid is then empty. Rows come grouped by tipo and, inside each tipo, by ordem.
constexpr platform::TextConstant kConfigBoleto = uR"SQL(SELECT /*PRG #6019 */ DISTINCT v.sequencial_config_boleto,
       v.ordem, v.codigo_banco, v.nome_campo, v.posicao, v.tamanho, v.descricao, v.tipo
  FROM zorva_fin.v_config_boleto v
 WHERE v.codigo_banco = CAST(:CODIGO_BANCO AS numeric)
 ORDER BY v.tipo, v.ordem)SQL";
constexpr platform::TextConstant kInsereConfig = uR"SQL(INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto,
       ordem, codigo_banco, nome_campo, posicao, tamanho, descricao, tipo)
VALUES (:SEQUENCIAL_CONFIG_BOLETO, :ORDEM, :CODIGO_BANCO, :NOME_CAMPO, :POSICAO, :TAMANHO, :DESCRICAO, :TIPO))SQL";
// The row is found by its OLD_ key and the key is absent from the SET list, so a change never
// renumbers a row.
constexpr platform::TextConstant kAlteraConfig = uR"SQL(UPDATE zorva_fin.config_boleto
   SET ordem = :ORDEM, codigo_banco = :CODIGO_BANCO, nome_campo = :NOME_CAMPO, posicao = :POSICAO,
       tamanho = :TAMANHO, descricao = :DESCRICAO, tipo = :TIPO
 WHERE sequencial_config_boleto = :OLD_SEQUENCIAL_CONFIG_BOLETO)SQL";
constexpr platform::TextConstant kExcluiConfig = uR"SQL(DELETE FROM zorva_fin.config_boleto
 WHERE sequencial_config_boleto = :OLD_SEQUENCIAL_CONFIG_BOLETO)SQL";
// The accounts of the bank's branches.
constexpr platform::TextConstant kPesquisaConta = uR"SQL(SELECT /*PRG #6019 */ c.nome AS "Conta Corrente",
       c.numero_conta AS "Número Conta"
  FROM zorva_fin.conta_corrente c
  JOIN zorva_fin.agencia a ON a.sequencial_agencia = c.sequencial_agencia
 WHERE a.codigo_banco = CAST(:CODIGO_BANCO AS numeric))SQL";

} // namespace

ZORVA_SQL_UNIT({"kConfigBoleto", kConfigBoleto}, {"kInsereConfig", kInsereConfig}, {"kAlteraConfig", kAlteraConfig},
               {"kExcluiConfig", kExcluiConfig}, {"kPesquisaConta", kPesquisaConta});

// Static, so the statement can be had without creating the window.
QString TF_BancoDetalhe::SqlConfigBoleto()
{
    return kConfigBoleto;
}

QString TF_BancoDetalhe::SqlPesquisaConta()
{
    return kPesquisaConta;
}

// Creates the datasets before the controls, because the grid is bound to DS_Config_Boleto while
// the layout is being built. No event handler is attached here; that is left to TF_BancoDetalhe.
TCF_BancoDetalhe::TCF_BancoDetalhe(QWidget *AOwner, const QString &name) : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Banco Detalhe"));
    // Stays null when F_Banco does not exist, and the bank fields below are then bound to no
    // source.
    platform::db::DataSource *fonte = F_Banco ? F_Banco->DS_MainTable : nullptr;
    Q_Config_Boleto = new platform::db::Query(this);
    Q_Config_Boleto->setObjectName(QStringLiteral("Q_Config_Boleto"));
    Q_Config_Boleto->setSql(kConfigBoleto);
    Upd_Config_Boleto = new platform::db::UpdateSQL(this);
    Upd_Config_Boleto->setObjectName(QStringLiteral("Upd_Config_Boleto"));
    Upd_Config_Boleto->insertSql = QStringList{kInsereConfig};
    Upd_Config_Boleto->modifySql = QStringList{kAlteraConfig};
    Upd_Config_Boleto->deleteSql = QStringList{kExcluiConfig};
    // With cached updates an edited row is written by the statements of Upd_Config_Boleto. The
    // query needs them because its own SELECT is a DISTINCT over a view.
    Q_Config_Boleto->setCachedUpdates(true);
    Q_Config_Boleto->setUpdateObject(Upd_Config_Boleto);
    DS_Config_Boleto = new platform::db::DataSource(this);
    DS_Config_Boleto->setObjectName(QStringLiteral("DS_Config_Boleto"));
    DS_Config_Boleto->setDataSet(Q_Config_Boleto);

    using namespace platform::ui::layout;
    // Turns a caption into a setup function for make. It goes through fromUtf8 because captions
    // such as "Cópia" hold accented letters.
    auto botao = [](const char *texto) { return [texto](QPushButton *b) { b->setText(QString::fromUtf8(texto)); }; };
    // The cells form four columns. The account row uses all of them (label, number, button, name),
    // and the name and web page edits span the last three. Column index 3, the fourth, takes the
    // spare width, so the number and its button stay together at the left.
    Column{margins(10, 10, 10, 10), spacing(6),
           Cells{noMargins(), spacing(6), columnStretch(3, 1),
                 make<QLabel>(QStringLiteral("Label1"), text(QStringLiteral("Banco"))),
                 make(DBEdit1, "DBEdit1", bind(fonte, QStringLiteral("CODIGO_BANCO")), fixedWidth(70)), empty(),
                 empty(), br(), make<QLabel>(QStringLiteral("Label2"), text(QStringLiteral("Nome"))),
                 span(1, 3,
                      make(DBEdit2, "DBEdit2", bind(fonte, QStringLiteral("NOME")), minWidth(420),
                           [](platform::controls::DBEdit *e) {
                               e->setCharCase(platform::controls::CharCase::UpperCase);
                           })),
                 br(), make<QLabel>(QStringLiteral("Label3"), text(QStringLiteral("Página Web"))),
                 span(1, 3, make(DBEdit3, "DBEdit3", bind(fonte, QStringLiteral("HOME_PAGE")), minWidth(420))), br(),
                 make<QLabel>(QStringLiteral("Label4"), text(QStringLiteral("Conta Corrente Default"))),
                 make(DBEdit4, "DBEdit4", bind(fonte, QStringLiteral("NUMERO_CONTA")), fixedWidth(120)),
                 make(SpeedButton1, "SpeedButton1", text(QStringLiteral("...")),
                      tooltip(QStringLiteral("Pesquisa Número das Contas"))),
                 make(DBText1, "DBText1", bind(fonte, QStringLiteral("NOME_CONTA_CORRENTE")), bold(),
                      textColor(QColor(0, 0, 128)), minWidth(260))},
           grow(make(PageControl1, "PageControl1"))}
        .attachTo(ClientArea);
    // The tabs can be created only now, since PageControl1 does not exist until the layout above
    // has made it.
    TabPagamento = new QWidget(PageControl1);
    TabPagamento->setObjectName(QStringLiteral("TabPagamento"));
    PageControl1->addTab(TabPagamento, QStringLiteral("Pagamento Eletrônico"));
    TabModelos = new QWidget(PageControl1);
    TabModelos->setObjectName(QStringLiteral("TabModelos"));
    PageControl1->addTab(TabModelos, QStringLiteral("Modelos"));
    // The grid is read-only: layout rows change through the editor behind the buttons, not by
    // typing in a cell.
    Column{margins(6, 6, 6, 6), spacing(4), grow(make(DBGrid1, "DBGrid1", dataSource(DS_Config_Boleto), readOnly())),
           Row{noMargins(), spacing(6), make(B_Adiciona, "B_Adiciona", botao("Adiciona Pagamento Eletrônico")),
               make(B_Modifica, "B_Modifica", botao("Modifica Pagamento Eletrônico")),
               make(B_ExcluiConfig, "B_ExcluiConfig", botao("Exclui Pagamento Eletrônico")),
               make(B_Copia, "B_Copia", botao("Cópia")), stretch()}}
        .attachTo(TabPagamento);
    Row{margins(20, 20, 20, 20), spacing(20),
        make(B_Cheque, "B_Cheque", botao("Cheque"), fixedWidth(160), fixedHeight(80)),
        make(B_Boleto, "B_Boleto", botao("Boleto"), fixedWidth(160), fixedHeight(80)), stretch()}
        .attachTo(TabModelos);
    DBGrid1->addColumn(QStringLiteral("ORDEM"), QStringLiteral("Ordem"), 60);
    DBGrid1->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 220);
    DBGrid1->addColumn(QStringLiteral("NOME_CAMPO"), QStringLiteral("Campo"), 180);
    DBGrid1->addColumn(QStringLiteral("POSICAO"), QStringLiteral("Posição"), 70);
    DBGrid1->addColumn(QStringLiteral("TAMANHO"), QStringLiteral("Tamanho"), 70);
    DBGrid1->addColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"), 50);
    // Without focus of its own the button does not pull the focus out of a field when clicked, so
    // a click alone does not set off that field's exit handler.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    FirstTabField = DBEdit1;
    defineTamanhoCliente(760, 480);
}

// Attaches the handlers once the base constructor has created every control and dataset they are
// hung on.
TF_BancoDetalhe::TF_BancoDetalhe(QWidget *AOwner) : TCF_BancoDetalhe(AOwner, QStringLiteral("F_BancoDetalhe"))
{
    if (!F_BancoDetalhe)
        F_BancoDetalhe = this;
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    DBEdit4->onExit = [this](QObject *s) { DBEdit4Exit(s); };
    // F3 in the account number does the same as a click on the button. The key is set to 0 first
    // to mark it as handled.
    AoPressionarTecla(DBEdit4, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            SpeedButton1->performClick();
        }
    });
    // Connects a button to a handler given as a member pointer. The handlers are virtual, so a
    // subclass override is the one that runs. The call goes through ui::guarded, and the button
    // itself is passed as Sender.
    auto liga = [this](QPushButton *b, void (TF_BancoDetalhe::*h)(QObject *)) {
        connect(b, &QPushButton::clicked, this, [this, b, h] { ui::guarded([&] { (this->*h)(b); }); });
    };
    liga(B_Adiciona, &TF_BancoDetalhe::B_AdicionaClick);
    liga(B_Modifica, &TF_BancoDetalhe::B_ModificaClick);
    liga(B_ExcluiConfig, &TF_BancoDetalhe::B_ExcluiConfigClick);
    liga(B_Copia, &TF_BancoDetalhe::B_CopiaClick);
    liga(B_Cheque, &TF_BancoDetalhe::B_ChequeClick);
    liga(B_Boleto, &TF_BancoDetalhe::B_BoletoClick);
    // The grid's menu keys: Ins adds, Enter changes, Ctrl+Del deletes; a double click changes.
    DBGrid1->onDblClick = [this](QObject *s) { B_ModificaClick(s); };
    // Each branch zeroes the key before calling its handler, so the grid does not act on it as
    // well. Both Key_Return and Key_Enter are tested because Qt reports the main key and the
    // keypad key separately. Delete without Ctrl is left alone.
    DBGrid1->onKeyDown = [this](int &key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Insert) {
            key = 0;
            B_AdicionaClick(DBGrid1);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            B_ModificaClick(DBGrid1);
        } else if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
            key = 0;
            B_ExcluiConfigClick(DBGrid1);
        }
    };
    // These hooks run for a row inserted or posted by the editor too, because it is handed this
    // same query.
    Q_Config_Boleto->afterInsert = [this](Dataset &d) { Q_Config_BoletoAfterInsert(d); };
    Q_Config_Boleto->beforePost = [this](Dataset &d) { Q_Config_BoletoBeforePost(d); };
}

// The callbacks capture this object, but the controls and the query are its children and outlive
// this destructor body. They are cleared here so that a focus change or a dataset event during
// teardown cannot call into a half-destroyed window.
TF_BancoDetalhe::~TF_BancoDetalhe()
{
    Q_Config_Boleto->afterInsert = nullptr;
    Q_Config_Boleto->beforePost = nullptr;
    DBGrid1->onDblClick = nullptr;
    DBGrid1->onKeyDown = nullptr;
    DBEdit4->onExit = nullptr;
    if (F_BancoDetalhe == this)
        F_BancoDetalhe = nullptr;
}

// Creates the one editor that the add, change and delete handlers reuse for as long as the window
// lives, and publishes it in the global F_BancoConfigBoleto.
void TF_BancoDetalhe::FormCreate(QObject *Sender)
{
    TCF_BancoDetalhe::FormCreate(Sender);
    Editor = ui::create<TF_BancoConfigBoleto>(this);
    F_BancoConfigBoleto = Editor;
}

// Undoes FormCreate in reverse. The global is cleared only if it still names this window's editor,
// so another window's editor is left in place. Editor is nulled after the delete so that no
// dangling pointer remains.
void TF_BancoDetalhe::FormDestroy(QObject *Sender)
{
    if (F_BancoConfigBoleto == Editor)
        F_BancoConfigBoleto = nullptr;
    delete Editor;
    Editor = nullptr;
    TCF_BancoDetalhe::FormDestroy(Sender);
}

// MainTable must be set, because it is dereferenced without a test. AbreConfiguracoes, DBEdit4Exit
// and GravaBanco check it before they call this.
platform::db::Query &TF_BancoDetalhe::banco() const
{
    return *MainTable;
}

// The rows are loaded on show rather than in the constructor, since they depend on the bank that
// is current at that moment.
void TF_BancoDetalhe::FormShow(QObject *Sender)
{
    TCF_BancoDetalhe::FormShow(Sender);
    AbreConfiguracoes();
    PageControl1->setCurrentWidget(TabPagamento);
}

// Closes the query, gives it the current bank code and opens it again, so the grid shows what the
// database now holds. With no MainTable the parameter is null and the result is empty.
void TF_BancoDetalhe::AbreConfiguracoes()
{
    Q_Config_Boleto->close();
    Q_Config_Boleto->paramByName(QStringLiteral("CODIGO_BANCO"))
        .setValue(MainTable ? banco().fieldByName(QStringLiteral("CODIGO_BANCO")).value() : QVariant());
    Q_Config_Boleto->open();
}

// Offers the accounts of this bank's branches and puts the chosen number in the bank row. A null
// or empty answer leaves the row as it was.
void TF_BancoDetalhe::SpeedButton1Click(QObject *)
{
    DBEdit4->setFocus(Qt::OtherFocusReason);
    const QVariant codigo = banco().fieldByName(QStringLiteral("CODIGO_BANCO")).value();
    const QVariant v = F_PesquisaGlobal5->Open(kPesquisaConta, 2, 1, 1, pgSingle, {}, [codigo](platform::db::Query &q) {
        q.paramByName(QStringLiteral("CODIGO_BANCO")).setValue(codigo);
    });
    if (v.isNull() || v.toString().isEmpty())
        return;
    // The row must be in edit before a field is set. A row already being inserted or edited keeps
    // its state.
    if (banco().state() == DatasetState::Browse)
        banco().edit();
    banco().fieldByName(QStringLiteral("NUMERO_CONTA")).setValue(v);
    // Setting the field by code does not fire the exit event, so the handler is called directly to
    // bring the account name into line.
    DBEdit4Exit(DBEdit4);
}

// Looks up the account name for the number in the row and stores it beside the number. In Browse
// nothing can have been typed, and writing a field is not possible, so it returns. A blank number
// clears the name instead of searching.
void TF_BancoDetalhe::DBEdit4Exit(QObject *)
{
    if (!MainTable || banco().state() == DatasetState::Browse)
        return;
    const platform::db::Field &numero = banco().fieldByName(QStringLiteral("NUMERO_CONTA"));
    banco()
        .fieldByName(QStringLiteral("NOME_CONTA_CORRENTE"))
        .setValue(numero.isBlank() ? QVariant()
                                   : BuscaValor(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"), QStringLiteral("NOME"),
                                                QStringLiteral("NUMERO_CONTA"), numero.value()));
}

// Stores pending changes of the bank and keeps it editable: a row in Insert goes through Grava,
// comes back in Browse and is put in Edit. A row that was in Browse on entry is left untouched.
void TF_BancoDetalhe::GravaBanco()
{
    if (!MainTable)
        return;
    const DatasetState estado = banco().state();
    if (estado != DatasetState::Insert && estado != DatasetState::Edit)
        return;
    Grava();
    if (banco().state() == DatasetState::Browse)
        banco().edit();
}

void TF_BancoDetalhe::B_AdicionaClick(QObject *)
{
    GravaBanco();
    Editor->NovoRegistro(*Q_Config_Boleto);
    AbreConfiguracoes();
}

// The bank is stored even when there turns out to be no layout row to change. The emptiness test
// then keeps the editor from opening on a row that does not exist.
void TF_BancoDetalhe::B_ModificaClick(QObject *)
{
    GravaBanco();
    if (!Q_Config_Boleto->active() || Q_Config_Boleto->isEmpty())
        return;
    Editor->AlteraRegistro(*Q_Config_Boleto);
    AbreConfiguracoes();
}

void TF_BancoDetalhe::B_ExcluiConfigClick(QObject *)
{
    GravaBanco();
    if (!Q_Config_Boleto->active() || Q_Config_Boleto->isEmpty())
        return;
    Editor->ExcluiRegistro(*Q_Config_Boleto, true, 0);
    AbreConfiguracoes();
}

// Reads the rows again after the dialog closes, in case the copy changed those of the bank on
// show.
void TF_BancoDetalhe::B_CopiaClick(QObject *)
{
    auto f = ui::make<TF_BancoCopiaConfigBoleto>(this);
    f->showModal();
    AbreConfiguracoes();
}

// GravaBanco leaves a bank under edit in Edit, so positions entered in the dialog go into that
// same open row and still await the bank's own save.
void TF_BancoDetalhe::B_ChequeClick(QObject *)
{
    GravaBanco();
    auto f = ui::make<TF_BancoDetalheCheque>(this);
    f->showModal();
}

void TF_BancoDetalhe::B_BoletoClick(QObject *)
{
    GravaBanco();
    auto f = ui::make<TF_BancoNomeProcedureBoleto>(this);
    f->showModal();
}

// Fills what the user does not enter. The key is drawn as soon as the row is inserted, so a row
// cancelled later does not give its number back. The bank code comes from the row being edited,
// which ties the new row to it, and TIPO starts at 0.
void TF_BancoDetalhe::Q_Config_BoletoAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO"))
        .setValue(ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_CONFIG_BOLETO")));
    DataSet.fieldByName(QStringLiteral("TIPO")).setValue(0);
    DataSet.fieldByName(QStringLiteral("CODIGO_BANCO"))
        .setValue(banco().fieldByName(QStringLiteral("CODIGO_BANCO")).value());
}

void TF_BancoDetalhe::Q_Config_BoletoBeforePost(Dataset &DataSet)
{
    // A new row's order: one more than the greatest of every bank's rows (0 for the first), taken
    // in the save's transaction from the one numbering routine, so two clerks never share one.
    platform::db::Field &ordem = DataSet.fieldByName(QStringLiteral("ORDEM"));
    // An existing row keeps its order, and so does a new row whose ORDEM is already filled. Only a
    // new row with a null ORDEM gets a number.
    if (DataSet.state() != DatasetState::Insert || !ordem.isNull())
        return;
    ordem.setValue(ordem_config_boleto::ProximaOrdem(BaseDados()));
}
