#pragma once

#include "data/PackedTexts.h"
#include "data/Store.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

// The reads of the journal of movements and of the cards falling due, one bound statement each.
namespace JournalStore {

// One movement of the journal, with its card's names, compact: the texts as the file holds them
// (PackedTexts), a text or the date made only when its cell shows. A year's movements repeat a
// few dates and reasons and each card's names many times over: those are packed once for the
// rows that share them.
struct Movement
{
    enum Text { Date, Surname, FirstName, Reason, Texts };

    [[nodiscard]] QString text(Text at) const;
    // Taken as a date column reads.
    [[nodiscard]] QDate date() const;
    // The card's.
    [[nodiscard]] qint64 code() const;
    // As the file holds them, to the last bit.
    [[nodiscard]] double debit() const;
    [[nodiscard]] double credit() const;

    // The date and the reason; then the two amounts' bytes when cents do not hold them.
    PackedTexts dated;
    // The card: its code, surname and first name, in the read's Names, which `dated`'s chunk
    // keeps alive.
    const char *card = nullptr;
    // A year's rows run to a million: the amounts in cents take half of two numbers. Apart: the
    // amount is in `dated`.
    static constexpr qint32 Apart = std::numeric_limits<qint32>::min();
    qint32 debitCents = 0;
    qint32 creditCents = 0;
};

// What the parts of one read of the journal share: each card's code and names, packed once.
using Names = PackedTexts::ByKey;
// For a read of the file's movements.
[[nodiscard]] std::shared_ptr<Names> names(const QSqlDatabase &db);

struct Filter
{
    QDate from;
    QDate to;
    // Set: the movements from `from` up to the end of the day before it, in place of up to `to`
    // (a part of a longer period; a movement stored with a time of day falls in one part only).
    std::optional<QDate> before;
    // Part of the reason, "%" and "_" keeping their pattern meaning; empty: no filter.
    QString reason;
    // The card category's code; none: every category.
    std::optional<qint64> category;
};

// The movements dated from..to (both included, in either order) of cards that still exist, by
// date (rows of one date as the database gives them), handed over one by one as they are read;
// each returns false to stop the read. Their cards' names are packed in `names`.
[[nodiscard]] Store::Result<Store::Done> eachMovement(const QSqlDatabase &db, const Filter &filter,
                                                      const std::shared_ptr<Names> &names,
                                                      const std::function<bool(Movement &&)> &each);

// Every category's description, in description order.
[[nodiscard]] Store::Result<QStringList> categories(const QSqlDatabase &db);
// The code of the category with this description; no value when there is none.
[[nodiscard]] Store::Result<qint64> categoryCode(const QSqlDatabase &db,
                                                 const QString &description);

// A card whose periodic movement falls due.
struct DueCard
{
    qint64 code = 0;
    QString surname;
    QString firstName;
    QString company;
    QString address;
    QString phone;
    QDate due;
    double amount = 0;
};

// The cards whose last periodic movement plus its frequency in days falls from..to (both
// included, in either order), by due date. A card without a last-movement date or a frequency
// is never due; with skipZeroPeriod, neither is one whose frequency is 0.
[[nodiscard]] Store::Result<QVector<DueCard>>
dueCards(const QSqlDatabase &db, const QDate &from, const QDate &to, bool skipZeroPeriod = false);

// A card falling due as the lists show it, compact: its texts as the file holds them
// (PackedTexts), a text or the date made only when its cell shows.
struct DueListed
{
    enum Text { Surname, FirstName, Company, Address, Phone, Due, Texts };

    [[nodiscard]] QString text(Text at) const { return texts.text(at); }
    // Taken as dueCards() takes it.
    [[nodiscard]] QDate due() const;

    qint64 code = 0;
    double amount = 0;
    PackedTexts texts;
};

// The rows of dueCards(), in its order, handed over one by one as they are read; each returns
// false to stop the read.
[[nodiscard]] Store::Result<Store::Done>
eachDueListed(const QSqlDatabase &db, const QDate &from, const QDate &to, bool skipZeroPeriod,
              const std::function<bool(DueListed &&)> &each);
// The statement of dueCards(), with the two bounds to bind.
[[nodiscard]] QString dueStatement(bool skipZeroPeriod = false);

} // namespace JournalStore

Q_DECLARE_TYPEINFO(JournalStore::Movement, Q_RELOCATABLE_TYPE);
