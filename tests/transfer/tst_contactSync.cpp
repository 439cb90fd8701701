// The cards in step with a folder of vCards: the mapping both ways, import, export and the delete
// queue, over a real database and a real folder.
#include "core/MainMod.h"
#include "support/TestData.h"
#include "support/WindowFixture.h"
#include "transfer/ContactSync.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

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
    void unreadableFileStopsTheExport();
    void hostileUidStaysInsideTheFolder();
    void failedImportLeavesCardsAsTheyWere();
    void failedExportLeavesCardsAndFolderAsTheyWere();
    void percentRoundsHalvesToEven_data();
    void percentRoundsHalvesToEven();

private:
    void write(const QString &relative, const QByteArray &bytes);
    [[nodiscard]] QString root() const { return m_dir->path() + QStringLiteral("/contacts"); }
    [[nodiscard]] QStringList files() const;
    [[nodiscard]] QVariant cardValue(const QString &column, qint64 code = 1);
    [[nodiscard]] int cards();

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

QByteArray contact(const QByteArray &uid, const QByteArray &surname, const QByteArray &extra = {})
{
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + uid + "\r\nFN:x\r\nN:" + surname + ";;;;\r\n" +
           extra + "END:VCARD\r\n";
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
    QTest::newRow("second work phone")
        << QByteArray("TEL;TYPE=work:1\r\nTEL;TYPE=work:2") << QStringLiteral("τηλεφωνο4")
        << QVariant(QStringLiteral("2"));
}

void tst_contactSync::intoCard()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    write(QStringLiteral("a.vcf"), contact("u1", "Α", line.isEmpty() ? line : line + "\r\n"));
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
    const auto run = ContactSync::importContacts(MainMod::gConn(), root(), {});
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.value->added, 3);
    QCOMPARE(run.value->skipped, 1);
    QCOMPARE(run.value->malformed, 1);
    QSqlQuery q(MainMod::gConn());
    QVERIFY(q.exec(QStringLiteral("SELECT επωνυμο, ΚΙΝΗΤΟ FROM Cards ORDER BY code")));
    QStringList order;
    while (q.next())
        order << q.value(0).toString();
    // A folder before its subfolders, in name order.
    QCOMPARE(order, (QStringList{QStringLiteral("Πρώτος"), QStringLiteral("Τρίτος"),
                                 QStringLiteral("Δεύτερος")}));
    QCOMPARE(cardValue(QStringLiteral("ΚΙΝΗΤΟ"), 2).toString(), QStringLiteral("69"));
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

void tst_contactSync::unreadableFileStopsTheExport()
{
    write(QStringLiteral("a.vcf"), contact("u1", "Α"));
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (επωνυμο, outlookEntryId) VALUES ('Α', 'u1')")));
    QFile file(root() + QStringLiteral("/a.vcf"));
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    if (file.open(QIODevice::ReadOnly))
        QSKIP("the file system lets this user read anything");
    const auto run = ContactSync::exportCards(MainMod::gConn(), root(), {});
    QVERIFY(!run.ok());
    QCOMPARE(files(), QStringList{QStringLiteral("a.vcf")});
    QCOMPARE(cardValue(QStringLiteral("outlookEntryId")).toString(), QStringLiteral("u1"));
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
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
