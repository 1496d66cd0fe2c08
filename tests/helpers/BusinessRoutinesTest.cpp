// Shared business rules: homologated bank-slip printing, active categories and entities, the
// CT-e right, the access-key check, the outside ERP's integration routines and the value readers.
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_DataModule_Library.h"
#include "U_ZORVA_Negocio.h"
#include "core/Errors.h"
#include "ui/ScriptedUi.h"

#include <gtest/gtest.h>

using testing_support::TestDatabase;
namespace ui = platform::ui;

namespace {

// Fixtures pass several statements in one text, so they are sent as they stand and no result is
// read.
void sql(const QString &text)
{
    TestDatabase::instance().exec(text);
}

QString scalar(const QString &text)
{
    return TestDatabase::instance().scalar(text);
}

// The library is attached once for the suite, because the routines under test are free functions
// that receive no connection. GoogleTest builds a new object of this class for each test, so each
// one starts with its own message recorder.
class BusinessRoutines : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
    // The member has the same name as the namespace alias. That compiles because a name before ::
    // is looked up only among namespaces and types, so ui::MB_ICONWARNING and ui.messages can
    // stand side by side.
    ui::ScriptedUi ui;
};

// Banks with their accounts, homologated pairs of collection type and account, titles and the
// electronic documents of their invoices.
void bankSlipFixture()
{
    // Banks of numbers no demo uses.
    static bool done = false;
    // Two tests share these rows and either may run first or alone. The keys are fixed and the
    // rows stay between tests, so a second insert would collide with the first.
    if (done)
        return;
    done = true;
    // Accounts 10 and 11 are paired with type 12, while account 20 has no pair. A title reaches
    // its electronic document through relacionamento_titulo_receber and nota_saida; invoice 510
    // has no document, and title 105 has no invoice at all.
    sql(QStringLiteral(R"(
        insert into zorva_fin.banco (codigo_banco, nome, sequencial_conta_corrente) values (9101, 'Banco A', 10), (9102, 'Banco B', 20);
        insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito)
          values (10, 9101, '12345', '6'), (11, 9101, '777', '0'), (20, 9102, '999', 'X');
        insert into zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, sequencial_conta_corrente, homologado)
          values (1, 12, 10, 1), (2, 12, 11, null);
        insert into zorva_nfe.nota_fiscal (id_nota_fiscal, situacao, forma_emissao) values (900, 'P', 1), (901, 'P', 4), (902, 'A', 1);
        insert into zorva_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal) values (500, 900), (501, 901), (502, 902), (510, null);
        insert into zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_banco, id_especie_cobranca,
                                              sequencial_conta_corrente, seq_conta_correspondente) values
          (100, 9101, 12, null, null),  -- the bank's account, no invoice
          (101, 9101, 12, 11, null),    -- pending NF-e emitted normally
          (102, 9101, 12, 11, null),    -- pending NF-e emitted in contingency
          (103, 9101, 12, 11, null),    -- authorised NF-e
          (104, 9102, 5, 20, null),     -- account not homologated for the type
          (105, 9102, 12, 20, 10);      -- correspondent account wins
        insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida)
          values (101, 500), (102, 501), (103, 502), (100, 510), (104, 510);
    )"));
}

TEST_F(BusinessRoutines, BankSlipPrintingNeedsHomologationAndATransmittedInvoice)
{
    bankSlipFixture();
    // Titles 101, 102 and 103 share type and account, so only their documents separate them: 900
    // (P, 1) blocks, while 901 (P, 4) and 902 (A, 1) let the slip through. Title 100 falls back to
    // account 10 of its bank, and 105 passes through correspondent account 10 although its own
    // account 20 has no pair.
    struct {
        double titulo;
        bool liberado;
        QString mensagem;
    } casos[] = {
        {100, true, {}},
        {101, false, QStringLiteral("ATENÇÃO: o boleto só poderá ser impresso após a transmissão da nota !")},
        {102, true, {}},
        {103, true, {}},
        {104, false,
         QStringLiteral(
             "ATENÇÃO: Não está homologada a impressão de boleto para a conta 999-X, espécie de cobrança "
             "00005  e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!")},
        {105, true, {}},
        {999, false, {}}, // no title: no message
    };
    for (const auto &c : casos) {
        // Messages pile up in the recorder, so it is emptied before each case to make the counts
        // below belong to one title.
        ui.clear();
        EXPECT_EQ(BoletoLiberadoImpressao(c.titulo), c.liberado) << c.titulo;
        // An empty expected text means that nothing at all may be shown, which holds for released
        // titles and also for the refused title that does not exist.
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(ui.messages.isEmpty()) << c.titulo << qPrintable(ui.lastMessage());
        } else {
            // A fatal check, because the next lines index the first message; if it fails, the
            // remaining cases are not run.
            ASSERT_EQ(ui.messages.size(), 1) << c.titulo;
            EXPECT_EQ(ui.messages[0].text, c.mensagem);
            EXPECT_EQ(ui.messages[0].caption, ".:: Advertência ::.");
            // The mask keeps only the icon bits of the message box flags, so the choice of buttons
            // does not affect the comparison.
            EXPECT_EQ(ui.messages[0].flags & 0xF0, ui::MB_ICONWARNING);
        }
    }

    ui.clear();
    // No pair exists for type 77, and with false as the second argument the refusal must leave no
    // message.
    EXPECT_FALSE(BoletoHomologado("1-2", false, 77, 10));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(BoletoHomologado("1-2", true, 12, 11)); // a row is enough, whatever HOMOLOGADO holds
}

TEST_F(BusinessRoutines, SlipsOfAnInvoiceAreCheckedPerTypeAndAccount)
{
    bankSlipFixture();
    // invoice 510: titles 100 (type 12, account 10: released) and 104 (type 5, account 20: not homologated)
    EXPECT_FALSE(BoletosNotaLiberados(510));
    // Exactly one message is expected, from title 104; title 100 of the same invoice passes
    // without a word.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains("999-X"));
    ui.clear();
    // Title 103 uses account 11, whose pair has a null HOMOLOGADO, and its document 902 is
    // authorised.
    EXPECT_TRUE(BoletosNotaLiberados(502));
    EXPECT_TRUE(BoletosNotaLiberados(12345)); // no title at all
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(BusinessRoutines, CategoriesEntitiesAndTheCTeRight)
{
    sql(QStringLiteral(
        "insert into zorva_ven.categoria_pedido (sequencial_categoria_pedido, ativa) values (901, 1), (902, 0);"
        "insert into zorva_ven.entidade (id_entidade, codigo_entidade, nome, ativa)"
        "  values (1, 1, 'Ativa', 1), (2, 2, 'Inativa', 0);"));
    // Read immediately before the call, so an unchanged count afterwards proves that category 0
    // was answered without going to the database.
    const quint64 antes = DataModule_Library->Database1->statementCount();
    EXPECT_TRUE(CategoriaPedidoAtiva(0));
    EXPECT_EQ(DataModule_Library->Database1->statementCount(), antes); // no query at all
    EXPECT_TRUE(CategoriaPedidoAtiva(901));
    EXPECT_TRUE(ui.messages.isEmpty());
    // Both refusals return false and only the message tells them apart: 902 exists but is switched
    // off and gives an error icon, while 903 has no row and gives a warning.
    EXPECT_FALSE(CategoriaPedidoAtiva(902));
    EXPECT_FALSE(CategoriaPedidoAtiva(903));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, "Atenção! Esta categoria está desativada!");
    EXPECT_EQ(ui.messages[0].flags & 0xF0, ui::MB_ICONERROR);
    EXPECT_EQ(ui.messages[1].text, "Categoria não cadastrada!");
    EXPECT_EQ(ui.messages[1].flags & 0xF0, ui::MB_ICONWARNING);
    EXPECT_EQ(ui.messages[1].caption, "Atenção");

    // An entity without a row, such as 3, reads as 0, the same as an inactive one.
    EXPECT_EQ(EntidadeAtiva(1), 1);
    EXPECT_EQ(EntidadeAtiva(2), 0);
    EXPECT_EQ(EntidadeAtiva(3), 0);

    // a user without an employee row may not issue a CT-e (the demo gives the clerk one)
    sql(QStringLiteral("update zorva_rh.funcionario set username = null where trim(username) = 'FATURISTA'"));
    ui.clear();
    // The refusal is an exception, not a return value: the message is shown first, and then Abort
    // stops the caller's work.
    EXPECT_THROW(PermiteManifestarCTe(), platform::Abort);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage(), "O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário aba "
                                "\"Permissões\" sub-aba \"CTe\". Por Favor Verifique!");
    // the user names are equal after trimming, not merely alike
    sql(QStringLiteral("insert into zorva_rh.funcionario (codigo_funcionario, username, cte_permitir_faturar) "
                       "values (2, 'faturista', 1)"));
    // The lower-case row does grant the right, yet the user is still refused, so the comparison
    // must respect case.
    EXPECT_THROW(PermiteManifestarCTe(), platform::Abort);
    sql(QStringLiteral("insert into zorva_rh.funcionario (codigo_funcionario, username, cte_permitir_faturar) "
                       "values (1, 'FATURISTA ', null)"));
    // The trailing space in the stored name is ignored, so this row is found for the user.
    EXPECT_NO_THROW(PermiteManifestarCTe()); // no value reads as allowed
    sql(QStringLiteral("update zorva_rh.funcionario set cte_permitir_faturar = 0 where codigo_funcionario = 1"));
    // Of the values tried, null allows and only an explicit 0 refuses.
    EXPECT_THROW(PermiteManifestarCTe(), platform::Abort);
}

TEST_F(BusinessRoutines, AccessKeyIsCheckedAgainstTheTypedInvoice)
{
    // state 52, 04/2006, issuer 33009911002506, model 55, series 12, number 780, check digit 5
    const QString chave = QStringLiteral("52060433009911002506550120000007800267301615");
    // Typed with punctuation, whereas the key carries bare digits, so the routine has to compare
    // the two without the dots, slash and dash.
    const QString cnpj = QStringLiteral("33.009.911/0025-06");
    // The key holds only year and month, here 0604, so the day has no part in the comparison.
    const QDate data(2006, 4, 15);
    // Differences are listed one per line between this header and the footer below; the length and
    // check digit errors come back without either.
    const QString cabecalho = QStringLiteral("Divergencia entre Chave de Acesso e Informação Digitada na Nota: \n");
    const QString rodape = QStringLiteral("Por Favor Corrija a Informação e Tente Novamente!");
    // Starts with a text so that the empty value expected after a valid key shows that the routine
    // writes to it.
    QString msg = QStringLiteral("anterior");

    EXPECT_EQ(ValidaChaveAcesso(chave.left(43), 52, cnpj, {}, 780, 12, 55, data, msg),
              "Chave de Acesso deve possuir 44 dígitos\n");
    // Replaces the final 5 with 4, keeping the length right. By the standard modulo 11, with
    // weights 2 to 9 repeating from the right, the first 43 digits sum to 644; the remainder is 6,
    // and 11 - 6 = 5 is the only digit accepted.
    EXPECT_EQ(ValidaChaveAcesso(chave.left(43) + u'4', 52, cnpj, {}, 780, 12, 55, data, msg),
              "Chave de Acesso Inválida!\n");
    EXPECT_EQ(ValidaChaveAcesso(chave, 0, {}, {}, 0, 0, 0, QDate(), msg), ""); // no document: the digit is enough
    EXPECT_EQ(msg, "");
    EXPECT_EQ(ValidaChaveAcesso(chave, 52, cnpj, {}, 780, 12, 55, data, msg), "");

    // Everything except the issuer differs: 35 against 52, 05/2007 against 04/2006, model 65
    // against 55, series 1 against 12 and number 781 against 780. The whole text is compared, so
    // the order of the lines matters too.
    EXPECT_EQ(ValidaChaveAcesso(chave, 35, cnpj, {}, 781, 1, 65, QDate(2007, 5, 1), msg),
              cabecalho +
                  "   Estado inválido\n   Mês Inválido\n   Ano Inválido\n   Modelo inválido\n   Série inválida\n"
                  "   Número inválido\n" +
                  rodape);
    // the issuer must be the typed document, or the other one when given; not for series 890 to 899
    EXPECT_EQ(ValidaChaveAcesso(chave, 52, "111.111.111-11", {}, 780, 12, 55, data, msg),
              cabecalho + "   CNPJ/CPF inválido\n" + rodape);
    // The fourth argument is the other document, and a match with it is enough even when the first
    // one differs.
    EXPECT_EQ(ValidaChaveAcesso(chave, 52, "111.111.111-11", cnpj, 780, 12, 55, data, msg), "");
    // The exemption goes by the typed series 890 and not by the key's 012. The issuer is therefore
    // not reported, but the series itself still is.
    EXPECT_EQ(ValidaChaveAcesso(chave, 52, "111.111.111-11", {}, 780, 890, 55, data, msg),
              cabecalho + "   Série inválida\n" + rodape);

    // The text has 44 characters and passes the length check, but its letter cannot be read as a
    // digit. This case throws instead of returning an error text.
    EXPECT_THROW(
        ValidaChaveAcesso("52060433009911002506550120000007800267301X15", 52, cnpj, {}, 780, 12, 55, data, msg),
        platform::Exception);
}

TEST_F(BusinessRoutines, OutsideErpRoutinesAreCalledOnlyWhenTheyExistWithBoundArguments)
{
    // Nothing is registered yet. The steps that follow add one condition at a time, so each false
    // answer has a single cause.
    EXPECT_FALSE(IntegracaoERPAtiva());
    // The role switch makes zorva the owner of the table and routines. Row 51 names a routine
    // inside a package, which PostgreSQL lacks, so it must be found as pkg_integracao_erp__acerto,
    // in lower case and with two underscores. Row 56 repeats that resource in lower case with
    // another routine, which must not run as well.
    sql(QStringLiteral(R"(
        set role zorva;
        create table zorva_mat.recebido_erp (id text, operacao text, extra text);
        create procedure zorva_mat.pkg_integracao_erp__acerto(p_id varchar, p_operacao varchar)
          language sql as $$ insert into zorva_mat.recebido_erp values (p_id, p_operacao, null) $$;
        create function zorva_mat.reclassifica_erp(p_id text, p_operacao text, p_extra text) returns void
          language sql as $$ insert into zorva_mat.recebido_erp values (p_id, p_operacao, p_extra) $$;
        create procedure zorva_mat.falha_erp(p_id text, p_operacao text) language plpgsql
          as $$ begin raise exception 'Produto % sem cadastro no ERP', p_id; end $$;
        reset role;
        insert into zorva_mat.integracao_api (id_integracao_api, nome, url) values (50, 'Erp Protheus Matriz', null);
        insert into zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) values
          (51, 50, 'ACERTOPECUARISTA', 'ZORVA_MAT.PKG_INTEGRACAO_ERP.ACERTO'),
          (52, 50, 'RECLASSIFICACAO', 'zorva_mat.reclassifica_erp'),
          (53, 50, 'ABATE', 'zorva_mat.nao_existe'),
          (54, 50, 'DESOSSA', 'zorva_mat.falha_erp(null,null); drop table zorva_mat.recebido_erp; --'),
          (55, 50, 'QUARTEIO', 'zorva_mat.falha_erp'),
          (56, 50, 'acertopecuarista', 'zorva_mat.reclassifica_erp');
    )"));
    // an API without an address is not active, and neither are its resources
    EXPECT_FALSE(IntegracaoERPAtiva());
    // The resource and its routine both exist here; the missing address alone is enough to refuse
    // the call.
    EXPECT_FALSE(ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riACERTOPECUARISTA, "1", 0));
    // nor is one with an empty address: the ERP's database keeps an empty text as Null
    sql(QStringLiteral("update zorva_mat.integracao_api set url = '' where id_integracao_api = 50"));
    EXPECT_FALSE(IntegracaoERPAtiva());
    EXPECT_FALSE(RecursoIntegracaoAtivo("protheus", "AcertoPecuarista"));
    sql(QStringLiteral("update zorva_mat.integracao_api set url = 'http://erp.example' where id_integracao_api = 50"));
    EXPECT_TRUE(IntegracaoERPAtiva());
    // The API is found by part of its name and without regard to case, since "protheus" matches
    // 'Erp Protheus Matriz'; the resource name ignores case as well.
    EXPECT_TRUE(RecursoIntegracaoAtivo("protheus", "AcertoPecuarista"));
    EXPECT_FALSE(RecursoIntegracaoAtivo("protheus", "Inventario"));
    // Drops whatever the refused call above may have shown, so that the check after the next two
    // calls sees only their messages.
    ui.clear();

    // The operation numbers arrive as letters, 1 as U here and 2 as D in the next call. The
    // apostrophe in the key must come through unchanged, which bound arguments ensure.
    EXPECT_TRUE(ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riACERTOPECUARISTA, "12'3", 1));
    // This resource is a function with a third parameter, while the one before is a procedure with
    // two. PostgreSQL invokes them differently, so the kind of routine and the extra argument must
    // both be handled.
    EXPECT_TRUE(ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riRECLASSIFICACAO, "7", 2, "lote 'B'"));
    EXPECT_TRUE(ui.messages.isEmpty()) << qPrintable(ui.lastMessage());
    // The receiving table shows what the routines really got. One row per call is expected, and
    // the sort makes the joined text predictable.
    EXPECT_EQ(scalar("select string_agg(id || '|' || operacao || '|' || coalesce(extra, '-'), ';' order by id) "
                     "from zorva_mat.recebido_erp"),
              "12'3|U|-;7|D|lote 'B'");

    // Each case fails at a later step than the one before: no resource row, a row whose routine
    // does not exist, a text that is not a routine name, and a routine that runs and raises its
    // own error.
    struct {
        TRecursoIntegracaoProtheus recurso;
        QString mensagem;
    } falhas[] = {
        {TRecursoIntegracaoProtheus::riGRUPO,
         QStringLiteral("Recurso (GRUPO) não lozalizado no Console de Integração. Por favor verifique.")},
        {TRecursoIntegracaoProtheus::riABATE,
         QStringLiteral("Rotina \"zorva_mat.nao_existe\" não existe no banco de dados.")},
        {TRecursoIntegracaoProtheus::riDESOSSA, QStringLiteral("inválida para o recurso de integração")},
        {TRecursoIntegracaoProtheus::riQUARTEIO, QStringLiteral("Produto 9 sem cadastro no ERP")},
    };
    for (const auto &f : falhas) {
        ui.clear();
        EXPECT_FALSE(ExecutaRecursoIntegracao(f.recurso, "9", 0)) << qPrintable(f.mensagem);
        ASSERT_EQ(ui.messages.size(), 1);
        // Compared by content because some messages carry more text than the part that matters
        // here, such as the database's wording around the raised error.
        EXPECT_TRUE(ui.messages[0].text.contains(f.mensagem)) << qPrintable(ui.messages[0].text);
        EXPECT_EQ(ui.messages[0].type, ui::MsgType::Information);
    }
    // Still the two rows from the successful calls. The table is there, so the extra statement
    // stored in row 54 was never executed, and no failed call left a row.
    EXPECT_EQ(scalar("select count(*) from zorva_mat.recebido_erp"), "2");
}

TEST_F(BusinessRoutines, FiscalAndFinancialReaders)
{
    // The state may already exist in the demo data, so its insert turns into an update that fixes
    // the region at 5. The clients cover a filled state, a blank one and one without a state row,
    // while client 3 is left out on purpose.
    sql(QStringLiteral(R"(
        insert into zorva_mat.natureza_operacao (codigo_natureza_operacao, tipo_natureza, operacao_st_dief, operacao_st_dief_sem)
          values (5102, 'S', 'ST', 'SEM'), (1102, 'E', 'STE', 'SEME');
        insert into zorva_mat.estado (uf, nome, codigo_regiao_uf) values ('MS', 'Mato Grosso do Sul', 5)
          on conflict (uf) do update set codigo_regiao_uf = excluded.codigo_regiao_uf;
        insert into zorva_fin.cliente (codigo_cliente, uf) values (1, 'MS'), (2, '  '), (4, 'GO');
        insert into zorva_fis.situacao_tributaria (codigo_situacao_tributaria, tributacao_monofasica) values
          ('002', 1), ('0102', 1), ('061', 1), ('010', 1), ('015', 0), ('02', 1);
        insert into zorva_fis.classificacao_fiscal (id_classificacao_fiscal, unidade_tributavel) values (1, 'KG');
        insert into zorva_ven.produto (sequencial_produto, codigo_produto, id_classificacao_fiscal, tributacao_monofasica)
          values (1, 'P001', 1, 1), (2, 'P002', null, 0);
        insert into zorva_ven.categoria_pedido (sequencial_categoria_pedido, ativa, soma_ipi_base_icms) values (930, 1, 1);
    )"));
    // The first argument is a quoted list of operation types. Code 5102 has type S, so it is
    // found, and an amount of 0 selects the column for operations without ST.
    EXPECT_EQ(OperacaoSTDIEF("'E','S'", 0, 5102).toString(), "SEM");
    EXPECT_EQ(OperacaoSTDIEF("'S'", platform::Currency::fromText(u"12.5"), 5102).toString(), "ST");
    // An amount as small as 0.0001 already counts as present, so it must not be rounded to cents
    // before the test.
    EXPECT_EQ(OperacaoSTDIEF("'S'", platform::Currency::fromText(u"0.0001"), 5102).toString(), "ST");
    // The code exists but its type is not in the list, so the result is null and not an empty
    // text.
    EXPECT_TRUE(OperacaoSTDIEF("'E'", 0, 5102).isNull());
    // A list that is not made purely of quoted types is refused with an exception.
    EXPECT_THROW(OperacaoSTDIEF("'S') or (1=1", 0, 5102), platform::Exception);

    // Returns the region code of the client's state as text, not its two letters: client 1 leads
    // to MS and then to 5.
    EXPECT_EQ(UFCliente(1), "5");
    // A blank state and, in the next line, a missing client both give an empty text instead of an
    // error.
    EXPECT_EQ(UFCliente(2), "");
    EXPECT_EQ(UFCliente(3), "");
    EXPECT_EQ(UFCliente(4), ""); // a state without a row

    // The stored flag alone does not decide: '010' and '02' have it set and still answer false.
    // '015' has it at 0, and '053' has no row.
    for (const auto &[codigo, esperado] : std::initializer_list<std::pair<const char *, bool>>{{"002", true},
                                                                                               {"0102", true},
                                                                                               {"061", true},
                                                                                               {"010", false},
                                                                                               {"015", false},
                                                                                               {"02", false},
                                                                                               {"053", false}})
        EXPECT_EQ(TributacaoMonofasica(codigo), esperado) << codigo;

    EXPECT_EQ(UnidadeTributavel(1), "KG");
    // A product without a fiscal classification gives an empty unit.
    EXPECT_EQ(UnidadeTributavel(2), "");
    EXPECT_EQ(ProdutoTributacaoMonofasica("C", 1), 1);
    EXPECT_EQ(ProdutoTributacaoMonofasica("C", 2), 0);
    EXPECT_EQ(SomaIPIBaseICMS("P001", 10, 930), 1);
    // The category is the same as in the line before, so an unknown product is enough to turn the
    // answer to 0.
    EXPECT_EQ(SomaIPIBaseICMS("P999", 10, 930), 0);
    // A due date is released only by a release of that title, user and day.
    testing_support::TestDatabase::instance().exec(QStringLiteral(
        "insert into zorva_fin.liberacao_vencimento_pagar (codigo_empresa, codigo_fornecedor, numero_titulo, "
        "usuario_liberado, data_vencimento) values (1, 1, 'T1', 'FATURISTA', current_date + 5)"));
    // The row was dated by the database's current_date and this call uses the program's own date,
    // so both clocks must be on the same day. The next two calls change only the day or only the
    // title, and each change alone withholds the release.
    EXPECT_EQ(LiberaVencimentoPagar("T1", "FATURISTA", QDate::currentDate().addDays(5), 1, 1), 1);
    EXPECT_EQ(LiberaVencimentoPagar("T1", "FATURISTA", QDate::currentDate().addDays(6), 1, 1), 0);
    EXPECT_EQ(LiberaVencimentoPagar("T2", "FATURISTA", QDate::currentDate().addDays(5), 1, 1), 0);
    // Removes the release so that later tests do not find this title already freed.
    testing_support::TestDatabase::instance().exec(
        QStringLiteral("delete from zorva_fin.liberacao_vencimento_pagar where numero_titulo = 'T1'"));
    // The mask "00" pads parcel 3 to two digits, and the separator joins it to the number.
    EXPECT_EQ(FormataNumeroTituloReceber("123", "/", "00", 3, 1), "123/03");
}

} // namespace
