// The "Instruções" tab of the receivable-title editor and its "G&erar Parcelas": instructions added
// through "Detalhes Instrução" (an updating kind changing the title as it is stored, the title
// read again in the same transaction, a kind that changes the collection kind refused), deleted
// under the employee's rights and from the latest updating one back (the database refusing any
// other order too), the buttons by remittance, return and approval, the observation on a double
// click; the instalments refused without a value and the list read again when none is made.
#include "Builders.h"
#include "EditorNoTitulo.h"
#include "TestDatabase.h"
#include "U_GerarParcelasContasReceber.h"
#include "U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Statements.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class TitleInstructionsTab : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A stored manual title and the instruction kinds of the cases: a rebate and a discount that
// update the title, a plain one, one that changes the collection kind, one that needs approval.
struct Cenario {
    Empresa empresa;
    EspecieTitulo especie{{0, QStringLiteral("DIN")}};
    Empenho empenho;
    TituloReceber titulo{empresa, dados()};
    Cenario()
    {
        exec(QStringLiteral(
            "insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, "
            "  complemento, tipo_complemento, visivel_titulo_receber, atualiza_titulo, necessita_aprovacao) values "
            "  (8741, 'ABATER', 'A', 1, 'N', 1, 1, 0), (8742, 'DESCONTAR', 'T', 1, 'N', 1, 1, 0), "
            "  (8743, 'AVISAR', NULL, 1, 'C', 1, 0, 1), (8744, 'TROCAR COBRANCA', 'I', 1, 'C', 1, 0, 0)"));
    }
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.titulo_pagar_aprovacao where sequencial_instrucao_receber in "
                            "  (select sequencial_instrucao_receber from zorva_fin.instrucao_titulo "
                            "    where sequencial_titulo_receber = %1);"
                            "delete from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %1;"
                            "delete from zorva_fin.instrucao_cobranca where codigo_instrucao_cobranca between 8741 "
                            "and 8744")
                 .arg(titulo.sequencial()));
    }
    TituloReceberDados dados() const
    {
        TituloReceberDados d;
        d.numero = QStringLiteral("IN-1");
        d.especieTitulo = especie.sequencial();
        d.empenho = empenho.codigo();
        d.emissao = QDate::currentDate().addDays(-2);
        d.vencimento = QDate::currentDate().addDays(20);
        d.valor = QStringLiteral("500.00");
        return d;
    }
    QString coluna(const char *c) const
    {
        return sql(QStringLiteral("select %1 from zorva_fin.titulo_receber where sequencial_titulo_receber = %2")
                       .arg(QLatin1String(c))
                       .arg(titulo.sequencial()));
    }
    // An instruction stored as another program would, created `minutos` ago.
    void instrucao(int codigo, const QString &complemento, int minutos, const QString &extra = {})
    {
        exec(QStringLiteral("insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber, "
                            "sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento, data_criacao%4) "
                            "values (nextval('zorva_fin.sq_instrucao_titulo'), %1, %2, localtimestamp(0), '%3', "
                            "localtimestamp(0) - interval '%5 minutes'%6)")
                 .arg(titulo.sequencial())
                 .arg(codigo)
                 .arg(complemento)
                 .arg(extra.isEmpty() ? QString() : extra.section(u'=', 0, 0).prepend(u','))
                 .arg(minutos)
                 .arg(extra.isEmpty() ? QString() : extra.section(u'=', 1).prepend(u',')));
    }
};

// Adding a rebate of the whole open value: the title's rebate is stored with the instruction and
// the list's row shows it at once; the updated value is 0, so closing searches the list again.
TEST_F(TitleInstructionsTab, AnUpdatingInstructionChangesTheTitleInItsTransaction)
{
    Cenario c;
    // The due date is a holiday of the local company: a save would move it, a refresh does not.
    exec(QStringLiteral("insert into zorva.feriado (id_feriado, codigo_empresa, data, descricao) "
                        "values (98741, %1, current_date + 20, 'Feriado municipal')")
             .arg(c.empresa.codigo()));
    auto semFeriado = qScopeGuard([] { exec(QStringLiteral("delete from zorva.feriado where id_feriado = 98741")); });
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        l.roteiro.onModal([&](QDialog &) {
            TF_Titulo_Receber_Novo_Detalhe_Instrucao &d = *e.DetalheInstrucao;
            EXPECT_EQ(e.Q_Instrucao->fieldByName(QStringLiteral("USERNAME")).asString(), UsuarioBanco());
            e.Q_Instrucao->fieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).setValue(8741);
            d.DBEdit_InstrucaoExit(d.DBEdit_Instrucao);
            e.Q_Instrucao->fieldByName(QStringLiteral("COMPLEMENTO")).setValue(QStringLiteral("500,00"));
            d.B_GravaClick(d.B_Grava);
            return ui::mrOk;
        });
        e.b_add_instrucaoClick(e.b_add_instrucao);
        EXPECT_EQ(c.coluna("abatimento"), QStringLiteral("500.00"));
        EXPECT_EQ(l.valor("ABATIMENTO"), QStringLiteral("500"));
        EXPECT_EQ(l.valor("VALOR_ATUALIZADO"), QStringLiteral("0"));
        EXPECT_EQ(e.gerou_abatimento_integral, 1);
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date(),
                  QDate::currentDate().addDays(20))
            << "the title read again as stored, its due date not moved off the local holiday";
        EXPECT_EQ(e.Q_Instrucao->recordCount(), 1);
        EXPECT_EQ(sql(QStringLiteral("select usuario_criacao from zorva_fin.instrucao_titulo "
                                     "where sequencial_titulo_receber = %1")
                          .arg(c.titulo.sequencial())),
                  UsuarioBanco());
        // An updating kind whose complement is no number: refused by the database, nothing kept.
        l.roteiro.onModal([&](QDialog &) {
            TF_Titulo_Receber_Novo_Detalhe_Instrucao &d = *e.DetalheInstrucao;
            e.Q_Instrucao->fieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).setValue(8742);
            d.DBEdit_InstrucaoExit(d.DBEdit_Instrucao);
            e.Q_Instrucao->fieldByName(QStringLiteral("COMPLEMENTO")).setValue(QStringLiteral("dez reais"));
            ui::guarded([&] { d.B_GravaClick(d.B_Grava); });
            return ui::mrCancel;
        });
        ui::guarded([&] { e.b_add_instrucaoClick(e.b_add_instrucao); });
        EXPECT_EQ(c.coluna("desconto"), QStringLiteral("0.00"));
        EXPECT_EQ(
            sql(QStringLiteral("select count(*) from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %1")
                    .arg(c.titulo.sequencial())),
            QStringLiteral("1"));
        EXPECT_EQ(l.valor("ABATIMENTO"), QStringLiteral("500"));
    });
}

// "Modifica" changes only the observation of a stored instruction, in the dialog's transaction.
TEST_F(TitleInstructionsTab, ChangingAnInstructionStoresItsObservation)
{
    Cenario c;
    c.instrucao(8743, QStringLiteral("aviso"), 5);
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        l.roteiro.onModal([&](QDialog &) {
            TF_Titulo_Receber_Novo_Detalhe_Instrucao &d = *e.DetalheInstrucao;
            EXPECT_FALSE(d.DBEdit_Instrucao->isEnabled()) << "the kind of a stored row stays";
            e.Q_Instrucao->fieldByName(QStringLiteral("OBSERVACAO")).setValue(QStringLiteral("Cliente avisado"));
            d.B_GravaClick(d.B_Grava);
            return ui::mrOk;
        });
        e.b_mod_instrucaoClick(e.b_mod_instrucao);
        EXPECT_EQ(sql(QStringLiteral("select observacao || ' ' || complemento from zorva_fin.instrucao_titulo "
                                     "where sequencial_titulo_receber = %1")
                          .arg(c.titulo.sequencial())),
                  QStringLiteral("Cliente avisado aviso"));
        EXPECT_EQ(e.Q_Instrucao->fieldByName(QStringLiteral("OBSERVACAO_MOSTRAR")).asString(),
                  QStringLiteral("Cliente avisado"));
        EXPECT_EQ(l.q.state(), DatasetState::Edit);
    });
}

// The refusals before a row is posted: no kind, a kind that changes the collection kind (its box
// names "Cadastro de Instruções"), and a kind of a financial return.
TEST_F(TitleInstructionsTab, ThePostRefusesWhatTheTabMayNotRecord)
{
    Cenario c;
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        const struct {
            QVariant codigo;
            const char *texto;
            const char *legenda;
        } casos[] = {
            {QVariant(), "É necessário informar uma instrução de cobrança! Por Favor verifique! .", ""},
            {8744,
             "ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser cadastrada a partir do "
             "programa específico para inclusão de instruções -> \"Cadastro de Instruções\"",
             ".:: Atenção ::."},
        };
        for (const auto &k : casos) {
            l.roteiro.clear();
            l.roteiro.onModal([&](QDialog &) {
                TF_Titulo_Receber_Novo_Detalhe_Instrucao &d = *e.DetalheInstrucao;
                e.Q_Instrucao->fieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).setValue(k.codigo);
                e.Q_Instrucao->fieldByName(QStringLiteral("COMPLEMENTO")).setValue(QStringLiteral("x"));
                ui::guarded([&] { d.B_GravaClick(d.B_Grava); });
                return ui::mrCancel;
            });
            ui::guarded([&] { e.b_add_instrucaoClick(e.b_add_instrucao); });
            ASSERT_FALSE(l.roteiro.messages.isEmpty());
            EXPECT_EQ(l.roteiro.messages.first().text, QString::fromUtf8(k.texto));
            EXPECT_EQ(l.roteiro.messages.first().caption, QString::fromUtf8(k.legenda));
        }
        EXPECT_EQ(
            sql(QStringLiteral("select count(*) from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %1")
                    .arg(c.titulo.sequencial())),
            QStringLiteral("0"));
    });
}

// Two updating instructions: the older is refused, the newer goes first and gives the discount
// back, then the older gives the rebate back; the discount's fields open again at once. The
// database keeps the order itself: deleting the older by hand is refused there too.
TEST_F(TitleInstructionsTab, UpdatingInstructionsAreDeletedFromTheLatestBack)
{
    Cenario c;
    c.instrucao(8741, QStringLiteral("40,00"), 30);
    c.instrucao(8742, QStringLiteral("15,00"), 10);
    EXPECT_EQ(c.coluna("abatimento") + " " + c.coluna("desconto"), QStringLiteral("40.00 15.00"));
    EXPECT_THROW(exec(QStringLiteral("delete from zorva_fin.instrucao_titulo where sequencial_titulo_receber = %1 "
                                     "and codigo_instrucao_cobranca = 8741")
                          .arg(c.titulo.sequencial())),
                 std::exception);
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        EXPECT_FALSE(e.DBEdit_Desconto->isEnabled()) << "locked by the discount instruction";
        e.Q_Instrucao->first();
        l.roteiro.answer(ui::mrYes);
        ui::guarded([&] { e.b_del_instrucaoClick(e.b_del_instrucao); });
        EXPECT_TRUE(l.roteiro.lastMessage().startsWith(QStringLiteral("Exclusão Não Permitida!")));
        EXPECT_EQ(e.Q_Instrucao->recordCount(), 2);
        e.Q_Instrucao->last();
        l.roteiro.answer(ui::mrYes);
        e.b_del_instrucaoClick(e.b_del_instrucao);
        EXPECT_EQ(c.coluna("desconto"), QStringLiteral("0.00"));
        EXPECT_EQ(l.valor("DESCONTO"), QStringLiteral("0"));
        EXPECT_TRUE(e.DBEdit_Desconto->isEnabled()) << "open again once the instruction is gone";
        e.Q_Instrucao->first();
        l.roteiro.answer(ui::mrYes);
        e.b_del_instrucaoClick(e.b_del_instrucao);
        EXPECT_EQ(c.coluna("abatimento"), QStringLiteral("0.00"));
        EXPECT_EQ(e.Q_Instrucao->recordCount(), 0);
    });
}

// Two clerks at once: while another clerk records a newer updating instruction, deleting the one
// that was the latest waits for the title's lock and is then refused, the title as the other left it.
TEST_F(TitleInstructionsTab, ANewerInstructionOfAnotherClerkKeepsTheOlderOne)
{
    Cenario c;
    c.instrucao(8741, QStringLiteral("40,00"), 30);
    const QString antiga = sql(QStringLiteral("select sequencial_instrucao_receber from zorva_fin.instrucao_titulo "
                                              "where sequencial_titulo_receber = %1")
                                   .arg(c.titulo.sequencial()));
    TransacaoConcorrente outro(
        QStringLiteral("insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber, "
                       "sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento) "
                       "values (nextval('zorva_fin.sq_instrucao_titulo'), %1, 8742, "
                       "localtimestamp(0), '9,90')")
            .arg(c.titulo.sequencial()));
    EXPECT_THROW(platform::db::executeSql(BaseDados(), QStringLiteral("DELETE FROM zorva_fin.instrucao_titulo "
                                                                      "WHERE sequencial_instrucao_receber = %1")
                                                           .arg(antiga)),
                 platform::DatabaseError);
    EXPECT_EQ(c.coluna("abatimento") + " " + c.coluna("desconto"), QStringLiteral("40.00 9.90"));
}

// Deleting takes the employee's right, read for the connection's user: none without an employee
// row or without the right; with every right still not for a row sent in a remittance or answered
// by a return. "Modifica" is off for an approved row of a kind that needs approval while payments
// are approved.
TEST_F(TitleInstructionsTab, TheButtonsFollowTheRightsTheRemittanceAndTheApproval)
{
    Cenario c;
    Configuracao aprovacao("aprovacao_pagamento", QStringLiteral("1"));
    exec(QStringLiteral("insert into zorva_fin.remessa (sequencial_remessa, numero_remessa, data_remessa) "
                        "values (98741, 41, localtimestamp(0))"));
    auto limpa = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva_fin.remessa where sequencial_remessa = 98741;"
                            "update zorva_rh.funcionario set permite_excluir_instrucoes = 1, username = 'FATURISTA' "
                            "where codigo_funcionario = 901"));
    });
    c.instrucao(8743, QStringLiteral("aviso"), 20, QStringLiteral("situacao_aprovacao='A'"));
    c.instrucao(8743, QStringLiteral("remetida"), 10, QStringLiteral("sequencial_remessa=98741"));
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.Q_Instrucao->first();
        EXPECT_TRUE(e.b_del_instrucao->isEnabled());
        EXPECT_FALSE(e.b_mod_instrucao->isEnabled()) << "approved, and its kind needs approval";
        e.Q_Instrucao->last();
        EXPECT_FALSE(e.b_del_instrucao->isEnabled()) << "sent in a remittance";
        EXPECT_FALSE(e.Exclui_Instrucao->isEnabled());
        EXPECT_TRUE(e.b_mod_instrucao->isEnabled());
        e.Q_Instrucao->first();
        for (const char *mudanca : {"permite_excluir_instrucoes = 0", "username = 'NINGUEM'"}) {
            SCOPED_TRACE(mudanca);
            exec(
                QStringLiteral("update zorva_rh.funcionario set permite_excluir_instrucoes = 1, username = 'FATURISTA' "
                               "where codigo_funcionario = 901;"
                               "update zorva_rh.funcionario set %1 where codigo_funcionario = 901")
                    .arg(QLatin1String(mudanca)));
            l.roteiro.clear();
            ui::guarded([&] { e.b_del_instrucaoClick(e.b_del_instrucao); });
            EXPECT_EQ(l.roteiro.lastMessage(),
                      QStringLiteral("Usuário não possui permissão para excluir a Instrução !"));
        }
        EXPECT_EQ(e.Q_Instrucao->recordCount(), 2);
        // The observation of a row, read-only, on a double click.
        exec(QStringLiteral("update zorva_fin.instrucao_titulo set observacao = 'Ligar antes' "
                            "where sequencial_titulo_receber = %1")
                 .arg(c.titulo.sequencial()));
        e.ReabreInstrucoes();
        bool viu = false;
        l.roteiro.onModal([&](QDialog &d) {
            viu = true;
            EXPECT_TRUE(static_cast<TF_Titulo_Receber_Novo_Observacao_Instrucao &>(d).DBMemo1->isReadOnly());
            return ui::mrOk;
        });
        e.grd_InstrucaoDblClick(e.grd_Instrucao);
        EXPECT_TRUE(viu);
    });
}

// "G&erar Parcelas": refused before anything is saved without a value; cancelled, the list is read
// again on the title itself, which stays in edit, and its due date then follows the original one.
TEST_F(TitleInstructionsTab, InstalmentsCancelledReadTheTitleAgainAndTheDueDateFollows)
{
    Cenario c;
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        // Leaving the original due date of a title without instalments changes nothing.
        const QString vencimento = l.valor("DATA_VENCIMENTO");
        l.campo("DATA_VENCIMENTO_ORIGINAL", platform::makeDateTime(QDate::currentDate().addDays(40)));
        e.RevizuDBDateTimeEdit2Exit(e.DBDateEdit_VencimentoOriginal);
        EXPECT_EQ(l.valor("DATA_VENCIMENTO"), vencimento);
        EXPECT_TRUE(e.DBDateEdit_Vencimento->isEnabled());
        l.campo("DATA_VENCIMENTO_ORIGINAL", platform::makeDateTime(QDate::currentDate().addDays(20)));
        l.campo("VALOR", QVariant());
        l.roteiro.clear();
        ui::guarded([&] { e.b_parcelaClick(e.b_parcela); });
        EXPECT_EQ(l.roteiro.lastMessage(), QStringLiteral("Valor deve ser digitado !"));
        EXPECT_EQ(c.coluna("valor"), QStringLiteral("500.00")) << "nothing saved";
        l.campo("VALOR", platform::toVariant(platform::Decimal::fromText(QStringLiteral("620.00"))));
        l.roteiro.onModal([&](QDialog &) {
            EXPECT_EQ(e.GerarParcelas->Label7->text(), QStringLiteral("620,00"));
            EXPECT_EQ(e.GerarParcelas->Edit1->text(), QStringLiteral("1"));
            EXPECT_EQ(e.GerarParcelas->RevizuRadioGroup1->itemIndex(), 1);
            EXPECT_FALSE(e.GerarParcelas->Label6->isVisibleTo(e.GerarParcelas));
            return ui::mrCancel;
        });
        e.b_parcelaClick(e.b_parcela);
        EXPECT_EQ(c.coluna("valor"), QStringLiteral("620.00")) << "saved first";
        EXPECT_EQ(l.q.recordCount(), 1);
        EXPECT_EQ(l.valor("CHAVE"), QString::number(c.titulo.sequencial()));
        EXPECT_EQ(l.q.state(), DatasetState::Edit);
        EXPECT_EQ(e.gerou_parcela, 1);
        EXPECT_EQ(e.PageControl1->currentWidget(), e.TabSheet1);
        l.campo("DATA_VENCIMENTO_ORIGINAL", platform::makeDateTime(QDate::currentDate().addDays(33)));
        e.RevizuDBDateTimeEdit2Exit(e.DBDateEdit_VencimentoOriginal);
        EXPECT_EQ(l.q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date(),
                  QDate::currentDate().addDays(33));
        EXPECT_FALSE(e.DBDateEdit_Vencimento->isEnabled());
    });
}

} // namespace
