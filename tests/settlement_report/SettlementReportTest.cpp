// The settlement report of an order: layout A's values against figures worked by hand, layouts B
// and C by lot sequence and single receipt with the producer invoices, the lots a report is
// printed for, the window's two opening roads and its advance, and the e-mail: the notification
// with its attachments written at once or not at all, its refusals, and no file left behind.
#include "Acertos.h"
#include "Builders.h"
#include "RomaneioAbateLayoutH.h"
#include "TestDatabase.h"
#include "U_OrdemCompraDetalheRelAdiantamento.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBNumericEdit.h"
#include "db/Query.h"
#include "report/Report.h"
#include "services/NotificacaoAcerto.h"
#include "ui/Form.h"
#include "ui/ScriptedUi.h"

#include <QCheckBox>
#include <QDir>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::db::Query;
using platform::report::Report;
namespace ui = platform::ui;

namespace {

void sql(const QString &s)
{
    TestDatabase::instance().exec(s);
}
QString scalar(const QString &s)
{
    return TestDatabase::instance().scalar(s);
}

// An order bought by carcass weight whose lots' price rows name a weight class, typification and
// quality of the demo (20 heads, 5,400 kg at 300 a unit each), in a company of layout `layout`.
struct Cenario {
    Empresa empresa;
    Pecuarista pecuarista;
    std::unique_ptr<OrdemCompra> ordem;

    Cenario(const QString &layout, int lotes = 1, const QString &unidade = QStringLiteral("A"))
        : empresa(EmpresaDados{.unidadeCompra = unidade}),
          pecuarista(PecuaristaDados{.cep = QStringLiteral("79108-600")})
    {
        OrdemCompraDados d;
        d.lotes.clear();
        for (int i = 0; i < lotes; ++i)
            d.lotes << LoteDados{};
        ordem = std::make_unique<OrdemCompra>(empresa, pecuarista, d);
        sql(QStringLiteral("update zorva_pec.parametros set layout_acerto = '%1', imprime_inss = 1 "
                           "where codigo_empresa = %2;"
                           "update zorva_pec.ordem_compra_gado set peso_morto = 1 where id_ordem_compra_gado = %3;"
                           "update zorva_pec.lote_abate_preco set id_classificacao_pesagem = 113, "
                           "  id_tipificacao_gado = 54, id_qualidade_carcaca = 21, especie_pauta = 1 "
                           " where id_lote_abate in (select id_lote_abate from zorva_pec.lote_abate "
                           "                          where id_ordem_compra_gado = %3);"
                           "update zorva_ven.entidade set email = 'pecuarista@teste.example' where id_entidade = %4;"
                           "update zorva_fis.empresa set e_mail_comprador = 'compras@teste.example' "
                           " where codigo_empresa = %2")
                .arg(layout)
                .arg(empresa.codigo())
                .arg(ordem->id())
                .arg(pecuarista.idEntidade()));
    }
    qint64 id() const { return ordem->id(); }
};

// The report window over order `ordem` for its lots in key list 1, not shown.
struct Janela {
    std::unique_ptr<TF_OrdemCompraDetalheRelAdiantamento, void (*)(TF_OrdemCompraDetalheRelAdiantamento *)> w{
        nullptr, [](TF_OrdemCompraDetalheRelAdiantamento *p) { delete p; }};
    explicit Janela(qint64 ordem, const QList<qint64> &lotes, int filtro = 1)
    {
        LimpaClausulaIn(1);
        for (qint64 l : lotes)
            GravaClausulaIn(1, l);
        w.reset(ui::create<TF_OrdemCompraDetalheRelAdiantamento>());
        w->vORDEM_COMPRA = ordem;
        w->vFILTRA_LOTE_ABATE = filtro;
        w->funruralDetalhe = {true, platform::Decimal::fromText(u"1.5"), QStringLiteral("1.5")};
        w->FormShow(nullptr);
    }
    TF_OrdemCompraDetalheRelAdiantamento *operator->() const { return w.get(); }
    QString a(const char *coluna)
    {
        w->RelatorioPreparado();
        return w->Q_RelatorioA->fieldByName(QLatin1String(coluna)).asDecimal().toString();
    }
};

class SettlementReport : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
    ui::ScriptedUi u;
};

} // namespace

// Layout A's gross, Funrural and net over one lot of 5,400 kg at 300: per arroba the row is worth
// 108,000 and per kilogram 1,620,000; the order's rate takes 1.5 % without a settlement, the
// stored Funrural of the settlement with one (its lots' shares adding up to it, the rounding on
// the lowest lot); without INSS nothing is taken; a positive Fundesa is taken beside the Funrural
// and shown in the Fundepec's place.
TEST_F(SettlementReport, LayoutAComputesTheNetFromTheGrossDeductionsAndFundesa)
{
    struct Caso {
        const char *nome;
        QString unidade;
        int lotes;
        bool acerto;
        int imprimeInss;
        const char *funruralGravado; // the settlement's stored value, when there is one
        const char *fundesaCabeca;
        const char *totalGeral, *funrural, *fundepec, *liquido;
    } casos[] = {
        {"arroba, no settlement", QStringLiteral("A"), 1, false, 1, nullptr, nullptr, "108000.0000", "1620.00", "",
         "106380.00"},
        {"kilogram, no settlement", QStringLiteral("K"), 1, false, 1, nullptr, nullptr, "1620000.0000", "24300.00", "",
         "1595700.00"},
        {"two lots, stored Funrural", QStringLiteral("A"), 2, true, 1, "3240.01", nullptr, "216000.0000", "3240.01", "",
         "212759.99"},
        {"no INSS", QStringLiteral("A"), 1, false, 0, nullptr, nullptr, "108000.0000", "1620.00", "", "108000.00"},
        {"Fundesa per head", QStringLiteral("A"), 1, true, 1, "1620.00", "2.00", "108000.0000", "1620.00", "40.00",
         "106340.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Cenario s(QStringLiteral("A"), c.lotes, c.unidade);
        sql(QStringLiteral("update zorva_pec.parametros set imprime_inss = %1 where codigo_empresa = %2")
                .arg(c.imprimeInss)
                .arg(s.empresa.codigo()));
        std::unique_ptr<Acerto> acerto;
        if (c.acerto) {
            acerto = std::make_unique<Acerto>(*s.ordem);
            sql(QStringLiteral("update zorva_pec.acerto set valor_funrural = %1, valor_fundesa_cabeca = %2 "
                               "where id_acerto = %3")
                    .arg(QLatin1String(c.funruralGravado),
                         c.fundesaCabeca ? QLatin1String(c.fundesaCabeca) : QLatin1String("null"))
                    .arg(acerto->id()));
        }
        Janela j(s.id(), s.ordem->lotes());
        j->ckbInformaValorAdiantamento->setChecked(false);
        j->ckbInformaValorAdiantamentoClick();
        EXPECT_EQ(j.a("TOTAL_GERAL"), QLatin1String(c.totalGeral));
        EXPECT_EQ(j.a("VALOR_FUNRURAL"), QLatin1String(c.funrural));
        if (*c.fundepec) {
            EXPECT_EQ(j.a("VALOR_FUNDEPEC"), QLatin1String(c.fundepec));
        }
        EXPECT_EQ(j.a("VALOR_TOTAL_GERAL"), QLatin1String(c.liquido));
        EXPECT_EQ(j->Q_RelatorioA->recordCount(), 1);
    }
}

// The advance: typed, it replaces the order's; unchecked, the edit shows 0 and the report takes
// the live settlements' sum (a cancelled one counts no more).
TEST_F(SettlementReport, TheAdvanceIsTypedOrTheSumOfTheLiveSettlements)
{
    Cenario s(QStringLiteral("A"));
    Acerto vivo(*s.ordem, AcertoDados{.valorAdiantamento = QStringLiteral("500.00")});
    Acerto cancelado(*s.ordem, AcertoDados{.valorAdiantamento = QStringLiteral("900.00")});
    sql(QStringLiteral("update zorva_pec.acerto set cancelado = 1 where id_acerto = %1").arg(cancelado.id()));
    Janela j(s.id(), s.ordem->lotes());
    // Shown with the box checked and the order's sum in the edit.
    EXPECT_TRUE(j->ckbInformaValorAdiantamento->isChecked());
    EXPECT_EQ(j->vINFORMA_ADTO, 1);
    EXPECT_EQ(j->edtValorAdiantamento->value()->toString(), QStringLiteral("500.00"));
    j->edtValorAdiantamento->setValue(std::optional(platform::Decimal::fromText(u"123.45")));
    EXPECT_EQ(j.a("VALOR_ADIANTAMENTO"), QStringLiteral("123.45"));
    j->ckbInformaValorAdiantamento->setChecked(false);
    j->ckbInformaValorAdiantamentoClick();
    EXPECT_EQ(j->vINFORMA_ADTO, 0);
    EXPECT_EQ(j->edtValorAdiantamento->value()->toString(), QStringLiteral("0.00"));
    EXPECT_EQ(j.a("VALOR_ADIANTAMENTO"), QStringLiteral("500.00"));
}

// Layout B: one group per lot sequence, each net from the report's whole gross; a single receipt
// is one group of sequence 0 named by the lot number; layout C takes every lot of the order
// whatever key list 1 holds and sets the producer invoices against the gross.
TEST_F(SettlementReport, LayoutsBAndCGroupBySequenceOrOneReceiptAndLayoutCTakesEveryLot)
{
    Cenario s(QStringLiteral("B"), 2);
    const QList<qint64> lotes = s.ordem->lotes();
    Janela j(s.id(), lotes);
    j->RelatorioPreparado();
    Query *b = j->Q_RelatorioB;
    ASSERT_EQ(b->recordCount(), 2);
    QStringList grupos;
    for (b->first(); !b->eof(); b->next())
        grupos << b->fieldByName(QStringLiteral("SEQUENCIA")).asString() + u':' +
                      b->fieldByName(QStringLiteral("LOTE")).asString();
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("1:1 / 1"), QStringLiteral("2:2 / 2")}));
    // 5,400 kg / 15 x 300 a row; the Funrural of each lot at the rate label's 1.5 %.
    b->first();
    EXPECT_EQ(b->fieldByName(QStringLiteral("VALOR_TOTAL_BRUTO")).asDecimal().toString(),
              QStringLiteral("216000.0000"));
    EXPECT_EQ(b->fieldByName(QStringLiteral("FUNRURAL")).asDecimal().toString(), QStringLiteral("1620.00"));
    EXPECT_EQ(b->fieldByName(QStringLiteral("VALOR_LIQUIDO")).asDecimal().toString(), QStringLiteral("214380.0000"));

    j->vIMPRIME_RECIBO_UNICO = 1;
    j->RelatorioPreparado();
    grupos.clear();
    for (b->first(); !b->eof(); b->next())
        grupos << b->fieldByName(QStringLiteral("SEQUENCIA")).asString() + u':' +
                      b->fieldByName(QStringLiteral("LOTE")).asString();
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("0:1"), QStringLiteral("0:2")}));

    // Layout C with only the first lot chosen still reports both.
    sql(QStringLiteral("update zorva_pec.parametros set layout_acerto = 'C' where codigo_empresa = %1")
            .arg(s.empresa.codigo()));
    Janela c(s.id(), {lotes.first()});
    Report *r = c->RelatorioPreparado();
    ASSERT_EQ(r, c->ppRelatorioB);
    EXPECT_EQ(c->Q_RelatorioB->recordCount(), 2);
    r->generate();
    const auto texto = [r](const char *nome) {
        return static_cast<platform::report::Label *>(r->item(QLatin1String(nome)))->text;
    };
    // No producer invoice: an empty sum and the return text alone.
    EXPECT_EQ(texto("ppLabelNotas2"), QString());
    EXPECT_EQ(texto("ppLabelNotas3"), QStringLiteral(" (Devolução)"));
    // Invoices above the gross: the difference is a return; below it, a complement.
    for (const auto &[valor, esperado] :
         {std::pair{"250000.00", " 34.000,00 (Devolução)"}, std::pair{"200000.00", "16.000,00 (Complemento)"}}) {
        sql(QStringLiteral("delete from zorva_pec.nota_fiscal_produtor where id_ordem_compra_gado = %1;"
                           "insert into zorva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado, "
                           "  numero_nota_fiscal_produtor, serie, valor_total) "
                           "values (nextval('zorva_pec.sq_nota_fiscal_produtor'), %1, 77, '1', %2)")
                .arg(s.id())
                .arg(QLatin1String(valor)));
        c->RelatorioPreparado()->generate();
        EXPECT_EQ(texto("ppLabelNotas1"), QStringLiteral("77/1"));
        EXPECT_EQ(texto("ppLabelNotas3").trimmed(), QString::fromUtf8(esperado).trimmed());
    }
    sql(QStringLiteral("delete from zorva_pec.nota_fiscal_produtor where id_ordem_compra_gado = %1").arg(s.id()));
}

// Layout B prints each lot sequence on its page with the quality and age summaries and the fetus
// weighings of that sequence alone; the band lists are read once for every group, so laying out
// three groups sends as many statements as two.
TEST_F(SettlementReport, LayoutBPrintsEachSequenceItsOwnSummariesAndFetusesReadOnceForAllGroups)
{
    Cenario s(QStringLiteral("B"), 3);
    const QList<qint64> lotes = s.ordem->lotes();
    const int qualidades[] = {21, 22, 23}, idades[] = {1, 3, 2};
    std::vector<std::unique_ptr<CarcacaPesagem>> carcacas;
    for (int i = 0; i < 3; ++i) {
        carcacas.push_back(std::make_unique<CarcacaPesagem>(
            lotes[i],
            CarcacaPesagemDados{
                .carcaca1 = 1, .carcaca2 = 2, .peso1 = QStringLiteral("130"), .peso2 = QStringLiteral("131")}));
        sql(QStringLiteral("update zorva_pec.lote_abate_preco set id_qualidade_carcaca = %1 where id_lote_abate = %2;"
                           "insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate, "
                           "  id_carcaca_pesagem, sequencia_abate, id_idade) "
                           "values (nextval('zorva_pec.sq_registro_abate'), %2, %3, %4, %5)")
                .arg(qualidades[i])
                .arg(lotes[i])
                .arg(carcacas.back()->id())
                .arg(i + 1)
                .arg(idades[i]));
    }
    sql(QStringLiteral("insert into zorva_pec.pesagem_feto (id_pesagem_feto, id_registro_abate, peso, tara) "
                       "select nextval('zorva_pec.sq_pesagem_feto'), id_registro_abate, 12.5, 0.5 "
                       "  from zorva_pec.registro_abate where id_lote_abate = %1")
            .arg(lotes[1]));
    platform::db::Database &db = BaseDados();
    const auto enviados = [&db](Report *r) {
        const quint64 antes = db.statementCount();
        r->generate();
        return db.statementCount() - antes;
    };
    Janela dois(s.id(), lotes.mid(0, 2));
    const quint64 comDois = enviados(dois->RelatorioPreparado());
    Janela tres(s.id(), lotes);
    Report *r = tres->RelatorioPreparado();
    EXPECT_EQ(enviados(r), comDois);

    const platform::report::Document &d = r->document();
    ASSERT_EQ(d.pageCount(), 3);
    const QStringList nomesQualidade = {QStringLiteral("Magra - gordura ausente"), QStringLiteral("Gordura escassa"),
                                        QStringLiteral("Gordura mediana")};
    const QStringList nomesIdade = {QStringLiteral("Até 24 meses"), QStringLiteral("Acima de 36 meses"),
                                    QStringLiteral("25 a 36 meses")};
    for (int p = 0; p < 3; ++p) {
        const QStringList textos = d.pages[p].texts();
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(textos.contains(nomesQualidade[g]), g == p)
                << "page " << p + 1 << ": " << nomesQualidade[g].toStdString();
            EXPECT_EQ(textos.contains(nomesIdade[g]), g == p)
                << "page " << p + 1 << ": " << nomesIdade[g].toStdString();
        }
        // the fetus of the second lot, 12.5 kg net and 13 kg gross, on its page only
        EXPECT_EQ(textos.contains(QStringLiteral("Pesagem Feto")), p == 1) << "page " << p + 1;
        EXPECT_EQ(textos.contains(QStringLiteral("13,000")), p == 1) << "page " << p + 1;
    }
    // One receipt: one page whose summaries cover every lot of the order.
    tres->vIMPRIME_RECIBO_UNICO = 1;
    const platform::report::Document &u = tres->RelatorioPreparado()->generate();
    ASSERT_EQ(u.pageCount(), 1);
    for (int g = 0; g < 3; ++g) {
        EXPECT_TRUE(u.pages[0].texts().contains(nomesQualidade[g])) << nomesQualidade[g].toStdString();
        EXPECT_TRUE(u.pages[0].texts().contains(nomesIdade[g])) << nomesIdade[g].toStdString();
    }
}

// A typification of rendering, or one that says nothing of it, is left out of layout B unless
// rendering is printed.
TEST_F(SettlementReport, LayoutBLeavesRenderingAndUnknownRenderingOut)
{
    Cenario s(QStringLiteral("B"), 2);
    sql(QStringLiteral("update zorva_pec.lote_abate_preco set id_tipificacao_gado = 56 where id_lote_abate = %1")
            .arg(s.ordem->lotes().first()));
    Janela j(s.id(), s.ordem->lotes());
    j->RelatorioPreparado();
    EXPECT_EQ(j->Q_RelatorioB->recordCount(), 1);
    j->ckbImprimirGraxaria->setChecked(true);
    j->RelatorioPreparado();
    EXPECT_EQ(j->Q_RelatorioB->recordCount(), 2);
}

// An empty or unknown layout prints nothing.
TEST_F(SettlementReport, AnotherLayoutOpensNoReport)
{
    for (const char *layout : {"", "X"}) {
        Cenario s{QLatin1String(layout)};
        Janela j(s.id(), s.ordem->lotes());
        EXPECT_EQ(j->RelatorioPreparado(), nullptr) << layout;
        EXPECT_FALSE(j->Q_RelatorioA->active());
        EXPECT_FALSE(j->Q_RelatorioB->active());
    }
}

// "Imprimir Acerto" sends a lot of a live settlement with its settlement's other lots, by lot
// number; a lot whose only settlement is cancelled goes alone; each lot once.
TEST_F(SettlementReport, TheLotsOfALiveSettlementComeTogether)
{
    Cenario s(QStringLiteral("A"), 3);
    const QList<qint64> l = s.ordem->lotes();
    Acerto vivo(*s.ordem);
    sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1 and id_lote_abate = %2")
            .arg(vivo.id())
            .arg(l[2]));
    Acerto cancelado(*s.ordem);
    sql(QStringLiteral("delete from zorva_pec.acerto_lote where id_acerto = %1 and id_lote_abate <> %2;"
                       "update zorva_pec.acerto set cancelado = 1 where id_acerto = %1")
            .arg(cancelado.id())
            .arg(l[2]));
    auto &db = BaseDados();
    EXPECT_EQ(lotes_relatorio_acerto::LotesDoAcerto(db, {l[1]}), (QList<platform::Id>{l[0], l[1]}));
    EXPECT_EQ(lotes_relatorio_acerto::LotesDoAcerto(db, {l[2]}), (QList<platform::Id>{l[2]}));
    EXPECT_EQ(lotes_relatorio_acerto::LotesDoAcerto(db, {l[2], l[0], l[1]}), (QList<platform::Id>{l[2], l[0], l[1]}));
}

// The template's placeholders, the sender falling back on the purchasing address and the two
// refusals.
TEST_F(SettlementReport, TheEmailTextFillsThePlaceholdersAndRefusesWithoutSenderOrRecipient)
{
    notificacao_acerto::Modelo m{8,
                                 QString(),
                                 QStringLiteral("Acerto <DATA_ABATE> <UF_EMPRESA>"),
                                 {},
                                 QStringLiteral("Olá <NOME_PECUARISTA>, <NOME_FANTASIA_EMPRESA> de <CIDADE_EMPRESA>.")};
    notificacao_acerto::ValoresRelatorio v{QStringLiteral("19/12/2026"),
                                           QStringLiteral("Frigo"),
                                           QStringLiteral("Dourados"),
                                           QStringLiteral("MS"),
                                           QStringLiteral("Zé"),
                                           QStringLiteral("compras@x.example"),
                                           QStringLiteral("a@x.example;b@x.example")};
    const auto c = std::get<notificacao_acerto::Composta>(notificacao_acerto::Compoe(m, v));
    EXPECT_EQ(c.assunto, QStringLiteral("Acerto 19/12/2026 MS"));
    EXPECT_EQ(c.mensagem, QStringLiteral("Olá Zé, Frigo de Dourados."));
    EXPECT_EQ(c.remetente, QStringLiteral("compras@x.example"));
    EXPECT_EQ(c.destinatario, QStringLiteral("a@x.example;b@x.example"));
    m.remetente = QStringLiteral("processo@x.example");
    EXPECT_EQ(std::get<notificacao_acerto::Composta>(notificacao_acerto::Compoe(m, v)).remetente, m.remetente);
    m.remetente.clear();
    v.emailComprador.clear();
    EXPECT_EQ(std::get<notificacao_acerto::Recusa>(notificacao_acerto::Compoe(m, v)),
              notificacao_acerto::Recusa::SemRemetente);
    v.emailComprador = QStringLiteral("compras@x.example");
    v.emailPecuarista.clear();
    EXPECT_EQ(std::get<notificacao_acerto::Recusa>(notificacao_acerto::Compoe(m, v)),
              notificacao_acerto::Recusa::SemDestinatario);
}

// "&Envia" answered yes: one notification of process 8 with the settlement PDF and one text slip
// per lot of the e-mail (filter 0: every lot of the order), the rancher's addresses with ";",
// and nothing left in the user's folder; a second e-mail writes a second notification.
TEST_F(SettlementReport, TheEmailQueuesOneNotificationWithThePdfAndATextSlipPerLot)
{
    Cenario s(QStringLiteral("A"), 2);
    sql(QStringLiteral("insert into zorva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail) "
                       "values (900001, %1, 'pessoal@teste.example', 'PE')")
            .arg(s.pecuarista.idEntidade()));
    auto limpa = qScopeGuard([&] {
        sql(QStringLiteral("delete from zorva_ven.entidade_email where id_entidade_email = 900001;"
                           "delete from zorva.notificacao where tabela = 'ZORVA_PEC.LOTE_ABATE'"));
    });
    const QString antes = QDir(PastaTemporariaPropria()).entryList(QDir::Files).join(u',');
    Janela j(s.id(), {}, 0);
    j->chkRomaneioDoAbate->setChecked(true);
    u.answer(ui::mrYes);
    j->EnviarEmail();
    EXPECT_TRUE(u.messages.size() == 1) << u.lastMessage().toStdString();
    const QString id = scalar(QStringLiteral("select max(id_notificacao) from zorva.notificacao "
                                             "where tabela = 'ZORVA_PEC.LOTE_ABATE'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select id_processo_notificacao || '|' || tipo || '|' || remetente || '|' || "
                                    "destinatario || '|' || enviado || '|' || chave || '|' || codigo_empresa "
                                    "from zorva.notificacao where id_notificacao = %1")
                         .arg(id)),
              QStringLiteral("8|E|compras@teste.example|pecuarista@teste.example;pessoal@teste.example|0|0|%1")
                  .arg(s.empresa.codigo()));
    const QList<qint64> l = s.ordem->lotes();
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(nome_arquivo, ',' order by id_notificacao_anexo) "
                                    "from zorva.notificacao_anexo where id_notificacao = %1")
                         .arg(id)),
              QStringLiteral("ACERTO_OC%1.PDF,ROMANEIO_DE_ABATE_ACERTO_OC%1LOTE_%2.txt,"
                             "ROMANEIO_DE_ABATE_ACERTO_OC%1LOTE_%3.txt")
                  .arg(s.id())
                  .arg(l[0])
                  .arg(l[1]));
    EXPECT_EQ(scalar(QStringLiteral("select substr(encode(anexo, 'escape'), 1, 5) from zorva.notificacao_anexo "
                                    "where id_notificacao = %1 and nome_arquivo like 'ACERTO%'")
                         .arg(id)),
              QStringLiteral("%PDF-"));
    EXPECT_EQ(QDir(PastaTemporariaPropria()).entryList(QDir::Files).join(u','), antes);
    u.answer(ui::mrYes);
    j->EnviarEmail();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zorva.notificacao where tabela = 'ZORVA_PEC.LOTE_ABATE' "
                                    "and codigo_empresa = %1")
                         .arg(s.empresa.codigo())),
              QStringLiteral("2"));
}

// An attachment the database refuses leaves no notification at all; the sender and recipient
// checks write nothing; "No" ends before anything.
TEST_F(SettlementReport, AFailedAttachmentOrAMissingAddressLeavesNoNotification)
{
    Cenario s(QStringLiteral("A"));
    auto limpa = qScopeGuard(
        [&] { sql(QStringLiteral("delete from zorva.notificacao where tabela = 'ZORVA_PEC.LOTE_ABATE'")); });
    const auto notificacoes = [&] {
        return scalar(
            QStringLiteral("select count(*) from zorva.notificacao where codigo_empresa = %1").arg(s.empresa.codigo()));
    };
    Janela j(s.id(), s.ordem->lotes());
    u.answer(ui::mrNo);
    j->EnviarEmail();
    EXPECT_EQ(notificacoes(), QStringLiteral("0"));

    sql(QStringLiteral("create function zorva.recusa_anexo_teste() returns trigger language plpgsql as "
                       "$$ begin raise exception 'anexo recusado'; end $$;"
                       "create trigger recusa_anexo before insert on zorva.notificacao_anexo "
                       "for each row execute function zorva.recusa_anexo_teste()"));
    auto semGatilho = qScopeGuard([] {
        sql(QStringLiteral("drop trigger if exists recusa_anexo on zorva.notificacao_anexo;"
                           "drop function if exists zorva.recusa_anexo_teste()"));
    });
    u.clear();
    u.answer(ui::mrYes);
    j->EnviarEmail();
    EXPECT_EQ(notificacoes(), QStringLiteral("0"));
    EXPECT_TRUE(u.lastMessage().startsWith(QStringLiteral("Erro ao gerar Notificação. Erro: ")))
        << u.lastMessage().toStdString();
    EXPECT_TRUE(u.lastMessage().contains(QStringLiteral("anexo recusado")));

    sql(QStringLiteral("update zorva_fis.empresa set e_mail_comprador = null where codigo_empresa = %1")
            .arg(s.empresa.codigo()));
    u.clear();
    u.answer(ui::mrYes);
    j->EnviarEmail();
    EXPECT_TRUE(u.lastMessage().startsWith(QStringLiteral("É necessário configurar o e-mail do Setor de Compras.")));
    sql(QStringLiteral(
            "update zorva_fis.empresa set e_mail_comprador = 'compras@teste.example' where codigo_empresa = %1;"
            "update zorva_ven.entidade set email = null where id_entidade = %2")
            .arg(s.empresa.codigo())
            .arg(s.pecuarista.idEntidade()));
    u.clear();
    u.answer(ui::mrYes);
    j->EnviarEmail();
    EXPECT_EQ(
        u.lastMessage(),
        QStringLiteral("Não existe e-mail cadastrado no cadastro do pecuarista! Verifique o e-mail configurado\r\n"
                       "nos Dados Gerais da Entidade ou então e-mail do tipo \"Pessoal\" na relação de e-mails\r\n"
                       "cadastrados."));
    EXPECT_EQ(notificacoes(), QStringLiteral("0"));
}

// The billing's road: the print buttons and the advance hidden, the slip box moved up, every lot.
TEST_F(SettlementReport, TheBillingRoadHidesThePrintButtonsAndTheAdvance)
{
    Cenario s(QStringLiteral("A"));
    Janela j(s.id(), {}, 0);
    j->PreparaEnvioFaturamento();
    EXPECT_TRUE(j->B_Imprime->isHidden());
    EXPECT_TRUE(j->B_Visualiza->isHidden());
    EXPECT_TRUE(j->ckbInformaValorAdiantamento->isHidden());
    EXPECT_TRUE(j->edtValorAdiantamento->isHidden());
    EXPECT_FALSE(j->B_Envia->isHidden());
    EXPECT_EQ(j->chkRomaneioDoAbate->pos(), QPoint(94, 100));
    EXPECT_EQ(j.a("TOTAL_GERAL"), QStringLiteral("108000.0000"));
}

// In slip layout H the e-mail attaches one "Romaneo de Faena" PDF over the lots of the e-mail,
// whose summaries count the same carcasses; key list 1 narrows both.
TEST_F(SettlementReport, LayoutHAttachesOnePdfSlipOverTheLotsOfTheEmail)
{
    Cenario s(QStringLiteral("A"), 2);
    const QList<qint64> l = s.ordem->lotes();
    CarcacaPesagem c1(l[0], {.carcaca1 = 1,
                             .carcaca2 = 2,
                             .peso1 = QStringLiteral("140.000"),
                             .peso2 = QStringLiteral("141.000"),
                             .classificacao = 112});
    CarcacaPesagem c2(l[1], {.carcaca1 = 3,
                             .carcaca2 = 4,
                             .peso1 = QStringLiteral("150.000"),
                             .peso2 = QStringLiteral("151.000"),
                             .classificacao = 112});
    sql(QStringLiteral("update zorva_pec.carcaca_pesagem set id_tipificacao_gado = 54, id_qualidade_carcaca = 21 "
                       "where id_lote_abate in (%1, %2);"
                       "update zorva.config_zorva set layout_romaneio_ordem_compra = 'LAYOUT_H'")
            .arg(l[0])
            .arg(l[1]));
    auto limpa = qScopeGuard([] {
        sql(QStringLiteral("update zorva.config_zorva set layout_romaneio_ordem_compra = null;"
                           "delete from zorva.notificacao where tabela = 'ZORVA_PEC.LOTE_ABATE'"));
    });
    TRelatorioRomaneioAbate rel(nullptr, TRelatorioRomaneioAbate::Alcance::LotesDaOrdem);
    ASSERT_TRUE(rel.AbreOrdem(s.id(), false));
    EXPECT_EQ(rel.Q_RomaneioAbate->recordCount(), 2);
    EXPECT_EQ(rel.Q_ResumoRomaneioAbate2->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asString(),
              QStringLiteral("2"));
    EXPECT_EQ(rel.Q_ResumoRomaneioAbate2->fieldByName(QStringLiteral("PESO_TOTAL")).asDecimal().toString(),
              QStringLiteral("582.000"));
    LimpaClausulaIn(1);
    GravaClausulaIn(1, l[1]);
    ASSERT_TRUE(rel.AbreOrdem(s.id(), true));
    EXPECT_EQ(rel.Q_RomaneioAbate->recordCount(), 1);
    EXPECT_EQ(rel.Q_ResumoRomaneioAbate2->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asString(),
              QStringLiteral("1"));

    Janela j(s.id(), {}, 0);
    j->chkRomaneioDoAbate->setChecked(true);
    u.answer(ui::mrYes);
    j->EnviarEmail();
    const QString id = scalar(QStringLiteral("select max(id_notificacao) from zorva.notificacao "
                                             "where tabela = 'ZORVA_PEC.LOTE_ABATE'"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(nome_arquivo || ':' || substr(encode(anexo, 'escape'), 1, 5), "
                                    "',' order by id_notificacao_anexo) from zorva.notificacao_anexo "
                                    "where id_notificacao = %1")
                         .arg(id)),
              QStringLiteral("ACERTO_OC%1.PDF:%PDF-,ROMANEIO_DE_ABATE_ACERTO_OC%1.PDF:%PDF-").arg(s.id()));
}
