// "Detalhe Nota Faturada" as its callers open it: the invoices of a load or of a stand-alone
// invoice with open titles in collection, the buttons and first slip numbers by the company's
// laser parameter, and the dot-matrix printing through the bank's routine of the compiled
// registry (the first-number refusals, the bank whose routine prints, the invoices passed by the
// line of business, a name the registry does not hold), printed to the test print queue.
#include "Builders.h"
#include "PrintQueue.h"
#include "RotinasImpressaoBoleto.h"
#include "TestDatabase.h"
#include "U_Nota_Faturada_Detalhe_Impressao.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "textprint/TextPrinter.h"
#include "ui/Form.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace testing_support;
namespace ui = platform::ui;
namespace rib = rotinas_impressao_boleto;

namespace {

void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// A load of two orders with three invoices: 1001 and 1002 of bank 881 (1002's title of client
// B, its invoice of client C), 1003 of bank 882; each invoice one open title of a collection type
// "CO" of its bank, and a settled title and a title of a type that is not in collection beside
// them. Bank 881 prints through routine "BOLETO_881", bank 882 through "BOLETO_882".
struct Carga {
    Empresa empresa;
    ClienteFinanceiro a{{QStringLiteral("Cliente A Ltda")}}, b{{QStringLiteral("Cliente B Ltda")}},
        c{{QStringLiteral("Cliente da Nota Ltda")}};
    std::vector<std::unique_ptr<TituloReceber>> titulos;
    const qint64 romaneio = 88001;
    explicit Carga(int laser = 2, const char *ramo = "FRIG")
    {
        const QString e = QString::number(empresa.codigo());
        exec(
            QStringLiteral(
                "insert into zorva_fin.parametros (id_parametro, codigo_empresa, imprime_boleto_laser) "
                "  values ((select coalesce(max(id_parametro), 0) + 1 from zorva_fin.parametros), %1, %2);"
                "update zorva_fis.empresa set ramo_atividade = '%3' where codigo_empresa = %1;"
                "insert into zorva_fin.banco (codigo_banco, nome, procedure_imprime_boleto) values "
                "  (881, 'BANCO OITO OITO UM', 'BOLETO_881'), (882, 'BANCO OITO OITO DOIS', 'boleto_882 ');"
                "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco) values "
                "  (8811, 'COBRANCA 881', 'CO', 881), (8821, 'COBRANCA 882', 'CO', 882), "
                "  (8831, 'CARTEIRA', 'CA', 881);"
                "insert into zorva_ven.romaneio (sequencial_romaneio, codigo_empresa, distribuir) values (88001, %1, 0);"
                "insert into zorva_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, sequencial_romaneio, "
                "  codigo_cliente) values (88001, %1, 501, 88001, %4), (88002, %1, 502, 88001, %5);"
                "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, valor_total, "
                "  data_emissao, sequencial_pedido, codigo_cliente) values "
                "  (88001, %1, 1001, 1500.00, current_date, 88001, %4), "
                "  (88002, %1, 1002, 2750.50, current_date, 88002, %6), "
                "  (88003, %1, 1003, 980.00, current_date, 88002, %5)")
                .arg(e)
                .arg(laser)
                .arg(QLatin1String(ramo))
                .arg(a.codigo())
                .arg(b.codigo())
                .arg(c.codigo()));
        titulo("T-1001", 881, 8811, 88001, 88001, a.codigo());
        titulo("T-1002", 881, 8811, 88002, 88002, b.codigo());
        titulo("T-1003", 882, 8821, 88003, 88002, b.codigo());
        titulo("T-1001-PAGO", 881, 8811, 88001, 88001, a.codigo(), true);
        titulo("T-1001-CA", 881, 8831, 88001, 88001, a.codigo());
    }
    ~Carga()
    {
        titulos.clear();
        exec(QStringLiteral("delete from zorva_fin.relacionamento_titulo_receber where sequencial_pedido in (88001, "
                            "88002); delete from zorva_mat.nota_saida where sequencial_nota_saida between 88001 and "
                            "88003; delete from zorva_ven.pedido where sequencial_pedido in (88001, 88002);"
                            "delete from zorva_ven.romaneio where sequencial_romaneio = 88001;"
                            "delete from zorva_fin.especie_cobranca where id_especie_cobranca in (8811, 8821, 8831);"
                            "delete from zorva_fin.banco where codigo_banco in (881, 882);"
                            "delete from zorva_fin.parametros where codigo_empresa = %1")
                 .arg(empresa.codigo()));
    }
    void titulo(const char *numero, int banco, qint64 especie, qint64 nota, qint64 pedido, qint64 cliente,
                bool pago = false)
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.banco = banco;
        d.especieCobranca = especie;
        d.cliente = cliente;
        d.valor = QStringLiteral("500.00");
        d.emissao = QDate::currentDate();
        d.vencimento = QDate::currentDate().addDays(30);
        if (pago)
            d.baixa = QDate::currentDate();
        titulos.push_back(std::make_unique<TituloReceber>(empresa, d));
        exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_nota_saida = %2 where "
                            "sequencial_titulo_receber = %1;"
                            "insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                            "  sequencial_nota_saida, sequencial_pedido) values (%1, %2, %3)")
                 .arg(titulos.back()->sequencial())
                 .arg(nota)
                 .arg(pedido));
    }
};

// What a registered routine received, and the titles its query gave when it opened it.
struct Chamada {
    QString rotina, sql;
    bool aberta = true;
    QVariant primeiro, banco, dataBase;
    QString impressora;
    int linhas = 0, colunas = 0;
    QStringList titulos;
};

struct RotinaDeTeste {
    std::optional<Chamada> chamada;
    std::vector<QString> nomes;
    explicit RotinaDeTeste(std::initializer_list<const char *> registradas)
    {
        for (const char *n : registradas) {
            nomes.push_back(QLatin1String(n));
            rib::Registra(QLatin1String(n), [this, n](platform::db::Query &q, platform::textprint::TextPrinter &p) {
                Chamada c;
                c.rotina = QLatin1String(n);
                c.sql = q.sql().join(u'\n');
                c.aberta = q.active();
                c.primeiro = q.paramByName(QStringLiteral("NUMERO_PRIMEIRO_BOLETO")).value();
                c.banco = q.paramByName(QStringLiteral("BANCO")).value();
                c.dataBase = q.paramByName(QStringLiteral("DATA_BASE")).value();
                c.impressora = p.objectName();
                c.linhas = p.TamanhoQteLinhas;
                c.colunas = p.TamanhoQteColunas;
                q.open();
                for (; !q.eof(); q.next())
                    c.titulos << q.fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
                chamada = c;
            });
        }
    }
    ~RotinaDeTeste()
    {
        for (const QString &n : nomes)
            rib::Remove(n);
    }
};

// The window as the load's invoiced notes open it, shown (its FormShow run).
struct Janela {
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Nota_Faturada_Detalhe_Impressao> w_;
    TF_Nota_Faturada_Detalhe_Impressao &w;
    Janela(const Carga &c, int marchant = 0, const QString &distribuir = QStringLiteral("N"))
        : w_(ui::make<TF_Nota_Faturada_Detalhe_Impressao>()), w(*w_)
    {
        w.PreparaRomaneio(c.empresa.codigo(), c.romaneio, marchant, distribuir);
        w.show();
    }
    QStringList coluna(const char *campo)
    {
        QStringList r;
        for (w.Q_Nota->first(); !w.Q_Nota->eof(); w.Q_Nota->next())
            r << w.Q_Nota->fieldByName(QLatin1String(campo)).asString();
        return r;
    }
    // "&Imprimir" as the clerk clicks it (a refusal ends the handler silently).
    void imprime()
    {
        ui::guarded([this] { w.b_imprime->onClick(w.b_imprime); });
    }
    void primeiros(qint64 um, qint64 dois)
    {
        w.boleto_1->setValue(um);
        w.boleto_2->setValue(dois);
    }
};

class SlipPrinting : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The load's invoices with open titles in collection, one row per bank and invoice, every row
// selected and "Banco" on the first row's bank; a distributed load lists the invoices' clients.
TEST_F(SlipPrinting, ALoadListsItsInvoicesWithTitlesInCollection)
{
    Carga c;
    {
        Janela j(c);
        // ZORVA_CAPTURAS: a folder that gets the window as the clerk sees it, for a look.
        if (const QString pasta = qEnvironmentVariable("ZORVA_CAPTURAS"); !pasta.isEmpty())
            j.w.grab().save(pasta + QStringLiteral("/detalhe_nota_faturada.png"));
        EXPECT_EQ(j.w.windowTitle(), QStringLiteral("Detalhe Nota Faturada"));
        EXPECT_EQ(j.coluna("NOTA_SAIDA"), (QStringList{"1001", "1002", "1003"}));
        EXPECT_EQ(j.coluna("CODIGO_BANCO"), (QStringList{"881", "881", "882"}));
        EXPECT_EQ(j.coluna("RAZAO_SOCIAL"), (QStringList{"Cliente A Ltda", "Cliente B Ltda", "Cliente B Ltda"}));
        EXPECT_EQ(j.coluna("SITUACAO_TITULO"), (QStringList{"Gerado", "Gerado", "Gerado"}));
        EXPECT_EQ(j.w.DBGrid1->selectedRows().size(), 3);
        EXPECT_EQ(j.w.CurrencyEdit1->idValue(), 881);
        EXPECT_EQ(j.w.Label_NomeBanco->text(), QStringLiteral("BANCO OITO OITO UM"));
        EXPECT_FALSE(j.w.RevizuDateTimeEdit1->isEnabled()) << "no title of another index";
        j.w.CurrencyEdit1->setValue(qint64(0));
        j.w.CurrencyEdit1Exit(nullptr);
        EXPECT_EQ(j.w.Label_NomeBanco->text(), QStringLiteral("<Todos>"));
    }
    Janela distribuida(c, 0, QStringLiteral("C"));
    EXPECT_EQ(distribuida.coluna("RAZAO_SOCIAL"),
              (QStringList{"Cliente A Ltda", "Cliente da Nota Ltda", "Cliente B Ltda"}));
}

// IMPRIME_BOLETO_LASER: 1 laser only, first numbers 0 and closed; 0 dot-matrix with the number
// after the last 11-character slip number proposed; 2 dot-matrix, first numbers 0 and closed, so
// printing asks for the first number.
TEST_F(SlipPrinting, TheLaserParameterChoosesTheButtonsAndTheFirstNumber)
{
    struct Caso {
        int laser;
        bool laserVisivel, imprimeAtivo, primeiroAtivo;
        qint64 primeiro;
    } casos[] = {{1, true, false, false, 0}, {0, false, true, true, 12346}, {2, false, true, false, 0}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.laser);
        Carga c(caso.laser);
        exec(QStringLiteral("update zorva_fin.titulo_receber set numero_titulo_banco = '00000012345' "
                            "where sequencial_titulo_receber = %1")
                 .arg(c.titulos.back()->sequencial()));
        Janela j(c);
        EXPECT_EQ(j.w.B_ImpressaoLaser->isVisible(), caso.laserVisivel);
        EXPECT_EQ(j.w.b_imprime->isEnabled(), caso.imprimeAtivo);
        EXPECT_EQ(j.w.boleto_1->isEnabled(), caso.primeiroAtivo);
        EXPECT_EQ(j.w.boleto_1->idValue(), caso.primeiro);
        EXPECT_EQ(j.w.boleto_2->idValue(), caso.primeiro);
        if (caso.laser == 2) {
            j.imprime();
            EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Digite o número do primeiro boleto!"));
        }
    }
}

// The first number typed twice: they must agree (both emptied otherwise), and a plant company's
// number must fit 11 digits; nothing is printed on a refusal.
TEST_F(SlipPrinting, TheFirstNumberIsTypedTwiceAndFitsElevenDigits)
{
    Carga c;
    RotinaDeTeste rotina({"BOLETO_881"});
    Janela j(c);
    j.primeiros(100, 101);
    j.imprime();
    EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Número do boleto não confere! Digite novamente!"));
    EXPECT_FALSE(j.w.boleto_1->value().has_value());
    EXPECT_FALSE(j.w.boleto_2->value().has_value());
    j.primeiros(123456789012, 123456789012);
    j.imprime();
    EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Número de Boleto inválido!"));
    EXPECT_FALSE(rotina.chamada.has_value());
    j.primeiros(12345678901, 12345678901);
    j.imprime();
    ASSERT_TRUE(rotina.chamada.has_value());
    EXPECT_EQ(rotina.chamada->primeiro.toLongLong(), 12345678901);
}

// The routine of the bank gets the slip query unopened, with the invoices' condition, the order
// by title number and its three parameters, and the window's dot-matrix printer; its query gives
// the open titles in collection of the chosen invoices and bank. With "Banco" 0 the routine is
// that of the last selected row's bank (an unselected row of another bank after it does not
// count), and every bank's titles print.
TEST_F(SlipPrinting, TheBanksRoutineGetsTheSlipQueryAndThePrinter)
{
    Carga c;
    RotinaDeTeste rotina({"BOLETO_881", "BOLETO_882"});
    Janela j(c);
    j.primeiros(5000, 5000);
    j.imprime();
    ASSERT_TRUE(rotina.chamada.has_value());
    EXPECT_EQ(rotina.chamada->rotina, QStringLiteral("BOLETO_881"));
    EXPECT_FALSE(rotina.chamada->aberta);
    EXPECT_TRUE(rotina.chamada->sql.contains(QStringLiteral("/*PRG# 4493*/")));
    EXPECT_TRUE(rotina.chamada->sql.endsWith(QStringLiteral("ORDER BY t.numero_titulo")));
    EXPECT_EQ(rotina.chamada->primeiro.toLongLong(), 5000);
    EXPECT_EQ(rotina.chamada->banco.toLongLong(), 881);
    EXPECT_TRUE(rotina.chamada->dataBase.isNull());
    EXPECT_EQ(rotina.chamada->impressora, QStringLiteral("RDprint"));
    EXPECT_EQ(rotina.chamada->linhas, 24);
    EXPECT_EQ(rotina.chamada->colunas, 82);
    EXPECT_EQ(rotina.chamada->titulos, (QStringList{"T-1001", "T-1002"}));

    rotina.chamada.reset();
    j.w.CurrencyEdit1->setValue(qint64(0));
    j.w.DBGrid1->clearRowSelection();
    j.w.DBGrid1->selectRow(0);
    j.w.DBGrid1->selectRow(1);
    j.imprime();
    ASSERT_TRUE(rotina.chamada.has_value());
    EXPECT_EQ(rotina.chamada->rotina, QStringLiteral("BOLETO_881")) << "the last selected row's bank";
    EXPECT_EQ(rotina.chamada->titulos, (QStringList{"T-1001", "T-1002"}));

    rotina.chamada.reset();
    j.w.CheckBox1->click();
    j.w.CheckBox1->click();
    EXPECT_EQ(j.w.DBGrid1->selectedRows().size(), 3);
    j.imprime();
    ASSERT_TRUE(rotina.chamada.has_value());
    EXPECT_EQ(rotina.chamada->rotina, QStringLiteral("BOLETO_882")) << "the name as stored, case and blanks aside";
    EXPECT_EQ(rotina.chamada->titulos, (QStringList{"T-1001", "T-1002", "T-1003"}));
}

// A plant company passes the chosen invoices through key 0 of the session's key list, another
// company as a list in the condition: the same slips either way.
TEST_F(SlipPrinting, EveryLineOfBusinessSelectsTheSameSlips)
{
    QStringList porRamo[2];
    const char *ramos[] = {"FRIG", "AGRI"};
    for (int i = 0; i < 2; ++i) {
        Carga c(2, ramos[i]);
        RotinaDeTeste rotina({"BOLETO_881"});
        Janela j(c);
        j.w.DBGrid1->clearRowSelection();
        j.w.DBGrid1->selectRow(1);
        j.primeiros(7, 7);
        j.imprime();
        ASSERT_TRUE(rotina.chamada.has_value());
        EXPECT_EQ(rotina.chamada->sql.contains(QStringLiteral("zorva.clausula_in")), i == 0);
        porRamo[i] = rotina.chamada->titulos;
    }
    EXPECT_EQ(porRamo[0], QStringList{QStringLiteral("T-1002")});
    EXPECT_EQ(porRamo[1], porRamo[0]);
}

// Only a name the registry holds prints: an unknown name, an empty one and the name of a function
// the library really exports all end in the box, and nothing is printed.
TEST_F(SlipPrinting, ANameTheRegistryDoesNotHoldPrintsNothing)
{
    for (const char *nome : {"IMPRIME_BOLETO_INEXISTENTE", "", "DBSync"}) {
        SCOPED_TRACE(nome);
        Carga c;
        exec(QStringLiteral("update zorva_fin.banco set procedure_imprime_boleto = nullif('%1', '') "
                            "where codigo_banco = 881")
                 .arg(QLatin1String(nome)));
        RotinaDeTeste rotina({"BOLETO_882"});
        Janela j(c);
        j.primeiros(9, 9);
        j.imprime();
        EXPECT_FALSE(rotina.chamada.has_value());
        ASSERT_FALSE(j.roteiro.messages.isEmpty());
        EXPECT_EQ(j.roteiro.messages.last().text,
                  QStringLiteral("Não foi possível executar a impressão de boletos do banco"));
        EXPECT_EQ(j.roteiro.messages.last().caption, QStringLiteral("Erro na impressão"));
        EXPECT_EQ(j.w.Q_Nota->recordCount(), 3) << "the list reopened";
    }
}

// A routine that prints one line per slip on the window's dot-matrix printer reaches the print
// queue as one raw job.
TEST_F(SlipPrinting, ARoutinePrintsTheSlipsOnTheDotMatrixQueue)
{
    PrintQueue fila;
    if (!fila.skipReason.isEmpty())
        GTEST_SKIP() << fila.skipReason.toStdString();
    Carga c;
    rib::Registra(QStringLiteral("BOLETO_881"), [](platform::db::Query &q, platform::textprint::TextPrinter &p) {
        q.open();
        p.Abrir();
        int linha = 1;
        for (; !q.eof(); q.next())
            p.Imp(linha++, 1,
                  q.fieldByName(QStringLiteral("NUMERO_TITULO")).asString() + QStringLiteral(" ") +
                      q.fieldByName(QStringLiteral("NOME_CLIENTE")).asString());
        p.Fechar();
    });
    const auto remove = qScopeGuard([] { rib::Remove(QStringLiteral("BOLETO_881")); });
    Janela j(c);
    j.w.RDprint->printerName = PrintQueue::name();
    j.w.RDprint->window = nullptr; // spooled before the routine returns
    j.primeiros(1, 1);
    j.imprime();
    const QStringList impresso = PrintQueue::readable(fila.printed());
    EXPECT_TRUE(impresso.join(u'\n').contains(QStringLiteral("T-1001 Cliente A Ltda")))
        << impresso.join(u'\n').toStdString();
    EXPECT_TRUE(impresso.join(u'\n').contains(QStringLiteral("T-1002 Cliente B Ltda")));
}

} // namespace
