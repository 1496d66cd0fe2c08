/*
 * Shows a company's daily purchase cash in a read-only grid, summed per day by one SQL statement.
 * MostraDisponibilidadeCaixa creates the form, passes company and base date, searches and then
 * shows it modally. B_LocalizaClick feeds vCodigoEmpresa and the date field into the query;
 * opening it triggers the after-open handler, which formats the amounts, and the data source
 * carries the rows to the grid. Changing the date does not search by itself.
 */
#include "U_DisponibilidadeCaixaDetalhe.h"

#include "Compra.h"
#include "U_ZORVA.h"
#include "controls/DBDateEdit.h"
#include "controls/DBGrid.h"
#include "controls/ToolBar.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QLabel>
#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_DisponibilidadeCaixaDetalhe *F_DisponibilidadeCaixaDetalhe = nullptr;

namespace {

// Amount columns shared by the grid's footer sums and the after-open formatting. Each name must
// match a column alias of SqlAlcadaCompraDiaria.
const char *const kValores[] = {"CAIXA_PREVISTO", "VALOR_COMPRADO", "VALOR_FATURADO", "VALOR_TOTAL",
                                "CAIXA_DISPONIVEL"};

} // namespace

TF_DisponibilidadeCaixaDetalhe::TF_DisponibilidadeCaixaDetalhe(QWidget *AOwner)
    : TF_Consult_Form5(AOwner, QStringLiteral("F_DisponibilidadeCaixaDetalhe"))
{
    setCaption(QStringLiteral("Detalhes Disponibilidade Caixa para os próximos 7 dias úteis"));
    // A form created while another one holds the global pointer leaves that pointer alone; the
    // destructor likewise clears it only for its own instance.
    if (!F_DisponibilidadeCaixaDetalhe)
        F_DisponibilidadeCaixaDetalhe = this;
    // Only the search and the close button.
    for (QWidget *b : ToolBar1->items())
        if (b != B_Localiza && b != B_Sair)
            b->setVisible(false);

    Q_AlcadaCompraDiaria = new Query(this);
    Q_AlcadaCompraDiaria->setObjectName(QStringLiteral("Q_AlcadaCompraDiaria"));
    Q_AlcadaCompraDiaria->setSql(SqlAlcadaCompraDiaria());
    DS_AlcadaCompraDiaria = new platform::db::DataSource(this);
    DS_AlcadaCompraDiaria->setObjectName(QStringLiteral("DS_AlcadaCompraDiaria"));
    DS_AlcadaCompraDiaria->setDataSet(Q_AlcadaCompraDiaria);
    Q_AlcadaCompraDiaria->afterOpen = [this](platform::db::Dataset &ds) { Q_AlcadaCompraDiariaAfterOpen(ds); };

    using namespace platform::ui::layout;
    Column{margins(6, 6, 6, 6), spacing(4),
           Row{noMargins(), make<QLabel>("Label_DataBase", text("Data Base")),
               make(cxDatalInicioVigencia, "cxDatalInicioVigencia", fixedWidth(110)), stretch()},
           grow(make(cxGrid1, "cxGrid1"))}
        .attachTo(ClientArea);

    cxGrid1->setDataSource(DS_AlcadaCompraDiaria);
    cxGrid1->setReadOnly(true);
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"DATA", "Data", 90},
                   {"CAIXA_PREVISTO", "Caixa Previsto", 120},
                   {"VALOR_COMPRADO", "Valor Comprado", 120},
                   {"VALOR_FATURADO", "Valor Faturado", 120},
                   {"VALOR_TOTAL", "Total a Pagar", 120},
                   {"CAIXA_DISPONIVEL", "Caixa Disponível", 120}};
    for (const auto &c : colunas)
        cxGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    // Has no field behind it and stays hidden. As the seventh column (index 6) it lies outside the
    // bands below, which cover indexes 0 to 5.
    cxGrid1->addColumn(QString(), QStringLiteral("Alçada Compra"))->visible = false;
    cxGrid1->columnsChanged();
    // Bands take a first column index and a count: 0 and 1 are date and forecast, 2 to 4 the
    // amounts to pay, 5 the available cash. Adding or moving a column in the table above means
    // renumbering them.
    cxGrid1->addBand(QString(), 0, 2);
    cxGrid1->addBand(QStringLiteral("Valor a Pagar"), 2, 3);
    cxGrid1->addBand(QString(), 5, 1);
    for (const char *c : kValores)
        cxGrid1->addSummary(QString::fromLatin1(c), SummaryKind::Sum, QStringLiteral("##,###,##0.00"));

    // The date is checked when the user leaves the field, not while a date is still half typed.
    cxDatalInicioVigencia->onExit = [this](QObject *s) { cxDatalInicioVigenciaPropertiesEditValueChanged(s); };
    defineTamanhoCliente(760, 300);
}

TF_DisponibilidadeCaixaDetalhe::~TF_DisponibilidadeCaixaDetalhe()
{
    // The handler captures this, and the query, a child object, is destroyed only after this
    // destructor's body has run. Detaching it first keeps the query from calling into a form that
    // is partly gone.
    Q_AlcadaCompraDiaria->afterOpen = nullptr;
    if (F_DisponibilidadeCaixaDetalhe == this)
        F_DisponibilidadeCaixaDetalhe = nullptr;
}

// The zero rows make working days without a stored row appear, and add nothing to days that have
// one. A day with 100.00 bought and a null billed amount totals 100.00 through coalesce, and still
// 100.00 after its zero row is summed in; a working day with no stored row comes out as zeros. The
// aliases are the field names used by the grid and kValores.
QString TF_DisponibilidadeCaixaDetalhe::SqlAlcadaCompraDiaria()
{
    // The company's days up to the working day 30 days ahead, and a zero row for every working
    // day of that span, each set numbered by date; the first seven of each, summed per day.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3362*/ CAST(x.data AS date) AS data,
       CAST(sum(x.caixa_previsto) AS numeric(15,2)) AS caixa_previsto,
       CAST(sum(x.valor_comprado) AS numeric(15,2)) AS valor_comprado,
       CAST(sum(x.valor_faturado) AS numeric(15,2)) AS valor_faturado,
       CAST(sum(x.valor_total) AS numeric(15,2)) AS valor_total,
       CAST(sum(x.caixa_disponivel) AS numeric(15,2)) AS caixa_disponivel
  FROM (SELECT a.data, a.caixa_previsto, a.valor_comprado, a.valor_faturado,
               coalesce(a.valor_comprado, 0) + coalesce(a.valor_faturado, 0) AS valor_total,
               a.caixa_disponivel,
               row_number() OVER (ORDER BY a.data, a.id_alcada_compra_diaria) AS i
          FROM zorva_pec.alcada_compra_diaria a
         WHERE a.codigo_empresa = :CODIGO_EMPRESA
           AND a.data BETWEEN CAST(:DATA_BASE AS date)
                          AND zorva_fin.pkg_financeiro__dia_util(:CODIGO_EMPRESA, CAST(:DATA_BASE AS date) + 30)
           AND zorva.dias_uteis(:CODIGO_EMPRESA, a.data, a.data) = 1
        UNION ALL
        SELECT d.dia, 0, 0, 0, 0, 0,
               row_number() OVER (ORDER BY d.dia) AS i
          FROM generate_series(CAST(:DATA_BASE AS date),
                               zorva_fin.pkg_financeiro__dia_util(:CODIGO_EMPRESA, CAST(:DATA_BASE AS date) + 30),
                               interval '1 day') AS d(dia)
         WHERE zorva.dias_uteis(:CODIGO_EMPRESA, d.dia, d.dia) = 1) x
 WHERE x.i <= 7
 GROUP BY CAST(x.data AS date)
 ORDER BY CAST(x.data AS date))SQL");
}

void TF_DisponibilidadeCaixaDetalhe::FormCreate(QObject *Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    const QVariant empresa = EmpresaAtual();
    // A null company becomes 0, the same value the field starts with.
    vCodigoEmpresa = empresa.isNull() ? 0 : empresa.toLongLong();
    cxDatalInicioVigencia->setDate(DataHoraServidor().date());
}

void TF_DisponibilidadeCaixaDetalhe::B_LocalizaClick(QObject *Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    // Closed first so that the open below runs the statement again with the new parameters instead
    // of keeping the previous rows.
    Q_AlcadaCompraDiaria->close();
    Q_AlcadaCompraDiaria->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(vCodigoEmpresa);
    Q_AlcadaCompraDiaria->paramByName(QStringLiteral("DATA_BASE")).setValue(cxDatalInicioVigencia->date());
    Q_AlcadaCompraDiaria->open();
}

void TF_DisponibilidadeCaixaDetalhe::cxDatalInicioVigenciaPropertiesEditValueChanged(QObject *)
{
    // Today comes from the server, so a wrong workstation clock does not shift the limit. Today
    // itself is accepted, yesterday is not, and an empty or invalid date passes without a message.
    const QDate hoje = DataHoraServidor().date();
    const QDate base = cxDatalInicioVigencia->date();
    if (!base.isValid() || base >= hoje)
        return;
    ui::messageDlg(QStringLiteral("A Data Base não pode ser menor que a data de hoje!"), ui::MsgType::Warning,
                   ui::mbOK);
    cxDatalInicioVigencia->setDate(hoje);
}

void TF_DisponibilidadeCaixaDetalhe::Q_AlcadaCompraDiariaAfterOpen(platform::db::Dataset &)
{
    // Applied after each open, when the result's fields are there to be formatted.
    for (const char *c : kValores)
        Q_AlcadaCompraDiaria->fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void MostraDisponibilidadeCaixa(QWidget *dono, platform::Id codigoEmpresa, std::optional<QDate> dataBase)
{
    F_DisponibilidadeCaixaDetalhe = ui::create<TF_DisponibilidadeCaixaDetalhe>(dono);
    // Releases the form on every way out, including an exception from the search or the modal
    // loop.
    auto libera = qScopeGuard([] {
        delete F_DisponibilidadeCaixaDetalhe;
        F_DisponibilidadeCaixaDetalhe = nullptr;
    });
    // FormCreate also writes the company and the date, so the caller's values must be assigned
    // after it has run. Without a dataBase the date field is left as it is.
    F_DisponibilidadeCaixaDetalhe->vCodigoEmpresa = codigoEmpresa;
    if (dataBase)
        F_DisponibilidadeCaixaDetalhe->cxDatalInicioVigencia->setDate(*dataBase);
    // Searching before the modal loop starts means the grid is already filled when the window
    // appears.
    F_DisponibilidadeCaixaDetalhe->B_LocalizaClick(F_DisponibilidadeCaixaDetalhe->B_Localiza);
    F_DisponibilidadeCaixaDetalhe->showModal();
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlAlcadaCompraDiaria", &TF_DisponibilidadeCaixaDetalhe::SqlAlcadaCompraDiaria});
