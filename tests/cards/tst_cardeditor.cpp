// The editing cycle's checks, conversions and writes, without the window.
#include "CardFixture.h"

#include "cards/CardEditor.h"
#include "support/WindowFixture.h"

#include <QTest>
#include <memory>

using CardEditor::Missing;

namespace {

// Builds a form that passes both validation and conversion. Every custom number and the frequency
// and amount are "0", and every custom date and the last movement are the save day used below. A
// test changes one field from here, so a failed conversion can only come from that field.
CardEditor::Form filledForm()
{
    CardEditor::Form f;
    f.category = QStringLiteral("Πελάτης");
    f.card.surname = QStringLiteral("Παπαδόπουλος");
    f.card.firstName = QStringLiteral("Γιώργος");
    f.birthDate = QStringLiteral("01/01/1900");
    // fill sets every slot of the fixed-size arrays, so the conversions test can overwrite slot 2
    // or slot 3 and leave every other slot valid.
    f.numbers.fill(QStringLiteral("0"));
    f.customDates.fill(QStringLiteral("15/03/2026"));
    f.lastMovement = QStringLiteral("15/03/2026");
    f.frequency = QStringLiteral("0");
    f.amount = QStringLiteral("0");
    return f;
}

} // namespace

class tst_cardeditor : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void validationOrder_data();
    void validationOrder();
    void conversions_data();
    void conversions();
    void nameDayFallsInTheYearOfSaving_data();
    void nameDayFallsInTheYearOfSaving();
    void categoryByDescription();
    void insertWritesOnlyTheSavedColumns();
    void updateWritesTheChangedFieldsOverAnotherUsersChange();
    void deleteQueuesTheEntryAndKeepsTheRest();
    void deleteIsBothOrNeither();
};

// Runs before every test function, so each one starts on a freshly started fixture; the lookups
// are cleared on the data that start opened, and a test adds only the categories it needs.
void tst_cardeditor::init()
{
    startFixture();
    CardFixture::clearLookups(*m_data);
}

void tst_cardeditor::cleanup()
{
    finishFixture();
}

// Fields are checked in a fixed order: category, then surname, then first name. validate names
// only the first one missing, so an all-empty form reports the category. A single space counts as
// filled, which means validation does not trim, and an empty message goes with Missing::Nothing.
void tst_cardeditor::validationOrder_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("message");
    // The enum is stored as int because the data column is declared int; validate's result is cast
    // the same way before comparing.
    const int cat = int(Missing::Category), sur = int(Missing::Surname),
              first = int(Missing::FirstName);
    QTest::newRow("all empty: category first")
        << ""
        << ""
        << "" << cat << "Δεν έχετε συμπληρώσει την Κατηγορία!";
    QTest::newRow("no surname") << "Α"
                                << ""
                                << "" << sur << "Δεν έχετε συμπληρώσει το Επώνυμο!";
    QTest::newRow("no first name") << "Α"
                                   << "Β"
                                   << "" << first << "Δεν έχετε συμπληρώσει το Όνομα!";
    QTest::newRow("blanks count as filled") << "Α"
                                            << " "
                                            << " " << int(Missing::Nothing) << "";
}

void tst_cardeditor::validationOrder()
{
    QFETCH(QString, category);
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(int, missing);
    QFETCH(QString, message);
    CardEditor::Form f;
    f.category = category;
    f.card.surname = surname;
    f.card.firstName = firstName;
    // validate is called once for the code and once more for its text; both calls must give the
    // same answer on the same form.
    QCOMPARE(int(CardEditor::validate(f)), missing);
    QCOMPARE(CardEditor::message(CardEditor::validate(f)), message);
}

// Each row puts one typed text into one field of filledForm. For example, "1234,5" reads the comma
// as the decimal sign and gives 1234.5, and "1,005" is rounded to 1.01. An empty date mask is no
// birth date and is accepted, but the same mask on a custom date is an error. "31/02/2005" and
// "12/13/2005" fail because no such day or month exists.
void tst_cardeditor::conversions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("custom number, decimal comma") << "num"
                                                  << "1234,5" << true << QVariant(1234.5);
    QTest::newRow("custom number emptied") << "num"
                                           << "" << false << QVariant();
    QTest::newRow("custom number not a number") << "num"
                                                << "12a" << false << QVariant();
    QTest::newRow("amount rounded") << "amount"
                                    << "1,005" << true << QVariant(1.01);
    QTest::newRow("frequency") << "frequency"
                               << "30" << true << QVariant(30);
    QTest::newRow("frequency emptied") << "frequency"
                                       << "" << false << QVariant();
    QTest::newRow("birth date") << "birth"
                                << "28/02/2005" << true << QVariant(QDate(2005, 2, 28));
    QTest::newRow("birth date emptied is none") << "birth"
                                                << "__/__/____" << true << QVariant(QDate());
    QTest::newRow("birth date wrong") << "birth"
                                      << "31/02/2005" << false << QVariant();
    QTest::newRow("custom date emptied") << "custDate"
                                         << "__/__/____" << false << QVariant();
    QTest::newRow("last movement wrong") << "last"
                                         << "12/13/2005" << false << QVariant();
}

void tst_cardeditor::conversions()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QVariant, value);
    CardEditor::Form f = filledForm();
    // The field name picks which form member gets the typed text, and any other name (here "last")
    // goes to lastMovement. Slots 2 and 3 are arbitrary, because the other slots stay valid from
    // filledForm.
    if (field == QLatin1String("num"))
        f.numbers[2] = typed;
    else if (field == QLatin1String("amount"))
        f.amount = typed;
    else if (field == QLatin1String("frequency"))
        f.frequency = typed;
    else if (field == QLatin1String("birth"))
        f.birthDate = typed;
    else if (field == QLatin1String("custDate"))
        f.customDates[3] = typed;
    else
        f.lastMovement = typed;
    // The save day is passed in rather than read from the clock, so every row gives the same
    // result on any day the test runs.
    const CardEditor::Converted c = CardEditor::convert(f, QDate(2026, 3, 15));
    QCOMPARE(c.ok(), ok);
    // A refused entry must be quoted in the error text. For the emptied custom number the typed
    // text is "", and contains("") is always true, so that row checks only ok.
    if (!ok) {
        QVERIFY(c.error.contains(typed));
        return;
    }
    // The custDate and last rows all fail above, so this chain has no branch for them. Frequency
    // is compared as a 64-bit integer, and the numbers are compared as doubles.
    if (field == QLatin1String("num"))
        QCOMPARE(c.card.fieldNum[2], value.toDouble());
    else if (field == QLatin1String("amount"))
        QCOMPARE(c.card.movementAmount, value.toDouble());
    else if (field == QLatin1String("frequency"))
        QCOMPARE(c.card.frequency, value.toLongLong());
    else if (field == QLatin1String("birth"))
        QCOMPARE(c.card.birthDate, value.toDate());
}

// Only day and month come from the entry; the year is that of today. For example, 29/02 saved in
// 2026, which has no leap day, is stored as 28 February 2026.
void tst_cardeditor::nameDayFallsInTheYearOfSaving_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("23 April 2006") << "Γεώργιος   23/04" << QDate(2006, 1, 2) << QDate(2006, 4, 23);
    QTest::newRow("29/02 in a leap year")
        << "Κασσιανός   29/02" << QDate(2028, 6, 1) << QDate(2028, 2, 29);
    QTest::newRow("29/02 in a year without")
        << "Κασσιανός   29/02" << QDate(2026, 6, 1) << QDate(2026, 2, 28);
}

void tst_cardeditor::nameDayFallsInTheYearOfSaving()
{
    QFETCH(QString, entry);
    QFETCH(QDate, today);
    QFETCH(QDate, stored);
    CardEditor::Form f = filledForm();
    f.nameDayEntry = entry;
    const CardEditor::Converted c = CardEditor::convert(f, today);
    QVERIFY2(c.ok(), qPrintable(c.error));
    // Setting an entry must mark the name day as chosen, and the entry text is kept as given,
    // inner spaces included.
    QVERIFY(c.nameDayChosen);
    QCOMPARE(c.card.nameDayDate, stored);
    QCOMPARE(c.card.nameDayEntry, entry);
}

// The first description holds a single quote, double quotes and a percent sign and is bound as a
// parameter. The lookup must still find it by exact text. Two rows share one description with
// codes 3 and 9, and the first inserted, lower code 3 is expected. An unknown description is no
// error, just an empty value.
void tst_cardeditor::categoryByDescription()
{
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description) VALUES "
                                "(7, ?), (3, 'Διπλή'), (9, 'Διπλή')"),
                 {QStringLiteral("Ο'Νιλ \"Α\" 100%")});
    const auto quoted =
        CardEditor::categoryCode(m_data->main(), QStringLiteral("Ο'Νιλ \"Α\" 100%"));
    QVERIFY(quoted.ok());
    QCOMPARE(quoted.value.value_or(-1), 7);
    QCOMPARE(CardEditor::categoryCode(m_data->main(), QStringLiteral("Διπλή")).value.value_or(-1),
             3);
    const auto none = CardEditor::categoryCode(m_data->main(), QStringLiteral("Καμία"));
    QVERIFY(none.ok());
    QVERIFY(!none.value);
}

// Values are set on the record for total and outlookEntryId, but after the insert those columns
// must still be NULL. The name-day date stays NULL as well, since filledForm has no name-day
// entry. Category is among the saved columns and arrives as 4. The returned value is the new row's
// code.
void tst_cardeditor::insertWritesOnlyTheSavedColumns()
{
    CardEditor::Converted c = CardEditor::convert(filledForm(), QDate(2026, 3, 15));
    QVERIFY(c.ok());
    c.card.category = 4;
    c.card.total = 99;
    c.card.outlookEntryId = QStringLiteral("should not be written");
    const auto w = CardEditor::insertCard(m_data->main(), c.card, false);
    QVERIFY2(w.ok(), qPrintable(w.error));
    QVERIFY(w.value.value_or(0) > 0);
    // One bound value, the new code, reused by every check query below.
    const QVariantList code{*w.value};
    QVERIFY(m_data->scalar(QStringLiteral("SELECT total FROM Cards WHERE code=?"), code).isNull());
    QVERIFY(m_data->scalar(QStringLiteral("SELECT outlookEntryId FROM Cards WHERE code=?"), code)
                .isNull());
    QVERIFY(
        m_data->scalar(QStringLiteral("SELECT ΗΜ_ΕΟΡΤΗΣ FROM Cards WHERE code=?"), code).isNull());
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT category FROM Cards WHERE code=?"), code).toInt(), 4);
}

// Each round takes a snapshot, lets another user change the row, and then calls updateCard with
// the columns this user changed. Only those columns are compared against the snapshot and written.
void tst_cardeditor::updateWritesTheChangedFieldsOverAnotherUsersChange()
{
    const qint64 code = CardFixture::addCard(*m_data, QStringLiteral("Αρχικό"));
    const auto before = CardEditor::snapshot(m_data->main(), code);
    QVERIFY(before.ok() && before.value);
    CardEditor::Converted c = CardEditor::convert(filledForm(), QDate(2026, 3, 15));
    c.card.surname = QStringLiteral("Δικό μου");
    const QString surname = QStringLiteral("επωνυμο");
    const auto storedSurname = [&] {
        return m_data->scalar(QStringLiteral("SELECT επωνυμο FROM Cards WHERE code=?"), {code})
            .toString();
    };

    // Another user changes another field (and the balance) meanwhile: both are kept, and
    // nothing the user did not change is written.
    m_data->exec(QStringLiteral("UPDATE Cards SET ΚΙΝΗΤΟ='69', total=5 WHERE code=?"), {code});
    // Only the surname is listed as changed. So the first name from filledForm is not written, and
    // the other user's ΚΙΝΗΤΟ and total survive.
    auto w = CardEditor::updateCard(m_data->main(), code, c.card, {surname}, *before.value);
    QVERIFY2(w.written.ok() && !w.conflicted(), qPrintable(w.written.error));
    QCOMPARE(storedSurname(), QStringLiteral("Δικό μου"));
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT ΚΙΝΗΤΟ FROM Cards WHERE code=?"), {code}).toString(),
        QStringLiteral("69"));
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT ονομα FROM Cards WHERE code=?"), {code}).toString(),
        QStringLiteral("Όνομα"));

    // Both change the same field: nothing is written, and the field is named.
    const auto again = CardEditor::snapshot(m_data->main(), code);
    // The other user writes a different surname after the snapshot `again` was taken. Because both
    // sides changed the same column, updateCard must report it in conflicts and write nothing.
    m_data->exec(QStringLiteral("UPDATE Cards SET επωνυμο='Άλλου' WHERE code=?"), {code});
    c.card.surname = QStringLiteral("Πάλι δικό μου");
    w = CardEditor::updateCard(m_data->main(), code, c.card, {surname}, *again.value);
    QVERIFY(w.conflicted());
    QCOMPARE(w.conflicts, QStringList{surname});
    QCOMPARE(storedSurname(), QStringLiteral("Άλλου"));
    // The same change on both sides is no conflict.
    c.card.surname = QStringLiteral("Άλλου");
    // The same snapshot is reused, but now this user's surname equals the other user's value, so
    // the equal change counts as no conflict.
    w = CardEditor::updateCard(m_data->main(), code, c.card, {surname}, *again.value);
    QVERIFY(w.written.ok() && !w.conflicted());

    // Deleted by another user.
    const auto last = CardEditor::snapshot(m_data->main(), code);
    // Once the row is gone, updateCard reports no error but an empty written value. The count
    // check shows that the update did not bring the row back.
    m_data->exec(QStringLiteral("DELETE FROM Cards WHERE code=?"), {code});
    w = CardEditor::updateCard(m_data->main(), code, c.card, {surname}, *last.value);
    QVERIFY(w.written.ok() && !w.written.value);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM Cards")).toInt(), 0);
}

// Deletes one card with an outlookEntryId and one without, then deletes the plain card a second
// time. The queue must end with 'uid-1' then '' and no third entry. The linked History, Links and
// Dates rows are left in place.
void tst_cardeditor::deleteQueuesTheEntryAndKeepsTheRest()
{
    const qint64 synced = CardFixture::addCardWith(
        *m_data, {{"επωνυμο", "Α"}, {"outlookEntryId", QStringLiteral("uid-1")}});
    const qint64 plain = CardFixture::addCard(*m_data, QStringLiteral("Β"));
    m_data->exec(QStringLiteral("INSERT INTO History (codecards) VALUES (?)"), {synced});
    m_data->exec(QStringLiteral("INSERT INTO Links (codecards) VALUES (?)"), {synced});
    m_data->exec(QStringLiteral("INSERT INTO Dates (codecard) VALUES (?)"), {synced});
    QVERIFY(CardEditor::deleteCard(m_data->main(), synced).ok());
    QVERIFY(CardEditor::deleteCard(m_data->main(), plain).ok());
    // Gone already: no error, nothing queued.
    QVERIFY(CardEditor::deleteCard(m_data->main(), plain).ok());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM Cards")).toInt(), 0);
    // quote() tells an empty string from NULL, and the rowid order checks that the queue follows
    // the order of the deletes.
    QCOMPARE(m_data
                 ->scalar(QStringLiteral("SELECT group_concat(quote(EntryID), ',') FROM "
                                         "(SELECT EntryID FROM ToBeDeleted ORDER BY rowid)"))
                 .toString(),
             QStringLiteral("'uid-1',''"));
    for (const char *t : {"History", "Links", "Dates"})
        QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt(), 1);
}

// The trigger aborts any delete on Cards. deleteCard must then fail, keep the card and leave
// ToBeDeleted empty, so the queue row and the delete stand or fall together.
void tst_cardeditor::deleteIsBothOrNeither()
{
    const qint64 code = CardFixture::addCard(*m_data, QStringLiteral("Α"));
    // A delete that cannot go through must not leave a queue row that would remove the
    // synchronised contact.
    m_data->exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Cards "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY(!CardEditor::deleteCard(m_data->main(), code).ok());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM Cards")).toInt(), 1);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM ToBeDeleted")).toInt(), 0);
}

// QTEST_MAIN creates the application and runs the private slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_cardeditor)
#include "tst_cardeditor.moc"
