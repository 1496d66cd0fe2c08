/*
 * Edits the bank account that links a purchase order to its payee, working directly on the detail
 * window's Q_AcertoContasBancarias row. Fields are typed in or filled by two lookups, one for the
 * bank and one for the payee, and both end in DBEdit3Exit, which fetches the bank's name. The
 * payee type drives the label and edit mask of the tax number. Saving copies the row into a
 * Vinculo and hands it to conta_favorecido_ordem::Grava in a transaction; the dataset row itself
 * is cancelled, whether the user saves, leaves or closes. The form therefore needs a detail
 * window, as its parent or through the global pointer, while it works.
 */
#include "U_OrdemCompraContaFavorecido.h"

#include "C_PesquisaGlobal5.h"
#include "ContaFavorecidoOrdem.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompraAdiantamento.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/Navigation.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Field;
using platform::db::Query;
namespace ui = platform::ui;

TF_OrdemCompraContaFavorecido *F_OrdemCompraContaFavorecido = nullptr;

// Registers the same functions that the payee lookup calls, so the registered statements cannot
// drift from the ones in use.
ZORVA_SQL_UNIT({"SqlPesquisaFavorecidoConta", &TF_OrdemCompraContaFavorecido::SqlPesquisaFavorecido},
               {"SqlFavorecidoEscolhidoConta", &TF_OrdemCompraContaFavorecido::SqlFavorecidoEscolhido});

namespace {

// Moves the focus only to a control that can take it at that moment.
void Foca(QWidget *w)
{
    if (PodeReceberFoco(w))
        w->setFocus();
}

// Turns a null field into an empty string, so a null and a blank text reach the saving service as
// the same value.
QString texto(const Field &f)
{
    return f.isNull() ? QString() : f.asString();
}

// Returns a modifier for make(), so the upper-case rule is written inside the layout next to the
// field it applies to.
auto maiusculas()
{
    return [](DBEdit *e) { e->setCharCase(CharCase::UpperCase); };
}

} // namespace

TF_OrdemCompraContaFavorecido::TF_OrdemCompraContaFavorecido(QWidget *AOwner)
    : TF_FormBase(AOwner, QStringLiteral("F_OrdemCompraContaFavorecido"))
{
    setCaption(QStringLiteral("Contas Bancárias do Favorecido"));
    criaBarraFerramentas();
    ToolBar1->setButtonSize(QSize(65, 26));
    B_Grava = ToolBar1->addButton(QStringLiteral("&Grava"), QStringLiteral("B_Grava"),
                                  QStringLiteral("Gravar e fechar a tela"));
    B_Grava->setGlyph(QStyle::SP_DialogSaveButton);
    DefineTag(B_Grava, 0);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fechar a janela"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);
    DefineTag(B_Sair, 1);

    // The detail's data source is shared, so what is typed here goes into the detail's own row. It
    // is null when there is no detail window.
    platform::db::DataSource *ds = Detalhe() ? Detalhe()->DS_AcertoContasBancarias : nullptr;
    using namespace platform::ui::layout;
    using construcao_detalhe::Liga;
    using construcao_detalhe::Rotulo;
    const QColor azul(0, 0, 128);
    // One width for the captions that start a row, so the fields after them line up.
    constexpr int rotulo = 70;
    Column{
        margins(8, 8, 8, 8),
        panel(make(GroupBox_Favorecido, "GroupBox_Favorecido", title(QStringLiteral("Favorecido"))),
              Column{margins(8, 4, 8, 8),
                     Row{noMargins(), Rotulo("Label_Nome", "Nome", rotulo),
                         grow(make(DBEdit2, "DBEdit2", maiusculas(), Liga(ds, "FAVORECIDO"))),
                         make(SpeedButton3, "SpeedButton3", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                              fixedHeight(22), tooltip(QStringLiteral("Pesquisa Bancos")))},
                     Row{noMargins(), Rotulo("Label_Banco", "Banco", rotulo),
                         make(DBEdit3, "DBEdit3", fixedWidth(70), Liga(ds, "CODIGO_BANCO")),
                         make(SpeedButton12, "SpeedButton12", glyph(QStyle::SP_FileDialogContentsView), fixedWidth(24),
                              fixedHeight(22), tooltip(QStringLiteral("Pesquisa Bancos"))),
                         grow(make(DBText_Banco, "DBText_Banco", bold(), textColor(azul), Liga(ds, "DESCRICAO")))},
                     Row{noMargins(), Rotulo("Label_Agencia", "Agência", rotulo),
                         make(DBEdit4, "DBEdit4", fixedWidth(90), maiusculas(), Liga(ds, "AGENCIA")), space(16),
                         Rotulo("Label_DigitoAgencia", "Dígito"),
                         make(DBEdit_DigitoAgencia, "DBEdit_DigitoAgencia", fixedWidth(40), maiusculas(),
                              Liga(ds, "DIGITO_AGENCIA")),
                         stretch()},
                     Row{noMargins(), Rotulo("Label_Conta", "Conta", rotulo),
                         make(DBEdit5, "DBEdit5", fixedWidth(130), maiusculas(), Liga(ds, "CONTA")), space(16),
                         Rotulo("Label_DigitoConta", "Dígito"),
                         make(DBEdit_DigitoConta, "DBEdit_DigitoConta", fixedWidth(40), maiusculas(),
                              Liga(ds, "DIGITO_CONTA")),
                         stretch()},
                     Row{noMargins(),
                         grow(make(
                             DBRadioGroup1, "DBRadioGroup1", title(QStringLiteral("Tipo")),
                             [](DBRadioGroup *g) {
                                 g->setItems({QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança")});
                                 // Values pair with the captions above by position: "Conta
                                 // Corrente" stores 1 and "Conta Poupança" stores 2. Reordering
                                 // one list without the other would swap the meaning of stored
                                 // rows.
                                 g->setValues({QStringLiteral("1"), QStringLiteral("2")});
                                 g->setColumns(2);
                             },
                             Liga(ds, "TIPO_CONTA"))),
                         grow(make(
                             rdgTipoFavorecido, "rdgTipoFavorecido", title(QStringLiteral("Tipo Favorecido")),
                             [](DBRadioGroup *g) {
                                 g->setItems({QStringLiteral("Pessoa Jurídica"), QStringLiteral("Pessoa Física")});
                                 // Paired by position like the account type. The letter J is also
                                 // what AplicaMascaraTipoFavorecido compares with, so the two must
                                 // change together.
                                 g->setValues({QStringLiteral("J"), QStringLiteral("F")});
                                 g->setColumns(2);
                             },
                             Liga(ds, "TIPO_PESSOA_FAVORECIDO")))},
                     Row{noMargins(),
                         make(lblCnpjCpf, "lblCnpjCpf", text(QStringLiteral("CNPJ/CPF")), fixedWidth(rotulo)),
                         make(edtCnpjCpf, "edtCnpjCpf", fixedWidth(170), Liga(ds, "CNPJ_CPF_FAVORECIDO")), stretch()}}),
        stretch()}
        .attachTo(ClientArea);
    defineTamanhoCliente(600, 270);

    B_Grava->onClick = [this](QObject *s) { B_GravaClick(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    SpeedButton12->onClick = [this](QObject *s) { SpeedButton12Click(s); };
    DBEdit3->onExit = [this](QObject *s) { DBEdit3Exit(s); };
    SpeedButton3->onClick = [this](QObject *s) { SpeedButton3Click(s); };
    // A change of payee type switches the label between CNPJ and CPF and replaces the mask at
    // once.
    rdgTipoFavorecido->onChange = [this](QObject *) { AplicaMascaraTipoFavorecido(); };
    AoPressionarTecla(DBEdit3, [this](int &key) {
        if (key != Qt::Key_F3)
            return;
        // The key is cleared before the search opens, so the F3 is not left for whoever handles
        // the key next.
        key = 0;
        SpeedButton12->performClick();
    });
}

TF_OrdemCompraContaFavorecido::~TF_OrdemCompraContaFavorecido()
{
    // Clears the global pointer only when it refers to this instance, so destroying one form does
    // not disconnect another.
    if (F_OrdemCompraContaFavorecido == this)
        F_OrdemCompraContaFavorecido = nullptr;
}

// Prefers the detail that owns this form and falls back on the global one. The result can be null,
// which FormClose tests before it touches the row.
TF_OrdemCompraDetalhe *TF_OrdemCompraContaFavorecido::Detalhe() const
{
    if (auto *d = qobject_cast<TF_OrdemCompraDetalhe *>(parent()))
        return d;
    return F_OrdemCompraDetalhe;
}

// The detail's account row that the form edits. It dereferences Detalhe() directly, so a detail
// must exist when it is called.
Query &TF_OrdemCompraContaFavorecido::Contas() const
{
    return *Detalhe()->Q_AcertoContasBancarias;
}

// The rancher's active accounts, then his supplier bank data once for each active account of his
// at the supplier's bank, unless an account of his has exactly the supplier's bank data.
QString TF_OrdemCompraContaFavorecido::SqlPesquisaFavorecido()
{
    // Seq numbers the rows with his own accounts first (origem 1), then the supplier data (origem
    // 2). With active accounts 40 and 52, and supplier data at the bank of 52 that matches no
    // account, the rows are 1 for 40, 2 for 52 and 3 for the supplier data carrying id 52. IS NOT
    // DISTINCT FROM makes two null digits count as equal. The NOT EXISTS does not test ativa, so
    // an inactive account with the same data also keeps the supplier row out.
    return QStringLiteral(
        "SELECT /*PRG# 3362*/ row_number() OVER (ORDER BY x.origem, x.chave, x.\"ID Conta Corrente\") AS \"Seq\",\n"
        "       x.\"Banco\", x.\"Descrição\", x.\"Agência\", x.\"Dígito Agência\", x.\"Conta\", x.\"Dígito Conta\",\n"
        "       x.\"Favorecido\", x.\"CNPJ/CPF\", x.\"Código Favorecido\", x.\"Tipo Conta\", x.\"Tipo Pessoa\",\n"
        "       x.\"ID Conta Corrente\"\n"
        "  FROM (SELECT 1 AS origem, c.id_conta_corrente_entidade AS chave, c.codigo_banco AS \"Banco\",\n"
        "               b.nome AS \"Descrição\", c.agencia AS \"Agência\", c.digito_agencia AS \"Dígito Agência\",\n"
        "               c.conta AS \"Conta\", c.digito_conta AS \"Dígito Conta\", c.nome AS \"Favorecido\",\n"
        "               c.cnpj_cpf_favorecido AS \"CNPJ/CPF\", e.id_entidade AS \"Código Favorecido\",\n"
        "               CAST(c.tipo_conta AS varchar) AS \"Tipo Conta\", c.tipo_pessoa_favorecido AS \"Tipo Pessoa\",\n"
        "               c.id_conta_corrente_entidade AS \"ID Conta Corrente\"\n"
        "          FROM zorva_fin.conta_corrente_entidade c\n"
        "          JOIN zorva_fin.banco b ON b.codigo_banco = c.codigo_banco\n"
        "          JOIN zorva_ven.entidade e ON e.id_entidade = c.id_entidade\n"
        "         WHERE c.ativa = 1\n"
        "           AND c.id_entidade = :ID_ENTIDADE\n"
        "        UNION ALL\n"
        "        SELECT 2, f.codigo_fornecedor, f.codigo_banco, b.nome, f.codigo_agencia, f.digito_agencia,\n"
        "               f.conta_corrente, f.digito_conta_corrente, f.razao_social, f.cgc, f.id_entidade,\n"
        "               f.tipo_conta, 'J', c.id_conta_corrente_entidade\n"
        "          FROM zorva_mat.fornecedor f\n"
        "          JOIN zorva_fin.banco b ON b.codigo_banco = f.codigo_banco\n"
        "          JOIN zorva_fin.conta_corrente_entidade c ON c.id_entidade = f.id_entidade\n"
        "                                                  AND c.codigo_banco = f.codigo_banco\n"
        "                                                  AND c.ativa = 1\n"
        "         WHERE f.id_entidade = :ID_ENTIDADE\n"
        "           AND NOT EXISTS (SELECT FROM zorva_fin.conta_corrente_entidade x\n"
        "                            WHERE x.id_entidade = f.id_entidade\n"
        "                              AND x.codigo_banco = f.codigo_banco\n"
        "                              AND x.agencia IS NOT DISTINCT FROM f.codigo_agencia\n"
        "                              AND x.digito_agencia IS NOT DISTINCT FROM f.digito_agencia\n"
        "                              AND x.conta IS NOT DISTINCT FROM f.conta_corrente\n"
        "                              AND x.digito_conta IS NOT DISTINCT FROM f.digito_conta_corrente)) x");
}

QString TF_OrdemCompraContaFavorecido::SqlFavorecidoEscolhido()
{
    // Seq is computed by a window function, which a WHERE of the same SELECT cannot use, hence the
    // outer query. The number finds the same row only while the rancher's accounts are unchanged
    // between the two reads.
    return QStringLiteral("SELECT p.* FROM (") + SqlPesquisaFavorecido() + QStringLiteral(") p WHERE p.\"Seq\" = :SEQ");
}

void TF_OrdemCompraContaFavorecido::FormShow(QObject *Sender)
{
    TF_FormBase::FormShow(Sender);
    OrdenaBotoesToolBar(ToolBar1);
    Foca(DBEdit2);
    // Applied at the showing as well, because a row that already has a payee type needs its label
    // and mask before any change is made.
    AplicaMascaraTipoFavorecido();
}

void TF_OrdemCompraContaFavorecido::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{true, true, false});
}

void TF_OrdemCompraContaFavorecido::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // Drops a row still being edited, whichever way the form is closed. After "Sair" or a
    // successful save the row has already been cancelled and this does nothing. Detalhe() is
    // tested first because Contas() dereferences it.
    if (Detalhe() && EmEdicao(&Contas()))
        Contas().cancel();
    TF_FormBase::FormClose(Sender, Action);
}

void TF_OrdemCompraContaFavorecido::B_SairClick(QObject *)
{
    if (EmEdicao(&Contas()))
        Contas().cancel();
    closeForm();
}

// Sets label and mask from the payee type. With no type chosen it returns and leaves both as they
// are; J gives CNPJ, and any other value gives CPF.
void TF_OrdemCompraContaFavorecido::AplicaMascaraTipoFavorecido()
{
    const QString tipo = rdgTipoFavorecido->value();
    if (tipo.isEmpty())
        return;
    lblCnpjCpf->setText(tipo == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    Contas()
        .fieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO"))
        .setEditMask(TF_OrdemCompraAdiantamento::MascaraTipoFavorecido(tipo));
    // The mask was set on the field, not on the control, so the control is refreshed to show the
    // number under it.
    edtCnpjCpf->refresh();
}

void TF_OrdemCompraContaFavorecido::SpeedButton12Click(QObject *)
{
    Foca(DBEdit3);
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(TF_OrdemCompraAdiantamento::SqlPesquisaBanco(), 1, 2, 3, pgWordSearch, {});
    // A null answer means no bank was chosen; the row has not been put into edit yet and stays
    // untouched.
    if (escolhido.isNull())
        return;
    if (!EmEdicao(&Contas()))
        Contas().edit();
    Contas().fieldByName(QStringLiteral("CODIGO_BANCO")).setValue(escolhido);
    DBEdit3->refresh();
    // Setting the field from code is not leaving the control, so the exit rule is called directly
    // to fetch the name of the chosen bank.
    DBEdit3Exit(DBEdit3);
}

// Checks the bank code and fills DESCRICAO with the bank's name. It is also called by both lookups
// after they set CODIGO_BANCO, so the code must be in the row before the call. Outside an edit it
// does nothing, which keeps a mere walk through the field from changing the row.
void TF_OrdemCompraContaFavorecido::DBEdit3Exit(QObject *)
{
    Query &c = Contas();
    if (!EmEdicao(&c))
        return;
    const Field &banco = c.fieldByName(QStringLiteral("CODIGO_BANCO"));
    // Null, blank and 0 are one case: "  " and "0" both show the message and return, leaving the
    // former DESCRICAO in place.
    if (banco.isNull() || banco.asString().trimmed().isEmpty() || banco.asInteger() == 0) {
        ui::messageDlg(QStringLiteral("Este Banco não existe!"), ui::MsgType::Error, ui::mbOK);
        return;
    }
    c.fieldByName(QStringLiteral("DESCRICAO"))
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIN.banco"), QStringLiteral("nome"), QStringLiteral("codigo_banco"),
                             banco.value()));
}

void TF_OrdemCompraContaFavorecido::SpeedButton3Click(QObject *)
{
    if (!F_PesquisaGlobal5)
        return;
    // Runs on each way out below this point. After a full copy it comes last, when the payee type
    // is already set, so the type decides the mask; if the type is empty, the mask set from the
    // payee code further down remains.
    auto ultimo = qScopeGuard([this] { AplicaMascaraTipoFavorecido(); });
    const platform::db::Row r = TF_OrdemCompraAdiantamento::EscolheFavorecido(
        SqlPesquisaFavorecido(), SqlFavorecidoEscolhido(),
        Detalhe()->OrdemCompra().fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).value());
    // An empty row means no payee was chosen, so the account row is left alone and not even put
    // into edit.
    if (!r)
        return;
    Query &c = Contas();
    if (!EmEdicao(&c))
        c.edit();
    auto campo = [&c](const char *nome) -> Field & { return c.fieldByName(QString::fromUtf8(nome)); };
    // campo names the fields of the account row and coluna the quoted headings of the lookup
    // statement; a heading renamed in the SQL must be renamed in these calls too.
    auto coluna = [&r](const char *nome) { return r[QString::fromUtf8(nome)].value(); };
    campo("FAVORECIDO").setValue(coluna("Favorecido"));
    campo("CNPJ_CPF_FAVORECIDO").setValue(coluna("CNPJ/CPF"));
    campo("CODIGO_BANCO").setValue(coluna("Banco"));
    // For a row built from supplier data this is the id of an active account of his at the same
    // bank, whose branch or account number may differ from the data copied below.
    campo("ID_CONTA_CORRENTE_ENTIDADE").setValue(coluna("ID Conta Corrente"));
    // Called once the row is in edit and CODIGO_BANCO is set, since it returns outside an edit and
    // reads the code from the row.
    DBEdit3Exit(DBEdit3);
    campo("AGENCIA").setValue(coluna("Agência"));
    campo("DIGITO_AGENCIA").setValue(coluna("Dígito Agência"));
    campo("CONTA").setValue(coluna("Conta"));
    campo("DIGITO_CONTA").setValue(coluna("Dígito Conta"));
    campo("TIPO_CONTA").setValue(coluna("Tipo Conta"));
    campo("CNPJ_CPF_FAVORECIDO")
        .setEditMask(TF_OrdemCompraAdiantamento::MascaraCnpjCpf(true, coluna("Código Favorecido")));
    campo("TIPO_PESSOA_FAVORECIDO").setValue(coluna("Tipo Pessoa"));
}

// Collects the row into a Vinculo and lets the service store it. The form closes after success or
// when nothing is being edited; a refusal leaves it open with the row still in edit, so the user
// can correct the values and save again.
void TF_OrdemCompraContaFavorecido::B_GravaClick(QObject *)
{
    // Comes before the row is read, so the exit handling of the current field is done by the time
    // the values are collected.
    ExecutaSaidaDoCampo(this);
    Query &c = Contas();
    if (!EmEdicao(&c)) {
        closeForm();
        return;
    }
    auto campo = [&c](const char *nome) -> Field & { return c.fieldByName(QString::fromUtf8(nome)); };
    conta_favorecido_ordem::Vinculo v;
    v.id = campo("ID_ACERTO_CONTA_BANCARIA").asId();
    v.ordem = campo("ID_ORDEM_COMPRA_GADO").asId();
    v.pecuarista = Detalhe()->OrdemCompra().fieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).asId();
    v.favorecido = texto(campo("FAVORECIDO"));
    v.cnpjCpf = texto(campo("CNPJ_CPF_FAVORECIDO"));
    v.tipoPessoa = rdgTipoFavorecido->value();
    // Bank and account type travel as raw values, so a null stays distinguishable, unlike the text
    // fields, which pass through texto().
    v.banco = campo("CODIGO_BANCO").value();
    v.agencia = texto(campo("AGENCIA"));
    v.digitoAgencia = texto(campo("DIGITO_AGENCIA"));
    v.conta = texto(campo("CONTA"));
    v.digitoConta = texto(campo("DIGITO_CONTA"));
    v.tipoConta = campo("TIPO_CONTA").value();
    platform::db::Transaction t(BaseDados());
    const auto r = conta_favorecido_ordem::Grava(BaseDados(), v);
    if (const auto *recusa = std::get_if<conta_favorecido_ordem::Recusa>(&r)) {
        if (*recusa == conta_favorecido_ordem::Recusa::ContaInativa) {
            ui::messageBox(conta_favorecido_ordem::Texto(*recusa), QStringLiteral("Atenção"),
                           ui::MB_OK | ui::MB_ICONWARNING);
            // An inactive account also sends the user back to the bank code; the other refusals
            // only show their message.
            Foca(DBEdit3);
        } else {
            ui::messageDlg(conta_favorecido_ordem::Texto(*recusa), ui::MsgType::Warning, ui::mbOK);
        }
        return;
    }
    t.commit();
    // The service has already written the link, so the local row is cancelled instead of posted,
    // which keeps the dataset from writing it as well.
    c.cancel();
    closeForm();
}
