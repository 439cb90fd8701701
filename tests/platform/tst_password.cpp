/*
 * Checks that Password::hash makes a salted Argon2id string and that Password::verify accepts only
 * the exact text that was hashed. initTestCase hashes one password into m_stored, and both the
 * data-driven verify rows and the format checks reuse it, so it must run before them.
 */
#include "platform/Password.h"

#include <QTest>

class tst_password : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void verify_data();
    void verify();
    void hashesAreSaltedArgon2id();

private:
    // Hash of the reference password, made once per run. Rows with emptyStored set compare against
    // an empty stored value instead.
    QString m_stored;
};

void tst_password::initTestCase()
{
    m_stored = Password::hash(QStringLiteral("Κωδικός 1"));
    QVERIFY(!m_stored.isEmpty());
}

void tst_password::verify_data()
{
    QTest::addColumn<bool>("emptyStored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::newRow("right") << false << QStringLiteral("Κωδικός 1") << true;
    QTest::newRow("case counts") << false << QStringLiteral("κωδικός 1") << false;
    QTest::newRow("blanks count") << false << QStringLiteral("Κωδικός 1 ") << false;
    QTest::newRow("wrong") << false << QStringLiteral("admin") << false;
    QTest::newRow("empty typed") << false << QString() << false;
    // An empty stored value acts as an empty password. It admits only empty input: neither a
    // letter nor a single blank (the next two rows).
    QTest::newRow("empty stored, empty typed") << true << QString() << true;
    QTest::newRow("empty stored, any typed") << true << QStringLiteral("x") << false;
    QTest::newRow("empty stored, blank typed") << true << QStringLiteral(" ") << false;
}

void tst_password::verify()
{
    QFETCH(bool, emptyStored);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QCOMPARE(Password::verify(emptyStored ? QString() : m_stored, typed), ok);
}

void tst_password::hashesAreSaltedArgon2id()
{
    QVERIFY(m_stored.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(!m_stored.contains(QStringLiteral("Κωδικός")));
    const QString again = Password::hash(QStringLiteral("Κωδικός 1"));
    // Hashing the same text twice gives different strings, so each hash carries its own salt, yet
    // either one verifies.
    QVERIFY(again != m_stored);
    QVERIFY(Password::verify(again, QStringLiteral("Κωδικός 1")));
    // A value that is no hash (a clear password left in a file) admits nobody.
    QVERIFY(!Password::verify(QStringLiteral("secret"), QStringLiteral("secret")));
    // The hash of an empty password admits only the empty password.
    const QString empty = Password::hash(QString());
    QVERIFY(Password::verify(empty, QString()));
    QVERIFY(!Password::verify(empty, QStringLiteral(" ")));
}

QTEST_MAIN(tst_password)
#include "tst_password.moc"
