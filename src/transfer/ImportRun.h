#pragma once

#include "data/Store.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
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

// Told after each record (done of total); false stops the run.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// The rows added. Names are checked against the source's catalogue and the destination's
// fixed column list before any row is read.
[[nodiscard]] Store::Result<qint64> run(const QSqlDatabase &source, const QSqlDatabase &destination,
                                        const Plan &plan, const Progress &progress = {});

// The text of a run stopped by its progress.
[[nodiscard]] QString stoppedText();

} // namespace ImportRun
