#pragma once

#include "data/Store.h"
#include "queries/QueryStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// SQL the user corrected by hand in the query builder. It runs on a connection of its own that
// opens the cards' file read-only and lets a statement do nothing but read: one single SELECT,
// no second statement, no ATTACH, no PRAGMA, no write. The users' file is never opened there.
// A refusal is a failure whose text says in Greek why, the database's own reason after it.
namespace HandSql {

inline const QString NotSelect =
    QStringLiteral("Το ερώτημα πρέπει να είναι μία εντολή που αρχίζει με Select!");
inline const QString NotOne =
    QStringLiteral("Το ερώτημα πρέπει να είναι μία μόνο εντολή Select, χωρίς δεύτερη εντολή!");
inline const QString NotAllowed =
    QStringLiteral("Το ερώτημα μπορεί μόνο να διαβάζει τις κάρτες· δεν εκτελείται!");

// The names of the columns the statement gives, in order.
[[nodiscard]] Store::Result<QStringList> columns(const QSqlDatabase &cards, const QString &sql);
// Its rows as the result list shows them: the card's code first ("Select code, " in place of
// "Select"), sorted by sortColumn, which must be one of columns().
[[nodiscard]] Store::Result<QList<QueryStore::ResultRow>>
rows(const QSqlDatabase &cards, const QString &sql, const QString &sortColumn);

} // namespace HandSql
