// The "Lotes Abate" page of the order detail: the order's slaughter lots with their derived
// columns, the lot that has the focus (its weighings, advances, prices, totals and the state of
// the lot buttons), the European-Union flag and the settlement remark written at once, the
// cancellation and return of a lot for billing, the slaughter schedule button, and the
// "Recebimento" page with the receptions and the link to a receiving order.
#include "OrdemCompraDetalheApoio.h"
#include "U_OrdemCompraDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "EscalaAbate.h"
#include "U_EdicaoRegistro.h"
#include "U_LinhasFilhas.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraAlteraEscalaAbate.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBRadioGroup.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Dataset.h"
#include "db/SqlRegistry.h"
#include "db/Statements.h"
#include "db/Transaction.h"
#include "ui/UiSeam.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QTabWidget>

namespace {
// The unit's statements.
constexpr platform::TextConstant kAlteraLoteAbate = uR"SQL(UPDATE /*PRG# 3362*/ zorva_pec.lote_abate
   SET observacoes_acerto = :OBSERVACOES_ACERTO, habilitado_ue = :HABILITADO_UE, situacao = :SITUACAO
 WHERE id_lote_abate = :OLD_ID_LOTE_ABATE)SQL";
// The second sort key keeps rows with an equal carcaca1 in a fixed order, so reopening the query
// for the same lot lists the weighings the same way.
constexpr platform::TextConstant kPesagemCarcaca = uR"SQL(SELECT /*PRG# 3362*/ id_carcaca_pesagem,
       carcaca1, carcaca2, peso1, peso2, id_especie_gado, id_classificacao_pesagem, id_tipificacao_gado
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
 ORDER BY carcaca1, id_carcaca_pesagem)SQL";
// An aggregate without GROUP BY returns exactly one row, and the coalesce turns the sum of no rows
// into 0, so the reader gets a number even for a lot without settlements. Cancelled settlements
// are left out; open and closed ones both count.
constexpr platform::TextConstant kAdiantamentoAcerto = uR"SQL(SELECT /*PRG# 3362*/
       coalesce(sum(a.valor_adiantamento), 0) AS adiantamento
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
 WHERE al.id_lote_abate = :ID_LOTE_ABATE
   AND a.cancelado = 0)SQL";
constexpr platform::TextConstant kRetornaPesagens = uR"SQL(SELECT /*PRG# 3362*/ id_carcaca_pesagem
  FROM zorva_pec.carcaca_pesagem
 WHERE id_lote_abate = :ID_LOTE_ABATE
   AND modificado = 1)SQL";
// The reception id is selected twice: as "Número" for the grid and under its own name for the
// scroll handler that feeds Q_GadoRecebido. The left joins keep a reception whose owner, property
// or carrier is missing. The fallback origin is a concatenation, which is null as soon as either
// the name or the property is null. The field names bound in MontaLotes are these aliases, so
// renaming one means changing both places.
constexpr platform::TextConstant kRecebimento = uR"SQL(SELECT /*PRG# 3362*/
       r.id_recebimento_gado AS "Número", r.data_emissao AS "Data",
       coalesce(o.procedencia, e.nome || '-' || p.descricao) AS procedencia,
       t.sequencial_transportadora AS "Transportadora", t.razao_social AS "Razão Social",
       r.placa_caminhao, r.conferente AS "Conferente", substr(r.observacao, 1, 100) AS "Observação",
       (SELECT sum(i.quantidade) FROM zorva_pec.item_recebimento_gado i
         WHERE i.id_recebimento_gado = r.id_recebimento_gado) AS quantidade,
       r.id_recebimento_gado
  FROM zorva_pec.recebimento_gado r
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = r.id_ordem_compra_gado
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
  LEFT JOIN zorva_pec.propriedade_rural p ON p.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN zorva_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
 WHERE r.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
 ORDER BY r.id_recebimento_gado)SQL";
// Items of the same species in one reception are folded into one line: two items of 10 and 15 head
// show as 25. The id_especie_gado column is there for the grouping and has no grid column.
constexpr platform::TextConstant kGadoRecebido = uR"SQL(SELECT /*PRG# 3362*/
       i.id_recebimento_gado AS "Código", e.descricao AS "Espécie Gado", i.id_especie_gado,
       sum(i.quantidade) AS "Quantidade"
  FROM zorva_pec.item_recebimento_gado i
  JOIN zorva_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado
 WHERE i.id_recebimento_gado = :ID_RECEBIMENTO_GADO
 GROUP BY i.id_recebimento_gado, e.descricao, i.id_especie_gado
 ORDER BY e.descricao)SQL";
// Counts settlements that are both closed and not cancelled, which is the condition that locks a
// focused lot in DBGrid_LotesChange. kEstadoBotoesLote differs from it only in leaving out the
// closed test.
constexpr platform::TextConstant kDBGridLotesChange = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS acertos
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
 WHERE al.id_lote_abate = :ID_LOTE_ABATE
   AND a.encerrado = 1
   AND a.cancelado = 0)SQL";
// Counts every settlement that is not cancelled, open ones included. This is stricter than
// kDBGridLotesChange because it decides whether a release for billing can still be undone, and an
// open settlement already forbids that.
constexpr platform::TextConstant kEstadoBotoesLote = uR"SQL(SELECT /*PRG# 3362*/ count(*) AS acertos
  FROM zorva_pec.acerto a
  JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto
 WHERE al.id_lote_abate = :ID_LOTE_ABATE
   AND a.cancelado = 0)SQL";
constexpr platform::TextConstant kReprocessaSaldo =
    u"SELECT /*PRG# 3362*/ zorva_pec.pkg_alcada_compra_diaria__reprocessa_saldo_pela_oc(\n"
    u"         :P_CODIGO_EMPRESA, :P_ID_ORDEM_COMPRA_GADO)";
constexpr platform::TextConstant kSituacaoLote = u"UPDATE /*PRG# 3362*/ zorva_pec.lote_abate\n"
                                                 u"   SET situacao = :SITUACAO\n"
                                                 u" WHERE id_lote_abate = :ID_LOTE_ABATE";
// NOT EXISTS matters here: orders without a link hold a null id_ordem_recebimento, and with NOT IN
// a single such null would keep the search from returning any row. The "Código" column is the
// receiving order's own key, the kind of value that ID_ORDEM_RECEBIMENTO holds.
constexpr platform::TextConstant kBtnPesquisaOrdemRecebimentoClick = uR"SQL(SELECT /*PRG# 3362*/
       r.id_ordem_compra_gado AS "Código",
       CASE WHEN r.tipo_procedencia = 'C' THEN e.nome ELSE r.procedencia END AS "Procedência"
  FROM zorva_pec.ordem_compra_gado r
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = r.id_entidade_proprietario
 WHERE r.tipo_registro = 'R'
   AND NOT EXISTS (SELECT * FROM zorva_pec.ordem_compra_gado o
                    WHERE o.id_ordem_recebimento = r.id_ordem_compra_gado))SQL";
// Returns the link and the number of released lots in one row, so AtualizaVinculoRecebimento can
// set the caption and the lock from a single read. The count is a scalar subquery, so an order
// without lots still gives its row, with 0.
constexpr platform::TextConstant kAtualizaVinculoRecebimento = uR"SQL(SELECT /*PRG# 3362*/ o.id_ordem_recebimento,
       (SELECT count(*) FROM zorva_pec.lote_abate l
         WHERE l.id_ordem_compra_gado = o.id_ordem_compra_gado
           AND l.data_liberacao_fat IS NOT NULL) AS liberados
  FROM zorva_pec.ordem_compra_gado o
 WHERE o.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO)SQL";
constexpr platform::TextConstant kBtnVincularRecebimentoClick =
    u"SELECT /*PRG# 3362*/ "
    u"zorva_pec.pkg_ordem_compra_gado__desvincular_ordem_recebimento(\n"
    u"         :P_ID_ORDEM_COMPRA_GADO)";
constexpr platform::TextConstant kBtnVincularRecebimentoClick2 =
    u"SELECT /*PRG# 3362*/ "
    u"zorva_pec.pkg_ordem_compra_gado__vincular_ordem_recebimento(\n"
    u"         :P_ID_ORDEM_COMPRA_GADO, :P_ID_ORDEM_RECEBIMENTO)";
constexpr platform::TextConstant kLinhaProducaoOrdem =
    u"SELECT /*PRG# 3362*/ id_linha_producao FROM zorva_pec.ordem_compra_gado WHERE id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO";
// A null parameter reads as 0, and AgruparPorIdade accepts only 1, so grouping by age stays off
// until the company has it switched on.
constexpr platform::TextConstant kAgruparPorIdade =
    u"SELECT /*PRG# 3362*/ coalesce(acerto_por_idade_animal, 0) AS acerto_por_idade\n"
    u"  FROM zorva_pec.parametro_ordem_compra_gado\n"
    u" WHERE codigo_empresa = :CODIGO_EMPRESA";
} // namespace

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;
using ordem_compra_detalhe::Ativo;
using ordem_compra_detalhe::Consulta;
using ordem_compra_detalhe::ExecutaRotina;

namespace {

platform::db::DataSource *fonte(QObject *dono, const char *nome, platform::db::Dataset *q)
{
    auto *ds = new platform::db::DataSource(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->setDataSet(q);
    return ds;
}

} // namespace

// The inner select computes the derived columns and the outer one filters on them, because a WHERE
// clause can't refer to aliases of its own select list. Hidden are lots of a peso_morto = 1 order
// that have a data_inicio but no received head: with quantidade 0 such a lot disappears, while the
// same lot with 5 head, or without a data_inicio, stays. The quantity adds up only pens whose
// reception belongs to this very order. The lateral join takes the first pen by id with LIMIT 1,
// so a lot with several pens isn't repeated, and ON true keeps lots without pens.
QString SqlLoteAbate()
{
    // existe_acerto has three values, taken from closed settlements only: null when there are
    // none, 1 when at least one is not cancelled, 0 when all are cancelled. Two closed settlements
    // with one cancelled therefore give 1. data_liberacao_fat merges two release dates, so either
    // of them marks the lot as released for readers of this column. A null situacao is read as
    // 'A', and only 'C' shows as cancelled.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ x.*
  FROM (
SELECT l.id_lote_abate, l.numero_lote, l.sequencia, l.data, l.data_inicio, l.data_fim, l.id_ordem_compra_gado,
       l.data_encerramento, l.usuario_encerramento, l.observacoes_acerto, l.habilitado_ue, l.situacao,
       substr(zorva_pec.pkg_lote_abate__currais(l.id_lote_abate), 1, 40) AS curral,
       o.peso_morto, o.situacao AS situacao_oc,
       substr(zorva_pec.pkg_especie_gado__especie_gado(o.id_ordem_compra_gado, NULL, l.id_lote_abate), 1, 200)
         AS especie,
       coalesce(zorva_pec.pkg_lote_abate__nome_pecuarista_lote(l.id_lote_abate),
                zorva_pec.pkg_lote_abate__nome_pecuarista(o.id_ordem_compra_gado),
                CASE WHEN o.id_entidade_proprietario IS NULL THEN ass.nome ELSE dono.nome END) AS pecuarista,
       ass.nome AS assessor,
       coalesce(zorva_pec.pkg_lote_abate__propriedade_rural_lote(l.id_lote_abate),
                zorva_pec.pkg_lote_abate__propriedade_rural(o.id_ordem_compra_gado)) AS procedencia,
       pc.cidade, pc.uf, pc.nome_uf AS "NomeUF", pc.propriedade_rural,
       coalesce((SELECT sum(c.quantidade)
                   FROM zorva_pec.lote_abate_curral c
                   JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
                   JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
                  WHERE c.id_lote_abate = l.id_lote_abate
                    AND r.id_ordem_compra_gado = o.id_ordem_compra_gado), 0) AS quantidade,
       (SELECT sum(io.quantidade) FROM zorva_pec.item_ordem_compra_gado io
         WHERE io.id_ordem_compra_gado = o.id_ordem_compra_gado) AS quantidade_prevista,
       CASE WHEN EXISTS (SELECT * FROM zorva_pec.carcaca_pesagem cp WHERE cp.id_lote_abate = l.id_lote_abate)
            THEN 'ABATIDO' ELSE 'CURRAL' END AS situacao_lote_grid,
       (SELECT CASE WHEN count(*) = 0 THEN NULL
                    WHEN count(*) FILTER (WHERE a.cancelado = 0) > 0 THEN 1
                    ELSE 0 END
          FROM zorva_pec.acerto_lote al
          JOIN zorva_pec.acerto a ON a.id_acerto = al.id_acerto
         WHERE al.id_lote_abate = l.id_lote_abate
           AND a.encerrado = 1) AS existe_acerto,
       coalesce(l.data_liberacao_fat, l.data_liberacao_fat_wf) AS data_liberacao_fat,
       coalesce(pc.habilitado_ue, po.habilitado_ue) AS propriedade_habilitado_ue,
       zorva_pec.pkg_lote_abate__quantidade_graxaria(l.id_lote_abate) AS quantidade_graxaria,
       coalesce(l.situacao, 'A') AS situacao_lote_abate,
       CASE WHEN coalesce(l.situacao, 'A') = 'C' THEN 'Sim' ELSE 'Não' END AS situacao_lote_descricao,
       (SELECT count(*) FROM zorva_pec.lote_abate_preco p WHERE p.id_lote_abate = l.id_lote_abate) AS precos
  FROM zorva_pec.lote_abate l
  JOIN zorva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
  LEFT JOIN zorva_ven.entidade ass ON ass.id_entidade = o.id_entidade_acessor
  LEFT JOIN zorva_ven.entidade dono ON dono.id_entidade = o.id_entidade_proprietario
  LEFT JOIN zorva_pec.propriedade_rural po ON po.id_propriedade_rural = o.id_propriedade_rural
  LEFT JOIN LATERAL (
       SELECT cid.descricao AS cidade, cid.uf, est.descricao AS nome_uf, pr.descricao AS propriedade_rural,
              pr.habilitado_ue
         FROM zorva_pec.lote_abate_curral c
         JOIN zorva_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado
         JOIN zorva_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado
         LEFT JOIN zorva_pec.propriedade_rural pr ON pr.id_propriedade_rural = r.id_propriedade_rural
         LEFT JOIN zorva_fin.cep cep ON cep.cep = pr.cep
         LEFT JOIN zorva_fin.cidade cid ON cid.id_cidade = cep.codigo_cidade
         LEFT JOIN zorva_mat.estado est ON est.uf = cid.uf
        WHERE c.id_lote_abate = l.id_lote_abate
        ORDER BY c.id_lote_abate_curral
        LIMIT 1) pc ON true
 WHERE l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
) x
 WHERE NOT (x.peso_morto = 1 AND x.data_inicio IS NOT NULL AND x.quantidade <= 0)
 ORDER BY x.sequencia, x.id_lote_abate)SQL");
}

// Creates the queries, connects their events and wires the buttons, but touches no grid directly:
// the grids are built later, so everything that concerns them goes through whenBuilt. The datasets
// must exist before those callbacks run, since the grids bind to the data sources made here.
void TF_OrdemCompraDetalhe::MontaLotes()
{
    Q_LoteAbate = Consulta(this, "Q_LoteAbate", SqlLoteAbate());
    // With cached updates a post stays in the dataset until the line is written, which
    // Q_LoteAbateAfterPost does straight away. The statement behind it writes only the remark, the
    // EU flag and the situation; the other columns of the lot query are joined or computed and
    // have nothing to be written back to. OLD_ID_LOTE_ABATE addresses the row by the key it had
    // when it was read.
    Q_LoteAbate->setCachedUpdates(true);
    Upd_LoteAbate = new platform::db::UpdateSQL(this);
    Upd_LoteAbate->setObjectName(QStringLiteral("Upd_LoteAbate"));
    Upd_LoteAbate->modifySql = QStringList{kAlteraLoteAbate};
    Q_LoteAbate->setUpdateObject(Upd_LoteAbate);
    DS_LoteAbate = fonte(this, "DS_LoteAbate", Q_LoteAbate);

    Q_PesagemCarcaca = Consulta(this, "Q_PesagemCarcaca", kPesagemCarcaca);
    Q_AdiantamentoAcerto = Consulta(this, "Q_AdiantamentoAcerto", kAdiantamentoAcerto);
    Q_RetornaPesagens = Consulta(this, "Q_RetornaPesagens", kRetornaPesagens);
    // the order's lots and a lot's details, read by their keys: one plan for the connection
    for (Query *q : {Q_LoteAbate, Q_PesagemCarcaca, Q_AdiantamentoAcerto, Q_RetornaPesagens})
        q->setPlan(platform::db::Database::Plan::Kept);

    DBMemo_ObservacaoAcerto->bind(DS_LoteAbate, QStringLiteral("OBSERVACOES_ACERTO"));

    // (an opening lands on the first lot and so runs the scroll handler too: the lot's details
    // are read once)
    Q_LoteAbate->afterScroll = [this](platform::db::Dataset &) { DBGrid_LotesChange(); };
    Q_LoteAbate->afterPost = [this](platform::db::Dataset &) { Q_LoteAbateAfterPost(); };
    Q_LoteAbate->afterDelete = [this](platform::db::Dataset &) { Q_LoteAbateAfterPost(); };
    // A new lot gets its key from the sequence and starts on the order's slaughter day. The grid
    // itself refuses inserts, so this serves records added through the dataset.
    Q_LoteAbate->onNewRecord = [this](platform::db::Dataset &) {
        Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE"))
            .setValue(ProximoSequencial(QStringLiteral("ZORVA_PEC.SQ_LOTE_ABATE")));
        Q_LoteAbate->fieldByName(QStringLiteral("DATA"))
            .setValue(Ordem().fieldByName(QStringLiteral("Data Abate")).value());
    };

    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu_Lotes"));
    MenuItem *detalhe = menu->addItem(QStringLiteral("&Detalhe"), QStringLiteral("Detalhe1"));
    detalhe->onClick = [this](QObject *s) { btnDetalheLoteClick(s); };
    PaginaGradeLotes.whenBuilt([this, menu] { MontaGradeLotes(menu); });

    btnDetalheLote->setToolTip(QStringLiteral("Cadastrar Escala de Abate"));
    btnAlteraPrecos->setToolTip(QStringLiteral("Altera Preços do Lote"));
    btnLiberaFaturamento->setToolTip(QStringLiteral("Libera Ordem de Compra para o Faturamento."));
    btnImprimeAcerto->setToolTip(QStringLiteral("Imprimir Acerto"));
    btnCancelaLote->onClick = [this](QObject *s) { btnCancelaLoteClick(s); };
    btnRetornaLote->onClick = [this](QObject *s) { btnRetornaLoteClick(s); };
    btnDetalheLote->onClick = [this](QObject *s) { btnDetalheLoteClick(s); };
    btnLiberaFaturamento->onClick = [this](QObject *s) { btnLiberaFaturamentoClick(s); };

    // "Recebimento".
    Q_Recebimento = Consulta(this, "Q_Recebimento", kRecebimento);
    DS_Recebimento = fonte(this, "DS_Recebimento", Q_Recebimento);
    Q_GadoRecebido = Consulta(this, "Q_GadoRecebido", kGadoRecebido);
    DS_GadoRecebido = fonte(this, "DS_GadoRecebido", Q_GadoRecebido);
    // Master and detail are tied by hand: each move in the receptions closes the species query,
    // sets the key and opens it again. Without a current reception the key goes in as null, which
    // equals nothing in SQL, so the lower grid is emptied instead of keeping the species of an
    // earlier reception.
    Q_Recebimento->afterScroll = [this](platform::db::Dataset &) {
        Q_GadoRecebido->close();
        Q_GadoRecebido->paramByName(QStringLiteral("ID_RECEBIMENTO_GADO"))
            .setValue(Ativo(Q_Recebimento) ? Q_Recebimento->fieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).value()
                                           : QVariant());
        Q_GadoRecebido->open();
    };
    // The same handler after opening covers a result without receptions too, where the species of
    // the order shown before must not stay on the screen.
    Q_Recebimento->afterOpen = Q_Recebimento->afterScroll;
    // The page's grids, made when it is first shown or used.
    PaginaRecebimento.whenBuilt([this] {
        for (DBGrid *g : {DBGrid_Recebimento.get(), DBGrid_GadoRecebido.get()}) {
            g->setReadOnly(true);
            g->onTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
        }
        DBGrid_Recebimento->setDataSource(DS_Recebimento);
        DBGrid_GadoRecebido->setDataSource(DS_GadoRecebido);
        // The first name of each pair must match an alias of kRecebimento and the second is the
        // heading. Both go through fromUtf8 because the aliases themselves carry accents.
        for (auto [campo, titulo] : {std::pair{"Número", "Número"},
                                     {"Data", "Data"},
                                     {"PROCEDENCIA", "Procedência"},
                                     {"Transportadora", "Transportadora"},
                                     {"Razão Social", "Razão Social"},
                                     {"PLACA_CAMINHAO", "Placa"},
                                     {"Conferente", "Conferente"},
                                     {"Observação", "Observação"},
                                     {"QUANTIDADE", "Quantidade"}})
            DBGrid_Recebimento->addColumn(QString::fromUtf8(campo), QString::fromUtf8(titulo));
        for (auto [campo, titulo] :
             {std::pair{"Código", "Código"}, {"Espécie Gado", "Espécie Gado"}, {"Quantidade", "Quantidade"}})
            DBGrid_GadoRecebido->addColumn(QString::fromUtf8(campo), QString::fromUtf8(titulo));
    });

    DBEdit_OrdemRecebimento->onExit = [this](QObject *s) { DBEdit_OrdemRecebimentoExit(s); };
    btnPesquisaOrdemRecebimento->onClick = [this](QObject *s) { btnPesquisaOrdemRecebimentoClick(s); };
    btnVincularRecebimento->onClick = [this](QObject *s) { btnVincularRecebimentoClick(s); };
    RG_TipoAbate->onChange = [this](QObject *) { RG_TipoAbateClick(); };
}

// The lot grid, made when the page is first shown or used, with its pop-up menu.
void TF_OrdemCompraDetalhe::MontaGradeLotes(PopupMenu *menu)
{
    DBGrid_Lotes->setDataSource(DS_LoteAbate);
    DBGrid_Lotes->setReadOnly(false);
    DBGrid_Lotes->setMultiSelect(true);
    // Insert and delete are switched off while the grid as a whole stays writable, because the EU
    // flag is edited in place.
    DBGrid_Lotes->allowInsert = false;
    DBGrid_Lotes->allowDelete = false;
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"NUMERO_LOTE", "Lote", 45},
                   {"PECUARISTA", "Pecuarista", 160},
                   {"PROCEDENCIA", "Procedência", 150},
                   {"ESPECIE", "Espécie(s)", 150},
                   {"QUANTIDADE", "Qtde Recebida", 80},
                   {"QUANTIDADE_GRAXARIA", "Graxaria", 60},
                   {"DATA", "Data Abate", 80},
                   {"SEQUENCIA", "Sequência", 65},
                   {"SITUACAO_LOTE_GRID", "Situação", 70},
                   {"HABILITADO_UE", "Habilitado União Européia", 150},
                   {"SITUACAO_LOTE_DESCRICAO", "Cancelado", 65},
                   {"ID_LOTE_ABATE", "ID_LOTE_ABATE", 0},
                   {"SITUACAO_LOTE_ABATE", "Situação  Faturamento", 0}};
    // A width of 0 marks a column that is present but hidden, as with ID_LOTE_ABATE and
    // SITUACAO_LOTE_ABATE. Every column starts read-only, so a column added to the table can't be
    // edited unless it is opened explicitly afterwards.
    for (const auto &c : colunas) {
        DBGridColumn *col =
            DBGrid_Lotes->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        col->readOnly = true;
        col->visible = c.largura > 0;
    }
    DBGridColumn *ue = DBGrid_Lotes->columnByField(QStringLiteral("HABILITADO_UE"));
    // The one editable column. postOnCheck posts the row on the click itself, which runs
    // Q_LoteAbateAfterPost and so stores the flag without a separate save. DBGrid_LotesChange sets
    // readOnly again for each focused lot.
    ue->readOnly = false;
    ue->editor = ColumnEditor::CheckBox;
    ue->valueChecked = QStringLiteral("1");
    ue->valueUnchecked = QStringLiteral("0");
    ue->postOnCheck = true;
    DBGrid_Lotes->columnsChanged();
    // A click with exactly one row selected chooses that lot.
    QObject::connect(DBGrid_Lotes, &QAbstractItemView::clicked, this, [this](const QModelIndex &) {
        // With several rows selected there is no single chosen lot, so id_lote_abate keeps its
        // earlier value.
        if (DBGrid_Lotes->selectedRows().size() == 1 && Ativo(Q_LoteAbate))
            id_lote_abate = Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).asId();
    });
    ui::on(DBGrid_Lotes.get(), &QAbstractItemView::doubleClicked, this, [this] { btnDetalheLoteClick(DBGrid_Lotes); });
    menu->attachTo(DBGrid_Lotes);
}

// ---- the focused lot ------------------------------------------------------------------------------

bool TF_OrdemCompraDetalhe::PesoMorto() const
{
    // The flag belongs to the order, not to the lot, so all lots shown together share the answer.
    return Ordem().fieldByName(QStringLiteral("Peso Morto")).asInteger() == 1;
}

// Runs on every move in the lot query and brings the rest of the page in line with the focused
// lot. The steps depend on their order: buttons are set more than once and the last write counts,
// and step 6 reads datasets that steps 3 and 5 have opened. Moving a step can change the final
// button state even when its own code stays the same.
void TF_OrdemCompraDetalhe::DBGrid_LotesChange()
{
    const bool temLote = Ativo(Q_LoteAbate);
    // Without a lot the key is null. The detail queries still run with it and find no rows, so
    // weighings of the previous lot vanish, and the advance query answers 0.
    const QVariant lote = temLote ? Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value() : QVariant();
    // 1.
    Q_PesagemCarcaca->close();
    Q_PesagemCarcaca->paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
    Q_PesagemCarcaca->open();
    btnImprimeRomaneio->setEnabled(!Q_PesagemCarcaca->isEmpty());
    // 2.
    Q_AdiantamentoAcerto->close();
    Q_AdiantamentoAcerto->paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
    Q_AdiantamentoAcerto->open();
    // 3.
    Q_LoteAbatePreco->close();
    // The prices were closed unconditionally just before, so when the lot query is closed they
    // stay closed and no prices of an earlier lot remain.
    if (Q_LoteAbate->active())
        AbrePrecos();
    // 4.
    auto travaLote = [this] {
        // The lock covers changing prices, weighing, printing the weighing list, reclassifying,
        // releasing for billing and the commission value. It is used both for a lot with a valid
        // closed settlement and for no lot at all.
        for (QWidget *w : std::initializer_list<QWidget *>{btnAlteraPrecos, btnGeraPesagem, btnImprimeRomaneio,
                                                           btnReclassificacao, btnLiberaFaturamento})
            w->setEnabled(false);
        HabilitaValorComissao(false);
    };
    if (temLote) {
        Query q(this);
        q.setSql(kDBGridLotesChange);
        q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
        q.open();
        if (q.fieldByName(QStringLiteral("ACERTOS")).asInteger() > 0) {
            travaLote();
        } else {
            // EstadoBotoesLote decides on prices, release and commission from the lot's dates; the
            // two weighing buttons are outside its reach and are therefore enabled here.
            EstadoBotoesLote();
            btnGeraPesagem->setEnabled(true);
            btnImprimeRomaneio->setEnabled(true);
        }
    } else {
        travaLote();
    }
    // 5.
    AbreTotaisLote();
    Q_RetornaPesagens->close();
    Q_RetornaPesagens->paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
    Q_RetornaPesagens->open();
    // 6.
    peso_inicial = Ativo(Q_TotalLoteAbatePreco) ? Q_TotalLoteAbatePreco->fieldByName(QStringLiteral("PESO")).asDecimal()
                                                : platform::Decimal();
    // The starting quantity is replaced only by a positive value, whereas the starting weight
    // above falls back to zero when there are no totals.
    if (Ativo(Q_LoteAbatePreco) && Q_LoteAbatePreco->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asInteger() > 0)
        quantidade_inicial = Q_LoteAbatePreco->fieldByName(QStringLiteral("QUANTIDADE_TOTAL")).asInteger();
    // 7.
    if (temLote) {
        // This repeats the lock of step 4, but from the value loaded with the lot row instead of a
        // fresh count, and being later it has the last word on these buttons. A closed,
        // uncancelled settlement gives 1 and locks. A lot whose closed settlements are all
        // cancelled gives 0, and one without any gives null; both go to EstadoBotoesLote.
        if (Q_LoteAbate->fieldByName(QStringLiteral("EXISTE_ACERTO")).asInteger() != 1 ||
            Q_LoteAbate->fieldByName(QStringLiteral("EXISTE_ACERTO")).isNull()) {
            EstadoBotoesLote();
            btnGeraPesagem->setEnabled(true);
        } else {
            for (QWidget *w : std::initializer_list<QWidget *>{btnAlteraPrecos, btnReclassificacao, btnGeraPesagem,
                                                               btnLiberaFaturamento})
                w->setEnabled(false);
            HabilitaValorComissao(false);
        }
        for (QWidget *w : std::initializer_list<QWidget *>{btnImprimeRomaneio, btnImprimeAcerto, CB_ReciboUnico})
            w->setEnabled(true);
    }
    // 8.
    const bool ueFixo =
        !temLote || Q_LoteAbate->fieldByName(QStringLiteral("PROPRIEDADE_HABILITADO_UE")).asInteger() == 0;
    // The EU flag may be edited only when the property itself is enabled for the European Union.
    // The grid may not exist yet, in which case the callback runs after this method has returned,
    // so ueFixo is captured by value.
    PaginaGradeLotes.whenBuilt([this, ueFixo] {
        if (DBGridColumn *ue = DBGrid_Lotes->columnByField(QStringLiteral("HABILITADO_UE"))) {
            ue->readOnly = ueFixo;
            DBGrid_Lotes->columnsChanged();
        }
    });
    // 9.
    HabilitaBotoesLote();
}

// Sorts the lot into one of four cases: no lot, a lot that can't be billed yet, a lot ready to be
// released, and a lot already released. Each case sets the price button, the release button and
// the commission value, so nothing is left over from the previously focused lot. The release
// button serves both directions, with its arrow and hint showing which one applies.
void TF_OrdemCompraDetalhe::EstadoBotoesLote(bool liberaNegociacao)
{
    if (!Ativo(Q_LoteAbate)) {
        btnAlteraPrecos->setEnabled(false);
        btnLiberaFaturamento->setEnabled(false);
        HabilitaValorComissao(false);
        return;
    }
    // Only orders by dead weight must have their lot closed first. With Peso Morto = 1 and no
    // DATA_ENCERRAMENTO the result is false and everything is switched off; with Peso Morto = 0 it
    // is true whether or not there is a closing date.
    const bool encerravel = !Q_LoteAbate->fieldByName(QStringLiteral("DATA_ENCERRAMENTO")).isNull() || !PesoMorto();
    const bool liberado = !Q_LoteAbate->fieldByName(QStringLiteral("DATA_LIBERACAO_FAT")).isNull();
    if (!encerravel) {
        btnAlteraPrecos->setEnabled(false);
        btnLiberaFaturamento->setEnabled(false);
        HabilitaValorComissao(false);
        return;
    }
    if (!liberado) {
        btnAlteraPrecos->setEnabled(true);
        btnLiberaFaturamento->setEnabled(true);
        btnLiberaFaturamento->setGlyph(QStyle::SP_ArrowForward);
        btnLiberaFaturamento->setToolTip(QStringLiteral("Libera Ordem de Compra para o Faturamento."));
        // The field follows what the button offers: 1 while the lot can be released, 0 while a
        // release can be undone. The other cases leave it unchanged, so it has a meaning only
        // while the button is enabled.
        liberado_faturamento = 1;
        // The parameter holds back only the unlocking of the negotiation data; the locking further
        // down doesn't look at it. In mode "C" neither of the two happens.
        if (liberaNegociacao && Modo() != QLatin1String("C"))
            liberaDadosNegociacao(true);
        HabilitaValorComissao(true);
        return;
    }
    // From here on the lot is released, so its prices are fixed. What remains open is whether the
    // release may be taken back, and one uncancelled settlement is enough to refuse that.
    btnAlteraPrecos->setEnabled(false);
    Query q(this);
    q.setSql(kEstadoBotoesLote);
    q.paramByName(QStringLiteral("ID_LOTE_ABATE"))
        .setValue(Q_LoteAbate->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value());
    q.open();
    if (q.fieldByName(QStringLiteral("ACERTOS")).asInteger() > 0) {
        btnLiberaFaturamento->setEnabled(false);
    } else {
        btnLiberaFaturamento->setEnabled(true);
        btnLiberaFaturamento->setGlyph(QStyle::SP_ArrowBack);
        btnLiberaFaturamento->setToolTip(QStringLiteral("Desfaz Liberação da Ordem de Compra para o Faturamento."));
        liberado_faturamento = 0;
        if (Modo() != QLatin1String("C"))
            liberaDadosNegociacao(false);
    }
    HabilitaValorComissao(false);
}

// ---- a lot posted, cancelled or returned ----------------------------------------------------------

void TF_OrdemCompraDetalhe::ReprocessaSaldo()
{
    // The routine recomputes the balance for the order's company and number. Q_LoteAbateAfterPost
    // and SituacaoLote both call it inside their own transaction, so this method neither starts
    // nor commits one.
    Query q(this);
    q.setSql(kReprocessaSaldo);
    q.paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setValue(Ordem().fieldByName(QStringLiteral("Empresa")).value());
    q.paramByName(QStringLiteral("P_ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("Número Ordem Compra")).value());
    // The database routine is called through a SELECT, so opening the query is what executes it.
    // Its result is not read.
    q.open();
    q.close();
}

namespace {

bool AlemDePendente(const QString &situacao)
{
    // Any situation other than these two counts, an empty one included.
    return situacao != QLatin1String("PE") && situacao != QLatin1String("CA");
}

} // namespace

void TF_OrdemCompraDetalhe::Q_LoteAbateAfterPost()
{
    // The line has to reach the database first, because the totals and the balance are computed
    // there from stored rows. The handler also serves afterDelete, so a removed lot passes through
    // the same sequence.
    GravaLinhaAgora(*Q_LoteAbate);
    AbreTotaisLote();
    // The balance is recomputed only when the purchase limit is switched on by parameter and the
    // order is beyond the two situations that AlemDePendente leaves out.
    if (ParametroInt("ATIVA_ALCADA_COMPRA") == 1 &&
        AlemDePendente(Ordem().fieldByName(QStringLiteral("SITUACAO")).asString())) {
        platform::db::Transaction t(Q_LoteAbate->database());
        ReprocessaSaldo();
        t.commit();
    }
}

namespace {

// Sets the lot's situation for billing and recomputes the order's daily purchase limit beyond
// "PE" and "CA", in one transaction.
void SituacaoLote(TF_OrdemCompraDetalhe &w, const QString &situacaoOrdem, const char *situacao, const QString &pergunta)
{
    Query *lotes = w.Q_LoteAbate;
    if (!Ativo(lotes))
        return;
    // The key is copied now because the dataset is closed and reopened below, and the lot must be
    // found again afterwards.
    const QVariant lote = lotes->fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    // The caller's text ends in a space and the lot number and question mark are added here,
    // giving for lot 12 "Confirma o cancelamento do Lote 12?". Any answer but yes leaves before
    // anything is changed.
    if (ui::messageDlg(pergunta + lotes->fieldByName(QStringLiteral("NUMERO_LOTE")).asString() + QStringLiteral("?"),
                       ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    lotes->disableControls();
    // If the update or the recomputation throws, the guard turns the controls back on; otherwise
    // the page would stay frozen on its last state.
    auto volta = qScopeGuard([lotes] { lotes->enableControls(); });
    Query q(&w);
    q.setSql(kSituacaoLote);
    q.paramByName(QStringLiteral("SITUACAO")).setValue(QString::fromLatin1(situacao));
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(lote);
    // The change of situation and the new balance are committed together, so a failing
    // recomputation doesn't leave a lot cancelled against an old balance.
    platform::db::Transaction t(q.database());
    q.execSQL();
    if (AlemDePendente(situacaoOrdem))
        w.ReprocessaSaldo();
    t.commit();
    // On success the controls are enabled by hand before the reload, so that the page follows the
    // reopened query. The guard is dismissed first, which keeps one disableControls matched by one
    // enableControls.
    volta.dismiss();
    lotes->enableControls();
    // The statement changed the table behind the dataset's back, so the lots are read again to
    // refresh the derived columns such as "Cancelado". Opening lands on the first lot, and the
    // locate returns to the one that was changed.
    lotes->close();
    lotes->open();
    lotes->locate(QStringLiteral("ID_LOTE_ABATE"), lote);
}

} // namespace

void TF_OrdemCompraDetalhe::btnCancelaLoteClick(QObject *)
{
    SituacaoLote(*this, Ordem().fieldByName(QStringLiteral("SITUACAO")).asString(), "C",
                 QStringLiteral("Confirma o cancelamento do Lote "));
}

void TF_OrdemCompraDetalhe::btnRetornaLoteClick(QObject *)
{
    // 'A' is also what SqlLoteAbate assumes for a null situation, so a returned lot reads the same
    // as one that was never cancelled.
    SituacaoLote(*this, Ordem().fieldByName(QStringLiteral("SITUACAO")).asString(), "A",
                 QStringLiteral("Confirma o retono do Lote "));
}

void TF_OrdemCompraDetalhe::btnDetalheLoteClick(QObject *)
{
    // The pop-up menu and a double-click on the grid come here as well, and neither is stopped by
    // a disabled button, so the state is tested again.
    if (!btnDetalheLote->isEnabled())
        return;
    // Pending changes are saved before the schedule opens, since it is given only the order's id
    // and two dates. The order then goes straight back into editing, so the user can carry on
    // where they were.
    if (OrdemEmEdicao()) {
        Grava();
        Altera();
    }
    // The lots and prices are read again whatever the schedule did.
    auto reabre = qScopeGuard([this] {
        AbreLotes();
        AbrePrecos();
    });
    // The day of the focused lot, else the order's slaughter day.
    QDate dataLote;
    if (Ativo(Q_LoteAbate))
        dataLote = Q_LoteAbate->fieldByName(QStringLiteral("DATA")).asDateTime().date();
    AbreAlteraEscalaAbate(*this, Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).asId(), dataLote,
                          Ordem().fieldByName(QStringLiteral("Data Abate")).asDateTime().date());
}

bool TF_OrdemCompraDetalhe::LancarLoteAbatePreco(platform::Id v_idOrdemCompraGado)
{
    // An empty result means there is no objection to the entry. A refusal is shown as a warning
    // here, so a caller only needs to stop on false.
    const auto recusa = escala_abate::VerificaLancamento(BaseDados(), v_idOrdemCompraGado);
    if (!recusa)
        return true;
    ui::messageBox(TextoRecusaEscala(*recusa), QStringLiteral("Atenção"), ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

platform::Id TF_OrdemCompraDetalhe::LinhaProducaoOrdem(platform::Id idOrdemCompra)
{
    // A null production line converts to 0, so callers should read 0 as an order without a line.
    return platform::db::selectValue(BaseDados(), kLinhaProducaoOrdem, {{"ID_ORDEM_COMPRA_GADO", idOrdemCompra}})
        .toLongLong();
}

// ---- receptions and the receiving order ------------------------------------------------------------

void TF_OrdemCompraDetalhe::AbreRecebimentos()
{
    // The query is closed so that the new order id takes effect on opening. Opening also runs the
    // afterOpen handler, which refreshes the received species.
    Q_Recebimento->close();
    Q_Recebimento->paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
        .setValue(Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value());
    Q_Recebimento->open();
}

// Keeps the displayed origin in step with the receiving order's number. It works on the order's
// fields and not on the sender, so the search and the unlinking call it directly after changing
// the number.
void TF_OrdemCompraDetalhe::DBEdit_OrdemRecebimentoExit(QObject *)
{
    Query &o = Ordem();
    auto campo = [&o](const char *n) -> platform::db::Field & { return o.fieldByName(QString::fromUtf8(n)); };
    // A missing number reads as 0. The origin is cleared only if there is something to clear, so
    // merely leaving an empty field doesn't put the order into editing.
    if (campo("ID_ORDEM_RECEBIMENTO").asId() == 0 && !campo("PROCEDENCIA_ORDEM_RECEBIMENTO").isNull()) {
        if (!OrdemEmEdicao())
            o.edit();
        campo("PROCEDENCIA_ORDEM_RECEBIMENTO").setValue(QVariant());
    }
    const QString digitado = campo("ID_ORDEM_RECEBIMENTO").asString().trimmed();
    if (digitado.isEmpty())
        return;
    const QVariant procedencia =
        BuscaValor(QStringLiteral("ZORVA_PEC.ORDEM_COMPRA_GADO"), QStringLiteral("PROCEDENCIA"),
                   QStringLiteral("ID_ORDEM_COMPRA_GADO"), digitado);
    // A number that finds no origin leaves the order untouched, including its editing state.
    if (procedencia.isNull())
        return;
    if (!OrdemEmEdicao())
        o.edit();
    campo("PROCEDENCIA_ORDEM_RECEBIMENTO").setValue(procedencia);
}

void TF_OrdemCompraDetalhe::btnPesquisaOrdemRecebimentoClick(QObject *)
{
    // Receiving orders that no order has linked yet; "Contendo" on the origin.
    FocaControle(DBEdit_OrdemRecebimento);
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(kBtnPesquisaOrdemRecebimentoClick, 1, 2, 2, pgWordSearch);
    if (escolhido.isNull())
        return;
    if (!OrdemEmEdicao())
        Ordem().edit();
    Ordem().fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).setValue(escolhido);
    DBEdit_OrdemRecebimento->refresh();
    // Setting the field from code doesn't make the control lose the focus, so its exit handler is
    // run by hand to fetch the origin of the chosen order.
    DBEdit_OrdemRecebimentoExit(DBEdit_OrdemRecebimento);
}

// Returns true only when the link is locked because at least one lot is released for billing. It
// also refreshes the button's caption, which btnVincularRecebimentoClick then relies on.
bool TF_OrdemCompraDetalhe::AtualizaVinculoRecebimento(bool avisa)
{
    if (Panel_OrdemRecebimento->isHidden())
        return false;
    // The controls are enabled first and locked again further down if needed, so an order whose
    // releases were undone becomes editable on the next call.
    for (QWidget *w :
         std::initializer_list<QWidget *>{btnVincularRecebimento, DBEdit_OrdemRecebimento, btnPesquisaOrdemRecebimento})
        w->setEnabled(true);
    const QVariant id = Ordem().fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    Query q(this);
    q.setSql(kAtualizaVinculoRecebimento);
    q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(id);
    q.open();
    // The link is read from the database rather than from the order being edited, so a number that
    // was typed but not linked yet doesn't turn the caption into "Desfazer Vínculo".
    const bool vinculado = !q.isEmpty() && !q.fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).isNull();
    btnVincularRecebimento->setText(vinculado ? QStringLiteral("Desfazer Vínculo")
                                              : QStringLiteral("Vincular Recebimento"));
    if (q.isEmpty() || q.fieldByName(QStringLiteral("LIBERADOS")).asInteger() == 0)
        return false;
    for (QWidget *w :
         std::initializer_list<QWidget *>{btnVincularRecebimento, DBEdit_OrdemRecebimento, btnPesquisaOrdemRecebimento})
        w->setEnabled(false);
    if (avisa)
        ui::messageDlg(QStringLiteral("Operação não permitida! Ordem de Compra Liberada para Faturamento!"),
                       ui::MsgType::Warning, ui::mbOK);
    return true;
}

void TF_OrdemCompraDetalhe::btnVincularRecebimentoClick(QObject *)
{
    // This call has to come first, as it brings the caption up to date with the stored link. The
    // hidden panel needs its own test because the method returns false for it, the same as for an
    // unlocked order.
    if (AtualizaVinculoRecebimento(true) || Panel_OrdemRecebimento->isHidden())
        return;
    Query &o = Ordem();
    const QVariant id = o.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).value();
    // The caption is the state that chooses between linking and unlinking. Its text must stay
    // identical here and in the places that set it; if only one of them were reworded, a click
    // meant to link would unlink.
    const bool desfaz = btnVincularRecebimento->text() != QLatin1String("Vincular Recebimento");
    const QVariant recebimento = o.fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).value();
    if (!desfaz && (recebimento.isNull() || o.fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).asId() == 0)) {
        ui::messageDlg(QStringLiteral("Informe a Ordem de Recebimento!"), ui::MsgType::Warning, ui::mbOK);
        FocaControle(DBEdit_OrdemRecebimento);
        return;
    }
    // A failed link or unlink puts the caption back before the error is shown.
    const QString antes = desfaz ? QStringLiteral("Desfazer Vínculo") : QStringLiteral("Vincular Recebimento");
    try {
        ExecutaRotina(this, desfaz ? kBtnVincularRecebimentoClick : kBtnVincularRecebimentoClick2, [&](Query &q) {
            q.paramByName(QStringLiteral("P_ID_ORDEM_COMPRA_GADO")).setValue(id);
            // The unlink statement has no parameter for the receiving order, so it is set only
            // when linking.
            if (!desfaz)
                q.paramByName(QStringLiteral("P_ID_ORDEM_RECEBIMENTO")).setValue(recebimento);
        });
    } catch (...) {
        btnVincularRecebimento->setText(antes);
        throw;
    }
    if (desfaz) {
        btnVincularRecebimento->setText(QStringLiteral("Vincular Recebimento"));
        // The routine changes only the database, so the order on the screen has to drop the number
        // too. The exit handler then finds no number and clears the origin. After linking this
        // isn't needed, since the field already holds the number that was passed on.
        if (!OrdemEmEdicao())
            o.edit();
        o.fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).setValue(QVariant());
        DBEdit_OrdemRecebimentoExit(DBEdit_OrdemRecebimento);
    } else {
        btnVincularRecebimento->setText(QStringLiteral("Desfazer Vínculo"));
    }
    // The link can affect which receptions and species belong to the order, so both are read
    // again, the species only if they were already open.
    AbreRecebimentos();
    if (Q_EspecieGado->active()) {
        Q_EspecieGado->close();
        Q_EspecieGado->open();
    }
}

void TF_OrdemCompraDetalhe::RG_TipoAbateClick()
{
    AtualizaResponsavelAbate();
    Query &o = Ordem();
    // Outside editing the change comes from moving to another order, not from the user choosing a
    // type, so the check below must not interrupt it.
    if (!OrdemEmEdicao())
        return;
    if (o.state() == platform::db::DatasetState::Insert)
        AtualizaResponsavelAbate();
    // Type "T" needs a third-party stock location for the cattle owner. The check is made by the
    // list form and is skipped when Lista() returns null.
    if (o.fieldByName(QStringLiteral("TIPO_ABATE")).asString() == QLatin1String("T") && Lista() &&
        !Lista()->validarOCTerceiro()) {
        ui::messageDlg(QStringLiteral("É Necessário Cadastrar um Almoxarifado do Tipo \"Estoque de Terceiro\" para o "
                                      "Pecuarista ") +
                           o.fieldByName(QStringLiteral("Código Pecuarista")).asString() + QStringLiteral(" - ") +
                           o.fieldByName(QStringLiteral("Pecuarista")).asString(),
                       ui::MsgType::Warning, ui::mbOK);
        // The user has already seen the reason in the message; the exception stops whatever would
        // have followed the change.
        throw platform::Abort();
    }
}

bool TF_OrdemCompraDetalhe::AgruparPorIdade()
{
    Query q(this);
    q.setSql(kAgruparPorIdade);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Ordem().fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    q.open();
    // A company without a parameter row counts as not grouping by age.
    return !q.isEmpty() && q.fieldByName(QStringLiteral("ACERTO_POR_IDADE")).asInteger() == 1;
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlLoteAbate", &SqlLoteAbate}, {"kAlteraLoteAbate", kAlteraLoteAbate},
               {"kPesagemCarcaca", kPesagemCarcaca}, {"kAdiantamentoAcerto", kAdiantamentoAcerto},
               {"kRetornaPesagens", kRetornaPesagens}, {"kRecebimento", kRecebimento}, {"kGadoRecebido", kGadoRecebido},
               {"kDBGridLotesChange", kDBGridLotesChange}, {"kEstadoBotoesLote", kEstadoBotoesLote},
               {"kReprocessaSaldo", kReprocessaSaldo}, {"kSituacaoLote", kSituacaoLote},
               {"kBtnPesquisaOrdemRecebimentoClick", kBtnPesquisaOrdemRecebimentoClick},
               {"kAtualizaVinculoRecebimento", kAtualizaVinculoRecebimento},
               {"kBtnVincularRecebimentoClick", kBtnVincularRecebimentoClick},
               {"kBtnVincularRecebimentoClick2", kBtnVincularRecebimentoClick2}, {"kAgruparPorIdade", kAgruparPorIdade},
               {"kLinhaProducaoOrdem", kLinhaProducaoOrdem});
