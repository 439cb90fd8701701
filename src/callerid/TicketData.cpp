/*
 * Takes and sets the order-ticket counter kept in the options table, and stamps the card a ticket
 * is for. take does all of its work in one immediate write transaction: it raises the counter,
 * reads back the number it took, reads the card by code, stamps its last movement with today, and
 * commits only after print reports the ticket printed. Every return before the commit leaves the
 * transaction uncommitted. nextNumber reads the counter as it stands, and setNextNumber overwrites
 * it.
 */
#include "callerid/TicketData.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/Options.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString NoCounter = QStringLiteral("Δεν υπάρχει ο αύξων αριθμός εντύπων στη βάση.");

QString quoted(const QString &name)
{
    return Database::quoted(name);
}

} // namespace

namespace TicketData {

Store::Result<Taken> take(qint64 code, const QDate &today,
                          const std::function<bool(const Taken &)> &print)
{
    QSqlDatabase db = Database::main();
    // The write lock comes before the counter is read, waiting out another program on the
    // same file rather than failing half-way.
    Store::Transaction tr(db, Store::Transaction::Lock::Immediate);
    if (!tr.open())
        return Store::failure<Taken>(tr.error());

    Taken taken;
    {
        QSqlQuery q(db);
        // There is no WHERE clause, so every row of the options table is raised. COALESCE makes a
        // null counter count as 0.
        if (!Store::exec(q, QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1")
                                .arg(quoted(Options::Table), quoted(Options::Aa))))
            return Store::failure<Taken>(q);
        // If no row is affected, the table holds no counter row.
        if (q.numRowsAffected() < 1)
            return Store::failure<Taken>(NoCounter);
    }
    {
        // The read runs after the update in the same transaction, so it sees its own increment,
        // and minus one gives the number taken. For example, a stored 41 becomes 42 and the ticket
        // carries 41; a null counter gives ticket 0.
        const auto number =
            Store::oneValue<qint64>(db,
                                    QStringLiteral("SELECT %1 - 1 FROM %2 LIMIT 1")
                                        .arg(quoted(Options::Aa), quoted(Options::Table)),
                                    {}, SqlValue::toInt);
        if (!number.ok())
            return Store::failure<Taken>(number.error);
        // A query that succeeds but yields no value is reported as a missing counter.
        if (!number.value)
            return Store::failure<Taken>(NoCounter);
        taken.number = *number.value;
    }
    bool found = false;
    {
        const QStringList columns{Cards::Surname, Cards::LastMovement, Cards::Address, Cards::Area,
                                  Cards::Phone1,  Cards::Phone3,       Cards::Comment};
        QSqlQuery q(db);
        if (!Store::exec(
                q,
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(Database::quotedList(columns), quoted(Cards::Table), quoted(Cards::Code)),
                {code}))
            return Store::failure<Taken>(q);
        // Only the first matching row is read. No match leaves card empty and skips the stamp.
        if (q.next()) {
            const Cards::Record r = Cards::read(q.record());
            // The customer is copied before the stamp, so lastOrder holds the previous order's
            // date.
            taken.card = Customer{r.surname, r.lastMovement, r.address, r.area,
                                  r.phone1,  r.phone3,       r.comment};
            found = true;
        }
    }
    if (found) {
        QSqlQuery q(db);
        if (!Store::exec(
                q,
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                    .arg(quoted(Cards::Table), quoted(Cards::LastMovement), quoted(Cards::Code)),
                {SqlValue::date(today), code}))
            return Store::failure<Taken>(q);
    }
    // Not printed: the number and the stamp go back with the transaction.
    if (!print(taken))
        return Store::none<Taken>();
    if (!tr.commit())
        return Store::failure<Taken>(tr.error());
    return Store::success(std::move(taken));
}

Store::Result<qint64> nextNumber()
{
    const auto number =
        Store::oneValue<qint64>(Database::main(),
                                QStringLiteral("SELECT %1 FROM %2 LIMIT 1")
                                    .arg(quoted(Options::Aa), quoted(Options::Table)),
                                {}, SqlValue::toInt);
    // A read that succeeds without a value becomes the missing-counter failure; a failed query
    // passes through unchanged.
    if (number.ok() && !number.value)
        return Store::failure<qint64>(NoCounter);
    return number;
}

Store::Result<Store::Done> setNextNumber(qint64 number)
{
    QSqlQuery q(Database::main());
    // There is no WHERE clause: every row of the options table gets the number.
    if (!Store::exec(
            q,
            QStringLiteral("UPDATE %1 SET %2 = ?").arg(quoted(Options::Table), quoted(Options::Aa)),
            {number}))
        return Store::failure<Store::Done>(q);
    // If no row is affected, there is no counter row to set.
    if (q.numRowsAffected() < 1)
        return Store::failure<Store::Done>(NoCounter);
    return Store::success(Store::Done{});
}

} // namespace TicketData
