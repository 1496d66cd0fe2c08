/*
 * Builds the window that lists advance titles: a query, a data source over it, and a read-only
 * grid with one button beneath. The constructor neither opens the query nor gives the button a
 * handler; both are left to the code that derives from this class.
 */
#include "C_OrdemCompraTituloAdiantamento.h"

#include "TitulosAdiantamentoNota.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Componentes.h"
#include "ui/LayoutBuilder.h"

using namespace platform::controls;

TCF_OrdemCompraTituloAdiantamento::TCF_OrdemCompraTituloAdiantamento(QWidget *AOwner, const QString &name)
    : TF_Single_Form5(AOwner, name)
{
    setCaption(QStringLiteral("Título Adiantamento"));
    Q_Titulo_Adiantamento = platform::db::novaConsulta(this, QStringLiteral("Q_Titulo_Adiantamento"),
                                                       titulos_adiantamento_nota::SqlTitulos());
    // The query and its source come before the layout, because the grid takes the
    // DS_Titulo_Adiantamento pointer while it is being built.
    DS_Titulo_Adiantamento =
        platform::db::novaFonte(this, QStringLiteral("DS_Titulo_Adiantamento"), Q_Titulo_Adiantamento);
    using namespace platform::ui::layout;
    Column{margins(6, 6, 6, 6), grow(make(DBGrid1, "DBGrid1", dataSource(DS_Titulo_Adiantamento), readOnly())),
           Row{make(SpeedButton1, "SpeedButton1", text(QStringLiteral("Adiciona no Vencimento"))), stretch()}}
        .attachTo(ClientArea);
    DBGrid1->setMultiSelect(true);
    const std::pair<const char *, int> colunas[] = {
        {"Empresa", 52},         {"Data Emissão", 70}, {"Número Título", 75}, {"Origem", 75},
        {"Vencimento", 70},      {"Valor Título", 75}, {"Valor Aberto", 75},  {"Ressarcimento em Aberto", 125},
        {"Data Liquidação", 80}, {"Fornecedor", 60},   {"Razão Social", 148}};
    // Each text is passed as both name arguments of addColumn, and fromUtf8 keeps its accents:
    // "Data Emissão" read as Latin-1 would come out garbled.
    for (const auto &[c, largura] : colunas)
        DBGrid1->addColumn(QString::fromUtf8(c), QString::fromUtf8(c), largura);
    defineTamanhoCliente(1180, 420);
}

TCF_OrdemCompraTituloAdiantamento::~TCF_OrdemCompraTituloAdiantamento() = default;
