#include "C_DetailGrid5.h"

#include "U_EdicaoRegistro.h"
#include "U_OrdenacaoTitulo.h"
#include "controls/DBGrid.h"
#include "controls/Navigation.h"
#include "core/Errors.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

TF_DetailGrid5::TF_DetailGrid5(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("F_DetailGrid5"));
    criaBarraFerramentas();
    ToolBar1->setButtonSize(QSize(65, 26));
    Template_Separator1 = ToolBar1->addSeparator(QStringLiteral("Template_Separator1"));
    B_Novo = ToolBar1->addButton(QStringLiteral("&Novo"), QStringLiteral("B_Novo"), QStringLiteral("Gravar e inserir um registro"));
    B_Novo->setGlyph(QStyle::SP_FileIcon);
    B_Grava = ToolBar1->addButton(QStringLiteral("&Grava"), QStringLiteral("B_Grava"), QStringLiteral("Gravar e fechar a tela"));
    B_Grava->setGlyph(QStyle::SP_DialogSaveButton);
    Template_Separator2 = ToolBar1->addSeparator(QStringLiteral("Template_Separator2"), true);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fechar a janela"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("&Novo"), QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert));
    Grava1 = PopupMenu1->addItem(QStringLiteral("&Grava"), QStringLiteral("Grava1"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu1);

    // For the window's sub-grids; the window attaches it and binds the items.
    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona1"), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica1"), shortcutKeys(QStringLiteral("Enter")));
    Exclui1 = PopupMenu2->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"), shortcutKeys(QStringLiteral("Ctrl+Del")));

    siLang_F_DetailGrid5 = new ui::LangTexts(this, QStringLiteral("siLang_F_DetailGrid5"));
    siLang_F_DetailGrid5->add(QStringLiteral("IDS_0"), {QStringLiteral("Deseja excluir registro?"),
                                                        QStringLiteral("Desea borrar el registro?"),
                                                        QStringLiteral("Do you delete record?")});
    siLang_F_DetailGrid5->add(QStringLiteral("IDS_1"), {QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                                        QStringLiteral("Desea gravar el registro?"),
                                                        QStringLiteral("Do you save record?")});
    siLang_F_DetailGrid5->add(QStringLiteral("Novo"), {QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")});
    siLang_F_DetailGrid5->add(QStringLiteral("Grava"), {QStringLiteral("&Grava")});
    siLang_F_DetailGrid5->add(QStringLiteral("Sair"), {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    siLang_F_DetailGrid5->add(QStringLiteral("Adiciona1"), {QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds")});
    siLang_F_DetailGrid5->add(QStringLiteral("Modifica1"), {QStringLiteral("&Modifica")});
    siLang_F_DetailGrid5->add(QStringLiteral("Exclui1"), {QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Novo"), B_Novo);
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Novo"), Novo1);
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Grava"), B_Grava);
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Grava"), Grava1);
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Sair"), B_Sair);
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Sair"), Sair1);
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Adiciona1"), Adiciona1);
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Modifica1"), Modifica1);
    siLang_F_DetailGrid5->bindCaption(QStringLiteral("Exclui1"), Exclui1);

    keyPreview = true;
    defineBorda(Borda::Fixa, true, false);
    defineTamanhoCliente(525, 347);
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    B_Grava->onClick = [this](QObject *s) { B_GravaClick(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject *s) { Novo1Click(s); };
    Grava1->onClick = [this](QObject *s) { Grava1Click(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

QString TF_DetailGrid5::sqlDireitos()
{
    return SqlDireitos();
}

void TF_DetailGrid5::LeDireitos()
{
    const TDireitos d = LeDireitosUsuario(this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// ---- entry operations -------------------------------------------------------------------------

void TF_DetailGrid5::DevolveControlesSalvos()
{
    DevolveModoSomenteLeitura(*this, SavedObjects, SavedObjectsCount);
    SaveObjectsNow = false;
}

void TF_DetailGrid5::MostraECancela()
{
    MostraModalECancela(*this, MainTable);
}

void TF_DetailGrid5::NovoRegistro(Query &MTable)
{
    MainTable = &MTable;
    LeDireitos();
    DevolveControlesSalvos();
    Novo();
    MostraECancela();
}

void TF_DetailGrid5::AlteraRegistro(Query &MTable)
{
    MainTable = &MTable;
    LeDireitos();
    // A reused window starts from its own states, not from those an earlier read-only showing
    // left disabled (which the next showing would otherwise keep as its "earlier" states).
    DevolveControlesSalvos();
    SaveObjectsNow = NO_Update;
    Altera();
    MostraECancela();
}

void TF_DetailGrid5::ExcluiRegistro(Query &MTable, bool Pergunta, qint32 Retorno)
{
    if (Pergunta)
        Retorno = ui::messageDlg(siLang_F_DetailGrid5->text(QStringLiteral("IDS_0")), ui::MsgType::Confirmation,
                                 ui::mbYesNo);
    if (Retorno != ui::mrYes)
        return;
    MainTable = &MTable;
    AplicaEmTransacao(*MainTable, [this] { MainTable->deleteRecord(); }, OnCommit, true, [this] { Cancela(); });
}

void TF_DetailGrid5::ConsultaRegistro(Query &MTable)
{
    MainTable = &MTable;
    DevolveControlesSalvos();
    const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled(), novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    auto devolve = qScopeGuard([&] {
        B_Grava->setEnabled(grava);
        B_Novo->setEnabled(novo);
        Grava1->setEnabled(grava1);
        Novo1->setEnabled(novo1);
    });
    showModal();
}

// ---- record operations ------------------------------------------------------------------------

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    AplicaEmTransacao(*MainTable, [this] { MainTable->post(); }, OnCommit, false, [this] { Altera(); });
}

void TF_DetailGrid5::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    ExecutaSaidaDoCampo(this);
}

// ---- read-only mode ------------------------------------------------------------------------------

void TF_DetailGrid5::AplicaSomenteLeitura()
{
    SavedObjectsCount = AplicaModoSomenteLeitura(*this, SavedObjects, B_Sair, Sair1);
    SaveObjectsNow = false;
}

// ---- handlers ------------------------------------------------------------------------------------

void TF_DetailGrid5::FormCreate(QObject *)
{
    OnCommit = [](bool) {};
    OnCancel = [] {};
    if (!FirstTabField)
        FirstTabField = focusWidget();
}

void TF_DetailGrid5::FormShow(QObject *)
{
    if (PodeReceberFoco(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::FormActivate(QObject *)
{
    if (SaveObjectsNow)
        AplicaSomenteLeitura();
}

void TF_DetailGrid5::FormClose(QObject *, ui::CloseAction &Action)
{
    if (!MainTable || NO_Update)
        return;
    if (EmEdicao(MainTable))
        ExecutaOnExit();
    PerguntaGravarAoFechar(*MainTable, siLang_F_DetailGrid5->text(QStringLiteral("IDS_1")), [this] { Grava(); },
                           [this] { Cancela(); }, Action);
}

void TF_DetailGrid5::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{true, true, false});
}

void TF_DetailGrid5::B_NovoClick(QObject *)
{
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow)
        OnShow(B_Novo);
}

void TF_DetailGrid5::B_GravaClick(QObject *)
{
    ExecutaOnExit();
    Grava();
    closeForm();
}

void TF_DetailGrid5::B_SairClick(QObject *)
{
    closeForm();
}

void TF_DetailGrid5::Novo1Click(QObject *)
{
    B_Novo->performClick();
}

void TF_DetailGrid5::Grava1Click(QObject *)
{
    B_Grava->performClick();
}

void TF_DetailGrid5::Sair1Click(QObject *)
{
    B_Sair->performClick();
}

void TF_DetailGrid5::CliqueTitulo(DBGridColumn *Column)
{
    if (!Column || !Column->grid())
        return;
    auto *query = qobject_cast<Query *>(Column->grid()->dataset());
    if (!query)
        throw platform::Exception(QStringLiteral("A grade não mostra uma consulta"));
    OrdenaPorCampo(*query, Column->fieldName);
}
