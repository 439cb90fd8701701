#include "data/Upgrade.h"

#include "data/Cards.h"
#include "data/ContactsIntent.h"
#include "data/Database.h"
#include "data/Dates.h"
#include "data/History.h"
#include "data/StoreColumns.h"
#include "data/SyncBase.h"

#include <QDir>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>
#include <span>

namespace {

// An index of the table on those columns (an expression is taken as written), unless the file
// has one of that name.
bool addIndex(QSqlQuery &q, const QString &name, const QString &table, const QStringList &on)
{
    using Database::quoted;
    QStringList columns;
    for (const QString &c : on)
        columns << (c.contains(QLatin1Char('(')) ? c : quoted(c));
    return q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                      .arg(quoted(name), quoted(table), columns.join(QStringLiteral(", "))));
}

// 0 -> 1: the indexes added after the first files were made: the journal's date and covering
// index, the contacts list's city and area, the search picker's walk, the due date, the
// birthday and name-day look-ups by month and day.
bool addListIndexes(QSqlQuery &q)
{
    using Database::quoted;
    struct Index
    {
        QString table;
        QStringList columns;
        QString name;
    };
    const Index added[] = {
        {History::Table, {History::Date}, {}},
        {History::Table,
         {History::Date, History::CodeCards, History::Debit, History::Credit, History::Reason},
         History::Table + QStringLiteral("_journal")},
        {Cards::Table, {Cards::City}, {}},
        {Cards::Table, {Cards::Area}, {}},
        {Cards::Table,
         {Cards::Surname, Cards::FirstName, Cards::Email, Cards::Code, Cards::Company,
          Cards::Phone1, Cards::Phone2, Cards::Phone3, Cards::Phone4, Cards::Mobile,
          Cards::Address},
         Cards::Table + QStringLiteral("_search")},
        // The due date, written as the due list's statement writes it.
        {Cards::Table,
         {QStringLiteral("date(%1, printf('%+d days', %2))")
              .arg(quoted(Cards::LastMovement), quoted(Cards::Frequency))},
         Cards::Table + QStringLiteral("_due")},
        {Cards::Table,
         {QStringLiteral("substr(%1, 6, 5)").arg(quoted(Cards::BirthDate))},
         Cards::Table + QLatin1Char('_') + Cards::BirthDate + QStringLiteral("_md")},
        {Cards::Table,
         {QStringLiteral("substr(%1, 6, 5)").arg(quoted(Cards::NameDayDate))},
         Cards::Table + QLatin1Char('_') + Cards::NameDayDate + QStringLiteral("_md")}};
    for (const Index &i : added) {
        const QString name =
            i.name.isEmpty() ? i.table + QLatin1Char('_') + i.columns.first() : i.name;
        if (!addIndex(q, name, i.table, i.columns))
            return false;
    }
    return true;
}

// 1 -> 2: the due date's and the month-day indexes carry every column their lists read, so the
// start-up windows and the due list never visit the cards themselves.
bool coverLookups(QSqlQuery &q)
{
    using Database::quoted;
    using Database::quotedList;
    const QString monthDay = QStringLiteral("substr(%1, 6, 5), %1, ");
    const QString named =
        quotedList({Cards::Surname, Cards::FirstName, Cards::Phone1, Cards::Mobile});
    const QPair<QString, QString> covering[] = {
        {Cards::Table + QStringLiteral("_due"),
         QStringLiteral("date(%1, printf('%+d days', %2)), ")
                 .arg(quoted(Cards::LastMovement), quoted(Cards::Frequency)) +
             quotedList({Cards::LastMovement, Cards::Frequency, Cards::MovementAmount, Cards::Code,
                         Cards::Surname, Cards::FirstName, Cards::Company, Cards::Address,
                         Cards::Phone1})},
        {Cards::Table + QLatin1Char('_') + Cards::BirthDate + QStringLiteral("_md"),
         monthDay.arg(quoted(Cards::BirthDate)) + named},
        {Cards::Table + QLatin1Char('_') + Cards::NameDayDate + QStringLiteral("_md"),
         monthDay.arg(quoted(Cards::NameDayDate)) + named}};
    for (const auto &[name, on] : covering) {
        if (!q.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(name))) ||
            !q.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                        .arg(quoted(name), quoted(Cards::Table), on)))
            return false;
    }
    return true;
}

// 2 -> 3: the search picker reads the cards whose other columns begin with a text in surname
// order from an index a column: its first three letters folded, the sort keys and the column,
// without its empty values.
bool addStartIndexes(QSqlQuery &q)
{
    using Database::quoted;
    const QStringList keys{Cards::Surname, Cards::FirstName, Cards::Email, Cards::Code};
    for (const QString &c : {Cards::FirstName, Cards::Company, Cards::Phone1, Cards::Phone2,
                             Cards::Phone3, Cards::Phone4, Cards::Email, Cards::Mobile}) {
        QStringList columns{QStringLiteral("substr(upper(%1), 1, 3)").arg(quoted(c))};
        for (const QString &k : keys)
            columns << quoted(k);
        if (!keys.contains(c))
            columns << quoted(c);
        if (!q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %4 <> ''")
                        .arg(quoted(Cards::Table + QStringLiteral("_start_") + c),
                             quoted(Cards::Table), columns.join(QStringLiteral(", ")), quoted(c))))
            return false;
    }
    return true;
}

// 3 -> 4: the values each linked card and its contact last agreed on, so that a sync tells which
// side changed a field since.
bool addSyncBase(QSqlQuery &q)
{
    return q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 INTEGER PRIMARY KEY, "
                                 "%3 VARCHAR(%4), %5 TEXT)")
                      .arg(Database::quoted(SyncBase::Table), Database::quoted(SyncBase::Code),
                           Database::quoted(SyncBase::Link))
                      .arg(SyncBase::LinkLength)
                      .arg(Database::quoted(SyncBase::Synced)));
}

// 4 -> 5: the record of what an interrupted contacts folder export still has to do to the folder.
bool addContactsIntent(QSqlQuery &q)
{
    using Database::quoted;
    return q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 VARCHAR(%3), %4 TEXT, %5 TEXT)")
                      .arg(quoted(ContactsIntent::Table), quoted(ContactsIntent::Owner))
                      .arg(ContactsIntent::OwnerLength)
                      .arg(quoted(ContactsIntent::Temp), quoted(ContactsIntent::Target)));
}

// 5 -> 6: the journal finds each movement's card names in an index keyed by the card: a period's
// movements look up cards all over the file, each on a page of its own, and a page first read
// costs far more than the names on it.
bool addJournalNames(QSqlQuery &q)
{
    return addIndex(q, Cards::Table + QStringLiteral("_journal"), Cards::Table,
                    {Cards::Code, Cards::Surname, Cards::FirstName, Cards::Category});
}

// 6 -> 7: the period list of appointments reads every column it shows from an index in its order:
// a month's appointments lie all over the file, a page each.
bool addDatesList(QSqlQuery &q)
{
    return addIndex(q, Dates::Table + QStringLiteral("_list"), Dates::Table,
                    {Dates::Day, Dates::Start, Dates::End, Dates::Aa, Dates::Contact,
                     Dates::Subject, Dates::Location, Dates::User, Dates::Entoleas});
}

// 7 -> 8: the contacts list by a city or an area reads its cards in the list's first order from
// the city's or the area's index: on the city alone a large city's cards, 25,000 of 300,000, were
// sorted by name at every read, which took longer than reading them.
bool cityAndAreaInNameOrder(QSqlQuery &q)
{
    for (const QString &c : {Cards::City, Cards::Area}) {
        const QString name = Cards::Table + QLatin1Char('_') + c;
        if (!q.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(Database::quoted(name))) ||
            !addIndex(q, name, Cards::Table, {c, Cards::FirstName}))
            return false;
    }
    return true;
}

// 8 -> 9: the start-up window's cards falling due are those with a visiting period, a tenth of
// a large file's cards, read from an index of those alone: in the due date's index they lay among
// all the others up to today, 280,000 of 300,000 cards read to find 29,000.
bool addPeriodicDue(QSqlQuery &q)
{
    using Database::quoted;
    const QString columns =
        QStringLiteral("date(%1, printf('%+d days', %2)), ")
            .arg(quoted(Cards::LastMovement), quoted(Cards::Frequency)) +
        Database::quotedList({Cards::LastMovement, Cards::Frequency, Cards::MovementAmount,
                              Cards::Code, Cards::Surname, Cards::FirstName, Cards::Company,
                              Cards::Address, Cards::Phone1});
    return q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %4 <> 0")
                      .arg(quoted(Cards::Table + QStringLiteral("_due_periodic")),
                           quoted(Cards::Table), columns, quoted(Cards::Frequency)));
}

// 0 -> 1 of the users file: its shape is the first files' own; the step only stamps it.
bool stampUsers(QSqlQuery &)
{
    return true;
}

using Step = bool (*)(QSqlQuery &);
// steps[n] takes a file from shape n to n + 1.
const Step mainSteps[] = {addListIndexes, coverLookups,           addStartIndexes,
                          addSyncBase,    addContactsIntent,      addJournalNames,
                          addDatesList,   cityAndAreaInNameOrder, addPeriodicDue};
const Step usersSteps[] = {stampUsers};
static_assert(std::size(mainSteps) == Upgrade::Current, "one step for each shape");
static_assert(std::size(usersSteps) == Upgrade::UsersCurrent, "one step for each shape");

std::span<const Step> steps(Upgrade::File kind)
{
    return kind == Upgrade::File::Main ? std::span<const Step>(mainSteps)
                                       : std::span<const Step>(usersSteps);
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

namespace Upgrade {

int version(const QSqlDatabase &db)
{
    const auto read =
        Store::oneValue<qint64>(db, QStringLiteral("PRAGMA user_version"), {}, SqlValue::toInt);
    return read.value ? int(*read.value) : -1;
}

bool toCurrent(QSqlDatabase &db, File kind, const QString &file, bool writable, QString *error)
{
    const int last = current(kind);
    const QString name = QDir::toNativeSeparators(file);
    const auto newer = [&](int found) {
        return fail(error, QStringLiteral("Το αρχείο %1 είναι από νεότερη έκδοση του προγράμματος "
                                          "(μορφή %2, ενώ αυτή η έκδοση γνωρίζει έως τη μορφή "
                                          "%3). Ανοίξτε το με τη νεότερη έκδοση.")
                               .arg(name)
                               .arg(found)
                               .arg(last));
    };
    int found = version(db);
    if (found < 0)
        return fail(error, db.lastError().text());
    if (found > last)
        return newer(found);
    if (found == last || !writable)
        return true;
    QSqlQuery q(db);
    // Another copy may be taking the same steps: whoever comes second finds them done.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(error, QStringLiteral("Δεν ήταν δυνατή η ενημέρωση του αρχείου %1: %2")
                               .arg(name, q.lastError().text()));
    found = version(db);
    bool ok = found >= 0 && found <= last;
    for (int v = found; ok && v < last; ++v)
        ok = steps(kind)[size_t(v)](q);
    if (ok && found < last)
        ok = q.exec(QStringLiteral("PRAGMA user_version = %1").arg(last));
    const QString why = q.lastError().text();
    if (ok && q.exec(QStringLiteral("COMMIT")))
        return true;
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    if (found > last)
        return newer(found);
    return fail(error, QStringLiteral("Δεν ήταν δυνατή η ενημέρωση του αρχείου %1: %2")
                           .arg(name, why.isEmpty() ? q.lastError().text() : why));
}

} // namespace Upgrade
