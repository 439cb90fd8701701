#pragma once

#include "data/Store.h"

#include <QSqlDatabase>
#include <QString>

// What a merged letter or e-mail reads of one card.
namespace MergeStore {

struct Card
{
    QString surname;
    QString firstName;
    QString address;
    QString city;
    QString postCode;
    QString email;
};

// The card with this code; no value when it has been deleted. Null columns read as "".
[[nodiscard]] Store::Result<Card> card(const QSqlDatabase &db, qint64 code);

} // namespace MergeStore
