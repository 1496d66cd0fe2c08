// How an order's cattle were bought: the negotiation type, the negotiated prices per species of
// the order's price table, the futures-market negotiation, the live weight per order and per lot,
// the lock of the negotiation data while a lot is released to billing, and the closed-lot check
// of the items.
#include "OrdemCompraDetalheApoio.h"
#include "OrdemCompraLoteCalculo.h"
#include "U_OrdemCompraDetalhe.h"

#include "U_EdicaoRegistro.h"
#include "U_LinhasFilhas.h"
#include "U_OrdemCompra.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBCheckBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/FieldColour.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Dataset.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

namespace {
// The unit's statements.
constexpr platform::TextConstant kQNegociacaoEspecie = uR"SQL(SELECT /*PRG# 3362*/
       n.id_preco_originacao_item_oc, n.valor_tabela, n.valor_negociado, i.unidade_compra,
       i.valor_margem_negociacao, i.id_especie_gado, e.descricao
  FROM zorva_pec.preco_originacao_item_oc n
  JOIN zorva_pec.preco_originacao_item i ON i.id_preco_originacao_item = n.id_preco_originacao_item
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY i.id_especie_gado)SQL";
// The row is found by the key it had when it was read, and valor_negociado is the one column
// written. The table price, the tolerance and the species sit in the same dataset but cannot be
// changed through it.
constexpr platform::TextConstant kAlteraNegociacaoEspecie =
    uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.preco_originacao_item_oc
   SET valor_negociado = :VALOR_NEGOCIADO
 WHERE id_preco_originacao_item_oc = :OLD_ID_PRECO_ORIGINACAO_ITEM_OC)SQL";
// One row per lot of the order. The carcass weight and the kilo discounts come from separate
// subqueries, so several weighings and several occurrences in one lot do not multiply each other.
// The yield is carcass weight over farm weight less discounts: 10000 kg with 200 kg discounted and
// 5096 kg of carcasses gives 5096 / 9800 * 100 = 52.00. Without a farm weight, or with a net
// weight of zero, the CASE gives 0 instead of dividing. desconto_quilos stays null for a lot
// without occurrences, while the net weight counts that as 0.
constexpr platform::TextConstant kLoteAbateNegociacao = uR"SQL(SELECT /*PRG# 3362*/ x.*,
       CASE WHEN x.peso_fazenda > 0 AND x.peso_fazenda_liquido <> 0
            THEN round(x.peso_abate / x.peso_fazenda_liquido * 100, 2) ELSE 0 END AS rendimento
  FROM (
SELECT l.id_lote_abate, l.sequencia, l.data, l.data_liberacao_fat,
       zorva_pec.pkg_especie_gado__especie_gado(l.id_ordem_compra_gado, NULL, l.id_lote_abate) AS especie,
       l.peso_fazenda, l.rendimento_negociado,
       coalesce((SELECT sum(c.peso1 + coalesce(c.peso2, 0)) FROM zorva_pec.carcaca_pesagem c
                  WHERE c.id_lote_abate = l.id_lote_abate), 0) AS peso_abate,
       (SELECT sum(o.desconto_quilos) FROM zorva_pec.registro_abate r
          JOIN zorva_pec.registro_abate_ocorrencia o ON o.id_registro_abate = r.id_registro_abate
         WHERE r.id_lote_abate = l.id_lote_abate) AS desconto_quilos,
       l.peso_fazenda - coalesce((SELECT sum(o.desconto_quilos) FROM zorva_pec.registro_abate r
                                    JOIN zorva_pec.registro_abate_ocorrencia o ON o.id_registro_abate = r.id_registro_abate
                                   WHERE r.id_lote_abate = l.id_lote_abate), 0) AS peso_fazenda_liquido
  FROM zorva_pec.lote_abate l
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA
) x
 ORDER BY x.sequencia, x.id_lote_abate)SQL";
// Just the two typed columns are stored. The net weight and the real yield, which
// Q_LoteAbateNegociacaoBeforePost sets in the row, are for display and are worked out again by
// kLoteAbateNegociacao at the next open.
constexpr platform::TextConstant kAlteraLoteAbateNegociacao = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.lote_abate
   SET peso_fazenda = :PESO_FAZENDA, rendimento_negociado = :RENDIMENTO_NEGOCIADO
 WHERE id_lote_abate = :OLD_ID_LOTE_ABATE)SQL";
// The weights arrive as text, hence the CASTs. With 10000 kg at origin, 9800 kg on the scale, 20
// carcasses weighing 5200 kg and a negotiated yield of 53, the real yield is 52, the travel loss
// per head is 200 / 20 = 10.00 and the difference per head is (5300 - 5200) / 20 = 5.00. The join
// condition on qtde_cabecas drops the row when no carcass has been weighed, which keeps the
// divisions away from zero; the caller must therefore expect an empty result.
constexpr platform::TextConstant kTotaisNegociacaoPesoVivo = uR"SQL(SELECT /*PRG# 3362*/
       CASE WHEN CAST(:PESO_ORIGEM AS numeric) = 0 THEN 0
            ELSE t.peso_abate / CAST(:PESO_ORIGEM AS numeric) * 100 END AS rendimento_real,
       round((CAST(:PESO_ORIGEM AS numeric) - coalesce(o.peso_liquido_balancao, 0)) / t.qtde_cabecas, 2)
         AS quebra_peso_viagem_cb,
       round((CAST(:PESO_ORIGEM AS numeric) * round(CAST(:RENDIMENTO_NEGOCIADO AS numeric) / 100, 2) - t.peso_abate)
             / t.qtde_cabecas, 2) AS quebra_sobra_cb,
       o.peso_liquido_balancao
  FROM zorva_pec.ordem_compra_gado o
  JOIN (SELECT sum(c.peso1 + coalesce(c.peso2, 0)) AS peso_abate, count(*) AS qtde_cabecas
          FROM zorva_pec.carcaca_pesagem c
          JOIN zorva_pec.lote_abate l ON l.id_lote_abate = c.id_lote_abate
         WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO) t ON t.qtde_cabecas > 0
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
constexpr platform::TextConstant kQNegociacaoEspecieBeforePost = u"SELECT /*PRG# 3362*/ count(*) AS itens\n"
                                                                 u"  FROM zorva_pec.item_ordem_compra_gado\n"
                                                                 u" WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// This is a server routine run for its effect on the order's price rows;
// btnAlteraPrecoNegociadoClick reopens the species query afterwards to show the result.
constexpr platform::TextConstant kBtnAlteraPrecoNegociadoClick =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_preco_originacao__carregar_precos_negociacao(\n"
    u"         :P_ID_ORDEM_COMPRA_GADO)";
// The lots dataset carries data_liberacao_fat too, but with the value it had when the page was
// opened. The lock check reads the table again so that a release made in the meantime counts.
constexpr platform::TextConstant kLoteAbateNegociacaoBeforePost =
    u"SELECT /*PRG# 3362*/ data_liberacao_fat FROM zorva_pec.lote_abate\n"
    u" WHERE id_lote_abate = :ID_LOTE_ABATE";
constexpr platform::TextConstant kLoteAbateNegociacaoAfterPost =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_ordem_compra_gado__gerar_lote_abate_preco_lote(\n"
    u"         :ID_LOTE_ABATE)";
// A lot counts as closed when both the closing date and the closing user are filled in; one
// without the other does not block.
constexpr platform::TextConstant kValidarLoteEncerradoComNegociacaoOC =
    uR"SQL(SELECT /*PRG# 3362*/ count(*) AS encerrados
  FROM zorva_pec.lote_abate
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND data_encerramento IS NOT NULL
   AND usuario_encerramento IS NOT NULL)SQL";
} // namespace

using namespace platform::controls;
using platform::Currency;
using platform::db::Query;
namespace ui = platform::ui;
using ordem_compra_detalhe::Ativo;
using ordem_compra_detalhe::Consulta;
using ordem_compra_detalhe::ExecutaRotina;

// Works out the yield of a lot in percent for the row being posted, by the same formula as
// kLoteAbateNegociacao, so the grid can show it without a reopen. A missing farm or carcass weight
// gives 0, and so does a discount that uses up the whole farm weight, which would otherwise be a
// division by zero. Keep it in step with the statement when the formula changes.
Currency RendimentoLote(const platform::Decimal &pesoFazenda, const platform::Decimal &descontoQuilos,
                        const platform::Decimal &pesoAbate)
{
    const platform::Decimal liquido = pesoFazenda > 0 ? pesoFazenda - descontoQuilos : platform::Decimal(0);
    if (pesoFazenda <= 0 || pesoAbate <= 0 || liquido == 0)
        return 0;
    // The multiplication comes first because divide rounds to two decimals: 5129.32 kg over 9800
    // kg gives 52.34, whereas dividing first would round to 0.52 and lose the decimals of the
    // percentage.
    return divide(pesoAbate * 100, liquido, 2, platform::Rounding::HalfEven).toCurrency();
}

// Wires the negotiation datasets at once and leaves the grids and live-weight edits to the
// whenBuilt callbacks, since those controls exist only after their page is made. The handlers sit
// on the datasets and not on the grids, so the checks before a post and the writing after it also
// apply to changes made from code.
void TF_OrdemCompraDetalhe::MontaNegociacao()
{
    QNegociacaoEspecie = Consulta(this, "QNegociacaoEspecie", kQNegociacaoEspecie);
    QNegociacaoEspecie->setCachedUpdates(true);
    Upd_NegociacaoEspecie = new platform::db::UpdateSQL(this);
    // No insert or delete statement is given, because beforeInsert and beforeDelete below refuse
    // both operations.
    Upd_NegociacaoEspecie->modifySql = QStringList{kAlteraNegociacaoEspecie};
    QNegociacaoEspecie->setUpdateObject(Upd_NegociacaoEspecie);
    DS_NegociacaoEspecie = new platform::db::DataSource(this);
    DS_NegociacaoEspecie->setDataSet(QNegociacaoEspecie);
    // This runs at each open, so the formats are set again after btnAlteraPrecoNegociadoClick
    // closes and reopens the query.
    QNegociacaoEspecie->afterOpen = [this](platform::db::Dataset &) {
        for (const char *c : {"VALOR_TABELA", "VALOR_NEGOCIADO", "VALOR_MARGEM_NEGOCIACAO"})
            QNegociacaoEspecie->fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    // The grid's allowInsert and allowDelete stop the user there; these two handlers stop every
    // other way of adding or removing a row. Abort ends the operation without a message of its
    // own.
    QNegociacaoEspecie->beforeInsert = [](platform::db::Dataset &) { throw platform::Abort(); };
    QNegociacaoEspecie->beforeDelete = [](platform::db::Dataset &) { throw platform::Abort(); };
    QNegociacaoEspecie->beforePost = [this](platform::db::Dataset &) { QNegociacaoEspecieBeforePost(); };
    // With cached updates a post by itself reaches just the cache, so the row is written out here,
    // after the item check in beforePost has let it through.
    QNegociacaoEspecie->afterPost = [this](platform::db::Dataset &) { GravaLinhaAgora(*QNegociacaoEspecie); };
    // The page's grid, made when it is first shown or used.
    PaginaPrecosNegociados.whenBuilt([this] {
        DBGrid_NegociacaoEspecie->setDataSource(DS_NegociacaoEspecie);
        DBGrid_NegociacaoEspecie->allowInsert = false;
        DBGrid_NegociacaoEspecie->allowDelete = false;
        // The first entry names std::pair and so fixes the type for the bare braces after it. The
        // titles go through fromUtf8 because they hold accented letters; the field names are plain
        // ASCII.
        for (auto [campo, titulo] : {std::pair{"ID_ESPECIE_GADO", "Espécie"},
                                     {"DESCRICAO", "Descrição"},
                                     {"UNIDADE_COMPRA", "Unidade"},
                                     {"VALOR_TABELA", "Tabela"},
                                     {"VALOR_MARGEM_NEGOCIACAO", "Tolerância"},
                                     {"VALOR_NEGOCIADO", "Negociado"}}) {
            DBGridColumn *c =
                DBGrid_NegociacaoEspecie->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
            // The negotiated price is the one editable column, matching the one column that
            // kAlteraNegociacaoEspecie writes. Opening another column for editing needs a change
            // in that statement as well, or the typed value would not be stored.
            c->readOnly = QLatin1String(campo) != QLatin1String("VALOR_NEGOCIADO");
            if (!c->readOnly)
                c->editor = ColumnEditor::Numeric;
        }
        DBGrid_NegociacaoEspecie->columnsChanged();
        DBGrid_NegociacaoEspecie->onDrawCell = [this](int, const DBGridColumn &, CellStyle &style) {
            // The selection colours take precedence: the return skips the price test, so a row
            // above the tolerance shows red only while it is not selected.
            if (style.selected) {
                style.background = colorFromRef(0x6A240A);
                style.foreground = Qt::white;
                return;
            }
            auto v = [this](const char *c) {
                return QNegociacaoEspecie->fieldByName(QString::fromLatin1(c)).asCurrency();
            };
            // The limit itself is still accepted. With a table price of 300.00 and a tolerance of
            // 5.00, a negotiated 305.00 stays black and 305.01 turns red.
            style.foreground =
                v("VALOR_NEGOCIADO") > v("VALOR_TABELA") + v("VALOR_MARGEM_NEGOCIACAO") ? Qt::red : Qt::black;
        };
    });
    btnAlteraPrecoNegociado->setToolTip(QStringLiteral("Altera Preço Negociado"));
    btnAlteraPrecoNegociado->onClick = [this](QObject *s) { btnAlteraPrecoNegociadoClick(s); };

    Q_LoteAbateNegociacao = Consulta(this, "Q_LoteAbateNegociacao", kLoteAbateNegociacao);
    Q_LoteAbateNegociacao->setCachedUpdates(true);
    Upd_LoteAbateNegociacao = new platform::db::UpdateSQL(this);
    Upd_LoteAbateNegociacao->modifySql = QStringList{kAlteraLoteAbateNegociacao};
    Q_LoteAbateNegociacao->setUpdateObject(Upd_LoteAbateNegociacao);
    DS_LoteAbateNegociacao = new platform::db::DataSource(this);
    DS_LoteAbateNegociacao->setDataSet(Q_LoteAbateNegociacao);
    Q_LoteAbateNegociacao->afterOpen = [this](platform::db::Dataset &) {
        for (const char *c : {"PESO_FAZENDA", "DESCONTO_QUILOS", "PESO_FAZENDA_LIQUIDO", "PESO_ABATE",
                              "RENDIMENTO_NEGOCIADO", "RENDIMENTO"})
            Q_LoteAbateNegociacao->fieldByName(QString::fromLatin1(c))
                .setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    // As with the species prices, lots cannot be added or removed through this list; a row can
    // just be edited.
    Q_LoteAbateNegociacao->beforeInsert = [](platform::db::Dataset &) { throw platform::Abort(); };
    Q_LoteAbateNegociacao->beforeDelete = [](platform::db::Dataset &) { throw platform::Abort(); };
    Q_LoteAbateNegociacao->beforePost = [this](platform::db::Dataset &) { Q_LoteAbateNegociacaoBeforePost(); };
    Q_LoteAbateNegociacao->afterPost = [this](platform::db::Dataset &) { Q_LoteAbateNegociacaoAfterPost(); };
    // The page's grid and button, made when it is first shown or used.
    PaginaPesoVivoLote.whenBuilt([this] {
        DBGrid_LoteNegociacao->setDataSource(DS_LoteAbateNegociacao);
        DBGrid_LoteNegociacao->allowInsert = false;
        DBGrid_LoteNegociacao->allowDelete = false;
        for (auto [campo, titulo] : {std::pair{"SEQUENCIA", "Lote"},
                                     {"ESPECIE", "Espécie"},
                                     {"PESO_FAZENDA", "Fazenda"},
                                     {"DESCONTO_QUILOS", "Desconto (Kg)"},
                                     {"PESO_FAZENDA_LIQUIDO", "Líquido"},
                                     {"PESO_ABATE", "Peso"},
                                     {"RENDIMENTO_NEGOCIADO", "Negociado"},
                                     {"RENDIMENTO", "Real"}}) {
            DBGridColumn *c = DBGrid_LoteNegociacao->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
            // These are the two columns that kAlteraLoteAbateNegociacao stores. The others also
            // lose the focus, so moving through the grid stops at the editable cells.
            const bool editavel = QLatin1String(campo) == QLatin1String("PESO_FAZENDA") ||
                                  QLatin1String(campo) == QLatin1String("RENDIMENTO_NEGOCIADO");
            c->readOnly = !editavel;
            c->focusable = editavel;
            if (editavel)
                c->editor = ColumnEditor::Numeric;
        }
        // The bands are given by first column and number of columns: 0 and 1, then 2 to 4, then 5,
        // then 6 and 7, which covers the eight columns added above. Adding, removing or moving a
        // column means adjusting these numbers.
        DBGrid_LoteNegociacao->addBand(QStringLiteral("Lote"), 0, 2);
        DBGrid_LoteNegociacao->addBand(QStringLiteral("Peso Origem"), 2, 3);
        DBGrid_LoteNegociacao->addBand(QStringLiteral("Abate"), 5, 1);
        DBGrid_LoteNegociacao->addBand(QStringLiteral("Rendimento (%)"), 6, 2);
        for (const char *c : {"PESO_FAZENDA", "DESCONTO_QUILOS", "PESO_FAZENDA_LIQUIDO", "PESO_ABATE"})
            DBGrid_LoteNegociacao->addSummary(QString::fromLatin1(c), SummaryKind::Sum, QStringLiteral("#,##0.00"));
        // Percentages are averaged because a sum of them means nothing: lots at 52 and 54 show 53,
        // not 106.
        for (const char *c : {"RENDIMENTO_NEGOCIADO", "RENDIMENTO"})
            DBGrid_LoteNegociacao->addSummary(QString::fromLatin1(c), SummaryKind::Average, QStringLiteral("#,##0.00"));
        DBGrid_LoteNegociacao->columnsChanged();
        btnAlteraNegociacaoPesoVivo->setToolTip(QStringLiteral("Alterar Negociação Peso Vivo"));
        btnAlteraNegociacaoPesoVivo->onClick = [this](QObject *) {
            // Until the tab has been selected and its query opened there is no row to edit, so the
            // button then does nothing.
            if (Ativo(Q_LoteAbateNegociacao))
                Q_LoteAbateNegociacao->edit();
        };
    });
    // The lots are read when their tab is selected, and read again at each later visit, so the
    // list follows the current order and the latest carcass weights.
    QObject::connect(PageControl2, &QTabWidget::currentChanged, this, [this](int i) {
        if (PageControl2->widget(i) != TabPesoVivoLote)
            return;
        // An exception must not leave a Qt slot, so the database calls run inside guarded.
        ui::guarded([this] {
            Q_LoteAbateNegociacao->close();
            Q_LoteAbateNegociacao->paramByName(QStringLiteral("ID_ORDEM_COMPRA"))
                .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
            Q_LoteAbateNegociacao->open();
        });
    });

    Q_TotaisNegociacaoPesoVivo = Consulta(this, "Q_TotaisNegociacaoPesoVivo", kTotaisNegociacaoPesoVivo);
    PaginaPesoVivo.whenBuilt([this] {
        // Leaving any of the four edits recalculates the totals, although just the origin weight
        // and the negotiated yield are parameters of the query.
        for (DBEdit *e : PesoVivoEditaveis())
            e->onExit = [this](QObject *) { AtualizaTotaisPesoVivo(); };
    });

    RG_Negociacao->onChange = [this](QObject *) { RG_NegociacaoClick(); };
    CB_MercadoFuturo->onChange = [this](QObject *) {
        // The state is taken from the order's field and not from the check box; a value of 1 means
        // that the order has a futures negotiation.
        HabilitaNegociacaoMercadoFuturo(Ordem().fieldByName(QStringLiteral("NEGOCIACAO_MERCADO_FUTURO")).asInteger() ==
                                        1);
    };
}

void TF_OrdemCompraDetalhe::RG_NegociacaoClick()
{
    // The live-weight price tab is hidden when PesoMorto() holds. setTabVisible keeps the hidden
    // page in the tab widget, so indexOf still finds it when it has to come back.
    PageControl4->setTabVisible(PageControl4->indexOf(TabPrecoPesoVivo), !PesoMorto());
}

// ---- negotiated prices per species -----------------------------------------------------------------

void TF_OrdemCompraDetalhe::QNegociacaoEspecieBeforePost()
{
    // Runs before a species price is posted and refuses it once the order has any item. The items
    // are counted in the database at that moment, not taken from a dataset on the form.
    Query q(this);
    q.setSql(kQNegociacaoEspecieBeforePost);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.open();
    if (q.fieldByName(QStringLiteral("ITENS")).asInteger() > 0) {
        ui::messageDlg(QStringLiteral("Atenção! Não é possível alterar a negociação existem itens lançados!"),
                       ui::MsgType::Warning, ui::mbOK);
        // The exception stops the post, so afterPost is not reached and nothing is written.
        throw platform::Abort();
    }
}

// Has the server load the order's negotiation prices, then shows them ready for typing. It does
// nothing unless the order is being edited, because it saves the order and takes it back into
// editing on the way.
void TF_OrdemCompraDetalhe::btnAlteraPrecoNegociadoClick(QObject *)
{
    if (!OrdemEmEdicao())
        return;
    // The key of the current row is kept because the reopen below loses the position. It stays
    // null when the query is not open, and then the locate is skipped.
    const QVariant atual = Ativo(QNegociacaoEspecie)
                               ? QNegociacaoEspecie->fieldByName(QStringLiteral("ID_PRECO_ORIGINACAO_ITEM_OC")).value()
                               : QVariant();
    // The routine runs in the database and can work only with what is stored there, so the order
    // is saved before the call. Altera then returns the form to editing.
    Grava();
    ExecutaRotina(this, kBtnAlteraPrecoNegociadoClick, [this](Query &q) {
        q.paramByName(QStringLiteral("P_ID_ORDEM_COMPRA_GADO"))
            .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    });
    Altera();
    QNegociacaoEspecie->close();
    QNegociacaoEspecie->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    QNegociacaoEspecie->open();
    if (!atual.isNull())
        QNegociacaoEspecie->locate(QStringLiteral("ID_PRECO_ORIGINACAO_ITEM_OC"), atual);
    // The row goes straight into editing, so the user can type the price without a further step.
    if (Ativo(QNegociacaoEspecie))
        QNegociacaoEspecie->edit();
}

// ---- futures market ------------------------------------------------------------------------------

void TF_OrdemCompraDetalhe::HabilitaNegociacaoMercadoFuturo(bool AHabilitar)
{
    Query &o = Ordem();
    auto campo = [&o](const char *n) -> platform::db::Field & { return o.fieldByName(QString::fromLatin1(n)); };
    if (AHabilitar) {
        // A blank situation becomes pending, and an answer or refusal reason left from before is
        // cleared with it. An order that already has a situation keeps it, so calling this again
        // does not reset an answer. Outside editing the fields are left alone and just the display
        // changes.
        if (OrdemEmEdicao() && campo("SITUACAO_NEGOCIACAO_M_FUTURO").asString().trimmed().isEmpty()) {
            campo("SITUACAO_NEGOCIACAO_M_FUTURO").setValue(QStringLiteral("P"));
            campo("DESCR_SIT_NEGOCIACAO_M_FUTURO").setValue(QStringLiteral("Pendente"));
            campo("RESPOSTA_NEGOCIACAO_M_FUTURO").clear();
            campo("JUSTIFICA_RECUSA_NEGOCIACAO").clear();
        }
        DBText_SituacaoMercadoFuturo->setVisible(true);
        DBMemo_JustificaRecusa->setVisible(true);
        const QString s = campo("SITUACAO_NEGOCIACAO_M_FUTURO").asString();
        // A and R have colours of their own; every other value, including the pending P and an
        // empty one, gets the third.
        const int cor = s == QLatin1String("A") ? 0x79BD9E : s == QLatin1String("R") ? 0x7671BD : 0x93F4FF;
        QPalette p = DBText_SituacaoMercadoFuturo->palette();
        // fromRgb ignores the alpha part of the number, so these constants without alpha bits
        // still give an opaque colour.
        p.setColor(QPalette::Window, QColor::fromRgb(QRgb(cor)));
        // Qt does not fill a child widget's background by default; without this the Window colour
        // set in the palette might not be seen.
        DBText_SituacaoMercadoFuturo->setAutoFillBackground(true);
        DBText_SituacaoMercadoFuturo->setPalette(p);
    } else {
        DBText_SituacaoMercadoFuturo->setVisible(false);
        DBMemo_JustificaRecusa->setVisible(false);
        // An order without a futures situation has nothing to clear (its description only reads
        // "Pendente" for it).
        if (OrdemEmEdicao() && !campo("SITUACAO_NEGOCIACAO_M_FUTURO").isNull())
            for (const char *c : {"SITUACAO_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO",
                                  "DESCR_SIT_NEGOCIACAO_M_FUTURO", "JUSTIFICA_RECUSA_NEGOCIACAO"})
                if (!campo(c).isNull())
                    campo(c).clear();
    }
}

// ---- live weight per lot and per order --------------------------------------------------------------

void TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoBeforePost()
{
    // Checks and completes a lot row before it is posted: an unchanged farm weight ends the edit,
    // a lot released to billing refuses it, and otherwise the net weight and the yield are
    // recalculated. The order matters, since the first test saves a query and the derived values
    // are set only for a row that may be stored.
    Query *q = Q_LoteAbateNegociacao;
    auto campo = [q](const char *n) -> platform::db::Field & { return q->fieldByName(QString::fromLatin1(n)); };
    // 1.
    if (q->state() == platform::db::DatasetState::Edit && MesmoValor(campo("PESO_FAZENDA"))) {
        // The cancel takes the row out of editing and the Abort then stops the post, so neither
        // the write nor the price routine in Q_LoteAbateNegociacaoAfterPost runs.
        q->cancel();
        throw platform::Abort();
    }
    // 2.
    Query l(this);
    l.setSql(kLoteAbateNegociacaoBeforePost);
    l.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(campo("ID_LOTE_ABATE").value());
    l.open();
    if (!l.isEmpty() && !l.fieldByName(QStringLiteral("DATA_LIBERACAO_FAT")).isNull()) {
        ui::messageDlg(
            QStringLiteral("Atenção! Operção não permitida, os dados da negociação não podem ser alterados com "
                           "o Lote Liberado para Faturamento!"),
            ui::MsgType::Warning, ui::mbOK);
        // Unlike the first step there is no cancel here, so this code does not discard what the
        // user typed.
        throw platform::Abort();
    }
    // 3. and 4.
    const platform::Decimal fazenda = campo("PESO_FAZENDA").asDecimal();
    // With 10000 kg and a discount of 200 kg the net weight is 9800. Without a farm weight it is
    // 0, so the discount does not show as a negative weight.
    campo("PESO_FAZENDA_LIQUIDO")
        .setAsDecimal(fazenda > 0 ? fazenda - campo("DESCONTO_QUILOS").asDecimal() : platform::Decimal(0));
    campo("RENDIMENTO")
        .setAsCurrency(RendimentoLote(fazenda, campo("DESCONTO_QUILOS").asDecimal(), campo("PESO_ABATE").asDecimal()));
}

void TF_OrdemCompraDetalhe::Q_LoteAbateNegociacaoAfterPost()
{
    // The key is read before the row is written, so the routine gets the posted lot whatever the
    // write does to the dataset's position.
    const QVariant lote = Q_LoteAbateNegociacao->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    // The write must come before the routine, which works in the database and would otherwise see
    // the lot's old weight and yield.
    GravaLinhaAgora(*Q_LoteAbateNegociacao);
    ExecutaRotina(this, kLoteAbateNegociacaoAfterPost,
                  [&lote](Query &q) { q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote); });
}

void TF_OrdemCompraDetalhe::AtualizaTotaisPesoVivo()
{
    Query &o = Ordem();
    // The results go into fields of the order, so the order must be in editing before they are
    // assigned.
    if (!OrdemEmEdicao())
        o.edit();
    auto campo = [&o](const char *n) -> platform::db::Field & { return o.fieldByName(QString::fromLatin1(n)); };
    Query *t = Q_TotaisNegociacaoPesoVivo;
    t->close();
    t->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(campo("ID_ORDEM_COMPRA_GADO").value());
    t->paramByName(QStringLiteral("PESO_ORIGEM")).setValue(campo("PESO_ORIGEM").asCurrency().toString());
    t->paramByName(QStringLiteral("RENDIMENTO_NEGOCIADO"))
        .setValue(campo("RENDIMENTO_NEGOCIADO").asCurrency().toString());
    t->open();
    // The query gives no row while no carcass has been weighed; all four fields are then set to 0,
    // so no totals from an earlier calculation remain.
    for (const char *c : {"RENDIMENTO_REAL", "PESO_LIQUIDO_BALANCAO", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB"})
        campo(c).setValue(t->isEmpty() ? QVariant(0) : t->fieldByName(QString::fromLatin1(c)).value());
}

std::array<DBEdit *, 4> TF_OrdemCompraDetalhe::PesoVivoEditaveis() const
{
    // This list serves both the recalculation on leaving an edit and the lock in
    // liberaDadosNegociacao. An edit added here gets both; the array size in the return type must
    // grow with it.
    return {DBEdit_PesoOrigem, DBEdit_RendimentoNegociado, DBEdit_PrejuizoLucro, DBEdit_AumentoCusto};
}

void TF_OrdemCompraDetalhe::RG_TipoFreteClick()
{
    RegraTipoFrete();
}

// ---- the lock of the negotiation data ------------------------------------------------------------------

void TF_OrdemCompraDetalhe::liberaDadosNegociacao(bool libera)
{
    // Two conditions are at work in this method: libera governs the negotiation data, while the
    // existence of a slaughter schedule governs the rancher, the property, the person responsible
    // and the advances. Without a list form the schedule counts as absent.
    const bool escala = Lista() && Lista()->VerificaExisteEscalaAbate();
    // Enabling and painting go together, so a locked code edit also takes the window colour and
    // can be told from an open one.
    auto codigo = [](DBEdit *e, bool on) {
        e->setEnabled(on);
        paintField(e, on ? QPalette::Base : QPalette::Window);
    };
    codigo(DBEdit_CodigoAssessor, libera);
    btnAssessor->setEnabled(libera);
    codigo(DBEdit_Moeda, libera);
    btnMoeda->setEnabled(libera);
    codigo(DBEdt_Procedencia, libera);
    b_destino_abate->setEnabled(libera);
    for (QWidget *w :
         std::initializer_list<QWidget *>{DBDateEdit_Embarque, DBDateEdit_Abate, RG_TipoAbate, CB_PesarBalanca,
                                          CB_Funrural, CB_CompraTransferencia, RG_Negociacao})
        w->setEnabled(libera);
    TravaFormasPagamento(libera, std::nullopt);
    // (the live-weight page, when it is not made yet, takes this state when it is made)
    PaginaPesoVivo.whenBuilt([this, libera] {
        // libera is captured by value because this may run long after the method has returned,
        // when the page is made.
        for (DBEdit *e : PesoVivoEditaveis()) {
            e->setEnabled(libera);
            paintEditable(e, libera);
        }
    });
    // These three follow the schedule and not libera: once one exists they are locked, even if the
    // rest of the negotiation is open.
    codigo(DBEdit_CodigoPecuarista, !escala);
    btnPecuarista->setEnabled(!escala);
    codigo(DBEdit_Propriedade, !escala);
    btnPropriedade->setEnabled(!escala);
    codigo(DBEdit_CodigoResponsavel, !escala);
    btnResponsavel->setEnabled(!escala);
    // The advances page is editable exactly while the slaughter schedule is closed.
    PaginaAdiantamentos.build();
    HabilitaControles(TabAdiantamentos, escala);
}

bool TF_OrdemCompraDetalhe::validarLoteEncerradoComNegociacaoOC()
{
    // Any parameter value other than 1 switches the check off, and the order passes without a
    // query.
    if (ParametroInt("VALIDAR_ESPECIE_NEGOCIADA_OC") != 1)
        return true;
    Query q(this);
    q.setSql(kValidarLoteEncerradoComNegociacaoOC);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    q.open();
    // A count without grouping returns exactly one row, so the field can be read without testing
    // for an empty result.
    if (q.fieldByName(QStringLiteral("ENCERRADOS")).asInteger() == 0)
        return true;
    ui::messageBox(QStringLiteral("Atenção!! O Lote já foi encerrado."), QStringLiteral("Atenção"),
                   ui::MB_OK | ui::MB_ICONWARNING);
    // The refusal is a return value and not an Abort as in the post handlers, so the caller has to
    // test it and stop by itself.
    return false;
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kQNegociacaoEspecie", kQNegociacaoEspecie}, {"kAlteraNegociacaoEspecie", kAlteraNegociacaoEspecie},
               {"kLoteAbateNegociacao", kLoteAbateNegociacao},
               {"kAlteraLoteAbateNegociacao", kAlteraLoteAbateNegociacao},
               {"kTotaisNegociacaoPesoVivo", kTotaisNegociacaoPesoVivo},
               {"kQNegociacaoEspecieBeforePost", kQNegociacaoEspecieBeforePost},
               {"kBtnAlteraPrecoNegociadoClick", kBtnAlteraPrecoNegociadoClick},
               {"kLoteAbateNegociacaoBeforePost", kLoteAbateNegociacaoBeforePost},
               {"kLoteAbateNegociacaoAfterPost", kLoteAbateNegociacaoAfterPost},
               {"kValidarLoteEncerradoComNegociacaoOC", kValidarLoteEncerradoComNegociacaoOC});
