/*
 * Lets the buyer choose property, priority and observation before a monitoring request, and
 * returns the choice as a plain struct. EscolhePrioridadeMonitoramento uses the instance held in
 * the global pointer if there is one, else makes a temporary one; both go through Escolhe, which
 * sets the priority, shows the form modally and reads the controls. Each show reloads the
 * candidates from key 26, so the caller must have written them beforehand.
 * CriaPrioridadeMonitoramento and LiberaPrioridadeMonitoramento manage the longer-lived instance.
 */
#include "U_OrdemCompraDetalhePrioridadeMonitoramento.h"

#include "Integracoes.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <utility>

// Null when no dialog exists. Each path that destroys the form also clears this pointer, since
// EscolhePrioridadeMonitoramento decides by it whether to reuse a form.
TF_OrdemCompraDetalhePrioridadeMonitoramento *F_OrdemCompraDetalhePrioridadeMonitoramento = nullptr;

namespace {

// The candidate properties the caller put under key 26.
constexpr platform::TextConstant kQ_Propriedade = uR"SQL(SELECT p.id_propriedade_rural,
       p.descricao AS "Descrição",
       p.cep AS "Cep",
       concat_ws(', ', p.endereco, p.numero) AS "Endereço",
       p.telefone AS "Telefone"
  FROM zorva_pec.propriedade_rural p
 WHERE p.id_propriedade_rural IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 26)
 ORDER BY p.descricao, p.id_propriedade_rural)SQL";

} // namespace

ZORVA_SQL_UNIT({"kQ_Propriedade", kQ_Propriedade});

QString TF_OrdemCompraDetalhePrioridadeMonitoramento::SqlPropriedade()
{
    return kQ_Propriedade;
}

TF_OrdemCompraDetalhePrioridadeMonitoramento::TF_OrdemCompraDetalhePrioridadeMonitoramento(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_OrdemCompraDetalhePrioridadeMonitoramento"))
{
    setCaption(QStringLiteral("Prioridade Solicitação Monitoramento"));
    Q_Propriedade = new platform::db::Query(this);
    Q_Propriedade->setObjectName(QStringLiteral("Q_Propriedade"));
    Q_Propriedade->setSql(SqlPropriedade());
    DS_Propriedade = new platform::db::DataSource(this);
    DS_Propriedade->setObjectName(QStringLiteral("DS_Propriedade"));
    DS_Propriedade->setDataSet(Q_Propriedade);

    btnSolicitar = ToolBar1->addButton(QStringLiteral("&Solicitar"), QStringLiteral("btnSolicitar"),
                                       QStringLiteral("Solicitar o monitoramento da propriedade"));
    btnSolicitar->setGlyph(QStyle::SP_DialogApplyButton);
    B_Sair->setText(QStringLiteral("&Cancelar"));
    B_Sair->setGlyph(QStyle::SP_DialogCancelButton);
    DefineTag(btnSolicitar, 1);
    DefineTag(B_Sair, 2);

    using namespace platform::ui::layout;
    using platform::controls::DBLookupComboBox;
    using platform::controls::DBRadioGroup;
    Column{margins(8, 8, 8, 8),
           spacing(6),
           panel(make(pnlPropriedade, "pnlPropriedade"),
                 Column{noMargins(), spacing(2), make(lblPropriedade, "lblPropriedade", text("Propriedade Rural")),
                        make(cmbPropriedade, "cmbPropriedade")}),
           make(rdgPrioridade, "rdgPrioridade", title("Prioridade da Consulta"),
                [](DBRadioGroup *g) {
                    g->setItems({QStringLiteral("Normal"), QStringLiteral("Urgente")});
                    // Values pair with the items by position: index 0 is Normal and \"0\", index 1
                    // is Urgente and \"1\". Escolhe selects by index while Prioridade reads the
                    // value, so both lists must keep the same order.
                    g->setValues({QStringLiteral("0"), QStringLiteral("1")});
                    g->setColumns(2);
                    g->setItemIndex(0);
                }),
           make(lblObservacao, "lblObservacao", text("Observação")),
           grow(make(edtObservacao, "edtObservacao"))}
        .attachTo(ClientArea);
    cmbPropriedade->setListSource(DS_Propriedade);
    cmbPropriedade->setKeyField(QStringLiteral("ID_PROPRIEDADE_RURAL"));
    cmbPropriedade->setListField(QStringLiteral("Descrição"));
    defineTamanhoCliente(460, 250);

    btnSolicitar->onClick = [this](QObject *s) { btnSolicitarClick(s); };
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    vNovaSolicitacao = false;
}

// Runs at every show, as the same instance can serve several requests: confirmation, observation
// and candidate list from the previous one must not carry over.
void TF_OrdemCompraDetalhePrioridadeMonitoramento::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    vConfirmaSolicitacao = false;
    OrdenaBotoesToolBar(ToolBar1);
    edtObservacao->clear();
    // Closing and reopening runs the query again, which picks up the ids now under key 26.
    Q_Propriedade->close();
    Q_Propriedade->open();
    Q_Propriedade->first();
    cmbPropriedade->reloadList();
    // The first property by description is preselected; with no candidates the key is set to null.
    cmbPropriedade->setKeyValue(
        Q_Propriedade->eof() ? QVariant() : Q_Propriedade->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).value());
    // With a single candidate there is nothing to choose, so the panel stays hidden and the
    // preselected row stands.
    pnlPropriedade->setVisible(Q_Propriedade->recordCount() > 1);
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::btnSolicitarClick(QObject *)
{
    // The flag is the only mark of confirmation. It is set before closing because Escolhe reads it
    // once showModal returns; any other way of closing leaves the false set by FormShow.
    vConfirmaSolicitacao = true;
    closeForm();
}

QString TF_OrdemCompraDetalhePrioridadeMonitoramento::Prioridade() const
{
    // An empty value, as when no option is selected, counts as normal priority.
    const QString v = rdgPrioridade->value();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

platform::Id TF_OrdemCompraDetalhePrioridadeMonitoramento::PropriedadeEscolhida() const
{
    // Reads the dataset's current row, not the combo's key, so a closed or exhausted query has to
    // be ruled out first.
    if (!Q_Propriedade->active() || Q_Propriedade->eof())
        return 0;
    return Q_Propriedade->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asId();
}

namespace {

// Reads the controls whether or not the buyer confirmed, so callers must test `confirmada` before
// using the other members.
EscolhaPrioridadeMonitoramento Escolhe(TF_OrdemCompraDetalhePrioridadeMonitoramento *f, const QString &prioridade)
{
    // Only \"1\", after trimming, selects Urgente: \" 1 \" gives index 1, while an empty text or
    // \"2\" gives index 0.
    f->rdgPrioridade->setItemIndex(prioridade.trimmed() == QLatin1String("1") ? 1 : 0);
    f->showModal();
    EscolhaPrioridadeMonitoramento e;
    e.confirmada = f->vConfirmaSolicitacao;
    e.prioridade = f->Prioridade();
    e.observacao = f->edtObservacao->toPlainText();
    e.idPropriedadeRural = f->PropriedadeEscolhida();
    return e;
}

} // namespace

EscolhaPrioridadeMonitoramento EscolhePrioridadeMonitoramento(QWidget *dono, const QString &prioridade)
{
    // With an instance already there, `dono` is not used: the form keeps the owner it was created
    // with.
    if (F_OrdemCompraDetalhePrioridadeMonitoramento)
        return Escolhe(F_OrdemCompraDetalhePrioridadeMonitoramento, prioridade);
    // Made for this one request and freed afterwards, also after a failure.
    const auto janela = platform::ui::make<TF_OrdemCompraDetalhePrioridadeMonitoramento>(dono);
    // Declared after `janela`, so it is destroyed first: the global is cleared before the form is
    // freed, also when Escolhe throws.
    struct Global {
        ~Global() { F_OrdemCompraDetalhePrioridadeMonitoramento = nullptr; }
    } global;
    F_OrdemCompraDetalhePrioridadeMonitoramento = janela.get();
    return Escolhe(janela.get(), prioridade);
}

void CriaPrioridadeMonitoramento(QWidget *dono)
{
    // Any earlier instance is deleted first, otherwise overwriting the global would lose track of
    // it.
    LiberaPrioridadeMonitoramento();
    auto *f = platform::ui::create<TF_OrdemCompraDetalhePrioridadeMonitoramento>(dono);
    F_OrdemCompraDetalhePrioridadeMonitoramento = f;
    // Freed with its owner too: the global never outlives it.
    QObject::connect(f, &QObject::destroyed, [f] {
        // Clears the global only if it still points to this form; by then another instance may
        // have taken its place.
        if (F_OrdemCompraDetalhePrioridadeMonitoramento == f)
            F_OrdemCompraDetalhePrioridadeMonitoramento = nullptr;
    });
}

void LiberaPrioridadeMonitoramento()
{
    // The global is already null when the destructor runs, so the destroyed handler finds nothing
    // to clear. Without an instance this deletes a null pointer, which does nothing, and repeated
    // calls are harmless.
    delete std::exchange(F_OrdemCompraDetalhePrioridadeMonitoramento, nullptr);
}
