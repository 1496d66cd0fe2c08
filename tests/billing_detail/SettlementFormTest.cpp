// The settlement form of an order: the settlement list with its columns and colours, the
// actions on a settlement (delete refused, failing half-way, done), the dates of the invoices.
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"

#include <QApplication>
#include <QDate>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace settlement_test;
using namespace testing_support;
using platform::controls::CellStyle;

namespace {

class SettlementFormTest : public testing::Test {
protected:
    static void SetUpTestSuite() { preparaSuite(); }
};

void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// Removes what the tests hang on settlements beyond the builders' rows.
void limpaAcertos(qint64 ordem)
{
    exec(QStringLiteral("delete from zorva_pec.ocorrencia_acerto where id_acerto in "
                        "  (select id_acerto from zorva_pec.acerto where id_ordem_compra_gado = %1);"
                        "delete from zorva_pec.acerto_nota_cancelada where id_acerto in "
                        "  (select id_acerto from zorva_pec.acerto where id_ordem_compra_gado = %1);"
                        "delete from zorva_fin.titulo_pagar where codigo_fornecedor = -%1;"
                        "delete from zorva_mat.tributacao_entrada where sequencial_nota_entrada in "
                        "  (select sequencial_nota_entrada from zorva_mat.nota_entrada where id_ordem_compra_gado = %1)")
             .arg(ordem));
}

TEST_F(SettlementFormTest, SettlementListColumnsPerCase)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    auto limpa = qScopeGuard([&] { limpaAcertos(ordem.id()); });
    const qint64 nfp = notaProdutor(ordem);
    Acerto ligado(ordem), semVinculo(ordem, {.encerrado = true}), semLotes(ordem), cancelado(ordem, {.encerrado = true});
    const auto notaDoLigado = notaEntrada(ligado.id());
    const qint64 notaLigada = notaDoLigado->sequencial();
    const auto notaSemVinculo = notaEntrada(semVinculo.id(), {.vinculada = false});
    const auto notaCancelado = notaEntrada(cancelado.id());
    exec(QStringLiteral("update zorva_pec.acerto set cancelado = 1 where id_acerto = %1").arg(cancelado.id()));
    exec(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1").arg(semLotes.id()));
    exec(QStringLiteral("update zorva_pec.nota_fiscal_produtor set id_acerto = %1 where id_nota_fiscal_produtor = %2")
             .arg(ligado.id())
             .arg(nfp));
    // State funds: Fundesa first, then Fundeinfra, else Fundepec.
    exec(QStringLiteral("update zorva_pec.acerto set valor_fundesa = 100, valor_fundeinfra = 70, valor_fundepec = 10, "
                        "  icms_origem = 5, valor_incentivo = 2 where id_acerto = %1;"
                        "update zorva_pec.acerto set valor_fundesa = 0, valor_fundeinfra = 50, valor_fundepec = 10 "
                        "  where id_acerto = %2;"
                        "update zorva_pec.acerto set valor_fundesa = null, valor_fundeinfra = null, valor_fundepec = 30, "
                        "  acerto_pessoa_juridica = 1 where id_acerto = %3")
             .arg(ligado.id())
             .arg(semVinculo.id())
             .arg(semLotes.id()));
    // Withheld taxes of the linked invoice: only taxation type 1 counts.
    exec(QStringLiteral("insert into zorva_mat.tributacao_entrada (sequencial_nota_entrada, tipo_imposto, tipo_tributacao, "
                        "  imposto_creditado) values (%1, 5, 1, 12.34), (%1, 11, 1, 5), (%1, 5, 2, 99)")
             .arg(notaLigada));

    Detalhe d(empresa.codigo(), ordem.id());
    ASSERT_EQ(d.w->Q_Acerto->recordCount(), 4);
    // 20 head of 5,400 kg at 300 per arroba: 108,000.
    const QString precoLotes = QStringLiteral("108000");
    struct Caso {
        const char *nome;
        qint64 acerto;
        QList<std::pair<const char *, QString>> colunas;
    };
    const Caso casos[] = {
        {"linked invoice, open",
         ligado.id(),
         {{"NOTA_ENTRADA", QString::number(7000 + ligado.id())},
          {"SERIE_NOTA_ENTRADA", QStringLiteral("1")},
          {"ESPECIE_NOTA_ENTRADA", QStringLiteral("NFe")},
          {"DESCRICAO_CATEGORIA", QStringLiteral("COMPRA DE GADO TESTE")},
          {"SITUACAO", QStringLiteral("F")},
          {"FORMA_PGTO_SEFAZ", QStringLiteral("18")},
          {"NFP", QStringLiteral("501")},
          {"DEVOLUCAO", QStringLiteral("0")},
          {"VALOR_FUNDEPEC", QStringLiteral("100")},
          {"VALOR_IRRF", QStringLiteral("12.34")},
          {"VALOR_CSLL", QStringLiteral("5")},
          {"TOTAL_PRECO_OC", precoLotes},
          {"CUSTO_TOTAL", QStringLiteral("108007")},
          {"Valor Total", sql(QStringLiteral("select valor_liquido::float8 from zorva_pec.acerto where id_acerto = %1").arg(ligado.id()))}}},
        {"closed, no link: no invoice columns",
         semVinculo.id(),
         {{"SITUACAO", QStringLiteral("C")},
          {"SERIE_NOTA_ENTRADA", QString()},
          {"DESCRICAO_CATEGORIA", QString()},
          {"FORMA_PGTO_SEFAZ", QStringLiteral("0")},
          {"ID_NOTA_FISCAL", QStringLiteral("0")},
          {"VALOR_FUNDEPEC", QStringLiteral("50")},
          {"NFP", QStringLiteral("501")}, // no producer invoice of its own: the order's
          {"TOTAL_PRECO_OC", precoLotes}}},
        {"without lots, legal entity: the order's lots are priced",
         semLotes.id(),
         {{"DEVOLUCAO", QStringLiteral("1")},
          {"SITUACAO", QStringLiteral(" ")},
          {"VALOR_FUNDEPEC", QStringLiteral("30")},
          {"VALOR_FUNDESA", QStringLiteral("0")},
          {"ACERTO_PESSOA_JURIDICA", QStringLiteral("1")},
          {"TOTAL_PRECO_OC", precoLotes}}},
        {"cancelled and closed", cancelado.id(), {{"SITUACAO", QStringLiteral("C")}, {"CANCELADO", QStringLiteral("1")}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const auto &[coluna, esperado] : c.colunas) {
            SCOPED_TRACE(coluna);
            const QVariant v = d.valor(c.acerto, coluna);
            EXPECT_EQ(v.isNull() ? QString() : v.toString(), esperado);
        }
    }
    // The entry date of a settlement without its invoice is the settlement's date.
    EXPECT_EQ(d.valor(semVinculo.id(), "DATA_ENTRADA"), d.valor(semVinculo.id(), "DATA"));
}

TEST_F(SettlementFormTest, PricesFollowThePurchaseUnitAndTheOrdersWeightKind)
{
    struct Caso {
        const char *nome;
        QString unidade;
        int pesoMorto;
        QString esperado;
    };
    // Carcass row: 5,400 kg at 300; live row: 6,000 kg at 10.
    const Caso casos[] = {
        {"by arroba, carcass weight", QStringLiteral("A"), 1, QStringLiteral("108000")},
        {"by kilogram, carcass weight", QStringLiteral("K"), 1, QStringLiteral("1620000")},
        {"by arroba, live weight", QStringLiteral("A"), 0, QStringLiteral("4000")},
        {"by kilogram, live weight", QStringLiteral("K"), 0, QStringLiteral("60000")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EmpresaDados dados;
        dados.unidadeCompra = c.unidade;
        Empresa empresa(dados);
        Pecuarista pecuarista;
        OrdemCompra ordem(empresa, pecuarista);
        notaProdutor(ordem);
        exec(QStringLiteral("update zorva_pec.ordem_compra_gado set peso_morto = %1 where id_ordem_compra_gado = %2;"
                            "insert into zorva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso, "
                            "  peso_liquido, valor_unitario) values (nextval('zorva_pec.sq_lote_abate_preco'), %3, 'V', 6000, 10)")
                 .arg(c.pesoMorto)
                 .arg(ordem.id())
                 .arg(ordem.lotes().first()));
        Acerto acerto(ordem);
        Detalhe d(empresa.codigo(), ordem.id());
        EXPECT_EQ(d.valor(acerto.id(), "TOTAL_PRECO_OC").toString(), c.esperado);
    }
}

TEST_F(SettlementFormTest, GridColoursFollowClosedCancelledAndLots)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    Acerto aberto(ordem), encerrado(ordem, {.encerrado = true}), cancelado(ordem, {.encerrado = true}),
        semLotes(ordem, {.encerrado = true});
    exec(QStringLiteral("update zorva_pec.acerto set cancelado = 1 where id_acerto = %1;"
                        "delete from zorva_pec.acerto_lote where id_acerto = %2")
             .arg(cancelado.id())
             .arg(semLotes.id()));
    Detalhe d(empresa.codigo(), ordem.id());
    const struct {
        const char *nome;
        qint64 acerto;
        QColor cor;
    } casos[] = {
        {"open", aberto.id(), QColor()},
        {"closed with lots", encerrado.id(), QColor(0, 128, 0)},
        {"closed and cancelled", cancelado.id(), QColor(145, 61, 4)},
        {"closed without lots", semLotes.id(), QColor()},
    };
    platform::db::Query &q = *d.w->Q_Acerto;
    const platform::controls::DBGridColumn &coluna = *d.w->DBGrid1->columns().first();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        int linha = -1;
        for (int i = 0; i < q.recordCount(); ++i)
            if (q.valueAt(i, q.fieldByName(QStringLiteral("ID_ACERTO"))).toLongLong() == c.acerto)
                linha = i;
        ASSERT_GE(linha, 0);
        CellStyle estilo;
        d.w->DBGrid1DrawColumnCell(linha, coluna, estilo);
        EXPECT_EQ(estilo.foreground, c.cor);
    }
}

// Deleting the current settlement through "Exclui Acerto"; what a failure or a refusal leaves.
struct Exclusao {
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    std::unique_ptr<Acerto> registro;
    std::unique_ptr<NotaEntrada> notaAcerto;
    std::unique_ptr<TituloPagar> daNota;
    std::unique_ptr<FormaPagamentoAcerto> linha;
    std::unique_ptr<VencimentoNota> vencimento;
    std::unique_ptr<OcorrenciaAcerto> ocorrencia;
    qint64 acerto = 0, nota = 0, titulo = 0;
    Exclusao(bool encerrado = false, bool tituloBaixado = false)
    {
        notaProdutor(ordem);
        // A settlement of a category and without lots: the checks before a delete let it through.
        registro = std::make_unique<Acerto>(ordem, AcertoDados{.aliquotaFunrural = QStringLiteral("0"),
                                                               .encerrado = encerrado,
                                                               .data = QDate(2026, 1, 6),
                                                               .comLotes = false});
        acerto = registro->id();
        exec(QStringLiteral("update zorva_pec.acerto set sequencial_categoria_entrada = 9101 where id_acerto = %1")
                 .arg(acerto));
        notaAcerto = notaEntrada(acerto);
        nota = notaAcerto->sequencial();
        daNota = std::make_unique<TituloPagar>(
            0, TituloPagarDados{.fornecedor = -ordem.id(),
                                .notaEntrada = nota,
                                .baixa = tituloBaixado ? std::optional<QDate>(QDate(2026, 2, 3)) : std::nullopt,
                                .valor = QStringLiteral("500")});
        titulo = daNota->sequencial();
        linha = std::make_unique<FormaPagamentoAcerto>(
            *registro, FormaPagamentoAcertoDados{.notaEntrada = nota,
                                                 .valor = QStringLiteral("500"),
                                                 .tituloPagar = titulo});
        vencimento = std::make_unique<VencimentoNota>(nota, VencimentoNotaDados{.valor = QStringLiteral("500")});
        ocorrencia = std::make_unique<OcorrenciaAcerto>(*registro, 0, OcorrenciaAcertoDados{.valor = QStringLiteral("10"),
                                                                                             .origem = QString()});
    }
    ~Exclusao() { limpaAcertos(ordem.id()); }
    // The rows the deletion touches, as one text.
    QString estado() const
    {
        return sql(QStringLiteral("select concat_ws('/', "
                                  "(select count(*) from zorva_pec.acerto where id_acerto = %1), "
                                  "(select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %1), "
                                  "(select count(*) from zorva_pec.ocorrencia_acerto where id_acerto = %1), "
                                  "(select count(*) from zorva_mat.vencimentos_nota where sequencial_nota_entrada = %2), "
                                  "(select count(*) from zorva_mat.nota_entrada where sequencial_nota_entrada = %2), "
                                  "(select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %3), "
                                  "(select coalesce(sequencial_nota_entrada::text, 'null') from zorva_fin.titulo_pagar "
                                  "  where sequencial_titulo_pagar = %3))")
                       .arg(acerto)
                       .arg(nota)
                       .arg(titulo));
    }
};

TEST_F(SettlementFormTest, DeletingRemovesTheSettlementAndItsInvoiceButKeepsTheTitle)
{
    Exclusao e;
    Detalhe d(e.empresa.codigo(), e.ordem.id());
    ASSERT_TRUE(d.w->SpeedButton6->isEnabled());
    d.w->SpeedButton6->performClick();
    EXPECT_EQ(e.estado(), QStringLiteral("0/0/0/0/0/1/null"));
    EXPECT_TRUE(d.w->Q_Acerto->isEmpty());
    EXPECT_FALSE(d.w->SpeedButton6->isEnabled());
    // Only the question, answered "Sim".
    ASSERT_EQ(d.ui.messages.size(), 1);
    EXPECT_EQ(d.ui.messages.first().text, QStringLiteral("Deseja excluir o Acerto selecionado?"));
}

TEST_F(SettlementFormTest, DeletingIsRefusedForAClosedSettlementOrASettledTitle)
{
    {
        SCOPED_TRACE("closed");
        Exclusao e(true);
        const QString antes = e.estado();
        Detalhe d(e.empresa.codigo(), e.ordem.id());
        d.w->SpeedButton6->performClick();
        EXPECT_EQ(e.estado(), antes);
        EXPECT_EQ(d.ui.lastMessage(), QStringLiteral("Exclusão não permitida! Nota já impressa!"));
    }
    {
        SCOPED_TRACE("settled title");
        Exclusao e(false, true);
        const QString antes = e.estado();
        Detalhe d(e.empresa.codigo(), e.ordem.id());
        EXPECT_THROW(d.w->SpeedButton6->performClick(), platform::Abort);
        EXPECT_EQ(e.estado(), antes);
        EXPECT_EQ(d.ui.lastMessage(),
                  QStringLiteral("Atenção!\r\rO Acerto não pode ser modificado. Existem títulos a pagar baixados.\r"
                                 "Chave     Data Baixa\r%1    03/02/2026\r")
                      .arg(e.titulo));
    }
}

TEST_F(SettlementFormTest, AFailureHalfWayLeavesEveryTableAsItWas)
{
    Exclusao e;
    exec(QStringLiteral("create or replace function pg_temp.falha() returns trigger language plpgsql as "
                        "$$ begin raise exception 'titulo bloqueado'; end $$;"
                        "create trigger falha_titulo before update on zorva_fin.titulo_pagar "
                        "  for each row execute function pg_temp.falha()"));
    auto remove = qScopeGuard([] { exec(QStringLiteral("drop trigger falha_titulo on zorva_fin.titulo_pagar")); });
    const QString antes = e.estado();
    Detalhe d(e.empresa.codigo(), e.ordem.id());
    try {
        d.w->SpeedButton6->performClick();
        ADD_FAILURE() << "the deletion went through";
    } catch (const platform::Exception &erro) {
        EXPECT_TRUE(erro.message().startsWith(QStringLiteral("Erro ao excluir o acerto \r"))) << erro.message().toStdString();
        EXPECT_TRUE(erro.message().contains(QStringLiteral("titulo bloqueado")));
    }
    EXPECT_EQ(e.estado(), antes);
    EXPECT_FALSE(d.w->Q_Acerto->database().inTransaction());
    // The buttons and the invoice grid still follow the list.
    EXPECT_TRUE(d.w->SpeedButton6->isEnabled());
    EXPECT_TRUE(d.w->Q_ExibeNF->active());
}

TEST_F(SettlementFormTest, DeletingAllSettlementsOfTheOrderKeepsThePayableTitles)
{
    Exclusao e;
    Acerto outro(e.ordem);
    Detalhe d(e.empresa.codigo(), e.ordem.id());
    d.w->ExcluiAcerto();
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_pec.acerto where id_ordem_compra_gado = %1").arg(e.ordem.id())),
              QStringLiteral("0"));
    EXPECT_EQ(e.estado(), QStringLiteral("0/0/0/0/0/1/null"));
}

TEST_F(SettlementFormTest, EntryDateFollowsTheIssueDateByTheCompanysRule)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    const QDate servidor = QDate::fromString(sql(QStringLiteral("select to_char(localtimestamp, 'YYYY-MM-DD')")), Qt::ISODate);
    for (const int diaAnterior : {0, 1}) {
        SCOPED_TRACE(diaAnterior);
        exec(QStringLiteral("update zorva_pec.parametros set data_entrada_inferior_saida = %1 where codigo_empresa = %2")
                 .arg(diaAnterior)
                 .arg(empresa.codigo()));
        Detalhe d(empresa.codigo(), ordem.id());
        EXPECT_EQ(d.w->cxDateEdit1->date(), servidor);
        EXPECT_EQ(d.w->cxDateEdit2->date(), servidor.addDays(-diaAnterior));
        d.w->cxDateEdit1->setDate(QDate(2026, 3, 1));
        d.w->cxDateEdit1Exit(d.w->cxDateEdit1);
        EXPECT_EQ(d.w->cxDateEdit2->date(), QDate(2026, 3, 1).addDays(-diaAnterior));
    }
}

TEST_F(SettlementFormTest, DueDatesCountFromTheDateTheCompanyChooses)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    const FormaPagamentoOrdem forma(ordem, 2,
                                    {.porcentagem = QString(),
                                     .percentual = QStringLiteral("100"),
                                     .formaPagamento = QString(),
                                     .especieTitulo = 0});
    auto data = [&](const char *coluna) {
        return QDate::fromString(sql(QStringLiteral("select to_char(%1 + interval '15 days', 'DD/MM/YYYY') "
                                                    "from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %2")
                                         .arg(QString::fromLatin1(coluna))
                                         .arg(ordem.id())),
                                 QStringLiteral("dd/MM/yyyy"));
    };
    const struct {
        const char *forma;
        QDate esperado;
    } casos[] = {{"A", data("data_abate")}, {"F", QDate()}, {"E", data("data_embarque")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.forma);
        exec(QStringLiteral("update zorva_pec.parametros set forma_calculo_vencimento = '%1' where codigo_empresa = %2")
                 .arg(QString::fromLatin1(c.forma))
                 .arg(empresa.codigo()));
        Detalhe d(empresa.codigo(), ordem.id());
        ASSERT_EQ(d.w->Q_FormaPagamentoOC->recordCount(), 1);
        EXPECT_EQ(QDate::fromString(d.w->Q_FormaPagamentoOC->fieldByName(QStringLiteral("DATA_VENCIMENTO")).asString(),
                                    QStringLiteral("dd/MM/yyyy")),
                  c.esperado);
    }
}

TEST_F(SettlementFormTest, ShowingSetsTheFormFromTheOrderAndTheCompany)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista), bonus(empresa, pecuarista);
    notaProdutor(ordem);
    notaProdutor(bonus);
    exec(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set programa_bonus = 1 where codigo_empresa = %1;"
                        "update zorva_pec.ordem_compra_gado set participa_programa_bonus = 1 where id_ordem_compra_gado = %2")
             .arg(empresa.codigo())
             .arg(bonus.id()));
    {
        SCOPED_TRACE("an order in the bonus programme without settlements");
        Detalhe d(empresa.codigo(), bonus.id(), 137);
        EXPECT_EQ(d.w->ValorRandomico, 137);
        EXPECT_TRUE(d.w->B_Bonus->isVisible());
        EXPECT_TRUE(d.w->B_Bonus->isEnabled());
        EXPECT_FALSE(d.w->SpeedButton5->isEnabled());
        EXPECT_FALSE(d.w->SpeedButton6->isEnabled());
        EXPECT_TRUE(d.w->SpeedButton4->isEnabled());
        EXPECT_TRUE(d.w->DBLKPgtoSEFAZ->isEnabled());
        EXPECT_EQ(d.w->B_Encerrar->text(), QStringLiteral("&Encerrar"));
        // The legend as the database names the situations; the shortcuts key of the company.
        EXPECT_EQ(d.w->lblDenegadas->text(), QStringLiteral("* Denegadas"));
        EXPECT_EQ(d.w->Atalhos1->shortcut(), QKeySequence::fromString(sql(QStringLiteral(
                                                 "select funcao from zorva_pec.parametros where codigo_empresa = 1"))));
    }
    {
        SCOPED_TRACE("an order with a closed settlement, not in the programme");
        Acerto acerto(ordem, {.encerrado = true});
        Detalhe d(empresa.codigo(), ordem.id());
        EXPECT_FALSE(d.w->B_Bonus->isVisible());
        EXPECT_TRUE(d.w->SpeedButton6->isEnabled());
        EXPECT_FALSE(d.w->DBLKPgtoSEFAZ->isEnabled());
        EXPECT_EQ(d.w->B_Encerrar->text(), QStringLiteral("&Liberar"));
        EXPECT_EQ(d.w->B_Encerrar->toolTip(), QStringLiteral("Libera Acerto"));
    }
}

// Every payment means shows whole in its box, and the window still fits the screen.
TEST_F(SettlementFormTest, PaymentMeansShowWholeInTheirBox)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    Detalhe d(empresa.codigo(), ordem.id());
    d.w->resize(1272, 764);
    d.w->show();
    QApplication::processEvents();
    QComboBox *meio = d.w->DBLKPgtoSEFAZ;
    ASSERT_GT(meio->count(), 0);
    QStyleOptionComboBox opcao;
    opcao.initFrom(meio);
    opcao.frame = meio->hasFrame();
    opcao.editable = meio->isEditable();
    const int campo =
        meio->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, meio).width();
    for (int i = 0; i < meio->count(); ++i)
        EXPECT_LE(meio->fontMetrics().horizontalAdvance(meio->itemText(i)), campo) << meio->itemText(i).toStdString();
    for (QWidget *w : {static_cast<QWidget *>(meio), static_cast<QWidget *>(d.w->dbeDescricaoMeioPagamento)})
        EXPECT_LE(w->mapTo(d.w, QPoint(w->width(), 0)).x(), d.w->width()) << w->objectName().toStdString();
}

TEST_F(SettlementFormTest, ANewSettlementNeedsTheRancherAsSupplier)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    Detalhe d(empresa.codigo(), ordem.id());
    // A category, so that the checks before the action let it through.
    d.w->edtCategoriaEntrada->setValue(9101);
    d.w->edtCategoriaEntrada->onExit(d.w->edtCategoriaEntrada);
    d.w->SpeedButton4->performClick();
    EXPECT_EQ(d.ui.lastMessage(), QStringLiteral("É necessário cadastrar o Pecuarista como Fornecedor! "));
    EXPECT_TRUE(d.w->situacao_acerto.isEmpty());
    exec(QStringLiteral("insert into zorva_ven.relacionamento_entidade (id_relacionamento_entidade, id_entidade, "
                        "  id_tipo_entidade) values (nextval('zorva_ven.sq_relacionamento_entidade'), %1, 3)")
             .arg(pecuarista.idEntidade()));
    d.ui.clear();
    d.w->SpeedButton4->performClick();
    EXPECT_EQ(d.w->situacao_acerto, QStringLiteral("N"));
    EXPECT_NE(d.ui.lastMessage(), QStringLiteral("É necessário cadastrar o Pecuarista como Fornecedor! "));
}

TEST_F(SettlementFormTest, ObservationsOfAnEditedInvoiceStartFromTheDefaultText)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    notaProdutor(ordem);
    Acerto acerto(ordem);
    const auto notaAcerto = notaEntrada(acerto.id());
    const qint64 nota = notaAcerto->sequencial();
    Detalhe d(empresa.codigo(), ordem.id());
    platform::db::Query &q = *d.w->Q_NotaEntrada;
    ASSERT_EQ(q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asLargeInt(), nota);
    const QString maior = sql(QStringLiteral("select max(observacoes_adicionais) from zorva_mat.nota_entrada"));
    d.w->inserirObservacoesNota(q); // browsing: nothing changes
    EXPECT_TRUE(q.fieldByName(QStringLiteral("OBSERVACOES_ADICIONAIS")).isNull());
    q.edit();
    d.w->inserirObservacoesNota(q);
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBSERVACOES_ADICIONAIS")).asString(), maior);
    q.cancel();
}

} // namespace
