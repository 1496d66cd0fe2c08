// Collection instructions confirmed for many receivable titles at once, without a window: the rows
// written in one transaction with consecutive keys, the fine and daily interest of a change of
// collection type by the configuration, the refusals read under the titles' locks (nothing
// written), and a clerk settling a title while another confirms an instruction for it.
#include "Builders.h"
#include "InstrucaoTitulo.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <optional>
#include <thread>

using namespace testing_support;
namespace it = instrucao_titulo;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// Instruction types 8701 (a date complement), 8702 (a change of collection type), 8703 (only
// another user may give it); the collection type 8701 "CO" of bank 748 with 0.5 % daily interest
// and a fine of 2.00; a company and a client.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente;
    const QDate hoje = QDate::currentDate();
    Cenario()
    {
        exec(QStringLiteral(
            "insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, "
            "  complemento, tipo_complemento) values (8701, 'PRORROGAR VENCIMENTO', null, 1, 'D'), "
            "  (8702, 'ALTERAR ESPECIE COBRANCA', 'I', 1, 'C'), (8703, 'PROTESTAR', null, 0, 'V');"
            "insert into zorva_fin.instrucao_cobranca_usuario values (8703, 'OUTRO_USUARIO');"
            "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco, "
            "  percentual_mora_diaria, multa) values (8701, 'COBRANCA BANCO 748', 'CO', 748, 0.5, 2.00)"));
    }
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.instrucao_titulo where codigo_instrucao_cobranca between 8701 "
                            "and 8703; delete from zorva_fin.instrucao_cobranca_usuario where "
                            "codigo_instrucao_cobranca = 8703; delete from zorva_fin.instrucao_cobranca where "
                            "codigo_instrucao_cobranca between 8701 and 8703; delete from zorva_fin.especie_cobranca "
                            "where id_especie_cobranca = 8701"));
    }
    TituloReceberDados titulo(const char *numero, const char *valor = "1234.56", int banco = 1) const
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.valor = QLatin1String(valor);
        d.cliente = cliente.codigo();
        d.emissao = hoje.addDays(-10);
        d.vencimento = hoje.addDays(20);
        d.banco = banco;
        return d;
    }
    it::Pendente pendente(qint64 titulo, int instrucao = 8701) const
    {
        it::Pendente p;
        p.titulo = titulo;
        p.instrucao = instrucao;
        p.data = hoje;
        p.complemento = QStringLiteral("31/01/2027");
        p.observacao = QStringLiteral("Pedido do cliente");
        return p;
    }
};

QString instrucoes(qint64 titulo)
{
    return sql(QStringLiteral("select string_agg(concat_ws('/', codigo_instrucao_cobranca, data::date = current_date, "
                              "usuario is not null, complemento, observacao, coalesce(seq_conta_corrente::text, '-')), "
                              "',' order by sequencial_instrucao_receber) from zorva_fin.instrucao_titulo "
                              "where sequencial_titulo_receber = %1")
                   .arg(titulo));
}

class InstructionConfirm : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Three titles get one row each in the list's order, with consecutive keys, the same complement,
// the date only, the database user's id and an account 0 stored empty; nothing else of the title
// changes for an instruction that is not a change of collection type.
TEST_F(InstructionConfirm, WritesOneRowPerPendingTitleWithConsecutiveKeys)
{
    Cenario c;
    TituloReceber a(c.empresa, c.titulo("I-1")), b(c.empresa, c.titulo("I-2")), d(c.empresa, c.titulo("I-3"));
    platform::db::Transaction t(BaseDados());
    const auto r =
        it::Confirma(BaseDados(), {c.pendente(b.sequencial()), c.pendente(a.sequencial()), c.pendente(d.sequencial())});
    t.commit();
    ASSERT_TRUE(std::holds_alternative<it::Confirmacao>(r));
    const it::Confirmacao &feita = std::get<it::Confirmacao>(r);
    ASSERT_EQ(feita.instrucoes.size(), 3);
    EXPECT_EQ(feita.instrucoes[1], feita.instrucoes[0] + 1);
    EXPECT_EQ(feita.instrucoes[2], feita.instrucoes[1] + 1);
    EXPECT_EQ(sql(QStringLiteral("select sequencial_titulo_receber from zorva_fin.instrucao_titulo "
                                 "where sequencial_instrucao_receber = %1")
                      .arg(feita.instrucoes[0])),
              QString::number(b.sequencial()))
        << "the list's order";
    for (qint64 titulo : {a.sequencial(), b.sequencial(), d.sequencial()})
        EXPECT_EQ(instrucoes(titulo), QStringLiteral("8701/t/t/31/01/2027/Pedido do cliente/-"));
    EXPECT_EQ(feita.titulosRecalculados, 0);
    EXPECT_EQ(sql(QStringLiteral("select concat_ws('/', multa, mora_diaria) from zorva_fin.titulo_receber "
                                 "where sequencial_titulo_receber = %1")
                      .arg(a.sequencial())),
              QStringLiteral("0.00/0.0000"));
}

// A change of collection type recomputes the fine and daily interest of a title of origin "D"
// whose bank differs from the type's, by the configuration (1234.56 at 0.5 % a day and a fine of
// 2.00); another origin or the same bank keeps them. The account goes into the row.
TEST_F(InstructionConfirm, AChangeOfCollectionTypeRecomputesFineAndInterestByTheConfiguration)
{
    const struct {
        const char *nome, *mora, *multa, *origem;
        int banco;
        const char *esperado;
    } casos[] = {
        {"interest METODO_C, fine empty", "metodo_c", nullptr, "D", 1, "2.00/0.5000"},
        {"both METODO_C", "METODO_C", "METODO_C", "D", 1, "24.69/0.5000"},
        {"neither", "METODO_A", "METODO_A", "D", 1, "2.00/6.1728"},
        {"another origin", "METODO_C", "METODO_C", "M", 1, "0.00/0.0000"},
        {"the type's own bank", "METODO_C", "METODO_C", "D", 748, "0.00/0.0000"},
    };
    Cenario c;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto configuracao = qScopeGuard(
            [] { exec(QStringLiteral("update zorva.config_zorva set calculo_mora = 'V', calculo_multa = null")); });
        exec(QStringLiteral("update zorva.config_zorva set calculo_mora = %1, calculo_multa = %2")
                 .arg(QStringLiteral("'%1'").arg(QLatin1String(caso.mora)),
                      caso.multa ? QStringLiteral("'%1'").arg(QLatin1String(caso.multa)) : QStringLiteral("null")));
        TituloReceberDados d = c.titulo("E-1", "1234.56", caso.banco);
        d.origem = QLatin1String(caso.origem);
        TituloReceber titulo(c.empresa, d);
        it::Pendente p = c.pendente(titulo.sequencial(), 8702);
        p.complemento = QStringLiteral("8701");
        p.especieCobranca = 8701;
        p.contaCorrente = 8799;
        platform::db::Transaction t(BaseDados());
        ASSERT_TRUE(std::holds_alternative<it::Confirmacao>(it::Confirma(BaseDados(), {p})));
        t.commit();
        EXPECT_EQ(sql(QStringLiteral("select concat_ws('/', multa, mora_diaria) from zorva_fin.titulo_receber "
                                     "where sequencial_titulo_receber = %1")
                          .arg(titulo.sequencial())),
                  QLatin1String(caso.esperado));
        EXPECT_EQ(instrucoes(titulo.sequencial()), QStringLiteral("8702/t/t/8701/Pedido do cliente/8799"));
        exec(QStringLiteral("delete from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %1")
                 .arg(titulo.sequencial()));
    }
}

// Each refusal is read in the confirmation itself and leaves nothing written, also for the titles
// of the list that could take the instruction; a row the database refuses (a complement of more
// than 30 characters) rolls back the rows before it.
TEST_F(InstructionConfirm, RefusalsAndFailuresLeaveNoRow)
{
    Cenario c;
    TituloReceber aberto(c.empresa, c.titulo("R-1"));
    TituloReceberDados d = c.titulo("R-2");
    d.baixa = c.hoje;
    TituloReceber liquidado(c.empresa, d);
    const struct {
        const char *nome;
        QList<it::Pendente> pendentes;
        it::Recusa::Motivo motivo;
        QString texto;
    } casos[] = {
        {"a settled title",
         {c.pendente(aberto.sequencial()), c.pendente(liquidado.sequencial())},
         it::Recusa::Motivo::TitulosFechados,
         QStringLiteral("Título(s) liquidado(s) ou excluído(s) por outro usuário: R-2.\nNada foi gravado.")},
        {"a title that no longer exists",
         {c.pendente(aberto.sequencial()), c.pendente(987654321)},
         it::Recusa::Motivo::TitulosFechados,
         QStringLiteral("Título(s) liquidado(s) ou excluído(s) por outro usuário: 987654321.\nNada foi gravado.")},
        {"an unknown type",
         {c.pendente(aberto.sequencial(), 8799)},
         it::Recusa::Motivo::InstrucaoInvalida,
         QStringLiteral("Instrução cobrança inválida !")},
        {"a type only another user may give",
         {c.pendente(aberto.sequencial(), 8703)},
         it::Recusa::Motivo::SemPermissao,
         QStringLiteral("Operação não permitida! Usuário: \"FATURISTA\", não tem permissão na instrução de cobrança: "
                        "\"PROTESTAR\".  Por favor, verifique")},
        {"a change of collection type without the type",
         {c.pendente(aberto.sequencial(), 8702)},
         it::Recusa::Motivo::SemEspecieCobranca,
         QStringLiteral("É necessário selecionar uma Espécie Cobrança!")},
        {"nothing pending", {}, it::Recusa::Motivo::SemPendentes, QStringLiteral("Nenhuma instrução a confirmar.")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        platform::db::Transaction t(BaseDados());
        const auto r = it::Confirma(BaseDados(), caso.pendentes);
        ASSERT_TRUE(std::holds_alternative<it::Recusa>(r));
        EXPECT_EQ(std::get<it::Recusa>(r).motivo, caso.motivo);
        EXPECT_EQ(it::TextoRecusa(std::get<it::Recusa>(r), QStringLiteral("FATURISTA")), caso.texto);
        t.commit();
        EXPECT_EQ(instrucoes(aberto.sequencial()), QString());
    }
    {
        SCOPED_TRACE("a failing second row");
        it::Pendente longo = c.pendente(aberto.sequencial());
        longo.complemento = QString(31, QLatin1Char('X'));
        {
            platform::db::Transaction t(BaseDados());
            EXPECT_THROW(it::Confirma(BaseDados(), {c.pendente(aberto.sequencial()), longo}), platform::DatabaseError);
        }
        EXPECT_EQ(instrucoes(aberto.sequencial()), QString());
    }
}

// A clerk settles a title while another confirms an instruction for it: the confirmation waits for
// the title's lock, then finds it settled and writes nothing.
TEST_F(InstructionConfirm, AConfirmationWaitsForATitleBeingSettledAndRefusesIt)
{
    Cenario c;
    TituloReceber a(c.empresa, c.titulo("W-1")), b(c.empresa, c.titulo("W-2"));
    PGconn *conexao = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([conexao] { PQfinish(conexao); });
    platform::db::Database outro(QStringLiteral("SegundoCaixa"));
    outro.attach(conexao);
    std::optional<std::variant<it::Confirmacao, it::Recusa>> segundo;
    {
        platform::db::Transaction tr(BaseDados());
        exec(QStringLiteral("select 1")); // the administrator's connection is apart from the clerk's
        platform::db::executeSql(BaseDados(),
                                 QStringLiteral("update zorva_fin.titulo_receber set data_baixa = current_date, "
                                                "valor_recebido = valor where sequencial_titulo_receber = %1")
                                     .arg(b.sequencial()));
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = it::Confirma(outro, {c.pendente(a.sequencial()), c.pendente(b.sequencial())});
            t2.commit();
        });
        EXPECT_TRUE(aguardaBloqueio(PQbackendPID(conexao)));
        tr.commit();
        clerk.join();
    }
    ASSERT_TRUE(segundo && std::holds_alternative<it::Recusa>(*segundo));
    EXPECT_EQ(std::get<it::Recusa>(*segundo).detalhe, QStringLiteral("W-2"));
    EXPECT_EQ(instrucoes(a.sequencial()), QString());
    EXPECT_EQ(instrucoes(b.sequencial()), QString());
}

} // namespace
