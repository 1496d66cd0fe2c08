#pragma once
// What every data-aware control shares: the binding to one field of the dataset of a data
// source, following the dataset's state (editable only while the record can be edited), the
// write of the typed value into the field, and the enter and exit handlers.
//
// Leaving a control for another control of the window writes its value and then runs its exit
// handler. When either raises (the silent abort included) the focus stays in the control: that
// is how a window refuses to let the user leave a field with a wrong value. A failure other than
// the silent abort is reported through the library's exception handler. Losing the focus to
// another window is not leaving the control.
#include "db/Dataset.h"

#include <QPointer>
#include <QString>
#include <functional>

class QFocusEvent;
class QWidget;

namespace platform::controls {

using NotifyEvent = std::function<void(QObject *Sender)>;

class DataControl {
public:
    virtual ~DataControl();

    db::DataSource *dataSource() const { return m_source; }
    void setDataSource(db::DataSource *source);
    const QString &dataField() const { return m_fieldName; }
    void setDataField(const QString &name);
    void bind(db::DataSource *source, const QString &fieldName);

    // The bound field (null when not bound, the dataset is closed or has no such field).
    db::Field *field() const;
    db::Dataset *dataset() const { return m_source ? m_source->dataSet() : nullptr; }
    bool isBound() const { return m_source != nullptr && !m_fieldName.isEmpty(); }

    // The control's own read-only switch; the field's and the dataset's state add to it.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    // Whether the user can change the value now.
    bool canModify() const;

    NotifyEvent onEnter;
    NotifyEvent onExit;
    // The user changed the value (after it reached the field, for controls that write at once).
    NotifyEvent onChange;

    // The user changed the value and it is not in the field yet.
    bool hasPendingChange() const { return m_modified; }
    // Writes a pending value into the field; raises when it is not a valid value.
    void updateRecord();
    // What leaving the control runs: the write, then the exit handler. Raises what they raise.
    void exitControl();
    // Shows the field's value again, dropping a pending change.
    void refresh();

    QWidget *widget() const { return m_self; }

    // While set, losing and gaining the focus runs nothing (the window runs the exit itself).
    bool suppressFocusHandling = false;

protected:
    explicit DataControl(QWidget *self);

    // Shows a value (the field's, or for an unbound control nothing changes).
    virtual void showField(db::Field *field) = 0;
    // Writes the control's value into the field.
    virtual void writeField(db::Field &field) = 0;
    // Follows whether the value can be changed now.
    virtual void setEditable(bool editable) = 0;
    // Called after focus in and out, to switch between edit text and display text.
    virtual void focusChanged(bool) {}

    // The user is changing the value: puts a browsed record into edit state (auto edit) and
    // marks the control modified. False when the record cannot be edited (the control then
    // shows the field again).
    bool beginChange();
    // A control that writes at once (check box, radio group, combo boxes).
    void changeAndWrite();
    void setPendingChange(bool on) { m_modified = on; }

    void handleFocusIn(QFocusEvent *e);
    void handleFocusOut(QFocusEvent *e);
    bool hasFocusNow() const { return m_hasFocus; }

    // Re-reads the state and the value (after binding changes).
    void relink();

private:
    void datasetChanged();
    void sourceChanged();

    QWidget *m_self;
    QPointer<db::DataSource> m_source;
    QPointer<db::Dataset> m_linkedDataset;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_hasFocus = false;
    bool m_writing = false;
    bool m_starting = false;
    int m_writerId = 0;
    QList<QMetaObject::Connection> m_links;
};

// The data control a widget is (null for any other widget).
DataControl *dataControlOf(QWidget *w);

} // namespace platform::controls
