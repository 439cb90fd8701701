/*
 * Decides which columns of an edited row to write, writes them or reports conflicts, and repeats
 * the save until the user has settled every conflict; plan compares the three versions of the row,
 * save acts on the plan inside the caller's transaction, and saveAsking drives attempts.
 */
#include "data/RowMerge.h"

#include "data/Database.h"

#include <QSqlQuery>

namespace RowMerge {

Plan plan(const QVariantList &shown, const QVariantList &mine, const QVariantList &now,
          const QList<bool> &changed)
{
    Plan p;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (!changed[i])
            continue;
        // Example: shown 5, mine 7. If now is 5, only this user changed it and 7 is written. If
        // now is 6, it is a conflict. If now is 7, both made the same change.
        const bool theirs = now.value(i) != shown.value(i);
        if (!theirs)
            p.write << i;
        else if (now.value(i) != mine.value(i))
            p.conflicts << i;
        // else both made the same change: nothing to write
    }
    return p;
}

Outcome save(Store::Transaction &t, const QSqlDatabase &db, const Row &row,
             const QVariantList &shown, const QVariantList &mine, const QVariantList &now,
             const QList<bool> &changed)
{
    Outcome out;
    const Plan p = plan(shown, mine, now, changed);
    if (!p.conflicts.isEmpty()) {
        for (qsizetype i : p.conflicts)
            out.conflicts << row.columns[i];
        out.now = now;
        // Nothing is written or committed here; callers test conflicted() before written.
        out.written = Store::success(row.key);
        return out;
    }
    if (!p.write.isEmpty()) {
        QStringList written;
        QVariantList values;
        for (qsizetype i : p.write) {
            written << row.columns[i];
            values << mine.value(i);
        }
        values << row.key;
        QSqlQuery q(db);
        if (!Store::exec(q, Database::updateSql(row.table, written, row.keyColumn), values)) {
            out.written = Store::failure<qint64>(q);
            return out;
        }
    }
    // Commits even when nothing needed writing, so the transaction always ends here.
    if (!t.commit()) {
        out.written = Store::failure<qint64>(t.error());
        return out;
    }
    out.written = Store::success(row.key);
    return out;
}

QList<bool> changedColumns(const QVariantList &shown, const QVariantList &mine)
{
    QList<bool> changed;
    // Only the first mine.size() columns are compared.
    for (qsizetype i = 0; i < mine.size(); ++i)
        changed << (mine.value(i) != shown.value(i));
    return changed;
}

Store::Result<qint64> saveAsking(
    const QStringList &columns, QVariantList &shown, QList<bool> &changed,
    const std::function<Outcome(const QVariantList &shown, const QList<bool> &changed)> &attempt,
    const std::function<bool(const QStringList &conflicts)> &keepMine)
{
    for (;;) {
        // Each round after a conflict takes the stored values as shown. A kept column then counts
        // as changed by this user only and is written next time. A column given up is no longer
        // changed.
        const Outcome out = attempt(shown, changed);
        if (!out.conflicted())
            return out.written;
        const bool mine = keepMine(out.conflicts);
        for (const QString &c : out.conflicts) {
            const qsizetype i = columns.indexOf(c);
            shown[i] = out.now.value(i);
            if (!mine)
                changed[i] = false;
        }
    }
}

QString question(const QString &what, const QStringList &fields)
{
    // %1 names the row; %2 lists the conflicting captions, comma-separated.
    return QStringLiteral("Όσο διορθώνατε %1, άλλος χρήστης άλλαξε και αυτός: %2.\n"
                          "Να κρατηθούν οι δικές σας τιμές;\n"
                          "(Ναι: οι δικές σας, Όχι: του άλλου χρήστη)")
        .arg(what, fields.join(QStringLiteral(", ")));
}

} // namespace RowMerge
