#pragma once

#include "cards/CardStore.h"
#include "data/Cards.h"
#include "data/RowMerge.h"
#include "data/Store.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

// The writes of the card window's editing cycle: checking and converting what the fields
// hold, and saving or deleting one card. Each write is one bound statement (in a transaction
// where a check or a second statement goes with it); a failure leaves the stored card as it was.
namespace CardEditor {

// What the card window's fields hold at a save. The plain texts, the yes/no boxes, the
// user-defined list texts, the gender and the photo bytes (PicData) go into card as they
// are; the fields that need converting are kept as typed.
struct Form
{
    QString category;               // Combo1's text; empty for the empty entry
    Cards::Record card;             // texts, fieldYes, fieldCombo, isMan, photo
    QString birthDate;              // txtDate as shown: "dd/mm/yyyy", or "__/__/____" when emptied
    QString nameDayEntry;           // Combo3's text: "name   dd/mm"; empty for the empty entry
    std::array<QString, 6> numbers; // Text8(10)..Text8(15)
    std::array<QString, 4> customDates; // txtCustDate(0)..txtCustDate(3)
    QString lastMovement;               // txtΤελευταία
    QString frequency;                  // txtΣυχνότητα
    QString amount;                     // txtΣυνδρομή

    // Where the typed text of a column that needs converting (or looking up) goes; nullptr
    // for a column that goes into card as it is.
    [[nodiscard]] QString *typed(const QString &column);
};

// The checks of a save, in their order; a text of blanks counts as filled.
enum class Missing { Nothing, Category, Surname, FirstName };
[[nodiscard]] Missing validate(const Form &form);
// "Δεν έχετε συμπληρώσει την Κατηγορία!" and the others; empty for Nothing.
[[nodiscard]] QString message(Missing missing);

struct Converted
{
    Cards::Record card;         // every saved column filled
    bool nameDayChosen = false; // the name-day columns are written
    QString error;              // what could not be converted
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};
// Converts the typed numbers and dates (decimal comma; "dd/mm/yyyy"). An empty or wrong
// number, a custom or last-movement date that is no date, or a birth date that is neither a
// date nor empty fails. The name day falls in the year of today (28/02 for 29/02 in a
// year without one).
[[nodiscard]] Converted convert(const Form &form, const QDate &today);

// The columns a save writes, as the field table marks them (never code, total,
// outlookEntryId, codefull, afm, doy); the two name-day columns only when a name day was
// chosen. The values are paired with them by the same table.
[[nodiscard]] QStringList savedColumns(bool withNameDay);
[[nodiscard]] QVariantList savedValues(const Cards::Record &card, bool withNameDay);

// The code of the category with that description (the lowest code when two share it); no
// value when there is none.
[[nodiscard]] Store::Result<qint64> categoryCode(const QSqlDatabase &db,
                                                 const QString &description);

// The stored values of every column a save may write, as the edit starts; no value when
// the card is gone. A save compares them with the row as it is then.
[[nodiscard]] Store::Result<QVariantList> snapshot(const QSqlDatabase &db, qint64 code);
// The same values taken from a card read whole (every column in the field table's order), as
// it was shown.
[[nodiscard]] QVariantList savedOf(const QVariantList &row);

// A write's outcome: the card's code, or the error.
using Written = Store::Result<qint64>;
// Inserts a new card; its code.
[[nodiscard]] Written insertCard(const QSqlDatabase &db, const Cards::Record &card,
                                 bool withNameDay);
// The saved columns whose fields the user changed between two readings of the form (as
// shown, as saved); the name-day columns go with the name-day list, and only when a name day
// is chosen. A box that was never touched is not written, so what it could not show whole
// (or show at all) stays as stored.
[[nodiscard]] QStringList changedColumns(const Form &shown, const Form &now, bool withNameDay);

// Writes the changed columns of the card back. before holds the stored values as the card
// was shown (snapshot() or savedOf()); a column another user changed since then is kept when
// this user did not change it; when both changed it, nothing is written and the outcome names
// those columns with the values stored now. A card deleted meanwhile writes nothing and gives
// no value.
[[nodiscard]] RowMerge::Outcome updateCard(const QSqlDatabase &db, qint64 code,
                                           const Cards::Record &card, const QStringList &changed,
                                           const QVariantList &before);
// Queues the card's outlookEntryId ("" when it has none) in ToBeDeleted and deletes the card,
// both or neither. Its movements, links, appointments and calls stay. A card that is gone
// already is no error and queues nothing.
[[nodiscard]] Written deleteCard(const QSqlDatabase &db, qint64 code);

} // namespace CardEditor
