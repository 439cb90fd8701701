/*
 * Tests how SafeUrl turns user-typed fields into URLs and how it decides what may be opened. mail
 * and web turn a field into a QUrl and refuse by returning an invalid one. file turns a path or
 * file URL into a local-file URL. isExecutable and openable judge a file or URL before it is
 * handed on. Each row gets a fresh TestHome through init and drops it in cleanup, so files written
 * by one executables row never reach the next.
 */
#include "platform/SafeUrl.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTest>

class tst_safeurl : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every data row, not only once per function.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void mail_data();
    void mail();
    void web_data();
    void web();
    void filePaths_data();
    void filePaths();
    void executables_data();
    void executables();
    void openable_data();
    void openable();

private:
    std::unique_ptr<TestHome> m_home;
};

void tst_safeurl::mail_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("url"); // empty = refused
    QTest::newRow("plain") << "info@example.gr"
                           << "mailto:info@example.gr";
    QTest::newRow("blanks around") << "  info@example.gr "
                                   << "mailto:info@example.gr";
    QTest::newRow("already mailto") << "mailto:a.b@example.gr"
                                    << "mailto:a.b@example.gr";
    QTest::newRow("plus") << "a+b@mail.example.gr"
                          << "mailto:a+b@mail.example.gr";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    // An "@" does not rescue a field whose scheme is refused.
    QTest::newRow("javascript with at") << "javascript:alert(1)@x.gr"
                                        << "";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("inner space") << "a b@example.gr"
                                 << "";
    // A "?" suffix could add headers such as bcc, so the whole field is refused rather than
    // trimmed.
    QTest::newRow("extra header") << "a@example.gr?bcc=x@y.gr"
                                  << "";
    // One address per field; a separator makes the field refused.
    QTest::newRow("two addresses") << "a@example.gr;b@example.gr"
                                   << "";
    QTest::newRow("no at") << "example.gr"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_safeurl::mail()
{
    QFETCH(QString, field);
    QFETCH(QString, url);
    const QUrl u = SafeUrl::mail(field);
    if (url.isEmpty()) {
        // On failure, the message shows what was wrongly accepted.
        QVERIFY2(!u.isValid(), qPrintable(u.toString()));
    } else {
        QVERIFY(u.isValid());
        QCOMPARE(u.toString(), url);
    }
}

void tst_safeurl::web_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("encoded"); // empty = refused
    QTest::newRow("bare host") << "www.example.gr"
                               << "http://www.example.gr";
    QTest::newRow("https") << "https://example.gr/a"
                           << "https://example.gr/a";
    // The scheme comes out lower case; the mixed-case JavaScript row below must still be refused.
    QTest::newRow("upper scheme") << "HTTP://example.gr"
                                  << "http://example.gr";
    // Compared through toEncoded, so the space must come out as %20.
    QTest::newRow("spaces quoted") << "www.example.gr/my page.html"
                                   << "http://www.example.gr/my%20page.html";
    QTest::newRow("host with port") << "www.example.gr:8080/x"
                                    << "http://www.example.gr:8080/x";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("javascript mixed case") << " JavaScript:alert(document.cookie)"
                                           << "";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("data") << "data:text/html,<script>x</script>"
                          << "";
    // Only http and https pass. ftp is refused even though it is an ordinary scheme.
    QTest::newRow("ftp") << "ftp://example.gr"
                         << "";
    QTest::newRow("no host") << "http://"
                             << "";
    QTest::newRow("empty") << "  "
                           << "";
}

void tst_safeurl::web()
{
    QFETCH(QString, field);
    QFETCH(QString, encoded);
    const QUrl u = SafeUrl::web(field);
    if (encoded.isEmpty()) {
        QVERIFY2(!u.isValid(), qPrintable(u.toString()));
    } else {
        QVERIFY(u.isValid());
        QCOMPARE(QString::fromLatin1(u.toEncoded()), encoded);
    }
}

void tst_safeurl::filePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("localFile");
    QTest::newRow("plain") << "/home/user/Έγγραφα/προσφορά 1.pdf"
                           << "/home/user/Έγγραφα/προσφορά 1.pdf";
    // Backslashes are read as folder separators, so a mixed path becomes a plain local path.
    QTest::newRow("backslashes") << "/home/user\\docs\\a b.doc"
                                 << "/home/user/docs/a b.doc";
    // An existing file URL is decoded once: %20 becomes a real space in the local path.
    QTest::newRow("file url") << "file:///tmp/x%20y.txt"
                              << "/tmp/x y.txt";
}

void tst_safeurl::filePaths()
{
    QFETCH(QString, path);
    QFETCH(QString, localFile);
    const QUrl u = SafeUrl::file(path);
    QVERIFY(u.isValid());
    QVERIFY(u.isLocalFile());
    QCOMPARE(u.toLocalFile(), localFile);
    // Whatever the input, the encoded form holds no raw space.
    QVERIFY(!u.toEncoded().contains(' '));
}

void tst_safeurl::executables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("runnable");
    QTest::addColumn<bool>("executable");
    // runnable sets the owner's execute bits. executable is what isExecutable must report, and
    // openable must give its opposite.
    QTest::newRow("document") << "letter.doc" << QByteArray("text") << false << false;
    // An execute bit alone does not make a PDF a program.
    QTest::newRow("pdf marked runnable") << "a.pdf" << QByteArray("%PDF-1.4\n") << true << false;
    // Suffixes match without case, so .EXE counts.
    QTest::newRow("windows program") << "setup.EXE" << QByteArray("MZ") << false << true;
    QTest::newRow("batch") << "x.bat" << QByteArray("del *") << false << true;
    QTest::newRow("desktop entry") << "a.desktop" << QByteArray("[Desktop Entry]") << false << true;
    // A runnable file without a suffix that starts with "#!" counts as a program.
    QTest::newRow("script without suffix")
        << "tool" << QByteArray("#!/bin/sh\necho hi\n") << true << true;
    QTest::newRow("elf") << "prog"
                         << QByteArray("\x7f"
                                       "ELF\x02\x01\x01")
                         << true << true;
}

void tst_safeurl::executables()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, runnable);
    QFETCH(bool, executable);
    const QString path = m_home->file(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // Only rows marked runnable get execute bits; the rest keep the permissions the file was
    // created with.
    if (runnable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    QCOMPARE(SafeUrl::isExecutable(path), executable);
    // For every row, a local file is openable exactly when it is not executable.
    QCOMPARE(SafeUrl::openable(QUrl::fromLocalFile(path)), !executable);
}

void tst_safeurl::openable_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("ok");
    QTest::newRow("mailto") << QUrl(QStringLiteral("mailto:a@b.gr")) << true;
    QTest::newRow("http") << QUrl(QStringLiteral("http://b.gr")) << true;
    QTest::newRow("https") << QUrl(QStringLiteral("HTTPS://b.gr")) << true;
    // A local folder may be opened, unlike an smb share below.
    QTest::newRow("folder") << QUrl::fromLocalFile(QStringLiteral("/tmp")) << true;
    QTest::newRow("javascript") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
    QTest::newRow("smb") << QUrl(QStringLiteral("smb://srv/x")) << false;
    // A default QUrl is empty and invalid, and is refused.
    QTest::newRow("invalid") << QUrl() << false;
}

void tst_safeurl::openable()
{
    QFETCH(QUrl, url);
    QFETCH(bool, ok);
    QCOMPARE(SafeUrl::openable(url), ok);
}

QTEST_MAIN(tst_safeurl)
#include "tst_safeurl.moc"
