// The payment-line dialogs of a settlement on a small host: a cached query of the settlement's
// payment lines as the items window lists them (due date as "dd/mm/yyyy" text, the descriptions
// of form and item), edited through the dialog's handlers while it is shown; and the one check
// of an accounting item as a ledger account.
#include "Builders.h"
#include "C_PesquisaGlobal5.h"
#include "ContaContabil.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_AcertoDetalheItem.h"
#include "U_DetalheAcertoFormaPagamento.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "core/Errors.h"
#include "db/Field.h"
#include "db/Query.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QLabel>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::Currency;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

QString sql(const QString &texto)
{
    return TestDatabase::instance().scalar(texto);
}

// The text may hold several statements separated by semicolons; the setup and cleanup below send
// theirs in a single call.
void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// Amounts are written as text with a dot for the decimals, so an expected cent value does not pass
// through a floating-point literal.
Currency c(const char *texto)
{
    return Currency::fromText(QString::fromLatin1(texto));
}

// Reference rows of the suite (codes far from the demo's), removed at its end.
constexpr int kCabeca = 9801; // head office of the test company
constexpr int kOutra = 9802;  // a company of which it is no branch

// Builds one item for each reason to accept or refuse: 99004 is inactive, 99005 is not financial,
// 99006 has its account in kOutra, 99007 in the head office, and 99008's account 990008 is the
// parent of 990009. Item 99009 sits in the other group although its accounts belong to the
// company, so the group alone keeps it out of the lookup. The configuration is copied to
// public.config_anterior before the update changes it; a copy that already exists is left as it
// is.
void criaReferencias(int empresa)
{
    // The arguments fill the markers by number, not by place: %1 is the test company, %2 its head
    // office and %3 the unrelated company. A marker may be repeated, and a literal percent sign
    // followed by a digit in this text would be taken for one.
    exec(QStringLiteral(
        "insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) values "
        "  (9910, 'DEZ DIAS', 10), (9911, 'ONZE DIAS', 11), (9930, 'TRINTA DIAS', 30), (9900, 'SEM DIAS', null);"
        "insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) values (99, 'VENCIMENTO DIGITADO', 0) "
        "  on conflict (codigo_forma_pagamento) do nothing;"
        "insert into zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, contabilizar) values "
        "  (9901, 'TT', 'TITULO DE TESTE', 1), (9902, 'NC', 'NAO CONTABILIZADA', 0);"
        "insert into zorva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) values (9901, 'GRUPO TESTE', 'D'), "
        "  (9902, 'OUTRO GRUPO', 'D');"
        "insert into zorva_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, ativo, tipo_empenho_financeiro) values "
        "  (99001, 'A VISTA TESTE', 9901, 1, 1), (99002, 'A PRAZO TESTE', 9901, 1, 1), (99003, 'TRANSFERENCIA TESTE', 9901, 1, 1),"
        "  (99004, 'DESATIVADO', 9901, 0, 1), (99005, 'NAO FINANCEIRO', 9901, 1, 0), (99006, 'DE OUTRA EMPRESA', 9901, 1, 1),"
        "  (99007, 'DA MATRIZ', 9901, 1, 1), (99008, 'CONTA COM FILHAS', 9901, 1, 1), (99009, 'DE OUTRO GRUPO', 9902, 1, 1);"
        "insert into zorva_fis.filial (codigo_empresa, codigo_empresa_filial) values (%2, %1);"
        "insert into zorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_empresa, codigo_conta_contabil_pai) values "
        "  (990001, 99001, 'A VISTA', %1, null), (990002, 99002, 'A PRAZO', %1, null), (990003, 99003, 'TRANSF', %1, null),"
        "  (990004, 99004, 'DESATIVADO', %1, null), (990005, 99005, 'NAO FIN', %1, null), (990006, 99006, 'OUTRA', %3, null),"
        "  (990007, 99007, 'MATRIZ', %2, null), (990008, 99008, 'MAE', %1, null), (990009, 99009, 'FILHA', %1, 990008),"
        "  (990010, 99009, 'OUTRO GRUPO', %1, null);"
        "insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) values "
        "  (nextval('zorva.sq_feriado'), %1, date '2026-04-09', 'Feriado de teste');"
        "insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values (9901, 'DESCONTO TESTE', 'D');"
        "create table if not exists public.config_anterior as select * from zorva.config_zorva;"
        "update zorva.config_zorva set empenho_a_vista = 99001, empenho_a_prazo = 99002, grupo_empenho = 9901, "
        "  plano_contas_unificado = 0")
             .arg(empresa)
             .arg(kCabeca)
             .arg(kOutra));
}

// Restores the configuration from the saved copy before dropping that copy, then deletes accounts
// before items and items before their groups, so a row goes before the one it refers to. Form 99
// stays: its insert skips an existing row, so nothing here tells whether the suite or the
// installation added it. The holidays are deleted by company, not by date.
void removeReferencias(int empresa)
{
    exec(QStringLiteral(
        "update zorva.config_zorva z set empenho_a_vista = a.empenho_a_vista, empenho_a_prazo = a.empenho_a_prazo, "
        "  grupo_empenho = a.grupo_empenho, plano_contas_unificado = a.plano_contas_unificado from public.config_anterior a;"
        "drop table public.config_anterior;"
        "delete from zorva_pec.ocorrencia where codigo_ocorrencia = 9901;"
        "delete from zorva.feriado where codigo_empresa = %1;"
        "delete from zorva_fis.conta_contabil where codigo_conta_contabil between 990001 and 990010;"
        "delete from zorva_fis.filial where codigo_empresa = %2 and codigo_empresa_filial = %1;"
        "delete from zorva_ger.empenho where codigo_empenho between 99001 and 99009;"
        "delete from zorva_ger.grupo_empenho where codigo_grupo_empenho in (9901, 9902);"
        "delete from zorva_fin.especie_titulo where sequencial_especie_titulo in (9901, 9902);"
        "delete from zorva_mat.forma_pagamento where codigo_forma_pagamento in (9910, 9911, 9930, 9900)")
             .arg(empresa)
             .arg(kCabeca));
}

// The description of code 99 (the installation's own when it has one).
QString descricao99()
{
    return sql(QStringLiteral("select descricao from zorva_mat.forma_pagamento where codigo_forma_pagamento = 99"));
}

// Changes the flag in every row of the configuration table, not in an open dialog, so the tests
// call it before they show one. TearDown puts it back to 0.
void unificado(int valor)
{
    exec(QStringLiteral("update zorva.config_zorva set plano_contas_unificado = %1").arg(valor));
}

// The host's payment lines of one settlement, as the items window lists and stores them.
struct Linhas {
    Query q{nullptr, QStringLiteral("Data_Base")};
    platform::db::UpdateSQL upd;

    // The parameter has to be set before open, and the insert handler must be in place before a
    // dialog adds a line.
    explicit Linhas(qint64 acerto)
    {
        // DATA comes out as text, so the dialogs read and write it as "dd/mm/yyyy". The two quoted
        // aliases come from the joins and appear in neither write statement: a handler may fill
        // them for display without touching a table. Ordering by the key gives the tests a stable
        // first and second line.
        q.setSql(QStringLiteral(
            "SELECT afp.id_acerto_forma_pagamento, afp.id_acerto, afp.codigo_forma_pagamento, afp.sequencial_especie_titulo,\n"
            "       to_char(afp.data, 'DD/MM/YYYY') AS data, afp.percentagem, afp.valor, afp.codigo_empenho,\n"
            "       afp.situacao_pagamento, fp.descricao AS \"Forma Pagamento\", e.descricao AS \"Empenho\"\n"
            "  FROM zorva_pec.acerto_forma_pagamento afp\n"
            "  LEFT JOIN zorva_mat.forma_pagamento fp ON fp.codigo_forma_pagamento = afp.codigo_forma_pagamento\n"
            "  LEFT JOIN zorva_ger.empenho e ON e.codigo_empenho = afp.codigo_empenho\n"
            " WHERE afp.id_acerto = :ID_ACERTO\n"
            " ORDER BY afp.id_acerto_forma_pagamento"));
        // Edits stay in this query until they are applied, so a line that is shown and then
        // cancelled leaves the table as it was.
        q.setCachedUpdates(true);
        // The cast reads the text by the session's DateStyle, which must put the day first: with
        // the month first, 09/04/2026 would become 4 September and 15/05/2026 would fail.
        upd.insertSql = QStringList{QStringLiteral(
            "INSERT INTO zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento,\n"
            "  sequencial_especie_titulo, data, percentagem, valor, codigo_empenho, situacao_pagamento)\n"
            "VALUES (:ID_ACERTO_FORMA_PAGAMENTO, :ID_ACERTO, :CODIGO_FORMA_PAGAMENTO, :SEQUENCIAL_ESPECIE_TITULO,\n"
            "  CAST(:DATA AS timestamp), :PERCENTAGEM, :VALOR, :CODIGO_EMPENHO, :SITUACAO_PAGAMENTO)")};
        // The row is found by the key it had when read. The settlement and SITUACAO_PAGAMENTO are
        // not in the list, so editing a line leaves both unchanged in the table.
        upd.modifySql = QStringList{QStringLiteral(
            "UPDATE zorva_pec.acerto_forma_pagamento SET codigo_forma_pagamento = :CODIGO_FORMA_PAGAMENTO,\n"
            "  sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO, data = CAST(:DATA AS timestamp),\n"
            "  percentagem = :PERCENTAGEM, valor = :VALOR, codigo_empenho = :CODIGO_EMPENHO\n"
            " WHERE id_acerto_forma_pagamento = :OLD_ID_ACERTO_FORMA_PAGAMENTO")};
        q.setUpdateObject(&upd);
        // Runs for each line a dialog adds and supplies the columns the clerk does not type. The
        // key is drawn from the sequence at once, so a cancelled line uses up a number too. The
        // settlement's id is captured by value and does not depend on the constructor's argument
        // staying alive.
        q.afterInsert = [acerto](Dataset &d) {
            d.fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"))
                .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_ACERTO_FORMA_PAGAMENTO")));
            d.fieldByName(QStringLiteral("ID_ACERTO")).setAsInteger(acerto);
            d.fieldByName(QStringLiteral("SITUACAO_PAGAMENTO")).setAsString(QStringLiteral("C"));
        };
        q.paramByName(QStringLiteral("ID_ACERTO")).setAsInteger(acerto);
        q.open();
    }
    ~Linhas() { q.afterInsert = nullptr; }
};

class PaymentLineDialogTest : public testing::Test {
protected:
    // Shared by all tests of the suite and built once. Each test therefore has to leave the
    // settlement without lines or occurrences, which TearDown sees to.
    static inline std::unique_ptr<Empresa> empresa;
    static inline std::unique_ptr<Pecuarista> pecuarista;
    static inline std::unique_ptr<OrdemCompra> ordem;
    static inline std::unique_ptr<Acerto> acerto;

    // The order matters: the purchase order is built on the company and the rancher, the
    // settlement on the order, and the reference rows need the company's code.
    static void SetUpTestSuite()
    {
        attachLibrary();
        empresa = std::make_unique<Empresa>();
        pecuarista = std::make_unique<Pecuarista>();
        ordem = std::make_unique<OrdemCompra>(*empresa, *pecuarista);
        acerto = std::make_unique<Acerto>(*ordem);
        criaReferencias(empresa->codigo());
    }
    static void TearDownTestSuite()
    {
        // Comes first because it still needs the company's code; the objects are then released in
        // the reverse order of their making.
        removeReferencias(empresa->codigo());
        acerto.reset();
        ordem.reset();
        pecuarista.reset();
        empresa.reset();
    }
    // Deletes by settlement rather than by known keys, because a line saved through a dialog has
    // no builder object in the test. It also resets the chart flag, so a test that ends early with
    // the flag at 1 does not affect the next.
    void TearDown() override
    {
        exec(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1;"
                            "delete from zorva_pec.ocorrencia_acerto where id_acerto = %1")
                 .arg(acerto->id()));
        unificado(0);
    }

    // Stands in for the user: a test queues what to do with the next modal window through onModal,
    // and the messages shown are collected here for checking.
    ui::ScriptedUi ui;

    // The common starting point, which a test copies and changes before showing the dialog. The
    // settlement and slaughter dates are eight days apart, so a due date shows which of the two it
    // was counted from.
    TContextoFormaPagamento contexto() const
    {
        TContextoFormaPagamento k;
        k.codigoEmpresa = empresa->codigo();
        k.dataAcerto = QDate(2026, 3, 10);
        k.dataAbate = QDate(2026, 3, 2);
        k.empenhoTransferencia = 99003;
        return k;
    }

    // A stored line of the settlement.
    void linha(int forma, const char *percentagem, const char *valor, int empenho = 99001, int especie = 9901)
    {
        // Every stored line falls due on 09/04/2026; what varies is the form, the percentage, the
        // value, the item and the species. The defaults are the cash item 99001 and species 9901.
        linhasGravadas.push_back(std::make_unique<testing_support::FormaPagamentoAcerto>(
            *acerto, testing_support::FormaPagamentoAcertoDados{.codigoFormaPagamento = forma,
                                                                .especieTitulo = especie,
                                                                .empenho = empenho,
                                                                .data = QDate(2026, 4, 9),
                                                                .percentagem = QString::fromLatin1(percentagem),
                                                                .valor = QString::fromLatin1(valor)}));
    }
    // Keeps the builder objects of the stored lines alive until the fixture itself is destroyed,
    // which is after the test body and TearDown.
    std::vector<std::unique_ptr<testing_support::FormaPagamentoAcerto>> linhasGravadas;

    // Shows a dialog of class D on the host's lines (a new line, or the first one) and runs
    // `passo` while it is shown; the showing is then left (an unsaved line is cancelled).
    template <class D>
    void mostra(Linhas &l, bool novo, const TContextoFormaPagamento &k, const std::function<void(D &)> &passo)
    {
        auto d = ui::make<D>();
        // Set before the showing, since the handlers work from this context.
        d->Contexto = k;
        bool mostrado = false;
        // The callback has to be registered before the call that opens the window, because that
        // call does not return until the window closes. The cast relies on the next modal window
        // being this very dialog.
        ui.onModal([&](QDialog &janela) {
            mostrado = true;
            passo(static_cast<D &>(janela));
            return int(ui::mrCancel);
        });
        if (novo)
            d->NovoRegistro(l.q);
        else
            d->AlteraRegistro(l.q);
        // Without this check a dialog that failed to open would skip every expectation inside
        // passo and the test would still pass.
        EXPECT_TRUE(mostrado);
    }
    // D cannot be deduced from a lambda passed as std::function, so calls that name no class land
    // on this overload and get TF_DetalheAcertoFormaPagamento. Tests of the other dialog name
    // their class.
    void mostra(Linhas &l, bool novo, const TContextoFormaPagamento &k,
                const std::function<void(TF_DetalheAcertoFormaPagamento &)> &passo)
    {
        mostra<TF_DetalheAcertoFormaPagamento>(l, novo, k, passo);
    }
};

// Takes the common base class, so it serves both dialogs. An empty field reads as empty text,
// which the tables of cases write as "".
QString campo(TCF_DetalheAcertoFormaPagamento &d, const char *nome)
{
    return d.MainTable->fieldByName(QString::fromUtf8(nome)).asString();
}

// Types a payment form and leaves its box.
void forma(TCF_DetalheAcertoFormaPagamento &d, const QVariant &codigo)
{
    // The handler is called directly, with no focus change, so the field must already hold the
    // code when it runs. An empty QVariant stands for a cleared box.
    d.MainTable->fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(codigo);
    d.DBEdit1Exit(d.DBEdit1);
}

// The limit lies between 10 and 11 days: up to 10 gives the configured cash item 99001, from 11
// the term item 99002. A form without days or without a row counts as cash, and a transfer
// overrides the days: form 9930 has 30 days, yet gives 99003.
TEST_F(PaymentLineDialogTest, LeavingThePaymentFormProposesTheDefaultAccountingItem)
{
    struct Caso {
        const char *nome;
        QVariant forma;
        int transferencia;
        const char *empenho, *descricao, *formaDescricao;
    };
    const Caso casos[] = {
        {"10 days: cash", 9910, 0, "99001", "A VISTA TESTE", "DEZ DIAS"},
        {"11 days: term", 9911, 0, "99002", "A PRAZO TESTE", "ONZE DIAS"},
        {"a form without days: cash", 9900, 0, "99001", "A VISTA TESTE", "SEM DIAS"},
        {"an unknown form: cash, no description", 9123, 0, "99001", "A VISTA TESTE", ""},
        {"code 99: cash", 99, 0, "99001", "A VISTA TESTE", "*"},
        {"a transfer: the transfer item whatever the days", 9930, 1, "99003", "TRANSFERENCIA TESTE", "TRINTA DIAS"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        Linhas l(acerto->id());
        TContextoFormaPagamento ctx = contexto();
        ctx.compraTransferencia = k.transferencia;
        mostra(l, true, ctx, [&](TF_DetalheAcertoFormaPagamento &d) {
            // Starts from an item that no case expects, so a handler that left the field alone
            // would fail. It also shows that the proposal replaces an item already entered.
            d.MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).setAsInteger(99007);
            forma(d, k.forma);
            EXPECT_EQ(campo(d, "CODIGO_EMPENHO"), QString::fromLatin1(k.empenho));
            EXPECT_EQ(campo(d, "Empenho"), QString::fromLatin1(k.descricao));
            // The asterisk marks the form whose description depends on the installation and is
            // therefore read from the table.
            EXPECT_EQ(campo(d, "Forma Pagamento"),
                      *k.formaDescricao == '*' ? descricao99() : QString::fromLatin1(k.formaDescricao));
        });
    }
}

// The code "A" counts from the slaughter date, an empty one from the settlement's. With the limits
// off, 09/04/2026 stands although it is a holiday; with them on it moves to Friday 10/04/2026.
// Wednesday 01/04/2026 is already a business day and stays in both cases.
TEST_F(PaymentLineDialogTest, DueDateCountsTheFormsDaysAndMovesToABusinessDayOnlyWithTheLimitsOn)
{
    struct Caso {
        const char *nome;
        const char *formaCalculo;
        int alcada;
        QVariant forma;
        const char *vencimento;
    };
    // 10/03/2026 + 30 = 09/04/2026, a holiday of the company; 02/03/2026 + 30 = 01/04/2026.
    const Caso casos[] = {
        {"from the settlement's date", "", 0, 9930, "09/04/2026"},
        {"from the slaughter date", "A", 0, 9930, "01/04/2026"},
        {"a holiday with the limits on: the next business day", "", 1, 9930, "10/04/2026"},
        {"a business day with the limits on stays", "A", 1, 9930, "01/04/2026"},
        {"an unknown form leaves the date", "", 1, 9123, "25/12/2026"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        Linhas l(acerto->id());
        TContextoFormaPagamento ctx = contexto();
        ctx.formaCalculoVencimento = QString::fromLatin1(k.formaCalculo);
        ctx.ativaAlcadaCompra = k.alcada;
        mostra(l, true, ctx, [&](TF_DetalheAcertoFormaPagamento &d) {
            // A date none of the known forms produces, so the case of the unknown form can prove
            // that nothing was written over it.
            d.MainTable->fieldByName(QStringLiteral("DATA")).setAsString(QStringLiteral("25/12/2026"));
            forma(d, k.forma);
            EXPECT_EQ(campo(d, "DATA"), QString::fromLatin1(k.vencimento));
            // Form 9123 has no row, so no date is worked out and the box must stay open for
            // typing.
            const bool conhecida = k.forma.toInt() != 9123;
            EXPECT_EQ(d.DBDateEdit1->isEnabled(), !conhecida) << "a computed date is not typed";
            EXPECT_EQ(d.DBDateEdit1->text(), QString::fromLatin1(k.vencimento)) << "the box shows the text date";
        });
    }
}

// The steps build on each other in a single dialog: a computed date closes the box, form 99 opens
// it again, and the date typed then has to survive both a zero and an empty code.
TEST_F(PaymentLineDialogTest, Code99LeavesTheDueDateToTheClerkAndCodeZeroChangesNothing)
{
    Linhas l(acerto->id());
    mostra(l, true, contexto(), [&](TF_DetalheAcertoFormaPagamento &d) {
        forma(d, 9930);
        EXPECT_FALSE(d.DBDateEdit1->isEnabled());
        forma(d, 99);
        EXPECT_TRUE(d.DBDateEdit1->isEnabled());
        EXPECT_FALSE(d.DBDateEdit1->isReadOnly());
        EXPECT_EQ(campo(d, "DATA"), QStringLiteral("09/04/2026")) << "the date tried first stays";
        // Goes through the control rather than the field, to show that the box writes its date
        // back to the line as text.
        d.DBDateEdit1->setDate(QDate(2026, 5, 15));
        EXPECT_EQ(campo(d, "DATA"), QStringLiteral("15/05/2026"));
        for (const QVariant &nada : {QVariant(0), QVariant()}) {
            // Set again on each pass, so a proposal made for a zero or empty code would show up as
            // a changed item. This is also the item the saved line carries at the end.
            d.MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).setAsInteger(99007);
            forma(d, nada);
            EXPECT_EQ(campo(d, "DATA"), QStringLiteral("15/05/2026"));
            EXPECT_EQ(campo(d, "CODIGO_EMPENHO"), QStringLiteral("99007"));
            EXPECT_EQ(campo(d, "Forma Pagamento"), descricao99());
        }
        // Saved with the typed date.
        d.MainTable->fieldByName(QStringLiteral("PERCENTAGEM")).setAsInteger(100);
        // The showing still ends with mrCancel, so reading the line from the table afterwards
        // proves that Grava stored it and that the later cancel does not undo it.
        d.Grava();
    });
    EXPECT_EQ(sql(QStringLiteral("select to_char(data, 'DD/MM/YYYY') || ' ' || codigo_empenho from zorva_pec.acerto_forma_pagamento "
                                 "where id_acerto = %1")
                      .arg(acerto->id())),
              QStringLiteral("15/05/2026 99007"));
}

// Shows two stored lines in turn, the first with the unified chart and the second without, because
// the label and the state of the date box are settled when the dialog is shown.
TEST_F(PaymentLineDialogTest, ShowingAnExistingLineKeepsItsStateForTheHost)
{
    // Uses species 9902 instead of the default, so the species list has to move to the line's own
    // entry for the check to pass.
    linha(9930, "40.00", "1000.00", 99001, 9902);
    linha(99, "60.00", "1500.00");
    unificado(1);
    Linhas l(acerto->id());
    mostra(l, false, contexto(), [&](TF_DetalheAcertoFormaPagamento &d) {
        EXPECT_EQ(F_DetalheAcertoFormaPagamento, &d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalhes da Forma de Pagamento"));
        EXPECT_FALSE(d.DBDateEdit1->isEnabled()) << "a form other than 99";
        // The dialog keeps the line's figures as they were on showing, and the percentage a second
        // time in Old_Porcentagem for comparison on leaving the box.
        EXPECT_EQ(d.porcentagem_anterior, c("40"));
        EXPECT_EQ(d.valor_anterior, c("1000"));
        EXPECT_EQ(d.Old_Porcentagem, campo(d, "PERCENTAGEM"));
        EXPECT_EQ(d.plano_contas_unificado, 1);
        EXPECT_EQ(d.Label7->text(), QStringLiteral("Conta Contábil"));
        EXPECT_EQ(d.Q_EspecieTitulo->fieldByName(QStringLiteral("CODIGO_ESPECIE")).asString(), QStringLiteral("NC"))
            << "the species data set stands on the line's species";
        EXPECT_EQ(d.DBLookupComboBox1->currentText(), QStringLiteral("NC"));
        // The value box edits the raw number.
        d.DBEdit4Enter(d.DBEdit4);
        EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("VALOR")).displayFormat(), QString());
        d.DBEdit4Exit(d.DBEdit4);
        // In the format the comma asks for thousands and the dot marks the decimals; the text
        // shown uses the Brazilian signs, so 1000 reads 1.000,00.
        EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("VALOR")).displayFormat(), QStringLiteral("##,###,##0.00"));
        EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("VALOR")).displayText(), QStringLiteral("1.000,00"));
    });
    EXPECT_EQ(F_DetalheAcertoFormaPagamento, nullptr) << "the global variable is released with the dialog";
    // AlteraRegistro works on the row the query stands on, so this step is what brings up the line
    // with form 99.
    l.q.next();
    unificado(0);
    mostra(l, false, contexto(), [&](TF_DetalheAcertoFormaPagamento &d) {
        EXPECT_TRUE(d.DBDateEdit1->isEnabled()) << "code 99";
        EXPECT_EQ(d.Label7->text(), QStringLiteral("Empenho"));
    });
}

TEST_F(PaymentLineDialogTest, LeavingThePercentageWorksOutTheValueFromBaseAndOccurrences)
{
    // Entered as a positive 500.00; the type 'D' of occurrence 9901 makes the dialog count it as
    // -500.00. It belongs to the settlement and so applies to every case below.
    const testing_support::OcorrenciaAcerto desconto(*acerto, 9901, {.valor = QStringLiteral("500.00")});
    struct Caso {
        const char *nome;
        const char *valorAntes; // "" for none
        const char *antes, *depois;
        const char *base;
        int pessoaJuridica;
        const char *valor;
    };
    const Caso casos[] = {
        {"unchanged percentage keeps the value", "1000.00", "10", "10", "20000.00", 0, "1000.00"},
        {"50 to 40 on 10,000.00 with -500.00 of occurrences", "4750.00", "50", "40", "10000.00", 0, "3800.00"},
        {"unchanged percentage without a value", "0", "25", "25", "10500.00", 0, "2500.00"},
        {"a half cent goes to the even cent (50.02)", "", "", "50", "600.05", 0, "50.02"},
        {"a half cent goes to the even cent (50.08)", "", "", "50", "600.15", 0, "50.08"},
        {"a legal entity's base is the invoice", "", "", "10", "90000.00", 1, "950.00"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TContextoFormaPagamento ctx = contexto();
        ctx.valorLiquido = c(k.base);
        ctx.acertoPessoaJuridica = k.pessoaJuridica;
        // Filled in for every case, so those that are no legal entity also show that the invoice
        // is left out: the last case takes 10% of 10,000.00 - 500.00, not of 90,000.00.
        ctx.valorNotaFiscal = c("10000.00");
        Linhas l(acerto->id());
        mostra(l, true, ctx, [&](TF_DetalheAcertoFormaPagamento &d) {
            platform::db::Field &p = d.MainTable->fieldByName(QStringLiteral("PERCENTAGEM"));
            platform::db::Field &v = d.MainTable->fieldByName(QStringLiteral("VALOR"));
            if (*k.antes)
                p.setAsString(QString::fromLatin1(k.antes));
            if (*k.valorAntes)
                v.setAsString(QString::fromLatin1(k.valorAntes));
            // Entering the box is what records the old percentage, so it must come after the
            // starting figures and before the new one.
            d.DBEdit3Enter(d.DBEdit3);
            p.setAsString(QString::fromLatin1(k.depois));
            d.DBEdit3Exit(d.DBEdit3);
            EXPECT_EQ(v.asCurrency(), c(k.valor));
            EXPECT_EQ(d.VvalorOcorrencia, c("-500.00"));
            // The two remembered texts must agree exactly when the case leaves the percentage as
            // it was; an empty start against 50 counts as a change.
            EXPECT_EQ(d.New_Porcentagem == d.Old_Porcentagem, std::strcmp(k.antes, k.depois) == 0);
        });
    }
}

// All cases run in one open dialog, so messages and description are cleared before each; otherwise
// a passing case would still see the previous refusal.
TEST_F(PaymentLineDialogTest, AnInactiveOrNonFinancialItemIsRefusedInItsBox)
{
    struct Caso {
        const char *nome;
        int empenho;
        const char *mensagem; // "" passes
        const char *descricao;
    };
    const Caso casos[] = {
        {"inactive", 99004, "Empenho Desativado!!", "DESATIVADO"},
        {"not financial", 99005, "Empenho não ativado para Financeiro!!", "NAO FINANCEIRO"},
        {"an unknown item passes", 424242, "", ""},
        {"an active financial item", 99002, "", "A PRAZO TESTE"},
    };
    Linhas l(acerto->id());
    mostra(l, true, contexto(), [&](TF_DetalheAcertoFormaPagamento &d) {
        for (const Caso &k : casos) {
            SCOPED_TRACE(k.nome);
            ui.clear();
            d.MainTable->fieldByName(QStringLiteral("Empenho")).clear();
            d.MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).setAsInteger(k.empenho);
            bool recusado = false;
            try {
                // A refusal is raised as platform::Abort after the message. Calling the handler
                // directly means the test has to catch it itself, or the remaining cases would not
                // run.
                d.DBEdit2Exit(d.DBEdit2);
            } catch (const platform::Abort &) {
                recusado = true;
            }
            EXPECT_EQ(recusado, *k.mensagem != 0);
            EXPECT_EQ(ui.lastMessage(), QString::fromUtf8(k.mensagem));
            if (recusado) {
                EXPECT_EQ(ui.messages.last().type, ui::MsgType::Warning);
            }
            // The description is filled in even for a refused item, so the clerk sees which one
            // was meant; for an unknown code the field stays empty.
            EXPECT_EQ(campo(d, "Empenho"), QString::fromLatin1(k.descricao));
        }
    });
}

// Without the unified chart the list holds the active, financial items of the configured group:
// 99004, 99005 and 99009 are missing. With it the item must also have an account without children
// in the company or its head office, which removes 99006 and 99008 and keeps 99007.
TEST_F(PaymentLineDialogTest, TheItemLookupOffersLedgerAccountsOfTheCompanyOrItsHeadOfficeWithTheUnifiedChart)
{
    for (int unif : {0, 1}) {
        SCOPED_TRACE(unif ? "unified chart" : "items of the group");
        unificado(unif);
        Linhas l(acerto->id());
        mostra(l, true, contexto(), [&](TF_DetalheAcertoFormaPagamento &d) {
            QStringList oferecidos;
            // The outer dialog is still being shown at this point, so this callback is for the
            // search window opened by the click below and has to be registered before it.
            ui.onModal([&](QDialog &janela) {
                auto &pesquisa = static_cast<TF_PesquisaGlobal5 &>(janela);
                for (int i = 0; i < pesquisa.Query->recordCount(); ++i)
                    oferecidos << pesquisa.Query->valueAt(i, pesquisa.Query->fieldByName(QStringLiteral("Código"))).toString();
                // Placing the query on a row is the selection: after mrOk the dialog takes the
                // code and description of that row.
                EXPECT_TRUE(pesquisa.Query->locate(QStringLiteral("Código"), 99007));
                return int(ui::mrOk);
            });
            d.SpeedButton1Click(d.SpeedButton1);
            // The order of the search window is not under test. All codes have five digits, so
            // sorting them as text equals sorting by number.
            oferecidos.sort();
            const QStringList esperados =
                unif ? QStringList{QStringLiteral("99001"), QStringLiteral("99002"), QStringLiteral("99003"), QStringLiteral("99007")}
                     : QStringList{QStringLiteral("99001"), QStringLiteral("99002"), QStringLiteral("99003"),
                                   QStringLiteral("99006"), QStringLiteral("99007"), QStringLiteral("99008")};
            EXPECT_EQ(oferecidos, esperados);
            EXPECT_EQ(campo(d, "CODIGO_EMPENHO"), QStringLiteral("99007"));
            EXPECT_EQ(campo(d, "Empenho"), QStringLiteral("DA MATRIZ"));
        });
    }
}

// The check itself, through its service: no window, no message (the windows show their own).
TEST_F(PaymentLineDialogTest, TheLedgerAccountCheckRefusesWhatTheUnifiedChartDoesNotBook)
{
    struct Caso {
        const char *nome;
        int unificado;
        QVariant empenho;
        bool aceito;
    };
    const Caso casos[] = {
        {"the company's own account", 1, 99001, true},
        {"the head office's account", 1, 99007, true},
        {"another company's account", 1, 99006, false},
        {"another company's account, chart not unified", 0, 99006, true},
        {"an account with children", 1, 99008, false},
        {"an inactive item", 1, 99004, false},
        {"an item not enabled for the financial module", 1, 99005, false},
        {"an item that is no account", 1, 424242, false},
        {"an empty item is not checked", 1, QVariant(), true},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        unificado(k.unificado);
        EXPECT_EQ(conta_contabil::Aceita(BaseDados(), {empresa->codigo(), k.empenho}), k.aceito);
    }
    unificado(1);
    // The relation works in one direction: a branch may book on its head office's accounts, but
    // the head office may not book on those of a branch.
    EXPECT_TRUE(conta_contabil::Aceita(BaseDados(), {kCabeca, 99007})) << "the head office books its own";
    EXPECT_FALSE(conta_contabil::Aceita(BaseDados(), {kCabeca, 99001})) << "not its branch's";
    // Emptied just before a call that is known to refuse, so any message found afterwards could
    // have come from that call alone.
    ui.clear();
    EXPECT_FALSE(conta_contabil::Aceita(BaseDados(), {empresa->codigo(), 99006}));
    EXPECT_TRUE(ui.messages.isEmpty()) << "the check asks and shows nothing";
}

// Builds the context from a row of the settlement list and one of the parameters, instead of
// filling it by hand, and uses the second dialog class.
TEST_F(PaymentLineDialogTest, SettlementListMemberCountsFromTheServerDateAndKeepsAValueItHas)
{
    linha(9910, "30.00", "600.00");
    Query lista(nullptr, QStringLiteral("Data_Base"));
    // The row carries no settlement date, which is why the due date below is counted from the
    // server's current date.
    lista.setSql(QStringLiteral("SELECT %1 AS \"Empresa\", 1 AS compra_transferencia, CAST(2000.00 AS numeric(15,2)) AS valor_liquido")
                     .arg(empresa->codigo()));
    lista.open();
    Query parametros(nullptr, QStringLiteral("Data_Base"));
    parametros.setSql(QStringLiteral("SELECT CAST(99003 AS numeric(10)) AS empenho_transferencia"));
    parametros.open();
    const TContextoFormaPagamento ctx = TF_AcertoDetalheItem::ContextoDaLista(lista, &parametros);
    EXPECT_EQ(ctx.codigoEmpresa, empresa->codigo());
    // Read from the server like the dialog's own base date, then moved on by the 30 days of form
    // 9930. The limits are not switched on, so no business day is looked for.
    const QString hoje30 = DataHoraServidor().date().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    Linhas l(acerto->id());
    mostra<TF_AcertoDetalheItem>(l, true, ctx, [&](TF_AcertoDetalheItem &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Itens do Acerto Forma de Pagamento"));
        forma(d, 9930);
        EXPECT_EQ(campo(d, "DATA"), hoje30);
        EXPECT_EQ(campo(d, "CODIGO_EMPENHO"), QStringLiteral("99003")) << "the list's order is a transfer";
        d.MainTable->fieldByName(QStringLiteral("PERCENTAGEM")).setAsInteger(25);
        d.DBEdit3Exit(d.DBEdit3);
        // A new line has no value yet, so it is worked out: 25% of 2,000.00, with no occurrences,
        // is 500.00.
        EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("VALOR")).asCurrency(), c("500.00"));
        // The species list writes the line.
        d.DBLookupComboBox1->setKeyValue(9902);
        EXPECT_EQ(campo(d, "SEQUENCIAL_ESPECIE_TITULO"), QStringLiteral("9902"));
    });
    // The new line was cancelled, so this edits the stored one. 50% of 2,000.00 would be 1,000.00,
    // but its 600.00 stays even though the percentage changed, unlike in the other dialog.
    mostra<TF_AcertoDetalheItem>(l, false, ctx, [&](TF_AcertoDetalheItem &d) {
        d.MainTable->fieldByName(QStringLiteral("PERCENTAGEM")).setAsInteger(50);
        d.DBEdit3Exit(d.DBEdit3);
        EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("VALOR")).asCurrency(), c("600.00")) << "a line with a value keeps it";
        EXPECT_EQ(d.DBLookupComboBox1->currentText(), QStringLiteral("TT"));
    });
}

} // namespace
