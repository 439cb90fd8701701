/*
 * Exercises CallsStore against a fresh TestData database for every test function and every data
 * row: findCaller matching a call's number to a card's phone columns, the call log read through
 * Store::rows with eachCall and a LogFilter, learnNumber writing a dialled number into one card,
 * and the card search eachFoundCard. init builds the data and cleanup drops it, so no card or call
 * carries over from one row to the next. Cards are added through CardFixture::addCardWith and
 * calls through CallsStore::logCall. Results are checked from the returned value or by reading the
 * Cards table back directly.
 */
#include "../cards/CardFixture.h"
#include "callerid/CallsStore.h"
#include "data/Database.h"
#include "support/TestData.h"

#include <QTest>

// The statements behind the call windows: the caller look-up, the log and the learnt number.
class tst_callsstore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lookUpMatchesTheNumberOnEachPhone_data();
    void lookUpMatchesTheNumberOnEachPhone();
    void sharedNumberGivesOneCard();
    void logFilters_data();
    void logFilters();
    void learningStoresOnlyADialledNumber_data();
    void learningStoresOnlyADialledNumber();
    void searchFindsByBeginnings();

private:
    // Returns the new card's code from CardFixture, which the tests compare with the code the
    // store reports.
    qint64 addCard(const QVariantMap &values);
    // A failed log marks the test failed, but QVERIFY returns only from this helper, so the caller
    // keeps running.
    void logCall(const QDate &day, const QString &time, const QString &name);

    // Owned per test function: created in init and released in cleanup.
    std::unique_ptr<TestData> m_data;
};

void tst_callsstore::init()
{
    m_data = std::make_unique<TestData>();
    // A failing check in init skips the test function, with the data's own error as the message.
    QVERIFY2(m_data->ok(), qPrintable(m_data->error()));
}

void tst_callsstore::cleanup()
{
    m_data.reset();
}

qint64 tst_callsstore::addCard(const QVariantMap &values)
{
    return CardFixture::addCardWith(*m_data, values);
}

void tst_callsstore::logCall(const QDate &day, const QString &time, const QString &name)
{
    Calls::Record r;
    r.date = day;
    // Parsed as HH:mm:ss, so "08:00:00" gives 08:00; a string in another form gives an invalid
    // QTime.
    r.time = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    r.name = name;
    // Every logged call has the same phone, so only name and day decide what each log filter
    // keeps.
    r.phone = QStringLiteral("210");
    QVERIFY(CallsStore::logCall(m_data->main(), r).ok());
}

void tst_callsstore::lookUpMatchesTheNumberOnEachPhone_data()
{
    // column is the card field that holds stored, number is what the call presents, and found says
    // whether findCaller should return that card.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("found");
    const QString n = QStringLiteral("2101234567");
    // One row per phone column, each holding the exact number, so a match is required from each of
    // the five columns.
    for (const char *c : {"τηλεφωνο1", "τηλεφωνο2", "τηλεφωνο3", "τηλεφωνο4", "ΚΙΝΗΤΟ"})
        QTest::addRow("%s", c) << QString::fromUtf8(c) << n << n << true;
    // With a blank inside the stored number the card is no match, so blanks are not stripped
    // before comparing.
    QTest::newRow("blanks in the card") << "τηλεφωνο3"
                                        << "210 1234567" << n << false;
    // The national part is the same number, however the country is written.
    QTest::newRow("card national, call with +30") << "τηλεφωνο1" << n << "+302101234567" << true;
    QTest::newRow("card national, call with 0030") << "ΚΙΝΗΤΟ" << n << "00302101234567" << true;
    QTest::newRow("card with 0030, call national") << "τηλεφωνο1"
                                                   << "00302101234567" << n << true;
    QTest::newRow("card with +30, call with 0030") << "τηλεφωνο4"
                                                   << "+302101234567"
                                                   << "00302101234567" << true;
    // Both sides carry the same foreign country code, once as 0044 and once as +44, and they
    // match.
    QTest::newRow("card from abroad, call the same") << "τηλεφωνο2"
                                                     << "00442079460000"
                                                     << "+442079460000" << true;
    // +44 followed by the card's national digits is a caller from another country, so there is no
    // match.
    QTest::newRow("card national, call from another country")
        << "τηλεφωνο1" << n << "+442101234567" << false;
    // +357 followed by the national digits must not be read as a call to the national number.
    QTest::newRow("card national, call from a three-digit country")
        << "τηλεφωνο1" << n << "+3572101234567" << false;
    // A three-digit country code written as 00357 on the card and +357 on the call still matches.
    QTest::newRow("card from a three-digit country, call the same") << "τηλεφωνο1"
                                                                    << "0035722123456"
                                                                    << "+35722123456" << true;
    // The same trailing digits under +357 and +30 are different numbers.
    QTest::newRow("card from one country, call from another") << "τηλεφωνο1"
                                                              << "+35722123456"
                                                              << "+3022123456" << false;
    // The card holds one digit more than the call, so a number that is only a prefix of the stored
    // one does not match.
    QTest::newRow("part of the number") << "τηλεφωνο1"
                                        << "21012345678" << n << false;
    QTest::newRow("unknown") << "τηλεφωνο1"
                             << "2109999999" << n << false;
    // The withheld constant on both sides is never a match.
    QTest::newRow("withheld") << "τηλεφωνο1" << CallsStore::Withheld << CallsStore::Withheld
                              << false;
    // An empty number against an empty phone is no match, so empty phone columns cannot catch an
    // empty caller number.
    QTest::newRow("empty number, empty phone") << "τηλεφωνο1" << QString() << QString() << false;
}

void tst_callsstore::lookUpMatchesTheNumberOnEachPhone()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, number);
    QFETCH(bool, found);
    // A decoy card is added first, so a match must pick the right card and not just the first one.
    addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Άλλος")}});
    const qint64 code = addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Παπαδόπουλος")},
                                 {QStringLiteral("ονομα"), QStringLiteral("Νίκος")},
                                 {column, stored}});
    // ok() means the query ran; value is an optional that is empty when no card matched.
    const auto r = CallsStore::findCaller(m_data->main(), number);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.value.has_value(), found);
    if (found) {
        QCOMPARE(r.value->code, code);
        QCOMPARE(r.value->surname, QStringLiteral("Παπαδόπουλος"));
        QCOMPARE(r.value->firstName, QStringLiteral("Νίκος"));
    }
}

void tst_callsstore::sharedNumberGivesOneCard()
{
    const QString n = QStringLiteral("6944123456");
    const qint64 first = addCard({{QStringLiteral("ΚΙΝΗΤΟ"), n}});
    addCard({{QStringLiteral("τηλεφωνο2"), n}});
    // Both cards hold the number, in different columns; a single record comes back, and the test
    // expects the card added first.
    const auto r = CallsStore::findCaller(m_data->main(), n);
    QVERIFY(r.value);
    QCOMPARE(r.value->code, first);
}

void tst_callsstore::logFilters_data()
{
    // name and day are the filter; times lists the expected calls in the order the log returns
    // them.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("times");
    // Only that day's calls, last logged first: 12:00 was logged fourth, 08:00 second and 09:00
    // first.
    QTest::newRow("a day, newest first")
        << QString() << QDate(2026, 3, 5) << QStringList{"12:00:00", "08:00:00", "09:00:00"};
    // A day with no logged calls gives an empty list, not an error.
    QTest::newRow("a day without calls") << QString() << QDate(2026, 3, 7) << QStringList{};
    // "παπα" catches both "Παπάς" and "ΠΑΠΑΔΑΚΗΣ", and the given day is ignored once a name is
    // set: 07:00 (logged fifth), 12:00 (fourth), 09:00 (first).
    QTest::newRow("a name on any day, case and accents aside")
        << QStringLiteral("παπα") << QDate(2026, 3, 7)
        << QStringList{"07:00:00", "12:00:00", "09:00:00"};
    // An invalid day with "O'B" keeps only the O'Brien call, so the apostrophe reaches the query
    // as text.
    QTest::newRow("an apostrophe and a wildcard are plain")
        << QStringLiteral("O'B") << QDate() << QStringList{"10:00:00"};
    // "%" finds nothing, so it is matched literally and not as a LIKE wildcard.
    QTest::newRow("% is no wildcard") << QStringLiteral("%") << QDate() << QStringList{};
}

void tst_callsstore::logFilters()
{
    QFETCH(QString, name);
    QFETCH(QDate, day);
    QFETCH(QStringList, times);
    const QDate d5(2026, 3, 5), d6(2026, 3, 6);
    // In the order they were logged; the log lists the last logged first.
    logCall(d5, QStringLiteral("09:00:00"), QStringLiteral("Παπάς Άννα"));
    logCall(d5, QStringLiteral("08:00:00"), QString());
    logCall(d6, QStringLiteral("10:00:00"), QStringLiteral("O'Brien Τζον"));
    logCall(d5, QStringLiteral("12:00:00"), QStringLiteral("ΠΑΠΑΔΑΚΗΣ Γιώργος"));
    logCall(d6, QStringLiteral("07:00:00"), QStringLiteral("Παπάς Άννα"));
    // Store::rows runs eachCall with the filter and gathers its records into r.value.
    const auto r = Store::rows<Calls::Record>(CallsStore::eachCall, m_data->main(),
                                              CallsStore::LogFilter{name, day});
    QVERIFY2(r.ok(), qPrintable(r.error));
    QStringList got;
    // The times are compared as a list, so the order is checked as well as the contents.
    for (const Calls::Record &c : *r.value)
        got << c.time.toString(QStringLiteral("HH:mm:ss"));
    QCOMPARE(got, times);
}

void tst_callsstore::learningStoresOnlyADialledNumber_data()
{
    // number is what learnNumber is given; mobile and work2 are the values ΚΙΝΗΤΟ and τηλεφωνο4
    // should hold afterwards.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("work2");
    // For the mobile row ΚΙΝΗΤΟ takes the number and τηλεφωνο4 keeps "old"; the two fixed-line
    // rows expect the reverse.
    QTest::newRow("a mobile") << "6944123456"
                              << "6944123456"
                              << "old";
    QTest::newRow("a fixed line") << "2101234567"
                                  << "old"
                                  << "2101234567";
    QTest::newRow("with the country code") << "+302101234567"
                                           << "old"
                                           << "+302101234567";
    // Withheld, empty, letters, a separator or an inner plus leave both columns as they were.
    QTest::newRow("withheld") << CallsStore::Withheld << "old"
                              << "old";
    QTest::newRow("empty") << QString() << "old"
                           << "old";
    QTest::newRow("letters") << "69441x3456"
                             << "old"
                             << "old";
    QTest::newRow("a separator") << "210;1234"
                                 << "old"
                                 << "old";
    QTest::newRow("a plus inside") << "210+1234"
                                   << "old"
                                   << "old";
}

void tst_callsstore::learningStoresOnlyADialledNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, mobile);
    QFETCH(QString, work2);
    const QString old = QStringLiteral("old");
    // All three columns start as "old"; τηλεφωνο1 is checked too, so learning may overwrite only
    // one column.
    const qint64 code = addCard({{QStringLiteral("ΚΙΝΗΤΟ"), old},
                                 {QStringLiteral("τηλεφωνο4"), old},
                                 {QStringLiteral("τηλεφωνο1"), old}});
    // A second card with the same content shows that only the card with the given code is changed.
    const qint64 other = addCard({{QStringLiteral("ΚΙΝΗΤΟ"), old}});
    const auto r = CallsStore::learnNumber(m_data->main(), code, number);
    // ok() is required even for the refused numbers, so a number that isn't stored is not an
    // error.
    QVERIFY(r.ok());
    // Reads one column of one card; the Greek column name is passed through Database::quoted and
    // the code is bound as a parameter.
    const auto column = [this](const QString &c, qint64 k) {
        return m_data
            ->scalar(QStringLiteral("SELECT %1 FROM Cards WHERE code = ?").arg(Database::quoted(c)),
                     {k})
            .toString();
    };
    QCOMPARE(column(QStringLiteral("ΚΙΝΗΤΟ"), code), mobile);
    QCOMPARE(column(QStringLiteral("τηλεφωνο4"), code), work2);
    QCOMPARE(column(QStringLiteral("τηλεφωνο1"), code), old);
    QCOMPARE(column(QStringLiteral("ΚΙΝΗΤΟ"), other), old);
}

void tst_callsstore::searchFindsByBeginnings()
{
    // "αν" is the start of "Άννα" once accents are ignored, and "ΑΝ100" in ΚΙΝΗΤΟ starts the same
    // way; "Γιάννου" has it only in the middle and is left out.
    const qint64 b = addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Βέης")},
                              {QStringLiteral("ονομα"), QStringLiteral("Άννα")},
                              {QStringLiteral("περιοχη"), QStringLiteral("Κηφισιά")}});
    const qint64 a = addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Αλεξίου")},
                              {QStringLiteral("ΚΙΝΗΤΟ"), QStringLiteral("ΑΝ100")}});
    addCard({{QStringLiteral("επωνυμο"), QStringLiteral("Γιάννου")}});
    const auto r = Store::rows<CallsStore::FoundCard>(CallsStore::eachFoundCard, m_data->main(),
                                                      QStringLiteral("αν"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    // Αλεξίου comes before Βέης although Βέης was added first, so the result is not in insertion
    // order.
    QCOMPARE(r.value->size(), 2);
    QCOMPARE(r.value->at(0).code, a);
    QCOMPARE(r.value->at(1).code, b);
    // FoundCard carries the card's περιοχη value as area.
    QCOMPARE(r.value->at(1).area, QStringLiteral("Κηφισιά"));
    // "%" is taken literally here too and finds no card.
    QVERIFY(Store::rows<CallsStore::FoundCard>(CallsStore::eachFoundCard, m_data->main(),
                                               QStringLiteral("%"))
                .value->isEmpty());
}

QTEST_MAIN(tst_callsstore)
#include "tst_callsstore.moc"
