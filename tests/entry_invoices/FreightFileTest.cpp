// The freight file FRETENFE.TXT of the selected entry invoices: its one record byte by byte,
// the texts for several invoices, cut fields, the previous file kept and the number formats of
// the rest of the application left alone.
#include "EntryInvoiceFixture.h"
#include "QStringPrinter.h"
#include "U_FuncoesTexto.h"
#include "core/Format.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace entry_invoices;
using namespace testing_support;

namespace {

class FreightFile : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        qputenv("ZORVA_PASTA_FRETE", pasta.path().toUtf8());
    }
    void TearDown() override { qunsetenv("ZORVA_PASTA_FRETE"); }
    QByteArray arquivo(const char *nome) const
    {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir pasta;
};

// A supplier with its address and a carrier with its place and plate.
struct Frete : Cenario {
    qint64 transportadora;
    explicit Frete(const PecuaristaDados &p) : Cenario({}, p), transportadora(80000 + empresa.codigo())
    {
        exec(
            QStringLiteral("update zorva_mat.fornecedor set endereco = 'Rua das Palmeiras', numero = '15', "
                           "cidade = 'Três Lagoas', rg_inscricao = '28.555.111-0' where codigo_fornecedor = %1;"
                           "insert into zorva_ven.transportadora (sequencial_transportadora, razao_social, uf, cidade, "
                           "placa_veiculo) values (%2, 'Boiadeira Ltda', 'MS', 'Campo Grande', 'HQX4B21')")
                .arg(fornecedor.codigoFornecedor())
                .arg(transportadora));
    }
    ~Frete()
    {
        exec(QStringLiteral("delete from zorva_mat.nota_entrada where codigo_empresa = %1;"
                            "delete from zorva_ven.transportadora where sequencial_transportadora = %2")
                 .arg(empresa.codigo())
                 .arg(transportadora));
    }
    NotaEntradaAvulsaDados nota(qint64 numero, const char *valor, const char *peso, const char *quantidade) const
    {
        NotaEntradaAvulsaDados d = Cenario::nota(numero);
        d.valorTotal = QString::fromLatin1(valor);
        d.pesoLiquido = QString::fromLatin1(peso);
        d.quantidade = QString::fromLatin1(quantidade);
        d.especieVolumes = QStringLiteral("CARGA");
        d.tipoFrete = QStringLiteral("C");
        d.transportadora = transportadora;
        d.emissao = QDate(2026, 3, 5);
        return d;
    }
};

} // namespace

TEST_F(FreightFile, OneInvoiceOfAForeignSupplierWritesItsRecordWithBlankFiscalFields)
{
    PecuaristaDados p;
    p.nome = QStringLiteral("Estância San José");
    p.uf = QStringLiteral("EX");
    Frete f(p);
    NotaEntradaAvulsa n(f.empresa, f.fornecedor, f.nota(4521, "1250.50", "18200.5", "3"));
    Lista l(f);
    l.seleciona(4521, {4521});
    l.clica(l.w.B_Pesquisa_Principal);
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Arquivo Gerado com Sucesso!!!"));

    auto pad = [](const QString &texto, int n) { return texto.leftJustified(n, u' ', true); };
    const QString esperado =
        QString::number(f.empresa.codigo()).left(2) + QStringLiteral(",4521  ,\"") +
        pad(QStringLiteral("Estância San José"), 40) + QStringLiteral("\",\"") +
        pad(QStringLiteral("Rua das Palmeiras 15"), 40) + QStringLiteral("\",\"") +
        pad(QStringLiteral("Três Lagoas"), 20) + QStringLiteral("\",\"") + QString(20, u' ') + QStringLiteral("\",\"") +
        QString(18, u' ') + QStringLiteral("\",\"HQX4B21 \",\"  \",\"") + pad(QStringLiteral("CARGA"), 20) +
        QStringLiteral("\",\"LENHA               \",\"1\",\"MS\",") + pad(QStringLiteral("Campo Grande"), 20) +
        QStringLiteral("\",\"05/03/2026\",3,18200.5,1250.5\r\n");
    QByteArray bytes = arquivo("FRETENFE.TXT");
    EXPECT_EQ(QString::fromLatin1(bytes), esperado);
    // Windows-1252: one byte per accented letter
    EXPECT_TRUE(bytes.contains("Est\xe2ncia San Jos\xe9"));
}

TEST_F(FreightFile, SeveralInvoicesWriteDiversosAndAddUpWeightAndValue)
{
    PecuaristaDados p;
    p.nome = QStringLiteral("Um Nome de Fornecedor Bem Mais Comprido Que Quarenta Letras");
    Frete f(p);
    NotaEntradaAvulsa a(f.empresa, f.fornecedor, f.nota(1234567, "100.10", "10", "2")),
        b(f.empresa, f.fornecedor, f.nota(1234568, "200.20", "20", "4")),
        c(f.empresa, f.fornecedor, f.nota(1234569, "300.30", "30.25", "8"));
    Lista l(f);

    // one invoice: the long name and number cut to their widths
    l.seleciona(1234567, {1234567});
    l.clica(l.w.B_Pesquisa_Principal);
    const QString um = QString::fromLatin1(arquivo("FRETENFE.TXT"));
    EXPECT_TRUE(um.contains(QStringLiteral(",123456,\"Um Nome de Fornecedor Bem Mais Comprido \",")))
        << um.toStdString();

    // three invoices, chosen out of order: the lowest number leads
    l.seleciona(1234569, {1234569, 1234567, 1234568});
    l.clica(l.w.B_Pesquisa_Principal);
    const QString tres = QString::fromLatin1(arquivo("FRETENFE.TXT"));
    const QString diversos = QStringLiteral(",123456,\"DIVERSOS") + QString(31, u' ') +
                             QStringLiteral("\",\"DIVERSOS") + QString(31, u' ') + QStringLiteral("\",\"DIVERSOS") +
                             QString(11, u' ') + QStringLiteral("\",\"") + QString(19, u' ') + QStringLiteral("\",\"") +
                             QString(17, u' ') + QStringLiteral("\",\"DIVERSO\",\"MS\",\"CARGA");
    EXPECT_TRUE(tres.contains(diversos)) << tres.toStdString();
    EXPECT_TRUE(tres.endsWith(QStringLiteral("\"05/03/2026\",2,60.25,600.6\r\n"))) << tres.toStdString();
    // the previous file is kept as FRETENFE.OLD
    EXPECT_EQ(QString::fromLatin1(arquivo("FRETENFE.OLD")), um);
}

TEST_F(FreightFile, WithoutSelectionOrDataNothingIsWrittenAndFormatsStayAsTheyWere)
{
    Frete f(PecuaristaDados{});
    NotaEntradaAvulsa n(f.empresa, f.fornecedor, f.nota(10, "1", "1", "1"));
    Lista l(f);
    l.seleciona(10, {});
    l.clica(l.w.B_Pesquisa_Principal);
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("ATENÇÃO: É necessário selecionar a(s) nota(s) !"));
    EXPECT_EQ(arquivo("FRETENFE.TXT"), QByteArray("<none>"));

    // an older pair of files: the older .OLD goes, the current one becomes .OLD
    for (const char *nome : {"FRETENFE.TXT", "FRETENFE.OLD"}) {
        QFile antigo(pasta.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write(nome);
    }
    // the selected invoice is gone meanwhile: no data, an empty file
    l.seleciona(10, {10});
    exec(QStringLiteral("update zorva_mat.nota_entrada set sequencial_nota_entrada = -sequencial_nota_entrada "
                        "where sequencial_nota_entrada = %1")
             .arg(n.sequencial()));
    l.clica(l.w.B_Pesquisa_Principal);
    exec(QStringLiteral("update zorva_mat.nota_entrada set sequencial_nota_entrada = -sequencial_nota_entrada "
                        "where sequencial_nota_entrada = -%1")
             .arg(n.sequencial()));
    EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Não há dados Suficientes para a geração do Arquivo!!!"));
    EXPECT_EQ(arquivo("FRETENFE.TXT"), QByteArray());
    EXPECT_EQ(arquivo("FRETENFE.OLD"), QByteArray("FRETENFE.TXT"));

    // the rest of the application still writes amounts with a decimal comma
    EXPECT_EQ(SeparadorDecimal(), u',');
    EXPECT_EQ(platform::formatCurrency(QStringLiteral("##,###,##0.00"), platform::Currency::fromText(u"1234.5")),
              QStringLiteral("1.234,50"));
}

// Links planted in a shared freight folder: at the current name (dangling, or to a file of someone
// else's) and at the previous name. The export moves or replaces the links themselves and writes
// its own file in the folder; nothing outside the folder is created or changed.
TEST_F(FreightFile, LinksPlantedAtTheFileNamesAreMovedOrReplacedNeverFollowed)
{
    Frete f(PecuaristaDados{});
    NotaEntradaAvulsa n(f.empresa, f.fornecedor, f.nota(77, "10", "1", "1"));
    Lista l(f);
    struct Caso {
        const char *nome;
        const char *ligacao; // the name in the freight folder that is a link
        bool alvoExiste;     // whether the link's target exists
    };
    for (const Caso &c : {Caso{"dangling current file", "FRETENFE.TXT", false},
                          Caso{"current file to another's file", "FRETENFE.TXT", true},
                          Caso{"previous file to another's file", "FRETENFE.OLD", true}}) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir fora;
        const QString alvo = fora.filePath(QStringLiteral("alvo.txt"));
        if (c.alvoExiste) {
            QFile a(alvo);
            ASSERT_TRUE(a.open(QIODevice::WriteOnly));
            a.write("alheio");
        }
        for (const char *nome : {"FRETENFE.TXT", "FRETENFE.OLD"})
            QFile::remove(pasta.filePath(QString::fromLatin1(nome)));
        if (QByteArray(c.ligacao) == "FRETENFE.OLD") {
            QFile atual(pasta.filePath(QStringLiteral("FRETENFE.TXT")));
            ASSERT_TRUE(atual.open(QIODevice::WriteOnly));
            atual.write("anterior");
        }
        ASSERT_TRUE(QFile::link(alvo, pasta.filePath(QString::fromLatin1(c.ligacao))));

        l.seleciona(77, {77});
        l.clica(l.w.B_Pesquisa_Principal);
        EXPECT_EQ(l.ui.lastMessage(), QStringLiteral("Arquivo Gerado com Sucesso!!!"));
        const QFileInfo atual(pasta.filePath(QStringLiteral("FRETENFE.TXT")));
        EXPECT_FALSE(atual.isSymLink());
        EXPECT_TRUE(arquivo("FRETENFE.TXT").contains(",77    ,"));
        QFile a(alvo);
        EXPECT_EQ(a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray("<none>"),
                  c.alvoExiste ? QByteArray("alheio") : QByteArray("<none>"));
        if (QByteArray(c.ligacao) == "FRETENFE.TXT") {
            // the planted link is the previous file now, still pointing where it did
            EXPECT_EQ(QFileInfo(pasta.filePath(QStringLiteral("FRETENFE.OLD"))).symLinkTarget(), alvo);
        } else {
            EXPECT_EQ(arquivo("FRETENFE.OLD"), QByteArray("anterior"));
        }
    }
}
