// NF-e emission through the e-document manager: the TX2 writer, the text of a note from its tag
// queries (both layouts), the checks of the working set, the batch send and its result applied,
// the resolve, the state writes, two consoles at once, and the console's send and resolve
// buttons, against a fake manager on 127.0.0.1.
#include "Builders.h"
#include "EmissaoNFe.h"
#include "FakeManager.h"
#include "NFeTX2.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"
#include "Tx2.h"
#include "U_ZORVA.h"
#include "U_eDoc.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/ScriptedUi.h"

#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace edoc_test;
using namespace emissao_nfe;

namespace {

void sql(const QString &text)
{
    TestDatabase::instance().exec(text);
}

QString scalar(const QString &text)
{
    return TestDatabase::instance().scalar(text);
}

// One entry note of a closed settlement with its NF-e record in typing, emitted on 19/12/2026, of
// a company whose manager is the fake; `itens` species lines. Removed at the end.
class NotaParaEmitir {
public:
    NotaParaEmitir(quint16 porta, const QString &versao = QStringLiteral("4.00"), int itens = 2)
        : vendas(empresa, ParametrosVendasDados{1}), ordem(empresa, pecuarista),
          acerto(ordem, AcertoDados{.encerrado = true}), nota(acerto)
    {
        id = scalar(QStringLiteral("select nextval('zorva_nfe.sq_nota_fiscal')")).toLongLong();
        numero = scalar(QStringLiteral("select nota_entrada from zorva_mat.nota_entrada "
                                       "where sequencial_nota_entrada = %1")
                            .arg(nota.sequencial()));
        sql(QStringLiteral(
                "insert into zorva_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario,"
                "  edoc_senha, edoc_delimitador, versao_xml, identificacao_ambiente_nfe)"
                "  values (%1, '127.0.0.1', '%2', 'Grupo', 'usuario', 'Segredo#9', '|', '%3', 2);"
                "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, situacao, tipo_documento,"
                "  numero_documento, serie, emitente, forma_emissao, sequencial_nota, origem, data_emissao)"
                "  values (%4, %1, 'D', 0, %5, '1', 0, 1, %6, 'FE', timestamp '2026-12-19 09:30:00');"
                "insert into zorva_pec.acerto_nota_fiscal (id_acerto_nota_fiscal, id_acerto, tipo_nota,"
                "  sequencial_nota_entrada) values (nextval('zorva_pec.sq_acerto_nota_fiscal'), %8, 'F', %6);"
                "update zorva_mat.nota_entrada set id_nota_fiscal = %4, data_emissao = timestamp '2026-12-19 09:30:00',"
                "  data_entrada = timestamp '2026-12-19 09:30:00', valor_total = 9000, total_produtos = 9000,"
                "  forma_pgto_sefaz = '15', descontos = 0 where sequencial_nota_entrada = %6;"
                "insert into zorva_pec.item_especie_nota (id_item_especie_nota, sequencial_nota_entrada,"
                "  id_especie_gado, quantidade, quantidade_cabecas, valor_unitario, valor_total, codigo_unidade_medida)"
                "  select nextval('zorva_pec.sq_item_especie_nota'), %6, 1, 10 * g, 10 * g, 300, 3000 * g, 'CB'"
                "  from generate_series(1, %7) g")
                .arg(empresa.codigo())
                .arg(porta)
                .arg(versao)
                .arg(id)
                .arg(numero)
                .arg(nota.sequencial())
                .arg(itens)
                .arg(acerto.id()));
    }
    ~NotaParaEmitir()
    {
        sql(QStringLiteral("delete from zorva_pec.item_especie_nota where sequencial_nota_entrada = %1;"
                           "delete from zorva_pec.acerto_nota_fiscal where sequencial_nota_entrada = %1;"
                           "update zorva_mat.nota_entrada set id_nota_fiscal = null where sequencial_nota_entrada = %1;"
                           "delete from zorva_nfe.nota_fiscal where id_nota_fiscal = %2;"
                           "delete from zorva.envio_externo where codigo_empresa = %3;"
                           "delete from zorva_nfe.parametros where codigo_empresa = %3")
                .arg(nota.sequencial())
                .arg(id)
                .arg(empresa.codigo()));
    }
    QString chave() const
    {
        return scalar(QStringLiteral("select chave_acesso from zorva_nfe.vw_nfe2 where id_nota_fiscal = %1").arg(id));
    }
    QString coluna(const char *c) const
    {
        return scalar(QStringLiteral("select %1 from zorva_nfe.nota_fiscal where id_nota_fiscal = %2")
                          .arg(QString::fromLatin1(c))
                          .arg(id));
    }
    Nota comoNota() const
    {
        Nota n;
        n.id = id;
        n.situacao = coluna("situacao");
        n.chave = coluna("chave_acesso");
        n.numero = numero;
        n.empresa = empresa.codigo();
        return n;
    }

    Empresa empresa;
    Pecuarista pecuarista;
    ParametrosVendas vendas;
    OrdemCompra ordem;
    Acerto acerto;
    NotaEntrada nota;
    qint64 id = 0;
    QString numero;
};

struct Log : Registro {
    QStringList linhas;
    QList<Cor> cores;
    void log(const QString &texto, Cor cor) override
    {
        linhas << texto;
        cores << cor;
    }
    bool contem(const QString &t) const
    {
        for (const QString &l : linhas)
            if (l.contains(t))
                return true;
        return false;
    }
};

class Emission : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
    void SetUp() override { ui.clock = platform::makeDateTime(QDate(2026, 12, 19), QTime(10, 0)); }

    // The client of the note's company, configured as the console configures it.
    ClienteManager &cliente(const NotaParaEmitir &n)
    {
        const auto c = protocolo_edoc::Configura(protocolo_edoc::LeParametros(BaseDados(), n.empresa.codigo()));
        m_cliente.configura(std::get<protocolo_edoc::Conexao>(c));
        return m_cliente;
    }
    Emissor emissor(const NotaParaEmitir &n, bool ordemCompra = false)
    {
        return {BaseDados(), cliente(n), log, Modo{}, tx2_nfe::Parametros{}, protocolo_edoc::Visao{}, ordemCompra};
    }
    QStringList tx2(qint64 id, const tx2_nfe::Parametros &p = {})
    {
        platform::db::Transaction t(BaseDados());
        const TNFe n = tx2_nfe::GeraTX2NFe(BaseDados(), id, p);
        t.commit();
        return n.NFe;
    }

    platform::ui::ScriptedUi ui;
    FakeManager manager;
    ClienteManager m_cliente{&BaseDados()};
    Log log;
};

} // namespace

TEST_F(Emission, TheWriterGivesOneLinePerFilledColumnButTheKey)
{
    const struct {
        const char *sql;
        QStringList linhas;
    } casos[] = {
        {"select 'x' as campo_A01, 7 as chave", {"CAMPO_A01=x"}},
        {"select null::text as campo_A01, 7 as chave", {}},
        {"select 'x' as campo_A01", {}},
        {"select E' um \\r\\n  dois \\r\\nSALVAR ' as xTexto_Z06, 'b' as b_B01, 7 as chave",
         {"XTEXTO_Z06=um dois SALVAR", "B_B01=b"}},
        {"select 'a' as a_A01, null as b_B01, 'c' as c_C01, 'nunca' as id_nota", {"A_A01=a", "C_C01=c"}},
    };
    for (const auto &c : casos) {
        platform::db::Query q(nullptr, BaseDados());
        q.setSql(QString::fromUtf8(c.sql));
        q.open();
        QStringList l;
        tx2::writeTx2Fields(l, q);
        EXPECT_EQ(l, c.linhas) << c.sql;
    }
}

// The whole text of a note on each layout: the header, the producer note the settlement refers
// to, the invoice with its instalments, the items and the payment; the key's fields follow the
// published rule (check digit modulo 11 of the 43 digits).
TEST_F(Emission, TheTextOfANoteOnEachLayout)
{
    for (const QString &versao : {QStringLiteral("4.00"), QStringLiteral("3.10")}) {
        SCOPED_TRACE(versao.toStdString());
        NotaParaEmitir n(manager.http.port(), versao, 2);
        VencimentoNota v1(n.nota.sequencial(), {1, QDate(2027, 1, 18), QStringLiteral("4000.00")});
        VencimentoNota v0(n.nota.sequencial(), {2, QDate(2027, 2, 17), QStringLiteral("0.00")});
        VencimentoNota vn3(n.nota.sequencial(), {3, QDate(2027, 3, 19), QStringLiteral("5000.00")});
        sql(QStringLiteral("insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado,"
                           "  id_entidade, id_acerto, numero_nota_fiscal_produtor, serie, data_emissao, valor_total)"
                           "  values (nextval('zorva_pec.sq_nota_fiscal_produtor'), %1, %2, %3, 778, '1',"
                           "  timestamp '2026-12-10 00:00:00', 9000)")
                .arg(n.ordem.id())
                .arg(n.pecuarista.idEntidade())
                .arg(n.acerto.id()));
        const QStringList l = tx2(n.id);
        sql(QStringLiteral("delete from zorva_pec.nota_fiscal_produtor where id_acerto = %1").arg(n.acerto.id()));
        const QString chave = n.chave();
        ASSERT_EQ(chave.size(), 44);
        const QString texto = l.join(u'\n');
        // the stored key and text
        EXPECT_EQ(n.coluna("chave_acesso"), chave);
        EXPECT_EQ(n.coluna("arquivo_tx2"), l.join(QStringLiteral("\r\n")));
        const bool v3 = versao.startsWith(u'3');
        const QString esperado = QStringLiteral("INCLUIR\n"
                                                "VERSAO_A02=%1\n"
                                                "ID_A03=NFe%2\n"
                                                "CUF_B02=50\n"
                                                "CNF_B03=%3\n")
                                     .arg(versao, chave, chave.mid(35, 8));
        EXPECT_TRUE(texto.startsWith(esperado)) << texto.toStdString();
        EXPECT_EQ(chave.left(6), QStringLiteral("502612"));
        EXPECT_EQ(chave.mid(6, 14), QStringLiteral("11222333000181"));
        EXPECT_EQ(chave.mid(20, 2), QStringLiteral("55"));
        EXPECT_EQ(chave.mid(22, 3), QStringLiteral("001"));
        EXPECT_EQ(chave.mid(25, 9).toLongLong(), n.numero.toLongLong());
        EXPECT_EQ(chave.mid(34, 1), QStringLiteral("1"));
        for (const char *linha :
             {"MOD_B06=55", "SERIE_B07=1", "DHEMI_B09=2026-12-19T09:30:00-03:00", "TPNF_B11=0", "IDDEST_B11A=1",
              "TPIMP_B21=1", "TPEMIS_B22=1", "TPAMB_B24=2", "FINNFE_B25=1", "INDPRES_B25B=9", "PROCEMI_B26=0",
              "CNPJ_C02=11222333000181", "CPF_E03=12345678909", "VNF_W16=9000.00",
              "XNOME_E04=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"})
            EXPECT_TRUE(l.contains(QString::fromLatin1(linha))) << linha;
        EXPECT_EQ(l.contains(QStringLiteral("INDPAG_B05=0")) || l.contains(QStringLiteral("INDPAG_B05=1")), v3);
        EXPECT_EQ(texto.contains(u"VFCP_W04H="), !v3);
        // the producer note, in the layout's own fields only
        EXPECT_TRUE(texto.contains(v3 ? u"NNF_B20H=778\nSALVARPARTE=Nref" : u"NNF_BA18=778\nSALVARPARTE=Nref"))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(v3 ? u"_BA1" : u"_B20"));
        EXPECT_FALSE(texto.contains(v3 ? u"REFNFE_BA02" : u"REFNFE_B13"));
        // the invoice, then its two instalments of value (the 0 one left out), numbered in order
        const QString cobranca = QStringLiteral(
            "INCLUIRCOBRANCA\nNFAT_Y03=%1\nVORIG_Y04=9000.00\nVDESC_Y05=0.00\nVLIQ_Y06=9000.00\nSALVARCOBRANCA\n"
            "INCLUIRCOBRANCA\nNDUP_Y08=001\nDVENC_Y09=2027-01-18\nVDUP_Y10=4000.00\nSALVARCOBRANCA\n"
            "INCLUIRCOBRANCA\nNDUP_Y08=002\nDVENC_Y09=2027-03-19\nVDUP_Y10=5000.00\nSALVARCOBRANCA\n");
        EXPECT_TRUE(texto.contains(cobranca.arg(n.numero))) << texto.toStdString();
        // two items in order, the payment, the end
        EXPECT_EQ(l.count(QStringLiteral("INCLUIRITEM")), 2);
        EXPECT_TRUE(texto.contains(QStringLiteral("INCLUIRITEM\nNITEM_H02=1\nCPROD_I02=E1\nCEAN_I03=SEM GTIN\n")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"QCOM_I10=20.0000"));
        EXPECT_TRUE(texto.contains(QStringLiteral("INCLUIRPARTE=YA\nTPAG_YA02=15\nVPAG_YA03=9000.00\nSALVARPARTE=YA")));
        EXPECT_EQ(l.last(), QStringLiteral("SALVAR"));
        EXPECT_FALSE(texto.contains(u"Segredo#9"));
    }
}

TEST_F(Emission, WithoutAnInvoiceNoCollectionLinesAndNoEmailLinesWithoutAddresses)
{
    NotaParaEmitir n(manager.http.port());
    const QStringList l = tx2(n.id);
    EXPECT_FALSE(l.contains(QStringLiteral("INCLUIRCOBRANCA")));
    EXPECT_FALSE(l.join(u'\n').contains(u"EmailDestinatario="));
}

TEST_F(Emission, TheEmailLinesOfTheAddressee)
{
    NotaParaEmitir n(manager.http.port());
    auto email = [&](const char *endereco, const char *tipo) {
        sql(QStringLiteral("insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail)"
                           "  values (nextval('zorva_ven.sq_entidade_email'), %1, '%2', '%3')")
                .arg(n.pecuarista.idEntidade())
                .arg(QString::fromLatin1(endereco), QString::fromLatin1(tipo)));
    };
    // none of invoicing ("FA"): no e-mail lines
    email("compras@exemplo.com.br", "CO");
    EXPECT_FALSE(tx2(n.id).join(u'\n').contains(u"Email"));
    // the addressee's two, joined by a comma, then the subject, the text and the PDF
    email("fazenda@exemplo.com.br", "FA");
    email("contador@exemplo.com.br", "FA");
    const QStringList l = tx2(n.id);
    const qsizetype i = l.indexOf(QStringLiteral("EmailDestinatario=fazenda@exemplo.com.br,contador@exemplo.com.br"));
    ASSERT_GE(i, 0) << l.join(u'\n').toStdString();
    EXPECT_EQ(l.mid(i + 1),
              QStringList({QStringLiteral("Assunto=NOTA FISCAL ELETRÔNICA : ") + n.numero,
                           QStringLiteral("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica "),
                           QStringLiteral("AnexaPDF=1"), QStringLiteral("SALVAR")}));
    EXPECT_FALSE(l.join(u'\n').contains(u"EmailCCo="));
    sql(QStringLiteral("delete from zorva_ven.entidade_email where id_entidade = %1").arg(n.pecuarista.idEntidade()));
}

// The technical responsible's hash (Base64 of the SHA-1 of the CSRT and the key) only when the
// company sends it and technical note 2020.005 is in force on the note's day.
TEST_F(Emission, TheTechnicalResponsiblesHashOnlyUnderItsTwoConditions)
{
    NotaParaEmitir n(manager.http.port());
    sql(QStringLiteral("update zorva_nfe.parametros set csrt_resp_tecnico = 'G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO',"
                       " id_csrt_resp_tecnico = '01', cnpj_resp_tecnico = '99888777000166' where codigo_empresa = %1")
            .arg(n.empresa.codigo()));
    const QString chave = n.chave();
    const QString hash = scalar(QStringLiteral("select encode(public.digest('G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO%1',"
                                               " 'sha1'), 'base64')")
                                    .arg(chave));
    const struct {
        int envia;
        const char *vigencia;
        bool comHash;
    } casos[] = {{1, "2020-06-01", true}, {0, "2020-06-01", false}, {1, "2027-06-01", false}};
    for (const auto &c : casos) {
        sql(QStringLiteral("update zorva_nfe.parametros set envia_hash_resp_tecnico = %1 where codigo_empresa = %2;"
                           "update zorva_pdv.nota_tecnica set data_vigencia_producao = timestamp '%3' "
                           "where codigo = '2020.005'")
                .arg(c.envia)
                .arg(n.empresa.codigo())
                .arg(QString::fromLatin1(c.vigencia)));
        const QStringList l = tx2(n.id);
        EXPECT_EQ(l.contains(QStringLiteral("HASHCSRT_ZD09=") + hash), c.comHash) << c.envia << c.vigencia;
        EXPECT_EQ(l.contains(QStringLiteral("IDCSRT_ZD08=01")), c.comHash);
        EXPECT_FALSE(l.join(u'\n').contains(u"G8063VRTNDMO"));
    }
    EXPECT_EQ(hash.size(), 28);
    // the technical note's day as the database has it, for the cases that run after this one
    sql(QStringLiteral("update zorva_pdv.nota_tecnica set data_vigencia_producao = timestamp '2021-06-01 00:00:00'"
                       " where codigo = '2020.005'"));
}

// The access key from its parts through the database's own routine, as a note's key is built:
// published keys whole, their check digit modulo 11 included.
TEST_F(Emission, TheAccessKeyOfPublishedKeysFromTheirParts)
{
    const struct {
        const char *chave;
        const char *caso;
    } casos[] = {
        {"43171207364617000135550000000120141000120146", "remainder 5: digit 6"},
        {"13181017921427000125650010000000309887251170", "remainder 0: digit 0"},
        // the national manual's worked example (weighted sum 644), of the layout before the
        // emission type: its nine-digit code read as type 0 and eight digits
        {"52060433009911002506550120000007800267301615", "remainder 6: digit 5"},
        // the first key with the code 00012009, whose sum leaves 1: digit 0, never 10
        {"43171207364617000135550000000120141000120090", "remainder 1: digit 0"},
    };
    for (const auto &c : casos) {
        const QString k = QString::fromLatin1(c.chave);
        const QString montada = scalar(
            QStringLiteral("select zorva_nfe.monta_chave_acesso('%1', to_timestamp('%2', 'YYMM')::timestamp, '%3',"
                           " '%4', '%5', %6, %7, %8)")
                .arg(k.mid(0, 2), k.mid(2, 4), k.mid(6, 14), k.mid(20, 2), k.mid(22, 3), k.mid(25, 9), k.mid(34, 1),
                     k.mid(35, 8)));
        EXPECT_EQ(montada, k) << c.caso;
    }
}

// The whole text of demo note 1001 (company 1 on layout 4.00 with its technical responsible's
// hash) against the fixture beside this file, so a line changed, added or lost shows. Its dates
// are pinned in a transaction that is rolled back, so the text is the same on any day.
TEST_F(Emission, TheWholeTextOfADemoNoteMatchesItsFixture)
{
    const QString arquivo = QStringLiteral(ZORVA_SOURCE_DIR "/tests/edoc/nota_demo_1001.tx2");
    const QString cabecalho =
        QStringLiteral("# TX2 text of demo note 1001. Regenerate: ZORVA_REGENERA_TX2=1 build-test/tests/test_edoc "
                       "--gtest_filter='*TheWholeTextOfADemoNoteMatchesItsFixture', then review the diff.");
    QStringList l;
    {
        platform::db::Transaction t(BaseDados());
        TestDatabase::instance().exec(
            QStringLiteral("update zorva_nfe.nota_fiscal set data_emissao = timestamp '2026-12-19 09:30:00'"
                           " where id_nota_fiscal = 1001;"
                           "update zorva_mat.nota_entrada set data_emissao = timestamp '2026-12-19 09:30:00',"
                           "  data_entrada = timestamp '2026-12-19 10:00:00' where id_nota_fiscal = 1001;"
                           "update zorva_pec.nota_fiscal_produtor p set data_emissao = timestamp '2026-12-10 00:00:00'"
                           "  from zorva_mat.nota_entrada ne join zorva_pec.acerto_nota_fiscal anf"
                           "    on anf.sequencial_nota_entrada = ne.sequencial_nota_entrada"
                           " where ne.id_nota_fiscal = 1001 and p.id_acerto = anf.id_acerto"),
            true);
        l = tx2_nfe::GeraTX2NFe(BaseDados(), 1001, {}).NFe;
    }
    QFile f(arquivo);
    if (qEnvironmentVariableIsSet("ZORVA_REGENERA_TX2")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((QStringList{cabecalho} + l).join(u'\n').toUtf8() + '\n');
        GTEST_SKIP() << "written " << arquivo.toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    QStringList esperado = QString::fromUtf8(f.readAll()).split(u'\n');
    ASSERT_EQ(esperado.takeFirst(), cabecalho);
    if (!esperado.isEmpty() && esperado.last().isEmpty())
        esperado.removeLast();
    EXPECT_EQ(l, esperado);
}

TEST_F(Emission, TheRefusalsOfANotesText)
{
    NotaParaEmitir n(manager.http.port());
    auto refusal = [&] {
        try {
            tx2(n.id);
        } catch (const platform::Exception &e) {
            return e.message();
        }
        return QString();
    };
    // no number: no key
    sql(QStringLiteral("update zorva_nfe.nota_fiscal set numero_documento = null where id_nota_fiscal = %1;"
                       "update zorva_mat.nota_entrada set nota_entrada = null where id_nota_fiscal = %1")
            .arg(n.id));
    EXPECT_EQ(refusal(), QStringLiteral("Atenção! A Chave de acesso não foi gerada corretamente!"));
    sql(QStringLiteral("update zorva_nfe.nota_fiscal set numero_documento = %2 where id_nota_fiscal = %1;"
                       "update zorva_fis.empresa set tipo_pessoa = 'F' where codigo_empresa = %3")
            .arg(n.id)
            .arg(n.numero)
            .arg(n.empresa.codigo()));
    EXPECT_EQ(refusal(), QStringLiteral("Atenção! Série 1 não permitida para emitente Pessoa Física. Para este tipo de "
                                        "emitente utilize série entre 920 e 969"));
    sql(QStringLiteral("update zorva_fis.empresa set tipo_pessoa = 'J' where codigo_empresa = %1")
            .arg(n.empresa.codigo()));
    // an entry note of the entry-invoice list whose category neither updates stock nor reverses
    const QString categoria = QStringLiteral("990901");
    sql(QStringLiteral("insert into zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao,"
                       "  atualiza_estoque_entrada) values (%2, 'COMPRA SEM ESTOQUE', 'N');"
                       "update zorva_mat.nota_entrada set sequencial_categoria_entrada = %2 where id_nota_fiscal = %1;"
                       "update zorva_nfe.nota_fiscal set origem = 'ES' where id_nota_fiscal = %1")
            .arg(n.id)
            .arg(categoria));
    EXPECT_TRUE(refusal().startsWith(QStringLiteral(
        "Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de Estorno(Saída) na "
        "Categoria da Nota!\rCategoria de Entrada: 990901-COMPRA SEM ESTOQUE")))
        << refusal().toStdString();
    sql(QStringLiteral("update zorva_mat.categoria_nota_entrada set atualiza_estoque_entrada = 'S' "
                       "where sequencial_categoria_entrada = %1")
            .arg(categoria));
    EXPECT_EQ(refusal(), QString());
    sql(QStringLiteral(
            "update zorva_mat.nota_entrada set sequencial_categoria_entrada = null where id_nota_fiscal = %1;"
            "delete from zorva_mat.categoria_nota_entrada where sequencial_categoria_entrada = %2")
            .arg(n.id)
            .arg(categoria));
}

TEST_F(Emission, TheChecksOfTheWorkingSet)
{
    auto notas = [](int n, const char *situacao) {
        QList<Nota> l;
        for (int i = 0; i < n; ++i) {
            Nota x;
            x.id = i + 1;
            x.situacao = QString::fromLatin1(situacao);
            l << x;
        }
        return l;
    };
    const Modo normal;
    Modo contingencia;
    contingencia.codigo = 5;
    contingencia.descricao = QStringLiteral("FS-DA");
    const QString enviar = QStringLiteral("Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão "
                                          "resolver caso tenha NFe em Processamento.");
    const struct {
        QList<Nota> notas;
        Operacao op;
        Modo modo;
        QStringList avisos;
    } casos[] = {
        {{}, Operacao::Envio, normal, {QStringLiteral("Atenção! Selecione uma nota para prosseguir! ")}},
        {notas(50, "D"), Operacao::Envio, normal, {}},
        {notas(51, "D"),
         Operacao::Envio,
         normal,
         {QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 NFe´s")}},
        {notas(2, "P"), Operacao::Envio, normal, {enviar}},
        {notas(2, "D"),
         Operacao::Resolucao,
         normal,
         {QStringLiteral("Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o botão enviar caso "
                         "tenha NFe em Digitação.")}},
        {notas(2, "P"), Operacao::Resolucao, normal, {}},
        {notas(1, "D"),
         Operacao::Envio,
         contingencia,
         {QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! ")}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaSelecao(c.notas, c.op, c.modo), c.avisos) << c.notas.size();
}

// One batch of six notes, each answered its own way: authorised with and without its XML (the
// XML asked only for the second), rejected (discarded, back to typing in mode 1), rejected for
// duplicity (still processing), denied, cancelled, and one the result leaves out (processing).
TEST_F(Emission, EachAnswerOfABatchIsWrittenToItsNote)
{
    const struct {
        Resposta resposta;
        const char *situacao;
    } casos[] = {{Resposta::Autorizada, "A"},  {Resposta::AutorizadaSemXml, "A"}, {Resposta::Rejeitada, "D"},
                 {Resposta::Duplicidade, "P"}, {Resposta::Denegada, "G"},         {Resposta::Cancelada, "C"},
                 {Resposta::SemLinha, "P"}};
    std::vector<std::unique_ptr<NotaParaEmitir>> notas;
    QList<Nota> lote;
    for (const auto &c : casos) {
        notas.push_back(std::make_unique<NotaParaEmitir>(manager.http.port(), QStringLiteral("4.00"), 1));
        manager.porChave[notas.back()->chave()] = c.resposta;
        lote << notas.back()->comoNota();
    }
    // every note of its own company: each company's client
    for (size_t i = 0; i < notas.size(); ++i) {
        Emissor e = emissor(*notas[i]);
        EnviaLote(e, {lote[int(i)]});
    }
    for (size_t i = 0; i < notas.size(); ++i) {
        const NotaParaEmitir &n = *notas[i];
        SCOPED_TRACE(int(i));
        EXPECT_EQ(n.coluna("situacao"), QString::fromLatin1(casos[i].situacao));
        EXPECT_EQ(n.coluna("usuario_transmissao"), QStringLiteral("faturista"));
        EXPECT_TRUE(manager.documentos.contains(n.chave()));
        EXPECT_EQ(n.coluna("arquivo_tx2").split(QStringLiteral("\r\n")).first(), QStringLiteral("INCLUIR"));
    }
    // authorised: protocol, date and XML; the first from its answer, the second asked by key
    EXPECT_EQ(notas[0]->coluna("numero_protocolo"), QStringLiteral("135260000000777"));
    EXPECT_EQ(notas[0]->coluna("data_autorizacao"), QStringLiteral("2026-12-19 10:05:00"));
    EXPECT_EQ(notas[0]->coluna("arquivo_nfe"),
              QStringLiteral("<nfeProc versao=\"4.00\"><NFe>%1</NFe></nfeProc>").arg(notas[0]->chave()));
    EXPECT_EQ(notas[1]->coluna("arquivo_nfe"),
              QStringLiteral("<nfeProc versao=\"4.00\"><NFe>%1</NFe></nfeProc>").arg(notas[1]->chave()));
    EXPECT_EQ(manager.pedidosDe("/nfe/xml?"), 1);
    // rejected: discarded from the manager, mode 1
    EXPECT_EQ(manager.descartadas, QStringList({notas[2]->chave()}));
    EXPECT_EQ(notas[2]->coluna("forma_emissao"), QStringLiteral("1"));
    EXPECT_EQ(notas[5]->coluna("protocolo_cancelamento"), QStringLiteral("135260000000781"));
    // every batch through the outbox, answered
    QStringList empresas;
    for (const auto &n : notas)
        empresas << QString::number(n->empresa.codigo());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva.envio_externo where tipo = 'N' and situacao = 'E' "
                                    "and codigo_empresa in (%1)")
                         .arg(empresas.join(u','))),
              QString::number(notas.size()));
    // the log: the batch, each note, the answers in their colours
    EXPECT_TRUE(log.contem(QStringLiteral("Montando lote de envio NFe...")));
    EXPECT_TRUE(log.contem(QStringLiteral("NFe %1 adicionado ao lote.").arg(notas[0]->numero)));
    EXPECT_TRUE(log.contem(QStringLiteral("NFe: %1 : Código 539  Rejeicao").arg(notas[2]->numero)));
    // the password never in a stored text
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva.envio_externo where documento like '%Segredo#9%'")),
              "0");
}

TEST_F(Emission, RefusalsBeforeAnySend)
{
    NotaParaEmitir entrada(manager.http.port());
    // the manager numbering the notes itself
    manager.numeroAutomatico = QStringLiteral("1");
    Emissor e = emissor(entrada);
    try {
        EnviaLote(e, {entrada.comoNota()});
        ADD_FAILURE();
    } catch (const platform::Exception &x) {
        EXPECT_EQ(x.message(), QStringLiteral("Atenção! Operação não permitida!\r    O ducumento NF-e está com "
                                              "numeração\r      automática ativa no ManagerEdoc."));
    }
    manager.numeroAutomatico = QStringLiteral("0");
    // an order's entry note and its return note together
    Nota devolucao = entrada.comoNota();
    devolucao.id = entrada.id + 1000000;
    devolucao.tipoDocumento = 1;
    Emissor ordem = emissor(entrada, true);
    EXPECT_THROW(EnviaLote(ordem, {entrada.comoNota(), devolucao}), RecusaEmCaixa);
    EXPECT_EQ(entrada.coluna("situacao"), QStringLiteral("D"));
    EXPECT_EQ(manager.pedidosDe("/nfe/envia"), 0);
}

// A note another console took meanwhile (its row locked, then in processing) is left out of this
// console's batch and said so in red; the note goes out once.
TEST_F(Emission, TwoConsolesNeverSendOneNoteTwice)
{
    NotaParaEmitir n(manager.http.port());
    const Nota nota = n.comoNota();
    {
        TransacaoConcorrente outra(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'P' "
                                                  "where id_nota_fiscal = %1 and situacao = 'D'")
                                       .arg(n.id));
        Emissor e = emissor(n);
        EnviaLote(e, {nota});
    }
    EXPECT_EQ(manager.pedidosDe("/nfe/envia"), 0);
    EXPECT_TRUE(log.contem(QStringLiteral("NFe %1 deixada fora do lote").arg(n.numero)));
    EXPECT_EQ(log.cores[log.linhas.indexOf(log.linhas.filter(QStringLiteral("deixada fora")).first())], Cor::Vermelho);
    EXPECT_EQ(n.coluna("situacao"), QStringLiteral("P"));
    EXPECT_EQ(n.coluna("arquivo_tx2"), QString());
}

TEST_F(Emission, ResolveBringsANoteToItsStateOrBackToTyping)
{
    // a note without key: back to typing with no request
    {
        NotaParaEmitir n(manager.http.port());
        sql(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'P' where id_nota_fiscal = %1").arg(n.id));
        Emissor e = emissor(n);
        ResolveNotas(e, {n.comoNota()});
        EXPECT_EQ(n.coluna("situacao"), QStringLiteral("D"));
        EXPECT_EQ(manager.http.requests.size(), 0);
        EXPECT_TRUE(log.contem(QStringLiteral("NFe Resolvida!!")));
    }
    // a note the manager received: resolved, then authorised by its key
    {
        NotaParaEmitir n(manager.http.port());
        sql(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'P', chave_acesso = '%2' "
                           "where id_nota_fiscal = %1")
                .arg(n.id)
                .arg(n.chave()));
        Emissor e = emissor(n);
        ResolveNotas(e, {n.comoNota()});
        EXPECT_EQ(n.coluna("situacao"), QStringLiteral("A"));
        EXPECT_EQ(n.coluna("numero_protocolo"), QStringLiteral("135260000000777"));
    }
    // a failing resolve: the handle not found and an expired certificate keep the note at the
    // manager; any other failure discards it; all go back to typing
    const struct {
        QByteArray excecao;
        bool descarta;
    } casos[] = {{"0|EspdManNFeHandleNotFoundException|Nota não encontrada", false},
                 {"0|EspdManException|Certificado vencido em 01/12/2026", false},
                 {"0|EspdManException|Erro interno do servidor", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.excecao.constData());
        NotaParaEmitir n(manager.http.port());
        sql(QStringLiteral("update zorva_nfe.nota_fiscal set situacao = 'P', chave_acesso = '%2', forma_emissao = 5 "
                           "where id_nota_fiscal = %1")
                .arg(n.id)
                .arg(n.chave()));
        manager.excecaoResolve = c.excecao;
        manager.descartadas.clear();
        Emissor e = emissor(n);
        ResolveNotas(e, {n.comoNota()});
        EXPECT_EQ(n.coluna("situacao"), QStringLiteral("D"));
        EXPECT_EQ(manager.descartadas.contains(n.chave()), c.descarta);
        EXPECT_EQ(n.coluna("forma_emissao"), c.descarta ? QStringLiteral("1") : QStringLiteral("5"));
        const qsizetype falha =
            log.linhas.indexOf(log.linhas.filter(QString::fromUtf8(c.excecao.split('|').last())).value(0));
        ASSERT_GE(falha, 0) << log.linhas.join(u'\n').toStdString();
        EXPECT_EQ(log.cores[falha], Cor::Vermelho);
    }
}

// A note received in EPEC processing (its key of emission type 4) is discarded and sent again
// alone, the manager told to ignore its mode.
TEST_F(Emission, AnEpecNoteInProcessingIsSentAgainIgnoringTheMode)
{
    NotaParaEmitir n(manager.http.port());
    sql(QStringLiteral("update zorva_nfe.nota_fiscal set forma_emissao = 4 where id_nota_fiscal = %1").arg(n.id));
    const QString chave = n.chave();
    ASSERT_EQ(chave.mid(34, 1), QStringLiteral("4"));
    manager.porChave[chave] = Resposta::Processando;
    Emissor e = emissor(n);
    Nota nota = n.comoNota();
    EnviaLote(e, {nota});
    EXPECT_EQ(manager.pedidosDe("/nfe/envia"), 2);
    EXPECT_TRUE(manager.descartadas.contains(chave));
    // the second batch holds the note alone, told to ignore the manager's mode
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva.envio_externo where codigo_empresa = %1 "
                                    "and documento like '%SALVAR' || chr(13) || chr(10) || 'ignorarmodo=true'")
                         .arg(n.empresa.codigo())),
              "1");
    EXPECT_EQ(n.coluna("situacao"), QStringLiteral("P"));
}

// A state write the database refuses stops the action with its prefix and the database's text.
TEST_F(Emission, AFailingStateWriteStopsWithItsPrefix)
{
    NotaParaEmitir n(manager.http.port());
    sql(QStringLiteral("create function pg_temp_recusa() returns trigger language plpgsql as $$ begin "
                       "raise exception 'Digitação recusada pelo teste'; end $$")
            .replace(QStringLiteral("pg_temp_recusa"), QStringLiteral("zorva_nfe.teste_recusa_digitacao")));
    sql(QStringLiteral("create trigger teste_recusa before update of situacao on zorva_nfe.nota_fiscal for each row "
                       "when (new.situacao = 'D' and new.id_nota_fiscal = %1) "
                       "execute function zorva_nfe.teste_recusa_digitacao()")
            .arg(n.id));
    try {
        SetaDigitacao(BaseDados(), n.id);
        ADD_FAILURE();
    } catch (const platform::Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Problemas ao setar a NFe em digitação\n")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Digitação recusada pelo teste")));
    }
    sql(QStringLiteral("drop trigger teste_recusa on zorva_nfe.nota_fiscal;"
                       "drop function zorva_nfe.teste_recusa_digitacao()"));
    // never inside the caller's transaction
    platform::db::Transaction t(BaseDados());
    EXPECT_THROW(SetaDigitacao(BaseDados(), n.id), platform::Exception);
}

namespace {

// The console with the steps of other work recorded in their order.
class ConsoleComEtapas : public TF_eDoc {
public:
    QStringList etapas;

protected:
    using TF_eDoc::TF_eDoc;
    void EtapaPendente(const char *nome) override { etapas << QString::fromLatin1(nome); }
};

} // namespace

// "Envia" and "Resolve" of the purchase-order tab on the marked notes: the note authorised and
// shown so, the steps of other work called in their places.
TEST_F(Emission, TheConsolesSendAndResolveButtons)
{
    NotaParaEmitir n(manager.http.port());
    auto f = platform::ui::make<ConsoleComEtapas>();
    ui.onModal([&](QDialog &) {
        f->btnEnvia->click();
        f->btnResolve->click();
        return 0;
    });
    f->gerenciarOrdemCompra(n.ordem.id());
    EXPECT_EQ(n.coluna("situacao"), QStringLiteral("A"));
    EXPECT_EQ(f->etapas, QStringList({"gerenciarBoletosNotas", "integrarViagemMonitoramento"}));
    // resolve refused the authorised note with its warning
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o "
                                               "botão enviar caso tenha NFe em Digitação."));
    EXPECT_TRUE(f->btnEnvia->isEnabled());
    EXPECT_TRUE(f->Q_OrdemCompra->fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString() == u"Autorizada");
}

// A note's text costs the same statements whatever its items: the item groups are read once for
// the whole note.
TEST_F(Emission, TheStatementsOfANotesTextDoNotGrowWithItsItems)
{
    auto statements = [&](int itens) {
        NotaParaEmitir n(manager.http.port(), QStringLiteral("4.00"), itens);
        const qint64 antes = BaseDados().statementCount();
        const QStringList l = tx2_nfe::GeraTX2NFe(BaseDados(), n.id, {}).NFe; // no savepoints around them
        EXPECT_EQ(l.count(QStringLiteral("INCLUIRITEM")), itens);
        return qint64(BaseDados().statementCount()) - antes;
    };
    const qint64 um = statements(1);
    EXPECT_EQ(statements(30), um);
    EXPECT_EQ(um, 25); // the parameters, header, 9 references, invoice, export, observation, readers, items,
                       // 4 item groups, payments, intermediary, e-mails and the text stored
}

// A product counted by a reader whose box holds 12 units goes in boxes ("CX", its quantity in
// boxes, the box's price, the box's GTIN-14) only at the installation that ships in boxes; the
// GTIN is sent when its GS1 check digit holds, else "SEM GTIN".
TEST_F(Emission, TheBoxUnitRuleAndTheGtin)
{
    NotaParaEmitir n(manager.http.port(), QStringLiteral("4.00"), 0);
    const QString antes = scalar(QStringLiteral("select name from zorva.parameters limit 1"));
    sql(QStringLiteral(
            "insert into zorva_mat.produto (codigo_produto, descricao, ncm, unidade, gtin, gtin14,"
            "  quantidade_embalagem, apuracao_quantidade_expedida) values"
            "  ('TX2001', 'PICANHA BOVINA RESFRIADA', '02013000', 'KG', '7891000315507', '14006381333938', 12, 1),"
            "  ('TX2002', 'FRALDINHA BOVINA', '02013000', 'KG', '7891000315508', null, 1, 0);"
            "insert into zorva_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, quantidade,"
            "  valor_unitario, total_item, cfop, cst_icms) values"
            "  (nextval('zorva_nfe.sq_item_nota'), %1, 'TX2001', 24, 35.5, 852, '5101', '000'),"
            "  (nextval('zorva_nfe.sq_item_nota'), %1, 'TX2002', 3, 20, 60, '5101', '000')")
            .arg(n.id));
    auto item = [](const QStringList &l, int n) {
        const qsizetype i = l.indexOf(QStringLiteral("NITEM_H02=%1").arg(n));
        return l.mid(i, l.indexOf(QStringLiteral("SALVARITEM"), i) - i);
    };
    for (const char *instalacao : {"DRUSELO", "OUTRA"}) {
        SCOPED_TRACE(instalacao);
        sql(QStringLiteral("update zorva.parameters set name = '%1'").arg(QString::fromLatin1(instalacao)));
        const QStringList l = tx2(n.id);
        const bool caixa = QByteArray(instalacao) == "DRUSELO";
        const QStringList primeiro = item(l, 1);
        EXPECT_TRUE(primeiro.contains(caixa ? QStringLiteral("UCOM_I09=CX") : QStringLiteral("UCOM_I09=KG")));
        EXPECT_TRUE(primeiro.contains(caixa ? QStringLiteral("QCOM_I10=2.0000") : QStringLiteral("QCOM_I10=24.0000")));
        EXPECT_TRUE(primeiro.contains(caixa ? QStringLiteral("VUNCOM_I10A=426.0000000000")
                                            : QStringLiteral("VUNCOM_I10A=35.5000000000")));
        EXPECT_TRUE(primeiro.contains(caixa ? QStringLiteral("CEAN_I03=14006381333938")
                                            : QStringLiteral("CEAN_I03=7891000315507")))
            << primeiro.join(u' ').toStdString();
        // the taxable unit stays the unit
        EXPECT_TRUE(primeiro.contains(QStringLiteral("QTRIB_I14=24.0000")));
        // a GTIN whose check digit fails
        EXPECT_TRUE(item(l, 2).contains(QStringLiteral("CEAN_I03=SEM GTIN")));
    }
    sql(QStringLiteral("update zorva.parameters set name = '%1';"
                       "delete from zorva_nfe.item_nota where id_nota_fiscal = %2;"
                       "delete from zorva_mat.produto where codigo_produto like 'TX200%'")
            .arg(antes)
            .arg(n.id));
}

// The model of a consumer receipt is read on the point-of-sale connection it is given.
TEST_F(Emission, TheModelOfAConsumerReceiptOnItsOwnConnection)
{
    sql(QStringLiteral(
        "insert into zorva_pdv.modelo_documento_efd (id_modelo_documento_efd, codigo) values (9901, '65');"
        "insert into zorva_pdv.cupom (id_cupom, id_modelo_documento_efd) values (9901, 9901)"));
    platform::db::Database pdv(QStringLiteral("PDV_Teste"));
    pdv.attach(TestDatabase::instance().admin()); // a connection of its own, not the library's
    EXPECT_EQ(ModeloDocumentoCupom(pdv, 9901), QStringLiteral("65"));
    EXPECT_EQ(ModeloDocumentoCupom(pdv, 9902), QString());
    pdv.detach();
    sql(QStringLiteral("delete from zorva_pdv.cupom where id_cupom = 9901;"
                       "delete from zorva_pdv.modelo_documento_efd where id_modelo_documento_efd = 9901"));
}

// An entry note names its carrier as an outgoing note does: its transport group and the
// carrier's invoicing e-mails in copy of the rancher's.
TEST_F(Emission, AnEntryNoteSendsItsCarrier)
{
    NotaParaEmitir n(manager.http.port());
    Pecuarista transportador;
    sql(QStringLiteral(
            "insert into zorva_ven.transportadora (sequencial_transportadora, razao_social, cnpj, id_entidade)"
            "  values (990883, 'Transportes de Gado', '11444777000161', %1);"
            "update zorva_mat.nota_entrada set sequencial_transportadora = 990883"
            " where sequencial_nota_entrada = %2;"
            "insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail) values"
            "  (nextval('zorva_ven.sq_entidade_email'), %1, 'boiadeiro@transportes.com.br', 'FA'),"
            "  (nextval('zorva_ven.sq_entidade_email'), %3, 'fazenda@exemplo.com.br', 'FA')")
            .arg(transportador.idEntidade())
            .arg(n.nota.sequencial())
            .arg(n.pecuarista.idEntidade()));
    const QStringList l = tx2(n.id);
    EXPECT_TRUE(l.contains(QStringLiteral("CNPJ_X04=11444777000161"))) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("XNOME_X06=Transportes de Gado")));
    const qsizetype i = l.indexOf(QStringLiteral("EmailDestinatario=fazenda@exemplo.com.br"));
    ASSERT_GE(i, 0) << l.join(u'\n').toStdString();
    EXPECT_EQ(l.value(i + 1), QStringLiteral("EmailCCo=boiadeiro@transportes.com.br"));
    sql(QStringLiteral("delete from zorva_ven.entidade_email where id_entidade in (%1, %3);"
                       "update zorva_mat.nota_entrada set sequencial_transportadora = null"
                       " where sequencial_nota_entrada = %2;"
                       "delete from zorva_ven.transportadora where sequencial_transportadora = 990883")
            .arg(transportador.idEntidade())
            .arg(n.nota.sequencial())
            .arg(n.pecuarista.idEntidade()));
}

// An outgoing note of a load list: the customer's invoicing e-mails, the carrier's in copy; the
// carrier's alone when the customer has none.
TEST_F(Emission, TheEmailLinesOfAnOutgoingNoteWithItsCarrier)
{
    Empresa empresa;
    ParametrosVendas vendas(empresa, ParametrosVendasDados{1});
    Pecuarista cliente, transportador;
    const qint64 id = scalar(QStringLiteral("select nextval('zorva_nfe.sq_nota_fiscal')")).toLongLong();
    sql(QStringLiteral(
            "insert into zorva_fin.cliente (codigo_cliente, razao_social, id_entidade) values (990881, 'Cliente', %2);"
            "insert into zorva_ven.transportadora (sequencial_transportadora, razao_social, cnpj, id_entidade)"
            "  values (990882, 'Transportes de Teste', '11222333000181', %3);"
            "insert into zorva_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, situacao, tipo_documento,"
            "  numero_documento, serie, emitente, forma_emissao, origem, data_emissao)"
            "  values (%1, %4, 'D', 1, 77001, '1', 0, 1, 'R', timestamp '2026-12-19 09:30:00');"
            "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie,"
            "  data_emissao, data_saida, valor_total, id_nota_fiscal, codigo_cliente, codigo_transportadora)"
            "  values (%1, %4, 77001, '1', 'NFe', timestamp '2026-12-19 09:30:00', timestamp '2026-12-19 09:30:00',"
            "  500, %1, 990881, 990882);"
            "insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail) values"
            "  (nextval('zorva_ven.sq_entidade_email'), %3, 'logistica@transportes.com.br', 'FA')")
            .arg(id)
            .arg(cliente.idEntidade())
            .arg(transportador.idEntidade())
            .arg(empresa.codigo()));
    const QString assunto = QStringLiteral("Assunto=NOTA FISCAL ELETRÔNICA : 77001");
    // the carrier's alone
    QStringList l = tx2(id);
    EXPECT_TRUE(l.contains(QStringLiteral("EmailDestinatario=logistica@transportes.com.br")))
        << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(assunto));
    EXPECT_TRUE(l.contains(QStringLiteral("CNPJ_X04=11222333000181")));
    // the customer's, the carrier's in copy
    sql(QStringLiteral("insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail) values"
                       "  (nextval('zorva_ven.sq_entidade_email'), %1, 'compras@cliente.com.br', 'FA')")
            .arg(cliente.idEntidade()));
    l = tx2(id);
    const qsizetype i = l.indexOf(QStringLiteral("EmailDestinatario=compras@cliente.com.br"));
    ASSERT_GE(i, 0) << l.join(u'\n').toStdString();
    EXPECT_EQ(l.value(i + 1), QStringLiteral("EmailCCo=logistica@transportes.com.br"));
    EXPECT_EQ(l.value(i + 2), assunto);
    sql(QStringLiteral("delete from zorva_ven.entidade_email where id_entidade in (%2, %3);"
                       "delete from zorva_mat.nota_saida where sequencial_nota_saida = %1;"
                       "delete from zorva_nfe.nota_fiscal where id_nota_fiscal = %1;"
                       "delete from zorva_ven.transportadora where sequencial_transportadora = 990882;"
                       "delete from zorva_fin.cliente where codigo_cliente = 990881")
            .arg(id)
            .arg(cliente.idEntidade())
            .arg(transportador.idEntidade()));
}
