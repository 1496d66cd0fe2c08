// The cheque settlement of "Liquidação de Títulos" in-process under the scripted seam: "Detalhes
// Recebimento" with its cheques typed in "Detalhe Recebimento Cheque" (the first proposing the
// titles' net total), several cheques for one title and one cheque for several titles, the
// totals compared in cents, one receipt per title and one link per title and cheque committed by
// "OK" only, nothing left by "Cancela" or a failed recording, the receiving account's refusals;
// the cheque reader: the CMC-7 line cut by position (read from a pseudo-terminal the test makes,
// or typed with a reader of kind "L"), the workstation's settings put on the port, a packet while
// another window is active ignored, no parameter row and a port that cannot be opened.
#include "Builders.h"
#include "JanelaLiquidacao.h"
#include "LinhaCheque.h"
#include "LiquidacaoTitulos.h"
#include "PseudoTerminal.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_ParametrosLeitor.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Cheque.h"
#include "U_Recebimento_Titulo_Cheque_Detalhe.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "serial/ComPort.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;
namespace lt = liquidacao_titulos;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

struct Linhas {
    QString remove;
    Linhas(const QString &insere, const QString &remove_) : remove(remove_) { exec(insere); }
    ~Linhas() { exec(remove); }
};

// The workstation the cases run on: a name of their own, so no demo row answers for it.
const QString kEstacao = QStringLiteral("ESTACAO-CHEQUES-TESTE");

class ChequeSettlementWindow : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        attachLibrary();
        qputenv("ClientName", kEstacao.toLatin1());
    }
    static void TearDownTestSuite() { qunsetenv("ClientName"); }
};

// A company with its parameters and cheque species, a receiving account of its own, a cheque
// type with that account (changeable), a client with three open titles of 50, 30 and 20 and a
// title of 100; the cheques and the reader's rows a case leaves are removed at its end.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente;
    const QDate hoje = QDate::currentDate();
    // The installation's switch as the case found it.
    const QString leitor = sql(QStringLiteral("select coalesce(utiliza_leitor_cheque, 0) from zorva.config_zorva"));
    Linhas base{
        QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, sequencial_especie_cheque) "
                       "values (nextval('zorva_fin.sq_parametros'), %1, 1);"
                       "insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) "
                       "values (8901, 748, '0889', 'Agência dos Cheques');"
                       "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, "
                       "  sequencial_agencia, nome, ativa, codigo_empresa) values "
                       "  (8901, 748, '89019', 8901, 'Conta dos Cheques', 'S', %1),"
                       "  (8902, 748, '89027', 8901, 'Conta Encerrada', 'N', %1)")
            .arg(empresa.codigo()),
        QStringLiteral("delete from zorva_fin.cheque_pre where codigo_empresa = %1;"
                       "delete from zorva_pcp.parametro_balanca where estacao = '%2';"
                       "delete from zorva_fin.conta_corrente where sequencial_conta_corrente in (8901, 8902);"
                       "delete from zorva_fin.agencia where sequencial_agencia = 8901;"
                       "delete from zorva_fin.parametros where codigo_empresa = %1;"
                       "update zorva.config_zorva set utiliza_leitor_cheque = %3")
            .arg(empresa.codigo())
            .arg(kEstacao, leitor)};
    TipoBaixa cheque{{0, QStringLiteral("CHEQUE DA JANELA"), QStringLiteral("C"), 1, 8901, true}};
    TituloReceber t1{empresa, titulo("CH-1", "50.00")};
    TituloReceber t2{empresa, titulo("CH-2", "30.00")};
    TituloReceber t3{empresa, titulo("CH-3", "20.00")};
    TituloReceber t4{empresa, titulo("CH-4", "100.00")};

    TituloReceberDados titulo(const char *numero, const char *valor) const
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.valor = QLatin1String(valor);
        d.cliente = cliente.codigo();
        d.emissao = hoje.addDays(-20);
        d.vencimento = hoje.addDays(10);
        return d;
    }
    int recebimentos() const
    {
        return sql(QStringLiteral(
                       "select count(*) from zorva_fin.recebimento_titulo_cheque where codigo_tipo_baixa = %1")
                       .arg(cheque.codigo()))
            .toInt();
    }
    int links() const
    {
        return sql(QStringLiteral("select count(*) from zorva_fin.link_recebimento_cheque l join "
                                  "zorva_fin.recebimento_titulo_cheque r using (id_recebimento_titulo_cheque) "
                                  "where r.codigo_tipo_baixa = %1")
                       .arg(cheque.codigo()))
            .toInt();
    }
    int chequesGravados() const
    {
        return sql(QStringLiteral("select count(*) from zorva_fin.cheque_pre where codigo_empresa = %1")
                       .arg(empresa.codigo()))
            .toInt();
    }
};

// "Liquidação de Títulos" on the scenario's company with the cheque type chosen.
struct Janela : JanelaLiquidacao {
    explicit Janela(const Cenario &c) : JanelaLiquidacao(c.empresa.codigo(), c.hoje, c.hoje.addDays(30))
    {
        escolheTipo(c.cheque.codigo());
    }
    void marca(const QStringList &alvo)
    {
        QList<int> linhas;
        for (platform::db::RecordWalk r(*w.Q_Titulo_Aberto); r.next();)
            if (alvo.contains(w.Q_Titulo_Aberto->fieldByName(QStringLiteral("NUMERO_TITULO")).asString()))
                linhas << w.Q_Titulo_Aberto->recNo() - 1;
        for (int i : linhas)
            w.DBGrid3->selectRow(i);
    }
    // "Baixar" of the marked titles, the cheque window handed to the step.
    void baixa(const QStringList &titulos, std::function<void(TF_Recebimento_Titulo_Cheque &)> passo)
    {
        marca(titulos);
        roteiro.onModal([passo](QDialog &) {
            passo(*F_Recebimento_Titulo_Cheque);
            return ui::mrOk;
        });
        ui::guarded([this] { w.b_baixarClick(nullptr); });
    }
    // The next cheque dialog: its value as proposed, then the cheque typed and saved.
    void proximoCheque(QString *proposto, const char *valor, const char *numero)
    {
        roteiro.onModal([=, this](QDialog &) {
            TF_Recebimento_Titulo_Cheque_Detalhe &d = *F_Recebimento_Titulo_Cheque_Detalhe;
            platform::db::Query &q = *w.Q_Cheque_Pre;
            if (proposto) {
                const platform::db::Field &v = q.fieldByName(QStringLiteral("VALOR"));
                *proposto = v.isNull() ? QString() : platform::formatCurrency(QStringLiteral(",0.00"), v.asCurrency());
            }
            q.fieldByName(QStringLiteral("CODIGO_BANCO")).setValue(237);
            q.fieldByName(QStringLiteral("CODIGO_AGENCIA")).setValue(QStringLiteral("0001"));
            q.fieldByName(QStringLiteral("NUMERO_CONTA")).setValue(QStringLiteral("987654"));
            q.fieldByName(QStringLiteral("NUMERO_CHEQUE")).setValue(QString::fromLatin1(numero));
            q.fieldByName(QStringLiteral("VENCIMENTO")).setValue(QDate::currentDate().addDays(15));
            q.fieldByName(QStringLiteral("VALOR"))
                .setAsCurrency(platform::Currency::fromText(QString::fromLatin1(valor)));
            ui::guarded([&] { d.B_GravaClick(d.B_Grava); });
            return ui::mrOk;
        });
    }
};

// One title of 100,00 paid by cheques of 60,00 and 40,00: the first proposes the net total, the
// second nothing; totals apart by a cent are refused with nothing written; "OK" commits one
// receipt and two links, the cheques with their client, and the title is settled.
TEST_F(ChequeSettlementWindow, TwoChequesPayOneTitle)
{
    Cenario c;
    Janela j(c);
    QString proposto1, proposto2, total, conta, totalCheques, recusa;
    int gravadosAntes = -1;
    j.baixa({QStringLiteral("CH-4")}, [&](TF_Recebimento_Titulo_Cheque &w) {
        total = w.Label_Total->text();
        conta = w.Edit3->text() + QLatin1Char('|') + w.Label12->text() + QLatin1Char('|') + w.Label16->text();
        j.proximoCheque(&proposto1, "60.00", "000101");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        j.proximoCheque(&proposto2, "40.01", "000102");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        totalCheques = w.lbTotalCheque->text();
        j.roteiro.clear();
        ui::guarded([&] { w.B_OKClick(w.B_OK); });
        recusa = j.roteiro.lastMessage();
        gravadosAntes = c.recebimentos();
        // The second cheque changed to 40,00.
        j.roteiro.onModal([&](QDialog &) {
            j.w.Q_Cheque_Pre->fieldByName(QStringLiteral("VALOR")).setAsCurrency(platform::Currency::fromText(u"40"));
            ui::guarded([&] { F_Recebimento_Titulo_Cheque_Detalhe->B_GravaClick(nullptr); });
            return ui::mrOk;
        });
        ui::guarded([&] { w.b_modificaClick(w.b_modifica); });
        EXPECT_EQ(c.chequesGravados(), 0); // nothing committed before "OK"
        ui::guarded([&] { w.B_OKClick(w.B_OK); });
    });
    EXPECT_EQ(total, QStringLiteral("100,00"));
    EXPECT_EQ(conta, QStringLiteral("89019|Conta dos Cheques|0889"));
    EXPECT_EQ(proposto1, QStringLiteral("100,00"));
    EXPECT_EQ(proposto2, QString());
    EXPECT_EQ(totalCheques, QStringLiteral("100,01"));
    EXPECT_EQ(recusa, QStringLiteral("Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\n"
                                     "Processamento Cancelado."));
    EXPECT_EQ(gravadosAntes, 0);
    EXPECT_EQ(c.recebimentos(), 1);
    EXPECT_EQ(c.links(), 2);
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat_ws('|', numero_cheque, valor, codigo_cliente, "
                                 "sequencial_conta_corrente), ',' order by numero_cheque) from zorva_fin.cheque_pre "
                                 "where codigo_empresa = %1")
                      .arg(c.empresa.codigo())),
              QStringLiteral("000101|60.00|%1|8901,000102|40.00|%1|8901").arg(c.cliente.codigo()));
    EXPECT_EQ(sql(QStringLiteral("select concat_ws('|', valor_recebido, codigo_tipo_baixa) from "
                                 "zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                      .arg(c.t4.sequencial())),
              QStringLiteral("100.00|%1").arg(c.cheque.codigo()));
}

// Three titles paid by one cheque of their sum: three receipts and three links; a second cheque
// cannot be added, and one started from "Novo" while changing the first is discarded at once.
TEST_F(ChequeSettlementWindow, OneChequePaysSeveralTitles)
{
    Cenario c;
    Janela j(c);
    QString proposto;
    bool adicionaDepois = true;
    int chequesDepoisDoNovo = -1;
    j.baixa({QStringLiteral("CH-1"), QStringLiteral("CH-2"), QStringLiteral("CH-3")},
            [&](TF_Recebimento_Titulo_Cheque &w) {
                j.proximoCheque(&proposto, "100.00", "000201");
                ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
                adicionaDepois = w.b_adiciona->isEnabled();
                j.roteiro.onModal([&](QDialog &) {
                    TF_Recebimento_Titulo_Cheque_Detalhe &d = *F_Recebimento_Titulo_Cheque_Detalhe;
                    ui::guarded([&] { d.B_NovoClick(d.B_Novo); });
                    return ui::mrOk;
                });
                ui::guarded([&] { w.b_modificaClick(w.b_modifica); });
                chequesDepoisDoNovo = j.w.Q_Cheque_Pre->recordCount();
                ui::guarded([&] { w.B_OKClick(w.B_OK); });
            });
    EXPECT_EQ(proposto, QStringLiteral("100,00"));
    EXPECT_FALSE(adicionaDepois);
    EXPECT_EQ(chequesDepoisDoNovo, 1);
    EXPECT_EQ(c.recebimentos(), 3);
    EXPECT_EQ(c.links(), 3);
}

// "Cancela" leaves none of the settlement's cheques; a recording that fails at its second link
// leaves no receipt and no link, the window open with its cheques until it is cancelled.
TEST_F(ChequeSettlementWindow, CancelAndAFailedRecordingLeaveNothing)
{
    Cenario c;
    {
        Janela j(c);
        j.baixa({QStringLiteral("CH-4")}, [&](TF_Recebimento_Titulo_Cheque &w) {
            j.proximoCheque(nullptr, "100.00", "000301");
            ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
            ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
        });
        EXPECT_EQ(c.chequesGravados(), 0);
        EXPECT_EQ(c.recebimentos(), 0);
        EXPECT_EQ(j.w.Q_Cheque_Pre->recordCount(), 0);
    }
    Linhas falha{
        QStringLiteral("create function pg_temp.segundo_link() returns trigger language plpgsql as $$ begin "
                       "if exists (select 1 from zorva_fin.link_recebimento_cheque where id_recebimento_titulo_cheque "
                       "= new.id_recebimento_titulo_cheque) then raise exception 'falha no segundo link'; end if; "
                       "return new; end $$;"
                       "create trigger segundo_link before insert on zorva_fin.link_recebimento_cheque for each row "
                       "execute function pg_temp.segundo_link()"),
        QStringLiteral("drop trigger segundo_link on zorva_fin.link_recebimento_cheque")};
    Janela j(c);
    bool aberta = false;
    int recebimentosAposFalha = -1;
    j.baixa({QStringLiteral("CH-4")}, [&](TF_Recebimento_Titulo_Cheque &w) {
        j.proximoCheque(nullptr, "70.00", "000302");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        j.proximoCheque(nullptr, "30.00", "000303");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        ui::guarded([&] { w.B_OKClick(w.B_OK); });
        aberta = w.isVisible();
        recebimentosAposFalha =
            platform::db::selectValue(BaseDados(),
                                      QStringLiteral("select count(*) from zorva_fin.recebimento_titulo_cheque "
                                                     "where codigo_tipo_baixa = :T"),
                                      {{"T", c.cheque.codigo()}})
                .toInt();
        ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(recebimentosAposFalha, 0);
    EXPECT_EQ(c.recebimentos(), 0);
    EXPECT_EQ(c.links(), 0);
    EXPECT_EQ(c.chequesGravados(), 0);
}

// Inside a caller's transaction (the returns wizard's) the window neither commits nor rolls back:
// "OK" leaves the receipt and link in the caller's transaction, "Cancela" takes the settlement's
// cheques out of it again.
TEST_F(ChequeSettlementWindow, ACallersTransactionIsLeftToTheCaller)
{
    Cenario c;
    Janela j(c);
    platform::db::Database &db = BaseDados();
    auto noChamador = [&](const char *tabela) {
        return platform::db::selectValue(
                   db,
                   QStringLiteral("select count(*) from zorva_fin.%1 where codigo_%2 = :C")
                       .arg(QLatin1String(tabela),
                            QLatin1String(qstrcmp(tabela, "cheque_pre") == 0 ? "empresa" : "tipo_baixa")),
                   {{"C", qstrcmp(tabela, "cheque_pre") == 0 ? c.empresa.codigo() : qint64(c.cheque.codigo())}})
            .toInt();
    };
    db.startTransaction();
    auto desfaz = qScopeGuard([&] {
        if (db.inTransaction())
            db.rollback();
    });
    j.baixa({QStringLiteral("CH-4")}, [&](TF_Recebimento_Titulo_Cheque &w) {
        j.proximoCheque(nullptr, "100.00", "000401");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        ui::guarded([&] { w.B_OKClick(w.B_OK); });
    });
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(noChamador("recebimento_titulo_cheque"), 1);
    EXPECT_EQ(c.recebimentos(), 0); // nothing committed
    j.baixa({QStringLiteral("CH-1")}, [&](TF_Recebimento_Titulo_Cheque &w) {
        j.proximoCheque(nullptr, "50.00", "000402");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        EXPECT_EQ(noChamador("cheque_pre"), 2);
        ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
    });
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(noChamador("cheque_pre"), 1);
    db.rollback();
    EXPECT_EQ(c.chequesGravados(), 0);
    EXPECT_EQ(c.recebimentos(), 0);
}

// The receiving account: silent at the show, refused on leaving it when unknown or closed; a
// cheque added without a valid account is refused.
TEST_F(ChequeSettlementWindow, TheReceivingAccountIsChecked)
{
    Cenario c;
    Janela j(c);
    QStringList mensagens;
    j.baixa({QStringLiteral("CH-4")}, [&](TF_Recebimento_Titulo_Cheque &w) {
        for (const char *conta : {"89027", "00000", "89019"}) {
            j.roteiro.clear();
            w.Edit3->setText(QLatin1String(conta));
            ui::guarded([&] { w.Edit3Exit(w.Edit3); });
            mensagens << QLatin1String(conta) + QLatin1Char('=') + j.roteiro.lastMessage() + QLatin1Char('|') +
                             w.Label12->text();
        }
        w.Edit3->setText(QStringLiteral("00000"));
        j.roteiro.clear();
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        mensagens << j.roteiro.lastMessage();
        ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
    });
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("89027=Número de Conta Corrente Inválido !|"),
                                      QStringLiteral("00000=Número de Conta Corrente Inválido !|"),
                                      QStringLiteral("89019=|Conta dos Cheques"),
                                      QStringLiteral("Número de Conta Corrente Inválido !")}));
    EXPECT_EQ(c.chequesGravados(), 0);
}

// The CMC-7 line cut by position, with its delimiters or without, and lines that cannot be cut.
TEST(ChequeLine, TheLineIsCutByPosition)
{
    const auto l = lt::CortaLinhaCheque(QStringLiteral("<23700011<0186543215>300009876547:"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->banco, 237);
    EXPECT_EQ(l->agencia, QStringLiteral("0001"));
    EXPECT_EQ(l->cheque, QStringLiteral("654321"));
    EXPECT_EQ(l->conta, QStringLiteral("987654"));
    EXPECT_EQ(l->codigoBarra, QStringLiteral("237000110186543215300009876547"));
    EXPECT_FALSE(lt::CortaLinhaCheque(QStringLiteral("<2X700011<0186543215>300009876547:")));
    EXPECT_FALSE(lt::CortaLinhaCheque(QStringLiteral("<-1700011<0186543215>300009876547:")));
    EXPECT_FALSE(lt::CortaLinhaCheque(QString()));
}

// Waits (at most 5 s) until the condition holds, the event loop running.
bool espera(const std::function<bool()> &condicao)
{
    QElapsedTimer t;
    t.start();
    while (!condicao() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condicao();
}

// The workstation's row put on the port, as a table: rates, data bits and flow control outside
// the register's values leave the setting, stop bits other than 1 and 1,5 are two, parity other
// than the four names is space.
TEST_F(ChequeSettlementWindow, TheWorkstationsRowSetsThePort)
{
    const struct {
        const char *valores; // rate, data bits, stop bits, parity, flow
        int baud, bits;
        platform::serial::StopBits parada;
        platform::serial::Parity paridade;
        platform::serial::FlowControl fluxo;
    } casos[] = {
        {"4800, 8, 1, 'Nenhum', 'Hardware'", 4800, 8, platform::serial::StopBits::One, platform::serial::Parity::None,
         platform::serial::FlowControl::Hardware},
        {"38400, 5, 1.5, 'Par', 'Software'", 38400, 5, platform::serial::StopBits::OnePointFive,
         platform::serial::Parity::Even, platform::serial::FlowControl::Software},
        {"14400, 6, 2, 'Ímpar', 'Nenhum'", 14400, 6, platform::serial::StopBits::Two, platform::serial::Parity::Odd,
         platform::serial::FlowControl::None},
        {"1200, 9, null, 'Marca', null", 2400, 7, platform::serial::StopBits::Two, platform::serial::Parity::Mark,
         platform::serial::FlowControl::Software},
        {"115200, null, 1, null, 'Outro'", 2400, 7, platform::serial::StopBits::One, platform::serial::Parity::Space,
         platform::serial::FlowControl::Software},
        {"19200, 7, 1, 'nenhum', ''", 19200, 7, platform::serial::StopBits::One, platform::serial::Parity::Space,
         platform::serial::FlowControl::Software},
        // the register's column keeps one decimal
        {"9600, 8, 1.0::numeric(2,1), 'Par', 'Nenhum'", 9600, 8, platform::serial::StopBits::One,
         platform::serial::Parity::Even, platform::serial::FlowControl::None},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.valores);
        platform::serial::ComPort porta;
        porta.setBaudRate(2400);
        porta.setDataBits(7);
        porta.setFlowControl(platform::serial::FlowControl::Software);
        const platform::db::Row r = platform::db::selectRow(
            BaseDados(), QStringLiteral("select 'COM3'::text as porta_leitor, v.* from (values (%1)) as "
                                        "v(bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, "
                                        "paridade_leitor, controle_fluxo_leitor)")
                             .arg(QString::fromUtf8(k.valores)));
        AplicaParametrosLeitor(
            porta, [&r](const char *c) -> const platform::db::Field & { return r[QString::fromLatin1(c)]; });
        EXPECT_EQ(porta.port(), QStringLiteral("COM3"));
        EXPECT_EQ(porta.baudRate(), k.baud);
        EXPECT_EQ(porta.dataBits(), k.bits);
        EXPECT_EQ(porta.stopBits(), k.parada);
        EXPECT_EQ(porta.parity(), k.paridade);
        EXPECT_EQ(porta.flowControl(), k.fluxo);
    }
}

// A reader on a serial port: the lamp lit while the dialog's port is open; the Part's line between
// STX "<" and ":" ETX fills bank, agency, cheque number, account and the 30-digit line; a line
// whose bank is no number is refused; a packet while another window is active is ignored.
TEST_F(ChequeSettlementWindow, ASerialReaderFillsTheCheque)
{
    Cenario c;
    Terminal t;
    ASSERT_FALSE(t.nome.isEmpty());
    exec(QStringLiteral("update zorva.config_zorva set utiliza_leitor_cheque = 1;"
                        "insert into zorva_pcp.parametro_balanca (codigo_empresa, estacao, tipo_leitor, porta_leitor, "
                        "  bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor, "
                        "  controle_fluxo_leitor) values (%1, '%2', 'S', '%3', 9600, 8, 1, 'Nenhum', 'Nenhum')")
             .arg(EmpresaAtual().toInt())
             .arg(kEstacao, t.nome));
    Janela j(c);
    QString lido, erro, ignorado, dica, codigoBarra;
    bool aceso = false, somenteLeitura = false, botao = false;
    j.baixa({QStringLiteral("CH-4")}, [&](TF_Recebimento_Titulo_Cheque &w) {
        j.roteiro.onModal([&](QDialog &) {
            TF_Recebimento_Titulo_Cheque_Detalhe &d = *F_Recebimento_Titulo_Cheque_Detalhe;
            platform::db::Query &q = *j.w.Q_Cheque_Pre;
            auto f = [&q](const char *n) { return q.fieldByName(QLatin1String(n)).asString(); };
            aceso = d.ComLed1->isLit();
            dica = d.ComLed1->toolTip();
            somenteLeitura = d.DBEdit_Banco->isReadOnly() && d.DBEdit_CodigoBarra->isReadOnly();
            botao = d.b_codigo_barra->isEnabled();
            d.activateWindow();
            espera([&] { return d.isActiveWindow(); });
            t.escreve(QByteArray("\x02<23700011<0186543215>300009876547:\x03"));
            espera([&] { return !f("CODIGO_BARRA").isEmpty(); });
            lido = f("CODIGO_BANCO") + QLatin1Char('|') + f("BANCO") + QLatin1Char('|') + f("CODIGO_AGENCIA") +
                   QLatin1Char('|') + f("NUMERO_CHEQUE") + QLatin1Char('|') + f("NUMERO_CONTA");
            codigoBarra = f("CODIGO_BARRA");
            j.roteiro.clear();
            t.escreve(QByteArray("\x02<2X700011<0186543215>300009876547:\x03"));
            espera([&] { return !j.roteiro.messages.isEmpty(); });
            erro = j.roteiro.lastMessage();
            // Another window active: the packet is left alone.
            QWidget outra;
            outra.show();
            outra.activateWindow();
            espera([&] { return outra.isActiveWindow(); });
            t.escreve(QByteArray("\x02<34100022<0111111115>300001111117:\x03"));
            QElapsedTimer tempo;
            tempo.start();
            while (tempo.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ignorado = f("CODIGO_BANCO");
            q.cancel();
            return ui::mrCancel;
        });
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
    });
    EXPECT_TRUE(aceso);
    EXPECT_EQ(dica, QStringLiteral("Leitor Ativado"));
    EXPECT_TRUE(somenteLeitura);
    EXPECT_TRUE(botao);
    EXPECT_EQ(lido, QStringLiteral("237|%1|0001|654321|987654")
                        .arg(sql(QStringLiteral("select nome from zorva_fin.banco where codigo_banco = 237"))));
    EXPECT_EQ(codigoBarra, QStringLiteral("237000110186543215300009876547"));
    EXPECT_EQ(erro, QStringLiteral("Erro na leitura do cheque!"));
    EXPECT_EQ(ignorado, QStringLiteral("237"));
}

// A reader that types (kind "L"): the line with its delimiters typed into the barcode field is cut
// on leaving it, a 29-digit line of a new cheque is refused; without a parameter row no port is
// opened and the barcode field stays closed behind its button; a port that cannot be opened
// gives the message and leaves the barcode field open to typing. A due date before today is
// refused.
TEST_F(ChequeSettlementWindow, TypedLinesNoRowAndAPortThatCannotOpen)
{
    Cenario c;
    exec(QStringLiteral("update zorva.config_zorva set utiliza_leitor_cheque = 1;"
                        "insert into zorva_pcp.parametro_balanca (codigo_empresa, estacao, tipo_leitor) "
                        "values (%1, '%2', 'L')")
             .arg(EmpresaAtual().toInt())
             .arg(kEstacao));
    Janela j(c);
    QStringList visto;
    j.baixa({QStringLiteral("CH-4")}, [&](TF_Recebimento_Titulo_Cheque &w) {
        auto dialogo =
            [&](const std::function<void(TF_Recebimento_Titulo_Cheque_Detalhe &, platform::db::Query &)> &passo) {
                j.roteiro.onModal([&, passo](QDialog &) {
                    passo(*F_Recebimento_Titulo_Cheque_Detalhe, *j.w.Q_Cheque_Pre);
                    j.w.Q_Cheque_Pre->cancel();
                    return ui::mrCancel;
                });
                j.roteiro.clear();
                ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
            };
        dialogo([&](TF_Recebimento_Titulo_Cheque_Detalhe &d, platform::db::Query &q) {
            visto << QStringLiteral("L aberto %1 botão %2")
                         .arg(!d.DBEdit_CodigoBarra->isReadOnly())
                         .arg(d.b_codigo_barra->isEnabled());
            d.DBEdit_CodigoBarra->setText(QStringLiteral("<23700011<0186543215>300009876547:"));
            ui::guarded([&] { d.DBEdit_CodigoBarraExit(d.DBEdit_CodigoBarra); });
            visto << q.fieldByName(QStringLiteral("CODIGO_BANCO")).asString() + QLatin1Char('|') +
                         q.fieldByName(QStringLiteral("NUMERO_CHEQUE")).asString() + QLatin1Char('|') +
                         q.fieldByName(QStringLiteral("CODIGO_BARRA")).asString();
            d.DBEdit_CodigoBarra->setText(QStringLiteral("23700011018654321530000987654"));
            ui::guarded([&] { d.DBEdit_CodigoBarraExit(d.DBEdit_CodigoBarra); });
            visto << j.roteiro.lastMessage();
            q.fieldByName(QStringLiteral("CODIGO_BARRA")).setValue(QStringLiteral("237000110186543215300009876547"));
            j.roteiro.clear();
            q.fieldByName(QStringLiteral("VENCIMENTO")).setValue(QDate::currentDate().addDays(-1));
            ui::guarded([&] { d.DBDate_VencimentoExit(d.DBDate_Vencimento); });
            visto << j.roteiro.lastMessage();
        });
        exec(QStringLiteral("delete from zorva_pcp.parametro_balanca where estacao = '%1'").arg(kEstacao));
        dialogo([&](TF_Recebimento_Titulo_Cheque_Detalhe &d, platform::db::Query &) {
            visto << QStringLiteral("sem linha aberto %1 botão %2 porta %3")
                         .arg(!d.DBEdit_CodigoBarra->isReadOnly())
                         .arg(d.b_codigo_barra->isEnabled())
                         .arg(d.ComPort1->connected());
        });
        exec(QStringLiteral("insert into zorva_pcp.parametro_balanca (codigo_empresa, estacao, tipo_leitor, "
                            "porta_leitor) values (%1, '%2', 'S', '/dev/zorva-sem-leitor')")
                 .arg(EmpresaAtual().toInt())
                 .arg(kEstacao));
        dialogo([&](TF_Recebimento_Titulo_Cheque_Detalhe &d, platform::db::Query &) {
            visto << j.roteiro.lastMessage();
            visto << QStringLiteral("sem porta aberto %1 botão %2")
                         .arg(!d.DBEdit_CodigoBarra->isReadOnly())
                         .arg(d.b_codigo_barra->isEnabled());
        });
        ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
    });
    EXPECT_EQ(visto.join(u'\n'),
              (QStringList{
                  QStringLiteral("L aberto 1 botão 0"),
                  QStringLiteral("237|654321|237000110186543215300009876547"),
                  QStringLiteral("Quantidade de caracteres inválida para o código de barras !"),
                  QStringLiteral("Data de vencimento não pode ser menor que a data atual!"),
                  QStringLiteral("sem linha aberto 0 botão 1 porta 0"),
                  QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\nVerifique as suas "
                                 "configurações no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"),
                  QStringLiteral("sem porta aberto 1 botão 0"),
              }
                   .join(u'\n')))
        << visto.join(u'\n').toStdString();
}

} // namespace
