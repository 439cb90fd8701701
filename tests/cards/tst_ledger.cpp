// The card's history page: the ledger, the balance kept in Cards.total, the movement
// commands and the printed ledger.
#include "CardFixture.h"
#include "kit/OffThread.h"

#include "cards/CardLedger.h"
#include "cards/frmAddress.h"
#include "history/frmHistory.h"
#include "platform/GreekLocale.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

// Tests the card's history page: CardLedger::fill called directly on movements inserted into
// History, and the frmAddress window whose buttons start background jobs that click() waits out
// through OffThread::jobRunning. Each fill writes the card's full balance into Cards.total, which
// total() reads back. shown() flattens the ListView1 tree into "|"-joined lines, so whole ledgers
// compare as string lists. Modal editors are driven by onNextModal hooks, or counted and closed by
// editorsOpenedBy. init fixes the clock at 15/03/2026 10:30 and clears History, and cleanup fails
// if any scripted answer was left unused.
class tst_ledger : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ledger_data();
    void ledger();
    void balanceLandsOnTheCardTheFillStartedWith();
    void workedExampleOnTheWindow();
    void newAndEditThroughTheEditor();
    void editAndDeleteActOnlyOnMovementRows();
    void deleteAsksAndRewritesTheTotal();
    void noMovementWithoutACard();
    void popupMenuOfTheMainWindow();
    void printedTitleIsThePeriodShown();
    void largestAmountsShowWholeOnScreenAndPaper();
    void showWantsTwoWholeDates_data();
    void showWantsTwoWholeDates();

private:
    // "yyyy-mm-dd debit credit" a movement; "-" for Null.
    void addMovements(qint64 card, const QStringList &movements)
    {
        // Each entry splits on spaces into a date, a debit and a credit. The date stays text, the
        // amounts become doubles, and "-" becomes Null. E.g. "2026-03-20 50 0" inserts date
        // "2026-03-20", debit 50.0 and credit 0.0.
        for (const QString &m : movements) {
            const QStringList p = m.split(' ');
            auto value = [](const QString &t) {
                return t == QLatin1String("-") ? QVariant() : QVariant(t);
            };
            m_data->exec(QStringLiteral("INSERT INTO History (codecards, ΑΙΤΙΟΛΟΓΙΑ, ΗΜΕΡΟΜΗΝΙΑ, "
                                        "ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) VALUES (?, ?, ?, ?, ?)"),
                         {card, QStringLiteral("Κίνηση ") + p[0], value(p[0]),
                          value(p[1]).isNull() ? QVariant() : QVariant(p[1].toDouble()),
                          value(p[2]).isNull() ? QVariant() : QVariant(p[2].toDouble())});
        }
    }
    // Reads the balance the last fill or save stored on the card.
    double total(qint64 card)
    {
        return m_data->scalar(QStringLiteral("SELECT total FROM Cards WHERE code = ?"), {card})
            .toDouble();
    }
    // One line a row: the five texts joined by "|", a movement row's key after a "#".
    QStringList shown() const
    {
        auto *list = m_window->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = list->topLevelItem(i);
            QStringList t;
            for (int c = 0; c < 5; ++c)
                t << it->text(c);
            // Only movement rows carry a key in UserRole, so carry-over, separator and total rows
            // get no "#" suffix. Tests use startsWith because the key value varies.
            const QVariant tag = it->data(0, Qt::UserRole);
            rows << t.join('|') + (tag.isValid() ? QStringLiteral("#") + tag.toString() : "");
        }
        return rows;
    }
    // How many editor windows opened while act ran (each is closed at once).
    int editorsOpenedBy(const std::function<void()> &act)
    {
        int editors = 0;
        // The timer fires only while events are processed, that is inside act's own waits and
        // during the 30 ms qWait. Every modal widget active at a tick is counted and closed.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ++editors;
                w->close();
            }
        });
        watch.start(10);
        act();
        QTest::qWait(30);
        return editors;
    }
    QTreeWidget *list() const { return m_window->findChild<QTreeWidget *>("ListView1"); }
    void setPeriod(const QString &from, const QString &to)
    {
        m_window->findChild<QLineEdit *>("txtFrom")->setText(from);
        m_window->findChild<QLineEdit *>("txtTo")->setText(to);
    }
    // After the click it waits up to 60 s for the background job, so the next assertion sees the
    // refilled ledger.
    void click(const char *button)
    {
        auto *b = Support::child<QPushButton>(m_window, QString::fromLatin1(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    }
    void selectRow(int row) { list()->setCurrentItem(list()->topLevelItem(row)); }
    // In the example, January +100 and February −30 give a carry of 70 into March. The 20/03
    // movement runs the balance to 120, and April's −20 leaves an overall balance of 100.
    qint64 openCardWithExample()
    {
        const qint64 card = CardFixture::addCard(*m_data, QStringLiteral("Βλάχου"));
        addMovements(card,
                     {"2026-01-10 100 0", "2026-02-05 0 30", "2026-03-20 50 0", "2026-04-15 0 20"});
        m_window = new frmAddress;
        setPeriod("01/03/2026", "31/03/2026");
        click("CmdShow");
        return card;
    }

    // QPointer clears itself if the window is deleted, so tests never hold a dangling pointer.
    QPointer<frmAddress> m_window;
};

void tst_ledger::init()
{
    startFixture();
    // A fixed clock dates every new movement 15/03/2026, which places it inside the March period
    // used by the tests.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    CardFixture::startOn(*m_data);
    // History is emptied so that only the movements each test inserts count.
    m_data->exec(QStringLiteral("DELETE FROM History"));
    frmAddress::registerCommands();
}

void tst_ledger::cleanup()
{
    // Every answer pushed during the test must have been used; pendingDescription names any left
    // over.
    QVERIFY2(m_home->ui().pendingAnswers() == 0, qPrintable(m_home->ui().pendingDescription()));
    finishFixture();
}

void tst_ledger::ledger_data()
{
    QTest::addColumn<QStringList>("movements");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("balance");

    // A separator row has a single blank in its first column and empty texts in the other four.
    const QString blank = QStringLiteral(" ||||");
    const QDate m1(2026, 3, 1), m31(2026, 3, 31);
    const QStringList example = {"2026-01-10 100 0", "2026-02-05 0 30", "2026-03-20 50 0",
                                 "2026-04-15 0 20"};
    // The carry is 100−30 = 70 and the March row runs 70+50 = 120. ΣΥΝΟΛΑ shows March's sums, 50
    // and 0, beside 100, the balance over all movements including April, and 100 is also stored.
    QTest::newRow("worked example") << example << m1 << m31
                                    << QStringList{" |ΑΠΟ ΜΕΤΑΦΟΡΑ|||70,00", blank,
                                                   "20/03/2026|Κίνηση 2026-03-20|50,00|0,00|120,00",
                                                   blank, " |ΣΥΝΟΛΑ|50,00|0,00|100,00"}
                                    << 100.0;
    // A from date later than the to date gives the same ledger as the ordered bounds.
    QTest::newRow("reversed bounds")
        << example << m31 << m1
        << QStringList{" |ΑΠΟ ΜΕΤΑΦΟΡΑ|||70,00", blank,
                       "20/03/2026|Κίνηση 2026-03-20|50,00|0,00|120,00", blank,
                       " |ΣΥΝΟΛΑ|50,00|0,00|100,00"}
        << 100.0;
    // With no movements there is no carry-over row, only the separator and zero totals.
    QTest::newRow("no movements") << QStringList{} << m1 << m31
                                  << QStringList{blank, " |ΣΥΝΟΛΑ|0,00|0,00|0,00"} << 0.0;
    // The carry-over row appears only when a movement falls inside the period. Here none does, yet
    // the totals line and Cards.total still hold the full balance of 70.
    QTest::newRow("all before the period")
        << QStringList{"2026-01-10 100 0", "2026-02-05 0 30"} << m1 << m31
        << QStringList{blank, " |ΣΥΝΟΛΑ|0,00|0,00|70,00"} << 70.0;
    // Both bounds are included. The 01/04 movement affects only the balance, 10−4+1000 = 1006,
    // shown with grouping as 1.006,00.
    QTest::newRow("bounds included, first movement carries 0")
        << QStringList{"2026-03-01 10 0", "2026-03-31 0 4", "2026-04-01 1000 0"} << m1 << m31
        << QStringList{" |ΑΠΟ ΜΕΤΑΦΟΡΑ|||0,00",
                       blank,
                       "01/03/2026|Κίνηση 2026-03-01|10,00|0,00|10,00",
                       "31/03/2026|Κίνηση 2026-03-31|0,00|4,00|6,00",
                       blank,
                       " |ΣΥΝΟΛΑ|10,00|4,00|1.006,00"}
        << 1006.0;
    // Two movements on the same date keep their insertion order: the credit first, to −20, then
    // the debit, to 30.
    QTest::newRow("same date by key")
        << QStringList{"2026-03-05 0 20", "2026-03-05 50 0"} << m1 << m31
        << QStringList{" |ΑΠΟ ΜΕΤΑΦΟΡΑ|||0,00",
                       blank,
                       "05/03/2026|Κίνηση 2026-03-05|0,00|20,00|-20,00",
                       "05/03/2026|Κίνηση 2026-03-05|50,00|0,00|30,00",
                       blank,
                       " |ΣΥΝΟΛΑ|50,00|20,00|30,00"}
        << 30.0;
    // A Null date counts before the period, giving a carry of 5. Null amounts count as 0: 5−1 = 4,
    // then 4+2 = 6.
    QTest::newRow("Nulls count as 0 and as no date")
        << QStringList{"- 5 0", "2026-03-02 - 1", "2026-03-03 2 -"} << m1 << m31
        << QStringList{" |ΑΠΟ ΜΕΤΑΦΟΡΑ|||5,00",
                       blank,
                       "02/03/2026|Κίνηση 2026-03-02|0,00|1,00|4,00",
                       "03/03/2026|Κίνηση 2026-03-03|2,00|0,00|6,00",
                       blank,
                       " |ΣΥΝΟΛΑ|2,00|1,00|6,00"}
        << 6.0;
    // With a Null to date no movement is listed. The balance 1234.5+0.1+0.2 = 1234.8 shows as
    // 1.234,80, with '.' grouping and ',' decimals.
    QTest::newRow("grouping and cents")
        << QStringList{"2026-03-10 1234.5 0", "2026-03-11 0.1 0", "2026-03-12 0.2 0"} << m1
        << QDate() << QStringList{blank, " |ΣΥΝΟΛΑ|0,00|0,00|1.234,80"} << 1234.8;
}

void tst_ledger::ledger()
{
    QFETCH(QStringList, movements);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, lines);
    QFETCH(double, balance);

    const qint64 card = CardFixture::addCard(*m_data, QStringLiteral("Καρτέλα"));
    addMovements(card, movements);
    // Fill returns the lines and writes the balance to the card; a failure fails the test with its
    // error text.
    const Store::Result<CardLedger::Ledger> f = CardLedger::fill(m_data->main(), card, from, to);
    QVERIFY2(f.ok(), qPrintable(f.error));
    QStringList got;
    for (const CardLedger::Line &l : f.value->lines) {
        QStringList t = l.texts;
        // Lines may hold fewer than five texts. Padding with empty strings lets a separator
        // compare equal to " ||||".
        while (t.size() < 5)
            t << QString();
        got << t.join('|');
    }
    QCOMPARE(got, lines);
    QCOMPARE(total(card), balance);
    // The stored figure is the plain rounded number.
    QCOMPARE(m_data->scalar("SELECT typeof(total) FROM Cards WHERE code = ?", {card}).toString(),
             QStringLiteral("real"));
}

// Filling card a updates only a's total; b keeps its 7 although b's own movement would change it.
void tst_ledger::balanceLandsOnTheCardTheFillStartedWith()
{
    const qint64 a = CardFixture::addCard(*m_data, QStringLiteral("Άλφα"));
    const qint64 b = CardFixture::addCard(*m_data, QStringLiteral("Βήτα"));
    m_data->exec("UPDATE Cards SET total = 7 WHERE code = ?", {b});
    addMovements(a, {"2026-03-01 40 0"});
    addMovements(b, {"2026-03-01 0 15"});
    QVERIFY(CardLedger::fill(m_data->main(), a, QDate(2026, 3, 1), QDate(2026, 3, 31)).ok());
    QCOMPARE(total(a), 40.0);
    QCOMPARE(total(b), 7.0);
}

void tst_ledger::workedExampleOnTheWindow()
{
    const qint64 card = openCardWithExample();
    const QStringList rows = shown();
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0], QStringLiteral(" |ΑΠΟ ΜΕΤΑΦΟΡΑ|||70,00"));
    QVERIFY(rows[2].startsWith(QStringLiteral("20/03/2026|Κίνηση 2026-03-20|50,00|0,00|120,00#")));
    QCOMPARE(rows[4], QStringLiteral(" |ΣΥΝΟΛΑ|50,00|0,00|100,00"));
    // The balance label holds the formatted figure followed by a space.
    QCOMPARE(m_window->findChild<QLabel *>("lblYpoloipo")->text(), QStringLiteral("100,00 "));
    QCOMPARE(total(card), 100.0);

    // Another period takes effect at the next fill only.
    setPeriod("01/01/2026", "31/12/2026");
    QCOMPARE(shown().size(), 5);
    click("CmdShow");
    QCOMPARE(shown().size(), 8);
}

void tst_ledger::newAndEditThroughTheEditor()
{
    const qint64 card = openCardWithExample();
    // The new movement's credit is typed as "12,345" and stored rounded as 12,35. lblClick_0
    // saves, and the hook waits for that job.
    Support::onNextModal([](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral(" Καταχώρηση Νέας Κίνησης !"));
        w->findChild<QLineEdit *>("Text7_0")->setText(QStringLiteral("Πληρωμή"));
        w->findChild<QLineEdit *>("txtPistosi")->setText(QStringLiteral("12,345"));
        QTest::mouseClick(w->findChild<QToolButton *>("lblClick_0"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    });
    click("cmdAddHistory");
    QStringList rows = shown();
    QCOMPARE(rows.size(), 6);
    // Dated 15/03 by the fixed clock, the new movement sorts before 20/03: 70−12.35 = 57.65, then
    // +50 = 107.65. The balance becomes 100−12.35 = 87.65.
    QVERIFY(rows[2].startsWith(QStringLiteral("15/03/2026|Πληρωμή|0,00|12,35|57,65#")));
    QVERIFY(rows[3].startsWith(QStringLiteral("20/03/2026|Κίνηση 2026-03-20|50,00|0,00|107,65#")));
    QCOMPARE(m_window->findChild<QLabel *>("lblYpoloipo")->text(), QStringLiteral("87,65 "));
    QCOMPARE(total(card), 87.65);

    // "Διόρθωση Κίνησης" on that row: the editor shows it, the save refills the ledger.
    selectRow(2);
    Support::onNextModal([](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral(" Διόρθωση Κίνησης!"));
        QCOMPARE(w->findChild<QLineEdit *>("txtPistosi")->text(), QStringLiteral("12,35"));
        w->findChild<QLineEdit *>("txtPistosi")->setText(QStringLiteral("20"));
        QTest::mouseClick(w->findChild<QToolButton *>("lblClick_0"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    });
    click("Command4");
    rows = shown();
    QVERIFY(rows[2].startsWith(QStringLiteral("15/03/2026|Πληρωμή|0,00|20,00|50,00#")));
    // A credit of 20 makes the row's balance 70−20 = 50 and the total 80. The count of 5 shows
    // that the edit updated the row instead of adding one.
    QCOMPARE(total(card), 80.0);
    QCOMPARE(m_data->scalar("SELECT count(*) FROM History WHERE codecards = ?", {card}).toInt(), 5);
}

void tst_ledger::editAndDeleteActOnlyOnMovementRows()
{
    openCardWithExample();
    const int editors = editorsOpenedBy([this] {
        // Rows 0, 1, 3 and 4 are carry-over, separator and totals, none of them keyed. Edit,
        // delete and double click on them must open no editor and ask nothing.
        for (int row : {0, 1, 3, 4}) {
            selectRow(row);
            click("Command4");
            click("cmdDelHistory");
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {},
                               list()->visualItemRect(list()->topLevelItem(row)).center());
        }
        // With no current item at all, edit and delete must also do nothing.
        list()->clearSelection();
        list()->setCurrentItem(nullptr);
        click("Command4");
        click("cmdDelHistory");
    });
    QCOMPARE(editors, 0);
    QVERIFY(m_home->ui().messages().isEmpty());

    // A movement row that is current but not highlighted is not a selected row either.
    list()->setCurrentItem(list()->topLevelItem(2));
    list()->clearSelection();
    click("cmdDelHistory");
    QVERIFY(m_home->ui().messages().isEmpty());
    QCOMPARE(m_data->scalar("SELECT count(*) FROM History").toInt(), 4);
}

void tst_ledger::deleteAsksAndRewritesTheTotal()
{
    const qint64 card = openCardWithExample();
    selectRow(2);
    // Answering No leaves the question asked but the ledger unchanged.
    m_home->ui().pushAnswer(MsgAnswer::No);
    click("cmdDelHistory");
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Να συνεχίσω με διαγραφή της κίνησης;"));
    QCOMPARE(m_home->ui().lastMessage().buttons, MsgButtons::YesNo);
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::None);
    QCOMPARE(shown().size(), 5);

    // Yes deletes the only March movement. The period is now empty, so just the separator and
    // totals remain, and the balance becomes 100−50 = 50.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    click("cmdDelHistory");
    QCOMPARE(shown(), (QStringList{" ||||", " |ΣΥΝΟΛΑ|0,00|0,00|50,00"}));
    QCOMPARE(m_window->findChild<QLabel *>("lblYpoloipo")->text(), QStringLiteral("50,00 "));
    QCOMPARE(total(card), 50.0);
}

void tst_ledger::noMovementWithoutACard()
{
    // No card is added in this fixture, so cmdAddHistory must open no editor and insert nothing.
    m_window = new frmAddress;
    QCOMPARE(editorsOpenedBy([this] { click("cmdAddHistory"); }), 0);
    QCOMPARE(m_data->scalar("SELECT count(*) FROM History").toInt(), 0);
}

void tst_ledger::popupMenuOfTheMainWindow()
{
    Settings::set("Settings", "Agree", "OK");
    Settings::set("Settings", "Name", "Ιατρείο");
    auto *main = new MDIMain;
    // The test goes on only if MDIMain::Load succeeds after these settings are written.
    QVERIFY(main->Load());
    openCardWithExample();
    QMenu *menu = main->popupMenu(QStringLiteral("MnuPopUpHist"));
    QVERIFY(menu);
    auto item = [&](const char *name) { return main->menuItem(QString::fromLatin1(name)); };

    // Below the last row: only "Νέα Κίνηση".
    const QPoint below(20, list()->viewport()->height() - 3);
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, below);
    QVERIFY(menu->isVisible());
    QVERIFY(item("MnuNewHistory")->isEnabled());
    QVERIFY(!item("mnuEditHistory")->isEnabled());
    QVERIFY(!item("MnuDelHistory")->isEnabled());
    menu->hide();

    // On the movement row: the row is selected, and its delete runs from the menu.
    const QRect r = list()->visualItemRect(list()->topLevelItem(2));
    // A right click on the movement row makes it current and enables both edit and delete.
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, r.center());
    QVERIFY(menu->isVisible());
    QCOMPARE(list()->currentItem(), list()->topLevelItem(2));
    QVERIFY(item("mnuEditHistory")->isEnabled());
    QVERIFY(item("MnuDelHistory")->isEnabled());
    menu->hide();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    // With a Yes answer pushed, the menu's delete removes the movement, leaving separator and
    // totals.
    item("MnuDelHistory")->trigger();
    QCOMPARE(shown().size(), 2);

    // A left click never opens it.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, below);
    QVERIFY(!menu->isVisible());
}

void tst_ledger::printedTitleIsThePeriodShown()
{
    openCardWithExample();
    // The boxes change but no fill runs, so the printout must keep the period of the last fill.
    setPeriod("01/01/2025", "31/12/2030"); // not shown yet
    const QString pdf = m_home->file(QStringLiteral("ledger.pdf"));
    // The factory sends the print job into a pdf file, whose text pdfText reads back.
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    click("cmdPrint");
    QCOMPARE(m_home->ui().messageTexts(), QStringList{QStringLiteral("Η εκτύπωση ολοκληρώθηκε")});
    const QString text = Support::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("ΙΣΤΟΡΙΚΟ ΕΠΑΦΗΣ από 01/03/2026 έως 31/03/2026")),
             qPrintable(text));
    for (const QString &t : {QStringLiteral("ΑΠΟ ΜΕΤΑΦΟΡΑ"), QStringLiteral("120,00"),
                             QStringLiteral("ΣΥΝΟΛΑ"), QStringLiteral("Βλάχου")})
        QVERIFY2(text.contains(t), qPrintable(t));
    // Nothing from the unfilled period reaches the paper.
    QVERIFY(!text.contains(QStringLiteral("2030")));

    // A failed print says so and never that it was completed.
    m_home->ui().clearRecords();
    // A factory that throws PrintError makes the print fail; the completion message must not
    // appear.
    PrintJobs::setFactory([](const QString &) -> std::unique_ptr<PrintSurface> {
        throw PrintError(482, QStringLiteral("no printer"));
    });
    click("cmdPrint");
    QVERIFY(!m_home->ui().messageTexts().contains(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")));
}

void tst_ledger::largestAmountsShowWholeOnScreenAndPaper()
{
    const qint64 card = CardFixture::addCard(*m_data, QStringLiteral("Βλάχου"));
    // Equal debit and credit of 9999999.99, the largest amount shown, formatted as 9.999.999,99.
    addMovements(card, {"2026-03-10 9999999.99 0", "2026-03-11 0 9999999.99"});
    m_window = new frmAddress;
    setPeriod("01/03/2026", "31/03/2026");
    click("CmdShow");
    const QString largest = QStringLiteral("9.999.999,99");
    QVERIFY2(shown().join('\n').contains(largest), qPrintable(shown().join('\n')));

    QTreeWidget *l = list();
    const QFontMetrics fm(l->font());
    int all = 0;
    for (int c = 0; c < l->columnCount(); ++c)
        all += l->columnWidth(c);
    // Every amount fits its column, and the columns fit the list without scrolling sideways.
    for (int c = 2; c <= 4; ++c)
        QVERIFY2(l->columnWidth(c) > fm.horizontalAdvance(QStringLiteral("-") + largest),
                 qPrintable(QString::number(c)));
    QVERIFY(all <= l->viewport()->width());

    const QString pdf = m_home->file(QStringLiteral("large.pdf"));
    PrintJobs::setFactory([&](const QString &) { return PrintJobs::openPdf(pdf); });
    click("cmdPrint");
    const QString text = Support::pdfText(pdf);
    // The amount must appear at least three times on paper, and never cut short by "...".
    QVERIFY2(text.count(largest) >= 3 && !text.contains(QStringLiteral("9.999...")),
             qPrintable(text));
}

void tst_ledger::showWantsTwoWholeDates_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // A one-digit day is a day ("1_/03/2026" is the first of March): a part left out is not.
    QTest::newRow("from half typed") << "txtFrom"
                                     << "1_/0_/2026";
    QTest::newRow("to half typed") << "txtTo"
                                   << "3_/__/2026";
    // A complete date that does not exist is refused the same way as a half-typed one.
    QTest::newRow("from no such day") << "txtFrom"
                                      << "31/02/2026";
}

void tst_ledger::showWantsTwoWholeDates()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    openCardWithExample();
    setPeriod("01/01/2026", "31/12/2026");
    click("CmdShow");
    const QStringList before = shown();
    QCOMPARE(before.size(), 8);

    // The window is shown, switched to tab 2 and activated, so that the box can really take the
    // focus.
    m_window->show();
    m_window->selectTab(2);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *edit = m_window->findChild<QLineEdit *>(box);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->setText(typed);
    QCOMPARE(edit->displayText(), typed);
    // The click leaves the box: it says the form it wants and takes the focus back; the ledger
    // stays.
    click("CmdShow");
    // The refused click returns the focus to the box and shows one message giving the expected
    // date form, and the ledger stays as it was.
    QTRY_VERIFY(edit->hasFocus());
    QTRY_COMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().text, GreekLocale::typedDateForm());
    QCOMPARE(shown(), before);

    // Mended, the same click refills.
    edit->setText(box == QLatin1String("txtFrom") ? "01/03/2026" : "31/03/2026");
    click("CmdShow");
    QCOMPARE(m_home->ui().messages().size(), 1);
    QVERIFY(shown() != before);
}

QTEST_MAIN(tst_ledger)
#include "tst_ledger.moc"
