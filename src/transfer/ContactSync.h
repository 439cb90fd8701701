#pragma once

#include "data/Store.h"
#include "transfer/SyncStore.h"
#include "transfer/VCard.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Cards in step with the contacts folder: the field mapping both ways, the import and the
// export with its delete queue. Each linked card keeps the values it and its contact last agreed
// on, so a run takes from each side only what that side changed since; a field both changed
// keeps the card's value and the closing message names the contact's. Each run is one
// transaction on the database; a run that fails leaves the cards as they were.
namespace ContactSync {

// The card columns a contact fills, cut to the card's lengths; empty properties give empty
// texts and no birthday gives no date. A birthday without a year takes the stored date's year;
// with no stored date (or the placeholder) the stored value stays as it is, as the card holds
// no date without a year.
[[nodiscard]] QVariantMap toCard(const VCard &contact, const QVariant &storedBirthDate = {});
// A new contact from the card: Null texts give empty ones; no second home and work phones.
[[nodiscard]] VCard newContact(const SyncStore::Card &card, const std::optional<QString> &category);
// The existing contact with the card's columns the card changed since they last agreed (every
// column that differs, when they never did) written over it; an empty column, the birth date's
// placeholder and a value the card holds only as toCard cut it leave the contact's. The
// category is written when the user picked another since they agreed, or the contact has none.
[[nodiscard]] VCard updatedContact(VCard contact, const SyncStore::Card &card,
                                   const std::optional<QString> &category);

// Whole percent of done out of total, halves to even.
[[nodiscard]] int percent(qint64 done, qint64 total);

struct Counts
{
    qint64 added = 0;
    qint64 updated = 0;
    qint64 unchanged = 0;
    qint64 removed = 0;
    qint64 skipped = 0;
    // Files left alone, each "name: why".
    QStringList unreadFiles;
    // Files that end inside a contact, each "name: which one"; their whole contacts were read.
    QStringList cutShort;
    // Cards not exported because their contact sits in a file that could not be read.
    qint64 leftAlone = 0;
    // Files not rewritten because they would grow past what is read back, and the cards whose
    // contacts they hold.
    QStringList tooLarge;
    qint64 tooLargeCards = 0;
    // Fields the card and the contact both changed since they last agreed, each "who, field:
    // «the contact's value»": the card's value was kept (and written into the contact).
    QStringList conflicts;
    // A card and a contact that may be one person, each "«card» και «contact»": the contact
    // was made a card of its own, and the user decides.
    QStringList undecided;
    // Contacts of deleted cards not made into cards again: the next export removes them.
    qint64 awaitingRemoval = 0;
    // Cards whose contact was deleted in the folder since they last agreed, and that hold
    // nothing new: their contacts are not made again.
    qint64 deletedThere = 0;
    // Contacts whose birthday has no year and whose card has no birth date to take it: the
    // birthday stays in the contact alone.
    QStringList yearless;
};

// What a run skipped and why, for the closing message; empty when nothing was.
[[nodiscard]] QString summary(const Counts &counts);
// The cards an export could not write into the folder: the run then ends as a failure.
[[nodiscard]] qint64 notExported(const Counts &counts);

using Result = Store::Result<Counts>;
// Told how far the run has come: done of total in the step named by heading (total 0 when not
// known). False stops the run, which then leaves the cards and the folder as they were.
using Progress = std::function<bool(qint64 done, qint64 total, const QString &heading)>;

// Asked once, where an export passes the point from which it goes to its end (its transaction
// commits and its files go into place): false when a stop came first, which then leaves
// everything as it was.
using PointOfNoReturn = std::function<bool()>;

// Both runs first finish what an export killed after its commit left to do (ContactsRecovery).
// Contacts → cards: a contact's linked card is updated, otherwise a card is added.
[[nodiscard]] Store::Result<Counts> importContacts(const QSqlDatabase &db, const QString &folder,
                                                   const Progress &progress,
                                                   const PointOfNoReturn &lastStop = {});
// Cards → contacts, then the queued contacts of deleted cards are removed and the queue emptied.
[[nodiscard]] Store::Result<Counts> exportCards(const QSqlDatabase &db, const QString &folder,
                                                const Progress &progress,
                                                const PointOfNoReturn &lastStop = {});

// The steps' headings, as the progress window shows them.
[[nodiscard]] QString finishingHeading();

} // namespace ContactSync
