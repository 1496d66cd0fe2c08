// The buttons of the order detail's lot page: the weighing slip chosen by the configured layout
// (read anew at every click), the page the window sets and the document closed also after a
// failure, the generation window for the focused lot, and the lot and price rows still being
// edited written before any of the four buttons acts.
#include "Ordens.h"
#include "QStringPrinter.h"
#include "U_Acerto.h"
#include "U_GeraPesagemCarcaca.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_Preview.h"
#include "controls/DBDateEdit.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "textprint/TextPrinter.h"
#include "ui/Guard.h"

#include <QRegularExpression>
#include <QTabWidget>
#include <libpq-fe.h>
#include <memory>
#include <vector>

using namespace purchase_test;
using platform::textprint::TextPrinter;

namespace {

const QString MsgSemDados = QStringLiteral("Não há dados para impressão do relatório!");

class LotButtons : public testing::Test {
protected:
    static void SetUpTestSuite() { attachLibrary(); }
    void TearDown() override
    {
        sql(QStringLiteral("update zorva.config_zorva set layout_romaneio_ordem_compra = null"));
    }

    Calendario c;
    qint64 id = 0;
    QList<qint64> lotes;
    std::vector<std::unique_ptr<CarcacaPesagem>> pesadas; // gone before the calendar's orders

    // A received order on the calendar's line with `n` lots of one price row each (20 heads).
    void ordem(int n)
    {
        OrdemCompraDados d;
        d.liberadaFaturamento = false;
        d.lotes = {};
        for (int i = 0; i < n; ++i)
            d.lotes << LoteDados{};
        c.ordens.push_back(std::make_unique<OrdemCompra>(c.empresa, c.pecuarista, d));
        id = c.ordens.back()->id();
        lotes = c.ordens.back()->lotes();
        sql(QStringLiteral("update zorva_pec.ordem_compra_gado set id_linha_producao = %1 where id_ordem_compra_gado = "
                           "%2;"
                           "update zorva_pec.lote_abate set data_encerramento = now(), usuario_encerramento = 'abate' "
                           "where id_ordem_compra_gado = %2")
                .arg(c.linha)
                .arg(id));
    }

    // Two weighed carcasses in the lot; returns the id of the last one.
    QString carcacas(qint64 lote)
    {
        for (int n : {1, 3})
            pesadas.push_back(std::make_unique<CarcacaPesagem>(lote, CarcacaPesagemDados{.carcaca1 = n,
                                                                                      .carcaca2 = n + 1,
                                                                                      .peso1 = QStringLiteral("120.5"),
                                                                                      .peso2 = QStringLiteral("121"),
                                                                                      .classificacao = 111,
                                                                                      .tipificacao = 54,
                                                                                      .qualidade = 24,
                                                                                      .origem = QStringLiteral("M")}));
        return QString::number(pesadas.back()->id());
    }

    void configura(const QString &valor)
    {
        sql(QStringLiteral("update zorva.config_zorva set layout_romaneio_ordem_compra = '%1'").arg(valor));
    }

    // The order on its lot page, with `passo` run on it.
    void naPaginaDeLotes(const std::function<void(TF_OrdemCompraDetalhe &, ui::ScriptedUi &)> &passo)
    {
        naOrdemDaLista<TF_OrdemCompraDetalhe>(c, id, [&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
            w.PageControl1->setCurrentWidget(w.TabLotesAbate);
            passo(w, u);
            if (w.Lista()->MainTable->state() != platform::db::DatasetState::Browse)
                w.Lista()->MainTable->cancel();
        });
    }
};

// A click as the clerk makes it: a failure goes to the error handler, a silent abort ends it.
void clica(platform::controls::SpeedButton *b)
{
    ui::guarded([b] { b->performClick(); });
}

// What a slip click did: the message it showed, or, when the set-up dialog is expected, the
// document as that dialog saw it ("slip <columns> <first text>"), or, when a report's preview is
// expected, the report it showed ("preview <title> <pages>"), and whether the document was closed
// afterwards.
struct Resultado {
    QString saida;
    bool fechado = false;
};

enum class Espera { Mensagem, Slip, Visualizacao };

Resultado imprime(TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u, Espera espera)
{
    Resultado r;
    u.clear();
    if (espera == Espera::Slip)
        u.onModal([&](QDialog &d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("TextPrintSetup"));
            const TextPrinter &p = *w.RDprint1;
            // The slip's first text after its company line.
            for (const auto &t : p.pages().first().texts)
                if (t.line > 1) {
                    r.saida = QStringLiteral("slip %1 %2").arg(p.TamanhoQteColunas).arg(t.text);
                    break;
                }
            return ui::mrCancel;
        });
    if (espera == Espera::Visualizacao)
        u.onModal([&](QDialog &d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("F_Preview"));
            const auto &v = static_cast<TF_Preview &>(d);
            r.saida = QStringLiteral("preview %1 %2").arg(v.ppViewer1->report()->title).arg(v.ppViewer1->pageCount());
            return ui::mrCancel;
        });
    clica(w.btnImprimeRomaneio);
    if (espera == Espera::Mensagem) {
        r.saida = u.lastMessage();
        EXPECT_TRUE(u.modalWindows.isEmpty());
    }
    r.fechado = !w.RDprint1->isOpen();
    return r;
}

TEST_F(LotButtons, SlipFollowsTheConfiguredLayoutReadAtEveryClick)
{
    ordem(2);
    const QString ultima = carcacas(lotes[0]);
    const struct {
        const char *valor, *vazio, *pesado; // "slip": the default slip was printed; "abate": layout J
    } casos[] = {
        {"", "sem dados", "slip"},
        {"LAYOUT_X", "sem dados", "slip"},
        {" LAYOUT_M", "sem dados", "slip"}, // not trimmed: no layout of its own
        {"layout_m", "sem dados", "M"},
        {"LAYOUT_M", "sem dados", "M"},
        {"LAYOUT_G", "sem dados", "G"},
        {"LAYOUT_I", "sem dados", "sem dados"}, // its list holds only carcasses with a slaughter record
        {"LAYOUT_J", "sem dados", "abate"},
        {"LAYOUT_K", "sem dados", "slip"}, // the default slip with a shorter header
        {"LAYOUT_L", "sem dados", "slip"}, // the company line, then the header
        {"LAYOUT_N", "sem dados", "N"},
        {"Layout_H", "sem dados", "H"}, // its report decides on its own rows
    };
    auto esperado = [](const char *k) {
        if (QLatin1String(k) == QLatin1String("sem dados"))
            return MsgSemDados;
        if (QLatin1String(k) == QLatin1String("abate"))
            return QStringLiteral("slip 90 ROMANEIO DE ABATE");
        if (QLatin1String(k) == QLatin1String("G"))
            return QStringLiteral("slip 80 DATA......:");
        if (QLatin1String(k) == QLatin1String("H") || QLatin1String(k) == QLatin1String("M"))
            return QStringLiteral("preview Romaneio de Abate 1");
        if (QLatin1String(k) == QLatin1String("N"))
            return QStringLiteral("preview Romaneio Abate 1");
        return QStringLiteral("slip 90 PECUARISTA:");
    };
    naPaginaDeLotes([&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        for (const auto &k : casos) {
            SCOPED_TRACE(k.valor);
            configura(QString::fromLatin1(k.valor));
            ASSERT_TRUE(w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), lotes[1]));
            w.ultima_cabeca = 0;
            Resultado r = imprime(w, u, Espera::Mensagem);
            EXPECT_EQ(r.saida, esperado(k.vazio));
            EXPECT_EQ(w.ultima_cabeca, 0);
            ASSERT_TRUE(w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), lotes[0]));
            const QLatin1String pesado(k.pesado);
            r = imprime(w, u,
                        pesado == "slip" || pesado == "abate" || pesado == "G" ? Espera::Slip
                        : pesado == "H" || pesado == "M" || pesado == "N"      ? Espera::Visualizacao
                                                                               : Espera::Mensagem);
            EXPECT_EQ(r.saida, esperado(k.pesado));
            EXPECT_TRUE(r.fechado);
            if (QLatin1String(k.pesado) != QLatin1String("sem dados") &&
                QLatin1String(k.valor) != QLatin1String("Layout_H")) {
                EXPECT_EQ(QString::number(w.ultima_cabeca, 'f', 0), ultima);
                EXPECT_EQ(w.data_abate.date(), QDate::currentDate());
            }
        }
    });
}

// Layout I lists the carcasses that have a slaughter record and heads its slip with the rancher
// and farm of the lot as this window's lot row shows them; it opens and closes its own 90-column page.
TEST_F(LotButtons, LayoutIPrintsTheRegisteredCarcassesWithTheWindowsRancherAndFarm)
{
    ordem(1);
    carcacas(lotes[0]);
    sql(QStringLiteral("insert into zorva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, "
                       "sequencia_abate) select nextval('zorva_pec.sq_registro_abate'), id_lote_abate, "
                       "id_carcaca_pesagem, carcaca1 from zorva_pec.carcaca_pesagem where id_lote_abate = %1")
            .arg(lotes[0]));
    configura(QStringLiteral("LAYOUT_I"));
    naPaginaDeLotes([&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        QStringList linhas;
        u.onModal([&](QDialog &) {
            for (const auto &t : w.RDprint1->pages().first().texts)
                if (t.line == 4 || t.line == 5 || (t.line >= 10 && t.line <= 11))
                    linhas << QStringLiteral("%1:%2 %3").arg(t.line).arg(t.column).arg(t.text);
            return ui::mrCancel;
        });
        clica(w.btnImprimeRomaneio);
        EXPECT_TRUE(u.modalWindows.contains(QStringLiteral("TextPrintSetup")));
        EXPECT_FALSE(w.RDprint1->isOpen());
        EXPECT_EQ(w.RDprint1->TamanhoQteColunas, 90);
        // The lot has no pens, so its row in this window names no rancher or farm (the order
        // does): the header shows the window's row.
        EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^[45]:13 "))), QStringList())
            << linhas.join(u'|').toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("10:1 001"))) << linhas.join(u'|').toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("11:1 003"))) << linhas.join(u'|').toStdString();
    });
}

TEST_F(LotButtons, WindowSetsThePageAndClosesTheDocumentAlsoAfterAFailure)
{
    ordem(1);
    carcacas(lotes[0]);
    naPaginaDeLotes([&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        TextPrinter &p = *w.RDprint1;
        for (auto [valor, colunas] : {std::pair{"LAYOUT_G", 80}, {"LAYOUT_K", 90}, {"LAYOUT_L", 90}, {"", 90}}) {
            SCOPED_TRACE(valor);
            configura(QString::fromLatin1(valor));
            p.TamanhoQteLinhas = 10;
            p.TamanhoQteColunas = 10;
            p.UsaGerenciadorImpr = false;
            p.TamanhoQteLPP = platform::textprint::TamanhoLPP::Oito;
            const Resultado r = imprime(w, u, Espera::Slip); // each prints its dot-matrix slip
            EXPECT_EQ(p.TamanhoQteLinhas, 66);
            EXPECT_EQ(p.TamanhoQteColunas, colunas);
            EXPECT_TRUE(p.UsaGerenciadorImpr);
            EXPECT_EQ(p.TamanhoQteLPP, platform::textprint::TamanhoLPP::Seis);
            EXPECT_TRUE(r.fechado);
        }

        // The slip fails while it is being composed (the company's row is locked by another
        // session): the document is closed unprinted and the error reaches the error dialog.
        configura(QString());
        auto &db = TestDatabase::instance();
        PGconn *outra = db.admin();
        PQclear(PQexec(outra, "begin; lock table zorva_fis.empresa in access exclusive mode"));
        db.exec(QStringLiteral("set lock_timeout = '200ms'"), true);
        auto solta = qScopeGuard([&] {
            PQclear(PQexec(outra, "rollback"));
            db.exec(QStringLiteral("reset lock_timeout"), true);
        });
        u.clear();
        try {
            w.btnImprimeRomaneioClick(w.btnImprimeRomaneio);
            ADD_FAILURE() << "the slip printed under the lock";
        } catch (const platform::Exception &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("lock timeout"))) << e.what();
        }
        EXPECT_FALSE(p.isOpen());
        EXPECT_TRUE(u.modalWindows.isEmpty()); // no set-up, nothing printed
    });
}

TEST_F(LotButtons, EditedRowsAreWrittenFirstAndARefusedPriceRowStopsTheAction)
{
    ordem(1);
    const struct {
        const char *botao, *acao; // what the button does once the rows are written
    } casos[] = {
        {"btnImprimeRomaneio", "Não há dados para impressão do relatório!"},
        {"btnGeraPesagem", "F_GeraPesagemCarcaca"},
        {"btnReclassificacao", "F_ReclassificacaoPesagens"},
        {"btnAcerto", "F_Acerto"},
    };
    auto preco = [this] {
        return scalar(QStringLiteral("select valor_unitario::float8 from zorva_pec.lote_abate_preco "
                                     "where id_lote_abate = %1")
                          .arg(lotes[0]));
    };
    naPaginaDeLotes([&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        int valor = 301;
        for (const auto &k : casos) {
            SCOPED_TRACE(k.botao);
            auto *b = w.findChild<platform::controls::SpeedButton *>(QString::fromLatin1(k.botao));
            ASSERT_NE(b, nullptr);
            QString feito;
            u.clear();
            if (b == w.btnGeraPesagem || b == w.btnAcerto || b == w.btnReclassificacao)
                u.onModal([&](QDialog &d) {
                    feito = d.objectName();
                    if (auto *a = dynamic_cast<TF_Acerto *>(&d)) {
                        EXPECT_EQ(a->FIdOrdemCompraGado, double(id));
                    }
                    return ui::mrCancel;
                });
            auto *q = w.Q_LoteAbatePreco;
            q->edit();
            q->fieldByName(QStringLiteral("VALOR_UNITARIO")).setValue(++valor);
            clica(b);
            EXPECT_EQ(preco(), QString::number(valor));
            EXPECT_EQ(feito.isEmpty() ? u.lastMessage() : feito, QString::fromUtf8(k.acao));

            // Too many heads: refused with its warning, and the button does nothing more.
            feito.clear();
            u.clear();
            q->edit();
            q->fieldByName(QStringLiteral("QUANTIDADE_ACERTO")).setValue(25);
            clica(b);
            EXPECT_EQ(u.messages.size(), 1);
            EXPECT_EQ(u.lastMessage(), QStringLiteral("Quantidade maior que a permitida! "));
            EXPECT_TRUE(u.modalWindows.isEmpty());
            q->cancel();
        }
    });
}

TEST_F(LotButtons, GenerationRunsForTheFocusedLotIsReleasedAlsoOnFailureAndKeepsTheNegotiationLock)
{
    ordem(2);
    naPaginaDeLotes([&](TF_OrdemCompraDetalhe &w, ui::ScriptedUi &u) {
        ASSERT_TRUE(w.Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), lotes[1]));
        w.liberaDadosNegociacao(false);
        w.btnGeraPesagem->setEnabled(false);
        u.onModal([&](QDialog &d) {
            auto &g = dynamic_cast<TF_GeraPesagemCarcaca &>(d);
            EXPECT_EQ(g.parentWidget(), &w);
            EXPECT_EQ(g.IdLoteAbate, double(lotes[1]));
            EXPECT_EQ(F_GeraPesagemCarcaca, &g);
            return ui::mrCancel;
        });
        w.Q_LoteAbatePreco->close();
        clica(w.btnGeraPesagem);
        EXPECT_EQ(F_GeraPesagemCarcaca, nullptr);
        EXPECT_TRUE(w.Q_LoteAbatePreco->active()); // the lot's prices open again
        // A closable lot not released: its buttons on, the negotiation still locked.
        EXPECT_TRUE(w.btnAlteraPrecos->isEnabled());
        EXPECT_TRUE(w.btnLiberaFaturamento->isEnabled());
        EXPECT_TRUE(w.btnGeraPesagem->isEnabled());
        EXPECT_TRUE(w.btnImprimeRomaneio->isEnabled());
        EXPECT_FALSE(w.DBDateEdit_Embarque->isEnabled());

        // The window fails: it is released and the error goes on to the error dialog.
        u.onModal([](QDialog &) -> int { throw platform::Exception(QStringLiteral("falha da janela")); });
        EXPECT_THROW(w.btnGeraPesagemClick(w.btnGeraPesagem), platform::Exception);
        EXPECT_EQ(F_GeraPesagemCarcaca, nullptr);
    });
}

} // namespace
