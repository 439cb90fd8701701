#pragma once

#include "data/Store.h"

#include <QHash>
#include <QList>
#include <QSet>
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
// Keeps what the card and its contact under that link agree on now.
[[nodiscard]] Store::Result<Store::Done> setBase(const QSqlDatabase &db, qint64 code,
                                                 const QString &link, const Base &base);
// Forgets what deleted cards had agreed on.
[[nodiscard]] Store::Result<Store::Done> dropOrphanBases(const QSqlDatabase &db);
// Every card's link, empty when it has none.
[[nodiscard]] Store::Result<QStringList> links(const QSqlDatabase &db);
// The cards of that surname and first name that no contact is linked to, in ascending code.
[[nodiscard]] Store::Result<QList<qint64>>
unlinkedNamed(const QSqlDatabase &db, const QVariant &surname, const QVariant &firstName);
// The linked cards by their link, each link to its lowest code.
[[nodiscard]] Store::Result<QHash<QString, qint64>> linkedCards(const QSqlDatabase &db);
// A new card with these columns and its link; the new code.
[[nodiscard]] Store::Result<qint64> insertCard(const QSqlDatabase &db, const QVariantMap &values,
                                               const QString &link);
// Writes these columns and the link over the card; rows changed.
[[nodiscard]] Store::Result<qint64> updateCard(const QSqlDatabase &db, qint64 code,
                                               const QVariantMap &values, const QString &link);

// An export's new links and what its cards agree on, kept in a table of the connection's own
// (TEMP, in a file the engine removes as it closes) and written into the data file only by
// apply(), in one go past the point of no return. Until then the data file is not changed, so a
// Cancel finds nothing there to undo, where a rollback would read back the journal of every
// card's change. Made before the run's transaction begins and gone after it ends; its writes
// belong to the transaction, so a rollback drops them too.
class Pending
{
public:
    explicit Pending(const QSqlDatabase &db);
    ~Pending();
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;

    // Empty when the table is ready.
    [[nodiscard]] QString error() const { return m_error; }

    // The card's new link.
    [[nodiscard]] Store::Result<Store::Done> setLink(qint64 code, const QString &link);
    // What the card and its contact under that link agree on now.
    [[nodiscard]] Store::Result<Store::Done> setBase(qint64 code, const QString &link,
                                                     const Base &base);
    // Writes every kept change into the data file, inside the run's transaction.
    [[nodiscard]] Store::Result<Store::Done> apply();

private:
    QSqlDatabase m_db;
    QString m_error;
    // The codes whose link changes.
    QSet<qint64> m_relinked;
};

// The category's description; no value when no category has that code.
[[nodiscard]] Store::Result<QString> categoryDescription(const QSqlDatabase &db,
                                                         const QVariant &code);
// The links queued by deleted cards.
[[nodiscard]] Store::Result<QStringList> queue(const QSqlDatabase &db);
[[nodiscard]] Store::Result<Store::Done> emptyQueue(const QSqlDatabase &db);

} // namespace SyncStore
