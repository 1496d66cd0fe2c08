// The payee bank accounts of an order for a company that works with them: a link's save through
// its service (the rancher's account reused or registered, its tax number, the supplier row and
// the payee type of every account, an inactive account refused), then the tab and its dialog as
// the order list opens the detail: a link added and listed, "&Sair" after the payee lookup, the
// re-selection of the chosen row by its number, and the deletion's question.
#include "C_PesquisaGlobal5.h"
#include "ContaFavorecidoOrdem.h"
#include "Ordens.h"
#include "U_OrdemCompraContaFavorecido.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_ZORVA.h"
#include "WindowFit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBRadioGroup.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QTabWidget>

using namespace purchase_test;
using platform::db::Query;
namespace conta = conta_favorecido_ordem;

namespace {

// The suite attaches the library once, before its first test; what the tests share beyond that is
// the database, so each builds its own order and company through Contas.
class PayeeAccounts : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A received order whose company works with payee accounts. The tests tell its accounts and links
// apart by agency and account number, since the bank is 237 in both conta() and vinculo().
struct Contas {
    Calendario c;
    qint64 id = 0;
    // The company's switch is set here, before a window is opened on the order; naOrdem() then
    // requires the accounts tab to be visible.
    Contas()
    {
        id = c.ordem(QStringLiteral("RE"), 0);
        sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set conta_bancaria_favorecido = 1 "
                           "where codigo_empresa = %1")
                .arg(c.empresa.codigo()));
    }
    qint64 entidade() const { return c.pecuarista.idEntidade(); }
    // Registers an account of the rancher directly. `ativa` enters the SQL unquoted, so "null",
    // "0" and "1" arrive as a null or a number. Its payee type "J", account type 1 and digits 1
    // and 2 differ from what vinculo() carries, which lets a test see whether a save reused the
    // row and what it rewrote.
    qint64 conta(const QString &agencia, const QString &numero, const QString &ativa) const
    {
        return scalar(QStringLiteral("insert into zorva_fin.conta_corrente_entidade (id_conta_corrente_entidade, "
                                     "id_entidade, codigo_banco, agencia, digito_agencia, conta, digito_conta, "
                                     "tipo_conta, tipo, nome, cnpj_cpf_favorecido, tipo_pessoa_favorecido, ativa) "
                                     "values (nextval('zorva_fin.sq_conta_corrente_entidade'), %1, 237, '%2', '1', "
                                     "'%3', '2', 1, 'COMPRA', 'TITULAR', '111.111.111-11', 'J', %4) "
                                     "returning id_conta_corrente_entidade")
                          .arg(entidade())
                          .arg(agencia, numero, ativa))
            .toLongLong();
    }
    // A complete link that differs from conta()'s rows in digits, account type and payee type. The
    // tax number stays empty unless a test fills it. The id is drawn from the sequence at each
    // call, so two calls with the same bank data are two separate links.
    conta::Vinculo vinculo(const QString &agencia, const QString &numero) const
    {
        conta::Vinculo v;
        v.id = scalar(QStringLiteral("select nextval('zorva_pec.sq_acerto_conta_bancaria')")).toLongLong();
        v.ordem = id;
        v.pecuarista = entidade();
        v.favorecido = QStringLiteral("PECUARISTA DE TESTE");
        v.banco = 237;
        v.agencia = agencia;
        v.digitoAgencia = QStringLiteral("3");
        v.conta = numero;
        v.digitoConta = QStringLiteral("4");
        v.tipoConta = 2;
        v.tipoPessoa = QStringLiteral("F");
        return v;
    }
    // The linked account ids in the order the links were numbered, such as "41,41,42". The
    // coalesce turns an order without links into an empty text, which compares equal to QString().
    QString links() const
    {
        return scalar(QStringLiteral("select coalesce(string_agg(id_conta_corrente_entidade::text, ',' order by "
                                     "id_acerto_conta_bancaria), '') from zorva_pec.acerto_conta_bancaria "
                                     "where id_ordem_compra_gado = %1")
                          .arg(id));
    }
};

// Saves in a transaction of its own and commits only a result. A refusal leaves the scope without
// a commit, so a refused link must not show up later in links().
std::variant<conta::Resultado, conta::Recusa> grava(const conta::Vinculo &v)
{
    platform::db::Transaction t(BaseDados());
    auto r = conta::Grava(BaseDados(), v);
    if (std::holds_alternative<conta::Resultado>(r))
        t.commit();
    return r;
}

TEST_F(PayeeAccounts, ALinkReusesAnActiveAccountRegistersANewOneAndRefusesAnInactiveOne)
{
    Contas f;
    // The text "null" leaves ATIVA empty in the table, the case that has to count as active.
    const qint64 ativa = f.conta(QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("null"));
    f.conta(QStringLiteral("3000"), QStringLiteral("4000"), QStringLiteral("0"));

    // Registered and active (an empty ATIVA is active): the link points to it; a typed tax
    // number replaces the account's, an empty one leaves it.
    conta::Vinculo v = f.vinculo(QStringLiteral("1000"), QStringLiteral("2000"));
    v.cnpjCpf = QStringLiteral("222.222.222-22");
    auto r = grava(v);
    ASSERT_TRUE(std::holds_alternative<conta::Resultado>(r));
    EXPECT_EQ(std::get<conta::Resultado>(r).conta, ativa);
    EXPECT_FALSE(std::get<conta::Resultado>(r).contaIncluida);
    // The second link to the same account carries no tax number. The query below runs after both
    // saves, so finding 222.222.222-22 shows that the first save wrote it and the second did not
    // clear it.
    conta::Vinculo semCnpj = f.vinculo(QStringLiteral("1000"), QStringLiteral("2000"));
    ASSERT_TRUE(std::holds_alternative<conta::Resultado>(grava(semCnpj)));
    EXPECT_EQ(scalar(QStringLiteral("select cnpj_cpf_favorecido from zorva_fin.conta_corrente_entidade "
                                    "where id_conta_corrente_entidade = %1")
                         .arg(ativa)),
              QStringLiteral("222.222.222-22"));
    // One arg() call fills both %1 marks, so account 41 gives "41,41". The account was found
    // although the link's digits are 3 and 4 and the stored ones 1 and 2: the digits take no part
    // in the match.
    EXPECT_EQ(f.links(), QStringLiteral("%1,%1").arg(ativa)) << "the same account twice is not prevented";

    // Inactive: refused, nothing written.
    r = grava(f.vinculo(QStringLiteral("3000"), QStringLiteral("4000")));
    // The assertion has to come before std::get, which throws when the variant holds the other
    // alternative.
    ASSERT_TRUE(std::holds_alternative<conta::Recusa>(r));
    EXPECT_EQ(std::get<conta::Recusa>(r), conta::Recusa::ContaInativa);

    // Not registered: registered at once, active, with the typed name and account type; every
    // account of the rancher takes the payee type, and the supplier row the bank data.
    r = grava(f.vinculo(QStringLiteral("5000"), QStringLiteral("6000")));
    ASSERT_TRUE(std::holds_alternative<conta::Resultado>(r));
    EXPECT_TRUE(std::get<conta::Resultado>(r).contaIncluida);
    // In SQL one null makes a whole concatenation null, so the type, which stays empty on an
    // account registered this way, goes through coalesce. The ending "34" is the digits 3 and 4
    // side by side.
    EXPECT_EQ(scalar(QStringLiteral("select nome || '|' || ativa || '|' || coalesce(tipo, '-') || '|' || tipo_conta "
                                    "|| '|' || digito_agencia || digito_conta from zorva_fin.conta_corrente_entidade "
                                    "where id_conta_corrente_entidade = %1")
                         .arg(std::get<conta::Resultado>(r).conta)),
              QStringLiteral("PECUARISTA DE TESTE|1|-|2|34"));
    // The accounts made by conta() started with "J". A single distinct "F" therefore means that
    // the older rows, the inactive one included, were rewritten along with the new one.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(distinct tipo_pessoa_favorecido, ',') from "
                                    "zorva_fin.conta_corrente_entidade where id_entidade = %1")
                         .arg(f.entidade())),
              QStringLiteral("F"));
    // The supplier row holds one set of bank data and now shows agency 5000, account 6000 and type
    // 2, those of the link just saved.
    EXPECT_EQ(scalar(QStringLiteral("select codigo_banco || '|' || codigo_agencia || '|' || conta_corrente || '|' || "
                                    "tipo_conta from zorva_mat.fornecedor where id_entidade = %1")
                         .arg(f.entidade())),
              QStringLiteral("237|5000|6000|2"));

    // What the clerk must mend.
    for (auto [muda, recusa] : {std::pair<std::function<void(conta::Vinculo &)>, conta::Recusa>{
                                    [](auto &x) { x.banco = 999; }, conta::Recusa::BancoInexistente},
                                {[](auto &x) { x.favorecido.clear(); }, conta::Recusa::FavorecidoNaoInformado},
                                {[](auto &x) { x.agencia.clear(); }, conta::Recusa::AgenciaNaoInformada},
                                {[](auto &x) { x.conta.clear(); }, conta::Recusa::ContaNaoInformada}}) {
        // Each turn starts from a fresh, valid link and spoils one field, so the refusal can only
        // come from that field. Account 7000/8000 is not registered, which keeps the refusal for
        // an inactive account out of the way.
        conta::Vinculo x = f.vinculo(QStringLiteral("7000"), QStringLiteral("8000"));
        muda(x);
        const auto recusado = grava(x);
        ASSERT_TRUE(std::holds_alternative<conta::Recusa>(recusado));
        EXPECT_EQ(std::get<conta::Recusa>(recusado), recusa);
    }
    // Two commas make three links: two to the reused account and one to the new one. None of the
    // refused saves added a row.
    EXPECT_EQ(f.links().count(u',') + 1, 3);
}

// Runs `passo` with the order's detail open on the accounts tab. A failed assertion inside the
// lambda leaves only the lambda, so `passo` is then skipped and the calling test goes on.
void naOrdem(Contas &f, const std::function<void(TF_OrdemCompraDetalhe &, ui::ScriptedUi &)> &passo)
{
    naOrdemDaLista<TF_OrdemCompraDetalhe>(f.c, f.id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        ASSERT_TRUE(w.PageControl1->isTabVisible(w.PageControl1->indexOf(w.TabContasBancarias)));
        // The page has to be chosen first: pages the opening does not show are built only when
        // they become current.
        w.PageControl1->setCurrentWidget(w.TabContasBancarias);
        passo(w, u);
    });
}

TEST_F(PayeeAccounts, TheDialogAddsALinkThatTheListShowsWithTheOwnersName)
{
    Contas f;
    f.conta(QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("1"));
    // The supplier row gets bank data that matches no registered account (9000/9100 against
    // 1000/2000), so the lookup has a second row to offer besides the account.
    sql(QStringLiteral("update zorva_mat.fornecedor set codigo_banco = 237, codigo_agencia = '9000', "
                       "conta_corrente = '9100', tipo_conta = 1 where id_entidade = %1")
            .arg(f.entidade()));
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        ASSERT_TRUE(w.btn_NovoContaBancaria->isEnabled());
        // The payee lookup, then "&Sair": nothing is written.
        QStringList favorecidos;
        // The handler is registered before the click, because performClick() opens the dialog
        // modally and returns only after the handler has ended it.
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraContaFavorecido &>(d);
            Query &c = *w.Q_AcertoContasBancarias;
            // A new link starts with the rancher as payee, name and tax number filled in before
            // anything is typed.
            EXPECT_EQ(c.fieldByName(QStringLiteral("FAVORECIDO")).asString(), QStringLiteral("Pecuarista de Teste"));
            EXPECT_EQ(c.fieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).asString(),
                      QStringLiteral("123.456.789-09"));
            EXPECT_EQ(fitProblems(dlg).join(u'\n').toStdString(), "");
            // A nested handler for the lookup that SpeedButton3 opens from within the dialog.
            u.onModal([&](QDialog &) {
                Query *q = F_PesquisaGlobal5->Query;
                // The loop leaves the query at its end, so the locate() after it is what puts the
                // cursor on the row to be taken.
                for (q->first(); !q->eof(); q->next())
                    favorecidos << q->fieldByName(QStringLiteral("Favorecido")).asString();
                // the supplier's row, listed once for the active account at its bank
                EXPECT_TRUE(q->locate(QStringLiteral("Agência"), QStringLiteral("9000")));
                return ui::mrOk;
            });
            dlg.SpeedButton3->performClick();
            // Accepting the lookup carries the chosen row into the pending link, here the
            // supplier's agency 9000 in place of an empty one.
            EXPECT_EQ(c.fieldByName(QStringLiteral("AGENCIA")).asString(), QStringLiteral("9000"));
            EXPECT_EQ(c.fieldByName(QStringLiteral("FAVORECIDO")).asString(), QStringLiteral("Pecuarista de Teste"));
            EXPECT_EQ(dlg.lblCnpjCpf->text(), QStringLiteral("CNPJ"));
            dlg.B_Sair->performClick();
            return ui::mrCancel;
        });
        w.btn_NovoContaBancaria->performClick();
        // The registered account comes first, under its holder's name TITULAR, then the supplier's
        // row under the rancher's.
        EXPECT_EQ(favorecidos, (QStringList{QStringLiteral("TITULAR"), QStringLiteral("Pecuarista de Teste")}));
        // Neither the opened link nor the data taken from the lookup reached the table, as the
        // dialog was left through B_Sair.
        EXPECT_EQ(f.links(), QString());
        EXPECT_EQ(f.c.pecuarista.idEntidade(), f.entidade());

        // Typed bank data of a new account, "Pessoa Física": registered and listed.
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraContaFavorecido &>(d);
            Query &c = *w.Q_AcertoContasBancarias;
            c.fieldByName(QStringLiteral("FAVORECIDO")).setValue(QStringLiteral("OUTRO NOME"));
            c.fieldByName(QStringLiteral("CODIGO_BANCO")).setValue(237);
            // Setting the field from code does not move the focus, so the exit handler of the bank
            // code is called by hand.
            dlg.DBEdit3Exit(dlg.DBEdit3);
            c.fieldByName(QStringLiteral("AGENCIA")).setValue(QStringLiteral("4444"));
            c.fieldByName(QStringLiteral("CONTA")).setValue(QStringLiteral("5555"));
            c.fieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).setValue(QStringLiteral("F"));
            // The payee type was also set from code. This call brings the label and the tax
            // number's mask in line with "F": CPF and its eleven digits.
            dlg.AplicaMascaraTipoFavorecido();
            EXPECT_EQ(dlg.lblCnpjCpf->text(), QStringLiteral("CPF"));
            EXPECT_EQ(c.fieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).editMask(),
                      QStringLiteral("999.999.999-99;1;_"));
            dlg.B_Grava->performClick();
            return ui::mrOk;
        });
        w.btn_NovoContaBancaria->performClick();
        EXPECT_EQ(u.lastMessage(), QString());
        ASSERT_EQ(w.Q_AcertoContasBancarias->recordCount(), 1);
        // The list shows the account's owner and not the payee typed above: "OUTRO NOME" was
        // saved, "Pecuarista de Teste" is listed.
        EXPECT_EQ(w.Q_AcertoContasBancarias->fieldByName(QStringLiteral("FAVORECIDO")).asString(),
                  QStringLiteral("Pecuarista de Teste"));
        EXPECT_EQ(w.Q_AcertoContasBancarias->fieldByName(QStringLiteral("AGENCIA")).asString(), QStringLiteral("4444"));
        // The test never sets an account type, so "Corrente" is what an untouched one shows.
        EXPECT_EQ(w.Q_AcertoContasBancarias->fieldByName(QStringLiteral("TIPO_CONTA_DESCRICAO")).asString(),
                  QStringLiteral("Corrente"));
        // The account from conta() began as "J"; saving an "F" link through the dialog converts it
        // just as the service does.
        EXPECT_EQ(scalar(QStringLiteral("select string_agg(distinct tipo_pessoa_favorecido, ',') from "
                                        "zorva_fin.conta_corrente_entidade where id_entidade = %1")
                             .arg(f.entidade())),
                  QStringLiteral("F"));

        // Deleting asks; "no" keeps the link, "yes" removes only the link.
        u.answer(ui::mrNo);
        w.btn_ExcluiContaBancaria->performClick();
        EXPECT_EQ(u.lastMessage(),
                  QStringLiteral("Deseja reamlmente excluir a conta bancária do favorecido selecionada?"));
        EXPECT_EQ(w.Q_AcertoContasBancarias->recordCount(), 1);
        u.answer(ui::mrYes);
        w.btn_ExcluiContaBancaria->performClick();
        EXPECT_EQ(w.Q_AcertoContasBancarias->recordCount(), 0);
    });
    EXPECT_EQ(f.links(), QString());
    // The two that remain are the one made by conta() and 4444/5555, registered by the dialog.
    // Removing the link leaves the account it pointed to.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_fin.conta_corrente_entidade where id_entidade = %1")
                         .arg(f.entidade())),
              QStringLiteral("2"));
}

TEST_F(PayeeAccounts, TheChosenRowIsSelectedAgainByItsBoundNumber)
{
    // This local variable hides the helper sql() for the rest of the test; setup statements have
    // to go through Contas.
    const QString sql = TF_OrdemCompraContaFavorecido::SqlFavorecidoEscolhido();
    EXPECT_TRUE(sql.endsWith(QStringLiteral("WHERE p.\"Seq\" = :SEQ")));
    Contas f;
    f.conta(QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("1"));
    f.conta(QStringLiteral("1001"), QStringLiteral("2001"), QStringLiteral("1"));
    // Both accounts belong to the same bank and holder, so only the bound number tells them apart:
    // 2 has to yield agency 1001.
    const platform::db::Row r = platform::db::selectRow(BaseDados(), sql, {{"ID_ENTIDADE", f.entidade()}, {"SEQ", 2}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r[QStringLiteral("Agência")].asString(), QStringLiteral("1001"));
}

} // namespace
