/*
 * Checks the ticket that the search picker prints on F8 when no card is picked, by reading back
 * the bytes written to a file that the LPT setting names as the port. init fixes the clock,
 * creates that file empty, turns the PrintPizDos option on and PrintPizDosΑΑ off, and registers
 * the caller id's commands. Each data row either opens no call log or opens one that shows a given
 * number, then types a name into the picker and presses F8. The test then checks the ticket's date
 * line and phone line, the options counter, and that no message was shown.
 */
#include "callerid/CallLogTicket.h"
#include "callerid/CallerId.h"
#include "callerid/ToDosGreek.h"
#include "callerid/frmCalls.h"
#include "cards/frmFind.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

// The ticket the search picker prints without a card, through to the bytes at the port.
class tst_pickerticket : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void f8PrintsTheCallLogsNumber_data();
    void f8PrintsTheCallLogsNumber();

private:
    QString m_port;
};

void tst_pickerticket::init()
{
    startFixture();
    // A fixed clock makes the ticket's date line always 05/03/2006.
    m_home->ui().setNow(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 3)));
    m_port = m_home->file(QStringLiteral("lp"));
    // Opening for writing creates the file or empties it, so the read after F8 sees only this
    // test's ticket.
    QFile f(m_port);
    QVERIFY(f.open(QIODevice::WriteOnly));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("LPT"), m_port);
    Settings::set(QStringLiteral("Options"), QStringLiteral("PrintPizDos"), 1);
    Settings::set(QStringLiteral("Options"), QStringLiteral("PrintPizDosΑΑ"), 0);
    // The caller id's commands are registered last, after the settings the ticket reads are in
    // place.
    CallerId::registerCommands();
}

void tst_pickerticket::cleanup()
{
    finishFixture();
}

void tst_pickerticket::f8PrintsTheCallLogsNumber_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("phone");
    // A null "shown" means no call log window is opened, and the phone is then empty, so the
    // ticket's phone line ends right after its label.
    QTest::newRow("no call log") << QString() << QString();
    QTest::newRow("a caller's number") << "2101234567"
                                       << "2101234567";
    // When the call log shows this text instead of a number, the ticket is expected to carry what
    // was typed into the picker.
    QTest::newRow("withheld: the typed text") << "ΑΠΟΚΡΥΨΗ"
                                              << "6944 Παπάς";
}

void tst_pickerticket::f8PrintsTheCallLogsNumber()
{
    QFETCH(QString, shown);
    QFETCH(QString, phone);
    if (!shown.isNull()) {
        // The call log shows the call, its numbering line off and its raw printing on.
        frmCalls *log = frmCalls::showCallLog();
        Support::child<QLabel>(log, QStringLiteral("lblNumber"))->setText(shown);
        Support::child<QCheckBox>(log, QStringLiteral("Check4"))->setChecked(false);
        Support::child<QCheckBox>(log, QStringLiteral("Check3"))->setChecked(true);
    }
    // The QPointer turns null once the window is deleted, and WA_DeleteOnClose deletes it when it
    // closes, so QTRY_VERIFY(!w) waits for F8 to close the picker.
    QPointer<frmFind> w = new frmFind;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    Support::child<QLineEdit>(w, QStringLiteral("Text1_0"))->setText(QStringLiteral("6944 Παπάς"));
    QTest::keyClick(w, Qt::Key_F8);
    QTRY_VERIFY(!w);

    QFile f(m_port);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith(MainMod::ToDosGreek(QStringLiteral("      ΗΜΕΡΟΜΗΝΙΑ : 05/03/2006"))));
    // The phone line must end in CR LF; on failure the raw bytes are printed.
    QVERIFY2(bytes.contains(MainMod::ToDosGreek(QStringLiteral("  ΤΗΛΕΦΩΝΟ  : ") + phone) + "\r\n"),
             bytes.constData());
    // One F8 must leave the options table's aa at 2.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT aa FROM options")).toInt(), 2);
    QVERIFY(m_home->ui().messages().isEmpty());
}

QTEST_MAIN(tst_pickerticket)
#include "tst_pickerticket.moc"
