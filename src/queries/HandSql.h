#pragma once

#include "data/Store.h"
#include "queries/QueryStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// SQL the user corrected by hand in the query builder. It runs on a connection of its own that
// opens the cards' file read-only and lets a statement do nothing but read: one single SELECT,
// no second statement, no ATTACH, no PRAGMA, no write. The users' file is never opened there.
// A refusal is a failure whose text says in Greek why, the database's own reason after it in
// brackets.
namespace HandSql {

inline const QString NotSelect =
    QStringLiteral("Το ερώτημα πρέπει να είναι μία εντολή που αρχίζει με Select!");
inline const QString NotOne =
    QStringLiteral("Το ερώτημα πρέπει να είναι μία μόνο εντολή Select, χωρίς δεύτερη εντολή!");
inline const QString NotAllowed =
    QStringLiteral("Το ερώτημα μπορεί μόνο να διαβάζει τις κάρτες· δεν εκτελείται!");
inline const QString UnknownColumn = QStringLiteral("Το ερώτημα αναφέρει πεδίο που δεν υπάρχει!");
inline const QString UnknownTable =
    QStringLiteral("Το ερώτημα αναφέρει πίνακα που δεν υπάρχει στο αρχείο των καρτών!");
inline const QString NoCards =
    QStringLiteral("Το ερώτημα πρέπει να διαβάζει τις κάρτες (from Cards)!");
inline const QString BadSyntax = QStringLiteral("Η σύνταξη του ερωτήματος δεν είναι σωστή!");
inline const QString Refused = QStringLiteral("Η βάση δεδομένων δεν δέχεται το ερώτημα!");
inline const QString RunFailed = QStringLiteral("Το ερώτημα σταμάτησε με λάθος!");
// The run was stopped by the caller; this text alone, without a reason.
inline const QString Stopped = QStringLiteral("Το ερώτημα διακόπηκε!");

struct Shape
{
    QStringList columns;   // the names of the columns the statement gives, in order
    bool ownOrder = false; // it ends in an ORDER BY or LIMIT of its own
};

// What the statement gives, or why it is refused.
[[nodiscard]] Store::Result<Shape> shape(const QSqlDatabase &cards, const QString &sql);
// The names of the columns the statement gives, in order.
[[nodiscard]] Store::Result<QStringList> columns(const QSqlDatabase &cards, const QString &sql);

// Asked again and again while a statement runs; true stops it.
using StopAsked = std::function<bool()>;

// Its rows as the result list shows them, handed to each as they are read (false from each
// ends the read). The same rows and order as rows().
[[nodiscard]] Store::Result<Store::Done>
eachRow(const QSqlDatabase &cards, const QString &sql, const QString &sortColumn,
        const StopAsked &stopAsked, const std::function<bool(QueryStore::ResultRow &&)> &each);

// Its rows as the result list shows them: the card's code first ("Select code, " in place of
// "Select"). Sorted by sortColumn, which must be one of columns(); an empty sortColumn keeps
// the statement's own order. The statement's own ORDER BY and LIMIT always count: a sort runs
// over the rows it gives. A run that stopAsked ends fails with Stopped.
[[nodiscard]] Store::Result<QList<QueryStore::ResultRow>> rows(const QSqlDatabase &cards,
                                                               const QString &sql,
                                                               const QString &sortColumn,
                                                               const StopAsked &stopAsked = {});

} // namespace HandSql
