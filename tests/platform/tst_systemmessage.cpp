/*
 * Checks how SystemMessage turns a raw error text into a fixed Greek sentence for the user; the
 * text may come from the operating system, SQLite or libcurl, and may carry a SQLite result code.
 * saidInGreek_data pairs each raw text and code with its expected sentence. saidInGreek compares
 * SystemMessage::greek against that sentence and checks that no Latin letters remain apart from a
 * few allowed names. The other slots check three cases: a text the program does not know is sent
 * to the log and replaced by the Unknown sentence, a Greek sentence of the program's own passes
 * through as it is, and greek applied to its own result returns it unchanged.
 */
#include "platform/SystemMessage.h"

#include <QRegularExpression>
#include <QTest>

// What the system or the database said, as the user reads it.
class tst_systemmessage : public QObject
{
    Q_OBJECT

private slots:
    void saidInGreek_data();
    void saidInGreek();
    void unknownTextIsLoggedNotShown();
    void notSaidTwice();
};

void tst_systemmessage::saidInGreek_data()
{
    // Each row holds the raw text, the SQLite code (0 where the text comes from the operating
    // system or libcurl), and the exact sentence expected back.
    QTest::addColumn<QString>("original");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("greek");
    // Each sentence is held once and shared by several rows, so different raw texts that mean one
    // failure must produce the very same string, character for character.
    const QString missing = QStringLiteral("Το αρχείο ή ο φάκελος δεν βρέθηκε ή δεν ανοίγει.");
    const QString permission =
        QStringLiteral("Δεν έχετε δικαίωμα πρόσβασης στο αρχείο ή στον φάκελο.");
    const QString full = QStringLiteral("Ο δίσκος είναι γεμάτος: δεν χωράει άλλο αρχείο ή αλλαγή.");
    const QString readOnly = QStringLiteral(
        "Το αρχείο ή ο δίσκος είναι μόνο για ανάγνωση: δεν μπορούν να γραφτούν αλλαγές.");
    const QString busy = QStringLiteral(
        "Το αρχείο είναι κλειδωμένο από άλλο πρόγραμμα ή άλλον χρήστη: δοκιμάστε ξανά σε λίγο.");
    const QString damaged =
        QStringLiteral("Το αρχείο είναι κατεστραμμένο ή ο δίσκος δεν διαβάζεται σωστά.");
    const QString notDb = QStringLiteral("Το αρχείο δεν είναι αρχείο δεδομένων.");
    const QString device =
        QStringLiteral("Η συσκευή δεν βρέθηκε ή τη χρησιμοποιεί άλλο πρόγραμμα.");

    // With code 0 only the wording can decide the sentence; ENOENT and SQLite's "unable to open"
    // must both land on the same sentence.
    QTest::newRow("ENOENT") << "No such file or directory" << 0 << missing;
    // Qt appends its own words after SQLite's message ("Error opening database" here, "Unable to
    // fetch row" in later rows), so the match has to succeed with extra text after the SQLite
    // part.
    QTest::newRow("SQLITE_CANTOPEN")
        << "unable to open database file Error opening database" << 14 << missing;
    QTest::newRow("EACCES") << "Permission denied" << 0 << permission;
    QTest::newRow("EPERM") << "Operation not permitted" << 0 << permission;
    QTest::newRow("ENOSPC") << "No space left on device" << 0 << full;
    QTest::newRow("EDQUOT") << "Disk quota exceeded" << 0 << full;
    QTest::newRow("SQLITE_FULL") << "database or disk is full Unable to fetch row" << 13 << full;
    QTest::newRow("EROFS") << "Read-only file system" << 0 << readOnly;
    QTest::newRow("SQLITE_READONLY") << "attempt to write a readonly database" << 8 << readOnly;
    QTest::newRow("SQLITE_BUSY") << "database is locked Unable to fetch row" << 5 << busy;
    QTest::newRow("SQLITE_LOCKED") << "database table is locked" << 6 << busy;
    QTest::newRow("SQLITE_CORRUPT") << "database disk image is malformed" << 11 << damaged;
    QTest::newRow("EIO") << "Input/output error" << 0 << damaged;
    QTest::newRow("SQLITE_NOTADB") << "file is not a database" << 26 << notDb;
    QTest::newRow("ENODEV") << "No such device" << 0 << device;
    // ENXIO expects a sentence of its own that mentions both a missing device and a socket path,
    // unlike ENODEV, which shares the device sentence.
    QTest::newRow("ENXIO")
        << "No such device or address" << 0
        << QStringLiteral("Καμία συσκευή δεν απαντά σε αυτή τη διαδρομή: η συσκευή λείπει ή η "
                          "διαδρομή είναι υποδοχή επικοινωνίας, όχι αρχείο.");
    QTest::newRow("ENOTSOCK") << "Socket operation on non-socket" << 0
                              << QStringLiteral(
                                     "Η διαδρομή είναι υποδοχή επικοινωνίας, όχι αρχείο.");
    QTest::newRow("ELOOP") << "Too many levels of symbolic links" << 0
                           << QStringLiteral("Η διαδρομή περνά από συντομεύσεις που δείχνουν η "
                                             "μία την άλλη σε κύκλο: δεν φτάνει ποτέ σε αρχείο.");
    QTest::newRow("EISDIR") << "Is a directory" << 0
                            << QStringLiteral("Η διαδρομή είναι φάκελος, όχι αρχείο.");
    QTest::newRow("ENAMETOOLONG") << "File name too long" << 0
                                  << QStringLiteral(
                                         "Το όνομα του αρχείου ή του φακέλου είναι πολύ μεγάλο.");
    QTest::newRow("SQLITE_READONLY, through Qt")
        << "attempt to write a readonly database Unable to fetch row" << 8 << readOnly;
    // EBUSY, an operating-system text, goes to the device sentence, not to busy, which the rows
    // above give only to SQLite's lock messages.
    QTest::newRow("EBUSY") << "Device or resource busy" << 0 << device;
    // libcurl, talking to a mail server.
    const QString certificate = QStringLiteral("Το πιστοποιητικό του διακομιστή δεν είναι έγκυρο "
                                               "ή δεν ανήκει σε αυτόν τον διακομιστή: η σύνδεση "
                                               "δεν έγινε.");
    const QString host = QStringLiteral(
        "Ο διακομιστής δεν βρέθηκε: ελέγξτε το όνομά του και τη σύνδεση στο διαδίκτυο.");
    const QString refused =
        QStringLiteral("Ο διακομιστής δεν δέχεται σύνδεση: ελέγξτε τη διεύθυνση και τη θύρα του.");
    const QString login = QStringLiteral("Ο διακομιστής δεν δέχτηκε το όνομα χρήστη ή τον κωδικό.");
    const QString tls = QStringLiteral("Η ασφαλής σύνδεση (TLS) με τον διακομιστή δεν έγινε: "
                                       "ελέγξτε αν θέλει smtps:// ή smtp:// και τη θύρα του.");
    const QString late = QStringLiteral("Ο διακομιστής δεν απάντησε εγκαίρως.");
    const QString recipient =
        QStringLiteral("Ο διακομιστής δεν δέχτηκε τη διεύθυνση του παραλήπτη.");
    // Four libcurl wordings for certificate trouble expect the one sentence; two come from
    // curl_easy_strerror and two carry extra detail after a colon.
    QTest::newRow("self-signed certificate")
        << "SSL certificate problem: self-signed certificate" << 0 << certificate;
    QTest::newRow("unknown issuer")
        << "SSL certificate problem: unable to get local issuer certificate" << 0 << certificate;
    QTest::newRow("certificate of another host")
        << "SSL: no alternative certificate subject name matches target host name "
           "'mail.example.gr'"
        << 0 << certificate;
    QTest::newRow("certificate, curl_easy_strerror")
        << "SSL peer certificate or SSH remote key was not OK" << 0 << certificate;
    QTest::newRow("host not found") << "Could not resolve host: mail.example.gr" << 0 << host;
    QTest::newRow("host not found, curl_easy_strerror")
        << "Couldn't resolve host name" << 0 << host;
    // The text holds a host, a port and an elapsed time that change from call to call; only its
    // fixed wording can tie it to refused.
    QTest::newRow("connection refused")
        << "Failed to connect to 127.0.0.1 port 2525 after 0 ms: Couldn't connect to server" << 0
        << refused;
    QTest::newRow("ECONNREFUSED") << "Connection refused" << 0 << refused;
    // SMTP reply codes appear inside the text: 535 expects the login sentence, while 550 and 553
    // expect the recipient sentence.
    QTest::newRow("login denied") << "Login denied (SMTP 535)" << 0 << login;
    QTest::newRow("authentication failed") << "Authentication failed: 535" << 0 << login;
    QTest::newRow("recipient refused") << "RCPT failed: 550 (SMTP 550)" << 0 << recipient;
    QTest::newRow("recipient's address refused") << "Send failed: 553 (SMTP 553)" << 0 << recipient;
    QTest::newRow("STARTTLS missing") << "STARTTLS not supported." << 0 << tls;
    QTest::newRow("STARTTLS denied") << "STARTTLS denied, code 454 (SMTP 454)" << 0 << tls;
    // An OpenSSL error string ending in "wrong version number" is expected to give the TLS
    // sentence, like the STARTTLS rows.
    QTest::newRow("smtps to a plain port")
        << "error:0A00010B:SSL routines::wrong version number" << 0 << tls;
    QTest::newRow("TLS level") << "Requested SSL level failed" << 0 << tls;
    // Three timeout wordings with different millisecond counts all expect late, so the match
    // cannot depend on the number.
    QTest::newRow("connect timeout")
        << "Connection timed out after 30001 milliseconds" << 0 << late;
    QTest::newRow("timeout, curl_easy_strerror") << "Timeout was reached" << 0 << late;
    QTest::newRow("transfer timeout")
        << "Operation timed out after 60000 milliseconds with 0 bytes received" << 0 << late;
    // A text the program does not know still gets its meaning from SQLite's code.
    QTest::newRow("code alone: busy") << "something new" << 5 << busy;
    // 8 | (1 << 8) is 264, whose low byte is still 8, the read-only code; the row expects readOnly
    // for that extended value.
    QTest::newRow("extended code: read-only") << "something new" << (8 | (1 << 8)) << readOnly;
}

void tst_systemmessage::saidInGreek()
{
    QFETCH(QString, original);
    QFETCH(int, code);
    QFETCH(QString, greek);
    // Called with two arguments here; the other slots also call greek with one argument and with
    // three.
    QCOMPARE(SystemMessage::greek(original, code), greek);
    // No word of the system's own reaches the user: Latin letters only in names (TLS, SQLite,
    // the addresses' schemes).
    QString rest = greek;
    rest.remove(QRegularExpression(QStringLiteral("TLS|SQLite|smtps?://")));
    // The whole sentence is passed as the failure text, so a failing row shows which sentence kept
    // Latin letters.
    QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(greek));
}

// A reason the program does not know: said in Greek to be the system's, its own words in the
// system log under the area's category; a sentence of the program's own stays as it is.
void tst_systemmessage::unknownTextIsLoggedNotShown()
{
    // A Greek sentence that matches no known error text comes back exactly as given.
    const QString own = QStringLiteral("Δεν υπάρχει η κατηγορία «Πελάτης»");
    QCOMPARE(SystemMessage::greek(own), own);
    const QString odd = QStringLiteral("near \"x\": syntax error");
    // ignoreMessage makes the test fail unless a warning with exactly this text is emitted, which
    // proves the raw SQLite wording reaches the log.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(odd));
    // Code 1 and Area::Data are given, yet the result is the generic Unknown sentence, and it
    // holds no Latin letters.
    const QString said = SystemMessage::greek(odd, 1, SystemMessage::Area::Data);
    QCOMPARE(said, SystemMessage::sentence(SystemMessage::Failure::Unknown));
    QVERIFY(!said.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    // classify returns the Failure value for a text and code; the same unknown text with code 1
    // gives Unknown here too.
    QCOMPARE(SystemMessage::classify(QStringLiteral("near \"x\": syntax error"), 1),
             SystemMessage::Failure::Unknown);
    // A serial port's time-out is not said to be a mail server's.
    QCOMPARE(SystemMessage::classify(QStringLiteral("Operation timed out")),
             SystemMessage::Failure::Unknown);
}

void tst_systemmessage::notSaidTwice()
{
    // once is the sentence for "database is locked" with no code; feeding that sentence back in
    // must return it unchanged rather than Unknown.
    const QString once = SystemMessage::greek(QStringLiteral("database is locked"));
    QCOMPARE(SystemMessage::greek(once), once);
}

QTEST_MAIN(tst_systemmessage)
#include "tst_systemmessage.moc"
