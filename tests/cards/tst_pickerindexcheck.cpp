// The start-up look at the search picker's indexes: a card another program wrote with an
// upper() of its own is keyed unlike the program's, the picker would miss it, and the user is
// told at start-up to run the maintenance.
#include "cards/FindCards.h"
#include "cards/frmAddress.h"
#include "data/Database.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QPointer>
#include <QTest>

#include <cstring>
#include <sqlite3.h>

class tst_pickerindexcheck : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        startFixture();
        settledUser();
    }
    void cleanup() { finishFixture(); }

    void anotherToolsRowsAreFound();

private:
    // Writes a card through a plain connection whose GREEK compares bytes and whose upper()
    // leaves the text as it is, as a tool of another maker might.
    void writeAsAnotherTool(const char *insert)
    {
        const QString path = m_data->mainFile();
        Database::closeMain();
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        const auto bytes = [](void *, int na, const void *a, int nb, const void *b) {
            const int c = std::memcmp(a, b, std::min(na, nb));
            return c != 0 ? c : na - nb;
        };
        QCOMPARE(sqlite3_create_collation(h, "GREEK", SQLITE_UTF8, nullptr, bytes), SQLITE_OK);
        const auto same = [](sqlite3_context *c, int, sqlite3_value **v) {
            sqlite3_result_value(c, v[0]);
        };
        QCOMPARE(sqlite3_create_function(h, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                         same, nullptr, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, insert, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        QVERIFY(Database::openMain(path));
    }
};

void tst_pickerindexcheck::anotherToolsRowsAreFound()
{
    for (int i = 0; i < 50; ++i)
        QVERIFY(m_data->exec(
            QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα, εταιρια) VALUES (?, ?, ?)"),
            {QStringLiteral("Παππάς %1").arg(i), QStringLiteral("Ελένη"),
             QStringLiteral("Ιατρείο")}));
    // The program's own cards: all found.
    auto found = FindCards::disorderedIndexes(MainMod::gConn());
    QVERIFY2(found.ok(), qPrintable(found.error));
    QCOMPARE(*found.value, QStringList());

    writeAsAnotherTool("INSERT INTO Cards (επωνυμο, ονομα) VALUES ('Ζήσης', 'άννα')");
    found = FindCards::disorderedIndexes(MainMod::gConn());
    QVERIFY2(found.ok(), qPrintable(found.error));
    QVERIFY2(found.value->contains(QStringLiteral("Cards_start_ονομα")),
             qPrintable(found.value->join(u' ')));

    // At start-up, after the first paint: the user is told to run the maintenance.
    frmAddress::registerCommands();
    QPointer<MDIMain> main = new MDIMain;
    QVERIFY(main->Load());
    main->show();
    QTRY_VERIFY_WITH_TIMEOUT(!m_home->ui().messages().isEmpty(), 20000);
    const QString said = m_home->ui().messageTexts().join(u'\n');
    QVERIFY2(said.contains(QStringLiteral("«Συντήρηση Αρχείων»")) &&
                 said.contains(QStringLiteral("η αναζήτηση μπορεί να μη βρίσκει")),
             qPrintable(said));
    delete main;
}

QTEST_MAIN(tst_pickerindexcheck)
#include "tst_pickerindexcheck.moc"
