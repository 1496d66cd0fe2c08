/*
 * Shows the open titles for a supplier's CNPJ and a company, and links the selected ones to one
 * entry invoice. The opening function gets both keys from the invoice and shows the dialog only
 * when the list has rows. The button gathers the selected rows, links them in one transaction and
 * reads the list again with the keys the query still holds. A callback then lets the opener
 * refresh its own data.
 */
#include "U_NotaEntradaDetalheTituloAdiantamento.h"

#include "ConsultaComValores.h"
#include "NotasEntrada.h"
#include "TitulosAdiantamentoNota.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "db/Transaction.h"
#include "ui/Form.h"
#include "ui/UiSeam.h"

namespace ui = platform::ui;
namespace ta = titulos_adiantamento_nota;

namespace {

// The supplier is an inner join, so an invoice without one gives no row and the dialog does not
// open.
constexpr platform::TextConstant kNota = uR"SQL(SELECT /*PRG# 3341*/ f.cgc, n.codigo_empresa
  FROM zorva_mat.nota_entrada n
  JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = n.codigo_fornecedor
 WHERE n.sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA)SQL";

ZORVA_SQL_UNIT({"kNota", kNota});

} // namespace

TF_NotaEntradaDetalheTituloAdiantamento *F_NotaEntradaDetalheTituloAdiantamento = nullptr;

TF_NotaEntradaDetalheTituloAdiantamento::TF_NotaEntradaDetalheTituloAdiantamento(QWidget *AOwner)
    : TCF_OrdemCompraTituloAdiantamento(AOwner, QStringLiteral("F_NotaEntradaDetalheTituloAdiantamento"))
{
    F_NotaEntradaDetalheTituloAdiantamento = this;
    SpeedButton1->onClick = [this](QObject *s) { SpeedButton1Click(s); };
    // Set in afterOpen so that the formats are applied again each time the list is reopened. A
    // column that is not found is skipped, and the names go through UTF-8 because of their
    // accents.
    Q_Titulo_Adiantamento->afterOpen = [this](platform::db::Dataset &) {
        for (const char *c : {"Valor Título", "Valor Aberto", "Ressarcimento em Aberto"})
            if (auto *f = Q_Titulo_Adiantamento->findField(QString::fromUtf8(c)))
                f->setDisplayFormat(QStringLiteral(",0.00"));
    };
}

TF_NotaEntradaDetalheTituloAdiantamento::~TF_NotaEntradaDetalheTituloAdiantamento()
{
    if (F_NotaEntradaDetalheTituloAdiantamento == this)
        F_NotaEntradaDetalheTituloAdiantamento = nullptr;
}

bool TF_NotaEntradaDetalheTituloAdiantamento::AbreTitulos(const QVariant &Cgc, platform::Id CodigoEmpresa)
{
    ReabreComValores(Q_Titulo_Adiantamento,
                     {{"CGC", Cgc}, {"CODIGO_EMPRESA", QVariant::fromValue(qint64(CodigoEmpresa))}});
    return !Q_Titulo_Adiantamento->isEmpty();
}

void TF_NotaEntradaDetalheTituloAdiantamento::SpeedButton1Click(QObject *)
{
    ta::Entrada e{SequencialNotaEntrada, {}};
    // Both fields are used with a row index, so the loop can read each selected row. The title's
    // own invoice stays a QVariant, without conversion to a number.
    const platform::db::Field &seq = Q_Titulo_Adiantamento->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    const platform::db::Field &nota = Q_Titulo_Adiantamento->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
    for (int i = 0; i < Q_Titulo_Adiantamento->recordCount(); ++i)
        if (DBGrid1->isRowSelected(i))
            e.titulos << ta::Titulo{Q_Titulo_Adiantamento->valueAt(i, seq).toLongLong(),
                                    Q_Titulo_Adiantamento->valueAt(i, nota)};
    // Declared outside the block so that the transaction has ended before the list is read again
    // or a message waits for the user. Only a numeric result is committed; a refusal leaves the
    // block without a commit.
    std::variant<int, ta::Recusa> r;
    {
        platform::db::Transaction t(BaseDados());
        r = ta::Vincula(BaseDados(), e);
        if (std::holds_alternative<int>(r))
            t.commit();
    }
    // What was stored: the titles still open (and, after a refusal, as they are now).
    const QVariant cgc = Q_Titulo_Adiantamento->paramByName(QStringLiteral("CGC")).value();
    // CNPJ and company are copied out first because AbreTitulos sets the parameters of this same
    // query.
    const qint64 empresa = Q_Titulo_Adiantamento->paramByName(QStringLiteral("CODIGO_EMPRESA")).value().toLongLong();
    // The selection goes by row index; kept over a reopening, it could mark other titles than
    // those the user chose.
    DBGrid1->clearRowSelection();
    if (const auto *recusa = std::get_if<ta::Recusa>(&r)) {
        // With nothing selected there is no reason to read the list again; after any other refusal
        // the titles may have changed, so it is reloaded.
        if (recusa->motivo != ta::Recusa::Motivo::SemSelecao)
            AbreTitulos(cgc, empresa);
        if (DBGrid1->isVisible())
            DBGrid1->setFocus();
        ui::refuse(ta::Mensagem(*recusa), ui::MsgType::Error);
    }
    AbreTitulos(cgc, empresa);
    if (AoVincular)
        AoVincular();
}

void AbreTitulosAdiantamentoNota(QWidget *Owner, platform::Id SequencialNotaEntrada,
                                 const std::function<void()> &AoVincular)
{
    auto nota =
        AbreComValores(kNota, {{"SEQUENCIAL_NOTA_ENTRADA", QVariant::fromValue(qint64(SequencialNotaEntrada))}});
    // Without the invoice there is neither a CNPJ nor a company to search by.
    if (nota->isEmpty())
        return;
    auto dialogo = ui::make<TF_NotaEntradaDetalheTituloAdiantamento>(Owner);
    dialogo->SequencialNotaEntrada = SequencialNotaEntrada;
    dialogo->AoVincular = AoVincular;
    // The invoice number and the callback are set before this point, since the button needs both
    // while the dialog is shown.
    if (dialogo->AbreTitulos(nota->fieldByName(QStringLiteral("CGC")).value(),
                             nota->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asLargeInt()))
        dialogo->showModal();
}
