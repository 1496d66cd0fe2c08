// The e-document manager console as its callers open it: the entries and what they list, mark
// and show, the selection buttons over the grid's order, the certificate's expiry, the log, the
// refusals of a console without control and the settings' failure box, against a fake manager
// on 127.0.0.1 and the scripted UI seam.
#include "Builders.h"
#include "FakeHttpServer.h"
#include "GradeDocumentos.h"
#include "TestDatabase.h"
#include "U_ZORVA.h"
#include "U_eDoc.h"
#include "ui/ScriptedUi.h"

#include "core/DateTime.h"
#include "db/DatasetModel.h"
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Runs on the shared test database at once. The builders below pass several statements separated
// by semicolons in one call.
void sql(const QString &text)
{
    TestDatabase::instance().exec(text);
}

QString scalar(const QString &text)
{
    return TestDatabase::instance().scalar(text);
}

// The manager's settings of a company, pointing at `porta`; removed at the end.
class ParametrosEDoc {
public:
    // Stores the manager's address and login for one company. The values are fixed, so tests can
    // look for them later: `Grupo`, `usuario` and `Segredo#9` come back in the cookie, and the
    // password must not appear in the certificate label.
    ParametrosEDoc(int empresa, quint16 porta) : m_empresa(empresa)
    {
        sql(QStringLiteral("insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo,"
                           "  edoc_usuario, edoc_senha, edoc_delimitador) values (%1, '127.0.0.1', '%2', 'Grupo',"
                           "  'usuario', 'Segredo#9', '|')")
                .arg(empresa)
                .arg(porta));
    }
    // Deletes by company code, so whatever settings row the company has by then goes too,
    // including one a test has changed in between.
    ~ParametrosEDoc()
    {
        sql(QStringLiteral("delete from zorva_nfe.parametros where codigo_empresa = %1").arg(m_empresa));
    }

private:
    int m_empresa;
};

// The NF-e record of a settlement's entry note, linked as the posting links it ("F").
class NotaDoAcerto {
public:
    // The entry note `m_nota` is built first from the settlement, because the SQL needs its
    // sequencial. One batch then inserts the NF-e record, points the entry note at it and links it
    // to the settlement. Placeholder %4 is the entry note's sequencial, used as document number,
    // as sequencial_nota and as the key of both links. `situacao` and `origem` go into the SQL
    // unescaped, so pass plain codes only.
    NotaDoAcerto(const Acerto &acerto, const OrdemCompra &ordem, const QString &situacao, const QString &origem = "FE")
        : m_nota(acerto)
    {
        m_id = scalar(QStringLiteral("select nextval('zorva_nfe.sq_nota_fiscal')")).toLongLong();
        sql(QStringLiteral(
                "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, situacao, tipo_documento,"
                "  numero_documento, serie, emitente, forma_emissao, sequencial_nota, origem, valor_total,"
                "  data_emissao) values (%1, %2, '%3', 0, %4, '1', 0, 1, %4, '%5', 1234.5, localtimestamp(0));"
                "update zorva_mat.nota_entrada set id_nota_fiscal = %1 where sequencial_nota_entrada = %4;"
                "insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota,"
                "  sequencial_nota_entrada) values (nextval('zorva_pec.sq_acerto_nota_fiscal'), %6, 'F', %4)")
                .arg(m_id)
                .arg(ordem.codigoEmpresa())
                .arg(situacao)
                .arg(m_nota.sequencial())
                .arg(origem)
                .arg(acerto.id()));
    }
    // Undoes the links before the record: the settlement link goes first, then the entry note's
    // reference is cleared, and only then is the NF-e deleted, when neither row points at it any
    // more.
    ~NotaDoAcerto()
    {
        sql(QStringLiteral("delete from zorva_pec.acerto_nota_fiscal where sequencial_nota_entrada = %1;"
                           "update zorva_mat.nota_entrada set id_nota_fiscal = null where sequencial_nota_entrada = %1;"
                           "delete from zorva_nfe.nota_fiscal where id_nota_fiscal = %2")
                .arg(m_nota.sequencial())
                .arg(m_id));
    }
    qint64 id() const { return m_id; }

private:
    NotaEntrada m_nota;
    qint64 m_id = 0;
};

// `n` outgoing notes of one load list of company `empresa`, numbers 1 to n, their values
// descending (so a sort by value reverses the list).
class Romaneio {
public:
    // Ids are derived from the list: note g gets `sequencial * 1000 + g`, so note 80 of list
    // 990001 is 990001080, both as outgoing note and as NF-e. Keep `n` at 999 or below, since the
    // destructor clears only that range. Two lists alive with the default sequencial would claim
    // the same ids. Values are 10000 - g: note 1 is worth 9999 and note 80 is worth 9920.
    Romaneio(int empresa, int n, qint64 sequencial = 990001) : m_seq(sequencial)
    {
        sql(QStringLiteral(
                "insert into zorva_ven.romaneio (sequencial_romaneio, codigo_empresa, distribuir) values (%1, %2, 0);"
                "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, situacao, tipo_documento,"
                "  numero_documento, serie, forma_emissao, origem)"
                "  select %1 * 1000 + g, %2, 'D', 1, g, '1', 1, 'R' from generate_series(1, %3) g;"
                "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie,"
                "  data_emissao, data_saida, valor_total, peso_bruto, id_nota_fiscal, sequencial_romaneio)"
                "  select %1 * 1000 + g, %2, g, '1', 'NFe', localtimestamp(0), localtimestamp(0), 10000 - g, 100,"
                "         %1 * 1000 + g, %1 from generate_series(1, %3) g")
                .arg(m_seq)
                .arg(empresa)
                .arg(n));
    }
    // Removes the outgoing notes first, as they refer to both the NF-e records and the load list,
    // then the records by their id range, and the list last.
    ~Romaneio()
    {
        sql(QStringLiteral(
                "delete from zorva_mat.nota_saida where sequencial_romaneio = %1;"
                "delete from zorva_nfe.nota_fiscal where id_nota_fiscal between %1 * 1000 and %1 * 1000 + 999;"
                "delete from zorva_ven.romaneio where sequencial_romaneio = %1")
                .arg(m_seq));
    }
    qint64 sequencial() const { return m_seq; }

private:
    qint64 m_seq;
};

// Each test gets its own scripted UI and fake manager, while the library is attached once for the
// whole suite. Forms are created by the tests through `console()`, some of them several times, so
// state kept in a form does not pass from one case to the next.
class Console : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }

    void SetUp() override
    {
        // The clock is pinned to 19/12/2026 because the certificate texts depend on the days left;
        // the expected "10 Dia(s)" and "Vence Hoje" hold only for this date.
        ui.clock = platform::makeDateTime(QDate(2026, 12, 19), QTime(10, 0));
        // `vencimento` is read when the request arrives, not when the responder is set, so a test
        // can change the expiry after SetUp. Any other request is answered with a plain "ok".
        manager.responder = [this](const RecordedRequest &r) {
            if (r.path.contains("GETVENCIMENTOCERTIFICADO"))
                return ScriptedReply{200, vencimento, 0, {}, 0};
            return ScriptedReply{200, "ok", 0, {}, 0};
        };
    }

    std::unique_ptr<TF_eDoc> console()
    {
        auto f = platform::ui::make<TF_eDoc>();
        return f;
    }

    // Returns positions in the order the grid shows, not record numbers. With 80 notes sorted by
    // ascending value, position 0 is note 80 and position 79 is note 1. That lets a test state
    // "the first 50" as 0 to 49 whatever the sort.
    QList<int> marcados(GradeDocumentos *g)
    {
        QList<int> out;
        const QList<int> ordem = g->registrosNaOrdem();
        for (int i = 0; i < ordem.size(); ++i)
            if (g->marcado(ordem[i]) == 1)
                out << i;
        return out;
    }

    platform::ui::ScriptedUi ui;
    FakeHttpServer manager;
    // Far enough after the pinned clock that the console shows the date with no warning text.
    QByteArray vencimento = "31/12/2027";
};

// Company, rancher, sales settings with NF-e and the manager's settings.
struct Cenario {
    // `utilizaNfe` 0 makes a company that does not issue NF-e; its manager settings are still
    // written, so a test can show that they go unused.
    explicit Cenario(quint16 porta, int utilizaNfe = 1)
        : vendas(empresa, ParametrosVendasDados{utilizaNfe}), edoc(empresa.codigo(), porta)
    {
    }
    // Must stay the first member: members are built in declaration order, and both `vendas` and
    // `edoc` take the company in their initialisers. Destruction runs in reverse, so the settings
    // rows are removed before the company.
    Empresa empresa;
    Pecuarista pecuarista;
    ParametrosVendas vendas;
    ParametrosEDoc edoc;
};

} // namespace

TEST_F(Console, AnUnknownNoteWarnsAndShowsNoWindow)
{
    auto f = console();
    // The id belongs to no note the test creates. The result keeps its empty values, id 0 and no
    // situation, which is how a caller can tell that nothing was managed.
    const TNFe r = f->gerenciarNFe(987654321);
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"));
    EXPECT_TRUE(ui.modalWindows.isEmpty());
    EXPECT_EQ(r.id_nota, 0);
    EXPECT_TRUE(r.situacao.isEmpty());
}

TEST_F(Console, OneNoteShowsItsCancellationOnlyWhenCancelledAndReturnsItsSituation)
{
    Cenario c(manager.port());
    OrdemCompra ordem(c.empresa, c.pecuarista);
    Acerto acerto(ordem, AcertoDados{.encerrado = true});
    for (const char *situacao : {"C", "A"}) {
        // Lives for one round only; its destructor unlinks the note, so the settlement carries a
        // single NF-e when the next situation is tried.
        NotaDoAcerto nota(acerto, ordem, QString::fromLatin1(situacao));
        auto f = console();
        bool grupo = false;
        // The callback runs while the window is open. Visibility has to be sampled here, because
        // after the window closes `isVisible()` is false for the group in either case.
        ui.onModal([&](QDialog &) {
            grupo = f->GroupCancelamento->isVisible();
            return 0;
        });
        const TNFe r = f->gerenciarNFe(nota.id());
        EXPECT_EQ(grupo, QByteArray(situacao) == "C") << situacao;
        EXPECT_EQ(r.id_nota, nota.id());
        EXPECT_EQ(r.situacao, QString::fromLatin1(situacao));
        EXPECT_EQ(r.descricao_situacao, QByteArray(situacao) == "C" ? u"Cancelada" : u"Autorizada");
        EXPECT_FALSE(f->V_ExistGuiaRecolhimento);
    }
}

// A note is listed when its settlement is closed or when the note itself is finished. So the
// authorised note of the open settlement appears and its typing note does not. Among the listed
// ones, situations D and P come marked, while A and C come unmarked.
TEST_F(Console, PurchaseOrderListsClosedSettlementsAndFinishedNotesPreselectingTypingAndProcessing)
{
    Cenario c(manager.port());
    OrdemCompra ordem(c.empresa, c.pecuarista);
    Acerto aberto(ordem);
    Acerto encerrado(ordem, AcertoDados{.encerrado = true});
    NotaDoAcerto abertoDigitacao(aberto, ordem, "D"); // open settlement, note not finished: left out
    NotaDoAcerto abertoAutorizada(aberto, ordem, "A");
    NotaDoAcerto encerradoProcessamento(encerrado, ordem, "P");
    NotaDoAcerto encerradoCancelada(encerrado, ordem, "C");
    NotaDoAcerto encerradoDigitacao(encerrado, ordem, "D");
    auto f = console();
    // Keyed by note id, so the comparison does not depend on the order in which the query returns
    // its rows.
    QMap<qint64, int> listadas;
    ui.onModal([&](QDialog &) {
        for (int r = 0; r < f->Q_OrdemCompra->recordCount(); ++r)
            listadas.insert(f->Q_OrdemCompra->valueAt(r, f->Q_OrdemCompra->fieldByName("ID_NOTA_FISCAL")).toLongLong(),
                            f->DBTVOrdemCompra->marcado(r));
        return 0;
    });
    f->gerenciarOrdemCompra(ordem.id());
    const QMap<qint64, int> esperadas = {{abertoAutorizada.id(), 0},
                                         {encerradoProcessamento.id(), 1},
                                         {encerradoCancelada.id(), 0},
                                         {encerradoDigitacao.id(), 1}};
    EXPECT_EQ(listadas, esperadas);
    // The id column is hidden from the clerk but still present in the dataset, which is where the
    // callback above reads it.
    EXPECT_FALSE(f->DBTVOrdemCompra->colunaVisivel("ID_NOTA_FISCAL"));
    EXPECT_EQ(f->ServerURL, QStringLiteral("http://127.0.0.1:%1").arg(manager.port()));
    EXPECT_FALSE(f->V_ExistGuiaRecolhimento); // both flags are reset at the end
}

TEST_F(Console, AnOrderWithOnlyOpenSettlementsAndUnfinishedNotesWarns)
{
    Cenario c(manager.port());
    OrdemCompra ordem(c.empresa, c.pecuarista);
    Acerto aberto(ordem);
    // Processing counts as unfinished here, just like typing: with the settlement still open both
    // notes are left out, the list is empty, and the same warning appears as for an unknown note.
    NotaDoAcerto p(aberto, ordem, "P");
    NotaDoAcerto d(aberto, ordem, "D");
    auto f = console();
    f->gerenciarOrdemCompra(ordem.id());
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"));
    EXPECT_TRUE(ui.modalWindows.isEmpty());
}

TEST_F(Console, LoadListsSelectionFollowsTheGridsOrder)
{
    Cenario c(manager.port());
    Romaneio romaneio(c.empresa.codigo(), 80);
    // `gerenciarRomaneio` takes no argument: the load list to open is handed over as a row under
    // key 14 of the clausula_in table, and must be written before the call.
    GravaClausulaIn(14, romaneio.sequencial());
    auto f = console();
    QList<int> sim, nao, invertidaDuasVezes;
    QStringList chave1;
    int primeiroNumero = 0;
    ui.onModal([&](QDialog &) {
        GradeDocumentos *g = f->DBTVRomaneio;
        // The clerk sorts by value: the grid now shows the notes from number 80 down.
        g->sortByColumn(g->modelo()->origem()->columnOf("VALOR_TOTAL"), Qt::AscendingOrder);
        primeiroNumero =
            f->Q_Romaneio->valueAt(g->registrosNaOrdem().first(), f->Q_Romaneio->fieldByName("NUMERO_DOCUMENTO"))
                .toInt();
        // The answer must be scripted before the click that asks the question. Yes limits the
        // selection to the first 50 rows as shown, positions 0 to 49, which are notes 80 down to
        // 31.
        ui.answer(platform::ui::mrYes);
        f->b_SelecionarTodos->click();
        sim = marcados(g);
        // Answering No to the same question marks all 80 notes.
        ui.answer(platform::ui::mrNo);
        f->b_SelecionarTodos->click();
        nao = marcados(g);
        // Clears the 80 marks left by the previous step; otherwise the three marks below would add
        // nothing and the inversion would start from a full selection.
        f->b_DesmarcarTodos->click();
        // Positions 0, 5 and 79 are notes 80, 75 and 1, the numbers expected from the selection
        // query further down.
        for (int i : {0, 5, 79})
            g->marca(g->registrosNaOrdem()[i], 1);
        // The first inversion marks the other 77 notes and the second must bring back exactly the
        // three. An inversion that mixed up positions and records under the sort would not return
        // to them.
        f->b_InverterSelecao->click();
        f->b_InverterSelecao->click();
        invertidaDuasVezes = marcados(g);
        // Fills `Q_NFeSelecionada` from the marked rows, so it has to run after the marking and
        // before the rows are read.
        f->selecionarNFe();
        for (int r = 0; r < f->Q_NFeSelecionada->recordCount(); ++r)
            chave1 << f->Q_NFeSelecionada->valueAt(r, f->Q_NFeSelecionada->fieldByName("NUMERO_DOCUMENTO")).toString();
        return 0;
    });
    f->gerenciarRomaneio();
    EXPECT_EQ(primeiroNumero, 80);
    QList<int> primeiros50, todos80;
    for (int i = 0; i < 80; ++i)
        (i < 50 ? primeiros50 : todos80) << i;
    todos80 = primeiros50 + todos80;
    EXPECT_EQ(sim, primeiros50);
    EXPECT_EQ(nao, todos80);
    EXPECT_EQ(invertidaDuasVezes, (QList<int>{0, 5, 79}));
    // Sorted as text, so the check does not depend on the order of the selection query.
    chave1.sort();
    EXPECT_EQ(chave1, (QStringList{"1", "75", "80"}));
    // The working keys must not outlive the window: key 10 is empty here, and key 14, which
    // carried the load list, is checked at the end. Rows left behind would be picked up by the
    // next use of the same key.
    EXPECT_EQ(TestDatabase::instance().scalar("select count(*) from zorva.clausula_in where chave = 10", true), "0");
    // The message asked once, with its title.
    int perguntas = 0;
    for (const auto &m : ui.messages)
        if (m.text == QStringLiteral("Deseja selecionar apenas as 50 primeiras NFe´s ?")) {
            ++perguntas;
            EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
        }
    // Two in total, because "select all" was clicked twice: once answered Yes and once No. Each
    // click asks a single time.
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(TestDatabase::instance().scalar("select count(*) from zorva.clausula_in where chave = 14", true), "0");
}

// Unlike a single note or a purchase order, an empty load list opens nothing and says nothing. The
// key still has to be emptied, or the number left there would join the next caller's list.
TEST_F(Console, LoadListsWithoutRowsShowNothingAndEmptyTheirKey)
{
    auto f = console();
    GravaClausulaIn(14, 123456789);
    f->gerenciarRomaneio();
    EXPECT_TRUE(ui.modalWindows.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(TestDatabase::instance().scalar("select count(*) from zorva.clausula_in where chave = 14", true), "0");
}

TEST_F(Console, ACompanyWithoutNFeWorksThroughThePrintPanel)
{
    Cenario c(manager.port(), 0);
    Romaneio romaneio(c.empresa.codigo(), 2);
    GravaClausulaIn(14, romaneio.sequencial());
    auto f = console();
    // The starting values are the opposite of what is expected, so the test also fails if the
    // window never opens and the callback never runs.
    bool impressao = false, servico = true, formulario = true;
    ui.onModal([&](QDialog &) {
        impressao = f->Pnl_Impressao->isVisible();
        servico = f->Panel1->isVisible();
        formulario = f->BtnCancelaFormulario->isEnabled();
        return 0;
    });
    f->gerenciarRomaneio();
    EXPECT_TRUE(impressao);
    EXPECT_FALSE(servico);
    EXPECT_FALSE(formulario);
    EXPECT_TRUE(manager.requests.isEmpty()); // no manager for a company without NF-e
}

// The expiry is accepted as dd/MM/yyyy or as yyyy-MM-dd and is always displayed in the first form.
// Against the clock of 19/12/2026, 29/12 leaves 10 days, 2026-12-19 is today, 01/12 is past, and
// 31/12/2027 is 377 days off and gives no text. In a reply split by "|", the exception name and
// its message are appended to the text. Where no date can be read, the date label stays empty.
TEST_F(Console, CertificateExpiryTexts)
{
    Cenario c(manager.port());
    Romaneio romaneio(c.empresa.codigo(), 1);
    struct Caso {
        QByteArray resposta;
        int status;
        const char *texto;
        const char *data;
    };
    const Caso casos[] = {
        {"29/12/2026", 200, "Faltam 10 Dia(s) para vencer o Certificado Digital!", "29/12/2026"},
        {"2026-12-19", 200, "O Certificado Digital Vence Hoje!", "19/12/2026"},
        {"01/12/2026", 200, "O Certificado Digital expirou!", "01/12/2026"},
        {"31/12/2027", 200, "", "31/12/2027"},
        {"sem data", 200, "Data de Validade do Certificado não encontrada!", ""},
        {"x|EspdManException|Certificado ausente", 200,
         "Não foi possível localizar o certificado digital. Favor verifique o cadastro no Manager eDoc! "
         "EspdManException Certificado ausente",
         ""},
        {"erro interno", 500, "Não foi possível localizar o certificado digital.", ""},
    };
    for (const Caso &caso : casos) {
        // Written again in every round, since opening the load list empties the key.
        GravaClausulaIn(14, romaneio.sequencial());
        vencimento = caso.resposta;
        // Replaces the fixture's responder so that the status can vary too. It holds `caso` by
        // reference, so it must serve only requests of its own round; the next round sets a new
        // one.
        manager.responder = [&](const RecordedRequest &) { return ScriptedReply{caso.status, vencimento, 0, {}, 0}; };
        auto f = console();
        QString texto, data;
        ui.onModal([&](QDialog &) {
            texto = f->lblInfoCertificado->text();
            data = f->lblInfoDataCertificado->text();
            return 0;
        });
        f->gerenciarRomaneio();
        const QString esperado = QString::fromUtf8(caso.texto);
        // Only the start is compared, since more detail may follow. The empty case needs its own
        // test: every string starts with an empty one, so `startsWith` alone would let any warning
        // through.
        EXPECT_TRUE(esperado.isEmpty() ? texto.isEmpty() : texto.startsWith(esperado))
            << caso.resposta.toStdString() << ": " << texto.toStdString();
        EXPECT_EQ(data, QString::fromUtf8(caso.data));
        EXPECT_FALSE(texto.contains(u"Segredo#9"));
    }
    // The query string travels as part of the recorded path. Company and login go in the cookie
    // header instead, which is why the two are checked apart.
    const RecordedRequest &pedido = manager.requests.last();
    EXPECT_TRUE(pedido.path.startsWith("/ManagerAPIWeb/nfe/modo?GETVENCIMENTOCERTIFICADO&Grupo=Grupo"))
        << pedido.path.toStdString();
    EXPECT_EQ(pedido.headers.value("cookie"),
              "ManagerAPIWeb=cnpj=11222333000181&grupo=Grupo&usuario=usuario&senha=Segredo#9;");
}

TEST_F(Console, LogLinesAndTheirBoxUnderCountry5860)
{
    {
        // The inner block destroys this form before the country setting is made, so the second
        // half starts with a fresh form and an empty log.
        auto f = console();
        f->exibirLog("Enviando", Qt::black);
        // An empty text is not dropped: it leaves a blank line between the two entries.
        f->exibirLog("", Qt::black);
        f->exibirLog("Autorizada", Qt::darkGreen);
        EXPECT_EQ(f->RichProgresso->toPlainText(), QStringLiteral("Enviando\n\nAutorizada"));
        EXPECT_TRUE(f->RichProgresso->toHtml().contains(u"font-weight:700"));
        EXPECT_TRUE(ui.messages.isEmpty());
    }
    // The setting is in force while this object lives. With it, the red line also raises a message
    // box that carries its text after the fixed introduction; the empty black line that follows
    // adds no second box.
    Configuracao pais("codigo_pais_empresa", "5860");
    auto f = console();
    f->exibirLog("Falhou", Qt::red);
    f->exibirLog("", Qt::black);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage(),
              QStringLiteral(
                  "Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\nFalhou"));
}

// Each button has its own wording, so the last message shows which handler refused. No window or
// note is needed, because the control flag is tested before the selection: with the flag off, the
// same click gets as far as "Selecione uma nota".
TEST_F(Console, AConsoleWithoutControlRefusesSendResolveAndCancel)
{
    auto f = console();
    f->FSemControle = true;
    f->btnEnvia->click();
    EXPECT_EQ(
        ui.lastMessage(),
        QStringLiteral("Atenção! \"Não poder ser efetuado o Envio do Documento Fiscal\"! Processo sem Controle."));
    f->btnResolve->click();
    EXPECT_EQ(ui.lastMessage(),
              QStringLiteral("Atenção! \"Não poder ser efetuado o Evento de Resolver\"! Processo sem Controle."));
    f->btnCancela->click();
    EXPECT_EQ(ui.lastMessage(),
              QStringLiteral("Atenção! \"Não poder ser efetuado o Cancelamento do Documento Fiscal\"! "
                             "Processo sem Controle."));
    // with control the send goes on to its checks: no note marked
    f->FSemControle = false;
    f->btnEnvia->click();
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Atenção! Selecione uma nota para prosseguir! "));
}

TEST_F(Console, MissingSettingsShowTheBoxAndKeepTheDerivedValues)
{
    Cenario c(manager.port());
    OrdemCompra ordem(c.empresa, c.pecuarista);
    Acerto encerrado(ordem, AcertoDados{.encerrado = true});
    NotaDoAcerto nota(encerrado, ordem, "D");
    auto f = console();
    // Gives the form valid derived values first; without them there would be nothing to show that
    // the failed attempt below leaves them alone.
    f->gerenciarOrdemCompra(ordem.id()); // a first configuration that works
    const QString antes = f->ServerURL;
    ASSERT_FALSE(antes.isEmpty());
    sql(QStringLiteral("update zorva_nfe.parametros set edoc_grupo = null where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    // Drops the messages gathered so far, so that the count of one below belongs to the failed
    // configuration alone.
    ui.clear();
    // Reopened so that the configuration runs over a freshly read list of the order's notes.
    f->Q_OrdemCompra->close();
    f->Q_OrdemCompra->open();
    f->configurarParametrosEDoc();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Gerenciador e-Doc"));
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o "
                                                  "erro retornado.\nAtenção! Grupo não configurado!"));
    // A failed configuration must not leave the form half updated: the address is still the first
    // one, and the cookie still names the group although the column is now null.
    EXPECT_EQ(f->ServerURL, antes);
    EXPECT_TRUE(f->cliente().conexao().cookie.contains("grupo=Grupo&"));
}

// A caller's road: the order's notes listed, marked and logged in the console against the fake
// manager, and the window as the clerk sees it (a PNG where ZORVA_CAPTURA_EDOC names, else in the
// temporary folder).
TEST_F(Console, ACallerOpensTheConsoleOnAnOrder)
{
    Cenario c(manager.port());
    OrdemCompra ordem(c.empresa, c.pecuarista);
    Acerto encerrado(ordem, AcertoDados{.encerrado = true});
    NotaDoAcerto d(encerrado, ordem, "D");
    NotaDoAcerto a(encerrado, ordem, "A");
    auto f = console();
    QString aba;
    int linhas = 0;
    // Everything about the open window is read or drawn in here. The resize comes before the grab,
    // so the picture is 1180 by 640 whatever size the form opened with.
    ui.onModal([&](QDialog &janela) {
        aba = f->PageControl1->tabText(f->PageControl1->currentIndex());
        linhas = f->DBTVOrdemCompra->modelo()->rowCount();
        f->exibirLog("Selecione as notas e escolha a operação.", Qt::black);
        janela.resize(1180, 640);
        janela.grab().save(qEnvironmentVariable("ZORVA_CAPTURA_EDOC", QDir::temp().filePath("gerenciador_edoc.png")));
        return 0;
    });
    f->gerenciarOrdemCompra(ordem.id());
    EXPECT_EQ(aba, QStringLiteral("Ordem de Compra"));
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(ui.modalWindows, QStringList{"F_eDoc"});
    EXPECT_TRUE(f->lblInfoDataCertificado->text() == u"31/12/2027");
}

TEST_F(Console, BillingDateCheckOfTheLoadListNotes)
{
    Cenario c(manager.port());
    Romaneio romaneio(c.empresa.codigo(), 1); // its note leaves today
    // Uses the real date, not the pinned clock, because the load list's note gets its leaving date
    // from the database's `localtimestamp`. The machine and the database must therefore agree on
    // the day.
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    const QString ontem = QDate::currentDate().addDays(-1).toString("dd/MM/yyyy");
    const QString amanha = QDate::currentDate().addDays(1).toString("dd/MM/yyyy");
    struct Caso {
        QString data;
        const char *situacao; // of the billing day; "" none
        QString mensagem;     // "" passes
    };
    // Two things are checked: the state of the chosen billing day and its match with the note's
    // leaving date, which is today. Only an open day ("A") equal to today passes. No row and "P"
    // both count as not opened, while "F" has its own text for a closed day. Tomorrow and
    // yesterday are open as well, so they fail on the date alone, each with a different message.
    const QList<Caso> casos = {
        {hoje, "A", ""},
        {hoje, "", "Operação não permitida! A Data de Faturamento escolhida não foi aberta! "},
        {hoje, "P", "Operação não permitida! A Data de Faturamento escolhida não foi aberta! "},
        {hoje, "F", "Operação não permitida! A Data de Faturamento escolhida está Fechada! "},
        {amanha, "A",
         QStringLiteral(
             "Operação não permitida! A nota selecionada não pertence a mesma data de faturamento escolhida na "
             "tela principal! (Data Saída Nota: %1 Data de Faturamento: %2)")
             .arg(hoje, amanha)},
        {ontem, "A", QStringLiteral("A Data Movimento %1 maior que a Data do Faturamento %2").arg(hoje, ontem)},
    };
    for (const Caso &caso : casos) {
        // Clears the previous case's day first; the case with no situation relies on the company
        // having no row at all.
        sql(QStringLiteral("delete from zorva_fis.controle_data_faturamento where codigo_empresa = %1")
                .arg(c.empresa.codigo()));
        if (*caso.situacao)
            sql(QStringLiteral(
                    "insert into zorva_fis.controle_data_faturamento values (%1, to_date('%2', 'DD/MM/YYYY'), '%3')")
                    .arg(c.empresa.codigo())
                    .arg(caso.data, QString::fromLatin1(caso.situacao)));
        GravaClausulaIn(14, romaneio.sequencial());
        auto f = console();
        // The three values a caller hands over must be set before the window opens: the switch
        // that turns the check on, the company, and the billing date as dd/MM/yyyy text.
        f->vParametroDataFaturamento = 1;
        f->vCodigoEmpresa = c.empresa.codigo();
        f->vDataFaturamento = caso.data;
        bool passou = false;
        ui.onModal([&](QDialog &) {
            // Cleared inside the window so that messages from opening it do not count. In the
            // passing case the last message must then be empty.
            ui.clear();
            passou = f->validarDataFaturamento();
            return 0;
        });
        f->gerenciarRomaneio();
        EXPECT_EQ(passou, caso.mensagem.isEmpty()) << caso.data.toStdString() << caso.situacao;
        EXPECT_EQ(ui.lastMessage(), caso.mensagem);
    }
    sql(QStringLiteral("delete from zorva_fis.controle_data_faturamento where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
}

TEST_F(Console, CollectionGuideAndClosedSlaughterRegisterOfAnOrder)
{
    Cenario c(manager.port());
    OrdemCompra ordem(c.empresa, c.pecuarista);
    Acerto acerto(ordem, AcertoDados{.encerrado = true});
    NotaEntrada nota(acerto);
    auto f = console();
    // Nothing is registered yet, so both questions answer no. The guide needs two conditions, a
    // guide row for the order and the company's parameter, and the steps below add them one at a
    // time.
    EXPECT_FALSE(f->existeGuiaRecolhimento(ordem.id(), c.empresa.codigo()));
    EXPECT_FALSE(f->validaSigSifApuracaoFechada(ordem.id()));
    sql(QStringLiteral("insert into zorva_pec.ordem_compra_guia_rec_icms (id_ordem_compra_guia_rec_icms,"
                       "  id_ordem_compra_gado, sequencial_nota_entrada) values (990001, %1, %2)")
            .arg(ordem.id())
            .arg(nota.sequencial()));
    EXPECT_FALSE(f->existeGuiaRecolhimento(ordem.id(), c.empresa.codigo())); // the company asks for none
    sql(QStringLiteral("update zorva_pec.parametro_ordem_compra_gado set informar_guia_recolhimento = 1"
                       " where codigo_empresa = %1")
            .arg(c.empresa.codigo()));
    EXPECT_TRUE(f->existeGuiaRecolhimento(ordem.id(), c.empresa.codigo()));
    // A register of the lot's slaughter day, closed: reopened ("A") it no longer counts.
    sql(QStringLiteral("insert into zorva_pcp.sigsif_apuracao_abate (id_sigsif_apuracao_abate, codigo_empresa,"
                       "  data_abate, fechamento_data, situacao)"
                       "  select 990001, %1, date_trunc('day', l.data), localtimestamp(0), 'F'"
                       "    from zorva_pec.lote_abate l where l.id_lote_abate = %2;"
                       "insert into zorva_pcp.sigsif_apuracao_abate_lote values (990001, %2)")
            .arg(c.empresa.codigo())
            .arg(ordem.lotes().first()));
    EXPECT_TRUE(f->validaSigSifApuracaoFechada(ordem.id()));
    sql("update zorva_pcp.sigsif_apuracao_abate set situacao = 'A' where id_sigsif_apuracao_abate = 990001");
    EXPECT_FALSE(f->validaSigSifApuracaoFechada(ordem.id()));
    sql("delete from zorva_pcp.sigsif_apuracao_abate where id_sigsif_apuracao_abate = 990001;"
        "delete from zorva_pec.ordem_compra_guia_rec_icms where id_ordem_compra_guia_rec_icms = 990001");
}

// The note is authorised and has a destined-note record of type CTE marked as imported. For it the
// console keeps a single tab and three buttons, and the print label reads DACTE.
TEST_F(Console, AnImportedDestinedNoteOffersOnlyItsPrintingAndXml)
{
    Cenario c(manager.port());
    OrdemCompra ordem(c.empresa, c.pecuarista);
    Acerto acerto(ordem, AcertoDados{.encerrado = true});
    NotaDoAcerto nota(acerto, ordem, "A", "A");
    sql(QStringLiteral("insert into zorva_nfe.nota_destinada (id_nota_destinada, id_nota_fiscal, codigo_empresa, tipo,"
                       "  importada, numero, nome_emitente) values (990001, %1, %2, 'CTE', 1, 77, 'Transportes X')")
            .arg(nota.id())
            .arg(c.empresa.codigo()));
    auto f = console();
    // Names the calling screen, and has to be set before the note is opened.
    f->vIdentificador = QStringLiteral("Ex_F_Nota_Entrada_Novo");
    QStringList abas, botoes;
    QString rotulo;
    ui.onModal([&](QDialog &) {
        for (int i = 0; i < f->PageControl1->count(); ++i)
            if (f->PageControl1->isTabVisible(i))
                abas << f->PageControl1->tabText(i);
        // The search goes through nested children too, and hidden buttons are skipped. The order
        // found is that of the widget tree, hence the sort before comparing.
        for (QPushButton *b : f->Panel1->findChildren<QPushButton *>())
            if (b->isVisible())
                botoes << b->text();
        rotulo = f->LblDanfeDacte->text();
        return 0;
    });
    const TNFe r = f->gerenciarNFe(nota.id());
    // Removed here by hand, before `nota` goes out of scope and deletes the NF-e record this row
    // refers to.
    sql("delete from zorva_nfe.nota_destinada where id_nota_destinada = 990001");
    EXPECT_EQ(abas, QStringList{" CTe "});
    botoes.sort();
    EXPECT_EQ(botoes, (QStringList{"Exporta XML", "Imprime", "Preview"}));
    EXPECT_EQ(rotulo, u"DACTE");
    EXPECT_EQ(r.id_nota, nota.id());
    EXPECT_FALSE(f->GroupBoxStatus->isVisible());
}
