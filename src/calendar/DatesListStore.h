#pragma once

#include "data/Dates.h"
#include "data/PackedTexts.h"
#include "data/Store.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// The lists of appointments: those of a period (the period list, its report, the today window,
// the call log) and those whose reminder falls due.
namespace DatesListStore {

// The appointments whose day lies between from and to (both included, in either order), of the
// one user named (compared as Greek text; "" also finds rows stored without a user) or of every
// user when none is named; by day, start and end. A Null column reads as "", 0 or no date.
[[nodiscard]] Store::Result<QList<Dates::Record>>
inPeriod(const QSqlDatabase &db, const QDate &from, const QDate &to,
         const std::optional<QString> &user = std::nullopt);

// The same appointments handed to each as they are read; false from each ends the read.
[[nodiscard]] Store::Result<Store::Done>
eachInPeriod(const QSqlDatabase &db, const QDate &from, const QDate &to,
             const std::optional<QString> &user, const std::function<bool(Dates::Record &&)> &each);

// An appointment as the period list shows it, compact: its key and the texts of its cells as the
// file holds them (PackedTexts), without its notes; a text, a day or a time is made only when its
// cell shows.
struct Listed
{
    enum Text { Contact, Subject, Location, Day, Start, End, User, Entoleas, Texts };

    [[nodiscard]] QString text(Text at) const { return texts.text(at); }
    // Taken as Dates::read takes them.
    [[nodiscard]] QDate day() const;
    [[nodiscard]] QTime start() const;
    [[nodiscard]] QTime end() const;

    qint64 aa = 0;
    PackedTexts texts;
};

// The statement of eachListed, its values bound into values (its plan is checked).
[[nodiscard]] QString listedStatement(const QDate &from, const QDate &to,
                                      const std::optional<QString> &user, QVariantList &values);
// The appointments of inPeriod, in its order, as the list shows them.
[[nodiscard]] Store::Result<Store::Done> eachListed(const QSqlDatabase &db, const QDate &from,
                                                    const QDate &to,
                                                    const std::optional<QString> &user,
                                                    const std::function<bool(Listed &&)> &each);

// The user's appointments whose day and reminder minute lie after `after` and up to `upTo`
// (both taken to the minute): by day, reminder, start and end.
[[nodiscard]] Store::Result<QList<Dates::Record>> remindersDue(const QSqlDatabase &db,
                                                               const QString &user,
                                                               const QDateTime &after,
                                                               const QDateTime &upTo);

} // namespace DatesListStore

Q_DECLARE_TYPEINFO(DatesListStore::Listed, Q_RELOCATABLE_TYPE);
