// The trade bills of outgoing invoices on the slip engine's form: one page per instalment title
// with its two copies, the bill value and the amount in words, titles linked through the
// invoice's order billing the invoice's total, and nothing for a company the clerk may not see.
#include "Builders.h"
#include "TestDatabase.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "db/Query.h"
#include "report/Document.h"
#include "report/Report.h"
#include "ui/Form.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// An outgoing invoice of the company to the client, removed with the test.
struct NotaSaida {
    qint64 sequencial;
    NotaSaida(qint64 seq, int empresa, int numero, const QString &total, qint64 cliente, qint64 pedido = 0)
        : sequencial(seq)
    {
        exec(QStringLiteral("insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, "
                            "  serie, especie, data_emissao, valor_total, situacao, codigo_cliente, sequencial_pedido) "
                            "values (%1, %2, %3, '1', 'NFe', date '2026-03-01', %4, 'I', %5, %6)")
                 .arg(seq)
                 .arg(empresa)
                 .arg(numero)
                 .arg(total)
                 .arg(cliente)
                 .arg(pedido ? QString::number(pedido) : QStringLiteral("NULL")));
    }
    ~NotaSaida()
    {
        exec(QStringLiteral("delete from zorva_mat.nota_saida where sequencial_nota_saida = %1").arg(sequencial));
    }
};

void relaciona(qint64 titulo, qint64 nota, qint64 pedido)
{
    exec(QStringLiteral("insert into zorva_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receb, "
                        "  sequencial_titulo_receber, sequencial_nota_saida, sequencial_pedido) "
                        "values (%1, %1, %2, %3)")
             .arg(titulo)
             .arg(nota ? QString::number(nota) : QStringLiteral("NULL"))
             .arg(pedido ? QString::number(pedido) : QStringLiteral("NULL")));
}

class TradeBill : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }

    Empresa empresa;
    ClienteFinanceiro cliente{ClienteFinanceiroDados{QStringLiteral("Atacado de Carnes Serra Azul Ltda"),
                                                     QStringLiteral("SERRA AZUL"),
                                                     QStringLiteral("12.abc.345/01de-35"),
                                                     QString(),
                                                     {}}};

    std::unique_ptr<TituloReceber> titulo(const QString &numero, const QString &valor, const QDate &vencimento,
                                          const QString &desconto = QStringLiteral("0"))
    {
        TituloReceberDados d;
        d.numero = numero;
        d.especieCobranca = 1;
        d.cliente = cliente.codigo();
        d.emissao = QDate(2026, 3, 1);
        d.vencimento = vencimento;
        d.valor = valor;
        d.desconto = desconto;
        if (desconto != QLatin1String("0"))
            d.dataDesconto = vencimento.addDays(-5);
        return std::make_unique<TituloReceber>(empresa, d);
    }

    // The bills of the invoices as the console's "Documentos" prints them: key 8, the query opened.
    const platform::report::Document &bills(TF_eDocImpressaoBoleto &f, const QList<qint64> &notas)
    {
        LimpaClausulaIn(8);
        for (qint64 n : notas)
            GravaClausulaIn(8, n);
        f.Q_Duplicata->close();
        f.Q_Duplicata->open();
        return f.ppRpDuplicata->generate();
    }
};

// Three instalments of one invoice: a page each in the payer's and due date's order, both copies
// with the bill's value, the invoice total, the amount in words, the formatted alphanumeric CNPJ,
// the acceptance text and the discount shown only where there is one.
TEST_F(TradeBill, EachInstalmentPrintsAPageWithTwoCopies)
{
    NotaSaida nota(986101, empresa.codigo(), 71801, QStringLiteral("27450.90"), cliente.codigo());
    auto t3 = titulo(QStringLiteral("71801/3"), QStringLiteral("9150.30"), QDate(2026, 5, 30));
    auto t1 = titulo(QStringLiteral("71801/1"), QStringLiteral("9150.30"), QDate(2026, 3, 31), QStringLiteral("91.50"));
    auto t2 = titulo(QStringLiteral("71801/2"), QStringLiteral("9150.30"), QDate(2026, 4, 30));
    for (auto *t : {t1.get(), t2.get(), t3.get()})
        relaciona(t->sequencial(), nota.sequencial, 0);

    const auto f = platform::ui::make<TF_eDocImpressaoBoleto>();
    const platform::report::Document &doc = bills(*f, {nota.sequencial});
    ASSERT_EQ(doc.pageCount(), 3);
    const QString razao = f->Q_Duplicata->fieldByName(QStringLiteral("EMPRESA")).asString();
    const char *ordem[] = {"71801/1", "71801/2", "71801/3"};
    for (int i = 0; i < 3; ++i) {
        const QStringList textos = doc.pages[i].texts();
        EXPECT_EQ(textos.count(QStringLiteral("1ª Via")), 1);
        EXPECT_EQ(textos.count(QStringLiteral("2ª Via")), 1);
        EXPECT_EQ(textos.count(QString::fromLatin1(ordem[i])), 2) << i;
        EXPECT_EQ(textos.count(QStringLiteral("9.150,30")), 2);
        EXPECT_EQ(textos.count(QStringLiteral("27.450,90")), 2);
        EXPECT_EQ(textos.count(QStringLiteral("12.ABC.345/01DE-35")), 2);
        EXPECT_EQ(textos.count(QStringLiteral("**nove mil cento e cinquenta reais e trinta centavos**")), 2);
        // The acceptance text, wrapped on the copy's width: its lines read back as one text.
        const auto *aceite = doc.pages[i].findText(QStringLiteral("Reconheço (cemos)"), true);
        ASSERT_TRUE(aceite);
        EXPECT_EQ(aceite->lines.join(u' '),
                  QStringLiteral("Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA "
                                 "MERCANTIL, na importância acima que pagarei à ") +
                      razao + QStringLiteral("., ou à sua ordem na praça e vencimento acima indicados."));
        EXPECT_EQ(textos.count(QStringLiteral("01/03/2026")), 2);
        EXPECT_EQ(textos.count(QStringLiteral("91,50")), i == 0 ? 2 : 0) << i;
        EXPECT_EQ(textos.count(QStringLiteral("Desconto de ")), i == 0 ? 2 : 0) << i;
    }
    EXPECT_EQ(doc.pages[0].texts().count(QStringLiteral("31/03/2026")), 2);
    EXPECT_EQ(doc.pages[0].texts().count(QStringLiteral("26/03/2026")), 2); // the discount's date
}

// Titles made from the order before the invoice existed bill the invoice's total, also in words;
// an invoice of a company the clerk may not see prints nothing.
TEST_F(TradeBill, OrderLinkedTitlesBillTheInvoiceTotalAndHiddenCompaniesPrintNothing)
{
    NotaSaida nota(986102, empresa.codigo(), 71802, QStringLiteral("8320.00"), cliente.codigo(), 986150);
    auto t1 = titulo(QStringLiteral("71802/1"), QStringLiteral("4160.00"), QDate(2026, 3, 31));
    auto t2 = titulo(QStringLiteral("71802/2"), QStringLiteral("4160.00"), QDate(2026, 4, 30));
    relaciona(t1->sequencial(), 0, 986150);
    relaciona(t2->sequencial(), 0, 986150);

    const auto f = platform::ui::make<TF_eDocImpressaoBoleto>();
    {
        const platform::report::Document &doc = bills(*f, {nota.sequencial});
        ASSERT_EQ(doc.pageCount(), 2);
        for (const auto &p : doc.pages) {
            EXPECT_EQ(p.texts().count(QStringLiteral("8.320,00")), 4); // the invoice and the bill, twice
            EXPECT_EQ(p.texts().count(QStringLiteral("**oito mil trezentos e vinte reais**")), 2);
        }
    }

    Empresa outra;
    // The clerk limited to another company.
    exec(QStringLiteral("insert into zorva.empresa_usuario (codigo_empresa, usuario) values (%1, 'FATURISTA')")
             .arg(outra.codigo()));
    auto limpa =
        qScopeGuard([] { exec(QStringLiteral("delete from zorva.empresa_usuario where usuario = 'FATURISTA'")); });
    f->Q_Duplicata->close();
    f->Q_Duplicata->open();
    EXPECT_TRUE(f->Q_Duplicata->isEmpty());
    EXPECT_TRUE(f->ppRpDuplicata->generate().isEmpty());
}

} // namespace
