#pragma once

#include "data/Store.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Copies every record of a source table into new rows of a destination table, in one
// transaction: a run that fails or is stopped leaves the destination as it was, so trying
// again never doubles a row.
namespace ImportRun {

struct Pair
{
    QString sourceField;
    QString destinationColumn;
};

struct Plan
{
    QString sourceTable;
    QString destinationTable;
    QList<Pair> pairs;
    // Written into the destination's category column, where it has one.
    std::optional<qint64> category;
    // Two-digit years are read against this one (today's, read before the run).
    int thisYear = 0;
};

// What a run had to change, counted for its closing message.
struct Changes
{
    qint64 cutAtNul = 0;    // texts cut at a NUL character
    qint64 cut = 0;         // texts cut to their column's length
    qint64 notADate = 0;    // values that read as no date, left empty
    qint64 withoutName = 0; // source rows that would have made a card without a name: skipped
    QStringList nulFields, cutFields, dateFields; // the source fields concerned
    QStringList dateExamples;                     // a few of the values left empty

    [[nodiscard]] bool any() const { return cutAtNul + cut + notADate + withoutName > 0; }
    // The closing message's lines, in Greek; empty when nothing changed.
    [[nodiscard]] QString text() const;
};

// Told after each record (done of total); false stops the run.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// The rows added. Names are checked against the source's catalogue and the destination's
// fixed column list before any row is read. A source row that would make a card without a name
// (no surname, first name or company) is skipped; it and every value changed are counted in
// *changes, when given.
[[nodiscard]] Store::Result<qint64> run(const QSqlDatabase &source, const QSqlDatabase &destination,
                                        const Plan &plan, const Progress &progress = {},
                                        Changes *changes = nullptr);

// The text of a run stopped by its progress.
[[nodiscard]] QString stoppedText();

} // namespace ImportRun
