// The taxpayer-registry query and the postal-code search as the ERP's queries menu opens them,
// through the stand-in entry in the library the host loads, against the fake e-document manager
// and the fake postal service on 127.0.0.1.
#include "Fixtures.h"
#include "HostDriver.h"

#include <QImage>
#include <QTemporaryDir>

using namespace registry_test;
using testing_support::HostRun;
using testing_support::rowsOf;
using testing_support::runHost;

namespace {

QStringList consultas(const QStringList &mais)
{
    return testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_consultas", mais);
}

class QueriesDriven : public testing::Test {
protected:
    void SetUp() override
    {
        sql(QStringLiteral("delete from zorva.cache_cadastro;"
                           "delete from zorva_fin.cep where cep like '7777%'"));
        sql(QStringLiteral("update zorva_nfe.parametros set edoc_host = '127.0.0.1', edoc_porta = '%1' "
                           "where codigo_empresa = 1")
                .arg(QUrl(edoc.baseUrl()).port()));
    }
    void TearDown() override
    {
        sql(QStringLiteral("update zorva_nfe.parametros set edoc_porta = '1' where codigo_empresa = 1;"
                           "delete from zorva_fin.cep where cep like '7777%'"));
    }
    ThreadedFakeHttpServer edoc, correios;
    ServicoCep config{correios.baseUrl()};
};

TEST_F(QueriesDriven, TheRegistryQueryShowsTheRegistrationBesideThePostalAddressAndConfirmsOne)
{
    Registro registro(QStringLiteral("283334445"));
    registro.cep = QStringLiteral("77770300");
    edoc.reply(200, resposta(QStringLiteral("111"), {registro}));
    correios.reply(
        200, respostaCep(QStringLiteral("ConsultaCep"),
                         {{QStringLiteral("5002704"), QStringLiteral("77770300"), QStringLiteral("Avenida Afonso Pena"),
                           QStringLiteral("MS"), QStringLiteral("Campo Grande"), QStringLiteral("Centro")}}));
    QTemporaryDir dir;
    const HostRun r = runHost(consultas({QStringLiteral("--query"), QStringLiteral("registry"),
                                         QStringLiteral("--document"), QStringLiteral("11222333000181")}),
                              QStringLiteral(R"(
window "Consulta Cadastro"
text LTipoDocumento
text edDocumento
select cmbUF MS
click cxButton1
visible Panel1
text L_nome
text R_endereco1
text R_endereco2
text LProgresso
grab F_SEFAZ %1/cadastro.png
click R_endereco2
click b_confirmar
closed F_SEFAZ
)")
                                  .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    EXPECT_EQ(r.result(2).toString(), QStringLiteral("CNPJ"));
    EXPECT_EQ(r.result(3).toString(), QStringLiteral("11222333000181"));
    EXPECT_TRUE(r.result(6).toBool()) << r.log();
    EXPECT_EQ(r.result(7).toString(), QStringLiteral("Frigorifico Teste Ltda"));
    EXPECT_EQ(r.result(8).toString(), QStringLiteral("Rua das Flores 100 Centro Campo Grande-MS"));
    EXPECT_EQ(r.result(9).toString(), QStringLiteral("Avenida Afonso Pena Centro Campo Grande-MS"));
    EXPECT_EQ(r.result(10).toString(), QStringLiteral("Escolha o endereço e clique em \"Confirmar\"."));
    // The e-document manager was asked for the document in the state chosen.
    const QList<RecordedRequest> pedidos = edoc.requests();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(pedidos[0].path.contains("CNPJConsCad=11222333000181")) << pedidos[0].path.toStdString();
    EXPECT_TRUE(pedidos[0].path.contains("UF=MS"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("cadastro.png"))).isNull());
}

TEST_F(QueriesDriven, ThePostalCodeSearchListsTheAddressesAndTheChosenCepIsStored)
{
    const QList<QStringList> linhas = {
        {QStringLiteral("5002704"), QStringLiteral("77770100"), QStringLiteral("Rua Quinze de Novembro"),
         QStringLiteral("MS"), QStringLiteral("Campo Grande"), QStringLiteral("Centro")},
        {QStringLiteral("5002704"), QStringLiteral("77770200"), QStringLiteral("Rua Quinze de Novembro"),
         QStringLiteral("MS"), QStringLiteral("Campo Grande"), QStringLiteral("Amambaí")}};
    correios.reply(200, respostaCep(QStringLiteral("ConsultaEndereco"), linhas));
    correios.reply(200, respostaCep(QStringLiteral("ConsultaCep"), {linhas[1]}));
    QTemporaryDir dir;
    const HostRun r =
        runHost(consultas({QStringLiteral("--query"), QStringLiteral("postal-code")}), QStringLiteral(R"(
window "Pesquisa CEP"
focus edtEnd
type "quinze de novembro"
focus edtMunic
type "campo grande"
click B_Localiza
cells DBGrid1
focus DBGrid1
key Down
grab F_CEP %1/cep.png
click B_OK
closed F_CEP
)")
                                                                                           .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> grade = rowsOf(r.result(7));
    ASSERT_EQ(grade.size(), 2) << r.log();
    EXPECT_EQ(grade[0][0], QStringLiteral("77770-100"));
    EXPECT_EQ(grade[1][2], QStringLiteral("Amambaí"));
    // The search went with the typed address in upper case; the chosen CEP is now the plant's own.
    const QList<RecordedRequest> pedidos = correios.requests();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_TRUE(pedidos[0].body.contains("QUINZE DE NOVEMBRO")) << pedidos[0].body.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select logradouro || '/' || bairro from zorva_fin.cep where cep = '77770-200'")),
              QStringLiteral("Rua Quinze de Novembro/Amambaí"));
}

} // namespace
