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

// What the ledger needs beside the period's movements, read in one statement: the balance
// carried into the period, the balance over all the card's movements, and the total now stored
// on the card.
struct Sums
{
    double carried = 0;        // movements dated before the period, and those without a date
    double balance = 0;        // all movements
    bool totalCurrent = false; // Cards.total already holds the rounded balance
};

// The ledger of the period's movements (by date, then key) after the carried-forward balance.
// A movement lies in the period when its date is between the two bounds, both included;
// bounds given the wrong way round name the same period, and a bound that is no date lists
// nothing. A movement without a date counts in the balance but is never listed.
[[nodiscard]] Ledger build(const Sums &sums, const QList<History::Record> &period,
                           const QDate &from, const QDate &to);

// Reads the card's sums and the period's movements, builds the ledger and stores its balance
// in Cards.total when that changed. When a read fails nothing is written and there is no
// ledger; when only the total's write fails the ledger comes with the error.
[[nodiscard]] Store::Result<Ledger> fill(const QSqlDatabase &db, qint64 code, const QDate &from,
                                         const QDate &to);

// The sums of the card, the period starting at from (no date: nothing carried).
[[nodiscard]] Store::Result<Sums> sums(const QSqlDatabase &db, qint64 code, const QDate &from);
// The card's movements dated from..to (in order, both included), by date, then key.
[[nodiscard]] Store::Result<QList<History::Record>> movements(const QSqlDatabase &db, qint64 code,
                                                              const QDate &from, const QDate &to);
// Stores the balance (rounded to cents) as the card's total.
[[nodiscard]] Store::Result<Store::Done> writeTotal(const QSqlDatabase &db, qint64 code,
                                                    double balance);
// Deletes one movement.
[[nodiscard]] Store::Result<Store::Done> deleteMovement(const QSqlDatabase &db, qint64 aa);

// "ΙΣΤΟΡΙΚΟ ΕΠΑΦΗΣ από dd/mm/yyyy έως dd/mm/yyyy"
[[nodiscard]] QString printTitle(const QString &from, const QString &to);

} // namespace CardLedger
