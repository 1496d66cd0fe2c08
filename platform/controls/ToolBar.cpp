#include "controls/ToolBar.h"

#include "controls/StyleIcons.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace platform::controls {

namespace {
const QColor kNavy(0, 0, 128);
}

SpeedButton::SpeedButton(const QString &caption, QWidget *parent, const QString &name, const QString &hint)
    : QToolButton(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    setText(caption);
    setToolTip(hint);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Navy captions while usable; a disabled button keeps the style's disabled colour.
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::ButtonText, kNavy);
        p.setColor(g, QPalette::WindowText, kNavy);
    }
    setPalette(p);
    setIconSize(QSize(16, 16));
    connect(this, &QToolButton::clicked, this, [this] {
        if (onClick)
            ui::guarded([this] { onClick(this); });
    });
}

void SpeedButton::performClick()
{
    if (onClick)
        onClick(this);
}

void SpeedButton::setGlyph(QStyle::StandardPixmap pixmap)
{
    setIcon(styleIcon(pixmap));
}

ToolSeparator::ToolSeparator(QWidget *parent, const QString &name, bool divider) : QFrame(parent), m_divider(divider)
{
    setObjectName(name);
    if (divider) {
        setFrameShape(QFrame::VLine);
        setFrameShadow(QFrame::Sunken);
        setFixedWidth(8);
    } else {
        setFrameShape(QFrame::NoFrame);
        setFixedWidth(8);
    }
}

namespace {
// The original sizes were drawn for a small screen font: a button never gets less room than
// its icon and one line of its bold caption need on this desktop.
QSize fittedButtonSize(const QWidget *w, const QSize &wanted)
{
    QFont bold = w->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return QSize(wanted.width(), qMax(wanted.height(), 16 + fm.height() + 6));
}
int toolBarHeight(const QWidget *w, const QSize &button)
{
    return fittedButtonSize(w, button).height() + 4;
}
} // namespace

ToolBar::ToolBar(QWidget *parent, const QString &name) : QWidget(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_buttonSize = fittedButtonSize(this, m_buttonSize);
    setFixedHeight(toolBarHeight(this, m_buttonSize));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 2, 0, 2);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}


void ToolBar::setButtonSize(const QSize &wanted)
{
    const QSize s = fittedButtonSize(this, wanted);
    m_buttonSize = s;
    setFixedHeight(s.height() + 4);
    for (QWidget *w : items())
        if (auto *b = qobject_cast<SpeedButton *>(w))
            b->setFixedSize(s);
}

void ToolBar::addItem(QWidget *item)
{
    insertItem(int(items().size()), item);
}

void ToolBar::insertItem(int index, QWidget *item)
{
    // an item already on the bar moves to the new place
    if (m_layout->indexOf(item) >= 0)
        m_layout->removeWidget(item);
    item->setParent(this);
    if (auto *b = qobject_cast<SpeedButton *>(item))
        b->setFixedSize(m_buttonSize);
    const int count = m_layout->count() - 1; // the trailing stretch stays last
    m_layout->insertWidget(qBound(0, index, count), item);
}

void ToolBar::insertItemAfter(QWidget *after, QWidget *item)
{
    const int i = indexOf(after);
    insertItem(i < 0 ? int(items().size()) : i + 1, item);
}

int ToolBar::indexOf(QWidget *item) const
{
    return m_layout->indexOf(item);
}

QList<QWidget *> ToolBar::items() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget *w = m_layout->itemAt(i)->widget())
            out << w;
    return out;
}

ToolSeparator *ToolBar::addSeparator(const QString &name, bool divider)
{
    auto *s = new ToolSeparator(this, name, divider);
    addItem(s);
    return s;
}

SpeedButton *ToolBar::addButton(const QString &caption, const QString &name, const QString &hint)
{
    auto *b = new SpeedButton(caption, this, name, hint);
    addItem(b);
    return b;
}

ToolBarPanel::ToolBarPanel(QWidget *parent, const QString &name) : QFrame(parent)
{
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFixedHeight(37);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("Panel_TopToolBar"));
    m_top->setFixedHeight(5);
    m_top->setAutoFillBackground(true);
    m_top->setPalette(p);
    m_toolBar = new ToolBar(this, QStringLiteral("ToolBar1"));
    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->setFixedHeight(2);
    v->addWidget(m_top);
    v->addWidget(m_toolBar);
    v->addWidget(m_bevel);
    // 37 pixels with the original font; taller when the captions need it
    setFixedHeight(qMax(37, 5 + m_toolBar->height() + 2));
}

} // namespace platform::controls
