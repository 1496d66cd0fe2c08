/*
 * Asks for a reclassification reason and stores it on the price row that is current in
 * F_OrdemCompraDetalhe. FormShow loads the reasons into the combo, and SpeedButton2Click checks
 * the choice, updates the row and then hands over to the base class. The price row is found
 * through the other form's Q_LoteAbatePreco, so that query must still be on the intended row when
 * the user confirms.
 */
#include "U_OrdemCompraDetalheJustificativa.h"

#include "U_OrdemCompraDetalhe.h"
#include "controls/DBComboBox.h"
#include "core/Errors.h"
#include "core/TextConstant.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>

namespace {
// The unit's statements.
constexpr platform::TextConstant kMotivoReclassificacao = u"SELECT /*PRG# 8018*/ id_motivo_reclassificacao, descricao\n"
                                                          u"  FROM zorva_pec.motivo_reclassificacao\n"
                                                          u" WHERE coalesce(ativo, 1) = 1\n"
                                                          u" ORDER BY descricao";
// Touches the reason alone, by primary id; the price itself is not changed here.
constexpr platform::TextConstant kSpeedButton2Click = u"UPDATE /*PRG# 8018*/ zorva_pec.lote_abate_preco\n"
                                                      u"   SET id_motivo_reclassificacao = :ID_MOTIVO_RECLASSIFICACAO\n"
                                                      u" WHERE id_lote_abate_preco = :ID_LOTE_ABATE_PRECO";
} // namespace

using platform::db::Query;
namespace ui = platform::ui;

TF_OrdemCompraDetalheJustificativa::TF_OrdemCompraDetalheJustificativa(QWidget *AOwner)
    : TFilter5(AOwner, QStringLiteral("F_OrdemCompraDetalheJustificativa"))
{
    setCaption(QStringLiteral("Justificativa"));
    Q_MotivoReclassificacao = new Query(this);
    Q_MotivoReclassificacao->setObjectName(QStringLiteral("Q_MotivoReclassificacao"));
    Q_MotivoReclassificacao->setSql(kMotivoReclassificacao);
    DS_MotivoReclassificacao = new platform::db::DataSource(this);
    DS_MotivoReclassificacao->setObjectName(QStringLiteral("DS_MotivoReclassificacao"));
    // The combo reads its list through this data source, so the link between query and combo is
    // made once and survives reopening the query.
    DS_MotivoReclassificacao->setDataSet(Q_MotivoReclassificacao);

    using namespace platform::ui::layout;
    Column{margins(8, 8, 8, 8), spacing(6),
           make(Label1, "Label1", text(QStringLiteral("Informe a justificativa por modificar o valor unitário"))),
           make(DBLookupComboBox1, "DBLookupComboBox1", minWidth(320)), stretch()}
        .attachTo(ClientArea);
    // The list shows descriptions while keyValue returns the id, which is what the update binds.
    DBLookupComboBox1->setListSource(DS_MotivoReclassificacao);
    DBLookupComboBox1->setKeyField(QStringLiteral("ID_MOTIVO_RECLASSIFICACAO"));
    DBLookupComboBox1->setListField(QStringLiteral("DESCRICAO"));
    defineTamanhoCliente(380, 90);
}

void TF_OrdemCompraDetalheJustificativa::FormShow(QObject *Sender)
{
    TFilter5::FormShow(Sender);
    // Closing first forces a fresh read, so reasons added or deactivated since the last show are
    // reflected. A reason whose ativo is null counts as active. The combo is reloaded after the
    // query opens, since it takes its items from those rows.
    Q_MotivoReclassificacao->close();
    Q_MotivoReclassificacao->open();
    DBLookupComboBox1->reloadList();
}

void TF_OrdemCompraDetalheJustificativa::SpeedButton2Click(QObject *Sender)
{
    const QVariant motivo = DBLookupComboBox1->keyValue();
    // Null means nothing was chosen; returning before the base handler keeps the dialog open.
    if (motivo.isNull()) {
        ui::messageDlg(QStringLiteral("É necessário informar a Justificativa! "), ui::MsgType::Error, ui::mbOK);
        return;
    }
    // With no detail form or no open price query there is no row to update, and the dialog goes
    // straight on to the base handler.
    if (F_OrdemCompraDetalhe && F_OrdemCompraDetalhe->Q_LoteAbatePreco->active()) {
        Query q(this);
        q.setSql(kSpeedButton2Click);
        q.paramByName(QStringLiteral("ID_MOTIVO_RECLASSIFICACAO")).setValue(motivo);
        q.paramByName(QStringLiteral("ID_LOTE_ABATE_PRECO"))
            .setValue(
                F_OrdemCompraDetalhe->Q_LoteAbatePreco->fieldByName(QStringLiteral("ID_LOTE_ABATE_PRECO")).value());
        platform::db::Transaction t(q.database());
        q.execSQL();
        t.commit();
    }
    // Comes last so that the base handler runs only after the reason has been committed.
    TFilter5::SpeedButton2Click(Sender);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"kMotivoReclassificacao", kMotivoReclassificacao}, {"kSpeedButton2Click", kSpeedButton2Click});
