// The cost shares of a title through its detail and the share dialog "Distribuição Financeira":
// the first share proposes the whole value and the second what is left, the share's checks run
// when it is stored, and deleting a share warns of what is left to distribute.
#include "PayablesFixture.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "controls/ToolBar.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <memory>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;

namespace {

class PayableCostDialog : public PayablesTest {};

} // namespace

TEST_F(PayableCostDialog, SharesAreAddedThroughTheDialogAndTheirDeleteWarnsOfWhatIsLeft)
{
    // Configuracao takes its value as SQL text: the number stands bare here, while the text on the
    // next line brings its own single quotes.
    Configuracao unificado("plano_contas_unificado", QStringLiteral("0"));
    Configuracao metodo("calculo_faturamento", QStringLiteral("'METODO_A'"));
    Empresa empresa;
    Pecuarista fornecedor;
    EspecieTitulo especie{{0, QStringLiteral("TTK")}};
    SemEspecies especies;
    especies.concede(especie);
    Empenho despesa{{.grupo = 1}};
    Empenho receita{{.grupo = 3}};
    ObjetoCusto objeto;
    // Both items are linked to the same object for the company, so when the revenue item is
    // refused further down, its group is the reason and not a missing link.
    objeto.ligaEmpenho(despesa, empresa.codigo());
    objeto.ligaEmpenho(receita, empresa.codigo());
    TituloPagarDados d;
    d.fornecedor = fornecedor.codigoFornecedor();
    d.numero = QStringLiteral("C-1");
    d.emissao = QDate::currentDate();
    d.vencimento = QDate::currentDate().addDays(30);
    // The amounts expected at the end derive from this 300.00: it is proposed whole to the first
    // share, and 200 remains once 100.00 is stored.
    d.valor = QStringLiteral("300.00");
    d.origem = QStringLiteral("D");
    d.especie = especie.sequencial();
    TituloPagar titulo(empresa, d);

    // Handlers and answers are queued here before the click that needs them, because a modal
    // dialog blocks the click until its handler has returned.
    ui::ScriptedUi roteiro;
    auto lista = ui::make<TF_Titulo_Pagar>();
    lista->show();
    lista->CheckBox2->setChecked(true);
    lista->CheckBox3->setChecked(true);
    ui::guarded([&] { lista->B_PesquisaClick(lista->B_Pesquisa); });
    // The edit further down works on the current row of this query, so the test stops here if the
    // title can't be found rather than edit some other title.
    ASSERT_TRUE(lista->Q_TituloPagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), titulo.sequencial()));

    // Filled by the handlers while the dialogs run and compared after they have closed, so it must
    // live outside them.
    QStringList propostos;
    // A share of the dialog: the proposed value, then the item and object typed and stored.
    const auto parcela = [&](const Empenho &e, const char *valor) {
        // The handler runs after parcela has returned, when the add button opens the share dialog.
        // valor is therefore copied, as the parameter is gone by then, while e refers to an
        // Empenho of the test body, which is still alive.
        roteiro.onModal([&, valor](QDialog &dlg) {
            auto &custo = static_cast<TF_Titulo_Pagar_Detalhe_Custo &>(dlg);
            platform::db::Query &q = *F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar;
            // The proposal has to be read before the next line overwrites it with the typed value.
            propostos << q.fieldByName(QStringLiteral("VALOR")).asCurrency().toString();
            q.fieldByName(QStringLiteral("VALOR")).setAsCurrency(dinheiro(valor));
            q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(e.codigo());
            q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setValue(objeto.codigo());
            ui::guarded([&] { custo.B_Grava->performClick(); });
            return ui::mrOk;
        });
    };
    // This handler is queued for the detail window that B_AlteraClick opens at the end. While it
    // runs it queues one further handler before each click on the add button, so dialogs and
    // handlers pair up one to one.
    roteiro.onModal([&](QDialog &dlg) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(dlg);
        parcela(despesa, "100.00");
        ui::guarded([&] { detalhe.b_adicionaClick(detalhe.b_adiciona); });
        parcela(despesa, "50.00");
        ui::guarded([&] { detalhe.b_adicionaClick(detalhe.b_adiciona); });
        // An item of a revenue group is refused when stored: the dialog stays with its message.
        roteiro.onModal([&](QDialog &d2) {
            // VALOR is left as proposed here and isn't added to propostos, which is why that list
            // ends with two entries although the dialog opens three times.
            platform::db::Query &q = *F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar;
            q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(receita.codigo());
            q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setValue(objeto.codigo());
            ui::guarded([&] { static_cast<TF_Titulo_Pagar_Detalhe_Custo &>(d2).B_Grava->performClick(); });
            return ui::mrCancel;
        });
        ui::guarded([&] { detalhe.b_adicionaClick(detalhe.b_adiciona); });
        // The refusal is looked for by its text among the collected messages, so its position in
        // the list doesn't matter.
        EXPECT_TRUE(roteiro.messages.size() > 0 &&
                    std::any_of(roteiro.messages.begin(), roteiro.messages.end(), [](const auto &m) {
                        return m.text ==
                               QStringLiteral(
                                   "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não "
                                   "Operacionais' !");
                    }));
        // The last share deleted: the warning of what is left.
        roteiro.answer(ui::mrYes); // "Deseja excluir registro?"
        // The refused share left no row, so the highest id belongs to the 50.00 share stored
        // second. Deleting that one leaves the 100.00 share.
        const qint64 segunda = sql(QStringLiteral("select max(id_custo_titulo_pagar) from zorva_fin.custo_titulo_pagar "
                                                  "where sequencial_titulo_pagar = %1")
                                       .arg(titulo.sequencial()))
                                   .toLongLong();
        EXPECT_TRUE(detalhe.Q_Custo_Titulo_Pagar->locate(QStringLiteral("ID_CUSTO_TITULO_PAGAR"), segunda));
        // The yes to the delete question must already be queued at this point, since the question
        // is put inside this click.
        ui::guarded([&] { detalhe.b_excluiClick(detalhe.b_exclui); });
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    ui::guarded([&] { lista->B_AlteraClick(lista->B_Altera); });

    // The collected messages are joined into the trace, so a failed check below also prints what
    // the windows said.
    QStringList mostradas;
    for (const auto &m : roteiro.messages)
        mostradas << m.text;
    SCOPED_TRACE(mostradas.join(u'|').toStdString());
    // The first proposal is the full 300 and the second is 300 - 100 = 200. The text form of the
    // amounts carries no trailing zeros.
    EXPECT_EQ(propostos, (QStringList{QStringLiteral("300"), QStringLiteral("200")}));
    // Count, sum and id check come back as one text. After 100.00 and 50.00 were stored and the
    // second deleted, one row with 100.00 is left, and its id must be at least 900000.
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) || ' ' || sum(valor) || ' ' || bool_and(id_custo_titulo_pagar >= 900000) "
                           "from zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar = %1")
                .arg(titulo.sequencial())),
        QStringLiteral("1 100.00 true"));
    // With 100.00 still distributed out of 300.00, the warning names 200,00, written with a
    // decimal comma.
    EXPECT_TRUE(std::any_of(roteiro.messages.begin(), roteiro.messages.end(), [](const auto &m) {
        return m.text == QStringLiteral("Atenção! Faltam 200,00 a serem distribuídos na apuração dos custos!!!");
    }));
}
