// Reads of the card window, the browse list and the stored form of photos.
#include "CardFixture.h"

#include "cards/CardBrowseList.h"
#include "cards/CardPhoto.h"
#include "cards/CardStore.h"
#include "data/CustomFields.h"
#include "support/WindowFixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <memory>

// The tests call CardStore, CardBrowseList, CardPhoto and CustomFields directly against the
// fixture's data file; no window is opened.
class tst_cardStore : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void browseOrderIsSurnameThenNameThenCode();
    void browseListMoves();
    void cardReadsNullsAsEmptyValues();
    void cardReadAsTheDriverReadsItHoldsNoLock();
    void photoStoredFormRoundTrips();
    void photoStoredFormIsWindows1253Widened();
    void fieldCaptionsLeaveTheEntryPasswordUnread();
};

void tst_cardStore::init()
{
    startFixture();
}

void tst_cardStore::cleanup()
{
    finishFixture();
}

void tst_cardStore::browseOrderIsSurnameThenNameThenCode()
{
    using CardFixture::addCard;
    // Surnames differ only in case and accent. With the cards in the order added, "αλφα" and
    // "ΑΛΦΑ" compare equal, and so do their first names "Α" and "α", so the lower code comes
    // first.
    const qint64 alphaB = addCard(*m_data, QStringLiteral("Άλφα"), QStringLiteral("Β"));
    const qint64 alphaA1 = addCard(*m_data, QStringLiteral("αλφα"), QStringLiteral("Α"));
    const qint64 zeta = addCard(*m_data, QStringLiteral("Ζαχαρίου"), QStringLiteral("Α"));
    const qint64 alphaA2 = addCard(*m_data, QStringLiteral("ΑΛΦΑ"), QStringLiteral("α"));
    const qint64 ab = addCard(*m_data, QStringLiteral("Αβ"), QStringLiteral("Ω"));
    // A card with no surname sorts before every named card.
    const qint64 noSurname = CardFixture::addCardWith(*m_data, {{"ονομα", "Χωρίς"}});
    const auto read = CardStore::browseCodes(m_data->main());
    QVERIFY2(read.ok(), qPrintable(read.error));
    // Traced: no surname first; "Αβ" before any "αλφα" spelling because β sorts before λ; the two
    // equal "αλφα" pairs in code order; "Άλφα Β" after them because Β follows Α; the surname
    // beginning with Ζ last.
    const std::vector<qint64> expected = {noSurname, ab, alphaA1, alphaA2, alphaB, zeta};
    QCOMPARE(*read.value, expected);
}

void tst_cardStore::browseListMoves()
{
    // A new list is empty and gives 0 as its current code.
    CardBrowseList list;
    QVERIFY(list.isEmpty());
    QCOMPARE(list.currentCode(), 0);
    // Positions count from 1, so reset leaves the first code current.
    list.reset({7, 3, 9});
    QCOMPARE(list.position(), 1);
    QCOMPARE(list.currentCode(), 7);
    list.moveLast();
    QCOMPARE(list.position(), 3);
    // Moving past the last entry leaves no card current, and currentCode falls back to 0.
    list.moveNext();
    QVERIFY(list.pastEnd());
    QCOMPARE(list.currentCode(), 0);
    QVERIFY(list.find(3));
    QCOMPARE(list.position(), 2);
    // A failed find does not return to the earlier place; the list stays past its end.
    QVERIFY(!list.find(4));
    QVERIFY(list.pastEnd());
    list.find(3);
    // Removing code 3 at position 2 brings the next code, 9, into that position, so it becomes
    // current and the count drops to 2.
    list.removeCurrent();
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.currentCode(), 9);
    list.moveFirst();
    // Moving back from the first entry leaves no card current.
    list.movePrevious();
    QVERIFY(!list.hasCurrent());
}

void tst_cardStore::cardReadsNullsAsEmptyValues()
{
    // Only the surname is given, so every other column is NULL and must read as zero, false, an
    // invalid date or empty.
    const qint64 code = CardFixture::addCardWith(*m_data, {{"επωνυμο", "Α"}});
    const auto read = CardStore::card(m_data->main(), code);
    QVERIFY(read.ok());
    QVERIFY(read.value);
    const Cards::Record &c = read.value->fields;
    QCOMPARE(c.code, code);
    QCOMPARE(c.category, 0);
    QVERIFY(!c.isMan);
    QVERIFY(!c.birthDate.isValid());
    // A NULL amount is flagged next to the fields, apart from whatever the record itself holds.
    QVERIFY(read.value->amountIsNull);
    QCOMPARE(c.fieldNum[0], 0.0);
    QVERIFY(c.photo.isEmpty());
    QVERIFY(c.firstName.isEmpty());

    // code + 1 was never added; a missing card is an ok read with no value, not an error.
    const auto missing = CardStore::card(m_data->main(), code + 1);
    QVERIFY(missing.ok());
    QVERIFY(!missing.value);
}

void tst_cardStore::cardReadAsTheDriverReadsItHoldsNoLock()
{
    // The card is read by position through the connection's kept statement, at every step
    // through the file: each column as the driver gives it, and no lock kept between steps.
    const qint64 a = CardFixture::addCard(*m_data, QStringLiteral("Άλφα"), QStringLiteral("Α"));
    const qint64 b = CardFixture::addCardWith(*m_data, {{"επωνυμο", "Βήτα"}});
    QSqlDatabase db = m_data->main();
    // Connection name for the second user of the file. It is removed only after the inner block
    // has destroyed every handle on it.
    const QString other = QStringLiteral("tst_cardStore_other");
    {
        // Another user of the file, who waits for no lock.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        writer.setDatabaseName(db.databaseName());
        // With no busy wait the writer's UPDATE fails at once if any lock is held, so a lock kept
        // by CardStore::card between steps shows up as a failed write.
        writer.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(writer.open());
        // b + 1 is a code with no card; both reads must then find no row.
        for (const qint64 code : {a, b, a, b + 1, a}) {
            const auto got = CardStore::card(db, code);
            QVERIFY2(got.ok(), qPrintable(got.error));
            QSqlQuery driver(db);
            QVERIFY(driver.prepare(QStringLiteral("SELECT * FROM Cards WHERE code = ?")));
            driver.addBindValue(code);
            QVERIFY(driver.exec());
            // The card read and the driver's read must agree on whether the row exists.
            QCOMPARE(bool(got.value), driver.next());
            if (got.value) {
                const QVariantList &row = got.value->row;
                QCOMPARE(row.size(), driver.record().count());
                for (int i = 0; i < row.size(); ++i) {
                    // Type and null state are checked apart from the values, since equal values
                    // alone would not show the same type.
                    QCOMPARE(row.at(i).typeId(), driver.value(i).typeId());
                    QCOMPARE(row.at(i).isNull(), driver.value(i).isNull());
                    QCOMPARE(row.at(i), driver.value(i));
                }
            }
            // The driver's own statement is finished before the write, so any lock left behind can
            // only be the card read's.
            driver.finish();
            QSqlQuery write(writer);
            QVERIFY2(
                write.exec(QStringLiteral("UPDATE Cards SET total = 1 WHERE code = %1").arg(a)),
                qPrintable(write.lastError().text()));
        }
    }
    // Called after the QSqlDatabase in the block has gone out of scope, so no handle on the
    // connection is still open.
    QSqlDatabase::removeDatabase(other);
}

void tst_cardStore::photoStoredFormRoundTrips()
{
    QByteArray all;
    // Every byte value from 0 to 255, once each, in order.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QByteArray stored = CardPhoto::toStored(all);
    // Each byte is stored as one two-byte unit, so 256 bytes become 512.
    QCOMPARE(stored.size(), 512);
    QCOMPARE(CardPhoto::toFile(stored), all);
    // Three bytes are not a whole number of two-byte units, and the result is an empty file.
    QVERIFY(CardPhoto::toFile(QByteArray("abc")).isEmpty());
    // A unit the code page cannot give (U+0100).
    QVERIFY(CardPhoto::toFile(QByteArray("\x00\x01", 2)).isEmpty());
    // An empty stored photo gives a null image.
    QVERIFY(CardPhoto::image(QByteArray()).isNull());
}

void tst_cardStore::photoStoredFormIsWindows1253Widened()
{
    // "ΑΒ" in Windows-1253 is C1 C2; each byte becomes its Unicode letter, little-endian.
    QCOMPARE(CardPhoto::toStored(QByteArray("\xC1\xC2"
                                            "A",
                                            3)),
             QByteArray("\x91\x03\x92\x03\x41\x00", 6));
    // JPEG's first bytes: FF (undefined in the page) and D8 (Ψ).
    QCOMPARE(CardPhoto::toStored(QByteArray("\xFF\xD8", 2)), QByteArray("\xFB\xF8\xA8\x03", 4));
}

void tst_cardStore::fieldCaptionsLeaveTheEntryPasswordUnread()
{
    m_data->exec(QStringLiteral("UPDATE CustomFields SET fnph5 = 'hash', FIELdchar2 = 'ΑΦΜ', "
                                "fc2 = 1, FieldCombo4 = 'Ομάδα' WHERE id = 1"));
    // Reads the single CustomFields row; the result carries ok(), an error text and an optional
    // value.
    const auto read = CustomFields::stored(m_data->main());
    QVERIFY2(read.ok(), qPrintable(read.error));
    QVERIFY(read.value);
    // The entry password column holds a value, yet the read leaves it empty because it is never
    // read here.
    QCOMPARE(read.value->entryPassword, QString());
    // The captions are zero-based: FIELdchar2 is charCaption[1] and FieldCombo4 is
    // comboCaption[3].
    QCOMPARE(read.value->charCaption[1], QStringLiteral("ΑΦΜ"));
    QVERIFY(read.value->charShown[1]);
    QCOMPARE(read.value->comboCaption[3], QStringLiteral("Ομάδα"));
}

QTEST_MAIN(tst_cardStore)
#include "tst_cardStore.moc"
