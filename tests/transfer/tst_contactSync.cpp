// The cards in step with a folder of vCards: the mapping both ways, import, export and the delete
// queue, over a real database and a real folder.
#include "core/MainMod.h"
#include "support/TestData.h"
#include "support/WindowFixture.h"
#include "transfer/ContactSync.h"

#include "transfer/ContactsFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class tst_contactSync : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void intoCard_data();
    void intoCard();
    void newAndExistingContact();
    void roundTripKeepsFieldsAndLink();
    void foldersNestedGroupsAndMalformedFiles();
    void reimportMakesNoDuplicates();
    void deletedContactGetsANewOneAndRelinks();
    void queueRemovesContactsAndEmpties();
    void unreadableFileIsNamedAndLeftAlone();
    void phoneFilesRoundTrip_data();
    void phoneFilesRoundTrip();
    void removedContactKeepsTheOthersInItsFile();
    void birthdaysWithoutYearAndThePlaceholder();
    void contactNearTheSizeLimitIsNeverDoubled();
    void writeFailureLeavesNoFilesAndNoLinks();
    void hostileUidStaysInsideTheFolder();
    void failedImportLeavesCardsAsTheyWere();
    void failedExportLeavesCardsAndFolderAsTheyWere();
    void stoppedRunLeavesAll_data();
    void stoppedRunLeavesAll();
    void percentRoundsHalvesToEven_data();
    void percentRoundsHalvesToEven();

private:
    void write(const QString &relative, const QByteArray &bytes);
    [[nodiscard]] QString root() const { return m_dir->path() + QStringLiteral("/contacts"); }
    [[nodiscard]] QStringList files() const;
    [[nodiscard]] QVariant cardValue(const QString &column, qint64 code = 1);
    [[nodiscard]] int cards();
    [[nodiscard]] QByteArray read(const QString &relative) const;
    [[nodiscard]] QStringList cardNames();
    // The names of every contact in the folder as a packaged vCard parser reads them.
    [[nodiscard]] QStringList peerNames() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

QByteArray contact(const QByteArray &uid, const QByteArray &surname, const QByteArray &extra = {})
{
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + uid + "\r\nFN:x\r\nN:" + surname + ";;;;\r\n" +
           extra + "END:VCARD\r\n";
}

QString unfolded(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n "), QString());
}

} // namespace

void tst_contactSync::init()
{
    startFixture();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("contacts")));
}

void tst_contactSync::cleanup()
{
    m_dir.reset();
    finishFixture();
}

void tst_contactSync::write(const QString &relative, const QByteArray &bytes)
{
    const QString path = root() + QLatin1Char('/') + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList tst_contactSync::files() const
{
    QStringList out;
    QDir dir(root());
    for (const QString &f : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name))
        out << f;
    return out;
}

QVariant tst_contactSync::cardValue(const QString &column, qint64 code)
{
    // Column names here come from the test's own list.
    return m_data->scalar(QStringLiteral("SELECT \"%1\" FROM Cards WHERE code = ?").arg(column),
                          {code});
}

int tst_contactSync::cards()
{
    return m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt();
}

QByteArray tst_contactSync::read(const QString &relative) const
{
    QFile f(root() + QLatin1Char('/') + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList tst_contactSync::cardNames()
{
    QSqlQuery q(MainMod::gConn());
    QStringList out;
    if (q.exec(QStringLiteral("SELECT επωνυμο || '|' || ονομα FROM Cards ORDER BY code")))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

QStringList tst_contactSync::peerNames() const
{
    static const char *script =
        "import os, sys, vobject\n"
        "for d, subs, files in sorted(os.walk(sys.argv[1])):\n"
        "    subs.sort()\n"
        "    for f in sorted(files):\n"
        "        if not f.lower().endswith('.vcf'):\n"
        "            continue\n"
        "        text = open(os.path.join(d, f), encoding='utf-8', newline='').read()\n"
        "        for c in vobject.readComponents(text):\n"
        "            assert c.version.value == '4.0'\n"
        "            for child in c.getChildren():\n"
        "                child.value\n"
        "            n = c.n.value\n"
        "            print(n.family + '|' + n.given)\n";
    QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), root()});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("vobject failed: ") + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_contactSync::intoCard_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    const QByteArray fortyFive(45, 'a');
    QTest::newRow("company cut to 30")
        << QByteArray("ORG:" + fortyFive) << QStringLiteral("εταιρια")
        << QVariant(QString(30, QLatin1Char('a')));
    QTest::newRow("e-mail cut to 40") << QByteArray("EMAIL:" + fortyFive) << QStringLiteral("email")
                                      << QVariant(QString(40, QLatin1Char('a')));
    QTest::newRow("post code cut to 10")
        << QByteArray("ADR;TYPE=home:;;;;;123456789012;") << QStringLiteral("ταχ_κωδ")
        << QVariant(QStringLiteral("1234567890"));
    QTest::newRow("no mobile stores empty text")
        << QByteArray() << QStringLiteral("ΚΙΝΗΤΟ") << QVariant(QString());
    QTest::newRow("birthday") << QByteArray("BDAY:19700102") << QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")
                              << QVariant(QStringLiteral("1970-01-02"));
    QTest::newRow("no birthday stores no date")
        << QByteArray() << QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ") << QVariant();
    QTest::newRow("first name cut to the card's 20")
        << QByteArray("N:Α;" + QString(25, QChar(0x03A9)).toUtf8() + ";;;")
        << QStringLiteral("ονομα") << QVariant(QString(20, QChar(0x03A9)));
    QTest::newRow("birthday without a year on a new card stores no date")
        << QByteArray("BDAY:--0410") << QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ") << QVariant();
    QTest::newRow("second work phone")
        << QByteArray("TEL;TYPE=work:1\r\nTEL;TYPE=work:2") << QStringLiteral("τηλεφωνο4")
        << QVariant(QStringLiteral("2"));
}

void tst_contactSync::intoCard()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    // A row's own N takes the place of the fixture's.
    const bool name = line.startsWith("N:");
    write(QStringLiteral("a.vcf"), contact("u1", name ? line.mid(2) : QByteArray("Α"),
                                           line.isEmpty() || name ? QByteArray() : line + "\r\n"));
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    const QVariant v = cardValue(column);
    QCOMPARE(v.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(v.toString(), stored.toString());
    QCOMPARE(cardValue(QStringLiteral("outlookEntryId")).toString(), QStringLiteral("u1"));
    QVERIFY(cardValue(QStringLiteral("category")).isNull() ||
            cardValue(QStringLiteral("category")).toString() != QStringLiteral("9"));
}

void tst_contactSync::newAndExistingContact()
{
    SyncStore::Card card;
    card.values.insert(QStringLiteral("επαγγελμα"), QVariant());
    card.values.insert(QStringLiteral("τηλεφωνο3"), QStringLiteral("333"));
    card.values.insert(QStringLiteral("τηλεφωνο2"), QString());
    card.values.insert(QStringLiteral("ονομα"), QVariant());
    const VCard fresh = ContactSync::newContact(card, QStringLiteral("ΕΠΑΦΕΣ"));
    QCOMPARE(fresh.title, QString());
    QCOMPARE(fresh.homePhone2, QString());
    QCOMPARE(fresh.categories, QStringList{QStringLiteral("ΕΠΑΦΕΣ")});
    QVERIFY(!fresh.birthday.isValid());
    QVERIFY(!fresh.write().contains("BDAY"));

    VCard existing;
    existing.title = QStringLiteral("Δικηγόρος");
    existing.workPhone = QStringLiteral("210");
    existing.firstName = QStringLiteral("Άννα");
    existing.categories = {QStringLiteral("Παλιά")};
    const VCard updated = ContactSync::updatedContact(existing, card, std::nullopt);
    QCOMPARE(updated.title, QStringLiteral("Δικηγόρος")); // Null leaves it
    QCOMPARE(updated.workPhone, QString());               // empty clears it
    QCOMPARE(updated.homePhone2, QStringLiteral("333"));  // the linked contact gets it
    QCOMPARE(updated.firstName, QStringLiteral("Άννα"));
    QCOMPARE(updated.categories, QStringList{QStringLiteral("Παλιά")});
}

void tst_contactSync::roundTripKeepsFieldsAndLink()
{
    const QStringList columns{QStringLiteral("ονομα"),     QStringLiteral("επωνυμο"),
                              QStringLiteral("επαγγελμα"), QStringLiteral("εταιρια"),
                              QStringLiteral("διευθυνση"), QStringLiteral("ΔΙΕΥΘΥΝΣΗ_ΕΡΓΑΣΙΑΣ"),
                              QStringLiteral("ταχ_κωδ"),   QStringLiteral("πολη"),
                              QStringLiteral("περιοχη"),   QStringLiteral("ΚΙΝΗΤΟ"),
                              QStringLiteral("τηλεφωνο1"), QStringLiteral("τηλεφωνο2"),
                              QStringLiteral("τηλεφωνο3"), QStringLiteral("τηλεφωνο4"),
                              QStringLiteral("FAX"),       QStringLiteral("email"),
                              QStringLiteral("URL")};
    QStringList placeholders;
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i) {
        placeholders << QStringLiteral("?");
        values << QStringLiteral("Τιμή;, %1").arg(i);
    }
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO CardKategory (Description) VALUES (?)"),
                         {QStringLiteral("Ο'Ρ, Σ")}));
    const QVariant category = m_data->scalar(QStringLiteral("SELECT MAX(Code) FROM CardKategory"));
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (\"%1\", ΗΜ_ΓΕΝΗΣΗΣ, category) "
                       "VALUES (%2, '1965-07-08', ?)")
            .arg(columns.join(QStringLiteral("\", \"")), placeholders.join(QStringLiteral(", "))),
        values + QVariantList{category}));
    // Two runs: the second writes the second phones to the now linked contact.
    for (int run = 0; run < 2; ++run)
        QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(files().size(), 1);
    const QString link = cardValue(QStringLiteral("outlookEntryId")).toString();
    QVERIFY(link.startsWith(QStringLiteral("urn:uuid:")));
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET \"%1\" = 'x', ΗΜ_ΓΕΝΗΣΗΣ = NULL")
                             .arg(columns.join(QStringLiteral("\" = 'x', \"")))));
    const auto back = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(back.ok());
    QCOMPARE(back.value->updated, 1);
    QCOMPARE(cards(), 1);
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(cardValue(columns.at(i)).toString(), values.at(i).toString());
    QCOMPARE(cardValue(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")).toString(), QStringLiteral("1965-07-08"));
    QCOMPARE(cardValue(QStringLiteral("outlookEntryId")).toString(), link);
    // The category went out as its description, and the import leaves the card's own.
    QCOMPARE(cardValue(QStringLiteral("category")).toLongLong(), category.toLongLong());
    QFile f(root() + QLatin1Char('/') + files().first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("\r\nCATEGORIES:Ο'Ρ\\, Σ\r\n")));
}

void tst_contactSync::foldersNestedGroupsAndMalformedFiles()
{
    write(QStringLiteral("b.vcf"), contact("top", "Πρώτος"));
    write(QStringLiteral("empty/sub/a.vcf"),
          "BEGIN:VCARD\nVERSION:3.0\nUID:v3\nN:Τρίτος;Κώστας\nTEL;TYPE=CELL:69\nEND:VCARD\n");
    write(QStringLiteral("family/a.vcf"), contact("fam", "Δεύτερος"));
    write(QStringLiteral("family/group.vcf"),
          "BEGIN:VCARD\nVERSION:4.0\nKIND:group\nUID:g\nFN:Όλοι\nEND:VCARD\n");
    write(QStringLiteral("family/broken.vcf"), "BEGIN:VCARD\nN:Μισό");
    write(QStringLiteral("notes.txt"), "not a contact");
    // What a run killed before its end left under a temporary name goes at the next start.
    write(QStringLiteral(".b.vcf.k3j2.tmp"), contact("half", "Μισό"));
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->added, 3);
    QCOMPARE(run.value->skipped, 1);
    QCOMPARE(run.value->unreadFiles.size(), 1);
    QVERIFY(run.value->unreadFiles.first().startsWith(QStringLiteral("broken.vcf: ")));
    QSqlQuery q(MainMod::gConn());
    QVERIFY(q.exec(QStringLiteral("SELECT επωνυμο, ΚΙΝΗΤΟ FROM Cards ORDER BY code")));
    QStringList order;
    while (q.next())
        order << q.value(0).toString();
    // A folder before its subfolders, in name order.
    QCOMPARE(order, (QStringList{QStringLiteral("Πρώτος"), QStringLiteral("Τρίτος"),
                                 QStringLiteral("Δεύτερος")}));
    QCOMPARE(cardValue(QStringLiteral("ΚΙΝΗΤΟ"), 2).toString(), QStringLiteral("69"));
    QVERIFY(!QFile::exists(root() + QStringLiteral("/.b.vcf.k3j2.tmp")));
    // An empty folder imports nothing and fails nothing.
    QTemporaryDir empty;
    const auto none = ContactSync::importContacts(MainMod::gConn(), empty.path(), {});
    QVERIFY(none.ok());
    QCOMPARE(none.value->added, 0);
}

void tst_contactSync::reimportMakesNoDuplicates()
{
    write(QStringLiteral("a.vcf"), contact("u1", "Α", "TEL;TYPE=cell:1\r\n"));
    write(QStringLiteral("b.vcf"), contact("u2", "Β"));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET category = 7, ΣΧΟΛΙΑ1 = 'κρατώ'")));
    write(QStringLiteral("a.vcf"), contact("u1", "Α2"));
    const auto again = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(again.ok());
    QCOMPARE(again.value->added, 0);
    QCOMPARE(again.value->updated, 2);
    QCOMPARE(cards(), 2);
    QCOMPARE(cardValue(QStringLiteral("επωνυμο")).toString(), QStringLiteral("Α2"));
    QCOMPARE(cardValue(QStringLiteral("ΚΙΝΗΤΟ")).toString(), QString());
    QCOMPARE(cardValue(QStringLiteral("category")).toInt(), 7);
    QCOMPARE(cardValue(QStringLiteral("ΣΧΟΛΙΑ1")).toString(), QStringLiteral("κρατώ"));
}

void tst_contactSync::deletedContactGetsANewOneAndRelinks()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα) VALUES ('Α', NULL)")));
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    const QString first = cardValue(QStringLiteral("outlookEntryId")).toString();
    QCOMPARE(files().size(), 1);
    // Nothing changed: no file is rewritten.
    const QDateTime written = QFileInfo(root() + QLatin1Char('/') + files().first()).lastModified();
    QTest::qWait(20);
    const auto same = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QCOMPARE(same.value->unchanged, 1);
    QCOMPARE(QFileInfo(root() + QLatin1Char('/') + files().first()).lastModified(), written);

    QVERIFY(QFile::remove(root() + QLatin1Char('/') + files().first()));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(run.ok());
    QCOMPARE(run.value->added, 1);
    QCOMPARE(files().size(), 1);
    const QString second = cardValue(QStringLiteral("outlookEntryId")).toString();
    QVERIFY(second != first);
    QFile f(root() + QLatin1Char('/') + files().first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("UID:" + second.toUtf8()));
}

void tst_contactSync::queueRemovesContactsAndEmpties()
{
    write(QStringLiteral("gone.vcf"), contact("gone", "Α"));
    write(QStringLiteral("kept.vcf"), contact("kept", "Β"));
    for (const QString &link : {QStringLiteral("gone"), QString(), QStringLiteral("never")})
        QVERIFY(
            m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES (?)"), {link}));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->removed, 1);
    QCOMPARE(files(), QStringList{QStringLiteral("kept.vcf")});
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM ToBeDeleted")).toInt(), 0);
}

void tst_contactSync::unreadableFileIsNamedAndLeftAlone()
{
    write(QStringLiteral("a.vcf"), contact("u1", "Α"));
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES ('Α', 'u1'), ('Β', NULL)")));
    QFile file(root() + QStringLiteral("/a.vcf"));
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    if (file.open(QIODevice::ReadOnly))
        QSKIP("the file system lets this user read anything");
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    // The linked card's contact may be in that file: it gets no second one.
    QCOMPARE(run.value->leftAlone, 1);
    QCOMPARE(run.value->added, 1);
    QCOMPARE(files().size(), 2);
    QCOMPARE(cardValue(QStringLiteral("outlookEntryId")).toString(), QStringLiteral("u1"));
    QVERIFY(ContactSync::summary(*run.value).contains(QStringLiteral("a.vcf")));
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void tst_contactSync::phoneFilesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    // 4.0 lines each rewrite must hold, unfolded.
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("2.1 quoted-printable Greek from a phone")
        << QByteArray(
               "BEGIN:VCARD\r\nVERSION:2.1\r\n"
               "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A0=CE=B1=CF=80=CE=B1=CE=B4=CF="
               "8C=CF=80=CE=BF=CF=85=CE=BB=CE=BF=CF=82;=CE=93=CE=B9=\r\n"
               "=CE=AC=CE=BD=CE=BD=CE=B7=CF=82;;;\r\n"
               "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=93=CE=B9=CE=AC=CE=BD=CE=BD=CE="
               "B7=CF=82\r\nTEL;CELL;PREF:6944000000\r\nTEL;HOME:2101234567\r\n"
               "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQ\r\n AAAQABAAD/2w==\r\n\r\n"
               "END:VCARD\r\n")
        << QStringList{QStringLiteral("Παπαδόπουλος|Γιάννης")}
        << QStringList{
               QStringLiteral("TEL;TYPE=cell;PREF=1:6944000000"),
               QStringLiteral("PHOTO:data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD/2w==")};
    QTest::newRow("2.1 without UID in Windows-1253")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\n"
                      "N;CHARSET=WINDOWS-1253;ENCODING=QUOTED-PRINTABLE:=C6=E1=F7=E1=F1=DF=EF=F5;"
                      "=CD=DF=EA=EF=F2\nTEL;CELL:69\nX-ANDROID-CUSTOM:vnd.android;1\nEND:VCARD\n")
        << QStringList{QStringLiteral("Ζαχαρίου|Νίκος")}
        << QStringList{QStringLiteral("TEL;TYPE=cell:69"),
                       QStringLiteral("X-ANDROID-CUSTOM:vnd.android;1")};
    QTest::newRow("3.0 from another program")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Άλλο//EN\r\nUID:other-1\r\n"
                      "FN:Δρ. Μαρία Ιωάννου\r\nN:Ιωάννου;Μαρία;Ελένη;Δρ.;\r\n"
                      "ORG:Οίκος;Λογιστήριο\r\nADR;TYPE=HOME:;;Οδός 1;Αθήνα;;10551;Ελλάδα\r\n"
                      "EMAIL;TYPE=INTERNET:a@x.gr\r\nEMAIL;TYPE=INTERNET:b@x.gr\r\n"
                      "X-PROGRAM;X-P=1:τιμή\r\nPHOTO;ENCODING=b;TYPE=JPEG:QUJD\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Ιωάννου|Μαρία")}
        << QStringList{QStringLiteral("PRODID:-//Άλλο//EN"),
                       QStringLiteral("UID:other-1"),
                       QStringLiteral("N:Ιωάννου;Μαρία;Ελένη;Δρ.;"),
                       QStringLiteral("ORG:Οίκος;Λογιστήριο"),
                       QStringLiteral("ADR;TYPE=home:;;Οδός 1;Αθήνα;;10551;Ελλάδα"),
                       QStringLiteral("EMAIL;TYPE=internet:b@x.gr"),
                       QStringLiteral("X-PROGRAM;X-P=1:τιμή"),
                       QStringLiteral("PHOTO:data:image/jpeg;base64,QUJD")};
    QTest::newRow("two contacts in one file, one without UID")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Α\r\nN:Α;Άννα;;;\r\nX-A;P=\"1,2\":v\r\n"
                      "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nUID:b\r\nFN:Β\r\nN:Β;;;;\r\n"
                      "NOTE:σημείωση\\, με κόμμα\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Α|Άννα"), QStringLiteral("Β|")}
        << QStringList{QStringLiteral("X-A;P=\"1,2\":v"), QStringLiteral("UID:b"),
                       QStringLiteral("NOTE:σημείωση\\, με κόμμα")};
}

void tst_contactSync::phoneFilesRoundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QStringList, kept);
    const QString name = QStringLiteral("phone.vcf");
    write(name, file);
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    QCOMPARE(cardNames(), names);

    // Nothing changed: nothing is rewritten, byte for byte.
    const auto same = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(same.ok(), qPrintable(same.error));
    QCOMPARE(same.value->unchanged, names.size());
    QCOMPARE(files(), QStringList{name});
    QCOMPARE(read(name), file);

    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = 'Νέος τίτλος'")));
    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.value->updated, names.size());
    QCOMPARE(out.value->added, 0);
    QCOMPARE(files(), QStringList{name});
    const QString text = unfolded(read(name));
    QCOMPARE(text.count(QStringLiteral("BEGIN:VCARD")), names.size());
    QCOMPARE(text.count(QStringLiteral("TITLE:Νέος τίτλος\r\n")), names.size());
    for (const QString &line : kept)
        QVERIFY2(text.contains(QStringLiteral("\r\n") + line + QStringLiteral("\r\n")),
                 qPrintable(line));
    QCOMPARE(peerNames(), names);

    // Back again: every person once, found by the UID the rewrite gave or by the one kept.
    const auto back = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.value->added, 0);
    QCOMPARE(cardNames(), names);
    const auto again = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(again.ok());
    QCOMPARE(again.value->unchanged, names.size());
}

void tst_contactSync::removedContactKeepsTheOthersInItsFile()
{
    QByteArray all;
    for (const char *surname : {"Α", "Β", "Γ"})
        all += QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:x\r\nN:") + surname +
               ";;;;\r\nX-K:" + surname + "\r\nEND:VCARD\r\n";
    write(QStringLiteral("all.vcf"), all);
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    const QVariant gone =
        m_data->scalar(QStringLiteral("SELECT outlookEntryId FROM Cards WHERE επωνυμο = 'Β'"));
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards WHERE επωνυμο = 'Β'")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES (?)"), {gone}));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->removed, 1);
    QCOMPARE(run.value->unchanged, 2);
    const QString text = unfolded(read(QStringLiteral("all.vcf")));
    QCOMPARE(text.count(QStringLiteral("BEGIN:VCARD")), 2);
    QVERIFY(text.contains(QStringLiteral("X-K:Γ")) && !text.contains(QStringLiteral("X-K:Β")));
    // The contact after the removed one moved up, and its card followed it.
    const auto back = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(back.ok());
    QCOMPARE(back.value->added, 0);
    QCOMPARE(cardNames(), (QStringList{QStringLiteral("Α|"), QStringLiteral("Γ|")}));
}

void tst_contactSync::birthdaysWithoutYearAndThePlaceholder()
{
    write(QStringLiteral("a.vcf"), contact("u1", "Α", "BDAY:--0410\r\n"));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, outlookEntryId, ΗΜ_ΓΕΝΗΣΗΣ) "
                                        "VALUES ('Α', 'u1', '1970-05-01'), "
                                        "('Β', NULL, '1900-01-01')")));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(cardValue(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")).toString(), QStringLiteral("1970-04-10"));
    const QByteArray before = read(QStringLiteral("a.vcf"));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(run.ok());
    QCOMPARE(run.value->unchanged, 1);
    QCOMPARE(read(QStringLiteral("a.vcf")), before);
    // The placeholder is no birthday.
    const QString made = cardValue(QStringLiteral("outlookEntryId"), 2).toString();
    for (const QString &f : files())
        if (f != QStringLiteral("a.vcf"))
            QVERIFY(!read(f).contains("BDAY") && read(f).contains(made.toUtf8()));
}

void tst_contactSync::contactNearTheSizeLimitIsNeverDoubled()
{
    const qint64 limit = ContactsFolder::MaxFileSize;
    // One long line: the rewrite folds it and the file grows past what is read back.
    QByteArray big = contact("big", "Μεγάλος", "X-DATA:" + QByteArray(limit - 200, 'a') + "\r\n");
    QVERIFY(big.size() <= limit);
    write(QStringLiteral("big.vcf"), big);
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(cards(), 1);
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = 'x'")));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->tooLarge, QStringList{QStringLiteral("big.vcf")});
    QVERIFY(ContactSync::summary(*run.value).contains(QStringLiteral("big.vcf")));
    QCOMPARE(files(), QStringList{QStringLiteral("big.vcf")});
    QCOMPARE(read(QStringLiteral("big.vcf")).size(), big.size());

    // Past the limit the file is not read, yet its contact is known and not made again.
    big.insert(big.indexOf("X-DATA:") + 7, QByteArray(400, 'b'));
    write(QStringLiteral("big.vcf"), big);
    const auto past = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(past.ok(), qPrintable(past.error));
    QCOMPARE(past.value->leftAlone, 1);
    QCOMPARE(past.value->added, 0);
    QCOMPARE(files(), QStringList{QStringLiteral("big.vcf")});
    QVERIFY(ContactSync::summary(*past.value).contains(QStringLiteral("big.vcf")));
}

void tst_contactSync::writeFailureLeavesNoFilesAndNoLinks()
{
    const QString db = MainMod::gConn().databaseName();
    qint64 limit = 1024 * 1024;
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-journal"), QStringLiteral("-shm")})
        limit += QFileInfo(db + suffix).size();
    // The database stays within the limit; the rewrite of this file cannot.
    write(QStringLiteral("big.vcf"),
          contact("big", "Μεγάλος", "X-DATA:" + QByteArray(limit + 4096, 'a') + "\r\n"));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = 'x'")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α'), ('Β'), ('Γ')")));
    const QByteArray before = read(QStringLiteral("big.vcf"));

    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
        const QByteArray said = run.ok() ? QByteArray("ok") : run.error.toUtf8();
        (void)!::write(pipeEnds[1], said.constData(), static_cast<size_t>(said.size()));
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));

    QVERIFY2(said != "ok", said.constData());
    QVERIFY2(said.contains("big.vcf"), said.constData());
    // No new file, no empty or temporary file, the old file whole, no card linked by the run.
    QCOMPARE(QDir(root()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("big.vcf")});
    QCOMPARE(read(QStringLiteral("big.vcf")), before);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards WHERE outlookEntryId <> ''"))
                 .toInt(),
             1);
}

void tst_contactSync::hostileUidStaysInsideTheFolder()
{
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("x")));
    write(QStringLiteral("a.vcf"), contact("../../x", "Α"));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES "
                                        "('Νέο', '../../x'), ('Άλλο', '../x.vcf')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES ('../x')")));
    const QStringList outside =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outside);
    QVERIFY(QDir(m_dir->path() + QStringLiteral("/x")).isEmpty());
    QCOMPARE(files().size(), 2);
    QFile f(root() + QStringLiteral("/a.vcf"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("N:Νέο"));
}

void tst_contactSync::failedImportLeavesCardsAsTheyWere()
{
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES ('Παλιό', 'u1')")));
    write(QStringLiteral("a.vcf"), contact("u1", "Νέο"));
    write(QStringLiteral("b.vcf"), contact("u2", "Κακό"));
    QVERIFY(
        m_data->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Cards WHEN "
                                    "NEW.επωνυμο = 'Κακό' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(!run.ok());
    QCOMPARE(cards(), 1);
    QCOMPARE(cardValue(QStringLiteral("επωνυμο")).toString(), QStringLiteral("Παλιό"));
}

void tst_contactSync::failedExportLeavesCardsAndFolderAsTheyWere()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α'), ('Κακό')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES ('x')")));
    QVERIFY(
        m_data->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Cards WHEN "
                                    "NEW.επωνυμο = 'Κακό' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(!run.ok());
    QVERIFY(cardValue(QStringLiteral("outlookEntryId")).toString().isEmpty());
    QVERIFY(files().isEmpty());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM ToBeDeleted")).toInt(), 1);
}

void tst_contactSync::stoppedRunLeavesAll_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("at");
    QTest::newRow("import, reading")
        << false << QStringLiteral("Ανάγνωση του φακέλου των επαφών") << 2;
    QTest::newRow("import, the contacts") << false << QStringLiteral("Εισαγωγή των επαφών") << 2;
    QTest::newRow("export, reading")
        << true << QStringLiteral("Ανάγνωση του φακέλου των επαφών") << 1;
    QTest::newRow("export, the cards") << true << QStringLiteral("Εξαγωγή των καρτελών") << 3;
    QTest::newRow("export, the queue")
        << true << QStringLiteral("Διαγραφή των επαφών των διαγραμμένων καρτελών") << 1;
    QTest::newRow("export, the files")
        << true << QStringLiteral("Εγγραφή των αρχείων των επαφών") << 2;
}

void tst_contactSync::stoppedRunLeavesAll()
{
    QFETCH(bool, exporting);
    QFETCH(QString, step);
    QFETCH(int, at);
    // Linked cards that differ from their contacts, a card without one, a queued contact.
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES ('Α', 'u1'), ('Β', 'u2'), "
        "('Γ', 'u4'), ('Δ', NULL)")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES ('u3')")));
    write(QStringLiteral("a.vcf"), contact("u1", "Άλλο") + contact("u2", "Άλλο"));
    write(QStringLiteral("sub/b.vcf"), contact("u3", "Σβήνεται") + contact("u4", "Άλλο"));
    // Every file of the folder, hidden ones too, and the data file, with their bytes.
    const auto snapshot = [this] {
        QMap<QString, QByteArray> out;
        QDirIterator it(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList paths{m_data->mainFile()};
        while (it.hasNext())
            paths << it.next();
        for (const QString &path : paths) {
            QFile f(path);
            out.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unread"));
        }
        return out;
    };
    const auto before = snapshot();

    bool stopped = false;
    const ContactSync::Progress progress = [&](qint64 done, qint64, const QString &heading) {
        stopped = stopped || (heading == step && done == at);
        return !stopped;
    };
    const auto run = exporting ? ContactSync::exportCards(MainMod::gConn(), root(), progress)
                               : ContactSync::importContacts(MainMod::gConn(), root(), progress);
    QVERIFY(stopped);
    QVERIFY(!run.ok());
    QCOMPARE(run.error, ContactsFolder::stoppedText());
    const auto after = snapshot();
    QCOMPARE(after.keys(), before.keys());
    QVERIFY(after == before);
}

void tst_contactSync::percentRoundsHalvesToEven_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("1 of 8: 12.5") << 1 << 8 << 12;
    QTest::newRow("3 of 8: 37.5") << 3 << 8 << 38;
    QTest::newRow("1 of 201") << 1 << 201 << 0;
    QTest::newRow("1 of 4") << 1 << 4 << 25;
    QTest::newRow("all") << 32768 << 32768 << 100;
}

void tst_contactSync::percentRoundsHalvesToEven()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(int, percent);
    QCOMPARE(ContactSync::percent(done, total), percent);
}

QTEST_MAIN(tst_contactSync)
#include "tst_contactSync.moc"
