#pragma once
// TF_ListaRegistros: the browse window, one implementation for every generation. It lists the
// rows of one main query and leads to their editing: a toolbar and a popup menu with new, edit,
// delete, filter, print and exit. When shown it reads the user's rights, enables the commands by
// them and opens the list; it prints a listing of its grid. Descendants give the list its SQL,
// bind B_Novo and their grid's double click, and write their B_AlteraClick / B_ExcluiClick after
// the inherited ones (which do nothing).
//
// TF_EntryGrid5 and TF_EntryGrid2 are this window with the policies of their generation
// (GeracaoLista below) and the filter dialog and title-click sort of their own; a window derives
// from one of them.
#include "U_FormBase.h"
#include "controls/Navigation.h"
#include "core/TextConstant.h"
#include "db/Query.h"

#include <QPointer>

namespace platform::controls {
class DBGrid;
} // namespace platform::controls
namespace platform::ui {
class LangTexts;
}

// How a generation of the browse window differs from the others.
struct GeracaoLista {
    // How the rights and the list enable the commands.
    enum class Comandos {
        // Every time the list opens, posts or deletes (Ativa_Desativa_Botoes): new by the insert
        // right; edit, delete (with the delete right) and print only while the list has rows; a
        // hidden button keeps its state.
        PorDireitosEConteudo,
        // Once, when the window is shown: new by the insert right, delete by the delete right,
        // the edit button reads "&Visualiza" without the update right; an empty list leaves them.
        PorDireitosAoMostrar,
    };
    // What prints a record grid: the listing of the newer windows or the older one (a grid
    // table view always goes to the newer one).
    enum class Listagem { Listagem5, Listagem };

    // The design: the hints that differ, the two dividers' names, and whether the print button
    // starts disabled (a generation adds the rest of its design itself).
    platform::TextConstant dicaSair;
    platform::TextConstant divisorAntesDoFiltro;
    platform::TextConstant divisorAntesDeSair;
    bool imprimeDesabilitadoAoCriar;

    // The behaviour.
    Comandos comandos;
    Listagem listagem;
    platform::controls::EnterKeyRules enter;
};

class TF_ListaRegistros : public TF_FormBase {
    Q_OBJECT
public:
    ~TF_ListaRegistros() override;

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

    // Rights read when shown: true means denied.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Not used by the base.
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

protected:
    TF_ListaRegistros(QWidget *AOwner, const QString &name, const GeracaoLista &geracao);

    // The list query (the generation's MainTable; none until the descendant gives one).
    virtual platform::db::Query *tabelaLista() const = 0;
    // The show's opening of the list; a window whose own show opens its rows (on the parameters it
    // sets there) opens nothing here, so that the list is read once.
    virtual void abreLista();
    // The translation component that gives the listing's title ("IDS_0") in the window's
    // language; without one it is the fixed "Listagem ".
    void defineTextos(platform::ui::LangTexts *textos) { m_textos = textos; }

private:
    const GeracaoLista m_geracao;
    platform::ui::LangTexts *m_textos = nullptr;
};
