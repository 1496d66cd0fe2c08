// The instalments of a payable title: their numbers and due dates, the copy of the title and of
// its cost shares, the last instalment of an entry invoice, one number never stored twice by two
// clerks, and the run from the detail's "G&erar Parcelas" in the library's own process.
#include "ParcelasTituloPagar.h"
#include "PayablesFixture.h"
#include "U_GerarParcelasContasPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBRadioGroup.h"
#include "controls/ToolBar.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <memory>

using namespace payables_tests;
using namespace testing_support;
namespace ui = platform::ui;
namespace parcelas = parcelas_titulo_pagar;

namespace {

// Checks the instalment code at three depths: number and due date rules run on tables of cases,
// Cria is run against the database and its rows are read back with SQL, and the dialogs are driven
// through scripted answers. Most database tests start from a Cenario, which builds the source
// title, opens and commits the transaction around Cria and removes what was made. Because
// committed rows outlive the call, clean-up finds them by supplier and company rather than by
// remembered keys. The plain TEST cases need no fixture, while the TEST_F ones rely on what
// PayablesTest sets up.
class PayableInstalments : public PayablesTest {};

// A title of a test company and supplier, with the species granted to the clerk.
struct Cenario {
    // The order of these members matters: the title is built from the company, supplier and
    // species, and C++ destroys members in reverse, so the title goes before the records it refers
    // to.
    Empresa empresa;
    Pecuarista fornecedor;
    EspecieTitulo especie{{0, QStringLiteral("TPJ")}};
    SemEspecies especies;
    // Held by pointer because the title can only be built in the constructor's body, once the
    // species is granted and its data is filled in.
    std::unique_ptr<TituloPagar> titulo;
    explicit Cenario(const QString &numero = QStringLiteral("123/1"), const QString &valor = QStringLiteral("100.00"),
                     qint64 nota = 0)
    {
        especies.concede(especie);
        TituloPagarDados d;
        d.fornecedor = fornecedor.codigoFornecedor();
        d.numero = numero;
        d.emissao = QDate(2025, 1, 2);
        d.vencimento = QDate(2025, 1, 10);
        d.valor = valor;
        // The origin follows the invoice: 0 gives "D", any other key gives "M", the same pairing
        // the entry invoice test sets by hand.
        d.origem = nota ? QStringLiteral("M") : QStringLiteral("D");
        d.especie = especie.sequencial();
        d.notaEntrada = nota;
        titulo = std::make_unique<TituloPagar>(empresa, d);
        // Both due date columns of the source now hold 10/01/2025. An instalment that merely
        // copied the original due date would show 10/01, so the expected 09/02 in both columns
        // proves that the new date is written to each.
        exec(QStringLiteral("update zorva_fin.titulo_pagar set data_vencimento_original = data_vencimento "
                            "where sequencial_titulo_pagar = %1")
                 .arg(titulo->sequencial()));
    }
    ~Cenario()
    {
        // Runs before any member is destroyed, while the keys used by filhos() are still at hand.
        // The shares must go first, since they are found through their titles: with the titles
        // deleted, the subselect would return nothing and the shares would stay behind. One arg()
        // call fills both %1 places.
        exec(QStringLiteral("delete from zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar in (select "
                            "sequencial_titulo_pagar from zorva_fin.titulo_pagar where %1);"
                            "delete from zorva_fin.titulo_pagar where %1")
                 .arg(filhos()));
    }
    qint64 chave() const { return titulo->sequencial(); }
    // The instalments made of the title (same company and supplier, another key).
    QString filhos() const
    {
        // Matches every other title of this supplier and company, not just those made by Cria, so
        // a title a test adds by hand is counted too. The column names are unqualified, so a query
        // that joins another table must keep them unambiguous.
        return QStringLiteral("codigo_fornecedor = %1 and codigo_empresa = %2 and sequencial_titulo_pagar <> %3")
            .arg(fornecedor.codigoFornecedor())
            .arg(empresa.codigo())
            .arg(titulo->sequencial());
    }
    void custo(const char *valor)
    {
        // The value goes into the SQL as a bare number, so it needs a decimal point. Insertion
        // order counts: the tests read shares by id, and the one inserted last is the one that
        // absorbs a difference.
        exec(QStringLiteral("insert into zorva_fin.custo_titulo_pagar (sequencial_titulo_pagar, codigo_empenho, "
                            "origem, valor) values (%1, 11, 'M', %2)")
                 .arg(chave())
                 .arg(QString::fromLatin1(valor)));
    }
    std::variant<parcelas::Criada, parcelas::NumeroExistente> cria(const parcelas::Parcela &p)
    {
        // Cria works inside a transaction opened by its caller. The commit follows a refusal as
        // well, so the transaction is over before the result is examined.
        platform::db::Transaction t(BaseDados());
        auto r = parcelas::Cria(BaseDados(), p);
        t.commit();
        return r;
    }
};

} // namespace

TEST(PayableInstalmentNumbers, FollowTheTitlesNumber)
{
    struct Caso {
        const char *titulo;
        const char *primeira, *segunda;
    };
    // The title itself counts as the first instalment, so instalment 1 of "123/1" is "123-2". A
    // tail after the slash is kept ("123-1/3" gives "123-2/3"). Without a separator the whole
    // number is the counter and nothing precedes the dash, so "4567" gives "-4568". A blank
    // counter counts as 1 ("77- /X" gives "77-2/X"), but a letter counts as 0 ("NF-A" gives
    // "NF-1").
    const Caso casos[] = {{"123/1", "123-2", "123-3"}, {"123-1/3", "123-2/3", "123-3/3"}, {"4567", "-4568", "-4569"},
                          {"NF-A", "NF-1", "NF-2"},    {"77- /X", "77-2/X", "77-3/X"},    {"", "-2", "-3"}};
    for (const Caso &k : casos) {
        // The title's number is split once and both instalments are computed from that result, so
        // each number depends on the title and the index, not on the instalment before it.
        const parcelas::Numero n = parcelas::DecompoeNumero(QString::fromLatin1(k.titulo));
        EXPECT_EQ(parcelas::NumeroDaParcela(n, 1), QString::fromLatin1(k.primeira)) << k.titulo;
        EXPECT_EQ(parcelas::NumeroDaParcela(n, 2), QString::fromLatin1(k.segunda)) << k.titulo;
    }
}

// "Dia Fixo" follows the database's month arithmetic: the same dates as zorva.add_months.
TEST_F(PayableInstalments, FixedDayDueDatesAreTheDatabasesAddMonths)
{
    // The starts cover month ends, a leap day, a 30th that is not the month's end, a middle day
    // and the year's end. Fourteen months carry each start into another year; from 31/01/2025,
    // month 13 is a second February, 28/02/2026.
    for (const QDate inicio : {QDate(2025, 1, 31), QDate(2025, 4, 30), QDate(2024, 2, 29), QDate(2025, 1, 30),
                               QDate(2025, 3, 15), QDate(2025, 12, 31)}) {
        for (int i = 1; i <= 14; ++i) {
            // The start is passed as the current date too, and the interval is 0: in this mode the
            // date comes from the start plus i months, so neither should influence it.
            const QDate nossa = parcelas::Vencimento(parcelas::Modo::DiaFixo, inicio, inicio, 0, i);
            EXPECT_EQ(nossa.toString(Qt::ISODate),
                      sql(QStringLiteral("select to_char(zorva.add_months('%1', %2), 'YYYY-MM-DD')")
                              .arg(inicio.toString(Qt::ISODate))
                              .arg(i)))
                << inicio.toString(Qt::ISODate).toStdString() << " + " << i;
        }
    }
    // Pins the database rule by itself: the last day of a month stays the last day, so 30/04 plus
    // one month is 31/05, not 30/05. If that function changed, this would fail even where both
    // sides still agreed.
    EXPECT_EQ(sql(QStringLiteral("select to_char(zorva.add_months('2025-04-30', 1), 'DD/MM/YYYY')")),
              QStringLiteral("31/05/2025"));
}

TEST(PayableInstalmentDueDates, FollowTheMode)
{
    using parcelas::Modo;
    struct Caso {
        Modo modo;
        QDate inicio;
        int prazo;
        QList<QDate> esperadas;
    };
    // Day projection adds 30 days each time: 10/01, 09/02, 11/03, 10/04. Fixed day keeps to the
    // start's day: 30/01 gives 28/02 and then 30/03, whereas counting on from 28/02, a month end,
    // would give 31/03. Fixed date repeats the start and ignores the interval of 30.
    const Caso casos[] = {
        {Modo::ProjecaoDias, QDate(2025, 1, 10), 30, {QDate(2025, 2, 9), QDate(2025, 3, 11), QDate(2025, 4, 10)}},
        {Modo::DiaFixo, QDate(2025, 1, 31), 0, {QDate(2025, 2, 28), QDate(2025, 3, 31), QDate(2025, 4, 30)}},
        {Modo::DiaFixo, QDate(2025, 2, 28), 0, {QDate(2025, 3, 31), QDate(2025, 4, 30), QDate(2025, 5, 31)}},
        {Modo::DiaFixo, QDate(2025, 1, 30), 0, {QDate(2025, 2, 28), QDate(2025, 3, 30), QDate(2025, 4, 30)}},
        {Modo::DataFixa, QDate(2025, 1, 10), 30, {QDate(2025, 1, 10), QDate(2025, 1, 10), QDate(2025, 1, 10)}}};
    for (const Caso &k : casos) {
        // Each result becomes the current date of the next call, so the steps must run in order
        // from 1, beginning at the start date.
        QDate corrente = k.inicio;
        for (int i = 1; i <= 3; ++i) {
            corrente = parcelas::Vencimento(k.modo, k.inicio, corrente, k.prazo, i);
            // Instalments count from 1 and the list from 0, hence the i - 1.
            EXPECT_EQ(corrente, k.esperadas[i - 1])
                << int(k.modo) << " " << k.inicio.toString().toStdString() << " " << i;
        }
    }
}

TEST_F(PayableInstalments, CopyTheTitleAndItsSharesAdjustedToTheValue)
{
    Cenario c;
    // Gives the optional columns recognisable values, so that one left out of the copy shows up in
    // the comparison below.
    exec(QStringLiteral("update zorva_fin.titulo_pagar set multa = 2.5, observacao = 'OBS', campo_livre = 'CL', "
                        "codigo_objeto_custo = 7, tipo_conta = '2' where sequencial_titulo_pagar = %1")
             .arg(c.chave()));
    // The shares add up to 300. For an instalment of 100 the first stays 100 and the last becomes
    // 200 + (100 - 300) = 0; for the later one of 150 the last becomes 200 + (150 - 300) = 50.
    c.custo("100.00");
    c.custo("200.00");
    const auto r =
        c.cria({c.chave(), QStringLiteral("123-2"), QDate(2025, 2, 9), dinheiro("100"), false, false, {}, {}});
    // Stops the test on a refusal, since std::get on the other alternative would throw.
    ASSERT_TRUE(std::holds_alternative<parcelas::Criada>(r));
    const qint64 nova = std::get<parcelas::Criada>(r).sequencial;
    // In SQL, joining text with a null makes the whole result null, so a single column left empty
    // fails the comparison. The paid value and settlement date may be null on a new instalment,
    // hence the coalesce and the "is null" test.
    EXPECT_EQ(
        sql(QStringLiteral("select numero_titulo || '|' || to_char(data_vencimento, 'DD/MM/YYYY') || '|' || "
                           "to_char(data_vencimento_original, 'DD/MM/YYYY') || '|' || valor || '|' || origem || "
                           "'|' || multa || '|' || observacao || '|' || campo_livre || '|' || codigo_objeto_custo "
                           "|| '|' || tipo_conta || '|' || usuario_criacao || '|' || to_char(data_emissao, "
                           "'DD/MM/YYYY') || '|' || coalesce(valor_pago, 0) || '|' || (data_baixa is null) "
                           "from zorva_fin.titulo_pagar where sequencial_titulo_pagar = %1")
                .arg(nova))
            .toStdString(),
        "123-2|09/02/2025|09/02/2025|100.00|D|2.50|OBS|CL|7|2|FATURISTA|02/01/2025|0.00|true");
    // The shares keep their values but the last, which takes the difference: 100 and 0.
    EXPECT_EQ(
        sql(QStringLiteral("select string_agg(valor::text || '/' || codigo_empenho || '/' || origem, ',' order by "
                           "id_custo_titulo_pagar) from zorva_fin.custo_titulo_pagar where "
                           "sequencial_titulo_pagar = %1")
                .arg(nova)),
        QStringLiteral("100.00/11/M,0.00/11/M"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(c.chave())),
              QStringLiteral("2"))
        << "the title keeps its own shares";

    // A forecast takes the origin "P", the local company and the emission date given.
    const auto p = c.cria({c.chave(), QStringLiteral("123-3"), QDate(2025, 3, 11), dinheiro("150"), true, true,
                           c.empresa.codigo(), QDate(2025, 1, 20)});
    ASSERT_TRUE(std::holds_alternative<parcelas::Criada>(p));
    EXPECT_EQ(sql(QStringLiteral("select origem || '|' || codigo_empresa_local || '|' || to_char(data_emissao, "
                                 "'DD/MM/YYYY') || '|' || valor from zorva_fin.titulo_pagar where "
                                 "sequencial_titulo_pagar = %1")
                      .arg(std::get<parcelas::Criada>(p).sequencial)),
              QStringLiteral("P|%1|20/01/2025|150.00").arg(c.empresa.codigo()));
    EXPECT_EQ(sql(QStringLiteral("select string_agg(valor::text, ',' order by id_custo_titulo_pagar) from "
                                 "zorva_fin.custo_titulo_pagar where sequencial_titulo_pagar = %1")
                      .arg(std::get<parcelas::Criada>(p).sequencial)),
              QStringLiteral("100.00,50.00"))
        << "a value above the shares' sum goes to the last share";

    // A number already taken (by the title's company, species and supplier) is refused.
    EXPECT_TRUE(std::holds_alternative<parcelas::NumeroExistente>(
        c.cria({c.chave(), QStringLiteral("123-2"), QDate(2025, 2, 9), dinheiro("100"), false, false, {}, {}})));
}

TEST_F(PayableInstalments, TheLastOfAnEntryInvoiceTakesWhatTheInvoiceStillLacks)
{
    Empresa empresa;
    Pecuarista fornecedor;
    NotaEntradaAvulsaDados dn;
    // The invoice total is what the last instalment is measured against; the title below already
    // covers 300 of it.
    dn.valorTotal = QStringLiteral("1000.00");
    NotaEntradaAvulsa nota(empresa, fornecedor, dn);
    EspecieTitulo especie{{0, QStringLiteral("TPN")}};
    TituloPagarDados d;
    d.fornecedor = fornecedor.codigoFornecedor();
    d.numero = QStringLiteral("55/1");
    d.vencimento = QDate(2025, 1, 10);
    d.valor = QStringLiteral("300.00");
    d.origem = QStringLiteral("M");
    d.especie = especie.sequencial();
    d.notaEntrada = nota.sequencial();
    TituloPagar titulo(empresa, d);
    // The three calls share one transaction, and their order matters: the last instalment must see
    // the row of the middle one, though it is not yet committed, to subtract it.
    platform::db::Transaction t(BaseDados());
    const auto meio = parcelas::Cria(
        BaseDados(),
        {titulo.sequencial(), QStringLiteral("55-2"), QDate(2025, 2, 9), dinheiro("300"), false, false, {}, {}});
    // The value passed is 300, but the fifth field marks this as the last instalment, so the
    // remainder of the invoice replaces it and restoDaNota is set.
    const auto ultima = parcelas::Cria(
        BaseDados(),
        {titulo.sequencial(), QStringLiteral("55-3"), QDate(2025, 3, 11), dinheiro("300"), true, false, {}, {}});
    const auto previsao =
        parcelas::Cria(BaseDados(), {titulo.sequencial(), QStringLiteral("55-4"), QDate(2025, 4, 10), dinheiro("300"),
                                     true, true, empresa.codigo(), QDate(2025, 1, 2)});
    t.commit();
    EXPECT_EQ(std::get<parcelas::Criada>(meio).valor, dinheiro("300"));
    EXPECT_FALSE(std::get<parcelas::Criada>(meio).restoDaNota);
    EXPECT_EQ(std::get<parcelas::Criada>(ultima).valor, dinheiro("400")) << "1000 less 300 and 300 stored";
    EXPECT_TRUE(std::get<parcelas::Criada>(ultima).restoDaNota);
    EXPECT_EQ(std::get<parcelas::Criada>(previsao).valor, dinheiro("300")) << "a forecast keeps the title's value";
    // Nothing lacking: the title's value.
    platform::db::Transaction t2(BaseDados());
    // The title and the first two instalments add up to 300 + 300 + 400 = 1000, so the invoice has
    // no positive remainder and the value passed stands, even with the last instalment mark set.
    const auto mais = parcelas::Cria(
        BaseDados(),
        {titulo.sequencial(), QStringLiteral("55-5"), QDate(2025, 5, 10), dinheiro("300"), true, false, {}, {}});
    EXPECT_EQ(std::get<parcelas::Criada>(mais).valor, dinheiro("300"));
}

TEST_F(PayableInstalments, TwoClerksNeverStoreOneNumberTwice)
{
    Cenario c;
    // Declared outside the block because it is assigned while the concurrent transaction object
    // exists and checked after that object is gone.
    std::variant<parcelas::Criada, parcelas::NumeroExistente> r;
    {
        // Another clerk makes the same instalment at the same moment and commits after this one
        // checked: the check waits for it and finds the number taken.
        TransacaoConcorrente outro(
            QStringLiteral(
                "select pg_advisory_xact_lock(hashtextextended('titulo_pagar:' || t.codigo_empresa || ':' || "
                "coalesce(t.sequencial_especie_titulo, 0) || ':' || coalesce(t.codigo_fornecedor, 0) || "
                "':' || '123-2', 0)) from zorva_fin.titulo_pagar t where sequencial_titulo_pagar = %1;"
                "insert into zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
                "codigo_fornecedor, sequencial_especie_titulo, numero_titulo, valor) select "
                "nextval('zorva_fin.sq_titulo_pagar'), codigo_empresa, codigo_fornecedor, "
                "sequencial_especie_titulo, '123-2', valor from zorva_fin.titulo_pagar where "
                "sequencial_titulo_pagar = %1")
                .arg(c.chave()));
        // The other session holds a transaction-level advisory lock on a hash of company, species,
        // supplier and number, which PostgreSQL releases only when that transaction ends. The wait
        // depends on both sides hashing exactly the same text; a change to the key on one side
        // alone would let the two run side by side.
        r = c.cria({c.chave(), QStringLiteral("123-2"), QDate(2025, 2, 9), dinheiro("100"), false, false, {}, {}});
    }
    EXPECT_TRUE(std::holds_alternative<parcelas::NumeroExistente>(r));
    // The one row is the other clerk's, which shows that the refused call stored nothing.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where numero_titulo = '123-2' and %1")
                      .arg(c.filhos())),
              QStringLiteral("1"));
}

// The clerk's road: the list shown, "Altera", "G&erar Parcelas", three instalments 30 days apart.
TEST_F(PayableInstalments, TheDetailMakesThemAndTheListShowsTheLast)
{
    Cenario c;
    c.custo("100.00");
    // The third number is taken: the run stops there and keeps the first two.
    TituloPagarDados ocupado;
    // Supplier, species and company match the source title because a number is only taken within
    // that combination. From "123/1" the run makes 123-2, 123-3 and then 123-4, which collides
    // here.
    ocupado.fornecedor = c.fornecedor.codigoFornecedor();
    ocupado.numero = QStringLiteral("123-4");
    ocupado.especie = c.especie.sequencial();
    ocupado.vencimento = QDate(2025, 6, 1);
    TituloPagar existente(c.empresa, ocupado);

    ui::ScriptedUi roteiro;
    auto lista = ui::make<TF_Titulo_Pagar>();
    lista->show();
    lista->CheckBox2->setChecked(true);
    lista->CheckBox3->setChecked(true);
    ui::guarded([&] { lista->B_PesquisaClick(lista->B_Pesquisa); });
    // Puts the list on the test title before "Altera" is clicked; if the search did not bring it,
    // the rest would act on some other row or none.
    ASSERT_TRUE(lista->Q_TituloPagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), c.chave()));

    qint64 mostrada = 0;
    QString mensagemDoOk, mensagemFinal;
    // Each handler is registered before the click that opens its dialog, because that click
    // returns only after the dialog has closed. The inner handler is therefore set from within the
    // outer one. The casts are unchecked, so the dialogs must open in exactly this order.
    roteiro.onModal([&](QDialog &d) {
        auto &detalhe = static_cast<TF_Titulo_Pagar_Detalhe &>(d);
        roteiro.onModal([&](QDialog &p) {
            auto &janela = static_cast<TF_GerarParcelasContasPagar &>(p);
            EXPECT_EQ(janela.windowTitle(), QStringLiteral("Gerar Parcelas Contas Pagar"));
            EXPECT_EQ(janela.Label7->text(), QStringLiteral("100,00"));
            EXPECT_EQ(janela.RevizuRadioGroup1->itemIndex(), 2) << "\"Projeção Dias\"";
            EXPECT_TRUE(janela.Edit2->isVisibleTo(&janela));
            EXPECT_FALSE(janela.Panel_Inferior->isVisibleTo(&janela));
            janela.Edit1->setText(QStringLiteral("3"));
            // The answer is queued before the click, since the question is asked and answered
            // while performClick is still running.
            roteiro.answer(ui::mrNo); // "Confirma a criação das parcelas?"
            ui::guarded([&] { janela.B_OK->performClick(); });
            // The one row counted is the title holding 123-4, which filhos() matches as well.
            EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_pagar where %1").arg(c.filhos())),
                      QStringLiteral("1"))
                << "No makes nothing";
            roteiro.answer(ui::mrYes);
            ui::guarded([&] { janela.B_OK->performClick(); });
            mensagemDoOk = roteiro.lastMessage();
            return ui::mrCancel;
        });
        ui::guarded([&] { detalhe.b_parcela->performClick(); });
        // Read once the instalment dialog has closed, so it captures the record the detail has
        // moved to, for comparison with the key of 123-3 at the end.
        mostrada = detalhe.MainTable->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId();
        EXPECT_EQ(detalhe.DBEdit3->text().toStdString(), "123-3") << "the screen shows it";
        return ui::mrCancel;
    });
    ui::guarded([&] { lista->B_AlteraClick(lista->B_Altera); });
    EXPECT_EQ(mensagemDoOk, QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, "
                                           "fornecedor, espécie e empresa!"));
    // The refusal of the third number does not undo the first two. Their dates run 30 days apart
    // from 10/01, and each carries the title's full 100.00 rather than a third of it. The title
    // that held 123-4 is excluded by its key.
    EXPECT_EQ(sql(QStringLiteral("select string_agg(numero_titulo || ' ' || to_char(data_vencimento, 'DD/MM/YYYY') || "
                                 "' ' || valor, ',' order by sequencial_titulo_pagar) from zorva_fin.titulo_pagar "
                                 "where %1 and sequencial_titulo_pagar <> %2")
                      .arg(c.filhos())
                      .arg(existente.sequencial())),
              QStringLiteral("123-2 09/02/2025 100.00,123-3 11/03/2025 100.00"));
    // One share on the source gives one on each of the two instalments. Joining with "using"
    // merges the key columns, so the unqualified key in filhos() stays unambiguous.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.custo_titulo_pagar c join zorva_fin.titulo_pagar t "
                                 "using (sequencial_titulo_pagar) where t.numero_titulo in ('123-2', '123-3') and %1")
                      .arg(c.filhos())),
              QStringLiteral("2"));
    EXPECT_EQ(QString::number(mostrada),
              sql(QStringLiteral("select sequencial_titulo_pagar from zorva_fin.titulo_pagar where numero_titulo = "
                                 "'123-3' and %1")
                      .arg(c.filhos())))
        << "the list is reopened on the last instalment made";
}
