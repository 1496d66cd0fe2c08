#include "C_DetailGrid2.h"

#include "C_DetailGrid5.h"
#include "U_ZORVA.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Navigation.h"
#include "ui/UiSeam.h"

#include <QScopeGuard>

using namespace platform::controls;
using platform::db::DatasetState;
using platform::db::Query;
namespace ui = platform::ui;

namespace {
bool emEdicao(const Query *q)
{
    return q && (q->state() == DatasetState::Edit || q->state() == DatasetState::Insert);
}

bool podeReceberFoco(QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// The components owned by the window, in creation order; windows it owns are left out.
void componentes(QObject *o, QList<QObject *> &out)
{
    for (QObject *child : o->children()) {
        if (qobject_cast<ui::Form *>(child))
            continue;
        out << child;
        componentes(child, out);
    }
}

const QString kPerguntaExcluir = QStringLiteral("Deseja excluir registro?");
const QString kPerguntaGravar = QStringLiteral("Dados alterados. Deseja gravar o registro?");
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

    OnShow = [this](QObject *s) { FormShow(s); };
    onActivate = [this] { FormActivate(this); };
    onClose = [this](ui::CloseAction &a) { FormClose(this, a); };
    onKeyPress = [this](QChar &k) { FormKeyPress(this, k); };
    B_Novo->onClick = [this](QObject *s) { B_NovoClick(s); };
    B_Grava->onClick = [this](QObject *s) { B_GravaClick(s); };
    B_Sair->onClick = [this](QObject *s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject *s) { Novo1Click(s); };
    Grava1->onClick = [this](QObject *s) { Grava1Click(s); };
    Sair1->onClick = [this](QObject *s) { Sair1Click(s); };
    FormCreate(this);
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::LeDireitos()
{
    Query q(this, QStringLiteral("Data_Base"));
    q.setSql(TF_DetailGrid5::sqlDireitos());
    q.open();
    NO_Insert = q.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    NO_Update = q.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    NO_Delete = q.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
}

// ---- entry operations -------------------------------------------------------------------------

void TF_DetailGrid2::DevolveControlesSalvos()
{
    for (int i = 0; i < SavedObjectsCount && i < int(SavedObjects.size()); ++i) {
        TSavedObject &s = SavedObjects[size_t(i)];
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        if (!s.SavedObject)
            continue;
        if (s.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<SpeedButton *>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem"))
            static_cast<MenuItem *>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid"))
            static_cast<DBGrid *>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void TF_DetailGrid2::MostraECancela()
{
    auto cancela = qScopeGuard([this] {
        if (emEdicao(MainTable))
            MainTable->cancel();
    });
    showModal();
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
    platform::db::Database &db = MainTable->database();
    if (!db.inTransaction())
        db.startTransaction();
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        if (OnCommit)
            OnCommit(true);
        if (db.inTransaction())
            db.commit();
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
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
    platform::db::Database &db = MainTable->database();
    if (!db.inTransaction())
        db.startTransaction();
    try {
        MainTable->post();
        MainTable->applyUpdates();
        if (OnCommit)
            OnCommit(false);
        if (db.inTransaction())
            db.commit();
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        Altera();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid2::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetailGrid2::ExecutaOnExit()
{
    QPointer<QWidget> c = activeControl(this);
    QPointer<DBEdit> edit = qobject_cast<DBEdit *>(c.data());
    NotifyEvent saved;
    if (edit) {
        saved = edit->onExit;
        edit->onExit = nullptr;
    }
    auto devolve = qScopeGuard([&] {
        if (edit)
            edit->onExit = saved;
        if (podeReceberFoco(c))
            c->setFocus(Qt::OtherFocusReason);
    });
    clearActiveControl(this);
    if (saved && c)
        saved(c);
}

// ---- read-only mode ------------------------------------------------------------------------------

void TF_DetailGrid2::AplicaSomenteLeitura()
{
    raise();
    activateWindow();
    SavedObjects.clear();
    SavedObjects.push_back(TSavedObject{});
    SavedObjects[0].OnShow = OnShow;
    OnShow = nullptr;
    SavedObjectsCount = 1;
    QList<QObject *> todos;
    componentes(this, todos);
    for (QObject *o : todos) {
        TSavedObject s;
        s.SavedObject = o;
        if (o->metaObject() == &SpeedButton::staticMetaObject) {
            if (o == B_Sair)
                continue;
            auto *b = static_cast<SpeedButton *>(o);
            s.SavedClass = QStringLiteral("TSpeedButton");
            s.Enabled = b->isEnabled();
            b->setEnabled(false);
        } else if (o->metaObject() == &MenuItem::staticMetaObject) {
            if (o == Sair1)
                continue;
            auto *m = static_cast<MenuItem *>(o);
            s.SavedClass = QStringLiteral("TMenuItem");
            s.Enabled = m->isEnabled();
            m->setEnabled(false);
        } else if (o->metaObject() == &DBGrid::staticMetaObject) {
            auto *g = static_cast<DBGrid *>(o);
            s.SavedClass = QStringLiteral("TDBGrid");
            s.ReadOnly = g->isReadOnly();
            g->setReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(s);
        ++SavedObjectsCount;
    }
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
    if (podeReceberFoco(FirstTabField))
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
    if (!MainTable->cachedUpdates() || !(MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return;
    const int r = ui::messageDlg(kPerguntaGravar, ui::MsgType::Confirmation, ui::mbYesNoCancel);
    if (r == ui::mrYes)
        Grava();
    else if (r == ui::mrNo)
        Cancela();
    else
        Action = ui::CloseAction::None;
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
