/*
 * Converts receivable titles prepared for settlement into new titles of the same total. The
 * prepared titles come from tr::TitulosPreparados and their total from a SUM in the database,
 * while the new titles sit in the cached dataset Q_Titulo_Destino, which the detail dialog edits
 * and whose insert and post events fill and check every row. The window's work shares one
 * transaction, m_transacao: the actions that change data call tr::Abre on it first, OK concludes
 * it, Cancel undoes it and destroying the form resets it. OK compares both totals before it hands
 * the new titles' keys to lt::RegistraConversao, so Q_Total has to be open before TotalOrigem is
 * called.
 */
#include "U_Recebimento_Titulo_Conversao.h"

#include "ConversaoTitulos.h"
#include "LiquidacaoTitulos.h"
#include "TransacaoRecebimento.h"
#include "U_RRelatorioNotaPromissoria.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Conversao_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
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

using namespace platform::controls;
using platform::Currency;
namespace ui = platform::ui;
namespace lt = liquidacao_titulos;
namespace tr = transacao_recebimento;

// Set in FormCreate, before the detail dialog is made, and cleared by the destructor; outside that
// span it is null.
TF_Recebimento_Titulo_Conversao *F_Recebimento_Titulo_Conversao = nullptr;

namespace {

// Sums VALOR_BRUTO, the same column the origin grid shows. An aggregate without GROUP BY returns
// one row even when the table is empty, and its VALOR is then null, which TotalOrigem turns into
// zero.
constexpr platform::TextConstant kQ_Total = uR"SQL(SELECT SUM(VALOR_BRUTO) VALOR FROM ZORVA_FIN.WORK_RECEBIMENTO)SQL";
constexpr platform::TextConstant kNomeCliente = uR"SQL(SELECT c.razao_social
  FROM zorva_fin.cliente c
 WHERE c.codigo_cliente = :CODIGO_CLIENTE)SQL";
// The new titles: it opens empty; the titles are added through the cache.
constexpr platform::TextConstant kQ_Titulo_Destino = uR"SQL(SELECT /*PRG# 8003*/ T.SEQUENCIAL_TITULO_RECEBER,
       T.CODIGO_EMPENHO, T.CODIGO_CLIENTE, T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR,
       T.NUMERO_TITULO, T.MULTA, T.MORA_DIARIA, T.DESCONTO, T.DATA_DESCONTO, T.SEQUENCIAL_ESPECIE_TITULO, T.ORIGEM,
       T.CODIGO_REPRESENTANTE, T.CODIGO_EMPRESA, T.NUMERO_TITULO_BANCO, T.ABATIMENTO, T.DESPESAS,
       T.CODIGO_EMPRESA_ORIGEM, T.CODIGO_INDICE, T.CODIGO_BANCO, T.JUROS, T.JUROS_BANCO, T.JUROS_CHEQUE,
       T.JUROS_DINHEIRO, T.OBSERVACAO, T.SITUACAO, T.CODIGO_EMPRESA_LOCAL, T.ID_ESPECIE_COBRANCA,
       E.CODIGO_ESPECIE, E.DESCRICAO AS DESCRICAO_ESPECIE_TITULO, I.DESCRICAO AS DESCRICAO_INDICE,
       G.DESCRICAO AS DESCRICAO_EMPENHO, EMP.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA_ORIGEM,
       C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, EC.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA,
       SUBSTR(ZORVA_FIN.DESCRICAO_REPRESENTANTE(T.CODIGO_REPRESENTANTE), 1, 40) AS RAZAO_SOCIAL_REPRESENTANTE
  FROM ZORVA_FIN.TITULO_RECEBER T
  JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE
  JOIN ZORVA_GER.EMPENHO G ON G.CODIGO_EMPENHO = T.CODIGO_EMPENHO
  JOIN ZORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL
  JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE
  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
 WHERE T.SEQUENCIAL_TITULO_RECEBER = -1)SQL";
// Writes only columns of TITULO_RECEBER. The joined ones that the select also brings
// (CODIGO_ESPECIE and the descriptions) are left out, so a change to the kind's code reaches the
// table only through SEQUENCIAL_ESPECIE_TITULO, which the beforePost handler derives from it. A
// column added here has to be in the select as well, since the parameters take their values from
// the fields of the same name.
constexpr platform::TextConstant kInsereDestino = uR"SQL(INSERT INTO ZORVA_FIN.TITULO_RECEBER
       (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPENHO, CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL,
        DATA_VENCIMENTO, VALOR, NUMERO_TITULO, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO,
        ORIGEM, CODIGO_REPRESENTANTE, CODIGO_EMPRESA, NUMERO_TITULO_BANCO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA_ORIGEM,
        CODIGO_INDICE, CODIGO_BANCO, JUROS, JUROS_BANCO, JUROS_CHEQUE, JUROS_DINHEIRO, OBSERVACAO, SITUACAO,
        CODIGO_EMPRESA_LOCAL, ID_ESPECIE_COBRANCA)
VALUES (:SEQUENCIAL_TITULO_RECEBER, :CODIGO_EMPENHO, :CODIGO_CLIENTE, :DATA_EMISSAO, :DATA_VENCIMENTO_ORIGINAL,
        :DATA_VENCIMENTO, :VALOR, :NUMERO_TITULO, :MULTA, :MORA_DIARIA, :DESCONTO, :DATA_DESCONTO,
        :SEQUENCIAL_ESPECIE_TITULO, :ORIGEM, :CODIGO_REPRESENTANTE, :CODIGO_EMPRESA, :NUMERO_TITULO_BANCO, :ABATIMENTO,
        :DESPESAS, :CODIGO_EMPRESA_ORIGEM, :CODIGO_INDICE, :CODIGO_BANCO, :JUROS, :JUROS_BANCO, :JUROS_CHEQUE,
        :JUROS_DINHEIRO, :OBSERVACAO, :SITUACAO, :CODIGO_EMPRESA_LOCAL, :ID_ESPECIE_COBRANCA))SQL";
// The key is among the columns set, so the row is found by OLD_SEQUENCIAL_TITULO_RECEBER, the
// value before the edit. With the new value in the WHERE, a row whose key had changed would not be
// matched.
constexpr platform::TextConstant kModificaDestino = uR"SQL(UPDATE ZORVA_FIN.TITULO_RECEBER
   SET SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPENHO = :CODIGO_EMPENHO,
       CODIGO_CLIENTE = :CODIGO_CLIENTE, DATA_EMISSAO = :DATA_EMISSAO,
       DATA_VENCIMENTO_ORIGINAL = :DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO = :DATA_VENCIMENTO, VALOR = :VALOR,
       NUMERO_TITULO = :NUMERO_TITULO, MULTA = :MULTA, MORA_DIARIA = :MORA_DIARIA, DESCONTO = :DESCONTO,
       DATA_DESCONTO = :DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO, ORIGEM = :ORIGEM,
       CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, CODIGO_EMPRESA = :CODIGO_EMPRESA,
       NUMERO_TITULO_BANCO = :NUMERO_TITULO_BANCO, ABATIMENTO = :ABATIMENTO, DESPESAS = :DESPESAS,
       CODIGO_EMPRESA_ORIGEM = :CODIGO_EMPRESA_ORIGEM, CODIGO_INDICE = :CODIGO_INDICE, CODIGO_BANCO = :CODIGO_BANCO,
       JUROS = :JUROS, JUROS_BANCO = :JUROS_BANCO, JUROS_CHEQUE = :JUROS_CHEQUE, JUROS_DINHEIRO = :JUROS_DINHEIRO,
       OBSERVACAO = :OBSERVACAO, SITUACAO = :SITUACAO, CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA_LOCAL,
       ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA
 WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER)SQL";
constexpr platform::TextConstant kExcluiDestino = uR"SQL(DELETE FROM ZORVA_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER)SQL";
// Gives the code and description proposed for a new title, but not the key, which is looked up
// again from the code when the row is posted.
constexpr platform::TextConstant kEspecieNpr = uR"SQL(SELECT e.codigo_especie, e.descricao
  FROM zorva_fin.especie_titulo e
 WHERE e.codigo_especie = 'NPR'
 ORDER BY e.sequencial_especie_titulo
 LIMIT 1)SQL";
// A code may belong to more than one row; the ORDER BY makes LIMIT 1 pick the lowest key every
// time, instead of whichever row the database returns first.
constexpr platform::TextConstant kEspecieTitulo = uR"SQL(SELECT e.sequencial_especie_titulo
  FROM zorva_fin.especie_titulo e
 WHERE e.codigo_especie = :CODIGO_ESPECIE
 ORDER BY e.sequencial_especie_titulo
 LIMIT 1)SQL";

// Pairs each SQL constant above with its own name as text; a statement added or renamed above
// needs the same change in this list.
ZORVA_SQL_UNIT({"kQ_Total", kQ_Total}, {"kNomeCliente", kNomeCliente}, {"kQ_Titulo_Destino", kQ_Titulo_Destino},
               {"kInsereDestino", kInsereDestino}, {"kModificaDestino", kModificaDestino},
               {"kExcluiDestino", kExcluiDestino}, {"kEspecieNpr", kEspecieNpr}, {"kEspecieTitulo", kEspecieTitulo});

// The sum of a column over a list, exactly.
Currency soma(platform::db::Query *q, const char *coluna)
{
    Currency total;
    // A missing or closed list counts as zero rather than an error, so the total can be asked for
    // before the dataset is opened.
    if (!q || !q->active())
        return total;
    for (platform::db::RecordWalk w(*q); w.next();) {
        // Null values are skipped: rows of 10.10, null and 5.05 give 15.15.
        const platform::db::Field &f = q->fieldByName(QString::fromLatin1(coluna));
        if (!f.isNull())
            total += f.asCurrency();
    }
    return total;
}

// Besides filling the labels, this text decides in B_OKClick whether the two totals agree.
// Changing the number of decimals here therefore also changes which conversions are accepted.
QString moeda(Currency v)
{
    return platform::formatCurrency(QStringLiteral(",0.00"), v);
}

SpeedButton *comTexto(SpeedButton *b)
{
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

// Builds the datasets first, because DBGrid2 takes DS_Titulo_Destino while the layout is being
// described, then the controls, and last the menus and handlers, which use the grid and button
// pointers that the layout fills in. No dataset is opened here; FormShow does that.
TF_Recebimento_Titulo_Conversao::TF_Recebimento_Titulo_Conversao(QWidget *AOwner)
    : TFilter(AOwner, QStringLiteral("F_Recebimento_Titulo_Conversao"))
{
    setCaption(QStringLiteral("Detalhes Recebimento"));
    B_OK->setText(QStringLiteral("&OK"));
    B_Cancela->setText(QStringLiteral("&Cancela"));
    Q_Total = new platform::db::Query(this);
    Q_Total->setObjectName(QStringLiteral("Q_Total"));
    Q_Total->setSql(kQ_Total);
    Q_Titulo_Destino = new platform::db::Query(this);
    Q_Titulo_Destino->setObjectName(QStringLiteral("Q_Titulo_Destino"));
    Q_Titulo_Destino->setSql(kQ_Titulo_Destino);
    DS_Titulo_Destino = new platform::db::DataSource(this);
    DS_Titulo_Destino->setObjectName(QStringLiteral("DS_Titulo_Destino"));
    DS_Titulo_Destino->setDataSet(Q_Titulo_Destino);
    UpdateSQL1 = new platform::db::UpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    UpdateSQL1->insertSql = QStringList{kInsereDestino};
    UpdateSQL1->modifySql = QStringList{kModificaDestino};
    UpdateSQL1->deleteSql = QStringList{kExcluiDestino};
    // The select joins several tables, so its rows cannot simply be written back as they are.
    // Posted changes wait in the cache, and UpdateSQL1 supplies the statements that write
    // TITULO_RECEBER alone.
    Q_Titulo_Destino->setCachedUpdates(true);
    Q_Titulo_Destino->setUpdateObject(UpdateSQL1);
    // The formats are set after opening, when the fields can be found by name, and are set again
    // whenever the dataset is reopened.
    Q_Titulo_Destino->afterOpen = [](platform::db::Dataset &d) {
        for (const char *c : {"VALOR", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA"})
            d.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral(",0.00"));
        d.fieldByName(QStringLiteral("MORA_DIARIA")).setDisplayFormat(QStringLiteral(",0.0000"));
        d.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
    Q_Titulo_Destino->beforeInsert = [this](platform::db::Dataset &d) { Q_Titulo_DestinoBeforeInsert(d); };
    Q_Titulo_Destino->afterInsert = [this](platform::db::Dataset &d) { Q_Titulo_DestinoAfterInsert(d); };
    Q_Titulo_Destino->beforePost = [this](platform::db::Dataset &d) { Q_Titulo_DestinoBeforePost(d); };

    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    // Takes the member pointer by reference so that make can store the new button in it; the click
    // handlers further down rely on that.
    auto botao = [](SpeedButton *&b, const char *nome, const char *texto, const char *dica, QStyle::StandardPixmap g) {
        return make(b, QString::fromLatin1(nome), text(QString::fromUtf8(texto)), tooltip(QString::fromUtf8(dica)),
                    glyph(g), [](SpeedButton *s) { comTexto(s); });
    };
    Column{
        margins(8, 8, 8, 8),
        Row{legenda(QStringLiteral("Cliente")), make(Label_Cliente, "Label_Cliente", bold(), minWidth(420)), stretch()},
        grow(panel(make(GroupBox_Origem, "GroupBox_Origem", title(QStringLiteral("Origem"))),
                   Column{grow(make(DBGrid1, "DBGrid1", readOnly())),
                          Row{botao(b_exclui_origem, "b_exclui_origem", "E&xclui", "Exclui o registro corrente",
                                    QStyle::SP_TrashIcon),
                              stretch(), legenda(QStringLiteral("Total")),
                              make(Label_Total, "Label_Total", bold(), minWidth(110))}})),
        grow(panel(
            make(GroupBox_Destino, "GroupBox_Destino", title(QStringLiteral("Destino"))),
            Column{
                grow(make(DBGrid2, "DBGrid2", dataSource(DS_Titulo_Destino), readOnly())),
                Row{botao(b_adiciona, "b_adiciona", "&Adiciona", "Adiciona registros", QStyle::SP_FileDialogNewFolder),
                    botao(b_modifica, "b_modifica", "&Modifica", "Modifica o registro corrente",
                          QStyle::SP_FileDialogDetailedView),
                    botao(b_exclui, "b_exclui", "&Exclui", "Exclui o registro corrente", QStyle::SP_TrashIcon),
                    botao(B_Imprime, "B_Imprime", "Im&prime", "Imprime os titulos", QStyle::SP_FileDialogContentsView),
                    stretch(), legenda(QStringLiteral("Total")),
                    make(lbTotalTitulo, "lbTotalTitulo", bold(), minWidth(110))}})),
    }
        .attachTo(ClientArea);
    Label_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTotalTitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without the settlement window the origin grid stays unbound. The handlers do not depend on
    // it, since they get the prepared titles from tr::TitulosPreparados and not from the grid.
    if (F_Recebimento_Titulo)
        DBGrid1->setDataSource(F_Recebimento_Titulo->DS_Recebimento_Titulo);
    // Both grids show the same six columns except for the amount, which is VALOR_BRUTO for the
    // prepared titles and VALOR for the new ones. These are the columns the two totals add up, so
    // each total matches its grid.
    for (DBGrid *g : {DBGrid1, DBGrid2}) {
        const bool origem = g == DBGrid1;
        g->addColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 60);
        g->addColumn(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), QStringLiteral("Chave"), 80);
        g->addColumn(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("Espécie"), 60);
        g->addColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Número Titulo"), 130);
        g->addColumn(QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Vencimento"), 90);
        g->addColumn(origem ? QStringLiteral("VALOR_BRUTO") : QStringLiteral("VALOR"), QStringLiteral("Valor"), 110);
    }

    PopupMenu_Origem = new PopupMenu(this, QStringLiteral("PopupMenu_Origem"));
    Exclui_Origem1 = PopupMenu_Origem->addItem(QStringLiteral("E&xclui"), QStringLiteral("Exclui_Origem1"),
                                               QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu_Origem->attachTo(DBGrid1);
    PopupMenu_Destino = new PopupMenu(this, QStringLiteral("PopupMenu_Destino"));
    Adiciona1 = PopupMenu_Destino->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona1"),
                                           QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu_Destino->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica1"),
                                           shortcutKeys(QStringLiteral("Enter")));
    Exclui1 = PopupMenu_Destino->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"),
                                         QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu_Destino->attachTo(DBGrid2);
    defineTamanhoCliente(640, 560);

    b_exclui_origem->onClick = [this](QObject *s) { b_exclui_origemClick(s); };
    b_adiciona->onClick = [this](QObject *s) { b_adicionaClick(s); };
    b_modifica->onClick = [this](QObject *s) { b_modificaClick(s); };
    b_exclui->onClick = [this](QObject *s) { b_excluiClick(s); };
    B_Imprime->onClick = [this](QObject *s) { B_ImprimeClick(s); };
    // The double click calls the handler directly, not through the button, so it has to test the
    // enabled state itself.
    DBGrid2->onDblClick = [this](QObject *s) {
        if (b_modifica->isEnabled())
            b_modificaClick(s);
    };
    // Each item acts only while its button is enabled.
    for (auto [item, b] : {std::pair{Exclui_Origem1, b_exclui_origem}, std::pair{Adiciona1, b_adiciona},
                           std::pair{Modifica1, b_modifica}, std::pair{Exclui1, b_exclui}})
        item->onClick = [b = b](QObject *) {
            // The button pointer was copied into the lambda by an init capture. A reference to the
            // loop's binding would dangle once the loop ended, long before the item is chosen.
            if (b->isEnabled())
                b->performClick();
        };
}

TF_Recebimento_Titulo_Conversao::~TF_Recebimento_Titulo_Conversao()
{
    // Clears the global only if it still points here, so destroying one window does not drop the
    // pointer to another created since.
    if (F_Recebimento_Titulo_Conversao == this)
        F_Recebimento_Titulo_Conversao = nullptr;
}

void TF_Recebimento_Titulo_Conversao::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    // 1. The dialog binds to this window's new titles as it is made.
    F_Recebimento_Titulo_Conversao = this;
    F_Recebimento_Titulo_Conversao_Detalhe = ui::create<TF_Recebimento_Titulo_Conversao_Detalhe>(this);
}

// Deletes the dialog while the dataset it is bound to still exists, and nulls its pointer, which
// the add, change and delete handlers test before use. The transaction is released after that and
// before the base class finishes.
void TF_Recebimento_Titulo_Conversao::FormDestroy(QObject *Sender)
{
    delete F_Recebimento_Titulo_Conversao_Detalhe;
    F_Recebimento_Titulo_Conversao_Detalhe = nullptr;
    // A conversion neither confirmed nor cancelled writes nothing.
    m_transacao.reset();
    TFilter::FormDestroy(Sender);
}

void TF_Recebimento_Titulo_Conversao::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    tr::Abre(m_transacao);
    // An already open dataset is kept, with whatever rows it holds, when the window is shown
    // again.
    if (!Q_Titulo_Destino->active())
        Q_Titulo_Destino->open();
    // 2.
    platform::db::Query *o = tr::TitulosPreparados();
    if (o && o->active() && !o->isEmpty()) {
        // The customer is taken from the current prepared title, the record that the beforeInsert
        // and afterInsert flow also copies its defaults from. With no prepared titles the label is
        // left as it was.
        const QVariant cliente = o->fieldByName(QStringLiteral("CODIGO_CLIENTE")).value();
        Label_Cliente->setText(
            cliente.toString() + QStringLiteral(" - ") +
            platform::db::selectValue(BaseDados(), kNomeCliente, {{"CODIGO_CLIENTE", cliente}}).toString());
    }
    // Has to run before a title can be added: the amount proposed for a new title is computed from
    // Q_Total, which is opened here.
    AbreTotal();
    AtualizaTotalTitulo();
}

// Closing and reopening runs the SUM again, since an open query would keep showing the old result.
// It reads the database, so a change to the prepared titles counts only after applyUpdates has
// sent it.
void TF_Recebimento_Titulo_Conversao::AbreTotal()
{
    Q_Total->close();
    Q_Total->open();
    Label_Total->setText(moeda(TotalOrigem()));
}

// Reads the result of the last AbreTotal and does not run the query itself; Q_Total must be open.
Currency TF_Recebimento_Titulo_Conversao::TotalOrigem() const
{
    const platform::db::Field &f = Q_Total->fieldByName(QStringLiteral("VALOR"));
    return f.isNull() ? Currency() : f.asCurrency();
}

// Adds up the rows held in the dataset, so titles still waiting in the cache are counted, unlike
// the origin total, which comes from the database.
void TF_Recebimento_Titulo_Conversao::AtualizaTotalTitulo()
{
    lbTotalTitulo->setText(moeda(soma(Q_Titulo_Destino, "VALOR")));
}

// Removes the current prepared title after a confirmation and writes the deletion at once, because
// the origin total is summed in the database and would otherwise still include it.
void TF_Recebimento_Titulo_Conversao::b_exclui_origemClick(QObject *)
{
    // 3.
    platform::db::Query *o = tr::TitulosPreparados();
    if (!o || !o->active() || o->isEmpty())
        return;
    if (ui::messageDlg(QStringLiteral("Deseja excluir registro?"), ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    tr::Abre(m_transacao);
    try {
        // Declared inside the try so that on a failure the step is already undone when the catch
        // block runs, and AbreTotal there reads the sum without the failed deletion.
        platform::db::Transaction passo(BaseDados());
        o->deleteRecord();
        o->applyUpdates();
        passo.commit();
        // The cache is marked as written only after the commit succeeds. Done earlier, a failed
        // commit would leave cancelUpdates nothing to restore, and the list would lack a title the
        // database still has.
        o->commitUpdates();
    } catch (...) {
        o->cancelUpdates();
        AbreTotal();
        throw;
    }
    AbreTotal();
}

void TF_Recebimento_Titulo_Conversao::b_adicionaClick(QObject *)
{
    if (!F_Recebimento_Titulo_Conversao_Detalhe)
        return;
    // 4.
    tr::Abre(m_transacao);
    // Inserting into the dataset fires the handlers below in order: beforeInsert works out the
    // amount still open, afterInsert fills the row, and beforePost resolves the kind and checks
    // the row when it is posted.
    F_Recebimento_Titulo_Conversao_Detalhe->NovoRegistro(*Q_Titulo_Destino);
    AtualizaTotalTitulo();
}

void TF_Recebimento_Titulo_Conversao::b_modificaClick(QObject *)
{
    if (!F_Recebimento_Titulo_Conversao_Detalhe || Q_Titulo_Destino->isEmpty())
        return;
    tr::Abre(m_transacao);
    F_Recebimento_Titulo_Conversao_Detalhe->AlteraRegistro(*Q_Titulo_Destino);
    AtualizaTotalTitulo();
}

// Removing a title raises what is left to distribute. With 1,000.00 of origins and new titles of
// 600.00 and 400.00, deleting the second makes the next added title propose 400.00.
void TF_Recebimento_Titulo_Conversao::b_excluiClick(QObject *)
{
    if (!F_Recebimento_Titulo_Conversao_Detalhe || Q_Titulo_Destino->isEmpty())
        return;
    tr::Abre(m_transacao);
    F_Recebimento_Titulo_Conversao_Detalhe->ExcluiRegistro(*Q_Titulo_Destino);
    AtualizaTotalTitulo();
}

// Works out what the new titles do not yet cover, before the new row exists, so the walk over the
// list neither counts it nor moves away from it. Origins of 1,000.00 with titles of 400.00 and
// 350.00 leave 250.00; with titles of 1,100.00 the result is -100.00, which the afterInsert
// handler replaces by zero.
void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoBeforeInsert(platform::db::Dataset &)
{
    // 5.
    valor_novo_titulo = TotalOrigem() - soma(Q_Titulo_Destino, "VALOR");
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoAfterInsert(platform::db::Dataset &d)
{
    auto f = [&d](const char *nome) -> platform::db::Field & { return d.fieldByName(QString::fromLatin1(nome)); };
    platform::db::Query *o = tr::TitulosPreparados();
    // With no prepared title to copy from, the row stays blank, without even a key or an amount.
    if (!o || !o->active() || o->isEmpty())
        return;
    auto origem = [o](const char *nome) { return o->fieldByName(QString::fromLatin1(nome)).value(); };
    // 6.1
    const qint64 chave = qint64(ProximoSequencial(QStringLiteral("zorva_fin.sq_titulo_receber")));
    f("SEQUENCIAL_TITULO_RECEBER").setValue(chave);
    // The title number starts out as the key written as text: key 51234 gives "51234".
    f("NUMERO_TITULO").setValue(QString::number(chave));
    // 6.2-6.4
    for (const char *c : {"CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "CODIGO_EMPRESA_ORIGEM"})
        f(c).setValue(origem("CODIGO_EMPRESA"));
    f("ORIGEM").setValue(QStringLiteral("D"));
    for (const char *c :
         {"CODIGO_INDICE", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA"})
        f(c).setValue(origem(c));
    // The issue date is the DATA of the prepared title, not today's date.
    f("DATA_EMISSAO").setValue(origem("DATA"));
    // 6.5
    for (const char *c : {"MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS"})
        f(c).setValue(0);
    f("NUMERO_TITULO_BANCO").setValue(QStringLiteral("."));
    // 6.6
    if (const platform::db::Row e = platform::db::selectRow(BaseDados(), kEspecieNpr)) {
        // Only the code and description are filled here, and SEQUENCIAL_ESPECIE_TITULO waits for
        // the post. If the query finds no row, both stay unset.
        f("CODIGO_ESPECIE").setValue(e[QStringLiteral("CODIGO_ESPECIE")].value());
        f("DESCRICAO_ESPECIE_TITULO").setValue(e[QStringLiteral("DESCRICAO")].value());
    }
    // 6.7
    f("VALOR").setAsCurrency(valor_novo_titulo > Currency() ? valor_novo_titulo : Currency());
}

// Runs at each post, for new and changed titles alike, so the kind's key follows the code even
// after the user alters it, and the EMPENHO is checked against the row's own company.
void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoBeforePost(platform::db::Dataset &d)
{
    auto f = [&d](const char *nome) -> platform::db::Field & { return d.fieldByName(QString::fromLatin1(nome)); };
    // 7.1
    f("SEQUENCIAL_ESPECIE_TITULO")
        .setValue(platform::db::selectValue(BaseDados(), kEspecieTitulo,
                                            {{"CODIGO_ESPECIE", f("CODIGO_ESPECIE").asString()}}));
    // 7.2-7.3
    const int plano = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    if (const auto recusa = conversao_titulos::ConfereEmpenho(BaseDados(), f("CODIGO_EMPRESA").asInteger(),
                                                              f("CODIGO_EMPENHO").value(), plano)) {
        ui::messageDlg(conversao_titulos::TextoRecusa(*recusa, plano), ui::MsgType::Error, ui::mbOK);
        // Throwing from beforePost stops the post, so the refused row does not enter the list as
        // it stands; the reason has already been shown.
        throw platform::Abort();
    }
}

// Checks first and writes last. Each refusal returns before the base class's B_OKClick, which is
// reached only after the conversion is committed and the transaction concluded.
void TF_Recebimento_Titulo_Conversao::B_OKClick(QObject *)
{
    platform::db::Query *o = tr::TitulosPreparados();
    // 8.1
    const bool semOrigens = !o || !o->active() || o->isEmpty();
    // Refused here only when both lists are empty. If just one is, the totals decide: no origins
    // against a new title of 100.00 compares 0.00 with 100.00 and is refused below.
    if (semOrigens && Q_Titulo_Destino->isEmpty()) {
        ui::messageDlg(lt::TextoRecusa(lt::Recusa{lt::RecusaMovimento::DadosInvalidos}), ui::MsgType::Error, ui::mbOK);
        return;
    }
    // 8.2 Compared as the two totals show.
    AbreTotal();
    // Comparing the formatted texts ignores differences beyond the second decimal, so the user is
    // not refused over two totals that look equal on screen.
    if (moeda(TotalOrigem()) != moeda(soma(Q_Titulo_Destino, "VALOR"))) {
        ui::messageDlg(lt::TextoRecusa(lt::Recusa{lt::RecusaMovimento::TitulosDiferentes}), ui::MsgType::Warning,
                       ui::mbOK);
        return;
    }
    // 8.3 The conversion in a step of its own: a refusal or a failure undoes it alone and the window
    // stays open with its titles.
    tr::Abre(m_transacao);
    // The keys are gathered before the cancelUpdates on Q_Titulo_Destino further down, which
    // discards the cached rows they are read from.
    std::vector<platform::Id> destinos;
    for (platform::db::RecordWalk w(*Q_Titulo_Destino); w.next();)
        destinos.push_back(Q_Titulo_Destino->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId());
    {
        platform::db::Transaction passo(BaseDados());
        // Drops edits of the prepared titles that are still pending. Deletions made in this window
        // are not lost, since b_exclui_origemClick has already applied and committed them.
        if (o)
            o->cancelUpdates();
        // Receives only the keys of the new titles, no amounts or dates, and returns either a
        // refusal or a result. On a refusal the return leaves the block without a commit, which
        // undoes the step.
        const auto r = lt::RegistraConversao(BaseDados(), destinos);
        if (const auto *recusa = std::get_if<lt::Recusa>(&r)) {
            ui::messageDlg(lt::TextoRecusa(*recusa), ui::MsgType::Warning, ui::mbOK);
            return;
        }
        Q_Titulo_Destino->cancelUpdates();
        passo.commit();
    }
    // 8.4
    tr::Conclui(m_transacao);
    TFilter::B_OKClick(this);
}

// Deletions of prepared titles were committed as steps within m_transacao, so undoing it takes
// them back too, along with the new titles.
void TF_Recebimento_Titulo_Conversao::B_CancelaClick(QObject *Sender)
{
    // 9.
    TFilter::B_CancelaClick(Sender);
    tr::Desfaz(m_transacao, Q_Titulo_Destino);
}

void TF_Recebimento_Titulo_Conversao::B_ImprimeClick(QObject *)
{
    // 10.
    if (!Q_Titulo_Destino->active() || Q_Titulo_Destino->isEmpty())
        return;
    // The list passed has a single key, that of the current row, so several titles are printed one
    // at a time.
    ImprimeNotasPromissorias({Q_Titulo_Destino->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asId()});
}
