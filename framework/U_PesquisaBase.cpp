/*
 * Builds and runs lookup dialogs over a caller's SELECT. The statement is wrapped as a sub-select
 * followed by two marker lines, and later steps edit the text by finding those markers: a search
 * replaces the lines from the WHERE marker up to the ORDER BY marker, and a title click replaces
 * what follows the ORDER BY marker. AbreEMostra opens the query, shows the dialog and reads the
 * picked value before the query closes. The panel's choices become a condition with one bound
 * parameter, while the list of offered fields is kept in step with the field box.
 */
#include "U_PesquisaBase.h"

#include "U_OrdenacaoTitulo.h"
#include "core/Errors.h"
#include "db/SqlRegistry.h"
#include "ui/Guard.h"
#include "ui/LayoutBuilder.h"
#include "ui/UiSeam.h"

#include <QKeyEvent>

#include <QApplication>
#include <QVBoxLayout>

using namespace platform::controls;
namespace ui = platform::ui;

namespace {
// Event filter that passes key presses to a handler. It is a child of the control it watches, so
// Qt deletes it together with that control.
class FiltroTecla : public QObject {
public:
    FiltroTecla(QWidget *controle, std::function<void(int &)> tratador)
        : QObject(controle), m_tratador(std::move(tratador))
    {
        controle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        // The handler gets this copy by reference. If it sets the copy to 0, the filter returns
        // true and the control does not see the key press; other values let the event through.
        int key = static_cast<QKeyEvent *>(e)->key();
        ui::guarded([&] { m_tratador(key); });
        return key == 0;
    }

private:
    std::function<void(int &)> m_tratador;
};

const QStringList &kComparacoes()
{
    static const QStringList lista{QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                   QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    return lista;
}
} // namespace

void AoPressionarTecla(QWidget *controle, std::function<void(int &key)> tratador)
{
    new FiltroTecla(controle, std::move(tratador));
}

CursorSQL::CursorSQL()
{
    // Qt keeps override cursors on a stack, so each push needs exactly one restore. That is why
    // the class cannot be copied: a copy would restore twice for one push.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorSQL::~CursorSQL()
{
    QApplication::restoreOverrideCursor();
}

bool OperadorComparaTexto(const QString &operador)
{
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
           operador == QLatin1String("Finalizado");
}

TPredicado PredicadoPesquisa(const QString &operador, const QString &valor)
{
    // Example: "Contendo" with " abc " gives the text "LIKE :VALOR_PESQUISA " and the value
    // "%abc%"; ">=" with "10" gives ">= :VALOR_PESQUISA " and "10".
    const QString v = valor.trimmed();
    const QString parametro = u':' + kParametroPesquisa + u' ';
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + parametro, u'%' + v + u'%'};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + parametro, v + u'%'};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + parametro, u'%' + v};
    // The operator is placed in the SQL text itself, not bound, so it has to be one of the listed
    // comparisons before it is used.
    if (!kComparacoes().contains(operador))
        throw platform::Exception(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
    return {operador + u' ' + parametro, v};
}

QStringList LinhasDaPesquisa(const QString &sql, const QString &ordem)
{
    // The markers come after the caller's statement. Searches run from the end, so the same marker
    // text inside that statement is not the one found.
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") T"), kClausulaWhere, kClausulaOrderBy};
    if (!ordem.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + CampoEntreAspas(ordem.trimmed());
    return linhas;
}

ZORVA_SQL_UNIT({"LinhasDaPesquisa",
                [] { return LinhasDaPesquisa(kListaDeExemplo, QStringLiteral("razao_social")).join(u'\n'); }});

// ---- TPesquisaBase --------------------------------------------------------------------------

TPesquisaBase::TPesquisaBase(QWidget *AOwner, const QString &name, const QString &itemPesquisa)
    : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("Pesquisa "));
    setWindowIcon(QApplication::windowIcon());
    defineBorda(Borda::Redimensionavel, false, false);
    defineTamanhoCliente(620, 420);
    criaBarraFerramentas();

    Query = new platform::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new platform::db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);

    B_OK = ToolBar1->addButton(QStringLiteral("&OK"), QStringLiteral("B_OK"));
    B_OK->setGlyph(QStyle::SP_DialogOkButton);
    B_Cancela = ToolBar1->addButton(QStringLiteral("&Cancela"), QStringLiteral("B_Cancela"));
    B_Cancela->setGlyph(QStyle::SP_DialogCancelButton);

    using namespace platform::ui::layout;
    Column{margins(4, 4, 4, 4), make(Panel1, "Panel1"),
           grow(make(DBGrid1, "DBGrid1", dataSource(DataSource1), readOnly()))}
        .attachTo(ClientArea);
    // The cast is unchecked: it relies on the Column above having given ClientArea a vertical
    // layout.
    LayoutCliente = static_cast<QVBoxLayout *>(ClientArea->layout());

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(itemPesquisa, QStringLiteral("Pesquisar1"), QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK"), QStringLiteral("OK1"), shortcutKeys(QStringLiteral("Enter")));
    Cancela1 =
        PopupMenu1->addItem(QStringLiteral("Cancela"), QStringLiteral("Cancela1"), shortcutKeys(QStringLiteral("Esc")));
    PopupMenu1->attachTo(DBGrid1);

    // The lambdas call virtual methods, so a dialog that overrides a handler gets its own version
    // without wiring the button or item again.
    B_OK->onClick = [this](QObject *s) { B_OKClick(s); };
    B_Cancela->onClick = [this](QObject *s) { B_CancelaClick(s); };
    OK1->onClick = [this](QObject *s) { OK1Click(s); };
    Cancela1->onClick = [this](QObject *s) { Cancela1Click(s); };
    DBGrid1->onDblClick = [this](QObject *s) { DBGrid1DblClick(s); };
}

TPesquisaBase::~TPesquisaBase() = default;

void TPesquisaBase::ClicaPesquisa()
{
    // BotaoPesquisa starts as null and is not created by this class; a derived dialog must set it
    // before any of the search helpers run.
    BotaoPesquisa->performClick();
}

void TPesquisaBase::ClicaPesquisaEFocaLista(QWidget *lista)
{
    BotaoPesquisa->performClick();
    lista->setFocus();
}

void TPesquisaBase::EnterClicaPesquisa(int &Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Zeroed before the click, so the key is already marked as handled if the search raises.
        Key = 0;
        BotaoPesquisa->performClick();
    }
}

void TPesquisaBase::B_OKClick(QObject *)
{
    setModalResult(ui::mrOk);
}

void TPesquisaBase::B_CancelaClick(QObject *)
{
    setModalResult(ui::mrCancel);
}

void TPesquisaBase::DBGrid1DblClick(QObject *)
{
    // Goes through the OK button rather than setting the modal result, so an overridden B_OKClick
    // also applies to a double click.
    B_OK->performClick();
}

void TPesquisaBase::DBGrid3D1DblClick(QObject *)
{
    B_OK->performClick();
}

void TPesquisaBase::OK1Click(QObject *)
{
    B_OK->performClick();
}

void TPesquisaBase::Cancela1Click(QObject *)
{
    B_Cancela->performClick();
}

QVariant TPesquisaBase::ValorColuna(int coluna) const
{
    // Without rows the result is Null before the column number is looked at, so a wrong number
    // raises only when there is a row. With 3 fields, column 1 reads index 0 and column 4 raises.
    if (!Query->active() || Query->isEmpty())
        return {};
    if (coluna < 1 || coluna > Query->fieldCount())
        throw platform::Exception(QStringLiteral("A pesquisa não tem a coluna %1").arg(coluna));
    return Query->fields().at(coluna - 1)->value();
}

void TPesquisaBase::AceitaLinhaUnica()
{
    // With no rows neither branch applies, and the dialog stays open for another search.
    if (Query->recordCount() == 1)
        B_OK->performClick();
    else if (Query->recordCount() > 1)
        Query->first();
}

// ---- TPesquisaPalavra -----------------------------------------------------------------------

TPesquisaPalavra::TPesquisaPalavra(QWidget *AOwner, const QString &name, const QString &itemPesquisa,
                                   const QStringList &operadores)
    : TPesquisaBase(AOwner, name, itemPesquisa)
{
    using namespace platform::ui::layout;
    // ComboBox1 is left empty because the field names are known only once the query is open;
    // PreencheCampos fills it.
    Row{noMargins(),
        grow(make(Word_Search, "Word_Search")),
        make(ComboBox1, "ComboBox1", [](QComboBox *c) { c->setSizeAdjustPolicy(QComboBox::AdjustToContents); }),
        make(ComboBox2, "ComboBox2", [&](QComboBox *c) { c->addItems(operadores); }),
        make(RadioMaiuscula, "RadioMaiuscula", text("&Maiúsculas"), checked()),
        make(RadioMinuscula, "RadioMinuscula", text("Mi&núsculas")),
        make(RadioIdentico, "RadioIdentico", text("&Idêntico"))}
        .attachTo(Panel1);
    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
}

QVariant TPesquisaPalavra::AbreEMostra(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                       bool palavra, const QString &OrderField,
                                       const std::function<void(platform::db::Query &)> &Parametros, bool semRowid)
{
    Query->close();
    Query->setSql(LinhasDaPesquisa(SQL, OrderField));
    if (Parametros)
        Parametros(*Query);
    // Created before open(), so the query is closed even when opening fails.
    FechaConsultaAoSair fecha{*Query};
    Query->open();

    Panel1->setVisible(palavra);
    Pesquisar1->setEnabled(palavra);
    if (palavra) {
        PreencheCampos();
        // Selected before ROWID is removed, so DefaultField counts that column too. With fields
        // ROWID and NOME, DefaultField 2 selects NOME, and NOME stays selected after the removal.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (semRowid)
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                    ComboBox1->removeItem(i);
                    // The box and m_campos were filled from the same list, so one index serves
                    // both; removing from both also makes SubstituiCondicao refuse the name.
                    m_campos.removeAt(i);
                    break;
                }
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    QVariant resultado;
    // The value is taken here because the query is closed when the function returns.
    if (showModal() == ui::mrOk)
        resultado = ValorColuna(ResultField);
    return resultado;
}

void TPesquisaPalavra::PreencheCampos()
{
    m_campos.clear();
    for (platform::db::Field *f : Query->fields())
        if (!f->isCalculated())
            m_campos << f->fieldName();
    ComboBox1->clear();
    ComboBox1->addItems(m_campos);
}

void TPesquisaPalavra::SubstituiCondicao()
{
    const QString campo = ComboBox1->currentText();
    // The name goes into the SQL text as an identifier, so only names taken from the result are
    // accepted.
    if (campo.isEmpty() || !m_campos.contains(campo))
        throw platform::Exception(QStringLiteral("Escolha o campo da pesquisa."));
    const QString operador = ComboBox2->currentText();
    const QString coluna = CampoEntreAspas(campo);
    QString valor = Word_Search->text();
    QString expressao;
    // Upper and Lower compare the column's text; LIKE needs text too; the comparison operators
    // of an identical search compare the column as it is, the value read as its type.
    if (RadioMaiuscula->isChecked()) {
        // Text and column get the same case, which makes the comparison ignore case: "abc" is
        // compared as "ABC" with the uppercased column.
        valor = valor.toUpper();
        expressao = QStringLiteral("Upper(CAST(%1 AS text))").arg(coluna);
    } else if (RadioMinuscula->isChecked()) {
        valor = valor.toLower();
        expressao = QStringLiteral("Lower(CAST(%1 AS text))").arg(coluna);
    } else {
        expressao = OperadorComparaTexto(operador) ? QStringLiteral("CAST(%1 AS text)").arg(coluna) : coluna;
    }
    const TPredicado predicado = Predicado(operador, valor);

    QStringList sql = Query->sql();
    const int w = UltimaLinhaCom(sql, kClausulaWhere);
    const int o = UltimaLinhaCom(sql, kClausulaOrderBy);
    // Drops the old marker and condition, along with any line added between the markers. With a
    // one-line statement, the first search has w = 3 and o = 4 and removes one line; the next has
    // o = 5 and removes two.
    if (o > w)
        sql.erase(sql.begin() + w, sql.begin() + o);
    sql.insert(w, kClausulaWhere);
    sql.insert(w + 1, QStringLiteral("WHERE ") + expressao + u' ' + predicado.Texto);
    Query->setSql(sql);
    // Bound after setSql, because the parameter comes with the new condition.
    Query->paramByName(kParametroPesquisa).setAsString(predicado.Valor);
}

void TPesquisaPalavra::OrdenaPorTitulo(DBGridColumn *Column)
{
    if (!Column)
        return;
    platform::db::Field *f = Column->field();
    // A column without a field falls back to the name set on the column. Passing true avoids
    // adding a second WHERE marker after the condition, which a later search would find first.
    OrdenaPorCampo(*Query, f ? f->fieldName() : Column->fieldName, true);
}
