/*
 * Edits one description item of an entry invoice, a row of MainTable shown through the detail's
 * DS_ItemNota. The constructor builds the pages, binds the edits and ties exit handlers and
 * lookups to them. Leaving an edit runs its handler, which derives other fields of the same row:
 * the total, tax values, descriptions and which edits are open. A lookup writes the chosen code
 * and then runs that same handler, so typed and searched codes take one path. The tax values are
 * worked out from the stored "Valor Total", so the total has to be current before a rate edit is
 * left.
 */
#include "U_NotaEntradaDetalheItem.h"

#include "C_PesquisaGlobal2.h"
#include "ItemNotaEntradaComum.h"
#include "ItensNotaEntrada.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

using namespace platform::controls;
using platform::Decimal;
using platform::db::DatasetState;
namespace ui = platform::ui;
namespace in = itens_nota_entrada;
using namespace item_nota_entrada;

TF_NotaEntradaDetalheItem *F_NotaEntradaDetalheItem = nullptr;

TF_NotaEntradaDetalheItem::TF_NotaEntradaDetalheItem(QWidget *AOwner)
    : TCF_NotaEntradaDetalheItem(AOwner, QStringLiteral("F_NotaEntradaDetalheItem"))
{
    setCaption(QStringLiteral("Detalhe dos Itens  da Nota de Entrada"));
    // Set on construction and cleared by the destructor only while it still points here, so it
    // names the form built last.
    F_NotaEntradaDetalheItem = this;
    // Null when there is neither a parent detail nor a global one; the direct bind calls further
    // down are skipped in that case.
    platform::db::DataSource *ds = Detalhe() ? Detalhe()->DS_ItemNota : nullptr;
    using namespace platform::ui::layout;
    using construcao_detalhe::Busca;
    using construcao_detalhe::Liga;
    using construcao_detalhe::Nome;
    using construcao_detalhe::Rotulo;
    // The edit pointer is taken by reference because building the layout is what fills the member.
    // The handler and lookup tables below copy these pointers, so they must come after the
    // layouts.
    auto edit = [ds](DBEdit *&e, const char *nome, const char *campo, int largura = 90) {
        return make(e, QString::fromLatin1(nome), Liga(ds, campo), fixedWidth(largura));
    };

    Column{noMargins(), make(DBMemo1, "DBMemo1", Liga(ds, "DESCRICAO"), fixedHeight(54))}.attachTo(Panel_Produto);
    Cells{noMargins(),
          columnStretch(3, 1),
          Rotulo("Label_Classificacao", "Classificação Fiscal"),
          edit(DBEdit11, "DBEdit11", "CODIGO_CLASSIFICACAO_FISCAL", 110),
          Busca(b_classificacao_fiscal, "b_classificacao_fiscal", "Consulta Classificação Fiscal"),
          Nome(DBText13, "DBText13", ds, "DESCRICAO_CLASSIFICACAO_FISCAL")}
        .attachTo(Panel_Extra);
    Cells{margins(6, 6, 6, 6),
          columnStretch(3, 1),
          Rotulo("Label_SituacaoIcms", "Situação Tributária"),
          edit(DBEdit9, "DBEdit9", "CODIGO_SITUACAO_TRIBUTARIA", 70),
          Busca(SpeedButton2, "SpeedButton2", "Consulta Situação Tributária"),
          Nome(DBText3, "DBText3", ds, "DESCRICAO_SITUACAO_TRIBUTARIA"),
          br(),
          Rotulo("Label_AliquotaIcms", "Alíquota"),
          edit(DBEdit12, "DBEdit12", "ALIQUOTA_ICMS"),
          empty(),
          empty(),
          br(),
          Rotulo("Label_ReducaoIcms", "Redução ICMS"),
          edit(DBEdit7, "DBEdit7", "REDUCAO_ICMS"),
          empty(),
          empty(),
          br(),
          rowStretch(3, 1)}
        .attachTo(TabSheet_ICMS);
    Cells{margins(6, 6, 6, 6),
          columnStretch(3, 1),
          Rotulo("Label_SituacaoIpi", "Situação Tributária IPI"),
          edit(DBEdit10, "DBEdit10", "SITUACAO_TRIBUTARIA_IPI", 70),
          Busca(SpeedButton3, "SpeedButton3", "Consulta Situação Tributária IPI"),
          Nome(DBText4, "DBText4", ds, "DESCRICAO_SITUACAO_IPI"),
          br(),
          Rotulo("Label_AliquotaIpi", "Alíquota IPI"),
          edit(DBEdit8, "DBEdit8", "ALIQUOTA_IPI"),
          empty(),
          empty(),
          br(),
          rowStretch(2, 1)}
        .attachTo(TabSheet_IPI);
    // The list is positional, and the names at its end follow the same order as the edits.
    // DBEdit55 stands before DBEdit53 on purpose of that order: it takes the presumed credit's
    // place, 53 and 54 the rates, 56 and 57 the values. Moving one entry means moving its name
    // too.
    MontaPaginaPisCofins(
        TabSheet_PisCofins, ds,
        {DBEdit49,
         DBEdit50,
         DBEdit51,
         DBEdit52,
         DBEdit55,
         DBEdit53,
         DBEdit54,
         DBEdit56,
         DBEdit57,
         b_base_credito,
         b_tipo_credito,
         b_sit_pis_cofins,
         DBText14,
         DBText15,
         DBText16,
         {"DBEdit49", "DBEdit50", "DBEdit51", "DBEdit52", "DBEdit55", "DBEdit53", "DBEdit54", "DBEdit56", "DBEdit57"}});
    // These controls come from the base form and not from the layouts above, so they get their
    // fields here.
    if (ds) {
        DBEdit2->bind(ds, QStringLiteral("QUANTIDADE"));
        DBEdit3->bind(ds, QStringLiteral("VALOR_UNITARIO"));
        DBEdit6->bind(ds, QStringLiteral("PESO"));
        DBEdit5->bind(ds, QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
        DBText2->bind(ds, QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"));
        DBText1->bind(ds, QStringLiteral("Valor Total"));
    }
    DBMemo1->setMaxLength(480);
    for (DBEdit *e : {DBEdit7, DBEdit8, DBEdit12})
        e->setAlignment(Qt::AlignRight);
    FirstTabField = DBMemo1;
    defineTamanhoCliente(640, 430);

    // Four edits share DBEdit3Exit, which tells them apart by Sender. A new edit that needs a
    // handler on leaving gets a row here.
    const std::pair<DBEdit *, void (TF_NotaEntradaDetalheItem::*)(QObject *)> saidas[] = {
        {DBEdit3, &TF_NotaEntradaDetalheItem::DBEdit3Exit},   {DBEdit12, &TF_NotaEntradaDetalheItem::DBEdit3Exit},
        {DBEdit7, &TF_NotaEntradaDetalheItem::DBEdit3Exit},   {DBEdit4, &TF_NotaEntradaDetalheItem::DBEdit3Exit},
        {DBEdit5, &TF_NotaEntradaDetalheItem::DBEdit5Exit},   {DBEdit8, &TF_NotaEntradaDetalheItem::DBEdit8Exit},
        {DBEdit9, &TF_NotaEntradaDetalheItem::DBEdit9Exit},   {DBEdit10, &TF_NotaEntradaDetalheItem::DBEdit10Exit},
        {DBEdit11, &TF_NotaEntradaDetalheItem::DBEdit11Exit}, {DBEdit49, &TF_NotaEntradaDetalheItem::DBEdit49Exit},
        {DBEdit50, &TF_NotaEntradaDetalheItem::DBEdit50Exit}, {DBEdit51, &TF_NotaEntradaDetalheItem::DBEdit51Exit},
        {DBEdit53, &TF_NotaEntradaDetalheItem::DBEdit53Exit}, {DBEdit54, &TF_NotaEntradaDetalheItem::DBEdit54Exit}};
    // A structured binding cannot be captured by plain name in C++17, hence the h = h copy.
    for (const auto &[e, h] : saidas)
        e->onExit = [this, h = h](QObject *s) { (this->*h)(s); };
    // One row for each lookup: its button, the edit that receives the code, the function that
    // gives the SQL and the field written. The field has to be the one the edit is bound to, or
    // the refresh in Pesquisa would not show the choice.
    const struct {
        SpeedButton *botao;
        DBEdit *edit;
        QString (*sql)();
        const char *campo;
    } pesquisas[] = {{SpeedButton1, DBEdit5, &SqlPesquisaUnidade, "CODIGO_UNIDADE_MEDIDA"},
                     {SpeedButton2, DBEdit9, &SqlPesquisaSituacaoIcms, "CODIGO_SITUACAO_TRIBUTARIA"},
                     {SpeedButton3, DBEdit10, &SqlPesquisaSituacaoIpi, "SITUACAO_TRIBUTARIA_IPI"},
                     {b_classificacao_fiscal, DBEdit11, &SqlPesquisaClassificacao, "CODIGO_CLASSIFICACAO_FISCAL"},
                     {b_base_credito, DBEdit49, &SqlPesquisaBaseCredito, "CODIGO_BASE_CREDITO_PISCOFINS"},
                     {b_tipo_credito, DBEdit50, &SqlPesquisaTipoCredito, "CODIGO_TIPO_CREDITO_PISCOFINS"},
                     {b_sit_pis_cofins, DBEdit51, &SqlPesquisaSituacaoPisCofins, "SITUACAO_TRIBUTARIA_PIS"}};
    for (const auto &p : pesquisas) {
        // The row is captured by value because the table is local to the constructor and gone by
        // the time of a click. The SQL function is called at each click, not here.
        p.botao->onClick = [this, p](QObject *) { Pesquisa(p.botao, p.edit, p.sql(), p.campo); };
        AoPressionarTecla(p.edit, [b = p.botao](int &key) {
            if (key == Qt::Key_F3) {
                // The key is zeroed before the button is tested, so the caller gets 0 back for F3
                // even when the lookup is disabled.
                key = 0;
                if (b->isEnabled())
                    b->performClick();
            }
        });
    }
}

TF_NotaEntradaDetalheItem::~TF_NotaEntradaDetalheItem()
{
    // The child edits outlive this body, as Qt deletes them in the base destructor. A handler
    // fired then would run on a form whose own part is already gone, so the handlers are removed
    // first.
    for (DBEdit *e : findChildren<DBEdit *>())
        e->onExit = nullptr;
    // A newer form may have taken the global pointer, and that one must stay.
    if (F_NotaEntradaDetalheItem == this)
        F_NotaEntradaDetalheItem = nullptr;
}

TF_NotaEntradaDetalhe *TF_NotaEntradaDetalheItem::Detalhe() const
{
    // The parent is preferred, so that the item works with the detail that created it; the global
    // detail is the fallback and may be null, so the result has to be tested.
    if (auto *d = qobject_cast<TF_NotaEntradaDetalhe *>(parent()))
        return d;
    return F_NotaEntradaDetalhe;
}

platform::db::Field &TF_NotaEntradaDetalheItem::Campo(const char *nome) const
{
    // MainTable is used without a test here, so it must be set before a call.
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

void TF_NotaEntradaDetalheItem::Pesquisa(SpeedButton *b, DBEdit *e, const QString &sql, const char *campo)
{
    // A disabled button blocks the search as well, whichever way it was asked for.
    if (!b->isEnabled() || !F_PesquisaGlobal2)
        return;
    if (PodeReceberFoco(e))
        e->setFocus();
    const QVariant escolhido = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    // Null means nothing was chosen; the row must also still be in edit, or the write below would
    // fail or be lost.
    if (escolhido.isNull() || !Editando(MainTable))
        return;
    Campo(campo).setValue(escolhido);
    // the lookup of the PIS situation fills the Cofins one too
    if (e == DBEdit51)
        Campo("SITUACAO_TRIBUTARIA_COFINS").setValue(escolhido);
    // The refresh must come before the handler: DBEdit50Exit and DBEdit51Exit look at the edit's
    // text and not only at the field, and would otherwise see the old code.
    e->refresh();
    if (e->onExit)
        e->onExit(e);
}

void TF_NotaEntradaDetalheItem::FormShow(QObject *Sender)
{
    TCF_NotaEntradaDetalheItem::FormShow(Sender);
    // Only a new row gets starting values; a row opened for change keeps its own. They are written
    // after the base class has run its FormShow. The description fields are not filled here, only
    // the codes, rates, values and bases.
    if (MainTable && MainTable->state() == DatasetState::Insert) {
        Campo("CODIGO_BASE_CREDITO_PISCOFINS").setValue(2);
        Campo("CODIGO_TIPO_CREDITO_PISCOFINS").setValue(6);
        for (const char *c : {"SITUACAO_TRIBUTARIA_PIS", "SITUACAO_TRIBUTARIA_COFINS", "ALIQUOTA_PERCENTUAL_PIS",
                              "ALIQUOTA_PERCENTUAL_COFINS", "CRED_PRESUMIDO_PISCOFINS", "VALOR_PIS_NFE",
                              "VALOR_COFINS_NFE", "BASE_CALCULO_PIS", "BASE_CALCULO_COFINS"})
            Campo(c).setValue(0);
    }
    PageControl_Tributacao->setCurrentWidget(TabSheet_ICMS);
}

void TF_NotaEntradaDetalheItem::CalculaTotal()
{
    // The unit decides the factor, and only the exact text "KG" selects the weight. At a unit
    // value of 12.50, a weight of 480.5 in KG gives 6006.25, while a quantity of 3 in another unit
    // gives 37.50.
    const bool kg = Campo("CODIGO_UNIDADE_MEDIDA").asString() == QLatin1String("KG");
    // Half a cent goes away from zero: 2.345 becomes 2.35 and -2.345 becomes -2.35.
    const Decimal total = (Numero(Campo("VALOR_UNITARIO")) * Numero(Campo(kg ? "PESO" : "QUANTIDADE")))
                              .rounded(2, platform::Rounding::HalfAwayFromZero);
    Campo("Valor Total").setAsDecimal(total);
}

void TF_NotaEntradaDetalheItem::DBEdit3Exit(QObject *Sender)
{
    if (!Editando(MainTable))
        return;
    // An untouched row keeps its stored total, so merely tabbing through the edits does not change
    // it.
    if (RegistroAlterado(MainTable))
        CalculaTotal();
    // The PIS base follows the total only when the unit value is left; leaving the ICMS rate or
    // the reduction keeps a base typed by hand. This has to come after CalculaTotal to copy the
    // new total.
    if (Sender == DBEdit3)
        Campo("BASE_CALCULO_PIS").setValue(Campo("Valor Total").value());
}

void TF_NotaEntradaDetalheItem::DBEdit8Exit(QObject *)
{
    // Nothing here recalculates the total, so the IPI value is as current as "Valor Total" is at
    // this moment. The last argument is 2 here, against 8 for PIS and Cofins.
    if (Editando(MainTable) && RegistroAlterado(MainTable))
        Campo("VALOR_IPI").setAsDecimal(Percentual(Numero(Campo("Valor Total")), Numero(Campo("ALIQUOTA_IPI")), 2));
}

void TF_NotaEntradaDetalheItem::DBEdit53Exit(QObject *)
{
    // Unlike the IPI, this does not ask whether the row was altered: each exit during an edit
    // writes the value again, over one typed by hand.
    if (Editando(MainTable))
        Campo("VALOR_PIS_NFE")
            .setAsDecimal(Percentual(Numero(Campo("Valor Total")), Numero(Campo("ALIQUOTA_PERCENTUAL_PIS")), 8));
}

void TF_NotaEntradaDetalheItem::DBEdit54Exit(QObject *)
{
    // Uses the same total as the PIS value but its own rate, so the two rates can differ.
    if (Editando(MainTable))
        Campo("VALOR_COFINS_NFE")
            .setAsDecimal(Percentual(Numero(Campo("Valor Total")), Numero(Campo("ALIQUOTA_PERCENTUAL_COFINS")), 8));
}

void TF_NotaEntradaDetalheItem::DBEdit5Exit(QObject *)
{
    const QString codigo = Campo("CODIGO_UNIDADE_MEDIDA").asString();
    // An empty code leaves the previous description in place.
    if (codigo.isEmpty() || !Editando(MainTable))
        return;
    Campo("DESCRICAO_UNIDADE_MEDIDA")
        .setValue(BuscaValor(QStringLiteral("ZORVA_MAT.UNIDADE_MEDIDA"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_UNIDADE_MEDIDA"), codigo));
}

void TF_NotaEntradaDetalheItem::DBEdit11Exit(QObject *)
{
    if (!Editando(MainTable))
        return;
    const QString codigo = Campo("CODIGO_CLASSIFICACAO_FISCAL").asString();
    // Here an empty code clears the description without a query. The table's key column is
    // CODIGO_CLASSIFICACAO, a shorter name than the row's field.
    Campo("DESCRICAO_CLASSIFICACAO_FISCAL")
        .setValue(codigo.isEmpty()
                      ? QVariant()
                      : BuscaValor(QStringLiteral("ZORVA_FIS.CLASSIFICACAO_FISCAL"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("CODIGO_CLASSIFICACAO"), codigo));
}

void TF_NotaEntradaDetalheItem::DBEdit49Exit(QObject *)
{
    // There is no test for an empty code: the field's value goes to the lookup as it is, and
    // whatever comes back replaces the description.
    if (Editando(MainTable))
        Campo("DESCRICAO_BASE_CREDITO")
            .setValue(BuscaValor(QStringLiteral("ZORVA_FIS.BASE_CREDITO_PIS_COFINS"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_CREDITO"), Campo("CODIGO_BASE_CREDITO_PISCOFINS").value()));
}

void TF_NotaEntradaDetalheItem::DBEdit50Exit(QObject *)
{
    // The test looks at the edit's text, while the lookup key is read from the field. A blank edit
    // keeps the old description.
    if (Editando(MainTable) && !DBEdit50->text().trimmed().isEmpty())
        Campo("DESCRICAO_TIPO_CREDITO")
            .setValue(BuscaValor(QStringLiteral("ZORVA_FIS.TIPO_CREDITO_PIS_COFINS"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_CREDITO"), Campo("CODIGO_TIPO_CREDITO_PISCOFINS").value()));
}

void TF_NotaEntradaDetalheItem::DBEdit51Exit(QObject *)
{
    const QString codigo = DBEdit51->text().trimmed();
    if (!Editando(MainTable) || codigo.isEmpty())
        return;
    const auto s = in::SituacaoPisCofins(MainTable->database(), codigo);
    // An unknown code clears the description and counts as not being type 2, so the edits below
    // are opened.
    Campo("DESCRICAO_SITUACAO_PIS_COFINS").setValue(s ? QVariant(s->descricao) : QVariant());
    const bool tipo2 = s && s->tipoTributacao == 2;
    // Rates and values are zeroed along with the lock, so that a locked edit cannot hold an amount
    // from the earlier situation. Changing back to another type opens the edits but does not bring
    // the old amounts back.
    for (const char *c : {"ALIQUOTA_PERCENTUAL_PIS", "VALOR_PIS_NFE", "ALIQUOTA_PERCENTUAL_COFINS", "VALOR_COFINS_NFE"})
        if (tipo2)
            Campo(c).setValue(0);
    for (DBEdit *e : {DBEdit53, DBEdit56, DBEdit54, DBEdit57})
        Libera(e, !tipo2);
}

void TF_NotaEntradaDetalheItem::DBEdit9Exit(QObject *)
{
    if (!Editando(MainTable))
        return;
    const auto s = in::SituacaoIcms(MainTable->database(), Campo("CODIGO_SITUACAO_TRIBUTARIA").asString());
    Campo("DESCRICAO_SITUACAO_TRIBUTARIA").setValue(s ? QVariant(s->descricao) : QVariant());
    // An unknown situation leaves the edits as the last known one set them and does not touch the
    // rate.
    if (!s || s->descricao.isEmpty())
        return;
    const bool tributado = s->tipoTributacao == 1;
    // Only taxation type 1 opens these two edits. For other types the ICMS rate is set to 0, while
    // the reduction field is left alone.
    Libera(DBEdit12, tributado, true);
    Libera(DBEdit4, tributado, true);
    if (!tributado)
        Campo("ALIQUOTA_ICMS").setValue(0);
}

void TF_NotaEntradaDetalheItem::DBEdit10Exit(QObject *)
{
    // Being in edit is not required, since the check must also work when it is called outside an
    // exit; only the field writes below ask for it.
    if (!MainTable)
        return;
    const QString codigo = Campo("SITUACAO_TRIBUTARIA_IPI").asString().trimmed();
    const auto s = in::SituacaoIpi(MainTable->database(), codigo);
    if (Editando(MainTable) && !codigo.isEmpty())
        Campo("DESCRICAO_SITUACAO_IPI").setValue(s ? QVariant(s->descricao) : QVariant());
    // An empty code is not exempt: it is looked up like any other and refused if no described
    // situation comes back.
    if (!s || s->descricao.isEmpty()) {
        ui::messageDlg(QStringLiteral("Situação Tributária do IPI inválida!"), ui::MsgType::Error, ui::mbOK);
        if (PodeReceberFoco(DBEdit10))
            DBEdit10->setFocus();
        // The exception stops the caller's remaining steps, such as a save that runs this check
        // first. The message and the focus come before it because nothing after the throw runs.
        throw platform::Abort();
    }
    const bool tributado = s->tipoTributacao == 1;
    // The lock follows the situation even when the row is not in edit; the rate itself is zeroed
    // only in edit.
    Libera(DBEdit8, tributado);
    if (!tributado && Editando(MainTable))
        Campo("ALIQUOTA_IPI").setValue(0);
}
