#pragma once
// TF_EntryGrid5: the browse base of the newer windows (TF_ListaRegistros with this generation's
// policies): it owns the list query MainTable with its data source and update object, enables
// the commands by the rights and by whether the list has rows every time the list opens, posts
// or deletes, adds the search button, keeps the criteria of the last accepted filter
// (TF_FiltroGlobal2) for as long as it is shown, lists a record grid in the newer listing with a
// translated title, and re-sorts the list ascending on a title click.
//
// Descendants give MainTable its SQL, bind B_Novo and their grid's double click, write their
// B_AlteraClick / B_ExcluiClick after the inherited ones, and set Grid for printing.
#include "U_ListaRegistros.h"
#include "ui/Translation.h"

namespace platform::controls {
class DBGridColumn;
} // namespace platform::controls

class TF_FiltroGlobal2;

class TF_EntryGrid5 : public TF_ListaRegistros {
    Q_OBJECT
public:
    ~TF_EntryGrid5() override;

    // Components the newer generation adds.
    platform::db::Query *MainTable;
    platform::db::DataSource *DS_MainTable;
    platform::db::UpdateSQL *UPD_MainTable;
    platform::db::Query *Q_Criterio_Filtro2;
    platform::db::UpdateSQL *Upd_Criterio;
    platform::controls::ToolSeparator *Template_Separator1;
    platform::controls::ToolSeparator *Template_Separator2;
    platform::controls::SpeedButton *B_Localiza;
    platform::controls::SpeedButton *B_Pesquisa_Principal;
    platform::controls::ToolSeparator *Template_Separator3;
    platform::ui::LangTexts *siLang_F_EntryGrid5;

    // Handlers.
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, platform::ui::CloseAction &Action) override;
    virtual void B_LocalizaClick(QObject *Sender);
    void B_FiltroClick(QObject *Sender) override;
    virtual void MainTableAfterOpen(platform::db::Dataset &DataSet);
    virtual void MainTableAfterPost(platform::db::Dataset &DataSet);
    virtual void MainTableAfterDelete(platform::db::Dataset &DataSet);
    // Title click of a record grid that shows a query: sorts ascending by the clicked column.
    virtual void CliqueTitulo(platform::controls::DBGridColumn *Column);

protected:
    explicit TF_EntryGrid5(QWidget *AOwner = nullptr, const QString &name = QStringLiteral("F_EntryGrid5"));
    platform::db::Query *tabelaLista() const override { return MainTable; }

private:
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;
};

// Empties the destination criteria query (close and open) and appends a copy of every row of
// the source, column by column in column order.
void CopiaCriterios(platform::db::Query &Destino, platform::db::Query &Origem);

// The statement of the empty, editable in-memory criteria table of the browse windows.
QString SqlTabelaCriterios();
