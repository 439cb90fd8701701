#include "PtyModem.h"
#include "callerid/CallerLine.h"
#include "callerid/QtSerialSystem.h"
#include "callerid/frmOptions.h"
#include "core/Hooks.h"
#include "platform/Settings.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The caller-ID line on the system's own serial port and timer, with a pseudo-terminal for
// the modem.
class tst_callerlinepty : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }
    void numberArrivesAfterTheLineGoesQuiet();
    void setUpProbesATypedDevicePath();
    void stableDeviceNamesAreListed();
};

void tst_callerlinepty::numberArrivesAfterTheLineGoesQuiet()
{
    PtyModem modem;
    QVERIFY(modem.ok());
    QStringList calls;
    Hooks::incomingCall.set([&calls](const QString &number) { calls.append(number); });
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort"), modem.device());
    CallerLine line(1);
    line.switchOn();
    QVERIFY(line.isOn());
    QTRY_COMPARE(modem.received(), QByteArray("ATS82=76\r"));

    QVERIFY(modem.send("RING\r\n;21012"));
    // Well inside the quiet time: the digits so far are not a number yet.
    QTest::qWait(100);
    QVERIFY(calls.isEmpty());
    QVERIFY(modem.send("34567"));
    QTRY_COMPARE(calls, QStringList{"2101234567"});

    line.switchOff();
    QVERIFY(!line.isOn());
}

void tst_callerlinepty::setUpProbesATypedDevicePath()
{
    PtyModem modem;
    QVERIFY(modem.ok());
    frmOptions w;
    w.show();
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    // The system does not report a pseudo-terminal as a serial port: the path is typed.
    QCOMPARE(combo->findText(modem.device()), -1);
    QVERIFY(combo->isEditable());
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), modem.device());
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(modem.received(), QByteArray("ATI3\r"));
    QVERIFY(modem.send("ATI3\r\r\nSoftware Version 2.1 USR 56K Faxmodem\r\nOK\r\n"));
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("Label6"))->text(),
             QStringLiteral("Βρέθηκε modem"));
    QCOMPARE(Settings::get(QStringLiteral("Settings"), QStringLiteral("ComPort"), QString()),
             modem.device());
    QVERIFY(m_home->ui().messages().isEmpty());

    // The line then comes on at that path.
    CallerLine line(1);
    line.switchOn();
    QVERIFY(line.isOn());
    QTRY_COMPARE(modem.received(), QByteArray("ATI3\rATS82=76\r"));
    line.switchOff();
}

void tst_callerlinepty::stableDeviceNamesAreListed()
{
    QTemporaryDir byId;
    QVERIFY(byId.isValid());
    const QString link = byId.filePath(QStringLiteral("usb-U.S._Robotics_56K_Modem-if00"));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    const QStringList names = QtSerialSystem::listPorts(byId.path());
    QCOMPARE(names.last(), link);
    QCOMPARE(names.count(link), 1);
    // A folder that is not there (no USB serial device plugged in) adds nothing.
    QCOMPARE(QtSerialSystem::listPorts(byId.filePath(QStringLiteral("none"))),
             names.mid(0, names.size() - 1));
}

QTEST_MAIN(tst_callerlinepty)
#include "tst_callerlinepty.moc"
