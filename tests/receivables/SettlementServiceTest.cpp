// The settlement of receivable titles without a window: the work rows prepared from the open
// titles at a base date, the types a collection type forbids, a title settled on its own, many
// titles through one bank movement in one transaction, and two clerks at once (work rows apart,
// one title settled once, one document per account and species).
#include "Builders.h"
#include "LiquidacaoTitulos.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

using namespace testing_support;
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

// Rows a case writes as administrator and removes at its end.
struct Linhas {
    QString remove;
    Linhas(const QString &insere, const QString &remove_) : remove(remove_) { exec(insere); }
    ~Linhas() { exec(remove); }
    Linhas(const Linhas &) = delete;
    Linhas &operator=(const Linhas &) = delete;
};

// A company with its settlement parameters and accounts (codes 71001, 71002, 72001, 72002 of its
// own and 79999 of another company's), a bank account of its own with a history and species, a
// bank type moving that account and an in-cash type, and a client.
struct Cenario {
    Empresa empresa;
    Empresa outra;
    ClienteFinanceiro cliente;
    const QDate hoje = QDate::currentDate();
    Linhas contas{QStringLiteral(
                      "insert into zorva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao) "
                      "values (8710001, %1, 71001, 'Juros recebidos'), (8710002, %1, 71002, 'Multas recebidas'), "
                      "(8720001, %1, 72001, 'Descontos concedidos'), (8720002, %1, 72002, 'Abatimentos concedidos'), "
                      "(8799999, %2, 79999, 'Conta de outra empresa');"
                      "insert into zorva_fin.parametros (id_parametro, codigo_empresa, rec_acrescimo1, rec_acrescimo2, "
                      "  rec_desconto1, rec_desconto2) values (nextval('zorva_fin.sq_parametros'), %1, 8710001, "
                      "  8710002, 8720001, 8720002);"
                      "insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) "
                      "values (8701, 748, '0999', 'Agência de Teste');"
                      "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, "
                      "  sequencial_agencia, nome, ativa, codigo_empresa) values "
                      "  (8701, 748, '87010', 8701, 'Conta Movimento', 'S', %1), "
                      "  (8702, 748, '87020', 8701, 'Conta Encerrada', 'N', %1);"
                      "insert into zorva_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) "
                      "values ('CRT', 'Crédito de teste', 'C');"
                      "insert into zorva_fin.historico_bancario (codigo_historico_bancario, descricao, "
                      "  codigo_especie_movimento) values (871, 'Recebimento de teste', 'CRT')")
                      .arg(empresa.codigo())
                      .arg(outra.codigo()),
                  QStringLiteral("delete from zorva_fin.historico_bancario where codigo_historico_bancario = 871;"
                                 "delete from zorva_fin.especie_movimento where codigo_especie_movimento = 'CRT';"
                                 "delete from zorva_fin.conta_corrente where sequencial_conta_corrente in (8701, 8702);"
                                 "delete from zorva_fin.agencia where sequencial_agencia = 8701;"
                                 "delete from zorva_fin.parametros where codigo_empresa = %1;"
                                 "delete from zorva_fis.conta_contabil where codigo_conta_contabil in "
                                 "  (8710001, 8710002, 8720001, 8720002, 8799999)")
                      .arg(empresa.codigo())};
    TipoBaixa banco{{0, QStringLiteral("BANCO TESTE"), QStringLiteral("B"), 1, 8701, false, 871, false}};
    TipoBaixa vista{{0, QStringLiteral("A VISTA TESTE"), QStringLiteral("D")}};

    TituloReceberDados titulo(const char *numero, const char *valor, int venceEm) const
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.valor = QLatin1String(valor);
        d.cliente = cliente.codigo();
        d.emissao = hoje.addDays(-30);
        d.vencimento = hoje.addDays(venceEm);
        return d;
    }
    lt::Preparacao preparacao(int tipo, std::vector<platform::Id> titulos) const
    {
        lt::Preparacao p;
        p.tipoBaixa = tipo;
        p.dataBase = hoje;
        p.empresa = empresa.codigo();
        p.parametros = *lt::LeParametros(BaseDados(), empresa.codigo());
        p.titulos = std::move(titulos);
        return p;
    }
    lt::Movimento movimento() const
    {
        lt::Movimento m;
        m.numeroConta = QStringLiteral("87010");
        m.tipoBaixa = banco.codigo();
        m.empresaConta = empresa.codigo();
        m.data = hoje.addDays(-1);
        m.historico = 871;
        m.especie = QStringLiteral("CRT");
        m.documento = QStringLiteral("DIVERSOS");
        return m;
    }
};

QString linha(qint64 titulo, const char *colunas)
{
    return sql(QStringLiteral("select concat_ws('|', %1) from zorva_fin.work_recebimento_dados "
                              "where sequencial_titulo_receber = %2")
                   .arg(QLatin1String(colunas))
                   .arg(titulo));
}

class ReceivableSettlement : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Each work row from the title at the base date: fine and interest only once the title is overdue
// today (the package's figures for a later base date are not taken otherwise), into the
// surcharges their switches name (both with all four); the early-payment discount up to its date
// (a null date never), the rebate at any date; an account beside an amount only; a whole return's
// direct settlement all zero.
TEST_F(ReceivableSettlement, PreparesEachWorkRowByTheSwitches)
{
    Cenario c;
    struct Caso {
        const char *nome;
        int venceEm;                   // days from today
        int baseEm;                    // base date, days from today
        std::optional<int> descontoEm; // discount date, days from today
        bool m1, mo1, m2, mo2, d1, d2, a1, a2, zerados;
        const char *esperado; // bruto|liquido|acr1|acr2|desc1|desc2|conta_acr1|conta_acr2|conta_desc1|conta_desc2
    };
    // value 1000.00, fine 20.00, daily interest 1.50, discount 2 %, rebate 30.00
    const Caso casos[] = {
        {"overdue, all four surcharge switches", -10, 0, std::nullopt, true, true, true, true, false, false, false,
         false, false, "1000.00|1035.00|35.00|35.00|0.00|0.00|8710001|8710002||"},
        {"overdue, fine to 1 and interest to 2", -10, 0, std::nullopt, true, false, false, true, false, false, false,
         false, false, "1000.00|1035.00|20.00|15.00|0.00|0.00|8710001|8710002||"},
        {"not overdue today, later base date", 5, 10, std::nullopt, true, true, true, true, false, false, false, false,
         false, "1000.00|1027.50|0.00|0.00|0.00|0.00||||"},
        {"base date on the discount date", 5, 0, 0, false, false, false, false, true, true, false, false, false,
         "1000.00|1000.00|0.00|0.00|20.00|20.00|||8720001|8720002"},
        {"base date a day after the discount date", 5, 1, 0, false, false, false, false, true, false, false, false,
         false, "1000.00|1000.00|0.00|0.00|0.00|0.00||||"},
        {"no discount date", 5, 0, std::nullopt, false, false, false, false, true, true, false, false, false,
         "1000.00|1000.00|0.00|0.00|0.00|0.00||||"},
        {"rebate at any date, discount and rebate together", 5, 0, 3, false, false, false, false, true, false, true,
         true, false, "1000.00|1000.00|0.00|0.00|50.00|30.00|||8720001|8720002"},
        {"a whole return", -10, 0, 3, true, true, true, true, true, true, true, true, true,
         "0.00|0.00|0.00|0.00|0.00|0.00||||"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TituloReceberDados d = c.titulo("PREP-1", "1000.00", k.venceEm);
        d.multa = QStringLiteral("20.00");
        d.moraDiaria = QStringLiteral("1.50");
        d.desconto = QStringLiteral("2");
        d.abatimento = QStringLiteral("30.00");
        if (k.descontoEm)
            d.dataDesconto = c.hoje.addDays(*k.descontoEm);
        TituloReceber t(c.empresa, d);
        lt::Preparacao p = c.preparacao(c.vista.codigo(), {t.sequencial()});
        p.dataBase = c.hoje.addDays(k.baseEm);
        p.zerados = k.zerados;
        p.parametros.acrescimo1Multa = k.m1;
        p.parametros.acrescimo1Mora = k.mo1;
        p.parametros.acrescimo2Multa = k.m2;
        p.parametros.acrescimo2Mora = k.mo2;
        p.parametros.desconto1DescontoAte = k.d1;
        p.parametros.desconto2DescontoAte = k.d2;
        p.parametros.desconto1Abatimento = k.a1;
        p.parametros.desconto2Abatimento = k.a2;
        lt::IniciaLiquidacao(BaseDados(), c.vista.codigo(), {});
        const lt::Preparado r = lt::PreparaLinhas(BaseDados(), p);
        EXPECT_EQ(r.linhas, 1);
        EXPECT_EQ(linha(t.sequencial(), "valor_bruto, valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2, "
                                        "coalesce(conta_acrescimo1::text, ''), coalesce(conta_acrescimo2::text, ''), "
                                        "coalesce(conta_desconto1::text, ''), coalesce(conta_desconto2::text, '')"),
                  QLatin1String(k.esperado));
        EXPECT_EQ(linha(t.sequencial(), "sequencial_movimento_bancario, sequencial_cheque_pre, codigo_tipo_baixa, "
                                        "data::date"),
                  QStringLiteral("1|1|%1|%2").arg(c.vista.codigo()).arg(p.dataBase.toString(Qt::ISODate)));
    }
}

// The default accounts are looked up in the company's chart (or its head office's for a branch):
// a code of another company's chart leaves the account empty; and the total is the exact sum.
TEST_F(ReceivableSettlement, AccountsAreThoseOfTheCompanyAndTheTotalIsExact)
{
    Cenario c;
    TituloReceber a(c.empresa, c.titulo("T-1", "100.10", 3));
    TituloReceber b(c.empresa, c.titulo("T-2", "50.05", 3));
    EXPECT_EQ(lt::ContaContabil(BaseDados(), c.empresa.codigo(), 71001), std::optional<platform::Id>(8710001));
    EXPECT_EQ(lt::ContaContabil(BaseDados(), c.empresa.codigo(), 79999), std::nullopt);
    EXPECT_EQ(lt::ContaContabil(BaseDados(), c.empresa.codigo(), 0), std::nullopt);
    {
        Linhas filial(
            QStringLiteral("insert into zorva_fis.filial (codigo_empresa, codigo_empresa_filial) values (%1, %2)")
                .arg(c.empresa.codigo())
                .arg(c.outra.codigo()),
            QStringLiteral("delete from zorva_fis.filial where codigo_empresa_filial = %1").arg(c.outra.codigo()));
        EXPECT_EQ(lt::ContaContabil(BaseDados(), c.outra.codigo(), 71001), std::optional<platform::Id>(8710001));
    }
    lt::Preparacao p = c.preparacao(c.banco.codigo(), {a.sequencial(), b.sequencial()});
    p.parametros.desconto1Abatimento = true;
    p.parametros.contaDesconto1 = 79999;
    lt::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {});
    TituloReceberDados comAbatimento = c.titulo("T-3", "10.00", 3);
    comAbatimento.abatimento = QStringLiteral("1.00");
    TituloReceber t3(c.empresa, comAbatimento);
    p.titulos.push_back(t3.sequencial());
    const lt::Preparado r = lt::PreparaLinhas(BaseDados(), p);
    EXPECT_EQ(r.linhas, 3);
    EXPECT_EQ(r.totalLiquido, platform::Currency::fromText(u"160.15"));
    EXPECT_EQ(linha(t3.sequencial(), "desconto1, coalesce(conta_desconto1::text, '-')"), QStringLiteral("1.00|-"));
}

// The types a collection type does not allow: the marked titles that have it, every one named.
TEST_F(ReceivableSettlement, NamesEveryMarkedTitleWhoseCollectionTypeForbidsTheType)
{
    Cenario c;
    TituloReceberDados d1 = c.titulo("COB-1", "10.00", 1), d2 = c.titulo("COB-2", "10.00", 1),
                       d3 = c.titulo("COB-3", "10.00", 1);
    d1.especieCobranca = 3;
    d2.especieCobranca = 3;
    d3.especieCobranca = 1;
    TituloReceber a(c.empresa, d1), b(c.empresa, d2), t3(c.empresa, d3);
    Linhas proibe(
        QStringLiteral("insert into zorva_fin.tipo_baixa_especie_cobranca values (%1, 3)").arg(c.banco.codigo()),
        QStringLiteral("select 1"));
    EXPECT_EQ(lt::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {a.sequencial(), b.sequencial(), t3.sequencial()}),
              (QStringList{QStringLiteral("COB-1"), QStringLiteral("COB-2")}));
    EXPECT_EQ(lt::IniciaLiquidacao(BaseDados(), c.vista.codigo(), {a.sequencial()}), QStringList());
    EXPECT_EQ(lt::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {t3.sequencial()}), QStringList());
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva.clausula_in_dados where chave = 1 and numero = %1")
                      .arg(t3.sequencial())),
              QStringLiteral("1"));
}

// The types the settlement offers: for receivables, permitted to the user, of a known kind.
TEST_F(ReceivableSettlement, OffersOnlyTypesForReceivablesPermittedToTheUser)
{
    TipoBaixa pagar{{0, QStringLiteral("SO PAGAR"), QStringLiteral("B"), 0}};
    TipoBaixa restrito{{0, QStringLiteral("RESTRITO"), QStringLiteral("D")}};
    TipoBaixa meu{{0, QStringLiteral("DO FATURISTA"), QStringLiteral("F")}};
    TipoBaixa outro{{0, QStringLiteral("OUTRO TIPO"), QStringLiteral("X")}};
    exec(QStringLiteral("insert into zorva_fin.tipo_baixa_usuario values (%1, 'OUTRO_USUARIO'), (%2, 'FATURISTA')")
             .arg(restrito.codigo())
             .arg(meu.codigo()));
    EXPECT_FALSE(lt::LeTipoBaixa(BaseDados(), 0));
    EXPECT_FALSE(lt::LeTipoBaixa(BaseDados(), 99999));
    EXPECT_FALSE(lt::LeTipoBaixa(BaseDados(), pagar.codigo()));
    EXPECT_FALSE(lt::LeTipoBaixa(BaseDados(), restrito.codigo()));
    ASSERT_TRUE(lt::LeTipoBaixa(BaseDados(), meu.codigo()));
    EXPECT_EQ(lt::LeTipoBaixa(BaseDados(), meu.codigo())->tipo, QChar(u'F'));
    ASSERT_TRUE(lt::LeTipoBaixa(BaseDados(), outro.codigo()));
    EXPECT_FALSE(lt::TipoAceito(lt::LeTipoBaixa(BaseDados(), outro.codigo())->tipo));
    EXPECT_TRUE(lt::VariosTitulos(QChar(u'V')));
    EXPECT_FALSE(lt::VariosTitulos(QChar(u'N')));
}

// One title on its own: one RECEBIMENTO_FATURA row equal to its work row, the title settled on the
// base date; recording it again is refused.
TEST_F(ReceivableSettlement, ADirectSettlementRecordsTheWorkRowAndSettlesTheTitle)
{
    Cenario c;
    TituloReceber t(c.empresa, c.titulo("D-1", "250.00", 2));
    lt::IniciaLiquidacao(BaseDados(), c.vista.codigo(), {});
    lt::PreparaLinhas(BaseDados(), c.preparacao(c.vista.codigo(), {t.sequencial()}));
    exec(QStringLiteral("update zorva_fin.work_recebimento_dados set valor_liquido = 245.00, desconto1 = 5.00, "
                        "conta_desconto1 = 8720001, observacao = 'pago no caixa' where sequencial_titulo_receber = %1")
             .arg(t.sequencial()));
    {
        platform::db::Transaction tr(BaseDados());
        const auto r = lt::LiquidaDireta(BaseDados(), t.sequencial());
        ASSERT_TRUE(std::holds_alternative<lt::Direta>(r));
        EXPECT_GT(std::get<lt::Direta>(r).recebimento, 0);
        tr.commit();
    }
    EXPECT_EQ(
        sql(QStringLiteral("select concat_ws('|', count(*), max(valor), max(valor_liquido), max(desconto1), "
                           "max(conta_desconto1), max(codigo_tipo_baixa), max(data_recebimento::date), "
                           "max(observacao)) from zorva_fin.recebimento_fatura where sequencial_titulo_receber = %1")
                .arg(t.sequencial())),
        QStringLiteral("1|250.00|245.00|5.00|8720001|%1|%2|pago no caixa")
            .arg(c.vista.codigo())
            .arg(c.hoje.toString(Qt::ISODate)));
    EXPECT_EQ(sql(QStringLiteral("select concat_ws('|', valor_recebido, data_baixa::date, codigo_tipo_baixa, "
                                 "usuario_baixa) from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                      .arg(t.sequencial())),
              QStringLiteral("250.00|%1|%2|FATURISTA").arg(c.hoje.toString(Qt::ISODate)).arg(c.vista.codigo()));
    const auto again = lt::LiquidaDireta(BaseDados(), t.sequencial());
    ASSERT_TRUE(std::holds_alternative<lt::Recusa>(again));
    EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(again)),
              QStringLiteral("Título(s) já liquidado(s) por outro usuário: D-1.\nNada foi gravado."));
}

// Several titles through one bank movement: one movement of the exact total, one receipt per
// title dated on the movement's date, each with its own amounts; the titles settled; the company
// that of the title of the greatest key.
TEST_F(ReceivableSettlement, ABankSettlementRecordsOneMovementAndAReceiptPerTitle)
{
    Cenario c;
    TituloReceber a(c.empresa, c.titulo("B-1", "100.10", 4));
    TituloReceber b(c.empresa, c.titulo("B-2", "50.05", 4));
    TituloReceber t3(c.empresa, c.titulo("B-3", "20.00", 4));
    lt::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {a.sequencial(), b.sequencial(), t3.sequencial()});
    const lt::Preparado p = lt::PreparaLinhas(
        BaseDados(), c.preparacao(c.banco.codigo(), {a.sequencial(), b.sequencial(), t3.sequencial()}));
    EXPECT_EQ(p.totalLiquido, platform::Currency::fromText(u"170.15"));
    lt::Registrado r;
    {
        platform::db::Transaction tr(BaseDados());
        const auto v = lt::RegistraMovimento(BaseDados(), c.movimento());
        ASSERT_TRUE(std::holds_alternative<lt::Registrado>(v))
            << lt::TextoRecusa(std::get<lt::Recusa>(v)).toStdString();
        r = std::get<lt::Registrado>(v);
        tr.commit();
    }
    EXPECT_EQ(r.titulos, 3);
    EXPECT_EQ(r.total, platform::Currency::fromText(u"170.15"));
    const QString ontem = c.hoje.addDays(-1).toString(Qt::ISODate);
    EXPECT_EQ(
        sql(QStringLiteral("select concat_ws('|', sequencial_conta_corrente, data_movimento::date, codigo_historico, "
                           "codigo_especie_movimento, documento, origem, valor, codigo_empresa) "
                           "from zorva_fin.movimento_bancario where id_movimento_bancario = %1")
                .arg(r.movimento)),
        QStringLiteral("8701|%1|871|CRT|DIVERSOS|R|170.15|%2").arg(ontem).arg(c.empresa.codigo()));
    EXPECT_EQ(sql(QStringLiteral("select string_agg(concat_ws(':', valor, valor_liquido, data_recebimento::date), ' ' "
                                 "order by sequencial_titulo_receber) from zorva_fin.recebimento_titulo "
                                 "where id_movimento_bancario = %1")
                      .arg(r.movimento)),
              QStringLiteral("100.10:100.10:%1 50.05:50.05:%1 20.00:20.00:%1").arg(ontem));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where sequencial_titulo_receber in "
                                 "(%1, %2, %3) and data_baixa::date = '%4' and valor_recebido = valor")
                      .arg(a.sequencial())
                      .arg(b.sequencial())
                      .arg(t3.sequencial())
                      .arg(ontem)),
              QStringLiteral("3"));
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.v_titulo_receber_aberto where sequencial_titulo_receber "
                           "in (%1, %2, %3)")
                .arg(a.sequencial())
                .arg(b.sequencial())
                .arg(t3.sequencial())),
        QStringLiteral("0"));
}

// What stops a bank recording, with nothing written: missing data, an account that is not an
// active one of the type (or none at all), nothing prepared, a document used on the account and
// species when documents are unique, a gross amount above what the title still owes.
TEST_F(ReceivableSettlement, BankRecordingRefusals)
{
    Cenario c;
    TituloReceber t(c.empresa, c.titulo("R-1", "80.00", 4));
    Linhas usado(
        QStringLiteral("insert into zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, "
                       "documento, codigo_especie_movimento, origem) values (8709001, 8701, 'DOC-7 ', 'CRT', 'X')"),
        QStringLiteral("delete from zorva_fin.movimento_bancario where id_movimento_bancario = 8709001"));
    struct Caso {
        const char *nome;
        std::function<void(lt::Movimento &)> muda;
        bool prepara;
        const char *texto;
    };
    const Caso casos[] = {
        {"no history", [](lt::Movimento &m) { m.historico = 0; }, true, "Falta Dados !"},
        {"no species", [](lt::Movimento &m) { m.especie.clear(); }, true, "Falta Dados !"},
        {"no account", [](lt::Movimento &m) { m.numeroConta.clear(); }, true, "Falta Dados !"},
        {"inactive account", [](lt::Movimento &m) { m.numeroConta = QStringLiteral("87020"); }, true,
         "Número de Conta Corrente Inválido !"},
        {"account of another company", [&c](lt::Movimento &m) { m.empresaConta = c.outra.codigo(); }, true,
         "Número de Conta Corrente Inválido !"},
        {"nothing prepared", [](lt::Movimento &) {}, false,
         "Nenhum título preparado para a liquidação. Nada foi gravado."},
        {"document used, trimmed",
         [](lt::Movimento &m) {
             m.documentoUnico = true;
             m.documento = QStringLiteral(" DOC-7");
         },
         true, "ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        lt::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {});
        if (k.prepara)
            lt::PreparaLinhas(BaseDados(), c.preparacao(c.banco.codigo(), {t.sequencial()}));
        lt::Movimento m = c.movimento();
        k.muda(m);
        platform::db::Transaction tr(BaseDados());
        const auto v = lt::RegistraMovimento(BaseDados(), m);
        ASSERT_TRUE(std::holds_alternative<lt::Recusa>(v));
        EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(v)), QString::fromUtf8(k.texto));
    }
    // a gross amount the title no longer owes
    lt::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {});
    lt::PreparaLinhas(BaseDados(), c.preparacao(c.banco.codigo(), {t.sequencial()}));
    exec(QStringLiteral("update zorva_fin.titulo_receber set valor_recebido = 30 where sequencial_titulo_receber = %1")
             .arg(t.sequencial()));
    {
        platform::db::Transaction tr(BaseDados());
        const auto v = lt::RegistraMovimento(BaseDados(), c.movimento());
        ASSERT_TRUE(std::holds_alternative<lt::Recusa>(v));
        EXPECT_EQ(
            lt::TextoRecusa(std::get<lt::Recusa>(v)),
            QStringLiteral("O valor bruto é maior que o saldo em aberto do(s) título(s): R-1.\nNada foi gravado."));
    }
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.recebimento_titulo where sequencial_titulo_receber = %1")
                .arg(t.sequencial())),
        QStringLiteral("0"));
}

// A failure at any insert of the recording undoes the whole recording: no movement, no receipt,
// the titles open and the work rows as they were.
TEST_F(ReceivableSettlement, AFailureAtAnyInsertLeavesNothingRecorded)
{
    Cenario c;
    TituloReceber a(c.empresa, c.titulo("F-1", "10.00", 4));
    TituloReceber b(c.empresa, c.titulo("F-2", "20.00", 4));
    auto &db = BaseDados();
    auto desarma = qScopeGuard([&db] { db.beforeExecute = nullptr; });
    for (const char *alvo : {"INSERT INTO zorva_fin.movimento_bancario", "UPDATE zorva_fin.work_recebimento",
                             "INSERT INTO zorva_fin.recebimento_titulo", "UPDATE zorva_fin.titulo_receber"}) {
        SCOPED_TRACE(alvo);
        lt::IniciaLiquidacao(db, c.banco.codigo(), {});
        lt::PreparaLinhas(db, c.preparacao(c.banco.codigo(), {a.sequencial(), b.sequencial()}));
        db.beforeExecute = [alvo](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QLatin1String(alvo)))
                throw platform::DatabaseError(QStringLiteral("falha provocada"), QStringLiteral("XX000"));
        };
        try {
            platform::db::Transaction tr(db);
            lt::RegistraMovimento(db, c.movimento());
            tr.commit();
            ADD_FAILURE() << "recorded";
        } catch (const platform::DatabaseError &) {
        }
        db.beforeExecute = nullptr;
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.movimento_bancario where origem = 'R' and "
                                     "sequencial_conta_corrente = 8701")),
                  QStringLiteral("0"));
        EXPECT_EQ(
            sql(QStringLiteral("select count(*) from zorva_fin.recebimento_titulo where sequencial_titulo_receber "
                               "in (%1, %2)")
                    .arg(a.sequencial())
                    .arg(b.sequencial())),
            QStringLiteral("0"));
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.work_recebimento_dados where "
                                     "sequencial_movimento_bancario = 1 and sequencial_titulo_receber in (%1, %2)")
                          .arg(a.sequencial())
                          .arg(b.sequencial())),
                  QStringLiteral("2"));
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.v_titulo_receber_aberto where "
                                     "sequencial_titulo_receber in (%1, %2)")
                          .arg(a.sequencial())
                          .arg(b.sequencial())),
                  QStringLiteral("2"));
    }
}

// Two workstations of one login prepare at the same time: each sees and records only its own work
// rows, never the other's.
TEST_F(ReceivableSettlement, TwoConnectionsOfOneLoginKeepTheirWorkRowsApart)
{
    Cenario c;
    TituloReceber meu(c.empresa, c.titulo("W-1", "11.00", 4));
    TituloReceber dele(c.empresa, c.titulo("W-2", "22.00", 4));
    PGconn *conexao = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundaEstacao"));
    outro.attach(conexao);
    lt::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {});
    lt::PreparaLinhas(BaseDados(), c.preparacao(c.banco.codigo(), {meu.sequencial()}));
    lt::IniciaLiquidacao(outro, c.banco.codigo(), {});
    lt::Preparacao p = c.preparacao(c.banco.codigo(), {dele.sequencial()});
    lt::PreparaLinhas(outro, p);
    lt::Registrado r;
    {
        platform::db::Transaction tr(BaseDados());
        r = std::get<lt::Registrado>(lt::RegistraMovimento(BaseDados(), c.movimento()));
        tr.commit();
    }
    EXPECT_EQ(r.titulos, 1);
    EXPECT_EQ(r.total, platform::Currency::fromText(u"11.00"));
    EXPECT_EQ(
        sql(QStringLiteral("select string_agg(sequencial_titulo_receber::text, ',') from zorva_fin.recebimento_titulo "
                           "where id_movimento_bancario = %1")
                .arg(r.movimento)),
        QString::number(meu.sequencial()));
    // the other station's row is still prepared, and it records it alone
    lt::Registrado s;
    {
        platform::db::Transaction tr(outro);
        s = std::get<lt::Registrado>(lt::RegistraMovimento(outro, c.movimento()));
        tr.commit();
    }
    EXPECT_EQ(s.titulos, 1);
    EXPECT_EQ(s.total, platform::Currency::fromText(u"22.00"));
}

// Two clerks settle the same title through the bank at once: the second waits for the first's
// lock on the title, then finds it settled and records nothing; the title has one receipt.
TEST_F(ReceivableSettlement, TwoClerksSettlingOneTitleAtOnceOnlyOneWins)
{
    Cenario c;
    TituloReceber t(c.empresa, c.titulo("C-1", "300.00", 4));
    PGconn *conexao = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundoCaixa"));
    outro.attach(conexao);
    for (platform::db::Database *db : {&BaseDados(), &outro}) {
        lt::IniciaLiquidacao(*db, c.banco.codigo(), {});
        lt::PreparaLinhas(*db, c.preparacao(c.banco.codigo(), {t.sequencial()}));
    }
    std::optional<std::variant<lt::Registrado, lt::Recusa>> segundo;
    {
        platform::db::Transaction tr(BaseDados());
        ASSERT_TRUE(std::holds_alternative<lt::Registrado>(lt::RegistraMovimento(BaseDados(), c.movimento())));
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = lt::RegistraMovimento(outro, c.movimento());
            t2.commit();
        });
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
        tr.commit();
        clerk.join();
    }
    ASSERT_TRUE(segundo && std::holds_alternative<lt::Recusa>(*segundo));
    EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(*segundo)),
              QStringLiteral("Título(s) já liquidado(s) por outro usuário: C-1.\nNada foi gravado."));
    EXPECT_EQ(sql(QStringLiteral("select count(*) || '|' || (select valor_recebido from zorva_fin.titulo_receber "
                                 "where sequencial_titulo_receber = %1) from zorva_fin.recebimento_titulo "
                                 "where sequencial_titulo_receber = %1")
                      .arg(t.sequencial())),
              QStringLiteral("1|300.00"));
}

// Two clerks recording one document on one account and species at once, documents unique: the
// second waits for the first's lock on the account and is refused.
TEST_F(ReceivableSettlement, TwoClerksCannotRecordOneDocumentOnOneAccount)
{
    Cenario c;
    TituloReceber a(c.empresa, c.titulo("U-1", "10.00", 4));
    TituloReceber b(c.empresa, c.titulo("U-2", "10.00", 4));
    PGconn *conexao = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("TerceiroCaixa"));
    outro.attach(conexao);
    lt::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {});
    lt::PreparaLinhas(BaseDados(), c.preparacao(c.banco.codigo(), {a.sequencial()}));
    lt::IniciaLiquidacao(outro, c.banco.codigo(), {});
    lt::PreparaLinhas(outro, c.preparacao(c.banco.codigo(), {b.sequencial()}));
    lt::Movimento m = c.movimento();
    m.documentoUnico = true;
    m.documento = QStringLiteral("000777");
    std::optional<std::variant<lt::Registrado, lt::Recusa>> segundo;
    {
        platform::db::Transaction tr(BaseDados());
        ASSERT_TRUE(std::holds_alternative<lt::Registrado>(lt::RegistraMovimento(BaseDados(), m)));
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = lt::RegistraMovimento(outro, m);
            t2.commit();
        });
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
        tr.commit();
        clerk.join();
    }
    ASSERT_TRUE(segundo && std::holds_alternative<lt::Recusa>(*segundo));
    EXPECT_EQ(lt::TextoRecusa(std::get<lt::Recusa>(*segundo)),
              QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.movimento_bancario where documento = '000777'")),
              QStringLiteral("1"));
}

} // namespace
