#include "transfer/ImportStore.h"

#include "data/CardFields.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/StoreColumns.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ImportStore {

QStringList destinationTables()
{
    return {Cards::Table, History::Table};
}

QStringList pairableColumns(const QString &table)
{
    QStringList out;
    // Any table other than the two destinations gives an empty list.
    if (table == Cards::Table) {
        for (const CardFields::Field &f : CardFields::all())
            out << f.column;
        // The key is the database's, the category the run's, the picture no source's.
        out.removeAll(Cards::Code);
        out.removeAll(Cards::Category);
        out.removeAll(Cards::Photo);
    } else if (table == History::Table) {
        out = History::columns();
        // The movement's own key and picture are not the source's to give.
        out.removeAll(History::Aa);
        out.removeAll(History::Photo);
    }
    return out;
}

Store::Result<QList<ImportConvert::Column>> destinationColumns(const QSqlDatabase &db,
                                                               const QString &table)
{
    using Columns = QList<ImportConvert::Column>;
    if (!destinationTables().contains(table))
        return Store::none<Columns>();
    struct Declared
    {
        QString name, type;
    };
    static const Store::Columns<Declared> info{
        Store::text(QStringLiteral("name"), &Declared::name),
        Store::text(QStringLiteral("type"), &Declared::type)};
    QHash<QString, QString> declared;
    const auto read = Store::each(
        db, QStringLiteral("SELECT %1 FROM pragma_table_info(?)").arg(Store::selectList(info)),
        {table}, [](const Store::Cells &cells) { return Store::readRow(cells, info); },
        [&declared](Declared &&d) {
            declared.insert(d.name, d.type);
            return true;
        });
    if (!read.ok())
        return Store::failure<Columns>(read.error);
    Columns out;
    for (const QString &c : pairableColumns(table)) {
        // A pairable column missing from the schema fails the whole call instead of being skipped,
        // so no column the table lacks is ever paired.
        if (!declared.contains(c))
            return Store::failure<Columns>(QStringLiteral("no column ") + c +
                                           QStringLiteral(" in ") + table);
        // The kind comes from the declared type. Only card text columns then take `CardFields`'
        // `maxLength`; movement columns keep what `column()` gave.
        ImportConvert::Column column = ImportConvert::column(c, declared.value(c));
        // A card's texts are cut where its boxes stop: the field table's length.
        if (const CardFields::Field *f = table == Cards::Table ? CardFields::byColumn(c) : nullptr;
            f && column.kind == ImportConvert::Kind::Text)
            column.length = f->maxLength;
        out << column;
    }
    return Store::success(out);
}

Store::Result<qint64> deleteAllCards(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!Store::exec(q, QStringLiteral("DELETE FROM ") + Database::quoted(Cards::Table)))
        return Store::failure<qint64>(q);
    // Only the cards table is emptied; the count is the rows the DELETE removed.
    return Store::success(static_cast<qint64>(q.numRowsAffected()));
}

} // namespace ImportStore
