// The builders of business rows: a chain a window can work on, with the values its defaults
// promise, gone with everything hanging on it when the builders go.
#include "Builders.h"
#include "PapelLogin.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

// Each query glues its columns into one text with ||, so a single scalar checks a whole row. In
// SQL a null operand makes the whole text null, so a column that is unexpectedly empty also fails
// the comparison.
QString valor(const QString &sql)
{
    return TestDatabase::instance().scalar(sql, true); // as the clerk sees it
}

// The builders live in an inner block. Their values are checked while they exist, and the closing
// brace runs their destructors, so the counts after it see only what the cleanup left behind.
TEST(Builders, BuildAChainAndTakeEverythingHangingOnItAway)
{
    // Declared outside the block because the keys are still needed for failure messages once the
    // builders are gone.
    QString ids;
    {
        // The order of these declarations matters. Each builder takes an earlier one, and C++
        // destroys locals in reverse, so the note goes first and the company last, with dependent
        // rows leaving before the rows they point at.
        Empresa empresa;
        Pecuarista pecuarista;
        OrdemCompra ordem(empresa, pecuarista);
        Acerto acerto(ordem);
        NotaEntrada nota(acerto);
        ids = QStringLiteral("empresa=%1 entidade=%2 ordem=%3 acerto=%4 nota=%5")
                  .arg(empresa.codigo())
                  .arg(pecuarista.idEntidade())
                  .arg(ordem.id())
                  .arg(acerto.id())
                  .arg(nota.sequencial());

        // A received order of 20 heads at 18.5 arrobas and 300.00 each, with one lot of
        // 5,400 kg of carcass at 300.00 the arroba: 108,000.00, less 1.5 % of Funrural.
        EXPECT_EQ(valor(QStringLiteral("select situacao || ' ' || cabeca || ' ' || valor_total || ' ' || "
                                       "(data_liberacao_fat is not null) from zorva_pec.ordem_compra_gado "
                                       "where id_ordem_compra_gado = %1")
                            .arg(ordem.id())),
                  "RE 20 111000.00 true");
        // The order is priced by its estimate, 20 x 18.5 x 300.00 = 111,000.00. The settlement
        // below is priced by the lot's weight, 5,400 kg / 15 = 360 arrobas x 300.00 = 108,000.00,
        // so the two totals are meant to differ.
        EXPECT_EQ(ordem.lotes().size(), 1);
        // Funrural is 108,000.00 x 0.015 = 1,620.00, which leaves 106,380.00 net. The last column
        // shows that building the note also writes its number back into the settlement, which was
        // created before it.
        EXPECT_EQ(valor(QStringLiteral("select valor_bruto || ' ' || valor_funrural || ' ' || valor_liquido || ' ' || "
                                       "sequencial_nota_entrada from zorva_pec.acerto where id_acerto = %1")
                            .arg(acerto.id())),
                  QStringLiteral("108000.00 1620.00 106380.00 %1").arg(nota.sequencial()));
        // A note names a supplier rather than an entity, so the join through fornecedor is what
        // proves it belongs to this rancher. Its product total is the gross 108,000.00, not the
        // net value.
        EXPECT_EQ(valor(QStringLiteral("select f.id_entidade || ' ' || n.serie || ' ' || n.total_produtos "
                                       "from zorva_mat.nota_entrada n join zorva_mat.fornecedor f "
                                       "on f.codigo_fornecedor = n.codigo_fornecedor "
                                       "where n.sequencial_nota_entrada = %1")
                            .arg(nota.sequencial())),
                  QStringLiteral("%1 1 108000.00").arg(pecuarista.idEntidade()));

        // A row that a window under test adds to the order goes with it too.
        TestDatabase::instance().exec(
            QStringLiteral("insert into zorva_pec.acerto (id_acerto, id_ordem_compra_gado, id_propriedade_rural) "
                           "values (nextval('zorva_pec.sq_acerto'), %1, %2)")
                .arg(ordem.id())
                .arg(ordem.idPropriedadeRural()),
            true);
    }
    // Adds the keys built above to any failure reported below, since the rows themselves can no
    // longer be asked for them.
    SCOPED_TRACE(ids.toStdString());
    // Leftovers are sought by range, by default name or by a missing parent instead of by the
    // exact keys. This works only while the builders number their companies above 9000 and keep
    // these default names, and it also counts rows left by an earlier test.
    const QStringList restos = {
        QStringLiteral("select count(*) from zorva_fis.empresa where codigo_empresa > 9000"),
        QStringLiteral("select count(*) from zorva_pec.parametros where codigo_empresa > 9000"),
        QStringLiteral("select count(*) from zorva_ven.entidade where nome = 'Pecuarista de Teste'"),
        QStringLiteral("select count(*) from zorva_pec.propriedade_rural where descricao = 'Fazenda de Teste'"),
        QStringLiteral("select count(*) from zorva_pec.ordem_compra_gado where codigo_empresa > 9000"),
        QStringLiteral(
            "select count(*) from zorva_pec.lote_abate l where not exists "
            "(select 1 from zorva_pec.ordem_compra_gado o where o.id_ordem_compra_gado = l.id_ordem_compra_gado)"),
        QStringLiteral("select count(*) from zorva_mat.nota_entrada where codigo_empresa > 9000"),
    };
    // Every query expects the same "0", so the query text is added to the message to tell which
    // table kept rows.
    for (const QString &sql : restos)
        EXPECT_EQ(TestDatabase::instance().scalar(sql), "0") << sql.toStdString();
}

TEST(Builders, DefaultsGiveWayToTheTestsOwnValues)
{
    // A data struct starts with the defaults, and only the fields assigned here differ. The
    // assignments must come before the constructor that receives the struct, because that is where
    // the row is built.
    EmpresaDados dadosEmpresa;
    dadosEmpresa.razaoSocial = QStringLiteral("Outra Empresa");
    dadosEmpresa.serie = QStringLiteral("3");
    // This unit changes how the settlement is computed: the price applies to each kilogram instead
    // of each arroba of 15 kg. By the arroba, the lots below would give only 1,333.33 + 600.00 =
    // 1,933.33 instead of 29,000.00.
    dadosEmpresa.unidadeCompra = QStringLiteral("K");
    Empresa empresa(dadosEmpresa);

    PecuaristaDados dadosPecuarista;
    dadosPecuarista.nome = QStringLiteral("Agropecuária Teste S.A.");
    dadosPecuarista.tipoEntidade = QStringLiteral("J");
    dadosPecuarista.cpfCnpj = QStringLiteral("11.222.333/0001-81");
    Pecuarista pecuarista(dadosPecuarista);

    OrdemCompraDados dadosOrdem;
    dadosOrdem.situacao = QStringLiteral("AC");
    // Leaves data_liberacao_fat null, which the query below checks; the default order in the test
    // above has it filled.
    dadosOrdem.liberadaFaturamento = false;
    // The order's head count is the sum of its items, 10 + 5 = 15, and is not given separately.
    dadosOrdem.itens = {ItemOrdemDados{1, 10}, ItemOrdemDados{2, 5}};
    // Weights and prices are passed as decimal text, so no binary rounding gets into the expected
    // totals. The braces fill the members by position, so reordering the struct's members would
    // change what these values mean.
    dadosOrdem.lotes = {LoteDados{1, 10, QStringLiteral("1000.000"), QStringLiteral("20.000000")},
                        LoteDados{2, 5, QStringLiteral("500.000"), QStringLiteral("18.000000")}};
    OrdemCompra ordem(empresa, pecuarista, dadosOrdem);

    AcertoDados dadosAcerto;
    // The advance lowers only the net value. Funrural is 29,000.00 x 0.015 = 435.00, leaving
    // 28,565.00, and the advance brings that to 27,565.00 while the gross stays as it was.
    dadosAcerto.valorAdiantamento = QStringLiteral("1000.00");
    Acerto acerto(ordem, dadosAcerto);

    NotaEntradaDados dadosNota;
    // Only the number is set here, so the series 3 read back at the end must have come from the
    // company's data.
    dadosNota.numero = 4521;
    NotaEntrada nota(acerto, dadosNota);

    EXPECT_EQ(ordem.lotes().size(), 2);
    EXPECT_EQ(valor(QStringLiteral("select situacao || ' ' || cabeca || ' ' || (data_liberacao_fat is null) "
                                   "from zorva_pec.ordem_compra_gado where id_ordem_compra_gado = %1")
                        .arg(ordem.id())),
              "AC 15 true");
    // by the kilogram: 1,000 x 20.00 + 500 x 18.00 = 29,000.00; less 435.00 and the advance
    EXPECT_EQ(
        valor(QStringLiteral("select valor_bruto || ' ' || valor_liquido from zorva_pec.acerto where id_acerto = %1")
                  .arg(acerto.id())),
        "29000.00 27565.00");
    EXPECT_EQ(valor(QStringLiteral("select nota_entrada || ' ' || serie from zorva_mat.nota_entrada "
                                   "where sequencial_nota_entrada = %1")
                        .arg(nota.sequencial())),
              "4521 3");
}

// The rows a payment touches, each with its defaults, hanging on the chain above, and all gone
// with their builders; a removal also takes the rows a window added that point at them.
TEST(Builders, PaymentRowsHangOnTheChainAndGoWithTheirBuilders)
{
    QString chaves;
    {
        Empresa empresa;
        Pecuarista pecuarista;
        OrdemCompra ordem(empresa, pecuarista);
        Acerto acerto(ordem);
        NotaEntrada nota(acerto);
        FormaPagamento prazo;
        // Designated initializers leave unnamed fields at their defaults, and the named ones must
        // follow the order in which the struct declares them.
        FormaPagamento vista({.descricao = QStringLiteral("VISTA DE TESTE"), .dias = 0, .tipo = QStringLiteral("VI")});
        // An absent day count and a null type must be stored as SQL nulls. They differ from the 0
        // days of the form above, which is a real value, and the query below shows the nulls as
        // "-".
        FormaPagamento semDias({.descricao = QStringLiteral("SEM DIAS"), .dias = std::nullopt, .tipo = QString()});
        EspecieTitulo especie;
        Empenho empenho;
        // The account takes its number from the empenho's code, which is why the check below can
        // join conta to codigo_empenho.
        ContaContabil conta(empenho, {.empresa = empresa.codigo()});
        Ocorrencia desconto;
        OcorrenciaAcerto ocorrencia(acerto, desconto, {.valor = QStringLiteral("25.50")});
        FormaPagamentoOrdemDados dadosParcela;
        // The column keeps four decimals, so this 40 reads back as 40.0000.
        dadosParcela.porcentagem = QStringLiteral("40");
        dadosParcela.data = QDate(2026, 3, 2);
        dadosParcela.formaPagamento = QStringLiteral("PR");
        // The parcel refers to the form of payment twice, by the code of the builder passed here
        // and by the type text in its data; the table has a column for each.
        FormaPagamentoOrdem parcela(ordem, prazo, dadosParcela);
        TituloPagarDados dadosTitulo;
        dadosTitulo.fornecedor = pecuarista.codigoFornecedor();
        dadosTitulo.notaEntrada = nota.sequencial();
        // The title must exist before the settlement line and the due date below, because both
        // store its number. It takes the supplier's code, not the entity's id.
        TituloPagar titulo(empresa, dadosTitulo);
        FormaPagamentoAcertoDados dadosLinha;
        dadosLinha.notaEntrada = nota.sequencial();
        dadosLinha.codigoFormaPagamento = prazo.codigo();
        dadosLinha.especieTitulo = especie.sequencial();
        dadosLinha.empenho = empenho.codigo();
        dadosLinha.data = QDate(2026, 3, 2);
        dadosLinha.tituloPagar = titulo.sequencial();
        FormaPagamentoAcerto linha(acerto, dadosLinha);
        // This builder receives plain numbers instead of other builders, so the compiler does not
        // enforce the dependency. It has to be declared after the note and the title so that its
        // row is removed before theirs.
        VencimentoNota vencimento(nota.sequencial(),
                                  {.vencimento = QDate(2026, 3, 2), .tituloPagar = titulo.sequencial()});
        // Nothing reads this title's values; only its removal is checked, by the count near the
        // end.
        TituloReceber receber(empresa);
        CarcacaPesagemDados dadosCarcaca;
        dadosCarcaca.carcaca1 = 7;
        dadosCarcaca.carcaca2 = 8;
        dadosCarcaca.peso1 = QStringLiteral("135.500");
        dadosCarcaca.peso2 = QStringLiteral("136.000");
        // Taking the first lot needs a non-empty list, which the default order provides with its
        // single lot.
        CarcacaPesagem carcaca(ordem.lotes().first(), dadosCarcaca);
        chaves = QStringLiteral("forma=%1 empenho=%2 ocorrencia=%3 titulo=%4 receber=%5 carcaca=%6")
                     .arg(prazo.codigo())
                     .arg(empenho.codigo())
                     .arg(desconto.codigo())
                     .arg(titulo.sequencial())
                     .arg(receber.sequencial())
                     .arg(carcaca.id());

        // Sorting by code gives the order of construction only if each new form gets a higher code
        // than the last. Without coalesce, the row with nulls would become a null text, and
        // string_agg would skip it silently.
        EXPECT_EQ(valor(QStringLiteral("select string_agg(descricao || ' ' || coalesce(dias::text, '-') || ' ' || "
                                       "coalesce(tipo, '-'), ', ' order by codigo_forma_pagamento) "
                                       "from zorva_mat.forma_pagamento where codigo_forma_pagamento in (%1, %2, %3)")
                            .arg(prazo.codigo())
                            .arg(vista.codigo())
                            .arg(semDias.codigo())),
                  "FORMA DE TESTE 30 PR, VISTA DE TESTE 0 VI, SEM DIAS - -");
        // Only the company was chosen by the test; the other three values are the builders'
        // defaults.
        EXPECT_EQ(valor(QStringLiteral("select e.ativo || ' ' || e.tipo_empenho_financeiro || ' ' || c.codigo_empresa "
                                       "|| ' ' || c.possui_centro_custo from zorva_ger.empenho e "
                                       "join zorva_fis.conta_contabil c on c.conta = e.codigo_empenho "
                                       "where e.codigo_empenho = %1")
                            .arg(empenho.codigo())),
                  QStringLiteral("1 1 %1 0").arg(empresa.codigo()));
        EXPECT_EQ(
            valor(QStringLiteral("select o.tipo || ' ' || a.valor || ' ' || a.origem from zorva_pec.ocorrencia o "
                                 "join zorva_pec.ocorrencia_acerto a on a.codigo_ocorrencia = o.codigo_ocorrencia "
                                 "where a.id_ocorrencia_acerto = %1")
                      .arg(ocorrencia.id())),
            "D 25.50 M");
        // The trailing 1 is the default kind of title, since the parcel was never given the one
        // built above, whose number lies above 8,000,000.
        EXPECT_EQ(valor(QStringLiteral("select porcentagem || ' ' || data::date || ' ' || forma_pagamento || ' ' || "
                                       "sequencial_especie_titulo from zorva_pec.forma_pagamento_ordem_compra "
                                       "where id_forma_pagamento_ordem_compra = %1")
                            .arg(parcela.id())),
                  "40.0000 2026-03-02 PR 1");
        // The inner joins walk from the settlement line to its title and on to the note's due
        // date, so one broken link returns no row at all. Neither amount was set, so the defaults
        // of line and title must agree on 100.00.
        EXPECT_EQ(
            valor(QStringLiteral(
                      "select f.situacao_pagamento || ' ' || f.valor || ' ' || t.valor || ' ' || "
                      "t.codigo_empresa || ' ' || (t.data_baixa is null) || ' ' || v.parcela "
                      "from zorva_pec.acerto_forma_pagamento f "
                      "join zorva_fin.titulo_pagar t on t.sequencial_titulo_pagar = f.sequencial_titulo_pagar "
                      "join zorva_mat.vencimentos_nota v on v.sequencial_titulo_pagar = t.sequencial_titulo_pagar "
                      "where f.id_acerto_forma_pagamento = %1")
                      .arg(linha.id())),
            QStringLiteral("C 100.00 100.00 %1 true 1").arg(empresa.codigo()));
        EXPECT_EQ(valor(QStringLiteral("select carcaca1 || '/' || carcaca2 || ' ' || peso1 || '/' || peso2 "
                                       "from zorva_pec.carcaca_pesagem where id_carcaca_pesagem = %1")
                            .arg(carcaca.id())),
                  "7/8 135.500/136.000");

        // Rows a window adds that point at the registry rows.
        TestDatabase::instance().exec(
            QStringLiteral("insert into zorva_pec.forma_pagamento_ordem_compra "
                           "(id_forma_pagamento_ordem_compra, id_ordem_compra_gado, "
                           "codigo_forma_pagamento) values (nextval('zorva_pec.sq_forma_pagamento_compra'), %1, %2);"
                           "insert into zorva_pec.ocorrencia_acerto (id_ocorrencia_acerto, id_acerto, "
                           "codigo_ocorrencia) values (nextval('zorva_pec.sq_ocorrencia_acerto'), %3, %4)")
                .arg(ordem.id())
                .arg(vista.codigo())
                .arg(acerto.id())
                .arg(desconto.codigo()));
    }
    // The rows added by hand point at the form and the occurrence, whose builders are destroyed
    // before those of the settlement and the order. Their removal must therefore delete the
    // pointing rows itself and cannot lean on the chain's cleanup.
    SCOPED_TRACE(chaves.toStdString());
    // Registry rows have no company to search by, so they are recognised by the high code ranges
    // the builders use. Rows hanging on a settlement, note or lot are recognised by their parent
    // being gone.
    const QStringList restos = {
        QStringLiteral("select count(*) from zorva_mat.forma_pagamento where codigo_forma_pagamento > 8000000"),
        QStringLiteral("select count(*) from zorva_fin.especie_titulo where sequencial_especie_titulo > 8000000"),
        QStringLiteral("select count(*) from zorva_ger.empenho where codigo_empenho > 80000000"),
        QStringLiteral("select count(*) from zorva_fis.conta_contabil where conta > 80000000"),
        QStringLiteral("select count(*) from zorva_pec.ocorrencia where codigo_ocorrencia > 95000"),
        QStringLiteral("select count(*) from zorva_pec.ocorrencia_acerto o where not exists "
                       "(select 1 from zorva_pec.acerto a where a.id_acerto = o.id_acerto)"),
        QStringLiteral("select count(*) from zorva_pec.acerto_forma_pagamento f where not exists "
                       "(select 1 from zorva_pec.acerto a where a.id_acerto = f.id_acerto)"),
        QStringLiteral("select count(*) from zorva_fin.titulo_pagar where codigo_empresa > 9000"),
        QStringLiteral("select count(*) from zorva_fin.titulo_receber where codigo_empresa > 9000"),
        QStringLiteral(
            "select count(*) from zorva_mat.vencimentos_nota v where not exists "
            "(select 1 from zorva_mat.nota_entrada n where n.sequencial_nota_entrada = v.sequencial_nota_entrada)"),
        QStringLiteral("select count(*) from zorva_pec.carcaca_pesagem c where not exists "
                       "(select 1 from zorva_pec.lote_abate l where l.id_lote_abate = c.id_lote_abate)"),
    };
    for (const QString &sql : restos)
        EXPECT_EQ(TestDatabase::instance().scalar(sql), "0") << sql.toStdString();
}

// Test programs running at once write the same login role of the cluster together; each writing
// takes its turn, so none fails and the role ends as asked.
TEST(Builders, LoginRolesWrittenByManyProgramsAtOnceAllSucceed)
{
    // Roles belong to the whole cluster and not to one database, so the process id keeps
    // simultaneous test programs off each other's role. The name goes unquoted into DROP ROLE and
    // must stay in lower case.
    const QString papel = QStringLiteral("papel_concorrente_%1").arg(getpid());
    // Set up before any thread starts, so the role is dropped on every normal or exceptional way
    // out of the test. IF EXISTS covers the case where no thread managed to create it.
    auto remove =
        qScopeGuard([&] { TestDatabase::instance().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel)); });
    constexpr int kVezes = 8;
    // Each thread counts down and waits, and the eighth arrival releases them all, so the calls
    // really overlap. The count must equal the number of threads, or those waiting would never be
    // released.
    std::latch largada(kVezes);
    // One slot per thread, sized in advance: each thread writes only its own element and the
    // vector never reallocates, so no lock is needed.
    std::vector<std::string> falhas(kVezes);
    std::vector<std::thread> vezes;
    for (int i = 0; i < kVezes; ++i)
        vezes.emplace_back([&, i] {
            largada.arrive_and_wait();
            // An exception that leaves a thread's function ends the whole program, so its text is
            // kept for the main thread to report.
            try {
                // Each thread passes a different second value, so the eight writings compete with
                // each other instead of repeating the same one.
                criaPapelLogin(papel, QStringLiteral("Campo.Aberto%1").arg(i));
            } catch (const std::exception &e) {
                falhas[size_t(i)] = e.what();
            }
        });
    // Joining comes before the slots are read: it makes the threads' writes visible here, and
    // destroying a vector of unjoined threads would terminate the program.
    for (std::thread &t : vezes)
        t.join();
    for (const std::string &f : falhas)
        EXPECT_EQ(f, std::string());
    // The count is 1 only if the role exists, may log in and belongs to zorva_usuarios; if one of
    // these is missing it is 0.
    EXPECT_EQ(TestDatabase::instance().scalar(
                  QStringLiteral("select count(*) from pg_auth_members m join pg_roles r on r.oid = m.member "
                                 "join pg_roles g on g.oid = m.roleid where r.rolname = '%1' and r.rolcanlogin "
                                 "and g.rolname = 'zorva_usuarios'")
                      .arg(papel)),
              "1");
}

} // namespace
