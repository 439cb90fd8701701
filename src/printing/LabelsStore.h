#pragma once

#include "data/Store.h"
#include "printing/ContactsStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The cards whose labels print, in postcode order.
namespace LabelsStore {

struct LabelCard
{
    QString surname;
    QString firstName;
    QString company;
    QString profession;
    QString address;
    QString area;
    QString postCode;
    bool hasPostCode = false;
    QString city;
    QString phone;
};

// A query's condition over the Cards columns, as the query builder writes it from its own
// field list, with the values it binds; an empty text selects every card.
struct Condition
{
    QString sql;
    QVariantList values;
};

// The cards of the contacts list's filter (its sort column plays no part).
[[nodiscard]] Store::Result<QList<LabelCard>> cards(const QSqlDatabase &db,
                                                    const ContactsStore::Filter &filter);
[[nodiscard]] Store::Result<QList<LabelCard>> cards(const QSqlDatabase &db,
                                                    const Condition &condition);

} // namespace LabelsStore
