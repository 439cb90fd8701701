/*
 * Tests the caller-ID line against a pseudo-terminal that stands in as the modem, going through
 * the real serial port and timer. Each test sets the port path in Settings, switches a CallerLine
 * on, then writes modem replies into the pseudo-terminal and checks what reaches the incoming-call
 * hook. The setup and dial windows are driven by typing a device path that the system's port list
 * does not show. The fixture's home window collects user messages, so tests can count or read
 * them. PtyModem::received keeps growing across commands, so later checks compare the whole
 * history or its end.
 */
#include "PtyModem.h"
#include "callerid/CallerLine.h"
#include "callerid/QtSerialSystem.h"
#include "callerid/frmCaller.h"
#include "callerid/frmCaller1.h"
#include "callerid/frmOptions.h"
#include "platform/Settings.h"
#include "session/Hooks.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The caller-ID line on the system's own serial port and timer, with a pseudo-terminal for
// the modem.
class tst_callerlinepty : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Data::None starts each test with no data loaded; cleanup tears the fixture down again, so
    // Settings and hooks set in one test do not carry into the next.
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }
    void numberArrivesAfterTheLineGoesQuiet();
    void everyCallOfOneWriteArrives_data();
    void everyCallOfOneWriteArrives();
    void overlongLineIsDroppedAlone();
    void setUpProbesATypedDevicePath_data();
    void setUpProbesATypedDevicePath();
    void dialPadTestsATypedDevicePath_data();
    void dialPadTestsATypedDevicePath();
    void stableDeviceNamesAreListed();
    void unpluggedModemStopsItsLineAndSaysSo();
    void dialOnTheCallerIdPortNamesTheLine();
};

void tst_callerlinepty::numberArrivesAfterTheLineGoesQuiet()
{
    PtyModem modem;
    QVERIFY(modem.ok());
    QStringList calls;
    // The hook must be set before any RING arrives, since it is the only way the test sees the
    // numbers the line reports.
    Hooks::incomingCall.set([&calls](const QString &number) { calls.append(number); });
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort"), modem.device());
    CallerLine line(1);
    line.switchOn();
    QVERIFY(line.isOn());
    QTRY_COMPARE(modem.received(), QByteArray("ATS82=76\r"));

    // The number has no line ending, so nothing marks it as complete. It can only be reported once
    // the quiet time passes after the last byte.
    QVERIFY(modem.send("RING\r\n;21012"));
    // Well inside the quiet time: the digits so far are not a number yet.
    QTest::qWait(100);
    QVERIFY(calls.isEmpty());
    QVERIFY(modem.send("34567"));
    // The two writes are joined into one number, "21012" + "34567", which shows the digits gather
    // across reads until the line goes quiet.
    QTRY_COMPARE(calls, QStringList{"2101234567"});

    line.switchOff();
    QVERIFY(!line.isOn());
}

namespace {

// A line switched on at a pseudo-terminal's modem, its calls gathered.
struct PtyLine
{
    // Members are destroyed in reverse order, so line goes before modem and closes its port while
    // the pseudo-terminal still exists.
    PtyModem modem;
    QStringList calls;
    CallerLine line{1};

    bool on()
    {
        // The hook captures this, so the PtyLine must outlive any call the line can still report.
        Hooks::incomingCall.set([this](const QString &number) { calls.append(number); });
        Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort"), modem.device());
        line.switchOn();
        return line.isOn();
    }
};

QString numberOf(int i)
{
    // Pads i to eight digits after "21", so i = 7 gives "2100000007". Every row then yields a
    // distinct ten-digit number.
    return QStringLiteral("21%1").arg(i, 8, 10, QLatin1Char('0'));
}

} // namespace

void tst_callerlinepty::everyCallOfOneWriteArrives_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("20") << 20;
    QTest::newRow("50") << 50;
    QTest::newRow("200") << 200;
}

void tst_callerlinepty::everyCallOfOneWriteArrives()
{
    QFETCH(int, count);
    PtyLine l;
    QVERIFY(l.modem.ok());
    QVERIFY(l.on());
    // A queue built up while the program was busy reaches it in one piece.
    QByteArray queued;
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        // Each call is fully terminated with "\r\n", so each number can be reported without
        // waiting for quiet. 200 calls make one write of several kilobytes.
        queued += "RING\r\n;" + numberOf(i).toLatin1() + "\r\n";
        expected << numberOf(i);
    }
    QVERIFY(l.modem.send(queued));
    QTRY_COMPARE(l.calls.size(), count);
    // The order must match too, not just the count, so calls that arrive in one burst keep their
    // order.
    QCOMPARE(l.calls, expected);
    // Nothing comes twice after the line goes quiet.
    QTest::qWait(CallerLine::kQuietMs * 2);
    QCOMPARE(l.calls, expected);
}

void tst_callerlinepty::overlongLineIsDroppedAlone()
{
    PtyLine l;
    QVERIFY(l.modem.ok());
    QVERIFY(l.on());
    // The warning must quote the start of the dropped line. Any other warning, or none, fails the
    // test.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^Αναγνώριση κλήσεων: γραμμή .* αγνοήθηκε· αρχίζει «NOISE0123")));
    // The noise is "NOISE" plus 295 zeros whose bytes 1 to 3 become "123". That gives a 300-byte
    // line beginning "NOISE0123". The good calls on either side of it must still arrive.
    QVERIFY(l.modem.send("RING\r\n;2101234567\r\nNOISE" +
                         QByteArray(295, '0').replace(1, 3, "123") +
                         "\r\nRING\r\n;6971234567\r\n"));
    QTRY_COMPARE(l.calls, (QStringList{"2101234567", "6971234567"}));
}

namespace {

// The keys that confirm a typed path.
void confirmKeys()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers();
}

} // namespace

void tst_callerlinepty::setUpProbesATypedDevicePath_data()
{
    // The same confirm keys drive both typed-path tests, one row per key.
    confirmKeys();
}

void tst_callerlinepty::setUpProbesATypedDevicePath()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    PtyModem modem;
    QVERIFY(modem.ok());
    frmOptions w;
    w.show();
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    // The system does not report a pseudo-terminal as a serial port: the path is typed.
    QCOMPARE(combo->findText(modem.device()), -1);
    QVERIFY(combo->isEditable());
    // The combo is editable, so the path goes into its line edit. The confirm key alone must start
    // the probe, with no pick from the list.
    Keys::typeInto(combo, modem.device());
    Keys::press(key, modifiers);
    QTRY_COMPARE(modem.received(), QByteArray("ATI3\r"));
    // The reply repeats the ATI3 echo before the identification, as a modem with echo on would.
    // The window closes only after that verdict.
    QVERIFY(modem.send("ATI3\r\r\nSoftware Version 2.1 USR 56K Faxmodem\r\nOK\r\n"));
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(Support::child<QLabel>(&w, QStringLiteral("Label6"))->text(),
             QStringLiteral("Βρέθηκε modem"));
    QCOMPARE(Settings::get(QStringLiteral("Settings"), QStringLiteral("ComPort"), QString()),
             modem.device());
    // A successful probe shows its result in the window's label only, never as a message.
    QVERIFY(m_home->ui().messages().isEmpty());

    // The line then comes on at that path.
    CallerLine line(1);
    line.switchOn();
    QVERIFY(line.isOn());
    // The probe's ATI3 stays in received, so the line's init must follow it on the same path. This
    // shows the probe's port was let go before the line opened it.
    QTRY_COMPARE(modem.received(), QByteArray("ATI3\rATS82=76\r"));
    line.switchOff();
}

void tst_callerlinepty::dialPadTestsATypedDevicePath_data()
{
    confirmKeys();
}

void tst_callerlinepty::dialPadTestsATypedDevicePath()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    PtyModem modem;
    QVERIFY(modem.ok());
    frmCaller1 w;
    w.show();
    auto *combo = Support::child<QComboBox>(&w, QStringLiteral("Combo1"));
    QCOMPARE(combo->findText(modem.device()), -1);
    Keys::typeInto(combo, modem.device());
    Keys::press(key, modifiers);
    // The dial pad probes with plain "AT" rather than ATI3, and stores its result under ModemPort,
    // not ComPort.
    QTRY_COMPARE(modem.received(), QByteArray("AT\r"));
    QVERIFY(modem.send("AT\r\r\nOK\r\n"));
    // The verdict can take longer than the default wait, so this check allows up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(Support::child<QLabel>(&w, QStringLiteral("Label2"))->text(),
                              QStringLiteral("Βρέθηκε Modem!"), 10000);
    QCOMPARE(Settings::get(QStringLiteral("Settings"), QStringLiteral("ModemPort"), QString()),
             modem.device());

    // The number is then dialled on that path.
    Keys::typeInto(Support::child<QLineEdit>(&w, QStringLiteral("Text1")),
                   QStringLiteral("2101234567"));
    Support::child<QToolButton>(&w, QStringLiteral("Label3"))->click();
    // Dialling first sends ATX3, then waits for OK before it sends the dial string. The dial
    // string ends in ";H", both on the same port.
    QTRY_VERIFY(modem.received().endsWith("ATX3\r"));
    QVERIFY(modem.send("OK\r\n"));
    QTRY_VERIFY(modem.received().endsWith("ATDT 2101234567;H\r"));
}

void tst_callerlinepty::stableDeviceNamesAreListed()
{
    QTemporaryDir byId;
    QVERIFY(byId.isValid());
    const QString link = byId.filePath(QStringLiteral("usb-U.S._Robotics_56K_Modem-if00"));
    // Any file will do as the link's target, because listPorts only lists the names in the folder.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    const QStringList names = QtSerialSystem::listPorts(byId.path());
    // The extra name is appended after the system's ports and listed once, even if it might also
    // match one of them.
    QCOMPARE(names.last(), link);
    QCOMPARE(names.count(link), 1);
    // A folder that is not there (no USB serial device plugged in) adds nothing.
    QCOMPARE(QtSerialSystem::listPorts(byId.filePath(QStringLiteral("none"))),
             names.mid(0, names.size() - 1));
}

void tst_callerlinepty::unpluggedModemStopsItsLineAndSaysSo()
{
    PtyModem first;
    PtyModem second;
    QVERIFY(first.ok() && second.ok());
    QStringList calls;
    Hooks::incomingCall.set([&calls](const QString &number) { calls.append(number); });
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort"), first.device());
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort2"), second.device());
    CallerLine one(1);
    CallerLine two(2);
    // The spy is attached before switching on, so the count covers both the on and the off
    // transitions.
    QSignalSpy states(&one, &CallerLine::stateChanged);
    one.switchOn();
    two.switchOn();
    QVERIFY(one.isOn() && two.isOn());

    // Only the first pseudo-terminal goes away, so line one must notice on its own. Nothing here
    // calls switchOff.
    first.unplug();
    QTRY_VERIFY(!one.isOn());
    // Two signals: true when switched on, then false when the device vanished.
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.last().at(0).toBool(), false);
    const auto &messages = m_home->ui().messages();
    // Exactly one message: losing the device is reported once, not on every failed read.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().text.contains(QStringLiteral("«Αναγνώριση Κλήσεων» σταμάτησε")),
             qPrintable(messages.first().text));
    QVERIFY(messages.first().text.contains(first.device()));
    // The notice is about a device gone, never a file another user has locked.
    QVERIFY2(!messages.first().text.contains(QStringLiteral("κλειδωμένο")),
             qPrintable(messages.first().text));
    QVERIFY2(messages.first().text.endsWith(QStringLiteral("από το μενού.")),
             qPrintable(messages.first().text));

    // The other line goes on hearing its calls.
    QVERIFY(two.isOn());
    QVERIFY(second.send("RING\r\n;2101234567\r\n"));
    QTRY_COMPARE(calls, QStringList{"2101234567"});
    // Calls on the healthy line add no messages, so the count stays at the one about the first
    // device.
    QCOMPARE(m_home->ui().messages().size(), 1);
}

void tst_callerlinepty::dialOnTheCallerIdPortNamesTheLine()
{
    PtyModem modem;
    QVERIFY(modem.ok());
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ComPort2"), modem.device());
    Settings::set(QStringLiteral("Settings"), QStringLiteral("ModemPort"), modem.device());
    CallerLine line(2);
    line.switchOn();
    QVERIFY(line.isOn());
    frmCaller w;
    w.setText1(QStringLiteral("2101234567"));
    w.setCallNow(true);
    w.show();
    QTRY_COMPARE(m_home->ui().messages().size(), 1);
    const QString said = m_home->ui().messages().first().text;
    QVERIFY2(said.contains(QStringLiteral("«Αναγνώριση Κλήσεων 2» αυτού του προγράμματος")),
             qPrintable(said));
    // The message must name the line holding the port, not pass on the raw permission error from
    // opening it.
    QVERIFY(!said.contains(QStringLiteral("Permission")));
    // The line keeps its port and hears on.
    QVERIFY(line.isOn());
}

QTEST_MAIN(tst_callerlinepty)
#include "tst_callerlinepty.moc"
