// The occurrences of a payable title: the complement each kind of type asks for, occurrences
// added through "Detalhes Ocorrências" that change the stored title and are deleted newest first
// (also against a second clerk adding one meanwhile), the rights and rows that refuse a deletion,
// a type the clerk may not use, the observation viewer, returns mode and the due dates of an
// entry invoice.
#include "ContasPagar.h"
#include "OcorrenciaTituloPagar.h"
#include "PayablesFixture.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "U_Titulo_Pagar_Ocorrencia.h"
#include "U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/ToolBar.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QScopeGuard>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
namespace ocorrencia = ocorrencia_titulo_pagar;
using platform::db::Query;

namespace {

// Exercises the occurrence rules of a payable title at three levels: the free functions of
// ocorrencia_titulo_pagar, the detail window with its dialogs driven by a script, and the rows the
// database ends up with. A test builds its own title in a Cenario, queues what the clerk will do
// in a ScriptedUi, and clicks through abre. It then compares the window's datasets with what sql
// reads back, so a change that shows on screen but is not stored, or the reverse, fails.
class TitleOccurrences : public PayablesTest {};

// Occurrence types of the test (removed after the titles that use them).
struct Tipos {
    // The letters matter to the tests: 88001 changes the due date (D, V), 88002 the number (C, U),
    // while 88004 to 88006 leave the title alone (atualiza_titulo 0). The last column says whether
    // a complement is asked for, which is 0 for 88004 alone. Type 88005 gets a permission row with
    // permite 0 for FATURISTA, and the other five have no such row.
    Tipos()
    {
        exec(QStringLiteral(
            "insert into zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento, "
            "campo_modificacao, tipo_modificacao, atualiza_titulo, complemento) values "
            "(88001, 'TESTE PRORROGA', 'D', 'V', 'A', 1, 1), (88002, 'TESTE NUMERO', 'C', 'U', 'A', 1, 1), "
            "(88003, 'TESTE BANCO', 'C', 'R', 'A', 1, 1), (88004, 'TESTE SEM COMPLEMENTO', 'C', 'N', 'N', 0, 0), "
            "(88005, 'TESTE PROIBIDA', 'N', 'N', 'N', 0, 1), (88006, 'TESTE TEXTO', 'C', 'N', 'N', 0, 1);"
            "insert into zorva_fin.ocorrencia_pagar_usuario (id_ocorrencia_pagar, usuario, permite) "
            "values (88005, 'FATURISTA', 0)"));
    }
    ~Tipos()
    {
        // Permission rows go before the types they name. The range runs to 88099, so a type added
        // to the constructor with an id in it is removed without touching this statement.
        exec(QStringLiteral("delete from zorva_fin.ocorrencia_pagar_usuario where id_ocorrencia_pagar between 88001 "
                            "and 88099; delete from zorva_fin.ocorrencia_pagar where id_ocorrencia_pagar between 88001 "
                            "and 88099"));
    }
};

// The order of the members is part of the setup. The title is built last because it needs the
// company and the supplier, and is destroyed first, so its occurrences no longer stand in the way
// when Tipos deletes the types they use.
struct Cenario {
    Tipos tipos;
    Empresa empresa;
    Pecuarista fornecedor;
    TituloPagar titulo;
    Cenario() : titulo(empresa, dados(fornecedor)) {}
    // Static because it runs in the constructor's initializer list, before titulo exists; it
    // depends on nothing but the supplier passed in, which is already built by then.
    static TituloPagarDados dados(const Pecuarista &fornecedor)
    {
        TituloPagarDados d;
        d.fornecedor = fornecedor.codigoFornecedor();
        d.numero = QStringLiteral("OC-1");
        d.numeroBanco = QStringLiteral("BANCO-7");
        d.emissao = QDate(2026, 11, 2);
        // The tests look for this date and the number OC-1 again after deletions, so changing
        // either here means changing the expected values there.
        d.vencimento = QDate(2026, 12, 30);
        d.valor = QStringLiteral("500.00");
        d.origem = QStringLiteral("D");
        return d;
    }
    qint64 chave() const { return titulo.sequencial(); }
    // An occurrence stored as the clerk would have (the database's trigger applies it).
    qint64 ocorrencia(int tipo, const QString &complemento, int minutos, const QString &extra = {})
    {
        // The id is drawn beforehand, not inside the insert, so that it can be returned and the
        // test can address this very row later.
        const qint64 id = sql(QStringLiteral("select nextval('zorva_fin.sq_historico_ocorrencia')")).toLongLong();
        // The minutes push data_criacao into the past, which fixes the age of the rows relative to
        // one another: 30 is older than 10. When extra is given it must hold three SQL values in
        // the order invoice, origin, observation, as in "1004, 'A', '(CVF) dia 10'"; it is pasted
        // in as SQL after the last value, and the three column names are added to match. Left
        // empty, both places vanish.
        exec(QStringLiteral("insert into zorva_fin.historico_ocorrencia (id_historico_ocorrencia, "
                            "sequencial_titulo_pagar, id_ocorrencia_pagar, complemento, data, usuario, data_criacao%5) "
                            "values (%1, %2, %3, '%4', current_date, 'FATURISTA', localtimestamp - interval '%6 "
                            "minutes'%7)")
                 .arg(id)
                 .arg(chave())
                 .arg(tipo)
                 .arg(complemento, extra.isEmpty() ? QString()
                                                   : QStringLiteral(", sequencial_nota_entrada, origem, "
                                                                    "observacao"))
                 .arg(minutos)
                 .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra));
        return id;
    }
    QString campoTitulo(const char *coluna) const
    {
        // The argument is pasted in as SQL, so an expression works as well as a column name; the
        // tests pass to_char(data_vencimento, 'DD/MM/YYYY') to compare dates as text. It reads the
        // stored row, not the window's dataset.
        return sql(QStringLiteral("select %1 from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %2")
                       .arg(QLatin1String(coluna))
                       .arg(chave()));
    }
};

// One occurrence entered in the dialog: the type typed and left, the complement typed, saved.
void entra(ui::ScriptedUi &roteiro, int tipo, const std::function<void(TF_Titulo_Pagar_Detalhe_Ocorrencia &)> &antes,
           const QString &complemento, const QString &observacao = {})
{
    // This merely queues the script; it runs later, when a click opens the dialog. The capture is
    // by value because entra has returned by then and the caller's temporary strings and function
    // are gone. Queue it before the click that opens the dialog.
    roteiro.onModal([=](QDialog &d) {
        auto &o = static_cast<TF_Titulo_Pagar_Detalhe_Ocorrencia &>(d);
        // The dialog edits a row of the detail window's dataset, so the type is set there and not
        // on a control of the dialog.
        Query &h = *F_Titulo_Pagar_Detalhe->Q_HistoricoOcorrencia;
        h.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).setValue(tipo);
        // Setting the field from code is not the same as leaving the edit, so the exit handler,
        // which looks up the type and prepares the complement, is called by hand.
        ui::guarded([&] { o.DBEdit1Exit(o.DBEdit1); });
        // Runs between leaving the type and typing the complement, the moment when the dialog
        // still shows what the type itself put there.
        if (antes)
            antes(o);
        // A null string means that the clerk does not touch the complement, as for type 88004,
        // where it is disabled. An empty but non-null string would still be typed and would clear
        // the edit.
        if (!complemento.isNull()) {
            o.RevizuMaskEdit1->setFocus(); // the clerk types it there
            o.RevizuMaskEdit1->setText(complemento);
        }
        if (!observacao.isEmpty())
            h.fieldByName(QStringLiteral("OBSERVACAO")).setValue(observacao);
        ui::guarded([&] { o.B_Grava->performClick(); });
        return ui::mrOk;
    });
}

// Joined into a trace by the first dialog test, so that a failing count also shows which messages
// the clerk saw.
QStringList mensagens(const ui::ScriptedUi &roteiro)
{
    QStringList out;
    for (const auto &m : roteiro.messages)
        out << m.text;
    return out;
}

} // namespace

TEST(PayableOccurrenceComplement, FollowsTheKindOfItsType)
{
    using M = ocorrencia::Complemento::Mascara;
    // An empty texto or valor is itself an expectation: the rule must leave the edit's text, or
    // the dataset's field, unset, which differs from setting it to an empty string.
    struct Caso {
        const char *tipo, *campo;
        bool comComplemento;
        M mascara;
        bool habilitado;
        std::optional<QString> texto, valor;
    };
    // With the number 123/1 and the bank number 00991 as input, campo U picks the first and R the
    // second, while G gives a dot in a disabled edit. The last row repeats the first with
    // comComplemento off: the date mask is then not applied, the edit is disabled and the field
    // gets a dot, so that flag outranks the kind of complement.
    const Caso casos[] = {
        {"D", "V", true, M::Data, true, std::nullopt, std::nullopt},
        {"C", "U", true, M::Nenhuma, true, QStringLiteral("123/1"), std::nullopt},
        {"C", "R", true, M::Nenhuma, true, QStringLiteral("00991"), std::nullopt},
        {"C", "G", true, M::Nenhuma, false, QStringLiteral("."), std::nullopt},
        {"C", "N", true, M::Nenhuma, true, std::nullopt, std::nullopt},
        {"V", "N", true, M::Mantem, false, std::nullopt, QStringLiteral(".")},
        {"N", "A", true, M::Mantem, true, std::nullopt, std::nullopt},
        {"D", "V", false, M::Mantem, false, std::nullopt, QStringLiteral(".")},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::string(k.tipo) + k.campo + (k.comComplemento ? " com" : " sem"));
        ocorrencia::Tipo t;
        t.existe = true;
        t.tipoComplemento = QString::fromLatin1(k.tipo);
        t.campoModificacao = QString::fromLatin1(k.campo);
        t.comComplemento = k.comComplemento;
        // The two numbers differ on purpose, so a rule that swapped them would show up in the U
        // and R rows.
        const auto c = ocorrencia::ComplementoDoTipo(t, QStringLiteral("123/1"), QStringLiteral("00991"));
        EXPECT_EQ(c.mascara, k.mascara);
        EXPECT_EQ(c.habilitado, k.habilitado);
        EXPECT_EQ(c.texto, k.texto);
        EXPECT_EQ(c.campo, k.valor);
    }
    // With the date flag on, the slashes go and eight digits remain, the form in which the next
    // test finds 15032027 stored. With it off, the text passes unchanged, comma included.
    EXPECT_EQ(ocorrencia::ComplementoGravado(QStringLiteral("15/03/2027"), true), QStringLiteral("15032027"));
    EXPECT_EQ(ocorrencia::ComplementoGravado(QStringLiteral("12,50"), false), QStringLiteral("12,50"));
}

TEST_F(TitleOccurrences, TitleUpdatingOccurrencesChangeTheTitleAndAreDeletedNewestFirst)
{
    Cenario c;
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &w) {
            // The number type starts from the title's number; the date is typed with its mask.
            entra(
                roteiro, 88002,
                [&](TF_Titulo_Pagar_Detalhe_Ocorrencia &o) {
                    EXPECT_EQ(o.RevizuMaskEdit1->text(), QStringLiteral("OC-1"));
                    EXPECT_EQ(F_Titulo_Pagar_Detalhe->Q_HistoricoOcorrencia->fieldByName(QStringLiteral("COMPLEMENTO"))
                                  .asString(),
                              QStringLiteral("OC-1"));
                    EXPECT_FALSE(o.RevizuDBDateTimeEdit1->isEnabled());
                },
                QStringLiteral("OC-1A"));
            // The click returns after the scripted dialog has closed, so the next script can be
            // queued straight after it and the two do not mix.
            ui::guarded([&] { w.b_add_ocorrenciaClick(w.b_add_ocorrencia); });
            entra(
                roteiro, 88001,
                [](TF_Titulo_Pagar_Detalhe_Ocorrencia &o) { EXPECT_TRUE(o.RevizuMaskEdit1->isEnabled()); },
                QStringLiteral("15032027"));
            ui::guarded([&] { w.b_add_ocorrenciaClick(w.b_add_ocorrencia); });
            // The detail shows what the database made of the title.
            EXPECT_EQ(F_Titulo_Pagar->Q_TituloPagar->fieldByName(QStringLiteral("NUMERO_TITULO")).asString(),
                      QStringLiteral("OC-1A"));
            EXPECT_EQ(w.Q_HistoricoOcorrencia->recordCount(), 2);
            // Read after the second occurrence, this also shows that changing the due date left
            // the new number in place.
            EXPECT_EQ(c.campoTitulo("numero_titulo"), QStringLiteral("OC-1A"));
            EXPECT_EQ(c.campoTitulo("to_char(data_vencimento, 'DD/MM/YYYY')"), QStringLiteral("15/03/2027"));
            // The two rows are entered within moments of each other, so the id settles the order
            // should their creation times be equal.
            EXPECT_EQ(sql(QStringLiteral("select string_agg(complemento, ' ' order by data_criacao, "
                                         "id_historico_ocorrencia) from zorva_fin.historico_ocorrencia where "
                                         "sequencial_titulo_pagar = %1")
                              .arg(c.chave())),
                      QStringLiteral("OC-1A 15032027"));

            // The older first: refused with the ordering message, nothing deleted.
            ASSERT_TRUE(w.Q_HistoricoOcorrencia->locate(QStringLiteral("COMPLEMENTO"), QStringLiteral("OC-1A")));
            // The answer to the confirmation has to be queued before the click, because the window
            // asks during the click.
            roteiro.answer(ui::mrYes);
            // The older row changed the number and the newer one the due date, yet the deletion is
            // refused: the order holds across the title, not field by field.
            ui::guarded([&] { w.b_del_ocorrenciaClick(w.b_del_ocorrencia); });
            EXPECT_TRUE(roteiro.lastMessage().startsWith(QStringLiteral("Exclusão Não Permitida! As instruções")));
            EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.historico_ocorrencia where "
                                         "sequencial_titulo_pagar = %1")
                              .arg(c.chave())),
                      QStringLiteral("2"));
            // The newest, then the older: each gives back what the field held before it.
            w.AbreOcorrencias();
            // The dataset has just been reopened and its position cannot be relied on; the delete
            // button acts on the current row, so the test locates it first.
            ASSERT_TRUE(w.Q_HistoricoOcorrencia->locate(QStringLiteral("COMPLEMENTO"), QStringLiteral("15032027")));
            roteiro.answer(ui::mrYes);
            ui::guarded([&] { w.b_del_ocorrenciaClick(w.b_del_ocorrencia); });
            // Back to the date in dados, so the value from before the occurrence was restored and
            // the field was not simply cleared.
            EXPECT_EQ(c.campoTitulo("to_char(data_vencimento, 'DD/MM/YYYY')"), QStringLiteral("30/12/2026"));
            w.AbreOcorrencias();
            ASSERT_TRUE(w.Q_HistoricoOcorrencia->locate(QStringLiteral("COMPLEMENTO"), QStringLiteral("OC-1A")));
            roteiro.answer(ui::mrYes);
            ui::guarded([&] { w.b_del_ocorrenciaClick(w.b_del_ocorrencia); });
            EXPECT_EQ(c.campoTitulo("numero_titulo"), QStringLiteral("OC-1"));
            // The window behind the detail keeps its own dataset, which must be refreshed too or
            // it would go on showing OC-1A.
            EXPECT_EQ(F_Titulo_Pagar->Q_TituloPagar->fieldByName(QStringLiteral("NUMERO_TITULO")).asString(),
                      QStringLiteral("OC-1"));
        },
        roteiro);
    SCOPED_TRACE(mensagens(roteiro).join(u'|').toStdString());
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.historico_ocorrencia where sequencial_titulo_pagar = %1")
                .arg(c.chave())),
        QStringLiteral("0"));
}

TEST_F(TitleOccurrences, TypesWithoutComplementStoreADotAndAnEmptyComplementIsRefused)
{
    Cenario c;
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &w) {
            // The observation is 300 x's and "fim", 303 characters, longer than the 250 shown, so
            // the checks below can tell the shortened text from the stored one.
            entra(
                roteiro, 88004,
                [](TF_Titulo_Pagar_Detalhe_Ocorrencia &o) { EXPECT_FALSE(o.RevizuMaskEdit1->isEnabled()); }, QString(),
                QString(300, u'x') + QStringLiteral("fim"));
            ui::guarded([&] { w.b_add_ocorrenciaClick(w.b_add_ocorrencia); });
            // A text type left empty: the warning, the row not stored.
            roteiro.onModal([&](QDialog &d) {
                // Written out instead of using entra because the warning must be checked while the
                // dialog is still open, and because the dialog ends in a cancel.
                auto &o = static_cast<TF_Titulo_Pagar_Detalhe_Ocorrencia &>(d);
                F_Titulo_Pagar_Detalhe->Q_HistoricoOcorrencia->fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR"))
                    .setValue(88006);
                ui::guarded([&] { o.DBEdit1Exit(o.DBEdit1); });
                ui::guarded([&] { o.B_Grava->performClick(); });
                EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Por Favor informe o Complemento!"));
                return ui::mrCancel;
            });
            ui::guarded([&] { w.b_add_ocorrenciaClick(w.b_add_ocorrencia); });
            // One row, not two: the refused entry was dropped on cancel. This is an ASSERT since
            // the lines below read the current row, which must be the first occurrence.
            ASSERT_EQ(w.Q_HistoricoOcorrencia->recordCount(), 1);
            EXPECT_EQ(w.Q_HistoricoOcorrencia->fieldByName(QStringLiteral("OBSERVACAO_MOSTRAR")).asString().size(),
                      250);
            // The observation viewer shows the first 250 characters of the description column's row.
            QString mostrada;
            roteiro.onModal([&](QDialog &d) {
                mostrada = static_cast<TF_Titulo_Pagar_Ocorrencia &>(d).mObservacao->toPlainText();
                return ui::mrCancel;
            });
            w.DBGrid_OcorrenciaCellClick(4);
            // Since "fim" stands at positions 301 to 303, its absence shows the cut.
            EXPECT_EQ(mostrada, QString(250, u'x'));
        },
        roteiro);
    // Checks four things in one string: the dot for a type without complement, the full 303
    // characters of the observation, the user, and a date with no time of day.
    EXPECT_EQ(sql(QStringLiteral("select complemento || ' ' || length(observacao) || ' ' || usuario || ' ' || "
                                 "(data = date_trunc('day', data)) from zorva_fin.historico_ocorrencia where "
                                 "sequencial_titulo_pagar = %1")
                      .arg(c.chave())),
              QStringLiteral(". 303 FATURISTA true"));
}

TEST_F(TitleOccurrences, AForbiddenTypeIsRefusedOnLeavingAndOnSavingAndIsNotOffered)
{
    Cenario c;
    // Compared as a whole, so it must match the message of the code character for character,
    // spacing included.
    const QString recusa = QStringLiteral("Operação não permitida! Usuário: \"FATURISTA\", não tem permissão na "
                                          "oocorrencia a pagar: \"TESTE PROIBIDA\".  Por favor, verifique!");
    // Six types start with TESTE and one is denied to the clerk, which leaves 5.
    EXPECT_EQ(TestDatabase::instance().scalar(
                  QStringLiteral("select count(*) from zorva_fin.ocorrencia_pagar o where o.descricao like 'TESTE%' "
                                 "and zorva_fin.pkg_ocorrencia_pagar__permissao_usuario(o.id_ocorrencia_pagar) = 1"),
                  true),
              QStringLiteral("5"));
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &w) {
            roteiro.onModal([&](QDialog &d) {
                auto &o = static_cast<TF_Titulo_Pagar_Detalhe_Ocorrencia &>(d);
                Query &h = *F_Titulo_Pagar_Detalhe->Q_HistoricoOcorrencia;
                h.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).setValue(88005);
                bool parou = false;
                try {
                    // Called outside guarded, so that the Abort reaches the test and proves that
                    // leaving the field stops there, not just that a message appeared.
                    o.DBEdit1Exit(o.DBEdit1);
                } catch (const platform::Abort &) {
                    parou = true;
                }
                EXPECT_TRUE(parou);
                EXPECT_EQ(roteiro.lastMessage(), recusa);
                // Fills the complement so that the missing-complement warning cannot be what stops
                // the save.
                h.fieldByName(QStringLiteral("COMPLEMENTO")).setValue(QStringLiteral("1"));
                // The same text is expected twice; without clearing, the message from leaving the
                // field could pass for the one from saving.
                roteiro.clear();
                ui::guarded([&] { o.B_Grava->performClick(); });
                EXPECT_EQ(roteiro.lastMessage(), recusa);
                return ui::mrCancel;
            });
            ui::guarded([&] { w.b_add_ocorrenciaClick(w.b_add_ocorrencia); });
        },
        roteiro);
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.historico_ocorrencia where sequencial_titulo_pagar = %1")
                .arg(c.chave())),
        QStringLiteral("0"));
    // The database refuses it too.
    EXPECT_THROW(TestDatabase::instance().exec(QStringLiteral("insert into zorva_fin.historico_ocorrencia "
                                                              "(id_historico_ocorrencia, sequencial_titulo_pagar, "
                                                              "id_ocorrencia_pagar, complemento) values (nextval("
                                                              "'zorva_fin.sq_historico_ocorrencia'), %1, 88005, '1')")
                                                   .arg(c.chave()),
                                               true),
                 std::exception);
}

TEST_F(TitleOccurrences, DeletingIsRefusedWithoutTheRightAndForLogisticsAndFixedDayOccurrences)
{
    Cenario c;
    // The three rows share type 88006, which does not update the title, and differ in what is
    // attached to them: a logistics row, invoice data with an observation, or nothing.
    const qint64 logistica = c.ocorrencia(88006, QStringLiteral("carga"), 30);
    exec(QStringLiteral("insert into zorva_fin.ocorrencia_logistica values (%1, 4411)").arg(logistica));
    const qint64 fixo = c.ocorrencia(88006, QStringLiteral("dia"), 20, QStringLiteral("1004, 'A', '(CVF) dia 10'"));
    const qint64 livre = c.ocorrencia(88006, QStringLiteral("livre"), 10);
    using Motivo = ocorrencia::RecusaExclusao::Motivo;
    {
        platform::db::Transaction t(BaseDados());
        // An empty result means no objection; otherwise it holds the reason, and for logistics
        // also the number of the logistics occurrence, here 4411, which Mensagem puts in its text.
        EXPECT_FALSE(ocorrencia::VerificaDireitos(BaseDados(), livre));
        EXPECT_EQ(ocorrencia::VerificaLogistica(BaseDados(), logistica)->ocorrenciaLogistica, 4411);
        EXPECT_EQ(ocorrencia::VerificaAntesDeExcluir(BaseDados(), fixo)->motivo, Motivo::VencimentoFixo);
        EXPECT_FALSE(ocorrencia::VerificaAntesDeExcluir(BaseDados(), livre));
    }
    EXPECT_EQ(ocorrencia::Mensagem({Motivo::Logistica, 4411}, QStringLiteral("FATURISTA")),
              QStringLiteral("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (4411). Por "
                             "favor, efetue a exclusão pela tela de Ocorrência de Logística."));
    // Without the employee's row nobody deletes, neither here nor in the database.
    {
        exec(
            QStringLiteral("update zorva_rh.funcionario set username = 'FATURISTA_FORA' where username = 'FATURISTA'"));
        // The employee's row outlives this test, so the name is put back by a guard even if a
        // check throws. The inner block ends before the next step, which needs the row under its
        // own name again.
        auto devolve = qScopeGuard([] {
            exec(QStringLiteral(
                "update zorva_rh.funcionario set username = 'FATURISTA' where username = 'FATURISTA_FORA'"));
        });
        EXPECT_EQ(ocorrencia::VerificaDireitos(BaseDados(), livre)->motivo, Motivo::SemDireitoFuncionario);
        EXPECT_THROW(TestDatabase::instance().exec(
                         QStringLiteral("delete from zorva_fin.historico_ocorrencia where id_historico_ocorrencia = %1")
                             .arg(livre),
                         true),
                     std::exception);
    }
    // Nor with the employee's flag off: the clerk is told so.
    exec(QStringLiteral("update zorva_rh.funcionario set permite_excluir_ocorrencia = 0 where username = 'FATURISTA'"));
    // Restores the right however the test ends; otherwise later deletions by this clerk would be
    // refused.
    auto devolve = qScopeGuard([] {
        exec(QStringLiteral(
            "update zorva_rh.funcionario set permite_excluir_ocorrencia = 1 where username = 'FATURISTA'"));
    });
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &w) {
            ASSERT_TRUE(w.Q_HistoricoOcorrencia->locate(QStringLiteral("ID_HISTORICO_OCORRENCIA"), livre));
            ui::guarded([&] { w.b_del_ocorrenciaClick(w.b_del_ocorrencia); });
            ASSERT_FALSE(roteiro.messages.isEmpty());
            EXPECT_EQ(roteiro.messages.last().text,
                      QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !"));
            // The kind of message is checked as well: a missing right is reported as information.
            EXPECT_EQ(roteiro.messages.last().type, ui::MsgType::Information);
        },
        roteiro);
    // Neither the direct delete nor the button removed anything, so the three rows are still
    // there.
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.historico_ocorrencia where sequencial_titulo_pagar = %1")
                .arg(c.chave())),
        QStringLiteral("3"));
}

TEST_F(TitleOccurrences, ADeletionWaitsForAClerkAddingATitleUpdatingOccurrenceAndThenKeepsTheOrder)
{
    Cenario c;
    // Five minutes old and the newest title-updating row at this point, so its age alone would not
    // prevent the deletion.
    const qint64 prorrogacao = c.ocorrencia(88001, QStringLiteral("10012027"), 5);
    platform::db::Transaction t(BaseDados());
    {
        // Another clerk records a newer title-updating occurrence of the same title meanwhile.
        TransacaoConcorrente outro(
            QStringLiteral("insert into zorva_fin.historico_ocorrencia (id_historico_ocorrencia, "
                           "sequencial_titulo_pagar, id_ocorrencia_pagar, complemento, data, usuario, data_criacao) "
                           "values (nextval('zorva_fin.sq_historico_ocorrencia'), %1, 88002, 'OC-9', current_date, "
                           "'FATURISTA', localtimestamp)")
                .arg(c.chave()));
        // The other clerk's row is dated now and is therefore newer than the five-minute-old one.
        // The check has to take it into account, although it was added after this transaction
        // began, and so answers ForaDeOrdem.
        const auto r = ocorrencia::VerificaAntesDeExcluir(BaseDados(), prorrogacao);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->motivo, ocorrencia::RecusaExclusao::Motivo::ForaDeOrdem);
    }
    // The transaction carried a check and no deletion, so there is nothing to keep.
    t.rollback();
}

TEST_F(TitleOccurrences, InReturnsModeADeletionStaysInTheCache)
{
    Cenario c;
    const qint64 livre = c.ocorrencia(88006, QStringLiteral("livre"), 10);
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &w) {
            F_Titulo_Pagar->utiliza_devolucao = 1;
            // The flag sits on a window reached through a global pointer, so it is reset even when
            // the ASSERT below leaves the lambda early.
            auto volta = qScopeGuard([] { F_Titulo_Pagar->utiliza_devolucao = 0; });
            ASSERT_TRUE(w.Q_HistoricoOcorrencia->locate(QStringLiteral("ID_HISTORICO_OCORRENCIA"), livre));
            platform::db::Transaction devolucao(BaseDados()); // the wizard's
            ui::guarded([&] { w.b_del_ocorrenciaClick(w.b_del_ocorrencia); });
            EXPECT_EQ(w.Q_HistoricoOcorrencia->recordCount(), 0);
            // This is what shows that the deletion stayed in the cache: after the rollback below,
            // the row would be in the table even if the delete had been sent.
            EXPECT_TRUE(w.Q_HistoricoOcorrencia->updatesPending());
            // Drops the pending deletion before the window closes, so that nothing is left to be
            // applied later.
            w.Q_HistoricoOcorrencia->cancelUpdates();
            devolucao.rollback();
        },
        roteiro);
    EXPECT_EQ(
        sql(QStringLiteral("select count(*) from zorva_fin.historico_ocorrencia where id_historico_ocorrencia = %1")
                .arg(livre)),
        QStringLiteral("1"));
}

TEST_F(TitleOccurrences, TheDueDatesOfAnInvoiceListItsTitlesOrTheTitlesOfItsDueDateRows)
{
    Empresa empresa;
    Pecuarista fornecedor;
    const qint64 nota =
        sql(QStringLiteral("select min(sequencial_nota_entrada) from zorva_mat.nota_entrada")).toLongLong();
    // The due date counts from 1 October 2026, so 30 days gives 31 October and 60 gives 30
    // November. A daNota of 0 stands for a title of no invoice. The title comes back in a
    // unique_ptr, so it lasts as long as the test holds it.
    auto titulo = [&](const char *numero, int dias, qint64 daNota) {
        TituloPagarDados d;
        d.fornecedor = fornecedor.codigoFornecedor();
        d.numero = QString::fromLatin1(numero);
        d.emissao = QDate(2026, 10, 1);
        d.vencimento = QDate(2026, 10, 1).addDays(dias);
        d.valor = QStringLiteral("1234.50");
        d.origem = QStringLiteral("M");
        d.notaEntrada = daNota;
        return std::make_unique<TituloPagar>(empresa, d);
    };
    // An invoice of its own for the test: the template's first invoice's row copied.
    const qint64 nossa = sql(QStringLiteral("select nextval('zorva_mat.sq_nota_entrada')")).toLongLong();
    // Copying through a temporary table avoids naming the invoice's columns; just the two that
    // hold the key are replaced with the new number. The source row is read and left as it was.
    exec(
        QStringLiteral("create temp table n as select * from zorva_mat.nota_entrada where sequencial_nota_entrada = %1;"
                       "update n set sequencial_nota_entrada = %2, nota_entrada = %2;"
                       "insert into zorva_mat.nota_entrada select * from n; drop table n")
            .arg(nota)
            .arg(nossa));
    // Declared before the titles, so it runs after they are destroyed. Inside it, the due-date
    // rows go before the invoice they belong to.
    auto remove = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_mat.vencimentos_nota where sequencial_nota_entrada = %1;"
                            "delete from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                 .arg(nossa));
    });
    // Created with the later due date first, so the expected VN-1, VN-2 cannot come from the order
    // of insertion.
    auto a = titulo("VN-2", 60, nossa);
    auto b = titulo("VN-1", 30, nossa);
    auto lista = [&] {
        // A new window for every call, so the second list reflects the due-date rows inserted in
        // between. The key must be set before FormShow, which is called by hand to load the list.
        auto w = ui::make<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>();
        w->pb_Sequencial_Nota_Entrada = nossa;
        w->FormShow(w.get());
        QStringList out;
        Query &q = *w->Q_VencimentosNotaEntrada;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.valueAt(i, q.fieldByName(QStringLiteral("NUMERO_TITULO"))).toString() + u' ' +
                       q.valueAt(i, q.fieldByName(QStringLiteral("ORIGEM"))).toString();
        // The loop reads by index, but displayText works on the current row, so the cursor is
        // placed first.
        q.first();
        out << q.fieldByName(QStringLiteral("VALOR")).displayText();
        return out;
    };
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("VN-1 Notas de Entradas"), QStringLiteral("VN-2 Notas de Entradas"),
                                    QStringLiteral("1.234,50")}));
    // Due-date rows of the invoice name one of its titles and a title of no invoice: the rows'
    // titles with the invoice's title that no row names.
    auto outra = titulo("VN-3", 90, 0);
    // Parcel 1 names VN-1, which belongs to the invoice, and parcel 2 names VN-3, which does not;
    // VN-2 is named by no row.
    exec(QStringLiteral("insert into zorva_mat.vencimentos_nota (sequencial_nota_entrada, parcela, data_vencimento, "
                        "valor, sequencial_titulo_pagar) values (%1, 1, current_date, 10, %2), (%1, 2, current_date, "
                        "10, %3)")
             .arg(nossa)
             .arg(b->sequencial())
             .arg(outra->sequencial()));
    // VN-1 qualifies twice, by its invoice and by a row, and is listed once. The amount is still
    // 1.234,50 although the rows say 10, so it comes from the title and not from the due-date row.
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("VN-1 Notas de Entradas"), QStringLiteral("VN-2 Notas de Entradas"),
                                    QStringLiteral("VN-3 Notas de Entradas"), QStringLiteral("1.234,50")}));
}
