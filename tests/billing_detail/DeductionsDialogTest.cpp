// "Parâmetros para o Acerto" on a settlement of the settlement form: the advances still available
// to the rancher, moving them into the working set and back, the value limit of a chosen advance,
// and "&Ok" recomputing and saving the settlement in one transaction.
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_DataModule_Library.h"
#include "U_FaturamentoDetalheDesconto.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace settlement_test;
using namespace testing_support;
using platform::Currency;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// Goes through TestDatabase. Rows of the working set are written through sessao instead, because
// they belong to the billing connection.
void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// Statements on the billing session itself (the working set belongs to that connection).
void sessao(const QString &texto)
{
    // Uses the named connection Data_Base, the same one disponiveis and conjunto read through, so
    // they see what is written here.
    Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(texto);
    q.execSQL();
}

// The working set is emptied after each test because its connection is shared by the suite; a row
// left over would be subtracted from the advances of a later test.
class DeductionsDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaSuite(); }
    void TearDown() override { sessao(QStringLiteral("DELETE FROM zorva_pec.temp_adiantamento_nota_entrada")); }
};

// Advances of a test: payable titles and order advances, removed with everything hung on them.
struct Adiantamentos {
    // Orders that received an advance through daOrdem, kept once each for the cleaning.
    QList<qint64> ordens;
    std::vector<std::unique_ptr<TituloPagar>> titulos; // removed after what hangs on them

    // Works in two passes: first what refers to a title, then the order advances. The titles
    // themselves go afterwards, when the vector is destroyed.
    ~Adiantamentos()
    {
        // The reimbursement titles are found through the link rows, so they must be deleted before
        // those; the link rows in turn are found through the supplier advance, which therefore
        // goes after them.
        for (const auto &titulo : titulos)
            exec(QStringLiteral(
                     "delete from zorva_fin.titulo_receber where sequencial_titulo_receber in "
                     "  (select ar.sequencial_titulo_receber from zorva_fin.adiantamento_resarcimento ar "
                     "     join zorva_fin.adiantamento_fornecedor af using (sequencial_adiantamento_fornecedor) "
                     "    where af.sequencial_titulo_pagar = %1);"
                     "delete from zorva_fin.adiantamento_resarcimento where sequencial_adiantamento_fornecedor in "
                     "  (select sequencial_adiantamento_fornecedor from zorva_fin.adiantamento_fornecedor "
                     "    where sequencial_titulo_pagar = %1);"
                     "delete from zorva_fin.adiantamento_fornecedor where sequencial_titulo_pagar = %1;"
                     "delete from zorva_mat.vencimentos_nota where sequencial_titulo_pagar = %1;"
                     "delete from zorva_pec.adiantamento_nota_entrada where sequencial_titulo_pagar = %1")
                     .arg(titulo->sequencial()));
        // Found by order and not by title, since an advance may have been made without a title.
        for (qint64 o : ordens)
            exec(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where id_adiantamento_compra_gado in "
                                "  (select id_adiantamento_compra_gado from zorva_pec.adiantamento_compra_gado "
                                "    where id_ordem_compra_gado = %1);"
                                "delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %1")
                     .arg(o));
    }

    // A payable title of the supplier; `baixa` settles it, `vencimento` days from today.
    qint64 titulo(qint64 fornecedor, int empresa, const QString &valor, bool baixa, int vencimento = 10,
                  const QString &origem = QStringLiteral("A"))
    {
        // The key is drawn before the row is built because the title number is made from it: key
        // 51 gives T-51, so two titles do not share a number.
        const qint64 t = sql(QStringLiteral("select nextval('zorva_fin.sq_titulo_pagar')")).toLongLong();
        const QDate hoje = QDate::currentDate();
        // A negative `vencimento` gives an overdue title: -2 is the day before yesterday. Without
        // `baixa` the settlement date stays empty, and the title counts as not settled.
        titulos.push_back(std::make_unique<TituloPagar>(
            empresa, TituloPagarDados{.sequencial = t,
                                      .fornecedor = fornecedor,
                                      .numero = QStringLiteral("T-%1").arg(t),
                                      .emissao = hoje,
                                      .vencimento = hoje.addDays(vencimento),
                                      .baixa = baixa ? std::optional<QDate>(hoje) : std::nullopt,
                                      .valor = valor,
                                      .origem = origem}));
        return t;
    }

    // An advance of the order, by payable title when `titulo` is not 0.
    qint64 daOrdem(qint64 ordem, const QString &valor, const QString &tipo, qint64 titulo)
    {
        // Remembers the order for the destructor; a second advance of the same order adds no
        // second entry.
        if (!ordens.contains(ordem))
            ordens << ordem;
        // A `titulo` of 0 becomes the SQL word null. The returned key matters for exactly that
        // case, as the available list then goes by the advance's own key instead of the title's.
        return sql(QStringLiteral(
                       "insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                       "  id_ordem_compra_gado, sequencial_titulo_pagar, data, valor, tipo) "
                       "values (nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, %2, current_date, %3, '%4') "
                       "returning id_adiantamento_compra_gado")
                       .arg(ordem)
                       .arg(titulo ? QString::number(titulo) : QStringLiteral("null"))
                       .arg(valor)
                       .arg(tipo))
            .toLongLong();
    }

    // A supplier advance of the title with a cost entry and a reimbursement title of `valor`,
    // of which `recebido` was received.
    void ressarcimento(qint64 titulo, int empresa, const QString &valor, const QString &recebido)
    {
        // The order of the statements matters. The supplier advance is added only when the title
        // has none, so this also works after financeiro, which already made one. Then currval
        // names the reimbursement title inserted just before it, on the same connection. With 500
        // as value and 300 as received, 200 stays open.
        exec(
            QStringLiteral(
                "insert into zorva_fin.adiantamento_fornecedor (sequencial_adiantamento_fornecedor, "
                "  codigo_empresa, sequencial_titulo_pagar) "
                "select nextval('zorva_fin.sq_adiantamento_fornecedor'), %2, %1 "
                " where not exists (select 1 from zorva_fin.adiantamento_fornecedor where sequencial_titulo_pagar = %1);"
                "insert into zorva_fin.custo_titulo_pagar (sequencial_titulo_pagar, valor) values (%1, 0);"
                "insert into zorva_fin.titulo_receber (sequencial_titulo_receber, valor, valor_recebido) "
                "values (nextval('zorva_fin.sq_titulo_receber'), %3, %4);"
                "insert into zorva_fin.adiantamento_resarcimento "
                "select af.sequencial_adiantamento_fornecedor, currval('zorva_fin.sq_titulo_receber') "
                "  from zorva_fin.adiantamento_fornecedor af where af.sequencial_titulo_pagar = %1")
                .arg(titulo)
                .arg(empresa)
                .arg(valor, recebido));
    }

    // A financial advance title of the supplier for the company.
    qint64 financeiro(qint64 fornecedor, int empresa, const QString &valor)
    {
        // Made as a settled title and not tied to an order through daOrdem, so it can reach the
        // list only as a financial advance.
        const qint64 t = titulo(fornecedor, empresa, valor, true);
        // This row also carries the supplier's code, which the one made by ressarcimento leaves
        // out.
        exec(QStringLiteral("insert into zorva_fin.adiantamento_fornecedor (sequencial_adiantamento_fornecedor, "
                            "  codigo_empresa, codigo_fornecedor, sequencial_titulo_pagar) "
                            "values (nextval('zorva_fin.sq_adiantamento_fornecedor'), %1, %2, %3)")
                 .arg(empresa)
                 .arg(fornecedor)
                 .arg(t));
        return t;
    }
};

// The available list as the dialog reads it: key -> (available, open reimbursement).
QMap<qint64, std::pair<QString, QString>> disponiveis(qint64 ordem, qint64 fornecedor, int empresa)
{
    Query q(nullptr, QStringLiteral("Data_Base"));
    // Runs the dialog's own statement and not a copy, so the test follows a change of that SQL.
    // The three parameters must be set before opening.
    q.setSql(TF_FaturamentoDetalheDesconto::SqlAdiantamento());
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    q.paramByName(QStringLiteral("CODIGO_PECUARISTA")).setValue(fornecedor);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    q.open();
    QMap<qint64, std::pair<QString, QString>> r;
    // Walks through the result and files each row under its key; if a key came twice, the later
    // row would replace the earlier one.
    for (platform::db::RecordWalk w(q); w.next();)
        r[q.fieldByName(QStringLiteral("CHAVE")).value().toLongLong()] = {
            q.fieldByName(QStringLiteral("Valor")).asCurrency().toString(),
            q.fieldByName(QStringLiteral("ressarcimento_Aberto")).asCurrency().toString()};
    return r;
}

// Builds one advance for each way an amount can be held back and compares the list in one reading.
// In the end the other order receives a settlement and its advance must appear.
TEST_F(DeductionsDialogTest, AvailableAdvancesSubtractWhatIsHeldOnceAndFollowTheirKinds)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    OrdemCompra outra(empresa, pecuarista);
    const qint64 forn = pecuarista.codigoFornecedor();
    const int emp = empresa.codigo();
    Adiantamentos a;
    // An advance of 1000.00 of which 300.00 was given back: 700.00 available.
    const qint64 reembolsado = a.titulo(forn, emp, QStringLiteral("1000.00"), true);
    a.daOrdem(ordem.id(), QStringLiteral("1000.00"), QStringLiteral("COMPRA"), reembolsado);
    // Received in full, so 1000 less 300 leaves 700 available and nothing open.
    a.ressarcimento(reembolsado, emp, QStringLiteral("300.00"), QStringLiteral("300.00"));
    // 200.00 in the working set, 150.00 in an entry invoice of a settlement.
    const qint64 noConjunto = a.titulo(forn, emp, QStringLiteral("500.00"), true);
    a.daOrdem(ordem.id(), QStringLiteral("500.00"), QStringLiteral("COMPRA"), noConjunto);
    // The working set keeps the key of the list in id_adiantamento_compra_gado, here the title's
    // key and not the one daOrdem returned. Of 500, the 200 held leave 300.
    sessao(
        QStringLiteral(
            "INSERT INTO zorva_pec.temp_adiantamento_nota_entrada (valor, valor_maximo, tipo, "
            "  id_ordem_compra_gado, id_adiantamento_compra_gado, titulo_pagar) VALUES (200, 500, 'COMPRA', %1, %2, 1)")
            .arg(ordem.id())
            .arg(noConjunto));
    // The settlement has to exist before its entry invoice, and the invoice before an advance can
    // be booked in it.
    Acerto acerto(ordem);
    const auto notaAcerto = notaEntrada(acerto.id());
    const qint64 nota = notaAcerto->sequencial();
    const qint64 naNota = a.titulo(forn, emp, QStringLiteral("400.00"), true);
    a.daOrdem(ordem.id(), QStringLiteral("400.00"), QStringLiteral("COMPRA"), naNota);
    // Booked by title: 400 less the 150 in the invoice leaves 250.
    exec(
        QStringLiteral(
            "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada, "
            "  sequencial_titulo_pagar, valor) values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %1, %2, 150)")
            .arg(nota)
            .arg(naNota));
    // An advance without a title, by its own key; one fully held is not listed.
    const qint64 semTitulo = a.daOrdem(ordem.id(), QStringLiteral("80.00"), QStringLiteral("FRETE"), 0);
    const qint64 esgotado = a.titulo(forn, emp, QStringLiteral("90.00"), true);
    a.daOrdem(ordem.id(), QStringLiteral("90.00"), QStringLiteral("COMPRA"), esgotado);
    // Given back in full: 90 less 90 leaves 0, and a row with nothing left must not be offered.
    a.ressarcimento(esgotado, emp, QStringLiteral("90.00"), QStringLiteral("90.00"));
    // Another order's advance: listed once that order has a settlement.
    const qint64 daOutra = a.titulo(forn, emp, QStringLiteral("250.00"), true);
    a.daOrdem(outra.id(), QStringLiteral("250.00"), QStringLiteral("COMPRA"), daOutra);
    // Financial titles: unpaid, fully compensated, partly reimbursed (300 received, 200 open).
    const qint64 livre = a.financeiro(forn, emp, QStringLiteral("600.00"));
    const qint64 compensado = a.financeiro(forn, emp, QStringLiteral("100.00"));
    // Compensated by its whole value of 100, which must take it out of the list.
    exec(QStringLiteral("update zorva_fin.titulo_pagar set valor_compensado = 100 where sequencial_titulo_pagar = %1")
             .arg(compensado));
    const qint64 parcial = a.financeiro(forn, emp, QStringLiteral("1000.00"));
    // Only the 300 received lowers the amount, 1000 to 700; the remaining 200 of the reimbursement
    // title appears as open and is not subtracted.
    a.ressarcimento(parcial, emp, QStringLiteral("500.00"), QStringLiteral("300.00"));

    auto lista = disponiveis(ordem.id(), forn, emp);
    const std::vector<std::tuple<const char *, qint64, QString, QString>> casos = {
        {"reimbursed 300 of 1000", reembolsado, QStringLiteral("700"), QStringLiteral("0")},
        {"200 in the working set", noConjunto, QStringLiteral("300"), QStringLiteral("0")},
        {"150 in an entry invoice", naNota, QStringLiteral("250"), QStringLiteral("0")},
        {"advance without title", semTitulo, QStringLiteral("80"), QStringLiteral("0")},
        {"unpaid financial title", livre, QStringLiteral("600"), QStringLiteral("0")},
        {"financial partly reimbursed", parcial, QStringLiteral("700"), QStringLiteral("200")},
    };
    for (const auto &[caso, chave, valor, aberto] : casos) {
        SCOPED_TRACE(caso);
        // Stops before the map is read by key, because the index operator would add an empty entry
        // for a missing one.
        ASSERT_TRUE(lista.contains(chave));
        // Compared as amounts and not as texts, so 700 and 700.00 count as equal.
        EXPECT_EQ(Currency::fromText(lista[chave].first), Currency::fromText(valor));
        EXPECT_EQ(Currency::fromText(lista[chave].second), Currency::fromText(aberto));
    }
    EXPECT_FALSE(lista.contains(esgotado)) << "nothing left of it";
    EXPECT_FALSE(lista.contains(compensado)) << "fully compensated";
    EXPECT_FALSE(lista.contains(daOutra)) << "its order has no settlement";

    {
        // Exists within this block only. Its creation is the single change between the two
        // readings, so it must be the reason the advance appears, with its full 250.
        Acerto daOutraOrdem(outra);
        lista = disponiveis(ordem.id(), forn, emp);
        ASSERT_TRUE(lista.contains(daOutra));
        EXPECT_EQ(Currency::fromText(lista[daOutra].first), Currency(250));
    }
    // Takes the invoice apart from the outside in: its advances, the settlement's reference, the
    // link row, and last the invoice. After that the settlement and the order can be removed by
    // their own destructors.
    exec(QStringLiteral("delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1;"
                        "update zorva_pec.acerto set sequencial_nota_entrada = null where id_acerto = %2;"
                        "delete from zorva_pec.acerto_nota_fiscal where id_acerto = %2;"
                        "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
             .arg(nota)
             .arg(acerto.id()));
}

// The settlement form on an order with one settlement, and the dialog opened on it by "&Parâmetros".
struct Cenario {
    // The members build on one another from top to bottom: the order needs company and rancher,
    // the settlement and the producer's invoice need the order. Changing their sequence would use
    // a member before it is built.
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    qint64 nfp = notaProdutor(ordem);
    Adiantamentos a;
    std::unique_ptr<Detalhe> d;

    Cenario()
    {
        // Ties the producer's invoice to the settlement before the form is opened below, so the
        // form starts with complete data.
        exec(QStringLiteral(
                 "update zorva_pec.nota_fiscal_produtor set id_acerto = %1 where id_nota_fiscal_produtor = %2")
                 .arg(acerto.id())
                 .arg(nfp));
        d = std::make_unique<Detalhe>(empresa.codigo(), ordem.id());
    }
    ~Cenario()
    {
        // The form is closed before the rows it shows are deleted. The producer's invoice goes
        // next, by hand, because it is held as a plain key and no member removes it.
        d.reset();
        exec(QStringLiteral("delete from zorva_pec.nota_fiscal_produtor where id_nota_fiscal_produtor = %1").arg(nfp));
    }
    // Opens the dialog and runs `passo` in it; returns what the settlement form's Ctrl+P did.
    void abre(const std::function<void(TF_FaturamentoDetalheDesconto &)> &passo)
    {
        d->ui.onModal([passo](QDialog &janela) {
            // A cast by reference throws if another window than the deductions dialog comes up, so
            // the step cannot run on a wrong one.
            auto &dlg = dynamic_cast<TF_FaturamentoDetalheDesconto &>(janela);
            passo(dlg);
            // the clerk closes what "&Ok" did not
            if (dlg.isVisible())
                dlg.closeForm();
            return int(ui::mrCancel);
        });
        // Triggers the form's own menu action. The dialog is modal, so the step has run and the
        // dialog has ended when this returns.
        d->w->Parametros1->trigger();
    }
    qint64 fornecedor() const { return pecuarista.codigoFornecedor(); }
};

// Gives the order's working set as one text of key=value pairs sorted by key, such as
// 51=120.00,52=10.00. An empty set gives an empty text, not null. It reads on the billing
// connection, where the set lives.
QString conjunto(qint64 ordem)
{
    Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(
        QStringLiteral("SELECT coalesce(string_agg(id_adiantamento_compra_gado || '=' || valor, ',' "
                       "ORDER BY id_adiantamento_compra_gado), '') AS s FROM zorva_pec.temp_adiantamento_nota_entrada "
                       "WHERE id_ordem_compra_gado = %1")
            .arg(ordem));
    q.open();
    return q.fieldByName(QStringLiteral("S")).asString();
}

// Selects the available row of the key and adds it.
void adiciona(TF_FaturamentoDetalheDesconto &dlg, qint64 chave)
{
    // This ASSERT leaves the helper, not the calling test; the expectations after the call then
    // show what was not added.
    ASSERT_TRUE(dlg.Q_Adiantamento->locate(QStringLiteral("CHAVE"), chave)) << chave;
    // Clears the marked rows so that the button acts on the row just located and not on marks left
    // from before.
    dlg.DBGrid1->clearRowSelection();
    dlg.B_Adiciona->performClick();
}

// Follows four titles through the add button. The kind of the advance decides the check: a
// purchase advance must be settled, an ICMS one may be open as long as it is not overdue.
// Afterwards the accepted ICMS advance is removed again.
TEST_F(DeductionsDialogTest, AddingChecksTheTitleAndRemovingUntiesIt)
{
    Cenario c;
    const int emp = c.empresa.codigo();
    const qint64 aberto = c.a.titulo(c.fornecedor(), emp, QStringLiteral("500.00"), false);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("500.00"), QStringLiteral("COMPRA"), aberto);
    // Due in five days and not settled: accepted for its kind, where the purchase advance above is
    // refused.
    const qint64 icmsAVencer = c.a.titulo(c.fornecedor(), emp, QStringLiteral("120.00"), false, 5);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("120.00"), QStringLiteral("ICMS COMPRA"), icmsAVencer);
    const qint64 icmsVencido = c.a.titulo(c.fornecedor(), emp, QStringLiteral("130.00"), false, -2);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("130.00"), QStringLiteral("ICMS COMPRA"), icmsVencido);
    const qint64 pago = c.a.titulo(c.fornecedor(), emp, QStringLiteral("1000.00"), true);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("1000.00"), QStringLiteral("COMPRA"), pago);
    // The message about an overdue title names its number, which is made from the drawn key and so
    // has to be looked up.
    const QString numeroVencido =
        sql(QStringLiteral("select numero_titulo from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                .arg(icmsVencido));
    // The ICMS title is tied to an invoice with a payment entry: removal unties it.
    exec(QStringLiteral(
             "update zorva_fin.titulo_pagar set sequencial_nota_entrada = 424242 where sequencial_titulo_pagar = %1")
             .arg(icmsAVencer));

    c.abre([&](TF_FaturamentoDetalheDesconto &dlg) {
        EXPECT_EQ(dlg.caption(), QStringLiteral("Parâmetros para o Acerto"));
        // With an empty working set there is nothing to take back, so just the add button is
        // enabled.
        EXPECT_TRUE(dlg.B_Adiciona->isEnabled());
        EXPECT_FALSE(dlg.B_Remove->isEnabled());
        // The cases run in this order on one dialog and build on one another: the last expects the
        // advance that the case before it has added.
        const std::vector<std::tuple<const char *, qint64, QString>> casos = {
            {"purchase advance not settled", aberto,
             QStringLiteral(
                 "O adiantamento não está liquidado! Efetue a liquidação deste título para poder inclui-lo no acerto!")},
            {"ICMS advance overdue", icmsVencido,
             QStringLiteral("O adiantamento está vencido! Efetue a liquidação do título ") + numeroVencido +
                 QStringLiteral(" para poder inclui-lo no acerto!")},
            {"ICMS advance not yet due", icmsAVencer, QString()},
            {"settled purchase advance", pago, QString()},
            {"already in the set", pago,
             QStringLiteral("Este adiantamento já foi adicionado parcialmente neste Acerto! Exclua e efetue um único "
                            "lançamento com o valor total.")},
        };
        for (const auto &[caso, chave, mensagem] : casos) {
            SCOPED_TRACE(caso);
            c.d->ui.clear();
            if (chave == pago && !mensagem.isEmpty()) {
                // the set holds all of it, so it left the list: a lower value brings it back
                sessao(QStringLiteral("UPDATE zorva_pec.temp_adiantamento_nota_entrada SET valor = 10 "
                                      "WHERE id_adiantamento_compra_gado = %1")
                           .arg(pago));
                // The list was read before the change on the session, so it is opened again. With
                // 10 of 1000 held, 990 is available and the row can be located once more.
                dlg.Q_Adiantamento->close();
                dlg.Q_Adiantamento->open();
            }
            adiciona(dlg, chave);
            // Messages were cleared at the start of the pass, so an empty expected text means that
            // the add raised no message.
            EXPECT_EQ(c.d->ui.lastMessage(), mensagem);
        }
        // The refused titles left no trace and the second attempt did not add to the 10. The ICMS
        // title comes first because its key was drawn earlier.
        EXPECT_EQ(conjunto(c.ordem.id()), QStringLiteral("%1=120.00,%2=10.00").arg(icmsAVencer).arg(pago));
        EXPECT_EQ(dlg.Edit_AdiantamentoIcms->text(), QStringLiteral("120,00"));
        EXPECT_EQ(dlg.Edit_AdiantamentoCompra->text(), QStringLiteral("10,00"));
        EXPECT_TRUE(dlg.B_Remove->isEnabled());

        // Selects the row to be removed; the purchase advance must survive the click and the ICMS
        // total must fall to zero.
        ASSERT_TRUE(dlg.Q_TempAdiantamento->locate(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), icmsAVencer));
        dlg.DBGrid2->clearRowSelection();
        dlg.B_Remove->performClick();
        EXPECT_EQ(conjunto(c.ordem.id()), QStringLiteral("%1=10.00").arg(pago));
        EXPECT_EQ(dlg.Edit_AdiantamentoIcms->text(), QStringLiteral("0,00"));
    });
    // The title was tied to invoice 424242 before the dialog opened; a null link, shown here as
    // untied, proves that removing the advance cleared it.
    EXPECT_EQ(sql(QStringLiteral("select coalesce(sequencial_nota_entrada::text, 'untied') from zorva_fin.titulo_pagar "
                                 "where sequencial_titulo_pagar = %1")
                      .arg(icmsAVencer)),
              QStringLiteral("untied"));
    // Closed without "&Ok": the working set is emptied.
    EXPECT_EQ(conjunto(c.ordem.id()), QString());
}

// The maximum is 900: an advance of 1000 less 100 given back. The values tried are one cent above
// it, exactly the maximum, and a lower one.
TEST_F(DeductionsDialogTest, AChosenValueMayNotExceedItsMaximum)
{
    Cenario c;
    const qint64 pago = c.a.titulo(c.fornecedor(), c.empresa.codigo(), QStringLiteral("1000.00"), true);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("1000.00"), QStringLiteral("COMPRA"), pago);
    // Value and amount received are equal, so nothing is open and the maximum equals what is
    // available.
    c.a.ressarcimento(pago, c.empresa.codigo(), QStringLiteral("100.00"), QStringLiteral("100.00"));
    c.abre([&](TF_FaturamentoDetalheDesconto &dlg) {
        adiciona(dlg, pago);
        ASSERT_EQ(conjunto(c.ordem.id()), QStringLiteral("%1=900.00").arg(pago));
        for (const auto &[valor, aceito] :
             {std::pair{"900.01", false}, std::pair{"900.00", true}, std::pair{"450.50", true}}) {
            SCOPED_TRACE(valor);
            c.d->ui.clear();
            dlg.Q_TempAdiantamento->edit();
            dlg.Q_TempAdiantamento->fieldByName(QStringLiteral("VALOR"))
                .setAsCurrency(Currency::fromText(QString::fromLatin1(valor)));
            // Posts the value still being edited, as the dialog has to do by itself when the clerk
            // leaves the grid.
            dlg.GravaValorPendente();
            if (aceito) {
                EXPECT_EQ(c.d->ui.lastMessage(), QString());
                EXPECT_EQ(conjunto(c.ordem.id()), QStringLiteral("%1=%2").arg(pago).arg(QString::fromLatin1(valor)));
            } else {
                EXPECT_EQ(c.d->ui.lastMessage(),
                          QStringLiteral("Operação não permitida! O Valor informado 900,01 é maior que "
                                         "o valor máximo 900,00 (Valor - Ressarcimento em Aberto)."));
                // The refused value stays in the row for correction. The cancel that follows
                // restores 900, so the next case starts from a posted row.
                EXPECT_EQ(dlg.Q_TempAdiantamento->state(), platform::db::DatasetState::Edit);
                dlg.Q_TempAdiantamento->cancel();
            }
        }
        EXPECT_EQ(dlg.Edit_AdiantamentoCompra->text(), QStringLiteral("450,50"));

        // Leaving the grid for another control of the dialog posts a pending value as well.
        QApplication::setActiveWindow(&dlg);
        dlg.DBGrid2->setFocus();
        dlg.Q_TempAdiantamento->edit();
        dlg.Q_TempAdiantamento->fieldByName(QStringLiteral("VALOR"))
            .setAsCurrency(Currency::fromText(QStringLiteral("300.25")));
        // No explicit post here: the change of focus alone has to store 300.25 and bring the total
        // up to date.
        dlg.Edit_Despesa->setFocus();
        EXPECT_EQ(conjunto(c.ordem.id()), QStringLiteral("%1=300.25").arg(pago));
        EXPECT_EQ(dlg.Edit_AdiantamentoCompra->text(), QStringLiteral("300,25"));
    });
}

// Presses Ok in three situations on one dialog: with nothing to do, with too much advance, and
// with an amount that fits. The second must leave the settlement and the working set untouched for
// the third to succeed.
TEST_F(DeductionsDialogTest, OkRecomputesTheSettlementOrLeavesEverythingAsItWas)
{
    Cenario c;
    // Well above the gross value, which the final check places between 100,000 and 108,000, so the
    // whole advance is refused while 30,000.00 of it fits.
    const qint64 pago = c.a.titulo(c.fornecedor(), c.empresa.codigo(), QStringLiteral("200000.00"), true);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("200000.00"), QStringLiteral("COMPRA"), pago);
    // Gross, advance and net value before the dialog, to compare with after the refused Ok.
    const QString antes = sql(QStringLiteral("select valor_bruto || '/' || valor_adiantamento || '/' || valor_liquido "
                                             "from zorva_pec.acerto where id_acerto = %1")
                                  .arg(c.acerto.id()));
    c.abre([&](TF_FaturamentoDetalheDesconto &dlg) {
        // Nothing chosen and no expense: nothing happens.
        dlg.B_Ok->performClick();
        EXPECT_FALSE(dlg.okConcluido);
        EXPECT_EQ(c.d->ui.lastMessage(), QString());

        // More advance than the gross value: refused with everything rolled back.
        adiciona(dlg, pago);
        dlg.Edit_Despesa->setText(QStringLiteral("10,00"));
        // The handler is called directly so that the exception reaches the test.
        EXPECT_THROW(dlg.B_OkClick(nullptr), platform::Exception);
        EXPECT_FALSE(dlg.okConcluido);
        EXPECT_EQ(sql(QStringLiteral("select valor_bruto || '/' || valor_adiantamento || '/' || valor_liquido "
                                     "from zorva_pec.acerto where id_acerto = %1")
                          .arg(c.acerto.id())),
                  antes);
        // The set is kept although the settlement was rolled back, so the clerk can lower the
        // value without choosing the advance again.
        EXPECT_EQ(conjunto(c.ordem.id()), QStringLiteral("%1=200000.00").arg(pago)) << "the working set stays";

        // 30,000.00 of it with 10.00 of expenses: applied.
        dlg.Q_TempAdiantamento->edit();
        dlg.Q_TempAdiantamento->fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency(30000));
        // The new value has to be posted first, because Ok works on the stored working set.
        dlg.GravaValorPendente();
        dlg.B_OkClick(nullptr);
        EXPECT_TRUE(dlg.okConcluido);
    });
    // The gross value is the settlement's lots less the expenses and Funrural; the net value takes
    // the advance off it.
    EXPECT_EQ(
        sql(QStringLiteral(
                "select (valor_liquido = valor_bruto - 30000)::text || '/' || valor_adiantamento || '/' || "
                "valor_despesas || '/' || adiantamento_compra || '/' || (valor_bruto between 100000 and 108000)::text "
                "from zorva_pec.acerto where id_acerto = %1")
                .arg(c.acerto.id())),
        QStringLiteral("true/30000.00/10.00/30000.00/true"));
    // The settlement form must hold the same amounts as the saved row, the advance and the expense
    // apart.
    EXPECT_EQ(c.d->w->adiantamento_compra, Currency(30000));
    EXPECT_EQ(c.d->w->desconto_pf, Currency(10));
}

// First fills the working set by hand and checks what showing the dialog leaves of it, then saves
// an expense without choosing an advance.
TEST_F(DeductionsDialogTest, ShowingDropsRowsOfAZeroTotalAndClosingAfterOkAsksWhenNothingWasChosen)
{
    Cenario c;
    // Not chosen at any point, so it is still on offer at the end; that makes the closing question
    // appear.
    const qint64 pago = c.a.titulo(c.fornecedor(), c.empresa.codigo(), QStringLiteral("700.00"), true);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("700.00"), QStringLiteral("COMPRA"), pago);
    // Writes a row on the billing connection before the dialog opens. The value also serves as its
    // own maximum, since the same place marker is used twice.
    const auto linha = [&](const char *tipo, const char *valor, int chave) {
        sessao(QStringLiteral("INSERT INTO zorva_pec.temp_adiantamento_nota_entrada (valor, valor_maximo, tipo, "
                              "  id_ordem_compra_gado, id_adiantamento_compra_gado) VALUES (%1, %1, '%2', %3, %4)")
                   .arg(QString::fromLatin1(valor), QString::fromLatin1(tipo))
                   .arg(c.ordem.id())
                   .arg(chave));
    };
    // The ICMS total at 0 drops every row but the purchase ones, the financial ones as well;
    // the purchase total at 0 drops only the purchase rows.
    const std::vector<std::tuple<const char *, std::vector<std::tuple<const char *, const char *, int>>, QString>>
        casos = {
            {"ICMS at 0",
             {{"COMPRA", "100", 1}, {"FINANCEIRO", "50", 2}, {"ICMS COMPRA", "0", 3}},
             QStringLiteral("1=100.00")},
            {"purchase at 0", {{"COMPRA", "0", 1}, {"ICMS COMPRA", "40", 3}}, QStringLiteral("3=40.00")},
        };
    // In the first case rows 2 and 3 go and 1=100.00 remains. In the second, row 1 goes and the
    // ICMS row 3=40.00 remains.
    for (const auto &[caso, linhas, resta] : casos) {
        SCOPED_TRACE(caso);
        for (const auto &[tipo, valor, chave] : linhas)
            linha(tipo, valor, chave);
        // The check is the whole step, so it sees the set as showing the dialog left it, before
        // closing empties it.
        c.abre([&, resta = resta](TF_FaturamentoDetalheDesconto &) { EXPECT_EQ(conjunto(c.ordem.id()), resta); });
        EXPECT_EQ(conjunto(c.ordem.id()), QString()) << "closed without Ok";
    }

    // "&Ok" with an expense only: the settlement is saved, and closing asks because the list
    // still offers an advance the invoice does not hold.
    c.abre([&](TF_FaturamentoDetalheDesconto &dlg) {
        dlg.Edit_Despesa->setText(QStringLiteral("25,00"));
        // The answer is laid ready before Ok, because a successful Ok closes the dialog itself and
        // the question comes up during that call.
        c.d->ui.answer(ui::mrNo);
        dlg.B_OkClick(nullptr);
        EXPECT_TRUE(dlg.okConcluido);
        EXPECT_EQ(c.d->ui.lastMessage(),
                  QStringLiteral("Não foi selecionado adiantamentos para a Nota Fiscal. Deseja continuar?"));
        EXPECT_TRUE(dlg.isVisible()) << "No keeps it open";
        c.d->ui.answer(ui::mrYes);
        // With Yes the same question lets the dialog close.
        EXPECT_TRUE(dlg.closeForm());
    });
    // The expense was saved although the first answer was No: the question decides about closing,
    // not about the settlement already stored.
    EXPECT_EQ(
        sql(QStringLiteral("select valor_despesas from zorva_pec.acerto where id_acerto = %1").arg(c.acerto.id())),
        QStringLiteral("25.00"));
    EXPECT_EQ(c.d->w->desconto_pf, Currency(25));
}

// Two limits apply to the advance of a legal entity, the value of its invoice and the net value of
// the settlement, and each case breaks one of them. The message differs, so the text tells which
// limit stopped it.
TEST_F(DeductionsDialogTest, ALegalEntitysAdvanceMayNotExceedItsInvoiceNorItsNetValue)
{
    // H = the 500.00 chosen: above an invoice of 300.00; within one of 600.00 but above a net of 400.00.
    const QString ajuste = QStringLiteral("! Ajuste a coluna \"Valor\" em Adiantamentos - Nota Fiscal de Entrada");
    const std::vector<std::tuple<const char *, const char *, QString>> casos = {
        {"300.00", "1000.00",
         QStringLiteral(
             "Operação não permitida! O Valor do Adiantamento (500,00) é maior que o Valor da Nota Fiscal Pessoa "
             "Jurídica (300,00)") +
             ajuste},
        {"600.00", "400.00",
         QStringLiteral(
             "Operação não permitida! O Valor do Adiantamento (500,00) é maior que o Valor da Nota Fiscal Pessoa "
             "Jurídica (600,00) e/ou maior que o valor liquido do Acerto (400,00)") +
             ajuste},
    };
    for (const auto &[valorNota, liquido, mensagem] : casos) {
        SCOPED_TRACE(valorNota);
        // A fresh scenario for each case, as both change the settlement and its invoice.
        Cenario c;
        const qint64 pago = c.a.titulo(c.fornecedor(), c.empresa.codigo(), QStringLiteral("500.00"), true);
        c.a.daOrdem(c.ordem.id(), QStringLiteral("500.00"), QStringLiteral("COMPRA"), pago);
        const auto notaAcerto = notaEntrada(c.acerto.id());
        const qint64 nota = notaAcerto->sequencial();
        // Declared after the invoice, so it runs before the invoice and the scenario are
        // destroyed, and frees the settlement from the invoice first.
        auto limpa = qScopeGuard([&] {
            exec(QStringLiteral("update zorva_pec.acerto set sequencial_nota_entrada = null where id_acerto = %2;"
                                "delete from zorva_pec.acerto_nota_fiscal where id_acerto = %2;"
                                "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                     .arg(nota)
                     .arg(c.acerto.id()));
        });
        // Sets the legal entity mark, the net value and the invoice value straight in the tables.
        // The form has already read them, hence the reload that follows.
        exec(QStringLiteral(
                 "update zorva_pec.acerto set acerto_pessoa_juridica = 1, valor_liquido = %2 where id_acerto = %1;"
                 "update zorva_pec.acerto_nota_fiscal set valor = %3 where id_acerto = %1")
                 .arg(c.acerto.id())
                 .arg(QString::fromLatin1(liquido), QString::fromLatin1(valorNota)));
        c.d->w->AtivaQueryAcerto();
        c.abre([&, mensagem = mensagem](TF_FaturamentoDetalheDesconto &dlg) {
            adiciona(dlg, pago);
            try {
                dlg.B_OkClick(nullptr);
                // Reached only when Ok raised nothing; without it an accepted advance would slip
                // past the check in the catch.
                ADD_FAILURE() << "accepted";
            } catch (const platform::Exception &e) {
                EXPECT_EQ(e.message(), mensagem);
            }
            EXPECT_FALSE(dlg.okConcluido);
        });
        // The advance is still 0.00 and the net value is the one set above, so nothing of the
        // refused Ok was stored.
        EXPECT_EQ(
            sql(QStringLiteral(
                    "select adiantamento_compra || '/' || valor_liquido from zorva_pec.acerto where id_acerto = %1")
                    .arg(c.acerto.id())),
            QStringLiteral("0.00/") + QString::fromLatin1(liquido));
    }
}

// A posted settlement: its entry invoice with a payment line of its own, the order's payment
// forms in thirds, and a settled purchase advance of 1,000.00 that the invoice may take.
struct Postado : Cenario {
    // The base is complete before these members are built, so its settlement and advances can be
    // used here. `nota` takes its key from this member and must stay declared below it.
    std::unique_ptr<NotaEntrada> notaAcerto = notaEntrada(acerto.id());
    qint64 nota = notaAcerto->sequencial();
    qint64 pago = a.titulo(fornecedor(), empresa.codigo(), QStringLiteral("1000.00"), true);
    // Key of the old payment line, kept so that a test can tell it from the lines written by Ok.
    qint64 linhaAntiga = 0;
    std::vector<std::unique_ptr<FormaPagamentoOrdem>> formas;
    std::unique_ptr<FormaPagamentoAcerto> antiga;

    Postado()
    {
        // The three payment forms are shared by the tests and not removed afterwards; on a second
        // run the conflict clause leaves the existing rows alone.
        exec(QStringLiteral(
            "insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) "
            "values (99311, 'VISTA TESTE', 0), (99312, '30 DIAS TESTE', 30), (99313, '60 DIAS TESTE', 60) "
            "on conflict do nothing"));
        a.daOrdem(ordem.id(), QStringLiteral("1000.00"), QStringLiteral("COMPRA"), pago);
        // The shares add up to 100, so an advance of 1,000.00 divides into 333.30, 333.30 and
        // 333.40 without a remainder.
        for (const auto &[forma, parte] : {std::pair{99311, "33.33"}, {99312, "33.33"}, {99313, "33.34"}})
            formas.push_back(std::make_unique<FormaPagamentoOrdem>(
                ordem, forma,
                FormaPagamentoOrdemDados{.porcentagem = QString::fromLatin1(parte),
                                         .formaPagamento = QStringLiteral("PR")}));
        // One line for 100 percent with a value of its own, 999.99, which cannot be confused with
        // the lines rebuilt from the order's three forms.
        antiga = std::make_unique<FormaPagamentoAcerto>(acerto, FormaPagamentoAcertoDados{
                                                                    .notaEntrada = nota,
                                                                    .codigoFormaPagamento = 99311,
                                                                    .percentagem = QStringLiteral("100"),
                                                                    .valor = QStringLiteral("999.99"),
                                                                });
        linhaAntiga = antiga->id();
        // The base had opened the form before the invoice existed, so the settlement is read
        // again.
        d->w->AtivaQueryAcerto();
    }
    ~Postado()
    {
        // Also removes what Ok may have written, which no member knows of. The invoice goes last,
        // after the payment lines, items, advances, links and the title's reference that point to
        // it.
        exec(QStringLiteral(
                 "delete from zorva_pec.acerto_forma_pagamento where id_acerto = %2;"
                 "delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1;"
                 "delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1;"
                 "delete from zorva_pec.acerto_nota_fiscal where id_acerto = %2;"
                 "update zorva_fin.titulo_pagar set sequencial_nota_entrada = null where sequencial_nota_entrada = %1;"
                 "update zorva_pec.acerto set sequencial_nota_entrada = null where id_acerto = %2;"
                 "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                 .arg(nota)
                 .arg(acerto.id()));
    }
    // What "&Ok" may change: the settlement's values, the invoice, its advances and items, the
    // payment lines and the advance title's link.
    QString retrato() const
    {
        // Puts all the parts into one text, so a single comparison before and after finds a change
        // in any of them. concat_ws leaves nulls out, so a part without rows is just missing from
        // the text. The payment lines include their keys, so a line deleted and written again
        // would show as well.
        return sql(
            QStringLiteral(
                "select concat_ws(' | ', "
                "  (select concat_ws('/', valor_bruto, valor_adiantamento, valor_liquido, valor_despesas, "
                "     adiantamento_compra, valor_funrural, sequencial_nota_entrada) from zorva_pec.acerto where id_acerto = %1), "
                "  (select concat_ws('/', valor_total, total_produtos) from zorva_mat.nota_entrada "
                "    where sequencial_nota_entrada = %2), "
                "  (select string_agg(coalesce(sequencial_titulo_pagar, 0) || '=' || valor, ',') "
                "     from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %2), "
                "  (select string_agg(id_especie_gado || '=' || valor_total, ',' order by id_item_especie_nota) "
                "     from zorva_pec.item_especie_nota where sequencial_nota_entrada = %2), "
                "  (select string_agg(id_acerto_forma_pagamento || '=' || valor, ',' order by id_acerto_forma_pagamento) "
                "     from zorva_pec.acerto_forma_pagamento where id_acerto = %1), "
                "  (select coalesce(sequencial_nota_entrada, 0) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %3))")
                .arg(acerto.id())
                .arg(nota)
                .arg(pago));
    }
};

// Lets the posting fail half way and expects the earlier state, then repeats the same Ok without
// the failure and follows the advance into the settlement, the invoice, the title, the payment
// lines and the open windows.
TEST_F(DeductionsDialogTest, OkPostsTheAdvanceIntoTheInvoiceOrLeavesEverythingAsItWasWhenThePostingFails)
{
    Postado c;
    const QString antes = c.retrato();
    platform::db::Database &banco = *DataModule_Library->Database1;
    // Takes the hook off the shared connection on any way out of the test, so later tests do not
    // fail on it.
    auto desarma = qScopeGuard([&banco] { banco.beforeExecute = nullptr; });
    // the items window shows the invoice's advances
    Query &adiantamentos = *F_ItemFaturamentoDetalhe->Q_AdiantamentosNotaEntrada;
    // The parameter takes effect on opening, so the query is closed first. It starts empty and is
    // counted again after Ok.
    adiantamentos.close();
    adiantamentos.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(c.nota);
    adiantamentos.open();
    ASSERT_TRUE(adiantamentos.isEmpty());

    c.abre([&](TF_FaturamentoDetalheDesconto &dlg) {
        adiciona(dlg, c.pago);
        dlg.Edit_Despesa->setText(QStringLiteral("10,00"));
        // The posting fails on its first new payment line, after it took the advance into the
        // invoice and deleted the old line (and, failing, removed the invoice).
        banco.beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
            // The statement is recognised by its mark and table name. If that text changes in the
            // program, the hook no longer fires, and the check of the message below fails.
            if (texto.contains(QLatin1String("INTO /*PRG# 3321*/ zorva_pec.acerto_forma_pagamento")))
                throw platform::DatabaseError(QStringLiteral("falha simulada"), QStringLiteral("XX000"));
        };
        c.d->ui.clear();
        // Goes through the button and not the handler, so the error ends as a message to the clerk
        // instead of an exception in the test.
        dlg.B_Ok->click();
        banco.beforeExecute = nullptr;
        EXPECT_EQ(c.d->ui.lastMessage(),
                  QStringLiteral("Erro ao Incluir A forma de pagamento do acerto: \rfalha simulada"));
        EXPECT_FALSE(dlg.okConcluido);
        EXPECT_TRUE(dlg.isVisible());
        // The failure came after the advance had been booked and the old line deleted; an equal
        // picture means both were undone.
        EXPECT_EQ(c.retrato(), antes);
        EXPECT_EQ(conjunto(c.ordem.id()), QStringLiteral("%1=1000.00").arg(c.pago)) << "the working set stays";
        // Still shown, so the clerk can press Ok again, as the next step does, without choosing
        // anything anew.
        EXPECT_EQ(dlg.Edit_AdiantamentoCompra->text(), QStringLiteral("1.000,00"));

        // Once more, without the failure.
        c.d->ui.clear();
        dlg.B_Ok->click();
        EXPECT_EQ(c.d->ui.lastMessage(), QString());
        EXPECT_TRUE(dlg.okConcluido);
        // The whole advance was taken, nothing else is on offer, and the dialog closes without a
        // question.
        EXPECT_FALSE(dlg.isVisible());
    });
    // The settlement: the gross value of its lots, the advance and the expense taken off the net value.
    const QString a = QString::number(c.acerto.id());
    EXPECT_EQ(
        sql(QStringLiteral(
                "select (valor_liquido = valor_bruto - 1000)::text || '/' || (valor_bruto > 1000)::text || '/' || "
                "valor_adiantamento || '/' || adiantamento_compra || '/' || valor_despesas "
                "from zorva_pec.acerto where id_acerto = %1")
                .arg(a)),
        QStringLiteral("true/true/1000.00/1000.00/10.00"));
    // The invoice holds the advance by its title, which now belongs to it; the working set is used up.
    EXPECT_EQ(sql(QStringLiteral("select string_agg(sequencial_titulo_pagar || '=' || valor || '/' || "
                                 "coalesce(codigo_empenho::text, 'sem empenho'), ',') "
                                 "from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1")
                      .arg(c.nota)),
              QStringLiteral("%1=1000.00/sem empenho").arg(c.pago));
    // Belonging to the invoice is recorded on the title as well as in the invoice's advances.
    EXPECT_EQ(sql(QStringLiteral(
                      "select sequencial_nota_entrada from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(c.pago)),
              QString::number(c.nota));
    // Ok has consumed the set; its content now lives in the invoice.
    EXPECT_EQ(conjunto(c.ordem.id()), QString());
    // The payment lines rebuilt from the order's forms: the net value and the advance in thirds.
    EXPECT_EQ(
        sql(QStringLiteral(
                "select string_agg(percentagem || ':' || (abs(f.valor - f.percentagem * a.valor_liquido / 100) < 0.005)::text "
                "  || ':' || f.valor_adiantamento || ':' || f.sequencial_nota_entrada, ',' "
                "  order by f.id_acerto_forma_pagamento) "
                "from zorva_pec.acerto_forma_pagamento f join zorva_pec.acerto a using (id_acerto) "
                "where f.id_acerto = %1 and f.id_acerto_forma_pagamento <> %2")
                .arg(a)
                .arg(c.linhaAntiga)),
        QStringLiteral("33.33:true:333.30:%1,33.33:true:333.30:%1,33.34:true:333.40:%1").arg(c.nota));
    // The old line of 999.99 is replaced, not kept beside the new ones, which would count the
    // settlement twice.
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto_forma_pagamento = %1")
                .arg(c.linhaAntiga)),
        QStringLiteral("0"));
    // The windows: the settlement form's fields, the items window's advances of the invoice.
    EXPECT_EQ(c.d->w->desconto_pf, Currency(10));
    // Currency() is zero: the advance counts as a purchase advance and not under this field.
    EXPECT_EQ(c.d->w->adiantamento, Currency());
    EXPECT_EQ(c.d->w->adiantamento_compra, Currency(1000));
    // The query is not reopened here, so the new row shows that the dialog refreshed the items
    // window.
    EXPECT_EQ(adiantamentos.recordCount(), 1);

    // A later "&Ok" with one more expense keeps the advance the invoice holds, counted once.
    c.abre([&](TF_FaturamentoDetalheDesconto &dlg) {
        // Adds to the 10.00 already saved, which gives the 15.00 expected below.
        dlg.Edit_Despesa->setText(QStringLiteral("5,00"));
        dlg.B_OkClick(nullptr);
        EXPECT_TRUE(dlg.okConcluido);
    });
    // The advance stays at 1000.00 in the settlement and as the sum over the payment lines; adding
    // the invoice's advance to itself would give 2000.00.
    EXPECT_EQ(
        sql(QStringLiteral(
                "select (valor_liquido = valor_bruto - 1000)::text || '/' || valor_adiantamento || '/' || "
                "adiantamento_compra || '/' || valor_despesas || '/' || "
                "(select sum(valor_adiantamento) from zorva_pec.acerto_forma_pagamento f where f.id_acerto = a.id_acerto) "
                "from zorva_pec.acerto a where id_acerto = %1")
                .arg(a)),
        QStringLiteral("true/1000.00/1000.00/15.00/1000.00"));
}

// Nothing is chosen here either, but the 600.00 in the invoice covers the 400.00 still on offer,
// so Ok with an expense closes without the question.
TEST_F(DeductionsDialogTest, ClosingAfterOkAsksNothingWhenTheInvoiceHoldsAsMuchAsTheListOffers)
{
    Postado c;
    // The invoice holds 600.00 of the advance: 400.00 is still offered.
    exec(
        QStringLiteral(
            "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada, "
            "  sequencial_titulo_pagar, valor) values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %1, %2, 600)")
            .arg(c.nota)
            .arg(c.pago));
    c.abre([&](TF_FaturamentoDetalheDesconto &dlg) {
        // 1000 less the 600 held by the invoice, the amount the closing rule has to compare.
        ASSERT_EQ(dlg.Q_Adiantamento->fieldByName(QStringLiteral("VALOR_TOTAL")).asCurrency(), Currency(400));
        dlg.Edit_Despesa->setText(QStringLiteral("25,00"));
        c.d->ui.clear();
        dlg.B_OkClick(nullptr);
        EXPECT_TRUE(dlg.okConcluido);
        EXPECT_EQ(c.d->ui.lastMessage(), QString());
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(c.d->w->desconto_pf, Currency(25));
}

// An advance already in the invoice must not pass for one already in the working set, which would
// bring up the refusal about a repeated advance.
TEST_F(DeductionsDialogTest, AdvancesWithoutCommitmentAreAddedEachOnItsOwnWhileTheInvoiceHoldsOthers)
{
    Postado c;
    // The invoice already holds an advance of the order without commitment.
    const qint64 retido = c.a.titulo(c.fornecedor(), c.empresa.codigo(), QStringLiteral("300.00"), true);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("300.00"), QStringLiteral("COMPRA"), retido);
    exec(
        QStringLiteral(
            "insert into zorva_pec.adiantamento_nota_entrada (id_adiantamento_nota_entrada, sequencial_nota_entrada, "
            "  sequencial_titulo_pagar, valor) values (nextval('zorva_pec.sq_adiantamento_nota_entrada'), %1, %2, 300)")
            .arg(c.nota)
            .arg(retido));
    // A second free advance, so that adding one is also tried while the working set holds another.
    const qint64 segundo = c.a.titulo(c.fornecedor(), c.empresa.codigo(), QStringLiteral("500.00"), true);
    c.a.daOrdem(c.ordem.id(), QStringLiteral("500.00"), QStringLiteral("COMPRA"), segundo);
    c.abre([&](TF_FaturamentoDetalheDesconto &dlg) {
        adiciona(dlg, c.pago);
        adiciona(dlg, segundo);
        EXPECT_EQ(c.d->ui.lastMessage(), QString());
        EXPECT_EQ(conjunto(c.ordem.id()), QStringLiteral("%1=1000.00,%2=500.00").arg(c.pago).arg(segundo));
        // The sum of the two chosen ones; the 300.00 already in the invoice is not part of it.
        EXPECT_EQ(dlg.Edit_AdiantamentoCompra->text(), QStringLiteral("1.500,00"));
    });
}

} // namespace
