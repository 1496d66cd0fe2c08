// The receivable-title list's listing of the rows shown.
#include "U_ListagemTitulos.h"
#include "U_Preview.h"
#include "U_Titulo_Receber_Novo.h"
#include "U_ZORVA.h"
#include "U_ZORVA_Interface.h"
#include "controls/DBComboBox.h"
#include "controls/DBGrid.h"
#include "report/Report.h"
#include "ui/Application.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

namespace ui = platform::ui;

namespace {

// A4 portrait within margins of 6.35 mm: 197.3 mm across.
constexpr listagem_titulos::Coluna kColunas[] = {
    {u"Emp.", "codigo_empresa", 9, false},
    {u"Chave", "chave", 15, false},
    {u"Esp.", "codigo_especie", 10, false},
    {u"Número", "numero_titulo", 24, false},
    {u"Favorecido", "descricao_titulo", 55, false},
    {u"Emissão", "data_emissao", 16, false},
    {u"Vencimento", "data_vencimento", 17, false},
    {u"Vr. Original", "valor", 17, true},
    {u"Vr. Recebido", "valor_recebido_grid", 17, true},
    {u"Vr. Atualizado", "valor_atualizado", 17, true},
};

} // namespace

// The caller owns the report it gets. The ten widths of kColunas add up to 197 (9 + 15 + 10 + 24 +
// 55 + 16 + 17 + 17 + 17 + 17), so only 0.3 mm is left: a wider column has to take its space from
// another.
std::unique_ptr<platform::report::Report> TF_Titulo_Receber_Novo::CriaListagem()
{
    return listagem_titulos::Cria({QStringLiteral("Listagem de Títulos a Receber"),
                                   Q_Titulo_Receber,
                                   DBLookupComboBox1->currentText(),
                                   {CheckBox_Abertos, CheckBox_Liquidados, CheckBox_Vencidos},
                                   kColunas,
                                   [] {
                                       // A logo that cannot be read gives an empty image, so the
                                       // listing still comes out without it.
                                       try {
                                           return LogotipoEmpresa();
                                       } catch (...) {
                                           return QImage();
                                       }
                                   }});
}

void TF_Titulo_Receber_Novo::B_PrintClick(QObject *Sender)
{
    if (Sender != B_Print)
        return;
    executaUmaVez(m_imprimindo, [this] {
        // The listing follows the grid's sorting.
        if (!OrdenacaoCxGrid.isEmpty())
            AbreConsulta();
        // Built after the query was reopened, because the report is handed Q_Titulo_Receber and
        // has to meet it in the grid's order.
        std::unique_ptr<platform::report::Report> relatorio = CriaListagem();
        QWidget *controles[] = {Panel_Filtro, grd_TituloReceber, ToolBar1};
        for (QWidget *w : controles)
            w->setEnabled(false);
        // The guards run in reverse order: the preview is deleted first, then the controls are
        // enabled again, and the report goes last because it was declared first. An exception from
        // Execute takes the same way out, so the window does not stay disabled.
        auto reabilita = qScopeGuard([&controles] {
            for (QWidget *w : controles)
                w->setEnabled(true);
        });
        auto *visualizacao = ui::create<TF_Preview>(this);
        auto libera = qScopeGuard([visualizacao] { delete visualizacao; });
        visualizacao->Execute(*relatorio);
    });
}
