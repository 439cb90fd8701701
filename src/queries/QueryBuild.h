#pragma once

#include "data/Store.h"
#include "queries/CardQuery.h"
#include "queries/QueryCatalogue.h"
#include "queries/QueryRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The query builder's statement: the SQL text the user sees, and the query that really runs.
// The text keeps the program's long-standing form; what runs is built beside it from the same
// rows, every column checked against the catalogue and every value bound.
namespace QueryBuild {

struct Outcome
{
    // Said to the user when the build is refused; empty on success.
    QString message;
    // A database failure (the category look-up); empty otherwise.
    QString error;
    // "Select ... from Cards[ Where ...]", as shown in the SQL box.
    QString text;
    // The criteria of that text, without the word Where.
    QString where;
    CardQuery query;

    [[nodiscard]] bool ok() const { return message.isEmpty() && error.isEmpty(); }
};

// The code of the first category with that description; no value when there is none.
using CategoryCode = std::function<Store::Result<qint64>(const QString &description)>;

inline const QString NoFields =
    QStringLiteral("Δεν έχετε επιλέξει τα πεδία που θέλετε να εμφανιστούν!!!");
inline const QString Incomplete =
    QStringLiteral("Τα κρητίρια είναι ημιτελής! Θα πρέπει η τελευταία γραμμή των επιλογων να "
                   "τελείωνει με ΤΕΛΟΣ!");
inline const QString EndNotLast =
    QStringLiteral("Η γραμμή με ΤΕΛΟΣ πρέπει να είναι η τελευταία γραμμή των κριτηρίων!");

// The message for criterion row n (1-based) that yields no valid condition.
[[nodiscard]] QString badRow(int n, const QString &caption);
// The message for a category row whose category is gone.
[[nodiscard]] QString noCategory(const QString &description);

// A date typed "dd/mm/yyyy" that is a real day.
[[nodiscard]] bool validDate(const QString &typed);
// A number typed with a decimal comma, normalised (0012,50 gives 12,5); false when it is none.
[[nodiscard]] QString normalisedNumber(const QString &typed, bool *ok);

// ticked: the columns of the ticked display fields, in list order.
[[nodiscard]] Outcome build(const QueryCatalogue::Catalogue &catalogue, const QStringList &ticked,
                            const QList<QueryRow> &rows, const CategoryCode &categoryCode);

} // namespace QueryBuild
