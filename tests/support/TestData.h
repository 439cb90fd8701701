#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh data folder made from the template data files, in a temporary folder of its own,
// with both connections ("gConn" on kordalin.mdb, "gUsersConn" on kordalinU.mdb) open.
// Destruction closes them. Create it in init() (beside a TestHome when the test needs one)
// and check ok() with QVERIFY2(data.ok(), qPrintable(data.error())).
class TestData
{
public:
    TestData();
    // The same in a given folder (such as TestHome::dataFolder(), the program's default).
    explicit TestData(const QString &folder);
    ~TestData();
    TestData(const TestData &) = delete;
    TestData &operator=(const TestData &) = delete;

    [[nodiscard]] bool ok() const { return m_error.isEmpty(); }
    [[nodiscard]] QString error() const { return m_error; }

    [[nodiscard]] QString folder() const;
    [[nodiscard]] QString mainFile() const;
    [[nodiscard]] QString usersFile() const;
    [[nodiscard]] QSqlDatabase main() const;
    [[nodiscard]] QSqlDatabase users() const;

    // Closes and opens both connections again (what a maintenance command does).
    [[nodiscard]] bool reopen();
    // Runs one statement with values bound in order; false (and a warning) on failure.
    bool exec(const QString &sql, const QVariantList &values = {});
    // The same through a connection of its own to the main file, as another running copy of
    // the program would run it.
    bool execAsOtherCopy(const QString &sql, const QVariantList &values = {});
    // The first column of the first row of a query, or an invalid QVariant.
    [[nodiscard]] QVariant scalar(const QString &sql, const QVariantList &values = {});

private:
    void setUp();

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_error;
};
