// The vCard reader and writer: what common contact tools write reads, ours reads back whole,
// and no input breaks the reader.
#include "transfer/VCard.h"

#include <QRandomGenerator>
#include <QTest>

// Checks VCard::parse, parseAll and write: fields read from several versions and charsets,
// byte-for-byte output for unchanged contacts and line-level rewrites for changed fields.
class tst_vcard : public QObject
{
    Q_OBJECT

private slots:
    void readsVersionThreeWithFoldsAndEscapes();
    void readsWhatPhonesWrite_data();
    void readsWhatPhonesWrite();
    void readsWhatOtherProgramsWrite_data();
    void readsWhatOtherProgramsWrite();
    void rewriteChangesOnlyWhatChanged();
    void changedStreetAndNameTakeTheirPartsWhole();
    void textCutShortKeepsItsWholeContacts();
    void strayMarksKeepTheContactTogether_data();
    void strayMarksKeepTheContactTogether();
    void roundTripKeepsEveryField();
    void linesFoldAtSeventyFiveOctetsWithoutSplittingLetters();
    void groupIsNotAContact();
    void malformed_data();
    void malformed();
    void randomBytesNeverBreakTheReader();
    void byteOrderMarksAndCharsets_data();
    void byteOrderMarksAndCharsets();
    void continuationLinesAndNestedContactsOutliveARewrite();
    void version21TakesNewLettersInQuotedPrintable();
};

namespace {

// Joins folded lines by dropping each CRLF followed by a space, so a whole property can be
// searched for as one line.
QString unfolded(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n "), QString());
}

} // namespace

void tst_vcard::readsVersionThreeWithFoldsAndEscapes()
{
    // The item1. prefix is a group and does not hide the TEL property; the NOTE is folded, its
    // second half starting with a space.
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
    // The escaped comma comes out plain, and only the first ORG part is taken; Λογιστήριο stays in
    // the line.
    QCOMPARE(c->org, QStringLiteral("Οίκος, Α.Ε."));
    QCOMPARE(c->mobile, QStringLiteral("6900000001"));
    // TYPE=HOME,VOICE fills homePhone and the next plain HOME line homePhone2; HOME with a second
    // TYPE=FAX goes to homeFax.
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
    // Written back as it came; a field it lacked is a line of its own at its end.
    QCOMPARE(c->write(), v3);
    VCard changed = *c;
    changed.title = QStringLiteral("Λογιστής");
    QCOMPARE(changed.write(), QByteArray(v3).replace("END:VCARD", "TITLE:Λογιστής\r\nEND:VCARD"));
}

// Each row is a whole file: surnames lists every contact's lastName in order, and the other
// columns concern the first contact.
void tst_vcard::readsWhatPhonesWrite_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("surnames");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("mobile");
    // The first contact's mobile line once the mobile changes to 6999999999.
    QTest::addColumn<QByteArray>("written");
    // In 2.1 quoted-printable a trailing = is a soft break that carries N over two lines; the
    // base64 photo runs on to the next line and ends at a blank one.
    QTest::newRow("2.1 quoted-printable UTF-8 with a soft break, bare types, base64 photo")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A0=CE=B1=CF=80=CE=B1=CE=B4=CF="
                      "8C=CF=80=CE=BF=CF=85=CE=BB=CE=BF=CF=82;=CE=93=CE=B9=\r\n"
                      "=CE=AC=CE=BD=CE=BD=CE=B7=CF=82;;;\r\n"
                      "TEL;CELL;PREF:6944000000\r\nTEL;HOME;VOICE:2101234567\r\n"
                      "NOTE;ENCODING=QUOTED-PRINTABLE:a, b=0D=0Ac\r\n"
                      "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQ\r\n"
                      "AAAQABAAD/2w==\r\n\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Παπαδόπουλος")} << QStringLiteral("Γιάννης")
        << QStringLiteral("6944000000") << QByteArray("TEL;CELL;PREF:6999999999\r\n");
    // Lines end in a bare line feed here, and the first contact declares Windows-1253 for its
    // quoted-printable name.
    QTest::newRow("2.1 Windows-1253, no UID, two contacts")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\n"
                      "N;CHARSET=WINDOWS-1253;ENCODING=QUOTED-PRINTABLE:=C6=E1=F7=E1=F1=DF=EF=F5;"
                      "=CD=DF=EA=EF=F2\nTEL;CELL:69\nEND:VCARD\n"
                      "BEGIN:VCARD\nVERSION:2.1\nN:Doe;John\nEND:VCARD\n")
        << QStringList{QStringLiteral("Ζαχαρίου"), QStringLiteral("Doe")} << QStringLiteral("Νίκος")
        << QStringLiteral("69") << QByteArray("TEL;CELL:6999999999\n");
    // 3.0 may join types with a comma, pref included; the unknown X-OTHER line must come back as
    // it came.
    QTest::newRow("3.0 base64 photo and preferred type")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ιωάννου;Μαρία;Ελένη;;\r\n"
                      "TEL;TYPE=CELL,pref:1\r\nPHOTO;ENCODING=b;TYPE=JPEG:QUJD\r\n"
                      "X-OTHER;X-P=1:τιμή\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Ιωάννου")} << QStringLiteral("Μαρία") << QStringLiteral("1")
        << QByteArray("TEL;TYPE=CELL,pref:6999999999\r\n");
}

void tst_vcard::readsWhatPhonesWrite()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, surnames);
    QFETCH(QString, firstName);
    QFETCH(QString, mobile);
    QFETCH(QByteArray, written);
    const QList<VCard> cards = VCard::parseAll(data);
    QStringList read;
    for (const VCard &c : cards)
        read << c.lastName;
    QCOMPARE(read, surnames);
    QCOMPARE(cards.first().firstName, firstName);
    QCOMPARE(cards.first().mobile, mobile);
    // Unchanged, every contact gives its bytes back.
    QByteArray whole;
    for (const VCard &c : cards) {
        whole += c.write();
        // Each written contact must also parse back to the same mapped fields.
        QVERIFY(VCard::parse(c.write())->sameMapped(c));
    }
    QCOMPARE(whole, data);
    // A changed field writes its own line alone, in the contact's version.
    VCard first = cards.first();
    first.mobile = QStringLiteral("6999999999");
    const QByteArray out = first.write();
    // The file's own line ending is used in the searches, since the second row ends lines with a
    // bare LF.
    const QByteArray eol = data.contains("\r\n") ? "\r\n" : "\n";
    // end falls just past the first contact: 9 is the length of END:VCARD, and the line ending
    // after it is added.
    const qsizetype end = data.indexOf("END:VCARD") + 9 + eol.size();
    // at is the colon before the old mobile and from the start of its line; the mobile is digits,
    // one byte each, so mobile.size() counts bytes as well.
    const qsizetype at = data.indexOf(":" + mobile.toUtf8() + eol);
    const qsizetype from = data.lastIndexOf(eol, at) + eol.size();
    // The expected bytes are the first contact with the old mobile line, its ending included,
    // swapped for written.
    QCOMPARE(out, data.left(from) + written +
                      data.mid(at + 1 + mobile.size() + eol.size(),
                               end - (at + 1 + mobile.size() + eol.size())));
    QCOMPARE(VCard::parse(out)->mobile, first.mobile);
}

// Rows show how other programs lay out names and addresses; an empty expected value means the
// field stays empty.
void tst_vcard::readsWhatOtherProgramsWrite_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("url");
    // With an empty street part, the whole address in the extended part becomes the street, and
    // the escaped commas and colon come out plain.
    QTest::newRow("3.0 webmail: escaped colon, the whole address in the extended part")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ελένη Μαυρίδου\r\nN:Μαυρίδου;Ελένη;;;\r\n"
                      "EMAIL;TYPE=INTERNET;TYPE=HOME:eleni@example.gr\r\n"
                      "ADR;TYPE=HOME:;Λεωφόρος Κηφισίας 124\\, Αμπελόκηποι\\, 11526 Αθήνα;;;;;\r\n"
                      "URL:http\\://www.example.com/eleni\r\nEND:VCARD\r\n")
        << QStringLiteral("Μαυρίδου") << QStringLiteral("Ελένη")
        << QStringLiteral("Λεωφόρος Κηφισίας 124, Αμπελόκηποι, 11526 Αθήνα")
        << QStringLiteral("http://www.example.com/eleni");
    // With both parts set, the street part comes first and the extended part follows after a
    // comma.
    QTest::newRow("3.0 desktop: the flat in the extended part, the street after")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ρήγας;Πέτρος;;;\r\nFN:Πέτρος Ρήγας\r\n"
                      "ADR;TYPE=HOME:;Διαμ. 10;Σταδίου 5;Αθήνα;;10564;Ελλάδα\r\n"
                      "URL;TYPE=WORK:https\\://example.gr/a\\,b\\;c\r\nEND:VCARD\r\n")
        << QStringLiteral("Ρήγας") << QStringLiteral("Πέτρος")
        << QStringLiteral("Σταδίου 5, Διαμ. 10") << QStringLiteral("https://example.gr/a,b;c");
    // 2.1 unescapes the colon in URL as well.
    QTest::newRow("2.1 escaped colon in the address of the web")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Δήμου;Νίκος\r\n"
                      "URL;HOME:http\\://example.gr/~nikos\r\nEND:VCARD\r\n")
        << QStringLiteral("Δήμου") << QStringLiteral("Νίκος") << QString()
        << QStringLiteral("http://example.gr/~nikos");
    // FN's last word becomes the surname and the words before it the first name.
    QTest::newRow("FN without N: the last word is the surname")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Γιώργος Αλέξανδρος Παπαδάκης\r\n"
                      "TEL;TYPE=CELL:6977000000\r\nEND:VCARD\r\n")
        << QStringLiteral("Παπαδάκης") << QStringLiteral("Γιώργος Αλέξανδρος") << QString()
        << QString();
    // FN written as surname, escaped comma, first name is split at the comma; an N whose parts are
    // all empty gives no name.
    QTest::newRow("FN as surname, comma, first name, and an empty N")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Οικονόμου\\, Άννα\r\nN:;;;;\r\n"
                      "END:VCARD\r\n")
        << QStringLiteral("Οικονόμου") << QStringLiteral("Άννα") << QString() << QString();
    QTest::newRow("FN of one word is the surname")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Μαρίνα\r\nEND:VCARD\r\n")
        << QStringLiteral("Μαρίνα") << QString() << QString() << QString();
    // When FN only repeats ORG, no person's name is taken from it.
    QTest::newRow("a company's contact: FN repeats the company and names no person")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Οίκος Α.Ε.\r\n"
                      "ORG:Οίκος Α.Ε.;\r\nEND:VCARD\r\n")
        << QString() << QString() << QString() << QString();
    // A null byte inside ORG must not stop the reader, and the rewrite's FN must not turn the
    // company into a person.
    QTest::newRow("no name, the company with a null byte: the rewrite's FN names no person")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Οίκος" + QByteArray(1, '\0') +
                      " Α.Ε.\r\nEND:VCARD\r\n")
        << QString() << QString() << QString() << QString();
    // A single byte that is not UTF-8 inside otherwise UTF-8 text becomes U+FFFD and the rest is
    // kept.
    QTest::newRow("4.0 value with one bad byte")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:x\r\nN:Ξ;;;;\r\n"
                      "ADR;TYPE=home:;;Οδ\xff\xcf\x8c\xcf\x82 Ερμού 5;;;;\r\nEND:VCARD\r\n")
        << QStringLiteral("Ξ") << QString() << QStringLiteral("Οδ\uFFFDός Ερμού 5") << QString();
    // A letter missing one of its bytes gives one U+FFFD, and the text goes on after it.
    QTest::newRow("3.0 without a character set, one byte of a letter lost")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ξ;;;;\r\n"
                      "ADR:;;\xce\x9f\xce\xb4\xcf\x8c\xcf\x82 \xce\x95\xcf\x81\xce\xbc\xce\xbf\xcf "
                      "5;;;;\r\nEND:VCARD\r\n")
        << QStringLiteral("Ξ") << QString() << QStringLiteral("Οδός Ερμο\uFFFD 5") << QString();
    // A value that does not read as UTF-8 at all is read as Windows-1253, even in 4.0 and with no
    // CHARSET.
    QTest::newRow("4.0 in Windows-1253 all the same")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:x\r\n"
                      "N:\xc6\xe1\xf7\xe1\xf1\xdf\xef\xf5;\xcd\xdf\xea\xef\xf2;;;\r\n"
                      "END:VCARD\r\n")
        << QStringLiteral("Ζαχαρίου") << QStringLiteral("Νίκος") << QString() << QString();
    QTest::newRow("3.0 without a character set in Windows-1253")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\n"
                      "N:\xc6\xe1\xf7\xe1\xf1\xdf\xef\xf5;\xcd\xdf\xea\xef\xf2\r\n"
                      "ADR:;;\xd3\xf4\xe1\xe4\xdf\xef\xf5 5;;;;\r\nEND:VCARD\r\n")
        << QStringLiteral("Ζαχαρίου") << QStringLiteral("Νίκος") << QStringLiteral("Σταδίου 5")
        << QString();
}

void tst_vcard::readsWhatOtherProgramsWrite()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, lastName);
    QFETCH(QString, firstName);
    QFETCH(QString, street);
    QFETCH(QString, url);
    const auto c = VCard::parse(data);
    QVERIFY(c);
    QCOMPARE(c->lastName, lastName);
    QCOMPARE(c->firstName, firstName);
    QCOMPARE(c->homeStreet, street);
    QCOMPARE(c->url, url);
    // Written and read again, the same; a name read from FN gets no N made up for it.
    const QByteArray written = c->write();
    QVERIFY(VCard::parse(written)->sameMapped(*c));
    // An N line is written only when the input had one; the input is searched for \nN: so either
    // line ending matches.
    QCOMPARE(written.contains("\r\nN:"), data.contains("\nN:"));
}

void tst_vcard::rewriteChangesOnlyWhatChanged()
{
    const QByteArray v4 = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:x\r\nFN:Ελένη Κ\r\n"
                          "N:Κ;Ελένη;Μαρία;Δρ.;\r\nORG:Οίκος;Λογιστήριο\r\n"
                          "ADR;TYPE=home;LABEL=\"a:b\":;;Οδός 1;Πόλη;;111;Ελλάδα\r\n"
                          "EMAIL;TYPE=work:a@x.gr\r\nEMAIL:b@x.gr\r\nTEL;VALUE=uri:tel:+30-1\r\n"
                          "BDAY:--0410\r\nX-A;Y=\"1,2\":z\r\nEND:VCARD\r\n";
    VCard c = *VCard::parse(v4);
    // A TEL with VALUE=uri loses its tel: scheme when read, and a BDAY of --0410 sets
    // birthdayWithoutYear.
    QCOMPARE(c.homePhone, QStringLiteral("+30-1"));
    QVERIFY(c.birthdayWithoutYear);
    // The two halves join back into v4, so the unchanged contact is written byte for byte.
    QCOMPARE(c.write(), v4.left(v4.indexOf("FN:")) + v4.mid(v4.indexOf("FN:")));
    c.lastName = QStringLiteral("Λ");
    c.org = QStringLiteral("Άλλος");
    c.homeCity = QStringLiteral("Άρτα");
    c.homePhone = QStringLiteral("+30-2");
    // Clearing email removes the first EMAIL line, the one it was read from; the second stays.
    c.email.clear();
    // Rewritten lines may be folded, so they are joined before searching.
    const QString out = unfolded(c.write());
    // A new surname rewrites both FN and N, ORG keeps its second part, ADR keeps its LABEL and
    // other parts, and the tel: scheme, BDAY and X-A lines stay as they were.
    for (const char *line :
         {"FN:Ελένη Λ", "N:Λ;Ελένη;Μαρία;Δρ.;", "ORG:Άλλος;Λογιστήριο",
          "ADR;TYPE=home;LABEL=\"a:b\":;;Οδός 1;Άρτα;;111;Ελλάδα", "EMAIL:b@x.gr",
          "TEL;VALUE=uri:tel:+30-2", "BDAY:--0410", "X-A;Y=\"1,2\":z"})
        QVERIFY2(
            out.contains(QStringLiteral("\r\n") + QString::fromUtf8(line) + QStringLiteral("\r\n")),
            line);
    QVERIFY(!out.contains(QStringLiteral("a@x.gr")));
}

void tst_vcard::changedStreetAndNameTakeTheirPartsWhole()
{
    VCard c = *VCard::parse("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Γιώργος Παπαδάκης\r\n"
                            "ADR;TYPE=home:;Διαμ. 10;Σταδίου 5;Αθήνα;;10564;Ελλάδα\r\n"
                            "END:VCARD\r\n");
    // Street and extended part are read as street, comma, extended.
    QCOMPARE(c.homeStreet, QStringLiteral("Σταδίου 5, Διαμ. 10"));
    c.homeStreet = QStringLiteral("Ερμού 8, Διαμ. 2");
    c.firstName = QStringLiteral("Γιάννης");
    const QString out = unfolded(c.write());
    // The new street holds what the extended part held; the name goes into N as well as FN.
    for (const char *line : {"ADR;TYPE=home:;;Ερμού 8\\, Διαμ. 2;Αθήνα;;10564;Ελλάδα",
                             "FN:Γιάννης Παπαδάκης", "N:Παπαδάκης;Γιάννης;;;"})
        QVERIFY2(
            out.contains(QStringLiteral("\r\n") + QString::fromUtf8(line) + QStringLiteral("\r\n")),
            qPrintable(out));
    QVERIFY(VCard::parse(c.write())->sameMapped(c));
}

void tst_vcard::textCutShortKeepsItsWholeContacts()
{
    const QByteArray whole = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Α;Άννα\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Β;Βασίλης\r\nEND:VCARD\r\n";
    const QByteArray cut = "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:c-3\r\nN:Γ;Γιώργος\r\n"
                           "TEL;CELL:69";
    QString error;
    VCard::CutShort where;
    // where gets the cut contact's place and names when the text ends inside a contact.
    const QList<VCard> cards = VCard::parseAll(whole + cut, &error, &where);
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards.at(1).lastName, QStringLiteral("Β"));
    QVERIFY(!error.isEmpty());
    // offset is the byte where the unfinished contact begins, here right after the two whole ones.
    QCOMPARE(where.offset, whole.size());
    QCOMPARE(where.uid, QStringLiteral("c-3"));
    // name is the first name followed by the surname.
    QCOMPARE(where.name, QStringLiteral("Γιώργος Γ"));
    // A whole text says nothing is cut.
    VCard::CutShort none;
    // error is reused from the call above, so parseAll must clear it when nothing is cut; offset
    // -1 means no cut.
    QCOMPARE(VCard::parseAll(whole, &error, &none).size(), 2);
    QVERIFY(error.isEmpty());
    QCOMPARE(none.offset, -1);
}

// lines go between a fixed N line and END:VCARD; the rows put quotes, encoding-like names and a
// grouped END where they could end a value or the contact too early.
void tst_vcard::strayMarksKeepTheContactTogether_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("homePhone");
    // A quote counts only in the parameters.
    QTest::newRow("quotes in a group and in a parameter's name")
        << QByteArray("it\"em1.TEL;TYPE=HOME:210\"\r\nTEL;X-\"A:B;C\"=1;TYPE=CELL:69\r\n")
        << QStringLiteral("210\"");
    // BASE64X is no ENCODING parameter, so the long X- line after it is read as an ordinary line.
    QTest::newRow("a parameter named like an encoding starts no base64 block")
        << QByteArray("TEL;TYPE=HOME;BASE64X=1:210\r\nX-" + QByteArray(90, 'A') +
                      ":v\r\nTEL;TYPE=CELL:69\r\n")
        << QStringLiteral("210");
    // .END:VCARD has an empty group and does not end the contact, so both phones after it are
    // read.
    QTest::newRow("an END behind an empty group")
        << QByteArray(".END:VCARD\r\nTEL;TYPE=CELL:69\r\nTEL;TYPE=HOME:210\r\n")
        << QStringLiteral("210");
}

void tst_vcard::strayMarksKeepTheContactTogether()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, homePhone);
    const QByteArray data = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ξ;;;;\r\n" + lines + "END:VCARD\r\n";
    const auto c = VCard::parse(data);
    QVERIFY(c);
    QCOMPARE(c->homePhone, homePhone);
    QCOMPARE(c->mobile, QStringLiteral("69"));
    // Unchanged, the contact is written back byte for byte.
    QCOMPARE(c->write(), data);
    // The mobile changed: its line alone is written again, the stray ones stay as they were.
    VCard changed = *c;
    changed.mobile = QStringLiteral("70");
    const QByteArray bytes = changed.write();
    QVERIFY2(VCard::parse(bytes)->sameMapped(changed), bytes.constData());
    // 70 and 69 are the same length, so an equal size shows no other line was rewritten.
    QCOMPARE(bytes.size(), data.size());
}

void tst_vcard::roundTripKeepsEveryField()
{
    VCard c;
    c.uid = QStringLiteral("urn:uuid:1");
    // Semicolons, commas, a backslash and the line break in homeStreet must be escaped on write
    // and come back unchanged.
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
    // A contact built in code is written as 4.0 with an FN line.
    QVERIFY(bytes.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    QVERIFY(bytes.contains("\r\nFN:"));
    const auto back = VCard::parse(bytes);
    QVERIFY(back);
    // Writing what was read gives the same bytes, so the escaping is stable.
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
}

void tst_vcard::linesFoldAtSeventyFiveOctetsWithoutSplittingLetters()
{
    VCard c;
    // 100 capital omegas take two UTF-8 bytes each, 200 in all, so the title must fold over
    // several lines.
    c.title = QString(100, QChar(0x03A9));
    const QByteArray bytes = c.write();
    for (const QByteArray &line : bytes.split('\n')) {
        // Splitting at \n leaves the \r on each line, so 76 is 75 octets plus CR.
        QVERIFY(line.size() <= 76);
        // A line cut inside a two-byte letter would not survive the UTF-8 round trip, since the
        // broken byte would become U+FFFD.
        QVERIFY(QString::fromUtf8(line).toUtf8() == line);
    }
    QCOMPARE(VCard::parse(bytes)->title, c.title);
}

void tst_vcard::groupIsNotAContact()
{
    // KIND:group in 4.0 and X-ADDRESSBOOKSERVER-KIND:group in 3.0 both parse but are not contacts.
    for (const QByteArray &group :
         {QByteArray("BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:Φίλοι\nEND:VCARD\n"),
          QByteArray("BEGIN:VCARD\nVERSION:3.0\nX-ADDRESSBOOKSERVER-KIND:group\nEND:VCARD\n")}) {
        const auto c = VCard::parse(group);
        QVERIFY(c);
        QVERIFY(!c->isContact());
    }
    // KIND:individual is a contact even with no VERSION line.
    QVERIFY(VCard::parse("BEGIN:VCARD\nKIND:individual\nEND:VCARD\n")->isContact());
}

// Empty text, a missing BEGIN or END, another kind of object and raw bytes each give no contact.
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
    // parse returns no contact and fills error with a message.
    QVERIFY(!VCard::parse(data, &error));
    QVERIFY(!error.isEmpty());
}

void tst_vcard::randomBytesNeverBreakTheReader()
{
    // Pieces of what devices write, so the random text takes the reader's every path.
    const QList<QByteArray> pieces{"BEGIN:VCARD\r\n",
                                   "END:VCARD\r\n",
                                   "VERSION:2.1\r\n",
                                   "VERSION:3.0\r\n",
                                   "VERSION:4.0\r\n",
                                   "\r\n",
                                   "N",
                                   "TEL",
                                   "ADR",
                                   "ORG",
                                   "EMAIL",
                                   "FN",
                                   "URL",
                                   "PHOTO",
                                   "BDAY:--0410",
                                   "UID:",
                                   "CATEGORIES",
                                   "TYPE=home",
                                   "CELL",
                                   "work",
                                   "ENCODING=QUOTED-PRINTABLE",
                                   "ENCODING=BASE64",
                                   "CHARSET=WINDOWS-1253",
                                   "CHARSET=UTF-8",
                                   ";",
                                   ":",
                                   ",",
                                   "=",
                                   "=\r\n",
                                   "\\",
                                   "\"",
                                   " ",
                                   "\t",
                                   "CE",
                                   "A9",
                                   "0D",
                                   "\xce\xa9",
                                   "\xd0",
                                   "\xff",
                                   "a",
                                   "1"};
    // The fixed seed 32 draws the same 2000 texts on every run, so a failure repeats.
    QRandomGenerator rng(32);
    for (int round = 0; round < 2000; ++round) {
        QByteArray data = "BEGIN:VCARD\r\n";
        // bounded(120) gives 0 to 119 pieces after the BEGIN line, so END may come anywhere or not
        // at all.
        const int length = int(rng.bounded(120));
        for (int i = 0; i < length; ++i)
            data += pieces.at(int(rng.bounded(pieces.size())));
        // What is read is written and read back with the same values.
        for (const VCard &c : VCard::parseAll(data)) {
            const auto again = VCard::parse(c.write());
            QVERIFY(again);
            // A failing round prints its text percent-encoded, since it may hold any byte.
            QVERIFY2(again->sameMapped(c), data.toPercentEncoding().constData());
        }
    }
}

void tst_vcard::byteOrderMarksAndCharsets_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("street");
    const QString greek = QStringLiteral("Ζαχαρίου");
    const QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ζαχαρίου;Νίκος\r\n"
                            "ADR;TYPE=HOME:;;Ερμού 5;;;;\r\nEND:VCARD\r\n";
    // Builds UTF-16 behind the byte-order mark of the chosen order; each letter here is one 16-bit
    // unit, written low byte first for little-endian and high byte first otherwise.
    const auto utf16 = [](const QByteArray &utf8, bool little) {
        QByteArray out = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : QString::fromUtf8(utf8)) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            out.append(little ? low : high).append(little ? high : low);
        }
        return out;
    };
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF" + text) << greek << QStringLiteral("Ερμού 5");
    QTest::newRow("UTF-16 little-endian")
        << utf16(text, true) << greek << QStringLiteral("Ερμού 5");
    QTest::newRow("UTF-16 big-endian") << utf16(text, false) << greek << QStringLiteral("Ερμού 5");
    // An undeclared 8-bit N line is read with the charset another line of the same contact
    // declares.
    QTest::newRow("undeclared 8-bit beside a declared Windows-1252")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:N\xFC\xDFlebaum;Hans\r\n"
                      "ADR;HOME;CHARSET=Windows-1252:;;Stra\xDF"
                      "e 1;;;;\r\nEND:VCARD\r\n")
        << QStringLiteral("Nüßlebaum") << QStringLiteral("Straße 1");
    // An undeclared line that is valid UTF-8 stays UTF-8, although another line declares
    // Windows-1252.
    QTest::newRow("undeclared UTF-8 beside a declared Windows-1252")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Ζαχαρίου;Νίκος\r\n"
                      "ADR;HOME;CHARSET=Windows-1252:;;Stra\xDF"
                      "e 1;;;;\r\nEND:VCARD\r\n")
        << greek << QStringLiteral("Straße 1");
    // With no charset declared anywhere, undeclared 8-bit text is read as Windows-1253.
    QTest::newRow("undeclared 8-bit, nothing declared: Windows-1253")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:\xC6\xE1\xF7\xE1\xF1\xDF\xEF\xF5;"
                      "\xCD\xDF\xEA\xEF\xF2\r\nADR;HOME:;;\xC5\xF1\xEC\xEF\xFD 5;;;;\r\n"
                      "END:VCARD\r\n")
        << greek << QStringLiteral("Ερμού 5");
}

void tst_vcard::byteOrderMarksAndCharsets()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, lastName);
    QFETCH(QString, street);
    QString error;
    const QList<VCard> cards = VCard::parseAll(data, &error);
    // Each text holds one contact, and no error may be reported.
    QCOMPARE(cards.size(), 1);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(cards.first().lastName, lastName);
    QCOMPARE(cards.first().homeStreet, street);
    const auto again = VCard::parse(cards.first().write());
    QVERIFY(again && again->sameMapped(cards.first()));
}

void tst_vcard::continuationLinesAndNestedContactsOutliveARewrite()
{
    // In 2.1 a line that is no property, such as the one after ADR;WORK, carries on the value
    // before it; the AGENT value is a whole contact nested inside this one.
    const QByteArray data =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Βλάχος;Κώστας\r\n"
        "ADR;WORK:;;Οδός 1\r\nΚτίριο Β, 3ος όροφος;Αθήνα;;10551;Ελλάδα\r\n"
        "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;=CE=A0=CE=AC=CF=81=CE=BF=CF=85 "
        "2=0D=0A\r\n"
        "=CE=94=CE=B9=CE=B1=CE=BC. 4;=CE=92=CF=8C=CE=BB=CE=BF=CF=82;;;\r\n"
        "AGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nN:Γραμματέας;Άννα\r\nTEL:2101111111\r\n"
        "END:VCARD\r\nTEL;CELL:6944000000\r\nEND:VCARD\r\n";
    QString error;
    const QList<VCard> cards = VCard::parseAll(data, &error);
    // The contact inside is no contact of its own, and the one around it is read to its end.
    QCOMPARE(cards.size(), 1);
    const VCard &c = cards.first();
    QCOMPARE(c.lastName, QStringLiteral("Βλάχος"));
    QCOMPARE(c.mobile, QStringLiteral("6944000000"));
    // The second physical line of ADR;WORK joins the street after a line break, and its city and
    // post code come from that line.
    QCOMPARE(c.workStreet, QStringLiteral("Οδός 1\nΚτίριο Β, 3ος όροφος"));
    // The encoded =0D=0A gives the line break, and the next line carries on the encoded value.
    QCOMPARE(c.homeStreet, QStringLiteral("Πάρου 2\nΔιαμ. 4"));
    QCOMPARE(c.homeCity, QStringLiteral("Βόλος"));
    // A rewrite for another field keeps both lines of each address and the contact inside.
    VCard changed = c;
    changed.title = QStringLiteral("Νέος");
    const QByteArray written = changed.write();
    // Everything before TEL;CELL, the nested contact included, is written as it was.
    QCOMPARE(written.left(data.indexOf("TEL;CELL")), data.left(data.indexOf("TEL;CELL")));
    const QList<VCard> back = VCard::parseAll(changed.write());
    QCOMPARE(back.size(), 1);
    QVERIFY(back.first().sameMapped(changed));
    QCOMPARE(back.first().lastName, QStringLiteral("Βλάχος"));
    // The same break in a 4.0 contact is escaped when written: no bare line feed in the file.
    const auto v4 = VCard::parse("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Ξ;;;;\r\n"
                                 "ADR;TYPE=work:;;Οδός 1\r\nΚτίριο Β;Αθήνα;;;\r\nEND:VCARD\r\n");
    QVERIFY(v4);
    QCOMPARE(v4->workStreet, QStringLiteral("Οδός 1\nΚτίριο Β"));
    const QByteArray bytes = v4->write();
    // Every LF in the 4.0 output is part of a CRLF, so the street's line break is written escaped.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QVERIFY(VCard::parse(bytes)->sameMapped(*v4));
}

// 2.1 stays 2.1: a value beyond ASCII is UTF-8 in quoted-printable, said on its line, with
// soft breaks that keep every line within 76 octets; a value it had not is added at its end.
void tst_vcard::version21TakesNewLettersInQuotedPrintable()
{
    const QByteArray v21 = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\nTITLE:Clerk\r\n"
                           "END:VCARD\r\n";
    VCard c = *VCard::parse(v21);
    c.title = QStringLiteral("Διευθυντής Πωλήσεων και Εξυπηρέτησης Πελατών");
    c.workStreet = QStringLiteral("Οδός 1;2");
    c.homeFax = QStringLiteral("210");
    const QByteArray out = c.write();
    // The changed TITLE stays where it was, right after N.
    QVERIFY2(out.startsWith("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;John\r\n"
                            "TITLE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=94=CE=B9"),
             out.constData());
    // The new street holds letters beyond ASCII, so the added ADR line is quoted-printable as
    // well; its semicolon must come back as part of the street.
    QVERIFY(out.contains("\r\nADR;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;"));
    // An ASCII fax needs no encoding and becomes a plain TEL;HOME;FAX line just before END.
    QVERIFY(out.contains("\r\nTEL;HOME;FAX:210\r\nEND:VCARD\r\n"));
    for (const QByteArray &line : out.split('\n'))
        QVERIFY2(line.size() <= 77, line.constData());
    const auto back = VCard::parse(out);
    QCOMPARE(back->title, c.title);
    QCOMPARE(back->workStreet, c.workStreet);
    QCOMPARE(back->homeFax, c.homeFax);
    // Writing the reread contact gives the same bytes again.
    QCOMPARE(back->write(), out);
}

QTEST_MAIN(tst_vcard)
#include "tst_vcard.moc"
