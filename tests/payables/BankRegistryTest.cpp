// The bank registry "Banco" in the library's own process: a new bank stored with its empty
// positions as 0 and one cheque per sheet, its default account by number, a layout row added to
// a bank still being inserted, the column check of the layout row, the order of new rows (also
// with a second clerk at once), the copy of layout rows between banks in one transaction, and
// the cheque positions kept when "Sair" is pressed.
#include "CopiaConfigBoleto.h"
#include "OrdemConfigBoleto.h"
#include "PayablesFixture.h"
#include "U_Banco.h"
#include "U_BancoConfigBoleto.h"
#include "U_BancoCopiaConfigBoleto.h"
#include "U_BancoDetalhe.h"
#include "U_BancoDetalheCheque.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/ToolBar.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QLineEdit>
#include <thread>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;

namespace {

class BankRegistry : public PayablesTest {};

// Banks of the test (codes 960 and up), removed with their layout rows and accounts.
struct Bancos {
    ~Bancos()
    {
        exec(QStringLiteral("delete from zorva_fin.config_boleto where codigo_banco between 960 and 999;"
                            "delete from zorva_fin.banco where codigo_banco between 960 and 999;"
                            "delete from zorva_fin.conta_corrente where sequencial_conta_corrente between 880001 "
                            "and 880009"));
    }
    static void cria(int codigo)
    {
        exec(QStringLiteral("insert into zorva_fin.banco (codigo_banco, nome) values (%1, 'BANCO %1')").arg(codigo));
    }
    static void linha(int codigo, int tipo, const char *campo, int ordem = 0)
    {
        exec(QStringLiteral("insert into zorva_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, "
                            "descricao, tipo) values (%4, %1, '%2', 1, 3, '%2', %3)")
                 .arg(codigo)
                 .arg(QLatin1String(campo))
                 .arg(tipo)
                 .arg(ordem));
    }
    static QString linhas(int codigo)
    {
        return sql(QStringLiteral("select coalesce(string_agg(tipo || ':' || nome_campo, ',' order by tipo, "
                                  "nome_campo), '') from zorva_fin.config_boleto where codigo_banco = %1")
                       .arg(codigo));
    }
};

platform::db::Field &campo(platform::db::Query &q, const char *c)
{
    return q.fieldByName(QString::fromLatin1(c));
}

// The list shown in F_Banco for the case, as the modality window's button makes it.
std::unique_ptr<TF_Banco> lista()
{
    auto f = ui::make<TF_Banco>();
    F_Banco = f.get();
    f->MainTable->open();
    return f;
}

// A new bank: empty positions stored as 0 and one cheque per sheet; the default account is the
// first account with the number typed, whatever its bank; a layout row added while the bank is
// being inserted stores the bank first and shows once its editor closes.
TEST_F(BankRegistry, ANewBankIsStoredWithItsDefaultsAndItsFirstLayoutRow)
{
    Bancos bancos;
    exec(QStringLiteral("insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, "
                        "nome) values (880001, 1, '77001', 'PRIMEIRA'), (880002, 33, '77001', 'SEGUNDA')"));
    auto f = lista();
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &det = static_cast<TF_BancoDetalhe &>(d);
        platform::db::Query &b = *det.MainTable;
        campo(b, "CODIGO_BANCO").setValue(961);
        campo(b, "NOME").setValue(QStringLiteral("BANCO NOVO"));
        campo(b, "NUMERO_CONTA").setValue(QStringLiteral("77001"));
        ui::guarded([&] { det.DBEdit4Exit(det.DBEdit4); });
        EXPECT_EQ(campo(b, "NOME_CONTA_CORRENTE").asString(), QStringLiteral("PRIMEIRA"));
        // The layout row's editor: the column checked as it is left, the row saved anyway.
        roteiro.onModal([&](QDialog &e) {
            auto &ed = static_cast<TF_BancoConfigBoleto &>(e);
            platform::db::Query &c = *ed.MainTable;
            EXPECT_EQ(campo(c, "CODIGO_BANCO").asInteger(), 961);
            EXPECT_EQ(campo(c, "TIPO").asInteger(), 0);
            campo(c, "NOME_CAMPO").setValue(QStringLiteral("NAO_EXISTE"));
            ui::guarded([&] { ed.DBEdit2Exit(ed.DBEdit2); });
            EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Nome de Campo Inválido!"));
            campo(c, "NOME_CAMPO").setValue(QStringLiteral("CAMPO_LIVRE"));
            campo(c, "POSICAO").setValue(20);
            campo(c, "TAMANHO").setValue(25);
            campo(c, "DESCRICAO").setValue(QStringLiteral("CAMPO LIVRE"));
            ui::guarded([&] { ed.DBEdit2Exit(ed.DBEdit2); });
            ui::guarded([&] { ed.B_GravaClick(ed.B_Grava); });
            return ui::mrOk;
        });
        ui::guarded([&] { det.B_AdicionaClick(det.B_Adiciona); });
        EXPECT_EQ(det.Q_Config_Boleto->recordCount(), 1) << roteiro.lastMessage().toStdString();
        ui::guarded([&] { det.B_GravaClick(det.B_Grava); });
        return ui::mrOk;
    });
    ui::guarded([&] { f->B_NovoClick(f->B_Novo); });
    EXPECT_EQ(sql(QStringLiteral("select sequencial_conta_corrente || '|' || quantidade_linhas || '|' || largura || "
                                 "'|' || linha_valor || '|' || coluna_ano || '|' || quantidade_cheques from "
                                 "zorva_fin.banco where codigo_banco = 961")),
              QStringLiteral("880001|0|0|0|0|1"))
        << roteiro.lastMessage().toStdString();
    EXPECT_EQ(Bancos::linhas(961), QStringLiteral("0:CAMPO_LIVRE"));
    EXPECT_EQ(sql(QStringLiteral("select ordem = (select max(ordem) from zorva_fin.config_boleto) from "
                                 "zorva_fin.config_boleto where codigo_banco = 961")),
              QStringLiteral("t"));
    // An empty account number keeps the default account; the positions are written as they are.
    exec(QStringLiteral("update zorva_fin.banco set largura = 5 where codigo_banco = 961"));
    f->MainTable->close();
    f->MainTable->open();
    ASSERT_TRUE(f->MainTable->locate(QStringLiteral("CODIGO_BANCO"), 961));
    f->MainTable->edit();
    campo(*f->MainTable, "NUMERO_CONTA").clear();
    campo(*f->MainTable, "LARGURA").clear();
    platform::db::Transaction t(BaseDados());
    f->MainTable->post();
    f->MainTable->applyUpdates();
    f->MainTable->commitUpdates();
    t.commit();
    EXPECT_EQ(sql(QStringLiteral("select sequencial_conta_corrente || '|' || coalesce(largura::text, 'nulo') from "
                                 "zorva_fin.banco where codigo_banco = 961")),
              QStringLiteral("880001|nulo"));
}

// The first layout row ever gets the order 0 and the next, of any bank, 1; two clerks adding rows
// at once get distinct orders.
TEST_F(BankRegistry, NewLayoutRowsTakeDistinctOrders)
{
    Bancos bancos;
    Bancos::cria(962);
    exec(QStringLiteral("create temp table linhas_guardadas as select * from zorva_fin.config_boleto;"
                        "delete from zorva_fin.config_boleto;"
                        "delete from zorva.numeracao_serie where serie = 'ORDEM_CONFIG_BOLETO'"));
    auto volta = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_fin.config_boleto where codigo_banco <> 962;"
                            "insert into zorva_fin.config_boleto select * from linhas_guardadas;"
                            "drop table linhas_guardadas"));
    });
    auto insere = [](platform::db::Database &db, qint64 ordem) {
        platform::db::executeSql(db,
                                 QStringLiteral("insert into zorva_fin.config_boleto (ordem, codigo_banco, nome_campo, "
                                                "posicao, tamanho, tipo) values (:ORDEM, 962, 'MOEDA', 4, 1, 0)"),
                                 {{"ORDEM", ordem}});
    };
    {
        platform::db::Transaction t(BaseDados());
        const qint64 primeira = ordem_config_boleto::ProximaOrdem(BaseDados());
        EXPECT_EQ(primeira, 0);
        insere(BaseDados(), primeira);
        t.commit();
    }
    PGconn *conexao = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundoCaixa"));
    outro.attach(conexao);
    qint64 segunda = -1, terceira = -1;
    {
        platform::db::Transaction t(BaseDados());
        segunda = ordem_config_boleto::ProximaOrdem(BaseDados());
        insere(BaseDados(), segunda);
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            terceira = ordem_config_boleto::ProximaOrdem(outro);
            insere(outro, terceira);
            t2.commit();
        });
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
        t.commit();
        clerk.join();
    }
    EXPECT_EQ(segunda, 1);
    EXPECT_EQ(terceira, 2);
}

// The copy's questions and what it writes, case by case.
struct Respostas : copia_config_boleto::Perguntas {
    std::deque<bool> respostas;
    QStringList perguntas;
    bool proxima()
    {
        const bool r = respostas.empty() ? false : respostas.front();
        if (!respostas.empty())
            respostas.pop_front();
        return r;
    }
    bool continuaSemTipo(int tipo) override
    {
        perguntas << QStringLiteral("sem %1").arg(tipo);
        return proxima();
    }
    bool regravaDestino() override
    {
        perguntas << QStringLiteral("regrava");
        return proxima();
    }
};

TEST_F(BankRegistry, TheCopyReplacesOnlyTheTypesItCopies)
{
    using namespace copia_config_boleto;
    const struct {
        const char *nome;
        bool origemBarra, origemLinha; // the origin's rows
        bool destinoBarra, destinoLinha;
        bool marcaBarra, marcaLinha;
        std::deque<bool> respostas;
        QStringList perguntas;
        QString destino; // what the destination holds afterwards
        bool recusada;
    } casos[] = {
        {"both into an empty bank",
         true,
         true,
         false,
         false,
         true,
         true,
         {},
         {},
         "0:CODIGO_BANCO,1:CAMPO_LIVRE",
         false},
        {"both over rows, No", true, true, true, true, true, true, {false}, {"regrava"}, "0:MOEDA,1:MOEDA", true},
        {"both over rows, Yes",
         true,
         true,
         true,
         true,
         true,
         true,
         {true},
         {"regrava"},
         "0:CODIGO_BANCO,1:CAMPO_LIVRE",
         false},
        {"typed line only", true, true, true, true, false, true, {true}, {"regrava"}, "0:MOEDA,1:CAMPO_LIVRE", false},
        {"no barcode rows, Yes", false, true, false, false, true, true, {true}, {"sem 0"}, "1:CAMPO_LIVRE", false},
        {"no barcode rows, No", false, true, false, false, true, true, {false}, {"sem 0"}, "", true},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        Bancos bancos;
        Bancos::cria(970);
        Bancos::cria(971);
        if (k.origemBarra)
            Bancos::linha(970, 0, "CODIGO_BANCO");
        if (k.origemLinha)
            Bancos::linha(970, 1, "CAMPO_LIVRE");
        if (k.destinoBarra)
            Bancos::linha(971, 0, "MOEDA");
        if (k.destinoLinha)
            Bancos::linha(971, 1, "MOEDA");
        Respostas p;
        p.respostas = k.respostas;
        platform::db::Transaction t(BaseDados());
        const auto r = Copia(BaseDados(), {970, QStringLiteral("971"), k.marcaBarra, k.marcaLinha}, p);
        t.commit();
        EXPECT_EQ(std::holds_alternative<Recusa>(r), k.recusada);
        EXPECT_EQ(p.perguntas, k.perguntas);
        EXPECT_EQ(Bancos::linhas(971), k.destino);
    }
    // The same bank is refused.
    Respostas p;
    const auto mesmo = Copia(BaseDados(), {970, QStringLiteral(" 970 "), true, true}, p);
    EXPECT_EQ(std::get<Recusa>(mesmo), Recusa::MesmoBanco);
}

// A failure while the rows are inserted leaves the destination's rows as they were.
TEST_F(BankRegistry, AFailedCopyLeavesTheDestinationsRows)
{
    Bancos bancos;
    Bancos::cria(972);
    Bancos::cria(973);
    Bancos::linha(972, 0, "CODIGO_BANCO", 1);
    Bancos::linha(972, 0, "MOEDA", 2);
    Bancos::linha(973, 0, "CAMPO_LIVRE");
    exec(QStringLiteral(R"(create function zorva.teste_falha_copia() returns trigger language plpgsql as $$
begin
  if new.codigo_banco = 973 and new.nome_campo = 'MOEDA' then raise exception 'falha de teste'; end if;
  return new;
end $$;
create trigger falha_segunda before insert on zorva_fin.config_boleto for each row execute function zorva.teste_falha_copia())"));
    auto tira = qScopeGuard([] {
        exec(QStringLiteral(
            "drop trigger falha_segunda on zorva_fin.config_boleto; drop function zorva.teste_falha_copia()"));
    });
    Respostas p;
    p.respostas = {true, true}; // no typed-line rows: go on; the destination's rows: replace them
    bool falhou = false;
    try {
        platform::db::Transaction t(BaseDados());
        copia_config_boleto::Copia(BaseDados(), {972, QStringLiteral("973"), true, true}, p);
        t.commit();
    } catch (const platform::DatabaseError &) {
        falhou = true;
    }
    EXPECT_TRUE(falhou);
    EXPECT_EQ(Bancos::linhas(973), QStringLiteral("0:CAMPO_LIVRE"));
}

// The copy window: the origin from the list's row, both types checked, the same bank refused and
// "Copia Efetuada!" after a copy, the window staying open.
TEST_F(BankRegistry, TheCopyWindowTakesTheListsBankAndTellsTheCopy)
{
    Bancos bancos;
    Bancos::cria(974);
    Bancos::cria(975);
    Bancos::linha(974, 0, "CODIGO_BANCO");
    auto f = lista();
    ASSERT_TRUE(f->MainTable->locate(QStringLiteral("CODIGO_BANCO"), 974));
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &c = static_cast<TF_BancoCopiaConfigBoleto &>(d);
        EXPECT_EQ(c.Origem, 974);
        EXPECT_TRUE(c.CheckBox_CodigoBarras->isChecked());
        EXPECT_TRUE(c.CheckBox_LinhaDigitavel->isChecked());
        c.Edit_Destino->setText(QStringLiteral("974"));
        ui::guarded([&] { c.B_OKClick(c.B_OK); });
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Não é permitido fazer a copia para o mesmo banco!"));
        c.Edit_Destino->setText(QStringLiteral("975"));
        c.Edit_DestinoExit(c.Edit_Destino);
        EXPECT_EQ(c.Label_NomeDestino->text(), QStringLiteral("BANCO 975"));
        roteiro.answer(ui::mrYes); // no typed-line rows: go on
        ui::guarded([&] { c.B_OKClick(c.B_OK); });
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Copia Efetuada!"));
        EXPECT_FALSE(c.CheckBox_LinhaDigitavel->isChecked());
        EXPECT_TRUE(c.isVisible());
        return ui::mrCancel;
    });
    ui::guarded([&] { f->Detalhe->B_CopiaClick(nullptr); });
    EXPECT_EQ(Bancos::linhas(975), QStringLiteral("0:CODIGO_BANCO"));
}

// A width still being typed when "Sair" is pressed reaches the bank row.
TEST_F(BankRegistry, TheChequeWindowKeepsAWidthBeingTyped)
{
    Bancos bancos;
    Bancos::cria(976);
    auto f = lista();
    ASSERT_TRUE(f->MainTable->locate(QStringLiteral("CODIGO_BANCO"), 976));
    f->MainTable->edit();
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &c = static_cast<TF_BancoDetalheCheque &>(d);
        c.DBEdit_Largura->setFocus();
        c.DBEdit_Largura->setText(QStringLiteral("132"));
        emit c.DBEdit_Largura->textEdited(QStringLiteral("132"));
        ui::guarded([&] { c.B_SairClick(c.B_Sair); });
        return ui::mrCancel;
    });
    ui::guarded([&] { f->Detalhe->B_ChequeClick(nullptr); });
    EXPECT_EQ(campo(*f->MainTable, "LARGURA").asInteger(), 132);
}

} // namespace
