/*
 * Runs the settlement window on the DS_Acerto source of its detail window, with its lookups and
 * its list of lots. What the order and producer invoice lookups return goes into MainTable, and
 * only while that dataset is in Edit or Insert. Lots take another path: direct statements write
 * acerto_lote, after GravaPendente has stored the settlement they refer to, and ReabreLotes then
 * reads the list again. Most handlers give up quietly when the lookup dialog or MainTable is
 * absent.
 */
#include "U_NotaEntradaAcerto.h"

#include "C_PesquisaGlobal5.h"
#include "ConsultaComValores.h"
#include "NotasEntrada.h"
#include "U_EdicaoRegistro.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Menu.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "ui/UiSeam.h"

#include <QTabWidget>

using namespace platform::controls;
using platform::db::DatasetState;
namespace ui = platform::ui;

TF_NotaEntradaAcerto *F_NotaEntradaAcerto = nullptr;

namespace {

// The owner is a LEFT JOIN, so an order without one is still offered, with an empty "Pecuarista".
// Codes are padded to six digits: 42 shows as "000042 - " and the name.
constexpr platform::TextConstant kPesquisaOrdem =
    uR"SQL(SELECT /*PRG# 3337*/ o.id_ordem_compra_gado AS "Número Ordem Compra",
       to_char(e.codigo_entidade, 'FM000000') || ' - ' || e.nome AS "Pecuarista",
       o.situacao AS "Situação"
  FROM zorva_pec.ordem_compra_gado o
  LEFT JOIN zorva_ven.entidade e ON e.id_entidade = o.id_entidade_proprietario
 ORDER BY o.id_ordem_compra_gado DESC)SQL";

// The producer invoices of the order, but those whose numbers the field holds (bound as a text the
// database splits into numbers, never part of the statement).
constexpr platform::TextConstant kPesquisaNotaProdutor =
    uR"SQL(SELECT /*PRG# 3337*/ n.numero_nota_fiscal_produtor AS "NFP",
       n.data_emissao AS "Data Emissão", n.valor_total AS "Valor Total", n.valor_icms AS "Valor ICMS"
  FROM zorva_pec.nota_fiscal_produtor n
 WHERE n.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO
   AND NOT (n.numero_nota_fiscal_produtor = ANY (zorva_pec.numeros_nota_produtor(CAST(:NUMEROS AS text))))
 ORDER BY n.numero_nota_fiscal_produtor)SQL";

// The slaughter lots of the order (of every order when it is 0) not yet linked to the settlement.
constexpr platform::TextConstant kPesquisaLote = uR"SQL(SELECT /*PRG# 3337*/ l.id_lote_abate AS "Lote",
       l.numero_lote AS "Número Lote", l.sequencia AS "Sequencia", l.data AS "Data",
       l.id_ordem_compra_gado AS "Ordem de Compra"
  FROM zorva_pec.lote_abate l
 WHERE (l.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO OR CAST(:ID_ORDEM_COMPRA_GADO AS numeric) = 0)
   AND NOT EXISTS (SELECT FROM zorva_pec.acerto_lote al
                    WHERE al.id_lote_abate = l.id_lote_abate AND al.id_acerto = :ID_ACERTO)
 ORDER BY l.data, l.sequencia)SQL";

// Nothing here tests for a lot that is already linked; kPesquisaLote keeps those out of the
// choice.
constexpr platform::TextConstant kInsereLote =
    uR"SQL(INSERT INTO zorva_pec.acerto_lote (id_acerto_lote, id_acerto, id_lote_abate)
VALUES (nextval('zorva_pec.sq_acerto_lote'), :ID_ACERTO, :ID_LOTE_ABATE))SQL";
// Deletes by the key of the link row, so the lot itself and its links to other settlements stay.
constexpr platform::TextConstant kExcluiLote =
    uR"SQL(DELETE FROM zorva_pec.acerto_lote WHERE id_acerto_lote = :ID_ACERTO_LOTE)SQL";
constexpr platform::TextConstant kDescricaoFunrural = uR"SQL(SELECT /*PRG# 3337*/ p.descricao_funrural
  FROM zorva_pec.parametros p
 WHERE p.codigo_empresa = :CODIGO_EMPRESA)SQL";

} // namespace

// Each statement constant of the unit is listed under its own name; a new one has to be added here
// too.
ZORVA_SQL_UNIT({"kPesquisaOrdem", kPesquisaOrdem}, {"kPesquisaNotaProdutor", kPesquisaNotaProdutor},
               {"kPesquisaLote", kPesquisaLote}, {"kInsereLote", kInsereLote}, {"kExcluiLote", kExcluiLote},
               {"kDescricaoFunrural", kDescricaoFunrural});

QString TF_NotaEntradaAcerto::SqlPesquisaOrdem()
{
    return kPesquisaOrdem;
}
QString TF_NotaEntradaAcerto::SqlPesquisaNotaProdutor()
{
    return kPesquisaNotaProdutor;
}
QString TF_NotaEntradaAcerto::SqlPesquisaLote()
{
    return kPesquisaLote;
}

// The global pointer takes the newest window. Without a detail window no data source is connected,
// which is why the handlers test MainTable before using it.
TF_NotaEntradaAcerto::TF_NotaEntradaAcerto(QWidget *AOwner)
    : TCF_NotaEntradaAcerto(AOwner, QStringLiteral("F_NotaEntradaAcerto"))
{
    F_NotaEntradaAcerto = this;
    if (TF_NotaEntradaDetalhe *d = Detalhe())
        LigaDados(d->DS_Acerto);
    const std::pair<SpeedButton *, void (TF_NotaEntradaAcerto::*)(QObject *)> botoes[] = {
        {SpeedButton27, &TF_NotaEntradaAcerto::SpeedButton27Click},
        {SpeedButton29, &TF_NotaEntradaAcerto::SpeedButton29Click},
        {SpeedButton1, &TF_NotaEntradaAcerto::SpeedButton1Click},
        {SpeedButton31, &TF_NotaEntradaAcerto::SpeedButton31Click},
        {SpeedButton30, &TF_NotaEntradaAcerto::SpeedButton30Click}};
    // The init-capture copies the member pointer, so the lambda does not depend on the local
    // array, which is gone when the constructor ends. The call through it still reaches an
    // override of a virtual handler.
    for (const auto &[b, handler] : botoes)
        b->onClick = [this, h = handler](QObject *s) { (this->*h)(s); };
    VisualizadadosReais1->onClick = [this](QObject *s) { VisualizadadosReais1Click(s); };
    // F3 in either field acts as a click on its lookup button. The key is zeroed before the button
    // is tested, so it is also used up when the button is disabled.
    for (const auto &[edit, b] :
         {std::pair{DBEdit_Ordem, SpeedButton27}, std::pair{DBEdit_NotaProdutor, SpeedButton29}})
        AoPressionarTecla(edit, [b = b](int &key) {
            if (key == Qt::Key_F3) {
                key = 0;
                if (b->isEnabled())
                    b->performClick();
            }
        });
    DBGrid_Lotes->onTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
}

TF_NotaEntradaAcerto::~TF_NotaEntradaAcerto()
{
    // An older window that closes late must not clear the pointer of a newer one.
    if (F_NotaEntradaAcerto == this)
        F_NotaEntradaAcerto = nullptr;
}

// The parent comes first, so a window opened from a particular detail window stays with that one.
// The global is the fallback and may be null.
TF_NotaEntradaDetalhe *TF_NotaEntradaAcerto::Detalhe() const
{
    if (auto *d = qobject_cast<TF_NotaEntradaDetalhe *>(parent()))
        return d;
    return F_NotaEntradaDetalhe;
}

// MainTable is used without a test here, so callers check it first, directly or through Editando.
platform::db::Field &TF_NotaEntradaAcerto::Campo(const char *nome) const
{
    return MainTable->fieldByName(QString::fromLatin1(nome));
}

bool TF_NotaEntradaAcerto::Editando() const
{
    return MainTable && (MainTable->state() == DatasetState::Edit || MainTable->state() == DatasetState::Insert);
}

// Needed after each direct write to acerto_lote, since the open list does not know of it. Without
// MainTable the id is bound as null.
void TF_NotaEntradaAcerto::ReabreLotes()
{
    ReabreComValores(Q_AcertoLote, {{"id_acerto", MainTable ? Campo("ID_ACERTO").value() : QVariant()}});
}

void TF_NotaEntradaAcerto::FormShow(QObject *Sender)
{
    TCF_NotaEntradaAcerto::FormShow(Sender);
    if (!MainTable)
        return;
    // 1.
    if (MainTable->state() == DatasetState::Edit)
        DBEdit_Adiantamento->setEnabled(false);
    // The advance is closed for an existing settlement only; the property and its button are
    // closed for a new one as well.
    DBEdit_Propriedade->setEnabled(false);
    SpeedButton28->setEnabled(false);
    ReabreLotes();
    PageControl1->setCurrentWidget(TabGeral);
    // The company is read from the invoice header in the detail window and stays null without that
    // window.
    const QVariant empresa =
        Detalhe() ? Detalhe()->MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : QVariant();
    const QString descricao =
        platform::db::selectValue(BaseDados(), kDescricaoFunrural, {{"CODIGO_EMPRESA", empresa}}).toString();
    Label_Funrural->setText(descricao);
    // The same description fills both labels: "Funrural" gives "Funrural" and "Alíquota Funrural".
    Label_Aliquota->setText(QStringLiteral("Alíquota ") + descricao);
}

void TF_NotaEntradaAcerto::SpeedButton27Click(QObject *)
{
    if (!F_PesquisaGlobal5)
        return;
    if (PodeReceberFoco(DBEdit_Ordem))
        DBEdit_Ordem->setFocus();
    const QVariant escolhido = F_PesquisaGlobal5->Open(kPesquisaOrdem, 1, 1, 1, pgWordSearch);
    // The dialog also opens on a settlement that is not being edited; the choice is then dropped.
    if (escolhido.isNull() || !Editando())
        return;
    Campo("ID_ORDEM_COMPRA_GADO").setValue(escolhido);
}

void TF_NotaEntradaAcerto::SpeedButton29Click(QObject *)
{
    if (!F_PesquisaGlobal5 || !MainTable)
        return;
    if (PodeReceberFoco(DBEdit_NotaProdutor))
        DBEdit_NotaProdutor->setFocus();
    // Read once, before the dialog, because the same text serves as the filter of the lookup and
    // as the start of the new value. With no order in the settlement a null is bound, which
    // matches no invoice.
    const QString atuais = Campo("NOTA_FISCAL_PRODUTOR").asString();
    const QVariant ordem = Campo("ID_ORDEM_COMPRA_GADO").value();
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(kPesquisaNotaProdutor, 1, 1, 1, pgWordSearch, {}, [&](platform::db::Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
            q.paramByName(QStringLiteral("NUMEROS")).setValue(atuais);
        });
    if (escolhido.isNull() || !Editando())
        return;
    // "101, 102" and a choice of 105 give "101, 102, 105"; a blank field gives just "105".
    const QString numero = QString::number(escolhido.toLongLong());
    Campo("NOTA_FISCAL_PRODUTOR")
        .setValue(atuais.trimmed().isEmpty() ? numero : atuais + QStringLiteral(", ") + numero);
}

// Empties the whole list of numbers, so the lookup offers all invoices of the order again.
void TF_NotaEntradaAcerto::SpeedButton1Click(QObject *)
{
    if (Editando())
        Campo("NOTA_FISCAL_PRODUTOR").clear();
}

void TF_NotaEntradaAcerto::GravaPendente()
{
    if (!Editando())
        return;
    Grava();
    // Storing may leave the dataset in Browse, where later lookups could no longer write their
    // choice.
    if (MainTable->state() == DatasetState::Browse)
        MainTable->edit();
}

void TF_NotaEntradaAcerto::SpeedButton31Click(QObject *)
{
    if (!F_PesquisaGlobal5 || !MainTable)
        return;
    // 4. The settlement stored first, so that its lots have a settlement to belong to.
    GravaPendente();
    // Read after the save, so that both the filter and the new link use the id of the stored
    // settlement.
    const QVariant acerto = Campo("ID_ACERTO").value();
    // A settlement without an order binds 0, which kPesquisaLote takes as the lots of every order.
    const QVariant ordem = Campo("ID_ORDEM_COMPRA_GADO").isNull() ? QVariant(0) : Campo("ID_ORDEM_COMPRA_GADO").value();
    const QVariant lote =
        F_PesquisaGlobal5->Open(kPesquisaLote, 1, 2, 1, pgWordSearch, {}, [&](platform::db::Query &q) {
            q.paramByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
            q.paramByName(QStringLiteral("ID_ACERTO")).setValue(acerto);
        });
    if (lote.isNull())
        return;
    platform::db::executeSql(BaseDados(), kInsereLote, {{"ID_ACERTO", acerto}, {"ID_LOTE_ABATE", lote}});
    ReabreLotes();
}

void TF_NotaEntradaAcerto::SpeedButton30Click(QObject *)
{
    if (!Q_AcertoLote->active() || Q_AcertoLote->isEmpty())
        return;
    if (ui::messageDlg(QStringLiteral("Deseja excluir o registro?"), ui::MsgType::Confirmation, ui::mbYesNo) !=
        ui::mrYes)
        return;
    // The key is taken before the save, so the row the user confirmed is the one deleted, whatever
    // the save does to the list's position.
    const QVariant linha = Q_AcertoLote->fieldByName(QStringLiteral("ID_ACERTO_LOTE")).value();
    GravaPendente();
    platform::db::executeSql(BaseDados(), kExcluiLote, {{"ID_ACERTO_LOTE", linha}});
    ReabreLotes();
}

void TF_NotaEntradaAcerto::VisualizadadosReais1Click(QObject *)
{
    if (!PermissaoFaturamento(this))
        return;
    // isHidden tells whether the widget itself was hidden, where isVisible is also false when a
    // parent is not showing. Each widget flips its own state.
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Aliquota, DBEdit_Aliquota, Label_Despesa, DBEdit_Despesa})
        w->setVisible(w->isHidden());
}
