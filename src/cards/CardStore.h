#pragma once

#include "data/Cards.h"
#include "data/Dates.h"
#include "data/Links.h"
#include "data/Store.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

// The reads of the card window. Each function runs one bound statement and returns plain
// values; a failure gives the database's error text.
namespace CardStore {

// Every card's code in surname order, then first name, then code.
[[nodiscard]] Store::Result<std::vector<qint64>> browseCodes(const QSqlDatabase &db);
// The first codes of that order, up to limit.
[[nodiscard]] Store::Result<std::vector<qint64>> firstBrowseCodes(const QSqlDatabase &db,
                                                                  int limit);
// Whether card a comes before card b in that order; no value when either card is gone.
[[nodiscard]] Store::Result<bool> browsesBefore(const QSqlDatabase &db, qint64 a, qint64 b);

struct Card
{
    Cards::Record fields;
    bool amountIsNull = false; // ΠΟΣΟ_ΚΙΝΗΣΗΣ holds Null (shown as "0", not "0,00")
    QVariantList row;          // as read: every column of the field table, in its order
    // The description of its category; filled by categoryDescription(), "" when it has none.
    QString categoryDescription;
};
// One whole card; no value when the code names no card.
[[nodiscard]] Store::Result<Card> card(const QSqlDatabase &db, qint64 code);
// The Description of a category; no value when the code names none.
[[nodiscard]] Store::Result<QString> categoryDescription(const QSqlDatabase &db, qint64 code);

// Entries of the list fields, without the empty first entry.
[[nodiscard]] Store::Result<QStringList> categoryDescriptions(const QSqlDatabase &db);
// "name", three blanks and "dd/mm" for every name day, by name.
[[nodiscard]] Store::Result<QStringList> nameDayEntries(const QSqlDatabase &db);
// The values of the table Combo1..Combo4 (list 1..4), by description.
[[nodiscard]] Store::Result<QStringList> comboValues(const QSqlDatabase &db, int list);
[[nodiscard]] QString nameDayEntry(const QString &name, const QDate &day);

// The card's links by description, equal descriptions by key.
[[nodiscard]] Store::Result<QList<Links::Record>> links(const QSqlDatabase &db, qint64 code);
// The card's appointments by day and start time; with a user, only that user's (a restricted
// user sees no one else's).
[[nodiscard]] Store::Result<QList<Dates::Record>>
appointments(const QSqlDatabase &db, qint64 code, const std::optional<QString> &user = {});

} // namespace CardStore
