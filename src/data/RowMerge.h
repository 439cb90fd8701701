#pragma once

#include "data/Store.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Saving an edited row that another copy of the program may have changed since it was shown.
// Values are compared in the form they are bound in, column by column: a save writes only
// what this user changed; a column the other copy changed and this user did not keeps the
// other copy's value; when both changed one column to different values, the user chooses.
namespace RowMerge {

struct Plan
{
    QList<qsizetype> write;     // changed here only (or to the value stored already)
    QList<qsizetype> conflicts; // changed here and there, to different values
};
// shown: the row as shown; mine: as this user leaves it; now: as stored now; changed: the
// columns this user changed. All in the same column order.
[[nodiscard]] Plan plan(const QVariantList &shown, const QVariantList &mine,
                        const QVariantList &now, const QList<bool> &changed);

// What a save of an edited row did: the row's key, no value when the row is gone, or the
// error; or, when conflicts holds columns, nothing was written and now holds the stored row.
struct Outcome
{
    Store::Result<qint64> written;
    QStringList conflicts;
    QVariantList now;
    [[nodiscard]] bool conflicted() const { return !conflicts.isEmpty(); }
};

// Inside the open transaction t, with the row as stored now read in it: writes the columns
// this user changed (or reports the conflicts and writes nothing) and commits. The row is
// table's row whose keyColumn holds key.
struct Row
{
    QString table;
    QString keyColumn;
    qint64 key = 0;
    QStringList columns;
};
[[nodiscard]] Outcome save(Store::Transaction &t, const QSqlDatabase &db, const Row &row,
                           const QVariantList &shown, const QVariantList &mine,
                           const QVariantList &now, const QList<bool> &changed);

// The whole save in its own immediate transaction: read() gives the row as stored now (a
// Store::Result of its record; no value: the row is gone, and so is the save), values() turns a
// record into its values in row.columns' order. The column unasked (who stored the row last) is
// no one's edit: written when changed, it never conflicts.
template<typename Read, typename Values>
[[nodiscard]] Outcome saveStored(const QSqlDatabase &db, const Row &row, QVariantList shown,
                                 const QVariantList &mine, const QList<bool> &changed, Read read,
                                 Values values, const QString &unasked = QString())
{
    Outcome out;
    Store::Transaction t(db, Store::Transaction::Lock::Immediate);
    if (!t.open()) {
        out.written = Store::failure<qint64>(t.error());
        return out;
    }
    const auto now = read();
    if (!now.ok() || !now.value) {
        out.written = now.ok() ? Store::none<qint64>() : Store::failure<qint64>(now.error);
        return out;
    }
    const QVariantList stored = values(*now.value);
    if (const qsizetype who = unasked.isEmpty() ? -1 : row.columns.indexOf(unasked); who >= 0)
        shown[who] = stored.value(who);
    return save(t, db, row, shown, mine, stored, changed);
}

// Which columns differ between the row as shown and as this user leaves it.
[[nodiscard]] QList<bool> changedColumns(const QVariantList &shown, const QVariantList &mine);

// Saves until no conflict is left. attempt runs one save of the row as last seen (shown) with
// the columns this user changed; on a conflict keepMine(columns) asks the user: true keeps this
// user's values, false takes the other user's. The other user's values count as seen then, so
// a column is asked about again only when it changes once more. columns names shown's order.
[[nodiscard]] Store::Result<qint64> saveAsking(
    const QStringList &columns, QVariantList &shown, QList<bool> &changed,
    const std::function<Outcome(const QVariantList &shown, const QList<bool> &changed)> &attempt,
    const std::function<bool(const QStringList &conflicts)> &keepMine);

// "Όσο διορθώνατε ..., άλλος χρήστης άλλαξε ...": the question of a conflict, Yes keeps this
// user's values. what names the row ("την καρτέλα"); fields are the captions of the columns.
[[nodiscard]] QString question(const QString &what, const QStringList &fields);

} // namespace RowMerge
