/*
 * Runs the payables list, whose single cached query feeds the grid and is also the record edited
 * in the detail window. A search sets the query's parameters in AbreBusca; the before-open handler
 * then switches blocks of the SQL on from those parameters and from the criterion typed. A post
 * passes through valida_titulo_pagar, which can correct fields or refuse, and afterwards the
 * detail handles the costs. FormCreate must run before the new, change and delete actions, since
 * it creates the detail and sets MainTable.
 */
#include "U_Titulo_Pagar.h"

#include "ExclusaoTituloPagar.h"
#include "PadroesTituloPagar.h"
#include "U_PesquisaBase.h"
#include "U_Titulo_Pagar_DataPagamento.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "ValidaTituloPagar.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpression>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

TF_Titulo_Pagar *F_Titulo_Pagar = nullptr;

namespace {

// Key 0 is the entry for all companies and keeps CRITERIO-E off. Company 3 is listed as "(03) "
// plus its name. The "C" collation compares bytes, and "(" comes before "<", so the companies come
// first, by their padded code, and "<Todas>" last.
constexpr platform::TextConstant kEmpresas = uR"SQL(SELECT /*PRG #4043*/ x.codigo_empresa, x.razao_social
  FROM (SELECT 0 AS codigo_empresa, '<Todas>' AS razao_social
        UNION ALL
        SELECT e.codigo_empresa, '(' || to_char(e.codigo_empresa, 'FM00') || ') ' || e.razao_social
          FROM zorva_fis.empresa e
         WHERE zorva.permissao_empresa(e.codigo_empresa) = 1) x
 ORDER BY x.razao_social COLLATE "C")SQL";
constexpr platform::TextConstant kBloqueiaAlteracao = uR"SQL(SELECT /*PRG #4043*/ p.altera_titulo_pagar
  FROM zorva_fin.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";
// Yields true unless the session's database user matches an employee whose visualizar_titulo_pagar
// is not zero. A user with no employee row, or with a null flag, is therefore restricted. Names
// are compared without regard to case or outer blanks.
constexpr platform::TextConstant kSomenteProprios = uR"SQL(SELECT /*PRG #4043*/
       NOT EXISTS (SELECT 1 FROM zorva_rh.funcionario f
                    WHERE upper(trim(f.username)) = upper(trim(CAST(session_user AS text)))
                      AND coalesce(f.visualizar_titulo_pagar, 0) <> 0) AS somente_proprios)SQL";
constexpr platform::TextConstant kTituloGravado = uR"SQL(SELECT /*PRG #4043*/ t.situacao_aprovacao, t.data_vencimento
  FROM zorva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar = :SEQUENCIAL_TITULO_PAGAR)SQL";

ZORVA_SQL_UNIT({"kEmpresas", kEmpresas}, {"kBloqueiaAlteracao", kBloqueiaAlteracao},
               {"kSomenteProprios", kSomenteProprios}, {"kTituloGravado", kTituloGravado});

// The fields of the criterion: the item of ComboBox1, its parameter and how the typed text is read.
enum class Conversao { Texto, Numero, Data };
struct CampoCriterio {
    const char16_t *item;
    const char *parametro;
    Conversao conversao;
};
// The position in this table has three uses: it is the index in ComboBox1, the number of the SQL
// block (entry 7, Data_Vencimento, switches on CRITERIO-07) and what ComboBox1Change tests to
// choose the operators. Moving or inserting an entry means changing the blocks of the SQL and that
// test as well.
constexpr CampoCriterio kCampos[] = {
    {u"Numero_Titulo", "NUMERO_TITULO", Conversao::Texto},
    {u"Sequencial_Titulo_Pagar", "CHAVE", Conversao::Numero},
    {u"Codigo_Especie", "CODIGO_ESPECIE", Conversao::Texto},
    {u"Numero_Titulo_Banco", "NUMERO_TITULO_BANCO", Conversao::Texto},
    {u"Favorecido", "FAVORECIDO", Conversao::Texto},
    {u"Nome_Fantasia_Fornecedor", "NOME_FANTASIA", Conversao::Texto},
    {u"Data_Emissao", "DATA_EMISSAO", Conversao::Data},
    {u"Data_Vencimento", "DATA_VENCIMENTO", Conversao::Data},
    {u"Data_Baixa", "DATA_BAIXA", Conversao::Data},
    {u"Valor", "VALOR", Conversao::Numero},
    {u"Código Fornecedor", "CODIGO_FORNECEDOR", Conversao::Texto},
    {u"No. Ordem Venda", "NUMERO_ORDEM_VENDA", Conversao::Texto},
    {u"No. Referência Frigorifico", "NUMERO_REFERENCIA_FRIGORIFICO", Conversao::Texto},
    {u"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", Conversao::Texto},
};
// Contendo, Iniciado and Finalizado become LIKE with wildcards around the text; the other entries
// go into the SQL as they are written here.
constexpr platform::TextConstant kOperadoresTexto = u"Contendo,Iniciado,Finalizado,=,<,<=,>,>=,<>";
// For numbers and dates the LIKE forms are left out, because a value with "%" added could not be
// converted by valorDoCriterio.
constexpr platform::TextConstant kOperadoresValor = u"=,<,<=,>,>=,<>";

// The grid's columns, in order.
struct ColunaGrade {
    const char *campo;
    const char16_t *titulo;
    int largura;
};
constexpr ColunaGrade kColunas[] = {
    {"codigo_empresa", u"Empresa", 55},
    {"sequencial_titulo_pagar", u"Chave", 60},
    {"codigo_especie", u"Espécie", 55},
    {"numero_titulo", u"Número", 90},
    {"codigo_fornecedor", u"Fornecedor", 75},
    {"razao_social_fornecedor", u"Favorecido", 230},
    {"data_vencimento", u"Vencimento", 80},
    {"cifra", u"Moeda", 50},
    {"valor", u"Valor", 95},
    {"situacao", u"Situação", 90},
    {"retorno", u"PagFor", 40},
    {"valor_atualizado", u"Valor Atualizado", 105},
    {"valor_pago", u"Valor Pago", 95},
    {"numero_titulo_banco", u"Nº Título Banco", 105},
    {"data_vencimento_original", u"Vencto Original", 100},
    {"data_baixa", u"Liquidação", 80},
    {"codigo_tipo_baixa", u"Tipo Baixa", 75},
    {"descricao_modalidade_pagamento", u"Modalidade Pagamento", 160},
    {"codigo_banco_pagamento", u"Banco Pagamento", 110},
    {"codigo_agencia_pagamento", u"Agência Pagamento", 120},
    {"numero_conta_pagamento", u"Conta Corrente Pagamento", 170},
    {"documento_pagamento", u"Documento Pagamento", 150},
    {"numero_ordem_venda", u"No. Ordem Venda", 120},
    {"numero_referencia_frigorifico", u"No. Referência Frigorífico", 180},
    {"numero_referencia_cliente", u"No. Frigorífico Cliente", 160},
};
// Position of "retorno" in kColunas, counted from 0. It is applied to the visible columns, so a
// column added, removed or hidden before it requires a new number here.
constexpr int kColunaPagFor = 10;

// May name fields that a given result lacks: Q_TituloPagarAfterOpen looks each one up with
// findField and skips those it does not find.
const char *const kValores2[] = {"VALOR",
                                 "VALOR_TITULO",
                                 "VALOR_PAGO",
                                 "VALOR_LIQUIDO",
                                 "DESPESAS",
                                 "ABATIMENTO",
                                 "DESCONTO",
                                 "MULTA",
                                 "MORA_DIARIA",
                                 "JUROS_MULTA",
                                 "JUROS_MORA",
                                 "DESCONTO_DIARIO",
                                 "VALOR_JUROS",
                                 "VALOR_CARTEIRA",
                                 "TAXA_BOLETO",
                                 "VALOR_ATUALIZADO",
                                 "VALOR_TOTAL",
                                 "VALOR_ATUALIZADO_DOLAR",
                                 "VALOR_LIQUIDO_DOLAR"};
const char *const kValores4[] = {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"};

// The two 16 by 16 pictures of the "PagFor" column: a grey ring (nothing pending) and a blue
// clock face (the bank's return awaited).
QIcon iconePagFor(bool pendente)
{
    QPixmap p(16, 16);
    // A new QPixmap has undefined content, so it is cleared before the shape is drawn.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (pendente) {
        g.setPen(QPen(QColor(0, 70, 170), 1.5));
        g.setBrush(QColor(200, 220, 255));
        g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        g.drawLine(QPointF(8, 8), QPointF(8, 4));
        g.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    } else {
        g.setPen(QPen(QColor(150, 150, 150), 1.2));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    }
    // The painter has to let go of the pixmap before the icon is made from it.
    g.end();
    return QIcon(p);
}

// A text of the criterion as its field's parameter takes it.
QVariant valorDoCriterio(const QString &texto, Conversao conversao)
{
    // Throws for text that is not a number or a date. As this runs inside the before-open handler,
    // the exception leaves the search before the query is opened.
    switch (conversao) {
    case Conversao::Texto: return texto;
    case Conversao::Numero: {
        platform::Decimal d;
        if (!platform::textToDecimal(texto, d))
            throw platform::Exception(QStringLiteral("'%1' não é um número válido.").arg(texto));
        return platform::toVariant(d);
    }
    case Conversao::Data: {
        // Day, month and four-digit year separated by slashes; a day that does not exist, such as
        // 31/02, is refused too.
        const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            throw platform::Exception(QStringLiteral("'%1' não é uma data válida.").arg(texto));
        return platform::makeDateTime(d);
    }
    }
    return {};
}

// Watches the grid's mouse for the release that ends a column resize.
class SoltaBotao : public QObject {
public:
    SoltaBotao(QObject *parent, std::function<void()> aoSoltar) : QObject(parent), m_aoSoltar(std::move(aoSoltar)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            m_aoSoltar();
        // The event is passed on, so the grid still receives the release after the callback has
        // run.
        return false;
    }

private:
    std::function<void()> m_aoSoltar;
};

} // namespace

TF_Titulo_Pagar::TF_Titulo_Pagar(QWidget *AOwner) : TF_EntryGrid2(AOwner, QStringLiteral("F_Titulo_Pagar"))
{
    // The first window created takes the global, and later ones leave it alone; the destructor
    // clears it just when it points to the window being destroyed.
    if (!F_Titulo_Pagar)
        F_Titulo_Pagar = this;
    setCaption(QStringLiteral("Título a Pagar"));

    Q_TituloPagar = new Query(this);
    Q_TituloPagar->setObjectName(QStringLiteral("Q_TituloPagar"));
    Q_TituloPagar->setSql(SqlTituloPagar());
    // With cached updates a post changes the local row, and the statements of UpdateSQL1 write it
    // to the database when the cache is applied.
    Q_TituloPagar->setCachedUpdates(true);
    UpdateSQL1 = new platform::db::UpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    UpdateSQL1->insertSql = QStringList{SqlGravaTitulo(true)};
    UpdateSQL1->modifySql = QStringList{SqlGravaTitulo(false)};
    UpdateSQL1->deleteSql = QStringList{SqlExcluiTitulo()};
    Q_TituloPagar->setUpdateObject(UpdateSQL1);
    DS_TituloPagar = new platform::db::DataSource(this);
    DS_TituloPagar->setObjectName(QStringLiteral("DS_TituloPagar"));
    DS_TituloPagar->setDataSet(Q_TituloPagar);

    auto consulta = [this](Query *&q, const char *nome, const QString &sql) {
        q = new Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
    };
    consulta(Q_Empresa, "Q_Empresa", kEmpresas);
    DS_Empresa = new platform::db::DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);
    consulta(Q_BloqueiaAlteracaoTitulo, "Q_BloqueiaAlteracaoTitulo", kBloqueiaAlteracao);
    consulta(Q_Ocorrencias, "Q_Ocorrencias", valida_titulo_pagar::SqlOcorrencias());
    consulta(Q_ValidaEmpresa, "Q_ValidaEmpresa", valida_titulo_pagar::SqlValidaEmpresa());

    B_Recibo = new SpeedButton(QStringLiteral("&Recibo"), ToolBar1, QStringLiteral("B_Recibo"),
                               QStringLiteral("Imprime o recibo de pagamento"));
    B_Recibo->setGlyph(QStyle::SP_FileDialogContentsView);
    ToolBar1->insertItemAfter(B_Print, B_Recibo);

    using namespace platform::ui::layout;
    Column{noMargins(), spacing(0),
           panel(make(Panel_Filtro, "Panel_Filtro"),
                 Column{margins(8, 4, 8, 4), spacing(4),
                        Row{make(Label_Empresa, "Label_Empresa", text("Empresa")),
                            make(Combo_Empresa, "Combo_Empresa", minWidth(340)), space(16),
                            make(CheckBox1, "CheckBox1", text("Abertos"), checked()),
                            make(CheckBox2, "CheckBox2", text("Liquidados")),
                            make(CheckBox3, "CheckBox3", text("Vencidos")),
                            make(CheckBox4, "CheckBox4", text("PagFor")), stretch()},
                        Row{make(Label_Campo, "Label_Campo", text("Pesquisar por")),
                            make(ComboBox1, "ComboBox1", minWidth(210)), make(ComboBox2, "ComboBox2", minWidth(100)),
                            make(Word_Search, "Word_Search", minWidth(220)), space(8),
                            make(RadioMaiuscula, "RadioMaiuscula", text("&Maiúsculas"), checked()),
                            make(RadioMinuscula, "RadioMinuscula", text("Mi&núsculas")),
                            make(RadioIdentico, "RadioIdentico", text("&Idêntico")), space(8),
                            make(B_Pesquisa, "B_Pesquisa", text("&Pesquisa"), glyph(QStyle::SP_FileDialogContentsView),
                                 [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); }),
                            stretch()}}),
           grow(make(DBGrid1, "DBGrid1", dataSource(DS_TituloPagar), readOnly()))}
        .attachTo(ClientArea);

    Combo_Empresa->setListSource(DS_Empresa);
    Combo_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    for (const CampoCriterio &c : kCampos)
        ComboBox1->addItem(QString::fromUtf16(c.item));
    // The first field is a text one, so the text operators suit the initial selection.
    // ComboBox1Change is connected further down and does not fill this list at start-up.
    ComboBox2->addItems(QString(kOperadoresTexto).split(u','));
    DBGrid1->setMultiSelect(true);
    for (const ColunaGrade &c : kColunas)
        DBGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
    // Drawn once here and shared by the cells, as EstiloDaCelula runs for each cell painted.
    Image1 = iconePagFor(false);
    Image2 = iconePagFor(true);
    Grid = DBGrid1;
    defineTamanhoCliente(1180, 600);

    Q_TituloPagar->beforeOpen = [this](Dataset &ds) { Q_TituloPagarBeforeOpen(ds); };
    Q_TituloPagar->afterOpen = [this](Dataset &ds) { Q_TituloPagarAfterOpen(ds); };
    Q_TituloPagar->afterInsert = [this](Dataset &ds) { Q_TituloPagarAfterInsert(ds); };
    Q_TituloPagar->afterEdit = [this](Dataset &ds) { Q_TituloPagarAfterEdit(ds); };
    Q_TituloPagar->beforePost = [this](Dataset &ds) { Q_TituloPagarBeforePost(ds); };
    Q_TituloPagar->afterPost = [this](Dataset &ds) { Q_TituloPagarAfterPost(ds); };
    Q_TituloPagar->beforeDelete = [this](Dataset &ds) { Q_TituloPagarBeforeDelete(ds); };
    DBGrid1->onDrawCell = [this](int r, const DBGridColumn &c, CellStyle &s) { DBGrid1DrawColumnCell(r, c, s); };
    DBGrid1->onTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
    DBGrid1->onDblClick = [this](QObject *s) { B_AlteraClick(s); };
    // The filter is a child of the window, which deletes it; the lambda can use the window for as
    // long as the filter exists.
    DBGrid1->viewport()->installEventFilter(new SoltaBotao(this, [this] { DBGrid1MouseUp(DBGrid1); }));
    Combo_Empresa->onChange = [this](QObject *s) { Combo_EmpresaCloseUp(s); };
    B_Pesquisa->onClick = [this](QObject *s) { B_PesquisaClick(s); };
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    B_Recibo->onClick = [this](QObject *s) { B_ReciboClick(s); };
    // Exceptions must not escape from a slot into Qt's event loop, and a search can throw on bad
    // input, so the direct Qt connections run their handlers through ui::guarded.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { ComboBox1Change(ComboBox1); }); });
    // The signal is clicked, which setChecked does not emit. The handlers of the two check boxes
    // can therefore change each other's box without calling one another.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { ui::guarded([this] { CheckBox2Click(CheckBox2); }); });
    connect(CheckBox4, &QCheckBox::clicked, this, [this] { ui::guarded([this] { CheckBox4Click(CheckBox4); }); });
    connect(Word_Search, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { B_PesquisaClick(Word_Search); }); });
    onKeyDown = [this](int &key, Qt::KeyboardModifiers mods) { FormKeyDown(key, mods); };
}

TF_Titulo_Pagar::~TF_Titulo_Pagar()
{
    // The dataset outlives this part of the window: its handlers go first.
    Q_TituloPagar->beforeOpen = nullptr;
    Q_TituloPagar->afterOpen = nullptr;
    Q_TituloPagar->afterInsert = nullptr;
    Q_TituloPagar->afterEdit = nullptr;
    Q_TituloPagar->beforePost = nullptr;
    Q_TituloPagar->afterPost = nullptr;
    Q_TituloPagar->beforeDelete = nullptr;
    DBGrid1->onDrawCell = nullptr;
    if (F_Titulo_Pagar == this)
        F_Titulo_Pagar = nullptr;
}

// ---- life cycle -------------------------------------------------------------------------------

void TF_Titulo_Pagar::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_TituloPagar;
    // Both dialogs are created as children of this window, which is what FormDestroy tests before
    // deleting them.
    F_Titulo_Pagar_Detalhe = ui::create<TF_Titulo_Pagar_Detalhe>(this);
    // The payment-date dialog that holds the receipts, the list's own.
    F_Titulo_Pagar_DataPagamento = ui::create<TF_Titulo_Pagar_DataPagamento>(this);
    F_Titulo_Pagar_Detalhe->MainTable = Q_TituloPagar;
    v_origem = QStringLiteral("O");
    // Kept before the first open, while the criterion blocks are still as written. AbreBusca puts
    // this text back so that a new search does not start from the blocks and operators of the last
    // one.
    sql_titulo_pagar = Q_TituloPagar->sqlText();
    Q_BloqueiaAlteracaoTitulo->close();
    // Opened here for the current company; B_AlteraClick opens it again for the company of the
    // title it is asked to change.
    Q_BloqueiaAlteracaoTitulo->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
    Q_BloqueiaAlteracaoTitulo->open();
}

void TF_Titulo_Pagar::FormShow(QObject *Sender)
{
    // The company list has to be open and on a row before the search, which locates the chosen
    // company in it. Each showing starts again from key 0, all companies.
    Q_Empresa->close();
    Q_Empresa->open();
    Combo_Empresa->setKeyValue(0);
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), 0);
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    B_PesquisaClick(B_Pesquisa);
    // The receipt button appears just when the setting reads as 1; a missing or non-numeric value
    // converts to 0 and hides it.
    B_Recibo->setVisible(LeConfiguracao(QStringLiteral("Recibo_Titulo_Pagar")).toInt() == 1);
    titulo = false;
    utiliza_devolucao = 0;
    // From the first showing on, this differs from the "O" set in FormCreate, and
    // Q_TituloPagarBeforeDelete passes that difference to the deletion check.
    v_origem = QStringLiteral("T");
    TF_EntryGrid2::FormShow(Sender);
    // The listing prints what the search shows.
    B_Print->setEnabled(true);
    Imprime1->setEnabled(true);
}

void TF_Titulo_Pagar::FormDestroy(QObject *Sender)
{
    // The parent test spares a dialog that belongs to another owner. Clearing the global after the
    // delete matters because the dataset handlers test F_Titulo_Pagar_Detalhe before using it.
    if (F_Titulo_Pagar_DataPagamento && F_Titulo_Pagar_DataPagamento->parent() == this) {
        delete F_Titulo_Pagar_DataPagamento;
        F_Titulo_Pagar_DataPagamento = nullptr;
    }
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->parent() == this) {
        delete F_Titulo_Pagar_Detalhe;
        F_Titulo_Pagar_Detalhe = nullptr;
    }
    TF_EntryGrid2::FormDestroy(Sender);
}

void TF_Titulo_Pagar::FormKeyDown(int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F9) {
        // Clearing the key marks F9 as handled.
        Key = 0;
        B_PesquisaClick(B_Pesquisa);
    }
}

// ---- searching ---------------------------------------------------------------------------------

int TF_Titulo_Pagar::EmpresaEscolhida()
{
    const int empresa = Combo_Empresa->keyValue().toInt();
    // More than a read: it also moves Q_Empresa to the chosen company, and
    // Q_TituloPagarAfterInsert takes the company of a new title from that row.
    if (Q_Empresa->active())
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    return empresa;
}

void TF_Titulo_Pagar::AbreBusca(bool PoeTextoDeVolta)
{
    CursorSQL cursor;
    Q_TituloPagar->close();
    // With true the stored SQL comes back and the PagFor filter is read from its box. With false,
    // used when the company changes, the SQL stays as it is and RETORNO_PAGFOR keeps the value of
    // the last full search. The other parameters are set in both cases.
    if (PoeTextoDeVolta)
        Q_TituloPagar->setSql(sql_titulo_pagar);
    auto sn = [](QCheckBox *c) { return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); };
    Q_TituloPagar->paramByName(QStringLiteral("EMPRESA")).setValue(EmpresaEscolhida());
    Q_TituloPagar->paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco());
    // Zero means a search by states. A key left here by an earlier criterion would make the
    // before-open handler switch on CRITERIO-01 in place of the state blocks.
    Q_TituloPagar->paramByName(QStringLiteral("CHAVE")).setValue(0);
    Q_TituloPagar->paramByName(QStringLiteral("ABERTO")).setValue(sn(CheckBox1));
    Q_TituloPagar->paramByName(QStringLiteral("LIQUIDADO")).setValue(sn(CheckBox2));
    Q_TituloPagar->paramByName(QStringLiteral("VENCIDO")).setValue(sn(CheckBox3));
    if (PoeTextoDeVolta)
        Q_TituloPagar->paramByName(QStringLiteral("RETORNO_PAGFOR")).setValue(CheckBox4->isChecked() ? 1 : 0);
    // Opening calls Q_TituloPagarBeforeOpen, which reads the parameters set above, so they must
    // all be in place by now.
    Q_TituloPagar->open();
}

void TF_Titulo_Pagar::B_PesquisaClick(QObject *)
{
    AbreBusca(true);
}

void TF_Titulo_Pagar::ReiniciaPesquisa()
{
    Combo_Empresa->setKeyValue(0);
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), 0);
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);
    // The field goes first: changing it refills ComboBox2 through ComboBox1Change, and the
    // operator is then set on the new list.
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    Word_Search->clear();
    B_PesquisaClick(B_Pesquisa);
}

void TF_Titulo_Pagar::Combo_EmpresaCloseUp(QObject *)
{
    // Searches at once with the new company, without putting the stored SQL text back.
    AbreBusca(false);
}

void TF_Titulo_Pagar::CheckBox2Click(QObject *)
{
    // Runs whether the box is being ticked or cleared; either way the PagFor filter goes off.
    CheckBox4->setChecked(false);
}

void TF_Titulo_Pagar::CheckBox4Click(QObject *)
{
    if (!CheckBox4->isChecked())
        return;
    // The PagFor filter goes with open and overdue titles and without settled ones. Clearing the
    // box returns above and leaves the other three as they are.
    CheckBox1->setChecked(true);
    CheckBox3->setChecked(true);
    CheckBox2->setChecked(false);
}

void TF_Titulo_Pagar::ComboBox1Change(QObject *)
{
    const int i = ComboBox1->currentIndex();
    // These are the entries of kCampos read as a number or a date: 1 is the key, 6 to 8 are dates
    // and 9 is the value. Index 7 gets the operators starting with "=", index 10 those starting
    // with "Contendo".
    const bool valor = i == 1 || (i >= 6 && i <= 9);
    ComboBox2->clear();
    ComboBox2->addItems(QString(valor ? kOperadoresValor : kOperadoresTexto).split(u','));
    ComboBox2->setCurrentIndex(0);
}

bool TF_Titulo_Pagar::VisualizaSomenteProprios()
{
    // Asked again at each opening of the query, so a changed permission takes effect with the next
    // search.
    return platform::db::selectValue(BaseDados(), kSomenteProprios).toBool();
}

void TF_Titulo_Pagar::AplicaOperadorCriterio(const QString &Bloco)
{
    const QString escolhido = ComboBox2->currentText();
    const bool semelhante = escolhido == QLatin1String("Contendo") || escolhido == QLatin1String("Iniciado") ||
                            escolhido == QLatin1String("Finalizado");
    // The three text searches share LIKE and differ just in where Q_TituloPagarBeforeOpen puts the
    // "%". The remaining operators are used as shown in the list.
    AplicaOperadorBloco(*Q_TituloPagar, Bloco, semelhante ? QStringLiteral("LIKE") : escolhido);
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(Dataset &)
{
    Query &q = *Q_TituloPagar;
    // 1. Every block off.
    AtivaBlocoSQL(q, Blocos(), false);
    // 2. Today by the server's clock; the user.
    q.paramByName(QStringLiteral("HOJE")).setValue(platform::makeDateTime(DataHoraServidor().date()));
    q.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    // 3. and 4. The creator and species restrictions.
    QStringList ligados;
    if (VisualizaSomenteProprios())
        ligados << QStringLiteral("CRITERIO-U");
    // Switched on for every user, unlike CRITERIO-U above it.
    ligados << QStringLiteral("CRITERIO-U2");
    // 5. and 6. The company and the returns awaited.
    if (q.paramByName(QStringLiteral("EMPRESA")).value().toInt() != 0)
        ligados << QStringLiteral("CRITERIO-E");
    if (q.paramByName(QStringLiteral("RETORNO_PAGFOR")).value().toInt() == 1)
        ligados << QStringLiteral("CRITERIO-R");
    // 7. One title by key, or the states.
    const auto texto = [&q](const char *nome) {
        return q.paramByName(QString::fromLatin1(nome)).value().toString().trimmed().toUpper();
    };
    // A key above zero selects by key alone and leaves the three state boxes out. AbreBusca sends
    // 0, so its searches take the other branch.
    if (q.paramByName(QStringLiteral("CHAVE")).value().toDouble() > 0) {
        ligados << QStringLiteral("CRITERIO-01");
    } else {
        ligados << BlocosDosEstados(texto("ABERTO"), texto("LIQUIDADO"), texto("VENCIDO"));
    }
    AtivaBlocoSQL(q, ligados, true);
    // 8. The criterion typed: the block of its field, the operator, the value in its parameter.
    const QString digitado = Word_Search->text().trimmed();
    const int indice = ComboBox1->currentIndex();
    // With nothing typed the search ends with the blocks chosen so far. The range test also
    // protects the access to kCampos below, as the index is -1 when the combo has no selection.
    if (digitado.isEmpty() || indice < 0 || indice >= int(std::size(kCampos)))
        return;
    // Two digits with a leading zero: index 3 gives CRITERIO-03, index 12 gives CRITERIO-12.
    const QString bloco = QStringLiteral("CRITERIO-%1").arg(indice, 2, 10, QLatin1Char('0'));
    AtivaBlocoSQL(q, {bloco}, true);
    AplicaOperadorCriterio(bloco);
    QString valor = digitado;
    // Letter case is settled before the wildcards are added; with RadioIdentico neither branch
    // applies and the text stays as typed.
    if (RadioMaiuscula->isChecked())
        valor = valor.toUpper();
    else if (RadioMinuscula->isChecked())
        valor = valor.toLower();
    const QString operador = ComboBox2->currentText();
    // With capitals chosen, "abc" becomes "%ABC%" for Contendo, "ABC%" for Iniciado and "%ABC" for
    // Finalizado. The other operators compare with "ABC" itself.
    if (operador == QLatin1String("Contendo"))
        valor = u'%' + valor + u'%';
    else if (operador == QLatin1String("Iniciado"))
        valor += u'%';
    else if (operador == QLatin1String("Finalizado"))
        valor = u'%' + valor;
    const CampoCriterio &campo = kCampos[indice];
    // For the key field this fills CHAVE after the test above has been made, so a typed key is
    // added to the state blocks and does not replace them.
    q.paramByName(QString::fromLatin1(campo.parametro)).setValue(valorDoCriterio(valor, campo.conversao));
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(Dataset &DataSet)
{
    // Runs after each opening; a field missing from the result is skipped.
    for (const char *c : kValores2)
        if (platform::db::Field *f = DataSet.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral(",0.00"));
    for (const char *c : kValores4)
        if (platform::db::Field *f = DataSet.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral(",0.0000"));
}

// ---- the title record --------------------------------------------------------------------------

void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(Dataset &DataSet)
{
    auto f = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // Stays 0 when the company list is closed or empty, and is also 0 when it stands on "<Todas>".
    // padroes_titulo_pagar::Le receives that 0 and returns the company that goes into the title.
    int escolhida = 0;
    if (Q_Empresa->active() && !Q_Empresa->isEmpty())
        escolhida = Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
    const padroes_titulo_pagar::Padroes p = padroes_titulo_pagar::Le(BaseDados(), escolhida);
    // 1. to 4.
    f("SEQUENCIAL_TITULO_PAGAR").setValue(p.sequencial);
    f("CODIGO_EMPRESA").setValue(p.empresa);
    f("RAZAO_SOCIAL_EMPRESA").setValue(p.razaoSocialEmpresa);
    f("CODIGO_EMPRESA_LOCAL").setValue(p.empresaLocal);
    f("RAZAO_SOCIAL_LOCAL").setValue(p.razaoSocialLocal);
    f("CODIGO_USUARIO").setValue(p.codigoUsuario);
    f("USUARIO_CRIACAO").setValue(p.usuario);
    // The letter matters later: habilitarDataEmissao accepts just origins that begin with "D".
    f("ORIGEM").setValue(QStringLiteral("D"));
    f("MODALIDADE_PAGAMENTO").setValue(QStringLiteral("00"));
    // 5. The amounts start at zero.
    for (const char *c : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                          "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                          "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        f(c).setAsCurrency(platform::Currency());
    // The code and its display text are separate fields and have to be set as a pair: "P" goes
    // with "%".
    f("TIPO_DESCONTO").setValue(QStringLiteral("P"));
    f("DESC_TIPO_DESCONTO").setValue(QStringLiteral("%"));
    // 6. The species granted to the user.
    f("SEQUENCIAL_ESPECIE_TITULO").setValue(p.sequencialEspecie);
    f("CODIGO_ESPECIE").setValue(p.codigoEspecie);
    f("DESCRICAO_ESPECIE_TITULO").setValue(p.descricaoEspecie);
    // 7. The company's currency.
    f("CODIGO_INDICE").setValue(p.codigoIndice);
    f("DESCRICAO_INDICE").setValue(p.descricaoIndice);
    // 8. Formats.
    for (const char *c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        f(c).setDisplayFormat(f("VALOR").displayFormat());
    // 9. Emitted today (the workstation's date).
    f("DATA_EMISSAO").setValue(platform::makeDateTime(ui::seam().now().date()));
}

void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(Dataset &DataSet)
{
    // The detail's controls are adjusted before the stored row is read, so this happens even when
    // the title is not in the database yet.
    DataSet.fieldByName(QStringLiteral("VALOR_LIQUIDO")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    if (F_Titulo_Pagar_Detalhe) {
        F_Titulo_Pagar_Detalhe->OpcoesOrigem();
        F_Titulo_Pagar_Detalhe->desabilita_origem_avulso();
    }
    // The approval state and the due date as they are stored now.
    const platform::db::Row r = platform::db::selectRow(
        BaseDados(), kTituloGravado,
        {{"SEQUENCIAL_TITULO_PAGAR", DataSet.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId()}});
    // A title inserted here and not yet saved has no stored row; its fields stay as they are.
    if (!r)
        return;
    const QString situacao = r["SITUACAO_APROVACAO"].asString();
    DataSet.fieldByName(QStringLiteral("SITUACAO_APROVACAO")).setValue(situacao);
    // The text shown has to follow the code just set. A code other than N, V, A or R, or a null
    // one, gives an empty text.
    DataSet.fieldByName(QStringLiteral("SITUACAO"))
        .setValue(situacao == QLatin1String("N")   ? QStringLiteral("Pendente")
                  : situacao == QLatin1String("V") ? QStringLiteral("Vistado")
                  : situacao == QLatin1String("A") ? QStringLiteral("Aprovado")
                  : situacao == QLatin1String("R") ? QStringLiteral("Não Aprovado")
                                                   : QString());
    platform::db::Field &vencimento = DataSet.fieldByName(QStringLiteral("DATA_VENCIMENTO"));
    // Assigned just when the stored date differs, so an unchanged due date is not written to the
    // row being edited.
    if (vencimento.value() != r["DATA_VENCIMENTO"].value())
        vencimento.setValue(r["DATA_VENCIMENTO"].value());
}

int TF_Titulo_Pagar::DiasEmissaoTituloAvulso()
{
    return valida_titulo_pagar::DiasEmissaoTituloAvulso(BaseDados());
}

bool TF_Titulo_Pagar::habilitarDataEmissao(Dataset &dataSet)
{
    // The cheap tests come first, so the database is asked for the number of days just for a new
    // title of origin "D". The emission date can be typed when that number is above zero.
    return dataSet.state() == DatasetState::Insert &&
           dataSet.fieldByName(QStringLiteral("ORIGEM")).asString().left(1) == QLatin1String("D") &&
           DiasEmissaoTituloAvulso() > 0;
}

void TF_Titulo_Pagar::Q_TituloPagarBeforePost(Dataset &DataSet)
{
    auto f = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    valida_titulo_pagar::Entrada e;
    // The rules work on a copy of the row, not on the dataset: the entry is filled here, Valida
    // returns corrections and perhaps a refusal, and this method applies them.
    e.edicao = DataSet.state() == DatasetState::Edit;
    e.sequencial = f("SEQUENCIAL_TITULO_PAGAR").asId();
    e.modalidade = f("MODALIDADE_PAGAMENTO").asString();
    e.razaoSocialFornecedor = f("RAZAO_SOCIAL_FORNECEDOR").asString();
    e.codigoEspecie = f("CODIGO_ESPECIE").asString();
    e.origem = f("ORIGEM").asString().trimmed();
    e.documento = f("DOCUMENTO").asString();
    e.empresa = f("CODIGO_EMPRESA").value();
    e.empresaLocal = f("CODIGO_EMPRESA_LOCAL").value();
    e.fornecedor = f("CODIGO_FORNECEDOR").value();
    // Counts as having no costs when the detail does not exist or its cost query is closed.
    e.temCustos = F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar->active() &&
                  !F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar->isEmpty();
    e.emissao = f("DATA_EMISSAO").asDateTime().date();
    e.vencimento = f("DATA_VENCIMENTO").asDateTime().date();
    e.contratosCambio = f("CONTRATO_CAMBIO").asInteger();
    e.idContratoCambio = f("ID_CONTRATO_CAMBIO").value();
    e.idContrato = f("ID_CONTRATO").value();
    e.desconto = f("DESCONTO").asCurrency();
    e.dataDesconto = f("DATA_DESCONTO").asDateTime().date();
    e.descTipoDesconto = f("DESC_TIPO_DESCONTO").asString();
    e.emissaoDigitavel = habilitarDataEmissao(DataSet);
    e.hoje = ui::seam().now().date();
    e.favorecido = f("CODIGO_FAVORECIDO").value();
    // The value before the edit goes along with the current one, so that the check can tell
    // whether the payee was changed.
    e.favorecidoAnterior = f("CODIGO_FAVORECIDO").oldValue();

    const valida_titulo_pagar::Resultado r = valida_titulo_pagar::Valida(BaseDados(), e);
    const valida_titulo_pagar::Correcoes &c = r.correcoes;
    // Each correction is optional, and an empty one leaves its field alone. They are applied
    // before the refusal is looked at, so the user who gets a message already sees the corrected
    // fields.
    if (c.modalidade)
        f("MODALIDADE_PAGAMENTO").setValue(*c.modalidade);
    if (c.sequencialEspecie)
        f("SEQUENCIAL_ESPECIE_TITULO").setValue(*c.sequencialEspecie);
    if (c.favorecido)
        f("FAVORECIDO").setValue(*c.favorecido);
    if (c.abatimento && f("ABATIMENTO").asCurrency() != *c.abatimento)
        f("ABATIMENTO").setAsCurrency(*c.abatimento);
    if (c.tipoDesconto)
        f("TIPO_DESCONTO").setValue(*c.tipoDesconto);
    // Once the emission date has been checked, its edit in the detail is disabled and painted in
    // the button colour.
    if (c.emissaoConferida && F_Titulo_Pagar_Detalhe)
        HabilitaEPinta({F_Titulo_Pagar_Detalhe->DBDateEdit1}, false, kCorBotao);
    if (c.idContaCorrenteEntidade)
        f("ID_CONTA_CORRENTE_ENTIDADE").setValue(*c.idContaCorrenteEntidade);
    if (!r.recusa)
        return;

    const valida_titulo_pagar::Recusa &recusa = *r.recusa;
    // A refusal with a title of its own uses the message box that can show one, with a warning
    // icon; the rest choose error, warning or information from recusa.caixa.
    if (!recusa.titulo.isEmpty()) {
        ui::seam().messageBox(recusa.mensagem, recusa.titulo, ui::MB_OK | ui::MB_ICONWARNING);
    } else {
        const ui::MsgType tipo = recusa.caixa == valida_titulo_pagar::Caixa::Erro    ? ui::MsgType::Error
                                 : recusa.caixa == valida_titulo_pagar::Caixa::Aviso ? ui::MsgType::Warning
                                                                                     : ui::MsgType::Information;
        ui::messageDlg(recusa.mensagem, tipo, ui::mbOK);
    }
    if (F_Titulo_Pagar_Detalhe) {
        // The focus moves after the message has been closed, and just for the two refusals that
        // name a field.
        if (recusa.foco == valida_titulo_pagar::Foco::DataDesconto)
            FocaControle(F_Titulo_Pagar_Detalhe->DBDateEdit4);
        else if (recusa.foco == valida_titulo_pagar::Foco::Especie)
            FocaControle(F_Titulo_Pagar_Detalhe->DBEdit15);
    }
    // Thrown from the before-post handler, this keeps the post from going through; the corrections
    // made above stay in the row.
    throw platform::Abort();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterPost(Dataset &DataSet)
{
    if (!F_Titulo_Pagar_Detalhe)
        return;
    // Waits for the post to have gone through, because a refused one ends in Abort before reaching
    // this handler.
    F_Titulo_Pagar_Detalhe->GeraCustoTituloPagar();
    // With this setting at 1, a title posted with a company has its company edit made read-only
    // and b_Empresa disabled. A title with a null company keeps both open.
    if (LeConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1 &&
        !DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).isNull()) {
        F_Titulo_Pagar_Detalhe->DBEdit20->setReadOnly(true);
        PintaFundo(F_Titulo_Pagar_Detalhe->DBEdit20, kCorBotao);
        F_Titulo_Pagar_Detalhe->b_Empresa->setEnabled(false);
    }
    F_Titulo_Pagar_Detalhe->OpcoesOrigem();
    F_Titulo_Pagar_Detalhe->desabilita_origem_avulso();
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete(Dataset &DataSet)
{
    // The members are filled by position: key, origin, and whether v_origem is something other
    // than "O", which is the case once the window has been shown.
    const exclusao_titulo_pagar::Entrada e{DataSet.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId(),
                                           DataSet.fieldByName(QStringLiteral("ORIGEM")).asString(),
                                           v_origem != QLatin1String("O")};
    // An empty result lets the deletion go on; otherwise the reason is turned into the text of the
    // refusal.
    if (const auto r = exclusao_titulo_pagar::Verifica(BaseDados(), e))
        ui::refuse(exclusao_titulo_pagar::Mensagem(*r), ui::MsgType::Information);
}

// ---- new, change, view, delete ---------------------------------------------------------------

void TF_Titulo_Pagar::B_NovoClick(QObject *)
{
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    // Instalments are offered for a new title; B_AlteraClick disables the same button for a title
    // that is being changed.
    F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(true);
    F_Titulo_Pagar_Detalhe->NovoRegistro(*MainTable);
}

void TF_Titulo_Pagar::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    Query &q = *Q_TituloPagar;
    if (!q.active() || q.isEmpty())
        return;
    // A title with neither an approval nor a visa can be changed without looking at the company's
    // parameter.
    bool altera = q.fieldByName(QStringLiteral("EXISTE_APROVACAO")).asInteger() == 0 &&
                  q.fieldByName(QStringLiteral("EXISTE_VISTO")).asInteger() == 0;
    // Otherwise the parameter of the title's own company decides, which may differ from the user's
    // current company. No row, or a null or zero flag, means that the title can just be viewed.
    if (!altera) {
        Q_BloqueiaAlteracaoTitulo->close();
        Q_BloqueiaAlteracaoTitulo->paramByName(QStringLiteral("CODIGO_EMPRESA"))
            .setValue(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asId());
        Q_BloqueiaAlteracaoTitulo->open();
        altera = !Q_BloqueiaAlteracaoTitulo->isEmpty() &&
                 Q_BloqueiaAlteracaoTitulo->fieldByName(QStringLiteral("ALTERA_TITULO_PAGAR")).asInteger() != 0;
    }
    if (altera) {
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        F_Titulo_Pagar_Detalhe->b_parcela->setEnabled(false);
        F_Titulo_Pagar_Detalhe->AlteraRegistro(q);
    } else {
        // The flag goes off before the window opens. The instalment window reads it too and then
        // does not save the title.
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = false;
        F_Titulo_Pagar_Detalhe->MainTable = &q;
        F_Titulo_Pagar_Detalhe->showModal();
    }
    // The advance's balance of the title the list stands on.
    if (q.active() && !q.isEmpty())
        F_Titulo_Pagar_Detalhe->ReabreTotal(q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId());
}

void TF_Titulo_Pagar::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (!Q_TituloPagar->active() || Q_TituloPagar->isEmpty())
        return;
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    // The rules that can refuse the deletion are in Q_TituloPagarBeforeDelete, which runs when the
    // dataset deletes the row.
    F_Titulo_Pagar_Detalhe->ExcluiRegistro(*MainTable);
}

// ---- the grid ----------------------------------------------------------------------------------

void TF_Titulo_Pagar::EstiloDaCelula(int Row, const DBGridColumn &Column, CellStyle &Style)
{
    Query &q = *Q_TituloPagar;
    // Painting can be asked for while the query is closed or for a row outside the result; such
    // cells keep the grid's style.
    if (!q.active() || Row < 0 || Row >= q.recordCount())
        return;
    // The list holds non-const pointers, hence the cast; the column is just compared, not changed.
    // The icon is set before the colour rules, so a selected row shows it as well.
    if (DBGrid1->visibleColumns().indexOf(const_cast<DBGridColumn *>(&Column)) == kColunaPagFor)
        Style.icon = q.valueAt(Row, q.fieldByName(QStringLiteral("RETORNO"))).toInt() != 0 ? Image2 : Image1;
    // White applies while the grid has the focus; a selected row in a grid without focus keeps the
    // colours below.
    if (Style.selected && DBGrid1->hasFocus()) {
        Style.foreground = Qt::white;
        return;
    }
    // A settled title keeps the default colour, even if it was paid after its due date.
    if (!q.valueAt(Row, q.fieldByName(QStringLiteral("DATA_BAIXA"))).isNull())
        return;
    const QDate vencimento = q.valueAt(Row, q.fieldByName(QStringLiteral("DATA_VENCIMENTO"))).toDateTime().date();
    // An open title due before today by the workstation's clock is red. One due today or later is
    // blue, and so is one without a due date.
    Style.foreground =
        vencimento.isValid() && vencimento < ui::seam().now().date() ? QColor(Qt::red) : QColor(Qt::blue);
}

void TF_Titulo_Pagar::DBGrid1DrawColumnCell(int Row, const DBGridColumn &Column, CellStyle &Style)
{
    EstiloDaCelula(Row, Column, Style);
}

void TF_Titulo_Pagar::DBGrid1MouseUp(QObject *)
{
    const QList<DBGridColumn *> colunas = DBGrid1->visibleColumns();
    // The PagFor column holds an icon and goes back to its width in kColunas, 40: dragged to 90,
    // it returns when the button is released. The size test comes first because the index is
    // invalid with ten or fewer visible columns.
    if (colunas.size() > kColunaPagFor && colunas[kColunaPagFor]->width != 40) {
        colunas[kColunaPagFor]->width = 40;
        // Called just when the width was changed, so ordinary clicks do not make the grid lay out
        // its columns again.
        DBGrid1->columnsChanged();
    }
}
