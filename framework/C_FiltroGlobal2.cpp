/*
 * Runs a modal dialog where criteria are typed as rows of connector, field, operator and two
 * values, then rewrites a list query's statement with those rows as its WHERE clause. The rows
 * live in Q_Criterio, and the edit controls and the grid share them through DS_Criterio. After OK,
 * Filtro cuts the old criteria and the sort off a copy of the statement, turns each row into a
 * condition whose values are bound parameters, and tries the result on QryTeste. Only then is the
 * list query itself changed and opened, and it gets its old statement and parameters back if that
 * fails. ParametersValues carries the parameter values between these steps and is empty again once
 * Filtro ends.
 */
#include "C_FiltroGlobal2.h"

#include "C_EntryGrid5.h"
#include "U_OrdenacaoTitulo.h"
#include "core/Format.h"
#include "db/SqlText.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QHash>
#include <QMouseEvent>
#include <QRegularExpression>

using namespace platform::controls;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;
namespace ui = platform::ui;

namespace {

// The operator words offered in the combo box. Filtro and the edit handlers compare these exact
// texts, so a word added here also needs a branch in Filtro; without one, a row that uses it is
// refused.
const QStringList &kOperadores()
{
    static const QStringList lista{
        QStringLiteral("CONTENDO"),    QStringLiteral("DENTRO"), QStringLiteral("DIFERENTE"),   QStringLiteral("ENTRE"),
        QStringLiteral("FINALIZADO"),  QStringLiteral("IGUAL"),  QStringLiteral("INICIADO"),    QStringLiteral("MAIOR"),
        QStringLiteral("MAIOR IGUAL"), QStringLiteral("MENOR"),  QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")};
    return lista;
}

// The comparison words and their operators.
const QHash<QString, QString> &kComparacoes()
{
    // These six words differ only in the SQL operator and take one value, so Filtro handles them
    // in a single branch. The other words need their own shape of value.
    static const QHash<QString, QString> lista{
        {QStringLiteral("IGUAL"), QStringLiteral("=")}, {QStringLiteral("DIFERENTE"), QStringLiteral("<>")},
        {QStringLiteral("MAIOR"), QStringLiteral(">")}, {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">=")},
        {QStringLiteral("MENOR"), QStringLiteral("<")}, {QStringLiteral("MENOR IGUAL"), QStringLiteral("<=")}};
    return lista;
}

// Keeps the controls of a dataset quiet while a routine walks its records.
struct ControlesDesligados {
    platform::db::Dataset &ds;
    explicit ControlesDesligados(platform::db::Dataset &d) : ds(d) { ds.disableControls(); }
    // Also runs when a refused row throws out of the walk. The move to the first record comes
    // before the controls are enabled again, so they come back showing the first row.
    ~ControlesDesligados()
    {
        ds.first();
        ds.enableControls();
    }
};

// A criterion that cannot become a condition: refused as a statement that does not open.
struct CriterioRecusado {};
// A value of a date field that is not a date: reported, and the filter stops.
struct DataInvalida {};

enum class Tipo { Texto, Numero, Data };

// Decides how a typed value is read and bound. Time fields count as dates here, and whatever is
// neither a date nor numeric is treated as text.
Tipo tipoDe(const Field &f)
{
    switch (f.dataType()) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return Tipo::Data;
    default: return f.isNumeric() ? Tipo::Numero : Tipo::Texto;
    }
}

// Builds the values of the criteria as parameters named apart from those of the list query.
class Valores {
public:
    // `ocupados` holds the parameter names still used in the statement, so that a new value cannot
    // take over one of them.
    explicit Valores(const QStringList &ocupados) : m_ocupados(ocupados) {}

    struct Valor {
        QString nome;
        QVariant valor;
        FieldType tipo;
    };
    // The values bound so far, in the order their names were given out. Filtro copies them to
    // ParametersValues after the walk.
    QList<Valor> lista;

    // One value read as the field's type; returns the text that stands for it in the statement.
    QString valor(const QString &texto, Tipo tipo)
    {
        switch (tipo) {
        case Tipo::Texto: return u':' + parametro(texto, FieldType::String);
        case Tipo::Numero: {
            double d = 0;
            // Text that does not read as a number refuses the whole filter, not just its row.
            if (!platform::textToFloat(texto, d))
                throw CriterioRecusado{};
            return u':' + parametro(d, FieldType::Float);
        }
        case Tipo::Data: {
            QDateTime dt;
            if (!platform::textToDateTime(texto, dt))
                throw DataInvalida{};
            // Only the day is bound, as text, so a typed time of day is dropped. The text has
            // slashes where the mask has hyphens; Oracle's TO_DATE accepts other punctuation in
            // those places.
            return QStringLiteral("TO_DATE(:%1, 'DD-MM-YYYY')")
                .arg(parametro(dt.date().toString(QStringLiteral("dd/MM/yyyy")), FieldType::String));
        }
        }
        throw CriterioRecusado{};
    }

    // A comma-separated list of literals (numbers, or texts in single quotes with any quote inside
    // doubled); each item is bound and read by the server as the field's type.
    QString itens(const QString &texto)
    {
        // \G ties the match to the position where the search starts. Without it, the search could
        // skip over unreadable text and pick up a number further on.
        static const QRegularExpression numero(QStringLiteral("\\G[+-]?\\d+(\\.\\d+)?"));
        QStringList marcas;
        const int n = int(texto.size());
        int i = 0;
        // Each turn reads one item and then needs either the end of the text or a comma. For
        // example, 1, 2 gives (:FILTRO_1, :FILTRO_2), while an empty text, a trailing comma or
        // 12abc is refused.
        for (;;) {
            while (i < n && texto[i].isSpace())
                ++i;
            QString item;
            if (i < n && texto[i] == u'\'') {
                ++i;
                bool fechou = false;
                while (i < n) {
                    if (texto[i] == u'\'') {
                        // Two quotes in a row stand for one quote inside the text, so 'D''AGUA' is
                        // bound as D'AGUA. This must be checked before a quote is taken as the
                        // closing one.
                        if (i + 1 < n && texto[i + 1] == u'\'') {
                            item += u'\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        fechou = true;
                        break;
                    }
                    item += texto[i++];
                }
                // The text ended before its closing quote.
                if (!fechou)
                    throw CriterioRecusado{};
            } else {
                const QRegularExpressionMatch m = numero.match(texto, i);
                if (!m.hasMatch())
                    throw CriterioRecusado{};
                item = m.captured(0);
                i = int(m.capturedEnd(0));
            }
            marcas << u':' + parametro(item, FieldType::String);
            while (i < n && texto[i].isSpace())
                ++i;
            if (i == n)
                break;
            if (texto[i] != u',')
                throw CriterioRecusado{};
            ++i;
        }
        return u'(' + marcas.join(QStringLiteral(", ")) + u')';
    }

private:
    // Stores a value under the next free name and returns that name without the colon. The counter
    // only goes up, so names do not repeat within one object. If FILTRO_1 is already taken, the
    // first value becomes FILTRO_2.
    QString parametro(const QVariant &v, FieldType tipo)
    {
        QString nome;
        do
            nome = QStringLiteral("FILTRO_%1").arg(++m_ultimo);
        while (m_ocupados.contains(nome, Qt::CaseInsensitive));
        lista << Valor{nome, v, tipo};
        return nome;
    }
    QStringList m_ocupados;
    int m_ultimo = 0;
};

// Hands the mouse presses of a control to a handler.
class CliqueControle : public QObject {
public:
    // The watched control becomes the parent, so this object is deleted together with it and needs
    // no other owner.
    CliqueControle(QWidget *controle, std::function<void()> tratador, bool duploClique)
        : QObject(controle), m_tratador(std::move(tratador)), m_duplo(duploClique)
    {
        controle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress || (m_duplo && e->type() == QEvent::MouseButtonDblClick))
            ui::guarded(m_tratador);
        // The event goes on to the control, which therefore handles the press with the read-only
        // state the handler has just set.
        return false;
    }

private:
    std::function<void()> m_tratador;
    bool m_duplo;
};

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *AOwner) : TF_FormBase(AOwner, QStringLiteral("F_FiltroGlobal2"))
{
    setCaption(QStringLiteral("Filtro"));
    criaBarraFerramentas();
    defineBorda(Borda::Fixa, false, false);
    defineTamanhoCliente(602, 309);

    // The criteria: an empty table of five text columns that lives in the cache only.
    Q_Criterio = new Query(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->setSql(SqlTabelaCriterios());
    Q_Criterio->setCachedUpdates(true);
    DS_Criterio = new platform::db::DataSource(this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    DS_Criterio->setDataSet(Q_Criterio);
    QryTeste = new Query(this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));

    B_OK = ToolBar1->addButton(QStringLiteral("&OK"), QStringLiteral("B_OK"));
    B_OK->setGlyph(QStyle::SP_DialogOkButton);
    B_Cancela = ToolBar1->addButton(QStringLiteral("&Cancela"), QStringLiteral("B_Cancela"));
    B_Cancela->setGlyph(QStyle::SP_DialogCancelButton);

    using namespace platform::ui::layout;
    auto rotulo = [](const QString &nome, const QString &texto) { return make<QLabel>(nome, text(texto), bold()); };
    auto soTexto = [](SpeedButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextOnly); };
    Column{
        margins(6, 4, 6, 6),
        panel(make(Panel2, "Panel2"),
              Cells{noMargins(), columnStretch(1, 3), columnStretch(2, 2), columnStretch(3, 3), columnStretch(4, 3),
                    span(1, 4, rotulo("Label1", "Critério de Seleção")),
                    align(Qt::AlignRight,
                          panel(make(DBNavigator1, "DBNavigator1"),
                                Row{noMargins(), make(nbInsert, "nbInsert", text("+"), tooltip("Inserir"), soTexto),
                                    make(nbDelete, "nbDelete", text("−"), tooltip("Excluir"), soTexto)})),
                    br(), empty(), rotulo("Label2", "Campo"), rotulo("Label3", "Operador"),
                    span(1, 2, rotulo("Label4", "Valor")), br(),
                    make(
                        DBComboBox3, "DBComboBox3",
                        [](DBComboBox *c) {
                            c->setItems({QStringLiteral("E"), QStringLiteral("OU")});
                        },
                        bind(DS_Criterio, "CONECTOR")),
                    make(DBComboBox1, "DBComboBox1", bind(DS_Criterio, "CAMPO")),
                    make(
                        DBComboBox2, "DBComboBox2", [](DBComboBox *c) { c->setItems(kOperadores()); },
                        bind(DS_Criterio, "OPERADOR")),
                    make(DBEdit1, "DBEdit1", bind(DS_Criterio, "VALOR1")),
                    make(DBEdit2, "DBEdit2", bind(DS_Criterio, "VALOR2"))}),
        grow(make(DBCtrlGrid1, "DBCtrlGrid1", dataSource(DS_Criterio), readOnly())),
    }
        .attachTo(ClientArea);
    DBCtrlGrid1->addColumn(QStringLiteral("CONECTOR"), QString(), 40);
    DBCtrlGrid1->addColumn(QStringLiteral("CAMPO"), QString(), 150);
    DBCtrlGrid1->addColumn(QStringLiteral("OPERADOR"), QString(), 110);
    DBCtrlGrid1->addColumn(QStringLiteral("VALOR1"), QString(), 130);
    DBCtrlGrid1->addColumn(QStringLiteral("VALOR2"), QString(), 130);

    B_OK->onClick = [this](QObject *s) { B_OK1Click(s); };
    B_Cancela->onClick = [this](QObject *s) { B_Cancela1Click(s); };
    // Relies on Q_Criterio being open, which Filtro sees to before it shows the dialog.
    nbInsert->onClick = [this](QObject *) { Q_Criterio->insert(); };
    nbDelete->onClick = [this](QObject *) {
        if (Q_Criterio->active() && !Q_Criterio->isEmpty())
            Q_Criterio->deleteRecord();
    };
    Q_Criterio->afterInsert = [this](platform::db::Dataset &ds) { Q_CriterioAfterInsert(ds); };
    DBComboBox2->onChange = [this](QObject *s) { DBComboBox2Change(s); };
    new CliqueControle(
        DBEdit1, [this] { DBEdit1Click(DBEdit1); }, false);
    new CliqueControle(
        DBEdit2, [this] { DBEdit2Click(DBEdit2); }, true);
    // Reaching the second value without the mouse must set its read-only state too.
    DBEdit2->onEnter = [this](QObject *s) { DBEdit2Click(s); };
}

TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    // Q_Criterio is a child of the form and is destroyed only after this destructor has run. The
    // hook captures the form, so it is removed while the form is still whole.
    Q_Criterio->afterInsert = nullptr;
}

void TF_FiltroGlobal2::B_OK1Click(QObject *)
{
    setModalResult(ui::mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(QObject *)
{
    setModalResult(ui::mrCancel);
}

// Gives a new row a connector, an operator and a field to start from. CampoDefault comes from
// Filtro and is the first field of the list that is not calculated; a field already filled in is
// kept.
void TF_FiltroGlobal2::Q_CriterioAfterInsert(platform::db::Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("E"));
    DataSet.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
    Field &campo = DataSet.fieldByName(QStringLiteral("CAMPO"));
    if (campo.asString().isEmpty())
        campo.setAsString(CampoDefault);
}

// The first value is locked while the operator is NULO, which takes no value. The state is worked
// out again at each press because the operator may have changed since.
void TF_FiltroGlobal2::DBEdit1Click(QObject *)
{
    const bool nulo = DBComboBox2->currentText() == QLatin1String("NULO");
    DBEdit1->setReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// The second value can be typed only for ENTRE, the one operator that uses it.
void TF_FiltroGlobal2::DBEdit2Click(QObject *)
{
    const bool entre = DBComboBox2->currentText() == QLatin1String("ENTRE");
    DBEdit2->setReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// Clears the values that the newly chosen operator does not use, so that no leftover stays in a
// locked edit.
void TF_FiltroGlobal2::DBComboBox2Change(QObject *)
{
    const QString operador = DBComboBox2->currentText();
    if (!Q_Criterio->active() || Q_Criterio->isEmpty())
        return;
    // A record being browsed must be put into edit before its fields are written. One being
    // inserted or edited already accepts the change.
    if (Q_Criterio->state() == platform::db::DatasetState::Browse)
        Q_Criterio->edit();
    if (operador == QLatin1String("NULO"))
        Q_Criterio->fieldByName(QStringLiteral("VALOR1")).clear();
    if (operador != QLatin1String("ENTRE"))
        Q_Criterio->fieldByName(QStringLiteral("VALOR2")).clear();
}

// Sets the values in list order, so when a name occurs twice the later row wins. Names the
// statement does not contain are skipped, which lets one list serve both the test query and the
// list query. Call it after setSql, since it looks up the parameters of the current statement.
void TF_FiltroGlobal2::DaValores(Query &query) const
{
    for (const ValorParametro &v : ParametersValues)
        if (platform::db::Param *p = query.params().findParam(v.nome)) {
            p->setDataType(v.tipo);
            p->setValue(v.valor);
        }
}

// Reports whether the statement opens, with an impossible condition added. With no criteria rows
// there is no WHERE yet, so the condition has to start one. ParametersValues must already hold the
// criteria's values. An exception from the open just means false.
bool TF_FiltroGlobal2::TestaCriterio(Query &query)
{
    query.addSql(Q_Criterio->isEmpty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
    DaValores(query);
    bool abriu = false;
    try {
        query.open();
        abriu = query.active();
    } catch (const std::exception &) {
    }
    query.close();
    return abriu;
}

void TF_FiltroGlobal2::Filtro(Query &MTable)
{
    QStringList campos;
    // Calculated fields are not columns of the statement, so they cannot appear in a condition.
    // The walk below refuses them as well.
    for (Field *f : MTable.fields())
        if (!f->isCalculated())
            campos << f->fieldName();
    DBComboBox1->setItems(campos);
    // Empty when the list has no usable field.
    CampoDefault = campos.value(0);

    // Empties ParametersValues on every way out, whether cancel, refusal, exception or success.
    struct Limpa {
        QList<ValorParametro> &lista;
        ~Limpa() { lista.clear(); }
    } limpa{ParametersValues};
    ParametersValues.clear();
    for (int i = 0; i < MTable.params().count(); ++i) {
        const platform::db::Param *p = MTable.params().at(i);
        ParametersValues << ValorParametro{p->name(), p->value(), p->dataType()};
    }

    // The work is done on copies. Until the final setSql the list query keeps its statement, so
    // cancelling or a refused criterion leaves it as it was.
    QStringList trabalho = MTable.sql();
    QStringList ordem;

    // Opened only when closed, so the rows of an earlier call on the same form are offered again.
    if (!Q_Criterio->active())
        Q_Criterio->open();
    Q_Criterio->first();
    // Becomes true only at the very end, after the list has opened with the new statement.
    OK = false;
    if (showModal() != ui::mrOk)
        return;
    Q_Criterio->checkBrowseMode();

    const int w = UltimaLinhaCom(trabalho, kClausulaWhere);
    const int o = UltimaLinhaCom(trabalho, kClausulaOrderBy);
    if (o != 0) {
        ordem = trabalho.mid(o);
        trabalho = trabalho.mid(0, o);
    }
    if (w != 0 && w < trabalho.size())
        trabalho = trabalho.mid(0, w);

    // Names are collected after the cut, so those used only by the replaced criteria are free
    // again. An old FILTRO_1 may then still stand in ParametersValues, but the new one is added
    // behind it and wins in DaValores.
    Valores valores(platform::db::parameterNames((trabalho + ordem).join(u'\n')));
    bool recusado = false;
    try {
        // Declared inside the try so that the controls are working again before a handler below
        // shows its message.
        ControlesDesligados quietos(*Q_Criterio);
        bool primeiro = true;
        for (platform::db::RecordWalk w(*Q_Criterio); w.next();) {
            const QString conector = Q_Criterio->fieldByName(QStringLiteral("CONECTOR")).asString().trimmed();
            // The typed field text is only used for a lookup. The statement receives the name of
            // the field found, and a row without a match is refused.
            Field *campo = MTable.findField(Q_Criterio->fieldByName(QStringLiteral("CAMPO")).asString().trimmed());
            const QString operador = Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).asString().trimmed();
            const QString valor1 = Q_Criterio->fieldByName(QStringLiteral("VALOR1")).asString().trimmed();
            const QString valor2 = Q_Criterio->fieldByName(QStringLiteral("VALOR2")).asString().trimmed();
            if (!campo || campo->isCalculated())
                throw CriterioRecusado{};
            const Tipo tipo = tipoDe(*campo);

            QString sqlOperador, valor;
            if (kComparacoes().contains(operador)) {
                sqlOperador = kComparacoes().value(operador);
                valor = valores.valor(valor1, tipo);
            } else if (operador == QLatin1String("CONTENDO")) {
                sqlOperador = QStringLiteral("LIKE");
                // The percent signs go into the bound value, not into the statement: ANA is bound
                // as %ANA%.
                valor = valores.valor(u'%' + valor1 + u'%', tipo);
            } else if (operador == QLatin1String("INICIADO")) {
                sqlOperador = QStringLiteral("LIKE");
                valor = valores.valor(valor1 + u'%', tipo);
            } else if (operador == QLatin1String("FINALIZADO")) {
                sqlOperador = QStringLiteral("LIKE");
                valor = valores.valor(u'%' + valor1, tipo);
            } else if (operador == QLatin1String("ENTRE")) {
                sqlOperador = QStringLiteral("BETWEEN");
                // Bound in two separate statements so that the lower limit gets its name first. On
                // a numeric field, 1 and 5 give BETWEEN :FILTRO_1 AND :FILTRO_2.
                valor = valores.valor(valor1, tipo);
                valor += QStringLiteral(" AND ") + valores.valor(valor2, tipo);
            } else if (operador == QLatin1String("DENTRO")) {
                sqlOperador = QStringLiteral("IN");
                valor = valores.itens(valor1);
            } else if (operador == QLatin1String("NULO")) {
                // Binds nothing, so `valor` stays empty.
                sqlOperador = QStringLiteral("IS NULL");
            } else {
                throw CriterioRecusado{};
            }

            QString ligacao;
            // The marker line and the WHERE are written once, with the first row, whose connector
            // is ignored. The marker lets the next call find and cut these lines. With no rows
            // nothing is added, and the list opens without criteria.
            if (primeiro) {
                trabalho << kClausulaWhere << QStringLiteral("WHERE ");
                primeiro = false;
            } else {
                ligacao = conector == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
            }
            // No parentheses are added, so SQL precedence applies: rows A, OU B, E C mean A OR (B
            // AND C).
            trabalho << ligacao + QStringLiteral("  ") + CampoEntreAspas(campo->fieldName()) + u' ' + sqlOperador +
                            u' ' + valor;
        }
    } catch (const DataInvalida &) {
        ui::messageDlg(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), ui::MsgType::Error, ui::mbOK);
        return;
    } catch (const CriterioRecusado &) {
        recusado = true;
    }

    // Must come before the test, because TestaCriterio takes its values from ParametersValues.
    for (const Valores::Valor &v : std::as_const(valores.lista))
        ParametersValues << ValorParametro{v.nome, v.valor, v.tipo};
    if (!recusado) {
        // `ordem` is left out of the test, so an error in the sort shows up only when the list
        // itself is opened.
        QryTeste->setSql(trabalho);
        recusado = !TestaCriterio(*QryTeste);
    }
    if (recusado) {
        ui::messageDlg(QStringLiteral("Erro no Critério de Seleção!"), ui::MsgType::Error, ui::mbOK);
        return;
    }

    const QStringList anterior = MTable.sql();
    const bool estavaAberta = MTable.active();
    // Read again from the query because ParametersValues now holds the criteria's values too, and
    // these do not belong to the previous statement.
    QList<ValorParametro> antigos;
    for (int i = 0; i < MTable.params().count(); ++i) {
        const platform::db::Param *p = MTable.params().at(i);
        antigos << ValorParametro{p->name(), p->value(), p->dataType()};
    }
    MTable.setSql(trabalho + ordem);
    DaValores(MTable);
    try {
        MTable.open();
    } catch (...) {
        // The list stays as it was.
        MTable.setSql(anterior);
        // DaValores reads ParametersValues, so the old values must be put there before it can
        // restore them.
        ParametersValues = antigos;
        DaValores(MTable);
        // A list that was closed before the call stays closed. The original exception then goes on
        // to the caller.
        if (estavaAberta)
            ui::guarded([&] { MTable.open(); });
        throw;
    }
    OK = true;
}
