#pragma once
// What the lookup dialogs share. `TPesquisaBase`: the toolbar with OK and cancel, the query on
// the library's database with the read-only grid over it (double click picks the row), the
// grid's popup menu (search item, OK on Enter, cancel on Esc) and the empty search panel that
// each dialog fills. `TPesquisaPalavra` adds the word search of the newer dialogs: a field of
// the result, an operator, a text and its case handling, turned into one condition at the
// "/* Clausula WHERE */" marker of the query. The typed text is always a bound value; the field
// can only be one of the result's own columns and the operator one of the listed ones.
#include "U_FormBase.h"
#include "controls/DBGrid.h"
#include "db/Query.h"

#include "core/TextConstant.h"
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

// Lookup style: the list alone, or the list with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// A condition of the word search: the text that follows the column (operator and parameter)
// and the value bound to the parameter.
struct TPredicado {
    QString Texto;
    QString Valor;
};

// The parameter that carries the typed text of a word search.
inline constexpr platform::TextConstant kParametroPesquisa = u"VALOR_PESQUISA";

// The condition for an operator and a typed value (trimmed): "Contendo", "Iniciado" and
// "Finalizado" give LIKE with "%" around, before or after the text; the comparison operators
// "=", "<", "<=", ">", ">=", "<>" give themselves. Any other operator raises.
TPredicado PredicadoPesquisa(const QString &operador, const QString &valor);
bool OperadorComparaTexto(const QString &operador);

// The lines of a lookup's statement: the caller's statement as a sub-select, the WHERE and ORDER
// BY markers, and the ORDER BY of `ordem` (a field of the result) when it is given.
QStringList LinhasDaPesquisa(const QString &sql, const QString &ordem = {});

// Hands every key pressed in a control to a handler (run guarded); setting the key to 0 swallows it.
void AoPressionarTecla(QWidget *controle, std::function<void(int &key)> tratador);

// Closes a query when the call ends, whichever way it ends.
struct FechaConsultaAoSair {
    platform::db::Query &query;
    ~FechaConsultaAoSair() { query.close(); }
};

// Keeps the SQL-wait cursor while a statement runs; the default cursor comes back also on error.
class CursorSQL {
public:
    CursorSQL();
    ~CursorSQL();
    CursorSQL(const CursorSQL &) = delete;
    CursorSQL &operator=(const CursorSQL &) = delete;
};

class TPesquisaBase : public TF_FormBase {
    Q_OBJECT
public:
    ~TPesquisaBase() override;

    // Used by the oldest dialog; the newer ones declare them and take their own arguments.
    int ResultField = 1;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;
    // 1 while the dialog runs with its search panel.
    int Tag = 0;

    platform::db::Query *Query;
    platform::db::DataSource *DataSource1;
    platform::controls::DBGrid *DBGrid1;
    platform::controls::SpeedButton *B_OK;
    platform::controls::SpeedButton *B_Cancela;
    QWidget *Panel1; // the search panel
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Pesquisar1;
    platform::controls::MenuItem *OK1;
    platform::controls::MenuItem *Cancela1;

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid3D1DblClick(QObject *Sender);
    virtual void OK1Click(QObject *Sender);
    virtual void Cancela1Click(QObject *Sender);

protected:
    TPesquisaBase(QWidget *AOwner, const QString &name, const QString &itemPesquisa);
    // The dialog's search button, which the search item, Enter in the search box and the search
    // panel's item click.
    platform::controls::SpeedButton *BotaoPesquisa = nullptr;
    void ClicaPesquisa();
    // Clicks the search button, then gives the focus to the list.
    void ClicaPesquisaEFocaLista(QWidget *lista);
    // Enter in the search box clicks the search button (the key is swallowed).
    void EnterClicaPesquisa(int &Key);
    // The value of a column (from 1) of the current row; Null without rows.
    QVariant ValorColuna(int coluna) const;
    // After a search: a single row is picked at once (OK); with several the first is current.
    void AceitaLinhaUnica();
    // The column of the client area: search panel, then grid; dialogs may add below.
    class QVBoxLayout *LayoutCliente;
};

class TPesquisaPalavra : public TPesquisaBase {
    Q_OBJECT
public:
    QLineEdit *Word_Search;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    platform::controls::PopupMenu *PopupMenu2;

    // The condition text for an operator and a value.
    TPredicado Predicado(const QString &operador, const QString &valor) const
    {
        return PredicadoPesquisa(operador, valor);
    }

protected:
    TPesquisaPalavra(QWidget *AOwner, const QString &name, const QString &itemPesquisa, const QStringList &operadores);
    // Opens the caller's statement wrapped as a sub-select at the markers (ordered by
    // `OrderField` when given; `Parametros` binds the statement's own values), shows the search
    // panel in the word-search style with the field and operator preselected (both from 1; a
    // result column named ROWID in any case is not offered when `semRowid`), shows the dialog and
    // returns column `ResultField` (from 1) of the picked row, or Null. The query is closed
    // afterwards, whichever way the showing ends.
    QVariant AbreEMostra(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, bool palavra,
                         const QString &OrderField, const std::function<void(platform::db::Query &)> &Parametros,
                         bool semRowid);
    // Fills the field box with the field names of the open query.
    void PreencheCampos();
    // Replaces the condition at the WHERE marker by the one the panel describes (the query is
    // left closed; a later line may still be appended before it opens).
    void SubstituiCondicao();
    // Sorts the list by a clicked column: the ORDER BY part is replaced, the condition stays.
    void OrdenaPorTitulo(platform::controls::DBGridColumn *Column);

    QStringList m_campos; // the result's own field names
};
