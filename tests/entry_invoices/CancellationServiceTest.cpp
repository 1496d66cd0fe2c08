// The cancellation of entry invoices as a service, with no window: a billed current row alone by
// the database, the selected typed invoices with their titles, the refusals, and an invoice that
// another clerk cancelled or that was denied meanwhile.
#include "CancelamentoNotaEntrada.h"
#include "EntryInvoiceFixture.h"
#include "U_ZORVA.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;
using namespace cancelamento_nota_entrada;

namespace {

// Runs the cancellation of entry invoices against the test database, with scripted answers in
// place of dialogs. A case builds its rows in a Cenario, passes an Entrada through cancela, and
// compares the Resultado or Recusa that comes back. It then checks the questions Respostas
// recorded and the rows themselves, read as one string by situacoes. The rows have to exist before
// the Entrada is built, because it carries their keys.
class EntryInvoiceCancellation : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// Answers as a case needs and remembers what was asked.
struct Respostas : Perguntas {
    // A case sets only the answer that matters to it; left alone, the clerk wants no reprint and
    // confirms.
    bool reimpressao = false, confirma = true;
    QStringList perguntas;
    bool GeraNotaParaReimpressao() override
    {
        // Logged before answering, so a test can compare the whole list and notice a question too
        // many as well as a missing one.
        perguntas << QStringLiteral("reimpressao");
        return reimpressao;
    }
    bool ConfirmaCancelamento() override
    {
        perguntas << QStringLiteral("confirma");
        return confirma;
    }
};

// The commit follows a refusal too, so the later checks judge what the call itself wrote. If
// Cancela throws, the commit is not reached.
std::variant<Resultado, Recusa> cancela(const Entrada &e, Respostas &r)
{
    platform::db::Transaction t(BaseDados());
    const auto resultado = Cancela(BaseDados(), e, r);
    t.commit();
    return resultado;
}

// Joins number and status of the company's invoices in number order, such as "50C,51F". A row
// added by the cancellation lengthens the string, so it cannot go unnoticed.
QString situacoes(const Cenario &c)
{
    return sql(QStringLiteral("select string_agg(nota_entrada || situacao, ',' order by nota_entrada) from "
                              "zorva_mat.nota_entrada where codigo_empresa = %1")
                   .arg(c.empresa.codigo()));
}

QVariant chave(const NotaEntradaAvulsa &n)
{
    return QVariant::fromValue(qint64(n.sequencial()));
}

} // namespace

TEST_F(EntryInvoiceCancellation, ABilledCurrentRowIsCancelledAloneByTheDatabase)
{
    // Each pass builds its own Cenario, so the numbers 50 and 51 start afresh for both answers.
    for (const bool reimpressao : {true, false}) {
        SCOPED_TRACE(reimpressao);
        Cenario c;
        NotaEntradaAvulsaDados a = c.nota(50), b = c.nota(51);
        a.especieGado = b.especieGado = true;
        NotaEntradaAvulsa n1(c.empresa, c.fornecedor, a), n2(c.empresa, c.fornecedor, b);
        Respostas r;
        r.reimpressao = reimpressao;
        // Both rows are selected, yet only the current one, n1, is to change.
        EXPECT_EQ(cancela({0, 2, 0, chave(n1), {chave(n1), chave(n2)}}, r),
                  (std::variant<Resultado, Recusa>(Resultado::FaturadaCancelada)));
        EXPECT_EQ(r.perguntas, QStringList{QStringLiteral("reimpressao")});
        // A yes to the reprint adds a third invoice, numbered 51 + 1 = 52 and with status F; a no
        // leaves the two rows.
        EXPECT_EQ(situacoes(c), reimpressao ? QStringLiteral("50C,51F,52F") : QStringLiteral("50C,51F"));
    }
}

TEST_F(EntryInvoiceCancellation, TypedInvoicesAreCancelledAllSelectedWithTheirTitles)
{
    Cenario c;
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, c.nota(60)), n2(c.empresa, c.fornecedor, c.nota(61)),
        n3(c.empresa, c.fornecedor, c.nota(62));
    // One title per invoice, so the count starts at 3 and drops by one for each title removed.
    const TituloPagar t1(c.empresa, {.notaEntrada = n1.sequencial()}), t2(c.empresa, {.notaEntrada = n2.sequencial()}),
        t3(c.empresa, {.notaEntrada = n3.sequencial()});
    const QString titulos =
        QStringLiteral("select count(*) from zorva_fin.titulo_pagar where codigo_empresa = %1").arg(c.empresa.codigo());

    Respostas nao;
    nao.confirma = false;
    EXPECT_EQ(cancela({0, 2, 0, chave(n1), {chave(n1), chave(n2)}}, nao),
              (std::variant<Resultado, Recusa>(Resultado::Desistiu)));
    EXPECT_EQ(situacoes(c), QStringLiteral("60F,61F,62F"));

    // Meanwhile another clerk cancelled invoice 61: it is left as it is, and so is its title.
    exec(QStringLiteral("update zorva_mat.nota_entrada set situacao = 'C' where sequencial_nota_entrada = %1")
             .arg(n2.sequencial()));
    Respostas sim;
    // Of the two selected, only 60 still goes from F to C; 62 was never selected and stays F.
    EXPECT_EQ(cancela({0, 2, 0, chave(n1), {chave(n1), chave(n2)}}, sim),
              (std::variant<Resultado, Recusa>(Resultado::DigitadasCanceladas)));
    EXPECT_EQ(sim.perguntas, QStringList{QStringLiteral("confirma")});
    EXPECT_EQ(situacoes(c), QStringLiteral("60C,61C,62F"));
    // 3 titles less the one of invoice 60. The title of 61 still counts although its invoice is
    // cancelled.
    EXPECT_EQ(sql(titulos), QStringLiteral("2"));
}

TEST_F(EntryInvoiceCancellation, RefusalsComeBeforeAnyQuestion)
{
    Cenario c;
    NotaEntradaAvulsa n1(c.empresa, c.fornecedor, c.nota(70));
    exec(QStringLiteral(
             "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente) values (%1, %1, 0)")
             .arg(n1.sequencial()));
    // The first and last cases differ only in the selected keys: with none, SemSelecao is the
    // answer even where the other values lead to EmissorExterno.
    const struct {
        const char *caso;
        Entrada entrada;
        Recusa recusa;
        QString mensagem;
    } casos[] = {
        {"the outside emitter in NF-e production",
         {1, 1, 1, chave(n1), {chave(n1)}},
         Recusa::EmissorExterno,
         QStringLiteral("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Zorva.")},
        {"an empty list",
         {0, 2, 0, QVariant(), {}},
         Recusa::NenhumaNota,
         QStringLiteral("Nenhuma nota selecionada para cancelar!")},
        {"no row selected",
         {1, 1, 1, chave(n1), {}},
         Recusa::SemSelecao,
         QStringLiteral("É necessário selecionar a(s) nota(s) que deseja cancelar!")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Respostas r;
        EXPECT_EQ(cancela(caso.entrada, r), (std::variant<Resultado, Recusa>(caso.recusa)));
        EXPECT_EQ(Mensagem(caso.recusa), caso.mensagem);
        EXPECT_TRUE(r.perguntas.isEmpty());
    }
    // Read once after the three refusals: none of them touched the invoice.
    EXPECT_EQ(situacoes(c), QStringLiteral("70F"));
}
