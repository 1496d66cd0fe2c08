/*
 * Builds the form for one ICMS or IPI row and keeps its fields consistent with the two radio
 * groups. A change in either group runs AplicaRegra, which asks the tax rule what may be edited
 * and then opens, closes, zeroes or clears the edits. Leaving the rate calculates the tax value
 * from the base. Showing the form first gives a row without a valid tax type its defaults and then
 * applies the same rule, so the screen starts in a state that fits the row.
 */
#include "U_NotaEntradaDetalheTributacao.h"

#include "ItemNotaEntradaComum.h"
#include "TributacaoNotaEntrada.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntradaDetalhe.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;
namespace tn = tributacao_nota_entrada;
using item_nota_entrada::Editando;
using item_nota_entrada::Numero;

TF_NotaEntradaDetalheTributacao *F_NotaEntradaDetalheTributacao = nullptr;

TF_NotaEntradaDetalheTributacao::TF_NotaEntradaDetalheTributacao(QWidget *AOwner)
    : TF_DetailGrid2(AOwner, QStringLiteral("F_NotaEntradaDetalheTributacao"))
{
    setCaption(QStringLiteral("Nota  Entrada Detalhe  Tributação"));
    // The first instance keeps the global; a later one does not replace it.
    if (!F_NotaEntradaDetalheTributacao)
        F_NotaEntradaDetalheTributacao = this;
    // Only a TF_NotaEntradaDetalhe as owner supplies the data source for the controls, so the form
    // has to be created with the detail itself.
    auto *detalhe = qobject_cast<TF_NotaEntradaDetalhe *>(AOwner);
    platform::db::DataSource *ds = detalhe ? detalhe->DS_Tributacao : nullptr;
    using namespace platform::ui::layout;
    using construcao_detalhe::Liga;
    using construcao_detalhe::Rotulo;
    Column{
        margins(8, 8, 8, 8),
        Row{noMargins(),
            make(cx1, "cx1", title(QStringLiteral("Tipo Imposto")), Liga(ds, "TIPO_IMPOSTO"),
                 [](DBRadioGroup *g) {
                     g->setItems({QStringLiteral("ICMS"), QStringLiteral("IPI")});
                     // The stored codes are the numbers AplicaRegra passes to the rule and
                     // FormShow checks, so they must stay 1 for ICMS and 2 for IPI.
                     g->setValues({QStringLiteral("1"), QStringLiteral("2")});
                 }),
            grow(make(cx2, "cx2", title(QStringLiteral("Tipo")), Liga(ds, "TIPO_TRIBUTACAO"),
                      [](DBRadioGroup *g) {
                          g->setItems({QStringLiteral("Tributado"), QStringLiteral("Isentas"), QStringLiteral("Outras"),
                                       QStringLiteral("Diferença"), QStringLiteral("Substituição Tributária")});
                          // Codes start at 1 but item positions at 0: "Substituição Tributária" is
                          // stored as 5 and sits at position 4, which AplicaRegra uses to enable
                          // it. Reordering the items means changing that position too.
                          g->setValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4"), QStringLiteral("5")});
                          g->setColumns(2);
                      }))},
        Cells{noMargins(), columnStretch(3, 1), Rotulo("Label1", "Base Cálculo"),
              make(DBEdit1, "DBEdit1", Liga(ds, "BASE_CALCULO"), fixedWidth(120)), Rotulo("Label2", "Alíquota"),
              make(DBEdit2, "DBEdit2", Liga(ds, "ALIQUOTA"), fixedWidth(90)), br(), Rotulo("Label3", "Valor Imposto"),
              make(DBEdit3, "DBEdit3", Liga(ds, "IMPOSTO_CREDITADO"), fixedWidth(120)),
              Rotulo("Label4", "Alíquota Correspondente"),
              make(DBEdit4, "DBEdit4", Liga(ds, "ALIQUOTA_ICMS_CORRESP"), fixedWidth(90)), br(),
              Rotulo("Label5", "Observações"), span(1, 3, make(DBEdit5, "DBEdit5", Liga(ds, "OBSERVACOES")))},
        stretch()}
        .attachTo(ClientArea);
    for (DBEdit *e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        e->setAlignment(Qt::AlignRight);
    defineTamanhoCliente(520, 210);
    FirstTabField = DBEdit1;
    // Connected after the layout is built, because AplicaRegra works on edits that the layout
    // creates.
    cx1->onChange = [this](QObject *) { AplicaRegra(); };
    cx2->onChange = [this](QObject *) { AplicaRegra(); };
    DBEdit2->onExit = [this](QObject *s) { DBEdit2Exit(s); };
}

TF_NotaEntradaDetalheTributacao::~TF_NotaEntradaDetalheTributacao()
{
    // The handlers capture this and touch other controls, so they are removed before the form's
    // controls are destroyed.
    cx1->onChange = nullptr;
    cx2->onChange = nullptr;
    DBEdit2->onExit = nullptr;
    if (F_NotaEntradaDetalheTributacao == this)
        F_NotaEntradaDetalheTributacao = nullptr;
}

platform::db::Field &TF_NotaEntradaDetalheTributacao::Campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

void TF_NotaEntradaDetalheTributacao::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    if (PodeReceberFoco(DBEdit1))
        DBEdit1->setFocus();
    if (MainTable && Editando(MainTable)) {
        const int tipo = Campo("TIPO_IMPOSTO").asInteger();
        // A type other than 1 or 2, such as 0, becomes ICMS with taxation 1 (Tributado). A row
        // that already has type 2 keeps both its values.
        if (tipo != 1 && tipo != 2) {
            Campo("TIPO_IMPOSTO").setValue(1);
            Campo("TIPO_TRIBUTACAO").setValue(1);
        }
    }
    // Called directly because an existing row may open without either radio group changing, and
    // its edits would then keep the state left by the previous row.
    AplicaRegra();
}

void TF_NotaEntradaDetalheTributacao::AplicaRegra()
{
    if (!MainTable || !MainTable->active())
        return;
    const tn::Habilitacao h =
        tn::RegraTributacao(Campo("TIPO_IMPOSTO").asInteger(), Campo("TIPO_TRIBUTACAO").asInteger());
    const bool edita = Editando(MainTable);
    // The rule may replace a taxation type that does not fit the tax. Writing only on a difference
    // leaves a fitting row untouched and keeps a change event of cx2 from writing the same value
    // over and over.
    if (edita && h.tipoTributacao != Campo("TIPO_TRIBUTACAO").asInteger())
        Campo("TIPO_TRIBUTACAO").setValue(h.tipoTributacao);
    const std::pair<DBEdit *, tn::Estado> edits[] = {
        {DBEdit2, h.aliquota}, {DBEdit3, h.valor}, {DBEdit4, h.aliquotaCorrespondente}};
    for (const auto &[e, estado] : edits) {
        // Inalterado leaves both the edit's state and its value as the previous call left them.
        if (estado == tn::Estado::Inalterado)
            continue;
        item_nota_entrada::Libera(e, estado == tn::Estado::Habilitado, h.inativoBorda);
        // While the row is only being viewed the edits are still opened or closed, but no value is
        // written.
        if (!edita || !e->field())
            continue;
        // The two closed states differ in what is stored: DesabilitadoZerado writes 0,
        // DesabilitadoLimpo writes null.
        if (estado == tn::Estado::DesabilitadoZerado)
            e->field()->setValue(0);
        else if (estado == tn::Estado::DesabilitadoLimpo)
            e->field()->setValue(QVariant());
    }
    // Position 4 is the fifth item, "Substituição Tributária".
    cx2->setItemEnabled(4, h.substituicaoHabilitada);
}

void TF_NotaEntradaDetalheTributacao::DBEdit2Exit(QObject *)
{
    // The result is kept to 2 decimals: a base of 1,000.00 at rate 12 gives 120.00. Outside
    // editing nothing is calculated, so a stored value stays as it is.
    if (Editando(MainTable))
        Campo("IMPOSTO_CREDITADO")
            .setAsDecimal(item_nota_entrada::Percentual(Numero(Campo("BASE_CALCULO")), Numero(Campo("ALIQUOTA")), 2));
}
