/*
 * Reads and writes chosen columns of the single CustomFields row, after checking every requested
 * name against the table's known columns. Both calls reject an unknown name with its reason, and
 * reject an empty list with an empty error text. The read maps the row's values back into the
 * order asked. The write binds the values, then the row id, into one update.
 */
#include "fields/FieldDefsStore.h"

#include "data/CustomFields.h"
#include "data/Database.h"

#include <QSqlQuery>

namespace FieldDefsStore {

namespace {

const QString kMissingRow = QStringLiteral("Δεν βρέθηκε η γραμμή των παραμετρικών πεδίων.");

// Empty when every column is one of the table's; else why not.
QString unknown(const QStringList &columns)
{
    for (const QString &c : columns) {
        // The match ignores case, so a name that differs only in case from a known column passes.
        if (!CustomFields::columns().contains(c, Qt::CaseInsensitive))
            return QStringLiteral("Άγνωστο πεδίο ") + c;
    }
    return QString();
}

} // namespace

Store::Result<QVariantList> read(const QSqlDatabase &db, const QStringList &columns)
{
    if (const QString why = unknown(columns); !why.isEmpty())
        return Store::failure<QVariantList>(why);
    // An empty list fails with an empty error text instead of running a query.
    if (columns.isEmpty())
        return Store::failure<QVariantList>(QString());
    const auto row = CustomFields::readRow(db, columns);
    if (!row.ok())
        return Store::failure<QVariantList>(row.error);
    // A query that succeeded but found no row gives no value, which is reported as the missing
    // row.
    if (!row.value)
        return Store::failure<QVariantList>(kMissingRow);
    QVariantList values;
    values.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        values.append(row.value->value(columns.at(i)));
    return Store::success(std::move(values));
}

Store::Result<Store::Done> write(const QSqlDatabase &db, const QStringList &columns,
                                 const QVariantList &values)
{
    if (const QString why = unknown(columns); !why.isEmpty())
        return Store::failure<Store::Done>(why);
    if (columns.isEmpty())
        return Store::failure<Store::Done>(QString());
    if (columns.size() != values.size())
        return Store::failure<Store::Done>(QStringLiteral("columns and values differ in count"));
    QSqlQuery q(db);
    QVariantList bound = values;
    // The row id is bound after the column values, for the key column CustomFields::Id.
    bound << CustomFields::RowId;
    if (!Store::exec(q, Database::updateSql(CustomFields::Table, columns, CustomFields::Id), bound))
        return Store::failure<Store::Done>(q);
    // The statement can succeed and still touch nothing; zero rows affected means the row is
    // missing.
    if (q.numRowsAffected() != 1)
        return Store::failure<Store::Done>(kMissingRow);
    return Store::success(Store::Done{});
}

} // namespace FieldDefsStore
