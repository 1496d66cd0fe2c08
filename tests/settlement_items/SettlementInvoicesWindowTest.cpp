// "Detalhe do Acerto" with "Detalhes do Acerto - Notas Fiscais" and the tab "Ocorrências" where
// the clerk meets them: the kind and model rules of the invoice dialog, the access key's exit, the
// value against the species lines, a generation that fails, and the occurrence rows checked as they
// are typed in the grid.
#include "C_PesquisaGlobal5.h"
#include "Fixtures.h"
#include "NotasAcerto.h"
#include "QStringPrinter.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_ItemFaturamentoDetalheNotasFiscais.h"
#include "U_ItemFaturamentoDetalheNotasFiscaisLinhasComplemento.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "core/Errors.h"
#include "db/Database.h"

#include <QDialog>
#include <QScopeGuard>

using namespace settlement_test;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
using testing_support::PecuaristaDados;

namespace {

// Drives the settlement window and its invoice dialog with scripted clicks and compares fields,
// panels, messages and stored rows with what the clerk should get. SetUp gives each test a legal
// entity's settlement with received lots, a gross value of 5000 and one stored invoice of 3000.00.
// A handler has to be queued with ui.onModal before the call that opens its window, since
// AlteraRegistro and the button clicks come back only once that window is left. Handlers end with
// mrCancel, so whatever a test finds stored afterwards was written while the window was open. The
// window works on the query held in registro, which must therefore exist before AlteraRegistro.
class SettlementInvoicesWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        // The window keeps a plain pointer to the form data, so a is declared before w and
        // outlives it.
        w->Acerto = &a;
        a.codigoEmpresa = empresa.codigo();
        a.idOrdemCompra = ordem.id();
        // The two dates differ by one day so that a test can tell which of them the dialog copied:
        // the issue date is 10 May, the entry date 9 May.
        a.postagem.dataEmissao = QDate(2026, 5, 10);
        a.postagem.dataEntrada = QDate(2026, 5, 9);
        // Closing and reopening makes the query read the stored rows again. The callback
        // dereferences registro, so it must not run before a test has assigned one.
        a.AtivaQueryAcerto = [this] {
            registro->close();
            registro->open();
        };
        // The received lots are what later blocks linking and unlinking producer invoices once a
        // test turns the settlement into a natural person's.
        recebeLotes(ordem, pecuarista.idPropriedadeRural());
        // Category 990101 is marked as a complement category and set as the company's own, which
        // is where the dialog gets it for kind C. The insert tolerates a row already there,
        // because this runs before every test. Setting acerto_pessoa_juridica to 1 makes this a
        // legal entity's settlement.
        sql(QStringLiteral("insert into zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
                           "nota_complemento, ativa) values (990101, 'COMPLEMENTO TESTE', 1, 1) on conflict do nothing;"
                           "update zorva_pec.parametros set categoria_complemento = 990101 where codigo_empresa = %1;"
                           "update zorva_pec.acerto set acerto_pessoa_juridica = 1, valor_bruto = 5000 "
                           "where id_acerto = %2")
                .arg(n(empresa.codigo()), n(acerto.id())));
        // This invoice is the reason linhas() starts at "1", and its 3000.00 is the ceiling for
        // the debit in the occurrence test.
        terceiro = notasAcerto.nova(acerto.id(), QStringLiteral("3000.00"), QStringLiteral("D"));
    }

    // Opens the window on the settlement, then "Inclui NF PJ / NFe", and runs `passo` in the dialog.
    void dialogo(const std::function<void(TF_ItemFaturamentoDetalheNotasFiscais &)> &passo)
    {
        registro = registroAcerto(ordem.id());
        // The handlers nest like the windows: the outer one runs when AlteraRegistro shows the
        // settlement, and it queues the inner one just before the click that opens the invoice
        // dialog. Control then returns through both cancels before AlteraRegistro ends.
        ui.onModal([&](QDialog &) {
            ui.onModal([&](QDialog &d) {
                passo(static_cast<TF_ItemFaturamentoDetalheNotasFiscais &>(d));
                return int(platform::ui::mrCancel);
            });
            w->SpeedButton17->performClick();
            return int(platform::ui::mrCancel);
        });
        w->AlteraRegistro(*registro);
    }

    // Index 0 is kind J, 1 is C and 2 is P; tipo(d, 2), for example, writes "P" to TIPO_NOTA. The
    // field is written before the click handler is called, so that rules reading the record
    // already find the new kind. The index picks straight from a list of three and must stay
    // within 0 to 2.
    static void tipo(TF_ItemFaturamentoDetalheNotasFiscais &d, int indice)
    {
        d.cxDBRadioTipoNota->setItemIndex(indice);
        d.MainTable->fieldByName(QStringLiteral("TIPO_NOTA")).setValue(QStringList{"J", "C", "P"}[indice]);
        d.cxDBRadioTipoNotaClick(d.cxDBRadioTipoNota);
    }

    // Returns the field as text, so numeric columns are compared with strings such as "4".
    QString f(TF_ItemFaturamentoDetalheNotasFiscais &d, const char *c) const
    {
        return d.MainTable->fieldByName(QString::fromLatin1(c)).asString();
    }

    // Counts the stored invoices of the settlement, not those shown in the window, and returns the
    // count as text.
    QString linhas() const
    {
        return scalar(QStringLiteral("select count(*) from zorva_pec.acerto_nota_fiscal where id_acerto = %1")
                          .arg(n(acerto.id())));
    }

    platform::ui::ScriptedUi ui;
    // Members are built in the order written here: ordem needs empresa and pecuarista, and acerto
    // needs ordem. They are destroyed in reverse, so a dependent object goes before the one it was
    // built from.
    Empresa empresa;
    Pecuarista pecuarista{
        PecuaristaDados{.tipoEntidade = QStringLiteral("J"), .cpfCnpj = QStringLiteral("90.845.205/0001-60")}};
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
    // Id of the invoice stored by SetUp, used by tests that alter that row or expect something to
    // point at it.
    qint64 terceiro = 0;
    TFormularioAcerto a;
    std::unique_ptr<TF_ItemFaturamentoDetalhe> w = platform::ui::make<TF_ItemFaturamentoDetalhe>();
    // Null until a test assigns it; each assignment replaces the previous query, so every opening
    // starts from a fresh read.
    std::unique_ptr<platform::db::Query> registro;
};

} // namespace

// Kind J copies a producer invoice (its edits read-only, no key, no lines); C and P take the form's
// dates, model 4 and their lines, C its company's complement category; model 5 asks for the key;
// P takes the next number as a proposal, species "NFe" and model 5, and cancelling takes nothing.
TEST_F(SettlementInvoicesWindow, DialogAppliesTheKindAndModelRules)
{
    const notas_acerto::Numeracao numeracao = notas_acerto::LeNumeracao(db(), empresa.codigo());
    // Read before the dialog opens, to be compared with the number the dialog offers and with a
    // second proposal after the cancel. A proposal that reserved its number would make the second
    // one differ.
    const qint64 proposta = notas_acerto::ProponNumero(db(), numeracao).numero;
    const QString antes = linhas();
    // Expectations inside a handler that never ran would go unnoticed; the flag proves that the
    // dialog was really shown.
    bool mostrou = false;
    dialogo([&](TF_ItemFaturamentoDetalheNotasFiscais &d) {
        mostrou = true;
        // J is the kind the dialog opens with, before any call to tipo().
        EXPECT_EQ(f(d, "TIPO_NOTA"), QStringLiteral("J"));
        EXPECT_TRUE(d.b_NumeroNota->isVisibleTo(&d));
        EXPECT_TRUE(d.DBEditNotaFiscal->isReadOnly());
        EXPECT_FALSE(d.Panel_Chave->isVisibleTo(&d));
        EXPECT_FALSE(d.Panel_Especies->isVisibleTo(&d));

        tipo(d, 1);
        EXPECT_EQ(f(d, "MODELO_DOCUMENTO_FISCAL"), QStringLiteral("4"));
        EXPECT_EQ(f(d, "ESPECIE"), QStringLiteral("NFP"));
        // 10 May is the issue date given in SetUp; 9 May here would mean that the entry date had
        // been copied.
        EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime().date(), QDate(2026, 5, 10));
        EXPECT_EQ(f(d, "CATEGORIA_COMPLEMENTO"), QStringLiteral("990101"));
        EXPECT_EQ(f(d, "DESC_CATEGORIA_COMPLEMENTO"), QStringLiteral("COMPLEMENTO TESTE"));
        EXPECT_TRUE(d.Panel_Especies->isVisibleTo(&d));
        EXPECT_EQ(d.lblDescricaoGrid->text(), QStringLiteral("Espécies que serão complementadas"));
        EXPECT_FALSE(d.DBEditValor->isReadOnly());
        // RegraModelo works from the record, so the model is written first. Under kind C the
        // species follows the model: 4 gives NFP, 5 gives NFe and 6 gives NF.
        d.MainTable->fieldByName(QStringLiteral("MODELO_DOCUMENTO_FISCAL")).setValue(5);
        d.RegraModelo();
        EXPECT_EQ(f(d, "ESPECIE"), QStringLiteral("NFe"));
        EXPECT_TRUE(d.Panel_Chave->isVisibleTo(&d));
        // Going on from 5 to 6 shows that the key panel is hidden again, not only shown.
        d.MainTable->fieldByName(QStringLiteral("MODELO_DOCUMENTO_FISCAL")).setValue(6);
        d.RegraModelo();
        EXPECT_EQ(f(d, "ESPECIE"), QStringLiteral("NF"));
        EXPECT_FALSE(d.Panel_Chave->isVisibleTo(&d));

        // The record still holds model 6 and species NF from the steps above, so the values 5 and
        // NFe prove that choosing P overwrites them.
        tipo(d, 2);
        EXPECT_EQ(f(d, "ESPECIE"), QStringLiteral("NFe"));
        EXPECT_EQ(f(d, "MODELO_DOCUMENTO_FISCAL"), QStringLiteral("5"));
        EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("NUMERO_NOTA")).asLargeInt(), proposta);
        EXPECT_FALSE(d.DBEditNotaFiscal->isEnabled());
        EXPECT_FALSE(d.Panel_Icms->isVisibleTo(&d));
        EXPECT_EQ(d.lblDescricaoGrid->text(), QStringLiteral("Itens"));
    });
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(linhas(), antes) << "a cancelled dialog stores nothing";
    // Equal proposals before and after show that the number was only displayed.
    EXPECT_EQ(notas_acerto::ProponNumero(db(), numeracao).numero, proposta) << "and takes no number";
}

// Leaving a typed key fills model 5, the series from its digits 23 to 25 without leading zeros
// and the number from 26 to 34; a complement's value must be the sum of its lines.
TEST_F(SettlementInvoicesWindow, KeyExitAndValueCheckOfAComplement)
{
    dialogo([&](TF_ItemFaturamentoDetalheNotasFiscais &d) {
        // Kind C starts with model 4, so the model 5 expected below can only come from leaving the
        // key.
        tipo(d, 1);
        // The 44 digits read as 50 (state), 2612 (year and month), 90845205000241 (issuer), 55
        // (model), 001 (series), 000003190 (number), then the numeric code and the check digit.
        d.MainTable->fieldByName(QStringLiteral("CHAVE_ACESSO"))
            .setValue(QStringLiteral("50261290845205000241550010000031901482139751"));
        // December 2026 agrees with the 2612 in digits 3 to 6 of the key.
        d.DataEmissao->setDate(QDate(2026, 12, 10));
        // The key was set on the field and not typed, so the exit handler is called directly to
        // run its rules.
        d.DBEdit10ChaveAcessoExit(d.DBEdit10ChaveAcesso);
        EXPECT_EQ(f(d, "MODELO_DOCUMENTO_FISCAL"), QStringLiteral("5"));
        // Digits 23 to 25 are "001" and become "1"; digits 26 to 34 are "000003190" and become
        // "3190".
        EXPECT_EQ(f(d, "SERIE"), QStringLiteral("1"));
        EXPECT_EQ(f(d, "NUMERO_NOTA"), QStringLiteral("3190"));
        EXPECT_EQ(f(d, "ESPECIE"), QStringLiteral("NFe"));

        // No species line exists yet, so 1000.00 stands against a sum of zero.
        d.MainTable->fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("1000.00"));
        const QString diverge = QStringLiteral("Atenção! O Valor Total da Nota não confere com a soma do valor total "
                                               "lançado em Espécies que serão complementadas\rVerifique!");
        EXPECT_FALSE(d.ValidaValorNota());
        EXPECT_EQ(ui.lastMessage(), diverge) << "no line at all";
        // Saving has to end in Abort and not just in a message, because nothing may be written
        // after a refusal.
        EXPECT_THROW(d.B_GravaClick(d.B_Grava), platform::Abort);
    });
    // Only the invoice from SetUp is left.
    EXPECT_EQ(linhas(), QStringLiteral("1"));
}

// A rancher invoice taken from a producer invoice whose generation fails is not stored, and the
// dialog stays open with its values; the rules refuse an invoice without a producer invoice.
TEST_F(SettlementInvoicesWindow, AFailingGenerationStoresNothingAndKeepsTheDialog)
{
    const qint64 produtor = notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    dialogo([&](TF_ItemFaturamentoDetalheNotasFiscais &d) {
        // All fields but the producer invoice are filled in, so the first save can be refused for
        // that one reason. The second save has it and gets as far as the generation.
        d.MainTable->fieldByName(QStringLiteral("NUMERO_NOTA")).setValue(77);
        d.MainTable->fieldByName(QStringLiteral("SERIE")).setValue(QStringLiteral("1"));
        d.MainTable->fieldByName(QStringLiteral("ESPECIE")).setValue(QStringLiteral("NFP"));
        d.MainTable->fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("100.00"));
        EXPECT_THROW(d.B_GravaClick(d.B_Grava), platform::Abort);
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Nota Fiscal do Produtor não informada!"));
        d.MainTable->fieldByName(QStringLiteral("ID_NOTA_FISCAL_PRODUTOR")).setValue(produtor);
        // The hook sees the text of each statement before it runs and throws only for the one that
        // calls the generation; the others pass. The save therefore fails in the middle, after its
        // checks have been met.
        db().beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QLatin1String("pkg_acerto__gera_acerto_nota_fiscal")))
                throw platform::Exception(QStringLiteral("falha provocada"));
        };
        EXPECT_THROW(d.B_GravaClick(d.B_Grava), platform::Exception);
        // The hook is taken off at once, so that the provoked failure stays confined to this one
        // save.
        db().beforeExecute = nullptr;
        // The dialog must survive the failure with number 77 still in it, so that the clerk can
        // try again without retyping.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(f(d, "NUMERO_NOTA"), QStringLiteral("77"));
        // Counted while the dialog is still open: the failed save itself left no row, whatever the
        // cancel does later.
        EXPECT_EQ(linhas(), QStringLiteral("1"));
    });
    EXPECT_EQ(linhas(), QStringLiteral("1"));
}

// An occurrence row typed in the grid: an all-blank row is dropped without a word, a missing
// field or an unknown code is refused with its message, a debit beyond the invoice's value is
// refused, and a sound row is stored.
TEST_F(SettlementInvoicesWindow, OccurrenceRowsAreCheckedAsTheyArePosted)
{
    // Type D makes 99101 a debit. Another test inserts the same code, hence the tolerance for an
    // existing row; 99999, used below, stands for a code that is not registered.
    sql(QStringLiteral("insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values "
                       "(99101, 'DEBITO TESTE', 'D') on conflict do nothing"));
    registro = registroAcerto(ordem.id());
    ui.onModal([&](QDialog &) {
        platform::db::Query &q = *w->Q_OcorrenciaAcerto;
        const auto campo = [&](const char *c) -> platform::db::Field & {
            return q.fieldByName(QString::fromLatin1(c));
        };
        w->SpeedButton7->performClick();
        EXPECT_EQ(q.state(), platform::db::DatasetState::Insert);
        // The blank row still ends in Abort, so the post does not go through, but the dataset is
        // back in Browse and no message was shown.
        EXPECT_THROW(q.post(), platform::Abort);
        EXPECT_EQ(q.state(), platform::db::DatasetState::Browse) << "the blank row is dropped";
        EXPECT_TRUE(ui.messages.isEmpty());

        // From here one row is repaired step by step. Each refusal leaves it in edit, so the date,
        // code, remark and value can be added without starting a new row.
        w->SpeedButton7->performClick();
        // The date alone is enough for the row to count as filled in, which turns the silent drop
        // into a message about the next missing field.
        campo("DATA").setAsDateTime(QDateTime(QDate(2026, 5, 10), QTime()));
        EXPECT_THROW(q.post(), platform::Abort);
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Código da Ocorrência não informado!"));
        campo("CODIGO_OCORRENCIA").setValue(99999);
        // The code is checked on leaving its column, before any post, so the column's exit handler
        // is called directly.
        EXPECT_THROW(w->DBGrid4ColExit(w->DBGrid4->columnByField(QStringLiteral("CODIGO_OCORRENCIA"))),
                     platform::Abort);
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Código da Ocorrência não cadastrado!"));
        campo("CODIGO_OCORRENCIA").setValue(99101);
        w->DBGrid4ColExit(w->DBGrid4->columnByField(QStringLiteral("CODIGO_OCORRENCIA")));
        // The exit of a known code also fills in the label, here from type D.
        EXPECT_EQ(campo("DESCRICAO_TIPO").asString(), QStringLiteral("Débito"));
        EXPECT_THROW(q.post(), platform::Abort);
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Observação da Ocorrência não informada!"));
        campo("OBSERVACAO").setValue(QStringLiteral("Frete"));
        // 3000.00 less a debit of 3000.01 is -0.01 and is refused; the 3000.00 used next leaves
        // exactly zero, which is allowed.
        campo("VALOR").setValue(QStringLiteral("3000.01"));
        EXPECT_THROW(q.post(), platform::Abort);
        EXPECT_EQ(ui.lastMessage(),
                  QStringLiteral("O Valor da Nota menos a Soma (Créditos menos Débitos) das Ocorrências não pode ser "
                                 "menor que zero!"));
        campo("VALOR").setValue(QStringLiteral("3000.00"));
        q.post();
        return int(platform::ui::mrCancel);
    });
    w->AlteraRegistro(*registro);
    // The test never set the origin or the invoice: "M" and the id of the invoice from SetUp were
    // filled in by the window.
    EXPECT_EQ(scalar(QStringLiteral("select valor || '/' || origem || '/' || id_acerto_nota_fiscal from "
                                    "zorva_pec.ocorrencia_acerto where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("3000.00/M/%1").arg(n(terceiro)));
}

// A company of country 5860 shows the invoice numbers of both lists and of both F3 lookups of
// producer invoices under its document-number mask; another company shows plain numbers, also in a
// lookup opened after one under the mask.
TEST_F(SettlementInvoicesWindow, Country5860ShowsInvoiceNumbersUnderItsMask)
{
    // The insert turns into an update if the company already has a parameter row, so the mask is
    // in force either way.
    sql(QStringLiteral("insert into zorva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento) "
                       "values (%1, '000-0000000') on conflict (codigo_empresa) do update set "
                       "mascara_numero_documento = excluded.mascara_numero_documento")
            .arg(n(empresa.codigo())));
    // The guard also runs when the test is left early, and before the fixture's members, the
    // company among them, are destroyed.
    const auto remove = qScopeGuard([this] {
        sql(QStringLiteral("delete from zorva_mat.nota_entrada_parametros where codigo_empresa = %1")
                .arg(n(empresa.codigo())));
    });
    notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    // Reads the lookup's query through its global window, so it is called only from a handler that
    // runs while the lookup is open. The column is found by its heading, and the trailing spaces
    // in one heading are part of the name.
    const auto formatoPesquisa = [](const char *coluna) {
        return F_PesquisaGlobal5->Query->fieldByName(QString::fromUtf8(coluna)).displayFormat();
    };
    // The order matters: 5860 goes first so that the pass with 1058 opens its lookups after masked
    // ones and would reveal a mask left behind.
    for (const char *pais : {"5860", "1058"}) {
        SCOPED_TRACE(pais);
        testing_support::Configuracao c("codigo_pais_empresa", QString::fromLatin1(pais));
        registro = registroAcerto(ordem.id());
        QString formato, formatoProdutor, vincula, terceiroF3;
        ui.onModal([&](QDialog &) {
            formato = w->Q_AcertoNotaFiscal->fieldByName(QStringLiteral("NUMERO_NOTA")).displayFormat();
            formatoProdutor =
                w->Q_NotaFiscalProdutor->fieldByName(QStringLiteral("NUMERO_NOTA_FISCAL_PRODUTOR")).displayFormat();
            ui.onModal([&](QDialog &) {
                vincula = formatoPesquisa("Nota");
                return int(platform::ui::mrCancel);
            });
            w->SpeedButton18->performClick();
            // Three windows deep: the settlement opens the invoice dialog, whose button opens the
            // lookup. Each handler is queued just before the click that needs it.
            ui.onModal([&](QDialog &d) {
                ui.onModal([&](QDialog &) {
                    terceiroF3 = formatoPesquisa("Nota Fiscal      ");
                    return int(platform::ui::mrCancel);
                });
                static_cast<TF_ItemFaturamentoDetalheNotasFiscais &>(d).b_NumeroNota->performClick();
                return int(platform::ui::mrCancel);
            });
            w->SpeedButton17->performClick();
            return int(platform::ui::mrCancel);
        });
        w->AlteraRegistro(*registro);
        // For the other country the expected format is empty, meaning that no mask was set on the
        // field.
        const QString esperado =
            QLatin1String(pais) == QLatin1String("5860") ? QStringLiteral("000-0000000") : QString();
        EXPECT_EQ(formato, esperado);
        EXPECT_EQ(formatoProdutor, esperado);
        EXPECT_EQ(vincula, esperado) << "the lookup of \"Documentos Referenciados\"";
        EXPECT_EQ(terceiroF3, esperado) << "the lookup of the rancher invoice";
    }
}

// The settlement's own invoice a natural person's posting links (kind "F") is listed with its label.
TEST_F(SettlementInvoicesWindow, TheSettlementsOwnInvoiceIsListedWithItsKind)
{
    // Changes the kind of the stored invoice before the window reads it.
    sql(QStringLiteral("update zorva_pec.acerto_nota_fiscal set tipo_nota = 'F' where id_acerto_nota_fiscal = %1")
            .arg(n(terceiro)));
    registro = registroAcerto(ordem.id());
    QString rotulo;
    ui.onModal([&](QDialog &) {
        rotulo = w->Q_AcertoNotaFiscal->fieldByName(QStringLiteral("TIPO_NOTA_DESCRICAO")).asString();
        return int(platform::ui::mrCancel);
    });
    w->AlteraRegistro(*registro);
    EXPECT_EQ(rotulo, QStringLiteral("Própria do Acerto"));
}

// A species line of an own invoice whose category is not a complement category needs a quantity:
// neither saving nor closing the line's dialog lets a quantity of 0 through; the same line of a
// complement invoice passes.
TEST_F(SettlementInvoicesWindow, SpeciesLineOfAnOwnInvoiceNeedsAQuantityToBeSavedOrClosed)
{
    const QString semQuantidade = QStringLiteral(
        "Atenção! É necessário informar a quantidade, a Categoria Informada não é de Nota de Complemento");
    bool viu = false;
    dialogo([&](TF_ItemFaturamentoDetalheNotasFiscais &d) {
        tipo(d, 2);
        // With the category empty, the invoice does not count as having a complement category, so
        // the quantity rule applies.
        d.MainTable->fieldByName(QStringLiteral("CATEGORIA_NOTA_PROPRIA")).clear();
        ui.onModal([&](QDialog &) {
            viu = true;
            auto &e = *d.F_Especie;
            // A new line starts with quantity 1, so the test has to write the 0 itself.
            EXPECT_EQ(e.MainTable->fieldByName(QStringLiteral("QUANTIDADE")).asString(), QStringLiteral("1"));
            e.MainTable->fieldByName(QStringLiteral("QUANTIDADE")).setValue(0);
            // Emptied here so that the count of 2 below stands for one refusal from closing and
            // one from saving.
            ui.clear();
            EXPECT_FALSE(e.closeForm());
            EXPECT_EQ(ui.lastMessage(), semQuantidade);
            EXPECT_THROW(e.B_GravaClick(e.B_Grava), platform::Abort);
            EXPECT_EQ(ui.messages.size(), 2);
            // The kind is changed on the invoice, not on the line: the rule looks at the parent
            // dialog's record. The quantity is still 0, so only the kind explains the different
            // answer.
            d.MainTable->fieldByName(QStringLiteral("TIPO_NOTA")).setValue(QStringLiteral("C"));
            EXPECT_TRUE(e.ValidaQuantidadeEspecie()) << "a complement's line may have no quantity";
            return int(platform::ui::mrCancel);
        });
        d.F_Especie->NovoRegistro(*d.Q_AcertoEspecieComplemento);
    });
    EXPECT_TRUE(viu);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.acerto_especie_complemento where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("0"));
}

// While a natural person's settlement has slaughtered lots its producer invoices are neither linked
// nor unlinked: each button says so, shows the lots and opens no lookup.
TEST_F(SettlementInvoicesWindow, ProducerInvoicesAreNotLinkedWhileTheSettlementHasLots)
{
    // SetUp made this a legal entity's settlement; the refusal under test concerns natural
    // persons.
    sql(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 0 where id_acerto = %1")
            .arg(n(acerto.id())));
    const qint64 produtor = notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    // The invoice is linked beforehand, so that there is something the unlink button could wrongly
    // release.
    sql(QStringLiteral("update zorva_pec.nota_fiscal_produtor set id_acerto = %1 where id_nota_fiscal_produtor = %2")
            .arg(n(acerto.id()), n(produtor)));
    registro = registroAcerto(ordem.id());
    // A pointer to member lets the table name a button of the window without an instance. The two
    // texts differ in capitals and final punctuation, so each button is checked against its own.
    struct Caso {
        platform::controls::SpeedButton *TF_ItemFaturamentoDetalhe::*botao;
        const char *texto;
    } casos[] = {
        {&TF_ItemFaturamentoDetalhe::SpeedButton18,
         "Operação não permitida! \rExistem Lotes Abatidos para este acerto!"},
        {&TF_ItemFaturamentoDetalhe::SpeedButton20,
         "Operação não permitida! \rExistem Lotes abatidos para este acerto."},
    };
    ui.onModal([&](QDialog &) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.texto);
            // Moves to some tab other than the lots first: index 1 if the lots are at 0, otherwise
            // index 0. Only then does finding the lots tab in front prove that the button brought
            // it there.
            w->PageControl2->setCurrentIndex(w->PageControl2->indexOf(w->TS_LotesAbatidos) == 0 ? 1 : 0);
            ui.clear();
            (w.get()->*c.botao)->performClick();
            EXPECT_EQ(ui.lastMessage(), QString::fromUtf8(c.texto));
            EXPECT_EQ(w->PageControl2->currentWidget(), w->TS_LotesAbatidos);
            EXPECT_TRUE(ui.modalWindows.isEmpty()) << "no lookup";
        }
        return int(platform::ui::mrCancel);
    });
    w->AlteraRegistro(*registro);
    // The invoice still points at the settlement, so the unlink button changed nothing.
    EXPECT_EQ(scalar(QStringLiteral("select id_acerto from zorva_pec.nota_fiscal_produtor "
                                    "where id_nota_fiscal_produtor = %1")
                         .arg(n(produtor))),
              n(acerto.id()));
}

// "Exclui Ocorrência": an automatic TFSA occurrence is refused with its message and kept; the last
// manual occurrence of an invoice whose entry invoice has payable titles goes with those titles and
// their payment lines, and the tab shows what is stored.
TEST_F(SettlementInvoicesWindow, DeletingOccurrencesThroughTheTab)
{
    // The entry invoice behind the stored invoice; the payable titles created below hang on this
    // number.
    const qint64 seq = scalar(QStringLiteral("select sequencial_nota_entrada from zorva_pec.acerto_nota_fiscal "
                                             "where id_acerto_nota_fiscal = %1")
                                  .arg(n(terceiro)))
                           .toLongLong();
    sql(QStringLiteral("insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values "
                       "(99101, 'DEBITO TESTE', 'D') on conflict do nothing"));
    // Inserts straight into the table, because the origin is what the test varies: "A" for
    // automatic, "M" for manual.
    const auto ocorrencia = [&](const char *origem) {
        sql(QStringLiteral("insert into zorva_pec.ocorrencia_acerto (id_ocorrencia_acerto, id_acerto, "
                           "id_acerto_nota_fiscal, data, codigo_ocorrencia, observacao, valor, origem) values "
                           "(nextval('zorva_pec.sq_ocorrencia_acerto'), %1, %2, current_date, 99101, 'Frete', 100, "
                           "'%3')")
                .arg(n(acerto.id()), n(terceiro), QString::fromLatin1(origem)));
    };
    // string_agg gives null when there are no rows, so "-" stands for no occurrence left.
    const QString ocorrencias =
        QStringLiteral("select coalesce(string_agg(origem, ','), '-') from zorva_pec.ocorrencia_acerto "
                       "where id_acerto = %1")
            .arg(n(acerto.id()));
    QString mensagem;
    // Opens the window anew, clicks delete on the occurrences tab and returns how many rows the
    // grid still has; -1 would mean that the handler never ran. The messages are cleared just
    // before the click, so mensagem belongs to it.
    const auto exclui = [&] {
        registro = registroAcerto(ordem.id());
        int linhas = -1;
        ui.onModal([&](QDialog &) {
            w->PageControl1->setCurrentWidget(w->TS_Ocorrencias);
            ui.clear();
            w->SpeedButton10->performClick();
            mensagem = ui.lastMessage();
            linhas = w->Q_OcorrenciaAcerto->recordCount();
            return int(platform::ui::mrCancel);
        });
        w->AlteraRegistro(*registro);
        return linhas;
    };

    ocorrencia("A");
    EXPECT_EQ(exclui(), 1);
    EXPECT_EQ(mensagem, QStringLiteral("Ocorrência de cálculo de TFSA automático deve ser excluído através do "
                                       "\"Desfazer TFSA\"?"));
    EXPECT_EQ(scalar(ocorrencias), QStringLiteral("A"));

    // The refused automatic row is removed by hand, which makes the manual one the invoice's last
    // occurrence, the case in which the titles go too.
    sql(QStringLiteral("delete from zorva_pec.ocorrencia_acerto where id_acerto = %1").arg(n(acerto.id())));
    ocorrencia("M");
    const auto comTitulo = linhaPagamentoComTitulo(acerto.id(), seq, empresa.codigo(), QStringLiteral("3000.00"));
    // Titles are counted by entry invoice and payment lines by settlement: "1/1" before the
    // deletion, "0/0" after it.
    const QString titulos =
        QStringLiteral("select (select count(*) from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1) "
                       "|| '/' || (select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %2)")
            .arg(n(seq), n(acerto.id()));
    EXPECT_EQ(scalar(titulos), QStringLiteral("1/1"));
    EXPECT_EQ(exclui(), 0); // "Confirma a exclusão desta Ocorrência?" answered Yes
    EXPECT_EQ(mensagem, QStringLiteral("Confirma a exclusão desta Ocorrência?"));
    EXPECT_EQ(scalar(ocorrencias), QStringLiteral("-"));
    EXPECT_EQ(scalar(titulos), QStringLiteral("0/0"));
}
