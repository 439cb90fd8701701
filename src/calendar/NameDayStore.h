#pragma once

#include "data/Store.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// Who celebrates on a day: the names of the reference list and the cards. Only the day and the
// month of a stored date count. A name day of 29 February is kept on 28 February in a year
// without one; a birthday of 29 February only on the day itself; the new card's placeholder
// birth date (01/01/1900) is no birthday.
namespace NameDayStore {

struct Card
{
    qint64 code = 0;
    QString surname;
    QString firstName;
    QString phone;
    QString mobile;
};

// The names that celebrate that day, in name order.
[[nodiscard]] Store::Result<QStringList> names(const QSqlDatabase &db, const QDate &day);
// The cards whose birthday or name day falls that day, each once, by surname.
[[nodiscard]] Store::Result<QList<Card>> cards(const QSqlDatabase &db, const QDate &day);
// Its statement: the birthday's month and day, then the name day's two (see `cards`).
[[nodiscard]] QString cardsStatement();

} // namespace NameDayStore
