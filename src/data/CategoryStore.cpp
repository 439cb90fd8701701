/*
 * Looks up a card category's code from its description and its description from its code, each as
 * one parameterised SELECT built once and run through Store::oneValue.
 */
#include "data/CategoryStore.h"

#include "data/CardKategory.h"
#include "data/Database.h"
#include "data/StoreColumns.h"

namespace CategoryStore {

Store::Result<qint64> code(const QSqlDatabase &db, const QString &description)
{
    // ORDER BY with LIMIT 1 makes duplicate descriptions give their lowest code, and the static
    // keeps the text from being rebuilt on each call.
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1")
            .arg(Database::quoted(CardKategory::Code), Database::quoted(CardKategory::Table),
                 Database::quoted(CardKategory::Description));
    return Store::oneValue<qint64>(db, sql, {description}, SqlValue::toInt);
}

Store::Result<QString> description(const QSqlDatabase &db, const QVariant &code)
{
    // Built once: it runs for every card shown.
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Database::quoted(CardKategory::Description), Database::quoted(CardKategory::Table),
                 Database::quoted(CardKategory::Code));
    return Store::oneValue<QString>(db, sql, {code}, SqlValue::toText);
}

} // namespace CategoryStore
