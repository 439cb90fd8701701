#pragma once

#include "data/Store.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// What an order ticket reads and writes in the main file.
namespace TicketData {

// The customer lines of a ticket, as the card held them before the ticket.
struct Customer
{
    QString surname;
    QDate lastOrder; // invalid = none
    QString address, area, phone1, phone3, comment;
};

struct Taken
{
    // The number this ticket carries.
    qint64 number = 0;
    // Empty when no card has the code.
    std::optional<Customer> card;
};

// Takes the next ticket number, and reads and stamps the card (today as its last order), in
// one write transaction that holds only once `print` has the ticket printed: two tickets never
// share a number, and a failure or a ticket that could not be printed (print false: no value)
// changes nothing. `print` says nothing itself, as the file is held meanwhile.
[[nodiscard]] Store::Result<Taken> take(qint64 code, const QDate &today,
                                        const std::function<bool(const Taken &)> &print);

// The number the next ticket will carry.
[[nodiscard]] Store::Result<qint64> nextNumber();
[[nodiscard]] Store::Result<Store::Done> setNextNumber(qint64 number);

} // namespace TicketData
