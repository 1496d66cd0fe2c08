// The outside slip registration service: request bodies built from mapping lists, titles
// registered one at a time, slips fetched back as PDFs and stored with the title, batches saved
// and opened or printed; against a fake service of our own on 127.0.0.1.
#include "Ambiente.h"
#include "Builders.h"
#include "FakeHttpServer.h"
#include "TestDatabase.h"
#include "U_MapeamentoDadosPlugBoleto.h"
#include "U_PlugBoleto.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/Statements.h"
#include "ui/Log.h"
#include "ui/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace testing_support;
using json = nlohmann::ordered_json;

namespace {

// Reads one value as text straight from the test database, so an expectation does not rest on the
// code it checks. A null result has to compare equal to "", which the string_agg check in
// TheOriginDecidesWhatIsRecorded relies on.
QString sql(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}
void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

// A recognisable 32-character value: semSegredo and the exception tests search for it as plain
// text, so it must not turn up in other test data.
const QByteArray kToken = "0123456789abcdef0123456789abcdef";
// Begins with the "%PDF-" signature that the stored row is checked for. Its size is compared too,
// so the bytes must come back unchanged.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";

// Records console lines as short strings, so that a whole run can be compared as one list, order
// included.
struct LogGravado : platform::ui::Log {
    QStringList linhas; // "R:" red, "G:" green, then "*" for bold
    int focos = 0;
    void append(const QString &t, const QColor &c, bool bold) override
    {
        // Any colour other than red is written as G. Bold red "x" becomes "R*:x" and plain red "x"
        // becomes "R:x".
        linhas << QString(c == QColor(Qt::red) ? "R" : "G") + (bold ? "*" : "") + ':' + t;
    }
    void takeFocus() override { ++focos; }
};

// Gives back a query that is already open, as the functions under test take their titles from an
// open data set. It has no owner object, so the unique_ptr has to outlive the call that reads it.
std::unique_ptr<platform::db::Query> consulta(const QString &texto)
{
    auto q = std::make_unique<platform::db::Query>(nullptr, BaseDados());
    q->setSql(texto);
    q->open();
    return q;
}

// Malformed text throws here and fails the test. The alias json is ordered_json, so the keys keep
// the order in which they were written, which the order checks and dump comparisons need.
json leJson(const QString &texto)
{
    return json::parse(texto.toStdString());
}

// Points the service settings at two local servers, one for the API and one for the PDF download,
// and replaces the screen and the waits with recorders. Each server hands out its queued replies
// in order, so a test must queue them in the order in which the code will ask.
class SlipService : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The library has to be attached before the lists are built. The mapping lists are globals
        // shared by the whole suite, so they are built once here and freed once at the end.
        attachLibrary();
        CriaListasPlugBoleto();
    }
    static void TearDownTestSuite() { LiberaListasPlugBoleto(); }

    void SetUp() override
    {
        platform::ui::setSeam(&ui);
        // The wait callback only notes the milliseconds, so a 5000 ms pause costs the test nothing
        // and can still be checked through esperas.
        plug_boleto::DefineEspera([this](int ms) { esperas << ms; });
    }
    void TearDown() override
    {
        // The callback holds this, and the seam holds the address of ui. Both must be withdrawn
        // before the fixture is destroyed, or later code would call into a dead object.
        plug_boleto::DefineEspera({});
        platform::ui::setSeam(nullptr);
    }

    // Declared before the settings because url and urlDownload call baseUrl() in their
    // initialisers. Members are built in declaration order, so moving the servers down would read
    // them unbuilt.
    FakeHttpServer servico, download;
    Ambiente url{plug_boleto::kUrlServico, servico.baseUrl().toUtf8()};
    Ambiente urlDownload{plug_boleto::kUrlDownload, download.baseUrl().toUtf8()};
    Ambiente sh{plug_boleto::kCnpjSoftwareHouse, "12345678000195"};
    Ambiente token{plug_boleto::kToken, kToken};
    // Given in lower case on purpose: the request header is expected as "12ABC34501DE35", which
    // shows that the client upper-cases it.
    Ambiente cedente{plug_boleto::kCnpjCedente, "12abc34501de35"};
    platform::ui::ScriptedUi ui;
    QList<int> esperas;

    // Everything the clerk saw and every stored row of the run, for a secret.
    void semSegredo(const LogGravado *log = nullptr)
    {
        for (const auto &m : ui.messages)
            EXPECT_FALSE(m.text.contains(QString::fromLatin1(kToken))) << m.text.toStdString();
        if (log) {
            for (const QString &l : log->linhas)
                EXPECT_FALSE(l.contains(QString::fromLatin1(kToken)));
        }
        // Joins the file name, the justification and the PDF bytes of each row into one text to
        // search. The coalesce calls matter: in SQL a null part makes the whole concatenation
        // null, and a row with one empty column would drop out of the search.
        EXPECT_EQ(
            sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber_boleto b "
                               "where position('%1' in coalesce(b.nome_arquivo,'') || coalesce(b.justificativa,'') "
                               "|| encode(coalesce(b.boleto_impresso,''::bytea), 'escape')) > 0")
                    .arg(QString::fromLatin1(kToken))),
            "0");
    }
};

// The registration query of one title: the columns of the list that the slip screens deliver,
// and the title's own.
QString registro(qint64 titulo, qint64 conta, const QString &nossoNumero, const QString &nome = "Cliente Teste Ltda",
                 const QString &observacao = {})
{
    // The two numbers fill %1 and %2 first, then the three texts fill %3 to %5 in a single arg
    // call, so a percent sign inside a name is not taken for a placeholder. Name and observation
    // sit in dollar quotes and may hold quote marks. The title number sits in plain quotes and may
    // not hold an apostrophe.
    return QStringLiteral(
               "select 'Pagável em qualquer banco' as local_pagamento, '70001' as conta_corrente_default, "
               "'1' as digito_conta_corrente_default, 77::numeric(10) as id_especie_cobranca, 237::numeric(3) as "
               "codigo_banco, '12ABC34501DE35' as cnpj_cliente, 'fin@empresa.example' as email_financeiro, "
               "'Centro' as bairro, '79000000' as cep, 'Campo Grande' as cidade, '79000000 Campo Grande MS' as "
               "complemento_cedente, 'Rua Á, 10' as endereco, 'Brasil' as \"SacadoEnderecoPais\", 'MS' as uf, "
               "$n$%4$n$::varchar as nome_cliente, date '2026-12-01' as data_emissao, date '2027-01-05' as "
               "data_vencimento, '%3'::varchar as numero_titulo_banco, 'NF 10/1' as numero_titulo, "
               "1234.5::numeric(15,2) as valor, 'N' as aceite_cobranca, null::date as data_desconto, "
               "0::numeric(15,2) as desconto, 2::numeric(15,2) as multa, 5::numeric(3) as dias_protesto, "
               "%1::numeric(12) as sequencial_titulo_receber, %2::numeric(12) as seq_conta_corrente_default, "
               "12.5::numeric(15,2) as desconto_abatimento, 3.75::numeric(15,2) as valor_multa, "
               "$o$%5$o$::varchar as observacao")
        .arg(titulo)
        .arg(conta)
        .arg(nossoNumero, nome, observacao);
}

// Rows of a union in a stated order.
QString ordenado(const QString &uniao, const QString &ordem)
{
    // A union promises no row order, yet the queued replies are matched to titles by position.
    // Tests that give titles different replies need this to keep each reply with its title.
    return "select * from (" + uniao + ") linhas order by " + ordem;
}

// The value of a query parameter or path segment the client encoded, and whether it stayed one.
QString valorCodificado(const QByteArray &caminho, const QByteArray &prefixo)
{
    // Returns a marker text instead of failing here, so the caller's EXPECT_EQ prints the path
    // that was really requested.
    if (!caminho.startsWith(prefixo))
        return QStringLiteral("<outro caminho: %1>").arg(QString::fromLatin1(caminho));
    const QByteArray resto = caminho.mid(prefixo.size());
    // These characters are looked for before decoding. "D%2F..%2Fx%3Fy" passes and decodes to
    // "D/../x?y", while a raw "D/../x?y" has split the path and comes back as "<escapou: ...>".
    if (resto.contains('/') || resto.contains('?') || resto.contains('&') || resto.contains('#'))
        return QStringLiteral("<escapou: %1>").arg(QString::fromLatin1(resto));
    return QUrl::fromPercentEncoding(resto);
}

// Unlike consulta, this query is handed over unopened and with its parameter unset. It casts the
// parameter to varchar and returns it as observacao_boleto.
std::unique_ptr<platform::db::Query> observacao()
{
    auto q = std::make_unique<platform::db::Query>(nullptr, BaseDados());
    q->setSql(QStringLiteral("select cast(:OBSERVACAO as varchar) as observacao_boleto"));
    return q;
}

// The id goes into the JSON text as it stands, so it must not contain quotes or backslashes.
QByteArray sucesso(const QString &id)
{
    return QStringLiteral(R"({"_status":"sucesso","_dados":{"_sucesso":[{"idintegracao":"%1"}],"_falha":[]}})")
        .arg(id)
        .toUtf8();
}

// Builds the reply to a consult, with the same motive on each slip, whatever its situation.
QByteArray boletos(const QList<QPair<QString, QString>> &idsSituacoes)
{
    // Starts as an explicit array, so that an empty list is sent as [] and not as null. The
    // consult test uses that for a slip the service does not know.
    json dados = json::array();
    for (const auto &[id, situacao] : idsSituacoes)
        dados.push_back({{"idintegracao", id.toStdString()},
                         {"situacao", situacao.toStdString()},
                         {"motivo", "Dados inválidos do sacado"}});
    return QByteArray::fromStdString(json{{"_status", "sucesso"}, {"_dados", dados}}.dump());
}

// Reply to a print request: protocolo("P1") gives {"_dados":{"protocolo":"P1"}}. The download path
// is then built from that protocol.
QByteArray protocolo(const QString &p)
{
    return QByteArray::fromStdString(json{{"_dados", {{"protocolo", p.toStdString()}}}}.dump());
}

} // namespace

// ---- request bodies from mapping lists ---------------------------------------------------------

TEST(SlipMapping, EachTypeWritesItsValueFoundOrNot)
{
    // These tests do not use the fixture, so each one attaches the library itself.
    attachLibrary();
    TListaMapeamento lista;
    // Each entry names a source column, the JSON key to write and the type that decides the
    // format. One column may feed several keys: VALOR goes out both as money and as a number.
    lista.Adiciona("NOME", "Nome", TJSONTipoCampo::tpString);
    lista.Adiciona("VENC", "Data", TJSONTipoCampo::tpDate);
    lista.Adiciona("VENC_NULA", "DataNula", TJSONTipoCampo::tpDate);
    lista.Adiciona("MOMENTO", "Momento", TJSONTipoCampo::tpDateTime);
    lista.Adiciona("VALOR", "Valor", TJSONTipoCampo::tpMoney);
    lista.Adiciona("INTEIRO", "ValorInteiro", TJSONTipoCampo::tpMoney);
    lista.Adiciona("VALOR", "Numerico", TJSONTipoCampo::tpNumeric);
    lista.Adiciona("INTEIRO", "NumericoInteiro", TJSONTipoCampo::tpNumeric);
    lista.Adiciona("NOME", "NumericoTexto", TJSONTipoCampo::tpNumeric);
    lista.Adiciona("INTEIRO", "Inteiro", TJSONTipoCampo::tpInteger);
    lista.Adiciona("ATIVO", "Ativo", TJSONTipoCampo::tpBoolean);
    const TJSONTipoCampo tipos[] = {TJSONTipoCampo::tpString,  TJSONTipoCampo::tpNumeric, TJSONTipoCampo::tpInteger,
                                    TJSONTipoCampo::tpBoolean, TJSONTipoCampo::tpDate,    TJSONTipoCampo::tpDateTime,
                                    TJSONTipoCampo::tpMoney};
    // Adds two entries per type that can find no value: one with an empty column name and one
    // naming a column the query does not have.
    for (const TJSONTipoCampo t : tipos) {
        lista.Adiciona("", QStringLiteral("SemColuna%1").arg(int(t)), t);
        lista.Adiciona("AUSENTE", QStringLiteral("Ausente%1").arg(int(t)), t);
    }
    EXPECT_EQ(lista.Strings(0), "NOME");
    // Eleven entries came before the loop, so index 11 is the first one with an empty column name.
    EXPECT_EQ(lista.Strings(11), "");

    const auto q =
        consulta(QStringLiteral("select 'ÁGUA Érica Ação' as nome, date '2026-03-04' as venc, null::date as venc_nula, "
                                "timestamp '2026-03-04 05:06:07.089' as momento, 1234567.5::numeric(15,2) as valor, "
                                "42::numeric(10) as inteiro, true as ativo"));
    // The object is const, and operator[] on a const object must not be used with a missing key.
    // Keys expected to be left out are therefore asked for with contains.
    const json o = leJson(MontarJSONBoletos(q.get(), lista, nullptr)).at(0);
    // Of the accented letters in this text only the capital Á is folded. É, ç and ã go through
    // unchanged.
    EXPECT_EQ(o["Nome"], "AGUA Érica Ação");
    // A date column under tpDate is written day first with dashes, and tpDateTime adds a T and the
    // milliseconds. A null date keeps its key with a JSON null.
    EXPECT_EQ(o["Data"], "04-03-2026");
    EXPECT_TRUE(o["DataNula"].is_null());
    EXPECT_EQ(o["Momento"], "04-03-2026T05:06:07.089");
    EXPECT_EQ(o["Valor"], "1.234.567,50");
    EXPECT_FALSE(o.contains("ValorInteiro")); // money only from a column with decimals
    // The same 1234567.5 as above: money has thousand separators and two decimals, while numeric
    // has neither and is sent as text with a decimal comma. A whole-number column becomes a real
    // JSON number.
    EXPECT_EQ(o["Numerico"], "1234567,5");
    EXPECT_EQ(o["NumericoInteiro"], 42);
    // A column that exists with an unsuitable type drops the key altogether. A column that is not
    // found still writes the key, with the default checked below.
    EXPECT_FALSE(o.contains("NumericoTexto"));
    EXPECT_EQ(o["Inteiro"], 42);
    EXPECT_EQ(o["Ativo"], true);
    // Defaults for a value not found, indexed by the number of the enum value. Reordering or
    // extending TJSONTipoCampo means changing this table as well.
    const json naoEncontrado[] = {"", 0, 0, false, nullptr, nullptr, 0};
    for (const TJSONTipoCampo t : tipos) {
        EXPECT_EQ(o[QStringLiteral("SemColuna%1").arg(int(t)).toStdString()], naoEncontrado[int(t)]) << int(t);
        EXPECT_EQ(o[QStringLiteral("Ausente%1").arg(int(t)).toStdString()], naoEncontrado[int(t)]) << int(t);
    }

    const auto vazio = consulta(QStringLiteral("select 1 as nome where false"));
    // No rows still gives a valid empty array, whereas no query at all gives an empty text, which
    // is not JSON.
    EXPECT_EQ(MontarJSONBoletos(vazio.get(), lista, nullptr), "[]");
    EXPECT_EQ(MontarJSONBoletos(nullptr, lista, nullptr), "");
}

TEST(SlipMapping, ColumnTypesCountAsIntegerOrFloatingPoint)
{
    attachLibrary();
    const auto q = consulta(QStringLiteral("select 1::smallint a, 1::integer b, 1::bigint c, 1::numeric(10) d, "
                                           "1::numeric(15,2) e, 1.5::numeric f, 1::double precision g, 'x' h"));
    // The two answers are not opposites, since a text column is neither. For numeric columns the
    // declared scale decides: numeric(10) counts as whole, numeric(15,2) does not, and numeric
    // without a scale counts as fractional even though it could hold a whole number.
    const struct {
        const char *coluna;
        bool inteira, fracionaria;
    } casos[] = {{"A", true, false}, {"B", true, false}, {"C", true, false}, {"D", true, false},
                 {"E", false, true}, {"F", false, true}, {"G", false, true}, {"H", false, false}};
    for (const auto &c : casos) {
        const platform::db::Field &f = q->fieldByName(c.coluna);
        EXPECT_EQ(mapeamento_plug_boleto::ColunaInteira(f), c.inteira) << c.coluna;
        EXPECT_EQ(mapeamento_plug_boleto::ColunaFracionaria(f), c.fracionaria) << c.coluna;
    }
    const auto d = consulta(QStringLiteral("select timestamp '2026-03-04 00:00' meia_noite, timestamp '2026-03-04 "
                                           "10:20:30' manha, 12.50::numeric(15,2) valor"));
    // A timestamp at exactly midnight loses its time part and reads like a plain date. Trailing
    // zeros go too, so 12.50 becomes "12,5".
    EXPECT_EQ(mapeamento_plug_boleto::TextoDaColuna(d->fieldByName("MEIA_NOITE")), "04/03/2026");
    EXPECT_EQ(mapeamento_plug_boleto::TextoDaColuna(d->fieldByName("MANHA")), "04/03/2026 10:20:30");
    EXPECT_EQ(mapeamento_plug_boleto::TextoDaColuna(d->fieldByName("VALOR")), "12,5");
}

TEST(SlipMapping, TheRegistrationListSendsItsFiftyEightKeysInOrder)
{
    attachLibrary();
    CriaListasPlugBoleto();
    ASSERT_NE(ListaMapeamentoBoleto, nullptr);
    ASSERT_EQ(ListaMapeamentoBoleto->Count(), 58);
    const auto q = consulta(registro(1, 1, "000123"));
    const json o = leJson(MontarJSONBoletos(q.get(), *ListaMapeamentoBoleto, nullptr)).at(0);
    // Comparing the parsed object with the list's count shows that no entry was left out and that
    // no key is used twice, as a repeated key would shrink the object.
    ASSERT_EQ(o.size(), 58u);
    // Order is pinned at the two ends: the first and the last key must be these.
    EXPECT_EQ(o.begin().key(), "TituloLocalPagamento");
    EXPECT_EQ((--o.end()).key(), "TituloTipoCobranca");
    EXPECT_EQ(o["SacadoEnderecoPais"], "Brasil");
    EXPECT_EQ(o["SacadoCPFCNPJ"], "12ABC34501DE35");
    EXPECT_EQ(o["SacadoEnderecoLogradouro"], "Rua A, 10");
    // 1234.5 becomes "1.234,50". The date below uses slashes, unlike the dashes of tpDate, and its
    // null counterpart TituloDataDesconto is an empty text and not a JSON null.
    EXPECT_EQ(o["TituloValor"], "1.234,50");
    EXPECT_EQ(o["TituloDataEmissao"], "01/12/2026");
    EXPECT_EQ(o["CedenteConvenioNumero"], "77");
    EXPECT_EQ(o["TituloDataDesconto"], "");
    // These keys must still be present in the body, as empty texts.
    for (const char *vazia : {"SacadoEnderecoNumero", "SacadoTelefone", "SacadoCelular", "TituloDocEspecie",
                              "TituloCodigoMulta", "TituloDataMulta", "TituloCodProtesto", "TituloCodDesconto"})
        EXPECT_EQ(o[vazia], "") << vazia;
    EXPECT_EQ(ListaMapeamentoImpressao->Count(), 1);

    // The quote mark inside b"2 is removed from the id, not escaped, so the id goes out as b2. The
    // ids keep the order given.
    const json imp = leJson(MontarJSONImpressao(q.get(), *ListaMapeamentoImpressao, {"a1", "b\"2", "c3"}));
    EXPECT_EQ(imp.dump(), R"({"TipoImpressao":0,"Boletos":["a1","b2","c3"]})");
    LiberaListasPlugBoleto();
    EXPECT_EQ(ListaMapeamentoBoleto, nullptr);
    LiberaListasPlugBoleto(); // nothing left to free
    // Puts the global lists back, so that whatever runs next in this process does not meet null
    // pointers.
    CriaListasPlugBoleto();
}

TEST_F(SlipService, MessageKeysAreCutFromTheObservation)
{
    Empresa e;
    TituloReceber t(e);
    const struct {
        QString observacao;
        QStringList esperado;
    } casos[] = {
        {"Não receber após o vencimento. Multa de <valor_multa>.\r\nProtestar: <dias protesto>. Sobra sem ponto",
         {"Nao receber apos o vencimento.", "Multa de 3,75.",
          "Protestar: Sujeito a Protesto apos 5 dias do Vencimento."}},
        {"   ", {}},
        {QString(90, u'x') + ".", {QString(70, u'x')}},
        {"<valor abatimento>. Cliente <codigo cliente>. Nota <numero nota>.",
         {"Conceder Abatimento de R$12,50 sobre o Valor do Titulo.", "Cliente .", "Nota ."}},
        {"A. . B. C. D. E. F. G. H. I.", {"A.", ".", "B.", "C.", "D.", "E.", "F.", "G."}},
    };
    for (const auto &c : casos) {
        const auto titulos = consulta(registro(t.sequencial(), 0, "1", "X", c.observacao));
        const auto obs = observacao();
        const auto chaves = plug_boleto::ChavesMensagem(*titulos, *obs);
        QStringList linhas;
        for (const auto &[chave, linha] : chaves)
            linhas << linha;
        EXPECT_EQ(linhas, c.esperado) << c.observacao.toStdString();
        // Blank observations give no keys, and first() on an empty list is not allowed.
        if (!chaves.isEmpty()) {
            EXPECT_EQ(chaves.first().first, "TituloMensagem01");
        }
    }
    const auto titulos = consulta(registro(t.sequencial(), 0, "1", "X", "A. B. C. D. E. F. G. H."));
    const auto obs = observacao();
    const auto chaves = plug_boleto::ChavesMensagem(*titulos, *obs);
    // Eight sentences fill all the places, and the number in the key is written with two digits.
    ASSERT_EQ(chaves.size(), 8);
    EXPECT_EQ(chaves[7].first, "TituloMensagem08");
}

TEST_F(SlipService, APlaceholderWhoseLookupFailsStaysInTheText)
{
    // A title key the lookups cannot read: every lookup fails and leaves its placeholder.
    const auto titulos = consulta(QStringLiteral("select 'x'::varchar as sequencial_titulo_receber, "
                                                 "'Nota <numero nota>. Pedido <numero pedido>.' as observacao"));
    const auto obs = observacao();
    const auto chaves = plug_boleto::ChavesMensagem(*titulos, *obs);
    // A failed lookup does not end the call. The placeholder stays readable in the text, in
    // contrast to a lookup that succeeds with no result, which leaves "Nota .".
    ASSERT_EQ(chaves.size(), 2);
    EXPECT_EQ(chaves[0].second, "Nota <numero nota>.");
    EXPECT_EQ(chaves[1].second, "Pedido <numero pedido>.");
}

// ---- registration ------------------------------------------------------------------------------

TEST_F(SlipService, EachTitleIsPostedAloneAndASuccessIsWrittenOnTheTitle)
{
    Empresa e;
    ContaCorrente conta;
    // The remittance type set on the account is expected to be copied to the title on success,
    // which the ID-A/PM check below confirms.
    exec(QStringLiteral("update zorva_fin.conta_corrente set tipo_remessa = 'PM' where sequencial_conta_corrente = %1")
             .arg(conta.sequencial()));
    TituloReceber a(e), b(e), c(e);
    // Sorted by title number, so that 0001 meets the success, 0002 the refusal inside a 200 reply
    // and 0003 the HTTP 500.
    const auto titulos = consulta(
        ordenado(registro(a.sequencial(), conta.sequencial(), "0001", QStringLiteral("João Ação & Cia \"Filial\" €"),
                          "Pagar até o vencimento. Obrigado.") +
                     " union all " + registro(b.sequencial(), conta.sequencial(), "0002") + " union all " +
                     registro(c.sequencial(), conta.sequencial(), "0003"),
                 "numero_titulo_banco"));
    servico.reply(200, sucesso("ID-A"));
    servico.reply(200,
                  R"({"_dados":{"_sucesso":[],"_falha":[{"_erro":{"erros":{"SacadoCPFCNPJ":"inválido \u20ac"}}}]}})");
    servico.reply(500, "erro interno");
    const auto obs = observacao();
    LogGravado log;
    plug_boleto::EnviarBoletosPlugBoleto(*titulos, obs.get(), &log);

    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(servico.requests.size(), 3);
    for (const RecordedRequest &r : servico.requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/api/v1/boletos/lote");
        EXPECT_EQ(r.headers.value("token-sh"), kToken);
        EXPECT_EQ(r.headers.value("cnpj-sh"), "12345678000195");
        EXPECT_EQ(r.headers.value("cnpj-cedente"), "12ABC34501DE35");
        EXPECT_TRUE(r.headers.value("content-type").startsWith("application/json"));
        const json corpo = json::parse(r.body.toStdString());
        ASSERT_TRUE(corpo.is_array());
        EXPECT_EQ(corpo.size(), 1u);
    }
    const json primeiro = json::parse(servico.requests[0].body.toStdString()).at(0);
    // The name keeps its accents, ampersand, quotes and euro sign, while the message lines cut
    // from the observation lose their accents.
    EXPECT_EQ(primeiro["SacadoNome"], "João Ação & Cia \"Filial\" €");
    EXPECT_EQ(primeiro["TituloMensagem01"], "Pagar ate o vencimento.");
    EXPECT_EQ(primeiro["TituloMensagem02"], "Obrigado.");
    EXPECT_EQ(json::parse(servico.requests[1].body.toStdString()).at(0)["TituloNossoNumero"], "0002");

    EXPECT_EQ(sql(QStringLiteral("select id_integracao_plugboleto || '/' || tipo_remessa from zorva_fin.titulo_receber "
                                 "where sequencial_titulo_receber = %1")
                      .arg(a.sequencial())),
              "ID-A/PM");
    // Neither a refusal nor a server error may leave an integration id on the title.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where sequencial_titulo_receber in "
                                 "(%1, %2) and id_integracao_plugboleto is null")
                      .arg(b.sequencial())
                      .arg(c.sequencial())),
              "2");
    // The error of the second title comes before the success of the first, so successes are not
    // logged as each reply arrives. The 500 for 0003 adds no line and raises no exception.
    EXPECT_EQ(log.linhas, (QStringList{"R*:Ocorreu um erro:\"SacadoCPFCNPJ\":\"inválido €\"",
                                       "G*:Boleto com título nosso número 0001 foi incluído."}));
    // The console takes the focus once for the whole run, not once per line.
    EXPECT_EQ(log.focos, 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    semSegredo(&log);
}

TEST_F(SlipService, RefusedAccountsAreReportedOnTheConsoleOrInBoxes)
{
    Empresa e;
    TituloReceber a(e), b(e);
    // The title numbers repeat the status each one will receive, 0400 and 0403, and the sort keeps
    // that pairing. Account 0 and no observation query are enough for this test.
    const QString texto =
        ordenado(registro(a.sequencial(), 0, "0400") + " union all " + registro(b.sequencial(), 0, "0403"),
                 "numero_titulo_banco");
    for (const bool comConsole : {true, false}) {
        SCOPED_TRACE(comConsole);
        // Both rounds share the fixture's ui, so boxes left from the console round would be
        // counted in the second.
        ui.messages.clear();
        servico.reply(400, R"({"_mensagem":"campos obrigatórios"})");
        servico.reply(403, R"({"_mensagem":"proibido"})");
        const auto titulos = consulta(texto);
        LogGravado log;
        plug_boleto::EnviarBoletosPlugBoleto(*titulos, nullptr, comConsole ? &log : nullptr);
        QStringList caixas;
        for (const auto &m : ui.messages)
            caixas << m.text;
        const QString aviso400 = " Boleto 0400 não Gerado, Verifique os campos Cedente Conta Número, Cedente Código "
                                 "Banco e/ou Cedente Convenio Número. Campos Obrigatórios.";
        const QString aviso403 = " Boleto 0403 não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. ";
        if (comConsole) {
            // Even with a console, the 400 still opens its box, while the 403 is reported in the
            // log alone.
            EXPECT_EQ(caixas, QStringList{aviso400});
            EXPECT_EQ(log.linhas,
                      (QStringList{"R*:Boleto com o título nosso número 0400 não foi incluído. ",
                                   "R*:Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente "
                                   "Convenio Número. Campos Obrigatórios. ",
                                   "R*:Boleto com título nosso número 0403 não foi incluído. ",
                                   "R*:Número do Banco, Conta e/ou Dígito Verificador Inválidos. "}));
        } else {
            // Without a console, the 400 shows two boxes, first the raw reply body and then the
            // notice. The 403 shows its notice only.
            EXPECT_EQ(caixas, (QStringList{R"({"_mensagem":"campos obrigatórios"})", aviso400, aviso403}));
            EXPECT_EQ(ui.messages[0].kind, platform::ui::ShownMessage::Plain);
        }
    }
    semSegredo();
}

TEST_F(SlipService, FailuresThatAreNotErrorRepliesReachTheCaller)
{
    Empresa e;
    TituloReceber a(e);
    const auto titulos = consulta(registro(a.sequencial(), 0, "1"));
    servico.reply(200, "isto não é json");
    EXPECT_THROW(plug_boleto::EnviarBoletosPlugBoleto(*titulos, nullptr, nullptr), platform::Exception);
    // Well-formed JSON nested 100,000 levels deep. The reader has to refuse the depth with an
    // ordinary exception and not run out of stack.
    servico.reply(200, QByteArray(100000, '[') + QByteArray(100000, ']'));
    EXPECT_THROW(plug_boleto::EnviarBoletosPlugBoleto(*titulos, nullptr, nullptr), platform::Exception);
    // Offers a 256 MiB body: the call has to end in an exception and not take the whole reply as a
    // result.
    servico.replyStream(256LL * 1024 * 1024);
    EXPECT_THROW(plug_boleto::EnviarBoletosPlugBoleto(*titulos, nullptr, nullptr), platform::Exception);
    servico.reply(200, R"({"_dados":{"_sucesso":[],"_falha":[{"_erro":{"erros":{"x":"\uZZ"}}}]}})");
    EXPECT_THROW(plug_boleto::EnviarBoletosPlugBoleto(*titulos, nullptr, nullptr), platform::Exception);

    // A second value for the same setting, now pointing at a port where nothing listens. It lives
    // until the end of this test.
    Ambiente fechado(plug_boleto::kUrlServico,
                     QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpServer::closedPort()).toUtf8());
    // Written as try and catch because the message has to be inspected: a connection error must
    // not carry the token.
    try {
        plug_boleto::EnviarBoletosPlugBoleto(*titulos, nullptr, nullptr);
        ADD_FAILURE() << "no connection must fail";
    } catch (const platform::Exception &ex) {
        EXPECT_FALSE(ex.message().contains(QString::fromLatin1(kToken)));
    }
    // Covers all five failed attempts at once, since they used the same title.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber where sequencial_titulo_receber = %1 "
                                 "and id_integracao_plugboleto is not null")
                      .arg(a.sequencial())),
              "0");
}

TEST_F(SlipService, AMissingSettingIsNamedWithoutAnyValue)
{
    Empresa e;
    TituloReceber a(e);
    const auto titulos = consulta(registro(a.sequencial(), 0, "1"));
    // Removes the value after the fixture has set it, so the call must read the setting when it
    // runs. The message has to name the variable.
    qunsetenv(plug_boleto::kCnpjCedente);
    try {
        plug_boleto::EnviarBoletosPlugBoleto(*titulos, nullptr, nullptr);
        ADD_FAILURE();
    } catch (const platform::Exception &ex) {
        EXPECT_TRUE(ex.message().contains(plug_boleto::kCnpjCedente)) << ex.message().toStdString();
        EXPECT_FALSE(ex.message().contains(QString::fromLatin1(kToken)));
    }
    // The missing setting must be noticed before anything is sent.
    EXPECT_TRUE(servico.requests.isEmpty());
}

// ---- consult -----------------------------------------------------------------------------------

namespace {
QString boletoDe(qint64 titulo, const QString &id, const QString &valor = "150.00")
{
    // A null QString, passed as {}, becomes SQL null and stands for a title never registered. An
    // empty but non-null text would become '' instead.
    return QStringLiteral("select %1::numeric(12) as sequencial_titulo_receber, %2::numeric(15,2) as valor, "
                          "%3::varchar as id_integracao_plugboleto")
        .arg(titulo)
        .arg(valor, id.isNull() ? QStringLiteral("null") : "'" + id + "'");
}
} // namespace

TEST_F(SlipService, AConsultStoresThePdfOfEachPrintableSlip)
{
    Empresa e;
    TituloReceber a(e), b(e), c(e), d(e);
    // Fixes the clock, because the date becomes part of the stored file name: pb_19-12-2026_.
    ui.clock = QDateTime(QDate(2026, 12, 19), QTime(10, 0));
    // Nulls sort first, so the order is a, B, C, D. Title a has no id and causes no request, which
    // is why the first reply belongs to B.
    const auto titulos =
        consulta(ordenado(boletoDe(a.sequencial(), {}) + " union all " + boletoDe(b.sequencial(), "B") + " union all " +
                              boletoDe(c.sequencial(), "C") + " union all " + boletoDe(d.sequencial(), "D/../x?y"),
                          "id_integracao_plugboleto nulls first"));
    servico.reply(200, boletos({})); // B: not known to the service
    // A slip in the situation "salvo" is not printed: it gets no print request and no download.
    // Only D goes on to those steps.
    servico.reply(200, boletos({{"C", "salvo"}}));
    servico.reply(200, boletos({{"D", "EMITIDO"}}));
    // The protocol comes from the service and is put into a path. These characters must reach the
    // download server as one encoded segment.
    servico.reply(200, protocolo("../x?y"));
    download.reply(200, kPdf);
    plug_boleto::ConsultarBoletoPlugBoleto(*titulos, "FINANCEIRO", "TITULOS_RECEBER", "pedido do cliente");

    ASSERT_EQ(servico.requests.size(), 4);
    // From here on this name hides the consulta function inside the test.
    const QByteArray consulta = "/api/v1/boletos?IdIntegracao=";
    EXPECT_EQ(valorCodificado(servico.requests[0].path, consulta), "B");
    EXPECT_EQ(valorCodificado(servico.requests[1].path, consulta), "C");
    EXPECT_EQ(valorCodificado(servico.requests[2].path, consulta), "D/../x?y");
    EXPECT_EQ(servico.requests[3].method + ' ' + servico.requests[3].path, "POST /api/v1/boletos/impressao/lote");
    // In the JSON body the id is sent as it is. Percent encoding belongs to the query and the path
    // only.
    EXPECT_EQ(json::parse(servico.requests[3].body.toStdString()).dump(),
              R"({"TipoImpressao":0,"Boletos":["D/../x?y"]})");
    ASSERT_EQ(download.requests.size(), 1);
    EXPECT_EQ(valorCodificado(download.requests[0].path, "/api/v1/boletos/impressao/lote/"), "../x?y");
    // One pause of five seconds, for the only slip that was printed.
    EXPECT_EQ(esperas, QList<int>{5000});
    // One text gathers all the checks, and a null in any of the columns would make the whole
    // result null and fail the comparison. The "%PDF-" in the query is left alone by arg, which
    // replaces only a percent sign followed by a number.
    EXPECT_EQ(sql(QStringLiteral("select nome_arquivo || '|' || origem || '|' || justificativa || '|' || (valor_boleto "
                                 "= 150) || '|' || (length(boleto_impresso) = %2 and position('%PDF-'::bytea in "
                                 "boleto_impresso) = 1) || '|' || (usuario_criacao = '%3') || "
                                 "'|' || (data_criacao > localtimestamp - interval '1 hour') from "
                                 "zorva_fin.titulo_receber_boleto where sequencial_titulo_receber = %1")
                      .arg(d.sequencial())
                      .arg(kPdf.size())
                      .arg(platform::db::selectValue(BaseDados(), "select upper(session_user::text)").toString())),
              "pb_19-12-2026_D/../x?y.pdf|M|pedido do cliente|true|true|true|true");
    semSegredo();
}

TEST_F(SlipService, TheOriginDecidesWhatIsRecorded)
{
    Empresa e;
    TituloReceber a(e), b(e);
    // Gives title a an older slip, so the first case can show that the E-DOC origin adds no second
    // row to a title that already has one.
    exec(QStringLiteral(
             "insert into zorva_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
             "sequencial_titulo_receber, nome_arquivo) values (nextval('zorva_fin.sq_titulo_receber_boleto'), "
             "%1, 'antigo.pdf')")
             .arg(a.sequencial()));
    const struct {
        const char *sistema, *origem;
        qint64 titulo;
        const char *gravado; // origin|justification of the new row, or none
    } casos[] = {{"GESTAO_VENDAS", "E-DOC", a.sequencial(), nullptr},
                 {"GESTAO_VENDAS", "E-DOC", b.sequencial(), "A|motivo"},
                 {"OUTRO", "TITULOS_RECEBER", b.sequencial(), "|"},
                 {"FINANCEIRO", "OUTRA", b.sequencial(), nullptr}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.sistema) + "/" + c.origem);
        // Clears the row of the round before but keeps antigo.pdf. The backslash makes the
        // underscore literal, as LIKE would otherwise match any character there.
        exec("delete from zorva_fin.titulo_receber_boleto where nome_arquivo like 'pb\\_%'");
        servico.reply(200, boletos({{"X", "EMITIDO"}}));
        servico.reply(200, protocolo("P1"));
        download.reply(200, kPdf);
        const auto titulos = consulta(boletoDe(c.titulo, "X"));
        plug_boleto::ConsultarBoletoPlugBoleto(*titulos, c.sistema, c.origem, "motivo");
        // The coalesce calls keep a row with null fields visible as "|", which sets it apart from
        // no row at all. A second row would show up after a comma.
        EXPECT_EQ(sql("select string_agg(coalesce(origem, '') || '|' || coalesce(justificativa, ''), ',') from "
                      "zorva_fin.titulo_receber_boleto where nome_arquivo like 'pb\\_%'"),
                  c.gravado ? c.gravado : "");
    }
    EXPECT_EQ(download.requests.size(), 4); // downloaded again even when nothing is recorded
}

TEST_F(SlipService, ASlipInFailureShowsItsMotiveAndStopsTheConsult)
{
    Empresa e;
    TituloReceber a(e), b(e);
    const auto titulos = consulta(boletoDe(a.sequencial(), "F") + " union all " + boletoDe(b.sequencial(), "G"));
    // Three replies for one failed slip. The second carries _dados as an object instead of a list,
    // and the third is the one whose motive is shown.
    servico.reply(200, boletos({{"F", "FALHA"}}));
    servico.reply(200, R"({"_dados":{"situacao":"FALHA"}})");
    servico.reply(200, boletos({{"F", "FALHA"}}));
    // The call ends with Abort, not with an Exception, after the clerk has already seen both
    // messages.
    EXPECT_THROW(plug_boleto::ConsultarBoletoPlugBoleto(*titulos, "FINANCEIRO", "TITULOS_RECEBER", ""),
                 platform::Abort);
    ASSERT_EQ(servico.requests.size(), 3);
    // The consult for the motive spells the parameter idIntegracao with a small i, unlike the
    // first consult, so the two paths must not be merged without care.
    EXPECT_EQ(servico.requests[2].path, "/api/v1/boletos?idIntegracao=F");
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, "Atenção! Boleto em situação de Falha, por favor, verifique os dados do título.");
    EXPECT_EQ(ui.messages[1].text, "Dados inválidos do sacado");
    EXPECT_EQ(ui.messages[1].type, platform::ui::MsgType::Error);
    EXPECT_TRUE(download.requests.isEmpty());
}

TEST_F(SlipService, AFailedInsertIsShownAndTheNextTitleGoesOn)
{
    Empresa e;
    TituloReceber b(e);
    // The first row's value does not fit the stored slip's column: its row cannot be stored.
    const auto titulos = consulta(ordenado(
        QStringLiteral("select %1::numeric(12) as sequencial_titulo_receber, 99999999999999999::numeric(20,2) as "
                       "valor, 'N'::varchar as id_integracao_plugboleto union all ")
                .arg(b.sequencial()) +
            boletoDe(b.sequencial(), "O"),
        "id_integracao_plugboleto"));
    // The replies for both slips can be queued together because each server has its own queue:
    // consult and print on one, PDF on the other.
    for (const char *id : {"N", "O"}) {
        servico.reply(200, boletos({{id, "EMITIDO"}}));
        servico.reply(200, protocolo(QStringLiteral("P-%1").arg(id)));
        download.reply(200, kPdf);
    }
    plug_boleto::ConsultarBoletoPlugBoleto(*titulos, "FINANCEIRO", "TITULOS_RECEBER", "");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].kind, platform::ui::ShownMessage::Plain);
    // Both rows point at the same title, so a count of one means that only slip O was stored.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber_boleto where "
                                 "sequencial_titulo_receber = %1")
                      .arg(b.sequencial())),
              "1");
    // Two pauses: slip N went through the print request as well and failed only when its row was
    // stored.
    EXPECT_EQ(esperas, (QList<int>{5000, 5000}));
}

TEST_F(SlipService, ADownloadThatIsNotAPdfIsRefusedAndNotStored)
{
    Empresa e;
    TituloReceber a(e);
    const auto titulos = consulta(boletoDe(a.sequencial(), "X"));
    servico.reply(200, boletos({{"X", "EMITIDO"}}));
    servico.reply(200, protocolo("P1"));
    // The status is 200, so only the content can tell that this is no PDF.
    download.reply(200, "<html>não é pdf</html>");
    EXPECT_THROW(plug_boleto::ConsultarBoletoPlugBoleto(*titulos, "FINANCEIRO", "TITULOS_RECEBER", ""),
                 platform::Exception);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.titulo_receber_boleto where "
                                 "sequencial_titulo_receber = %1")
                      .arg(a.sequencial())),
              "0");
    // An HTTP error of the consult ends the call too.
    servico.reply(500, "");
    // Differs from the registration, where a 500 does not throw.
    EXPECT_THROW(plug_boleto::ConsultarBoletoPlugBoleto(*titulos, "FINANCEIRO", "TITULOS_RECEBER", ""),
                 platform::Exception);
}

// ---- batch print -------------------------------------------------------------------------------

TEST_F(SlipService, ABatchIsSavedAndHandedToTheDesktopByItsAction)
{
    Empresa e;
    TituloReceber a(e), b(e), c(e);
    // Title b has no integration id and must be left out of the batch. With nulls first, the
    // remaining ids come as A1 and then C1.
    const QString texto = ordenado(boletoDe(a.sequencial(), "A1") + " union all " + boletoDe(b.sequencial(), {}) +
                                       " union all " + boletoDe(c.sequencial(), "C1"),
                                   "id_integracao_plugboleto nulls first");
    QTemporaryDir pasta;
    // "Open" opens the file and "Print" prints it, while "Salvar" only leaves it on disk. The case
    // without a folder checks that the file then goes to the program's own temporary folder.
    const struct {
        const char *acao;
        bool comPasta;
        int abertos, impressos;
    } casos[] = {{"Open", true, 1, 0}, {"Print", false, 0, 1}, {"Salvar", true, 0, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.acao);
        // The recorders belong to the fixture and would otherwise add up over the three rounds.
        servico.requests.clear();
        ui.openedFiles.clear();
        ui.printedFiles.clear();
        esperas.clear();
        // The reply lists the slips in another order than the request and rejects A1, so the print
        // list has to follow each slip's situation and not its position.
        servico.reply(200, boletos({{"C1", "EMITIDO"}, {"A1", "REJEITADO"}}));
        servico.reply(200, protocolo("LOTE-1"));
        download.reply(200, kPdf);
        const auto titulos = consulta(texto);
        // The folder is passed with its closing slash, and an empty text means that no folder was
        // chosen.
        const QString destino =
            plug_boleto::ImprimirBoletosPlugBoleto(*titulos, c.acao, nullptr, c.comPasta ? pasta.path() + "/" : "");
        EXPECT_EQ(QFileInfo(destino).fileName(), "MORLENTAPlugBoleto.pdf");
        EXPECT_EQ(QFileInfo(destino).absolutePath(), c.comPasta
                                                         ? QFileInfo(pasta.path()).absoluteFilePath()
                                                         : QFileInfo(PastaTemporariaPropria()).absoluteFilePath());
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), kPdf);
        ASSERT_EQ(servico.requests.size(), 2);
        // The whole batch is asked for in one request, with the ids joined by a comma.
        EXPECT_EQ(valorCodificado(servico.requests[0].path, "/api/v1/boletos?IdIntegracao="), "A1,C1");
        EXPECT_EQ(json::parse(servico.requests[1].body.toStdString()).dump(),
                  R"({"TipoImpressao":0,"Boletos":["C1"]})");
        // A batch waits once for six seconds, against five for each slip of a consult.
        EXPECT_EQ(esperas, QList<int>{6000});
        EXPECT_EQ(ui.openedFiles.size(), c.abertos);
        EXPECT_EQ(ui.printedFiles.size(), c.impressos);
    }
}

TEST_F(SlipService, ABatchReportsAnEmptyReplyAndRefusesWhatIsNotAPdf)
{
    Empresa e;
    TituloReceber a(e);
    QTemporaryDir pasta;
    // A link left in the file's place is replaced, never written through.
    QFile alvo(pasta.filePath("alvo.txt"));
    ASSERT_TRUE(alvo.open(QIODevice::WriteOnly));
    alvo.write("intacto");
    alvo.close();
    // The link carries the fixed name under which the batch is saved, so the save has to deal with
    // it.
    ASSERT_TRUE(QFile::link(alvo.fileName(), pasta.filePath("MORLENTAPlugBoleto.pdf")));

    servico.reply(200, R"({"_dados":[]})");
    servico.reply(200, protocolo("LOTE-2"));
    download.reply(200, kPdf);
    LogGravado log;
    const auto titulos = consulta(boletoDe(a.sequencial(), "A1"));
    plug_boleto::ImprimirBoletosPlugBoleto(*titulos, "Open", &log, pasta.path() + "/");
    // The empty reply is reported in plain red, not bold, and does not stop the call: the print
    // request still goes out with an empty list.
    EXPECT_EQ(log.linhas, QStringList{"R:Não foi possível solicitar os Boletos"});
    EXPECT_EQ(json::parse(servico.requests[1].body.toStdString())["Boletos"], json::array());
    QFile lido(alvo.fileName());
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // Reads the link's target: had the PDF been written through the link, this text would be gone.
    EXPECT_EQ(lido.readAll(), "intacto");
    EXPECT_FALSE(QFileInfo(pasta.filePath("MORLENTAPlugBoleto.pdf")).isSymLink());

    // The first call used "Open" too, so the list is emptied to make the last check speak of the
    // refused file alone.
    ui.openedFiles.clear();
    servico.reply(200, boletos({{"A1", "EMITIDO"}}));
    servico.reply(200, protocolo("LOTE-3"));
    // The content begins with another signature than "%PDF-", so the batch must end in an
    // exception before anything is opened.
    download.reply(200, "PK\x03\x04 zip");
    EXPECT_THROW(plug_boleto::ImprimirBoletosPlugBoleto(*titulos, "Open", nullptr, pasta.path() + "/"),
                 platform::Exception);
    EXPECT_TRUE(ui.openedFiles.isEmpty());
}
