#include "C_NotaEntradaAcerto.h"

#include "U_ConstrucaoDetalhe.h"
#include "controls/DBDateEdit.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBText.h"
#include "controls/Menu.h"
#include "core/TextConstant.h"
#include "db/Componentes.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"

#include <QGroupBox>
#include <QShortcut>
#include <QTabWidget>

namespace {
constexpr platform::TextConstant kAcertoLote = uR"SQL(SELECT /*PRG# 3337*/ al.id_acerto_lote, al.id_acerto,
       al.id_lote_abate, l.numero_lote, l.sequencia, l.data
  FROM zorva_pec.acerto_lote al
  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al.id_lote_abate
 WHERE al.id_acerto = :id_acerto
 ORDER BY l.sequencia, l.id_lote_abate)SQL";
} // namespace

ZORVA_SQL_UNIT({"kAcertoLote", kAcertoLote});

using namespace platform::controls;

TCF_NotaEntradaAcerto::TCF_NotaEntradaAcerto(QWidget *AOwner, const QString &name) : TF_DetailGrid5(AOwner, name)
{
    setCaption(QStringLiteral("Detalhes do Acerto"));
    Q_AcertoLote = platform::db::novaConsulta(this, "Q_AcertoLote", kAcertoLote);
    DS_AcertoLote = platform::db::novaFonte(this, "DS_AcertoLote", Q_AcertoLote);
    using namespace platform::ui::layout;
    using construcao_detalhe::Busca;
    using construcao_detalhe::Nome;
    using construcao_detalhe::Rotulo;
    auto valor = [](DBEdit *&e, const char *nome) { return make(e, QString::fromLatin1(nome), fixedWidth(120)); };
    Column{margins(6, 4, 6, 4),
           Row{Rotulo("Label_Data", "Data"), make(DBText_Data, "DBText_Data", minWidth(90)),
               Rotulo("Label_Usuario", "Usuário"), make(DBText_Usuario, "DBText_Usuario", minWidth(120)), stretch()},
           grow(tabs(
               make(PageControl1, "PageControl1"),
               {{QStringLiteral("G&eral"),
                 panel(make(TabGeral, "TabGeral"),
                       Column{Cells{columnStretch(3, 1),
                                    Rotulo("Label_Ordem", "Ordem de Compra"),
                                    make(DBEdit_Ordem, "DBEdit_Ordem", fixedWidth(100)),
                                    Busca(SpeedButton27, "SpeedButton27", "Consulta Ordem de Compra"),
                                    empty(),
                                    br(),
                                    Rotulo("Label_Propriedade", "Propriedade Rural"),
                                    make(DBEdit_Propriedade, "DBEdit_Propriedade", fixedWidth(100)),
                                    Busca(SpeedButton28, "SpeedButton28", "Consulta Propriedade Rural"),
                                    Nome(DBText_Propriedade, "DBText_Propriedade", nullptr, ""),
                                    br(),
                                    Rotulo("Label_IcmsOrigem", "Despesas Acessorias - Adicional de Custo"),
                                    valor(DBEdit_IcmsOrigem, "DBEdit_IcmsOrigem"),
                                    empty(),
                                    empty(),
                                    br(),
                                    Rotulo("Label_Bruto", "Subtotal"),
                                    valor(DBEdit_Bruto, "DBEdit_Bruto"),
                                    empty(),
                                    empty(),
                                    br(),
                                    make(Label_Funrural, "Label_Funrural", text(QStringLiteral("Desconto"))),
                                    valor(DBEdit_Funrural, "DBEdit_Funrural"),
                                    empty(),
                                    empty(),
                                    br(),
                                    Rotulo("Label_Adiantamento", "Adiantamento"),
                                    valor(DBEdit_Adiantamento, "DBEdit_Adiantamento"),
                                    empty(),
                                    empty(),
                                    br(),
                                    Rotulo("Label_Liquido", "Total Líquido"),
                                    valor(DBEdit_Liquido, "DBEdit_Liquido"),
                                    empty(),
                                    empty(),
                                    br(),
                                    Rotulo("Label_NotaProdutor", "Nota Fiscal do Produtor"),
                                    span(1, 3,
                                         Row{noMargins(),
                                             grow(make(DBEdit_NotaProdutor, "DBEdit_NotaProdutor", minWidth(260))),
                                             Busca(SpeedButton29, "SpeedButton29", "Consulta Nota Fiscal do Produtor"),
                                             make(SpeedButton1, "SpeedButton1", text(QStringLiteral("Limpa")),
                                                  tooltip(QStringLiteral("Limpa as Notas Fiscais do Produtor")))}),
                                    br(),
                                    make(Label_Aliquota, "Label_Aliquota", text(QStringLiteral("Alíquota Desconto"))),
                                    valor(DBEdit_Aliquota, "DBEdit_Aliquota"),
                                    empty(),
                                    empty(),
                                    br(),
                                    make(Label_Despesa, "Label_Despesa", text(QStringLiteral("Despesa"))),
                                    valor(DBEdit_Despesa, "DBEdit_Despesa"),
                                    empty(),
                                    empty()},
                              panel(make(GroupBox_Icms, "GroupBox_Icms",
                                         title(QStringLiteral("&Demonstrativo de Crédito de ICMS - Gado"))),
                                    Row{Rotulo("Label_DataIcms", "Data"),
                                        make(DBDateEdit_DataIcms, "DBDateEdit_DataIcms", fixedWidth(115)),
                                        Rotulo("Label_EspecieIcms", "Espécie"),
                                        make(DBEdit_EspecieIcms, "DBEdit_EspecieIcms", fixedWidth(160)),
                                        Rotulo("Label_CidadeIcms", "Município"),
                                        grow(make(DBEdit_CidadeIcms, "DBEdit_CidadeIcms", minWidth(160)))}),
                              stretch()})},
                {QStringLiteral("&Lotes"),
                 panel(make(TabLotes, "TabLotes"),
                       Column{grow(make(DBGrid_Lotes, "DBGrid_Lotes", dataSource(DS_AcertoLote), readOnly())),
                              Row{make(SpeedButton31, "SpeedButton31", text(QStringLiteral("Incluir Lote"))),
                                  make(SpeedButton30, "SpeedButton30", text(QStringLiteral("Excluir Lote"))),
                                  stretch()}})}}))}
        .attachTo(ClientArea);
    DBGrid_Lotes->addColumn(QStringLiteral("ID_LOTE_ABATE"), QStringLiteral("Lote"), 80);
    DBGrid_Lotes->addColumn(QStringLiteral("NUMERO_LOTE"), QStringLiteral("Número Lote"), 100);
    DBGrid_Lotes->addColumn(QStringLiteral("SEQUENCIA"), QStringLiteral("Sequencia"), 80);
    DBGrid_Lotes->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 90);
    PopupMenu_Lotes = new PopupMenu(this, QStringLiteral("PopupMenu_Lotes"));
    // Ctrl+Shift+F12, hidden from the menu.
    VisualizadadosReais1 =
        PopupMenu_Lotes->addItem(QStringLiteral("Visualiza dados Reais"), QStringLiteral("VisualizadadosReais1"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    VisualizadadosReais1->setVisible(false);
    // The item stays out of the menu; its key works on the whole window.
    auto *atalho = new QShortcut(VisualizadadosReais1->shortcut(), this);
    atalho->setObjectName(QStringLiteral("Atalho_VisualizadadosReais1"));
    connect(atalho, &QShortcut::activated, this, [this] {
        platform::ui::guarded([this] {
            if (VisualizadadosReais1->onClick)
                VisualizadadosReais1->onClick(VisualizadadosReais1);
        });
    });
    DBGrid_Lotes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid_Lotes, &QWidget::customContextMenuRequested, PopupMenu_Lotes,
            [this](const QPoint &p) { PopupMenu_Lotes->popup(DBGrid_Lotes->viewport()->mapToGlobal(p)); });
    for (DBEdit *e : {DBEdit_IcmsOrigem, DBEdit_Bruto, DBEdit_Funrural, DBEdit_Adiantamento, DBEdit_Liquido,
                      DBEdit_Aliquota, DBEdit_Despesa})
        e->setAlignment(Qt::AlignRight);
    // The property is the invoice's: its lookup stays closed.
    SpeedButton28->setEnabled(false);
    FirstTabField = DBEdit_Ordem;
    defineTamanhoCliente(720, 470);
}

TCF_NotaEntradaAcerto::~TCF_NotaEntradaAcerto() = default;

void TCF_NotaEntradaAcerto::LigaDados(platform::db::DataSource *ds)
{
    const std::pair<QWidget *, const char *> campos[] = {{DBText_Data, "DATA"},
                                                         {DBText_Usuario, "USUARIO"},
                                                         {DBEdit_Ordem, "ID_ORDEM_COMPRA_GADO"},
                                                         {DBEdit_Propriedade, "ID_PROPRIEDADE_RURAL"},
                                                         {DBText_Propriedade, "DESCRICAO"},
                                                         {DBEdit_IcmsOrigem, "ICMS_ORIGEM"},
                                                         {DBEdit_Bruto, "VALOR_BRUTO"},
                                                         {DBEdit_Funrural, "VALOR_FUNRURAL"},
                                                         {DBEdit_Adiantamento, "VALOR_ADIANTAMENTO"},
                                                         {DBEdit_Liquido, "VALOR_LIQUIDO"},
                                                         {DBEdit_NotaProdutor, "NOTA_FISCAL_PRODUTOR"},
                                                         {DBEdit_Aliquota, "ALIQUOTA_FUNRURAL"},
                                                         {DBEdit_Despesa, "VALOR_DESPESAS"},
                                                         {DBDateEdit_DataIcms, "DATA_ICMS"},
                                                         {DBEdit_EspecieIcms, "ESPECIE_ICMS"},
                                                         {DBEdit_CidadeIcms, "CIDADE_ICMS"}};
    for (const auto &[w, campo] : campos) {
        const QString nome = QString::fromLatin1(campo);
        if (auto *e = qobject_cast<DBEdit *>(w))
            e->bind(ds, nome);
        else if (auto *t = qobject_cast<DBText *>(w))
            t->bind(ds, nome);
        else if (auto *d = qobject_cast<DBDateEdit *>(w))
            d->bind(ds, nome);
    }
}
