#pragma once

#include "data/History.h"
#include "data/Store.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The card's history ledger: the movements of a period with the running balance after each,
// a carried-forward line before them and a totals line after them, and the card's balance
// over all its movements, which is kept in Cards.total for the other windows.
namespace CardLedger {

struct Line
{
    enum Kind { CarriedForward, Blank, Movement, Totals };
    Kind kind = Blank;
    // "Ημερομηνία", "Αιτιολογία", "Χρέωση", "Πίστωση", "Υπόλοιπο" as the list shows them.
    QStringList texts;
    qint64 aa = 0; // movement lines only
};

struct Ledger
{
    QList<Line> lines;
    double debits = 0;  // of the listed movements
    double credits = 0; // of the listed movements
    double balance = 0; // of all the card's movements
    QDate from, to;     // the period listed, in order
};

// The ledger of movements given by date, then key. A movement lies in the period when its
// date is between the two bounds, both included; bounds given the wrong way round name the
// same period, and a bound that is no date lists nothing. A movement without a date counts in
// the balance but is never listed.
[[nodiscard]] Ledger build(const QList<History::Record> &movements, const QDate &from,
                           const QDate &to);

// Reads the card's movements, builds the ledger and stores its balance in Cards.total. When
// the read fails nothing is written and there is no ledger; when only the total's write fails
// the ledger comes with the error.
[[nodiscard]] Store::Result<Ledger> fill(const QSqlDatabase &db, qint64 code, const QDate &from,
                                         const QDate &to);

// The card's movements by date, those of one date by key.
[[nodiscard]] Store::Result<QList<History::Record>> movements(const QSqlDatabase &db, qint64 code);
// Stores the balance (rounded to cents) as the card's total.
[[nodiscard]] Store::Result<Store::Done> writeTotal(const QSqlDatabase &db, qint64 code,
                                                    double balance);
// Deletes one movement.
[[nodiscard]] Store::Result<Store::Done> deleteMovement(const QSqlDatabase &db, qint64 aa);

// "ΙΣΤΟΡΙΚΟ ΕΠΑΦΗΣ από dd/mm/yyyy έως dd/mm/yyyy"
[[nodiscard]] QString printTitle(const QString &from, const QString &to);

} // namespace CardLedger
