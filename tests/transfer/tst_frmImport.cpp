// The synchronisation window: its progress figure, deleting all cards, the rights of the
// restricted group, and a run from the buttons to the closing message.
#include "core/ChildWindow.h"
#include "core/MainMod.h"
#include "platform/Settings.h"
#include "support/ScriptedUi.h"
#include "support/TestData.h"
#include "support/TestHome.h"
#include "support/WindowFixture.h"
#include "transfer/frmImport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class tst_frmImport : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showProgress_data();
    void showProgress();
    void deleteAllCardsAsks();
    void restrictedUserMayNotImportOrDelete();
    void importAsksForTheFolderOnceAndCloses();
    void exportAnsweredNoChangesNothing();

private:
    [[nodiscard]] frmImport *open();
    void click(frmImport *w, const char *button);
    [[nodiscard]] int cards();
};

void tst_frmImport::init()
{
    startFixture();
}

void tst_frmImport::cleanup()
{
    finishFixture();
}

frmImport *tst_frmImport::open()
{
    frmImport::bringForward();
    return ChildWindow::find<frmImport>();
}

void tst_frmImport::click(frmImport *w, const char *button)
{
    w->findChild<QToolButton *>(QString::fromLatin1(button))->click();
}

int tst_frmImport::cards()
{
    return m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM Cards")).toInt();
}

void tst_frmImport::showProgress_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("shown");
    QTest::newRow("a step from 99") << 99 << 0 << 100;
    QTest::newRow("a step at 100") << 100 << 0 << 100;
    QTest::newRow("a step from 5") << 5 << 0 << 6;
    QTest::newRow("above 100") << 3 << 150 << 100;
    QTest::newRow("backwards") << 80 << 37 << 37;
}

void tst_frmImport::showProgress()
{
    QFETCH(int, before);
    QFETCH(int, percent);
    QFETCH(int, shown);
    auto *w = open();
    QVERIFY(w);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel2"))->text(),
             QStringLiteral("0%"));
    w->ShowProgress(before);
    w->ShowProgress(percent);
    QCOMPARE(w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), shown);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel1"))->text(),
             QStringLiteral("Ποσοστό:"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel2"))->text(),
             QString::number(shown) + QLatin1Char('%'));
}

void tst_frmImport::deleteAllCardsAsks()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α'), ('Β')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ToBeDeleted (EntryID) VALUES ('x')")));
    auto *w = open();
    m_home->ui().pushAnswer(MsgAnswer::No);
    click(w, "Command3");
    QCOMPARE(cards(), 2);
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Είστε σύγουροι για διαγραφή όλων εγγραφών,\r\nπρίν την εισαγωγή των "
                            "επαφών από το MS Outlook;"));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    click(w, "Command3");
    QCOMPARE(cards(), 0);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT COUNT(*) FROM ToBeDeleted")).toInt(), 1);
    QCOMPARE(m_home->ui().messages().size(), 2);
    QVERIFY(ChildWindow::find<frmImport>());
}

void tst_frmImport::restrictedUserMayNotImportOrDelete()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α')")));
    MainMod::gUsersOn = true;
    MainMod::gUserGroup = 3;
    auto *w = open();
    click(w, "Command1");
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Δεν έχετε δικαίωμα εισαγωγής επαφών!"));
    click(w, "Command3");
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Δεν έχετε δικαίωμα διαγραφής επαφών!"));
    QCOMPARE(m_home->ui().messages().size(), 2);
    QCOMPARE(cards(), 1);
}

void tst_frmImport::importAsksForTheFolderOnceAndCloses()
{
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/a.vcf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u\r\nN:Παπάς;Ιωάννης;;;\r\nEND:VCARD\r\n");
    f.close();
    QFile broken(dir.path() + QStringLiteral("/b.vcf"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("BEGIN:VCARD\r\n");
    broken.close();
    QFile group(dir.path() + QStringLiteral("/g.vcf"));
    QVERIFY(group.open(QIODevice::WriteOnly));
    group.write("BEGIN:VCARD\r\nKIND:group\r\nEND:VCARD\r\n");
    group.close();

    QPointer<frmImport> w = open();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    m_home->ui().pushFolder(dir.path());
    click(w, "Command1");
    QCOMPARE(cards(), 1);
    QCOMPARE(Settings::get(QStringLiteral("Contacts"), QStringLiteral("Folder"), QString()),
             QDir::cleanPath(dir.path()));
    const auto m = m_home->ui().lastMessage();
    QCOMPARE(m.text, QStringLiteral("Η εισαγωγή των επαφών από το MS Outlook τελείωσε "
                                    "επιτυχώς!!!\nΠαραλείφθηκαν 1 στοιχεία που δεν είναι επαφές "
                                    "(ομάδες, λίστες διανομής).\nΔεν διαβάστηκαν και έμειναν όπως "
                                    "ήταν 1 αρχεία: b.vcf: κόβεται η 1η επαφή."));
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.title, QStringLiteral("Μήνυμα Ενημέρωσης"));
    QTRY_VERIFY(w.isNull());

    // The next run finds the folder kept and asks only its question.
    w = open();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    click(w, "Command2");
    QCOMPARE(m_home->ui().lastMessage().text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Η εξαγωγή των επαφών στο MS Outlook τελείωσε επιτυχώς!!!"));
    QCOMPARE(cards(), 1);
}

void tst_frmImport::exportAnsweredNoChangesNothing()
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES ('Α')")));
    auto *w = open();
    m_home->ui().pushAnswer(MsgAnswer::No);
    click(w, "Command2");
    QCOMPARE(m_home->ui().lastMessage().text, QStringLiteral("Να γίνει η σύνδεση με το Outlook ;"));
    QVERIFY(
        m_data->scalar(QStringLiteral("SELECT outlookEntryId FROM Cards")).toString().isEmpty());
    QVERIFY(ChildWindow::find<frmImport>());
}

QTEST_MAIN(tst_frmImport)
#include "tst_frmImport.moc"
