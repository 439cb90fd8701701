/*
 * Reads the cards to print as labels, ordered by post code. The filter form turns the contacts
 * filter's non-empty fields into a Condition of equalities joined by AND, with bound values. The
 * Condition form puts that condition in a WHERE and reads each row through labelColumns(). That
 * single list gives both the selected columns and where each cell goes in a LabelCard.
 */
#include "printing/LabelsStore.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QSqlQuery>
#include <QVariant>

namespace LabelsStore {

namespace {

Store::Column<LabelCard> text(const QString &column, QString LabelCard::*member)
{
    return Store::text(Database::quoted(column), member);
}

// A card as a label prints it; a post code told apart when the card has none.
const Store::Columns<LabelCard> &labelColumns()
{
    static const Store::Columns<LabelCard> columns{text(Cards::Surname, &LabelCard::surname),
                                                   text(Cards::FirstName, &LabelCard::firstName),
                                                   text(Cards::Company, &LabelCard::company),
                                                   text(Cards::Profession, &LabelCard::profession),
                                                   text(Cards::Address, &LabelCard::address),
                                                   text(Cards::Area, &LabelCard::area),
                                                   {Database::quoted(Cards::PostCode),
                                                    [](LabelCard &c, const QVariant &v) {
                                                        // Null stays distinct from an empty text, so lines()
                                                        // writes the post code prefix only for a card that
                                                        // has one.
                                                        c.hasPostCode = !v.isNull();
                                                        c.postCode = SqlValue::toText(v);
                                                    }},
                                                   text(Cards::City, &LabelCard::city),
                                                   text(Cards::Phone1, &LabelCard::phone)};
    return columns;
}

} // namespace

Store::Result<QList<LabelCard>> cards(const QSqlDatabase &db, const ContactsStore::Filter &filter)
{
    Condition condition;
    QStringList where;
    QVariantList values;
    if (!filter.category.isEmpty()) {
        where << QStringLiteral("%1 = ?").arg(Database::quoted(Cards::Category));
        // Bound as a number; a text that is not a number binds 0.
        values << filter.category.toLongLong();
    }
    if (!filter.city.isEmpty()) {
        where << QStringLiteral("%1 = ?").arg(Database::quoted(Cards::City));
        values << filter.city;
    }
    if (!filter.area.isEmpty()) {
        where << QStringLiteral("%1 = ?").arg(Database::quoted(Cards::Area));
        values << filter.area;
    }
    // With no filter the text is empty, and the read takes every card.
    condition.sql = where.join(QStringLiteral(" AND "));
    condition.values = values;
    return cards(db, condition);
}

Store::Result<QList<LabelCard>> cards(const QSqlDatabase &db, const Condition &condition)
{
    // The values bind in the order of the condition's placeholders; a blank condition adds no
    // WHERE.
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(Store::selectList(labelColumns()), Database::quoted(Cards::Table),
                                 condition.sql.trimmed().isEmpty()
                                     ? QString()
                                     : QStringLiteral(" WHERE (") + condition.sql + u')',
                                 Database::quoted(Cards::PostCode));
    // Each row's cells are read by the same columns, in the select list's order.
    return Store::rows<LabelCard>(db, sql, condition.values, [](const Store::Cells &cells) {
        return Store::readRow(cells, labelColumns());
    });
}

} // namespace LabelsStore
