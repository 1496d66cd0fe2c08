// Editing in the grid: the cell editors of each kind, the check of a typed value before it goes
// into the field, Enter and Tab from cell to cell, appending, inserting and deleting rows, and
// the banded column titles.
#include "controls/DBGrid.h"

#include "core/Errors.h"
#include "core/Format.h"
#include "db/Field.h"
#include "ui/Guard.h"
#include "ui/UiSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace platform::controls {

using db::Dataset;
using db::Field;

namespace {

// A line of text with a button at its right.
class ButtonEditor : public QWidget {
public:
    explicit ButtonEditor(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        line = new QLineEdit(this);
        line->setFrame(false);
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("EditButton"));
        button->setText(QStringLiteral("..."));
        // The button must not take the focus: a click on it would otherwise make the line lose the
        // focus, and eventFilter would commit and close the editor before the click is handled.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(line, 1);
        layout->addWidget(button);
        // The view gives the focus to the editor as a whole; the proxy passes it on to the line,
        // where the typing goes.
        setFocusProxy(line);
    }
    QLineEdit *line;
    QToolButton *button;
};

// The text line inside an editor, or null for a combo box. ButtonEditor declares no Q_OBJECT, so
// it has to be found by dynamic_cast; qobject_cast cannot tell it from a plain QWidget.
QLineEdit *lineOf(QWidget *editor)
{
    if (auto *b = dynamic_cast<ButtonEditor *>(editor))
        return b->line;
    return qobject_cast<QLineEdit *>(editor);
}

// The column's own mask, or day/month/year with digits only. The part after the semicolon is the
// character shown for a blank, so an empty field reads __/__/____ on the screen.
QString dateMask(const DBGridColumn &col)
{
    return col.editMask.isEmpty() ? QStringLiteral("99/99/9999;_") : col.editMask;
}

} // namespace

// ---- delegate ----------------------------------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // A cell whose style has a picture shows the picture, 14 pixels from its left and 2 from its
    // top, instead of its text.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The handler is asked before anything is drawn, because the picture and the button it
        // puts into the style decide how the cell is painted.
        DBGridColumn *col = column(index);
        CellStyle st;
        if (col && m_grid->onDrawCell) {
            st.selected = option.state.testFlag(QStyle::State_Selected);
            m_grid->onDrawCell(index.row(), *col, st);
        }
        if (st.icon.isNull()) {
            QStyledItemDelegate::paint(painter, option, index);
        } else {
            // The item is still drawn by the style, only without text and icon, so that its
            // background and selection appear beneath the picture.
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            opt.text.clear();
            opt.icon = QIcon();
            opt.features &= ~QStyleOptionViewItem::HasDisplay;
            const QWidget *w = opt.widget;
            (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
            st.icon.paint(painter, QRect(option.rect.topLeft() + QPoint(14, 2), QSize(16, 16)));
        }
        // Drawn last, so that the button lies over the text or picture. It uses the same rectangle
        // that cellButtonRect gives for clicks; the two must stay the same.
        if (st.button) {
            QStyleOptionButton b;
            b.rect = botao(option.rect);
            b.text = QStringLiteral("...");
            b.state = QStyle::State_Enabled | QStyle::State_Raised;
            const QWidget *w = option.widget;
            (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, painter, w);
        }
    }

    // The button of a cell: at its right end, as high as the cell.
    static QRect botao(const QRect &celula)
    {
        // QRect::right() is the last pixel inside the cell. A cell from x 0 with width 100 has
        // right() 99, so the button covers 80 to 98 and leaves one pixel free at the right, as it
        // does at the top and bottom.
        return QRect(celula.right() - 19, celula.top() + 1, 19, celula.height() - 2);
    }

    // Asks onDrawCell for a cell's style outside painting. cellButtonRect uses it to learn whether
    // the cell shows a button, so the handler also runs on mouse presses and must have no side
    // effects that count on painting.
    CellStyle style(const QModelIndex &index) const
    {
        CellStyle st;
        DBGridColumn *col = column(index);
        if (col && m_grid->onDrawCell)
            m_grid->onDrawCell(index.row(), *col, st);
        return st;
    }

    // An index's column counts the visible columns, not the places in the full column list. The
    // result can be null, and the callers test for it.
    DBGridColumn *column(const QModelIndex &index) const { return m_grid->visibleColumn(index.column()); }

    // Builds the editor for the column's kind and remembers it together with its index; commit,
    // runButton and eventFilter work on that pair. A null result means that the cell opens no
    // editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        DBGridColumn *col = column(index);
        if (!col)
            return nullptr;
        QWidget *editor = nullptr;
        switch (col->editor) {
        case ColumnEditor::CheckBox: return nullptr; // toggled in place
        case ColumnEditor::Lookup: {
            auto *combo = new QComboBox(parent);
            // The list is filled once, when the editor opens. Without an active lookup dataset, or
            // when either field is not found, the combo box stays empty. Each entry shows the list
            // field and carries the key field as its data, which valueOf returns.
            Dataset *lds = col->lookupSource ? col->lookupSource->dataSet() : nullptr;
            Field *k = lds && lds->active() ? lds->findField(col->lookupKeyField) : nullptr;
            Field *l = lds && lds->active() ? lds->findField(col->lookupListField) : nullptr;
            if (k && l)
                for (int r = 0; r < lds->recordCount(); ++r)
                    combo->addItem(lds->displayTextAt(r, *l), lds->valueAt(r, *k));
            editor = combo;
            break;
        }
        case ColumnEditor::Button: {
            auto *b = new ButtonEditor(parent);
            // Keys and focus changes reach the inner line, not the ButtonEditor around it, so the
            // filter has to sit on the line itself. createEditor is const and installEventFilter
            // takes a non-const object, hence the cast.
            b->line->installEventFilter(const_cast<GridDelegate *>(this));
            QObject::connect(b->button, &QToolButton::clicked, b, [this, b, col] { runButton(b, *col); });
            editor = b;
            break;
        }
        default: {
            auto *line = new QLineEdit(parent);
            line->setFrame(false);
            // textEdited is sent for the user's changes only, so the setText in the handler does
            // not call it again.
            if (col->editor == ColumnEditor::UpperText)
                QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString &t) {
                    // setText moves the cursor to the end. Without restoring the position, a
                    // letter typed in the middle of a word would throw the cursor behind the last
                    // one.
                    const int pos = line->cursorPosition();
                    line->setText(t.toUpper());
                    line->setCursorPosition(pos);
                });
            if (col->editor == ColumnEditor::Date)
                line->setInputMask(dateMask(*col));
            if (col->editor == ColumnEditor::Numeric)
                line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            editor = line;
        }
        }
        Q_UNUSED(option);
        editor->setObjectName(QStringLiteral("CellEditor"));
        // From here on openEditor reports this editor, and eventFilter lets events of other
        // widgets pass.
        m_open = editor;
        m_openIndex = index;
        return editor;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // The base class deletes the editor later, not at once, so it has to be forgotten here.
        // The comparison keeps a newer editor that has already taken its place.
        if (m_open == editor)
            m_open = nullptr;
        if (QLineEdit *line = lineOf(editor))
            line->removeEventFilter(const_cast<GridDelegate *>(this));
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // Fills the editor from the dataset's value in the index's row. runButton calls it again to
    // show what a button's handler has stored.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        DBGridColumn *col = column(index);
        Field *f = col ? col->field() : nullptr;
        Dataset *ds = m_grid->dataset();
        if (!col || !f || !ds)
            return;
        const QVariant v = ds->valueAt(index.row(), *f);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Keys are compared as text, so the field and the lookup's key may hold variants of
            // different types. The first match wins; without one the index is -1, nothing is
            // selected, and valueOf gives a null value.
            const QString key = db::variantToText(v);
            int found = -1;
            for (int i = 0; i < combo->count() && found < 0; ++i)
                if (db::variantToText(combo->itemData(i)) == key)
                    found = i;
            combo->setCurrentIndex(found);
            return;
        }
        QLineEdit *line = lineOf(editor);
        if (!line)
            return;
        if (col->editor == ColumnEditor::Date)
            line->setText(v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
        else
            line->setText(index.data(Qt::EditRole).toString());
        // With everything selected, the first character typed replaces the old value.
        line->selectAll();
    }

    // The value the editor holds, as the field takes it; raises for a text that is no value.
    QVariant valueOf(QWidget *editor, const DBGridColumn &col) const
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
        QLineEdit *line = lineOf(editor);
        if (!line)
            return {};
        // For a masked line, text() leaves out the blanks but keeps the separators.
        const QString text = line->text();
        switch (col.editor) {
        case ColumnEditor::Date: {
            // An untouched date with the default mask reads as "//", not as an empty text. Having
            // no digit at all is what marks it as empty, and the field then becomes null instead
            // of the date being refused.
            if (!text.contains(QRegularExpression(QStringLiteral("\\d"))))
                return {};
            QDateTime d;
            if (!textToDateTime(text, d))
                throw Exception(QStringLiteral("'%1' não é uma data válida").arg(text));
            return d;
        }
        case ColumnEditor::Numeric: {
            // An emptied number becomes null, not zero.
            if (text.trimmed().isEmpty())
                return {};
            Field *f = col.field();
            if (f && f->dataType() == db::FieldType::BCD) {
                // an exact value stays exact: read as typed, rounded to the column's decimals
                Decimal value;
                if (!textToDecimal(text, value))
                    throw Exception(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
                // With two decimals, 2.345 becomes 2.35 and -2.345 becomes -2.35. The clamp keeps
                // a column's setting within the scales that Decimal can hold.
                return toVariant(
                    value.rounded(std::clamp(col.decimals, 0, Decimal::kMaxScale), Rounding::HalfAwayFromZero));
            }
            double d = 0;
            if (!textToFloat(text, d))
                throw Exception(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
            // rounded to the column's decimals as the plant reads them (half away from zero)
            const QString rounded = formatFloat(
                col.decimals > 0 ? QStringLiteral("0.") + QString(col.decimals, u'0') : QStringLiteral("0"), d);
            textToFloat(rounded, d);
            return d;
        }
        // Made upper case again here, because text put in by setEditorData does not pass through
        // the textEdited handler.
        case ColumnEditor::UpperText: return text.isEmpty() ? QVariant() : QVariant(text.toUpper());
        default: return text.isEmpty() ? QVariant() : QVariant(text);
        }
    }

    // Writes through the grid's writeCell, not through the model, which is why commit can pass a
    // null model. An exception from valueOf or writeCell ends in the guard and sets m_refused,
    // since this method has no result of its own.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        DBGridColumn *col = column(index);
        // Writing can show a message or move the focus, which may ask for another commit. The flag
        // turns such a nested call away, so the value is written once.
        if (!col || m_committing)
            return;
        m_committing = true;
        m_refused = !ui::guarded([&] { m_grid->writeCell(index, valueOf(editor, *col)); });
        m_committing = false;
    }

    // Writes the open editor's value; false when refused.
    bool commit(QWidget *editor, const QModelIndex &index) const
    {
        // Cleared first, because setModelData can return early without touching it, and a refusal
        // from an earlier commit would then be reported again.
        m_refused = false;
        setModelData(editor, nullptr, index);
        return !m_refused;
    }

    // The editor in use (one the view has let go of is hidden and no longer counts).
    QWidget *openEditor() const { return m_open && m_openIndex.isValid() && !m_open->isHidden() ? m_open : nullptr; }
    // A persistent index, so it follows its cell when rows are inserted or removed while the
    // editor is open.
    QModelIndex openIndex() const { return m_openIndex; }
    // The grid is going: editors losing the focus now must not reach it.
    void detach() { m_detached = true; }

    // Runs the column's handler for a click on the button or for F3. The handler may close the
    // editor, so afterwards the pointer is only compared with openEditor() until it is known to be
    // the one still in use.
    void runButton(QWidget *editor, DBGridColumn &col) const
    {
        if (!col.onButtonClick)
            return;
        const QModelIndex index = m_openIndex;
        ui::guarded([&] { col.onButtonClick(col); });
        // the handler usually stores a value: show it (in a new editor when putting the record
        // into edit closed this one)
        if (openEditor() == editor) {
            setEditorData(editor, index);
            if (QLineEdit *line = lineOf(editor))
                line->setFocus();
        } else if (!openEditor()) {
            m_grid->reopenEditor();
        }
    }

protected:
    // Decides what keys and a lost focus do to the open editor. Enter and Tab go to the grid,
    // which commits and moves on; a lost focus commits here, and the editor closes only when the
    // value was accepted. What is not handled goes to the base class.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        QWidget *editor = openEditor();
        // Tested before m_grid is used anywhere below, since the grid may be in the middle of its
        // destruction.
        if (m_detached)
            return false;
        auto *target = qobject_cast<QWidget *>(object);
        if (!editor || !target || (target != editor && !editor->isAncestorOf(target)))
            return false; // an editor on its way out
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            DBGridColumn *col = column(m_openIndex);
            if (key->key() == Qt::Key_F3 && col && col->editor == ColumnEditor::Button) {
                runButton(editor, *col);
                return true;
            }
            // Taken before the base class sees them, because it has its own handling of Enter and
            // Tab, which would bypass the grid's cell navigation.
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter: return m_grid->handleEditingKey(key);
            default: break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Closing an editor takes the focus from it too. Committing here would write a value a
            // second time, or write one that is being discarded.
            if (m_grid->m_closingEditor || m_grid->m_resetting)
                return false; // the view is letting the editor go
            if (m_committing || QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
                static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
                return true; // a message, the list of a drop-down or another window: the editor stays
            QWidget *to = QApplication::focusWidget();
            // The focus only moved within the editor, for instance from the ButtonEditor to its
            // line, so editing goes on.
            if (to && (to == editor || editor->isAncestorOf(to)))
                return false;
            if (!commit(editor, m_openIndex)) {
                // The focus change is still under way, so the focus is taken back once the event
                // loop runs again. With the editor as context, the call is dropped if the editor
                // is deleted first.
                QTimer::singleShot(0, editor, [editor] { editor->setFocus(); });
                return true;
            }
            // The value is already written, so the view is only asked to close. NoHint keeps it
            // from opening the editor of a neighbouring cell.
            emit const_cast<GridDelegate *>(this)->closeEditor(editor, NoHint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DBGrid *m_grid;
    mutable QPointer<QWidget> m_open;
    // The overrides of the Qt delegate are const, yet they have to record the editor and the
    // outcome of a commit, hence the mutable members. The QPointer turns null by itself when the
    // editor is deleted.
    mutable QPersistentModelIndex m_openIndex;
    mutable bool m_refused = false;
    mutable bool m_committing = false;
    bool m_detached = false;
};

// ---- banded titles ------------------------------------------------------------------------------

// The column titles with a strip of band titles above them. A column in a band has its title
// in the lower part; a column in none takes the whole height.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(DBGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

    // Zero without bands, so the header then looks like a plain one. Otherwise the text's height
    // and 6 pixels more: a font 13 pixels high gives a strip of 19.
    int bandHeight() const { return m_grid->m_bands.empty() ? 0 : fontMetrics().height() + 6; }

    // The first band that holds the column at this visual position, or null. A band with first 2
    // and count 3 holds 2, 3 and 4. Bands are stored by visual position, so callers with a logical
    // index convert it first.
    const DBGrid::Band *bandOf(int visual) const
    {
        for (const DBGrid::Band &b : m_grid->m_bands)
            if (visual >= b.first && visual < b.first + b.count)
                return &b;
        return nullptr;
    }

    // A band's place in the header's viewport.
    QRect bandArea(const DBGrid::Band &b) const
    {
        int left = -1, right = -1;
        for (int v = b.first; v < b.first + b.count && v < count(); ++v) {
            const int logical = logicalIndex(v);
            if (isSectionHidden(logical))
                continue;
            const int x = sectionViewportPosition(logical);
            if (left < 0)
                left = x;
            right = x + sectionSize(logical);
        }
        return left < 0 ? QRect() : QRect(left, 0, right - left, bandHeight());
    }

    // Adds the strip to the height of the titles. sectionSizeFromContents leaves the strip out, so
    // it is counted once.
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        s.rheight() += bandHeight();
        return s;
    }

protected:
    // A title's size is measured once per text and look for the whole process: grids made for
    // each action show the same titles each time, and a grid fits its columns at each reset of
    // its rows. A header styled by a style sheet, or whose model gives a title a size, a font or
    // an icon of its own, is measured by QHeaderView each time.
    QSize sectionSizeFromContents(int logical) const override
    {
        // polished first: a style sheet marks the header only when it is polished
        ensurePolished();
        if (testAttribute(Qt::WA_StyleSheet) || !model())
            return QHeaderView::sectionSizeFromContents(logical);
        for (int role : {int(Qt::SizeHintRole), int(Qt::FontRole), int(Qt::DecorationRole)})
            if (model()->headerData(logical, orientation(), role).isValid())
                return QHeaderView::sectionSizeFromContents(logical);
        // The null state is read from the same text that serves as the key, since QString treats
        // null and empty as equal when comparing.
        const QString texto = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
        Medida m{texto, texto.isNull(), font(), style(), isSortIndicatorShown(), logicalDpiX(), logicalDpiY()};
        auto &cache = medidas();
        auto it = cache.constFind(m);
        if (it == cache.cend()) {
            // A plain limit on the memory used: at 4096 entries the cache starts again from empty,
            // and the titles are measured anew as they are needed.
            if (cache.size() >= 4096)
                cache.clear();
            it = cache.insert(m, QHeaderView::sectionSizeFromContents(logical));
        }
        return *it;
    }

    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        // Only the titles beneath a band move down; the strip above them is left for paintEvent.
        QRect r = rect;
        if (bandOf(visualIndex(logical)))
            r.setTop(r.top() + bandHeight());
        QHeaderView::paintSection(painter, r, logical);
    }

    void paintEvent(QPaintEvent *e) override
    {
        // The titles are painted first and the bands over them, so that a band covers the section
        // borders within its strip.
        QHeaderView::paintEvent(e);
        if (m_grid->m_bands.empty())
            return;
        QPainter p(viewport());
        for (const DBGrid::Band &b : m_grid->m_bands) {
            const QRect r = bandArea(b);
            if (r.isEmpty())
                continue;
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = r;
            opt.section = 0;
            opt.position = QStyleOptionHeader::Middle;
            opt.text = b.title;
            opt.textAlignment = Qt::AlignCenter;
            style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        }
    }

private:
    DBGrid *m_grid;

    // Everything a plain title's size depends on.
    struct Medida {
        QString texto;
        bool nulo; // a null title gets no margin, an empty one does (equal as texts)
        QFont fonte;
        const QStyle *estilo;
        bool ordem;
        int dpiX, dpiY;
        bool operator==(const Medida &o) const
        {
            return estilo == o.estilo && ordem == o.ordem && dpiX == o.dpiX && dpiY == o.dpiY && nulo == o.nulo &&
                   fonte == o.fonte && texto == o.texto;
        }
        friend size_t qHash(const Medida &m, size_t seed = 0)
        {
            // The hash leaves out `nulo`. A null and an empty title therefore share a hash, but
            // operator== still keeps them apart. A new field that affects the size must go into
            // operator==.
            return qHashMulti(seed, m.texto, m.fonte, quintptr(m.estilo), m.ordem, m.dpiX, m.dpiY);
        }
    };
    static QHash<Medida, QSize> &medidas()
    {
        static QHash<Medida, QSize> m;
        return m;
    }
};

// ---- grid --------------------------------------------------------------------------------------

void DBGrid::installEditing()
{
    // bandRect and columnTitlesRect cast the horizontal header to GridHeader without a check, so
    // no other kind of header may be set later.
    setHorizontalHeader(new GridHeader(this));
    m_delegate = new GridDelegate(this);
    // The view does not own its delegate; it is deleted as a child of the grid.
    setItemDelegate(m_delegate);
}

// From this call on, the delegate's event filter does nothing, so editors losing the focus during
// destruction no longer commit.
void DBGrid::shutDownEditing()
{
    if (m_delegate)
        m_delegate->detach();
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class moves the focus away from the editor while it closes it. The flag tells
    // eventFilter that this loss of focus must not commit.
    m_closingEditor = true;
    QTableView::closeEditor(editor, hint);
    m_closingEditor = false;
}

void DBGrid::reopenEditor()
{
    // The view opens no editor while it believes it is still editing, so its state is reset first.
    setState(NoState);
    QAbstractItemView::edit(currentIndex());
}

QWidget *DBGrid::cellEditor() const
{
    return m_delegate ? m_delegate->openEditor() : nullptr;
}

// True also when no editor is open, so callers can take the result as leave to go on.
bool DBGrid::commitOpenEditor()
{
    QWidget *editor = cellEditor();
    return !editor || m_delegate->commit(editor, m_delegate->openIndex());
}

// Handles Enter and Tab typed in an editor: commit, close, then move. The key counts as used in
// every case, even when nothing moves.
bool DBGrid::handleEditingKey(QKeyEvent *e)
{
    if (QWidget *editor = cellEditor()) {
        if (!commitOpenEditor())
            return true;            // refused: the focus stays in the cell
        if (cellEditor() == editor) // writing may have closed it already
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Shift reverses Enter as well as Tab. Qt reports Shift+Tab mostly as Key_Backtab, so both
    // forms are tested.
    const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
    if (cellNavigation == CellNavigation::Off) {
        if (!enter)
            focusNextPrevChild(!back); // Tab leaves the grid
        return true;
    }
    moveToNextCell(!back);
    return true;
}

// Walks from `from` in the direction of `step` and returns the first column that takes the focus,
// or -1. A start outside the visible columns is allowed and gives -1 at once, which is how
// moveToNextCell notices the end of a row.
int DBGrid::focusableColumn(int from, int step) const
{
    const auto cols = visibleColumns();
    for (int i = from; i >= 0 && i < cols.size(); i += step)
        if (cols[i]->focusable)
            return i;
    return -1;
}

// Goes to the next focusable column of the row and, when there is none, to the neighbouring row if
// the navigation allows it. With columns 0 to 3 and 3 selected, going forward searches from 4,
// finds nothing, and continues at the first focusable column of the next row.
void DBGrid::moveToNextCell(bool forward)
{
    const int step = forward ? 1 : -1;
    const int next = focusableColumn(selectedIndex() + step, step);
    if (next >= 0) {
        setSelectedIndex(next);
        return;
    }
    Dataset *ds = dataset();
    if (cellNavigation != CellNavigation::ToNextRow || !ds || !ds->active())
        return;
    const int first = focusableColumn(forward ? 0 : visibleColumnCount() - 1, step);
    ui::guarded([&] {
        // Called before the row changes; if it raises, the guard ends the move and neither row nor
        // column changes.
        ds->checkBrowseMode();
        if (forward) {
            if (ds->recNo() < ds->recordCount())
                ds->next();
            else if (allowInsert && !isReadOnly() && !ds->readOnly())
                ds->append();
            else
                return;
        } else {
            if (ds->recNo() <= 1)
                return;
            ds->prior();
        }
        if (first >= 0)
            setSelectedIndex(first);
    });
}

bool DBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const DBGridColumn *col = index.isValid() ? visibleColumn(index.column()) : nullptr;
    // This is the common way into editing, so keys, clicks and reopenEditor are all refused for a
    // column that takes no focus.
    if (col && !col->focusable)
        return false;
    return QTableView::edit(index, trigger, event);
}

void DBGrid::mousePressEvent(QMouseEvent *e)
{
    attachModel();
    const QPoint pos = e->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const auto cols = visibleColumns();
    if (index.isValid() && index.column() < cols.size() && !cols[index.column()]->focusable) {
        e->accept(); // a column that takes no focus ignores clicks
        return;
    }
    // Worked out before the base class handles the press, which may scroll the grid and move the
    // cell away from under the mouse. The handler runs afterwards, when the press has already been
    // handled as a normal click.
    const bool botao = index.isValid() && index.column() < cols.size() && e->button() == Qt::LeftButton &&
                       cellButtonRect(index.row(), cols[index.column()]->fieldName).contains(pos);
    QTableView::mousePressEvent(e);
    if (botao && onCellButtonClick) {
        DBGridColumn *col = cols[index.column()];
        const int row = index.row();
        ui::guarded([&] { onCellButtonClick(row, *col); });
    }
}

// Empty when the column is not visible, the row does not exist or the cell's style shows no
// button, so contains() on the result is simply false.
QRect DBGrid::cellButtonRect(int row, const QString &fieldName) const
{
    attachModel();
    const int c = visibleIndexOf(fieldName);
    const GridDelegate *d = m_delegate;
    if (c < 0 || !d)
        return {};
    const QModelIndex index = model()->index(row, c);
    if (!index.isValid() || !d->style(index).button)
        return {};
    return GridDelegate::botao(visualRect(index));
}

// The keys by which the grid edits rows itself; true when the key was used.
bool DBGrid::handleRowKey(QKeyEvent *e)
{
    Dataset *ds = dataset();
    const bool editable = ds && ds->active() && !isReadOnly() && !ds->readOnly();
    const int key = e->key();
    // Stands before the test for `editable`, so that a read-only grid can still be walked with
    // Enter and Tab.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        cellNavigation != CellNavigation::Off) {
        moveToNextCell(!(key == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier)));
        return true;
    }
    if (!editable)
        return false;
    // Down appends only on the last record or in an empty dataset; elsewhere it returns false and
    // stays an ordinary cursor key.
    if (key == Qt::Key_Down && allowInsert && e->modifiers() == Qt::NoModifier &&
        (ds->isEmpty() || ds->recNo() == ds->recordCount())) {
        ui::guarded([&] {
            ds->checkBrowseMode();
            ds->append();
        });
        return true;
    }
    if (key == Qt::Key_Insert && allowInsert && e->modifiers() == Qt::NoModifier) {
        ui::guarded([&] { ds->insert(); });
        return true;
    }
    if (key == Qt::Key_Delete && allowDelete && (e->modifiers() & Qt::ControlModifier) && !ds->isEmpty()) {
        // The question is asked inside the guard, so an error while deleting is handled there too,
        // and the key counts as used even when the user cancels.
        ui::guarded([&] {
            if (ui::messageDlg(QStringLiteral("Excluir registro?"), ui::MsgType::Confirmation, ui::mbOKCancel) ==
                ui::mrOk)
                ds->deleteRecord();
        });
        return true;
    }
    return false;
}

void DBGrid::addBand(const QString &title, int firstColumn, int columnCount)
{
    // A count below 1 is raised to 1, so each band spans at least one column.
    m_bands.push_back(Band{title, firstColumn, std::max(1, columnCount)});
    QTableView::horizontalHeader()->updateGeometry();
    // The header's height hint has changed with the strip, so the grid must lay out its header and
    // rows again.
    updateGeometries();
    QTableView::horizontalHeader()->viewport()->update();
}

void DBGrid::clearBands()
{
    m_bands.clear();
    QTableView::horizontalHeader()->updateGeometry();
    updateGeometries();
}

QString DBGrid::bandTitle(int band) const
{
    return band >= 0 && band < bandCount() ? m_bands[size_t(band)].title : QString();
}

QRect DBGrid::bandRect(int band) const
{
    if (band < 0 || band >= bandCount())
        return {};
    const Band &b = m_bands[size_t(band)];
    // The band is cut at the last visible column: with first 4, count 3 and five visible columns,
    // min(7, 5) - 1 gives 4, so only column 4 is measured.
    const QRect columns = columnsRect(b.first, std::min(b.first + b.count, visibleColumnCount()) - 1);
    if (columns.isEmpty())
        return {};
    auto *header = static_cast<GridHeader *>(QTableView::horizontalHeader());
    return QRect(columns.left(), header->y(), columns.width(), header->bandHeight());
}

QRect DBGrid::columnTitlesRect(int firstColumn, int columnCount) const
{
    const QRect columns = columnsRect(firstColumn, firstColumn + columnCount - 1);
    if (columns.isEmpty())
        return {};
    auto *header = static_cast<GridHeader *>(QTableView::horizontalHeader());
    // The first column decides for the whole range. Under a band of 19 in a header 40 high, the
    // titles begin at 19 and are 21 high; without a band they take all 40.
    const int top = header->bandOf(firstColumn) ? header->bandHeight() : 0;
    return QRect(columns.left(), header->y() + top, columns.width(), header->height() - top);
}

} // namespace platform::controls
