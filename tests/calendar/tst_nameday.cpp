// The name-day window: today's names, the cards that celebrate today (birthday or name day,
// each once), 29 February, the placeholder birth date, the card a row opens, and the index that
// serves the look-up.
#include "calendar/CalendarCommands.h"
#include "calendar/NameDayStore.h"
#include "calendar/frmNameDay.h"
#include "kit/ChildWindow.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QSqlQuery>
#include <QTest>
#include <QTreeView>

class tst_nameday : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void celebrating_data();
    void celebrating();
    void namesInNameOrder();
    void windowListsAndOpensTheCard();
    void indexesServeTheLookUp();

private:
    void card(int code, const QString &surname, const QVariant &birth, const QVariant &nameDay)
    {
        QVERIFY(
            m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, τηλεφωνο1, "
                                        "ΚΙΝΗΤΟ, ΗΜ_ΓΕΝΗΣΗΣ, ΗΜ_ΕΟΡΤΗΣ) "
                                        "VALUES (?, ?, 'Όνομα', '2101234567', '6971234567', ?, ?)"),
                         {code, surname, birth, nameDay}));
    }
};

void tst_nameday::init()
{
    startFixture();
    MainMod::gDataPath = m_data->folder();
    CalendarCommands::registerCommands();
    const QVariant none;
    card(1, QStringLiteral("Γενέθλια"), QStringLiteral("1980-03-15"), none);
    card(2, QStringLiteral("Εορτή"), none, QStringLiteral("2001-03-15"));
    card(3, QStringLiteral("Διπλή"), QStringLiteral("1975-03-15"), QStringLiteral("2010-03-15"));
    card(4, QStringLiteral("Κενή"), none, none);
    card(5, QStringLiteral("Πρότυπο"), QStringLiteral("1900-01-01"), none);
    card(6, QStringLiteral("Δίσεκτη"), QStringLiteral("1988-02-29"), none);
    card(7, QStringLiteral("ΕορτήΔίσεκτη"), none, QStringLiteral("2000-02-29"));
    card(8, QStringLiteral("Άλλη"), QStringLiteral("1980-03-17"), QStringLiteral("2000-03-14"));
}

void tst_nameday::cleanup()
{
    finishFixture();
}

void tst_nameday::celebrating_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("name"); // one of the day's names
    QTest::addColumn<bool>("kassianos");
    // The year of a stored date plays no part; a card is listed once.
    QTest::newRow("15 March") << QDate(2026, 3, 15) << QStringList{"Γενέθλια", "Διπλή", "Εορτή"}
                              << "" << false;
    // 29 February's name days move to the 28th in a common year; birthdays never move.
    QTest::newRow("28 Feb, common year")
        << QDate(2026, 2, 28) << QStringList{"ΕορτήΔίσεκτη"} << "Κασσιανός" << true;
    QTest::newRow("28 Feb, leap year") << QDate(2028, 2, 28) << QStringList{} << "" << false;
    QTest::newRow("29 Feb, leap year")
        << QDate(2028, 2, 29) << QStringList{"Δίσεκτη", "ΕορτήΔίσεκτη"} << "Κασσιανός" << true;
    // The new card's placeholder birth date is nobody's birthday.
    QTest::newRow("1 January") << QDate(2027, 1, 1) << QStringList{} << "Βασίλειος" << false;
}

void tst_nameday::celebrating()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, cards);
    QFETCH(QString, name);
    QFETCH(bool, kassianos);
    const auto found = NameDayStore::cards(MainMod::gConn(), day);
    QVERIFY2(found.ok(), qPrintable(found.error));
    QStringList surnames;
    for (const NameDayStore::Card &c : *found.value)
        surnames << c.surname;
    QCOMPARE(surnames, cards);
    const auto names = NameDayStore::names(MainMod::gConn(), day);
    QVERIFY2(names.ok(), qPrintable(names.error));
    if (!name.isEmpty())
        QVERIFY2(names.value->contains(name), qPrintable(names.value->join(u',')));
    QCOMPARE(names.value->contains(QStringLiteral("Κασσιανός")), kassianos);
}

void tst_nameday::namesInNameOrder()
{
    // Accents and case do not move a name out of its letter's place.
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM NameDay")));
    for (const char *n : {"Όλγα", "ανδρέας", "Άννα", "Ομηρος", "Αλέξανδρος"})
        QVERIFY(m_data->exec(QStringLiteral("INSERT INTO NameDay (onoma, hmera) VALUES (?, ?)"),
                             {QString::fromUtf8(n), QStringLiteral("2000-07-26")}));
    const auto names = NameDayStore::names(MainMod::gConn(), QDate(2026, 7, 26));
    QCOMPARE(*names.value, (QStringList{"Αλέξανδρος", "ανδρέας", "Άννα", "Όλγα", "Ομηρος"}));
}

void tst_nameday::windowListsAndOpensTheCard()
{
    QList<qint64> opened;
    Hooks::showCardInWindow.set([&](qint64 code, bool) { opened << code; });
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 17), QTime(9, 0)));
    auto *w = frmNameDay::bringForward();
    QCOMPARE(w->windowTitle(), QStringLiteral("Σήμερα (Τρίτη 17 Μαρ 2026) Γιορτάζουν οι ..."));
    // The lists follow the window's opening.
    QCoreApplication::processEvents();
    auto *view = Support::child<QTreeView>(w, QStringLiteral("ListView2"));
    const QAbstractItemModel *cards = view->model();
    QCOMPARE(cards->rowCount(), 1);
    QStringList row;
    for (int c = 0; c < cards->columnCount(); ++c)
        row << cards->index(0, c).data().toString();
    QCOMPARE(row, (QStringList{"Άλλη", "Όνομα", "2101234567", "6971234567"}));
    auto *names = Support::child<QTreeView>(w, QStringLiteral("ListView1"));
    QVERIFY(names->model()->rowCount() > 0);
    // A double-click, after the press of its first click.
    const auto doubleClick = [](QTreeView *list) {
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(view);
    QCOMPARE(opened, QList<qint64>{8});
    // The names list opens nothing.
    doubleClick(names);
    QCOMPARE(opened.size(), 1);
    // Widths are kept by key.
    names->setColumnWidth(0, 300);
    QVERIFY(ChildWindow::close(w));
    QCOMPARE(Settings::getInt(QStringLiteral("lvNameDay1"), QStringLiteral("Όνομα"), 0), 4500);
    QCOMPARE(Settings::getInt(QStringLiteral("lvNameDay2"), QStringLiteral("Κινητό"), 0), 2000);
}

void tst_nameday::indexesServeTheLookUp()
{
    // The birthday and name-day sides of the look-up each read only their month-and-day index.
    QSqlQuery plan(MainMod::gConn());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + NameDayStore::cardsStatement()));
    for (const char *value : {"03-15", "03-15", "03-15"})
        plan.addBindValue(QString::fromLatin1(value));
    QVERIFY(plan.exec());
    QString detail;
    while (plan.next())
        detail += plan.value(3).toString() + u'\n';
    QVERIFY2(detail.contains(QStringLiteral("COVERING INDEX Cards_ΗΜ_ΓΕΝΗΣΗΣ_md")),
             qPrintable(detail));
    QVERIFY2(detail.contains(QStringLiteral("COVERING INDEX Cards_ΗΜ_ΕΟΡΤΗΣ_md")),
             qPrintable(detail));
}

QTEST_MAIN(tst_nameday)
#include "tst_nameday.moc"
