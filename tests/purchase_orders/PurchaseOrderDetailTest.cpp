// The order detail as the list opens it: the billing's road (mode "F"), a consultation, a new
// order and a change saved through the list's row, the situation taken as stored when the window
// opens, the locks of an approved order and of a closed settlement, the lot-price switch of the
// connection, the modification submitted at close, the divergent lot weights and the ICMS guides.
#include "Ordens.h"
#include "PapelLogin.h"
#include "U_LoginFaturamento.h"
#include "U_OrdemCompraDetalhe.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Decimal.h"

#include <QLineEdit>

#include <QTabWidget>

using namespace purchase_test;

namespace {

// The tests reach the detail as a user does, through the list or the billing's entry point. The
// window edits the list's own row, so they type into the list's MainTable and read the outcome
// from the database.
class PurchaseOrderDetail : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The cast is unchecked: it may be used only in a handler whose next modal window is the detail.
TF_OrdemCompraDetalhe &detalhe(QDialog &d)
{
    return static_cast<TF_OrdemCompraDetalhe &>(d);
}

// Asks for the tab's own visibility. The page's widget would not do, since it is also not visible
// whenever another tab is current.
bool abaVisivel(QTabWidget *t, QWidget *pagina)
{
    return t->isTabVisible(t->indexOf(pagina));
}

// Reads the lot-price package's switch for generating rows. It is "1" while the detail is open on
// the billing's road and has to be "0" again once the window is gone.
QString gerarRegistros()
{
    return TestDatabase::instance().scalar(QStringLiteral("select zorva_pec.pkg_lote_abate_preco__g_gerar_registros()"),
                                           true);
}

// Reads straight from the table, past the list and its row. `coluna` is placed in the SQL as it
// stands, so it can be a whole expression such as "situacao || ' ' || codigo_empresa", as long as
// it contains no percent mark followed by a digit, which the next arg() would replace.
QString naOrdem(const QString &coluna, qint64 id)
{
    return TestDatabase::instance().scalar(
        QStringLiteral("select %1 from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %2")
            .arg(coluna)
            .arg(id));
}

// Opens the list's current order in the detail through the edit button and runs `passo` in it.
void altera(Lista &l, qint64 id, std::function<int(TF_OrdemCompraDetalhe &)> passo)
{
    // The detail works on the list's current row, so the cursor has to be placed first. A failure
    // here returns from this helper only, and the calling test goes on.
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    // The handler runs later, inside the click, so it keeps its own copy of `passo`. What `passo`
    // returns becomes the dialog's result.
    l.ui.onModal([passo](QDialog &d) { return passo(detalhe(d)); });
    l.w.B_Altera->performClick();
}

TEST_F(PurchaseOrderDetail, BillingRoadOpensAReceivedOrderOnItsLotsAndReleasesTheList)
{
    Calendario c;
    // Two orders of the same company, one received and one pending, so that only the situation
    // decides which of them opens.
    const qint64 re = c.ordem(QStringLiteral("RE"), 0), pe = c.ordem(QStringLiteral("PE"), 0);
    ui::ScriptedUi u;
    TF_OrdemCompra::AbreDetalheRecebida(nullptr, double(pe));
    EXPECT_TRUE(u.modalWindows.isEmpty()); // not received: the hidden list is empty, nothing opens

    // Set inside the handler: without it a window that never opened would pass, as none of the
    // expectations in the handler would run.
    bool visto = false;
    u.onModal([&](QDialog &d) {
        auto &w = detalhe(d);
        visto = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalhe das Ordens de Compra de Matéria Prima"));
        EXPECT_EQ(w.Modo(), QStringLiteral("F"));
        EXPECT_EQ(w.DBText_Numero->text(), QString::number(re));
        // The billing's mode takes away the advances and the receiving page and starts on the
        // lots, while an order opened from the list starts on the negotiation.
        EXPECT_FALSE(abaVisivel(w.PageControl1, w.TabAdiantamentos));
        EXPECT_FALSE(abaVisivel(w.PageControl1, w.TabRecebimento));
        EXPECT_EQ(w.PageControl1->currentWidget(), w.TabLotesAbate);
        for (QWidget *b :
             std::initializer_list<QWidget *>{w.btnIncluiItem, w.btnExcluiItem, w.btnIncluiFormaPagamento,
                                              w.btnExcluiFormaPagamento, w.CB_PesarBalanca, w.RG_Negociacao})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(w.DBGrid_FormaPagamento->isReadOnly());
        EXPECT_EQ(gerarRegistros(), QStringLiteral("1")); // the lot-price package generates its rows
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
    TF_OrdemCompra::AbreDetalheRecebida(nullptr, double(re));
    EXPECT_TRUE(visto);
    // One modal window in all: the list serves as the source of the row without being shown
    // modally itself.
    EXPECT_EQ(u.modalWindows, QStringList{QStringLiteral("F_OrdemCompraDetalhe")});
    // The switch belongs to the connection and would outlive the window, so closing has to put it
    // back.
    EXPECT_EQ(gerarRegistros(), QStringLiteral("0"));
    // Both global pointers are cleared, so a later call builds its own list and detail instead of
    // meeting the old ones.
    EXPECT_EQ(F_OrdemCompra, nullptr);
    EXPECT_EQ(F_OrdemCompraDetalhe, nullptr);
    EXPECT_TRUE(u.messages.isEmpty()) << u.lastMessage().toStdString();
}

TEST_F(PurchaseOrderDetail, BillingRoadOffersTheDiscountTableOnlyWithTheRightAndBeforeARelease)
{
    Calendario c;
    const qint64 semLote = c.ordem(QStringLiteral("RE"), 0);
    OrdemCompra liberada(c.empresa, c.pecuarista); // received, its lot released to billing
    // Three cases for the two discount buttons: with the right and nothing released they are
    // enabled; taking away the right disables them, and so does a released lot even with the
    // right.
    const struct {
        qint64 id;
        int direito;
        bool habilitados;
    } casos[] = {{semLote, 1, true}, {semLote, 0, false}, {liberada.id(), 1, false}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.direito);
        // The right is put in place before the window opens and lasts for one turn of the loop.
        DireitosFuncionario direitos(1, k.direito);
        ui::ScriptedUi u;
        bool visto = false;
        u.onModal([&](QDialog &d) {
            auto &w = detalhe(d);
            visto = true;
            EXPECT_EQ(w.btnIncluirTabelaDesconto->isEnabled(), k.habilitados);
            EXPECT_EQ(w.btnAlterarTabelaDesconto->isEnabled(), k.habilitados);
            w.B_Sair->performClick();
            return ui::mrCancel;
        });
        // A fresh opening for each case, because the buttons' state is read in the window just as
        // it opened.
        TF_OrdemCompra::AbreDetalheRecebida(nullptr, double(k.id));
        EXPECT_TRUE(visto);
    }
}

TEST_F(PurchaseOrderDetail, BillingRoadFindsAReceivedOrderWithoutProductionLineOnAllLines)
{
    Calendario c;
    const qint64 re = c.ordem(QStringLiteral("RE"), 0);
    // The order loses its line after being created, so a search limited to one production line
    // cannot find it.
    sql(QStringLiteral(
            "update zorva_pec.ordem_compra_gado set id_linha_producao = null where id_ordem_compra_gado = %1")
            .arg(re));
    ui::ScriptedUi u;
    QString numero;
    u.onModal([&](QDialog &d) {
        numero = detalhe(d).DBText_Numero->text();
        detalhe(d).B_Sair->performClick();
        return ui::mrCancel;
    });
    TF_OrdemCompra::AbreDetalheRecebida(nullptr, double(re));
    // The number is taken from the window itself; it would stay empty if no detail had opened.
    EXPECT_EQ(numero, QString::number(re));
    EXPECT_TRUE(u.messages.isEmpty()) << u.lastMessage().toStdString();
}

TEST_F(PurchaseOrderDetail, ConsultationDisablesEveryControlButTheExit)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    // The list's mode has to be set before the edit button is clicked, as the detail opened by
    // that click takes it from there.
    l.w.form = QStringLiteral("C");
    altera(l, id, [](TF_OrdemCompraDetalhe &w) {
        EXPECT_TRUE(w.B_Sair->isEnabled());
        // A sample from the toolbar, the items, the header and the notes page, to show that the
        // lock reaches beyond the page in view.
        for (QWidget *b : std::initializer_list<QWidget *>{w.B_Grava, w.B_Novo, w.btnAssessor, w.btnIncluiItem,
                                                           w.CB_PesarBalanca, w.RG_Negociacao, w.CB_Funrural,
                                                           w.btnImprimeRomaneio, w.DBMemo_Observacao})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // The rancher's code is checked for being read-only rather than disabled, and the menu
        // action is checked on its own, as it is not a widget of the list above.
        EXPECT_TRUE(w.DBEdit_CodigoPecuarista->isReadOnly());
        EXPECT_FALSE(w.Adiciona1->isEnabled());
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
}

// A contract's value is shown from its stored digits: past fifteen significant digits a double
// (what the text went through before) loses the cents.
TEST_F(PurchaseOrderDetail, ContractValuesAreShownFromTheirExactDigits)
{
    Calendario c;
    Lista l(c.linha);
    // Made directly on the list without being opened, since only the conversion to text is under
    // test.
    auto w = ui::make<TF_OrdemCompraDetalhe>(&l.w);
    // The value passes from text to Decimal to variant without becoming a double on the way;
    // otherwise the test itself would lose the cents it is looking for.
    const auto texto = [&](const char *valor, const char *mascara = "") {
        return w->ValorContratoGetText(platform::toVariant(platform::Decimal::fromText(QString::fromLatin1(valor))),
                                       QString::fromLatin1(mascara));
    };
    // Seventeen significant digits, two more than a double is sure to keep. An empty mask gives
    // grouped thousands and two decimals.
    EXPECT_EQ(texto("123456789012345.67"), QStringLiteral("123.456.789.012.345,67"));
    // The half is rounded away from zero: -0.125 becomes -0,13, where rounding to even would give
    // -0,12.
    EXPECT_EQ(texto("-0.125", ",0.00"), QStringLiteral("-0,13"));
    // An empty value stays an empty text and does not turn into zero.
    EXPECT_EQ(w->ValorContratoGetText(QVariant(), QString()), QString());
}

TEST_F(PurchaseOrderDetail, SavingWritesWhatWasTypedUnderTheShownNamesAndReturnsToTheOrder)
{
    Calendario c;
    // `outra` is never opened. Its empty note at the end shows that the save touched only the
    // order that was chosen.
    const qint64 outra = c.ordem(QStringLiteral("PE"), 0), id = c.ordem(QStringLiteral("PE"), 1);
    Lista l(c.linha);
    altera(l, id, [](TF_OrdemCompraDetalhe &w) {
        EXPECT_EQ(w.PageControl1->currentWidget(), w.TabNegociacao);
        EXPECT_EQ(w.DBText_Situacao->text(), QStringLiteral("Pendente"));
        // The note is set under the list's column name, "Observação", and is expected in the
        // column observacao: the save has to translate the shown names.
        w.Lista()->MainTable->fieldByName(QStringLiteral("Observação")).setValue(QStringLiteral("Embarcar cedo"));
        w.CB_PesarBalanca->click(); // 1 -> 0
        w.B_Grava->performClick();
        return ui::mrOk;
    });
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
    EXPECT_EQ(naOrdem(QStringLiteral("observacao"), id), QStringLiteral("Embarcar cedo"));
    EXPECT_EQ(naOrdem(QStringLiteral("pesar_balanca"), id), QStringLiteral("0"));
    EXPECT_EQ(naOrdem(QStringLiteral("observacao"), outra), QString());
    // Saving must leave the cursor on the edited order, not on the first row, and the dataset out
    // of edit mode.
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).asLargeInt(), id);
    EXPECT_EQ(l.w.MainTable->state(), platform::db::DatasetState::Browse);
}

TEST_F(PurchaseOrderDetail, NewOrderGetsItsDefaultsAndLandsOnTheCalendar)
{
    Calendario c;
    Lista l(c.linha);
    qint64 numero = 0;
    l.ui.onModal([&](QDialog &d) {
        auto &w = detalhe(d);
        // The number is already in the row when the window opens, before anything is saved.
        numero = w.Lista()->MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).asLargeInt();
        EXPECT_EQ(w.DBText_Numero->text(), QString::number(numero));
        // Fills the header for this rancher, so that the save is not refused for a missing entry.
        preencheCabecalho(*w.Lista()->MainTable, c.pecuarista);
        w.B_Grava->performClick();
        return ui::mrOk;
    });
    l.w.B_Novo->performClick();
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
    ASSERT_GT(numero, 0);
    // The window created this order, so no fixture removes it. The guard comes after the assertion
    // because the number is known only then.
    auto limpa = qScopeGuard([&] {
        TestDatabase::instance().exec(
            QStringLiteral("delete from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %1").arg(numero));
    });
    // A null in any part would make the whole text null, so the one comparison shows that all four
    // defaults were stored: situation, ICMS value, the list's production line and today as
    // slaughter date.
    EXPECT_EQ(naOrdem(QStringLiteral("situacao || ' ' || valor_icms || ' ' || id_linha_producao || ' ' || "
                                     "(data_abate = current_date)"),
                      numero),
              QStringLiteral("PE 1.00 %1 true").arg(c.linha));
    // The order has to appear on the calendar without the list being opened anew.
    EXPECT_NE(l.item(numero), nullptr);
}

TEST_F(PurchaseOrderDetail, OpeningTakesTheStoredSituationWithoutRefusal)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    // The list is created before the update below, so the situation changes behind its back, from
    // "PE" to "FE".
    Lista l(c.linha);
    auto &db = TestDatabase::instance();
    db.exec(QStringLiteral("update zorva_pec.ordem_compra_gado set situacao = 'FE' where id_ordem_compra_gado = %1")
                .arg(id));
    altera(l, id, [&](TF_OrdemCompraDetalhe &w) {
        EXPECT_EQ(w.Lista()->MainTable->fieldByName(QStringLiteral("Situação")).asString(), QStringLiteral("FE"));
        EXPECT_EQ(w.DBText_Situacao->text(), QStringLiteral("Fechado"));
        // The flag that marks the window's own update of the situation must be down again, or
        // later changes would be taken for that update.
        EXPECT_FALSE(w.v_atualizando_situacao);
        // another process changes it again while the window is open: saving over it is refused
        db.exec(QStringLiteral("update zorva_pec.ordem_compra_gado set situacao = 'CA' where id_ordem_compra_gado = %1")
                    .arg(id));
        w.Lista()->MainTable->fieldByName(QStringLiteral("Observação")).setValue(QStringLiteral("x"));
        // The refusal leaves performClick() as an exception and the window stays open, so the user
        // can still see what was typed.
        EXPECT_ANY_THROW(w.B_Grava->performClick());
        EXPECT_TRUE(w.isVisible());
        // The refused change is still pending in the row. It is dropped first, so that leaving
        // does not meet it again.
        w.Lista()->MainTable->cancel();
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
    EXPECT_EQ(l.ui.lastMessage(),
              QStringLiteral(
                  "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!"));
    // "CA" is what the other process wrote, and the dash stands for a note that is still null: the
    // refused save stored nothing of its own.
    EXPECT_EQ(naOrdem(QStringLiteral("situacao || coalesce(observacao, '-')"), id), QStringLiteral("CA-"));
}

TEST_F(PurchaseOrderDetail, ApprovedOrdersLockTheHeaderAndAClosedSettlementLocksTheWindow)
{
    Calendario c;
    const qint64 ca = c.ordem(QStringLiteral("CA"), 0);
    auto &db = TestDatabase::instance();
    // The approval has to be switched on for the company before the order is opened, since the
    // header's lock depends on it.
    db.exec(QStringLiteral("update zorva_pec.parametros set aprovacao_ordem_compra = 1 where codigo_empresa = %1")
                .arg(c.empresa.codigo()));
    OrdemCompraDados dados;
    dados.situacao = QStringLiteral("RE");
    OrdemCompra recebida(c.empresa, c.pecuarista, dados);
    // This order is made outside the calendar's own helper, so it is moved to the production line
    // the list is opened for; altera() could not locate it otherwise.
    db.exec(
        QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
            .arg(c.linha)
            .arg(recebida.id()));
    AcertoDados encerrado;
    encerrado.encerrado = true;
    // The settlement is closed from the start and lives to the end of the test, past the opening
    // of its order.
    Acerto acerto(recebida, encerrado);
    Lista l(c.linha);
    altera(l, ca, [](TF_OrdemCompraDetalhe &w) {
        // The header fields that an approval fixes: adviser, rancher, property, responsible
        // person, freight, carrier and slaughter date, together with changing an item.
        for (QWidget *b :
             std::initializer_list<QWidget *>{w.DBEdit_CodigoAssessor, w.btnAssessor, w.DBEdit_CodigoPecuarista,
                                              w.btnPecuarista, w.DBEdit_Propriedade, w.btnPropriedade, w.btnResponsavel,
                                              w.RG_TipoFrete, w.btnTransportadora, w.DBDateEdit_Abate, w.btnAlteraItem})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(w.btnIncluiItem->isEnabled()); // CA: not AP or RE
        // The approval locks only part of the window: saving and the negotiation type stay
        // available, unlike with the closed settlement below.
        EXPECT_TRUE(w.B_Grava->isEnabled());
        EXPECT_TRUE(w.RG_Negociacao->isEnabled());
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
    // The second order is received, and it is its closed settlement that takes away saving as
    // well.
    altera(l, recebida.id(), [](TF_OrdemCompraDetalhe &w) {
        EXPECT_FALSE(w.B_Grava->isEnabled()); // the closed settlement leaves it to consult
        EXPECT_TRUE(w.B_Sair->isEnabled());
        EXPECT_TRUE(w.DBGrid_FormaPagamento->isReadOnly());
        EXPECT_FALSE(w.btnExcluiFormaPagamento->isEnabled());
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
}

TEST_F(PurchaseOrderDetail, CloseSubmitsANewModificationOnce)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("FE"), 0);
    auto &db = TestDatabase::instance();
    // Counts the approval requests stored for the order; called after each closing to see whether
    // one was added.
    auto pedidos = [&] {
        return db.scalar(QStringLiteral("select count(*) from zorva_pec.ordem_compra_aprov_modificacao "
                                        "where id_ordem_compra_gado = %1")
                             .arg(id));
    };
    Lista l(c.linha);
    // a modification made while the window is open (as the modify command leaves the row)
    altera(l, id, [&](TF_OrdemCompraDetalhe &w) {
        // The number goes both into the table and into the open row, so the save finds the two in
        // agreement.
        db.exec(QStringLiteral(
                    "update zorva_pec.ordem_compra_gado set id_modifica_oc = 501 where id_ordem_compra_gado = %1")
                    .arg(id));
        w.Lista()->MainTable->fieldByName(QStringLiteral("ID_MODIFICA_OC")).setValue(501);
        w.B_Grava->performClick();
        return ui::mrOk;
    });
    // The number was not there when the window opened and is there when it closes, and that
    // difference is what submits one request.
    EXPECT_EQ(pedidos(), QStringLiteral("1"));
    EXPECT_EQ(l.w.MainTable->fieldByName(QStringLiteral("ID_MODIFICA_OC")).asInteger(), 501);
    // opened and closed again without a new modification: nothing more is submitted
    altera(l, id, [](TF_OrdemCompraDetalhe &w) {
        // The window remembers the number found at opening. It is 501 on both ends this time, so
        // closing has nothing new to submit.
        EXPECT_EQ(w.v_id_modifica_oc, 501);
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
    EXPECT_EQ(pedidos(), QStringLiteral("1"));
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
}

TEST_F(PurchaseOrderDetail, DivergentLotWeightsAreUpdatedOneLotPerClose)
{
    Calendario c;
    OrdemCompraDados dados;
    dados.situacao = QStringLiteral("PE");
    // Two lots with the same weights, so that a closing which updates one lot can be told from one
    // that updates both.
    dados.lotes = {LoteDados{}, LoteDados{}};
    OrdemCompra ordem(c.empresa, c.pecuarista, dados);
    auto &db = TestDatabase::instance();
    // The stored net weight of 400 is wrong on purpose. The expected 485 agrees with 1000 less 10
    // less 2 % of 1000, which is 970, at a yield of 50 %.
    db.exec(
        QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2;"
                       "update zorva_pec.lote_abate_preco set peso = 1000, desconto_peso = 10, desconto = 2, "
                       "  percentual_aproveitamento = 50, peso_liquido = 400 "
                       " where id_lote_abate in (select id_lote_abate from zorva_pec.lote_abate "
                       "                          where id_ordem_compra_gado = %2)")
            .arg(c.linha)
            .arg(ordem.id()));
    // Counts the order's lots whose net weight is not 485; it starts at 2.
    auto divergentes = [&] {
        return db.scalar(QStringLiteral("select count(*) from zorva_pec.lote_abate_preco p "
                                        " join zorva_pec.lote_abate l on l.id_lote_abate = p.id_lote_abate "
                                        "where l.id_ordem_compra_gado = %1 and p.peso_liquido <> 485")
                             .arg(ordem.id()));
    };
    const QString pergunta =
        QStringLiteral("Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. Deseja Atualizar?");
    Lista l(c.linha);
    // Opens and leaves without any edit: the question about the weights comes from closing alone.
    auto fecha = [](TF_OrdemCompraDetalhe &w) {
        w.B_Sair->performClick();
        return ui::mrCancel;
    };
    l.ui.answer(ui::mrNo);
    altera(l, ordem.id(), fecha);
    EXPECT_EQ(l.ui.lastMessage(), pergunta);
    // "No" changes nothing, so the next closing has to ask again.
    EXPECT_EQ(divergentes(), QStringLiteral("2"));
    // Each "yes" corrects a single lot: after the first closing one still diverges, after the
    // second none.
    for (const char *restam : {"1", "0"}) {
        // Clearing first makes sure the question read below was asked by this closing and is not
        // left over from the one before.
        l.ui.clear();
        l.ui.answer(ui::mrYes);
        altera(l, ordem.id(), fecha);
        EXPECT_EQ(l.ui.lastMessage(), pergunta);
        EXPECT_EQ(divergentes(), QString::fromLatin1(restam));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from zorva_pec.lote_abate_preco p "
                                       " join zorva_pec.lote_abate l on l.id_lote_abate = p.id_lote_abate "
                                       "where l.id_ordem_compra_gado = %1 and p.quantidade_acerto = p.quantidade")
                            .arg(ordem.id())),
              QStringLiteral("2"));
    // Without this the messages of the last turn would still be there and the final check could
    // not hold.
    l.ui.clear();
    altera(l, ordem.id(), fecha); // updated lots are not reported again
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
}

TEST_F(PurchaseOrderDetail, IcmsGuidesOfTheOrderAreListedByInvoiceWhenTheCompanyInformsThem)
{
    Calendario c;
    OrdemCompra ordem(c.empresa, c.pecuarista);
    Acerto acerto(ordem);
    // The higher invoice number is created first, so the expected order, 715 before 720, cannot
    // come from the order of insertion.
    NotaEntradaDados d1, d2;
    d1.numero = 720;
    d2.numero = 715;
    NotaEntrada n1(acerto, d1), n2(acerto, d2);
    auto &db = TestDatabase::instance();
    // One arg() call replaces each mark of its number, so %2 serves both the update and the two
    // guide rows. The operation text "1.101 - Compra" is stored whole; the guides' list shows only
    // the part before the dash, "1.101".
    db.exec(QStringLiteral(
                "update zorva_pec.ordem_compra_gado set id_linha_producao = %1, observacao = 'Embarque pela manhã' "
                " where id_ordem_compra_gado = %2;"
                "update zorva_mat.nota_entrada set natureza_operacao = '1.101 - Compra' "
                " where sequencial_nota_entrada in (%3, %4);"
                "insert into zorva_pec.ordem_compra_guia_rec_icms (id_ordem_compra_guia_rec_icms, "
                "  id_ordem_compra_gado, sequencial_nota_entrada, numero_guia, valor_icms, valor_pagamento) "
                "values (nextval('zorva_pec.sq_ordem_compra_guia_rec_icms'), %2, %3, 'G-720', 1234.5, 1234.5),"
                "       (nextval('zorva_pec.sq_ordem_compra_guia_rec_icms'), %2, %4, 'G-715', 10, 10)")
                .arg(c.linha)
                .arg(ordem.id())
                .arg(n1.sequencial())
                .arg(n2.sequencial()));
    // First round with the company's switch off: the guides exist but the tab is hidden and their
    // query is not even opened.
    Lista semGuias(c.linha);
    altera(semGuias, ordem.id(), [](TF_OrdemCompraDetalhe &w) {
        EXPECT_FALSE(abaVisivel(w.PageControl1, w.TabGuiaIcms));
        EXPECT_FALSE(w.Q_GuiaRecolhimento->active());
        // the pages the opening does not show are made only when chosen
        for (const auto *p : {&w.PaginaPesoVivoLote, &w.PaginaAdiantamentos, &w.PaginaRecebimento,
                              &w.PaginaContasBancarias, &w.PaginaObservacao, &w.PaginaMonitoramento, &w.PaginaGuiaIcms})
            EXPECT_FALSE(p->built());
        // Choosing the page builds it, and the memo has to show the order's note at once although
        // it did not exist when the row was loaded.
        w.PageControl1->setCurrentWidget(w.TabObservacao);
        EXPECT_TRUE(w.DBMemo_Observacao->isVisible());
        EXPECT_EQ(w.DBMemo_Observacao->toPlainText(), QStringLiteral("Embarque pela manhã"));
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
    db.exec(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set informar_guia_recolhimento = 1 "
                           "where codigo_empresa = %1")
                .arg(c.empresa.codigo()));
    // A second list is made after the switch is turned on, so both it and the detail start with
    // the new setting.
    Lista l(c.linha);
    altera(l, ordem.id(), [](TF_OrdemCompraDetalhe &w) {
        EXPECT_TRUE(abaVisivel(w.PageControl1, w.TabGuiaIcms));
        auto *q = w.Q_GuiaRecolhimento;
        // The query is already open with both guides before the page exists; the grid only
        // displays them later.
        EXPECT_EQ(q->recordCount(), 2);
        q->first();
        EXPECT_EQ(q->fieldByName(QStringLiteral("Guia")).asString(), QStringLiteral("G-715"));
        q->next();
        // The second row is invoice 720, whose 1234.5 is displayed as "1.234,50".
        EXPECT_EQ(q->fieldByName(QStringLiteral("Valor ICMS")).displayText(), QStringLiteral("1.234,50"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("CFOP")).asString(), QStringLiteral("1.101"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("Pecuarista")).asString(), QStringLiteral("Pecuarista de Teste"));
        // the page, made as it is chosen, lists them
        EXPECT_FALSE(w.PaginaGuiaIcms.built());
        // The query's cursor is on the second row by now; the grid, built at this moment, still
        // has to offer both.
        w.PageControl1->setCurrentWidget(w.TabGuiaIcms);
        EXPECT_TRUE(w.DBGrid_GuiaIcms->isVisible());
        EXPECT_EQ(w.DBGrid_GuiaIcms->gridModel()->rowCount(), 2);
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
}

} // namespace

namespace {

// Advisers with a per-species commission type (rates for species 1 only at first) and with a
// value typed on the order.
struct Assessores {
    qint64 porEspecie = 0, valorFixo = 0;
    // Only one id is drawn; the second is the next number, and setval() moves the sequence on to
    // it so that later draws do not repeat it. The commission types have the fixed ids 9001 and
    // 9002, so only one instance may exist at a time.
    Assessores()
    {
        auto &db = TestDatabase::instance();
        porEspecie = db.scalar(QStringLiteral("select nextval('zorva_ven.sq_entidade')")).toLongLong();
        valorFixo = porEspecie + 1;
        db.exec(
            QStringLiteral(
                "select setval('zorva_ven.sq_entidade', %2);"
                "insert into zorva_ven.entidade (id_entidade, codigo_entidade, nome) values "
                "  (%1, 880000 + %1, 'Assessor Por Espécie'), (%2, 880000 + %2, 'Assessor Valor Fixo');"
                "insert into zorva_pec.tipo_comissao (id_tipo_comissao, descricao, metodo_calculo, "
                "  tipo_valor_percentual) values (9001, 'Por espécie', 'P', 'E'), (9002, 'Fixo', 'F', null);"
                "insert into zorva_pec.tipo_comissao_especie values (9001, 1, 0.75);"
                "insert into zorva_pec.assessor_pecuario (id_entidade, id_tipo_comissao) values (%1, 9001), (%2, 9002)")
                .arg(porEspecie)
                .arg(valorFixo));
    }
    // The advisers go first, as their rows refer to both the commission types and the entities
    // deleted after them.
    ~Assessores()
    {
        TestDatabase::instance().exec(
            QStringLiteral("delete from zorva_pec.assessor_pecuario where id_entidade in (%1, %2);"
                           "delete from zorva_pec.tipo_comissao where id_tipo_comissao in (9001, 9002);"
                           "delete from zorva_ven.entidade where id_entidade in (%1, %2)")
                .arg(porEspecie)
                .arg(valorFixo));
    }
};

TEST_F(PurchaseOrderDetail, ChangingTheAdviserRewritesTheItemsCommissionOnlyWhenEveryRateIsKnown)
{
    Calendario c;
    Assessores a;
    OrdemCompraDados dados;
    dados.situacao = QStringLiteral("AP"); // the include button is on: commissions follow the adviser
    // No lots, so that the items alone are at stake.
    dados.lotes = {};
    // The second item is of species 2, for which commission type 9001 has no rate at first; the
    // default item's species has one, 0.75.
    ItemOrdemDados vaca;
    vaca.especie = 2;
    dados.itens = {ItemOrdemDados{}, vaca};
    OrdemCompra ordem(c.empresa, c.pecuarista, dados);
    auto &db = TestDatabase::instance();
    db.exec(
        QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = %2")
            .arg(c.linha)
            .arg(ordem.id()));
    // The items' rates in the order of their species, with a dash for null: "- -" means that
    // neither item has one.
    auto aliquotas = [&] {
        return db.scalar(QStringLiteral("select string_agg(coalesce(aliquota_comissao::text, '-'), ' ' "
                                        "order by id_especie_gado) from zorva_pec.item_ordem_compra_gado "
                                        "where id_ordem_compra_gado = %1")
                             .arg(ordem.id()));
    };
    Lista l(c.linha);
    altera(l, ordem.id(), [&](TF_OrdemCompraDetalhe &w) {
        auto &codigo = w.Lista()->MainTable->fieldByName(QStringLiteral("Código Assessor"));
        codigo.setValue(880000 + a.porEspecie);
        // All or nothing: the rate of the first species is known, yet its item stays empty too
        // because the second one has none.
        EXPECT_ANY_THROW(w.AtualizaComissaoItens()); // no rate for the cows: nothing is written
        EXPECT_EQ(aliquotas(), QStringLiteral("- -"));
        db.exec(QStringLiteral("insert into zorva_pec.tipo_comissao_especie values (9001, 2, 0.5)"));
        // The adviser in the row is still the one of the failed call. Resetting the remembered
        // adviser makes the next call treat it as a change.
        w.vAssessorAnterior = 0;
        w.AtualizaComissaoItens();
        // Each item takes the rate of its own species, 0.75 and 0.5, shown with the column's four
        // decimals.
        EXPECT_EQ(aliquotas(), QStringLiteral("0.7500 0.5000"));
        EXPECT_TRUE(w.DBGrid_Itens->columnByField(QStringLiteral("ALIQUOTA_COMISSAO"))->visible);
        codigo.setValue(880000 + a.valorFixo);
        w.AtualizaComissaoItens();
        // The fixed-value adviser has no rate per item, so the items are set to zero rather than
        // left with the former adviser's rates, and the column is hidden.
        EXPECT_EQ(aliquotas(), QStringLiteral("0.0000 0.0000"));
        EXPECT_FALSE(w.DBGrid_Itens->columnByField(QStringLiteral("ALIQUOTA_COMISSAO"))->visible);
        // Drops the adviser typed into the order. The rates read above were already in the table
        // and do not depend on this save.
        w.Lista()->MainTable->cancel();
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
}

} // namespace

namespace {

TEST_F(PurchaseOrderDetail, NewInTheWindowSavesTheOrderAndStartsAnotherOne)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    qint64 nova = 0;
    altera(l, id, [&](TF_OrdemCompraDetalhe &w) {
        auto *ordem = w.Lista()->MainTable;
        ordem->fieldByName(QStringLiteral("Observação")).setValue(QStringLiteral("primeira"));
        // Leaves the first page on purpose, so that the return to the negotiation page can be seen
        // after the new order is started.
        w.PageControl1->setCurrentWidget(w.TabObservacao);
        // One click does two things in the same window: it saves the pending note of the first
        // order, then puts the list's dataset into insert mode.
        w.B_Novo->performClick();
        EXPECT_EQ(naOrdem(QStringLiteral("observacao"), id), QStringLiteral("primeira"));
        EXPECT_EQ(ordem->state(), platform::db::DatasetState::Insert);
        nova = ordem->fieldByName(QStringLiteral("Número Ordem Compra")).asLargeInt();
        EXPECT_NE(nova, id);
        EXPECT_EQ(w.PageControl1->currentWidget(), w.TabNegociacao);
        // What the window remembered of the first order has to be reset, or the new one would be
        // compared with another order's modification at closing.
        EXPECT_EQ(w.v_id_modifica_oc, 0);
        EXPECT_TRUE(w.DBEdit_CodigoAssessor->isEnabled());
        // The new row has to be filled like any other new order before it can be saved.
        preencheCabecalho(*ordem, c.pecuarista);
        w.B_Grava->performClick();
        return ui::mrOk;
    });
    // The number is known only after the window has run, so the guard is set here; the first order
    // belongs to the calendar.
    auto limpa = qScopeGuard([&] {
        TestDatabase::instance().exec(
            QStringLiteral("delete from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %1").arg(nova));
    });
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
    EXPECT_EQ(naOrdem(QStringLiteral("situacao || ' ' || codigo_empresa"), nova),
              QStringLiteral("PE %1").arg(c.empresa.codigo()));
    // Both orders must be on the calendar: the one saved on the way and the one started from it.
    EXPECT_NE(l.item(nova), nullptr);
    EXPECT_NE(l.item(id), nullptr);
}

TEST_F(PurchaseOrderDetail, ViewAllKeyOfTheCompanyShowsTheWeighingGenerationOnlyAfterABillingLogin)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    const QString usuario = QStringLiteral("visualiza_tudo"), senha = QStringLiteral("Curral.Norte4");
    // The login window is tried against a real database role, which has to exist before the dialog
    // uses it.
    testing_support::criaPapelLogin(usuario, senha);
    // The key is stored as text for each company and read when the detail opens, so it is set
    // before the list is made.
    sql(QStringLiteral("update zorva_pec.parametros set funcao = 'Ctrl+Shift+F9' where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    Lista l(c.linha);
    altera(l, id, [&](TF_OrdemCompraDetalhe &w) {
        EXPECT_EQ(w.VisualizarTudo1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F9")));
        // In Qt a shortcut works only if its action has been added to a widget, so having the key
        // sequence alone would not be enough.
        EXPECT_TRUE(w.actions().contains(w.VisualizarTudo1));
        // isHidden() reports the button's own state, whether or not its parents are showing.
        EXPECT_TRUE(w.btnGeraPesagem->isHidden());
        EXPECT_EQ(w.btnGeraPesagem->toolTip(), QStringLiteral("Gera Pesagem das Carcaças"));
        auto login = [&](const QString &tentativa) {
            // Registered before the trigger, since the login is modal. The attempted text is
            // captured by copy, the rest by reference.
            l.ui.onModal([&, tentativa](QDialog &d) {
                auto &dlg = static_cast<TF_LoginFaturamento &>(d);
                EXPECT_EQ(dlg.parentWidget(), &w);
                dlg.Edit1->setText(usuario);
                dlg.Edit2->setText(tentativa);
                dlg.Ok1->trigger();
                // The dialog's own result is passed on, so that the login decides the outcome and
                // not the test.
                return dlg.modalResult();
            });
            w.VisualizarTudo1->trigger();
            EXPECT_EQ(F_LoginFaturamento, nullptr);
        };
        // A server that asks for no password would accept the wrong one too, so the failed attempt
        // is made only where it can fail.
        if (testing_support::servidorPedeSenha(usuario)) {
            login(QStringLiteral("errada"));
            EXPECT_TRUE(w.btnGeraPesagem->isHidden()); // a failed login changes nothing
        }
        // Each successful login switches the button over: the first shows it and the next one
        // hides it again.
        login(senha);
        EXPECT_FALSE(w.btnGeraPesagem->isHidden());
        login(senha);
        EXPECT_TRUE(w.btnGeraPesagem->isHidden());
        w.B_Sair->performClick();
        return ui::mrCancel;
    });
    EXPECT_TRUE(l.ui.messages.isEmpty()) << l.ui.lastMessage().toStdString();
}

} // namespace
