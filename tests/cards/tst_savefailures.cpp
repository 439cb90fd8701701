// A card save that the database refuses says why in Greek, with the database's own text after.
#include "CardFixture.h"

#include "cards/frmAddress.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using Support::child;

class tst_savefailures : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { finishFixture(); }

    void refusedSaveSaysWhyInGreek_data();
    void refusedSaveSaysWhyInGreek();
    void missingCategoryIsSaidInGreek();

private:
    void click(int k);
    QPointer<frmAddress> m_window;
};

// Each test gets a fresh fixture, and the main module's data path is pointed at the fixture's
// folder. The lookups are emptied and only category 4, 'Πελάτης', is added, so a typed card has
// exactly one category to be saved under. The window must be active before the tests click its
// labels.
void tst_savefailures::init()
{
    startFixture();
    MainMod::gDataPath = m_data->folder();
    CardFixture::clearLookups(*m_data);
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO CardKategory (Code, Description, payable) VALUES (4, 'Πελάτης', 0)")));
    m_window = new frmAddress;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// Clicks the label named lblClick_k. For example, k = 9 clicks lblClick_9, which the tests use
// once the two name fields are filled, and which is when the refusal or the missing category is
// reported.
void tst_savefailures::click(int k)
{
    QTest::mouseClick(child<QLabel>(m_window, QStringLiteral("lblClick_%1").arg(k)),
                      Qt::LeftButton);
}

// Each row pairs an SQLite error text with the Greek phrase that must appear in the user's message
// in its place.
void tst_savefailures::refusedSaveSaysWhyInGreek_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("greek");
    QTest::newRow("locked") << "database is locked"
                            << "κλειδωμένο";
    QTest::newRow("disk full") << "database or disk is full"
                               << "δίσκος είναι γεμάτος";
    QTest::newRow("read-only") << "attempt to write a readonly database"
                               << "μόνο για ανάγνωση";
}

void tst_savefailures::refusedSaveSaysWhyInGreek()
{
    QFETCH(QString, reason);
    QFETCH(QString, greek);
    // The database gives the reason it would give a real failure of the kind.
    QVERIFY(m_data->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Cards BEGIN "
                                        "SELECT RAISE(ABORT, '%1'); END")
                             .arg(reason)));
    click(5);
    child<QLineEdit>(m_window, "Text7_0")->setText(QStringLiteral("Α"));
    child<QLineEdit>(m_window, "Text7_1")->setText(QStringLiteral("Β"));
    click(9);
    // The refusal is reported in exactly one message.
    QCOMPARE(m_home->ui().messages().size(), 1);
    const QString text = m_home->ui().lastMessage().text;
    QVERIFY2(text.contains(greek), qPrintable(text));
    // The database's own words go to the system log, not to the user.
    QVERIFY2(!text.contains(reason), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("αριθμητικά")), qPrintable(text));
    // After the refused save, OnAdd must still return true, so the window can go on to a new card.
    QVERIFY(m_window->OnAdd());
}

void tst_savefailures::missingCategoryIsSaidInGreek()
{
    click(5);
    child<QLineEdit>(m_window, "Text7_0")->setText(QStringLiteral("Α"));
    child<QLineEdit>(m_window, "Text7_1")->setText(QStringLiteral("Β"));
    // The category goes while the card is typed.
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM CardKategory")));
    click(9);
    const QString text = m_home->ui().lastMessage().text;
    QVERIFY2(text.contains(QStringLiteral("Δεν υπάρχει η κατηγορία «Πελάτης»")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("αριθμητικά")), qPrintable(text));
}

QTEST_MAIN(tst_savefailures)
#include "tst_savefailures.moc"
