// The settlement posted into a billed entry invoice: the advance and Funrural rows a new
// settlement writes once, the ICMS to recover from the producer invoices (special regime or the
// price table's discount, the listed invoices only, bound as values), the rows a delete takes, the
// update that keeps the settlement's order, invoice and long producer-invoice text; and the view
// "Detalhes do Acerto" on the detail's tab: lot and producer-invoice lookups, the locks of an
// existing settlement and the billing's login.
#include "AcertoNotaEntrada.h"
#include "C_PesquisaGlobal5.h"
#include "ConsultaComValores.h"
#include "EntryInvoiceFixture.h"
#include "U_NotaEntradaAcerto.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Currency.h"
#include "db/Transaction.h"

#include <QShortcut>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;
namespace ui = platform::ui;
namespace an = acerto_nota_entrada;

namespace {

// The first two tests call the service directly after storing data by SQL; the other two go
// through the invoice's tab and the settlement's dialog. All of them build on Faturada.
class InvoiceSettlement : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Made from text so that amounts such as 333.33 do not pass through a double.
platform::Currency dinheiro(const char *t)
{
    return platform::Currency::fromText(QString::fromLatin1(t));
}

// A billed invoice of a settlement, one species item of cattle (species 1), a rancher in
// Mato Grosso do Sul with the price table's 10% discount there, and two producer invoices of the
// order: 123 (1000.00 at 12%: 120.00) and 456 (333.33 at 7%: 23.3331, 23.33 truncated).
struct Faturada {
    // The members are initialised in the order they are declared and each needs the one before:
    // ranchers, order, settlement, invoice. The lambdas fill in the data first because the rows
    // are written on construction. Destruction runs the other way.
    Cenario cen{{}, [] {
                    PecuaristaDados d;
                    d.cep = QStringLiteral("79108-600");
                    return d;
                }()};
    // Short names for parts of `cen`, which must stay declared above them.
    const Empresa &empresa = cen.empresa;
    const Pecuarista &pecuarista = cen.fornecedor;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotaEntrada nota{acerto, [] {
                         NotaEntradaDados d;
                         d.numero = 920;
                         return d;
                     }()};
    QString seq = QString::number(nota.sequencial());
    Faturada()
    {
        // Links settlement and invoice in both directions of use and adds what the service reads:
        // a species item, the MS price row with its 10% discount, and the company's commitments
        // 5501 for advances and 5502 for Funrural.
        exec(
            QStringLiteral(
                "update zorva_mat.nota_entrada set sequencial_categoria_entrada = 1 where sequencial_nota_entrada = %1;"
                "update zorva_pec.acerto set sequencial_nota_entrada = %1 where id_acerto = %2;"
                "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada, "
                "  id_especie_gado, quantidade, valor_total) values (nextval('zorva_pec.sq_item_especie_nota'), %1, "
                "  1, 25, 1333.33);"
                "insert into zorva_pec.pauta_compra_gado (id_pauta_compra_gado, especie_pauta, uf, descricao, valor, "
                "  desconto_icms) values (990001, 1, 'MS', 'PAUTA TESTE', 100, 10);"
                "update zorva_pec.parametros set empenho_adiantamento = 5501, empenho_funrural = 5502 "
                "  where codigo_empresa = %3")
                .arg(seq)
                .arg(acerto.id())
                .arg(empresa.codigo()));
        // Together these give 120.00 + 23.33 = 143.33 of ICMS. Less 10% that is 128.997, stored as
        // 129.00, the figure most checks below rely on.
        nfp(123, "1000.00", "12");
        nfp(456, "333.33", "7");
    }
    ~Faturada()
    {
        // This runs before the members are destroyed. The advance rows go and the settlement lets
        // go of the invoice, so that neither still points to it or to the order when those are
        // removed.
        exec(QStringLiteral("delete from zorva_pec.pauta_compra_gado where id_pauta_compra_gado = 990001;"
                            "delete from zorva_pec.adiantamento_nota_entrada where sequencial_nota_entrada = %1;"
                            "delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %2;"
                            "update zorva_pec.acerto set sequencial_nota_entrada = null where id_acerto = %3")
                 .arg(seq)
                 .arg(ordem.id())
                 .arg(acerto.id()));
    }
    // Writes the producer invoice and its one item in a single statement: `returning` hands the
    // new id to the item's insert. The same amount serves as the invoice's total and the item's
    // value, so the two agree.
    void nfp(int numero, const char *valor, const char *aliquota)
    {
        exec(QStringLiteral("with n as (insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, "
                            "  id_ordem_compra_gado, id_propriedade_rural, numero_nota_fiscal_produtor, serie, "
                            "  data_emissao, valor_total, aliquota_icms) values "
                            "  (nextval('zorva_pec.sq_nota_fiscal_produtor'), %1, %2, %3, '1', current_date, %4, %5) "
                            "  returning id_nota_fiscal_produtor) "
                            "insert into zorva_pec.item_nota_fiscal_produtor (id_item_nota_fiscal_produtor, "
                            "  id_nota_fiscal_produtor, id_especie_gado, quantidade, valor) "
                            "select nextval('zorva_pec.sq_item_nota_fiscal_produtor'), n.id_nota_fiscal_produtor, 1, "
                            "  10, %4 from n")
                 .arg(ordem.id())
                 .arg(pecuarista.idPropriedadeRural())
                 .arg(numero)
                 .arg(QLatin1String(valor))
                 .arg(QLatin1String(aliquota)));
    }
    // Collects what the service needs after a settlement is stored. `novo` tells a new settlement
    // from a change, and only a new one writes advance and Funrural rows.
    an::Gravacao gravacao(const char *adiantamento, const char *funrural, bool novo) const
    {
        an::Gravacao g;
        g.idAcerto = acerto.id();
        g.notaEntrada = nota.sequencial();
        g.idOrdemCompra = ordem.id();
        g.idPropriedadeRural = pecuarista.idPropriedadeRural();
        g.empresa = empresa.codigo();
        g.valorAdiantamento = dinheiro(adiantamento);
        g.valorFunrural = dinheiro(funrural);
        g.novo = novo;
        return g;
    }
    // Gives the rows as code:value in order of code, such as "10:300.00 20:200.00". Without rows
    // string_agg yields null, which becomes "-" here.
    QString adiantamentos() const
    {
        return sql(QStringLiteral("select coalesce(string_agg(codigo_empenho || ':' || valor, ' ' order by "
                                  "codigo_empenho), '-') from zorva_pec.adiantamento_nota_entrada where "
                                  "sequencial_nota_entrada = %1")
                       .arg(seq));
    }
    QString icmsGravado() const
    {
        return sql(
            QStringLiteral("select icms_rec_origem from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                .arg(seq));
    }
};

// Runs the service's step inside a transaction of its own, as its caller has to. If it throws, the
// commit is not reached.
void grava(const an::Gravacao &g)
{
    platform::db::Transaction t(BaseDados());
    an::AposGravar(BaseDados(), g);
    t.commit();
}

} // namespace

TEST_F(InvoiceSettlement, ANewSettlementWritesItsAdvanceAndFunruralRowsOnce)
{
    // The order's own advances of 300 and 200 take precedence and keep their codes 10 and 20.
    // Without them the whole 500.00 goes to 5501. An amount of zero writes no row, and a second
    // store of the same settlement adds none.
    const struct {
        const char *nome, *adiantamento, *funrural;
        bool adiantamentosDaOrdem, novo;
        int vezes;
        const char *linhas;
    } casos[] = {
        {"two advances of the order", "500.00", "0", true, true, 1, "10:300.00 20:200.00"},
        {"no advance of the order: the company's commitment", "500.00", "0", false, true, 1, "5501:500.00"},
        {"no advance, a Funrural", "0", "120.00", false, true, 1, "5502:120.00"},
        {"a change writes none", "500.00", "120.00", true, false, 1, "-"},
        {"stored twice while its view is open", "500.00", "120.00", false, true, 2, "5501:500.00 5502:120.00"},
    };
    // Each case gets a fresh Faturada, whose destructor clears the rows before the next case
    // starts.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Faturada f;
        if (caso.adiantamentosDaOrdem)
            exec(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                                "id_ordem_compra_gado, valor, codigo_empenho) values "
                                "(nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, 300, 10), "
                                "(nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, 200, 20)")
                     .arg(f.ordem.id()));
        // More than one pass repeats the identical request, with `novo` still true, as happens
        // when a view stays open after its first save.
        for (int i = 0; i < caso.vezes; ++i)
            grava(f.gravacao(caso.adiantamento, caso.funrural, caso.novo));
        EXPECT_EQ(f.adiantamentos(), QString::fromLatin1(caso.linhas));
        // Holds for the change that writes no rows as well: the ICMS does not depend on `novo`.
        EXPECT_EQ(f.icmsGravado(), QStringLiteral("129.00")) << "recomputed after every store";
    }
}

// Varies one condition at a time around the 143.33 of the two invoices and reads the amount stored
// in the invoice.
TEST_F(InvoiceSettlement, TheIcmsToRecoverFollowsTheRegimeTheListedInvoicesAndTheState)
{
    // The special regime recovers the full 143.33. Invoice 123 alone gives 120.00 less 10%,
    // 108.00. From the long text the numbers 456 and 2 are taken; no invoice of the order is
    // numbered 2, so 23.33 less 10% remains, 20.997 stored as 21.00. Without a known city there is
    // no state, and the result is zero.
    const struct {
        const char *nome, *notas;
        bool regimeEspecial, semCidade;
        const char *icms;
    } casos[] = {
        {"all the order's invoices, less the discount", "", false, false, "129.00"},
        {"a rancher under the special regime", "", true, false, "143.33"},
        {"only the listed invoice", "123", false, false, "108.00"},
        {"both listed", "123, 456", false, false, "129.00"},
        {"hostile text: its numbers only, as values", "456, 2); delete from zorva_pec.nota_fiscal_produtor; --", false,
         false, "21.00"},
        {"a property without a known city", "", false, true, "0.00"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Faturada f;
        if (caso.regimeEspecial)
            exec(QStringLiteral("update zorva_ven.entidade set regime_especial = 1 where id_entidade = %1")
                     .arg(f.pecuarista.idEntidade()));
        // The state is found through the postal code, so a property without one has none, and the
        // price table's row for MS cannot apply.
        if (caso.semCidade)
            exec(QStringLiteral("update zorva_pec.propriedade_rural set cep = null where id_propriedade_rural = %1")
                     .arg(f.pecuarista.idPropriedadeRural()));
        // An empty list is stored as null, which stands for all the order's invoices. Apostrophes
        // are doubled because the text is placed inside an SQL literal.
        exec(QStringLiteral("update zorva_pec.acerto set nota_fiscal_produtor = nullif('%1', '') where id_acerto = %2")
                 .arg(QString::fromLatin1(caso.notas).replace(u'\'', QStringLiteral("''")))
                 .arg(f.acerto.id()));
        // No amounts and not new, so the recomputed ICMS is the part of the service that matters
        // here.
        grava(f.gravacao("0", "0", false));
        EXPECT_EQ(f.icmsGravado(), QString::fromLatin1(caso.icms));
        // Both producer invoices are still there in every case, so the statement inside the long
        // text was never executed.
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.nota_fiscal_produtor where "
                                     "id_ordem_compra_gado = %1")
                          .arg(f.ordem.id())),
                  QStringLiteral("2"));
    }
}

namespace {

// The invoice shown from the list in mode "Automática", its tab "Acerto" current.
void abreAcertos(Lista &l, const std::function<void(TF_NotaEntradaDetalhe &)> &passo)
{
    // The mode is chosen before locating, because the billed invoice is looked for among the rows
    // of that mode.
    l.modo(l.w.RadioButton2);
    // A failure here returns from this helper only. The step is then not run, but the calling test
    // continues.
    ASSERT_TRUE(l.q.locate(QStringLiteral("NOTA_ENTRADA"), 920));
    l.ui.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_NotaEntradaDetalhe &>(d);
        detalhe.PageControl1->setCurrentWidget(detalhe.TabSheet6);
        // The settlements are read again for the invoice shown in the window, with its number
        // bound as a value, so the step starts from current rows.
        ReabreComValores(detalhe.Q_Acerto,
                         {{"SEQUENCIAL_NOTA_ENTRADA",
                           detalhe.MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()}});
        passo(detalhe);
        return int(ui::mrCancel);
    });
    Lista::clica(l.w.B_Altera);
}

// The lookup's rows by a column, in its order.
QStringList linhas(TF_PesquisaGlobal5 &p, const char *coluna)
{
    // Reads by row index instead of moving through the query, so the lookup's current row, which
    // an OK would take, is left to the test.
    QStringList out;
    const platform::db::Field &f = p.Query->fieldByName(QString::fromUtf8(coluna));
    for (int i = 0; i < p.Query->recordCount(); ++i)
        out << p.Query->valueAt(i, f).toString();
    return out;
}

} // namespace

// Works through one open settlement dialog and saves it at the end. The record is changed several
// times on the way, partly with values the update must ignore.
TEST_F(InvoiceSettlement, TheViewLooksUpProducerInvoicesAndLotsAndKeepsWhatAnUpdateMayNotChange)
{
    Faturada f;
    // A second rancher with an order of its own supplies a lot that is not linked to any
    // settlement.
    Pecuarista outro;
    OrdemCompra outraOrdem(f.empresa, outro);
    Lista l(f.cen);
    abreAcertos(l, [&](TF_NotaEntradaDetalhe &d) {
        ASSERT_EQ(d.Q_Acerto->recordCount(), 1);
        EXPECT_EQ(d.Q_Acerto->fieldByName(QStringLiteral("PROPRIETARIO")).asString(),
                  QStringLiteral("Pecuarista de Teste"));
        // Runs when SpeedButton26 is clicked at the end of this step. Inside it, each lookup gets
        // its handler just before the call that opens it.
        l.ui.onModal([&](QDialog &m) {
            auto &v = static_cast<TF_NotaEntradaAcerto &>(m);
            EXPECT_EQ(v.caption(), QStringLiteral("Detalhes do Acerto"));
            EXPECT_FALSE(v.DBEdit_Adiantamento->isEnabled()) << "an existing settlement keeps its advance";
            EXPECT_FALSE(v.DBEdit_Propriedade->isEnabled());
            EXPECT_FALSE(v.SpeedButton28->isEnabled());

            // the numbers in the field reach the lookup as values: a hostile text leaves out its number
            // and changes nothing else
            v.MainTable->fieldByName(QStringLiteral("NOTA_FISCAL_PRODUTOR"))
                .setValue(QStringLiteral("123, 2); delete from zorva_pec.nota_fiscal_produtor; --"));
            // The text yields the numbers 123 and 2. Of the order's invoices 123 and 456, the
            // first is left out and only 456 is offered.
            l.ui.onModal([&](QDialog &p) {
                EXPECT_EQ(linhas(static_cast<TF_PesquisaGlobal5 &>(p), "NFP"), QStringList{QStringLiteral("456")});
                return int(ui::mrCancel);
            });
            v.SpeedButton29Click(v.SpeedButton29);
            EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.nota_fiscal_produtor where "
                                         "id_ordem_compra_gado = %1")
                              .arg(f.ordem.id())),
                      QStringLiteral("2"));

            // two lookups build "123, 456"; neither is offered again
            v.SpeedButton1Click(v.SpeedButton1);
            // The first pass adds 123 to an empty field, the second appends 456 after a comma.
            // mrOk takes the row that locate made current.
            for (const char *numero : {"123", "456"}) {
                l.ui.onModal([&](QDialog &p) {
                    auto &pesquisa = static_cast<TF_PesquisaGlobal5 &>(p);
                    // EXPECT and not ASSERT, because ASSERT needs a function that returns void and
                    // this handler returns the dialog's result.
                    EXPECT_TRUE(pesquisa.Query->locate(QStringLiteral("NFP"), QString::fromLatin1(numero).toInt()));
                    return int(ui::mrOk);
                });
                v.SpeedButton29Click(v.SpeedButton29);
            }
            EXPECT_EQ(v.MainTable->fieldByName(QStringLiteral("NOTA_FISCAL_PRODUTOR")).asString(),
                      QStringLiteral("123, 456"));
            l.ui.onModal([&](QDialog &p) {
                EXPECT_EQ(linhas(static_cast<TF_PesquisaGlobal5 &>(p), "NFP"), QStringList());
                return int(ui::mrCancel);
            });
            v.SpeedButton29Click(v.SpeedButton29);

            // the order's lots are all linked: none offered; with order 0, the other order's lot is
            l.ui.onModal([&](QDialog &p) {
                EXPECT_EQ(linhas(static_cast<TF_PesquisaGlobal5 &>(p), "Lote"), QStringList());
                return int(ui::mrCancel);
            });
            v.SpeedButton31Click(v.SpeedButton31);
            // Order 0 widens the lookup to lots of other orders. The zero stays in the record
            // until the save, and the check after it shows that the stored order did not change.
            v.MainTable->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(0);
            l.ui.onModal([&](QDialog &p) {
                auto &pesquisa = static_cast<TF_PesquisaGlobal5 &>(p);
                // The lot of this settlement's own order stays out even now, since it is already
                // linked.
                EXPECT_TRUE(linhas(pesquisa, "Lote").contains(QString::number(outraOrdem.lotes().first())));
                EXPECT_FALSE(linhas(pesquisa, "Lote").contains(QString::number(f.ordem.lotes().first())));
                EXPECT_TRUE(pesquisa.Query->locate(QStringLiteral("Lote"), outraOrdem.lotes().first()));
                return int(ui::mrOk);
            });
            v.SpeedButton31Click(v.SpeedButton31);
            EXPECT_EQ(v.Q_AcertoLote->recordCount(), 2) << "linked at once";

            // Ctrl+Shift+F12 asks the billing's login; a cancelled login changes nothing
            const bool antes = v.DBEdit_Aliquota->isHidden();
            // The number of windows opened so far, to prove that the shortcut really asked for the
            // login and that the aliquot field did not stay as it was merely because nothing
            // happened.
            const qsizetype janelas = l.ui.modalWindows.size();
            l.ui.onModal([](QDialog &) { return int(ui::mrCancel); });
            auto *atalho = v.findChild<QShortcut *>(QStringLiteral("Atalho_VisualizadadosReais1"));
            EXPECT_NE(atalho, nullptr);
            // The pointer is tested again because the EXPECT above does not stop the handler. The
            // signal is emitted directly, so no key event or window focus is needed.
            if (atalho) {
                EXPECT_EQ(atalho->key(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
                emit atalho->activated();
            }
            EXPECT_EQ(l.ui.modalWindows.size(), janelas + 1) << "the login was asked";
            EXPECT_EQ(v.DBEdit_Aliquota->isHidden(), antes);
            ui::guarded([&] { v.B_Grava->performClick(); });
            return int(ui::mrOk);
        });
        ui::guarded([&] { d.SpeedButton26->performClick(); });
    });
    // The order is the original one and not the 0 typed above, while the producer-invoice text is
    // the one built by the lookups.
    EXPECT_EQ(sql(QStringLiteral("select id_ordem_compra_gado || '|' || sequencial_nota_entrada || '|' || "
                                 "nota_fiscal_produtor from zorva_pec.acerto where id_acerto = %1")
                      .arg(f.acerto.id())),
              QStringLiteral("%1|%2|123, 456").arg(f.ordem.id()).arg(f.seq))
        << "the update keeps the order and the invoice; " << l.ui.lastMessage().toStdString();
    // Both invoices are listed now, so the amount is again 143.33 less 10%.
    EXPECT_EQ(f.icmsGravado(), QStringLiteral("129.00"));
    // The link made through the lookup belongs to no fixture. It has to go before `outraOrdem` is
    // destroyed together with its lot.
    exec(QStringLiteral("delete from zorva_pec.acerto_lote where id_lote_abate = %1").arg(outraOrdem.lotes().first()));

    // A stored producer-invoice text longer than what the list reads is not cut by an update.
    const QString longo = QStringLiteral("123, 456") + QStringLiteral(", 9").repeated(100);
    // The text is 8 + 100 × 3 = 308 characters long. The repeated 9 is no invoice's number, so
    // only the length matters.
    exec(QStringLiteral("update zorva_pec.acerto set nota_fiscal_produtor = '%1' where id_acerto = %2")
             .arg(longo)
             .arg(f.acerto.id()));
    abreAcertos(l, [&](TF_NotaEntradaDetalhe &d) {
        l.ui.onModal([&](QDialog &m) {
            auto &v = static_cast<TF_NotaEntradaAcerto &>(m);
            // Only the expenses are changed. The long text is not touched, so the save must leave
            // it at its full length.
            v.MainTable->fieldByName(QStringLiteral("VALOR_DESPESAS")).setValue(15);
            ui::guarded([&] { v.B_Grava->performClick(); });
            return int(ui::mrOk);
        });
        ui::guarded([&] { d.SpeedButton26->performClick(); });
    });
    EXPECT_EQ(sql(QStringLiteral("select length(nota_fiscal_produtor) || '|' || valor_despesas from zorva_pec.acerto "
                                 "where id_acerto = %1")
                      .arg(f.acerto.id())),
              QStringLiteral("%1|15.00").arg(longo.size()));
}

// Saves a second settlement for the same invoice and then deletes the first, which shows that the
// advance rows belong to the invoice and not to one settlement.
TEST_F(InvoiceSettlement, ANewSettlementStartsFromTheInvoiceAndADeleteTakesTheInvoicesAdvanceRows)
{
    Faturada f;
    Lista l(f.cen);
    abreAcertos(l, [&](TF_NotaEntradaDetalhe &d) {
        l.ui.onModal([&](QDialog &m) {
            auto &v = static_cast<TF_NotaEntradaAcerto &>(m);
            platform::db::Query &a = *v.MainTable;
            // These values are read before anything is entered: they come from the invoice and
            // from the database user.
            EXPECT_EQ(a.fieldByName(QStringLiteral("SITUACAO_ACERTO")).asString(), QStringLiteral("C"));
            EXPECT_EQ(a.fieldByName(QStringLiteral("USUARIO")).asString(), UsuarioBanco());
            EXPECT_EQ(a.fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asId(), f.pecuarista.idPropriedadeRural());
            EXPECT_EQ(a.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asString(), f.seq);
            // Open for entry here, whereas the existing settlement in the test above has it
            // locked.
            EXPECT_TRUE(v.DBEdit_Adiantamento->isEnabled());
            // The order has to be given by hand. Only a Funrural amount is entered and no advance,
            // so a single row under 5502 is expected after the save.
            a.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(f.ordem.id());
            a.fieldByName(QStringLiteral("VALOR_FUNRURAL")).setValue(120);
            ui::guarded([&] { v.B_Grava->performClick(); });
            return int(ui::mrOk);
        });
        ui::guarded([&] { d.SpeedButton31->performClick(); });
        EXPECT_EQ(d.Q_Acerto->recordCount(), 2) << l.ui.lastMessage().toStdString();
        EXPECT_EQ(f.adiantamentos(), QStringLiteral("5502:120.00"));

        // the first settlement deleted: the invoice's advance rows go, its ICMS to recover stays
        ASSERT_TRUE(d.Q_Acerto->locate(QStringLiteral("ID_ACERTO"), f.acerto.id()));
        l.ui.answer(ui::mrYes);
        // The row written by the second settlement goes too, although the first is the one
        // deleted, because the rows are found by invoice.
        ui::guarded([&] { d.SpeedButton30->performClick(); });
        EXPECT_EQ(d.Q_Acerto->recordCount(), 1);
    });
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("-"));
    // The delete does not recompute the amount: the figure from the last save stays in the
    // invoice.
    EXPECT_EQ(f.icmsGravado(), QStringLiteral("129.00"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.acerto where id_acerto = %1").arg(f.acerto.id())),
              QStringLiteral("0"));
    // The settlement saved in the dialog is unknown to Faturada, which unlinks only its own. It
    // must be removed before the invoice it points to is.
    exec(QStringLiteral("delete from zorva_pec.acerto where sequencial_nota_entrada = %1").arg(f.seq));
}
