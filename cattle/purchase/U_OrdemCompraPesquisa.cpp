/*
 * Adds a second rancher field to the inherited search form and turns what is typed there into the
 * parameters of the list's query. Leaving a code box resolves the code into assessor or
 * proprietario. The search then uses the box to decide whether a filter applies and the stored id
 * as its value. Both rancher fields write the same proprietario, which works because a code in one
 * closes the other. A show resets the code boxes and reopens both fields, and the search finds its
 * list through the parent chain.
 */
#include "U_OrdemCompraPesquisa.h"

#include "U_OrdemCompra.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBNumericEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/FieldColour.h"
#include "controls/ToolBar.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGridLayout>
#include <QPalette>
#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_OrdemCompraPesquisa *F_OrdemCompraPesquisa = nullptr;

namespace {

platform::Id codigoDe(const DBNumericEdit *caixa)
{
    return platform::Id(caixa->idValue());
}

// A code box in the window's colour, or greyed in the menu's while it cannot be typed into.
void Habilita(DBNumericEdit *caixa, SpeedButton *pesquisa, bool sim)
{
    caixa->setEnabled(sim);
    pesquisa->setEnabled(sim);
    platform::controls::paintField(caixa, sim ? QPalette::Base : QPalette::Window);
}

} // namespace

TF_OrdemCompraPesquisa::TF_OrdemCompraPesquisa(QWidget *AOwner)
    : TCF_OrdemCompraPesquisa(AOwner, QStringLiteral("F_OrdemCompraPesquisa"))
{
    setCaption(QStringLiteral("Pesquisa Ordem de Compra"));
    // The first window built takes the global. The destructor clears it only when it still points
    // to that window, so a second instance never disturbs it.
    if (!F_OrdemCompraPesquisa)
        F_OrdemCompraPesquisa = this;
    Label_Pecuarista->setText(QStringLiteral("Pecuarista OC"));

    using namespace platform::ui::layout;
    // TabDetalhes must already have its grid from the inherited constructor, since the new row is
    // added to that grid.
    auto *grade = qobject_cast<QGridLayout *>(TabDetalhes->layout());
    // Below the order number: the template's last row (4) stretches, the new row takes it.
    const int linha = 4;
    Label_PecuaristaNota = new QLabel(QStringLiteral("Pecuarista Nota"), TabDetalhes);
    Label_PecuaristaNota->setObjectName(QStringLiteral("Label_PecuaristaNota"));
    NumEdit7 = new DBNumericEdit(TabDetalhes);
    NumEdit7->setObjectName(QStringLiteral("NumEdit7"));
    NumEdit7->setDecimals(0);
    NumEdit7->setDisplayFormat(QStringLiteral("0"));
    NumEdit7->setMaximumWidth(90);
    SpeedButton4 = new SpeedButton(QString(), TabDetalhes, QStringLiteral("SpeedButton4"));
    SpeedButton4->setToolTip(QStringLiteral("Pesquisa proprietários"));
    SpeedButton4->setGlyph(QStyle::SP_FileDialogContentsView);
    SpeedButton4->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Edit_PecuaristaNota = new QLineEdit(TabDetalhes);
    Edit_PecuaristaNota->setObjectName(QStringLiteral("Edit_PecuaristaNota"));
    Edit_PecuaristaNota->setReadOnly(true);
    // The name box only shows the result of a lookup, so it is kept out of the tab order as well
    // as read-only.
    Edit_PecuaristaNota->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(Label_PecuaristaNota, linha, 0);
    grade->addWidget(NumEdit7, linha, 1);
    grade->addWidget(SpeedButton4, linha, 2);
    grade->addWidget(Edit_PecuaristaNota, linha, 3);
    grade->setRowStretch(linha, 0);
    // The stretch moves from row 4 to row 5, so the new row keeps its natural height and the spare
    // space gathers below it.
    grade->setRowStretch(linha + 1, 1);
    SpeedButton3->setToolTip(QStringLiteral("Pesquisa proprietários"));

    PesquisaComF3(NumEdit4, SpeedButton2);
    PesquisaComF3(NumEdit5, SpeedButton3);
    PesquisaComF3(NumEdit7, SpeedButton4);
    SpeedButton4->onClick = [this](QObject *s) { SpeedButton4Click(s); };
    NumEdit7->onExit = [this](QObject *s) { NumEdit7Exit(s); };
    defineTamanhoCliente(484, 290);
}

TF_OrdemCompraPesquisa::~TF_OrdemCompraPesquisa()
{
    // The child widgets are deleted after this body has run. Without the reset, a box losing focus
    // at that point would call into a window already partly destroyed.
    NumEdit7->onExit = nullptr;
    if (F_OrdemCompraPesquisa == this)
        F_OrdemCompraPesquisa = nullptr;
}

TF_OrdemCompra *TF_OrdemCompraPesquisa::Lista() const
{
    // The nearest list among the parents wins over the global one. The result can be null, which
    // SpeedButton1Click checks.
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *lista = qobject_cast<TF_OrdemCompra *>(o))
            return lista;
    return F_OrdemCompra;
}

void TF_OrdemCompraPesquisa::FormShow(QObject *Sender)
{
    TCF_OrdemCompraPesquisa::FormShow(Sender);
    Prepara();
    DBLookupComboBox1->reloadList();
    DBLookupComboBox1->setKeyValue(0);
    for (DBNumericEdit *c : {NumEdit4, NumEdit5, NumEdit7})
        c->setValue(0);
    for (QLineEdit *n : {Edit_Assessor, Edit_Pecuarista, Edit_PecuaristaNota})
        n->clear();
    // Both boxes were just set to 0, so neither may stay closed from an earlier use of the window.
    Habilita(NumEdit5, SpeedButton3, true);
    Habilita(NumEdit7, SpeedButton4, true);
}

void TF_OrdemCompraPesquisa::NumEdit4Exit(QObject *)
{
    SaiCodigoEntidade(NumEdit4, Edit_Assessor, assessor, QStringLiteral("Assessor"),
                      QStringLiteral("O Código selecionado não é um assessor válido! "));
}

void TF_OrdemCompraPesquisa::SaiPecuarista(DBNumericEdit *caixa, QLineEdit *nome, DBNumericEdit *outra,
                                           SpeedButton *outraPesquisa)
{
    // A code in this field closes the other before the lookup starts. With 15 typed in NumEdit5,
    // NumEdit7 is greyed at once; it stays so if 15 survives the check and opens again if the box
    // comes back as 0.
    Habilita(outra, outraPesquisa, codigoDe(caixa) == 0);
    // An invalid code is emptied: the other field opens again.
    auto reabre = qScopeGuard([&] {
        if (codigoDe(caixa) == 0)
            Habilita(outra, outraPesquisa, true);
    });
    SaiCodigoEntidade(caixa, nome, proprietario, QStringLiteral("Pecuarista"),
                      QStringLiteral("O Código selecionado não é um pecuarista válido! "));
}

void TF_OrdemCompraPesquisa::NumEdit5Exit(QObject *)
{
    SaiPecuarista(NumEdit5, Edit_Pecuarista, NumEdit7, SpeedButton4);
}

void TF_OrdemCompraPesquisa::NumEdit7Exit(QObject *)
{
    SaiPecuarista(NumEdit7, Edit_PecuaristaNota, NumEdit5, SpeedButton3);
}

void TF_OrdemCompraPesquisa::SpeedButton2Click(QObject *)
{
    PesquisaEntidade(NumEdit4, QStringLiteral("Assessor"));
}

void TF_OrdemCompraPesquisa::SpeedButton3Click(QObject *)
{
    PesquisaEntidade(NumEdit5, QStringLiteral("Pecuarista"));
}

void TF_OrdemCompraPesquisa::SpeedButton4Click(QObject *)
{
    PesquisaEntidade(NumEdit7, QStringLiteral("Pecuarista"));
}

void TF_OrdemCompraPesquisa::SpeedButton1Click(QObject *)
{
    TF_OrdemCompra *lista = Lista();
    if (!lista)
        return;
    Query &m = *lista->MainTable;
    // The query is closed, given its parameters and reopened. Parameters keep their last values,
    // so unused filters are written too, as 0 or an empty string.
    m.close();
    auto param = [&m](const char *nome) -> platform::db::Param & { return m.paramByName(QString::fromLatin1(nome)); };
    const bool linhaAberta = lista->Q_Empresa->active() && !lista->Q_Empresa->isEmpty();
    param("EMPRESA").setValue(linhaAberta ? lista->Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                                          : QVariant(0));
    param("ID_LINHA_PRODUCAO")
        .setValue(linhaAberta ? lista->Q_Empresa->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value()
                              : QVariant(0));
    // The id stays in assessor after the box is emptied, so the box decides: code 0 sends 0
    // whatever assessor still holds.
    param("ASSESSOR").setAsInteger(codigoDe(NumEdit4) != 0 ? qint64(assessor) : 0);
    // PROPRIETARIO carries the rancher's id for either field, and PROPRIETARIO_NOTA says which one
    // it came from. Id 15 gives 15 and 0 from NumEdit5, but 15 and 1 from NumEdit7.
    param("PROPRIETARIO").setAsInteger(0);
    param("PROPRIETARIO_NOTA").setAsInteger(0);
    if (codigoDe(NumEdit5) != 0) {
        param("PROPRIETARIO").setAsInteger(proprietario);
    } else if (codigoDe(NumEdit7) != 0) {
        param("PROPRIETARIO").setAsInteger(proprietario);
        param("PROPRIETARIO_NOTA").setAsInteger(1);
    }
    param("ID_ESPECIE_GADO")
        .setAsInteger(DBLookupComboBox1->currentText().isEmpty() ? 0 : DBLookupComboBox1->keyValue().toLongLong());
    param("ID_ORDEM_COMPRA_GADO").setAsInteger(qint64(codigoDe(NumEdit6)));
    const QDate inicio = DateEdit1->date(), fim = DateEdit2->date();
    // The period counts only when both dates are valid. A start date without an end is ignored,
    // and both parameters become the server's current day at midnight.
    const bool periodo = inicio.isValid() && fim.isValid();
    const QDate hoje = DataHoraServidor().date();
    param("DATA_INICIO").setValue(QDateTime(periodo ? inicio : hoje, QTime(0, 0)));
    param("DATA_FIM").setValue(QDateTime(periodo ? fim : hoje, QTime(0, 0)));
    // The names must stay in the order of RadioGroup1's items. With CheckBox7 ticked and item 2
    // chosen, FECHAMENTO gets 1 and the others 0; with it unticked, all four get 0.
    const char *datas[] = {"ORDEM_COMPRA", "ABATE", "FECHAMENTO", "EMISSAO"};
    for (int d = 0; d < 4; ++d)
        param(datas[d]).setAsInteger(CheckBox7->isChecked() && RadioGroup1->itemIndex() == d ? 1 : 0);
    // Codes and check boxes pair up by position, and the parameter number is that position plus
    // one. Ticking only CheckBox3 sends RE in SITUACAO3 and empty strings in the other five.
    const QString situacoes[] = {QStringLiteral("PE"), QStringLiteral("FE"), QStringLiteral("RE"),
                                 QStringLiteral("AC"), QStringLiteral("AP"), QStringLiteral("CA")};
    const QCheckBox *marcadas[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    for (int s = 0; s < 6; ++s)
        m.paramByName(QStringLiteral("SITUACAO%1").arg(s + 1))
            .setAsString(marcadas[s]->isChecked() ? situacoes[s] : QString());
    m.open();
}

void TF_OrdemCompraPesquisa::Localizar1Click(QObject *)
{
    SpeedButton1->performClick();
}

void TF_OrdemCompraPesquisa::Sair1Click(QObject *)
{
    closeForm();
}
