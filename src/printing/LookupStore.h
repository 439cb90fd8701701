#pragma once

#include "data/Store.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The searches of the three look-up lists: the rows holding a text in any of their columns.
namespace LookupStore {

enum class Member { Drugs, Medra, CardTexts };

struct Row
{
    qint64 code = 0; // the card's code in the card text search, else 0
    QStringList cells;
};

// The columns a member shows, in order; each is also its sort column.
[[nodiscard]] QStringList columns(Member member);
// The rows whose searched columns hold text (Greek case and accents aside; % and _ match
// themselves), sorted by the column of that index (the first when out of range), handed to
// each as they are read; false from each ends the read.
[[nodiscard]] Store::Result<Store::Done> eachFound(const QSqlDatabase &db, Member member,
                                                   const QString &text, int sortColumn,
                                                   const std::function<bool(Row &&)> &each);

} // namespace LookupStore
