// "&Boleto" of "Títulos a Receber": the slips of every marked title in one run. Titles without a
// slip get a new one through the editor's "Atualizar" in batch mode (its first slip shows
// "Impressão Boleto", whose choices the others take); titles with slips get them printed or shown
// again with the same choices (or the dialog, when no new slip showed it). A title that cannot be
// served gets its reasons as inconsistency rows, read in the "Gerado" cell after the list is read
// again. A progress display counts the marked titles served, new and stored slips together.
#include "InconsistenciaTitulo.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_Titulo_Receber_Novo_Detalhe.h"
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

namespace ui = platform::ui;
using platform::db::Query;

namespace {

constexpr platform::TextConstant kNenhumSelecionado = u"Nenhum título foi selecionado.";
constexpr platform::TextConstant kSomenteCobranca =
    u"Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!";
constexpr platform::TextConstant kLiquidado = u"Não é permitido gerar boleto de títulos liquidados!";

QString texto(const Query &q, const char *campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).asString();
}

} // namespace

QString TF_Titulo_Receber_Novo::PerguntaGeracaoBoletos(int quantidade)
{
    // Every word in the plural for two or more titles.
    const QString s = quantidade >= 2 ? QStringLiteral("s") : QString();
    return QStringLiteral("Confirma a geração do") + s + QStringLiteral(" boleto") + s + QStringLiteral(" do") + s +
           QStringLiteral(" Título") + s + QStringLiteral(" selecionado") + s + QStringLiteral("?");
}

int TF_Titulo_Receber_Novo::ContaBoletosNovos()
{
    Query &q = *Q_Titulo_Receber;
    if (!q.active())
        return 0;
    int n = 0;
    for (platform::db::RecordWalk w(q); w.next();)
        if (texto(q, "check") == QLatin1String("1") && texto(q, "QTDE_BOLETOS") == QLatin1String("0"))
            ++n;
    return n;
}

void TF_Titulo_Receber_Novo::b_BoletoClick(QObject *)
{
    // 1.
    const int n = ContaSelecionados();
    if (n == 0) {
        ui::messageDlg(kNenhumSelecionado, ui::MsgType::Warning, ui::mbOK);
        return;
    }
    // 2.
    if (ui::messageDlg(PerguntaGeracaoBoletos(n), ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    // 3.
    Query &q = *Q_Titulo_Receber;
    TF_Titulo_Receber_Novo_Detalhe &editor = *F_Titulo_Receber_Novo_Detalhe;
    const QVariant chaveAtual = q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("CHAVE")).value();
    ui::ProgressScope andamento;
    int servidos = 0;
    const auto serve = [&](const QString &numero) {
        andamento.show(servidos, n, QStringLiteral("Boleto do título %1").arg(numero));
        ++servidos;
    };
    q.disableControls();
    // 7., also when a step fails (before its failure propagates).
    const auto termina = [&] {
        editor.ImpressaoBoletoPelaTelaTituloReceber = false;
        editor.aoServirTituloEmLote = nullptr;
        q.enableControls();
        q.close();
        q.open();
        if (chaveAtual.isValid())
            q.locate(QStringLiteral("CHAVE"), chaveAtual);
        andamento.show(servidos, n, QString());
    };
    try {
        GeraBoletosSelecionados(
            editor, [&](qint64) { serve(texto(q, "NUMERO_TITULO")); }, serve);
    } catch (...) {
        termina();
        throw;
    }
    termina();
}

void TF_Titulo_Receber_Novo::GeraBoletosSelecionados(TF_Titulo_Receber_Novo_Detalhe &editor,
                                                     const std::function<void(qint64)> &aoServirNovo,
                                                     const std::function<void(const QString &)> &aoServir)
{
    Query &q = *Q_Titulo_Receber;
    BoletosNovos = ContaBoletosNovos();
    editor.vMostrouTelaImpressaoBoleto = false;
    editor.vErroHomologacao = false;
    // 4. The new slips, through the editor prepared on the current title and not shown.
    if (BoletosNovos > 0) {
        editor.ImpressaoBoletoPelaTelaTituloReceber = true;
        editor.FormShow(this);
        editor.vErroHomologacao = false;
        editor.ImpressaoBoletoPelaTelaTituloReceber = true;
        editor.aoServirTituloEmLote = aoServirNovo;
        // The batch checks every marked title itself: the button's state, left by the title the
        // editor last showed on its tab, must not leave them without slips and without reasons.
        const bool habilitado = editor.btnNovoBoleto->isEnabled();
        editor.btnNovoBoleto->setEnabled(true);
        const auto restaura = qScopeGuard([&] {
            editor.btnNovoBoleto->setEnabled(habilitado);
            editor.aoServirTituloEmLote = nullptr;
            editor.ImpressaoBoletoPelaTelaTituloReceber = false;
            delete F_Titulo_Receber_Novo_Detalhe_Boleto;
            F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;
        });
        editor.btnNovoBoleto->performClick();
    }
    // 5. The stored slips, row by row as the grid shows them.
    if (!q.active() || q.isEmpty())
        return;
    q.first();
    const int linhas = q.recordCount();
    QList<QVariant> chaves;
    for (int r = 0; r < linhas; ++r)
        if (!grd_TituloReceber->isRowHidden(r))
            chaves << q.valueAt(r, q.fieldByName(QStringLiteral("CHAVE")));
    for (const QVariant &chave : std::as_const(chaves)) {
        editor.ImpressaoBoletoPelaTelaTituloReceber = true;
        // 5.1
        if (!q.locate(QStringLiteral("CHAVE"), chave))
            continue;
        if (texto(q, "check") != QLatin1String("1") || texto(q, "QTDE_BOLETOS") == QLatin1String("0"))
            continue;
        const qint64 titulo = q.fieldByName(QStringLiteral("CHAVE")).asLargeInt();
        aoServir(texto(q, "NUMERO_TITULO"));
        try {
            // 5.2 to 5.4: the title's old reasons give way to the one of this run, together.
            const QString recusa = texto(q, "TIPO_COBRANCA") != QLatin1String("CO")        ? QString(kSomenteCobranca)
                                   : !q.fieldByName(QStringLiteral("DATA_BAIXA")).isNull() ? QString(kLiquidado)
                                                                                           : QString();
            {
                platform::db::Transaction t(BaseDados());
                inconsistencia_titulo::Apaga(BaseDados(), titulo);
                if (!recusa.isEmpty())
                    InsereInconsistencia(titulo, recusa);
                t.commit();
            }
            if (!recusa.isEmpty())
                continue;
            if (editor.vMostrouTelaImpressaoBoleto) {
                // 5.5 The stored slip printed or shown with the run's choice.
                const std::unique_ptr<TF_eDocImpressaoBoleto> motor = ui::make<TF_eDocImpressaoBoleto>(this);
                motor->Boletos().ImpressaoBoletoPelaTelaTituloReceber = true;
                motor->Boletos().Empresa = int(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt());
                // A slip that could not be shown or printed is this title's reason, not a silence.
                const bool visualiza = ImprimeVisualiza == QLatin1String("V");
                if (!motor->ImprimeBoletoGerado(titulo, visualiza))
                    throw platform::Exception(
                        QStringLiteral("Não foi possível %1 o boleto armazenado do título %2.")
                            .arg(visualiza ? QStringLiteral("visualizar") : QStringLiteral("imprimir"),
                                 texto(q, "NUMERO_TITULO")));
            } else {
                // 5.6 The dialog of the run, on this title.
                F_Titulo_Receber_Novo_Detalhe_Boleto = ui::create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(this);
                const std::unique_ptr<TF_Titulo_Receber_Novo_Detalhe_Boleto> dialogo(
                    F_Titulo_Receber_Novo_Detalhe_Boleto);
                const auto esquece = qScopeGuard([] { F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr; });
                dialogo->ImpressaoBoletoPelaTelaTituloReceber = true;
                dialogo->setSequencialTitulo(titulo);
                dialogo->HabilitaDesabilitaComponentes(BoletosNovos > 0);
                dialogo->showModal();
                editor.vMostrouTelaImpressaoBoleto = true;
            }
        } catch (const platform::Abort &) {
            // Ended by a refusal the clerk was shown: the next title.
        } catch (const platform::Exception &e) {
            InsereInconsistencia(titulo, e.message());
        } catch (const std::exception &e) {
            InsereInconsistencia(titulo, QString::fromUtf8(e.what()));
        }
    }
    // 6.
    if (editor.vErroHomologacao)
        ExibeDivergenciasHomologacao();
}
