/*
 * Runs the entry dialog for one advance of a cattle purchase order, editing the current row of the
 * detail dialog's Q_Adiantamento instead of a dataset of its own. Handlers for leaving a field
 * fill in dependent values, and the lookup buttons write the chosen code into that row and then
 * call the same exit handlers, so typing and choosing end in the same state. The base form's save
 * or deletion calls OnCommit, which hands the work to the adiantamento_ordem_compra service and
 * aborts after showing a refusal. FormShow must run before the lookups are used, since it reads
 * the chart-of-accounts setting they depend on. The printout is built from the same row plus the
 * text shown in a few controls.
 */
#include "U_OrdemCompraAdiantamento.h"

#include "C_PesquisaGlobal5.h"
#include "ContaContabil.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/FieldColour.h"
#include "controls/Menu.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "report/Report.h"
#include "ui/UiSeam.h"

#include <QPalette>
#include <QScopeGuard>

namespace {

// Restricts the title kinds to those linked to the user. The column u.usuario is compared as
// stored, while FormShow binds the name trimmed and in upper case, so the stored names must be in
// that form to match.
constexpr platform::TextConstant kEspecieTitulo = uR"SQL(SELECT /*PRG# 3362*/ t.sequencial_especie_titulo, t.descricao
  FROM zorva_fin.especie_titulo t
 WHERE EXISTS (SELECT FROM zorva_fin.especie_titulo_usuario u
                WHERE u.id_especie_titulo = t.sequencial_especie_titulo
                  AND u.usuario = :USUARIO)
 ORDER BY t.descricao)SQL";

// Q_AdiantamentoICMS: the company's accounting item of an ICMS advance and the order's ICMS.
constexpr platform::TextConstant kAdiantamentoIcms = uR"SQL(SELECT /*PRG# 3362*/ p.empenho_adiantamento_icms,
       zorva_pec.pkg_adiantamento_compra_gado__valor_adiantamento_icms(:ID_ORDEM_COMPRA_GADO) AS valor_icms
  FROM (SELECT 1) x
  LEFT JOIN zorva_pec.parametros p ON p.codigo_empresa = :CODIGO_EMPRESA)SQL";

// The rancher's first account of a kind of advance.
constexpr platform::TextConstant kContaDoTipo = uR"SQL(SELECT /*PRG# 3362*/ c.nome, c.codigo_banco, c.agencia, c.conta
  FROM zorva_fin.conta_corrente_entidade c
 WHERE c.tipo = :TIPO
   AND c.id_entidade = :ID_ENTIDADE
 ORDER BY c.id_conta_corrente_entidade
 LIMIT 1)SQL";

// Q_Aux: the mask of the entity's person type.
constexpr platform::TextConstant kMascaraPorId = uR"SQL(SELECT /*PRG# 3362*/
       CASE e.tipo_entidade WHEN 'J' THEN c.mascara_cnpj WHEN 'F' THEN c.mascara_cpf END AS mascara
  FROM zorva_ven.entidade e
 CROSS JOIN zorva.config_zorva c
 WHERE e.id_entidade = :ENTIDADE)SQL";
// Same mask choice as kMascaraPorId, but the entity is found by codigo_entidade. Both use the
// parameter name ENTIDADE so that MascaraCnpjCpf can switch statements without changing its
// binding. A person type other than 'J' or 'F' gives a null mask.
constexpr platform::TextConstant kMascaraPorCodigo = uR"SQL(SELECT /*PRG# 3362*/
       CASE e.tipo_entidade WHEN 'J' THEN c.mascara_cnpj WHEN 'F' THEN c.mascara_cpf END AS mascara
  FROM zorva_ven.entidade e
 CROSS JOIN zorva.config_zorva c
 WHERE e.codigo_entidade = :ENTIDADE)SQL";
constexpr platform::TextConstant kMascaras = u"SELECT /*PRG# 3362*/ mascara_cnpj, mascara_cpf FROM zorva.config_zorva";

// Registers the constants and the built statements under a name each. SqlPesquisaEmpenho takes an
// argument, so it is entered twice through lambdas, once per chart of accounts; a new variant of a
// statement needs its own entry here.
ZORVA_SQL_UNIT({"kEspecieTitulo", kEspecieTitulo}, {"kAdiantamentoIcms", kAdiantamentoIcms},
               {"kContaDoTipo", kContaDoTipo}, {"kMascaraPorId", kMascaraPorId},
               {"kMascaraPorCodigo", kMascaraPorCodigo}, {"kMascaras", kMascaras},
               {"SqlPesquisaBanco", &TF_OrdemCompraAdiantamento::SqlPesquisaBanco},
               {"SqlPesquisaEmpenhoUnificado", [] { return TF_OrdemCompraAdiantamento::SqlPesquisaEmpenho(true); }},
               {"SqlPesquisaEmpenho", [] { return TF_OrdemCompraAdiantamento::SqlPesquisaEmpenho(false); }},
               {"SqlPesquisaEmpresa", &TF_OrdemCompraAdiantamento::SqlPesquisaEmpresa},
               {"SqlPesquisaFavorecido", &TF_OrdemCompraAdiantamento::SqlPesquisaFavorecido},
               {"SqlFavorecidoEscolhido", &TF_OrdemCompraAdiantamento::SqlFavorecidoEscolhido});

} // namespace

using namespace platform::controls;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;
namespace adiantamento = adiantamento_ordem_compra;

TF_OrdemCompraAdiantamento *F_OrdemCompraAdiantamento = nullptr;

namespace {

void Foca(QWidget *w)
{
    // Asks first whether the control can take the focus, because handlers call this for fields
    // that may be disabled, such as DBEdit7 while an advance is being changed.
    if (PodeReceberFoco(w))
        w->setFocus();
}

// Treats null, an empty string and a string of blanks alike. A numeric 0 is not empty here, which
// is why DBEdit3Exit tests for 0 separately.
bool Vazio(const Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// The clerk's answer to the save's question.
struct PerguntasJanela : adiantamento::Perguntas {
    // Called back by the service while Grava is running, so the question appears in the middle of
    // the save. An answer other than Yes counts as no.
    bool incluiContaCorrente() override
    {
        return ui::messageDlg(QStringLiteral("Deseja incluir no cadastro de contas correntes?"),
                              ui::MsgType::Confirmation, ui::mbYesNo) == ui::mrYes;
    }
};

} // namespace

// Builds the title-kind list, binds the controls to the detail's advance and connects the
// handlers. The list query is only created here; FormShow opens it, because its USUARIO parameter
// is bound there.
TF_OrdemCompraAdiantamento::TF_OrdemCompraAdiantamento(QWidget *AOwner) : TCF_OrdemCompraAdiantamento(AOwner)
{
    Q_Especie_Titulo = platform::db::novaConsulta(this, "Q_Especie_Titulo", kEspecieTitulo);
    DS_Especie_Titulo = platform::db::novaFonte(this, "DS_Especie_Titulo", Q_Especie_Titulo);
    DBLookupComboBox1->setListSource(DS_Especie_Titulo);
    DBLookupComboBox1->setKeyField(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"));
    DBLookupComboBox1->setListField(QStringLiteral("DESCRICAO"));
    // The controls can be bound only when a detail dialog is found, either as parent or through
    // the global pointer. Without one the form still gets constructed, but Adiantamentos() must
    // not be called.
    if (TF_OrdemCompraDetalhe *d = Detalhe())
        LigaDados(d->DS_Adiantamento);

    DBComboBox1->onExit = [this](QObject *s) { DBComboBox1Exit(s); };
    SpeedButton12->onClick = [this](QObject *s) { SpeedButton12Click(s); };
    DBEdit3->onExit = [this](QObject *s) { DBEdit3Exit(s); };
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    DBEdit6->onExit = [this](QObject *s) { DBEdit6Exit(s); };
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    DBEdit7->onExit = [this](QObject *s) { DBEdit7Exit(s); };
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
    // A change of payee type swaps the label and the mask of the tax number at once, without
    // waiting for the field to be left.
    rdgTipoFavorecido->onChange = [this](QObject *) { AplicaMascaraTipoFavorecido(); };
    B_Imprimir->onClick = [this](QObject *s) { B_ImprimirClick(s); };
    // Gives three edits the F3 shortcut for their lookup button: bank, accounting item and
    // company. The button is copied into the lambda by an init capture, since the loop variables
    // are gone when a key is pressed.
    for (auto [edit, botao] :
         {std::pair{DBEdit3, SpeedButton12}, std::pair{DBEdit6, SpeedButton1}, std::pair{DBEdit7, SpeedButton2}})
        AoPressionarTecla(edit, [b = botao](int &key) {
            if (key != Qt::Key_F3)
                return;
            // Consumes F3 before the button is tested, so the key goes no further even when the
            // lookup is disabled.
            key = 0;
            if (b->isEnabled())
                b->performClick();
        });
}

void TF_OrdemCompraAdiantamento::FormCreate(QObject *Sender)
{
    // The base class sets itself up first; the commit hook is installed on the form afterwards.
    TCF_OrdemCompraAdiantamento::FormCreate(Sender);
    // The advance is stored by its service inside the save's (or the deletion's) transaction.
    OnCommit = [this](bool excluindo) {
        // Adding and changing share one path, as the service receives the whole entry. Deletion
        // takes the other path and works from IdExclusao, because the row is no longer in the
        // cursor to be read.
        if (!excluindo) {
            GravaNoServico();
            return;
        }
        // A result that holds a value is a refusal. The message is shown first and abortSilently
        // then ends the deletion, so its transaction does not go on as if the advance had been
        // removed.
        const auto recusa = adiantamento::Exclui(BaseDados(), IdExclusao);
        if (recusa) {
            ui::messageBox(adiantamento::Texto(*recusa), QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
            platform::abortSilently();
        }
    };
}

TF_OrdemCompraAdiantamento::~TF_OrdemCompraAdiantamento()
{
    // Clears the global pointer only if it still refers to this object, so destroying another
    // instance leaves the current one reachable.
    if (F_OrdemCompraAdiantamento == this)
        F_OrdemCompraAdiantamento = nullptr;
}

// Prefers the detail dialog that owns this form and falls back to the global one when the parent
// is of another type or absent. The result can be null when neither exists.
TF_OrdemCompraDetalhe *TF_OrdemCompraAdiantamento::Detalhe() const
{
    if (auto *d = qobject_cast<TF_OrdemCompraDetalhe *>(parent()))
        return d;
    return F_OrdemCompraDetalhe;
}

// The detail dialog owns this query; the reference must not be kept beyond it. A detail must
// exist, because the pointer is dereferenced directly.
Query &TF_OrdemCompraAdiantamento::Adiantamentos() const
{
    return *Detalhe()->Q_Adiantamento;
}

// ---- statements of the lookups ------------------------------------------------------------------

QString TF_OrdemCompraAdiantamento::SqlPesquisaBanco()
{
    return QStringLiteral("SELECT codigo_banco AS \"Banco\", nome AS \"Nome\" FROM zorva_fin.banco");
}

// Offers active items flagged as financial. With the unified chart, conta_contabil::Condicao adds
// the condition on the code; otherwise the item must belong to a cost object of the company that
// is linked to the user's employee record. The joins can reach one item through several cost
// objects, so DISTINCT keeps it to one line.
QString TF_OrdemCompraAdiantamento::SqlPesquisaEmpenho(bool planoUnificado)
{
    if (planoUnificado)
        return QStringLiteral("SELECT DISTINCT e.descricao AS \"Descrição\", e.codigo_empenho AS \"Código Conta "
                              "Contábil\"\n"
                              "  FROM zorva_ger.empenho e\n"
                              " WHERE e.ativo = 1\n"
                              "   AND e.tipo_empenho_financeiro = 1\n"
                              "   AND ") +
               conta_contabil::Condicao(QStringLiteral("e.codigo_empenho"));
    return QStringLiteral(
        "SELECT DISTINCT e.descricao AS \"Descrição\", e.codigo_empenho AS \"Código Empenho\"\n"
        "  FROM zorva_ger.empenho e\n"
        "  JOIN zorva_ger.empenho_conta ec ON ec.codigo_empenho = e.codigo_empenho\n"
        "                                 AND ec.codigo_empresa = :CODIGO_EMPRESA\n"
        "  JOIN zorva_ger.objeto_custo_funcionario ocf ON ocf.codigo_objeto_custo = ec.codigo_objeto_custo\n"
        "  JOIN zorva_rh.funcionario f ON f.codigo_funcionario = ocf.codigo_funcionario\n"
        " WHERE e.ativo = 1\n"
        "   AND e.tipo_empenho_financeiro = 1\n"
        "   AND upper(trim(f.username)) = :USUARIO");
}

// Lists the companies without a filter; the first column is the code that SpeedButton2Click stores
// in CODIGO_EMPRESA_LOCAL.
QString TF_OrdemCompraAdiantamento::SqlPesquisaEmpresa()
{
    return QStringLiteral(
        "SELECT codigo_empresa AS \"Código\", razao_social AS \"Razão Social\" FROM zorva_fis.empresa");
}

// The rancher's active accounts, then his supplier bank data unless an account has exactly that
// bank, branch, account and digits; numbered in that order.
QString TF_OrdemCompraAdiantamento::SqlPesquisaFavorecido()
{
    // Numbers accounts by id first, supplier data after: accounts 7 and 12 plus one supplier row
    // become "Seq" 1, 2 and 3. IS NOT DISTINCT FROM treats two nulls as equal, so a missing digit
    // on both sides still counts as the same account. The NOT EXISTS does not test c.ativa, so an
    // inactive account with equal data also leaves the supplier row out. Both halves of the UNION
    // ALL must keep the same column order and types, hence the cast of tipo_conta.
    return QStringLiteral(
        "SELECT /*PRG# 3362*/ row_number() OVER (ORDER BY x.origem, x.chave) AS \"Seq\", x.\"Banco\", x.\"Descrição\",\n"
        "       x.\"Agência\", x.\"Dígito Agência\", x.\"Conta\", x.\"Dígito Conta\", x.\"Favorecido\", x.\"CNPJ/CPF\",\n"
        "       x.\"Código Favorecido\", x.\"Tipo Conta\", x.\"Tipo Pessoa\"\n"
        "  FROM (SELECT 1 AS origem, c.id_conta_corrente_entidade AS chave, c.codigo_banco AS \"Banco\",\n"
        "               b.nome AS \"Descrição\", c.agencia AS \"Agência\", c.digito_agencia AS \"Dígito Agência\",\n"
        "               c.conta AS \"Conta\", c.digito_conta AS \"Dígito Conta\", c.nome AS \"Favorecido\",\n"
        "               e.cpf_cnpj AS \"CNPJ/CPF\", e.id_entidade AS \"Código Favorecido\",\n"
        "               CAST(c.tipo_conta AS varchar) AS \"Tipo Conta\", c.tipo_pessoa_favorecido AS \"Tipo Pessoa\"\n"
        "          FROM zorva_fin.conta_corrente_entidade c\n"
        "          JOIN zorva_fin.banco b ON b.codigo_banco = c.codigo_banco\n"
        "          JOIN zorva_ven.entidade e ON e.id_entidade = c.id_entidade\n"
        "         WHERE c.ativa = 1\n"
        "           AND c.id_entidade = :ID_ENTIDADE\n"
        "        UNION ALL\n"
        "        SELECT 2, f.codigo_fornecedor, f.codigo_banco, b.nome, f.codigo_agencia, f.digito_agencia,\n"
        "               f.conta_corrente, f.digito_conta_corrente, f.razao_social, f.cgc, f.id_entidade,\n"
        "               f.tipo_conta, 'J'\n"
        "          FROM zorva_mat.fornecedor f\n"
        "          JOIN zorva_fin.banco b ON b.codigo_banco = f.codigo_banco\n"
        "         WHERE f.id_entidade = :ID_ENTIDADE\n"
        "           AND NOT EXISTS (SELECT FROM zorva_fin.conta_corrente_entidade c\n"
        "                            WHERE c.id_entidade = f.id_entidade\n"
        "                              AND c.codigo_banco = f.codigo_banco\n"
        "                              AND c.agencia IS NOT DISTINCT FROM f.codigo_agencia\n"
        "                              AND c.digito_agencia IS NOT DISTINCT FROM f.digito_agencia\n"
        "                              AND c.conta IS NOT DISTINCT FROM f.conta_corrente\n"
        "                              AND c.digito_conta IS NOT DISTINCT FROM f.digito_conta_corrente)) x");
}

QString TF_OrdemCompraAdiantamento::SqlFavorecidoEscolhido()
{
    // Wraps the full lookup text so the numbering is computed over the same rows before one is
    // picked. Filtering inside would not work, as a WHERE clause cannot refer to a window function
    // of its own level. "Seq" is a position and not a stored key, so ID_ENTIDADE must be the same
    // as in the lookup.
    return QStringLiteral("SELECT p.* FROM (") + SqlPesquisaFavorecido() + QStringLiteral(") p WHERE p.\"Seq\" = :SEQ");
}

// ---- show -------------------------------------------------------------------------------------

void TF_OrdemCompraAdiantamento::FormShow(QObject *Sender)
{
    // Everything below depends on the state in which the detail opened the advance, so this runs
    // at each show and not once in the constructor.
    TCF_OrdemCompraAdiantamento::FormShow(Sender);
    Foca(DBDateEdit1);
    // Closed and reopened so that the list reflects the current user and the links stored now; the
    // parameter has to be set between the two.
    Q_Especie_Titulo->close();
    Q_Especie_Titulo->paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed().toUpper());
    Q_Especie_Titulo->open();
    const bool alterando = Adiantamentos().state() == platform::db::DatasetState::Edit;
    // The stored kind is selected after the list has been opened, so that the key can be matched
    // against loaded rows.
    if (alterando)
        DBLookupComboBox1->setKeyValue(
            Adiantamentos().fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).value());
    // The company of the advance can be chosen while adding but stays fixed on a change. Edit,
    // button and background colour have to agree, and the disabled button also blocks the F3
    // shortcut.
    DBEdit7->setEnabled(!alterando);
    SpeedButton2->setEnabled(!alterando);
    platform::controls::paintField(DBEdit7, alterando ? QPalette::Window : QPalette::Base);
    // Printing is offered for an advance that already exists, not while one is being added.
    B_Imprimir->setEnabled(alterando);
    // Read before any lookup can be opened: SpeedButton1Click picks its statement from this value,
    // and the label next to the field has to name the same kind of code.
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Label_Empenho->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    AplicaMascaraTipoFavorecido();
}

// Returns an empty string when the entity is not found or its person type has no mask.
QString TF_OrdemCompraAdiantamento::MascaraCnpjCpf(bool porId, const QVariant &entidade)
{
    return platform::db::selectValue(BaseDados(), porId ? kMascaraPorId : kMascaraPorCodigo, {{"ENTIDADE", entidade}})
        .toString();
}

// Any type other than "J" gets the CPF mask, not just "F". If the configuration has no row, the
// result is an empty mask.
QString TF_OrdemCompraAdiantamento::MascaraTipoFavorecido(const QString &tipo)
{
    const platform::db::Row m = platform::db::selectRow(BaseDados(), kMascaras);
    if (!m)
        return {};
    return m[tipo == QLatin1String("J") ? QStringLiteral("MASCARA_CNPJ") : QStringLiteral("MASCARA_CPF")].asString();
}

void TF_OrdemCompraAdiantamento::AplicaMascaraTipoFavorecido()
{
    // With no type chosen, the label and mask stay as they were. SpeedButton3Click relies on this
    // to keep the mask it took from the entity.
    const QString tipo = rdgTipoFavorecido->value();
    if (tipo.isEmpty())
        return;
    lblCnpjCpf->setText(tipo == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    Adiantamentos().fieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).setEditMask(MascaraTipoFavorecido(tipo));
    // The mask belongs to the dataset field, so the edit is refreshed to show the present number
    // in the new format.
    edtCnpjCpf->refresh();
}

// ---- leaving "Tipo" ---------------------------------------------------------------------------------

void TF_OrdemCompraAdiantamento::DBComboBox1Exit(QObject *)
{
    Query &a = Adiantamentos();
    // Leaving the field in a row that is only being browsed must not write to it; the other exit
    // handlers start with the same test.
    if (!EmEdicao(&a))
        return;
    TF_OrdemCompraDetalhe &d = *Detalhe();
    Query &ordem = d.OrdemCompra();
    // Field names such as "Agência" contain accented letters, so the literal is converted
    // explicitly from UTF-8.
    auto campo = [&a](const char *nome) -> Field & { return a.fieldByName(QString::fromUtf8(nome)); };
    // The account is proposed only if all four fields are empty. A bank code typed alone is enough
    // to stop it, so the clerk's entries are not overwritten when the type is left again.
    if (Vazio(campo("Favorecido")) && Vazio(campo("Banco")) && Vazio(campo("Agência")) &&
        Vazio(campo("Conta Corrente"))) {
        // Takes the account with the lowest id for this type and rancher. If there is none, the
        // four fields become null, which also turns values made of blanks into real nulls, and the
        // bank name is cleared with them.
        const platform::db::Row c = platform::db::selectRow(
            BaseDados(), kContaDoTipo,
            {{"TIPO", campo("Tipo").value()},
             {"ID_ENTIDADE", ordem.fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).value()}});
        campo("Favorecido").setValue(c ? c[QStringLiteral("NOME")].value() : QVariant());
        campo("Banco").setValue(c ? c[QStringLiteral("CODIGO_BANCO")].value() : QVariant());
        campo("Agência").setValue(c ? c[QStringLiteral("AGENCIA")].value() : QVariant());
        campo("Conta Corrente").setValue(c ? c[QStringLiteral("CONTA")].value() : QVariant());
        if (c)
            campo("Nome Banco")
                .setValue(BuscaValor(QStringLiteral("ZORVA_FIN.banco"), QStringLiteral("nome"),
                                     QStringLiteral("codigo_banco"), campo("Banco").value()));
        else
            campo("Nome Banco").clear();
    }
    // A null value is required, so an amount already entered, even 0, is kept. Together with the
    // amount, the accounting item is replaced by the company's item for ICMS advances.
    if (campo("Tipo").asString() == QLatin1String("ICMS COMPRA") && campo("Valor").isNull()) {
        // The row is used without a test because the statement starts from a one-row subquery with
        // a LEFT JOIN: a company without parameters still yields the order's ICMS, with a null
        // accounting item.
        const platform::db::Row icms = platform::db::selectRow(
            BaseDados(), kAdiantamentoIcms,
            {{"ID_ORDEM_COMPRA_GADO", ordem.fieldByName(QStringLiteral("Número Ordem Compra")).value()},
             {"CODIGO_EMPRESA", ordem.fieldByName(QStringLiteral("Empresa")).value()}});
        campo("Valor").setAsCurrency(icms[QStringLiteral("VALOR_ICMS")].asCurrency());
        campo("CODIGO_EMPENHO").setValue(icms[QStringLiteral("EMPENHO_ADIANTAMENTO_ICMS")].value());
        // Setting the field from code does not leave the edit, so the exit handler is called
        // directly to bring DESCRICAO_EMPENHO in line with the new code.
        DBEdit6Exit(DBEdit6);
    }
}

// ---- lookups and exits --------------------------------------------------------------------------

void TF_OrdemCompraAdiantamento::SpeedButton12Click(QObject *)
{
    Foca(DBEdit3);
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(SqlPesquisaBanco(), 1, 2, 3, pgWordSearch, {});
    // A null result means the lookup was closed without a choice; the row is then neither changed
    // nor put into edit.
    if (escolhido.isNull())
        return;
    // The row must be in edit before the assignment, and also for DBEdit3Exit below, which returns
    // at once otherwise and would leave the old bank name.
    if (!EmEdicao(&Adiantamentos()))
        Adiantamentos().edit();
    Adiantamentos().fieldByName(QStringLiteral("Banco")).setValue(escolhido);
    DBEdit3->refresh();
    DBEdit3Exit(DBEdit3);
}

void TF_OrdemCompraAdiantamento::DBEdit3Exit(QObject *)
{
    Query &a = Adiantamentos();
    if (!EmEdicao(&a))
        return;
    const Field &banco = a.fieldByName(QStringLiteral("Banco"));
    // An empty or zero code ends here with a message, before the lookup, so the bank name is not
    // touched. The message does not hold the focus in the field.
    if (Vazio(banco) || banco.asInteger() == 0) {
        ui::messageDlg(QStringLiteral("Este Banco não existe!"), ui::MsgType::Error, ui::mbOK);
        return;
    }
    a.fieldByName(QStringLiteral("Nome Banco"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIN.banco"), QStringLiteral("nome"), QStringLiteral("codigo_banco"),
                             banco.value()));
}

void TF_OrdemCompraAdiantamento::SpeedButton1Click(QObject *)
{
    Foca(DBEdit6);
    if (!F_PesquisaGlobal5)
        return;
    TF_OrdemCompraDetalhe &d = *Detalhe();
    const QVariant empresa = d.OrdemCompra().fieldByName(QStringLiteral("Empresa")).value();
    // One flag decides both the statement and its parameters, so the two cannot drift apart.
    const bool unificado = plano_contas_unificado == 1;
    // The first two column numbers are swapped compared with the other lookups, because here the
    // description is column 1 and the code to be stored is column 2.
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(SqlPesquisaEmpenho(unificado), 2, 1, 3, pgWordSearch, {}, [&](Query &q) {
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
            // USUARIO occurs in the cost-object statement, which compares it with
            // upper(trim(f.username)); the value is therefore trimmed and put in upper case too.
            if (!unificado)
                q.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed().toUpper());
        });
    if (escolhido.isNull())
        return;
    if (!EmEdicao(&Adiantamentos()))
        Adiantamentos().edit();
    Adiantamentos().fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(escolhido);
    DBEdit6->refresh();
    DBEdit6Exit(DBEdit6);
}

void TF_OrdemCompraAdiantamento::DBEdit6Exit(QObject *)
{
    Query &a = Adiantamentos();
    if (!EmEdicao(&a))
        return;
    const Field &codigo = a.fieldByName(QStringLiteral("CODIGO_EMPENHO"));
    Field &descricao = a.fieldByName(QStringLiteral("DESCRICAO_EMPENHO"));
    // An empty code is allowed, unlike the bank: the description is cleared so that it does not
    // keep describing an item that was removed.
    if (Vazio(codigo)) {
        descricao.clear();
        return;
    }
    descricao.setValue(BuscaValor(QStringLiteral("ZORVA_GER.empenho"), QStringLiteral("descricao"),
                                  QStringLiteral("codigo_empenho"), codigo.value()));
}

void TF_OrdemCompraAdiantamento::SpeedButton2Click(QObject *)
{
    Foca(DBEdit7);
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(SqlPesquisaEmpresa(), 1, 2, 3, pgWordSearch, {});
    if (escolhido.isNull())
        return;
    // Same order as in the other lookups: edit, assign, refresh, then the exit handler that
    // fetches the company name.
    if (!EmEdicao(&Adiantamentos()))
        Adiantamentos().edit();
    Adiantamentos().fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).setValue(escolhido);
    DBEdit7->refresh();
    DBEdit7Exit(DBEdit7);
}

void TF_OrdemCompraAdiantamento::DBEdit7Exit(QObject *)
{
    Query &a = Adiantamentos();
    if (!EmEdicao(&a))
        return;
    const Field &codigo = a.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL"));
    Field &nome = a.fieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    // Clearing the code clears the company name as well, so the printout cannot pair an empty code
    // with an old name.
    if (Vazio(codigo)) {
        nome.clear();
        return;
    }
    nome.setValue(BuscaValor(QStringLiteral("ZORVA_FIS.empresa"), QStringLiteral("razao_social"),
                             QStringLiteral("codigo_empresa"), codigo.value()));
}

platform::db::Row TF_OrdemCompraAdiantamento::EscolheFavorecido(const QString &pesquisa, const QString &escolhido,
                                                                const QVariant &entidade)
{
    const QVariant seq = F_PesquisaGlobal5->Open(pesquisa, 1, 2, 3, pgWordSearch, {}, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_ENTIDADE")).setValue(entidade);
    });
    if (seq.isNull())
        return {};
    return platform::db::selectRow(BaseDados(), escolhido, {{"ID_ENTIDADE", entidade}, {"SEQ", seq}});
}

void TF_OrdemCompraAdiantamento::SpeedButton3Click(QObject *)
{
    if (!F_PesquisaGlobal5)
        return;
    // Runs on each way out from here, including a lookup left without a choice, and after all
    // assignments below. When a payee type is set, its mask is therefore the final one.
    auto ultimo = qScopeGuard([this] { AplicaMascaraTipoFavorecido(); });
    const platform::db::Row r =
        EscolheFavorecido(SqlPesquisaFavorecido(), SqlFavorecidoEscolhido(),
                          Detalhe()->OrdemCompra().fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).value());
    if (!r)
        return;
    Query &a = Adiantamentos();
    if (!EmEdicao(&a))
        a.edit();
    auto campo = [&a](const char *nome) -> Field & { return a.fieldByName(QString::fromUtf8(nome)); };
    auto coluna = [&r](const char *nome) { return r[QString::fromUtf8(nome)].value(); };
    campo("Favorecido").setValue(coluna("Favorecido"));
    campo("CNPJ_CPF_FAVORECIDO").setValue(coluna("CNPJ/CPF"));
    campo("Banco").setValue(coluna("Banco"));
    // Needs the bank code just assigned and the row in edit; it fills in the bank name, which is
    // not copied from the chosen row.
    DBEdit3Exit(DBEdit3);
    campo("Agência").setValue(coluna("Agência"));
    campo("DIGITO_AGENCIA").setValue(coluna("Dígito Agência"));
    campo("Conta Corrente").setValue(coluna("Conta"));
    campo("DIGITO_CONTA_CORRENTE").setValue(coluna("Dígito Conta"));
    campo("TIPO_CONTA").setValue(coluna("Tipo Conta"));
    // "Código Favorecido" holds id_entidade in both halves of the lookup, hence the search by id.
    // This mask lasts only if the payee type is empty, since the guard otherwise applies the mask
    // of the type.
    campo("CNPJ_CPF_FAVORECIDO").setEditMask(MascaraCnpjCpf(true, coluna("Código Favorecido")));
    campo("TIPO_PESSOA_FAVORECIDO").setValue(coluna("Tipo Pessoa"));
}

// ---- save ---------------------------------------------------------------------------------------

void TF_OrdemCompraAdiantamento::MostraRecusa(adiantamento::Recusa recusa)
{
    using R = adiantamento::Recusa;
    QWidget *foco = nullptr;
    // Maps a refusal to the field the clerk has to correct; an inactive account points to the bank
    // edit, where the account data begins. Refusals without a field of their own leave foco null.
    switch (recusa) {
    case R::ContaInativa:
    case R::BancoFornecedorNaoInformado: foco = DBEdit3; break;
    case R::NomeFornecedorNaoInformado: foco = DBEdit2; break;
    case R::AgenciaFornecedorNaoInformada: foco = DBEdit4; break;
    case R::ContaFornecedorNaoInformada: foco = DBEdit5; break;
    default: break;
    }
    // The same pointer selects the kind of message: a refusal tied to a field uses the warning
    // box, the others use messageDlg, as an error for the two listed cases and as a warning for
    // the rest.
    const bool caixa = foco != nullptr;
    if (caixa)
        ui::messageBox(adiantamento::Texto(recusa), QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    else
        ui::messageDlg(adiantamento::Texto(recusa),
                       recusa == R::IcmsSemFavorecido || recusa == R::ContaContabilInvalida ? ui::MsgType::Error
                                                                                            : ui::MsgType::Warning,
                       ui::mbOK);
    // The focus is moved after the message has been closed, so the clerk lands in the field named
    // by it.
    Foca(foco);
}

void TF_OrdemCompraAdiantamento::GravaNoServico()
{
    TF_OrdemCompraDetalhe &d = *Detalhe();
    Query &a = Adiantamentos();
    // The detail collects the entry from its own dataset; the check box and the payee type are
    // passed along because they are read from controls of this dialog.
    const adiantamento::Entrada e =
        d.EntradaAdiantamento(ChkBxIncluirContaCorrenteEntidade->isChecked(), rdgTipoFavorecido->value());
    PerguntasJanela perguntas;
    const auto r = adiantamento::Grava(BaseDados(), e, perguntas);
    // The result is a variant, and holding a Recusa means the advance was not accepted. The
    // message comes before the abort, since abortSilently ends the save without one of its own.
    if (const auto *recusa = std::get_if<adiantamento::Recusa>(&r)) {
        MostraRecusa(*recusa);
        platform::abortSilently();
    }
    (void)a;
}

// ---- printout -----------------------------------------------------------------------------------

std::unique_ptr<platform::report::Report> TF_OrdemCompraAdiantamento::CriaImpressao()
{
    using namespace platform::report;
    TF_OrdemCompraDetalhe &d = *Detalhe();
    Query &ordem = d.OrdemCompra();
    Query &a = Adiantamentos();
    // Two short readers keep the sources apart: o takes text from the purchase order, v from the
    // advance.
    auto o = [&ordem](const char *c) { return ordem.fieldByName(QString::fromUtf8(c)).asString(); };
    auto v = [&a](const char *c) { return a.fieldByName(QString::fromUtf8(c)).asString(); };
    // The flag is set before the attempt, so a logo that fails to load is not requested again at
    // the next print. The failure leaves an empty image and the report is still produced.
    if (!m_logotipoLido) {
        m_logotipoLido = true;
        try {
            m_logotipo = LogotipoEmpresa();
        } catch (...) {
            m_logotipo = QImage();
        }
    }

    auto rel = std::make_unique<Report>();
    rel->page.setMargins(6.35);
    rel->title = QStringLiteral("Adiantamento Ordem Compra Matéria-Prima");
    const double largura = rel->page.printableWidth();
    QFont normal(QStringLiteral("Arial"), 10);
    QFont negrito = normal;
    negrito.setBold(true);

    Band *cabecalho = rel->addBand(BandType::PageHeader, QStringLiteral("Cabecalho"), 22);
    auto *logo = cabecalho->add<Image>(QStringLiteral("Logotipo"));
    logo->setGeometry(0, 0, 40, 18);
    logo->picture = m_logotipo;
    logo->stretch = logo->keepAspect = true;
    auto *titulo = cabecalho->add<Label>(QStringLiteral("Titulo"), rel->title);
    titulo->setGeometry(45, 5, largura - 45, 8);
    titulo->font = QFont(QStringLiteral("Arial"), 14, QFont::Bold);
    auto *linha = cabecalho->add<Shape>(QStringLiteral("Linha"), Shape::HorizontalLine);
    linha->setGeometry(0, 20, largura, 0.5);

    Band *corpo = rel->addBand(BandType::Title, QStringLiteral("Corpo"), 150);
    double y = 2;
    // Writes a bold caption and its value at the current y. A width of 0 means the rest of the
    // line: with x = 3 and the caption width of 64, the value starts at 67 and takes largura - 67.
    // It does not advance y, so two calls in a row share one line.
    auto par = [&](const QString &rotulo, const QString &valor, double x = 0, double w = 0, double larguraRotulo = 64) {
        auto *l = corpo->add<Label>(QString(), rotulo);
        l->setGeometry(x, y, larguraRotulo, 5);
        l->font = negrito;
        auto *t = corpo->add<Label>(QString(), valor);
        t->setGeometry(x + larguraRotulo, y, w > 0 ? w : largura - x - larguraRotulo, 5);
        t->font = normal;
    };
    auto proxima = [&] { y += 6.5; };
    par(QStringLiteral("Adiantamento da Ordem de Compra:"), o("Número Ordem Compra"));
    proxima();
    par(QStringLiteral("Assessor Pecuário:"), o("Código Assessor") + QStringLiteral(" - ") + o("Assessor Pecuário"));
    proxima();
    par(QStringLiteral("Pecuarista:"), o("Código Pecuarista") + QStringLiteral(" - ") + o("Pecuarista"));
    proxima();
    par(QStringLiteral("Propriedade:"), o("ID_PROPRIEDADE_RURAL") + QStringLiteral(" - ") + o("Propriedade Rural"));
    proxima();
    // Date, title kind and tax number are taken from the controls, so they print as displayed,
    // including the mask.
    par(QStringLiteral("Data Pagamentoto:"), DBDateEdit1->text());
    proxima();
    par(QStringLiteral("Local:"), v("CODIGO_EMPRESA_LOCAL") + QStringLiteral(" - ") + v("RAZAO_SOCIAL_EMPRESA"));
    proxima();
    par(QStringLiteral("Tipo:"), v("Tipo"));
    proxima();
    par(QStringLiteral("Valor:"), a.fieldByName(QStringLiteral("Valor")).displayText());
    proxima();
    par(QStringLiteral("Espécie Título:"), DBLookupComboBox1->currentText());
    proxima();
    par(QStringLiteral("Conta Contábil:"), v("CODIGO_EMPENHO") + QStringLiteral(" - ") + v("DESCRICAO_EMPENHO"));
    proxima();
    y += 3;
    // The top of the box is remembered here, because its height is known only after the payee
    // lines are placed. Ten lines of 6.5 from y = 2 give 67, and the gap of 3 puts the top at 70.
    const double caixaTopo = y;
    auto *rotuloCaixa = corpo->add<Label>(QStringLiteral("Favorecido"), QStringLiteral("Favorecido"));
    rotuloCaixa->setGeometry(3, y + 1, 40, 5);
    rotuloCaixa->font = negrito;
    y += 7;
    par(QStringLiteral("Nome:"), v("Favorecido"), 3);
    proxima();
    par(QStringLiteral("Banco:"), v("Banco") + QStringLiteral(" - ") + v("Nome Banco"), 3);
    proxima();
    par(QStringLiteral("Agência:"), v("Agência"), 3, 40);
    // Same line as the branch: that value ends at 3 + 64 + 40 = 107, so the digit's caption at 120
    // does not overlap it.
    par(QStringLiteral("Dígito:"), v("DIGITO_AGENCIA"), 120, 20, 18);
    proxima();
    par(QStringLiteral("Conta:"), v("Conta Corrente"), 3, 40);
    par(QStringLiteral("Dígito:"), v("DIGITO_CONTA_CORRENTE"), 120, 20, 18);
    proxima();
    // No account type chosen gives a negative index, which prints as an empty value.
    const int tipoConta = DBRadioGroup1->itemIndex();
    par(QStringLiteral("Tipo:"), tipoConta >= 0 ? DBRadioGroup1->items().value(tipoConta) : QString(), 3);
    proxima();
    par(QStringLiteral("CNPJ/CPF:"), edtCnpjCpf->text(), 3);
    proxima();
    auto *caixa = corpo->add<Shape>(QStringLiteral("CaixaFavorecido"), Shape::Rectangle);
    // Six payee lines starting at 77 end at y = 116, so the box is 116 - 70 + 1 = 47 high.
    caixa->setGeometry(0, caixaTopo, largura, y - caixaTopo + 1);
    // Replaces the provisional height of 150 with the space really used, here 116 + 4 = 120. Lines
    // added above change this value and the box by themselves.
    corpo->height = y + 4;

    Band *rodape = rel->addBand(BandType::PageFooter, QStringLiteral("Rodape"), 8);
    auto *linhaRodape = rodape->add<Shape>(QStringLiteral("LinhaRodape"), Shape::HorizontalLine);
    linhaRodape->setGeometry(0, 0, largura, 0.3);
    auto *sistema = rodape->add<Label>(QStringLiteral("Sistema"), QStringLiteral("ZORVA - Sistemas Corporativos"));
    sistema->setGeometry(0, 1.5, 70, 4);
    auto *usuario = rodape->add<Label>(QStringLiteral("Usuario"), UsuarioBanco());
    usuario->setGeometry(72, 1.5, 40, 4);
    auto *emissao = rodape->add<SystemData>(QStringLiteral("Emissao"), SystemData::DateTime);
    emissao->text = QStringLiteral("Emissão ");
    emissao->displayFormat = QStringLiteral("dd/MM/yyyy hh:mm");
    emissao->setGeometry(114, 1.5, 50, 4);
    auto *pagina = rodape->add<SystemData>(QStringLiteral("Pagina"), SystemData::PageNumber);
    pagina->text = QStringLiteral("Página ");
    pagina->setGeometry(largura - 25, 1.5, 25, 4);
    pagina->alignment = Qt::AlignRight | Qt::AlignTop;
    // Has to follow the last item added to the footer. The cast leaves out the line, which is a
    // shape and has no font.
    for (ReportItem *i : rodape->items())
        if (auto *t = qobject_cast<TextItem *>(i))
            t->font = QFont(QStringLiteral("Arial"), 7);
    return rel;
}

void TF_OrdemCompraAdiantamento::B_ImprimirClick(QObject *)
{
    // The report must outlive the preview that shows it. Locals are destroyed in reverse order, so
    // the guard deletes the preview first and the report goes afterwards.
    std::unique_ptr<platform::report::Report> relatorio = CriaImpressao();
    auto *visualizacao = ui::create<TF_Preview>(this);
    auto libera = qScopeGuard([this, visualizacao] {
        delete visualizacao;
        // After the preview, the advance is put back into edit if it is no longer there, so that
        // the clerk can go on changing it and the exit handlers keep working. As part of the
        // guard, this also happens when Execute throws.
        if (!EmEdicao(&Adiantamentos()))
            Adiantamentos().edit();
    });
    visualizacao->Execute(*relatorio);
}
