// The invoices behind a settlement and its occurrences, through their services: the storing rules
// of a rancher, complement or own invoice in their order, the access key against the property's
// or the rancher's number, the generation of each invoice's entry invoice, own invoice numbers
// with two clerks at once, the deletion with its titles in one transaction, and the balance of an
// invoice's occurrences.
#include "Fixtures.h"
#include "NotasAcerto.h"
#include "OcorrenciasAcerto.h"
#include "QStringPrinter.h"
#include "db/Database.h"
#include "db/Statements.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <libpq-fe.h>
#include <thread>

using namespace settlement_test;
using platform::Currency;
using testing_support::Acerto;
using testing_support::Empresa;
using testing_support::OrdemCompra;
using testing_support::Pecuarista;

namespace {

// Category ids for the complement rule, one for each outcome: an active complement category, an
// active one that is no complement, and a complement category that is inactive. The rows come from
// SetUp, and nota() uses the first as its valid default.
constexpr qint64 kComplemento = 990101, kNaoComplemento = 990102, kComplementoInativa = 990103;

// The members build on one another, so their declaration order matters: the order needs the
// company and the rancher, and the settlement needs the order. C++ constructs them from top to
// bottom and destroys them in reverse, which keeps each one alive as long as something built on it
// exists.
class SettlementInvoicesTest : public testing::Test {
protected:
    // Runs once, before the first fixture object is constructed, so the library is attached by the
    // time the members create their rows.
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    // Runs before each test, after the members are constructed, so acerto.id() already names a
    // stored settlement.
    void SetUp() override
    {
        // The category ids are fixed while SetUp repeats for every test, so a row that is already
        // there is skipped rather than raising a duplicate key error. An existing row is also left
        // as it stands: changed flags in this statement do not reach a database that already holds
        // these ids.
        sql(QStringLiteral("insert into zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
                           "  nota_complemento, ativa) values (%1, 'COMPLEMENTO TESTE', 1, 1), "
                           "  (%2, 'NORMAL TESTE', 0, 1), (%3, 'COMPLEMENTO INATIVA', 1, 0) on conflict do nothing")
                .arg(n(kComplemento), n(kNaoComplemento), n(kComplementoInativa)));
        // A round gross value keeps the ceiling arithmetic readable in the tests: with 700.00
        // already booked, 300.00 more still fits and 300.01 does not.
        sql(QStringLiteral("update zorva_pec.acerto set valor_bruto = 1000.00, valor_funrural = 0 where id_acerto = %1")
                .arg(n(acerto.id())));
        // The property is read back from the settlement, since the access key test has to set and
        // then clear the CNPJ of exactly the property this settlement points to.
        propriedade = scalar(QStringLiteral("select id_propriedade_rural from zorva_pec.acerto where id_acerto = %1")
                                 .arg(n(acerto.id())))
                          .toLongLong();
    }

    // Builds an invoice in memory and stores nothing. Its fields are filled so that a complement
    // with species NF passes the field rules, which lets a test spoil one field and know which
    // rule answers. The access key is left empty, so a test that switches the species to NFe has
    // to supply one.
    notas_acerto::Nota nota(const char *tipo, const char *valor, qint64 id = 0) const
    {
        notas_acerto::Nota x;
        x.idAcerto = acerto.id();
        // Without an id the invoice gets one derived from the settlement, for example 880007 for
        // settlement 7, and so acts as a row not yet stored. Passing the id of a stored row makes
        // the rules treat it as a change to that row.
        x.idAcertoNotaFiscal = id != 0 ? id : 880000 + acerto.id();
        x.tipo = QString::fromLatin1(tipo);
        x.notaProdutor = x.tipo == QLatin1String("J") ? 1 : 0;
        x.numero = 55;
        x.especie = QStringLiteral("NF");
        x.serie = QStringLiteral("1");
        x.valor = Currency::fromText(QString::fromLatin1(valor));
        x.categoriaComplemento = kComplemento;
        return x;
    }

    // Runs the storing rules with the access key check replaced by a callback. The callback counts
    // its calls when chamadas is given and answers with resposta: an empty answer accepts the key,
    // and other text becomes the refusal.
    std::optional<notas_acerto::Recusa> verifica(const notas_acerto::Nota &x, int *chamadas = nullptr,
                                                 const QString &resposta = {})
    {
        // The transaction stays open while the rules run and is never committed, so a check leaves
        // nothing behind for the next one in the same test.
        platform::db::Transaction t(db());
        return notas_acerto::VerificaGravacao(db(), x,
                                              [&](const QString &, int, const QString &, qint64, int, const QDate &) {
                                                  if (chamadas)
                                                      ++*chamadas;
                                                  return resposta;
                                              });
    }

    Empresa empresa;
    Pecuarista pecuarista;
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    NotasAcerto notasAcerto; // the legal entity's invoices of the settlements
    qint64 propriedade = 0;
};

// Maps acceptance to an empty string, so that one EXPECT_EQ covers both outcomes and prints the
// refusal when it is unexpected. A refusal with an empty text would therefore look like an
// acceptance.
QString texto(const std::optional<notas_acerto::Recusa> &r)
{
    return r ? r->texto : QString();
}

} // namespace

// Rules 1 to 10 in their order: the ceiling (one cent over refused, equal after rounding accepted,
// skipped with no other live invoice, dead invoices not counted), the rancher invoice first, the
// producer invoice, the empty fields and the complement category.
TEST_F(SettlementInvoicesTest, StoringRulesRefuseAnInvoiceInTheirOrder)
{
    const QString teto = QStringLiteral("Atenção! Não existe valor para ser gerado Nota de Complemento ou Nota "
                                        "Própria! A somatória dos valores das notas lançadas já atingiu o valor "
                                        "bruto do acerto!");
    const QString semTerceiro = QStringLiteral("Atenção! Não é possível lançar uma Nota de Complemento ou Nota "
                                               "Própria sem antes cadastrar uma Nota de Terceiro! ");
    {
        SCOPED_TRACE("no invoice yet: no ceiling, the rancher invoice first");
        EXPECT_EQ(texto(verifica(nota("C", "5000.00"))), semTerceiro);
        EXPECT_EQ(texto(verifica(nota("P", "10.00"))), semTerceiro);
    }
    // From here on the order of steps matters: this row satisfies the rule that a rancher invoice
    // comes first and, while it is live, also uses up 700.00 of the ceiling.
    const qint64 terceiro = notasAcerto.nova(acerto.id(), QStringLiteral("700.00"), QStringLiteral("D"));
    {
        SCOPED_TRACE("a live rancher invoice of 700.00 against a gross value of 1000.00");
        // 700.00 + 300.01 = 1000.01 is one cent above the gross value of 1000.00, while the next
        // two checks reach exactly 1000.00 and pass.
        EXPECT_EQ(texto(verifica(nota("C", "300.01"))), teto);
        EXPECT_FALSE(verifica(nota("C", "300.00")));
        EXPECT_FALSE(verifica(nota("P", "300.00")));
        // The other live invoices leave this row out: changing the rancher invoice itself is no ceiling case.
        EXPECT_FALSE(verifica(nota("J", "900.00", terceiro)));
    }
    // The status belongs to the NF-e record, so the update goes from the settlement's row through
    // its entry invoice to that record. The settlement's row itself stays, which is why the
    // rancher invoice still counts as present although its value has left the ceiling.
    sql(QStringLiteral(
            "update zorva_nfe.nota_fiscal nf set situacao = 'C' from zorva_mat.nota_entrada ne, "
            "zorva_pec.acerto_nota_fiscal anf where anf.id_acerto_nota_fiscal = %1 "
            "and ne.sequencial_nota_entrada = anf.sequencial_nota_entrada and nf.id_nota_fiscal = ne.id_nota_fiscal")
            .arg(n(terceiro)));
    {
        SCOPED_TRACE("the rancher invoice cancelled: no live invoice, no ceiling; it still counts as the first");
        EXPECT_FALSE(verifica(nota("C", "5000.00")));
    }
    // One spoiled invoice: muda changes a valid complement, and texto and caixa are the expected
    // message and the kind of box. An empty texto means the invoice must be accepted, and caixa is
    // then not compared.
    struct Caso {
        const char *nome;
        std::function<void(notas_acerto::Nota &)> muda;
        QString texto;
        notas_acerto::Caixa caixa;
    };
    // The rancher invoice is cancelled by now, so the ceiling cannot answer in place of the rule
    // under test. The species case uses a single space, which shows that a blank text counts as
    // empty.
    const Caso casos[] = {
        {"no producer invoice", [](notas_acerto::Nota &x) { x.tipo = QStringLiteral("J"), x.notaProdutor = 0; },
         QStringLiteral("Nota Fiscal do Produtor não informada!"), notas_acerto::Caixa::Atencao},
        {"no number", [](notas_acerto::Nota &x) { x.numero = 0; }, QStringLiteral("Informar o número da Nota Fiscal!"),
         notas_acerto::Caixa::Aviso},
        {"no species", [](notas_acerto::Nota &x) { x.especie = QStringLiteral(" "); },
         QStringLiteral("Informar a Espécie da Nota Fiscal!"), notas_acerto::Caixa::Aviso},
        {"no series", [](notas_acerto::Nota &x) { x.serie.clear(); },
         QStringLiteral("Informar a Série da Nota Fiscal!"), notas_acerto::Caixa::Aviso},
        {"no value", [](notas_acerto::Nota &x) { x.valor = Currency(); },
         QStringLiteral("Informar o valor total da Nota Fiscal!"), notas_acerto::Caixa::Aviso},
        {"no complement category", [](notas_acerto::Nota &x) { x.categoriaComplemento = QVariant(); },
         QStringLiteral("Operação não permitida! Para o Tipo de Nota \"Terceiro Complemento\" é obrigatório informar "
                        "a Categoria Entrada. Por favor verifique."),
         notas_acerto::Caixa::Aviso},
        {"not a complement category", [](notas_acerto::Nota &x) { x.categoriaComplemento = kNaoComplemento; },
         QStringLiteral("Atenção! Categoria não localizada. Verifique se a categoria está ativa e se é uma categoria "
                        "de complemento!"),
         notas_acerto::Caixa::Aviso},
        {"an inactive complement category", [](notas_acerto::Nota &x) { x.categoriaComplemento = kComplementoInativa; },
         QStringLiteral("Atenção! Categoria não localizada. Verifique se a categoria está ativa e se é uma categoria "
                        "de complemento!"),
         notas_acerto::Caixa::Aviso},
        {"the complement category of an own invoice is not checked",
         [](notas_acerto::Nota &x) { x.tipo = QStringLiteral("P"), x.categoriaComplemento = kNaoComplemento; },
         {},
         notas_acerto::Caixa::Atencao},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh invoice for each case keeps the change made by one case from reaching the next.
        notas_acerto::Nota x = nota("C", "100.00");
        c.muda(x);
        const auto r = verifica(x);
        EXPECT_EQ(texto(r), c.texto);
        if (r) {
            EXPECT_EQ(r->caixa, c.caixa);
        }
    }
}

// The key of a rancher or complement NF-e carries the property's CNPJ, else the rancher's number
// padded to 14 digits; another number is refused before the key check runs.
TEST_F(SettlementInvoicesTest, AccessKeyCarriesThePropertysOrTheRanchersNumber)
{
    // Without a rancher invoice the complement would be refused for that reason before its key was
    // looked at. The two values of 100.00 stay far below the ceiling.
    notasAcerto.nova(acerto.id(), QStringLiteral("100.00"), QStringLiteral("D"));
    notas_acerto::Nota x = nota("C", "100.00");
    x.especie = QStringLiteral("NFe");
    int chamadas = 0;
    {
        SCOPED_TRACE("no key");
        const auto r = verifica(x, &chamadas);
        EXPECT_EQ(texto(r), QStringLiteral("A chave de acesso deve ser informada quando nota for complementar ou "
                                           "terceiro e espécie for NFe! "));
        EXPECT_EQ(r->caixa, notas_acerto::Caixa::Informacao);
    }
    // The CNPJ is stored with its punctuation on purpose: the comparison has to work on digits,
    // and the message below shows it as 90845205000241.
    sql(QStringLiteral("update zorva_pec.propriedade_rural set cnpj_propriedade = '90.845.205/0002-41' "
                       "where id_propriedade_rural = %1")
            .arg(n(propriedade)));
    {
        SCOPED_TRACE("another CNPJ: refused before the key check");
        // In a 44-digit access key the emitter's number is digits 7 to 20, after two for the state
        // and four for year and month. Here that is 90845205000160, which shares its first eight
        // digits with the property's CNPJ and differs in the branch, so a comparison of the root
        // alone would wrongly accept it.
        x.chave = QStringLiteral("50261290845205000160550010000031271482139755");
        const auto r = verifica(x, &chamadas);
        EXPECT_EQ(texto(r), QStringLiteral("O CNPJ: 90845205000160 informado na chave de acesso diverge do CNPJ/CPF "
                                           "cadastrado na Propriedade rural ou Entidade: 90845205000241 !"));
        // The counter has not been reset since the start of the test, so zero also proves that the
        // case with no key ended before the key check.
        EXPECT_EQ(chamadas, 0);
    }
    {
        SCOPED_TRACE("the property's CNPJ: the key check decides");
        x.chave = QStringLiteral("50261290845205000241550010000031901482139751");
        EXPECT_FALSE(verifica(x, &chamadas));
        EXPECT_EQ(chamadas, 1);
        // With a matching emitter, the text returned by the key check reaches the clerk unchanged,
        // line break included, and in an error box.
        const auto r = verifica(x, &chamadas, QStringLiteral("Chave de Acesso Inválida!\n"));
        EXPECT_EQ(texto(r), QStringLiteral("Chave de Acesso Inválida!\n"));
        EXPECT_EQ(r->caixa, notas_acerto::Caixa::Erro);
    }
    // Clearing the property's CNPJ forces the fallback to the rancher, who is found through the
    // entity of the settlement's property. Both updates are needed: with the CNPJ still in place,
    // the CPF would not be consulted.
    sql(QStringLiteral(
            "update zorva_pec.propriedade_rural set cnpj_propriedade = null where id_propriedade_rural = %1;"
            "update zorva_pec.pecuarista p set cpf_cnpj = '123.456.789-09', utiliza_cnpj_sefaz = 0 "
            "  from zorva_pec.acerto a join zorva_pec.propriedade_rural pr on pr.id_propriedade_rural = a.id_propriedade_rural "
            " where a.id_acerto = %2 and p.id_entidade = pr.id_entidade")
            .arg(n(propriedade), n(acerto.id())));
    {
        SCOPED_TRACE("a CPF emitter matches its form padded to 14 digits");
        // The key is put together from 6 + 14 + 23 + 1 digits to reach 44. The 11 digits of the
        // CPF 123.456.789-09 take three leading zeros to fill the emitter's 14. The final check
        // digit plays no part here, because the callback replaces the key check.
        x.chave = QStringLiteral("502612") + QStringLiteral("00012345678909") +
                  QStringLiteral("55001000003190148213975") + QLatin1Char('0');
        EXPECT_EQ(notas_acerto::EmitenteEsperado(db(), acerto.id()).documento, QStringLiteral("00012345678909"));
        EXPECT_FALSE(verifica(x, &chamadas));
    }
}

// Each stored invoice gets an entry invoice of its own with its NF-e record being typed; storing it
// again brings that invoice up to date; a row that shared the settlement's own invoice gets one of
// its own.
TEST_F(SettlementInvoicesTest, GenerationGivesEachInvoiceAnEntryInvoiceOfItsOwn)
{
    qint64 propria = 0;
    // nova hands back the sequence of the entry invoice it created. The next statement makes that
    // same invoice the settlement's own, which sets up the shared state that GeraNota has to
    // separate.
    const qint64 linha = notasAcerto.nova(acerto.id(), QStringLiteral("700.00"), QStringLiteral("D"), &propria);
    sql(QStringLiteral("update zorva_pec.acerto set sequencial_nota_entrada = %1 where id_acerto = %2")
            .arg(n(propria), n(acerto.id())));
    {
        platform::db::Transaction t(db());
        // No numbering is passed because a rancher invoice keeps the number it was typed with; -1
        // is the result when no own number is drawn. The commit that follows is needed, since
        // leaving the block without it would undo the generation.
        EXPECT_EQ(notas_acerto::GeraNota(db(), acerto.id(), linha, std::nullopt), -1);
        t.commit();
    }
    const QString gerada =
        scalar(QStringLiteral(
                   "select sequencial_nota_entrada from zorva_pec.acerto_nota_fiscal where id_acerto_nota_fiscal = %1")
                   .arg(n(linha)));
    EXPECT_NE(gerada, n(propria));
    // The string keeps its %1 so that the same query can check the entry invoice after both
    // generations. It joins the NF-e record as well, so a missing record would give no row and
    // fail the comparison.
    const QString resumo = QStringLiteral(
        "select ne.nota_entrada || '/' || ne.serie || '/' || ne.valor_total || '/' || nf.situacao || '/' || "
        "ne.codigo_empresa from zorva_mat.nota_entrada ne join zorva_nfe.nota_fiscal nf on "
        "nf.id_nota_fiscal = ne.id_nota_fiscal where ne.sequencial_nota_entrada = %1");
    EXPECT_EQ(scalar(resumo.arg(gerada)), QStringLiteral("%1/1/700.00/D/%2").arg(n(propria), n(empresa.codigo())));
    // Changes the settlement's row alone; the entry invoice still says 700.00 until the second
    // GeraNota carries the new value over.
    sql(QStringLiteral("update zorva_pec.acerto_nota_fiscal set valor = 650.00 where id_acerto_nota_fiscal = %1")
            .arg(n(linha)));
    {
        platform::db::Transaction t(db());
        notas_acerto::GeraNota(db(), acerto.id(), linha, std::nullopt);
        t.commit();
    }
    // The same sequence as before proves that the second run updated the entry invoice instead of
    // creating another.
    EXPECT_EQ(scalar(QStringLiteral("select sequencial_nota_entrada from zorva_pec.acerto_nota_fiscal "
                                    "where id_acerto_nota_fiscal = %1")
                         .arg(n(linha))),
              gerada);
    EXPECT_EQ(scalar(resumo.arg(gerada)), QStringLiteral("%1/1/650.00/D/%2").arg(n(propria), n(empresa.codigo())));
}

// Two clerks storing own invoices of one company at the same moment get different numbers; the
// proposal shown meanwhile takes nothing, and a storing rolled back gives its number back.
TEST_F(SettlementInvoicesTest, OwnInvoicesOfTwoClerksAtOnceGetDifferentNumbers)
{
    notasAcerto.nova(acerto.id(), QStringLiteral("100.00"), QStringLiteral("D"));
    // Inserts an own invoice with the provisional number 1 and no entry invoice. GeraNota later
    // overwrites that number with the one it draws, as the last check of the test reads back.
    const auto propria = [&] {
        const qint64 id = scalar(QStringLiteral("select nextval('zorva_pec.sq_acerto_nota_fiscal')")).toLongLong();
        sql(QStringLiteral("insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, "
                           "numero_nota, serie, especie, valor) values (%1, %2, 'P', 1, '1', 'NFe', 10)")
                .arg(n(id), n(acerto.id())));
        return id;
    };
    const notas_acerto::Numeracao numeracao = notas_acerto::LeNumeracao(db(), empresa.codigo());
    const qint64 proposta = notas_acerto::ProponNumero(db(), numeracao).numero;
    EXPECT_EQ(notas_acerto::ProponNumero(db(), numeracao).numero, proposta) << "showing takes no number";
    // Both rows are inserted before any transaction of the test opens, because the second clerk
    // works in another database session and can see committed rows only.
    const qint64 primeira = propria(), segunda = propria();
    {
        platform::db::Transaction t(db());
        notas_acerto::GeraNota(db(), acerto.id(), primeira, numeracao);
        // rolled back
    }
    EXPECT_EQ(notas_acerto::ProponNumero(db(), numeracao).numero, proposta) << "a rolled-back storing gives it back";

    // The second clerk needs a connection of its own, as two transactions cannot overlap on one.
    // The guard is declared before outro, so the Database object is destroyed first and the
    // connection is closed after it.
    PGconn *c = testing_support::TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([c] { PQfinish(c); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(c);
    qint64 numeroOutro = 0, numero = 0;
    {
        platform::db::Transaction t(db());
        // The first number is drawn before the thread starts, which fixes who comes first: this
        // clerk gets proposta and the other has to wait.
        numero = notas_acerto::GeraNota(db(), acerto.id(), primeira, numeracao);
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            numeroOutro = notas_acerto::GeraNota(outro, acerto.id(), segunda, numeracao);
            t2.commit();
        });
        // Waits until the server reports the second session as blocked, which proves that the two
        // storings really overlap. The commit must then come before the join: the thread cannot
        // finish while this transaction holds the lock, so joining first would hang the test.
        EXPECT_TRUE(testing_support::aguardaBloqueio(PQbackendPID(c)));
        t.commit();
        clerk.join();
    }
    EXPECT_EQ(numero, proposta);
    // The second clerk reads the numbering after the first commit, so it gets the following number
    // and neither a duplicate nor a gap.
    EXPECT_EQ(numeroOutro, proposta + 1);
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(numero_nota::text, ',' order by numero_nota) from "
                                    "zorva_pec.acerto_nota_fiscal where id_acerto_nota_fiscal in (%1, %2)")
                         .arg(n(primeira), n(segunda))),
              QStringLiteral("%1,%2").arg(n(proposta), n(proposta + 1)));
}

// Deleting: authorised and cancelled invoices and the settlement's own invoice are refused, a
// rancher invoice only once its live complements are gone; the titles, their payment lines, the
// generated entry invoice and the row go together, or none of them when a statement fails.
TEST_F(SettlementInvoicesTest, DeletingAnInvoiceTakesItsTitlesWithItOrNothing)
{
    qint64 seqJ = 0, seqC = 0;
    const qint64 j = notasAcerto.nova(acerto.id(), QStringLiteral("700.00"), QStringLiteral("D"), &seqJ);
    const qint64 c = notasAcerto.nova(acerto.id(), QStringLiteral("100.00"), QStringLiteral("D"), &seqC);
    // nova creates rancher invoices, so the second row is turned into a complement afterwards to
    // give the first one something that depends on it.
    sql(QStringLiteral("update zorva_pec.acerto_nota_fiscal set tipo_nota = 'C' where id_acerto_nota_fiscal = %1")
            .arg(n(c)));
    // Returns the refusal text, or an empty string once the invoice is deleted. A refusal is
    // committed too, but an exception leaves before the commit and so rolls back whatever the
    // deletion had already done.
    const auto exclui = [&](qint64 id) {
        platform::db::Transaction t(db());
        const auto r = notas_acerto::Exclui(db(), acerto.id(), id);
        t.commit();
        return std::holds_alternative<notas_acerto::Recusa>(r) ? std::get<notas_acerto::Recusa>(r).texto : QString();
    };
    const auto situacao = [&](qint64 seq, const char *s) {
        sql(QStringLiteral("update zorva_nfe.nota_fiscal nf set situacao = '%2' from zorva_mat.nota_entrada ne "
                           "where ne.sequencial_nota_entrada = %1 and nf.id_nota_fiscal = ne.id_nota_fiscal")
                .arg(n(seq), QString::fromLatin1(s)));
    };
    EXPECT_EQ(exclui(j), QStringLiteral("Atenção! Operação não permitida, primeiro exclua as Notas Terceiro "
                                        "Complemento ou Própria!"));
    situacao(seqC, "A");
    EXPECT_EQ(exclui(c), QStringLiteral("Atenção! Operação não permitida a Nota Fiscal está Autorizada!"));
    // Cancelling the complement has two effects: it cannot be deleted itself, and it no longer
    // counts as live, which clears the way for deleting the rancher invoice below.
    situacao(seqC, "C");
    EXPECT_EQ(exclui(c), QStringLiteral("Atenção! Operação não permitida a Nota Fiscal está Cancelada!"));
    {
        SCOPED_TRACE("its complement cancelled, the rancher invoice may go; a failing statement keeps all");
        const auto comTitulo = linhaPagamentoComTitulo(acerto.id(), seqJ, empresa.codigo(), QStringLiteral("700.00"));
        // Counts titles, payment lines and the invoice row in one string, so that a partial
        // deletion shows at once: 1/1/1 is untouched and 0/0/0 is completely gone.
        const QString conta =
            QStringLiteral(
                "select (select count(*) from zorva_fin.titulo_pagar where sequencial_nota_entrada = %1) || '/' || "
                "(select count(*) from zorva_pec.acerto_forma_pagamento where id_acerto = %2) || '/' || "
                "(select count(*) from zorva_pec.acerto_nota_fiscal where id_acerto_nota_fiscal = %3)")
                .arg(n(seqJ), n(acerto.id()), n(j));
        EXPECT_EQ(scalar(conta), QStringLiteral("1/1/1"));
        // The hook throws just before the statement that deletes the settlement's invoice row. It
        // recognises that statement by its exact text, tag included, so a change to the wording in
        // the service stops the hook from firing and makes the EXPECT_THROW below fail.
        db().beforeExecute = [](const QString &texto, const QList<platform::db::BoundValue> &) {
            if (texto.contains(QLatin1String("DELETE /*PRG# 3331*/ FROM zorva_pec.acerto_nota_fiscal")))
                throw std::runtime_error("falha provocada");
        };
        EXPECT_THROW(exclui(j), std::runtime_error);
        // The hook has to be removed before the deletion is tried again, or the second attempt
        // would fail in the same way.
        db().beforeExecute = nullptr;
        EXPECT_EQ(scalar(conta), QStringLiteral("1/1/1"));
        EXPECT_EQ(exclui(j), QString());
        EXPECT_EQ(scalar(conta), QStringLiteral("0/0/0"));
    }
    // The status goes back to D together with the change of type, because a cancelled invoice
    // would be refused for its status and the rule on the settlement's own invoice would not be
    // reached.
    sql(QStringLiteral("update zorva_pec.acerto_nota_fiscal set tipo_nota = 'F' where id_acerto_nota_fiscal = %1;"
                       "update zorva_nfe.nota_fiscal nf set situacao = 'D' from zorva_mat.nota_entrada ne "
                       "where ne.sequencial_nota_entrada = %2 and nf.id_nota_fiscal = ne.id_nota_fiscal")
            .arg(n(c), n(seqC)));
    EXPECT_TRUE(
        exclui(c).startsWith(QStringLiteral("Atenção! Operação não permitida, a Nota de Entrada do próprio acerto")));
}

// On an invoice of 1,000.00 with a debit of 600.00: a second debit of 500.00 is refused, a credit of
// 500.00 and a statement line of 500.00 (counting like a credit) pass, and a debit of 400.00 takes it
// exactly to zero.
TEST_F(SettlementInvoicesTest, OccurrencesKeepTheInvoicesBalanceAtOrAboveZero)
{
    const qint64 nota = notasAcerto.nova(acerto.id(), QStringLiteral("1000.00"), QStringLiteral("D"));
    sql(QStringLiteral(
            "insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values "
            "(99101, 'DEBITO TESTE', 'D'), (99102, 'CREDITO TESTE', 'C'), (99103, 'DEMONSTRATIVO TESTE', 'M') "
            "on conflict do nothing"));
    // Stored for the whole test, this debit leaves a balance of 1000.00 - 600.00 = 400.00.
    const testing_support::OcorrenciaAcerto debito(acerto, 99101,
                                                   {.valor = QStringLiteral("600.00"), .idAcertoNotaFiscal = nota});
    // The cases are checked but not stored, so each one starts from the same 400.00: a debit of
    // 500.00 would give -100.00, a credit or statement line of 500.00 gives 900.00, a debit of
    // 400.00 gives 0.00, and one of 400.01 falls a cent below zero.
    struct Caso {
        const char *tipo;
        const char *valor;
        bool cabe;
    } casos[] = {{"D", "500.00", false},
                 {"C", "500.00", true},
                 {"M", "500.00", true},
                 {"D", "400.00", true},
                 {"D", "400.01", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.tipo), QLatin1String(c.valor)).toStdString());
        platform::db::Transaction t(db());
        EXPECT_EQ(ocorrencias_acerto::CabeNoSaldo(db(),
                                                  {acerto.id(), nota, 1, QString::fromLatin1(c.tipo),
                                                   Currency::fromText(QString::fromLatin1(c.valor))},
                                                  true),
                  c.cabe);
    }
    const auto catalogo = ocorrencias_acerto::LeCatalogo(db(), QStringLiteral("99103"));
    ASSERT_TRUE(catalogo);
    EXPECT_EQ(catalogo->descricaoTipo, QStringLiteral("Demonstrativo"));
    // An unknown code and a text that is no number both give an empty result rather than an
    // exception, so a caller has a single case to handle.
    EXPECT_FALSE(ocorrencias_acerto::LeCatalogo(db(), QStringLiteral("99999")));
    EXPECT_FALSE(ocorrencias_acerto::LeCatalogo(db(), QStringLiteral("abc")));
}

// Two clerks each adding a debit of 600.00 to an invoice of 1,000.00 at the same moment: the second
// waits on the settlement's lock, reads the first one's debit once it is committed, and is refused.
TEST_F(SettlementInvoicesTest, TwoClerksDebitingOneInvoiceAtOnceNeverTakeItBelowZero)
{
    const qint64 nota = notasAcerto.nova(acerto.id(), QStringLiteral("1000.00"), QStringLiteral("D"));
    sql(QStringLiteral("insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values "
                       "(99101, 'DEBITO TESTE', 'D') on conflict do nothing"));
    // Check and insert run in the transaction the caller has opened. The lock taken by the check
    // must last until the commit, otherwise another clerk could read the balance between the check
    // and the insert.
    const auto grava = [&](platform::db::Database &base, qint64 id) {
        const bool cabe = ocorrencias_acerto::CabeNoSaldo(
            base, {acerto.id(), nota, id, QStringLiteral("D"), Currency::fromText(QStringLiteral("600.00"))}, true);
        if (cabe)
            platform::db::executeSql(
                base,
                QStringLiteral("insert into zorva_pec.ocorrencia_acerto (id_ocorrencia_acerto, id_acerto, "
                               "id_acerto_nota_fiscal, codigo_ocorrencia, valor, origem) values "
                               "(:ID, :ID_ACERTO, :NOTA, 99101, 600.00, 'M')"),
                {{"ID", id}, {"ID_ACERTO", acerto.id()}, {"NOTA", nota}});
        return cabe;
    };
    PGconn *c = testing_support::TestDatabase::instance().openHostSession();
    auto fecha = qScopeGuard([c] { PQfinish(c); });
    platform::db::Database outro(QStringLiteral("SegundoFaturista"));
    outro.attach(c);
    // Both start as the opposite of what is expected, so the test cannot pass if one of the two
    // calls did not run.
    bool primeiro = false, segundo = true;
    const auto proxima = [] {
        return scalar(QStringLiteral("select nextval('zorva_pec.sq_ocorrencia_acerto')")).toLongLong();
    };
    // Both ids are drawn here, before the thread exists, so the second clerk's thread works on its
    // own connection alone.
    const qint64 id1 = proxima(), id2 = proxima();
    {
        platform::db::Transaction t(db());
        primeiro = grava(db(), id1);
        std::thread clerk([&] {
            platform::db::Transaction t2(outro);
            segundo = grava(outro, id2);
            t2.commit();
        });
        // The second clerk must be seen waiting before the first commits. Without the lock both
        // would read a balance of 1000.00, both would pass, and the invoice would end at -200.00.
        EXPECT_TRUE(testing_support::aguardaBloqueio(PQbackendPID(c)));
        t.commit();
        clerk.join();
    }
    EXPECT_TRUE(primeiro);
    EXPECT_FALSE(segundo);
    // One row of 600.00 confirms in the table what the two flags say: the refused debit left
    // nothing behind.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) || '/' || sum(valor) from zorva_pec.ocorrencia_acerto "
                                    "where id_acerto_nota_fiscal = %1")
                         .arg(n(nota))),
              QStringLiteral("1/600.00"));
}
