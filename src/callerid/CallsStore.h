#pragma once

#include "data/Calls.h"
#include "data/Store.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// What the call windows read and write: the caller look-up, the call log and its filters, the
// window's own card search and the number a picked card learns.
namespace CallsStore {

// The text that stands for a withheld caller number.
inline const QString Withheld = QStringLiteral("ΑΠΟΚΡΥΨΗ");

// The card a caller's number belongs to.
struct Caller
{
    qint64 code = 0;
    QString surname, firstName;
    // The stored photo (see CardPhoto); empty for none.
    QByteArray photo;
};

// The most forms storedForms gives.
inline constexpr qsizetype kForms = 4;
// The ways a card may hold the caller's number: as it came and in both international forms
// ("+" or "00", the country code, the national part); a number without a country is one of the
// program's own (30, Greece), so the national part alone matches for that country only. Empty
// for an empty or withheld number.
[[nodiscard]] QStringList storedForms(const QString &number);

// The card whose telephone (any of the five) holds the number in one of its storedForms; with
// several, the oldest card. No value for an empty or withheld number, or when no card holds it.
[[nodiscard]] Store::Result<Caller> findCaller(const QSqlDatabase &db, const QString &number);

// Writes one row of the call log; gives its key.
[[nodiscard]] Store::Result<qint64> logCall(const QSqlDatabase &db, const Calls::Record &call);

// The log's filter: the calls whose logged name begins with name, on any day; with no name,
// the calls of day.
struct LogFilter
{
    QString name;
    QDate day;
};

// The logged calls that pass the filter, newest first, handed to each as they are read; false
// from each ends the read.
[[nodiscard]] Store::Result<Store::Done>
eachCall(const QSqlDatabase &db, const LogFilter &filter,
         const std::function<bool(Calls::Record &&)> &each);

// A card of the window's own search.
struct FoundCard
{
    qint64 code = 0;
    QString surname, firstName, phone1, area, address, email;
};

// Cards whose surname, first name, company, one of the five telephones or e-mail begins with
// text, by surname, first name and e-mail, handed to each as they are read; false from each
// ends the read.
[[nodiscard]] Store::Result<Store::Done>
eachFoundCard(const QSqlDatabase &db, const QString &text,
              const std::function<bool(FoundCard &&)> &each);

// The number as a card may store it: digits, with one "+" allowed in front; empty when it is
// anything else (blanks, letters, separators, the withheld text).
[[nodiscard]] QString storableNumber(const QString &number);

// Stores a caller's number in the card: a number beginning with "6" as the mobile, any other
// as the second work telephone. No value (nothing written) when the number is not storable;
// else the rows changed (0 when the card is gone).
[[nodiscard]] Store::Result<qint64> learnNumber(const QSqlDatabase &db, qint64 code,
                                                const QString &number);

} // namespace CallsStore
