/*
 * Reads the one CustomFields row: readRow selects the named columns of row RowId, read turns a
 * fetched row into a Record, and stored runs both over every column except the entry password.
 */
#include "data/CustomFields.h"

#include "data/Database.h"
#include "data/SqlValue.h"

namespace CustomFields {

// Index n - 1 holds field n, so fc(3) lands in charShown[2]; each loop's bound matches that
// family's count in columns().
Record read(const QSqlRecord &row)
{
    Record r;
    for (int n = 1; n <= 10; ++n)
        r.charCaption[n - 1] = SqlValue::toText(row.value(fieldChar(n)));
    for (int n = 1; n <= 6; ++n)
        r.numCaption[n - 1] = SqlValue::toText(row.value(fieldNum(n)));
    for (int n = 1; n <= 4; ++n)
        r.dateCaption[n - 1] = SqlValue::toText(row.value(fieldDate(n)));
    // This is filled only when the caller's row selected the column; stored leaves the column out,
    // so there it stays empty.
    r.entryPassword = SqlValue::toText(row.value(EntryPassword));
    for (int n = 1; n <= 10; ++n)
        r.charShown[n - 1] = SqlValue::toBool(row.value(fc(n)));
    for (int n = 1; n <= 6; ++n)
        r.numShown[n - 1] = SqlValue::toBool(row.value(fn(n)));
    for (int n = 1; n <= 4; ++n)
        r.dateShown[n - 1] = SqlValue::toBool(row.value(fd(n)));
    for (int n = 1; n <= 2; ++n)
        r.historyCharCaption[n - 1] = SqlValue::toText(row.value(fieldCharH(n)));
    for (int n = 1; n <= 2; ++n)
        r.historyCharShown[n - 1] = SqlValue::toBool(row.value(fch(n)));
    for (int n = 1; n <= 4; ++n)
        r.historyNumCaption[n - 1] = SqlValue::toText(row.value(fieldNumH(n)));
    for (int n = 1; n <= 4; ++n)
        r.historyNumShown[n - 1] = SqlValue::toBool(row.value(fnh(n)));
    for (int n = 1; n <= 6; ++n)
        r.memoCaption[n - 1] = SqlValue::toText(row.value(memo(n)));
    for (int n = 1; n <= 8; ++n)
        r.yesCaption[n - 1] = SqlValue::toText(row.value(fieldYes(n)));
    for (int n = 1; n <= 8; ++n)
        r.yesShown[n - 1] = SqlValue::toBool(row.value(fy(n)));
    for (int n = 1; n <= 4; ++n)
        r.comboCaption[n - 1] = SqlValue::toText(row.value(fieldCombo(n)));
    for (int n = 1; n <= 4; ++n)
        r.comboShown[n - 1] = SqlValue::toBool(row.value(fcb(n)));
    return r;
}

Store::Result<QSqlRecord> readRow(const QSqlDatabase &db, const QStringList &columns)
{
    // Each column name is quoted so that it goes into the SQL as an identifier, while the row id
    // is bound as a value.
    QStringList quoted;
    for (const QString &c : columns)
        quoted << Database::quoted(c);
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(quoted.join(QStringLiteral(", ")), Database::quoted(Table),
                              Database::quoted(Id)),
                     {RowId}))
        return Store::failure<QSqlRecord>(q);
    // A missing row with id RowId is reported as none, not as a failure, so callers can tell it
    // apart from a failed read.
    if (!q.next())
        return Store::none<QSqlRecord>();
    return Store::success(q.record());
}

Store::Result<Record> stored(const QSqlDatabase &db)
{
    QStringList cols = columns();
    // The log-in reads the password hash on its own, and leaving it out here keeps it out of the
    // Record that stored returns.
    cols.removeOne(EntryPassword);
    const auto row = readRow(db, cols);
    if (!row.ok())
        return Store::failure<Record>(row.error);
    if (!row.value)
        return Store::none<Record>();
    return Store::success(read(*row.value));
}

} // namespace CustomFields
