/*
 * Runs the list of receivable titles: searching, sorting, marking rows, opening the editor, saving
 * and exporting, all around the one dataset Q_Titulo_Receber. Searches only set parameters and
 * reopen it; its before-open handler then reads the criterion controls and switches numbered
 * blocks of the SQL on or off, starting from the pristine text in sql_anterior. Posts pass through
 * the before-post rules and the after-post links, except while vSelecao says that only a mark is
 * changing. FormCreate has to run before any search, because it saves that text and creates the
 * editor, which shares the dataset.
 */
#include "U_Titulo_Receber_Novo.h"

#include "InconsistenciaTitulo.h"
#include "NotasManuais.h"
#include "RegrasTituloReceber.h"
#include "U_PesquisaBase.h"
#include "U_Rel_DivergenciaHomologacao.h"
#include "U_Titulo_Receber_Inconsistencias.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Encoding.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/SafeFile.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QRadioButton>
#include <QScopeGuard>
#include <utility>

using namespace platform::controls;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

// FormCreate fills it only when empty, so the first list created stays the one other windows see;
// the destructor clears it if it points at the list being destroyed.
TF_Titulo_Receber_Novo *F_Titulo_Receber_Novo = nullptr;

namespace {

// RestringeTitulosUsuario: a user without an employee row, or one not allowed to see every
// receivable title, sees only the titles the user created.
constexpr platform::TextConstant kRestringeUsuario = uR"SQL(SELECT /*PRG #4049*/
       NOT EXISTS (SELECT 1 FROM zorva_rh.funcionario f
                    WHERE f.username = :USUARIO
                      AND coalesce(f.visualizar_titulo_receber, 0) <> 0) AS restringe)SQL";
// Null counts as 0; FormShow compares the result with 1 to choose a column's caption.
constexpr platform::TextConstant kPlanoContasUnificado =
    uR"SQL(SELECT /*PRG #4049*/ coalesce(c.plano_contas_unificado, 0)
  FROM zorva.config_zorva c)SQL";

// The defaults of a new title.
constexpr platform::TextConstant kProximaChave = u"SELECT /*PRG #4049*/ nextval('zorva_fin.sq_titulo_receber')";
// The company's currency, with its symbol (which the list shows beside the value).
constexpr platform::TextConstant kIndiceEmpresa = uR"SQL(SELECT /*PRG #4049*/ e.codigo_indice, i.cifra
  FROM zorva_fis.empresa e
  LEFT JOIN zorva_fin.indice i ON i.codigo_indice = e.codigo_indice
 WHERE e.codigo_empresa = :CODIGO_EMPRESA)SQL";
// Both columns come from the one row with the highest code; an empty table gives no row and the
// new title keeps its species blank.
constexpr platform::TextConstant kMaiorEspecie = uR"SQL(SELECT /*PRG #4049*/ e.codigo_especie, e.descricao
  FROM zorva_fin.especie_titulo e
 WHERE e.codigo_especie = (SELECT MAX(Codigo_especie) FROM zorva_fin.especie_titulo))SQL";
// Gives no value when the configured currency has no row of its own, in which case the new title's
// symbol is left alone.
constexpr platform::TextConstant kCifraMoedaNacional = uR"SQL(SELECT /*PRG #4049*/ i.cifra
  FROM zorva.config_zorva c
  JOIN zorva_fin.indice i ON i.codigo_indice = c.moeda_nacional)SQL";
// The links of a saved title: to the invoiced note and its order, to the manual invoice, to the
// freight bill.
constexpr platform::TextConstant kAtualizaVinculoNota =
    uR"SQL(UPDATE /*PRG #4049*/ zorva_fin.relacionamento_titulo_receber
   SET sequencial_pedido = :SEQUENCIAL_PEDIDO
 WHERE sequencial_nota_saida = :SEQUENCIAL_NOTA_SAIDA
   AND sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// Asked only for a manual invoice, whose existing link is kept untouched instead of being updated.
constexpr platform::TextConstant kExisteVinculoNota = uR"SQL(SELECT /*PRG #4049*/ 1
  FROM zorva_fin.relacionamento_titulo_receber r
 WHERE r.sequencial_nota_saida = :SEQUENCIAL_NOTA_SAIDA
   AND r.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)SQL";
// Serves both kinds of invoice; the manual one passes a null order.
constexpr platform::TextConstant kInsereVinculoNota =
    uR"SQL(INSERT /*PRG #4049*/ INTO zorva_fin.relacionamento_titulo_receber
  (id_relacionamento_titulo_receb, sequencial_titulo_receber, sequencial_pedido, sequencial_nota_saida)
VALUES
  (nextval('zorva_fin.sq_relacionamento_titulo_receb'), :SEQUENCIAL_TITULO_RECEBER, :SEQUENCIAL_PEDIDO,
   :SEQUENCIAL_NOTA_SAIDA))SQL";
// The insert carries its own existence test, so posting the same title again adds no second link.
constexpr platform::TextConstant kVinculaCte = uR"SQL(INSERT /*PRG #4049*/ INTO zorva_fis.cte_titulo_receber
  (id_cte_titulo_receber, sequencial_titulo_receber, id_cte)
SELECT nextval('zorva_fis.sq_cte_titulo_receber'), :SEQUENCIAL_TITULO_RECEBER, :ID_CTE
 WHERE NOT EXISTS (SELECT 1 FROM zorva_fis.cte_titulo_receber c
                    WHERE c.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER
                      AND c.id_cte = :ID_CTE))SQL";
// The calendar rule lives in the database function; the after-post handler compares its answer
// with the date it sent.
constexpr platform::TextConstant kVencimentoProrrogado =
    u"SELECT /*PRG #4049*/ zorva_fin.pkg_financeiro__vencimento_prorrogado(:CODIGO_EMPRESA_LOCAL, :DATA_VENCIMENTO)";
// The instalments the generator recorded under a key, linked to the invoice and its order in one
// statement: the links that exist take the order, the others are made.
constexpr platform::TextConstant kVinculaTitulosNota = uR"SQL(WITH titulos AS (
  SELECT DISTINCT c.numero AS sequencial_titulo_receber
    FROM zorva.clausula_in c
   WHERE c.chave = :CHAVE
     AND c.numero IS NOT NULL
), atualizados AS (
  UPDATE /*PRG #4049*/ zorva_fin.relacionamento_titulo_receber r
     SET sequencial_pedido = :SEQUENCIAL_PEDIDO
    FROM titulos t
   WHERE r.sequencial_nota_saida = :SEQUENCIAL_NOTA_SAIDA
     AND r.sequencial_titulo_receber = t.sequencial_titulo_receber
  RETURNING r.sequencial_titulo_receber
)
INSERT INTO zorva_fin.relacionamento_titulo_receber
  (id_relacionamento_titulo_receb, sequencial_titulo_receber, sequencial_pedido, sequencial_nota_saida)
SELECT nextval('zorva_fin.sq_relacionamento_titulo_receb'), t.sequencial_titulo_receber, :SEQUENCIAL_PEDIDO,
       :SEQUENCIAL_NOTA_SAIDA
  FROM titulos t
 WHERE NOT EXISTS (SELECT 1 FROM zorva_fin.relacionamento_titulo_receber r
                    WHERE r.sequencial_nota_saida = :SEQUENCIAL_NOTA_SAIDA
                      AND r.sequencial_titulo_receber = t.sequencial_titulo_receber))SQL";

// Each statement constant above is listed here under its own name, so a new one needs an entry
// too.
ZORVA_SQL_UNIT({"kRestringeUsuario", kRestringeUsuario}, {"kPlanoContasUnificado", kPlanoContasUnificado},
               {"kProximaChave", kProximaChave}, {"kIndiceEmpresa", kIndiceEmpresa}, {"kMaiorEspecie", kMaiorEspecie},
               {"kCifraMoedaNacional", kCifraMoedaNacional}, {"kAtualizaVinculoNota", kAtualizaVinculoNota},
               {"kExisteVinculoNota", kExisteVinculoNota}, {"kInsereVinculoNota", kInsereVinculoNota},
               {"kVinculaCte", kVinculaCte}, {"kVencimentoProrrogado", kVencimentoProrrogado},
               {"kVinculaTitulosNota", kVinculaTitulosNota});

// The fields of the criterion: the item of ComboBox1, its parameter and how the typed text is read.
enum class Conversao { Texto, Numero, NumeroOuZero, Data, TextoSemCaixa, Periodo };
// One searchable field. Its position in kCampos matters as much as its contents: the same number
// is the combo's index and the number of the SQL block.
struct CampoCriterio {
    const char16_t *item;
    const char *parametro;
    Conversao conversao;
};
// Append new fields rather than insert them in the middle: "Valor" is entry 11, so choosing it
// switches on CRITERIO-11, and a shifted entry would switch on another field's block.
constexpr CampoCriterio kCampos[] = {
    {u"Numero Titulo", "NUMERO_TITULO", Conversao::Texto},
    {u"Chave", "CHAVE", Conversao::Numero},
    {u"Codigo Especie", "CODIGO_ESPECIE", Conversao::Texto},
    {u"Numero Titulo Banco", "NUMERO_TITULO_BANCO", Conversao::Texto},
    {u"Favorecido", "FAVORECIDO", Conversao::Texto},
    {u"Nome Fantasia Cliente", "NOME_FANTAZIA", Conversao::Texto},
    {u"Nota Saida", "nota_saida", Conversao::Numero},
    {u"Data Emissao", "DATA_EMISSAO", Conversao::Data},
    {u"Data Vencimento", "DATA_VENCIMENTO", Conversao::Data},
    {u"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL", Conversao::Data},
    {u"Data Baixa", "DATA_BAIXA", Conversao::Data},
    {u"Valor", "VALOR", Conversao::Numero},
    {u"Agente", "AGENTE", Conversao::Texto},
    {u"Conta Contabil - Empenho", "EMPENHO", Conversao::Texto},
    {u"Borderô", "BORDERO", Conversao::NumeroOuZero},
    {u"Código Cliente", "CODIGO_CLIENTE", Conversao::Texto},
    {u"Invoice", "NUMERO_INVOICE", Conversao::Texto},
    {u"No. Ordem Venda", "NUMERO_ORDEM_VENDA", Conversao::NumeroOuZero},
    {u"No. Referência Frigorífico", "NUMERO_REFERENCIA_FRIGORIFICO", Conversao::Texto},
    {u"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", Conversao::Texto},
    {u"Boleto Gerado", "GERADO", Conversao::TextoSemCaixa},
    {u"Data Vencimento (Período)", "DATA_INICIAL", Conversao::Periodo},
};
// Positions in kCampos of "Boleto Gerado" and of the period, counted from 0; they have to move
// along with the table.
constexpr int kCampoGerado = 20;
constexpr int kCampoPeriodo = 21;
// "=" must stay at index 3, because the search by key selects it by that number.
constexpr platform::TextConstant kOperadoresTexto = u"Contendo,Iniciado,Finalizado,=,<,<=,>,>=,<>";
constexpr platform::TextConstant kOperadoresComparacao = u"=,<,<=,>,>=,<>";

// Decides which operator list a field offers; partial matches make sense only for text, while
// numbers and dates get plain comparisons.
bool operadoresDeTexto(Conversao c)
{
    return c == Conversao::Texto || c == Conversao::TextoSemCaixa;
}

// Only the letters a to z and A to Z change case; accented letters stay as typed.
QString caixa(const QString &s, bool maiusculas)
{
    // Works on the 16-bit code: upper and lower case lie 32 apart in this range, as with 'a' at 97
    // and 'A' at 65. "Não" in capitals is therefore "NãO", since the accented letter is passed
    // over.
    QString out = s;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (maiusculas && u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - 32));
        else if (!maiusculas && u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return out;
}

// A text of the criterion as its field's parameter takes it (the platform's conversion error
// for a text its field cannot read).
QVariant valorDoCriterio(const QString &texto, Conversao conversao)
{
    // Runs after the wildcards are added, so text comes back exactly as built. The period shares
    // the text branch but is handled before this call, with two date parameters of its own.
    switch (conversao) {
    case Conversao::Texto:
    case Conversao::TextoSemCaixa:
    case Conversao::Periodo: return texto;
    case Conversao::Numero:
    case Conversao::NumeroOuZero: {
        platform::Decimal d;
        if (!platform::textToDecimal(texto, d)) {
            // Fields read as NumeroOuZero search for 0 when the text is no number: "abc" under
            // "Borderô" looks for 0, while under "Valor" it raises the error below.
            if (conversao == Conversao::NumeroOuZero)
                return 0;
            throw platform::Exception(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto));
        }
        return platform::toVariant(d);
    }
    case Conversao::Data: {
        // The format is strict about the calendar: "31/02/2020" is refused because that day does
        // not exist.
        const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            throw platform::Exception(QStringLiteral("'%1' não é uma data válida.").arg(texto));
        return platform::makeDateTime(d);
    }
    }
    return {};
}

// The grid's columns: field, caption, width, and whether the column is shown.
struct ColunaGrade {
    // Also the key by which kOrdenacoes finds the column's sort expression.
    const char *nome; // the column's name without "view_TituloReceber"
    const char *campo;
    const char16_t *titulo;
    int largura;
    // Hidden columns stay in the grid but do not count for the bands, which are numbered over the
    // visible ones.
    bool visivel = true;
};
// The order here is the order on screen and fixes which columns fall under each band. DATA_BAIXA
// appears twice, once hidden and once as "Liquidacao", so a field name alone does not identify a
// column.
constexpr ColunaGrade kColunas[] = {
    {"Empresa", "CODIGO_EMPRESA", u"Empresa", 55},
    {"Chave", "CHAVE", u"Chave", 60},
    {"Especie", "CODIGO_ESPECIE", u"Esp.", 40},
    {"Numero", "NUMERO_TITULO", u"Número", 85},
    {"Cliente", "CODIGO_CLIENTE", u"Cliente", 55},
    {"Favorecido", "DESCRICAO_TITULO", u"Favorecido", 200},
    {"Cidade", "CIDADE_CLIENTE", u"Cidade", 110},
    {"Vencimento", "DATA_VENCIMENTO", u"Vencimento", 78},
    {"Moeda", "CIFRA", u"Moeda", 45},
    {"Valor", "VALOR", u"Valor", 90},
    {"DataBaixa", "DATA_BAIXA", u"Data Baixa", 0, false},
    {"TipoCobranca", "TIPO_COBRANCA", u"Tipo Cobrança", 0, false},
    {"QTDE_INCONSISTENCIAS", "QTDE_INCONSISTENCIAS", u"Inconsistências", 0, false},
    {"QTDE_BOLETOS", "QTDE_BOLETOS", u"Boletos", 0, false},
    // "Boleto"
    {"Check", "check", u"Gerar", 42},
    {"Gerado", "GERADO", u"Gerado", 52},
    {"EspecieCobranca", "DESCRICAO_ESPECIE_COBRANCA", u"Espécie Cobrança", 150},
    // the values
    {"ValorCancelado", "VALOR_CANCELADO", u"Valor Cancelado", 100},
    {"ValorRecebido", "VALOR_RECEBIDO_GRID", u"Valor Recebido", 95},
    {"ValorAtualizado", "VALOR_ATUALIZADO", u"Valor Atualizado", 100},
    {"Emissao", "DATA_EMISSAO", u"Emissão", 78},
    {"TipoBaixa", "CODIGO_TIPO_BAIXA", u"Tipo Baixa", 70},
    {"Empenho", "CODIGO_EMPENHO", u"Empenho", 90},
    {"Liquidacao", "DATA_BAIXA", u"Liquidacao", 78},
    {"Bordero", "SEQUENCIAL_BORDERO", u"Borderô", 60},
    // "Ordem Venda"
    {"NUMERO_ORDEM_VENDA", "NUMERO_ORDEM_VENDA", u"No. Ordem Venda", 110},
    {"NUMERO_REFERENCIA_FRIGORIFICO", "NUMERO_REFERENCIA_FRIGORIFICO", u"No. Referência Frigorífico", 170},
    {"NUMERO_REFERENCIA_CLIENTE", "NUMERO_REFERENCIA_CLIENTE", u"No. Referência Cliente", 150},
};

// The expression a header click orders by, for each column by its name.
struct Ordenacao {
    // Matches ColunaGrade::nome without regard to case.
    const char *coluna;
    const char *expressao;
};
// Each column of the grid has an entry except "Check", which is how a click on its header comes to
// do nothing. The prefixes are table aliases of the list's statement and must exist there.
constexpr Ordenacao kOrdenacoes[] = {
    {"Empresa", "t.codigo_empresa"},
    {"Chave", "chave"},
    {"Especie", "e.codigo_especie"},
    {"Numero", "t.numero_titulo"},
    {"Cliente", "t.codigo_cliente"},
    {"Favorecido", "descricao_titulo"},
    {"Cidade", "cidade_cliente"},
    {"Vencimento", "t.data_vencimento"},
    {"Moeda", "i.cifra"},
    {"Valor", "t.valor"},
    {"Gerado", "tr_boleto.gerado"},
    {"EspecieCobranca", "ec.descricao"},
    {"ValorCancelado", "valor_cancelado"},
    {"ValorRecebido", "valor_recebido_grid"},
    {"ValorAtualizado", "valor_atualizado"},
    {"Emissao", "t.data_emissao"},
    {"TipoBaixa", "t.codigo_tipo_baixa"},
    {"Empenho", "t.codigo_empenho"},
    {"Liquidacao", "t.data_baixa"},
    {"Bordero", "t.sequencial_bordero"},
    {"DataBaixa", "t.data_baixa"},
    {"TipoCobranca", "ec.tipo"},
    {"QTDE_INCONSISTENCIAS", "qtde_inconsistencias"},
    {"QTDE_BOLETOS", "qtde_boletos"},
    {"NUMERO_ORDEM_VENDA", "rt.numero_ordem_venda"},
    {"NUMERO_REFERENCIA_FRIGORIFICO", "rt.numero_referencia_frigorifico"},
    {"NUMERO_REFERENCIA_CLIENTE", "rt.numero_referencia_cliente"},
};

// Fields shown with two decimals once the list opens; names the result does not contain are passed
// over.
const char *const kValores2[] = {"VALOR",
                                 "VALOR_CONVERTIDO",
                                 "VALOR_CANCELADO",
                                 "VALOR_RECEBIDO",
                                 "VALOR_LUCRO_PERDA",
                                 "ABATIMENTO",
                                 "DESCONTO",
                                 "MULTA",
                                 "VALOR_ATUALIZADO",
                                 "VALOR_ABERTO",
                                 "VALOR_RECEBIDO_GRID",
                                 "VALOR_TOTAL_CONVERTIDO",
                                 "VALOR_ATUALIZADO_DOLAR",
                                 "VALOR_ABERTO_DOLAR"};
// Rates and daily interest, shown with four decimals.
const char *const kValores4[] = {"MORA_DIARIA", "VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"};

// The flag form that the state parameters of the statement take.
QString sn(QCheckBox *c)
{
    return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

TF_Titulo_Receber_Novo::TF_Titulo_Receber_Novo(QWidget *AOwner)
    : TF_EntryGrid2(AOwner, QStringLiteral("F_Titulo_Receber_Novo"))
{
    setCaption(QStringLiteral("Títulos a Receber"));

    Q_Titulo_Receber = new Query(this);
    Q_Titulo_Receber->setObjectName(QStringLiteral("Q_Titulo_Receber"));
    Q_Titulo_Receber->setSql(SqlTituloReceber());
    // Posts go to the row cache instead of straight to the database, which is what lets the
    // marking commands post every row merely to set its mark.
    Q_Titulo_Receber->setCachedUpdates(true);
    // The design values a caller that sets none gets: no title by key, company 43, and flags that
    // switch no state block.
    Q_Titulo_Receber->paramByName(QStringLiteral("CHAVE")).setValue(0);
    Q_Titulo_Receber->paramByName(QStringLiteral("EMPRESA")).setValue(43);
    for (const char *p : {"ABERTO", "VENCIDO", "LIQUIDADO"})
        Q_Titulo_Receber->paramByName(QString::fromLatin1(p)).setValue(QStringLiteral("X"));
    Upd_Titulo_Receber = new platform::db::UpdateSQL(this);
    Upd_Titulo_Receber->setObjectName(QStringLiteral("Upd_Titulo_Receber"));
    // One builder gives both statements, true for the insert and false for the update.
    Upd_Titulo_Receber->insertSql = QStringList{SqlGravaTitulo(true)};
    Upd_Titulo_Receber->modifySql = QStringList{SqlGravaTitulo(false)};
    Upd_Titulo_Receber->deleteSql = QStringList{SqlExcluiTitulo()};
    Q_Titulo_Receber->setUpdateObject(Upd_Titulo_Receber);
    MontaRelatorioTitulo();
    DS_Titulo_Receber = new platform::db::DataSource(this);
    DS_Titulo_Receber->setObjectName(QStringLiteral("DS_Titulo_Receber"));
    DS_Titulo_Receber->setDataSet(Q_Titulo_Receber);

    Q_Empresa = new Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setSql(SqlEmpresas());
    DS_Empresa = new platform::db::DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);

    // Creates a button and places it right after another, so the calls below must keep their
    // order: each one passes the button made before it as its neighbour.
    auto botao = [this](SpeedButton *&b, const char *nome, const char *texto, const char *dica,
                        QStyle::StandardPixmap g, QWidget *depois) {
        b = new SpeedButton(QString::fromUtf8(texto), ToolBar1, QString::fromLatin1(nome), QString::fromUtf8(dica));
        b->setGlyph(g);
        ToolBar1->insertItemAfter(depois, b);
        // A caption longer than the base's buttons' takes its own width.
        QFont negrito = b->font();
        negrito.setBold(true);
        // Measured in bold, the wider form, without the & of the shortcut and with 16 pixels to
        // spare; a short caption keeps the toolbar's common width.
        b->setFixedWidth(qMax(ToolBar1->buttonSize().width(),
                              QFontMetrics(negrito).horizontalAdvance(QString::fromUtf8(texto).remove(u'&')) + 16));
    };
    botao(b_exportar, "b_exportar", "E&xportar", "Exporta os títulos para um arquivo", QStyle::SP_DialogSaveButton,
          B_Print);
    botao(b_Boleto, "b_Boleto", "&Boleto", "Gera os boletos dos títulos marcados", QStyle::SP_FileIcon, b_exportar);
    botao(b_SelecionarTodos, "b_SelecionarTodos", "Selecionar Todos", "Marca todos os títulos",
          QStyle::SP_DialogYesButton, b_Boleto);
    botao(b_DesmarcarTodos, "b_DesmarcarTodos", "Desmarcar Todos", "Desmarca todos os títulos",
          QStyle::SP_DialogNoButton, b_SelecionarTodos);
    botao(b_InverterSelecao, "b_InverterSelecao", "Inverter Seleção", "Inverte as marcas dos títulos",
          QStyle::SP_BrowserReload, b_DesmarcarTodos);
    Exportar1 = PopupMenu1->addItem(QStringLiteral("Exportar"), QStringLiteral("Exportar1"));

    using namespace platform::ui::layout;
    Column{noMargins(), spacing(0),
           panel(make(Panel_Filtro, "Panel_Filtro"),
                 Column{margins(8, 4, 8, 4), spacing(4),
                        Row{make(Label_Empresa, "Label_Empresa", text("Em&presa")),
                            make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(340)), space(16),
                            make(CheckBox_Abertos, "CheckBox_Abertos", text("Abertos"), checked()),
                            make(CheckBox_Liquidados, "CheckBox_Liquidados", text("Liquidados")),
                            make(CheckBox_Vencidos, "CheckBox_Vencidos", text("Vencidos")), space(16),
                            make(ToggleSwitchFiltros, "ToggleSwitchFiltros", text("Opções de filtragem")), stretch()},
                        Row{make(Label_Campo, "Label_Campo", text("Pesquisar por")),
                            make(ComboBox1, "ComboBox1", minWidth(210)), make(ComboBox2, "ComboBox2", minWidth(100)),
                            make(Word_Search, "Word_Search", minWidth(220)),
                            panel(make(Panel_Periodo, "Panel_Periodo"),
                                  Row{noMargins(), make(DataInicial, "DataInicial", fixedWidth(100)),
                                      make<QLabel>(QStringLiteral("Label_E"), text("e")),
                                      make(DataFinal, "DataFinal", fixedWidth(100))}),
                            space(8), make(RadioMaiuscula, "RadioMaiuscula", text("&Maiúsculas"), checked()),
                            make(RadioMinuscula, "RadioMinuscula", text("Minúsc&ulas")),
                            make(RadioIdentico, "RadioIdentico", text("I&dêntico")), space(8),
                            make(B_Pesquisa, "B_Pesquisa", text("Pesquisa"), glyph(QStyle::SP_FileDialogContentsView),
                                 [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); }),
                            stretch()}}),
           grow(make(grd_TituloReceber, "grd_TituloReceber", dataSource(DS_Titulo_Receber)))}
        .attachTo(ClientArea);
    // The first field of the combo is a text one, so the dates start hidden; ComboBox1Change swaps
    // them with the text box.
    Panel_Periodo->setVisible(false);

    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    Label_Empresa->setBuddy(DBLookupComboBox1);
    // Added in table order, so that the combo's index can be used directly on kCampos. The change
    // signal is connected further down, hence filling the combo triggers nothing.
    for (const CampoCriterio &c : kCampos)
        ComboBox1->addItem(QString::fromUtf16(c.item));
    // Matches entry 0, a text field, which the combo selects by itself.
    ComboBox2->addItems(QString(kOperadoresTexto).split(u','));

    // Only "Gerar" is edited: a check box of 1 and 0, posted at once.
    grd_TituloReceber->setMultiSelect(true);
    grd_TituloReceber->allowInsert = false;
    grd_TituloReceber->allowDelete = false;
    for (const ColunaGrade &c : kColunas) {
        DBGridColumn *col =
            grd_TituloReceber->addColumn(QString::fromLatin1(c.campo), QString::fromUtf16(c.titulo), c.largura);
        col->visible = c.visivel;
        // Sorted by the name the statement gives the column.
        col->sortFieldName = QLatin1String(c.campo) == QLatin1String("check") ? QStringLiteral("\"check\"")
                                                                              : QString::fromLatin1(c.campo);
        // Tested on the name; this is the only column that can be edited, and the others are
        // locked a line below.
        const bool marca = QLatin1String(c.nome) == QLatin1String("Check");
        col->readOnly = !marca;
        if (marca) {
            col->editor = ColumnEditor::CheckBox;
            col->valueChecked = QStringLiteral("1");
            col->valueUnchecked = QStringLiteral("0");
            col->postOnCheck = true;
        }
    }
    // The bands over the visible columns: the title, "Boleto", the values, "Ordem Venda".
    grd_TituloReceber->addBand(QString(), 0, 10);
    // The numbers are the first visible column and how many follow: 0 to 9, 10 to 12, 13 to 20 and
    // 21 to 23, or 24 in all. Showing, hiding or adding a column in kColunas shifts them.
    grd_TituloReceber->addBand(QStringLiteral("Boleto"), 10, 3);
    grd_TituloReceber->addBand(QString(), 13, 8);
    grd_TituloReceber->addBand(QStringLiteral("Ordem Venda"), 21, 3);
    Grid = grd_TituloReceber;
    defineTamanhoCliente(1240, 640);

    // The handlers are attached after the columns and parameters are set, and the destructor
    // detaches them one by one; a handler added here needs its line there.
    Q_Titulo_Receber->beforeOpen = [this](Dataset &ds) { Q_Titulo_ReceberBeforeOpen(ds); };
    Q_Titulo_Receber->afterOpen = [this](Dataset &ds) { Q_Titulo_ReceberAfterOpen(ds); };
    Q_Titulo_Receber->afterInsert = [this](Dataset &ds) { Q_Titulo_ReceberAfterInsert(ds); };
    Q_Titulo_Receber->beforePost = [this](Dataset &ds) { Q_Titulo_ReceberBeforePost(ds); };
    Q_Titulo_Receber->afterPost = [this](Dataset &ds) { Q_Titulo_ReceberAfterPost(ds); };
    Q_Titulo_Receber->afterEdit = [this](Dataset &ds) { Q_Titulo_ReceberAfterEdit(ds); };
    // A mark is posted into the cache only: the save rules stay idle while it changes.
    Q_Titulo_Receber->beforeEdit = [this](Dataset &) {
        // Both tests are needed: the focus tells an edit made in the grid from one made in the
        // editor, and the column tells that the mark is what changes. The flag set here is read by
        // the before-post handler and reset after the post.
        if (grd_TituloReceber->hasFocus() && grd_TituloReceber->selectedColumn() &&
            grd_TituloReceber->selectedColumn()->fieldName == QLatin1String("check"))
            vSelecao = true;
    };
    grd_TituloReceber->onDrawCell = [this](int r, const DBGridColumn &c, CellStyle &s) { EstiloDaCelula(r, c, s); };
    grd_TituloReceber->onTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
    // Neither row nor column is used, because EstiloDaCelula gives a button to the "Gerado" cells
    // alone and the window opened reads the current row.
    grd_TituloReceber->onCellButtonClick = [this](int, DBGridColumn &) { GeradoButtonClick(grd_TituloReceber); };
    grd_TituloReceber->sortByTitles = true;
    grd_TituloReceber->onSortingChanged = [this](const QList<SortedColumn> &c) {
        view_TituloReceberDataControllerSortingChanged(c);
    };
    grd_TituloReceber->onDblClick = [this](QObject *s) { B_AlteraClick(s); };
    DBLookupComboBox1->onChange = [this](QObject *s) { DBLookupComboBox1CloseUp(s); };
    B_Pesquisa->onClick = [this](QObject *s) { B_PesquisaClick(s); };
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    b_exportar->onClick = [this](QObject *s) { b_exportarClick(s); };
    Exportar1->onClick = [this](QObject *s) { b_exportarClick(s); };
    b_Boleto->onClick = [this](QObject *s) { b_BoletoClick(s); };
    b_SelecionarTodos->onClick = [this](QObject *) { MarcaTodos(true); };
    b_DesmarcarTodos->onClick = [this](QObject *) { MarcaTodos(false); };
    b_InverterSelecao->onClick = [this](QObject *) { InverteSelecao(); };
    // Qt does not support exceptions passing through its signal delivery, so handlers connected
    // directly run inside ui::guarded.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { ComboBox1Change(ComboBox1); }); });
    // The clicked signal comes only from the user, not from setChecked, so the box that
    // CliqueCheck ticks by itself does not call it again.
    for (QCheckBox *c : {CheckBox_Abertos, CheckBox_Liquidados, CheckBox_Vencidos})
        connect(c, &QCheckBox::clicked, this, [this, c] { ui::guarded([this, c] { CliqueCheck(c); }); });
    // The filtering toggle switches the grid's mode at once (the search sets it again).
    connect(ToggleSwitchFiltros, &QCheckBox::toggled, this,
            [this](bool on) { ui::guarded([this, on] { grd_TituloReceber->setFilterMode(on); }); });
    // Qt sends this on Enter as well as on leaving the box, so the text may be normalised more
    // than once in a row; "Sim" and "Não" come out unchanged the second time.
    connect(Word_Search, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { Word_SearchExit(Word_Search); }); });
    connect(Word_Search, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { B_PesquisaClick(Word_Search); }); });
    // Gives the window F9 as a search key whichever control has the focus.
    onKeyDown = [this](int &key, Qt::KeyboardModifiers mods) { FormKeyDown(key, mods); };
}

TF_Titulo_Receber_Novo::~TF_Titulo_Receber_Novo()
{
    // The dataset outlives this part of the window: its handlers go first.
    Q_Titulo_Receber->beforeOpen = nullptr;
    // A closing or cancelling dataset could still fire these, and each lambda uses members of this
    // class that are gone by then.
    Q_Titulo_Receber->afterOpen = nullptr;
    Q_Titulo_Receber->afterInsert = nullptr;
    Q_Titulo_Receber->beforePost = nullptr;
    Q_Titulo_Receber->afterPost = nullptr;
    Q_Titulo_Receber->afterEdit = nullptr;
    Q_Titulo_Receber->beforeEdit = nullptr;
    grd_TituloReceber->onDrawCell = nullptr;
    // Leaves the global alone when it belongs to another open list.
    if (F_Titulo_Receber_Novo == this)
        F_Titulo_Receber_Novo = nullptr;
}

// ---- life cycle -------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    cte = false;
    id_cte = 0;
    ConsultaParametrosCobranca = false;
    // A second list opened at the same time does not take the place of the first.
    if (!F_Titulo_Receber_Novo)
        F_Titulo_Receber_Novo = this;
    // Owned by this list, which FormDestroy checks through parent() before deleting it. The editor
    // works on the list's own dataset, so both show and change the same row.
    F_Titulo_Receber_Novo_Detalhe = ui::create<TF_Titulo_Receber_Novo_Detalhe>(this);
    F_Titulo_Receber_Novo_Detalhe->MainTable = Q_Titulo_Receber;
    F_Titulo_Receber_Inconsistencias = ui::create<TF_Titulo_Receber_Inconsistencias>(this);
    MainTable = Q_Titulo_Receber;
    // Saved while no block has been switched and no ordering added. Searches and header sorts go
    // back to this text, so it must be taken before the first opening.
    sql_anterior = Q_Titulo_Receber->sqlText();
    cxcampoGrid.clear();
    telaAdiantamentoFornecedor = false;
    id_adiantamento_fornecedor = 0;
    // With no invoice set, FormDestroy links nothing; whoever opens the list for a manual invoice
    // has to fill these after this point.
    vSeqPedido = 0;
    vSeqNotaSaida = 0;
    Q_Empresa->close();
    Q_Empresa->open();
    // Key 0 stands for no particular company: the before-open handler leaves the company block off
    // for it.
    DBLookupComboBox1->setKeyValue(0);
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), 0);
    // The same key 33 is used in FormDestroy to link the recorded instalments, so what an earlier
    // window left under it has to go before this one starts.
    LimpaClausulaIn(33);
}

void TF_Titulo_Receber_Novo::FormShow(QObject *Sender)
{
    vSelecao = false;
    // Emptied before the first search, so an ordering from an earlier showing is not applied to
    // it.
    OrdenacaoCxGrid.clear();
    fg_OrdenacaoGrid = true;
    // When this changes the index, ComboBox1Change also clears the text and rebuilds the
    // operators, so the search below starts without a criterion.
    ComboBox1->setCurrentIndex(0);
    const QDate hoje = DataHoraServidor().date();
    // Both ends of the period are set to the server's day, not to the workstation's.
    DataInicial->setDate(hoje);
    DataFinal->setDate(hoje);
    ToggleSwitchFiltros->setChecked(false);
    // Searches before the base's FormShow runs, so the list is already open by then.
    B_PesquisaClick(B_Pesquisa);
    TF_EntryGrid2::FormShow(Sender);
    ComboBox2->setCurrentIndex(0);
    consulta = false;
    CALCULO_FATURAMENTO = LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString();
    // With 1 the same column holds accounts of the unified chart and is renamed below; any other
    // value keeps "Empenho".
    plano_contas_unificado = platform::db::selectValue(BaseDados(), kPlanoContasUnificado).toInt();
    if (DBGridColumn *c = grd_TituloReceber->columnByField(QStringLiteral("CODIGO_EMPENHO"))) {
        c->title = plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho");
        // The caption was changed on the column object alone, so the grid is told to take it in.
        grd_TituloReceber->columnsChanged();
    }
    // The listing prints what the search shows.
    B_Print->setEnabled(true);
    Imprime1->setEnabled(true);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_Titulo_Receber_Novo::InsereInconsistencia(qint64 sequencial_titulo_receber, const QString &msg)
{
    inconsistencia_titulo::Insere(BaseDados(), sequencial_titulo_receber, msg);
}

void TF_Titulo_Receber_Novo::ExibeDivergenciasHomologacao()
{
    // Created without a parent, so nothing else would release it: the guard deletes it and clears
    // the global also when the preview throws.
    F_Rel_DivergenciaHomologacao = ui::create<TF_Rel_DivergenciaHomologacao>(nullptr);
    auto libera = qScopeGuard([] {
        delete F_Rel_DivergenciaHomologacao;
        F_Rel_DivergenciaHomologacao = nullptr;
    });
    F_Rel_DivergenciaHomologacao->Pr_ImprimeDivergenciaHomologacao();
}

void TF_Titulo_Receber_Novo::GeradoButtonClick(QObject *)
{
    // A new window for each click, which reads the key of the list's current row as it is shown.
    F_Titulo_Receber_Inconsistencias = ui::create<TF_Titulo_Receber_Inconsistencias>(this);
    auto libera = qScopeGuard([] {
        delete F_Titulo_Receber_Inconsistencias;
        F_Titulo_Receber_Inconsistencias = nullptr;
    });
    F_Titulo_Receber_Inconsistencias->showModal();
}

void TF_Titulo_Receber_Novo::FormDestroy(QObject *Sender)
{
    // The instalments of a manual invoice are linked to it as the list goes.
    if (vSeqNotaSaida > 0)
        VinculaTitulosNota(vSeqNotaSaida, vSeqPedido, 33);
    // Runs after the links are written, while the database session and the list's fields are still
    // in use by this window.
    TF_EntryGrid2::FormDestroy(Sender);
    // The global may hold an editor created by someone else; only this list's own is deleted, and
    // the global is then cleared so that nobody follows a dead pointer.
    if (F_Titulo_Receber_Novo_Detalhe && F_Titulo_Receber_Novo_Detalhe->parent() == this) {
        delete F_Titulo_Receber_Novo_Detalhe;
        F_Titulo_Receber_Novo_Detalhe = nullptr;
    }
}

void TF_Titulo_Receber_Novo::FormKeyDown(int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F9) {
        // Zero tells the sender that the key is used up. Calling the search directly leaves the
        // focus where it is, so the typed text is normalised by the search itself.
        Key = 0;
        B_PesquisaClick(B_Pesquisa);
    }
}

// ---- searching ---------------------------------------------------------------------------------

int TF_Titulo_Receber_Novo::EmpresaEscolhida()
{
    // An empty combo gives 0, the same as no company chosen. The company query is moved to the
    // chosen row too, so that its other fields agree with the combo.
    const int empresa = DBLookupComboBox1->keyValue().toInt();
    if (Q_Empresa->active())
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    return empresa;
}

void TF_Titulo_Receber_Novo::AbreConsulta()
{
    CursorSQL cursor;
    // Reopens with the statement as it stands, so a header's ordering may survive, unlike
    // B_PesquisaClick, which starts again from sql_anterior. The before-open handler reads the
    // criterion afresh in both cases.
    Q_Titulo_Receber->close();
    Q_Titulo_Receber->open();
}

void TF_Titulo_Receber_Novo::B_PesquisaClick(QObject *)
{
    // 1. to 5.
    if (!Word_Search->text().isEmpty())
        Word_SearchExit(Word_Search);
    // A mark left half posted would otherwise keep the save rules off for the next real save.
    vSelecao = false;
    CursorSQL cursor;
    Q_Titulo_Receber->close();
    // Drops the blocks, operators and header ordering of the previous search; the parameters are
    // set after it because they belong to the statement now loaded.
    Q_Titulo_Receber->setSql(sql_anterior);
    Query &q = *Q_Titulo_Receber;
    // The typed field, operator and text are not passed here: the before-open handler takes them
    // straight from the controls.
    q.paramByName(QStringLiteral("EMPRESA")).setValue(EmpresaEscolhida());
    // Cancels an earlier search by key, which would override the three states below.
    q.paramByName(QStringLiteral("CHAVE")).setValue(0);
    q.paramByName(QStringLiteral("ABERTO")).setValue(sn(CheckBox_Abertos));
    q.paramByName(QStringLiteral("LIQUIDADO")).setValue(sn(CheckBox_Liquidados));
    q.paramByName(QStringLiteral("VENCIDO")).setValue(sn(CheckBox_Vencidos));
    // 5. Grid mode unless the filtering toggle is on.
    grd_TituloReceber->setFilterMode(ToggleSwitchFiltros->isChecked());
    q.open();
}

void TF_Titulo_Receber_Novo::DBLookupComboBox1CloseUp(QObject *)
{
    // Changes the company alone; the states keep the values of the last search, even if their
    // boxes were clicked since.
    Q_Titulo_Receber->paramByName(QStringLiteral("EMPRESA")).setValue(EmpresaEscolhida());
    AbreConsulta();
}

void TF_Titulo_Receber_Novo::ComboBox1Change(QObject *)
{
    const int i = ComboBox1->currentIndex();
    // The index is -1 while the combo has no selection.
    if (i < 0 || i >= int(std::size(kCampos)))
        return;
    // A text typed for one field seldom fits the conversion of another, so it does not carry over.
    Word_Search->clear();
    ComboBox2->clear();
    if (i == kCampoPeriodo) {
        // Shown for the user only; the period's block takes two dates and no operator.
        ComboBox2->addItem(QStringLiteral("Entre"));
        const QDate hoje = DataHoraServidor().date();
        DataInicial->setDate(hoje);
        DataFinal->setDate(hoje);
    } else {
        ComboBox2->addItems(
            QString(operadoresDeTexto(kCampos[i].conversao) ? kOperadoresTexto : kOperadoresComparacao).split(u','));
    }
    ComboBox2->setCurrentIndex(0);
    // The text box and the two dates exclude each other, and this pair of lines keeps exactly one
    // of them visible.
    Word_Search->setVisible(i != kCampoPeriodo);
    Panel_Periodo->setVisible(i == kCampoPeriodo);
}

void TF_Titulo_Receber_Novo::Word_SearchExit(QObject *)
{
    if (ComboBox1->currentIndex() != kCampoGerado)
        return;
    // Lowering changes plain letters only, so "NÃO" becomes "nÃo", which is why that odd form is
    // among the tests. " SIM " becomes "sim" and then "Sim"; any other text stays as typed.
    const QString t = caixa(Word_Search->text().trimmed(), false);
    if (t == QLatin1String("sim"))
        Word_Search->setText(QStringLiteral("Sim"));
    else if (t == QStringLiteral("não") || t == QLatin1String("nao") || t == QStringLiteral("nÃo"))
        Word_Search->setText(QStringLiteral("Não"));
}

void TF_Titulo_Receber_Novo::CliqueCheck(QCheckBox *Sender)
{
    // At least one state must stay ticked. Unticking the last one ticks another: "Abertos" gives
    // way to "Liquidados", and either of the other two gives way to "Abertos".
    if (CheckBox_Abertos->isChecked() || CheckBox_Liquidados->isChecked() || CheckBox_Vencidos->isChecked())
        return;
    (Sender == CheckBox_Abertos ? CheckBox_Liquidados : CheckBox_Abertos)->setChecked(true);
}

bool TF_Titulo_Receber_Novo::RestringeTitulosUsuario()
{
    return platform::db::selectValue(BaseDados(), kRestringeUsuario, {{"USUARIO", UsuarioBanco().trimmed()}}).toBool();
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforeOpen(Dataset &)
{
    Query &q = *Q_Titulo_Receber;
    // 1. Every block off.
    AtivaBlocoSQL(q, Blocos(), false);
    // 2. Today by the server's clock; the user.
    q.paramByName(QStringLiteral("HOJE")).setValue(platform::makeDateTime(DataHoraServidor().date()));
    // Trimmed, as in RestringeTitulosUsuario, so that both compare the same name.
    q.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    // Block names are gathered here and switched on in one call, after all were switched off;
    // reopening the same statement therefore keeps no block of the opening before.
    QStringList ligados;
    // 3. and 4. The creator's restriction and the company.
    if (RestringeTitulosUsuario())
        ligados << QStringLiteral("CRITERIO-U");
    // Applies to a search by key too: with a company set, a key of another company finds nothing.
    if (q.paramByName(QStringLiteral("EMPRESA")).value().toInt() != 0)
        ligados << QStringLiteral("CRITERIO-E");
    // Trimmed and in capitals, so "s" from another window counts like the "S" of the check boxes.
    const auto texto = [&q](const char *nome) {
        return q.paramByName(QString::fromLatin1(nome)).value().toString().trimmed().toUpper();
    };
    // Any key other than 0 makes this a search for one title; B_PesquisaClick sends 0.
    const bool porChave = q.paramByName(QStringLiteral("CHAVE")).value().toDouble() != 0;
    if (porChave) {
        // 5. One title by key, whatever the states.
        ligados << QStringLiteral("CRITERIO-01");
    } else {
        // 6. The states.
        ligados << BlocosDosEstados(texto("ABERTO"), texto("LIQUIDADO"), texto("VENCIDO"));
    }
    // Has to come before an operator is set in a block or the typed field's own block is added.
    AtivaBlocoSQL(q, ligados, true);
    if (porChave) {
        // Signals are held back while the combo is refilled and set to "=", the item at index 3.
        ComboBox2->blockSignals(true);
        ComboBox2->clear();
        ComboBox2->addItems(QString(kOperadoresTexto).split(u','));
        ComboBox2->setCurrentIndex(3);
        ComboBox2->blockSignals(false);
        AplicaOperadorBloco(q, QStringLiteral("CRITERIO-01"), QStringLiteral("="));
    }

    // 7. and 8. The criterion typed: the block of its field, the operator, the value.
    const int indice = ComboBox1->currentIndex();
    // An empty text switches no block on, so the list is then limited by company, states and user
    // alone.
    const QString digitado = Word_Search->text().trimmed();
    if (indice == kCampoPeriodo) {
        AtivaBlocoSQL(q, {QStringLiteral("CRITERIO-21")}, true);
        q.paramByName(QStringLiteral("DATA_INICIAL")).setValue(platform::makeDateTime(DataInicial->date()));
        q.paramByName(QStringLiteral("DATA_FINAL")).setValue(platform::makeDateTime(DataFinal->date()));
    } else if (!digitado.isEmpty() && indice >= 0 && indice < int(std::size(kCampos))) {
        const CampoCriterio &campo = kCampos[indice];
        // Two digits with a leading zero: index 1, "Chave", gives CRITERIO-01, the same block as
        // the search by key, and index 11, "Valor", gives CRITERIO-11.
        const QString bloco = QStringLiteral("CRITERIO-%1").arg(indice, 2, 10, QLatin1Char('0'));
        AtivaBlocoSQL(q, {bloco}, true);
        const QString escolhido = ComboBox2->currentText();
        // These three are captions rather than SQL; they become LIKE, and the wildcards added
        // below tell them apart. The remaining operators go into the statement as they read.
        const bool semelhante = escolhido == QLatin1String("Contendo") || escolhido == QLatin1String("Iniciado") ||
                                escolhido == QLatin1String("Finalizado");
        AplicaOperadorBloco(q, bloco, semelhante ? QStringLiteral("LIKE") : escolhido);
        QString valor = digitado;
        // "Boleto Gerado" is compared with "Sim" and "Não" as Word_SearchExit writes them, so the
        // case buttons must not touch it.
        if (campo.conversao != Conversao::TextoSemCaixa) {
            if (RadioMaiuscula->isChecked())
                valor = caixa(valor, true);
            else if (RadioMinuscula->isChecked())
                valor = caixa(valor, false);
        }
        // With capitals chosen, "abc" becomes "%ABC%" for "Contendo", "ABC%" for "Iniciado" and
        // "%ABC" for "Finalizado".
        if (escolhido == QLatin1String("Contendo"))
            valor = u'%' + valor + u'%';
        else if (escolhido == QLatin1String("Iniciado"))
            valor += u'%';
        else if (escolhido == QLatin1String("Finalizado"))
            valor = u'%' + valor;
        // A text that cannot be read as its field's type raises an error here, which stops the
        // opening before the statement is sent.
        q.paramByName(QString::fromLatin1(campo.parametro)).setValue(valorDoCriterio(valor, campo.conversao));
    }

    // 9. The ordering of the grid's sorting.
    if (!q.sqlText().contains(QStringLiteral("/*ORDENACAO*/"))) {
        // Once an opening has put an ordering in the place of the mark, the next opening of the
        // same text finds no mark. The old ordering is then cut off and the mark added again, so
        // orderings do not pile up.
        QString s = q.sqlText();
        const qsizetype o = s.indexOf(QStringLiteral("ORDER BY"));
        if (o >= 0)
            s.truncate(o);
        q.setSql(s + QStringLiteral("\n/*ORDENACAO*/"));
    }
    // The flag is false while a header click opens the query, so the ORDER BY written by that
    // click is not replaced by the grid's.
    if (!OrdenacaoCxGrid.isEmpty() && fg_OrdenacaoGrid) {
        QStringList linhas = q.sql();
        for (QString &l : linhas)
            if (l.trimmed() == QLatin1String("/* Clausula") || l.contains(QStringLiteral("ORDER BY ")))
                l.clear();
        q.setSql(linhas);
        // Without a grid ordering the mark simply stays, and the database reads it as a comment.
        SubstituiNoSQL(q, QStringLiteral("/*ORDENACAO*/"), QStringLiteral(" ORDER BY ") + OrdenacaoCxGrid);
    }
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterOpen(Dataset &DataSet)
{
    // The editor's commissions and cancelled settlements follow the list's row.
    if (F_Titulo_Receber_Novo_Detalhe && F_Titulo_Receber_Novo_Detalhe->parent() == this)
        F_Titulo_Receber_Novo_Detalhe->AbreDetalhesDaLista();
    // Formats are set at each opening, on the fields of the result just opened; findField gives
    // null for a name the result lacks, which skips it.
    for (const char *c : kValores2)
        if (platform::db::Field *f = DataSet.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral(",0.00"));
    for (const char *c : kValores4)
        if (platform::db::Field *f = DataSet.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QStringLiteral(",0.0000"));
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterInsert(Dataset &DataSet)
{
    const auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    // 1. The key, which the row's stored key takes as well (the update finds the title by it).
    const QVariant chave = platform::db::selectValue(BaseDados(), kProximaChave);
    // Drawn from the sequence at once, so a title that is abandoned leaves a gap in the numbering.
    campo("CHAVE").setValue(chave);
    campo("SEQUENCIAL_TITULO_RECEBER").setValue(chave);
    // 2. The company of the combo, else the session's.
    const int escolhida = DBLookupComboBox1->keyValue().toInt();
    // With "no particular company" in the combo the key is 0, which no title may carry, so the
    // session's company is used.
    const QVariant empresa = escolhida != 0 ? QVariant(escolhida) : EmpresaAtual();
    campo("CODIGO_EMPRESA").setValue(empresa);
    // Both company fields start equal; the local one must be filled before the editor is asked for
    // its name just below.
    campo("CODIGO_EMPRESA_LOCAL").setValue(empresa);
    // 3. The local company's name, unless a window that fills it made the title.
    if (!F_Nota_Faturada && !AdiantamentoFornecedorDetalhe && F_Titulo_Receber_Novo_Detalhe)
        F_Titulo_Receber_Novo_Detalhe->SaidaEmpresaLocal();
    // 4.
    campo("ORIGEM").setValue(QStringLiteral("D"));
    // Provisional: the before-post rules write their own value over it for a new row.
    campo("MANUAL").setValue(1);
    campo("SITUACAO_APROVACAO").setValue(QStringLiteral("P"));
    campo("DESCRICAO_SITUACAO_APROVACAO").setValue(QStringLiteral("Pendente"));
    // 5. The company's currency, and its symbol for the list's column.
    const platform::db::Row indice =
        platform::db::selectRow(BaseDados(), kIndiceEmpresa, {{"CODIGO_EMPRESA", empresa}});
    // A company without a row gives an empty result, and both fields are then set to null; a
    // company whose currency has no row still gives the code, with a null symbol.
    campo("CODIGO_INDICE").setValue(indice ? indice["CODIGO_INDICE"].value() : QVariant());
    campo("CIFRA").setValue(indice ? indice["CIFRA"].value() : QVariant());
    // 6. The workstation's day.
    campo("DATA_EMISSAO").setValue(platform::makeDateTime(ui::seam().now().date()));
    // 7. The greatest species.
    if (const platform::db::Row e = platform::db::selectRow(BaseDados(), kMaiorEspecie)) {
        campo("CODIGO_ESPECIE").setValue(e["CODIGO_ESPECIE"].value());
        campo("DESCRICAO_ESPECIE_TITULO").setValue(e["DESCRICAO"].value());
    }
    // 8. No exchange closing; the national currency's symbol when there is one.
    campo("VALOR_FECHAMENTO_CAMBIO").setValue(0);
    const QVariant cifra = platform::db::selectValue(BaseDados(), kCifraMoedaNacional);
    // Set only when found, so a missing currency does not overwrite the field.
    if (!cifra.isNull())
        campo("CIFRA_MOEDA_NACIONAL").setValue(cifra);
    // 9. The bank's number comes later.
    campo("NUMERO_TITULO_BANCO").setValue(QStringLiteral("."));
}

bool TF_Titulo_Receber_Novo::habilitarDataEmissao(Dataset &dataSet)
{
    // Only gathers the three inputs: whether the row is new, its origin and the configured number
    // of days; the decision is made by the shared rule.
    return regras_titulo_receber::HabilitaDataEmissao(dataSet.state() == DatasetState::Insert,
                                                      dataSet.fieldByName(QStringLiteral("ORIGEM")).asString(),
                                                      regras_titulo_receber::DiasEmissaoTituloAvulso(BaseDados()));
}

namespace {

// A refusal of the save rules: its box, then the silent abort that keeps the row in its state.
[[noreturn]] void recusa(const regras_titulo_receber::Recusa &r)
{
    using regras_titulo_receber::Aviso;
    // A refusal with a title of its own shows as a warning whatever its kind; without one, the
    // kind picks the icon and the dialog keeps its usual title.
    if (!r.titulo.isEmpty())
        ui::messageBox(r.texto, r.titulo, ui::MB_OK | ui::MB_ICONWARNING);
    else
        ui::messageDlg(r.texto,
                       r.aviso == Aviso::Erro         ? ui::MsgType::Error
                       : r.aviso == Aviso::Informacao ? ui::MsgType::Information
                                                      : ui::MsgType::Warning,
                       ui::mbOK);
    platform::abortSilently();
}

qint64 codigo(const platform::db::Field &f)
{
    // Null becomes 0, so the rules see "not filled" and 0 as the same thing.
    return f.isNull() ? 0 : f.asDecimal().toInteger(platform::Rounding::HalfEven);
}

} // namespace

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforePost(Dataset &DataSet)
{
    // Only a new row, or one whose mark changed, and never while marks are being posted.
    const platform::db::Field &marca = DataSet.fieldByName(QStringLiteral("check"));
    // The old value is the one from before this edit. A null mark counts as changed, which is how
    // a new row that was never marked gets through to the rules.
    const bool marcaMudou = marca.isNull() || marca.asString() != DataSet.fieldOldValue(marca).toString();
    // An edited row whose mark is set and unchanged leaves here as well, so nothing below may be
    // relied on for each and every post.
    if (!marcaMudou || vSelecao)
        return;
    const auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    TF_Titulo_Receber_Novo_Detalhe *editor = F_Titulo_Receber_Novo_Detalhe;
    // The rules work on this copy, filled once. The steps between the two rounds of checks write
    // to the dataset, not to the copy, so the second round still gets the values read here.
    regras_titulo_receber::Titulo t;
    t.chave = codigo(campo("CHAVE"));
    t.insercao = DataSet.state() == DatasetState::Insert;
    t.origem = campo("ORIGEM").asString();
    t.empresa = int(codigo(campo("CODIGO_EMPRESA")));
    t.codigoEspecie = campo("CODIGO_ESPECIE").asString();
    t.cliente = codigo(campo("CODIGO_CLIENTE"));
    t.razaoSocialCliente = campo("RAZAO_SOCIAL_CLIENTE").asString();
    t.emitente = codigo(campo("CODIGO_CLIENTE_EMITENTE"));
    t.nomeEmitente = campo("EMITENTE").asString();
    t.agente = codigo(campo("CODIGO_REPRESENTANTE"));
    t.razaoSocialAgente = campo("RAZAO_SOCIAL_REPRESENTANTE").asString();
    t.empenho = codigo(campo("CODIGO_EMPENHO"));
    t.objetoCusto = codigo(campo("CODIGO_OBJETO_CUSTO"));
    t.especieCobranca = codigo(campo("ID_ESPECIE_COBRANCA"));
    // A null value goes to the rules as zero.
    t.valor = campo("VALOR").isNull() ? platform::Decimal() : campo("VALOR").asDecimal();
    // A null date becomes an invalid QDate, so the rules can tell a missing date from a real one.
    t.emissao = campo("DATA_EMISSAO").isNull() ? QDate() : campo("DATA_EMISSAO").asDateTime().date();
    t.usuarioAprova = campo("USUARIO_APROVA").asString();
    t.usuarioCriacao = campo("USUARIO_CRIACAO").asString();
    t.dataAprova = campo("DATA_APROVA").isNull() ? QDateTime() : campo("DATA_APROVA").asDateTime();
    t.dataCriacao = campo("DATA_CRIACAO").isNull() ? QDateTime() : campo("DATA_CRIACAO").asDateTime();
    // What the rules need to know beyond the row: which windows are open, the supplier advance in
    // progress and today's date, here by the workstation's clock.
    regras_titulo_receber::Contexto c;
    c.faturamentoNotaSaidaAberto = F_Faturamento_Nota_Saida != nullptr;
    c.adiantamentoFornecedor = id_adiantamento_fornecedor;
    c.telaAdiantamentoFornecedor = telaAdiantamentoFornecedor;
    c.hoje = ui::seam().now().date();

    // 1. to 8.
    const auto antes = regras_titulo_receber::Antes(BaseDados(), t, c);
    // The result holds either a refusal or the derived values. Since recusa does not return, the
    // get below is reached only with the derived values.
    if (const auto *r = std::get_if<regras_titulo_receber::Recusa>(&antes))
        recusa(*r);
    const auto &d = std::get<regras_titulo_receber::Derivados>(antes);
    // Only a new row takes it; an existing title keeps how it was first made.
    if (t.insercao)
        campo("MANUAL").setValue(d.manual);
    // An absent value is written as null, so a species from an earlier state of the row does not
    // linger.
    campo("SEQUENCIAL_ESPECIE_TITULO").setValue(d.especieTitulo ? QVariant(*d.especieTitulo) : QVariant());
    if (editor)
        editor->ReabreParametros(campo("CODIGO_EMPRESA").value());
    campo("DESCRICAO_TITULO").setValue(d.descricaoTitulo);
    // Needs both: the unified chart in use and the rule asking for the cost object to be emptied.
    if (d.planoContasUnificado == 1 && d.limpaObjetoCusto)
        campo("CODIGO_OBJETO_CUSTO").clear();
    campo("TIPO_COBRANCA").setValue(d.tipoCobranca);
    // 9. The bank account, as the editor checks it.
    if (editor) {
        // Sits between the two rounds of checks, so a problem with the account is reported after
        // those of the first round and before those of the second.
        editor->ValidaContaCorrente();
        editor->Panel_Correspondente->setVisible(!campo("SEQ_CONTA_CORRESPONDENTE").isNull());
    }
    // 10. to 13.
    const auto depois = regras_titulo_receber::Depois(BaseDados(), t, c);
    // A refusal at this point comes after the fields above were written; the row stays open with
    // them, and the next attempt derives them again.
    if (const auto *r = std::get_if<regras_titulo_receber::Recusa>(&depois))
        recusa(*r);
    const auto &f = std::get<regras_titulo_receber::Finais>(depois);
    // Kept for the rest of this post; the after-post handler sets it back to 0 so that it does not
    // reach the next title.
    id_adiantamento_fornecedor = f.adiantamentoFornecedor;
    if (f.emissaoConferida && editor)
        editor->TravaDataEmissao();
    // Titles of origin "F" keep the approval they came with; for the others the rules decide user
    // and date together.
    if (t.origem != QLatin1String("F")) {
        campo("USUARIO_APROVA").setValue(f.usuarioAprova);
        // An invalid date means no approval and is stored as null.
        campo("DATA_APROVA").setValue(f.dataAprova.isValid() ? QVariant(f.dataAprova) : QVariant());
    }
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterPost(Dataset &DataSet)
{
    // 8. Whatever happens below, the marks are no longer being posted.
    const bool selecao = std::exchange(vSelecao, false);
    // A mark needs none of what follows. The flag was already reset on the line above, so the next
    // post goes through the rules unless another mark sets it again.
    if (selecao)
        return;
    const auto campo = [&DataSet](const char *nome) -> platform::db::Field & {
        return DataSet.fieldByName(QString::fromLatin1(nome));
    };
    const QVariant titulo = campo("CHAVE").value();
    // 1.
    id_adiantamento_fornecedor = 0;
    // 2. The invoiced note and its order: the link's order updated, else the link made.
    if (F_Nota_Faturada && !avulsa) {
        // The update reports how many links it changed; 0 means there was none for this note and
        // title, so one is inserted. Posting the title twice therefore leaves a single link.
        const QVariant nota = F_Nota_Faturada->sequencial_nota_saida();
        const QVariant pedido = F_Nota_Faturada->sequencial_pedido();
        if (platform::db::executeSql(BaseDados(), kAtualizaVinculoNota,
                                     {{"SEQUENCIAL_PEDIDO", pedido},
                                      {"SEQUENCIAL_NOTA_SAIDA", nota},
                                      {"SEQUENCIAL_TITULO_RECEBER", titulo}}) == 0)
            platform::db::executeSql(BaseDados(), kInsereVinculoNota,
                                     {{"SEQUENCIAL_TITULO_RECEBER", titulo},
                                      {"SEQUENCIAL_PEDIDO", pedido},
                                      {"SEQUENCIAL_NOTA_SAIDA", nota}});
    }
    // 3. The manual invoice, with no order: kept when it exists.
    if (F_Nota_Avulsa && avulsa) {
        const QVariant nota = F_Nota_Avulsa->sequencial_nota_saida();
        // Testing first instead of updating keeps an order that the existing link may already
        // have.
        if (!platform::db::rowExists(BaseDados(), kExisteVinculoNota,
                                     {{"SEQUENCIAL_NOTA_SAIDA", nota}, {"SEQUENCIAL_TITULO_RECEBER", titulo}}))
            platform::db::executeSql(BaseDados(), kInsereVinculoNota,
                                     {{"SEQUENCIAL_TITULO_RECEBER", titulo},
                                      {"SEQUENCIAL_PEDIDO", QVariant()},
                                      {"SEQUENCIAL_NOTA_SAIDA", nota}});
    }
    // 4. The freight bill.
    if (cte && id_cte > 0)
        platform::db::executeSql(BaseDados(), kVinculaCte, {{"SEQUENCIAL_TITULO_RECEBER", titulo}, {"ID_CTE", id_cte}});
    TF_Titulo_Receber_Novo_Detalhe *editor = F_Titulo_Receber_Novo_Detalhe;
    // 5. and 6.
    if (editor) {
        // With replication in use, the company of a saved title is locked in the editor, provided
        // it has one.
        if (LeConfiguracao(QStringLiteral("UTILIZA_REPLICACAO_DADOS")).toInt() == 1 &&
            !campo("CODIGO_EMPRESA").isNull())
            editor->TravaEmpresa();
        // The editor's remembered bank and account take the values just posted, null counting as
        // 0.
        editor->old_banco = codigo(campo("CODIGO_BANCO"));
        editor->old_conta = codigo(campo("SEQUENCIAL_CONTA_CORRENTE"));
    }
    // 7. A due date the local company does not work on moves to its next business day: the row is
    // posted again with it (the rules run once more for a new row, the links are kept).
    const platform::db::Field &vencimento = campo("DATA_VENCIMENTO");
    // Without a due date there is nothing to move, and the title is complete as posted.
    if (vencimento.isNull())
        return;
    const QVariant prorrogado = platform::db::selectValue(
        BaseDados(), kVencimentoProrrogado,
        {{"CODIGO_EMPRESA_LOCAL", campo("CODIGO_EMPRESA_LOCAL").value()}, {"DATA_VENCIMENTO", vencimento.value()}});
    // This also ends the repetition, because the post below comes back through this handler. If a
    // Saturday is moved to Monday, the first pass sees two different dates and posts again; the
    // second gets Monday for Monday and stops.
    if (prorrogado.isNull() || prorrogado.toDateTime() == vencimento.asDateTime())
        return;
    // A posted row is back in browse state, so it has to be put into edit before the new date can
    // be set.
    DataSet.edit();
    campo("DATA_VENCIMENTO").setValue(prorrogado);
    DataSet.post();
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterEdit(Dataset &DataSet)
{
    TF_Titulo_Receber_Novo_Detalhe *editor = F_Titulo_Receber_Novo_Detalhe;
    if (!editor)
        return;
    DBRadioGroup *origem = editor->RevizuDBRadioGroup1;
    // The group may have fewer buttons than the indexes used here; a missing one is skipped.
    const auto desliga = [origem](int i) {
        if (QRadioButton *b = origem->button(i))
            b->setEnabled(false);
    };
    // The first two origins are blocked only for a title of origin "F" that is open in the editor,
    // and a seventh button only when the academic module is in use.
    if (editor->isVisible() && DataSet.fieldByName(QStringLiteral("ORIGEM")).asString() == QLatin1String("F")) {
        desliga(0);
        desliga(1);
        if (LeConfiguracao(QStringLiteral("UTILIZA_ACADEMICO")).toInt() == 1)
            desliga(6);
    }
    // Buttons 2 to 5 are blocked for every edited row. This handler only disables; it does not
    // turn a button on again.
    for (int i = 2; i <= 5; ++i)
        desliga(i);
}

void TF_Titulo_Receber_Novo::VinculaTitulosNota(qint64 SeqNotaSaida, qint64 SeqPedido, int Chave)
{
    // In PostgreSQL both halves of the statement see the table as it was at the start, and the
    // update in the WITH part runs although the insert does not read it. If titles 10 and 11 are
    // recorded and only 10 has a link, 10 takes the order and 11 gets a new link. Order 0 is
    // stored as null.
    platform::db::executeSql(BaseDados(), kVinculaTitulosNota,
                             {{"CHAVE", Chave},
                              {"SEQUENCIAL_PEDIDO", SeqPedido == 0 ? QVariant() : QVariant(SeqPedido)},
                              {"SEQUENCIAL_NOTA_SAIDA", SeqNotaSaida}});
}

// ---- ordering ----------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::OnCliqueTitulo(DBGridColumn *Column)
{
    if (!Column)
        return;
    // The first column with the field wins. A click on "Liquidacao" therefore resolves to the
    // hidden "DataBaixa", which sorts by the same expression, t.data_baixa.
    for (const ColunaGrade &c : kColunas)
        if (Column->fieldName == QLatin1String(c.campo)) {
            OrdenaPeloCabecalho(QString::fromLatin1(c.nome));
            return;
        }
}

void TF_Titulo_Receber_Novo::OrdenaPeloCabecalho(const QString &Coluna)
{
    // 1. The column's expression; "Check" has none.
    const QString nome = Coluna.trimmed();
    QString expressao;
    for (const Ordenacao &o : kOrdenacoes)
        if (nome.compare(QLatin1String(o.coluna), Qt::CaseInsensitive) == 0)
            expressao = QString::fromLatin1(o.expressao);
    // Leaves before anything is closed, so a click on the mark's header keeps the list as it is.
    if (expressao.isEmpty())
        return;
    // 2.
    fg_OrdenacaoGrid = false;
    CursorSQL cursor;
    Query &q = *Q_Titulo_Receber;
    // The statement is about to be changed, which is done on a closed query; parameters and
    // criterion controls are not touched.
    q.close();
    // Going back to the pristine text for another column removes the old ordering, so the new
    // column starts ascending. For the same column the text is kept, as it holds the direction of
    // the last click.
    if (nome.compare(cxcampoGrid, Qt::CaseInsensitive) != 0) {
        q.setSql(sql_anterior);
        cxcampoGrid = nome;
    }
    // 3. The direction: descending after an ascending order by the same column.
    const bool desc =
        q.sqlText().contains(QStringLiteral("ORDER BY ") + expressao + QStringLiteral(" ASC /* ORDER ASC */"));
    // 4.
    QStringList linhas = QStringList(sql_anterior.split(u'\n'));
    // Lines are blanked rather than removed, and the ordering is built on sql_anterior, so
    // repeated clicks do not pile up clauses.
    for (QString &l : linhas)
        if (l.contains(QStringLiteral("ORDER BY")) || l.contains(QStringLiteral("/* Clausula")))
            l.clear();
    // The trailing comment is what the next click looks for. While it is still in the statement, a
    // first click on "Valor" writes "ORDER BY t.valor ASC", a second finds that and writes DESC,
    // and a third finds no ASC and writes it again. A new search restores the pristine text, so
    // the click after it is ascending.
    linhas << QStringLiteral("/* Clausula ORDER BY */")
           << QStringLiteral("ORDER BY ") + expressao +
                  (desc ? QStringLiteral(" DESC /* ORDER DESC */") : QStringLiteral(" ASC /* ORDER ASC */"));
    q.setSql(linhas);
    // 5.
    q.open();
    // Raised again only after the opening, so that the grid's ordering did not replace the one
    // just written; later openings may use the grid's again.
    fg_OrdenacaoGrid = true;
}

void TF_Titulo_Receber_Novo::view_TituloReceberDataControllerSortingChanged(const QList<SortedColumn> &Colunas)
{
    // Applied at every following opening while fg_OrdenacaoGrid is set.
    QStringList partes;
    // Sorting by VALOR downwards and then CIFRA upwards gives "VALOR DESC ,CIFRA ASC", in the
    // order the grid lists them.
    for (const SortedColumn &c : Colunas)
        partes << c.fieldName + (c.descending ? QStringLiteral(" DESC ") : QStringLiteral(" ASC"));
    // No sorted column gives an empty text, for which the before-open handler writes no ordering
    // at all.
    OrdenacaoCxGrid = partes.join(u',');
    // With the grid's own filtering on, the rows it holds are sorted at once (its filters stay).
    if (grd_TituloReceber->filterMode() && fg_OrdenacaoGrid && Q_Titulo_Receber->active())
        AbreConsulta();
}

// ---- marks -------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::MarcaTodos(bool Marca)
{
    Query &q = *Q_Titulo_Receber;
    if (!q.active() || q.isEmpty())
        return;
    // Remembers the user's row, since the walk below ends past the last one.
    const platform::db::Bookmark atual = q.bookmark();
    // The walk moves no detail of the list's row (the editor's commissions and cancellations).
    q.disableControls();
    // The guard turns the controls on again even if a post throws; otherwise the grid would stay
    // frozen.
    const auto religa = qScopeGuard([&q] { q.enableControls(); });
    for (q.first(); !q.eof(); q.next()) {
        // Set inside the loop because each post resets it: set once before the loop, it would
        // cover only the first row, and the second would run the save rules.
        vSelecao = true;
        q.edit();
        q.fieldByName(QStringLiteral("check")).setValue(Marca ? 1 : 0);
        q.post();
    }
    // Done while the controls are still off, so the grid comes back on the row it left.
    q.gotoBookmark(atual);
}

void TF_Titulo_Receber_Novo::InverteSelecao()
{
    Query &q = *Q_Titulo_Receber;
    if (!q.active() || q.isEmpty())
        return;
    const platform::db::Bookmark atual = q.bookmark();
    // The walk moves no detail of the list's row (the editor's commissions and cancellations).
    q.disableControls();
    // Declared before the walk, so that any exit from it, an exception included, brings the
    // controls back.
    const auto religa = qScopeGuard([&q] { q.enableControls(); });
    for (q.first(); !q.eof(); q.next()) {
        // Raised again for each row, for the same reason as in MarcaTodos: the after-post handler
        // lowers it every time.
        vSelecao = true;
        q.edit();
        platform::db::Field &f = q.fieldByName(QStringLiteral("check"));
        // Anything but "1" counts as unmarked, null included, so a row without a mark becomes
        // marked.
        f.setValue(f.asString() == QLatin1String("1") ? 0 : 1);
        q.post();
    }
    q.gotoBookmark(atual);
}

int TF_Titulo_Receber_Novo::ContaSelecionados()
{
    Query &q = *Q_Titulo_Receber;
    if (!q.active())
        return 0;
    int n = 0;
    // Reads the mark of each row through the walker and changes none; a row counts only when its
    // mark is exactly "1".
    for (platform::db::RecordWalk w(q); w.next();)
        if (q.fieldByName(QStringLiteral("check")).asString() == QLatin1String("1"))
            ++n;
    return n;
}

// ---- the grid ----------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::EstiloDaCelula(int Row, const DBGridColumn &Column, CellStyle &Style)
{
    Query &q = *Q_Titulo_Receber;
    // Painting can be asked for while the list is closed or for a row that no longer exists; such
    // cells keep the default style.
    if (!q.active() || Row < 0 || Row >= q.recordCount())
        return;
    // Values are read by row number, so drawing does not move the current record. Only a title
    // without a slip and with at least one recorded reason gets the button.
    if (Column.fieldName == QLatin1String("GERADO") &&
        q.valueAt(Row, q.fieldByName(QStringLiteral("GERADO"))).toString() == QStringLiteral("Não") &&
        q.valueAt(Row, q.fieldByName(QStringLiteral("QTDE_INCONSISTENCIAS"))).toLongLong() > 0) {
        Style.button = true;
        Style.buttonHint = QStringLiteral("Visualizar as inconsistências");
    }
    // The selection's colours win over those of the title's state. It comes after the button test,
    // so a selected cell keeps its button.
    if (Style.selected) {
        Style.foreground = Qt::white;
        Style.background = QColor(0, 0, 128);
        return;
    }
    // A settled title is black whatever its due date.
    if (!q.valueAt(Row, q.fieldByName(QStringLiteral("DATA_BAIXA"))).isNull()) {
        Style.foreground = Qt::black;
        return;
    }
    // Compared by day: a title due on the 10th is still blue on the 10th and turns red on the
    // 11th. One without a due date stays blue.
    const QDate vencimento = q.valueAt(Row, q.fieldByName(QStringLiteral("DATA_VENCIMENTO"))).toDateTime().date();
    Style.foreground =
        vencimento.isValid() && ui::seam().now().date() > vencimento ? QColor(Qt::red) : QColor(Qt::blue);
}

// ---- new, change, delete -----------------------------------------------------------------------

void TF_Titulo_Receber_Novo::B_NovoClick(QObject *)
{
    // The editor's table can be pointed elsewhere while the list lives, so it is set again before
    // each use.
    F_Titulo_Receber_Novo_Detalhe->MainTable = Q_Titulo_Receber;
    // Instalments can be generated only for a new title; AbreEditor turns the same button off.
    F_Titulo_Receber_Novo_Detalhe->b_parcela->setEnabled(true);
    F_Titulo_Receber_Novo_Detalhe->NovoRegistro(*Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::AbreEditor(bool Altera)
{
    Query &q = *Q_Titulo_Receber;
    // With no row there is nothing to open, and the editor is left as it was.
    if (!q.active() || q.isEmpty())
        return;
    F_Titulo_Receber_Novo_Detalhe->MainTable = &q;
    F_Titulo_Receber_Novo_Detalhe->b_parcela->setEnabled(false);
    // Both branches show the current row; only the first puts it into change.
    if (Altera)
        F_Titulo_Receber_Novo_Detalhe->AlteraRegistro(q);
    else
        F_Titulo_Receber_Novo_Detalhe->ConsultaRegistro(q);
}

void TF_Titulo_Receber_Novo::B_AlteraClick(QObject *Sender)
{
    // The base's part comes first, before the right to change is read from NO_Update.
    TF_EntryGrid2::B_AlteraClick(Sender);
    // Without the change right the button reads "&Visualiza" and the title opens read-only.
    AbreEditor(!NO_Update);
}

void TF_Titulo_Receber_Novo::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    // Tested after the base's part and before the editor is asked to delete, since it works on the
    // current row.
    if (!Q_Titulo_Receber->active() || Q_Titulo_Receber->isEmpty())
        return;
    F_Titulo_Receber_Novo_Detalhe->ExcluiRegistro(*Q_Titulo_Receber);
}

// ---- export ------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::b_exportarClick(QObject *)
{
    // 1.
    const QString nome =
        ui::seam().saveFileName(QStringLiteral("Exportar"), QString(), QStringLiteral("Arquivos CSV (*.csv)"));
    // A null name ends without a word, while a blank one gets the message below.
    if (nome.isNull())
        return;
    if (nome.trimmed().isEmpty()) {
        ui::messageDlg(QStringLiteral("ATENÇÃO: Escolha um arquivo de saída válido !"), ui::MsgType::Error, ui::mbOK);
        return;
    }
    // Checked after the name is chosen, so an empty list is reported only then and no file is made
    // for it.
    if (!Q_Titulo_Receber->active() || Q_Titulo_Receber->isEmpty()) {
        ui::messageDlg(QStringLiteral("Não há dados para serem gerados !"), ui::MsgType::Information, ui::mbOK);
        return;
    }
    Exporta(nome);
    ui::messageDlg(QStringLiteral("Arquivo gerado !"), ui::MsgType::Information, ui::mbOK);
}

void TF_Titulo_Receber_Novo::Exporta(const QString &Arquivo)
{
    Query &q = *Q_Titulo_Receber;
    // 3. The header.
    QString texto = QStringLiteral("Empresa ,Chave ,Espécie ,Titulo ,Descrição ,Cliente ,Empenho ,Emissão ,"
                                   "Vencimento ,Vencimento Original ,Valor ,Data Baixa ,Valor Baixa ,Tipo Baixa, "
                                   "Espécie Cobrança \r\n");
    // A text with a comma, a double quote or a line break is quoted (its quotes doubled), so that
    // it stays one field of one line; every other text is written as it stands.
    const auto txt = [&q](const char *campo) {
        // For example, A, "B" is written as "A, ""B""", which a CSV reader takes back as one
        // field; AB goes out without quotes.
        QString t = q.fieldByName(QString::fromLatin1(campo)).asString();
        if (t.contains(u',') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
            t = u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        return t;
    };
    // A null date gives an empty field, so the columns after it keep their places; the time of day
    // is dropped.
    const auto data = [&q](const char *campo) {
        const platform::db::Field &f = q.fieldByName(QString::fromLatin1(campo));
        return f.isNull() ? QString() : f.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    // A value with two decimals and a point, written by the export itself.
    const auto valor = [&q](const char *campo) {
        // Halves go away from zero: 2.345 becomes 2.35 and -2.345 becomes -2.35. Going through the
        // decimal avoids the display format set at opening, whose separators could clash with the
        // commas between fields.
        return q.fieldByName(QString::fromLatin1(campo))
            .asDecimal()
            .rounded(2, platform::Rounding::HalfAwayFromZero)
            .toString();
    };
    // 4. One line per row, from the first to the last.
    for (platform::db::RecordWalk w(q); w.next();) {
        // Thirteen fields here and two more below make the fifteen of the header, in the same
        // order; a column added to one has to be added to the other.
        QStringList campos{txt("CODIGO_EMPRESA"),   txt("CHAVE"),
                           txt("CODIGO_ESPECIE"),   txt("NUMERO_TITULO"),
                           txt("DESCRICAO_TITULO"), txt("CODIGO_CLIENTE"),
                           txt("CODIGO_EMPENHO"),   data("DATA_EMISSAO"),
                           data("DATA_VENCIMENTO"), data("DATA_VENCIMENTO_ORIGINAL"),
                           valor("VALOR"),          data("DATA_BAIXA"),
                           valor("VALOR_RECEBIDO")};
        // Lines are gathered in memory and the file is written once, after the walk, so an error
        // while reading rows leaves no partial file.
        texto += campos.join(u',') + u',' + txt("CODIGO_TIPO_BAIXA") + QStringLiteral(", ") +
                 txt("DESCRICAO_ESPECIE_COBRANCA") + QStringLiteral("\r\n");
    }
    // 2. Written in the workstation's code page, under the name given + ".csv".
    platform::writeFileReplacing(Arquivo + QStringLiteral(".csv"), platform::toWindows1252(texto));
}
