// The appointments of a period: the list, its user filter and the report of the user's days.
#include "calendar/CalendarCommands.h"
#include "calendar/DatesListStore.h"
#include "calendar/DatesReport.h"
#include "calendar/frmDate.h"
#include "calendar/frmDatesShow.h"
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "printing/BandedReport.h"
#include "printing/ReportPreview.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

// Tests the window that lists a period's appointments, the store query behind it, and the
// day-grouped report with its preview and PDF output. Each test starts from init, which starts the
// fixture, fixes the clock at 15/03/2026 10:30, points the data path at the fixture's folder and
// registers the calendar commands. Rows go straight into the Dates table through add. The window's
// widgets are reached by object name: ListView1 is the list, Combo1 the user selector, txtFrom and
// txtTo the period boxes, lblClick_0 refills and lblClick_1 prints. The helpers view, text,
// subjects, refresh and typedReport all use m_window, so open must have run first; report tests
// wait for the off-thread job to end before looking for the visible preview.
class tst_datesshow : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void period_data();
    void period();
    void nullsShowEmpty();
    void opensOnTheComingWeek();
    void badDateSaysSo();
    void userSelector();
    void restrictedWithoutUsersFile();
    void doubleClickOpensTheAppointment();
    void longPeriodFillsWholeAndYieldsToRefillAndClose();
    void monthListsEveryDayInOrder_data();
    void monthListsEveryDayInOrder();
    void periodIsReadFromTheListIndex();
    void reportGroupsByDay();
    void reportTitle_data();
    void reportTitle();
    void reportPrintsTypedPeriod();
    void reportToPdf();
    void reportReadsBackAsTyped();

private:
    // Inserts one Dates row with codecard 0 and location 'Γραφείο'. A default-constructed QVariant
    // binds SQL NULL, while the QString() default for entoleas stores empty text, so the two kinds
    // of missing value can both be set up.
    void add(const QVariant &day, const QVariant &start, const QVariant &end, const QVariant &user,
             const QString &subject, const QVariant &contact = QStringLiteral("Πάππας"),
             const QVariant &notes = QVariant(), const QVariant &entoleas = QString());
    // Column 1 of every row of the list, in list order; the tests use it as the row's subject.
    [[nodiscard]] QStringList subjects() const;
    // Opens the window and lets its first fill run.
    void open();
    [[nodiscard]] QTreeView *view() const;
    [[nodiscard]] QString text(int row, int column) const;
    void refresh();
    // The report of the dates typed in the boxes, saved from its preview, as words.
    [[nodiscard]] QList<Support::PdfWord> typedReport(const QString &from, const QString &to);
    // Returns the last visible ReportPreview found among the top-level widgets, or null when none
    // is showing.
    [[nodiscard]] static ReportPreview *openPreview();

    // Set by open and dereferenced by the helpers without a check; it is reset in cleanup and
    // after a test has let the window close itself.
    frmDatesShow *m_window = nullptr;
};

void tst_datesshow::init()
{
    startFixture();
    // The fixed clock drives the window's opening week, 15 to 22 March here, and the date printed
    // in the report's letterhead.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    // The code under test then reads the fixture's own data, so each test starts from the rows it
    // adds itself.
    MainMod::gDataPath = m_data->folder();
    CalendarCommands::registerCommands();
}

void tst_datesshow::cleanup()
{
    // Reset so no later test reuses this test's window pointer.
    m_window = nullptr;
    finishFixture();
}

void tst_datesshow::add(const QVariant &day, const QVariant &start, const QVariant &end,
                        const QVariant &user, const QString &subject, const QVariant &contact,
                        const QVariant &notes, const QVariant &entoleas)
{
    // Nine placeholders bound in order: the start value is bound twice, once as Start and once as
    // Remind. End and User are quoted because both are SQL keywords.
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Dates (contact, codecard, Subject, Location, Day, Start, "
                       "\"End\", Remind, notes, \"User\", Entoleas) "
                       "VALUES (?, 0, ?, 'Γραφείο', ?, ?, ?, ?, ?, ?, ?)"),
        {contact, subject, day, start, end, start, notes, user, entoleas}));
}

void tst_datesshow::open()
{
    m_window = frmDatesShow::bringForward();
    QCoreApplication::processEvents();
}

QTreeView *tst_datesshow::view() const
{
    return Support::child<QTreeView>(m_window, QStringLiteral("ListView1"));
}

QString tst_datesshow::text(int row, int column) const
{
    // An out-of-range row or column gives an invalid index, whose data converts to an empty
    // string.
    return view()->model()->index(row, column).data().toString();
}

QStringList tst_datesshow::subjects() const
{
    QStringList out;
    for (int i = 0; i < view()->model()->rowCount(); ++i)
        out << text(i, 1);
    return out;
}

void tst_datesshow::refresh()
{
    // The click returns before a long fill is done, so callers that need the full list use QTRY_
    // to wait for it.
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_0")),
                      Qt::LeftButton);
}

ReportPreview *tst_datesshow::openPreview()
{
    ReportPreview *preview = nullptr;
    // If several previews are visible, the one found last wins.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ReportPreview *>(w); p && p->isVisible())
            preview = p;
    return preview;
}

void tst_datesshow::period_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QVariant>("user");
    QTest::addColumn<QStringList>("subjects");
    // Left invalid, so period passes std::nullopt and no user filter applies.
    const QVariant all;
    // Both ends count; rows by day, start, end whatever order they were stored in.
    QTest::newRow("ends included") << QDate(2026, 3, 10) << QDate(2026, 3, 20) << all
                                   << QStringList{"first", "early", "late", "o'brien", "last"};
    // Swapped bounds must give the same five rows as the forward period.
    QTest::newRow("reversed bounds") << QDate(2026, 3, 20) << QDate(2026, 3, 10) << all
                                     << QStringList{"first", "early", "late", "o'brien", "last"};
    // Equal bounds keep only the 15th, ordered by start and then end: early 08:00, late
    // 11:00-12:00, o'brien 11:00-13:00.
    QTest::newRow("one day") << QDate(2026, 3, 15) << QDate(2026, 3, 15) << all
                             << QStringList{"early", "late", "o'brien"};
    // Rows are stored as Admin and asked for as admin, so the match ignores case. The rows with no
    // user are left out.
    QTest::newRow("user, any case")
        << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QVariant(QStringLiteral("admin"))
        << QStringList{"before", "first", "early", "late"};
    // A quote in the name must not break the query; only the row stored as O'Neil matches.
    QTest::newRow("user with an apostrophe")
        << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QVariant(QStringLiteral("O'Neil"))
        << QStringList{"o'brien"};
    // An empty name matches both the NULL user of 'last' and the empty-text user of 'after'.
    QTest::newRow("no user: also rows without one")
        << QDate(2026, 3, 1) << QDate(2026, 3, 31) << QVariant(QString())
        << QStringList{"last", "after"};
}

void tst_datesshow::period()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QVariant, user);
    QFETCH(QStringList, subjects);
    const QString admin = QStringLiteral("Admin");
    // The rows are stored out of order so that the expected lists prove the store sorts them.
    add("2026-03-09", "09:00", "10:00", admin, "before");
    add("2026-03-15", "11:00", "12:00", admin, "late");
    add("2026-03-10", "09:00", "10:00", admin, "first");
    add("2026-03-15", "11:00", "13:00", QStringLiteral("O'Neil"), "o'brien");
    add("2026-03-15", "08:00", "09:00", admin, "early");
    // QVariant() stores a NULL user and QString() stores empty text: both forms of a missing user.
    add("2026-03-20", "23:30", "23:59", QVariant(), "last");
    add("2026-03-21", "00:00", "01:00", QString(), "after");
    // An invalid row value means no filter at all, as opposed to a filter on an empty name.
    std::optional<QString> who;
    if (user.isValid())
        who = user.toString();
    const auto rows = DatesListStore::inPeriod(m_data->main(), from, to, who);
    QVERIFY2(rows.ok(), qPrintable(rows.error));
    QStringList got;
    for (const Dates::Record &r : *rows.value)
        got << r.subject;
    QCOMPARE(got, subjects);
}

void tst_datesshow::nullsShowEmpty()
{
    // Log-in is on with group 1, so the selector is shown; index 0 is picked before the refill.
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 1;
    MainMod::gUserName = QStringLiteral("Admin");
    const QVariant null;
    // Start, end, contact, notes and Entoleas are all NULL; only the day and the subject have
    // values.
    add("2026-03-16", null, null, QStringLiteral("Admin"), "bare", null, null, null);
    add("2026-03-17", "10:00", "11:00", QStringLiteral("Admin"), "after it");
    open();
    Support::child<QComboBox>(m_window, QStringLiteral("Combo1"))->setCurrentIndex(0);
    refresh();
    QCOMPARE(view()->model()->rowCount(), 2);
    QCOMPARE(text(0, 1), QStringLiteral("bare"));
    QCOMPARE(text(0, 3), QStringLiteral("16/03/2026"));
    // Each checked column must come out empty rather than showing some text for a null. Row 1
    // shows that a set start still appears as 10:00 in column 4.
    for (int c : {0, 4, 5, 7})
        QVERIFY2(text(0, c).isEmpty(), qPrintable(QString::number(c)));
    QCOMPARE(text(1, 4), QStringLiteral("10:00"));
    // Null fields must not raise an error message.
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_datesshow::opensOnTheComingWeek()
{
    // Across a year's end; without user log-in there is no selector and no user columns.
    m_home->ui().setNow(QDateTime(QDate(2025, 12, 28), QTime(9, 0)));
    add("2026-01-04", "09:00", "10:00", QString(), "next year");
    add("2026-01-05", "09:00", "10:00", QString(), "too late");
    open();
    QCOMPARE(Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->text(),
             QStringLiteral("28/12/2025"));
    QCOMPARE(Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->text(),
             QStringLiteral("04/01/2026"));
    QCOMPARE(subjects(), QStringList{"next year"});
    QVERIFY(Support::child<QComboBox>(m_window, QStringLiteral("Combo1"))->isHidden());
    // Six columns without log-in; userSelector reads columns 6 and 7, which appear only with it.
    QCOMPARE(view()->model()->columnCount(), 6);
}

void tst_datesshow::badDateSaysSo()
{
    open();
    // 31 February does not exist, so the refill fails with a critical message instead of filling
    // the list.
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText("31/02/2026");
    refresh();
    const auto msg = m_home->ui().lastMessage();
    QVERIFY2(msg.text.startsWith(QStringLiteral("Πρόβλημα κατά την επεξεργασία των δεμένων! \n"
                                                "Ελέγχετε τα πεδία της ημερομηνίας! ")),
             qPrintable(msg.text));
    QCOMPARE(msg.icon, MsgIcon::Critical);
    QCOMPARE(msg.title, QStringLiteral("Μήνυμα λάθους"));
}

void tst_datesshow::userSelector()
{
    // The stored spelling is O'Neil in group 3; the selector must show this stored form and stay
    // locked.
    QVERIFY(UsersStore::addUser(m_data->users(), QStringLiteral("O'Neil"), QStringLiteral("p"), 3)
                .ok());
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    // Typed in another case than stored.
    MainMod::gUserName = QStringLiteral("o'neil");
    add("2026-03-16", "09:00", "10:00", QStringLiteral("O'Neil"), "mine", "Πάππας", QVariant(),
        QStringLiteral("Admin"));
    add("2026-03-16", "10:00", "11:00", QStringLiteral("Admin"), "theirs");
    open();
    auto *users = Support::child<QComboBox>(m_window, QStringLiteral("Combo1"));
    // Shown as stored, not as typed at log-in.
    QCOMPARE(users->currentText(), QStringLiteral("O'Neil"));
    QVERIFY(!users->isEnabled());
    // Only the logged-in user's row is listed; Admin's row is filtered out.
    QCOMPARE(subjects(), QStringList{"mine"});
    // With log-in the list gains an eighth column, headed Εντολέας.
    QCOMPARE(view()->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Εντολέας"));
    QCOMPARE(text(0, 6), QStringLiteral("O'Neil"));
    QCOMPARE(text(0, 7), QStringLiteral("Admin"));
    // Widths are kept under the shared keys.
    view()->setColumnWidth(1, 150);
    QVERIFY(m_window->close());
    // close() must succeed for the widths to be saved. The check only bounds the stored values and
    // does not tie them to the 150 just set.
    QVERIFY(Settings::getInt(QStringLiteral("lvDates"), QStringLiteral("Subject"), 0) > 1000);
    QVERIFY(Settings::getInt(QStringLiteral("lvDates"), QStringLiteral("Εντολέας"), 0) > 0);
}

void tst_datesshow::restrictedWithoutUsersFile()
{
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    MainMod::gUserName = QStringLiteral("Νίκος");
    add("2026-03-16", "09:00", "10:00", QStringLiteral("Νίκος"), "mine");
    add("2026-03-16", "10:00", "11:00", QStringLiteral("Admin"), "theirs");
    // The users cannot be read: the selector stays unfilled.
    QSqlQuery drop(m_data->users());
    QVERIFY(drop.exec(QStringLiteral("DROP TABLE Users")));
    open();
    // Exactly one message is shown for the unreadable users table, and the list still filters by
    // the logged-in name.
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(subjects(), QStringList{"mine"});
}

void tst_datesshow::doubleClickOpensTheAppointment()
{
    add("2026-03-16", "09:00", "10:00", QString(), "open me");
    open();
    QCOMPARE(view()->model()->rowCount(), 1);
    // The signal is emitted directly on a cell of column 2 instead of simulating the mouse.
    emit view()->doubleClicked(view()->model()->index(0, 2));
    frmDate *editor = frmDate::instance();
    QVERIFY(editor);
    // aa is the editor's record key; it must equal the key the window keeps for row 0.
    QVERIFY(editor->aa > 0);
    QCOMPARE(editor->aa, m_window->rowKey(0));
    QCOMPARE(Support::child<QLineEdit>(editor, QStringLiteral("txtSubject"))->text(),
             QStringLiteral("open me"));
}

void tst_datesshow::longPeriodFillsWholeAndYieldsToRefillAndClose()
{
    // Far more than a screen, and long enough to read that the fill shows rows and yields
    // before it has them all.
    const int n = 40000;
    // A recursive CTE inserts n rows on the 16th with zero-padded subjects a00001 to a40000. Start
    // is hh:mm from i/3600 and (i/60)%60; for example, i=3725 gives 01:02. Start therefore never
    // decreases as i grows, so a00001 can come first.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Dates (contact, codecard, Subject, Location, Day, Start, \"End\", "
            "\"User\") "
            "SELECT 'Πάππας', 0, printf('a%05d', i), 'Γραφείο', '2026-03-16', "
            "printf('%02d:%02d', i / 3600, (i / 60) % 60), '23:59', '' FROM k"),
        {n}));
    add("2026-03-18", "09:00", "10:00", QString(), "other day");
    open();
    // n rows of the 16th plus the single row of the 18th, which comes last at row n.
    QCOMPARE(view()->model()->rowCount(), n + 1);
    QCOMPARE(text(0, 1), QStringLiteral("a00001"));
    QCOMPARE(text(n, 1), QStringLiteral("other day"));

    const auto setDay = [this](const QString &day) {
        Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText(day);
        Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText(day);
    };
    // Another period asked for while the list fills: that fill stops and the new one follows.
    int shown = -1;
    // Once the fill shows its first rows (it hears events before them too).
    const auto rowsShow = [this, n] {
        // The old rows stay until the new ones replace them.
        const int rows = view()->model()->rowCount();
        // More than n rows means the old full list is still shown, and 0 means nothing is shown
        // yet. True therefore marks a new fill that is only partly shown.
        return rows > 0 && rows <= n;
    };
    // The callback is armed before the refill starts. It asks for the 18th while the first refill
    // is still partial.
    Support::onceReady(m_window, rowsShow, [&] {
        shown = view()->model()->rowCount();
        setDay(QStringLiteral("18/03/2026"));
        refresh();
    });
    refresh();
    // shown staying -1 would mean the list was never seen partly filled, so the fill never
    // yielded.
    QVERIFY2(shown > 0 && shown < n + 1, qPrintable(QString::number(shown)));
    // The stopped fill must leave no rows of the 16th behind once the new fill is done.
    QTRY_COMPARE(subjects(), QStringList{"other day"});

    // Closed while it fills: it closes once the fill has stopped.
    setDay(QStringLiteral("16/03/2026"));
    // The QPointer turns null when the window is deleted; that is how the deferred close is seen.
    const QPointer<frmDatesShow> window = m_window;
    shown = -1;
    Support::onceReady(m_window, rowsShow, [&] {
        shown = view()->model()->rowCount();
        // close() returns false here because the fill is still running.
        QVERIFY(!window->close());
    });
    refresh();
    // The upper bound is n this time, since the 16th alone has n rows.
    QVERIFY2(shown > 0 && shown < n, qPrintable(QString::number(shown)));
    QTRY_VERIFY(window.isNull());
    // The window is already gone, so the pointer is dropped before cleanup uses it.
    m_window = nullptr;
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_datesshow::monthListsEveryDayInOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("listed");
    const QStringList month{"1st", "16th", "16th, evening", "17th", "31st"};
    // Both bounds count: '1st' at 00:00 and '31st' at 23:00 sit on the edges, while 'before' and
    // 'after' fall outside.
    QTest::newRow("a month") << "01/03/2026"
                             << "31/03/2026" << month;
    QTest::newRow("a month, reversed") << "31/03/2026"
                                       << "01/03/2026" << month;
    // Eight days and a week give the same rows, since nothing is stored between the 10th and the
    // 15th.
    QTest::newRow("eight days") << "10/03/2026"
                                << "17/03/2026" << QStringList{"16th", "16th, evening", "17th"};
    QTest::newRow("a week") << "11/03/2026"
                            << "17/03/2026" << QStringList{"16th", "16th, evening", "17th"};
}

void tst_datesshow::monthListsEveryDayInOrder()
{
    // A long period is read in parts at once: the list is still every day's rows, by day and
    // time, each once, the days where the parts meet and a day stored with its time included.
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    add("2026-03-31", "23:00", "23:30", QString(), "31st");
    // The day is stored with a time part. It must still count as the 16th and sort after the 09:00
    // row by its time.
    add("2026-03-16 18:00", "18:00", "19:00", QString(), "16th, evening");
    add("2026-03-17", "08:00", "09:00", QString(), "17th");
    add("2026-03-16", "09:00", "10:00", QString(), "16th");
    add("2026-03-01", "00:00", "01:00", QString(), "1st");
    add("2026-02-28", "09:00", "10:00", QString(), "before");
    add("2026-04-01", "09:00", "10:00", QString(), "after");
    open();
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText(from);
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText(to);
    refresh();
    // QTRY, since a long period's parts may arrive after refresh returns.
    QTRY_COMPARE(subjects(), listed);
}

void tst_datesshow::periodIsReadFromTheListIndex()
{
    // The list's columns in its order from one index, for every user or one: a period never
    // reads the appointments themselves nor sorts them.
    for (const std::optional<QString> &user :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(QStringLiteral("Μαρία"))}) {
        QVariantList values;
        QSqlQuery plan(m_data->main());
        // listedStatement returns the SQL and fills values with the bind values, which are then
        // bound in order.
        QVERIFY(plan.prepare(
            QStringLiteral("EXPLAIN QUERY PLAN ") +
            DatesListStore::listedStatement(QDate(2026, 3, 1), QDate(2026, 3, 31), user, values)));
        for (const QVariant &v : std::as_const(values))
            plan.addBindValue(v);
        QVERIFY(plan.exec());
        QString detail;
        while (plan.next())
            detail += plan.value(3).toString() + QLatin1Char('\n');
        // A covering index means the Dates table itself is never read. A TEMP B-TREE line would
        // mean a separate sort step.
        QVERIFY2(detail.contains(QLatin1String("USING COVERING INDEX Dates_list")) &&
                     !detail.contains(QLatin1String("TEMP B-TREE")),
                 qPrintable(detail));
    }
}

void tst_datesshow::reportGroupsByDay()
{
    const QString me = QStringLiteral("Admin");
    add("2026-03-17", "10:00", "11:00", me, "b-later");
    add("2026-03-17", "09:00", "12:00", me, "b-long");
    add("2026-03-17", "09:00", "10:00", me, "b-short");
    add("2026-03-15", "08:00", "09:00", me, "a");
    add("2026-03-16", "08:00", "09:00", QStringLiteral("Other"), "not mine");
    // Only rows of me from the 15th to the 22nd, so 'not mine' is left out.
    const auto rows =
        DatesListStore::inPeriod(m_data->main(), QDate(2026, 3, 15), QDate(2026, 3, 22), me);
    QVERIFY(rows.ok());
    const BandedReport::Report r = DatesReport::report(*rows.value, me);
    QCOMPARE(r.groupField, QStringLiteral("day"));
    QStringList printed;
    // The rows of the 17th sort by start and then end: b-short (09:00-10:00) before b-long
    // (09:00-12:00), then b-later at 10:00.
    for (qsizetype i = 0; i < r.records.size(); ++i)
        printed << r.records.value(i, "day") + u' ' + r.records.value(i, "start") + u' ' +
                       r.records.value(i, "subject");
    // A day heads its group once; no day without appointments of the user appears.
    QCOMPARE(printed, (QStringList{"15/03/2026 08:00 a", "17/03/2026 09:00 b-short",
                                   "17/03/2026 09:00 b-long", "17/03/2026 10:00 b-later"}));
}

void tst_datesshow::reportTitle_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("entoleas");
    // A user name adds itself in brackets to the page header and adds an Εντολέας label to the
    // detail band. An empty name drops both.
    QTest::newRow("log-in") << "Admin"
                            << "ΚΑΤΑΣΤΑΣΗ ΣΥΝΑΝΤΗΣΕΩΝ (Admin)" << true;
    QTest::newRow("no log-in") << ""
                               << "ΚΑΤΑΣΤΑΣΗ ΣΥΝΑΝΤΗΣΕΩΝ" << false;
}

void tst_datesshow::reportTitle()
{
    QFETCH(QString, user);
    QFETCH(QString, title);
    QFETCH(bool, entoleas);
    // An empty row list is enough, since the title and the bands are checked without data.
    const BandedReport::Report r = DatesReport::report({}, user);
    // The window title is in mixed case, while the page header is in upper case.
    QCOMPARE(r.title, QStringLiteral("Κατάσταση Συναντήσεων"));
    QCOMPARE(r.pageHeader.items.value(0).text, title);
    bool named = false;
    for (const BandedReport::Item &i : r.detail.items)
        named = named || i.text == QStringLiteral("Εντολέας:");
    QCOMPARE(named, entoleas);
}

void tst_datesshow::reportPrintsTypedPeriod()
{
    // The logged-in user's rows whatever the selector shows, over the dates in the boxes even
    // when the list still shows another period.
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 1;
    MainMod::gUserName = QStringLiteral("Admin");
    add("2026-03-16", "09:00", "10:00", QStringLiteral("Admin"), "shown");
    add("2026-03-16", "11:00", "12:00", QStringLiteral("Other"), "other user");
    add("2026-04-30", "09:00", "10:00", QStringLiteral("Admin"), "outside");
    open();
    Support::child<QComboBox>(m_window, QStringLiteral("Combo1"))->setCurrentIndex(0);
    refresh();
    // Only the To box changes after the refill, so the list still ends on 22/03 while the report
    // must run to 30/04.
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText("30/04/2026");
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    // The report is built off the GUI thread; up to 30 s is allowed for it.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    ReportPreview *preview = openPreview();
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Κατάσταση Συναντήσεων"));
    // Two of Admin's rows. Other's row is left out even though the selector was moved to index 0.
    QCOMPARE(preview->report().records.size(), 2);
    QCOMPARE(preview->report().records.value(0, "subject"), QStringLiteral("shown"));
    QCOMPARE(preview->report().records.value(1, "subject"), QStringLiteral("outside"));
    preview->close();
}

void tst_datesshow::reportToPdf()
{
    // The practice name is read from Settings and expected on the first page of the PDF.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                  QStringLiteral("Ιατρείο Παππά"));
    const QString me = QStringLiteral("Admin");
    add("2026-03-15", "09:00", "10:00", me, "Πρώτη", "Κώστας",
        QStringLiteral("γραμμή ένα\nγραμμή δύο\nγραμμή τρία"), QStringLiteral("Μαρία"));
    // 30 more rows spread over the 16th to the 20th by i%5, starting at 10:00 to 10:29, enough to
    // run past one page.
    for (int i = 0; i < 30; ++i)
        add(QStringLiteral("2026-03-%1").arg(16 + i % 5),
            QStringLiteral("10:%1").arg(i, 2, 10, QLatin1Char('0')), "11:00", me,
            QStringLiteral("Θέμα%1").arg(i, 2, 10, QLatin1Char('0')));
    const auto rows =
        DatesListStore::inPeriod(m_data->main(), QDate(2026, 3, 15), QDate(2026, 3, 22), me);
    QVERIFY(rows.ok());
    const QString pdf = m_home->file(QStringLiteral("dates.pdf"));
    const BandedReport::Report report = DatesReport::report(*rows.value, me);
    // Waits until the asynchronous export has called back.
    QVERIFY(Support::jobEnded([&](QObject *owner, auto then) {
        BandedReport::toPdf(owner, report, pdf, std::move(then));
    }));
    const QString text = Support::pdfText(pdf);
    // Pages in the extracted text are split on form feeds.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(text));
    QVERIFY(pages.at(0).contains(QStringLiteral("Ιατρείο Παππά")));
    QVERIFY(pages.at(0).contains(QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΣΥΝΑΝΤΗΣΕΩΝ (Admin)")));
    QVERIFY(pages.at(1).contains(QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΣΥΝΑΝΤΗΣΕΩΝ (Admin)")));
    QVERIFY(text.contains(QStringLiteral("γραμμή τρία")));
    QVERIFY(text.contains(QStringLiteral("Μαρία")));
    // Six day headings, one for each day with rows: the 15th and the 16th to the 20th.
    QCOMPARE(text.count(QStringLiteral("Ημερομηνία:")), 6);
    QString compact = text;
    // Whitespace is removed so the page counter matches however it was spaced; two pages, for
    // example, read 'Σελίδα:1/2'.
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY(compact.contains(QStringLiteral("Σελίδα:1/%1").arg(pages.size())));
}

QList<Support::PdfWord> tst_datesshow::typedReport(const QString &from, const QString &to)
{
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText(from);
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText(to);
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    (void)QTest::qWaitFor([] { return !OffThread::jobRunning(); }, 30000);
    ReportPreview *preview = openPreview();
    if (!preview)
        return {};
    const QString pdf = m_home->file(QStringLiteral("typed.pdf"));
    // Removed first, so a file left by an earlier call cannot pass as this export's output.
    QFile::remove(pdf);
    m_home->ui().pushFile(pdf);
    bool saved = false;
    preview->exportPdf([&saved](bool done) { saved = done; });
    (void)QTest::qWaitFor([] { return !OffThread::jobRunning(); }, 60000);
    preview->close();
    // Words only when the export reported success; otherwise an empty list, which callers check.
    return saved ? Support::pdfWords(pdf) : QList<Support::PdfWord>();
}

void tst_datesshow::reportReadsBackAsTyped()
{
    // A month of days with one to four appointments each, long subjects and notes, so days
    // start at every height of a page.
    const QString me = QStringLiteral("Admin");
    MainMod::gUserName = me;
    // i runs to day%4, giving one to four rows a day: the 4th has one and the 3rd has four. Notes
    // grow by 7 Ω per day, up to 217 on the 31st.
    for (int day = 1; day <= 31; ++day)
        for (int i = 0; i <= day % 4; ++i)
            add(QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0')),
                QStringLiteral("1%1:00").arg(i), QStringLiteral("1%1:30").arg(i), me,
                QString(60, u'Θ'), QStringLiteral("Πάππας"),
                QString(day * 7, u'Ω') + QStringLiteral(" σημειώσεις ") + QString(40, u'Ψ'));
    open();

    // The whole month first, to check layout over many pages.
    const QList<Support::PdfWord> month = typedReport("01/03/2026", "31/03/2026");
    QVERIFY(!month.isEmpty());
    // Every word within the printable area: A4 in points, less the PDF printer's border.
    const QRectF printable(QPointF(17.5, 17.5), QPointF(595.28 - 17.5, 841.89 - 17.5));
    int pages = 0;
    for (const Support::PdfWord &w : month) {
        QVERIFY2(printable.contains(w.box), qPrintable(QStringLiteral("%1 on page %2 at %3..%4")
                                                           .arg(w.text.left(20))
                                                           .arg(w.page)
                                                           .arg(w.box.left())
                                                           .arg(w.box.right())));
        pages = std::max(pages, w.page);
    }
    // More than three pages, so page breaks fall at varied heights within days.
    QVERIFY(pages > 3);
    // No page ends with a day's heading: below its last heading, a page has a row of that day.
    for (int page = 1; page <= pages; ++page) {
        // -1 marks 'none seen'. The largest top is taken as the lowest word, as the check below
        // assumes.
        double heading = -1;
        double row = -1;
        for (const Support::PdfWord &w : month) {
            if (w.page != page)
                continue;
            if (w.text == QStringLiteral("Ημερομηνία:"))
                heading = std::max(heading, w.box.top());
            if (w.text == QStringLiteral("Σημειώσεις:"))
                row = std::max(row, w.box.top());
        }
        // A page with no heading passes; otherwise a Σημειώσεις: label must lie lower than the
        // page's last heading.
        QVERIFY2(heading < 0 || row > heading, qPrintable(QString::number(page)));
    }

    // Two typed days: those days, and no other (today's date heads the letterhead).
    QSet<QString> dates;
    // Matches a whole word that has the dd/MM/yyyy shape.
    const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    for (const Support::PdfWord &w : typedReport("18/03/2026", "19/03/2026"))
        if (date.match(w.text).hasMatch())
            dates.insert(w.text);
    // 15/03/2026 is the fixed today set in init, printed in the letterhead.
    QCOMPARE(dates, (QSet<QString>{"15/03/2026", "18/03/2026", "19/03/2026"}));
}

QTEST_MAIN(tst_datesshow)
#include "tst_datesshow.moc"
