/*
 * Keeps a query's result as a list of records with one current position that can be read, moved
 * through and edited. A row's values stay in the libpq result and are converted when read;
 * materialize() gives the row its own copy once it is to be edited or deleted. An edit works on
 * m_buffer, and post() then either writes it through the update object or, with cached updates,
 * folds it into m_log while m_snapshot keeps the earlier rows for cancelUpdates(). Calculated
 * values are produced per row by onCalcFields into m_calcCache, whose slots must stay parallel to
 * m_rows. Cursor moves post a pending edit first and are refused while a RecordWalk is reading.
 */
#include "db/Dataset.h"

#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "db/Query.h"

#include <libpq-fe.h>

#include <QBitArray>
#include <cstdlib>

namespace platform::db {

namespace {

// The numbers are PostgreSQL's fixed OIDs for its built-in types. A type with no case here, such
// as uuid or an enum, is read as text.
FieldType typeOfColumn(unsigned int oid)
{
    switch (oid) {
    case 16: return FieldType::Boolean;
    case 20: return FieldType::Largeint;
    case 21: return FieldType::Smallint;
    case 23:
    case 26: return FieldType::Integer;
    case 700:
    case 701: return FieldType::Float;
    case 1700: return FieldType::BCD;
    case 1082: return FieldType::Date;
    case 1083: return FieldType::Time;
    case 1114:
    case 1184: return FieldType::DateTime;
    case 17: return FieldType::Blob;
    default: return FieldType::String;
    }
}

// libpq allocates the decoded bytes, so they are copied into the QByteArray before PQfreemem
// releases them. The length comes back separately because the data may contain zero bytes.
QByteArray unescapeBytea(const char *text)
{
    size_t len = 0;
    unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &len);
    QByteArray out(reinterpret_cast<const char *>(raw), int(len));
    PQfreemem(raw);
    return out;
}

} // namespace

// The row's data is held by a unique_ptr, so copying has to clone it. The snapshot and the log
// rely on this: a copy they hold does not change when the live row is edited later.
Dataset::Row::Row(const Row &o) : src(o.src), id(o.id), status(o.status)
{
    if (o.data)
        data = std::make_unique<RowData>(*o.data);
}

Dataset::Row &Dataset::Row::operator=(const Row &o)
{
    if (this != &o) {
        src = o.src;
        id = o.id;
        status = o.status;
        data = o.data ? std::make_unique<RowData>(*o.data) : nullptr;
    }
    return *this;
}

Dataset::Dataset(QObject *parent) : QObject(parent) {}

// Unregistering keeps the database from holding a pointer to a dead dataset. m_allFields owns the
// fields; m_fields and m_calcFields only point to the same objects and must not be deleted as
// well.
Dataset::~Dataset()
{
    if (m_database)
        m_database->unregisterDataset(this);
    qDeleteAll(m_allFields);
}

// Only forgets the pointer, without unregistering, and the destructor then skips unregistering
// too. From here on writeRecord() sends nothing.
void Dataset::detachFromDatabase()
{
    m_database = nullptr;
}

void Dataset::requireActive() const
{
    if (m_state == DatasetState::Inactive)
        throw Exception(QStringLiteral("Operação não permitida com a consulta fechada"));
}

// Moving away from a record being edited posts it. That post may throw (a required field, a failed
// write); the caller then stops before moving and the record stays in edit.
void Dataset::requireBrowse()
{
    requireActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        post();
}

// m_walks counts the RecordWalk objects alive on this dataset. A walk remembers row positions, so
// moving, inserting or deleting under it would make it skip or repeat records.
void Dataset::requireStill() const
{
    if (m_walks > 0)
        throw Exception(
            QStringLiteral("A consulta não pode ser movida nem alterada enquanto seus registros são lidos"));
}

void Dataset::checkBrowseMode()
{
    requireBrowse();
}

// The id is what the caller keeps for removeRecordWriter(), since std::function objects cannot be
// compared with one another.
int Dataset::addRecordWriter(std::function<void()> writer)
{
    const int id = m_nextWriterId++;
    m_recordWriters.emplace_back(id, std::move(writer));
    return id;
}

void Dataset::removeRecordWriter(int id)
{
    for (auto it = m_recordWriters.begin(); it != m_recordWriters.end(); ++it)
        if (it->first == id) {
            m_recordWriters.erase(it);
            return;
        }
}

// Lets the registered writers put what they hold into the edit buffer; post() calls this before it
// checks or stores anything.
void Dataset::updateRecord()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    const auto writers = m_recordWriters; // a writer may unregister another
    for (const auto &w : writers)
        w.second();
}

// While controls are disabled the signal is only noted in m_pendingSignals, so a long run of
// changes ends in one refresh from enableControls().
void Dataset::emitData()
{
    if (m_controlsDisabled) {
        m_pendingSignals = true;
        return;
    }
    emit dataChanged();
}

void Dataset::fieldDisplayChanged()
{
    if (active())
        emitData();
}

// Calls nest: only the one that brings the counter back to zero emits, and only if something was
// held back. A call with the counter already at zero does nothing. Held-back signals are not
// replayed one by one; a layout and a record change stand for them.
void Dataset::enableControls()
{
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0 && m_pendingSignals) {
        m_pendingSignals = false;
        emit layoutChanged();
        emit recordChanged();
    }
}

// ---- open / close --------------------------------------------------------------------------

void Dataset::open()
{
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    ensureDecimalConversions();
    // The result goes to a local first: if the query throws, the rows and state below have not
    // been touched and the dataset is still closed.
    ResultPtr res = openResult();
    m_result = std::move(res);
    m_rows.clear();
    const int n = m_result ? PQntuples(m_result.get()) : 0;
    m_rows.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        // src is the row's number in the libpq result, which does not follow later insertions and
        // deletions in m_rows. id is the record's identity for bookmarks and the log; the counter
        // is not restarted here, so a bookmark from an earlier opening finds no record.
        m_rows[size_t(i)].src = i;
        m_rows[size_t(i)].id = m_nextId++;
    }
    bindFields();
    m_calcCache.clear();
    m_calcCache.resize(size_t(n));
    m_log.clear();
    m_snapshot.reset();
    m_state = DatasetState::Browse;
    m_current = n > 0 ? 0 : -1;
    m_bof = true;
    m_eof = n == 0;
    if (!m_controlsDisabled) {
        emit stateChanged();
        emit layoutChanged();
        emit recordChanged();
    } else
        m_pendingSignals = true;
    if (afterOpen)
        afterOpen(*this);
    // Opening counts as arriving at a record, so this handler runs here even when the result is
    // empty.
    if (afterScroll)
        afterScroll(*this);
}

// Ties the result's columns to Field objects. A field from an earlier opening is reused when its
// name matches, so pointers held by callers survive a reopen; one without a column this time stays
// in m_allFields but inactive.
void Dataset::bindFields()
{
    for (Field *f : m_allFields)
        f->m_active = false;
    m_fields.clear();
    const int cols = m_result ? PQnfields(m_result.get()) : 0;
    for (int c = 0; c < cols; ++c) {
        const QString name = QString::fromUtf8(PQfname(m_result.get(), c));
        const FieldType type = typeOfColumn(PQftype(m_result.get(), c));
        Field *f = nullptr;
        // The m_active test handles repeated column names: the first column claims the existing
        // field and marks it, so a second column of that name takes another field instead of
        // overwriting the first one's index.
        for (Field *e : m_allFields)
            if (!e->isCalculated() && !e->m_active && e->fieldName().compare(name, Qt::CaseInsensitive) == 0) {
                f = e;
                break;
            }
        if (!f) {
            f = new Field(this, name, type, FieldKind::Data);
            m_allFields << f;
        }
        f->m_type = type;
        f->m_index = c;
        f->m_active = true;
        // PostgreSQL's type modifier carries the declared size plus 4. varchar(30) reports 34,
        // giving size 30; numeric(10,2) reports 655366, and (655366 - 4) & 0xffff gives scale 2.
        // An undeclared size reports -1, which gives size 0 and scale -1.
        const int mod = PQfmod(m_result.get(), c);
        f->m_size = (type == FieldType::String && mod > 4) ? mod - 4 : 0;
        f->m_scale = type == FieldType::BCD && mod >= 4 ? (mod - 4) & 0xffff : -1;
        m_fields << f;
    }
    // A calculated field's index is its position among the calculated fields, not a result column,
    // so the two kinds of index must not be mixed.
    for (int i = 0; i < m_calcFields.size(); ++i) {
        m_calcFields[i]->m_index = i;
        m_calcFields[i]->m_active = true;
        m_fields << m_calcFields[i];
    }
    // The first field of a name wins. Calculated fields come last in m_fields, so a data column
    // hides a calculated field with the same name.
    m_fieldIndex.clear();
    m_fieldIndex.reserve(m_fields.size());
    for (Field *f : std::as_const(m_fields))
        if (!m_fieldIndex.contains(FieldName{f->m_name}))
            m_fieldIndex.insert(FieldName{f->m_name}, f);
}

// An edit still open is dropped, not posted, and cached changes that were not applied go with the
// log. A handler that wants to save them has to do so in beforeClose, while the records are still
// there.
void Dataset::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    m_buffer.reset();
    m_editRow = -1;
    m_modified = false;
    m_rows.clear();
    m_calcCache.clear();
    m_log.clear();
    m_snapshot.reset();
    m_result.reset();
    m_current = -1;
    // A walk may still be running, as closing is not refused during one; its next() sees the
    // inactive dataset and ends.
    m_walkRow = -1;
    m_eof = m_bof = true;
    m_state = DatasetState::Inactive;
    afterCloseInternal();
    if (!m_controlsDisabled) {
        emit stateChanged();
        emit layoutChanged();
    } else
        m_pendingSignals = true;
    if (afterClose)
        afterClose(*this);
}

// ---- fields ------------------------------------------------------------------------------------

Field *Dataset::findField(const QString &name) const
{
    if (Field *f = m_fieldIndex.value(FieldName{name}))
        return f;
    // Calculated fields added before the first opening are not in the index until bindFields()
    // builds it, so they are looked up in their own list.
    if (!active())
        for (Field *f : m_calcFields)
            if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
                return f;
    return nullptr;
}

Field &Dataset::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return *f;
    throw Exception(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

Field &Dataset::addCalculatedField(const QString &name, FieldType type, int size)
{
    // Adding one to an open dataset would leave the value arrays already allocated for its rows a
    // slot short.
    if (active())
        throw Exception(QStringLiteral("Não é possível acrescentar um campo a uma consulta aberta"));
    auto *f = new Field(this, name, type, FieldKind::Calculated);
    f->m_size = size;
    f->m_index = int(m_calcFields.size());
    m_allFields << f;
    m_calcFields << f;
    return *f;
}

// Converts one value from the server's text form. f.m_index must be a result column, so callers
// keep calculated fields away from here.
QVariant Dataset::resultValue(int src, const Field &f) const
{
    PGresult *r = m_result.get();
    const int c = f.m_index;
    if (PQgetisnull(r, src, c))
        return QVariant();
    const char *s = PQgetvalue(r, src, c);
    const int len = PQgetlength(r, src, c);
    switch (f.m_type) {
    case FieldType::Smallint:
    case FieldType::Integer: return int(std::strtol(s, nullptr, 10));
    case FieldType::Largeint: return QVariant::fromValue(qint64(std::strtoll(s, nullptr, 10)));
    case FieldType::Float: return std::strtod(s, nullptr);
    case FieldType::BCD: return numericValue(s, len, f.m_scale);
    case FieldType::Boolean: return s[0] == 't';
    case FieldType::Date:
    case FieldType::DateTime: return fromSqlTimestamp(s, len);
    case FieldType::Time:
        // Only the first 8 characters are parsed, which drops fractions of a second and any zone:
        // "14:05:09.25" becomes 14:05:09. The time is placed on the fixed date 1899-12-30.
        return makeDateTime(QDate(1899, 12, 30), QTime::fromString(QString::fromLatin1(s, qMin(len, 8)), u"HH:mm:ss"));
    case FieldType::Blob: return unescapeBytea(s);
    default: {
        // An empty text is read as null, so readers of a String field see no difference between
        // the two.
        if (len == 0)
            return QVariant();
        return QString::fromUtf8(s, len);
    }
    }
}

// Gives the row its own copy of the values, with old equal to them. Data columns come first and
// calculated slots after: 3 columns and 2 calculated fields make 5 values, the last two left null
// here. A row with a negative src has no result row behind it and starts out all null.
void Dataset::materialize(Row &row) const
{
    if (row.data)
        return;
    auto d = std::make_unique<RowData>();
    const int dataCols = m_result ? PQnfields(m_result.get()) : 0;
    d->values.resize(dataCols + m_calcFields.size());
    for (Field *f : m_fields)
        if (!f->isCalculated())
            d->values[f->m_index] = row.src >= 0 ? resultValue(row.src, *f) : QVariant();
    d->old = d->values;
    d->blobModified = QBitArray(int(d->values.size()));
    row.data = std::move(d);
}

// Reads the stored row only: its own copy if it has one, otherwise the result. The edit buffer and
// the calculated cache are the callers' concern.
QVariant Dataset::rawValue(const Row &row, const Field &f) const
{
    if (f.isCalculated()) {
        const int slot = (m_result ? PQnfields(m_result.get()) : 0) + f.m_index;
        if (row.data && slot < row.data->values.size())
            return row.data->values[slot];
        return QVariant();
    }
    if (row.data)
        return row.data->values[f.m_index];
    if (row.src >= 0)
        return resultValue(row.src, f);
    return QVariant();
}

// Runs onCalcFields for one row without moving the cursor. With m_calcRow set, fieldValue() reads
// that row; with the state at CalcFields, setFieldValue() writes into its cache slot and accepts
// calculated fields only.
void Dataset::calculate(int rowIndex) const
{
    if (!onCalcFields || m_calcFields.isEmpty() || rowIndex < 0 || rowIndex >= int(m_rows.size()))
        return;
    auto *self = const_cast<Dataset *>(this);
    const auto savedState = m_state;
    const int savedCalc = m_calcRow;
    self->m_state = DatasetState::CalcFields;
    m_calcRow = rowIndex;
    auto &cache = m_calcCache[size_t(rowIndex)];
    // Allocated before the handler runs because both reads and writes of calculated fields go
    // straight to this slot. Fields the handler does not set stay null.
    cache = std::make_unique<QVector<QVariant>>(m_calcFields.size());
    // State and row must be put back even when the handler throws, or later reads would keep
    // answering for this row. Restoring the saved values rather than fixed ones also lets a
    // calculation run inside another.
    try {
        onCalcFields(*self);
    } catch (...) {
        self->m_state = savedState;
        m_calcRow = savedCalc;
        throw;
    }
    self->m_state = savedState;
    m_calcRow = savedCalc;
}

QVariant Dataset::fieldValue(const Field &f) const
{
    if (!active())
        throw Exception(QStringLiteral("Consulta fechada ao ler o campo '%1'").arg(f.fieldName()));
    if (m_calcRow >= 0) {
        if (f.isCalculated())
            return m_calcCache[size_t(m_calcRow)]->at(f.m_index);
        // A calculation for the record under edit has to see the values being typed, which are
        // only in the buffer until post().
        if (m_calcRow == m_current && m_buffer)
            return m_buffer->values[f.m_index];
        return rawValue(m_rows[size_t(m_calcRow)], f);
    }
    const int row = recordIndex();
    if (row < 0)
        return QVariant();
    return valueAt(row, f);
}

// Offers the server's text as it came, to spare a conversion, but only for a data field whose row
// is still unchanged in the result. An open edit buffer rules it out for whichever row is asked
// for; the caller then falls back to the converted value.
std::optional<Dataset::RawText> Dataset::resultText(const Field &f) const
{
    const int index = recordIndex();
    if (f.m_kind != FieldKind::Data || m_calcRow >= 0 || index < 0 || index >= int(m_rows.size()) || m_buffer ||
        m_state == DatasetState::Inactive)
        return std::nullopt;
    const Row &row = m_rows[size_t(index)];
    if (row.data || row.src < 0)
        return std::nullopt;
    PGresult *r = m_result.get();
    const int length = PQgetlength(r, row.src, f.m_index);
    // only an empty text may be a null
    return RawText{PQgetvalue(r, row.src, f.m_index), length, length == 0 && PQgetisnull(r, row.src, f.m_index) != 0};
}

QVariant Dataset::valueAt(int row, const Field &f) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return QVariant();
    if (f.isCalculated()) {
        // The handler is reading a calculated field of the row it is filling: it gets what is set
        // so far instead of starting the calculation again.
        if (m_calcRow == row)
            return m_calcCache[size_t(row)]->at(f.m_index);
        if (!m_calcCache[size_t(row)])
            calculate(row);
        // Still empty when no onCalcFields handler is set, as calculate() then returns without
        // allocating; the value is null in that case.
        auto &cache = m_calcCache[size_t(row)];
        return cache ? cache->at(f.m_index) : QVariant();
    }
    if (row == m_current && m_buffer)
        return m_buffer->values[f.m_index];
    return rawValue(m_rows[size_t(row)], f);
}

QString Dataset::displayTextAt(int row, const Field &f) const
{
    const QVariant v = valueAt(row, f);
    if (v.isNull() || !v.isValid())
        return {};
    const QString fmt = f.displayFormat();
    if (f.isNumeric() && v.typeId() != QMetaType::QString) {
        // Float and BCD go through formatNumber() even without a format, while integers without
        // one are shown as plain text.
        if (!fmt.isEmpty() || f.dataType() == FieldType::Float || f.dataType() == FieldType::BCD)
            return formatNumber(fmt, v);
        return variantToText(v);
    }
    if (!fmt.isEmpty() &&
        (f.dataType() == FieldType::Date || f.dataType() == FieldType::DateTime || f.dataType() == FieldType::Time)) {
        // A date may be held as a double, a count of days, as well as a date value; both become a
        // QDateTime before formatting.
        const QDateTime dt = v.typeId() == QMetaType::Double ? fromDayCount(v.toDouble()) : v.toDateTime();
        return formatDateTime(fmt, dt);
    }
    return variantToText(v);
}

// The value before the change. With cached updates it stays the value before the first unapplied
// change, across several posts; otherwise each post makes the new values the old ones. A record
// being inserted has none.
QVariant Dataset::fieldOldValue(const Field &f) const
{
    requireActive();
    const int index = recordIndex();
    if (m_state == DatasetState::Insert || index < 0 || index >= int(m_rows.size()) || f.isCalculated())
        return QVariant();
    if (m_buffer)
        return m_buffer->old[f.m_index];
    const Row &row = m_rows[size_t(index)];
    if (row.data)
        return row.data->old[f.m_index];
    return rawValue(row, f);
}

// Can be true only for a blob field during an edit, since setFieldValue() marks no other kind and
// post() clears the marks.
bool Dataset::fieldModified(const Field &f) const
{
    if (f.isCalculated() || m_current < 0)
        return false;
    if (m_buffer)
        return m_buffer->blobModified.testBit(f.m_index);
    return false;
}

// Which fields may be set depends on the state: calculated ones only while onCalcFields runs, data
// ones only in edit or insert. The value goes to the buffer, so the row itself is unchanged until
// post().
void Dataset::setFieldValue(Field &f, const QVariant &v)
{
    requireActive();
    if (m_state == DatasetState::CalcFields) {
        if (!f.isCalculated())
            throw Exception(QStringLiteral("O campo '%1' não pode ser alterado").arg(f.fieldName()));
        (*m_calcCache[size_t(m_calcRow)])[f.m_index] = v;
        return;
    }
    if (f.isCalculated())
        throw Exception(QStringLiteral("O campo '%1' não pode ser alterado").arg(f.fieldName()));
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw Exception(QStringLiteral("A consulta não está em edição nem em inclusão"));
    if (f.readOnly())
        throw Exception(QStringLiteral("O campo '%1' não pode ser alterado").arg(f.fieldName()));
    m_buffer->values[f.m_index] = v;
    if (f.isBlob())
        m_buffer->blobModified.setBit(f.m_index);
    m_modified = true;
    // The calculated fields may depend on the value just set, so the row's cached ones are dropped
    // and worked out again at the next read.
    if (size_t(m_current) < m_calcCache.size())
        m_calcCache[size_t(m_current)].reset();
    emitData();
}

// ---- cursor ---------------------------------------------------------------------------------------

void Dataset::doScroll(int index)
{
    requireStill();
    requireBrowse();
    // Counted after requireBrowse(), whose post runs handlers. The index is then clamped: with 5
    // rows, 9 becomes 4 and -2 becomes 0. If that is the current row already, no handler or signal
    // runs.
    const int n = int(m_rows.size());
    if (n == 0) {
        m_current = -1;
        m_eof = m_bof = true;
        return;
    }
    index = qBound(0, index, n - 1);
    if (index != m_current) {
        if (beforeScroll)
            beforeScroll(*this);
        m_current = index;
        if (!m_controlsDisabled)
            emit recordChanged();
        else
            m_pendingSignals = true;
        if (afterScroll)
            afterScroll(*this);
    }
}

void Dataset::first()
{
    requireStill();
    requireBrowse();
    doScroll(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void Dataset::last()
{
    requireStill();
    requireBrowse();
    doScroll(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

// m_eof turns true only on a step beyond the last record, which stays current. With 3 rows, two
// calls from the first reach the last one and the third sets m_eof, so a loop until the end visits
// every record.
void Dataset::next()
{
    requireStill();
    requireBrowse();
    if (m_current + 1 >= int(m_rows.size())) {
        m_eof = true;
        return;
    }
    doScroll(m_current + 1);
    m_bof = false;
    m_eof = false;
}

void Dataset::prior()
{
    requireStill();
    requireBrowse();
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    doScroll(m_current - 1);
    m_bof = false;
    m_eof = false;
}

// Landing exactly on the last record does not set m_eof, only overshooting does. With 5 rows and
// index 3, moveBy(1) stops at 4 with m_eof false; moveBy(2) also stops at 4 but sets it.
// Overshooting the start sets m_bof likewise.
void Dataset::moveBy(int distance)
{
    requireStill();
    requireBrowse();
    const int target = m_current + distance;
    if (target >= int(m_rows.size())) {
        doScroll(int(m_rows.size()) - 1);
        m_eof = true;
    } else if (target < 0) {
        doScroll(0);
        m_bof = true;
    } else {
        doScroll(target);
        m_eof = m_bof = false;
    }
}

// Record numbers count from 1, so 3 means index 2; doScroll() clamps a number outside the rows.
void Dataset::setRecNo(int n)
{
    requireBrowse();
    doScroll(n - 1);
    m_eof = m_bof = false;
}

// Searches from the first row, wherever the cursor is, with field names separated by semicolons
// and one value for each. When nothing matches the cursor does not move, though a pending edit has
// been posted by then.
bool Dataset::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    requireBrowse();
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw Exception(QStringLiteral("Localizar: %1 campos e %2 valores").arg(names.size()).arg(values.size()));
    QList<Field *> fs;
    QList<QVariant> wanted;
    for (int i = 0; i < names.size(); ++i) {
        Field &f = fieldByName(names[i].trimmed());
        fs << &f;
        // Converted once to the field's own type, so the comparisons below do not depend on the
        // type the caller passed.
        wanted << f.coerce(values[i]);
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        bool match = true;
        for (int i = 0; i < fs.size() && match; ++i) {
            const QVariant have = valueAt(r, *fs[i]);
            const QVariant &want = wanted[i];
            // Null matches null and nothing else. Partial and case-blind matching apply to text
            // fields only: with partialKey, "Mar" finds "Maria".
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
            } else if (fs[i]->isNumeric()) {
                match = numericEqual(have, want);
            } else if (fs[i]->dataType() == FieldType::String || fs[i]->dataType() == FieldType::Memo) {
                const QString h = have.toString(), w = want.toString();
                match = options.partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                match = have == want;
            }
        }
        if (match) {
            doScroll(r);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

Bookmark Dataset::bookmark() const
{
    return bookmarkAt(recordIndex());
}

bool Dataset::bookmarkValid(Bookmark b) const
{
    for (const Row &r : m_rows)
        if (r.id == b)
            return true;
    return false;
}

// Returns the record's id rather than its position, so the bookmark still finds it after rows are
// inserted or deleted around it. 0 means there is no such row.
Bookmark Dataset::bookmarkAt(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return 0;
    return m_rows[size_t(row)].id;
}

int Dataset::rowOfBookmark(Bookmark b) const
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[size_t(i)].id == b)
            return i;
    return -1;
}

void Dataset::gotoBookmark(Bookmark b)
{
    requireBrowse();
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[size_t(i)].id == b) {
            doScroll(i);
            m_eof = m_bof = false;
            return;
        }
    throw Exception(QStringLiteral("Registro não encontrado"));
}

// ---- editing --------------------------------------------------------------------------------------

void Dataset::edit()
{
    requireActive();
    requireStill();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (m_readOnly)
        throw Exception(QStringLiteral("A consulta é somente de leitura e não pode ser alterada"));
    // With no record to edit, editing starts a new one.
    if (m_rows.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // The row needs its own copy as read, since post() compares the buffer with it to tell whether
    // anything changed. The buffer is a second copy, so cancel() only has to drop it.
    Row &row = m_rows[size_t(m_current)];
    materialize(row);
    m_buffer = std::make_unique<RowData>(*row.data);
    m_buffer->blobModified.fill(false);
    m_editRow = m_current;
    m_modified = false;
    m_state = DatasetState::Edit;
    emit stateChanged();
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::insert()
{
    requireBrowse();
    insertAt(m_current < 0 ? 0 : m_current);
}

void Dataset::append()
{
    requireBrowse();
    insertAt(int(m_rows.size()));
}

// The new record takes its place in m_rows at once, with all values null, and stays there while it
// is filled in; cancel() takes it out again. `at` may equal the row count, as append() passes.
void Dataset::insertAt(int at)
{
    requireStill();
    if (m_readOnly)
        throw Exception(QStringLiteral("A consulta é somente de leitura e não pode ser alterada"));
    if (beforeInsert)
        beforeInsert(*this);
    Row row;
    row.id = m_nextId++;
    materialize(row);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    m_calcCache.insert(m_calcCache.begin() + at, nullptr);
    m_current = at;
    m_buffer = std::make_unique<RowData>(*m_rows[size_t(at)].data);
    m_editRow = at;
    m_modified = false;
    m_state = DatasetState::Insert;
    m_eof = m_bof = false;
    if (!m_controlsDisabled) {
        emit layoutChanged();
        emit stateChanged();
    }
    if (onNewRecord)
        onNewRecord(*this);
    // Defaults set by onNewRecord went through setFieldValue(), which marks the record modified.
    // Clearing the mark lets a record with nothing but defaults count as untouched.
    m_modified = false;
    if (afterInsert)
        afterInsert(*this);
}

void Dataset::logChange(UpdateStatus kind, const Row &row)
{
    // One entry per record: later changes of the same record fold into the first one.
    for (auto it = m_log.begin(); it != m_log.end(); ++it) {
        if (it->row.id != row.id)
            continue;
        // A deletion replaces the record's earlier entry with one at the end of the log, so it is
        // applied after the changes logged before it.
        if (kind == UpdateStatus::Deleted) {
            const bool wasInserted = it->kind == UpdateStatus::Inserted;
            m_log.erase(it);
            if (!wasInserted)
                m_log.push_back(LogEntry{kind, row});
            // A record inserted and deleted before applying never reaches the database.
            return;
        }
        // The first old values are kept because they are what the database still holds. A field
        // changed from 1 to 2 and then to 3 leaves one entry with old 1 and new 3. The entry keeps
        // its kind, so an inserted record edited again is still an insertion.
        const QVector<QVariant> old = it->row.data->old;
        it->row = row;
        it->row.data->old = old;
        return;
    }
    m_log.push_back(LogEntry{kind, row});
}

// Needs a row with its own data. Without an update object or a database it does nothing, and the
// change lives only in this dataset. The update object asks for values by field name, old or new;
// an unknown or calculated name throws.
void Dataset::writeRecord(UpdateStatus kind, const Row &row)
{
    if (!m_updateObject || !m_database)
        return;
    const RowData &d = *row.data;
    m_updateObject->apply(*this, kind, *m_database, [&](const QString &name, bool old) -> QVariant {
        Field *f = findField(name);
        if (!f || f->isCalculated())
            throw Exception(QStringLiteral("Campo '%1' não encontrado").arg(name));
        return old ? d.old[f->m_index] : d.values[f->m_index];
    });
}

void Dataset::post()
{
    requireActive();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    updateRecord();
    // Checked again because a writer runs outside code and may have posted or cancelled the record
    // itself.
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    // Checked after beforePost, so that handler can still fill in a required field.
    for (Field *f : m_fields)
        if (f->required() && !f->isCalculated() && m_buffer->values[f->m_index].isNull())
            throw Exception(QStringLiteral("O campo '%1' deve ter um valor").arg(f->displayLabel()));
    const bool inserting = m_state == DatasetState::Insert;
    Row &row = m_rows[size_t(m_editRow)];
    // The new values are put together apart from the row, so a write that throws leaves both the
    // row and the buffer as they were and the user can correct and post again.
    Row pending;
    pending.src = row.src;
    pending.id = row.id;
    pending.data = std::make_unique<RowData>(*m_buffer);
    const UpdateStatus kind = inserting ? UpdateStatus::Inserted : UpdateStatus::Modified;
    // A record posted as it was read writes nothing: no statement, so no row lock either.
    bool unchanged = !inserting && row.data && !pending.data->blobModified.count(true);
    for (const Field *f : m_fields)
        if (unchanged && !f->isCalculated())
            unchanged = pending.data->values[f->m_index] == row.data->values[f->m_index];
    if (unchanged) {
        // nothing to log or write
    } else if (m_cachedUpdates) {
        // Taken at the first cached change, before it reaches m_rows, so it shows the records as
        // they were with nothing pending.
        if (!m_snapshot) {
            m_snapshot = std::make_unique<std::vector<Row>>(m_rows);
            if (inserting) {
                // the snapshot must not hold the record being inserted
                m_snapshot->erase(m_snapshot->begin() + m_editRow);
            }
        }
        logChange(kind, pending);
    } else {
        writeRecord(kind, pending); // raises: the record stays in edit or insert state
    }
    pending.data->blobModified.fill(false);
    // Once written, the new values are what the database holds. With cached updates the old ones
    // must stay until commitUpdates(), as the pending statement is still to be built from them.
    if (!m_cachedUpdates)
        pending.data->old = pending.data->values;
    row.data = std::move(pending.data);
    // Only the first change sets the status: an inserted record edited later remains inserted.
    if (m_cachedUpdates && !unchanged && row.status == UpdateStatus::Unmodified)
        row.status = kind;
    m_buffer.reset();
    m_editRow = -1;
    m_modified = false;
    m_state = DatasetState::Browse;
    if (size_t(m_current) < m_calcCache.size())
        m_calcCache[size_t(m_current)].reset();
    emit stateChanged();
    emitData();
    if (afterPost)
        afterPost(*this);
}

void Dataset::cancel()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool inserting = m_state == DatasetState::Insert;
    m_buffer.reset();
    if (inserting) {
        // Removing the placeholder brings the record it pushed down back under the cursor. After
        // an append there is none: with 4 rows the new one was at index 4, which is now past the
        // end, so the cursor goes to 3.
        m_rows.erase(m_rows.begin() + m_editRow);
        m_calcCache.erase(m_calcCache.begin() + m_editRow);
        if (m_current >= int(m_rows.size()))
            m_current = int(m_rows.size()) - 1;
        m_eof = m_bof = m_rows.empty();
    }
    m_editRow = -1;
    m_modified = false;
    m_state = DatasetState::Browse;
    if (!m_controlsDisabled) {
        if (inserting)
            emit layoutChanged();
        emit stateChanged();
        emit recordChanged();
    }
    if (afterCancel)
        afterCancel(*this);
}

// Takes a record that was inserted and posted, but not yet committed, back to the insert state
// with its values, so it can be corrected. In any other case on an open dataset it does nothing. A
// cancel() afterwards removes the record altogether.
void Dataset::reopenInsert()
{
    requireActive();
    if (m_state != DatasetState::Browse || !m_cachedUpdates || m_current < 0 || m_current >= int(m_rows.size()))
        return;
    Row &row = m_rows[size_t(m_current)];
    if (row.status != UpdateStatus::Inserted)
        return;
    for (auto it = m_log.begin(); it != m_log.end(); ++it)
        if (it->row.id == row.id) {
            m_log.erase(it);
            break;
        }
    // The snapshot never holds a record inserted into the cache, so it still gives the state
    // before every pending change; with none left it has nothing to give.
    if (m_log.empty())
        m_snapshot.reset();
    // post() sets a status only on an unmodified row, so this lets the next post mark it as
    // inserted again; its log entry was removed above for the same reason.
    row.status = UpdateStatus::Unmodified;
    materialize(row);
    m_buffer = std::make_unique<RowData>(*row.data);
    m_buffer->blobModified.fill(false);
    m_editRow = m_current;
    // Nothing has been typed yet, but the record holds values that are now recorded nowhere else.
    m_modified = true;
    m_state = DatasetState::Insert;
    emit stateChanged();
}

void Dataset::deleteRecord()
{
    requireActive();
    // A record not yet posted exists only here, so deleting it is the same as cancelling the
    // insertion.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw Exception(QStringLiteral("Operação não permitida com a consulta vazia"));
    requireStill();
    if (m_readOnly)
        throw Exception(QStringLiteral("A consulta é somente de leitura e não pode ser alterada"));
    if (m_state == DatasetState::Edit)
        cancel();
    if (beforeDelete)
        beforeDelete(*this);
    Row &row = m_rows[size_t(m_current)];
    // Both the log entry and the update object read the values from row.data, which an unedited
    // row does not have yet.
    materialize(row);
    if (m_cachedUpdates) {
        if (!m_snapshot)
            m_snapshot = std::make_unique<std::vector<Row>>(m_rows);
        logChange(UpdateStatus::Deleted, row);
    } else {
        // Written before the row is removed: if the statement fails, the exception leaves the
        // record in place.
        writeRecord(UpdateStatus::Deleted, row);
    }
    m_rows.erase(m_rows.begin() + m_current);
    m_calcCache.erase(m_calcCache.begin() + m_current);
    // The following record moves up under the cursor; after deleting the last one the cursor steps
    // back, and it becomes -1 when no row is left.
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    m_bof = m_rows.empty();
    if (!m_controlsDisabled) {
        emit layoutChanged();
        emit recordChanged();
    } else
        m_pendingSignals = true;
    if (afterDelete)
        afterDelete(*this);
    // The index may be the same as before, but another record now stands there.
    if (afterScroll)
        afterScroll(*this);
}

UpdateStatus Dataset::updateStatus() const
{
    const int index = recordIndex();
    if (index < 0 || index >= int(m_rows.size()))
        return UpdateStatus::Unmodified;
    return m_rows[size_t(index)].status;
}

void Dataset::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    // Pending changes have to be applied and committed, or cancelled, before caching can be turned
    // off.
    if (!on && updatesPending())
        throw Exception(QStringLiteral("Há alterações pendentes na consulta"));
    m_cachedUpdates = on;
}

// Sends the logged changes in order but keeps the log. The caller follows with commitUpdates()
// once the transaction is committed; if a statement fails and is rolled back, the changes are
// still here to be applied again.
void Dataset::applyUpdates()
{
    requireBrowse();
    for (const LogEntry &e : m_log)
        writeRecord(e.kind, e.row);
}

// Touches no database: it only takes the present values as the stored ones, so later changes are
// compared and logged from here.
void Dataset::commitUpdates()
{
    m_log.clear();
    m_snapshot.reset();
    for (Row &r : m_rows) {
        r.status = UpdateStatus::Unmodified;
        if (r.data)
            r.data->old = r.data->values;
    }
}

void Dataset::cancelUpdates()
{
    requireStill();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        cancel();
    // Brings back deleted records, drops inserted ones and undoes edits in one step. Record ids
    // come back with the rows, so bookmarks to them still work. The calculated values belonged to
    // the discarded rows and are emptied to the new count.
    if (m_snapshot) {
        m_rows = std::move(*m_snapshot);
        m_snapshot.reset();
        m_calcCache.clear();
        m_calcCache.resize(m_rows.size());
    }
    m_log.clear();
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    if (m_current < 0 && !m_rows.empty())
        m_current = 0;
    m_eof = m_bof = m_rows.empty();
    if (!m_controlsDisabled) {
        emit layoutChanged();
        emit recordChanged();
    }
}

// ---- reading walk --------------------------------------------------------------------------------

RecordWalk::RecordWalk(Dataset &ds) : m_ds(&ds), m_saved(ds.m_walkRow)
{
    // Only the outermost walk can find an edit open, as none can be started while m_walks is above
    // zero. A nested walk just needs the dataset to be open.
    if (ds.m_walks == 0)
        ds.requireBrowse(); // posts a pending edit
    else
        ds.requireActive();
    // Raised last: if the post above throws, the destructor never runs, and a count already raised
    // would leave the dataset refusing to move.
    ++ds.m_walks;
}

RecordWalk::~RecordWalk()
{
    if (!m_ds)
        return;
    // Gives the enclosing walk its row back, or -1 if there was none or the dataset has since been
    // closed or reopened with fewer rows.
    m_ds->m_walkRow = m_saved < m_ds->recordCount() ? m_saved : -1;
    --m_ds->m_walks;
}

// Moves m_walkRow and not m_current, so no scroll handler or signal runs and the user's position
// stays. Once it has returned false it keeps doing so.
bool RecordWalk::next()
{
    if (m_done || !m_ds)
        return false;
    if (!m_ds->active() || m_row + 1 >= m_ds->recordCount()) {
        m_done = true;
        m_row = -1;
        // Restored as soon as the walk ends rather than at destruction, so code after the loop but
        // in the same scope no longer reads the walk's last row.
        m_ds->m_walkRow = m_saved < m_ds->recordCount() ? m_saved : -1;
        return false;
    }
    m_ds->m_walkRow = ++m_row;
    return true;
}

bool RecordWalk::hasNext() const
{
    return m_ds && !m_done && m_ds->active() && m_row + 1 < m_ds->recordCount();
}

// ---- data source --------------------------------------------------------------------------------

void DataSource::setDataSet(Dataset *ds)
{
    // Cuts the links to the previous dataset first, so its later signals no longer reach this
    // source.
    for (const auto &c : m_links)
        disconnect(c);
    m_links.clear();
    m_dataset = ds;
    if (ds) {
        m_links << connect(ds, &Dataset::stateChanged, this, &DataSource::changed);
        m_links << connect(ds, &Dataset::dataChanged, this, &DataSource::changed);
        m_links << connect(ds, &Dataset::recordChanged, this, &DataSource::changed);
        m_links << connect(ds, &Dataset::layoutChanged, this, &DataSource::changed);
        // The pointer is cleared before the signal goes out, so listeners find no dataset instead
        // of one being destroyed.
        m_links << connect(ds, &QObject::destroyed, this, [this] {
            m_dataset = nullptr;
            m_links.clear();
            emit datasetChanged();
        });
    }
    emit datasetChanged();
    emit changed();
}

} // namespace platform::db
