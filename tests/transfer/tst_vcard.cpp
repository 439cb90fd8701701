// The vCard reader and writer: what common contact tools write reads, ours reads back whole,
// and no input breaks the reader.
#include "transfer/VCard.h"

#include <QRandomGenerator>
#include <QTest>

class tst_vcard : public QObject
{
    Q_OBJECT

private slots:
    void readsVersionThreeWithFoldsAndEscapes();
    void roundTripKeepsEveryField();
    void linesFoldAtSeventyFiveOctetsWithoutSplittingLetters();
    void groupIsNotAContact();
    void malformed_data();
    void malformed();
    void randomBytesNeverBreakTheReader();
};

void tst_vcard::readsVersionThreeWithFoldsAndEscapes()
{
    const QByteArray v3 = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Παπαδόπουλος;Γιάννης;;;\r\n"
                          "FN:Γιάννης Παπαδόπουλος\r\nORG:Οίκος\\, Α.Ε.;Λογιστήριο\r\n"
                          "item1.TEL;TYPE=CELL:6900000001\r\nTEL;TYPE=HOME,VOICE:2100000001\r\n"
                          "TEL;TYPE=HOME:2100000002\r\nTEL;TYPE=WORK:2100000003\r\n"
                          "TEL;TYPE=HOME;TYPE=FAX:2100000009\r\nTEL;TYPE=PAGER:123\r\n"
                          "ADR;TYPE=HOME:;;Οδός Αθηνάς 1;Αθήνα;Αττική;10551;Ελλάδα\r\n"
                          "EMAIL;TYPE=INTERNET:a@example.gr\r\nBDAY:1980-02-29\r\n"
                          "NOTE:μια μεγάλη σημείωση που \r\n συνεχίζεται\r\n"
                          "UID:abc-1\r\nEND:VCARD\r\n";
    const auto c = VCard::parse(v3);
    QVERIFY(c);
    QCOMPARE(c->lastName, QStringLiteral("Παπαδόπουλος"));
    QCOMPARE(c->firstName, QStringLiteral("Γιάννης"));
    QCOMPARE(c->org, QStringLiteral("Οίκος, Α.Ε."));
    QCOMPARE(c->mobile, QStringLiteral("6900000001"));
    QCOMPARE(c->homePhone, QStringLiteral("2100000001"));
    QCOMPARE(c->homePhone2, QStringLiteral("2100000002"));
    QCOMPARE(c->workPhone, QStringLiteral("2100000003"));
    QCOMPARE(c->homeFax, QStringLiteral("2100000009"));
    QCOMPARE(c->homeStreet, QStringLiteral("Οδός Αθηνάς 1"));
    QCOMPARE(c->homeCity, QStringLiteral("Αθήνα"));
    QCOMPARE(c->homeRegion, QStringLiteral("Αττική"));
    QCOMPARE(c->homePostCode, QStringLiteral("10551"));
    QCOMPARE(c->email, QStringLiteral("a@example.gr"));
    QCOMPARE(c->birthday, QDate(1980, 2, 29));
    QCOMPARE(c->uid, QStringLiteral("abc-1"));
    // What we do not map stays for the next write.
    QVERIFY(c->otherLines.contains(QStringLiteral("NOTE:μια μεγάλη σημείωση που συνεχίζεται")));
    QVERIFY(c->otherLines.contains(QStringLiteral("TEL;TYPE=PAGER:123")));
}

void tst_vcard::roundTripKeepsEveryField()
{
    VCard c;
    c.uid = QStringLiteral("urn:uuid:1");
    c.firstName = QStringLiteral("Νίκος; ο, \\ δεύτερος");
    c.lastName = QStringLiteral("Ιωάννου");
    c.birthday = QDate(1975, 12, 31);
    c.title = QStringLiteral("Γιατρός");
    c.org = QStringLiteral("Κλινική; Α");
    c.categories = {QStringLiteral("ΕΠΑΦΕΣ, ΦΙΛΟΙ")};
    c.homeStreet = QStringLiteral("Σταδίου 5\nΒ' όροφος");
    c.homeCity = QStringLiteral("Πάτρα");
    c.homeRegion = QStringLiteral("Αχαΐα");
    c.homePostCode = QStringLiteral("26221");
    c.workStreet = QStringLiteral("Ερμού 2");
    c.mobile = QStringLiteral("1");
    c.homePhone = QStringLiteral("2");
    c.homePhone2 = QStringLiteral("3");
    c.workPhone = QStringLiteral("4");
    c.workPhone2 = QStringLiteral("5");
    c.homeFax = QStringLiteral("6");
    c.email = QStringLiteral("n@example.gr");
    c.url = QStringLiteral("https://example.gr/a;b,c");
    const QByteArray bytes = c.write();
    QVERIFY(bytes.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    QVERIFY(bytes.contains("\r\nFN:"));
    const auto back = VCard::parse(bytes);
    QVERIFY(back);
    QCOMPARE(back->write(), bytes);
    QCOMPARE(back->firstName, c.firstName);
    QCOMPARE(back->org, c.org);
    QCOMPARE(back->categories, c.categories);
    QCOMPARE(back->homeStreet, c.homeStreet);
    QCOMPARE(back->homePhone2, c.homePhone2);
    QCOMPARE(back->workPhone2, c.workPhone2);
    QCOMPARE(back->homeFax, c.homeFax);
    QCOMPARE(back->url, c.url);
    QCOMPARE(back->birthday, c.birthday);
    QVERIFY(back->otherLines.isEmpty());
}

void tst_vcard::linesFoldAtSeventyFiveOctetsWithoutSplittingLetters()
{
    VCard c;
    c.title = QString(100, QChar(0x03A9));
    const QByteArray bytes = c.write();
    for (const QByteArray &line : bytes.split('\n')) {
        QVERIFY(line.size() <= 76);
        QVERIFY(QString::fromUtf8(line).toUtf8() == line);
    }
    QCOMPARE(VCard::parse(bytes)->title, c.title);
}

void tst_vcard::groupIsNotAContact()
{
    for (const QByteArray &group :
         {QByteArray("BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:Φίλοι\nEND:VCARD\n"),
          QByteArray("BEGIN:VCARD\nVERSION:3.0\nX-ADDRESSBOOKSERVER-KIND:group\nEND:VCARD\n")}) {
        const auto c = VCard::parse(group);
        QVERIFY(c);
        QVERIFY(!c->isContact());
    }
    QVERIFY(VCard::parse("BEGIN:VCARD\nKIND:individual\nEND:VCARD\n")->isContact());
}

void tst_vcard::malformed_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no begin") << QByteArray("N:a;b\nEND:VCARD\n");
    QTest::newRow("no end") << QByteArray("BEGIN:VCARD\nN:a;b\n");
    QTest::newRow("calendar") << QByteArray("BEGIN:VCALENDAR\nEND:VCALENDAR\n");
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01", 4);
}

void tst_vcard::malformed()
{
    QFETCH(QByteArray, data);
    QString error;
    QVERIFY(!VCard::parse(data, &error));
    QVERIFY(!error.isEmpty());
}

void tst_vcard::randomBytesNeverBreakTheReader()
{
    const QByteArray alphabet = "BEGIN:VCARD\r\n ;:,\\=\"TEL;TYPE=home,N:ADR:END:\xce\xa9\xcf";
    QRandomGenerator rng(32);
    for (int round = 0; round < 2000; ++round) {
        QByteArray data = "BEGIN:VCARD\r\n";
        const int length = int(rng.bounded(200));
        for (int i = 0; i < length; ++i)
            data += alphabet.at(int(rng.bounded(alphabet.size())));
        // What it reads, it writes as a contact that reads back the same.
        const auto c = VCard::parse(data);
        if (!c)
            continue;
        const QByteArray written = c->write();
        const auto again = VCard::parse(written);
        QVERIFY2(again, written.constData());
        QCOMPARE(again->write(), written);
    }
}

QTEST_MAIN(tst_vcard)
#include "tst_vcard.moc"
