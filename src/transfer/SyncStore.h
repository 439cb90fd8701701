#pragma once

#include "data/Store.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The database's side of the synchronisation with the contacts folder: the cards' exchanged
// columns, their links, the category descriptions and the queue of contacts to delete.
namespace SyncStore {

// The values a card and its contact last agreed on: the exchanged columns as texts (the birth
// date as yyyy-MM-dd, empty for none) and the card's category code then.
struct Base
{
    QVariantMap values;
    QVariant category;
};

struct Card
{
    qint64 code = 0;
    QVariant category;
    QString link;
    // The exchanged columns, Null kept as an invalid value.
    QVariantMap values;
    // None when the card and its contact never agreed under this link.
    std::optional<Base> base;
};

// The card columns the contacts exchange, in the order they are written.
[[nodiscard]] QStringList columns();

// At most `limit` cards of codes above `after`, in ascending code: a run over every card reads
// them a batch at a time.
[[nodiscard]] Store::Result<QList<Card>> cardsAfter(const QSqlDatabase &db, qint64 after,
                                                    int limit);
// The card of that code; no value when no card has it.
[[nodiscard]] Store::Result<Card> card(const QSqlDatabase &db, qint64 code);
// Forgets what deleted cards had agreed on.
[[nodiscard]] Store::Result<Store::Done> dropOrphanBases(const QSqlDatabase &db);
// Every card's link, empty when it has none.
[[nodiscard]] Store::Result<QStringList> links(const QSqlDatabase &db);
// The linked cards by their link, each link to its lowest code.
[[nodiscard]] Store::Result<QHash<QString, qint64>> linkedCards(const QSqlDatabase &db);
// A run's changes to the cards and to what they agreed on, kept in a table of the connection's
// own (TEMP, in a file the engine removes as it closes) and written into the data file only by
// apply(), in one go at the run's end. Until then the data file is not changed, so a rollback
// has nothing to undo there: a Cancel, even after a hundred thousand cards, ends at once, where
// changes past the job's in-memory room would be written back from the journal and synced. Made
// before the run's transaction begins and gone after it ends; its writes belong to the
// transaction, so a rollback drops them too. The card reads of a run go through it, so a card
// the run changed already is read as changed.
class Pending
{
public:
    explicit Pending(const QSqlDatabase &db);
    ~Pending();
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;

    // Empty when the table is ready.
    [[nodiscard]] QString error() const { return m_error; }

    // The card of that code as the run has left it; no value when no card has it.
    [[nodiscard]] Store::Result<Card> card(qint64 code);
    // A new card with these columns, its link and what it agrees on; its code, the one the
    // engine would give it (the run holds the write lock, so no other copy takes it meanwhile).
    [[nodiscard]] Store::Result<qint64> add(const QVariantMap &values, const QString &link,
                                            const Base &base);
    // Writes these columns and the link over the card (as card() read it) and keeps what it
    // agrees on.
    [[nodiscard]] Store::Result<Store::Done> update(const Card &card, const QVariantMap &values,
                                                    const QString &link, const Base &base);
    // For a card whose columns the run leaves as they are: its new link, and what it and its
    // contact under that link agree on now.
    [[nodiscard]] Store::Result<Store::Done> setLink(qint64 code, const QString &link);
    [[nodiscard]] Store::Result<Store::Done> setBase(qint64 code, const QString &link,
                                                     const Base &base);
    // Writes every kept change into the data file, inside the run's transaction.
    [[nodiscard]] Store::Result<Store::Done> apply();

private:
    [[nodiscard]] Store::Result<Store::Done> keep(qint64 code, int change, const QVariant &category,
                                                  const QString &link, const QVariant &synced,
                                                  const QVariantMap &values);

    QSqlDatabase m_db;
    QString m_error;
    // The next new card's code, once the first is added.
    std::optional<qint64> m_next;
    // The change kept for each code (see the table's "change"), so a card the run has not
    // changed is read from the data file.
    QHash<qint64, int> m_kept;
};

// The category's description; no value when no category has that code.
[[nodiscard]] Store::Result<QString> categoryDescription(const QSqlDatabase &db,
                                                         const QVariant &code);
// The links queued by deleted cards.
[[nodiscard]] Store::Result<QStringList> queue(const QSqlDatabase &db);
[[nodiscard]] Store::Result<Store::Done> emptyQueue(const QSqlDatabase &db);

} // namespace SyncStore
