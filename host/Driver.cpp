/*
 * Drives the application's windows from a text script and reports on standard output, one JSON
 * object per line. parseScript turns the text into steps; after start, a timer has tick run them
 * in order, and a step that must wait is simply run again on a later tick. The first step that
 * fails ends the run. Clicks, keys and other actions that may open a modal window are queued
 * through later, so they run outside the step. The steps share m_current, the window found by the
 * last "window" or "message" step, where names are looked up first and keys are sent.
 */
#include "Driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cstdio>

namespace host {

namespace {

// A doubled mark stands for a real ampersand, so it is parked as the character \x01 while the
// single marks are removed, then put back. "Salvar && &Sair" becomes "Salvar & Sair".
QString plain(QString caption)
{
    // Captions carry their mnemonic marks ("&Pesquisa"); the script names them without.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

// Models may give a cell's colour as a brush or as a plain colour, so both are tried. The result
// is a name such as "#ff0000", or an empty text when the cell sets no colour of its own.
QString colorName(const QVariant &v)
{
    if (v.canConvert<QBrush>() && v.value<QBrush>().style() != Qt::NoBrush)
        return v.value<QBrush>().color().name();
    if (v.canConvert<QColor>() && v.value<QColor>().isValid())
        return v.value<QColor>().name();
    return {};
}

// The active modal box comes first, so that with one box above another the one that can be
// answered is returned. The walk over the top-level windows finds a box that is visible without
// being the active modal window. Null when there is none.
QMessageBox *visibleMessageBox()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        return box;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// The actions running now, innermost last, each with the modal window that was on top when it
// started. While one runs, the next step waits for it to return (an action that waits on a
// peer runs a local event loop in which the driver's timer still fires), unless it opened a
// modal window above that one: the steps then go on in that window.
QList<QPointer<QWidget>> &actionsRunning()
{
    static QList<QPointer<QWidget>> running;
    return running;
}

// Compares the modal window on top now with the one noted when the innermost action started. A
// click that opens a box from the main window noted null; while the box is up the two differ and
// the steps go on. Once the box is closed and the click's handler is still working, both are null
// again and the steps wait.
bool actionInProgress()
{
    if (actionsRunning().isEmpty())
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        modal = visibleMessageBox();
    return modal == actionsRunning().constLast().data();
}

// Runs an action of the script once the current step has returned, so that a modal window
// it opens runs its loop outside the driver's step.
void later(QObject *target, std::function<void()> action)
{
    // The target is the timer's context object: if it is destroyed before the timer fires, the
    // action is dropped instead of running on a dead object.
    QTimer::singleShot(0, target, [action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        actionsRunning().append(QPointer<QWidget>(modal ? modal : visibleMessageBox()));
        // The guard takes the entry off even when the action leaves by an exception; an entry left
        // behind could hold up the steps until the time-out. Removing the last one is right
        // because an action started in a nested event loop returns before the one that opened the
        // loop.
        const auto done = qScopeGuard([] { actionsRunning().removeLast(); });
        action();
    });
}

// The target is worked out when a key is pressed, not when its step runs, since an earlier key may
// have moved the focus or opened a window. May return null, which callers must check.
QWidget *keyTarget(QWidget *current)
{
    // Keys go to the focused control of the current window (the one the script found last),
    // as long as no modal window above it blocks it; else to the focused control, else into
    // the topmost modal window. The window system may not have moved its focus yet when the
    // script gives the focus to a control.
    QWidget *focused = QApplication::focusWidget();
    QWidget *modal = QApplication::activeModalWidget();
    const auto reachable = [modal](QWidget *w) {
        if (!modal)
            return true;
        // Climbs from the control's window through the windows that own it. A dialog or popup
        // owned by the modal window is therefore reachable, while the main window underneath it is
        // not.
        for (QWidget *x = w->window(); x; x = x->parentWidget() ? x->parentWidget()->window() : nullptr)
            if (x == modal)
                return true;
        return false;
    };
    // The window's own focusWidget is used, because it is already set after a "focus" step even if
    // the window system has not yet made that window active.
    if (current && current->isVisible() && reachable(current))
        return current->focusWidget() ? current->focusWidget() : current;
    if (focused && reachable(focused))
        return focused;
    if (modal)
        return modal->focusWidget() ? modal->focusWidget() : modal;
    return current;
}

// The order matters: the known control types come first, then a window's title, then a "text" or
// "plainText" property for the remaining types, such as a plain text editor. A null value means
// the object has no text at all, which the "text" step treats as an error; an empty string is a
// valid answer.
QJsonValue textOf(QObject *o)
{
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(o))
        return e->text();
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return plain(b->text());
    if (auto *c = qobject_cast<QComboBox *>(o))
        return c->currentText();
    if (auto *a = qobject_cast<QAction *>(o))
        return plain(a->text());
    // A tab set: the tab shown as chosen (none when the page shown has no tab).
    if (auto *t = qobject_cast<QTabWidget *>(o))
        return t->currentIndex() >= 0 && t->isTabVisible(t->currentIndex()) ? plain(t->tabText(t->currentIndex()))
                                                                            : QString();
    if (o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
        return static_cast<QWidget *>(o)->windowTitle();
    for (const char *property : {"text", "plainText"})
        if (const QVariant v = o->property(property); v.isValid())
            return v.toString();
    return QJsonValue();
}

// The cells a clerk sees: the columns shown, the rows inside the viewport, each cell's text and
// colours, which cells are selected and which texts do not fit their column.
QJsonObject cellsOf(QAbstractItemView *view)
{
    QJsonObject out;
    QAbstractItemModel *m = view->model();
    auto *table = qobject_cast<QTableView *>(view);
    // Model column numbers of the columns shown. Column positions in the result are places in this
    // list: with model column 1 hidden, model column 2 is reported as position 1.
    QList<int> columns;
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (!table || !table->isColumnHidden(c))
            columns << c;
    QJsonArray titles, cutTitles;
    const QFontMetrics fm(view->font());
    // Space a cell keeps at its left and right edges, taken from the style so that the check for
    // cut texts follows the look in use. With a style margin of 2 this is 2 * (2 + 1) = 6 pixels;
    // a title must leave twice that, 12 pixels, beside its text.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int c : columns) {
        const QString t = m->headerData(c, Qt::Horizontal).toString();
        titles << t;
        if (table && table->horizontalHeader()->isVisible()) {
            const QFontMetrics hfm(table->horizontalHeader()->font());
            if (hfm.horizontalAdvance(t) + 2 * margin > table->columnWidth(c))
                cutTitles << t;
        }
    }
    out[QStringLiteral("columns")] = titles;
    // Where each column is drawn, as [x, width] in the window's coordinates.
    QJsonArray spans;
    for (int c : columns) {
        const QRect r = view->visualRect(m->index(0, c));
        // A table is asked for the column's own position and width, which it knows even with no
        // rows. Other views only offer the rectangle of a cell in the first row.
        const int x = table ? table->columnViewportPosition(c) : r.x();
        const int w = table ? table->columnWidth(c) : r.width();
        spans << QJsonArray{view->viewport()->mapTo(view->window(), QPoint(x, 0)).x(), w};
    }
    out[QStringLiteral("columnSpans")] = spans;
    out[QStringLiteral("cutTitles")] = cutTitles;
    QJsonArray rows, fg, bg, selected, cut, checked;
    const QRect area = view->viewport()->rect();
    for (int r = 0; m && r < m->rowCount(); ++r) {
        if (!columns.isEmpty() && !view->visualRect(m->index(r, columns.first())).intersects(area))
            continue;
        QJsonArray texts, fgs, bgs;
        for (int i = 0; i < columns.size(); ++i) {
            const QModelIndex idx = m->index(r, columns[i]);
            const QString text = idx.data(Qt::DisplayRole).toString();
            texts << text;
            fgs << colorName(idx.data(Qt::ForegroundRole));
            bgs << colorName(idx.data(Qt::BackgroundRole));
            // The row being built is not yet in rows, so rows.size() is its position in the
            // result. These pairs index the "rows" array, not the model.
            if (view->selectionModel() && view->selectionModel()->isSelected(idx))
                selected << QJsonArray{rows.size(), i};
            if (idx.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                checked << QJsonArray{rows.size(), i};
            // The width is measured with the cell's own font when the model sets one, as a bold
            // text needs more room than the view's font suggests.
            QFont f = view->font();
            if (const QVariant fv = idx.data(Qt::FontRole); fv.canConvert<QFont>())
                f = fv.value<QFont>();
            const int width = table ? table->columnWidth(columns[i]) : view->visualRect(idx).width();
            if (QFontMetrics(f).horizontalAdvance(text) + margin > width)
                cut << QJsonArray{rows.size(), i};
        }
        rows << texts;
        fg << fgs;
        bg << bgs;
    }
    out[QStringLiteral("rows")] = rows;
    out[QStringLiteral("foreground")] = fg;
    out[QStringLiteral("background")] = bg;
    out[QStringLiteral("selected")] = selected;
    out[QStringLiteral("cut")] = cut;
    out[QStringLiteral("checked")] = checked;
    // Unlike "selected", "cut" and "checked", the row here is the model's row number, so the
    // current cell is reported even when it is scrolled out of view. With the first reported row
    // being model row 40, a current and selected cell in row 42 gives 42 here and 2 in "selected".
    // The column is -1 when it is a hidden one, and the array is empty when there is no current
    // cell.
    const QModelIndex cur = view->currentIndex();
    out[QStringLiteral("current")] =
        cur.isValid() ? QJsonArray{cur.row(), int(columns.indexOf(cur.column()))} : QJsonArray{};
    out[QStringLiteral("rowCount")] = m ? m->rowCount() : 0;
    return out;
}

// Captions of the buttons at any depth below w, read from top to bottom and then from left to
// right, so the order does not depend on the order in which they were created. Buttons without a
// text, such as icon-only ones, are left out.
QJsonArray buttonsOf(QWidget *w)
{
    QList<QAbstractButton *> list;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(w) && !b->text().isEmpty())
            list << b;
    std::sort(list.begin(), list.end(), [w](QAbstractButton *a, QAbstractButton *b) {
        const QPoint pa = a->mapTo(w, QPoint()), pb = b->mapTo(w, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QJsonArray out;
    for (QAbstractButton *b : list)
        out << plain(b->text());
    return out;
}

// The owner is the window that holds the parent, found through the parent's window(), since a
// dialog's parent may be a control inside a form. The screen's available area is given beside the
// geometry, so a script can tell whether the window fits on it.
QJsonObject windowInfo(QWidget *w)
{
    QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return {{QStringLiteral("name"), w->objectName()},
            {QStringLiteral("title"), w->windowTitle()},
            {QStringLiteral("owner"), owner ? owner->objectName() : QString()},
            {QStringLiteral("modal"), w->isModal()},
            {QStringLiteral("active"), w->isActiveWindow()},
            {QStringLiteral("geometry"), QJsonArray{w->x(), w->y(), w->width(), w->height()}},
            {QStringLiteral("screen"),
             w->screen()
                 ? QJsonArray{w->screen()->availableGeometry().x(), w->screen()->availableGeometry().y(),
                              w->screen()->availableGeometry().width(), w->screen()->availableGeometry().height()}
                 : QJsonArray{}}};
}

// True only when the whole text is a number that fits an int; otherwise value is set to 0, so
// callers must look at the result before using it.
bool toInt(const QString &s, int &value)
{
    bool ok = false;
    value = s.toInt(&ok);
    return ok;
}

} // namespace

// Splits each line into words at white space. Quotes keep spaces inside a word and may begin in
// its middle: ab"c d" is the single word abc d. Blank and comment lines give no step but still
// count, so the line numbers in messages match the script. On an unterminated quote it sets error
// and returns nothing, even if earlier lines were well formed.
std::optional<QList<Step>> parseScript(const QString &script, QString &error)
{
    QList<Step> steps;
    const QStringList lines = script.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        Step s;
        s.line = n + 1;
        QString word;
        bool inWord = false, quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                if (c == u'\\' && i + 1 < line.size() && (line[i + 1] == u'"' || line[i + 1] == u'\\'))
                    word += line[++i];
                else if (c == u'"')
                    quoted = false;
                else
                    word += c;
            } else if (c == u'"') {
                // inWord is set at the opening quote so that "" yields an empty word, which a step
                // can take as an argument, instead of vanishing.
                quoted = inWord = true;
            } else if (c == u'#' && !inWord) {
                // A # starts a comment only where a word could start; in a#b it is an ordinary
                // character.
                break;
            } else if (c.isSpace()) {
                if (inWord)
                    s.words << word;
                word.clear();
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
        if (quoted) {
            error = QStringLiteral("line %1: unterminated quote").arg(s.line);
            return std::nullopt;
        }
        if (inWord)
            s.words << word;
        if (s.words.isEmpty())
            continue;
        s.text = line.trimmed();
        steps << s;
    }
    return steps;
}

Driver::Driver(QList<Step> steps, QObject *parent) : QObject(parent), m_steps(std::move(steps))
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &Driver::tick);
}

// onFinished must be set before this is called, because an empty script finishes successfully at
// once. The event filter goes on the application object first, so messages shown before the first
// step are printed too.
void Driver::start()
{
    qApp->installEventFilter(this);
    if (m_steps.isEmpty()) {
        finish(true);
        return;
    }
    m_timer.start();
}

bool Driver::eventFilter(QObject *watched, QEvent *e)
{
    // Every message a clerk is shown, as one line: a message box, or the error dialog.
    if (e->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
        auto *w = static_cast<QWidget *>(watched);
        QJsonObject shown;
        if (auto *box = qobject_cast<QMessageBox *>(w))
            shown = {{QStringLiteral("shown"), QStringLiteral("message")},
                     {QStringLiteral("title"), box->windowTitle()},
                     {QStringLiteral("text"), box->text()}};
        else if (w->objectName() == QLatin1String("F_Erro"))
            if (auto *memo = w->findChild<QPlainTextEdit *>())
                shown = {{QStringLiteral("shown"), QStringLiteral("error")},
                         {QStringLiteral("title"), w->windowTitle()},
                         {QStringLiteral("text"), memo->toPlainText()}};
        // These lines carry "shown" where a step's line carries "step", so a reader can tell them
        // apart in the one stream. The flush makes each line available at once when the output is
        // a pipe.
        if (!shown.isEmpty()) {
            std::printf("%s\n", QJsonDocument(shown).toJson(QJsonDocument::Compact).constData());
            std::fflush(stdout);
        }
    }
    // The event is only observed: it is passed on so that the window still appears normally.
    return QObject::eventFilter(watched, e);
}

// Runs at most one step per timer tick, which gives the event loop a turn between steps. m_inTick
// stops a tick that arrives while a step is still running from starting the same step again.
void Driver::tick()
{
    if (m_inTick || m_done)
        return;
    const Step &s = m_steps[m_next];
    // A negative value means the step has not been reached yet. The clock starts at the first tick
    // on which the step is due, so time spent waiting for the previous action to return counts
    // towards its time-out and towards a "sleep".
    if (m_waitStart < 0)
        m_waitStart = QDateTime::currentMSecsSinceEpoch();
    if (actionInProgress()) {
        // The step waits for the last action to return, as long as a wait step waits.
        if (QDateTime::currentMSecsSinceEpoch() - m_waitStart > waitTimeout) {
            report(s, false, {}, QStringLiteral("the action before it did not return after %1 ms").arg(waitTimeout));
            finish(false);
        }
        return;
    }
    m_inTick = true;
    QJsonValue result;
    QString error;
    const Outcome o = run(s, result, error);
    // The error is tested before the outcome because run reports a failure by filling error and
    // usually returns Done with it.
    if (!error.isEmpty()) {
        report(s, false, result, error);
        finish(false);
    } else if (o == Outcome::Wait) {
        const qint64 waited = QDateTime::currentMSecsSinceEpoch() - m_waitStart;
        // A "sleep" ends by itself and may be longer than the time-out: after "timeout 5000",
        // "sleep 8000" must still succeed.
        if (s.words[0] != QLatin1String("sleep") && waited > waitTimeout) {
            report(s, false, result, QStringLiteral("timed out after %1 ms").arg(waitTimeout));
            finish(false);
        }
    } else {
        report(s, true, result, {});
        // Marks the clock as unset so the next step starts its own; without this it would inherit
        // the time already used here.
        m_waitStart = -1;
        if (++m_next == m_steps.size())
            finish(true);
    }
    m_inTick = false;
}

void Driver::report(const Step &s, bool ok, const QJsonValue &result, const QString &error)
{
    // A step that typed into a password box shows only its command word, "type ******". The flag
    // is cleared straight after, so it covers this one report.
    const QString command = m_secret ? s.words[0] + QStringLiteral(" ******") : s.text;
    m_secret = false;
    QJsonObject line{{QStringLiteral("step"), int(&s - m_steps.constData()) + 1},
                     {QStringLiteral("line"), s.line},
                     {QStringLiteral("command"), command},
                     {QStringLiteral("ok"), ok}};
    if (!result.isUndefined() && !result.isNull())
        line[QStringLiteral("result")] = result;
    if (!ok) {
        line[QStringLiteral("error")] = error;
        std::fprintf(stderr, "zorvahost: step %d (line %d) %s: %s\n", int(&s - m_steps.constData()) + 1, s.line,
                     command.toUtf8().constData(), error.toUtf8().constData());
    }
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

// The timer is stopped and m_done set before onFinished is called, so a callback that runs an
// event loop cannot start another step.
void Driver::finish(bool ok)
{
    m_timer.stop();
    m_done = true;
    m_failed = !ok;
    if (onFinished)
        onFinished(ok);
}

// The key is the exact title or object name of a visible top-level window. If several match, the
// active modal one wins, as it is the one that can take input; otherwise the last match is
// returned.
QWidget *Driver::window(const QString &key) const
{
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || (w->windowTitle() != key && w->objectName() != key))
            continue;
        if (w == QApplication::activeModalWidget())
            return w;
        found = w;
    }
    return found;
}

// The current window is searched first, so a name used in several open windows means the one the
// script chose. The search goes down to all depths and also finds objects that are not widgets,
// such as actions. error is set only when no window has the name.
QObject *Driver::component(const QString &name, QString &error) const
{
    if (m_current) {
        if (m_current->objectName() == name)
            return m_current;
        if (QObject *o = m_current->findChild<QObject *>(name))
            return o;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->objectName() == name)
            return w;
        if (QObject *o = w->findChild<QObject *>(name))
            return o;
    }
    error = QStringLiteral("no component %1 in the windows shown").arg(name);
    return nullptr;
}

// Runs one step without blocking. Wait asks tick to call again with the same step, so a command
// must do nothing lasting before it returns Wait. A failure is told through error, whatever the
// outcome.
Driver::Outcome Driver::run(const Step &s, QJsonValue &result, QString &error)
{
    const QString &cmd = s.words[0];
    const QStringList args = s.words.mid(1);
    auto needs = [&](qsizetype min, qsizetype max) {
        if (args.size() >= min && args.size() <= max)
            return true;
        error = QStringLiteral("wrong number of arguments");
        return false;
    };
    auto widget = [&](const QString &name) -> QWidget * {
        QObject *o = component(name, error);
        if (o && !o->isWidgetType()) {
            error = QStringLiteral("%1 is not a control").arg(name);
            return nullptr;
        }
        return static_cast<QWidget *>(o);
    };

    if (cmd == QLatin1String("window")) {
        if (!needs(1, 1))
            return Outcome::Done;
        QWidget *w = window(args[0]);
        if (!w)
            return Outcome::Wait;
        m_current = w;
        result = windowInfo(w);
        return Outcome::Done;
    }
    if (cmd == QLatin1String("closed")) {
        if (!needs(1, 1))
            return Outcome::Done;
        // Waits while a matching window is still visible; a window that was never shown counts as
        // closed.
        return window(args[0]) ? Outcome::Wait : Outcome::Done;
    }
    if (cmd == QLatin1String("message")) {
        if (!needs(0, 0))
            return Outcome::Done;
        QMessageBox *box = visibleMessageBox();
        if (!box)
            return Outcome::Wait;
        // Makes the box the current window, so that following "key" steps and name lookups go to
        // it.
        m_current = box;
        result = QJsonObject{{QStringLiteral("title"), box->windowTitle()},
                             {QStringLiteral("text"), box->text()},
                             {QStringLiteral("buttons"), buttonsOf(box)},
                             {QStringLiteral("geometry"), QJsonArray{box->x(), box->y(), box->width(), box->height()}}};
        return Outcome::Done;
    }
    if (cmd == QLatin1String("answer")) {
        if (!needs(1, 1))
            return Outcome::Done;
        QMessageBox *box = visibleMessageBox();
        // Unlike "message", this does not wait for a box: a script uses "message" first when the
        // box may take time to appear.
        if (!box) {
            error = QStringLiteral("no message box is shown");
            return Outcome::Done;
        }
        for (QAbstractButton *b : box->buttons())
            if (plain(b->text()) == args[0]) {
                // Queued because the click can end the box's modal loop and let its caller go on
                // to open another window, none of which should happen inside this step.
                later(b, [b] { b->click(); });
                return Outcome::Done;
            }
        error = QStringLiteral("the message box has no button %1").arg(args[0]);
        return Outcome::Done;
    }
    if (cmd == QLatin1String("click") || cmd == QLatin1String("dblclick")) {
        if (!needs(1, 3))
            return Outcome::Done;
        // One to three arguments are let through above, but two would be an x without a y.
        if (args.size() == 2) {
            error = QStringLiteral("a position needs x and y");
            return Outcome::Done;
        }
        QObject *o = component(args[0], error);
        if (!o)
            return Outcome::Done;
        // An action has no area to click, so it is triggered directly, after the same check for
        // being enabled that a control gets.
        if (auto *a = qobject_cast<QAction *>(o)) {
            if (!a->isEnabled())
                error = QStringLiteral("%1 is disabled").arg(args[0]);
            else
                later(a, [a] { a->trigger(); });
            return Outcome::Done;
        }
        if (!o->isWidgetType()) {
            error = QStringLiteral("%1 cannot be clicked").arg(args[0]);
            return Outcome::Done;
        }
        auto *w = static_cast<QWidget *>(o);
        if (!w->isVisible())
            error = QStringLiteral("%1 is not visible").arg(args[0]);
        else if (!w->isEnabled())
            error = QStringLiteral("%1 is disabled").arg(args[0]);
        if (!error.isEmpty())
            return Outcome::Done;
        QWidget *target = w;
        // In grids, lists and editors the mouse events belong to the viewport, not to the frame
        // around it. A given position is thus counted from the viewport's top left corner, below a
        // table's header.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            target = area->viewport();
        QPoint pos = target->rect().center();
        if (args.size() == 3 && !(toInt(args[1], pos.rx()) && toInt(args[2], pos.ry()))) {
            error = QStringLiteral("the position is not a pair of whole numbers");
            return Outcome::Done;
        }
        const bool twice = cmd == QLatin1String("dblclick");
        QPointer<QWidget> t(target);
        later(target, [t, pos, twice] {
            if (!t)
                return;
            if (twice)
                QTest::mouseDClick(t, Qt::LeftButton, {}, pos);
            else
                QTest::mouseClick(t, Qt::LeftButton, {}, pos);
        });
        return Outcome::Done;
    }
    if (cmd == QLatin1String("focus")) {
        if (!needs(1, 1))
            return Outcome::Done;
        if (QWidget *w = widget(args[0])) {
            // The window is activated first because a control holds the keyboard focus only within
            // the active window.
            w->window()->activateWindow();
            w->setFocus(Qt::OtherFocusReason);
        }
        return Outcome::Done;
    }
    if (cmd == QLatin1String("key")) {
        if (!needs(1, 100))
            return Outcome::Done;
        for (const QString &k : args) {
            // Each argument is one key with its modifiers, in Qt's portable names such as "Ctrl+S"
            // or "Return", so scripts do not depend on the language of the system. Only the first
            // key of a sequence is used.
            const QKeySequence seq(k, QKeySequence::PortableText);
            if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) {
                error = QStringLiteral("unknown key %1").arg(k);
                return Outcome::Done;
            }
            const QKeyCombination combo = seq[0];
            QPointer<QWidget> current(m_current);
            // Each key is queued by itself and finds its target when it is pressed: in "key Tab
            // Return" the Return goes to the control that Tab moved to.
            later(this, [current, combo] {
                if (QWidget *t = keyTarget(current))
                    QTest::keyClick(t, combo.key(), combo.keyboardModifiers());
            });
        }
        return Outcome::Done;
    }
    if (cmd == QLatin1String("type")) {
        if (!needs(1, 1))
            return Outcome::Done;
        QPointer<QWidget> current(m_current);
        const QString text = args[0];
        // What goes into a password box is never echoed.
        auto *edit = qobject_cast<QLineEdit *>(keyTarget(current));
        // Decided before the typing is queued, because report runs as soon as this step returns
        // and needs to know whether to mask the command.
        m_secret = edit && edit->echoMode() != QLineEdit::Normal;
        later(this, [current, text] {
            // Like a keyboard: each character goes to whatever holds the focus when it is
            // typed, so the rest of a value reaches the editor its first key opened.
            for (const QChar c : text)
                if (QWidget *t = keyTarget(current))
                    QTest::keyClicks(t, QString(c));
        });
        return Outcome::Done;
    }
    if (cmd == QLatin1String("select")) {
        if (!needs(2, 2))
            return Outcome::Done;
        QWidget *w = widget(args[0]);
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && plain(tabs->tabText(i)) == args[1]) {
                    QPointer<QTabWidget> t(tabs);
                    later(tabs, [t, i] {
                        if (t)
                            t->setCurrentIndex(i);
                    });
                    return Outcome::Done;
                }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const int i = combo->findText(args[1]);
            if (i >= 0) {
                QPointer<QComboBox> c(combo);
                later(combo, [c, i] {
                    if (!c)
                        return;
                    c->setCurrentIndex(i);
                    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by
                    // the user. It is emitted here so that handlers of that signal run as they
                    // would for a clerk.
                    emit c->activated(i);
                });
                return Outcome::Done;
            }
        } else if (w) {
            error = QStringLiteral("%1 is neither a tab set nor a combo box").arg(args[0]);
            return Outcome::Done;
        }
        // An error already set, such as a control that was not found, is kept because it says more
        // than a missing item.
        if (error.isEmpty())
            error = QStringLiteral("%1 has no item %2").arg(args[0], args[1]);
        return Outcome::Done;
    }
    if (cmd == QLatin1String("close")) {
        if (!needs(0, 1))
            return Outcome::Done;
        QPointer<QWidget> w = args.isEmpty() ? m_current.data() : window(args[0]);
        if (!w) {
            error = QStringLiteral("no such window is shown");
            return Outcome::Done;
        }
        // close() lets the window's own close handling ask a question or refuse, so this step does
        // not prove the window is gone; a "closed" step waits for that.
        later(w, [w] {
            if (w)
                w->close();
        });
        return Outcome::Done;
    }
    if (cmd == QLatin1String("text") || cmd == QLatin1String("enabled") || cmd == QLatin1String("visible")) {
        if (!needs(1, 1))
            return Outcome::Done;
        QObject *o = component(args[0], error);
        if (!o)
            return Outcome::Done;
        if (cmd == QLatin1String("text")) {
            result = textOf(o);
            if (result.isNull())
                error = QStringLiteral("%1 shows no text").arg(args[0]);
        } else if (auto *a = qobject_cast<QAction *>(o)) {
            result = cmd == QLatin1String("enabled") ? a->isEnabled() : a->isVisible();
        } else if (o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            result = cmd == QLatin1String("enabled") ? w->isEnabled() : w->isVisible();
        }
        return Outcome::Done;
    }
    if (cmd == QLatin1String("shows")) {
        // Waits for what a window shows once something it waits for has happened (an answer
        // that comes from another thread).
        if (!needs(2, 2))
            return Outcome::Done;
        // The lookup error goes into a local text and is dropped: a control that does not exist
        // yet is a reason to wait here, where in other steps it is a failure.
        QString ausente;
        QObject *o = component(args[0], ausente);
        // A grid shows the texts of its cells inside the viewport.
        QJsonValue texto = o ? textOf(o) : QJsonValue();
        if (auto *grade = qobject_cast<QAbstractItemView *>(o)) {
            texto = QJsonValue();
            for (const QJsonValue &linha : cellsOf(grade)[QStringLiteral("rows")].toArray())
                for (const QJsonValue &celula : linha.toArray())
                    if (celula.toString().contains(args[1]))
                        texto = celula;
        }
        // Part of the text is enough, with upper and lower case distinguished: waiting for
        // "Enviado" is satisfied by "Enviado em 10:30", and the whole text is returned as the
        // result.
        if (!texto.isString() || !texto.toString().contains(args[1]))
            return Outcome::Wait;
        result = texto;
        return Outcome::Done;
    }
    if (cmd == QLatin1String("items")) {
        if (!needs(1, 1))
            return Outcome::Done;
        if (QWidget *w = widget(args[0])) {
            QJsonArray items;
            if (auto *combo = qobject_cast<QComboBox *>(w))
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
            else if (auto *tabs = qobject_cast<QTabWidget *>(w))
                for (int i = 0; i < tabs->count(); ++i) {
                    // Hidden tabs are left out, in line with "select", which cannot choose them.
                    if (tabs->isTabVisible(i))
                        items << plain(tabs->tabText(i));
                }
            else
                error = QStringLiteral("%1 has no items").arg(args[0]);
            result = items;
        }
        return Outcome::Done;
    }
    if (cmd == QLatin1String("buttons")) {
        if (!needs(1, 1))
            return Outcome::Done;
        if (QWidget *w = widget(args[0]))
            result = buttonsOf(w);
        return Outcome::Done;
    }
    if (cmd == QLatin1String("cells")) {
        if (!needs(1, 1))
            return Outcome::Done;
        if (QWidget *w = widget(args[0])) {
            if (auto *view = qobject_cast<QAbstractItemView *>(w))
                result = cellsOf(view);
            else
                error = QStringLiteral("%1 is not a grid").arg(args[0]);
        }
        return Outcome::Done;
    }
    if (cmd == QLatin1String("geometry")) {
        if (!needs(1, 1))
            return Outcome::Done;
        if (QWidget *w = widget(args[0])) {
            // A window's position is given on the screen, a control's inside its window. The
            // latter is the same origin as "columnSpans" in the result of "cells".
            const QPoint p = w->isWindow() ? w->pos() : w->mapTo(w->window(), QPoint());
            result = QJsonArray{p.x(), p.y(), w->width(), w->height()};
        }
        return Outcome::Done;
    }
    if (cmd == QLatin1String("grab")) {
        if (!needs(2, 2))
            return Outcome::Done;
        QObject *o = component(args[0], error);
        if (o && !o->isWidgetType())
            error = QStringLiteral("%1 is not a control").arg(args[0]);
        else if (o && !static_cast<QWidget *>(o)->grab().save(args[1], "PNG"))
            error = QStringLiteral("cannot write %1").arg(args[1]);
        if (error.isEmpty())
            result = args[1];
        return Outcome::Done;
    }
    if (cmd == QLatin1String("focused")) {
        if (!needs(0, 0))
            return Outcome::Done;
        QWidget *f = QApplication::focusWidget();
        QWidget *active = QApplication::activeWindow();
        result = QJsonObject{{QStringLiteral("window"), active ? active->objectName() : QString()},
                             {QStringLiteral("widget"), f ? f->objectName() : QString()}};
        return Outcome::Done;
    }
    if (cmd == QLatin1String("sleep") || cmd == QLatin1String("timeout")) {
        int ms = 0;
        if (!needs(1, 1))
            return Outcome::Done;
        if (!toInt(args[0], ms) || ms < 0) {
            error = QStringLiteral("%1 is not a number of milliseconds").arg(args[0]);
            return Outcome::Done;
        }
        if (cmd == QLatin1String("timeout")) {
            // Holds for the steps that follow, until another "timeout" step, and also for how long
            // a step waits for an earlier action to return.
            waitTimeout = ms;
            return Outcome::Done;
        }
        return QDateTime::currentMSecsSinceEpoch() - m_waitStart >= ms ? Outcome::Done : Outcome::Wait;
    }
    error = QStringLiteral("unknown step %1").arg(cmd);
    return Outcome::Done;
}

// Returns true only when it found nothing left to close. Otherwise it queues what is to be closed
// and returns false, so the caller has to call again until it gets true.
bool closeAllWindows()
{
    // The topmost modal window first: the windows under it wait for it. A question is answered
    // "Não" (nothing is saved), else "Cancelar", else as its escape key would. Each is acted on
    // from the event loop, not from here: a window that asks a question on closing shows it in a
    // modal loop of its own, and the caller (a timer) must come again to answer it.
    if (QMessageBox *box = visibleMessageBox()) {
        QAbstractButton *b = nullptr;
        // The outer loop goes by caption, so the preference order decides and not the order of the
        // buttons: a box with "Sim", "Cancelar" and "Não" gets "Não". fromUtf8 is needed for the
        // accented letter.
        for (const char *texto : {"Não", "Cancelar", "No", "Cancel"})
            for (QAbstractButton *x : box->buttons())
                if (!b && plain(x->text()) == QString::fromUtf8(texto))
                    b = x;
        // With none of the known captions, the box's escape button is used, then its last button,
        // so a box with a single "OK" is still dismissed. A box with no buttons at all is rejected
        // below.
        if (!b)
            b = box->escapeButton();
        if (!b && !box->buttons().isEmpty())
            b = box->buttons().constLast();
        QPointer<QMessageBox> alvo(box);
        QPointer<QAbstractButton> botao(b);
        later(box, [alvo, botao] {
            if (botao)
                botao->click();
            else if (alvo)
                alvo->reject();
        });
        return false;
    }
    // Only the modal window is closed in this pass; the windows it blocks are left for a later
    // call, once it has gone.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        later(modal, [m = QPointer<QWidget>(modal)] {
            if (m)
                m->close();
        });
        return false;
    }
    // Reached only with no message box and no modal window. Each visible window is asked to close,
    // but as one may still refuse or ask something, the answer stays false until a later call
    // finds none visible.
    bool none = true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            later(w, [x = QPointer<QWidget>(w)] {
                if (x)
                    x->close();
            });
            none = false;
        }
    return none;
}

} // namespace host
