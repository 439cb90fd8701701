/*
 * Gives each test a seeded data folder, a temporary one unless the test names its own, and opens
 * the main and users databases in it through Database's shared connections, which the destructor
 * closes. exec and scalar run SQL with positional bound values on the main connection;
 * execAsOtherCopy runs it through a separate connection to the same main file, as another copy of
 * the program would.
 */
#include "support/TestData.h"

#include "data/Database.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

TestData::TestData()
    : m_folder(m_dir.path())
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot make a temporary data folder");
        return;
    }
    setUp();
}

TestData::TestData(const QString &folder)
    : m_folder(folder)
{
    setUp();
}

void TestData::setUp()
{
    QString error;
    // If seeding failed with no message, or reopen failed and set m_error itself, the existing
    // m_error is kept; otherwise the seeding message replaces it.
    if (!Database::seedFolder(folder(), &error) || !reopen())
        m_error = error.isEmpty() ? m_error : error;
}

TestData::~TestData()
{
    Database::closeMain();
    Database::closeUsers();
}

QString TestData::folder() const
{
    return m_folder;
}

QString TestData::mainFile() const
{
    return QDir(folder()).filePath(Database::MainFileName);
}

QString TestData::usersFile() const
{
    return QDir(folder()).filePath(Database::UsersFileName);
}

QSqlDatabase TestData::main() const
{
    return Database::main();
}

QSqlDatabase TestData::users() const
{
    return Database::users();
}

bool TestData::reopen()
{
    QString error;
    // Main is opened first; when that fails users is not opened, and the message of whichever
    // failed becomes m_error.
    if (!Database::openMain(mainFile(), &error) || !Database::openUsers(usersFile(), &error)) {
        m_error = error;
        return false;
    }
    return true;
}

bool TestData::execAsOtherCopy(const QString &sql, const QVariantList &values)
{
    const QString name = QStringLiteral("otherCopy");
    bool ok = false;
    {
        QString error;
        if (!Database::open(name, mainFile(), Database::OpenMode::Existing, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        QSqlQuery q(QSqlDatabase::database(name));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
        if (!ok)
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    Database::close(name);
    return ok;
}

bool TestData::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(main());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

QVariant TestData::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(main());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A statement that runs but returns no row gives a null QVariant without a warning.
    if (!q.exec() || !q.next()) {
        if (q.lastError().isValid())
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.value(0);
}
