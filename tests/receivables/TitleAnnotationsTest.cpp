// What clerks write beside a receivable title in its editor: the cooperative's observation rows
// (a row without its day or value dropped, the rows stored with the title's save and only when
// that save is stored, a deletion at once), and the collection follow-up comments written in
// "Acompanhamento de Cobrança" (changed only by their author, deleted as the sales parameters
// allow, the database refusing the same), with the dialog's next follow-up date.
#include "Builders.h"
#include "EditorNoTitulo.h"
#include "TestDatabase.h"
#include "U_Acompanhamento_Titulo_Receber.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Statements.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QTabWidget>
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

class TitleAnnotations : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A stored manual title of a company of its own, with the company's sales parameters.
struct Cenario {
    Empresa empresa;
    ParametrosVendas vendas{empresa};
    EspecieTitulo especie{{0, QStringLiteral("DIN")}};
    Empenho empenho;
    TituloReceber titulo{empresa, dados()};
    TituloReceberDados dados() const
    {
        TituloReceberDados d;
        d.numero = QStringLiteral("AN-1");
        d.especieTitulo = especie.sequencial();
        d.empenho = empenho.codigo();
        d.emissao = QDate::currentDate().addDays(-2);
        d.vencimento = QDate::currentDate().addDays(20);
        d.valor = QStringLiteral("500.00");
        return d;
    }
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_ven.parametros_usuario_cobranca where codigo_empresa = %1")
                 .arg(empresa.codigo()));
    }
    QString observacoes() const
    {
        return sql(QStringLiteral("select coalesce(string_agg(concat_ws('|', to_char(observacao1, 'DD/MM/YYYY'), "
                                  "observacao2, observacao3, observacao4), ';' order by observacao2), '') "
                                  "from zorva_fin.titulo_receber_observacao where sequencial_titulo_receber = %1")
                       .arg(titulo.sequencial()));
    }
    void comentario(int id, const char *usuario, const QString &texto = QStringLiteral("Cliente contatado."))
    {
        exec(QStringLiteral("insert into zorva_fin.comentario_titulo_receber (id_comentario_titulo_receber, "
                            "sequencial_titulo_receber, data_ocorrencia, comentario, usuario) values "
                            "(%1, %2, localtimestamp(0) - interval '%1 minutes', '%3', '%4')")
                 .arg(id)
                 .arg(titulo.sequencial())
                 .arg(texto, QLatin1String(usuario)));
    }
    void permissoes(int autor, int outros, bool listado)
    {
        exec(QStringLiteral("update zorva_ven.parametros set bo_permite_usuario_excluir = %1, "
                            "bo_permite_outros_excluir = %2 where codigo_empresa = %3;"
                            "delete from zorva_ven.parametros_usuario_cobranca where codigo_empresa = %3;")
                 .arg(autor)
                 .arg(outros)
                 .arg(empresa.codigo()));
        if (listado)
            exec(QStringLiteral("insert into zorva_ven.parametros_usuario_cobranca (codigo_empresa, usuario) "
                                "values (%1, upper('faturista'))")
                     .arg(empresa.codigo()));
    }
};

// One observation row typed into the grid's fields and posted.
void Observacao(TF_Titulo_Receber_Novo_Detalhe &e, const QVariant &dia, const char *nota, const QVariant &valor)
{
    e.b_add_observacaoClick(e.b_add_observacao);
    e.Q_Observacao->fieldByName(QStringLiteral("DIA")).setValue(dia);
    e.Q_Observacao->fieldByName(QStringLiteral("N_NOTA")).setValue(QString::fromLatin1(nota));
    e.Q_Observacao->fieldByName(QStringLiteral("SERIE")).setValue(QStringLiteral("1"));
    e.Q_Observacao->fieldByName(QStringLiteral("VALOR")).setValue(valor);
    e.Q_Observacao->post();
}

} // namespace

// Rows are kept only with their day and value, stored with the title's save in its transaction,
// and a deletion is stored at once; the tab shows only with a cooperative.
TEST_F(TitleAnnotations, ObservationsAreStoredWithTheTitlesSaveAndDroppedWithoutDayOrValue)
{
    Cenario c;
    const QDate dia = QDate::currentDate().addDays(-3);
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        EXPECT_TRUE(e.PageControl1->isTabVisible(e.PageControl1->indexOf(e.TabSheet3))) << "the demo is a cooperative";
        e.PageControl1->setCurrentWidget(e.TabSheet3);
        Observacao(e, dia, "1001", QStringLiteral("150.25"));
        Observacao(e, QVariant(), "1002", QStringLiteral("10"));
        Observacao(e, dia, "1003", QVariant());
        EXPECT_EQ(e.Q_Observacao->recordCount(), 1) << "a row without day or value disappears";
        EXPECT_EQ(e.Q_Observacao->fieldByName(QStringLiteral("VALOR")).displayText(), QStringLiteral("150,25"));
        EXPECT_EQ(c.observacoes(), QString()) << "nothing stored before the save";
        e.Grava();
        EXPECT_EQ(c.observacoes(), QStringLiteral("%1|1001|1|150.25").arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
        EXPECT_FALSE(e.Q_Observacao->updatesPending());
        // A second row, then the first deleted: the deletion is stored at once, the new row with it.
        Observacao(e, dia, "1004", QStringLiteral("20"));
        e.Q_Observacao->first();
        e.b_del_observacaoClick(e.b_del_observacao);
        EXPECT_EQ(c.observacoes(), QStringLiteral("%1|1004|1|20.00").arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
    });
    Configuracao semCooperativa("codigo_cooperativa", QStringLiteral("0"));
    EditorNoTitulo s(c.empresa.codigo(), c.titulo.sequencial());
    s.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        EXPECT_FALSE(e.PageControl1->isTabVisible(e.PageControl1->indexOf(e.TabSheet3)));
    });
}

// A save refused by the title's checks (another clerk changed the title meanwhile) stores none of
// the observations, which stay on screen for the next save.
TEST_F(TitleAnnotations, ObservationsOfATitleRefusedByItsChecksAreNotStored)
{
    Cenario c;
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        Observacao(e, QDate::currentDate(), "2001", QStringLiteral("99.90"));
        l.campo("OBSERVACAO", QStringLiteral("Alterado na tela"));
        exec(QStringLiteral("update zorva_fin.titulo_receber set valor = 510 where sequencial_titulo_receber = %1")
                 .arg(c.titulo.sequencial()));
        EXPECT_THROW(e.Grava(), platform::Exception);
        EXPECT_EQ(c.observacoes(), QString());
        EXPECT_EQ(e.Q_Observacao->recordCount(), 1);
        EXPECT_TRUE(e.Q_Observacao->updatesPending());
    });
}

// Only the author changes a comment; the others get the message (the database refuses them too).
TEST_F(TitleAnnotations, ACommentIsChangedOnlyByItsAuthor)
{
    Cenario c;
    c.comentario(9901, "AUXILIAR_FATURAMENTO");
    c.comentario(9902, "FATURISTA", QStringLiteral("Primeiro contato."));
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet6);
        ASSERT_EQ(e.Q_Comentario->recordCount(), 2);
        ASSERT_EQ(e.Q_Comentario->fieldByName(QStringLiteral("USUARIO")).asString(),
                  QStringLiteral("AUXILIAR_FATURAMENTO"))
            << "newest first";
        l.roteiro.clear();
        e.b_mod_comentarioClick(e.b_mod_comentario);
        ASSERT_EQ(l.roteiro.messages.size(), 1);
        EXPECT_EQ(
            l.roteiro.messages[0].text,
            QString::fromUtf8("Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!"));
        EXPECT_EQ(l.roteiro.messages[0].caption, QStringLiteral("Mensagem do Sistema"));
        EXPECT_EQ(l.roteiro.messages[0].flags, int(ui::MB_ICONINFORMATION));
        EXPECT_TRUE(l.roteiro.modalWindows.isEmpty());
        // The author's own, through the double click: the whole text changes.
        ASSERT_TRUE(e.Q_Comentario->locate(QStringLiteral("ID_COMENTARIO_TITULO_RECEBER"), 9902));
        l.roteiro.onModal([&](QDialog &) {
            TF_Acompanhamento_Titulo_Receber &d = *e.Acompanhamento;
            EXPECT_EQ(d.DBRichEdit1->toPlainText(), QStringLiteral("Primeiro contato."));
            e.Q_Comentario->fieldByName(QStringLiteral("COMENTARIO")).setValue(QStringLiteral("Segundo contato."));
            d.B_GravaClick(d.B_Grava);
            return ui::mrOk;
        });
        e.grd_Comentario->onDblClick(e.grd_Comentario);
        EXPECT_EQ(sql(QStringLiteral("select comentario from zorva_fin.comentario_titulo_receber "
                                     "where id_comentario_titulo_receber = 9902")),
                  QStringLiteral("Segundo contato."));
    });
    EXPECT_THROW(
        TestDatabase::instance().exec(QStringLiteral("update zorva_fin.comentario_titulo_receber set comentario = 'x' "
                                                     "where id_comentario_titulo_receber = 9901"),
                                      true),
        std::exception);
}

// Who deletes a comment, by the company's sales parameters: the author his own with
// BO_PERMITE_USUARIO_EXCLUIR, a user listed for the company any comment with
// BO_PERMITE_OUTROS_EXCLUIR; the database holds the same rule.
TEST_F(TitleAnnotations, ACommentIsDeletedAsTheSalesParametersAllow)
{
    struct Caso {
        const char *nome;
        int autor, outros;
        bool listado;
        const char *dono;
        bool exclui;
    } casos[] = {
        {"author, own comment", 1, 0, false, "FATURISTA", true},
        {"author rule, another's comment", 1, 0, true, "AUXILIAR_FATURAMENTO", false},
        {"others rule, listed user, another's comment", 0, 1, true, "AUXILIAR_FATURAMENTO", true},
        {"others rule, unlisted author, own comment", 0, 1, false, "FATURISTA", false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        Cenario c;
        c.permissoes(k.autor, k.outros, k.listado);
        c.comentario(9911, k.dono);
        EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
        l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
            e.PageControl1->setCurrentWidget(e.TabSheet6);
            ASSERT_EQ(e.Q_Comentario->recordCount(), 1);
            l.roteiro.clear();
            l.roteiro.answer(ui::mrYes);
            e.b_del_comentarioClick(e.b_del_comentario);
            EXPECT_EQ(e.Q_Comentario->recordCount(), k.exclui ? 0 : 1);
            ASSERT_FALSE(l.roteiro.messages.isEmpty());
            if (!k.exclui) {
                EXPECT_EQ(l.roteiro.messages[0].text,
                          QString::fromUtf8("Não foi possível excluir o comentário. Por favor, verifique os parametros "
                                            "de \"Crédito e Cobrança\" nos Parâmetros de Vendas!"));
                EXPECT_EQ(l.roteiro.messages[0].caption, QStringLiteral("Mensagem do Sistema"));
            }
        });
        EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.comentario_titulo_receber "
                                     "where sequencial_titulo_receber = %1")
                          .arg(c.titulo.sequencial())),
                  k.exclui ? QStringLiteral("0") : QStringLiteral("1"));
        if (!k.exclui) {
            EXPECT_THROW(TestDatabase::instance().exec(QStringLiteral("delete from zorva_fin.comentario_titulo_receber "
                                                                      "where id_comentario_titulo_receber = 9911"),
                                                       true),
                         std::exception);
        }
    }
}

// "Acompanhamento de Cobrança": a new comment opens unchecked with the date greyed; checking
// enables it; a dated comment opens checked; unchecking greys the date and keeps it; the stored
// comment is the text typed, with the defaults of a new comment.
TEST_F(TitleAnnotations, TheFollowUpDialogEnablesTheNextDateAndStoresTheTypedText)
{
    Cenario c;
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.roteiro.clock = QDateTime(QDate(2026, 12, 18), QTime(14, 35, 10));
    const QDate proxima = QDate::currentDate().addDays(7);
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet6);
        l.roteiro.onModal([&](QDialog &) {
            TF_Acompanhamento_Titulo_Receber &d = *e.Acompanhamento;
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Acompanhamento de Cobrança"));
            EXPECT_FALSE(d.cbProxAcompanhamento->isChecked());
            EXPECT_FALSE(d.DBEDATA_PROX_OCORRENCIA->isEnabled());
            d.cbProxAcompanhamento->click();
            EXPECT_TRUE(d.DBEDATA_PROX_OCORRENCIA->isEnabled());
            e.Q_Comentario->fieldByName(QStringLiteral("COMENTARIO"))
                .setValue(QString::fromUtf8("Cliente promete pagar na sexta-feira.\nLigar às 10h."));
            e.Q_Comentario->fieldByName(QStringLiteral("DATA_PROX_OCORRENCIA"))
                .setAsDateTime(QDateTime(proxima, QTime()));
            EXPECT_EQ(d.DBRichEdit1->toPlainText(),
                      QString::fromUtf8("Cliente promete pagar na sexta-feira.\nLigar às 10h."));
            d.B_GravaClick(d.B_Grava);
            return ui::mrOk;
        });
        e.b_add_comentarioClick(e.b_add_comentario);
        EXPECT_EQ(sql(QStringLiteral("select concat_ws('|', comentario, to_char(data_ocorrencia, "
                                     "'DD/MM/YYYY HH24:MI:SS'), to_char(data_prox_ocorrencia, 'DD/MM/YYYY'), usuario) "
                                     "from zorva_fin.comentario_titulo_receber where sequencial_titulo_receber = %1")
                          .arg(c.titulo.sequencial())),
                  QString::fromUtf8("Cliente promete pagar na sexta-feira.\nLigar às 10h.|18/12/2026 14:35:10|%1|%2")
                      .arg(proxima.toString(QStringLiteral("dd/MM/yyyy")), UsuarioBanco()));
        ASSERT_EQ(e.Q_Comentario->recordCount(), 1) << "the tab shows what was stored";
        // The dated comment opens checked; unchecking keeps its date.
        l.roteiro.onModal([&](QDialog &) {
            TF_Acompanhamento_Titulo_Receber &d = *e.Acompanhamento;
            EXPECT_TRUE(d.cbProxAcompanhamento->isChecked());
            EXPECT_TRUE(d.DBEDATA_PROX_OCORRENCIA->isEnabled());
            d.cbProxAcompanhamento->click();
            EXPECT_FALSE(d.DBEDATA_PROX_OCORRENCIA->isEnabled());
            EXPECT_FALSE(e.Q_Comentario->fieldByName(QStringLiteral("DATA_PROX_OCORRENCIA")).isNull());
            d.B_GravaClick(d.B_Grava);
            return ui::mrOk;
        });
        e.b_mod_comentarioClick(e.b_mod_comentario);
        EXPECT_EQ(sql(QStringLiteral("select to_char(data_prox_ocorrencia, 'DD/MM/YYYY') from "
                                     "zorva_fin.comentario_titulo_receber where sequencial_titulo_receber = %1")
                          .arg(c.titulo.sequencial())),
                  proxima.toString(QStringLiteral("dd/MM/yyyy")));
    });
}

// A long comment shows its first 200 characters in the grid, and changing it keeps the rest.
TEST_F(TitleAnnotations, ALongCommentShowsItsFirstCharactersAndKeepsTheRestWhenChanged)
{
    Cenario c;
    const QString longo = QString(250, u'a');
    c.comentario(9921, "FATURISTA", longo);
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(false, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet6);
        EXPECT_EQ(e.Q_Comentario->fieldByName(QStringLiteral("COMENTARIO_RESUMO")).asString().size(), 200);
        l.roteiro.onModal([&](QDialog &) {
            e.Acompanhamento->B_GravaClick(e.Acompanhamento->B_Grava);
            return ui::mrOk;
        });
        e.b_mod_comentarioClick(e.b_mod_comentario);
    });
    EXPECT_EQ(sql(QStringLiteral("select length(comentario) from zorva_fin.comentario_titulo_receber "
                                 "where id_comentario_titulo_receber = 9921")),
              QStringLiteral("250"));
}

// A comment of a title still being typed has no title to belong to: the clerk is told to save it.
TEST_F(TitleAnnotations, ACommentOfATitleNotYetStoredAsksForTheTitlesSave)
{
    Cenario c;
    EditorNoTitulo l(c.empresa.codigo(), c.titulo.sequencial());
    l.mostra(true, [&](TF_Titulo_Receber_Novo_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet6);
        l.roteiro.clear();
        l.roteiro.onModal([&](QDialog &) {
            e.Q_Comentario->fieldByName(QStringLiteral("COMENTARIO")).setValue(QStringLiteral("Primeiro contato."));
            ui::guarded([&] { e.Acompanhamento->B_GravaClick(e.Acompanhamento->B_Grava); });
            return ui::mrCancel;
        });
        ui::guarded([&] { e.b_add_comentarioClick(e.b_add_comentario); });
        // The error dialog shows the database's text for the error.
        ASSERT_FALSE(l.roteiro.messages.isEmpty());
        QString erro = l.roteiro.messages.last().text;
        EXPECT_EQ(sql(QStringLiteral("select zorva.pkg_erro__mensagem_erro('%1')")
                          .arg(erro.replace(u'\'', QStringLiteral("''")))),
                  QString::fromUtf8("Grave o título antes de registrar um comentário de acompanhamento."));
        EXPECT_EQ(e.Q_Comentario->recordCount(), 0);
    });
}
