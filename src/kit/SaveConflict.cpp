/*
 * Hands RowMerge::saveAsking a prompt for windows. The conflicting columns are shown by their
 * captions in RowMerge's question, in a yes/no message box, and only a Yes answer returns true.
 */
#include "kit/SaveConflict.h"

#include "platform/UiServices.h"

namespace SaveConflict {

Store::Result<qint64>
save(const QString &what, const std::function<QString(const QString &column)> &caption,
     const QStringList &columns, QVariantList &shown, QList<bool> &changed,
     const std::function<RowMerge::Outcome(const QVariantList &shown, const QList<bool> &changed)>
         &attempt)
{
    return RowMerge::saveAsking(
        columns, shown, changed, attempt, [&](const QStringList &conflicts) {
            QStringList fields;
            for (const QString &c : conflicts)
                fields << caption(c);
            return Ui::msg(RowMerge::question(what, fields), MsgButtons::YesNo,
                           MsgIcon::Question) == MsgAnswer::Yes;
        });
}

} // namespace SaveConflict
