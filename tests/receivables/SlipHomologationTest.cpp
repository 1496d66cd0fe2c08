// The homologation check of a slip configuration, without the engine: the snapshot a pair in
// homologation stores (scrambled, with its history row), the divergences a homologated pair's
// changed configuration gives, part by part or by the count of parts, the pair looked up by the
// correspondent account, the pair being checked cleared also when a step fails, and the
// divergences of one workstation kept apart from another's.
#include "HomologacaoBoleto.h"
#include "TestDatabase.h"
#include "U_Codificacao.h"
#include "U_ZORVA.h"
#include "core/Errors.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace testing_support;
namespace hb = homologacao_boleto;

namespace {

QString sql(const QString &s, bool naSessao = false)
{
    return TestDatabase::instance().scalar(s, naSessao);
}
void exec(const QString &s, bool naSessao = false)
{
    TestDatabase::instance().exec(s, naSessao);
}

constexpr qint64 kEspecie = 97001, kConta = 97001, kCorrespondente = 97002, kTitulo = 97001;

// A pair's homologation row, removed with its history.
struct Par {
    const qint64 id;
    Par(qint64 id, qint64 conta, const char *homologado, const char *versao = "NULL") : id(id)
    {
        exec(QStringLiteral("insert into zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca, "
                            "sequencial_conta_corrente, homologado, versao_chave_boleto) values (%1, %2, %3, %4, %5)")
                 .arg(id)
                 .arg(kEspecie)
                 .arg(conta)
                 .arg(QLatin1String(homologado), QLatin1String(versao)));
    }
    ~Par()
    {
        exec(QStringLiteral("delete from zorva_fin.homologacao_boleto where id_homologacao_boleto = %1;"
                            "delete from zorva_fin.historico_homologacao where id_especie_cobranca = %2")
                 .arg(id)
                 .arg(kEspecie));
    }
    void homologa()
    {
        exec(QStringLiteral("update zorva_fin.homologacao_boleto set homologado = 1 where id_homologacao_boleto = %1")
                 .arg(id));
    }
    QString coluna(const char *c) const
    {
        return sql(QStringLiteral("select %1 from zorva_fin.homologacao_boleto where id_homologacao_boleto = %2")
                       .arg(QLatin1String(c))
                       .arg(id));
    }
};

// The current title row of a slip of the pair, as the engine reads it.
hb::Entrada entrada()
{
    hb::Entrada e;
    e.titulo = {{"SEQUENCIAL_TITULO_RECEBER", kTitulo},
                {"ID_ESPECIE_COBRANCA", kEspecie},
                {"SEQ_CONTA_CORRENTE_DEFAULT", kConta},
                {"SEQ_CONTA_CORRESPONDENTE", QVariant()},
                // a character beyond the scrambler's byte reads back as it was stored
                {"NOME_CEDENTE", QStringLiteral("Frigorífico Cerrado Ltda — Matriz")},
                {"CARTEIRA_IMPRESSAO", QStringLiteral("09")},
                {"LOCAL_PAGAMENTO", QStringLiteral("Pagável em qualquer banco até o vencimento")},
                {"MULTA", 2},
                {"CODIGO_CEDENTE", QStringLiteral("0045120")}};
    e.financeiro = {{"IMPRIME_COMPROVANTE_ENTREGA", 0}};
    e.parametros = {{"DESCONTO_ABATIMENTO_BOLETO", 1}};
    e.observacaoBoleto = QStringLiteral("Não receber após 60 dias.");
    e.postoAgencia = QStringLiteral("07");
    e.dadosAgenciaBoleto = QStringLiteral("3345|9||||");
    return e;
}

QStringList divergencias()
{
    return sql(QStringLiteral("select string_agg(concat_ws('=', campo_alterado, coalesce(valor_antigo, ''), "
                              "coalesce(valor_novo, ''), "
                              "sequencial_conta_corrente, id_especie_cobranca, sequencial_titulo_receber), "
                              "';' order by campo_alterado) from zorva_fin.divergencia_homologacao_boleto"),
               true)
        .split(u';', Qt::SkipEmptyParts);
}

QList<hb::Aviso> valida(const hb::Entrada &e)
{
    platform::db::Transaction t(BaseDados());
    const QList<hb::Aviso> avisos = hb::ValidarHomologacaoBoleto(BaseDados(), e);
    t.commit();
    return avisos;
}

const hb::Aviso kEmHomologacao{QString::fromUtf16(hb::kTextoEmHomologacao), QString::fromUtf16(hb::kTituloAdvertencia)};
const hb::Aviso kQuantidade{QString::fromUtf16(hb::kTextoQuantidade), QString::fromUtf16(hb::kTituloErro)};

class SlipHomologation : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
    void TearDown() override { exec(QStringLiteral("delete from zorva_fin.divergencia_homologacao_boleto"), true); }
};

TEST_F(SlipHomologation, TheKeyHasFiftyEightLabelledPartsInTheirOrder)
{
    const QStringList partes = hb::MontarChaveHomologacao(entrada()).split(u'|');
    ASSERT_EQ(partes.size(), 58);
    ASSERT_EQ(hb::RotulosChave().size(), 58);
    EXPECT_EQ(partes[9], QStringLiteral("09"));
    EXPECT_EQ(hb::RotulosChave()[9], QStringLiteral("Carteira Boleto"));
    EXPECT_EQ(partes[28], QStringLiteral("2"));
    EXPECT_EQ(hb::RotulosChave()[28], QStringLiteral("Multa"));
    EXPECT_EQ(partes[42], QStringLiteral("Não receber após 60 dias."));
    EXPECT_EQ(partes.mid(46, 6), QStringList({"3345", "9", "", "", "", ""}));
    EXPECT_EQ(hb::RotulosChave().mid(46, 6),
              QStringList({QStringLiteral("Agencia Default"), QStringLiteral("Dígito Agência Default"),
                           QStringLiteral("Agência Correspondente"), QStringLiteral("Dígito Agência Correspondente"),
                           QStringLiteral("Conta Correspondente"), QStringLiteral("Dígito Conta Correspondente")}));
    EXPECT_EQ(partes[52], QStringLiteral("1"));
    EXPECT_EQ(hb::RotulosChave()[57], QStringLiteral("Exibir Aviso de Término da Faixa"));
}

// In homologation every slip stores the scrambled key with the date, the database user, the
// version and a history row; a null HOMOLOGADO becomes 0, one of 0 stays; a version other than 1
// stores an empty key.
TEST_F(SlipHomologation, APairInHomologationStoresTheSnapshotWithItsHistory)
{
    {
        Par p(97001, kConta, "NULL");
        EXPECT_EQ(valida(entrada()), QList<hb::Aviso>{kEmHomologacao});
        EXPECT_EQ(CodificaTexto(QStringLiteral("D"), p.coluna("chave_boleto"), QString()),
                  hb::MontarChaveHomologacao(entrada()));
        EXPECT_EQ(p.coluna("concat_ws('|', homologado, versao_chave_boleto, usuario_chave_boleto, "
                           "data_chave_boleto is not null)"),
                  QStringLiteral("0|1|FATURISTA|t"));
        EXPECT_EQ(sql(QStringLiteral("select string_agg(concat_ws('|', h.sequencial_conta_corrente, h.tipo, "
                                     "h.sequencial_titulo_receber, h.usuario, h.data = b.data_chave_boleto), ';') "
                                     "from zorva_fin.historico_homologacao h join zorva_fin.homologacao_boleto b "
                                     "on b.id_homologacao_boleto = 97001 where h.id_especie_cobranca = %1")
                          .arg(kEspecie)),
                  QStringLiteral("97001|B|97001|FATURISTA|t"));
        EXPECT_TRUE(divergencias().isEmpty());
        EXPECT_EQ(hb::HomologacaoAtual().Id_homologacao_boleto, 0);
    }
    {
        Par p(97001, kConta, "0", "2");
        EXPECT_EQ(valida(entrada()), QList<hb::Aviso>{kEmHomologacao});
        EXPECT_EQ(p.coluna("concat_ws('|', coalesce(chave_boleto, '<nula>'), homologado, versao_chave_boleto)"),
                  QStringLiteral("<nula>|0|2"));
    }
}

// A homologated pair compares the configuration with its snapshot: each changed part a row with
// its label, the old and the new text, the pair and the title; a part null on both sides and line
// breaks in the observation give none; a "|" inside a value, or an empty snapshot, changes the
// count of parts and gives the one row of the count with its box.
TEST_F(SlipHomologation, AHomologatedPairListsWhatChangedSinceItsSnapshot)
{
    struct Caso {
        const char *nome;
        std::function<void(hb::Entrada &)> muda;
        QStringList esperado;
        QList<hb::Aviso> avisos;
    };
    const QString par = QStringLiteral("=97001=97001=97001");
    const Caso casos[] = {
        {"nothing changed", [](hb::Entrada &) {}, {}, {}},
        {"line breaks in the observation",
         [](hb::Entrada &e) { e.observacaoBoleto = QStringLiteral("Não receber\r\n após 60\n dias."); },
         {},
         {}},
        {"two fields",
         [](hb::Entrada &e) {
             e.titulo[QStringLiteral("CARTEIRA_IMPRESSAO")] = QStringLiteral("17");
             e.titulo[QStringLiteral("ACEITE_COBRANCA")] = QStringLiteral("S");
         },
         {QStringLiteral("Aceite==S") + par, QStringLiteral("Carteira Boleto=09=17") + par},
         {}},
        {"an agency value",
         [](hb::Entrada &e) { e.dadosAgenciaBoleto = QStringLiteral("3346|9||||"); },
         {QStringLiteral("Agencia Default=3345=3346") + par},
         {}},
        {"a value holding the separator",
         [](hb::Entrada &e) { e.titulo[QStringLiteral("NOME_CEDENTE")] = QStringLiteral("Frigorífico | Filial"); },
         {QString::fromUtf16(hb::kCampoQuantidade) + QStringLiteral("=57=58") + par},
         {kQuantidade}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Par p(97001, kConta, "NULL");
        valida(entrada());
        p.homologa();
        const QString snapshot = p.coluna("chave_boleto");
        hb::Entrada e = entrada();
        c.muda(e);
        EXPECT_EQ(valida(e), c.avisos);
        EXPECT_EQ(divergencias(), c.esperado);
        EXPECT_EQ(p.coluna("chave_boleto"), snapshot);
        EXPECT_EQ(
            sql(QStringLiteral("select count(*) from zorva_fin.historico_homologacao where id_especie_cobranca = %1")
                    .arg(kEspecie)),
            QStringLiteral("1"));
    }
    // an empty snapshot
    Par p(97001, kConta, "1");
    EXPECT_EQ(valida(entrada()), QList<hb::Aviso>{kQuantidade});
    EXPECT_EQ(divergencias(), QStringList{QString::fromUtf16(hb::kCampoQuantidade) + QStringLiteral("=-1=57") + par});
    // a homologated pair of another version compares nothing, and the next check starts afresh
    exec(QStringLiteral(
        "update zorva_fin.homologacao_boleto set versao_chave_boleto = 2 where id_homologacao_boleto = 97001"));
    EXPECT_TRUE(valida(entrada()).isEmpty());
    EXPECT_TRUE(divergencias().isEmpty());
}

// The pair is that of the correspondent account when the title has one; a pair without a row is
// not checked (and leaves no divergence of an earlier check).
TEST_F(SlipHomologation, ThePairIsLookedUpByTheCorrespondentAccountFirst)
{
    Par proprio(97001, kConta, "NULL");
    Par correspondente(97002, kCorrespondente, "NULL");
    hb::Entrada e = entrada();
    e.titulo[QStringLiteral("SEQ_CONTA_CORRESPONDENTE")] = kCorrespondente;
    valida(e);
    EXPECT_EQ(proprio.coluna("coalesce(chave_boleto, 'nula')"), QStringLiteral("nula"));
    EXPECT_NE(correspondente.coluna("coalesce(chave_boleto, 'nula')"), QStringLiteral("nula"));

    exec(QStringLiteral("insert into zorva_fin.divergencia_homologacao_boleto (campo_alterado) values ('anterior')"),
         true);
    e.titulo[QStringLiteral("SEQ_CONTA_CORRESPONDENTE")] = 97999;
    EXPECT_TRUE(valida(e).isEmpty());
    EXPECT_TRUE(divergencias().isEmpty());
    EXPECT_FALSE(hb::ExisteDivergenciaHomologacao(BaseDados()));
}

// A step that fails reaches the caller and leaves the pair being checked cleared.
TEST_F(SlipHomologation, AFailingStepLeavesThePairCleared)
{
    Par p(97001, kConta, "1");
    exec(QStringLiteral(
        "update zorva_fin.homologacao_boleto set chave_boleto = 'ZZ' where id_homologacao_boleto = 97001"));
    EXPECT_THROW(valida(entrada()), platform::Exception);
    EXPECT_EQ(hb::HomologacaoAtual().Id_homologacao_boleto, 0);
    EXPECT_TRUE(hb::HomologacaoAtual().Chave_boleto.isEmpty());
}

// Two workstations checking at once: each sees, and empties, only its own divergences, and the
// second's check never erases the first's.
TEST_F(SlipHomologation, TheDivergencesOfOneWorkstationAreItsOwn)
{
    Par p(97001, kConta, "1");
    valida(entrada()); // an empty snapshot: one row of the count on this connection
    ASSERT_EQ(divergencias().size(), 1);

    PGconn *conexao = TestDatabase::instance().openHostSession();
    platform::db::Database outra(QStringLiteral("OutraEstacao"));
    outra.attach(conexao);
    auto fecha = qScopeGuard([&] {
        outra.detach();
        PQfinish(conexao);
    });
    EXPECT_FALSE(hb::ExisteDivergenciaHomologacao(outra));
    hb::Entrada e = entrada();
    {
        platform::db::Transaction t(outra);
        hb::ValidarHomologacaoBoleto(outra, e);
        t.commit();
    }
    EXPECT_EQ(hb::DivergenciasDaConexao(outra).size(), 1);
    EXPECT_EQ(divergencias().size(), 1);
    // the second workstation's next check, of a pair without a row, empties only its own rows
    e.titulo[QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")] = 97999;
    {
        platform::db::Transaction t(outra);
        hb::ValidarHomologacaoBoleto(outra, e);
        t.commit();
    }
    EXPECT_FALSE(hb::ExisteDivergenciaHomologacao(outra));
    EXPECT_TRUE(hb::ExisteDivergenciaHomologacao(BaseDados()));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from zorva_fin.divergencia_homologacao_boleto_dados")),
              QStringLiteral("1"));
}

} // namespace
