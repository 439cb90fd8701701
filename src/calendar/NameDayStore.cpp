#include "calendar/NameDayStore.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/NameDay.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QSqlQuery>

namespace NameDayStore {

namespace {

QString q(const QString &identifier)
{
    return Database::quoted(identifier);
}

// A date's "MM-DD" as stored ('YYYY-MM-DD'); the cards' indexes are on this same expression.
QString monthDay(const QString &column)
{
    return QStringLiteral("substr(%1, 6, 5)").arg(q(column));
}

QString key(const QDate &day)
{
    return day.toString(QStringLiteral("MM-dd"));
}

// The name days kept on that day: its own, and 29 February's on 28 February of a common year.
QString feastKey(const QDate &day)
{
    if (day.month() == 2 && day.day() == 28 && !QDate::isLeapYear(day.year()))
        return QStringLiteral("02-29");
    return key(day);
}

// A card of the day as the window lists it.
const Store::Columns<Card> &cardColumns()
{
    static const Store::Columns<Card> columns{
        Store::integer(q(Cards::Code), &Card::code), Store::text(q(Cards::Surname), &Card::surname),
        Store::text(q(Cards::FirstName), &Card::firstName),
        Store::text(q(Cards::Phone1), &Card::phone), Store::text(q(Cards::Mobile), &Card::mobile)};
    return columns;
}

} // namespace

Store::Result<QStringList> names(const QSqlDatabase &db, const QDate &day)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (?, ?) ORDER BY %1")
                            .arg(q(NameDay::Onoma), q(NameDay::Table), monthDay(NameDay::Hmera));
    return Store::rows<QString>(db, sql, {key(day), feastKey(day)},
                                Store::oneColumn(SqlValue::toText));
}

QString cardsStatement()
{
    // One row a card whichever date matches (the union drops the second); each side reads
    // only its own index, which holds every column shown.
    const QString columns =
        QStringLiteral("SELECT %1 FROM %2 ").arg(Store::selectList(cardColumns()), q(Cards::Table));
    return columns +
           QStringLiteral("WHERE %1 = ? AND %2 <> '1900-01-01' UNION ")
               .arg(monthDay(Cards::BirthDate), q(Cards::BirthDate)) +
           columns +
           QStringLiteral("WHERE %1 IN (?, ?) ORDER BY 2").arg(monthDay(Cards::NameDayDate));
}

Store::Result<QList<Card>> cards(const QSqlDatabase &db, const QDate &day)
{
    return Store::rows<Card>(
        db, cardsStatement(), {key(day), key(day), feastKey(day)},
        [](const Store::Cells &cells) { return Store::readRow(cells, cardColumns()); });
}

} // namespace NameDayStore
