// The entry-invoice list: its modes and colours, the numbering of a new invoice (also with two
// clerks at once), the checks before an invoice is saved, cancellation and printing.
#include "EntryInvoiceFixture.h"
#include "QStringPrinter.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "textprint/TextPrinter.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace entry_invoices;
using namespace testing_support;
namespace ui = platform::ui;

namespace {

class EntryInvoiceList : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

QString empresaDe(const Cenario &c)
{
    return QString::number(c.empresa.codigo());
}

} // namespace

TEST_F(EntryInvoiceList, EachModeListsItsInvoicesInItsColour)
{
    Cenario c;
    NotaEntradaAvulsaDados digitada = c.nota(10), faturada = c.nota(11), cancelada = c.nota(12), denegada = c.nota(13);
    faturada.especieGado = denegada.especieGado = true;
    cancelada.situacao = QStringLiteral("C");
    denegada.situacao = QStringLiteral("R");
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, digitada), n2(c.empresa, c.fornecedor, faturada),
        n3(c.empresa, c.fornecedor, cancelada), n4(c.empresa, c.fornecedor, denegada);
    Lista l(c);
    const struct {
        QRadioButton *modo;
        qint64 numero;
        int cor;
        bool novo, cancela;
    } casos[] = {{l.w.RadioButton1, 10, 32768, true, true},
                 {l.w.RadioButton2, 11, 16711680, false, true},
                 {l.w.RadioButton3, 12, 255, true, false},
                 {l.w.RbDenegadas, 13, 10853917, true, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        l.modo(c.modo);
        EXPECT_EQ(l.numeros(), QList<qint64>{c.numero});
        EXPECT_EQ(l.w.CorDaLinha(0), platform::controls::colorFromRef(c.cor));
        EXPECT_EQ(l.w.B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(l.w.SpeedButton2->isEnabled(), c.cancela);
        EXPECT_EQ(l.w.B_Exclui->isEnabled(), c.cancela);
    }
    // the amounts are shown with thousands and two decimals
    EXPECT_EQ(l.f("VALOR_TOTAL").displayFormat(), QStringLiteral("###,###,##0.00"));
}

TEST_F(EntryInvoiceList, ANewInvoiceStartsWithItsDefaultsAndAProposedNumber)
{
    Cenario c;
    NotaEntradaAvulsa antes(c.empresa, c.fornecedor, c.nota(1999999));
    Lista l(c);
    l.q.insert();
    EXPECT_EQ(l.f("NOTA_ENTRADA").asLargeInt(), 2000001);
    EXPECT_EQ(l.f("ESPECIE").asString(), QStringLiteral("NFe"));
    EXPECT_EQ(l.f("SERIE").asString(), QStringLiteral("1"));
    EXPECT_EQ(l.f("CODIGO_EMPRESA").asInteger(), c.empresa.codigo());
    EXPECT_EQ(l.f("ORIGEM").asString(), QStringLiteral("F"));
    EXPECT_EQ(l.f("TIPO_FRETE").asString(), QStringLiteral("F"));
    EXPECT_EQ(l.f("SEQUENCIAL_CATEGORIA_ENTRADA").asInteger(), 6);
    EXPECT_EQ(l.f("OBSERVACOES").asString(), QStringLiteral("Corpo"));
    EXPECT_EQ(l.f("OBSERVACOES_ADICIONAIS").asString(), QStringLiteral("Adicional"));
    EXPECT_EQ(l.f("IMPRESSAO_BASE_ICMS").asInteger(), 0);
    EXPECT_EQ(l.f("VALOR_TOTAL").asCurrency(), platform::Currency());
    EXPECT_FALSE(l.f("SENHA").isNull());
    l.q.cancel();
}

TEST_F(EntryInvoiceList, TwoClerksSavingNewInvoicesAtOnceGetDistinctNumbers)
{
    Cenario c;
    NotaEntradaAvulsa antes(c.empresa, c.fornecedor, c.nota(40));
    Lista l(c);
    l.q.insert();
    l.f("CODIGO_FORNECEDOR").setValue(c.fornecedor.codigoFornecedor());
    l.f("SEQUENCIAL_CATEGORIA_ENTRADA").setValue(1);
    ASSERT_EQ(l.f("NOTA_ENTRADA").asLargeInt(), 41);

    // Meanwhile another clerk, on a connection of his own, saves a new invoice of the same
    // company, species and series through the numbering of the series.
    PGconn *outro = TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([&] { PQfinish(outro); });
    auto roda = [&](const QString &s) {
        PGresult *r = PQexec(outro, s.toUtf8().constData());
        const QString v = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        EXPECT_TRUE(ok) << PQerrorMessage(outro);
        return v;
    };
    roda(QStringLiteral("begin"));
    const QString numeroOutro = roda(
        QStringLiteral("select zorva.proximo_numero('NOTA_ENTRADA', 40, 1, '%1', 'NFE', '1')").arg(c.empresa.codigo()));
    EXPECT_EQ(numeroOutro, QStringLiteral("41"));
    roda(QStringLiteral(
             "insert into zorva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, "
             "nota_entrada, especie, serie, origem, situacao, sequencial_categoria_entrada, codigo_indice) "
             "values (nextval('zorva_mat.sq_nota_entrada'), %1, %2, %3, 'NFe', '1', 'F', 'F', 1, 1)")
             .arg(c.empresa.codigo())
             .arg(c.fornecedor.codigoFornecedor())
             .arg(numeroOutro));
    roda(QStringLiteral("commit"));

    // The proposal 41 was taken: the save takes the next number of the series.
    ASSERT_TRUE(l.grava());
    EXPECT_EQ(sql(QStringLiteral("select string_agg(nota_entrada::text, ',' order by nota_entrada) from "
                                 "zorva_mat.nota_entrada where codigo_empresa = %1")
                      .arg(c.empresa.codigo())),
              QStringLiteral("40,41,42"));

    // A number the clerk typed stays as typed.
    l.q.insert();
    l.f("CODIGO_FORNECEDOR").setValue(c.fornecedor.codigoFornecedor());
    l.f("SEQUENCIAL_CATEGORIA_ENTRADA").setValue(1);
    l.f("NOTA_ENTRADA").setValue(77);
    ASSERT_TRUE(l.grava());
    EXPECT_EQ(sql(QStringLiteral(
                      "select count(*) from zorva_mat.nota_entrada where codigo_empresa = %1 and nota_entrada = 77")
                      .arg(c.empresa.codigo())),
              QStringLiteral("1"));
}

TEST_F(EntryInvoiceList, TheChecksBeforeASaveRefuseWithTheirMessages)
{
    Cenario c;
    NotaEntradaAvulsa existente(c.empresa, c.fornecedor, c.nota(30));
    exec(QStringLiteral("insert into zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ativa) "
                        "values (%1, 'Inativa', 0)")
             .arg(90000 + c.empresa.codigo()));
    Pecuarista inativo;
    exec(QStringLiteral("update zorva_ven.entidade set ativa = 0 where id_entidade = %1").arg(inativo.idEntidade()));
    const qint64 transportadora = 90000 + c.empresa.codigo();
    exec(QStringLiteral("insert into zorva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade) "
                        "values (%1, 'Transportes Parados', %2)")
             .arg(transportadora)
             .arg(inativo.idEntidade()));
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_ven.transportadora where sequencial_transportadora = %1;"
                            "delete from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = %2")
                 .arg(transportadora)
                 .arg(90000 + c.empresa.codigo()));
    });

    const struct {
        const char *nome;
        const char *calculo;
        std::function<void(Lista &)> muda;
        QString mensagem; // empty: saved
    } casos[] = {
        {"same number under METODO_C", "'METODO_C'", [](Lista &l) { l.f("NOTA_ENTRADA").setValue(30); },
         QStringLiteral("Nota de Entrada já Cadastrada!!")},
        {"same number under another method", "'METODO_A'", [](Lista &l) { l.f("NOTA_ENTRADA").setValue(30); }, {}},
        {"inactive category", "'METODO_A'",
         [&](Lista &l) { l.f("SEQUENCIAL_CATEGORIA_ENTRADA").setValue(90000 + c.empresa.codigo()); },
         QStringLiteral("Categoria de Entrada informada não está ativa! ")},
        {"inactive supplier", "'METODO_A'", [&](Lista &l) { l.f("ID_ENTIDADE").setValue(inativo.idEntidade()); },
         QStringLiteral(
             "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
        {"inactive carrier", "'METODO_A'", [&](Lista &l) { l.f("SEQUENCIAL_TRANSPORTADORA").setValue(transportadora); },
         QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
                        "Entidades! ")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Configuracao calculo("calculo_faturamento", QString::fromLatin1(caso.calculo));
        Lista l(c);
        l.q.insert();
        l.f("CODIGO_FORNECEDOR").setValue(c.fornecedor.codigoFornecedor());
        caso.muda(l);
        const bool gravou = l.grava();
        EXPECT_EQ(gravou, caso.mensagem.isEmpty());
        EXPECT_EQ(l.ui.lastMessage(), caso.mensagem);
        if (!gravou) {
            // refused: nothing reached the database and the record is still being inserted
            EXPECT_EQ(l.q.state(), platform::db::DatasetState::Insert);
            l.q.cancel();
        }
    }
    exec(
        QStringLiteral("delete from zorva_mat.nota_entrada where codigo_empresa = %1 and sequencial_nota_entrada <> %2")
            .arg(c.empresa.codigo())
            .arg(existente.sequencial()));
}

TEST_F(EntryInvoiceList, ASaveTakesTheStateOfThePropertyAndTheSituationOfABilledCategory)
{
    PecuaristaDados p;
    p.cep = QStringLiteral("79108-600");
    Cenario c({}, p);
    Configuracao calculo("calculo_faturamento", QStringLiteral("'METODO_F'"));
    Lista l(c);
    for (QRadioButton *modo : {l.w.RadioButton1, l.w.RadioButton2}) {
        l.modo(modo);
        l.q.insert();
        l.f("CODIGO_FORNECEDOR").setValue(c.fornecedor.codigoFornecedor());
        l.f("ID_PROPRIEDADE_RURAL").setValue(c.fornecedor.idPropriedadeRural());
        l.f("SITUACAO").setValue(QStringLiteral("A"));
        const QString seq = l.f("SEQUENCIAL_NOTA_ENTRADA").asString();
        ASSERT_TRUE(l.grava());
        EXPECT_EQ(
            sql(QStringLiteral("select uf || situacao from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                    .arg(seq)),
            modo == l.w.RadioButton2 ? QStringLiteral("MSF") : QStringLiteral("MSA"));
    }
}

TEST_F(EntryInvoiceList, UnderTheUnifiedChartTheCostObjectMustBelongToTheAccount)
{
    Cenario c;
    const int e = c.empresa.codigo();
    const qint64 empenho = 7700000 + e, outro = 7710000 + e, conta = 770000 + e, semCentro = 771000 + e;
    exec(QStringLiteral(
             "insert into zorva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) values "
             "(%1, 'Compras', 1, 1), (%2, 'Outra empresa', 1, 1), (%2 + 1, 'Sem centro', 1, 1);"
             "insert into zorva_fis.conta_contabil (codigo_conta_contabil, conta, descricao, "
             "possui_centro_custo, codigo_empresa) values (%3, %1, 'Compras', 1, %5), "
             "(%4, %2 + 1, 'Sem centro', 0, %5);"
             "insert into zorva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) values "
             "(%3, 'Abate', 1), (%3 + 1, 'Desossa', 1), (%3 + 2, 'Fora da conta', 1);"
             "insert into zorva_fis.conta_contabil_objeto_custo values (%3, %3), (%3, %3 + 1)")
             .arg(empenho)
             .arg(outro)
             .arg(conta)
             .arg(semCentro)
             .arg(e));
    auto limpa = qScopeGuard([&] {
        exec(QStringLiteral("delete from zorva_fis.conta_contabil_objeto_custo where codigo_conta_contabil = %3;"
                            "delete from zorva_ger.objeto_custo where codigo_objeto_custo between %3 and %3 + 2;"
                            "delete from zorva_fis.conta_contabil where codigo_conta_contabil in (%3, %4);"
                            "delete from zorva_ger.empenho where codigo_empenho in (%1, %2, %2 + 1)")
                 .arg(empenho)
                 .arg(outro)
                 .arg(conta)
                 .arg(semCentro));
    });
    Configuracao plano("plano_contas_unificado", QStringLiteral("1"));
    const struct {
        const char *nome;
        qint64 empenho, objeto;
        QString mensagem;
        QString objetoGravado;
    } casos[] = {
        {"object of the account", empenho, conta + 1, {}, QString::number(conta + 1)},
        {"object outside the account",
         empenho,
         conta + 2,
         QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
         {}},
        {"account without cost centre clears the object", outro + 1, conta, {}, QString()},
        {"commitment that is no account of the company",
         outro,
         0,
         QStringLiteral("Conta Contábil inválida, não pertencente á empresa ! É necessário configurá-la no cadastro de "
                        "Plano de Contas! "),
         {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Lista l(c);
        l.w.plano_contas_unificado = 1;
        l.q.insert();
        l.f("CODIGO_FORNECEDOR").setValue(c.fornecedor.codigoFornecedor());
        l.f("SEQUENCIAL_CATEGORIA_ENTRADA").setValue(1);
        l.f("CODIGO_EMPENHO").setValue(caso.empenho);
        if (caso.objeto)
            l.f("CODIGO_OBJETO_CUSTO").setValue(caso.objeto);
        const QString seq = l.f("SEQUENCIAL_NOTA_ENTRADA").asString();
        const bool gravou = l.grava();
        EXPECT_EQ(gravou, caso.mensagem.isEmpty());
        EXPECT_EQ(l.ui.lastMessage(), caso.mensagem);
        if (gravou)
            EXPECT_EQ(sql(QStringLiteral("select codigo_objeto_custo from zorva_mat.nota_entrada where "
                                         "sequencial_nota_entrada = %1")
                              .arg(seq)),
                      caso.objetoGravado);
        else
            l.q.cancel();
    }
}

TEST_F(EntryInvoiceList, InNfeProductionTheSaveLocksBothInvoiceTablesUntilItsCommit)
{
    ParametrosVendasDados d;
    d.utilizaNfe = 1;
    d.ambiente = 1;
    Cenario c(d);
    const QString bloqueios = QStringLiteral(
        "select count(*) from pg_locks l join pg_class t on t.oid = l.relation where t.relname in ('nota_entrada', "
        "'nota_saida') and t.relnamespace = 'zorva_mat'::regnamespace and l.mode = 'ExclusiveLock' and l.granted");
    for (const bool producao : {true, false}) {
        SCOPED_TRACE(producao);
        Lista l(c, 1, producao ? 1 : 2);
        l.q.insert();
        l.f("CODIGO_FORNECEDOR").setValue(c.fornecedor.codigoFornecedor());
        l.f("SEQUENCIAL_CATEGORIA_ENTRADA").setValue(1);
        QString duranteOSave;
        ASSERT_TRUE(l.grava([&](bool) { duranteOSave = sql(bloqueios); }));
        EXPECT_EQ(duranteOSave, producao ? QStringLiteral("2") : QStringLiteral("0"));
        EXPECT_EQ(sql(bloqueios), QStringLiteral("0"));
    }
}

TEST_F(EntryInvoiceList, CancellingABilledCurrentRowCancelsOnlyItThroughTheDatabase)
{
    Cenario c;
    NotaEntradaAvulsaDados a = c.nota(50), b = c.nota(51);
    a.especieGado = b.especieGado = true;
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, a), n2(c.empresa, c.fornecedor, b);
    Lista l(c);
    l.modo(l.w.RadioButton2);
    l.seleciona(50, {50, 51});
    l.ui.answer(ui::mrYes); // a new invoice for reprinting
    l.clica(l.w.SpeedButton2);
    EXPECT_EQ(l.ui.messages.size(), 1); // the question only
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Gerar uma nova nota para reimpressão?"));
    const QString empresa = empresaDe(c);
    EXPECT_EQ(sql(QStringLiteral("select string_agg(nota_entrada || situacao, ',' order by nota_entrada) from "
                                 "zorva_mat.nota_entrada where codigo_empresa = %1")
                      .arg(empresa)),
              QStringLiteral("50C,51F,52F"));
    // the species items went to the new invoice
    EXPECT_EQ(sql(QStringLiteral("select string_agg(n.nota_entrada::text, ',' order by n.nota_entrada) from "
                                 "zorva_pec.item_especie_nota i join zorva_mat.nota_entrada n on "
                                 "n.sequencial_nota_entrada = i.sequencial_nota_entrada where n.codigo_empresa = %1")
                      .arg(empresa)),
              QStringLiteral("51,52"));
}

TEST_F(EntryInvoiceList, CancellingTypedInvoicesCancelsEverySelectedRowAndDeletesTheirTitles)
{
    Cenario c;
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, c.nota(60)), n2(c.empresa, c.fornecedor, c.nota(61)),
        n3(c.empresa, c.fornecedor, c.nota(62));
    const TituloPagar t1(c.empresa, {.notaEntrada = n1.sequencial()}), t2(c.empresa, {.notaEntrada = n2.sequencial()}),
        t3(c.empresa, {.notaEntrada = n3.sequencial()});
    Lista l(c);

    // no row selected
    l.seleciona(60, {});
    l.clica(l.w.SpeedButton2);
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("É necessário selecionar a(s) nota(s) que deseja cancelar!"));

    l.seleciona(60, {60, 61});
    l.ui.answer(ui::mrYes);
    l.clica(l.w.SpeedButton2);
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Nota(s) cancelada(s) com sucesso!"));
    const QString empresa = empresaDe(c);
    EXPECT_EQ(sql(QStringLiteral("select string_agg(nota_entrada || situacao, ',' order by nota_entrada) from "
                                 "zorva_mat.nota_entrada where codigo_empresa = %1")
                      .arg(empresa)),
              QStringLiteral("60C,61C,62F"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where codigo_empresa = %1").arg(empresa)),
              QStringLiteral("1"));
    EXPECT_EQ(l.numeros(), QList<qint64>{62}); // searched again
}

TEST_F(EntryInvoiceList, InvoicesOfTheOutsideEmitterAreCancelledThere)
{
    Cenario c;
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, c.nota(70));
    exec(QStringLiteral(
             "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente) values (%1, %1, 0)")
             .arg(n1.sequencial()));
    Lista l(c, 1, 1, 1);
    l.seleciona(70, {70});
    l.clica(l.w.SpeedButton2);
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Zorva."));
    EXPECT_EQ(sql(QStringLiteral("select situacao from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                      .arg(n1.sequencial())),
              QStringLiteral("F"));
}

namespace {

QList<platform::Id> &impressas()
{
    static QList<platform::Id> lista;
    return lista;
}

void rotinaDeTeste(TF_NotaEntrada **form, platform::Id sequencial)
{
    // The routine reads the list's print context through the form.
    ASSERT_TRUE(form && *form);
    EXPECT_FALSE((*form)->Q_Icm->isEmpty());
    impressas() << sequencial;
}

} // namespace

TEST_F(EntryInvoiceList, PrintingEmitsTheNfeOrRunsThePrintRoutineByTheCompanysSettings)
{
    Cenario c;
    NotaEntradaAvulsaDados pj = c.nota(81);
    pj.acertoPessoaJuridica = 1;
    NotaEntradaAvulsa comum(c.empresa, c.fornecedor, c.nota(80)), juridica(c.empresa, c.fornecedor, pj);
    RegistraRotinaImpressaoNota(QStringLiteral("IMPRIME_TESTE"), rotinaDeTeste);
    auto remove = qScopeGuard([] { RemoveRotinaImpressaoNota(QStringLiteral("IMPRIME_TESTE")); });
    Configuracao rotina("imprime_nota_servico_gado", QStringLiteral("' imprime_teste '"));
    const QString nfe = QStringLiteral("Função ainda não disponível.");
    const struct {
        const char *nome;
        int utilizaNfe, ambiente;
        qint64 numero;
        bool emiteNfe, rodaRotina;
    } casos[] = {{"production", 1, 1, 80, true, false},
                 {"production, legal person", 1, 1, 81, false, true},
                 {"homologation", 1, 2, 80, true, true},
                 {"no NF-e", 0, 2, 80, false, true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        impressas().clear();
        Lista l(c, caso.utilizaNfe, caso.ambiente);
        l.seleciona(caso.numero, {caso.numero});
        l.clica(l.w.B_Print);
        EXPECT_EQ(l.ui.messages.size() == 1 && l.ui.lastMessage() == nfe, caso.emiteNfe);
        EXPECT_EQ(impressas().size(), caso.rodaRotina ? 1 : 0);
        EXPECT_EQ(l.w.numero_nota, double(caso.numero));
        EXPECT_EQ(l.w.RDprint->property("Tag").toInt(), 0);
    }
}

TEST_F(EntryInvoiceList, AMissingPrintRoutineIsReportedForEveryInvoiceAndMissingTaxesEndThePrint)
{
    Cenario c;
    NotaEntradaAvulsaDados semTributos = c.nota(92);
    semTributos.comTributacao = false;
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, c.nota(90)), n2(c.empresa, c.fornecedor, c.nota(91)),
        n3(c.empresa, c.fornecedor, semTributos);
    Configuracao rotina("imprime_nota_servico_gado", QStringLiteral("'ROTINA_QUE_NAO_EXISTE'"));
    Lista l(c);
    l.seleciona(90, {90, 91});
    l.clica(l.w.B_Print);
    ASSERT_EQ(l.ui.messages.size(), 2);
    for (const auto &m : l.ui.messages)
        EXPECT_EQ(m.text, QStringLiteral("Não foi possível executar a impressão da(s) nota(s)!"));

    l.ui.clear();
    l.seleciona(92, {92, 90});
    l.clica(l.w.B_Print);
    ASSERT_EQ(l.ui.messages.size(), 1);
    EXPECT_EQ(l.ui.lastMessage(),
              QStringLiteral("Não foi incluído a Tributação de ICMS/IPI para a nota 92. Verifique!"));

    l.ui.clear();
    l.seleciona(90, {});
    l.clica(l.w.B_Print);
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("ATENÇÃO: É necessário selecionar a(s) nota(s) !"));
}

TEST_F(EntryInvoiceList, TheFunruralIsShownByTheCompanyOrElseByTheRancher)
{
    Cenario c;
    NotaEntradaAvulsa n(c.empresa, c.fornecedor, c.nota(5));
    exec(QStringLiteral("update zorva_ven.entidade set codigo_entidade = %1 where id_entidade = %2")
             .arg(c.fornecedor.codigoFornecedor())
             .arg(c.fornecedor.idEntidade()));
    Lista l(c);
    const struct {
        int parametro, pecuarista;
        qint64 fornecedor;
        int esperado;
    } casos[] = {{1, 0, c.fornecedor.codigoFornecedor(), 1},
                 {0, 2, c.fornecedor.codigoFornecedor(), 2},
                 {0, 0, c.fornecedor.codigoFornecedor(), 0},
                 {2, 0, -1, 2}};
    for (const auto &caso : casos) {
        exec(QStringLiteral(
                 "update zorva_pec.parametros set destaca_funrural_nota = %1 where codigo_empresa = %2;"
                 "update zorva_pec.pecuarista set destaca_funrural = %3 where id_entidade = %4;"
                 "update zorva_mat.nota_entrada set codigo_fornecedor = %5 where sequencial_nota_entrada = %6")
                 .arg(caso.parametro)
                 .arg(c.empresa.codigo())
                 .arg(caso.pecuarista)
                 .arg(c.fornecedor.idEntidade())
                 .arg(caso.fornecedor)
                 .arg(n.sequencial()));
        l.w.AbreParametros();
        l.w.Q_Impressao_Nota->close();
        l.w.Q_Impressao_Nota->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(n.sequencial());
        l.w.Q_Impressao_Nota->open();
        EXPECT_EQ(l.w.VerificaDestacaFunrural(), caso.esperado) << caso.parametro << " " << caso.pecuarista;
    }
    exec(QStringLiteral("update zorva_mat.nota_entrada set codigo_fornecedor = %1 where sequencial_nota_entrada = %2")
             .arg(c.fornecedor.codigoFornecedor())
             .arg(n.sequencial()));
}
