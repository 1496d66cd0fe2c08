// Closing and reopening a settlement: the service's checks and moves called with no window (the
// purchase-cash check, the invoice-situation check, two clerks at once), and through the
// settlement form the document published to the webhook service (a fake peer of our own) after the
// commit, off the window's thread, with what each answer leaves committed, logged and shown; a
// closing the service refuses undone and a reopening made when it accepts; a killed connection
// before the send or before the answer's record; the settlement row free while the service takes
// its time; the reopening by an employee who proves a password and holds the right.
#include "EncerramentoAcerto.h"
#include "EnvioEmSegundoPlano.h"
#include "FakeHttpServer.h"
#include "PapelLogin.h"
#include "QStringPrinter.h"
#include "SettlementFixture.h"
#include "U_DataModule_Library.h"
#include "U_DataSetJSON.h"
#include "U_LoginOrdemCompra.h"
#include "U_ZORVA.h"
#include "Webhooks.API.AcertoPecuarista.h"
#include "Webhooks.API.Conn.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

using namespace settlement_test;
using namespace testing_support;
namespace ui = platform::ui;

namespace {

// Statements go through the test's own session, apart from the session the form and the service
// calls use. That is how a test plays another clerk or changes a row behind an open form.
void exec(const QString &texto)
{
    TestDatabase::instance().exec(texto);
}

// This is the application's connection, given its session in SetUpTestSuite. Service calls made
// directly in the tests run on it inside a Transaction opened by the caller, as the service leaves
// commit and rollback to whoever calls it.
platform::db::Database &db()
{
    return *DataModule_Library->Database1;
}

// The publications a service call made with no service to send them to, or a document that
// cannot be made.
struct Publicacoes : encerramento_acerto::Publicacao {
    // One entry for each document published, as settlement and operation joined by a colon:
    // settlement 15 closed gives "15:I", and reopened gives "15:D". The tests compare the whole
    // list, so a second publication would show up as an additional entry.
    QStringList feitas;
    // When set, publica raises before it appends anything, so a failed publication leaves no entry
    // in feitas.
    bool falha = false;
    // Returning 0 stands for a publication with no stored document to wait for. It matters to a
    // reopening: with 0 the settlement is open as soon as the caller commits, whereas with a real
    // document it stays closed until the service accepts.
    qint64 publica(const encerramento_acerto::Documento &d) override
    {
        if (falha)
            throw platform::Exception(QStringLiteral("Erro ao comunicar com o WebHooks \rsem documento"));
        feitas << QString::number(d.idAcerto) + u':' + d.operacao;
        return 0;
    }
};

// This second employee is seeded without the right to reopen, so the tests can tell the rights of
// the person who typed the password from those of the clerk whose session is in use. One scenario
// grants the right for its own duration.
const QString kSupervisor = QStringLiteral("supervisor_acerto");
const QString kSenhaSupervisor = QStringLiteral("Curral.Norte17");
const QString kOk = QStringLiteral(R"({"status":"OK","message":"recebido"})");

class SettlementClosingTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preparaSuite();
        // The host hands over the server and user of its session; the webhook client's own
        // connection opens with them.
        platform::db::Database &db = *DataModule_Library->Database1;
        // The session is detached while the parameters are replaced and attached again afterwards,
        // so the same Database object ends up with both the parameters the webhook client needs
        // and the host's session.
        db.detach();
        db.setParams({QStringLiteral("SERVER NAME=") + TestDatabase::instance().conninfo(),
                      QStringLiteral("USER NAME=faturista")});
        db.attach(TestDatabase::instance().hostSession());
        // The login dialog proves a password against the database server, so the supervisor needs
        // a real login role as well as the employee row inserted below. The role's name is in
        // lower case and the employee's username is stored in upper case.
        criaPapelLogin(kSupervisor, kSenhaSupervisor);
        // The seed may run over data left by an earlier run. Shared rows are inserted with "on
        // conflict do nothing", while employee 99002 is deleted and inserted anew so that rights
        // changed before do not survive. The postal code leads to a city in MT, and species 1 gets
        // material 40100, which the document test expects for item 'E1'.
        exec(
            QStringLiteral(
                "insert into zorva_fin.cidade (id_cidade, descricao, uf) values (93910, 'Sinop', 'MT') on conflict do nothing;"
                "insert into zorva_fin.cep (cep, logradouro, codigo_cidade) values ('78550000', 'Rua Teste', 93910) "
                "on conflict do nothing;"
                "insert into zorva_pec.ocorrencia (codigo_ocorrencia, descricao, tipo) values (77, 'TFSA', 'D') "
                "on conflict do nothing;"
                "update zorva_pec.especie_gado set codigo_material_recebimento = 40100 where id_especie_gado = 1;"
                // The clerk may reopen and maintain bonuses; the supervisor only reopens.
                "update zorva_rh.funcionario set liberar_acerto = 1, alterar_programa_bonus = 1 "
                " where upper(trim(username)) = 'FATURISTA';"
                "delete from zorva_rh.funcionario where codigo_funcionario = 99002;"
                "insert into zorva_rh.funcionario (codigo_funcionario, username, liberar_acerto, alterar_programa_bonus) "
                "values (99002, upper('%1'), 0, 0)")
                .arg(kSupervisor));
        // The wait for an answer is cut to 1.5 seconds. The "too slow" cases reply after 4000 ms,
        // well beyond it, so they end as unanswered without holding the suite for long.
        qputenv("ZORVA_INTEGRACAO_TIMEOUT_MS", "1500");
    }
    // The answers of the sends under way have come and been shown.
    static void aguardaServico() { ASSERT_TRUE(envio_externo::AguardaEnvios(30000)) << "no answer came"; }
    // The variable belongs to the whole process, so it is removed for the suites that run after
    // this one.
    static void TearDownTestSuite() { qunsetenv("ZORVA_INTEGRACAO_TIMEOUT_MS"); }

    // Each test starts with the resource row absent. A closing then has nowhere to publish and
    // takes effect without a send, until the test itself calls webhook with an address.
    void SetUp() override { semWebhook(); }
    // The demo's state: present without an address.
    void TearDown() override { webhook(QString()); }

    // The webhook resource of the demo (the service is API 61) at an address (none: disabled), or absent.
    static void webhook(const QString &url)
    {
        // The log of the resource is emptied first, so that the rows counted later come from the
        // present case. The insert tolerates an existing row, which lets a loop call this once per
        // case with a new peer. An empty address becomes SQL null, and another one is put between
        // quotes.
        exec(
            QStringLiteral("delete from zorva_mat.integracao_log where id_integracao_recurso = 62;"
                           "update zorva_mat.integracao_api set url = %1, usuario = 'zorva', senha = 'segredo' "
                           " where id_integracao_api = 61;"
                           "insert into zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, "
                           "  nome_recurso, stored_procedure) values (62, 61, 'AcertoPecuarista', 'acerto-pecuarista') "
                           "on conflict (id_integracao_recurso) do nothing")
                .arg(url.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + url + QLatin1Char('\'')));
    }
    // Deleting the resource differs from blanking its address: here the row is missing, while
    // webhook with an empty string keeps the row and sets the API's address to null. Both states
    // are tried by the test for a missing or disabled resource.
    static void semWebhook()
    {
        exec(QStringLiteral("delete from zorva_mat.integracao_recurso where id_integracao_recurso = 62"));
    }
};

// A posted settlement of an order of Mato Grosso (state-fund fee in use): its entry invoice
// with an NF-e record, two payment lines, and the documents the webhook lists.
struct Posto {
    // The order of these members matters. The order is built from the company and the producer,
    // and the settlement from the order, so they are declared in that sequence; C++ destroys them
    // in reverse, which removes the dependent fixtures before the ones they rest on.
    Empresa empresa;
    // The postal code is the one seeded for the suite, in a city of MT. Together with the
    // parameters set in the constructor it puts the settlement under the state-fund fee.
    Pecuarista pecuarista{PecuaristaDados{.cep = QStringLiteral("78550000")}};
    OrdemCompra ordem{empresa, pecuarista};
    Acerto acerto{ordem};
    // Held by pointer because it can be made only in the constructor's body, after the producer
    // invoice and once the settlement has an id.
    std::unique_ptr<NotaEntrada> notaAcerto;
    qint64 nota = 0;  // entry invoice (selection of the linked invoices)
    qint64 nfe = 0;   // its NF-e record
    QString acertoId; // as text
    // The first line is due on 10/02/2026 for 1500.50. The second has no value and situation 'R',
    // and it appears in the published document with value 0 and a null due date.
    std::unique_ptr<FormaPagamentoAcerto> aPagar, paga;
    // Invoices added by a test are kept here so that their rows last as long as the settlement.
    // Being declared last, the vector is destroyed first, before the order those invoices belong
    // to.
    std::vector<std::unique_ptr<NotaEntradaAvulsa>> outrasNotas;

    Posto()
    {
        // Number 501 is the order's producer invoice. The document for the service leaves out an
        // invoice that equals it, and several tests turn the settlement's own invoice into a 501
        // of species NFP to get a settlement with nothing to publish.
        notaProdutor(ordem, 501);
        notaAcerto = notaEntrada(acerto.id());
        nota = notaAcerto->sequencial();
        nfe = sql(QStringLiteral("select id_nota_fiscal from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                      .arg(nota))
                  .toLongLong();
        acertoId = QString::number(acerto.id());
        // The figures fit together: a net value of 4200.75 plus an advance of 300 gives 4500.75,
        // which is also the invoice's total. At a rate of 1 the fee is 45.0075, stored as 45.01,
        // the number the tests look for after an accepted closing.
        exec(
            QStringLiteral(
                "update zorva_pec.acerto set data = timestamp '2026-01-06 00:00:00', valor_liquido = 4200.75, "
                "  adiantamento_compra = 300 where id_acerto = %1;"
                "update zorva_nfe.nota_fiscal set codigo_empresa = %2, numero_documento = 7001, especie = 'NFe', "
                "  serie = '1', cnpj_cpf_dest = '12345678909', data_emissao = timestamp '2026-01-06 10:30:00', "
                "  valor_total = 4500.75, natureza_operacao = '1901 - COMPRA P/ RECRIA' where id_nota_fiscal = %3;"
                "update zorva_mat.nota_entrada set nota_entrada = 7001, valor_total = 4500.75 where sequencial_nota_entrada = %4;"
                "update zorva_pec.parametros set tfsa_utiliza = 1, aliquota_tfsa = 1, ocorrencia_tfsa = 77 "
                "  where codigo_empresa = %2")
                .arg(acerto.id())
                .arg(empresa.codigo())
                .arg(nfe)
                .arg(nota));
        aPagar = std::make_unique<FormaPagamentoAcerto>(acerto,
                                                        FormaPagamentoAcertoDados{.codigoFormaPagamento = 1,
                                                                                  .especieTitulo = 3,
                                                                                  .data = QDate(2026, 2, 10),
                                                                                  .valor = QStringLiteral("1500.50")});
        paga = std::make_unique<FormaPagamentoAcerto>(
            acerto,
            FormaPagamentoAcertoDados{.codigoFormaPagamento = 2, .valor = QString(), .situacao = QStringLiteral("R")});
    }
    // The destructor's body runs before the members are destroyed. Rows that tests attached to the
    // settlement go first, and its links to return invoices are set to null, so that the fixtures
    // can then delete their own rows without being held by these references.
    ~Posto()
    {
        exec(QStringLiteral(
                 "delete from zorva_pec.acerto_nota_cancelada where id_acerto = %1;"
                 "delete from zorva_pec.ocorrencia_acerto where id_acerto = %1;"
                 "update zorva_pec.acerto set seq_nota_saida_devolucao = null, seq_nota_entrada_devolucao = null "
                 "  where id_acerto = %1")
                 .arg(acerto.id()));
    }

    // Read from the table on each call, not from the form's dataset, so the checks show what the
    // database holds even when the form has not been refreshed.
    int encerrado() const
    {
        return sql(QStringLiteral("select encerrado from zorva_pec.acerto where id_acerto = %1").arg(acerto.id()))
            .toInt();
    }
    // Returned as the database's text with two decimals: "0.00" before a fee has been calculated
    // and "45.01" after it. Comparing text avoids rounding in a floating-point conversion.
    QString descontoTfsa() const
    {
        return sql(QStringLiteral("select desconto_tfsa from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                       .arg(nota));
    }
    // Closes by a plain update, past the service. No document is published and no fee is
    // calculated, so a test that starts from here sees just the effects of the step it performs
    // next.
    void fecha() const
    {
        exec(QStringLiteral("update zorva_pec.acerto set encerrado = 1 where id_acerto = %1").arg(acerto.id()));
    }
    // Closed, its invoice typed and not transmitted, in internal use: a settlement that may be reopened.
    void fechaParaLiberar() const
    {
        // Situation 'D' lets the invoice check pass, and the mark 'I' gives the reopening
        // something visible to clear. A test can therefore tell a reopening that took effect (mark
        // gone) from one still waiting or refused (mark kept).
        fecha();
        exec(QStringLiteral("update zorva_mat.nota_entrada set uso_interno = 'I' where sequencial_nota_entrada = %1;"
                            "update zorva_nfe.nota_fiscal set situacao = 'D' where id_nota_fiscal = %2")
                 .arg(nota)
                 .arg(nfe));
    }
    // A null mark is returned as "-", so a cleared mark can be compared with a fixed text.
    QString usoInterno() const
    {
        return sql(QStringLiteral("select coalesce(uso_interno, '-') from zorva_mat.nota_entrada "
                                  "where sequencial_nota_entrada = %1")
                       .arg(nota));
    }
    // The settlement's last document for the service: situation, attempts, message.
    QString envio(const char *coluna = "situacao") const
    {
        return sql(QStringLiteral(
                       "select %1 from zorva.envio_externo where nome_recurso = 'AcertoPecuarista' and chave = '%2' "
                       "order by id_envio_externo desc limit 1")
                       .arg(QString::fromLatin1(coluna), acertoId));
    }
    QString logs(const char *condicao = "true") const
    {
        // The condition is a piece of SQL added to the settlement's key, true by default, which
        // counts every log row of this settlement. The count comes back as text, so it is compared
        // with "0" or "1".
        return sql(QStringLiteral("select count(*) from zorva_mat.integracao_log where chave = '%1' and %2")
                       .arg(acertoId, QString::fromLatin1(condicao)));
    }

    // An NF-e record of the company.
    qint64 documento(int numero, const QString &especie, const QString &serie, const QString &natureza = QString(),
                     const QString &situacao = QStringLiteral("A")) const
    {
        // The id is taken from a sequence and moved up by 800000, to keep it clear of the ids near
        // the sequence's present value. An empty nature of operation is stored as null by nullif.
        // The four texts go into one arg call, which replaces them in a single pass.
        return sql(QStringLiteral(
                       "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, especie, "
                       "  serie, cnpj_cpf_dest, data_emissao, valor_total, natureza_operacao, situacao) "
                       "values (nextval('zorva_mat.sq_nota_entrada') + 800000, %1, %2, '%3', '%4', '12345678909', "
                       "  timestamp '2026-01-06 10:30:00', 100, nullif('%5', ''), '%6') returning id_nota_fiscal")
                       .arg(empresa.codigo())
                       .arg(numero)
                       .arg(especie, serie, natureza, situacao))
            .toLongLong();
    }
    qint64 notaSaida(qint64 nf) const
    {
        // The key returned is the outgoing invoice's own sequence, not the id of the NF-e record
        // passed in. The settlement's return and cancellation columns refer to invoices by that
        // sequence.
        return sql(QStringLiteral(
                       "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, id_nota_fiscal) "
                       "values (nextval('zorva_mat.sq_nota_entrada') + 900000, %1, %2) returning sequencial_nota_saida")
                       .arg(empresa.codigo())
                       .arg(nf))
            .toLongLong();
    }
    // An entry invoice of the order on an NF-e record, the complement of an invoice number of series 1
    // when one is given.
    qint64 notaEntradaDe(qint64 nf, qint64 complementa = 0)
    {
        // The new invoice belongs to the same order as the settlement. The series of the
        // complemented invoice is filled in when a number is given and left empty otherwise, so an
        // ordinary invoice does not look like the complement of another.
        outrasNotas.push_back(std::make_unique<NotaEntradaAvulsa>(
            empresa, pecuarista,
            NotaEntradaAvulsaDados{.comTributacao = false,
                                   .ordemCompra = ordem.id(),
                                   .idNotaFiscal = nf,
                                   .notaComplemento = complementa,
                                   .serieComplemento = complementa ? QStringLiteral("1") : QString()}));
        // The vector keeps ownership; the caller gets the sequence number, which is what the
        // settlement's tables store.
        return outrasNotas.back()->sequencial();
    }
};

// The form on the settlement's order, with a scripted UI.
struct Formulario : Detalhe {
    explicit Formulario(const Posto &p) : Detalhe(p.empresa.codigo(), p.ordem.id())
    {
        // The form opens by company and order. Locating the settlement by its id puts the dataset
        // on this record before a test presses a button that acts on the current one.
        w->Q_Acerto->locate(QStringLiteral("ID_ACERTO"), p.acerto.id());
    }
};

// Turns the outcome of a step into text: empty when nothing was raised, "<abort>" for a silent
// end, otherwise the exception's message. Abort is caught first so that a form which has already
// shown its own warning is told apart from an error that reaches the caller with a message.
QString mensagemDe(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const platform::Abort &) {
        return QStringLiteral("<abort>");
    } catch (const platform::Exception &e) {
        return e.message();
    }
    return QString();
}

// The document is compared as one complete text, so the order of the fields, the number format and
// the date format count as well as the values. Documento just builds it; nothing is sent here.
TEST_F(SettlementClosingTest, DocumentListsHeaderPaymentLinesDocumentsAndItemsAsTheServiceReadsThem)
{
    Posto p;
    // 1, 2: the outgoing return invoice and a cancelled outgoing invoice.
    const qint64 n1 = p.documento(9001, QStringLiteral("NFe"), QStringLiteral("9"));
    const qint64 n2 = p.documento(9002, QStringLiteral("NFe"), QStringLiteral("9"));
    // 3: the entry return invoice; 6: a cancelled entry invoice; one equal to the producer invoice.
    const qint64 n3 = p.documento(9003, QStringLiteral("NFe"), QStringLiteral("8"));
    // The nature 5101 makes this cancelled entry invoice come out as type 'N', while the cancelled
    // outgoing one above comes out as 'D'.
    const qint64 n6 = p.documento(9006, QStringLiteral("NFe"), QStringLiteral("1"), QStringLiteral("5101"));
    // Same number and species as the order's producer invoice, so it is linked to the settlement
    // and yet has no entry in the expected list.
    const qint64 nProdutor = p.documento(501, QStringLiteral("NFP"), QStringLiteral("1"));
    // 7: the complement of the settlement's invoice 7001/1, with a correction record on it.
    const qint64 n7 = p.documento(9007, QStringLiteral("NFe"), QStringLiteral("1"));
    // The invoices named by the arguments are created while the argument chain is evaluated, so
    // they exist when this statement runs. Item 'E1' must come out as material 40100 through the
    // species, '3001' as its own number, and a null total as 0. The last insert ties the
    // correction record to both the settlement's invoice and its complement.
    exec(
        QStringLiteral(
            "update zorva_pec.acerto set seq_nota_saida_devolucao = %2, seq_nota_entrada_devolucao = %3 "
            " where id_acerto = %1;"
            "insert into zorva_pec.acerto_nota_cancelada (id_acerto_nota_cancelada, id_acerto, seq_nota_saida) "
            "  values (nextval('zorva_pec.sq_acerto_nota_fiscal') + 500000, %1, %4);"
            "insert into zorva_pec.acerto_nota_cancelada (id_acerto_nota_cancelada, id_acerto, sequencial_nota_entrada) "
            "  values (nextval('zorva_pec.sq_acerto_nota_fiscal') + 500000, %1, %5), "
            "         (nextval('zorva_pec.sq_acerto_nota_fiscal') + 500000, %1, %6);"
            "insert into zorva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade, "
            "  valor_unitario, total_item) values "
            "  (nextval('zorva_nfe.sq_item_nota'), %7, 'E1', 20, 225.0375, 4500.75), "
            "  (nextval('zorva_nfe.sq_item_nota'), %7, '3001', 1, 0.5, null), "
            "  (nextval('zorva_nfe.sq_item_nota'), %8, '3002', 2, 50, 100);"
            "insert into zorva_nfe.nota_fiscal_cce (id_cce, id_nota_fiscal_cce, id_nota_fiscal) values "
            "  (nextval('zorva_nfe.sq_nota_fiscal_cce'), %8, %7)")
            .arg(p.acerto.id())
            .arg(p.notaSaida(n1))
            .arg(p.notaEntradaDe(n3))
            .arg(p.notaSaida(n2))
            .arg(p.notaEntradaDe(n6))
            .arg(p.notaEntradaDe(nProdutor))
            .arg(p.nfe)
            .arg(n7));
    // Entered as the complement of invoice 7001, series 1. It is listed as type 'C', and its item
    // carries 7001 and 1 as its origin, with its own code 3002 as the origin item.
    p.notaEntradaDe(n7, 7001);

    TAcertoPecuarista modulo;
    const QString documento = QString::fromStdString(TextoJSON(modulo.Documento(p.acertoId, QStringLiteral("I"))));
    // The parts that are the same for the six listed documents sit in one pattern; what varies is
    // company, type, number, series, value and items.
    const QString docFixo =
        QStringLiteral(R"({"codigo_empresa":%1,"tipo":"%2","documento":%3,"especie":"NFe","serie":"%4",)"
                       R"("cnpj":"12345678909","data_emissao":"2026-01-06 10:30:00","valor":%5,"itens":%6})");
    // The series, value and items go in together through a single arg call, so text inside the
    // item list is not searched again for placeholders. Documents without items default to an
    // empty array and a value of 100, which is what documento inserts.
    auto doc = [&](const char *tipo, int numero, const char *serie, const QString &valor = QStringLiteral("100"),
                   const QString &itens = QStringLiteral("[]")) {
        return docFixo.arg(p.empresa.codigo())
            .arg(QLatin1String(tipo))
            .arg(numero)
            .arg(QLatin1String(serie), valor, itens);
    };
    // Placeholder %1 occurs twice, because the settlement's id is both id_integracao and
    // id_acerto. Operation 'I' is written as "insert". The lists of documents is joined
    // afterwards, in the order the module is expected to produce: the settlement's own invoice,
    // the returns and cancellations, then the complement.
    const QString esperado =
        QStringLiteral(
            R"({"documento":"AcertoPecuarista","operacao":"insert","id_integracao":%1,"dados":{)"
            R"("codigo_empresa":%2,"id_acerto":%1,"data":"2026-01-06 00:00:00","cnpj":"123.456.789-09",)"
            R"("id_ordem_compra":%3,"valor_total":4500.75,"adiantamento":300,"saldo":4200.75,"forma_pagamento":[)"
            R"({"codigo_forma_pagamento":1,"codigo_especie_titulo":3,"data_vencimento":"2026-02-10 00:00:00","valor":1500.5},)"
            R"({"codigo_forma_pagamento":2,"codigo_especie_titulo":0,"data_vencimento":null,"valor":0}],"documentos":[)")
            .arg(p.acerto.id())
            .arg(p.empresa.codigo())
            .arg(p.ordem.id()) +
        QStringList{
            doc("B", 7001, "1", QStringLiteral("4500.75"),
                QStringLiteral(
                    R"([{"codigo_produto":40100,"quantidade":20,"valor_unitario":225.0375,"valor_total":4500.75,)"
                    R"("nf_origem":"","serie_origem":"","item_origem":""},)"
                    R"({"codigo_produto":3001,"quantidade":1,"valor_unitario":0.5,"valor_total":0,)"
                    R"("nf_origem":"","serie_origem":"","item_origem":""}])")),
            doc("D", 9001, "9"),
            doc("D", 9002, "9"),
            doc("D", 9003, "8"),
            doc("N", 9006, "1"),
            doc("C", 9007, "1", QStringLiteral("100"),
                QStringLiteral(R"([{"codigo_produto":3002,"quantidade":2,"valor_unitario":50,"valor_total":100,)"
                               R"("nf_origem":"7001","serie_origem":"1","item_origem":"3002"}])"))}
            .join(u',') +
        QStringLiteral("]}}");
    EXPECT_EQ(documento, esperado);

    // A legal person's linked invoice that is not a purchase for rearing is a 'C'.
    exec(QStringLiteral("update zorva_pec.acerto set acerto_pessoa_juridica = 1 where id_acerto = %1;"
                        "update zorva_nfe.nota_fiscal set natureza_operacao = '5101' where id_nota_fiscal = %2")
             .arg(p.acerto.id())
             .arg(p.nfe));
    // Operation 'D' yields "delete" over the same content. With the legal-person flag on and the
    // nature changed to 5101, invoice 7001 moves from type 'B' to 'C'.
    const auto pj = modulo.Documento(p.acertoId, QStringLiteral("D"));
    EXPECT_EQ(pj["operacao"], "delete");
    EXPECT_EQ(pj["dados"]["documentos"][0]["tipo"], "C");
    EXPECT_EQ(pj["dados"]["documentos"][0]["documento"], 7001);
}

// Covers the fallback: when the settlement has no linked invoice rows, the entry invoice recorded
// on the settlement itself supplies the document.
TEST_F(SettlementClosingTest, OwnEntryInvoiceCountsOnlyWithoutInvoiceRowsAndProducerInvoicesLeaveNothingToSend)
{
    Posto p;
    FakeHttpServer peer;
    webhook(peer.baseUrl());
    // With the link rows gone, the list can still hold one entry, taken from the settlement's own
    // entry invoice.
    exec(QStringLiteral("delete from zorva_pec.acerto_nota_fiscal where id_acerto = %1").arg(p.acerto.id()));
    TAcertoPecuarista modulo;
    const auto proprio = modulo.Documento(p.acertoId, QStringLiteral("I"));
    ASSERT_EQ(proprio["dados"]["documentos"].size(), 1u);
    EXPECT_EQ(proprio["dados"]["documentos"][0]["tipo"], "B");

    // Its only document equals a producer invoice of the order: nothing to publish.
    exec(QStringLiteral(
             "update zorva_nfe.nota_fiscal set numero_documento = 501, especie = 'NFP' where id_nota_fiscal = %1")
             .arg(p.nfe));
    // Post_AcertoPecuarista reports these failures as its return value, not as an exception, so
    // the text can be compared directly.
    EXPECT_EQ(modulo.Post_AcertoPecuarista(p.acertoId, QStringLiteral("I"), QStringLiteral("N")),
              QStringLiteral("Não foi encontrado documento para o acerto informado"));
    // Settlement 0 does not exist. The message differs from the one above, which tells a missing
    // settlement from one that has nothing to publish.
    EXPECT_EQ(modulo.Post_AcertoPecuarista(QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("N")),
              QStringLiteral("Acerto não localizado, verifique!"));
    // Both refusals must come before the network: the peer is reachable and would have recorded a
    // request.
    EXPECT_TRUE(peer.requests.isEmpty());
}

TEST_F(SettlementClosingTest, ClosingPublishesTheSettlementCommitsAndCalculatesTheFeeOnce)
{
    Posto p;
    FakeHttpServer peer;
    // The address ends in a path with a slash. The request must arrive at /api/acerto-pecuarista,
    // so the base path is kept and the two parts are joined with a single slash.
    webhook(peer.baseUrl() + QStringLiteral("/api/"));
    peer.reply(200, kOk.toUtf8());
    Formulario f(p);
    ASSERT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Encerrar"));
    f.w->B_Encerrar->performClick();
    // Committed at once with its document, which waits for the service's answer.
    EXPECT_EQ(p.encerrado(), 1);
    EXPECT_EQ(f.w->Label_Integracao->text(),
              QStringLiteral("Encerramento pendente no serviço de integração (enviando)"));
    aguardaServico();
    ASSERT_EQ(peer.requests.size(), 1);
    // The key sent in the header is the one stored with the document's row. A later retry can
    // therefore repeat it and let the service recognise the same document.
    EXPECT_EQ(peer.requests[0].headers.value("idempotency-key"), p.envio("chave_idempotencia").toUtf8());
    // In the document's row 'E' means accepted by the service, 'R' refused and 'P' still without
    // an answer. The other tests rely on these same letters.
    EXPECT_EQ(p.envio(), QStringLiteral("E"));
    EXPECT_TRUE(
        f.w->Label_Integracao->text().startsWith(QStringLiteral("Encerramento enviado ao serviço de integração em ")));
    EXPECT_TRUE(f.ui.messages.isEmpty()) << qPrintable(f.ui.lastMessage());
    EXPECT_EQ(peer.requests[0].method, "POST");
    EXPECT_EQ(peer.requests[0].path, "/api/acerto-pecuarista");
    const auto enviado = nlohmann::ordered_json::parse(peer.requests[0].body.toStdString());
    EXPECT_EQ(enviado["documento"], "AcertoPecuarista");
    EXPECT_EQ(enviado["operacao"], "insert");
    EXPECT_EQ(enviado["id_integracao"], p.acerto.id());
    // 1 % of the invoice's 4,500.75, once.
    EXPECT_EQ(p.descontoTfsa(), QStringLiteral("45.01"));
    // After the closing the same button offers the opposite move, so its caption doubles as a sign
    // that the form has read the settlement's new state.
    EXPECT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Liberar"));
    EXPECT_EQ(f.w->B_Encerrar->toolTip(), QStringLiteral("Libera Acerto"));
    EXPECT_EQ(f.w->AcertoAtual(), double(p.acerto.id()));
    // The accepted closing leaves exactly one log row for this resource and settlement, marked as
    // an inclusion.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_mat.integracao_log where id_integracao_recurso = 62 "
                                 "and chave = '%1' and identificador = 'INCLUSÃO'")
                      .arg(p.acertoId)),
              QStringLiteral("1"));

    // Closed again after a reopening: the fee is already discounted and not calculated anew.
    exec(QStringLiteral("update zorva_pec.acerto set encerrado = 0 where id_acerto = %1;"
                        "update zorva_mat.nota_entrada set desconto_tfsa = 12.34 where sequencial_nota_entrada = %2")
             .arg(p.acerto.id())
             .arg(p.nota));
    // The settlement was opened behind the form's back by the update above. Without reading it
    // again the form would still hold it as closed and its button would try to reopen it.
    f.w->AtivaQueryAcerto();
    peer.reply(200, kOk.toUtf8());
    f.w->B_Encerrar->performClick();
    aguardaServico();
    EXPECT_EQ(p.encerrado(), 1);
    // The value 12.34 was planted so that a new calculation would be noticed: it would have been
    // replaced by 45.01.
    EXPECT_EQ(p.descontoTfsa(), QStringLiteral("12.34"));
    ASSERT_EQ(peer.requests.size(), 2);
    EXPECT_NE(peer.requests[1].headers.value("idempotency-key"), peer.requests[0].headers.value("idempotency-key"))
        << "a new closing is a new document";
}

// Each answer of the service: what stays committed, what the log and the document's row hold,
// what the clerk reads, and that a retry never acts twice. Only a 2xx with "status" "OK" counts, and
// only then is the state-fund fee calculated: any other answer undoes the closing; no answer keeps
// it pending, closed, for a retry with the same idempotency key.
TEST_F(SettlementClosingTest, EachAnswerOfTheServiceDecidesTheClosingAfterTheCommit)
{
    // Refusals are shown behind this fixed introduction, carriage return included. Unanswered
    // sends are checked by their text alone, as they are not refusals.
    const QString prefixo = QStringLiteral("Erro ao comunicar com o WebHooks \r");
    // A body of 8 MB of x inside valid JSON, used to show that neither the message on screen nor
    // the stored texts grow with what the service sends.
    const QByteArray enorme = "{\"erro\":\"" + QByteArray(8 * 1024 * 1024, 'x') + "\"}";
    // Each case prepares the peer through a function, because some need one reply and others
    // several. With recusa true the closing has to be undone; it stays false for the accepted and
    // the unanswered cases.
    struct Caso {
        const char *nome;
        std::function<void(FakeHttpServer &)> resposta;
        QString situacao; // of the document's row once answered
        QString mensagem; // contained in what the clerk is told
        bool recusa = false;
    };
    const Caso casos[] = {
        {"accepted", [](FakeHttpServer &s) { s.reply(200, kOk.toUtf8()); }, QStringLiteral("E"), QString()},
        {"status other than OK",
         [](FakeHttpServer &s) { s.reply(200, R"({"status":"Erro","message":"Pecuarista bloqueado"})"); },
         QStringLiteral("R"), QStringLiteral("Pecuarista bloqueado"), true},
        {"reply without status", [](FakeHttpServer &s) { s.reply(200, R"({"resultado":"ok"})"); }, QStringLiteral("R"),
         QStringLiteral("Campos esperados: status e message"), true},
        {"302 whose body is OK", [](FakeHttpServer &s) { s.reply(302, "OK"); }, QStringLiteral("R"),
         QStringLiteral("Resposta 302 do serviço: OK"), true},
        {"404 whose body is OK", [](FakeHttpServer &s) { s.reply(404, "OK"); }, QStringLiteral("R"),
         QStringLiteral("Resposta 404 do serviço: OK"), true},
        {"500 whose body is OK", [](FakeHttpServer &s) { s.reply(500, "OK"); }, QStringLiteral("R"),
         QStringLiteral("Resposta 500 do serviço: OK"), true},
        {"503 whose body is OK", [](FakeHttpServer &s) { s.reply(503, "OK"); }, QStringLiteral("R"),
         QStringLiteral("Resposta 503 do serviço: OK"), true},
        {"8 MB error body", [&](FakeHttpServer &s) { s.reply(500, enorme); }, QStringLiteral("R"),
         QStringLiteral("Resposta 500 do serviço: {\"erro\":\"xxx"), true},
        {"too slow", [](FakeHttpServer &s) { s.reply(200, kOk.toUtf8(), 4000); }, QStringLiteral("P"),
         QStringLiteral("Tempo limite")},
        // (the HTTP layer sends a request once more when the connection closes before any reply)
        {"dropped after taking it",
         [](FakeHttpServer &s) {
             // Three drops cover the request and its automatic repetition, so that the send ends
             // without an answer. The ones left over are removed before the retry.
             for (int i = 0; i < 3; ++i)
                 s.replyDrop();
         },
         QStringLiteral("P"), QStringLiteral("não respondeu")},
    };
    // Settlement, peer and form are made anew for each case, so request counts, attempts and log
    // rows start from nothing.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Posto p;
        FakeHttpServer peer;
        webhook(peer.baseUrl());
        // The answer is queued before the click, since the send starts on its own once the closing
        // is committed.
        c.resposta(peer);
        Formulario f(p);
        f.ui.clear();
        f.w->B_Encerrar->performClick();
        aguardaServico();
        // Drops that were not used up would otherwise be given to the retry further down, which is
        // meant to receive the 200.
        peer.clearReplies();
        ASSERT_FALSE(peer.requests.isEmpty());
        const QByteArray chave = peer.requests[0].headers.value("idempotency-key");
        EXPECT_EQ(chave, p.envio("chave_idempotencia").toUtf8());
        // More than one request may have arrived for one send, because of the repetition in the
        // HTTP layer. The count is kept as the base for what the retry adds.
        const qsizetype pedidos = peer.requests.size();
        EXPECT_EQ(p.envio(), c.situacao);
        // Attempts count sends made by the program, not requests on the wire: the dropped case
        // also ends with 1.
        EXPECT_EQ(p.envio("tentativas"), QStringLiteral("1"));
        // A refused closing is undone; a pending one holds the settlement closed, its fee not yet
        // calculated.
        EXPECT_EQ(p.encerrado(), c.recusa ? 0 : 1);
        // The fee follows acceptance, not closing. A pending settlement is closed and still shows
        // 0.00, and the 45.01 arrives with the service's yes.
        EXPECT_EQ(p.descontoTfsa(),
                  c.situacao == QLatin1String("E") ? QStringLiteral("45.01") : QStringLiteral("0.00"));
        EXPECT_EQ(f.w->B_Encerrar->text(), c.recusa ? QStringLiteral("&Encerrar") : QStringLiteral("&Liberar"));
        // What the clerk reads, cut to a readable size, and what the log keeps, cut the same way.
        const QString lido = f.ui.lastMessage();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(f.ui.messages.isEmpty()) << qPrintable(lido.left(300));
        } else {
            EXPECT_TRUE(lido.contains(c.mensagem)) << qPrintable(lido.left(300));
        }
        if (c.recusa) {
            EXPECT_TRUE(lido.startsWith(prefixo)) << qPrintable(lido.left(300));
        }
        // The 8 MB case is the one that puts this limit to work; the message is cut and still
        // starts with the text the case looks for.
        EXPECT_LT(lido.size(), 5000);
        EXPECT_LE(p.envio("length(mensagem)").toInt(), envio_externo::kTamanhoMensagem);
        // The longest stored answer is measured in the database. With no log row coalesce gives 0,
        // so the presence of a row is checked on its own just below.
        EXPECT_LE(sql(QStringLiteral("select coalesce(max(length(json_retorno)), 0) from zorva_mat.integracao_log "
                                     "where chave = '%1'")
                          .arg(p.acertoId))
                      .toInt(),
                  envio_externo::kTamanhoMensagem);
        EXPECT_NE(p.logs(), QStringLiteral("0"));
        // isVisibleTo asks whether the label would be seen with the form shown, which gives an
        // answer even when the form is not on the screen.
        EXPECT_TRUE(f.w->Label_Integracao->isVisibleTo(f.w));
        // Resending is offered solely for a document without an answer. A refused closing has been
        // undone, so the clerk closes again and creates a new document.
        EXPECT_EQ(f.w->B_Reenviar->isEnabled(), c.situacao == QLatin1String("P"));

        // A retry: only a document without an answer goes again, with its idempotency key, and
        // the service's yes then settles the closing and every pending log row of it.
        peer.reply(200, kOk.toUtf8());
        // Qt ignores click() on a disabled button, so in the accepted and refused cases this does
        // nothing and the request count must stay as it was.
        f.w->B_Reenviar->click();
        aguardaServico();
        if (c.situacao != QLatin1String("P")) {
            EXPECT_EQ(peer.requests.size(), pedidos);
            continue;
        }
        ASSERT_EQ(peer.requests.size(), pedidos + 1);
        // Goes over the first send, its repetitions and the retry alike: one key and one identical
        // body throughout, so the stored document is sent again and not built anew.
        for (const RecordedRequest &r : peer.requests) {
            EXPECT_EQ(r.headers.value("idempotency-key"), chave);
            EXPECT_EQ(r.body, peer.requests[0].body);
        }
        EXPECT_EQ(p.envio(), QStringLiteral("E"));
        // The retry is the second attempt on the same row, not a new row with a first attempt.
        EXPECT_EQ(p.envio("tentativas"), QStringLiteral("2"));
        EXPECT_EQ(p.encerrado(), 1);
        EXPECT_EQ(p.descontoTfsa(), QStringLiteral("45.01"));
        EXPECT_EQ(p.logs("resolve_integracao = 1"), QStringLiteral("0"));
        // Sent already: sent again, nothing goes.
        const qint64 id = p.envio("id_envio_externo").toLongLong();
        // Calls the sender directly, past the button's enabled state. For a row already accepted
        // it returns Enviado and the peer sees no further request, so a late or double call does
        // no harm to the count.
        const envio_externo::Envio depois =
            envio_externo::Envia(BaseDados(), id, &TransporteWebhook, &encerramento_acerto::Desfecho);
        EXPECT_EQ(depois.situacao, envio_externo::Situacao::Enviado);
        EXPECT_EQ(peer.requests.size(), pedidos + 1);
    }
}

// A document the service cannot be given (no payment lines, no documents left) refuses the
// closing at once: nothing is committed and nothing is sent.
TEST_F(SettlementClosingTest, ASettlementWhoseDocumentCannotBeMadeIsNotClosed)
{
    // Each preparation statement contains %1 for the settlement's id. The first removes the
    // payment lines; the second makes the settlement's invoice equal to producer invoice 501,
    // which empties the list of documents.
    const struct {
        const char *nome;
        const char *preparo;
        QString mensagem;
    } casos[] = {
        {"no payment lines", "delete from zorva_pec.acerto_forma_pagamento where id_acerto = %1",
         QStringLiteral("Acerto não existe forma de pagamento")},
        {"no documents",
         "update zorva_nfe.nota_fiscal set numero_documento = 501, especie = 'NFP' where id_nota_fiscal = "
         "(select ne.id_nota_fiscal from zorva_mat.nota_entrada ne join zorva_pec.acerto a "
         "on a.sequencial_nota_entrada = ne.sequencial_nota_entrada where a.id_acerto = %1)",
         QStringLiteral("Não foi encontrado documento para o acerto informado")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Posto p;
        FakeHttpServer peer;
        webhook(peer.baseUrl());
        exec(QString::fromUtf8(c.preparo).arg(p.acerto.id()));
        Formulario f(p);
        // The error leaves the click as an exception with its message, not as an Abort, because
        // the document is made within the closing and its failure ends the whole operation.
        EXPECT_EQ(mensagemDe([&] { f.w->B_Encerrar->performClick(); }),
                  QStringLiteral("Erro ao comunicar com o WebHooks \r") + c.mensagem);
        EXPECT_EQ(p.encerrado(), 0);
        EXPECT_EQ(p.descontoTfsa(), QStringLiteral("0.00"));
        // No row was left for the service: the document is stored in the closing's own transaction
        // and is given up together with it.
        EXPECT_EQ(p.envio(), QStringLiteral("<none>"));
        // There is nothing to wait for here, so the test checks directly that no send was started
        // in place of calling aguardaServico.
        EXPECT_EQ(envio_externo::EnviosEmAndamento(), 0);
        EXPECT_TRUE(peer.requests.isEmpty());
    }
}

// The program dies right after the closing's commit: the document waits, pending, and the form
// shows it with "Reenviar", which sends it once; no other closing of it is taken meanwhile.
TEST_F(SettlementClosingTest, AClosingCommittedButNeverSentIsSentOnceFromTheForm)
{
    Posto p;
    FakeHttpServer peer;
    webhook(peer.baseUrl());
    {
        // Performs the closing as far as the commit and leaves out the send that the form would
        // start next. This leaves the same state as a program that ended between the two.
        platform::db::Transaction t(BaseDados());
        encerramento_acerto::PublicacaoWebhook publicacao(BaseDados());
        const auto r = encerramento_acerto::Encerra(BaseDados(), {p.acerto.id(), p.empresa.codigo()}, publicacao);
        ASSERT_TRUE(std::holds_alternative<encerramento_acerto::Encerrado>(r));
        // A non-zero idEnvio identifies the stored document. It is written in this transaction, so
        // the commit below makes the closing and its document permanent together.
        ASSERT_NE(std::get<encerramento_acerto::Encerrado>(r).idEnvio, 0);
        t.commit();
    }
    EXPECT_EQ(p.encerrado(), 1);
    Formulario f(p);
    // The text lacks the "(enviando)" seen right after a click in the form, since no send is under
    // way for this document.
    EXPECT_EQ(f.w->Label_Integracao->text(), QStringLiteral("Encerramento pendente no serviço de integração"));
    ASSERT_TRUE(f.w->B_Reenviar->isEnabled());
    // The settlement is opened by hand so that the button offers a closing again. The attempt must
    // then be stopped by the unanswered document, not by the settlement's state.
    exec(QStringLiteral("update zorva_pec.acerto set encerrado = 0 where id_acerto = %1").arg(p.acerto.id()));
    f.w->AtivaQueryAcerto();
    f.ui.clear();
    EXPECT_EQ(mensagemDe([&] { f.w->B_Encerrar->performClick(); }), QStringLiteral("<abort>"));
    EXPECT_TRUE(f.ui.lastMessage().contains(QStringLiteral("aguarda a resposta do serviço")))
        << qPrintable(f.ui.lastMessage());
    // Puts the closed state back, so that the answer to the resend finds the settlement as the
    // interrupted closing had left it.
    exec(QStringLiteral("update zorva_pec.acerto set encerrado = 1 where id_acerto = %1").arg(p.acerto.id()));

    peer.reply(200, kOk.toUtf8());
    f.w->B_Reenviar->click();
    aguardaServico();
    // One request in all: the refused second closing sent nothing, and the resend went once.
    ASSERT_EQ(peer.requests.size(), 1);
    EXPECT_EQ(p.envio(), QStringLiteral("E"));
    EXPECT_EQ(p.encerrado(), 1);
    EXPECT_FALSE(f.w->B_Reenviar->isEnabled());
}

// The sender's connection dies while the service answers: the answer is not recorded, the row
// stays pending and the settlement closed; the retry carries the same idempotency key, so the
// service acts once, and its yes is recorded.
TEST_F(SettlementClosingTest, AConnectionKilledBeforeTheAnswerIsRecordedLosesNothingAndActsOnce)
{
    Posto p;
    FakeHttpServer peer;
    webhook(peer.baseUrl());
    QSet<QByteArray> atendidas; // the keys the service acted on
    // Lets the connection be killed during the first request and spares the retry.
    bool mata = true;
    // Runs when a request arrives, while the sender is still waiting for the answer. The sender's
    // session is found by its application name. std::exchange returns the old value and stores
    // false, so the second request passes untouched.
    peer.onRequest = [&](const RecordedRequest &r) {
        atendidas.insert(r.headers.value("idempotency-key"));
        if (std::exchange(mata, false))
            exec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                "where application_name = 'zorva-envio-externo' and datname = current_database()"));
    };
    peer.reply(200, kOk.toUtf8());
    Formulario f(p);
    f.w->B_Encerrar->performClick();
    aguardaServico();
    EXPECT_EQ(p.envio(), QStringLiteral("P"));
    // The attempt is already counted although the answer could not be recorded, so the count is
    // stored before the request goes out and survives the loss of the connection.
    EXPECT_EQ(p.envio("tentativas"), QStringLiteral("1"));
    EXPECT_EQ(p.encerrado(), 1);
    EXPECT_TRUE(f.w->B_Reenviar->isEnabled());

    peer.reply(200, kOk.toUtf8());
    f.w->B_Reenviar->click();
    aguardaServico();
    // The peer received two requests and yet saw one key, which is what allows a service to treat
    // the second as a repetition of the first.
    ASSERT_EQ(peer.requests.size(), 2);
    EXPECT_EQ(atendidas.size(), 1);
    EXPECT_EQ(p.envio(), QStringLiteral("E"));
    EXPECT_EQ(p.encerrado(), 1);
    // The interrupted send and its retry leave a single log row between them.
    EXPECT_EQ(p.logs(), QStringLiteral("1"));
}

// The login dialog's answer: user and password typed, or cancelled.
void entra(ui::ScriptedUi &sui, const QString &usuario, const QString &senha, bool *mostrado = nullptr);

// No row lock is held over the network: while the service takes 5 s to answer a closing or a
// reopening, a second connection changes the settlement row at once, and the window is free.
TEST_F(SettlementClosingTest, TheSettlementRowIsFreeWhileTheServiceTakesItsTime)
{
    // The peer answers after 5 seconds, so the limit is raised to 15; with the suite's 1.5 seconds
    // the send would end as unanswered before the lock could be tested.
    qputenv("ZORVA_INTEGRACAO_TIMEOUT_MS", "15000");
    // The guard restores the suite's limit on leaving the test, including when an ASSERT returns
    // early.
    auto volta = qScopeGuard([] { qputenv("ZORVA_INTEGRACAO_TIMEOUT_MS", "1500"); });
    for (const bool reabre : {false, true}) {
        SCOPED_TRACE(reabre ? "reopening" : "closing");
        Posto p;
        if (reabre)
            p.fechaParaLiberar();
        FakeHttpServer peer;
        webhook(peer.baseUrl());
        peer.reply(200, kOk.toUtf8(), 5000);
        Formulario f(p);
        // A reopening asks for a login and then for a confirmation while performClick is still
        // running, so both answers have to be scripted beforehand. A closing needs neither.
        if (reabre) {
            entra(f.ui, QStringLiteral("faturista"), qEnvironmentVariable("ZORVA_CLERK_PASSWORD"));
            f.ui.answer(ui::mrYes);
        }
        // The clock starts before the click and is read twice: under 3000 ms when the click
        // returns, and at least 5000 ms once the answer has come. Together they show that the
        // service was slow and the window did not wait for it.
        QElapsedTimer clique;
        clique.start();
        f.w->B_Encerrar->performClick();
        EXPECT_LT(clique.elapsed(), 3000) << "the window does not wait for the service";
        ASSERT_EQ(envio_externo::EnviosEmAndamento(), 1);
        QElapsedTimer t;
        t.start();
        // The update writes the column's own value, or 0 in place of null, which is enough to need
        // the row's lock. With lock_timeout a held lock ends in an error after 3 seconds, where a
        // plain update would wait for as long as the lock is kept.
        exec(QStringLiteral(
                 "set lock_timeout = '3s'; update zorva_pec.acerto set valor_despesas = coalesce(valor_despesas, 0) "
                 "where id_acerto = %1; reset lock_timeout")
                 .arg(p.acerto.id()));
        EXPECT_LT(t.elapsed(), 1000);
        // If the send had already finished, a quick update would prove nothing about locks held
        // while waiting.
        EXPECT_EQ(envio_externo::EnviosEmAndamento(), 1) << "the service has not answered yet";
        aguardaServico();
        EXPECT_GE(clique.elapsed(), 5000);
        EXPECT_EQ(p.envio(), QStringLiteral("E"));
        // The two moves end in opposite states once accepted: a closing leaves 1 and a reopening
        // leaves 0.
        EXPECT_EQ(p.encerrado(), reabre ? 0 : 1);
    }
}

TEST_F(SettlementClosingTest, WithoutTheResourceOrWithItDisabledNothingIsSentAndTheSettlementCloses)
{
    // The order of the two cases matters. The absent state comes from SetUp, and it would no
    // longer hold after webhook had inserted the resource row for the second case.
    for (bool presente : {false, true}) {
        SCOPED_TRACE(presente ? "present without an address" : "absent");
        Posto p;
        FakeHttpServer peer;
        if (presente)
            webhook(QString());
        Formulario f(p);
        f.w->B_Encerrar->performClick();
        // Checked without waiting, because with no address there is no answer on which the closing
        // could depend.
        EXPECT_EQ(p.encerrado(), 1);
        EXPECT_TRUE(peer.requests.isEmpty());
        EXPECT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Liberar"));
    }
}

TEST_F(SettlementClosingTest, PurchaseCashOfTheDueDateLimitsTheClosing)
{
    // The texts parcela and caixa may be null, which stands for no row at all. That differs from
    // "0", a row that exists with no cash in it. The last field says whether the closing is
    // expected to pass.
    struct Caso {
        const char *nome;
        bool ativa;
        const char *situacao; // of the payment line
        const char *caixa;    // of its date, or none
        const char *parcela;  // the order's instalment of that form and date: value, percentage
        bool fecha;
    };
    // The line is 1,500.50 due on 10/02/2026; the order's total 10,000.00.
    const Caso casos[] = {
        {"parameter off", false, "C", "0", nullptr, true},
        {"no line in situation C", true, "R", "0", nullptr, true},
        {"equal cash passes", true, "C", "1500.50", nullptr, true},
        {"one cent above", true, "C", "1500.49", nullptr, false},
        {"no cash row", true, "C", nullptr, nullptr, false},
        {"instalment of value 0 adds total x percentage", true, "C", "500.50", "0, 10", true},
        {"instalment of its own value", true, "C", "500.49", "1000.00, 10", false},
    };
    // The line of 1500.50 is compared with the day's cash plus the order's instalment. With 500.50
    // in cash and an instalment of value 0 at 10 percent, 10000 x 10 % adds 1000 and 1500.50 just
    // passes. With 500.49 and an instalment worth 1000.00 the sum is 1500.49, one cent short, and
    // the closing is refused.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Posto p;
        exec(
            QStringLiteral("update zorva_pec.parametros set ativa_alcada_compra = %1 where codigo_empresa = %2;"
                           "update zorva_pec.acerto_forma_pagamento set situacao_pagamento = '%3' "
                           "  where id_acerto = %4 and codigo_forma_pagamento = 1;"
                           "update zorva_pec.ordem_compra_gado set valor_total = 10000 where id_ordem_compra_gado = %5")
                .arg(c.ativa ? 1 : 0)
                .arg(p.empresa.codigo())
                .arg(QLatin1String(c.situacao))
                .arg(p.acerto.id())
                .arg(p.ordem.id()));
        // The row is left out when the case has no cash, and the service must then count the cash
        // of that date as zero.
        if (c.caixa)
            exec(QStringLiteral(
                     "insert into zorva_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, "
                     "  caixa_disponivel) values (nextval('zorva_pec.sq_alcada_compra_diaria'), %1, "
                     "  timestamp '2026-02-10 00:00:00', %2)")
                     .arg(p.empresa.codigo())
                     .arg(QLatin1String(c.caixa)));
        // Declared outside the condition so that the instalment's row still exists when the check
        // runs; inside the block it would be destroyed at the closing brace.
        std::unique_ptr<FormaPagamentoOrdem> parcela;
        if (c.parcela) {
            // The text "0, 10" splits into a value of 0 and a percentage of 10. The due date and
            // payment form given below match those of the settlement's line, which is what joins
            // the two.
            const QStringList valores = QString::fromLatin1(c.parcela).split(QStringLiteral(", "));
            parcela = std::make_unique<FormaPagamentoOrdem>(p.ordem, 1,
                                                            FormaPagamentoOrdemDados{.porcentagem = QString(),
                                                                                     .percentual = valores[1],
                                                                                     .data = QDate(2026, 2, 10),
                                                                                     .formaPagamento = QString(),
                                                                                     .especieTitulo = 0,
                                                                                     .valorParcela = valores[0]});
        }
        // Declared after the settlement's fixtures, so it runs before they are destroyed and the
        // cash rows are gone by the time the company is removed.
        auto limpa = qScopeGuard([&] {
            exec(QStringLiteral("delete from zorva_pec.alcada_compra_diaria where codigo_empresa = %1")
                     .arg(p.empresa.codigo()));
        });
        // The result is empty when the closing may go on and otherwise holds the figures of the
        // refusal. The flag is passed directly here, while the stored parameter set above serves
        // the form further down.
        const auto recusa =
            encerramento_acerto::VerificaCaixaDisponivel(db(), p.acerto.id(), p.empresa.codigo(), c.ativa);
        EXPECT_EQ(recusa.has_value(), !c.fecha);
        if (!recusa)
            continue;
        // Two different refused cases share the text 1.500,49: the plain cash of 1500.49, and
        // 500.49 plus the instalment of 1000.00. With no cash row it is 0,00.
        const QString caixa = c.caixa == nullptr ? QStringLiteral("0,00") : QStringLiteral("1.500,49");
        const QString texto =
            QStringLiteral(
                "Não foi possível encerrar o Acerto porque o Valor da Parcela com vencimento para 10/02/2026 "
                "excedeu o Caixa Disponível para esta data na empresa %1!\rValor Parcela: 1.500,50, "
                "Caixa Disponível: %2")
                .arg(p.empresa.codigo())
                .arg(caixa);
        EXPECT_EQ(encerramento_acerto::Texto(*recusa), texto);
        if (QLatin1String(c.nome) != QLatin1String("one cent above"))
            continue;
        // The form: the warning, and nothing closed or published.
        Publicacoes publicacoes;
        {
            platform::db::Transaction t(db());
            // The third field switches on the cash check. The refusal comes back as one of the
            // result's alternatives, not as an exception, and the transaction is left without a
            // commit.
            const auto r = encerramento_acerto::Encerra(db(), {p.acerto.id(), p.empresa.codigo(), true}, publicacoes);
            EXPECT_TRUE(std::holds_alternative<encerramento_acerto::CaixaExcedido>(r));
        }
        // The refusal must come before the publication; otherwise an entry would be found here.
        EXPECT_TRUE(publicacoes.feitas.isEmpty());
        Formulario f(p);
        f.ui.clear();
        // The form shows the warning itself and then ends silently, so the step yields "<abort>"
        // and the text is found among the UI's messages.
        EXPECT_EQ(mensagemDe([&] { f.w->B_Encerrar->performClick(); }), QStringLiteral("<abort>"));
        EXPECT_EQ(f.ui.lastMessage(), texto);
        EXPECT_EQ(p.encerrado(), 0);
        EXPECT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Encerrar"));
    }
}

// Two clerks close one settlement, each on a session of its own: the second waits for the first's
// lock on the settlement, then finds it closed, leaves it as it is and publishes it all the same.
// Through the form, a settlement closed meanwhile by another clerk closes as well.
TEST_F(SettlementClosingTest, SettlementClosedMeanwhileByAnotherClerkStaysClosedAndIsPublished)
{
    {
        Posto p;
        // The second clerk needs a session of his own: a lock taken in one session does not block
        // that same session, and one libpq connection must not be used by two threads at a time.
        PGconn *c = TestDatabase::instance().openHostSession();
        // The guard is declared before the Database that uses the connection, so on leaving the
        // block the Database goes first and PQfinish closes the connection after it.
        auto fecha = qScopeGuard([c] { PQfinish(c); });
        platform::db::Database outro(QStringLiteral("SegundoFaturista"));
        outro.attach(c);
        const encerramento_acerto::Encerramento e{p.acerto.id(), p.empresa.codigo(), false};
        Publicacoes primeiro, segundo;
        // decltype does not evaluate the call; it just names the type Encerra returns. The
        // variable has to exist outside the thread so that its value can be checked after the
        // join.
        decltype(encerramento_acerto::Encerra(db(), e, primeiro)) depois;
        {
            platform::db::Transaction t(db());
            const auto r = encerramento_acerto::Encerra(db(), e, primeiro);
            ASSERT_TRUE(std::holds_alternative<encerramento_acerto::Encerrado>(r));
            // The first clerk is the one who closes, so jaEncerrado is false. The transaction
            // stays open at this point and keeps the settlement locked for the thread below.
            EXPECT_FALSE(std::get<encerramento_acerto::Encerrado>(r).jaEncerrado);
            EXPECT_EQ(std::get<encerramento_acerto::Encerrado>(r).notaEntrada, p.nota);
            // The thread captures by reference, so everything it touches has to outlive it; the
            // join at the end of the block ensures that.
            std::thread clerk([&] {
                platform::db::Transaction t2(outro);
                depois = encerramento_acerto::Encerra(outro, e, segundo);
                t2.commit();
            });
            // Waits until the second session is seen blocked. A commit before that moment would
            // let the second clerk run without meeting the lock. This is an EXPECT and not an
            // ASSERT, since returning with the thread not yet joined would end the program.
            EXPECT_TRUE(aguardaBloqueio(PQbackendPID(c)));
            // The commit releases the lock, and the waiting call then reads the settlement as the
            // first clerk left it.
            t.commit();
            // After the join the thread has finished, so depois and segundo can be read without
            // further synchronisation.
            clerk.join();
        }
        ASSERT_TRUE(std::holds_alternative<encerramento_acerto::Encerrado>(depois));
        // The second call succeeds with jaEncerrado set. It is not an error for a clerk to arrive
        // late, and each of the two publishes the document once.
        EXPECT_TRUE(std::get<encerramento_acerto::Encerrado>(depois).jaEncerrado);
        EXPECT_EQ(primeiro.feitas, QStringList{p.acertoId + QStringLiteral(":I")});
        EXPECT_EQ(segundo.feitas, QStringList{p.acertoId + QStringLiteral(":I")});
        EXPECT_EQ(p.encerrado(), 1);
    }
    {
        SCOPED_TRACE("through the form");
        Posto p;
        FakeHttpServer peer;
        webhook(peer.baseUrl());
        peer.reply(200, kOk.toUtf8());
        // The form is opened while the settlement is still open, so its button goes on offering
        // the closing after the row has changed underneath it.
        Formulario f(p);
        p.fecha(); // another connection
        f.w->B_Encerrar->performClick();
        aguardaServico();
        EXPECT_EQ(p.encerrado(), 1);
        EXPECT_EQ(peer.requests.size(), 1);
        EXPECT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Liberar"));
    }
}

// The check is tried first on its own, with one or more linked invoices in given situations, and
// then once through the form to see where it stands in the order of steps.
TEST_F(SettlementClosingTest, InvoiceSituationsDecideWhetherTheSettlementMayBeReopened)
{
    struct Caso {
        const char *nome;
        QStringList situacoes; // of the linked invoices, in order
        bool recusa;
        QString texto;
    };
    // The common beginning of the refusal for authorised invoices. One case expects the list of
    // invoices after it, and the case with an unknown letter expects it with nothing following.
    const QString autorizadas =
        QStringLiteral("Atenção! Operação não permitida. Para Liberar o Acerto, cancele as Notas Fiscais, "
                       "pois as mesmas estão Autorizadas!\r\r");
    // A typed invoice ahead of an authorised one lets the reopening through, while an authorised
    // one alone stops it. A cancelled invoice after an authorised one changes the heading, and the
    // list then names both, 7001 and 9100. A settlement without invoices has nothing to stop it.
    const Caso casos[] = {
        {"typed first, authorised later", {"D", "A"}, false, {}},
        {"only authorised",
         {"A"},
         true,
         autorizadas + QStringLiteral("Numero Documento: 7001 Espécie: NFe Série: 1\r")},
        {"denied",
         {"G"},
         true,
         QStringLiteral(
             "Atenção! Operação não permitida. Existem notas denegadas!\r\rNumero Documento: 7001 Espécie: NFe Série: 1\r")},
        {"cancelled after authorised",
         {"A", "C"},
         true,
         QStringLiteral(
             "Atenção! Operação não permitida. Existem notas canceladas!\r\r"
             "Numero Documento: 7001 Espécie: NFe Série: 1\rNumero Documento: 9100 Espécie: NFe Série: 1\r")},
        {"unknown letter keeps the header, no list", {"A", "X"}, true, autorizadas},
        {"no invoices", {}, false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Posto p;
        // The first situation goes to the settlement's own invoice, 7001. With an empty list there
        // is no first element to read, so the link rows are removed instead.
        if (c.situacoes.isEmpty())
            exec(QStringLiteral("delete from zorva_pec.acerto_nota_fiscal where id_acerto = %1").arg(p.acerto.id()));
        else
            exec(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = '%1' where id_nota_fiscal = %2")
                     .arg(c.situacoes[0])
                     .arg(p.nfe));
        // Further situations get an invoice each, numbered from 9100 (9099 + 1) and linked to the
        // settlement in the order of the list.
        for (int i = 1; i < c.situacoes.size(); ++i) {
            const qint64 nf =
                p.documento(9099 + i, QStringLiteral("NFe"), QStringLiteral("1"), QString(), c.situacoes[i]);
            exec(QStringLiteral(
                     "insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota, "
                     "  sequencial_nota_entrada) values (nextval('zorva_pec.sq_acerto_nota_fiscal'), %1, 'P', %2)")
                     .arg(p.acerto.id())
                     .arg(p.notaEntradaDe(nf)));
        }
        const auto recusa = encerramento_acerto::VerificaNotasAutorizadas(db(), p.acerto.id());
        // An unexpected result stops the test here, before the text of a missing refusal could be
        // read.
        ASSERT_EQ(recusa.has_value(), c.recusa);
        if (recusa) {
            EXPECT_EQ(recusa->texto, c.texto);
        }
        if (QLatin1String(c.nome) != QLatin1String("only authorised"))
            continue;
        // The form warns with the text, titled "Atenção", before any login.
        p.fecha();
        Formulario f(p);
        f.ui.clear();
        // The handler stands in for the login dialog. It records that a dialog was opened, so a
        // value still false proves that the warning came first and no password was asked for.
        bool mostrado = false;
        f.ui.onModal([&](QDialog &) {
            mostrado = true;
            return int(ui::mrCancel);
        });
        EXPECT_EQ(mensagemDe([&] { f.w->B_Encerrar->performClick(); }), QStringLiteral("<abort>"));
        EXPECT_FALSE(mostrado);
        // Checked as an ASSERT because the first message is read right after it; a second message
        // would be a mistake as well.
        ASSERT_EQ(f.ui.messages.size(), 1);
        EXPECT_EQ(f.ui.messages[0].text, c.texto);
        EXPECT_EQ(f.ui.messages[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(p.encerrado(), 1);
    }
}

// The invoice-situation check is made again under the settlement's lock: an invoice authorised after
// the form's check (by the e-document console, say) refuses the reopening, and nothing changes.
TEST_F(SettlementClosingTest, AnInvoiceTransmittedAfterTheCheckRefusesTheReopeningUnderTheLock)
{
    Posto p;
    p.fecha();
    exec(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'D' where id_nota_fiscal = %1;"
                        "update zorva_mat.nota_entrada set uso_interno = 'I' where sequencial_nota_entrada = %2")
             .arg(p.nfe)
             .arg(p.nota));
    // The first check passes with the invoice merely typed. The update after it plays the
    // transmission that happens between this check and the reopening.
    EXPECT_FALSE(encerramento_acerto::VerificaNotasAutorizadas(db(), p.acerto.id()).has_value());
    exec(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'A' where id_nota_fiscal = %1").arg(p.nfe));
    Publicacoes publicacoes;
    {
        platform::db::Transaction t(db());
        // Libera repeats the check itself and reports the refusal as an alternative of its result.
        // The caller does not commit, and the closed state, the mark and the empty publication
        // list are confirmed below.
        const auto r = encerramento_acerto::Libera(db(), p.acerto.id(), publicacoes);
        ASSERT_TRUE(std::holds_alternative<encerramento_acerto::NotasTransmitidas>(r));
        EXPECT_TRUE(std::get<encerramento_acerto::NotasTransmitidas>(r).texto.startsWith(
            QStringLiteral("Atenção! Operação não permitida. Para Liberar o Acerto")));
    }
    EXPECT_TRUE(publicacoes.feitas.isEmpty());
    EXPECT_EQ(p.encerrado(), 1);
    EXPECT_EQ(sql(QStringLiteral("select uso_interno from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                      .arg(p.nota)),
              QStringLiteral("I"));

    // Typed again: reopened, the mark cleared, the withdrawal published; a document that could not
    // be made had raised and left it to the caller's rollback.
    exec(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'D' where id_nota_fiscal = %1").arg(p.nfe));
    publicacoes.falha = true;
    {
        // The exception leaves the block before a commit, so destroying the transaction gives up
        // whatever Libera had changed so far. The settlement read afterwards is still closed.
        platform::db::Transaction t(db());
        EXPECT_THROW(encerramento_acerto::Libera(db(), p.acerto.id(), publicacoes), platform::Exception);
    }
    EXPECT_EQ(p.encerrado(), 1);
    publicacoes.falha = false;
    {
        platform::db::Transaction t(db());
        const auto r = encerramento_acerto::Libera(db(), p.acerto.id(), publicacoes);
        ASSERT_TRUE(std::holds_alternative<encerramento_acerto::Liberado>(r));
        // The result carries the settlement's entry invoice, the same one whose mark is cleared.
        EXPECT_EQ(std::get<encerramento_acerto::Liberado>(r).notaEntrada, p.nota);
        t.commit();
    }
    // One entry, although Libera reached the publication twice: the failing call raised before it
    // could add its own.
    EXPECT_EQ(publicacoes.feitas, QStringList{p.acertoId + QStringLiteral(":D")});
    EXPECT_EQ(p.encerrado(), 0);
    EXPECT_EQ(sql(QStringLiteral("select coalesce(uso_interno, '-') from zorva_mat.nota_entrada "
                                 "where sequencial_nota_entrada = %1")
                      .arg(p.nota)),
              QStringLiteral("-"));
}

void entra(ui::ScriptedUi &sui, const QString &usuario, const QString &senha, bool *mostrado)
{
    // The handler runs later, when the dialog opens, so the texts are captured by value. The
    // pointer is copied as well, and the flag it refers to has to live until then.
    sui.onModal([=](QDialog &d) {
        // The cast takes for granted that the next modal window is the login dialog. A test must
        // script this just before the step that opens that dialog and no other.
        auto &login = static_cast<TF_LoginOrdemCompra &>(d);
        if (mostrado)
            *mostrado = true;
        // An empty user name means that the clerk gives up, and the dialog is left through its own
        // cancel action.
        if (usuario.isEmpty()) {
            login.Cancel1->trigger();
            return int(ui::mrCancel);
        }
        login.Edit1->setText(usuario);
        login.Edit2->setText(senha);
        // Triggering the action runs the dialog's real check of user and password, and conectou
        // tells how it went. When it is not 1 the dialog would stay open, so it is cancelled and
        // the result says so.
        login.Ok1->trigger();
        if (login.conectou != 1)
            login.Cancel1->trigger();
        return login.conectou == 1 ? int(ui::mrOk) : int(ui::mrCancel);
    });
}

// Goes through login, right and confirmation. What decides is the right of the person whose
// password was typed, even when the clerk in whose session the program runs has more.
TEST_F(SettlementClosingTest, ReopeningTakesTheRightOfWhoProvedThePasswordAndTellsTheServiceToWithdraw)
{
    const QString clerk = qEnvironmentVariable("ZORVA_CLERK_PASSWORD");
    // The message is the last one the clerk sees. For a "no" that is the question itself, and for
    // a cancelled login it is empty, as nothing was shown.
    struct Caso {
        const char *nome;
        QString usuario, senha;
        int resposta; // to the confirmation
        bool reabre;
        QString mensagem;
    };
    const Caso casos[] = {
        {"clerk with the right", QStringLiteral("faturista"), clerk, ui::mrYes, true,
         QStringLiteral("Acerto Liberado! ")},
        {"no to the question", QStringLiteral("faturista"), clerk, ui::mrNo, false,
         QStringLiteral("Deseja liberar o Acerto selecionado? ")},
        {"typed user without the right while the clerk at the keyboard has it", kSupervisor, kSenhaSupervisor,
         ui::mrYes, false, QStringLiteral("Usuário sem permissão para esta operação!")},
        {"login cancelled", QString(), QString(), ui::mrYes, false, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Posto p;
        p.fecha();
        exec(QStringLiteral("update zorva_mat.nota_entrada set uso_interno = 'I' where sequencial_nota_entrada = %1")
                 .arg(p.nota));
        exec(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'D' where id_nota_fiscal = %1").arg(p.nfe));
        FakeHttpServer peer;
        webhook(peer.baseUrl());
        peer.reply(200, kOk.toUtf8());
        Formulario f(p);
        ASSERT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Liberar"));
        f.ui.clear();
        bool mostrado = false;
        entra(f.ui, c.usuario, c.senha, &mostrado);
        // The answer to the confirmation is prepared in each case, though the cases stopped at the
        // login or for lack of the right do not reach the question.
        f.ui.answer(c.resposta);
        f.w->B_Encerrar->performClick();
        // The withdrawal takes effect when the service accepts it.
        aguardaServico();
        EXPECT_TRUE(mostrado);
        EXPECT_EQ(p.encerrado(), c.reabre ? 0 : 1);
        EXPECT_EQ(sql(QStringLiteral("select coalesce(uso_interno, '-') from zorva_mat.nota_entrada "
                                     "where sequencial_nota_entrada = %1")
                          .arg(p.nota)),
                  c.reabre ? QStringLiteral("-") : QStringLiteral("I"));
        // Read after the wait, because "Acerto Liberado! " is due when the service has accepted,
        // not when the button returns.
        EXPECT_EQ(f.ui.lastMessage(), c.mensagem);
        EXPECT_EQ(f.w->B_Encerrar->text(), c.reabre ? QStringLiteral("&Encerrar") : QStringLiteral("&Liberar"));
        EXPECT_EQ(F_LoginOrdemCompra, nullptr) << "the dialog is released";
        // Cases that stop before the reopening must not reach the service at all, even though the
        // peer is ready with an answer.
        ASSERT_EQ(peer.requests.size(), c.reabre ? 1 : 0);
        if (c.reabre) {
            EXPECT_EQ(peer.requests[0].method, "POST");
            const auto enviado = nlohmann::ordered_json::parse(peer.requests[0].body.toStdString());
            EXPECT_EQ(enviado["operacao"], "delete");
            // The withdrawal repeats the settlement's content, one document and two payment lines,
            // with "delete" as its operation.
            EXPECT_EQ(enviado["dados"]["documentos"].size(), 1u);
            EXPECT_EQ(enviado["dados"]["forma_pagamento"].size(), 2u);
        }
    }
}

// A reopening waits for the service's yes: refused, the settlement stays closed and its invoice
// kept; unanswered, it stays closed and pending, and "Reenviar" sends the same document once,
// whose yes then reopens it.
TEST_F(SettlementClosingTest, AReopeningTheServiceRefusesOrLeavesUnansweredKeepsTheSettlementClosed)
{
    const QString clerk = qEnvironmentVariable("ZORVA_CLERK_PASSWORD");
    Posto p;
    p.fechaParaLiberar();
    const auto usoInterno = [&] { return p.usoInterno(); };
    FakeHttpServer peer;
    webhook(peer.baseUrl());
    Formulario f(p);
    // A complete attempt by the clerk: old messages cleared, login and confirmation scripted, the
    // button pressed and the answer awaited. The reply of the peer has to be queued before calling
    // it.
    const auto reabre = [&] {
        f.ui.clear();
        entra(f.ui, QStringLiteral("faturista"), clerk);
        f.ui.answer(ui::mrYes);
        f.w->B_Encerrar->performClick();
        aguardaServico();
    };

    // The body says OK but the status is 500, and the status must prevail.
    peer.reply(500, "OK");
    reabre();
    EXPECT_EQ(p.envio(), QStringLiteral("R"));
    EXPECT_EQ(p.encerrado(), 1);
    EXPECT_EQ(usoInterno(), QStringLiteral("I"));
    EXPECT_TRUE(f.ui.lastMessage().startsWith(QStringLiteral("Erro ao comunicar com o WebHooks \r")))
        << qPrintable(f.ui.lastMessage());
    EXPECT_TRUE(
        f.w->Label_Integracao->text().startsWith(QStringLiteral("Liberação recusada pelo serviço de integração: ")))
        << qPrintable(f.w->Label_Integracao->text());
    EXPECT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Liberar"));

    for (int i = 0; i < 3; ++i)
        peer.replyDrop();
    // A refused document does not stand in the way of another try, so a new one is created at
    // once. The checks after it read the newest row and find it pending.
    reabre();
    peer.clearReplies();
    EXPECT_EQ(p.envio(), QStringLiteral("P"));
    EXPECT_EQ(p.encerrado(), 1);
    EXPECT_EQ(usoInterno(), QStringLiteral("I"));
    EXPECT_TRUE(f.w->Label_Integracao->text().startsWith(QStringLiteral("Liberação pendente no serviço de integração")))
        << qPrintable(f.w->Label_Integracao->text());
    ASSERT_TRUE(f.w->B_Reenviar->isEnabled());
    // The dropped send may have produced more than one request, so the retry is measured against
    // this count and compared with the key of the last one.
    const qsizetype pedidos = peer.requests.size();
    const QByteArray chave = peer.requests.last().headers.value("idempotency-key");

    peer.reply(200, kOk.toUtf8());
    f.w->B_Reenviar->click();
    aguardaServico();
    // A single request more: the login and the confirmation are not asked for again, as the
    // pending document already exists.
    ASSERT_EQ(peer.requests.size(), pedidos + 1);
    EXPECT_EQ(peer.requests.last().headers.value("idempotency-key"), chave);
    EXPECT_EQ(p.envio(), QStringLiteral("E"));
    EXPECT_EQ(p.encerrado(), 0);
    // The mark on the invoice goes at the same time as the settlement opens, both on the service's
    // yes and not before.
    EXPECT_EQ(usoInterno(), QStringLiteral("-"));
    EXPECT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Encerrar"));
    EXPECT_FALSE(f.w->B_Reenviar->isVisibleTo(f.w));
}

// Every answer of the service decides a reopening as it decides a closing: only a 2xx with "status"
// "OK" reopens the settlement and clears its invoice's mark; a redirect, a client or server error
// (even with the body "OK") or an 8 MB error body leaves it closed and the document refused, cut
// to a readable size; no answer in time leaves it closed and pending.
TEST_F(SettlementClosingTest, EachAnswerOfTheServiceDecidesTheReopening)
{
    const QString clerk = qEnvironmentVariable("ZORVA_CLERK_PASSWORD");
    const QByteArray enorme = "{\"erro\":\"" + QByteArray(8 * 1024 * 1024, 'x') + "\"}";
    // The reply is plain data here, as each case needs just one: status, body and a delay in
    // milliseconds. The delay of 4000 exceeds the suite's limit of 1500, so that case ends as
    // pending although its reply would be a valid OK.
    const struct {
        const char *nome;
        int status;
        QByteArray corpo;
        int atraso;
        QString situacao; // of the document's row once answered
    } casos[] = {
        {"accepted", 200, kOk.toUtf8(), 0, QStringLiteral("E")},
        {"302 whose body is OK", 302, "OK", 0, QStringLiteral("R")},
        {"404 whose body is OK", 404, "OK", 0, QStringLiteral("R")},
        {"503 whose body is OK", 503, "OK", 0, QStringLiteral("R")},
        {"8 MB error body", 500, enorme, 0, QStringLiteral("R")},
        {"too slow", 200, kOk.toUtf8(), 4000, QStringLiteral("P")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Posto p;
        p.fechaParaLiberar();
        FakeHttpServer peer;
        webhook(peer.baseUrl());
        peer.reply(c.status, c.corpo, c.atraso);
        Formulario f(p);
        f.ui.clear();
        entra(f.ui, QStringLiteral("faturista"), clerk);
        f.ui.answer(ui::mrYes);
        f.w->B_Encerrar->performClick();
        aguardaServico();
        // A refused and an unanswered reopening leave the same state in the settlement, the mark
        // and the button, so one flag covers the three checks. They differ in the document's row
        // and in the message.
        const bool aceito = c.situacao == QLatin1String("E");
        EXPECT_EQ(p.envio(), c.situacao);
        EXPECT_EQ(p.encerrado(), aceito ? 0 : 1);
        EXPECT_EQ(p.usoInterno(), aceito ? QStringLiteral("-") : QStringLiteral("I"));
        EXPECT_EQ(f.w->B_Encerrar->text(), aceito ? QStringLiteral("&Encerrar") : QStringLiteral("&Liberar"));
        if (c.situacao == QLatin1String("R")) {
            EXPECT_TRUE(f.ui.lastMessage().startsWith(QStringLiteral("Erro ao comunicar com o WebHooks \r")))
                << qPrintable(f.ui.lastMessage().left(300));
        }
        // Applies to the accepted and the unanswered cases too, and it is the 8 MB body that would
        // break it.
        EXPECT_LT(f.ui.lastMessage().size(), 5000);
        EXPECT_LE(p.envio("length(mensagem)").toInt(), envio_externo::kTamanhoMensagem);
    }
}

// A reopening committed with its withdrawal but never sent (the program died after the commit)
// waits, closed and pending, and the form sends it; the sender's connection killed while the
// service answers records nothing, so the settlement stays closed until the retry, with the same
// key, is answered, and it is then reopened once.
TEST_F(SettlementClosingTest, AKilledConnectionNeitherLosesNorRepeatsAReopening)
{
    Posto p;
    p.fechaParaLiberar();
    FakeHttpServer peer;
    webhook(peer.baseUrl());
    {
        // Does by hand what the form does up to the commit, and stops before the send.
        platform::db::Transaction t(BaseDados());
        encerramento_acerto::PublicacaoWebhook publicacao(BaseDados());
        // Liberado is returned although the settlement is not open yet. With a stored document it
        // means that the withdrawal has been accepted for sending, and the opening itself is left
        // to the service's answer.
        const auto r = encerramento_acerto::Libera(BaseDados(), p.acerto.id(), publicacao);
        ASSERT_TRUE(std::holds_alternative<encerramento_acerto::Liberado>(r));
        ASSERT_NE(std::get<encerramento_acerto::Liberado>(r).idEnvio, 0);
        t.commit();
    }
    EXPECT_EQ(p.encerrado(), 1);
    Formulario f(p);
    EXPECT_EQ(f.w->Label_Integracao->text(), QStringLiteral("Liberação pendente no serviço de integração"));
    ASSERT_TRUE(f.w->B_Reenviar->isEnabled());

    QSet<QByteArray> atendidas; // the keys the service acted on
    bool mata = true;
    // The handler kills the sender's session during the first request, as in the test of the
    // closing, so the answer finds no connection on which to be recorded.
    peer.onRequest = [&](const RecordedRequest &r) {
        atendidas.insert(r.headers.value("idempotency-key"));
        if (std::exchange(mata, false))
            exec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                "where application_name = 'zorva-envio-externo' and datname = current_database()"));
    };
    peer.reply(200, kOk.toUtf8());
    f.w->B_Reenviar->click();
    aguardaServico();
    // The peer did answer yes, but a yes that was not recorded must not reopen anything: the row
    // is pending and the settlement closed.
    EXPECT_EQ(p.envio(), QStringLiteral("P"));
    EXPECT_EQ(p.encerrado(), 1);
    EXPECT_TRUE(f.w->B_Reenviar->isEnabled());

    peer.reply(200, kOk.toUtf8());
    f.w->B_Reenviar->click();
    aguardaServico();
    ASSERT_EQ(peer.requests.size(), 2);
    // The set holds one key after two requests, so the service could recognise the retry as the
    // document it had already handled.
    EXPECT_EQ(atendidas.size(), 1);
    EXPECT_EQ(p.envio(), QStringLiteral("E"));
    EXPECT_EQ(p.encerrado(), 0);
    EXPECT_EQ(p.usoInterno(), QStringLiteral("-"));
    EXPECT_EQ(p.logs(), QStringLiteral("1"));
    EXPECT_EQ(f.w->B_Encerrar->text(), QStringLiteral("&Encerrar"));
}

// Each block is a scenario with its own settlement, and most leave the resource absent, so a
// permitted reopening takes effect in the click itself. The last block brings a peer and has to
// wait for its answer.
TEST_F(SettlementClosingTest, ReopeningIsRefusedBeforeTheLoginOrRolledBack)
{
    const QString clerk = qEnvironmentVariable("ZORVA_CLERK_PASSWORD");
    {
        SCOPED_TRACE("a supervisor with the right authorises while the clerk at the keyboard has none");
        Posto p;
        p.fecha();
        // The rights of the two employees are exchanged in one update: 1 for employee 99002 and 0
        // for the clerk in whose session the program runs.
        exec(
            QStringLiteral(
                "update zorva_nfe.nota_fiscal set situacao = 'D' where id_nota_fiscal = %1;"
                "update zorva_rh.funcionario set liberar_acerto = case codigo_funcionario when 99002 then 1 else 0 end "
                " where codigo_funcionario = 99002 or upper(trim(username)) = 'FATURISTA'")
                .arg(p.nfe));
        // The exchange is undone on leaving the block, since the employee rows are shared by the
        // whole suite and other tests count on the clerk having the right.
        auto volta = qScopeGuard([] {
            exec(QStringLiteral(
                "update zorva_rh.funcionario set liberar_acerto = case codigo_funcionario when 99002 then 0 "
                "else 1 end where codigo_funcionario = 99002 or upper(trim(username)) = 'FATURISTA'"));
        });
        Formulario f(p);
        // The name is typed in upper case while the login role is in lower case, so the dialog has
        // to accept a user whatever the case of the letters.
        entra(f.ui, kSupervisor.toUpper(), kSenhaSupervisor);
        f.ui.answer(ui::mrYes);
        f.w->B_Encerrar->performClick();
        EXPECT_EQ(p.encerrado(), 0);
        EXPECT_EQ(f.ui.lastMessage(), QStringLiteral("Acerto Liberado! "));
    }
    // A wrong password can be told from a right one only where the server asks for it. Where it
    // lets local roles in without a password the scenario would have no meaning and is skipped.
    if (servidorPedeSenha(kSupervisor)) {
        SCOPED_TRACE("wrong password");
        Posto p;
        p.fecha();
        exec(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'D' where id_nota_fiscal = %1").arg(p.nfe));
        Formulario f(p);
        entra(f.ui, QStringLiteral("faturista"), QStringLiteral("errada"));
        f.w->B_Encerrar->performClick();
        EXPECT_EQ(p.encerrado(), 1);
        EXPECT_EQ(f.ui.lastMessage(), QStringLiteral("Senha e usuário não combinam !"));
    }
    {
        SCOPED_TRACE("slaughter day closed in the reckoning");
        Posto p;
        p.fecha();
        // The settlement's lowest lot number stands for its slaughter day; the date itself is
        // copied from that lot by the insert below.
        const QString lote =
            sql(QStringLiteral("select min(id_lote_abate) from zorva_pec.acerto_lote where id_acerto = %1")
                    .arg(p.acerto.id()));
        // Builds a reckoning of the lot's own date with situation 'F' and a closing time, then
        // links the lot to it. Its id is the lot's number plus 7000000, which lets the cleanup
        // find the row without having to keep another key.
        exec(QStringLiteral(
                 "insert into zorva_pcp.sigsif_apuracao_abate (id_sigsif_apuracao_abate, codigo_empresa, data_abate, "
                 "  fechamento_data, situacao) select %1 + 7000000, %2, data, localtimestamp, 'F' "
                 "  from zorva_pec.lote_abate where id_lote_abate = %1;"
                 "insert into zorva_pcp.sigsif_apuracao_abate_lote values (%1 + 7000000, %1)")
                 .arg(lote)
                 .arg(p.empresa.codigo()));
        // Declared after the settlement, so it removes the reckoning before the fixtures delete
        // the lot and the company it refers to.
        auto limpa = qScopeGuard([&] {
            exec(QStringLiteral(
                     "delete from zorva_pcp.sigsif_apuracao_abate where id_sigsif_apuracao_abate = %1 + 7000000")
                     .arg(lote));
        });
        Formulario f(p);
        bool mostrado = false;
        entra(f.ui, QStringLiteral("faturista"), clerk, &mostrado);
        EXPECT_EQ(mensagemDe([&] { f.w->B_Encerrar->performClick(); }), QStringLiteral("<abort>"));
        // The refusal comes before the password is asked for, so the dialog scripted above was not
        // opened.
        EXPECT_FALSE(mostrado);
        EXPECT_EQ(
            f.ui.lastMessage(),
            QStringLiteral(
                "Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate SIGSIF. "
                "Caso seja necessário reabra a apuração.!"));
        EXPECT_EQ(p.encerrado(), 1);
        // The hidden release button skips that check.
        f.ui.answer(ui::mrYes);
        // The invoice is put in the typed situation so that the invoice check has no objection,
        // leaving the slaughter day as the one obstacle that the next button passes over.
        exec(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'D' where id_nota_fiscal = %1").arg(p.nfe));
        f.w->SpeedButton3->performClick();
        EXPECT_EQ(p.encerrado(), 0);
    }
    {
        SCOPED_TRACE("the outside ERP refuses: silent end");
        Posto p;
        p.fecha();
        // The resource names a stored routine that does not exist, so the call fails in the
        // database and its error text contains "nao_existe". This is a different API from the
        // webhook's 61.
        exec(QStringLiteral(
            "insert into zorva_mat.integracao_api (id_integracao_api, nome, url) values "
            "  (9311, 'Erp Protheus', 'http://erp.example');"
            "insert into zorva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
            "  stored_procedure) values (9312, 9311, 'ACERTOPECUARISTA', 'zorva_mat.nao_existe')"));
        // The resource row refers to the API row, so it is deleted first.
        auto limpa = qScopeGuard([] {
            exec(QStringLiteral("delete from zorva_mat.integracao_recurso where id_integracao_api = 9311;"
                                "delete from zorva_mat.integracao_api where id_integracao_api = 9311"));
        });
        Formulario f(p);
        bool mostrado = false;
        entra(f.ui, QStringLiteral("faturista"), clerk, &mostrado);
        // Messages from opening the form are dropped, so that the count below covers just the
        // click.
        f.ui.clear();
        EXPECT_EQ(mensagemDe([&] { f.w->B_Encerrar->performClick(); }), QStringLiteral("<abort>"));
        EXPECT_FALSE(mostrado);
        // The routine's message must stand alone: the form ends with an Abort and adds no text of
        // its own.
        ASSERT_EQ(f.ui.messages.size(), 1) << "only the routine's own message";
        EXPECT_TRUE(f.ui.messages[0].text.contains(QStringLiteral("nao_existe")));
        EXPECT_EQ(p.encerrado(), 1);
    }
    {
        SCOPED_TRACE("the service refuses the withdrawal: rolled back");
        Posto p;
        p.fecha();
        exec(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'D' where id_nota_fiscal = %1;"
                            "update zorva_mat.nota_entrada set uso_interno = 'I' where sequencial_nota_entrada = %2")
                 .arg(p.nfe)
                 .arg(p.nota));
        FakeHttpServer peer;
        webhook(peer.baseUrl());
        // A 200 whose status is not "OK" is a refusal, and its message is what the clerk has to
        // read.
        peer.reply(200, R"({"status":"Erro","message":"Acerto já pago"})");
        Formulario f(p);
        entra(f.ui, QStringLiteral("faturista"), clerk);
        f.ui.answer(ui::mrYes);
        f.w->B_Encerrar->performClick();
        // Until the service answers the settlement stays closed, shown as waiting.
        EXPECT_EQ(p.encerrado(), 1);
        // Checked before the wait, while the document is stored and its answer is still to come.
        // The label begins with the pending text whatever is added to it during the send.
        EXPECT_TRUE(
            f.w->Label_Integracao->text().startsWith(QStringLiteral("Liberação pendente no serviço de integração")));
        aguardaServico();
        // The service's own message follows the fixed introduction directly, without the HTTP
        // status, because the reply was well formed.
        EXPECT_EQ(f.ui.lastMessage(), QStringLiteral("Erro ao comunicar com o WebHooks \rAcerto já pago"));
        EXPECT_TRUE(f.w->Label_Integracao->text().startsWith(
            QStringLiteral("Liberação recusada pelo serviço de integração: ")));
        EXPECT_EQ(p.envio(), QStringLiteral("R"));
        EXPECT_EQ(p.encerrado(), 1);
        EXPECT_EQ(
            sql(QStringLiteral("select uso_interno from zorva_mat.nota_entrada where sequencial_nota_entrada = %1")
                    .arg(p.nota)),
            QStringLiteral("I"));
        // The login dialog's global pointer is null again although the reopening failed, so the
        // dialog does not stay behind after a refusal.
        EXPECT_EQ(F_LoginOrdemCompra, nullptr);
    }
}

} // namespace
