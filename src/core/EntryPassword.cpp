/*
 * Reads, checks and stores the entry password kept in the first CustomFields row. stored() and
 * store() go through the main connection, while matches() compares a typed text against an already
 * read stored value.
 */
#include "core/EntryPassword.h"

#include "core/MainMod.h"
#include "platform/Password.h"

#include <QSqlError>
#include <QSqlQuery>

namespace EntryPassword {

std::optional<QString> stored(QString *error)
{
    QSqlQuery q(MainMod::gConn());
    // Only the row with the lowest id is read, though store() writes every row.
    if (!q.exec(QStringLiteral("SELECT \"fnph5\" FROM \"CustomFields\" ORDER BY \"id\" LIMIT 1"))) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    // A missing row reads as no password, as a Null does.
    return q.next() ? q.value(0).toString() : QString();
}

bool matches(const QString &stored, const QString &typed)
{
    // With no password set, only an empty typed text matches.
    if (stored.isEmpty())
        return typed.isEmpty();
    return Password::verify(stored, typed);
}

bool store(const QString &password, QString *error)
{
    // A failed hash stores nothing and leaves the old value in place.
    const std::optional<QString> form = Password::storedForm(password);
    if (!form) {
        if (error)
            *error = Password::hashFailure();
        return false;
    }
    QSqlQuery q(MainMod::gConn());
    q.prepare(QStringLiteral("UPDATE \"CustomFields\" SET \"fnph5\" = ?"));
    q.addBindValue(*form);
    // An update that succeeds but touches no rows still counts as a failure.
    if (q.exec() && q.numRowsAffected() > 0)
        return true;
    // An update that found no row stored nothing.
    if (error)
        *error = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("CustomFields");
    return false;
}

} // namespace EntryPassword
