/*
 * Drives the entry of one other-tax row of an invoice. Leaving the tax field fills in the tax's
 * name, decides whether the value is typed or calculated, and for one tax type brings in the
 * invoice total as base. Leaving the base or the rate calculates the value again. The search
 * button writes the chosen code and then runs the same exit handler as a typed code, so both ways
 * pass the same checks. The handlers change the row only while Editando accepts the table.
 */
#include "U_NotaEntradaDetalheOutraTributacao.h"

#include "C_PesquisaGlobal5.h"
#include "ItemNotaEntradaComum.h"
#include "TributacaoNotaEntrada.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntrada.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "core/Errors.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
namespace tn = tributacao_nota_entrada;
namespace ui = platform::ui;
using item_nota_entrada::Editando;
using item_nota_entrada::Numero;

TF_NotaEntradaDetalheOutraTributacao *F_NotaEntradaDetalheOutraTributacao = nullptr;

TF_NotaEntradaDetalheOutraTributacao::TF_NotaEntradaDetalheOutraTributacao(QWidget *AOwner)
    : TCF_NotaEntradaDetalheOutraTributacao(AOwner, QStringLiteral("F_NotaEntradaDetalheOutraTributacao"))
{
    // The global points to the newest instance, so the destructor resets it only when it still
    // points to the form being destroyed.
    F_NotaEntradaDetalheOutraTributacao = this;
    if (TF_NotaEntradaDetalhe *d = Detalhe())
        LigaDados(d->DS_Outra_Tributacao);
    b_imposto->onClick = [this](QObject *s) { b_impostoClick(s); };
    DBEdit4->onExit = [this](QObject *s) { DBEdit4Exit(s); };
    DBEdit1->onExit = [this](QObject *s) { DBEdit1Exit(s); };
    // Shares DBEdit1's handler because base and rate feed the same calculated value.
    DBEdit2->onExit = [this](QObject *s) { DBEdit1Exit(s); };
    AoPressionarTecla(DBEdit4, [this](int &key) {
        if (key == Qt::Key_F3) {
            key = 0;
            if (b_imposto->isEnabled())
                b_imposto->performClick();
        }
    });
}

TF_NotaEntradaDetalheOutraTributacao::~TF_NotaEntradaDetalheOutraTributacao()
{
    // These handlers capture this; cleared here, they cannot run on a partly destroyed form if a
    // control loses the focus during destruction.
    for (DBEdit *e : {DBEdit4, DBEdit1, DBEdit2})
        e->onExit = nullptr;
    if (F_NotaEntradaDetalheOutraTributacao == this)
        F_NotaEntradaDetalheOutraTributacao = nullptr;
}

TF_NotaEntradaDetalhe *TF_NotaEntradaDetalheOutraTributacao::Detalhe() const
{
    // The parent comes before the global, so the form works with the detail that owns it. The
    // result can still be null, which is why callers test it.
    if (auto *d = qobject_cast<TF_NotaEntradaDetalhe *>(parent()))
        return d;
    return F_NotaEntradaDetalhe;
}

platform::db::Field &TF_NotaEntradaDetalheOutraTributacao::Campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

void TF_NotaEntradaDetalheOutraTributacao::FormShow(QObject *Sender)
{
    TCF_NotaEntradaDetalheOutraTributacao::FormShow(Sender);
    // Closed at every opening; DBEdit4Exit opens it again for tax types 5 and 6.
    DBEdit3->setEnabled(false);
}

void TF_NotaEntradaDetalheOutraTributacao::b_impostoClick(QObject *)
{
    if (!b_imposto->isEnabled() || !F_PesquisaGlobal5 || !Detalhe())
        return;
    if (PodeReceberFoco(DBEdit4))
        DBEdit4->setFocus();
    // The country comes from the parameter of the detail's own query, so the search offers taxes
    // for the same country as the rows listed there.
    const QVariant pais = Detalhe()->Q_Outra_Tributacao->paramByName(QStringLiteral("CODIGO_PAIS")).value();
    const QString sql = tn::SqlPesquisaTipoImposto(Detalhe()->utiliza_nfe == 1);
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, {}, [pais](platform::db::Query &q) {
        q.paramByName(QStringLiteral("CODIGO_PAIS")).setValue(pais);
    });
    if (escolhido.isNull() || !Editando(MainTable))
        return;
    Campo("TIPO_IMPOSTO").setValue(escolhido);
    DBEdit4->refresh();
    // Writing the field in code does not leave the control, so the exit rule is called by hand to
    // fill in name, base and value.
    DBEdit4Exit(DBEdit4);
}

void TF_NotaEntradaDetalheOutraTributacao::DBEdit4Exit(QObject *)
{
    if (!Editando(MainTable))
        return;
    const int tipo = Campo("TIPO_IMPOSTO").asInteger();
    // 1.
    if (Detalhe() && Detalhe()->utiliza_nfe == 1 && tn::GeradoAutomaticamente(tipo)) {
        ui::messageDlg(QStringLiteral("O imposto selecionado não pode ser incluído manualmente, ele deve ser "
                                      "parametrizado no sistema para gerar automaticamente!"),
                       ui::MsgType::Error, ui::mbOK);
        if (PodeReceberFoco(DBEdit4))
            DBEdit4->setFocus();
        // Stops before steps 2 to 4, so the name, base, rate and value are not changed for a
        // refused tax.
        throw platform::Abort();
    }
    // 2.
    Campo("NOME_IMPOSTO")
        .setValue(BuscaValor(QStringLiteral("ZORVA_FIS.TIPO_IMPOSTO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_TIPO_IMPOSTO"), tipo));
    // 3.
    if (tipo == 7)
        if (TF_NotaEntrada *lista = Detalhe() ? Detalhe()->ListaNotas() : nullptr)
            Campo("BASE_CALCULO").setValue(lista->MainTable->fieldByName(QStringLiteral("VALOR_TOTAL")).value());
    // 4.
    const bool digitado = tipo == 5 || tipo == 6;
    // Types 5 and 6 get rate 0 and an open DBEdit3, and the calculation is skipped here. Any other
    // type closes DBEdit3 and calculates: type 7 on an invoice of 10,000.00 first gets that base
    // in step 3, which is why the calculation comes last.
    if (digitado)
        Campo("ALIQUOTA").setValue(0);
    DBEdit3->setEnabled(digitado);
    if (!digitado)
        DBEdit1Exit(DBEdit1);
}

void TF_NotaEntradaDetalheOutraTributacao::DBEdit1Exit(QObject *)
{
    if (!Editando(MainTable))
        return;
    // When the rule gives no value for the tax type, IMPOSTO_CREDITADO keeps what it has.
    if (const auto v = tn::ValorOutroImposto(Campo("TIPO_IMPOSTO").asInteger(), Numero(Campo("BASE_CALCULO")),
                                             Numero(Campo("ALIQUOTA"))))
        Campo("IMPOSTO_CREDITADO").setAsCurrency(*v);
}
