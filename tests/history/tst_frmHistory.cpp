// The movement editor: what it writes, what it refuses and what it shows.
#include "data/CustomFields.h"
#include "data/Database.h"
#include "data/History.h"
#include "history/HistoryStore.h"
#include "history/frmHistory.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>
#include <memory>

// Combines QObject for the slots with WindowFixture, which provides m_data (the data file) and
// m_home (the message and file-dialog recorder). It is started in init and finished in cleanup.
class tst_frmHistory : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newMovementWithOnlyAReason();
    void refusedSaves_data();
    void refusedSaves();
    void amountsAndNumbers_data();
    void amountsAndNumbers();
    void everyColumnRoundTripsWithItsOwnValue();
    void onlyDigitsAndCommaReachTheNumberBoxes();
    void editKeepsTheCardAndShowsTheRow();
    void clearingInEditModeRewritesTheSameMovement();
    void vanishedMovementShowsNoWindow();
    void pictureRoundTripsAndCancelKeepsIt();
    void customCaptionsAndFlags();
    void f5Saves();
    void anotherCopysChangeToOtherFieldsIsKept();
    void bothCopiesChangedOneFieldTheUserChooses_data();
    void bothCopiesChangedOneFieldTheUserChooses();
    void longStoredTextsAreShownAndKeptWhole();

private:
    // Edit mode sets EditDate and the movement key aa, converted to double. A new movement only
    // sets the card code NowCode. Load runs before show, and the caller owns the window.
    std::unique_ptr<frmHistory> open(bool edit, qint64 aaOrCode)
    {
        auto w = std::make_unique<frmHistory>();
        if (edit) {
            w->EditDate = true;
            w->aa = static_cast<double>(aaOrCode);
        } else {
            w->NowCode = aaOrCode;
        }
        w->Load();
        w->show();
        return w;
    }
    static QLineEdit *box(QWidget *w, const QString &name)
    {
        return Support::child<QLineEdit>(w, name);
    }
    // Clicking the lblClick_0 tool button is how these tests save.
    static void save(QWidget *w)
    {
        QTest::mouseClick(Support::child<QToolButton>(w, QStringLiteral("lblClick_0")),
                          Qt::LeftButton);
    }
    // Builds an INSERT with quoted column names, which allows the Greek ones, and positional
    // binds. Columns, marks and values are appended in the same loop, so they stay aligned
    // whatever the map's key order. Returns the row id of the insert, which the tests use as the
    // movement's aa.
    qint64 addMovement(const QVariantMap &values)
    {
        QStringList cols, marks;
        QVariantList binds;
        for (auto it = values.begin(); it != values.end(); ++it) {
            cols << QStringLiteral("\"%1\"").arg(it.key());
            marks << QStringLiteral("?");
            binds << it.value();
        }
        m_data->exec(QStringLiteral("INSERT INTO History (%1) VALUES (%2)")
                         .arg(cols.join(','), marks.join(',')),
                     binds);
        return m_data->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    int rows() { return m_data->scalar(QStringLiteral("SELECT count(*) FROM History")).toInt(); }
    // Reads the row with the highest aa, which is the newest movement. It expects at least one
    // row, because the result of q.next() is not checked.
    History::Record only()
    {
        QSqlQuery q(m_data->main());
        q.exec(QStringLiteral("SELECT * FROM History ORDER BY aa DESC LIMIT 1"));
        q.next();
        return History::read(q.record());
    }

    // A statement run by another copy of the program on the same data file.
    void otherCopy(const QString &sql, const QVariantList &values)
    {
        QVERIFY(m_data->execAsOtherCopy(sql, values));
    }

    // Each entry is one request to reshow the card; true means with its picture.
    QList<bool> m_shown; // the card window asked to show the card, with its picture or not
};

void tst_frmHistory::init()
{
    startFixture();
    // A fixed clock, so new movements default to a known date.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    MainMod::gDataPath = m_data->folder();
    m_data->exec(QStringLiteral("DELETE FROM History"));
    m_shown.clear();
    // Records each reshow request in m_shown instead of touching a real card window.
    Hooks::reshowCard.set([this](bool picture) { m_shown << picture; });
}

void tst_frmHistory::cleanup()
{
    finishFixture();
}

// With only a reason typed, the new movement gets the clock's date, card 42 and zeros in every
// amount and number. The window hides, and the card is asked to reshow once with its picture.
void tst_frmHistory::newMovementWithOnlyAReason()
{
    auto w = open(false, 42);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Καταχώρηση Νέας Κίνησης !"));
    QCOMPARE(box(w.get(), "txtDate")->text(), QStringLiteral("15/03/2026"));
    box(w.get(), "Text7_0")->setText(QStringLiteral("Επίσκεψη"));
    save(w.get());

    QCOMPARE(rows(), 1);
    const History::Record m = only();
    QCOMPARE(m.reason, QStringLiteral("Επίσκεψη"));
    QCOMPARE(m.date, QDate(2026, 3, 15));
    QCOMPARE(m.codeCards, 42);
    QCOMPARE(m.debit, 0.0);
    QCOMPARE(m.credit, 0.0);
    QCOMPARE(m.n, (std::array<double, 4>{0, 0, 0, 0}));
    QCOMPARE(m_shown, QList<bool>{true});
    QVERIFY(!w->isVisible());
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_frmHistory::refusedSaves_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("number3");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString ok = QStringLiteral("15/03/2026");
    // The reason and the date are both wrong, but only the reason is reported, so the reason is
    // checked first.
    QTest::newRow("empty reason before a wrong date") << ""
                                                      << "31/02/2026"
                                                      << "0"
                                                      << "0"
                                                      << "0"
                                                      << "Δεν έχετε συμπληρώσει την Αιτιολογία!"
                                                      << "Text7_0";
    // A date still holding a mask underscore is refused.
    QTest::newRow("half-typed date") << "x"
                                     << "15/03/2_"
                                     << "0"
                                     << "0"
                                     << "0"
                                     << "Δεν έχετε συμπληρώσει σωστά την Ημερομηνία!"
                                     << "txtDate";
    // A lone space passes the reason check. The debit is empty and the credit is "abc", but only
    // the credit is reported, so the credit is checked before the debit.
    QTest::newRow("credit before debit") << " " << ok << ""
                                         << "abc"
                                         << "0"
                                         << "Δεν έχετε συμπληρώσει σωστά την ΠΙΣΤΩΣΗ!"
                                         << "txtPistosi";
    QTest::newRow("emptied debit") << "x" << ok << ""
                                   << "0"
                                   << "0"
                                   << "Δεν έχετε συμπληρώσει σωστά την ΧΡΕΩΣΗ!"
                                   << "txtXreosh";
    // setText bypasses the keystroke filter, so a value with two commas reaches the save check and
    // is refused.
    QTest::newRow("pasted custom number") << "x" << ok << "1"
                                          << "0"
                                          << "1,2,3"
                                          << "Δεν έχετε συμπληρώσει σωστά το αριθμιτικό πεδίο!"
                                          << "Text7_5";
    // A hidden box cannot take the focus; the message still names the fault.
    QTest::newRow("hidden custom number") << "x" << ok << "1"
                                          << "0"
                                          << ""
                                          << "Δεν έχετε συμπληρώσει σωστά το αριθμιτικό πεδίο!"
                                          << "";
}

void tst_frmHistory::refusedSaves()
{
    QFETCH(QString, reason);
    QFETCH(QString, date);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, number3);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // Setting fnh3 shows Text7_5. The hidden-box row leaves it unset, and even an empty hidden box
    // is refused with the number message.
    if (!focus.isEmpty())
        m_data->exec(QStringLiteral("UPDATE CustomFields SET fnh3 = 1 WHERE id = 1"));
    auto w = open(false, 7);
    box(w.get(), "Text7_0")->setText(reason);
    box(w.get(), "txtDate")->setText(date);
    box(w.get(), "txtXreosh")->setText(debit);
    box(w.get(), "txtPistosi")->setText(credit);
    box(w.get(), "Text7_5")->setText(number3);
    save(w.get());

    // Exactly one critical message with an empty title. No row is written, the card is not
    // reshown, and the window stays open for correction.
    QCOMPARE(m_home->ui().messageTexts(), QStringList{message});
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(m_home->ui().lastMessage().title, QString());
    QCOMPARE(rows(), 0);
    QVERIFY(m_shown.isEmpty());
    QVERIFY(w->isVisible());
    if (!focus.isEmpty()) {
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), focus);
    }
}

void tst_frmHistory::amountsAndNumbers_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("number");
    QTest::addColumn<double>("storedDebit");
    QTest::addColumn<double>("storedNumber");
    QTest::addColumn<QString>("shownDebit");
    QTest::addColumn<QString>("shownNumber");

    // Amounts are rounded to two decimals and shown with a comma, while custom numbers keep their
    // decimals: "12,345" is stored as 12.35, and the number "1,5" stays 1.5.
    QTest::newRow("12,345") << "12,345"
                            << "1,5" << 12.35 << 1.5 << "12,35"
                            << "1,5";
    // "1,005" must become 1.01, so the rounding does not follow the binary double, which lies just
    // below 1.005.
    QTest::newRow("1,005") << "1,005"
                           << "0" << 1.01 << 0.0 << "1,01"
                           << "0";
    // The dot is a grouping mark and is dropped: "1.234,5" becomes 1234.5, shown as "1234,50"
    // without grouping, while "2,125" keeps three decimals.
    QTest::newRow("grouped") << "1.234,5"
                             << "2,125" << 1234.5 << 2.125 << "1234,50"
                             << "2,125";
    // Halves round away from zero for negatives: -0.125 becomes -0.13.
    QTest::newRow("negative half") << "-0,125"
                                   << "10" << -0.13 << 10.0 << "-0,13"
                                   << "10";
}

void tst_frmHistory::amountsAndNumbers()
{
    QFETCH(QString, debit);
    QFETCH(QString, number);
    QFETCH(double, storedDebit);
    QFETCH(double, storedNumber);
    QFETCH(QString, shownDebit);
    QFETCH(QString, shownNumber);

    auto w = open(false, 3);
    box(w.get(), "Text7_0")->setText(QStringLiteral("Χρέωση"));
    box(w.get(), "txtXreosh")->setText(debit);
    // The same text goes into debit and credit, so both fields go through the same rounding.
    box(w.get(), "txtPistosi")->setText(debit);
    box(w.get(), "Text7_3")->setText(number);
    save(w.get());
    QCOMPARE(rows(), 1);
    const History::Record m = only();
    QCOMPARE(m.debit, storedDebit);
    QCOMPARE(m.credit, storedDebit);
    QCOMPARE(m.n[0], storedNumber);

    // Reopened in edit mode to check how the stored values are formatted for display.
    auto again = open(true, m.aa);
    QCOMPARE(box(again.get(), "txtXreosh")->text(), shownDebit);
    QCOMPARE(box(again.get(), "txtPistosi")->text(), shownDebit);
    QCOMPARE(box(again.get(), "Text7_3")->text(), shownNumber);
}

// Each box a value of its own, so a column written or read in another's place shows.
void tst_frmHistory::everyColumnRoundTripsWithItsOwnValue()
{
    auto w = open(false, 7);
    const QMap<QString, QString> typed{{QStringLiteral("Text7_0"), QStringLiteral("Αιτία")},
                                       {QStringLiteral("Text7_1"), QStringLiteral("Πρώτο")},
                                       {QStringLiteral("Text7_2"), QStringLiteral("Δεύτερο")},
                                       {QStringLiteral("Text7_3"), QStringLiteral("1,5")},
                                       {QStringLiteral("Text7_4"), QStringLiteral("2,25")},
                                       {QStringLiteral("Text7_5"), QStringLiteral("3")},
                                       {QStringLiteral("Text7_6"), QStringLiteral("4,75")},
                                       {QStringLiteral("txtXreosh"), QStringLiteral("10,50")},
                                       {QStringLiteral("txtPistosi"), QStringLiteral("20,25")},
                                       {QStringLiteral("txtDate"), QStringLiteral("02/01/2026")}};
    // The order of filling does not matter: each box takes its own value before the single save.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        box(w.get(), it.key())->setText(it.value());
    Support::child<QPlainTextEdit>(w.get(), QStringLiteral("Text1"))
        ->setPlainText(QStringLiteral("Σημείωση"));
    save(w.get());

    QCOMPARE(rows(), 1);
    const History::Record m = only();
    QCOMPARE(m.reason, QStringLiteral("Αιτία"));
    QCOMPARE(m.s1, QStringLiteral("Πρώτο"));
    QCOMPARE(m.s2, QStringLiteral("Δεύτερο"));
    // Text7_3 to Text7_6 are stored as n[0] to n[3], in that order.
    QCOMPARE(m.n, (std::array<double, 4>{1.5, 2.25, 3, 4.75}));
    QCOMPARE(m.debit, 10.5);
    QCOMPARE(m.credit, 20.25);
    QCOMPARE(m.date, QDate(2026, 1, 2));
    QCOMPARE(m.codeCards, 7);
    QCOMPARE(m.notes, QStringLiteral("Σημείωση"));

    auto again = open(true, m.aa);
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        QCOMPARE(box(again.get(), it.key())->text(), it.value());
    QCOMPARE(Support::child<QPlainTextEdit>(again.get(), QStringLiteral("Text1"))->toPlainText(),
             QStringLiteral("Σημείωση"));
}

// The amount and number boxes accept only digits and a comma from the keyboard: "a1.2,5-x" becomes
// "12,5", and Backspace still removes a character. The reason box Text7_0 has no such filter.
void tst_frmHistory::onlyDigitsAndCommaReachTheNumberBoxes()
{
    auto w = open(false, 3);
    for (const char *name : {"txtXreosh", "txtPistosi", "Text7_3", "Text7_6"}) {
        QLineEdit *b = box(w.get(), QString::fromLatin1(name));
        b->clear();
        QTest::keyClicks(b, QStringLiteral("a1.2,5-x"));
        QCOMPARE(b->text(), QStringLiteral("12,5"));
        QTest::keyClick(b, Qt::Key_Backspace);
        QCOMPARE(b->text(), QStringLiteral("12,"));
    }
    box(w.get(), "Text7_0")->clear();
    QTest::keyClicks(box(w.get(), "Text7_0"), QStringLiteral("a1.2"));
    QCOMPARE(box(w.get(), "Text7_0")->text(), QStringLiteral("a1.2"));
}

void tst_frmHistory::editKeepsTheCardAndShowsTheRow()
{
    // notes and credit are stored as NULL; on load they show as an empty note and "0,00".
    const qint64 aa = addMovement({{"ΑΙΤΙΟΛΟΓΙΑ", "Παλιά"},
                                   {"s1", "α"},
                                   {"n2", 2.5},
                                   {"notes", QVariant()},
                                   {"ΗΜΕΡΟΜΗΝΙΑ", "2026-01-10"},
                                   {"codecards", 9},
                                   {"ΧΡΕΩΣΗ", 100.0},
                                   {"ΠΙΣΤΩΣΗ", QVariant()}});
    auto w = open(true, aa);
    w->NowCode = 55; // an opener's leftover never moves the movement
    QCOMPARE(w->windowTitle(), QStringLiteral(" Διόρθωση Κίνησης!"));
    QCOMPARE(box(w.get(), "txtDate")->text(), QStringLiteral("10/01/2026"));
    QCOMPARE(box(w.get(), "Text7_0")->text(), QStringLiteral("Παλιά"));
    QCOMPARE(box(w.get(), "Text7_1")->text(), QStringLiteral("α"));
    QCOMPARE(box(w.get(), "Text7_4")->text(), QStringLiteral("2,5"));
    // Amounts are shown with two decimals, and a whole 100 appears as "100,00".
    QCOMPARE(box(w.get(), "txtXreosh")->text(), QStringLiteral("100,00"));
    QCOMPARE(box(w.get(), "txtPistosi")->text(), QStringLiteral("0,00"));
    QCOMPARE(Support::child<QPlainTextEdit>(w.get(), "Text1")->toPlainText(), QString());

    w->Load(); // the load takes the card from the movement
    box(w.get(), "txtXreosh")->setText(QStringLiteral("80"));
    save(w.get());
    QCOMPARE(rows(), 1);
    const History::Record m = only();
    QCOMPARE(m.aa, aa);
    QCOMPARE(m.codeCards, 9);
    QCOMPARE(m.debit, 80.0);
    QCOMPARE(m.s1, QStringLiteral("α"));
    QCOMPARE(m.n[1], 2.5);
    QVERIFY(!w->EditDate); // closing leaves a new movement for the next opener
}

// lblClick_1 clears the form. Saving afterwards still rewrites the same aa, with the clock's date,
// a zero debit and no photo.
void tst_frmHistory::clearingInEditModeRewritesTheSameMovement()
{
    const qint64 aa = addMovement({{"ΑΙΤΙΟΛΟΓΙΑ", "Παλιά"},
                                   {"ΗΜΕΡΟΜΗΝΙΑ", "2026-01-10"},
                                   {"codecards", 9},
                                   {"ΧΡΕΩΣΗ", 100.0},
                                   {"ΠΙΣΤΩΣΗ", 0.0},
                                   {"Photo", QByteArray("abc")}});
    auto w = open(true, aa);
    QTest::mouseClick(Support::child<QToolButton>(w.get(), "lblClick_1"), Qt::LeftButton);
    box(w.get(), "Text7_0")->setText(QStringLiteral("Νέα"));
    save(w.get());
    QCOMPARE(rows(), 1);
    const History::Record m = only();
    QCOMPARE(m.aa, aa);
    QCOMPARE(m.reason, QStringLiteral("Νέα"));
    QCOMPARE(m.date, QDate(2026, 3, 15));
    QCOMPARE(m.debit, 0.0);
    QVERIFY(m.photo.isEmpty());
}

// aa 999 does not exist in the emptied table. exec returns Rejected at once with UnloadNow set,
// one critical message is shown and no row is created.
void tst_frmHistory::vanishedMovementShowsNoWindow()
{
    frmHistory w;
    w.EditDate = true;
    w.aa = 999;
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(w.UnloadNow);
    QVERIFY(!w.isVisible());
    QCOMPARE(m_home->ui().messageTexts(),
             QStringList{QStringLiteral("Η συγκεκριμένη κίνηση έχει ακυρωθεί !")});
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(rows(), 0);
}

void tst_frmHistory::pictureRoundTripsAndCancelKeepsIt()
{
    // A small blue JPEG is saved into the fixture folder. Its file bytes are the expected stored
    // photo, so the picture must be stored as read from the file.
    QImage img(9, 7, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString file = m_home->file(QStringLiteral("p.jpg"));
    QVERIFY(img.save(file, "JPG"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    auto w = open(false, 4);
    box(w.get(), "Text7_0")->setText(QStringLiteral("Ακτινογραφία"));
    // pushFile queues the path for the next file dialog; an empty path acts as a cancelled dialog.
    m_home->ui().pushFile(file);
    QTest::mouseClick(Support::child<QPushButton>(w.get(), "Command1"), Qt::LeftButton);
    m_home->ui().pushFile(QString()); // cancelled: the picture stays
    QTest::mouseClick(Support::child<QPushButton>(w.get(), "Command1"), Qt::LeftButton);
    QVERIFY(!Support::child<QLabel>(w.get(), "Image1")->pixmap().isNull());
    save(w.get());
    QCOMPARE(only().photo, bytes);

    // Shown again and saved unchanged, the bytes stay the same; removed, none is left.
    auto again = open(true, only().aa);
    QVERIFY(!Support::child<QLabel>(again.get(), "Image1")->pixmap().isNull());
    save(again.get());
    QCOMPARE(only().photo, bytes);
    auto third = open(true, only().aa);
    // Command3 removes the picture from the form, and saving then stores an empty photo.
    QTest::mouseClick(Support::child<QPushButton>(third.get(), "Command3"), Qt::LeftButton);
    QVERIFY(Support::child<QLabel>(third.get(), "Image1")->pixmap().isNull());
    save(third.get());
    QVERIFY(only().photo.isEmpty());
}

void tst_frmHistory::customCaptionsAndFlags()
{
    // Sets one caption and flag per slot: a NULL caption, a NULL flag and an empty caption with
    // the flag set. fnph5 is also set, so the check below can show that it stays unread.
    m_data->exec(QStringLiteral(
        "UPDATE CustomFields SET FIELdcharh1 = 'Γιατρός', fch1 = 1, FIELdcharh2 = NULL, "
        "fch2 = 0, FieldNumh1 = 'Δόσεις', fnh1 = 1, FieldNumh3 = 'Βάρος', fnh3 = NULL, "
        "FieldNumh4 = '', fnh4 = 1, fnph5 = 'hash' WHERE id = 1"));
    // The editor's read of the captions leaves the entry password unread.
    QCOMPARE(CustomFields::stored(m_data->main()).value->entryPassword, QString());
    auto w = open(false, 1);
    // The fourth slot keeps the fixture's own caption. Visibility follows the flag alone: "Βάρος"
    // with a NULL flag is hidden, and an empty caption with flag 1 is shown.
    const QStringList captions = {"Γιατρός", "", "Δόσεις", "Αριθμητικό 2", "Βάρος", ""};
    const QList<bool> shown = {true, false, true, false, false, true};
    // Label1_k pairs with Text7_k: k = 1 and 2 are the text fields, and k = 3 to 6 are the
    // numbers.
    for (int k = 1; k <= 6; ++k) {
        auto *l = Support::child<QLabel>(w.get(), QStringLiteral("Label1_%1").arg(k));
        auto *t = box(w.get(), QStringLiteral("Text7_%1").arg(k));
        QCOMPARE(l->text(), captions[k - 1]);
        QCOMPARE(l->isVisible(), shown[k - 1]);
        QCOMPARE(t->isVisible(), shown[k - 1]);
    }
    // Hidden boxes are still written: an empty text and 0 for a new movement.
    box(w.get(), "Text7_0")->setText(QStringLiteral("x"));
    box(w.get(), "Text7_1")->setText(QStringLiteral("Δρ. Παππάς"));
    save(w.get());
    QCOMPARE(only().s1, QStringLiteral("Δρ. Παππάς"));
    QCOMPARE(only().s2, QString());
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT s2 IS NOT NULL AND n3 = 0 FROM History")).toInt(), 1);
}

void tst_frmHistory::f5Saves()
{
    auto w = open(false, 5);
    w->activateWindow();
    // The window must be active for the F5 key to reach its handler.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    box(w.get(), "Text7_0")->setText(QStringLiteral("Με F5"));
    box(w.get(), "Text7_0")->setFocus();
    QTest::keyClick(box(w.get(), "Text7_0"), Qt::Key_F5);
    QCOMPARE(rows(), 1);
    QCOMPARE(m_shown.size(), 1);
}

// Another copy changes debit and notes while this one changes only the reason. The save keeps both
// sides without asking.
void tst_frmHistory::anotherCopysChangeToOtherFieldsIsKept()
{
    const qint64 aa = addMovement({{"ΑΙΤΙΟΛΟΓΙΑ", "Παλιά"},
                                   {"ΗΜΕΡΟΜΗΝΙΑ", "2026-01-10"},
                                   {"codecards", 9},
                                   {"ΧΡΕΩΣΗ", 100.0},
                                   {"ΠΙΣΤΩΣΗ", 0.0}});
    auto w = open(true, aa);
    box(w.get(), "Text7_0")->setText(QStringLiteral("Δική μου"));
    otherCopy(QStringLiteral("UPDATE History SET ΧΡΕΩΣΗ=250, notes='σημείωση' WHERE aa=?"), {aa});
    save(w.get());
    QVERIFY(m_home->ui().messages().isEmpty());
    const History::Record m = only();
    QCOMPARE(m.reason, QStringLiteral("Δική μου"));
    QCOMPARE(m.debit, 250.0);
    QCOMPARE(m.notes, QStringLiteral("σημείωση"));
}

void tst_frmHistory::bothCopiesChangedOneFieldTheUserChooses_data()
{
    QTest::addColumn<bool>("keepMine");
    QTest::addColumn<double>("debit");
    QTest::newRow("keep mine") << true << 120.0;
    QTest::newRow("take theirs") << false << 250.0;
}

// Both copies changed the debit, so one Yes/No question names only ΧΡΕΩΣΗ. Yes keeps 120 and No
// takes 250. The reason changed only here and s1 changed only in the other copy, and both are
// merged without a question.
void tst_frmHistory::bothCopiesChangedOneFieldTheUserChooses()
{
    QFETCH(bool, keepMine);
    QFETCH(double, debit);
    const qint64 aa = addMovement({{"ΑΙΤΙΟΛΟΓΙΑ", "Παλιά"},
                                   {"ΗΜΕΡΟΜΗΝΙΑ", "2026-01-10"},
                                   {"codecards", 9},
                                   {"ΧΡΕΩΣΗ", 100.0},
                                   {"ΠΙΣΤΩΣΗ", 0.0}});
    auto w = open(true, aa);
    box(w.get(), "txtXreosh")->setText(QStringLiteral("120,00"));
    box(w.get(), "Text7_0")->setText(QStringLiteral("Δική μου"));
    otherCopy(QStringLiteral("UPDATE History SET ΧΡΕΩΣΗ=250, s1='άλλου' WHERE aa=?"), {aa});
    m_home->ui().pushAnswer(keepMine ? MsgAnswer::Yes : MsgAnswer::No);
    save(w.get());
    QCOMPARE(m_home->ui().messages().size(), 1);
    const auto msg = m_home->ui().lastMessage();
    QCOMPARE(msg.buttons, MsgButtons::YesNo);
    QVERIFY2(msg.text.contains(QStringLiteral("ΧΡΕΩΣΗ")), qPrintable(msg.text));
    QVERIFY2(!msg.text.contains(QStringLiteral("Αιτιολογία")), qPrintable(msg.text));
    const History::Record m = only();
    QCOMPARE(m.debit, debit);
    QCOMPARE(m.reason, QStringLiteral("Δική μου"));
    QCOMPARE(m.s1, QStringLiteral("άλλου"));
    QCOMPARE(m_shown.size(), 1);
}

void tst_frmHistory::longStoredTextsAreShownAndKeptWhole()
{
    // 75 copies of one non-Latin character and 64 Latin ones, longer than a short box might hold.
    const QString reason = QString(75, QChar(0x03B1));
    const QString s1 = QString(64, QLatin1Char('x'));
    const qint64 aa = addMovement({{"ΑΙΤΙΟΛΟΓΙΑ", reason},
                                   {"s1", s1},
                                   {"ΗΜΕΡΟΜΗΝΙΑ", "2026-01-10"},
                                   {"codecards", 9},
                                   {"ΧΡΕΩΣΗ", 100.0},
                                   {"ΠΙΣΤΩΣΗ", 0.0}});
    auto w = open(true, aa);
    // The stored texts are shown whole on load and written back unchanged when only the credit is
    // edited.
    QCOMPARE(box(w.get(), "Text7_0")->text(), reason);
    QCOMPARE(box(w.get(), "Text7_1")->text(), s1);
    box(w.get(), "txtPistosi")->setText(QStringLiteral("5,00"));
    save(w.get());
    const History::Record m = only();
    QCOMPARE(m.reason, reason);
    QCOMPARE(m.s1, s1);
    QCOMPARE(m.credit, 5.0);
}

QTEST_MAIN(tst_frmHistory)
#include "tst_frmHistory.moc"
