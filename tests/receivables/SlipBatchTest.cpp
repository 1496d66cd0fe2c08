// "&Boleto" of "Títulos a Receber": the slips of the marked titles in one run. The question, new
// slips through the editor's batch and stored ones printed again with the one dialog's choices,
// each title that cannot be served left with its reasons, the homologation divergences shown after
// the run, the list read again with its marks cleared, and the progress display, also when the
// run fails.
#include "Builders.h"
#include "CobrancaBoleto.h"
#include "EditorNoTitulo.h"
#include "TestDatabase.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "U_ZORVA.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "ui/Guard.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace testing_support;
namespace ui = platform::ui;
using Dialogo = TF_Titulo_Receber_Novo_Detalhe_Boleto;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// The collection company of the slip tests with its slips homologated for its account (the key of
// its present configuration stored by a slip drawn while it was in homologation), and a collection
// type of another kind.
struct Lote : CobrancaComTitulos {
    const qint64 carteiraSimples;
    Lote() : carteiraSimples(29100 + empresa.codigo() % 800)
    {
        exec(QStringLiteral("insert into zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, "
                            "  sequencial_conta_corrente, homologado) values (%1, %2, %3, 0);"
                            "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo) "
                            "  values (%4, 'CARTEIRA', 'CA');")
                 .arg(especie + 60000)
                 .arg(especie)
                 .arg(conta.sequencial())
                 .arg(carteiraSimples));
        geraBoletoEmHomologacao(novo(QStringLiteral("HOMOLOGA")));
        exec(QStringLiteral("update zorva_fin.homologacao_boleto set homologado = 1 where id_especie_cobranca = %1")
                 .arg(especie));
    }
    ~Lote()
    {
        titulos.clear();
        exec(QStringLiteral("delete from zorva_fin.homologacao_boleto where id_especie_cobranca = %1;"
                            "delete from zorva_fin.especie_cobranca where id_especie_cobranca = %2;")
                 .arg(especie)
                 .arg(carteiraSimples));
    }
    // Each title a day later than the one before.
    qint64 novo(const QString &numero)
    {
        return CobrancaComTitulos::novo(numero, QDate::currentDate().addDays(10 + int(titulos.size())));
    }
    // A title with a stored slip (its bytes, or none).
    qint64 comBoleto(const QString &numero, const QByteArray &pdf = kPdf)
    {
        const qint64 t = novo(numero);
        exec(QStringLiteral("insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
                            "sequencial_titulo_receber, nome_arquivo, boleto_impresso, origem, valor_boleto) values "
                            "(nextval('zorva_fin.sq_titulo_receber_boleto'), %1, 'B%1.pdf', decode('%2', 'base64'), "
                            "'M', 1500)")
                 .arg(t)
                 .arg(QString::fromLatin1(pdf.toBase64())));
        return t;
    }
    void inconsistencia(qint64 titulo, const QString &texto)
    {
        exec(QStringLiteral("insert into zorva_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, "
                            "sequencial_titulo_receber, mensagem) values "
                            "(nextval('zorva_fin.sq_titulo_receb_inconsistencia'), %1, '%2')")
                 .arg(titulo)
                 .arg(texto));
    }
};

// The company's titles on the list, every one marked.
struct ListaMarcada : EditorNoTitulo {
    explicit ListaMarcada(const Lote &l) : EditorNoTitulo(l.empresa.codigo(), 0) { w.MarcaTodos(true); }
    // The clicked run, its failure shown as the guard shows it.
    void gera()
    {
        ui::guarded([this] { w.b_Boleto->performClick(); });
    }
    QString linha(qint64 titulo, const char *campo)
    {
        EXPECT_TRUE(q.locate(QStringLiteral("CHAVE"), titulo)) << titulo;
        return valor(campo);
    }
};

class SlipBatch : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

} // namespace

TEST_F(SlipBatch, TheQuestionCountsTheMarkedTitlesAndNoAnswerChangesNothing)
{
    Lote l;
    const qint64 t = l.novo(QStringLiteral("Q-1"));
    // the list on one title or on the company's two (with the one that homologated the account)
    const struct {
        qint64 titulo;
        bool marca;
        int marcados;
        const char *texto;
        ui::MsgType tipo;
    } casos[] = {
        {t, false, 0, "Nenhum título foi selecionado.", ui::MsgType::Warning},
        {t, true, 1, "Confirma a geração do boleto do Título selecionado?", ui::MsgType::Confirmation},
        {0, true, 2, "Confirma a geração dos boletos dos Títulos selecionados?", ui::MsgType::Confirmation},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.marcados);
        EditorNoTitulo lista(l.empresa.codigo(), k.titulo);
        lista.w.MarcaTodos(k.marca);
        lista.roteiro.answer(ui::mrNo);
        lista.w.b_Boleto->performClick();
        ASSERT_EQ(lista.roteiro.messages.size(), 1);
        EXPECT_EQ(lista.roteiro.lastMessage(), QString::fromUtf8(k.texto));
        EXPECT_EQ(lista.roteiro.messages.last().type, k.tipo);
        EXPECT_TRUE(lista.roteiro.modalWindows.isEmpty());
        EXPECT_TRUE(lista.roteiro.progressSteps.isEmpty());
        EXPECT_EQ(lista.w.ContaSelecionados(), k.marcados);
    }
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber_boleto b join "
                           "zorva_fin.titulo_receber t using (sequencial_titulo_receber) where t.codigo_empresa = %1")
                .arg(l.empresa.codigo())),
        "1");
}

TEST_F(SlipBatch, MarkedTitlesGetTheirSlipsWithOneDialogAndTheOthersTheirReasons)
{
    Lote l;
    const qint64 homologa = l.titulos.front()->sequencial();
    const qint64 novo1 = l.novo(QStringLiteral("N-1")), novo2 = l.novo(QStringLiteral("N-2"));
    const qint64 guardado1 = l.comBoleto(QStringLiteral("G-1")), guardado2 = l.comBoleto(QStringLiteral("G-2"));
    const qint64 liquidado = l.comBoleto(QStringLiteral("L-1")), carteira = l.comBoleto(QStringLiteral("K-1"));
    const qint64 semArquivo = l.comBoleto(QStringLiteral("V-1"), QByteArray());
    exec(QStringLiteral("update zorva_fin.titulo_receber set data_baixa = current_date, valor_recebido = valor "
                        "where sequencial_titulo_receber = %1;"
                        "update zorva_fin.titulo_receber set id_especie_cobranca = %2 "
                        "where sequencial_titulo_receber = %3")
             .arg(liquidado)
             .arg(l.carteiraSimples)
             .arg(carteira));
    l.inconsistencia(liquidado, QStringLiteral("de uma execução anterior"));
    ListaMarcada lista(l);
    lista.roteiro.answer(ui::mrYes);
    // The editor's slip buttons as a title of another kind left them on its tab.
    lista.e().btnNovoBoleto->setEnabled(false);
    QList<qint64> dialogos;
    lista.roteiro.onModal([&](QDialog &d) {
        auto *dialogo = qobject_cast<Dialogo *>(&d);
        EXPECT_NE(dialogo, nullptr) << d.objectName().toStdString();
        if (!dialogo)
            return int(ui::mrCancel);
        dialogos << dialogo->sequencialTitulo();
        EXPECT_TRUE(dialogo->ImpressaoBoletoPelaTelaTituloReceber);
        dialogo->mmJustificativa->setPlainText(QStringLiteral("Boletos do lote da semana"));
        dialogo->B_Imprime->performClick();
        return int(ui::mrOk);
    });
    lista.gera();

    // One dialog, for the first new slip; its choices serve every other title.
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0] == novo1 || dialogos[0] == novo2);
    QStringList textos;
    for (const auto &m : lista.roteiro.messages)
        textos << m.text;
    EXPECT_EQ(textos, QStringList{QString::fromUtf8("Confirma a geração dos boletos dos Títulos selecionados?")});
    EXPECT_EQ(lista.w.ImprimeVisualiza, "I");
    for (qint64 t : {novo1, novo2}) {
        EXPECT_EQ(sql(QStringLiteral("select string_agg(justificativa, ',') from zorva_fin.titulo_receber_boleto "
                                     "where sequencial_titulo_receber = %1")
                          .arg(t)),
                  "Boletos do lote da semana");
        EXPECT_TRUE(inconsistencias(t).isEmpty());
    }
    // printed: the two new slips, then the stored slips of G-1, G-2 and the homologating title
    EXPECT_EQ(lista.roteiro.printedFiles.size(), 5);
    EXPECT_TRUE(lista.roteiro.openedFiles.isEmpty());
    for (qint64 t : {guardado1, guardado2, homologa}) {
        EXPECT_EQ(boletos(t), 1) << t;
        EXPECT_TRUE(inconsistencias(t).isEmpty()) << t;
    }
    EXPECT_EQ(inconsistencias(liquidado),
              QStringList{QString::fromUtf8("Não é permitido gerar boleto de títulos liquidados!")});
    EXPECT_EQ(inconsistencias(carteira), QStringList{QString::fromUtf8("Somente é permitido gerar boletos para títulos "
                                                                       "de Espécie Cobrança do Tipo Cobrança!")});
    // a stored slip that could not be printed is not served in silence, and the run went on
    EXPECT_EQ(inconsistencias(semArquivo),
              QStringList{QString::fromUtf8("Não foi possível imprimir o boleto armazenado do título V-1.")});

    // The list read again: no marks, the new slips and the reasons counted.
    EXPECT_FALSE(lista.q.controlsDisabled());
    EXPECT_FALSE(lista.e().ImpressaoBoletoPelaTelaTituloReceber);
    EXPECT_EQ(lista.w.ContaSelecionados(), 0);
    EXPECT_EQ(lista.linha(novo1, "QTDE_BOLETOS"), "1");
    EXPECT_EQ(lista.linha(novo2, "GERADO"), QString::fromUtf8("Sim"));
    EXPECT_EQ(lista.linha(liquidado, "QTDE_INCONSISTENCIAS"), "1");
    EXPECT_EQ(lista.linha(semArquivo, "QTDE_INCONSISTENCIAS"), "1");
    EXPECT_FALSE(lista.e().btnNovoBoleto->isEnabled());

    // The progress: the eight marked titles, new and stored together, each named as it is served.
    const auto &passos = lista.roteiro.progressSteps;
    ASSERT_EQ(passos.size(), 9);
    for (int i = 0; i < passos.size(); ++i) {
        EXPECT_EQ(passos[i].count, i);
        EXPECT_EQ(passos[i].total, 8);
    }
    EXPECT_TRUE(passos[0].text.startsWith(QStringLiteral("Boleto do título N-"))) << passos[0].text.toStdString();
    QStringList servidos;
    for (int i = 0; i < 8; ++i)
        servidos << passos[i].text.mid(QString::fromUtf8("Boleto do título ").size());
    servidos.sort();
    EXPECT_EQ(servidos, QStringList({"G-1", "G-2", "HOMOLOGA", "K-1", "L-1", "N-1", "N-2", "V-1"}));
    EXPECT_EQ(lista.roteiro.progressClosings, 1);
    EXPECT_FALSE(lista.roteiro.progressOpen);
}

TEST_F(SlipBatch, StoredSlipsAreShownWithTheChoiceOfTheDialogTheFirstOfThemOpened)
{
    Lote l;
    const qint64 homologa = l.titulos.front()->sequencial();
    const qint64 guardado = l.comBoleto(QStringLiteral("G-1"));
    ListaMarcada lista(l);
    lista.roteiro.answer(ui::mrYes);
    QList<qint64> dialogos;
    lista.roteiro.onModal([&](QDialog &d) {
        auto *dialogo = qobject_cast<Dialogo *>(&d);
        if (!dialogo)
            return int(ui::mrCancel);
        dialogos << dialogo->sequencialTitulo();
        // no new slip in the run: no base date nor justification to type
        EXPECT_FALSE(dialogo->mmJustificativa->isEnabled());
        dialogo->B_Visualiza->performClick();
        return int(ui::mrOk);
    });
    lista.gera();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0] == homologa || dialogos[0] == guardado);
    EXPECT_EQ(lista.w.ImprimeVisualiza, "V");
    // the first through the dialog, the other shown as stored
    EXPECT_EQ(lista.roteiro.openedFiles.size(), 2);
    EXPECT_TRUE(lista.roteiro.printedFiles.isEmpty());
    EXPECT_EQ(lista.roteiro.progressClosings, 1);
}

TEST_F(SlipBatch, AnAccountNotHomologatedEndsTheRunWithTheDivergenceReport)
{
    Lote l;
    ContaCorrente outra{
        ContaCorrenteDados{237, QStringLiteral("7654321"), QStringLiteral("0"), QStringLiteral("OUTRA COBRANCA")}};
    const qint64 t = l.novo(QStringLiteral("H-1"));
    exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_conta_corrente = %1 "
                        "where sequencial_titulo_receber = %2")
             .arg(outra.sequencial())
             .arg(t));
    // only that title marked: a later title's print dialog would set the flag again
    EditorNoTitulo lista(l.empresa.codigo(), t);
    lista.w.MarcaTodos(true);
    lista.roteiro.answer(ui::mrYes);
    QStringList janelas;
    lista.roteiro.onModal([&](QDialog &d) {
        janelas << d.objectName();
        if (auto *dialogo = qobject_cast<Dialogo *>(&d))
            dialogo->B_Imprime->performClick();
        return int(ui::mrCancel);
    });
    ui::guarded([&] { lista.w.b_Boleto->performClick(); });
    ASSERT_EQ(inconsistencias(t).size(), 1);
    EXPECT_TRUE(inconsistencias(t)[0].startsWith(QString::fromUtf8("ATENÇÃO: Não está homologada")));
    ASSERT_FALSE(janelas.isEmpty());
    EXPECT_EQ(janelas.last(), QStringLiteral("F_Preview")) << janelas.join(u',').toStdString();
    EXPECT_EQ(lista.roteiro.progressClosings, 1);
}

TEST_F(SlipBatch, ARunThatFailsReadsTheListAgainAndClosesItsProgress)
{
    Lote l;
    const qint64 t = l.novo(QStringLiteral("R-1"));
    // a receipt of a title still without its slip ends the editor's batch
    exec(QStringLiteral("insert into zorva_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, "
                        "data_recebimento, usuario, codigo_tipo_baixa, valor, valor_liquido) values "
                        "(nextval('zorva_fin.sq_recebimento_titulo'), %1, current_date - 1, 'FATURISTA', 1, 500, 500)")
             .arg(t));
    ListaMarcada lista(l);
    lista.roteiro.answer(ui::mrYes);
    EXPECT_THROW(lista.w.b_BoletoClick(lista.w.b_Boleto), platform::Exception);
    EXPECT_FALSE(lista.q.controlsDisabled());
    EXPECT_TRUE(lista.q.active());
    EXPECT_EQ(lista.w.ContaSelecionados(), 0);
    EXPECT_FALSE(lista.e().ImpressaoBoletoPelaTelaTituloReceber);
    EXPECT_FALSE(lista.e().aoServirTituloEmLote);
    EXPECT_EQ(F_Titulo_Receber_Novo_Detalhe_Boleto, nullptr);
    ASSERT_FALSE(lista.roteiro.progressSteps.isEmpty());
    EXPECT_EQ(lista.roteiro.progressClosings, 1);
    EXPECT_FALSE(lista.roteiro.progressOpen);
    EXPECT_EQ(boletos(t), 0);
}
