#pragma once
// A query that reads the rows of every group in one statement and shows one group at a time: a
// report's band that lists a group's lines (one lot's weighings, one sequence's summaries) reads
// them all once, instead of running its statement again for every group.
//
//   q->paramByName("LOTES").setValue(arrayValue(lotes));
//   q->readGroups();                 // the statement runs here, once
//   ...
//   q->showGroup(idLote);            // no statement: the rows whose ID_LOTE_ABATE is idLote
//
// The group's rows keep the statement's columns and types, in the statement's order.
#include "db/Query.h"

namespace platform::db {

class GroupedQuery : public Query {
public:
    // `groupField`: the column whose value tells the group of a row.
    GroupedQuery(QObject *parent, QString groupField, const QString &databaseName = kBaseDaBiblioteca);

    // Runs the statement with the parameters as they stand and keeps every row it returns; the
    // query then shows no group (it is open and empty).
    void readGroups();
    // Shows the rows of one group (none when no row has that value). With no rows read (none
    // since the query was made or since forgetGroups()), the statement runs first.
    void showGroup(const QVariant &value);
    // Forgets the rows read: the next showGroup runs the statement again (call it after changing
    // the text or the parameters).
    void forgetGroups();

protected:
    ResultPtr openResult() override;

private:
    QString m_groupField;
    ResultPtr m_all;        // every group's rows
    QByteArray m_group;     // the value shown, in the server's text form
    bool m_showing = false; // false: the query shows no row
};

} // namespace platform::db
