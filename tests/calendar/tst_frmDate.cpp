// The appointment editor: checks, overlaps, re-targeting, rights, moving and printing.
#include "DatesFixture.h"
#include "calendar/AppointmentPrintout.h"
#include "calendar/CalendarCommands.h"
#include "calendar/DateActions.h"
#include "calendar/frmDate.h"
#include "platform/GreekLocale.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "printing/PrintGrid.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Each private slot is one Qt Test case, and the _data slots feed rows to the slot of the same
// name through QFETCH. init and cleanup run around every case. The fixture members used here
// (m_home, m_data, setUi, startFixture) come from WindowFixture, and m_home->ui() records messages
// and serves queued answers and inputs in place of real dialogs.
class tst_frmDate : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Runs before every case, so each one starts from a fresh fixture with the clock fixed.
    void init();
    void cleanup();

    void inputChecks_data();
    void inputChecks();
    void newAppointmentIsStored();
    void typedTimes_data();
    void typedTimes();
    void enterOnACheckMessageStays();
    void overlap_data();
    void overlap();
    void editNeverFindsItself();
    void noToOverlapKeepsTheEntry();
    void moveDay_data();
    void moveDay();
    void retargetAsksAndNeverMixesRows();
    void vanishedRowSaysSoAndCloses();
    void anotherCopysChangesStay();
    void untouchedNotesKeepTheirLineEnds();
    void restrictedUserOwnRowsOnly();
    void printoutReadsBack();
    void cardHandOver();
    void userSelector_data();
    void userSelector();
    void enterMovesOn();
    void notesFitTheWidth_data();
    void notesFitTheWidth();

private:
    // Counts every row in Dates. The checks read 0 as "nothing was stored", so a refused save must
    // leave no row behind.
    [[nodiscard]] int rows()
    {
        return m_data->scalar(QStringLiteral("SELECT count(*) FROM Dates")).toInt();
    }
    // Opens a new entry for card 0 on 2026-03-20 and fills the subject, so that only the field a
    // case changes can fail the checks. The start is parsed with "HH:mm", which needs a two-digit
    // hour: "9:00" would give an invalid QTime here, so callers pass "09:00".
    frmDate *newEntry(const QString &start = QStringLiteral("10:00"))
    {
        frmDate::openNew(0, QStringLiteral("Παπαδόπουλος Γιώργος"), QDate(2026, 3, 20),
                         QTime::fromString(start, QStringLiteral("HH:mm")));
        frmDate *w = frmDate::instance();
        // instance() may be null if the editor did not open; the caller's QVERIFY(w) then reports
        // it instead of crashing here.
        if (w)
            text(w, "txtSubject")->setText(QStringLiteral("Εξέταση"));
        return w;
    }
    // Looks a child up by objectName and type; it returns null when no child of that type has the
    // name.
    static QLineEdit *text(QWidget *w, const char *name)
    {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // Same lookup for combo boxes; the time fields txtStart, txtEnd and txtRemind and the user
    // selector Combo1 are editable combos.
    static QComboBox *combo(QWidget *w, const char *name)
    {
        return w->findChild<QComboBox *>(QString::fromLatin1(name));
    }
    // The box with the focus (a time list's own line counts as the list).
    static QString focusName(QWidget *w)
    {
        QWidget *f = w->focusWidget();
        // With no focus widget the name is empty, which never equals a box name in the
        // comparisons.
        if (!f)
            return {};
        if (qobject_cast<QComboBox *>(f->parentWidget()))
            f = f->parentWidget();
        return f->objectName();
    }
    // Saving goes through the button named lblClick_0, so every case runs the same click path a
    // user would.
    static void save(QWidget *w)
    {
        w->findChild<QPushButton *>(QStringLiteral("lblClick_0"))->click();
    }
};

// The fixed now, 2026-03-15 10:10, is what the dated defaults are checked against. The day prompt
// in moveDay defaults to "15/03/2026", and a card's new appointment starts at 10:30, the next half
// hour after 10:10.
void tst_frmDate::init()
{
    startFixture();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 10)));
    CalendarCommands::registerCommands();
}

void tst_frmDate::cleanup()
{
    finishFixture();
}

// Each row breaks exactly one field and names the critical message and the box that must then hold
// the focus.
void tst_frmDate::inputChecks_data()
{
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("remind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // "10:00" is valid for start, end and reminder alike. The "remind" row, with start and end
    // both at "10:00", expects the reminder message, so an end equal to the start passes the
    // end-before-start check.
    const QString ok = QStringLiteral("10:00");
    QTest::newRow("no contact") << ""
                                << "Θέμα" << ok << ok << ok
                                << "Δεν έχετε συμπληρώσει την επαφή της συνάντησης!"
                                << "txtContact";
    QTest::newRow("no subject") << "Α"
                                << "" << ok << ok << ok
                                << "Δεν έχετε συμπληρώσει το θέμα της συνάντησης!"
                                << "txtSubject";
    // "25:00" has an hour past 23, and the end row uses text that is no time at all.
    QTest::newRow("start") << "Α"
                           << "Θέμα"
                           << "25:00" << ok << ok
                           << "Δεν έχετε συμπληρώσει σωστά την ώρα έναρξης συνάντησης!"
                           << "txtStart";
    QTest::newRow("end") << "Α"
                         << "Θέμα" << ok << "αύριο" << ok
                         << "Δεν έχετε συμπληρώσει σωστά την ώρα τέλους συνάντησης!"
                         << "txtEnd";
    QTest::newRow("remind") << "Α"
                            << "Θέμα" << ok << ok << ""
                            << "Δεν έχετε συμπληρώσει σωστά την ώρα υπενθύμησης συνάντησης!"
                            << "txtRemind";
    // End 09:30 against start 10:00: a time that is well formed but earlier than the start is
    // still refused, with the focus on the end box.
    QTest::newRow("end before start")
        << "Α"
        << "Θέμα" << ok << "09:30" << ok
        << "Η ώρα τέλους συνάντησης δεν πρέπει να είναι πριν την ώρα έναρξης συνάντησης!"
        << "txtEnd";
}

// After a refused save there must be exactly one critical message, the named box must hold the
// focus, nothing may be stored, and the same editor must still be open.
void tst_frmDate::inputChecks()
{
    QFETCH(QString, contact);
    QFETCH(QString, subject);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, remind);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    frmDate *w = newEntry();
    QVERIFY(w);
    // The window has to be active before the focus can be read back through focusWidget().
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    text(w, "txtContact")->setText(contact);
    text(w, "txtSubject")->setText(subject);
    combo(w, "txtStart")->setEditText(start);
    combo(w, "txtEnd")->setEditText(end);
    combo(w, "txtRemind")->setEditText(remind);
    save(w);
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().text, message);
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(focusName(w), focus);
    QCOMPARE(rows(), 0);
    QCOMPARE(frmDate::instance(), w);
    // The box named comes back with its text selected: what the user types replaces it.
    Keys::type(QStringLiteral("13:00"));
    QWidget *box = w->focusWidget();
    const auto *c = qobject_cast<QComboBox *>(box);
    // The focused box is either a combo (its line edit holds the text) or a plain line edit such
    // as txtContact or txtSubject.
    const auto *e = c ? c->lineEdit() : qobject_cast<QLineEdit *>(box);
    QVERIFY(e);
    QCOMPARE(e->text(), QStringLiteral("13:00"));
}

// A successful save closes the editor and writes the day as yyyy-MM-dd and the times zero-padded.
void tst_frmDate::newAppointmentIsStored()
{
    frmDate *w = newEntry();
    QVERIFY(w);
    // One-digit hours pass, and times compare as times.
    combo(w, "txtStart")->setEditText(QStringLiteral("9:00"));
    combo(w, "txtEnd")->setEditText(QStringLiteral("10:00"));
    w->findChild<QPlainTextEdit *>(QStringLiteral("txtNotes"))
        ->setPlainText(QStringLiteral("Α\nΒ"));
    save(w);
    QVERIFY(!frmDate::instance());
    // The reminder stays at 09:30, half an hour before the opening start of 10:00. Changing the
    // start to 9:00 does not move it. "End" is quoted because END is an SQL keyword; the notes'
    // line break is stored as typed.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Day || ' ' || Start || '-' || \"End\" || ' ' || "
                                           "Remind || ' ' || notes FROM Dates")),
             QVariant(QStringLiteral("2026-03-20 09:00-10:00 09:30 Α\nΒ")));
}

// Accepted forms are H:MM, H.MM, HHMM and HMM, all stored as HH:MM. Refused are minutes past 59,
// hours past 23, one minute digit, five digits and two digits.
void tst_frmDate::typedTimes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("colon") << "9:30"
                           << "09:30";
    QTest::newRow("dot") << "9.30"
                         << "09:30";
    QTest::newRow("four digits") << "0930"
                                 << "09:30";
    // Three digits take the first as the hour: "930" gives 9 and 30, stored as "09:30".
    QTest::newRow("three digits") << "930"
                                  << "09:30";
    // "1030" takes two hour digits: 10 and 30, stored as "10:30".
    QTest::newRow("afternoon") << "1030"
                               << "10:30";
    QTest::newRow("dot, two-digit hour") << "10.30"
                                         << "10:30";
    // "960" would be 9 hours and 60 minutes, so it is refused.
    QTest::newRow("minutes past 59") << "960"
                                     << "";
    QTest::newRow("hour past 23") << "2430"
                                  << "";
    QTest::newRow("one minute digit") << "9.3"
                                      << "";
    QTest::newRow("five digits") << "09300"
                                 << "";
    QTest::newRow("two digits") << "93"
                                << "";
}

// The end is set to 23:00, so every accepted start (at most 10:30) lies before it and only the
// start check can fail. With Dates empty, an accepted start also brings no overlap question, so
// the message list must be empty.
void tst_frmDate::typedTimes()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    frmDate *w = newEntry(QStringLiteral("09:00"));
    QVERIFY(w);
    combo(w, "txtStart")->setEditText(typed);
    combo(w, "txtEnd")->setEditText(QStringLiteral("23:00"));
    save(w);
    if (stored.isEmpty()) {
        QCOMPARE(m_home->ui().lastMessage().text,
                 QStringLiteral("Δεν έχετε συμπληρώσει σωστά την ώρα έναρξης συνάντησης!"));
        QCOMPARE(rows(), 0);
        return;
    }
    QVERIFY(m_home->ui().messages().isEmpty());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Start FROM Dates")).toString(), stored);
}

// The editor is opened with end 09:30 before start 10:00, so the save stops on the end-time
// message.
void tst_frmDate::enterOnACheckMessageStays()
{
    frmDate *w = newEntry();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    combo(w, "txtEnd")->setEditText(QStringLiteral("09:30"));
    // The desktop's own box: Enter closes it, and the key's release then goes to the window
    // behind, as the window system sends it.
    setUi(nullptr);
    // save() does not return while that box is open. The timer, started first, polls every 10 ms
    // for the modal widget, presses Return on it and stops itself.
    QTimer press;
    press.setInterval(10);
    connect(&press, &QTimer::timeout, &press, [&press] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            press.stop();
            QTest::keyPress(box, Qt::Key_Return);
        }
    });
    press.start();
    save(w);
    setUi(&m_home->ui());
    // A stopped timer shows the box did appear and was answered.
    QVERIFY(!press.isActive());
    QCOMPARE(focusName(w), QStringLiteral("txtEnd"));
    // This stray release of Return is what reaches the editor after the box closes. It must not
    // move the focus off txtEnd.
    QTest::keyRelease(w->focusWidget(), Qt::Key_Return);
    QCOMPARE(focusName(w), QStringLiteral("txtEnd"));
    // Enter typed in the box itself still moves on.
    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    QCOMPARE(focusName(w), QStringLiteral("txtRemind"));
    QCOMPARE(rows(), 0);
}

// An existing appointment is placed against a new one on 2026-03-20. asked says whether saving
// must raise the overlap question.
void tst_frmDate::overlap_data()
{
    QTest::addColumn<QString>("oldStart");
    QTest::addColumn<QString>("oldEnd");
    QTest::addColumn<QString>("oldDay");
    QTest::addColumn<QString>("oldUser");
    QTest::addColumn<QString>("newStart");
    QTest::addColumn<QString>("newEnd");
    QTest::addColumn<bool>("asked");
    // Touching ends count as an overlap: 09:00-10:00 against 10:00-11:00 is asked, so the
    // boundaries are inclusive.
    QTest::newRow("end meets start") << "09:00"
                                     << "10:00"
                                     << "2026-03-20"
                                     << ""
                                     << "10:00"
                                     << "11:00" << true;
    QTest::newRow("start meets end") << "11:00"
                                     << "12:00"
                                     << "2026-03-20"
                                     << ""
                                     << "10:00"
                                     << "11:00" << true;
    QTest::newRow("holds the new one") << "08:00"
                                       << "12:00"
                                       << "2026-03-20"
                                       << ""
                                       << "09:00"
                                       << "10:00" << true;
    QTest::newRow("inside the new one") << "09:15"
                                        << "09:45"
                                        << "2026-03-20"
                                        << ""
                                        << "09:00"
                                        << "10:00" << true;
    // Another user's appointment at the same time is asked about too.
    QTest::newRow("other user") << "09:00"
                                << "10:00"
                                << "2026-03-20"
                                << "Νίκος"
                                << "09:30"
                                << "10:30" << true;
    // An appointment wholly earlier, or on another day, brings no question.
    QTest::newRow("before") << "07:00"
                            << "08:30"
                            << "2026-03-20"
                            << ""
                            << "09:00"
                            << "10:00" << false;
    QTest::newRow("other day") << "09:00"
                               << "10:00"
                               << "2026-03-21"
                               << ""
                               << "09:00"
                               << "10:00" << false;
}

// A Yes is queued only when a question is expected. Yes saves anyway, so both paths end with the
// old row and the new one.
void tst_frmDate::overlap()
{
    QFETCH(QString, oldStart);
    QFETCH(QString, oldEnd);
    QFETCH(QString, oldDay);
    QFETCH(QString, oldUser);
    QFETCH(QString, newStart);
    QFETCH(QString, newEnd);
    QFETCH(bool, asked);
    DatesFixture::addAppointment(*m_data, oldDay, oldStart, oldEnd, oldUser);
    frmDate *w = newEntry();
    QVERIFY(w);
    combo(w, "txtStart")->setEditText(newStart);
    combo(w, "txtEnd")->setEditText(newEnd);
    if (asked)
        m_home->ui().pushAnswer(MsgAnswer::Yes);
    save(w);
    QCOMPARE(m_home->ui().messages().size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(m_home->ui().lastMessage().text.startsWith(
            QStringLiteral("Υπάρχει και άλλη συνάντηση")));
    QCOMPARE(rows(), 2);
}

// Editing a row whose time overlaps only itself must not raise the overlap question, and the save
// updates that row in place instead of adding one.
void tst_frmDate::editNeverFindsItself()
{
    const qint64 aa = DatesFixture::addAppointment(
        *m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"), QStringLiteral("10:00"));
    QVERIFY(frmDate::openEdit(aa));
    frmDate *w = frmDate::instance();
    QVERIFY(w);
    // "Έλεγχος" is the subject addAppointment gives a row when none is passed.
    QCOMPARE(text(w, "txtSubject")->text(), QStringLiteral("Έλεγχος"));
    text(w, "txtSubject")->setText(QStringLiteral("Νέο θέμα"));
    save(w);
    QVERIFY(m_home->ui().messages().isEmpty());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Subject FROM Dates WHERE aa = ?"), {aa}),
             QVariant(QStringLiteral("Νέο θέμα")));
    QCOMPARE(rows(), 1);
}

// The new entry at 09:30 overlaps the stored 09:00-10:00 row.
void tst_frmDate::noToOverlapKeepsTheEntry()
{
    DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"),
                                 QStringLiteral("10:00"));
    frmDate *w = newEntry(QStringLiteral("09:30"));
    QVERIFY(w);
    w->activateWindow();
    // Answering No keeps the editor open with its typed text and stores nothing. The focus goes to
    // txtStart, so the user can change the time.
    m_home->ui().pushAnswer(MsgAnswer::No);
    save(w);
    QCOMPARE(frmDate::instance(), w);
    QCOMPARE(rows(), 1);
    QCOMPARE(text(w, "txtSubject")->text(), QStringLiteral("Εξέταση"));
    QCOMPARE(focusName(w), QStringLiteral("txtStart"));
}

// answer is what the user types into the day prompt, and stored is the day the row must then hold.
// "2026-03-20" means unchanged.
void tst_frmDate::moveDay_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("valid") << false << "25/03/2026"
                           << "2026-03-25";
    // One-digit day and month are read: "5/4/2026" gives 2026-04-05.
    QTest::newRow("one digit") << false << "5/4/2026"
                               << "2026-04-05";
    // A time after the date is ignored; only the day moves.
    QTest::newRow("with a time") << false << "25/03/2026 10:00"
                                 << "2026-03-25";
    QTest::newRow("empty") << false << ""
                           << "2026-03-20";
    QTest::newRow("cancel") << true << ""
                            << "2026-03-20";
    // An impossible date such as 31/02, and text that is no date, leave the row unchanged.
    QTest::newRow("31/02") << false << "31/02/2026"
                           << "2026-03-20";
    QTest::newRow("words") << false << "2026-03-25'; DROP TABLE Dates; --"
                           << "2026-03-20";
}

// The row always keeps its start, 09:00, so moving changes only the day.
void tst_frmDate::moveDay()
{
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    const qint64 aa = DatesFixture::addAppointment(
        *m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"), QStringLiteral("10:00"));
    if (cancel) {
        m_home->ui().pushInputCancel();
    } else {
        m_home->ui().pushInput(answer);
        // A day that cannot be read is asked for again, as typed; the user then cancels.
        if (stored == QStringLiteral("2026-03-20"))
            m_home->ui().pushInputCancel();
    }
    const bool moved = DateActions::changeDate(aa);
    // changeDate returns true exactly when the row ended on another day.
    QCOMPARE(moved, stored != QStringLiteral("2026-03-20"));
    // The first prompt's default is the fixed today, not the row's own day.
    QCOMPARE(m_home->ui().inputs().first().def, QStringLiteral("15/03/2026"));
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Day FROM Dates WHERE aa = ?"), {aa}),
             QVariant(stored));
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Start FROM Dates WHERE aa = ?"), {aa}),
             QVariant(QStringLiteral("09:00")));
    // An unreadable answer gives a message showing the date form, then a second prompt whose
    // default is the rejected text, which the queued cancel ends.
    if (!moved && !cancel) {
        QCOMPARE(m_home->ui().lastMessage().text, GreekLocale::typedDateForm());
        QCOMPARE(m_home->ui().inputs().size(), 2);
        QCOMPARE(m_home->ui().inputs().last().def, answer);
    }
    // Cancelling the first prompt gives no message at all.
    if (cancel)
        QVERIFY(m_home->ui().messages().isEmpty());
}

// Retargeting an editor that holds unsaved changes asks first. The rows must never swap data.
void tst_frmDate::retargetAsksAndNeverMixesRows()
{
    const qint64 first =
        DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"),
                                     QStringLiteral("10:00"), {}, QStringLiteral("Πρώτη"));
    const qint64 second =
        DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-22"), QStringLiteral("12:00"),
                                     QStringLiteral("13:00"), {}, QStringLiteral("Δεύτερη"));
    QVERIFY(frmDate::openEdit(first));
    frmDate *w = frmDate::instance();
    text(w, "txtSubject")->setText(QStringLiteral("Αλλαγμένη"));

    // No: the editor stays on its own work.
    m_home->ui().pushAnswer(MsgAnswer::No);
    QVERIFY(!frmDate::openEdit(second));
    QCOMPARE(m_home->ui().messages().size(), 1);
    // aa is the editor's row key: after No it still points at the first row.
    QCOMPARE(w->aa, first);
    QCOMPARE(text(w, "txtSubject")->text(), QStringLiteral("Αλλαγμένη"));

    // Yes: the second appointment, whole, and a save writes only the second row.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    // After Yes the same window shows the second row in full, and the typed change to the first is
    // dropped. The save then writes only the second row, and the first keeps its original subject.
    QVERIFY(frmDate::openEdit(second));
    QCOMPARE(frmDate::instance(), w);
    QCOMPARE(text(w, "txtSubject")->text(), QStringLiteral("Δεύτερη"));
    QCOMPARE(combo(w, "txtStart")->currentText(), QStringLiteral("12:00"));
    save(w);
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT Subject || Day FROM Dates WHERE aa = ?"), {first}),
        QVariant(QStringLiteral("Πρώτη2026-03-20")));
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT Subject || Day FROM Dates WHERE aa = ?"), {second}),
        QVariant(QStringLiteral("Δεύτερη2026-03-22")));

    // Without changes nothing is asked.
    QVERIFY(frmDate::openEdit(first));
    QVERIFY(frmDate::openEdit(second));
    QCOMPARE(m_home->ui().messages().size(), 2);
}

// An unknown key is refused with the cancelled-appointment message, and no editor opens.
void tst_frmDate::vanishedRowSaysSoAndCloses()
{
    QVERIFY(!frmDate::openEdit(4711));
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Η συγκεκριμένη συνάντηση έχει ακυρωθεί !"));
    QVERIFY(!frmDate::instance());

    // Deleted by another copy while open: the save says so and writes nothing.
    const qint64 aa = DatesFixture::addAppointment(
        *m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"), QStringLiteral("10:00"));
    QVERIFY(frmDate::openEdit(aa));
    QVERIFY(m_data->execAsOtherCopy(QStringLiteral("DELETE FROM Dates WHERE aa = ?"), {aa}));
    // The save finds its row gone. It shows the same message, closes the editor and does not write
    // the row back.
    save(frmDate::instance());
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Η συγκεκριμένη συνάντηση έχει ακυρωθεί !"));
    QCOMPARE(rows(), 0);
    QVERIFY(!frmDate::instance());
}

// Changes are merged field by field against what another copy wrote after the editor opened.
void tst_frmDate::anotherCopysChangesStay()
{
    const qint64 aa = DatesFixture::addAppointment(
        *m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"), QStringLiteral("10:00"));
    QVERIFY(frmDate::openEdit(aa));
    frmDate *w = frmDate::instance();
    text(w, "txtSubject")->setText(QStringLiteral("Δικό μου"));
    QVERIFY(m_data->execAsOtherCopy(
        QStringLiteral("UPDATE Dates SET Location = 'Αθήνα', Subject = 'Άλλου' WHERE aa = ?"),
        {aa}));
    // Both changed the subject: asked, and Yes keeps this user's; the place stays the other's.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    save(w);
    // Only the subject was changed on both sides, so one Yes/No question is asked. The location,
    // changed only by the other copy, keeps the other copy's value.
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNo);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Subject || '/' || Location FROM Dates")),
             QVariant(QStringLiteral("Δικό μου/Αθήνα")));
    QVERIFY(!frmDate::instance());
}

void tst_frmDate::untouchedNotesKeepTheirLineEnds()
{
    // Notes written elsewhere end their lines with CR LF; another copy changes them while this
    // user changes only the subject: no question, and the other copy's notes stay.
    const qint64 aa = DatesFixture::addAppointment(
        *m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"), QStringLiteral("10:00"));
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Dates SET notes = ? WHERE aa = ?"),
                         {QStringLiteral("πρώτη\r\nδεύτερη"), aa}));
    QVERIFY(frmDate::openEdit(aa));
    frmDate *w = frmDate::instance();
    text(w, "txtSubject")->setText(QStringLiteral("Δικό μου"));
    QVERIFY(m_data->execAsOtherCopy(QStringLiteral("UPDATE Dates SET notes = 'Άλλου' WHERE aa = ?"),
                                    {aa}));
    // The stored notes keep CR LF while the editor holds them as text. No question is asked, and
    // the other copy's notes survive, which shows the notes the user left alone are not written
    // back as this user's change.
    save(w);
    QVERIFY(m_home->ui().messages().isEmpty());
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Subject || '/' || notes FROM Dates")),
             QVariant(QStringLiteral("Δικό μου/Άλλου")));
}

// Group 3 is checked here as a restricted group: its user may open, delete or move only their own
// rows.
void tst_frmDate::restrictedUserOwnRowsOnly()
{
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    MainMod::gUserName = QStringLiteral("Μαρία");
    const qint64 other =
        DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"),
                                     QStringLiteral("10:00"), QStringLiteral("Νίκος"));
    // The owner stored in lower case and without the accent still counts as the logged-in user.
    const qint64 own =
        DatesFixture::addAppointment(*m_data, QStringLiteral("2026-03-21"), QStringLiteral("09:00"),
                                     QStringLiteral("10:00"), QStringLiteral("μαρια"));

    QVERIFY(!frmDate::openEdit(other));
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    // Even with a Yes queued for the delete question and a day queued for the move, both actions
    // on the other user's row are refused, and the day stays the same.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    QVERIFY(!DateActions::deleteAppointment(other));
    m_home->ui().pushInput(QStringLiteral("25/03/2026"));
    QVERIFY(!DateActions::changeDate(other));
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT Day FROM Dates WHERE aa = ?"), {other}),
             QVariant(QStringLiteral("2026-03-20")));

    QVERIFY(frmDate::openEdit(own));
    // On the user's own row the user selector is disabled, so the owner cannot be changed.
    QVERIFY(!combo(frmDate::instance(), "Combo1")->isEnabled());
    save(frmDate::instance());

    // A new one is the user's own, whatever the selector holds.
    frmDate *w = newEntry(QStringLiteral("15:00"));
    QVERIFY(w);
    // Picking another entry in the selector is ignored: both User and Entoleas get the logged-in
    // name.
    combo(w, "Combo1")->setCurrentIndex(1);
    save(w);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT \"User\" || '/' || Entoleas FROM Dates WHERE "
                                           "Start = '15:00'")),
             QVariant(QStringLiteral("Μαρία/Μαρία")));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    QVERIFY(DateActions::deleteAppointment(own));
    // Left are the other user's row and the new one; only the user's own row was deleted.
    QCOMPARE(rows(), 2);
}

// Printing goes to a PDF file, whose extracted text must show the header name from Settings, the
// contact, the card's mobile, the subject, the date as dd/MM/yyyy and both the first and last
// note.
void tst_frmDate::printoutReadsBack()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                  QStringLiteral("Ιατρείο Παππά"));
    m_data->exec(
        QStringLiteral("INSERT INTO Cards (επωνυμο, ονομα, ΚΙΝΗΤΟ) VALUES (?, ?, ?)"),
        {QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"), QStringLiteral("6944444444")});
    // max(code) picks the card just inserted, so the editor is tied to it and the printout can
    // show its mobile.
    const qint64 code = m_data->scalar(QStringLiteral("SELECT max(code) FROM Cards")).toLongLong();
    frmDate::openNew(code, QStringLiteral("Παπαδόπουλος Γιώργος"), QDate(2026, 3, 20),
                     QTime(10, 0));
    frmDate *w = frmDate::instance();
    QVERIFY(w);
    text(w, "txtSubject")->setText(QStringLiteral("Εξέταση αίματος"));
    QString notes;
    // arg(i, 2, 10, '0') zero-pads each number: 0 gives "σημείωση00" and 14 gives "σημείωση14".
    for (int i = 0; i < 15; ++i)
        notes += QStringLiteral("σημείωση%1 ").arg(i, 2, 10, QLatin1Char('0'));
    w->findChild<QPlainTextEdit *>(QStringLiteral("txtNotes"))->setPlainText(notes.trimmed());
    const QString pdf = m_home->file(QStringLiteral("appointment.pdf"));
    // The factory ignores the printer name it is given and returns a PDF job writing to pdf, which
    // is captured by reference and outlives the print call.
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    w->cmdPrint_Click();
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY(m_home->ui().lastMessage().text.startsWith(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")));
    const QString printed = Support::pdfText(pdf);
    for (const QString &t :
         {QStringLiteral("Ιατρείο Παππά"), QStringLiteral("Πελάτης: Παπαδόπουλος Γιώργος"),
          QStringLiteral("6944444444"), QStringLiteral("Εξέταση αίματος"),
          QStringLiteral("20/03/2026"), QStringLiteral("σημείωση00"), QStringLiteral("σημείωση14")})
        QVERIFY2(printed.contains(t), qPrintable(t));
    // Nothing printed was stored.
    QCOMPARE(rows(), 0);
}

// The hooks are replaced by recorders: card windows shown are collected in order, and refills of a
// card's appointment list are counted.
void tst_frmDate::cardHandOver()
{
    QList<qint64> cardsShown;
    int refills = 0;
    Hooks::showCardInWindow.set([&](qint64 code, bool) { cardsShown << code; });
    Hooks::refillCardAppointments.set([&] { ++refills; });

    // A card's new appointment: today, from the next half hour.
    Hooks::newAppointment(12, QStringLiteral("Παπαδόπουλος Γιώργος"));
    frmDate *w = frmDate::instance();
    QVERIFY(w);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblDate"))->text(),
             QStringLiteral("15/03/2026"));
    QCOMPARE(combo(w, "txtStart")->currentText(), QStringLiteral("10:30"));
    QCOMPARE(combo(w, "txtEnd")->currentText(), QStringLiteral("11:00"));
    QCOMPARE(combo(w, "txtRemind")->currentText(), QStringLiteral("10:00"));
    QCOMPARE(text(w, "txtContact")->text(), QStringLiteral("Παπαδόπουλος Γιώργος"));
    w->cmdCard_Click();

    // A card picked in the search becomes the appointment's.
    m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα) VALUES (7, ?, ?)"),
                 {QStringLiteral("Νίκου"), QStringLiteral("Άννα")});
    // The search button runs a modal picker and blocks. The callback runs once that picker opens:
    // it types part of a surname, presses Enter to search, selects the first row and confirms.
    Support::onNextModal([](QWidget *picker) {
        auto *box = Support::child<QLineEdit>(picker, QStringLiteral("Text1_0"));
        box->setText(QStringLiteral("νίκ"));
        QTest::keyClick(box, Qt::Key_Return);
        auto *list = Support::child<QAbstractItemView>(picker, QStringLiteral("ListView1"));
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
    });
    w->findChild<QPushButton *>(QStringLiteral("CmdSearch"))->click();
    // The picked card's surname and name become the contact, and the card button then shows card
    // 7.
    QCOMPARE(text(w, "txtContact")->text(), QStringLiteral("Νίκου Άννα"));
    w->cmdCard_Click();
    QCOMPARE(cardsShown, (QList<qint64>{12, 7}));

    // The day changes on a double-click of the date.
    m_home->ui().pushInput(QStringLiteral("18/03/2026"));
    // changeDay reads the queued "18/03/2026" through the day prompt.
    w->changeDay();
    text(w, "txtSubject")->setText(QStringLiteral("Εξέταση"));
    save(w);
    // The save refills the card's appointment list once and stores card 7 on the new day.
    QCOMPARE(refills, 1);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT codecard || ' ' || Day FROM Dates")),
             QVariant(QStringLiteral("7 2026-03-18")));

    // Without a card the card button does nothing.
    const qint64 aa = DatesFixture::addAppointment(
        *m_data, QStringLiteral("2026-03-20"), QStringLiteral("09:00"), QStringLiteral("10:00"));
    Hooks::editAppointment(aa);
    QVERIFY(frmDate::instance());
    // The row from addAppointment is opened with no card here, so the button shows nothing and the
    // list stays at two entries.
    frmDate::instance()->cmdCard_Click();
    QCOMPARE(cardsShown.size(), 2);
}

void tst_frmDate::userSelector_data()
{
    QTest::addColumn<int>("group");
    QTest::newRow("ordinary") << 2;
    QTest::newRow("restricted") << 3;
}

// Two users are added in group 2 before the editor opens, so the selector lists them.
void tst_frmDate::userSelector()
{
    QFETCH(int, group);
    for (const char *name : {"Βασίλης", "Άννα"})
        QVERIFY(
            UsersStore::addUser(m_data->users(), QString::fromUtf8(name), QStringLiteral("p"), 2)
                .ok());
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = group;
    MainMod::gUserName = QStringLiteral("Άννα");
    frmDate *w = newEntry();
    QVERIFY(w);
    QComboBox *users = combo(w, "Combo1");
    QStringList entries;
    for (int i = 0; i < users->count(); ++i)
        entries << users->itemText(i);
    // The list starts with an empty entry, then Admin, then the users in alphabetical order, and
    // it preselects the logged-in user.
    QCOMPARE(entries, (QStringList{QString(), QStringLiteral("Admin"), QStringLiteral("Άννα"),
                                   QStringLiteral("Βασίλης")}));
    QCOMPARE(users->currentText(), QStringLiteral("Άννα"));
    QVERIFY(users->isVisible());
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("Label7"))->isVisible());
    // The selector and its label show for every group, but only a group other than 3 may change
    // the owner.
    QCOMPARE(users->isEnabled(), group != 3);
    if (group == 3)
        return;
    // The entry picked in the light-yellow list shows in the selection colours, its text
    // readable on them.
    users->showPopup();
    QAbstractItemView *list = users->view();
    QTRY_VERIFY(list->isVisible());
    const QRect row = list->visualRect(list->currentIndex());
    const QImage shot = list->viewport()->grab().toImage();
    // Sampling 2 px inside the row's left edge at its vertical centre reads the row's fill, not
    // its text.
    const QColor ground = shot.pixelColor(row.left() + 2, row.center().y());
    // The picked row must not show the list's light-yellow ground or plain white.
    QVERIFY2(ground != QColor(0xFF, 0xFF, 0xC0) && ground != QColor(Qt::white),
             qPrintable(ground.name()));
    const QColor ink = list->palette().color(QPalette::HighlightedText);
    // Lightness runs 0..255, so a gap above 100 between the ground and the highlighted text keeps
    // the text readable.
    QVERIFY2(qAbs(ground.lightness() - ink.lightness()) > 100,
             qPrintable(ground.name() + QLatin1Char(' ') + ink.name()));
    users->hidePopup();
}

// Enter in the one-line boxes moves the focus on, as Tab would.
void tst_frmDate::enterMovesOn()
{
    frmDate *w = newEntry();
    QVERIFY(w);
    Keys::focus(text(w, "txtSubject"));
    Keys::press(Qt::Key_Return);
    QCOMPARE(focusName(w), QStringLiteral("txtLocation"));
    // The notes keep Enter as a new line ...
    auto *notes = w->findChild<QPlainTextEdit *>(QStringLiteral("txtNotes"));
    Keys::focus(notes);
    Keys::type(QStringLiteral("a"));
    Keys::press(Qt::Key_Return);
    Keys::type(QStringLiteral("b"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("a\nb"));
    // ... and Tab goes on to the end time, as the tab order says, and back.
    Keys::press(Qt::Key_Tab);
    // Tab leaves the notes for txtEnd, the next box in the tab order. The notes text stays
    // unchanged, so Tab adds no tab character.
    QCOMPARE(focusName(w), QStringLiteral("txtEnd"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("a\nb"));
    Keys::press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(w), QStringLiteral("txtNotes"));
}

// One row holds a single 130-character word with no blank, so the printout must break it. The
// other holds 40 words, longer than a line, beside a 90-character subject.
void tst_frmDate::notesFitTheWidth_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("subject");
    QTest::newRow("130 Ω without a blank") << QString(130, u'Ω') << QStringLiteral("Εξέταση");
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("ΣΗΜΕΙΩΣΗ%1 ").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("words past a line, a long subject") << words.trimmed() << QString(90, u'Ψ');
}

void tst_frmDate::notesFitTheWidth()
{
    // The notes wrap by their width on paper: every word within the printable area, nothing
    // left out.
    QFETCH(QString, notes);
    QFETCH(QString, subject);
    // Opened directly so the subject comes from the data row.
    frmDate::openNew(0, QStringLiteral("Παπαδόπουλος"), QDate(2026, 3, 20), QTime(10, 0));
    frmDate *w = frmDate::instance();
    QVERIFY(w);
    text(w, "txtSubject")->setText(subject);
    w->findChild<QPlainTextEdit *>(QStringLiteral("txtNotes"))->setPlainText(notes);
    const QString pdf = m_home->file(QStringLiteral("appointment.pdf"));
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    w->cmdPrint_Click();
    const QList<Support::PdfWord> words = Support::pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    // A4 in points, less the quarter-inch border the PDF printer keeps.
    const QRectF printable(QPointF(18, 18), QPointF(595.28 - 18, 841.89 - 18));
    QString printed;
    for (const Support::PdfWord &word : words) {
        // Half a point of slack lets word boxes that land on the border through after rounding.
        QVERIFY2(printable.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box),
                 qPrintable(QStringLiteral("%1 at %2..%3")
                                .arg(word.text)
                                .arg(word.box.left())
                                .arg(word.box.right())));
        printed += word.text;
    }
    // The extracted words are joined without blanks, so the blanks are removed from the notes. A
    // long word broken over lines then still matches as one run of text.
    QString all = notes;
    all.remove(u' ');
    QVERIFY2(printed.contains(all), qPrintable(printed));
    QVERIFY2(printed.contains(subject), qPrintable(printed));
}

QTEST_MAIN(tst_frmDate)
#include "tst_frmDate.moc"
