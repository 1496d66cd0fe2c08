/*
 * Edits one cheque of a settlement, typed by hand or filled from a serial cheque reader. The
 * record is held by F_Recebimento_Titulo: the controls bind to its DS_Cheque_Pre, and the code
 * reads and writes the same list through Q_Cheque_Pre. Showing the window fills a record being
 * inserted from the titles, shuts the window again when one cheque already pays several titles,
 * and otherwise prepares the reader. A packet from the port and a bar code typed by hand both end
 * in LeLinhaCheque, which cuts the line into the cheque's fields. The list has to be in insert
 * state before the show, or no defaults are filled.
 */
#include "U_Recebimento_Titulo_Cheque_Detalhe.h"

#include "C_PesquisaGlobal.h"
#include "LinhaCheque.h"
#include "U_ParametrosLeitor.h"
#include "U_PesquisaBase.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Cheque.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Decimal.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "serial/ComPort.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <algorithm>

using namespace platform::controls;
using platform::Currency;
using platform::db::DatasetState;
namespace ui = platform::ui;
namespace lt = liquidacao_titulos;
namespace serial = platform::serial;

TF_Recebimento_Titulo_Cheque_Detalhe *F_Recebimento_Titulo_Cheque_Detalhe = nullptr;

namespace {

// The workstation's peripheral parameters.
constexpr platform::TextConstant kQ_ParametroPerifericos = uR"SQL(SELECT /*PRG #6018*/ *
  FROM ZORVA_PCP.PARAMETRO_BALANCA
 WHERE codigo_empresa = :CODIGO_EMPRESA
   AND estacao = :ESTACAO)SQL";
// The code is the second column, which b_bancoClick picks with ResultField = 2; changing the
// column order would put the name in CODIGO_BANCO. The name is compared in upper case, so the
// search pattern must be upper case to match.
constexpr platform::TextConstant kPesquisaBanco = uR"SQL(SELECT Nome "Banco", Codigo_Banco "Código"
  FROM ZORVA_FIN.Banco
 WHERE upper(Nome) LIKE :WordSearch)SQL";
// Takes no :WordSearch parameter and lists every kind, so b_especieClick turns WordSearch off. The
// code is again the second column.
constexpr platform::TextConstant kPesquisaEspecie = uR"SQL(SELECT Descricao "Descrição", Codigo_Especie "Código"
  FROM ZORVA_FIN.Especie_Titulo
 ORDER BY Descricao)SQL";

ZORVA_SQL_UNIT({"kQ_ParametroPerifericos", kQ_ParametroPerifericos}, {"kPesquisaBanco", kPesquisaBanco},
               {"kPesquisaEspecie", kPesquisaEspecie});

// Null while there is no settlement window. campo and define use the result without a test, so
// their callers must have checked it first.
platform::db::Query *cheques()
{
    return F_Recebimento_Titulo ? F_Recebimento_Titulo->Q_Cheque_Pre : nullptr;
}

// Null under the same condition as cheques(); FormShow tests both before it goes on.
platform::db::Query *titulos()
{
    return F_Recebimento_Titulo ? F_Recebimento_Titulo->Q_Recebimento_Titulo : nullptr;
}

// A null query counts as not being edited, so the exit handlers that begin with this test also
// leave quietly when there is no settlement window.
bool editando(const platform::db::Query *q)
{
    return q && (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert);
}

// Requires a non-null cheques(). Reading works in any state of an open list; to write from browse
// state go through define, which starts the edit.
platform::db::Field &campo(const char *nome)
{
    return cheques()->fieldByName(QString::fromLatin1(nome));
}

// The field set, the list put in edit first.
void define(const char *nome, const QVariant &valor)
{
    platform::db::Query *q = cheques();
    // Only browse state needs edit(). A cheque being inserted stays in insert, which the due date
    // and bar code checks rely on to recognise a new cheque.
    if (q->state() == DatasetState::Browse)
        q->edit();
    campo(nome).setValue(valor);
}

// Makes a field read-only instead of disabling it, and shows the state by its background. A widget
// that is not a DBEdit only changes colour.
void editavel(QWidget *e, bool sim)
{
    if (auto *d = qobject_cast<DBEdit *>(e))
        d->setReadOnly(!sim);
    PintaFundo(e, sim ? kCorJanela : kCorBotao);
}

// Shows the message, puts the focus back on the field and throws Abort, so nothing after the call
// runs in the handler. DBDate_VencimentoOriginalExit depends on this: a refused date is never
// copied to VENCIMENTO.
[[noreturn]] void recusa(QWidget *foco, const QString &texto)
{
    ui::messageDlg(texto, ui::MsgType::Error, ui::mbOK);
    FocaControle(foco);
    throw platform::Abort();
}

} // namespace

TF_Recebimento_Titulo_Cheque_Detalhe::TF_Recebimento_Titulo_Cheque_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"))
{
    setCaption(QStringLiteral("Detalhe Recebimento Cheque"));
    // With no settlement window the source is null and liga leaves the controls unbound, so the
    // window can still be built.
    platform::db::DataSource *ds = F_Recebimento_Titulo ? F_Recebimento_Titulo->DS_Cheque_Pre : nullptr;
    // Gives back a generic function, so one helper binds edits, texts and date fields alike. It
    // keeps the bare pointer to the field name, so pass string literals, which outlive the layout.
    auto liga = [ds](const char *nomeCampo) {
        return [ds, nomeCampo](auto *w) {
            if (ds)
                w->bind(ds, QString::fromLatin1(nomeCampo));
        };
    };
    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    auto busca = [](SpeedButton *&b, const char *nome, QStyle::StandardPixmap g = QStyle::SP_FileDialogContentsView) {
        return make(b, QString::fromLatin1(nome), glyph(g), fixedWidth(24));
    };
    // Label, the field with its button, the description.
    Column{margins(8, 8, 8, 8),
           Cells{columnStretch(2, 1),
                 legenda(QStringLiteral("Banco")),
                 Row{make(DBEdit_Banco, "DBEdit_Banco", liga("CODIGO_BANCO"), fixedWidth(110)),
                     busca(b_banco, "b_banco"), stretch()},
                 make(DBText_Banco, "DBText_Banco", liga("BANCO"), minWidth(240)),
                 br(),
                 legenda(QStringLiteral("Agência")),
                 make(DBEdit_Agencia, "DBEdit_Agencia", liga("CODIGO_AGENCIA"), fixedWidth(110)),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Conta")),
                 make(DBEdit_Conta, "DBEdit_Conta", liga("NUMERO_CONTA"), fixedWidth(110)),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Espécie")),
                 Row{make(DBEdit_Especie, "DBEdit_Especie", liga("CODIGO_ESPECIE"), fixedWidth(110)),
                     busca(b_especie, "b_especie"), stretch()},
                 make(DBText_Especie, "DBText_Especie", liga("DESCRICAO_ESPECIE")),
                 br(),
                 legenda(QStringLiteral("Cheque")),
                 make(DBEdit_Cheque, "DBEdit_Cheque", liga("NUMERO_CHEQUE"), fixedWidth(110)),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Código Barra")),
                 span(1, 2,
                      Row{make(DBEdit_CodigoBarra, "DBEdit_CodigoBarra", liga("CODIGO_BARRA"), fixedWidth(280)),
                          busca(b_codigo_barra, "b_codigo_barra", QStyle::SP_FileDialogDetailedView), stretch()}),
                 br(),
                 legenda(QStringLiteral("Vencimento Original")),
                 make(DBDate_VencimentoOriginal, "DBDate_VencimentoOriginal", liga("VENCIMENTO_ORIGINAL"),
                      fixedWidth(110)),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Vencimento")),
                 make(DBDate_Vencimento, "DBDate_Vencimento", liga("VENCIMENTO"), fixedWidth(110)),
                 empty(),
                 br(),
                 legenda(QStringLiteral("Cliente")),
                 make(DBText_CodigoCliente, "DBText_CodigoCliente", liga("CODIGO_CLIENTE")),
                 make(Label_Cliente, "Label_Cliente"),
                 br(),
                 make(Label_Empenho, "Label_Empenho", text(QStringLiteral("Empenho"))),
                 span(1, 2, make(DBText_Empenho, "DBText_Empenho", liga("EMPENHO"))),
                 br(),
                 legenda(QStringLiteral("Portador")),
                 span(1, 2, make(DBEdit_Portador, "DBEdit_Portador", liga("PORTADOR"))),
                 br(),
                 legenda(QStringLiteral("Valor")),
                 make(DBEdit_Valor, "DBEdit_Valor", liga("VALOR"), fixedWidth(110),
                      [](DBNumericEdit *n) { n->setDecimals(2); }),
                 empty()},
           stretch()}
        .attachTo(ClientArea);
    b_codigo_barra->setToolTip(QStringLiteral("Digitar o código de barras"));
    defineTamanhoCliente(560, 430);

    B_Configurar = new SpeedButton(QStringLiteral("Configurar"), ToolBar1, QStringLiteral("B_Configurar"),
                                   QStringLiteral("Configura a porta do leitor de cheques"));
    B_Configurar->setGlyph(QStyle::SP_ComputerIcon);
    ComLed1 = new serial::ComLed(ToolBar1, QStringLiteral("ComLed1"));
    ComLed1->setToolTip(QStringLiteral("Leitor Desativado"));
    ToolBar1->addSeparator(QStringLiteral("ToolSeparator_Leitor"), true);
    ToolBar1->addItem(B_Configurar);
    ToolBar1->addItem(ComLed1);
    // Its whole caption on the tool bar.
    B_Configurar->setFixedWidth(std::max(B_Configurar->width(), B_Configurar->sizeHint().width() + 8));

    // The reader's port as it starts: COM2, 2400 baud, 7 data bits, no parity, one stop bit.
    ComPort1 = new serial::ComPort(this);
    ComPort1->setObjectName(QStringLiteral("ComPort1"));
    ComPort1->setPort(QStringLiteral("COM2"));
    ComPort1->setBaudRate(2400);
    ComPort1->setDataBits(7);
    ComPort1->setParity(serial::Parity::None);
    ComPort1->setStopBits(serial::StopBits::One);
    ComPort1->setFlowControl(serial::FlowControl::None);
    ComDataPacket1 = new serial::ComDataPacket(this);
    ComDataPacket1->setObjectName(QStringLiteral("ComDataPacket1"));
    ComDataPacket1->setComPort(ComPort1);
    // A packet runs from STX and "<" to ":" and ETX. The escape \x02 ends at "<" because that is
    // not a hexadecimal digit; a digit or a letter from A to F put right after it would be read as
    // part of the escape.
    ComDataPacket1->startString = QByteArray("\x02<");
    ComDataPacket1->stopString = QByteArray(":\x03");
    // The handler is in place before the port can open: the constructor only sets it up, and
    // ConfiguraLeitor or B_ConfigurarClick opens it.
    ComDataPacket1->onPacket = [this](const QByteArray &p) { PacoteRecebido(p); };
    ComLed1->setComPort(ComPort1);
    ComLed1->onChange = [this](bool aceso) {
        ComLed1->setToolTip(aceso ? QStringLiteral("Leitor Ativado") : QStringLiteral("Leitor Desativado"));
    };

    B_Configurar->onClick = [this](QObject *s) { B_ConfigurarClick(s); };
    DBEdit_Banco->onExit = [this](QObject *s) { DBEdit_BancoExit(s); };
    b_banco->onClick = [this](QObject *s) { b_bancoClick(s); };
    DBEdit_Especie->onExit = [this](QObject *s) { DBEdit_EspecieExit(s); };
    b_especie->onClick = [this](QObject *s) { b_especieClick(s); };
    DBEdit_CodigoBarra->onExit = [this](QObject *s) { DBEdit_CodigoBarraExit(s); };
    b_codigo_barra->onClick = [this](QObject *s) { b_codigo_barraClick(s); };
    DBDate_VencimentoOriginal->onExit = [this](QObject *s) { DBDate_VencimentoOriginalExit(s); };
    DBDate_Vencimento->onExit = [this](QObject *s) { DBDate_VencimentoExit(s); };
    // F3 in the bank or kind field presses its search button. While a reader is in use b_banco is
    // disabled, so F3 does nothing there and the key is left as it came.
    for (auto [edit, botao] : {std::pair{DBEdit_Banco, b_banco}, std::pair{DBEdit_Especie, b_especie}})
        AoPressionarTecla(edit, [b = botao](int &key) {
            if (key == Qt::Key_F3 && b->isEnabled()) {
                key = 0;
                b->performClick();
            }
        });
}

TF_Recebimento_Titulo_Cheque_Detalhe::~TF_Recebimento_Titulo_Cheque_Detalhe()
{
    // Cleared only if it still points to this window, so destroying an older instance does not
    // lose a newer one.
    if (F_Recebimento_Titulo_Cheque_Detalhe == this)
        F_Recebimento_Titulo_Cheque_Detalhe = nullptr;
}

// Runs on the show and is repeated by B_NovoClick through OnShow, so each step must bear being run
// twice on the same window. The order matters: defaults come first because MostraDescricoes looks
// up the names from the codes they set, and the reader is prepared last, once the window is known
// to stay open.
void TF_Recebimento_Titulo_Cheque_Detalhe::FormShow(QObject *Sender)
{
    platform::db::Query *q = cheques();
    platform::db::Query *t = titulos();
    // 12.1
    FirstTabField = DBEdit_Banco;
    // Called after FirstTabField is set and before the null test, so the base show takes place
    // even without a settlement window.
    TF_DetailGrid2::FormShow(Sender);
    if (!q || !t)
        return;
    // 12.2
    Label_Empenho->setText(LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt() != 0
                               ? QStringLiteral("Conta Contábil")
                               : QStringLiteral("Empenho"));
    // 12.3
    if (q->state() == DatasetState::Insert && t->active() && !t->isEmpty()) {
        // Client and empenho come from the title the list stands on, while the value below is
        // summed over all the titles.
        campo("CODIGO_CLIENTE").setValue(t->fieldByName(QStringLiteral("CODIGO_CLIENTE")).value());
        campo("CODIGO_EMPENHO").setValue(t->fieldByName(QStringLiteral("CODIGO_EMPENHO")).value());
        campo("NUMERO_COBRANCA").setValue(0);
        // B_NovoClick clears mostra_valor, so a further cheque starts without a proposed value
        // instead of proposing the full total once more.
        if (mostra_valor) {
            Currency total;
            // A title with a null net value adds nothing: titles of 100,00, null and 50,00 propose
            // 150,00.
            for (platform::db::RecordWalk w(*t); w.next();)
                if (!t->fieldByName(QStringLiteral("VALOR_LIQUIDO")).isNull())
                    total += t->fieldByName(QStringLiteral("VALOR_LIQUIDO")).asCurrency();
            campo("VALOR").setAsCurrency(total);
        }
    }
    // 12.4
    MostraDescricoes();
    // 12.5 One title may take several cheques, several titles one cheque only.
    TF_Recebimento_Titulo_Cheque *janela = F_Recebimento_Titulo_Cheque;
    // Examples: 1 title with 3 cheques passes, as 1 < 2; 3 titles with no cheque pass, as 0 < 1; 3
    // titles with 1 cheque fail both tests, so an insert is cancelled and a change goes on without
    // "Novo".
    if (t->recordCount() < 2 || F_Recebimento_Titulo->v_total_cheques_inserido < 1) {
        // The "Adiciona" of the settlement window is opened again only in a new settlement; in any
        // other operation it keeps the state it had.
        if (janela && janela->operacao_cheque == QLatin1String("N"))
            janela->b_adiciona->setEnabled(true);
        B_Novo->setEnabled(true);
        Novo1->setEnabled(true);
    } else if (q->state() == DatasetState::Insert) {
        // The insert is cancelled before the window closes, so the record just filled with
        // defaults does not stay in the list. The return skips ConfiguraCampos, and with it the
        // opening of the reader's port.
        q->cancel();
        if (janela)
            janela->b_adiciona->setEnabled(false);
        closeForm();
        return;
    } else if (q->state() == DatasetState::Edit) {
        // The cheque already there may still be changed, but a second one cannot be started from
        // this window.
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
    }
    // 12.7
    ConfiguraCampos();
}

// Looks up the names behind the empenho and client codes. Calls campo directly, so the cheque list
// must exist, as FormShow has checked.
void TF_Recebimento_Titulo_Cheque_Detalhe::MostraDescricoes()
{
    const QVariant empenho = campo("CODIGO_EMPENHO").value();
    const QVariant cliente = campo("CODIGO_CLIENTE").value();
    // A null code gives a null description without a lookup.
    const QVariant descricao = empenho.isNull()
                                   ? QVariant()
                                   : BuscaValor(QStringLiteral("zorva_ger.empenho"), QStringLiteral("descricao"),
                                                QStringLiteral("codigo_empenho"), empenho);
    // The description is stored only in edit or insert. A cheque merely being viewed is not put in
    // edit by showing its names; Label_Cliente is filled in either case.
    if (editando(cheques()))
        campo("EMPENHO").setValue(descricao);
    const QString nome = cliente.isNull()
                             ? QString()
                             : BuscaValor(QStringLiteral("zorva_fin.cliente"), QStringLiteral("razao_social"),
                                          QStringLiteral("codigo_cliente"), cliente)
                                   .toString();
    Label_Cliente->setText(nome);
    // The cheque list shows the client as it is stored.
    if (editando(cheques()))
        campo("CLIENTE").setValue(nome.isEmpty() ? QVariant() : QVariant(nome));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ConfiguraCampos()
{
    // Only the value 1 turns the reader on; any other setting means the cheque is typed.
    utiliza_leitor_cheque = LeConfiguracao(QStringLiteral("utiliza_leitor_cheque")).toInt();
    const bool leitor = utiliza_leitor_cheque == 1;
    B_Configurar->setVisible(leitor);
    ComLed1->setVisible(leitor);
    // With a reader these four fields are read-only and get their values from the line read.
    // Without one they are typed, and the bar code field is closed instead.
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_Banco, DBEdit_Agencia, DBEdit_Conta, DBEdit_Cheque})
        editavel(w, !leitor);
    b_banco->setEnabled(!leitor);
    if (!leitor) {
        editavel(DBEdit_CodigoBarra, false);
        b_codigo_barra->setEnabled(false);
        return;
    }
    const bool configurado = ConfiguraLeitor();
    // The bar code is typed straight away when the reader could not be prepared or its type is
    // "L". Otherwise the field starts read-only and b_codigo_barra opens it on demand. Field and
    // button are thus opposites, and DBEdit_CodigoBarraExit uses the button's state to decide
    // whether to close the field again.
    const bool digitado = !configurado || Tipo_Leitor == QLatin1String("L");
    editavel(DBEdit_CodigoBarra, digitado);
    b_codigo_barra->setEnabled(!digitado);
    FocaControle(DBEdit_CodigoBarra);
}

// Returns false only when an exception was caught. A workstation without parameters, or with a
// type other than "S", returns true with the port untouched, so true does not mean that the port
// is open.
bool TF_Recebimento_Titulo_Cheque_Detalhe::ConfiguraLeitor()
{
    try {
        // 13.1
        const platform::db::Row p =
            platform::db::selectRow(BaseDados(), kQ_ParametroPerifericos,
                                    {{"CODIGO_EMPRESA", EmpresaAtual()}, {"ESTACAO", NomeEstacao().toUpper()}});
        Tipo_Leitor = p ? p[QStringLiteral("TIPO_LEITOR")].asString() : QString();
        // 13.2
        if (p && Tipo_Leitor == QLatin1String("S")) {
            // Closed before the parameters are applied, because the show can run again, as after
            // "Novo", with the port still open from the time before.
            ComPort1->close();
            AplicaParametrosLeitor(
                *ComPort1, [&p](const char *c) -> const platform::db::Field & { return p[QString::fromLatin1(c)]; });
            ComDataPacket1->reset();
            ComPort1->open();
        }
        return true;
    } catch (const std::exception &) {
        // 13.3
        ui::messageDlg(QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\nVerifique as suas "
                                      "configurações no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"),
                       ui::MsgType::Error, ui::mbOK);
        // ConfiguraCampos answers false by opening the bar code field for typing, so a reader that
        // fails does not stop the settlement.
        return false;
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_ConfigurarClick(QObject *)
{
    // 14. Failures are left alone: the cheque can still be typed.
    try {
        // The port is released while its settings are changed and opened again afterwards, unless
        // the dialog has left it connected.
        ComPort1->close();
        ComPort1->setupDialog(this);
        if (!ComPort1->connected())
            ComPort1->open();
    } catch (const std::exception &) {
    }
}

// Readings are taken only while this window is the active one. With a search or a message in front
// of it, a packet is dropped rather than written to the cheque behind.
bool TF_Recebimento_Titulo_Cheque_Detalhe::RecebeLeitura() const
{
    return isVisible() && isActiveWindow();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::PacoteRecebido(const QByteArray &pacote)
{
    // 15.1
    if (!RecebeLeitura())
        return;
    // Latin-1 turns each byte into exactly one character, so positions in the packet stay the same
    // for CortaLinhaCheque. The call comes from the port and not from a user action, hence the
    // guard around it.
    ui::guarded([&] { LeLinhaCheque(QString::fromLatin1(pacote)); });
}

// Fills the cheque from one line, whether it came from the port or was typed in the bar code
// field. Without an open list it does nothing.
void TF_Recebimento_Titulo_Cheque_Detalhe::LeLinhaCheque(const QString &linha)
{
    platform::db::Query *q = cheques();
    if (!q || !q->active())
        return;
    // 15.2-15.3
    const std::optional<lt::LinhaCheque> l = lt::CortaLinhaCheque(linha);
    // The line is cut completely before any field is written, so a line that cannot be read leaves
    // the cheque as it was.
    if (!l) {
        ui::messageDlg(QStringLiteral("Erro na leitura do cheque!"), ui::MsgType::Error, ui::mbOK);
        return;
    }
    // Has to come before DBEdit_BancoExit: define puts a browsed record in edit, and that handler
    // returns at once when the record is not being edited.
    define("CODIGO_BANCO", l->banco);
    DBEdit_BancoExit(nullptr);
    define("CODIGO_AGENCIA", l->agencia);
    define("NUMERO_CHEQUE", l->cheque);
    define("NUMERO_CONTA", l->conta);
    define("CODIGO_BARRA", l->codigoBarra);
    // 15.4
    if (DBDate_VencimentoOriginal->isEnabled())
        FocaControle(DBDate_VencimentoOriginal);
}

// Handles a typed line first, then checks the code that results, then closes the field if the
// button had opened it.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit_CodigoBarraExit(QObject *)
{
    platform::db::Query *q = cheques();
    if (!q || !q->active())
        return;
    // 16.
    const QString digitado = DBEdit_CodigoBarra->text();
    // A read-only field is skipped, so leaving it after a reading from the port does not process
    // the same line again. Blank text is skipped too and brings no reading error.
    if (utiliza_leitor_cheque == 1 && !DBEdit_CodigoBarra->isReadOnly() && !digitado.trimmed().isEmpty())
        LeLinhaCheque(digitado);
    // Read after LeLinhaCheque, which may have replaced the typed text with the bar code cut from
    // it.
    const QString codigo = campo("CODIGO_BARRA").asString();
    // Checked for new cheques only, and an empty code passes. A code of 30 characters is accepted;
    // 29 or 31 are refused and the focus goes back to the field.
    if (q->state() == DatasetState::Insert && !codigo.isEmpty() && codigo.size() != 30)
        recusa(DBEdit_CodigoBarra, QStringLiteral("Quantidade de caracteres inválida para o código de barras !"));
    // An enabled button means the field was opened by b_codigo_barraClick, so it is closed again.
    // Where the code is always typed the button is disabled and the field stays open.
    if (b_codigo_barra->isEnabled())
        editavel(DBEdit_CodigoBarra, false);
}

// Opens the field until it is left; DBEdit_CodigoBarraExit then makes it read-only again.
void TF_Recebimento_Titulo_Cheque_Detalhe::b_codigo_barraClick(QObject *)
{
    // 17.
    editavel(DBEdit_CodigoBarra, true);
    FocaControle(DBEdit_CodigoBarra);
}

// Shows the bank's name for the code in the record, or clears it when the code is null. Also
// called directly after a reading or a search, where the code is set by the program and not by
// leaving the field.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit_BancoExit(QObject *)
{
    // 18.
    if (!editando(cheques()))
        return;
    const QVariant codigo = campo("CODIGO_BANCO").value();
    campo("BANCO").setValue(codigo.isNull() ? QVariant()
                                            : BuscaValor(QStringLiteral("zorva_fin.banco"), QStringLiteral("nome"),
                                                         QStringLiteral("codigo_banco"), codigo));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::b_bancoClick(QObject *)
{
    if (!F_PesquisaGlobal || !cheques())
        return;
    // The search window is shared with b_especieClick, so each caller sets the statement,
    // ResultField and WordSearch itself and relies on nothing left from the last search.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaBanco);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    // Returning before define keeps the cheque unchanged, and not even in edit, when the search
    // gives no result.
    if (v.isNull())
        return;
    define("CODIGO_BANCO", v);
    DBEdit_BancoExit(DBEdit_Banco);
    FocaControle(DBEdit_Banco);
}

// The counterpart of DBEdit_BancoExit for the kind of title, also called after a search.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit_EspecieExit(QObject *)
{
    // 19.
    if (!editando(cheques()))
        return;
    // Read as text, so a null and an empty code are treated alike and both clear the description.
    const QString codigo = campo("CODIGO_ESPECIE").asString();
    campo("DESCRICAO_ESPECIE")
        .setValue(codigo.isEmpty() ? QVariant()
                                   : BuscaValor(QStringLiteral("zorva_fin.especie_titulo"), QStringLiteral("descricao"),
                                                QStringLiteral("codigo_especie"), codigo));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::b_especieClick(QObject *)
{
    if (!F_PesquisaGlobal || !cheques())
        return;
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(kPesquisaEspecie);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant v = F_PesquisaGlobal->Open();
    if (v.isNull())
        return;
    define("CODIGO_ESPECIE", v);
    DBEdit_EspecieExit(DBEdit_Especie);
}

// For a new cheque, checks the original due date and proposes it as the due date. An empty date is
// left alone.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBDate_VencimentoOriginalExit(QObject *)
{
    platform::db::Query *q = cheques();
    // 20. Only while inserting.
    if (!q || q->state() != DatasetState::Insert)
        return;
    const QDate data = DBDate_VencimentoOriginal->date();
    if (data.isNull())
        return;
    // Today is accepted, yesterday is refused.
    if (data < ui::now().date())
        recusa(DBDate_VencimentoOriginal, QStringLiteral("Data de vencimento não pode ser menor que a data atual!"));
    // Replaces any due date typed before, so a different VENCIMENTO has to be entered after the
    // original one.
    campo("VENCIMENTO").setValue(campo("VENCIMENTO_ORIGINAL").value());
}

// Unlike the original due date, this one is checked in any state, so changing an old cheque whose
// due date has passed is refused on leaving the field. An empty date passes.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBDate_VencimentoExit(QObject *)
{
    const QDate data = DBDate_Vencimento->date();
    if (!data.isNull() && data < ui::now().date())
        recusa(DBDate_Vencimento, QStringLiteral("Data de vencimento não pode ser menor que a data atual!"));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_GravaClick(QObject *Sender)
{
    // 21.
    TF_DetailGrid2::B_GravaClick(Sender);
    // Label_Cliente is not bound to the list, so it would go on showing the saved cheque's client.
    // If the base save throws, the name stays with the cheque still on screen.
    Label_Cliente->clear();
}

// The order is fixed: save, reset the flags, start the new record, then run the show again, which
// fills defaults only for a record in insert state. With several titles and a cheque already
// counted, that show cancels the new record and closes the window.
void TF_Recebimento_Titulo_Cheque_Detalhe::B_NovoClick(QObject *)
{
    // 21. The current cheque saved, then a new one shown as one from "Adiciona".
    Grava();
    Label_Cliente->clear();
    if (F_Recebimento_Titulo_Cheque)
        F_Recebimento_Titulo_Cheque->operacao = QStringLiteral("N");
    // Must be cleared before OnShow, since FormShow reads it to decide whether to propose the
    // total of the titles.
    mostra_valor = false;
    Novo();
    if (OnShow)
        OnShow(B_Novo);
}
