// The settlement items window "Detalhe do Acerto": what it fills and shows when opened for a new
// or an existing settlement, the guard against a settlement closed elsewhere, and the rules for
// leaving it.
#include "Fixtures.h"
#include "QStringPrinter.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "U_RegrasAcerto.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "core/Errors.h"

#include <QDialog>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::AcertoDados;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
using testing_support::PecuaristaDados;

namespace {

// Opens the settlement window on a real order, new or existing, and checks its fields, locks,
// totals and rules for closing against the database. Nearly all checks go through abre, which
// builds the record query, queues a handler, opens the window and cancels it once the handler has
// run. The object a stands in for the settlement form: the window reads the company, order and
// category from it and calls back into it, where the callbacks only count. What a test needs
// stored must be written before abre, unless the test is about a change made while the window is
// open.
class SettlementItemsWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements

    void SetUp() override
    {
        // The two forms differ in type, PR with 30 days and VI with none, which is what the
        // comparison with the order's forms is tested on. The rows are shared by all tests here,
        // so existing ones are left alone.
        sql(QStringLiteral(
            "insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo) values "
            "(9901, 'PRAZO TESTE', 30, 'PR'), (9902, 'VISTA TESTE', 0, 'VI') on conflict do nothing"));
        w->Acerto = &a;
        a.codigoEmpresa = empresa.codigo();
        a.idOrdemCompra = ordem.id();
        a.codigoPecuarista = pecuarista.idEntidade();
        // Only counted: the settlement is not really deleted, so a test can assert on exclusoes
        // and still use the row.
        a.ExcluiAcerto = [this] { ++exclusoes; };
        a.AtivaQueryAcerto = [this] { ++atualizacoes; };
    }

    // Runs before the members are destroyed, so the payment forms that refer to the order are gone
    // before the order itself is.
    void TearDown() override
    {
        sql(QStringLiteral("delete from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = %1")
                .arg(n(ordem.id())));
    }

    // Opens the window on the order's settlements (a new one, or the first for change) and runs
    // `passo` while it is shown; the window is then left without saving.
    void abre(bool novo, const std::function<void(TF_ItemFaturamentoDetalhe &)> &passo)
    {
        registro = registroAcerto(ordem.id());
        // Fires when the window inserts its record, so it matters for a new settlement only. The
        // id is taken from the sequence at that point, which gives the record its key before it is
        // saved.
        registro->afterInsert = [this](platform::db::Dataset &ds) {
            // The settlement form's defaults of a new settlement.
            ds.fieldByName(QStringLiteral("ID_ACERTO"))
                .setValue(scalar(QStringLiteral("select nextval('zorva_pec.sq_acerto')")));
            ds.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem.id());
            ds.fieldByName(QStringLiteral("DATA")).setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
            ds.fieldByName(QStringLiteral("USUARIO")).setValue(QStringLiteral("faturista"));
            // The amounts start at zero and not null.
            for (const char *c : {"VALOR_BRUTO", "VALOR_LIQUIDO", "VALOR_ADIANTAMENTO", "VALOR_DESPESAS"})
                ds.fieldByName(QString::fromLatin1(c)).setValue(0);
            ds.fieldByName(QStringLiteral("ACERTO_PESSOA_JURIDICA")).setValue(a.nfTerceiros ? 1 : 0);
        };
        ui.onModal([&](QDialog &) {
            passo(*w);
            return int(platform::ui::mrCancel);
        });
        // Both calls return only after the handler has run and the window is left. Its members can
        // still be read afterwards, as w belongs to the fixture.
        if (novo)
            w->NovoRegistro(*registro);
        else
            w->AlteraRegistro(*registro);
        registro->afterInsert = nullptr;
    }

    // Reads the window's current record, so it is meant for use inside the function passed to
    // abre.
    QString f(const char *coluna) const { return w->MainTable->fieldByName(QString::fromLatin1(coluna)).asString(); }

    platform::ui::ScriptedUi ui;
    Empresa empresa;
    Pecuarista pecuarista;
    // Built after empresa and pecuarista, which it takes by name; moving it above them would use
    // members not yet constructed.
    OrdemCompra ordem{empresa, pecuarista};
    TFormularioAcerto a;
    std::unique_ptr<TF_ItemFaturamentoDetalhe> w = platform::ui::make<TF_ItemFaturamentoDetalhe>();
    std::unique_ptr<platform::db::Query> registro;
    int exclusoes = 0, atualizacoes = 0;
};

// A widget on a tab that is not in front is not visible in Qt's sense although nobody hid it.
// isHidden tells only whether the widget itself was hidden, which is the decision the tests are
// after.
bool visivel(QWidget *w)
{
    return !w->isHidden();
}

} // namespace

// With a single candidate the window needs no input: choosing the owner and the property links the
// invoices, which saves the settlement, and then the lot is added. The checks follow that chain
// first on the screen and then in the tables.
TEST_F(SettlementItemsWindow, NewSettlementTakesTheOnlyOwnerAndPropertyAndLinksTheirInvoices)
{
    recebeLotes(ordem, pecuarista.idPropriedadeRural());
    // Two invoices of the same owner and property, so the list and the stored links must both show
    // 2, and still only one owner is found.
    notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    abre(true, [&](TF_ItemFaturamentoDetalhe &j) {
        EXPECT_EQ(f("CODIGO_ENTIDADE"), n(pecuarista.idEntidade()));
        EXPECT_EQ(f("PROPRIETARIO"), QStringLiteral("Pecuarista de Teste"));
        EXPECT_EQ(f("ID_PROPRIEDADE_RURAL"), n(pecuarista.idPropriedadeRural()));
        EXPECT_EQ(f("DESCRICAO"), QStringLiteral("Fazenda de Teste"));
        EXPECT_EQ(j.Q_NotaFiscalProdutor->recordCount(), 2);
        EXPECT_EQ(j.PageControl2->currentWidget(), j.TS_LotesAbatidos);
        EXPECT_TRUE(j.SpeedButton4->isEnabled()) << "the property's exit enables adding lots";
        EXPECT_EQ(j.DBText_Proprietario->text(), QStringLiteral("Pecuarista de Teste"));
    });
    // Linking saved the new settlement first; its producer invoices point at it. The property's
    // only lot was then added and the settlement computed.
    EXPECT_EQ(w->situacao_acerto, QStringLiteral("A"));
    // The id was drawn from the sequence during the opening, so it is looked up as the highest one
    // of this order.
    const QString acerto =
        scalar(QStringLiteral("select max(id_acerto) from zorva_pec.acerto where id_ordem_compra_gado = %1")
                   .arg(n(ordem.id())));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.acerto_lote where id_acerto = %1").arg(acerto)),
              QStringLiteral("1"));
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from zorva_pec.nota_fiscal_produtor where id_acerto = %1").arg(acerto)),
        QStringLiteral("2"));
}

// With two owners in the order there is no single choice, so the window leaves owner and property
// blank, links nothing and keeps the owner's button enabled.
TEST_F(SettlementItemsWindow, NewSettlementOfAnOrderWithTwoOwnersStaysEmpty)
{
    Pecuarista outro(PecuaristaDados{
        .nome = QStringLiteral("Outro Dono"), .propriedade = QStringLiteral("Fazenda Dois"), .cep = {}});
    // This rancher has no producer invoice in the order and must therefore be missing from the
    // lookup tested below.
    Pecuarista semNota(PecuaristaDados{.nome = QStringLiteral("Dono Sem Nota"), .cep = {}});
    notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    notaProdutor(ordem, outro, outro.idPropriedadeRural());
    abre(true, [&](TF_ItemFaturamentoDetalhe &j) {
        EXPECT_TRUE(f("CODIGO_ENTIDADE").isEmpty());
        EXPECT_TRUE(f("ID_PROPRIEDADE_RURAL").isEmpty());
        EXPECT_EQ(j.Q_NotaFiscalProdutor->recordCount(), 0);
        EXPECT_TRUE(j.SpeedButton12->isEnabled());
    });
    EXPECT_TRUE(w->situacao_acerto.isEmpty()) << "nothing was saved";
    // The lookup offers the owners with producer invoices in the order, bound as values.
    platform::db::Query q(nullptr, QStringLiteral("Data_Base"));
    // The lookup's text must not end in an ordering of its own, because one is appended here.
    // Column 1 is not the name: "Pecuarista de Teste" comes before "Outro Dono".
    q.setSql(TF_ItemFaturamentoDetalhe::SqlPesquisaPecuarista() + QStringLiteral("\n ORDER BY 1"));
    q.paramByName(QStringLiteral("ID_TIPO_ENTIDADE"))
        .setValue(scalar(
            QStringLiteral("select id_tipo_entidade from zorva_ven.tipo_entidade where codigo_tipo_entidade = 5")));
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setAsInteger(ordem.id());
    q.open();
    QStringList donos;
    for (platform::db::RecordWalk r(q); r.next();)
        donos << q.fieldByName(QStringLiteral("Nome")).asString();
    EXPECT_EQ(donos, (QStringList{QStringLiteral("Pecuarista de Teste"), QStringLiteral("Outro Dono")}));
    // The second rancher is local to this test and is destroyed before TearDown runs, so the
    // invoices that refer to him have to go here.
    sql(QStringLiteral("delete from zorva_pec.nota_fiscal_produtor where id_ordem_compra_gado = %1")
            .arg(n(ordem.id())));
}

// The same window is opened first for a legal entity and then for a natural person, so the second
// pass also shows that the first layout is undone.
TEST_F(SettlementItemsWindow, LegalEntityAndNaturalPersonPlaceTheirPanels)
{
    Acerto acerto(ordem);
    recebeLotes(ordem, pecuarista.idPropriedadeRural());
    for (int pj : {1, 0}) {
        sql(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = %1 where id_acerto = %2")
                .arg(pj)
                .arg(acerto.id()));
        abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
            EXPECT_EQ(visivel(j.Panel5), pj == 1) << pj;
            // Without the invoice panel the lower tabs take over its room: 247 instead of 131, a
            // gain of 116 pixels.
            EXPECT_EQ(j.PageControl1->height(), pj == 1 ? 131 : 247) << pj;
            // Referenced documents belong to natural persons; the panel for financial returns,
            // checked next, belongs to legal entities.
            EXPECT_EQ(j.PageControl2->isTabVisible(j.PageControl2->indexOf(j.TS_DocumentosReferenciados)), pj == 0);
            EXPECT_EQ(visivel(j.pnlDevolucaoFinanceira), pj == 1);
            EXPECT_FALSE(visivel(j.Panel_NotaAntiga));
            EXPECT_TRUE(j.SpeedButton12->isEnabled() == false) << "the header is locked once a lot is in";
        });
    }
}

// Category 5501 has a parameter row that turns financial titles off; 5502 has no row and so keeps
// them on.
TEST_F(SettlementItemsWindow, CategoryWithoutFinancialTitlesDisablesTheFinancialTabs)
{
    Acerto acerto(ordem);
    sql(QStringLiteral(
            "insert into zorva_pec.parametros_natureza_operacao (codigo_empresa, sequencial_categoria_entrada, "
            "  gera_financeiro) values (%1, 5501, 0)")
            .arg(n(empresa.codigo())));
    // 5501 goes first, so the pass with 5502 also proves that the tabs disabled before are enabled
    // again in the same window.
    for (double categoria : {5501.0, 5502.0}) {
        a.categoriaEntrada = categoria;
        abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
            // For 5501 this is false: the covering panel shows, the four tabs are disabled and
            // vGeraFinanceiro is 0. For 5502 all three are reversed.
            const bool gera = categoria != 5501.0;
            EXPECT_EQ(visivel(j.pnlDesabilitaFinanceiro), !gera) << categoria;
            EXPECT_EQ(j.pnlDesabilitaFinanceiro->text(),
                      QStringLiteral("Operação configurada para não gerar Financeiro"));
            for (QWidget *aba : {j.TS_Pagamento, j.TS_Adiantamentos, j.TS_Ocorrencias, j.TS_Devolucoes})
                EXPECT_EQ(j.PageControl1->isTabEnabled(j.PageControl1->indexOf(aba)), gera) << categoria;
            EXPECT_EQ(j.vGeraFinanceiro, gera ? 1 : 0);
        });
    }
    // Removed here because TearDown clears only the order's payment forms.
    sql(QStringLiteral("delete from zorva_pec.parametros_natureza_operacao where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
}

// Two openings of one settlement: closed and without lots, then reopened with a lot. Locks and
// totals have to change from one to the other.
TEST_F(SettlementItemsWindow, ClosedSettlementIsLockedAndTotalsFollowTheLots)
{
    Acerto acerto(ordem, AcertoDados{.encerrado = true});
    // Permission to change titles is on from the start, yet SpeedButton1 must be disabled in the
    // first opening: the closed state outweighs the permission. The second parameter brings up the
    // cash button and the STATUS_CX column.
    sql(QStringLiteral("update zorva_pec.parametros set permite_alterar_titulos_fat = 1, ativa_alcada_compra = 1 "
                       "where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        for (QWidget *b :
             std::initializer_list<QWidget *>{j.SpeedButton4, j.SpeedButton6, j.SpeedButton18, j.SpeedButton17,
                                              j.SpeedButton1, j.SpeedButton7, j.SpeedButton13, j.B_CalcularTFSA})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(j.Grava1->isEnabled());
        EXPECT_FALSE(j.AdicionaLote1->isEnabled());
        // Without received heads the lots list is empty: the totals are hidden.
        for (auto *t : j.TextosTotais)
            EXPECT_FALSE(visivel(t)) << t->objectName().toStdString();
        EXPECT_TRUE(visivel(j.btnDisponibilidadeCaixa));
        EXPECT_TRUE(j.DBGrid2->columnByField(QStringLiteral("STATUS_CX"))->visible);
    });
    // Reopens the settlement and switches the approval parameter off, so the second opening
    // expects the opposite of the first one for both.
    sql(QStringLiteral("update zorva_pec.acerto set encerrado = 0 where id_acerto = %1").arg(acerto.id()));
    sql(QStringLiteral("update zorva_pec.parametros set ativa_alcada_compra = 0 where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    recebeLotes(ordem, pecuarista.idPropriedadeRural());
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        EXPECT_TRUE(j.SpeedButton4->isEnabled());
        EXPECT_TRUE(j.SpeedButton1->isEnabled()) << "titles may be changed";
        EXPECT_EQ(j.Q_LotesAbatidos->recordCount(), 1);
        // The list shows the heads and the species in one text, here the 20 heads received.
        EXPECT_EQ(j.Q_LotesAbatidos->fieldByName(QStringLiteral("ESPECIE")).asString(), QStringLiteral("20 Boi Gordo"));
        for (auto *t : j.TextosTotais)
            EXPECT_TRUE(visivel(t)) << t->objectName().toStdString();
        EXPECT_EQ(j.conta_lotes, 1);
        EXPECT_FALSE(visivel(j.btnDisponibilidadeCaixa));
        EXPECT_FALSE(j.DBGrid2->columnByField(QStringLiteral("STATUS_CX"))->visible);
        // Entering the ICMS demonstration marks the settlement.
        j.DBEdit_CidadeIcms->onEnter(j.DBEdit_CidadeIcms);
        EXPECT_EQ(j.situacao_acerto, QStringLiteral("D"));
    });
}

// The guard compares the stored state with the one the window read, and does not merely ask
// whether the settlement is closed. That is why a reopening by someone else is refused as well.
TEST_F(SettlementItemsWindow, GuardAgainstASettlementClosedOrReopenedElsewhere)
{
    Acerto acerto(ordem);
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        EXPECT_FALSE(j.VerificaAcertoEncerrado());
        // Written from another session while the window keeps what it read at opening, so the two
        // now disagree.
        outraSessao(QStringLiteral("update zorva_pec.acerto set encerrado = 1 where id_acerto = %1").arg(acerto.id()));
        ui.clear();
        EXPECT_TRUE(j.VerificaAcertoEncerrado());
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Atenção! Acerto já foi encerrado. Por favor, verifique!"));
    });
    // Read closed, reopened by another clerk: refused the same way.
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        // The settlement was closed when this window read it; the stored 0 now differs from that,
        // and one message is due.
        outraSessao(QStringLiteral("update zorva_pec.acerto set encerrado = 0 where id_acerto = %1").arg(acerto.id()));
        ui.clear();
        EXPECT_TRUE(j.VerificaAcertoEncerrado());
        EXPECT_EQ(ui.messages.size(), 1);
    });
    // A settlement not saved yet has no stored row.
    abre(true, [&](TF_ItemFaturamentoDetalhe &j) { EXPECT_FALSE(j.VerificaAcertoEncerrado()); });
}

// Each case sets the order's payment forms and the settlement's payment lines, opens the window,
// tries to leave and then tries the menu's save.
TEST_F(SettlementItemsWindow, LeavingWithPaymentFormsThatDivergeFromTheOrder)
{
    Acerto acerto(ordem);
    qint64 seq = 0;
    // The last argument receives the number of the entry invoice that the payment lines below are
    // attached to.
    notasAcerto.nova(acerto.id(), QStringLiteral("1000"), QStringLiteral("A"), &seq);
    // Replaces the order's forms with prazo rows of 9901 followed by vista rows of 9902. For (2,
    // 1) the rows 990000 and 990001 get 9901 and 990002 gets 9902. The ids are fixed, so the rows
    // of the previous case must be deleted first or they would collide.
    const auto formasOrdem = [&](int prazo, int vista) {
        sql(QStringLiteral("delete from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = %1")
                .arg(n(ordem.id())));
        for (int i = 0; i < prazo + vista; ++i)
            sql(QStringLiteral("insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
                               "  id_ordem_compra_gado, codigo_forma_pagamento) values (%1, %2, %3)")
                    .arg(n(990000 + i), n(ordem.id()), i < prazo ? QStringLiteral("9901") : QStringLiteral("9902")));
    };
    std::vector<std::unique_ptr<testing_support::FormaPagamentoAcerto>> feitas;
    // Does the same for the settlement's lines: the stored rows are deleted and the objects of the
    // previous case released before new ones are made.
    const auto linhas = [&](int prazo, int vista) {
        sql(QStringLiteral("delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1").arg(acerto.id()));
        feitas.clear();
        for (int i = 0; i < prazo + vista; ++i)
            feitas.push_back(linhaPagamento(acerto.id(), seq, i < prazo ? 9901 : 9902, QStringLiteral("10000")));
    };
    // In these cases a type refuses the exit when the order has more forms of it than there are
    // lines: two PR against one, or one VI against none. A surplus line is accepted, and with no
    // line at all nothing is compared.
    const struct {
        const char *nome;
        int ordemPrazo, ordemVista, linhasPrazo, linhasVista;
        bool fecha;
    } casos[] = {
        {"two PR forms, one PR line", 2, 0, 1, 0, false},
        {"one PR form, two PR lines", 1, 0, 2, 0, true},
        {"one VI form, one PR line", 0, 1, 1, 0, false},
        {"forms, no line", 2, 1, 0, 0, true},
        {"same forms", 1, 1, 1, 1, true},
    };
    for (const auto &k : casos) {
        formasOrdem(k.ordemPrazo, k.ordemVista);
        linhas(k.linhasPrazo, k.linhasVista);
        abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
            ui.clear();
            // The exit button's handler is called directly; whether the window ended up hidden
            // tells if it agreed to close.
            j.B_SairClick(j.B_Sair);
            EXPECT_EQ(j.isHidden(), k.fecha) << k.nome;
            if (!k.fecha) {
                EXPECT_EQ(
                    ui.lastMessage(),
                    QStringLiteral("Atenção! A(s) Forma(s) de Pagamento divergem da negociada na Ordem de Compra."))
                    << k.nome;
            }
            // The menu's save and "Novo" refuse in the same way.
            ui.clear();
            j.Grava1->trigger();
            // True only for exactly one message that speaks of the divergence, which must be so
            // precisely in the cases that do not close.
            EXPECT_EQ(ui.messages.size() == 1 && ui.lastMessage().contains(QStringLiteral("divergem")), !k.fecha)
                << k.nome;
        });
    }
}

// The balance is invoices less gross value less returns: 1234.57 - 1234.56 - 0.00 = 0.01. A single
// cent is enough to refuse.
TEST_F(SettlementItemsWindow, LegalEntityGrossValueOneCentOffItsInvoicesKeepsTheWindowOpen)
{
    Acerto acerto(ordem);
    notasAcerto.nova(acerto.id(), QStringLiteral("1234.57"), QStringLiteral("A"));
    // Had this invoice been counted, the divergence would be 5000.01 instead of 0.01.
    notasAcerto.nova(acerto.id(), QStringLiteral("5000"), QStringLiteral("C")); // cancelled: not counted
    sql(QStringLiteral(
            "update zorva_pec.acerto set acerto_pessoa_juridica = 1, valor_bruto = 1234.56 where id_acerto = %1")
            .arg(acerto.id()));
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        ui.clear();
        bool pode = true;
        // pode starts as true, so a false afterwards can only come from the handler.
        j.FormCloseQuery(&j, pode);
        EXPECT_FALSE(pode);
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Atenção!\rValor da Devolução Divergente!\r\r"
                                                   "Valor NF Pessoa Jurídica(+): 1.234,57\r"
                                                   "Valor Bruto do Acerto(-):1.234,56\r"
                                                   "Valor Devolvido(-): 0,00\r"
                                                   "Valor Divergente:0,01\r\r"
                                                   "Por favor ajuste o valor da Devolução."));
        EXPECT_EQ(ui.messages.last().caption, QStringLiteral("Atenção"));
        // The record is left in edit, so the clerk can correct the value at once.
        EXPECT_EQ(j.MainTable->state(), platform::db::DatasetState::Edit);
    });
    // With the returned value making up the cent, the window may close.
    sql(QStringLiteral(
            "insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, tipo, valor_total) "
            "select coalesce(max(id_acerto_devolucao), 0) + 1, %1, 'V', 0.01 from zorva_pec.acerto_devolucao")
            .arg(acerto.id()));
    // Now 1234.57 - 1234.56 - 0.01 = 0, and the handler leaves pode as it was.
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        ui.clear();
        bool pode = true;
        j.FormCloseQuery(&j, pode);
        EXPECT_TRUE(pode) << ui.lastMessage().toStdString();
    });
}

TEST_F(SettlementItemsWindow, PostedLegalEntitySettlementLeavesItsPostingLinkOutOfItsInvoices)
{
    // Posted: the row of kind "F" links the settlement to the entry invoice of its posting, whose
    // total is the settlement's own.
    Acerto acerto(ordem);
    notasAcerto.nova(acerto.id(), QStringLiteral("1234.56"), QStringLiteral("A"));
    // Stored with the same value as the real invoice, so counting it would give 2469.12 and a
    // divergence of 1234.56.
    const qint64 vinculo = notasAcerto.nova(acerto.id(), QStringLiteral("1234.56"), QStringLiteral("A"));
    // The kind is changed afterwards in the table; the settlement becomes a legal entity's with a
    // gross value equal to the one invoice that counts.
    sql(QStringLiteral("update zorva_pec.acerto_nota_fiscal set tipo_nota = 'F' where id_acerto_nota_fiscal = %1;"
                       "update zorva_pec.acerto set acerto_pessoa_juridica = 1, valor_bruto = 1234.56 "
                       " where id_acerto = %2")
            .arg(vinculo)
            .arg(acerto.id()));
    // The total is checked on its own first, so a failure tells whether the sum or the closing
    // rule is at fault.
    EXPECT_EQ(TotalNotasPessoaJuridica(acerto.id()).toString(), QStringLiteral("1234.56"));
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        ui.clear();
        bool pode = true;
        j.FormCloseQuery(&j, pode);
        EXPECT_TRUE(pode) << ui.lastMessage().toStdString();
    });
}

// The window remembers in vPossuiLotes that it opened with lots; FormClose asks for the deletion
// once none of them is left.
TEST_F(SettlementItemsWindow, ClosingAfterEveryLotWasRemovedDeletesTheSettlement)
{
    Acerto acerto(ordem);
    recebeLotes(ordem, pecuarista.idPropriedadeRural());
    a.adiantamento = Currency(5);
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        EXPECT_EQ(j.vPossuiLotes, 1);
        // Closed with its lots: nothing is deleted.
        platform::ui::CloseAction acao = platform::ui::CloseAction::Hide;
        j.FormClose(&j, acao);
        EXPECT_EQ(exclusoes, 0);
        EXPECT_EQ(j.adiantamento_icms, Currency());
        // The lots are deleted behind the window's back, so AtivaQuery has to read the lists again
        // before FormClose can notice.
        sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1").arg(acerto.id()));
        j.AtivaQuery();
        j.FormClose(&j, acao);
        // The counter goes from 0 to 1: the first FormClose, with the lot still there, did not add
        // to it.
        EXPECT_EQ(exclusoes, 1);
    });
}

TEST_F(SettlementItemsWindow, PayableTitlesOfAnEntryInvoiceAndTheHighlightedFunrural)
{
    Acerto acerto(ordem);
    qint64 seq = 0, outra = 0;
    // Two entry invoices, so that deleting the titles of one can be shown to spare the other.
    // Their invoices are cancelled (C) and denied (G), which the Funrural check further down
    // relies on.
    notasAcerto.nova(acerto.id(), QStringLiteral("100"), QStringLiteral("C"), &seq);
    notasAcerto.nova(acerto.id(), QStringLiteral("100"), QStringLiteral("G"), &outra);
    EXPECT_FALSE(TF_ItemFaturamentoDetalhe::ExisteTituloNotaEntrada(seq));
    sql(QStringLiteral(
            "insert into zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, sequencial_nota_entrada, valor) "
            "values (99101, %1, %2, 60), (99102, %1, %2, 40), (99103, %1, %3, 10);"
            "insert into zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, sequencial_nota_entrada, "
            "  valor, sequencial_titulo_pagar) values (99101, %4, %2, 60, 99101), (99102, %4, %3, 10, 99103),"
            "  (99103, %4, %2, 1, null)")
            .arg(n(empresa.codigo()), n(seq), n(outra), n(acerto.id())));
    EXPECT_TRUE(TF_ItemFaturamentoDetalhe::ExisteTituloNotaEntrada(seq));
    TF_ItemFaturamentoDetalhe::ExcluiTitulosNotaEntrada(seq);
    EXPECT_FALSE(TF_ItemFaturamentoDetalhe::ExisteTituloNotaEntrada(seq));
    EXPECT_EQ(scalar(QStringLiteral(
                         "select string_agg(id_acerto_forma_pagamento::text, ',' order by id_acerto_forma_pagamento) "
                         "from zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                         .arg(acerto.id())),
              QStringLiteral("99102,99103"));
    // The other invoice's title is untouched.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = 99103")),
        QStringLiteral("1"));

    // Funrural highlighted on the invoice only with a live invoice and the company's mode 2.
    sql(QStringLiteral("update zorva_pec.acerto set valor_funrural = 12.34 where id_acerto = %1;"
                       "update zorva_pec.parametros set destaca_funrural_nota = 2 where codigo_empresa = %2")
            .arg(n(acerto.id()), n(empresa.codigo())));
    EXPECT_EQ(w->ValorFunruralDestacado(acerto.id()), Currency()) << "cancelled and denied invoices only";
    notasAcerto.nova(acerto.id(), QStringLiteral("100"), QStringLiteral("A"));
    // The same settlement and mode as before; the one live invoice added above makes the stored
    // 12.34 count.
    EXPECT_EQ(w->ValorFunruralDestacado(acerto.id()), Currency::fromText(u"12.34"));
    sql(QStringLiteral("update zorva_pec.parametros set destaca_funrural_nota = 1 where codigo_empresa = %1")
            .arg(n(empresa.codigo())));
    // The live invoice is still there, so the zero comes from the mode alone.
    EXPECT_EQ(w->ValorFunruralDestacado(acerto.id()), Currency());
    // The range also takes in 99103, which the deletion under test left in place on purpose.
    sql(QStringLiteral("delete from zorva_fin.titulo_pagar where sequencial_titulo_pagar between 99101 and 99103"));
}

TEST_F(SettlementItemsWindow, ReturnsAndIvaOccurrencesGuardTheirTabs)
{
    Acerto acerto(ordem);
    sql(QStringLiteral(
        "insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values (9905, 'Retencao IVA', 'D') "
        "on conflict do nothing"));
    // The withholding id, 77, marks this occurrence as one of the IVA withholding.
    const testing_support::OcorrenciaAcerto retencao(
        acerto, 9905, {.valor = QStringLiteral("10"), .idRetencaoIva = 77, .origem = QString()});
    // Kept as text, with "null" for an empty value, so that it can be put unquoted into the update
    // that restores it at the end.
    const QString pais =
        scalar(QStringLiteral("select coalesce(codigo_pais_empresa::text, 'null') from zorva.config_zorva"));
    abre(false, [&](TF_ItemFaturamentoDetalhe &j) {
        EXPECT_FALSE(j.ExisteDevolucao(acerto.id()));
        sql(QStringLiteral(
                "insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, tipo, valor_total) "
                "select coalesce(max(id_acerto_devolucao), 0) + 1, %1, 'V', 5 from zorva_pec.acerto_devolucao")
                .arg(acerto.id()));
        ui.clear();
        // The window was not refreshed after the insert, so the answer comes from the table and
        // not from a list read earlier.
        EXPECT_TRUE(j.ExisteDevolucao(acerto.id()));
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Atenção! Operação não permitida, existe devolução lançada neste "
                                                   "acerto. \rPara continuar exclua a devolução!"));
        // An occurrence of the IVA withholding stays in country 5860 only.
        ASSERT_EQ(j.Q_OcorrenciaAcerto->recordCount(), 1);
        // The country is changed while the window is open, and the next deletion already obeys it:
        // the rule reads the setting when the row is deleted. The update affects the whole
        // configuration, hence the value saved above.
        sql(QStringLiteral("update zorva.config_zorva set codigo_pais_empresa = 5860"));
        EXPECT_THROW(j.Q_OcorrenciaAcerto->deleteRecord(), platform::Abort);
        EXPECT_TRUE(ui.lastMessage().startsWith(QStringLiteral("Esta Ocorrência não pode ser excluida")));
        EXPECT_EQ(j.Q_OcorrenciaAcerto->recordCount(), 1);
        sql(QStringLiteral("update zorva.config_zorva set codigo_pais_empresa = 1058"));
        // With cached updates the deletion stays in the dataset: the list drops to 0 rows, nothing
        // is written, and cancelUpdates takes it back.
        j.Q_OcorrenciaAcerto->setCachedUpdates(true);
        j.Q_OcorrenciaAcerto->deleteRecord();
        EXPECT_EQ(j.Q_OcorrenciaAcerto->recordCount(), 0);
        j.Q_OcorrenciaAcerto->cancelUpdates();
    });
    // Restores the country and removes the occurrence while the settlement it belongs to still
    // exists, as both local objects are destroyed when the test ends.
    sql(QStringLiteral("update zorva.config_zorva set codigo_pais_empresa = %1;"
                       "delete from zorva_pec.ocorrencia_acerto where id_acerto = %2")
            .arg(pais)
            .arg(acerto.id()));
}
