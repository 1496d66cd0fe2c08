// Slip numbers of receivable titles: the check of a bank account's range of numbers with its two
// warnings, the warning window, and the number each title draws from the database (once, under
// the counter's lock, never past the range), with clerks drawing at once on many connections.
#include "Builders.h"
#include "NossoNumero.h"
#include "TestDatabase.h"
#include "U_MensagemNossoNumero.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QLabel>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <set>
#include <thread>

using namespace testing_support;
namespace nn = nosso_numero;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

struct AvisoGravado : nn::Aviso {
    QStringList mensagens;
    QVariant conta;
    void MostraMensagemNossoNumero(const QString &m, const QVariant &c) override
    {
        mensagens << m;
        conta = c;
    }
};

// A bank of its own (code 87x, the name for the message) with a collection account in a branch of
// that bank; both removed at the end.
struct BancoCobranca {
    const int codigo;
    ContaCorrente conta;
    BancoCobranca(int codigo, const char *tipo, const QString &nome = QStringLiteral("BANCO DE TESTE"))
        : codigo(codigo),
          conta(ContaCorrenteDados{codigo, QStringLiteral("12345"), QStringLiteral("6"), QStringLiteral("COBRANCA")})
    {
        exec(QStringLiteral("insert into zorva_fin.banco (codigo_banco, nome, tipo_numeracao_boleto, "
                            "sequencial_conta_corrente) values (%1, '%2', %3, %4)")
                 .arg(codigo)
                 .arg(nome, tipo ? QStringLiteral("'%1'").arg(QLatin1String(tipo)) : QStringLiteral("null"))
                 .arg(conta.sequencial()));
    }
    ~BancoCobranca() { exec(QStringLiteral("delete from zorva_fin.banco where codigo_banco = %1").arg(codigo)); }
    // The last number used (of the bank or of the account) and the account's range.
    void faixa(const char *ultimoBanco, const char *ultimoConta, const char *fim, const char *quantidade = "null",
               int flag = 0, const char *prefixo = "null")
    {
        exec(QStringLiteral("update zorva_fin.banco set numero_boleto = %1 where codigo_banco = %2;"
                            "update zorva_fin.conta_corrente set numero_boleto = %3, nosso_numero_ini = 1, "
                            "  nosso_numero_fim = %4, quantidade_resta_msg = %5, flag_mensagem = %6, "
                            "  prefixo_boleto = %7 where sequencial_conta_corrente = %8")
                 .arg(QLatin1String(ultimoBanco))
                 .arg(codigo)
                 .arg(QLatin1String(ultimoConta), QLatin1String(fim), QLatin1String(quantidade))
                 .arg(flag)
                 .arg(QLatin1String(prefixo))
                 .arg(conta.sequencial()));
    }
};

class SlipNumber : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The worked example: counter per account, account 12345-6 "COBRANCA", last number 998, end 999.
TEST_F(SlipNumber, TheRangeEndedMessageReadsAsTheWorkedExample)
{
    BancoCobranca b(871, "C", QStringLiteral("BANCO DO EXEMPLO"));
    b.faixa("null", "998", "999");
    AvisoGravado aviso;
    EXPECT_FALSE(nn::AcabouFaixaNN(BaseDados(), b.codigo, b.conta.sequencial(), aviso));
    ASSERT_EQ(aviso.mensagens.size(), 1);
    EXPECT_EQ(aviso.mensagens[0], QStringLiteral("A faixa de nosso-número da conta corrente 12345-6(COBRANCA) acabou!\r"
                                                 "Nosso-Número: \r Atual  -> 999\r Limite -> 999\r\r"
                                                 "Entre em contato com o Banco BANCO DO EXEMPLO, para obter uma nova "
                                                 "faixa."));
    EXPECT_EQ(aviso.conta.toLongLong(), b.conta.sequencial());
}

// The cases of the range: which message (none, ended, ending) and the answer.
TEST_F(SlipNumber, TheRangeCheckWarnsAndAnswersByTheNextNumber)
{
    struct Caso {
        const char *nome, *tipo, *ultimoBanco, *ultimoConta, *fim, *quantidade;
        int flag;
        const char *inicio; // the message's start, or nullptr for none
        bool acabou;
    } casos[] = {
        {"next is the last of the range", "C", "5000", "998", "999", "null", 0,
         "A faixa de nosso-número da conta corrente 12345-6(COBRANCA) acabou!\r", false},
        {"next lies past the range", "C", "5000", "999", "999", "null", 0, "A faixa de nosso-número da conta", true},
        {"ending, warning asked", "C", "5000", "990", "1000", "10", 1,
         "A faixa de nosso-número atual da conta corrente 12345-6(COBRANCA) está acabando!!\rNosso-Número: \r Atual  -> 991\r",
         false},
        {"ending, no warning asked", "C", "5000", "990", "1000", "10", 0, nullptr, false},
        {"one short of the warning", "C", "5000", "989", "1000", "10", 1, nullptr, false},
        {"empty quantity counts 0", "C", "5000", "990", "1000", "null", 1, nullptr, false},
        {"no end of range", "C", "5000", "999", "null", "10", 1, nullptr, false},
        {"empty counter type: the bank's counter, no account", nullptr, "999", "5", "999", "null", 0,
         "A faixa de nosso-número acabou!\rNosso-Número: \r Atual  -> 1000\r Limite -> 999\r", true},
        {"counter per bank", "B", "995", "1", "1000", "5", 1, "A faixa de nosso-número atual está acabando!!\r", false},
        {"an unknown counter type counts from 0", "X", "999", "999", "1", "null", 0,
         "A faixa de nosso-número da conta corrente 12345-6(COBRANCA) acabou!\rNosso-Número: \r Atual  -> 1\r", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        BancoCobranca b(872, c.tipo);
        b.faixa(c.ultimoBanco, c.ultimoConta, c.fim, c.quantidade, c.flag);
        AvisoGravado aviso;
        EXPECT_EQ(nn::AcabouFaixaNN(BaseDados(), b.codigo, b.conta.sequencial(), aviso), c.acabou);
        if (!c.inicio) {
            EXPECT_TRUE(aviso.mensagens.isEmpty()) << aviso.mensagens.value(0).toStdString();
        } else {
            ASSERT_EQ(aviso.mensagens.size(), 1);
            EXPECT_TRUE(aviso.mensagens[0].startsWith(QString::fromUtf8(c.inicio))) << aviso.mensagens[0].toStdString();
            EXPECT_TRUE(aviso.mensagens[0].endsWith(
                QLatin1String("\r\rEntre em contato com o Banco BANCO DE TESTE, para obter uma nova faixa.")));
        }
    }
}

// An account of another bank finds no row, and a failing statement (a bank code that is no
// number) is swallowed: no message, false, and the caller's transaction goes on.
TEST_F(SlipNumber, TheRangeCheckIsSilentWithoutARowAndNeverRaises)
{
    BancoCobranca b(873, "C"), outro(874, "C");
    b.faixa("null", "999", "999");
    AvisoGravado aviso;
    EXPECT_FALSE(nn::AcabouFaixaNN(BaseDados(), outro.codigo, b.conta.sequencial(), aviso));
    platform::db::Transaction t(BaseDados());
    EXPECT_FALSE(nn::AcabouFaixaNN(BaseDados(), QStringLiteral("não é banco"), b.conta.sequencial(), aviso));
    EXPECT_TRUE(
        nn::AcabouFaixaNN(BaseDados(), b.codigo, b.conta.sequencial(), aviso, nn::Programa::BoletosNotaFaturada));
    t.commit();
    EXPECT_EQ(aviso.mensagens.size(), 1);
}

// The warning window as the range check shows it: caption, the message on its lines, the fixed
// note naming the account option, the close button "Ok", the account; released afterwards.
TEST_F(SlipNumber, TheWarningWindowShowsTheMessageModally)
{
    BancoCobranca b(875, "C");
    b.faixa("null", "990", "1000", "10", 1);
    platform::ui::ScriptedUi roteiro;
    QString legenda, mensagem, nota, botao;
    QVariant conta;
    roteiro.onModal([&](QDialog &janela) {
        auto &f = dynamic_cast<TF_MensagemNossoNumero &>(janela);
        legenda = f.windowTitle();
        mensagem = f.lblMensagem->text();
        nota = f.lblObservacao->text();
        botao = f.B_Sair->text();
        conta = f.SeqNumeroConta;
        return 1;
    });
    AvisoMensagemNossoNumero aviso;
    EXPECT_FALSE(nn::AcabouFaixaNN(BaseDados(), b.codigo, b.conta.sequencial(), aviso));
    EXPECT_EQ(roteiro.modalWindows, QStringList{QStringLiteral("F_MensagemNossoNumero")});
    EXPECT_EQ(legenda, QStringLiteral("Limite da Faixa de Nosso Número atingido ..."));
    EXPECT_TRUE(
        mensagem.startsWith(QStringLiteral("A faixa de nosso-número atual da conta corrente "
                                           "12345-6(COBRANCA) está acabando!!\nNosso-Número: \n Atual  -> 991\n")));
    EXPECT_EQ(nota, QStringLiteral("Observação: Caso não deseje visualizar esta mensagem até que se atualize\n"
                                   "a Faixa de números válidos, acesse o cadastro de Contas Correntes\n"
                                   "e desmarque a opção de \"Exibir aviso de término da faixa\"."));
    EXPECT_EQ(botao, QStringLiteral("Ok"));
    EXPECT_EQ(conta.toLongLong(), b.conta.sequencial());
    EXPECT_EQ(F_MensagemNossoNumero, nullptr);
}

// A title draws the next number of its bank's counter once, with the account's prefix; a reprint
// keeps it; a title with a correspondent account draws from that account's bank; a counter per
// account counts on the account; the number past the range is refused and nothing is stored.
TEST_F(SlipNumber, ATitleDrawsItsNumberOnceFromItsCounterWithinTheRange)
{
    Empresa empresa;
    BancoCobranca porBanco(876, "B"), porConta(877, "C");
    porBanco.faixa("41", "null", "43", "null", 0, "'09'");
    porConta.faixa("7000", "10", "11");
    const auto titulo = [&](int banco, qint64 correspondente = 0) {
        TituloReceberDados d;
        d.numero = QStringLiteral("NN-%1").arg(banco);
        d.banco = banco;
        d.contaCorrespondente = correspondente;
        return std::make_unique<TituloReceber>(empresa, d);
    };
    auto a = titulo(876), b = titulo(876), c = titulo(877), d = titulo(877),
         e = titulo(876, porConta.conta.sequencial());
    EXPECT_EQ(nn::GeraNossoNumeroTitulo(BaseDados(), a->sequencial()), QStringLiteral("0942"));
    EXPECT_EQ(nn::GeraNossoNumeroTitulo(BaseDados(), a->sequencial()), QStringLiteral("0942")) << "a reprint";
    EXPECT_EQ(nn::GeraNossoNumeroTitulo(BaseDados(), c->sequencial()), QStringLiteral("11"));
    EXPECT_EQ(
        sql(QStringLiteral("select concat(b.numero_boleto, '/', c.numero_boleto) from zorva_fin.banco b, "
                           "zorva_fin.conta_corrente c where b.codigo_banco = 877 and c.sequencial_conta_corrente "
                           "= %1")
                .arg(porConta.conta.sequencial())),
        QStringLiteral("7000/11"));
    try {
        nn::GeraNossoNumeroTitulo(BaseDados(), e->sequencial());
        ADD_FAILURE() << "the correspondent account's range has ended";
    } catch (const platform::DatabaseError &erro) {
        EXPECT_TRUE(QString::fromStdString(erro.what())
                        .contains(QStringLiteral(
                            "A faixa de nosso-número da conta corrente 12345-6(COBRANCA) acabou (limite 11).")))
            << erro.what();
    }
    EXPECT_THROW(nn::GeraNossoNumeroTitulo(BaseDados(), d->sequencial()), platform::DatabaseError);
    EXPECT_EQ(nn::GeraNossoNumeroTitulo(BaseDados(), b->sequencial()), QStringLiteral("0943"));
    EXPECT_EQ(
        sql(QStringLiteral("select concat_ws('/', coalesce(numero_titulo_banco, '-'), "
                           "(select numero_boleto from zorva_fin.conta_corrente where sequencial_conta_corrente = "
                           "%2)) from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                .arg(d->sequencial())
                .arg(porConta.conta.sequencial())),
        QStringLiteral("-/11"))
        << "a refused number is not taken";
}

// Inside a caller's transaction the number joins it: rolled back with it, the number is given back.
TEST_F(SlipNumber, ANumberDrawnInACallersTransactionIsGivenBackWithItsRollback)
{
    Empresa empresa;
    BancoCobranca b(878, "B");
    b.faixa("100", "null", "null");
    TituloReceberDados d;
    d.banco = 878;
    TituloReceber t1(empresa, d), t2(empresa, d);
    {
        platform::db::Transaction t(BaseDados());
        EXPECT_EQ(nn::GeraNossoNumeroTitulo(BaseDados(), t1.sequencial()), QStringLiteral("101"));
        EXPECT_TRUE(BaseDados().inTransaction());
        t.rollback();
    }
    EXPECT_EQ(nn::GeraNossoNumeroTitulo(BaseDados(), t2.sequencial()), QStringLiteral("101"));
    EXPECT_FALSE(BaseDados().inTransaction());
}

// Eight clerks draw the numbers of fifty titles each of one account at once, each title in a
// transaction of its own: 400 distinct numbers, consecutive, no deadlock.
TEST_F(SlipNumber, ClerksDrawingAtOnceNeverShareANumber)
{
    Empresa empresa;
    BancoCobranca b(879, "C");
    b.faixa("null", "0", "100000");
    constexpr int caixas = 8, porCaixa = 50;
    std::vector<std::unique_ptr<TituloReceber>> titulos;
    for (int i = 0; i < caixas * porCaixa; ++i) {
        TituloReceberDados d;
        d.numero = QStringLiteral("C-%1").arg(i);
        d.banco = 879;
        titulos.push_back(std::make_unique<TituloReceber>(empresa, d));
    }
    std::vector<PGconn *> conexoes;
    std::vector<std::unique_ptr<platform::db::Database>> bases;
    for (int i = 0; i < caixas; ++i) {
        conexoes.push_back(TestDatabase::instance().openHostSession());
        bases.push_back(std::make_unique<platform::db::Database>(QStringLiteral("Caixa%1").arg(i)));
        bases.back()->attach(conexoes.back());
    }
    auto fecha = qScopeGuard([&] {
        bases.clear();
        for (PGconn *c : conexoes)
            PQfinish(c);
    });
    std::vector<QStringList> numeros(caixas);
    std::vector<std::string> erros(caixas);
    std::vector<std::thread> threads;
    for (int i = 0; i < caixas; ++i)
        threads.emplace_back([&, i] {
            try {
                for (int k = 0; k < porCaixa; ++k)
                    numeros[i] << nn::GeraNossoNumeroTitulo(*bases[i], titulos[i * porCaixa + k]->sequencial());
            } catch (const std::exception &e) {
                erros[i] = e.what();
            }
        });
    for (std::thread &t : threads)
        t.join();
    std::set<qint64> todos;
    for (int i = 0; i < caixas; ++i) {
        EXPECT_EQ(erros[i], std::string());
        for (const QString &n : numeros[i])
            todos.insert(n.toLongLong());
    }
    ASSERT_EQ(todos.size(), size_t(caixas * porCaixa));
    EXPECT_EQ(*todos.begin(), 1);
    EXPECT_EQ(*todos.rbegin(), caixas * porCaixa);
}

} // namespace
