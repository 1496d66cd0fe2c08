// The settlement form's checks around its settlement items window: the checks before "Novo
// Acerto", "Altera Acerto" and "Exclui Acerto", the checks before a settlement record is saved,
// the advance check when the form closes, and the items window it opens.
#include "FakeHttpServer.h"
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "controls/DBNumericEdit.h"
#include "core/Errors.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace settlement_test;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
using testing_support::PecuaristaDados;
namespace ui = platform::ui;

namespace {

void exec(const QString &texto)
{
    testing_support::TestDatabase::instance().exec(texto);
}

class SettlementActionChecks : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaSuite(); }
};

// An order whose rancher is a supplier, with a producer invoice of its owner's property.
struct Ordem {
    explicit Ordem(const PecuaristaDados &dados = {}) : pecuarista(dados)
    {
        exec(QStringLiteral(
                 "insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
                 "  id_tipo_entidade) select nextval('zorva_ven.sq_relacionamento_entidade'), %1, id_tipo_entidade "
                 "  from zorva_ven.tipo_entidade where codigo_tipo_entidade = 3")
                 .arg(pecuarista.idEntidade()));
        nota = notaProdutor(ordem);
        exec(QStringLiteral(
                 "update zorva_pec.nota_fiscal_produtor set id_entidade = %1 where id_nota_fiscal_produtor = %2")
                 .arg(pecuarista.idEntidade())
                 .arg(nota));
    }
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    qint64 nota = 0;
};

bool itensMostrado(const ui::ScriptedUi &u)
{
    return u.modalWindows.contains(QStringLiteral("F_ItemFaturamentoDetalhe"));
}

} // namespace

TEST_F(SettlementActionChecks, NewSettlementChecksInTheirOrder)
{
    FakeHttpServer manager;
    exec(QStringLiteral(
             "delete from zorva.cache_cadastro; delete from zorva_nfe.parametros where codigo_empresa = 1;"
             "insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario,"
             "  edoc_senha) values (1, '127.0.0.1', '%1', 'Grupo', 'usuario', 'Senha#1')")
             .arg(manager.port()));
    const auto registro = [](const char *cSit) {
        return QStringLiteral("<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><xMotivo>Uma</xMotivo>"
                              "<infCad><IE>283330001</IE><CNPJ>11222333000181</CNPJ><UF>MS</UF><cSit>%1</cSit>"
                              "<xNome>Agro</xNome></infCad></infCons></retConsCad>")
            .arg(QString::fromLatin1(cSit))
            .toUtf8();
    };
    const struct {
        const char *nome;
        bool juridica;
        std::function<void(Ordem &, Detalhe &)> prepara;
        const char *mensagem; // "": the items window opens
    } casos[] = {
        {"no category", false, [](Ordem &, Detalhe &d) { d.w->edtCategoriaEntrada->setValue(std::nullopt); },
         "Atenção! Informe a Categoria de Entrada!"},
        {"producer invoice against its items", false,
         [](Ordem &o, Detalhe &) {
             exec(QStringLiteral(
                      "update zorva_pec.nota_fiscal_produtor set valor_icms = 10 where id_nota_fiscal_produtor = %1")
                      .arg(o.nota));
         },
         "Atenção! Essa Ordem de Compra possui Notas do Produtor com divergência de valor na Base e Valor de ICMS!"},
        {"natural person", false, [](Ordem &, Detalhe &) {}, ""},
        {"legal entity not active", true, [&](Ordem &, Detalhe &) { manager.reply(200, registro("0")); },
         "ATENÇÃO! O CNPJ do Pecuarista não está ativo."},
        {"legal entity not verified", true, [&](Ordem &, Detalhe &) { manager.reply(500, "erro"); },
         "ATENÇÃO! Não foi possível verificar o status do CNPJ."},
        {"legal entity active", true, [&](Ordem &, Detalhe &) { manager.reply(200, registro("1")); }, ""},
        {"transfer order, no", false,
         [](Ordem &o, Detalhe &d) {
             exec(QStringLiteral(
                      "update zorva_pec.ordem_compra_gado set compra_transferencia = 1 where id_ordem_compra_gado = %1")
                      .arg(o.ordem.id()));
             posicionaLista(*d.lista_, o.empresa.codigo(), o.ordem.id());
             d.ui.answer(ui::mrNo);
         },
         "Esta Ordem de Compra está marcada como Transferência. Confirma esta Operação?"},
    };
    for (const auto &k : casos) {
        exec(QStringLiteral("delete from zorva.cache_cadastro"));
        PecuaristaDados dados;
        if (k.juridica) {
            dados.tipoEntidade = QStringLiteral("J");
            dados.cpfCnpj = QStringLiteral("11222333000181");
        }
        Ordem o(dados);
        Detalhe d(o.empresa.codigo(), o.ordem.id());
        d.w->edtCategoriaEntrada->setValue(9101);
        d.w->edtCategoriaEntrada->onExit(d.w->edtCategoriaEntrada);
        d.ui.clear();
        k.prepara(o, d);
        d.ui.onModal([](QDialog &) { return int(ui::mrCancel); });
        d.w->SpeedButton4Click(d.w->SpeedButton4);
        if (*k.mensagem) {
            EXPECT_FALSE(itensMostrado(d.ui)) << k.nome;
            EXPECT_TRUE(d.ui.lastMessage().startsWith(QString::fromUtf8(k.mensagem)))
                << k.nome << ": " << d.ui.lastMessage().toStdString();
            EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.acerto where id_ordem_compra_gado = %1")
                              .arg(o.ordem.id())),
                      QStringLiteral("0"))
                << k.nome;
        } else {
            EXPECT_TRUE(itensMostrado(d.ui)) << k.nome << ": " << d.ui.lastMessage().toStdString();
        }
    }
    exec(QStringLiteral("delete from zorva_nfe.parametros where codigo_empresa = 1; delete from zorva.cache_cadastro"));
}

TEST_F(SettlementActionChecks, NewSettlementOpensTheItemsWindowFilledIn)
{
    Ordem o;
    Detalhe d(o.empresa.codigo(), o.ordem.id());
    d.w->edtCategoriaEntrada->setValue(9101);
    d.w->edtCategoriaEntrada->onExit(d.w->edtCategoriaEntrada);
    QString rancher, propriedade, situacao;
    int notas = -1;
    d.ui.onModal([&](QDialog &) {
        rancher = F_ItemFaturamentoDetalhe->DBEdit1->text();
        propriedade = d.w->Q_Acerto->fieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).asString();
        notas = F_ItemFaturamentoDetalhe->Q_NotaFiscalProdutor->recordCount();
        situacao = F_ItemFaturamentoDetalhe->situacao_acerto;
        return int(ui::mrCancel);
    });
    d.w->SpeedButton4Click(d.w->SpeedButton4);
    EXPECT_EQ(rancher, QString::number(o.pecuarista.idEntidade()));
    EXPECT_EQ(propriedade, QString::number(o.pecuarista.idPropriedadeRural()));
    EXPECT_EQ(notas, 1);
    // Linking the invoices saved the new settlement through the form's checks.
    EXPECT_EQ(situacao, QStringLiteral("NFP"));
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_pec.acerto where id_ordem_compra_gado = %1").arg(o.ordem.id())),
        QStringLiteral("1"));
}

TEST_F(SettlementActionChecks, ASaveStopsOnItsChecksAndWritesNothing)
{
    Ordem o;
    Detalhe d(o.empresa.codigo(), o.ordem.id());
    d.w->edtCategoriaEntrada->setValue(9101);
    d.w->edtCategoriaEntrada->onExit(d.w->edtCategoriaEntrada);
    exec(QStringLiteral("update zorva.config_zorva set empenho_a_prazo = null"));
    d.ui.onModal([](QDialog &) { return int(ui::mrCancel); });
    d.w->SpeedButton4Click(d.w->SpeedButton4);
    exec(QStringLiteral("update zorva.config_zorva set empenho_a_prazo = 1002"));
    EXPECT_TRUE(d.ui.lastMessage().startsWith(
        QStringLiteral("Por favor parametrize no zorva.config_zorva o campo EMPENHO_A_PRAZO!")))
        << d.ui.lastMessage().toStdString();
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_pec.acerto where id_ordem_compra_gado = %1").arg(o.ordem.id())),
        QStringLiteral("0"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.nota_fiscal_produtor where id_acerto is not null "
                                 "and id_ordem_compra_gado = %1")
                      .arg(o.ordem.id())),
              QStringLiteral("0"));
}

TEST_F(SettlementActionChecks, DeletingASettlementWithLotsGoesThroughTheItemsWindowFirst)
{
    Ordem o;
    Acerto acerto(o.ordem);
    Detalhe d(o.empresa.codigo(), o.ordem.id());
    d.w->edtCategoriaEntrada->setValue(9101);
    d.w->edtCategoriaEntrada->onExit(d.w->edtCategoriaEntrada);
    d.ui.clear();
    d.ui.onModal([](QDialog &) { return int(ui::mrCancel); });
    d.w->SpeedButton4Click(d.w->SpeedButton6);
    ASSERT_EQ(d.ui.messages.size(), 2);
    EXPECT_EQ(d.ui.messages.first().text, QStringLiteral("Deseja excluir o Acerto selecionado?")); // "Sim"
    EXPECT_EQ(d.ui.messages.at(1).text, QStringLiteral("Atenção!\rAntes de Excluir este Acerto é necessário excluir os "
                                                       "Lotes Abatidos relacionados a este Acerto."));
    EXPECT_TRUE(itensMostrado(d.ui)) << "opened for change so that the lots can be removed";
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.acerto where id_acerto = %1").arg(acerto.id())),
              QStringLiteral("1"))
        << "its lots remain: not deleted";
    // Without lots the delete goes on.
    exec(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1").arg(acerto.id()));
    d.ui.clear();
    d.w->SpeedButton4Click(d.w->SpeedButton6);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.acerto where id_acerto = %1").arg(acerto.id())),
              QStringLiteral("0"));
}

TEST_F(SettlementActionChecks, ClosingWithUndeductedAdvancesAsksAndYesDeletesEverySettlement)
{
    Ordem o;
    Acerto acerto(o.ordem);
    exec(QStringLiteral(
             "update zorva_pec.parametros set obrigatorio_desc_adiantamento = 1 where codigo_empresa = %1;"
             "insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado, "
             "  valor) values (nextval('zorva_pec.sq_acerto'), %2, 500)")
             .arg(o.empresa.codigo())
             .arg(o.ordem.id()));
    {
        Detalhe d(o.empresa.codigo(), o.ordem.id());
        d.ui.answer(ui::mrNo);
        bool pode = true;
        d.w->FormCloseQuery(d.w, pode);
        EXPECT_FALSE(pode);
        EXPECT_EQ(d.ui.lastMessage(),
                  QStringLiteral("ATENÇÃO: Esta Ordem de Compra possui Adiantamento e o(s) Acerto(s) "
                                 "não possui(em). Deseja Cancelar?"));
        EXPECT_EQ(d.w->Q_Acerto->recordCount(), 1);
        d.ui.answer(ui::mrYes);
        pode = true;
        d.w->FormCloseQuery(d.w, pode);
        EXPECT_FALSE(pode) << "the window stays open";
        EXPECT_EQ(d.w->Q_Acerto->recordCount(), 0);
    }
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_pec.acerto where id_ordem_compra_gado = %1").arg(o.ordem.id())),
        QStringLiteral("0"));
    exec(QStringLiteral("delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %1")
             .arg(o.ordem.id()));
}
