// The returned-animal lines of a settlement through their service: the checks before a line is
// inserted and stored (a table of cases), the value a value line proposes, the effects of
// storing and deleting (gross and net of a company that sums its returns, the return invoices
// generated, made again and removed with the last line), one failing statement that leaves
// nothing of the action, and two clerks storing lines at once.
#include "Fixtures.h"
#include "LinhasDevolucao.h"
#include "QStringPrinter.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <libpq-fe.h>
#include <thread>

using namespace settlement_test;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;
namespace ld = linhas_devolucao;

namespace {

class ReturnLinesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        sql(QStringLiteral(
                "update zorva_pec.parametros set categoria_devolucao_entrada = 6, categoria_devolucao_saida = 1, "
                "  natureza_dev_dentro_estado = 1202, natureza_dev_fora_estado = 2202, "
                "  unidade_medida_nota_entrada = 'CB', soma_devolucao_nota_entrada = 1 where codigo_empresa = %1;"
                "insert into zorva_ven.parametros (codigo_empresa) values (%1) on conflict do nothing;"
                "update zorva_ven.parametros set especie_dev_materia_prima = 'NFe', serie_dev_materia_prima = '7', "
                "  controla_numeracao_nota = 1, utiliza_nfe = 0 where codigo_empresa = %1;"
                "insert into zorva_fin.cliente (codigo_cliente, razao_social, id_entidade) "
                "  select coalesce(max(codigo_cliente), 0) + 1, 'Cliente teste', %2 from zorva_fin.cliente;"
                "update zorva_pec.acerto set valor_bruto = 10000, valor_liquido = 9800, devolucao_financeira = 'AB' "
                "  where id_acerto = %3")
                .arg(n(empresa.codigo()), n(pecuarista.idEntidade()), n(acerto.id())));
        notaProdutor(ordem, pecuarista, pecuarista.idPropriedadeRural());
    }

    void TearDown() override
    {
        sql(QStringLiteral("delete from zorva_fin.cliente where id_entidade = %1").arg(n(pecuarista.idEntidade())));
    }

    ld::Contexto contexto() const
    {
        ld::Contexto c;
        c.codigoEmpresa = empresa.codigo();
        c.idOrdemCompra = ordem.id();
        c.notas.dataEmissao = QDate(2026, 5, 10);
        c.notas.dataEntrada = QDate(2026, 5, 9);
        c.postagem.idAcerto = acerto.id();
        return c;
    }

    ld::Linha linha(const char *tipo, const char *quantidade, const char *unitario, qint64 especie = 1,
                    const char *total = "0") const
    {
        ld::Linha l;
        l.id = scalar(QStringLiteral("select nextval('zorva_pec.sq_acerto_devolucao')")).toLongLong();
        l.idAcerto = acerto.id();
        l.tipo = QString::fromLatin1(tipo);
        l.especie = especie;
        l.quantidade = platform::Decimal::fromText(QString::fromLatin1(quantidade));
        l.valorUnitario = platform::Decimal::fromText(QString::fromLatin1(unitario));
        l.valorTotal = platform::Currency::fromText(QString::fromLatin1(total));
        return l;
    }

    // One action as the window runs it: one transaction, committed unless refused.
    std::variant<ld::Resultado, ld::Recusa> grava(const ld::Linha &l, platform::db::Database &base)
    {
        platform::db::Transaction t(base);
        auto r = ld::Grava(base, l, contexto());
        if (std::holds_alternative<ld::Resultado>(r))
            t.commit();
        return r;
    }
    std::variant<ld::Resultado, ld::Recusa> grava(const ld::Linha &l) { return grava(l, db()); }

    std::variant<ld::Resultado, ld::Recusa> exclui(qint64 id)
    {
        platform::db::Transaction t(db());
        auto r = ld::Exclui(db(), id, contexto());
        if (std::holds_alternative<ld::Resultado>(r))
            t.commit();
        return r;
    }

    QString acertoTem(const char *colunas) const
    {
        return scalar(QStringLiteral("select concat_ws('/', %1) from zorva_pec.acerto where id_acerto = %2")
                          .arg(QLatin1String(colunas), n(acerto.id())));
    }

    QString linhas() const
    {
        return scalar(
            QStringLiteral("select count(*) from zorva_pec.acerto_devolucao where id_acerto = %1").arg(n(acerto.id())));
    }

    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
};

QString texto(const std::variant<ld::Resultado, ld::Recusa> &r)
{
    const auto *recusa = std::get_if<ld::Recusa>(&r);
    return recusa ? recusa->texto : QStringLiteral("(gravada)");
}

} // namespace

// Before a line is inserted: each of the four return settings, then the rancher as a customer.
TEST_F(ReturnLinesTest, InsertingNeedsTheReturnSettingsAndTheRancherAsACustomer)
{
    const QString sufixo = QStringLiteral(" não parametrizada! Verifique em parâmetros Compra Gado Aba Faturamento - ");
    const struct {
        const char *coluna;
        QString texto;
    } casos[] = {
        {"categoria_devolucao_entrada", QStringLiteral("Categoria Devolução NF Entrada") + sufixo + "Categoria."},
        {"categoria_devolucao_saida", QStringLiteral("Categoria Devolução NF Saída") + sufixo + "Categoria."},
        {"natureza_dev_dentro_estado",
         QStringLiteral("Natureza Operação Devolução Dentro Estado") + sufixo + "Natureza Operação."},
        {"natureza_dev_fora_estado",
         QStringLiteral("Natureza Operação Devolução Fora Estado") + sufixo + "Natureza Operação."},
    };
    EXPECT_FALSE(ld::VerificaInclusao(db(), empresa.codigo(), ordem.id()).has_value());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.coluna);
        platform::db::Transaction t(db());
        platform::db::executeSql(db(),
                                 QStringLiteral("update zorva_pec.parametros set %1 = null where codigo_empresa = %2")
                                     .arg(QLatin1String(c.coluna), n(empresa.codigo())));
        const auto r = ld::VerificaInclusao(db(), empresa.codigo(), ordem.id());
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->texto, c.texto);
    }
    sql(QStringLiteral("delete from zorva_fin.cliente where id_entidade = %1").arg(n(pecuarista.idEntidade())));
    const auto r = ld::VerificaInclusao(db(), empresa.codigo(), ordem.id());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->texto,
              QStringLiteral("O Pecuarista precisa ser configurado como Cliente, Verifique o Cadastro de Entidades!"));
}

// The storing checks, each refusing a line the settlement cannot take; nothing is stored.
TEST_F(ReturnLinesTest, StoringRefusesWhatTheSettlementCannotTake)
{
    const struct {
        const char *nome;
        QString preparo; // SQL run first (%1 the settlement, %2 the company)
        ld::Linha l;
        QString texto;
        ld::Recusa::Linha efeito;
    } casos[] = {
        {"no financial treatment", "update zorva_pec.acerto set devolucao_financeira = null where id_acerto = %1",
         linha("Unidade", "2", "100"), "Atenção! É obrigatório informar o campo Financeiro. Por favor verifique!",
         ld::Recusa::Linha::Mantem},
        {"a value returned by a natural person", "", linha("Valor", "0", "0", 0, "500"),
         "Atenção! Devolução do Tipo \"Valor\" só é permitida para Acerto de Pessoa Jurídica!",
         ld::Recusa::Linha::Mantem},
        {"nothing left to return",
         "update zorva_pec.acerto set acerto_pessoa_juridica = 1, valor_bruto = 100000 where id_acerto = %1",
         linha("Valor", "0", "0", 0, "500"), "Atenção! Não existe valor para ser devolvido!",
         ld::Recusa::Linha::Descarta},
        {"a blank line", "", linha("Unidade", "0", "0", 0), "", ld::Recusa::Linha::Descarta},
        {"no species", "", linha("Unidade", "2", "100", 0), "Espécie não informada!", ld::Recusa::Linha::Mantem},
        {"a species not received", "", linha("Unidade", "2", "100", 2),
         "Atenção!\rEspécie não lançada no Recebimento de Gado. Verifique!", ld::Recusa::Linha::Cancela},
        {"no heads", "", linha("Unidade", "0", "100"), "A Quantidade tem que ser maior que Zero",
         ld::Recusa::Linha::Mantem},
        {"no unit value", "", linha("Unidade", "2", "0"), "O Valor Unitário tem que ser maior que Zero",
         ld::Recusa::Linha::Mantem},
        {"a printed return invoice",
         "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao) values "
         "(nextval('zorva_mat.sq_nota_saida'), %2, 7711, 'I');"
         "update zorva_pec.acerto set seq_nota_saida_devolucao = currval('zorva_mat.sq_nota_saida') "
         "where id_acerto = %1",
         linha("Unidade", "2", "100"), "A NF de Devolução (7711) já foi impressa, portanto não pode ser alterada.",
         ld::Recusa::Linha::Cancela},
        {"a cancelled return invoice",
         "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, situacao) values (997711, 'C');"
         "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, id_nota_fiscal) "
         "values (nextval('zorva_mat.sq_nota_saida'), %2, 7712, 997711);"
         "update zorva_pec.acerto set seq_nota_saida_devolucao = currval('zorva_mat.sq_nota_saida') "
         "where id_acerto = %1",
         linha("Unidade", "2", "100"), "A NF de Devolução (7712) está cancelada, portanto não pode ser alterada.",
         ld::Recusa::Linha::Cancela},
        {"a denied return invoice",
         "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao) values "
         "(nextval('zorva_mat.sq_nota_saida'), %2, 7713, 'R');"
         "update zorva_pec.acerto set seq_nota_saida_devolucao = currval('zorva_mat.sq_nota_saida') "
         "where id_acerto = %1",
         linha("Unidade", "2", "100"), "A NF de Devolução (7713) está denegada, portanto não pode ser alterada.",
         ld::Recusa::Linha::Cancela},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        platform::db::Transaction t(db()); // each case's preparation rolled back
        if (!c.preparo.isEmpty())
            for (const QString &s : QString(c.preparo)
                                        .replace(QLatin1String("%1"), n(acerto.id()))
                                        .replace(QLatin1String("%2"), n(empresa.codigo()))
                                        .split(u';'))
                platform::db::executeSql(db(), s);
        // before storing, with the box's choice; then under the settlement's lock
        ld::Linha l = c.l;
        const QString financeiro =
            c.preparo.contains(QLatin1String("devolucao_financeira = null")) ? QString() : QStringLiteral("AB");
        const std::optional<ld::Recusa> antes = ld::VerificaGravacao(db(), l, contexto(), financeiro);
        const auto r = ld::Grava(db(), c.l, contexto());
        ASSERT_TRUE(antes.has_value());
        ASSERT_TRUE(std::holds_alternative<ld::Recusa>(r));
        for (const ld::Recusa &recusa : {*antes, std::get<ld::Recusa>(r)}) {
            EXPECT_EQ(recusa.texto, c.texto);
            EXPECT_EQ(recusa.linha, c.efeito);
        }
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_pec.acerto_devolucao where id_acerto = %1")
                             .arg(n(acerto.id()))),
                  QStringLiteral("0"));
    }
}

// A value line on a legal entity's settlement starts with what its live invoices hold beyond the
// gross value, less the returns already recorded; with nothing beyond it there is nothing to return.
TEST_F(ReturnLinesTest, AValueLineProposesWhatTheInvoicesHoldBeyondTheGrossValue)
{
    sql(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1, valor_bruto = 100000 "
                       "where id_acerto = %1")
            .arg(n(acerto.id())));
    notasAcerto.nova(acerto.id(), QStringLiteral("100000.00"), QStringLiteral("A"));
    EXPECT_TRUE(ld::LeValores(db(), acerto.id()).semValor());
    notasAcerto.nova(acerto.id(), QStringLiteral("500.00"), QStringLiteral("A"));
    ld::Valores v = ld::LeValores(db(), acerto.id());
    EXPECT_FALSE(v.semValor());
    EXPECT_EQ(v.proposto(), platform::Currency::fromText(QStringLiteral("500.00")));
    ASSERT_EQ(texto(grava(linha("Valor", "0", "0", 0, "120.00"))), QStringLiteral("(gravada)"));
    EXPECT_EQ(ld::LeValores(db(), acerto.id()).proposto(), platform::Currency::fromText(QStringLiteral("380.00")));
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('/', tipo, quantidade, valor_unitario, valor_total) from "
                                    "zorva_pec.acerto_devolucao where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("V/0/0.000000/120.00"));
}

// A company that sums its returns: a line of 1200.00 raises gross and net by 1200.00 and gets the
// outgoing return invoice (no entry return); a second line makes the invoice again; deleting one
// of them leaves the invoice for the other with its abatement, deleting the last removes it and
// lowers the values back.
TEST_F(ReturnLinesTest, StoringAndDeletingMoveTheValuesAndTheReturnInvoices)
{
    const auto linhaAPagar = linhaPagamento(acerto.id(), 0, 9901, QStringLiteral("9800.00"));
    const ld::Linha primeira = linha("Unidade", "3", "400");
    const auto r = grava(primeira);
    ASSERT_EQ(texto(r), QStringLiteral("(gravada)"));
    EXPECT_EQ(std::get<ld::Resultado>(r).valor, platform::Currency::fromText(QStringLiteral("1200.00")));
    EXPECT_EQ(acertoTem("valor_bruto, valor_liquido"), QStringLiteral("11200.00/11000.00"));
    EXPECT_EQ(acertoTem("coalesce(seq_nota_entrada_devolucao::text, '-'), seq_nota_saida_devolucao is not null"),
              QStringLiteral("-/t"));
    const QString numero = scalar(QStringLiteral("select ns.nota_saida from zorva_mat.nota_saida ns join "
                                                 "zorva_pec.acerto a on a.seq_nota_saida_devolucao = "
                                                 "ns.sequencial_nota_saida where a.id_acerto = %1")
                                      .arg(n(acerto.id())));
    const ld::Linha segunda = linha("Unidade", "1", "250.50");
    ASSERT_EQ(texto(grava(segunda)), QStringLiteral("(gravada)"));
    EXPECT_EQ(acertoTem("valor_bruto, valor_liquido"), QStringLiteral("11450.50/11250.50"));
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('/', ns.nota_saida, ns.valor_total, ns.quantidade_volumes) from "
                                    "zorva_mat.nota_saida ns join zorva_pec.acerto a on a.seq_nota_saida_devolucao = "
                                    "ns.sequencial_nota_saida where a.id_acerto = %1")
                         .arg(n(acerto.id()))),
              numero + QStringLiteral("/1450.50/4"));

    ASSERT_EQ(texto(exclui(primeira.id)), QStringLiteral("(gravada)"));
    EXPECT_EQ(acertoTem("valor_bruto, valor_liquido"), QStringLiteral("10250.50/10050.50"));
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('/', ns.nota_saida, ns.valor_total) from zorva_mat.nota_saida ns "
                                    "join zorva_pec.acerto a on a.seq_nota_saida_devolucao = ns.sequencial_nota_saida "
                                    "where a.id_acerto = %1")
                         .arg(n(acerto.id()))),
              numero + QStringLiteral("/250.50"))
        << "made again for the line that remains";
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(coalesce(valor_abatimento_dev::text, '-'), ',') from "
                                    "zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("250.50"))
        << "the abatement of the line that remains";

    ASSERT_EQ(texto(exclui(segunda.id)), QStringLiteral("(gravada)"));
    EXPECT_EQ(acertoTem("valor_bruto, valor_liquido"), QStringLiteral("10000.00/9800.00"));
    EXPECT_EQ(acertoTem("coalesce(seq_nota_saida_devolucao::text, '-')"), QStringLiteral("-"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_mat.nota_saida where nota_saida = %1 and "
                                    "codigo_empresa = %2")
                         .arg(numero, n(empresa.codigo()))),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(coalesce(valor_abatimento_dev::text, '-'), ',') from "
                                    "zorva_pec.acerto_forma_pagamento where id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("-"));
}

// A statement of the outgoing invoice failing while a line is stored or deleted: the step's
// message, and the line, the settlement's values and its invoices as they were.
TEST_F(ReturnLinesTest, AFailureLeavesTheLineTheValuesAndTheInvoicesAsTheyWere)
{
    const auto falha = [] {
        db().beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QLatin1String("gera_tributacao_devolucao_gado")))
                throw platform::DatabaseError(QStringLiteral("falha provocada"));
        };
    };
    auto solta = qScopeGuard([] { db().beforeExecute = nullptr; });
    falha();
    try {
        grava(linha("Unidade", "3", "400"));
        ADD_FAILURE() << "no failure";
    } catch (const platform::DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro ao gerar a Nota de Saída: \rfalha provocada"));
    }
    EXPECT_EQ(linhas(), QStringLiteral("0"));
    EXPECT_EQ(acertoTem("valor_bruto, valor_liquido, coalesce(seq_nota_saida_devolucao::text, '-')"),
              QStringLiteral("10000.00/9800.00/-"));

    db().beforeExecute = nullptr;
    const ld::Linha a = linha("Unidade", "3", "400"), b = linha("Unidade", "1", "100");
    ASSERT_EQ(texto(grava(a)), QStringLiteral("(gravada)"));
    ASSERT_EQ(texto(grava(b)), QStringLiteral("(gravada)"));
    const QString antes = acertoTem("valor_bruto, valor_liquido, seq_nota_saida_devolucao");
    falha();
    try {
        exclui(a.id);
        ADD_FAILURE() << "no failure";
    } catch (const platform::DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro ao gerar a Nota de Saída: \rfalha provocada"));
    }
    EXPECT_EQ(linhas(), QStringLiteral("2"));
    EXPECT_EQ(acertoTem("valor_bruto, valor_liquido, seq_nota_saida_devolucao"), antes);
}

// Two clerks storing a line of one settlement at once: the second waits for the first's lock and
// raises the values from what the first left, so both returns count.
TEST_F(ReturnLinesTest, TwoClerksStoringAtOnceBothRaiseTheValues)
{
    PGconn *c = testing_support::TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([c] { PQfinish(c); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(c);
    const ld::Linha a = linha("Unidade", "1", "100"), b = linha("Unidade", "2", "100");
    std::variant<ld::Resultado, ld::Recusa> primeiro, segundo;
    {
        platform::db::Transaction t(db());
        primeiro = ld::Grava(db(), a, contexto());
        std::thread clerk([&] { segundo = grava(b, outro); });
        EXPECT_TRUE(testing_support::aguardaBloqueio(PQbackendPID(c)));
        t.commit();
        clerk.join();
    }
    EXPECT_EQ(texto(primeiro), QStringLiteral("(gravada)"));
    EXPECT_EQ(texto(segundo), QStringLiteral("(gravada)"));
    EXPECT_EQ(acertoTem("valor_bruto, valor_liquido"), QStringLiteral("10300.00/10100.00"));
    EXPECT_EQ(scalar(QStringLiteral("select ns.valor_total from zorva_mat.nota_saida ns join zorva_pec.acerto a on "
                                    "a.seq_nota_saida_devolucao = ns.sequencial_nota_saida where a.id_acerto = %1")
                         .arg(n(acerto.id()))),
              QStringLiteral("300.00"));
}

// Deleting a line: a return invoice printed or in processing, cancelled or denied refuses it
// (checked again under the settlement's lock), and the line stays.
TEST_F(ReturnLinesTest, DeletingRefusesWhileAReturnInvoiceIsPrintedCancelledOrDenied)
{
    const ld::Linha l = linha("Unidade", "2", "100");
    ASSERT_EQ(texto(grava(l)), QStringLiteral("(gravada)"));
    const QString numero = scalar(QStringLiteral("select ns.nota_saida from zorva_mat.nota_saida ns join "
                                                 "zorva_pec.acerto a on a.seq_nota_saida_devolucao = "
                                                 "ns.sequencial_nota_saida where a.id_acerto = %1")
                                      .arg(n(acerto.id())));
    const QString inicio = QStringLiteral("A NF de Devolução (") + numero + QStringLiteral(") ");
    const struct {
        const char *nfe; // the e-invoice's situation
        QString texto;
    } casos[] = {
        {"A", inicio + "já foi impressa, portanto não pode ser excluída."},
        {"P", inicio + "já foi impressa, portanto não pode ser excluída."},
        {"C", inicio + "está cancelada, portanto não pode ser excluída."},
        {"R", inicio + "está denegada, portanto não pode ser excluída."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nfe);
        platform::db::Transaction t(db());
        platform::db::executeSql(
            db(), QStringLiteral("insert into zorva_nfe.nota_fiscal (id_nota_fiscal, situacao) values (996600, '%1')")
                      .arg(QLatin1String(c.nfe)));
        platform::db::executeSql(db(), QStringLiteral("update zorva_mat.nota_saida set id_nota_fiscal = 996600 where "
                                                      "sequencial_nota_saida = (select seq_nota_saida_devolucao from "
                                                      "zorva_pec.acerto where id_acerto = %1)")
                                           .arg(n(acerto.id())));
        const auto antes = ld::VerificaExclusao(db(), acerto.id());
        ASSERT_TRUE(antes.has_value());
        EXPECT_EQ(antes->texto, c.texto);
        EXPECT_EQ(texto(ld::Exclui(db(), l.id, contexto())), c.texto);
        EXPECT_EQ(linhas(), QStringLiteral("1"));
    }
    EXPECT_FALSE(ld::VerificaExclusao(db(), acerto.id()).has_value()) << "typed: the line can go";
}

// The return invoice printed by another clerk while this one waited for the settlement: the
// line is refused on what the lock let it read, not on what the window saw.
TEST_F(ReturnLinesTest, AReturnInvoicePrintedWhileTheClerkWaitedRefusesTheLine)
{
    ASSERT_EQ(texto(grava(linha("Unidade", "2", "100"))), QStringLiteral("(gravada)"));
    PGconn *c = testing_support::TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([c] { PQfinish(c); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(c);
    const ld::Linha segunda = linha("Unidade", "1", "100");
    ld::Linha vista = segunda;
    EXPECT_FALSE(ld::VerificaGravacao(outro, vista, contexto(), QStringLiteral("AB")).has_value())
        << "the window's own check passes";
    std::variant<ld::Resultado, ld::Recusa> r;
    {
        platform::db::Transaction t(db());
        platform::db::selectValue(
            db(), QStringLiteral("select 1 from zorva_pec.acerto where id_acerto = %1 for update").arg(n(acerto.id())));
        platform::db::executeSql(db(), QStringLiteral("update zorva_mat.nota_saida set situacao = 'I' where "
                                                      "sequencial_nota_saida = (select seq_nota_saida_devolucao from "
                                                      "zorva_pec.acerto where id_acerto = %1)")
                                           .arg(n(acerto.id())));
        std::thread clerk([&] { r = grava(segunda, outro); });
        EXPECT_TRUE(testing_support::aguardaBloqueio(PQbackendPID(c)));
        t.commit();
        clerk.join();
    }
    EXPECT_TRUE(texto(r).endsWith(QStringLiteral("já foi impressa, portanto não pode ser alterada.")))
        << texto(r).toStdString();
    EXPECT_EQ(linhas(), QStringLiteral("1"));
}
