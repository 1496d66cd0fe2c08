#pragma once
// A list of documents of the console: the query's rows as a table the clerk sorts by a title
// click, the column "SEL" drawn as a check box that marks the row in the query's client copy
// (cached updates, nothing written), and the rows in the order the grid shows them, for the
// selection buttons.
#include "db/Dataset.h"

#include <QSortFilterProxyModel>
#include <QTableView>

namespace platform::db {
class DatasetModel;
}

class ModeloDocumentos : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ModeloDocumentos(QObject *parent = nullptr);
    void setDataSource(platform::db::DataSource *source);
    platform::db::DatasetModel *origem() const { return m_origem; }

    // Titles and display formats of the columns shown; the others are hidden by the view.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void defineTitulo(const QString &campo, const QString &titulo) { m_titulos.insert(campo.toUpper(), titulo); }
    int colunaSel() const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    platform::db::DatasetModel *m_origem;
    QHash<QString, QString> m_titulos;
};

class GradeDocumentos : public QTableView {
    Q_OBJECT
public:
    explicit GradeDocumentos(QWidget *parent = nullptr, const QString &name = {});
    void setDataSource(platform::db::DataSource *source);
    platform::db::Dataset *dataset() const { return m_source ? m_source->dataSet() : nullptr; }
    ModeloDocumentos *modelo() const { return m_modelo; }

    // The columns shown, in order, with their titles; every other field is hidden.
    void defineColunas(const QList<QPair<QString, QString>> &colunas);
    void escondeColuna(const QString &campo, bool esconder = true);
    bool colunaVisivel(const QString &campo) const;

    // The query's record numbers (0-based) of the rows in the order the grid shows them.
    QList<int> registrosNaOrdem() const;
    // Marks (1) or unmarks (0) the record `registro` of the query, in its client copy.
    void marca(int registro, int valor);
    int marcado(int registro) const;

private:
    void aplicaColunas();
    QPointer<platform::db::DataSource> m_source;
    ModeloDocumentos *m_modelo;
    QList<QPair<QString, QString>> m_colunas;
    QSet<QString> m_escondidas;
};
