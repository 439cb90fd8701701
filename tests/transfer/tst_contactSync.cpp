// The cards in step with a folder of vCards: the mapping both ways, import, export and the delete
// queue, over a real database and a real folder.
#include "cards/CardEditor.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/TestData.h"
#include "support/WindowFixture.h"
#include "transfer/ContactSync.h"

#include "transfer/ContactsFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Tests ContactSync's import and export. Each test gets a fresh fixture with a temporary data
// folder, plus a second temporary folder whose contacts subfolder is the vCard folder being
// synced. Cards are read and changed through SQL on the fixture's connections, while files are
// written and read as raw bytes. Some tests also read the folder through Python's vobject package,
// as another program would.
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
    void otherProgramsFiles_data();
    void otherProgramsFiles();
    void longValuesStayWholeUnlessChangedOnTheCard();
    void cutContactIsNotMadeAgain();
    void removedContactKeepsTheOthersInItsFile();
    void birthdaysWithoutYearAndThePlaceholder();
    void contactNearTheSizeLimitIsNeverDoubled();
    void eachSideKeepsWhatItChanged_data();
    void eachSideKeepsWhatItChanged();
    void contactDeletedElsewhereStaysDeleted();
    void deletedCardIsNotMadeAgain_data();
    void deletedCardIsNotMadeAgain();
    void contactsWithoutUidAreFoundByContent_data();
    void contactsWithoutUidAreFoundByContent();
    void categoryAndEmptiedBoxLeaveTheContactsOwn();
    void rewriteChangesOnlyWhatChanged_data();
    void rewriteChangesOnlyWhatChanged();
    void repeatedExportsLeaveFilesAsTheyAre_data();
    void repeatedExportsLeaveFilesAsTheyAre();
    void secondPhonesAloneAreWrittenOnce();
    void renamedContactFindsItsCard_data();
    void renamedContactFindsItsCard();
    void sameOneAddedOnBothSidesIsOne();
    void birthdayWithoutYearIsKept_data();
    void birthdayWithoutYearIsKept();
    void writeFailureLeavesNoFilesAndNoLinks();
    void hostileUidStaysInsideTheFolder();
    void failedImportLeavesCardsAsTheyWere();
    void failedExportLeavesCardsAndFolderAsTheyWere();
    void stoppedRunLeavesAll_data();
    void stoppedRunLeavesAll();
    void folderIsNeverHeldWhole_data();
    void folderIsNeverHeldWhole();
    void percentRoundsHalvesToEven_data();
    void percentRoundsHalvesToEven();

private:
    // Writes bytes to a path under root(), creating any subfolders first; a failed check marks the
    // test as failed and returns from this helper only.
    void write(const QString &relative, const QByteArray &bytes);
    // Created empty in init() inside m_dir, so every test starts with an empty contacts folder.
    [[nodiscard]] QString root() const { return m_dir->path() + QStringLiteral("/contacts"); }
    [[nodiscard]] QStringList files() const;
    // code defaults to 1, the code these tests expect the first card they insert or import to get.
    [[nodiscard]] QVariant cardValue(const QString &column, qint64 code = 1);
    [[nodiscard]] int cards();
    [[nodiscard]] QByteArray read(const QString &relative) const;
    [[nodiscard]] QStringList cardNames();
    // The names of every contact in the folder as a packaged vCard parser reads them.
    [[nodiscard]] QStringList peerNames() const;
    // The first contact of the file as a packaged vCard parser reads it: each property's values.
    [[nodiscard]] QJsonObject peerContact(const QString &relative) const;
    [[nodiscard]] QString runPython(const char *script, const QString &argument) const;
    // Every contact of the folder as a packaged vCard parser reads it: "surname|e-mail|title",
    // sorted.
    [[nodiscard]] QStringList peerSummaries() const;
    [[nodiscard]] QVariant categoryCode(const QString &description);

    // Made in init() and dropped in cleanup() before finishFixture runs.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Builds a minimal 4.0 vCard with CRLF line ends: the given UID, FN:x, and surname followed by
// four semicolons as the N value. A surname such as "Α;Άννα" therefore also fills the given-name
// part. extra must hold whole lines, each ending in CRLF.
QByteArray contact(const QByteArray &uid, const QByteArray &surname, const QByteArray &extra = {})
{
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + uid + "\r\nFN:x\r\nN:" + surname + ";;;;\r\n" +
           extra + "END:VCARD\r\n";
}

// Undoes vCard line folding (CRLF followed by one space) so a long value can be searched for as
// one string; a fold after a bare LF is left as it is.
QString unfolded(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n "), QString());
}

} // namespace

void tst_contactSync::init()
{
    startFixture();
    // The contacts folder lies apart from the fixture's data folder and is made fresh for every
    // test.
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
    // Creating the file's own folder lets rows write nested paths such as family/a.vcf or
    // sub/b.vcf.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lists only .vcf files directly in root(), sorted by name. Subfolders, hidden files (such as a
// leftover ".b.vcf.k3j2.tmp") and files of other kinds are left out.
QStringList tst_contactSync::files() const
{
    QStringList out;
    QDir dir(root());
    for (const QString &f : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name))
        out << f;
    return out;
}

// Gives an invalid QVariant when no card has that code; toString then gives an empty string, so a
// missing card and an empty value look alike here.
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

// Gives an empty array when the file is missing or cannot be opened, so a byte comparison with the
// expected contents fails instead of stopping the test.
QByteArray tst_contactSync::read(const QString &relative) const
{
    QFile f(root() + QLatin1Char('/') + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each card as "surname|first name" in code order, which is the order the import made them. In
// SQLite a NULL in either column makes the whole entry NULL, and toString turns that into an empty
// string.
QStringList tst_contactSync::cardNames()
{
    QSqlQuery q(MainMod::gConn());
    QStringList out;
    if (q.exec(QStringLiteral("SELECT επωνυμο || '|' || ονομα FROM Cards ORDER BY code")))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

QString tst_contactSync::runPython(const char *script, const QString &argument) const
{
    // Searches only /usr/bin; when no python3 is found there, the bare name is started and the
    // PATH lookup finds it.
    QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), argument});
    // A timeout of 60 seconds, a failure to start or a nonzero exit gives text beginning "vobject
    // failed:" with the error output, so any comparison built on the result fails and shows why.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("vobject failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList tst_contactSync::peerNames() const
{
    // Walks the folder with its folders and files sorted and reads each .vcf file with bad bytes
    // replaced and line ends kept as they are. It asks every property for its value, so any value
    // the library cannot parse raises, and prints "family|given" for each contact, one per line.
    static const char *script = "import os, sys, vobject\n"
                                "for d, subs, files in sorted(os.walk(sys.argv[1])):\n"
                                "    subs.sort()\n"
                                "    for f in sorted(files):\n"
                                "        if not f.lower().endswith('.vcf'):\n"
                                "            continue\n"
                                "        text = open(os.path.join(d, f), encoding='utf-8', "
                                "errors='replace', newline='').read()\n"
                                "        for c in vobject.readComponents(text):\n"
                                "            for child in c.getChildren():\n"
                                "                child.value\n"
                                "            n = c.n.value\n"
                                "            print(n.family + '|' + n.given)\n";
    return runPython(script, root()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QJsonObject tst_contactSync::peerContact(const QString &relative) const
{
    // Prints the first contact of one file as JSON. Each lower-case property name maps to a list
    // with one entry per occurrence, and each entry is itself a list: N becomes [family, given],
    // ADR becomes [extended, street, city, code], and any single value is wrapped in a list. So
    // the first TEL's text is value("tel")[0][0].
    static const char *script =
        "import json, sys, vobject\n"
        "text = open(sys.argv[1], encoding='utf-8', errors='replace', newline='').read()\n"
        "c = next(vobject.readComponents(text))\n"
        "out = {}\n"
        "for child in c.getChildren():\n"
        "    v = child.value\n"
        "    if isinstance(v, vobject.vcard.Name):\n"
        "        v = [v.family, v.given]\n"
        "    elif isinstance(v, vobject.vcard.Address):\n"
        "        v = [v.extended, v.street, v.city, v.code]\n"
        "    elif not isinstance(v, list):\n"
        "        v = [v]\n"
        "    out.setdefault(child.name.lower(), []).append(v)\n"
        "print(json.dumps(out))\n";
    const QString said = runPython(script, root() + QLatin1Char('/') + relative);
    const QJsonDocument doc = QJsonDocument::fromJson(said.toUtf8());
    // Anything but a JSON object, such as the failure text, comes back under the key "failed", so
    // later lookups give empty values and the comparison shows the text.
    return doc.isObject() ? doc.object() : QJsonObject{{QStringLiteral("failed"), said}};
}

QStringList tst_contactSync::peerSummaries() const
{
    // For every contact in every .vcf file, prints "family|first e-mail|first title", with a
    // missing property giving an empty part. Newlines are written as a backslash and n so each
    // contact stays on one line, and the lines are sorted so neither file nor contact order
    // matters.
    static const char *script =
        "import os, sys, vobject\n"
        "out = []\n"
        "for d, subs, files in os.walk(sys.argv[1]):\n"
        "    for f in files:\n"
        "        if not f.lower().endswith('.vcf'):\n"
        "            continue\n"
        "        text = open(os.path.join(d, f), encoding='utf-8', errors='replace', "
        "newline='').read()\n"
        "        for c in vobject.readComponents(text):\n"
        "            get = lambda n: c.contents[n][0].value if n in c.contents else ''\n"
        "            line = c.n.value.family + '|' + get('email') + '|' + get('title')\n"
        "            out.append(line.replace('\\n', '\\\\n'))\n"
        "print('\\n'.join(sorted(out)))\n";
    return runPython(script, root()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QVariant tst_contactSync::categoryCode(const QString &description)
{
    // The category is looked up by its exact description first; only when none exists is a new one
    // inserted.
    if (const QVariant code = m_data->scalar(
            QStringLiteral("SELECT Code FROM CardKategory WHERE Description = ?"), {description});
        !code.isNull())
        return code;
    if (!m_data->exec(QStringLiteral("INSERT INTO CardKategory (Description) VALUES (?)"),
                      {description}))
        return {};
    // After the insert, MAX(Code) is taken as the new row's code; a failed insert above returns an
    // empty QVariant instead.
    return m_data->scalar(QStringLiteral("SELECT MAX(Code) FROM CardKategory"));
}

// Each row holds one vCard line (empty for none), the Cards column it should land in, and the
// value expected there, where a null QVariant means no value is stored.
void tst_contactSync::intoCard_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    // The 45-character source shows the box sizes: it is cut to 30 characters for the company and
    // 40 for the e-mail.
    const QByteArray fortyFive(45, 'a');
    QTest::newRow("company cut to 30")
        << QByteArray("ORG:" + fortyFive) << QStringLiteral("εταιρια")
        << QVariant(QString(30, QLatin1Char('a')));
    QTest::newRow("e-mail cut to 40") << QByteArray("EMAIL:" + fortyFive) << QStringLiteral("email")
                                      << QVariant(QString(40, QLatin1Char('a')));
    // The post code is ADR's sixth part, after PO box, extended, street, city and region, which
    // are all empty here; its 12 digits are cut to 10.
    QTest::newRow("post code cut to 10")
        << QByteArray("ADR;TYPE=home:;;;;;123456789012;") << QStringLiteral("ταχ_κωδ")
        << QVariant(QStringLiteral("1234567890"));
    // With no TEL line the mobile column gets empty text, while the row below without BDAY leaves
    // the birthday NULL.
    QTest::newRow("no mobile stores empty text")
        << QByteArray() << QStringLiteral("ΚΙΝΗΤΟ") << QVariant(QString());
    QTest::newRow("birthday") << QByteArray("BDAY:19700102") << QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")
                              << QVariant(QStringLiteral("1970-01-02"));
    QTest::newRow("no birthday stores no date")
        << QByteArray() << QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ") << QVariant();
    // A row that starts with "N:" replaces the fixture's N value: the surname is Α and the first
    // name is 25 copies of one Greek letter, cut to 20.
    QTest::newRow("first name cut to the card's 20")
        << QByteArray("N:Α;" + QString(25, QChar(0x03A9)).toUtf8() + ";;;")
        << QStringLiteral("ονομα") << QVariant(QString(20, QChar(0x03A9)));
    // A BDAY with only month and day: a new card has no year of its own to join them to, so no
    // date is stored.
    QTest::newRow("birthday without a year on a new card stores no date")
        << QByteArray("BDAY:--0410") << QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ") << QVariant();
    // Two work phones: the second lands in τηλεφωνο4, the card's second work-phone box.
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
    // A normal line goes in as extra with its CRLF added. An N row supplies the text after "N:" as
    // the surname argument, and contact() appends its four semicolons to it.
    write(QStringLiteral("a.vcf"), contact("u1", name ? line.mid(2) : QByteArray("Α"),
                                           line.isEmpty() || name ? QByteArray() : line + "\r\n"));
    // The empty third argument means no progress callback.
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    const QVariant v = cardValue(column);
    QCOMPARE(v.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(v.toString(), stored.toString());
    // The contact's UID becomes the card's link in outlookEntryId.
    QCOMPARE(cardValue(QStringLiteral("outlookEntryId")).toString(), QStringLiteral("u1"));
    QVERIFY(cardValue(QStringLiteral("category")).isNull() ||
            cardValue(QStringLiteral("category")).toString() != QStringLiteral("9"));
}

void tst_contactSync::newAndExistingContact()
{
    // Checks the field mapping alone, without files or a database.
    SyncStore::Card card;
    card.values.insert(QStringLiteral("επαγγελμα"), QVariant());
    card.values.insert(QStringLiteral("τηλεφωνο3"), QStringLiteral("333"));
    card.values.insert(QStringLiteral("τηλεφωνο2"), QString());
    card.values.insert(QStringLiteral("ονομα"), QVariant());
    // The second argument becomes the new contact's only category. A new contact does not get
    // τηλεφωνο3 here; only the linked contact below does.
    const VCard fresh = ContactSync::newContact(card, QStringLiteral("ΕΠΑΦΕΣ"));
    QCOMPARE(fresh.title, QString());
    QCOMPARE(fresh.homePhone2, QString());
    QCOMPARE(fresh.categories, QStringList{QStringLiteral("ΕΠΑΦΕΣ")});
    QVERIFY(!fresh.birthday.isValid());
    // A card with no date writes no BDAY line at all, not an empty one.
    QVERIFY(!fresh.write().contains("BDAY"));

    VCard existing;
    existing.title = QStringLiteral("Δικηγόρος");
    existing.workPhone = QStringLiteral("210");
    existing.firstName = QStringLiteral("Άννα");
    existing.categories = {QStringLiteral("Παλιά")};
    const VCard updated = ContactSync::updatedContact(existing, card, std::nullopt);
    QCOMPARE(updated.title, QStringLiteral("Δικηγόρος")); // Null leaves it
    QCOMPARE(updated.workPhone, QStringLiteral("210"));   // an emptied box leaves it
    // τηλεφωνο3 maps to homePhone2, and an existing contact gets it even though a new one did not.
    QCOMPARE(updated.homePhone2, QStringLiteral("333"));  // the linked contact gets it
    QCOMPARE(updated.firstName, QStringLiteral("Άννα"));
    // The card carries no category, so the existing contact keeps its own.
    QCOMPARE(updated.categories, QStringList{QStringLiteral("Παλιά")});
}

void tst_contactSync::roundTripKeepsFieldsAndLink()
{
    // Every text column the mapping covers, given to one card so a value that lands in the wrong
    // column shows up in the comparison below.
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
        // Each value holds a semicolon, a comma and its index, for example "Τιμή;, 3". vCard
        // separators must therefore be escaped on the way out and restored on the way in.
        values << QStringLiteral("Τιμή;, %1").arg(i);
    }
    // The description has an apostrophe, a comma and a space; MAX(Code) right after the insert
    // gives the new category's code.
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
    // The export links the card with a urn:uuid: value and writes it as the contact's UID.
    const QString link = cardValue(QStringLiteral("outlookEntryId")).toString();
    QVERIFY(link.startsWith(QStringLiteral("urn:uuid:")));
    // Every column is overwritten with 'x' and the birthday cleared, so the import below must
    // bring every value back from the file.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET \"%1\" = 'x', ΗΜ_ΓΕΝΗΣΗΣ = NULL")
                             .arg(columns.join(QStringLiteral("\" = 'x', \"")))));
    // A link from before the values agreed on were kept: the contact's values come in whole.
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM SyncBase")));
    const auto back = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(back.ok());
    // One update and one card in total: the import found the card by its link rather than adding a
    // second one.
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
    // Inside CATEGORIES a comma separates values, so the comma in the description is escaped with
    // a backslash while the apostrophe is written as it is.
    QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("\r\nCATEGORIES:Ο'Ρ\\, Σ\r\n")));
}

void tst_contactSync::foldersNestedGroupsAndMalformedFiles()
{
    // The folder gets three contacts at different depths, a group, a broken file, a text file and
    // a leftover temporary file.
    write(QStringLiteral("b.vcf"), contact("top", "Πρώτος"));
    // A 3.0 contact with bare LF line ends and no FN, whose mobile is TEL;TYPE=CELL.
    write(QStringLiteral("empty/sub/a.vcf"),
          "BEGIN:VCARD\nVERSION:3.0\nUID:v3\nN:Τρίτος;Κώστας\nTEL;TYPE=CELL:69\nEND:VCARD\n");
    write(QStringLiteral("family/a.vcf"), contact("fam", "Δεύτερος"));
    // A KIND:group entry is counted as skipped and makes no card.
    write(QStringLiteral("family/group.vcf"),
          "BEGIN:VCARD\nVERSION:4.0\nKIND:group\nUID:g\nFN:Όλοι\nEND:VCARD\n");
    // No END:VCARD: the file is listed in unreadFiles, with its name and a colon first.
    write(QStringLiteral("family/broken.vcf"), "BEGIN:VCARD\nN:Μισό");
    // Not a .vcf file: it is neither read nor counted.
    write(QStringLiteral("notes.txt"), "not a contact");
    // What a run killed before its end left under a temporary name goes at the next start.
    write(QStringLiteral(".b.vcf.k3j2.tmp"), contact("half", "Μισό"));
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    // Three cards from the top file, empty/sub/a.vcf and family/a.vcf; the group is skipped and
    // the broken file unread.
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
    // Code 2 is the contact from empty/sub, which comes before family in name order; its CELL
    // phone fills ΚΙΝΗΤΟ.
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
    // The first import links both cards, and a.vcf has a mobile.
    write(QStringLiteral("a.vcf"), contact("u1", "Α", "TEL;TYPE=cell:1\r\n"));
    write(QStringLiteral("b.vcf"), contact("u2", "Β"));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    // A category and a comment set on both cards; the files carry neither, so both must survive
    // the next import.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET category = 7, ΣΧΟΛΙΑ1 = 'κρατώ'")));
    // a.vcf is rewritten with a new surname and without its mobile.
    write(QStringLiteral("a.vcf"), contact("u1", "Α2"));
    const auto again = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(again.ok());
    QCOMPARE(again.value->added, 0);
    // Both contacts are found by UID and both count as updated, b.vcf included even though its
    // file did not change.
    QCOMPARE(again.value->updated, 2);
    QCOMPARE(cards(), 2);
    QCOMPARE(cardValue(QStringLiteral("επωνυμο")).toString(), QStringLiteral("Α2"));
    // A phone removed from the contact empties the card's box.
    QCOMPARE(cardValue(QStringLiteral("ΚΙΝΗΤΟ")).toString(), QString());
    QCOMPARE(cardValue(QStringLiteral("category")).toInt(), 7);
    QCOMPARE(cardValue(QStringLiteral("ΣΧΟΛΙΑ1")).toString(), QStringLiteral("κρατώ"));
}

void tst_contactSync::deletedContactGetsANewOneAndRelinks()
{
    // One unlinked card with a NULL first name, so the first export adds its contact.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα) VALUES ('Α', NULL)")));
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    const QString first = cardValue(QStringLiteral("outlookEntryId")).toString();
    QCOMPARE(files().size(), 1);
    // Nothing changed: no file is rewritten.
    const QDateTime written = QFileInfo(root() + QLatin1Char('/') + files().first()).lastModified();
    // Waits so that any rewrite would show a later modification time.
    QTest::qWait(20);
    const auto same = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QCOMPARE(same.value->unchanged, 1);
    QCOMPARE(QFileInfo(root() + QLatin1Char('/') + files().first()).lastModified(), written);

    // Another program removes the contact's file.
    QVERIFY(QFile::remove(root() + QLatin1Char('/') + files().first()));
    // Changed on the card since: its contact is made again.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET ονομα = 'Β'")));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(run.ok());
    QCOMPARE(run.value->added, 1);
    QCOMPARE(files().size(), 1);
    const QString second = cardValue(QStringLiteral("outlookEntryId")).toString();
    // A fresh link is made rather than the old UID being used again.
    QVERIFY(second != first);
    QFile f(root() + QLatin1Char('/') + files().first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("UID:" + second.toUtf8()));
}

void tst_contactSync::queueRemovesContactsAndEmpties()
{
    write(QStringLiteral("gone.vcf"), contact("gone", "Α"));
    write(QStringLiteral("kept.vcf"), contact("kept", "Β"));
    // The queue holds a UID whose file exists, an empty one and one no file has. Only "gone"
    // removes anything, yet all three rows leave the queue.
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
    // One card linked to the UID inside the unreadable file, and one unlinked card.
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES ('Α', 'u1'), ('Β', NULL)")));
    QFile file(root() + QStringLiteral("/a.vcf"));
    // Only the owner's write permission is left, so opening the file for reading fails unless this
    // user can read anything, in which case the test is skipped.
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    if (file.open(QIODevice::ReadOnly))
        QSKIP("the file system lets this user read anything");
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    // The linked card's contact may be in that file: it gets no second one.
    QCOMPARE(run.value->leftAlone, 1);
    // The unlinked card still gets its own contact, in a second file.
    QCOMPARE(run.value->added, 1);
    QCOMPARE(files().size(), 2);
    QCOMPARE(cardValue(QStringLiteral("outlookEntryId")).toString(), QStringLiteral("u1"));
    QVERIFY(ContactSync::summary(*run.value).contains(QStringLiteral("a.vcf")));
    // The owner's read permission is given back before the temporary folder is removed.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void tst_contactSync::phoneFilesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    // A 2.1 phone export: a quoted-printable N value broken by a soft line break (= at the line
    // end), a base64 photo folded over two lines, and an empty line before END.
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
        << QStringList{QStringLiteral("Παπαδόπουλος|Γιάννης")};
    // A 2.1 contact with no UID, quoted-printable text in a Windows code page named by CHARSET, LF
    // line ends, and a vendor property.
    QTest::newRow("2.1 without UID in Windows-1253")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\n"
                      "N;CHARSET=WINDOWS-1253;ENCODING=QUOTED-PRINTABLE:=C6=E1=F7=E1=F1=DF=EF=F5;"
                      "=CD=DF=EA=EF=F2\nTEL;CELL:69\nX-ANDROID-CUSTOM:vnd.android;1\nEND:VCARD\n")
        << QStringList{QStringLiteral("Ζαχαρίου|Νίκος")};
    // A UTF-8 byte-order mark, an ADR value carried over a raw line break, and an AGENT holding a
    // whole nested vCard whose name must not become a second card.
    QTest::newRow("2.1 with a byte-order mark, an address on two lines and a contact inside")
        << QByteArray("\xEF\xBB\xBF"
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Βλάχος;Κώστας\r\n"
                      "ADR;WORK:;;Οδός 1\r\nΚτίριο Β;Αθήνα;;;\r\nAGENT:\r\nBEGIN:VCARD\r\n"
                      "VERSION:2.1\r\nN:Γραμματέας;Άννα\r\nEND:VCARD\r\nTEL;CELL:69\r\n"
                      "END:VCARD\r\n")
        << QStringList{QStringLiteral("Βλάχος|Κώστας")};
    // A 3.0 contact with a middle name and a prefix, a two-part ORG, two e-mails, a custom
    // property with a parameter of its own, and a photo.
    QTest::newRow("3.0 from another program")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Άλλο//EN\r\nUID:other-1\r\n"
                      "FN:Δρ. Μαρία Ιωάννου\r\nN:Ιωάννου;Μαρία;Ελένη;Δρ.;\r\n"
                      "ORG:Οίκος;Λογιστήριο\r\nADR;TYPE=HOME:;;Οδός 1;Αθήνα;;10551;Ελλάδα\r\n"
                      "EMAIL;TYPE=INTERNET:a@x.gr\r\nEMAIL;TYPE=INTERNET:b@x.gr\r\n"
                      "X-PROGRAM;X-P=1:τιμή\r\nPHOTO;ENCODING=b;TYPE=JPEG:QUJD\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Ιωάννου|Μαρία")};
    // A contact without UID whose property has a quoted parameter value containing a comma,
    // followed by one with UID and an escaped comma in its NOTE.
    QTest::newRow("two contacts in one file, one without UID")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Α\r\nN:Α;Άννα;;;\r\nX-A;P=\"1,2\":v\r\n"
                      "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nUID:b\r\nFN:Β\r\nN:Β;;;;\r\n"
                      "NOTE:σημείωση\\, με κόμμα\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Α|Άννα"), QStringLiteral("Β|")};
}

void tst_contactSync::phoneFilesRoundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    // One file per row, always under the same name.
    const QString name = QStringLiteral("phone.vcf");
    write(name, file);
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    QCOMPARE(cardNames(), names);

    // Nothing changed: nothing is rewritten, byte for byte.
    const auto same = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(same.ok(), qPrintable(same.error));
    // unchanged counts contacts, not files: the two-contact row expects 2.
    QCOMPARE(same.value->unchanged, names.size());
    QCOMPARE(files(), QStringList{name});
    QCOMPARE(read(name), file);

    // One change on every card makes every contact in the file be rewritten.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = 'Νέος τίτλος'")));
    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.value->updated, names.size());
    QCOMPARE(out.value->added, 0);
    QCOMPARE(files(), QStringList{name});
    // Every line of the file stays as it was, in its order: the title is a line of its own.
    const QByteArray rewritten = read(name);
    // Each line of the original, split at LF so a CR stays with its line, must be found in the
    // rewrite after the one before it. Lines may be added in between, but none may be lost or
    // reordered.
    qsizetype at = 0;
    for (const QByteArray &line : file.split('\n')) {
        at = rewritten.indexOf(line, at);
        QVERIFY2(at >= 0, line.constData());
        at += line.size();
    }
    // The program's own parser reads the rewrite back, and every contact has the new title.
    const QList<VCard> contacts = VCard::parseAll(rewritten);
    QCOMPARE(contacts.size(), names.size());
    for (const VCard &c : contacts)
        QCOMPARE(c.title, QStringLiteral("Νέος τίτλος"));
    // The packaged parser reads 3.0 and 4.0; 2.1 stays 2.1 for the phones that wrote it.
    if (!file.contains("VERSION:2.1"))
        QCOMPARE(peerNames(), names);

    // Back again: every person once, found by the UID the rewrite gave or by the one kept.
    const auto back = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.value->added, 0);
    QCOMPARE(cardNames(), names);
    // A third export after that import finds nothing left to write.
    const auto again = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(again.ok());
    QCOMPARE(again.value->unchanged, names.size());
}

void tst_contactSync::otherProgramsFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    // Columns of the first card and what they hold after the import.
    QTest::addColumn<QVariantMap>("values");
    // What the closing message says of the file; empty when it says nothing.
    QTest::addColumn<QString>("said");
    // What follows the whole contacts, kept at the end of the file through every rewrite.
    QTest::addColumn<QByteArray>("tail");
    // An unfinished 2.1 contact whose NOTE stops in the middle of a quoted-printable escape, with
    // no END:VCARD.
    const QByteArray cut =
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=93=CE=B5=CF=89=CF=81=CE=B3=CE=\r\n"
        "=AF=CE=BF=CF=85;=CE=A3=CE=BF=CF=86=CE=AF=CE=B1;;;\r\nTEL;CELL:6944333333\r\n"
        "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=A3=CE=B7=CE=BC=CE=B5=CE=AF=\r\n"
        "=CF=89=CF=83=CE=B7 =CE=B3=CE";
    // Two whole 2.1 contacts and the cut one. The import makes two cards, the summary names the
    // third contact, and the cut bytes stay at the end of the file through every rewrite.
    QTest::newRow("2.1 phone export in quoted-printable Greek, the last contact cut short")
        << QByteArray(
               "BEGIN:VCARD\r\nVERSION:2.1\r\n"
               "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=91=CE=BB=CE=B5=CE=BE=CE=AF=CE=\r\n"
               "=BF=CF=85;=CE=9C=CE=B1=CF=81=CE=AF=CE=B1;;;\r\n"
               "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=9C=CE=B1=CF=81=CE=AF=CE=B1 =\r\n"
               "=CE=91=CE=BB=CE=B5=CE=BE=CE=AF=CE=BF=CF=85\r\nTEL;CELL;PREF:6944111111\r\n"
               "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;=CE=91=CE=B3=CE=AF=CE=BF=\r\n"
               "=CF=85 =CE=94=CE=B7=CE=BC=CE=B7=CF=84=CF=81=CE=AF=CE=BF=CF=85 12;=CE=98=CE=\r\n"
               "=B5=CF=83=CF=83=CE=B1=CE=BB=CE=BF=CE=BD=CE=AF=CE=BA=CE=B7;;54630;\r\n"
               "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
               "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=CE=92=CE=BB=CE=AC=CF=87=CE=BF=CF=\r\n"
               "=82;=CE=9A=CF=8E=CF=83=CF=84=CE=B1=CF=82;;;\r\nTEL;CELL:6944222222\r\n"
               "TEL;HOME:2310222222\r\nEND:VCARD\r\n" +
               cut)
        << QStringList{QStringLiteral("Αλεξίου|Μαρία"), QStringLiteral("Βλάχος|Κώστας")}
        << QVariantMap{{QStringLiteral("διευθυνση"), QStringLiteral("Αγίου Δημητρίου 12")},
                       {QStringLiteral("πολη"), QStringLiteral("Θεσσαλονίκη")}}
        << QStringLiteral("phone.vcf: κόβεται η 3η επαφή (Σοφία Γεωργίου)") << cut;
    // The whole address sits in ADR's second part with escaped commas, and the URL has an escaped
    // colon. The address is cut to the card's 30 characters and the colon unescaped.
    QTest::newRow("3.0 webmail: escaped colon, the whole address in the extended part")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ελένη Μαυρίδου\r\nN:Μαυρίδου;Ελένη;;;\r\n"
                      "EMAIL;TYPE=INTERNET;TYPE=HOME:eleni@example.gr\r\n"
                      "ADR;TYPE=HOME:;Λεωφόρος Κηφισίας 124\\, Αμπελόκηποι\\, 11526 Αθήνα;;;;;\r\n"
                      "URL:http\\://www.example.com/eleni\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Μαυρίδου|Ελένη")}
        << QVariantMap{{QStringLiteral("διευθυνση"),
                        QStringLiteral("Λεωφόρος Κηφισίας 124, Αμπελόκηποι, 11526 Αθήνα").left(30)},
                       {QStringLiteral("URL"), QStringLiteral("http://www.example.com/eleni")}}
        << QString() << QByteArray();
    // Without N the names come from FN, its last word as surname and first word as first name.
    QTest::newRow("3.0 FN without N")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Γιώργος Παπαδάκης\r\n"
                      "TEL;TYPE=CELL:6977000000\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Παπαδάκης|Γιώργος")} << QVariantMap() << QString()
        << QByteArray();
    // A byte that is not valid UTF-8 inside the street becomes U+FFFD, and the rest of the value
    // reads normally.
    QTest::newRow("4.0 value with one bad byte")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:bad-1\r\nFN:Ξ\r\nN:Ξ;;;;\r\n"
                      "ADR;TYPE=home:;;Οδ\xff\xcf\x8c\xcf\x82 Ερμού 5;Αθήνα;;;\r\nEND:VCARD\r\n")
        << QStringList{QStringLiteral("Ξ|")}
        << QVariantMap{{QStringLiteral("διευθυνση"), QStringLiteral("Οδ\uFFFDός Ερμού 5")},
                       {QStringLiteral("πολη"), QStringLiteral("Αθήνα")}}
        << QString() << QByteArray();
}

void tst_contactSync::otherProgramsFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QVariantMap, values);
    QFETCH(QString, said);
    QFETCH(QByteArray, tail);
    const QString name = QStringLiteral("phone.vcf");
    write(name, file);
    // Run after both imports: names in code order, the row's columns on the first card, and a
    // summary that is either empty or contains the row's text.
    const auto checkImport = [&](const ContactSync::Counts &run) {
        QCOMPARE(cardNames(), names);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(cardValue(it.key()).toString(), it.value().toString());
        const QString summary = ContactSync::summary(run);
        if (said.isEmpty())
            QCOMPARE(summary, QString());
        else
            QVERIFY2(summary.contains(said), qPrintable(summary));
    };
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    QCOMPARE(in.value->added, names.size());
    checkImport(*in.value);
    // A failed QCOMPARE inside the lambda returns only from the lambda, so the failure is caught
    // here before the export steps run on wrong cards.
    if (QTest::currentTestFailed())
        return;

    // Nothing changed on the cards: the file stays byte for byte.
    const auto same = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(same.ok(), qPrintable(same.error));
    QCOMPARE(same.value->unchanged, names.size());
    QCOMPARE(files(), QStringList{name});
    QCOMPARE(read(name), file);

    // A new mobile on every card: each contact is rewritten, and what the cards hold cut, the
    // cut contact and the rest stay as they were.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET ΚΙΝΗΤΟ = '6900000' || code")));
    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.value->updated, names.size());
    QCOMPARE(out.value->added, 0);
    QCOMPARE(files(), QStringList{name});
    const QByteArray rewritten = read(name);
    // The cut contact, after the whole ones, stays byte for byte at the end of the rewritten file.
    QVERIFY(rewritten.endsWith(tail));
    const QList<VCard> contacts = VCard::parseAll(rewritten);
    QCOMPARE(contacts.size(), names.size());
    // The update gave each card "6900000" followed by its code, so contact i must hold card i+1's
    // number. This shows each rewritten contact kept its place and its card.
    for (qsizetype i = 0; i < contacts.size(); ++i)
        QCOMPARE(contacts.at(i).mobile, QStringLiteral("6900000%1").arg(i + 1));
    // Another program reads the rewrite, the new mobile in it.
    if (tail.isEmpty()) {
        // peerContact needs a file vobject can read from start to end, which the file with a cut
        // tail is not.
        const QJsonObject peer = peerContact(name);
        QCOMPARE(peer.value(QStringLiteral("tel")).toArray().at(0).toArray().at(0).toString(),
                 QStringLiteral("69000001"));
    }
    // Importing the rewrite adds nothing and gives the same names and values again.
    const auto back = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.value->added, 0);
    checkImport(*back.value);
}

void tst_contactSync::longValuesStayWholeUnlessChangedOnTheCard()
{
    const QString first = QStringLiteral("Αικατερίνη-Μαργαρίτα Ελισάβετ");
    const QString company = QStringLiteral("Κωνσταντινίδης & Συνεργάτες Δικηγορική Εταιρία");
    const QString title = QStringLiteral("Διευθύνουσα Σύμβουλος Νομικών Υποθέσεων");
    const QString street = QStringLiteral("Λεωφόρος Βασιλίσσης Σοφίας 112, Κολωνάκι");
    const QString work = QStringLiteral("Pembroke Hall, 27 Point Shares Road, Pembroke HM 12345");
    const QString email = QStringLiteral("aikaterini.papadopoulou-konstantinidou@example.gr");
    const QString url =
        QStringLiteral("https://www.example.gr/grafeio/synergates/papadopoulou-konstantinidou/");
    // Commas inside an ADR part are escaped, because a comma separates values there.
    const auto escaped = [](QString text) {
        return text.replace(QLatin1Char(','), QStringLiteral("\\,"));
    };
    // Every long value is longer than its box on the card, the work address uses Latin letters,
    // and the mobile has blanks.
    const QString file =
        QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:long-1\r\n"
                       "N:Παπαδοπούλου;%1;;;\r\nFN:%1 Παπαδοπούλου\r\nORG:%2;Νομικό\r\n"
                       "TITLE:%3\r\nADR;TYPE=HOME:;;%4;Αθήνα;;10676;Ελλάδα\r\n"
                       "ADR;TYPE=WORK:;;%5;;;;Bermuda\r\nEMAIL;TYPE=INTERNET:%6\r\n"
                       "URL:%7\r\nTEL;TYPE=CELL:+30 697 111 2222\r\nEND:VCARD\r\n")
            .arg(first, company, title, escaped(street), escaped(work), email, url);
    write(QStringLiteral("long.vcf"), file.toUtf8());
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    // The card holds each value as its box allows.
    QCOMPARE(cardValue(QStringLiteral("email")).toString(), email.left(40));
    QCOMPARE(cardValue(QStringLiteral("ονομα")).toString(), first.left(20));

    // The cards hold cut values, yet the export writes nothing: a value cut to fit its box does
    // not count as a change.
    const auto same = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(same.ok(), qPrintable(same.error));
    QCOMPARE(same.value->unchanged, 1);
    QCOMPARE(read(QStringLiteral("long.vcf")), file.toUtf8());

    // Checks the file through peerContact's JSON. The first ADR's part 1 is the home street and
    // the second ADR's part 1 is the work street.
    const auto whole = [&](const QJsonObject &c, const QString &mobile, const QString &org) {
        const auto value = [&c](const char *name, int part = 0) {
            return c.value(QString::fromLatin1(name)).toArray().at(0).toArray().at(part).toString();
        };
        QCOMPARE(value("n", 1), first);
        QCOMPARE(value("org"), org);
        QCOMPARE(value("title"), title);
        QCOMPARE(value("adr", 1), street);
        QCOMPARE(c.value(QStringLiteral("adr")).toArray().at(1).toArray().at(1).toString(), work);
        QCOMPARE(value("email"), email);
        QCOMPARE(value("url"), url);
        QCOMPARE(value("tel"), mobile);
    };
    // The mobile changed on the card: it alone is written; every long value stays whole.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET ΚΙΝΗΤΟ = '6977000000'")));
    const auto mobile = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(mobile.ok(), qPrintable(mobile.error));
    QCOMPARE(mobile.value->updated, 1);
    whole(peerContact(QStringLiteral("long.vcf")), QStringLiteral("6977000000"), company);
    // Stops when the check above failed, since each QCOMPARE inside the lambda returns only from
    // the lambda.
    if (QTest::currentTestFailed())
        return;
    // A value the user did change on the card is written as the card has it.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET εταιρια = 'Νέα Εταιρία'")));
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    whole(peerContact(QStringLiteral("long.vcf")), QStringLiteral("6977000000"),
          QStringLiteral("Νέα Εταιρία"));
}

void tst_contactSync::cutContactIsNotMadeAgain()
{
    // The third contact was whole at an earlier import and has its card; now its file is cut.
    write(QStringLiteral("all.vcf"), contact("a", "Α") + contact("b", "Β") +
                                         "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:c\r\nN:Γ;;;;\r\nTEL");
    // The card linked to UID c, whose contact is the cut one.
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES ('Γ', 'c')")));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    // The file holding a cut contact is left alone, and the card linked to c gets no new contact
    // anywhere else.
    QCOMPARE(run.value->leftAlone, 1);
    QCOMPARE(run.value->added, 0);
    QCOMPARE(files(), QStringList{QStringLiteral("all.vcf")});
    QVERIFY(ContactSync::summary(*run.value)
                .contains(QStringLiteral("all.vcf: κόβεται η 3η επαφή (Γ)")));
}

void tst_contactSync::removedContactKeepsTheOthersInItsFile()
{
    QByteArray all;
    // Three contacts with no UID, each with an X-K line holding its surname, so the rewritten file
    // shows which one went.
    for (const char *surname : {"Α", "Β", "Γ"})
        all += QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:x\r\nN:") + surname +
               ";;;;\r\nX-K:" + surname + "\r\nEND:VCARD\r\n";
    write(QStringLiteral("all.vcf"), all);
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    // The link the import gave Β, which is queued for removal after its card is deleted.
    const QVariant gone =
        m_data->scalar(QStringLiteral("SELECT outlookEntryId FROM Cards WHERE επωνυμο = 'Β'"));
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards WHERE επωνυμο = 'Β'")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES (?)"), {gone}));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->removed, 1);
    // Α and Γ count as unchanged even though the file was rewritten without Β.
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
    // The linked card already has a full date with a year; Β is unlinked and holds 1900-01-01.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, outlookEntryId, ΗΜ_ΓΕΝΗΣΗΣ) "
                                        "VALUES ('Α', 'u1', '1970-05-01'), "
                                        "('Β', NULL, '1900-01-01')")));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    // The contact's month and day are joined to the card's own year of 1970.
    QCOMPARE(cardValue(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")).toString(), QStringLiteral("1970-04-10"));
    const QByteArray before = read(QStringLiteral("a.vcf"));
    // The card's full date and the contact's yearless one count as agreeing, so nothing is
    // written.
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(run.ok());
    QCOMPARE(run.value->unchanged, 1);
    QCOMPARE(read(QStringLiteral("a.vcf")), before);
    // The placeholder is no birthday.
    const QString made = cardValue(QStringLiteral("outlookEntryId"), 2).toString();
    // Β's new file carries its UID and has no BDAY.
    for (const QString &f : files())
        if (f != QStringLiteral("a.vcf"))
            QVERIFY(!read(f).contains("BDAY") && read(f).contains(made.toUtf8()));
}

void tst_contactSync::eachSideKeepsWhatItChanged_data()
{
    QTest::addColumn<QString>("fileEmail");
    QTest::addColumn<QString>("cardEmail");
    QTest::addColumn<QString>("cardTitle");
    QTest::addColumn<bool>("exportFirst");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("title");
    // What the first run's closing message names; empty when it names no field.
    QTest::addColumn<QString>("said");
    const QString file = QStringLiteral("file@x.gr");
    const QString card = QStringLiteral("card@x.gr");
    const QString title = QStringLiteral("Νέος");
    const QString old = QStringLiteral("Παλιός");
    // Every case runs twice, with export and import in either order, and must end the same. An
    // empty fileEmail leaves the file as it is, and an empty cardEmail or cardTitle leaves the
    // card as it is.
    for (const bool exportFirst : {true, false}) {
        const QByteArray order = exportFirst ? ", export first" : ", import first";
        QTest::newRow("the file changed" + order)
            << file << QString() << QString() << exportFirst << file << old << QString();
        QTest::newRow("the card changed" + order)
            << QString() << QString() << title << exportFirst << QStringLiteral("old@x.gr") << title
            << QString();
        // Both sides changed the e-mail: the card's value wins, and the first run's summary names
        // the contact, the field and the file's value.
        QTest::newRow("both changed one field" + order)
            << file << card << QString() << exportFirst << card << old
            << QStringLiteral("Α Άννα, e-mail: «file@x.gr»");
        QTest::newRow("each changed another field" + order)
            << file << QString() << title << exportFirst << file << title << QString();
    }
}

void tst_contactSync::eachSideKeepsWhatItChanged()
{
    QFETCH(QString, fileEmail);
    QFETCH(QString, cardEmail);
    QFETCH(QString, cardTitle);
    QFETCH(bool, exportFirst);
    QFETCH(QString, email);
    QFETCH(QString, title);
    QFETCH(QString, said);
    // The contact is named Α Άννα, with the given e-mail and the title Παλιός.
    const auto file = [](const QString &mail) {
        return contact("u1", "Α;Άννα", "EMAIL:" + mail.toUtf8() + "\r\nTITLE:Παλιός\r\n");
    };
    write(QStringLiteral("a.vcf"), file(QStringLiteral("old@x.gr")));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    // Another program changes the file; the user changes the card.
    if (!fileEmail.isEmpty())
        write(QStringLiteral("a.vcf"), file(fileEmail));
    if (!cardEmail.isEmpty())
        QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET email = ?"), {cardEmail}));
    if (!cardTitle.isEmpty())
        QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = ?"), {cardTitle}));
    QStringList summaries;
    // Runs the two directions in the row's order and collects each summary.
    for (const bool out : {exportFirst, !exportFirst}) {
        const auto run = out ? ContactSync::exportCards(MainMod::gConn(), root(), {})
                             : ContactSync::importContacts(MainMod::gConn(), root(), {});
        QVERIFY2(run.ok(), qPrintable(run.error));
        QCOMPARE(run.value->added, 0);
        summaries << ContactSync::summary(*run.value);
    }
    // Only the first run's summary is checked; it is the run that finds the two sides differing.
    if (said.isEmpty())
        QCOMPARE(summaries.first(), QString());
    else
        QVERIFY2(summaries.first().contains(said), qPrintable(summaries.first()));
    // Both sides hold the same, and nothing either changed is lost.
    QCOMPARE(cards(), 1);
    QCOMPARE(cardValue(QStringLiteral("email")).toString(), email);
    QCOMPARE(cardValue(QStringLiteral("επαγγελμα")).toString(), title);
    // What another program reads from the file matches what the card holds.
    QCOMPARE(peerSummaries(), QStringList{QStringLiteral("Α|") + email + QLatin1Char('|') + title});
    // And they stay so: the next export writes nothing.
    const QByteArray agreed = read(QStringLiteral("a.vcf"));
    const auto again = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(again.ok());
    QCOMPARE(again.value->unchanged, 1);
    QCOMPARE(ContactSync::summary(*again.value), QString());
    QCOMPARE(read(QStringLiteral("a.vcf")), agreed);
}

void tst_contactSync::contactDeletedElsewhereStaysDeleted()
{
    write(QStringLiteral("a.vcf"), contact("u1", "Α", "EMAIL:a@x.gr\r\n"));
    write(QStringLiteral("b.vcf"), contact("u2", "Β", "EMAIL:b@x.gr\r\n"));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    const QByteArray other = read(QStringLiteral("b.vcf"));
    QVERIFY(QFile::remove(root() + QStringLiteral("/a.vcf")));
    // The import never removes a card; an export of the unchanged card keeps the deletion.
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(in.ok());
    QCOMPARE(cards(), 2);
    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.value->added, 0);
    // The unchanged card's contact counts as deleted in the folder and is not written again.
    QCOMPARE(out.value->deletedThere, 1);
    QVERIFY(
        ContactSync::summary(*out.value).contains(QStringLiteral("διαγράφηκαν από τον φάκελο")));
    QCOMPARE(files(), QStringList{QStringLiteral("b.vcf")});
    QCOMPARE(read(QStringLiteral("b.vcf")), other);

    // A card the user changed since gives its contact again, with its values.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET email = 'a2@x.gr' WHERE code = 1")));
    const auto changed = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(changed.ok(), qPrintable(changed.error));
    QCOMPARE(changed.value->added, 1);
    // Only the changed card's contact is added; b.vcf keeps its bytes.
    QCOMPARE(changed.value->unchanged, 1);
    QCOMPARE(read(QStringLiteral("b.vcf")), other);
    QCOMPARE(peerSummaries(),
             (QStringList{QStringLiteral("Α|a2@x.gr|"), QStringLiteral("Β|b@x.gr|")}));
    // The contact made again gets a new urn:uuid: link, not u1.
    QVERIFY(cardValue(QStringLiteral("outlookEntryId"))
                .toString()
                .startsWith(QStringLiteral("urn:uuid:")));
}

void tst_contactSync::deletedCardIsNotMadeAgain_data()
{
    // What happens between the deletes and the import: nothing, an export stopped by its progress
    // callback, or an export whose last check refuses before its commit.
    QTest::addColumn<QString>("between");
    QTest::newRow("no export") << QString();
    QTest::newRow("an export stopped while it ran") << QStringLiteral("stopped");
    QTest::newRow("an export stopped before its commit") << QStringLiteral("last stop");
}

void tst_contactSync::deletedCardIsNotMadeAgain()
{
    QFETCH(QString, between);
    write(QStringLiteral("a.vcf"), contact("u1", "Α"));
    write(QStringLiteral("b.vcf"), contact("u2", "Β"));
    // A 3.0 contact with no UID; it must still be known as card 3's contact after it changes.
    const QByteArray loose = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Γ\r\nN:Γ;;;;\r\n"
                             "EMAIL:g@x.gr\r\nEND:VCARD\r\n";
    write(QStringLiteral("c.vcf"), loose);
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(cards(), 3);
    // Cards 2 and 3 are deleted through the card editor.
    for (const qint64 code : {2, 3}) {
        const auto deleted = CardEditor::deleteCard(MainMod::gConn(), code);
        QVERIFY2(deleted.ok(), qPrintable(deleted.error));
    }
    // Another program changes the contact without a UID meanwhile: it is still the deleted one.
    write(QStringLiteral("c.vcf"), QByteArray(loose).replace("g@x.gr", "g2@x.gr"));
    if (between == QLatin1String("stopped")) {
        // A progress callback that always answers false stops the export at its first report, and
        // the run fails.
        QVERIFY(!ContactSync::exportCards(MainMod::gConn(), root(),
                                          [](qint64, qint64, const QString &) { return false; })
                     .ok());
    } else if (between == QLatin1String("last stop")) {
        // The fourth argument is a callable with no arguments; answering false makes the run fail
        // before its commit.
        QVERIFY(!ContactSync::exportCards(MainMod::gConn(), root(), {}, [] { return false; }).ok());
    }
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    QCOMPARE(in.value->added, 0);
    // The contacts of both deleted cards are recognised and wait for removal, including the
    // changed one without UID, and the summary says the next export removes them.
    QCOMPARE(in.value->awaitingRemoval, 2);
    QCOMPARE(cardNames(), QStringList{QStringLiteral("Α|")});
    QVERIFY(ContactSync::summary(*in.value).contains(QStringLiteral("η επόμενη εξαγωγή")));

    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.value->removed, 2);
    QCOMPARE(files(), QStringList{QStringLiteral("a.vcf")});
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(cardNames(), QStringList{QStringLiteral("Α|")});
}

void tst_contactSync::contactsWithoutUidAreFoundByContent_data()
{
    // order lists which of the five contacts the rewritten file holds, in its order; eEmail is the
    // fifth contact's e-mail in that file.
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QString>("eEmail");
    // Five contacts of a phone's 2.1 list without UIDs, as the phone writes the file again.
    QTest::newRow("reordered") << QList<int>{4, 3, 2, 1, 0} << QStringLiteral("e@x.gr");
    QTest::newRow("the fourth removed") << QList<int>{0, 1, 2, 4} << QStringLiteral("e@x.gr");
    QTest::newRow("the fourth removed, the rest reordered")
        << QList<int>{4, 2, 0, 1} << QStringLiteral("e@x.gr");
    QTest::newRow("the fifth's e-mail changed")
        << QList<int>{0, 1, 2, 3, 4} << QStringLiteral("e2@x.gr");
}

void tst_contactSync::contactsWithoutUidAreFoundByContent()
{
    QFETCH(QList<int>, order);
    QFETCH(QString, eEmail);
    const QStringList surnames{QStringLiteral("Α"), QStringLiteral("Β"), QStringLiteral("Γ"),
                               QStringLiteral("Δ"), QStringLiteral("Ε")};
    // Contact i: surname, mobile "69" followed by i+1, the given e-mail, birthday 1980-01-0(i+1),
    // and a title of Τ plus the surname; none has a UID.
    const auto entry = [&](int i, const QString &email) {
        return QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;\r\nTEL;CELL:69%2\r\n"
                              "EMAIL;INTERNET:%3\r\nBDAY:1980010%2\r\nTITLE:Τ%1\r\nEND:VCARD\r\n")
            .arg(surnames.at(i))
            .arg(i + 1)
            .arg(email)
            .toUtf8();
    };
    // Every contact keeps its e-mail except the fifth, which gets eEmail.
    const auto emailOf = [&](int i) {
        return i == 4 ? eEmail : QStringLiteral("%1@x.gr").arg(QChar(u'a' + i));
    };
    QByteArray first;
    for (int i = 0; i < 5; ++i)
        first += entry(i, QStringLiteral("%1@x.gr").arg(QChar(u'a' + i)));
    write(QStringLiteral("phone.vcf"), first);
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QByteArray again;
    for (const int i : order)
        again += entry(i, emailOf(i));
    write(QStringLiteral("phone.vcf"), again);

    // The user edits one card; then both ways once.
    QVERIFY(
        m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = 'Νέος' WHERE επωνυμο = 'Α'")));
    // One export followed by one import must pair each card with its own contact, matching them by
    // content alone.
    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    QCOMPARE(in.value->added, 0);
    QCOMPARE(ContactSync::summary(*in.value), QString());

    // Every card kept its own values and every contact its own: none took another's.
    QStringList expected;
    // Every card must still hold its own mobile, birthday and e-mail: a card paired with the wrong
    // contact would show another's values.
    for (int i = 0; i < 5; ++i) {
        const QString title =
            i == 0 ? QStringLiteral("Νέος") : QStringLiteral("Τ") + surnames.at(i);
        expected << surnames.at(i) + QLatin1Char('|') + emailOf(i) + QLatin1Char('|') + title;
        const QVariant code = m_data->scalar(
            QStringLiteral("SELECT code FROM Cards WHERE επωνυμο = ?"), {surnames.at(i)});
        QCOMPARE(cardValue(QStringLiteral("email"), code.toLongLong()).toString(), emailOf(i));
        QCOMPARE(cardValue(QStringLiteral("ΚΙΝΗΤΟ"), code.toLongLong()).toString(),
                 QStringLiteral("69%1").arg(i + 1));
        QCOMPARE(cardValue(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"), code.toLongLong()).toString(),
                 QStringLiteral("1980-01-0%1").arg(i + 1));
    }
    QCOMPARE(cards(), 5);
    // A contact another program removed stays removed: its card holds nothing new.
    if (order.size() < 5)
        expected.removeAt(3);
    QCOMPARE(peerSummaries(), expected);
    // Everything stays in the one file the phone wrote; no file is made for any card.
    QCOMPARE(files().size(), 1);
}

void tst_contactSync::rewriteChangesOnlyWhatChanged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // A phone's three contacts: a photo in a 2.1 base64 block, a comment line, quoted-printable.
    const QByteArray v21 =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Alpha;Anna\r\nFN:Anna Alpha\r\nTEL;CELL:6941000001\r\n"
        "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n /9j/4AAQSkZJRgABAQEASABIAAD/2wBDAAMCAgICAgMCAgID\r\n"
        " AwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8QEBEQCgwSExIQEw8QEBD\r\n\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Conference Call\r\n# This line must be ignored.\r\n"
        "TEL;WORK;VOICE:2101000002\r\nTITLE:Manager\r\n"
        "NOTE;ENCODING=QUOTED-PRINTABLE:line one=0D=0A=\r\nline two\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:Γάμμα;Γιάννης\r\nTEL;HOME:2101000003\r\n"
        "END:VCARD\r\n";
    // The contact without N takes the last word of its FN, Call, as its surname, and its commented
    // line must not reach any card.
    QTest::newRow("2.1, a comment in the changed contact")
        << v21 << "Call"
        << "επαγγελμα"
        << "Director" << QByteArray("TITLE:Manager\r\n") << QByteArray("TITLE:Director\r\n");
    // A 3.0 export with LF line ends, grouped item properties, label values and a custom social
    // property.
    const QByteArray v30 =
        "BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Apple Inc.//iPhone OS 17.0//EN\nN:Alpha;Anna;;;\n"
        "FN:Anna Alpha\nitem1.TEL;type=pref:6941000001\nitem1.X-ABLabel:_$!<Other>!$_\n"
        "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:3.0\nN:Beta;Bob;;;\nFN:Bob Beta\nTEL;TYPE=CELL:6942000002\n"
        "X-SOCIALPROFILE;type=twitter:x-apple:bob\nEND:VCARD\n";
    QTest::newRow("3.0 with bare line feeds")
        << v30 << "Beta"
        << "ΚΙΝΗΤΟ"
        << "6942999999" << QByteArray("TEL;TYPE=CELL:6942000002\n")
        << QByteArray("TEL;TYPE=CELL:6942999999\n");
    // Windows-1252 with no character set said: read as the Greek code page, never written so.
    const QByteArray latin =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Muster;Max;;;\r\nFN:Max Muster\r\n"
        "item2.ORG:KMS Au\xDF"
        "enstelle\r\nitem2.X-ABLabel:Stra\xDF"
        "e\r\n"
        "EMAIL:blabl\xE4@blub.com\r\nTEL;TYPE=CELL:0170 1\r\nNOTE:M\xFC"
        "nchen\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Other;Otto;;;\r\nNOTE:\xC4rger\r\nEND:VCARD\r\n";
    // The card's bytes are read as the Greek code page; only the changed TEL line is written
    // again, and no other byte changes.
    QTest::newRow("3.0 in Windows-1252, unsaid")
        << latin << "Muster"
        << "ΚΙΝΗΤΟ"
        << "0170 2" << QByteArray("TEL;TYPE=CELL:0170 1\r\n")
        << QByteArray("TEL;TYPE=CELL:0170 2\r\n");
}

// One card changed: its contact's one line is written again, in its version; every other byte
// of the file stays, and a second export changes nothing.
void tst_contactSync::rewriteChangesOnlyWhatChanged()
{
    // The changed contact has no UID in any row, so a UID line is expected to be added to it.
    QFETCH(QByteArray, file);
    QFETCH(QString, surname);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    write(QStringLiteral("all.vcf"), file);
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    // Three contacts give three cards; the files with two contacts give two.
    QCOMPARE(in.value->added, 3 - (file.count("BEGIN:VCARD") == 2 ? 1 : 0));
    // A comment is no part of a value.
    QCOMPARE(m_data
                 ->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards WHERE ονομα LIKE '%#%' "
                                         "OR επωνυμο LIKE '%#%'"))
                 .toInt(),
             0);
    // An export right after the import must write nothing.
    const auto unchanged = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(unchanged.ok(), qPrintable(unchanged.error));
    QCOMPARE(unchanged.value->updated, 0);
    QCOMPARE(read(QStringLiteral("all.vcf")), file);

    // Column names here come from the test's own rows.
    QVERIFY(
        m_data->exec(QStringLiteral("UPDATE Cards SET \"%1\" = ? WHERE επωνυμο = ?").arg(column),
                     {value, surname}));
    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.value->updated, 1);
    QByteArray expected = file;
    // The line to change appears exactly once, so the replace below touches just that contact.
    QCOMPARE(expected.count(before), 1);
    expected.replace(before, after);
    // The contact had no UID: it gets one, at its end, so that it is found by it from then on.
    const QByteArray written = read(QStringLiteral("all.vcf"));
    // The file's own line end is used to find the end of the UID line the rewrite added.
    const QByteArray eol = file.contains("\r\n") ? "\r\n" : "\n";
    const qsizetype uid = written.indexOf("UID:urn:uuid:");
    QVERIFY(uid > 0);
    // The added line, from "UID:" through its line end.
    const QByteArray uidLine = written.mid(uid, written.indexOf(eol, uid) + eol.size() - uid);
    const qsizetype changedAt = expected.indexOf(after);
    // The UID line goes just before the END:VCARD that follows the changed line, which closes the
    // changed contact.
    expected.insert(expected.indexOf("END:VCARD", changedAt), uidLine);
    QCOMPARE(written, expected);

    // A second export and a fresh import find both sides agreeing, and the card keeps the new
    // value.
    const auto again = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(again.value->updated, 0);
    QCOMPARE(read(QStringLiteral("all.vcf")), expected);
    const auto back = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.value->added, 0);
    QCOMPARE(m_data
                 ->scalar(QStringLiteral("SELECT \"%1\" FROM Cards WHERE επωνυμο = ?").arg(column),
                          {surname})
                 .toString(),
             value);
}

void tst_contactSync::categoryAndEmptiedBoxLeaveTheContactsOwn()
{
    // A contact with its own category, an e-mail and a title.
    write(QStringLiteral("a.vcf"),
          contact("c1", "Κ;Κώστας", "CATEGORIES:Familie\r\nEMAIL:k@x.gr\r\nTITLE:Τ\r\n"));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    // Saving the card demands a category: the user leaves the one offered.
    QVERIFY(m_data->exec(
        QStringLiteral("UPDATE Cards SET category = ?, επαγγελμα = 'Νέος', email = ''"),
        {categoryCode(QStringLiteral("ΕΠΑΦΕΣ"))}));
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    // The title change goes out; the emptied e-mail and the category the card got on saving do
    // not.
    QJsonObject peer = peerContact(QStringLiteral("a.vcf"));
    QCOMPARE(peer.value(QStringLiteral("categories")).toArray().at(0).toArray(),
             QJsonArray{QStringLiteral("Familie")});
    QCOMPARE(peer.value(QStringLiteral("title")).toArray().at(0).toArray().at(0).toString(),
             QStringLiteral("Νέος"));
    QCOMPARE(peer.value(QStringLiteral("email")).toArray().at(0).toArray().at(0).toString(),
             QStringLiteral("k@x.gr"));
    // The emptied box stays empty at the next import: the contact did not change it.
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(cardValue(QStringLiteral("email")).toString(), QString());
    // Another category picked later goes out.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET category = ?"),
                         {categoryCode(QStringLiteral("Φίλοι"))}));
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    peer = peerContact(QStringLiteral("a.vcf"));
    QCOMPARE(peer.value(QStringLiteral("categories")).toArray().at(0).toArray(),
             QJsonArray{QStringLiteral("Φίλοι")});
}

void tst_contactSync::repeatedExportsLeaveFilesAsTheyAre_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("category");
    // Values whose written form could drift from one export to the next: blanks, line breaks,
    // separators, and values long enough to fold.
    QTest::newRow("a category of three blanks")
        << QStringLiteral("επαγγελμα") << QStringLiteral("Τ") << QStringLiteral("   ");
    QTest::newRow("a line break in the e-mail")
        << QStringLiteral("email") << QStringLiteral("a@x.gr\n") << QString();
    QTest::newRow("a line break in the address")
        << QStringLiteral("διευθυνση") << QStringLiteral("Οδός 1\r\nΚτίριο Β") << QString();
    QTest::newRow("blanks around a value")
        << QStringLiteral("ΚΙΝΗΤΟ") << QStringLiteral(" 6944 ") << QString();
    QTest::newRow("a long value with separators")
        << QStringLiteral("εταιρια") << QStringLiteral("Α;Β,Γ\\Δ: Ε Ζ Η Θ Ι Κ Λ Μ Ν Ξ Ο")
        << QString();
    QTest::newRow("a long address of the web")
        << QStringLiteral("URL") << QStringLiteral("https://www.example.gr/a/b/c/d/e/f/g/h/")
        << QString();
}

void tst_contactSync::repeatedExportsLeaveFilesAsTheyAre()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, category);
    // Column names come from the table above.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα, \"%1\", category) "
                                        "VALUES ('Α', 'Β', ?, ?)")
                             .arg(column),
                         {value, category.isEmpty() ? QVariant() : categoryCode(category)}));
    // The first export adds the contact; its bytes become the reference for every later run.
    const auto first = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(first.value->added, 1);
    const QString name = files().value(0);
    const QByteArray written = read(name);
    // Another program reads exactly one contact from the folder.
    QCOMPARE(peerSummaries().size(), 1);
    // Three more exports, the last with SyncBase empty, must each find the card unchanged and
    // leave the bytes as they are.
    for (int run = 0; run < 3; ++run) {
        // The last run as for a card linked before the values agreed on were kept.
        if (run == 2)
            QVERIFY(m_data->exec(QStringLiteral("DELETE FROM SyncBase")));
        const auto again = ContactSync::exportCards(MainMod::gConn(), root(), {});
        QVERIFY2(again.ok(), qPrintable(again.error));
        QCOMPARE(again.value->unchanged, 1);
        QCOMPARE(again.value->updated, 0);
        QCOMPARE(files(), QStringList{name});
        QCOMPARE(read(name), written);
    }
    // An import between them changes neither the card nor the file.
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(cardValue(column).toString(), value);
    const auto last = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(last.ok());
    QCOMPARE(last.value->unchanged, 1);
    QCOMPARE(read(name), written);
}

// A card with only its second home and work phones: the contact holds each as its one phone of
// that kind, read back as the first; the next exports find nothing to write.
void tst_contactSync::secondPhonesAloneAreWrittenOnce()
{
    // Linked by an import first, so the export below updates this contact rather than adding one.
    write(QStringLiteral("a.vcf"), contact("u1", "Α;Β"));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QVERIFY(
        m_data->exec(QStringLiteral("UPDATE Cards SET τηλεφωνο3 = '2101', τηλεφωνο4 = '2102'")));
    const auto first = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(first.value->updated, 1);
    const QByteArray written = read(QStringLiteral("a.vcf"));
    // One TEL line for each of the two phones.
    QCOMPARE(written.count("TEL;"), 2);
    for (int run = 0; run < 2; ++run) {
        const auto again = ContactSync::exportCards(MainMod::gConn(), root(), {});
        QVERIFY2(again.ok(), qPrintable(again.error));
        QCOMPARE(again.value->updated, 0);
        QCOMPARE(read(QStringLiteral("a.vcf")), written);
        QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
        QCOMPARE(cardValue(QStringLiteral("τηλεφωνο3")).toString(), QStringLiteral("2101"));
        QCOMPARE(cardValue(QStringLiteral("τηλεφωνο4")).toString(), QStringLiteral("2102"));
        // Both phones are read back into the second boxes, and the first home-phone box stays
        // empty.
        QCOMPARE(cardValue(QStringLiteral("τηλεφωνο1")).toString(), QString());
    }
}

void tst_contactSync::renamedContactFindsItsCard_data()
{
    QTest::addColumn<bool>("exportFirst");
    QTest::newRow("import") << false;
    QTest::newRow("export, then import") << true;
}

// A contact without a UID another program renamed keeps its card: the rest of its values say
// who it is. Two that could each be either card are named, not guessed.
void tst_contactSync::renamedContactFindsItsCard()
{
    QFETCH(bool, exportFirst);
    // Every person shares the surname, e-mail, home phone, URL and birthday; only the first name
    // and title tell them apart.
    const auto person = [](const char *first, const char *title) {
        return QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nikolaou;") + first +
               ";;;\r\nEMAIL:n@x.gr\r\nTEL;TYPE=HOME:2101\r\nURL:http://n.gr\r\nTITLE:" + title +
               "\r\nBDAY:1970-05-01\r\nEND:VCARD\r\n";
    };
    // Two of a family: the same phone, e-mail and address of the web.
    write(QStringLiteral("k.vcf"), person("Kostas", "Accountant"));
    write(QStringLiteral("f.vcf"), person("Maria", "Doctor") + person("Eleni", "Doctor"));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(cards(), 3);
    // Kostas becomes Konstantinos, while Maria and Eleni, who share the title Doctor, become
    // Marianna and Elena.
    const QByteArray renamed = person("Konstantinos", "Accountant");
    write(QStringLiteral("k.vcf"), renamed);
    const QByteArray family = person("Marianna", "Doctor") + person("Elena", "Doctor");
    write(QStringLiteral("f.vcf"), family);
    // An export before the import must not overwrite the renamed contacts with the cards' old
    // names.
    if (exportFirst) {
        const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
        QVERIFY2(out.ok(), qPrintable(out.error));
        QCOMPARE(out.value->added, 0);
        QCOMPARE(read(QStringLiteral("k.vcf")), renamed);
        QCOMPARE(read(QStringLiteral("f.vcf")), family);
    }
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    // The accountant is matched by the rest of its values, while the two renamed doctors could
    // each be either card, so they become two new cards.
    QCOMPARE(in.value->added, 2);
    QCOMPARE(cards(), 5);
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT ονομα FROM Cards WHERE επαγγελμα = 'Accountant'"))
            .toString(),
        QStringLiteral("Konstantinos"));
    const QString said = ContactSync::summary(*in.value);
    // The summary names each pair of doctors it could not tell apart.
    for (const char *pair :
         {"«Nikolaou Maria» και «Nikolaou Marianna»", "«Nikolaou Eleni» και «Nikolaou Marianna»",
          "«Nikolaou Maria» και «Nikolaou Elena»"})
        QVERIFY2(said.contains(QString::fromUtf8(pair)), qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral("Konstantinos")));
    // The renamed one's card finds it by its new key: no second contact.
    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    // No third file: the renamed contact's card found it, so nothing new was written for it.
    QCOMPARE(files(), (QStringList{QStringLiteral("f.vcf"), QStringLiteral("k.vcf")}));
}

// A card and a contact added apart with the same name and values become one at the import.
void tst_contactSync::sameOneAddedOnBothSidesIsOne()
{
    // Two unlinked cards with the same surname: Ελένη's e-mail matches her contact, Άννα's does
    // not.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα, email) VALUES "
                                        "('Λάμπρου', 'Ελένη', 'e@x.gr'), ('Λάμπρου', 'Άννα', "
                                        "'a@x.gr')")));
    write(QStringLiteral("e.vcf"), contact("e1", "Λάμπρου;Ελένη", "EMAIL:e@x.gr\r\n"));
    write(QStringLiteral("a.vcf"), contact("a1", "Λάμπρου;Άννα", "EMAIL:other@x.gr\r\n"));
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    QCOMPARE(in.value->added, 1);
    QCOMPARE(in.value->updated, 1);
    QCOMPARE(cards(), 3);
    // Ελένη's card takes its contact's UID; Άννα's card stays unlinked, and her contact becomes a
    // third card.
    QCOMPARE(cardValue(QStringLiteral("outlookEntryId"), 1).toString(), QStringLiteral("e1"));
    QCOMPARE(cardValue(QStringLiteral("outlookEntryId"), 2).toString(), QString());
    const auto out = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(out.ok(), qPrintable(out.error));
    // Άννα's card then gets a contact of its own, in a third file.
    QCOMPARE(out.value->added, 1);
    QCOMPARE(files().size(), 3);
}

void tst_contactSync::birthdayWithoutYearIsKept_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray rest = "N:Γ;Γιώργος\r\nTITLE:Τ\r\nEND:VCARD\r\n";
    // The same yearless birthday in the form each version uses, including a 3.0 date whose year a
    // parameter names as the one to leave out.
    QTest::newRow("4.0") << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nBDAY:--0412\r\n" + rest);
    QTest::newRow("3.0") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nBDAY:--04-12\r\n" + rest);
    QTest::newRow("3.0, the year left out by a parameter") << QByteArray(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-04-12\r\n" + rest);
    QTest::newRow("2.1") << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nBDAY:--0412\r\n" + rest);
}

void tst_contactSync::birthdayWithoutYearIsKept()
{
    QFETCH(QByteArray, file);
    write(QStringLiteral("a.vcf"), file);
    // The card holds no date without a year: it stays in the contact, and the message says so.
    const auto in = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(in.ok(), qPrintable(in.error));
    QVERIFY(cardValue(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")).isNull());
    QVERIFY2(ContactSync::summary(*in.value).contains(QStringLiteral("χωρίς έτος")) &&
                 ContactSync::summary(*in.value).contains(QStringLiteral("Γ Γιώργος")),
             qPrintable(ContactSync::summary(*in.value)));
    const auto same = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(same.ok());
    QCOMPARE(same.value->unchanged, 1);
    QCOMPARE(read(QStringLiteral("a.vcf")), file);
    // A rewrite for another field writes the birthday back as it came.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = 'Νέος'")));
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    const auto birthday = [this] {
        return peerContact(QStringLiteral("a.vcf"))
            .value(QStringLiteral("bday"))
            .toArray()
            .at(0)
            .toArray()
            .at(0)
            .toString();
    };
    QString bday = birthday();
    // Written back as it came: month and day either in yearless form or with the year the file
    // gave.
    QVERIFY2(bday.endsWith(QStringLiteral("04-12")) || bday.endsWith(QStringLiteral("0412")),
             qPrintable(bday));
    QVERIFY2(bday.startsWith(QStringLiteral("--")) || bday.startsWith(QStringLiteral("1604")),
             qPrintable(bday));
    // A date the user gives the card on the same day leaves the contact's as it is; the card
    // keeps its year.
    const QByteArray yearless = read(QStringLiteral("a.vcf"));
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET ΗΜ_ΓΕΝΗΣΗΣ = '1985-04-12'")));
    const auto sameDay = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(sameDay.ok());
    QCOMPARE(sameDay.value->unchanged, 1);
    QCOMPARE(read(QStringLiteral("a.vcf")), yearless);
    const auto back = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(back.ok());
    QCOMPARE(ContactSync::summary(*back.value), QString());
    QCOMPARE(cardValue(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ")).toString(), QStringLiteral("1985-04-12"));
    // Another day goes out whole.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET ΗΜ_ΓΕΝΗΣΗΣ = '1985-05-13'")));
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    bday = birthday();
    // Removing the dashes lets either 1985-05-13 or 19850513 match.
    QVERIFY2(bday.remove(QLatin1Char('-')) == QStringLiteral("19850513"), qPrintable(bday));
}

void tst_contactSync::contactNearTheSizeLimitIsNeverDoubled()
{
    // The file-size limit of the contacts folder; a file larger than it is not read.
    const qint64 limit = ContactsFolder::MaxFileSize;
    // Ten bytes short of the limit: the title's new line takes the file past what is read back.
    const qsizetype frame = contact("big", "Μεγάλος", "X-DATA:\r\n").size();
    QByteArray big =
        contact("big", "Μεγάλος", "X-DATA:" + QByteArray(limit - 10 - frame, 'a') + "\r\n");
    QCOMPARE(big.size(), limit - 10);
    write(QStringLiteral("big.vcf"), big);
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QCOMPARE(cards(), 1);
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = 'Διευθυντής'")));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    // The rewrite would pass the limit, so the file is listed in tooLarge and keeps its size.
    QCOMPARE(run.value->tooLarge, QStringList{QStringLiteral("big.vcf")});
    QVERIFY(ContactSync::summary(*run.value).contains(QStringLiteral("big.vcf")));
    QCOMPARE(files(), QStringList{QStringLiteral("big.vcf")});
    QCOMPARE(read(QStringLiteral("big.vcf")).size(), big.size());

    // Past the limit the file is not read, yet its contact is known and not made again.
    big.insert(big.indexOf("X-DATA:") + 7, QByteArray(400, 'b'));
    // 400 more bytes take the file past the limit, so it is no longer read.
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
    // The limit is 1 MiB plus the sizes of the database and its side files, so the database can
    // still grow. The rewritten big.vcf, over 4 KiB longer than the limit, cannot be written.
    qint64 limit = 1024 * 1024;
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-journal"), QStringLiteral("-shm")})
        limit += QFileInfo(db + suffix).size();
    // The database stays within the limit; the rewrite of this file cannot.
    write(QStringLiteral("big.vcf"),
          contact("big", "Μεγάλος", "X-DATA:" + QByteArray(limit + 4096, 'a') + "\r\n"));
    QVERIFY(ContactSync::importContacts(MainMod::gConn(), root(), {}).ok());
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET επαγγελμα = 'x'")));
    // Three unlinked cards that the run would give contacts.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α'), ('Β'), ('Γ')")));
    const QByteArray before = read(QStringLiteral("big.vcf"));

    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    // The export runs in a child process, so the file-size limit set there never applies to the
    // test process; the child reports through the pipe.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending
        // the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
        // The child writes "ok" or the run's error, then leaves through _exit, which runs no
        // destructors or exit handlers.
        const QByteArray said = run.ok() ? QByteArray("ok") : run.error.toUtf8();
        (void)!::write(pipeEnds[1], said.constData(), static_cast<size_t>(said.size()));
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray said;
    char buffer[4096];
    // Reads until the child closes its end of the pipe, then waits for its status.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));

    // The run must fail, and its error must name big.vcf.
    QVERIFY2(said != "ok", said.constData());
    QVERIFY2(said.contains("big.vcf"), said.constData());
    // No new file, no empty or temporary file, the old file whole, no card linked by the run.
    QCOMPARE(QDir(root()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("big.vcf")});
    QCOMPARE(read(QStringLiteral("big.vcf")), before);
    // Only the big card's link from the import remains; none of the three unlinked cards was
    // linked by the failed run.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards WHERE outlookEntryId <> ''"))
                 .toInt(),
             1);
}

void tst_contactSync::hostileUidStaysInsideTheFolder()
{
    // A folder beside contacts that a path-like UID could reach.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("x")));
    // A contact whose UID climbs out of the folder.
    write(QStringLiteral("a.vcf"), contact("../../x", "Α"));
    // Cards linked by path-like values, and a queued removal of another such value.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES "
                                        "('Νέο', '../../x'), ('Άλλο', '../x.vcf')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES ('../x')")));
    const QStringList outside =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QVERIFY(ContactSync::exportCards(MainMod::gConn(), root(), {}).ok());
    // Nothing new appears beside contacts, and x stays empty.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outside);
    QVERIFY(QDir(m_dir->path() + QStringLiteral("/x")).isEmpty());
    // a.vcf is rewritten for the card linked to its UID, and one new file inside the folder holds
    // the card whose link matches no contact.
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
    // The trigger aborts the insert of Κακό's card during the same run that updates Παλιό's card
    // from a.vcf.
    QVERIFY(
        m_data->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Cards WHEN "
                                    "NEW.επωνυμο = 'Κακό' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY(!run.ok());
    // The whole run is undone, the update of Παλιό included.
    QCOMPARE(cards(), 1);
    QCOMPARE(cardValue(QStringLiteral("επωνυμο")).toString(), QStringLiteral("Παλιό"));
}

void tst_contactSync::failedExportLeavesCardsAndFolderAsTheyWere()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α'), ('Κακό')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES ('x')")));
    // The trigger aborts any update of the card named Κακό, such as the one that would link it.
    QVERIFY(
        m_data->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Cards WHEN "
                                    "NEW.επωνυμο = 'Κακό' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(!run.ok());
    // Card 1 has no link, no file was written and the queue still holds its row: nothing of the
    // failed run stayed.
    QVERIFY(cardValue(QStringLiteral("outlookEntryId")).toString().isEmpty());
    QVERIFY(files().isEmpty());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM ToBeDeleted")).toInt(), 1);
}

void tst_contactSync::stoppedRunLeavesAll_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("at");
    // Each row stops a run at the at-th report whose heading is the row's step.
    QTest::newRow("import, reading")
        << false << QStringLiteral("Ανάγνωση του φακέλου των επαφών") << 2;
    QTest::newRow("import, the contacts") << false << QStringLiteral("Εισαγωγή των επαφών") << 2;
    QTest::newRow("export, reading")
        << true << QStringLiteral("Ανάγνωση του φακέλου των επαφών") << 1;
    QTest::newRow("export, the cards") << true << QStringLiteral("Εξαγωγή των καρτελών") << 3;
    QTest::newRow("export, the queue")
        << true << QStringLiteral("Διαγραφή των επαφών των διαγραμμένων καρτελών") << 1;
    // Synced on a thread of their own, which drops them once stopped.
    QTest::newRow("export, syncing the files")
        << true << QStringLiteral("Αποθήκευση των αρχείων των επαφών") << 1;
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

    // Stays false until that step's report arrives; from then on every report answers false.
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
    // The data file and every contact as they were at once; the files the run had staged (in
    // a hidden folder of its own) go after it, on a thread of their own.
    const auto shown = [this](QMap<QString, QByteArray> files) {
        files.removeIf([this](const auto &f) {
            // Paths inside root() with any part that starts with a dot are staged files; paths
            // outside root(), such as the data file, are always compared.
            const QString inFolder = QDir(root()).relativeFilePath(f.key());
            return !inFolder.startsWith(QLatin1String("..")) &&
                   (QLatin1Char('/') + inFolder).contains(QLatin1String("/."));
        });
        return files;
    };
    QCOMPARE(shown(snapshot()).keys(), shown(before).keys());
    QVERIFY(shown(snapshot()) == shown(before));
    // Within 30 seconds the staged files are gone too, and the whole snapshot matches the one
    // taken before the run.
    QTRY_VERIFY_WITH_TIMEOUT(snapshot() == before, 30000);
}

void tst_contactSync::folderIsNeverHeldWhole_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::newRow("import") << false;
    QTest::newRow("export") << true;
}

void tst_contactSync::folderIsNeverHeldWhole()
{
    QFETCH(bool, exporting);
    // Contacts with long notes, 40 to a file, 32 MB of files: held whole they would take twice
    // that and more.
    const int n = 2000;
    const int perFile = 40;
    const QByteArray note = "NOTE:" + QByteArray(16 * 1024, 'x') + "\r\n";
    // 50 files of 40 contacts each, every one with a 16 KiB note. The files say Παλιό, the cards
    // say Νέο, and they are linked by UIDs u1 to u2000.
    for (int first = 1; first <= n; first += perFile) {
        QByteArray bytes;
        for (int i = first; i < first + perFile; ++i)
            bytes += contact("u" + QByteArray::number(i), "Παλιό", note);
        write(QStringLiteral("c%1.vcf").arg(first), bytes);
    }
    // A recursive query inserts the n linked cards in one statement.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Cards (επωνυμο, outlookEntryId) SELECT 'Νέο', 'u' || i FROM k"),
        {n}));
    // Hands freed heap back to the system first, so the baseline anonymous memory is as low as it
    // gets.
    malloc_trim(0);
    const double before = Support::rssAnonMb();
    double peak = before;
    qint64 reports = 0;
    // Samples memory on every 20th progress report; peak keeps the highest value seen.
    const ContactSync::Progress progress = [&](qint64, qint64, const QString &) {
        if (++reports % 20 == 0)
            peak = std::max(peak, Support::rssAnonMb());
        return true;
    };
    const auto run = exporting ? ContactSync::exportCards(MainMod::gConn(), root(), progress)
                               : ContactSync::importContacts(MainMod::gConn(), root(), progress);
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->updated, qint64(n));
    // The growth over the baseline must stay under Support::memoryBoundMb(24).
    QVERIFY2(peak - before < Support::memoryBoundMb(24),
             qPrintable(QStringLiteral("%1 MB more").arg(peak - before)));
    // Every contact went through: the notes stay, the names followed.
    const QString last = unfolded(read(QStringLiteral("c%1.vcf").arg(n - perFile + 1)));
    QVERIFY(last.contains(QString::fromLatin1(note.left(64))));
    QVERIFY(last.contains(exporting ? QStringLiteral("Νέο") : QStringLiteral("Παλιό")));
    QCOMPARE(cardValue(QStringLiteral("επωνυμο"), n).toString(),
             exporting ? QStringLiteral("Νέο") : QStringLiteral("Παλιό"));
}

void tst_contactSync::percentRoundsHalvesToEven_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");
    // A half rounds to the even neighbour: 12.5 gives 12, 37.5 gives 38. 1 of 201 is about 0.497
    // and gives 0.
    QTest::newRow("1 of 8: 12.5") << 1 << 8 << 12;
    QTest::newRow("3 of 8: 37.5") << 3 << 8 << 38;
    QTest::newRow("1 of 201") << 1 << 201 << 0;
    QTest::newRow("1 of 4") << 1 << 4 << 25;
    // 32768 of 32768 must give exactly 100.
    QTest::newRow("all") << 32768 << 32768 << 100;
}

void tst_contactSync::percentRoundsHalvesToEven()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(int, percent);
    QCOMPARE(ContactSync::percent(done, total), percent);
}

// Creates the application object and runs every private slot, calling init() before each test and
// cleanup() after it.
QTEST_MAIN(tst_contactSync)
#include "tst_contactSync.moc"
