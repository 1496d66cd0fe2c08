// The conversion of "Liquidação de Títulos" in-process under the scripted seam: "Detalhes
// Recebimento" with the origins of one client and the new titles made in its dialog (each
// proposing what is still to cover, a promissory note when the species "NPR" exists), the totals
// compared as shown, the conversion committed by "OK" only, no new title left by "Cancela" or a
// failed recording; and the promissory note of a title read from the report's page model.
#include "Builders.h"
#include "JanelaLiquidacao.h"
#include "LiquidacaoTitulos.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "U_Preview.h"
#include "U_RRelatorioNotaPromissoria.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Conversao.h"
#include "U_Recebimento_Titulo_Conversao_Detalhe.h"
#include "U_ZORVA.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "core/Format.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "report/ReportViewer.h"
#include "report/TextMeasure.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QComboBox>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;

namespace {

QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

class ConversionWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// A company with its parameters, a client with open titles of 300,00 and 200,00 on a revenue
// commitment, and a conversion type; what a case records is removed at its end.
struct Cenario {
    Empresa empresa;
    ClienteFinanceiro cliente;
    const QDate hoje = QDate::currentDate();
    Empenho receita{{0, QStringLiteral("RECEITA DE CONVERSAO"), 20}};
    TipoBaixa conversao{{0, QStringLiteral("CONVERSAO DA JANELA"), QStringLiteral("V")}};
    TituloReceber o1{empresa, titulo("CV-1", "300.00")};
    TituloReceber o2{empresa, titulo("CV-2", "200.00")};

    Cenario()
    {
        exec(QStringLiteral("insert into zorva_fin.parametros (id_parametro, codigo_empresa) "
                            "values (nextval('zorva_fin.sq_parametros'), %1)")
                 .arg(empresa.codigo()));
    }
    ~Cenario()
    {
        exec(QStringLiteral(
                 "delete from zorva_fin.item_conversao_receber where codigo_empresa = %1;"
                 "delete from zorva_fin.conversao_titulo_receber where codigo_empresa = %1;"
                 "delete from zorva_fin.recebimento_fatura where sequencial_titulo_receber in "
                 "  (select sequencial_titulo_receber from zorva_fin.titulo_receber where codigo_empresa = %1);"
                 "delete from zorva_fin.work_recebimento_dados where sequencial_titulo_receber in "
                 "  (select sequencial_titulo_receber from zorva_fin.titulo_receber where codigo_empresa = %1);"
                 "delete from zorva_fin.titulo_receber where codigo_empresa = %1 and origem = 'D' "
                 "  and sequencial_titulo_receber not in (%2, %3);"
                 "delete from zorva_fin.parametros where codigo_empresa = %1")
                 .arg(empresa.codigo())
                 .arg(o1.sequencial())
                 .arg(o2.sequencial()));
    }
    TituloReceberDados titulo(const char *numero, const char *valor) const
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.valor = QLatin1String(valor);
        d.cliente = cliente.codigo();
        d.empenho = receita.codigo();
        d.emissao = hoje.addDays(-20);
        d.vencimento = hoje.addDays(10);
        return d;
    }
    // The new titles of the company (those the case did not make itself).
    QString novos() const
    {
        return sql(QStringLiteral("select coalesce(string_agg(concat_ws('|', t.valor, e.codigo_especie, t.origem, "
                                  "t.codigo_cliente = %4, t.data_emissao::date = current_date), ',' order by "
                                  "t.sequencial_titulo_receber), '') from zorva_fin.titulo_receber t left join "
                                  "zorva_fin.especie_titulo e using (sequencial_especie_titulo) where t.codigo_empresa "
                                  "= %1 and t.sequencial_titulo_receber not in (%2, %3)")
                       .arg(empresa.codigo())
                       .arg(o1.sequencial())
                       .arg(o2.sequencial())
                       .arg(cliente.codigo()));
    }
    QString conversoes() const
    {
        return sql(
            QStringLiteral(
                "select (select count(*) from zorva_fin.conversao_titulo_receber where codigo_empresa = %1) || '|' "
                "|| (select count(*) from zorva_fin.item_conversao_receber where codigo_empresa = %1 and origem "
                "= 'O') || '|' || (select count(*) from zorva_fin.item_conversao_receber where codigo_empresa = "
                "%1 and origem = 'D')")
                .arg(empresa.codigo()));
    }
};

// "Liquidação de Títulos" on the scenario's company with the conversion type chosen.
struct Janela : JanelaLiquidacao {
    explicit Janela(const Cenario &c) : JanelaLiquidacao(c.empresa.codigo(), c.hoje, c.hoje.addDays(30))
    {
        escolheTipo(c.conversao.codigo());
    }
    // "Baixar" of every listed title, the conversion window handed to the step.
    void baixa(std::function<void(TF_Recebimento_Titulo_Conversao &)> passo)
    {
        for (int i = 0; i < w.Q_Titulo_Aberto->recordCount(); ++i)
            w.DBGrid3->selectRow(i);
        roteiro.onModal([passo](QDialog &) {
            passo(*F_Recebimento_Titulo_Conversao);
            return ui::mrOk;
        });
        ui::guarded([this] { w.b_baixarClick(nullptr); });
    }
    // The next dialog of a new title: its value and species as proposed, then the value typed and
    // the title saved.
    void proximoTitulo(QString *proposto, const char *valor)
    {
        roteiro.onModal([=](QDialog &) {
            TF_Recebimento_Titulo_Conversao_Detalhe &d = *F_Recebimento_Titulo_Conversao_Detalhe;
            platform::db::Query &q = *F_Recebimento_Titulo_Conversao->Q_Titulo_Destino;
            if (proposto)
                *proposto = platform::formatCurrency(QStringLiteral(",0.00"),
                                                     q.fieldByName(QStringLiteral("VALOR")).asCurrency()) +
                            QLatin1Char('|') + q.fieldByName(QStringLiteral("CODIGO_ESPECIE")).asString();
            q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setValue(QDate::currentDate().addDays(40));
            q.fieldByName(QStringLiteral("VALOR"))
                .setAsCurrency(platform::Currency::fromText(QString::fromLatin1(valor)));
            ui::guarded([&] { d.B_GravaClick(d.B_Grava); });
            return ui::mrOk;
        });
    }
};

// 300,00 and 200,00 converted into two notes: the first proposes 500,00, the second 250,00 and a
// third, once the total is reached, 0,00; 499,99 is refused with nothing written, 500,004 passes;
// "OK" commits one conversion with two origin items and two destination items, the origins
// settled, the notes of the origins' client with the settlement date as issue date.
TEST_F(ConversionWindow, TwoTitlesConvertedIntoTwoNotes)
{
    Cenario c;
    Janela j(c);
    QString cliente, origem, p1, p2, p3, totalDestino, recusa;
    QString antesDoOk;
    j.baixa([&](TF_Recebimento_Titulo_Conversao &w) {
        cliente = w.Label_Cliente->text();
        origem = w.Label_Total->text();
        j.proximoTitulo(&p1, "250.00");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        j.proximoTitulo(&p2, "249.99");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        totalDestino = w.lbTotalTitulo->text();
        j.roteiro.clear();
        ui::guarded([&] { w.B_OKClick(w.B_OK); });
        recusa = j.roteiro.lastMessage();
        // The second note changed to 250,004.
        j.roteiro.onModal([&](QDialog &) {
            w.Q_Titulo_Destino->fieldByName(QStringLiteral("VALOR"))
                .setAsCurrency(platform::Currency::fromText(u"250.004"));
            ui::guarded([&] { F_Recebimento_Titulo_Conversao_Detalhe->B_GravaClick(nullptr); });
            return ui::mrOk;
        });
        ui::guarded([&] { w.b_modificaClick(w.b_modifica); });
        // A third, once the total is reached, proposes nothing.
        j.roteiro.onModal([&](QDialog &) {
            p3 = platform::formatCurrency(QStringLiteral(",0.00"),
                                          w.Q_Titulo_Destino->fieldByName(QStringLiteral("VALOR")).asCurrency());
            return ui::mrCancel;
        });
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        antesDoOk = c.conversoes() + QLatin1Char('/') + c.novos();
        ui::guarded([&] { w.B_OKClick(w.B_OK); });
    });
    EXPECT_EQ(cliente, QStringLiteral("%1 - Cliente de Teste Ltda").arg(c.cliente.codigo()));
    EXPECT_EQ(origem, QStringLiteral("500,00"));
    EXPECT_EQ(p1, QStringLiteral("500,00|NPR"));
    EXPECT_EQ(p2, QStringLiteral("250,00|NPR"));
    EXPECT_EQ(p3, QStringLiteral("0,00"));
    EXPECT_EQ(totalDestino, QStringLiteral("499,99"));
    EXPECT_EQ(recusa, QStringLiteral("Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\n"
                                     "Processamento Cancelado."));
    EXPECT_EQ(antesDoOk, QStringLiteral("0|0|0/")); // nothing committed before "OK"
    EXPECT_EQ(c.conversoes(), QStringLiteral("1|2|2"));
    EXPECT_EQ(c.novos(), QStringLiteral("250.00|NPR|D|t|t,250.00|NPR|D|t|t"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where data_baixa is not null and "
                                 "codigo_tipo_baixa = %1")
                      .arg(c.conversao.codigo())),
              QStringLiteral("2"));
    // The list shows what is still open: nothing.
    EXPECT_EQ(j.w.Q_Titulo_Aberto->recordCount(), 0);
}

// Without the species "NPR" a new title has no species until the clerk chooses one; a commitment
// outside the revenue groups is refused on saving.
TEST_F(ConversionWindow, TheNewTitlesDefaultsAndChecks)
{
    Cenario c;
    Janela j(c);
    exec(QStringLiteral("update zorva_fin.especie_titulo set codigo_especie = 'NPX' where codigo_especie = 'NPR'"));
    auto volta = qScopeGuard([] {
        exec(QStringLiteral("update zorva_fin.especie_titulo set codigo_especie = 'NPR' where codigo_especie = 'NPX'"));
    });
    QString especie, recusa;
    int linhas = -1;
    j.baixa([&](TF_Recebimento_Titulo_Conversao &w) {
        j.roteiro.onModal([&](QDialog &) {
            platform::db::Query &q = *w.Q_Titulo_Destino;
            especie = q.fieldByName(QStringLiteral("CODIGO_ESPECIE")).asString() + QLatin1Char('|');
            q.fieldByName(QStringLiteral("CODIGO_ESPECIE")).setValue(QStringLiteral("DM"));
            q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(1001); // a cattle purchase
            ui::guarded([&] { F_Recebimento_Titulo_Conversao_Detalhe->B_GravaClick(nullptr); });
            recusa = j.roteiro.lastMessage();
            return ui::mrCancel;
        });
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        linhas = w.Q_Titulo_Destino->recordCount();
        ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
    });
    EXPECT_EQ(especie, QStringLiteral("|"));
    EXPECT_EQ(recusa, QStringLiteral(
                          "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"));
    EXPECT_EQ(linhas, 0);
    EXPECT_EQ(c.novos(), QString());
}

// "Cancela" leaves no new title; a recording that fails leaves none either, the window open with
// its titles until it is cancelled; the origins stay open.
TEST_F(ConversionWindow, CancelAndAFailedRecordingLeaveNoNewTitle)
{
    Cenario c;
    {
        Janela j(c);
        j.baixa([&](TF_Recebimento_Titulo_Conversao &w) {
            j.proximoTitulo(nullptr, "500.00");
            ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
            ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
        });
        EXPECT_EQ(c.novos(), QString());
    }
    exec(QStringLiteral("create function pg_temp.sem_conversao() returns trigger language plpgsql as $$ begin "
                        "raise exception 'falha na conversão'; end $$;"
                        "create trigger sem_conversao before insert on zorva_fin.conversao_titulo_receber for each row "
                        "execute function pg_temp.sem_conversao()"));
    auto remove =
        qScopeGuard([] { exec(QStringLiteral("drop trigger sem_conversao on zorva_fin.conversao_titulo_receber")); });
    Janela j(c);
    bool aberta = false;
    int titulos = -1;
    j.baixa([&](TF_Recebimento_Titulo_Conversao &w) {
        j.proximoTitulo(nullptr, "500.00");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        ui::guarded([&] { w.B_OKClick(w.B_OK); });
        aberta = w.isVisible();
        titulos = w.Q_Titulo_Destino->recordCount();
        ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(titulos, 1);
    EXPECT_EQ(c.novos(), QString());
    EXPECT_EQ(c.conversoes(), QStringLiteral("0|0|0"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where data_baixa is null and "
                                 "sequencial_titulo_receber in (%1, %2)")
                      .arg(c.o1.sequencial())
                      .arg(c.o2.sequencial())),
              QStringLiteral("2"));
}

// The texts of the first page of the promissory notes a preview shows, by item name.
struct Notas {
    QStringList chaves;
    QHash<QString, QString> textos;
    int paginas = 0;
};
std::function<int(QDialog &)> leNotas(Notas &n)
{
    return [&n](QDialog &d) {
        platform::report::Report *r = static_cast<TF_Preview &>(d).ppViewer1->report();
        const platform::report::Document &doc = r->generate();
        n.paginas = doc.pageCount();
        if (!doc.isEmpty())
            for (const auto &it : doc.pages.first().items)
                if (it.kind == platform::report::PageItem::Text)
                    n.textos.insert(it.name, it.text());
        // The key list is the connection's own.
        n.chaves = platform::db::selectValue(BaseDados(),
                                             QStringLiteral("select string_agg(numero::text, ',' order by numero) "
                                                            "from zorva.clausula_in where chave = 0"))
                       .toString()
                       .split(QLatin1Char(','), Qt::SkipEmptyParts);
        return ui::mrCancel;
    };
}

// A note of 1.234,50 due on 05/03/2027: the due date and the amount in words, each on two lines
// that end in asterisks at the label's edge, the amount in reais and centavos, the payee, the
// issuer and the place and date of issue; the conversion window prints its current title only.
TEST_F(ConversionWindow, ThePromissoryNote)
{
    Cenario c;
    TituloReceberDados d = c.titulo("NP-77", "1234.50");
    d.vencimento = QDate(2027, 3, 5);
    d.emissao = QDate(2026, 12, 19);
    TituloReceber nota(c.empresa, d);
    TituloReceber outra(c.empresa, c.titulo("NP-78", "10.00"));
    exec(QStringLiteral(
             "update zorva_fin.cliente set endereco = 'Rua das Flores', numero = '12', bairro = 'Centro', "
             "cidade = 'Campo Grande', uf = 'MS', inscricao_estadual = '28.000.111-2' where codigo_cliente = %1")
             .arg(c.cliente.codigo()));
    ui::ScriptedUi roteiro;
    Notas n;
    roteiro.onModal(leNotas(n));
    ui::guarded([&] { ImprimeNotasPromissorias({nota.sequencial(), outra.sequencial()}); });
    EXPECT_EQ(n.paginas, 2); // one note per page
    EXPECT_EQ(n.chaves.size(), 2);
    const auto t = [&n](const char *nome) { return n.textos.value(QString::fromLatin1(nome)); };
    EXPECT_EQ(t("QRDBText_Dia") + QLatin1Char('/') + t("QRDBText_Mes") + QLatin1Char('/') + t("QRDBText_Ano"),
              QStringLiteral("05/Março/2027"));
    EXPECT_EQ(t("QRDBText_Valor"), QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(t("QRDBText_Numero"), QStringLiteral("NP-77"));
    EXPECT_EQ(t("QRDBText_Empresa"), QStringLiteral("Frigorífico de Teste Ltda"));
    EXPECT_EQ(t("QRDBText_Cidade"), QStringLiteral("Campo Grande/MS"));
    EXPECT_EQ(t("QRDBText_Rg"), QStringLiteral("RG: 28.000.111-2"));
    EXPECT_EQ(t("QRDBText_Endereco"), QStringLiteral("Rua das Flores 12 - Centro - Campo Grande/MS"));
    EXPECT_EQ(t("QRDBText_Emissao"), QStringLiteral("Campo Grande/MS, 19/12/2026"));
    // Both texts in words are whole over their two lines, then asterisks to the edge of each line.
    const auto junta = [](const QString &a, const QString &b) {
        QString s = a + QLatin1Char(' ') + b;
        return s.remove(QStringLiteral(" *")).simplified();
    };
    EXPECT_EQ(junta(t("QRLabel_DataExtenso1"), t("QRLabel_DataExtenso2")),
              QStringLiteral("cinco dia(s) do mês de Março do ano de dois mil e vinte e sete"));
    EXPECT_EQ(junta(t("QRLabel_ValorExtenso1"), t("QRLabel_ValorExtenso2")),
              QStringLiteral("mil duzentos e trinta e quatro reais e cinquenta centavos"));
    for (const char *linha :
         {"QRLabel_DataExtenso1", "QRLabel_DataExtenso2", "QRLabel_ValorExtenso1", "QRLabel_ValorExtenso2"})
        EXPECT_TRUE(t(linha).endsWith(QStringLiteral(" * * *"))) << linha;
    // The first line reaches the label's edge: one more word or asterisk would not fit.
    TF_RRelatorioNotaPromissoria r;
    const auto linhas = TF_RRelatorioNotaPromissoria::LinhasComAsteriscos(
        QStringLiteral("mil duzentos e trinta e quatro reais e cinquenta centavos"), r.QRLabel_ValorExtenso1->font,
        r.QRLabel_ValorExtenso1->width);
    const QString primeira = linhas.first.left(linhas.first.size() - 160);
    EXPECT_LE(platform::report::TextMeasure::width(r.QRLabel_ValorExtenso1->font, primeira.trimmed()),
              r.QRLabel_ValorExtenso1->width);
    EXPECT_GT(platform::report::TextMeasure::width(r.QRLabel_ValorExtenso1->font, linhas.first),
              r.QRLabel_ValorExtenso1->width);
}

// "Im&prime" of the conversion window prints the current new title only.
TEST_F(ConversionWindow, TheConversionWindowPrintsTheCurrentTitle)
{
    Cenario c;
    Janela j(c);
    Notas n;
    QString atual, valor;
    j.baixa([&](TF_Recebimento_Titulo_Conversao &w) {
        j.proximoTitulo(nullptr, "300.00");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        j.proximoTitulo(nullptr, "200.00");
        ui::guarded([&] { w.b_adicionaClick(w.b_adiciona); });
        w.Q_Titulo_Destino->first();
        atual = w.Q_Titulo_Destino->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).asString();
        valor = platform::formatCurrency(QStringLiteral(",0.00"),
                                         w.Q_Titulo_Destino->fieldByName(QStringLiteral("VALOR")).asCurrency());
        j.roteiro.onModal(leNotas(n));
        ui::guarded([&] { w.B_ImprimeClick(w.B_Imprime); });
        ui::guarded([&] { w.B_CancelaClick(w.B_Cancela); });
    });
    EXPECT_EQ(n.chaves, QStringList{atual});
    EXPECT_EQ(n.paginas, 1);
    EXPECT_EQ(n.textos.value(QStringLiteral("QRDBText_Valor")), QStringLiteral("R$ ") + valor);
    EXPECT_EQ(c.novos(), QString());
}

} // namespace
