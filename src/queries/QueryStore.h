#pragma once

#include "data/Store.h"
#include "data/StoreColumns.h"
#include "printing/LabelsStore.h"
#include "queries/CardQuery.h"
#include "queries/QueryRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Saved queries (QueryHead, QueryFields, QueryWhere) and the rows of a built query.
namespace QueryStore {

struct Saved
{
    qint64 key = 0;
    // The display fields by caption.
    QStringList fields;
    // The criterion rows in the order written.
    QList<QueryRow> rows;
};

// One card of a result: its code and the values of the query's columns as text.
struct ResultRow
{
    qint64 code = 0;
    QStringList values;
};

// The columns of a result's row: the card's code first, then the shown columns, each value
// shown as the lists show it (a number "1.299,56", nothing for a null).
[[nodiscard]] Store::Columns<ResultRow> resultColumns(const QString &code,
                                                      const QStringList &shown);

// The names, sorted; a name stored twice is listed twice.
[[nodiscard]] Store::Result<QStringList> names(const QSqlDatabase &db);
// The first query of that name; no value when there is none.
[[nodiscard]] Store::Result<Saved> load(const QSqlDatabase &db, const QString &name);
// Writes the query under the name in one transaction: over the first query of that name when
// overwrite is set and there is one, else as a new query. Gives the query's key.
[[nodiscard]] Store::Result<qint64> save(const QSqlDatabase &db, const QString &name,
                                         bool overwrite, const QStringList &fields,
                                         const QList<QueryRow> &rows);
// Deletes the first query of that name with its fields and rows, in one transaction; 0 when
// there was none.
[[nodiscard]] Store::Result<qint64> remove(const QSqlDatabase &db, const QString &name);

// The cards of a built query, each with its code, sorted by sortColumn (one of its columns),
// handed to each as they are read; false from each ends the read.
[[nodiscard]] Store::Result<Store::Done> eachCard(const QSqlDatabase &db, const CardQuery &query,
                                                  const QString &sortColumn,
                                                  const std::function<bool(ResultRow &&)> &each);

// The labels' condition for exactly these cards, their codes bound as one value.
[[nodiscard]] LabelsStore::Condition listedCards(const QList<qint64> &codes);

} // namespace QueryStore
