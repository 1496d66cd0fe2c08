// "Liquidação de Títulos" with its bank window and item detail, in-process under the scripted
// seam: the criteria of the open list against the exact titles, the base date recomputing the
// values, the type choice and the refusals of "Baixar", a direct settlement confirmed or left,
// gross and net entry, a bank settlement of marked titles, typed quotes as plain text, and the
// return mode of the returns wizard inside the wizard's own transaction.
#include "Builders.h"
#include "ContasReceber.h"
#include "LiquidacaoTitulos.h"
#include "TestDatabase.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Params.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

QT_BEGIN_NAMESPACE
// Texts read as texts in a failure.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace testing_support;
namespace ui = platform::ui;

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

class ReceivableSettlementWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A company (its own local) with its parameters and accounts, a bank account with its history, a
// bank type and an in-cash type, a client with three open titles and an agent.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente;
    ClienteFinanceiro outro{{QStringLiteral("Outro Cliente Ltda"), QStringLiteral("OUTRO"),
                             QStringLiteral("12.345.678/0001-95"), QString()}};
    const QDate hoje = QDate::currentDate();
    Linhas base{
        QStringLiteral("insert into zorva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao) "
                       "values (8810001, %1, 81001, 'Multas recebidas'), (8810002, %1, 81002, 'Juros recebidos'), "
                       "(8820001, %1, 82001, 'Descontos concedidos');"
                       "insert into zorva_fin.parametros (id_parametro, codigo_empresa, rec_acrescimo1, "
                       "  rec_acrescimo2, rec_desconto1, rec_acrescimo1_multa, rec_acrescimo2_mora, "
                       "  rec_acrescimo1_permite_conta, rec_acrescimo2_permite_conta, rec_desconto1_permite_conta, "
                       "  rec_acrescimo1_permite_valor, rec_acrescimo2_permite_valor, rec_desconto1_permite_valor, "
                       "  rec_desconto2_permite_valor) "
                       "values (nextval('zorva_fin.sq_parametros'), %1, 8810001, 8810002, 8820001, 1, 1, 1, 1, "
                       "  1, 1, 1, 1, 1);"
                       "insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) "
                       "values (8801, 748, '0888', 'Agência da Janela');"
                       "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, "
                       "  sequencial_agencia, nome, ativa, codigo_empresa) values (8801, 748, '88019', 8801, "
                       "  'Conta da Janela', 'S', %1);"
                       "insert into zorva_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) "
                       "values ('CRJ', 'Crédito da janela', 'C');"
                       "insert into zorva_fin.historico_bancario (codigo_historico_bancario, descricao, "
                       "  codigo_especie_movimento) values (881, 'Recebimento da janela', 'CRJ');"
                       "insert into zorva_fin.representante (codigo_representante, razao_social) "
                       "values (8801, 'Agente da Janela')")
            .arg(empresa.codigo()),
        QStringLiteral(
            "delete from zorva_fin.representante where codigo_representante = 8801;"
            "delete from zorva_fin.historico_bancario where codigo_historico_bancario = 881;"
            "delete from zorva_fin.especie_movimento where codigo_especie_movimento = 'CRJ';"
            "delete from zorva_fin.conta_corrente where sequencial_conta_corrente = 8801;"
            "delete from zorva_fin.agencia where sequencial_agencia = 8801;"
            "delete from zorva_fin.parametros where codigo_empresa = %1;"
            "delete from zorva_fis.conta_contabil where codigo_conta_contabil in (8810001, 8810002, 8820001)")
            .arg(empresa.codigo())};
    TipoBaixa banco{{0, QStringLiteral("BANCO DA JANELA"), QStringLiteral("B"), 1, 8801, false, 881, false}};
    TipoBaixa vista{{0, QStringLiteral("A VISTA DA JANELA"), QStringLiteral("D")}};
    TituloReceber t1{empresa, titulo("J-1", "100.10", 5, cliente.codigo(), 8801)};
    TituloReceber t2{empresa, titulo("J-2", "50.05", 40, cliente.codigo(), 0)};
    TituloReceber t3{empresa, titulo("J-3", "20.00", 6, outro.codigo(), 8801)};

    TituloReceberDados titulo(const char *numero, const char *valor, int venceEm, qint64 cli, qint64 agente) const
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.valor = QLatin1String(valor);
        d.cliente = cli;
        d.agente = agente;
        d.emissao = hoje.addDays(-20);
        d.vencimento = hoje.addDays(venceEm);
        d.numeroBanco = QStringLiteral("NB-") + QLatin1String(numero);
        return d;
    }
};

// The window shown (FormShow run) on the scenario's company.
struct Janela {
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Recebimento_Titulo> w_;
    TF_Recebimento_Titulo &w;
    explicit Janela(const Cenario &c) : w_(ui::make<TF_Recebimento_Titulo>()), w(*w_)
    {
        F_Recebimento_Titulo = &w;
        w.show();
        w.DBLookupComboBox1->setKeyValue(c.empresa.codigo());
        w.DBLookupComboBox3->setKeyValue(c.empresa.codigo());
    }
    ~Janela() { F_Recebimento_Titulo = nullptr; }
    void criterio(int c)
    {
        w.ComboBox1->setCurrentIndex(c);
        w.ComboBox1Change(w.ComboBox1);
    }
    QStringList numeros()
    {
        QStringList l;
        if (!w.Q_Titulo_Aberto->active())
            return l;
        for (platform::db::RecordWalk r(*w.Q_Titulo_Aberto); r.next();)
            l << w.Q_Titulo_Aberto->fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
        return l;
    }
    void tipo(int codigo)
    {
        w.Edit3->setText(QString::number(codigo));
        ui::guarded([this] { w.Edit3Exit(w.Edit3); });
    }
    // Marks the rows of these numbers (the grid in multi-select mode).
    void marca(const QStringList &alvo)
    {
        QList<int> linhas;
        for (platform::db::RecordWalk r(*w.Q_Titulo_Aberto); r.next();)
            if (alvo.contains(w.Q_Titulo_Aberto->fieldByName(QStringLiteral("NUMERO_TITULO")).asString()))
                linhas << w.Q_Titulo_Aberto->recNo() - 1;
        for (int i : linhas)
            w.DBGrid3->selectRow(i);
    }
};

// Every criterion lists exactly its titles: by key (typed twice, shown once), title number, slip
// number (a settled title's slip number is found, the list keeps only open titles), client and
// agent in every month or one, a due-date period; inverted dates refused.
TEST_F(ReceivableSettlementWindow, EachCriterionListsItsExactTitles)
{
    Cenario c;
    TituloReceberDados liquidado = c.titulo("J-4", "10.00", -5, c.cliente.codigo(), 0);
    liquidado.baixa = c.hoje.addDays(-1);
    TituloReceber t4(c.empresa, liquidado);
    Janela j(c);
    const QString mesDeT2 = QString::number(c.hoje.addDays(40).month());
    struct Caso {
        const char *nome;
        int criterio;
        std::function<void(Janela &)> passo;
        QStringList esperado;
        QString mensagem;
    };
    const Caso casos[] = {
        {"key typed twice",
         TF_Recebimento_Titulo::Chave,
         [&](Janela &k) {
             for (int i = 0; i < 2; ++i) {
                 k.w.Edit1->setText(QString::number(c.t1.sequencial()));
                 ui::guarded([&] { k.w.Edit1Exit(k.w.Edit1); });
             }
         },
         {QStringLiteral("J-1")},
         QString()},
        {"a settled key",
         TF_Recebimento_Titulo::Chave,
         [&](Janela &k) {
             k.w.Edit1->setText(QString::number(t4.sequencial()));
             ui::guarded([&] { k.w.Edit1Exit(k.w.Edit1); });
         },
         {},
         QStringLiteral("Título receber inexistente nesta empresa ou já liquidado !")},
        {"title number",
         TF_Recebimento_Titulo::NumeroTitulo,
         [&](Janela &k) {
             k.w.Edit4->setText(QStringLiteral(" J-2 "));
             ui::guarded([&] { k.w.Edit4Exit(k.w.Edit4); });
         },
         {QStringLiteral("J-2")},
         QString()},
        {"quotes in the title number",
         TF_Recebimento_Titulo::NumeroTitulo,
         [&](Janela &k) {
             k.w.Edit4->setText(QStringLiteral("J-1' OR '1'='1'; --"));
             ui::guarded([&] { k.w.Edit4Exit(k.w.Edit4); });
         },
         {},
         QStringLiteral("Título receber inexistente nesta empresa ou já liquidado!")},
        {"a settled title's slip number",
         TF_Recebimento_Titulo::CodigoBarras,
         [&](Janela &k) {
             k.w.Edit4->setText(QStringLiteral("NB-J-4"));
             ui::guarded([&] { k.w.Edit4Exit(k.w.Edit4); });
         },
         {},
         QString()},
        {"unknown slip number",
         TF_Recebimento_Titulo::CodigoBarras,
         [&](Janela &k) {
             k.w.Edit4->setText(QStringLiteral("NB-X"));
             ui::guarded([&] { k.w.Edit4Exit(k.w.Edit4); });
         },
         {},
         QStringLiteral("Título receber inexistente nesta empresa!")},
        {"client, every month",
         TF_Recebimento_Titulo::Cliente,
         [&](Janela &k) {
             k.w.Edit2->setText(QString::number(c.cliente.codigo()));
             k.w.Edit_Mes->setText(QStringLiteral("0"));
             k.w.b_executaClick(nullptr);
         },
         {QStringLiteral("J-1"), QStringLiteral("J-2")},
         QString()},
        {"client, one month",
         TF_Recebimento_Titulo::Cliente,
         [&](Janela &k) {
             k.w.Edit2->setText(QString::number(c.cliente.codigo()));
             k.w.Edit_Mes->setText(mesDeT2);
             k.w.b_executaClick(nullptr);
         },
         {QStringLiteral("J-2")},
         QString()},
        {"agent",
         TF_Recebimento_Titulo::Representante,
         [&](Janela &k) {
             k.w.Edit2->setText(QStringLiteral("8801"));
             k.w.Edit_Mes->setText(QStringLiteral("0"));
             k.w.b_executaClick(nullptr);
         },
         {QStringLiteral("J-1"), QStringLiteral("J-3")},
         QString()},
        {"period",
         TF_Recebimento_Titulo::Periodo,
         [&](Janela &k) {
             k.w.DateEdit1->setDate(c.hoje);
             k.w.DateEdit2->setDate(c.hoje.addDays(10));
             k.w.b_executaClick(nullptr);
         },
         {QStringLiteral("J-1"), QStringLiteral("J-3")},
         QString()},
        {"inverted period",
         TF_Recebimento_Titulo::Periodo,
         [&](Janela &k) {
             k.w.DateEdit1->setDate(c.hoje.addDays(10));
             k.w.DateEdit2->setDate(c.hoje);
             k.w.b_executaClick(nullptr);
         },
         {},
         QStringLiteral("Data Inicial não pode ser maior que Data Final !")},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        j.roteiro.clear();
        j.criterio(k.criterio);
        k.passo(j);
        EXPECT_EQ(j.numeros(), k.esperado);
        EXPECT_EQ(j.roteiro.lastMessage(), k.mensagem);
    }
    // the inverted period leaves the initial date empty and the list closed
    EXPECT_TRUE(j.w.DateEdit1->date().isNull());
    EXPECT_FALSE(j.w.Q_Titulo_Aberto->active());
}

// A changed base date recomputes the fine, the interest and the updated value of the list.
TEST_F(ReceivableSettlementWindow, ABaseDateChangeRecomputesTheValues)
{
    Cenario c;
    TituloReceberDados d = c.titulo("J-9", "1000.00", -2, c.cliente.codigo(), 0);
    d.multa = QStringLiteral("20.00");
    d.moraDiaria = QStringLiteral("1.00");
    TituloReceber t(c.empresa, d);
    Janela j(c);
    j.criterio(TF_Recebimento_Titulo::Chave);
    j.w.Edit1->setText(QString::number(t.sequencial()));
    j.w.Edit1Exit(j.w.Edit1);
    auto atualizado = [&] { return j.w.Q_Titulo_Aberto->fieldByName(QStringLiteral("VALOR_ATUALIZADO")).asString(); };
    EXPECT_EQ(atualizado(), QStringLiteral("1022"));
    j.w.DataBaseEnter(nullptr);
    j.w.DataBase->setDate(c.hoje.addDays(8));
    j.w.DataBaseExit(nullptr);
    EXPECT_EQ(atualizado(), QStringLiteral("1030"));
    EXPECT_EQ(j.w.Q_Titulo_Aberto->fieldByName(QStringLiteral("VALOR_MORA")).asString(), QStringLiteral("10"));
}

// The type and what "Baixar" refuses, each with its message (or none).
TEST_F(ReceivableSettlementWindow, TheTypeAndTheRefusalsOfBaixar)
{
    Cenario c;
    TipoBaixa pagar{{0, QStringLiteral("SO PAGAR"), QStringLiteral("B"), 0}};
    TipoBaixa restrito{{0, QStringLiteral("RESTRITO"), QStringLiteral("B")}};
    TipoBaixa estranho{{0, QStringLiteral("ESTRANHO"), QStringLiteral("X")}};
    TipoBaixa proibido{{0, QStringLiteral("PROIBIDO"), QStringLiteral("B"), 1, 8801, false, 881, false}};
    exec(QStringLiteral(
             "insert into zorva_fin.tipo_baixa_usuario values (%1, 'NINGUEM');"
             "insert into zorva_fin.tipo_baixa_especie_cobranca values (%2, 3);"
             "update zorva_fin.titulo_receber set id_especie_cobranca = 3 where sequencial_titulo_receber in (%3, %4)")
             .arg(restrito.codigo())
             .arg(proibido.codigo())
             .arg(c.t1.sequencial())
             .arg(c.t3.sequencial()));
    Janela j(c);
    j.criterio(TF_Recebimento_Titulo::Periodo);
    j.w.DateEdit1->setDate(c.hoje);
    j.w.DateEdit2->setDate(c.hoje.addDays(60));
    j.w.b_executaClick(nullptr);
    ASSERT_EQ(j.numeros().size(), 3);
    struct Caso {
        const char *nome;
        int tipo;
        bool baixarLigado;
        QString mensagem;
    };
    const Caso casos[] = {
        {"unknown", 99999, false, QString()},
        {"not for receivables", pagar.codigo(), false, QString()},
        {"not permitted", restrito.codigo(), false, QString()},
        {"a kind not settled here", estranho.codigo(), false,
         QStringLiteral("Tipo de baixa inválida !\rSó serão permitidas os tipos de baixa 'Cheque Pré-Datado', 'Banco', "
                        "'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'.")},
        {"bank", c.banco.codigo(), true, QString()},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        j.roteiro.clear();
        j.tipo(k.tipo);
        EXPECT_EQ(j.w.b_baixar->isEnabled(), k.baixarLigado);
        EXPECT_EQ(j.roteiro.lastMessage(), k.mensagem);
    }
    EXPECT_TRUE(j.w.DBGrid3->multiSelect());
    // code 0
    j.roteiro.clear();
    j.w.Edit3->setText(QStringLiteral("0"));
    ui::guarded([&] { j.w.b_baixarClick(nullptr); });
    EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Tipo de baixa inválida !"));
    // a collection type that does not allow the type: every marked such title is named
    j.tipo(proibido.codigo());
    j.marca({QStringLiteral("J-1"), QStringLiteral("J-2"), QStringLiteral("J-3")});
    j.roteiro.clear();
    ui::guarded([&] { j.w.b_baixarClick(nullptr); });
    EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("O tipo de baixa selecionado não é permitido para a espécie de "
                                                      "cobrança do(s) título(s): J-1, J-3!"));
    EXPECT_TRUE(j.roteiro.modalWindows.isEmpty());
    // no financial parameters
    exec(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1").arg(c.empresa.codigo()));
    j.tipo(c.banco.codigo());
    j.roteiro.clear();
    ui::guarded([&] { j.w.b_baixarClick(nullptr); });
    EXPECT_EQ(j.roteiro.lastMessage(),
              QStringLiteral("Atenção! É preciso configurar a tabela de parâmetros financeiros!"));
    EXPECT_TRUE(j.roteiro.modalWindows.isEmpty());
}

// The item detail's amounts: gross entry gives the net, net entry the gross, exactly; an amount
// above 0 without its account is refused, 0 needs none; "Grava" records the title on its own
// with what the detail shows, "Sair" records nothing and leaves no work row.
TEST_F(ReceivableSettlementWindow, ADirectSettlementRecordsWhatTheDetailConfirms)
{
    Cenario c;
    TituloReceber t(c.empresa, c.titulo("J-10", "1000.00", 3, c.cliente.codigo(), 0));
    Janela j(c);
    j.criterio(TF_Recebimento_Titulo::Chave);
    j.w.Edit1->setText(QString::number(t.sequencial()));
    j.w.Edit1Exit(j.w.Edit1);
    j.tipo(c.vista.codigo());
    ASSERT_TRUE(j.w.b_baixar->isEnabled());
    EXPECT_FALSE(j.w.DBGrid3->multiSelect());

    // Left without saving.
    j.roteiro.onModal([](QDialog &) { return ui::mrCancel; });
    ui::guarded([&] { j.w.b_baixarClick(nullptr); });
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.recebimento_fatura where sequencial_titulo_receber = %1")
                .arg(t.sequencial())),
        QStringLiteral("0"));
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.work_recebimento_dados where sequencial_titulo_receber = %1")
                .arg(t.sequencial())),
        QStringLiteral("0"));

    QString liquidoBruto, brutoLiquido, faltaConta;
    j.roteiro.clear();
    j.roteiro.onModal([&](QDialog &) {
        TF_Recebimento_Titulo_Banco_Detalhe &d = *F_Recebimento_Titulo_Banco_Detalhe;
        platform::db::Query &q = *j.w.Q_Recebimento_Titulo;
        auto poe = [&q](const char *campo, const char *v) {
            if (q.state() == platform::db::DatasetState::Browse)
                q.edit();
            q.fieldByName(QLatin1String(campo)).setAsCurrency(platform::Currency::fromText(QString::fromLatin1(v)));
        };
        poe("VALOR_BRUTO", "1000");
        poe("ACRESCIMO1", "10");
        poe("ACRESCIMO2", "5");
        poe("DESCONTO1", "20");
        poe("DESCONTO2", "0");
        d.Atualiza_Valor();
        liquidoBruto = q.fieldByName(QStringLiteral("VALOR_LIQUIDO")).asString();
        d.Radio_Liquido->setChecked(true);
        poe("VALOR_BRUTO", "0");
        d.Atualiza_Valor();
        brutoLiquido = q.fieldByName(QStringLiteral("VALOR_BRUTO")).asString();
        // an account missing beside 0,01
        q.fieldByName(QStringLiteral("CONTA_CA1")).clear();
        poe("ACRESCIMO1", "0.01");
        ui::guarded([&] { d.B_GravaClick(nullptr); });
        faltaConta = j.roteiro.lastMessage();
        poe("ACRESCIMO1", "10");
        q.fieldByName(QStringLiteral("CONTA_CA1")).setValue(81001);
        q.fieldByName(QStringLiteral("CONTA_CA2")).setValue(81002);
        q.fieldByName(QStringLiteral("CONTA_CD1")).setValue(82001);
        q.fieldByName(QStringLiteral("OBSERVACAO")).setValue(QStringLiteral("acerto no caixa"));
        ui::guarded([&] { d.B_GravaClick(nullptr); });
        return ui::mrOk;
    });
    ui::guarded([&] { j.w.b_baixarClick(nullptr); });
    EXPECT_EQ(liquidoBruto, QStringLiteral("995"));
    EXPECT_EQ(brutoLiquido, QStringLiteral("1000"));
    EXPECT_EQ(faltaConta, QStringLiteral("Falta Conta Acréscimo 1 !"));
    EXPECT_EQ(
        sql(QStringLiteral("select concat_ws('|', valor, valor_liquido, acrescimo1, acrescimo2, desconto1, "
                           "conta_acrescimo1, conta_acrescimo2, conta_desconto1, coalesce(conta_desconto2::text, '-'), "
                           "observacao) from zorva_fin.recebimento_fatura where sequencial_titulo_receber = %1")
                .arg(t.sequencial())),
        QStringLiteral("1000.00|995.00|10.00|5.00|20.00|8810001|8810002|8820001|-|acerto no caixa"));
    // the list shows the title no more
    EXPECT_EQ(j.numeros(), QStringList());
}

// A save of the item detail that the database refuses keeps the row in edit and records nothing.
TEST_F(ReceivableSettlementWindow, ARefusedDetailSaveRecordsNothing)
{
    Cenario c;
    Janela j(c);
    j.criterio(TF_Recebimento_Titulo::Chave);
    j.w.Edit1->setText(QString::number(c.t1.sequencial()));
    j.w.Edit1Exit(j.w.Edit1);
    j.tipo(c.vista.codigo());
    auto &db = BaseDados();
    auto desarma = qScopeGuard([&db] { db.beforeExecute = nullptr; });
    int tag = -1;
    j.roteiro.onModal([&](QDialog &) {
        platform::db::Query &q = *j.w.Q_Recebimento_Titulo;
        q.edit();
        q.fieldByName(QStringLiteral("OBSERVACAO")).setValue(QStringLiteral("não grava"));
        db.beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QLatin1String("UPDATE zorva_fin.work_recebimento")))
                throw platform::DatabaseError(QStringLiteral("falha provocada"), QStringLiteral("XX000"));
        };
        ui::guarded([&] { F_Recebimento_Titulo_Banco_Detalhe->B_GravaClick(nullptr); });
        db.beforeExecute = nullptr;
        tag = F_Recebimento_Titulo_Banco_Detalhe->Tag;
        return ui::mrCancel;
    });
    ui::guarded([&] { j.w.b_baixarClick(nullptr); });
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.recebimento_fatura where sequencial_titulo_receber = %1")
                .arg(c.t1.sequencial())),
        QStringLiteral("0"));
    EXPECT_EQ(j.numeros(), QStringList{QStringLiteral("J-1")});
}

// Three marked titles through the bank: the bank window proposes "DIVERSOS" and the exact total,
// its "OK" records one movement with a receipt per title, and the list shows them no more.
TEST_F(ReceivableSettlementWindow, ABankSettlementOfMarkedTitles)
{
    Cenario c;
    Janela j(c);
    j.criterio(TF_Recebimento_Titulo::Periodo);
    j.w.DateEdit1->setDate(c.hoje);
    j.w.DateEdit2->setDate(c.hoje.addDays(60));
    j.w.b_executaClick(nullptr);
    j.tipo(c.banco.codigo());
    j.marca({QStringLiteral("J-1"), QStringLiteral("J-2"), QStringLiteral("J-3")});
    QString total, documento, conta, linhas, semConta;
    j.roteiro.onModal([&](QDialog &) {
        TF_Recebimento_Titulo_Banco &b = *F_Recebimento_Titulo_Banco;
        total = b.Label9->text();
        documento = b.Edit7->text();
        conta = b.Edit3->text() + QLatin1Char('|') + b.Label12->text() + QLatin1Char('|') + b.Edit5->text() +
                QLatin1Char('|') + b.Label13->text() + QLatin1Char('|') + b.Edit6->text();
        linhas = QString::number(b.DBGrid1->dataset()->recordCount());
        b.DateEdit1->setDate(c.hoje.addDays(-1));
        ui::guarded([&] { b.B_OKClick(nullptr); });
        return ui::mrOk;
    });
    ui::guarded([&] { j.w.b_baixarClick(nullptr); });
    EXPECT_EQ(total, QStringLiteral("170,15"));
    EXPECT_EQ(documento, QStringLiteral("DIVERSOS"));
    EXPECT_EQ(conta, QStringLiteral("88019|Conta da Janela|881|Recebimento da janela|CRJ"));
    EXPECT_EQ(linhas, QStringLiteral("3"));
    EXPECT_EQ(sql(QStringLiteral(
                  "select concat_ws('|', m.valor, m.documento, m.data_movimento::date, count(r.*)) "
                  "from zorva_fin.movimento_bancario m join zorva_fin.recebimento_titulo r "
                  "on r.id_movimento_bancario = m.id_movimento_bancario where m.sequencial_conta_corrente = 8801 "
                  "group by m.id_movimento_bancario")),
              QStringLiteral("170.15|DIVERSOS|%1|3").arg(c.hoje.addDays(-1).toString(Qt::ISODate)));
    EXPECT_EQ(j.numeros(), QStringList());
}

// A type without a default account: the account starts empty and "OK" is refused.
TEST_F(ReceivableSettlementWindow, ATypeWithoutAccountCannotRecord)
{
    Cenario c;
    TipoBaixa semConta{{0, QStringLiteral("SEM CONTA"), QStringLiteral("B"), 1, 0, true, 881, false}};
    Janela j(c);
    j.criterio(TF_Recebimento_Titulo::Chave);
    j.w.Edit1->setText(QString::number(c.t1.sequencial()));
    j.w.Edit1Exit(j.w.Edit1);
    j.tipo(semConta.codigo());
    QString documento, mensagem;
    j.roteiro.onModal([&](QDialog &) {
        TF_Recebimento_Titulo_Banco &b = *F_Recebimento_Titulo_Banco;
        documento = b.Edit7->text();
        EXPECT_TRUE(b.Edit3->text().isEmpty());
        ui::guarded([&] { b.B_OKClick(nullptr); });
        mensagem = j.roteiro.lastMessage();
        return ui::mrCancel;
    });
    ui::guarded([&] { j.w.b_baixarClick(nullptr); });
    EXPECT_EQ(documento, QStringLiteral("J-1"));
    EXPECT_EQ(mensagem, QStringLiteral("Número de Conta Corrente Inválido !"));
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.recebimento_titulo where sequencial_titulo_receber = %1")
                .arg(c.t1.sequencial())),
        QStringLiteral("0"));
}

// The returns window as the wizard publishes it.
struct DevolucaoDeTeste : contas_receber::DevolucaoAberta {
    qint64 m_cliente = 0;
    int m_tipo = 0, m_extensao = 1;
    int tipo() const override { return m_tipo; }
    int extensao() const override { return m_extensao; }
    bool quebraPeso() const override { return false; }
    qint64 pedido() const override { return 0; }
    qint64 cliente() const override { return m_cliente; }
    bool pedidoAgrupado() const override { return false; }
    qint64 idDevolucaoPedido() const override { return 0; }
    QString sqlTituloAberto() const override { return TF_Recebimento_Titulo::SqlTituloAbertoDevolucao(); }
    platform::db::Dataset *representante() override { return nullptr; }
    platform::db::Dataset *workItemPedido() override { return nullptr; }
    platform::db::Dataset *parametros() override { return nullptr; }
    platform::db::Dataset *instrucaoTitulo() override { return nullptr; }
};

// Return mode: the client's titles of every local, the filters locked; a whole return settles the
// title directly with zero amounts, the item detail only confirming; everything stays in the
// wizard's open transaction, which the window neither commits nor ends.
TEST_F(ReceivableSettlementWindow, ReturnModeSettlesInTheWizardsTransaction)
{
    Cenario c;
    Empresa outraLocal;
    TituloReceberDados d = c.titulo("J-20", "75.00", 2, c.cliente.codigo(), 0);
    d.empresaLocal = outraLocal.codigo();
    TituloReceber deOutroLocal(c.empresa, d);
    DevolucaoDeTeste devolucao;
    devolucao.m_cliente = c.cliente.codigo();
    contas_receber::PublicaDevolucaoAberta(&devolucao);
    auto despublica = qScopeGuard([] { contas_receber::PublicaDevolucaoAberta(nullptr); });
    exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa) values "
                        "(nextval('zorva_fin.sq_parametros'), %1)")
             .arg(outraLocal.codigo()));
    auto semParametros = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1").arg(outraLocal.codigo()));
    });
    ui::ScriptedUi roteiro;
    QStringList numeros, travados;
    QString detalheSalvou;
    platform::db::Transaction assistente(BaseDados());
    roteiro.onModal([&](QDialog &) {
        TF_Recebimento_Titulo &w = *F_Recebimento_Titulo;
        for (platform::db::RecordWalk r(*w.Q_Titulo_Aberto); r.next();)
            numeros << w.Q_Titulo_Aberto->fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
        for (QWidget *x : std::initializer_list<QWidget *>{w.DBLookupComboBox1, w.DBLookupComboBox3, w.DataBase,
                                                           w.ComboBox1, w.Edit2, w.Edit_Mes, w.b_cliente})
            if (!x->isEnabled())
                travados << x->objectName();
        // settle the title of the other local in cash
        for (int i = 0; i < w.Q_Titulo_Aberto->recordCount(); ++i) {
            w.Q_Titulo_Aberto->gotoBookmark(w.Q_Titulo_Aberto->bookmarkAt(i));
            if (w.Q_Titulo_Aberto->fieldByName(QStringLiteral("NUMERO_TITULO")).asString() == QLatin1String("J-20"))
                break;
        }
        w.Edit3->setText(QString::number(c.vista.codigo()));
        ui::guarded([&] { w.Edit3Exit(w.Edit3); });
        roteiro.onModal([&](QDialog &) {
            ui::guarded([&] { F_Recebimento_Titulo_Banco_Detalhe->B_GravaClick(nullptr); });
            detalheSalvou = QString::number(F_Recebimento_Titulo_Banco_Detalhe->Tag);
            return ui::mrOk;
        });
        ui::guarded([&] { w.b_baixarClick(nullptr); });
        return ui::mrCancel;
    });
    ui::guarded([] { contas_receber::AbreLiquidacaoDevolucao(nullptr); });
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("J-20"), QStringLiteral("J-1"), QStringLiteral("J-2")}));
    EXPECT_EQ(travados.size(), 7) << travados.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(detalheSalvou, QStringLiteral("1"));
    EXPECT_TRUE(BaseDados().inTransaction());
    EXPECT_EQ(TestDatabase::instance().scalar(
                  QStringLiteral("select concat_ws('|', count(*), max(valor), max(valor_liquido)) from "
                                 "zorva_fin.recebimento_fatura where sequencial_titulo_receber = %1")
                      .arg(deOutroLocal.sequencial()),
                  true),
              QStringLiteral("1|0.00|0.00"));
    // nobody else sees it until the wizard commits; its rollback leaves nothing
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.recebimento_fatura where sequencial_titulo_receber = %1")
                .arg(deOutroLocal.sequencial())),
        QStringLiteral("0"));
}

// The cheque window as the cheque rows read it.
struct ChequeDeTeste : TF_Recebimento_Titulo::JanelaCheque {
    QString conta;
    bool focou = false;
    QString numeroConta() const override { return conta; }
    void focaConta() override { focou = true; }
};

// The cheque rows of a cheque settlement: a new row takes the company, the base date, a key of
// the cheques' sequence, the agent of the current work row, the account typed in the cheque
// window and the species of the company's parameters; its post finds its agency's and species'
// keys; an unknown account refuses the new row and drops the list's cached changes.
TEST_F(ReceivableSettlementWindow, TheChequeRowsOfAChequeSettlement)
{
    Cenario c;
    exec(QStringLiteral("update zorva_fin.parametros set sequencial_especie_cheque = 1 where codigo_empresa = %1")
             .arg(c.empresa.codigo()));
    Janela j(c);
    {
        platform::db::Transaction t(BaseDados());
        liquidacao_titulos::IniciaLiquidacao(BaseDados(), c.banco.codigo(), {});
        liquidacao_titulos::Preparacao p;
        p.tipoBaixa = c.banco.codigo();
        p.dataBase = c.hoje;
        p.empresa = c.empresa.codigo();
        p.titulos = {c.t1.sequencial()};
        liquidacao_titulos::PreparaLinhas(BaseDados(), p);
        t.commit();
    }
    platform::db::Query &w = *j.w.Q_Recebimento_Titulo;
    w.paramByName(QStringLiteral("CHAVES")).setValue(platform::db::arrayValue(QList<qint64>{}));
    w.paramByName(QStringLiteral("PREPARADOS")).setValue(1);
    w.open();
    ASSERT_EQ(w.recordCount(), 1);
    ChequeDeTeste cheque;
    cheque.conta = QStringLiteral("88019");
    j.w.janelaCheque = &cheque;
    j.w.AbreChequesNovos();
    platform::db::Query &q = *j.w.Q_Cheque_Pre;
    EXPECT_EQ(q.recordCount(), 0);
    q.append();
    EXPECT_EQ(j.w.v_total_cheques_inserido, 0);
    auto f = [&q](const char *nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    EXPECT_EQ(f("TIPO_PESSOA"), QStringLiteral("F"));
    EXPECT_EQ(f("CODIGO_EMPRESA"), QString::number(c.empresa.codigo()));
    EXPECT_EQ(f("CODIGO_EMPRESA_LOCAL"), QString::number(c.empresa.codigo()));
    EXPECT_EQ(f("NUMERO_COBRANCA"), QStringLiteral("0"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA")).asDateTime().date(), c.hoje);
    EXPECT_GT(q.fieldByName(QStringLiteral("SEQUENCIAL_CHEQUE_PRE")).asId(), 0);
    EXPECT_EQ(f("CODIGO_REPRESENTANTE"), QStringLiteral("8801"));
    EXPECT_EQ(f("SEQUENCIAL_CONTA_CORRENTE"), QStringLiteral("8801"));
    EXPECT_EQ(f("CODIGO_ESPECIE"), sql(QStringLiteral("select codigo_especie from zorva_fin.especie_titulo "
                                                      "where sequencial_especie_titulo = 1")));
    q.fieldByName(QStringLiteral("CODIGO_BANCO")).setValue(748);
    q.fieldByName(QStringLiteral("CODIGO_AGENCIA")).setValue(QStringLiteral("0888"));
    q.fieldByName(QStringLiteral("VALOR")).setAsCurrency(platform::Currency::fromText(u"100.10"));
    q.post();
    EXPECT_EQ(f("SEQUENCIAL_AGENCIA"), QStringLiteral("8801"));
    EXPECT_EQ(f("SEQUENCIAL_ESPECIE_TITULO"), QStringLiteral("1"));
    // an account nobody has
    cheque.conta = QStringLiteral("99-NAO-EXISTE");
    j.roteiro.clear();
    ui::guarded([&] { q.append(); });
    EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Número de Conta Corrente Inválido !"));
    EXPECT_TRUE(cheque.focou);
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_FALSE(q.updatesPending());
    j.w.janelaCheque = nullptr;
}

} // namespace
