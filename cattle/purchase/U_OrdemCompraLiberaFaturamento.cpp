// The release of the focused slaughter lot to billing, after the chain of checks on pens,
// weighing, discounts, prices, species, commission and purchase quotas, and its undo.
#include "OrdemCompraDetalheApoio.h"
#include "U_OrdemCompraDetalhe.h"

#include "U_EdicaoRegistro.h"
#include "U_OrdemCompra.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/Dataset.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

namespace {
// The unit's statements.
constexpr platform::TextConstant kLiberaFaturamento =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_lote_abate__desfazer_liberacao_faturamento(:ID_LOTE_ABATE)";
// Pens tied to cattle received for the order whose id_lote_abate is still null. The filter is by
// order, slaughter date and company, not by lot, so one unallocated pen holds back every lot of
// the order.
constexpr platform::TextConstant kLiberaFaturamento2 = uR"SQL(SELECT /*PRG# 3362*/ c.numero_curral, e.descricao
  FROM zorva_pec.lote_abate_curral c
  JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
  JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = r.id_ordem_compra_gado
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
 WHERE c.id_lote_abate IS NULL
   AND o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND o.data_abate = :DATA_ABATE
   AND o.codigo_empresa = :CODIGO_EMPRESA
 ORDER BY c.numero_curral)SQL";
// Looks at the price rows of all lots of the order, not just the focused one. IS NOT DISTINCT FROM
// treats two nulls as equal, so a price row without typification is covered by a discount table
// that also has none; a plain equality would report it as missing. LIMIT 1 names only the first
// uncovered combination.
constexpr platform::TextConstant kLiberaFaturamento3 =
    uR"SQL(SELECT /*PRG# 3362*/ e.descricao AS especie, c.descricao AS classificacao,
       t.descricao AS tipificacao, q.descricao AS qualidade
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  LEFT JOIN zorva_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = p.id_classificacao_pesagem
  LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado
  LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
  LEFT JOIN zorva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND NOT EXISTS (SELECT * FROM zorva_pec.ordem_compra_tabela_desconto d
                     JOIN zorva_pec.tabela_desconto td ON td.id_tabela_desconto = d.id_tabela_desconto
                    WHERE d.id_ordem_compra_gado = l.id_ordem_compra_gado
                      AND td.id_classificacao_pesagem IS NOT DISTINCT FROM p.id_classificacao_pesagem
                      AND td.id_tipificacao_gado IS NOT DISTINCT FROM p.id_tipificacao_gado
                      AND td.id_qualidade_carcaca IS NOT DISTINCT FROM p.id_qualidade_carcaca)
 ORDER BY e.descricao, c.descricao, t.descricao, q.descricao
 LIMIT 1)SQL";
// Aggregates without GROUP BY, so it returns exactly one row, with zeros when the lot has no
// matching price rows. Values are judged after rounding: a unit price of 0.004 rounds to 0.00 and
// a net weight of 0.9 truncates to 0, so both count as not filled in. A missing note species
// counts only for lots in situation 'C'. Rows without typification stay in, since their null
// graxaria becomes 0.
constexpr platform::TextConstant kLiberaFaturamento4 = uR"SQL(SELECT /*PRG# 3362*/
       count(*) FILTER (WHERE p.valor_unitario IS NULL OR round(p.valor_unitario, 2) <= 0) AS sem_unitario,
       count(*) FILTER (WHERE p.id_especie_gado_nota IS NULL AND l.situacao_lote = 'C') AS sem_especie_nota,
       count(*) FILTER (WHERE p.especie_pauta IS NULL) AS sem_especie_pauta,
       count(*) FILTER (WHERE p.desconto IS NULL) AS sem_desconto,
       count(*) FILTER (WHERE p.peso_liquido IS NULL OR trunc(p.peso_liquido) <= 0) AS sem_peso_liquido
  FROM zorva_pec.lote_abate_preco p
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = p.id_lote_abate
  LEFT JOIN zorva_pec.tipificacao_gado t ON t.id_tipificacao_gado = p.id_tipificacao_gado
 WHERE p.id_lote_abate = :ID_LOTE_ABATE
   AND p.tipo_peso = :TIPO_PESO
   AND p.quantidade > 0
   AND coalesce(t.graxaria, 0) <> 1)SQL";
// Compares head counts per note species within the lot. Carcass rows count only when they have
// weight, so empty ones cannot cause a divergence. With 20 live heads, 21 carcasses return the
// species and 19 do not. The left join keeps the group of rows that have no note species.
constexpr platform::TextConstant kLiberaFaturamento5 = uR"SQL(SELECT /*PRG# 3362*/ e.descricao
  FROM (SELECT p.id_especie_gado_nota,
               sum(CASE WHEN p.tipo_peso = 'V' THEN p.quantidade ELSE 0 END) AS vivo,
               sum(CASE WHEN p.tipo_peso = 'M' AND p.peso > 0 THEN p.quantidade ELSE 0 END) AS morto
          FROM zorva_pec.lote_abate_preco p
         WHERE p.id_lote_abate = :ID_LOTE_ABATE
         GROUP BY p.id_especie_gado_nota) x
  LEFT JOIN zorva_pec.especie_gado e ON e.id_especie_gado = x.id_especie_gado_nota
 WHERE x.morto > x.vivo
 ORDER BY e.descricao
 LIMIT 1)SQL";
// This is the statement that releases the lot. kLiberaFaturamento, despite its name, calls the
// package's undo, and numbers 2 to 5 only select rows for the checks.
constexpr platform::TextConstant kLiberaFaturamento6 =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_lote_abate__liberar_faturamento(:ID_LOTE_ABATE)";
// DISTINCT over a single filtered code limits each count to 0 or 1: three 'PR' rows still give
// aprazo = 1. The caller relies on this when it tests avista == 1.
constexpr platform::TextConstant kFormas = uR"SQL(SELECT /*PRG# 3362*/
       count(DISTINCT forma_pagamento) FILTER (WHERE forma_pagamento = 'VI') AS avista,
       count(DISTINCT forma_pagamento) FILTER (WHERE forma_pagamento = 'PR') AS aprazo
  FROM zorva_pec.forma_pagamento_ordem_compra
 WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
// When a company has several quotas on the same day, the one with the highest id is used. The cast
// drops the time of day from both sides of the date comparison.
constexpr platform::TextConstant kCota = uR"SQL(SELECT /*PRG# 3362*/ i.preco_avista, i.preco_aprazo
  FROM zorva_pec.cota_compra_gado c
  JOIN zorva_pec.item_cota_compra_gado i ON i.id_cota_compra_gado = c.id_cota_compra_gado
 WHERE c.data::date = CAST(:DATA AS date)
   AND i.uf = :UF
   AND i.id_especie_gado = :ID_ESPECIE_GADO
   AND c.codigo_empresa = :CODIGO_EMPRESA
 ORDER BY c.id_cota_compra_gado DESC
 LIMIT 1)SQL";
// Joins two sources of released prices: those given to the order by species, payment form and due
// date, and those given directly to one price row, which need only the row's id. One value comes
// back, or no row when nothing was released.
constexpr platform::TextConstant kLiberacao = uR"SQL(SELECT /*PRG# 3362*/ x.valor
  FROM (SELECT lc.id_liberacao_cota AS chave, lc.valor_arroba_liberado AS valor
          FROM zorva_pec.liberacao_cota lc
         WHERE lc.codigo_empresa = :CODIGO_EMPRESA
           AND lc.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
           AND lc.id_especie_gado = :ID_ESPECIE_GADO
           AND lc.forma_pagamento = :FORMA_PAGAMENTO
           AND lc.data_vencimento::date = CAST(:DATA AS date)
        UNION ALL
        SELECT pl.id_lote_abate_preco_liberado, pl.valor_arroba_liberado
          FROM zorva_pec.lote_abate_preco_liberado pl
         WHERE pl.id_lote_abate_preco = :ID_LOTE_ABATE_PRECO) x
 ORDER BY x.chave DESC
 LIMIT 1)SQL";
} // namespace

using namespace platform::controls;
using platform::Currency;
using platform::db::Query;
namespace ui = platform::ui;
using ordem_compra_detalhe::Ativo;
using ordem_compra_detalhe::Consulta;
using ordem_compra_detalhe::ExecutaRotina;

namespace {

// Starts with a line break, so that appended to a refusal it forms a last line of its own.
constexpr QLatin1StringView kInterrompido("\nProcesso Interrompido");

// A refusal of the release: its box, and nothing more happens.
void Recusa(const QString &texto)
{
    ui::messageBox(texto, QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    // The exception leaves LiberaFaturamento from any depth, loops and record walks included, so
    // no later check and no package call runs. Callers must catch it, as btnLiberaFaturamentoClick
    // does.
    throw platform::Abort();
}

} // namespace

void TF_OrdemCompraDetalhe::btnLiberaFaturamentoClick(QObject *)
{
    try {
        // Only Abort is absorbed here; any other exception, such as a database error, passes on to
        // the caller.
        LiberaFaturamento();
    } catch (const platform::Abort &) {
        // A refused check has shown its message: the lot stays as it was.
    }
}

// Toggles the focused lot between released and not released. Pending edits are saved first, then
// liberado_faturamento picks the undo or the release. The release runs its checks in order and
// stops at the first that fails: most throw through Recusa, while an answer of No or a failed
// quota check simply returns. The package is called only after all of them pass, and the buttons,
// grid and flag change only after the package call.
void TF_OrdemCompraDetalhe::LiberaFaturamento()
{
    // Set before the first post or save, so that code triggered by them already sees the release
    // in progress. The guard below clears it on every way out.
    vLiberandoFaturamento = true;
    // C. Always at the end.
    auto fim = qScopeGuard([this] {
        // The guard also runs while a refusal unwinds, when an exception escaping it would
        // terminate the program, so the refresh goes through ui::guarded. The flag is cleared last
        // and is still set during the refresh.
        ui::guarded([this] { AtualizaVinculoRecebimento(false); });
        vLiberandoFaturamento = false;
    });
    // The checks below query the tables directly, so prices and order data still being edited must
    // be written first, or the checks would judge the old values.
    PostaPrecoPendente();
    if (OrdemEmEdicao()) {
        Grava();
        Altera();
    }
    // Without an open lot there is nothing to release, but the edits above have already been
    // saved.
    if (!Ativo(Q_LoteAbate))
        return;
    // The order and lot ids are copied here as values. The lot id has to outlive the reopening of
    // the lot list, because reabreLote uses it to find the lot again.
    Query &o = Ordem();
    const QVariant ordem = o.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    const QVariant lote = Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    auto chamaPacote = [this, lote](const QString &sql) {
        ExecutaRotina(this, sql, [&lote](Query &q) { q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote); });
    };
    // Reopening the list loads the lot's new state but can lose the current row, so the cursor is
    // put back on the lot that was handled.
    auto reabreLote = [this, lote] {
        AbreLotes();
        Q_LoteAbate->locate(QStringLiteral("ID_LOTE_ABATE"), lote);
    };

    // The flag reads the other way round from its name: 0 means the lot is already released, so
    // the click undoes it, and 1 means it can be released.
    if (!liberado_faturamento) {
        // B. Undo.
        if (ui::messageDlg(QStringLiteral("Deseja desfazer a liberação da ordem de compra para o faturamento?"),
                           ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
            return;
        // The package goes first: if it raises, the buttons, the tooltip and the flag still show
        // the lot as released.
        chamaPacote(kLiberaFaturamento);
        btnAlteraPrecos->setEnabled(true);
        btnLiberaFaturamento->setGlyph(QStyle::SP_ArrowForward);
        btnLiberaFaturamento->setToolTip(QStringLiteral("Libera Ordem de Compra para o Faturamento."));
        liberado_faturamento = 1;
        reabreLote();
        liberaDadosNegociacao(true);
        HabilitaValorComissao(true);
        return;
    }

    // A. Release.
    auto abre = [this, &ordem](const QString &sql, const std::function<void(Query &)> &parametros = {}) {
        // The unique_ptr owns the query, so it is freed at the end of each check's block, also
        // when Recusa throws from inside it.
        auto q = std::make_unique<Query>(this);
        q->setSql(sql);
        // Checks 5 and 7 filter by lot alone and have no order parameter, so the order id is bound
        // only where the statement text mentions it.
        if (sql.contains(QLatin1String(":ID_ORDEM_COMPRA_GADO")))
            q->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
        if (parametros)
            parametros(*q);
        q->open();
        return q;
    };
    // 1. Pens of the order's received cattle not in a lot.
    {
        // The slaughter date and company come from the order's dataset, which was saved above, so
        // they agree with the row that the statement reads.
        auto q = abre(kLiberaFaturamento2, [&o](Query &q) {
            q.paramByName(QStringLiteral("DATA_ABATE")).setValue(o.fieldByName(QStringLiteral("Data Abate")).value());
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(o.fieldByName(QStringLiteral("Empresa")).value());
        });
        if (!q->isEmpty()) {
            // All unallocated pens go into a single message, one per line, for example "12 - (
            // species )" for pen 12.
            QString texto = QStringLiteral("Atenção!\n\nExiste Curral não alocado para o Abate:\n");
            for (platform::db::RecordWalk w(*q); w.next();)
                texto += q->fieldByName(QStringLiteral("NUMERO_CURRAL")).asString() + QStringLiteral(" - ( ") +
                         q->fieldByName(QStringLiteral("DESCRICAO")).asString() + QStringLiteral(" )\n");
            Recusa(texto + QStringLiteral("\nVerifique a Escala do Abate!"));
        }
    }
    // 2. The lot's weighing closed.
    if (Q_LoteAbate->fieldByName(QStringLiteral("DATA_ENCERRAMENTO")).isNull() ||
        Q_LoteAbate->fieldByName(QStringLiteral("USUARIO_ENCERRAMENTO")).asString().isEmpty())
        Recusa(
            QStringLiteral("Atenção!! \n\nEste lote não pode ser liberado para o faturamento, pois não foi encerrado "
                           "no Abate."));
    // 3.
    if (ui::messageDlg(QStringLiteral("Deseja liberar a ordem de compra para o faturamento?"),
                       ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    // 4. Every price row's class, typification and quality negotiated in the order's discount tables.
    if (ParametroCompraInt("CONTROLE_DESCONTO") == 1) {
        // Runs only when the purchase parameter CONTROLE_DESCONTO is 1; otherwise missing discount
        // negotiations do not hold the release.
        auto q = abre(kLiberaFaturamento3);
        if (!q->isEmpty()) {
            auto f = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asString(); };
            Recusa(QStringLiteral("Operação não permitida! Não existe negociação de desconto cadastrada para a \n"
                                  "Espécie: ") +
                   f("ESPECIE") + QStringLiteral("\nClassificação: ") + f("CLASSIFICACAO") +
                   QStringLiteral("\nTipificação: ") + f("TIPIFICACAO") + QStringLiteral("\nQualidade: ") +
                   f("QUALIDADE") + kInterrompido);
        }
    }
    // 5. Price completeness of the lot's rows of its weight type (rendering rows apart).
    {
        // Only rows of the order's own weight type are judged, 'M' for carcass weight and 'V' for
        // live weight, so gaps in rows of the other type do not block the lot.
        auto q = abre(kLiberaFaturamento4, [this, &lote](Query &q) {
            q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
            q.paramByName(QStringLiteral("TIPO_PESO"))
                .setValue(PesoMorto() ? QStringLiteral("M") : QStringLiteral("V"));
        });
        // Each entry pairs a count column of the statement with its message. The order matters:
        // with both a price and a net weight missing, only the price message appears. A new entry
        // needs an alias of the same name in kLiberaFaturamento4.
        const struct {
            const char *coluna, *texto;
        } faltas[] = {{"SEM_UNITARIO",
                       "Existe Classificação sem Valor Unitário Preenchido ou Valor Unitário menor ou igual a zero."},
                      {"SEM_ESPECIE_NOTA", "Existe Classificação sem Espécie Nota Preenchida."},
                      {"SEM_ESPECIE_PAUTA", "Existe Classificação sem Espécie Pauta Preenchida."},
                      {"SEM_DESCONTO", "Existe Classificação sem Desconto Preenchido."},
                      {"SEM_PESO_LIQUIDO",
                       "Existe Classificação sem Peso Líquido Preenchido ou Peso Líquido menor ou igual a zero."}};
        for (const auto &f : faltas)
            if (q->fieldByName(QString::fromLatin1(f.coluna)).asInteger() > 0)
                Recusa(QString::fromUtf8(f.texto) + kInterrompido);
    }
    // 6. The open price list: pauta species of the slaughtered species, typification given.
    if (Q_LoteAbatePreco->active())
        for (platform::db::RecordWalk w(*Q_LoteAbatePreco); w.next();) {
            // Unlike check 5, this reads the rows loaded in the window, whatever their weight type
            // or quantity, and it is skipped when the list is closed.
            if (Q_LoteAbatePreco->fieldByName(QStringLiteral("ESPECIE_PAUTA")).asInteger() !=
                Q_LoteAbatePreco->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).asInteger())
                Recusa(QStringLiteral("Existe Espécie Pauta diferente da Espécie Abatida.") + kInterrompido);
            if (Q_LoteAbatePreco->fieldByName(QStringLiteral("TIPIFICACAO")).asString().isEmpty())
                Recusa(QStringLiteral("Tipificação das Pesagens não informada.") + kInterrompido);
        }
    // 7. Live-weight order: no note species with more carcass heads than live heads.
    if (!PesoMorto()) {
        // Only live-weight orders are compared. Fewer carcasses than live heads are accepted; only
        // a surplus is refused.
        auto q = abre(kLiberaFaturamento5,
                      [&lote](Query &q) { q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote); });
        if (!q->isEmpty())
            Recusa(QStringLiteral("Quantidades divergentes entre peso vivo e peso morto da Espécie ") +
                   q->fieldByName(QStringLiteral("DESCRICAO")).asString() + QStringLiteral(".") + kInterrompido);
    }
    // 8. The commission value, when the window asks for it.
    if (DBEdit_ValorComissao && DBEdit_ValorComissao->isVisibleTo(this) &&
        o.fieldByName(QStringLiteral("Valor_Comissao")).isNull())
        Recusa(QStringLiteral("É necessário informar o Valor da Comissão para poder liberar a Ordem de Compra para "
                              "Faturamento!") +
               kInterrompido);
    // 9.
    if (!ValidaCotaPrecosLote())
        return;
    // 10.
    chamaPacote(kLiberaFaturamento6);
    // 11.
    login_alteracao_LoteAbatePreco = 0;
    // The price columns are locked one by one, and the grid is told once afterwards. The undo
    // branch does not unlock them itself; it only enables btnAlteraPrecos again.
    for (DBGridColumn *c : DBGrid_Precos->columns()) {
        c->readOnly = true;
        c->focusable = false;
    }
    DBGrid_Precos->columnsChanged();
    btnAlteraPrecos->setEnabled(false);
    btnLiberaFaturamento->setGlyph(QStyle::SP_ArrowBack);
    btnLiberaFaturamento->setToolTip(QStringLiteral("Desfaz Liberação da Ordem de Compra para o Faturamento."));
    // From here on the next click takes the undo branch. The flag is set before the lots are
    // reopened.
    liberado_faturamento = 0;
    liberaDadosNegociacao(false);
    reabreLote();
    HabilitaValorComissao(false);
}

// Compares each loaded price row with the day's quota and with any released price. It reports by
// returning false after showing its own message, not by throwing Abort. It also writes: the
// order's items are set to situation "A" when a price row is refused and to "L" when all rows
// pass, in both cases before the release package is called.
bool TF_OrdemCompraDetalhe::ValidaCotaPrecosLote()
{
    const int validar = ParametroCompraInt("VALIDAR_COTA_OC");
    // The method is read only when the parameter dataset is open; otherwise it stays empty and
    // cannot equal "F".
    const QString metodo = ParametroCompra() && Ativo(ParametroCompra())
                               ? ParametroCompra()->fieldByName(QStringLiteral("VALIDAR_COTA_METODO")).asString()
                               : QString();
    // Either switch alone turns the check on. The method "F" matters only here: with
    // UTILIZA_LIBERACAO_PRECO at 1 and VALIDAR_COTA_OC at 1, quotas are checked below whatever the
    // method.
    if (!(ParametroCompraInt("UTILIZA_LIBERACAO_PRECO") == 1 || (validar == 1 && metodo == QLatin1String("F"))))
        return true;
    Query &o = Ordem();
    const QVariant ordem = o.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    auto situacaoItens = [this, &ordem](const char *situacao) {
        ordem_compra_detalhe::SituacaoItens(this, ordem, QString::fromLatin1(situacao));
    };
    // Returns false so that a failed test can leave the method in one statement. The items are
    // marked before the box opens, so the new situation is written while the user is still
    // reading.
    auto recusa = [&](const QString &texto) {
        situacaoItens("A");
        ui::messageDlg(texto, ui::MsgType::Warning, ui::mbOK);
        return false;
    };
    // 1.
    Query formas(this);
    formas.setSql(kFormas);
    formas.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    formas.open();
    const int avista = formas.fieldByName(QStringLiteral("AVISTA")).asInteger();
    if (avista == 0 && formas.fieldByName(QStringLiteral("APRAZO")).asInteger() == 0) {
        // This refusal bypasses recusa, so the situation of the items is left untouched.
        ui::messageDlg(QStringLiteral("É necessário cadastrar a(s) forma(s) de pagamento(s) para a Ordem de Compra!"),
                       ui::MsgType::Warning, ui::mbOK);
        return false;
    }
    // An order with both payment forms is treated as cash: avista is 1 and the cash quota applies,
    // even if 'PR' rows exist too.
    const bool aVista = avista == 1;
    // The parameter chooses the day whose quota and releases apply: the order's own date when it
    // is not 0, otherwise the slaughter date.
    const QVariant data = ParametroCompraInt("COTA_ABATE_DATA_DIGITACAO") != 0
                              ? o.fieldByName(QStringLiteral("Data")).value()
                              : o.fieldByName(QStringLiteral("Data Abate")).value();
    const QString formato = QStringLiteral("###,###0.00");
    // 2.
    if (!Q_LoteAbatePreco->active())
        return true;
    // Rows are tested one at a time and the first refusal ends the walk. If the list is closed,
    // the method has already returned true without marking the items.
    for (platform::db::RecordWalk w(*Q_LoteAbatePreco); w.next();) {
        const QVariant especie = Q_LoteAbatePreco->fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value();
        const Currency unitario = Q_LoteAbatePreco->fieldByName(QStringLiteral("VALOR_UNITARIO")).asCurrency();
        const Currency original = Q_LoteAbatePreco->fieldByName(QStringLiteral("VALOR_UNITARIO_ORIGINAL")).asCurrency();
        const Currency calculado = Q_LoteAbatePreco->fieldByName(QStringLiteral("UNITARIO_CALCULADO")).asCurrency();
        // a.
        Currency cotaAVista = 0, cotaAPrazo = 0;
        // b.
        if (validar == 1) {
            // Quotas are looked up only when VALIDAR_COTA_OC is 1. Otherwise both stay 0, and step
            // d then demands a release for any positive price above the calculated one.
            Query cota(this);
            cota.setSql(kCota);
            cota.paramByName(QStringLiteral("DATA")).setValue(data);
            cota.paramByName(QStringLiteral("UF")).setValue(o.fieldByName(QStringLiteral("UF")).value());
            cota.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(especie);
            cota.paramByName(QStringLiteral("CODIGO_EMPRESA"))
                .setValue(o.fieldByName(QStringLiteral("Empresa")).value());
            cota.open();
            if (cota.isEmpty())
                return recusa(QStringLiteral("Não Existe Cota Cadastrada para esta Data!"));
            cotaAVista = cota.fieldByName(QStringLiteral("PRECO_AVISTA")).asCurrency();
            cotaAPrazo = cota.fieldByName(QStringLiteral("PRECO_APRAZO")).asCurrency();
            // The original price is held to the quota of the order's payment form. A released
            // price cannot lift this limit, since releases are read only afterwards.
            const Currency cotaDaOrdem = aVista ? cotaAVista : cotaAPrazo;
            if (original > cotaDaOrdem)
                return recusa(QStringLiteral("O Valor Negociado Ultrapassa o valor da cota ") +
                              platform::formatCurrency(formato, cotaDaOrdem) + QStringLiteral(" !"));
        }
        // c.
        Query liberacao(this);
        liberacao.setSql(kLiberacao);
        liberacao.paramByName(QStringLiteral("CODIGO_EMPRESA"))
            .setValue(o.fieldByName(QStringLiteral("Empresa")).value());
        liberacao.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
        liberacao.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(especie);
        liberacao.paramByName(QStringLiteral("FORMA_PAGAMENTO"))
            .setValue(aVista ? QStringLiteral("VI") : QStringLiteral("PR"));
        liberacao.paramByName(QStringLiteral("DATA")).setValue(data);
        liberacao.paramByName(QStringLiteral("ID_LOTE_ABATE_PRECO"))
            .setValue(Q_LoteAbatePreco->fieldByName(QStringLiteral("ID_LOTE_ABATE_PRECO")).value());
        liberacao.open();
        // Kept apart from the value, because a missing release and a release of 0 are treated
        // differently: only the first may fall back to the quota in step e.
        const bool temLiberacao = !liberacao.isEmpty();
        Currency liberado = temLiberacao ? liberacao.fieldByName(QStringLiteral("VALOR")).asCurrency() : Currency(0);
        // Take a quota of 300 and a calculated price of 280. A unit price of 290 without a release
        // passes: step e sets the limit to 300. At 310 without a release, step d refuses. With a
        // release of 305, step d lets 310 through but step f refuses it and shows 305. A unit
        // price not above the calculated one passes d, e and f whatever the quota, since each
        // requires calculado < unitario.
        const Currency cotaDaOrdem = aVista ? cotaAVista : cotaAPrazo;
        // d.
        if (unitario > cotaDaOrdem && calculado < unitario && !temLiberacao)
            return recusa(QStringLiteral("É Necessário Fazer a Liberação de Preço para este Lote!"));
        // e.
        if (!temLiberacao && calculado < unitario)
            liberado = cotaDaOrdem;
        // f.
        if (unitario > liberado && calculado < unitario)
            return recusa(
                (aVista ? QStringLiteral("Valor ultrapassa a Liberação de Preço! O Valor à Vista permitido é ")
                        : QStringLiteral("Valor ultrapassa a Liberação de Preço! O Valor à Prazo permitido é ")) +
                platform::formatCurrency(formato, liberado));
    }
    // 3.
    situacaoItens("L");
    return true;
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kLiberaFaturamento", kLiberaFaturamento}, {"kLiberaFaturamento2", kLiberaFaturamento2},
               {"kLiberaFaturamento3", kLiberaFaturamento3}, {"kLiberaFaturamento4", kLiberaFaturamento4},
               {"kLiberaFaturamento5", kLiberaFaturamento5}, {"kLiberaFaturamento6", kLiberaFaturamento6},
               {"kFormas", kFormas}, {"kCota", kCota}, {"kLiberacao", kLiberacao});
