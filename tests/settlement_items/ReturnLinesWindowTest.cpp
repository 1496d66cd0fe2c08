// The tab "Devoluções" of "Detalhe do Acerto" where the clerk types a line: "Inclui Devolução"
// without an invoice, and the grid's column exits (a value line only for a legal entity and only
// while something is left to return, its proposed value, the species looked up, the total of a
// head-count line).
#include "Fixtures.h"
#include "QStringPrinter.h"
#include "U_ItemFaturamentoDetalhe.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "db/Database.h"

#include <QDialog>
#include <QScopeGuard>

using namespace settlement_test;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;

namespace {

class ReturnLinesWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        w->Acerto = &a;
        a.codigoEmpresa = empresa.codigo();
        a.idOrdemCompra = ordem.id();
        a.AtivaQueryAcerto = [this] {
            registro->close();
            registro->open();
        };
        sql(QStringLiteral("update zorva_pec.acerto set valor_bruto = 100000 where id_acerto = %1;"
                           "insert into zorva_pec.especie_gado (id_especie_gado, descricao, sexo, ativo) values "
                           "(990311, 'TOURO INATIVO', 'M', 0) on conflict do nothing")
                .arg(n(acerto.id())));
    }

    // Opens the window on the settlement and runs `passo` while it is shown.
    void janela(const std::function<void()> &passo)
    {
        registro = registroAcerto(ordem.id());
        ui.onModal([&](QDialog &) {
            passo();
            return int(platform::ui::mrCancel);
        });
        w->AlteraRegistro(*registro);
    }

    platform::db::Field &campo(const char *c) const { return w->Q_Devolucao->fieldByName(QString::fromLatin1(c)); }
    void sai(const char *coluna) const { w->DBGrid5ColExit(w->DBGrid5->columnByField(QString::fromLatin1(coluna))); }

    platform::ui::ScriptedUi ui;
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
    TFormularioAcerto a;
    std::unique_ptr<TF_ItemFaturamentoDetalhe> w = platform::ui::make<TF_ItemFaturamentoDetalhe>();
    std::unique_ptr<platform::db::Query> registro;
};

} // namespace

// Without an invoice of the settlement there is nothing to return against.
TEST_F(ReturnLinesWindow, IncludingNeedsTheSettlementsInvoice)
{
    janela([&] {
        w->SpeedButton13->performClick();
        EXPECT_EQ(ui.lastMessage(),
                  QStringLiteral("Necessário informar a nota fiscal do produtor antes de informar a devolução !"));
        EXPECT_EQ(w->Q_Devolucao->state(), platform::db::DatasetState::Browse);
    });
}

// A natural person's line: "Valor" refused at its column; the species looked up (unknown, inactive,
// known); the total of heads times unit value.
TEST_F(ReturnLinesWindow, ANaturalPersonsLineIsCheckedColumnByColumn)
{
    janela([&] {
        w->Q_Devolucao->append();
        EXPECT_EQ(campo("DESCRICAO_TIPO").asString(), QStringLiteral("Unidade"));
        campo("DESCRICAO_TIPO").setValue(QStringLiteral("Valor"));
        EXPECT_THROW(sai("descricao_tipo"), platform::Abort);
        EXPECT_EQ(
            ui.lastMessage(),
            QStringLiteral("Atenção! Devolução do Tipo \"Valor\" só é permitida para Acerto de Pessoa Jurídica!"));
        campo("DESCRICAO_TIPO").setValue(QStringLiteral("Unidade"));
        sai("descricao_tipo");

        const struct {
            qint64 especie;
            QString mensagem, descricao;
            bool recusa;
        } especies[] = {
            {990399, QStringLiteral("Espécie não Cadastrada!"), QString(), true},
            {990311, QStringLiteral("Atenção! Esta espécie TOURO INATIVO está inativado no sistema!"), QString(), true},
            {1, QString(), QStringLiteral("Boi Gordo"), false},
        };
        for (const auto &e : especies) {
            SCOPED_TRACE(e.especie);
            ui.messages.clear();
            campo("ID_ESPECIE_GADO").setValue(e.especie);
            if (e.recusa)
                EXPECT_THROW(sai("id_especie_gado"), platform::Abort);
            else
                sai("id_especie_gado");
            EXPECT_EQ(ui.lastMessage(), e.mensagem);
            EXPECT_EQ(campo("DESCRICAO_ESPECIE").asString(), e.descricao);
        }
        campo("QUANTIDADE").setValue(3);
        campo("VALOR_UNITARIO").setValue(QStringLiteral("1250.555"));
        sai("quantidade");
        EXPECT_EQ(campo("VALOR_TOTAL").asCurrency(), platform::Currency::fromText(QStringLiteral("3751.67")));
        w->Q_Devolucao->cancel();
    });
}

// A legal entity's value line starts with what its invoices hold beyond the gross value, and is
// cancelled when nothing is left.
TEST_F(ReturnLinesWindow, ALegalEntitysValueLineTakesWhatIsLeftToReturn)
{
    sql(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1 where id_acerto = %1")
            .arg(n(acerto.id())));
    notasAcerto.nova(acerto.id(), QStringLiteral("100000.00"), QStringLiteral("A"));
    janela([&] {
        w->Q_Devolucao->append();
        campo("DESCRICAO_TIPO").setValue(QStringLiteral("Valor"));
        EXPECT_THROW(sai("descricao_tipo"), platform::Abort);
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("Atenção! Não existe valor para ser devolvido!"));
        EXPECT_EQ(w->Q_Devolucao->state(), platform::db::DatasetState::Browse) << "the line is cancelled";
    });
    notasAcerto.nova(acerto.id(), QStringLiteral("500.00"), QStringLiteral("A"));
    janela([&] {
        w->Q_Devolucao->append();
        campo("DESCRICAO_TIPO").setValue(QStringLiteral("Valor"));
        sai("descricao_tipo");
        EXPECT_EQ(campo("VALOR_TOTAL").asCurrency(), platform::Currency::fromText(QStringLiteral("500.00")));
        EXPECT_TRUE(w->DBGrid5->columnByField(QStringLiteral("quantidade"))->readOnly);
        EXPECT_FALSE(w->DBGrid5->columnByField(QStringLiteral("valor_total"))->readOnly);
        w->Q_Devolucao->cancel();
    });
}

// A line whose return invoice fails while it is stored: the error goes on to the clerk with the
// step's message, the list and the settlement are as stored before, and the fees are computed again.
TEST_F(ReturnLinesWindow, AFailingStoreLeavesTheListAndTheSettlementAsStored)
{
    sql(QStringLiteral(
            "update zorva_pec.parametros set categoria_devolucao_entrada = 6, categoria_devolucao_saida = 1, "
            "  natureza_dev_dentro_estado = 1202, natureza_dev_fora_estado = 2202, "
            "  unidade_medida_nota_entrada = 'CB', soma_devolucao_nota_entrada = 1 where codigo_empresa = %1;"
            "update zorva_pec.acerto set devolucao_financeira = 'AB' where id_acerto = %2")
            .arg(n(empresa.codigo()), n(acerto.id())));
    notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    const QString antes = scalar(QStringLiteral("select concat_ws('/', valor_bruto, valor_liquido) from "
                                                "zorva_pec.acerto where id_acerto = %1")
                                     .arg(n(acerto.id())));
    QStringList taxas;
    db().beforeExecute = [&taxas](const QString &texto, const QList<platform::db::BoundValue> &) {
        if (texto.contains(QLatin1String("pkg_acerto__calcular_fundepec")))
            taxas << QStringLiteral("fundepec");
        if (texto.contains(QLatin1String("gera_tributacao_devolucao_gado")))
            throw platform::DatabaseError(QStringLiteral("falha provocada"));
    };
    auto solta = qScopeGuard([] { db().beforeExecute = nullptr; });
    janela([&] {
        w->Q_Devolucao->append();
        campo("ID_ESPECIE_GADO").setValue(1);
        campo("QUANTIDADE").setValue(2);
        campo("VALOR_UNITARIO").setValue(QStringLiteral("600"));
        try {
            w->Q_Devolucao->post();
            ADD_FAILURE() << "no failure";
        } catch (const platform::DatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Erro ao gerar a Nota de Saída: \rfalha provocada"));
        }
        EXPECT_TRUE(w->Q_Devolucao->isEmpty()) << "the list shows what is stored";
        EXPECT_FALSE(w->Q_Devolucao->updatesPending());
    });
    EXPECT_EQ(taxas, QStringList{QStringLiteral("fundepec")}) << "the fees computed again";
    EXPECT_EQ(
        scalar(
            QStringLiteral("select count(*) from zorva_pec.acerto_devolucao where id_acerto = %1").arg(n(acerto.id()))),
        QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('/', valor_bruto, valor_liquido) from zorva_pec.acerto "
                                    "where id_acerto = %1")
                         .arg(n(acerto.id()))),
              antes);
}

// The lines are listed in the order they were stored, with the unit's description, and a title
// sorts them by its column.
TEST_F(ReturnLinesWindow, TheListShowsTheUnitAndSortsByItsTitles)
{
    sql(QStringLiteral("insert into zorva_pec.acerto_devolucao (id_acerto_devolucao, id_acerto, id_especie_gado, "
                       "tipo, quantidade, valor_unitario, valor_total) values "
                       "(nextval('zorva_pec.sq_acerto_devolucao'), %1, 2, 'C', 1, 100, 100),"
                       "(nextval('zorva_pec.sq_acerto_devolucao'), %1, 1, 'C', 2, 100, 200);"
                       "update zorva_pec.parametros set unidade_medida_nota_entrada = 'CB' where codigo_empresa = %2")
            .arg(n(acerto.id()), n(empresa.codigo())));
    janela([&] {
        const auto primeira = [&] { return campo("DESCRICAO_ESPECIE").asString(); };
        w->Q_Devolucao->first();
        EXPECT_EQ(primeira(), QStringLiteral("Vaca Gorda"));
        EXPECT_EQ(campo("DESCRICAO_UNIDADE_MEDIDA").asString(), QStringLiteral("Cabeças"));
        EXPECT_EQ(campo("DESCRICAO_TIPO").asString(), QStringLiteral("Unidade"));
        EXPECT_FALSE(w->cmbDevolucaoFinanceiraDefault->isEnabled()) << "no other choice while lines exist";
        w->DBGrid5->onTitleClick(w->DBGrid5->columnByField(QStringLiteral("descricao_especie")));
        w->Q_Devolucao->first();
        EXPECT_EQ(primeira(), QStringLiteral("Boi Gordo"));
        EXPECT_EQ(w->Q_Devolucao->recordCount(), 2);
    });
}
