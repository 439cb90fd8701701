/*
 * Builds and runs the search behind the three look-up lists. columns gives the columns each member
 * shows, and searched gives the columns matched against the text: the shown ones for drugs and
 * MedDRA, the six card texts for the card text search. eachFound joins them into one SELECT whose
 * WHERE tests every searched column with LIKE, joined by OR. It sorts by the chosen shown column
 * and hands each row to the caller as it is read.
 */
#include "printing/LookupStore.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "data/Farmaka.h"
#include "data/Medra.h"
#include "data/StoreColumns.h"
#include "printing/ContactsStore.h"

#include <QSqlQuery>
#include <QVariant>

namespace LookupStore {

namespace {

// The card text search matches Cards::text(1) to Cards::text(6), six columns that differ from the
// ones it shows; the other members search exactly what they show.
QStringList searched(Member member)
{
    switch (member) {
    case Member::Drugs:
    case Member::Medra:
        return columns(member);
    case Member::CardTexts:
        break;
    }
    QStringList texts;
    for (int n = 1; n <= 6; ++n)
        texts << Cards::text(n);
    return texts;
}

} // namespace

// The card text search shows the contact store's sort columns, so its headers and sort choices
// follow that list.
QStringList columns(Member member)
{
    switch (member) {
    case Member::Drugs:
        return {Farmaka::Name, Farmaka::Company, Farmaka::Use, Farmaka::Ousia};
    case Member::Medra:
        return {Medra::PtCode,  Medra::PtName,  Medra::PtNameGreek,
                Medra::SocCode, Medra::SocName, Medra::SocNameGreek};
    case Member::CardTexts:
        break;
    }
    return ContactsStore::sortColumns();
}

Store::Result<Store::Done> eachFound(const QSqlDatabase &db, Member member, const QString &text,
                                     int sortColumn, const std::function<bool(Row &&)> &each)
{
    const QStringList shown = columns(member);
    // An index out of range falls back to the first column: index 9 with the four drug columns
    // sorts by Farmaka::Name.
    const QString order = shown.at(sortColumn >= 0 && sortColumn < shown.size() ? sortColumn : 0);
    const bool cards = member == Member::CardTexts;
    const QString table = member == Member::Drugs   ? Farmaka::Table
                          : member == Member::Medra ? Medra::Table
                                                    : Cards::Table;
    // The card's code first in the card text search, then the shown columns as texts.
    Store::Columns<Row> read;
    // Only this search reads the card code; in the others Row::code keeps its default 0.
    if (cards)
        read << Store::integer(QStringLiteral("t.") + Database::quoted(Cards::Code), &Row::code);
    // In the card search the category column shows the joined category's description, not the code
    // stored on the card.
    for (const QString &c : shown)
        read << Store::Column<Row>{cards && c == Cards::Category
                                       ? QStringLiteral("k.") +
                                             Database::quoted(CardKategory::Description)
                                       : QStringLiteral("t.") + Database::quoted(c),
                                   [](Row &r, const QVariant &v) { r.cells << v.toString(); }};
    QStringList where;
    QVariantList values;
    // One pattern serves every column: each placeholder added below gets its own copy, in the same
    // order as the LIKE tests.
    const QString pattern = Database::likeContains(text);
    for (const QString &c : searched(member)) {
        where << QStringLiteral("t.%1 LIKE ? ESCAPE '\\'").arg(Database::quoted(c));
        values << pattern;
    }
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 t").arg(Store::selectList(read), Database::quoted(table));
    // A LEFT JOIN keeps cards whose category has no match; their category cell then reads as an
    // empty string.
    if (cards)
        sql += QStringLiteral(" LEFT JOIN %1 k ON k.%2 = t.%3")
                   .arg(Database::quoted(CardKategory::Table), Database::quoted(CardKategory::Code),
                        Database::quoted(Cards::Category));
    sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" OR ")) +
           QStringLiteral(" ORDER BY t.") + Database::quoted(order);
    // Each result row is turned into a Row by the same column list that built the SELECT, so the
    // cells come in the shown order after the optional code.
    return Store::each(
        db, sql, values, [&read](const Store::Cells &cells) { return Store::readRow(cells, read); },
        each);
}

} // namespace LookupStore
