#pragma once
// A dataset: the rows of a result with a cursor, typed fields, the browse/edit/insert states and
// their events, calculated fields, bookmarks and cached updates.
#include "db/Database.h"
#include "db/Field.h"

#include <QBitArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class UpdateSQL;

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

using Bookmark = qint64; // 0: none

class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(QObject *parent = nullptr);
    ~Dataset() override;

    // Opening and closing.
    void open();
    void close();
    bool active() const { return m_state != DatasetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    DatasetState state() const { return m_state; }

    // Cursor.
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty(); }
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return recordIndex() + 1; } // 1-based; 0 without records
    void setRecNo(int n);
    bool locate(const QString &fieldNames, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {})
    {
        return locate(fieldName, QVariantList{value}, options);
    }
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);
    // The bookmark of any record, and the record of a bookmark (-1 when gone), for grids.
    Bookmark bookmarkAt(int row) const;
    int rowOfBookmark(Bookmark b) const;

    // Fields.
    const QList<Field *> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    Field *findField(const QString &name) const;
    Field &fieldByName(const QString &name) const; // raises when there is no such field
    Field &operator[](const QString &name) const { return fieldByName(name); }
    // Declares a calculated field, computed by onCalcFields for every record.
    Field &addCalculatedField(const QString &name, FieldType type, int size = 0);

    // Editing.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    // The current record, posted into the cache as a new one and not applied yet, back into
    // insert state with its values and its cached insert taken back: a save that failed after the
    // post lets the record be typed on (and cancelled) as the new record it still is. Nothing
    // happens for any other record.
    void reopenInsert();
    void deleteRecord();
    void checkBrowseMode(); // posts a pending edit or insert
    // Controls holding a typed value not yet written to its field: post() has each write it
    // first (a writer raises when the text is not a valid value, and the post stops).
    int addRecordWriter(std::function<void()> writer);
    void removeRecordWriter(int id);
    void updateRecord();
    bool modified() const { return m_modified; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool v) { m_readOnly = v; }

    // Cached updates: changes are kept until applyUpdates sends them through the update object.
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    bool updatesPending() const { return !m_log.empty(); }
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();
    UpdateStatus updateStatus() const;
    // Statements that write a changed record to the database; without one, edits stay local.
    UpdateSQL *updateObject() const { return m_updateObject; }
    void setUpdateObject(UpdateSQL *u) { m_updateObject = u; }

    // Disables the signals to attached controls while a routine walks the records.
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Events.
    std::function<void(Dataset &)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Dataset &)> beforeInsert, afterInsert, beforeEdit, afterEdit;
    std::function<void(Dataset &)> beforePost, afterPost, beforeCancel, afterCancel;
    std::function<void(Dataset &)> beforeDelete, afterDelete, beforeScroll, afterScroll;
    std::function<void(Dataset &)> onNewRecord, onCalcFields;

    // For grids: the value of a field in any record, without moving the cursor.
    QVariant valueAt(int row, const Field &field) const;
    QString displayTextAt(int row, const Field &field) const;
    int currentIndex() const { return m_current; }
    // The record that fields, recNo() and bookmark() read: the one a RecordWalk is on, else
    // the cursor's.
    int recordIndex() const { return m_walkRow >= 0 ? m_walkRow : m_current; }
    bool walking() const { return m_walks > 0; }

    // Used by Field.
    QVariant fieldValue(const Field &f) const;
    // The server's text of a field of the active record when it comes straight from the result
    // (not edited, not calculated): the fast road of the typed reads. Empty otherwise.
    struct RawText {
        const char *text;
        int length;
        bool isNull;
    };
    std::optional<RawText> resultText(const Field &f) const;
    QVariant fieldOldValue(const Field &f) const;
    void setFieldValue(Field &f, const QVariant &v);
    bool fieldModified(const Field &f) const;

    // A display setting of a field changed: the controls repaint.
    void fieldDisplayChanged();

    // Called by a database that goes away.
    void detachFromDatabase();

signals:
    void stateChanged();
    void dataChanged();   // the active record's values changed
    void recordChanged(); // the cursor moved
    void layoutChanged(); // opened, closed, rows inserted or removed

protected:
    // Subclasses produce the rows: a result (owned) whose columns become the data fields.
    virtual ResultPtr openResult() = 0;
    virtual void afterCloseInternal() {}
    Database *m_database = nullptr;

private:
    struct RowData {
        QVector<QVariant> values; // data fields then calculated fields
        QVector<QVariant> old;
        QBitArray blobModified;
    };
    struct Row {
        int src = -1; // row of the result, or -1 for a record added here
        qint64 id = 0;
        UpdateStatus status = UpdateStatus::Unmodified;
        std::unique_ptr<RowData> data;
        Row() = default;
        Row(const Row &o);
        Row &operator=(const Row &o);
        Row(Row &&) = default;
        Row &operator=(Row &&) = default;
    };
    struct LogEntry {
        UpdateStatus kind;
        Row row; // values at the time of the change
    };

    void bindFields();
    void materialize(Row &row) const;
    QVariant resultValue(int srcRow, const Field &f) const;
    QVariant rawValue(const Row &row, const Field &f) const;
    void calculate(int rowIndex) const;
    void doScroll(int index);
    void emitData();
    void writeRecord(UpdateStatus kind, const Row &row);
    void requireActive() const;
    void requireBrowse();
    void requireStill() const;
    void logChange(UpdateStatus kind, const Row &row);
    void insertAt(int index);

    ResultPtr m_result;
    QList<Field *> m_fields; // active fields, in column order then calculated
    // The active fields by name without regard to case (the first field of a name), built when
    // the fields are bound: a lookup by name costs the same however many fields there are.
    // Most names are plain ASCII: their letters fold here, the others through Qt's case folding.
    struct FieldName {
        QStringView name;
        static char16_t folded(QChar c) noexcept
        {
            const char16_t u = c.unicode();
            if (u < 0x80)
                return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
            return c.toCaseFolded().unicode();
        }
        friend bool operator==(FieldName a, FieldName b)
        {
            if (a.name.size() == b.name.size()) {
                qsizetype i = 0;
                for (; i < a.name.size(); ++i) {
                    const char16_t x = a.name[i].unicode(), y = b.name[i].unicode();
                    if (x == y)
                        continue;
                    if (x >= 0x80 || y >= 0x80)
                        break;
                    if (folded(a.name[i]) != folded(b.name[i]))
                        return false;
                }
                if (i == a.name.size())
                    return true;
            }
            return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(FieldName k, size_t seed = 0) noexcept
        {
            size_t h = seed;
            for (const QChar c : k.name)
                h = h * 31 + folded(c);
            return h;
        }
    };
    QHash<FieldName, Field *> m_fieldIndex;
    QList<Field *> m_allFields; // every field ever created (pointers stay valid)
    QList<Field *> m_calcFields;
    std::vector<Row> m_rows;
    int m_current = -1;
    bool m_eof = true, m_bof = true;
    friend class RecordWalk;
    int m_walkRow = -1; // the record a RecordWalk is on
    int m_walks = 0;
    DatasetState m_state = DatasetState::Inactive;
    mutable int m_calcRow = -1; // record whose calculated fields are being computed
    mutable std::vector<std::unique_ptr<QVector<QVariant>>> m_calcCache;
    int m_editRow = -1;
    std::unique_ptr<RowData> m_buffer; // the record being edited or inserted
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_cachedUpdates = false;
    std::vector<LogEntry> m_log;
    std::unique_ptr<std::vector<Row>> m_snapshot; // rows before the first cached change
    UpdateSQL *m_updateObject = nullptr;
    qint64 m_nextId = 1;
    int m_controlsDisabled = 0;
    bool m_pendingSignals = false;
    std::vector<std::pair<int, std::function<void()>>> m_recordWriters;
    int m_nextWriterId = 1;
};

// Walks the records of a dataset for reading without scrolling it: the cursor stays where it
// is, no scroll handler runs and no control or detail query follows. While the walk is on a
// record, the dataset's fields read that record. A pending edit is posted first, as moving to
// the first record would; moving or editing the dataset during the walk raises. Walks nest.
//
//   for (RecordWalk w(q); w.next();)
//       total += q.fieldByName("VALOR").asFloat();
//
// Loops that edit the records, or need the scroll handlers or detail queries to follow each
// record, move the cursor instead (first() / next()).
class RecordWalk {
public:
    explicit RecordWalk(Dataset &ds);
    ~RecordWalk();
    RecordWalk(const RecordWalk &) = delete;
    RecordWalk &operator=(const RecordWalk &) = delete;

    // On to the next record (the first one on the first call); false after the last.
    bool next();
    // The record the walk is on (0-based), -1 before the first or after the last.
    int row() const { return m_row; }
    // Whether a record follows the one the walk is on.
    bool hasNext() const;

private:
    QPointer<Dataset> m_ds;
    int m_row = -1;
    int m_saved;
    bool m_done = false;
};

// The link between a dataset and the controls that show it.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}
    Dataset *dataSet() const { return m_dataset; }
    void setDataSet(Dataset *ds);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on)
    {
        m_enabled = on;
        emit changed();
    }
    // Typing in a control of a record in browse state puts the record into edit state.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on)
    {
        m_autoEdit = on;
        emit changed();
    }

signals:
    void changed(); // dataset, state or record changed
    void datasetChanged();

private:
    Dataset *m_dataset = nullptr;
    bool m_enabled = true;
    bool m_autoEdit = true;
    QList<QMetaObject::Connection> m_links;
};

} // namespace platform::db
