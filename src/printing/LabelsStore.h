#pragma once

#include "data/Store.h"
#include "printing/ContactsStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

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

// The cards of the contacts list's filter (its sort column plays no part).
[[nodiscard]] Store::Result<QList<LabelCard>> cards(const QSqlDatabase &db,
                                                    const ContactsStore::Filter &filter);

} // namespace LabelsStore
