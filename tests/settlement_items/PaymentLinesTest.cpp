// The tab "Pagamento" of the settlement items window: the payment lines of the selected invoice
// with their computed columns, the guards of adding, changing and deleting a line, the rules that
// run when a line is stored, and the invoice list's pending changes written when a line is left.
#include "Fixtures.h"
#include "QStringPrinter.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "controls/DBGrid.h"
#include "db/Database.h"

#include <QDialog>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;

namespace {

class PaymentLines : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        especieEEmpenhoDeTeste();
        sql(QStringLiteral("insert into zorva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo) values "
                           "(9911, 'PRAZO 30 TESTE', 30, 'PR') on conflict do nothing;"
                           "update zorva_pec.parametros set permite_alterar_titulos_fat = 1, ativa_alcada_compra = 0, "
                           "  soma_devolucao_nota_entrada = 0 where codigo_empresa = %1;"
                           "update zorva_pec.acerto set valor_liquido = 1000 where id_acerto = %2")
                .arg(n(empresa.codigo()), n(acerto.id())));
        idNota = notaAcerto(acerto.id(), empresa.codigo(), QStringLiteral("800"), QStringLiteral("A"), &seqNota);
        w->Acerto = &a;
        a.codigoEmpresa = empresa.codigo();
        a.idOrdemCompra = ordem.id();
        a.codigoPecuarista = pecuarista.idEntidade();
        a.TituloBaixadoAcerto = [this](double) {
            ++consultasTitulos;
            return tituloBaixado;
        };
    }

    void TearDown() override
    {
        sql(QStringLiteral("delete from zorva_pec.alcada_compra_diaria where codigo_empresa = %1;"
                           "delete from zorva_pec.forma_pagamento_ordem_compra where id_ordem_compra_gado = %2;"
                           "delete from zorva_pec.acerto_devolucao where id_acerto = %3")
                .arg(n(empresa.codigo()), n(ordem.id()), n(acerto.id())));
    }

    // Opens the window on the settlement for change and runs `passo` while it is shown.
    void abre(const std::function<void(TF_ItemFaturamentoDetalhe &)> &passo)
    {
        registro = registroAcerto(ordem.id());
        ui.onModal([&](QDialog &) {
            passo(*w);
            return int(platform::ui::mrCancel);
        });
        w->AlteraRegistro(*registro);
    }

    // A stored payment line of the settlement's invoice; returns its key.
    qint64 linha(const QString &valores, const QString &data = QStringLiteral("current_date"), qint64 seq = 0)
    {
        const qint64 id = scalar(QStringLiteral("select nextval('zorva_pec.sq_acerto_forma_pagamento')")).toLongLong();
        sql(QStringLiteral("insert into zorva_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, "
                           "  sequencial_nota_entrada, codigo_forma_pagamento, sequencial_especie_titulo, codigo_empenho, "
                           "  data, situacao_pagamento, percentagem, valor, valor_adiantamento, valor_ocorrencia, "
                           "  valor_abatimento_dev) "
                           "values (%1, %2, %3, 9911, %4, %5, %6, %7)")
                .arg(n(id), n(acerto.id()), n(seq ? seq : seqNota), n(kEspecieTeste), n(kEmpenhoTeste), data, valores));
        return id;
    }

    platform::ui::ScriptedUi ui;
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    qint64 seqNota = 0, idNota = 0;
    TFormularioAcerto a;
    std::unique_ptr<TF_ItemFaturamentoDetalhe> w = platform::ui::make<TF_ItemFaturamentoDetalhe>();
    std::unique_ptr<platform::db::Query> registro;
    bool tituloBaixado = false;
    int consultasTitulos = 0;
};

QString texto(const platform::db::Dataset &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).displayText();
}

} // namespace

TEST_F(PaymentLines, ListsTheInvoiceLinesWithCashAndDeductionColumns)
{
    const QDate hoje = QDate::currentDate();
    const QString d1 = QStringLiteral("date '%1'").arg(hoje.addDays(3).toString(Qt::ISODate));
    const QString d2 = QStringLiteral("date '%1'").arg(hoje.addDays(9).toString(Qt::ISODate));
    linha(QStringLiteral("'C', 60, 600, 50, 20, 30"), d1);
    linha(QStringLiteral("'C', 40, 400, null, null, null"), d2);
    // Not listed: a promissory-note line, a line of another invoice, a line without accounting item.
    linha(QStringLiteral("'R', 10, 100, 0, 0, 0"), d1);
    linha(QStringLiteral("'C', 10, 100, 0, 0, 0"), d1, seqNota + 1);
    const qint64 semEmpenho = linha(QStringLiteral("'C', 10, 100, 0, 0, 0"), d1);
    sql(QStringLiteral("update zorva_pec.acerto_forma_pagamento set codigo_empenho = null where id_acerto_forma_pagamento = %1")
            .arg(n(semEmpenho)));
    // The purchase cash of the first day: 500.00 of the company and the order's instalment of the
    // same form and day (10 % of 2,000.00, its own value being 0).
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set valor_total = 2000 where id_ordem_compra_gado = %1;"
                       "insert into zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, "
                       "  caixa_disponivel) values (990101, %2, %3, 500);"
                       "insert into zorva_pec.forma_pagamento_ordem_compra (id_forma_pagamento_ordem_compra, "
                       "  id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, valor_parcela, data) "
                       "values (990101, %1, 9911, 10, 0, %3)")
                .arg(n(ordem.id()), n(empresa.codigo()), d1));

    for (const int soma : {0, 1}) {
        sql(QStringLiteral("update zorva_pec.parametros set soma_devolucao_nota_entrada = %1, ativa_alcada_compra = %1 "
                           "where codigo_empresa = %2")
                .arg(soma)
                .arg(n(empresa.codigo())));
        abre([&](TF_ItemFaturamentoDetalhe &j) {
            platform::db::Query &q = *j.Q_FormaPagamento;
            ASSERT_EQ(q.recordCount(), 2) << soma;
            const auto coluna = [&](const char *titulo) {
                for (platform::controls::DBGridColumn *c : j.DBGrid2->columns())
                    if (c->title == QString::fromUtf8(titulo))
                        return c;
                return static_cast<platform::controls::DBGridColumn *>(nullptr);
            };
            q.last();
            EXPECT_EQ(texto(q, "VALOR_ADIANTAMENTO"), QStringLiteral("0,00"));
            EXPECT_EQ(texto(q, "CAIXA_DISPONIVEL"), QStringLiteral("0,00"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("STATUS_CX")).asString(), QStringLiteral("Excedido"));
            for (const char *titulo : {"Valor Bruto", "Adiantamento", "Ocorrências", "Devolução"})
                EXPECT_FALSE(coluna(titulo)->visible) << titulo;
            EXPECT_EQ(coluna("Forma")->width, 120);
            EXPECT_EQ(coluna("Espécie")->width, 200);
            EXPECT_EQ(coluna("Vencimento")->width, 100);

            q.first();
            EXPECT_EQ(texto(q, "DATA"), hoje.addDays(3).toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(q.fieldByName(QStringLiteral("Forma Pagamento")).asString(), QStringLiteral("PRAZO 30 TESTE"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("Especie Titulo")).asString(), QStringLiteral("TST"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("Empenho")).asString(), QStringLiteral("EMPENHO DE TESTE"));
            EXPECT_EQ(texto(q, "VALOR_BRUTO"), QStringLiteral("630,00")) << "600 + 50 of advance - 20 of occurrences";
            EXPECT_EQ(texto(q, "VALOR_ABATIMENTO_DEV"), soma ? QStringLiteral("30,00") : QStringLiteral("0,00"));
            EXPECT_EQ(texto(q, "VALOR_LIQUIDO"), soma ? QStringLiteral("570,00") : QStringLiteral("600,00"));
            EXPECT_EQ(texto(q, "CAIXA_DISPONIVEL"), QStringLiteral("700,00"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("STATUS_CX")).asString(), QStringLiteral("OK"));
            // The line with shares shows them, and its return deduction when the company counts it.
            EXPECT_TRUE(coluna("Adiantamento")->visible);
            EXPECT_TRUE(coluna("Ocorrências")->visible);
            EXPECT_EQ(coluna("Devolução")->visible, soma == 1);
            EXPECT_EQ(coluna("Forma")->width, 74);
            EXPECT_EQ(coluna("Vencimento")->width, 78);

            // Red only for the exceeded line, and only with the purchase-cash limits on.
            QAbstractItemModel *m = j.DBGrid2->gridModel();
            const int status = j.DBGrid2->visibleIndexOf(QStringLiteral("STATUS_CX"));
            const int forma = j.DBGrid2->visibleIndexOf(QStringLiteral("Forma Pagamento"));
            EXPECT_EQ(status >= 0, soma == 1) << "the cash columns follow the limits";
            const QVariant cor = m->data(m->index(1, forma), Qt::ForegroundRole);
            EXPECT_EQ(cor.isValid() && cor.value<QBrush>().color() == QColor(Qt::red), soma == 1) << soma;
            const QVariant corOk = m->data(m->index(0, forma), Qt::ForegroundRole);
            EXPECT_FALSE(corOk.isValid() && corOk.value<QBrush>().color() == QColor(Qt::red));
        });
    }
}

TEST_F(PaymentLines, LeavingALineWritesTheInvoiceListsPendingChanges)
{
    linha(QStringLiteral("'C', 100, 800, 0, 0, 0"));
    abre([&](TF_ItemFaturamentoDetalhe &j) {
        // The invoice list keeps its changes until then (its statements come with its own tab).
        platform::db::Query &notas = *j.Q_AcertoNotaFiscal;
        platform::db::UpdateSQL upd;
        upd.modifySql = {QStringLiteral("UPDATE zorva_pec.acerto_nota_fiscal SET valor = :VALOR "
                                        " WHERE id_acerto_nota_fiscal = :OLD_ID_ACERTO_NOTA_FISCAL")};
        notas.setUpdateObject(&upd);
        notas.edit();
        notas.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("750"));
        notas.post();
        EXPECT_TRUE(notas.updatesPending());
        EXPECT_EQ(scalar(QStringLiteral("select valor from zorva_pec.acerto_nota_fiscal where id_acerto_nota_fiscal = %1")
                             .arg(n(idNota))),
                  QStringLiteral("800.00"));
        j.Q_FormaPagamento->edit();
        j.Q_FormaPagamento->cancel();
        EXPECT_FALSE(notas.updatesPending());
        EXPECT_FALSE(j.Q_FormaPagamento->database().inTransaction());
        EXPECT_EQ(scalar(QStringLiteral("select valor from zorva_pec.acerto_nota_fiscal where id_acerto_nota_fiscal = %1")
                             .arg(n(idNota))),
                  QStringLiteral("750.00"));
        notas.setUpdateObject(nullptr);
    });
}
