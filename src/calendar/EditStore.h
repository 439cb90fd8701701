#pragma once

#include "data/RowMerge.h"
#include "data/Store.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// What the load and save cycle of an editor (EditCycle) needs of its store, offered by the store
// as one value: the appointments' (DatesStore::editing) and the to-dos' (ThinksStore::editing).
template<typename Record> struct EditStore
{
    // The restricted user's own name: with it, only that user's rows are found or changed.
    using Owner = std::optional<QString>;

    Store::Result<Record> (*read)(const QSqlDatabase &, qint64, const Owner &);
    Store::Result<qint64> (*add)(const QSqlDatabase &, const Record &);
    const QStringList &(*columns)();
    QVariantList (*values)(const Record &);
    RowMerge::Outcome (*merge)(const QSqlDatabase &, qint64, QVariantList, const QVariantList &,
                               const QList<bool> &, const Owner &);
    Store::Result<qint64> (*remove)(const QSqlDatabase &, qint64, const Owner &);
    // Written at every save: who stored the row last.
    QString savedBy;
};
