/*
 * Carries values both ways between a widget and its field. Signals of the data source lead to
 * setEditable and showField; user input passes through beginChange, which marks it pending, and
 * updateRecord, which hands it to writeField. updateRecord is also registered with the dataset as
 * a record writer and runs when the control is left. Focus events end in the enter and exit
 * handlers, and a failed exit brings the focus back.
 */
#include "controls/DataControl.h"

#include "core/Errors.h"
#include "ui/Guard.h"

#include <QFocusEvent>
#include <QWidget>

namespace platform::controls {

using db::DatasetState;

DataControl::DataControl(QWidget *self) : m_self(self) {}

DataControl::~DataControl()
{
    for (const auto &c : m_links)
        QObject::disconnect(c);
    // The writer captures this control, so it must not outlive it; the guarded pointer is null if
    // the dataset went first.
    if (m_linkedDataset && m_writerId)
        m_linkedDataset->removeRecordWriter(m_writerId);
}

void DataControl::bind(db::DataSource *source, const QString &fieldName)
{
    m_fieldName = fieldName;
    setDataSource(source);
}

void DataControl::setDataSource(db::DataSource *source)
{
    for (const auto &c : m_links)
        QObject::disconnect(c);
    m_links.clear();
    m_source = source;
    if (source) {
        m_links << QObject::connect(source, &db::DataSource::changed, m_self, [this] { sourceChanged(); });
        m_links << QObject::connect(source, &db::DataSource::datasetChanged, m_self, [this] { datasetChanged(); });
    }
    // Called for a null source too, so that the writer is taken off the old dataset.
    datasetChanged();
}

void DataControl::setDataField(const QString &name)
{
    m_fieldName = name;
    relink();
}

void DataControl::datasetChanged()
{
    db::Dataset *ds = dataset();
    // An unchanged dataset keeps its writer, so each control has one registration at most.
    if (m_linkedDataset != ds) {
        if (m_linkedDataset && m_writerId)
            m_linkedDataset->removeRecordWriter(m_writerId);
        m_writerId = 0;
        m_linkedDataset = ds;
        if (ds)
            m_writerId = ds->addRecordWriter([this] { updateRecord(); });
    }
    relink();
}

void DataControl::relink()
{
    m_modified = false;
    setEditable(canModify());
    if (isBound())
        showField(field());
}

void DataControl::sourceChanged()
{
    // A change signalled while this control starts the edit or writes is its own: refreshing here
    // would clear m_modified and put the field's old value over the typed one.
    if (m_writing || m_starting)
        return;
    setEditable(canModify());
    refresh();
}

db::Field *DataControl::field() const
{
    db::Dataset *ds = dataset();
    if (!ds || !ds->active() || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

void DataControl::setReadOnly(bool on)
{
    m_readOnly = on;
    setEditable(canModify());
}

bool DataControl::canModify() const
{
    if (m_readOnly)
        return false;
    if (!isBound())
        return true;
    db::Field *f = field();
    db::Dataset *ds = dataset();
    if (!f || !ds || f->readOnly() || f->isCalculated() || !m_source->enabled())
        return false;
    const DatasetState st = ds->state();
    if (st == DatasetState::Edit || st == DatasetState::Insert)
        return true;
    // A browsed record counts as editable only with auto edit, because beginChange will then call
    // edit().
    return st == DatasetState::Browse && m_source->autoEdit() && !ds->readOnly();
}

void DataControl::refresh()
{
    m_modified = false;
    if (isBound())
        showField(field());
}

bool DataControl::beginChange()
{
    if (!isBound()) {
        m_modified = true;
        return true;
    }
    db::Dataset *ds = dataset();
    if (!canModify() || !ds) {
        refresh();
        return false;
    }
    if (ds->state() == DatasetState::Browse) {
        m_starting = true;
        const bool ok = ui::guarded([ds] { ds->edit(); });
        m_starting = false;
        // edit() can return without raising and still leave the state as it was, so the state is
        // checked as well.
        if (!ok || (ds->state() != DatasetState::Edit && ds->state() != DatasetState::Insert)) {
            refresh();
            return false;
        }
    }
    m_modified = true;
    return true;
}

void DataControl::changeAndWrite()
{
    if (!beginChange())
        return;
    // A write that raises leaves m_modified set; refresh drops the pending value and shows the
    // field's.
    if (isBound() && !ui::guarded([this] { updateRecord(); }))
        refresh();
    if (onChange)
        ui::guarded([this] { onChange(m_self); });
}

void DataControl::updateRecord()
{
    if (!m_modified || !isBound())
        return;
    db::Field *f = field();
    if (!f)
        return;
    m_writing = true;
    try {
        writeField(*f);
    } catch (...) {
        // Left set, this flag would make sourceChanged ignore every later change. m_modified stays
        // true, so the value is still pending.
        m_writing = false;
        throw;
    }
    m_writing = false;
    m_modified = false;
}

void DataControl::exitControl()
{
    updateRecord();
    if (onExit)
        onExit(m_self);
}

void DataControl::handleFocusIn(QFocusEvent *e)
{
    // The flag survives a switch to another window, so coming back does not run the enter handler
    // again.
    if (m_hasFocus)
        return;
    m_hasFocus = true;
    focusChanged(true);
    if (suppressFocusHandling)
        return;
    const auto r = e->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
        return;
    if (onEnter)
        ui::guarded([this] { onEnter(m_self); });
}

void DataControl::handleFocusOut(QFocusEvent *e)
{
    if (!m_hasFocus)
        return; // a focus change that never reached this control
    const auto r = e->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) {
        return; // the window lost the focus; the control keeps it inside its window
    }
    m_hasFocus = false;
    if (suppressFocusHandling) {
        focusChanged(false);
        return;
    }
    // The exit handler may destroy the widget, and this object with it, so no member is touched
    // until the pointer is checked.
    QPointer<QWidget> self(m_self);
    const bool ok = ui::guarded([this] { exitControl(); });
    if (!self)
        return;
    if (!ok && m_self->isVisible() && m_self->isEnabled() && m_self->window()->isVisible()) {
        // Refused: the focus goes back to the control, with no enter handler.
        const bool saved = suppressFocusHandling;
        suppressFocusHandling = true;
        // m_hasFocus was cleared above, so the focus-in event this causes sets it again, while the
        // suppress flag holds back onEnter.
        m_self->setFocus(Qt::OtherFocusReason);
        suppressFocusHandling = saved;
        if (!m_hasFocus) {
            // The window is not active: remember the control as the window's focus.
            m_hasFocus = true;
        }
        return;
    }
    focusChanged(false);
}

DataControl *dataControlOf(QWidget *w)
{
    // A cast across two unrelated bases: it succeeds when the widget's class also derives from
    // DataControl, and a null widget gives null.
    return dynamic_cast<DataControl *>(w);
}

} // namespace platform::controls
