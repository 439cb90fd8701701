#pragma once

#include "data/Store.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>

// The search of the search picker.
namespace FindCards {

struct Row
{
    qint64 code = 0;
    QString surname, firstName, company, address, phone1, email;
    // Which of surname, first name and e-mail are Null: they sort before every text.
    std::array<bool, 3> isNull{};
    // False while only the sort keys are read (company, address and telephone are not).
    bool shown = true;
};

// Cards whose surname, first name, company, one of the four telephones, e-mail or mobile
// begins with text (case and accents ignored; %, _ and quotes are plain characters), by
// surname, first name, e-mail and code.
[[nodiscard]] Store::Result<QList<Row>> search(const QSqlDatabase &db, const QString &text);

// The matches of a text shorter than StartLength letters (below) are read a batch at a time,
// in the order of search(), in two parts merged by before(): the cards whose surname begins with
// the text, which lie together on the surname index, and the others, which lie all over it.
enum class Part { Surnames, Others };
[[nodiscard]] bool before(const Row &a, const Row &b);
// How the others are read.
enum class Walk {
    // Few: their sort keys are read from the columns' start indexes (never the cards) and only
    // they are sorted; the rows listed get the rest.
    Sorted,
    // Many: the surname index is walked in order, and the walk stops at a full batch.
    InOrder,
};
// The walk that shows the first firstRows rows quickest, from how many others there are
// (counted up to a bound, so a common beginning is not counted whole).
[[nodiscard]] Store::Result<Walk> walkFor(const QSqlDatabase &db, const QString &text,
                                          int firstRows);
// The highest card code: about the number of cards, read at once.
[[nodiscard]] Store::Result<qint64> highestCode(const QSqlDatabase &db);
// Whether more than bound cards are found by other columns than the surname and not by the
// surname (a card found by two columns may count twice: the answer only chooses the walk).
[[nodiscard]] Store::Result<bool> othersExceed(const QSqlDatabase &db, const QString &text,
                                               qint64 bound);
// Up to limit cards of the part after the row after (from the first when nullptr); the
// surnames' part is always walked in order.
[[nodiscard]] Store::Result<QList<Row>> batch(const QSqlDatabase &db, const QString &text,
                                              Part part, Walk walk, const Row *after, int limit);

// A text of at least StartLength letters is read a column at a time, each column in the order
// of search() from an index of its first letters (columnBatch), and the columns merged by
// before(), a card found by two columns once.
inline constexpr int StartLength = 3;
[[nodiscard]] bool readByColumns(const QString &text);
// The columns read that way besides the surname, whose part is the surnames' part.
[[nodiscard]] const QStringList &startColumns();
// Up to limit cards whose column begins with the text, after the row after, in the order of
// search(): only the sort keys, each row !shown.
[[nodiscard]] Store::Result<QList<Row>> columnBatch(const QSqlDatabase &db, const QString &text,
                                                    const QString &column, const Row *after,
                                                    int limit);
// Reads the shown columns of the rows that lack them.
[[nodiscard]] Store::Result<Store::Done> readShown(const QSqlDatabase &db, QList<Row> &rows);
// The statement of columnBatch() for the first batch (text and limit bound), for its plan.
[[nodiscard]] QString columnStatementText(const QString &column, const QString &text);
// The statement of batch() for the first batch of the others sorted whole, with its values.
[[nodiscard]] QString sortedOthersStatementText(const QString &text, QVariantList &binds);

// The bounds that select the texts beginning with text: from <= column < to (no end when to
// is null).
struct Range
{
    QString from;
    QString to;
};
[[nodiscard]] Range prefixRange(const QString &text);

// The statement of search(), with a lower and an upper bound to bind for each of the nine
// columns.
[[nodiscard]] QString statementText();

// The picker's indexes that miss a few sampled cards (the newest, where another program's
// writes land, and a few spread over the file): a tool with a GREEK or upper() of its own
// orders or keys its rows unlike the program, and the picker then misses them until a
// compaction rebuilds the indexes. A handful of look-ups; empty when all were found (or the
// file has no such index yet).
[[nodiscard]] Store::Result<QStringList> disorderedIndexes(const QSqlDatabase &db);

} // namespace FindCards
