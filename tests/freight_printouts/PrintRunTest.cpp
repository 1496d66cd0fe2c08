// The two freight-bill printouts on a list of the tests' own: the run (pages, page breaks,
// closing and re-reading also after a failure), the payer marks, rural parties and the formats.
#include "ListaDeTeste.h"
#include "TestDatabase.h"
#include "U_Impressao_Frete_CTRC.h"

#include <gtest/gtest.h>

using namespace fretes_test;
using testing_support::TestDatabase;

namespace {

using Printout = void (*)(zorva::FreightBillList **);
constexpr unsigned kNormal = zorva::FreightBillPrinter::normal;

void imprime(Printout p, ListaDeTeste &lista)
{
    // The printouts take the address of a pointer to the base interface, so the derived list's
    // address needs a variable of that exact type first.
    zorva::FreightBillList *variavel = &lista;
    p(&variavel);
}

// The texts of a page as "line:column text" (ImpD marked with ">").
QStringList textosDa(const ListaDeTeste &l, int linha)
{
    QStringList out;
    // Reads page 1 only, the default of `naLinha`, which suffices for lists with a single bill.
    for (const Texto &t : l.rd.naLinha(linha))
        out << QStringLiteral("%1%2 %3").arg(t.direita ? QStringLiteral(">") : QString()).arg(t.coluna).arg(t.texto);
    return out;
}

class PrintRunTest : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }
};

TEST_F(PrintRunTest, PrintsOnePagePerSelectedBillAndClosesAndReReadsTheList)
{
    for (Printout p : {&ImpressaoFreteCTRC_Quessa, &ImpressaoFreteCTRC_Velmaro}) {
        const bool quessa = p == &ImpressaoFreteCTRC_Quessa;
        SCOPED_TRACE(quessa ? "Quessa" : "Velmaro");
        {
            // An empty selection still sets up, opens and closes the printer and re-reads the
            // list, but leaves no text behind.
            ListaDeTeste vazia;
            imprime(p, vazia);
            EXPECT_EQ(vazia.log, (QStringList{"Abrir", "Fechar", "FiltrarTipo"}));
            EXPECT_TRUE(vazia.rd.textos.isEmpty());
            EXPECT_TRUE(vazia.rd.seis && vazia.rd.s17);
            EXPECT_EQ(vazia.rd.linhas, quessa ? 36 : 48);
            EXPECT_EQ(vazia.rd.colunas, 140);
        }
        ListaDeTeste tres;
        for (qint64 n : {301, 302, 303}) {
            Linha l = freteBase();
            l["NUMERO_CTRC"] = n;
            // Gives each bill its own day, 301 the 11th, 302 the 12th and 303 the 13th, so that
            // the printed date tells which bill a page holds.
            l["DATA_EMISSAO"] = QDate(2026, 3, int(n - 290));
            tres.linhas << l;
        }
        tres.selecao = {2, 0, 1}; // the selection's order, not the list's
        imprime(p, tres);
        // Three bills need two page breaks, since `Abrir` already begins the first page.
        EXPECT_EQ(tres.log, (QStringList{"Abrir", "Novapagina", "Novapagina", "Fechar", "FiltrarTipo"}));
        QStringList dias;
        for (int pagina = 1; pagina <= 3; ++pagina)
            for (const Texto &t : tres.rd.naLinha(quessa ? 4 : 8, pagina))
                if (t.coluna == (quessa ? 120 : 83))
                    dias << t.texto.left(2);
        EXPECT_EQ(dias, (QStringList{"13", "11", "12"}));
    }
}

TEST_F(PrintRunTest, FailureOnAPageStillClosesAndReReadsAndReachesTheCaller)
{
    for (Printout p : {&ImpressaoFreteCTRC_Quessa, &ImpressaoFreteCTRC_Velmaro}) {
        ListaDeTeste lista;
        lista.adiciona(freteBase());
        Linha falha = freteBase();
        // A single missing column that the layout reads is enough for `Q_Fretes` to throw while
        // the second bill is being printed.
        falha.remove("PLACA_CARRETA");
        falha.remove("OBSERVACAO");
        lista.adiciona(falha);
        lista.adiciona(freteBase());
        try {
            imprime(p, lista);
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            // Checks for the wording thrown by `Q_Fretes`, so an unrelated error does not pass for
            // the expected one.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("não encontrado"))) << e.what();
        }
        // One page break only: the run stops at the second bill and the third never gets a page,
        // yet closing and re-reading still follow in the usual order.
        EXPECT_EQ(lista.log, (QStringList{"Abrir", "Novapagina", "Fechar", "FiltrarTipo"}));
    }
}

TEST_F(PrintRunTest, MissingCallerVariableEndsWithAnErrorAndPrintsNothing)
{
    for (Printout p : {&ImpressaoFreteCTRC_Quessa, &ImpressaoFreteCTRC_Velmaro}) {
        zorva::FreightBillList *vazia = nullptr;
        // Two different nulls are covered: no variable at all here, and below a variable that
        // holds no list, where the message is checked as well.
        EXPECT_THROW(p(nullptr), std::exception);
        try {
            p(&vazia);
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("lista de conhecimentos"))) << e.what();
        }
    }
}

// Outgoing notes with receivable titles of one collection type each, removed afterwards.
class Notas {
public:
    Notas()
    {
        // Note 990001 gets no title, 990002 one title of collection type 4, and 990003 two titles
        // of type 1, so the last also covers a note with several titles. Title 990004 belongs to
        // note 990003; the ids match only for the first two.
        TestDatabase::instance().exec(QStringLiteral(
            "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida) values "
            "(990001, 1, 1), (990002, 1, 2), (990003, 1, 3);"
            "insert into zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, id_especie_cobranca) "
            "values (990002, 1, 4), (990003, 1, 1), (990004, 1, 1);"
            "insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) "
            "values (990002, 990002), (990003, 990003), (990004, 990003)"));
    }
    ~Notas()
    {
        // Removes the linking rows before the titles and notes they refer to. The conditions take
        // everything from 990000 upwards, so that range of ids must stay reserved for these tests.
        TestDatabase::instance().exec(QStringLiteral(
            "delete from zorva_fin.relacionamento_titulo_receber where sequencial_titulo_receber >= 990000;"
            "delete from zorva_fin.titulo_receber where sequencial_titulo_receber >= 990000;"
            "delete from zorva_mat.nota_saida where sequencial_nota_saida >= 990000"));
    }
    // These repeat the ids written in the insert text above and must change together with it.
    static constexpr qint64 semTitulos = 990001, aVista = 990002, cobranca = 990003;
};

TEST_F(PrintRunTest, PayerMarkFollowsTheCollectionTypeAndWhoPays)
{
    // Must live until the loop ends, because its destructor deletes the rows the expected marks
    // depend on.
    Notas notas;
    struct Caso {
        qint64 nota; // 0: no outgoing freight note
        int quemPaga;
        // On the Quessa form both inputs move the mark: payer 0 gives 24 and payers 1 and 3 give
        // 30, but with titles of type 1 these become 50 and 57. The Velmaro form looks at the
        // payer alone, 12 or 24.
        int quessa, velmaro; // column of the "X"
    } casos[] = {
        {0, 0, 24, 12},
        {Notas::semTitulos, 0, 24, 12},
        {Notas::semTitulos, 1, 30, 24},
        {Notas::semTitulos, 3, 30, 24},
        {Notas::aVista, 0, 24, 12},
        {Notas::aVista, 1, 30, 24},
        {Notas::aVista, 3, 30, 24},
        {Notas::cobranca, 0, 50, 12},
        {Notas::cobranca, 1, 57, 24},
        {Notas::cobranca, 3, 57, 24},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.nota << " quempaga " << c.quemPaga);
        Linha l = freteBase(c.nota);
        l["QUEMPAGA"] = qint64(c.quemPaga);
        ListaDeTeste q, v;
        q.adiciona(l);
        v.adiciona(l);
        imprime(&ImpressaoFreteCTRC_Quessa, q);
        imprime(&ImpressaoFreteCTRC_Velmaro, v);
        // The mark must be the only text on this line of the Quessa form.
        EXPECT_EQ(textosDa(q, 17), QStringList{QStringLiteral("%1 X").arg(c.quessa)});
        EXPECT_EQ(v.rd.naLinha(24).value(0), (Texto{1, 24, c.velmaro, "X", kNormal, false}));
    }
}

TEST_F(PrintRunTest, RuralPartiesTakeTheirPropertyUnlessTheBillHasItsOwnDeliveryAddress)
{
    const Linha fazenda{{"PROPRIEDADE", "Fazenda Boa Vista"}, {"CIDADE", "Aquidauana"}, {"UF", "MS"},
                        {"CPF", "698.797.309-17"},          {"INSCRICAO", "28.242.174-2"}};
    struct Caso {
        const char *nome;
        // The bill's own delivery address replaces the street, city and state of a rural
        // recipient, while the CPF and registration still come from the property.
        bool remetenteRural, destinatarioRural, entregaPropria;
        QStringList quessa9, quessa10, quessa11; // sender and recipient blocks of the Quessa form
        QStringList velmaro19, velmaro20, velmaro24;
    } casos[] = {
        {"rural sender", true, false, false,
         {"12 Fazenda Boa Vista", "81 Rua B 2"},
         {"12 Aquidauana", "60 MS", "81 Rio Verde", "130 GO"},
         {"41 698.797.309-17", "12 28.242.174-2", "110 22.222.222/0001-22", "81 10.000.002-2"},
         {"11 Rua B 2"}, {"11 Rio Verde", "76 GO"}, {"12 X", "63 Rio Verde"}},
        {"rural recipient", false, true, false,
         {"12 Rua A 1", "81 Fazenda Boa Vista"},
         {"12 Campo Grande", "60 MS", "81 Aquidauana", "130 MS"},
         {"41 11.111.111/0001-11", "12 28.000.001-1", "110 698.797.309-17", "80 28.242.174-2"},
         {"11 Fazenda Boa Vista"}, {"11 Aquidauana", "76 MS"}, {"12 X", "63 Rio Verde"}},
        {"rural recipient with its own delivery address", false, true, true,
         {"12 Rua A 1", "81 Rodovia BR-163, Km 734"},
         {"12 Campo Grande", "60 MS", "81 Coxim", "130 MT"},
         {"41 11.111.111/0001-11", "12 28.000.001-1", "110 698.797.309-17", "80 28.242.174-2"},
         {"11 Rodovia BR-163, Km 734"}, {"11 Coxim", "76 MT"}, {"12 X", "63 Coxim"}},
        {"urban recipient with its own delivery address", false, false, true,
         {"12 Rua A 1", "81 Rodovia BR-163, Km 734"},
         {"12 Campo Grande", "60 MS", "81 Coxim", "130 MT"},
         {"41 11.111.111/0001-11", "12 28.000.001-1", "110 22.222.222/0001-22", "81 10.000.002-2"},
         {"11 Rodovia BR-163, Km 734"}, {"11 Coxim", "76 MT"}, {"12 X", "63 Coxim"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Linha l = freteBase();
        if (c.remetenteRural) {
            l["PROPRIEDADE_RURAL_REMETENTE"] = qint64(1);
            l["ID_PROPRIEDADE_REMETENTE"] = QStringLiteral("302");
        }
        if (c.destinatarioRural) {
            // The flag is text here but a number for the sender, so both forms of the value are
            // exercised.
            l["PROPRIEDADE_RURAL_DESTINATARIO"] = QStringLiteral("1");
            l["ID_PROPRIEDADE_DESTINATARIO"] = QStringLiteral("302");
        }
        if (c.entregaPropria) {
            l["ENDERECO_DESTINATARIO"] = QStringLiteral("Rodovia BR-163, Km 734");
            l["CIDADE_DESTINATARIO"] = QStringLiteral("Coxim");
            l["UF_DESTINATARIO"] = QStringLiteral("MT");
        }
        ListaDeTeste q, v;
        // The property is on hand in every case, also the urban one, so only the printout's own
        // choice keeps it unused.
        q.propriedades[QStringLiteral("302")] = v.propriedades[QStringLiteral("302")] = fazenda;
        q.adiciona(l);
        v.adiciona(l);
        imprime(&ImpressaoFreteCTRC_Quessa, q);
        imprime(&ImpressaoFreteCTRC_Velmaro, v);
        EXPECT_EQ(textosDa(q, 9), c.quessa9);
        EXPECT_EQ(textosDa(q, 10), c.quessa10);
        EXPECT_EQ(textosDa(q, 11), c.quessa11);
        EXPECT_EQ(textosDa(v, 19), c.velmaro19);
        EXPECT_EQ(textosDa(v, 20), c.velmaro20);
        EXPECT_EQ(textosDa(v, 24), c.velmaro24);
        // A bill with no rural party must not open a property at all.
        EXPECT_EQ(q.log.contains(QStringLiteral("Q_PropriedadeRural 302")), c.remetenteRural || c.destinatarioRural);
    }
}

TEST_F(PrintRunTest, NumbersAmountsAndObservationsKeepTheirFormats)
{
    // Each case changes one column of the base bill. Numbers are padded to six digits but longer
    // ones are not cut: 123 gives 000123 and 1234567 stays whole. In the observation every CR and
    // every LF becomes a space, so CRLF leaves two between TRES and QUATRO, and the blanks at both
    // ends are dropped.
    struct Caso {
        const char *nome;
        const char *coluna;
        QVariant valor;
        int linhaQuessa, colunaQuessa; // where the Quessa form prints it
        QString texto;
    } casos[] = {
        {"three-digit number", "NUMERO_CTRC", qint64(123), 3, 120, "000123"},
        {"seven-digit number", "NUMERO_CTRC", QStringLiteral("1234567"), 3, 120, "1234567"},
        {"null amount", "VALOR_SUBTOTAL", QVariant(), 20, 29, "0,00"},
        {"amount rounded half away from zero", "VALOR_ICMS", QStringLiteral("2.345"), 20, 132, "2,35"},
        {"rate with one decimal", "ALIQUOTA", QStringLiteral("7"), 20, 119, "7,0"},
        {"null transported note", "NOTA_SAIDA_TRANSPORTADA", QVariant(), 25, 3, "000000"},
        {"observation with CR, LF and CRLF", "OBSERVACAO", QStringLiteral("  UM\rDOIS\nTRES\r\nQUATRO \r\n"), 28, 6,
         "UM DOIS TRES  QUATRO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Linha l = freteBase();
        l[c.coluna] = c.valor;
        ListaDeTeste q;
        q.adiciona(l);
        imprime(&ImpressaoFreteCTRC_Quessa, q);
        // Without this flag, a form that printed nothing at the expected column would pass, since
        // the comparison inside the loop would never run.
        bool achou = false;
        for (const Texto &t : q.rd.naLinha(c.linhaQuessa))
            if (t.coluna == c.colunaQuessa) {
                EXPECT_EQ(t.texto, c.texto);
                achou = true;
            }
        EXPECT_TRUE(achou);
    }
    // Velmaro: the issue date split, the volume of litres in its general form.
    Linha l = freteBase();
    // The stored 12.500 should lose its trailing zeros and take a decimal comma, giving 12,5.
    l["M3_LITROS"] = QStringLiteral("12.500");
    ListaDeTeste v;
    v.adiciona(l);
    imprime(&ImpressaoFreteCTRC_Velmaro, v);
    // The base bill's date, 9 March 2026, is printed as three separate texts, and nothing else may
    // stand on that line.
    EXPECT_EQ(textosDa(v, 8), (QStringList{"83 09", "90 03", "97 2026"}));
    EXPECT_TRUE(textosDa(v, 28).contains(QStringLiteral(">83 12,5")));
}

} // namespace
