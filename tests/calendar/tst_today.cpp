// The start-up today window: the day's appointments by log-in mode, the pending to-dos, the
// cards falling due with their total, the card a due row opens, and the start-up check box.
#include "calendar/CalendarCommands.h"
#include "calendar/frmNameDay.h"
#include "calendar/frmTodayShow.h"
#include "kit/ChildWindow.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

class tst_today : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void due_data();
    void due();
    void appointmentsOfTheDay_data();
    void appointmentsOfTheDay();
    void pendingToDos_data();
    void pendingToDos();
    void dueRowOpensItsCard();
    void openAgainChangesNothing();
    void startUpBoxesHonouredAtNextStart();

private:
    void card(int code, const QString &surname, const QVariant &last, const QVariant &frequency,
              const QVariant &amount)
    {
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, εταιρια, "
                                            "ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ, ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ, ΠΟΣΟ_ΚΙΝΗΣΗΣ) "
                                            "VALUES (?,?,?,?,?,?,?)"),
                             {code, surname, QStringLiteral("Όνομα"), QStringLiteral("Εταιρία"),
                              last, frequency, amount}));
    }
    void appointment(const QString &contact, const QString &day, const QString &start,
                     const QString &user)
    {
        QVERIFY(
            m_data->exec(QStringLiteral("INSERT INTO Dates (contact, codecard, Subject, "
                                        "Location, Day, Start, \"End\", Remind, \"User\") "
                                        "VALUES (?, 0, 'Θέμα', 'Γραφείο', ?, ?, '23:00', ?, ?)"),
                         {contact, day, start, start, user}));
    }
    void toDo(const QString &subject, const QString &priority, const QString &user)
    {
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ThinksToDo (Subject, Priority, \"User\") "
                                            "VALUES (?, ?, ?)"),
                             {subject, priority, user}));
    }
    static QStringList rows(QWidget *w, const char *list, QList<int> columns)
    {
        QStringList out;
        auto *view = Support::child<QTreeWidget>(w, QString::fromLatin1(list));
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QStringList texts;
            for (int c : columns)
                texts << view->topLevelItem(i)->text(c);
            out << texts.join(u' ');
        }
        return out;
    }
};

void tst_today::init()
{
    startFixture();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    MainMod::gDataPath = m_data->folder();
    CalendarCommands::registerCommands();
}

void tst_today::cleanup()
{
    finishFixture();
}

void tst_today::due_data()
{
    QTest::addColumn<bool>("anyDue");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("total");
    // Earliest first; a Null amount counts 0 and the list goes on after it.
    QTest::newRow("due cards") << true
                               << QStringList{"Πρώτη 01/01/2000 10,00", "Χωρίς 10/03/2026 0,00",
                                              "Σήμερα 15/03/2026 1.234,50"}
                               << "1.244,50";
    QTest::newRow("nobody due") << false << QStringList{} << "0,00";
}

void tst_today::due()
{
    QFETCH(bool, anyDue);
    QFETCH(QStringList, listed);
    QFETCH(QString, total);
    card(1, QStringLiteral("Αύριο"), QStringLiteral("2026-03-02"), 14, 5.0); // 16/03
    card(2, QStringLiteral("Παλιά"), QStringLiteral("1999-12-01"), 30, 5.0); // 31/12/1999
    card(3, QStringLiteral("Μηδέν"), QStringLiteral("2026-03-10"), 0, 5.0);  // frequency 0
    card(4, QStringLiteral("Κενή"), QVariant(), 7, 5.0);                     // no date
    if (anyDue) {
        card(5, QStringLiteral("Σήμερα"), QStringLiteral("2026-03-01"), 14, 1234.5);
        card(6, QStringLiteral("Πρώτη"), QStringLiteral("1999-12-02"), 30, 10.0);
        card(7, QStringLiteral("Χωρίς"), QStringLiteral("2026-03-03"), 7, QVariant());
    }
    auto *w = frmTodayShow::bringForward();
    // The lists follow the window's opening.
    QCoreApplication::processEvents();
    QCOMPARE(rows(w, "ListView3", {0, 3, 4}), listed);
    QCOMPARE(Support::child<QLabel>(w, QStringLiteral("lblSumTotalInc"))->text(), total);
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_today::appointmentsOfTheDay_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("user log-in") << true << QStringList{"Νίκου 15/03/2026 09:30"};
    QTest::newRow("entry password")
        << false << QStringList{"Νίκου 15/03/2026 09:30", "Admin 15/03/2026 11:00"};
}

void tst_today::appointmentsOfTheDay()
{
    QFETCH(bool, usersOn);
    QFETCH(QStringList, listed);
    appointment(QStringLiteral("Admin"), QStringLiteral("2026-03-15"), QStringLiteral("11:00"),
                QStringLiteral("Admin"));
    appointment(QStringLiteral("Νίκου"), QStringLiteral("2026-03-15"), QStringLiteral("09:30"),
                QStringLiteral("Νίκος"));
    appointment(QStringLiteral("Χθες"), QStringLiteral("2026-03-14"), QStringLiteral("10:00"),
                QStringLiteral("Νίκος"));
    appointment(QStringLiteral("Αύριο"), QStringLiteral("2026-03-16"), QStringLiteral("10:00"),
                QStringLiteral("Νίκος"));
    if (usersOn) {
        MainMod::gUsersOn = true;
        MainMod::gUserName = QStringLiteral("νίκος");
        MainMod::gUserGroup = 2;
    }
    auto *w = frmTodayShow::bringForward();
    // The lists follow the window's opening.
    QCoreApplication::processEvents();
    QCOMPARE(rows(w, "ListView1", {0, 3, 4}), listed);
    QCOMPARE(w->windowTitle(), QStringLiteral("Τι έχω να κάνω σήμερα;    (Κυριακή 15 Μαρ 2026)"));
    // A header click reads the day again.
    appointment(QStringLiteral("Νέα"), QStringLiteral("2026-03-15"), QStringLiteral("08:00"),
                QStringLiteral("Νίκος"));
    auto *view = Support::child<QTreeWidget>(w, QStringLiteral("ListView1"));
    emit view->header()->sectionClicked(2);
    QCOMPARE(rows(w, "ListView1", {0}).first(), QStringLiteral("Νέα"));
}

void tst_today::pendingToDos_data()
{
    QTest::addColumn<bool>("usersOn");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("listed");
    const QStringList all{"Α 1", "Γ 2", "Β 4"};
    QTest::newRow("no log-in") << false << 1 << all;
    QTest::newRow("user") << true << 2 << all;
    QTest::newRow("restricted") << true << 3 << QStringList{"Β 4"};
}

void tst_today::pendingToDos()
{
    QFETCH(bool, usersOn);
    QFETCH(int, group);
    QFETCH(QStringList, listed);
    toDo(QStringLiteral("Β"), QStringLiteral("4"), QStringLiteral("Μαρία"));
    toDo(QStringLiteral("Α"), QStringLiteral("1"), QStringLiteral("Admin"));
    toDo(QStringLiteral("Γ"), QStringLiteral("2"), QString());
    if (usersOn) {
        MainMod::gUsersOn = true;
        MainMod::gUserName = QStringLiteral("Μαρία");
        MainMod::gUserGroup = group;
    }
    auto *w = frmTodayShow::bringForward();
    QCoreApplication::processEvents();
    QCOMPARE(rows(w, "ListView2", {0, 2}), listed);
}

void tst_today::dueRowOpensItsCard()
{
    QList<qint64> opened;
    Hooks::showCardInWindow.set([&](qint64 code, bool edit) {
        QVERIFY(!edit);
        opened << code;
    });
    auto *w = frmTodayShow::bringForward();
    auto *view = Support::child<QTreeWidget>(w, QStringLiteral("ListView3"));
    // Empty: nothing to open.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton);
    QVERIFY(opened.isEmpty());
    ChildWindow::close(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    card(42, QStringLiteral("Σήμερα"), QStringLiteral("2026-03-01"), 14, 1.0);
    w = frmTodayShow::bringForward();
    QCoreApplication::processEvents();
    view = Support::child<QTreeWidget>(w, QStringLiteral("ListView3"));
    emit view->itemDoubleClicked(view->topLevelItem(0), 0);
    QCOMPARE(opened, QList<qint64>{42});
}

void tst_today::openAgainChangesNothing()
{
    auto *w = frmTodayShow::bringForward();
    toDo(QStringLiteral("Αργότερα"), QStringLiteral("1"), QString());
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 16), QTime(0, 5)));
    QCOMPARE(frmTodayShow::bringForward(), w);
    QVERIFY(rows(w, "ListView2", {0}).isEmpty());
    QVERIFY(w->windowTitle().contains(QStringLiteral("15 Μαρ 2026")));
}

void tst_today::startUpBoxesHonouredAtNextStart()
{
    settledUser();
    Settings::set(QStringLiteral("lvLigoun"), QStringLiteral("Ποσό"), 1500);
    auto start = [] {
        auto *m = new MDIMain;
        if (!m->Load()) {
            delete m;
            return static_cast<MDIMain *>(nullptr);
        }
        return m;
    };
    QPointer<MDIMain> m = start();
    QVERIFY(m);
    auto *today = m->childWindow<frmTodayShow>();
    auto *names = m->childWindow<frmNameDay>();
    QVERIFY(today && names);
    // Today's window comes first, then the name days'.
    QVERIFY(m->childWindows().indexOf(today) < m->childWindows().indexOf(names));
    QCOMPARE(Support::child<QTreeWidget>(today, QStringLiteral("ListView3"))->columnWidth(4), 100);
    Support::child<QCheckBox>(today, QStringLiteral("Check1"))->setChecked(false);
    Support::child<QCheckBox>(names, QStringLiteral("Check1"))->setChecked(false);
    QVERIFY(ChildWindow::close(today));
    QVERIFY(ChildWindow::close(names));
    QCOMPARE(Settings::get(QStringLiteral("Options"), QStringLiteral("frmTodayShowStart"), {}),
             QStringLiteral("0"));
    QCOMPARE(Settings::get(QStringLiteral("Options"), QStringLiteral("frmNameDayStart"), {}),
             QStringLiteral("0"));
    QCOMPARE(Settings::get(QStringLiteral("lvLigoun"), QStringLiteral("Ποσό"), {}),
             QStringLiteral("1500"));
    closeWindows();
    delete m;

    m = start();
    QVERIFY(m);
    QVERIFY(!m->childWindow<frmTodayShow>());
    QVERIFY(!m->childWindow<frmNameDay>());
    // The menu items still open them, the boxes clear.
    m->menuItem("mnuToday")->trigger();
    m->menuItem("mnuNameDay")->trigger();
    today = m->childWindow<frmTodayShow>();
    names = m->childWindow<frmNameDay>();
    QVERIFY(today && names);
    QVERIFY(!Support::child<QCheckBox>(today, QStringLiteral("Check1"))->isChecked());
    QVERIFY(!Support::child<QCheckBox>(names, QStringLiteral("Check1"))->isChecked());
    QVERIFY(m->menuItem("mnuThinksShow")->isEnabled());
    closeWindows();
    delete m;
}

QTEST_MAIN(tst_today)
#include "tst_today.moc"
