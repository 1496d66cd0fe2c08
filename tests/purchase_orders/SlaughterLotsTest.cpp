// The order detail's slaughter lots: the lot list's derived columns, the lot buttons, the
// cancellation for billing with the daily purchase cash, the receiving-order link, the price
// rows' arithmetic, column rules and checks before a row is written, the live-weight
// negotiation, and the release of a lot to billing with its undo.
#include "OrdemCompraLoteCalculo.h"
#include "Ordens.h"
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraDetalheJustificativa.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "core/Errors.h"
#include "db/Query.h"

#include <QTabWidget>

using namespace purchase_test;
using platform::Currency;

namespace {

class SlaughterLots : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

TF_OrdemCompraDetalhe &detalhe(QDialog &d)
{
    return static_cast<TF_OrdemCompraDetalhe &>(d);
}

Currency cur(const char *t)
{
    return Currency::fromText(QString::fromLatin1(t));
}

// A company with orders on its slaughter line; each order has its lots with one carcass-weight
// price row (20 heads) unless told otherwise.
struct Plantel {
    Calendario c;
    std::unique_ptr<Lista> lista;

    qint64 ordem(const QString &situacao, int lotes, bool pesoMorto = true)
    {
        OrdemCompraDados d;
        d.situacao = situacao;
        d.liberadaFaturamento = false;
        d.lotes = {};
        for (int i = 0; i < lotes; ++i)
            d.lotes << LoteDados{};
        c.ordens.push_back(std::make_unique<OrdemCompra>(c.empresa, c.pecuarista, d));
        const qint64 id = c.ordens.back()->id();
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1, peso_morto = %2 "
                           "where id_ordem_compra_gado = %3")
                .arg(c.linha)
                .arg(pesoMorto ? 1 : 0)
                .arg(id));
        return id;
    }
    const QList<qint64> &lotes() const { return c.ordens.back()->lotes(); }

    // Heads of a reception of the order from a property put into a pen of the lot.
    void curral(qint64 ordem, qint64 lote, qint64 propriedade, int cabecas, const QString &numero)
    {
        sql(QStringLiteral(
                "with r as (insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                "  id_propriedade_rural, id_entidade, data_emissao) "
                "  select nextval('zorva_pec.sq_recebimento_gado'), %1, %2, o.id_entidade_proprietario, current_date "
                "    from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = %1 returning id_recebimento_gado), "
                "i as (insert into zorva_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, "
                "  id_especie_gado, quantidade) select nextval('zorva_pec.sq_item_recebimento_gado'), "
                "  r.id_recebimento_gado, 1, %3 from r returning id_item_recebimento_gado) "
                "insert into zorva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado, "
                "  numero_curral, quantidade) select nextval('zorva_pec.sq_lote_abate_curral'), %4, "
                "  i.id_item_recebimento_gado, '%5', %3 from i")
                .arg(ordem)
                .arg(propriedade)
                .arg(cabecas)
                .arg(lote)
                .arg(numero));
    }

    // A closed settlement of the lot, cancelled or not.
    void acerto(qint64 ordem, qint64 lote, bool cancelado)
    {
        sql(QStringLiteral(
                "with a as (insert into zorva_pec.acerto (id_acerto, id_ordem_compra_gado, data, usuario, situacao_acerto, "
                "  encerrado, cancelado) values (nextval('zorva_pec.sq_acerto'), %1, current_date, 'faturista', 'C', 1, %2) "
                "  returning id_acerto) "
                "insert into zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate) "
                "select nextval('zorva_pec.sq_acerto_lote'), a.id_acerto, %3 from a")
                .arg(ordem)
                .arg(cancelado ? 1 : 0)
                .arg(lote));
    }

    // Opens the order in the detail from the list and runs `passo` on the lot page.
    void naPaginaDeLotes(qint64 id, const std::function<void(TF_OrdemCompraDetalhe &)> &passo)
    {
        if (!lista)
            lista = std::make_unique<Lista>(c.linha);
        lista->w.MainTable->close();
        lista->w.MainTable->open();
        ASSERT_TRUE(lista->w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
        lista->ui.onModal([passo](QDialog &d) {
            auto &w = detalhe(d);
            w.PageControl1->setCurrentWidget(w.TabLotesAbate);
            passo(w);
            if (w.Lista()->MainTable->state() != platform::db::DatasetState::Browse)
                w.Lista()->MainTable->cancel();
            return ui::mrCancel;
        });
        lista->w.B_Altera->performClick();
    }
    ui::ScriptedUi &ui() { return lista->ui; }
};

QString campo(TF_OrdemCompraDetalhe &w, const char *nome)
{
    return w.Q_LoteAbate->fieldByName(QString::fromLatin1(nome)).asString();
}

// ---- the lot list ---------------------------------------------------------------------------------------

TEST_F(SlaughterLots, LotListShowsPensSpeciesRancherPropertyAndSettlementOfEachLot)
{
    Plantel p;
    auto &db = TestDatabase::instance();
    // A second property of the rancher, enabled for the European Union, with a city.
    const QString cep = db.scalar(QStringLiteral("select min(cep) from zorva_fin.cep"));
    const qint64 outra = db.scalar(QStringLiteral("select nextval('zorva_pec.sq_propriedade_rural')")).toLongLong();
    sql(QStringLiteral("insert into zorva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, cep, "
                       "habilitado_ue) values (%1, %2, 'Fazenda Europa', '%3', 1)")
            .arg(outra)
            .arg(p.c.pecuarista.idEntidade())
            .arg(cep));
    auto limpa = qScopeGuard([outra] {
        sql(QStringLiteral(
                "delete from zorva_pec.lote_abate_curral where id_item_recebimento_gado in (select i.id_item_recebimento_gado "
                "from zorva_pec.item_recebimento_gado i join zorva_pec.recebimento_gado r "
                "on r.id_recebimento_gado = i.id_recebimento_gado where r.id_propriedade_rural = %1); "
                "delete from zorva_pec.recebimento_gado where id_propriedade_rural = %1; "
                "delete from zorva_pec.propriedade_rural where id_propriedade_rural = %1")
                .arg(outra));
    });
    const qint64 id = p.ordem(QStringLiteral("RE"), 4);
    const QList<qint64> l = p.lotes();
    p.curral(id, l[0], outra, 12, QStringLiteral("07"));
    p.curral(id, l[0], p.c.pecuarista.idPropriedadeRural(), 8, QStringLiteral("03"));
    // A lot whose slaughter started without heads in its pens: hidden on a carcass-weight order.
    sql(QStringLiteral("update zorva_pec.lote_abate set data_inicio = now() where id_lote_abate = %1").arg(l[1]));
    p.acerto(id, l[2], true); // all its closed settlements cancelled
    p.acerto(id, l[3], true);
    p.acerto(id, l[3], false);
    const QString cidade =
        db.scalar(QStringLiteral("select c.descricao || '/' || c.uf from zorva_fin.cep e join zorva_fin.cidade c "
                                 "on c.id_cidade = e.codigo_cidade where e.cep = '%1'")
                      .arg(cep));

    p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
        ASSERT_TRUE(w.Q_LoteAbate->active());
        QStringList vistos;
        for (platform::db::RecordWalk r(*w.Q_LoteAbate); r.next();)
            vistos << campo(w, "ID_LOTE_ABATE");
        EXPECT_EQ(vistos, (QStringList{QString::number(l[0]), QString::number(l[2]), QString::number(l[3])}));
        ASSERT_TRUE(w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), l[0]));
        EXPECT_EQ(campo(w, "CURRAL"), QStringLiteral("03, 07"));
        EXPECT_EQ(campo(w, "ESPECIE"), db.scalar(QStringLiteral("select '20 ' || descricao from zorva_pec.especie_gado "
                                                                "where id_especie_gado = 1")));
        EXPECT_EQ(campo(w, "PECUARISTA"), QStringLiteral("Pecuarista de Teste"));
        EXPECT_EQ(campo(w, "PROCEDENCIA"), QStringLiteral("Fazenda Europa, Fazenda de Teste"));
        // The first pen's property gives the city and the EU flag.
        EXPECT_EQ(campo(w, "PROPRIEDADE_RURAL"), QStringLiteral("Fazenda Europa"));
        EXPECT_EQ(campo(w, "CIDADE") + QLatin1Char('/') + campo(w, "UF"), cidade);
        EXPECT_EQ(campo(w, "PROPRIEDADE_HABILITADO_UE"), QStringLiteral("1"));
        EXPECT_EQ(campo(w, "QUANTIDADE"), QStringLiteral("20"));
        EXPECT_EQ(campo(w, "SITUACAO_LOTE_GRID"), QStringLiteral("CURRAL"));
        EXPECT_EQ(campo(w, "SITUACAO_LOTE_DESCRICAO"), QStringLiteral("Não"));
        EXPECT_TRUE(w.Q_LoteAbate->fieldByName(QStringLiteral("EXISTE_ACERTO")).isNull());
        EXPECT_FALSE(w.DBGrid_Lotes->columnByField(QStringLiteral("HABILITADO_UE"))->readOnly);
        w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), l[2]);
        EXPECT_EQ(campo(w, "EXISTE_ACERTO"), QStringLiteral("0"));
        // Without pens the order's property decides the EU flag (0 here): the column is read-only.
        EXPECT_TRUE(w.DBGrid_Lotes->columnByField(QStringLiteral("HABILITADO_UE"))->readOnly);
        w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), l[3]);
        EXPECT_EQ(campo(w, "EXISTE_ACERTO"), QStringLiteral("1"));
    });
    EXPECT_TRUE(p.ui().messages.isEmpty()) << p.ui().lastMessage().toStdString();

    // On a live-weight order the started lot without heads shows.
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set peso_morto = 0 where id_ordem_compra_gado = %1")
            .arg(id));
    p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
        EXPECT_TRUE(w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), l[1]));
    });
}

TEST_F(SlaughterLots, EuropeanUnionFlagAndRemarkAreWrittenAtOnce)
{
    Plantel p;
    const qint64 id = p.ordem(QStringLiteral("RE"), 1);
    const qint64 lote = p.lotes()[0];
    sql(QStringLiteral("update zorva_pec.propriedade_rural set habilitado_ue = 1 where id_propriedade_rural = %1")
            .arg(p.c.pecuarista.idPropriedadeRural()));
    p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
        w.Q_LoteAbate->edit();
        w.Q_LoteAbate->fieldByName(QStringLiteral("HABILITADO_UE")).setValue(1);
        w.Q_LoteAbate->fieldByName(QStringLiteral("OBSERVACOES_ACERTO"))
            .setValue(QStringLiteral("Pagar em duas vezes"));
        w.Q_LoteAbate->post();
        EXPECT_FALSE(w.Q_LoteAbate->updatesPending());
    });
    EXPECT_EQ(scalar(QStringLiteral("select habilitado_ue || ' ' || observacoes_acerto from zorva_pec.lote_abate "
                                    "where id_lote_abate = %1")
                         .arg(lote)),
              QStringLiteral("1 Pagar em duas vezes"));
}

// The release and price-edit buttons by the lot's state.
TEST_F(SlaughterLots, LotButtonsFollowClosingReleaseAndSettlements)
{
    struct Caso {
        const char *nome;
        bool pesoMorto, encerrado, liberado, acertoAtivo, acertoEncerrado;
        bool altera, libera;
        const char *dica; // the release button's hint when it is enabled
    } casos[] = {
        {"carcass weight, weighing open", true, false, false, false, false, false, false, ""},
        {"carcass weight, closed", true, true, false, false, false, true, true,
         "Libera Ordem de Compra para o Faturamento."},
        {"live weight needs no closing", false, false, false, false, false, true, true,
         "Libera Ordem de Compra para o Faturamento."},
        {"released", true, true, true, false, false, false, true,
         "Desfaz Liberação da Ordem de Compra para o Faturamento."},
        {"released, open settlement", true, true, true, true, false, false, false, ""},
        {"closed settlement", true, true, true, true, true, false, false, ""},
    };
    Plantel p;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        const qint64 id = p.ordem(QStringLiteral("RE"), 1, k.pesoMorto);
        const qint64 lote = p.lotes()[0];
        sql(QStringLiteral("update zorva_pec.lote_abate set data_encerramento = %1, usuario_encerramento = %2, "
                           "data_liberacao_fat = %3 where id_lote_abate = %4")
                .arg(k.encerrado ? QStringLiteral("now()") : QStringLiteral("null"))
                .arg(k.encerrado ? QStringLiteral("'abate'") : QStringLiteral("null"))
                .arg(k.liberado ? QStringLiteral("now()") : QStringLiteral("null"))
                .arg(lote));
        if (k.acertoAtivo)
            sql(QStringLiteral(
                    "insert into zorva_pec.acerto (id_acerto, id_ordem_compra_gado, data, usuario, "
                    "situacao_acerto, encerrado, cancelado) values (nextval('zorva_pec.sq_acerto'), %1, "
                    "current_date, 'faturista', 'C', %2, 0); insert into zorva_pec.acerto_lote "
                    "(id_acerto_lote, id_acerto, id_lote_abate) values (nextval('zorva_pec.sq_acerto_lote'), "
                    "currval('zorva_pec.sq_acerto'), %3)")
                    .arg(id)
                    .arg(k.acertoEncerrado ? 1 : 0)
                    .arg(lote));
        p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
            EXPECT_EQ(w.btnAlteraPrecos->isEnabled(), k.altera);
            EXPECT_EQ(w.btnLiberaFaturamento->isEnabled(), k.libera);
            // A closed settlement of the lot stops its weighing generation and reclassification.
            EXPECT_EQ(w.btnGeraPesagem->isEnabled(), !k.acertoEncerrado);
            EXPECT_EQ(w.btnReclassificacao->isEnabled(), !k.acertoEncerrado);
            EXPECT_TRUE(w.btnImprimeRomaneio->isEnabled());
            if (k.libera) {
                EXPECT_EQ(w.btnLiberaFaturamento->toolTip(), QString::fromUtf8(k.dica));
            }
        });
    }
}

TEST_F(SlaughterLots, CancellingALotRecomputesTheDailyPurchaseCashOnlyBeyondPending)
{
    Plantel p;
    const qint64 pendente = p.ordem(QStringLiteral("PE"), 1);
    const qint64 lotePendente = p.lotes()[0];
    const qint64 fechada = p.ordem(QStringLiteral("FE"), 2);
    const qint64 loteFechado = p.lotes()[0];
    sql(QStringLiteral("insert into zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, "
                       "caixa_previsto, valor_comprado, caixa_disponivel) values "
                       "(nextval('zorva_pec.sq_alcada_compra_diaria'), %1, current_date, 500000, 1, 499999)")
            .arg(p.c.empresa.codigo()));
    auto saldo = [&] {
        return scalar(
            QStringLiteral("select valor_comprado || ' ' || caixa_disponivel from zorva_pec.alcada_compra_diaria "
                           "where codigo_empresa = %1")
                .arg(p.c.empresa.codigo()));
    };
    auto cancela = [&](qint64 id, qint64 lote) {
        p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
            ASSERT_TRUE(w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), lote));
            p.ui().answer(ui::mrYes);
            w.btnCancelaLote->performClick();
            EXPECT_EQ(campo(w, "SITUACAO_LOTE_DESCRICAO"), QStringLiteral("Sim"));
        });
    };
    cancela(pendente, lotePendente);
    EXPECT_EQ(p.ui().lastMessage(), QStringLiteral("Confirma o cancelamento do Lote 1?"));
    EXPECT_EQ(saldo(), QStringLiteral("1.00 499999.00"));
    // Beyond "PE": the day's purchases are the other lot of the closed order (5400 kg at 300 by arroba).
    cancela(fechada, loteFechado);
    EXPECT_EQ(saldo(), QStringLiteral("108000.00 392000.00"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(coalesce(situacao, 'A'), '' order by id_lote_abate) "
                                    "from zorva_pec.lote_abate where id_ordem_compra_gado in (%1, %2)")
                         .arg(pendente)
                         .arg(fechada)),
              QStringLiteral("CCA"));
    // Answered No: nothing changes.
    p.naPaginaDeLotes(fechada, [&](TF_OrdemCompraDetalhe &w) {
        ASSERT_TRUE(w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), loteFechado));
        p.ui().answer(ui::mrNo);
        w.btnRetornaLote->performClick();
    });
    EXPECT_EQ(p.ui().lastMessage(), QStringLiteral("Confirma o retono do Lote 1?"));
    EXPECT_EQ(
        scalar(QStringLiteral("select situacao from zorva_pec.lote_abate where id_lote_abate = %1").arg(loteFechado)),
        QStringLiteral("C"));
}

TEST_F(SlaughterLots, ReceivingOrderIsLinkedUnlinkedAndFrozenByAReleasedLot)
{
    Plantel p;
    const QString antes =
        scalar(QStringLiteral("select coalesce(utiliza_ordem_recebimento, 0) from zorva.config_zorva"));
    sql(QStringLiteral("update zorva.config_zorva set utiliza_ordem_recebimento = 1"));
    auto volta = qScopeGuard(
        [antes] { sql(QStringLiteral("update zorva.config_zorva set utiliza_ordem_recebimento = %1").arg(antes)); });
    const qint64 id = p.ordem(QStringLiteral("RE"), 1);
    const qint64 lote = p.lotes()[0];
    const qint64 recebimento = p.ordem(QStringLiteral("RE"), 0);
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set tipo_registro = 'R', procedencia = 'Leilão Norte' "
                       "where id_ordem_compra_gado = %1")
            .arg(recebimento));
    auto vinculo = [id] {
        return scalar(
            QStringLiteral("select coalesce(id_ordem_recebimento::text, '-') from zorva_pec.ordem_compra_gado "
                           "where id_ordem_compra_gado = %1")
                .arg(id));
    };
    p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
        ASSERT_FALSE(w.Panel_OrdemRecebimento->isHidden());
        EXPECT_EQ(w.btnVincularRecebimento->text(), QStringLiteral("Vincular Recebimento"));
        w.btnVincularRecebimento->performClick();
        EXPECT_EQ(p.ui().lastMessage(), QStringLiteral("Informe a Ordem de Recebimento!"));
        auto &ordem = *w.Lista()->MainTable;
        ordem.edit();
        ordem.fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).setValue(recebimento);
        w.DBEdit_OrdemRecebimentoExit(w.DBEdit_OrdemRecebimento);
        EXPECT_EQ(ordem.fieldByName(QStringLiteral("PROCEDENCIA_ORDEM_RECEBIMENTO")).asString(),
                  QStringLiteral("Leilão Norte"));
        w.btnVincularRecebimento->performClick();
        EXPECT_EQ(w.btnVincularRecebimento->text(), QStringLiteral("Desfazer Vínculo"));
        EXPECT_EQ(vinculo(), QString::number(recebimento));
        w.btnVincularRecebimento->performClick();
        EXPECT_EQ(w.btnVincularRecebimento->text(), QStringLiteral("Vincular Recebimento"));
        EXPECT_EQ(vinculo(), QStringLiteral("-"));
        EXPECT_TRUE(ordem.fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).isNull());
        EXPECT_TRUE(ordem.fieldByName(QStringLiteral("PROCEDENCIA_ORDEM_RECEBIMENTO")).isNull());
        // A released lot freezes the link: one warning, the controls stay off, nothing written.
        sql(QStringLiteral("update zorva_pec.lote_abate set data_liberacao_fat = now() where id_lote_abate = %1")
                .arg(lote));
        ordem.fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).setValue(recebimento);
        p.ui().clear();
        w.btnVincularRecebimento->performClick();
        EXPECT_EQ(p.ui().messages.size(), 1);
        EXPECT_EQ(p.ui().lastMessage(),
                  QStringLiteral("Operação não permitida! Ordem de Compra Liberada para Faturamento!"));
        EXPECT_FALSE(w.btnVincularRecebimento->isEnabled());
        EXPECT_FALSE(w.DBEdit_OrdemRecebimento->isEnabled());
        EXPECT_EQ(vinculo(), QStringLiteral("-"));
    });
}

// ---- price rows -----------------------------------------------------------------------------------------

TEST(SlaughterLotArithmetic, PriceRowValuesRoundAsTheBuyerIsPaid)
{
    // By arroba and by kilogram.
    EXPECT_EQ(TotalPrecoLote(cur("300"), cur("270.50"), true), cur("5410.00"));
    EXPECT_EQ(TotalPrecoLote(cur("300"), cur("18.03"), false), cur("5409.00"));
    // r2 with halves to even: 2.125 -> 2.12, 2.135 -> 2.14.
    EXPECT_EQ(TotalPrecoLote(cur("1"), cur("2.125"), false), cur("2.12"));
    EXPECT_EQ(TotalPrecoLote(cur("1"), cur("2.135"), false), cur("2.14"));
    // The live-weight row 500 kg, 2 %, 52 % yield, 3 kg.
    EXPECT_EQ(PesoLiquidoVivo(cur("500"), cur("2"), cur("52"), cur("3")), cur("251.80"));
    // Funrural: the order's rate, 2.3 % without one, the row's own value when not typed or exempt.
    EXPECT_EQ(FunruralPreco(cur("1000"), cur("1.5"), true, false, cur("9")), cur("15"));
    EXPECT_EQ(FunruralPreco(cur("1000"), cur("0"), true, false, cur("9")), cur("23"));
    EXPECT_EQ(FunruralPreco(cur("1000"), cur("0"), false, false, cur("9")), cur("9"));
    EXPECT_EQ(FunruralPreco(cur("1000"), cur("1.5"), true, true, cur("9")), cur("9"));
    // Bonus "V" per unit, any other type a percentage of the negotiated price.
    EXPECT_EQ(UnitarioCalculado(cur("300"), cur("2"), QStringLiteral("V"), cur("1.50")), cur("295.50"));
    EXPECT_EQ(UnitarioCalculado(cur("300"), cur("2"), QStringLiteral("P"), cur("1.50")), cur("298.50"));
    // The lot's yield.
    EXPECT_EQ(RendimentoLote(cur("20000"), cur("150"), cur("10420")), cur("52.49"));
    EXPECT_EQ(RendimentoLote(cur("0"), cur("0"), cur("10420")), cur("0"));
}

TEST_F(SlaughterLots, PriceRowTotalsAreTheServersSumsOfTheSameStoredRows)
{
    // Six-place unit prices read as stored: a price rounded to four places on its way in gave
    // 372,148.20, 362,223.00 and 0.00 here.
    struct Caso {
        const char *pesoLiquido, *valorUnitario;
        bool porArroba;
        const char *total;
    };
    const Caso casos[] = {
        {"18000", "310.123456", true, "372148.15"},
        {"18000", "20.123456", false, "362222.21"},
        {"452.5", "0.00005", false, "0.02"},
    };
    Plantel p;
    p.ordem(QStringLiteral("RE"), 1);
    const qint64 lote = p.lotes()[0];
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.valorUnitario);
        sql(QStringLiteral("update zorva_pec.lote_abate_preco set peso_liquido = %1, valor_unitario = %2 "
                           "where id_lote_abate = %3")
                .arg(QString::fromLatin1(k.pesoLiquido), QString::fromLatin1(k.valorUnitario))
                .arg(lote));
        platform::db::Query q;
        q.setSql(QStringLiteral("select peso_liquido, valor_unitario,\n"
                                "       round(sum(peso_liquido * valor_unitario / :DIVISOR) over (), 2) soma_servidor\n"
                                "  from zorva_pec.lote_abate_preco where id_lote_abate = :LOTE"));
        q.paramByName(QStringLiteral("DIVISOR")).setAsInteger(k.porArroba ? 15 : 1);
        q.paramByName(QStringLiteral("LOTE")).setAsInteger(lote);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        const Currency cliente =
            TotalPrecoLote(q.fieldByName(QStringLiteral("PESO_LIQUIDO")).asDecimal(),
                           q.fieldByName(QStringLiteral("VALOR_UNITARIO")).asDecimal(), k.porArroba);
        EXPECT_EQ(cliente, q.fieldByName(QStringLiteral("SOMA_SERVIDOR")).asCurrency());
        EXPECT_EQ(cliente, cur(k.total));
    }
}

TEST_F(SlaughterLots, PostedPriceRowIsWrittenWithItsTotalAndAReleasedLotRefusesIt)
{
    Plantel p;
    const qint64 id = p.ordem(QStringLiteral("RE"), 1);
    const qint64 lote = p.lotes()[0];
    sql(QStringLiteral("update zorva_pec.lote_abate set data_encerramento = now(), usuario_encerramento = 'abate' "
                       "where id_lote_abate = %1")
            .arg(lote));
    auto preco = [lote] {
        return scalar(
            QStringLiteral("select valor_unitario || ' ' || quantidade_acerto from zorva_pec.lote_abate_preco "
                           "where id_lote_abate = %1")
                .arg(lote));
    };
    p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
        auto *q = w.Q_LoteAbatePreco;
        ASSERT_TRUE(q->active() && !q->isEmpty());
        EXPECT_EQ(w.DBGrid_Precos->footerText(QStringLiteral("PESO_LIQUIDO")), QStringLiteral("5.400,00"));
        EXPECT_EQ(w.lblValorBrutoLote->text(), QStringLiteral("108.000,00"));
        q->edit();
        q->fieldByName(QStringLiteral("VALOR_UNITARIO")).setValue(QStringLiteral("301.5"));
        q->post();
        EXPECT_EQ(q->fieldByName(QStringLiteral("TOTAL")).asCurrency(), cur("108540.00"));
        EXPECT_EQ(w.lblValorBrutoLote->text(), QStringLiteral("108.540,00"));
        // Too many heads: the warning, the row stays in edit.
        q->edit();
        q->fieldByName(QStringLiteral("QUANTIDADE_ACERTO")).setValue(25);
        EXPECT_THROW(q->post(), platform::Abort);
        EXPECT_EQ(p.ui().lastMessage(), QStringLiteral("Quantidade maior que a permitida! "));
        EXPECT_EQ(q->state(), platform::db::DatasetState::Edit);
        q->cancel();
        // Released meanwhile: refused, the row back to what is stored.
        sql(QStringLiteral("update zorva_pec.lote_abate set data_liberacao_fat_wf = now() where id_lote_abate = %1")
                .arg(lote));
        q->edit();
        q->fieldByName(QStringLiteral("VALOR_UNITARIO")).setValue(QStringLiteral("400"));
        EXPECT_THROW(q->post(), platform::Abort);
        EXPECT_EQ(p.ui().lastMessage(),
                  QStringLiteral("Atenção! Não é possivel alterar as informações pois o lote ja foi "
                                 "liberado para o Faturamento. Por favor, verifique."));
        EXPECT_EQ(q->state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(q->fieldByName(QStringLiteral("VALOR_UNITARIO")).asCurrency(), cur("301.5"));
        // No row is inserted.
        EXPECT_THROW(q->append(), platform::Abort);
    });
    EXPECT_EQ(preco(), QStringLiteral("301.500000 20"));
}

TEST_F(SlaughterLots, ChangedUnitPriceOfACarcassOrderNeedsAJustification)
{
    Plantel p;
    sql(QStringLiteral("update zorva_pec.parametros set utiliza_motivo_reclassificacao = 1 where codigo_empresa = %1; "
                       "insert into zorva_pec.motivo_reclassificacao (id_motivo_reclassificacao, descricao) "
                       "values (990001, 'Carcaça reclassificada') on conflict do nothing")
            .arg(p.c.empresa.codigo()));
    const qint64 id = p.ordem(QStringLiteral("RE"), 1);
    const qint64 lote = p.lotes()[0];
    p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
        auto *q = w.Q_LoteAbatePreco;
        q->edit();
        q->fieldByName(QStringLiteral("VALOR_UNITARIO")).setValue(QStringLiteral("310"));
        p.ui().onModal([](QDialog &) { return ui::mrCancel; });
        EXPECT_THROW(q->post(), platform::Exception);
        EXPECT_EQ(q->state(), platform::db::DatasetState::Edit);
        p.ui().onModal([&](QDialog &d) {
            auto &j = static_cast<TF_OrdemCompraDetalheJustificativa &>(d);
            EXPECT_EQ(j.windowTitle(), QStringLiteral("Justificativa"));
            j.SpeedButton2->performClick(); // no reason chosen: refused, stays
            EXPECT_EQ(p.ui().lastMessage(), QStringLiteral("É necessário informar a Justificativa! "));
            j.DBLookupComboBox1->setKeyValue(990001);
            j.SpeedButton2->performClick();
            return j.modalResult();
        });
        q->post();
    });
    EXPECT_EQ(scalar(QStringLiteral("select valor_unitario || ' ' || id_motivo_reclassificacao "
                                    "from zorva_pec.lote_abate_preco where id_lote_abate = %1")
                         .arg(lote)),
              QStringLiteral("310.000000 990001"));
}

// The unit-price column of a carcass-weight order when price-edit mode starts.
TEST_F(SlaughterLots, UnitPriceColumnFollowsQuotaReleaseDiscountControlAndPermission)
{
    struct Caso {
        int validar, liberacao, controle, permite;
        bool editavel;
    } casos[] = {
        {0, 0, 0, 1, true}, {0, 0, 1, 1, false}, {1, 0, 0, 1, false},
        {1, 1, 0, 1, true}, {2, 0, 0, 1, true},  {0, 0, 0, 0, false},
    };
    Plantel p;
    const qint64 id = p.ordem(QStringLiteral("RE"), 1);
    sql(QStringLiteral("update zorva_pec.lote_abate set data_encerramento = now(), usuario_encerramento = 'abate' "
                       "where id_ordem_compra_gado = %1")
            .arg(id));
    const QString antes =
        scalar(QStringLiteral("select string_agg(codigo_funcionario || ':' || "
                              "coalesce(permite_alterar_precos_lote, 0), ',') from zorva_rh.funcionario"));
    auto volta = qScopeGuard([antes] {
        for (const QString &f : antes.split(QLatin1Char(','), Qt::SkipEmptyParts))
            sql(QStringLiteral("update zorva_rh.funcionario set permite_alterar_precos_lote = %2 "
                               "where codigo_funcionario = %1")
                    .arg(f.section(QLatin1Char(':'), 0, 0), f.section(QLatin1Char(':'), 1, 1)));
    });
    for (const Caso &k : casos) {
        SCOPED_TRACE(testing::Message() << k.validar << k.liberacao << k.controle << k.permite);
        sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set validar_cota_oc = %1, "
                           "utiliza_liberacao_preco = %2, controle_desconto = %3 where codigo_empresa = %4")
                .arg(k.validar)
                .arg(k.liberacao)
                .arg(k.controle)
                .arg(p.c.empresa.codigo()));
        sql(QStringLiteral("update zorva_rh.funcionario set permite_alterar_precos_lote = %1").arg(k.permite));
        p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
            p.ui().onModal([](QDialog &d) {
                static_cast<TF_LoginOrdemCompra &>(d).conectou = 1;
                return ui::mrOk;
            });
            w.btnAlteraPrecos->performClick();
            EXPECT_EQ(w.login_alteracao_LoteAbatePreco, 1);
            EXPECT_EQ(!w.DBGrid_Precos->columnByField(QStringLiteral("VALOR_UNITARIO"))->readOnly, k.editavel);
            EXPECT_TRUE(w.DBGrid_Precos->columnByField(QStringLiteral("TOTAL"))->readOnly);
            EXPECT_TRUE(w.DBGrid_Precos->columnByField(QStringLiteral("PESO"))->readOnly);
            EXPECT_FALSE(w.DBGrid_Precos->columnByField(QStringLiteral("QUANTIDADE_ACERTO"))->readOnly);
        });
    }
}

// ---- negotiation ----------------------------------------------------------------------------------------

TEST_F(SlaughterLots, LotLiveWeightWritesTheFarmWeightAndKeepsAYieldOnlyChangeOut)
{
    Plantel p;
    sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set visualiza_negociacao_peso_vivo = 1, "
                       "negociacao_peso_vivo_lote = 1 where codigo_empresa = %1")
            .arg(p.c.empresa.codigo()));
    const qint64 id = p.ordem(QStringLiteral("RE"), 1, false);
    const qint64 lote = p.lotes()[0];
    sql(QStringLiteral(
            "insert into zorva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado, peso1, "
            "peso2) values (nextval('zorva_pec.sq_carcaca_pesagem'), %1, 1, 5210, 5210); "
            "insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate) values "
            "(nextval('zorva_pec.sq_registro_abate'), %1); insert into zorva_pec.registro_abate_ocorrencia "
            "(id_registro_abate_ocorrencia, id_registro_abate, desconto_quilos) values "
            "(nextval('zorva_pec.sq_registro_abate_ocorrencia'), currval('zorva_pec.sq_registro_abate'), 150)")
            .arg(lote));
    auto noLote = [lote] {
        return scalar(QStringLiteral("select coalesce(peso_fazenda::text, '-') || ' ' || "
                                     "coalesce(rendimento_negociado::text, '-') from zorva_pec.lote_abate "
                                     "where id_lote_abate = %1")
                          .arg(lote));
    };
    p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
        w.PageControl2->setCurrentWidget(w.TabPesoVivoLote);
        auto *q = w.Q_LoteAbateNegociacao;
        ASSERT_TRUE(q->active() && !q->isEmpty());
        // Only the yield: discarded.
        w.btnAlteraNegociacaoPesoVivo->performClick();
        q->fieldByName(QStringLiteral("RENDIMENTO_NEGOCIADO")).setValue(50);
        EXPECT_THROW(q->post(), platform::Abort);
        EXPECT_EQ(q->state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(noLote(), QStringLiteral("- -"));
        w.btnAlteraNegociacaoPesoVivo->performClick();
        q->fieldByName(QStringLiteral("PESO_FAZENDA")).setValue(20000);
        q->post();
        EXPECT_EQ(q->fieldByName(QStringLiteral("PESO_FAZENDA_LIQUIDO")).asCurrency(), cur("19850"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("RENDIMENTO")).asCurrency(), cur("52.49"));
        // A released lot refuses.
        sql(QStringLiteral("update zorva_pec.lote_abate set data_liberacao_fat = now() where id_lote_abate = %1")
                .arg(lote));
        w.btnAlteraNegociacaoPesoVivo->performClick();
        q->fieldByName(QStringLiteral("PESO_FAZENDA")).setValue(21000);
        EXPECT_THROW(q->post(), platform::Abort);
        EXPECT_EQ(p.ui().lastMessage(),
                  QStringLiteral("Atenção! Operção não permitida, os dados da negociação não podem ser "
                                 "alterados com o Lote Liberado para Faturamento!"));
        q->cancel();
    });
    EXPECT_EQ(noLote(), QStringLiteral("20000.000 -"));
}

TEST_F(SlaughterLots, NegotiatedPricesAreRedAboveTheTolerance)
{
    Plantel p;
    const qint64 id = p.ordem(QStringLiteral("RE"), 0);
    sql(QStringLiteral(
            "insert into zorva_pec.preco_originacao (id_preco_originacao, codigo_empresa, descricao, "
            "vigencia_inicial, vigencia_final) values (990001, %1, 'Tabela', current_date, current_date); "
            "insert into zorva_pec.preco_originacao_item (id_preco_originacao_item, id_preco_originacao, "
            "id_especie_gado, valor_base, valor_margem_negociacao) values (990001, 990001, 1, 300, 5); "
            "insert into zorva_pec.preco_originacao_item_oc (id_preco_originacao_item_oc, id_ordem_compra_gado, "
            "id_preco_originacao_item, valor_tabela, valor_negociado) values (990001, %2, 990001, 300, 305)")
            .arg(p.c.empresa.codigo())
            .arg(id));
    auto limpa = qScopeGuard([] {
        sql(QStringLiteral("delete from zorva_pec.preco_originacao_item_oc where id_preco_originacao_item = 990001; "
                           "delete from zorva_pec.preco_originacao where id_preco_originacao = 990001"));
    });
    p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
        auto *q = w.QNegociacaoEspecie;
        q->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id);
        q->open();
        auto cor = [&] {
            CellStyle s;
            w.DBGrid_NegociacaoEspecie->onDrawCell(
                0, *w.DBGrid_NegociacaoEspecie->columnByField(QStringLiteral("VALOR_NEGOCIADO")), s);
            return s.foreground;
        };
        EXPECT_EQ(cor(), QColor(Qt::black));
        // Items present: the negotiated price cannot change.
        q->edit();
        q->fieldByName(QStringLiteral("VALOR_NEGOCIADO")).setValue(QStringLiteral("305.01"));
        EXPECT_THROW(q->post(), platform::Abort);
        EXPECT_EQ(p.ui().lastMessage(),
                  QStringLiteral("Atenção! Não é possível alterar a negociação existem itens lançados!"));
        EXPECT_EQ(cor(), QColor(Qt::red));
        q->cancel();
        // Futures market on an order in browse: shown, no situation set.
        if (w.Lista()->MainTable->state() != platform::db::DatasetState::Browse)
            w.Lista()->MainTable->cancel();
        w.HabilitaNegociacaoMercadoFuturo(true);
        EXPECT_FALSE(w.DBText_SituacaoMercadoFuturo->isHidden());
        EXPECT_TRUE(w.Lista()->MainTable->fieldByName(QStringLiteral("SITUACAO_NEGOCIACAO_M_FUTURO")).isNull());
    });
}

// ---- release to billing ---------------------------------------------------------------------------------

struct Liberacao {
    Plantel p;
    qint64 id = 0, lote = 0;
    explicit Liberacao(bool pesoMorto = true)
    {
        id = p.ordem(QStringLiteral("RE"), 1, pesoMorto);
        lote = p.lotes()[0];
        // A closed lot whose price row is complete, of a property with a city.
        sql(QStringLiteral("update zorva_pec.propriedade_rural set cep = (select min(cep) from zorva_fin.cep) "
                           "where id_propriedade_rural = %1")
                .arg(p.c.pecuarista.idPropriedadeRural()));
        sql(QStringLiteral("update zorva_pec.lote_abate set data_encerramento = now(), usuario_encerramento = 'abate' "
                           "where id_lote_abate = %1; "
                           "insert into zorva_pec.classificacao_pesagem (id_classificacao_pesagem, codigo_empresa, "
                           "id_especie_gado, descricao, peso_inicial, peso_final) values "
                           "(nextval('zorva_pec.sq_classificacao_pesagem'), %2, 1, 'Classe', 0, 999); "
                           "update zorva_pec.lote_abate_preco set especie_pauta = 1, desconto = 0, "
                           "id_classificacao_pesagem = currval('zorva_pec.sq_classificacao_pesagem'), "
                           "id_tipificacao_gado = (select min(id_tipificacao_gado) from zorva_pec.tipificacao_gado "
                           "where coalesce(graxaria, 0) = 0) where id_lote_abate = %1")
                .arg(lote)
                .arg(p.c.empresa.codigo()));
    }
    // The quota of the order's slaughter day, its state and species 1, and the payment form of the
    // order ("VI" or "PR"), under quota validation by payment method.
    void cota(const char *avista, const char *aprazo, const char *forma)
    {
        sql(QStringLiteral(
                "update zorva_pec.parametro_ordem_compra_gado set validar_cota_oc = 1, validar_cota_metodo = 'F' "
                "where codigo_empresa = {empresa}; "
                "insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
                "id_ordem_compra_gado, codigo_forma_pagamento, forma_pagamento) select 990000 + {ordem} % 1000, "
                "{ordem}, min(codigo_forma_pagamento), '{forma}' from zorva_mat.forma_pagamento; "
                "insert into zorva_pec.cota_compra_gado (id_cota_compra_gado, codigo_empresa, data) "
                "select nextval('zorva_pec.sq_cota_compra_gado'), {empresa}, o.data_abate "
                "from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = {ordem}; "
                "insert into zorva_pec.item_cota_compra_gado (id_item_cota_compra_gado, id_cota_compra_gado, "
                "id_especie_gado, uf, preco_avista, preco_aprazo) select nextval('zorva_pec.sq_item_cota_compra_gado'), "
                "currval('zorva_pec.sq_cota_compra_gado'), 1, c.uf, {avista}, {aprazo} "
                "from zorva_pec.propriedade_rural p join zorva_fin.cep e on e.cep = p.cep "
                "join zorva_fin.cidade c on c.id_cidade = e.codigo_cidade where p.id_propriedade_rural = {propriedade}")
                .replace(QStringLiteral("{empresa}"), QString::number(p.c.empresa.codigo()))
                .replace(QStringLiteral("{ordem}"), QString::number(id))
                .replace(QStringLiteral("{forma}"), QString::fromLatin1(forma))
                .replace(QStringLiteral("{avista}"), QString::fromLatin1(avista))
                .replace(QStringLiteral("{aprazo}"), QString::fromLatin1(aprazo))
                .replace(QStringLiteral("{propriedade}"), QString::number(p.c.pecuarista.idPropriedadeRural())));
        cotas = std::make_unique<QScopeGuard<std::function<void()>>>(std::function<void()>([e = p.c.empresa.codigo()] {
            sql(QStringLiteral("delete from zorva_pec.cota_compra_gado where codigo_empresa = %1").arg(e));
        }));
    }
    std::unique_ptr<QScopeGuard<std::function<void()>>> cotas;
    QString itens() const
    {
        return scalar(
            QStringLiteral("select string_agg(coalesce(situacao, '-'), '') from zorva_pec.item_ordem_compra_gado "
                           "where id_ordem_compra_gado = %1")
                .arg(id));
    }
    QString liberado() const
    {
        return scalar(QStringLiteral("select (data_liberacao_fat is not null)::text from zorva_pec.lote_abate "
                                     "where id_lote_abate = %1")
                          .arg(lote));
    }
    // Clicks the release, answering Yes to the confirmation; returns the last message.
    QString libera(const std::function<void(TF_OrdemCompraDetalhe &)> &antes = {})
    {
        QString ultima;
        p.naPaginaDeLotes(id, [&](TF_OrdemCompraDetalhe &w) {
            if (antes)
                antes(w);
            p.ui().clear();
            p.ui().answer(ui::mrYes);
            w.btnLiberaFaturamento->performClick();
            EXPECT_FALSE(w.vLiberandoFaturamento);
            ultima = p.ui().lastMessage();
        });
        return ultima;
    }
};

TEST_F(SlaughterLots, ReleaseRefusesAtTheFirstFailedCheck)
{
    struct Caso {
        const char *nome;
        const char *ajuste; // SQL with {lote}, {ordem} and {empresa}
        const char *mensagem;
        const char *itens;
    } casos[] = {
        {"weighing not closed, live weight",
         "update zorva_pec.lote_abate set data_encerramento = null where id_lote_abate = {lote}; "
         "update zorva_pec.ordem_compra_gado set peso_morto = 0 where id_ordem_compra_gado = {ordem}",
         "Atenção!! \n\nEste lote não pode ser liberado para o faturamento, pois não foi encerrado no Abate.", "O"},
        {"no unit price", "update zorva_pec.lote_abate_preco set valor_unitario = 0.004 where id_lote_abate = {lote}",
         "Existe Classificação sem Valor Unitário Preenchido ou Valor Unitário menor ou igual a zero.\nProcesso "
         "Interrompido",
         "O"},
        {"no pauta species", "update zorva_pec.lote_abate_preco set especie_pauta = null where id_lote_abate = {lote}",
         "Existe Classificação sem Espécie Pauta Preenchida.\nProcesso Interrompido", "O"},
        {"no discount", "update zorva_pec.lote_abate_preco set desconto = null where id_lote_abate = {lote}",
         "Existe Classificação sem Desconto Preenchido.\nProcesso Interrompido", "O"},
        {"no net weight", "update zorva_pec.lote_abate_preco set peso_liquido = 0.9 where id_lote_abate = {lote}",
         "Existe Classificação sem Peso Líquido Preenchido ou Peso Líquido menor ou igual a zero.\nProcesso Interrompido",
         "O"},
        {"note species of a closed lot",
         "update zorva_pec.lote_abate_preco set id_especie_gado_nota = null where id_lote_abate = {lote}",
         "Existe Classificação sem Espécie Nota Preenchida.\nProcesso Interrompido", "O"},
        {"no payment form",
         "update zorva_pec.parametro_ordem_compra_gado set utiliza_liberacao_preco = 1 where codigo_empresa = {empresa}",
         "É necessário cadastrar a(s) forma(s) de pagamento(s) para a Ordem de Compra!", "O"},
        {"no quota of the day",
         "update zorva_pec.parametro_ordem_compra_gado set validar_cota_oc = 1, validar_cota_metodo = 'F' "
         "where codigo_empresa = {empresa}; insert into zorva_pec.forma_pagamento_ordem_compra "
         "(id_forma_pagamento_ordem_compra, id_ordem_compra_gado, codigo_forma_pagamento, forma_pagamento) "
         "select 990000 + {ordem} % 1000, {ordem}, min(codigo_forma_pagamento), 'VI' from zorva_mat.forma_pagamento",
         "Não Existe Cota Cadastrada para esta Data!", "A"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        Liberacao l;
        sql(QString::fromUtf8(k.ajuste)
                .replace(QStringLiteral("{lote}"), QString::number(l.lote))
                .replace(QStringLiteral("{ordem}"), QString::number(l.id))
                .replace(QStringLiteral("{empresa}"), QString::number(l.p.c.empresa.codigo())));
        EXPECT_EQ(l.libera(), QString::fromUtf8(k.mensagem));
        EXPECT_EQ(l.liberado(), QStringLiteral("false"));
        EXPECT_EQ(l.itens(), QString::fromLatin1(k.itens));
    }
}

TEST_F(SlaughterLots, ReleasePassesRenderingRowsOpenLotsNoteSpeciesAndACashPriceAtTheQuota)
{
    Liberacao l;
    const int empresa = l.p.c.empresa.codigo();
    // A rendering row without a price, a lot not closed by the floor without note species.
    sql(QStringLiteral(
            "insert into zorva_pec.tipificacao_gado (id_tipificacao_gado, descricao, graxaria) "
            "values (990001, 'Graxaria', 1) on conflict do nothing; "
            "insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, quantidade, "
            "id_tipificacao_gado, valor_unitario, id_classificacao_pesagem, especie_pauta) select "
            "nextval('zorva_pec.sq_lote_abate_preco'), %1, 'M', 1, 990001, 0, max(id_classificacao_pesagem), 1 "
            "from zorva_pec.classificacao_pesagem where codigo_empresa = %2; "
            "update zorva_pec.lote_abate set situacao_lote = null where id_lote_abate = %1; "
            "update zorva_pec.lote_abate_preco set id_especie_gado_nota = null where id_lote_abate = %1")
            .arg(l.lote)
            .arg(empresa));
    l.cota("300", "290", "VI"); // a cash price at the quota
    l.libera([](TF_OrdemCompraDetalhe &w) { EXPECT_EQ(w.liberado_faturamento, 1); });
    EXPECT_EQ(l.liberado(), QStringLiteral("true")) << l.p.ui().lastMessage().toStdString();
    EXPECT_EQ(l.itens(), QStringLiteral("L"));

    // Undone: the lot is editable again and the negotiation unlocked.
    l.p.naPaginaDeLotes(l.id, [&](TF_OrdemCompraDetalhe &w) {
        EXPECT_EQ(w.liberado_faturamento, 0);
        EXPECT_FALSE(w.btnAlteraPrecos->isEnabled());
        EXPECT_FALSE(w.RG_Negociacao->isEnabled());
        l.p.ui().answer(ui::mrYes);
        w.btnLiberaFaturamento->performClick();
        EXPECT_EQ(l.p.ui().lastMessage(),
                  QStringLiteral("Deseja desfazer a liberação da ordem de compra para o faturamento?"));
        EXPECT_TRUE(w.btnAlteraPrecos->isEnabled());
        EXPECT_TRUE(w.RG_Negociacao->isEnabled());
        EXPECT_EQ(w.btnLiberaFaturamento->toolTip(), QStringLiteral("Libera Ordem de Compra para o Faturamento."));
    });
    EXPECT_EQ(l.liberado(), QStringLiteral("false"));
}

TEST_F(SlaughterLots, PriceAboveTheQuotaNeedsARelease)
{
    Liberacao l;
    const int empresa = l.p.c.empresa.codigo();
    l.cota("320", "300", "PR");
    sql(QStringLiteral("update zorva_pec.lote_abate_preco set valor_unitario = 310 where id_lote_abate = %1")
            .arg(l.lote));
    // The term price 310 above the term quota 300, without a release.
    EXPECT_EQ(l.libera(), QStringLiteral("É Necessário Fazer a Liberação de Preço para este Lote!"));
    EXPECT_EQ(l.itens(), QStringLiteral("A"));
    // A release of 305: still above it.
    sql(QStringLiteral("insert into zorva_pec.liberacao_cota (id_liberacao_cota, codigo_empresa, id_ordem_compra_gado, "
                       "id_especie_gado, forma_pagamento, data_vencimento, valor_arroba_liberado) select "
                       "nextval('zorva_pec.sq_liberacao_cota'), %1, %2, 1, 'PR', o.data_abate, 305 "
                       "from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = %2")
            .arg(empresa)
            .arg(l.id));
    EXPECT_EQ(l.libera(), QStringLiteral("Valor ultrapassa a Liberação de Preço! O Valor à Prazo permitido é 305,00"));
    // A newer release of 310 lets it pass.
    sql(QStringLiteral(
            "update zorva_pec.liberacao_cota set valor_arroba_liberado = 310 where id_ordem_compra_gado = %1")
            .arg(l.id));
    l.libera();
    EXPECT_EQ(l.liberado(), QStringLiteral("true")) << l.p.ui().lastMessage().toStdString();
    EXPECT_EQ(l.itens(), QStringLiteral("L"));
}

} // namespace
