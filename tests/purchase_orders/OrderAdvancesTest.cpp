// The advances of a purchase order: their save with its refusals, the rancher's account register
// and supplier row, their deletion, two clerks at once (through the service, without a window),
// then the tab and the dialog as the order list opens the detail: the buttons by the order's
// situation, a new advance's defaults, leaving "Tipo", the payable title and the receipt.
#include "AdiantamentoOrdemCompra.h"
#include "Ordens.h"
#include "OutraSessao.h"
#include "U_EdicaoRegistro.h"
#include "U_OrdemCompraAdiantamento.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_RAdiantamentoRecibo.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_ZORVA.h"
#include "WindowFit.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "core/Errors.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "report/Document.h"
#include "report/Report.h"

#include <QTabWidget>
#include <future>

using namespace purchase_test;
using platform::Currency;
using platform::db::Query;
namespace adiantamento = adiantamento_ordem_compra;
using adiantamento::Recusa;

namespace {

// The fixture holds no records. Each test builds its company, order and titles as locals, so they
// are destroyed in reverse order of declaration when the test body ends, and any guard that must
// run before a record goes has to be declared after it.
class OrderAdvances : public testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, not before each one, so
    // anything a test changes in the database outlasts it unless that test or its records undo it.
    static void SetUpTestSuite() { attachLibrary(); }
};

// The entries meant to be accepted use this bank, because a save with 999 or with no bank is
// refused as BancoInexistente. Some expected strings spell the number out ("237|4321|0|..."), so a
// change here has to be carried into them.
constexpr int kBanco = 237;

// Plays the clerk's part when a save asks whether to register an unknown account. Without setup it
// answers yes; tests not concerned with the account register set `inclui` to false. `perguntas`
// adds up over the saves that share one object, so a zero after several saves means that none of
// them asked.
struct Respostas : adiantamento::Perguntas {
    bool inclui = true;
    int perguntas = 0;
    bool incluiContaCorrente() override
    {
        ++perguntas;
        return inclui;
    }
};

// A company, its rancher (a supplier) and a pending order without advances.
struct Compra {
    // The calendar owns the order, and `id` is only its key. Its destructor takes the order off
    // the slaughter line and deletes the line before it destroys the order itself.
    Calendario c;
    qint64 id = 0;
    // Day offset 0 dates the order today on the calendar's first line, the line that
    // naOrdemDaLista shows in the list and then searches for this order. "PE" is the default
    // situation; the buttons test passes others.
    explicit Compra(const QString &situacao = QStringLiteral("PE")) { id = c.ordem(situacao, 0); }
    qint64 entidade() const { return c.pecuarista.idEntidade(); }
    // Builds an entry that the save accepts. Each call draws a new id from the sequence, so two
    // calls give two different advances to the same account. To change a stored advance, a test
    // keeps its Entrada and sets `novo` to false instead of calling this again.
    adiantamento::Entrada entrada() const
    {
        adiantamento::Entrada e;
        e.pecuarista = entidade();
        e.empresa = c.empresa.codigo();
        adiantamento::Adiantamento &a = e.adiantamento;
        a.id = scalar(QStringLiteral("select nextval('zorva_pec.sq_adiantamento_compra_gado')")).toLongLong();
        a.ordem = id;
        a.dataPagamento = QDate::currentDate();
        a.valor = Currency::fromText(u"1500.00");
        a.tipo = QStringLiteral("COMPRA");
        a.favorecido = QStringLiteral("PECUARISTA DE TESTE");
        a.cnpjCpf = QStringLiteral("123.456.789-09");
        a.tipoPessoa = QStringLiteral("F");
        a.banco = kBanco;
        a.agencia = QStringLiteral("4321");
        a.digitoAgencia = QStringLiteral("0");
        // Account and branch are text, so leading zeros count: the stored row is later compared
        // with "0099887", not with 99887.
        a.conta = QStringLiteral("0099887");
        a.digitoConta = QStringLiteral("5");
        a.especieTitulo = 7;
        a.empresaLocal = c.empresa.codigo();
        return e;
    }
    // An account of the rancher (`ativa` as SQL text, "null" for an empty one).
    qint64 conta(const QString &agencia, const QString &conta, const QString &ativa = QStringLiteral("1"),
                 const QString &tipo = QStringLiteral("COMPRA")) const
    {
        // The last arg call takes four strings and fills %3 to %6 in one pass: branch, account,
        // `ativa` and `tipo`. `ativa` goes in without quotes so that "null" works as well as "0"
        // and "1". Holder, tax number and both check digits ('9') differ on purpose from those in
        // entrada(), so an expected value shows which of the two it came from.
        return scalar(QStringLiteral("insert into zorva_fin.conta_corrente_entidade (id_conta_corrente_entidade, "
                                     "id_entidade, codigo_banco, agencia, digito_agencia, conta, digito_conta, "
                                     "tipo_conta, tipo, nome, cnpj_cpf_favorecido, tipo_pessoa_favorecido, ativa) "
                                     "values (nextval('zorva_fin.sq_conta_corrente_entidade'), %1, %2, '%3', '9', "
                                     "'%4', '9', 1, '%6', 'TITULAR DA CONTA', '000.000.000-00', 'F', %5) "
                                     "returning id_conta_corrente_entidade")
                          .arg(entidade())
                          .arg(kBanco)
                          .arg(agencia, conta, ativa, tipo))
            .toLongLong();
    }
    // Counts the stored advances of this order. The result stays text because scalar returns a
    // QString, so the tests compare it with "0", "1" or "2".
    QString adiantamentos() const
    {
        return scalar(QStringLiteral("select count(*) from zorva_pec.adiantamento_compra_gado "
                                     "where id_ordem_compra_gado = %1")
                          .arg(id));
    }
    // Counts the rancher's accounts whether active or not, so an inactive account set up by a test
    // is part of the expected number.
    QString contas() const
    {
        return scalar(QStringLiteral("select count(*) from zorva_fin.conta_corrente_entidade where id_entidade = %1")
                          .arg(entidade()));
    }
};

// Saves in a transaction of its own and returns either the result or the refusal. Only an accepted
// save reaches the commit; a refusal or an exception leaves the scope without it, and the tests
// then expect no trace in the tables. It works on BaseDados(), so the tests with two sessions call
// Grava directly.
std::variant<adiantamento::Resultado, Recusa> grava(const adiantamento::Entrada &e, Respostas &r)
{
    platform::db::Transaction t(BaseDados());
    auto resultado = adiantamento::Grava(BaseDados(), e, r);
    if (std::holds_alternative<adiantamento::Resultado>(resultado))
        t.commit();
    return resultado;
}

// Starts from an entry that would be accepted and spoils one thing per case, so each refusal can
// be put down to that change. With the supplier box checked, an empty name, bank, branch or
// account gives the supplier's own refusal rather than the general one, and "ICMS COMPRA" without
// a payee has its own as well.
TEST_F(OrderAdvances, SaveRefusesWhatTheClerkMustMendAndWritesNothing)
{
    // `muda` spoils the entry and `recusa` is the answer expected for it. Where a case needs two
    // assignments, the comma operator joins them in one expression. The payee of two blanks shows
    // that blank text counts as missing.
    const struct {
        const char *caso;
        std::function<void(adiantamento::Entrada &)> muda;
        Recusa recusa;
    } casos[] = {
        {"inactive account, supplier box unchecked", [](auto &) {}, Recusa::ContaInativa},
        {"supplier box: no name", [](auto &e) { e.atualizaFornecedor = true, e.adiantamento.favorecido.clear(); },
         Recusa::NomeFornecedorNaoInformado},
        {"supplier box: no bank", [](auto &e) { e.atualizaFornecedor = true, e.adiantamento.banco = QVariant(); },
         Recusa::BancoFornecedorNaoInformado},
        {"supplier box: no branch", [](auto &e) { e.atualizaFornecedor = true, e.adiantamento.agencia.clear(); },
         Recusa::AgenciaFornecedorNaoInformada},
        {"supplier box: no account", [](auto &e) { e.atualizaFornecedor = true, e.adiantamento.conta.clear(); },
         Recusa::ContaFornecedorNaoInformada},
        {"ICMS without payee",
         [](auto &e) { e.adiantamento.tipo = QStringLiteral("ICMS COMPRA"), e.adiantamento.favorecido.clear(); },
         Recusa::IcmsSemFavorecido},
        {"no such bank", [](auto &e) { e.adiantamento.banco = 999; }, Recusa::BancoInexistente},
        {"no bank", [](auto &e) { e.adiantamento.banco = QVariant(); }, Recusa::BancoInexistente},
        {"no payee", [](auto &e) { e.adiantamento.favorecido = QStringLiteral("  "); }, Recusa::FavorecidoNaoInformado},
        {"no branch", [](auto &e) { e.adiantamento.agencia.clear(); }, Recusa::AgenciaNaoInformada},
        {"no account", [](auto &e) { e.adiantamento.conta.clear(); }, Recusa::ContaNaoInformada},
    };
    Compra f;
    // The rancher's one registered account, inactive. It accounts for the "1" expected from
    // contas() at the end.
    f.conta(QStringLiteral("7777"), QStringLiteral("0011"), QStringLiteral("0"));
    for (const auto &k : casos) {
        adiantamento::Entrada e = f.entrada();
        // The inactive case is made here and not in `muda`, by pointing the entry at branch 7777
        // and account 0011. The registered check digits are 9 and 9 while the entry carries 0 and
        // 5, so the account has to be recognised by branch and number without them.
        if (k.recusa == Recusa::ContaInativa)
            e.adiantamento.agencia = QStringLiteral("7777"), e.adiantamento.conta = QStringLiteral("0011");
        k.muda(e);
        Respostas r;
        const auto resultado = grava(e, r);
        ASSERT_TRUE(std::holds_alternative<Recusa>(resultado)) << k.caso;
        EXPECT_EQ(std::get<Recusa>(resultado), k.recusa) << k.caso;
        EXPECT_FALSE(adiantamento::Texto(k.recusa).isEmpty());
    }
    // Checked once after the eleven refused saves: no advance was stored and no account was added,
    // although Respostas would have said yes to registering one.
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("0"));
    EXPECT_EQ(f.contas(), QStringLiteral("1"));
    EXPECT_EQ(adiantamento::Texto(Recusa::ContaInativa),
              QStringLiteral("Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode "
                             "ser utilizada, por favor verifique."));
}

// Walks one advance through the states of its order's settlement: amount 0 accepts it, amount 100
// refuses a new advance and a change, a cancelled settlement accepts the change, and with the
// settlement valid again the deletion still goes through.
TEST_F(OrderAdvances, ASettlementCarryingAdvancesRefusesNewAndChangedAdvancesButNotDeletions)
{
    Empresa empresa;
    Pecuarista pecuarista;
    // No window is opened here, so the order is built directly, without a calendar or a slaughter
    // line. The settlement is declared after the order it belongs to and is therefore destroyed
    // before it.
    OrdemCompra ordem(empresa, pecuarista);
    Acerto acerto(ordem);
    // Gives a new id on each call, so each entry made here stands for a different advance on the
    // same order.
    auto entrada = [&] {
        adiantamento::Entrada e;
        e.pecuarista = pecuarista.idEntidade();
        e.empresa = empresa.codigo();
        e.adiantamento.id =
            scalar(QStringLiteral("select nextval('zorva_pec.sq_adiantamento_compra_gado')")).toLongLong();
        e.adiantamento.ordem = ordem.id();
        e.adiantamento.valor = Currency::fromText(u"10.00");
        e.adiantamento.tipo = QStringLiteral("TAXA");
        e.adiantamento.favorecido = QStringLiteral("X");
        e.adiantamento.banco = kBanco;
        e.adiantamento.agencia = QStringLiteral("1");
        e.adiantamento.conta = QStringLiteral("2");
        return e;
    };
    Respostas r;
    // The account 1/2 is not registered by this test. Answering no keeps the account register out
    // of it, leaving the settlement as the thing that decides.
    r.inclui = false;
    // advance 0 on the settlement: accepted
    sql(QStringLiteral("update zorva_pec.acerto set valor_adiantamento = 0, cancelado = 0 where id_acerto = %1")
            .arg(acerto.id()));
    // Kept in a variable because the same id is needed later, first for the change and then for
    // the deletion.
    const adiantamento::Entrada primeiro = entrada();
    ASSERT_TRUE(std::holds_alternative<adiantamento::Resultado>(grava(primeiro, r)));
    // > 0: a new one and a change are refused
    sql(QStringLiteral("update zorva_pec.acerto set valor_adiantamento = 100 where id_acerto = %1").arg(acerto.id()));
    const auto novo = grava(entrada(), r);
    ASSERT_TRUE(std::holds_alternative<Recusa>(novo));
    EXPECT_EQ(std::get<Recusa>(novo), Recusa::AcertoComAdiantamento);
    // A copy with the stored advance's id. `novo` set to false makes the save treat it as a change
    // of that row instead of a second advance.
    adiantamento::Entrada alterado = primeiro;
    alterado.novo = false;
    alterado.adiantamento.valor = Currency::fromText(u"20.00");
    EXPECT_TRUE(std::holds_alternative<Recusa>(grava(alterado, r)));
    // a cancelled settlement does not count
    sql(QStringLiteral("update zorva_pec.acerto set cancelado = 1 where id_acerto = %1").arg(acerto.id()));
    EXPECT_TRUE(std::holds_alternative<adiantamento::Resultado>(grava(alterado, r)));
    // Puts the settlement back in force with its 100, the state that refused both saves above, so
    // that the deletion below is tried under the same condition.
    sql(QStringLiteral("update zorva_pec.acerto set cancelado = 0 where id_acerto = %1").arg(acerto.id()));
    // the deletion is not hindered
    platform::db::Transaction t(BaseDados());
    // Exclui returns the refusal, or nothing when the advance was deleted, so false means success.
    // The caller owns the transaction and has to commit it.
    EXPECT_FALSE(adiantamento::Exclui(BaseDados(), primeiro.adiantamento.id));
    t.commit();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.adiantamento_compra_gado where "
                                    "id_adiantamento_compra_gado = %1")
                         .arg(primeiro.adiantamento.id)),
              QStringLiteral("0"));
}

// Saves the same advance again and again, each time with one more thing changed, and reads the
// account register and the supplier row after the steps. The steps build on each other: the
// account registered by the second save is the one that the later saves find.
TEST_F(OrderAdvances, SaveKeepsTheRanchersAccountRegisterAndSupplierRowUpToDate)
{
    Compra f;
    // An account not registered: asked; "no" stores the advance alone, "yes" registers it.
    Respostas nao;
    nao.inclui = false;
    adiantamento::Entrada e = f.entrada();
    ASSERT_TRUE(std::holds_alternative<adiantamento::Resultado>(grava(e, nao)));
    // One unknown account leads to one question. The answer was no, so the register stays empty
    // and the same account is still unknown at the next save.
    EXPECT_EQ(nao.perguntas, 1);
    EXPECT_EQ(f.contas(), QStringLiteral("0"));
    Respostas sim;
    // From here on the entry is saved as a change of the row already stored. Its kind becomes
    // FRETE, and the newly registered account is expected to take that kind over.
    e.novo = false;
    e.adiantamento.tipo = QStringLiteral("FRETE");
    const auto r = grava(e, sim);
    ASSERT_TRUE(std::holds_alternative<adiantamento::Resultado>(r));
    EXPECT_TRUE(std::get<adiantamento::Resultado>(r).contaIncluida);
    // The two check digits are joined without a separator, so branch digit 0 and account digit 5
    // read as "05" at the end.
    EXPECT_EQ(scalar(QStringLiteral("select nome || '|' || ativa || '|' || tipo || '|' || cnpj_cpf_favorecido || '|' "
                                    "|| tipo_pessoa_favorecido || '|' || digito_agencia || digito_conta "
                                    "from zorva_fin.conta_corrente_entidade where id_entidade = %1")
                         .arg(f.entidade())),
              QStringLiteral("PECUARISTA DE TESTE|1|FRETE|123.456.789-09|F|05"));
    // The entry does not set the deduction flag; the 1 expected here is what a save stores when it
    // is left untouched.
    EXPECT_EQ(scalar(QStringLiteral("select valor || '|' || tipo || '|' || deduz_acerto_final || '|' || agencia || "
                                    "'|' || conta_corrente from zorva_pec.adiantamento_compra_gado "
                                    "where id_adiantamento_compra_gado = %1")
                         .arg(e.adiantamento.id)),
              QStringLiteral("1500.00|FRETE|1|4321|0099887"));

    // Registered: its tax number takes the advance's, unless the advance has none; not asked.
    Respostas outra;
    e.adiantamento.cnpjCpf = QStringLiteral("987.654.321-00");
    grava(e, outra);
    e.adiantamento.cnpjCpf.clear();
    grava(e, outra);
    // Covers both saves above: the account is registered by now, so neither had a reason to ask.
    EXPECT_EQ(outra.perguntas, 0);
    // string_agg joins the tax numbers of the rancher's accounts, so a single number also proves
    // that the two saves did not add a second row. It is still the first save's number, since the
    // second one carried none.
    EXPECT_EQ(
        scalar(QStringLiteral("select string_agg(cnpj_cpf_favorecido, ',') from zorva_fin.conta_corrente_entidade "
                              "where id_entidade = %1")
                   .arg(f.entidade())),
        QStringLiteral("987.654.321-00"));

    // "Atualizar Conta no Cadastro do Fornecedor": the supplier's bank data and every account's
    // payee type.
    f.conta(QStringLiteral("1111"), QStringLiteral("2222"));
    // A second account with payee type F exists by now. After the save the distinct payee types
    // come out as just "J", which is only possible if both accounts were changed and not merely
    // the one the advance uses.
    e.atualizaFornecedor = true;
    e.tipoFavorecido = QStringLiteral("J");
    e.adiantamento.tipoConta = 2;
    const auto comFornecedor = grava(e, outra);
    ASSERT_TRUE(std::holds_alternative<adiantamento::Resultado>(comFornecedor));
    EXPECT_TRUE(std::get<adiantamento::Resultado>(comFornecedor).fornecedorAtualizado);
    EXPECT_EQ(scalar(QStringLiteral("select codigo_banco || '|' || codigo_agencia || '|' || digito_agencia || '|' || "
                                    "conta_corrente || '|' || digito_conta_corrente || '|' || tipo_conta "
                                    "from zorva_mat.fornecedor where id_entidade = %1")
                         .arg(f.entidade())),
              QStringLiteral("237|4321|0|0099887|5|2"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(distinct tipo_pessoa_favorecido, ',') "
                                    "from zorva_fin.conta_corrente_entidade where id_entidade = %1")
                         .arg(f.entidade())),
              QStringLiteral("J"));
}

// The entry keeps its name, bank, branch and account filled in, because the checked box demands
// them whether or not a supplier exists. The save must then succeed, report that no supplier was
// updated and store the advance; the lookup answers with code 0 for a rancher without a supplier
// row.
TEST_F(OrderAdvances, ARancherWhoIsNoSupplierStillSavesWithTheSupplierBoxChecked)
{
    Compra f;
    sql(QStringLiteral("delete from zorva_mat.fornecedor where id_entidade = %1").arg(f.entidade()));
    adiantamento::Entrada e = f.entrada();
    e.atualizaFornecedor = true;
    e.tipoFavorecido = QStringLiteral("F");
    Respostas r;
    const auto resultado = grava(e, r);
    ASSERT_TRUE(std::holds_alternative<adiantamento::Resultado>(resultado));
    EXPECT_FALSE(std::get<adiantamento::Resultado>(resultado).fornecedorAtualizado);
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("1"));
    EXPECT_EQ(adiantamento::FornecedorDaEntidade(BaseDados(), f.entidade()).codigo, 0);
}

// Makes the database itself reject the second half of a save. The advance is valid, but
// registering its account breaks a check constraint, and the exception leaves grava before the
// commit, so the advance must be gone too.
TEST_F(OrderAdvances, AFailingAccountRegistrationRollsTheAdvanceBack)
{
    Compra f;
    sql(QStringLiteral("alter table zorva_fin.conta_corrente_entidade add constraint teste_nome_falha "
                       "check (nome <> 'FALHA')"));
    // Drops the constraint however the test ends. Left behind, it would stay on the shared table,
    // and adding it again under the same name would fail.
    auto devolve = qScopeGuard(
        [] { sql(QStringLiteral("alter table zorva_fin.conta_corrente_entidade drop constraint teste_nome_falha")); });
    adiantamento::Entrada e = f.entrada();
    // The constraint looks at the holder's name in the account register, and the payee's name is
    // what gets registered there. Respostas answers yes by default, which is what makes the save
    // attempt that insert.
    e.adiantamento.favorecido = QStringLiteral("FALHA");
    Respostas r;
    EXPECT_THROW(grava(e, r), platform::DatabaseError);
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("0"));
}

// Two advances of one order, one tied to a settled title and the other to an open one. The first
// has to stay and the refusal names its title; the second goes while its title remains.
TEST_F(OrderAdvances, ADeletionIsRefusedForASettledTitleAndLeavesAnOpenTitleInThePayables)
{
    Compra f;
    TituloPagar baixado(f.c.empresa, {.baixa = QDate::currentDate()});
    TituloPagar aberto(f.c.empresa);
    Respostas r;
    r.inclui = false;
    adiantamento::Entrada e1 = f.entrada(), e2 = f.entrada();
    e1.adiantamento.tituloPagar = baixado.sequencial();
    e2.adiantamento.tituloPagar = aberto.sequencial();
    grava(e1, r);
    grava(e2, r);
    // Both deletions share one transaction. The refusal of the first is a return value and not a
    // database error, so the transaction stays usable for the second and the commit keeps that
    // deletion.
    platform::db::Transaction t(BaseDados());
    const auto recusa = adiantamento::Exclui(BaseDados(), e1.adiantamento.id);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(adiantamento::Texto(*recusa),
              QStringLiteral("Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar "
                             "Baixado(Liquidado).\rTitulo a Pagar Chave: %1")
                  .arg(baixado.sequencial()));
    EXPECT_FALSE(adiantamento::Exclui(BaseDados(), e2.adiantamento.id));
    t.commit();
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                         .arg(aberto.sequencial())),
              QStringLiteral("1"));
}

// Two titles are linked in the same way, but only the first has a supplier advance pointing at it.
// The advance's row must hold the key in both cases, while the title's own reference to a supplier
// advance must be filled for the first and stay null for the second.
TEST_F(OrderAdvances, TheTitleKeyIsStoredThroughTheSaveAndLinkedToItsSupplierAdvanceOnlyWhenOneExists)
{
    Compra f;
    TituloPagar comAdiantamento(f.c.empresa), semAdiantamento(f.c.empresa);
    sql(QStringLiteral("insert into zorva_fin.adiantamento_fornecedor (sequencial_adiantamento_fornecedor, "
                       "codigo_empresa, codigo_fornecedor, sequencial_titulo_pagar, situacao_aprovacao) values "
                       "(nextval('zorva_fin.sq_adiantamento_fornecedor'), %1, %2, %3, 'A')")
            .arg(f.c.empresa.codigo())
            .arg(f.c.pecuarista.codigoFornecedor())
            .arg(comAdiantamento.sequencial()));
    // After the link, the title and the supplier advance refer to each other, so the title's
    // reference is cleared before the row is deleted. Being declared after the titles, the guard
    // runs before they are destroyed.
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("update zorva_fin.titulo_pagar set id_adiantamento_fornecedor = null where "
                           "sequencial_titulo_pagar = %1; delete from zorva_fin.adiantamento_fornecedor where "
                           "sequencial_titulo_pagar = %1")
                .arg(comAdiantamento.sequencial()));
    });
    Respostas r;
    r.inclui = false;
    for (const TituloPagar *t : {&comAdiantamento, &semAdiantamento}) {
        adiantamento::Entrada e = f.entrada();
        // The advance is first saved without a title and committed. VinculaTitulo then takes the
        // same entry with the title's key in a second transaction and answers, like Grava, with a
        // result or a refusal.
        grava(e, r);
        platform::db::Transaction transacao(BaseDados());
        ASSERT_TRUE(std::holds_alternative<adiantamento::Resultado>(
            adiantamento::VinculaTitulo(BaseDados(), e, t->sequencial(), r)));
        transacao.commit();
        EXPECT_EQ(scalar(QStringLiteral("select sequencial_titulo_pagar from zorva_pec.adiantamento_compra_gado "
                                        "where id_adiantamento_compra_gado = %1")
                             .arg(e.adiantamento.id)),
                  QString::number(t->sequencial()));
    }
    // Counts the supplier advances whose key the title carries: 1 when the link was made, 0 when
    // the reference is null or points at nothing.
    EXPECT_EQ(scalar(QStringLiteral("select (select count(*) from zorva_fin.adiantamento_fornecedor a where "
                                    "a.sequencial_adiantamento_fornecedor = t.id_adiantamento_fornecedor) from "
                                    "zorva_fin.titulo_pagar t where t.sequencial_titulo_pagar = %1")
                         .arg(comAdiantamento.sequencial())),
              QStringLiteral("1"));
    EXPECT_EQ(
        scalar(QStringLiteral("select coalesce(id_adiantamento_fornecedor::text, '-') from zorva_fin.titulo_pagar "
                              "where sequencial_titulo_pagar = %1")
                   .arg(semAdiantamento.sequencial())),
        QStringLiteral("-"));
}

// Two clerks at once: a payment settling the title while the advance is deleted is waited for.
TEST_F(OrderAdvances, ADeletionWaitsForAPaymentOfItsTitleAndThenRefuses)
{
    Compra f;
    TituloPagar titulo(f.c.empresa);
    adiantamento::Entrada e = f.entrada();
    e.adiantamento.tituloPagar = titulo.sequencial();
    Respostas r;
    r.inclui = false;
    grava(e, r);
    // Two further database sessions, one for each clerk. A lock only makes another session wait,
    // so both sides cannot share a connection.
    OutraSessao outro, eu;
    // Stays open on purpose: the uncommitted update below holds the lock on the title's row that
    // the deletion has to run into.
    platform::db::Transaction pagamento(outro.db());
    platform::db::executeSql(outro.db(),
                             QStringLiteral("update zorva_fin.titulo_pagar set data_baixa = current_date "
                                            "where sequencial_titulo_pagar = :T"),
                             {{"T", titulo.sequencial()}});
    // Runs in its own thread because Exclui blocks until the payment ends, while this thread still
    // has to commit that payment.
    auto exclui = std::async(std::launch::async, [&] {
        platform::db::Transaction minha(eu.db());
        const auto recusa = adiantamento::Exclui(eu.db(), e.adiantamento.id);
        // The expected outcome is a refusal, so there is nothing to undo; the commit just ends the
        // transaction.
        minha.commit();
        return recusa;
    });
    // Waits until the second session really hangs on a lock. Without this, the payment could be
    // committed before the deletion had started, and the test would pass without showing that the
    // deletion waits.
    ASSERT_TRUE(aguardaBloqueio(eu.pid()));
    pagamento.commit();
    // Waits for the thread and hands on its result, or rethrows its exception here. The refusal
    // carries the title's key, which shows that the deletion saw the payment committed in the
    // meantime.
    const auto recusa = exclui.get();
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->titulo, titulo.sequencial());
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("1"));
}

// Two clerks at once: two advances to one new account register it once.
TEST_F(OrderAdvances, TwoSavesOfOneNewAccountRegisterItOnce)
{
    Compra f;
    // Two different ids, but the same bank, branch and account, none of it registered yet.
    const adiantamento::Entrada e1 = f.entrada(), e2 = f.entrada();
    OutraSessao outro, eu;
    Respostas r1, r2;
    platform::db::Transaction primeira(outro.db());
    // Saves the first advance and, with the default yes, registers the account, but leaves both
    // uncommitted. The second save must wait for this instead of registering the account again.
    ASSERT_TRUE(std::holds_alternative<adiantamento::Resultado>(adiantamento::Grava(outro.db(), e1, r1)));
    auto segunda = std::async(std::launch::async, [&] {
        platform::db::Transaction minha(eu.db());
        const auto r = adiantamento::Grava(eu.db(), e2, r2);
        minha.commit();
        return r;
    });
    ASSERT_TRUE(aguardaBloqueio(eu.pid()));
    primeira.commit();
    // Once the first save is committed, the second finds the account registered: it asks nothing
    // and reports none included, yet stores its own advance. r2 is read only after get(), when the
    // other thread has finished with it.
    const auto r = segunda.get();
    ASSERT_TRUE(std::holds_alternative<adiantamento::Resultado>(r));
    EXPECT_FALSE(std::get<adiantamento::Resultado>(r).contaIncluida);
    EXPECT_EQ(r2.perguntas, 0);
    EXPECT_EQ(f.contas(), QStringLiteral("1"));
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("2"));
}

// Two clerks at once: a settlement being given advances while an advance is saved.
TEST_F(OrderAdvances, ASaveWaitsForTheSettlementBeingGivenAdvancesAndRefuses)
{
    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem(empresa, pecuarista);
    Acerto acerto(ordem);
    sql(QStringLiteral("update zorva_pec.acerto set valor_adiantamento = 0, cancelado = 0 where id_acerto = %1")
            .arg(acerto.id()));
    adiantamento::Entrada e;
    e.pecuarista = pecuarista.idEntidade();
    e.empresa = empresa.codigo();
    e.adiantamento.id = scalar(QStringLiteral("select nextval('zorva_pec.sq_adiantamento_compra_gado')")).toLongLong();
    e.adiantamento.ordem = ordem.id();
    e.adiantamento.tipo = QStringLiteral("TAXA");
    e.adiantamento.favorecido = QStringLiteral("X");
    e.adiantamento.banco = kBanco;
    e.adiantamento.agencia = QStringLiteral("1");
    e.adiantamento.conta = QStringLiteral("2");
    OutraSessao outro, eu;
    platform::db::Transaction faturamento(outro.db());
    platform::db::executeSql(outro.db(),
                             QStringLiteral("update zorva_pec.acerto set valor_adiantamento = 50 where id_acerto = :A"),
                             {{"A", acerto.id()}});
    Respostas r;
    auto salva = std::async(std::launch::async, [&] {
        platform::db::Transaction minha(eu.db());
        const auto resultado = adiantamento::Grava(eu.db(), e, r);
        // Follows the same rule as grava, committing only an accepted save, but on the session
        // `eu`, which grava cannot use.
        if (std::holds_alternative<adiantamento::Resultado>(resultado))
            minha.commit();
        return resultado;
    });
    ASSERT_TRUE(aguardaBloqueio(eu.pid()));
    faturamento.commit();
    const auto resultado = salva.get();
    ASSERT_TRUE(std::holds_alternative<Recusa>(resultado));
    EXPECT_EQ(std::get<Recusa>(resultado), Recusa::AcertoComAdiantamento);
}

// ---- the tab and the dialog -------------------------------------------------------------------

void naOrdem(Compra &f, const std::function<void(TF_OrdemCompraDetalhe &, ui::ScriptedUi &)> &passo)
{
    // The window exists only while `passo` runs; afterwards it is closed as cancelled. Checks on
    // widgets therefore belong inside `passo` and checks on the stored rows can follow it. An
    // ASSERT that fails inside `passo` ends only that lambda, not the whole test.
    naOrdemDaLista<TF_OrdemCompraDetalhe>(f.c, f.id, passo);
}

// Shows the advances tab and loads its rows by an explicit call. After changing a row by SQL, a
// test calls Ativa_Adiantamento again so that the window reads the new values.
void abreAba(TF_OrdemCompraDetalhe &w)
{
    w.PageControl1->setCurrentWidget(w.TabAdiantamentos);
    w.Ativa_Adiantamento();
}

// Writes the advance straight into the table, past the checks of the save and without touching the
// account register. `valor` and `titulo` are pasted in as SQL text, so the default "null" means an
// advance without a title. The title kind 7 is the one entrada() uses as well.
void insereAdiantamento(const Compra &f, const QString &valor, const QString &titulo = QStringLiteral("null"))
{
    sql(QStringLiteral("insert into zorva_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, "
                       "id_ordem_compra_gado, data_pagamento, valor, tipo, favorecido, codigo_banco, agencia, "
                       "conta_corrente, deduz_acerto_final, sequencial_especie_titulo, codigo_empresa_local, "
                       "sequencial_titulo_pagar) values (nextval('zorva_pec.sq_adiantamento_compra_gado'), %1, "
                       "current_date, %2, 'COMPRA', 'PECUARISTA DE TESTE', %3, '4321', '0099887', 1, 7, %4, %5)")
            .arg(f.id)
            .arg(valor)
            .arg(kBanco)
            .arg(f.c.empresa.codigo())
            .arg(titulo));
}

// Opens the detail once per combination of situation and approval setting. The three editing
// buttons must agree with `edita`, while the title and receipt buttons depend only on there being
// an advance.
TEST_F(OrderAdvances, ButtonsFollowTheSituationAndTheApprovalControl)
{
    // The approval setting matters for "AP": with 1 the advances are locked, with 0 they can be
    // edited. "RE" is locked even with 0, and "PE" with 1 and "FE" with 0 can be edited.
    const struct {
        const char *situacao;
        int aprovacao;
        bool edita;
    } casos[] = {{"PE", 1, true}, {"FE", 0, true}, {"AP", 1, false}, {"AP", 0, true}, {"RE", 0, false}};
    for (const auto &k : casos) {
        Compra f(QString::fromLatin1(k.situacao));
        sql(QStringLiteral("update zorva_pec.parametros set aprovacao_ordem_compra = %1 where codigo_empresa = %2")
                .arg(k.aprovacao)
                .arg(f.c.empresa.codigo()));
        insereAdiantamento(f, QStringLiteral("100.00"));
        naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
            abreAba(w);
            EXPECT_EQ(w.SpeedButton18->isEnabled(), k.edita) << k.situacao << k.aprovacao;
            EXPECT_EQ(w.SpeedButton19->isEnabled(), k.edita) << k.situacao << k.aprovacao;
            EXPECT_EQ(w.SpeedButton20->isEnabled(), k.edita) << k.situacao << k.aprovacao;
            EXPECT_TRUE(w.SpeedButton7->isEnabled());
            EXPECT_TRUE(w.SpeedButton8->isEnabled());
            if (!k.edita) { // the double click and the pop-up items obey the buttons
                // The list may already hold windows opened earlier, so the check compares the
                // count before and after instead of expecting none.
                const int antes = int(u.modalWindows.size());
                w.DBGrid15->onDblClick(w.DBGrid15);
                w.Modifica2->performClick();
                EXPECT_EQ(int(u.modalWindows.size()), antes) << k.situacao;
            }
        });
    }
    // Without advances: empty totals, no title and no receipt.
    Compra vazia;
    naOrdem(vazia, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &) {
        abreAba(w);
        EXPECT_EQ(w.DBText_TotalAdiantado->text(), QString());
        EXPECT_FALSE(w.SpeedButton7->isEnabled());
        EXPECT_FALSE(w.SpeedButton8->isEnabled());
    });
}

// Follows one new advance from its defaults through several changes of "Tipo" to the save. The
// steps share the same record, so what one step leaves in the fields is the starting point of the
// next.
TEST_F(OrderAdvances, ANewAdvanceStartsFromTheOrderAndTheRanchersAccountOfItsKind)
{
    Compra f;
    // The rancher's only account, of kind FRETE. Leaving "Tipo" can therefore fill the payee
    // fields for FRETE and finds nothing for GTA.
    f.conta(QStringLiteral("5555"), QStringLiteral("0066"), QStringLiteral("1"), QStringLiteral("FRETE"));
    sql(QStringLiteral("update zorva_pec.ordem_compra_gado set valor_icms = 321.45 where id_ordem_compra_gado = %1;"
                       "update zorva_pec.parametros set empenho_adiantamento_icms = null where codigo_empresa = %2")
            .arg(f.id)
            .arg(f.c.empresa.codigo()));
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        abreAba(w);
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraAdiantamento &>(d);
            // The dialog edits the tab's own query, so its fields can be set and read here without
            // going through the controls.
            Query &a = *w.Q_Adiantamento;
            auto campo = [&a](const char *c) { return a.fieldByName(QString::fromUtf8(c)).asString(); };
            EXPECT_EQ(a.fieldByName(QStringLiteral("Data Pagamento")).asDateTime().date(), QDate::currentDate());
            EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL"), QString::number(f.c.empresa.codigo()));
            EXPECT_EQ(campo("RAZAO_SOCIAL_EMPRESA"), QStringLiteral("Frigorífico de Teste Ltda"));
            EXPECT_EQ(campo("Favorecido"), QStringLiteral("Pecuarista de Teste"));
            EXPECT_EQ(campo("CNPJ_CPF_FAVORECIDO"), QStringLiteral("123.456.789-09"));
            // Three one-character fields joined: account type 1, payee type J and deduction flag
            // 1.
            EXPECT_EQ(campo("TIPO_CONTA") + campo("TIPO_PESSOA_FAVORECIDO") + campo("DEDUZ_ACERTO_FINAL"),
                      QStringLiteral("1J1"));
            EXPECT_FALSE(dlg.B_Imprimir->isEnabled());
            EXPECT_EQ(dlg.Label_Empenho->text(), QStringLiteral("Empenho"));
            EXPECT_EQ(dlg.lblCnpjCpf->text(), QStringLiteral("CNPJ"));
            // The problems are joined into one text, so a failure prints each of them instead of
            // only their number.
            EXPECT_EQ(fitProblems(dlg).join(u'\n').toStdString(), "");

            // A payee field filled: leaving "Tipo" changes none of them.
            a.fieldByName(QStringLiteral("Tipo")).setValue(QStringLiteral("FRETE"));
            // Calls the handler directly, as if the focus had left the box. "Favorecido" still
            // holds its default, so the FRETE account is not fetched and the branch stays empty.
            dlg.DBComboBox1Exit(dlg.DBComboBox1);
            EXPECT_EQ(campo("Favorecido"), QStringLiteral("Pecuarista de Teste"));
            EXPECT_EQ(campo("Agência"), QString());
            // All four empty: the rancher's account of that kind, or nothing.
            a.fieldByName(QStringLiteral("Favorecido")).clear();
            dlg.DBComboBox1Exit(dlg.DBComboBox1);
            EXPECT_EQ(campo("Favorecido") + '|' + campo("Banco") + '|' + campo("Agência") + '|' +
                          campo("Conta Corrente"),
                      QStringLiteral("TITULAR DA CONTA|237|5555|0066"));
            // The previous step filled the four fields. They must be empty again, or the handler
            // would leave them alone and the check for GTA would prove nothing.
            for (const char *c : {"Favorecido", "Banco", "Agência", "Conta Corrente"})
                a.fieldByName(QString::fromUtf8(c)).clear();
            a.fieldByName(QStringLiteral("Tipo")).setValue(QStringLiteral("GTA"));
            dlg.DBComboBox1Exit(dlg.DBComboBox1);
            EXPECT_EQ(campo("Favorecido") + campo("Banco") + campo("Agência") + campo("Conta Corrente"), QString());
            // "ICMS COMPRA" without a value: the order's ICMS; a typed value stays.
            a.fieldByName(QStringLiteral("Tipo")).setValue(QStringLiteral("ICMS COMPRA"));
            dlg.DBComboBox1Exit(dlg.DBComboBox1);
            EXPECT_EQ(a.fieldByName(QStringLiteral("Valor")).asCurrency(), Currency::fromText(u"321.45"));
            // With 10.00 typed in, a second exit must not bring back the order's 321.45. This
            // amount is also the one saved and shown as the total further down.
            a.fieldByName(QStringLiteral("Valor")).setAsCurrency(Currency::fromText(u"10.00"));
            dlg.DBComboBox1Exit(dlg.DBComboBox1);
            EXPECT_EQ(a.fieldByName(QStringLiteral("Valor")).asCurrency(), Currency::fromText(u"10.00"));

            // Saved with the rancher's account of the kind: no question, the dialog closes.
            a.fieldByName(QStringLiteral("Tipo")).setValue(QStringLiteral("FRETE"));
            // The GTA step left the payee fields empty, so they are filled again, this time with
            // the registered account 5555/0066. An unregistered one would raise the question about
            // including it.
            a.fieldByName(QStringLiteral("Favorecido")).setValue(QStringLiteral("TITULAR DA CONTA"));
            a.fieldByName(QStringLiteral("Banco")).setValue(kBanco);
            a.fieldByName(QStringLiteral("Agência")).setValue(QStringLiteral("5555"));
            a.fieldByName(QStringLiteral("Conta Corrente")).setValue(QStringLiteral("0066"));
            dlg.B_Grava->performClick();
            return ui::mrOk;
        });
        // The click runs the dialog modally, so the handler above has to be in place beforehand
        // and has finished by the time the click returns. The empty last message confirms that
        // there was neither a question nor a refusal.
        w.SpeedButton18->performClick();
        EXPECT_EQ(u.lastMessage(), QString());
        ASSERT_EQ(w.Q_Adiantamento->recordCount(), 1);
        EXPECT_EQ(w.Q_Adiantamento->fieldByName(QStringLiteral("Valor")).displayText(), QStringLiteral("10,00"));
        EXPECT_EQ(w.Q_Adiantamento->fieldByName(QStringLiteral("Deduzir")).asString(), QStringLiteral("Sim"));
        EXPECT_EQ(w.DBText_TotalAdiantado->text(), QStringLiteral("10,00"));
        EXPECT_EQ(w.SpeedButton7->toolTip(), QStringLiteral("Gera Título"));
        EXPECT_TRUE(w.SpeedButton8->isEnabled());
    });
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("1"));
}

// Saves with the bank 999 from inside the dialog. The refusal must appear as a message and leave
// the record in edit, so that the clerk can correct it; cancelling afterwards stores nothing.
TEST_F(OrderAdvances, TheDialogShowsARefusalAndKeepsTheAdvanceInEdit)
{
    Compra f;
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        abreAba(w);
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraAdiantamento &>(d);
            Query &a = *w.Q_Adiantamento;
            a.fieldByName(QStringLiteral("Tipo")).setValue(QStringLiteral("COMPRA"));
            a.fieldByName(QStringLiteral("Banco")).setValue(999);
            // The refused save may end in an Abort. It is caught here so that the checks on the
            // message and on the record's state still run.
            try {
                dlg.B_Grava->performClick();
            } catch (const platform::Abort &) {
            }
            EXPECT_EQ(u.lastMessage(), QStringLiteral("ATENÇÃO: Banco Inexistente ou não informado! "));
            EXPECT_TRUE(EmEdicao(&a));
            return ui::mrCancel;
        });
        w.SpeedButton18->performClick();
    });
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("0"));
}

// One advance of 100 tied to a settled title and one of 200 without a title. Deleting the 200
// leaves the 100 focused, and the second attempt then meets the refusal.
TEST_F(OrderAdvances, TheTabDeletesTheFocusedAdvanceOrSaysWhyNot)
{
    Compra f;
    TituloPagar baixado(f.c.empresa, {.baixa = QDate::currentDate()});
    insereAdiantamento(f, QStringLiteral("100.00"), QString::number(baixado.sequencial()));
    insereAdiantamento(f, QStringLiteral("200.00"));
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        abreAba(w);
        auto exclui = [&] {
            // The answer has to be queued before the click, because the question is asked while
            // the click is still running.
            u.answer(ui::mrYes); // "Deseja excluir registro?"
            try {
                w.SpeedButton20->performClick();
            } catch (const platform::Abort &) {
            }
        };
        ASSERT_TRUE(w.Q_Adiantamento->locate(QStringLiteral("Valor"), QStringLiteral("200.00")));
        exclui();
        ASSERT_EQ(w.Q_Adiantamento->recordCount(), 1);
        EXPECT_EQ(w.Q_Adiantamento->fieldByName(QStringLiteral("Valor")).displayText(), QStringLiteral("100,00"));
        exclui();
        EXPECT_TRUE(u.lastMessage().endsWith(QStringLiteral("Titulo a Pagar Chave: %1").arg(baixado.sequencial())))
            << u.lastMessage().toStdString();
        EXPECT_EQ(w.Q_Adiantamento->recordCount(), 1);
    });
    EXPECT_EQ(f.adiantamentos(), QStringLiteral("1"));
    // The refused advance still points at the settled title. It is removed here because the title,
    // declared after the order, is destroyed first.
    sql(QStringLiteral("delete from zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %1").arg(f.id));
}

// Runs twice, with approval control off and on. Each round first closes the title window without
// saving, which must leave the advance without a key, and then saves it, which must store the key
// and change the button's hint.
TEST_F(OrderAdvances, ThePayableTitleIsHandedOverAndItsKeyStoredOnlyWhenSaved)
{
    for (const int aprovacao : {0, 1}) {
        Compra f;
        sql(QStringLiteral("update zorva_pec.parametros set aprovacao_ordem_compra = %1 where codigo_empresa = %2")
                .arg(aprovacao)
                .arg(f.c.empresa.codigo()));
        insereAdiantamento(f, QStringLiteral("250.00"));
        naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
            abreAba(w);
            // Closed without saving: no key, the hint stays.
            u.onModal([&](QDialog &d) {
                auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
                // The supplier is handed over from the order, so the window must not let the clerk
                // choose another one or start a different title.
                EXPECT_FALSE(detalhe.DBEdit2->isEnabled());
                EXPECT_FALSE(detalhe.b_Fornecedor->isEnabled());
                EXPECT_FALSE(detalhe.B_Novo->isEnabled());
                u.answer(ui::mrNo);
                return ui::mrCancel;
            });
            w.SpeedButton7->performClick();
            EXPECT_EQ(w.SpeedButton7->toolTip(), QStringLiteral("Gera Título"));
            EXPECT_TRUE(w.Q_Adiantamento->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).isNull());
            // Saved: the advance takes its key.
            u.onModal([&](QDialog &d) {
                auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
                // A failure while saving goes to the error handler instead of leaving the modal
                // window as an exception. Its text is then printed if the hint check below fails.
                ui::guarded([&] { detalhe.B_Grava->performClick(); });
                return ui::mrOk;
            });
            w.SpeedButton7->performClick();
            EXPECT_EQ(w.SpeedButton7->toolTip(), QStringLiteral("Modifica Título")) << u.lastMessage().toStdString();
        });
        // Read after the detail was closed without saving the order, so the key must have been
        // stored on its own. "-" stands for null and is ruled out before the text is turned into a
        // number.
        const QString titulo =
            scalar(QStringLiteral("select coalesce(sequencial_titulo_pagar::text, '-') from "
                                  "zorva_pec.adiantamento_compra_gado where id_ordem_compra_gado = %1")
                       .arg(f.id));
        ASSERT_NE(titulo, QStringLiteral("-"));
        // Runs at the end of each round, before the order goes. The advance lets go of the title
        // first, and then the title is removed.
        auto remove = qScopeGuard([&] {
            sql(QStringLiteral("update zorva_pec.adiantamento_compra_gado set sequencial_titulo_pagar = null "
                               "where id_ordem_compra_gado = %1")
                    .arg(f.id));
            RemoveTituloPagar(titulo.toLongLong());
        });
        // The title takes over the order's number, the amount and the supplier. The approved flag
        // is the reverse of the setting: with approval control 0 the expected text is
        // "A|250.00|<order>|1|<supplier>", with 1 the flag is 0.
        EXPECT_EQ(scalar(QStringLiteral("select origem || '|' || valor || '|' || numero_titulo || '|' || "
                                        "compra_gado_aprovada || '|' || codigo_fornecedor from zorva_fin.titulo_pagar "
                                        "where sequencial_titulo_pagar = %1")
                             .arg(titulo)),
                  QStringLiteral("A|250.00|%1|%2|%3")
                      .arg(f.id)
                      .arg(aprovacao == 1 ? 0 : 1)
                      .arg(f.c.pecuarista.codigoFornecedor()));
    }
}

// The same button refuses for two different reasons. Without a title key the kind decides, here 5
// instead of the usual 7; once a key is stored, the message is about the right to change that
// title, although the kind is still 5.
TEST_F(OrderAdvances, ATitleKindTheUserMayNotUseOrATitleHeMayNotSeeOpensNothing)
{
    Compra f;
    insereAdiantamento(f, QStringLiteral("10.00"));
    sql(QStringLiteral("update zorva_pec.adiantamento_compra_gado set sequencial_especie_titulo = 5 "
                       "where id_ordem_compra_gado = %1")
            .arg(f.id));
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        abreAba(w);
        w.SpeedButton7->performClick();
        EXPECT_EQ(u.lastMessage(),
                  QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"));
        sql(QStringLiteral("update zorva_pec.adiantamento_compra_gado set sequencial_titulo_pagar = 987654321 "
                           "where id_ordem_compra_gado = %1")
                .arg(f.id));
        // The key was written by SQL behind the window, so the tab has to read its rows again
        // before the button can react to it.
        w.Ativa_Adiantamento();
        w.SpeedButton7->performClick();
        EXPECT_EQ(u.lastMessage(), QStringLiteral("Usuário não possui direitos para alterar este vencimento !"));
        EXPECT_FALSE(u.modalWindows.contains(QStringLiteral("F_Titulo_Pagar_Detalhe")));
    });
}

// Previews the receipt from the tab, then opens the stored advance in its dialog, checks the
// printout's text directly and finally prints it through the button. Printing must leave the
// advance in edit, because the dialog is still open on it.
TEST_F(OrderAdvances, TheReceiptAndTheAdvancePrintoutArePreviewedFromTheTab)
{
    Compra f;
    insereAdiantamento(f, QStringLiteral("1234.56"));
    naOrdem(f, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        abreAba(w);
        u.onModal([&](QDialog &d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("F_Preview"));
            return ui::mrCancel;
        });
        w.SpeedButton8->performClick();
        EXPECT_TRUE(u.modalWindows.contains(QStringLiteral("F_Preview")));
        // The advance dialog's printout of the stored advance, the advance in edit afterwards.
        u.onModal([&](QDialog &d) {
            auto &dlg = static_cast<TF_OrdemCompraAdiantamento &>(d);
            EXPECT_TRUE(dlg.B_Imprimir->isEnabled());
            // Generates the report without a preview, so its page count and texts can be read from
            // the document itself.
            const auto impressao = dlg.CriaImpressao();
            const platform::report::Document &doc = impressao->generate();
            EXPECT_EQ(doc.pageCount(), 1);
            QStringList textos;
            for (const auto &item : doc.pages.first().items)
                textos << item.text();
            EXPECT_TRUE(textos.contains(QStringLiteral("Adiantamento Ordem Compra Matéria-Prima")));
            EXPECT_TRUE(textos.contains(QStringLiteral("1.234,56")));
            EXPECT_TRUE(textos.contains(QStringLiteral("ZORVA - Sistemas Corporativos")));
            // The preview opens on top of the dialog, whose own handler is still running, so its
            // answer is registered here, just before the click.
            u.onModal([](QDialog &) { return ui::mrCancel; });
            dlg.B_Imprimir->performClick();
            EXPECT_TRUE(EmEdicao(w.Q_Adiantamento));
            return ui::mrCancel;
        });
        w.SpeedButton19->performClick();
    });
}

// Builds the receipt from values in memory, with no order or advance behind it, and checks the two
// copies on its single page. They must agree in amount, words, place and date and differ only in
// their number and in the "Cópia" mark.
TEST_F(OrderAdvances, TheReceiptPrintsTwoCopiesOfOnePageWithTheAmountInWords)
{
    Empresa empresa;
    acertos::ReciboAdiantamento dados;
    dados.empresa = empresa.codigo();
    dados.valor = Currency::fromText(u"1234.56");
    dados.pecuarista = QStringLiteral("Pecuarista de Teste");
    dados.cidade = QStringLiteral("Campo Grande");
    dados.emissao = QDate(2026, 12, 16);
    TF_RAdiantamentoRecibo recibo(dados);
    int lidos = 0;
    // Replaces the source of the logo with one that counts its calls. Several parts of the report
    // want the image, yet it must be fetched once and then shared; the picture's content does not
    // matter, only that it is not null.
    recibo.FonteLogotipo = [&lidos] {
        ++lidos;
        return QImage(20, 20, QImage::Format_RGB32);
    };
    EXPECT_EQ(recibo.Relatorio().generate().pageCount(), 1);
    EXPECT_EQ(lidos, 1) << "the report, the page header and the second copy each ask for it";
    for (const auto &via : recibo.Vias) {
        EXPECT_EQ(via.Valor->text, QStringLiteral("1.234,56"));
        EXPECT_EQ(via.Extenso->text,
                  QStringLiteral("(MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS)"));
        EXPECT_EQ(via.Emissao->text, QStringLiteral("16 de Dezembro de 2026"));
        EXPECT_EQ(via.Local->text, QStringLiteral("Campo Grande, "));
        EXPECT_FALSE(via.Logotipo->picture.isNull());
    }
    // The first copy has no such label at all, so its pointer is null and must be checked before
    // anyone reads a text through it.
    EXPECT_EQ(recibo.Vias[0].Copia, nullptr);
    EXPECT_EQ(recibo.Vias[1].Copia->text, QStringLiteral("Cópia"));
    EXPECT_EQ(recibo.Vias[0].NumeroVia->text + recibo.Vias[1].NumeroVia->text, QStringLiteral("1ª Via2ª Via"));
}

} // namespace
