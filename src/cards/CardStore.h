#pragma once

#include "data/Cards.h"
#include "data/CustomFields.h"
#include "data/Dates.h"
#include "data/Links.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The reads of the card window. Each function runs one bound statement and returns plain
// values; a failure gives the database's error text.
namespace CardStore {

template<typename T> struct Read
{
    std::optional<T> value; // none: no such row, or a failure when error is set
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Every card's code in surname order, then first name, then code.
[[nodiscard]] Read<std::vector<qint64>> browseCodes(const QSqlDatabase &db);

struct Card
{
    Cards::Record fields;
    bool amountIsNull = false; // ΠΟΣΟ_ΚΙΝΗΣΗΣ holds Null (shown as "0", not "0,00")
    QSqlRecord row;            // as read
};
// One whole card; no value when the code names no card.
[[nodiscard]] Read<Card> card(const QSqlDatabase &db, qint64 code);
// The Description of a category; no value when the code names none.
[[nodiscard]] Read<QString> categoryDescription(const QSqlDatabase &db, qint64 code);

// Entries of the list fields, without the empty first entry.
[[nodiscard]] Read<QStringList> categoryDescriptions(const QSqlDatabase &db);
// "name", three blanks and "dd/mm" for every name day, by name.
[[nodiscard]] Read<QStringList> nameDayEntries(const QSqlDatabase &db);
// The values of the table Combo1..Combo4 (list 1..4), by description.
[[nodiscard]] Read<QStringList> comboValues(const QSqlDatabase &db, int list);
[[nodiscard]] QString nameDayEntry(const QString &name, const QDate &day);

// Captions and shown flags of the user-defined fields; no value when the row is missing.
[[nodiscard]] Read<CustomFields::Record> customFields(const QSqlDatabase &db);

// The card's links by description, equal descriptions by key.
[[nodiscard]] Read<QList<Links::Record>> links(const QSqlDatabase &db, qint64 code);
// The card's appointments by day and start time.
[[nodiscard]] Read<QList<Dates::Record>> appointments(const QSqlDatabase &db, qint64 code);

} // namespace CardStore
