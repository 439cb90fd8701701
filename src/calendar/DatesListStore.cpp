#include "calendar/DatesListStore.h"

#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/Store.h"

#include <QSqlRecord>

#include <array>

namespace DatesListStore {

namespace {

QString q(const QString &identifier)
{
    return Database::quoted(identifier);
}

// A row stored without a user belongs to "" as well.
QString userClause(const QString &user, QVariantList &values)
{
    if (user.isEmpty())
        return QStringLiteral(" AND (%1 = '' OR %1 IS NULL)").arg(q(Dates::User));
    values << user;
    return QStringLiteral(" AND %1 = ?").arg(q(Dates::User));
}

const QString minuteKey = QStringLiteral("yyyy-MM-dd HH:mm");

// Where each column of Dates::selectInOrder() is.
enum Place {
    Aa,
    Contact,
    CodeCard,
    Subject,
    Location,
    Day,
    Start,
    End,
    Remind,
    Notes,
    User,
    Entoleas
};

// A row of Dates::selectInOrder() by position, from the file's own bytes: a long list's read
// makes no driver value a column (those cost several times the statement itself). Each value
// is taken as Dates::read takes it.
Dates::Record recordOf(const Store::Cells &cells)
{
    const auto text = [&cells](int column) {
        const QString s = QString::fromUtf8(cells.text(column));
        return s.isNull() ? QString(QStringLiteral("")) : s;
    };
    Dates::Record r;
    r.aa = cells.integer(Aa);
    r.contact = text(Contact);
    r.codeCard = cells.integer(CodeCard);
    r.subject = text(Subject);
    r.location = text(Location);
    r.day = SqlValue::toDate(text(Day));
    r.start = SqlValue::toTime(text(Start));
    r.end = SqlValue::toTime(text(End));
    r.remind = SqlValue::toTime(text(Remind));
    r.notes = text(Notes);
    r.user = text(User);
    r.entoleas = text(Entoleas);
    return r;
}

// The period's statement of those columns (Dates::selectInOrder(), or the list's), its values
// bound into values.
QString periodSql(const QString &select, const QDate &from, const QDate &to,
                  const std::optional<QString> &user, QVariantList &values)
{
    const QDate first = qMin(from, to);
    const QDate last = qMax(from, to);
    // Up to the day after the last, so that a day stored with a time of day still counts.
    values = {SqlValue::date(first), SqlValue::date(last.addDays(1))};
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 < ?")
                      .arg(select, q(Dates::Table), q(Dates::Day));
    if (user)
        sql += userClause(*user, values);
    sql += QStringLiteral(" ORDER BY %1, %2, %3, %4")
               .arg(q(Dates::Day), q(Dates::Start), q(Dates::End), q(Dates::Aa));
    Q_ASSERT(Dates::columns().size() == 12);
    return sql;
}

// What the period list reads, in this order: the columns of the index "Dates_list", which holds
// them in the list's order, so a month never reads the appointments themselves (a month's rows
// lie all over the file, a page each).
enum ListedPlace { ListedAa, ListedTexts };

const QString &listedSelect()
{
    static const QString select =
        QStringList{q(Dates::Aa),       q(Dates::Contact), q(Dates::Subject),
                    q(Dates::Location), q(Dates::Day),     q(Dates::Start),
                    q(Dates::End),      q(Dates::User),    q(Dates::Entoleas)}
            .join(QStringLiteral(", "));
    return select;
}

} // namespace

QDate Listed::day() const
{
    return SqlValue::toDate(text(Listed::Day));
}

QTime Listed::start() const
{
    return SqlValue::toTime(text(Listed::Start));
}

QTime Listed::end() const
{
    return SqlValue::toTime(text(Listed::End));
}

Store::Result<Store::Done> eachInPeriod(const QSqlDatabase &db, const QDate &from, const QDate &to,
                                        const std::optional<QString> &user,
                                        const std::function<bool(Dates::Record &&)> &each)
{
    QVariantList values;
    const QString sql = periodSql(Dates::selectInOrder(), from, to, user, values);
    return Store::eachCells(db, sql, values,
                            [&each](const Store::Cells &cells) { return each(recordOf(cells)); });
}

QString listedStatement(const QDate &from, const QDate &to, const std::optional<QString> &user,
                        QVariantList &values)
{
    return periodSql(listedSelect(), from, to, user, values);
}

Store::Result<Store::Done> eachListed(const QSqlDatabase &db, const QDate &from, const QDate &to,
                                      const std::optional<QString> &user,
                                      const std::function<bool(Listed &&)> &each)
{
    QVariantList values;
    const QString sql = listedStatement(from, to, user, values);
    // Each row's texts copied once into its record, in Listed's order: no text, day or time made
    // before its cell shows, no notes.
    PackedTexts::Arena arena;
    return Store::eachCells(db, sql, values, [&each, &arena](const Store::Cells &cells) {
        std::array<QByteArrayView, Listed::Texts> texts;
        for (size_t k = 0; k < texts.size(); ++k)
            texts[k] = cells.text(ListedTexts + int(k));
        Listed row;
        row.aa = cells.integer(ListedAa);
        row.texts = PackedTexts(texts, arena);
        return each(std::move(row));
    });
}

Store::Result<QList<Dates::Record>> inPeriod(const QSqlDatabase &db, const QDate &from,
                                             const QDate &to, const std::optional<QString> &user)
{
    QList<Dates::Record> out;
    const auto read = eachInPeriod(db, from, to, user, [&out](Dates::Record &&r) {
        out.append(std::move(r));
        return true;
    });
    if (!read.ok())
        return Store::failure<QList<Dates::Record>>(read.error);
    return Store::success(std::move(out));
}

Store::Result<QList<Dates::Record>> remindersDue(const QSqlDatabase &db, const QString &user,
                                                 const QDateTime &after, const QDateTime &upTo)
{
    // The days bound the search so that the (day, user) index serves it; the minute key then
    // picks the reminders within the span, across midnight too.
    const QString key = QStringLiteral("substr(%1, 1, 10) || ' ' || substr(%2, 1, 5)")
                            .arg(q(Dates::Day), q(Dates::Remind));
    QVariantList values{SqlValue::date(after.date()), SqlValue::date(upTo.date().addDays(1)),
                        after.toString(minuteKey), upTo.toString(minuteKey)};
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 < ? AND %4 > ? AND %4 <= ?")
            .arg(Dates::selectInOrder(), q(Dates::Table), q(Dates::Day), key);
    sql += userClause(user, values);
    sql += QStringLiteral(" ORDER BY %1, %2, %3, %4, %5")
               .arg(q(Dates::Day), key, q(Dates::Start), q(Dates::End), q(Dates::Aa));
    return Store::rows<Dates::Record>(db, sql, values, Dates::readInOrder);
}

} // namespace DatesListStore
