#include "PtyModem.h"
#include "callerid/CallerLine.h"
#include "core/Hooks.h"
#include "platform/Settings.h"
#include "support/WindowFixture.h"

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

QTEST_MAIN(tst_callerlinepty)
#include "tst_callerlinepty.moc"
