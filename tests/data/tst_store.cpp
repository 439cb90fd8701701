// The store kit's reads of many rows: a failure while stepping through the rows is a failure,
// never a shorter list, whichever form reads them; a long list's compact rows keep every text as
// the file holds it, after their read has ended.
#include "data/PackedTexts.h"
#include "data/Store.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <array>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Rows 1..5; the third cannot be made (an integer overflow while stepping), unless failAt is 0.
QString numbers(int failAt)
{
    return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                          "x < 5) SELECT CASE WHEN x = %1 THEN abs(-9223372036854775807 - 1) "
                          "ELSE x END FROM c")
        .arg(failAt);
}

int number(const QSqlQuery &q)
{
    return q.value(0).toInt();
}

int numberAt(const Store::Cells &cells)
{
    return cells.value(0).toInt();
}

// A store's row-by-row read, as the big lists' stores offer it.
Store::Result<Store::Done> eachNumber(const QSqlDatabase &db, int failAt,
                                      const std::function<bool(int &&)> &each)
{
    return Store::each(db, numbers(failAt), {}, number, each);
}

} // namespace

class tst_store : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsReadWholeOrFail_data();
    void rowsReadWholeOrFail();
    void compactRowsKeepTheirTexts();
    void sharedTextsPackedOnceEachKeepsItsOwn();
    void cellsReadAndBindAsTheDriver();
};

void tst_store::initTestCase()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
}

void tst_store::cleanupTestCase()
{
    const QString name = QSqlDatabase::database().connectionName();
    QSqlDatabase::database().close();
    QSqlDatabase::removeDatabase(name);
}

void tst_store::rowsReadWholeOrFail_data()
{
    QTest::addColumn<int>("form"); // a store's eachFoo, the driver's query, by position
    QTest::addColumn<int>("failAt");
    QTest::newRow("statement, every row") << 0 << 0;
    QTest::newRow("statement, third row fails") << 0 << 3;
    QTest::newRow("each-read, every row") << 1 << 0;
    QTest::newRow("each-read, third row fails") << 1 << 3;
    QTest::newRow("by position, every row") << 2 << 0;
    QTest::newRow("by position, third row fails") << 2 << 3;
}

void tst_store::rowsReadWholeOrFail()
{
    QFETCH(int, form);
    QFETCH(int, failAt);
    const QSqlDatabase db = QSqlDatabase::database();
    const auto read = form == 1   ? Store::rows<int>(eachNumber, db, failAt)
                      : form == 0 ? Store::rows<int>(db, numbers(failAt), {}, number)
                                  : Store::rows<int>(db, numbers(failAt), {}, numberAt);
    if (failAt) {
        QVERIFY(!read.ok());
        QVERIFY(!read.value);
        QVERIFY(read.error.contains(QStringLiteral("overflow")));
    } else {
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(*read.value, (QList<int>{1, 2, 3, 4, 5}));
    }
}

void tst_store::compactRowsKeepTheirTexts()
{
    // Rows enough for the arena's small chunks and two of its large ones, among them a Null, an
    // empty text, a number read as text and two rows longer than a chunk's share (one past 64 KiB
    // of texts).
    constexpr int rows = 60000;
    const QString sql =
        QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
            "SELECT 'Κάρτα ' || x, CASE WHEN x %% 7 = 0 THEN NULL ELSE '' END, x * 11, "
            "CASE x WHEN 1000 THEN replace(hex(zeroblob(5000)), '0', 'Ω') "
            "WHEN 2000 THEN replace(hex(zeroblob(40000)), '0', 'ά') ELSE 'Αθήνα' END FROM c")
            .arg(rows)
            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    QList<PackedTexts> kept;
    {
        QList<PackedTexts> read;
        PackedTexts::Arena arena;
        const auto done =
            Store::eachCells(QSqlDatabase::database(), sql, {}, [&](const Store::Cells &cells) {
                const std::array<QByteArrayView, 4> texts{cells.text(0), cells.text(1),
                                                          cells.text(2), cells.text(3)};
                read.append(PackedTexts(texts, arena));
                return true;
            });
        QVERIFY2(done.ok(), qPrintable(done.error));
        // Copies share the rows' texts, and outlive both the arena and the rows read.
        kept = read;
    }
    QCOMPARE(kept.size(), rows);
    for (int x = 1; x <= rows; ++x) {
        const PackedTexts &row = kept.at(x - 1);
        QCOMPARE(row.count(), 4);
        QCOMPARE(row.text(0), QStringLiteral("Κάρτα %1").arg(x));
        QCOMPARE(row.text(1), QString());
        QCOMPARE(row.text(2), QString::number(x * 11));
        const QString last = x == 1000   ? QString(10000, QChar(0x03A9))
                             : x == 2000 ? QString(80000, QChar(0x03AC))
                                         : QStringLiteral("Αθήνα");
        QCOMPARE(row.text(3), last);
        QCOMPARE(row.text(4), QString());
    }
}

// Texts that repeat down a read are packed once: a key's texts once for every thread of the read,
// as long as they are the same; each row keeps its own texts whatever shares them, after the
// read and its sharing have gone.
void tst_store::sharedTextsPackedOnceEachKeepsItsOwn()
{
    constexpr qint64 keys = 500;
    constexpr int threads = 4;
    // Key 3's surname is longer than a thread's room.
    const auto surname = [](qint64 key) {
        return key == 3 ? QString(10000, QChar(0x03A9)) : QStringLiteral("Επώνυμο %1").arg(key);
    };
    const auto names = [&surname](qint64 key, bool changed = false) {
        return std::array<QByteArray, 2>{
            (surname(key) + (changed ? QStringLiteral("!") : QString())).toUtf8(),
            key % 3 == 0 ? QByteArray() : QStringLiteral("Όνομα %1").arg(key).toUtf8()};
    };
    // Rows as a read's parts make them: each thread its own arena, which keeps the shared keys.
    struct Row
    {
        PackedTexts dated;
        const char *card = nullptr;
    };
    std::vector<std::vector<Row>> read(threads);
    {
        auto byKey = std::make_shared<PackedTexts::ByKey>(keys - 1);
        std::vector<std::thread> parts;
        for (int t = 0; t < threads; ++t) {
            parts.emplace_back([&, t] {
                PackedTexts::Arena arena;
                arena.keep(byKey);
                PackedTexts::Recent recent;
                PackedTexts::ByKey::Room room;
                // Keys past the bound (packed apart) and a few thousand reasons, some repeated.
                for (qint64 key = -2; key < keys + 3; ++key) {
                    const auto n = names(key);
                    const std::array<QByteArrayView, 2> card{n[0], n[1]};
                    const QByteArray reason = QByteArray::number((key * 7 + t) % 1500);
                    const std::array<QByteArrayView, 2> dated{"2026-03-01", reason};
                    read[size_t(t)].push_back(
                        {recent.take(dated, arena), byKey->take(key, card, room)});
                }
            });
        }
        for (std::thread &p : parts)
            p.join();
        // One thread's rows point at the same packing as every other's, but for keys past the
        // bound.
        for (int t = 1; t < threads; ++t)
            for (qint64 key = 0; key < keys; ++key)
                QCOMPARE(read[size_t(t)][size_t(key + 2)].card, read.front()[size_t(key + 2)].card);
        QVERIFY(read[1].front().card != read.front().front().card);
        // Texts found changed are packed apart; the rows before keep theirs.
        const auto changed = names(7, true);
        const std::array<QByteArrayView, 2> card{changed[0], changed[1]};
        PackedTexts::ByKey::Room room;
        const char *apart = byKey->take(7, card, room);
        QVERIFY(apart != read.front()[9].card);
        QCOMPARE(PackedTexts::ByKey::textOf(apart, 0), QStringLiteral("Επώνυμο 7!"));
        QCOMPARE(PackedTexts::ByKey::keyOf(apart), qint64(7));
    }
    // The rows keep the shared packing alive once the read has let it go.
    for (int t = 0; t < threads; ++t) {
        for (qint64 key = -2; key < keys + 3; ++key) {
            const Row &row = read[size_t(t)][size_t(key + 2)];
            QCOMPARE(PackedTexts::ByKey::keyOf(row.card), key);
            QCOMPARE(PackedTexts::ByKey::textOf(row.card, 0), surname(key));
            QCOMPARE(PackedTexts::ByKey::textOf(row.card, 1),
                     key % 3 == 0 ? QString() : QStringLiteral("Όνομα %1").arg(key));
            QCOMPARE(row.dated.text(0), QStringLiteral("2026-03-01"));
            QCOMPARE(row.dated.text(1), QString::number((key * 7 + t) % 1500));
        }
    }
}

// A read by position gives each value as the driver's query gives it (its type, a Null told
// apart, a text the engine turns into UTF-16 as the driver has it, bytes that are no UTF-8
// included), binds as the driver binds (a null text or date is Null, an empty text is not), and
// refuses a value too few or too many, which the driver refuses too.
void tst_store::cellsReadAndBindAsTheDriver()
{
    const QSqlDatabase db = QSqlDatabase::database();
    const QString sql = QStringLiteral(
        "SELECT 42, -9223372036854775807 - 1, 2.5, 'Αθήνα', '', NULL, x'00FF41', "
        "CAST(x'C3A9C328' AS TEXT), '12,5', ? IS NULL, ? IS NULL, ? IS NULL, ? IS NULL, ?, ?");
    const QVariantList values{QVariant(QString()),           QVariant(QDate()),
                              QVariant(QString("")),         QVariant(),
                              QVariant(QDate(2026, 12, 31)), QVariant(qint64(7))};
    QSqlQuery driver(db);
    QVERIFY(Store::exec(driver, sql, values));
    QVERIFY(driver.next());
    QVariantList byPosition;
    const auto read = Store::eachCells(db, sql, values, [&](const Store::Cells &cells) {
        for (int i = 0; i < driver.record().count(); ++i)
            byPosition << cells.value(i);
        return true;
    });
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(byPosition.size(), 15);
    for (int i = 0; i < byPosition.size(); ++i) {
        const QVariant want = driver.value(i);
        QCOMPARE(byPosition.at(i).typeId(), want.typeId());
        QCOMPARE(byPosition.at(i).isNull(), want.isNull());
        QCOMPARE(byPosition.at(i), want);
    }
    QCOMPARE(byPosition.mid(9, 4), (QVariantList{1, 1, 0, 1}));
    QCOMPARE(byPosition.at(13).toString(), QStringLiteral("2026-12-31"));

    for (const qsizetype count : {values.size() - 1, values.size() + 1}) {
        const QVariantList wrong = (values + QVariantList{1}).mid(0, count);
        const auto refused =
            Store::eachCells(db, sql, wrong, [](const Store::Cells &) { return true; });
        QVERIFY(!refused.ok());
    }
}

QTEST_GUILESS_MAIN(tst_store)
#include "tst_store.moc"
