// A manual receivable title sent for approval and brought back to editing: the service on the
// title read under its row lock (a second clerk's change meanwhile, a settled title, a title
// waiting for approval), the editor's strip and button by situation and company, the approval
// document stored with the new situation in one transaction (replaced by a second sheet, neither
// stored when the document fails), and the title sheet itself (its page, its PDF text, a foreign
// title's updated value, a company the clerk may not see).
#include "AprovacaoTituloReceber.h"
#include "Builders.h"
#include "EditorNoTitulo.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBText.h"
#include "controls/ToolBar.h"
#include "db/Transaction.h"
#include "report/Report.h"

#include <QFrame>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
namespace ui = platform::ui;
namespace aprovacao = aprovacao_titulo_receber;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class TitleApproval : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A manual "Diversos" title of a company that demands approval (or not), in a situation.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente{{QStringLiteral("Curtume Cliente Ltda"), QStringLiteral("CURTUME"),
                               QStringLiteral("12.345.678/0001-95"), QString()}};
    EspecieTitulo especie{{0, QStringLiteral("DMA")}};
    Empenho empenho;
    TituloReceber titulo{empresa, dados()};
    explicit Cenario(const QString &situacao = QStringLiteral("P"), int obriga = 1)
    {
        exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, codigo_especie_cobranca, "
                            "obrig_aprov_receber_manuais) values (nextval('zorva_fin.sq_parametros'), %1, 1, %2);"
                            "update zorva_fin.titulo_receber set manual = 1, situacao_aprovacao = nullif('%3', ''), "
                            "usuario_aprovacao = 'GERENTE', data_aprovacao = localtimestamp(0) - interval '1 day' "
                            "where sequencial_titulo_receber = %4")
                 .arg(empresa.codigo())
                 .arg(obriga)
                 .arg(situacao)
                 .arg(titulo.sequencial()));
    }
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.titulo_receber_anexo where sequencial_titulo_receber = %1;"
                            "delete from zorva_fin.parametros where codigo_empresa = %2")
                 .arg(titulo.sequencial())
                 .arg(empresa.codigo()));
    }
    TituloReceberDados dados() const
    {
        TituloReceberDados d;
        d.numero = QStringLiteral("AP-1");
        d.cliente = cliente.codigo();
        d.especieTitulo = especie.sequencial();
        d.empenho = empenho.codigo();
        d.emissao = QDate::currentDate().addDays(-3);
        d.vencimento = QDate::currentDate().addDays(27);
        d.valor = QStringLiteral("1250.00");
        return d;
    }
    QString coluna(const char *c) const
    {
        return sql(QStringLiteral("select %1 from zorva_fin.titulo_receber where sequencial_titulo_receber = %2")
                       .arg(QLatin1String(c))
                       .arg(titulo.sequencial()));
    }
    QString anexos() const
    {
        return sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber_anexo "
                                  "where sequencial_titulo_receber = %1")
                       .arg(titulo.sequencial()));
    }
};

std::variant<aprovacao::Resultado, aprovacao::Recusa> Muda(const Cenario &c, aprovacao::Direcao d, const char *vista)
{
    platform::db::Transaction t(BaseDados());
    auto r = aprovacao::MudaSituacao(BaseDados(), {c.titulo.sequencial(), d, QString::fromLatin1(vista)});
    t.commit();
    return r;
}

// The situations each direction takes, and what refuses it, on the title as stored.
TEST_F(TitleApproval, TheSituationChangesOnlyFromWhatIsStored)
{
    using aprovacao::Direcao;
    using aprovacao::Recusa;
    const struct {
        const char *gravada, *vista;
        Direcao direcao;
        bool baixado;
        std::optional<Recusa> recusa;
        const char *depois;
    } casos[] = {
        {"P", "P", Direcao::Enviar, false, {}, "N"},
        {"", "", Direcao::Enviar, false, {}, "N"},
        {"A", "A", Direcao::Retornar, false, {}, "P"},
        {"R", "R", Direcao::Retornar, false, {}, "P"},
        {"N", "N", Direcao::Enviar, false, Recusa::AguardandoAprovacao, "N"},
        {"N", "N", Direcao::Retornar, false, Recusa::AguardandoAprovacao, "N"},
        {"P", "P", Direcao::Enviar, true, Recusa::Baixado, "P"},
        {"A", "A", Direcao::Retornar, true, Recusa::Baixado, "A"},
        {"A", "P", Direcao::Enviar, false, Recusa::SituacaoAlterada, "A"},
        {"P", "P", Direcao::Retornar, false, Recusa::SituacaoAlterada, "P"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.gravada) + " " + k.vista + " " + std::to_string(int(k.direcao)));
        Cenario c(QString::fromLatin1(k.gravada));
        if (k.baixado)
            exec(QStringLiteral("update zorva_fin.titulo_receber set data_baixa = current_date "
                                "where sequencial_titulo_receber = %1")
                     .arg(c.titulo.sequencial()));
        const auto r = Muda(c, k.direcao, k.vista);
        if (k.recusa) {
            ASSERT_TRUE(std::holds_alternative<Recusa>(r));
            EXPECT_EQ(std::get<Recusa>(r), *k.recusa);
            EXPECT_EQ(c.coluna("usuario_aprovacao"), QStringLiteral("GERENTE")) << "nothing written";
        } else {
            ASSERT_TRUE(std::holds_alternative<aprovacao::Resultado>(r));
            EXPECT_EQ(c.coluna("usuario_aprovacao"), QString()) << "approver emptied";
            EXPECT_EQ(c.coluna("data_aprovacao"), QString());
        }
        EXPECT_EQ(aprovacao::Situacao(c.coluna("situacao_aprovacao")), QString::fromLatin1(k.depois));
    }
}

// Two clerks at once: the second clerk's send commits while this one waits for the title's lock;
// this one then reads "N" and is refused instead of sending it again.
TEST_F(TitleApproval, ASecondClerkSendingMeanwhileIsSeenUnderTheLock)
{
    Cenario c;
    TransacaoConcorrente outro(QStringLiteral("update zorva_fin.titulo_receber set situacao_aprovacao = 'N' "
                                              "where sequencial_titulo_receber = %1")
                                   .arg(c.titulo.sequencial()));
    const auto r = Muda(c, aprovacao::Direcao::Enviar, "P");
    ASSERT_TRUE(std::holds_alternative<aprovacao::Recusa>(r));
    EXPECT_EQ(std::get<aprovacao::Recusa>(r), aprovacao::Recusa::AguardandoAprovacao);
}

// The strip and the button: shown for a manual "Diversos" title of a company that demands approval,
// in the situation's colours (the strip painted so), with the caption that goes the other way.
TEST_F(TitleApproval, TheStripShowsTheSituationInItsColours)
{
    const struct {
        const char *situacao;
        int obriga;
        const char *origem;
        bool visivel;
        QColor fundo, texto;
        const char *botao, *rotulo, *descricao;
    } casos[] = {
        {"P", 1, "D", true, QColor(43, 120, 228), Qt::white, "Enviar Aprovação", "Aprovação", "Pendente"},
        {"N", 1, "D", true, Qt::yellow, Qt::black, "Retornar Edição", "Aprovação", "Aguardando Aprovação"},
        {"A", 1, "D", true, QColor(0, 158, 15), Qt::white, "Retornar Edição", "Aprovação", "Aprovado"},
        {"R", 1, "D", true, Qt::red, Qt::white, "Retornar Edição", "Reprovação", "Reprovado"},
        {"P", 0, "D", false, {}, {}, "", "", ""},
        {"P", 1, "P", false, {}, {}, "", "", ""},
        {"P", 1, "-", false, {}, {}, "", "", ""}, // not a manual title
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.situacao) + std::to_string(k.obriga) + k.origem);
        Cenario c(QString::fromLatin1(k.situacao), k.obriga);
        const bool manual = QLatin1String(k.origem) != QLatin1String("-");
        exec(QStringLiteral("update zorva_fin.titulo_receber set origem = '%1', manual = %2 "
                            "where sequencial_titulo_receber = %3")
                 .arg(manual ? QLatin1String(k.origem) : QLatin1String("D"))
                 .arg(manual ? 1 : 0)
                 .arg(c.titulo.sequencial()));
        EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            EXPECT_EQ(e.b_EnviarAprovacao->isVisibleTo(&e), k.visivel);
            EXPECT_EQ(e.Panel_SituacaoAprovacao->isVisibleTo(&e), k.visivel);
            if (!k.visivel)
                return;
            EXPECT_EQ(e.b_EnviarAprovacao->text(), QString::fromUtf8(k.botao));
            EXPECT_EQ(e.Label_Aprovacao->text(), QString::fromUtf8(k.rotulo));
            EXPECT_EQ(e.DBText_Situacao->text(), QString::fromUtf8(k.descricao));
            e.resize(1000, 700);
            const QImage faixa = e.Panel_SituacaoAprovacao->grab().toImage();
            EXPECT_EQ(QColor(faixa.pixel(2, 2)), k.fundo);
            EXPECT_EQ(e.DBText_Situacao->palette().color(QPalette::WindowText), k.texto);
        });
    }
}

// Sending stores "N" and the sheet as the approval document at once; bringing it back, then
// sending again, replaces the document's name and bytes instead of adding a row; the row on screen
// shows what was stored and the fields are restricted or opened again.
TEST_F(TitleApproval, SendingStoresTheSituationWithItsSheetAndBringingBackOpensTheFields)
{
    Cenario c;
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    QString primeiroNome;
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        l.roteiro.answer(ui::mrYes);
        e.b_EnviarAprovacaoClick(e.b_EnviarAprovacao);
        EXPECT_EQ(l.roteiro.messages.first().text, QStringLiteral("Deseja Enviar para Aprovação o Título à Receber?"));
        EXPECT_EQ(c.coluna("situacao_aprovacao"), QStringLiteral("N"));
        EXPECT_EQ(c.anexos(), QStringLiteral("1"));
        primeiroNome = sql(QStringLiteral("select nome_relatorio from zorva_fin.titulo_receber_anexo "
                                          "where sequencial_titulo_receber = %1")
                               .arg(c.titulo.sequencial()));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^TR%1_\\d{8}_\\d{6}\\.PDF$").arg(c.titulo.sequencial()))
                        .match(primeiroNome)
                        .hasMatch())
            << primeiroNome.toStdString();
        EXPECT_EQ(sql(QStringLiteral("select substr(encode(relatorio_aprovacao, 'escape'), 1, 5) "
                                     "from zorva_fin.titulo_receber_anexo where sequencial_titulo_receber = %1")
                          .arg(c.titulo.sequencial())),
                  QStringLiteral("%PDF-"));
        EXPECT_EQ(l.valor("DESCRICAO_SITUACAO_APROVACAO"), QStringLiteral("Aguardando Aprovação"));
        EXPECT_EQ(e.b_EnviarAprovacao->text(), QStringLiteral("Retornar Edição"));
        EXPECT_TRUE(e.DBEdit_Numero->isReadOnly()) << "restricted while waiting";
        // A title waiting for approval refuses both directions.
        l.roteiro.clear();
        ui::guarded([&] { e.b_EnviarAprovacaoClick(e.b_EnviarAprovacao); });
        EXPECT_TRUE(l.roteiro.lastMessage().startsWith(QStringLiteral("Existem Solicitações Pendentes")));
        // Approved outside; brought back.
        exec(QStringLiteral("update zorva_fin.titulo_receber set situacao_aprovacao = 'A', usuario_aprovacao = 'G', "
                            "data_aprovacao = localtimestamp(0) where sequencial_titulo_receber = %1")
                 .arg(c.titulo.sequencial()));
        e.AtualizaTituloReceber();
        l.roteiro.clear();
        l.roteiro.answer(ui::mrYes);
        e.b_EnviarAprovacaoClick(e.b_EnviarAprovacao);
        EXPECT_EQ(l.roteiro.messages.first().text,
                  QStringLiteral("Título a Receber já Aprovado! Deseja Deseja remover a aprovação?"));
        EXPECT_EQ(c.coluna("situacao_aprovacao") + c.coluna("usuario_aprovacao") + c.coluna("data_aprovacao"),
                  QStringLiteral("P"));
        EXPECT_EQ(l.valor("USUARIO_APROVA"), QString());
        EXPECT_EQ(e.b_EnviarAprovacao->text(), QStringLiteral("Enviar Aprovação"));
        EXPECT_FALSE(e.DBEdit_Numero->isReadOnly()) << "every field open again";
        // Sent again a second later: one attachment row, its name and bytes replaced.
        exec(QStringLiteral("select pg_sleep(1.05)"));
        l.roteiro.answer(ui::mrYes);
        e.b_EnviarAprovacaoClick(e.b_EnviarAprovacao);
        EXPECT_EQ(c.anexos(), QStringLiteral("1"));
        EXPECT_NE(sql(QStringLiteral("select nome_relatorio from zorva_fin.titulo_receber_anexo "
                                     "where sequencial_titulo_receber = %1")
                          .arg(c.titulo.sequencial())),
                  primeiroNome);
    });
}

// A document that cannot be stored leaves the title as it was and shows the failure's text.
TEST_F(TitleApproval, AFailedDocumentLeavesTheTitleAsItWas)
{
    Cenario c;
    exec(QStringLiteral("alter table zorva_fin.titulo_receber_anexo add constraint teste_recusa check "
                        "(sequencial_titulo_receber <> %1) not valid")
             .arg(c.titulo.sequencial()));
    auto volta = qScopeGuard(
        [] { exec(QStringLiteral("alter table zorva_fin.titulo_receber_anexo drop constraint teste_recusa")); });
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        l.roteiro.answer(ui::mrYes);
        e.b_EnviarAprovacaoClick(e.b_EnviarAprovacao);
        EXPECT_TRUE(l.roteiro.lastMessage().startsWith(
            QStringLiteral("Falha ao enviar o Título à Receber para Aprovação. Erro: ")))
            << l.roteiro.lastMessage().toStdString();
        EXPECT_EQ(c.coluna("situacao_aprovacao"), QStringLiteral("P"));
        EXPECT_EQ(c.anexos(), QStringLiteral("0"));
        EXPECT_EQ(l.valor("SITUACAO_APROVACAO"), QStringLiteral("P"));
        EXPECT_EQ(e.b_EnviarAprovacao->text(), QStringLiteral("Enviar Aprovação"));
    });
}

// Inside a caller's open transaction (a returns wizard's) the request joins it: nothing is committed
// here, and the caller's rollback takes the situation and the document back together.
TEST_F(TitleApproval, ACallersTransactionIsJoinedAndLeftOpen)
{
    Cenario c;
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        {
            platform::db::Transaction chamador(BaseDados());
            l.roteiro.answer(ui::mrYes);
            e.b_EnviarAprovacaoClick(e.b_EnviarAprovacao);
            EXPECT_TRUE(BaseDados().inTransaction());
            EXPECT_EQ(c.coluna("situacao_aprovacao"), QStringLiteral("P")) << "not committed by the request";
        }
        EXPECT_EQ(c.coluna("situacao_aprovacao"), QStringLiteral("P"));
        EXPECT_EQ(c.anexos(), QStringLiteral("0"));
    });
}

// The sheet: its heading and twenty rows in the header band, the values as printed, the PDF's text;
// a dollar title's updated value is its open dollars at the day's rate; a company the clerk may
// not see gives no sheet (the message in preview, nothing in file mode).
TEST_F(TitleApproval, TheSheetPrintsTheTitleOnOneLetterPage)
{
    Cenario c;
    exec(QStringLiteral("update zorva_fin.titulo_receber set codigo_indice = 2, valor_recebido = 250, "
                        "data_desconto = NULL, desconto = 12.5 where sequencial_titulo_receber = %1")
             .arg(c.titulo.sequencial()));
    const QString taxa = sql(QStringLiteral("select zorva_fin.valor_indice(2, current_date)"));
    ASSERT_FALSE(taxa.isEmpty());
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    TF_Titulo_Receber_Novo &w = l.w;
    w.Q_RelatorioTituloReceber->close();
    w.Q_RelatorioTituloReceber->paramByName(QStringLiteral("CHAVE")).setAsInteger(c.titulo.sequencial());
    w.Q_RelatorioTituloReceber->paramByName(QStringLiteral("HOJE"))
        .setValue(platform::makeDateTime(QDate::currentDate()));
    w.Q_RelatorioTituloReceber->open();
    ASSERT_EQ(w.Q_RelatorioTituloReceber->recordCount(), 1);
    EXPECT_EQ(w.Q_RelatorioTituloReceber->fieldByName(QStringLiteral("VALOR_ATUALIZADO")).asDecimal(),
              platform::Decimal::fromText(QStringLiteral("1000")) * platform::Decimal::fromText(taxa));
    const platform::report::Document &d = w.ppReport_Ocorrencia->generate();
    ASSERT_EQ(d.pages.size(), 1);
    QStringList textos;
    for (const auto &item : d.pages.first().items)
        textos << item.text();
    for (const char *t : {"Título a Receber Manual",
                          "Chave",
                          "Número",
                          "Local",
                          "Empresa",
                          "Espécie",
                          "Cliente",
                          "Emitente",
                          "Agente",
                          "Conta Contábil",
                          "Banco",
                          "Conta Corrente",
                          "Movimento",
                          "Vencimento Original",
                          "Vencimento",
                          "Moeda",
                          "Valor",
                          "Multa",
                          "Mora Diária",
                          "Desconto",
                          "%        Até",
                          "Abatimento",
                          "Valor Atualizado",
                          "Criação",
                          "Observação",
                          "MORLENTA Software",
                          "1.250,00",
                          "12,50",
                          "AP-1"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(textos.contains(QStringLiteral("Usuário: ") + UsuarioBanco()));
    EXPECT_TRUE(textos.contains(QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy"))));
    const auto semData = d.pages.first().itemsNamed(QStringLiteral("ppDBText_DATA_DESCONTO"));
    ASSERT_EQ(semData.size(), 1);
    EXPECT_EQ(semData.first()->text(), QString()) << "an empty discount date prints nothing";
    // The PDF's text.
    QTemporaryDir dir;
    w.ppReport_Ocorrencia->device = platform::report::DeviceType::PdfFile;
    w.ppReport_Ocorrencia->outputFileName = dir.filePath(QStringLiteral("folha.pdf"));
    w.ppReport_Ocorrencia->showPrintDialog = false;
    w.ppReport_Ocorrencia->print();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("folha.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Título a Receber Manual"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Atualizado")));
    // Previewed: the viewer is shown and released, the sheet's query closed afterwards.
    bool previa = false;
    l.roteiro.onModal([&](QDialog &) {
        previa = true;
        return ui::mrOk;
    });
    w.GeraRelatorio(c.titulo.sequencial(), QDate::currentDate(), 0);
    EXPECT_TRUE(previa);
    EXPECT_FALSE(w.Q_RelatorioTituloReceber->active());
    // A company outside the clerk's.
    exec(QStringLiteral("insert into zorva.empresa_usuario (codigo_empresa, usuario) values (1, 'FATURISTA')"));
    auto volta = qScopeGuard([] {
        exec(QStringLiteral("delete from zorva.empresa_usuario where codigo_empresa = 1 and usuario = 'FATURISTA'"));
    });
    l.roteiro.clear();
    w.GeraRelatorio(c.titulo.sequencial(), QDate::currentDate(), 0);
    EXPECT_EQ(l.roteiro.lastMessage(), QStringLiteral("Não Existe dados para ser impresso."));
    l.roteiro.clear();
    w.GeraRelatorio(c.titulo.sequencial(), QDate::currentDate(), 1);
    EXPECT_TRUE(l.roteiro.messages.isEmpty());
    EXPECT_EQ(c.anexos(), QStringLiteral("0"));
}

} // namespace
