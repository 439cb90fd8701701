#include "cards/CardStore.h"

#include "data/CardKategory.h"
#include "data/Combos.h"
#include "data/Database.h"
#include "data/NameDay.h"
#include "data/SqlValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace CardStore {

namespace {

template<typename T> Read<T> failure(const QSqlQuery &q)
{
    Read<T> r;
    r.error = q.lastError().text();
    if (r.error.trimmed().isEmpty())
        r.error = QStringLiteral("SQL error");
    return r;
}

template<typename T> Read<T> success(T value)
{
    Read<T> r;
    r.value = std::move(value);
    return r;
}

// Runs a prepared statement with its bound values; false with the query's error on failure.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &values = {})
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// The first column of every row.
Read<QStringList> texts(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!run(q, sql))
        return failure<QStringList>(q);
    QStringList list;
    while (q.next())
        list << SqlValue::toText(q.value(0));
    return success(list);
}

template<typename R>
Read<QList<R>> records(const QSqlDatabase &db, const QString &sql, qint64 code,
                       R (*read)(const QSqlRecord &))
{
    QSqlQuery q(db);
    if (!run(q, sql, {code}))
        return failure<QList<R>>(q);
    QList<R> rows;
    while (q.next())
        rows.append(read(q.record()));
    return success(rows);
}

} // namespace

Read<std::vector<qint64>> browseCodes(const QSqlDatabase &db)
{
    // Surname, then first name, then code: the order of the surname index, so the list is
    // read from the index alone, and stable.
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4, %1")
                            .arg(Cards::Code, Cards::Table, Database::quoted(Cards::Surname),
                                 Database::quoted(Cards::FirstName));
    if (!run(q, sql))
        return failure<std::vector<qint64>>(q);
    std::vector<qint64> codes;
    while (q.next())
        codes.push_back(SqlValue::toInt(q.value(0)));
    return success(std::move(codes));
}

Read<Card> card(const QSqlDatabase &db, qint64 code)
{
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(Cards::Table, Cards::Code),
             {code}))
        return failure<Card>(q);
    if (!q.next())
        return {};
    const QSqlRecord row = q.record();
    return success(Card{Cards::read(row), row.isNull(Cards::MovementAmount), row});
}

Read<QString> categoryDescription(const QSqlDatabase &db, qint64 code)
{
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                 .arg(CardKategory::Description, CardKategory::Table, CardKategory::Code),
             {code}))
        return failure<QString>(q);
    if (!q.next())
        return {};
    return success(SqlValue::toText(q.value(0)));
}

Read<QStringList> categoryDescriptions(const QSqlDatabase &db)
{
    return texts(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, %3")
                         .arg(CardKategory::Description, CardKategory::Table, CardKategory::Code));
}

Read<QStringList> comboValues(const QSqlDatabase &db, int list)
{
    if (list < 1 || list > 4) {
        Read<QStringList> r;
        r.error = QStringLiteral("no value list %1").arg(list);
        return r;
    }
    return texts(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1, %3")
                         .arg(Combos::Description, Combos::table(list), Combos::Code));
}

QString nameDayEntry(const QString &name, const QDate &day)
{
    return name + QStringLiteral("   ") +
           (day.isValid() ? day.toString(QStringLiteral("dd/MM")) : QString());
}

Read<QStringList> nameDayEntries(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1, %2")
                    .arg(NameDay::Onoma, NameDay::Hmera, NameDay::Table)))
        return failure<QStringList>(q);
    QStringList list;
    while (q.next())
        list << nameDayEntry(SqlValue::toText(q.value(0)), SqlValue::toDate(q.value(1)));
    return success(list);
}

Read<CustomFields::Record> customFields(const QSqlDatabase &db)
{
    // Every column but the entry password, which only the log-in reads.
    QStringList cols;
    for (const QString &c : CustomFields::columns()) {
        if (c != CustomFields::EntryPassword)
            cols << Database::quoted(c);
    }
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                 .arg(cols.join(QStringLiteral(", ")), CustomFields::Table, CustomFields::Id),
             {CustomFields::RowId}))
        return failure<CustomFields::Record>(q);
    if (!q.next())
        return {};
    return success(CustomFields::read(q.record()));
}

Read<QList<Links::Record>> links(const QSqlDatabase &db, qint64 code)
{
    return records(
        db,
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3, %4")
            .arg(Links::Table, Links::CodeCards, Database::quoted(Links::Description), Links::Aa),
        code, &Links::read);
}

Read<QList<Dates::Record>> appointments(const QSqlDatabase &db, qint64 code)
{
    return records(db,
                   QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3, %4, %5")
                       .arg(Dates::Table, Dates::CodeCard, Dates::Day, Dates::Start, Dates::Aa),
                   code, &Dates::read);
}

} // namespace CardStore
