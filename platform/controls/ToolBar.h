#pragma once
// The toolbar look every window shares: a white panel across the top holding a thin white
// strip, a row of flat speed buttons (glyph above a bold navy caption) with separators and
// dividers, and a bottom line.
#include "controls/DataControl.h"

#include <QFrame>
#include <QStyle>
#include <QToolButton>

class QHBoxLayout;

namespace platform::controls {

// A flat button of a toolbar. It never takes the focus, so the focused field keeps its typed
// value until the window's handler makes it count.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(const QString &caption, QWidget *parent = nullptr, const QString &name = {},
                         const QString &hint = {});

    // One click handler, which a window may replace; it runs guarded on a click of the user.
    NotifyEvent onClick;
    // Runs the click handler as code (failures reach the caller).
    void performClick();

    void setGlyph(QStyle::StandardPixmap pixmap);
};

// A gap between toolbar items, or a divider line.
class ToolSeparator : public QFrame {
    Q_OBJECT
public:
    ToolSeparator(QWidget *parent, const QString &name, bool divider);
    bool isDivider() const { return m_divider; }

private:
    bool m_divider;
};

class ToolBar : public QWidget {
    Q_OBJECT
public:
    explicit ToolBar(QWidget *parent = nullptr, const QString &name = {});

    QSize buttonSize() const { return m_buttonSize; }
    void setButtonSize(const QSize &s);

    // Items from left to right. Inserting an item already on the bar moves it.
    void addItem(QWidget *item);
    void insertItem(int index, QWidget *item);
    void insertItemAfter(QWidget *after, QWidget *item);
    int indexOf(QWidget *item) const;
    QList<QWidget *> items() const;
    ToolSeparator *addSeparator(const QString &name, bool divider = false);
    SpeedButton *addButton(const QString &caption, const QString &name, const QString &hint = {});

private:
    QHBoxLayout *m_layout;
    QSize m_buttonSize{70, 26};
};

// The white panel of 37 pixels across the top of a window.
class ToolBarPanel : public QFrame {
    Q_OBJECT
public:
    explicit ToolBarPanel(QWidget *parent = nullptr, const QString &name = QStringLiteral("Panel_ToolBar"));
    QWidget *topStrip() const { return m_top; }
    ToolBar *toolBar() const { return m_toolBar; }
    QFrame *bevel() const { return m_bevel; }

private:
    QWidget *m_top;
    ToolBar *m_toolBar;
    QFrame *m_bevel;
};

} // namespace platform::controls
