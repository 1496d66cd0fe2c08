/*
 * Builds the toolbar and popup menu of a browse window and steers them by the user's rights, the
 * state of the list query and the generation's policies in m_geracao. Each menu item presses its
 * toolbar button, so a command has one path whichever way it is started. FormShow reads the
 * rights, opens the list through abreLista and, by policy, sets the commands before or after that.
 * Printing picks the first grid that is set and builds a temporary listing from it. The list query
 * comes from the descendant through tabelaLista(), which may return null.
 */
#include "U_ListaRegistros.h"

#include "U_EdicaoRegistro.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "U_ZORVA.h"
#include "controls/DBGrid.h"
#include "ui/Application.h"
#include "ui/Translation.h"

#include <QCoreApplication>
#include <QScopeGuard>

using namespace platform::controls;
namespace ui = platform::ui;

// Keeps a copy of `geracao`, which later decides the enabling of commands, the Enter key and the
// kind of listing. B_Novo gets no handler here; once a descendant binds it, Novo1 works too,
// because it presses that button.
TF_ListaRegistros::TF_ListaRegistros(QWidget *AOwner, const QString &name, const GeracaoLista &geracao)
    : TF_FormBase(AOwner, name), m_geracao(geracao)
{
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("&Novo"), QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert));
    Altera1 = PopupMenu1->addItem(QStringLiteral("&Altera"), QStringLiteral("Altera1"),
                                  shortcutKeys(QStringLiteral("Alt+Enter")));
    Exclui1 = PopupMenu1->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"),
                                  shortcutKeys(QStringLiteral("Ctrl+Del")));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Filtro1 =
        PopupMenu1->addItem(QStringLiteral("&Filtro"), QStringLiteral("Filtro1"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 =
        PopupMenu1->addItem(QStringLiteral("&Imprime"), QStringLiteral("Imprime1"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparatorItem(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), QKeySequence(Qt::ALT | Qt::Key_F4));
    setPopupMenu(PopupMenu1);

    criaBarraFerramentas();
    B_Novo =
        ToolBar1->addButton(QStringLiteral("&Novo"), QStringLiteral("B_Novo"), QStringLiteral("Cria um novo registro"));
    B_Novo->setGlyph(QStyle::SP_FileIcon);
    B_Altera = ToolBar1->addButton(QStringLiteral("&Altera"), QStringLiteral("B_Altera"),
                                   QStringLiteral("Altera o registro corrente"));
    B_Altera->setGlyph(QStyle::SP_FileDialogDetailedView);
    B_Exclui = ToolBar1->addButton(QStringLiteral("&Exclui"), QStringLiteral("B_Exclui"),
                                   QStringLiteral("Exclui o registro corrente"));
    B_Exclui->setGlyph(QStyle::SP_TrashIcon);
    ToolBar1->addSeparator(geracao.divisorAntesDoFiltro, true);
    B_Filtro =
        ToolBar1->addButton(QStringLiteral("&Filtro"), QStringLiteral("B_Filtro"), QStringLiteral("Filtra os dados"));
    B_Filtro->setGlyph(QStyle::SP_FileDialogListView);
    B_Print = ToolBar1->addButton(QStringLiteral("&Imprime"), QStringLiteral("B_Print"),
                                  QStringLiteral("Imprime relatório de conferência"));
    B_Print->setGlyph(QStyle::SP_FileIcon);
    // Ativa_Desativa_Botoes can enable the button later. Under PorDireitosAoMostrar the show does
    // not touch it, so the window must enable it itself, as TF_ListaCategorias does in its
    // constructor.
    if (geracao.imprimeDesabilitadoAoCriar)
        B_Print->setEnabled(false);
    ToolBar1->addSeparator(geracao.divisorAntesDeSair, true);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), geracao.dicaSair);
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);

    keyPreview = true;
    defineBorda(Borda::Redimensionavel, true, true);
    // These handlers are virtual and are looked up at the click, so binding them in this
    // constructor still reaches the overrides of descendants.
    B_Altera->onClick = [this](QObject *s) { B_AlteraClick(s); };
    B_Exclui->onClick = [this](QObject *s) { B_ExcluiClick(s); };
    B_Filtro->onClick = [this](QObject *s) { B_FiltroClick(s); };
    B_Print->onClick = [this](QObject *s) { B_PrintClick(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject *s) { Novo1Click(s); };
    Altera1->onClick = [this](QObject *s) { Altera1Click(s); };
    Exclui1->onClick = [this](QObject *s) { Exclui1Click(s); };
    Filtro1->onClick = [this](QObject *s) { Filtro1Click(s); };
    Imprime1->onClick = [this](QObject *s) { Imprime1Click(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
}

TF_ListaRegistros::~TF_ListaRegistros() = default;

void TF_ListaRegistros::FormCreate(QObject *)
{
    LogAuditoriaHabilitado = true;
}

// The order matters: pending paints first, with user input held back so that no command runs
// before the rights are read, then the rights, and then the list.
void TF_ListaRegistros::FormShow(QObject *)
{
    // The window paints before its queries run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const TDireitos d = LeDireitosUsuario(nullptr);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    // Needs only the rights, so it can run before the list opens. With NO_Insert and NO_Update
    // true and NO_Delete false, new is disabled, edit reads "&Visualiza" but keeps its enabled
    // state, and delete is enabled.
    if (m_geracao.comandos == GeracaoLista::Comandos::PorDireitosAoMostrar) {
        B_Novo->setEnabled(!NO_Insert);
        B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
        B_Exclui->setEnabled(!NO_Delete);
        Novo1->setEnabled(B_Novo->isEnabled());
        Altera1->setEnabled(B_Altera->isEnabled());
        Exclui1->setEnabled(B_Exclui->isEnabled());
    }
    // Must come before Ativa_Desativa_Botoes, which would take a list not yet open for one without
    // rows.
    abreLista();
    if (m_geracao.comandos == GeracaoLista::Comandos::PorDireitosEConteudo)
        Ativa_Desativa_Botoes();
}

void TF_ListaRegistros::abreLista()
{
    if (platform::db::Query *lista = tabelaLista())
        lista->open();
}

// Uses the NO_ flags as they stand. They start as false, meaning allowed, so a call before
// FormShow has read them would not reflect the user's rights.
void TF_ListaRegistros::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    const platform::db::Query *lista = tabelaLista();
    // A missing query, a closed one and an empty one all count as having no rows.
    const bool temLinhas = lista && lista->active() && !lista->isEmpty();
    // Hidden buttons keep their state; their menu items follow it all the same.
    if (temLinhas) {
        if (!B_Altera->isHidden())
            B_Altera->setEnabled(true);
        if (!B_Print->isHidden())
            B_Print->setEnabled(true);
        if (!B_Exclui->isHidden() && !NO_Delete)
            B_Exclui->setEnabled(true);
    } else {
        if (!B_Altera->isHidden())
            B_Altera->setEnabled(false);
        if (!B_Exclui->isHidden())
            B_Exclui->setEnabled(false);
        if (!B_Print->isHidden())
            B_Print->setEnabled(false);
    }
    // Copied last, once the buttons have their final state. For an empty list, with all buttons
    // shown and the insert right granted, only Novo1 of these four ends up enabled.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

// tabelaLista() is pure virtual in this class, so this has to run while the descendant still
// exists; the destructor here would be too late.
void TF_ListaRegistros::FormDestroy(QObject *)
{
    if (platform::db::Query *lista = tabelaLista())
        lista->close();
}

void TF_ListaRegistros::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, m_geracao.enter);
}

// Tries Grid, then cxGridTV, then cxGridBandTV, and does nothing when none is set. The pointers
// are QPointers, so a destroyed grid reads as null and the next one is tried. The title is a
// prefix plus the window's caption: "Listagem " and "Clientes" give "Listagem Clientes".
void TF_ListaRegistros::B_PrintClick(QObject *)
{
    const QString titulo =
        (m_textos ? m_textos->text(QStringLiteral("IDS_0")) : QStringLiteral("Listagem ")) + caption();
    // The older listing has a builder for record grids only, so the table views below go to
    // TF_Listagem5 whatever the policy says.
    if (Grid && m_geracao.listagem == GeracaoLista::Listagem::Listagem) {
        auto *listagem = new TF_Listagem(nullptr, QStringLiteral("F_Listagem"));
        ui::Application::instance().own(listagem);
        F_Listagem = listagem;
        // Runs on every way out, an exception included. The global is cleared only while it still
        // points at this listing, so that a listing started meanwhile keeps its own entry.
        auto libera = qScopeGuard([listagem] {
            if (F_Listagem == listagem)
                F_Listagem = nullptr;
            delete listagem;
        });
        listagem->CriaRelatorio(Grid);
        // The title has to be in place before Preview, and the listing is deleted as soon as
        // Preview returns, so nothing may hold on to it afterwards.
        listagem->QRLabel1->text = titulo;
        listagem->Preview();
        return;
    }
    // One routine prints all three kinds; the member pointer chooses the builder, and with it
    // which columns are taken and how they are aligned.
    if (Grid)
        ImprimeListagem5(Grid, &TF_Listagem5::CriaRelatorio, titulo);
    else if (cxGridTV)
        ImprimeListagem5(cxGridTV, &TF_Listagem5::CriaRelatorioTV, titulo);
    else if (cxGridBandTV)
        ImprimeListagem5(cxGridBandTV, &TF_Listagem5::CriaRelatorioBandTV, titulo);
}

// Empty on purpose for descendants, which may call the inherited handler first and then do their
// own work.
void TF_ListaRegistros::B_AlteraClick(QObject *) {}

void TF_ListaRegistros::B_ExcluiClick(QObject *) {}

void TF_ListaRegistros::B_FiltroClick(QObject *) {}

void TF_ListaRegistros::B_SairClick(QObject *)
{
    closeForm();
}

// Presses the button instead of calling a method, because the handler for new is bound to B_Novo
// by the descendant.
void TF_ListaRegistros::Novo1Click(QObject *)
{
    B_Novo->performClick();
}

void TF_ListaRegistros::Altera1Click(QObject *)
{
    B_Altera->performClick();
}

void TF_ListaRegistros::Exclui1Click(QObject *)
{
    B_Exclui->performClick();
}

void TF_ListaRegistros::Filtro1Click(QObject *)
{
    B_Filtro->performClick();
}

void TF_ListaRegistros::Imprime1Click(QObject *)
{
    B_Print->performClick();
}

void TF_ListaRegistros::Sair1Click(QObject *)
{
    B_Sair->performClick();
}
