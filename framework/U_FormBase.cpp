#include "U_FormBase.h"

#include "controls/DesignScale.h"
#include "controls/Navigation.h"

#include <QPointer>

#include <QKeyEvent>
#include <QVBoxLayout>

using namespace platform::controls;

TF_FormBase::TF_FormBase(QWidget *AOwner, const QString &name) : Form(AOwner, name)
{
    OnShow = [this](QObject *s) { FormShow(s); };
    onShow = [this] {
        if (OnShow)
            OnShow(this);
    };
    onActivate = [this] { FormActivate(this); };
    onCloseQuery = [this](bool &canClose) { FormCloseQuery(this, canClose); };
    onClose = [this](platform::ui::CloseAction &a) { FormClose(this, a); };
    onKeyPress = [this](QChar &k) { FormKeyPress(this, k); };
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    v->addWidget(ClientArea, 1);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(p);
}

void TF_FormBase::created()
{
    FormCreate(this);
}

void TF_FormBase::destroying()
{
    FormDestroy(this);
}

void TF_FormBase::FormCreate(QObject *) {}

void TF_FormBase::FormShow(QObject *) {}

void TF_FormBase::FormActivate(QObject *) {}

void TF_FormBase::FormCloseQuery(QObject *, bool &) {}

void TF_FormBase::FormClose(QObject *, platform::ui::CloseAction &) {}

void TF_FormBase::FormDestroy(QObject *) {}

void TF_FormBase::FormKeyPress(QObject *, QChar &) {}

void TF_FormBase::criaBarraFerramentas()
{
    Panel_ToolBar = new ToolBarPanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, Panel_ToolBar);
}

void TF_FormBase::setPopupMenu(PopupMenu *menu)
{
    m_popupMenu = menu;
    if (menu)
        menu->attachTo(this);
}

void TF_FormBase::defineBorda(Borda borda, bool minimizar, bool maximizar)
{
    m_borda = borda;
    Qt::WindowFlags f = borda == Borda::Ferramenta ? Qt::Tool : Qt::Dialog;
    f |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (borda != Borda::Ferramenta) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minimizar)
            f |= Qt::WindowMinimizeButtonHint;
        if (maximizar)
            f |= Qt::WindowMaximizeButtonHint;
    } else {
        f |= Qt::WindowCloseButtonHint;
    }
    f |= windowFlags() & Qt::WindowStaysOnTopHint;
    setWindowFlags(f);
    if (borda == Borda::Redimensionavel) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizeGripEnabled(true);
    } else {
        setSizeGripEnabled(false);
        if (width() > 0 && height() > 0)
            setFixedSize(size());
    }
    if (designSize().isValid())
        setDesignSize(designSize(), borda == Borda::Redimensionavel);
}

void TF_FormBase::defineTamanhoCliente(int larguraProjeto, int alturaProjeto)
{
    // Sizes as designed, grown with the font as the grids' columns are, held to the screen; the
    // window takes its final size when it shows.
    setDesignSize(QSize(larguraProjeto, alturaProjeto), m_borda == Borda::Redimensionavel);
    const QSize tamanho =
        QSize(platform::controls::scaled(this, larguraProjeto), platform::controls::scaled(this, alturaProjeto))
            .boundedTo(usableArea(this).size());
    if (m_borda == Borda::Redimensionavel) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(tamanho);
    } else {
        setFixedSize(tamanho);
    }
}

void TF_FormBase::keyPressEvent(QKeyEvent *e)
{
    m_escPressionado = e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier;
    Form::keyPressEvent(e);
    m_escPressionado = false;
}

void TF_FormBase::reject()
{
    // Esc reaches here only when no menu item took it: the window stays.
    if (m_escPressionado)
        return;
    Form::reject();
}

void TF_FormBase::executaUmaVez(bool &emExecucao, const std::function<void()> &acao)
{
    platform::controls::clearActiveControl(this);
    if (emExecucao)
        return;
    emExecucao = true;
    QPointer<TF_FormBase> self(this);
    try {
        if (acao)
            acao();
    } catch (...) {
        if (self)
            emExecucao = false;
        throw;
    }
    if (self)
        emExecucao = false;
}
