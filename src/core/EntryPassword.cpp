#include "core/EntryPassword.h"

#include "core/MainMod.h"
#include "platform/Password.h"

#include <QSqlQuery>

namespace EntryPassword {

std::optional<QString> stored()
{
    MainMod::gSql =
        QStringLiteral("SELECT \"fnph5\" FROM \"CustomFields\" ORDER BY \"id\" LIMIT 1");
    QSqlQuery q(MainMod::gConn());
    if (!q.exec(MainMod::gSql))
        return std::nullopt;
    // A missing row reads as no password, as a Null does.
    return q.next() ? q.value(0).toString() : QString();
}

bool matches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    return Password::verify(stored, typed);
}

bool store(const QString &password)
{
    QSqlQuery q(MainMod::gConn());
    q.prepare(QStringLiteral("UPDATE \"CustomFields\" SET \"fnph5\" = ?"));
    q.addBindValue(password.isEmpty() ? QStringLiteral("") : Password::hash(password));
    return q.exec();
}

} // namespace EntryPassword
