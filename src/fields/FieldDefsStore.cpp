#include "fields/FieldDefsStore.h"

#include "data/CustomFields.h"
#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace FieldDefsStore {

namespace {

const QString kMissingRow = QStringLiteral("Δεν βρέθηκε η γραμμή των παραμετρικών πεδίων.");

bool known(const QStringList &columns, QString *error)
{
    for (const QString &c : columns) {
        if (!CustomFields::columns().contains(c, Qt::CaseInsensitive)) {
            if (error)
                *error = QStringLiteral("Άγνωστο πεδίο ") + c;
            return false;
        }
    }
    return !columns.isEmpty();
}

} // namespace

std::optional<QVariantList> read(const QSqlDatabase &db, const QStringList &columns, QString *error)
{
    if (!known(columns, error))
        return std::nullopt;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                    .arg(columns.join(QStringLiteral(", ")), CustomFields::Table, CustomFields::Id)
                    .arg(CustomFields::RowId))) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    if (!q.next()) {
        if (error)
            *error = kMissingRow;
        return std::nullopt;
    }
    QVariantList values;
    values.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        values.append(q.value(i));
    return values;
}

bool write(const QSqlDatabase &db, const QStringList &columns, const QVariantList &values,
           QString *error)
{
    if (!known(columns, error))
        return false;
    if (columns.size() != values.size()) {
        if (error)
            *error = QStringLiteral("columns and values differ in count");
        return false;
    }
    QSqlQuery q(db);
    q.prepare(Database::updateSql(CustomFields::Table, columns, CustomFields::Id));
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.addBindValue(CustomFields::RowId);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    if (q.numRowsAffected() != 1) {
        if (error)
            *error = kMissingRow;
        return false;
    }
    return true;
}

} // namespace FieldDefsStore
