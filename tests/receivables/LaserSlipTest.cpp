// Laser slips of "Detalhe Nota Faturada" ("Impressão a &Laser"): the refusals before anything
// prints, one slip per open title of the chosen bank with its nosso-número drawn once by the
// database and the range warning, a bank the slip component does not define stopping the run
// before its number is drawn, the slip COM component's accounts, and what the window hands the
// slip component (portfolio, instruction lines, markers, payer's document).
#include "BoletoLaser.h"
#include "Builders.h"
#include "HostDriver.h"
#include "ImpressosDiretos.h"
#include "NotasManuais.h"
#include "TestDatabase.h"
#include "U_Nota_Faturada_Detalhe_Impressao.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "report/Output.h"
#include "slip/BankRules.h"
#include "slip/Titulo.h"
#include "ui/Form.h"
#include "ui/Guard.h"
#include "ui/ScriptedUi.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace ui = platform::ui;

namespace {

void exec(const QString &s)
{
    TestDatabase::instance().exec(s);
}

QString valor(const QString &sql)
{
    return TestDatabase::instance().scalar(sql);
}

// A load of one order with two invoices: 7101 with a title of bank 237 (account 8702, the
// account's own counter, its range ending soon) and a title of bank 1 (account 8701), 7102 with
// a title of bank 237 of 300,01 whose client has an alphanumeric CNPJ and an abatement
// instruction of 12,50. Every account is homologated for slips; bank 237's observation has the
// markers.
struct CargaLaser {
    Empresa empresa;
    ClienteFinanceiro a{
        {QStringLiteral("Açougue Boa Carne Ltda"), QStringLiteral("BOA CARNE"), QStringLiteral("45.210.338/0001-91")}},
        b{{QStringLiteral("Mercado Alfa Numérico Ltda"), QStringLiteral("ALFA"), QStringLiteral("12.ABC.345/01DE-35")}};
    std::vector<std::unique_ptr<TituloReceber>> titulos;
    const qint64 romaneio = 87001;
    explicit CargaLaser(const char *metodo = "METODO_A")
    {
        const QString e = QString::number(empresa.codigo());
        exec(
            QStringLiteral(
                "insert into zorva_fin.parametros (id_parametro, codigo_empresa, imprime_boleto_laser) "
                "  values ((select coalesce(max(id_parametro), 0) + 1 from zorva_fin.parametros), %1, 1);"
                "insert into zorva_ven.parametros (codigo_empresa, desconto_abatimento_boleto) values (%1, 1);"
                "update zorva.config_zorva set calculo_faturamento = '%4';"
                "insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito, nome) values"
                "  (8701, 1, '1606', '3', 'AG BB'), (8702, 237, '3381', '2', 'AG BRADESCO');"
                "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito,"
                "  sequencial_agencia, nome, codigo_empresa, codigo_empresa_banco, nosso_numero_fim, numero_boleto,"
                "  flag_mensagem, quantidade_resta_msg, nome_beneficiario) values"
                "  (8701, 1, '6809350', '1', 8701, 'COBRANCA BB', %1, '050094', 99999, 1447, 0, 0, 'Frigorífico Teste'),"
                "  (8702, 237, '0000633', '5', 8702, 'COBRANCA BRAD', %1, null, 15249765, 15249759, 1, 10,"
                "   'Frigorífico Teste');"
                "update zorva_fin.conta_corrente set observacao_boleto = "
                "  'NF <numero nota> PED <numero pedido> CLI <codigo cliente>/<codigo agente><valor abatimento> "
                "MULTA <valor_multa>' where sequencial_conta_corrente = 8702;"
                "insert into zorva_fin.carteira (codigo_carteira, descricao, carteira_impressao, especie_boleto) values"
                "  (8711, 'BB 18', '18', 'DM'), (8721, 'BRAD 09', '09', 'DM');"
                "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco,"
                "  codigo_carteira) values"
                "  (8711, 'COBRANCA BB', 'CO', 1, 8711), (8721, 'COBRANCA BRAD', 'CO', 237, 8721);"
                "insert into zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca,"
                "  sequencial_conta_corrente, homologado) values (8711, 8711, 8701, 1), (8721, 8721, 8702, 1);"
                "insert into zorva_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao,"
                "  complemento, tipo_complemento) values (8701, 'ABATIMENTO', 'A', 1, 'N');"
                "insert into zorva_ven.romaneio (sequencial_romaneio, codigo_empresa, distribuir) values (87001, %1, 0);"
                "insert into zorva_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, sequencial_romaneio,"
                "  codigo_cliente) values (87001, %1, 701, 87001, %2);"
                "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, valor_total,"
                "  data_emissao, sequencial_pedido, codigo_cliente) values"
                "  (87101, %1, 7101, 800.00, date '2026-03-02', 87001, %2),"
                "  (87102, %1, 7102, 300.01, date '2026-03-02', 87001, %3)")
                .arg(e)
                .arg(a.codigo())
                .arg(b.codigo())
                .arg(QLatin1String(metodo)));
        titulo("T-7101-1", 237, 8721, 8702, 87101, a.codigo(), "500.00");
        titulo("T-7101-2", 1, 8711, 8701, 87101, a.codigo(), "300.00");
        titulo("T-7102-1", 237, 8721, 8702, 87102, b.codigo(), "300.01");
        exec(QStringLiteral("insert into zorva_fin.instrucao_titulo (sequencial_instrucao_receber,"
                            " sequencial_titulo_receber, codigo_instrucao_cobranca, complemento) values (87001, %1, "
                            "8701, '12,50')")
                 .arg(titulos.back()->sequencial()));
    }
    ~CargaLaser()
    {
        titulos.clear();
        exec(QStringLiteral("delete from zorva_fin.instrucao_titulo where sequencial_instrucao_receber = 87001;"
                            "delete from zorva_fin.relacionamento_titulo_receber where sequencial_pedido = 87001;"
                            "delete from zorva_mat.nota_saida where sequencial_nota_saida in (87101, 87102);"
                            "delete from zorva_ven.pedido where sequencial_pedido = 87001;"
                            "delete from zorva_ven.romaneio where sequencial_romaneio = 87001;"
                            "delete from zorva_fin.instrucao_cobranca where codigo_instrucao_cobranca = 8701;"
                            "delete from zorva_fin.homologacao_boleto where id_homologacao_boleto in (8711, 8721);"
                            "delete from zorva_fin.especie_cobranca where id_especie_cobranca in (8711, 8721);"
                            "delete from zorva_fin.carteira where codigo_carteira in (8711, 8721);"
                            "delete from zorva_fin.conta_corrente where sequencial_conta_corrente in (8701, 8702);"
                            "delete from zorva_fin.agencia where sequencial_agencia in (8701, 8702);"
                            "delete from zorva_ven.parametros where codigo_empresa = %1;"
                            "delete from zorva_fin.parametros where codigo_empresa = %1")
                 .arg(empresa.codigo()));
    }
    void titulo(const char *numero, int banco, qint64 especie, qint64 conta, qint64 nota, qint64 cliente, const char *v)
    {
        TituloReceberDados d;
        d.numero = QLatin1String(numero);
        d.banco = banco;
        d.especieCobranca = especie;
        d.contaCorrente = conta;
        d.cliente = cliente;
        d.valor = QLatin1String(v);
        d.multa = QStringLiteral("2");
        d.emissao = QDate(2026, 3, 2);
        d.vencimento = QDate(2026, 4, 1);
        d.empresaLocal = 1;
        titulos.push_back(std::make_unique<TituloReceber>(empresa, d));
        exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_nota_saida = %2 where "
                            "sequencial_titulo_receber = %1;"
                            "insert into zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
                            "  sequencial_nota_saida, sequencial_pedido) values (%1, %2, 87001)")
                 .arg(titulos.back()->sequencial())
                 .arg(nota));
    }
    QString numeroBanco(int i) const
    {
        return valor(QStringLiteral("select coalesce(numero_titulo_banco, '') from zorva_fin.titulo_receber where "
                                    "sequencial_titulo_receber = %1")
                         .arg(titulos.at(i)->sequencial()));
    }
};

QString texto(const platform::report::Page &p, const char *nome)
{
    const platform::report::PageItem *i = nullptr;
    for (const platform::report::PageItem *x : p.itemsNamed(QLatin1String(nome)))
        if (x->kind == platform::report::PageItem::Text)
            i = x;
    return i ? i->text() : QString();
}

struct JanelaLaser {
    ui::ScriptedUi roteiro;
    std::unique_ptr<TF_Nota_Faturada_Detalhe_Impressao> w_;
    TF_Nota_Faturada_Detalhe_Impressao &w;
    explicit JanelaLaser(const CargaLaser &c) : w_(ui::make<TF_Nota_Faturada_Detalhe_Impressao>()), w(*w_)
    {
        roteiro.clock = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::LocalTime);
        w.PreparaRomaneio(c.empresa.codigo(), c.romaneio, 0, QStringLiteral("N"));
        w.show();
    }
    void laser(int banco)
    {
        w.CurrencyEdit1->setValue(qint64(banco));
        ui::guarded([this] { w.B_ImpressaoLaser->onClick(w.B_ImpressaoLaser); });
    }
    QStringList mensagens() const
    {
        QStringList m;
        for (const auto &x : roteiro.messages)
            m << x.text;
        return m;
    }
};

class LaserSlips : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
};

// The run over bank 237: one slip per open title of the bank in invoice order, each number drawn
// from the account's counter and stored once, the range warning shown (its end is near), the
// payer's alphanumeric CNPJ printed with its letters, the typed line the component computed and
// the observation's markers filled; a second run reprints with the same numbers.
TEST_F(LaserSlips, PrintsOneSlipPerTitleOfTheBankWithItsNumberDrawnOnce)
{
    CargaLaser c;
    JanelaLaser j(c);
    ASSERT_TRUE(j.w.B_ImpressaoLaser->isVisible() || !j.w.b_imprime->isEnabled());
    ImpressosDiretos impressos;
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; }); // the range warning
    j.laser(237);
    ASSERT_EQ(impressos.jobs.size(), 1) << qPrintable(j.mensagens().join('\n'));
    const auto paginas = impressos.paginas();
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(c.numeroBanco(0), "15249760");
    EXPECT_EQ(c.numeroBanco(1), ""); // bank 1 was not chosen
    EXPECT_EQ(c.numeroBanco(2), "15249761");
    EXPECT_EQ(j.roteiro.modalWindows.count(QStringLiteral("F_MensagemNossoNumero")), 2);

    // the first slip: the typed line the component composes for the same title
    EXPECT_EQ(texto(paginas.at(0), "Ficha.NossoNumero").contains("15249760"), true)
        << qPrintable(texto(paginas.at(0), "Ficha.NossoNumero"));
    EXPECT_TRUE(texto(paginas.at(0), "Ficha.LinhaDigitavel").startsWith("23793.3810")) // bank, branch, wallet 09
        << qPrintable(texto(paginas.at(0), "Ficha.LinhaDigitavel"));
    const QString instrucoes = texto(paginas.at(0), "Ficha.Instrucoes");
    EXPECT_TRUE(instrucoes.contains("NF 7101 PED 701 CLI")) << qPrintable(instrucoes);
    EXPECT_FALSE(instrucoes.contains("Abatimento")) << qPrintable(instrucoes);
    EXPECT_TRUE(instrucoes.contains("MULTA 10.00")) << qPrintable(instrucoes);
    // the second: the alphanumeric payer and the abatement of its instruction
    EXPECT_TRUE(texto(paginas.at(1), "Ficha.Pagador").contains("12.ABC.345/01DE-35"))
        << qPrintable(texto(paginas.at(1), "Ficha.Pagador"));
    EXPECT_TRUE(texto(paginas.at(1), "Ficha.Instrucoes").contains(" Conceder Abatimento de R$12,50 sobre o Valor"))
        << qPrintable(texto(paginas.at(1), "Ficha.Instrucoes"));

    // the barcode read back from the printed page: bank 237, the due date 01/04/2026 as factor 1403
    // (the count started again at 1000 on 22/02/2025) and the value 500,00
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty() && !QStandardPaths::findExecutable("zbarimg").isEmpty()) {
        QTemporaryDir pasta;
        const QString pdf = QDir(pasta.path()).filePath("slip.pdf");
        platform::report::Document d;
        d.pages << paginas.at(0);
        platform::report::writePdf(d, pdf);
        QProcess::execute("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, QDir(pasta.path()).filePath("p")});
        QProcess zbar;
        zbar.start("zbarimg", {"--raw", "-q", "-Sdisable", "-Si25.enable", QDir(pasta.path()).filePath("p.png")});
        zbar.waitForFinished();
        const QString codigo = QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
        ASSERT_EQ(codigo.size(), 44) << qPrintable(codigo);
        EXPECT_EQ(codigo.left(3), "237");
        EXPECT_EQ(codigo.mid(5, 4), "1403");
        EXPECT_EQ(codigo.mid(9, 10), "0000050000");
    }

    // reprinted: the same numbers, the counter untouched
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; });
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; });
    j.laser(237);
    EXPECT_EQ(c.numeroBanco(0), "15249760");
    EXPECT_EQ(c.numeroBanco(2), "15249761");
    EXPECT_EQ(valor("select numero_boleto from zorva_fin.conta_corrente where sequencial_conta_corrente = 8702"),
              "15249761");
}

// What stops the run before anything prints, each with its message.
TEST_F(LaserSlips, RefusalsPrintNothing)
{
    CargaLaser c;
    const QString contaPadrao =
        valor(QStringLiteral("select sequencial_conta_corrente from zorva_fin.banco where codigo_banco = 1"));
    struct Caso {
        const char *nome;
        int banco;
        std::function<void(JanelaLaser &)> prepara;
        QString mensagem, desfaz;
    };
    const QList<Caso> casos = {
        {"bank 0", 0, {}, QStringLiteral("Não é possível imprimir os boletos para o banco 000!!!"), {}},
        {"no row selected",
         237,
         [](JanelaLaser &j) { j.w.DBGrid1->clearRowSelection(); },
         QStringLiteral("Selecione alguma Nota para poder imprimir o boleto!!!"),
         {}},
        {"no titles of the bank", 341, {}, QStringLiteral("Não há boletos a serem impressos para este banco!"), {}},
        {"no account", 1,
         [](JanelaLaser &) {
             exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_conta_corrente = null "
                                 "where numero_titulo = 'T-7101-2';"
                                 "update zorva_fin.banco set sequencial_conta_corrente = null where codigo_banco = 1"));
         },
         QStringLiteral("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"),
         QStringLiteral("update zorva_fin.titulo_receber set sequencial_conta_corrente = 8701 "
                        "where numero_titulo = 'T-7101-2'; update zorva_fin.banco set sequencial_conta_corrente = ") +
             (contaPadrao.isEmpty() ? QStringLiteral("null") : contaPadrao) +
             QStringLiteral(" where codigo_banco = 1")},
        {"not homologated", 1,
         [](JanelaLaser &) {
             exec(QStringLiteral("update zorva_fin.homologacao_boleto set id_especie_cobranca = 0 "
                                 "where id_homologacao_boleto = 8711"));
         },
         QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta"),
         QStringLiteral("update zorva_fin.homologacao_boleto set id_especie_cobranca = 8711 "
                        "where id_homologacao_boleto = 8711")},
    };
    for (const Caso &caso : casos) {
        JanelaLaser j(c);
        if (caso.prepara)
            caso.prepara(j);
        ImpressosDiretos impressos;
        j.laser(caso.banco);
        EXPECT_TRUE(impressos.jobs.isEmpty()) << caso.nome;
        EXPECT_TRUE(j.mensagens().join('\n').contains(caso.mensagem))
            << caso.nome << qPrintable(j.mensagens().join('\n'));
        EXPECT_EQ(c.numeroBanco(0) + c.numeroBanco(1) + c.numeroBanco(2), "") << caso.nome;
        if (!caso.desfaz.isEmpty())
            exec(caso.desfaz);
    }
}

// A title whose bank or wallet the slip component does not define stops the run before its
// number is drawn; the slips before it print with their numbers.
TEST_F(LaserSlips, AnUndefinedWalletStopsTheRunBeforeItsNumberKeepingTheEarlierSlips)
{
    CargaLaser c;
    exec(QStringLiteral(
             "update zorva_fin.titulo_receber set id_especie_cobranca = 8799 where sequencial_titulo_receber = "
             "%1; insert into zorva_fin.carteira (codigo_carteira, descricao, carteira_impressao) values (8799, 'X', "
             "'19'); insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, "
             "codigo_banco, codigo_carteira) values (8799, 'COBRANCA 19', 'CO', 237, 8799)")
             .arg(c.titulos.at(2)->sequencial()));
    JanelaLaser j(c);
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; });
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; });
    ImpressosDiretos impressos;
    j.laser(237);
    EXPECT_EQ(impressos.paginas().size(), 1);
    EXPECT_EQ(c.numeroBanco(0), "15249760");
    EXPECT_EQ(c.numeroBanco(2), "");
    EXPECT_TRUE(j.mensagens().join('\n').contains("237")) << qPrintable(j.mensagens().join('\n'));
    exec(QStringLiteral(
        "update zorva_fin.titulo_receber set id_especie_cobranca = 8721 where id_especie_cobranca = 8799;"
        "delete from zorva_fin.especie_cobranca where id_especie_cobranca = 8799;"
        "delete from zorva_fin.carteira where codigo_carteira = 8799"));
}

// An account that prints through the slip COM component: without the image folder the run stops
// after the number is drawn; with it the document is printed in its turn, the folder given its
// separator, no mail user or password set.
TEST_F(LaserSlips, TheComComponentAccountPrintsInItsTurn)
{
    CargaLaser c;
    exec(QStringLiteral(
        "update zorva_fin.conta_corrente set utiliza_cobrebemx = 1, codigo_cedente = '050094' where sequencial_conta_corrente = 8701"));
    {
        JanelaLaser j(c);
        ImpressosDiretos impressos;
        j.laser(1);
        EXPECT_TRUE(impressos.jobs.isEmpty());
        EXPECT_TRUE(j.mensagens().join('\n').contains(
            QStringLiteral("É necessário informar o caminho das imagens nos Parâmetros Financeiro! ")));
        EXPECT_EQ(c.numeroBanco(1), "1448"); // the number is drawn before the component prints
    }
    exec(QStringLiteral(
             "update zorva_fin.parametros set caminho_imagens_cobrebemx = '/opt/imagens' where codigo_empresa = %1")
             .arg(c.empresa.codigo()));
    JanelaLaser j(c);
    ImpressosDiretos impressos;
    j.laser(1);
    ASSERT_TRUE(j.w.CobreBemX);
    ASSERT_EQ(impressos.jobs.size(), 1) << qPrintable(j.mensagens().join('\n') + " / " + j.w.CobreBemX->CodigoCedente +
                                                      " / " + j.w.CobreBemX->Carteira);
    EXPECT_EQ(impressos.nomes.first(), "Boleto T-7101-2");
    ASSERT_TRUE(j.w.CobreBemX);
    EXPECT_EQ(j.w.CobreBemX->PadroesBoleto.PadroesBoletoImpresso.CaminhoImagensCodigoBarras, "/opt/imagens/");
    EXPECT_EQ(j.w.CobreBemX->PadroesBoleto.PadroesBoletoImpresso.ArquivoLogotipo, "/opt/imagens/BannerCBX.gif");
    EXPECT_TRUE(j.w.CobreBemX->PadroesBoleto.PadroesBoletoEmail.SMTP.Usuario.isEmpty());
    EXPECT_TRUE(j.w.CobreBemX->PadroesBoleto.PadroesBoletoEmail.SMTP.Senha.isEmpty());
    ASSERT_EQ(j.w.CobreBemX->DocumentosCobranca.size(), 1);
    EXPECT_EQ(j.w.CobreBemX->DocumentosCobranca.first().NossoNumero, "1448");
    EXPECT_EQ(j.w.CobreBemX->CodigoAgencia, "1606-3");
    EXPECT_EQ(j.w.CobreBemX->NumeroContaCorrente, "6809350-1");
}

TEST_F(LaserSlips, PortfolioRulesFirstMatchWins)
{
    using boleto_laser::Carteira;
    struct Caso {
        const char *impressao;
        int banco, tipo, registrada;
        const char *metodo, *esperado;
    };
    const Caso casos[] = {
        {"17", 741, 0, 1, "", "19"},       {"17", 399, 0, 1, "", "CSB"},      {"17", 399, 0, 0, "", "CNR"},
        {"17", 399, 1, 1, "", "17"},       {"17", 1, 0, 1, "", "17"},         {"", 453, 0, 1, "", "CS-46"},
        {"", 422, 0, 1, "METODO_H", "02"}, {"", 422, 0, 1, "METODO_A", "09"}, {"", 399, 1, 1, "", "CSB"},
        {"", 399, 1, 0, "", "CNR"},        {"", 741, 0, 1, "", "19"},         {"", 237, 0, 1, "", "09"},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(Carteira(QLatin1String(k.impressao), k.banco, k.tipo, k.registrada, QLatin1String(k.metodo),
                           QStringLiteral("09")),
                  QLatin1String(k.esperado))
            << k.banco << ' ' << k.impressao;
    EXPECT_EQ(boleto_laser::BancoDoCedente(107), "237");
    EXPECT_EQ(boleto_laser::BancoDoCedente(741), "237");
    EXPECT_EQ(boleto_laser::BancoDoCedente(1), "001");
    EXPECT_EQ(boleto_laser::PastaComSeparador("C:\\CobreBemX"), "C:\\CobreBemX\\");
    EXPECT_EQ(boleto_laser::PastaComSeparador("/opt/cbx/"), "/opt/cbx/");
}

// The instruction lines of "METODO_B" for local company 1 by the value (300,00 protests after 20
// days, 300,01 after 5), with the cedent's CNPJ and the client and agent codes of the invoice.
TEST_F(LaserSlips, InstructionLinesOfMethodBByTheValue)
{
    attachLibrary();
    for (const auto &[v, protesto] : {std::pair{"300.00", "PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO"},
                                      std::pair{"300.01", "PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO"}}) {
        platform::db::Query q(nullptr, BaseDados());
        q.setSql(QStringLiteral("SELECT %1::numeric AS valor, 1 AS empresa_local, 237 AS codigo_banco, "
                                "NULL::numeric AS banco_correspondente, 2::numeric AS multa, '55/9' AS "
                                "codigo_cliente_representante, 7101 AS nota_saida")
                     .arg(QLatin1String(v)));
        q.open();
        boleto_laser::Contexto ctx;
        ctx.metodoFaturamento = QStringLiteral("METODO_B");
        ctx.cedente.cgc = QStringLiteral("11.222.333/0001-81");
        platform::slip::Titulo t;
        EXPECT_EQ(boleto_laser::InstrucoesTitulo(t, q, ctx),
                  (QStringList{"  ", QLatin1String(protesto), "  ", "C.N.P.J./CEDENTE - 11.222.333/0001-81", "  ", "  ",
                               "  ", "(55/9) (NF: 7101)"}));
    }
}

// The window as the load's invoiced notes open it in the loaded library (the demo's load 8951 of
// company 1, which prints by laser): its invoices with their banks, the laser button instead of
// the dot-matrix one, and the laser refused for "Banco" 0.
TEST(LaserSlipsDriven, TheLoadsInvoicesShowWithTheLaserButtonAndBankZeroIsRefused)
{
    QTemporaryDir dir;
    const testing_support::HostRun r = testing_support::runHost(
        testing_support::entryArgs(ZORVA_CATTLEBILLING_PATH, "ex_boletos_nota_faturada",
                                   {QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--documents"),
                                    QStringLiteral("load-lists:8951")}),
        QStringLiteral(R"(
window "Detalhe Nota Faturada"
cells DBGrid1
visible B_ImpressaoLaser
enabled b_imprime
text Label_NomeBanco
grab F_Nota_Faturada_Detalhe_Impressao %1/boletos.png
focus CurrencyEdit1
key Ctrl+A
type 0
click B_ImpressaoLaser
message
answer OK
close F_Nota_Faturada_Detalhe_Impressao
)")
            .arg(dir.path()));
    ASSERT_TRUE(r.ok()) << r.log();
    const QList<QStringList> linhas = testing_support::rowsOf(r.result(2));
    ASSERT_EQ(linhas.size(), 3) << r.log(); // 18901 of bank 1, 18902 and 18903 of bank 237
    QStringList notas;
    for (const QStringList &l : linhas)
        notas << l.value(0) + u'/' + l.value(1);
    notas.sort();
    EXPECT_EQ(notas, (QStringList{"1/18901", "237/18902", "237/18903"})) << r.log();
    EXPECT_EQ(r.result(3).toBool(), true);
    EXPECT_EQ(r.result(4).toBool(), false);
    EXPECT_EQ(r.result(5).toString(), QStringLiteral("Banco Federal Agrícola S.A."));
    EXPECT_EQ(r.result(11)[QStringLiteral("text")].toString(),
              QStringLiteral("Não é possível imprimir os boletos para o banco 000!!!"));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("boletos.png"))).isNull());
}

// A number the database refuses (the account's range has ended) stops the run there: the slips
// before it print with their numbers, the refused title keeps none.
TEST_F(LaserSlips, ARefusedNumberStopsTheRunKeepingTheEarlierSlips)
{
    CargaLaser c;
    exec(QStringLiteral("update zorva_fin.conta_corrente set nosso_numero_fim = 15249760, flag_mensagem = 0 "
                        "where sequencial_conta_corrente = 8702"));
    JanelaLaser j(c);
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; }); // the range warning of the first
    j.roteiro.onModal([](QDialog &) { return ui::mrOk; }); // the error dialog
    ImpressosDiretos impressos;
    j.laser(237);
    EXPECT_EQ(impressos.paginas().size(), 1);
    EXPECT_EQ(c.numeroBanco(0), "15249760");
    EXPECT_EQ(c.numeroBanco(2), "");
    EXPECT_EQ(valor("select numero_boleto from zorva_fin.conta_corrente where sequencial_conta_corrente = 8702"),
              "15249760");
}

// The title object for rows of the laser query (a row of the query's columns made up here): the
// cedent bank of 107 and 741, the payer's and guarantor's documents with their letters, abatement
// or discount by the invoicing method, the interest of "METODO_C", the document kind; and the COM
// document refusing an empty number.
TEST_F(LaserSlips, TheTitleObjectFromTheRow)
{
    attachLibrary();
    // Every column of the laser query the slip reads, with the values given over these.
    auto linha = [](const QMap<QString, QString> &valores) {
        QMap<QString, QString> c = {{"codigo_banco", "741"},
                                    {"banco_correspondente", "NULL::numeric"},
                                    {"empresa_local", "1"},
                                    {"valor", "500.00::numeric"},
                                    {"valor_desconto", "25.00::numeric"},
                                    {"data_desconto", "date '2026-03-20'"},
                                    {"mora_diaria", "0.10::numeric"},
                                    {"multa", "2::numeric"},
                                    {"valor_multa", "10.00::numeric"},
                                    {"especie_boleto", "'DMI'"},
                                    {"carteira_impressao", "NULL"},
                                    {"carteira", "'09'"},
                                    {"tipo_cobranca_carteira", "NULL::numeric"},
                                    {"cnpj_cliente", "'12.ABC.345/01DE-35'"},
                                    {"tipo_inscricao", "'J'"},
                                    {"imprime_sacador_avalista", "1"},
                                    {"sacador_avalista", "'Garantidora Ltda'"},
                                    {"cnpj", "'11.222.333/0001-81'"},
                                    {"nome_cliente", "'Cliente'"},
                                    {"endereco", "'Rua A'"},
                                    {"bairro", "'Centro'"},
                                    {"cidade", "'Dourados'"},
                                    {"uf", "'MS'"},
                                    {"cep", "'79800000'"},
                                    {"codigo_cedente", "'12345'"},
                                    {"digito_cedente", "'7'"},
                                    {"local_pagamento", "NULL"},
                                    {"numero_titulo", "'T-1'"},
                                    {"numero_documento", "'NF-1'"},
                                    {"data_vencimento", "date '2026-04-01'"},
                                    {"vencimento_juliano", "'0916'"},
                                    {"parcela", "'1/1'"},
                                    {"tipo_identificador_boleto", "NULL::numeric"},
                                    {"cobranca_registrada", "NULL::numeric"},
                                    {"nome_cedente", "'Frigorífico'"},
                                    {"imprime_endereco_cedente", "0"},
                                    {"endereco_cedente", "NULL"},
                                    {"complemento_cedente", "NULL"},
                                    {"identificacao_empresa_cobranca", "NULL"},
                                    {"codigo_empresa_banco", "NULL"},
                                    {"conta_corrente_default", "'0000633'"},
                                    {"digito_conta_corrente_default", "'5'"},
                                    {"tipo_conta", "NULL"},
                                    {"uso_banco_cobranca", "NULL"},
                                    {"imprime_digito_verificador", "1"},
                                    {"cip", "NULL"},
                                    {"aceite_cobranca", "'N'"},
                                    {"data_emissao", "date '2026-03-02'"},
                                    {"desconto_abatimento", "0::numeric"},
                                    {"nota_saida", "7101"},
                                    {"numero_pedido", "701"},
                                    {"codigo_cliente", "55"},
                                    {"codigo_representante", "9"},
                                    {"codigo_cliente_representante", "'55/9'"},
                                    {"codigo_cedente_formatado", "'633-5'"},
                                    {"html_boleto_cobrebemx", "NULL"}};
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            c[it.key()] = it.value();
        QStringList colunas;
        for (auto it = c.cbegin(); it != c.cend(); ++it)
            colunas << it.value() + QStringLiteral(" AS ") + it.key();
        auto q = std::make_unique<platform::db::Query>(nullptr, BaseDados());
        q->setSql(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")));
        q->open();
        return q;
    };
    platform::slip::Titulo t;
    boleto_laser::Contexto ctx;
    ctx.metodoFaturamento = QStringLiteral("METODO_A");
    ctx.calculoMora = QStringLiteral("METODO_C");
    ctx.nossoNumero = QStringLiteral("123");
    auto q = linha({});
    boleto_laser::PreencheTitulo(t, *q, ctx);
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo, "237");
    EXPECT_EQ(t.Carteira, "19");
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, "012ABC34501DE35");
    EXPECT_EQ(t.SacadoAvalista.NumeroCPFCGC, "011222333000181");
    EXPECT_EQ(t.Cedente.CodigoCedente, "000012345");
    EXPECT_EQ(t.LocalPagamento, "Dourados");
    EXPECT_EQ(t.EspecieDocumento, platform::slip::edDuplicataMercantialIndicacao);
    EXPECT_EQ(t.ValorDesconto, platform::Currency(25));
    EXPECT_EQ(t.DataDesconto, QDate(2026, 3, 20));
    EXPECT_TRUE(t.ValorAbatimento.isZero());
    EXPECT_EQ(t.ValorMoraJuros, platform::Currency::fromUnits(5000)); // 0,10 % of 500,00 a day
    ctx.metodoFaturamento = QStringLiteral("METODO_E");
    ctx.calculoMora.clear();
    boleto_laser::PreencheTitulo(t, *q, ctx);
    EXPECT_EQ(t.ValorAbatimento, platform::Currency(25));
    EXPECT_EQ(t.DataAbatimento, QDate(2026, 3, 20));
    EXPECT_TRUE(t.ValorDesconto.isZero());
    EXPECT_EQ(t.ValorMoraJuros, platform::Currency::fromUnits(1000));
    EXPECT_EQ(t.EspecieDocumento, platform::slip::edFatura); // "METODO_E" without observation
    EXPECT_EQ(t.Instrucoes, (QStringList{"Apos o vencimento cobrar 2%", "Sujeito a protesto apos 03 dias do vencimento",
                                         "***Ordem de pagamento nao quita o boleto***"}));

    platform::slip::ContaCorrente com;
    auto r = linha({{"codigo_banco", "237"}});
    ctx.nossoNumero.clear();
    EXPECT_THROW(boleto_laser::PreencheCobreBemX(com, *r, ctx, "/opt/cbx", "Frigorífico", "f@x"), platform::Exception);
    ctx.nossoNumero = QStringLiteral("000");
    try {
        boleto_laser::PreencheCobreBemX(com, *r, ctx, "/opt/cbx", "Frigorífico", "f@x");
        ADD_FAILURE() << "a zero number is refused";
    } catch (const platform::Exception &e) {
        EXPECT_EQ(e.message(), "Nosso Número em branco ou Inválido (000)");
    }
}

// A title of a COM account between two slips of the component prints in its turn: the slips before
// it go to the printer first, then its document, then the slips after it. Bank 104's account gets
// the number without its first character.
TEST_F(LaserSlips, AComTitleInTheMiddleOfTheRunPrintsInItsTurn)
{
    CargaLaser c;
    exec(
        QStringLiteral(
            "insert into zorva_fin.conta_corrente (sequencial_conta_corrente, codigo_banco, numero_conta, digito,"
            "  sequencial_agencia, nome, codigo_empresa, codigo_cedente, digito_cedente, utiliza_cobrebemx,"
            "  numero_boleto) values (8703, 237, '0000633', '5', 8702, 'COBRANCA CBX', %1, '633', '5', 1, 500),"
            "  (8704, 104, '621639', '0', 8704, 'COBRANCA CAIXA', %1, '621639', NULL, 1, 2400000000008911);"
            "insert into zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito, nome) values"
            "  (8704, 104, '0621', NULL, 'AG CAIXA');"

            "insert into zorva_fin.carteira (codigo_carteira, descricao, carteira_impressao) values (8741, 'RG', 'RG');"
            "insert into zorva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo, codigo_banco,"
            "  codigo_carteira, cobranca_registrada) values (8741, 'COBRANCA CAIXA', 'CO', 104, 8741, 1);"
            "insert into zorva_fin.homologacao_boleto (id_homologacao_boleto, id_especie_cobranca,"
            "  sequencial_conta_corrente, homologado) values (8741, 8741, 8704, 1);"
            "update zorva_fin.parametros set caminho_imagens_cobrebemx = 'C:\\CobreBemX' where codigo_empresa = %1;"
            "insert into zorva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, valor_total,"
            "  data_emissao, sequencial_pedido, codigo_cliente) values (87103, %1, 7103, 120.00, date '2026-03-02',"
            "  87001, %2)")
            .arg(c.empresa.codigo())
            .arg(c.a.codigo()));
    c.titulo("T-7103-1", 237, 8721, 8702, 87103, c.a.codigo(), "120.00");
    c.titulo("T-7101-9", 104, 8741, 8704, 87101, c.a.codigo(), "150.00");
    exec(QStringLiteral("update zorva_fin.titulo_receber set sequencial_conta_corrente = 8703 where "
                        "sequencial_titulo_receber = %1")
             .arg(c.titulos.at(2)->sequencial()));
    auto desfaz = qScopeGuard([] {
        exec(QStringLiteral(
            "delete from zorva_fin.relacionamento_titulo_receber where sequencial_nota_saida = 87103 or "
            "  sequencial_titulo_receber in (select sequencial_titulo_receber from zorva_fin.titulo_receber where "
            "  numero_titulo = 'T-7101-9');"
            "delete from zorva_fin.titulo_receber where numero_titulo in ('T-7103-1', 'T-7101-9');"
            "delete from zorva_mat.nota_saida where sequencial_nota_saida = 87103;"
            "delete from zorva_fin.homologacao_boleto where id_homologacao_boleto = 8741;"
            "delete from zorva_fin.especie_cobranca where id_especie_cobranca = 8741;"
            "delete from zorva_fin.carteira where codigo_carteira = 8741;"

            "update zorva_fin.titulo_receber set sequencial_conta_corrente = 8702 where sequencial_conta_corrente = 8703;"
            "delete from zorva_fin.conta_corrente where sequencial_conta_corrente in (8703, 8704);"
            "delete from zorva_fin.agencia where sequencial_agencia = 8704"));
    });
    {
        JanelaLaser j(c);
        j.roteiro.onModal([](QDialog &) { return ui::mrOk; }); // the range warning of T-7101-1
        ImpressosDiretos impressos;
        j.laser(237);
        ASSERT_EQ(impressos.nomes, (QStringList{"Boletos", "Boleto T-7102-1", "Boletos"}))
            << qPrintable(j.mensagens().join('\n'));
        EXPECT_EQ(impressos.jobs.at(0).pageCount(), 1);
        EXPECT_EQ(impressos.jobs.at(2).pageCount(), 1);
        EXPECT_EQ(c.numeroBanco(2), "501");
        EXPECT_EQ(j.w.CobreBemX->PadroesBoleto.PadroesBoletoImpresso.CaminhoImagensCodigoBarras, "C:\\CobreBemX\\");
    }
    JanelaLaser j(c);
    ImpressosDiretos impressos;
    j.laser(104);
    ASSERT_EQ(impressos.nomes, QStringList{"Boleto T-7101-9"}) << qPrintable(j.mensagens().join('\n'));
    EXPECT_EQ(c.numeroBanco(4), "2400000000008912");
    EXPECT_EQ(j.w.CobreBemX->DocumentosCobranca.first().NossoNumero, "400000000008912");
}

// From the manual invoice (its window open on the demo's invoice 18904 of company 1): the
// stand-alone laser query prints the invoice's one title, related to the invoice without an order.
TEST_F(LaserSlips, TheManualInvoicePrintsItsTitleThroughTheStandAloneQuery)
{
    struct NotaAberta : notas_manuais::NotaAvulsa {
        qint64 sequencial_nota_saida() const override { return 8954; }
    } nota;
    F_Nota_Avulsa = &nota;
    const auto limpa = qScopeGuard([] { F_Nota_Avulsa = nullptr; });
    ui::ScriptedUi roteiro;
    roteiro.onModal([](QDialog &) { return ui::mrOk; }); // the range of account 8951 is ending
    auto w = ui::make<TF_Nota_Faturada_Detalhe_Impressao>();
    w->PreparaNotaAvulsa(1, 8954);
    w->show();
    EXPECT_EQ(w->Q_Nota->recordCount(), 1);
    ImpressosDiretos impressos;
    w->CurrencyEdit1->setValue(qint64(1));
    ui::guarded([&] { w->B_ImpressaoLaser->onClick(w->B_ImpressaoLaser); });
    ASSERT_EQ(impressos.paginas().size(), 1);
    const QString numero = valor("select numero_titulo_banco from zorva_fin.titulo_receber where "
                                 "sequencial_titulo_receber = 8955");
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_TRUE(texto(impressos.paginas().first(), "Ficha.NossoNumero").contains(numero));
    EXPECT_EQ(texto(impressos.paginas().first(), "Ficha.NumeroDocumento"), "18904/1");
}

} // namespace
