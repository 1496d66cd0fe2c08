// The operations of the payable titles with no window: the defaults of a new title, the checks
// before a title is stored, the rules of deletion, the rights over the cost distribution, the
// minimum term, the unlinking from entry invoices and the apportionment tables; the guarding
// checks also with another clerk committing at the same time.
#include "ExclusaoTituloPagar.h"
#include "NotasTituloPagar.h"
#include "PadroesTituloPagar.h"
#include "PayablesFixture.h"
#include "PermissaoDistribuicao.h"
#include "PrazoVencimento.h"
#include "TabelaRateio.h"
#include "ValidaTituloPagar.h"
#include "db/Transaction.h"

using namespace payables_tests;
using namespace testing_support;
using platform::Currency;

namespace {

// Runs the payable-title service functions directly against a test database, with no window
// between. Cenario stores a company, a supplier, a granted species and a title, and hands out an
// input that passes the checks. The tests store further rows, alter that input or build a smaller
// one, call a service and compare its answer or the rows it left. Where a service must work inside
// its caller's transaction, the test opens one itself. Tests that change shared settings read the
// old value first and write it back at the end, so they depend on running through to their last
// lines.
class PayableTitleServices : public PayablesTest {};

// A title the checks pass, of a company, a supplier and a granted species.
struct Cenario {
    // Declaration order matters from here down: titulo takes its codes from empresa, fornecedor
    // and especie, and members are initialised in the order they are declared. They are destroyed
    // in reverse, the title first.
    Empresa empresa;
    Pecuarista fornecedor;
    EspecieTitulo especie{{0, QStringLiteral("TTV")}};
    SemEspecies especies;
    TituloPagar titulo{empresa, {.fornecedor = fornecedor.codigoFornecedor(), .especie = especie.sequencial()}};
    // The grant waits for the constructor body, when the species and the title already exist.
    // Without it the checks would refuse the code TTV, as they refuse an ungranted DUP further
    // down.
    Cenario() { especies.concede(especie); }

    // Builds a new input on each call, so a case may spoil one field without touching the next
    // case. The codes come from the stored rows; the names and dates are fixed.
    valida_titulo_pagar::Entrada entrada() const
    {
        valida_titulo_pagar::Entrada e;
        // Describes a change to a stored title. The test of manual issue dates turns this off,
        // because it checks the path of a new title.
        e.edicao = true;
        e.sequencial = titulo.sequencial();
        e.razaoSocialFornecedor = QStringLiteral("Pecuarista de Teste");
        e.codigoEspecie = QStringLiteral("TTV");
        e.origem = QStringLiteral("D");
        e.empresa = empresa.codigo();
        e.empresaLocal = empresa.codigo();
        e.fornecedor = fornecedor.codigoFornecedor();
        // Eighteen days before hoje, further back than the five days the manual-date test allows;
        // that test sets its own issue date.
        e.emissao = QDate(2026, 12, 1);
        e.vencimento = QDate(2026, 12, 31);
        e.descTipoDesconto = QStringLiteral("%");
        // The current day is an input and not read from the clock, which keeps the dates inside
        // the expected messages constant.
        e.hoje = QDate(2026, 12, 19);
        return e;
    }
};

// Gives one check its own transaction and commits it, which releases the row locks the check took
// before the test goes on to change rows. A test that needs another session to act during the
// check opens the transaction itself and calls Valida directly.
valida_titulo_pagar::Resultado valida(const valida_titulo_pagar::Entrada &e)
{
    platform::db::Transaction t(BaseDados());
    auto r = valida_titulo_pagar::Valida(BaseDados(), e);
    t.commit();
    return r;
}

} // namespace

TEST_F(PayableTitleServices, ANewTitleTakesTheListsDefaults)
{
    Empresa outra;
    EspecieTitulo dup({0, QStringLiteral("DUP")}), tit({0, QStringLiteral("TIT")}), nfs({0, QStringLiteral("NFX")});
    SemEspecies especies;
    const int atual = EmpresaAtual().toInt();
    // quote_nullable returns text that is ready for SQL: the word NULL for a null, a quoted
    // literal otherwise. The update that restores the setting can therefore insert it without
    // quotes of its own.
    const QString localAntes = sql(QStringLiteral("select quote_nullable(codigo_empresa_local_tit_pagar) from "
                                                  "zorva_fin.parametros where codigo_empresa = %1")
                                       .arg(atual));
    ASSERT_NE(localAntes, QStringLiteral("<none>")) << "the session company has payables settings";

    struct Caso {
        const char *nome;
        // 0 means that no company was chosen ("<Todas>"); the title then falls to the session
        // company.
        int escolhida;
        QString local; // SQL text of the session company's collection place
        // Pointers to the species declared at the top of the test, which outlive the table.
        QList<const EspecieTitulo *> concedidas;
        int empresa, empresaLocal;
        qint64 especie;
    };
    // DUP is preferred to TIT and TIT to other species. NFX is granted first where several are
    // granted, so the order of granting cannot explain the result. In the second case the chosen
    // company is outra, yet the collection place is the session company: a null setting falls back
    // to the session, not to the choice.
    const Caso casos[] = {
        {"<Todas>, collection place set, DUP first",
         0,
         QString::number(outra.codigo()),
         {&nfs, &tit, &dup},
         atual,
         outra.codigo(),
         dup.sequencial()},
        {"a company chosen, no collection place, TIT before others",
         outra.codigo(),
         QStringLiteral("null"),
         {&nfs, &tit},
         outra.codigo(),
         atual,
         tit.sequencial()},
        {"another species only", 0, QStringLiteral("null"), {&nfs}, atual, atual, nfs.sequencial()},
        {"no species", 0, QStringLiteral("null"), {}, atual, atual, 0},
    };
    for (const auto &c : casos) {
        // The grants of the previous case go first. If they stayed, the DUP of the first case
        // would also win the second, which expects TIT.
        exec(QStringLiteral(
                 "delete from zorva_fin.especie_titulo_usuario where usuario = 'FATURISTA';"
                 "update zorva_fin.parametros set codigo_empresa_local_tit_pagar = %1 where codigo_empresa = %2")
                 .arg(c.local)
                 .arg(atual));
        for (const auto *e : c.concedidas)
            especies.concede(*e);
        const auto p = padroes_titulo_pagar::Le(BaseDados(), c.escolhida);
        EXPECT_GT(p.sequencial, 0) << c.nome;
        EXPECT_EQ(p.empresa, c.empresa) << c.nome;
        EXPECT_EQ(p.empresaLocal, c.empresaLocal) << c.nome;
        EXPECT_EQ(p.sequencialEspecie, c.especie) << c.nome;
        EXPECT_EQ(p.usuario, QStringLiteral("FATURISTA")) << c.nome;
        // The index must belong to the company the title received, so it is looked up by the
        // expected company and not by the one chosen. Both sides are compared as text.
        EXPECT_EQ(p.codigoIndice.toString(), sql(QStringLiteral("select codigo_indice from zorva_fis.empresa where "
                                                                "codigo_empresa = %1")
                                                     .arg(c.empresa)))
            << c.nome;
    }
    // Without a settings row of the session company the collection place is that company.
    exec(QStringLiteral("update zorva_fin.parametros set codigo_empresa = 9999 where codigo_empresa = %1").arg(atual));
    EXPECT_EQ(padroes_titulo_pagar::Le(BaseDados(), 0).empresaLocal, atual);
    // The settings row was parked under company 9999, so that none matched the session company.
    // One update gives it back both its company and its original collection place; localAntes is
    // already an SQL literal.
    exec(QStringLiteral("update zorva_fin.parametros set codigo_empresa = %1, codigo_empresa_local_tit_pagar = %2 "
                        " where codigo_empresa = 9999")
             .arg(atual)
             .arg(localAntes));
    // Two keys drawn one after the other differ: they come from the sequence.
    EXPECT_NE(padroes_titulo_pagar::Le(BaseDados(), 0).sequencial, padroes_titulo_pagar::Le(BaseDados(), 0).sequencial);
}

// Each refusal case spoils one thing in an input that otherwise passes, so the message received
// shows which check answered.
TEST_F(PayableTitleServices, ChecksBeforeSavingRefuseWithTheirMessages)
{
    using valida_titulo_pagar::Caixa;
    Cenario c;
    // Two separate ways of being inactive: the supplier row itself, or the entity behind a
    // supplier whose own row is left alone. Each has its own message.
    Pecuarista inativo, entidadeInativa;
    // Contract 9101 is given to the inactive supplier, which makes it a contract of somebody else
    // for the scenario's supplier.
    exec(QStringLiteral("update zorva_mat.fornecedor set situacao = 'I' where codigo_fornecedor = %1;"
                        "update zorva_ven.entidade set ativa = 0 where id_entidade = %2;"
                        "insert into zorva_fin.tipo_contrato (codigo_tipo_contrato, tipo) values (9101, 'FO');"
                        "insert into zorva_fin.contrato (id_contrato, codigo_tipo_contrato, codigo_fornecedor) "
                        " values (9101, 9101, %3)")
             .arg(inativo.codigoFornecedor())
             .arg(entidadeInativa.idEntidade())
             .arg(inativo.codigoFornecedor()));
    struct Caso {
        const char *nome;
        // A plain function pointer, so the lambdas cannot capture. The two supplier codes known
        // only at run time, first the inactive supplier and then the one of the inactive entity,
        // are passed as arguments instead.
        void (*ajuste)(valida_titulo_pagar::Entrada &, const Cenario &, qint64, qint64);
        QString mensagem;
        Caixa caixa;
    };
    const Caso casos[] = {
        {"no supplier", [](auto &e, auto &, qint64, qint64) { e.razaoSocialFornecedor.clear(); },
         QStringLiteral("Fornecedor inexistente ou inativo!"), Caixa::Erro},
        {"inactive supplier", [](auto &e, auto &, qint64 i, qint64) { e.fornecedor = i; },
         QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"), Caixa::Erro},
        {"supplier of an inactive entity", [](auto &e, auto &, qint64, qint64 ei) { e.fornecedor = ei; },
         QStringLiteral(
             "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
         Caixa::Erro},
        {"contract title without contract", [](auto &e, auto &, qint64, qint64) { e.origem = QStringLiteral("T"); },
         QStringLiteral("É necessário informar o contrato !"), Caixa::Aviso},
        {"contract of another supplier",
         [](auto &e, auto &, qint64, qint64) {
             // Origin T demands a contract. With the stored contract 9101 filled in, the check
             // gets past the missing-contract message of the case above and reaches the question
             // of ownership.
             e.origem = QStringLiteral("T");
             e.idContrato = 9101;
         },
         QStringLiteral("Este contrato não pertence a este fornecedor !"), Caixa::Aviso},
        {"company not permitted", [](auto &e, auto &, qint64, qint64) { e.empresa = 9876; },
         QStringLiteral("Empresa não permitida para este usuário! "), Caixa::Erro},
        {"discount without its date", [](auto &e, auto &, qint64, qint64) { e.desconto = dinheiro("5"); },
         QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por "
                        "favor, verifique!"),
         Caixa::Erro},
        {"species not granted", [](auto &e, auto &, qint64, qint64) { e.codigoEspecie = QStringLiteral("DUP"); },
         QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"), Caixa::Erro},
    };
    for (const auto &k : casos) {
        auto e = c.entrada();
        k.ajuste(e, c, inativo.codigoFornecedor(), entidadeInativa.codigoFornecedor());
        const auto r = valida(e);
        // An assertion and not an expectation, because the next lines dereference the refusal.
        ASSERT_TRUE(r.recusa) << k.nome;
        EXPECT_EQ(r.recusa->mensagem, k.mensagem) << k.nome;
        EXPECT_EQ(r.recusa->caixa, k.caixa) << k.nome;
    }
    // The contract is removed before the contract type it names.
    exec(QStringLiteral("delete from zorva_fin.contrato where id_contrato = 9101;"
                        "delete from zorva_fin.tipo_contrato where codigo_tipo_contrato = 9101"));

    // Passing: a discount 0 without date; the rebate equals the rebate occurrences ("12,50"
    // counts 12.50), the stored discount type.
    exec(QStringLiteral(
             "insert into zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, tipo_complemento, campo_modificacao, "
             "  tipo_modificacao, atualiza_titulo) values (9101, 'N', 'A', 'A', 1), (9102, 'N', 'A', 'A', 0);"
             "insert into zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, "
             "  id_ocorrencia_pagar, complemento) values (9101, %1, 9101, '12,50'), (9102, %1, 9101, '1.000,25'),"
             "  (9103, %1, 9102, '99,00')")
             .arg(c.titulo.sequencial()));
    auto e = c.entrada();
    // The form shows the discount type as a sign; the check answers with the letter to be stored,
    // here V for "$".
    e.descTipoDesconto = QStringLiteral("$");
    const auto r = valida(e);
    EXPECT_FALSE(r.recusa);
    // 12,50 + 1.000,25 = 1012.75, with the point read as thousands separator and the comma as
    // decimal mark. The 99,00 stays out because its occurrence 9102 has atualiza_titulo 0.
    EXPECT_EQ(r.correcoes.abatimento.value_or(Currency()), dinheiro("1012.75"));
    // entrada() names no payment mode, so the 00 is filled in by the check.
    EXPECT_EQ(r.correcoes.modalidade.value_or(QString()), QStringLiteral("00"));
    EXPECT_EQ(r.correcoes.tipoDesconto.value_or(QString()), QStringLiteral("V"));
    // The input carries the species only as the code TTV; the check returns the key that goes with
    // it.
    EXPECT_EQ(r.correcoes.sequencialEspecie.value_or(0), c.especie.sequencial());
    exec(
        QStringLiteral("delete from zorva_fin.historico_ocorrencia where id_historico_ocorrencia between 9101 and 9103;"
                       "delete from zorva_fin.ocorrencia_pagar where id_ocorrencia_pagar in (9101, 9102)"));
    // A second title of the same company, supplier and species, differing in that no occurrence
    // was recorded for it.
    TituloPagar semOcorrencias(c.empresa,
                               {.fornecedor = c.fornecedor.codigoFornecedor(), .especie = c.especie.sequencial()});
    e = c.entrada();
    e.sequencial = semOcorrencias.sequencial();
    // The fallback is 1 on purpose: a correction that was left out would read as 1 and fail, so
    // this tells "corrected to 0" from "not corrected".
    EXPECT_EQ(valida(e).correcoes.abatimento.value_or(dinheiro("1")), Currency()) << "no occurrences: 0";
}

TEST_F(PayableTitleServices, AManualTitleIsDatedWithinTheDaysBackAllowed)
{
    Cenario c;
    const QString antes = sql(QStringLiteral("select quote_nullable(valor_n) from zorva_fis.parametro_contabil "
                                             "where nome = 'p$dias_emissao_titulo_avulso'"));
    // Deleting before inserting leaves exactly one row for the parameter, whether or not it
    // existed.
    exec(QStringLiteral(
        "delete from zorva_fis.parametro_contabil where nome = 'p$dias_emissao_titulo_avulso';"
        "insert into zorva_fis.parametro_contabil (nome, valor_n) values ('p$dias_emissao_titulo_avulso', 5)"));
    const QDate hoje(2026, 12, 19);
    // Both ends of the window are included: with 5 days and 19/12, the dates 14/12 and 19/12 pass,
    // while 13/12 and 20/12 fail.
    const struct {
        QDate emissao;
        bool aceita;
    } casos[] = {{hoje.addDays(-5), true}, {hoje, true}, {hoje.addDays(-6), false}, {hoje.addDays(1), false}};
    for (const auto &k : casos) {
        auto e = c.entrada();
        // A new title whose issue date the clerk can type; together these two flags bring the date
        // window into play.
        e.edicao = false;
        e.emissaoDigitavel = true;
        e.emissao = k.emissao;
        const auto r = valida(e);
        EXPECT_EQ(!r.recusa, k.aceita) << k.emissao.toString().toStdString();
        // The check also reports that the date was verified, and must not do so for a date it
        // refused.
        EXPECT_EQ(r.correcoes.emissaoConferida, k.aceita);
        if (r.recusa) {
            EXPECT_EQ(r.recusa->titulo, QStringLiteral("Atenção"));
            // The limits in the text are computed: 19/12 less the 5 days of the parameter gives
            // 14/12. The carriage return belongs to the message.
            EXPECT_EQ(
                r.recusa->mensagem,
                QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre 14/12/2026 e 19/12/2026"));
        }
    }
    exec(QStringLiteral(
             "update zorva_fis.parametro_contabil set valor_n = %1 where nome = 'p$dias_emissao_titulo_avulso'")
             .arg(antes == QStringLiteral("<none>") ? QStringLiteral("null") : antes));
}

TEST_F(PayableTitleServices, TheFavouredPartyOfAnApprovedTitleStays)
{
    Cenario c;
    Pecuarista favorecido;
    // The payee account joins the entities of both suppliers, while the input names the favoured
    // party by supplier code. The check has to go from one to the other to find account 9101.
    exec(QStringLiteral("insert into zorva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
                        "  id_entidade_favorecido) values (9101, %1, %2)")
             .arg(c.fornecedor.idEntidade())
             .arg(favorecido.idEntidade()));
    auto e = c.entrada();
    e.favorecido = favorecido.codigoFornecedor();
    auto r = valida(e);
    ASSERT_FALSE(r.recusa) << "pending title: the favoured party may change";
    // The correction is an optional holding a variant: absent means leave the account alone, a
    // null variant means clear it, and a value means set it.
    EXPECT_EQ(r.correcoes.idContaCorrenteEntidade.value_or(QVariant()).toInt(), 9101);

    // Another clerk approves the title while this one edits it: the save reads the approval under
    // the row's lock and refuses.
    {
        // Opened here and not through valida(), so that the other clerk's approval and the check
        // fall within the same open transaction. It ends without a commit.
        platform::db::Transaction t(BaseDados());
        // The approval competes for the title row the check locks. A check that read the state
        // before holding the lock would still find the title pending and accept the change.
        TransacaoConcorrente aprova(QStringLiteral("update zorva_fin.titulo_pagar set situacao_aprovacao = 'A' "
                                                   " where sequencial_titulo_pagar = %1")
                                        .arg(c.titulo.sequencial()));
        r = valida_titulo_pagar::Valida(BaseDados(), e);
    }
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, "
                                                 "caso necessário desfaça o processo de aprovação!"));
    e.favorecido = QVariant();
    r = valida(e);
    EXPECT_FALSE(r.recusa) << "clearing it is accepted";
    // The optional must be filled before its content is looked at: a filled optional with a null
    // inside is the order to clear the account.
    ASSERT_TRUE(r.correcoes.idContaCorrenteEntidade);
    EXPECT_TRUE(r.correcoes.idContaCorrenteEntidade->isNull()) << "and clears the payee account";
    exec(QStringLiteral("delete from zorva_fin.conta_corrente_entidade where id_conta_corrente_entidade = 9101"));
}

// The rule answers with an empty optional when deletion is allowed and otherwise with the reason,
// which Mensagem turns into the text for the clerk.
TEST_F(PayableTitleServices, DeletionFollowsOriginAndApproval)
{
    using exclusao_titulo_pagar::Recusa;
    Empresa empresa;
    struct Caso {
        const char *nome;
        QString origem;
        bool mostrada;
        int aprovacaoPagamento;
        // One letter for each approval event, stored in the order written.
        QString eventos;
        std::optional<Recusa> esperado;
    };
    // The origin refuses only when the title is deleted from the shown list; the same M title
    // passes from its own window. With approval switched off the events are ignored. With it on,
    // RVA answers Aprovado and RV answers Vistado, so the rejection stored first does not decide.
    const Caso casos[] = {
        {"entry invoice title from the shown list", QStringLiteral("M"), true, 0, {}, Recusa::PelaOrigem},
        {"entry invoice title from its own window", QStringLiteral("M"), false, 0, {}, std::nullopt},
        {"manual title, approval off, rejected", QStringLiteral("D"), true, 0, QStringLiteral("R"), std::nullopt},
        {"approved", QStringLiteral("D"), true, 1, QStringLiteral("RVA"), Recusa::Aprovado},
        {"vistado", QStringLiteral("D"), true, 1, QStringLiteral("RV"), Recusa::Vistado},
        {"rejected", QStringLiteral("D"), true, 1, QStringLiteral("R"), Recusa::Reprovado},
        {"no event", QStringLiteral("D"), true, 1, {}, std::nullopt},
    };
    for (const auto &k : casos) {
        Configuracao aprovacao("aprovacao_pagamento", QString::number(k.aprovacaoPagamento));
        // A new title for each case, so that the events of one case are not counted in the next.
        TituloPagar t(empresa, {.origem = k.origem});
        for (int i = 0; i < k.eventos.size(); ++i)
            exec(
                QStringLiteral(
                    "insert into zorva_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, "
                    "  sequencial_titulo_pagar, tipo) values (nextval('zorva_fin.sq_titulo_pagar_aprovacao'), %1, '%2')")
                    .arg(t.sequencial())
                    .arg(k.eventos[i]));
        platform::db::Transaction tr(BaseDados());
        // Comparing the optionals directly covers both outcomes: an empty expectation matches only
        // an empty answer.
        EXPECT_EQ(exclusao_titulo_pagar::Verifica(BaseDados(), {t.sequencial(), k.origem, k.mostrada}), k.esperado)
            << k.nome;
    }
    EXPECT_EQ(exclusao_titulo_pagar::Mensagem(Recusa::Reprovado),
              QStringLiteral("Atenção! Não é permitido excluir um título reprovado!"));

    // An approval committed by another clerk while the delete runs is counted.
    Configuracao aprovacao("aprovacao_pagamento", QStringLiteral("1"));
    TituloPagar t(empresa, {.origem = QStringLiteral("D")});
    std::optional<Recusa> r;
    {
        platform::db::Transaction tr(BaseDados());
        // The approver locks the title row before adding the event. The event is a new row that
        // nobody could be waiting for, so the title row is where approval and deletion meet. A
        // deletion that counted events without that lock could miss this one.
        TransacaoConcorrente aprova(
            QStringLiteral(
                "select 1 from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1 "
                " for update;"
                "insert into zorva_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, "
                "  sequencial_titulo_pagar, tipo) values (nextval('zorva_fin.sq_titulo_pagar_aprovacao'), %1, 'A')")
                .arg(t.sequencial()));
        r = exclusao_titulo_pagar::Verifica(BaseDados(), {t.sequencial(), QStringLiteral("D"), true});
    }
    EXPECT_EQ(r, Recusa::Aprovado);
}

TEST_F(PayableTitleServices, RightsOverTheDistribution)
{
    using permissao_distribuicao::Acao;
    // Both rights travel in one comma-separated text, the right to alter first and the right to
    // delete second; the restore relies on that order.
    const QString antes = sql(QStringLiteral("select alterar_distribuicao || ',' || permite_excluir_distrib_fin from "
                                             "zorva_rh.funcionario where upper(username) = 'FATURISTA'"));
    struct Caso {
        const char *nome;
        int permite, altera, aprovacao;
        QString situacao, origem;
        std::optional<QString> mensagem;
    };
    // The right to delete comes first: without it even a pending title is refused, although the
    // other right is given. The right to alter is missed only by the approved title of origin D
    // with approval on; origin P, a pending state or approval switched off make it unnecessary.
    const Caso casos[] = {
        {"no right at all", 0, 1, 0, QStringLiteral("N"), QStringLiteral("D"),
         QStringLiteral("Usuário não possui permissão para excluir a Distribuição Financeira !")},
        {"pending title", 1, 0, 1, QStringLiteral("N"), QStringLiteral("D"), std::nullopt},
        {"approved title without the right", 1, 0, 1, QStringLiteral("A"), QStringLiteral("D"),
         QStringLiteral("Usuário não possui permissão para excluir a Distribuição Financeira de Títulos Aprovados ou "
                        "Vistados !")},
        {"approved forecast title", 1, 0, 1, QStringLiteral("A"), QStringLiteral("P"), std::nullopt},
        {"vistado title with the right", 1, 1, 1, QStringLiteral("V"), QStringLiteral("D"), std::nullopt},
        {"approved title, approval off", 1, 0, 0, QStringLiteral("A"), QStringLiteral("D"), std::nullopt},
    };
    for (const auto &k : casos) {
        Configuracao aprovacao("aprovacao_pagamento", QString::number(k.aprovacao));
        exec(QStringLiteral(
                 "update zorva_rh.funcionario set permite_excluir_distrib_fin = %1, alterar_distribuicao = %2 "
                 " where upper(username) = 'FATURISTA'")
                 .arg(k.permite)
                 .arg(k.altera));
        // State and origin are passed as values, so no title has to be stored for these cases.
        EXPECT_EQ(permissao_distribuicao::Verifica(BaseDados(), {Acao::Excluir, k.situacao, k.origem}), k.mensagem)
            << k.nome;
    }
    const QStringList v = antes.split(QLatin1Char(','));
    exec(QStringLiteral("update zorva_rh.funcionario set alterar_distribuicao = %1, permite_excluir_distrib_fin = %2 "
                        " where upper(username) = 'FATURISTA'")
             .arg(v.value(0), v.value(1)));
}

TEST_F(PayableTitleServices, TheMinimumTermAndItsConversionException)
{
    Empresa empresa;
    Empenho curto, longo;
    exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, dias_minimo_vencimento) "
                        " values (nextval('zorva_fin.sq_parametros'), %1, 10)")
             .arg(empresa.codigo()));
    TituloPagar t(empresa);
    // Counts the term from 1 December and returns the minimum that was missed, or nothing when the
    // term is long enough.
    const auto prazo = [&](int dias) {
        return prazo_vencimento::PrazoInsuficiente(BaseDados(), {t.sequencial(), empresa.codigo(), empresa.codigo(),
                                                                 QDate(2026, 12, 1), QDate(2026, 12, 1).addDays(dias)});
    };
    // Due on 10 December is 9 days and misses the 10; due on 11 December is exactly 10 days and
    // passes.
    EXPECT_EQ(prazo(9), 10);
    EXPECT_FALSE(prazo(10));
    // An expense item's own minimum (0 or more) replaces the company's.
    exec(QStringLiteral(
             "insert into zorva_fin.parametros_empenho (id_parametro, codigo_empenho, dias_minimo_vencimento) "
             " select id_parametro, %1, 0 from zorva_fin.parametros where codigo_empresa = %2;"
             "insert into zorva_fin.custo_titulo_pagar (sequencial_titulo_pagar, codigo_empenho, valor) "
             " values (%3, %1, 100)")
             .arg(curto.codigo())
             .arg(empresa.codigo())
             .arg(t.sequencial()));
    // One day would miss the company's 10, so passing shows that the item's 0 was used as a real
    // minimum and not taken for "not set".
    EXPECT_FALSE(prazo(1)) << "the item's 0 days";
    // The destination of a conversion is free of it.
    exec(QStringLiteral("delete from zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar = %1;"
                        "insert into zorva_fin.item_conversao_pagar (id_item_conversao_pagar, sequencial_titulo_pagar, "
                        "  tipo) values (9101, %1, 'D')")
             .arg(t.sequencial()));
    // The expense item was removed in the same step, so its 0 can no longer excuse the single day;
    // the conversion row does.
    EXPECT_FALSE(prazo(1));
    exec(QStringLiteral("delete from zorva_fin.parametros where codigo_empresa = %1").arg(empresa.codigo()));
}

TEST_F(PayableTitleServices, UnlinkingFromInvoicesIsOneAction)
{
    Empresa empresa;
    Pecuarista p;
    OrdemCompra ordem(empresa, p);
    Acerto acerto(ordem);
    NotaEntrada nota(acerto);
    // Title and invoice are linked twice: the title names the invoice, and the invoice's due row
    // below names the title. Unlinking has to deal with both.
    TituloPagar t(empresa, {.notaEntrada = nota.sequencial(), .origem = QStringLiteral("M")});
    VencimentoNota v(nota.sequencial(), {.parcela = 1, .tituloPagar = t.sequencial()});
    ASSERT_TRUE(notas_titulo_pagar::TemNotas(BaseDados(), t.sequencial()));
    {
        // A failure after the first statement undoes both.
        platform::db::Transaction tr(BaseDados());
        // Desvincula works in the transaction of its caller and does not commit by itself;
        // otherwise the rollback could not bring the links back.
        notas_titulo_pagar::Desvincula(BaseDados(), t.sequencial());
        tr.rollback();
    }
    EXPECT_TRUE(notas_titulo_pagar::TemNotas(BaseDados(), t.sequencial()));
    {
        platform::db::Transaction tr(BaseDados());
        notas_titulo_pagar::Desvincula(BaseDados(), t.sequencial());
        tr.commit();
    }
    EXPECT_FALSE(notas_titulo_pagar::TemNotas(BaseDados(), t.sequencial()));
    // Counted by invoice and not by title, so a due row that merely lost its title would still
    // show up: the row has to be gone.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_mat.vencimentos_nota where sequencial_nota_entrada = %1")
                      .arg(nota.sequencial())),
              QStringLiteral("0"));
}

// The percentages add up to 100, but the rounded shares need not add up to the value; the test is
// about the cent in between.
TEST_F(PayableTitleServices, AnApportionmentTableSplitsTheStoredValue)
{
    Empresa empresa;
    Empenho a, b, c;
    TituloPagar t(empresa, {.valor = QStringLiteral("100.00")});
    exec(QStringLiteral(
             "insert into zorva_ger.tabela_rateio (id_tabela_rateio, descricao) values (9101, 'Terços');"
             "insert into zorva_ger.tabela_rateio_item (id_tabela_rateio, sequencia, codigo_empenho, percentual) "
             " values (9101, 1, %1, 33.3333), (9101, 2, %2, 33.3333), (9101, 3, %3, 33.3334)")
             .arg(a.codigo())
             .arg(b.codigo())
             .arg(c.codigo()));
    EXPECT_EQ(tabela_rateio::Descricao(BaseDados(), QStringLiteral("9101")).toString(), QStringLiteral("Terços"));
    // A key that is not a number gives a null description and no error.
    EXPECT_TRUE(tabela_rateio::Descricao(BaseDados(), QStringLiteral("x")).isNull());
    {
        platform::db::Transaction tr(BaseDados());
        tabela_rateio::Aplica(BaseDados(), 9101, t.sequencial());
        tr.commit();
    }
    // A third of 100.00 rounds to 33.33, and three of those make 99.99. The third share takes what
    // is left: 100.00 - 66.66 = 33.34. The shares are listed by item code, so the expected text
    // relies on c having the highest code of the three.
    EXPECT_EQ(
        sql(QStringLiteral("select string_agg(valor::text, ',' order by codigo_empenho) || ' ' || sum(valor) || ' ' "
                           "|| bool_and(id_custo_titulo_pagar >= 900000) from zorva_fin.custo_titulo_pagar "
                           "where sequencial_titulo_pagar = %1")
                .arg(t.sequencial())),
        QStringLiteral("33.33,33.33,33.34 100.00 true"));
    exec(QStringLiteral("delete from zorva_ger.tabela_rateio where id_tabela_rateio = 9101"));
}
