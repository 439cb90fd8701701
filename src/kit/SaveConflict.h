#pragma once

#include "data/RowMerge.h"

#include <QString>

#include <functional>

// Saving an edited row that another user may have changed meanwhile: on every conflict the
// user is asked whose values stay (RowMerge::saveAsking).
namespace SaveConflict {

// what names the row in the question ("την εργασία"); caption gives a column's caption there.
[[nodiscard]] Store::Result<qint64>
save(const QString &what, const std::function<QString(const QString &column)> &caption,
     const QStringList &columns, QVariantList &shown, QList<bool> &changed,
     const std::function<RowMerge::Outcome(const QVariantList &shown, const QList<bool> &changed)>
         &attempt);

} // namespace SaveConflict
