// The journal of movements: fill, filters, totals, failures and the print title.
#include "history/PeriodListWindow.h"
#include "history/frmHmerologio.h"
#include "kit/FormKit.h"
#include "kit/OffThread.h"
#include "kit/PeriodBoxes.h"
#include "kit/ThreadedFill.h"
#include "platform/DateBox.h"
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>

namespace {

// The turn of the event loop in which each watched widget painted: two paints in one turn reach
// the screen in the same frame.
class PaintTurns : public QObject
{
public:
    PaintTurns()
    {
        m_turns.setInterval(0);
        connect(&m_turns, &QTimer::timeout, this, [this] { ++m_turn; });
        m_turns.start();
    }
    void watch(QWidget *w, std::function<void()> painted)
    {
        w->installEventFilter(this);
        m_painted.insert(w, std::move(painted));
    }
    [[nodiscard]] int turn() const { return m_turn; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_painted.contains(watched))
            m_painted.value(watched)();
        return false;
    }

private:
    QTimer m_turns;
    int m_turn = 0;
    QHash<QObject *, std::function<void()>> m_painted;
};

} // namespace

class tst_frmHmerologio : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fill_data();
    void fill();
    void opensOnThisMonthUpToToday();
    void refusedPeriodKeepsTheTotals();
    void printTitleIsThePeriodShown();
    void doubleClickOpensTheCard();
    void refillStartsAtTheFirstRow();
    void totalsReachTheScreenWithTheirRows();
    void rowsAsStoredShowWhole();
    void amountsAddUpToTheLastDigit();
    void namesWithoutTheirIndex();
    void longPeriodPartsMeetWhole();
    void cardsAndReasonsSharedDownTheListStayEachRowsOwn();
    void periodPartsCoverItOnce_data();
    void periodPartsCoverItOnce();
    void columnWidthsAndPlaceAreKept();

private:
    void seed();
    void refresh();
    [[nodiscard]] QStringList reasons() const;
    [[nodiscard]] QAbstractItemModel *rows() const;
    [[nodiscard]] QString text(int row, int column) const;

    frmHmerologio *m_window = nullptr;
};

void tst_frmHmerologio::init()
{
    startFixture();
    // The clock is fixed before seeding and opening because the window's default period is the
    // current month up to today; with 15/03/2026 10:30 the boxes open as 01/03/2026 and
    // 15/03/2026.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    // The program's data path is pointed at the fixture's folder before the window opens, so the
    // window reads the same data that seed() writes through m_data.
    MainMod::gDataPath = m_data->folder();
    seed();
    // bringForward returns the window the remaining slots work on; each slot starts from a window
    // opened on freshly seeded data.
    m_window = frmHmerologio::bringForward();
    // The first fill follows the window's opening.
    QCoreApplication::processEvents();
}

void tst_frmHmerologio::cleanup()
{
    // The pointer is cleared before the fixture is finished, so no stale window pointer carries
    // over into the next slot's init.
    m_window = nullptr;
    finishFixture();
}

// Starts from an empty History, then adds two cards and six movements. The movements of 28/02 and
// 16/03 fall just outside the default period, one movement names a card code with no Cards row,
// one has null amounts, and the category name and one reason hold an apostrophe.
void tst_frmHmerologio::seed()
{
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM History")));
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) VALUES (2, ?, 0)"),
        {QStringLiteral("Γιατρός's")}));
    // Each card gets the first name "Όνομα <code>", which rowsAsStoredShowWhole later expects for
    // card 2.
    const auto card = [this](int code, const QString &surname, int category) {
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, category) "
                                            "VALUES (?, ?, ?, ?)"),
                             {code, surname, QStringLiteral("Όνομα %1").arg(code), category}));
    };
    card(1, QStringLiteral("Παππάς"), 2);
    card(2, QStringLiteral("Νικολάου"), 1);
    // Dates are bound as ISO text (yyyy-MM-dd), the form the later slots also store, some with a
    // time of day appended.
    const auto move = [this](const char *date, int card, const QString &reason,
                             const QVariant &debit, const QVariant &credit) {
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO History (ΗΜΕΡΟΜΗΝΙΑ, codecards, "
                                            "ΑΙΤΙΟΛΟΓΙΑ, ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) VALUES (?,?,?,?,?)"),
                             {QString::fromLatin1(date), card, reason, debit, credit}));
    };
    // A default-constructed QVariant binds as SQL NULL, so the 05/03 movement has neither debit
    // nor credit.
    const QVariant null;
    move("2026-02-28", 1, QStringLiteral("Πριν"), 7.0, 0.0);
    move("2026-03-01", 1, QStringLiteral("Επίσκεψη"), 10.0, 0.0);
    move("2026-03-05", 2, QStringLiteral("Ανάλυση 50%"), null, null);
    // Card 99 has no row in Cards, so the default debit total stays 10,00; counting this movement
    // would make it 1.010,00.
    move("2026-03-10", 99, QStringLiteral("Διαγραμμένη καρτέλα"), 1000.0, 0.0);
    move("2026-03-15", 2, QStringLiteral("Πληρωμή O'Brien"), 0.0, 1234.5);
    move("2026-03-16", 1, QStringLiteral("Μετά"), 100.0, 0.0);
}

void tst_frmHmerologio::refresh()
{
    // lblClick_0 refills the list from whatever the period, reason and category boxes hold at the
    // moment of the click.
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_0")),
                      Qt::LeftButton);
}

// Skips every row whose rowCode is 0. fill shows the list ends in two extra rows (a blank
// separator and the totals), and both are left out here, so only movements remain, in list order.
QStringList tst_frmHmerologio::reasons() const
{
    QStringList list;
    for (int i = 0; i < rows()->rowCount(); ++i) {
        if (ListWindowBase::rowCode(rows()->index(i, 0)) != 0)
            list << text(i, 3);
    }
    return list;
}

QAbstractItemModel *tst_frmHmerologio::rows() const
{
    // The model is looked up on every call rather than kept, so each read sees the view's model as
    // it stands after the latest fill.
    return Support::child<QTreeView>(m_window, QStringLiteral("ListView1"))->model();
}

QString tst_frmHmerologio::text(int row, int column) const
{
    // Reads the display text, so amounts come back already formatted, e.g. 1234.5 as "1.234,50".
    return rows()->index(row, column).data().toString();
}

// Each row gives both bounds as dd/MM/yyyy, a reason filter and a category name, then the reasons
// expected in list order and the two totals as formatted text.
void tst_frmHmerologio::fill_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");

    const QStringList all{QStringLiteral("Επίσκεψη"), QStringLiteral("Ανάλυση 50%"),
                          QStringLiteral("Πληρωμή O'Brien")};
    // The deleted card's movement of 10/03 is never listed nor counted.
    QTest::newRow("bounds inclusive") << "01/03/2026"
                                      << "15/03/2026"
                                      << ""
                                      << "" << all << "10,00"
                                      << "1.234,50";
    // The same period typed backwards lists the same rows and totals; fill also expects exactly
    // one message for this row only.
    QTest::newRow("reversed bounds") << "15/03/2026"
                                     << "01/03/2026"
                                     << ""
                                     << "" << all << "10,00"
                                     << "1.234,50";
    // Lower-case "o'brien" still finds "Πληρωμή O'Brien": the reason filter ignores case, and the
    // apostrophe reaches the query without breaking it.
    QTest::newRow("apostrophe") << "01/03/2026"
                                << "15/03/2026"
                                << "o'brien"
                                << "" << QStringList{QStringLiteral("Πληρωμή O'Brien")} << "0,00"
                                << "1.234,50";
    // A single space keeps only reasons that contain a space. "Επίσκεψη" drops out with its 10,00,
    // and the null amounts of "Ανάλυση 50%" add nothing, so the debit total is 0,00.
    QTest::newRow("single blank") << "01/03/2026"
                                  << "15/03/2026"
                                  << " "
                                  << ""
                                  << QStringList{QStringLiteral("Ανάλυση 50%"),
                                                 QStringLiteral("Πληρωμή O'Brien")}
                                  << "0,00"
                                  << "1.234,50";
    // "%" acts as a wildcard and matches every reason, not only the one that contains a percent
    // sign.
    QTest::newRow("percent is a pattern") << "01/03/2026"
                                          << "15/03/2026"
                                          << "%"
                                          << "" << all << "10,00"
                                          << "1.234,50";
    // "_" matches any single character, so "5_" finds the "50" of "Ανάλυση 50%" and nothing else.
    // That row's amounts are null, so both totals are 0,00.
    QTest::newRow("underscore is a pattern")
        << "01/03/2026"
        << "15/03/2026"
        << "5_"
        << "" << QStringList{QStringLiteral("Ανάλυση 50%")} << "0,00"
        << "0,00";
    // The period runs to 16/03 so that "Μετά" is included. Only card 1 is in this category, so its
    // debits add up to 10 + 100 = 110,00.
    QTest::newRow("category") << "01/03/2026"
                              << "16/03/2026"
                              << ""
                              << "Γιατρός's"
                              << QStringList{QStringLiteral("Επίσκεψη"), QStringLiteral("Μετά")}
                              << "110,00"
                              << "0,00";
    // "μετα", in lower case and without the accent, still finds "Μετά"; the reason and category
    // filters apply together.
    QTest::newRow("reason and category")
        << "01/03/2026"
        << "16/03/2026"
        << "μετα"
        << "Γιατρός's" << QStringList{QStringLiteral("Μετά")} << "100,00"
        << "0,00";
    // A period with no movements still ends in the separator and a totals row of 0,00 and 0,00.
    QTest::newRow("empty period") << "01/01/2020"
                                  << "31/01/2020"
                                  << ""
                                  << "" << QStringList{} << "0,00"
                                  << "0,00";
}

void tst_frmHmerologio::fill()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, reason);
    QFETCH(QString, category);
    QFETCH(QStringList, listed);
    QFETCH(QString, debit);
    QFETCH(QString, credit);

    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText(from);
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText(to);
    Support::child<QLineEdit>(m_window, QStringLiteral("txtAitia"))->setText(reason);
    auto *combo = Support::child<QComboBox>(m_window, QStringLiteral("Combo1"));
    // An empty category name finds the blank first entry of the combo, which means no category
    // filter.
    combo->setCurrentIndex(combo->findText(category));
    refresh();

    QCOMPARE(reasons(), listed);
    const int count = rows()->rowCount();
    // The list is the matching movements plus two rows: a blank separator, then the totals.
    QCOMPARE(count, listed.size() + 2);
    QCOMPARE(text(count - 2, 0), QStringLiteral(" "));
    QCOMPARE(text(count - 1, 3), QStringLiteral("ΣΥΝΟΛΑ"));
    // Columns 4 and 5 hold debit and credit; the totals row carries "ΣΥΝΟΛΑ" in the reason column.
    QCOMPARE(text(count - 1, 4), debit);
    QCOMPARE(text(count - 1, 5), credit);
    // The two labels repeat the totals row's figures behind their own prefixes.
    QCOMPARE(Support::child<QLabel>(m_window, QStringLiteral("Label1_3"))->text(),
             QStringLiteral("Χρέωση: ") + debit);
    QCOMPARE(Support::child<QLabel>(m_window, QStringLiteral("lblYpoloipo"))->text(),
             QStringLiteral("Πίστωση: ") + credit);
    if (listed.contains(QStringLiteral("Ανάλυση 50%"))) {
        // Null amounts read as 0 and never stop the list.
        const int row = int(listed.indexOf(QStringLiteral("Ανάλυση 50%")));
        QCOMPARE(text(row, 4), QStringLiteral("0,00"));
        QCOMPARE(text(row, 0), QStringLiteral("05/03/2026"));
    }
    // Reversed bounds are said before the same period is listed.
    const bool reversed = QString(QTest::currentDataTag()) == QLatin1String("reversed bounds");
    // Every row other than the reversed one must produce no message at all.
    QCOMPARE(m_home->ui().messages().size(), reversed ? 1 : 0);
    if (reversed)
        QVERIFY(m_home->ui().lastMessage().text.contains(QStringLiteral("«Έως»")));
}

void tst_frmHmerologio::opensOnThisMonthUpToToday()
{
    QCOMPARE(Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->text(),
             QStringLiteral("01/03/2026"));
    QCOMPARE(Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->text(),
             QStringLiteral("15/03/2026"));
    // Three movements fall in 01/03 to 15/03 once the movement of the missing card 99 is left out.
    QCOMPARE(reasons().size(), 3);
    auto *combo = Support::child<QComboBox>(m_window, QStringLiteral("Combo1"));
    // The blank entry is both the first item and the one selected on opening, so the first fill is
    // unfiltered.
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(combo->itemText(0), QString());
    QVERIFY(combo->findText(QStringLiteral("Γιατρός's")) > 0);
}

void tst_frmHmerologio::refusedPeriodKeepsTheTotals()
{
    auto *debit = Support::child<QLabel>(m_window, QStringLiteral("Label1_3"));
    auto *credit = Support::child<QLabel>(m_window, QStringLiteral("lblYpoloipo"));
    // The default fill's debit is the 10,00 of 01/03 only.
    QVERIFY(debit->text().endsWith(u"10,00"));
    const QString debitBefore = debit->text();
    const QString creditBefore = credit->text();
    // Typed as the user types it; the refresh button takes no focus from the box.
    Keys::focus(Support::child<QLineEdit>(m_window, QStringLiteral("txtTo")));
    // The keys go into the focused To box, giving 30 February 2026, a day that does not exist, so
    // the period is refused.
    Keys::type(QStringLiteral("30022026"));
    refresh();
    const auto msg = m_home->ui().lastMessage();
    QVERIFY2(msg.text.contains(QStringLiteral("Ελέγχετε τα πεδία της ημερομηνίας! ")),
             qPrintable(msg.text));
    QVERIFY(msg.icon == MsgIcon::Critical);
    QCOMPARE(msg.title, QStringLiteral("Μήνυμα λάθους"));
    // After the refusal the list is emptied, but both labels keep the totals of the last good
    // fill.
    QCOMPARE(debit->text(), debitBefore);
    QCOMPARE(credit->text(), creditBefore);
    QCOMPARE(rows()->rowCount(), 0);
}

void tst_frmHmerologio::printTitleIsThePeriodShown()
{
    std::shared_ptr<const RecordingSurface::Log> log;
    // The factory is called once per print job. It keeps the new surface's log in log, captured by
    // reference, so the log can be read after the job ends.
    PrintJobs::setFactory([&log](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        log = s->log();
        return s;
    });
    // The practice name saved here is expected on the printed page.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"), QStringLiteral("Ιατρείο"));
    // The boxes changed after the fill; the rows shown are still those of March.
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))
        ->setText(QStringLiteral("01/01/2020"));
    // lblClick_1 prints the list. The job runs off the GUI thread, so its end is awaited for up to
    // 60 s.
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QVERIFY(log && log->ended);
    const QStringList page = log->textsOnPage(1);
    // The title gives the period of the rows on screen, 01/03 to 15/03, not the 01/01/2020 now
    // typed in the From box.
    QVERIFY2(page.contains(QStringLiteral("Ημερολόγιο από 01/03/2026 έως 15/03/2026")),
             qPrintable(page.join(u'|')));
    QVERIFY(page.contains(QStringLiteral("Ιατρείο")));
    QVERIFY(page.contains(QStringLiteral("ΣΥΝΟΛΑ")));
    QVERIFY(m_home->ui().lastMessage().text.startsWith(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")));

    // A job that fails says so, and never that it was done.
    m_home->ui().clearRecords();
    PrintJobs::setFactory([](const QString &) -> std::unique_ptr<PrintSurface> {
        auto s = std::make_unique<RecordingSurface>();
        // The surface fails at step 1, so the job ends in failure; exactly one message follows,
        // and it does not report completion.
        s->failAtStep(1);
        return s;
    });
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY(!m_home->ui().lastMessage().text.contains(QStringLiteral("ολοκληρώθηκε")));
    // The factory is reset to empty so that later slots do not print through a recording or
    // failing surface.
    PrintJobs::setFactory({});
}

void tst_frmHmerologio::doubleClickOpensTheCard()
{
    QList<qint64> shown;
    // The hook is replaced so that a double click records the code it would have opened.
    Hooks::showCardInWindow.set([&shown](qint64 code, bool) { shown << code; });
    auto *view = Support::child<QTreeView>(m_window, QStringLiteral("ListView1"));
    // Row 0 is the 01/03 movement of card 1; the last row is the totals, which opens nothing, so
    // only code 1 is recorded.
    emit view->doubleClicked(rows()->index(0, 0));
    emit view->doubleClicked(rows()->index(rows()->rowCount() - 1, 0));
    QCOMPARE(shown, QList<qint64>{1});
}

void tst_frmHmerologio::refillStartsAtTheFirstRow()
{
    // Many screens of rows, the first of them on the first day.
    QVERIFY(m_data->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
        "INSERT INTO History (ΗΜΕΡΟΜΗΝΙΑ, codecards, ΑΙΤΙΟΛΟΓΙΑ, ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) "
        "SELECT printf('2026-03-%02d', 1 + i / 200), 1, 'Κίνηση ' || i, 1.0, 0.0 FROM n")));
    // The recursive insert adds 3000 movements for card 1, 200 per day: i / 200 runs 0 to 14, so
    // the dates are 01/03 to 15/03.
    auto *view = Support::child<QTreeView>(m_window, QStringLiteral("ListView1"));
    refresh();
    // The fill ends asynchronously, so the count is polled. With the seeded movements the list
    // holds more than 3000 rows.
    QTRY_VERIFY(rows()->rowCount() > 3000);
    view->scrollToBottom();
    // The view is scrolled away from the top before the refill, so a refill that kept the scroll
    // position would show here.
    QTRY_VERIFY(view->verticalScrollBar()->value() > 0);
    refresh();
    QTRY_VERIFY(rows()->rowCount() > 3000);
    QCoreApplication::processEvents();
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    // Point (5, 5) of the viewport lies in the first visible row, which must be model row 0.
    QCOMPARE(view->indexAt(QPoint(5, 5)).row(), 0);
    QCOMPARE(text(0, 0), QStringLiteral("01/03/2026"));
}

void tst_frmHmerologio::totalsReachTheScreenWithTheirRows()
{
    // A refill to another period: its totals are painted in the same turn as its rows, never
    // over the rows of the period before.
    auto *debit = Support::child<QLabel>(m_window, QStringLiteral("Label1_3"));
    // The view and the debit label are both watched, and their paints are compared by loop turn.
    auto *view = Support::child<QTreeView>(m_window, QStringLiteral("ListView1"));
    // Paint events arrive only once the window is exposed, so the watchers could record nothing
    // before this.
    QVERIFY(QTest::qWaitForWindowExposed(m_window->window()));
    // The list still shows March before the period changes.
    QCOMPARE(reasons().constFirst(), QStringLiteral("Επίσκεψη"));
    PaintTurns paints;
    int totalsAt = -1;
    QList<int> rowsAt;
    // February's only movement is "Πριν" with 7,00 debit, so a debit text ending in "7,00" marks
    // the first paint of the new totals.
    paints.watch(debit, [&] {
        if (totalsAt < 0 && debit->text().endsWith(u"7,00"))
            totalsAt = paints.turn();
    });
    // The rows as the view draws them: its first row's reason where the paint lands.
    paints.watch(view->viewport(), [&] {
        // The viewport turn is recorded each time the first visible row, read in its reason
        // column, is February's "Πριν".
        if (view->indexAt(QPoint(5, 5)).siblingAtColumn(3).data().toString() ==
            QStringLiteral("Πριν"))
            rowsAt << paints.turn();
    });
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))
        ->setText(QStringLiteral("01/02/2026"));
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))
        ->setText(QStringLiteral("28/02/2026"));
    refresh();
    QTRY_VERIFY(totalsAt >= 0 && !rowsAt.isEmpty());
    // The turn of the totals' first paint must be one in which the viewport painted February's
    // rows.
    QVERIFY2(rowsAt.contains(totalsAt), qPrintable(QStringLiteral("totals painted at turn %1, "
                                                                  "their rows at %2")
                                                       .arg(totalsAt)
                                                       .arg(rowsAt.constFirst())));
}

void tst_frmHmerologio::rowsAsStoredShowWhole()
{
    // A reason past 64 KiB (a row's texts kept with wider ends), an amount stored as text that
    // is no number (0, as ever, not the 12 SQLite would make of it), a date with a time of day.
    const QString longReason = QStringLiteral("Σημείωση ").repeated(8000);
    // "Σημείωση " is 9 characters, so the reason is 72000 characters, more than 65536. The debit
    // is text that is not a number, and the date carries a time of day.
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO History (ΗΜΕΡΟΜΗΝΙΑ, codecards, "
                       "ΑΙΤΙΟΛΟΓΙΑ, ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) VALUES (?,?,?,?,?)"),
        {QStringLiteral("2026-04-01 10:30:00"), 2, longReason, QStringLiteral("12,5"), 3.25}));
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText("01/04/2026");
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText("02/04/2026");
    refresh();
    // One movement plus the separator and totals rows gives 3 rows.
    QTRY_COMPARE(rows()->rowCount(), 3);
    QCOMPARE(text(0, 0), QStringLiteral("01/04/2026"));
    QCOMPARE(text(0, 1), QStringLiteral("Νικολάου"));
    QCOMPARE(text(0, 2), QStringLiteral("Όνομα 2"));
    QCOMPARE(text(0, 3), longReason);
    // The non-numeric text "12,5" shows as 0,00.
    QCOMPARE(text(0, 4), QStringLiteral("0,00"));
    QCOMPARE(text(0, 5), QStringLiteral("3,25"));
    // Row 2 is the totals row; its credit is the single 3,25, and the text debit adds nothing.
    QCOMPARE(text(2, 5), QStringLiteral("3,25"));
}

void tst_frmHmerologio::amountsAddUpToTheLastDigit()
{
    // Amounts that cents do not hold (a third, a sum past 20 million, 0.1 + 0.2) beside those
    // they do: each shown rounded, the totals of the amounts as stored.
    const auto move = [this](const QVariant &debit, const QVariant &credit) {
        // Every movement is for card 1 on 01/05/2026, so all four fall in a one-day period.
        QVERIFY(
            m_data->exec(QStringLiteral("INSERT INTO History (ΗΜΕΡΟΜΗΝΙΑ, codecards, "
                                        "ΑΙΤΙΟΛΟΓΙΑ, ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) VALUES (?,?,?,?,?)"),
                         {QStringLiteral("2026-05-01"), 1, QStringLiteral("Δόση"), debit, credit}));
    };
    // Three debits of one third each show as 0,33, but their stored sum is exactly 1, so the debit
    // total is 1 + 12.34 = 13,34 and not the 13,33 that adding the shown cents would give.
    move(1.0 / 3, 0.0);
    // The credits are 0 + 25000000.07 + (0.1 + 0.2) − 21474836.48. The first two give 3525163.59,
    // and adding 0.3 gives the 3.525.163,89 expected in the totals.
    move(1.0 / 3, 25000000.07);
    move(1.0 / 3, 0.1 + 0.2);
    move(12.34, -21474836.48);
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText("01/05/2026");
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText("01/05/2026");
    refresh();
    // Four movements plus the separator and totals rows give 6 rows.
    QTRY_COMPARE(rows()->rowCount(), 6);
    QStringList shown;
    for (int row = 0; row < 4; ++row)
        shown << text(row, 4) + QLatin1Char('|') + text(row, 5);
    // Rows of one date in the order the file gives them.
    shown.sort();
    QCOMPARE(shown,
             (QStringList{"0,33|0,00", "0,33|0,30", "0,33|25.000.000,07", "12,34|-21.474.836,48"}));
    QCOMPARE(text(5, 4), QStringLiteral("13,34"));
    QCOMPARE(text(5, 5), QStringLiteral("3.525.163,89"));
    QCOMPARE(Support::child<QLabel>(m_window, QStringLiteral("Label1_3"))->text(),
             QStringLiteral("Χρέωση: 13,34"));
}

void tst_frmHmerologio::namesWithoutTheirIndex()
{
    // A file opened read-only before it gained the journal's index of card names lists the same
    // rows, their names read from the cards.
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText("01/03/2026");
    // The period reaches 16/03, so "Μετά" is listed too.
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText("16/03/2026");
    // Every cell of every row, separator and totals included, is compared, not only the reasons.
    const auto cells = [this] {
        QStringList all;
        for (int row = 0; row < rows()->rowCount(); ++row)
            for (int column = 0; column < rows()->columnCount(); ++column)
                all << text(row, column);
        return all;
    };
    refresh();
    const QStringList indexed = cells();
    QCOMPARE(text(0, 1), QStringLiteral("Παππάς"));
    // With the index dropped, the second fill must give cell-for-cell the same list and raise no
    // message.
    QVERIFY(m_data->exec(QStringLiteral("DROP INDEX \"Cards_journal\"")));
    refresh();
    QCOMPARE(cells(), indexed);
    QCOMPARE(m_home->ui().messages().size(), 0);
}

void tst_frmHmerologio::longPeriodPartsMeetWhole()
{
    // A period past a week is read in parts at once: a movement stored with a time of day on
    // the last day of a part is listed once, in its place.
    const auto parts = PeriodList::ranges(QDate(2026, 3, 1), QDate(2026, 3, 15));
    // A 15-day period must split into at least two parts, or no part boundary would lie inside the
    // period.
    QVERIFY(parts.size() >= 2);
    QList<std::pair<QString, QString>> listed{
        {QStringLiteral("2026-03-01"), QStringLiteral("Επίσκεψη")},
        {QStringLiteral("2026-03-05"), QStringLiteral("Ανάλυση 50%")},
        {QStringLiteral("2026-03-15"), QStringLiteral("Πληρωμή O'Brien")}};
    // One movement goes on the last day of each part except the final one, at 18:00. Its stored
    // text, such as "2026-03-07 18:00:00", sorts after the bare date, so it is listed only if a
    // part's end takes in the whole day.
    for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
        const QString at = parts.at(k).second.toString(Qt::ISODate) + QStringLiteral(" 18:00:00");
        const QString reason = QStringLiteral("Βράδυ %1").arg(k + 1);
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO History (ΗΜΕΡΟΜΗΝΙΑ, codecards, "
                                            "ΑΙΤΙΟΛΟΓΙΑ, ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) VALUES (?,?,?,?,?)"),
                             {at, 1, reason, 5.0, 0.0}));
        listed.append({at, reason});
    }
    // Sorting on the stored text gives the expected list order, and the stable sort keeps the
    // seeded order among equal keys.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList expected;
    for (const auto &[at, reason] : listed)
        expected << reason;
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText("01/03/2026");
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText("15/03/2026");
    refresh();
    QTRY_COMPARE(reasons(), expected);
}

void tst_frmHmerologio::cardsAndReasonsSharedDownTheListStayEachRowsOwn()
{
    // A month read in parts at once, each card's names and each repeated date and reason kept
    // once for all its rows: every row shows its own card, code and reason, a card whose code is
    // past those kept by place included, after the read has ended and after a second fill.
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM History")));
    // Thirty codes, 10 to 39, plus 2000000, which lies far beyond the others.
    QList<qint64> codes;
    for (qint64 code = 10; code < 40; ++code)
        codes << code;
    codes << 2000000;
    for (const qint64 code : std::as_const(codes))
        QVERIFY(
            m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα) VALUES "
                                        "(?, ?, ?)"),
                         {code, QStringLiteral("Επώνυμο %1").arg(code),
                          code % 4 ? QVariant(QStringLiteral("Όνομα %1").arg(code)) : QVariant()}));
    struct Expected
    {
        qint64 code;
        QString reason;
    };
    QList<Expected> expected;
    for (int k = 0; k < 600; ++k) {
        // The movements are 4000 s apart from 01/03 08:00, so the last, k = 599, falls 2396000 s
        // later, on 29/03, still inside March.
        const QDateTime at = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(k * 4000);
        // Because 7 and 31 share no factor, (k * 7) % 31 visits every one of the 31 codes, 2000000
        // included.
        const qint64 code = codes.at((k * 7) % codes.size());
        // Every fifth movement has a reason of its own; the rest share three reasons, "Επίσκεψη 0"
        // to "Επίσκεψη 2", repeated all down the list.
        const QString reason =
            k % 5 ? QStringLiteral("Επίσκεψη %1").arg(k % 3) : QStringLiteral("Μοναδική %1").arg(k);
        QVERIFY(m_data->exec(
            QStringLiteral("INSERT INTO History (ΗΜΕΡΟΜΗΝΙΑ, codecards, "
                           "ΑΙΤΙΟΛΟΓΙΑ, ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) VALUES (?,?,?,?,?)"),
            {at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), code, reason, 1.0, 0.0}));
        expected.append({code, reason});
    }
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText("01/03/2026");
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText("31/03/2026");
    // Both fills of the same month must give identical rows. The second fill checks that nothing
    // from the first fill's read bleeds into its rows.
    for (int fill = 0; fill < 2; ++fill) {
        refresh();
        QTRY_COMPARE(reasons().size(), expected.size());
        for (int row = 0; row < expected.size(); ++row) {
            const Expected &e = expected.at(row);
            // Rows are compared by position, because the movements were inserted in date order.
            QCOMPARE(ListWindowBase::rowCode(rows()->index(row, 0)), e.code);
            QCOMPARE(text(row, 1), QStringLiteral("Επώνυμο %1").arg(e.code));
            QCOMPARE(text(row, 2), e.code % 4 ? QStringLiteral("Όνομα %1").arg(e.code) : QString());
            QCOMPARE(text(row, 3), e.reason);
        }
    }
}

void tst_frmHmerologio::periodPartsCoverItOnce_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // The cases sit on either side of the week limit: one day and 7 days are read whole, while 8
    // days, a month and a year must split.
    QTest::newRow("one day") << QDate(2026, 3, 1) << QDate(2026, 3, 1);
    QTest::newRow("a week") << QDate(2026, 3, 1) << QDate(2026, 3, 7);
    QTest::newRow("a day past a week") << QDate(2026, 3, 1) << QDate(2026, 3, 8);
    QTest::newRow("a month") << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("a year, typed backwards") << QDate(2026, 12, 31) << QDate(2026, 1, 1);
}

void tst_frmHmerologio::periodPartsCoverItOnce()
{
    // Every day of the period in exactly one part, in order; a week or less read whole.
    QFETCH(QDate, from);
    // The dates come as QDate objects, so PeriodList is checked directly, without the window.
    QFETCH(QDate, to);
    const auto parts = PeriodList::ranges(from, to);
    const bool week = PeriodList::withinWeek(from, to);
    // A period longer than a week is split into at least two parts and at most three times the
    // number of readers that run at once.
    QVERIFY2(week ? parts.size() == 1
                  : parts.size() >= 2 && parts.size() <= 3 * ThreadedFill::readersAtOnce(),
             qPrintable(QString::number(parts.size())));
    // Parts start at the earlier date whichever way the bounds were given, so the year typed
    // backwards begins on 1 January.
    QDate next = std::min(from, to);
    for (const auto &[first, last] : parts) {
        QCOMPARE(first, next);
        QVERIFY(first <= last);
        // Each part must begin the day after the previous part ends: no gap and no overlap.
        next = last.addDays(1);
    }
    // The last part ends on the later date, so every day is covered exactly once.
    QCOMPARE(next, std::max(from, to).addDays(1));
}

void tst_frmHmerologio::columnWidthsAndPlaceAreKept()
{
    auto *view = Support::child<QTreeView>(m_window, QStringLiteral("ListView1"));
    // The width is set in pixels; closing the window must save it and reopening must restore it.
    view->setColumnWidth(3, 200);
    QVERIFY(m_window->close());
    // The setting holds 3000 for the reason column, which is the 200 px set above as stored in
    // that group.
    QCOMPARE(Settings::getInt(QStringLiteral("lvHmerologio"), QStringLiteral("Αιτιολογία"), 0),
             3000);
    // The date column as wide as its widest date, as the user left it.
    QCOMPARE(Settings::getInt(QStringLiteral("lvHmerologio"), QStringLiteral("Ημερομηνία"), 0),
             Twips::fromPx(
                 Twips::toPx(FormKit::columnTwips(view->font(), 1000, FormKit::widestDate()))));
    // The window reopened through bringForward must read the saved setting back, so column 3
    // returns as 200 px.
    m_window = frmHmerologio::bringForward();
    QCOMPARE(Support::child<QTreeView>(m_window, QStringLiteral("ListView1"))->columnWidth(3), 200);
}

QTEST_MAIN(tst_frmHmerologio)
#include "tst_frmHmerologio.moc"
