/*
 * Reads, checks and writes the entry password kept in the custom-fields table over the main
 * connection. stored() reads the value, matches() compares typed text against it, and store()
 * hashes a new password and writes it.
 */
#include "session/EntryPassword.h"

#include "data/CustomFields.h"
#include "data/Database.h"
#include "data/StoreColumns.h"
#include "platform/Password.h"
#include "session/MainMod.h"

#include <QSqlQuery>

namespace EntryPassword {

Store::Result<QString> stored()
{
    // Only the row with the lowest Id is read, so with several rows the others are never
    // consulted.
    const auto read = Store::oneValue<QString>(
        MainMod::gConn(),
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1")
            .arg(Database::quoted(CustomFields::EntryPassword),
                 Database::quoted(CustomFields::Table), Database::quoted(CustomFields::Id)),
        {}, [](const QVariant &v) { return v.toString(); });
    if (!read.ok())
        return read;
    // A missing row reads as no password, as a Null does.
    return Store::success(read.value.value_or(QString()));
}

bool matches(const QString &stored, const QString &typed)
{
    // An empty stored value means no password: only empty typed text matches, and no hash check is
    // made.
    if (stored.isEmpty())
        return typed.isEmpty();
    return Password::verify(stored, typed);
}

Store::Result<Store::Done> store(const QString &password)
{
    const std::optional<QString> form = Password::storedForm(password);
    // When no hashed form can be made, nothing is written and the hashing failure is returned.
    if (!form)
        return Store::failure<Store::Done>(Password::hashFailure());
    QSqlQuery q(MainMod::gConn());
    // The UPDATE has no WHERE clause, so every row of the table receives the new form.
    if (!Store::exec(q,
                     QStringLiteral("UPDATE %1 SET %2 = ?")
                         .arg(Database::quoted(CustomFields::Table),
                              Database::quoted(CustomFields::EntryPassword)),
                     {*form}))
        return Store::failure<Store::Done>(q);
    // An update that found no row stored nothing.
    if (q.numRowsAffected() <= 0)
        return Store::failure<Store::Done>(CustomFields::Table);
    return Store::success(Store::Done{});
}

} // namespace EntryPassword
