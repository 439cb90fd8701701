/*
 * Builds the two template data files from the schema and seed scripts compiled into the resources.
 * For each file, writeOne gathers that file's scripts from scripts() into one transaction and
 * stamps the file's current shape from Upgrade, so a later open finds no step left to take. The
 * users file also gets the admin password hash. Each file is built as a ".part" beside its target
 * and moved into place only once complete, so a failure leaves any older file as it was.
 */
#include "data/Templates.h"

#include "data/Database.h"
#include "data/Upgrade.h"
#include "platform/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cstring>

namespace {

// The users file's scripts carry its name; every other script belongs to the main file.
const QString UsersScriptName = QStringLiteral("kordalinU.sql");

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool writeOne(const QString &folder, const QString &fileName, const QString &adminHash,
              QString *error)
{
    const QString target = QDir(folder).filePath(fileName);
    const QString part = target + QStringLiteral(".part");
    // Removes a part left by an earlier failed run, so the new file starts from nothing.
    QFile::remove(part);
    const QString conn = QStringLiteral("kordalin_template");
    bool ok = Database::open(conn, part, Database::OpenMode::Create, error);
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        QString sql = QStringLiteral("BEGIN;\n");
        for (const QString &path : Templates::scripts(fileName)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                ok = fail(error, QStringLiteral("cannot read %1").arg(path));
                // A script that cannot be read stops the gathering; the partial script is then
                // never run, because of the ok check below.
                break;
            }
            sql += QString::fromUtf8(f.readAll()) + QLatin1Char('\n');
        }
        // A new file has every step's shape already.
        sql +=
            QStringLiteral("PRAGMA user_version = %1;\n")
                .arg(Upgrade::current(fileName == Database::UsersFileName ? Upgrade::File::Users
                                                                          : Upgrade::File::Main));
        sql += QStringLiteral("COMMIT;\n");
        // The whole gathered script runs as one transaction, so a failing statement leaves no
        // half-built schema behind.
        ok = ok && Database::execScript(db, sql, error);
        // Only the users file gets the hash, and only when one is given; an empty hash leaves
        // whatever the seed stored.
        if (ok && fileName == Database::UsersFileName && !adminHash.isEmpty()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE admin SET pass = :h"));
            q.bindValue(QStringLiteral(":h"), adminHash);
            if (!q.exec())
                ok = fail(error, q.lastError().text());
        }
        ok = ok && Database::execScript(db, QStringLiteral("VACUUM;"), error);
    }
    // Closed whether or not the open succeeded, and before the move, so the connection no longer
    // holds the part.
    Database::close(conn);
    if (ok) {
        if (const int e = FileWrite::move(part, target))
            ok = fail(error, QStringLiteral("cannot write %1: %2")
                                 .arg(target, QString::fromLocal8Bit(std::strerror(e))));
    }
    // On any failure the part is dropped, so only a complete file ever takes the target's name.
    if (!ok)
        QFile::remove(part);
    return ok;
}

} // namespace

namespace Templates {

QStringList scripts(const QString &fileName)
{
    const bool users = fileName.compare(Database::UsersFileName, Qt::CaseInsensitive) == 0;
    QStringList out;
    for (const QString &folder : {QStringLiteral(":/data/schema"), QStringLiteral(":/data/seed")}) {
        const QStringList names =
            QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString &n : names) {
            // The users script goes only to the users file; every other script in either folder
            // goes to the main file, schema folder before seed, each by name.
            if ((n == UsersScriptName) == users)
                out << folder + QLatin1Char('/') + n;
        }
    }
    return out;
}

bool write(const QString &folder, const QString &adminPasswordHash, QString *error)
{
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot create %1").arg(folder));
    // Main file first; if it fails the users file is not written and *error keeps the main file's
    // message.
    return writeOne(folder, Database::MainFileName, QString(), error) &&
           writeOne(folder, Database::UsersFileName, adminPasswordHash, error);
}

} // namespace Templates
