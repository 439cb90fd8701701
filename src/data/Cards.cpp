/*
 * Derives the Cards column list and the reading of a row from the CardFields table, so both follow
 * its stored order.
 */
#include "data/Cards.h"

#include "data/CardFields.h"

#include <QSqlRecord>

namespace Cards {

QStringList columns()
{
    QStringList c;
    for (const CardFields::Field &f : CardFields::all())
        c << f.column;
    return c;
}

Record read(const QSqlRecord &row)
{
    Record r;
    for (const CardFields::Field &f : CardFields::all())
        f.assign(r, row.value(f.column));
    return r;
}

} // namespace Cards
