/*
 * Edits one cattle species item of an entry invoice, a row of MainTable shown through the detail's
 * DS_ItemEspecieNota. Choosing a species fills its description and unit; quantity and unit value
 * give the total, and the PIS and Cofins values are worked out from that total. Each step runs as
 * an edit is left, and a lookup writes its code and then calls the same handler. FormShow decides
 * whether species, quantity and unit value may be changed at all. The IPI rule is kept in
 * RegraIpi, which serves both FormShow and the IPI edit.
 */
#include "U_NotaEntradaDetalheItemGado.h"

#include "C_PesquisaGlobal5.h"
#include "ItemNotaEntradaComum.h"
#include "ItensNotaEntrada.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "db/Database.h"
#include "ui/LayoutBuilder.h"

#include <QTabWidget>

using namespace platform::controls;
using platform::db::DatasetState;
namespace in = itens_nota_entrada;
using namespace item_nota_entrada;

TF_NotaEntradaDetalheItemEspecie *F_NotaEntradaDetalheItemEspecie = nullptr;

TF_NotaEntradaDetalheItemEspecie::TF_NotaEntradaDetalheItemEspecie(QWidget *AOwner)
    : TCF_NotaEntradaDetalheItem(AOwner, QStringLiteral("F_NotaEntradaDetalheItemEspecie"))
{
    setCaption(QStringLiteral("Detalhes dos Itens da Nota de Entrada"));
    F_NotaEntradaDetalheItemEspecie = this;
    // Stays null without a detail to take it from, which is why the bind calls below are guarded.
    platform::db::DataSource *ds = Detalhe() ? Detalhe()->DS_ItemEspecieNota : nullptr;
    using namespace platform::ui::layout;
    using construcao_detalhe::Busca;
    using construcao_detalhe::Liga;
    using construcao_detalhe::Nome;
    using construcao_detalhe::Rotulo;
    // Takes the member pointer by reference so that building the layout fills it; the tables
    // further down rely on that.
    auto edit = [ds](DBEdit *&e, const char *nome, const char *campo, int largura = 90) {
        return make(e, QString::fromLatin1(nome), Liga(ds, campo), fixedWidth(largura));
    };

    // Label1 and DBEdit1 belong to the base form; here they serve for the species id.
    Label1->setText(QStringLiteral("Espécie Gado"));
    DBEdit1->show();
    // the species edit stands in the product's place
    Row{noMargins(), Busca(SpeedButton2, "SpeedButton2", "Consulta Espécie Gado"),
        Nome(DBText_Especie, "DBText_Especie", ds, "DESCRICAO")}
        .attachTo(Panel_Produto);
    Cells{margins(6, 6, 6, 6),
          columnStretch(3, 1),
          Rotulo("Label_SituacaoIcms", "Situação Tributária"),
          edit(DBEdit9, "DBEdit9", "CODIGO_SITUACAO_TRIBUTARIA", 70),
          Busca(SpeedButton3, "SpeedButton3", "Consulta Situação Tributária"),
          Nome(DBText3, "DBText3", ds, "DESCRICAO_SITUACAO_TRIBUTARIA"),
          br(),
          Rotulo("Label_AliquotaIcms", "Alíquota"),
          edit(dbeAliquota, "dbeAliquota", "ALIQUOTA_ICMS"),
          empty(),
          empty(),
          br(),
          Rotulo("Label_ReducaoIcms", "Redução ICMS"),
          edit(dbeReducao, "dbeReducao", "REDUCAO_BASE_ICMS"),
          empty(),
          empty(),
          br(),
          rowStretch(3, 1)}
        .attachTo(TabSheet_ICMS);
    Cells{margins(6, 6, 6, 6),
          columnStretch(2, 1),
          Rotulo("Label_SituacaoIpi", "Situação Tributária IPI"),
          edit(dbeSituacaoIPI, "dbeSituacaoIPI", "SITUACAO_TRIBUTARIA_IPI", 70),
          Nome(DBText4, "DBText4", ds, "DESCRICAO_SITUACAO_IPI"),
          br(),
          Rotulo("Label_AliquotaIpi", "Alíquota IPI"),
          edit(dbeAliquotaIPI, "dbeAliquotaIPI", "ALIQUOTA_IPI_NFE"),
          empty(),
          br(),
          rowStretch(2, 1)}
        .attachTo(TabSheet_IPI);
    // Edits, buttons, texts and names are matched by position. The names at the end must keep the
    // order of the nine edits: codes, base, presumed credit, the two rates, then the two values.
    MontaPaginaPisCofins(TabSheet_PisCofins, ds,
                         {dbeBaseCredito,
                          dbeTipoCredito,
                          dbeSituacaoPis,
                          dbeBasePis,
                          dbeCreditoPresumido,
                          dbeAliquotaPis,
                          dbeAliquotaCofins,
                          dbeValorPis,
                          dbeValorCofins,
                          b_base_credito,
                          b_tipo_credito,
                          b_sit_pis_cofins,
                          DBText14,
                          DBText15,
                          DBText16,
                          {"dbeBaseCredito", "dbeTipoCredito", "dbeSituacaoPis", "dbeBasePis", "dbeCreditoPresumido",
                           "dbeAliquotaPis", "dbeAliquotaCofins", "dbeValorPis", "dbeValorCofins"}});
    // The base form's controls are bound here to this row's own field names, such as VALOR_TOTAL
    // and DESC_UNIDADE_MEDIDA.
    if (ds) {
        DBEdit1->bind(ds, QStringLiteral("ID_ESPECIE_GADO"));
        DBEdit2->bind(ds, QStringLiteral("QUANTIDADE"));
        DBEdit3->bind(ds, QStringLiteral("VALOR_UNITARIO"));
        DBEdit5->bind(ds, QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
        DBText2->bind(ds, QStringLiteral("DESC_UNIDADE_MEDIDA"));
        DBText1->bind(ds, QStringLiteral("VALOR_TOTAL"));
    }
    // the unit and the weight are the species' own
    for (DBEdit *e : {DBEdit5, DBEdit6}) {
        e->setReadOnly(true);
        Libera(e, false);
    }
    // The unit cannot be chosen here, so its lookup button is off, and it has no row in the lookup
    // table below.
    SpeedButton1->setEnabled(false);
    // the IPI codes come with the species item
    for (DBEdit *e : {dbeSituacaoIPI, dbeAliquotaIPI})
        e->setReadOnly(true);
    for (DBEdit *e : {dbeAliquota, dbeReducao})
        e->setAlignment(Qt::AlignRight);
    FirstTabField = DBEdit1;
    defineTamanhoCliente(640, 400);

    // Quantity and unit value share DBEdit2Exit because either one changes the total. DBEdit5
    // needs no entry: the unit is written by DBEdit1Exit, not typed.
    const std::pair<DBEdit *, void (TF_NotaEntradaDetalheItemEspecie::*)(QObject *)> saidas[] = {
        {DBEdit1, &TF_NotaEntradaDetalheItemEspecie::DBEdit1Exit},
        {DBEdit2, &TF_NotaEntradaDetalheItemEspecie::DBEdit2Exit},
        {DBEdit3, &TF_NotaEntradaDetalheItemEspecie::DBEdit2Exit},
        {DBEdit9, &TF_NotaEntradaDetalheItemEspecie::DBEdit9Exit},
        {dbeSituacaoIPI, &TF_NotaEntradaDetalheItemEspecie::dbeSituacaoIPIExit},
        {dbeBaseCredito, &TF_NotaEntradaDetalheItemEspecie::dbeBaseCreditoExit},
        {dbeTipoCredito, &TF_NotaEntradaDetalheItemEspecie::dbeTipoCreditoExit},
        {dbeSituacaoPis, &TF_NotaEntradaDetalheItemEspecie::dbeSituacaoPisExit},
        {dbeAliquotaPis, &TF_NotaEntradaDetalheItemEspecie::dbeAliquotaPisExit},
        {dbeAliquotaCofins, &TF_NotaEntradaDetalheItemEspecie::dbeAliquotaCofinsExit}};
    for (const auto &[e, h] : saidas)
        e->onExit = [this, h = h](QObject *s) { (this->*h)(s); };
    // Besides button, edit, SQL and field, each row carries padrao, handed on as the third
    // argument of the search: 1 for the species and 2 for the others.
    const struct {
        SpeedButton *botao;
        DBEdit *edit;
        QString (*sql)();
        const char *campo;
        int padrao;
    } pesquisas[] = {{SpeedButton2, DBEdit1, &SqlPesquisaEspecie, "ID_ESPECIE_GADO", 1},
                     {SpeedButton3, DBEdit9, &SqlPesquisaSituacaoIcms, "CODIGO_SITUACAO_TRIBUTARIA", 2},
                     {b_base_credito, dbeBaseCredito, &SqlPesquisaBaseCredito, "CODIGO_BASE_CREDITO_PISCOFINS", 2},
                     {b_tipo_credito, dbeTipoCredito, &SqlPesquisaTipoCredito, "CODIGO_TIPO_CREDITO_PISCOFINS", 2},
                     {b_sit_pis_cofins, dbeSituacaoPis, &SqlPesquisaSituacaoPisCofins, "SITUACAO_TRIBUTARIA_PIS", 2}};
    for (const auto &p : pesquisas) {
        // Copies the row into the handler, because the table ends with the constructor while the
        // button lives on.
        p.botao->onClick = [this, p](QObject *) { Pesquisa(p.botao, p.edit, p.sql(), p.campo, p.padrao); };
        AoPressionarTecla(p.edit, [b = p.botao](int &key) {
            if (key == Qt::Key_F3) {
                // F3 is taken out of the key in either case, but it opens the search only while
                // the button is enabled.
                key = 0;
                if (b->isEnabled())
                    b->performClick();
            }
        });
    }
}

TF_NotaEntradaDetalheItemEspecie::~TF_NotaEntradaDetalheItemEspecie()
{
    // Removes the handlers while the form is still whole; the edits are deleted later, by the base
    // destructor, and must not call back into it.
    for (DBEdit *e : findChildren<DBEdit *>())
        e->onExit = nullptr;
    // Leaves the pointer alone if another form has replaced this one.
    if (F_NotaEntradaDetalheItemEspecie == this)
        F_NotaEntradaDetalheItemEspecie = nullptr;
}

TF_NotaEntradaDetalhe *TF_NotaEntradaDetalheItemEspecie::Detalhe() const
{
    // Looks at the parent before the global detail; FormShow tests the result because both may be
    // missing.
    if (auto *d = qobject_cast<TF_NotaEntradaDetalhe *>(parent()))
        return d;
    return F_NotaEntradaDetalhe;
}

platform::db::Field &TF_NotaEntradaDetalheItemEspecie::Campo(const char *nome) const
{
    // Needs MainTable to be set; the handlers test it, directly or through Editando, before they
    // come here.
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

void TF_NotaEntradaDetalheItemEspecie::Pesquisa(SpeedButton *b, DBEdit *e, const QString &sql, const char *campo,
                                                int padrao)
{
    // This test matters for the species: FormShow disables its button to lock the row, and the
    // search must then not open.
    if (!b->isEnabled() || !F_PesquisaGlobal5)
        return;
    if (PodeReceberFoco(e))
        e->setFocus();
    // The species is searched with pgSingle, the tax codes with pgWordSearch.
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, padrao, 1, e == DBEdit1 ? pgSingle : pgWordSearch);
    // A cancelled search, or a row no longer in edit, leaves the fields as they were.
    if (escolhido.isNull() || !Editando(MainTable))
        return;
    Campo(campo).setValue(escolhido);
    // The page has one edit for the situation, so a choice made there sets the Cofins code
    // together with the PIS one.
    if (e == dbeSituacaoPis)
        Campo("SITUACAO_TRIBUTARIA_COFINS").setValue(escolhido);
    // The edit has to show the new code before its handler runs, since DBEdit9Exit,
    // dbeTipoCreditoExit and dbeSituacaoPisExit return early on a blank text.
    e->refresh();
    if (e->onExit)
        e->onExit(e);
}

void TF_NotaEntradaDetalheItemEspecie::FormShow(QObject *Sender)
{
    TCF_NotaEntradaDetalheItem::FormShow(Sender);
    TF_NotaEntradaDetalhe *d = Detalhe();
    // All the conditions must hold: with utiliza_nfe at 1 a row in Edit is locked, while a new row
    // in Insert stays open. With another value of utiliza_nfe both are open.
    const bool trava = d && d->utiliza_nfe == 1 && MainTable && MainTable->state() == DatasetState::Edit;
    for (DBEdit *e : {DBEdit1, DBEdit2, DBEdit3}) {
        e->setReadOnly(trava);
        // Libera gets true in both cases: the lock is made by read-only and a grey background,
        // which are set again on each show so that no earlier state remains.
        Libera(e, true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, trava ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
        e->setPalette(p);
    }
    // The search writes straight to the field, so a read-only edit would not stop it; the button
    // has to be disabled too. F3 follows the button.
    SpeedButton2->setEnabled(!trava);
    // Applies the IPI rule to a code the row already has, without waiting for the edit to be left.
    if (MainTable && !Campo("SITUACAO_TRIBUTARIA_IPI").asString().trimmed().isEmpty())
        RegraIpi();
    PageControl_Tributacao->setCurrentWidget(TabSheet_ICMS);
}

void TF_NotaEntradaDetalheItemEspecie::DBEdit1Exit(QObject *)
{
    // A null id returns at once and keeps the description and unit already there.
    if (!Editando(MainTable) || Campo("ID_ESPECIE_GADO").isNull())
        return;
    const auto e = in::LeEspecie(MainTable->database(), Campo("ID_ESPECIE_GADO").asLargeInt());
    // A species that is not found clears the description and both unit fields, so nothing of the
    // previous species stays behind. An empty unit is stored as null, not as an empty text.
    Campo("DESCRICAO").setValue(e ? QVariant(e->descricao) : QVariant());
    Campo("CODIGO_UNIDADE_MEDIDA").setValue(e && !e->unidade.isEmpty() ? QVariant(e->unidade) : QVariant());
    Campo("DESC_UNIDADE_MEDIDA")
        .setValue(e && !e->descricaoUnidade.isEmpty() ? QVariant(e->descricaoUnidade) : QVariant());
}

void TF_NotaEntradaDetalheItemEspecie::DBEdit2Exit(QObject *)
{
    // Always by quantity, with no case for weight, and written on each exit during an edit. A
    // quantity of 3 at 1850.255 gives 5550.765, stored as 5550.77 because the half goes away from
    // zero.
    if (Editando(MainTable))
        Campo("VALOR_TOTAL")
            .setAsDecimal((Numero(Campo("VALOR_UNITARIO")) * Numero(Campo("QUANTIDADE")))
                              .rounded(2, platform::Rounding::HalfAwayFromZero));
}

void TF_NotaEntradaDetalheItemEspecie::DBEdit9Exit(QObject *)
{
    // A blank code keeps the old description. This handler sets the description alone; it neither
    // locks the ICMS rate nor zeroes it.
    if (!Editando(MainTable) || DBEdit9->text().trimmed().isEmpty())
        return;
    const auto s = in::SituacaoIcms(MainTable->database(), Campo("CODIGO_SITUACAO_TRIBUTARIA").asString());
    Campo("DESCRICAO_SITUACAO_TRIBUTARIA").setValue(s ? QVariant(s->descricao) : QVariant());
}

void TF_NotaEntradaDetalheItemEspecie::RegraIpi()
{
    // Needs MainTable set and a code in the field; both callers check this first.
    const auto s = in::SituacaoIpi(MainTable->database(), Campo("SITUACAO_TRIBUTARIA_IPI").asString());
    // FormShow may come here with a row that is not in edit, so each write is guarded on its own.
    if (Editando(MainTable))
        Campo("DESCRICAO_SITUACAO_IPI").setValue(s ? QVariant(s->descricao) : QVariant());
    // An unknown situation ends here without a message, and the rate is kept.
    if (!s || s->descricao.isEmpty())
        return;
    // For a type other than 1 the rate becomes null, not 0, so the edit has no rate to show.
    if (s->tipoTributacao != 1 && Editando(MainTable))
        Campo("ALIQUOTA_IPI_NFE").setValue(QVariant());
}

void TF_NotaEntradaDetalheItemEspecie::dbeSituacaoIPIExit(QObject *)
{
    // Editing is not tested here because RegraIpi does so before each write.
    if (MainTable && !Campo("SITUACAO_TRIBUTARIA_IPI").asString().trimmed().isEmpty())
        RegraIpi();
}

void TF_NotaEntradaDetalheItemEspecie::dbeBaseCreditoExit(QObject *)
{
    // The code goes to the lookup even when it is empty, so the description is written on each
    // exit during an edit.
    if (Editando(MainTable))
        Campo("DESCRICAO_BASE_CREDITO")
            .setValue(BuscaValor(QStringLiteral("ZORVA_FIS.BASE_CREDITO_PIS_COFINS"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_CREDITO"), Campo("CODIGO_BASE_CREDITO_PISCOFINS").value()));
}

void TF_NotaEntradaDetalheItemEspecie::dbeTipoCreditoExit(QObject *)
{
    // A blank edit skips the lookup; otherwise the key comes from the field, not from the text
    // just tested.
    if (Editando(MainTable) && !dbeTipoCredito->text().trimmed().isEmpty())
        Campo("DESCRICAO_TIPO_CREDITO")
            .setValue(BuscaValor(QStringLiteral("ZORVA_FIS.TIPO_CREDITO_PIS_COFINS"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_CREDITO"), Campo("CODIGO_TIPO_CREDITO_PISCOFINS").value()));
}

void TF_NotaEntradaDetalheItemEspecie::dbeSituacaoPisExit(QObject *)
{
    const QString codigo = dbeSituacaoPis->text().trimmed();
    // With a blank code the locks stay as the last situation left them.
    if (!Editando(MainTable) || codigo.isEmpty())
        return;
    const auto s = in::SituacaoPisCofins(MainTable->database(), codigo);
    Campo("DESCRICAO_SITUACAO_PIS_COFINS").setValue(s ? QVariant(s->descricao) : QVariant());
    // An unknown code is not type 2, so it opens the four edits and zeroes nothing.
    const bool tipo2 = s && s->tipoTributacao == 2;
    // Type 2 zeroes the presumed credit as well as the rates and values, but only the rate and
    // value edits are locked below.
    if (tipo2)
        for (const char *c : {"ALIQUOTA_PERCENTUAL_PIS", "VALOR_PIS_NFE", "ALIQUOTA_PERCENTUAL_COFINS",
                              "VALOR_COFINS_NFE", "CRED_PRESUMIDO_PISCOFINS"})
            Campo(c).setValue(0);
    for (DBEdit *e : {dbeAliquotaPis, dbeValorPis, dbeAliquotaCofins, dbeValorCofins})
        Libera(e, !tipo2);
}

void TF_NotaEntradaDetalheItemEspecie::dbeAliquotaPisExit(QObject *)
{
    // Reads the total as stored, so quantity and unit value must have been left first. A later
    // change of the total does not pass through here until the rate is left again.
    if (Editando(MainTable))
        Campo("VALOR_PIS_NFE")
            .setAsDecimal(Percentual(Numero(Campo("VALOR_TOTAL")), Numero(Campo("ALIQUOTA_PERCENTUAL_PIS")), 8));
}

void TF_NotaEntradaDetalheItemEspecie::dbeAliquotaCofinsExit(QObject *)
{
    // Differs from the PIS handler only in its rate and target field; a change to the way one
    // value is worked out normally belongs in both.
    if (Editando(MainTable))
        Campo("VALOR_COFINS_NFE")
            .setAsDecimal(Percentual(Numero(Campo("VALOR_TOTAL")), Numero(Campo("ALIQUOTA_PERCENTUAL_COFINS")), 8));
}
