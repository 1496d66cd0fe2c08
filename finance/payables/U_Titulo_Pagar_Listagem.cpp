// The payable-title list's printouts: the listing of the rows shown and the first steps of the
// supplier payment receipt.
#include "ReciboPagamento.h"
#include "U_ListagemTitulos.h"
#include "U_Preview.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_DataPagamento.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "db/Transaction.h"
#include "report/Report.h"
#include "ui/Application.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

namespace ui = platform::ui;

namespace {

// A4 portrait within margins of 6.35 mm: 197.3 mm across.
constexpr listagem_titulos::Coluna kColunas[] = {
    {u"Emp.", "codigo_empresa", 9, false},
    {u"Chave", "sequencial_titulo_pagar", 15, false},
    {u"Esp.", "codigo_especie", 10, false},
    {u"Número", "numero_titulo", 22, false},
    {u"Favorecido", "razao_social_fornecedor", 45, false},
    {u"Emissão", "data_emissao", 16, false},
    {u"Vencimento", "data_vencimento", 17, false},
    {u"Vr. Original", "valor", 16, true},
    {u"Vr. Aberto", "valor_aberto", 16, true},
    {u"Vr. Atualizado", "valor_atualizado", 16, true},
    {u"Vr.Pago", "valor_pago", 15, true},
};

} // namespace

// Hands the report the list's own dataset, the chosen company, the four check boxes and a function
// that supplies the logo. The widths in kColunas add up to 197 mm against the 197.3 mm available,
// so widening one column means narrowing another.
std::unique_ptr<platform::report::Report> TF_Titulo_Pagar::CriaListagem()
{
    // The company's logo once per listing (nothing on any error).
    return listagem_titulos::Cria({QStringLiteral("Listagem de Títulos a Pagar"),
                                   Q_TituloPagar,
                                   Combo_Empresa->currentText(),
                                   {CheckBox1, CheckBox2, CheckBox3, CheckBox4},
                                   kColunas,
                                   [this] {
                                       if (!m_logotipoLido) {
                                           // Set before the reading, so a failed attempt is not
                                           // repeated on later calls: the empty image stays until
                                           // B_PrintClick clears the flag for the next listing.
                                           m_logotipoLido = true;
                                           try {
                                               m_logotipo = LogotipoEmpresa();
                                           } catch (...) {
                                               m_logotipo = QImage();
                                           }
                                       }
                                       return m_logotipo;
                                   }});
}

void TF_Titulo_Pagar::B_PrintClick(QObject *Sender)
{
    if (Sender != B_Print)
        return;
    executaUmaVez(m_imprimindo, [this] {
        m_logotipoLido = false;
        std::unique_ptr<platform::report::Report> relatorio = CriaListagem();
        // The report works on the same Q_TituloPagar that the screen shows. Filter, grid and
        // toolbar are locked during the preview, since a new search or another current row would
        // change the data under it.
        QWidget *controles[] = {Panel_Filtro, DBGrid1, ToolBar1};
        for (QWidget *w : controles)
            w->setEnabled(false);
        auto reabilita = qScopeGuard([&controles] {
            for (QWidget *w : controles)
                w->setEnabled(true);
        });
        auto *visualizacao = ui::create<TF_Preview>(this);
        // Locals are released in reverse order: first the preview, then the controls are enabled
        // again, and last the report, which thus outlives the preview showing it.
        auto libera = qScopeGuard([visualizacao] { delete visualizacao; });
        visualizacao->Execute(*relatorio);
    });
}

void TF_Titulo_Pagar::B_ReciboClick(QObject *)
{
    platform::db::Query &q = *Q_TituloPagar;
    if (!q.active() || q.isEmpty())
        return;
    const QList<platform::db::Bookmark> selecionadas = DBGrid1->selectedRows();
    const platform::db::Bookmark atual = q.bookmark();
    // The current row must itself be among the selected ones, because the company, the payment
    // date and the title number in the messages are taken from it. Selecting rows 3 and 8 while
    // standing on 5 is refused like an empty selection.
    if (selecionadas.isEmpty() || !selecionadas.contains(atual)) {
        ui::messageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Título(s) !"), ui::MsgType::Information,
                       ui::mbOK);
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return;
    }
    {
        platform::db::Transaction t(BaseDados());
        // Emptied before the loop so that keys of an earlier receipt do not stay among the new
        // ones; clearing and filling share one transaction.
        LimpaClausulaIn(0);
        for (const platform::db::Bookmark b : selecionadas)
            if (q.bookmarkValid(b)) {
                // Fields are read from the current row, so the dataset has to travel to each
                // selected row whose bookmark is still valid.
                q.gotoBookmark(b);
                GravaClausulaIn(0, q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
            }
        // Back to the clerk's row, which the steps below read. With rows 3, 5 and 8 selected and 5
        // current, the loop may end on 8, and without this the receipt would take its company from
        // there.
        q.gotoBookmark(atual);
        t.commit();
    }
    // 3.-5. The company of the current row, the layout, and for layouts C and D the date of the
    // title's latest payment confirmed by the clerk.
    TF_Titulo_Pagar_DataPagamento *recibo = F_Titulo_Pagar_DataPagamento;
    recibo->AbreEmpresa(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    const recibo_pagamento::Layout layout =
        recibo_pagamento::LayoutDaConfiguracao(LeConfiguracao(QStringLiteral("IMPRIME_RECIBO_PAGAR")).toString());
    if (recibo_pagamento::PedeData(layout)) {
        // The date is looked up for the current title alone, even when several are selected.
        const std::optional<QDate> ultimo = recibo_pagamento::UltimoPagamento(
            BaseDados(), q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asId());
        if (!ultimo) {
            ui::messageDlg(QStringLiteral("Não existe Pagamento nesta data!"), ui::MsgType::Warning, ui::mbOK);
            return;
        }
        // The latest payment date is a proposal that the clerk may change; closing the dialog with
        // anything but OK ends the receipt.
        recibo->data_pagamento->setDate(*ultimo);
        if (recibo->showModal() != ui::mrOk)
            return;
    }
    // 6. Something paid to the first payee.
    if (layout != recibo_pagamento::Layout::A) {
        const QList<recibo_pagamento::Recibo> recibos =
            recibo_pagamento::LeRecibos(BaseDados(), recibo->DataDoRecibo(), recibo->v_lista_valor_liquidado);
        // Layout A skips this test. For the others the first payee's total decides: no receipt at
        // all counts as zero, and a zero or negative total stops with the message.
        const platform::Currency pago = recibos.isEmpty()
                                            ? platform::Currency()
                                            : recibo_pagamento::ValorPago(BaseDados(), recibos.first().codigoFornecedor,
                                                                          recibo->v_lista_valor_liquidado);
        if (!(pago > platform::Currency())) {
            ui::messageDlg(QStringLiteral("Não existe pagamento para o título ") +
                               q.fieldByName(QStringLiteral("NUMERO_TITULO")).asString() + QStringLiteral("!"),
                           ui::MsgType::Warning, ui::mbOK);
            return;
        }
    }
    // 7. Previewed, printing to a file allowed.
    const std::unique_ptr<platform::report::Report> relatorio = recibo->Relatorio(layout);
    auto *visualizacao = ui::create<TF_Preview>(this);
    // The report is declared before the preview, so the preview is deleted first, even when
    // Execute throws.
    auto libera = qScopeGuard([visualizacao] { delete visualizacao; });
    visualizacao->Execute(*relatorio);
}
