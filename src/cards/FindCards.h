#pragma once

#include "data/Store.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The search of the search picker.
namespace FindCards {

struct Row
{
    qint64 code = 0;
    QString surname, firstName, company, address, phone1, email;
};

// Cards whose surname, first name, company, one of the four telephones, e-mail or mobile
// begins with text (case and accents ignored; %, _ and quotes are plain characters), by
// surname, first name and e-mail.
[[nodiscard]] Store::Result<QList<Row>> search(const QSqlDatabase &db, const QString &text);

// The bounds that select the texts beginning with text: from <= column < to (no end when to
// is null).
struct Range
{
    QString from;
    QString to;
};
[[nodiscard]] Range prefixRange(const QString &text);

// The statement, with a lower and an upper bound to bind for each of the nine columns.
[[nodiscard]] QString statementText();

} // namespace FindCards
