/*
 * Shows the rows of a dataset as a sortable table with a check box in the SEL column. The proxy
 * model sits between the dataset's model and the view: it supplies titles, the check state and the
 * sort comparison, while the view decides which columns appear and in what order. A tick travels
 * from the proxy's setData to the view's marca, which edits the record and then signals the change
 * back through the source model. Record numbers in the view's methods are source rows, not
 * positions on screen.
 */
#include "GradeDocumentos.h"

#include "core/Decimal.h"
#include "db/DatasetModel.h"

#include <QHeaderView>

using platform::db::DatasetModel;

ModeloDocumentos::ModeloDocumentos(QObject *parent) : QSortFilterProxyModel(parent), m_origem(new DatasetModel(this))
{
    setSourceModel(m_origem);
    setDynamicSortFilter(true);
}

void ModeloDocumentos::setDataSource(platform::db::DataSource *source)
{
    m_origem->setDataSource(source);
}

int ModeloDocumentos::colunaSel() const
{
    return m_origem->columnOf(QStringLiteral("SEL"));
}

QVariant ModeloDocumentos::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (platform::db::Field *f = m_origem->fieldAt(section)) {
            const auto t = m_titulos.constFind(f->fieldName().toUpper());
            if (t != m_titulos.cend())
                return *t;
        }
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

QVariant ModeloDocumentos::data(const QModelIndex &index, int role) const
{
    // Without a SEL field colunaSel is negative, and so is the column of an invalid index; the
    // second test keeps those two from matching.
    if (index.column() == colunaSel() && index.column() >= 0) {
        if (role == Qt::CheckStateRole) {
            const QModelIndex s = mapToSource(index);
            platform::db::Dataset *ds = m_origem->dataset();
            if (!ds)
                return {};
            return ds->valueAt(s.row(), ds->fieldByName(QStringLiteral("SEL"))).toInt() == 1 ? Qt::Checked
                                                                                             : Qt::Unchecked;
        }
        if (role == Qt::DisplayRole)
            return QString();
    }
    return QSortFilterProxyModel::data(index, role);
}

// Orders nulls before values, numbers and date-times by value, and the rest as text by the user's
// locale. As numbers 9 comes before 10, which a text comparison would reverse.
bool ModeloDocumentos::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Source indexes: the stored values, not their display texts.
    platform::db::Dataset *ds = m_origem->dataset();
    platform::db::Field *f = m_origem->fieldAt(left.column());
    if (!ds || !f)
        return left.row() < right.row();
    const QVariant a = ds->valueAt(left.row(), *f);
    const QVariant b = ds->valueAt(right.row(), *f);
    if (a.isNull() != b.isNull())
        return a.isNull();
    if (platform::isDecimal(a) || a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Int ||
        a.typeId() == QMetaType::Double)
        return a.toDouble() < b.toDouble();
    if (a.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

bool ModeloDocumentos::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Just the check state of SEL is taken here. The write goes through the grid's marca, so a
    // model whose parent is not a GradeDocumentos refuses the tick.
    if (role != Qt::CheckStateRole || index.column() != colunaSel())
        return QSortFilterProxyModel::setData(index, value, role);
    auto *grade = qobject_cast<GradeDocumentos *>(parent());
    if (!grade)
        return false;
    grade->marca(mapToSource(index).row(), value.toInt() == Qt::Checked ? 1 : 0);
    return true;
}

Qt::ItemFlags ModeloDocumentos::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
    if (index.column() == colunaSel())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

GradeDocumentos::GradeDocumentos(QWidget *parent, const QString &name)
    : QTableView(parent), m_modelo(new ModeloDocumentos(this))
{
    setObjectName(name);
    setModel(m_modelo);
    setSortingEnabled(true);
    // Column -1 tells the proxy to keep the source order.
    sortByColumn(-1, Qt::AscendingOrder); // the query's order until a title is clicked
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // A model reset can bring other columns, so visibility and order are worked out again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { aplicaColunas(); });
}

void GradeDocumentos::setDataSource(platform::db::DataSource *source)
{
    m_source = source;
    m_modelo->setDataSource(source);
    aplicaColunas();
}

void GradeDocumentos::defineColunas(const QList<QPair<QString, QString>> &colunas)
{
    m_colunas = colunas;
    for (const auto &c : colunas)
        m_modelo->defineTitulo(c.first, c.second);
    aplicaColunas();
}

void GradeDocumentos::escondeColuna(const QString &campo, bool esconder)
{
    if (esconder)
        m_escondidas.insert(campo.toUpper());
    else
        m_escondidas.remove(campo.toUpper());
    aplicaColunas();
}

bool GradeDocumentos::colunaVisivel(const QString &campo) const
{
    const int c = m_modelo->origem()->columnOf(campo);
    return c >= 0 && !isColumnHidden(c);
}

void GradeDocumentos::aplicaColunas()
{
    DatasetModel *origem = m_modelo->origem();
    const int n = origem->columnCount();
    QStringList mostradas;
    for (const auto &c : m_colunas)
        if (!m_escondidas.contains(c.first.toUpper()))
            mostradas << c.first.toUpper();
    for (int i = 0; i < n; ++i) {
        platform::db::Field *f = origem->fieldAt(i);
        setColumnHidden(i, !f || !mostradas.contains(f->fieldName().toUpper()));
    }
    // In the declared order.
    QHeaderView *h = horizontalHeader();
    // Filling positions from the left leaves those already placed untouched. With A, B, C declared
    // and C, A, B on screen, A moves from 1 to 0, giving A, C, B, and then B moves from 2 to 1,
    // giving A, B, C.
    for (int destino = 0; destino < mostradas.size(); ++destino) {
        const int logico = origem->columnOf(mostradas[destino]);
        if (logico < 0)
            continue;
        const int atual = h->visualIndex(logico);
        if (atual != destino)
            h->moveSection(atual, destino);
    }
    // Every title and value whole, once the list's display formats are set (after its opening).
    resizeColumnsToContents();
    QMetaObject::invokeMethod(
        this, [this] { resizeColumnsToContents(); }, Qt::QueuedConnection);
}

// Maps each visible row back to its record. If sorting shows records 2, 0, 1, the result is 2, 0,
// 1. It is a copy, so a caller can mark rows while a sort by SEL moves them.
QList<int> GradeDocumentos::registrosNaOrdem() const
{
    QList<int> out;
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        out << m_modelo->mapToSource(m_modelo->index(r, 0)).row();
    return out;
}

void GradeDocumentos::marca(int registro, int valor)
{
    platform::db::Dataset *ds = dataset();
    if (!ds || registro < 0 || registro >= ds->recordCount())
        return;
    // Editing works on the current record, so marking moves the dataset's cursor to this one and
    // leaves it there.
    ds->gotoBookmark(ds->bookmarkAt(registro));
    ds->edit();
    ds->fieldByName(QStringLiteral("SEL")).setValue(valor);
    ds->post();
    const QModelIndex s = m_modelo->origem()->index(registro, m_modelo->colunaSel());
    // Announces the changed cell so that the proxy and the view refresh the check box.
    emit m_modelo->origem()->dataChanged(s, s, {Qt::CheckStateRole, Qt::DisplayRole});
}

int GradeDocumentos::marcado(int registro) const
{
    platform::db::Dataset *ds = dataset();
    if (!ds || registro < 0 || registro >= ds->recordCount())
        return 0;
    return ds->valueAt(registro, ds->fieldByName(QStringLiteral("SEL"))).toInt();
}
