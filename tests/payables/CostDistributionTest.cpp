// The cost shares of a payable title with no window: the value a share proposes and the warning
// after a delete, the checks before a share is stored (with and without the unified chart, with
// one and several objects configured for the account, "METODO_C"), the minimum term and its
// release, the entry-invoice guard, the complete distribution a species requires, and the
// regeneration of an entry-invoice title's shares.
#include "CustoTituloPagar.h"
#include "PayablesFixture.h"
#include "db/Transaction.h"

using namespace payables_tests;
using namespace testing_support;
using namespace custo_titulo_pagar;
using platform::Currency;

namespace {

class PayableCostDistribution : public PayablesTest {};

// Expense items of group 1 ("D"), an item of group 3 (revenue), the clerk's object linked to the
// items for the company and a title of the company.
struct Cenario {
    // Members are initialised in the order of declaration, and titulo at the end reads empresa and
    // fornecedor, so those two must stay above it.
    Empresa empresa;
    Pecuarista fornecedor;
    Empenho despesa{{.grupo = 1}};
    Empenho receita{{.grupo = 3}};
    ObjetoCusto objeto;
    ObjetoCusto alheio{{.doUsuario = false}};
    TituloPagar titulo{empresa,
                       {.fornecedor = fornecedor.codigoFornecedor(),
                        .numero = QStringLiteral("NF-1"),
                        .valor = QStringLiteral("300.00")}};
    Cenario()
    {
        objeto.ligaEmpenho(despesa, empresa.codigo());
        objeto.ligaEmpenho(receita, empresa.codigo());
        // The foreign object is linked to the expense item as well, so a refusal of it comes from
        // its not being the clerk's and not from a missing link.
        alheio.ligaEmpenho(despesa, empresa.codigo());
    }
    // Builds a new share that passes the checks when e and o are linked and e is an expense item.
    // A null o gives a null object code. The dates lie 30 days apart, which the minimum-term test
    // relies on, and unificado keeps its default, so tests of the unified chart set it themselves.
    Parcela parcela(const Empenho &e, const ObjetoCusto *o) const
    {
        Parcela p;
        p.sequencialTitulo = titulo.sequencial();
        p.nova = true;
        p.codigoEmpenho = e.codigo();
        p.codigoObjetoCusto = o ? QVariant(o->codigo()) : QVariant();
        p.empresa = empresa.codigo();
        p.empresaLocal = empresa.codigo();
        p.fornecedor = fornecedor.codigoFornecedor();
        p.numeroTitulo = QStringLiteral("NF-1");
        p.emissao = QDate(2026, 12, 1);
        p.vencimento = QDate(2026, 12, 31);
        return p;
    }
    // Writes the row straight into the table without VerificaParcela and without an object, for
    // tests that need a distributed amount and not a checked share. The value is pasted in as
    // text, so its decimals reach the database as written.
    void share(const Empenho &e, const char *valor) const
    {
        exec(QStringLiteral("insert into zorva_fin.custo_titulo_pagar (sequencial_titulo_pagar, codigo_empenho, valor) "
                            "values (%1, %2, %3)")
                 .arg(titulo.sequencial())
                 .arg(e.codigo())
                 .arg(QString::fromLatin1(valor)));
    }
};

// Each call opens and commits a transaction of its own, so several checks in one test don't share
// one. The result is returned by value and can be read after the transaction has ended.
ResultadoParcela verifica(const Parcela &p)
{
    platform::db::Transaction t(BaseDados());
    auto r = VerificaParcela(BaseDados(), p);
    t.commit();
    return r;
}

// Turns acceptance into a text as well, so one comparison covers both outcomes and a failure
// prints the message that came instead.
QString recusa(const ResultadoParcela &r)
{
    return r.recusa ? r.recusa->mensagem : QStringLiteral("<aceita>");
}

} // namespace

TEST_F(PayableCostDistribution, ProposesWhatIsLeftAndWarnsAfterADelete)
{
    Cenario c;
    const Currency valor = dinheiro("300.00");
    EXPECT_EQ(ValorProposto(BaseDados(), c.titulo.sequencial(), valor), valor) << "the first share: the whole value";
    c.share(c.despesa, "120.00");
    // 300.00 less the 120.00 just stored leaves 180.00.
    EXPECT_EQ(ValorProposto(BaseDados(), c.titulo.sequencial(), valor), dinheiro("180"));
    // The warning is optional. With value_or a missing one becomes an empty text and fails the
    // comparison instead of being read while absent.
    EXPECT_EQ(AvisoFaltaDistribuir(BaseDados(), c.titulo.sequencial(), valor).value_or(QString()),
              QStringLiteral("Atenção! Faltam 180,00 a serem distribuídos na apuração dos custos!!!"));
    exec(QStringLiteral("delete from zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar = %1")
             .arg(c.titulo.sequencial()));
    EXPECT_EQ(AvisoFaltaDistribuir(BaseDados(), c.titulo.sequencial(), valor).value_or(QString()),
              QStringLiteral("Atenção! Faltam 300,00 a serem distribuídos na apuração dos custos!!!"))
        << "no share left: the whole value";
    c.share(c.despesa, "300.00");
    // The shares now add up to the full 300.00, so there is nothing left to warn of and the result
    // must be empty.
    EXPECT_FALSE(AvisoFaltaDistribuir(BaseDados(), c.titulo.sequencial(), valor));
}

TEST_F(PayableCostDistribution, ChecksBeforeAShareIsStored)
{
    Cenario c;
    Configuracao unificado("plano_contas_unificado", QStringLiteral("0"));
    // The cases point at the fixtures instead of copying them. A null objeto stands for a share
    // entered without an object.
    struct Caso {
        const char *nome;
        const Empenho *empenho;
        const ObjetoCusto *objeto;
        QString esperado;
    };
    // Its group is a valid expense group, so the one thing wrong with this item is that no object
    // is linked to it.
    Empenho semLigacao{{.grupo = 1}};
    const Caso casos[] = {
        {"the clerk's item and object", &c.despesa, &c.objeto, QStringLiteral("<aceita>")},
        {"an item not linked to the clerk's objects", &semLigacao, nullptr,
         QStringLiteral("Empenho Inexistente ou não permitido para o usuário!")},
        {"another employee's object", &c.despesa, &c.alheio,
         QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!")},
        {"no object: the pair does not exist", &c.despesa, nullptr,
         QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!")},
        {"an item of a revenue group", &c.receita, &c.objeto,
         QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !")},
    };
    // The cases also show which check answers first. The revenue item is linked to the clerk's own
    // object, so it gets past the checks on item, object and pair and is stopped by its group.
    for (const auto &k : casos)
        EXPECT_EQ(recusa(verifica(c.parcela(*k.empenho, k.objeto))), k.esperado) << k.nome;

    // "METODO_C" skips the clerk's first checks, not the later ones.
    Configuracao metodo("calculo_faturamento", QStringLiteral("'METODO_C'"));
    // The same pair was refused above as "Inexistente". With "METODO_C" that first check is
    // skipped and a later one catches it, which is why the text now says "não cadastrado".
    EXPECT_EQ(recusa(verifica(c.parcela(c.despesa, &c.alheio))),
              QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"));
    EXPECT_EQ(
        recusa(verifica(c.parcela(c.receita, &c.objeto))),
        QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"));
    // Without the first checks the unlinked item gets as far as the check on the pair, so it now
    // has the message that a missing object gave above.
    EXPECT_EQ(recusa(verifica(c.parcela(semLigacao, nullptr))),
              QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!"));

    // The narrative is found by its code.
    exec(QStringLiteral(
        "insert into zorva_fis.historico (id_historico, codigo_historico, descricao) values (9101, 77, 'Frete')"));
    // The share carries the code the user knows, 77, and the check hands back the row's id, 9101.
    // The two numbers differ so that a mix-up would show.
    auto p = c.parcela(c.despesa, &c.objeto);
    p.codigoHistorico = 77;
    EXPECT_EQ(verifica(p).idHistorico.toInt(), 9101);
    // The row was inserted by hand under a fixed id and not by a fixture object, so the test
    // removes it itself.
    exec(QStringLiteral("delete from zorva_fis.historico where id_historico = 9101"));
}

TEST_F(PayableCostDistribution, TheUnifiedChartFollowsTheAccount)
{
    Cenario c;
    Configuracao unificado("plano_contas_unificado", QStringLiteral("1"));
    // The account belongs to the expense item in this company and is marked as having cost
    // centres. Which objects it accepts is configured separately, one configuraConta call for
    // each.
    ContaContabil umObjeto(c.despesa, {.empresa = c.empresa.codigo(), .possuiCentroCusto = true});
    c.objeto.configuraConta(umObjeto);

    // One configured object: the rule fills and locks the object field.
    const Conta conta = ContaDoEmpenho(BaseDados(), c.despesa.codigo(), c.empresa.codigo());
    EXPECT_EQ(conta.objetos, 1);
    // With exactly one object there is nothing to choose: the rule closes the field and supplies
    // that object. The second argument is false for a share that isn't of origin A.
    const RegraConta regra = AplicaRegraConta(conta, false);
    EXPECT_FALSE(regra.objetoAberto);
    ASSERT_TRUE(regra.objeto);
    EXPECT_EQ(regra.objeto->toLongLong(), c.objeto.codigo());
    // The object is left out on purpose, to show that the check itself fills it from the account.
    // The share's own unificado flag must be set in addition to the setting above.
    auto p = c.parcela(c.despesa, nullptr);
    p.unificado = true;
    const auto r = verifica(p);
    EXPECT_EQ(recusa(r), QStringLiteral("<aceita>"));
    ASSERT_TRUE(r.objeto);
    EXPECT_EQ(r.objeto->toLongLong(), c.objeto.codigo()) << "the share takes the account's object";

    // Three configured objects: another employee's object is refused with the unified texts.
    ObjetoCusto segundo, terceiro;
    // The account now has three objects: the clerk's first one, segundo and the other employee's.
    // terceiro is linked to the item but not configured for the account, so it serves as the
    // opposite case below.
    segundo.configuraConta(umObjeto);
    c.alheio.configuraConta(umObjeto);
    terceiro.ligaEmpenho(c.despesa, c.empresa.codigo());
    // The account is read again because conta above was filled while it had one object. With
    // several configured the user has to choose, so the field opens.
    EXPECT_TRUE(
        AplicaRegraConta(ContaDoEmpenho(BaseDados(), c.despesa.codigo(), c.empresa.codigo()), false).objetoAberto);
    EXPECT_FALSE(
        AplicaRegraConta(ContaDoEmpenho(BaseDados(), c.despesa.codigo(), c.empresa.codigo()), true).objetoAberto)
        << "a share of origin A keeps it locked";
    // This object is configured for the account and linked to the item, so the refusal can come
    // only from its belonging to another employee. The case after it is the reverse: the clerk's
    // own object, missing from the account. Both give the same text.
    p = c.parcela(c.despesa, &c.alheio);
    p.unificado = true;
    EXPECT_EQ(
        recusa(verifica(p)),
        QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, "
                       "verifique no Plano de Contas Unificado, aba Objeto Custo!"));
    p = c.parcela(c.despesa, &terceiro);
    p.unificado = true;
    EXPECT_EQ(
        recusa(verifica(p)),
        QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, "
                       "verifique no Plano de Contas Unificado, aba Objeto Custo!"))
        << "the clerk's object not configured for the account";

    // An account without cost objects clears the object; an account with children is refused.
    Empenho semObjetos{{.grupo = 2}}, pai{{.grupo = 1}};
    // Three accounts with different roles: one not marked as having cost centres, one parent, and
    // one child that makes contaPai a parent.
    ContaContabil contaSemObjetos(semObjetos, {.empresa = c.empresa.codigo()});
    ContaContabil contaPai(pai, {.empresa = c.empresa.codigo()});
    ContaContabil filha(c.receita, {.empresa = c.empresa.codigo(), .pai = contaPai.codigo()});
    // The test looks at whether the rule returns an objeto at all, as that is how it asks for the
    // field to be changed. The value inside isn't compared.
    EXPECT_TRUE(AplicaRegraConta(ContaDoEmpenho(BaseDados(), semObjetos.codigo(), c.empresa.codigo()), false).objeto);
    // semObjetos is linked to no object. "METODO_C" skips the clerk's first checks, which refused
    // such an item in the test above, so the check on the account can be reached.
    Configuracao metodo("calculo_faturamento", QStringLiteral("'METODO_C'"));
    // Object code 0 is configured for both accounts by hand, since no ObjetoCusto fixture stands
    // for it.
    exec(
        QStringLiteral("insert into zorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) "
                       "values (%1, 0), (%2, 0)")
            .arg(contaSemObjetos.codigo())
            .arg(contaPai.codigo()));
    // The share has no object, yet the account has a configured row, so the check refuses it with
    // the text about the account.
    p = c.parcela(semObjetos, nullptr);
    p.unificado = true;
    EXPECT_EQ(recusa(verifica(p)), QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar "
                                                  "Tabela de Rateio! "))
        << "an account with the object 0 configured takes an object";
    // These rows came from the plain insert above, so they are deleted by hand while the accounts
    // they name are still there.
    exec(QStringLiteral("delete from zorva_fis.conta_contabil_objeto_custo where codigo_objeto_custo = 0"));
}

TEST_F(PayableCostDistribution, TheMinimumTermIsReleasedByARelease)
{
    Cenario c;
    Configuracao unificado("plano_contas_unificado", QStringLiteral("0"));
    // The minimum is set at 45 days for this company. The shares built by parcela run from 1 to 31
    // December 2026, which is 30 days and so too short.
    exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa, dias_minimo_vencimento) "
                        " values (nextval('zorva_fin.sq_parametros'), %1, 45)")
             .arg(c.empresa.codigo()));
    const auto p = c.parcela(c.despesa, &c.objeto);
    EXPECT_EQ(recusa(verifica(p)), QStringLiteral("O prazo de vencimento deve ser maior que 45 dias!"));
    // A refusal also carries the kind of message box to show, and this one must come up as
    // information.
    EXPECT_EQ(verifica(p).recusa->caixa, Caixa::Informacao);
    // The release repeats the company, supplier, title number and due date of the share built by
    // parcela. If one of these changes there, it must change here too.
    exec(QStringLiteral(
             "insert into zorva_fin.liberacao_vencimento_pagar (codigo_empresa, codigo_fornecedor, "
             "  numero_titulo, usuario_liberado, data_vencimento) values (%1, %2, 'NF-1', 'FATURISTA', '2026-12-31')")
             .arg(c.empresa.codigo())
             .arg(c.fornecedor.codigoFornecedor()));
    EXPECT_EQ(recusa(verifica(p)), QStringLiteral("<aceita>"));
    // Only the due date differs, by one day. The term of 29 days is still under 45 and the release
    // names the 31st, so it doesn't help this share.
    auto outroDia = p;
    outroDia.vencimento = QDate(2026, 12, 30);
    EXPECT_EQ(recusa(verifica(outroDia)), QStringLiteral("O prazo de vencimento deve ser maior que 45 dias!"))
        << "the release is for one due date";
    // Both tables are cleared for this company in one call; the single argument fills %1 in both
    // statements.
    exec(QStringLiteral("delete from zorva_fin.liberacao_vencimento_pagar where codigo_empresa = %1;"
                        "delete from zorva_fin.parametros where codigo_empresa = %1")
             .arg(c.empresa.codigo()));
}

TEST_F(PayableCostDistribution, AnEntryInvoiceKeepsItsTitlesDistribution)
{
    Configuracao unificado("plano_contas_unificado", QStringLiteral("0"));
    Empresa empresa;
    Pecuarista p;
    OrdemCompra ordem(empresa, p);
    Acerto acerto(ordem);
    NotaEntrada nota(acerto);
    Cenario c;
    // The invoice and the scenario's title are created separately and joined here. Both get origin
    // 'M', the title is pointed at the invoice, and the entry date of 10 December is what the
    // cases compare with the system date.
    exec(QStringLiteral("update zorva_mat.nota_entrada set origem = 'M', data_entrada = '2026-12-10' "
                        " where sequencial_nota_entrada = %1;"
                        "update zorva_fin.titulo_pagar set origem = 'M', sequencial_nota_entrada = %1 "
                        " where sequencial_titulo_pagar = %2")
             .arg(nota.sequencial())
             .arg(c.titulo.sequencial()));
    // The second object is linked to the item as well, so changing to it passes the check on the
    // pair and only the guard can refuse it.
    ObjetoCusto outro;
    outro.ligaEmpenho(c.despesa, c.empresa.codigo());
    const QString guarda = QStringLiteral("Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos "
                                          "originados de Notas de Entrada, é necessário ajustar a Distribuição "
                                          "Financeira da Nota!");
    auto nova = c.parcela(c.despesa, &c.objeto);
    // An edit is recognised by comparing the share's codes with the stored ones. Here both pairs
    // are equal, so it counts as a change of value only. The two copies below each change one code
    // and leave the rest alone.
    auto valorSo = nova;
    valorSo.nova = false;
    valorSo.empenhoGravado = c.despesa.codigo();
    valorSo.objetoGravado = c.objeto.codigo();
    auto outroObjeto = valorSo;
    outroObjeto.codigoObjetoCusto = outro.codigo();
    Empenho outroEmpenho{{.grupo = 1}};
    // Linked for the same reason as outro: without it the changed code would be refused by the
    // pair check where the guard is not in force.
    c.objeto.ligaEmpenho(outroEmpenho, c.empresa.codigo());
    auto outroCodigo = valorSo;
    outroCodigo.codigoEmpenho = outroEmpenho.codigo();
    // The guard holds from the system date on, that day included: entry on 10 December is guarded
    // with a date of the 10th, and free with a date of the 11th or with no date. dataSistema is
    // SQL text, hence the inner quotes and the bare null.
    const struct {
        const char *nome;
        const char *dataSistema;
        const Parcela *parcela;
        bool recusa;
    } casos[] = {
        {"add, after the date", "'2026-12-10'", &nova, true},
        {"change the code", "'2026-12-10'", &outroCodigo, true},
        {"change the object", "'2026-12-10'", &outroObjeto, true},
        {"change the value only", "'2026-12-10'", &valorSo, false},
        {"add, invoice before the date", "'2026-12-11'", &nova, false},
        {"add, no date set", "null", &nova, false},
    };
    for (const auto &k : casos) {
        // Set inside the loop, so that both the share's check and the delete's check below run
        // under the date of their own case.
        Configuracao data("data_sistema_custo_ne", QString::fromLatin1(k.dataSistema));
        EXPECT_EQ(recusa(verifica(*k.parcela)), k.recusa ? guarda : QStringLiteral("<aceita>")) << k.nome;
        platform::db::Transaction t(BaseDados());
        // The delete check knows the title and not the share, so its result follows from the date
        // alone. It refuses even in the "change the value only" case, where storing is accepted.
        EXPECT_EQ(VerificaExclusao(BaseDados(), c.titulo.sequencial()).has_value(),
                  QString::fromLatin1(k.dataSistema) == QLatin1String("'2026-12-10'"))
            << "every delete under the guard, " << k.nome;
    }
}

TEST_F(PayableCostDistribution, ASpeciesThatRequiresItComparesTheSumInCents)
{
    Cenario c;
    // Two species that differ in one point: the update below makes the distribution compulsory for
    // exige and leaves livre as created.
    EspecieTitulo exige, livre;
    exec(QStringLiteral("update zorva_fin.especie_titulo set obrigatorio_rateio_custo_pagar = 1 "
                        " where sequencial_especie_titulo = %1")
             .arg(exige.sequencial()));
    // Value and species are passed in and not taken from the stored title, so one title with one
    // set of shares can be checked against several values.
    const auto rateio = [&](const EspecieTitulo &e, const char *valor) {
        return VerificaRateio(BaseDados(), c.titulo.sequencial(), dinheiro(valor), e.sequencial());
    };
    EXPECT_EQ(rateio(exige, "300.00").value_or(QString()),
              QStringLiteral("O total do rateio custo ( 0,00 ) não confere com o \nvalor do título ( 300,00 ) !"))
        << "no share at all";
    EXPECT_FALSE(rateio(livre, "300.00")) << "a species that does not require it";
    EXPECT_FALSE(rateio(exige, "0")) << "a title without value";
    // 100.00 + 199.99 = 299.99, one cent short of the title, which is enough for a refusal.
    c.share(c.despesa, "100.00");
    c.share(c.despesa, "199.99");
    EXPECT_EQ(rateio(exige, "300.00").value_or(QString()),
              QStringLiteral("O total do rateio custo ( 299,99 ) não confere com o \nvalor do título ( 300,00 ) !"))
        << "short by a cent";
    // The added cent brings the sum to 300.00. Against 300.004 it still passes, because that value
    // is also 300.00 when taken in cents.
    c.share(c.despesa, "0.01");
    EXPECT_FALSE(rateio(exige, "300.00")) << "complete";
    EXPECT_FALSE(rateio(exige, "300.004")) << "a difference in the third decimal passes";
}

TEST_F(PayableCostDistribution, AnEntryInvoiceTitlesSharesAreRegenerated)
{
    Empresa empresa;
    Pecuarista p;
    OrdemCompra ordem(empresa, p);
    Acerto acerto(ordem);
    NotaEntrada nota(acerto);
    Empenho a{{.grupo = 1}}, b{{.grupo = 1}};
    // The title takes the invoice's distribution in proportion. The rows inserted below give 200
    // to a and 100 to b, so a gets two thirds of the title's value and b one third.
    TituloPagar titulo(empresa, {.notaEntrada = nota.sequencial(),
                                 .emissao = QDate(2026, 12, 10),
                                 .valor = QStringLiteral("100.00"),
                                 .origem = QStringLiteral("M")});
    exec(QStringLiteral("insert into zorva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, "
                        "  codigo_empenho, valor) values (nextval('zorva_mat.sq_nota_entrada_custo'), %1, %2, 200),"
                        " (nextval('zorva_mat.sq_nota_entrada_custo'), %1, %3, 100)")
             .arg(nota.sequencial())
             .arg(a.codigo())
             .arg(b.codigo()));
    // Returns the shares in the order of their item codes, followed by their sum. The expected
    // texts put a's share first, so a's code must sort before b's.
    const auto shares = [&] {
        return sql(
            QStringLiteral("select string_agg(valor::text, ',' order by codigo_empenho) || ' ' || sum(valor) from "
                           "zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar = %1")
                .arg(titulo.sequencial()));
    };
    // Both amounts start at 100.00. Later steps change valor alone, so that it differs from the
    // other one, and that difference is what calls for a new generation once shares exist.
    Geracao g{titulo.sequencial(), nota.sequencial(), dinheiro("100.00"), dinheiro("100.00"), false,
              QDate(2026, 12, 10), QDate(2027, 1, 10)};
    {
        // The title is dated 10 December, one day before this system date, so nothing is to be
        // generated although it has no shares. The block ends the setting's scope before the next
        // date is set.
        Configuracao data("data_sistema_custo_ne", QStringLiteral("'2026-12-11'"));
        EXPECT_FALSE(PrecisaGerar(BaseDados(), g)) << "a title before the invoices' distribution is left alone";
    }
    Configuracao data("data_sistema_custo_ne", QStringLiteral("'2026-12-01'"));
    ASSERT_TRUE(PrecisaGerar(BaseDados(), g)) << "no share yet";
    {
        platform::db::Transaction t(BaseDados());
        Gera(BaseDados(), g);
        t.commit();
    }
    // 100.00 * 200 / 300 = 66.67 and 100.00 * 100 / 300 = 33.33, which together give exactly
    // 100.00.
    EXPECT_EQ(shares(), QStringLiteral("66.67,33.33 100.00"));
    EXPECT_FALSE(PrecisaGerar(BaseDados(), g)) << "shares and the same value";

    // The value changed while editing: written into the stored title, the shares follow.
    g.valor = dinheiro("250.00");
    // The flag marks the title as being edited. Gera then also writes the new value into the
    // stored title, which the transaction check further down reads back as 250.00.
    g.edicao = true;
    ASSERT_TRUE(PrecisaGerar(BaseDados(), g));
    {
        platform::db::Transaction t(BaseDados());
        Gera(BaseDados(), g);
        t.commit();
    }
    // The old shares are replaced and not added to: 250.00 * 2 / 3 = 166.67 and 250.00 / 3 =
    // 83.33.
    EXPECT_EQ(shares(), QStringLiteral("166.67,83.33 250.00"));

    // Inside a caller's transaction (the returns wizard's) the work stays the caller's.
    g.valor = dinheiro("90.00");
    {
        // The inner transaction opens while this one is active, so its commit doesn't end the
        // work. The title still reads 250.00 after it, and the caller's rollback discards what
        // Gera did.
        platform::db::Transaction chamador(BaseDados());
        {
            platform::db::Transaction t(BaseDados());
            Gera(BaseDados(), g);
            t.commit();
        }
        EXPECT_EQ(sql(QStringLiteral("select valor from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                          .arg(titulo.sequencial())),
                  QStringLiteral("250.00"))
            << "nothing committed yet";
        chamador.rollback();
    }
    // Had the inner commit taken effect, the shares of a 90.00 title would stand here as 60.00 and
    // 30.00.
    EXPECT_EQ(shares(), QStringLiteral("166.67,83.33 250.00"));
}
