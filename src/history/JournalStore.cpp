#include "history/JournalStore.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/CardsDue.h"
#include "data/CategoryStore.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/SqlValue.h"
#include "data/Store.h"
#include "data/StoreColumns.h"

#include <QSqlError>
#include <QVariant>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace JournalStore {

namespace {

QString q(const QString &name)
{
    return Database::quoted(name);
}

// Reversed bounds name the same period.
std::pair<QDate, QDate> ordered(QDate from, QDate to)
{
    if (to < from)
        std::swap(from, to);
    return {from, to};
}

// A movement's row as the journal reads it, by position: the movement's own columns (h) and its
// card's (c), each at its place in movementSelect().
enum MovementPlace { Date, Code, Surname, FirstName, Reason, Debit, Credit };

const QString &movementSelect()
{
    const auto h = [](const QString &column) { return QStringLiteral("h.") + q(column); };
    const auto c = [](const QString &column) { return QStringLiteral("c.") + q(column); };
    static const QString select =
        QStringList{h(History::Date),   c(Cards::Code),    c(Cards::Surname), c(Cards::FirstName),
                    h(History::Reason), h(History::Debit), h(History::Credit)}
            .join(QStringLiteral(", "));
    return select;
}

// What one part of a read packs its rows with: the read's cards, its own dates and reasons.
struct MovementPacking
{
    Names &names;
    Names::Room room{};
    PackedTexts::Recent dated{};
    PackedTexts::Arena arena{};
};

// The amount in cents when they give it back to the last bit (a negative zero, a third, a sum
// past 20 million do not), or Movement::Apart.
qint32 cents(double amount)
{
    if (!(std::abs(amount) < 2e7))
        return Movement::Apart;
    const auto c = qint32(std::llround(amount * 100));
    return std::bit_cast<quint64>(c / 100.0) == std::bit_cast<quint64>(amount) ? c
                                                                               : Movement::Apart;
}

// A long list's row from the file's own bytes: no driver value a column, no text made before its
// cell shows.
Movement movement(const Store::Cells &cells, MovementPacking &packing)
{
    const std::array<QByteArrayView, 2> names{cells.text(Surname), cells.text(FirstName)};
    const double debit = cells.real(Debit);
    const double credit = cells.real(Credit);
    Movement m;
    m.debitCents = cents(debit);
    m.creditCents = cents(credit);
    if (m.debitCents != Movement::Apart && m.creditCents != Movement::Apart) {
        const std::array<QByteArrayView, 2> dated{cells.text(Date), cells.text(Reason)};
        m.dated = packing.dated.take(dated, packing.arena);
    } else {
        // Rare, and each row's own: packed for it alone.
        const std::array<QByteArrayView, 4> dated{cells.text(Date), cells.text(Reason),
                                                  PackedTexts::asBytes(debit),
                                                  PackedTexts::asBytes(credit)};
        m.dated = PackedTexts(dated, packing.arena);
    }
    m.card = packing.names.take(cells.integer(Code), names, packing.room);
    return m;
}

// A card falling due as the due list reads it; the due date as the index holds it.
const Store::Columns<DueCard> &dueColumns()
{
    static const Store::Columns<DueCard> columns{
        Store::integer(q(Cards::Code), &DueCard::code),
        Store::text(q(Cards::Surname), &DueCard::surname),
        Store::text(q(Cards::FirstName), &DueCard::firstName),
        Store::text(q(Cards::Company), &DueCard::company),
        Store::text(q(Cards::Address), &DueCard::address),
        Store::text(q(Cards::Phone1), &DueCard::phone),
        Store::date(Cards::dueDate() + QStringLiteral(" AS due"), &DueCard::due),
        Store::real(q(Cards::MovementAmount), &DueCard::amount)};
    return columns;
}

// The card names come from the journal's index of them (the planner would look each card up in
// the cards themselves, a page a card); a file opened read-only before it gained that index reads
// the cards.
std::pair<QString, QVariantList> movementsStatement(const Filter &filter, bool namesIndex)
{
    const auto [from, to] = ordered(filter.from, filter.to);
    QString sql = QStringLiteral("SELECT %1 FROM %2 h JOIN %3 c%4 ON c.%5 = h.%6 WHERE h.%7 %8")
                      .arg(movementSelect(), q(History::Table), q(Cards::Table),
                           namesIndex ? QStringLiteral(" INDEXED BY ") +
                                            q(Cards::Table + QStringLiteral("_journal"))
                                      : QString(),
                           q(Cards::Code), q(History::CodeCards), q(History::Date),
                           filter.before ? QStringLiteral(">= ? AND h.%1 < ?").arg(q(History::Date))
                                         : QStringLiteral("BETWEEN ? AND ?"));
    QVariantList values{SqlValue::date(filter.before ? filter.from : from),
                        SqlValue::date(filter.before ? *filter.before : to)};
    if (!filter.reason.isEmpty()) {
        sql += QStringLiteral(" AND h.%1 LIKE '%' || ? || '%'").arg(q(History::Reason));
        values << filter.reason;
    }
    if (filter.category) {
        sql += QStringLiteral(" AND c.%1 = ?").arg(q(Cards::Category));
        values << *filter.category;
    }
    sql += QStringLiteral(" ORDER BY h.%1").arg(q(History::Date));
    return {sql, values};
}

// A card falling due, in dueColumns()'s order, from the file's own bytes: no driver value a
// column, which was most of the due list's read beside its statement.
enum DuePlace { DueCode, DueSurname, DueFirstName, DueCompany, DueAddress, DuePhone, Due, Amount };

DueListed dueRow(const Store::Cells &cells, PackedTexts::Arena &arena)
{
    const std::array<QByteArrayView, DueListed::Texts> texts{
        cells.text(DueSurname), cells.text(DueFirstName), cells.text(DueCompany),
        cells.text(DueAddress), cells.text(DuePhone),     cells.text(Due)};
    DueListed c;
    c.code = cells.integer(DueCode);
    c.amount = cells.real(Amount);
    c.texts = PackedTexts(texts, arena);
    return c;
}

} // namespace

Store::Result<Store::Done> eachMovement(const QSqlDatabase &db, const Filter &filter,
                                        const std::shared_ptr<Names> &names,
                                        const std::function<bool(Movement &&)> &each)
{
    MovementPacking packing{*names};
    packing.arena.keep(names);
    return Store::throughIndex([&](bool namesIndex) {
        const auto [sql, values] = movementsStatement(filter, namesIndex);
        return Store::eachCells(db, sql, values, [&each, &packing](const Store::Cells &cells) {
            return each(movement(cells, packing));
        });
    });
}

QString Movement::text(Text at) const
{
    switch (at) {
    case Date:
        return dated.text(0);
    case Reason:
        return dated.text(1);
    case Surname:
        return Names::textOf(card, 0);
    case FirstName:
        return Names::textOf(card, 1);
    case Texts:
        break;
    }
    return {};
}

qint64 Movement::code() const
{
    return Names::keyOf(card);
}

double Movement::debit() const
{
    return debitCents != Apart ? debitCents / 100.0 : PackedTexts::numberIn<double>(dated.bytes(2));
}

double Movement::credit() const
{
    return creditCents != Apart ? creditCents / 100.0
                                : PackedTexts::numberIn<double>(dated.bytes(3));
}

std::shared_ptr<Names> names(const QSqlDatabase &db)
{
    // Codes up to the highest a card has now; a card added meanwhile is packed for each row.
    const auto highest = Store::oneValue<qint64>(
        db, QStringLiteral("SELECT max(%1) FROM %2").arg(q(Cards::Code), q(Cards::Table)), {},
        SqlValue::toInt);
    return std::make_shared<Names>(highest.value.value_or(-1));
}

QDate Movement::date() const
{
    return SqlValue::toDate(text(Movement::Date));
}

Store::Result<QStringList> categories(const QSqlDatabase &db)
{
    return Store::rows<QString>(db,
                                QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                                    .arg(q(CardKategory::Description), q(CardKategory::Table)),
                                {}, Store::oneColumn(SqlValue::toText));
}

Store::Result<qint64> categoryCode(const QSqlDatabase &db, const QString &description)
{
    return CategoryStore::code(db, description);
}

Store::Result<QVector<DueCard>> dueCards(const QSqlDatabase &db, const QDate &fromDate,
                                         const QDate &toDate, bool skipZeroPeriod)
{
    QVector<DueCard> cards;
    const auto read =
        eachDueListed(db, fromDate, toDate, skipZeroPeriod, [&cards](DueListed &&listed) {
            const auto text = [&listed](DueListed::Text at) { return listed.text(at); };
            cards.append({.code = listed.code,
                          .surname = text(DueListed::Surname),
                          .firstName = text(DueListed::FirstName),
                          .company = text(DueListed::Company),
                          .address = text(DueListed::Address),
                          .phone = text(DueListed::Phone),
                          .due = listed.due(),
                          .amount = listed.amount});
            return true;
        });
    if (!read.ok())
        return Store::failure<QVector<DueCard>>(read.error);
    return Store::success(std::move(cards));
}

Store::Result<Store::Done> eachDueListed(const QSqlDatabase &db, const QDate &fromDate,
                                         const QDate &toDate, bool skipZeroPeriod,
                                         const std::function<bool(DueListed &&)> &each)
{
    const auto [from, to] = ordered(fromDate, toDate);
    PackedTexts::Arena arena;
    return Store::eachCells(
        db, dueStatement(skipZeroPeriod), {SqlValue::date(from), SqlValue::date(to)},
        [&each, &arena](const Store::Cells &cells) { return each(dueRow(cells, arena)); });
}

QDate DueListed::due() const
{
    return SqlValue::toDate(text(DueListed::Due));
}

QString dueStatement(bool skipZeroPeriod)
{
    // The due date is computed; the index "Cards_due" holds it, written exactly so, and the
    // period is one range on it.
    return QStringLiteral("SELECT %1 FROM %2 "
                          "WHERE %3 IS NOT NULL AND %4 IS NOT NULL AND due BETWEEN ? AND ? %5"
                          "ORDER BY due")
        .arg(Store::selectList(dueColumns()), q(Cards::Table), q(Cards::LastMovement),
             q(Cards::Frequency),
             skipZeroPeriod ? QStringLiteral("AND %1 <> 0 ").arg(q(Cards::Frequency)) : QString());
}

} // namespace JournalStore
