#pragma once

#include "data/Store.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A card category's code by its description and back: the reads the card window, the lists,
// the journal and the contacts folder's synchronisation share.
namespace CategoryStore {

// The lowest code of the categories of that description; none when there is no such category.
[[nodiscard]] Store::Result<qint64> code(const QSqlDatabase &db, const QString &description);
// The description of the category of that code; none when there is no such category.
[[nodiscard]] Store::Result<QString> description(const QSqlDatabase &db, const QVariant &code);

} // namespace CategoryStore
