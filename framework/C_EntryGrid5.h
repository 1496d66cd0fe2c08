#pragma once
// TF_EntryGrid5: the base of the windows that list the rows of one main query and lead to their
// editing. A toolbar and a popup menu with new, edit, delete, search, filter, print and exit;
// the query MainTable with its data source and update object. The window reads the user's
// rights when shown and enables the buttons by them and by whether the list has rows, keeps the
// criteria of the last accepted filter for as long as it is shown, prints a listing of its grid
// and re-sorts the list on a title click.
//
// Descendants give MainTable its SQL, bind B_Novo and their grid's double click, write their
// B_AlteraClick / B_ExcluiClick after the inherited ones, and set Grid for printing.
#include "U_FormBase.h"
#include "db/Query.h"
#include "ui/Translation.h"

#include <QPointer>

namespace platform::controls {
class DBGrid;
class DBGridColumn;
} // namespace platform::controls

class TF_FiltroGlobal2;

class TF_EntryGrid5 : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_EntryGrid5() override;

    // Components.
    platform::controls::PopupMenu *PopupMenu1;
    platform::controls::MenuItem *Novo1;
    platform::controls::MenuItem *Altera1;
    platform::controls::MenuItem *Exclui1;
    platform::controls::MenuItem *Filtro1;
    platform::controls::MenuItem *Imprime1;
    platform::controls::MenuItem *Sair1;
    platform::db::Query *MainTable;
    platform::db::DataSource *DS_MainTable;
    platform::db::UpdateSQL *UPD_MainTable;
    platform::db::Query *Q_Criterio_Filtro2;
    platform::db::UpdateSQL *Upd_Criterio;
    using TF_FormBase::Bevel_Panel;
    using TF_FormBase::Panel_ToolBar;
    using TF_FormBase::Panel_TopToolBar;
    using TF_FormBase::ToolBar1;
    platform::controls::ToolSeparator *Template_Separator1;
    platform::controls::SpeedButton *B_Novo;
    platform::controls::SpeedButton *B_Altera;
    platform::controls::SpeedButton *B_Exclui;
    platform::controls::ToolSeparator *Template_Separator2;
    platform::controls::SpeedButton *B_Localiza;
    platform::controls::SpeedButton *B_Pesquisa_Principal;
    platform::controls::SpeedButton *B_Filtro;
    platform::controls::SpeedButton *B_Print;
    platform::controls::ToolSeparator *Template_Separator3;
    platform::controls::SpeedButton *B_Sair;
    platform::ui::LangTexts *siLang_F_EntryGrid5;

    // Not used by the base form.
    QObject *Report = nullptr;
    QStringList ReportFields;
    // The grid the print command lists (the first one set); set by the descendant.
    QPointer<platform::controls::DBGrid> Grid;
    QPointer<platform::controls::DBGrid> cxGridTV;
    QPointer<platform::controls::DBGrid> cxGridBandTV;

    // Enables the commands by the user's rights and by whether the list has rows.
    void Ativa_Desativa_Botoes();

    // Handlers.
    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    void FormDestroy(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    virtual void B_AlteraClick(QObject *Sender);
    virtual void B_ExcluiClick(QObject *Sender);
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void B_FiltroClick(QObject *Sender);
    virtual void B_PrintClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void Novo1Click(QObject *Sender);
    virtual void Altera1Click(QObject *Sender);
    virtual void Exclui1Click(QObject *Sender);
    virtual void Filtro1Click(QObject *Sender);
    virtual void Imprime1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);
    virtual void MainTableAfterOpen(platform::db::Dataset &DataSet);
    virtual void MainTableAfterPost(platform::db::Dataset &DataSet);
    virtual void MainTableAfterDelete(platform::db::Dataset &DataSet);
    // Title click of a record grid that shows a query: sorts ascending by the clicked column.
    virtual void CliqueTitulo(platform::controls::DBGridColumn *Column);

private:
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

protected:
    explicit TF_EntryGrid5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_EntryGrid5"));
};

// Empties the destination criteria query (close and open) and appends a copy of every row of
// the source, column by column in column order.
void CopiaCriterios(platform::db::Query &Destino, platform::db::Query &Origem);

// The statement of the empty, editable in-memory criteria table of the browse windows.
QString SqlTabelaCriterios();
