// The billing permission dialog (a second connection with the typed user and password) and the
// shortcuts dialog it guards, as the billing list and its search dialog open them.
#include "DemoWeek.h"
#include "PapelLogin.h"
#include "TestDatabase.h"
#include "U_FaturamentoDetalheSituacao.h"
#include "U_FaturamentoEntrada.h"
#include "U_FaturamentoEntradaAtalhos.h"
#include "U_FaturamentoPesquisa.h"
#include "U_LoginFaturamento.h"
#include "controls/DBGrid.h"
#include "db/Database.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <gtest/gtest.h>

using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

const QString kUsuario = QStringLiteral("permissao_faturamento");
const QString kSenha = QStringLiteral("Pasto.Verde7");

class PermissionShortcutsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testing_support::attachLibrary();
        demoWeekToToday();
        testing_support::criaPapelLogin(kUsuario, kSenha);
    }
    void SetUp() override { TestDatabase::instance().exec(QStringLiteral("delete from zorva.permissao_usuario")); }
};

// Types into the invisible dialog as the clerk would, presses Enter, and returns the dialog's
// answer with what it left behind.
struct Resposta {
    int conectou = -1;
    int codigo = 0;
    QString userShown;
    bool senhaLimpa = false;
    bool segundaConexaoAberta = true;
    bool semMoldura = false;
};

Resposta pedePermissao(ui::ScriptedUi &sui, const QString &usuario, const QString &senha, QWidget *owner = nullptr)
{
    Resposta r;
    sui.onModal([&](QDialog &d) {
        auto &login = static_cast<TF_LoginFaturamento &>(d);
        r.userShown = login.Edit1->text();
        r.semMoldura = login.windowFlags().testFlag(Qt::FramelessWindowHint);
        if (!usuario.isNull())
            login.Edit1->setText(usuario);
        login.Edit2->setText(senha);
        login.Ok1->trigger(); // Enter
        r.conectou = login.conectou;
        r.codigo = login.codigo_user;
        r.senhaLimpa = login.Edit2->text().isEmpty();
        r.segundaConexaoAberta = login.Database_Login->connected();
        return login.modalResult();
    });
    const bool permitido = TF_LoginFaturamento::Permite(owner);
    EXPECT_EQ(permitido, r.conectou == 1);
    EXPECT_EQ(F_LoginFaturamento, nullptr);
    return r;
}

TEST_F(PermissionShortcutsTest, TheRightPasswordGrantsAndNamesTheUser)
{
    ui::ScriptedUi sui;
    const Resposta r = pedePermissao(sui, kUsuario.toUpper(), kSenha);
    EXPECT_EQ(r.conectou, 1);
    EXPECT_EQ(r.userShown, TestDatabase::instance().scalar(QStringLiteral("select upper(session_user::text)"), true));
    EXPECT_EQ(
        QString::number(r.codigo),
        TestDatabase::instance().scalar(QStringLiteral("select oid from pg_roles where rolname = '%1'").arg(kUsuario)));
    EXPECT_TRUE(r.senhaLimpa);
    EXPECT_FALSE(r.segundaConexaoAberta);
    EXPECT_TRUE(sui.messages.isEmpty());
    EXPECT_TRUE(r.semMoldura) << "no title bar shows the blind dialog";
}

// Only a password the server checked, of a user of the application, grants: the superuser that
// the operating-system user reaches without a password on the local socket (the demo runs the
// host as that user) and a login outside the application are refused as a wrong password.
TEST_F(PermissionShortcutsTest, WrongEmptyOrLowerCasedPasswordsAreRefusedWithoutAWord)
{
    if (!testing_support::servidorPedeSenha(kUsuario))
        GTEST_SKIP() << "the cluster trusts its local socket: no password is checked";
    const QString fora = QStringLiteral("fora_da_aplicacao");
    testing_support::criaPapelLogin(fora, kSenha, false);
    struct Caso {
        const char *nome;
        QString usuario, senha;
    };
    const Caso casos[] = {
        {"wrong password", kUsuario, QStringLiteral("errada")},
        {"typed in lower case", kUsuario, kSenha.toLower()},
        {"Enter without typing", QString(), QString()},
        {"unknown user", QStringLiteral("ninguem_aqui"), kSenha},
        {"the superuser with any password", QStringLiteral("postgres"), QStringLiteral("qualquer")},
        {"a login that is no user of the application", fora, kSenha},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ui::ScriptedUi sui;
        const Resposta r = pedePermissao(sui, c.usuario, c.senha);
        EXPECT_EQ(r.conectou, 0);
        EXPECT_FALSE(r.segundaConexaoAberta);
        EXPECT_TRUE(r.senhaLimpa);
        EXPECT_TRUE(sui.messages.isEmpty());
    }
}

// The list shown with the shortcuts dialog it owns.
struct Lista {
    ui::ScriptedUi ui;
    std::unique_ptr<TF_FaturamentoEntrada> w_ = platform::ui::make<TF_FaturamentoEntrada>();
    TF_FaturamentoEntrada &w = *w_;
    TF_FaturamentoEntradaAtalhos &a;
    Lista() : a(*F_FaturamentoEntradaAtalhos) { w.show(); }
    void permite()
    {
        ui.onModal([](QDialog &d) {
            auto &login = static_cast<TF_LoginFaturamento &>(d);
            login.Edit1->setText(kUsuario);
            login.Edit2->setText(kSenha);
            login.Ok1->trigger();
            return login.modalResult();
        });
    }
    QList<bool> estados() const
    {
        return {a.SpeedButton3->isEnabled(), a.SpeedButton5->isEnabled(), a.SpeedButton2->isEnabled(),
                a.SpeedButton4->isEnabled()};
    }
};

TEST_F(PermissionShortcutsTest, ListAndSearchDialogOpenTheShortcutsOnlyWithThePermission)
{
    Lista l;
    ASSERT_EQ(F_FaturamentoEntradaAtalhos, &l.a);
    EXPECT_EQ(l.a.caption(), "Atalhos para o Faturamento de Entrada");
    EXPECT_TRUE(l.a.windowFlags() & Qt::WindowStaysOnTopHint);

    l.w.Atalhos1->trigger(); // refused: nobody typed the password
    EXPECT_FALSE(l.a.isVisible());

    using Abrir = std::function<void(Lista &)>;
    const std::pair<const char *, Abrir> chamadores[] = {
        {"list", [](Lista &x) { x.w.Atalhos1->trigger(); }},
        {"search dialog", [](Lista &) { F_FaturamentoPesquisa->TrazerTudo1->trigger(); }},
    };
    for (const auto &[nome, abrir] : chamadores) {
        SCOPED_TRACE(nome);
        l.a.hide();
        l.a.Habilita(false, false, true, true);
        l.permite();
        abrir(l);
        EXPECT_TRUE(l.a.isVisible());
        EXPECT_FALSE(l.a.isModal());
        EXPECT_EQ(l.estados(), (QList<bool>{true, true, false, false}));
    }

    // Closing only hides it; the list still owns it.
    l.a.closeForm();
    EXPECT_FALSE(l.a.isVisible());
    EXPECT_EQ(F_FaturamentoEntradaAtalhos, &l.a);
}

TEST_F(PermissionShortcutsTest, MenuKeysActOnlyWhileTheirButtonIsEnabled)
{
    Lista l;
    l.a.show();
    l.a.Habilita(true, false, false, false);
    for (auto *item : {l.a.InsereAcertoReal1, l.a.Recalcular1, l.a.VisualizaAliquota1, l.a.Utilizar221})
        item->trigger();
    EXPECT_TRUE(l.ui.messages.isEmpty());

    l.a.Habilita(true, true, true, true);
    l.a.InsereAcertoReal1->trigger(); // Ctrl+R: the real settlements of the order, released afterwards
    EXPECT_EQ(l.ui.modalWindows.last(), QStringLiteral("F_FaturamentoDetalheSituacao"));
    EXPECT_EQ(F_FaturamentoDetalheSituacao, nullptr);
    l.a.AliquotaFunruralAcerto = [] { return QStringLiteral("1,5"); };
    l.a.VisualizaAliquota1->trigger();
    EXPECT_EQ(l.ui.lastMessage(),
              "Alíquota " + l.a.Q_Parametros->fieldByName(QStringLiteral("DESCRICAO_FUNRURAL")).asString() + ": 1,5");
}

TEST_F(PermissionShortcutsTest, ViewAllTogglesTheListSwitchAndSearchesAgain)
{
    Lista l;
    const int antes = l.w.MainTable->recordCount();
    l.a.show();
    l.a.VisualizaTodos1->trigger();
    EXPECT_TRUE(l.w.CheckBox1->isChecked());
    EXPECT_GT(l.w.MainTable->recordCount(), antes); // orders without producer invoices join
    l.a.SpeedButton3->performClick();
    EXPECT_FALSE(l.w.CheckBox1->isChecked());
    EXPECT_EQ(l.w.MainTable->recordCount(), antes);
}

TEST_F(PermissionShortcutsTest, RealSettlementIsOfferedOnlyForOrdersWithoutProducerInvoices)
{
    Lista l;
    l.w.CheckBox1->setChecked(true);
    l.w.Pesquisa();
    for (const int oc : {2, 7}) {
        ASSERT_TRUE(l.w.MainTable->locate(QStringLiteral("Número Ordem Compra"), oc));
        EXPECT_EQ(l.a.SpeedButton5->isEnabled(), !l.w.B_Altera->isEnabled()) << oc;
    }
    EXPECT_TRUE(l.a.SpeedButton5->isEnabled()); // order 7 has no producer invoice
}

TEST_F(PermissionShortcutsTest, RateCheckBoxFollowsTheOrderOnlyOnceASettlementFormWasOpened)
{
    // The demo company uses the discount rate and calls it "Funrural".
    FaturamentoDetalheAberto = false; // another test of the program may have opened one
    auto restaura = qScopeGuard([] { FaturamentoDetalheAberto = false; });
    Lista l;
    const bool funruralLivre = l.w.MainTable->fieldByName(QStringLiteral("Funrural")).asInteger() == 1;
    l.a.CheckBox1->setChecked(funruralLivre);
    l.a.show(); // no settlement form yet: the box keeps its state
    EXPECT_EQ(l.a.CheckBox1->isChecked(), funruralLivre);
    EXPECT_EQ(l.a.CheckBox1->text(), "&Utilizar 2.3 para a Alíquota Funrural");
    EXPECT_EQ(l.a.SpeedButton4->text(), "Visualiza &Alíquota Funrural");
    l.a.hide();
    FaturamentoDetalheAberto = true;
    l.a.show();
    EXPECT_EQ(l.a.CheckBox1->isChecked(), !funruralLivre);
}

} // namespace
