// The "Serasa/PEFIN" tab of a receivable title: the titles the credit-bureau item of type "B" groups
// with this one ("Origem") and the item's slip ("Boleto Destino"), which "Visualiza" makes through
// the slip engine once the item's remittance is closed, in one transaction (BoletoSerasa.h), and
// opens after the commit.
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "BoletoSerasa.h"
#include "U_ConstrucaoDetalhe.h"
#include "U_EdocImpressaoBoleto.h"
#include "U_Titulo_Receber_Novo_Detalhe_Abas.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>
#include <QTabWidget>

using namespace platform::controls;
using platform::db::Query;
using namespace abas_titulo;
namespace ui = platform::ui;

namespace {

// The titles of the item whose documents hold this title; a title in two item documents is an
// error of the database (the single-row subquery).
constexpr platform::TextConstant kOrigemSerasa = uR"SQL(SELECT /*PRG #4050*/ t.codigo_empresa,
       t.sequencial_titulo_receber, i.descricao AS descricao_indice, e.codigo_especie, t.numero_titulo,
       t.data_vencimento, t.valor
  FROM zorva_fin.serasa_pefin_item_documento d
  JOIN zorva_fin.serasa_pefin_item si ON si.id_serasa_pefin_item = d.id_serasa_pefin_item
  JOIN zorva_fin.titulo_receber t ON t.sequencial_titulo_receber = d.sequencial_titulo_receber
  LEFT JOIN zorva_fin.indice i ON i.codigo_indice = t.codigo_indice
  LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 WHERE si.tipo_comunicacao = 'B'
   AND d.id_serasa_pefin_item = (SELECT x.id_serasa_pefin_item
                                   FROM zorva_fin.serasa_pefin_item_documento x
                                  WHERE x.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)
 ORDER BY t.codigo_empresa, t.sequencial_titulo_receber)SQL";
// The items of type "B" whose documents hold this title, with their remittance.
constexpr platform::TextConstant kBoletoSerasa = uR"SQL(SELECT /*PRG #4050*/ si.codigo_empresa, si.numero_titulo,
       si.numero_titulo_banco, si.data_emissao, si.data_vencimento, si.valor_boleto, si.id_especie_cobranca,
       si.id_serasa_pefin_item, si.sequencial_titulo_gerado, si.data_base, s.data_fechamento, s.usuario_fechamento,
       s.numero_remessa
  FROM zorva_fin.serasa_pefin_item si
  JOIN zorva_fin.serasa_pefin s ON s.id_serasa_pefin = si.id_serasa_pefin
 WHERE si.tipo_comunicacao = 'B'
   AND EXISTS (SELECT 1
                 FROM zorva_fin.serasa_pefin_item_documento d
                WHERE d.id_serasa_pefin_item = si.id_serasa_pefin_item
                  AND d.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)
 ORDER BY si.id_serasa_pefin_item)SQL";

// Each entry pairs a statement with the name it is registered under. Both texts are complete as
// written, with no %1 left to fill, so the constants themselves are listed here.
ZORVA_SQL_UNIT({"kOrigemSerasa", kOrigemSerasa}, {"kBoletoSerasa", kBoletoSerasa});

} // namespace

QString TF_Titulo_Receber_Novo_Detalhe::SqlOrigemSerasa()
{
    return kOrigemSerasa;
}
QString TF_Titulo_Receber_Novo_Detalhe::SqlBoletoSerasa()
{
    return kBoletoSerasa;
}

// Builds the tab in dependency order: queries, then the data sources over them, then the button
// and the layout whose grids take those data sources. It has to run before AtualizaSerasa, which
// uses the two queries and the button without testing them.
void TF_Titulo_Receber_Novo_Detalhe::MontaAbaSerasa()
{
    using construcao_detalhe::Rotulo;
    using namespace platform::ui::layout;
    Q_OrigemSerasa = NovaConsulta("Q_OrigemSerasa", kOrigemSerasa);
    Q_BoletoSerasa = NovaConsulta("Q_BoletoSerasa", kBoletoSerasa);
    // The click handler ends an attempt with commitUpdates or cancelUpdates on this query, which
    // calls for its changes to be held in cache until then.
    Q_BoletoSerasa->setCachedUpdates(true);
    // One hook serves both queries: the origins return VALOR and the slip VALOR_BOLETO, and each
    // query has just one of the two. It hangs on afterOpen because AtualizaSerasa closes and opens
    // both queries for each title.
    for (Query *q : {Q_OrigemSerasa, Q_BoletoSerasa})
        q->afterOpen = [](platform::db::Dataset &d) { Formato(d, {"VALOR", "VALOR_BOLETO"}, QStringLiteral(",0.00")); };
    DS_OrigemSerasa = Fonte(this, "DS_OrigemSerasa", Q_OrigemSerasa);
    DS_BoletoSerasa = Fonte(this, "DS_BoletoSerasa", Q_BoletoSerasa);
    // The button is made before the layout because the Row below places it by its pointer.
    Botao(btnVisualizaBoletoSerasa, TabSerasa, "btnVisualizaBoletoSerasa", "Visualiza",
          "Visualiza o boleto da remessa Serasa/PEFIN", QStyle::SP_FileDialogContentsView);
    // Starts disabled, since no query is open yet; AtualizaSerasa enables it once the slip's query
    // holds a row.
    btnVisualizaBoletoSerasa->setEnabled(false);
    Column{margins(4, 4, 4, 4),
           spacing(4),
           Rotulo("Label_OrigemSerasa", "Origem"),
           grow(make(grd_OrigemSerasa, "grd_OrigemSerasa", dataSource(DS_OrigemSerasa))),
           Row{noMargins(), Rotulo("Label_BoletoSerasa", "Boleto Destino"), stretch(), btnVisualizaBoletoSerasa},
           grow(make(grd_BoletoSerasa, "grd_BoletoSerasa", dataSource(DS_BoletoSerasa)))}
        .attachTo(TabSerasa);
    constexpr Coluna origem[] = {{"CODIGO_EMPRESA", u"Empresa", 60},
                                 {"SEQUENCIAL_TITULO_RECEBER", u"Chave", 80},
                                 {"DESCRICAO_INDICE", u"Índice", 120},
                                 {"CODIGO_ESPECIE", u"Espécie", 60},
                                 {"NUMERO_TITULO", u"Número Título", 120},
                                 {"DATA_VENCIMENTO", u"Vencimento", 90},
                                 {"VALOR", u"Valor", 110}};
    // The query also brings ID_SERASA_PEFIN_ITEM, DATA_FECHAMENTO, USUARIO_FECHAMENTO and
    // NUMERO_REMESSA, which have no column here but are read by the click handler, so they must
    // stay in the statement.
    constexpr Coluna boleto[] = {{"CODIGO_EMPRESA", u"Empresa", 60},
                                 {"NUMERO_TITULO", u"Número Título", 120},
                                 {"NUMERO_TITULO_BANCO", u"Número Título Banco", 150},
                                 {"DATA_EMISSAO", u"Emissão", 90},
                                 {"DATA_VENCIMENTO", u"Vencimento", 90},
                                 {"VALOR_BOLETO", u"Valor", 110}};
    Colunas(grd_OrigemSerasa, origem);
    Colunas(grd_BoletoSerasa, boleto);
    // Origins of 100,00 and 250,50 show 350,50 at the foot of the column.
    grd_OrigemSerasa->addSummary(QStringLiteral("VALOR"), SummaryKind::Sum, QStringLiteral(",0.00"));
    for (DBGrid *g : {grd_OrigemSerasa, grd_BoletoSerasa})
        g->setReadOnly(true);
    btnVisualizaBoletoSerasa->onClick = [this](QObject *s) { btnVisualizaBoletoSerasaClick(s); };
}

// Reads both grids again for the title on screen; the click handler calls it as well, after a slip
// is made or refused.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaSerasa()
{
    // With no active title the key is a null value. In SQL nothing equals null, so both queries
    // open empty and the button ends up disabled.
    const QVariant chave = MainTable && MainTable->active() ? Campo("CHAVE").value() : QVariant();
    // Both queries are closed and bound before either is opened, so a failure while opening cannot
    // leave rows of the previous title in the other grid.
    for (Query *q : {Q_OrigemSerasa, Q_BoletoSerasa}) {
        q->close();
        q->paramByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(chave);
    }
    // The slip's button follows the slip's grid even when the origins fail (a title in two items).
    auto botao = qScopeGuard(
        [this] { btnVisualizaBoletoSerasa->setEnabled(Q_BoletoSerasa->active() && !Q_BoletoSerasa->isEmpty()); });
    // The slip opens first on purpose: if the origins then fail, the guard runs while the
    // exception leaves and finds the slip's rows already there.
    Q_BoletoSerasa->open();
    Q_OrigemSerasa->open();
}

// Checks the remittance on the loaded row, lets the engine make the slip inside a transaction, and
// afterwards settles the query's cache, refreshes the tab and releases what the engine held back.
void TF_Titulo_Receber_Novo_Detalhe::btnVisualizaBoletoSerasaClick(QObject *)
{
    if (!btnVisualizaBoletoSerasa->isEnabled() || !Q_BoletoSerasa->active() || Q_BoletoSerasa->isEmpty())
        return;
    // 1. An open remittance has no slip yet.
    if (Q_BoletoSerasa->fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull() &&
        Q_BoletoSerasa->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).asString().trimmed().isEmpty())
        ui::refuse(
            boleto_serasa::TextoRemessaAberta(Q_BoletoSerasa->fieldByName(QStringLiteral("NUMERO_REMESSA")).asString()),
            ui::MsgType::Error);
    // 2. to 10. One transaction; what the engine shows or opens comes after it.
    const auto motor = ui::make<TF_eDocImpressaoBoleto>(this);
    // Declared after the engine it refers to, so it is destroyed before it.
    boleto_serasa::InteracaoAdiada adiada(*motor);
    boleto_serasa::Entrada e;
    e.item = Q_BoletoSerasa->fieldByName(QStringLiteral("ID_SERASA_PEFIN_ITEM")).asLargeInt();
    e.empresa = Campo("CODIGO_EMPRESA").asInteger();
    e.impressaoPelaTela = ImpressaoBoletoPelaTelaTituloReceber;
    std::variant<boleto_serasa::Resultado, boleto_serasa::RemessaAberta> r;
    try {
        platform::db::Transaction t(BaseDados());
        // The check above used the row as it was loaded; the remittance may have changed since, so
        // this call can still answer RemessaAberta. In that case there is no commit and the
        // transaction ends with the block.
        r = boleto_serasa::GeraBoleto(BaseDados(), e, adiada);
        if (std::holds_alternative<boleto_serasa::Resultado>(r))
            t.commit();
    } catch (...) {
        // The transaction has already gone out of scope when this handler runs, so the messages do
        // not wait on the user with it open. The exception goes on to the caller afterwards.
        Q_BoletoSerasa->cancelUpdates();
        adiada.mostraMensagens();
        throw;
    }
    // The tab is read again first, so the grid matches what the refusal says. No return follows
    // refuse, here or in step 1, so the handler counts on it to leave; the lines below are for a
    // slip that was made.
    if (const auto *aberta = std::get_if<boleto_serasa::RemessaAberta>(&r)) {
        Q_BoletoSerasa->cancelUpdates();
        AtualizaSerasa();
        ui::refuse(boleto_serasa::TextoRemessaAberta(aberta->numeroRemessa), ui::MsgType::Error);
    }
    // Has to come before AtualizaSerasa, which closes this query.
    Q_BoletoSerasa->commitUpdates();
    // What was stored (the slip's bank number), then the slip opens.
    AtualizaSerasa();
    adiada.conclui();
}
