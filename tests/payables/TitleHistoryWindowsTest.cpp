// The payable title detail's history tabs and its "Modalidade Pagamento" tab in the library's
// own process, and the modality form "Modalidade de Pagamento" opened from it: the payment history
// with a reversal and a return's abatement, its totals per currency and printout, the payments
// made outside any line, an advance's compensation, which tabs show; the wallet of a title
// without and with lines and of a settled one; a Banco do Brasil line entered, arranged by its
// form of posting and stored; a bank without a tab; an unknown paying bank; the Itaú PIX key.
#include "ContasPagar.h"
#include "PayablesFixture.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "report/Document.h"
#include "report/Report.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
using platform::db::DatasetState;

namespace {

class TitleHistoryWindows : public PayablesTest {};

// A company, a supplier and a title of it (1.000,00 in reais unless told), with the rows the
// history reads added by SQL.
struct Cenario {
    Empresa empresa;
    Pecuarista fornecedor;
    TituloPagar titulo;
    explicit Cenario(const char *valor = "1000.00", const char *origem = "D")
        : titulo(empresa, dados(fornecedor, valor, origem))
    {
    }
    static TituloPagarDados dados(const Pecuarista &fornecedor, const char *valor, const char *origem)
    {
        TituloPagarDados d;
        d.fornecedor = fornecedor.codigoFornecedor();
        d.numero = QStringLiteral("HX-1");
        d.emissao = QDate::currentDate().addDays(-10);
        d.vencimento = QDate::currentDate().addDays(20);
        d.valor = QString::fromLatin1(valor);
        d.origem = QString::fromLatin1(origem);
        return d;
    }
    ~Cenario()
    {
        exec(QStringLiteral("delete from zorva_fin.estorno_pagamento where id_estorno_pagamento between 880000 and "
                            "889999; delete from zorva_fin.movimento_bancario where id_movimento_bancario between "
                            "880000 and 889999; delete from zorva_mat.nota_devolucao where id_nota_devolucao "
                            "between 880000 and 889999"));
    }
    qint64 chave() const { return titulo.sequencial(); }
    void pagamento(int id, const char *valor, int moeda = 1, const char *linha = "NULL")
    {
        exec(QStringLiteral("insert into zorva_fin.movimento_bancario (id_movimento_bancario, tipo_movimento, "
                            "documento, data_movimento, valor, situacao) values (%1, 'TED', '%1', current_date - 2, "
                            "%2, 'C');"
                            "insert into zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, "
                            "id_movimento_bancario, id_titulo_pagar_modalidade, codigo_tipo_baixa, data_pagamento, "
                            "valor, valor_liquido, moeda_pagamento, data_criacao) values (%1, %3, %1, %5, 1, "
                            "current_date - 2, %2, %2, %4, localtimestamp)")
                 .arg(id)
                 .arg(QLatin1String(valor))
                 .arg(chave())
                 .arg(moeda)
                 .arg(QLatin1String(linha)));
    }
};

QStringList coluna(platform::db::Query &q, const char *campo)
{
    QStringList out;
    const platform::db::Field &f = q.fieldByName(QString::fromLatin1(campo));
    for (int i = 0; i < q.recordCount(); ++i)
        out << q.valueAt(i, f).toString();
    return out;
}

// Types the text into a control key by key, as the keyboard would.
void digita(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

bool abaVisivel(TF_Titulo_Pagar_Detalhe &d, QWidget *aba)
{
    return d.PageControl1->isTabVisible(d.PageControl1->indexOf(aba));
}

} // namespace

TEST_F(TitleHistoryWindows, TheHistoryListsPaymentsReversalsAndReturnsWithTheirTotals)
{
    Cenario c;
    c.pagamento(880001, "300.00");
    c.pagamento(880002, "50.00", 1, "880002"); // a payment through a line
    exec(QStringLiteral(
             "insert into zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, "
             "codigo_banco_modalidade, modalidade_pagamento, valor) values (880002, %1, 1, '01', 50);"
             // a reversal of 200,00: the movement reversed and the one that reversed it
             "insert into zorva_fin.movimento_bancario (id_movimento_bancario, tipo_movimento, documento, "
             "data_movimento, valor) values (880010, 'TED', 'R1', current_date - 5, 200), (880011, 'EST', 'R2', "
             "current_date - 4, 200);"
             "insert into zorva_fin.estorno_pagamento (id_estorno_pagamento, id_movimento_estornado, "
             "id_movimento_gerado, data_estorno, data_criacao) values (880010, 880010, 880011, current_date - 4, "
             "localtimestamp);"
             "insert into zorva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_titulo_pagar, valor, "
             "valor_liquido) values (880010, %1, 200, 200);"
             // an invoice payment by a goods return's abatement
             "insert into zorva_mat.nota_devolucao (id_nota_devolucao, codigo_empresa, nota_saida) values (880020, "
             "%2, 77441);"
             "insert into zorva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data_pagamento, "
             "valor, valor_liquido) values (880020, %1, current_date - 1, 100, 100);"
             "insert into zorva_mat.nota_devolucao_abatimento (id_nota_devolucao, id_pagamento_fatura) values "
             "(880020, 880020)")
             .arg(c.chave())
             .arg(c.empresa.codigo()));
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &d) {
            platform::db::Query &b = *d.Q_Baixa;
            ASSERT_EQ(b.recordCount(), 5);
            EXPECT_EQ(coluna(b, "ESTORNO").count(QStringLiteral("1")), 1);
            EXPECT_TRUE(coluna(b, "DOCUMENTO").contains(QStringLiteral("(DEV-NF: 77441)")));
            EXPECT_TRUE(coluna(b, "DOCUMENTO").contains(QStringLiteral("(TED) 880001")));
            EXPECT_EQ(coluna(b, "CONCILIADO").count(QStringLiteral("*")), 2);
            // Settled: 300 + 50 + 100 + 200 reversed and taken back; open: 1.000 - 350.
            EXPECT_EQ(b.fieldByName(QStringLiteral("VALOR_LIQUIDADO")).asCurrency(), dinheiro("450.00"));
            EXPECT_EQ(b.fieldByName(QStringLiteral("VALOR_ABERTO")).asCurrency(), dinheiro("650.00"));
            // The reversal red, the others black, the focused row white.
            for (int r = 0; r < b.recordCount(); ++r) {
                platform::controls::CellStyle s;
                d.DBGrid_Baixa->onDrawCell(r, *d.DBGrid_Baixa->visibleColumns().first(), s);
                const bool estorno = b.valueAt(r, b.fieldByName(QStringLiteral("ESTORNO"))).toInt() == 1;
                EXPECT_EQ(s.foreground, estorno ? QColor(Qt::red) : QColor(Qt::black)) << r;
            }
            // The payments outside any line: the line's 50,00 is left out, the reversal nets out.
            EXPECT_EQ(d.TotalBaixadoSemModalidade(), dinheiro("400.00"));
            // The text of the history is its own again at the next opening.
            d.ReabreBaixa();
            EXPECT_EQ(b.recordCount(), 5);
            EXPECT_TRUE(d.b_Imprime->isEnabled());
            // Reais only: no quotation or foreign panel, no foreign settled lines.
            EXPECT_TRUE(d.Panel_Cotacao->isHidden());
            EXPECT_EQ(d.Panel_MoedaNacional->title(), QStringLiteral("Moeda Nacional (R$) "));
            EXPECT_EQ(d.Valor_LiquidadoN->text(), QStringLiteral("450,00"));
            EXPECT_EQ(d.Valor_EmAberto->text(), QStringLiteral("650,00"));
            // Tabs: no conversion, no advance titles, no cancelled electronic payment; the
            // company has one approval level.
            EXPECT_FALSE(abaVisivel(d, d.TabConversao));
            EXPECT_FALSE(abaVisivel(d, d.TabTitulosAdiantamento));
            EXPECT_FALSE(abaVisivel(d, d.TabCancelamentoPagFor));
            // The printout: a detail line per row and the summary as the screen shows it.
            auto relatorio = d.CriaHistoricoPagamento();
            const platform::report::Document &doc = relatorio->generate();
            QStringList textos;
            for (const auto &p : doc.pages)
                textos << p.texts();
            EXPECT_TRUE(textos.contains(QStringLiteral("Histórico Pagamento")));
            EXPECT_TRUE(textos.contains(QStringLiteral("ZORVA - Sistemas Corporativos (RB)")));
            EXPECT_TRUE(textos.contains(QStringLiteral("(DEV-NF: 77441)")));
            EXPECT_TRUE(textos.contains(QStringLiteral("650,00")));
            // The foreign settled line as the screen shows it.
            EXPECT_EQ(textos.contains(d.Label_Liquidado1->text()), !d.Label_Liquidado1->isHidden());
        },
        roteiro);
}

TEST_F(TitleHistoryWindows, TwoPaymentsInOneForeignCurrencyShowItOnBothForeignLines)
{
    Cenario c("4300.00");
    exec(QStringLiteral("update zorva_fin.titulo_pagar set codigo_indice = 2 where sequencial_titulo_pagar = %1")
             .arg(c.chave()));
    c.pagamento(880101, "2000.00", 2);
    c.pagamento(880102, "1000.00", 2);
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &d) {
            EXPECT_FALSE(d.Panel_Cotacao->isHidden());
            EXPECT_FALSE(d.Panel_MoedaEstrangeira->isHidden());
            EXPECT_EQ(d.Label_Liquidado1->text(), QStringLiteral("Liquidado (US$) "));
            EXPECT_EQ(d.Label_Liquidado2->text(), QStringLiteral("Liquidado (US$) "));
            EXPECT_FALSE(d.Label_Liquidado1->isHidden());
            EXPECT_EQ(d.Valor_Liquidado1->text(), QStringLiteral("3.000,00"));
        },
        roteiro);
    // The closing puts the captions back.
    ASSERT_TRUE(F_Titulo_Pagar_Detalhe == nullptr ||
                F_Titulo_Pagar_Detalhe->Label_Liquidado1->text() == QStringLiteral("Liquidado"));
}

TEST_F(TitleHistoryWindows, AnAdvanceWithoutMovementsShowsItsValueAsItsBalance)
{
    Cenario c("2500.00", "A");
    Empenho empenho;
    exec(QStringLiteral("insert into zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, "
                        "codigo_empenho, valor) values (nextval('zorva_fin.sq_custo_titulo_pagar'), %1, %2, 2500)")
             .arg(c.chave())
             .arg(empenho.codigo()));
    ui::ScriptedUi roteiro;
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &d) {
            EXPECT_EQ(d.PageControl1->tabText(d.PageControl1->indexOf(d.TabNotaEntrada)),
                      QStringLiteral("Compensação"));
            EXPECT_FALSE(d.Panel_TotalAdiantamento->isHidden());
            ASSERT_FALSE(d.Q_Total->isEmpty());
            EXPECT_EQ(d.Q_Total->fieldByName(QStringLiteral("VALOR_TITULO")).asCurrency(), dinheiro("2500.00"));
            EXPECT_EQ(d.Q_Total->fieldByName(QStringLiteral("SALDO")).asCurrency(), dinheiro("2500.00"));
            EXPECT_EQ(d.Q_Total->fieldByName(QStringLiteral("COMPENSADO")).asCurrency(), dinheiro("0"));
        },
        roteiro);
}

TEST_F(TitleHistoryWindows, TheWalletIsWhatTheLiveLinesDoNotCover)
{
    Cenario c;
    c.pagamento(880201, "200.00");
    ui::ScriptedUi roteiro;
    // No line: the net amount due today (1.000,00) less the payments outside lines; the favoured
    // party open.
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &d) {
            EXPECT_TRUE(d.Q_Titulo_Modalidade->isEmpty());
            EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("VALOR_CARTEIRA")).asCurrency(), dinheiro("800.00"));
            EXPECT_TRUE(d.SpeedButton1->isEnabled());
            EXPECT_TRUE(d.DBEdit_Favorecido->isEnabled());
        },
        roteiro);
    EXPECT_EQ(sql(QStringLiteral("select valor_carteira from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(c.chave())),
              QStringLiteral("800.00"));
    // Lines covering it: 0 and no adding; a rejection frees its line's value again.
    exec(QStringLiteral("insert into zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, "
                        "sequencial_titulo_pagar, codigo_banco_modalidade, modalidade_pagamento, valor) values "
                        "(880201, %1, 1, '01', 800)")
             .arg(c.chave()));
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &d) {
            EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("VALOR_CARTEIRA")).asCurrency(), dinheiro("0"));
            EXPECT_FALSE(d.SpeedButton1->isEnabled());
            EXPECT_FALSE(d.DBEdit_Favorecido->isEnabled());
        },
        roteiro);
    exec(QStringLiteral("insert into zorva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, "
                        "sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno) values (880201, %1, 880201, "
                        "'R')")
             .arg(c.chave()));
    abre(
        c.chave(),
        [&](TF_Titulo_Pagar_Detalhe &d) {
            EXPECT_EQ(d.MainTable->fieldByName(QStringLiteral("VALOR_CARTEIRA")).asCurrency(), dinheiro("800.00"));
            EXPECT_TRUE(d.SpeedButton1->isEnabled());
        },
        roteiro);
    // A settled title keeps its stored wallet.
    exec(QStringLiteral("update zorva_fin.titulo_pagar set data_baixa = current_date, valor_carteira = 123.45 where "
                        "sequencial_titulo_pagar = %1")
             .arg(c.chave()));
    abre(
        c.chave(), [&](TF_Titulo_Pagar_Detalhe &) {}, roteiro);
    EXPECT_EQ(sql(QStringLiteral("select valor_carteira from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(c.chave())),
              QStringLiteral("123.45"));
}

// A new Banco do Brasil line: the paying bank chooses its tab, the form of posting its sub-tab
// and panels, "DARF Simples" its revenue code on a new line, and "&Grava" stores it committed.
TEST_F(TitleHistoryWindows, ABancoDoBrasilLineIsArrangedByItsFormAndStored)
{
    Cenario c;
    exec(QStringLiteral("insert into zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, "
                        "leiaute_pagfor) values (1, 'Banco de Teste', 'PAGFOR', 'CNAB 240') on conflict "
                        "(codigo_banco) do update set remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = "
                        "'CNAB 240'"));
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    roteiro.onModal([&](QDialog &d) {
        auto *f = qobject_cast<TF_Titulo_Pagar_Detalhe_Modalidade *>(&d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return ui::mrCancel;
        platform::db::Query &l = *f->MainTable;
        EXPECT_EQ(l.state(), DatasetState::Insert);
        EXPECT_EQ(l.fieldByName(QStringLiteral("VALOR")).asCurrency(), dinheiro("1000.00"));
        l.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(1);
        ui::guarded([&] { f->DBEdit2Exit(f->DBEdit2); });
        EXPECT_EQ(f->PageControl1->currentWidget()->objectName(), QStringLiteral("TabBrasil"));
        int visiveis = 0;
        for (int i = 0; i < f->PageControl1->count(); ++i)
            visiveis += f->PageControl1->isTabVisible(i);
        EXPECT_EQ(visiveis, 1);
        auto *pg = qobject_cast<QTabWidget *>(f->Controle(QStringLiteral("pgBrasil")));
        // "Tributo - DARF Simples": the tax sub-tab only, its revenue panel, the code "6106".
        f->dbFormaLancamento->setCurrentIndex(11);
        emit f->dbFormaLancamento->activated(11);
        EXPECT_EQ(l.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).asString(), QStringLiteral("18"));
        EXPECT_EQ(l.fieldByName(QStringLiteral("CODIGO_RECEITA_TRIBUTO")).asString(), QStringLiteral("6106"));
        EXPECT_EQ(pg->currentWidget()->objectName(), QStringLiteral("TabTributoBB"));
        EXPECT_FALSE(f->Controle(QStringLiteral("pnlReceitaTributoBB"))->isHidden());
        EXPECT_TRUE(f->Controle(QStringLiteral("pnlFavorecidoBB"))->isHidden());
        // "Crédito em Conta Corrente": the credit sub-tab only, the payee's bank 1.
        f->dbFormaLancamento->setCurrentIndex(0);
        emit f->dbFormaLancamento->activated(0);
        EXPECT_EQ(l.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).asString(), QStringLiteral("01"));
        EXPECT_EQ(pg->currentWidget()->objectName(), QStringLiteral("TabCreditoCCBB"));
        EXPECT_FALSE(pg->isTabVisible(pg->indexOf(f->Controle(QStringLiteral("TabTributoBB")))));
        EXPECT_FALSE(f->Controle(QStringLiteral("pnlFavorecidoBB"))->isHidden());
        EXPECT_EQ(l.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).asInteger(), 1);
        l.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("400.00"));
        l.fieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).setValue(QStringLiteral("11222333000181"));
        l.fieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).setValue(QStringLiteral("J"));
        ui::guarded([&] { f->B_GravaClick(f->B_Grava); });
        return ui::mrOk;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.chave(), false));
    EXPECT_EQ(sql(QStringLiteral("select codigo_banco_modalidade || '|' || modalidade_pagamento || '|' || valor || '|' "
                                 "|| codigo_banco_fornecedor from zorva_fin.titulo_pagar_modalidade where "
                                 "sequencial_titulo_pagar = %1")
                      .arg(c.chave())),
              QStringLiteral("1|01|400.00|1"))
        << roteiro.lastMessage().toStdString();
    // The wallet followed the stored line.
    EXPECT_EQ(sql(QStringLiteral("select valor_carteira from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(c.chave())),
              QStringLiteral("600.00"));
}

TEST_F(TitleHistoryWindows, APayingBankWithoutTabOrRemittanceIsShownAsItIs)
{
    Cenario c;
    exec(QStringLiteral("insert into zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, "
                        "leiaute_pagfor) values (104, 'Caixa de Teste', 'PAGFOR', 'CNAB 240'), (105, 'Sem Remessa', "
                        "NULL, NULL) on conflict (codigo_banco) do update set remessa_pagamento_eletronico = "
                        "excluded.remessa_pagamento_eletronico, leiaute_pagfor = excluded.leiaute_pagfor"));
    auto limpa = qScopeGuard([] { exec(QStringLiteral("delete from zorva_fin.banco where codigo_banco = 105")); });
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    roteiro.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_Titulo_Pagar_Detalhe_Modalidade &>(d);
        platform::db::Query &l = *f.MainTable;
        // A bank without remittance is refused and hides every tab.
        l.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(105);
        bool recusou = false;
        try {
            f.DBEdit2Exit(f.DBEdit2);
        } catch (const platform::Abort &) {
            recusou = true;
        }
        EXPECT_TRUE(recusou);
        EXPECT_EQ(roteiro.lastMessage(), QStringLiteral("Banco não Localizado! Por favor, verifique!"));
        // 104 has no tab: none shows, and the line saves.
        l.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(104);
        ui::guarded([&] { f.DBEdit2Exit(f.DBEdit2); });
        for (int i = 0; i < f.PageControl1->count(); ++i)
            EXPECT_FALSE(f.PageControl1->isTabVisible(i)) << i;
        l.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("100.00"));
        ui::guarded([&] { f.B_GravaClick(f.B_Grava); });
        return ui::mrOk;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.chave(), false));
    EXPECT_EQ(sql(QStringLiteral("select codigo_banco_modalidade from zorva_fin.titulo_pagar_modalidade where "
                                 "sequencial_titulo_pagar = %1")
                      .arg(c.chave())),
              QStringLiteral("104"))
        << roteiro.lastMessage().toStdString();
}

TEST_F(TitleHistoryWindows, TheItauPixKeyIsTypedKeyByKey)
{
    Cenario c;
    exec(QStringLiteral("update zorva_fin.banco set remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = 'CNAB "
                        "240' where codigo_banco = 341"));
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    roteiro.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_Titulo_Pagar_Detalhe_Modalidade &>(d);
        platform::db::Query &l = *f.MainTable;
        l.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(341);
        ui::guarded([&] { f.DBEdit2Exit(f.DBEdit2); });
        auto *memo = qobject_cast<platform::controls::DBMemo *>(f.Controle(QStringLiteral("memoChave")));
        auto *tipo = qobject_cast<platform::controls::DBRadioGroup *>(f.Controle(QStringLiteral("cxTipoChave")));
        EXPECT_TRUE(memo && tipo);
        if (!memo || !tipo)
            return ui::mrCancel;
        tipo->setItemIndex(0);
        memo->setPlainText(QString());
        digita(memo, QStringLiteral("6a79"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("+55679"));
        tipo->setItemIndex(2);
        memo->setPlainText(QString());
        digita(memo, QStringLiteral("12abc34501de35"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("12ABC34501DE35"));
        memo->setPlainText(QStringLiteral("1234567890A"));
        bool recusou = false;
        try {
            f.memoChaveExit(memo);
        } catch (const platform::Abort &) {
            recusou = true;
        }
        EXPECT_TRUE(recusou);
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.chave(), false));
}

// The sub-tabs and panels of each paying bank by form of posting, as one table: the sub-tab that
// is active, the sub-tabs and panels shown and hidden, and a caption.
TEST_F(TitleHistoryWindows, EachBankAndFormOfPostingShowsItsSubTabsAndPanels)
{
    Cenario c;
    exec(QStringLiteral("update zorva_fin.banco set remessa_pagamento_eletronico = 'PAGFOR', leiaute_pagfor = 'CNAB "
                        "240' where codigo_banco in (237, 341)"));
    struct Caso {
        int banco;
        const char *leiaute;
        std::vector<const char *> codigos; // applied in turn; the checks read the last
        int fgts;
        const char *paginas, *ativa;
        std::vector<const char *> mostra, esconde;
        const char *rotulo, *titulo;
        // Controls (a radio choice as "group:item") enabled and disabled, and the payee's bank.
        std::vector<const char *> habilitados = {}, desabilitados = {};
        const char *bancoFornecedor = nullptr;
    };
    const Caso casos[] = {
        {1,
         "",
         {"01"},
         0,
         "pgBrasil",
         "TabCreditoCCBB",
         {"pnlFavorecidoBB"},
         {"TabTributoBB", "TabDupBancariaBB"},
         nullptr,
         nullptr},
        {1,
         "",
         {"11"},
         0,
         "pgBrasil",
         "TabDupBancariaBB",
         {"pnlFavorecidoBB"},
         {"TabTributoBB", "pnlDadosFavorecidoBB"},
         nullptr,
         nullptr},
        {1, "", {"11"}, 1, "pgBrasil", "TabDupBancariaBB", {"TabTributoBB", "pnlFGTSBB"}, {}, nullptr, nullptr},
        {1,
         "",
         {"21"},
         0,
         "pgBrasil",
         "TabTributoBB",
         {"pnlIeTributoBB"},
         {"pnlParcelaTributoBB", "pnlFavorecidoBB"},
         "lblExercicioBB",
         "Exercício (MMAAAA) / N° Parcela"},
        {33, "", {"35"}, 0, "pgSantander", "TabCreditoCCSantander", {}, {"pnlObservacao"}, nullptr, nullptr},
        {33, "", {"20"}, 0, "pgSantander", "TabCreditoCCSantander", {"pnlObservacao"}, {}, nullptr, nullptr},
        {33,
         "",
         {"17"},
         0,
         "pgSantander",
         "TabTributoSantander",
         {"pnlValorOutrasEntidadesSantander"},
         {"pnlReceitaTributoSantander", "pnlObservacao"},
         "lblExercicioSantander",
         "Exercício (\"MMAAAA\")"},
        {341,
         "",
         {"01", "16"},
         0,
         "pgItau",
         "TabTributoItau",
         {"TabCreditoCCItau", "pnlCodigoPagamento"},
         {"tbPIX", "pnlReceitaTributoItau"},
         "lblExercicioItau",
         "Exercício (DDMMAAAA)"},
        {237,
         "CNAB 240",
         {"45"},
         0,
         "pgFormaLancBradesco",
         nullptr,
         {"TabPix"},
         {"TabCreditoCCBradesco", "TabTributoBradesco", "TabContasTributosComCodigoBarras"},
         nullptr,
         nullptr},
        {356,
         "",
         {"19"},
         0,
         "pgReal",
         "TabTributoReal",
         {"pnlTipoServicoTributoReal"},
         {"pnlDataExercicio", "pnlReceitaTributoReal", "TabCreditoCCReal"},
         nullptr,
         nullptr},
        {409,
         "",
         {"07"},
         0,
         "pgUnibanco",
         "TabTributoUnb",
         {"pnlTipoDocumentoTribUnb", "pnlDataExercicioUnb"},
         {"pnlReceitaTributoUnb"},
         "lblExercicioUnb",
         "Exercício (AAAAMM)"},
        {745,
         "",
         {"073"},
         0,
         "pgCitibank",
         "TabCreditoCCCtb",
         {"pnlFilialCCCtb"},
         {"TabDupBancariaCtb"},
         nullptr,
         nullptr},
        {745, "", {"081"}, 0, "pgCitibank", "TabDupBancariaCtb", {}, {"TabCreditoCCCtb"}, nullptr, nullptr},
        {409,
         "",
         {"01"},
         0,
         "pgUnibanco",
         "TabCreditoCCUnb",
         {},
         {"psqCodPagGPSUnb", "TabTributoUnb"},
         nullptr,
         nullptr,
         {"rgCamaraCompensacaoUnb:2", "rgTipoServicoUnb:0", "rgTipoServicoUnb:3"},
         {"rgTipoServicoUnb:4", "rgTipoServicoUnb:5"}},
        {409,
         "",
         {"04"},
         0,
         "pgUnibanco",
         "TabCreditoCCUnb",
         {},
         {},
         nullptr,
         nullptr,
         {"rgTipoServicoUnb:4", "rgTipoServicoUnb:5"},
         {"rgCamaraCompensacaoUnb:2", "rgTipoServicoUnb:0"}},
        {409,
         "",
         {"07"},
         0,
         "pgUnibanco",
         "TabTributoUnb",
         {"psqCodPagGPSUnb", "psqTipoDocUnb"},
         {"pnlReceitaTributoUnb"},
         nullptr,
         nullptr,
         {},
         {"rgCamaraCompensacaoUnb:2", "rgTipoServicoUnb:1"}},
        {237, "", {"30"}, 0, "PageControl2", "TabDDA", {"Panel14"}, {"TabSheet_cc"}, nullptr, nullptr, {}, {}, "341"},
        {237, "", {"30"}, 0, "PageControl2", "TabDDA", {}, {"Panel14"}, nullptr, nullptr, {}, {}, "237"},
        {237,
         "CNAB 240",
         {"16"},
         0,
         "pgFormaLancBradesco",
         "TabTributoBradesco",
         {"pnlCodigoPagamentoBradesco"},
         {},
         nullptr,
         nullptr,
         {"rgTipoServicoBradesco:3"},
         {"rgTipoServicoBradesco:0", "rgTipoServicoBradesco:8"}},
        {237,
         "CNAB 240",
         {"02"},
         0,
         "pgFormaLancBradesco",
         "TabCreditoCCBradesco",
         {},
         {},
         nullptr,
         nullptr,
         {"rgTipoServicoBradesco:1", "rgTipoServicoBradesco:4"},
         {"dbAgFornBradesco", "lblAgFornBradesco", "dbDigCcFornBradesco", "rgTipoServicoBradesco:3"}},
        {341,
         "",
         {"60"},
         0,
         "pgItau",
         "TabCreditoCCItau",
         {},
         {},
         nullptr,
         nullptr,
         {"rgTipoServicoItau:4", "dbAgFornItau", "lblContaFornItau"},
         {"rgTipoServicoItau:0", "rgTipoServicoItau:8"}},
    };
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    roteiro.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_Titulo_Pagar_Detalhe_Modalidade &>(d);
        platform::db::Query &l = *f.MainTable;
        // A control counts as shown by its own flag, a sub-tab by its tab.
        auto mostrado = [&f](const char *nome) {
            QWidget *w = f.Controle(QString::fromLatin1(nome));
            if (!w)
                return false;
            for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
                if (auto *t = qobject_cast<QTabWidget *>(p); t && t->indexOf(w) >= 0)
                    return t->isTabVisible(t->indexOf(w));
            return !w->isHidden();
        };
        auto habilitado = [&f](const char *alvo) {
            const QString t = QString::fromLatin1(alvo);
            const qsizetype dois = t.indexOf(QLatin1Char(':'));
            QWidget *w = f.Controle(dois < 0 ? t : t.left(dois));
            if (auto *g = qobject_cast<platform::controls::DBRadioGroup *>(w); g && dois >= 0)
                w = g->button(t.mid(dois + 1).toInt());
            EXPECT_NE(w, nullptr) << alvo;
            return w && w->isEnabled();
        };
        for (const Caso &k : casos) {
            const std::string nome = std::to_string(k.banco) + " " + k.codigos.back();
            l.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(k.banco);
            l.fieldByName(QStringLiteral("PAGAMENTO_FGTS")).setValue(k.fgts);
            l.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR"))
                .setValue(k.bancoFornecedor ? QVariant(QString::fromLatin1(k.bancoFornecedor)) : QVariant());
            f.leiaute_pagfor = QString::fromLatin1(k.leiaute);
            for (const char *codigo : k.codigos) {
                l.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QString::fromLatin1(codigo));
                ui::guarded([&] { f.MostraTabBanco(); });
            }
            auto *pg = qobject_cast<QTabWidget *>(f.Controle(QString::fromLatin1(k.paginas)));
            if (!pg) {
                ADD_FAILURE() << nome;
                continue;
            }
            if (k.ativa) {
                EXPECT_EQ(pg->currentWidget()->objectName(), QString::fromLatin1(k.ativa)) << nome;
            }
            for (const char *m : k.mostra)
                EXPECT_TRUE(mostrado(m)) << nome << " shows " << m;
            for (const char *e : k.esconde)
                EXPECT_FALSE(mostrado(e)) << nome << " hides " << e;
            if (k.rotulo) {
                EXPECT_EQ(qobject_cast<QLabel *>(f.Controle(QString::fromLatin1(k.rotulo)))->text(),
                          QString::fromUtf8(k.titulo))
                    << nome;
            }
            for (const char *h : k.habilitados)
                EXPECT_TRUE(habilitado(h)) << nome << " enables " << h;
            for (const char *d : k.desabilitados)
                EXPECT_FALSE(habilitado(d)) << nome << " disables " << d;
        }
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.chave(), false));
}

// What the showing arranges once for Bradesco with its own layout and for HSBC (the page, its
// caption, the controls editable or read-only in their colours, the GPS code row), and the
// Citibank branch named beside its code.
TEST_F(TitleHistoryWindows, TheOpeningArrangesBradescoAndHsbcAndCitibankNamesItsBranch)
{
    Cenario c;
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    roteiro.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_Titulo_Pagar_Detalhe_Modalidade &>(d);
        platform::db::Query &l = *f.MainTable;
        auto pagina = [&f](const char *paginas) {
            return qobject_cast<QTabWidget *>(f.Controle(QString::fromLatin1(paginas)));
        };
        auto somenteLeitura = [&f](const char *nome) {
            auto *e = qobject_cast<platform::controls::DBEdit *>(f.Controle(QString::fromLatin1(nome)));
            EXPECT_NE(e, nullptr) << nome;
            return e && e->isReadOnly();
        };
        // HSBC: each credit form with its caption and its editable and read-only controls.
        struct Hsbc {
            const char *codigo, *titulo;
            bool agencia, conta, gps;
        };
        for (const Hsbc &h : {Hsbc{"02", "Crédito Administrativo", false, true, false},
                              Hsbc{"05", "Crédito em Conta Poupança", true, false, false},
                              Hsbc{"34", "Arrecadação de Tributos Federeais", true, true, true}}) {
            l.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QString::fromLatin1(h.codigo));
            ui::guarded([&] { f.ArranjaHSBCNaAbertura(); });
            QTabWidget *pg = pagina("PageControl3");
            EXPECT_EQ(pg->currentWidget()->objectName(), QStringLiteral("TabSheet1")) << h.codigo;
            EXPECT_FALSE(pg->isTabVisible(pg->indexOf(f.Controle(QStringLiteral("TabSheet2"))))) << h.codigo;
            EXPECT_EQ(pg->tabText(pg->currentIndex()), QString::fromUtf8(h.titulo));
            EXPECT_EQ(somenteLeitura("DBEdit7"), h.agencia) << h.codigo;
            EXPECT_EQ(somenteLeitura("DBEdit10"), h.conta) << h.codigo;
            EXPECT_EQ(f.Controle(QStringLiteral("DBEdit8"))->palette().color(QPalette::Base),
                      QColor::fromRgb(h.conta ? kCorMenu : kCorJanela))
                << h.codigo;
            EXPECT_EQ(!f.Controle(QStringLiteral("Label17"))->isHidden(), h.gps) << h.codigo;
        }
        // Bradesco with its own layout: the page, its caption, the document type and the time.
        struct Bradesco {
            const char *codigo, *pagina, *titulo;
            bool documento, hora, valorSomenteLeitura;
        };
        for (const Bradesco &b :
             {Bradesco{"01", "TabSheet_cc", "Crédito em Conta Corrente", true, false, false},
              Bradesco{"05", "TabSheet_cc", "Crédito em Conta Corrente Real Time", false, true, false},
              Bradesco{"07", "TabSheet_doc", "TED CIP", false, true, true}}) {
            l.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QString::fromLatin1(b.codigo));
            ui::guarded([&] { f.ArranjaBradescoNaAbertura(); });
            QTabWidget *pg = pagina("PageControl2");
            EXPECT_EQ(pg->currentWidget()->objectName(), QString::fromLatin1(b.pagina)) << b.codigo;
            EXPECT_EQ(pg->tabText(pg->currentIndex()), QString::fromUtf8(b.titulo));
            if (QLatin1String(b.pagina) == QLatin1String("TabSheet_cc")) {
                EXPECT_EQ(!f.Controle(QStringLiteral("RevizuRadioGroup5"))->isHidden(), b.documento) << b.codigo;
                EXPECT_EQ(!f.Controle(QStringLiteral("Label3"))->isHidden(), b.hora) << b.codigo;
            } else {
                EXPECT_EQ(!f.Controle(QStringLiteral("Label2"))->isHidden(), b.hora) << b.codigo;
            }
            EXPECT_EQ(f.DBEdit1->isReadOnly(), b.valorSomenteLeitura) << b.codigo;
        }
        EXPECT_EQ(l.fieldByName(QStringLiteral("TIPO_DOCUMENTO")).asString(), QStringLiteral("05"));
        // The DOC holder: another holder shows the line's purpose, the same holder the title's.
        l.fieldByName(QStringLiteral("CAMPO_LIVRE")).setValue(QStringLiteral("D"));
        ui::guarded([&] { f.RevizuRadioGroup2Click(nullptr); });
        EXPECT_TRUE(f.Controle(QStringLiteral("RevizuRadioGroup3"))->isHidden());
        EXPECT_FALSE(f.Controle(QStringLiteral("RevizuRadioGroup4"))->isHidden());
        // Citibank's branch by its code, and none for a code not in the list.
        auto *filial = qobject_cast<QLabel *>(f.Controle(QStringLiteral("lblFilialCitiBank")));
        EXPECT_NE(filial, nullptr);
        if (!filial)
            return ui::mrCancel;
        l.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(745);
        l.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QStringLiteral("073"));
        l.fieldByName(QStringLiteral("CODIGO_FILIAL")).setValue(QStringLiteral("009"));
        ui::guarded([&] { f.MostraTabBanco(); });
        EXPECT_EQ(filial->text(), QStringLiteral("BELO HORIZONTE"));
        l.fieldByName(QStringLiteral("CODIGO_FILIAL")).setValue(QStringLiteral("099"));
        ui::guarded([&] { f.dbeFilialCitiBankExit(nullptr); });
        EXPECT_EQ(filial->text(), QString());
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.chave(), false));
}

// A title paid to a favoured third party takes the payee's account from the title: every payee
// bank lookup of the tabs is off and every payee edit read-only, "&Atualizar Fornecedor" too.
TEST_F(TitleHistoryWindows, AFavouredThirdPartyLocksThePayeeAccountOfEveryTab)
{
    Cenario c;
    Pecuarista favorecido;
    exec(QStringLiteral("update zorva_fin.titulo_pagar set codigo_favorecido = %1 where sequencial_titulo_pagar = %2")
             .arg(favorecido.codigoFornecedor())
             .arg(c.chave()));
    ui::ScriptedUi roteiro;
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        ui::guarded([&] { detalhe.SpeedButton1Click(detalhe.SpeedButton1); });
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    roteiro.onModal([&](QDialog &d) {
        auto &f = static_cast<TF_Titulo_Pagar_Detalhe_Modalidade &>(d);
        for (const char *b :
             {"SpeedButton29", "SpeedButton2", "SpeedButton8", "psqBancoBB1", "psqBancoReal1", "psqBancoUnb1",
              "psqBancoCtb1", "psqBancoItau1", "psqBancoSantander1", "psqBancoBradesco"}) {
            QWidget *w = f.Controle(QString::fromLatin1(b));
            EXPECT_TRUE(w && !w->isEnabled()) << b;
        }
        for (const char *e : {"DBEdit19", "DBEdit6", "DBEdit156", "DBEdit7", "edtBanrisulContaCorrenteFornecedor",
                              "dbAgFornBradesco", "dbeCnpjCpfFavorecidoItau"}) {
            auto *w = qobject_cast<platform::controls::DBEdit *>(f.Controle(QString::fromLatin1(e)));
            EXPECT_TRUE(w && w->isReadOnly()) << e;
        }
        EXPECT_FALSE(f.B_AtualizaCadForn->isEnabled());
        roteiro.answer(ui::mrNo);
        return ui::mrCancel;
    });
    ASSERT_TRUE(contas_pagar::AlteraTituloPagar(nullptr, c.chave(), false));
}
