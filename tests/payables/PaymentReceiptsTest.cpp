// The payment receipts of the payable title list: one per payee in each layout, the amount in
// figures and in the database's words of that same amount, the wording by the payments of the
// date, the payment and observation lines each layout takes, the closing sentence by settlement,
// the company's alphanumeric CNPJ with its letters, the dates that reach the receipts, and the
// list's date prompt and payment check before the preview.
#include "PayablesFixture.h"
#include "ReciboPagamento.h"
#include "U_Preview.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_DataPagamento.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Transaction.h"
#include "report/Report.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
namespace recibo = recibo_pagamento;
using recibo::Layout;

namespace {

class PaymentReceipts : public PayablesTest {};

const QDate kDia(2026, 11, 16);

// Two payees of one company: X with a title settled on the day and an open one, Y with one title
// settled on the day; the payments each case makes.
struct Cenario {
    Empresa empresa;
    Pecuarista x, y;
    std::unique_ptr<TituloPagar> quitado, aberto, outro;
    Cenario()
    {
        auto titulo = [&](const Pecuarista &p, const char *numero, const char *valor) {
            TituloPagarDados d;
            d.fornecedor = p.codigoFornecedor();
            d.numero = QString::fromLatin1(numero);
            d.emissao = QDate(2026, 10, 1);
            d.vencimento = QDate(2026, 11, 15);
            d.valor = QString::fromLatin1(valor);
            d.origem = QStringLiteral("D");
            return std::make_unique<TituloPagar>(empresa, d);
        };
        quitado = titulo(x, "RX-1", "1234.56");
        aberto = titulo(x, "RX-2", "5000.00");
        outro = titulo(y, "RY-1", "800.00");
        exec(QStringLiteral(
                 "insert into zorva_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, pagar) values "
                 "(881, 'Banco Teste', 'B', 1), (882, 'Cancelamento Teste', 'N', 1) on conflict do nothing;"
                 "update zorva_fin.titulo_pagar set data_baixa = '%1' where sequencial_titulo_pagar in (%2, %3)")
                 .arg(kDia.toString(Qt::ISODate))
                 .arg(quitado->sequencial())
                 .arg(outro->sequencial()));
    }
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.movimento_bancario where id_movimento_bancario between 881000 and "
                            "881999"));
    }
    int proximo = 881000;
    // A payment of the title on a day, with its bank movement.
    void paga(const TituloPagar &t, const char *valor, const QDate &dia, const QString &obs = {}, int tipo = 881)
    {
        const int id = ++proximo;
        exec(QStringLiteral(
                 "insert into zorva_fin.movimento_bancario (id_movimento_bancario, sequencial_conta_corrente, "
                 "tipo_movimento, documento, data_movimento, valor) values (%1, 601, 'TED', 'D%1', '%2', %3);"
                 "insert into zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, "
                 "id_movimento_bancario, codigo_tipo_baixa, data_pagamento, valor, observacao) values "
                 "(%1, %4, %1, %5, '%2', %3, %6)")
                 .arg(id)
                 .arg(dia.toString(Qt::ISODate))
                 .arg(QLatin1String(valor))
                 .arg(t.sequencial())
                 .arg(tipo)
                 .arg(obs.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + obs + QLatin1Char('\'')));
    }
    // The receipts' key list on the library's session.
    void seleciona(std::initializer_list<const TituloPagar *> titulos)
    {
        platform::db::Transaction t(BaseDados());
        LimpaClausulaIn(0);
        for (const TituloPagar *p : titulos)
            GravaClausulaIn(0, p->sequencial());
        t.commit();
    }
};

QString extenso(const char *valor)
{
    return QStringLiteral("(") + sql(QStringLiteral("select zorva.extenso(%1, 1)").arg(QLatin1String(valor))) +
           QStringLiteral(")");
}

// The texts of each page of the receipts.
QList<QStringList> paginas(TF_Titulo_Pagar_DataPagamento &w, Layout layout)
{
    const std::unique_ptr<platform::report::Report> r = w.Relatorio(layout);
    QList<QStringList> out;
    for (const platform::report::Page &p : r->generate().pages)
        out << p.texts();
    return out;
}

int conta(const QStringList &textos, const QString &t)
{
    return int(textos.count(t));
}

} // namespace

TEST(PayableReceiptRules, TheWordingAndTheDateFollowThePayments)
{
    using recibo::Historico;
    using recibo::Pagamento;
    auto h = [](int qtd, QDate baixa) {
        Historico r;
        Pagamento p;
        p.dataPagamento = kDia;
        p.dataBaixa = baixa;
        p.qtdBaixas = qtd;
        r.pagamentos << p;
        return r;
    };
    EXPECT_EQ(recibo::Redacao(h(1, QDate())), QStringLiteral("referente ao pagamento parcial do(s):"));
    EXPECT_EQ(recibo::Redacao(h(1, kDia)), QStringLiteral("referente ao pagamento total do(s):"));
    EXPECT_EQ(recibo::Redacao(h(3, kDia.addDays(2))), QStringLiteral("referente ao pagamento parcial do(s):"));
    EXPECT_EQ(recibo::Redacao(h(3, kDia)), QStringLiteral("referente ao pagamento final do(s):"));
    EXPECT_EQ(recibo::Redacao(Historico{}), QString());
    const QDate hoje(2026, 12, 19);
    EXPECT_EQ(recibo::DataDoRecibo(QDate(1970, 1, 1), hoje), QDate(1970, 1, 1));
    EXPECT_EQ(recibo::DataDoRecibo(hoje.addDays(3650), hoje), hoje.addDays(3650));
    EXPECT_FALSE(recibo::DataDoRecibo(QDate(1969, 12, 31), hoje));
    EXPECT_FALSE(recibo::DataDoRecibo(hoje.addDays(3651), hoje));
    EXPECT_FALSE(recibo::DataDoRecibo(QDate(), hoje));
    for (const char *l : {"LAYOUT_B", "layout_c", "LAYOUT_D", "LAYOUT_E", "LAYOUT_F", "LAYOUT_X", ""}) {
        SCOPED_TRACE(l);
        EXPECT_EQ(recibo::PedeData(recibo::LayoutDaConfiguracao(QString::fromLatin1(l))),
                  QByteArray(l).toUpper().endsWith("_C") || QByteArray(l).endsWith("_D"));
    }
}

TEST_F(PaymentReceipts, EachLayoutPrintsItsReceiptsWithTheirAmountsInFiguresAndWords)
{
    Cenario c;
    c.paga(*c.quitado, "1000.00", kDia, QStringLiteral("Primeira parte"));
    c.paga(*c.quitado, "234.56", kDia);
    c.paga(*c.aberto, "2000.00", kDia, QStringLiteral("Combinado com o gerente"));
    c.paga(*c.aberto, "500.00", kDia.addDays(-5));
    c.paga(*c.outro, "800.00", kDia);
    c.seleciona({c.quitado.get(), c.aberto.get(), c.outro.get()});
    auto w = ui::make<TF_Titulo_Pagar_DataPagamento>();
    w->FormCreate(w.get());
    w->AbreEmpresa(c.empresa.codigo());

    // B, E and F: X gets two receipts (its settled and its open titles), Y one; each shows what
    // was paid to its own payee, in figures and in the words of that amount.
    for (const Layout layout : {Layout::B, Layout::E, Layout::F}) {
        SCOPED_TRACE(int(layout));
        Configuracao cfg("imprime_recibo_pagar",
                         layout == Layout::F ? QStringLiteral("'LAYOUT_F'") : QStringLiteral("'LAYOUT_B'"));
        const QList<QStringList> p = paginas(*w, layout);
        ASSERT_EQ(p.size(), 3);
        int deX = 0;
        for (const QStringList &t : p) {
            const bool x = t.contains(QStringLiteral("RX-1, RX-2"));
            deX += x;
            EXPECT_EQ(conta(t, x ? QStringLiteral("3.734,56") : QStringLiteral("800,00")), 4)
                << t.join(u'|').toStdString();
            EXPECT_EQ(conta(t, x ? extenso("3734.56") : extenso("800")), 2);
            EXPECT_EQ(conta(t, QStringLiteral("1ª Via")) + conta(t, QStringLiteral("2ª Via")), 2);
        }
        EXPECT_EQ(deX, 2);
        if (layout == Layout::F) {
            // The settled receipt quits in full, the open one only confirms; the forms of payment.
            // (a wrapped text is compared without its blanks and line breaks)
            auto compacto = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
            QStringList fechamentos;
            for (const QStringList &t : p)
                for (const QString &s : t)
                    if (s.startsWith(QStringLiteral("Por ser verdade")))
                        fechamentos << compacto(s);
            EXPECT_EQ(fechamentos.count(compacto(QStringLiteral("Por ser verdade, firmo o presente recibo. "))), 2);
            EXPECT_EQ(
                fechamentos.count(compacto(QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, "
                                                          "geral e irrevogável quitação, nada mais tendo a "
                                                          "receber. "))),
                4);
            EXPECT_TRUE(std::any_of(p[0].begin(), p[0].end(), [](const QString &s) {
                return s.startsWith(QStringLiteral("Tipo: Banco Teste")) &&
                       s.contains(QStringLiteral("Valor : 2.000,00"));
            })) << p[0].join(u'|').toStdString();
        }
    }

    // C and D: the payments of the day; C one receipt per row, D one per payee.
    Configuracao cfg("imprime_recibo_pagar", QStringLiteral("'LAYOUT_C'"));
    w->data_pagamento->setDate(kDia);
    const QList<QStringList> pc = paginas(*w, Layout::C);
    ASSERT_EQ(pc.size(), 3);
    const QStringList &x1 = pc[0];
    EXPECT_EQ(conta(x1, QStringLiteral("3.234,56")), 4) << x1.join(u'|').toStdString();
    EXPECT_EQ(conta(x1, extenso("3234.56")), 2);
    EXPECT_EQ(conta(x1, QStringLiteral("referente ao pagamento final do(s):")), 2);
    // observations of two payments of different titles: each title's number
    EXPECT_EQ(conta(x1, QStringLiteral("Título No. RX-1: ")), 2);
    EXPECT_EQ(conta(x1, QStringLiteral("Combinado com o gerente")), 2);
    EXPECT_EQ(conta(pc[2], QStringLiteral("referente ao pagamento total do(s):")), 2) << pc[2].join(u'|').toStdString();
    const QList<QStringList> pd = paginas(*w, Layout::D);
    ASSERT_EQ(pd.size(), 2);
    EXPECT_EQ(conta(pd[0], QStringLiteral("1ª Via")), 1);
    EXPECT_EQ(conta(pd[0], QStringLiteral("2ª Via")), 0);
}

TEST_F(PaymentReceipts, LayoutCTakesFourPaymentsAndFourObservationsAndDTakesEveryPayment)
{
    Cenario c;
    c.paga(*c.aberto, "10.00", kDia, QStringLiteral("primeira"));
    c.paga(*c.aberto, "20.00", kDia, QStringLiteral("segunda"));
    for (const char *v : {"30.00", "40.00", "50.00", "60.00"})
        c.paga(*c.aberto, v, kDia);
    c.seleciona({c.aberto.get()});
    Configuracao cfg("imprime_recibo_pagar", QStringLiteral("'LAYOUT_C'"));
    auto w = ui::make<TF_Titulo_Pagar_DataPagamento>();
    w->FormCreate(w.get());
    w->AbreEmpresa(c.empresa.codigo());
    w->data_pagamento->setDate(kDia);
    auto linhas = [](const QStringList &t) {
        return int(std::count_if(t.begin(), t.end(),
                                 [](const QString &s) { return s.startsWith(QStringLiteral("Banco Teste Nº")); }));
    };
    const QList<QStringList> pc = paginas(*w, Layout::C);
    ASSERT_EQ(pc.size(), 1);
    EXPECT_EQ(linhas(pc[0]), 8) << pc[0].join(u'|').toStdString(); // four on each copy
    // each payment of a title paid more than once on the day says its amount
    EXPECT_TRUE(std::any_of(pc[0].begin(), pc[0].end(), [](const QString &s) {
        return s.startsWith(QStringLiteral("Banco Teste Nº D881001 do Banco 748 - ")) &&
               s.contains(QStringLiteral(" no valor de ")) && s.endsWith(QStringLiteral("10,00"));
    })) << pc[0].join(u'|').toStdString();
    // two observations of one title: its number once, then a blank line
    EXPECT_EQ(conta(pc[0], QStringLiteral("Título No. RX-2: ")), 2);
    EXPECT_EQ(conta(pc[0], QStringLiteral(" ")), 2);
    EXPECT_EQ(conta(pc[0], QStringLiteral("referente ao pagamento parcial do(s):")), 2);
    const QList<QStringList> pd = paginas(*w, Layout::D);
    ASSERT_EQ(pd.size(), 1);
    EXPECT_EQ(linhas(pd[0]), 6);
    EXPECT_EQ(conta(pd[0], QStringLiteral("210,00")), 2);
}

TEST_F(PaymentReceipts, AnAlphanumericCnpjKeepsItsLetters)
{
    EXPECT_EQ(sql(QStringLiteral("select zorva.formata_cnpj('12ABC34501DE35')")), QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(sql(QStringLiteral("select zorva.formata_cnpj('12.abc.345/01de-35')")),
              QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(sql(QStringLiteral("select zorva.formata_cnpj('12345678000195')")), QStringLiteral("12.345.678/0001-95"));
    Cenario c;
    exec(QStringLiteral("update zorva_fis.empresa set cgc = '12.ABC.345/01DE-35', inscricao_estadual = '283456789' "
                        "where codigo_empresa = %1")
             .arg(c.empresa.codigo()));
    c.paga(*c.outro, "800.00", kDia);
    c.seleciona({c.outro.get()});
    Configuracao cfg("imprime_recibo_pagar", QStringLiteral("'LAYOUT_F'"));
    auto w = ui::make<TF_Titulo_Pagar_DataPagamento>();
    w->FormCreate(w.get());
    w->AbreEmpresa(c.empresa.codigo());
    const QList<QStringList> p = paginas(*w, Layout::F);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(conta(p[0], QStringLiteral("12.ABC.345/01DE-35")), 2) << p[0].join(u'|').toStdString();
    EXPECT_EQ(conta(p[0], QStringLiteral("28.345.678-9")), 2);
}

TEST_F(PaymentReceipts, TheListAsksForTheDateOnlyInLayoutsCAndDAndChecksThePaymentBeforeThePreview)
{
    Cenario c;
    ui::ScriptedUi roteiro;
    roteiro.clock = QDateTime(QDate(2026, 12, 19), QTime(10, 0));
    auto lista = ui::make<TF_Titulo_Pagar>();
    lista->show();
    lista->CheckBox2->setChecked(true);
    lista->CheckBox3->setChecked(true);
    ui::guarded([&] { lista->B_PesquisaClick(lista->B_Pesquisa); });
    ASSERT_TRUE(lista->Q_TituloPagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), c.aberto->sequencial()));
    lista->DBGrid1->selectRow(lista->Q_TituloPagar->recordIndex());
    auto clica = [&] { ui::guarded([&] { lista->B_ReciboClick(lista->B_Recibo); }); };
    {
        // C: no payment at all, then the prompt with the latest payment's date; an empty date is refused.
        Configuracao cfg("imprime_recibo_pagar", QStringLiteral("'LAYOUT_C'"));
        clica();
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Não existe Pagamento nesta data!"));
        c.paga(*c.aberto, "70.00", kDia.addDays(-3));
        c.paga(*c.aberto, "30.00", kDia);
        QDate proposta;
        roteiro.onModal([&](QDialog &d) {
            auto &w = static_cast<TF_Titulo_Pagar_DataPagamento &>(d);
            proposta = w.data_pagamento->date();
            w.data_pagamento->clearDate();
            w.B_OKClick(w.B_OK);
            EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Informe uma data válida !"));
            return ui::mrCancel;
        });
        clica();
        EXPECT_EQ(proposta, kDia);
        EXPECT_EQ(roteiro.modalWindows, QStringList{QStringLiteral("F_Titulo_Pagar_DataPagamento")});
    }
    {
        // F: no prompt; the preview shows the receipt of what was paid.
        Configuracao cfg("imprime_recibo_pagar", QStringLiteral("'LAYOUT_F'"));
        roteiro.clear();
        QStringList textos;
        roteiro.onModal([&](QDialog &d) {
            auto &v = static_cast<TF_Preview &>(d);
            EXPECT_NE(v.ppViewer1, nullptr);
            return ui::mrCancel;
        });
        clica();
        EXPECT_EQ(roteiro.modalWindows, QStringList{QStringLiteral("F_Preview")});
    }
    {
        // B: a payee paid nothing is refused with the title's number.
        Configuracao cfg("imprime_recibo_pagar", QStringLiteral("'LAYOUT_B'"));
        ASSERT_TRUE(lista->Q_TituloPagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), c.outro->sequencial()));
        lista->DBGrid1->clearRowSelection();
        lista->DBGrid1->selectRow(lista->Q_TituloPagar->recordIndex());
        roteiro.clear();
        clica();
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Não existe pagamento para o título RY-1!"));
        EXPECT_TRUE(roteiro.modalWindows.isEmpty());
    }
}
