#pragma once
// TF_EntryGrid2: the browse base of the older windows (TF_ListaRegistros with this generation's
// policies). It lists a main query (assigned by the descendant) and filters it through the older
// filter dialog TF_FiltroGlobal: every filter starts from the statement the list had when the
// window was shown, so criteria never pile up. The window remembers the last criterion, sort
// and extra condition for its lifetime. The rights enable the commands once, when shown
// (without the update right the edit button reads "&Visualiza"); Enter always moves to the next
// control; a record grid prints in the older listing; a title click sorts ascending and
// descending in turn.
#include "C_FiltroGlobal.h"
#include "U_ListaRegistros.h"

namespace platform::controls {
class DBGridColumn;
} // namespace platform::controls

class TF_EntryGrid2 : public TF_ListaRegistros {
    Q_OBJECT
public:
    ~TF_EntryGrid2() override;

    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    // The query that filters apply to; MainTable unless the descendant sets another.
    QPointer<platform::db::Query> MainTableFiltro;
    // The list query; assigned by the descendant.
    QPointer<platform::db::Query> MainTable;

    platform::controls::MenuItem *Permisses1;

    void SetMaintableFiltro(platform::db::Query *Query);
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // Filters the list by a condition of the program, without showing the dialog.
    void AplicaFiltro(const QString &Condicao);
    // Reads the current row of MainTable again from the database (by its unique key column)
    // without reloading the list.
    void AtualizaValueFields(const QString &pChaveUnica);

    // Handlers.
    void FormShow(QObject *Sender) override;
    void B_FiltroClick(QObject *Sender) override;
    // Title click: sorts by the column, ascending and descending in turn.
    virtual void OnCliqueTitulo(platform::controls::DBGridColumn *Column);

protected:
    explicit TF_EntryGrid2(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_EntryGrid2"));
    platform::db::Query *tabelaLista() const override { return MainTable; }

private:
    // Runs the filter dialog (shown or hidden) and applies the statement it returns.
    void Filtra(bool Oculto, const QString &CondicaoExtra);
};

// Sorts the column's query by the column, always ascending.
void OrdenaPorColuna(platform::controls::DBGridColumn *Column);
