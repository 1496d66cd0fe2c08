// The entry-invoice detail's due dates: the list of the invoice's payable titles with its formats,
// the add command (the advance titles offered first, then a new title of origin "M" for the value
// still open, entered in the payables' own detail), the change through the payables windows, the
// delete of a title made here or the unlink of an advance or contract title, and the entry date
// locked while the invoice has a due date.
#include "ConsultaComValores.h"
#include "ContasPagar.h"
#include "NotasEntrada.h"
#include "U_NotaEntradaDetalhe.h"
#include "U_ZORVA.h"
#include "VencimentosNotaEntrada.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>
#include <QTabWidget>

using platform::db::Dataset;
namespace ui = platform::ui;
namespace vn = vencimentos_nota_entrada;

void TF_NotaEntradaDetalhe::LigaVencimentos()
{
    Q_Titulo_Pagar->afterOpen = [](Dataset &d) {
        for (const char *campo :
             {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA", "MORA_DIARIA",
              "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_TITULO"})
            if (platform::db::Field *f = d.findField(QString::fromLatin1(campo)))
                f->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    // A title made here is deleted only when the payables would let it go (approval, visa),
    // checked on the title read under its lock in the delete's transaction.
    Q_Titulo_Pagar->beforeDelete = [](Dataset &d) {
        const exclusao_titulo_pagar::Entrada e{d.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId(),
                                               d.fieldByName(QStringLiteral("ORIGEM")).asString(), false};
        if (const auto r = exclusao_titulo_pagar::Verifica(BaseDados(), e))
            ui::refuse(exclusao_titulo_pagar::Mensagem(*r), ui::MsgType::Information);
    };
    connect(DS_Titulo_Pagar, &platform::db::DataSource::changed, this,
            [this] { ui::guarded([this] { verifica_qryTituloPagar(); }); });
    DBGrid_Vencimentos->onDblClick = [this](QObject *) { VencimentoClick(SpeedButton11); };
    DBGrid_Vencimentos->onTitleClick = [this](platform::controls::DBGridColumn *c) { CliqueTitulo(c); };
}

void TF_NotaEntradaDetalhe::ReabreVencimentos()
{
    if (!MainTable)
        return;
    ReabreComValores(Q_Titulo_Pagar, {{"SEQUENCIAL_NOTA_ENTRADA", Valor("SEQUENCIAL_NOTA_ENTRADA")},
                                      {"EMPRESA", Valor("CODIGO_EMPRESA")}});
    const bool temVencimentos = !Q_Titulo_Pagar->isEmpty();
    B_NotaPromissoria->setEnabled(temVencimentos);
    B_PromissoriaRural->setEnabled(temVencimentos);
}

void TF_NotaEntradaDetalhe::verifica_qryTituloPagar()
{
    if (m_somenteLeitura || PageControl1->currentWidget() != TabSheet1 || !Q_Titulo_Pagar->active())
        return;
    DBDateEdit_Entrada->setEnabled(Q_Titulo_Pagar->isEmpty());
}

void TF_NotaEntradaDetalhe::VencimentoClick(QObject *Sender)
{
    if (!MainTable)
        return;
    platform::db::Database &db = MainTable->database();
    const platform::Id seq = Valor("SEQUENCIAL_NOTA_ENTRADA").toLongLong();

    if (Sender == SpeedButton10) {
        // 1. Add: the header saved first (it stays saved when a check refuses).
        GravaEContinua();
        const auto lida = vn::LeNota(db, seq);
        if (const auto *recusa = std::get_if<vn::Recusa>(&lida))
            ui::refuse(vn::Mensagem(*recusa), ui::MsgType::Warning);
        const vn::Nota &nota = std::get<vn::Nota>(lida);
        if (nota.valorTotal > vn::Pago(db, seq, false))
            AbreTitulosAdiantamentoNota(this, seq, [this] { ReabreVencimentos(); });
        const platform::Currency outros = vn::Pago(db, seq, true);
        if (!(nota.valorTotal > outros))
            return;
        const platform::Currency aberto = nota.valorTotal - outros;
        if (aberto > platform::Currency()) {
            contas_pagar::NovoTitulo t;
            t.empresa = nota.empresa;
            t.empresaLocal = nota.empresa;
            t.fornecedor = nota.fornecedor;
            t.razaoSocialFornecedor = nota.razaoSocialFornecedor;
            t.emissao = nota.dataEntrada;
            t.origem = QStringLiteral("M");
            t.valor = aberto;
            t.numero = nota.numeroTitulo;
            t.notaEntrada = QVariant::fromValue(qint64(seq));
            contas_pagar::NovoTituloPagar(this, t);
        }
        ReabreVencimentos();
        return;
    }

    if (!Q_Titulo_Pagar->active() || Q_Titulo_Pagar->isEmpty())
        return;
    const qint64 titulo = Q_Titulo_Pagar->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId();
    // The list is read again whatever happens, also after an error.
    auto reabre = qScopeGuard([this] { ReabreVencimentos(); });

    if (Sender == SpeedButton11) {
        // 2. Change, through the payables windows and their rules of approval and visa.
        const bool fechada = vn::NotaFechada(Q_Titulo_Pagar->fieldByName(QStringLiteral("SITUACAO")).asString());
        if (!contas_pagar::AlteraTituloPagar(this, titulo, fechada))
            ui::messageDlg(QStringLiteral("Usuário não possui direitos para alterar este vencimento !"),
                           ui::MsgType::Information, ui::mbOK);
        return;
    }

    // 3. Delete: a title of another document is only unlinked from the invoice.
    const QString origem = Q_Titulo_Pagar->fieldByName(QStringLiteral("ORIGEM")).asString();
    if (origem == QLatin1String("A") || origem == QLatin1String("T")) {
        platform::db::Transaction t(db);
        const auto recusa = vn::Desvincula(db, {seq, Valor("CODIGO_FORNECEDOR"), platform::Id(titulo)});
        if (recusa)
            ui::refuse(vn::Mensagem(*recusa), ui::MsgType::Warning);
        t.commit();
        return;
    }
    if (!contas_pagar::ExcluiTituloPagar(this, titulo, *Q_Titulo_Pagar))
        ui::messageDlg(QStringLiteral("Usuário não possui direitos para excluir este vencimento !"),
                       ui::MsgType::Information, ui::mbOK);
}
