// Complementary and substitute slip titles: the source's number split and the next free
// instalment, what the database does to the source and the new title and undoes again, two clerks
// storing one number, and the window "Título a Receber Detalhe - Boleto Complementar" as the clerk
// meets it: its proposals, its field rules, save and undo, the detail and the print step.
#include "Ambiente.h"
#include "Builders.h"
#include "FakeHttpServer.h"
#include "OutraSessao.h"
#include "TestDatabase.h"
#include "TituloComplementar.h"
#include "U_FuncoesTexto.h"
#include "U_MapeamentoDadosPlugBoleto.h"
#include "U_PlugBoleto.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <gtest/gtest.h>

using namespace testing_support;
namespace tc = titulo_complementar;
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
QDate hoje()
{
    return DataHoraServidor().date();
}

// A company's client with titles of one species, a bank account of bank 237 and the rows a title
// of the list joins.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente;
    ContaCorrente conta{{.banco = 237, .numero = QStringLiteral("70001")}};
    TituloReceberDados dados(const QString &numero, const QString &valor = QStringLiteral("1000.00"),
                             const QString &recebido = QStringLiteral("0"), int vencimento = 10)
    {
        return {.especieCobranca = 1,
                .numero = numero,
                .vencimento = hoje().addDays(vencimento),
                .valor = valor,
                .valorRecebido = recebido,
                .banco = 237,
                .contaCorrente = conta.sequencial(),
                .especieTitulo = 6,
                .empenho = 1001,
                .cliente = cliente.codigo()};
    }
    tc::Entrada entrada(const TituloReceber &t, const QString &numero, QChar origem, const char *tipo = "VA")
    {
        tc::Entrada e;
        e.titulo = t.sequencial();
        e.numero = numero;
        e.contaContabil = 1001;
        e.especieCobranca = 1;
        e.banco = 237;
        e.contaCorrente = conta.sequencial();
        e.vencimento = hoje().addDays(15);
        e.origemProcesso = origem;
        e.tipoValor = QString::fromLatin1(tipo);
        return e;
    }
};

void gera(const tc::Entrada &e)
{
    platform::db::Transaction t(BaseDados());
    tc::Gera(BaseDados(), e);
    t.commit();
}

QString gerado(qint64 origem)
{
    return sql(QStringLiteral("select string_agg(concat_ws('|', t.numero_titulo, t.valor, t.valor_recebido, "
                              "t.data_baixa is null, t.sequencial_titulo_anterior), ',') "
                              "from zorva_fin.titulo_receber t where t.sequencial_titulo_anterior = %1")
                   .arg(origem));
}

QString estadoDaOrigem(qint64 titulo)
{
    return sql(
        QStringLiteral("select concat_ws('|', valor_recebido, data_baixa is not null, coalesce(codigo_tipo_baixa, 0)) "
                       "from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
            .arg(titulo));
}

class SlipReplacement : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// ---- the number ----------------------------------------------------------------------------------------

TEST_F(SlipReplacement, TheSourcesNumberSplitsIntoPrefixInstalmentAndSuffix)
{
    Cenario c;
    const struct {
        const char *numero, *prefixo, *sufixo;
        qint64 parcela;
        int fim;
    } casos[] = {
        {"12345/1", "12345", "", 1, -1},   {"12345-3", "12345", "", 3, -1},
        {"12345", "", "", 12345, -1},      // no separator: no prefix, the whole number is the instalment
        {"12345-", "12345", "", 1, -1},    // an empty instalment reads 1
        {"100-2-7-A", "100-", "A", 27, 7}, // past a third separator, the suffix
    };
    for (const auto &caso : casos) {
        TituloReceber t(c.empresa, c.dados(QString::fromLatin1(caso.numero)));
        const tc::NumeroDividido n = tc::DivideNumero(BaseDados(), t.sequencial());
        EXPECT_EQ(n.prefixo, QString::fromLatin1(caso.prefixo)) << caso.numero;
        EXPECT_EQ(n.sufixo, QString::fromLatin1(caso.sufixo)) << caso.numero;
        EXPECT_EQ(n.parcela, caso.parcela) << caso.numero;
        EXPECT_EQ(n.fimParcela, caso.fim) << caso.numero;
    }
}

TEST_F(SlipReplacement, ATitleNumberIsSearchedAsItStandsWithItsWildcardsEscaped)
{
    Cenario c;
    TituloReceber a(c.empresa, c.dados(QStringLiteral("12345/1")));
    TituloReceber b(c.empresa, c.dados(QStringLiteral("12%5_1")));
    const tc::Chave chave{c.empresa.codigo(), c.cliente.codigo(), 6};
    EXPECT_EQ(tc::LocalizaTitulo(BaseDados(), chave, QStringLiteral("12345/1")), a.sequencial());
    EXPECT_EQ(tc::LocalizaTitulo(BaseDados(), chave, QStringLiteral("12%5_1")), b.sequencial());
    EXPECT_FALSE(tc::LocalizaTitulo(BaseDados(), chave, QStringLiteral("12%")));
    EXPECT_FALSE(tc::LocalizaTitulo(BaseDados(), chave, QStringLiteral("1234_/1")));
    // another species or client is not the same title
    EXPECT_FALSE(
        tc::LocalizaTitulo(BaseDados(), {c.empresa.codigo(), c.cliente.codigo(), 1}, QStringLiteral("12345/1")));
    EXPECT_EQ(LiteralLike(QStringLiteral("a\\b%c_d")), QStringLiteral("a\\\\b\\%c\\_d"));
}

// ---- what the database does -------------------------------------------------------------------------------

TEST_F(SlipReplacement, AComplementaryTitleIsWhatIsStillDueAndLeavesTheSourceAsItIs)
{
    Cenario c;
    TituloReceber origem(c.empresa,
                         c.dados(QStringLiteral("700/1"), QStringLiteral("1000.00"), QStringLiteral("300.00")));
    gera(c.entrada(origem, QStringLiteral("700-2"), u'C'));
    EXPECT_EQ(gerado(origem.sequencial()), QStringLiteral("700-2|700.00|0.00|t|%1").arg(origem.sequencial()));
    EXPECT_EQ(estadoDaOrigem(origem.sequencial()), QStringLiteral("300.00|f|0"));
    EXPECT_EQ(
        sql(QStringLiteral("select string_agg(concat_ws('|', coalesce(sequencial_titulo_origem, 0), "
                           "coalesce(sequencial_titulo_destino, 0) > 0, origem, origem_processo, tipo_valor, valor), "
                           "',' order by id_item_conversao_receber) from zorva_fin.item_conversao_receber "
                           "where sequencial_conversao = (select sequencial_conversao from "
                           "zorva_fin.item_conversao_receber where sequencial_titulo_origem = %1)")
                .arg(origem.sequencial())),
        QStringLiteral("%1|f|B|C|VA|0.00,0|t|B|C|VA|700.00").arg(origem.sequencial()));
    // the new title carries the account, collection type and due date given, and no slip data
    EXPECT_EQ(
        sql(QStringLiteral("select concat_ws('|', codigo_banco, sequencial_conta_corrente = %2, id_especie_cobranca, "
                           "data_vencimento::date = current_date + 15, numero_titulo_banco is null) "
                           "from zorva_fin.titulo_receber where sequencial_titulo_anterior = %1")
                .arg(origem.sequencial())
                .arg(c.conta.sequencial())),
        QStringLiteral("237|t|1|t|t"));

    platform::db::Transaction t(BaseDados());
    tc::Exclui(BaseDados(), origem.sequencial());
    t.commit();
    EXPECT_EQ(gerado(origem.sequencial()), QString());
    EXPECT_EQ(estadoDaOrigem(origem.sequencial()), QStringLiteral("300.00|f|0"));
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.item_conversao_receber where sequencial_titulo_origem = %1")
                .arg(origem.sequencial())),
        QStringLiteral("0"));
}

TEST_F(SlipReplacement, ASubstituteSettlesTheSourceByTheConversionAndItsUndoOpensItAgain)
{
    Cenario c;
    TituloReceber origem(c.empresa, c.dados(QStringLiteral("701/1"), QStringLiteral("1000.00")));
    exec(QStringLiteral(
             "update zorva_fin.titulo_receber set multa = 20, mora_diaria = 0.5, data_vencimento = current_date - 4 "
             "where sequencial_titulo_receber = %1")
             .arg(origem.sequencial()));
    gera(c.entrada(origem, QStringLiteral("701-2"), u'S', "VT"));
    // the updated value: 1000 + fine 20 + 4 days of 0.50
    EXPECT_EQ(gerado(origem.sequencial()), QStringLiteral("701-2|1022.00|0.00|t|%1").arg(origem.sequencial()));
    EXPECT_EQ(estadoDaOrigem(origem.sequencial()),
              QStringLiteral("1000.00|t|") +
                  sql(QStringLiteral("select min(codigo_tipo_baixa) from zorva_fin.tipo_baixa where tipo = 'V'")));

    platform::db::Transaction t(BaseDados());
    tc::Exclui(BaseDados(), origem.sequencial());
    t.commit();
    EXPECT_EQ(gerado(origem.sequencial()), QString());
    EXPECT_EQ(estadoDaOrigem(origem.sequencial()), QStringLiteral("0.00|f|0"));
}

TEST_F(SlipReplacement, TheDatabaseRefusesWhatWouldBreakTheTitlesAndLeavesNothing)
{
    Cenario c;
    ContaCorrente outroBanco{{.banco = 341, .numero = QStringLiteral("70002")}};
    TituloReceber origem(c.empresa, c.dados(QStringLiteral("702/1")));
    TituloReceber existente(c.empresa, c.dados(QStringLiteral("702-2")));
    TituloReceber liquidado(c.empresa, c.dados(QStringLiteral("703/1")));
    exec(QStringLiteral("update zorva_fin.titulo_receber set data_baixa = current_date, valor_recebido = valor "
                        "where sequencial_titulo_receber = %1")
             .arg(liquidado.sequencial()));
    const auto recusa = [&](tc::Entrada e) {
        try {
            gera(e);
        } catch (const platform::DatabaseError &erro) {
            return erro.message();
        }
        return QStringLiteral("(aceito)");
    };
    tc::Entrada contaErrada = c.entrada(origem, QStringLiteral("702-3"), u'C');
    contaErrada.contaCorrente = outroBanco.sequencial();
    EXPECT_TRUE(recusa(contaErrada).contains(QStringLiteral("Número da conta inválido ou não pertence ao Banco!")));
    EXPECT_TRUE(
        recusa(c.entrada(origem, QStringLiteral("702-2"), u'C'))
            .contains(QStringLiteral("Já existe o título 702-2 deste cliente e espécie. Informe outro número.")));
    EXPECT_TRUE(
        recusa(c.entrada(liquidado, QStringLiteral("703-2"), u'S')).contains(QStringLiteral("já está liquidado")));
    EXPECT_EQ(gerado(origem.sequencial()) + gerado(liquidado.sequencial()), QString());
    EXPECT_EQ(
        sql(QStringLiteral(
                "select count(*) from zorva_fin.item_conversao_receber where sequencial_titulo_origem in (%1, %2)")
                .arg(origem.sequencial())
                .arg(liquidado.sequencial())),
        QStringLiteral("0"));

    // a second replacement of the same slip, and an undo once the new slip was stored
    gera(c.entrada(origem, QStringLiteral("702-3"), u'C'));
    EXPECT_TRUE(recusa(c.entrada(origem, QStringLiteral("702-4"), u'C'))
                    .contains(QStringLiteral("já possui um título gerado para substituir o seu boleto")));
    exec(
        QStringLiteral(
            "insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, origem) "
            "select nextval('zorva_fin.sq_titulo_receber_boleto'), sequencial_titulo_receber, 'M' "
            "from zorva_fin.titulo_receber where sequencial_titulo_anterior = %1")
            .arg(origem.sequencial()));
    platform::db::Transaction t(BaseDados());
    EXPECT_THROW(tc::Exclui(BaseDados(), origem.sequencial()), platform::DatabaseError);
    t.commit();
    EXPECT_EQ(gerado(origem.sequencial()), QStringLiteral("702-3|1000.00|0.00|t|%1").arg(origem.sequencial()));
    exec(QStringLiteral(
             "delete from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber in "
             "(select sequencial_titulo_receber from zorva_fin.titulo_receber where sequencial_titulo_anterior = %1)")
             .arg(origem.sequencial()));
    exec(QStringLiteral("call zorva_fin.pkg_titulo_receber__exclui_titulo_complementar(%1)").arg(origem.sequencial()));
}

TEST_F(SlipReplacement, TwoClerksStoringTheSameNumberAtOnceGetOneTitleAndAClearRefusal)
{
    Cenario c;
    TituloReceber a(c.empresa, c.dados(QStringLiteral("800/1")));
    TituloReceber b(c.empresa, c.dados(QStringLiteral("801/1")));
    QString recusa;
    {
        // The other clerk stores 800-2 for title 801/1 and has not committed yet.
        TransacaoConcorrente outro(
            QStringLiteral("call zorva_fin.pkg_titulo_receber__gera_titulo_complementar(%1, "
                           "'800-2', 1001, 1, 237, %2, (current_date + 15)::timestamp, 'C', 'VA')")
                .arg(b.sequencial())
                .arg(c.conta.sequencial()));
        try {
            gera(c.entrada(a, QStringLiteral("800-2"), u'C'));
        } catch (const platform::DatabaseError &erro) {
            recusa = erro.message();
        }
    }
    EXPECT_TRUE(recusa.contains(QStringLiteral("Já existe o título 800-2"))) << recusa.toStdString();
    EXPECT_EQ(gerado(a.sequencial()), QString());
    EXPECT_EQ(gerado(b.sequencial()), QStringLiteral("800-2|1000.00|0.00|t|%1").arg(b.sequencial()));
    exec(QStringLiteral("call zorva_fin.pkg_titulo_receber__exclui_titulo_complementar(%1)").arg(b.sequencial()));
}

// ---- the window --------------------------------------------------------------------------------------------

// The list, hidden, on one title of a company, and the window on its row while a step runs.
struct Janela {
    ui::ScriptedUi roteiro;
    ListaNoTitulo noTitulo;
    std::unique_ptr<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar> w =
        ui::make<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar>();
    Janela(int empresa, qint64 titulo, const char *origem = "C") : noTitulo(nullptr, empresa, titulo)
    {
        w->Titulo = &noTitulo.titulo();
        w->v_origem_processo = QString::fromLatin1(origem);
    }
    void mostra(const std::function<void(TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &)> &passo)
    {
        bool viu = false;
        roteiro.onModal([&](QDialog &) {
            viu = true;
            passo(*w);
            return int(ui::mrCancel);
        });
        w->showModal();
        EXPECT_TRUE(viu);
    }
};

TEST_F(SlipReplacement, TheWindowProposesTheNextFreeNumberAndADueDateOfTodayOrLater)
{
    Cenario c;
    TituloReceber vencido(c.empresa,
                          c.dados(QStringLiteral("12345/1"), QStringLiteral("1000.00"), QStringLiteral("250.00"), -10));
    TituloReceber existente(c.empresa, c.dados(QStringLiteral("12345-2")));
    TituloReceber aVencer(c.empresa,
                          c.dados(QStringLiteral("900/1"), QStringLiteral("500.00"), QStringLiteral("0"), 8));
    exec(QStringLiteral(
             "update zorva_fin.titulo_receber set multa = 20, mora_diaria = 1 where sequencial_titulo_receber = %1")
             .arg(vencido.sequencial()));
    {
        Janela j(c.empresa.codigo(), vencido.sequencial());
        j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Título a Receber Detalhe - Boleto Complementar"));
            EXPECT_EQ(w.edtTitulo->text(), QStringLiteral("12345-3")); // 12345-2 is taken
            EXPECT_EQ(w.edtDataVencimento->date(), hoje());
            EXPECT_EQ(w.edtBanco->text(), QStringLiteral("237"));
            EXPECT_EQ(w.edtContaCorrente->text(), QStringLiteral("70001"));
            EXPECT_EQ(w.edtContaContabil->text(), QStringLiteral("1001"));
            EXPECT_TRUE(w.edtCliente->text().startsWith(QString::number(c.cliente.codigo()) + QStringLiteral(" - ")));
            // updated (750 open + 20 fine + 10 days of 1.00) by default, open on "Aberto"
            EXPECT_EQ(w.cxRadioGroupValor->itemIndex(), 1);
            EXPECT_EQ(w.lblValor->text(), QStringLiteral("780,00"));
            w.cxRadioGroupValor->setItemIndex(0);
            w.cxRadioGroupValorClick(w.cxRadioGroupValor);
            EXPECT_EQ(w.lblValor->text(), QStringLiteral("750,00"));
            EXPECT_EQ(w.B_Gravar->text(), QStringLiteral("&Gravar"));
            EXPECT_FALSE(w.b_detalhe->isEnabled());
            EXPECT_FALSE(w.b_imprime->isEnabled());
        });
    }
    {
        // the company's own instalment separator and format
        exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, separador_sufixo_parcela, "
                            "formato_sufixo_parcela) values (%1, %1, '/', '00')")
                 .arg(c.empresa.codigo()));
        TituloReceber comFormato(c.empresa, c.dados(QStringLiteral("905/01")));
        Janela j(c.empresa.codigo(), comFormato.sequencial());
        j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
            EXPECT_EQ(w.edtTitulo->text(), QStringLiteral("905/02"));
        });
        exec(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1").arg(c.empresa.codigo()));
    }
    {
        Janela j(c.empresa.codigo(), aVencer.sequencial(), "S");
        j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Título a Receber Detalhe - Boleto Substituto"));
            EXPECT_EQ(w.edtTitulo->text(), QStringLiteral("900-2"));
            EXPECT_EQ(w.edtDataVencimento->date(), hoje().addDays(8));
        });
    }
}

TEST_F(SlipReplacement, ACollectionTypeOfKindCOLocksTheBankUnlessTheTitleUsesACorrespondent)
{
    Cenario c;
    ContaCorrente correspondente{{.banco = 341, .numero = QStringLiteral("70009")}};
    TituloReceber proprio(c.empresa, c.dados(QStringLiteral("910/1")));
    TituloReceberDados d = c.dados(QStringLiteral("911/1"));
    TituloReceber viaCorrespondente(c.empresa, d);
    exec(QStringLiteral("update zorva_fin.titulo_receber set banco_correspondente = 341, seq_conta_correspondente = %2 "
                        "where sequencial_titulo_receber = %1")
             .arg(viaCorrespondente.sequencial())
             .arg(correspondente.sequencial()));
    {
        Janela j(c.empresa.codigo(), proprio.sequencial());
        j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
            w.edtEspecieCobranca->setText(QStringLiteral("6")); // "COBRANÇA HORIZONTE", CO of bank 341
            w.edtEspecieCobrancaExit(w.edtEspecieCobranca);
            EXPECT_EQ(w.edtBanco->text(), QStringLiteral("341"));
            EXPECT_FALSE(w.edtBanco->isEnabled());
            EXPECT_FALSE(w.b_Banco->isEnabled());
            EXPECT_TRUE(w.edtContaCorrente->text().isEmpty() ||
                        w.edtContaCorrente->text() ==
                            sql(QStringLiteral("select cc.numero_conta from zorva_fin.banco b "
                                               "join zorva_fin.conta_corrente cc on "
                                               "cc.sequencial_conta_corrente = b.sequencial_conta_corrente "
                                               "where b.codigo_banco = 341")));
            w.edtEspecieCobranca->setText(QStringLiteral("2")); // "CARTEIRA", not CO
            w.edtEspecieCobrancaExit(w.edtEspecieCobranca);
            EXPECT_TRUE(w.edtBanco->isEnabled());
            w.edtEspecieCobranca->clear();
            w.edtEspecieCobrancaExit(w.edtEspecieCobranca);
            EXPECT_EQ(w.lblEspecieCobranca->text(), QStringLiteral("< Todos >"));
        });
    }
    {
        Janela j(c.empresa.codigo(), viaCorrespondente.sequencial());
        j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
            EXPECT_EQ(w.edtBanco->text(), QStringLiteral("341"));
            EXPECT_EQ(w.edtContaCorrente->text(), QStringLiteral("70009"));
            w.edtEspecieCobranca->setText(QStringLiteral("1"));
            w.edtEspecieCobrancaExit(w.edtEspecieCobranca);
            EXPECT_EQ(w.edtBanco->text(), QStringLiteral("341"));
            EXPECT_TRUE(w.edtBanco->isEnabled());
        });
    }
}

TEST_F(SlipReplacement, SaveAndUndoShowWhatWasStoredAndTheRefusalsKeepTheWindow)
{
    Cenario c;
    TituloReceber origem(c.empresa,
                         c.dados(QStringLiteral("920/1"), QStringLiteral("1000.00"), QStringLiteral("400.00")));
    Janela j(c.empresa.codigo(), origem.sequencial());
    j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
        // the bank and the account first
        w.edtBanco->setText(QStringLiteral("999"));
        EXPECT_THROW(w.B_GravarClick(w.B_Gravar), platform::Abort);
        EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Banco inválido! Verifique!"));
        w.edtBanco->setText(QStringLiteral("237"));
        w.edtContaCorrente->setText(QStringLiteral("99999"));
        w.edtContaCorrenteExit(w.edtContaCorrente);
        EXPECT_THROW(w.B_GravarClick(w.B_Gravar), platform::Abort);
        EXPECT_EQ(j.roteiro.lastMessage(),
                  QStringLiteral("Número da conta inválido ou não pertence ao Banco! Verifique!"));
        EXPECT_EQ(gerado(origem.sequencial()), QString());
        w.edtContaCorrente->setText(QStringLiteral("70001"));
        w.edtContaCorrenteExit(w.edtContaCorrente);

        w.B_GravarClick(w.B_Gravar);
        const QString chave = sql(QStringLiteral("select sequencial_titulo_receber from zorva_fin.titulo_receber "
                                                 "where sequencial_titulo_anterior = %1")
                                      .arg(origem.sequencial()));
        EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Conversão realizada com sucesso! Gerado a Chave ") + chave);
        EXPECT_EQ(w.B_Gravar->text(), QStringLiteral("&Desfazer"));
        EXPECT_TRUE(w.b_detalhe->isEnabled());
        EXPECT_TRUE(w.b_imprime->isEnabled());
        EXPECT_EQ(gerado(origem.sequencial()), QStringLiteral("920-2|600.00|0.00|t|%1").arg(origem.sequencial()));

        // the detail shows the new title
        j.roteiro.onModal([&](QDialog &d) {
            auto *v = static_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza *>(&d);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalhes Título Receber"));
            EXPECT_EQ(v->Textos.size(), 25);
            EXPECT_EQ(v->Textos[0]->text(), chave);
            EXPECT_EQ(v->Textos[4]->text(), QStringLiteral("920-2"));
            EXPECT_EQ(v->Textos[17]->text(), QStringLiteral("600,00"));
            return int(ui::mrOk);
        });
        w.b_detalheClick(w.b_detalhe);
        EXPECT_EQ(j.roteiro.modalWindows.last(), QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza"));

        // undo: asked, refused while the new slip is stored, done once it is not
        exec(QStringLiteral(
                 "insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
                 "sequencial_titulo_receber, origem) values (nextval('zorva_fin.sq_titulo_receber_boleto'), %1, 'M')")
                 .arg(chave));
        j.roteiro.answer(ui::mrYes);
        w.B_GravarClick(w.B_Gravar);
        EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Operação não permitida o boleto já foi impresso!"));
        EXPECT_EQ(w.B_Gravar->text(), QStringLiteral("&Desfazer"));
        exec(QStringLiteral("delete from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
                 .arg(chave));
        j.roteiro.answer(ui::mrNo);
        w.B_GravarClick(w.B_Gravar);
        EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Deseja realmente desfazer a Conversão do Título?"));
        EXPECT_FALSE(gerado(origem.sequencial()).isEmpty());
        j.roteiro.answer(ui::mrYes);
        w.B_GravarClick(w.B_Gravar);
        EXPECT_EQ(j.roteiro.lastMessage(), QStringLiteral("Conversão desfeita com sucesso!"));
        EXPECT_EQ(w.B_Gravar->text(), QStringLiteral("&Gravar"));
        EXPECT_FALSE(w.b_detalhe->isEnabled());
        EXPECT_FALSE(w.b_imprime->isEnabled());
        EXPECT_EQ(gerado(origem.sequencial()), QString());
    });
}

TEST_F(SlipReplacement, ANumberAnotherClerkStoredMeanwhileIsRefusedAndTheWindowKeepsItsState)
{
    Cenario c;
    TituloReceber origem(c.empresa, c.dados(QStringLiteral("930/1")));
    TituloReceber outra(c.empresa, c.dados(QStringLiteral("931/1")));
    Janela j(c.empresa.codigo(), origem.sequencial());
    j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
        ASSERT_EQ(w.edtTitulo->text(), QStringLiteral("930-2"));
        TransacaoConcorrente outro(
            QStringLiteral("call zorva_fin.pkg_titulo_receber__gera_titulo_complementar(%1, "
                           "'930-2', 1001, 1, 237, %2, (current_date + 15)::timestamp, 'S', 'VA')")
                .arg(outra.sequencial())
                .arg(c.conta.sequencial()));
        EXPECT_THROW(w.B_GravarClick(w.B_Gravar), platform::DatabaseError);
        EXPECT_EQ(w.B_Gravar->text(), QStringLiteral("&Gravar"));
        EXPECT_FALSE(w.b_imprime->isEnabled());
        EXPECT_EQ(w.edtTitulo->text(), QStringLiteral("930-2"));
    });
    EXPECT_EQ(gerado(origem.sequencial()), QString());
    EXPECT_EQ(gerado(outra.sequencial()), QStringLiteral("930-2|1000.00|0.00|t|%1").arg(outra.sequencial()));
    exec(QStringLiteral("call zorva_fin.pkg_titulo_receber__exclui_titulo_complementar(%1)").arg(outra.sequencial()));
}

TEST_F(SlipReplacement, PrintingANewTitleWhoseAccountIsNotHomologatedWarnsAndOpensNoDialog)
{
    Cenario c;
    TituloReceber origem(c.empresa, c.dados(QStringLiteral("940/1")));
    Janela j(c.empresa.codigo(), origem.sequencial(), "S");
    j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
        w.B_GravarClick(w.B_Gravar);
        ASSERT_TRUE(w.Gerado());
        const int modais = int(j.roteiro.modalWindows.size());
        j.roteiro.clear();
        w.b_imprimeClick(w.b_imprime);
        ASSERT_EQ(j.roteiro.messages.size(), 1);
        EXPECT_TRUE(j.roteiro.messages[0].text.startsWith(QStringLiteral(
            "ATENÇÃO: Não está homologada a impressão de boleto para a conta 70001-1, espécie de cobrança 00001")))
            << j.roteiro.messages[0].text.toStdString();
        EXPECT_TRUE(j.roteiro.modalWindows.isEmpty());
        Q_UNUSED(modais);
        j.roteiro.answer(ui::mrYes);
        w.B_GravarClick(w.B_Gravar); // undone, for the next cases
    });
}

TEST_F(SlipReplacement, AStoredSlipOfTheNewTitleIsShownByTheSlipEngine)
{
    Cenario c;
    TituloReceber origem(c.empresa, c.dados(QStringLiteral("950/1")));
    Janela j(c.empresa.codigo(), origem.sequencial(), "S");
    j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
        w.B_GravarClick(w.B_Gravar);
        ASSERT_TRUE(w.Gerado());
        const QString novo = sql(QStringLiteral("select sequencial_titulo_receber from zorva_fin.titulo_receber "
                                                "where sequencial_titulo_anterior = %1")
                                     .arg(origem.sequencial()));
        exec(QStringLiteral("insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
                            "sequencial_titulo_receber, origem, nome_arquivo, boleto_impresso) values "
                            "(nextval('zorva_fin.sq_titulo_receber_boleto'), %1, 'M', '../../Tit%1.pdf', "
                            "convert_to('%PDF-1.4 boleto', 'UTF8'))")
                 .arg(novo));
        w.b_imprimeClick(w.b_imprime);
        ASSERT_EQ(j.roteiro.openedFiles.size(), 1);
        EXPECT_TRUE(j.roteiro.openedFiles[0].path.endsWith(QStringLiteral("/Tit%1.pdf").arg(novo)));
        EXPECT_EQ(j.roteiro.openedFiles[0].bytes, QByteArray("%PDF-1.4 boleto"));
        exec(QStringLiteral("delete from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
                 .arg(novo));
        j.roteiro.answer(ui::mrYes);
        w.B_GravarClick(w.B_Gravar);
        EXPECT_FALSE(w.Gerado());
    });
}

// The new title saved, its key, and the window's print step run on it.
QString salvaNovo(TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w, qint64 origem)
{
    w.B_GravarClick(w.B_Gravar);
    EXPECT_TRUE(w.Gerado());
    return sql(QStringLiteral("select sequencial_titulo_receber from zorva_fin.titulo_receber "
                              "where sequencial_titulo_anterior = %1")
                   .arg(origem));
}

TEST_F(SlipReplacement, PrintingANewTitleWithoutASlipOpensThePrintDialogOnItWithTheCompanysValueOption)
{
    Cenario c;
    exec(QStringLiteral("insert into zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, "
                        "sequencial_conta_corrente, homologado) values (%1, 1, %1, 1)")
             .arg(c.conta.sequencial()));
    // The sales setting of the slip's value option: 1 fixes the dialog on the original value
    // without a base date; without it the clerk chooses.
    const struct {
        const char *parametro;
        bool opcaoLivre;
    } casos[] = {{nullptr, true}, {"1", false}};
    int n = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.parametro ? k.parametro : "none");
        if (k.parametro)
            exec(QStringLiteral("insert into zorva_ven.parametros (codigo_empresa, desconto_abatimento_boleto) "
                                "values (%1, %2)")
                     .arg(c.empresa.codigo())
                     .arg(QLatin1String(k.parametro)));
        TituloReceber origem(c.empresa, c.dados(QStringLiteral("96%1/1").arg(n++)));
        Janela j(c.empresa.codigo(), origem.sequencial(), "S");
        j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
            const QString novo = salvaNovo(w, origem.sequencial());
            bool viu = false;
            j.roteiro.clear();
            j.roteiro.onModal([&](QDialog &d) {
                auto *dialogo = qobject_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto *>(&d);
                EXPECT_NE(dialogo, nullptr);
                if (!dialogo)
                    return int(ui::mrCancel);
                viu = true;
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Impressão Boleto"));
                EXPECT_EQ(dialogo, F_Titulo_Receber_Novo_Detalhe_Boleto);
                EXPECT_EQ(QString::number(dialogo->sequencialTitulo()), novo);
                EXPECT_EQ(dialogo->rdgValorDocumento->isEnabled(), k.opcaoLivre);
                EXPECT_EQ(dialogo->rdgValorDocumento->itemIndex(), 0);
                return int(ui::mrCancel);
            });
            w.b_imprimeClick(w.b_imprime);
            EXPECT_TRUE(viu);
            EXPECT_TRUE(j.roteiro.messages.isEmpty()) << j.roteiro.lastMessage().toStdString();
            // released either way
            EXPECT_EQ(F_Titulo_Receber_Novo_Detalhe_Boleto, nullptr);
            j.roteiro.answer(ui::mrYes);
            w.B_GravarClick(w.B_Gravar);
        });
    }
    exec(QStringLiteral("delete from zorva_fin.homologacao_boleto where id_homologacao_boleto = %1;"
                        "delete from zorva_ven.parametros where codigo_empresa = %2")
             .arg(c.conta.sequencial())
             .arg(c.empresa.codigo()));
}

const QByteArray kPdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";

// The registration service of our own on 127.0.0.1: it registers every slip as "pb-1", lists it
// as issued and prepares its print batch "P1"; the download hands back a PDF.
class SlipReplacementService : public SlipReplacement {
protected:
    static void SetUpTestSuite()
    {
        SlipReplacement::SetUpTestSuite();
        CriaListasPlugBoleto();
    }
    static void TearDownTestSuite() { LiberaListasPlugBoleto(); }
    void SetUp() override
    {
        plug_boleto::DefineEspera([this](int ms) {
            esperas << ms;
            esperaForaDaJanela = QThread::currentThread() != QCoreApplication::instance()->thread();
        });
        servico.responder = [](const RecordedRequest &r) {
            ScriptedReply s;
            if (r.method == "POST" && r.path.endsWith("/api/v1/boletos/lote"))
                s.body = R"({"_status":"sucesso","_dados":{"_sucesso":[{"idintegracao":"pb-1"}],"_falha":[]}})";
            else if (r.method == "GET")
                s.body = R"({"_status":"sucesso","_dados":[{"idintegracao":"pb-1","situacao":"EMITIDO"}]})";
            else
                s.body = R"({"_status":"sucesso","_dados":{"protocolo":"P1"}})";
            return s;
        };
        download.responder = [](const RecordedRequest &) { return ScriptedReply{200, kPdf}; };
        // What the library's connection was doing while each request came in.
        const auto emTransacao = [this](const RecordedRequest &) { transacoes << BaseDados().inTransaction(); };
        servico.onRequest = emTransacao;
        download.onRequest = emTransacao;
    }
    void TearDown() override { plug_boleto::DefineEspera({}); }
    FakeHttpServer servico, download;
    Ambiente url{plug_boleto::kUrlServico, servico.baseUrl().toUtf8()};
    Ambiente urlDownload{plug_boleto::kUrlDownload, download.baseUrl().toUtf8()};
    Ambiente sh{plug_boleto::kCnpjSoftwareHouse, "12345678000195"};
    Ambiente token{plug_boleto::kToken, "0123456789abcdef0123456789abcdef"};
    Ambiente cedente{plug_boleto::kCnpjCedente, "12345678000195"};
    QList<int> esperas;
    QList<bool> transacoes;
    bool esperaForaDaJanela = false;
};

TEST_F(SlipReplacementService, AStoredSlipOfAnAccountOfTypePMIsRegisteredAndPrintedThroughTheService)
{
    Cenario c;
    exec(QStringLiteral("update zorva_fin.conta_corrente set tipo_remessa = 'PM' where sequencial_conta_corrente = %1")
             .arg(c.conta.sequencial()));
    TituloReceber origem(c.empresa, c.dados(QStringLiteral("970/1")));
    Janela j(c.empresa.codigo(), origem.sequencial(), "S");
    j.mostra([&](TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &w) {
        const QString novo = salvaNovo(w, origem.sequencial());
        exec(QStringLiteral("update zorva_fin.titulo_receber set numero_titulo_banco = '00000970' "
                            "where sequencial_titulo_receber = %1;"
                            "insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
                            "sequencial_titulo_receber, origem, nome_arquivo, boleto_impresso) values "
                            "(nextval('zorva_fin.sq_titulo_receber_boleto'), %1, 'M', 'Tit%1.pdf', "
                            "convert_to('%PDF-1.4 antigo', 'UTF8'))")
                 .arg(novo));
        j.roteiro.clear();
        w.b_imprimeClick(w.b_imprime);
        EXPECT_TRUE(j.roteiro.messages.isEmpty()) << j.roteiro.lastMessage().toStdString();
        EXPECT_TRUE(j.roteiro.modalWindows.isEmpty());
        // registered, listed, its batch asked for and downloaded, printed without being opened
        QStringList pedidos;
        for (const RecordedRequest &r : std::as_const(servico.requests))
            pedidos << QString::fromLatin1(r.method + ' ' + r.path);
        for (const RecordedRequest &r : std::as_const(download.requests))
            pedidos << QString::fromLatin1(r.method + ' ' + r.path);
        EXPECT_EQ(pedidos,
                  QStringList({"POST /api/v1/boletos/lote", "GET /api/v1/boletos?IdIntegracao=pb-1",
                               "POST /api/v1/boletos/impressao/lote", "GET /api/v1/boletos/impressao/lote/P1"}));
        ASSERT_FALSE(servico.requests.isEmpty());
        const QByteArray registro = servico.requests.first().body;
        EXPECT_TRUE(registro.contains("\"TituloNossoNumero\":\"00000970\"")) << registro.toStdString();
        EXPECT_TRUE(registro.contains("\"TituloValor\":\"1.000,00\"")) << registro.toStdString();
        EXPECT_EQ(transacoes, QList<bool>(4, false));
        EXPECT_EQ(esperas, QList<int>({6000}));
        EXPECT_TRUE(esperaForaDaJanela);
        ASSERT_EQ(j.roteiro.printedFiles.size(), 1);
        EXPECT_EQ(j.roteiro.printedFiles[0].bytes, kPdf);
        EXPECT_TRUE(j.roteiro.openedFiles.isEmpty());
        EXPECT_EQ(sql(QStringLiteral("select id_integracao_plugboleto || '|' || tipo_remessa "
                                     "from zorva_fin.titulo_receber where sequencial_titulo_receber = %1")
                          .arg(novo)),
                  QStringLiteral("pb-1|PM"));
        exec(QStringLiteral("delete from zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
                 .arg(novo));
        j.roteiro.answer(ui::mrYes);
        w.B_GravarClick(w.B_Gravar);
    });
}

} // namespace
