// The order login (a second connection with the typed user and password), the cancellation
// reason saved with the order's row, and the refusal of an origin that demands the signature
// conference while the order's receptions lack it.
#include "Ordens.h"
#include "PapelLogin.h"
#include "U_JustificativaOrdemCompraGado.h"
#include "U_LoginOrdemCompra.h"
#include "controls/DBMemo.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QLineEdit>

using namespace purchase_test;
using platform::db::Query;

namespace {

// Kept in lower case because the test looks the role up in pg_roles by this exact spelling, while
// one attempt types it in capitals.
const QString kUsuario = QStringLiteral("login_ordem_compra");
// Needs at least one capital letter: the lower-cased attempt counts as a wrong password only
// because it differs from this one.
const QString kSenha = QStringLiteral("Boi.Gordo42");

class OrderLoginSignature : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        attachLibrary();
        testing_support::criaPapelLogin(kUsuario, kSenha);
    }
};

// One round at the dialog. When cancela is set, usuario and senha are ignored, since entra cancels
// before it fills the boxes.
struct Tentativa {
    QString usuario, senha;
    bool cancela = false; // Esc instead of Enter
};

// What one showing left behind. The -1 defaults mean the dialog handler never ran, which keeps
// that case apart from the 0 that a refused login leaves in conectou.
struct Resultado {
    bool confirmado = false;
    QString usuario;
    QStringList vistos;   // the user box when the dialog came up, per showing
    int conectouAoFim = -1;
    int codigo = -1;
    // Overwritten by each attempt that presses Ok, so it tells of the last one; a cancel leaves it
    // as it was.
    bool focoNaSenha = false;
};

// Shows the dialog and plays the attempts one after the other in the same showing.
Resultado entra(ui::ScriptedUi &sui, const QList<Tentativa> &tentativas)
{
    Resultado r;
    // Registered before Confirma runs, because Confirma brings the dialog up and this handler then
    // stands in for the user. It fills r by reference, and its return value is the dialog's
    // result.
    sui.onModal([&](QDialog &d) {
        auto &login = static_cast<TF_LoginOrdemCompra &>(d);
        login.FormActivate(&login);
        // Read before the first attempt types over it, so this is the name the dialog itself
        // offers.
        r.vistos << login.Edit1->text();
        for (const Tentativa &t : tentativas) {
            if (t.cancela) {
                login.Cancel1->trigger();
                break;
            }
            login.Edit1->setText(t.usuario);
            login.Edit2->setText(t.senha);
            login.Ok1->trigger();
            // hasFocus also depends on the window being active; focusWidget gives the dialog's own
            // focus choice even when it is not, so either one counts.
            r.focoNaSenha = login.Edit2->hasFocus() || login.focusWidget() == login.Edit2;
            // After a successful login the remaining attempts are not played.
            if (login.conectou == 1)
                break;
        }
        r.conectouAoFim = login.conectou;
        r.codigo = login.codigo_user;
        // Holds for both ways out, login and cancel: the second connection must be closed again
        // before the dialog returns.
        EXPECT_FALSE(login.Database_Login->connected());
        return login.modalResult();
    });
    r.confirmado = TF_LoginOrdemCompra::Confirma(nullptr, &r.usuario);
    EXPECT_EQ(F_LoginOrdemCompra, nullptr);
    return r;
}

TEST_F(OrderLoginSignature, LoginRefusesWrongPasswordsUntilTheRightOneAsTyped)
{
    // A server that asks for no password would let the wrong ones in too, and the refusals below
    // could not happen.
    if (!testing_support::servidorPedeSenha(kUsuario))
        GTEST_SKIP() << "the cluster trusts its local socket: no password is checked";
    const QString erro = QStringLiteral("Senha e usuário não combinam !");
    {
        SCOPED_TRACE("wrong, then the password in lower case, then right with the user in capitals");
        ui::ScriptedUi sui;
        // Three attempts in a single showing: the first two are refused with one message each, and
        // the third connects, hence the two messages expected below.
        const Resultado r = entra(sui, {{kUsuario, QStringLiteral("errada")},
                                        {kUsuario, kSenha.toLower()},
                                        {kUsuario.toUpper(), kSenha}});
        EXPECT_TRUE(r.confirmado);
        // The name comes back as typed, in capitals, although the code checked next is the oid of
        // the lower-case role.
        EXPECT_EQ(r.usuario, kUsuario.toUpper());
        EXPECT_EQ(QString::number(r.codigo),
                  TestDatabase::instance().scalar(
                      QStringLiteral("select oid from pg_roles where rolname = '%1'").arg(kUsuario)));
        ASSERT_EQ(sui.messages.size(), 2);
        for (const auto &m : sui.messages) {
            EXPECT_EQ(m.text, erro);
            EXPECT_EQ(m.type, ui::MsgType::Error);
            // Compared without regard to case so that the lower-cased attempt is covered as well.
            EXPECT_FALSE(m.text.contains(kSenha, Qt::CaseInsensitive));
        }
        EXPECT_EQ(r.vistos.value(0),
                  TestDatabase::instance().scalar(QStringLiteral("select upper(session_user::text)"), true));
    }
    {
        SCOPED_TRACE("cancel after a failure");
        ui::ScriptedUi sui;
        // The refused attempt gives the only message and leaves the focus on the password box; the
        // cancel adds no message and hands back no user name.
        const Resultado r = entra(sui, {{kUsuario, QStringLiteral("errada")}, {{}, {}, true}});
        EXPECT_FALSE(r.confirmado);
        EXPECT_EQ(r.conectouAoFim, 0);
        EXPECT_TRUE(r.usuario.isEmpty());
        EXPECT_TRUE(r.focoNaSenha);
        EXPECT_EQ(sui.messages.size(), 1);
    }
}

TEST_F(OrderLoginSignature, CancellationReasonIsSavedWithTheRow)
{
    Calendario c;
    const qint64 id = c.ordem(QStringLiteral("PE"), 0);
    Lista l(c.linha);
    ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), id));
    // The dialog is handed no order, so the list must already stand on this one and be in edit
    // when the dialog opens.
    l.w.MainTable->edit();
    auto j = ui::make<TF_JustificativaOrdemCompraGado>();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Justificativa Ordem de Compra Gado"));
    EXPECT_EQ(j->B_Sair->text(), QStringLiteral("&Gravar"));
    j->show();
    j->DBMemo1->setPlainText(QStringLiteral("Pecuarista desistiu da venda"));
    j->B_Sair->performClick();
    // Read from the database rather than from the list's table, which is still in edit, to show
    // that the reason was really stored.
    EXPECT_EQ(TestDatabase::instance().scalar(
                  QStringLiteral("select justificativa_cancelamento from zorva_pec.ordem_compra_gado "
                                 "where id_ordem_compra_gado = %1")
                      .arg(id)),
              QStringLiteral("Pecuarista desistiu da venda"));
    EXPECT_EQ(l.w.MainTable->state(), platform::db::DatasetState::Edit);
    l.w.MainTable->cancel();
}

// An order row over the stored order, with the origin set as a clerk would.
struct Conferencia {
    // Declared first and so destroyed last: the destructor's body can still clean up around the
    // order before the calendar goes.
    Calendario c;
    qint64 id = 0, exige = 0, livre = 0;
    QList<qint64> recebimentos;
    Conferencia()
    {
        id = c.ordem(QStringLiteral("PE"), 0);
        auto &db = TestDatabase::instance();
        // Ids are built from the order's so that fixtures of different orders cannot collide:
        // order 57 gets destinations 571 and 572, and its conferences take 573 to 579.
        exige = id * 10 + 1;
        livre = id * 10 + 2;
        db.exec(QStringLiteral("insert into zorva_pec.destino_abate (id_destino_abate, sigla, descricao, "
                               "exige_conferencia_assinatura) values (%1, 'CNF', 'Exige conferência', 1), "
                               "(%2, 'LIV', 'Livre', 0)")
                    .arg(exige)
                    .arg(livre));
    }
    ~Conferencia()
    {
        // Rows that refer to others go first: receptions before their conferences, and the order
        // lets go of its destination before that is deleted. A single arg(id) fills every %1.
        TestDatabase::instance().exec(
            QStringLiteral("delete from zorva_pec.recebimento_gado where id_ordem_compra_gado = %1;"
                           "delete from zorva_pec.recebimento_gado_assinatura where id_recebimento_gado_assinatura "
                           "between %1 * 10 + 3 and %1 * 10 + 9;"
                           "update zorva_pec.ordem_compra_gado set id_destino_abate = null where id_ordem_compra_gado = %1;"
                           "delete from zorva_pec.destino_abate where id_destino_abate in (%2, %3)")
                .arg(id)
                .arg(exige)
                .arg(livre));
    }
    // A reception with its conference: -1 none, else documentacao_aceita.
    void recebimento(int aceita)
    {
        auto &db = TestDatabase::instance();
        const qint64 r = db.scalar(QStringLiteral("select nextval('zorva_pec.sq_recebimento_gado')")).toLongLong();
        QString ass = QStringLiteral("null");
        if (aceita >= 0) {
            // The offset counts all receptions, also those without a conference, so a first one
            // with -1 and a second with 0 use +4 for the latter. The destructor clears up to +9,
            // which allows seven receptions per fixture.
            ass = QString::number(id * 10 + 3 + recebimentos.size());
            db.exec(QStringLiteral("insert into zorva_pec.recebimento_gado_assinatura "
                                   "(id_recebimento_gado_assinatura, documentacao_aceita) values (%1, %2)")
                        .arg(ass)
                        .arg(aceita));
        }
        db.exec(QStringLiteral("insert into zorva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
                               "id_recebimento_gado_assinatura) values (%1, %2, %3)")
                    .arg(r)
                    .arg(id)
                    .arg(ass));
        recebimentos << r;
    }
    // The check on the order edited to `destino` (stored beforehand as `antes`).
    bool valida(qint64 antes, qint64 destino)
    {
        // Stored directly, with 0 standing for null, so that the query opened below has antes as
        // the field's old value and destino as its edited one.
        TestDatabase::instance().exec(
            QStringLiteral("update zorva_pec.ordem_compra_gado set id_destino_abate = %1 where id_ordem_compra_gado = %2")
                .arg(antes ? QString::number(antes) : QStringLiteral("null"))
                .arg(id));
        Query q(nullptr, QStringLiteral("Data_Base"));
        // The sigla is the constant CNF whichever destination is set, which is where the refusal's
        // text gets it.
        q.setSql(QStringLiteral("select o.id_ordem_compra_gado, o.id_destino_abate, 'CNF'::varchar as sigla "
                                "from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = :ID"));
        q.paramByName(QStringLiteral("ID")).setValue(id);
        q.setCachedUpdates(true);
        q.open();
        q.edit();
        q.fieldByName(QStringLiteral("ID_DESTINO_ABATE")).setValue(destino);
        // Called while the row is still in edit; the cancel that follows drops the change, so the
        // table keeps antes for the next call.
        const bool r = ValidaProcedenciaAssinatura(q);
        q.cancel();
        return r;
    }
};

TEST_F(OrderLoginSignature, OriginDemandingTheConferenceNeedsOneAcceptedReception)
{
    Conferencia k;
    ui::ScriptedUi sui;
    EXPECT_TRUE(k.valida(0, k.exige)) << "no reception";
    k.recebimento(-1);
    k.recebimento(0);
    EXPECT_TRUE(k.valida(0, k.livre)) << "the origin does not demand it";
    // The same two receptions do not matter here, because the origin is not being changed.
    EXPECT_TRUE(k.valida(k.exige, k.exige)) << "an edit keeping the origin";
    EXPECT_TRUE(sui.messages.isEmpty());
    EXPECT_FALSE(k.valida(0, k.exige)) << "refused and unchecked receptions only";
    ASSERT_EQ(sui.messages.size(), 1);
    EXPECT_EQ(sui.messages[0].text, QStringLiteral("Atenção! Não é permitido informar a Procedência CNF pois a Ordem de "
                                                   "Compra %1 possui Recebimento sem Conferência de Assinatura ou "
                                                   "com a Documentação Recusada.")
                                        .arg(k.id));
    EXPECT_EQ(sui.messages[0].type, ui::MsgType::Warning);
    // The two earlier receptions stay as they are: one accepted conference is enough, not one for
    // each reception.
    k.recebimento(1);
    EXPECT_TRUE(k.valida(0, k.exige)) << "one accepted among refused ones";
}

} // namespace
