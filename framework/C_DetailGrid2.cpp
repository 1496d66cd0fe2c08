#include "C_DetailGrid2.h"

#include "U_EdicaoRegistro.h"
#include "controls/Navigation.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>
#include "core/TextConstant.h"

using namespace platform::controls;
using platform::db::Query;
namespace ui = platform::ui;

namespace {
constexpr platform::TextConstant kPerguntaExcluir = u"Deseja excluir registro?";
constexpr platform::TextConstant kPerguntaGravar = u"Dados alterados. Deseja gravar o registro?";
} // namespace

TF_DetailGrid2::TF_DetailGrid2(QWidget *AOwner, const QString &name) : TF_FormBase(AOwner, name)
{
    setCaption(QStringLiteral("F_DetailGrid2"));
    criaBarraFerramentas();
    ToolBar1->setButtonSize(QSize(65, 26));
    B_Novo = ToolBar1->addButton(QStringLiteral("&Novo"), QStringLiteral("B_Novo"), QStringLiteral("Grava e insere um novo registro"));
    B_Novo->setGlyph(QStyle::SP_FileIcon);
    B_Grava = ToolBar1->addButton(QStringLiteral("&Grava"), QStringLiteral("B_Grava"), QStringLiteral("Grava e fecha a tela"));
    B_Grava->setGlyph(QStyle::SP_DialogSaveButton);
    B_Sair = ToolBar1->addButton(QStringLiteral("&Sair"), QStringLiteral("B_Sair"), QStringLiteral("Fechar a tela"));
    B_Sair->setGlyph(QStyle::SP_DialogCloseButton);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("&Novo"), QStringLiteral("Novo1"), QKeySequence(Qt::Key_Insert));
    Grava1 = PopupMenu1->addItem(QStringLiteral("&Grava"), QStringLiteral("Grava1"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("&Sair"), QStringLiteral("Sair1"), shortcutKeys(QStringLiteral("Esc")));
    setPopupMenu(PopupMenu1);

    PopupMenu2 = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("&Adiciona"), QStringLiteral("Adiciona1"), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addItem(QStringLiteral("&Modifica"), QStringLiteral("Modifica1"), shortcutKeys(QStringLiteral("Alt+Enter")));
    Exclui1 = PopupMenu2->addItem(QStringLiteral("&Exclui"), QStringLiteral("Exclui1"), shortcutKeys(QStringLiteral("Ctrl+Del")));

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

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::LeDireitos()
{
    const TDireitos d = LeDireitosUsuario(this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// ---- entry operations -------------------------------------------------------------------------

void TF_DetailGrid2::DevolveControlesSalvos()
{
    DevolveModoSomenteLeitura(*this, SavedObjects, SavedObjectsCount);
    SaveObjectsNow = false;
}

void TF_DetailGrid2::MostraECancela()
{
    MostraModalECancela(*this, MainTable);
}

void TF_DetailGrid2::NovoRegistro(Query &MTable)
{
    LeDireitos();
    DevolveControlesSalvos();
    MainTable = &MTable;
    Novo();
    MostraECancela();
}

void TF_DetailGrid2::AlteraRegistro(Query &MTable)
{
    MainTable = &MTable;
    LeDireitos();
    // A reused window starts from its own states, not from those an earlier read-only showing
    // left disabled.
    DevolveControlesSalvos();
    SaveObjectsNow = NO_Update;
    Altera();
    MostraECancela();
}

void TF_DetailGrid2::ExcluiRegistro(Query &MTable)
{
    if (ui::messageDlg(kPerguntaExcluir, ui::MsgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    MainTable = &MTable;
    AplicaEmTransacao(*MainTable, [this] { MainTable->deleteRecord(); }, OnCommit, true, [this] { Cancela(); });
}

void TF_DetailGrid2::ConsultaRegistro(Query &MTable)
{
    MainTable = &MTable;
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    auto reativa = qScopeGuard([this] {
        B_Grava->setEnabled(true);
        B_Novo->setEnabled(true);
        Grava1->setEnabled(true);
        Novo1->setEnabled(true);
    });
    showModal();
}

// ---- record operations ------------------------------------------------------------------------

void TF_DetailGrid2::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid2::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid2::Grava()
{
    ExecutaOnExit();
    AplicaEmTransacao(*MainTable, [this] { MainTable->post(); }, OnCommit, false, [this] { Altera(); });
}

void TF_DetailGrid2::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetailGrid2::ExecutaOnExit()
{
    ExecutaSaidaDoCampo(this);
}

// ---- read-only mode ------------------------------------------------------------------------------

void TF_DetailGrid2::AplicaSomenteLeitura()
{
    SavedObjectsCount = AplicaModoSomenteLeitura(*this, SavedObjects, B_Sair, Sair1);
    SaveObjectsNow = false;
}

// ---- handlers ------------------------------------------------------------------------------------

void TF_DetailGrid2::FormCreate(QObject *)
{
    OnCommit = [](bool) {};
    OnCancel = [] {};
}

void TF_DetailGrid2::FormShow(QObject *)
{
    // A control that is gone or cannot take the focus is passed over.
    if (PodeReceberFoco(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid2::FormActivate(QObject *)
{
    if (SaveObjectsNow)
        AplicaSomenteLeitura();
}

void TF_DetailGrid2::FormClose(QObject *, ui::CloseAction &Action)
{
    if (!MainTable || NO_Update)
        return;
    PerguntaGravarAoFechar(*MainTable, kPerguntaGravar, [this] { Grava(); }, [this] { Cancela(); }, Action);
}

void TF_DetailGrid2::FormKeyPress(QObject *, QChar &Key)
{
    enterKeyNavigation(this, Key, EnterKeyRules{true, true, false});
}

void TF_DetailGrid2::B_NovoClick(QObject *)
{
    Grava();
    Novo();
    if (OnShow)
        OnShow(B_Novo);
}

void TF_DetailGrid2::B_GravaClick(QObject *)
{
    Grava();
    closeForm();
}

void TF_DetailGrid2::B_SairClick(QObject *)
{
    closeForm();
}

void TF_DetailGrid2::Novo1Click(QObject *)
{
    B_Novo->performClick();
}

void TF_DetailGrid2::Grava1Click(QObject *)
{
    B_Grava->performClick();
}

void TF_DetailGrid2::Sair1Click(QObject *)
{
    B_Sair->performClick();
}
