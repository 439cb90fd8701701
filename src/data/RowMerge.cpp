#include "data/RowMerge.h"

namespace RowMerge {

Plan plan(const QVariantList &shown, const QVariantList &mine, const QVariantList &now,
          const QList<bool> &changed)
{
    Plan p;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (!changed[i])
            continue;
        const bool theirs = now.value(i) != shown.value(i);
        if (!theirs)
            p.write << i;
        else if (now.value(i) != mine.value(i))
            p.conflicts << i;
        // else both made the same change: nothing to write
    }
    return p;
}

QString question(const QString &what, const QStringList &fields)
{
    return QStringLiteral("Όσο διορθώνατε %1, άλλος χρήστης άλλαξε και αυτός: %2.\n"
                          "Να κρατηθούν οι δικές σας τιμές;\n"
                          "(Ναι: οι δικές σας, Όχι: του άλλου χρήστη)")
        .arg(what, fields.join(QStringLiteral(", ")));
}

} // namespace RowMerge
