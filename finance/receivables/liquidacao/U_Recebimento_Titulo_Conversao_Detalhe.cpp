/*
 * Edits one new title of a conversion as a form over the current row of the conversion window's
 * Q_Titulo_Destino. The constructor binds the controls to that window's data source and wires the
 * exit, enter, click and F3 handlers; FormShow then runs most of the exit handlers with a null
 * sender to fill the descriptions. A code enters the row by typing or through Pesquisa, which
 * calls the same exit handler afterwards, so both routes end in the same description. The free
 * functions titulos(), editando() and campo() reach the row through the global
 * F_Recebimento_Titulo_Conversao, so that window must exist before this form is constructed and
 * while its handlers run.
 */
#include "U_Recebimento_Titulo_Conversao_Detalhe.h"

#include "C_PesquisaGlobal.h"
#include "U_PesquisaBase.h"
#include "U_Recebimento_Titulo_Conversao.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;
using platform::db::DatasetState;

TF_Recebimento_Titulo_Conversao_Detalhe *F_Recebimento_Titulo_Conversao_Detalhe = nullptr;

namespace {

// Serves both the local and the company field. The code is the second column, which is the
// position Pesquisa asks back for these two, so the column order here and the lookup table there
// must change together.
constexpr platform::TextConstant kPesquisaEmpresa = uR"SQL(SELECT /*PRG# 8004*/ e.razao_social "Empresa",
       e.codigo_empresa "Código"
  FROM zorva_fis.empresa e
 WHERE zorva.permissao_empresa(e.codigo_empresa) = 1
   AND upper(e.razao_social) LIKE :WordSearch)SQL";
// Has no :WordSearch parameter, so its entry in the table of Pesquisa turns the word search off.
constexpr platform::TextConstant kPesquisaEspecie = uR"SQL(SELECT /*PRG# 8004*/ e.descricao "Descrição",
       e.codigo_especie "Código"
  FROM zorva_fin.especie_titulo e
 ORDER BY e.descricao)SQL";
constexpr platform::TextConstant kPesquisaAgente = uR"SQL(SELECT /*PRG# 8004*/ r.razao_social "Razão Social",
       r.codigo_representante "Código"
  FROM zorva_fin.representante r
 WHERE upper(r.razao_social) LIKE :WordSearch)SQL";
// The commitments of revenue and non-operating groups; with the unified chart only the codes of
// leaf ledger accounts of the title's company or of a company it is a branch of.
constexpr platform::TextConstant kPesquisaEmpenho = uR"SQL(SELECT /*PRG# 8004*/ e.descricao "Descrição",
       e.codigo_empenho "Código"
  FROM zorva_ger.empenho e
  JOIN zorva_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho
 WHERE g.tipo IN ('R', 'I')
   AND upper(e.descricao) LIKE :WordSearch
   AND (:PLANO_CONTAS_UNIFICADO <> 1
        OR EXISTS (SELECT 1 FROM zorva_fis.conta_contabil c
                    WHERE c.conta = e.codigo_empenho
                      AND (c.codigo_empresa = :CODIGO_EMPRESA
                           OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM zorva_fis.filial f
                                                    WHERE f.codigo_empresa_filial = :CODIGO_EMPRESA))
                      AND zorva_fis.pkg_conta_contabil__possui_filhos(c.codigo_conta_contabil) = 0))
 ORDER BY e.codigo_empenho)SQL";
// Here the code comes first, unlike in the other lookups, and the entry in Pesquisa therefore
// takes result column 1 instead of 2.
constexpr platform::TextConstant kPesquisaEspecieCobranca = uR"SQL(SELECT /*PRG# 8004*/ c.id_especie_cobranca "Código",
       c.descricao "Descrição"
  FROM zorva_fin.especie_cobranca c
 WHERE upper(c.descricao) LIKE :WordSearch)SQL";
constexpr platform::TextConstant kPesquisaBanco = uR"SQL(SELECT /*PRG# 8004*/ b.nome "Nome", b.codigo_banco "Código"
  FROM zorva_fin.banco b
 WHERE upper(b.nome) LIKE :WordSearch)SQL";
// Takes no :WordSearch either; the matching entry in Pesquisa has the word search off.
constexpr platform::TextConstant kPesquisaMoeda = uR"SQL(SELECT /*PRG# 8004*/ i.descricao "Descricao",
       i.codigo_indice "Código"
  FROM zorva_fin.indice i)SQL";
// Read by DBEdit_MoedaExit, not by the lookup window: description and display mask of one currency
// by its code.
constexpr platform::TextConstant kMascaraIndice = uR"SQL(SELECT i.descricao, i.mascara
  FROM zorva_fin.indice i
 WHERE i.codigo_indice = :CODIGO_INDICE)SQL";

// Lists each statement above under the name of its constant; a constant added or renamed there has
// to be followed here to keep the list complete.
ZORVA_SQL_UNIT({"kPesquisaEmpresa", kPesquisaEmpresa}, {"kPesquisaEspecie", kPesquisaEspecie},
               {"kPesquisaAgente", kPesquisaAgente}, {"kPesquisaEmpenho", kPesquisaEmpenho},
               {"kPesquisaEspecieCobranca", kPesquisaEspecieCobranca}, {"kPesquisaBanco", kPesquisaBanco},
               {"kPesquisaMoeda", kPesquisaMoeda}, {"kMascaraIndice", kMascaraIndice});

// Read from the global at each call and not kept, so a handler gets null whenever the conversion
// window's pointer is null.
platform::db::Query *titulos()
{
    return F_Recebimento_Titulo_Conversao ? F_Recebimento_Titulo_Conversao->Q_Titulo_Destino : nullptr;
}

// True only while the row is being edited or inserted. The exit handlers that write a description
// into the row ask this first, because FormShow also runs them on a title that may merely be
// browsed, and that must not touch its fields.
bool editando()
{
    platform::db::Query *q = titulos();
    return q && (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert);
}

// Precondition: titulos() is not null, as it is used here without a test. A true editando()
// implies it; elsewhere the caller has to make sure.
platform::db::Field &campo(const char *nome)
{
    return titulos()->fieldByName(QString::fromLatin1(nome));
}

// The value of a column of a table by its key; null for an empty key.
QVariant busca(const char *tabela, const char *coluna, const char *chave, const QVariant &valor)
{
    // A code of blanks only counts as empty as well: "  " trims to "" and BuscaValor is not
    // called. The invalid QVariant returned gives the label handlers an empty text through
    // toString(), and the others a null to put in the description field.
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return {};
    return BuscaValor(QString::fromLatin1(tabela), QString::fromLatin1(coluna), QString::fromLatin1(chave), valor);
}

} // namespace

// Builds the form in three steps whose order matters: the data source and the small layout
// helpers, the layout that creates the controls, then the handlers, which need the control
// pointers already set.
TF_Recebimento_Titulo_Conversao_Detalhe::TF_Recebimento_Titulo_Conversao_Detalhe(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_Recebimento_Titulo_Conversao_Detalhe"))
{
    setCaption(QStringLiteral("Detalhes Recebimento"));
    // Taken once, here. Without the conversion window ds is null, liga binds nothing and the
    // controls stay empty for the life of this form.
    platform::db::DataSource *ds =
        F_Recebimento_Titulo_Conversao ? F_Recebimento_Titulo_Conversao->DS_Titulo_Destino : nullptr;
    // Gives a layout step that binds a control to a field of the row. The inner lambda is generic,
    // so one helper serves texts, edits, dates, numbers and the memo alike. It keeps only the
    // pointer to the field name, which therefore has to be a literal or outlive the layout.
    auto liga = [ds](const char *nomeCampo) {
        return [ds, nomeCampo](auto *w) {
            if (ds)
                w->bind(ds, QString::fromLatin1(nomeCampo));
        };
    };
    using namespace platform::ui::layout;
    auto legenda = [](const QString &t) { return make<QLabel>(QString(), text(t)); };
    // Makes a lookup button. Inside this constructor the name hides the namespace function busca,
    // which reads a value from a table; the handlers below mean that function.
    auto busca = [](SpeedButton *&b, const char *nome) {
        return make(b, QString::fromLatin1(nome), glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                    fixedHeight(24), tooltip(QStringLiteral("Pesquisa (F3)")));
    };
    // A code edit with its lookup button beside it, as one cell of the grid. The control pointers
    // come in by reference because make fills them in.
    auto codigo = [&](DBEdit *&e, const char *nome, const char *nomeCampo, SpeedButton *&b, const char *nomeBotao) {
        return Row{noMargins(), make(e, QString::fromLatin1(nome), liga(nomeCampo), fixedWidth(90)),
                   busca(b, nomeBotao), stretch()};
    };
    // The number of decimals is chosen for each field: the daily interest takes 4 because a daily
    // rate is small, the other amounts and the discount take 2.
    auto valor = [&](DBNumericEdit *&e, const char *nome, const char *nomeCampo, int casas) {
        return make(e, QString::fromLatin1(nome), liga(nomeCampo), fixedWidth(120),
                    [casas](DBNumericEdit *n) { n->setDecimals(casas); });
    };
    // Each grid row has three columns: caption, control and description. A row without a
    // description closes with empty(), and one whose controls need the room of both columns uses
    // span(1, 2); br() ends the row. A new row must fill the three columns in one of these ways or
    // the following cells shift.
    Column{
        margins(8, 8, 8, 8),
        Cells{columnStretch(2, 1),
              legenda(QStringLiteral("Chave")),
              make(DBText_Chave, "DBText_Chave", liga("SEQUENCIAL_TITULO_RECEBER")),
              empty(),
              br(),
              legenda(QStringLiteral("Local")),
              codigo(DBEdit_Local, "DBEdit_Local", "CODIGO_EMPRESA_LOCAL", b_local, "b_local"),
              make(DBText_Local, "DBText_Local", liga("RAZAO_SOCIAL_EMPRESA_ORIGEM"), minWidth(300)),
              br(),
              legenda(QStringLiteral("Empresa")),
              codigo(DBEdit_Empresa, "DBEdit_Empresa", "CODIGO_EMPRESA", b_empresa, "b_empresa"),
              make(Label_Empresa, "Label_Empresa"),
              br(),
              legenda(QStringLiteral("Número")),
              make(DBEdit_Numero, "DBEdit_Numero", liga("NUMERO_TITULO"), fixedWidth(150)),
              empty(),
              br(),
              legenda(QStringLiteral("Cliente")),
              make(DBText_CodigoCliente, "DBText_CodigoCliente", liga("CODIGO_CLIENTE")),
              make(Label_Cliente, "Label_Cliente"),
              br(),
              legenda(QStringLiteral("Espécie")),
              codigo(DBEdit_Especie, "DBEdit_Especie", "CODIGO_ESPECIE", b_especie, "b_especie"),
              make(DBText_Especie, "DBText_Especie", liga("DESCRICAO_ESPECIE_TITULO")),
              br(),
              legenda(QStringLiteral("Agente")),
              codigo(DBEdit_Agente, "DBEdit_Agente", "CODIGO_REPRESENTANTE", b_agente, "b_agente"),
              make(DBText_Agente, "DBText_Agente", liga("RAZAO_SOCIAL_REPRESENTANTE")),
              br(),
              make(Label_Empenho, "Label_Empenho", text(QStringLiteral("Empenho"))),
              codigo(DBEdit_Empenho, "DBEdit_Empenho", "CODIGO_EMPENHO", b_empenho, "b_empenho"),
              make(DBText_Empenho, "DBText_Empenho", liga("DESCRICAO_EMPENHO")),
              br(),
              legenda(QStringLiteral("Espécie Cobrança")),
              codigo(DBEdit_EspecieCobranca, "DBEdit_EspecieCobranca", "ID_ESPECIE_COBRANCA", b_especie_cobranca,
                     "b_especie_cobranca"),
              make(DBText_EspecieCobranca, "DBText_EspecieCobranca", liga("DESCRICAO_ESPECIE_COBRANCA")),
              br(),
              legenda(QStringLiteral("Banco")),
              codigo(DBEdit_Banco, "DBEdit_Banco", "CODIGO_BANCO", b_banco, "b_banco"),
              make(Label_Banco, "Label_Banco"),
              br(),
              legenda(QStringLiteral("Emissão")),
              span(1, 2,
                   Row{noMargins(), make(DBDate_Emissao, "DBDate_Emissao", liga("DATA_EMISSAO"), fixedWidth(120)),
                       legenda(QStringLiteral("Vencimento Original")),
                       make(DBDate_VencimentoOriginal, "DBDate_VencimentoOriginal", liga("DATA_VENCIMENTO_ORIGINAL"),
                            fixedWidth(120)),
                       legenda(QStringLiteral("Vencimento")),
                       make(DBDate_Vencimento, "DBDate_Vencimento", liga("DATA_VENCIMENTO"), fixedWidth(120)),
                       stretch()}),
              br(),
              legenda(QStringLiteral("Moeda")),
              codigo(DBEdit_Moeda, "DBEdit_Moeda", "CODIGO_INDICE", b_moeda, "b_moeda"),
              make(DBText_Moeda, "DBText_Moeda", liga("DESCRICAO_INDICE")),
              br(),
              legenda(QStringLiteral("Valor")),
              span(1, 2,
                   Row{noMargins(), valor(DBEdit_Valor, "DBEdit_Valor", "VALOR", 2), legenda(QStringLiteral("Multa")),
                       valor(DBEdit_Multa, "DBEdit_Multa", "MULTA", 2), legenda(QStringLiteral("Mora Diária")),
                       valor(DBEdit_Mora, "DBEdit_Mora", "MORA_DIARIA", 4), stretch()}),
              br(),
              legenda(QStringLiteral("Desconto")),
              span(1, 2,
                   Row{noMargins(), valor(DBEdit_Desconto, "DBEdit_Desconto", "DESCONTO", 2),
                       legenda(QStringLiteral("%  até")),
                       make(DBDate_Desconto, "DBDate_Desconto", liga("DATA_DESCONTO"), fixedWidth(120)),
                       legenda(QStringLiteral("Despesas")), valor(DBEdit_Despesas, "DBEdit_Despesas", "DESPESAS", 2),
                       stretch()}),
              br(),
              legenda(QStringLiteral("Nº Título Banco")),
              make(DBEdit_NumeroBanco, "DBEdit_NumeroBanco", liga("NUMERO_TITULO_BANCO"), fixedWidth(150)),
              empty(),
              br(),
              legenda(QStringLiteral("Observação")),
              span(1, 2,
                   make(DBMemo_Observacao, "DBMemo_Observacao", liga("OBSERVACAO"), fixedHeight(54),
                        [](DBMemo *m) { m->setMaxLength(1024); }))},
        stretch()}
        .attachTo(ClientArea);
    DBText_CodigoCliente->setReadOnly(true);
    defineTamanhoCliente(720, 600);

    // The handlers go through lambdas that call the virtual methods, so an override in a derived
    // form is reached without wiring it again.
    DBEdit_Local->onExit = [this](QObject *s) { DBEdit_LocalExit(s); };
    DBEdit_Empresa->onExit = [this](QObject *s) { DBEdit_EmpresaExit(s); };
    DBEdit_Especie->onExit = [this](QObject *s) { DBEdit_EspecieExit(s); };
    DBEdit_Agente->onExit = [this](QObject *s) { DBEdit_AgenteExit(s); };
    DBEdit_Empenho->onExit = [this](QObject *s) { DBEdit_EmpenhoExit(s); };
    DBEdit_EspecieCobranca->onExit = [this](QObject *s) { DBEdit_EspecieCobrancaExit(s); };
    DBEdit_Banco->onExit = [this](QObject *s) { DBEdit_BancoExit(s); };
    DBEdit_Moeda->onExit = [this](QObject *s) { DBEdit_MoedaExit(s); };
    DBDate_VencimentoOriginal->onExit = [this](QObject *s) { DBDate_VencimentoOriginalExit(s); };
    DBEdit_Desconto->onEnter = [this](QObject *s) { DBEdit_DescontoEnter(s); };
    DBDate_Desconto->onEnter = [this](QObject *s) { DBDate_DescontoEnter(s); };
    // Pairs each code edit with its button. An edit added here also needs an entry in the table of
    // Pesquisa, otherwise its button and F3 do nothing.
    for (auto [edit, botao] :
         {std::pair{DBEdit_Local, b_local}, std::pair{DBEdit_Empresa, b_empresa}, std::pair{DBEdit_Especie, b_especie},
          std::pair{DBEdit_Agente, b_agente}, std::pair{DBEdit_Empenho, b_empenho},
          std::pair{DBEdit_EspecieCobranca, b_especie_cobranca}, std::pair{DBEdit_Banco, b_banco},
          std::pair{DBEdit_Moeda, b_moeda}}) {
        // The edit is captured by copy under a new name, because the structured binding exists
        // only for this turn of the loop while the handler lives on.
        botao->onClick = [this, e = edit](QObject *) { Pesquisa(e); };
        AoPressionarTecla(edit, [b = botao](int &key) {
            // F3 obeys the button: while it is disabled the key is left alone and passes on as
            // typed.
            if (key == Qt::Key_F3 && b->isEnabled()) {
                // Zeroed before the click, so the key already counts as used when the lookup
                // window opens.
                key = 0;
                b->performClick();
            }
        });
    }
}

TF_Recebimento_Titulo_Conversao_Detalhe::~TF_Recebimento_Titulo_Conversao_Detalhe()
{
    // Cleared only if it still points to this instance; destroying an older form must not drop the
    // pointer to a newer one.
    if (F_Recebimento_Titulo_Conversao_Detalhe == this)
        F_Recebimento_Titulo_Conversao_Detalhe = nullptr;
}

// Prepares the form for the current title: the client name, the caption that depends on the chart
// of accounts, the descriptions, and the two dates that a former title may have left disabled.
void TF_Recebimento_Titulo_Conversao_Detalhe::FormShow(QObject *Sender)
{
    // 11.
    FirstTabField = DBEdit_Local;
    // The base class runs after FirstTabField is set, so that it finds the first field already
    // chosen.
    TF_DetailGrid2::FormShow(Sender);
    // Everything below reads the row through campo, which needs the conversion window.
    if (!titulos())
        return;
    // The client has no exit handler, as its code is read-only, so its name is looked up only
    // here.
    Label_Cliente->setText(
        busca("zorva_fin.cliente", "razao_social", "codigo_cliente", campo("CODIGO_CLIENTE").value()).toString());
    // Kept for the caption below; Pesquisa reads the setting anew when it opens the commitment
    // lookup.
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Label_Empenho->setText(plano_contas_unificado != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // The descriptions of the codes the title starts with.
    for (auto exit : {&TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_LocalExit,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_EmpresaExit,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_AgenteExit,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_EmpenhoExit,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_EspecieCobrancaExit,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_BancoExit,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_MoedaExit})
        (this->*exit)(nullptr);
    // Undoes what DBDate_VencimentoOriginalExit and DBDate_DescontoEnter disable, so that each
    // showing starts with both dates open to entry.
    DBDate_Vencimento->setEnabled(true);
    DBDate_Desconto->setEnabled(true);
}

// The name goes into a field of the row, where the bound DBText_Local shows it, so the row must be
// in edit or insert. An emptied code gives a null and so clears the name.
void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_LocalExit(QObject *)
{
    // 12.
    if (editando())
        campo("RAZAO_SOCIAL_EMPRESA_ORIGEM")
            .setValue(
                busca("zorva_fis.empresa", "razao_social", "codigo_empresa", campo("CODIGO_EMPRESA_LOCAL").value()));
}

// The company name has no field here but a plain label. Nothing is written to the row, so this
// also runs for a title that is only browsed.
void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_EmpresaExit(QObject *)
{
    Label_Empresa->setText(
        busca("zorva_fis.empresa", "razao_social", "codigo_empresa", campo("CODIGO_EMPRESA").value()).toString());
}

// Works as DBEdit_LocalExit does. FormShow does not call this one, so the form first shows the
// description the row already carries.
void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_EspecieExit(QObject *)
{
    if (editando())
        campo("DESCRICAO_ESPECIE_TITULO")
            .setValue(
                busca("zorva_fin.especie_titulo", "descricao", "codigo_especie", campo("CODIGO_ESPECIE").value()));
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_AgenteExit(QObject *)
{
    if (editando())
        campo("RAZAO_SOCIAL_REPRESENTANTE")
            .setValue(busca("zorva_fin.representante", "razao_social", "codigo_representante",
                            campo("CODIGO_REPRESENTANTE").value()));
}

// Tests the text of the edit but looks up the value of the field, so the edit must have passed its
// text on to the row before onExit runs. With a blank edit the description in the row is left as
// it is.
void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_EmpenhoExit(QObject *)
{
    if (editando() && !DBEdit_Empenho->text().trimmed().isEmpty())
        campo("DESCRICAO_EMPENHO")
            .setValue(busca("zorva_ger.empenho", "descricao", "codigo_empenho", campo("CODIGO_EMPENHO").value()));
}

// Same guard as in DBEdit_EmpenhoExit: a blank edit leaves the description untouched.
void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_EspecieCobrancaExit(QObject *)
{
    if (editando() && !DBEdit_EspecieCobranca->text().trimmed().isEmpty())
        campo("DESCRICAO_ESPECIE_COBRANCA")
            .setValue(busca("zorva_fin.especie_cobranca", "descricao", "id_especie_cobranca",
                            campo("ID_ESPECIE_COBRANCA").value()));
}

// Fills a label, as for the company, so it needs no edit state.
void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_BancoExit(QObject *)
{
    Label_Banco->setText(busca("zorva_fin.banco", "nome", "codigo_banco", campo("CODIGO_BANCO").value()).toString());
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_MoedaExit(QObject *)
{
    // 13.
    const platform::db::Row r =
        platform::db::selectRow(BaseDados(), kMascaraIndice, {{"CODIGO_INDICE", campo("CODIGO_INDICE").value()}});
    // An unknown or empty code finds no row, r tests false and the description becomes null.
    // Reading a column of r without that test would have no row behind it.
    if (editando())
        campo("DESCRICAO_INDICE").setValue(r ? r[QStringLiteral("DESCRICAO")].value() : QVariant());
    // The mask changes only how the amounts are shown, so it is applied in any state of the row.
    // The discount, a percentage, and the daily interest, with its 4 decimals, are left out. A
    // currency without a mask keeps the format set before.
    if (r && !r[QStringLiteral("MASCARA")].asString().isEmpty())
        for (const char *c : {"VALOR", "MULTA", "DESPESAS"})
            campo(c).setDisplayFormat(r[QStringLiteral("MASCARA")].asString());
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBDate_VencimentoOriginalExit(QObject *)
{
    // 14.
    platform::db::Query *q = titulos();
    // Only a title being inserted gets its due date from the original one; in an existing title
    // the two may differ on purpose and the due date is kept.
    if (!q || q->state() != DatasetState::Insert)
        return;
    // Leaving the original due date at 10 May sets the due date to 10 May as well, replacing any
    // date already there.
    campo("DATA_VENCIMENTO").setValue(campo("DATA_VENCIMENTO_ORIGINAL").value());
    DBDate_Vencimento->setEnabled(false);
    // The control next in order has just been disabled, so the focus is taken past it to the
    // currency.
    FocaControle(DBEdit_Moeda);
}

// Opens the discount date again on entry, not on exit, so that it can already receive the focus
// when the clerk tabs on from the discount.
void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit_DescontoEnter(QObject *)
{
    // 15.
    DBDate_Desconto->setEnabled(true);
}

// Lets the date be entered only with a discount. With 2.00 the method returns and the date takes
// input; with 0.00 or null the date is cleared and disabled and the focus goes on to the expenses.
// Going back into the discount enables it again.
void TF_Recebimento_Titulo_Conversao_Detalhe::DBDate_DescontoEnter(QObject *)
{
    if (!titulos())
        return;
    const platform::db::Field &d = campo("DESCONTO");
    if (!d.isNull() && d.asDecimal() != platform::Decimal())
        return;
    // A browsed row cannot be written, so there its date stays and only the control is disabled.
    if (editando())
        campo("DATA_DESCONTO").setValue(QVariant());
    DBDate_Desconto->setEnabled(false);
    FocaControle(DBEdit_Despesas);
}

// Runs the lookup that belongs to the edit e and puts the chosen code into the row. An edit that
// is not in the table below is ignored.
void TF_Recebimento_Titulo_Conversao_Detalhe::Pesquisa(DBEdit *e)
{
    if (!F_PesquisaGlobal || !titulos())
        return;
    // One entry for each code edit: resultado is the column that holds the code, counted from 1,
    // and palavra tells whether the statement has a :WordSearch parameter. Both have to agree with
    // the text of the statement.
    struct Lookup {
        DBEdit *edit;
        platform::TextConstant sql;
        int resultado;
        bool palavra;
        const char *campo;
    };
    const Lookup tabela[] = {
        {DBEdit_Local, kPesquisaEmpresa, 2, true, "CODIGO_EMPRESA_LOCAL"},
        {DBEdit_Empresa, kPesquisaEmpresa, 2, true, "CODIGO_EMPRESA"},
        {DBEdit_Especie, kPesquisaEspecie, 2, false, "CODIGO_ESPECIE"},
        {DBEdit_Agente, kPesquisaAgente, 2, true, "CODIGO_REPRESENTANTE"},
        {DBEdit_Empenho, kPesquisaEmpenho, 2, true, "CODIGO_EMPENHO"},
        {DBEdit_EspecieCobranca, kPesquisaEspecieCobranca, 1, true, "ID_ESPECIE_COBRANCA"},
        {DBEdit_Banco, kPesquisaBanco, 2, true, "CODIGO_BANCO"},
        {DBEdit_Moeda, kPesquisaMoeda, 2, false, "CODIGO_INDICE"},
    };
    for (const Lookup &l : tabela) {
        if (l.edit != e)
            continue;
        FocaControle(e);
        // The lookup window and its query are shared, so a former search is closed before its
        // statement is replaced.
        F_PesquisaGlobal->Query->close();
        F_PesquisaGlobal->Query->setSql(l.sql);
        // Only the commitment statement has these two parameters. The company is read from the row
        // at this moment, so the accounts offered follow a company just changed. With a setting
        // other than 1 the first condition holds and the company plays no part.
        if (e == DBEdit_Empenho) {
            F_PesquisaGlobal->Query->paramByName(QStringLiteral("PLANO_CONTAS_UNIFICADO"))
                .setValue(LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt());
            F_PesquisaGlobal->Query->paramByName(QStringLiteral("CODIGO_EMPRESA"))
                .setValue(campo("CODIGO_EMPRESA").value());
        }
        F_PesquisaGlobal->ResultField = l.resultado;
        F_PesquisaGlobal->WordSearch = l.palavra;
        const QVariant v = F_PesquisaGlobal->Open();
        // Nothing was chosen: leave before the row is put into edit, so a lookup given up does not
        // change its state.
        if (v.isNull())
            return;
        // A browsed row is put into edit for the new code; one already in edit or insert stays as
        // it is.
        if (titulos()->state() == DatasetState::Browse)
            titulos()->edit();
        campo(l.campo).setValue(v);
        // Setting the field does not leave the control, so its exit handler is called by hand to
        // fetch the description. It comes after edit() and setValue because the handler checks the
        // state and reads the new code.
        if (e->onExit)
            e->onExit(e);
        return;
    }
}
