#pragma once
// TF_EntryGrid2: the older browse base. It lists a main query (assigned by the descendant) and
// filters it through the older filter dialog TF_FiltroGlobal: every filter starts from the
// statement the list had when the window was shown, so criteria never pile up. The window
// remembers the last criterion, sort and extra condition for its lifetime. The rights are read
// once when shown; without the update right the edit button reads "&Visualiza".
#include "C_FiltroGlobal.h"
#include "U_FormBase.h"
#include "db/Query.h"

#include <QPointer>

namespace platform::controls {
class DBGrid;
class DBGridColumn;
} // namespace platform::controls

class TF_EntryGrid2 : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_EntryGrid2() override;

    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The query that filters apply to; MainTable unless the descendant sets another.
    QPointer<platform::db::Query> MainTableFiltro;
    QObject *Report = nullptr; // not used
    QPointer<platform::controls::DBGrid> Grid;
    QPointer<platform::controls::DBGrid> cxGridTV;
    QPointer<platform::controls::DBGrid> cxGridBandTV;
    // The list query; assigned by the descendant.
    QPointer<platform::db::Query> MainTable;
    QStringList ReportFields; // not used

    // Components.
    using TF_FormBase::Bevel_Panel;
    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::Panel_TopToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::SpeedButton *B_Novo;
    platform::controls::SpeedButton *B_Altera;
    platform::controls::SpeedButton *B_Exclui;
    platform::controls::SpeedButton *B_Filtro;
    platform::controls::SpeedButton *B_Print;
    platform::controls::SpeedButton *B_Sair;
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Novo1;
    platform::controls::MenuItem *Altera1;
    platform::controls::MenuItem *Exclui1;
    platform::controls::MenuItem *Filtro1;
    platform::controls::MenuItem *Imprime1;
    platform::controls::MenuItem *Sair1;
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
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    virtual void B_AlteraClick(QObject *Sender);
    virtual void B_ExcluiClick(QObject *Sender);
    virtual void B_FiltroClick(QObject *Sender);
    virtual void B_PrintClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void Novo1Click(QObject *Sender);
    virtual void Altera1Click(QObject *Sender);
    virtual void Exclui1Click(QObject *Sender);
    virtual void Filtro1Click(QObject *Sender);
    virtual void Imprime1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);
    // Title click: sorts by the column, ascending and descending in turn.
    virtual void OnCliqueTitulo(platform::controls::DBGridColumn *Column);

private:
    // Runs the filter dialog (shown or hidden) and applies the statement it returns.
    void Filtra(bool Oculto, const QString &CondicaoExtra);

protected:
    explicit TF_EntryGrid2(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_EntryGrid2"));
};

// Sorts the column's query by the column, always ascending.
void OrdenaPorColuna(platform::controls::DBGridColumn *Column);
