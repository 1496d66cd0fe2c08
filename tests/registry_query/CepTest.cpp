// The postal-code lookup against a fake postal service on 127.0.0.1: what the SOAP call sends,
// how each reply ends, and the city and CEP rows it writes.
#include "Fixtures.h"
#include "U_CEP.h"
#include "controls/DBGrid.h"

#include <QXmlStreamReader>

using namespace registry_test;

namespace {

class Cep : public testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::attachLibrary(); }

    void SetUp() override
    {
        sql(QStringLiteral("delete from zorva_fin.cep where cep like '7777%' or cep like '8888%';"
                           "delete from zorva_fin.cidade where id_cidade >= 9000 or descricao like 'Cidade Teste%'"
                           " or (uf = 'MS' and descricao = 'Camapua');"
                           "insert into zorva_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge)"
                           "  values (9001, 9001, 'Cidade Teste Antiga', 'MS', 5099001);"
                           "insert into zorva_fin.cep (cep, logradouro, bairro, codigo_cidade)"
                           "  values ('77770-001', 'Rua Conhecida', 'Centro', 9001)"));
        form = platform::ui::make<TF_CEP>();
    }

    void TearDown() override
    {
        form.reset();
        sql(QStringLiteral("delete from zorva_fin.cep where cep like '7777%' or cep like '8888%';"
                           "delete from zorva_fin.cidade where id_cidade >= 9000 or descricao like 'Cidade Teste%'"
                           " or (uf = 'MS' and descricao = 'Camapua')"));
    }

    // The text parts of the last request's operation element, in order.
    QList<QPair<QString, QString>> partes(const QByteArray &body)
    {
        QList<QPair<QString, QString>> out;
        QXmlStreamReader r(body);
        int profundidade = 0;
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::StartElement && ++profundidade == 4)
                out.append({r.name().toString(), r.readElementText()}), --profundidade;
            else if (t == QXmlStreamReader::EndElement)
                --profundidade;
        }
        return out;
    }

    platform::ui::ScriptedUi ui;
    FakeHttpServer servico;
    ServicoCep config{servico.baseUrl()};
    std::unique_ptr<TF_CEP> form;
};

} // namespace

TEST_F(Cep, SendsTheCepWithoutItsDashInAnRpcCall)
{
    for (const QString &entrada : {QStringLiteral("77770-001"), QStringLiteral("77770001")}) {
        servico.reply(200, respostaCep(QStringLiteral("ConsultaCep"), {{"5099001", "77770001", "Rua Conhecida", "MS",
                                                                        "Cidade Teste Antiga", "Centro"}}));
        EXPECT_EQ(form->Consulta(entrada), 0) << entrada.toStdString();
    }
    ASSERT_EQ(servico.requests.size(), 2);
    for (const RecordedRequest &r : servico.requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/WS/ConsultaCepWS.dll/soap/ISDMCep");
        EXPECT_EQ(r.headers.value("soapaction"), "\"urn:U_SDM-ISDMCep#ConsultaCep\"");
        EXPECT_EQ(r.headers.value("content-type"), "text/xml; charset=utf-8");
        EXPECT_EQ(partes(r.body), (QList<QPair<QString, QString>>{
                                      {"pHashAut", "hash-teste"}, {"cep", "77770001"}, {"pInfo", "info-teste"}}));
    }
    // A text that is not five digits, a dash and three goes as it is.
    servico.reply(200, respostaCep(QStringLiteral("ConsultaCep"), {}));
    EXPECT_EQ(form->Consulta(QStringLiteral("7777-0001")), -1);
    EXPECT_EQ(partes(servico.requests.last().body).value(1).second, QStringLiteral("7777-0001"));
}

TEST_F(Cep, FillsDadosAndSynchronisesCityAndCepTables)
{
    const QString cidades = QStringLiteral("select count(*) from zorva_fin.cidade");
    const QString ceps = QStringLiteral("select count(*) from zorva_fin.cep");

    // A known CEP of a known city: nothing is written.
    const QString antesCidades = scalar(cidades), antesCeps = scalar(ceps);
    servico.reply(200, respostaCep(QStringLiteral("ConsultaCep"),
                                   {{"5099001", "77770001", "Rua Conhecida", "MS", "Cidade Teste Antiga", "Centro"}}));
    ASSERT_EQ(form->Consulta(QStringLiteral("77770-001")), 0);
    EXPECT_EQ(form->Dados.IDCidade, 9001);
    EXPECT_EQ(form->Dados.CEP, QStringLiteral("77770-001"));
    EXPECT_EQ(form->Dados.Municipio, QStringLiteral("Cidade Teste Antiga"));
    EXPECT_EQ(scalar(cidades), antesCidades);
    EXPECT_EQ(scalar(ceps), antesCeps);

    // A new CEP of a new city: the city first, then the CEP pointing at it.
    servico.reply(200, respostaCep(QStringLiteral("ConsultaCep"),
                                   {{"5099002", "88880123", "Avenida Nova", "MS", "Cidade Teste Nova", "Jardim"}}));
    ASSERT_EQ(form->Consulta(QStringLiteral("88880123")), 0);
    const QString id =
        scalar(QStringLiteral("select id_cidade || '/' || codigo || '/' || codigo_municipio_ibge "
                              "from zorva_fin.cidade where descricao = 'Cidade Teste Nova' and uf = 'MS'"));
    EXPECT_EQ(id, QStringLiteral("%1/%1/5099002").arg(form->Dados.IDCidade));
    EXPECT_EQ(scalar(QStringLiteral("select logradouro || '/' || bairro || '/' || codigo_cidade from zorva_fin.cep "
                                    "where cep = '88880-123'")),
              QStringLiteral("Avenida Nova/Jardim/%1").arg(form->Dados.IDCidade));

    // A name that differs in its accents is another city.
    servico.reply(200, respostaCep(QStringLiteral("ConsultaCep"),
                                   {{"5002605", "88880456", "Rua Sem Acento", "MS", "Camapua", "Centro"}}));
    ASSERT_EQ(form->Consulta(QStringLiteral("88880-456")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva_fin.cidade where uf = 'MS' and descricao = 'Camapua'")),
              QStringLiteral("1"));
    EXPECT_NE(form->Dados.IDCidade, scalar(QStringLiteral("select id_cidade from zorva_fin.cidade where descricao = "
                                                          "'Camapuã'"))
                                        .toDouble());
}

TEST_F(Cep, EveryFailureEndsAsNine)
{
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
    };
    std::unique_ptr<ServicoCep> outro;
    const QList<Caso> casos = {
        {"fault", [&] { servico.reply(500, falhaSoap(QStringLiteral("Hash de autenticação inválido"))); }},
        {"not SOAP", [&] { servico.reply(200, "<html>manutenção</html>"); }},
        {"20,000 nested elements",
         [&] {
             QByteArray fundo;
             for (int i = 0; i < 20000; ++i)
                 fundo += "<a>";
             QByteArray xml = respostaCep(QStringLiteral("ConsultaCep"),
                                          {{"5002704", "79108600", "Rua", "MS", "Campo Grande", "Centro"}});
             xml.replace("<bairro xsi:type=\"xsd:string\">Centro</bairro>", "<bairro>" + fundo + "</bairro>");
             servico.reply(200, xml);
         }},
        {"closed port",
         [&] {
             outro =
                 std::make_unique<ServicoCep>(QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpServer::closedPort()));
         }},
        {"no host", [&] { outro = std::make_unique<ServicoCep>(QString()); }},
        {"no authentication", [&] { outro = std::make_unique<ServicoCep>(servico.baseUrl(), QString(), QString()); }},
    };
    for (const Caso &c : casos) {
        c.prepara();
        EXPECT_EQ(form->Consulta(QStringLiteral("77770-001")), 9) << c.nome;
        outro.reset();
    }
    // Nothing found is not a failure.
    servico.reply(200, respostaCep(QStringLiteral("ConsultaCep"), {}));
    EXPECT_EQ(form->Consulta(QStringLiteral("77770-001")), -1);
    EXPECT_TRUE(form->Dados.CEP.isEmpty());
}

TEST_F(Cep, PesquisaReturnsTheChosenRowsConsultaOrMinusTwo)
{
    servico.reply(200, respostaCep(QStringLiteral("ConsultaEndereco"),
                                   {{"5099001", "77770001", "Rua Conhecida", "MS", "Cidade Teste Antiga", "Centro"},
                                    {"5099003", "88880789", "Rua Escolhida", "MS", "Cidade Teste Escolhida", "Vila"}}));
    servico.reply(200, respostaCep(QStringLiteral("ConsultaCep"),
                                   {{"5099003", "88880789", "Rua Escolhida", "MS", "Cidade Teste Escolhida", "Vila"}}));
    QStringList linhas;
    ui.onModal([&](QDialog &) {
        form->edtEnd->setText(QStringLiteral("rua"));
        form->edtUf->setText(QStringLiteral("ms"));
        form->spnLimite->setValue(5);
        form->B_Localiza->click();
        for (form->CDS->first(); !form->CDS->eof(); form->CDS->next())
            linhas << form->CDS->fieldByName(QStringLiteral("Cep")).asString();
        form->CDS->setRecNo(2);
        form->B_OK->click();
        return platform::ui::mrNone;
    });
    EXPECT_EQ(form->Pesquisa(), 0);
    EXPECT_EQ(linhas, (QStringList{"77770-001", "88880-789"}));
    EXPECT_EQ(form->Dados.CEP, QStringLiteral("88880-789"));
    const QList<QPair<QString, QString>> enviado = partes(servico.requests.first().body);
    EXPECT_EQ(servico.requests.first().headers.value("soapaction"), "\"urn:U_SDM-ISDMCep#ConsultaEndereco\"");
    EXPECT_EQ(enviado, (QList<QPair<QString, QString>>{{"pHashAut", "hash-teste"},
                                                       {"endereco", "RUA"},
                                                       {"bairro", ""},
                                                       {"nome_munic", ""},
                                                       {"uf", "MS"},
                                                       {"limit", "5"},
                                                       {"pInfo", "info-teste"}}));

    // An empty search leaves the grid empty; cancelling returns -2.
    servico.reply(200, respostaCep(QStringLiteral("ConsultaEndereco"), {}));
    ui.onModal([&](QDialog &) {
        form->B_Localiza->click();
        EXPECT_TRUE(form->CDS->isEmpty());
        EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0);
        form->B_Cancela->click();
        return platform::ui::mrNone;
    });
    EXPECT_EQ(form->Pesquisa(), -2);
    EXPECT_EQ(servico.requests.size(), 3);
}

TEST_F(Cep, FailingAddressSearchReachesTheErrorHandler)
{
    servico.reply(500, falhaSoap(QStringLiteral("Limite excedido")));
    QString erro;
    const platform::ui::ExceptionHandler anterior = platform::ui::exceptionHandler();
    platform::ui::setExceptionHandler([&](const std::exception &e) { erro = QString::fromUtf8(e.what()); });
    ui.onModal([&](QDialog &) {
        form->B_Localiza->click();
        return platform::ui::mrCancel;
    });
    EXPECT_EQ(form->Pesquisa(), -2);
    platform::ui::setExceptionHandler(anterior);
    EXPECT_EQ(erro, QStringLiteral("Limite excedido"));
}
