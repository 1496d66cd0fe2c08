/*
 * Lets the user choose the issuer of the promissory notes and sends the notes to the screen or the
 * printer. Showing the form loads the id of the issuer type, and the check made on leaving the
 * code box depends on that id. The check leaves its result in m_emitenteValido and the open
 * Q_Entidade, from which the issuer printed on the notes is read. The default issuer and the
 * lookup both pass through this same check, so a code gets no other way in.
 */
#include "C_RFaturamentoEntrada.h"

#include "C_PesquisaGlobal5.h"
#include "U_PesquisaBase.h"
#include "U_Preview.h"
#include "U_ZORVA.h"
#include "controls/DBNumericEdit.h"
#include "controls/ToolBar.h"
#include "db/Componentes.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlRegistry.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>

using platform::db::Query;
namespace ui = platform::ui;

namespace {
// The code of the issuers' entity type.
constexpr int kTipoEmitente = 7;
} // namespace

// Turns the fixed type code into the internal id that the other two statements filter by.
QString TCF_RFaturamentoEntrada::SqlTipoEntidade()
{
    return QStringLiteral("SELECT /*PRG# 3314*/ id_tipo_entidade, codigo_tipo_entidade, descricao\n"
                          "  FROM zorva_ven.tipo_entidade\n"
                          " WHERE codigo_tipo_entidade = :CODIGO_TIPO_ENTIDADE");
}

// EXISTS keeps the result at one row per entity even if it has several relationship rows of the
// type. A null type id matches nothing. concat_ws skips nulls, so an address without a number
// comes out with no trailing comma.
QString TCF_RFaturamentoEntrada::SqlEntidade()
{
    // An issuer: an entity with a relationship row of the issuer type.
    return QStringLiteral(R"SQL(SELECT /*PRG# 3314*/ e.id_entidade, e.nome, e.cpf_cnpj,
       concat_ws(', ', e.endereco, e.numero) AS endereco
  FROM zorva_ven.entidade e
 WHERE e.codigo_entidade = :CODIGO_ENTIDADE
   AND EXISTS (SELECT 1
                 FROM zorva_ven.relacionamento_entidade r
                WHERE r.id_entidade = e.id_entidade
                  AND r.id_tipo_entidade = :ID_TIPO_ENTIDADE))SQL");
}

// The join can repeat an entity, hence DISTINCT. The type condition is the one SqlEntidade uses,
// so an entity picked here also passes the check on the code box.
QString TCF_RFaturamentoEntrada::SqlPesquisaEmitente()
{
    return QStringLiteral(
        R"SQL(SELECT DISTINCT /*PRG# 3314*/ e.codigo_entidade AS "Entidade", e.nome AS "Nome", e.cpf_cnpj
  FROM zorva_ven.entidade e
  JOIN zorva_ven.relacionamento_entidade r ON r.id_entidade = e.id_entidade
 WHERE r.id_tipo_entidade = :ID_TIPO_ENTIDADE)SQL");
}

TCF_RFaturamentoEntrada::TCF_RFaturamentoEntrada(QWidget *AOwner, const QString &name) : TF_Print_Form5(AOwner, name)
{
    Q_Tipo_Entidade = platform::db::novaConsulta(this, QStringLiteral("Q_Tipo_Entidade"), SqlTipoEntidade());
    Q_Entidade = platform::db::novaConsulta(this, QStringLiteral("Q_Entidade"), SqlEntidade());

    using namespace platform::ui::layout;
    Column{margins(10, 10, 10, 10), spacing(8),
           panel(make(GroupBox1, "GroupBox1", title(QStringLiteral("Emitente"))),
                 Row{margins(8, 6, 8, 6), spacing(6),
                     make(NumEdit1, "NumEdit1", fixedWidth(90),
                          [](platform::controls::DBNumericEdit *e) {
                              e->setDecimals(0);
                              e->setDisplayFormat(QStringLiteral("0"));
                          }),
                     make(SpeedButton2, "SpeedButton2", text(QStringLiteral("...")),
                          tooltip(QStringLiteral("Pesquisa Emitente"))),
                     make(Label_Emitente, "Label_Emitente", bold(), textColor(QColor(0, 0, 128)), minWidth(300)),
                     stretch()}),
           panel(make(GroupBox2, "GroupBox2", title(QStringLiteral("Documento"))),
                 Column{margins(8, 6, 8, 6), spacing(4),
                        make(RadioButton1, "RadioButton1", text(QStringLiteral("Nota Promissória"))),
                        make(RadioButton2, "RadioButton2", text(QStringLiteral("Nota Promissória Rural"))),
                        make(RadioButton3, "RadioButton3", text(QStringLiteral("Recibo")))}),
           stretch()}
        .attachTo(ClientArea);
    // A click on the lookup must not take the focus from the code box, or the box's exit check
    // would run, perhaps with its message, before the lookup opens.
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    defineTamanhoCliente(460, 220);

    // The lambdas call virtual methods, so an override in a derived window is the one that runs.
    SpeedButton2->onClick = [this](QObject *s) { SpeedButton2Click(s); };
    NumEdit1->onExit = [this](QObject *s) { NumEdit1Exit(s); };
    AoPressionarTecla(NumEdit1, [this](int &key) { NumEdit1KeyDown(NumEdit1, key); });
}

TCF_RFaturamentoEntrada::~TCF_RFaturamentoEntrada()
{
    // The child controls outlive this destructor's body. Without this, a focus loss while they are
    // torn down could call NumEdit1Exit on a partly destroyed form.
    NumEdit1->onExit = nullptr;
}

void TCF_RFaturamentoEntrada::FormShow(QObject *Sender)
{
    TF_Print_Form5::FormShow(Sender);
    // Closed and opened again each time the form is shown, and before the default issuer is
    // checked, because that check reads the type id.
    Q_Tipo_Entidade->close();
    Q_Tipo_Entidade->paramByName(QStringLiteral("CODIGO_TIPO_ENTIDADE")).setAsInteger(kTipoEmitente);
    Q_Tipo_Entidade->open();
    const QVariant padrao = LeConfiguracao(QStringLiteral("emitente_default"));
    // A null, blank or "0" setting means no default, and the code box is left as it is.
    if (!padrao.isNull() && !padrao.toString().trimmed().isEmpty() &&
        padrao.toString().trimmed() != QLatin1String("0")) {
        NumEdit1->setValue(padrao);
        // Setting the value moves no focus, so the exit check is called by hand.
        NumEdit1Exit(NumEdit1);
    }
}

void TCF_RFaturamentoEntrada::SpeedButton2Click(QObject *)
{
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // Without a type row the id stays null, and the lookup then lists nobody.
    const QVariant tipo = Q_Tipo_Entidade->active() && !Q_Tipo_Entidade->isEmpty()
                              ? Q_Tipo_Entidade->fieldByName(QStringLiteral("ID_TIPO_ENTIDADE")).value()
                              : QVariant();
    const QVariant v = F_PesquisaGlobal5->Open(SqlPesquisaEmitente(), 1, 2, 1, pgSingle, {}, [&](Query &q) {
        q.paramByName(QStringLiteral("ID_TIPO_ENTIDADE")).setValue(tipo);
    });
    // Nothing was chosen: the code in the box and the issuer already checked both stay.
    if (v.isNull() || v.toString().isEmpty())
        return;
    NumEdit1->setValue(v);
    NumEdit1Exit(NumEdit1);
}

// Checks the code in the box and loads its issuer. The flag is dropped and the query closed first,
// so each early return leaves the form with no issuer.
void TCF_RFaturamentoEntrada::NumEdit1Exit(QObject *)
{
    const platform::Id codigo = NumEdit1->idValue();
    m_emitenteValido = false;
    Q_Entidade->close();
    // An empty box or 0 is accepted silently: the name is cleared and no message appears.
    if (codigo == 0) {
        Label_Emitente->clear();
        return;
    }
    Q_Entidade->paramByName(QStringLiteral("CODIGO_ENTIDADE")).setAsInteger(codigo);
    Q_Entidade->paramByName(QStringLiteral("ID_TIPO_ENTIDADE"))
        .setValue(Q_Tipo_Entidade->active() && !Q_Tipo_Entidade->isEmpty()
                      ? Q_Tipo_Entidade->fieldByName(QStringLiteral("ID_TIPO_ENTIDADE")).value()
                      : QVariant());
    Q_Entidade->open();
    if (Q_Entidade->isEmpty()) {
        Label_Emitente->clear();
        ui::messageDlg(QString(kEmitenteInvalido), ui::MsgType::Information, ui::mbOK);
        // Brings the user back to the box to correct the code; the flag is still false, so the
        // notes would get no issuer.
        NumEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_emitenteValido = true;
    Label_Emitente->setText(Q_Entidade->fieldByName(QStringLiteral("NOME")).asString());
}

void TCF_RFaturamentoEntrada::NumEdit1KeyDown(QObject *, int &Key)
{
    if (Key == Qt::Key_F3) {
        // Key is passed by reference and goes back as 0, so F3 counts as handled; it is cleared
        // before the click because the lookup opens inside it.
        Key = 0;
        SpeedButton2->performClick();
    }
}

// Asks for the query's state besides the flag, since the issuer's fields are read straight from
// the open row.
bool TCF_RFaturamentoEntrada::TemEmitente() const
{
    return m_emitenteValido && Q_Entidade->active() && !Q_Entidade->isEmpty();
}

TNotaPromissoria::Emitente TCF_RFaturamentoEntrada::Emitente() const
{
    if (!TemEmitente())
        return {};
    // The order follows the members of the struct: name, CPF or CNPJ, address.
    return {Q_Entidade->fieldByName(QStringLiteral("NOME")).asString(),
            Q_Entidade->fieldByName(QStringLiteral("CPF_CNPJ")).asString(),
            Q_Entidade->fieldByName(QStringLiteral("ENDERECO")).asString()};
}

void TCF_RFaturamentoEntrada::ImprimeNotas(TNotaPromissoria &nota, bool impressora, const std::function<void()> &abre)
{
    // The printer dialog comes first, so cancelling it stops before any dataset is opened. A
    // preview skips the dialog.
    if (impressora && !B_ConfiguraClick(B_Imprime))
        return;
    abre();
    nota.emitente = Emitente();
    Executa(nota, impressora);
}

void TCF_RFaturamentoEntrada::Executa(platform::report::Report &relatorio, bool impressora)
{
    relatorio.allowPrintToFile = true;
    if (impressora) {
        // The device is set before the report is generated, in step with where it will go.
        relatorio.device = platform::report::DeviceType::Printer;
        relatorio.generate();
        relatorio.printToPrinter(false, this);
        return;
    }
    relatorio.device = platform::report::DeviceType::Screen;
    auto viewer = platform::ui::make<TF_Preview>(this);
    F_Preview = viewer.get();
    // F_Preview points at the viewer just while it runs. The guard is declared after the viewer,
    // so it is destroyed first and clears the pointer before the viewer goes, also when an
    // exception leaves the function.
    auto solta = qScopeGuard([] { F_Preview = nullptr; });
    viewer->Execute(relatorio);
}

// The unit's statements, which the statement check prepares.
ZORVA_SQL_UNIT({"SqlTipoEntidade", &TCF_RFaturamentoEntrada::SqlTipoEntidade},
               {"SqlEntidade", &TCF_RFaturamentoEntrada::SqlEntidade},
               {"SqlPesquisaEmitente", &TCF_RFaturamentoEntrada::SqlPesquisaEmitente});
