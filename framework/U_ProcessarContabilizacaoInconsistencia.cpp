#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "U_RelatorioInconsistencias.h"
#include "U_ZORVA.h"
#include "core/Format.h"
#include "core/TextConstant.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

using namespace platform::controls;
namespace ui = platform::ui;

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {
constexpr platform::TextConstant kQ_Inconsistencia = uR"SQL(select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO i
 order by i.DATA, i.ESPECIE)SQL";
} // namespace

ZORVA_SQL_UNIT({"kQ_Inconsistencia", kQ_Inconsistencia});

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *AOwner)
    : TF_Single_Form5(AOwner, QStringLiteral("F_ProcessarContabilizacaoInconsistencia"))
{
    setCaption(QStringLiteral("Inconsistências Contábeis"));
    defineTamanhoCliente(885, 560);

    B_Imprime = new SpeedButton(QStringLiteral("&Imprime"), ToolBar1, QStringLiteral("B_Imprime"),
                                QStringLiteral("Imprimir o relatório"));
    B_Imprime->setGlyph(QStyle::SP_FileIcon);
    ToolBar1->insertItem(ToolBar1->indexOf(B_Sair), B_Imprime);

    Q_Inconsistencia = new platform::db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setSql(kQ_Inconsistencia);
    DS_Inconsistencia = new platform::db::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    cxGrid1 = new DBGrid(ClientArea, QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    const struct {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {{"CODIGO_EMPRESA", "Empresa", 70},
                   {"DATA", "Data", 80},
                   {"CHAVE", "Chave", 90},
                   {"ESPECIE", "Espécie", 90},
                   {"DOCUMENTO", "Documento", 100},
                   {"DESCRICAO", "Descrição", 420}};
    for (const auto &c : colunas) {
        DBGridColumn *col = cxGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        col->titleAlignment = Qt::AlignCenter;
    }
    cxGrid1->addSummary(QStringLiteral("CODIGO_EMPRESA"), SummaryKind::Count, QStringLiteral("Total:,0"));
    cxGrid1->setDataSource(DS_Inconsistencia);
    platform::ui::layout::Column{platform::ui::layout::noMargins(), cxGrid1}.attachTo(ClientArea);

    Relatorio = CriaRelatorioInconsistencias(this, Q_Inconsistencia);
    Relatorio->beforePrint = [this](platform::report::Report &r) { RelatorioBeforePrint(&r); };

    B_Imprime->onClick = [this](QObject *s) { B_ImprimeClick(s); };
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *)
{
    Q_Inconsistencia->open();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toLongLong());
    const QString inicio = platform::formatDateTime(platform::shortDateFormat(), DataHoraServidor());
    const QString fim = platform::formatDateTime(platform::shortDateFormat(), DataHoraServidor());
    sPeriodoContabil = inicio + QStringLiteral(" a ") + fim;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    Relatorio->device = platform::report::DeviceType::Printer;
    Relatorio->print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject *)
{
    static_cast<platform::report::Label *>(Relatorio->item(QStringLiteral("L_Empresa")))->text = sEmpresaContabil;
    static_cast<platform::report::Label *>(Relatorio->item(QStringLiteral("L_Periodo")))->text = sPeriodoContabil;
}
