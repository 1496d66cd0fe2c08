/*
 * Edits one payment line of the data set in MainTable: payment form, due date, title species,
 * percentage, amount and accounting item. The central path starts when the user leaves the payment
 * form box or picks a form in the search: DBEdit1Exit reads the form's number of days, derives the
 * due date from a base date and lets EmpenhoPadrao choose the accounting item. A typed or picked
 * accounting item goes through DBEdit2Exit, which refuses inactive or non-financial ones. FormShow
 * must run before any of this, since it connects the boxes to MainTable. The free functions at the
 * end check a record for missing fields without needing the window.
 */
#include "C_DetalheAcertoFormaPagamento.h"

#include "C_PesquisaGlobal5.h"
#include "Compra.h"
#include "U_PesquisaBase.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

using platform::controls::DBDateEdit;
using platform::controls::DBEdit;
using platform::controls::DBLookupComboBox;
using platform::controls::DBText;
using platform::controls::SpeedButton;
using platform::db::DatasetState;
using platform::db::DataSource;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

QString comTag(const QString &tag)
{
    return tag.isEmpty() ? QString() : tag + QLatin1Char(' ');
}

// Code 99: the clerk types the due date.
constexpr platform::Id kFormaVencimentoDigitado = 99;

} // namespace

// Delivers the whole species table for the combo box, which uses the sequence number as key and
// the code as visible text.
QString TCF_DetalheAcertoFormaPagamento::SqlEspecieTitulo(const QString &tag)
{
    return QStringLiteral(
               "SELECT %1sequencial_especie_titulo, codigo_especie, descricao, contabilizar, codigo_fornecedor,\n"
               "       obrigatorio_rateio_custo_pagar\n"
               "  FROM zorva_fin.especie_titulo")
        .arg(comTag(tag));
}

// One row at most is expected per form code; no row means an unknown form, which DBEdit1Exit
// treats differently from a form whose days are null.
QString TCF_DetalheAcertoFormaPagamento::SqlDiasFormaPagamento(const QString &tag)
{
    return QStringLiteral("SELECT %1dias FROM zorva_mat.forma_pagamento\n"
                          " WHERE codigo_forma_pagamento = :CODIGO_FORMA_PAGAMENTO")
        .arg(comTag(tag));
}

QString TCF_DetalheAcertoFormaPagamento::SqlPesquisaFormaPagamento(const QString &tag)
{
    return QStringLiteral("SELECT %1codigo_forma_pagamento AS \"Código\", descricao AS \"Descrição\"\n"
                          "  FROM zorva_mat.forma_pagamento")
        .arg(comTag(tag));
}

// The inner SELECT is wrapped because SQL does not let a WHERE clause use an alias of its own
// SELECT list, and the condition for the unified chart of accounts is written against "Código".
// The tag is filled in before that condition is appended, so a percent sign in the condition is
// not taken for a placeholder. With unificado set, the caller must also bind :CODIGO_EMPRESA.
QString TCF_DetalheAcertoFormaPagamento::SqlPesquisaEmpenho(const QString &tag, bool unificado)
{
    QString sql = QStringLiteral("SELECT e.*\n"
                                 "  FROM (SELECT %1codigo_empenho AS \"Código\", descricao AS \"Descrição\"\n"
                                 "          FROM zorva_ger.empenho\n"
                                 "         WHERE codigo_grupo_empenho = :GRUPO_EMPENHO\n"
                                 "           AND ativo = 1\n"
                                 "           AND tipo_empenho_financeiro = 1) e")
                      .arg(comTag(tag));
    if (unificado)
        sql += QStringLiteral("\n WHERE ") + conta_contabil::Condicao(QStringLiteral("e.\"Código\""));
    return sql;
}

// Reads both flags without filtering on them, so that DBEdit2Exit can tell the user which one is
// the reason for a refusal.
QString TCF_DetalheAcertoFormaPagamento::SqlSituacaoEmpenho(const QString &tag)
{
    return QStringLiteral("SELECT %1ativo, tipo_empenho_financeiro FROM zorva_ger.empenho\n"
                          " WHERE codigo_empenho = :CODIGO_EMPENHO")
        .arg(comTag(tag));
}

TCF_DetalheAcertoFormaPagamento::TCF_DetalheAcertoFormaPagamento(QWidget *AOwner, const QString &name)
    : TF_DetailGrid5(AOwner, name)
{
    // This source has no data set yet. FormShow attaches the current one, so the boxes bound to it
    // below show nothing before that.
    DS_FormaPagamento = new DataSource(this);
    DS_FormaPagamento->setObjectName(QStringLiteral("DS_FormaPagamento"));
    Q_EspecieTitulo = new Query(this);
    Q_EspecieTitulo->setObjectName(QStringLiteral("Q_EspecieTitulo"));
    Q_EspecieTitulo->setSql(SqlEspecieTitulo());
    DS_EspecieTitulo = new DataSource(this);
    DS_EspecieTitulo->setObjectName(QStringLiteral("DS_EspecieTitulo"));
    DS_EspecieTitulo->setDataSet(Q_EspecieTitulo);

    using namespace platform::ui::layout;
    const QColor navy(0, 0, 128);
    auto rotulo = [](QLabel *&membro, const char *nome, const char *texto) {
        return make(membro, QString::fromLatin1(nome), text(QString::fromUtf8(texto)));
    };
    // The combo box is the one input that gets no bind here; FormShow sets its key by hand for as
    // long as it stays unbound.
    Column{
        margins(12, 12, 12, 12), spacing(6),
        Cells{
            noMargins(),
            spacing(6),
            columnStretch(3, 1),
            rotulo(Label1, "Label1", "Forma Pagamento"),
            make(DBEdit1, "DBEdit1", bind(DS_FormaPagamento, QStringLiteral("CODIGO_FORMA_PAGAMENTO")), fixedWidth(70)),
            make(SpeedButton12, "SpeedButton12", text(QStringLiteral("...")),
                 tooltip(QStringLiteral("Pesquisa Forma Pagamento"))),
            make(DBText1, "DBText1", bind(DS_FormaPagamento, QStringLiteral("Forma Pagamento")), bold(),
                 textColor(navy), minWidth(220)),
            br(),
            rotulo(Label2, "Label2", "Vencimento"),
            span(1, 2,
                 make(DBDateEdit1, "DBDateEdit1", bind(DS_FormaPagamento, QStringLiteral("DATA")), fixedWidth(100))),
            empty(),
            br(),
            rotulo(Label3, "Label3", "Espécie Título"),
            span(1, 2, make(DBLookupComboBox1, "DBLookupComboBox1", fixedWidth(100))),
            empty(),
            br(),
            rotulo(Label4, "Label4", "Porcentagem"),
            make(DBEdit3, "DBEdit3", bind(DS_FormaPagamento, QStringLiteral("PERCENTAGEM")), fixedWidth(70)),
            rotulo(Label5, "Label5", "%"),
            empty(),
            br(),
            rotulo(Label6, "Label6", "Valor"),
            span(1, 2, make(DBEdit4, "DBEdit4", bind(DS_FormaPagamento, QStringLiteral("VALOR")), fixedWidth(100))),
            empty(),
            br(),
            rotulo(Label7, "Label7", "Empenho"),
            make(DBEdit2, "DBEdit2", bind(DS_FormaPagamento, QStringLiteral("CODIGO_EMPENHO")), fixedWidth(70)),
            make(SpeedButton1, "SpeedButton1", text(QStringLiteral("...")),
                 tooltip(QStringLiteral("Pesquisa Forma Pagamento"))),
            make(DBText2, "DBText2", bind(DS_FormaPagamento, QStringLiteral("Empenho")), bold(), textColor(navy),
                 minWidth(220))},
        stretch()}
        .attachTo(ClientArea);
    DBLookupComboBox1->setListSource(DS_EspecieTitulo);
    // The key is what identifies the species in the payment line, while the user sees the shorter
    // code from setListField.
    DBLookupComboBox1->setKeyField(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"));
    DBLookupComboBox1->setListField(QStringLiteral("CODIGO_ESPECIE"));
    DBDateEdit1->setFocusPolicy(Qt::StrongFocus);
    // The tab order follows the rows on screen from the form code down to the accounting item.
    setTabOrder(DBEdit1, DBDateEdit1);
    setTabOrder(DBDateEdit1, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, DBEdit2);
    // Without focus of their own the search buttons stay out of the tab order, and clicking one
    // does not take the focus from a code box. Otherwise the exit check of that box would run on a
    // half-typed code before the search opens.
    SpeedButton12->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    FirstTabField = DBEdit1;
    defineTamanhoCliente(470, 250);

    SpeedButton12->onClick = [this](QObject *s) { SpeedButton12Click(s); };
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    DBEdit1->onExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit2->onExit = [this](QObject *s) { DBEdit2Exit(s); };
    DBEdit3->onEnter = [this](QObject *s) { DBEdit3Enter(s); };
    DBEdit3->onExit = [this](QObject *s) { DBEdit3Exit(s); };
    DBEdit4->onEnter = [this](QObject *s) { DBEdit4Enter(s); };
    DBEdit4->onExit = [this](QObject *s) { DBEdit4Exit(s); };
    // The key is passed by reference so the handler can change it, which is how F3 is consumed.
    AoPressionarTecla(DBEdit1, [this](int &key) { DBEdit1KeyDown(DBEdit1, key); });
    AoPressionarTecla(DBEdit2, [this](int &key) { DBEdit2KeyDown(DBEdit2, key); });
}

// The boxes are child widgets and outlive this class's part of the object for a moment. Losing the
// focus during that time would call an exit handler through a "this" that is already destroyed, so
// the callbacks are emptied first.
TCF_DetalheAcertoFormaPagamento::~TCF_DetalheAcertoFormaPagamento()
{
    for (platform::controls::DataControl *c :
         std::initializer_list<platform::controls::DataControl *>{DBEdit1, DBEdit2, DBEdit3, DBEdit4}) {
        c->onEnter = nullptr;
        c->onExit = nullptr;
    }
}

// Looks the field up in MainTable at each call and keeps no reference, so it follows whatever data
// set the window was given for the current showing.
platform::db::Field &TCF_DetalheAcertoFormaPagamento::campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromUtf8(nome));
}

// Read-only and enabled are switched together, so the box is either fully usable or both locked
// and greyed. This only affects typing: GravaVencimento writes to the field and works in both
// states.
void TCF_DetalheAcertoFormaPagamento::HabilitaVencimento(bool habilita)
{
    DBDateEdit1->setReadOnly(!habilita);
    DBDateEdit1->setEnabled(habilita);
}

// DATA can be a text field or a real date, depending on the data set in use, and this method hides
// the difference. 5 March 2024 becomes "05/03/2024" in a text field and a date-time value
// otherwise. An invalid date clears the field instead of storing an empty text.
void TCF_DetalheAcertoFormaPagamento::GravaVencimento(const QDate &vencimento)
{
    platform::db::Field &data = campo("DATA");
    const bool texto = data.dataType() == platform::db::FieldType::String;
    if (!vencimento.isValid())
        data.clear();
    else if (texto)
        data.setAsString(vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    else
        data.setAsDateTime(platform::makeDateTime(vencimento));
}

// Only the date part is kept, so that adding days works on whole days whatever the time is. If the
// result is invalid, DBEdit1Exit leaves the stored due date alone.
QDate TCF_DetalheAcertoFormaPagamento::BaseVencimento()
{
    return DataHoraServidor().date();
}

void TCF_DetalheAcertoFormaPagamento::FormShow(QObject *Sender)
{
    // 1. The boxes follow the data set the host handed over for this showing.
    DS_FormaPagamento->setDataSet(MainTable);
    // The base class runs with the boxes already attached to the line, so whatever it does with
    // them meets current data.
    TF_DetailGrid5::FormShow(Sender);
    // 2. The species list, on the line's species.
    Q_EspecieTitulo->close();
    // The statement is rebuilt with the current Programa, since the constructor set it without a
    // tag. The query is closed before its text changes, and the combo box reloads its list only
    // once the new rows are there.
    Q_EspecieTitulo->setSql(SqlEspecieTitulo(Programa));
    Q_EspecieTitulo->open();
    DBLookupComboBox1->reloadList();
    const QVariant especie = campo("SEQUENCIAL_ESPECIE_TITULO").value();
    // A bound combo box follows its field by itself. An unbound one is set here, and the list
    // query is moved to the same species so both agree; a null species needs no search.
    if (!DBLookupComboBox1->isBound()) {
        DBLookupComboBox1->setKeyValue(especie);
        if (!especie.isNull())
            Q_EspecieTitulo->locate(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), especie);
    }
    // 3. An existing line keeps the due date of its payment form; code 99 lets the clerk type it.
    if (MainTable->state() == DatasetState::Edit)
        HabilitaVencimento(campo("CODIGO_FORMA_PAGAMENTO").asId() == kFormaVencimentoDigitado);
    // 5. The unified chart of accounts.
    plano_contas_unificado = conta_contabil::PlanoContasUnificado(BaseDados());
    // The flag is kept because SpeedButton1Click uses it again to choose the search. Any value
    // other than 1 counts as not unified.
    Label7->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
}

// Applies the consequences of a payment form. With a base date of 10/01/2024 and a form of 30
// days, the counted date is 09/02/2024, which AjustaVencimento may still move before it is stored.
// A null or zero code ends the method at once. The comparison with the old value is made on text,
// so a difference in variant type alone does not count as a change.
void TCF_DetalheAcertoFormaPagamento::DBEdit1Exit(QObject *)
{
    const platform::db::Field &codigo = campo("CODIGO_FORMA_PAGAMENTO");
    if (codigo.isNull() || codigo.asId() == 0)
        return;
    // Leaving the box of a stored line whose payment form was not changed changes nothing: its
    // due date and accounting item stay as they were stored.
    if (MainTable->state() == DatasetState::Edit &&
        platform::db::variantToText(codigo.value()) == platform::db::variantToText(codigo.oldValue()))
        return;
    const QVariant forma = codigo.value();
    // The description is a field of the line itself, so it has to be refreshed by hand whenever
    // the code changes.
    campo("Forma Pagamento")
        .setValue(BuscaValor(QStringLiteral("ZORVA_MAT.FORMA_PAGAMENTO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_FORMA_PAGAMENTO"), forma));
    Query q(nullptr);
    q.setSql(SqlDiasFormaPagamento(Programa));
    q.paramByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(forma);
    q.open();
    const bool existe = !q.isEmpty();
    // A known form with null days counts as zero days in the conversion below, so the due date
    // starts from the base date itself.
    const QVariant dias = existe ? q.fieldByName(QStringLiteral("DIAS")).value() : QVariant();
    if (codigo.asId() != kFormaVencimentoDigitado) {
        // The due date counts the form's days from the member's base date (an unknown form
        // changes nothing).
        if (existe) {
            // The date is computed only for a form that was found; for code 99 the field is left
            // as it is and the box is opened for typing.
            const QDate base = BaseVencimento();
            if (base.isValid())
                GravaVencimento(AjustaVencimento(base.addDays(qint64(dias.toLongLong()))));
            // The due date box is next in the tab order and has just been disabled, so the focus
            // is sent on to the species box.
            HabilitaVencimento(false);
            DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
        }
    } else {
        HabilitaVencimento(true);
    }
    // Runs after both branches, so a form with a typed due date also gets its accounting item.
    EmpenhoPadrao(dias);
}

// Picks the accounting item in a fixed order: a transfer purchase uses its own item whatever the
// days are, then the number of days decides. The limit is strict: 10 days still gives
// EMPENHO_A_VISTA, 11 gives EMPENHO_A_PRAZO, and null days count as A_VISTA. The previous item of
// the line is replaced.
void TCF_DetalheAcertoFormaPagamento::EmpenhoPadrao(const QVariant &dias)
{
    QVariant empenho;
    if (Contexto.compraTransferencia != 0)
        empenho = Contexto.empenhoTransferencia;
    else if (!dias.isNull() && dias.toLongLong() > 10)
        empenho = LeConfiguracao(QStringLiteral("EMPENHO_A_PRAZO"));
    else
        empenho = LeConfiguracao(QStringLiteral("EMPENHO_A_VISTA"));
    campo("CODIGO_EMPENHO").setValue(empenho);
    // Written together with the code, so the text beside the box does not keep showing the old
    // item.
    campo("Empenho").setValue(BuscaValor(QStringLiteral("ZORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                         QStringLiteral("CODIGO_EMPENHO"), empenho));
}

// A null or empty result means nothing was chosen and leaves the line untouched.
void TCF_DetalheAcertoFormaPagamento::SpeedButton12Click(QObject *)
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaFormaPagamento(Programa), 1, 2, 1, pgSingle);
    if (v.isNull() || v.toString().isEmpty())
        return;
    // A data set that is only being browsed does not take field values, so it is put into edit
    // mode first; one already in edit or insert is left as it is.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("CODIGO_FORMA_PAGAMENTO").setValue(v);
    // Setting the field in code does not count as leaving the box, so the exit logic is called
    // directly to derive due date and accounting item.
    DBEdit1Exit(DBEdit1);
}

// The same flag decides the SQL text and the parameters, held in one local so they cannot
// disagree: CODIGO_EMPRESA is bound only if the condition that uses it was added.
void TCF_DetalheAcertoFormaPagamento::SpeedButton1Click(QObject *)
{
    DBEdit2->setFocus(Qt::OtherFocusReason);
    const QVariant grupo = LeConfiguracao(QStringLiteral("GRUPO_EMPENHO"));
    const platform::Id empresa = Contexto.codigoEmpresa;
    const bool unificado = plano_contas_unificado == 1;
    const QVariant v =
        F_PesquisaGlobal5->Open(SqlPesquisaEmpenho(Programa, unificado), 1, 2, 1, pgSingle, {}, [&](Query &q) {
            q.paramByName(QStringLiteral("GRUPO_EMPENHO")).setValue(grupo);
            if (unificado)
                q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(empresa);
        });
    if (v.isNull() || v.toString().isEmpty())
        return;
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
    campo("CODIGO_EMPENHO").setValue(v);
    // A picked item passes the same checks as a typed one.
    DBEdit2Exit(DBEdit2);
}

// Refreshes the description first and then checks the item. A blank code, or one for which no row
// is found, ends here without a message.
void TCF_DetalheAcertoFormaPagamento::DBEdit2Exit(QObject *)
{
    const platform::db::Field &empenho = campo("CODIGO_EMPENHO");
    if (!empenho.isNull() && empenho.asId() != 0)
        campo("Empenho").setValue(BuscaValor(QStringLiteral("ZORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("CODIGO_EMPENHO"), empenho.value()));
    if (empenho.isBlank())
        return;
    Query q(nullptr);
    q.setSql(SqlSituacaoEmpenho(Programa));
    q.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(empenho.value());
    q.open();
    if (q.isEmpty())
        return;
    // Shows the reason, puts the cursor back in the box and throws, so it does not return: after
    // the first refusal the second check is not reached, and a caller such as SpeedButton1Click is
    // stopped as well.
    const auto recusa = [this](const char *mensagem) {
        ui::messageDlg(QString::fromUtf8(mensagem), ui::MsgType::Warning, ui::mbOK);
        DBEdit2->setFocus(Qt::OtherFocusReason);
        throw platform::Abort();
    };
    if (q.fieldByName(QStringLiteral("ATIVO")).asInteger() == 0)
        recusa("Empenho Desativado!!");
    if (q.fieldByName(QStringLiteral("TIPO_EMPENHO_FINANCEIRO")).asInteger() == 0)
        recusa("Empenho não ativado para Financeiro!!");
}

// Percentage and amount are independent at this level: entering or leaving one box does not
// recalculate the other.
void TCF_DetalheAcertoFormaPagamento::DBEdit3Enter(QObject *) {}
void TCF_DetalheAcertoFormaPagamento::DBEdit3Exit(QObject *) {}
void TCF_DetalheAcertoFormaPagamento::DBEdit4Enter(QObject *) {}
void TCF_DetalheAcertoFormaPagamento::DBEdit4Exit(QObject *) {}

// F3 in a code box clicks its lookup button (every member alike).
void TCF_DetalheAcertoFormaPagamento::DBEdit1KeyDown(QObject *, int &Key)
{
    if (Key == Qt::Key_F3) {
        // Zeroing the key marks it as used up before the search opens.
        Key = 0;
        SpeedButton12->performClick();
    }
}

void TCF_DetalheAcertoFormaPagamento::DBEdit2KeyDown(QObject *, int &Key)
{
    if (Key == Qt::Key_F3) {
        Key = 0;
        // Goes through the button rather than its handler, so F3 and a mouse click take the same
        // route.
        SpeedButton1->performClick();
    }
}

// Copies the four values that decide completeness into a plain structure, so the rule in
// CampoNecessario works on any data set that has these fields, with no window involved.
linha_pagamento::Linha LinhaDoRegistro(const platform::db::Dataset &registro)
{
    const auto f = [&](const char *nome) -> const platform::db::Field & {
        return registro.fieldByName(QString::fromLatin1(nome));
    };
    // A null amount becomes an empty optional and stays distinct from a typed zero: null gives no
    // value, 0.00 gives a value of 0.00.
    const auto moeda = [&](const char *nome) {
        return f(nome).isNull() ? std::optional<platform::Currency>() : std::optional(f(nome).asCurrency());
    };
    linha_pagamento::Linha l;
    l.formaPagamento = f("CODIGO_FORMA_PAGAMENTO").value();
    l.empenho = f("CODIGO_EMPENHO").value();
    l.porcentagem = moeda("PERCENTAGEM");
    l.valor = moeda("VALOR");
    return l;
}

// Falta::Empenho with the unified chart gives "Atenção, Conta Contábil é um campo necessário", the
// same wording as the label in the window. Nada gives an empty string. The switch has no default,
// so a compiler can warn when a new case is added to Falta.
QString TextoCampoNecessario(linha_pagamento::Falta falta, bool planoContasUnificado)
{
    using linha_pagamento::Falta;
    QString campo;
    switch (falta) {
    case Falta::Nada: return {};
    case Falta::FormaPagamento: campo = QStringLiteral("Forma Pagamento"); break;
    case Falta::PorcentagemOuValor: campo = QStringLiteral("Porcentagem ou Valor"); break;
    case Falta::Empenho:
        campo = planoContasUnificado ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho");
        break;
    }
    return QStringLiteral("Atenção, %1 é um campo necessário").arg(campo);
}

// Returns normally for a complete line and throws after the warning for an incomplete one, so a
// caller has to run it before storing the record. One missing field is reported at a time.
void RecusaLinhaIncompleta(const platform::db::Dataset &registro, bool planoContasUnificado)
{
    const linha_pagamento::Falta falta = linha_pagamento::CampoNecessario(LinhaDoRegistro(registro));
    if (falta == linha_pagamento::Falta::Nada)
        return;
    platform::ui::messageDlg(TextoCampoNecessario(falta, planoContasUnificado), platform::ui::MsgType::Warning,
                             platform::ui::mbOK);
    throw platform::Abort();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT(
    {"SqlPesquisaEmpenho", [] { return TCF_DetalheAcertoFormaPagamento::SqlPesquisaEmpenho(QString(), false); }},
    {"SqlPesquisaEmpenho unified", [] { return TCF_DetalheAcertoFormaPagamento::SqlPesquisaEmpenho(QString(), true); }},
    {"SqlEspecieTitulo", [] { return TCF_DetalheAcertoFormaPagamento::SqlEspecieTitulo(); }},
    {"SqlDiasFormaPagamento", [] { return TCF_DetalheAcertoFormaPagamento::SqlDiasFormaPagamento(); }},
    {"SqlPesquisaFormaPagamento", [] { return TCF_DetalheAcertoFormaPagamento::SqlPesquisaFormaPagamento(); }},
    {"SqlSituacaoEmpenho", [] { return TCF_DetalheAcertoFormaPagamento::SqlSituacaoEmpenho(); }});
